/*
 * Checks how the Miscelleanous result helpers turn a stored question's search results into list
 * rows and how they set up the tab pages that show them. Each row test builds a search_results
 * element from inline XML with Results, picks one part with Part and compares the rows a helper
 * returns, a ResultRow being a Mark and a Text, with an expected list. Other tests fill real
 * QTreeWidgets through FillSearchResultLists and check texts, cutting, selection and reading
 * direction. The ResultsArea tests then give lists row counts and check which pages
 * EnableSearchResultControls shows and which controls it enables.
 */
#include "presentation/SearchResultLists.h"

#include "common/DOM_XML_parser.h"
#include "platform/UnbrokenRuns.h"
#include "tests/support/Grab.h"
#include "tests/support/ReadingOrder.h"
#include "tests/support/TrevaTest.h"

#include <QApplication>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using Miscelleanous::ResultRow;

// The "search_results" of a question, from its inner XML.
QDomElement Results(const QString& innerXml) {
    // Wrapping the fragment in question and search_results tags lets the caller get the
    // search_results element itself; a malformed fragment fails the test through EXPECT_TRUE, but
    // the helper still returns, then a null element.
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent("<question><term>Haus</term><search_results>" + innerXml +
                               "</search_results></question>"));
    return doc.documentElement().firstChildElement("search_results");
}

// Returns the first child of that name, or a null element when there is none, which the fill tests
// pass on for parts left out of the XML.
QDomElement Part(const QDomElement& results, const char* name) {
    return results.firstChildElement(QLatin1String(name));
}

// Every test here uses the TrevaTest fixture as it is, with nothing added.
class SearchResultListsTest : public TrevaTest {};

// Only the first hit has both glossary texts and gets the "+" marker; every other hit is a
// question and gets "-". The lower-case term "haus" is marked in "HAUS" with the text's own case
// kept, the comment node adds no row, and the question takes its first graded answer (grade 3)
// although a grade 4 answer follows.
TEST_F(SearchResultListsTest, ServiceHitsAreGlossaryEntriesOrQuestions) {
    const QDomElement results = Results(
        "<treva>"
        // A glossary entry: both glossary texts are there.
        "<hit><source_lang>deu</source_lang><target_lang>eng</target_lang><charset_gloss>utf-16</charset_gloss>"
        "<term_gloss>Hochhaus</term_gloss><answer_term_gloss>high-rise</answer_term_gloss></hit>"
        "<!-- a comment counts for nothing -->"
        // A question whose first graded answer comes after an ungraded one.
        "<hit><source_lang>deu</source_lang><target_lang>eng</target_lang><charset>utf-16</charset>"
        "<term>Das HAUS am See</term><answers>"
        "<answer><grade></grade><answer_term>cottage</answer_term></answer>"
        "<answer><grade>3</grade><answer_term>lake house</answer_term><charset>utf-16</charset></answer>"
        "<answer><grade>4</grade><answer_term>villa</answer_term></answer>"
        "</answers></hit>"
        // Only ungraded answers: still open.
        "<hit><charset>utf-16</charset><term>Haustür</term>"
        "<answers><answer><answer_term>front door</answer_term></answer></answers></hit>"
        // A glossary entry without its translation is a question without answers.
        "<hit><charset>utf-16</charset><term>Hausflur</term><term_gloss>Flur</term_gloss></hit>"
        // The texts of the service arrive one character per byte, in their charset.
        "<hit><charset>utf-8</charset><term>Haus f\u00c3\u00bcr alle</term></hit>"
        "</treva>");

    // The hits give their rows in the order stored.
    const QList<ResultRow> rows = Miscelleanous::ServiceHitRows("haus", Part(results, "treva"));

    // A glossary row reads term, arrow, translation; a question with no graded answer reads its
    // term and "(still open)". The last hit's two byte characters, read as UTF-8, become one
    // character.
    const QList<ResultRow> expected = {
        {"+", "Hoch|haus|  ->  high-rise"},
        {"-", "Das |HAUS| am See  ->  lake house"},
        {"-", "|Haus|t\u00fcr (still open)"},
        {"-", "|Haus|flur (still open)"},
        {"-", "|Haus| f\u00fcr alle (still open)"},
    };
    // The whole lists are compared, so a missing, extra or reordered row fails as well as a wrong
    // text.
    EXPECT_EQ(rows, expected);
}

