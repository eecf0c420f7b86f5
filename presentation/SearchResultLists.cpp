/*
 * Builds the rows of a question view's four result lists (service hits, dictionary hits, web
 * results, search engines) from the question's result nodes, fills tree widgets with them, and
 * enables and selects tab pages by which lists have rows. Each row stores the DOM node it shows
 * under `EntryRole`, and `RowEntry` reads it back, so callers find what a row stands for by node
 * rather than by position. `ResultsChoice` captures each list's current and chosen entries and
 * each tab widget's page; it must be built before a refill, and `Restore` called after it. The
 * `Fill*` functions chain the row builders into `fillList`.
 */
#include "presentation/SearchResultLists.h"

#include "common/DOM_XML_parser.h"
#include "common/ListChoice.h"
#include "common/StringsFunctions.h"
#include "common/Unicode.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/NamedControls.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

namespace Miscelleanous {

namespace {

const QString Arrow = QStringLiteral("  ->  ");
// Dictionary row texts are cut to this many UTF-16 units after the parts are joined, so a long
// translation can end mid-word.
constexpr int DictionaryTextLength = 100;

QString value(const QDomNode& node, const char* path) {
    return DOM_XML_parser::GetXMLValue(node, QLatin1String(path));
}

// Text, comment and CDATA nodes have names starting with '#', so they never become rows; every
// list builder and `gradedAnswerTerm` skips them this way.
bool isEntry(const QDomNode& node) {
    return !node.nodeName().startsWith(QLatin1Char('#'));
}

// The answer term of the first graded answer, decoded; "" when no answer is graded.
QString gradedAnswerTerm(const QDomElement& hit, const QString& sourceLang, const QString& targetLang) {
    const QDomElement answers = DOM_XML_parser::GetXMLNode(hit, QStringLiteral("answers"));
    for (QDomNode answer = answers.firstChild(); !answer.isNull(); answer = answer.nextSibling()) {
        // An answer whose "grade" is empty or missing is ungraded; the first graded answer in
        // document order wins and later ones are ignored.
        if (value(answer, "grade").isEmpty())
            continue;
        return Unicode::DecodeText(targetLang, sourceLang, value(answer, "answer_term"),
                                   value(answer, "charset"));
    }
    return {};
}

// A field of a row that shares its line with another: its line breaks and the directions it
// sets end with it, so that the arrow and the field after it read as they would without it.
QString field(const QString& text) {
    return ShownText::FieldLine(text);
}

// A "+" row comes from the gloss pair when both glosses exist, decoded with "charset_gloss";
// otherwise a "-" row shows the term and its first graded answer, or " (still open)". For example,
// term "cat" searched with "at" and answer "chat" gives "c|at|  ->  chat".
ResultRow serviceHitRow(const QString& searchedTerm, const QDomElement& hit) {
    const QString sourceLang = value(hit, "source_lang");
    const QString targetLang = value(hit, "target_lang");
    const QString termGloss = value(hit, "term_gloss");
    const QString answerTermGloss = value(hit, "answer_term_gloss");

    // The searched term is already as the user reads it: only the hit's own texts are in the
    // hit's charset.
    if (!termGloss.isEmpty() && !answerTermGloss.isEmpty()) {
        const QString charset = value(hit, "charset_gloss");
        const QString marked = MarkSearchTerm(Unicode::DecodeText(sourceLang, targetLang, termGloss, charset),
                                              searchedTerm, false);
        return {QStringLiteral("+"),
                field(marked) + Arrow +
                    field(Unicode::DecodeText(targetLang, sourceLang, answerTermGloss, charset)),
                hit};
    }

    // The fallback decodes the plain "term" with the hit's "charset", not the gloss charset.
    const QString charset = value(hit, "charset");
    const QString marked = MarkSearchTerm(
        Unicode::DecodeText(sourceLang, targetLang, value(hit, "term"), charset), searchedTerm, false);
    const QString answerTerm = gradedAnswerTerm(hit, sourceLang, targetLang);
    if (answerTerm.isEmpty())
        return {QStringLiteral("-"), field(marked) + QStringLiteral(" (still open)"), hit};
    return {QStringLiteral("-"), field(marked) + Arrow + field(answerTerm), hit};
}

// Where a row keeps its entry.
constexpr int EntryRole = Qt::UserRole;

// Rebuilds the list from scratch; a null list is ignored. Items are added in one batch, then the
// first row is selected, which `ResultsChoice::Restore` may later override.
void fillList(QTreeWidget* list, const QList<ResultRow>& rows) {
    if (list == nullptr)
        return;
    list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const ResultRow& row : rows) {
        // Shown only: a row stands for its entry by the entry itself.
        auto* item =
            new QTreeWidgetItem(QStringList{ShownText::FieldLine(row.Mark), ShownText::FieldLine(row.Text)});
        // The entry kept here is what `RowEntry` returns and what the row actions compare against
        // the question's results.
        item->setData(0, EntryRole, QVariant::fromValue(row.Entry));
        items.append(item);
    }
    list->addTopLevelItems(items);
    NamedControls::SelectRow(list, 0);
}

int rowCount(const QTreeWidget* list) {
    return list == nullptr ? 0 : list->topLevelItemCount();
}

// Only controls placed directly on the page are touched; deeper controls follow their parent's
// enabled state.
void setControlsOfPage(QWidget* page, bool enabled) {
    if (page == nullptr)
        return;
    for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->setEnabled(enabled);
}

bool hasPage(const QTabWidget* pages, int index) {
    return pages != nullptr && index >= 0 && index < pages->count();
}

void setPageEnabled(QTabWidget* pages, int index, bool enabled) {
    if (!hasPage(pages, index))
        return;
    // Both the tab and the page widget are set, so a disabled page can neither be chosen nor used
    // if shown.
    pages->setTabEnabled(index, enabled);
    pages->widget(index)->setEnabled(enabled);
}

// The page's Enabled and that of every control placed directly on it.
void setPageWithControls(QTabWidget* pages, int index, bool enabled) {
    setPageEnabled(pages, index, enabled);
    if (hasPage(pages, index))
        setControlsOfPage(pages->widget(index), enabled);
}

void selectPage(QTabWidget* pages, int index) {
    if (hasPage(pages, index))
        pages->setCurrentIndex(index);
}

// The service hits with their buttons: their inner page with its controls, or, in a view that
// gives them no page of their own, the controls placed beside their list.
void setServiceControls(QTabWidget* innerPages, int servicePage, QTreeWidget* serviceList, bool enabled) {
    // A service page of -1 means the service list sits on no inner page; its sibling controls are
    // then switched instead, leaving `innerPages` itself untouched so the other pages stay usable.
    if (servicePage >= 0) {
        setPageWithControls(innerPages, servicePage, enabled);
        return;
    }
    if (serviceList == nullptr || serviceList->parentWidget() == nullptr)
        return;
    for (QWidget* control : serviceList->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control != innerPages)
            control->setEnabled(enabled);
    }
}

