/*
 * Checks how request documents for the service are built. CreateXMLHeader starts a document with
 * an xml declaration and a treva root holding a header of ten elements in a fixed order, plus
 * result_mode when a download mode is given. InsertXMLQuestion appends a stripped, stamped copy of
 * an archived question to a body it creates on first use. InsertXMLQuestionUpdate appends a bare
 * term and treva_id pair. Header values come from stored settings and from a third argument of
 * user name, e-mail address and search-engine catalogue.
 */
#include "service/RequestDocuments.h"

#include "common/DOM_XML_parser.h"
#include "common/StringsFunctions.h"
#include "common/Unicode.h"
#include "common/Variables.h"
#include "service/QuestionElement.h"
#include "service/ServiceConfig.h"
#include "tests/support/TrevaTest.h"

#include "tests/service/XmlTestHelpers.h"
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Returns a null element if the document has no header.
QDomElement Header(const QDomDocument& doc) {
    return doc.documentElement().firstChildElement("header");
}

using RequestDocumentsTest = TrevaTest;

// The login is stored in settings "1" and "2", scrambled with ServiceConfig::CredentialKey; the
// header must carry it unscrambled, with the bar in the password kept.
TEST_F(RequestDocumentsTest, HeaderHoldsTenElementsInOrderWithTheStoredLogin) {
    EXPECT_TRUE(Variables::SaveSetting(
        "General", "1", StringsFunctions::ScrambleText(1, "anna", 0, ServiceConfig::CredentialKey)));
    EXPECT_TRUE(Variables::SaveSetting(
        "General", "2", StringsFunctions::ScrambleText(1, "pa|ss", 0, ServiceConfig::CredentialKey)));
    // The catalogue's header version is copied into search_engines_version.
    const QDomDocument engines = Parse("<treva><header><version>1.84</version></header><body/></treva>");

    const QDomDocument doc =
        RequestDocuments::CreateXMLHeader("search", QString(), {"Anna Berg", "a@b.org", engines});

    // The document's first node is the xml declaration, ahead of the treva root.
    EXPECT_EQ(doc.firstChild().nodeName(), "xml");
    EXPECT_EQ(doc.documentElement().tagName(), "treva");
    EXPECT_EQ(ChildNames(doc.documentElement()), QStringList({"header"}));
    const QDomElement header = Header(doc);
    EXPECT_EQ(ChildNames(header),
              QStringList({"type", "version", "datetime", "charset", "morv_username", "morv_password",
                           "user_name", "user_emailaddress", "search_engines_version", "user_program"}));
    // Index 2 is the datetime, which follows the clock, so the loop skips it and the regular
    // expression below checks its shape instead.
    const QStringList values = {"search", "1.2",       "",        "utf-8", "anna",
                                "pa|ss",  "Anna Berg", "a@b.org", "1.84",  "Treva.NET"};
    // Compares by position, so both the order and the values of the header's children are checked.
    for (int i = 0; i < values.size(); ++i) {
        if (i != 2) {
            EXPECT_EQ(header.childNodes().at(i).toElement().text(), values[i]) << i;
        }
    }
    // Four-digit year, dashes, one space, then a colon-separated time, with nothing before or
    // after.
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                    .match(header.firstChildElement("datetime").text())
                    .hasMatch());
}

// An empty name and address and a catalogue that is either headerless or a null document still
// give all ten elements: empty texts, and version 0.
TEST_F(RequestDocumentsTest, MissingValuesGiveEmptyElementsAndVersionZero) {
    const QDomDocument engines = Parse("<treva><header/><body/></treva>");
    for (const QDomDocument& catalogue : {engines, QDomDocument()}) {
        const QDomDocument doc =
            RequestDocuments::CreateXMLHeader("send_version_info", QString(), {{}, {}, catalogue});
        const QDomElement header = Header(doc);
        EXPECT_EQ(ChildNames(header).size(), 10);
        EXPECT_TRUE(header.firstChildElement("user_name").isElement());
        EXPECT_EQ(header.firstChildElement("user_name").text(), "");
        EXPECT_EQ(header.firstChildElement("morv_username").text(), "");
        EXPECT_EQ(header.firstChildElement("search_engines_version").text(), "0");
    }
}

TEST_F(RequestDocumentsTest, DownloadModeAddsResultModeWithCompression) {
    // A non-empty second argument appends result_mode last, holding that argument, with gzip
    // compression.
    const QDomDocument doc = RequestDocuments::CreateXMLHeader("retrieve_questions", "file", {});
    const QDomElement mode = Header(doc).lastChildElement();
    EXPECT_EQ(mode.tagName(), "result_mode");
    EXPECT_EQ(mode.text(), "file");
    EXPECT_EQ(mode.attribute("compress"), "gzip");
}

