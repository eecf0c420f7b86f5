// Every request of the member's that changes something at the service arrives there once: a
// question asked with "Ask via Treva" and each of the five follow-ups whose reply did not come whole
// (the program killed while it waited, the reply cut, the request lost before the service) stays on
// its way, marked in its file; a start asks the service nothing; sent again at once it is refused and
// he is told until when; once its request can no longer arrive, the next send asks the service first
// and sends only what it does not hold. Through the window as the member uses it, against the service
// stand-in behind a relay that holds, cuts and drops, the quiet time passed on a clock the test sets.
#include "tests/mainwindow/ServiceWindowTest.h"

#include "tests/mainwindow/FollowUpRoads.h"
#include "tests/mainwindow/KilledProgram.h"

#include "service/OnItsWay.h"
#include "service/QuestionElement.h"
#include "service/QuestionSending.h"
#include "tests/support/Grab.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The kind ("header/type") of the request the program sent in `target`; empty for none.
QString KindOfTarget(const QByteArray& target) {
    const qsizetype at = target.indexOf("xml_request=");
    if (at < 0)
        return {};
    bool ok = false;
    const QString xml = TrevaServiceStandIn::DecodeRequestQuery(target.mid(at + 12), &ok);
    QDomDocument request;
    if (!ok || !request.setContent(xml))
        return {};
    return request.documentElement().firstChildElement("header").firstChildElement("type").text();
}

// What became of the first request of the kind the relay watches for.
enum class Lost {
    Killed,      // the service takes it; the reply is held until the program is killed
    ReplyCut,    // the service takes it; the reply is cut short
    RequestLost, // it never reaches the service: a gateway answers with its own page
};

struct LostCase {
    const char* what;
    Lost lost;
};
const LostCase LostCases[] = {
    {"killed while it waits", Lost::Killed},
    {"its reply cut", Lost::ReplyCut},
    {"its request lost before the service", Lost::RequestLost},
};

class OnTheirWay : public MemberWindowTest {
protected:
    void TearDown() override {
        OnItsWay::SetClock({});
        MemberWindowTest::TearDown();
    }

    // The relay between the program and the service: the first request of `kind` is lost as `lost`
    // says; every other goes through.
    void Relay(const QString& kind, Lost lost) {
        watched = kind;
        server.setHandler([this, lost](const LoopbackHttpServer::Request& request) {
            const bool first = !watched.isEmpty() && KindOfTarget(request.target) == watched;
            if (first)
                watched.clear();
            if (first && lost == Lost::RequestLost) {
                LoopbackHttpServer::Response gateway =
                    LoopbackHttpServer::text("<html><body><h1>Gateway failed</h1></body></html>");
                gateway.status = 502;
                return gateway;
            }
            LoopbackHttpServer::Response response = service.handle(request.method, request.target);
            if (first && lost == Lost::Killed)
                response.hang = true;
            if (first && lost == Lost::ReplyCut)
                response.closeAfterBytes = int(LoopbackHttpServer::serialize(response).size()) - 20;
            return response;
        });
    }

    static QDomElement BodyOnDisk(const QString& fileName) {
        return ArchiveOnDisk(fileName).documentElement().firstChildElement("body");
    }

    // The quiet time after the requests on their way has passed.
    static void QuietTimePasses() {
        const QDateTime later = QDateTime::currentDateTime().addDays(1);
        OnItsWay::SetClock([later] { return later; });
    }

    // The questions the service keeps whose term is `term`.
    int KeptAtService(const QString& term) const {
        int kept = 0;
        for (const QString& xml : service.questions()) {
            QDomDocument doc;
            if (doc.setContent(xml) && doc.documentElement().firstChildElement("term").text() == term)
                ++kept;
        }
        return kept;
    }

    // The questions of the archive on disk and of its body in memory whose term is `term`.
    static int Terms(const QDomElement& body, const QString& term) {
        int found = 0;
        for (QDomElement q = body.firstChildElement("question"); !q.isNull();
             q = q.nextSiblingElement("question"))
            if (QuestionElement::ReadText(q, "term", q) == term)
                ++found;
        return found;
    }

    QString watched;
};

