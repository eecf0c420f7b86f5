/*
 * Tests ShowUserHistory and the history link against TrevaServiceStandIn, served over a loopback
 * HTTP server, with FakeMainWindow as the main window. SetUp seeds one member and four questions
 * and points ExchangeWindow at the server's port. It also installs a download function that builds
 * the history request and merges the reply's questions into the window's document. BoxAnswers runs
 * beside each call, answering the confirmation boxes in order and recording their texts. Each test
 * then checks the boxes shown, the request the service received last and the HistoryMembers handed
 * to the history dialog.
 */
#include "presentation/UserHistory.h"

#include "common/StringsFunctions.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/OnlineState.h"
#include "presentation/ActionLinks.h"
#include "service/RequestDocuments.h"
#include "service/ServiceConfig.h"
#include "service/ServiceExchange.h"
#include "tests/presentation/PresentationFakes.h"
#include "tests/support/ArrangedAnswer.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TrevaServiceStandIn.h"
#include "tests/support/TrevaTest.h"
#include "transport/ConnectionRequests.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace Miscelleanous;

// Answers the program's message boxes one after another with the given buttons, and leaves
// every other modal window (the transport dialog) alone.
class BoxAnswers {
public:
    explicit BoxAnswers(QList<QMessageBox::StandardButton> buttons) : m_buttons(std::move(buttons)) {
        // The timer keeps firing inside the event loop a modal box runs, so boxes opened by a
        // blocking call are answered while that call still waits.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(10);
    }
    QStringList texts;

private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Only a visible QMessageBox not yet answered is handled; with any other modal window, or
        // none, the poll does nothing.
        if (box == nullptr || !box->isVisible() || box == m_last)
            return;
        m_last = box;
        texts << box->text();
        // Once the listed buttons run out, each further box gets Ok. If the box has no button of
        // the chosen kind, its first button is clicked instead, so no box stays open and stalls
        // the test.
        QAbstractButton* button = box->button(m_buttons.isEmpty() ? QMessageBox::Ok : m_buttons.takeFirst());
        if (button == nullptr)
            button = box->buttons().value(0);
        button->click();
    }
    QList<QMessageBox::StandardButton> m_buttons;
    ArrangedAnswer m_arranged;
    QTimer m_timer;
    // Boxes live on the stack: a new one may sit where the last one was.
    QPointer<QMessageBox> m_last;
};

// The service round trip as the main window runs it, against the stand-in.
class ExchangeWindow : public ServiceWindow {
public:
    // Fixed answers for the round trip: the login name and password match the member SetUp adds,
    // and the remaining flags are off.
    bool InternetExplorerSelected() const override { return false; }
    QString LoginNameText() const override { return "anna"; }
    QString PasswordText() const override { return "secret"; }
    bool DevModeOn() const override { return false; }
    QString ServerSelectorText() const override { return {}; }
    // Handed out by reference, so the address SetUp writes into server is the one the exchange
    // works with.
    QString& TrevaServerMember() override { return server; }
    QString& TrevaPathMember() override { return path; }
    void ShowSettingsPage() override {}
    QWidget* OwnerWindow() override { return nullptr; }
    void InitializeRAS() override {}
    void SetCurrentDialogName(const QString&) override {}
    QString server, path;
};

// Arguments in order: treva id, asker id, term, target language, field and the one answerer's id;
// every question is asked from eng.
const QString Question = "<question><treva_id>%1</treva_id><asker_id>%2</asker_id><term>%3</term>"
                         "<source_lang>eng</source_lang><target_lang>%4</target_lang><field>%5</field>"
                         "<answers><answer><answerer_id>%6</answerer_id></answer></answers></question>";

class UserHistoryTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        // The round trip runs as if online over a LAN.
        OnlineState::SetConnectedState(OnlineState::ConnectedState{true, OnlineState::ViaLan});
        ResizeConnectionRequests(0);
        // Member anna has id 100, the same id main.account.UserId gets below.
        service.addMember({"anna", "secret", "100", "Anna"});
        // These four questions fix every expected list. Asker 700 asked heart, lung and court, and
        // asker 900 asked tree. Answerer 800 answered heart, court and tree. Only heart and tree
        // are deu with field 3, so they alone fit the restriction taken from shown.
        service.addQuestion(Question.arg("1", "700", "heart", "deu", "3", "800"));
        service.addQuestion(Question.arg("2", "700", "lung", "fra", "3", "100"));
        service.addQuestion(Question.arg("3", "700", "court", "deu", "4", "800"));
        service.addQuestion(Question.arg("4", "900", "tree", "deu", "3", "800"));
        service.serveOn(server);
        // An ASSERT failing in SetUp ends the test before any request goes to a port nobody
        // listens on.
        ASSERT_TRUE(server.listen());
        // Saves anna and secret, each scrambled with ServiceConfig::CredentialKey, as settings
        // under General.
        EXPECT_TRUE(Variables::SaveSetting(
            "General", "1", StringsFunctions::ScrambleText(1, "anna", 0, ServiceConfig::CredentialKey)));
        EXPECT_TRUE(Variables::SaveSetting(
            "General", "2", StringsFunctions::ScrambleText(1, "secret", 0, ServiceConfig::CredentialKey)));
        // Only host and port are set; path stays empty.
        exchange.server = "127.0.0.1:" + QString::number(server.port());
        // A request that goes wrong ends the test soon.
        EXPECT_TRUE(Variables::SaveSetting("Connection", "TimeOut", "5"));
        main.account.UserId = "100";
        // What the main window's download does: the request of Mode for UserID, merged at the end.
        main.download = [this](QString& mode, QString& userId, QDomDocument& database, QDomElement& body,
                               QString& count, QString& sourceLang, QString& targetLang, QString& field,
                               QString&, QString&) {
            // Mode becomes the request's header type. User id, count and field are written even
            // when empty, which is why the unrestricted test sees an empty field element rather
            // than none.
            QDomDocument request = RequestDocuments::CreateXMLHeader(mode, QString(), {});
            const QDomElement root = request.documentElement();
            DOM_XML_parser::SetXMLValue(request, root, "body/query/user_id", 0, userId);
            DOM_XML_parser::SetXMLValue(request, root, "body/query/count", 0, count);
            DOM_XML_parser::SetXMLValue(request, root, "body/query/fields/field", 0, field);
            // The language pair is written only when both languages are given; if either is empty,
            // the query has no lang_pairs element at all.
            if (!sourceLang.isEmpty() && !targetLang.isEmpty()) {
                DOM_XML_parser::SetXMLValue(request, root, "body/query/lang_pairs/pair/source_lang", 0,
                                            sourceLang);
                DOM_XML_parser::SetXMLValue(request, root, "body/query/lang_pairs/pair/target_lang", 0,
                                            targetLang);
            }
            ResizeConnectionRequests(0);
            const QDomDocument reply = ServiceExchange::ConnectToMorv(exchange, request, QString(), true);
            // A null reply is reported as a failed download, distinct from a successful one that
            // brought zero questions.
            if (reply.isNull())
                return PresentationWindow::DownloadFailed;
            qint32 added = 0;
            const QDomElement replyBody = reply.documentElement().firstChildElement("body");
            for (QDomElement q = replyBody.firstChildElement("question"); !q.isNull();
                 q = q.nextSiblingElement("question"), ++added)
                body.appendChild(database.importNode(q, true));
            return added;
        };
    }
    void TearDown() override {
        OnlineState::Reset();
        ResizeConnectionRequests(0);
        TrevaTest::TearDown();
    }

    // Reads body/query of the request the service received last, so checks see what the window
    // actually sent.
    QDomElement query() {
        return service.lastRequest().documentElement().firstChildElement("body").firstChildElement("query");
    }
    // Collects the term of each question under QuestionsNode in document order, the order the
    // expected lists use.
    QStringList listedTerms(const HistoryMembers& members) {
        QStringList terms;
        for (QDomElement q = members.QuestionsNode.firstChildElement("question"); !q.isNull();
             q = q.nextSiblingElement("question"))
            terms << q.firstChildElement("term").text();
        return terms;
    }

    LoopbackHttpServer server;
    TrevaServiceStandIn service;
    ExchangeWindow exchange;
    FakeMainWindow main;
    // The question on screen while the history is asked for: eng to deu with field 3, the values a
    // restricted request takes over.
    QDomDocument shown = Xml("<question><source_lang>eng</source_lang><target_lang>deu</target_lang>"
                             "<field>3</field></question>");
};

TEST_F(UserHistoryTest, EmptyIdAsksNothingAndSendsNothing) {
    BoxAnswers boxes({});
    ShowUserHistory("", "Nobody", HistoryModes::Questions, main.askersQuestions, shown.documentElement(),
                    main);
    // Waits long enough for several timer ticks, so a box shown late would still be caught and
    // counted.
    QTest::qWait(30);
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(service.requestCount(), 0);
    EXPECT_TRUE(main.dialogs.opened.isEmpty());
}

