// Questions that move from one archive to another, through the window against the service
// stand-in: the receiving archive's file takes them before the giving archive's file lets them
// go, on every road that saves either, when a save fails and when the program ends; and a file
// that did not load is never saved over.
#include "tests/mainwindow/ServiceWindowTest.h"

#include "tests/mainwindow/KilledProgram.h"

#include "app/DesktopIntegration.h"
#include "common/Language.h"
#include "common/Unicode.h"
#include "common/XmlWriter.h"
#include "dialogs/AnswerQuestion.h"
#include "dialogs/ClearDownloadedQues.h"
#include "dialogs/DownloadQuestions.h"
#include "dialogs/QuestionDetails.h"
#include "mainwindow/ArchiveLists.h"
#include "mainwindow/ListRows.h"
#include "platform/CopyData.h"
#include "platform/Registry.h"
#include "service/AnswerSending.h"
#include "service/QuestionElement.h"
#include "tests/support/Grab.h"
#include "tests/support/WithoutPermissionOverride.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <functional>
#include <iterator>

namespace {

QString Listed(const QString& term, const QString& marks) {
    return "<question" + marks + "><term>" + term +
           "</term><context>c</context>"
           "<source_lang>eng</source_lang><target_lang>deu</target_lang></question>";
}

// A question sent to the service, with its id.
QString SentQuestion(const QString& term, const QString& id) {
    return Listed(term, " search_id=\"" + id + "\"")
        .replace("</question>", "<treva_id>" + id + "</treva_id></question>");
}

// A question of the member's answers archive.
QString Archived(const QString& id, const QString& term) {
    return "<question time_asked=\"2004-05-02 12:00:00\"><treva_id>" + id + "</treva_id><term>" + term +
           "</term><source_lang>eng</source_lang><target_lang>deu</target_lang><answers><answer>"
           "<answerer_id>4711</answerer_id><answer_term>Lunge</answer_term><answer_explanation>organ"
           "</answer_explanation><reply_confidence>5</reply_confidence></answer></answers></question>";
}

// A question searched only: a local number, no service id.
QString Searched(const QString& term, const QString& searchId) {
    return Listed(term, " search_id=\"" + searchId + "\" searched=\"1\"");
}

// The downloads that bring the service's copy of a question the member answered, with the kind of
// request each sends.
struct Download {
    const char* name;
    std::function<void(TrevaMain&, ModalWindows&)> download;
    const char* kind;
};

const Download Downloads[] = {
    {"Update", [](TrevaMain& m, ModalWindows&) { m.CommandButton_Update->click(); }, "retrieve_questions"},
    {"Download new questions", DownloadNewQuestionsKeepingTheList, "retrieve_questions"},
    {"Download my answers", DownloadMyAnswersOf2004, "retrieve_my_answers"},
};

class ArchiveMoves : public MemberWindowTest {
protected:
    // The field `name` of each question of `body`, attribute or element.
    static QStringList Fields(const QDomElement& body, const QString& name) {
        QStringList values;
        for (QDomElement q = body.firstChildElement("question"); !q.isNull();
             q = q.nextSiblingElement("question"))
            values << QuestionElement::ReadField(q, name);
        return values;
    }

    // The body of the archive's file.
    static QDomElement BodyOnDisk(const QString& fileName) {
        return ArchiveOnDisk(fileName).documentElement().firstChildElement("body");
    }

    // The terms of the questions the archive's file holds.
    static QStringList TermsOnDisk(const QString& fileName) {
        QStringList terms;
        const QDomElement body = ArchiveOnDisk(fileName).documentElement().firstChildElement("body");
        for (QDomElement q = body.firstChildElement("question"); !q.isNull();
             q = q.nextSiblingElement("question"))
            terms << q.firstChildElement("term").text();
        return terms;
    }

    // How many of the asking list's and the archive's files hold `term`: one at every moment.
    static int FilesHolding(const QString& term) {
        return TermsOnDisk("NewQuestions.xml").count(term) + TermsOnDisk("MyQuestions.xml").count(term);
    }

    // A folder in the archive's place: no save can replace it, not even the superuser's.
    static void Block(const QString& fileName) {
        const QString path = Directories::GetDatabasePath(fileName);
        QFile::remove(path);
        ASSERT_TRUE(QDir().mkpath(path));
    }

    // "Send answers" on the answering page, which the service accepts whole, while the downloaded
    // questions' file takes the drafts marked as on their way and then no write at all: the
    // service's marks never reach it. The file can be written again afterwards.
    void SendAnswersWhoseAcceptanceTheListCannotTake(TrevaMain& m) {
        m.MultiPage1->setCurrentIndex(1);
        m.Archives.AfterWrite = [blocked = false](const QString& fileName) mutable {
            if (!blocked && fileName == QLatin1String("QuestionsToAnswer.xml")) {
                blocked = true;
                Block(fileName);
            }
        };
        {
            ModalWindows windows;
            QTest::mouseClick(m.CommandButton_SendAnswers, Qt::LeftButton);
            ASSERT_EQ(SentType(), "send_answers");
        }
        ASSERT_TRUE(QDir().rmdir(Directories::GetDatabasePath("QuestionsToAnswer.xml")));
    }

    // Moves the asking list's row to the archive with the button, answering Yes.
    void MoveRow(int row) {
        main->MultiPage1->setCurrentIndex(0);
        ClickRow(main->ListBox_Questions, row);
        ModalAnswer yes(QMessageBox::Yes);
        QTest::mouseClick(main->CommandButton_MoveToArchive, Qt::LeftButton);
        ASSERT_TRUE(yes.answered());
    }
};

// "Keller" goes to the archive; then another road saves one of the two files. The question is on
// disk in one of them before and after, and in the archive's once the list's file is saved.
TEST_F(ArchiveMoves, AfterAMoveEveryRoadThatSavesOneOfTheTwoFilesKeepsTheQuestionInOne) {
    const struct {
        const char* name;
        std::function<void(TrevaMain&)> road;
    } roads[] = {
        {"Update answers",
         [this](TrevaMain& m) {
             service.addQuestion(
                 "<question><treva_id>5002</treva_id><status>open</status><answers><answer>"
                 "<reply_id>r1</reply_id><answerer_id>900</answerer_id><answer_term>roof</answer_term>"
                 "</answer></answers></question>");
             // The move left the row of "Dach" chosen.
             ASSERT_EQ(ListRows::SelectedRows(m.ListBox_Questions), QList<int>{0});
             ModalWindows windows;
             QTest::mouseClick(m.CommandButton_UpdateAnswers, Qt::LeftButton);
             ASSERT_EQ(SentType(), "retrieve_answers");
         }},
        {"Send questions",
         [this](TrevaMain& m) {
             m.CheckBox_SendQuestionToAll->setChecked(true);
             ClickRow(m.ListBox_Questions, 1);
             ModalWindows windows;
             QTest::mouseClick(m.CommandButton_SendQuestions, Qt::LeftButton);
             ASSERT_EQ(SentType(), "send_questions");
         }},
        {"Search",
         [this](TrevaMain& m) {
             ClickRow(m.ListBox_Questions, 1);
             ModalWindows windows;
             QTest::mouseClick(m.CommandButton_QuickSearch, Qt::LeftButton);
             ASSERT_EQ(SentType(), "search");
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        WriteArchive("NewQuestions.xml",
                     SentQuestion("Keller", "5001") + SentQuestion("Dach", "5002") + Listed("Hof", ""));
        WriteArchive("MyQuestions.xml", QString());
        TrevaMain& m = StartAsMember();
        MoveRow(0);
        ASSERT_EQ(Column(m.ListBox_MyQuestions, 0), QStringList{"Keller"});
        EXPECT_EQ(FilesHolding("Keller"), 1);

        road.road(m);
        EXPECT_EQ(TermsOnDisk("MyQuestions.xml"), QStringList{"Keller"});
        EXPECT_EQ(TermsOnDisk("NewQuestions.xml"), QStringList({"Dach", "Hof"}));
        main.reset();
    }
}

// Several rows moved at once while the archive's file cannot be written: the list's file keeps
// them in their places, in their order, beside the rows that stay.
TEST_F(ArchiveMoves, RowsMovedTogetherStayInTheListsFileInTheirOrder) {
    WriteArchive("NewQuestions.xml", SentQuestion("Keller", "5001") + SentQuestion("Dach", "5002") +
                                         SentQuestion("Hof", "5003") + SentQuestion("Tor", "5004") +
                                         SentQuestion("Tuer", "5005"));
    WriteArchive("MyQuestions.xml", QString());
    TrevaMain& m = StartAsMember();
    qint64 clock = 0;
    m.TestHooks.PickClock = [&clock] { return clock += 10000; };
    Block("MyQuestions.xml");
    ModalWindows windows;
    windows.boxButtons = {QMessageBox::Yes};
    ClickRow(m.ListBox_Questions, 0);
    ClickRow(m.ListBox_Questions, 1, Qt::ControlModifier);
    ClickRow(m.ListBox_Questions, 3, Qt::ControlModifier);
    QTest::mouseClick(m.CommandButton_MoveToArchive, Qt::LeftButton);
    ASSERT_EQ(Column(m.ListBox_Questions, 0), QStringList({"Hof", "Tuer"}));
    EXPECT_EQ(TermsOnDisk("NewQuestions.xml"), QStringList({"Keller", "Dach", "Hof", "Tor", "Tuer"}));
    // The question after "Dach" deleted, the moved ones keep their places in the list's file.
    m.Archives.GatherMs = 50;
    // Making the archives' bytes takes no time by the store's clock: the gathered saves come
    // every GatherMs, however slow the machine.
    m.Archives.Clock = [] { return qint64(0); };
    windows.boxButtons = {QMessageBox::Yes};
    ClickRow(m.ListBox_Questions, 0);
    QTest::mouseClick(m.CommandButton_DeleteRequest, Qt::LeftButton);
    ASSERT_EQ(Column(m.ListBox_Questions, 0), QStringList{"Tuer"});
    const QStringList kept = {"Keller", "Dach", "Tor", "Tuer"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return TermsOnDisk("NewQuestions.xml") == kept; }, 20000))
        << TermsOnDisk("NewQuestions.xml").join(", ").toStdString();
}

// Closing while the archive's file cannot be written: the list's file keeps the moved question,
// the user is told, and closing again asks before anything is lost; at the session's end, with
// nobody to ask, the list's file keeps it too, marked as on its way. The next start, the archive
// writable again, finishes the move.
TEST_F(ArchiveMoves, ClosingWhileTheArchiveCannotBeSavedKeepsTheMovedQuestionInTheListsFile) {
    for (const bool sessionEnd : {false, true}) {
        SCOPED_TRACE(sessionEnd ? "the session's end" : "Close, twice");
        WriteArchive("NewQuestions.xml", SentQuestion("Keller", "5001") + SentQuestion("Dach", "5002"));
        WriteArchive("MyQuestions.xml", QString());
        TrevaMain& m = StartAsMember();
        Block("MyQuestions.xml");
        {
            ModalWindows windows;
            windows.boxButtons = {QMessageBox::Yes};
            ClickRow(m.ListBox_Questions, 0);
            QTest::mouseClick(m.CommandButton_MoveToArchive, Qt::LeftButton);
            ASSERT_EQ(windows.boxes.size(), 2);
        }
        if (sessionEnd) {
            m.EndSession();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !m.isVisible(); }, 5000));
        } else {
            {
                ModalAnswer told(QMessageBox::Ok);
                EXPECT_FALSE(m.close());
                ASSERT_TRUE(told.answered());
                EXPECT_TRUE(told.text().contains("MyQuestions.xml")) << told.text().toStdString();
                // Nothing is held back: the list's file is saved, with the moved question.
                EXPECT_FALSE(told.text().contains("NewQuestions.xml")) << told.text().toStdString();
            }
            EXPECT_EQ(TermsOnDisk("NewQuestions.xml"), QStringList({"Keller", "Dach"}));
            for (const QMessageBox::StandardButton button : {QMessageBox::No, QMessageBox::Yes}) {
                ModalAnswer asked(button);
                EXPECT_EQ(m.close(), button == QMessageBox::Yes);
                ASSERT_TRUE(asked.answered());
                EXPECT_EQ(TermsOnDisk("NewQuestions.xml"), QStringList({"Keller", "Dach"}));
            }
            EXPECT_FALSE(m.isVisible());
        }
        EXPECT_EQ(TermsOnDisk("NewQuestions.xml"), QStringList({"Keller", "Dach"}));
        main.reset();

        ASSERT_TRUE(QDir().rmdir(Directories::GetDatabasePath("MyQuestions.xml")));
        TrevaMain& again = StartAsMember();
        EXPECT_EQ(Column(again.ListBox_Questions, 0), QStringList{"Dach"});
        EXPECT_EQ(Column(again.ListBox_MyQuestions, 0), QStringList{"Keller"});
        EXPECT_EQ(FilesHolding("Keller"), 1);
        main.reset();
    }
}

// After a move and a search the program is killed (SIGKILL): only what its saves committed is
// left. The next start shows the question once, and moving a copy that a kill between the two
// saves left in both files files it once.
TEST_F(ArchiveMoves, AfterAMoveAndASearchAKilledProgramLeavesTheQuestionOnce) {
    WriteArchive("NewQuestions.xml", Searched("Keller", "7") + Searched("Dach", "8"));
    WriteArchive("MyQuestions.xml", QString());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // No keyring of whoever runs the tests is asked.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtimeDir() + "/no-bus");
    program.setProcessEnvironment(environment);
    program.start(TREVA_MOVE_AND_SEARCH, {});
    ASSERT_TRUE(program.waitForStarted(60000));
    QByteArray output;
    const bool searched = QTest::qWaitFor(
        [&] {
            output += program.readAllStandardOutput();
            return output.contains("searched") || program.state() == QProcess::NotRunning;
        },
        60000);
    ASSERT_TRUE(searched && output.contains("searched")) << program.readAllStandardError().toStdString();
    EXPECT_EQ(SentType(), "search");
    program.kill();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(FilesHolding("Keller"), 1);

    TrevaMain& restarted = StartAsMember();
    EXPECT_EQ(Column(restarted.ListBox_Questions, 0), QStringList{"Dach"});
    EXPECT_EQ(Column(restarted.ListBox_MyQuestions, 0), QStringList{"Keller"});
    main.reset();

    // Both files hold it, as a kill between the archive's save and the list's leaves them; the
    // archive also holds another question of the same term.
    WriteArchive("NewQuestions.xml", Searched("Keller", "7") + Searched("Dach", "8"));
    WriteArchive("MyQuestions.xml", Searched("Keller", "7") + Searched("Keller", "9"));
    TrevaMain& crashed = StartAsMember();
    ASSERT_EQ(crashed.ListBox_MyQuestions->topLevelItemCount(), 2);
    MoveRow(0);
    EXPECT_EQ(Column(crashed.ListBox_MyQuestions, 0), QStringList({"Keller", "Keller"}));
    EXPECT_EQ(Column(crashed.ListBox_MyQuestions, 5), QStringList({"7", "9"}));
    EXPECT_EQ(Column(crashed.ListBox_Questions, 0), QStringList{"Dach"});
}

// A downloaded question with a complete draft answer, as "Send answers" sends it.
QString Downloaded(const QString& id, const QString& term, const QString& draftAndMarks = {}) {
    return "<question pwd=\"pw" + id + "\" asker_id=\"903\" time_asked=\"2004-05-02 12:00:00\"><treva_id>" +
           id + "</treva_id><term>" + term +
           "</term><source_lang>eng</source_lang><target_lang>deu</target_lang>" + draftAndMarks +
           "</question>";
}

QString CompleteDraft(const QString& term, const QString& saved = {}) {
    return "<my_answer><answer_term>" + term +
           "</answer_term><answerer_id>4711</answerer_id><answer_explanation>organ"
           "</answer_explanation><reply_confidence>5</reply_confidence>" +
           (saved.isEmpty() ? QString() : "<saved>" + saved + "</saved>") + "</my_answer>";
}

// The member's answer to a German question, in Russian, as he typed it: Unicode, no charset.
const QString TypedTerm = QString::fromUtf8("Сердце");
// The explanation in German letters that a Russian code page would read otherwise.
const QString TypedExplanation = QString::fromUtf8("Erste Erklärung: Größe für Maße.");

QString RussianDraft(const QString& saved = {}) {
    return "<my_answer><answer_term>" + TypedTerm +
           "</answer_term><answerer_id>4711</answerer_id>"
           "<answer_explanation>" +
           TypedExplanation + "</answer_explanation><reply_confidence>5</reply_confidence>" +
           (saved.isEmpty() ? QString() : "<saved>" + saved + "</saved>") + "</my_answer>";
}

// A downloaded question of German to Russian.
QString GermanToRussian(const QString& id, const QString& term, const QString& draftAndMarks) {
    return Downloaded(id, term, draftAndMarks)
        .replace("<source_lang>eng</source_lang><target_lang>deu</target_lang>",
                 "<source_lang>deu</source_lang><target_lang>rus</target_lang>");
}