// "Ask via Treva" whose reply did not come whole: killed while it waits (a child process), its reply
// cut, its request lost before the service. The question is listed on its way ("T?"), its mark in
// the list's file; the start asks nothing; asked again at once, typed anew or sent from its row, it
// goes nowhere and the member is told; once the quiet time passed, its row's Send asks the service
// for his questions first: a question it holds takes its id and is not sent again, one it does not
// hold is sent. The service holds it once, and "Download my questions" files it once.
TEST_F(OnTheirWay, AQuestionAskedWithoutAWholeReplyIsAskedOnce) {
    const QString context = "a place to live";
    int number = 0;
    for (const LostCase& c : LostCases) {
        SCOPED_TRACE(c.what);
        OnItsWay::SetClock({});
        const QString term = "house" + QString::number(++number);
        WriteArchive("NewQuestions.xml", QString());
        WriteArchive("MyQuestions.xml", QString());
        Relay("send_questions", c.lost);
        const qsizetype sentBefore = service.receivedKinds().count("send_questions");
        if (c.lost == Lost::Killed) {
            KilledProgram program(runtimeDir(), {"ask", term});
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return service.receivedKinds().count("send_questions") > sentBefore; }, 10000))
                << program.errors().toStdString();
        } else {
            TrevaMain& w = StartAsMember();
            ModalWindows windows;
            w.MultiPage1->setCurrentIndex(0);
            w.CheckBox_SendQuestionToAll->setChecked(true);
            EnterQuestion(w, term, context);
            QTest::mouseClick(w.CommandButton_SendQuestionsSingle, Qt::LeftButton);
            ASSERT_EQ(windows.boxes.size(), 1) << windows.boxes.join("\n---\n").toStdString();
            EXPECT_TRUE(windows.boxes[0].contains(ModalAnswer::asShown(OwnText("SentNoReply"))));
            EXPECT_TRUE(windows.boxes[0].contains(ModalAnswer::asShown(OwnText("QuestionsMayBeThere"))))
                << windows.boxes[0].toStdString();
            main.reset();
        }
        EXPECT_EQ(KeptAtService(term), c.lost == Lost::RequestLost ? 0 : 1);
        const QDomElement onDisk = BodyOnDisk("NewQuestions.xml").firstChildElement("question");
        EXPECT_TRUE(QuestionSending::IsOnItsWay(onDisk));

        // A start asks the service nothing, and shows the question on its way.
        const qsizetype asked = service.requestCount();
        TrevaMain& w = StartAsMember();
        EXPECT_EQ(service.requestCount(), asked);
        ASSERT_EQ(Column(w.ListBox_Questions, 2), QStringList{"T?"});
        w.MultiPage1->setCurrentIndex(0);
        w.CheckBox_SendQuestionToAll->setChecked(true);

        // Again at once, from its row: refused, and told until when; nothing goes.
        {
            ModalWindows windows;
            ClickRow(w.ListBox_Questions, 0);
            ASSERT_TRUE(w.CommandButton_SendQuestions->isEnabled());
            QTest::mouseClick(w.CommandButton_SendQuestions, Qt::LeftButton);
            ASSERT_EQ(windows.contents.size(), 1) << windows.names.join(", ").toStdString();
            const QString onItsWay = OwnText("QuestionOnItsWay");
            EXPECT_TRUE(
                windows.contents[0].contains(ModalAnswer::asShown(onItsWay.left(onItsWay.indexOf("{v1}")))))
                << windows.contents[0].toStdString();
            EXPECT_EQ(service.requestCount(), asked);
        }
        // Typed anew and asked with "Ask via Treva": the list holds it; he is asked whether to view it,
        // and nothing goes.
        {
            QTest::mouseClick(w.CommandButton_EnterNext, Qt::LeftButton);
            ModalWindows windows;
            // No view of the twin; then the typed question is dropped, which the list holds already.
            windows.boxButtons = {QMessageBox::No, QMessageBox::Yes};
            EnterQuestion(w, term, context);
            QTest::mouseClick(w.CommandButton_SendQuestionsSingle, Qt::LeftButton);
            EXPECT_EQ(windows.boxes, QStringList{ModalAnswer::asShown(OwnText("ViewSameQuestion"))});
            EXPECT_EQ(service.requestCount(), asked);
            QTest::mouseClick(w.CommandButton_EnterNext, Qt::LeftButton);
        }
        EXPECT_EQ(Column(w.ListBox_Questions, 2), QStringList{"T?"});

        // Once the quiet time passed, its Send asks the service first.
        QuietTimePasses();
        {
            ModalWindows windows;
            ClickRow(w.ListBox_Questions, 0);
            QTest::mouseClick(w.CommandButton_SendQuestions, Qt::LeftButton);
        }
        const QStringList sentSince = service.receivedKinds().mid(asked);
        EXPECT_EQ(sentSince.value(0), "retrieve_my_questions");
        EXPECT_EQ(sentSince.count("send_questions"), c.lost == Lost::RequestLost ? 1 : 0);
        EXPECT_EQ(Column(w.ListBox_Questions, 2), QStringList{"T-"});
        EXPECT_FALSE(QuestionElement::ReadField(w.NewQuestionsNode.firstChildElement("question"), "treva_id")
                         .isEmpty());
        EXPECT_EQ(KeptAtService(term), 1);
        EXPECT_FALSE(
            QuestionSending::IsOnItsWay(BodyOnDisk("NewQuestions.xml").firstChildElement("question")));

        // "Download my questions" files it once.
        {
            ModalWindows windows;
            w.MultiPage1->setCurrentIndex(2);
            AnswerDownloadMineOf2004(windows);
            w.CommandButton_DownloadMyQuestions->click();
        }
        EXPECT_EQ(Terms(w.MyQuestionsNode, term), 1);
        EXPECT_EQ(Terms(BodyOnDisk("MyQuestions.xml"), term), 1);
        main.reset();
    }
    service.serveOn(server);
}

