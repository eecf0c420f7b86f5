/*
 * Tests the SearchOutcome functions that turn a search into XML and into log text. They cover
 * writing the search options into a request's header, stamping a searched question with a serial
 * number and a time, and merging a reply's "search_results" into the stored ones part by part.
 * They also cover dropping parts that hold no result, and the log lines for the whole search and
 * for each engine. Each test builds its documents from literal XML with Parse and reads the
 * outcome back, mostly through Shape, which flattens the results into a one-line string that is
 * easy to compare.
 */
#include "questions/SearchOutcome.h"

#include "common/TextElements.h"
#include "common/Variables.h"
#include "tests/support/ReadingOrder.h"
#include "tests/support/TrevaTest.h"

#include <QDomDocument>
#include <QFont>
#include <gtest/gtest.h>

namespace {

using SearchOutcome::Asked;

// Parses literal test XML. A parse failure fails the test and prints the XML, but the document is
// still returned, so the test goes on and reports its own mismatches as well.
QDomDocument Parse(const QString& xml) {
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(xml)) << xml.toStdString();
    return doc;
}

// The names of the elements below "search_results", in document order, as "a/b c/d" paths of
// depth two; "-" when the question has no "search_results".
QString Shape(const QDomElement& question) {
    const QDomElement results = question.firstChildElement("search_results");
    if (results.isNull())
        return "-";
    QStringList parts;
    for (QDomElement part = results.firstChildElement(); !part.isNull(); part = part.nextSiblingElement()) {
        QStringList children;
        for (QDomElement c = part.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            children << c.tagName() + (c.hasAttribute("v") ? "=" + c.attribute("v") : QString());
        parts << part.tagName() + "[" + children.join(',') + "]";
    }
    return parts.join(' ');
}

// After the base set-up, TextElements::ResetState runs before every test, so the log texts are
// always read from the same reset state.
class SearchOutcomeTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        TextElements::ResetState();
    }
};

// FromSettings reads the options saved as "True" in the "Search" section, and the options not
// saved take their defaults. Each option becomes one attribute of "params", with true written as
// -1 and false as 0. For example, "case_sensitive", saved True, gives -1, while
// "whole_words_only", never saved, gives 0.
TEST_F(SearchOutcomeTest, ServiceOptionsBecomeTheRequestsSearchParams) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "TrevaUnedited", "True"));
    EXPECT_TRUE(Variables::SaveSetting("Search", "TrevaCaseSensitive", "True"));
    EXPECT_TRUE(Variables::SaveSetting("Search", "TrevaMinMatchValueActive", "True"));
    EXPECT_TRUE(Variables::SaveSetting("Search", "TrevaMinMatchValue", "45"));
    QDomDocument request = Parse("<treva><header><type>search</type></header></treva>");

    SearchOutcome::WriteSearchParams(request, SearchOutcome::ServiceOptions::FromSettings());

    const QDomElement header = request.documentElement().firstChildElement("header");
    // "search_params" is appended after the header's existing children, here after "type".
    EXPECT_EQ(header.lastChildElement().tagName(), "search_params");
    const QDomElement ressource = header.firstChildElement("search_params").firstChildElement("ressource");
    EXPECT_EQ(ressource.attribute("name"), "treva");
    const QDomElement params = ressource.firstChildElement("params");
    const QStringList expected = {"edited=-1",       "unedited=-1",         "restr_disc=-1",
                                  "restr_level=0",   "closed_only=-1",      "whole_words_only=0",
                                  "case_sensitive=-1", "bidirectional=0",   "min_match_value=45"};
    QStringList actual;
    for (const QString& pair : expected) {
        const QString name = pair.section('=', 0, 0);
        actual << name + "=" + params.attribute(name, "<none>");
    }
    EXPECT_EQ(actual, expected);
    // No attribute is written beyond the nine checked above.
    EXPECT_EQ(params.attributes().count(), 9);
}

