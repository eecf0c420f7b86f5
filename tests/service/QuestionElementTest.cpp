#include "service/QuestionElement.h"

#include "common/DOM_XML_parser.h"
#include "common/Language.h"
#include "common/Unicode.h"

#include "tests/service/XmlTestHelpers.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(QuestionElement, AttributeWriteUpdatesAnElementOfThatName) {
    QDomDocument doc = Parse("<question><pwd>old</pwd></question>");
    const QDomElement question = doc.documentElement();

    QuestionElement::WriteField(doc, question, "pwd", "new");

    EXPECT_FALSE(question.hasAttribute("pwd"));
    EXPECT_EQ(question.firstChildElement("pwd").text(), "new");
    EXPECT_EQ(QuestionElement::ReadField(question, "pwd"), "new");
}

TEST(QuestionElement, AttributeFieldsAreCreatedAsAttributes) {
    QDomDocument doc = Parse("<question/>");
    const QDomElement question = doc.documentElement();
    for (const char* name : {"search_id", "searched", "asker_term_id", "pwd", "time_asked"})
        QuestionElement::WriteField(doc, question, name, "1");
    QuestionElement::WriteField(doc, question, "term", "Welle");
    QuestionElement::WriteField(doc, question, "treva_id", "77");

    EXPECT_EQ(question.attributes().count(), 5);
    EXPECT_EQ(question.firstChildElement("term").text(), "Welle");
    EXPECT_EQ(question.firstChildElement("treva_id").text(), "77");
}

TEST(QuestionElement, ElementWriteReplacesAnAttributeOfThatName) {
    // A service reply may carry "status" as an attribute; readers look there first, so an
    // element written beside it would never be seen.
    QDomDocument doc = Parse("<question Status=\"open\"><term>Welle</term></question>");
    const QDomElement question = doc.documentElement();

    QuestionElement::WriteField(doc, question, "status", "closed");

    EXPECT_EQ(QuestionElement::ReadField(question, "status"), "closed");
    EXPECT_FALSE(question.hasAttribute("Status"));
    EXPECT_EQ(question.elementsByTagName("status").count(), 1);
}

TEST(QuestionElement, ElementWriteUpdatesTheExistingElement) {
    QDomDocument doc = Parse("<question><status>open</status></question>");
    QuestionElement::WriteElement(doc, doc.documentElement(), "status", "closed");
    EXPECT_EQ(doc.documentElement().elementsByTagName("status").count(), 1);
    EXPECT_EQ(QuestionElement::ReadField(doc.documentElement(), "status"), "closed");
}

TEST(QuestionElement, FindsQuestionsByKeyField) {
    const QDomDocument doc = Parse("<body><question search_id=\"3\"><treva_id>91</treva_id></question>"
                                   "<question search_id=\"4\"><treva_id>92</treva_id></question>"
                                   "<other treva_id=\"92\"/></body>");
    const QDomElement body = doc.documentElement();

    EXPECT_EQ(QuestionElement::FindQuestion(body, "treva_id", "92").attribute("search_id"), "4");
    EXPECT_EQ(QuestionElement::FindQuestion(body, "search_id", "3").firstChildElement("treva_id").text(),
              "91");
    EXPECT_TRUE(QuestionElement::FindQuestion(body, "treva_id", "93").isNull());
    // A question without an id is never matched.
    EXPECT_TRUE(QuestionElement::FindQuestion(body, "asker_term_id", "").isNull());
}

TEST(QuestionElement, ServiceTextsAreDecodedByTheirOwnCharset) {
    // An answer's texts carry their own charset; a grade's explanation has "charset_grade".
    // Texts of a loaded reply hold one character per byte.
    const QDomDocument doc = Parse(Unicode::AnsiToUnicode("<question><source_lang>deu</source_lang>"
                                                          "<answer><answer_term>Gr\xC3\xB6\xC3\x9F"
                                                          "e</answer_term>"
                                                          "<charset>utf-8</charset>"
                                                          "<grade_explanation>sch\xF6n</grade_explanation>"
                                                          "<charset_grade>iso-8859-1</charset_grade></answer>"
                                                          "<charset>utf-16</charset></question>"));
    const QDomElement question = doc.documentElement();
    const QDomElement answer = question.firstChildElement("answer");

    EXPECT_EQ(QuestionElement::ReadText(answer, "answer_term", question), QString::fromUtf8("Größe"));
    EXPECT_EQ(QuestionElement::ReadText(answer, "grade_explanation", question), QString::fromUtf8("schön"));
}

