#include "dialogs/QuestionMatching.h"

#include "common/DOM_XML_parser.h"

#include <QHash>
#include <QTreeWidget>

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
    for (int row = 0; row < tree->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = tree->topLevelItem(row);
        if (item->isSelected())
            ids << item->text(5);
    }
    return ids;
}

QList<QDomElement> MatchSelectedQuestions(const QDomElement& body, const QStringList& selectedIds) {
    QList<QDomElement> matched;
    if (body.isNull() || selectedIds.isEmpty())
        return matched;
    QHash<QString, int> selectedCount;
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