TEST_F(SearchOutcomeTest, WithoutTheServiceTheSearchParamsStayEmpty) {
    // A default-constructed ServiceOptions with the service off still writes "search_params", but
    // nothing below it.
    SearchOutcome::ServiceOptions options;
    options.Treva = false;
    QDomDocument request = Parse("<treva><header/></treva>");
    SearchOutcome::WriteSearchParams(request, options);
    const QDomElement params = request.documentElement().firstChildElement("header").firstChildElement("search_params");
    ASSERT_FALSE(params.isNull());
    EXPECT_FALSE(params.hasChildNodes());

    // The match value is sent only when it is active.
    options.Treva = true;
    // A fresh document, so the second call is checked on its own; the options left at their
    // defaults do not switch the match value on.
    QDomDocument second = Parse("<treva><header/></treva>");
    SearchOutcome::WriteSearchParams(second, options);
    EXPECT_FALSE(second.documentElement()
                     .firstChildElement("header")
                     .firstChildElement("search_params")
                     .firstChildElement("ressource")
                     .firstChildElement("params")
                     .hasAttribute("min_match_value"));
}

TEST_F(SearchOutcomeTest, AFoundQuestionIsStampedAndKeepsItsSerialNumber) {
    QDomDocument doc = Parse("<body><question><term>Haus</term></question>"
                             "<question search_id='7'><term>Hof</term></question></body>");
    // next hands out 41, 42 and so on, and counts its calls in handedOut, so the test sees both
    // the number given and whether StampSearched asked for one.
    int handedOut = 0;
    const auto next = [&handedOut] { return 40 + ++handedOut; };
    const QDomElement first = doc.documentElement().firstChildElement();
    const QDomElement second = first.nextSiblingElement();

    SearchOutcome::StampSearched(doc, first, next, "2024-05-01 10:11:12");
    SearchOutcome::StampSearched(doc, second, next, "2024-05-01 10:11:13");

    // The question without a "search_id" takes the first number, 41, and is marked searched with
    // the time passed in.
    EXPECT_EQ(first.attribute("search_id"), "41");
    EXPECT_EQ(first.attribute("searched"), "1");
    EXPECT_EQ(first.attribute("time_searched"), "2024-05-01 10:11:12");
    // The question that already has "search_id" 7 keeps it and does not call next, so only one
    // number is handed out in all.
    EXPECT_EQ(second.attribute("search_id"), "7");
    EXPECT_EQ(handedOut, 1);
}

TEST_F(SearchOutcomeTest, ASearchOfEveryPartReplacesAllResults) {
    QDomDocument doc = Parse("<question><term>Haus</term><search_results><treva><hit v='old'/></treva>"
                             "<internet_search><results/></internet_search></search_results><x/></question>");
    const QDomDocument reply =
        Parse("<question><search_results><internet><Google><result v='new'/></Google></internet>"
              "</search_results></question>");
    const QDomElement question = doc.documentElement();
    // Asked holds, in order: whether the service was searched, which dictionary engines were
    // asked, and whether the web search ran. Here every stored part was asked.
    const Asked everything{true, {"Google"}, true};

    // Every part was asked, so the old service part and the old web-search part go, even though
    // the reply brings only an "internet" part.
    SearchOutcome::StoreResults(doc, question, reply.documentElement().firstChildElement(), everything);
    EXPECT_EQ(Shape(question), "internet[Google]");
    // In the place of the old results.
    EXPECT_EQ(question.firstChildElement().nextSiblingElement().tagName(), "search_results");

    // A null reply with everything asked leaves no results, and the "search_results" element
    // itself is removed.
    SearchOutcome::StoreResults(doc, question, QDomElement(), everything);
    EXPECT_EQ(Shape(question), "-");
}

