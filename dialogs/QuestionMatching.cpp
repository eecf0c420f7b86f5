#include "dialogs/QuestionMatching.h"

#include "common/DOM_XML_parser.h"

#include <QTreeWidget>

#include <optional>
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
         question = question.nextSiblingElement(QuestionName)) {
        const qsizetype at = m_questions.size();
        m_questions.append(question);
        m_sameId.append(-1);
        Chain& chain = m_chains[QuestionId(question)];
        if (chain.last < 0)
            chain.next = at;
        else
            m_sameId[chain.last] = at;
        chain.last = at;
    }
}

QDomElement IdentifierIndex::Take(const QString& identifier) {
    const auto found = m_chains.find(identifier);
    if (found == m_chains.end() || found->next < 0)
        return QDomElement();
    const qsizetype at = found->next;
    found->next = m_sameId.at(at);
    return m_questions.at(at);
}

QList<QDomElement> RowQuestions(const QWidget* list, int idColumn, const QDomNode& body) {
    QList<QDomElement> questions;
    const auto* tree = qobject_cast<const QTreeWidget*>(list);
    if (tree == nullptr || body.isNull())
        return questions;
    // Every row takes its question, chosen or not: a row of a repeated id stands for the question
    // whose turn it is. While each row names the question at its own position, that question is
    // the row's own (every one before it is taken); the index is built from the first row that
    // does not, with the rows before it taken again.
    const QAbstractItemModel* model = tree->model();
    const auto rowId = [model, idColumn](int row) { return model->index(row, idColumn).data().toString(); };
    std::optional<IdentifierIndex> index;
    QDomElement inStep = body.firstChildElement(QuestionName);
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString id = rowId(row);
        if (!index && !inStep.isNull() && QuestionId(inStep) == id) {
            questions << inStep;
            inStep = inStep.nextSiblingElement(QuestionName);
            continue;
        }
        if (!index) {
            index.emplace(body);
            for (int before = 0; before < row; ++before)
                index->Take(rowId(before));
        }
        questions << index->Take(id);
    }
    return questions;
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
    const QList<QDomElement> ofRows = RowQuestions(list, 5, body);
    for (int row = 0; row < int(selected.size()); ++row)
        if (selected[size_t(row)] && !ofRows.at(row).isNull())
            questions << ofRows.at(row);
    return questions;
}

} // namespace QuestionMatching