// The question of `id` in the body, null for none, and how many questions of that id it holds.
QDomElement QuestionOfId(const QDomElement& body, const QString& id) {
    return QuestionElement::FindQuestion(body, "treva_id", id);
}
int QuestionsOfId(const QDomElement& body, const QString& id) {
    int count = 0;
    for (QDomElement q = body.firstChildElement("question"); !q.isNull();
         q = q.nextSiblingElement("question"))
        count += QuestionElement::ReadField(q, "treva_id") == id ? 1 : 0;
    return count;
}

// The member's answers of the archived question, each as he reads it: term, then explanation.
QStringList OwnAnswersAsRead(const QDomElement& question) {
    QStringList answers;
    const QString source = QuestionElement::ReadField(question, "source_lang");
    const QString target = QuestionElement::ReadField(question, "target_lang");
    for (QDomElement a = DOM_XML_parser::GetXMLNode(question, "answers").firstChildElement("answer");
         !a.isNull(); a = a.nextSiblingElement("answer"))
        if (QuestionElement::ReadField(a, "answerer_id") == "4711")
            answers << QuestionElement::ReadText(a, "answer_term", source, target) + " / " +
                           QuestionElement::ReadWholeText(a, "answer_explanation", source, target);
    return answers;
}

// While the archive of the member's questions cannot be saved, nothing else is held back: after
// a move, two questions sent, a row deleted and a search, the asking list's file holds every one
// of those changes and keeps the moved question. The next start, the archive writable again,
// shows the sent questions with their ids, the deleted row gone, and finishes the move.
TEST_F(ArchiveMoves, WhileTheArchiveCannotBeSavedTheListsFileTakesEveryChangeAndKeepsTheMovedQuestion) {
    WriteArchive("NewQuestions.xml", SentQuestion("Keller", "4001") + Listed("Dach", "") + Listed("Hof", "") +
                                         Searched("Tor", "8") + Searched("Tuer", "9"));
    WriteArchive("MyQuestions.xml", QString());
    TrevaMain& m = StartAsMember();
    // Each click is a pick of its own, never a quick second pick that opens the details.
    qint64 clock = 0;
    m.TestHooks.PickClock = [&clock] { return clock += 10000; };
    Block("MyQuestions.xml");
    {
        ModalWindows windows;
        windows.boxButtons = {QMessageBox::Yes};
        ClickRow(m.ListBox_Questions, 0);
        QTest::mouseClick(m.CommandButton_MoveToArchive, Qt::LeftButton);
        ASSERT_EQ(windows.boxes.size(), 2);
        EXPECT_TRUE(windows.boxes[1].contains("MyQuestions.xml")) << windows.boxes[1].toStdString();
    }
    ASSERT_EQ(Column(m.ListBox_Questions, 0), QStringList({"Dach", "Hof", "Tor", "Tuer"}));
    // In the place it left.
    EXPECT_EQ(TermsOnDisk("NewQuestions.xml"), QStringList({"Keller", "Dach", "Hof", "Tor", "Tuer"}));

    ModalWindows windows;
    m.CheckBox_SendQuestionToAll->setChecked(true);
    ClickRow(m.ListBox_Questions, 0);
    ClickRow(m.ListBox_Questions, 1, Qt::ControlModifier);
    QTest::mouseClick(m.CommandButton_SendQuestions, Qt::LeftButton);
    ASSERT_EQ(SentType(), "send_questions");
    ClickRow(m.ListBox_Questions, 2);
    windows.boxButtons = {QMessageBox::Yes};
    QTest::mouseClick(m.CommandButton_DeleteRequest, Qt::LeftButton);
    ASSERT_EQ(Column(m.ListBox_Questions, 0), QStringList({"Dach", "Hof", "Tuer"}));
    ClickRow(m.ListBox_Questions, 2);
    QTest::mouseClick(m.CommandButton_QuickSearch, Qt::LeftButton);
    ASSERT_EQ(SentType(), "search");
    // The one failing file was told once, at the move; nothing else failed.
    EXPECT_TRUE(windows.boxes.filter("xml").isEmpty()) << windows.boxes.join('\n').toStdString();
    main.reset();

    ASSERT_TRUE(QDir().rmdir(Directories::GetDatabasePath("MyQuestions.xml")));
    TrevaMain& again = StartAsMember();
    EXPECT_EQ(Column(again.ListBox_Questions, 0), QStringList({"Dach", "Hof", "Tuer"}));
    EXPECT_EQ(Column(again.ListBox_Questions, 2).mid(0, 2), QStringList({"T-", "T-"}));
    const QStringList ids = Fields(again.NewQuestionsNode, "treva_id").mid(0, 2);
    EXPECT_TRUE(ids[0].toInt() >= 5001 && ids[1].toInt() >= 5001 && ids[0] != ids[1])
        << ids.join(' ').toStdString();
    EXPECT_EQ(Column(again.ListBox_MyQuestions, 5), QStringList{"4001"});
    EXPECT_EQ(FilesHolding("Keller"), 1);
}

// "Move to archive" is killed (SIGKILL) right after each of its three writes: the asking list's file
// with the question marked as on its way, the archive's file, the list's file without it. The next
// start finishes the move: the question is in the archive's file once, without the mark, and in one
// list; a question of the list that was not moved stays.
TEST_F(ArchiveMoves, MoveToArchiveKilledAfterEachOfItsWritesLeavesTheQuestionInOneList) {
    const struct Step {
        int write;
        bool listedOnDisk;   // the list's file holds the question, marked
        bool archivedOnDisk; // the archive's file holds it
    } steps[] = {{1, true, false}, {2, true, true}, {3, false, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.write);
        WriteArchive("NewQuestions.xml", Searched("Keller", "7") + Searched("Dach", "8"));
        WriteArchive("MyQuestions.xml", QString());
        {
            KilledProgram program(runtimeDir(), {"move", QString::number(step.write)});
            ASSERT_TRUE(program.printed("written")) << program.errors().toStdString();
        }
        const QDomElement listed =
            QuestionElement::FindQuestion(BodyOnDisk("NewQuestions.xml"), "search_id", "7");
        ASSERT_EQ(!listed.isNull(), step.listedOnDisk);
        if (step.listedOnDisk) {
            EXPECT_TRUE(ArchiveLists::OnItsWayToArchive(listed));
        }
        ASSERT_EQ(TermsOnDisk("MyQuestions.xml").count("Keller"), step.archivedOnDisk ? 1 : 0);

        TrevaMain& restarted = StartAsMember();
        EXPECT_EQ(Column(restarted.ListBox_Questions, 0), QStringList{"Dach"});
        EXPECT_EQ(Column(restarted.ListBox_MyQuestions, 0), QStringList{"Keller"});
        EXPECT_EQ(Column(restarted.ListBox_MyQuestions, 5), QStringList{"7"});
        EXPECT_EQ(TermsOnDisk("NewQuestions.xml"), QStringList{"Dach"});
        EXPECT_EQ(TermsOnDisk("MyQuestions.xml"), QStringList{"Keller"});
        EXPECT_FALSE(
            ArchiveLists::OnItsWayToArchive(BodyOnDisk("MyQuestions.xml").firstChildElement("question")));
        EXPECT_FALSE(
            ArchiveLists::OnItsWayToArchive(restarted.MyQuestionsNode.firstChildElement("question")));
        main.reset();
    }
}

// The asking list's file cannot take the mark of a question about to move: the move is told as the
// file's failure and does not happen, neither in the archive's file nor in the window, and the
// question stays the list's, unmarked. Once the file can be written the same move goes through.
TEST_F(ArchiveMoves, AMoveWhoseMarkTheListsFileCannotTakeLeavesTheQuestionInTheList) {
    WriteArchive("NewQuestions.xml", Searched("Dach", "8") + Searched("Keller", "7"));
    WriteArchive("MyQuestions.xml", QString());
    TrevaMain& m = StartAsMember();
    // Each click is a pick of its own, never a quick second pick that opens the details.
    qint64 clock = 0;
    m.TestHooks.PickClock = [&clock] { return clock += 10000; };
    Block("NewQuestions.xml");
    {
        ModalWindows windows;
        windows.boxButtons = {QMessageBox::Yes};
        ClickRow(m.ListBox_Questions, 1);
        QTest::mouseClick(m.CommandButton_MoveToArchive, Qt::LeftButton);
        ASSERT_EQ(windows.boxes.size(), 2) << windows.boxes.join('\n').toStdString();
        EXPECT_TRUE(windows.boxes[1].contains("NewQuestions.xml")) << windows.boxes[1].toStdString();
    }
    EXPECT_EQ(Column(m.ListBox_Questions, 0), QStringList({"Dach", "Keller"}));
    EXPECT_EQ(ListRows::ChosenRow(m.ListBox_Questions), 1);
    EXPECT_EQ(m.ListBox_MyQuestions->topLevelItemCount(), 0);
    EXPECT_TRUE(m.MyQuestionsNode.firstChildElement("question").isNull());
    EXPECT_FALSE(TermsOnDisk("MyQuestions.xml").contains("Keller"));
    for (const char* term : {"Dach", "Keller"}) {
        const QDomElement listed = QuestionElement::FindQuestion(m.NewQuestionsNode, "term", term);
        ASSERT_FALSE(listed.isNull()) << term;
        EXPECT_FALSE(ArchiveLists::OnItsWayToArchive(listed)) << term;
    }

    ASSERT_TRUE(QDir().rmdir(Directories::GetDatabasePath("NewQuestions.xml")));
    MoveRow(1);
    EXPECT_EQ(Column(m.ListBox_Questions, 0), QStringList{"Dach"});
    EXPECT_EQ(Column(m.ListBox_MyQuestions, 0), QStringList{"Keller"});
    EXPECT_EQ(TermsOnDisk("NewQuestions.xml"), QStringList{"Dach"});
    EXPECT_EQ(TermsOnDisk("MyQuestions.xml"), QStringList{"Keller"});
}