TEST_F(SearchOutcomeTest, OnlyTheSearchedPartsAreReplaced) {
    const QString stored = "<search_results>"
                           "<treva><hit v='old'/></treva>"
                           "<internet><Google v='old'/><Google_2 v='old'/><LEO v='old'/><Pons v='old'/></internet>"
                           "<internet_search><results v='old'/></internet_search>"
                           "</search_results>";
    // One row per situation: the stored results, the reply's inner XML, what was asked, and the
    // expected Shape.
    const struct {
        const char* name;
        QString storedXml;
        QString replyXml; // inner XML of the reply's "search_results"; null for none
        Asked asked;
        QString expected;
    } cases[] = {
        {"service hits replace the service's part",
         stored,
         "<treva><hit v='new'/></treva>",
         {true, {}, false},
         "internet[Google=old,Google_2=old,LEO=old,Pons=old] internet_search[results=old] treva[hit=new]"},
        {"new dictionary results stand first, engines not asked follow",
         stored,
         "<internet><Google v='new'/><Google_2 v='new'/><LEO v='new'/></internet>",
         {false, {"Google", "LEO"}, false},
         "treva[hit=old] internet[Google=new,Google_2=new,LEO=new,Pons=old] internet_search[results=old]"},
        {"an asked engine that gave nothing loses its old results",
         stored,
         "<internet><LEO v='new'/></internet>",
         {false, {"Google", "Google_2", "LEO"}, false},
         "treva[hit=old] internet[LEO=new,Pons=old] internet_search[results=old]"},
        {"a forward page that failed keeps its results while the reverse answers",
         stored,
         "<internet><Google_2 v='new'/></internet>",
         {false, {"Google_2"}, false},
         "treva[hit=old] internet[Google_2=new,Google=old,LEO=old,Pons=old] internet_search[results=old]"},
        {"a reverse page that failed keeps its results while the forward answers with nothing",
         stored,
         QString("<internet><LEO v='new'/></internet>"),
         {false, {"Google", "LEO"}, false},
         "treva[hit=old] internet[LEO=new,Google_2=old,Pons=old] internet_search[results=old]"},
        {"web search replaced",
         stored,
         "<internet_search><engines v='new'/></internet_search>",
         {false, {}, true},
         "treva[hit=old] internet[Google=old,Google_2=old,LEO=old,Pons=old] internet_search[engines=new]"},
        {"service searched without hits: its old part goes",
         stored,
         "<internet><Pons v='new'/></internet>",
         {true, {"Pons"}, false},
         "internet[Pons=new,Google=old,Google_2=old,LEO=old] internet_search[results=old]"},
        {"nothing came back: the searched parts go, the others stay",
         stored,
         QString(),
         {true, {"Google", "Google_2"}, false},
         "internet[LEO=old,Pons=old] internet_search[results=old]"},
        {"nothing came back and nothing is left",
         "<search_results><treva><hit/></treva></search_results>",
         QString(),
         {true, {}, false},
         "-"},
        {"first results of a question never searched",
         QString(),
         "<treva><hit v='new'/></treva><internet><LEO v='new'/></internet>",
         {true, {"LEO"}, false},
         "treva[hit=new] internet[LEO=new]"},
    };
    // The expectations show the merge. A searched service or web-search part is removed, and the
    // reply's part, if there is one, is appended after the parts kept. The "internet" part keeps
    // its place and is merged engine by engine: the reply's engines come first, then the stored
    // engines not asked, in their stored order. An asked engine missing from the reply loses its
    // entry. A stored engine that the reply brings is replaced even when it was not asked, as
    // Google_2 is in the second case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDomDocument doc = Parse("<question><term>Haus</term>" + c.storedXml + "</question>");
        QDomElement results;
        // Declared outside the if, so the reply document lives as long as the call that reads its
        // element.
        QDomDocument reply;
        // Without replyXml the call gets a null element, as when nothing came back.
        if (!c.replyXml.isNull()) {
            reply = Parse("<question><search_results>" + c.replyXml + "</search_results></question>");
            results = reply.documentElement().firstChildElement();
        }
        SearchOutcome::StoreResults(doc, doc.documentElement(), results, c.asked);
        // Compared as std::string, so a mismatch prints both shapes.
        EXPECT_EQ(Shape(doc.documentElement()).toStdString(), c.expected.toStdString());
    }
}

