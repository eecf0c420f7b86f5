/*
 * Tests the window's "Send answers" button against a service object served on a loopback HTTP
 * server. SetUp logs in member 4711, loads four drafted questions to answer and two archived
 * answers into the window's documents, and lists one row per question with its id in column 4. A
 * click sends the complete unsent drafts, removes what the service accepted from the list and
 * files it in the archive. LogReader catches the content viewer that shows the connection log, so
 * a click that opens it can return.
 */
#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "common/StringsFunctions.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "mainwindow/ListRows.h"
#include "platform/OnlineState.h"
#include "presentation/NamedControls.h"
#include "service/Constants.h"
#include "service/QuestionElement.h"
#include "service/ServiceConfig.h"
#include "tests/support/Grab.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TrevaServiceStandIn.h"
#include "tests/support/TrevaTest.h"
#include "transport/ConnectionRequests.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Reads and closes the content viewer when it comes up; the transport dialog before it is left
// alone.
class LogReader {
public:
    // Polls every 10 ms because the viewer is modal and the click that opens it only returns once
    // it closes; Escape closes it. Any other modal, such as the transport dialog, is skipped until
    // the viewer is active.
    LogReader() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != "ShowContent")
                return;
            titles << modal->windowTitle();
            logs << NamedControls::Value(NamedControls::Find(modal, "TextBox_Content"));
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        m_timer.start(10);
    }
    // One entry per viewer closed, in the order they came up; titles[i] and logs[i] belong to the
    // same viewer.
    QStringList titles, logs;

private:
    QTimer m_timer;
};

// The id fills several fields: for id "3" the password is "pw3", the asker id "903" and the
// treva_id "3". The draft is put inside the question element.
QString Question(const QString& id, const QString& term, const QString& timeAsked, const QString& draft) {
    return "<question pwd=\"pw" + id + "\" asker_id=\"90" + id + "\" asker_name=\"Asker " + id +
           "\" time_asked=\"" + timeAsked + "\"><treva_id>" + id + "</treva_id><term>" + term +
           "</term><charset>utf-16</charset><source_lang>eng</source_lang><target_lang>deu</target_lang>" +
           draft + "</question>";
}

// The answerer is 4711, the member set up in SetUp. A saved element is written only for a
// non-empty saved time, which marks the draft as accepted before.
QString Draft(const QString& answerTerm, const QString& explanation, const QString& confidence,
              const QString& saved = {}) {
    return "<my_answer><answer_term>" + answerTerm +
           "</answer_term><answerer_id>4711</answerer_id>"
           "<answer_explanation>" +
           explanation + "</answer_explanation><reply_confidence>" + confidence + "</reply_confidence>" +
           (saved.isEmpty() ? QString() : "<saved>" + saved + "</saved>") + "</my_answer>";
}

class SendAnswersWindowTest : public TrevaTest {
protected:
    // The server must listen before its port is read into TrevaServer, and the account id and name
    // must be set before TrevaMain is built. The credentials are stored scrambled under the
    // "General" keys "1" and "2". The database folder is created so the archive can be written.
    void SetUp() override {
        TrevaTest::SetUp();
        TextElements::ResetState();
        OnlineState::SetConnectedState(OnlineState::ConnectedState{true, OnlineState::ViaLan});
        ResizeConnectionRequests(0);
        service.addMember({"anna", "secret", "4711", "Anna"});
        service.serveOn(server);
        ASSERT_TRUE(server.listen());
        EXPECT_TRUE(Variables::SaveSetting(
            "General", "1", StringsFunctions::ScrambleText(1, "anna", 0, ServiceConfig::CredentialKey)));
        EXPECT_TRUE(Variables::SaveSetting(
            "General", "2", StringsFunctions::ScrambleText(1, "secret", 0, ServiceConfig::CredentialKey)));
        QDir().mkpath(QFileInfo(Directories::GetDatabasePath("MyAnswers.xml")).path());
        // The window knows the member who drafted the answers.
        Constants::Account().ServiceUserId = "4711";
        Constants::Account().ServiceUserName = "Anna";
        main = std::make_unique<TrevaMain>();
        main->TrevaServer = "127.0.0.1:" + QString::number(server.port());
        main->TextBox_MorvLoginID->setText("anna");
        main->TextBox_Password->setText("secret");

        // The question times are 08, 09, 12 and 11 o'clock. D's draft has no explanation and no
        // confidence, and in the tests it is neither sent nor removed from the list.
        const QString toAnswer = Question("1", "heartA", "2004-05-02 08:00:00", Draft("Herz", "organ", "5")) +
                                 Question("2", "heartB", "2004-05-02 09:00:00",
                                          Draft("Herz", "organ", "5", "2004-05-01 00:00:00")) +
                                 Question("3", "heartC", "2004-05-02 12:00:00", Draft("Kern", "core", "4")) +
                                 Question("4", "heartD", "2004-05-02 11:00:00", Draft("Mut", "", ""));
        load(main->DOMQuestionsToAnswer, main->QuestionsToAnswerNode, toAnswer);
        // Two archived answers, one newer (05-03) and one older (05-01) than every downloaded
        // question, so the test can check where filed questions are placed.
        load(main->DOMMyAnswers, main->MyAnswersNode,
             "<question time_asked=\"2004-05-03 10:00:00\"><treva_id>7</treva_id></question>"
             "<question time_asked=\"2004-05-01 09:00:00\"><treva_id>8</treva_id></question>");
        // The rows are built in the same order as the questions in the document, and column 4
        // holds the id that listedIds reads.
        for (const char* id : {"1", "2", "3", "4"})
            main->ListBox_DownloadedQuestions->addTopLevelItem(
                new QTreeWidgetItem(QStringList{QString("heart") + id, "", "", "", id}));
        // The rows are added by hand rather than by the window, so the button is enabled directly.
        main->CommandButton_SendAnswers->setEnabled(true);
    }

