// Questions that move from one archive to another, through the window against the service
// stand-in: the receiving archive's file takes them before the giving archive's file lets them
// go, on every road that saves either, when a save fails and when the program ends; and a file
// that did not load is never saved over.
#include "tests/mainwindow/ServiceWindowTest.h"

#include "dialogs/ClearDownloadedQues.h"
#include "mainwindow/ListRows.h"
#include "tests/support/WithoutPermissionOverride.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRadioButton>
#include <QTabWidget>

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

// A question searched only: a local number, no service id.
QString Searched(const QString& term, const QString& searchId) {
    return Listed(term, " search_id=\"" + searchId + "\" searched=\"1\"");
}

class ArchiveMoves : public MemberWindowTest {
protected:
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

// Closing while the archive's file cannot be written: the list's file keeps the moved question,
// the user is told, and closing again asks before anything is lost; at the session's end, with
// nobody to ask, the list's file keeps it too. The next start lists it where its file has it.
TEST_F(ArchiveMoves, ClosingWhileTheArchiveCannotBeSavedKeepsTheMovedQuestionInTheListsFile) {
    for (const bool sessionEnd : {false, true}) {
        SCOPED_TRACE(sessionEnd ? "the session's end" : "Close, twice");
        WriteArchive("NewQuestions.xml", SentQuestion("Keller", "5001") + SentQuestion("Dach", "5002"));
        WriteArchive("MyQuestions.xml", QString());
        TrevaMain& m = StartAsMember();
        MoveRow(0);
        Block("MyQuestions.xml");
        if (sessionEnd) {
            m.EndSession();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !m.isVisible(); }, 5000));
        } else {
            {
                ModalAnswer told(QMessageBox::Ok);
                EXPECT_FALSE(m.close());
                ASSERT_TRUE(told.answered());
                EXPECT_TRUE(told.text().contains("MyQuestions.xml")) << told.text().toStdString();
                EXPECT_TRUE(told.text().contains("NewQuestions.xml")) << told.text().toStdString();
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
        EXPECT_EQ(Column(again.ListBox_Questions, 0), QStringList({"Keller", "Dach"}));
        EXPECT_EQ(again.ListBox_MyQuestions->topLevelItemCount(), 0);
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
    ASSERT_TRUE(program.waitForStarted(10000));
    QByteArray output;
    const bool searched = QTest::qWaitFor(
        [&] {
            output += program.readAllStandardOutput();
            return output.contains("searched") || program.state() == QProcess::NotRunning;
        },
        20000);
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

// "Send answers" whose archive of answers cannot be saved keeps the accepted question downloaded;
// "Clear list" counts its answer as one that is in no other file and asks, and the list's file
// keeps it until the archive of answers holds it, also when the user clears and closes.
TEST_F(ArchiveMoves, ClearingAnAcceptedAnswerTheArchiveCouldNotSaveAsksAndItsFileKeepsIt) {
    WriteArchive(
        "QuestionsToAnswer.xml",
        "<question pwd=\"pw3\" asker_id=\"903\" time_asked=\"2004-05-02 12:00:00\"><treva_id>3</treva_id>"
        "<term>heart</term><source_lang>eng</source_lang><target_lang>deu</target_lang><my_answer>"
        "<answer_term>Herz</answer_term><answerer_id>4711</answerer_id><answer_explanation>organ"
        "</answer_explanation><reply_confidence>5</reply_confidence></my_answer></question>");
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
    ASSERT_EQ(TermsOnDisk("QuestionsToAnswer.xml"), QStringList{"heart"});

    const QString asked =
        ModalAnswer::asShown(OwnText("ClearAllDrafts").replace("{v1}", "1").replace("{p}", "\n"));
    for (const QMessageBox::StandardButton button : {QMessageBox::No, QMessageBox::Yes}) {
        ModalWindows windows;
        windows.boxButtons = {button};
        windows.answers["ClearDownloadedQues"] = [](QWidget* modal) {
            auto* dialog = static_cast<ClearDownloadedQues*>(modal);
            dialog->OptionButton_ClearAll->click();
            ClickLater(dialog->CommandButton_OK);
        };
        QTest::mouseClick(m.CommandButton_ClearAll, Qt::LeftButton);
        ASSERT_FALSE(windows.boxes.isEmpty());
        EXPECT_EQ(windows.boxes[0], asked);
        EXPECT_EQ(m.ListBox_DownloadedQuestions->topLevelItemCount(), button == QMessageBox::Yes ? 0 : 1);
        EXPECT_EQ(TermsOnDisk("QuestionsToAnswer.xml"), QStringList{"heart"});
    }

    ModalAnswer told(QMessageBox::Ok);
    EXPECT_FALSE(m.close());
    EXPECT_TRUE(told.answered());
    EXPECT_EQ(TermsOnDisk("QuestionsToAnswer.xml"), QStringList{"heart"});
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
        StartAsMember();
        told = windows.boxes;
    }
    ASSERT_TRUE(QFile::setPermissions(folder, writable));
    EXPECT_TRUE(told.join('\n').contains("MyAnswers.xml")) << told.join('\n').toStdString();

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

} // namespace