// Both lists hold a question without the mark, as files written before the mark existed leave it: its copy in
// the archive is itself, not its twin. The listed copy is searched at the service, from the list and while it
// is edited, and the next move merges the two into one.
TEST_F(ArchiveMoves, AQuestionInBothListsIsSearchedAndMergedByTheNextMove) {
    const struct Road {
        const char* name;
        std::function<void(TrevaMain&)> search;
    } roads[] = {
        {"the list's search",
         [](TrevaMain& m) { QTest::mouseClick(m.CommandButton_QuickSearch, Qt::LeftButton); }},
        {"the edited question's search",
         [](TrevaMain& m) {
             QTest::mouseClick(m.CommandButton_EditQuestion, Qt::LeftButton);
             QTest::mouseClick(m.CommandButton_QuickSearchSingle, Qt::LeftButton);
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        WriteArchive("NewQuestions.xml", Searched("Keller", "7") + Searched("Dach", "8"));
        WriteArchive("MyQuestions.xml", Searched("Keller", "7"));
        TrevaMain& m = StartAsMember();
        // Each click is a pick of its own, never a quick second pick that opens the details.
        qint64 clock = 0;
        m.TestHooks.PickClock = [&clock] { return clock += 10000; };
        m.CheckBox_SuccessMessage->setChecked(false);
        ASSERT_EQ(Column(m.ListBox_Questions, 0), QStringList({"Keller", "Dach"}));
        const qsizetype requests = service.receivedKinds().size();
        {
            ModalWindows windows;
            ClickRow(m.ListBox_Questions, 0);
            road.search(m);
            EXPECT_EQ(service.receivedKinds().mid(requests), QStringList{"search"});
            EXPECT_TRUE(windows.boxes.isEmpty()) << windows.boxes.join('\n').toStdString();
        }
        MoveRow(0);
        EXPECT_EQ(Column(m.ListBox_Questions, 0), QStringList{"Dach"});
        EXPECT_EQ(Column(m.ListBox_MyQuestions, 0), QStringList{"Keller"});
        EXPECT_EQ(FilesHolding("Keller"), 1);
        // The search's time went with the listed copy into the archive's.
        EXPECT_FALSE(
            QuestionElement::ReadField(m.MyQuestionsNode.firstChildElement("question"), "time_searched")
                .isEmpty());
        main.reset();
    }
}

// "Send answers" while the archive of answers cannot be saved: the accepted question leaves the
// downloaded list at once and their file keeps it, told once; once the archive can be written,
// "Download my answers" saves it there and the downloaded questions' file lets it go. The next
// start shows it in one list.
TEST_F(ArchiveMoves, AnAcceptedAnswerTheArchiveCouldNotSaveEndsInOneListOnceItCan) {
    WriteArchive("QuestionsToAnswer.xml", Downloaded("3", "heart", CompleteDraft("Herz")));
    service.addQuestion("<question><treva_id>3</treva_id><term>heart</term><asker_id>903</asker_id>"
                        "<time_asked>2004-05-02 12:00:00</time_asked><answers><answer><answerer_id>900"
                        "</answerer_id><answer_term>Herzen</answer_term></answer><answer><answerer_id>4711"
                        "</answerer_id><answer_term>Herz</answer_term></answer></answers></question>");
    TrevaMain& m = StartAsMember();
    m.MultiPage1->setCurrentIndex(1);
    Block("MyAnswers.xml");
    {
        ModalWindows windows;
        QTest::mouseClick(m.CommandButton_SendAnswers, Qt::LeftButton);
        ASSERT_EQ(SentType(), "send_answers");
        ASSERT_EQ(windows.boxes.size(), 1);
        EXPECT_TRUE(windows.boxes[0].contains("MyAnswers.xml")) << windows.boxes[0].toStdString();
        // The log tells where the accepted answer stands, though success messages are off.
        ASSERT_EQ(windows.contents.size(), 1);
        EXPECT_TRUE(windows.contents[0].contains(
            TextElements::GetText(0, "Miscellaneous", "AnswerNotFiledYet").section(u'\r', 0, 0)))
            << windows.contents[0].toStdString();
        EXPECT_TRUE(windows.contents[0].contains(m.Archives.WhyUnsaved("MyAnswers.xml")))
            << windows.contents[0].toStdString();
    }
    EXPECT_EQ(m.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
    EXPECT_EQ(Column(m.ListBox_MyAnswers, 0), QStringList{"heart"});
    ASSERT_EQ(TermsOnDisk("QuestionsToAnswer.xml"), QStringList{"heart"});

    ASSERT_TRUE(QDir().rmdir(Directories::GetDatabasePath("MyAnswers.xml")));
    {
        ModalWindows windows;
        DownloadMyAnswersOf2004(m, windows);
        ASSERT_EQ(SentType(), "retrieve_my_answers");
        EXPECT_TRUE(windows.boxes.filter("xml").isEmpty()) << windows.boxes.join('\n').toStdString();
    }
    EXPECT_EQ(TermsOnDisk("MyAnswers.xml"), QStringList{"heart"});
    EXPECT_TRUE(TermsOnDisk("QuestionsToAnswer.xml").isEmpty());
    main.reset();

    TrevaMain& again = StartAsMember();
    EXPECT_EQ(again.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
    EXPECT_EQ(Column(again.ListBox_MyAnswers, 0), QStringList{"heart"});
}

// "Send answers" is ended before, during and after each of its writes: killed (SIGKILL) right
// before the drafts on their way reach the file, right after, while the service holds the request
// unanswered, and right after each later write (the downloaded questions with the service's mark,
// the archive of answers, the downloaded questions without the question); and ended by the session
// (SIGTERM) while the service is slow. The draft was confirmed in the answer dialog a moment before,
// or was on disk long before; the service answers with or without the answer's id, and holds the
// answer or not when "Send answers" asks again. The next start asks the service nothing: it files
// each answer whose acceptance reached the file, and shows a draft on its way as such. The next
// "Send answers" settles that one first: an answer the service holds is filed once, as he typed it;
// one it does not hold stays on its way while its request may still reach the service, which that
// click tells, and is sent by the first click after; nothing is sent twice, nor anything by the
// program itself.
TEST_F(ArchiveMoves, SendAnswersEndedBeforeDuringOrAfterEachWriteFilesEachAnswerOnceAndSendsNoneTwice) {
    enum Outcome { NoDraft, Unsent, OnItsWay, Filed };
    enum End { Kill, Hold, Terminate };
    const struct Step {
        const char* what;
        int write; // the kill program's stop: 0 before the first write, N after the Nth
        End end;
        bool confirmedNow; // the draft typed in the answer dialog right before "Send answers"
        bool withoutId;    // the reply leaves out the answer's id
        bool forgotten;    // the service does not hold the answer when "Send answers" asks again
        Outcome outcome;   // at the next start
    } steps[] = {
        {"killed before the drafts on their way are written, the draft on disk", 0, Kill, false, false, false,
         Unsent},
        {"killed before the drafts on their way are written, the draft just typed", 0, Kill, true, false,
         false, NoDraft},
        {"killed once the drafts on their way are written, the draft on disk", 1, Kill, false, false, false,
         OnItsWay},
        {"killed once the drafts on their way are written, the draft just typed", 1, Kill, true, false, false,
         OnItsWay},
        {"killed while the service holds the request, the draft just typed", -1, Hold, true, false, false,
         OnItsWay},
        {"killed while the service holds the request, which it forgot", -1, Hold, false, false, true,
         OnItsWay},
        {"ended by the session while the service is slow", -1, Terminate, false, false, false, OnItsWay},
        {"killed once the service's mark is written, the reply without the id", 2, Kill, true, true, false,
         Filed},
        {"killed once the archive of answers is written, the reply without the id", 3, Kill, false, true,
         false, Filed},
        {"killed once the archive of answers is written, the draft just typed", 3, Kill, true, false, false,
         Filed},
        {"killed once the question left the downloaded ones, the reply without the id", 4, Kill, false, true,
         false, Filed},
    };
    const QString serviceQuestion =
        "<question><treva_id>3</treva_id><term>heart</term><asker_id>903</asker_id>"
        "<time_asked>2004-05-02 12:00:00</time_asked><source_lang>deu</source_lang>"
        "<target_lang>rus</target_lang><status>open</status></question>";
    // A request of the kind the test holds gets no answer while `holding` lasts.
    bool holding = false;
    server.setHandler([this, &holding](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Response response = service.handle(request.method, request.target);
        response.hang = holding && service.receivedKinds().constLast() == "send_answers";
        return response;
    });
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        service.replaceQuestion("3", serviceQuestion);
        service.setAnswerSwitches({{}, {}, false, {}, step.withoutId});
        WriteArchive("QuestionsToAnswer.xml",
                     GermanToRussian("3", "heart", step.confirmedNow ? QString() : RussianDraft()));
        WriteArchive("MyAnswers.xml", QString());
        WriteArchive("NewQuestions.xml", QString());
        const qsizetype before = service.receivedKinds().count("send_answers");
        holding = step.end != Kill;
        {
            KilledProgram program(runtimeDir(), {step.confirmedNow ? "answer-and-send" : "send-answers",
                                                 QString::number(step.write)});
            if (step.end == Kill) {
                ASSERT_TRUE(program.printed("written")) << program.errors().toStdString();
            } else {
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return service.receivedKinds().count("send_answers") > before; }, 10000))
                    << program.errors().toStdString();
                if (step.end == Terminate) {
                    EXPECT_TRUE(program.terminated()) << program.errors().toStdString();
                }
            }
        }
        holding = false;
        // The question he filed on the asking list a moment before is on disk as soon as anything of
        // "Send answers" is.
        if (step.confirmedNow && step.write != 0) {
            EXPECT_TRUE(TermsOnDisk("NewQuestions.xml").contains("barn"));
        }
        const qsizetype sent = service.receivedKinds().count("send_answers") - before;
        EXPECT_EQ(sent, step.write == 0 || step.write == 1 ? 0 : 1);
        if (step.forgotten)
            service.replaceQuestion("3", serviceQuestion);

        const QString typed =
            step.confirmedNow ? QString("Scheune / a farm building") : TypedTerm + " / " + TypedExplanation;
        const qsizetype asked = service.requestCount();
        TrevaMain& restarted = StartAsMember();
        restarted.MultiPage1->setCurrentIndex(1);
        // The start asked the service nothing.
        EXPECT_EQ(service.requestCount(), asked);
        const QDomElement downloaded = QuestionOfId(restarted.QuestionsToAnswerNode, "3");
        const QDomElement archived = QuestionOfId(restarted.MyAnswersNode, "3");
        // Whether "Send answers" is to send the answer: the service did not take it, or forgot it.
        const bool toSend =
            step.outcome == Unsent || (step.outcome == OnItsWay && (sent == 0 || step.forgotten));
        switch (step.outcome) {
        case NoDraft:
            ASSERT_FALSE(downloaded.isNull());
            EXPECT_TRUE(DOM_XML_parser::GetXMLNode(downloaded, "my_answer").isNull());
            EXPECT_FALSE(restarted.CommandButton_SendAnswers->isEnabled());
            EXPECT_TRUE(archived.isNull());
            break;
        case Unsent:
            ASSERT_FALSE(downloaded.isNull());
            EXPECT_FALSE(AnswerSending::IsOnItsWay(downloaded));
            EXPECT_FALSE(AnswerSending::IsAccepted(downloaded));
            EXPECT_TRUE(AnswerSending::IsSendable(restarted, downloaded));
            EXPECT_TRUE(restarted.CommandButton_SendAnswers->isEnabled());
            EXPECT_EQ(Column(restarted.ListBox_DownloadedQuestions, 2), QStringList{"+"});
            EXPECT_TRUE(archived.isNull());
            EXPECT_TRUE(QuestionOfId(BodyOnDisk("QuestionsToAnswer.xml"), "3")
                            .firstChildElement("my_answer")
                            .firstChildElement("on_its_way")
                            .isNull());
            break;
        case OnItsWay:
            ASSERT_FALSE(downloaded.isNull());
            EXPECT_TRUE(AnswerSending::IsOnItsWay(downloaded));
            EXPECT_FALSE(AnswerSending::IsSendable(restarted, downloaded));
            EXPECT_TRUE(restarted.CommandButton_SendAnswers->isEnabled());
            EXPECT_EQ(Column(restarted.ListBox_DownloadedQuestions, 2), QStringList{"T?"});
            EXPECT_TRUE(archived.isNull());
            break;
        case Filed:
            EXPECT_TRUE(downloaded.isNull());
            EXPECT_EQ(restarted.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
            EXPECT_FALSE(restarted.CommandButton_SendAnswers->isEnabled());
            break;
        }
        // "Send answers" settles a draft on its way first, and sends only what is a draft to send.
        {
            ModalWindows windows;
            // With nothing to send the button is off: the operation itself says so.
            if (step.outcome == NoDraft || step.outcome == Filed) {
                AnswerSending::SendAnswers(restarted);
                EXPECT_EQ(windows.boxes, QStringList{ModalAnswer::asShown(OwnText("NoAnswers"))});
            } else {
                if (step.outcome == OnItsWay && toSend) {
                    // A program that died waiting knows no end of its round trip: the request may
                    // still arrive, for ten minutes after the time-out since it left.
                    QTest::mouseClick(restarted.CommandButton_SendAnswers, Qt::LeftButton);
                    EXPECT_EQ(service.receivedKinds().count("send_answers") - before, sent);
                    EXPECT_EQ(Column(restarted.ListBox_DownloadedQuestions, 2), QStringList{"T?"});
                    const QString notYet = OwnText("AnswerNotAtServiceYet");
                    ASSERT_EQ(windows.contents.size(), 1);
                    EXPECT_TRUE(windows.contents[0].contains(notYet.left(notYet.indexOf("{v1}"))))
                        << windows.contents[0].toStdString();
                    QuietTimePassed(restarted.QuestionsToAnswerNode);
                }
                QTest::mouseClick(restarted.CommandButton_SendAnswers, Qt::LeftButton);
            }
        }
        EXPECT_EQ(service.receivedKinds().count("send_answers") - before, sent + (toSend ? 1 : 0));
        if (step.outcome != NoDraft) {
            EXPECT_TRUE(QuestionOfId(restarted.QuestionsToAnswerNode, "3").isNull());
            EXPECT_EQ(Column(restarted.ListBox_MyAnswers, 0), QStringList{"heart"});
            EXPECT_EQ(OwnAnswersAsRead(QuestionOfId(restarted.MyAnswersNode, "3")), QStringList{typed});
            EXPECT_EQ(OwnAnswersAsRead(QuestionOfId(BodyOnDisk("MyAnswers.xml"), "3")), QStringList{typed});
            EXPECT_EQ(QuestionsOfId(BodyOnDisk("MyAnswers.xml"), "3"), 1);
            EXPECT_EQ(QuestionsOfId(BodyOnDisk("QuestionsToAnswer.xml"), "3"), 0);
        }
        main.reset();
    }
    service.serveOn(server);
}

// A second answer to a question the archive already holds, accepted by the service before the
// program died: the start files it beside his earlier answer, and an answer the archive already
// holds as the service stored it is not filed a second time.
TEST_F(ArchiveMoves, AnAcceptedSecondAnswerToAnArchivedQuestionIsFiledBesideTheFirstAndOnlyOnce) {
    const auto serviceCopy = [](const QString& id, const QString& term, const QString& explanation) {
        return "<answer><reply_id>" + id + "</reply_id><answerer_id>4711</answerer_id><answer_term>" +
               Unicode::AnsiToUnicode(term.toUtf8()) + "</answer_term><answer_explanation>" +
               Unicode::AnsiToUnicode(explanation.toUtf8()) +
               "</answer_explanation><reply_confidence>2</reply_confidence><charset>utf-8</charset></answer>";
    };
    const struct Case {
        const char* what;
        QString archived;
        QStringList expected;
    } cases[] = {
        {"his earlier answer only",
         serviceCopy("r2", TypedTerm, "earlier"),
         {TypedTerm + " / earlier", TypedTerm + " / " + TypedExplanation}},
        {"this very answer as the service stored it",
         serviceCopy("r5", TypedTerm, TypedExplanation),
         {TypedTerm + " / " + TypedExplanation}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteArchive("QuestionsToAnswer.xml",
                     GermanToRussian("3", "heart", RussianDraft("2004-05-03 10:00:00")));
        WriteArchive("MyAnswers.xml",
                     "<question time_asked=\"2004-05-02 12:00:00\"><treva_id>3</treva_id><term>heart"
                     "</term><source_lang>deu</source_lang><target_lang>rus</target_lang><answers>" +
                         c.archived + "</answers></question>");
        TrevaMain& m = StartAsMember();
        m.MultiPage1->setCurrentIndex(1);
        EXPECT_EQ(m.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
        QStringList own = OwnAnswersAsRead(QuestionOfId(m.MyAnswersNode, "3"));
        own.sort();
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(own, expected);
        EXPECT_EQ(QuestionsOfId(BodyOnDisk("MyAnswers.xml"), "3"), 1);
        QStringList onDisk = OwnAnswersAsRead(QuestionOfId(BodyOnDisk("MyAnswers.xml"), "3"));
        onDisk.sort();
        EXPECT_EQ(onDisk, expected);
        EXPECT_EQ(QuestionsOfId(BodyOnDisk("QuestionsToAnswer.xml"), "3"), 0);
        main.reset();
    }
}

// A download merged the service's copy of his accepted answer into the downloaded question before
// the question moved, or into the archived question it moves to: the start files the question with
// that answer once, whether or not the copy carries the service's id.
TEST_F(ArchiveMoves, AMarkedQuestionHoldingTheServicesCopyOfItsAnswerIsFiledWithItOnce) {
    const QString utf8 = "<answer_term>" + Unicode::AnsiToUnicode(TypedTerm.toUtf8()) +
                         "</answer_term><answer_explanation>" +
                         Unicode::AnsiToUnicode(TypedExplanation.toUtf8()) + "</answer_explanation>";
    for (const bool archived : {false, true})
        for (const QString& id : {QString("<reply_id>r3</reply_id>"), QString()}) {
            SCOPED_TRACE(std::string(archived ? "in the archived question" : "in the downloaded question") +
                         (id.isEmpty() ? ", without its id" : ", with its id"));
            const QString copy =
                "<answers><answer>" + id + "<answerer_id>4711</answerer_id>" + utf8 +
                "<time_posted>2004-05-03 10:00:00</time_posted><charset>utf-8</charset></answer>"
                "</answers>";
            WriteArchive("QuestionsToAnswer.xml", GermanToRussian("3", "heart",
                                                                  (archived ? QString() : copy) +
                                                                      RussianDraft("2004-05-03 10:00:00")));
            WriteArchive("MyAnswers.xml", archived ? GermanToRussian("3", "heart", copy) : QString());
            TrevaMain& m = StartAsMember();
            EXPECT_EQ(m.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
            const QStringList typed{TypedTerm + " / " + TypedExplanation};
            EXPECT_EQ(OwnAnswersAsRead(QuestionOfId(m.MyAnswersNode, "3")), typed);
            EXPECT_EQ(OwnAnswersAsRead(QuestionOfId(BodyOnDisk("MyAnswers.xml"), "3")), typed);
            main.reset();
        }
}

// The archive of answers cannot be written through "Send answers" and through closing, which the
// member ends with "Close anyway": the downloaded questions' file keeps the accepted question with
// its mark, and the next start, the archive writable again, files it, once, as he typed it.
TEST_F(ArchiveMoves, AnAnswerTheArchiveCouldNotSaveUntilClosingIsFiledAtTheNextStart) {
    WriteArchive("QuestionsToAnswer.xml", GermanToRussian("3", "heart", RussianDraft()));
    WriteArchive("MyAnswers.xml", QString());
    TrevaMain& m = StartAsMember();
    m.MultiPage1->setCurrentIndex(1);
    Block("MyAnswers.xml");
    {
        ModalWindows windows;
        QTest::mouseClick(m.CommandButton_SendAnswers, Qt::LeftButton);
        ASSERT_EQ(SentType(), "send_answers");
        ASSERT_EQ(windows.boxes.size(), 1);
        EXPECT_TRUE(windows.boxes[0].contains("MyAnswers.xml")) << windows.boxes[0].toStdString();
    }
    EXPECT_EQ(m.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
    {
        ModalAnswer told(QMessageBox::Ok);
        EXPECT_FALSE(m.close());
        ASSERT_TRUE(told.answered());
        EXPECT_TRUE(told.text().contains("MyAnswers.xml")) << told.text().toStdString();
    }
    {
        ModalAnswer anyway(QMessageBox::Yes);
        EXPECT_TRUE(m.close());
        ASSERT_TRUE(anyway.answered());
    }
    EXPECT_TRUE(AnswerSending::IsAccepted(QuestionOfId(BodyOnDisk("QuestionsToAnswer.xml"), "3")));
    main.reset();

    ASSERT_TRUE(QDir().rmdir(Directories::GetDatabasePath("MyAnswers.xml")));
    TrevaMain& again = StartAsMember();
    again.MultiPage1->setCurrentIndex(1);
    EXPECT_EQ(again.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
    EXPECT_FALSE(again.CommandButton_SendAnswers->isEnabled());
    EXPECT_EQ(Column(again.ListBox_MyAnswers, 0), QStringList{"heart"});
    EXPECT_EQ(OwnAnswersAsRead(QuestionOfId(again.MyAnswersNode, "3")),
              QStringList{TypedTerm + " / " + TypedExplanation});
    EXPECT_EQ(QuestionsOfId(BodyOnDisk("MyAnswers.xml"), "3"), 1);
    EXPECT_EQ(QuestionsOfId(BodyOnDisk("QuestionsToAnswer.xml"), "3"), 0);
}

// An accepted answer left among the downloaded questions, and at the next start the archive of
// answers is gone and its folder cannot be written: the start tells once that it cannot be written.
TEST_F(ArchiveMoves, AnArchiveOfAnswersTheStartCannotCreateIsToldOnceThoughAnAnswerWaitsForIt) {
    WriteArchive("QuestionsToAnswer.xml", GermanToRussian("3", "heart", RussianDraft()));
    WriteArchive("MyAnswers.xml", QString());
    TrevaMain& m = StartAsMember();
    m.MultiPage1->setCurrentIndex(1);
    Block("MyAnswers.xml");
    {
        ModalWindows windows;
        QTest::mouseClick(m.CommandButton_SendAnswers, Qt::LeftButton);
        ASSERT_EQ(SentType(), "send_answers");
    }
    {
        ModalWindows windows;
        windows.boxButtons = {QMessageBox::Ok, QMessageBox::Yes};
        EXPECT_FALSE(m.close());
        EXPECT_TRUE(m.close());
    }
    ASSERT_TRUE(AnswerSending::IsAccepted(QuestionOfId(BodyOnDisk("QuestionsToAnswer.xml"), "3")));
    main.reset();

    const QString path = Directories::GetDatabasePath("MyAnswers.xml");
    ASSERT_TRUE(QDir().rmdir(path));
    const QString folder = QFileInfo(path).absolutePath();
    const QFileDevice::Permissions writable = QFile::permissions(folder);
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QStringList told;
    {
        const WithoutPermissionOverride asOrdinaryUser;
        ASSERT_TRUE(asOrdinaryUser.ok());
        ModalWindows windows;
        StartAsMember();
        told = windows.boxes;
    }
    ASSERT_TRUE(QFile::setPermissions(folder, writable));
    EXPECT_EQ(told.filter("MyAnswers.xml").size(), 1) << told.join("\n---\n").toStdString();
}

// At the start nothing but the draft's own mark moves a downloaded question, whoever the member is:
// with his id unknown, known without an answer of his in the archive, or known with an older answer
// of his of the same term there. The unsent draft stays as he typed it and can be sent; no answer of
// the archive, another member's least of all, becomes his draft; the answer he sent, German to
// Russian, is filed as he typed it.
TEST_F(ArchiveMoves, AtTheStartOnlyTheServicesMarkMovesAQuestionAndNoDraftTakesAnArchivedAnswer) {
    const QString utf8Term = Unicode::AnsiToUnicode(TypedTerm.toUtf8());
    const QString others = "<answer><reply_id>r1</reply_id><answerer_id>900</answerer_id><answer_term>Herzen"
                           "</answer_term><answer_explanation>x</answer_explanation><reply_confidence>3"
                           "</reply_confidence><charset>utf-8</charset></answer>";
    const QString older = "<answer><reply_id>r2</reply_id><answerer_id>4711</answerer_id><answer_term>" +
                          utf8Term +
                          "</answer_term><answer_explanation>earlier</answer_explanation><reply_confidence>2"
                          "</reply_confidence><charset>utf-8</charset></answer>";
    const struct Case {
        const char* what;
        QString memberId;
        QString answers;
    } cases[] = {
        {"the member not known", "", others},
        {"no answer of his", "4711", others},
        {"his older answer of the same term", "4711", others + older},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString unsent = GermanToRussian("3", "heart", RussianDraft());
        WriteArchive("QuestionsToAnswer.xml",
                     unsent + GermanToRussian("4", "lung", RussianDraft("2004-05-03 10:00:00")));
        WriteArchive("MyAnswers.xml",
                     "<question time_asked=\"2004-05-02 12:00:00\"><treva_id>3</treva_id><term>heart"
                     "</term><source_lang>deu</source_lang><target_lang>rus</target_lang><answers>" +
                         c.answers + "</answers></question>");
        EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserID", c.memberId));
        QDomDocument written;
        ASSERT_TRUE(written.setContent("<q>" + unsent + "</q>"));
        const QString draftBefore =
            XmlWriter::Text(DOM_XML_parser::GetXMLNode(written.documentElement(), "question/my_answer"));

        TrevaMain& m = StartAsMember();
        m.MultiPage1->setCurrentIndex(1);
        EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 4), QStringList{"3"});
        EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 2), QStringList{"+"});
        const QDomElement question = QuestionOfId(m.QuestionsToAnswerNode, "3");
        EXPECT_EQ(XmlWriter::Text(DOM_XML_parser::GetXMLNode(question, "my_answer")), draftBefore);
        EXPECT_EQ(QuestionElement::ReadText(DOM_XML_parser::GetXMLNode(question, "my_answer"), "answer_term",
                                            question),
                  TypedTerm);
        EXPECT_TRUE(m.CommandButton_SendAnswers->isEnabled());
        // The archived question keeps its answers; the sent one is filed as typed.
        const QDomElement archived = QuestionOfId(m.MyAnswersNode, "3");
        EXPECT_EQ(DOM_XML_parser::GetXMLNode(archived, "answers").elementsByTagName("answer").size(),
                  c.answers == others ? 1 : 2);
        EXPECT_EQ(OwnAnswersAsRead(QuestionOfId(m.MyAnswersNode, "4")),
                  QStringList{TypedTerm + " / " + TypedExplanation});
        EXPECT_EQ(QuestionsOfId(BodyOnDisk("QuestionsToAnswer.xml"), "4"), 0);
        EXPECT_EQ(QuestionsOfId(BodyOnDisk("MyAnswers.xml"), "4"), 1);

        // The unsent draft goes out as he typed it.
        {
            ModalWindows windows;
            QTest::mouseClick(m.CommandButton_SendAnswers, Qt::LeftButton);
        }
        ASSERT_EQ(SentType(), "send_answers");
        EXPECT_EQ(Sent("body/question/my_answer/answer_term"), TypedTerm);
        EXPECT_EQ(Sent("body/question/my_answer/answer_explanation"), TypedExplanation);
        EXPECT_EQ(OwnAnswersAsRead(QuestionOfId(m.MyAnswersNode, "3")).value(0),
                  TypedTerm + " / " + TypedExplanation);
        main.reset();
    }
}

// The service accepted the answer, but the downloaded questions' file could not take the mark: the
// question stays, its draft the answer as sent. It lists as the member's answer, not one to send;
// the answer dialog shows it as sent and OK changes nothing, "Send answers" stays off; "New answer"
// starts a draft of its own beside it, which can be sent.
TEST_F(ArchiveMoves, AnAcceptedDraftOpensAsSentAndANewAnswerIsADraftOfItsOwn) {
    WriteArchive("QuestionsToAnswer.xml", GermanToRussian("3", "heart", RussianDraft()));
    WriteArchive("MyAnswers.xml", QString());
    TrevaMain& m = StartAsMember();
    ASSERT_NO_FATAL_FAILURE(SendAnswersWhoseAcceptanceTheListCannotTake(m));
    ASSERT_EQ(Column(m.ListBox_DownloadedQuestions, 4), QStringList{"3"});
    EXPECT_FALSE(m.CommandButton_SendAnswers->isEnabled());
    ClickRow(m.ListBox_DownloadedQuestions, 0);
    EXPECT_EQ(m.CommandButton_Answer->text(), OwnText("Button_Answer"));
    Grab(&m, "answering-accepted-draft");
    const QStringList shown = Column(m.ListBox_AnswersQuesToAns, 3);
    EXPECT_TRUE(shown.contains("[" + OwnText("Me") + "] ")) << shown.join('|').toStdString();
    EXPECT_FALSE(shown.join('|').contains(OwnText("NotYetSent"))) << shown.join('|').toStdString();

    const QString before = XmlWriter::Text(m.QuestionsToAnswerNode);
    {
        ModalWindows windows;
        QStringList seen;
        windows.answers["AnswerQuestion"] = [&seen](QWidget* modal) {
            auto* dialog = static_cast<AnswerQuestion*>(modal);
            seen << dialog->TextBox_Answer->text() << dialog->Frame_Answer->title()
                 << QString::number(dialog->TextBox_Answer->isReadOnly())
                 << QString::number(dialog->OptionButton_Confidence1->isEnabled());
            Grab(dialog, "answer-accepted");
            QTest::keyClicks(dialog->TextBox_Answer, "x");
            ClickLater(dialog->CommandButton_OK);
        };
        QTest::mouseClick(m.CommandButton_Answer, Qt::LeftButton);
        EXPECT_EQ(seen, QStringList({TypedTerm, OwnText("Frame_AnswerSent"), "1", "0"}));
    }
    EXPECT_EQ(XmlWriter::Text(m.QuestionsToAnswerNode), before);
    EXPECT_FALSE(m.CommandButton_SendAnswers->isEnabled());

    {
        ModalWindows windows;
        QString offered;
        windows.answers["AnswerQuestion"] = [&offered](QWidget* modal) {
            auto* dialog = static_cast<AnswerQuestion*>(modal);
            offered = dialog->CommandButton_Clear->text();
            // A dialog that offers no new answer is left as it is.
            if (offered != OwnText("Button_NewAnswer")) {
                ClickLater(dialog->CommandButton_Cancel);
                return;
            }
            dialog->CommandButton_Clear->click();
            QTest::keyClicks(dialog->TextBox_Answer, "Kern");
            QTest::keyClicks(dialog->TextBox_Explanation, "the core");
            dialog->OptionButton_Confidence2->click();
            ClickLater(dialog->CommandButton_OK);
        };
        QTest::mouseClick(m.CommandButton_Answer, Qt::LeftButton);
        ASSERT_EQ(offered, OwnText("Button_NewAnswer"));
    }
    EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 4), QStringList({"3", "3"}));
    // The answer sent is marked apart from the draft to send.
    EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 2), QStringList({"T+", "+"}));
    Grab(&m, "answering-accepted-and-new-answer");
    EXPECT_TRUE(m.CommandButton_SendAnswers->isEnabled());
    const QDomElement sentOne = m.QuestionsToAnswerNode.firstChildElement("question");
    EXPECT_TRUE(AnswerSending::IsAccepted(sentOne));
    EXPECT_EQ(QuestionElement::ReadField(sentOne, "my_answer/answer_term"), TypedTerm);
    const QDomElement newOne = sentOne.nextSiblingElement("question");
    EXPECT_FALSE(AnswerSending::IsAccepted(newOne));
    EXPECT_EQ(QuestionElement::ReadField(newOne, "my_answer/answer_term"), "Kern");

    // Sent, the new answer and the accepted one both reach the archive of answers, each once.
    {
        ModalWindows windows;
        QTest::mouseClick(m.CommandButton_SendAnswers, Qt::LeftButton);
    }
    EXPECT_EQ(Sent("body/question/my_answer/answer_term"), "Kern");
    EXPECT_EQ(m.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
    EXPECT_EQ(OwnAnswersAsRead(QuestionOfId(m.MyAnswersNode, "3")).size(), 2);
    EXPECT_EQ(QuestionsOfId(BodyOnDisk("MyAnswers.xml"), "3"), 1);
    EXPECT_EQ(QuestionsOfId(BodyOnDisk("QuestionsToAnswer.xml"), "3"), 0);
}