    // The window is destroyed before the shared state it uses is reset.
    void TearDown() override {
        main.reset();
        Constants::ResetState();
        OnlineState::Reset();
        ResizeConnectionRequests(0);
        TrevaTest::TearDown();
    }

    // ASSERT_TRUE in a void helper only returns from the helper. The caller's body reference is
    // left unset if parsing fails.
    static void load(QDomDocument& doc, QDomElement& body, const QString& questions) {
        ASSERT_TRUE(doc.setContent("<treva><header><type>Questions</type></header><body>" + questions +
                                   "</body></treva>"));
        body = doc.documentElement().firstChildElement("body");
    }

    // Clicks the row of the question `chosen`, sends the answers (A refused, B accepted before and
    // C accepted go) and checks which row is chosen after, -1 for none, and what the page offers.
    void SendWithTheRowChosen(const QString& chosen, int chosenAfter) {
        // Question 1 is refused with the reason "Answer too short.", as the log in the last test
        // shows.
        service.setAnswerSwitches({"1", "Answer too short.", false, {}});
        main->CheckBox_SuccessMessage->setChecked(false);
        main->MultiPage1->setCurrentIndex(1);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        QTreeWidget* list = main->ListBox_DownloadedQuestions;
        // The chosen id is mapped to its row through column 4. The row's rectangle is only valid
        // once the window is exposed.
        const QRect place = list->visualItemRect(list->topLevelItem(int(listedIds().indexOf(chosen))));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
        ASSERT_EQ(QuestionElement::ReadField(main->ActiveQuestionToAnswerNode, "treva_id"), chosen);

        QTest::mouseClick(main->CommandButton_SendAnswers, Qt::LeftButton);
        // Questions 2 and 3 leave the list, so "1" stays at row 0 and "3" is gone; chosenAfter is
        // 0 or -1 accordingly.
        ASSERT_EQ(listedIds(), (QStringList{"1", "4"}));
        EXPECT_EQ(ListRows::ChosenRow(list), chosenAfter);
        EXPECT_EQ(ListRows::SelectedRows(list), chosenAfter < 0 ? QList<int>() : QList<int>{chosenAfter});
        EXPECT_EQ(QuestionElement::ReadField(main->ActiveQuestionToAnswerNode, "treva_id"),
                  chosenAfter < 0 ? QString() : chosen);
        // Each of these commands is enabled exactly when a row is still chosen.
        for (QPushButton* command :
             {main->CommandButton_Answer, main->CommandButton_Delete, main->CommandButton_MoreQuesToAns})
            EXPECT_EQ(command->isEnabled(), chosenAfter >= 0) << command->objectName().toStdString();
        if (chosenAfter < 0) {
            EXPECT_FALSE(main->TextBox_QuestionQuesToAns->Text().contains("heart"));
            Grab(main.get(), "answers-sent-none-chosen");
        }
    }