// The service's texts, one character per byte, as the service sends them in UTF-8.
QString AsSent(const char* utf8) {
    // fromLatin1 turns each byte into one QChar, so a multi-byte UTF-8 sequence arrives as several
    // characters, which the helpers must decode by the hit's charset.
    return QString::fromLatin1(QByteArray(utf8));
}

// The term comes as the member reads it, whatever the language pair and however it was stored;
// only the hits' own texts are read in their charsets, and the term is marked in each of them.
TEST_F(SearchResultListsTest, TheTermIsMarkedAsTheMemberReadsItInEveryList) {
    // term is proper Unicode and is what each row must mark; termSent holds the same term as byte
    // characters, and equals term in the ASCII case.
    const struct {
        const char* name;
        QString term;
        QString pair;
        QString termSent; // the term in a hit's UTF-8
        QString title;
    } cases[] = {
        {"German to Russian", QString::fromUtf8("Gewährleistung"),
         "<source_lang>deu</source_lang><target_lang>rus</target_lang>", AsSent("Gew\xC3\xA4hrleistung"),
         QString::fromUtf8("Gewährleistung – Wikipedia")},
        {"French to Japanese", QString::fromUtf8("délai de livraison"),
         "<source_lang>fra</source_lang><target_lang>jpn</target_lang>", AsSent("d\xC3\xA9lai de livraison"),
         QString::fromUtf8("Le délai de livraison")},
        {"German to English", "Haus", "<source_lang>deu</source_lang><target_lang>eng</target_lang>", "Haus",
         "Das Haus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The treva part holds a glossary hit and a question hit, both sent in UTF-8. The leo
        // engine gets the sent bytes under utf-8, and the pons engine gets the term itself under
        // iso-8859-1. The web title gets the plain Unicode title.
        const QDomElement results = Results("<treva><hit>" + c.pair +
                                            "<charset_gloss>utf-8</charset_gloss><term_gloss>" + c.termSent +
                                            "</term_gloss><answer_term_gloss>x</answer_term_gloss></hit>"
                                            "<hit>" +
                                            c.pair + "<charset>utf-8</charset><term>" + c.termSent +
                                            " 2</term></hit></treva>"
                                            "<internet><leo charset='utf-8'><r><source>" +
                                            c.termSent +
                                            "</source></r></leo>"
                                            "<pons charset='iso-8859-1'><r><source>" +
                                            c.term +
                                            "</source></r></pons></internet>"
                                            "<internet_search><results><r title='" +
                                            c.title +
                                            "' link='http://a.example/'/></results>"
                                            "</internet_search>");
        // Bars around the term are how every helper marks a hit of the search term.
        const QString marked = "|" + c.term + "|";
        const QList<ResultRow> service = Miscelleanous::ServiceHitRows(c.term, Part(results, "treva"));
        ASSERT_EQ(service.size(), 2);
        EXPECT_EQ(service[0].Text, marked + "  ->  x");
        // The question hit has no answers, so it reads as still open after its " 2".
        EXPECT_EQ(service[1].Text, marked + " 2 (still open)");
        const QList<ResultRow> dictionary =
            Miscelleanous::DictionaryHitRows(c.term, Part(results, "internet"));
        ASSERT_EQ(dictionary.size(), 2);
        // Both engines must give the same marked term, whichever of the two ways their text
        // arrived.
        EXPECT_EQ(dictionary[0].Text, marked);
        EXPECT_EQ(dictionary[1].Text, marked);
        const QList<ResultRow> links = Miscelleanous::WebResultRows(c.term, Part(results, "internet_search"));
        ASSERT_EQ(links.size(), 1);
        // For web rows the title with its mark is in Mark and the address in Text, so the mark is
        // looked for in Mark.
        EXPECT_TRUE(links[0].Mark.contains(marked)) << links[0].Mark.toStdString();
    }
}

// Engine names come from the element tags with the first letter upper-cased. Each result row joins
// source, arrow, bracketed type and translation, leaving out what is empty. "zu Hause" shows the
// term marked inside a longer word.
TEST_F(SearchResultListsTest, DictionaryRowsAreHitsEngineByEngine) {
    const QDomElement results = Results(
        "<internet>"
        "<leo url='http://dict.leo.org/?q=Haus' charset='utf-16'>"
        "<result><source>das Haus</source><translation type='noun'>house</translation></result>"
        "<result><translation>home</translation></result>"
        "<result><source>zu Hause</source></result>"
        "</leo>"
        "<google url='http://translate.google.com/?q=Haus' charset='utf-16'/>"
        "<pons charset='utf-16'/>"
        "<ectaco url='http://www.ectaco.com/' charset='utf-16'>"
        "<result><source></source><translation type='adverb'></translation></result>"
        "</ectaco>"
        "</internet>");

    // Only the leo, google and ectaco engines give rows: pons has neither results nor url.
    const QList<ResultRow> rows = Miscelleanous::DictionaryHitRows("Haus", Part(results, "internet"));

    // Leo's three results keep their order and give one row each, with "noun" shown as "[Noun:]".
    const QList<ResultRow> expected = {
        {"Leo", "das |Haus|  ->  [Noun:] house"},
        {"Leo", "home"},
        {"Leo", "zu |Haus|e"},
        // Asked, found nothing, page known: one row without text. An engine without a page: none.
        {"Google", ""},
        // The type is put in front before the emptiness test.
        {"Ectaco", "[Adverb:] "},
    };
    EXPECT_EQ(rows, expected);
}

// Covers DictionaryRowText alone: which parts are joined, how the type is written, how line breaks
// become blanks and where the text is cut.
TEST_F(SearchResultListsTest, DictionaryTextIsCutAtAHundredWithItsLineBreaksBlanks) {
    const struct {
        const char* name;
        QString source;
        QString translation;
        QString type;
        QString expected;
    } cases[] = {
        {"both", "Haus", "house", "", "Haus  ->  house"},
        {"source only", "Haus", "", "", "Haus"},
        {"translation only", "", "house", "", "house"},
        {"nothing", "", "", "", ""},
        {"type keeps the rest of its letters", "", "house", "nOUN", "[NOUN:] house"},
        {"line breaks", "a\r\nb\rc\nd", "", "", "a b c d"},
        // The 100th character is the CR of a CR LF pair: the pair is one blank, which ends the text.
        {"cut at a pair", QString(99, 'x') + "\r\nrest", "", "", QString(99, 'x') + " "},
        {"long", QString(150, 'y'), "", "", QString(100, 'y')},
    };
    // In the "long" case the 150 characters are cut to 100 with nothing appended.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Miscelleanous::DictionaryRowText(c.source, c.translation, c.type), c.expected);
    }
}