TEST_F(SearchOutcomeTest, LogLines) {
    // OutcomeText takes the outcome, the service's detail text and a language index. Index 0 gives
    // English and 1 gives German, as the two Success lines show.
    EXPECT_EQ(SearchOutcome::OutcomeText(SearchOutcome::Outcome::NotInReply, "", 0),
              "XML error in retrieved text. Please contact the Morvane support.");
    // A refusal is logged as the detail text the service gave, and nothing else.
    EXPECT_EQ(SearchOutcome::OutcomeText(SearchOutcome::Outcome::Refused, "Term too short", 0), "Term too short");
    EXPECT_EQ(SearchOutcome::OutcomeText(SearchOutcome::Outcome::NoResults, "", 0),
              "The search was executed. However, it did not yield any (new) results.");
    EXPECT_EQ(SearchOutcome::OutcomeText(SearchOutcome::Outcome::Success, "", 0), "The search was successful.");
    EXPECT_EQ(SearchOutcome::OutcomeText(SearchOutcome::Outcome::Success, "", 1), "Die Suche war erfolgreich.");
    // For a failed service only a non-empty text is required.
    EXPECT_FALSE(SearchOutcome::OutcomeText(SearchOutcome::Outcome::ServiceFailed, "", 0).isEmpty());
}

// The service's reason for refusing a question is its words on a line of the log: a line break in
// them writes no line that reads as the program's own, and what follows them reads as it would
// without them.
TEST_F(SearchOutcomeTest, TheServicesRefusalIsOneFieldOfTheLog) {
    // Each kind of text from OutsideFields is given as the refusal detail. The log text must stay
    // on one line and, measured with a default font, end its directions.
    for (const OutsideField& field : OutsideFields()) {
        SCOPED_TRACE(field.kind);
        const QString refusal = SearchOutcome::OutcomeText(SearchOutcome::Outcome::Refused, field.text, 0);
        EXPECT_TRUE(OneLine(refusal)) << refusal.toStdString();
        EXPECT_TRUE(EndsItsDirections(refusal, QFont()));
    }
}

// Each row gives the stored results and the Shape expected after DropEmptyResults.
TEST_F(SearchOutcomeTest, WhatHoldsNoResultIsDropped) {
    const struct {
        const char* name;
        QString storedXml;
        QString expected;
    } cases[] = {
        {"a failed dictionary and a search engine that found nothing leave nothing",
         "<search_results><internet><LEO url='u' charset=''/></internet>"
         "<internet_search><engines><yahoo url='y' no='0'/></engines></internet_search></search_results>",
         "-"},
        {"real results stay beside the dropped parts",
         "<search_results><treva><hit v='1'/></treva>"
         "<internet><LEO url='u'/><Google url='g'><result><translation>house</translation></result></Google>"
         "</internet><internet_search><engines><yahoo no='0'/><google no='2'/></engines>"
         "<results><result link='l'/></results></internet_search></search_results>",
         "treva[hit=1] internet[Google] internet_search[engines,results]"},
        {"an engine listed without a count is kept",
         "<search_results><internet_search><engines><msn url='m'/>"
         "</engines></internet_search></search_results>",
         "internet_search[engines]"},
        {"an empty service part goes too", "<search_results><treva/></search_results>", "-"},
        {"no results at all", "", "-"},
    };
    // From the rows: an "internet" entry without a result child goes, and a search engine with a
    // "no" count of 0 goes, while one with no count stays. A part left empty goes, and a
    // "search_results" left with nothing goes as a whole.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDomDocument doc = Parse("<question><term>Haus</term>" + c.storedXml + "</question>");
        SearchOutcome::DropEmptyResults(doc.documentElement());
        EXPECT_EQ(Shape(doc.documentElement()).toStdString(), c.expected.toStdString());
        // The question's own elements, such as its term, are left alone.
        EXPECT_FALSE(doc.documentElement().firstChildElement("term").isNull());
    }
    // The search engine that found something keeps its count.
    QDomDocument doc =
        Parse("<question><search_results><internet_search><engines><google no='2'/><yahoo no='0'/>"
              "</engines></internet_search></search_results></question>");
    SearchOutcome::DropEmptyResults(doc.documentElement());
    // The path is question, then "search_results", then "internet_search", then "engines".
    const QDomElement engines =
        doc.documentElement().firstChildElement().firstChildElement().firstChildElement();
    // google, with its count of 2, is still first, and the zero-count yahoo is gone.
    EXPECT_EQ(engines.firstChildElement().tagName(), "google");
    EXPECT_TRUE(engines.firstChildElement("yahoo").isNull());
}