// A question on its way that the service holds is settled by "Download my questions" too, by its own
// text: it takes the id of the service's copy of its term, context and languages, never that of a
// question of his of the same term in another context, nor that of his question of the same text
// that his archives knew when it went; both stand before it in the service's reply.
TEST_F(OnTheirWay, DownloadMyQuestionsSettlesAQuestionOnItsWayByItsOwnText) {
    const auto question = [](const QString& id, const QString& context, const QString& time) {
        return "<question><treva_id>" + id +
               "</treva_id><asker_id>4711</asker_id><term>tower</term><context>" + context +
               "</context><source_lang>eng</source_lang><target_lang>deu</target_lang><time_asked>" + time +
               "</time_asked></question>";
    };
    WriteArchive("MyQuestions.xml", question("4998", "a bell in it", "2004-05-01 10:00:00"));
    WriteArchive("NewQuestions.xml",
                 "<question><term>tower</term><context>a bell in it</context><source_lang>eng"
                 "</source_lang><target_lang>deu</target_lang></question>");
    service.addQuestion(question("4998", "a bell in it", "2004-05-06 10:00:00"));
    service.addQuestion(question("4999", "a castle", "2004-05-05 10:00:00"));
    Relay("send_questions", Lost::ReplyCut);
    {
        TrevaMain& w = StartAsMember();
        ModalWindows windows;
        w.MultiPage1->setCurrentIndex(0);
        w.CheckBox_SendQuestionToAll->setChecked(true);
        ClickRow(w.ListBox_Questions, 0);
        QTest::mouseClick(w.CommandButton_SendQuestions, Qt::LeftButton);
        ASSERT_EQ(Column(w.ListBox_Questions, 2), QStringList{"T?"});
        main.reset();
    }
    TrevaMain& w = StartAsMember();
    {
        ModalWindows windows;
        w.MultiPage1->setCurrentIndex(2);
        AnswerDownloadMineOf2004(windows);
        w.CommandButton_DownloadMyQuestions->click();
        ASSERT_EQ(windows.boxes.size(), 1);
        EXPECT_TRUE(windows.boxes[0].contains(ModalAnswer::asShown(OwnText("QuestionAtService"))))
            << windows.boxes[0].toStdString();
    }
    const QDomElement listed = w.NewQuestionsNode.firstChildElement("question");
    EXPECT_EQ(QuestionElement::ReadField(listed, "treva_id"), "5001");
    EXPECT_EQ(Column(w.ListBox_Questions, 2), QStringList{"T-"});
    EXPECT_EQ(
        QuestionElement::ReadField(BodyOnDisk("NewQuestions.xml").firstChildElement("question"), "treva_id"),
        "5001");
    service.serveOn(server);
}