// A row of two fields (a term and its answer, a source and its translation, a type and the
// translation after it) ends each field's line breaks and directions with the field: the arrow,
// the program's words and the second field read as they would after a field without them.
TEST_F(SearchResultListsTest, AFieldThatSetsADirectionEndsItBeforeTheRestOfItsRow) {
    // Right-to-left override, embedding and isolate characters from Unicode, each followed by two
    // right-to-left letters, so that each field opens a direction that could carry into what
    // follows it.
    const QString rlo(QChar(0x202e)), rle(QChar(0x202b)), rli(QChar(0x2067));
    const QString hebrew = "\u05d0\u05d1";
    // The glossary term also ends its line with CR LF and the open question with LF, and the
    // dictionary's type attribute carries an embedding too, so line breaks and directions are
    // tested in every kind of field.
    const QDomElement results =
        Results("<treva>"
                "<hit><charset_gloss>utf-16</charset_gloss><term_gloss>Hoch" +
                rlo + hebrew +
                "&#13;&#10;haus</term_gloss><answer_term_gloss>high-rise</answer_term_gloss></hit>"
                "<hit><charset>utf-16</charset><term>Haus" +
                rle + hebrew +
                "</term><answers><answer><grade>3</grade>"
                "<answer_term>lake house</answer_term><charset>utf-16</charset></answer></answers></hit>"
                "<hit><charset>utf-16</charset><term>Haus" +
                rli + hebrew +
                "&#10;</term></hit>"
                "</treva><internet><dict charset='utf-16'>"
                "<hit><source>Haus" +
                rlo + hebrew + "</source><translation type='n" + rle + hebrew +
                "'>house</translation></hit>"
                "</dict></internet>");
    // The links and engines lists are filled only because the call needs them; the web part passed
    // is an empty element.
    QTreeWidget service, dictionary, links, engines;
    Miscelleanous::FillSearchResultLists("Haus", Part(results, "treva"), Part(results, "internet"), {},
                                         &service, &dictionary, &links, &engines);
    // Each case names a list, a row and the program text that must follow the field; the
    // dictionary row is checked twice, once after its source and once after its type.
    const struct {
        QTreeWidget* list;
        int row;
        const char* after;
    } cases[] = {
        {&service, 0, "  ->  high-rise"}, {&service, 1, "  ->  lake house"}, {&service, 2, " (still open)"},
        {&dictionary, 0, "  ->  ["},      {&dictionary, 0, ":] house"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        ASSERT_LT(c.row, c.list->topLevelItemCount());
        // Column 1 holds the row text; column 0 holds the marker or engine name.
        const QString row = c.list->topLevelItem(c.row)->text(1);
        // Every CR and LF must have been turned into blanks, so no row text spans lines.
        for (const QChar character : row)
            EXPECT_FALSE(character == u'\r' || character == u'\n') << row.toStdString();
        const qsizetype fieldEnd = row.indexOf(c.after);
        // The field must end after its first character, so a field with a direction character is
        // in front of the found text.
        ASSERT_GT(fieldEnd, 0) << row.toStdString();
        // ReadsOnPast, from the test support, gets the row, the end of the field and the list's
        // own font.
        EXPECT_TRUE(ReadsOnPast(row, fieldEnd, c.list->font()));
    }
    // The service and dictionary lists get two columns and a fixed size before Grab takes them,
    // each under its own name.
    for (QTreeWidget* list : {&service, &dictionary}) {
        list->setColumnCount(2);
        list->setColumnWidth(0, 60);
        list->resize(420, 90);
        Grab(list, "result-rows-directions-" + QString(list == &service ? "service" : "dictionary"));
    }
}

// Only the first occurrence is marked. Without case sensitivity the text keeps its own case, and
// "STRAßE" still matches "Straße". With case sensitivity and no exact match, or with an empty term
// or text, the text comes back as it was.
TEST_F(SearchResultListsTest, MarkingFindsTheFirstOccurrenceWithoutCase) {
    const struct {
        QString text;
        QString term;
        bool caseSensitive;
        QString expected;
    } cases[] = {
        {"Das Haus, das Haus", "HAUS", false, "Das |Haus|, das Haus"},
        {"Das Haus", "HAUS", true, "Das Haus"},
        {"Haus", "haus", true, "Haus"},
        {"Garten", "Haus", false, "Garten"},
        {"Stra\u00dfe", "STRA\u00dfE", false, "|Stra\u00dfe|"},
        {"Haus", "", false, "Haus"},
        {"", "Haus", false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Miscelleanous::MarkSearchTerm(c.text, c.term, c.caseSensitive), c.expected)
            << c.text.toStdString();
}

// Each result gives its title with the term marked and its address. Each engine gives its name
// with the first letter upper-cased and its url. The hits, engines and no attributes appear in
// neither list, and the engines keep their stored order.
TEST_F(SearchResultListsTest, WebResultsAndEnginesAsStored) {
    const QDomElement results = Results(
        "<internet_search>"
        "<results>"
        "<result link='http://www.haus.example/' title='haus und Hof' hits='2' engines='Google,1;Yahoo,4'/>"
        "<result link='http://garten.example/' title='garten am Haus' hits='1' engines='Google,2'/>"
        "</results>"
        "<engines><google url='http://www.google.com/search?q=Haus' no='2'/>"
        "<yahoo url='http://search.yahoo.com/search?p=Haus' no='1'/></engines>"
        "</internet_search>");
    const QDomElement web = Part(results, "internet_search");

    // A title that begins with the term begins with the mark, and is not upper-cased.
    const QList<ResultRow> links = {{"|haus| und Hof", "http://www.haus.example/"},
                                    {"Garten am |Haus|", "http://garten.example/"}};
    EXPECT_EQ(Miscelleanous::WebResultRows("Haus", web), links);
    const QList<ResultRow> engines = {{"Google", "http://www.google.com/search?q=Haus"},
                                      {"Yahoo", "http://search.yahoo.com/search?p=Haus"}};
    EXPECT_EQ(Miscelleanous::SearchEngineRows(web), engines);

    // Without "results" only the links are missing.
    const QDomElement enginesOnly = Results("<internet_search><engines><msn url='u'/></engines></internet_search>");
    EXPECT_TRUE(Miscelleanous::WebResultRows("Haus", Part(enginesOnly, "internet_search")).isEmpty());
    EXPECT_EQ(Miscelleanous::SearchEngineRows(Part(enginesOnly, "internet_search")).size(), 1);
}

// Each list starts with one old row, which filling must remove.
TEST_F(SearchResultListsTest, FillingRebuildsEachListAndSelectsItsFirstRow) {
    QTreeWidget service, dictionary, links, engines;
    for (QTreeWidget* list : {&service, &dictionary, &links, &engines}) {
        list->setColumnCount(2);
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{"old", "row"}));
    }
    // There is no internet element, so Part gives a null element for the dictionaries;
    // internet_search has engines but no results.
    const QDomElement results = Results("<treva><hit><charset>utf-16</charset><term>Haus</term></hit></treva>"
                                        "<internet_search><engines><google url='g'/><msn url='m'/></engines>"
                                        "</internet_search>");

    // One call fills all four lists.
    Miscelleanous::FillSearchResultLists("Haus", Part(results, "treva"), Part(results, "internet"),
                                         Part(results, "internet_search"), &service, &dictionary, &links,
                                         &engines);

    ASSERT_EQ(service.topLevelItemCount(), 1);
    EXPECT_EQ(service.topLevelItem(0)->text(0), "-");
    EXPECT_EQ(service.topLevelItem(0)->text(1), "|Haus| (still open)");
    // The only service row is both selected and current.
    EXPECT_TRUE(service.topLevelItem(0)->isSelected());
    EXPECT_EQ(service.currentItem(), service.topLevelItem(0));
    // The dictionaries list has no rows, because the internet part was a null element.
    EXPECT_EQ(dictionary.topLevelItemCount(), 0);
    EXPECT_EQ(links.topLevelItemCount(), 0);
    // An empty links list has nothing selected.
    EXPECT_TRUE(links.selectedItems().isEmpty());
    ASSERT_EQ(engines.topLevelItemCount(), 2);
    EXPECT_EQ(engines.topLevelItem(1)->text(0), "Msn");
    // Of the two engines only the first row is selected, and "msn" is shown as "Msn".
    EXPECT_EQ(engines.selectedItems(), QList<QTreeWidgetItem*>{engines.topLevelItem(0)});
}