TEST_F(UserHistoryTest, UnrestrictedAskerHistory) {
    QStringList listed;
    main.dialogs.onHistory = [&](const HistoryMembers& members) { listed = listedTerms(members); };
    // Yes views the history; No declines the restriction to the current question's field and
    // languages.
    BoxAnswers boxes({QMessageBox::Yes, QMessageBox::No});
    ShowUserHistory("700", "Vera", HistoryModes::Questions, main.askersQuestions, shown.documentElement(),
                    main);
    ASSERT_EQ(boxes.texts.size(), 2) << boxes.texts.join("|").toStdString();
    EXPECT_EQ(boxes.texts[0],
              "Do you want to view the last 50 questions which were asked by the selected user?");
    EXPECT_EQ(boxes.texts[1],
              "Do you want to restrict request to the field and the languages of the current question?");
    ASSERT_EQ(service.requestCount(), 1);
    EXPECT_EQ(
        service.lastRequest().documentElement().firstChildElement("header").firstChildElement("type").text(),
        "retrieve_my_questions");
    EXPECT_EQ(query().firstChildElement("user_id").text(), "700");
    EXPECT_EQ(query().firstChildElement("count").text(), "50");
    EXPECT_EQ(query().firstChildElement("fields").firstChildElement("field").text(), "");
    EXPECT_TRUE(query().firstChildElement("lang_pairs").isNull());

    ASSERT_EQ(main.dialogs.histories.size(), 1);
    const HistoryMembers& members = main.dialogs.histories[0];
    EXPECT_EQ(members.UserID, "700");
    EXPECT_EQ(members.UserName, "Vera");
    EXPECT_EQ(members.Mode, "retrieve_my_questions");
    EXPECT_EQ(members.FieldName, "");
    EXPECT_EQ(listed, QStringList({"heart", "lung", "court"}));
    // The questions reach the dialog in a document whose header type is temporary.
    EXPECT_EQ(
        members.SourceDOM.documentElement().firstChildElement("header").firstChildElement("type").text(),
        "temporary");
    // The dialog has closed: the window's history documents are released.
    EXPECT_TRUE(main.askersQuestions.isNull());
}

TEST_F(UserHistoryTest, RestrictedAnswererHistory) {
    QStringList listed;
    main.dialogs.onHistory = [&](const HistoryMembers& members) { listed = listedTerms(members); };
    // Two Yes answers: view the answered questions and restrict them, so field 3 and the pair eng
    // to deu from shown go into the query.
    BoxAnswers boxes({QMessageBox::Yes, QMessageBox::Yes});
    ShowUserHistory("800", "Otto", HistoryModes::Answers, main.answerersAnswers, shown.documentElement(),
                    main);
    EXPECT_EQ(boxes.texts.value(0),
              "Do you want to view the last 50 questions which were answered by the selected user?");
    EXPECT_EQ(query().firstChildElement("fields").firstChildElement("field").text(), "3");
    const QDomElement pair = query().firstChildElement("lang_pairs").firstChildElement("pair");
    EXPECT_EQ(pair.firstChildElement("source_lang").text(), "eng");
    EXPECT_EQ(pair.firstChildElement("target_lang").text(), "deu");
    ASSERT_EQ(main.dialogs.histories.size(), 1);
    // The dialog receives the field's name, Medical for code 3, rather than the code.
    EXPECT_EQ(main.dialogs.histories[0].FieldName, "Medical");
    // court is left out by its field 4; tree is kept although another member asked it.
    EXPECT_EQ(listed, QStringList({"heart", "tree"}));
}

TEST_F(UserHistoryTest, CancelAtEitherQuestionSendsNothing) {
    // The three ways out are Cancel at the first box, No at the first box, and Yes then Cancel at
    // the second. Each sequence must show exactly as many boxes as it answers.
    for (const QList<QMessageBox::StandardButton>& answers :
         {QList<QMessageBox::StandardButton>{QMessageBox::Cancel},
          QList<QMessageBox::StandardButton>{QMessageBox::No},
          QList<QMessageBox::StandardButton>{QMessageBox::Yes, QMessageBox::Cancel}}) {
        BoxAnswers boxes(answers);
        ShowUserHistory("700", "Vera", HistoryModes::Questions, main.askersQuestions, shown.documentElement(),
                        main);
        EXPECT_EQ(boxes.texts.size(), answers.size());
    }
    EXPECT_EQ(service.requestCount(), 0);
    EXPECT_EQ(main.downloads, 0);
    EXPECT_TRUE(main.dialogs.opened.isEmpty());
}

