// "Update items" asks for the chosen questions in parts: a reply for thousands of questions at once
// would pass the bounds every reply is loaded in, and nothing would be updated. Each part's reply is
// applied as it comes; a part that fails ends the update, told once, and what the parts before it
// brought is kept.
#include "tests/mainwindow/QuestionXml.h"
#include "tests/mainwindow/ServiceWindowTest.h"

#include "common/Variables.h"
#include "service/AnswerUpdates.h"
#include "tests/mainwindow/KilledProgram.h"
#include "tests/support/InChild.h"

#include <QFile>
#include <QGroupBox>
#include <QXmlStreamReader>

namespace {

// A question as the service keeps it in full: three answers with two reviews each and a note, some
// ninety elements, as a real reply brings them.
QString ServiceQuestion(int i) {
    const QString n = QString::number(i);
    QString answers;
    for (int a = 1; a <= 3; ++a) {
        QString votes;
        for (int v = 1; v <= 2; ++v)
            votes += "<vote><voter_id>30" + QString::number(v) +
                     "</voter_id><voter_name>Carl</voter_name>"
                     "<agreement>agree</agreement><comment>So sagt man es.</comment>"
                     "<time_voted>2004-05-05 10:00:00</time_voted></vote>";
        answers += Answer(n + "-" + QString::number(a), "20" + QString::number(a), "Bea", "Haus " + n,
                          "<answer_explanation>Ein Gebäude.</answer_explanation><reference_link1>"
                          "www.example.org</reference_link1><reply_confidence>4</reply_confidence><votes>" +
                              votes + "</votes>");
    }
    return Q("<treva_id>" + n + "</treva_id><asker_id>4711</asker_id><asker_name>Anna</asker_name><term>t" +
             n + "</term>" + Pair + Asked +
             "<context>Im Bauwesen.</context><field>1</field><level>pro</level><status>closed</status>"
             "<grade>4</grade><notes><note><noter_name>Anna</noter_name><time_noted>2004-05-04 11:00:00"
             "</time_noted><note_title>Nachtrag</note_title><note_text>Gemeint ist das Gebäude.</note_text>"
             "</note></notes><answers>" +
             answers + "</answers>");
}

// The member's own question in his archive, before any answer came.
QString OwnQuestion(int i) {
    const QString n = QString::number(i);
    return Q("<treva_id>" + n + "</treva_id><asker_id>4711</asker_id><term>t" + n + "</term>" + Pair + Asked +
             "<status>open</status>");
}

class UpdateInParts : public MemberWindowTest {
protected:
    // The member's `count` questions in My questions and at the service, which holds their answers.
    TrevaMain& StartWithQuestions(int count) {
        QString archive;
        // The service keeps them once, however often the window starts.
        const bool kept = !service.questions().isEmpty();
        for (int i = 1; i <= count; ++i) {
            archive += OwnQuestion(i);
            if (!kept)
                service.addQuestion(ServiceQuestion(i));
        }
        WriteArchive("MyQuestions.xml", archive);
        // Each part's reply of some 45,000 elements is built by the stand-in and read by the program,
        // which on a busy machine under the sanitizers' checks may take many seconds: the
        // time-out, which no part here waits for, is not to end it first.
        EXPECT_TRUE(Variables::SaveSetting("Connection", "TimeOut", "120"));
        TrevaMain& w = StartAsMember();
        w.MultiPage1->setCurrentIndex(2);
        w.MultiPage_MyHistory->setCurrentIndex(0);
        return w;
    }

    // Chooses every row of My questions as the member does: the list alone, whose rows he may
    // choose many of, then the first with a click and the last with Shift.
    static void ChooseAll(TrevaMain& w) {
        if (!w.Frame_QuestionMyQues->isHidden())
            QTest::mouseClick(w.CommandButton_ToggleViewMyQues, Qt::LeftButton);
        ClickRow(w.ListBox_MyQuestions, 0);
        ClickRow(w.ListBox_MyQuestions, w.ListBox_MyQuestions->topLevelItemCount() - 1, Qt::ShiftModifier);
    }