// A service's match and a page's title of a megabyte show their first part and "…" in their rows,
// which they would hold for seconds. Three times the bound first: without the bound the test
// stops there.
TEST_F(SearchResultListsTest, ARowOfAMegabyteShowsItsFirstPart) {
    // The first size is three times ShownText::LineBound, the second one mebibyte; the text is
    // "Haus" repeated to about that length.
    for (const qsizetype size : {3 * ShownText::LineBound, qsizetype(1024) * 1024}) {
        SCOPED_TRACE(size);
        const QString text = QString("Haus").repeated(size / 4);
        QTreeWidget service, dictionary, links, engines;
        for (QTreeWidget* list : {&service, &dictionary, &links, &engines})
            list->setColumnCount(2);
        const QDomElement results =
            Results("<treva><hit><charset>utf-16</charset><term>" + text +
                    "</term></hit></treva>"
                    "<internet_search><results><result link='http://haus.example/' title='" +
                    text + "'/></results></internet_search>");
        // The search term "Garten" does not occur in the text, so no mark is inserted into it.
        Miscelleanous::FillSearchResultLists("Garten", Part(results, "treva"), Part(results, "internet"),
                                             Part(results, "internet_search"), &service, &dictionary, &links,
                                             &engines);
        // The service's match, and the page's title before its address.
        for (const auto& [list, column] : {std::pair{&service, 1}, std::pair{&links, 0}}) {
            ASSERT_EQ(list->topLevelItemCount(), 1);
            const QString shown = list->topLevelItem(0)->text(column);
            // Compared as truths: a failure prints no megabytes.
            ASSERT_TRUE(shown.size() == ShownText::LineBound + 1) << shown.size();
            EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
        }
        // The address in column 1 is kept whole while the title beside it is cut.
        EXPECT_EQ(links.topLevelItem(0)->text(1), "http://haus.example/");
    }
}