// A listed question being edited, asked with the entry's "Ask via Treva" whose reply is cut, is on
// its way as the service may hold it: the entry no longer edits it, and nothing the member types
// and saves, or asks again, changes its text, by which the next send finds it at the service.
TEST_F(OnTheirWay, AQuestionOnItsWayTakesNoEditsOfTheEntry) {
    WriteArchive("NewQuestions.xml",
                 "<question><search_id>1</search_id><term>house</term><context>a place to live</context>"
                 "<source_lang>eng</source_lang><target_lang>deu</target_lang></question>");
    Relay("send_questions", Lost::ReplyCut);
    TrevaMain& w = StartAsMember();
    w.MultiPage1->setCurrentIndex(0);
    w.CheckBox_SendQuestionToAll->setChecked(true);
    ClickRow(w.ListBox_Questions, 0);
    QTest::mouseClick(w.CommandButton_EditQuestion, Qt::LeftButton);
    ASSERT_TRUE(w.CommandButton_SaveChanges->isEnabled());
    {
        ModalWindows windows;
        QTest::mouseClick(w.CommandButton_SendQuestionsSingle, Qt::LeftButton);
        ASSERT_EQ(windows.boxes.size(), 1) << windows.names.join(", ").toStdString();
        EXPECT_TRUE(windows.boxes[0].contains(ModalAnswer::asShown(OwnText("QuestionsMayBeThere"))));
    }
    ASSERT_EQ(Column(w.ListBox_Questions, 2), QStringList{"T?"});
    const qsizetype asked = service.requestCount();
    // Whatever the entry offers now, the member types a new term and saves or asks it.
    {
        ModalWindows windows;
        windows.boxButtons = {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes};
        if (w.TextBox_TermAsked->isEnabled() && !w.TextBox_TermAsked->isReadOnly()) {
            w.TextBox_TermAsked->setFocus();
            w.TextBox_TermAsked->selectAll();
            QTest::keyClicks(w.TextBox_TermAsked, "shed");
        }
        if (w.CommandButton_SaveChanges->isVisible() && w.CommandButton_SaveChanges->isEnabled())
            QTest::mouseClick(w.CommandButton_SaveChanges, Qt::LeftButton);
        if (w.CommandButton_SendQuestionsSingle->isVisible() &&
            w.CommandButton_SendQuestionsSingle->isEnabled())
            QTest::mouseClick(w.CommandButton_SendQuestionsSingle, Qt::LeftButton);
    }
    const QDomElement listed = w.NewQuestionsNode.firstChildElement("question");
    EXPECT_EQ(QuestionElement::ReadText(listed, "term", listed), "house");
    EXPECT_TRUE(QuestionSending::IsOnItsWay(listed));
    EXPECT_EQ(service.requestCount(), asked);
    main.reset();
    const QDomElement onDisk = BodyOnDisk("NewQuestions.xml").firstChildElement("question");
    EXPECT_EQ(QuestionElement::ReadText(onDisk, "term", onDisk), "house");
    EXPECT_EQ(BodyOnDisk("NewQuestions.xml").elementsByTagName("question").size(), 1);
    service.serveOn(server);
}

class FollowUpsOnTheirWay : public OnTheirWay {
protected:
    void SetUp() override {
        OnTheirWay::SetUp();
        EXPECT_TRUE(Variables::SaveSetting("General", "QuestionsToAnswerView", "1"));
        // The program killed reads his level as every start does: a member of level 1 may not ask.
        EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserLevel", "3"));
        for (const QString& question : FollowUpRoads::FollowUpQuestions())
            service.addQuestion(question);
    }