// While a question whose answer the service accepted waits for its move, the member answers its
// "New answer" copy: the details opened on the accepted question follow the copy once "New answer"
// made it, and their answer button opens the copy again; "Update" asks for the id once, and the
// answers it brings reach the copy, which stays when the accepted question moves. In German.
TEST_F(ArchiveMoves, TheNewAnswerCopyOfAnAcceptedQuestionIsTheQuestionTheMemberAnswers) {
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", "1"));
    EXPECT_TRUE(Variables::SaveSetting("DownloadQuestions", "LanguagePairs", "1031,1049"));
    WriteArchive("QuestionsToAnswer.xml", GermanToRussian("3", "heart", RussianDraft()));
    WriteArchive("MyAnswers.xml", QString());
    TrevaMain& m = StartAsMember();
    m.CheckBox_SuccessMessage->setChecked(false);
    ASSERT_NO_FATAL_FAILURE(SendAnswersWhoseAcceptanceTheListCannotTake(m));
    ASSERT_EQ(Column(m.ListBox_DownloadedQuestions, 2), QStringList{"T+"});
    const QDomElement accepted = QuestionOfId(m.QuestionsToAnswerNode, "3");
    ASSERT_TRUE(AnswerSending::IsAccepted(accepted));

    ClickRow(m.ListBox_DownloadedQuestions, 0);
    QDomElement shownAfterNewAnswer;
    QStringList listedAfterNewAnswer;
    QString openedAgain;
    bool openedAgainReadOnly = true;
    {
        ModalAnswer details([&](QWidget* modal) {
            QCoreApplication::processEvents();
            auto* dialog = qobject_cast<QuestionDetails*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->objectName().toStdString();
            ASSERT_EQ(dialog->QuestionNode, accepted);
            {
                ModalAnswer answer([](QWidget* inner) {
                    QCoreApplication::processEvents();
                    auto* answering = qobject_cast<AnswerQuestion*>(inner);
                    ASSERT_NE(answering, nullptr);
                    answering->CommandButton_Clear->click();
                    QTest::keyClicks(answering->TextBox_Answer, "Kern");
                    QTest::keyClicks(answering->TextBox_Explanation, "the core");
                    answering->OptionButton_Confidence2->click();
                    answering->CommandButton_OK->click();
                });
                QTest::mouseClick(dialog->CommandButton_Answer, Qt::LeftButton);
                EXPECT_TRUE(answer.answered());
            }
            shownAfterNewAnswer = dialog->QuestionNode;
            for (int row = 0; row < dialog->ListBox_Answers->topLevelItemCount(); ++row)
                listedAfterNewAnswer << dialog->ListBox_Answers->topLevelItem(row)->text(0);
            Grab(dialog, "details-follow-new-answer");
            {
                ModalAnswer again([&](QWidget* inner) {
                    QCoreApplication::processEvents();
                    auto* answering = qobject_cast<AnswerQuestion*>(inner);
                    ASSERT_NE(answering, nullptr);
                    openedAgain = answering->TextBox_Answer->text();
                    openedAgainReadOnly = answering->TextBox_Answer->isReadOnly();
                    answering->reject();
                });
                QTest::mouseClick(dialog->CommandButton_Answer, Qt::LeftButton);
                EXPECT_TRUE(again.answered());
            }
            dialog->reject();
        });
        QTest::mouseClick(m.CommandButton_MoreQuesToAns, Qt::LeftButton);
        ASSERT_TRUE(details.answered());
    }
    ASSERT_EQ(Column(m.ListBox_DownloadedQuestions, 4), QStringList({"3", "3"}));
    const QDomElement copy = accepted.nextSiblingElement("question");
    ASSERT_FALSE(AnswerSending::IsAccepted(copy));
    EXPECT_EQ(shownAfterNewAnswer, copy);
    // The copy's one answer: the new draft, not yet sent.
    ASSERT_EQ(listedAfterNewAnswer.size(), 1);
    EXPECT_TRUE(listedAfterNewAnswer[0].endsWith(OwnText("NotYetSent") + ":] Kern"))
        << listedAfterNewAnswer[0].toStdString();
    EXPECT_EQ(openedAgain, "Kern");
    EXPECT_FALSE(openedAgainReadOnly);
    EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 2), QStringList({"T+", "+"}));
    Grab(&m, "answering-accepted-and-new-answer");

    // Another member's answer arrives at the service.
    service.addQuestion("<question><treva_id>3</treva_id><term>heart</term><asker_id>903</asker_id>"
                        "<time_asked>2004-05-02 12:00:00</time_asked><source_lang>deu</source_lang>"
                        "<target_lang>rus</target_lang><status>open</status><answers><answer><reply_id>r9"
                        "</reply_id><answerer_id>900</answerer_id><answer_term>Herzchen</answer_term>"
                        "</answer></answers></question>");
    {
        ModalWindows windows;
        QTest::mouseClick(m.CommandButton_Update, Qt::LeftButton);
        ASSERT_EQ(SentType(), "retrieve_questions");
    }
    QStringList asked;
    const QDomElement ids =
        DOM_XML_parser::GetXMLNode(service.lastRequest().documentElement(), "body/query/update/ids");
    for (QDomElement id = ids.firstChildElement("id"); !id.isNull(); id = id.nextSiblingElement("id"))
        asked << id.text();
    EXPECT_EQ(asked, QStringList{"3"});
    // The accepted question moved; the copy stays, with the new answer and the draft.
    EXPECT_EQ(QuestionsOfId(m.MyAnswersNode, "3"), 1);
    ASSERT_EQ(QuestionsOfId(m.QuestionsToAnswerNode, "3"), 1);
    EXPECT_EQ(QuestionOfId(m.QuestionsToAnswerNode, "3"), copy);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(copy, "answers/answer/answer_term"), "Herzchen");
    EXPECT_EQ(QuestionElement::ReadField(copy, "my_answer/answer_term"), "Kern");
    EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 2), QStringList{"+"});
}