// The texts of the member and of the service, in each pair, as the member reads them: typed text as
// typed whatever the pair's code page, the service's by its charset or, without one, by the pair's.
TEST(QuestionElement, TypedTextsReadAsTypedAndServiceTextsByTheirCharsetInEveryPair) {
    // The table gives each language its code page.
    Language::FillLanguageTable(0, 0, false);
    const struct {
        QString source, target, text;
        int pairCodePage;
        QString serviceText; // a text the pair's code page holds
    } pairs[] = {
        {"deu", "rus", "Gewährleistung", 1251, "Гарантия"},
        {"fra", "jpn", "délai de livraison", 932, "納期"},
        {"pol", "deu", "crème brûlée", 1250, "Gwarancja obowiązuje"},
        {"ell", "eng", "à la carte", 1253, "εγγύηση"},
        {"deu", "eng", "Größe", 1252, "Größe"},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.text.toStdString());
        const QString languages =
            "<source_lang>" + p.source + "</source_lang><target_lang>" + p.target + "</target_lang>";
        QDomDocument doc = Parse("<question>" + languages + "</question>");
        QDomElement typed = doc.documentElement();
        QuestionElement::MarkTyped(doc, typed);
        QuestionElement::WriteField(doc, typed, "term", p.text);
        QuestionElement::WriteField(doc, typed, "asker_name", QString::fromUtf8("Müller"));
        EXPECT_EQ(QuestionElement::ReadText(typed, "term", typed), p.text);
        EXPECT_EQ(QuestionElement::ReadText(typed, "asker_name", typed), QString::fromUtf8("Müller"));

        // The member's own draft answer is typed, in the question of the service.
        const QString bytes =
            Unicode::AnsiToUnicode(Unicode::UnicodeToMultiByte(p.pairCodePage, p.serviceText));
        const QDomDocument service = Parse("<question>" + languages + "<term>" + bytes.toHtmlEscaped() +
                                           "</term><charset>utf-8</charset><my_answer><answer_term>" +
                                           p.text + "</answer_term></my_answer></question>");
        const QDomElement downloaded = service.documentElement();
        EXPECT_EQ(
            QuestionElement::ReadText(downloaded.firstChildElement("my_answer"), "answer_term", downloaded),
            p.text);
        // Without a charset, the service's text is in the pair's code page.
        QDomElement(downloaded).removeChild(downloaded.firstChildElement("charset"));
        EXPECT_EQ(QuestionElement::ReadText(downloaded, "term", downloaded), p.serviceText);
    }
}

// A rebuttal without a charset of its own is in its review's charset.
TEST(QuestionElement, ARebuttalReadsInItsOwnCharsetElseInItsReviews) {
    const QDomDocument doc =
        Parse(Unicode::AnsiToUnicode("<question><source_lang>eng</source_lang>"
                                     "<target_lang>deu</target_lang><vote>"
                                     "<rebuttal>K\xC3\xA4se</rebuttal>"
                                     "<charset>utf-8</charset></vote>"
                                     "<vote><rebuttal>K\xE4se</rebuttal><charset>utf-8</charset>"
                                     "<charset_reb>iso-8859-1</charset_reb></vote></question>"));
    const QDomElement question = doc.documentElement();
    const QDomElement first = question.firstChildElement("vote");
    EXPECT_EQ(QuestionElement::ReadText(first, "rebuttal", question), QString::fromUtf8("Käse"));
    EXPECT_EQ(QuestionElement::ReadText(first.nextSiblingElement("vote"), "rebuttal", question),
              QString::fromUtf8("Käse"));
}

