// Texts with accents from the service, on every road a text takes: downloaded into the list and
// the views, stored in the archive as received, answered and logged, filed in the history, and
// sent back with a grade and its glossary entry. The service is the stand-in with its demo
// questions in German, English and French, as scripts/try starts it.
#include "tests/mainwindow/ServiceWindowTest.h"

#include "common/Language.h"
#include "dialogs/ClearDownloadedQues.h"
#include "dialogs/DownloadMine.h"
#include "dialogs/DownloadQuestions.h"
#include "service/FollowUps.h"
#include "service/QuestionElement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

QDomElement QuestionOf(const QDomNode& body, const QString& id) {
    return QuestionElement::FindQuestion(body, "treva_id", id);
}

// A text as the reply carried it: the bytes of its UTF-8 form, one character each.
QString AsReceived(const QString& text) {
    return QString::fromLatin1(text.toUtf8());
}

class AccentedText : public ServiceWindowTest {
protected:
    void SetUp() override {
        ServiceWindowTest::SetUp();
        service.addDemo();
        // The demo's welcome message would come with every reply.
        service.setAccountHeader({});
    }

    // Downloads the open questions of one language pair through the filter dialog.
    void DownloadOpenQuestions(TrevaMain& m, const QString& source, const QString& target) {
        windows.answers["DownloadQuestions"] = [source, target](QWidget* modal) {
            auto* dialog = static_cast<DownloadQuestions*>(modal);
            dialog->ComboBox_SourceLang->setCurrentIndex(
                Language::SelectListLanguageByCode(source, dialog->ComboBox_SourceLang));
            dialog->ComboBox_TargetLang->setCurrentIndex(
                Language::SelectListLanguageByCode(target, dialog->ComboBox_TargetLang));
            dialog->CommandButton_AddLangPair->click();
            ClickLater(dialog->CommandButton_DownloadQuestions);
        };
        windows.answers["ClearDownloadedQues"] = [](QWidget* modal) {
            auto* dialog = static_cast<ClearDownloadedQues*>(modal);
            dialog->OptionButton_DoNotClear->click();
            ClickLater(dialog->CommandButton_OK);
        };
        m.CommandButton_DownloadQuestions->click();
    }

    // Downloads the member's own questions or answers of 2004 with the history page's button.
    void DownloadMineOf2004(QPushButton* button) {
        AnswerDownloadMineOf2004(windows);
        button->click();
    }

    ModalWindows windows;
};

TEST_F(AccentedText, DownloadedQuestionsAreShownAndStoredAsTheServiceSentThem) {
    TrevaMain& m = Start();
    DownloadOpenQuestions(m, "deu", "eng");
    ASSERT_EQ(SentType(), "retrieve_questions");

    // Newest first: Petra's question, then the demo member's.
    EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 4), QStringList({"9002", "8001"}));
    EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 1),
              QStringList({"(-) Gewährleistung", "(1) Rückstellung"}));

    m.MultiPage1->setCurrentIndex(1);
    ClickRow(m.ListBox_DownloadedQuestions, 0);
    const QString view = m.TextBox_QuestionQuesToAns->Text();
    EXPECT_TRUE(view.contains("Gewährleistung")) << view.toStdString();
    EXPECT_TRUE(view.contains("Die Gewährleistung beträgt zwei Jahre ab Übergabe.")) << view.toStdString();
    EXPECT_EQ(m.TextBox_AskerQuesToAns->text(), "Petra");

    // The archive keeps the texts as received, with the charset that turns them back.
    const QDomElement stored = QuestionOf(
        DOM_XML_parser::GetXMLNode(ArchiveOnDisk("QuestionsToAnswer.xml").documentElement(), "body"), "9002");
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(QuestionElement::ReadField(stored, "term"), AsReceived("Gewährleistung"));
    EXPECT_EQ(QuestionElement::ReadField(stored, "charset"), "utf-8");
    EXPECT_EQ(QuestionElement::ReadText(stored, "context", stored),
              "Die Gewährleistung beträgt zwei Jahre ab Übergabe.");
}

