#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

class PresentationWindow;
class QWidget;

// The actions on the selected row of a question view's four result lists: details, the row's
// page in the web browser (after a confirmation), the whole list in the mini browser, and
// deleting the row. A row acts on the entry it shows, which the fill gave it (`RowEntry`): one
// row per element child (text and comment nodes never count) of "treva",
// "internet_search/results" and "internet_search/engines"; in "internet", one row per hit of each
// engine, and one for an engine without hits that has a "url". A row whose entry is no longer
// among the question's results acts on nothing. The dictionary details and the link browser
// start at the row's entry (the link browser of the dictionary hits at the entry's engine),
// wherever the viewer lists it; a row whose entry went starts the details at none and the link
// browser at its first row.
//
// Each routine does nothing when the list has no rows, when the question is null, or when its
// results node is missing; all but the mini-browser routines also need a selected row. A deletion
// removes the entry and has every view of the question show it anew
// (`PresentationWindow::ShowChangedElement`): the views list what is left, the row that took the
// deleted one's place selected.
namespace Miscelleanous {

// One entry of the dictionary details that the translation result viewer shows.
struct DictionaryHit {
    QString Engine; // the engine's element name, first letter upper-cased
    QString URL;    // the address of the engine's result page
    QString Text;   // the labelled source and translation of the hit; "" for an engine row
    QDomNode Entry; // the hit, or the engine of an engine row: what the dictionary row shows
};

// The entries the dictionary details built last; one blank entry before the first build.
QList<DictionaryHit>& DictionaryHits();
// The entries for the hits below "search_results/internet", one per row of the dictionary
// list; one blank entry when there is none.
QList<DictionaryHit> BuildDictionaryHits(const QDomElement& internetResults);

// Service hits. The details open the row's own hit, whatever kind the hits before it are.
void ShowServiceHitDetails(PresentationWindow& main, QWidget* FocusControl, QWidget* List,
                           const QDomDocument& SourceDOM, const QDomElement& TrevaResultsNode);
void DeleteServiceHit(PresentationWindow& main, QWidget* List, const QDomElement& QuestionNode);

// Dictionary hits.
void ShowDictionaryHitDetails(PresentationWindow& main, QWidget* List, const QDomElement& QuestionNode);
void ViewDictionaryHitInBrowser(QWidget* List, const QDomElement& QuestionNode);
// Removes the row's hit; an engine left without hits goes too when it has a "url" (it would
// come back as a row of its own), and an engine row removes its engine.
void DeleteDictionaryHit(PresentationWindow& main, QWidget* List, const QDomElement& QuestionNode);
// The link browser lists the engines, one row each, and starts at the engine of the selected row.
void ShowDictionaryHitsInMiniBrowser(PresentationWindow& main, QWidget* List,
                                     const QDomElement& QuestionNode);

// Web results.
void ShowWebResultsInMiniBrowser(PresentationWindow& main, QWidget* List, const QDomElement& QuestionNode);
void ViewWebResultInBrowser(QWidget* List, const QDomElement& QuestionNode);
void DeleteWebResult(PresentationWindow& main, QWidget* List, const QDomElement& QuestionNode);

// Search engines.
void ShowSearchEnginesInMiniBrowser(PresentationWindow& main, QWidget* List, const QDomElement& QuestionNode);
void ViewSearchEngineInBrowser(QWidget* List, const QDomElement& QuestionNode);
void DeleteSearchEngineEntry(PresentationWindow& main, QWidget* List, const QDomElement& QuestionNode);

} // namespace Miscelleanous