// A results area as the question views build it: outer pages (search results, answers), inner
// pages (service, dictionaries, internet search) and the internet-search pages (links, engines),
// each list with a button beside it.
class ResultsArea {
public:
    // Outer tabs are 0 SearchResults and 1 TrevaAnswers; inner tabs are 0 Treva, 1 Internet, 2
    // InternetSearch; web tabs are 0 Links, 1 Engines. Each page is owned by its tab widget and
    // everything lies under outer, so the whole area goes with the ResultsArea.
    ResultsArea() {
        auto* searchPage = page(&outer, "SearchResults");
        auto* answersPage = page(&outer, "TrevaAnswers");
        inner = new QTabWidget(searchPage);
        answers = list(answersPage);
        answerButton = new QPushButton(answersPage);
        service = list(page(inner, "Treva"));
        // The service button sits on the inner Treva page, the widget at index 0.
        serviceButton = new QPushButton(inner->widget(0));
        dictionary = list(page(inner, "Internet"));
        internetSearch = new QTabWidget(page(inner, "InternetSearch"));
        links = list(page(internetSearch, "Links"));
        engines = list(page(internetSearch, "Engines"));
    }

    // Clears the list first, so a second call sets the count instead of adding to it.
    void rows(QTreeWidget* list, int count) {
        list->clear();
        for (int i = 0; i < count; ++i)
            list->addTopLevelItem(new QTreeWidgetItem(QStringList{"x", "y"}));
    }

