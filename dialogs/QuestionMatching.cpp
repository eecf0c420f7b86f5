#include "dialogs/QuestionMatching.h"

#include "common/DOM_XML_parser.h"

#include <QTreeWidget>

#include <vector>

namespace QuestionMatching {

namespace {

const QString QuestionName = QStringLiteral("question");

} // namespace

QString QuestionId(const QDomElement& question) {
    const QString trevaId = DOM_XML_parser::GetXMLValue(question, QStringLiteral("treva_id"));
    return trevaId.isEmpty() ? DOM_XML_parser::GetXMLValue(question, QStringLiteral("search_id")) : trevaId;
}

IdentifierIndex::IdentifierIndex(const QDomNode& body) {
    for (QDomElement question = body.firstChildElement(QuestionName); !question.isNull();
         question = question.nextSiblingElement(QuestionName))
        m_entries[QuestionId(question)].questions.append(question);
}

QDomElement IdentifierIndex::Take(const QString& identifier) {
    const auto found = m_entries.find(identifier);
    if (found == m_entries.end() || found->next >= found->questions.size())
        return QDomElement();
    return found->questions.at(found->next++);
}

QList<QDomElement> SelectedQuestions(const QWidget* list, const QDomElement& body) {
    QList<QDomElement> questions;
    const auto* tree = qobject_cast<const QTreeWidget*>(list);
    if (tree == nullptr || body.isNull())
        return questions;
    // Read from the selection itself, range by range: a row's own flag follows the selection only
    // through signals, which the window holds back while it changes its rows.
    const QAbstractItemModel* model = tree->model();
    std::vector<bool> selected(size_t(model->rowCount()), false);
    for (const QItemSelectionRange& range : tree->selectionModel()->selection())
        if (range.isValid() && !range.parent().isValid() && range.left() == 0)
            for (int row = range.top(); row <= range.bottom(); ++row)
                selected[size_t(row)] = true;
    // Every row takes its question, chosen or not: a row of a repeated id stands for the question
    // whose turn it is.
    IdentifierIndex index(body);
    for (int row = 0; row < int(selected.size()); ++row) {
        const QDomElement question = index.Take(model->index(row, 5).data().toString());
        if (selected[size_t(row)] && !question.isNull())
            questions << question;
    }
    return questions;
}

} // namespace QuestionMatching
