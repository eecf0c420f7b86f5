#pragma once

#include <QDomElement>
#include <QDomNode>
#include <QList>
#include <QString>

#include <utility>

class QPushButton;
class QTabWidget;
class QTreeWidget;

// The four result lists of a question view (service hits, dictionary hits, web result links,
// search engines asked) filled from the question's "search_results", and the pages around
// them enabled and selected by how many rows each list got.
//
// The row order is binding: the actions on a selected row find the row's node by counting in
// the same order. Every child element is one entry, in document order; text and comment nodes
// (whose names begin with "#") count for nothing. In "internet" each hit of each engine is one
// row, and an engine without hits is one row of its own when it has a "url".
//
// Stored texts are shown as plain text; nothing here renders markup.
namespace Miscelleanous {

// One row of a result list: column 0 a mark or a name, column 1 the text, and the entry it
// shows (the hit, result or engine element; in the dictionary list the hit, or the engine for an
// engine's own row), which the actions on the row act on.
struct ResultRow {
    ResultRow(QString mark, QString text, QDomNode entry = {})
        : Mark(std::move(mark)), Text(std::move(text)), Entry(std::move(entry)) {}

    QString Mark;
    QString Text;
    QDomNode Entry;

    // Rows are alike when they read alike.
    bool operator==(const ResultRow& other) const { return Mark == other.Mark && Text == other.Text; }
};

// The entry the row of a list filled here shows; null for a row that shows none.
QDomNode RowEntry(const QTreeWidget* List, int Row);

// What a results area has chosen besides its rows: the entry of each list's current row, the entry
// of the row the user chose, and the page each page control shows. Taken before the area is filled
// again for the same question and given back afterwards, it keeps the user where he was: each list
// makes the row of its entry current again while the entry is listed, else the row that took that
// row's place, and chooses the row of the chosen entry while it is listed, and no other; each page
// control shows its page again while that page is enabled. A list that had no current row, or that
// lists none of the entries it listed (a search brought it new results), keeps what the fill chose,
// as a first showing offers it.
class ResultsChoice {
public:
    ResultsChoice() = default;
    ResultsChoice(const QList<QTreeWidget*>& lists, const QList<QTabWidget*>& pages);
    void Restore() const;

private:
    struct Selected {
        QTreeWidget* List;
        QDomNode Entry;
        int Row;
        QDomNode ChosenEntry;
        QList<QDomNode> Listed;
    };
    struct Shown {
        QTabWidget* Pages;
        int Index;
    };
    QList<Selected> m_lists;
    QList<Shown> m_pages;
};

// The rows of each list, as the fill routines below add them. A null node gives no rows.
QList<ResultRow> ServiceHitRows(const QString& SearchedTerm, const QDomElement& TrevaResultsNode);
QList<ResultRow> DictionaryHitRows(const QString& SearchedTerm, const QDomElement& InternetResultsNode);
QList<ResultRow> WebResultRows(const QString& SearchedTerm, const QDomElement& InternetSearchNode);
QList<ResultRow> SearchEngineRows(const QDomElement& InternetSearchNode);

// The text of a dictionary row: source and translation joined by "  ->  " (either alone when
// the other is empty), the translation after "[Type:] " when the hit has a type, each part a
// field of the line (every line break one blank, a CR LF pair too, and its directions ended
// with it); cut to 100 characters.
QString DictionaryRowText(const QString& Source, const QString& Translation, const QString& Type);

// `Text` with the first occurrence of `SearchedTerm` between two "|"; the marked part keeps the
// letters of the text. Unchanged when the term does not occur (or is empty).
QString MarkSearchTerm(const QString& Text, const QString& SearchedTerm, bool CaseSensitive);

// Fills all four lists (any of which may be null) from the nodes at "search_results/treva",
// "search_results/internet" and "search_results/internet_search" of a question; `SearchedTerm`
// is the question's term as the user reads it (`QuestionElement::ReadText`), marked as it
// is in the hits' texts, which alone are read in their charsets. Each list that gets rows
// shows its first row selected.
void FillSearchResultLists(const QString& SearchedTerm, const QDomElement& TrevaResultsNode,
                           const QDomElement& InternetResultsNode, const QDomElement& InternetSearchNode,
                           QTreeWidget* ServiceList, QTreeWidget* DictionaryList, QTreeWidget* LinksList,
                           QTreeWidget* EnginesList);
void FillDictionaryHitList(const QString& SearchedTerm, const QDomElement& InternetResultsNode,
                           QTreeWidget* DictionaryList);
void FillWebResultLists(const QString& SearchedTerm, const QDomElement& InternetSearchNode,
                        QTreeWidget* LinksList, QTreeWidget* EnginesList);

// The buttons of a results area that act on their list's chosen row: the service hit's details and
// deletion, the dictionary hit's details, view in the browser and deletion, and the view in the
// browser and deletion of a web link and of an engine. The special views list every row and need
// none.
struct ResultRowCommands {
    QTreeWidget* ServiceList;
    QPushButton* ServiceDetails;
    QPushButton* DeleteService;
    QTreeWidget* DictionaryList;
    QPushButton* DictionaryDetails;
    QPushButton* ViewDictionaryHit;
    QPushButton* DeleteDictionaryHit;
    QTreeWidget* LinksList;
    QPushButton* ViewLink;
    QPushButton* DeleteLink;
    QTreeWidget* EnginesList;
    QPushButton* ViewEngine;
    QPushButton* DeleteEngine;
};

// From now on offers each of them only while its list has a row chosen. The fill below chooses the
// first row of a list that gets rows, and the pages enabled with their controls hold rows.
void OfferRowCommandsWhileChosen(const ResultRowCommands& Commands);

// Enables, disables and selects the pages of the results area by the row counts of the five
// lists: the outer pages (search results, answers), the inner pages (service hits,
// dictionaries, internet search) and the internet-search pages (links, engines). The service
// list gets a white background while anything was found, else the tooltip background. A
// page's controls are the widgets placed directly on it; a nested page control takes its
// contents with it. Each inner page is the one that holds its list: a view whose service hits
// stand beside the inner pages (the question details) has only the other two, and there the
// controls beside the service list follow its rows.
void EnableSearchResultControls(QTabWidget* OuterPages, QTabWidget* InnerPages,
                                QTabWidget* InternetSearchPages, QTreeWidget* AnswersList,
                                QTreeWidget* ServiceList, QTreeWidget* DictionaryList, QTreeWidget* LinksList,
                                QTreeWidget* EnginesList);

} // namespace Miscelleanous