// An accepted question has one "New answer" copy: "New answer" on the accepted question, while the
// copy holds his new draft, reaches that draft, from the page's answer button, from the row's double
// click, from the answering key and from the details' answer button. The draft is shown to go on
// with, and what he adds goes into it; no second copy of the question is made, and the details
// follow the copy.
TEST_F(ArchiveMoves, ANewAnswerToAnAcceptedQuestionReachesItsCopyOnEveryRoad) {
    WriteArchive("QuestionsToAnswer.xml", GermanToRussian("3", "heart", RussianDraft()));
    WriteArchive("MyAnswers.xml", QString());
    TrevaMain& m = StartAsMember();
    ASSERT_NO_FATAL_FAILURE(SendAnswersWhoseAcceptanceTheListCannotTake(m));
    const QDomElement accepted = QuestionOfId(m.QuestionsToAnswerNode, "3");
    ASSERT_TRUE(AnswerSending::IsAccepted(accepted));
    // Each click is a pick of its own.
    qint64 clock = 0;
    m.TestHooks.PickClock = [&clock] { return clock += 10000; };

    // What the answer dialog shows once "New answer" is pressed on the accepted question, and what
    // is typed on.
    struct Seen {
        QString answer;
        bool readOnly = true;
        QString frame;
    };
    const auto newAnswer = [](Seen& seen, const QString& typed) {
        return [&seen, typed](QWidget* modal) {
            QCoreApplication::processEvents();
            auto* dialog = qobject_cast<AnswerQuestion*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->objectName().toStdString();
            ASSERT_EQ(dialog->CommandButton_Clear->text(), OwnText("Button_NewAnswer"));
            dialog->CommandButton_Clear->click();
            seen = {dialog->TextBox_Answer->text(), dialog->TextBox_Answer->isReadOnly(),
                    dialog->Frame_Answer->title()};
            Grab(dialog, "answer-new-answer-" + QString(seen.answer.isEmpty() ? "copied" : "reached"));
            dialog->TextBox_Answer->end(false);
            QTest::keyClicks(dialog->TextBox_Answer, typed);
            if (seen.answer.isEmpty()) {
                QTest::keyClicks(dialog->TextBox_Explanation, "the core");
                dialog->OptionButton_Confidence2->click();
            }
            dialog->CommandButton_OK->click();
        };
    };
    ClickRow(m.ListBox_DownloadedQuestions, 0);
    {
        Seen seen;
        ModalAnswer answer(newAnswer(seen, "Kern"));
        QTest::mouseClick(m.CommandButton_Answer, Qt::LeftButton);
        ASSERT_TRUE(answer.answered());
        ASSERT_TRUE(seen.answer.isEmpty());
    }
    ASSERT_EQ(Column(m.ListBox_DownloadedQuestions, 4), QStringList({"3", "3"}));
    const QDomElement copy = accepted.nextSiblingElement("question");
    ASSERT_EQ(QuestionElement::ReadField(copy, "my_answer/answer_term"), "Kern");

    const struct Road {
        const char* name;
        std::function<void(TrevaMain&, Seen&, const QString&)> answer;
    } roads[] = {
        {"the page's answer button",
         [&newAnswer](TrevaMain& w, Seen& seen, const QString& typed) {
             ModalAnswer answer(newAnswer(seen, typed));
             QTest::mouseClick(w.CommandButton_Answer, Qt::LeftButton);
             EXPECT_TRUE(answer.answered());
         }},
        {"the row's double click",
         [&newAnswer](TrevaMain& w, Seen& seen, const QString& typed) {
             ModalAnswer answer(newAnswer(seen, typed));
             QTreeWidget* list = w.ListBox_DownloadedQuestions;
             const QRect rect = list->visualItemRect(list->topLevelItem(0));
             const QPoint at(rect.left() + 5, rect.center().y());
             // The view takes a double click only after a press on the same row, as the user makes it.
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
             EXPECT_TRUE(answer.answered());
         }},
        {"the answering key",
         [&newAnswer](TrevaMain& w, Seen& seen, const QString& typed) {
             // The key codes come with the desktop integration, as the program hands it in.
             DesktopIntegration desktop(w, KeyEventsCode::FormSources(), nullptr);
             w.SetDesktopDialogs(&desktop);
             ModalAnswer answer(newAnswer(seen, typed));
             w.ListBox_DownloadedQuestions->setFocus();
             QTest::keyClick(w.ListBox_DownloadedQuestions, Qt::Key_F8);
             w.SetDesktopDialogs(nullptr);
             EXPECT_TRUE(answer.answered());
         }},
        {"the details' answer button",
         [&newAnswer, accepted, copy](TrevaMain& w, Seen& seen, const QString& typed) {
             ModalAnswer details([&](QWidget* modal) {
                 QCoreApplication::processEvents();
                 auto* dialog = qobject_cast<QuestionDetails*>(modal);
                 ASSERT_NE(dialog, nullptr) << modal->objectName().toStdString();
                 ASSERT_EQ(dialog->QuestionNode, accepted);
                 {
                     ModalAnswer answer(newAnswer(seen, typed));
                     QTest::mouseClick(dialog->CommandButton_Answer, Qt::LeftButton);
                     EXPECT_TRUE(answer.answered());
                 }
                 EXPECT_EQ(dialog->QuestionNode, copy);
                 dialog->reject();
             });
             QTest::mouseClick(w.CommandButton_MoreQuesToAns, Qt::LeftButton);
             EXPECT_TRUE(details.answered());
         }},
    };
    QString draft = "Kern";
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ClickRow(m.ListBox_DownloadedQuestions, 0);
        ASSERT_EQ(m.ActiveQuestionToAnswerNode, accepted);
        Seen seen;
        road.answer(m, seen, "e");
        EXPECT_EQ(seen.answer, draft);
        EXPECT_FALSE(seen.readOnly);
        EXPECT_EQ(seen.frame, OwnText("Frame_Answer"));
        draft += "e";
        EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 4), QStringList({"3", "3"}));
        EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 2), QStringList({"T+", "+"}));
        EXPECT_EQ(QuestionElement::ReadField(copy, "my_answer/answer_term"), draft);
        EXPECT_EQ(QuestionElement::ReadField(accepted, "my_answer/answer_term"), TypedTerm);
        EXPECT_EQ(ListRows::ChosenRow(m.ListBox_DownloadedQuestions), 1);
        EXPECT_EQ(m.ActiveQuestionToAnswerNode, copy);
    }
}

// A draft a send left on its way is shown so at the next start, which asks the service nothing and
// shows no box: its answer row says it is on its way, the answer dialog shows it as it went,
// unchanged by OK, and nothing sends it by itself. "Send answers" stays offered: it asks the service
// first, and the draft the service does not hold goes out in the same run and is filed once.
TEST_F(ArchiveMoves, ADraftOnItsWayIsShownSoUntilTheNextSendAnswersSettlesIt) {
    const QString onItsWay =
        QString(RussianDraft())
            .replace("</my_answer>", "<on_its_way>2004-05-04 09:00:00</on_its_way></my_answer>");
    // The service holds the question, without an answer of his.
    service.addQuestion("<question><treva_id>3</treva_id><term>heart</term><asker_id>903</asker_id>"
                        "<time_asked>2004-05-02 12:00:00</time_asked><source_lang>deu</source_lang>"
                        "<target_lang>rus</target_lang><status>open</status></question>");
    WriteArchive("MyAnswers.xml", QString());
    for (const char* language : {"0", "1"}) {
        SCOPED_TRACE(language);
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", language));
        WriteArchive("QuestionsToAnswer.xml", GermanToRussian("3", "heart", onItsWay));
        {
            ModalWindows windows;
            StartAsMember();
            EXPECT_TRUE(windows.names.isEmpty()) << windows.names.join(' ').toStdString();
        }
        TrevaMain& m = *main;
        EXPECT_TRUE(service.receivedKinds().isEmpty()) << service.receivedKinds().join(' ').toStdString();
        m.MultiPage1->setCurrentIndex(1);
        EXPECT_TRUE(m.CommandButton_SendAnswers->isEnabled());
        // Listed apart from a draft to send and from an answer the service accepted.
        EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 2), QStringList{"T?"});
        ClickRow(m.ListBox_DownloadedQuestions, 0);
        EXPECT_EQ(Column(m.ListBox_AnswersQuesToAns, 3), QStringList{"[" + OwnText("OnItsWay") + ":] "});
        EXPECT_EQ(m.CommandButton_Answer->text(), OwnText("Button_Answer"));
        Grab(&m, "answering-on-its-way");
        const QString before = XmlWriter::Text(m.QuestionsToAnswerNode);
        {
            ModalWindows windows;
            QStringList seen;
            windows.answers["AnswerQuestion"] = [&seen](QWidget* modal) {
                auto* dialog = static_cast<AnswerQuestion*>(modal);
                seen << dialog->Frame_Answer->title()
                     << QString::number(dialog->TextBox_Answer->isReadOnly());
                Grab(dialog, "answer-on-its-way");
                QTest::keyClicks(dialog->TextBox_Answer, "x");
                ClickLater(dialog->CommandButton_OK);
            };
            QTest::mouseClick(m.CommandButton_Answer, Qt::LeftButton);
            EXPECT_EQ(seen, QStringList({OwnText("Frame_AnswerOnItsWay"), "1"}));
        }
        EXPECT_EQ(XmlWriter::Text(m.QuestionsToAnswerNode), before);
        EXPECT_TRUE(m.CommandButton_SendAnswers->isEnabled());
        EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 2), QStringList{"T?"});
        // The question's details say so too.
        {
            ModalWindows windows;
            QStringList rows;
            windows.answers["QuestionDetails"] = [&rows](QWidget* modal) {
                auto* dialog = static_cast<QuestionDetails*>(modal);
                rows = Column(dialog->ListBox_Answers, 0);
                dialog->MultiPage_Results->setCurrentIndex(1);
                Grab(dialog, "details-on-its-way");
                dialog->reject();
            };
            QTest::mouseClick(m.CommandButton_MoreQuesToAns, Qt::LeftButton);
            ASSERT_EQ(rows.size(), 1);
            EXPECT_TRUE(rows.first().contains("[" + OwnText("OnItsWay") + ":]"))
                << rows.first().toStdString();
        }
        EXPECT_TRUE(service.receivedKinds().isEmpty()) << service.receivedKinds().join(' ').toStdString();
        main.reset();
    }
    TrevaMain& m = StartAsMember();
    m.MultiPage1->setCurrentIndex(1);
    {
        ModalWindows windows;
        QTest::mouseClick(m.CommandButton_SendAnswers, Qt::LeftButton);
    }
    EXPECT_EQ(service.receivedKinds(), QStringList({"retrieve_answers", "send_answers"}));
    EXPECT_EQ(m.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
    EXPECT_FALSE(m.CommandButton_SendAnswers->isEnabled());
    EXPECT_EQ(OwnAnswersAsRead(QuestionOfId(m.MyAnswersNode, "3")),
              QStringList{TypedTerm + " / " + TypedExplanation});
    EXPECT_EQ(OwnAnswersAsRead(QuestionOfId(BodyOnDisk("MyAnswers.xml"), "3")),
              QStringList{TypedTerm + " / " + TypedExplanation});
}

// A draft left on its way meets "Update", "Download new questions", "Download my answers" or
// "Update items" of My answers, whose reply brings the service's copy of his answer among the
// question's answers, beside his first answer, which his archive of answers held when the draft
// went: that reply settles it, and the connection log says so. Nothing is sent again; the answer is
// filed once, at once, beside the first, and stays so after a restart.
TEST_F(ArchiveMoves, ADraftOnItsWayIsSettledByADownloadThatBringsItsServiceCopy) {
    EXPECT_TRUE(Variables::SaveSetting("DownloadQuestions", "LanguagePairs", "1031,1049"));
    const QString onItsWay =
        QString(RussianDraft())
            .replace("</my_answer>", "<on_its_way known_replies=\"r2\">2004-05-04 09:00:00"
                                     "</on_its_way></my_answer>");
    const QString first =
        "<answer><reply_id>r2</reply_id><answerer_id>4711</answerer_id><answer_term>Herzchen"
        "</answer_term><answer_explanation>first</answer_explanation><time_posted>"
        "2004-05-03 09:00:00</time_posted><charset>utf-8</charset></answer>";
    const QString question = "<treva_id>3</treva_id><term>heart</term><asker_id>903</asker_id>"
                             "<time_asked>2004-05-02 12:00:00</time_asked><source_lang>deu</source_lang>"
                             "<target_lang>rus</target_lang><status>open</status>";
    service.addQuestion("<question>" + question + "<answers>" + first +
                        "<answer><reply_id>r3</reply_id><answerer_id>4711</answerer_id><answer_term>" +
                        TypedTerm + "</answer_term><answer_explanation>" + TypedExplanation +
                        "</answer_explanation><time_posted>2004-05-04 09:00:01</time_posted><charset>utf-8"
                        "</charset></answer></answers></question>");
    QList<Download> roads(std::begin(Downloads), std::end(Downloads));
    roads.append({"Update items of My answers", UpdateFirstOfMyAnswers, "retrieve_answers"});
    const auto bothAnswers = [](const QDomElement& archived) {
        QStringList answers = OwnAnswersAsRead(archived);
        answers.sort();
        return answers;
    };
    QStringList both{"Herzchen / first", TypedTerm + " / " + TypedExplanation};
    both.sort();
    for (const Download& road : roads) {
        SCOPED_TRACE(road.name);
        WriteArchive("QuestionsToAnswer.xml", GermanToRussian("3", "heart", onItsWay));
        WriteArchive("MyAnswers.xml",
                     "<question>" + question + "<answers>" + first + "</answers></question>");
        TrevaMain& m = StartAsMember();
        m.CheckBox_SuccessMessage->setChecked(true);
        m.MultiPage1->setCurrentIndex(1);
        ASSERT_TRUE(AnswerSending::IsOnItsWay(QuestionOfId(m.QuestionsToAnswerNode, "3")));
        {
            ModalWindows windows;
            road.download(m, windows);
            ASSERT_EQ(SentType(), road.kind);
            // The connection log tells what became of the draft, as "Send answers" tells it.
            const QString told = windows.contents.join('\n');
            EXPECT_TRUE(told.contains(OwnText("AnswerAtService"))) << told.toStdString();
            EXPECT_TRUE(told.contains(TextElements::GetText(0, "Miscellaneous", "AnswerFiled")))
                << told.toStdString();
        }
        EXPECT_EQ(service.receivedKinds().count("send_answers"), 0);
        EXPECT_EQ(QuestionsOfId(m.QuestionsToAnswerNode, "3"), 0);
        EXPECT_EQ(m.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
        EXPECT_FALSE(m.CommandButton_SendAnswers->isEnabled());
        EXPECT_EQ(Column(m.ListBox_MyAnswers, 0), QStringList{"heart"});
        EXPECT_EQ(bothAnswers(QuestionOfId(m.MyAnswersNode, "3")), both);
        EXPECT_EQ(QuestionsOfId(BodyOnDisk("QuestionsToAnswer.xml"), "3"), 0);
        main.reset();

        TrevaMain& again = StartAsMember();
        EXPECT_EQ(again.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
        EXPECT_EQ(bothAnswers(QuestionOfId(again.MyAnswersNode, "3")), both);
        EXPECT_EQ(QuestionsOfId(BodyOnDisk("MyAnswers.xml"), "3"), 1);
        EXPECT_EQ(bothAnswers(QuestionOfId(BodyOnDisk("MyAnswers.xml"), "3")), both);
        EXPECT_EQ(service.receivedKinds().count("send_answers"), 0);
        main.reset();
    }
}

// What the add-in asks of the program: the term "house" searched from English into German.
QString AddinSearch() {
    return "house" + QString(QChar(2)) + "eng" + QChar(2) + "deu" + QChar(1) + "2";
}

QString StartUpComplete() {
    return Variables::RegReadValue(Registry::Root::CurrentUser, "Software\\Treva.NET\\General",
                                   "StartUpComplete");
}

// A start over a draft on its way, while the service takes requests and never answers: the start
// asks it nothing. The window shows and tells the add-ins that it is ready within moments, no dialog
// or box comes up, and the search an add-in asked for while the program started is carried out.
TEST_F(ArchiveMoves, AStartOverADraftOnItsWayWaitsForNoService) {
    WriteArchive("QuestionsToAnswer.xml",
                 GermanToRussian("3", "heart",
                                 QString(RussianDraft())
                                     .replace("</my_answer>",
                                              "<on_its_way>2004-05-04 09:00:00</on_its_way></my_answer>")));
    // A start that asked the service would be ended by the time-out within a second, its request
    // and its dialog seen below.
    EXPECT_TRUE(Variables::SaveSetting("Connection", "TimeOut", "1"));
    server.setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response silent;
        silent.hang = true;
        return silent;
    });
    // Every window that would wait for the member is noted and closed at once.
    QStringList modals;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&modals] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        modals << modal->objectName();
        modal->close();
    });
    watch.start(5);

    main = std::make_unique<TrevaMain>();
    TrevaMain& m = *main;
    m.TestHooks.WelcomeSeconds = 0;
    m.SetFieldListFiller(&Miscelleanous::FillFieldList);
    // The search is seen to be pressed; what it then does is its own.
    QObject::disconnect(m.CommandButton_SearchSingle, &QPushButton::clicked, nullptr, nullptr);
    QSignalSpy searches(m.CommandButton_SearchSingle, &QPushButton::clicked);
    m.TestHooks.BeforeArchiveLoad = [](const QString& fileName) {
        if (fileName == "TrevaGroups.xml") {
            EXPECT_TRUE(CopyData::Send("DS Treva.NET", AddinSearch()));
        }
    };
    m.UserForm_Initialize();
    m.show();
    EXPECT_TRUE(QTest::qWaitFor([] { return StartUpComplete() == "1"; }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([&searches] { return searches.count() == 1; }, 30000));
    EXPECT_TRUE(m.isVisible());
    EXPECT_TRUE(modals.isEmpty()) << modals.join(' ').toStdString();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(m.TextBox_TermAsked->text(), "house");
    EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 2), QStringList{"T?"});
    EXPECT_TRUE(m.CommandButton_SendAnswers->isEnabled());
}