    // The follow-up sent from its dialog, which the member closes where it stays open; the boxes
    // that came.
    QStringList Send(TrevaMain& w, FollowUpRoads::Kind kind) {
        ModalWindows windows;
        // A dialog that stays after its send asks whether to drop the text typed: yes.
        windows.boxButtons = {QMessageBox::Ok, QMessageBox::Yes};
        ModalAnswer dialog([](QWidget* modal) {
            EXPECT_TRUE(FollowUpRoads::IsFollowUpDialog(modal)) << modal->metaObject()->className();
            FollowUpRoads::FillAndSend(modal);
            if (modal->isVisible())
                modal->close();
        });
        FollowUpRoads::Open(w, kind);
        EXPECT_TRUE(dialog.answered());
        return windows.boxes;
    }

    // How often the service holds the follow-up of `kind`, as its stand-in keeps it.
    int HeldAtService(FollowUpRoads::Kind kind) const {
        const QString id = FollowUpRoads::QuestionId(kind);
        for (const QString& xml : service.questions()) {
            QDomDocument doc;
            if (!doc.setContent(xml))
                continue;
            const QDomElement q = doc.documentElement();
            if (q.firstChildElement("treva_id").text() != id)
                continue;
            const QDomElement answer = q.firstChildElement("answers").firstChildElement("answer");
            int held = 0;
            switch (kind) {
            case FollowUpRoads::Kind::Review:
                for (QDomElement v = answer.firstChildElement("votes").firstChildElement("vote"); !v.isNull();
                     v = v.nextSiblingElement("vote"))
                    held += v.firstChildElement("voter_id").text() == "4711" ? 1 : 0;
                return held;
            case FollowUpRoads::Kind::Rebuttal:
                return answer.firstChildElement("votes")
                                   .firstChildElement("vote")
                                   .firstChildElement("rebuttal")
                                   .text() == FollowUpRoads::Rebuttal
                           ? 1
                           : 0;
            case FollowUpRoads::Kind::Info:
                for (QDomElement n = q.firstChildElement("notes").firstChildElement("note"); !n.isNull();
                     n = n.nextSiblingElement("note"))
                    held += n.firstChildElement("noter_id").text() == "4711" ? 1 : 0;
                return held;
            case FollowUpRoads::Kind::Grade:
                return answer.firstChildElement("grade").text() == "4" ? 1 : 0;
            case FollowUpRoads::Kind::Addendum:
                return int(
                    answer.firstChildElement("answer_explanation").text().count(FollowUpRoads::Addendum));
            }
        }
        return 0;
    }
};