// The first insert creates body after header and the second appends to it; each copy takes
// asker_term_id from the third argument and a date_sent stamp, and keeps its other attributes.
TEST_F(RequestDocumentsTest, InsertedQuestionsAreStampedCopiesWithoutResults) {
    QDomDocument archive = Parse("<treva><body>"
                                 "<question search_id=\"7\"><term>Kupplung</term><context>Das Auto</context>"
                                 "<search_results><treva/></search_results><answers><answer/></answers>"
                                 "<notes><note/></notes></question>"
                                 "<question><term>Welle</term></question>"
                                 "</body></treva>");
    const QDomElement body = archive.documentElement().firstChildElement("body");
    QDomDocument request = RequestDocuments::CreateXMLHeader("send_questions", QString(), {});

    RequestDocuments::InsertXMLQuestion(request, body.firstChildElement("question"), "12", false);
    RequestDocuments::InsertXMLQuestion(request, body.lastChildElement("question"), "13", false);

    const QDomElement requestBody = request.documentElement().firstChildElement("body");
    EXPECT_EQ(ChildNames(request.documentElement()), QStringList({"header", "body"}));
    ASSERT_EQ(ChildNames(requestBody), QStringList({"question", "question"}));
    const QDomElement first = requestBody.firstChildElement();
    EXPECT_EQ(first.attribute("asker_term_id"), "12");
    EXPECT_EQ(first.attribute("search_id"), "7");
    EXPECT_FALSE(first.attribute("date_sent").isEmpty());
    // With the fourth argument false, search_results and answers are dropped but notes stay.
    EXPECT_EQ(ChildNames(first), QStringList({"term", "context", "notes"}));
    EXPECT_EQ(requestBody.lastChildElement().attribute("asker_term_id"), "13");
    EXPECT_EQ(requestBody.lastChildElement().firstChildElement("term").text(), "Welle");

    // The archive keeps what the copy lost.
    EXPECT_EQ(ChildNames(body.firstChildElement()),
              QStringList({"term", "context", "search_results", "answers", "notes"}));
    // The source element gets no stamp, because the insert works on a copy.
    EXPECT_FALSE(body.firstChildElement().hasAttribute("asker_term_id"));
}

// With the fourth argument true, notes are dropped along with answers, while my_answer stays.
TEST_F(RequestDocumentsTest, QuestionToAnswerAlsoLosesItsNotes) {
    const QDomDocument source =
        Parse("<question><term>Welle</term><answers/><notes/><my_answer/></question>");
    QDomDocument request = RequestDocuments::CreateXMLHeader("send_answers", QString(), {});

    RequestDocuments::InsertXMLQuestion(request, source.documentElement(), "1", true);

    const QDomElement copy =
        request.documentElement().firstChildElement("body").firstChildElement("question");
    EXPECT_EQ(ChildNames(copy), QStringList({"term", "my_answer"}));
}

// A question goes out with its texts as the member reads them, in the request's charset: a typed
// one as typed, whatever its pair, one of the service decoded from the charset it came in.
TEST_F(RequestDocumentsTest, InsertedQuestionsCarryTheirTextsAsReadAndNoCharset) {
    // A text of the service as its reply carried it: the bytes of its UTF-8 form, one character each.
    const auto received = [](const QString& text) { return Unicode::AnsiToUnicode(text.toUtf8()); };
    // The first question is typed, with a charset of utf-16; the second holds its texts as the
    // service sent them, with a charset of utf-8.
    QDomDocument archive = Parse(
        "<treva><body><question asker_name=\"" + received("Müller") +
        "\"><term>Gewährleistung</term><context>Die Gewährleistung gilt.</context>"
        "<source_lang>deu</source_lang><target_lang>rus</target_lang>"
        "<charset>utf-16</charset></question><question asker_name=\"" +
        received("Jürgen") + "\"><term>" + received("Größe") + "</term><special_field>" + received("Möbel") +
        "</special_field><source_lang>deu</source_lang><target_lang>rus</target_lang>"
        "<charset>utf-8</charset></question></body></treva>");
    const QDomElement body = archive.documentElement().firstChildElement("body");
    // The member's own name became a text when his question was accepted.
    QuestionElement::WriteField(archive, body.firstChildElement("question"), "asker_name",
                                QString::fromUtf8("Müller"));
    QDomDocument request = RequestDocuments::CreateXMLHeader("search", QString(), {});

    // The two inserts use different fourth arguments, so the charset rule holds either way.
    RequestDocuments::InsertXMLQuestion(request, body.firstChildElement("question"), "1", false);
    RequestDocuments::InsertXMLQuestion(request, body.lastChildElement("question"), "2", true);

    const QDomElement typed =
        request.documentElement().firstChildElement("body").firstChildElement("question");
    // The charset element is removed from both copies.
    EXPECT_EQ(ChildNames(typed), QStringList({"term", "context", "source_lang", "target_lang"}));
    // Typed texts go out unchanged, whatever the language pair or charset.
    EXPECT_EQ(typed.firstChildElement("term").text(), QString::fromUtf8("Gewährleistung"));
    EXPECT_EQ(typed.firstChildElement("context").text(), QString::fromUtf8("Die Gewährleistung gilt."));
    EXPECT_EQ(typed.attribute("asker_name"), QString::fromUtf8("Müller"));
    const QDomElement downloaded = typed.nextSiblingElement("question");
    EXPECT_EQ(ChildNames(downloaded), QStringList({"term", "special_field", "source_lang", "target_lang"}));
    // Received texts are decoded from their UTF-8 bytes, so the copy carries the readable form,
    // and the asker_name attribute does too.
    EXPECT_EQ(downloaded.firstChildElement("term").text(), QString::fromUtf8("Größe"));
    EXPECT_EQ(downloaded.firstChildElement("special_field").text(), QString::fromUtf8("Möbel"));
    EXPECT_EQ(downloaded.attribute("asker_name"), QString::fromUtf8("Jürgen"));
}

// Each call appends a question holding only term and treva_id, in that order, into the body it
// creates on first use.
TEST_F(RequestDocumentsTest, QuestionUpdateIsTermAndId) {
    QDomDocument request = RequestDocuments::CreateXMLHeader("retrieve_answers", QString(), {});
    RequestDocuments::InsertXMLQuestionUpdate(request, "Welle", "991");
    RequestDocuments::InsertXMLQuestionUpdate(request, "Achse", "992");

    const QDomElement body = request.documentElement().firstChildElement("body");
    ASSERT_EQ(ChildNames(body), QStringList({"question", "question"}));
    EXPECT_EQ(ChildNames(body.firstChildElement()), QStringList({"term", "treva_id"}));
    EXPECT_EQ(body.lastChildElement().firstChildElement("treva_id").text(), "992");
}

} // namespace