// A copy of a reply's question takes only what every reader finds as a field of the service: no
// spelling of a name or of a value that the XML reader lets through (a prefix, blanks, a reference,
// a line break, a "prop" without a type) brings a field of the member's own, as an element, an
// attribute or a "prop", for the path layer or for the marks read by their names; one inside a
// field of the service is that field's.
TEST(QuestionElement, AServiceCopyTakesNoFieldOfTheMembersOwnInAnySpelling) {
    const QString draft = "<answer_term>Forged</answer_term><saved>1</saved>";
    const QStringList children = {
        "<x:prop xmlns:x='urn:x' type='my_answer'>" + draft + "</x:prop>",
        "<prop x:type='my_answer' xmlns:x='urn:x'>" + draft + "</prop>",
        "<x:my_answer xmlns:x='urn:x'>" + draft + "</x:my_answer>",
        "<prop type=' my_answer'>" + draft + "</prop>",
        "<prop type='my_answer&#10;'>" + draft + "</prop>",
        "<prop type='my_answer\n'>" + draft + "</prop>",
        "<prop type='my&#95;answer'>" + draft + "</prop>",
        "<prop type='MY_ANSWER'>" + draft + "</prop>",
        "<My_Answer>" + draft + "</My_Answer>",
        "<prop>" + draft + "</prop>",
        "<prop type=''>" + draft + "</prop>",
        "<prop type='context' TYPE='my_answer'>" + draft + "</prop>",
        "<prop type='notes'><prop type='my_answer'>" + draft + "</prop></prop>",
        "<prop type='search_results'><treva/></prop>",
        "<Search_Results/>",
        "<prop type='asker_term_id'>5</prop>",
        "<prop type='search_id'>5</prop>",
        "<on_its_way>2004-05-01 08:00:00</on_its_way>",
    };
    const QStringList attributes = {"search_id='5'", "SEARCH_ID='5'", "searched='1'", "time_searched='x'",
                                    "asker_term_id='5'", "date_sent='x'", "to_archive='1'", "my_answer='x'",
                                    "x:search_id='5' xmlns:x='urn:x'"};
    const QStringList own = {"my_answer",   "search_id",  "searched",   "time_searched", "search_results",
                             "asker_term_id", "date_sent", "to_archive", "on_its_way",    "saved"};
    QString xml = "<question " + attributes.join(' ') + "><treva_id>3</treva_id>" + children.join(QString()) +
                  "<context>c</context></question>";
    const QDomDocument reply = Parse(xml);
    QDomDocument archive = Parse("<body/>");
    const QDomElement copy = QuestionElement::ServiceCopy(archive, reply.documentElement());
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(copy, "treva_id"), "3");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(copy, "context"), "c");
    for (const QString& field : own) {
        EXPECT_TRUE(DOM_XML_parser::GetXMLNode(copy, field).isNull()) << field.toStdString();
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(copy, field), "") << field.toStdString();
        EXPECT_FALSE(copy.hasAttribute(field)) << field.toStdString();
    }
    // What a field of the service holds is the service's, whatever it is named.
    EXPECT_EQ(ChildNames(copy), QStringList({"treva_id", "prop", "context"}));
    EXPECT_EQ(copy.attributes().count(), 0);
}

TEST(QuestionElement, TimesCompareAsTexts) {
    EXPECT_GT(QuestionElement::CompareTimes("2004-12-01 09:00:00", "2004-11-30 23:59:59"), 0);
    EXPECT_LT(QuestionElement::CompareTimes("2004-11-30 23:59:59", "2004-12-01 09:00:00"), 0);
    EXPECT_EQ(QuestionElement::CompareTimes("2004-12-01 09:00:00", "2004-12-01 09:00:00"), 0);
    EXPECT_LT(QuestionElement::CompareTimes("", "2004-12-01 09:00:00"), 0);
}

} // namespace