    // The questions of the archive on disk that hold the service's three answers, counted as its
    // text is read: a document of thousands of questions costs many times that to build.
    static int Answered(int count) {
        QFile file(Directories::GetDatabasePath("MyQuestions.xml"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader reader(&file);
        // The element names from the root down to where the reader stands.
        QStringList path;
        const QStringList question = {"treva", "body", "question"};
        const QStringList status = question + QStringList{"status"};
        int questions = 0;
        int answered = 0;
        int answers = 0;
        QString its;
        while (!reader.atEnd()) {
            switch (reader.readNext()) {
            case QXmlStreamReader::StartElement:
                path << reader.name().toString();
                if (path == question) {
                    answers = 0;
                    its.clear();
                } else if (path.size() >= 5 && path[3] == "answers" && path.last() == "answer" &&
                           path.mid(0, 3) == question) {
                    ++answers;
                } else if (path == status) {
                    its = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                    path.removeLast();
                }
                break;
            case QXmlStreamReader::EndElement:
                if (path == question) {
                    ++questions;
                    if (answers == 3 && its == "closed")
                        ++answered;
                }
                path.removeLast();
                break;
            default:
                break;
            }
        }
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
        EXPECT_EQ(questions, count);
        return answered;
    }
};

TEST_F(UpdateInParts, UpdateItemsOfTwentyThousandQuestionsUpdatesEveryOne) {
    const int count = 20000;
    TrevaMain& w = StartWithQuestions(count);
    ASSERT_EQ(w.ListBox_MyQuestions->topLevelItemCount(), count);
    ChooseAll(w);
    ASSERT_EQ(w.ListBox_MyQuestions->selectedItems().size(), count);

    ModalWindows windows;
    const qsizetype before = service.receivedKinds().size();
    QTest::mouseClick(w.CommandButton_UpdateItems1, Qt::LeftButton);

    // Every question updated, success messages off: nothing to tell.
    EXPECT_TRUE(windows.names.isEmpty()) << windows.boxes.join("\n---\n").left(2000).toStdString();
    const QStringList kinds = service.receivedKinds().mid(before);
    EXPECT_EQ(kinds.size(), count / AnswerUpdates::MaxQuestionsPerRequest);
    EXPECT_EQ(kinds.count("retrieve_answers"), kinds.size());
    EXPECT_EQ(Answered(count), count);
    // Counted, so that a failure prints no list of thousands.
    EXPECT_EQ(Column(w.ListBox_MyQuestions, 4).count("3"), count);
}

// The second of three parts of an update of 1,200 questions fails after its request left: its reply
// cut in its body, a gateway's 502 page, the script's 500 page. No part is asked for after it, and
// one window tells it: how many of how many were updated, that the others were not, and why, never
// that nothing was changed. While the failing part was asked, the archive on disk held nothing of
// the first and no save of it waited: it is written once, at the update's end, before the window
// opens, with the first part updated and the rest as it was.
TEST_F(UpdateInParts, AFailedMiddlePartIsToldInOneWindowWithWhatWasUpdated) {
    const int count = 1200;
    enum Failure { Cut, Gateway, Script };
    const struct {
        const char* what;
        Failure failure;
        const char* cause; // what the window says of it
        int language;
    } failures[] = {
        {"its reply cut", Cut, "", 0},
        {"a gateway's 502 page", Gateway, "Gateway failed", 0},
        {"the script's 500 page, told in German", Script, "Script failed", 1},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", QString::number(f.language)));
        TrevaMain& w = StartWithQuestions(count);
        // A save the update reported between its parts would be waiting while the second is asked.
        w.Archives.GatherMs = 60000;
        ChooseAll(w);
        int parts = 0;
        bool waitingWhileAsked = true;
        int answeredWhileAsked = -1;
        server.setHandler([&](const LoopbackHttpServer::Request& request) {
            LoopbackHttpServer::Response response = service.handle(request.method, request.target);
            if (service.receivedKinds().last() != "retrieve_answers" || ++parts != 2)
                return response;
            waitingWhileAsked = w.Archives.Waiting().contains("MyQuestions.xml");
            answeredWhileAsked = Answered(count);
            switch (f.failure) {
            case Cut:
                response.closeAfterBytes = int(LoopbackHttpServer::serialize(response).size()) / 2;
                break;
            case Gateway:
            case Script:
                response = LoopbackHttpServer::text(f.failure == Gateway
                                                        ? "<html><body><h1>Gateway failed</h1></body></html>"
                                                        : "<html><body><h1>Script failed</h1></body></html>");
                response.status = f.failure == Gateway ? 502 : 500;
                break;
            }
            return response;
        });

        ModalWindows windows;
        windows.whileOpen = [&f](QWidget* modal) {
            Grab(modal, QString("UpdateStopped-%1").arg(int(f.failure)));
        };
        QTest::mouseClick(w.CommandButton_UpdateItems1, Qt::LeftButton);
        service.serveOn(server);

        EXPECT_EQ(parts, 2);
        EXPECT_FALSE(waitingWhileAsked);
        EXPECT_EQ(answeredWhileAsked, 0);
        ASSERT_EQ(windows.names, QStringList({"ShowContent"})) << windows.boxes.join("\n---\n").toStdString();
        const QString told = windows.contents[0];
        const int kept = AnswerUpdates::MaxQuestionsPerRequest;
        EXPECT_TRUE(told.startsWith(ModalAnswer::asShown(OwnText("UpdateStopped")
                                                             .replace("{v1}", QString::number(kept))
                                                             .replace("{v2}", QString::number(count)))))
            << told.left(300).toStdString();
        EXPECT_TRUE(told.contains(ModalAnswer::asShown(OwnText("SentNoReply"))))
            << told.left(600).toStdString();
        EXPECT_TRUE(told.contains(f.cause)) << told.left(600).toStdString();
        for (const char* nothing : {"NothingChangedTryAgain", "NothingChanged"})
            EXPECT_FALSE(told.contains(ModalAnswer::asShown(OwnText(nothing)))) << nothing;
        EXPECT_EQ(Answered(count), kept);
        const QStringList answers = Column(w.ListBox_MyQuestions, 4);
        EXPECT_EQ(answers.mid(0, kept).count("3"), kept);
        EXPECT_EQ(answers.mid(kept).count("3"), 0);
        main.reset();
        factory.reset();
    }
    TextElements::SetCurrentMenuLanguage(0);
}

// The first, the last or a later part of an update of 1,200 questions that fails is told in one
// window: the first by its round trip, which changed nothing; the last and one that never left, the
// computer gone offline before it, with what the parts before it updated. The archive holds what
// they brought.
TEST_F(UpdateInParts, AFirstOrLastPartThatFailsOrALaterOneOfflineIsToldInOneWindow) {
    const int count = 1200;
    const int part = AnswerUpdates::MaxQuestionsPerRequest;
    enum Failure { Cut, Offline };
    const struct {
        const char* what;
        int failing; // the part that fails, from 1
        Failure failure;
    } failures[] = {
        {"the first part's reply cut", 1, Cut},
        {"the last part's reply cut", 3, Cut},
        {"offline before the second part", 2, Offline},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        TrevaMain& w = StartWithQuestions(count);
        EXPECT_TRUE(Variables::SaveSetting("RAS", "AutoDialIn", "1"));
        ChooseAll(w);
        int parts = 0;
        server.setHandler([&](const LoopbackHttpServer::Request& request) {
            LoopbackHttpServer::Response response = service.handle(request.method, request.target);
            if (service.receivedKinds().last() != "retrieve_answers")
                return response;
            ++parts;
            if (f.failure == Offline && parts == f.failing - 1)
                OnlineState::SetConnectedState(OnlineState::ConnectedState{false, 0});
            if (f.failure == Cut && parts == f.failing)
                response.closeAfterBytes = int(LoopbackHttpServer::serialize(response).size()) / 2;
            return response;
        });
        ModalWindows windows;
        windows.grabAs =
            QString("UpdateInParts-%1-%2-").arg(f.failing).arg(f.failure == Cut ? "cut" : "offline");
        QTest::mouseClick(w.CommandButton_UpdateItems1, Qt::LeftButton);
        service.serveOn(server);
        OnlineState::SetConnectedState(OnlineState::ConnectedState{true, OnlineState::ViaLan});

        const int updated = (f.failing - 1) * part;
        EXPECT_EQ(parts, f.failure == Cut ? f.failing : f.failing - 1);
        ASSERT_EQ(windows.names.size(), 1)
            << windows.names.join(", ").toStdString() << "\n"
            << (windows.boxes + windows.contents).join("\n---\n").toStdString();
        const QString told = windows.boxes.isEmpty() ? windows.contents.value(0) : windows.boxes.value(0);
        const QString cause = f.failure == Cut ? OwnText("SentNoReply")
                                               : TextElements::GetText(TextElements::CurrentMenuLanguage(),
                                                                       "Dialog_Connect", "NotOnline");
        EXPECT_TRUE(told.contains(ModalAnswer::asShown(cause))) << told.left(600).toStdString();
        const QString stopped = ModalAnswer::asShown(OwnText("UpdateStopped")
                                                         .replace("{v1}", QString::number(updated))
                                                         .replace("{v2}", QString::number(count)));
        if (f.failing == 1)
            EXPECT_FALSE(told.contains(stopped)) << told.left(600).toStdString();
        else
            EXPECT_TRUE(told.startsWith(stopped)) << told.left(600).toStdString();
        EXPECT_EQ(Answered(count), updated);
        main.reset();
        factory.reset();
    }
}

// A part whose reply lacks some of its questions leaves them as they were, and the member is told,
// with success messages off: how many of how many were not in the service's reply.
TEST_F(UpdateInParts, QuestionsAPartsReplyLacksAreToldWithSuccessMessagesOff) {
    const int count = 1200;
    const int lacking = 100;
    for (const bool successes : {false, true}) {
        SCOPED_TRACE(successes ? "success messages on" : "success messages off");
        TrevaMain& w = StartWithQuestions(count);
        w.CheckBox_SuccessMessage->setChecked(successes);
        ChooseAll(w);
        int parts = 0;
        // The second part's request reaches the service without its last questions.
        server.setHandler([&](const LoopbackHttpServer::Request& request) {
            QByteArray target = request.target;
            const qsizetype at = target.indexOf("xml_request=");
            bool ok = false;
            const QString xml = TrevaServiceStandIn::DecodeRequestQuery(target.mid(at + 12), &ok);
            QDomDocument sent;
            if (ok && sent.setContent(xml) &&
                sent.documentElement().firstChildElement("header").firstChildElement("type").text() ==
                    "retrieve_answers" &&
                ++parts == 2) {
                QDomElement body = sent.documentElement().firstChildElement("body");
                for (int k = 0; k < lacking; ++k)
                    body.removeChild(body.lastChildElement("question"));
                target = target.left(at + 12) +
                         TrevaServiceStandIn::Compress(sent.toString(-1).toUtf8()).toBase64();
            }
            return service.handle(request.method, target);
        });
        ModalWindows windows;
        windows.whileOpen = [](QWidget* modal) { Grab(modal, "UpdateMissing"); };
        QTest::mouseClick(w.CommandButton_UpdateItems1, Qt::LeftButton);
        service.serveOn(server);

        ASSERT_EQ(windows.names, QStringList({"ShowContent"}));
        EXPECT_TRUE(windows.contents[0].startsWith(
            ModalAnswer::asShown(OwnText("UpdateMissing")
                                     .replace("{v1}", QString::number(lacking))
                                     .replace("{v2}", QString::number(count)))))
            << windows.contents[0].left(300).toStdString();
        EXPECT_EQ(Answered(count), count - lacking);
        main.reset();
        factory.reset();
    }
}

// "Update items" of 1,200 questions killed between its parts (the program waits for the second
// part's reply), and killed once it has ended: at the next start every question is in the archive
// once and whole, as it was before the update or as the service's part gave it; nothing of a part
// is half there.
TEST_F(UpdateInParts, UpdateItemsKilledBetweenPartsLeavesEveryQuestionOnceAndWhole) {
    const int count = 1200;
    const struct {
        const char* what;
        bool betweenParts;
        int answered; // questions updated on disk at the next start
    } steps[] = {
        {"killed while the second part waits", true, 0},
        {"killed once the update ended", false, count},
    };
    QString archive;
    for (int i = 1; i <= count; ++i) {
        archive += OwnQuestion(i);
        service.addQuestion(ServiceQuestion(i));
    }
    EXPECT_TRUE(
        Variables::SaveSetting("Connection", "TimeOut", QString::number(int(10 * SanitizerSlowdown))));
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        WriteArchive("MyQuestions.xml", archive);
        int parts = 0;
        server.setHandler([&](const LoopbackHttpServer::Request& request) {
            LoopbackHttpServer::Response response = service.handle(request.method, request.target);
            if (service.receivedKinds().last() == "retrieve_answers" && ++parts == 2 && step.betweenParts)
                response.hang = true;
            return response;
        });
        {
            KilledProgram program(runtimeDir(), {"update-items"});
            if (step.betweenParts) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return parts >= 2; }, 20000))
                    << program.errors().toStdString();
            } else {
                ASSERT_TRUE(program.printed("updated")) << program.errors().toStdString();
            }
        }
        service.serveOn(server);
        EXPECT_EQ(parts, step.betweenParts ? 2 : 3);

        // Each question once, whole: its three answers with their reviews and its closing, or none.
        const QDomElement body = ArchiveOnDisk("MyQuestions.xml").documentElement().firstChildElement("body");
        QStringList ids;
        int whole = 0;
        for (QDomElement q = body.firstChildElement("question"); !q.isNull();
             q = q.nextSiblingElement("question")) {
            ids << q.firstChildElement("treva_id").text();
            const QDomNodeList answers = q.firstChildElement("answers").elementsByTagName("answer");
            const bool updated = answers.size() == 3 && q.firstChildElement("status").text() == "closed" &&
                                 q.elementsByTagName("vote").size() == 6;
            const bool asBefore = answers.isEmpty() && q.firstChildElement("status").text() == "open";
            EXPECT_TRUE(updated || asBefore) << q.firstChildElement("treva_id").text().toStdString();
            whole += updated ? 1 : 0;
        }
        EXPECT_EQ(ids.size(), count);
        ids.removeDuplicates();
        EXPECT_EQ(ids.size(), count);
        EXPECT_EQ(whole, step.answered);

        TrevaMain& w = StartAsMember();
        EXPECT_EQ(w.ListBox_MyQuestions->topLevelItemCount(), count);
        main.reset();
        factory.reset();
    }
}

} // namespace