TEST_F(AccentedText, AnAnswerGoesOutLogsAndIsFiledWithItsAccents) {
    TrevaMain& m = Start();
    DownloadOpenQuestions(m, "fra", "deu");
    ASSERT_EQ(Column(m.ListBox_DownloadedQuestions, 4), QStringList({"9004"}));
    EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 1), QStringList({"(-) mise à l'échelle"}));

    // The member's draft, as the answering dialog keeps it: typed text, in Unicode.
    const QDomElement question = QuestionOf(m.QuestionsToAnswerNode, "9004");
    for (const auto& [field, value] : QList<std::pair<QString, QString>>{
             {"answer_term", "Lastenheft"},
             {"answer_explanation", "Anforderungen des Auftraggebers – für Geräte üblich."},
             {"reply_confidence", "4"},
             {"answerer_id", "4711"}})
        DOM_XML_parser::SetXMLValue(m.DOMQuestionsToAnswer, question, "my_answer/" + field,
                                    DOM_XML_parser::WriteElement, value);
    m.CheckBox_SuccessMessage->setChecked(true);
    m.CommandButton_SendAnswers->setEnabled(true);
    m.CommandButton_SendAnswers->click();

    ASSERT_EQ(SentType(), "send_answers");
    EXPECT_EQ(Sent("body/question/term_asked"), "mise à l'échelle");
    EXPECT_EQ(Sent("body/question/my_answer/answer_explanation"),
              "Anforderungen des Auftraggebers – für Geräte üblich.");
    // The log quotes the term as asked, in the line the program writes and in the service's message.
    ASSERT_EQ(windows.contents.size(), 1);
    EXPECT_TRUE(windows.contents[0].startsWith("1: \"mise à l'échelle\" -> \"Lastenheft\""))
        << windows.contents[0].toStdString();
    EXPECT_TRUE(windows.contents[0].contains("Success: Answer to \"mise à l'échelle\" saved."))
        << windows.contents[0].toStdString();

    // Filed in the history: the list and the archive on disk.
    ASSERT_EQ(Column(m.ListBox_MyAnswers, 4).size(), 1);
    const QDomElement filed = QuestionOf(
        DOM_XML_parser::GetXMLNode(ArchiveOnDisk("MyAnswers.xml").documentElement(), "body"), "9004");
    ASSERT_FALSE(filed.isNull());
    const QDomElement answer = DOM_XML_parser::GetXMLNode(filed, "answers/answer");
    EXPECT_EQ(QuestionElement::ReadText(answer, "answer_explanation", filed),
              "Anforderungen des Auftraggebers – für Geräte üblich.");
    EXPECT_EQ(QuestionElement::ReadText(filed, "context", filed),
              "La mise à l'échelle des données précède l'entraînement du modèle.");
}

// The term of an own question, stored as the service sent it, goes out with the update and into
// its log as it was asked: not in the bytes it came in, nor encoded a second time.
TEST_F(AccentedText, AnAnswerUpdateSendsAndLogsTheStoredTermAsAsked) {
    LogInAs({"demo", "demo", "1000", "demo"});
    TrevaMain& m = Start();
    DownloadMineOf2004(m.CommandButton_DownloadMyQuestions);
    const QDomElement question = QuestionOf(m.MyQuestionsNode, "8001");
    ASSERT_EQ(QuestionElement::ReadField(question, "term"), AsReceived("Rückstellung"));

    m.MultiPage1->setCurrentIndex(2);
    m.CheckBox_SuccessMessage->setChecked(true);
    windows.contents.clear();
    m.CommandButton_UpdateItems1->click();
    ASSERT_EQ(SentType(), "retrieve_answers");
    EXPECT_EQ(Sent("body/question/term"), "Rückstellung");
    ASSERT_EQ(windows.contents.size(), 1);
    EXPECT_TRUE(windows.contents[0].startsWith("Question: \"Rückstellung\" (8001)"))
        << windows.contents[0].toStdString();
}

TEST_F(AccentedText, TheHistoryAndTheGradeWithItsGlossaryKeepTheirAccents) {
    // The demo member, who asked "Rückstellung".
    LogInAs({"demo", "demo", "1000", "demo"});
    TrevaMain& m = Start();
    DownloadMineOf2004(m.CommandButton_DownloadMyQuestions);
    ASSERT_EQ(SentType(), "retrieve_my_questions");
    const QDomElement question = QuestionOf(m.MyQuestionsNode, "8001");
    ASSERT_FALSE(question.isNull());
    EXPECT_TRUE(Column(m.ListBox_MyQuestions, 0).join('|').contains("Rückstellung"))
        << Column(m.ListBox_MyQuestions, 0).join('|').toStdString();

    const QDomElement answer = DOM_XML_parser::GetXMLNode(question, "answers/answer");
    ASSERT_TRUE(FollowUps::SendGrade(m, nullptr, m.DOMMyQuestions, question, answer, "4",
                                     "Genau – merci à Sarah", "Rückstellung", "provision (für Schulden)"));
    ASSERT_EQ(SentType(), "send_grade");
    EXPECT_EQ(Sent("body/grade_info/term"), "Rückstellung");
    EXPECT_EQ(Sent("body/grade_info/grade_explanation"), "Genau – merci à Sarah");
    EXPECT_EQ(Sent("body/grade_info/answer_term_gloss"), "provision (für Schulden)");
    // The grade's comment is kept as typed, and read back so.
    EXPECT_EQ(QuestionElement::ReadText(answer, "grade_explanation", question), "Genau – merci à Sarah");

    // The update brings the glossary entry back from the service, in its charset.
    m.MultiPage1->setCurrentIndex(2);
    m.CommandButton_UpdateItems1->click();
    ASSERT_EQ(SentType(), "retrieve_answers");
    const QDomElement updated = QuestionOf(m.MyQuestionsNode, "8001");
    EXPECT_EQ(QuestionElement::ReadText(updated, "term_gloss", updated), "Rückstellung");
    EXPECT_EQ(QuestionElement::ReadText(updated, "answer_term_gloss", updated), "provision (für Schulden)");
    const QDomElement graded = DOM_XML_parser::GetXMLNode(updated, "answers/answer");
    EXPECT_EQ(QuestionElement::ReadText(graded, "grade_explanation", updated), "Genau – merci à Sarah");
    m.ShowMyQuestion(0);
    EXPECT_EQ(m.TextBox_GlossaryEntryMyQues->text(), "Rückstellung  >  provision (für Schulden)");
}

} // namespace