// "Send answers" whose round trip fails by the time-out, without a response, with a proxy's error
// page, with the connection cut or by the member's cancel once it left; once after the service took
// the answer, once before it did and once while a proxy still holds it. The draft, whose request
// reached the service's connection, stays on its way ("T?"), neither changed nor sent by itself,
// told in one box as one that may be at the service; "Send answers" stays offered. The second
// "Send answers" of the session settles it where the service holds it: the answer is at the service
// once and filed once. Where the service does not hold it yet, it sends nothing and says so; the
// answer a proxy held and then delivered is filed by the third, and one never delivered is sent by
// the first after the quiet time.
TEST_F(ArchiveMoves, AFailedSendAnswersIsTriedAgainInTheSameSessionAndTheAnswerIsFiledOnce) {
    EXPECT_TRUE(Variables::SaveSetting("Connection", "TimeOut", "1"));
    const QString serviceQuestion =
        "<question><treva_id>3</treva_id><term>heart</term><asker_id>903</asker_id>"
        "<time_asked>2004-05-02 12:00:00</time_asked><source_lang>deu</source_lang>"
        "<target_lang>rus</target_lang><status>open</status></question>";
    service.addQuestion(serviceQuestion);
    enum Cut { TimeOut, NoResponse, ErrorPage, CutConnection, Cancel };
    const struct {
        const char* what;
        Cut cut;
    } cuts[] = {{"the time-out", TimeOut},
                {"no response", NoResponse},
                {"a proxy's error page", ErrorPage},
                {"the connection cut", CutConnection},
                {"the member's cancel", Cancel}};
    // What became of the request at the service: taken at once, never, or held by a proxy and
    // delivered after the next "Send answers".
    enum Fate { Took, Lost, Held };
    bool cutNext = false;
    Fate fate = Took;
    Cut cut = TimeOut;
    server.setHandler([&](const LoopbackHttpServer::Request& request) {
        if (!cutNext)
            return service.handle(request.method, request.target);
        cutNext = false;
        // The service is asked all the same; one that does not take the request answers it at once.
        if (fate == Lost)
            service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::EmptyBody);
        service.holdAnswers(fate == Held);
        LoopbackHttpServer::Response response = service.handle(request.method, request.target);
        service.holdAnswers(false);
        service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::None);
        switch (cut) {
        case TimeOut:
        case Cancel:
            response.hang = true;
            break;
        case NoResponse:
            response = LoopbackHttpServer::Response{};
            break;
        case ErrorPage:
            response = LoopbackHttpServer::text("<html><body><h1>502 Bad Gateway</h1></body></html>");
            response.status = 502;
            break;
        case CutConnection:
            response.body = QByteArray(200, 'x');
            response.closeAfterBytes = 60;
            break;
        }
        return response;
    });
    // His answers to the question as the service keeps them.
    const auto heldAnswers = [this] {
        QDomDocument held;
        for (const QString& question : service.questions())
            if (question.contains("<treva_id>3</treva_id>"))
                held.setContent(question);
        return held.documentElement().firstChildElement("answers").elementsByTagName("answer").size();
    };
    const QString notYet = OwnText("AnswerNotAtServiceYet");
    for (const auto& c : cuts) {
        for (const Fate f : {Took, Lost, Held}) {
            SCOPED_TRACE(std::string(c.what) + (f == Took   ? ", the service took it"
                                                : f == Lost ? ", not taken"
                                                            : ", held by a proxy"));
            service.replaceQuestion("3", serviceQuestion);
            WriteArchive("QuestionsToAnswer.xml", GermanToRussian("3", "heart", RussianDraft()));
            WriteArchive("MyAnswers.xml", QString());
            TrevaMain& m = StartAsMember();
            m.MultiPage1->setCurrentIndex(1);
            const qsizetype before = service.receivedKinds().size();
            const qsizetype arrived = server.requests().size();
            cutNext = true;
            fate = f;
            cut = c.cut;
            {
                ModalWindows windows;
                // The member closes the transport dialog once the request reached the service's host.
                windows.answers["Connecting"] = [&](QWidget* modal) {
                    if (cut != Cancel)
                        return;
                    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() > arrived; }, 5000));
                    QTest::keyClick(modal, Qt::Key_Escape);
                };
                QTest::mouseClick(m.CommandButton_SendAnswers, Qt::LeftButton);
                // He is told once that the answer may be at the service already, and what the next
                // click does.
                ASSERT_EQ(windows.boxes.size(), 1) << windows.boxes.join('\n').toStdString();
                EXPECT_TRUE(windows.boxes[0].contains(OwnText("AnswersMayBeThere")))
                    << windows.boxes[0].toStdString();
            }
            EXPECT_EQ(heldAnswers(), f == Took ? 1 : 0);
            ASSERT_TRUE(AnswerSending::IsOnItsWay(QuestionOfId(m.QuestionsToAnswerNode, "3")));
            EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 2), QStringList{"T?"});
            EXPECT_TRUE(m.CommandButton_SendAnswers->isEnabled());
            {
                ModalWindows windows;
                windows.whileOpen = [](QWidget* window) { Grab(window, "SendAnswersNotAtServiceYet"); };
                QTest::mouseClick(m.CommandButton_SendAnswers, Qt::LeftButton);
                EXPECT_TRUE(windows.boxes.isEmpty()) << windows.boxes.join('\n').toStdString();
                if (f != Took) {
                    ASSERT_EQ(windows.contents.size(), 1);
                    EXPECT_TRUE(windows.contents[0].contains(notYet.left(notYet.indexOf("{v1}"))))
                        << windows.contents[0].toStdString();
                }
            }
            EXPECT_EQ(service.receivedKinds().mid(before), QStringList({"send_answers", "retrieve_answers"}));
            if (f != Took) {
                EXPECT_EQ(heldAnswers(), 0);
                EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 2), QStringList{"T?"});
                EXPECT_TRUE(m.CommandButton_SendAnswers->isEnabled());
                if (f == Held) {
                    service.deliverHeld();
                } else {
                    QuietTimePassed(m.QuestionsToAnswerNode);
                }
                ModalWindows windows;
                QTest::mouseClick(m.CommandButton_SendAnswers, Qt::LeftButton);
                EXPECT_TRUE(windows.boxes.isEmpty()) << windows.boxes.join('\n').toStdString();
                EXPECT_EQ(service.receivedKinds().mid(before),
                          f == Held ? QStringList({"send_answers", "retrieve_answers", "retrieve_answers"})
                                    : QStringList({"send_answers", "retrieve_answers", "retrieve_answers",
                                                   "send_answers"}));
            }
            EXPECT_EQ(heldAnswers(), 1);
            EXPECT_EQ(m.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
            EXPECT_FALSE(m.CommandButton_SendAnswers->isEnabled());
            EXPECT_EQ(OwnAnswersAsRead(QuestionOfId(m.MyAnswersNode, "3")),
                      QStringList{TypedTerm + " / " + TypedExplanation});
            EXPECT_EQ(QuestionsOfId(BodyOnDisk("MyAnswers.xml"), "3"), 1);
            EXPECT_EQ(OwnAnswersAsRead(QuestionOfId(BodyOnDisk("MyAnswers.xml"), "3")),
                      QStringList{TypedTerm + " / " + TypedExplanation});
            main.reset();
        }
    }
    service.serveOn(server);
}

// A draft on its way is settled only by an answer of his at the service whose text is the draft's:
// an earlier answer of his given elsewhere is his other answer, whatever its time, and the draft
// goes out and is filed as he typed it; where the service gives answers without times or ids, the
// one of the draft's text is filed, wherever the service lists it, and the draft does not go again.
TEST_F(ArchiveMoves, ADraftOnItsWayIsSettledOnlyByAnAnswerOfItsOwnText) {
    const auto answer = [](const QString& id, const QString& term, const QString& explanation,
                           const QString& posted) {
        return "<answer>" + (id.isEmpty() ? QString() : "<reply_id>" + id + "</reply_id>") +
               "<answerer_id>4711</answerer_id><answer_term>" + term + "</answer_term><answer_explanation>" +
               explanation + "</answer_explanation>" +
               (posted.isEmpty() ? QString() : "<time_posted>" + posted + "</time_posted>") +
               "<charset>utf-8</charset></answer>";
    };
    const QString question = "<question><treva_id>3</treva_id><term>heart</term><asker_id>903</asker_id>"
                             "<time_asked>2004-05-02 12:00:00</time_asked><source_lang>deu</source_lang>"
                             "<target_lang>rus</target_lang><status>open</status>";
    QString respaced = TypedExplanation;
    respaced.replace(" ", "  ");
    const struct {
        const char* what;
        QString archived;  // "MyAnswers.xml" when the draft goes
        QString held;      // his answers at the service when it is settled
        QStringList asked; // what the second "Send answers" asks
        QStringList filed; // his answers filed afterwards, as he reads them
    } cases[] = {
        {"an earlier answer of his given elsewhere, not the draft's text",
         QString(),
         answer("r-else", "Herz", "organ", "2004-05-01 08:00:00"),
         {"retrieve_answers", "send_answers"},
         {TypedTerm + " / " + TypedExplanation}},
        {"answers without times or ids, the draft's text listed first",
         GermanToRussian("3", "heart",
                         "<answers><answer><answerer_id>4711</answerer_id><answer_term>Herz</answer_term>"
                         "<answer_explanation>organ</answer_explanation></answer></answers>"),
         answer({}, TypedTerm, respaced, {}) + answer({}, "Herz", "organ", {}),
         {"retrieve_answers"},
         {TypedTerm + " / " + respaced, "Herz / organ"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        service.replaceQuestion("3", question + "</question>");
        WriteArchive("QuestionsToAnswer.xml", GermanToRussian("3", "heart", RussianDraft()));
        WriteArchive("MyAnswers.xml", c.archived);
        TrevaMain& m = StartAsMember();
        m.MultiPage1->setCurrentIndex(1);
        // The first send leaves without a reply: the draft is on its way, until its request can no
        // longer arrive.
        service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::EmptyBody);
        {
            ModalWindows windows;
            QTest::mouseClick(m.CommandButton_SendAnswers, Qt::LeftButton);
        }
        service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::None);
        ASSERT_TRUE(AnswerSending::IsOnItsWay(QuestionOfId(m.QuestionsToAnswerNode, "3")));
        QuietTimePassed(m.QuestionsToAnswerNode);
        service.replaceQuestion("3", question + "<answers>" + c.held + "</answers></question>");
        const qsizetype before = service.receivedKinds().size();
        {
            ModalWindows windows;
            windows.whileOpen = [](QWidget* window) { Grab(window, "SendAnswersSettledLog"); };
            QTest::mouseClick(m.CommandButton_SendAnswers, Qt::LeftButton);
        }
        EXPECT_EQ(service.receivedKinds().mid(before), c.asked);
        EXPECT_EQ(m.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
        EXPECT_EQ(OwnAnswersAsRead(QuestionOfId(BodyOnDisk("MyAnswers.xml"), "3")), c.filed);
        // The service holds each answer of his once: the draft's, and his other one as it was.
        QDomDocument held;
        for (const QString& kept : service.questions())
            if (kept.contains("<treva_id>3</treva_id>"))
                held.setContent(kept);
        QStringList heldTerms;
        for (QDomElement a = held.documentElement().firstChildElement("answers").firstChildElement("answer");
             !a.isNull(); a = a.nextSiblingElement("answer"))
            heldTerms << a.firstChildElement("answer_term").text();
        heldTerms.sort();
        EXPECT_EQ(heldTerms, QStringList({"Herz", TypedTerm}));
        main.reset();
    }
    service.replaceQuestion("3", question + "</question>");
}

// An answer the reply leaves out may or may not be at the service: it stays on its way, the log
// tells it though success messages are off, and "Send answers" stays enabled. The next click
// settles it from what the service holds and sends it: the service holds it once.
TEST_F(ArchiveMoves, AnAnswerTheReplyLeavesOutIsSettledAndSentOnceByTheNextClick) {
    service.addQuestion("<question><treva_id>3</treva_id><term>heart</term><asker_id>903</asker_id>"
                        "<time_asked>2004-05-02 12:00:00</time_asked><source_lang>deu</source_lang>"
                        "<target_lang>rus</target_lang><status>open</status></question>");
    WriteArchive("QuestionsToAnswer.xml", GermanToRussian("3", "heart", RussianDraft()));
    WriteArchive("MyAnswers.xml", QString());
    TrevaMain& m = StartAsMember();
    m.CheckBox_SuccessMessage->setChecked(false);
    m.MultiPage1->setCurrentIndex(1);
    service.setAnswerSwitches({{}, {}, false, "3"});
    {
        ModalWindows windows;
        QTest::mouseClick(m.CommandButton_SendAnswers, Qt::LeftButton);
        ASSERT_EQ(windows.contents.size(), 1);
        EXPECT_TRUE(windows.contents[0].contains("Treva id error"));
    }
    service.setAnswerSwitches({});
    EXPECT_TRUE(AnswerSending::IsOnItsWay(QuestionOfId(m.QuestionsToAnswerNode, "3")));
    EXPECT_TRUE(m.CommandButton_SendAnswers->isEnabled());
    const qsizetype before = service.receivedKinds().size();
    {
        ModalWindows windows;
        QTest::mouseClick(m.CommandButton_SendAnswers, Qt::LeftButton);
    }
    EXPECT_EQ(service.receivedKinds().mid(before), QStringList({"retrieve_answers", "send_answers"}));
    QDomDocument held;
    for (const QString& question : service.questions())
        if (question.contains("<treva_id>3</treva_id>"))
            held.setContent(question);
    EXPECT_EQ(held.documentElement().firstChildElement("answers").elementsByTagName("answer").size(), 1);
    EXPECT_EQ(m.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
    EXPECT_FALSE(m.CommandButton_SendAnswers->isEnabled());
    EXPECT_EQ(OwnAnswersAsRead(QuestionOfId(BodyOnDisk("MyAnswers.xml"), "3")),
              QStringList{TypedTerm + " / " + TypedExplanation});
}

// The file of the downloaded questions refuses what settling found: "Send answers" tells it in one
// box, in the member's language, that nothing was sent, and sends nothing.
TEST_F(ArchiveMoves, AFileThatRefusesDuringSendAnswersIsToldInOneBox) {
    service.addQuestion("<question><treva_id>3</treva_id><term>heart</term><asker_id>903</asker_id>"
                        "<time_asked>2004-05-02 12:00:00</time_asked><source_lang>deu</source_lang>"
                        "<target_lang>rus</target_lang><status>open</status></question>");
    const QString file = Directories::GetDatabasePath("QuestionsToAnswer.xml");
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        QDir().rmdir(file);
        WriteArchive(
            "QuestionsToAnswer.xml",
            GermanToRussian(
                "3", "heart",
                QString(RussianDraft())
                    .replace("</my_answer>", "<on_its_way>2004-05-04 09:00:00</on_its_way></my_answer>")) +
                GermanToRussian("5", "lung", RussianDraft()));
        WriteArchive("MyAnswers.xml", QString());
        TrevaMain& m = StartAsMember();
        TextElements::SetCurrentMenuLanguage(language);
        m.MultiPage1->setCurrentIndex(1);
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QDir().mkpath(file));
        const qsizetype before = service.receivedKinds().size();
        {
            ModalWindows windows;
            windows.grabAs = "SendAnswersFileRefused";
            QTest::mouseClick(m.CommandButton_SendAnswers, Qt::LeftButton);
            EXPECT_EQ(service.receivedKinds().mid(before), QStringList{"retrieve_answers"});
            ASSERT_EQ(windows.boxes.size(), 1) << windows.boxes.join("\n---\n").toStdString();
            EXPECT_TRUE(
                windows.boxes[0].contains(TextElements::GetText(language, "Miscellaneous", "AnswersNotSent")))
                << windows.boxes[0].toStdString();
        }
        EXPECT_TRUE(m.CommandButton_SendAnswers->isEnabled());
        TextElements::SetCurrentMenuLanguage(0);
        main.reset();
    }
    QDir().rmdir(file);
}