    // Only the tab widgets and lists are passed; the two buttons are not passed and are just read
    // afterwards.
    void enable() {
        Miscelleanous::EnableSearchResultControls(&outer, inner, internetSearch, answers, service, dictionary,
                                                  links, engines);
    }

    QTabWidget outer;
    QTabWidget* inner = nullptr;
    QTabWidget* internetSearch = nullptr;
    QTreeWidget* answers = nullptr;
    QTreeWidget* service = nullptr;
    QTreeWidget* dictionary = nullptr;
    QTreeWidget* links = nullptr;
    QTreeWidget* engines = nullptr;
    QPushButton* answerButton = nullptr;
    QPushButton* serviceButton = nullptr;

private:
    // The page's object name is the same as its tab label.
    static QWidget* page(QTabWidget* pages, const char* name) {
        auto* widget = new QWidget;
        widget->setObjectName(QLatin1String(name));
        pages->addTab(widget, QLatin1String(name));
        return widget;
    }
    static QTreeWidget* list(QWidget* parent) {
        auto* widget = new QTreeWidget(parent);
        widget->setColumnCount(2);
        return widget;
    }
};

// The service list's base colour is white whenever one of the four search lists has rows and the
// tooltip base colour otherwise. For example, "dictionary first when no service hits" (dictionary
// 1, links 3) shows inner page 1, disables the Treva tab and the service button and enables the
// two internet tabs.
TEST_F(SearchResultListsTest, PagesFollowTheRowCounts) {
    // Read from the application palette, the colour the service list takes when no search list has
    // rows.
    const QColor tooltip = QApplication::palette().color(QPalette::ToolTipBase);
    const struct {
        const char* name;
        int service, dictionary, links, engines, answers;
        int outerPage, innerPage, internetPage;
        bool outer0, outer1, inner0, inner1, inner2, serviceButton;
        bool white;
    } cases[] = {
        {"service hits only", 2, 0, 0, 0, 0, 0, 0, 0, true, false, true, false, false, true, true},
        {"dictionary first when no service hits", 0, 1, 3, 0, 0, 0, 1, 0, true, false, false, true, true, false,
         true},
        {"engines only: the engines page", 0, 0, 0, 2, 0, 0, 2, 1, true, false, false, false, true, false, true},
        {"answers win over hits", 1, 0, 0, 0, 2, 1, 0, 0, true, true, true, false, false, true, true},
        {"answers without results", 0, 0, 0, 0, 1, 1, 0, 0, false, true, true, true, true, true, false},
        // Nothing at all: the search page shows, enabled, but every control on it is off.
        {"nothing", 0, 0, 0, 0, 0, 0, 0, 0, true, false, true, false, false, true, false},
    };
    // A fresh area for each case, so no state from an earlier case is carried over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResultsArea area;
        area.rows(area.service, c.service);
        area.rows(area.dictionary, c.dictionary);
        area.rows(area.links, c.links);
        area.rows(area.engines, c.engines);
        area.rows(area.answers, c.answers);

        area.enable();

        EXPECT_EQ(area.outer.currentIndex(), c.outerPage);
        EXPECT_EQ(area.inner->currentIndex(), c.innerPage);
        // The links or engines page is checked only when one of those lists has rows.
        if (c.links + c.engines > 0) {
            EXPECT_EQ(area.internetSearch->currentIndex(), c.internetPage);
        }
        EXPECT_EQ(area.outer.isTabEnabled(0), c.outer0);
        EXPECT_EQ(area.outer.isTabEnabled(1), c.outer1);
        // The inner tabs and the service button are checked only when the search page is enabled
        // and at least one list has rows, so those columns are not checked in "answers without
        // results" and "nothing".
        if (c.outer0 && !(c.service + c.dictionary + c.links + c.engines == 0 && c.answers == 0)) {
            EXPECT_EQ(area.inner->isTabEnabled(0), c.inner0);
            EXPECT_EQ(area.inner->isTabEnabled(1), c.inner1);
            EXPECT_EQ(area.inner->isTabEnabled(2), c.inner2);
            EXPECT_EQ(area.serviceButton->isEnabled(), c.serviceButton);
        }
        EXPECT_EQ(area.service->palette().color(QPalette::Base), c.white ? QColor(Qt::white) : tooltip);
        // The answer button is required to be enabled only when there are answers.
        if (c.answers > 0) {
            EXPECT_TRUE(area.answerButton->isEnabled());
        }
    }
}

