#include "service/QuestionElement.h"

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

    EXPECT_EQ(QuestionElement::ServiceText(answer, "answer_term", question), QString::fromUtf8("Größe"));
    EXPECT_EQ(QuestionElement::ServiceText(answer, "grade_explanation", question, "charset_grade"),
              QString::fromUtf8("schön"));
}

TEST(QuestionElement, TimesCompareAsTexts) {
    EXPECT_GT(QuestionElement::CompareTimes("2004-12-01 09:00:00", "2004-11-30 23:59:59"), 0);
    EXPECT_LT(QuestionElement::CompareTimes("2004-11-30 23:59:59", "2004-12-01 09:00:00"), 0);
    EXPECT_EQ(QuestionElement::CompareTimes("2004-12-01 09:00:00", "2004-12-01 09:00:00"), 0);
    EXPECT_LT(QuestionElement::CompareTimes("", "2004-12-01 09:00:00"), 0);
}

} // namespace