// The page of `pages` that holds `control`, however deep; -1 when none does.
int pageHolding(QTabWidget* pages, QWidget* control) {
    if (pages == nullptr)
        return -1;
    // Walks up from the control through its parents until one of them is a page; `indexOf` yields
    // -1 for any widget that is not a page.
    for (QWidget* widget = control; widget != nullptr; widget = widget->parentWidget()) {
        if (const int index = pages->indexOf(widget); index >= 0)
            return index;
    }
    return -1;
}

void setListBackground(QTreeWidget* list, const QColor& colour) {
    if (list == nullptr)
        return;
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, colour);
    list->setPalette(palette);
}

// Enables the answers page with every control on it and shows it.
void showAnswersPage(QTabWidget* outerPages) {
    // Outer page 1 is the answers page; it is enabled before being selected so the selection is
    // not refused.
    setPageEnabled(outerPages, 1, true);
    selectPage(outerPages, 1);
    if (outerPages != nullptr && outerPages->count() > 1)
        setControlsOfPage(outerPages->widget(1), true);
}

QColor tooltipBackground() {
    return QApplication::palette().color(QPalette::ToolTipBase);
}

} // namespace

// A null list or a row outside the list (including -1) yields a null node, since `topLevelItem`
// returns null for invalid indexes.
QDomNode RowEntry(const QTreeWidget* List, int Row) {
    const QTreeWidgetItem* row = List != nullptr ? List->topLevelItem(Row) : nullptr;
    return row != nullptr ? row->data(0, EntryRole).value<QDomNode>() : QDomNode();
}