// An answer on its way may be at the service already, and is filed with his answers only from its
// question: Delete, "Clear all" and the clearing "Download new questions" offers ask for it in words
// of their own, in English and German, No standing first; No keeps it, Yes lets it go as asked.
// Clearing by kind keeps it without asking, as it keeps an accepted answer.
TEST_F(ArchiveMoves, DeletingOrClearingAnAnswerOnItsWayAsksInWordsOfItsOwn) {
    EXPECT_TRUE(Variables::SaveSetting("DownloadQuestions", "LanguagePairs", "1033,1031"));
    // The clearing dialog's OK for every question, or for the unanswered and partly answered ones.
    const auto clearing = [](bool all) {
        return [all](QWidget* modal) {
            auto* dialog = static_cast<ClearDownloadedQues*>(modal);
            (all ? dialog->OptionButton_ClearAll : dialog->OptionButton_ClearSelected)->click();
            dialog->CheckBox_Unanswered->setChecked(true);
            dialog->CheckBox_PartlyAnswered->setChecked(true);
            ClickLater(dialog->CommandButton_OK);
        };
    };
    const struct Road {
        const char* name;
        std::function<void(TrevaMain&, ModalWindows&)> act;
        const char* asked; // null: nothing is asked, and the question stays
    } roads[] = {
        {"Delete",
         [](TrevaMain& m, ModalWindows&) {
             ClickRow(m.ListBox_DownloadedQuestions, 0);
             QTest::mouseClick(m.CommandButton_Delete, Qt::LeftButton);
         },
         "DeleteAnswerOnItsWay"},
        {"Clear all",
         [&clearing](TrevaMain& m, ModalWindows& windows) {
             windows.answers["ClearDownloadedQues"] = clearing(true);
             QTest::mouseClick(m.CommandButton_ClearAll, Qt::LeftButton);
         },
         "ClearAnswersOnTheirWay"},
        {"the clearing of Download new questions",
         [&clearing](TrevaMain& m, ModalWindows& windows) {
             windows.answers["DownloadQuestions"] = [](QWidget* modal) {
                 ClickLater(static_cast<DownloadQuestions*>(modal)->CommandButton_DownloadQuestions);
             };
             windows.answers["ClearDownloadedQues"] = clearing(true);
             m.CommandButton_DownloadQuestions->click();
         },
         "ClearAnswersOnTheirWay"},
        {"Clearing by kind",
         [&clearing](TrevaMain& m, ModalWindows& windows) {
             windows.answers["ClearDownloadedQues"] = clearing(false);
             QTest::mouseClick(m.CommandButton_ClearAll, Qt::LeftButton);
         },
         nullptr},
    };
    const QString onItsWay = CompleteDraft("Herz").replace(
        "</my_answer>", "<on_its_way>2004-05-04 09:00:00</on_its_way></my_answer>");
    for (const char* language : {"0", "1"}) {
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", language));
        for (const Road& road : roads) {
            for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
                SCOPED_TRACE(std::string(road.name) + ", language " + language +
                             (answer == QMessageBox::Yes ? ", Yes" : ", No"));
                WriteArchive("QuestionsToAnswer.xml", Downloaded("3", "heart", onItsWay));
                TrevaMain& m = StartAsMember();
                m.Archives.GatherMs = 50;
                // Making the archives' bytes takes no time by the store's clock: the gathered saves come
                // every GatherMs, however slow the machine.
                m.Archives.Clock = [] { return qint64(0); };
                m.MultiPage1->setCurrentIndex(1);
                ASSERT_EQ(Column(m.ListBox_DownloadedQuestions, 2), QStringList{"T?"});
                {
                    ModalWindows windows;
                    windows.boxButtons = {answer};
                    if (answer == QMessageBox::No)
                        windows.grabAs = QString("on-its-way-") + road.name[0] + language + "-";
                    road.act(m, windows);
                    if (road.asked == nullptr) {
                        EXPECT_TRUE(windows.boxes.isEmpty()) << windows.boxes.join('\n').toStdString();
                    } else {
                        ASSERT_FALSE(windows.boxes.isEmpty());
                        EXPECT_EQ(windows.boxes[0],
                                  ModalAnswer::asShown(OwnText(road.asked).replace("{v1}", "1")));
                        EXPECT_EQ(windows.defaults[0], QMessageBox::No);
                    }
                }
                const bool gone = road.asked != nullptr && answer == QMessageBox::Yes;
                EXPECT_EQ(QuestionsOfId(m.QuestionsToAnswerNode, "3"), gone ? 0 : 1);
                EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 4), gone ? QStringList() : QStringList{"3"});
                if (!gone) {
                    EXPECT_TRUE(AnswerSending::IsOnItsWay(QuestionOfId(m.QuestionsToAnswerNode, "3")));
                }
                // A deletion reaches the file a moment after it is confirmed.
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return QuestionsOfId(BodyOnDisk("QuestionsToAnswer.xml"), "3") == (gone ? 0 : 1); },
                    3000));
                main.reset();
            }
        }
    }
}

// A question the service accepted an answer to, left among the downloaded questions while their
// file could not take the mark, is finished by the next download once the file can: "Update",
// "Download new questions" and "Download my answers" each bring the question into the archive of
// answers once, with the member's answer as he typed it, and it leaves the downloaded questions.
TEST_F(ArchiveMoves, AnAcceptedQuestionARefusedWriteLeftIsFinishedByTheNextDownload) {
    service.addQuestion("<question><treva_id>3</treva_id><term>heart</term><asker_id>903</asker_id>"
                        "<time_asked>2004-05-02 12:00:00</time_asked><source_lang>deu</source_lang>"
                        "<target_lang>rus</target_lang><status>open</status></question>");
    EXPECT_TRUE(Variables::SaveSetting("DownloadQuestions", "LanguagePairs", "1031,1049"));
    for (const Download& road : Downloads) {
        SCOPED_TRACE(road.name);
        WriteArchive("QuestionsToAnswer.xml", GermanToRussian("3", "heart", RussianDraft()));
        WriteArchive("MyAnswers.xml", QString());
        TrevaMain& m = StartAsMember();
        ASSERT_NO_FATAL_FAILURE(SendAnswersWhoseAcceptanceTheListCannotTake(m));
        ASSERT_TRUE(AnswerSending::IsAccepted(QuestionOfId(m.QuestionsToAnswerNode, "3")));
        {
            ModalWindows windows;
            road.download(m, windows);
            ASSERT_EQ(SentType(), road.kind);
            EXPECT_TRUE(windows.boxes.filter("xml").isEmpty()) << windows.boxes.join('\n').toStdString();
        }
        EXPECT_EQ(QuestionsOfId(m.QuestionsToAnswerNode, "3"), 0);
        EXPECT_EQ(m.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
        EXPECT_EQ(QuestionsOfId(m.MyAnswersNode, "3"), 1);
        EXPECT_TRUE(OwnAnswersAsRead(QuestionOfId(m.MyAnswersNode, "3"))
                        .contains(TypedTerm + " / " + TypedExplanation))
            << OwnAnswersAsRead(QuestionOfId(m.MyAnswersNode, "3")).join('\n').toStdString();
        EXPECT_EQ(QuestionsOfId(BodyOnDisk("MyAnswers.xml"), "3"), 1);
        EXPECT_EQ(QuestionsOfId(BodyOnDisk("QuestionsToAnswer.xml"), "3"), 0);
        main.reset();
    }
}

// An accepted answer that the archive of answers does not hold is in no other file (the downloaded
// questions' file could not take the marks): deleting its question asks as clearing the list does,
// and what the user declines stays.
TEST_F(ArchiveMoves, DeletingOrClearingAnAcceptedAnswerInNoOtherFileAsks) {
    for (const char* language : {"0", "1"}) {
        SCOPED_TRACE(language);
        main.reset();
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", language));
        WriteArchive("QuestionsToAnswer.xml", Downloaded("3", "heart", CompleteDraft("Herz")) +
                                                  Downloaded("5", "lung", CompleteDraft("Lunge")));
        // The archive holds the answer to "lung" as the service stored it.
        WriteArchive("MyAnswers.xml",
                     Archived("5", "lung").replace("<answer>", "<answer><reply_id>r5</reply_id>"));
        TrevaMain& m = StartAsMember();
        // The service accepts both answers, but their file cannot take the marks: the questions stay.
        ASSERT_NO_FATAL_FAILURE(SendAnswersWhoseAcceptanceTheListCannotTake(m));
        ASSERT_EQ(m.ListBox_DownloadedQuestions->topLevelItemCount(), 2);
        const struct {
            int row;
            const char* asked; // null: the box of a complete answer
        } rows[] = {{0, "DeleteUnfiledAnswer"}, {1, nullptr}};
        for (const auto& row : rows) {
            ModalWindows windows;
            windows.boxButtons = {QMessageBox::No};
            windows.grabAs = QString("delete-accepted-") + language + "-" + QString::number(row.row) + "-";
            ClickRow(m.ListBox_DownloadedQuestions, row.row);
            QTest::mouseClick(m.CommandButton_Delete, Qt::LeftButton);
            ASSERT_EQ(windows.boxes.size(), 1);
            EXPECT_EQ(windows.boxes[0],
                      ModalAnswer::asShown(OwnText(row.asked ? row.asked : "DeleteCompleteAnswer")));
            // Yes loses the answer: Return keeps it.
            EXPECT_EQ(windows.defaults[0], QMessageBox::No);
            EXPECT_EQ(m.ListBox_DownloadedQuestions->topLevelItemCount(), 2);
        }
        // Delete, then Return: the only copy of the accepted answer stays.
        {
            ClickRow(m.ListBox_DownloadedQuestions, 0);
            ModalAnswer byReturn([](QWidget* modal) { ModalAnswer::pressKey(modal, Qt::Key_Return); });
            QTest::mouseClick(m.CommandButton_Delete, Qt::LeftButton);
            ASSERT_TRUE(byReturn.answered());
            EXPECT_EQ(byReturn.text(), ModalAnswer::asShown(OwnText("DeleteUnfiledAnswer")));
        }
        EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 4), QStringList({"3", "5"}));
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(m.QuestionsToAnswerNode, "question/my_answer/answer_term"),
                  "Herz");

        ModalWindows windows;
        windows.boxButtons = {QMessageBox::No};
        windows.answers["ClearDownloadedQues"] = [](QWidget* modal) {
            auto* dialog = static_cast<ClearDownloadedQues*>(modal);
            dialog->OptionButton_ClearAll->click();
            ClickLater(dialog->CommandButton_OK);
        };
        QTest::mouseClick(m.CommandButton_ClearAll, Qt::LeftButton);
        ASSERT_FALSE(windows.boxes.isEmpty());
        EXPECT_EQ(windows.boxes[0], ModalAnswer::asShown(OwnText("ClearAllDrafts").replace("{v1}", "1")));
        EXPECT_EQ(m.ListBox_DownloadedQuestions->topLevelItemCount(), 2);
    }
}

// The archive of answers holds the question, but with the member's first answer only: his second,
// which the service accepted and whose mark the downloaded questions' file could not take, is in
// no other file. Deleting the question, clearing the list and the clearing that "Download new
// questions" offers each ask for it as for any answer in no other file, and No keeps it.
TEST_F(ArchiveMoves, AnAcceptedSecondAnswerToAnArchivedQuestionIsInNoOtherFileAndIsAskedFor) {
    WriteArchive("QuestionsToAnswer.xml", Downloaded("5", "lung", CompleteDraft("Lungenflügel")));
    WriteArchive("MyAnswers.xml", Archived("5", "lung"));
    EXPECT_TRUE(Variables::SaveSetting("DownloadQuestions", "LanguagePairs", "1033,1031"));
    TrevaMain& m = StartAsMember();
    ASSERT_NO_FATAL_FAILURE(SendAnswersWhoseAcceptanceTheListCannotTake(m));
    ASSERT_TRUE(AnswerSending::IsAccepted(m.QuestionsToAnswerNode.firstChildElement("question")));
    const auto clearAll = [](QWidget* modal) {
        auto* dialog = static_cast<ClearDownloadedQues*>(modal);
        dialog->OptionButton_ClearAll->click();
        ClickLater(dialog->CommandButton_OK);
    };
    const struct Road {
        const char* name;
        std::function<void(TrevaMain&, ModalWindows&)> act;
        QString asked;
        bool finishes = false;
    } roads[] = {
        {"Delete",
         [](TrevaMain& m, ModalWindows&) {
             ClickRow(m.ListBox_DownloadedQuestions, 0);
             QTest::mouseClick(m.CommandButton_Delete, Qt::LeftButton);
         },
         OwnText("DeleteUnfiledAnswer")},
        {"Clear all",
         [&clearAll](TrevaMain& m, ModalWindows& windows) {
             windows.answers["ClearDownloadedQues"] = clearAll;
             QTest::mouseClick(m.CommandButton_ClearAll, Qt::LeftButton);
         },
         OwnText("ClearAllDrafts").replace("{v1}", "1")},
        {"Download new questions",
         [&clearAll](TrevaMain& m, ModalWindows& windows) {
             windows.answers["ClearDownloadedQues"] = clearAll;
             windows.answers["DownloadQuestions"] = [](QWidget* modal) {
                 ClickLater(static_cast<DownloadQuestions*>(modal)->CommandButton_DownloadQuestions);
             };
             QTest::mouseClick(m.CommandButton_DownloadQuestions, Qt::LeftButton);
         },
         OwnText("ClearAllDrafts").replace("{v1}", "1"), true},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ModalWindows windows;
        windows.boxButtons = {QMessageBox::No};
        road.act(m, windows);
        ASSERT_FALSE(windows.boxes.isEmpty());
        EXPECT_EQ(windows.boxes[0], ModalAnswer::asShown(road.asked));
        if (road.finishes) {
            // The download went on, and finished the move: both answers are filed.
            EXPECT_EQ(m.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
            EXPECT_EQ(OwnAnswersAsRead(QuestionOfId(m.MyAnswersNode, "5")),
                      QStringList({QString::fromUtf8("Lungenflügel / organ"), "Lunge / organ"}));
            continue;
        }
        EXPECT_EQ(Column(m.ListBox_DownloadedQuestions, 4), QStringList{"5"});
        EXPECT_EQ(QuestionElement::ReadField(m.QuestionsToAnswerNode.firstChildElement("question"),
                                             "my_answer/answer_term"),
                  QString::fromUtf8("Lungenflügel"));
    }
}

// A second answer of the member's to a question the archive of answers holds, sent while My answers
// shows that question with his first answer chosen: the page shows the question anew at once, its
// one row with his new answer, its views with every answer and the new one chosen, not the first.
TEST_F(ArchiveMoves, MyAnswersShowsASecondAnswerAtOnceWhenItIsSent) {
    const QString question =
        "<question time_asked=\"2004-05-02 12:00:00\" asker_id=\"903\"><treva_id>5</treva_id><term>lung"
        "</term><source_lang>eng</source_lang><target_lang>deu</target_lang><answers><answer><reply_id>r2"
        "</reply_id><answerer_id>4711</answerer_id><answer_term>Lunge</answer_term><answer_explanation>organ"
        "</answer_explanation><reply_confidence>5</reply_confidence><time_posted>2004-05-02 13:00:00"
        "</time_posted></answer></answers></question>";
    service.addQuestion(question);
    service.setClock("2004-05-04 10:00:00");
    WriteArchive("MyAnswers.xml", question);
    WriteArchive("QuestionsToAnswer.xml",
                 Downloaded("5", "lung",
                            "<my_answer><answer_term>Flügel</answer_term><answerer_id>4711</answerer_id>"
                            "<answer_explanation>the wing</answer_explanation><reply_confidence>4"
                            "</reply_confidence></my_answer>"));
    TrevaMain& m = StartAsMember();
    m.CheckBox_SuccessMessage->setChecked(false);
    m.MultiPage1->setCurrentIndex(2);
    m.MultiPage_MyHistory->setCurrentIndex(1);
    ClickRow(m.ListBox_MyAnswers, 0);
    ASSERT_TRUE(m.TextBox_AnswerMyAns->Text().contains("organ"))
        << m.TextBox_AnswerMyAns->Text().toStdString();

    m.MultiPage1->setCurrentIndex(1);
    {
        ModalWindows windows;
        QTest::mouseClick(m.CommandButton_SendAnswers, Qt::LeftButton);
        ASSERT_EQ(SentType(), "send_answers");
    }
    ASSERT_EQ(m.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
    m.MultiPage1->setCurrentIndex(2);
    Grab(&m, "my-answers-after-second-send");
    EXPECT_EQ(Column(m.ListBox_MyAnswers, 0), QStringList{"lung"});
    EXPECT_EQ(Column(m.ListBox_MyAnswers, 4), QStringList{QString::fromUtf8("Flügel")});
    QStringList listed = Column(m.ListBox_AnswersMyAns, 2);
    listed.sort();
    EXPECT_EQ(listed, QStringList({QString::fromUtf8("Flügel"), "Lunge"}));
    EXPECT_TRUE(m.TextBox_AnswerMyAns->Text().contains("the wing"))
        << m.TextBox_AnswerMyAns->Text().toStdString();
}

// The member answered a question twice, his answers downloaded in the order the service posted
// them: the row of My answers shows his latest answer, the same before and after "Update items",
// whose reply lists them in another order, and after a restart.
TEST_F(ArchiveMoves, MyAnswersShowsTheSameAnswerOfTheMembersBeforeAndAfterUpdateItems) {
    const QString others = "<answer><reply_id>r1</reply_id><answerer_id>900</answerer_id><answer_term>Atem"
                           "</answer_term><time_posted>2004-05-02 12:30:00</time_posted></answer>";
    const QString first = "<answer><reply_id>r2</reply_id><answerer_id>4711</answerer_id><answer_term>Lunge"
                          "</answer_term><time_posted>2004-05-02 13:00:00</time_posted></answer>";
    const QString second =
        QString::fromUtf8("<answer><reply_id>r5</reply_id><answerer_id>4711</answerer_id>"
                          "<answer_term>Flügel</answer_term><time_posted>2004-05-04 10:00:00"
                          "</time_posted></answer>");
    const auto question = [](const QString& status, const QString& answers) {
        return "<question time_asked=\"2004-05-02 12:00:00\" "
               "asker_id=\"903\"><treva_id>5</treva_id><term>lung"
               "</term><source_lang>eng</source_lang><target_lang>deu</target_lang><status>" +
               status + "</status><answers>" + answers + "</answers></question>";
    };
    WriteArchive("MyAnswers.xml", question("open", others + first + second));
    // Graded since, the service lists the graded answer first.
    service.addQuestion(
        question("closed", QString(second).replace("</answer_term>", "</answer_term><grade>4</grade>") +
                               others + first));
    const QStringList latest = {QString::fromUtf8("Flügel")};
    TrevaMain& m = StartAsMember();
    m.CheckBox_SuccessMessage->setChecked(false);
    m.MultiPage1->setCurrentIndex(2);
    m.MultiPage_MyHistory->setCurrentIndex(1);
    EXPECT_EQ(Column(m.ListBox_MyAnswers, 4), latest);
    {
        ModalWindows windows;
        ClickRow(m.ListBox_MyAnswers, 0);
        QTest::mouseClick(m.CommandButton_UpdateItems2, Qt::LeftButton);
        ASSERT_EQ(SentType(), "retrieve_answers");
    }
    EXPECT_EQ(Column(m.ListBox_MyAnswers, 4), latest);
    EXPECT_EQ(Column(m.ListBox_MyAnswers, 3), QStringList{"4"});
    main.reset();

    TrevaMain& again = StartAsMember();
    EXPECT_EQ(Column(again.ListBox_MyAnswers, 4), latest);
    EXPECT_EQ(Column(again.ListBox_MyAnswers, 3), QStringList{"4"});
}

// What the member confirms reaches its file a few seconds later, not at closing: a question filed
// on the asking list and a draft answer confirmed with OK are there after the program is killed.
TEST_F(ArchiveMoves, ConfirmedChangesSurviveAProgramKilledAFewSecondsLater) {
    WriteArchive("QuestionsToAnswer.xml", Downloaded("11", "barn"));
    KilledProgram program(runtimeDir(), {"confirm"});
    ASSERT_TRUE(program.printed("confirmed")) << program.errors().toStdString();
    const auto draftOnDisk = [] {
        return DOM_XML_parser::GetXMLValue(ArchiveOnDisk("QuestionsToAnswer.xml").documentElement(),
                                           "body/question/my_answer/answer_term");
    };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return TermsOnDisk("NewQuestions.xml").contains("barn") && draftOnDisk() == "Scheune"; },
        20000));
    program.kill();

    TrevaMain& restarted = StartAsMember();
    EXPECT_EQ(Column(restarted.ListBox_Questions, 0), QStringList{"barn"});
    EXPECT_EQ(Column(restarted.ListBox_DownloadedQuestions, 2), QStringList{"+"});
}

