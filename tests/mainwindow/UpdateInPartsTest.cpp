// "Update items" asks for the chosen questions in parts: a reply for thousands of questions at once
// would pass the bounds every reply is loaded in, and nothing would be updated. Each part's reply is
// applied as it comes; a part that fails ends the update, told once, and what the parts before it
// brought is kept.
#include "tests/mainwindow/QuestionXml.h"
#include "tests/mainwindow/ServiceWindowTest.h"

#include "common/Variables.h"
#include "service/AnswerUpdates.h"

#include <QFile>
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
        for (int i = 1; i <= count; ++i) {
            archive += OwnQuestion(i);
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

// The third of four parts fails: its round trip tells that once, no part is asked for after it, the
// two parts before it stay updated on disk, and the log says how many of how many were updated.
TEST_F(UpdateInParts, AFailedPartEndsTheUpdateToldOnceKeepingTheEarlierParts) {
    const int count = 3 * AnswerUpdates::MaxQuestionsPerRequest + 100;
    TrevaMain& w = StartWithQuestions(count);
    ChooseAll(w);
    int parts = 0;
    server.setHandler([&](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Response response = service.handle(request.method, request.target);
        if (service.receivedKinds().last() == "retrieve_answers" && ++parts == 3) {
            response = LoopbackHttpServer::text("<html><body><h1>Gateway failed</h1></body></html>");
            response.status = 502;
        }
        return response;
    });

    ModalWindows windows;
    QTest::mouseClick(w.CommandButton_UpdateItems1, Qt::LeftButton);
    service.serveOn(server);

    EXPECT_EQ(parts, 3);
    ASSERT_EQ(windows.names, QStringList({"MessageBox", "ShowContent"}));
    EXPECT_TRUE(windows.boxes[0].contains("Gateway failed")) << windows.boxes[0].toStdString();
    const int kept = 2 * AnswerUpdates::MaxQuestionsPerRequest;
    EXPECT_TRUE(
        windows.contents[0].startsWith(ModalAnswer::asShown(OwnText("UpdateStopped")
                                                                .replace("{v1}", QString::number(kept))
                                                                .replace("{v2}", QString::number(count)))))
        << windows.contents[0].left(300).toStdString();
    EXPECT_EQ(Answered(count), kept);
    const QStringList answers = Column(w.ListBox_MyQuestions, 4);
    EXPECT_EQ(answers.mid(0, kept).count("3"), kept);
    EXPECT_EQ(answers.mid(kept).count("3"), 0);
}

} // namespace