// Null lists and tab widgets are skipped. For each list it records the current row, that row's
// entry, the entry of the row the user chose, and every entry listed, in order.
ResultsChoice::ResultsChoice(const QList<QTreeWidget*>& lists, const QList<QTabWidget*>& pages) {
    for (QTreeWidget* list : lists) {
        if (list == nullptr)
            continue;
        // With no current row this is -1, whose entry is null.
        const int row = list->currentIndex().row();
        QList<QDomNode> listed;
        listed.reserve(list->topLevelItemCount());
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            listed.append(RowEntry(list, i));
        m_lists.append({list, RowEntry(list, row), row, RowEntry(list, ListChoice::ChosenRow(list)), listed});
    }
    for (QTabWidget* control : pages)
        if (control != nullptr)
            m_pages.append({control, control->currentIndex()});
}

void ResultsChoice::Restore() const {
    for (const Selected& choice : m_lists) {
        const int rows = choice.List->topLevelItemCount();
        // A list that had no current row, or is now empty, keeps whatever the refill selected.
        if (choice.Row < 0 || rows == 0)
            continue;
        QList<QDomNode> entries;
        entries.reserve(rows);
        for (int i = 0; i < rows; ++i)
            entries.append(RowEntry(choice.List, i));
        const auto rowOf = [&entries](const QDomNode& entry) {
            return entry.isNull() ? -1 : int(entries.indexOf(entry));
        };
        // When none of the previously listed entries is still listed, the list now shows other
        // results, so the old choice does not apply.
        if (std::none_of(choice.Listed.cbegin(), choice.Listed.cend(),
                         [&rowOf](const QDomNode& entry) { return rowOf(entry) >= 0; }))
            continue;
        // The current row follows its entry; if that entry went, the old row number is kept,
        // clamped to the last row. Example: current row 4 deleted from 5 rows leaves 4 rows, so
        // min(4, 3) = 3. `NoUpdate` moves the current index without selecting it.
        const int current = rowOf(choice.Entry);
        choice.List->clearSelection();
        choice.List->selectionModel()->setCurrentIndex(
            choice.List->model()->index(current >= 0 ? current : std::min(choice.Row, rows - 1), 0),
            QItemSelectionModel::NoUpdate);
        // Only the row the user chose is chosen again: the row that took its place is not his.
        if (const int chosen = rowOf(choice.ChosenEntry); chosen >= 0)
            NamedControls::SelectRow(choice.List, chosen);
    }
    // A page is restored only if it still exists and is enabled.
    for (const Shown& shown : m_pages)
        if (shown.Index >= 0 && shown.Index < shown.Pages->count() && shown.Pages->isTabEnabled(shown.Index))
            shown.Pages->setCurrentIndex(shown.Index);
}