// Each of the five follow-ups whose reply did not come whole (killed while it waits, its reply cut,
// its request lost before the service) stays on its way below its question, in its file; the start
// asks nothing; sent again at once it goes nowhere and the member is told until when; once the quiet
// time passed, sending it asks the service for its question first: one the service holds, by its own
// text, is taken in from there and not sent again; one it does not hold is sent. The service holds
// each once, and so does the member's archive.
TEST_F(FollowUpsOnTheirWay, EachFollowUpWithoutAWholeReplyArrivesOnce) {
    for (const FollowUpRoads::Kind kind : FollowUpRoads::All) {
        const QString requestKind = FollowUpRoads::RequestKind(kind);
        for (const LostCase& c : LostCases) {
            SCOPED_TRACE(requestKind.toStdString() + ", " + c.what);
            OnItsWay::SetClock({});
            const QStringList questions = FollowUpRoads::FollowUpQuestions();
            for (const QString& question : questions) {
                QDomDocument doc;
                doc.setContent(question);
                service.replaceQuestion(doc.documentElement().firstChildElement("treva_id").text(), question);
            }
            WriteArchive("QuestionsToAnswer.xml", questions.join(QString()));
            Relay(requestKind, c.lost);
            const qsizetype before = service.receivedKinds().count(requestKind);
            if (c.lost == Lost::Killed) {
                KilledProgram program(runtimeDir(), {"follow-up", requestKind});
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return service.receivedKinds().count(requestKind) > before; }, 10000))
                    << program.errors().toStdString();
            } else {
                TrevaMain& w = StartAsMember();
                const QStringList boxes = Send(w, kind);
                ASSERT_FALSE(boxes.isEmpty());
                EXPECT_TRUE(boxes[0].contains(ModalAnswer::asShown(OwnText("SentNoReply"))))
                    << boxes[0].toStdString();
                main.reset();
            }
            const int arrived = c.lost == Lost::RequestLost ? 0 : 1;
            EXPECT_EQ(HeldAtService(kind), arrived);
            const QDomElement onDisk = QuestionElement::FindQuestion(
                BodyOnDisk("QuestionsToAnswer.xml"), "treva_id", FollowUpRoads::QuestionId(kind));
            EXPECT_EQ(onDisk.firstChildElement("follow_up").attribute("kind"), requestKind);

            // A start asks the service nothing.
            const qsizetype asked = service.requestCount();
            TrevaMain& w = StartAsMember();
            EXPECT_EQ(service.requestCount(), asked);
            // Again at once: refused, told until when; nothing is asked of the service at all.
            {
                const QStringList boxes = Send(w, kind);
                ASSERT_FALSE(boxes.isEmpty());
                const QString onItsWay = OwnText("RequestOnItsWay");
                EXPECT_TRUE(boxes[0].contains(ModalAnswer::asShown(onItsWay.left(onItsWay.indexOf("{v1}")))))
                    << boxes[0].toStdString();
                EXPECT_EQ(service.requestCount(), asked);
            }
            // Once the quiet time passed: the service is asked first.
            QuietTimePasses();
            {
                const QStringList boxes = Send(w, kind);
                const QStringList since = service.receivedKinds().mid(asked);
                EXPECT_EQ(since.value(0), "retrieve_answers");
                if (c.lost == Lost::RequestLost) {
                    EXPECT_EQ(since.count(requestKind), 1);
                    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
                } else {
                    EXPECT_EQ(since.count(requestKind), 0);
                    EXPECT_EQ(boxes, QStringList{ModalAnswer::asShown(OwnText("RequestAtService"))});
                }
            }
            EXPECT_EQ(service.receivedKinds().count(requestKind) - before, 1);
            EXPECT_EQ(HeldAtService(kind), 1);
            const QDomElement settled = QuestionElement::FindQuestion(
                BodyOnDisk("QuestionsToAnswer.xml"), "treva_id", FollowUpRoads::QuestionId(kind));
            EXPECT_TRUE(settled.firstChildElement("follow_up").isNull());
            main.reset();
        }
    }
    service.serveOn(server);
}

// A follow-up whose reply did not come whole is on its way: the member was told so, and its dialog
// closes, for nothing of what he typed is his to send from it any more; it never asks whether to
// drop a text "not sent". One that never left (offline) stays in its dialog, whose close asks so.
TEST_F(FollowUpsOnTheirWay, ADialogWhoseFollowUpIsOnItsWayClosesWithoutCallingItUnsent) {
    for (const FollowUpRoads::Kind kind : FollowUpRoads::All) {
        const QString requestKind = FollowUpRoads::RequestKind(kind);
        for (const bool offline : {false, true}) {
            SCOPED_TRACE(requestKind.toStdString() + (offline ? ", offline" : ", its reply cut"));
            WriteArchive("QuestionsToAnswer.xml", FollowUpRoads::FollowUpQuestions().join(QString()));
            Relay(requestKind, Lost::ReplyCut);
            TrevaMain& w = StartAsMember();
            if (offline) {
                OnlineState::SetConnectedState(OnlineState::ConnectedState{false, 0});
                EXPECT_TRUE(Variables::SaveSetting("RAS", "AutoDialIn", "1"));
            }
            ModalWindows windows;
            // A close that asks whether to drop the text: yes.
            windows.boxButtons = {QMessageBox::Ok, QMessageBox::Yes};
            bool openAfterSend = false;
            ModalAnswer dialog([&openAfterSend](QWidget* modal) {
                FollowUpRoads::FillAndSend(modal);
                openAfterSend = modal->isVisible();
                if (modal->isVisible())
                    modal->close();
            });
            FollowUpRoads::Open(w, kind);
            ASSERT_TRUE(dialog.answered());
            EXPECT_EQ(openAfterSend, offline);
            const QString notSent = ModalAnswer::asShown(OwnText("TextNotSent"));
            const QString told =
                ModalAnswer::asShown(offline ? TextElements::GetText(TextElements::CurrentMenuLanguage(),
                                                                     "Dialog_Connect", "NotOnline")
                                             : OwnText("SentNoReply"));
            ASSERT_EQ(windows.boxes.size(), offline ? 2 : 1) << windows.boxes.join("\n---\n").toStdString();
            EXPECT_TRUE(windows.boxes[0].contains(told)) << windows.boxes[0].toStdString();
            if (offline) {
                EXPECT_EQ(windows.boxes[1], notSent);
            }
            const QDomElement question = QuestionElement::FindQuestion(
                BodyOnDisk("QuestionsToAnswer.xml"), "treva_id", FollowUpRoads::QuestionId(kind));
            EXPECT_EQ(question.firstChildElement("follow_up").isNull(), offline);
            OnlineState::SetConnectedState(OnlineState::ConnectedState{true, OnlineState::ViaLan});
            main.reset();
        }
    }
    service.serveOn(server);
}