// A search stores its marks and results in the questions it searched, in whichever file holds them:
// from the entry, from the asking list and from the answering page they reach the file within
// seconds, as every confirmed change does, and a program killed three seconds later keeps them.
TEST_F(ArchiveMoves, ASearchsMarksAndResultsSurviveAProgramKilledThreeSecondsLater) {
    const QString hit =
        "<glossary><source_lang>deu</source_lang><target_lang>eng</target_lang>"
        "<term_gloss>Haus</term_gloss><answer_term_gloss>house</answer_term_gloss></glossary>";
    service.addSearchMatches("Haus", hit);
    service.addSearchMatches("barn", hit);
    // The question of `term` in the archive's file: "searched", and whether it holds results.
    const auto searched = [](const QString& fileName, const QString& term, bool results) {
        const QDomElement body = ArchiveOnDisk(fileName).documentElement().firstChildElement("body");
        for (QDomElement q = body.firstChildElement("question"); !q.isNull();
             q = q.nextSiblingElement("question"))
            if (q.firstChildElement("term").text() == term)
                return q.attribute("searched") == "1" && !q.attribute("time_searched").isEmpty() &&
                       q.firstChildElement("search_results").firstChildElement("treva").isNull() != results;
        return false;
    };
    const struct {
        const char* place;
        std::function<bool()> onDisk;
    } places[] = {
        {"entry", [&] { return searched("NewQuestions.xml", "Haus", true); }},
        {"list",
         [&] {
             return searched("NewQuestions.xml", "Haust\u00fcr", false) &&
                    searched("NewQuestions.xml", "Haus", true);
         }},
        {"answering", [&] { return searched("QuestionsToAnswer.xml", "barn", true); }},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.place);
        WriteArchive("NewQuestions.xml", place.place == QString("list")
                                             ? Listed("Haust\u00fcr", "") + Listed("Haus", "")
                                             : QString());
        WriteArchive("QuestionsToAnswer.xml", Downloaded("11", "barn"));
        WriteArchive("MyQuestions.xml", QString());
        KilledProgram program(runtimeDir(), {"search", place.place});
        ASSERT_TRUE(program.printed("searched")) << program.errors().toStdString();
        EXPECT_EQ(SentType(), "search");
        EXPECT_TRUE(QTest::qWaitFor(place.onDisk, 20000));
        program.kill();
        EXPECT_TRUE(place.onDisk());
    }
}

// A search whose outcome is told in a box or a log holds nothing in memory alone while that waits:
// its questions' marks and results are on disk before the box, so a program killed right after it
// keeps them, and the next start shows them.
TEST_F(ArchiveMoves, ASearchsMarksAndResultsAreInTheirFileWhileItsOutcomeWaitsToBeRead) {
    service.addSearchMatches(
        "Haus", "<glossary><source_lang>deu</source_lang><target_lang>eng</target_lang>"
                "<term_gloss>Haus</term_gloss><answer_term_gloss>house</answer_term_gloss></glossary>");
    // The question of `term` in the archive's file: "searched", and whether it holds results.
    const auto searched = [](const QString& fileName, const QString& term, bool results) {
        const QDomElement body = ArchiveOnDisk(fileName).documentElement().firstChildElement("body");
        for (QDomElement q = body.firstChildElement("question"); !q.isNull();
             q = q.nextSiblingElement("question"))
            if (q.firstChildElement("term").text() == term)
                return q.attribute("searched") == "1" &&
                       q.firstChildElement("search_results").firstChildElement("treva").isNull() != results;
        return false;
    };
    const struct {
        const char* place;
        std::function<bool()> onDisk;
        QStringList marks; // of the asking list after the start
    } places[] = {
        // Two questions: the log tells.
        {"list",
         [&] {
             return searched("NewQuestions.xml", "Haust\u00fcr", false) &&
                    searched("NewQuestions.xml", "Haus", true);
         },
         {"S-", "S+"}},
        // Nothing found: a box tells.
        {"answering", [&] { return searched("QuestionsToAnswer.xml", "barn", false); }, {}},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.place);
        WriteArchive("NewQuestions.xml", place.place == QString("list")
                                             ? Listed("Haust\u00fcr", "") + Listed("Haus", "")
                                             : QString());
        WriteArchive("QuestionsToAnswer.xml", Downloaded("11", "barn"));
        WriteArchive("MyQuestions.xml", QString());
        KilledProgram program(runtimeDir(), {"search-told", place.place});
        ASSERT_TRUE(program.printed("told")) << program.errors().toStdString();
        program.kill();
        EXPECT_TRUE(place.onDisk());

        TrevaMain& restarted = StartAsMember();
        EXPECT_EQ(Column(restarted.ListBox_Questions, 1), place.marks);
        main.reset();
    }
}

// A list search or a send of questions that the service did not answer has used request numbers:
// the counter and the questions' pairing numbers reach their files within seconds all the same.
TEST_F(ArchiveMoves, RequestNumbersOfASearchOrASendTheServiceDidNotAnswerReachTheirFiles) {
    WriteArchive("NewQuestions.xml", Listed("Keller", "") + Listed("Dach", ""));
    WriteArchive("MyQuestions.xml", QString());
    TrevaMain& m = StartAsMember();
    m.Archives.GatherMs = 50;
    // Making the archives' bytes takes no time by the store's clock: the gathered saves come
    // every GatherMs, however slow the machine.
    m.Archives.Clock = [] { return qint64(0); };
    m.CheckBox_SendQuestionToAll->setChecked(true);
    service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::HtmlErrorPage);
    const auto numbersOnDisk = [] {
        const QDomElement root = ArchiveOnDisk("NewQuestions.xml").documentElement();
        return DOM_XML_parser::GetXMLValue(ArchiveOnDisk("MyQuestions.xml").documentElement(),
                                           "header/last_id") +
               " " + Fields(root.firstChildElement("body"), "asker_term_id").join(',');
    };
    const struct {
        const char* road;
        QPushButton* button;
        const char* kind;
        const char* numbers;
    } roads[] = {{"Search", m.CommandButton_QuickSearch, "search", "2 1,2"},
                 {"Send questions", m.CommandButton_SendQuestions, "send_questions", "4 3,4"}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        ClickRow(m.ListBox_Questions, 0);
        ClickRow(m.ListBox_Questions, 1, Qt::ControlModifier);
        ModalWindows windows;
        QTest::mouseClick(road.button, Qt::LeftButton);
        ASSERT_FALSE(service.receivedKinds().isEmpty());
        ASSERT_EQ(service.receivedKinds().last(), road.kind);
        EXPECT_TRUE(QTest::qWaitFor([&] { return numbersOnDisk() == road.numbers; }, 20000))
            << numbersOnDisk().toStdString();
    }
}

// A local number is given once: with a new settings folder over old archives, and while the
// settings store refuses to keep the count, each question filed gets a number no other holds.
// A question of the same number and term in another language pair is another question: moving
// it files it beside the archived one.
TEST_F(ArchiveMoves, LocalNumbersAreGivenOnceAndNumberAndTermAloneMergeNothing) {
    WriteArchive("NewQuestions.xml", Searched("Keller", "7").replace("deu", "fra"));
    WriteArchive("MyQuestions.xml", Searched("Keller", "7") + Searched("Dach", "12"));
    TrevaMain& m = StartAsMember();
    const auto file = [&m](const QString& term) {
        m.MultiPage1->setCurrentIndex(0);
        m.CommandButton_EnterNext->click();
        m.TextBox_TermAsked->setFocus();
        QTest::keyClicks(m.TextBox_TermAsked, term);
        m.ComboBox_SourceLang->setCurrentIndex(
            Language::SelectListLanguageByCode("eng", m.ComboBox_SourceLang));
        m.ComboBox_TargetLang->setCurrentIndex(
            Language::SelectListLanguageByCode("ita", m.ComboBox_TargetLang));
        QTest::mouseClick(m.CommandButton_AddToList, Qt::LeftButton);
    };
    MoveRow(0);
    EXPECT_EQ(m.ListBox_MyQuestions->topLevelItemCount(), 3);
    QStringList pairs;
    const QStringList numbersFiled = Fields(m.MyQuestionsNode, "search_id");
    const QStringList targets = Fields(m.MyQuestionsNode, "target_lang");
    for (int i = 0; i < numbersFiled.size(); ++i)
        pairs << numbersFiled[i] + ":" + targets[i];
    pairs.sort();
    EXPECT_EQ(pairs, QStringList({"12:deu", "7:deu", "7:fra"}));

    {
        ModalWindows windows;
        file("Tor");
        refuseSettingsWrites();
        file("Tuer");
        file("Hof");
    }
    const QStringList numbers = Fields(m.NewQuestionsNode, "search_id");
    ASSERT_EQ(numbers.size(), 3);
    EXPECT_EQ(QSet<QString>(numbers.cbegin(), numbers.cend()).size(), 3) << numbers.join(' ').toStdString();
    for (const QString& number : numbers)
        EXPECT_GT(number.toInt(), 12) << number.toStdString();
}

// An archive that does not load in a folder that cannot be written is neither set aside nor
// replaced; once the folder can be written again, closing does not save the empty archive over it.
TEST_F(ArchiveMoves, AnArchiveThatDidNotLoadIsNeverSavedOver) {
    const QString path = Directories::GetDatabasePath("MyAnswers.xml");
    writeFile(path, "<treva><body><question><term>Herz");
    const QByteArray unloaded = readFile(path);
    const QString folder = QFileInfo(path).absolutePath();
    const QFileDevice::Permissions writable = QFile::permissions(folder);
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QStringList told;
    {
        const WithoutPermissionOverride asOrdinaryUser;
        ASSERT_TRUE(asOrdinaryUser.ok());
        ModalWindows windows;
        windows.grabAs = "archive-held-";
        StartAsMember();
        told = windows.boxes;
    }
    ASSERT_TRUE(QFile::setPermissions(folder, writable));
    // Told under a heading of its own, apart from the archives that could not be created.
    const QString heldHeading = ModalAnswer::asShown(OwnText("ArchivesHeld")).section("{v1}", 0, 0);
    const QStringList held = told.filter(heldHeading);
    ASSERT_EQ(held.size(), 1) << told.join('\n').toStdString();
    EXPECT_TRUE(held[0].contains(QDir::toNativeSeparators(path))) << held[0].toStdString();
    for (const QString& box : told) {
        if (box != held[0]) {
            EXPECT_FALSE(box.contains("MyAnswers.xml")) << box.toStdString();
        }
    }

    // A change of it waits while another archive's file refuses its save: the saves that try that
    // one again by themselves, until it takes it, never try the archive that did not load.
    TrevaMain& m = *main;
    m.Archives.GatherMs = 20;
    m.Archives.RetryMs = 50;
    // Making the archives' bytes takes no time by the store's clock: the gathered saves and the
    // retries come every GatherMs and RetryMs, however slow the machine.
    m.Archives.Clock = [] { return qint64(0); };
    QHash<QString, int> tries;
    m.Archives.AfterWrite = [&tries](const QString& fileName) { ++tries[fileName]; };
    const QString refusing = Directories::GetDatabasePath("MyQuestions.xml");
    QFile::remove(refusing);
    ASSERT_TRUE(QDir().mkpath(refusing));
    {
        ModalWindows windows;
        m.ArchiveChanged("MyAnswers.xml");
        m.ArchiveChanged("MyQuestions.xml");
        ASSERT_TRUE(QTest::qWaitFor([&] { return tries.value("MyQuestions.xml") >= 3; }, 30000));
        ASSERT_TRUE(QDir().rmdir(refusing));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return m.Archives.WhyUnsaved("MyQuestions.xml").isEmpty(); }, 30000));
        EXPECT_EQ(windows.boxes.filter("MyQuestions.xml").size(), 1)
            << windows.boxes.join('\n').toStdString();
    }
    EXPECT_TRUE(QFileInfo(refusing).isFile());
    EXPECT_EQ(readFile(path), unloaded);
    // Its change was refused once, by the save it was gathered for: nothing can take it until the
    // next start, and no retry tries.
    EXPECT_EQ(tries.value("MyAnswers.xml"), 1);
    m.Archives.AfterWrite = nullptr;

    {
        ModalAnswer failure(QMessageBox::Ok);
        EXPECT_FALSE(main->close());
        EXPECT_TRUE(failure.answered());
        EXPECT_TRUE(failure.text().contains("MyAnswers.xml")) << failure.text().toStdString();
    }
    ModalAnswer yes(QMessageBox::Yes);
    EXPECT_TRUE(main->close());
    EXPECT_EQ(readFile(path), unloaded);
    // The other archives are saved as always.
    EXPECT_TRUE(QFileInfo(Directories::GetDatabasePath("MyQuestions.xml")).isFile());
}

// While the archive of answers did not load, the questions it would take stay among the downloaded
// ones; but what the service accepted is on disk when "Send answers" is done, as always: a program
// killed then, or a start whose archive loads again, never sends that answer a second time.
TEST_F(ArchiveMoves, WhileTheArchiveOfAnswersDidNotLoadTheMarksOfSendAnswersAreOnDiskAtOnce) {
    WriteArchive("QuestionsToAnswer.xml", Downloaded("5", "lung", CompleteDraft("Lungenflügel")));
    const QString path = Directories::GetDatabasePath("MyAnswers.xml");
    writeFile(path, "<treva><body><question><term>Herz");
    const QString folder = QFileInfo(path).absolutePath();
    const QFileDevice::Permissions writable = QFile::permissions(folder);
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    {
        const WithoutPermissionOverride asOrdinaryUser;
        ASSERT_TRUE(asOrdinaryUser.ok());
        ModalWindows windows;
        StartAsMember();
    }
    ASSERT_TRUE(QFile::setPermissions(folder, writable));
    TrevaMain& m = *main;
    m.MultiPage1->setCurrentIndex(1);
    {
        ModalWindows windows;
        QTest::mouseClick(m.CommandButton_SendAnswers, Qt::LeftButton);
        ASSERT_EQ(SentType(), "send_answers");
    }
    ASSERT_EQ(Column(m.ListBox_DownloadedQuestions, 4), QStringList{"5"});
    ASSERT_TRUE(AnswerSending::IsAccepted(m.QuestionsToAnswerNode.firstChildElement("question")));
    const QDomElement onDisk = QuestionOfId(BodyOnDisk("QuestionsToAnswer.xml"), "5");
    ASSERT_FALSE(onDisk.isNull());
    EXPECT_TRUE(AnswerSending::IsAccepted(onDisk));
    EXPECT_EQ(QuestionElement::ReadField(onDisk, "my_answer/answer_term"), QString::fromUtf8("Lungenflügel"));
}

} // namespace