// Only the first occurrence is wrapped in '|' marks: "Hello" with "ell" gives "H|ell|o". An empty
// term or no match returns the text unchanged.
QString MarkSearchTerm(const QString& Text, const QString& SearchedTerm, bool CaseSensitive) {
    if (SearchedTerm.isEmpty())
        return Text;
    // Comparing letter by letter without case keeps the positions of the text as passed in.
    const qsizetype position =
        Text.indexOf(SearchedTerm, 0, CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    if (position < 0)
        return Text;
    const qsizetype length = SearchedTerm.size();
    return Text.left(position) + QLatin1Char('|') + Text.mid(position, length) + QLatin1Char('|') +
           Text.mid(position + length);
}

// Joins source, type and translation into one line. For example, source "chat", translation "cat"
// and type "noun" give "chat  ->  [Noun:] cat"; with only one of source or translation, that part
// stands alone.
QString DictionaryRowText(const QString& Source, const QString& Translation, const QString& Type) {
    // Each part's line breaks are blanks, a CR LF pair one blank, before the parts are joined.
    const auto part = [](const QString& text) {
        return field(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    };
    QString translation = part(Translation);
    // The type is shown only in front of the translation, and even when the translation is empty,
    // in which case the row is just the type tag.
    if (!Type.isEmpty())
        translation = QLatin1Char('[') + part(StringsFunctions::CapitalizeFirst(Type)) +
                      QStringLiteral(":] ") + translation;
    QString text;
    if (!Source.isEmpty() && !translation.isEmpty())
        text = part(Source) + Arrow + translation;
    else
        text = Source.isEmpty() ? translation : part(Source);
    text.truncate(DictionaryTextLength);
    return text;
}

QList<ResultRow> ServiceHitRows(const QString& SearchedTerm, const QDomElement& TrevaResultsNode) {
    QList<ResultRow> rows;
    for (QDomNode hit = TrevaResultsNode.firstChild(); !hit.isNull(); hit = hit.nextSibling()) {
        if (isEntry(hit))
            rows.append(serviceHitRow(SearchedTerm, hit.toElement()));
    }
    return rows;
}

// One row per hit of each engine, marked with the engine's name capitalised; its source is marked
// with the searched term and both texts are decoded with the engine's "charset".
QList<ResultRow> DictionaryHitRows(const QString& SearchedTerm, const QDomElement& InternetResultsNode) {
    QList<ResultRow> rows;
    for (QDomNode engine = InternetResultsNode.firstChild(); !engine.isNull();
         engine = engine.nextSibling()) {
        if (!isEntry(engine))
            continue;
        const QString name = StringsFunctions::CapitalizeFirst(engine.nodeName());
        const QString charset = value(engine, "charset");
        int hits = 0;
        for (QDomNode hit = engine.firstChild(); !hit.isNull(); hit = hit.nextSibling()) {
            if (!isEntry(hit))
                continue;
            ++hits;
            const QString source =
                MarkSearchTerm(Unicode::DecodeText(QString(), QString(), value(hit, "source"), charset),
                               SearchedTerm, false);
            const QString translation =
                Unicode::DecodeText(QString(), QString(), value(hit, "translation"), charset);
            rows.append({name, DictionaryRowText(source, translation, value(hit, "translation/type")), hit});
        }
        // An engine that found nothing still shows that it was asked, when its page is known.
        if (hits == 0 && !value(engine, "url").isEmpty())
            rows.append({name, QString(), engine});
    }
    return rows;
}

// Each row shows the result's title, marked and capitalised, with its "link" as text. A missing
// "results" node gives a null element and so no rows.
QList<ResultRow> WebResultRows(const QString& SearchedTerm, const QDomElement& InternetSearchNode) {
    QList<ResultRow> rows;
    const QDomElement results = DOM_XML_parser::GetXMLNode(InternetSearchNode, QStringLiteral("results"));
    for (QDomNode result = results.firstChild(); !result.isNull(); result = result.nextSibling()) {
        if (isEntry(result))
            rows.append({StringsFunctions::CapitalizeFirst(
                             MarkSearchTerm(value(result, "title"), SearchedTerm, false)),
                         value(result, "link"), result});
    }
    return rows;
}

// One row per engine element, named by its element name capitalised, with its "url" as text.
QList<ResultRow> SearchEngineRows(const QDomElement& InternetSearchNode) {
    QList<ResultRow> rows;
    const QDomElement engines = DOM_XML_parser::GetXMLNode(InternetSearchNode, QStringLiteral("engines"));
    for (QDomNode engine = engines.firstChild(); !engine.isNull(); engine = engine.nextSibling()) {
        if (isEntry(engine))
            rows.append({StringsFunctions::CapitalizeFirst(engine.nodeName()), value(engine, "url"), engine});
    }
    return rows;
}

void FillSearchResultLists(const QString& SearchedTerm, const QDomElement& TrevaResultsNode,
                           const QDomElement& InternetResultsNode, const QDomElement& InternetSearchNode,
                           QTreeWidget* ServiceList, QTreeWidget* DictionaryList, QTreeWidget* LinksList,
                           QTreeWidget* EnginesList) {
    // The service list is filled here directly; the other lists go through the public fill
    // functions so they can also be refilled alone.
    fillList(ServiceList, ServiceHitRows(SearchedTerm, TrevaResultsNode));
    FillDictionaryHitList(SearchedTerm, InternetResultsNode, DictionaryList);
    FillWebResultLists(SearchedTerm, InternetSearchNode, LinksList, EnginesList);
}

void FillDictionaryHitList(const QString& SearchedTerm, const QDomElement& InternetResultsNode,
                           QTreeWidget* DictionaryList) {
    fillList(DictionaryList, DictionaryHitRows(SearchedTerm, InternetResultsNode));
}

void FillWebResultLists(const QString& SearchedTerm, const QDomElement& InternetSearchNode,
                        QTreeWidget* LinksList, QTreeWidget* EnginesList) {
    fillList(LinksList, WebResultRows(SearchedTerm, InternetSearchNode));
    fillList(EnginesList, SearchEngineRows(InternetSearchNode));
}

// Pairs each list with the buttons that act on its selected row and hands each pair to
// `ListChoice::EnableWhileChosen`.
void OfferRowCommandsWhileChosen(const ResultRowCommands& c) {
    const std::pair<QTreeWidget*, QList<QWidget*>> lists[] = {
        {c.ServiceList, {c.ServiceDetails, c.DeleteService}},
        {c.DictionaryList, {c.DictionaryDetails, c.ViewDictionaryHit, c.DeleteDictionaryHit}},
        {c.LinksList, {c.ViewLink, c.DeleteLink}},
        {c.EnginesList, {c.ViewEngine, c.DeleteEngine}},
    };
    for (const auto& [list, commands] : lists)
        ListChoice::EnableWhileChosen(list, commands);
}

void EnableSearchResultControls(QTabWidget* OuterPages, QTabWidget* InnerPages,
                                QTabWidget* InternetSearchPages, QTreeWidget* AnswersList,
                                QTreeWidget* ServiceList, QTreeWidget* DictionaryList, QTreeWidget* LinksList,
                                QTreeWidget* EnginesList) {
    const int services = rowCount(ServiceList);
    const int dictionaries = rowCount(DictionaryList);
    const int links = rowCount(LinksList);
    const int engines = rowCount(EnginesList);
    const int answers = rowCount(AnswersList);
    // The web page counts as having results when either its links list or its engines list has
    // rows.
    const bool web = links > 0 || engines > 0;

    // Each inner page is found by the list it holds: not every view gives the service hits a
    // page of their own.
    const int servicePage = pageHolding(InnerPages, ServiceList);
    const int dictionaryPage = pageHolding(InnerPages, DictionaryList);
    const int webPage = pageHolding(InnerPages, LinksList != nullptr ? LinksList : EnginesList);
    // Falls back to inner page 0 when the service list has no inner page of its own.
    const int firstPage = std::max(servicePage, 0);

    // Some result exists: the results page and each inner page are enabled by their own row
    // counts, and the first page with rows is selected, in the order service, dictionary, web.
    if (services > 0 || dictionaries > 0 || web) {
        setPageEnabled(OuterPages, 0, true);
        if (InnerPages != nullptr)
            InnerPages->setEnabled(true);
        setListBackground(ServiceList, Qt::white);

        setServiceControls(InnerPages, servicePage, ServiceList, services > 0);
        setPageWithControls(InnerPages, dictionaryPage, dictionaries > 0);
        setPageWithControls(InnerPages, webPage, web);

        selectPage(InnerPages, firstPage);
        if (services > 0 && servicePage >= 0)
            selectPage(InnerPages, servicePage);
        else if (dictionaries > 0 && dictionaryPage >= 0)
            selectPage(InnerPages, dictionaryPage);
        else if (web)
            selectPage(InnerPages, webPage);
        // On the internet-search pages, page 0 holds the links and page 1 the engines; the engines
        // page is shown only when there are no links.
        if (web)
            selectPage(InternetSearchPages, links > 0 ? 0 : 1);

        // With answers the answers page is shown; without them the results page is selected and
        // the answers page disabled.
        if (answers > 0) {
            showAnswersPage(OuterPages);
        } else {
            selectPage(OuterPages, 0);
            setPageEnabled(OuterPages, 1, false);
        }
        return;
    }

    // No results but answers: the results page is disabled and the service list takes the tooltip
    // background to look inactive.
    if (answers > 0) {
        showAnswersPage(OuterPages);
        selectPage(InnerPages, firstPage);
        setPageEnabled(OuterPages, 0, false);
        setListBackground(ServiceList, tooltipBackground());
        return;
    }

    // Neither results nor answers: the results page stays enabled with only the service page open,
    // but the controls placed directly on the outer results page are disabled, as is the answers
    // page.
    setPageEnabled(OuterPages, 0, true);
    setListBackground(ServiceList, tooltipBackground());
    selectPage(OuterPages, 0);
    if (InnerPages != nullptr)
        InnerPages->setEnabled(true);
    setPageEnabled(InnerPages, servicePage, true);
    setPageEnabled(InnerPages, dictionaryPage, false);
    setPageEnabled(InnerPages, webPage, false);
    selectPage(InnerPages, firstPage);
    if (OuterPages != nullptr && OuterPages->count() > 0)
        setControlsOfPage(OuterPages->widget(0), false);
    setPageEnabled(OuterPages, 1, false);
}

} // namespace Miscelleanous