// The member's own answer to the liver is in the downloaded questions and in My answers, each with
// its own copy of the question. An addendum or a rebuttal sent from the answering page whose reply is
// cut is on its way whichever copy he sends it from next: from My answers' answer view at once, it
// is refused and he is told until when; nothing goes to the service.
TEST_F(FollowUpsOnTheirWay, AFollowUpOnItsWayIsKnownFromEveryCopyOfItsQuestion) {
    const struct {
        FollowUpRoads::Kind kind;
        const char* link;
    } kinds[] = {{FollowUpRoads::Kind::Addendum, "Button_SendAddendum"},
                 {FollowUpRoads::Kind::Rebuttal, "Button_SendRebuttal"}};
    for (const auto& k : kinds) {
        const QString requestKind = FollowUpRoads::RequestKind(k.kind);
        SCOPED_TRACE(requestKind.toStdString());
        const QStringList questions = FollowUpRoads::FollowUpQuestions();
        WriteArchive("QuestionsToAnswer.xml", questions.join(QString()));
        WriteArchive("MyAnswers.xml", questions[1]);
        Relay(requestKind, Lost::ReplyCut);
        TrevaMain& w = StartAsMember();
        Send(w, k.kind);
        const qsizetype sent = service.receivedKinds().count(requestKind);
        ASSERT_EQ(sent, 1);

        w.MultiPage1->setCurrentIndex(2);
        w.MultiPage_MyHistory->setCurrentIndex(1);
        ClickRow(w.ListBox_MyAnswers, 0);
        ShowPageOf(w.TextBox_AnswerMyAns);
        ModalWindows windows;
        windows.boxButtons = {QMessageBox::Ok, QMessageBox::Yes};
        ModalAnswer dialog([](QWidget* modal) {
            EXPECT_TRUE(FollowUpRoads::IsFollowUpDialog(modal)) << modal->metaObject()->className();
            FollowUpRoads::FillAndSend(modal);
            if (modal->isVisible())
                modal->close();
        });
        ClickLink(w.TextBox_AnswerMyAns, '[' + OwnText(k.link).toUpper() + ']');
        ASSERT_TRUE(dialog.answered());
        EXPECT_EQ(service.receivedKinds().count(requestKind), sent);
        ASSERT_FALSE(windows.boxes.isEmpty());
        const QString onItsWay = OwnText("RequestOnItsWay");
        EXPECT_TRUE(
            windows.boxes[0].startsWith(ModalAnswer::asShown(onItsWay.left(onItsWay.indexOf("{v1}")))))
            << windows.boxes[0].toStdString();
        main.reset();
    }
    service.serveOn(server);
}