TEST_F(SearchOutcomeTest, EachEngineSaysWhatBecameOfIt) {
    using SearchOutcome::EngineOutcome;
    // OutcomeOfEngine takes whether results came, the error text and a flag. Results win over any
    // error. No results, no error and the flag off give NothingFound, and an error or the flag set
    // gives Failed.
    EXPECT_EQ(SearchOutcome::OutcomeOfEngine(true, "", false), EngineOutcome::Found);
    // A page cut short that still gave results counts as found.
    EXPECT_EQ(SearchOutcome::OutcomeOfEngine(true, "Time-out", false), EngineOutcome::Found);
    EXPECT_EQ(SearchOutcome::OutcomeOfEngine(false, "", false), EngineOutcome::NothingFound);
    EXPECT_EQ(SearchOutcome::OutcomeOfEngine(false, "Connection refused", false), EngineOutcome::Failed);
    EXPECT_EQ(SearchOutcome::OutcomeOfEngine(false, "", true), EngineOutcome::Failed);

    const QList<SearchOutcome::EngineReport> reports = {
        {"Google", EngineOutcome::Found, ""},
        {"LEO", EngineOutcome::NothingFound, ""},
        {"yahoo", EngineOutcome::Failed, "Error 10061:\r\nConnection refused "},
        {"msn", EngineOutcome::Failed, ""},
    };
    // Each engine gives one line, "name: outcome", ended by '\r', with " - " and the error after
    // "failed" when there is one. The CR-LF inside the yahoo error becomes a single space, and its
    // trailing space is dropped.
    EXPECT_EQ(SearchOutcome::EngineReportText(reports, 0),
              "Google: results found\rLEO: nothing found\ryahoo: failed - Error 10061: Connection refused\r"
              "msn: failed\r");
    // Language index 1 picks the German texts; mid(0, 2) keeps only the first two reports.
    EXPECT_EQ(SearchOutcome::EngineReportText(reports.mid(0, 2), 1),
              "Google: Ergebnisse gefunden\rLEO: nichts gefunden\r");
    // An engine's name and its server's error are fields of the line: their directions end with them.
    const QString rlo(QChar(0x202e));
    const QString named = SearchOutcome::EngineReportText(
        {{"Go" + rlo + "\u05d0", EngineOutcome::Failed, "Error" + rlo + "\u05d0\r\nmsn: results found"}}, 0);
    const QStringList lines = named.split('\r');
    // Splitting gives two pieces: the one report line and the empty string after its closing '\r'.
    // A third piece would mean the forged "msn" line stood on its own.
    ASSERT_EQ(lines.size(), 2) << named.toStdString();
    // The name's directions must not reach past it into the ": failed - " that follows.
    EXPECT_TRUE(ReadsOnPast(lines[0], lines[0].indexOf(": failed - "), QFont()));
    EXPECT_TRUE(EndsItsDirections(lines[0], QFont()));
    EXPECT_FALSE(SearchOutcome::OutcomeText(SearchOutcome::Outcome::Failed, "", 1).isEmpty());

    // The web counts as unreachable only when engines were asked and every one failed.
    EXPECT_TRUE(SearchOutcome::EveryEngineFailed(reports.mid(2)));
    EXPECT_FALSE(SearchOutcome::EveryEngineFailed(reports.mid(1)));
    EXPECT_FALSE(SearchOutcome::EveryEngineFailed({}));
    EXPECT_EQ(SearchOutcome::OutcomeText(SearchOutcome::Outcome::WebUnreachable, "", 0),
              "The search did not yield any (new) results: none of the language resources and search engines "
              "could be reached.");
    EXPECT_EQ(SearchOutcome::OutcomeText(SearchOutcome::Outcome::WebUnreachable, "", 1),
              "Die Suche hat keine (neuen) Ergebnisse erbracht: Keine der Sprachressourcen und Suchmaschinen "
              "war erreichbar.");
}

} // namespace