// Calls the enabling twice on the same area to show that turning controls off is undone by the
// next call with results.
TEST_F(SearchResultListsTest, WithNothingFoundTheSearchPageIsShownButItsControlsAreOff) {
    ResultsArea area;
    area.rows(area.service, 1);
    area.enable();
    ASSERT_TRUE(area.service->isEnabled());

    area.rows(area.service, 0);
    // The service list now has no rows, so the second call sees nothing found.
    area.enable();

    EXPECT_EQ(area.outer.currentIndex(), 0);
    EXPECT_TRUE(area.outer.isTabEnabled(0));
    EXPECT_FALSE(area.outer.isTabEnabled(1));
    EXPECT_TRUE(area.inner->isTabEnabled(0));
    EXPECT_FALSE(area.inner->isTabEnabled(1));
    EXPECT_FALSE(area.inner->isTabEnabled(2));
    // The inner tab widget itself is disabled, though its first tab stays enabled.
    EXPECT_FALSE(area.inner->isEnabled());
    EXPECT_FALSE(area.service->isEnabled());

    // Results again: everything comes back.
    area.rows(area.dictionary, 1);
    // With only a dictionary row, the inner widget is enabled again and shows the Internet page,
    // index 1.
    area.enable();
    EXPECT_TRUE(area.inner->isEnabled());
    EXPECT_TRUE(area.dictionary->isEnabled());
    EXPECT_EQ(area.inner->currentIndex(), 1);
}