// What a member is told of a request on its way, in his language: the question's row shows "T?" and
// its Send tells until when it may still arrive; a review's Send tells the same, and once the quiet
// time passed and the service holds it, that it was not sent again. Each window is grabbed.
TEST_F(FollowUpsOnTheirWay, WhatIsToldOfARequestOnItsWayIsInTheMembersLanguage) {
    const QDateTime left = QDateTime::currentDateTimeUtc();
    const QString mark = "<on_its_way wait_limit=\"5\" may_arrive_until=\"" +
                         left.addSecs(OnItsWay::QuietSeconds).toString(Qt::ISODate) + "\">" +
                         left.toString(Qt::ISODate) + "</on_its_way>";
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        OnItsWay::SetClock({});
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", QString::number(language)));
        const auto text = [language](const char* key) {
            return ModalAnswer::asShown(TextElements::GetText(language, "Dialog_MorvTreva", key));
        };
        WriteArchive(
            "NewQuestions.xml",
            "<question><term>house</term><context>a place to live</context><source_lang>eng</source_lang>"
            "<target_lang>deu</target_lang>" +
                mark + "</question>");
        // The review went, and the service holds it.
        QStringList questions = FollowUpRoads::FollowUpQuestions();
        questions[0].replace("<answers>",
                             "<follow_up kind=\"send_review\" reply_id=\"r51\">" + mark +
                                 "<vote><reply_id>r51</reply_id><user_id>4711</user_id><agreement>"
                                 "disagree</agreement><comment>" +
                                 FollowUpRoads::Comment + "</comment></vote></follow_up><answers>");
        WriteArchive("QuestionsToAnswer.xml", questions.join(QString()));
        service.replaceQuestion(
            "5",
            QString(FollowUpRoads::FollowUpQuestions()[0])
                .replace("</votes>", "<vote><voter_id>4711</voter_id><voter_name>Anna</voter_name><agreement>"
                                     "disagree</agreement><comment>" +
                                         FollowUpRoads::Comment +
                                         "</comment><charset>utf-8</charset></vote></votes>"));
        TrevaMain& w = StartAsMember();
        w.MultiPage1->setCurrentIndex(0);
        EXPECT_EQ(Column(w.ListBox_Questions, 2), QStringList{"T?"});
        {
            ModalWindows windows;
            windows.whileOpen = [](QWidget* modal) { Grab(modal, "QuestionOnItsWay"); };
            ClickRow(w.ListBox_Questions, 0);
            Grab(&w, "QuestionOnItsWayRow");
            QTest::mouseClick(w.CommandButton_SendQuestions, Qt::LeftButton);
            ASSERT_EQ(windows.contents.size(), 1);
            const QString onItsWay = text("QuestionOnItsWay");
            EXPECT_TRUE(windows.contents[0].contains(onItsWay.left(onItsWay.indexOf("{v1}"))))
                << windows.contents[0].toStdString();
        }
        const qsizetype asked = service.requestCount();
        {
            ModalWindows windows;
            windows.boxButtons = {QMessageBox::Ok, QMessageBox::Yes};
            windows.grabAs = "ReviewOnItsWay-";
            ModalAnswer dialog([](QWidget* modal) {
                FollowUpRoads::FillAndSend(modal);
                if (modal->isVisible())
                    modal->close();
            });
            FollowUpRoads::Open(w, FollowUpRoads::Kind::Review);
            ASSERT_FALSE(windows.boxes.isEmpty());
            const QString onItsWay = text("RequestOnItsWay");
            EXPECT_TRUE(windows.boxes[0].startsWith(onItsWay.left(onItsWay.indexOf("{v1}"))))
                << windows.boxes[0].toStdString();
            EXPECT_EQ(service.requestCount(), asked);
        }
        QuietTimePasses();
        {
            ModalWindows windows;
            windows.grabAs = "ReviewAtService-";
            ModalAnswer dialog([](QWidget* modal) { FollowUpRoads::FillAndSend(modal); });
            FollowUpRoads::Open(w, FollowUpRoads::Kind::Review);
            EXPECT_EQ(windows.boxes, QStringList{text("RequestAtService")});
            EXPECT_EQ(service.receivedKinds().mid(asked), QStringList{"retrieve_answers"});
        }
        // His review is shown once, as the service holds it.
        int reviews = 0;
        for (QDomElement v = w.ActiveAnswerNode.firstChildElement("votes").firstChildElement("vote");
             !v.isNull(); v = v.nextSiblingElement("vote"))
            reviews += v.firstChildElement("voter_id").text() == "4711" ? 1 : 0;
        EXPECT_EQ(reviews, 1);
        Grab(&w, "ReviewSettled");
        main.reset();
    }
    TextElements::SetCurrentMenuLanguage(0);
}

} // namespace
