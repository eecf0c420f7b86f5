#include "dialogs/QuestionMatching.h"

#include "common/DOM_XML_parser.h"

#include <QHash>
#include <QTreeWidget>

#include <vector>

namespace QuestionMatching {

QString QuestionId(const QDomElement& question) {
    const QString trevaId = DOM_XML_parser::GetXMLValue(question, QStringLiteral("treva_id"));
    return trevaId.isEmpty() ? DOM_XML_parser::GetXMLValue(question, QStringLiteral("search_id")) : trevaId;
}

QStringList SelectedIds(const QWidget* list) {
    QStringList ids;
    const auto* tree = qobject_cast<const QTreeWidget*>(list);
    if (tree == nullptr)
        return ids;
    // Read from the selection itself, range by range: a row's own flag follows the selection only
    // through signals, which the window holds back while it changes its rows.
    const QAbstractItemModel* model = tree->model();
    std::vector<bool> selected(size_t(model->rowCount()), false);
    for (const QItemSelectionRange& range : tree->selectionModel()->selection())
        if (range.isValid() && !range.parent().isValid() && range.left() == 0)
            for (int row = range.top(); row <= range.bottom(); ++row)
                selected[size_t(row)] = true;
    for (int row = 0; row < int(selected.size()); ++row)
        if (selected[size_t(row)])
            ids << model->index(row, 5).data().toString();
    return ids;
}

QList<QDomElement> MatchSelectedQuestions(const QDomElement& body, const QStringList& selectedIds) {
    QList<QDomElement> matched;
    if (body.isNull() || selectedIds.isEmpty())
        return matched;
    QHash<QString, int> selectedCount;
    selectedCount.reserve(selectedIds.size());
    matched.reserve(selectedIds.size());
    for (const QString& id : selectedIds)
        ++selectedCount[id];
    for (QDomElement child = body.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const int times = selectedCount.value(QuestionId(child));
        for (int i = 0; i < times; ++i)
            matched << child;
    }
    return matched;
}

} // namespace QuestionMatching