// The results area of the question details: the service hits stand beside an inner page control
// that has only the dictionaries' and the web's pages. Each page follows its own list, and the
// service list with its button follows the service hits.
TEST_F(SearchResultListsTest, WithoutAServicePageEachInnerPageFollowsItsOwnList) {
    // All widgets are parented under outer, either directly or through the pages added to it, so
    // they go when the test ends.
    QTabWidget outer;
    auto* searchPage = new QWidget;
    outer.addTab(searchPage, "SearchResults");
    auto* answersPage = new QWidget;
    outer.addTab(answersPage, "TrevaAnswers");
    auto* answers = new QTreeWidget(answersPage);
    auto* service = new QTreeWidget(searchPage);
    auto* serviceButton = new QPushButton(searchPage);
    auto* inner = new QTabWidget(searchPage);
    auto* dictionaryPage = new QWidget;
    inner->addTab(dictionaryPage, "Internet");
    auto* dictionary = new QTreeWidget(dictionaryPage);
    auto* webPage = new QWidget;
    inner->addTab(webPage, "InternetSearch");
    auto* internetSearch = new QTabWidget(webPage);
    auto* linksPage = new QWidget;
    internetSearch->addTab(linksPage, "Links");
    auto* links = new QTreeWidget(linksPage);
    auto* enginesPage = new QWidget;
    internetSearch->addTab(enginesPage, "Engines");
    auto* engines = new QTreeWidget(enginesPage);
    // Clears the list before adding rows, so each call sets the row count.
    const auto fill = [](QTreeWidget* list, int count) {
        list->clear();
        for (int i = 0; i < count; ++i)
            list->addTopLevelItem(new QTreeWidgetItem(QStringList{"x", "y"}));
    };

    // The inner tabs here are 0 Internet and 1 InternetSearch. "service hits and links", for
    // example, disables the dictionaries tab and opens the web page, index 1, and enables the
    // service list and button.
    const struct {
        const char* name;
        int service, dictionary, links, engines;
        bool dictionaryTab, webTab, serviceControls;
        int innerPage;
    } cases[] = {
        {"dictionaries and links, no service hits", 0, 2, 1, 0, true, true, false, 0},
        {"engines only", 0, 0, 0, 1, false, true, false, 1},
        {"service hits and links", 3, 0, 1, 0, false, true, true, 1},
        {"service hits only", 1, 0, 0, 0, false, false, true, 0},
        {"dictionaries only", 0, 1, 0, 0, true, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fills all four lists and runs the enabling once, with answers left empty.
        const auto show = [&](int serviceRows, int dictionaryRows, int linkRows, int engineRows) {
            fill(service, serviceRows);
            fill(dictionary, dictionaryRows);
            fill(links, linkRows);
            fill(engines, engineRows);
            Miscelleanous::EnableSearchResultControls(&outer, inner, internetSearch, answers, service,
                                                      dictionary, links, engines);
        };
        // Each case follows a question with nothing at all, which turns every control off.
        show(0, 0, 0, 0);
        ASSERT_FALSE(service->isEnabled());
        ASSERT_FALSE(inner->isTabEnabled(0));

        // The same widgets are reused, so this call must undo everything the empty call switched
        // off.
        show(c.service, c.dictionary, c.links, c.engines);

        EXPECT_EQ(inner->isTabEnabled(0), c.dictionaryTab);
        EXPECT_EQ(inner->isTabEnabled(1), c.webTab);
        EXPECT_EQ(inner->currentIndex(), c.innerPage);
        // The inner tab widget is enabled in every case, even "service hits only" where both its
        // tabs are off.
        EXPECT_TRUE(inner->isEnabled());
        EXPECT_EQ(service->isEnabled(), c.serviceControls);
        EXPECT_EQ(serviceButton->isEnabled(), c.serviceControls);
        EXPECT_EQ(dictionary->isEnabled(), c.dictionaryTab);
        // Each list follows its own tab: the dictionaries list follows the Internet tab and the
        // links list follows the web tab.
        EXPECT_EQ(links->isEnabled(), c.webTab);
    }
}

} // namespace