TEST_F(UserHistoryTest, NoQuestionsNoDialogAndTheDocumentStays) {
    // The third answer, Ok, closes the message that user 555 has no questions.
    BoxAnswers boxes({QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok});
    ShowUserHistory("555", "Ghost", HistoryModes::Questions, main.askersQuestions, shown.documentElement(),
                    main);
    ASSERT_EQ(boxes.texts.size(), 3);
    EXPECT_EQ(boxes.texts[2], "No questions available.");
    EXPECT_TRUE(main.dialogs.histories.isEmpty());
    // Without a dialog the window's history document is kept, unlike the unrestricted case, where
    // it is released once the dialog has closed.
    EXPECT_FALSE(main.askersQuestions.isNull());
}

// The service's refusal is the one message: a history that could not be asked for is not empty.
TEST_F(UserHistoryTest, AFailedRequestIsToldOnlyByTheRoundTrip) {
    // The service answers with a message instead of questions; the round trip shows it in a box
    // ending with that text.
    service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::ServiceMessage, "Closed for maintenance.");
    BoxAnswers boxes({QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok});
    ShowUserHistory("700", "Vera", HistoryModes::Questions, main.askersQuestions, shown.documentElement(),
                    main);
    ASSERT_EQ(boxes.texts.size(), 3) << boxes.texts.join("|").toStdString();
    EXPECT_TRUE(boxes.texts[2].endsWith("Closed for maintenance.")) << boxes.texts[2].toStdString();
    // Gives the poll time to catch any further box, such as an empty-history message, before the
    // count is checked again.
    QTest::qWait(50);
    EXPECT_EQ(boxes.texts.size(), 3) << boxes.texts.join("|").toStdString();
    EXPECT_FALSE(boxes.texts.join("|").contains("No questions available."));
    EXPECT_TRUE(main.dialogs.histories.isEmpty());
}

TEST_F(UserHistoryTest, NextHistoryStartsFromANewDocument) {
    QList<QStringList> listed;
    main.dialogs.onHistory = [&](const HistoryMembers& members) { listed << listedTerms(members); };
    {
        BoxAnswers boxes({QMessageBox::Yes, QMessageBox::No});
        ShowUserHistory("900", "Ida", HistoryModes::Questions, main.askersQuestions, shown.documentElement(),
                        main);
    }
    {
        BoxAnswers boxes({QMessageBox::Yes, QMessageBox::No});
        ShowUserHistory("800", "Otto", HistoryModes::Answers, main.answerersAnswers, shown.documentElement(),
                        main);
    }
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0], QStringList({"tree"}));
    // The second list holds each of 800's answered questions once, with nothing carried over from
    // Ida's list.
    EXPECT_EQ(listed[1], QStringList({"heart", "court", "tree"}));
}

TEST_F(UserHistoryTest, HistoryLinkFetchesIntoTheWindowsHistoryDocument) {
    QDomDocument archive = Xml("<treva><body><question><term>mine</term></question></body></treva>");
    QDomDocument seenDocument;
    main.dialogs.onHistory = [&](const HistoryMembers& members) { seenDocument = members.SourceDOM; };
    TextCommand link;
    link.Start = 0;
    link.End = 5;
    link.Action = Actions::ShowHistory;
    link.UserID = "900";
    link.UserName = "Ida";
    link.Mode = HistoryModes::Questions;
    // The link carries the archive as its source document and the archive's question as its
    // current question.
    link.SourceDOM = archive;
    link.QuestionNode = archive.documentElement().firstChildElement("body").firstChildElement("question");
    BoxAnswers boxes({QMessageBox::Yes, QMessageBox::No});
    ExecuteTextCommand(2, {TextCommand(), link}, main);
    ASSERT_EQ(main.dialogs.histories.size(), 1);
    // The history must arrive in a document other than the archive the link pointed to.
    EXPECT_NE(seenDocument, archive);
    // The archive got nobody's questions.
    EXPECT_EQ(archive.documentElement().firstChildElement("body").childNodes().size(), 1);
}

} // namespace