    QStringList listedIds() const {
        QStringList ids;
        for (int row = 0; row < main->ListBox_DownloadedQuestions->topLevelItemCount(); ++row)
            ids << main->ListBox_DownloadedQuestions->topLevelItem(row)->text(4);
        return ids;
    }

    LoopbackHttpServer server;
    TrevaServiceStandIn service;
    std::unique_ptr<TrevaMain> main;
};

// A question that "Send answers" takes from the list hands its place to no other: the member
// chose none of the rows left, so none is chosen, the page shows no question and its commands are
// off. A question chosen that stays listed stays chosen and shown.
TEST_F(SendAnswersWindowTest, AQuestionSentAwayLeavesNoRowChosenThatTheMemberDidNotChoose) {
    // Question 3 is accepted and filed, so no row is chosen afterwards.
    SendWithTheRowChosen("3", -1);
}

TEST_F(SendAnswersWindowTest, AQuestionChosenThatStaysListedStaysChosen) {
    // Question 1 is refused, stays at row 0 and remains chosen.
    SendWithTheRowChosen("1", 0);
}

TEST_F(SendAnswersWindowTest, TheButtonSendsTheCompleteAnswersAndFilesTheAcceptedOne) {
    service.setAnswerSwitches({"1", "Answer too short.", false, {}});
    main->CheckBox_SuccessMessage->setChecked(true);
    LogReader reader;
    // The click returns after reader has closed the log viewer that opened with success messages
    // on.
    QTest::mouseClick(main->CommandButton_SendAnswers, Qt::LeftButton);

    // The request starts with A and ends with C. B, accepted before, is not sent again.
    const QDomElement body = service.lastRequest().documentElement().firstChildElement("body");
    EXPECT_EQ(body.firstChildElement("question").attribute("treva_id"), "1");
    EXPECT_EQ(body.lastChildElement("question").attribute("treva_id"), "3");
    // Only A and C were sent, so the count is 2.
    EXPECT_EQ(main->NoOfQuestionsAnswered, 2);
    ASSERT_EQ(reader.logs.size(), 1);
    EXPECT_EQ(reader.titles[0], "Connection log");
    // Entries are numbered in send order and end with "\r\r". Only the accepted C gets the extra
    // line saying it was filed.
    EXPECT_EQ(reader.logs[0], "1: \"heartA\" -> \"Herz\"\rAnswer too short.\r\r"
                              "2: \"heartC\" -> \"Kern\"\rSuccess: Answer to \"heartC\" saved.\r"
                              "Filed in \"My answers\".\r\r");
    // B, accepted before but left among the downloaded questions, is filed with C.
    EXPECT_EQ(listedIds(), (QStringList{"1", "4"}));
    // A, refused, is his draft to send again: the button stays.
    EXPECT_TRUE(main->CommandButton_SendAnswers->isEnabled());

    QDomDocument myAnswers;
    // The archive is read back from disk, so filing must have saved it.
    ASSERT_TRUE(myAnswers.setContent(readFile(Directories::GetDatabasePath("MyAnswers.xml"))));
    QStringList archived;
    const QDomElement archive = myAnswers.documentElement().firstChildElement("body");
    for (QDomElement q = archive.firstChildElement(); !q.isNull(); q = q.nextSiblingElement())
        archived << QuestionElement::ReadField(q, "treva_id");
    // The archive is ordered by time asked, newest first: 7 (05-03 10:00), 3 (05-02 12:00), 2
    // (05-02 09:00), 8 (05-01 09:00).
    EXPECT_EQ(archived, (QStringList{"7", "3", "2", "8"}));
    const QDomElement c = archive.firstChildElement().nextSiblingElement();
    // C's draft is filed as an answers/answer entry, and no my_answer element is left on it.
    EXPECT_TRUE(c.firstChildElement("my_answer").isNull());
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(c, "answers/answer/answer_term"), "Kern");

    QDomDocument toAnswer;
    ASSERT_TRUE(toAnswer.setContent(readFile(Directories::GetDatabasePath("QuestionsToAnswer.xml"))));
    const QDomElement left = toAnswer.documentElement().firstChildElement("body");
    // The saved questions-to-answer file no longer holds the filed C but still holds the refused
    // A.
    EXPECT_TRUE(QuestionElement::FindQuestion(left, "treva_id", "3").isNull());
    EXPECT_FALSE(QuestionElement::FindQuestion(left, "treva_id", "1").isNull());
}

} // namespace
