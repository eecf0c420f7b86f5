// Archive files that refuse their writes, for each way a system refuses one: the program goes on,
// writes what changed once the file can take it, without another change and before a crash can
// take it; and every action of the member's that needs such a file tells him so, every time.
#include "tests/mainwindow/ServiceWindowTest.h"

#include "mainwindow/ListRows.h"
#include "service/QuestionElement.h"
#include "tests/mainwindow/KilledProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>

#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>

namespace {

// A question with a context long enough that each archive holding one is larger than the
// file-size limit of the test below.
QString Padded(const QString& inside) {
    return "<question>" + inside + "<context>" + QString("many words ").repeated(2000) +
           "</context></question>";
}

// A question of the asking list, searched at the service.
QString Searched(const QString& term, const QString& searchId) {
    return "<question search_id=\"" + searchId + "\" searched=\"1\"><term>" + term +
           "</term><context>c</context><source_lang>eng</source_lang><target_lang>deu</target_lang></"
           "question>";
}

// A downloaded question, with its draft when given.
QString Downloaded(const QString& id, const QString& term, const QString& draft = {}) {
    return "<question pwd=\"pw" + id + "\" asker_id=\"903\" time_asked=\"2004-05-02 12:00:00\"><treva_id>" +
           id + "</treva_id><term>" + term +
           "</term><source_lang>eng</source_lang><target_lang>deu</target_lang>" + draft + "</question>";
}

// A question of the member's own archives, asked or answered.
QString Archived(const QString& id, const QString& term) {
    return "<question time_asked=\"2004-05-0" + id.right(1) + " 12:00:00\"><treva_id>" + id +
           "</treva_id><term>" + term +
           "</term><source_lang>eng</source_lang><target_lang>deu</target_lang></question>";
}

QString CompleteDraft(const QString& term) {
    return "<my_answer><answer_term>" + term +
           "</answer_term><answerer_id>4711</answerer_id><answer_explanation>organ</answer_explanation>"
           "<reply_confidence>5</reply_confidence></my_answer>";
}

QString MiscText(const char* key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), "Miscellaneous", key);
}

const QStringList QuestionArchives = {"NewQuestions.xml", "QuestionsToAnswer.xml", "MyQuestions.xml",
                                      "MyAnswers.xml"};

class RefusedWrites : public MemberWindowTest {
protected:
    static QString Folder() {
        return QFileInfo(Directories::GetDatabasePath("MyQuestions.xml")).absolutePath();
    }

    // A folder in the archive's place: no save can replace it, not even the superuser's.
    static void Block(const QString& fileName) {
        const QString path = Directories::GetDatabasePath(fileName);
        QFile::remove(path);
        ASSERT_TRUE(QDir().mkpath(path));
    }

    // What the archive's file holds; empty while it cannot be read.
    static QDomDocument OnDisk(const QString& fileName) {
        QFile file(Directories::GetDatabasePath(fileName));
        QDomDocument doc;
        if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
            return {};
        return doc;
    }
    static QDomElement Body(const QDomDocument& doc) {
        return doc.documentElement().firstChildElement("body");
    }
    static int QuestionsOnDisk(const QString& fileName) {
        const QDomDocument doc = OnDisk(fileName);
        int count = 0;
        for (QDomElement q = Body(doc).firstChildElement("question"); !q.isNull();
             q = q.nextSiblingElement("question"))
            ++count;
        return count;
    }

    // Clicks the first row of `list`, then `button`, and answers its question with Yes.
    static void ConfirmOnTheFirstRow(QTreeWidget* list, QAbstractButton* button, ModalWindows& windows) {
        ClickRow(list, 0);
        windows.boxButtons = {QMessageBox::Yes};
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Clears all downloaded questions, and answers Yes when the drafts in no other archive are asked
    // for.
    static void ClearAllWithTheirDrafts(TrevaMain& m, ModalWindows& windows) {
        windows.answers["ClearDownloadedQues"] = [](QWidget* modal) {
            auto* dialog = static_cast<ClearDownloadedQues*>(modal);
            dialog->OptionButton_ClearAll->click();
            ClickLater(dialog->CommandButton_OK);
        };
        windows.boxButtons = {QMessageBox::Yes};
        QTest::mouseClick(m.CommandButton_ClearAll, Qt::LeftButton);
    }

    // What the four changes of the kill program's "change-each" left on disk, one line per archive
    // that holds its change.
    static QStringList ChangesOnDisk() {
        QStringList held;
        const QDomDocument listed = OnDisk("NewQuestions.xml");
        if (!QuestionElement::FindQuestion(Body(listed), "term", "barn").isNull())
            held << "NewQuestions.xml: the question typed";
        const QDomDocument downloaded = OnDisk("QuestionsToAnswer.xml");
        if (DOM_XML_parser::GetXMLValue(QuestionElement::FindQuestion(Body(downloaded), "treva_id", "3"),
                                        "my_answer/answer_term") == "Scheune")
            held << "QuestionsToAnswer.xml: the answer";
        if (QuestionsOnDisk("MyQuestions.xml") == 1)
            held << "MyQuestions.xml: a row deleted";
        if (QuestionsOnDisk("MyAnswers.xml") == 1)
            held << "MyAnswers.xml: a row deleted";
        return held;
    }
};

// The program runs while an archive's file refuses the write of a change the member made, for
// each cause a system refuses writes for, and each question archive: the save that failed is tried
// again by itself, and within seconds after the cause is gone the file holds the change, with no
// other change made to it; killed then, the program leaves the change on disk.
TEST_F(RefusedWrites, EachArchiveHoldsItsChangeWithinSecondsOfTheCauseGoingAndAfterAKill) {
    const QStringList all = {"NewQuestions.xml: the question typed", "QuestionsToAnswer.xml: the answer",
                             "MyQuestions.xml: a row deleted", "MyAnswers.xml: a row deleted"};
    const QString folder = Folder();
    const QFileDevice::Permissions writable = QFile::permissions(folder);
    const QString filler = QDir(folder).filePath("filler");
    // The limit of every file the program writes, below each archive's size.
    constexpr rlim_t SizeLimit = 12 * 1024;
    rlimit unlimited{};
    const struct Cause {
        const char* name;
        // Before the archives are written, with the folder empty: false when it cannot be made here.
        std::function<bool()> before;
        std::function<void(KilledProgram&)> make;
        std::function<void(KilledProgram&)> lift;
        // In the program's process before it starts.
        std::function<void()> inChild;
        std::function<void()> after;
    } causes[] = {
        {"a folder in the file's place",
         {},
         [](KilledProgram&) {
             for (const QString& fileName : QuestionArchives)
                 Block(fileName);
         },
         [](KilledProgram&) {
             for (const QString& fileName : QuestionArchives)
                 ASSERT_TRUE(QDir().rmdir(Directories::GetDatabasePath(fileName)));
         },
         {},
         {}},
        // Folder permissions bind the superuser only without the capabilities that override them:
        // the program runs without them.
        {"a read-only folder",
         {},
         [&](KilledProgram&) {
             ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
         },
         [&](KilledProgram&) { ASSERT_TRUE(QFile::setPermissions(folder, writable)); },
         [] {
             for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
                 ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
         },
         {}},
        // The archives' folder is a small file system of its own, filled up.
        {"a full file system",
         [&] {
             if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=512k,mode=0700") ==
                 0)
                 return true;
             std::cout << "[   NOTE   ] A full file system is not made here: mounting one is refused ("
                       << std::strerror(errno) << ")." << std::endl;
             return false;
         },
         [&](KilledProgram&) {
             QFile fill(filler);
             ASSERT_TRUE(fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
             const QByteArray block(4096, 'f');
             while (fill.write(block) == block.size()) {
             }
         },
         [&](KilledProgram&) { ASSERT_TRUE(QFile::remove(filler)); },
         {},
         [&] { ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH); }},
        // The system's limit of the size of a file the program may write, as a shell's "ulimit -f"
        // sets it.
        {"a file-size limit",
         {},
         [&](KilledProgram& program) {
             ASSERT_EQ(::prlimit(pid_t(program.processId()), RLIMIT_FSIZE, nullptr, &unlimited), 0);
             const rlimit limited{SizeLimit, unlimited.rlim_max};
             ASSERT_EQ(::prlimit(pid_t(program.processId()), RLIMIT_FSIZE, &limited, nullptr), 0);
         },
         [&](KilledProgram& program) {
             ASSERT_EQ(::prlimit(pid_t(program.processId()), RLIMIT_FSIZE, &unlimited, nullptr), 0);
         },
         {},
         {}},
    };
    for (const Cause& cause : causes) {
        SCOPED_TRACE(cause.name);
        if (cause.before && !cause.before())
            continue;
        const auto done = qScopeGuard([&] {
            QFile::setPermissions(folder, writable);
            if (cause.after)
                cause.after();
        });
        WriteArchive("NewQuestions.xml", Padded("<term>Hof</term><source_lang>eng</source_lang>"));
        WriteArchive("QuestionsToAnswer.xml",
                     Padded("<treva_id>3</treva_id><term>heart</term><source_lang>eng</source_lang>"
                            "<target_lang>deu</target_lang><asker_id>903</asker_id>"
                            "<time_asked>2004-05-02 12:00:00</time_asked>"));
        WriteArchive("MyQuestions.xml", Padded("<treva_id>5001</treva_id><term>Keller</term>") +
                                            Padded("<treva_id>5002</treva_id><term>Dach</term>"));
        WriteArchive("MyAnswers.xml", Padded("<treva_id>7</treva_id><term>lung</term>") +
                                          Padded("<treva_id>8</treva_id><term>liver</term>"));
        for (const QString& fileName : QuestionArchives)
            ASSERT_GT(QFileInfo(Directories::GetDatabasePath(fileName)).size(), qint64(SizeLimit))
                << fileName.toStdString();

        KilledProgram program(runtimeDir(), {"change-each"}, cause.inChild);
        ASSERT_TRUE(program.printed("started")) << program.errors().toStdString();
        ASSERT_NO_FATAL_FAILURE(cause.make(program));
        ASSERT_TRUE(program.say("go"));
        ASSERT_TRUE(program.printed("refused")) << program.errors().toStdString();
        ASSERT_NO_FATAL_FAILURE(cause.lift(program));
        EXPECT_TRUE(QTest::qWaitFor([&] { return ChangesOnDisk() == all; }, 20000))
            << ChangesOnDisk().join(", ").toStdString() << "\n"
            << program.errors().toStdString();
        program.kill();
        EXPECT_EQ(ChangesOnDisk(), all);
    }
}

// The file of the member's action refuses it twice in a row: each time he is told which file
// refused it and why, and what the action did not do. "Move to archive" and "Send answers" do
// nothing; a deletion and a clearing are done in the window, their file written as soon as it can.
TEST_F(RefusedWrites, AnActionWhoseFileRefusesItIsToldEveryTime) {
    const struct Road {
        const char* name;
        QString fileName;
        // Each is done twice in a row; the second may be another action.
        std::function<void(TrevaMain&, ModalWindows&)> first, second;
        QString notDone;
    } roads[] = {
        {"Move to archive",
         "NewQuestions.xml",
         [](TrevaMain& m, ModalWindows& windows) {
             m.MultiPage1->setCurrentIndex(0);
             ConfirmOnTheFirstRow(m.ListBox_Questions, m.CommandButton_MoveToArchive, windows);
         },
         {},
         MiscText("MoveNotDone")},
        {"Send answers",
         "QuestionsToAnswer.xml",
         [](TrevaMain& m, ModalWindows&) {
             m.MultiPage1->setCurrentIndex(1);
             QTest::mouseClick(m.CommandButton_SendAnswers, Qt::LeftButton);
         },
         {},
         MiscText("AnswersNotSent")},
        {"Delete",
         "QuestionsToAnswer.xml",
         [](TrevaMain& m, ModalWindows&) {
             m.MultiPage1->setCurrentIndex(1);
             ClickRow(m.ListBox_DownloadedQuestions, 0);
             QTest::mouseClick(m.CommandButton_Delete, Qt::LeftButton);
         },
         {},
         MiscText("ArchivesWrittenAgain")},
        {"Delete, then clear the list",
         "QuestionsToAnswer.xml",
         {},
         ClearAllWithTheirDrafts,
         MiscText("ArchivesWrittenAgain")},
        {"Clear the unanswered, then clear all", "QuestionsToAnswer.xml",
         [](TrevaMain& m, ModalWindows& windows) {
             m.MultiPage1->setCurrentIndex(1);
             windows.answers["ClearDownloadedQues"] = [](QWidget* modal) {
                 auto* dialog = static_cast<ClearDownloadedQues*>(modal);
                 dialog->OptionButton_ClearSelected->click();
                 dialog->CheckBox_Unanswered->setChecked(true);
                 dialog->CheckBox_PartlyAnswered->setChecked(false);
                 ClickLater(dialog->CommandButton_OK);
             };
             QTest::mouseClick(m.CommandButton_ClearAll, Qt::LeftButton);
         },
         ClearAllWithTheirDrafts, MiscText("ArchivesWrittenAgain")},
        {"Delete on the asking list",
         "NewQuestions.xml",
         [](TrevaMain& m, ModalWindows& windows) {
             m.MultiPage1->setCurrentIndex(0);
             ConfirmOnTheFirstRow(m.ListBox_Questions, m.CommandButton_DeleteRequest, windows);
         },
         {},
         MiscText("ArchivesWrittenAgain")},
        {"Delete in My questions",
         "MyQuestions.xml",
         [](TrevaMain& m, ModalWindows& windows) {
             m.MultiPage1->setCurrentIndex(2);
             m.MultiPage_MyHistory->setCurrentIndex(0);
             ConfirmOnTheFirstRow(m.ListBox_MyQuestions, m.CommandButton_DeleteMyQues, windows);
         },
         {},
         MiscText("ArchivesWrittenAgain")},
        {"Delete in My answers",
         "MyAnswers.xml",
         [](TrevaMain& m, ModalWindows& windows) {
             m.MultiPage1->setCurrentIndex(2);
             m.MultiPage_MyHistory->setCurrentIndex(1);
             ConfirmOnTheFirstRow(m.ListBox_MyAnswers, m.CommandButton_DeleteMyAns, windows);
         },
         {},
         MiscText("ArchivesWrittenAgain")},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        WriteArchive("NewQuestions.xml",
                     Searched("Keller", "7") + Searched("Dach", "8") + Searched("Hof", "9"));
        WriteArchive("MyQuestions.xml", Archived("5001", "Keller") + Archived("5002", "Dach"));
        WriteArchive("MyAnswers.xml", Archived("7", "lung") + Archived("8", "liver"));
        // Two questions without a draft, deleted without a question, and two answered ones to send.
        WriteArchive("QuestionsToAnswer.xml", Downloaded("5", "liver") + Downloaded("6", "kidney") +
                                                  Downloaded("3", "heart", CompleteDraft("Herz")) +
                                                  Downloaded("4", "lung", CompleteDraft("Lunge")));
        TrevaMain& m = StartAsMember();
        m.Archives.GatherMs = 50;
        // Making the archives' bytes takes no time by the store's clock: the gathered saves come
        // every GatherMs, however slow the machine.
        m.Archives.Clock = [] { return qint64(0); };
        // Each click is a pick of its own, never a quick second pick that opens the details.
        qint64 clock = 0;
        m.TestHooks.PickClock = [&clock] { return clock += 10000; };
        const QString path = QDir::toNativeSeparators(Directories::GetDatabasePath(road.fileName));
        Block(road.fileName);
        ModalWindows windows;
        const auto told = [&] { return windows.boxes.filter(path).size(); };
        const Road& deletion = roads[2];
        for (const auto& act :
             {road.first ? road.first : deletion.first, road.second ? road.second : road.first}) {
            const qsizetype before = told();
            act(m, windows);
            // A deletion's change is saved a moment after it is made.
            ASSERT_TRUE(QTest::qWaitFor([&] { return told() > before; }, 5000))
                << windows.boxes.join("\n---\n").toStdString();
            const QString box = windows.boxes.filter(path).constLast();
            EXPECT_TRUE(box.contains(path + ": ")) << box.toStdString();
            EXPECT_FALSE(box.section(path + ": ", 1).section('\n', 0, 0).trimmed().isEmpty())
                << "no cause: " << box.toStdString();
            EXPECT_TRUE(box.endsWith(ModalAnswer::asShown(road.notDone))) << box.toStdString();
        }
        EXPECT_EQ(told(), 2) << windows.boxes.join("\n---\n").toStdString();
        if (road.fileName == "NewQuestions.xml") {
            EXPECT_EQ(Column(m.ListBox_Questions, 0).size(), road.notDone == MiscText("MoveNotDone") ? 3 : 1);
            EXPECT_EQ(m.ListBox_MyQuestions->topLevelItemCount(), 2);
        }
        if (QString(road.name) == "Send answers") {
            EXPECT_FALSE(service.receivedKinds().contains("send_answers"));
        }
        main.reset();
        ASSERT_TRUE(QDir().rmdir(Directories::GetDatabasePath(road.fileName)));
    }
}

// A "Move to archive" that the list's file refuses moves nothing and keeps every row the member
// chose chosen (not the lowest of them alone), the question shown still shown, and the move still
// offered; so does a move of the question being entered alone, which is never moved.
TEST_F(RefusedWrites, AMoveThatMovesNothingKeepsEveryRowTheMemberChose) {
    const struct {
        const char* name;
        bool refused;
        QList<int> clicked; // the first alone, each further one with Ctrl
    } cases[] = {
        {"refused by the file", true, {2, 0}},
        {"the question being entered", false, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteArchive("NewQuestions.xml", Searched("Keller", "7") + Searched("Dach", "8") +
                                             Searched("Hof", "9") + "<question><term>Tor</term></question>");
        WriteArchive("MyQuestions.xml", Archived("5001", "Kammer"));
        TrevaMain& m = StartAsMember();
        qint64 clock = 0;
        m.TestHooks.PickClock = [&clock] { return clock += 10000; };
        m.MultiPage1->setCurrentIndex(0);
        for (qsizetype i = 0; i < c.clicked.size(); ++i)
            ClickRow(m.ListBox_Questions, c.clicked[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        const QString shown = DOM_XML_parser::GetXMLValue(m.ActiveNewQuestionNode, "term");
        const bool offered = m.CommandButton_MoveToArchive->isEnabled();
        if (c.refused)
            Block("NewQuestions.xml");
        ModalWindows windows;
        windows.boxButtons = {QMessageBox::Yes, QMessageBox::Ok};
        QTest::mouseClick(m.CommandButton_MoveToArchive, Qt::LeftButton);
        if (c.refused) {
            ASSERT_EQ(windows.boxes.size(), 2) << windows.boxes.join("\n---\n").toStdString();
            EXPECT_TRUE(windows.boxes.last().endsWith(ModalAnswer::asShown(MiscText("MoveNotDone"))));
        }
        EXPECT_EQ(Column(m.ListBox_Questions, 0).size(), 4);
        EXPECT_EQ(m.ListBox_MyQuestions->topLevelItemCount(), 1);
        QList<int> chosen = c.clicked;
        std::sort(chosen.begin(), chosen.end());
        EXPECT_EQ(ListRows::SelectedRows(m.ListBox_Questions), chosen);
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(m.ActiveNewQuestionNode, "term"), shown);
        EXPECT_EQ(m.CommandButton_MoveToArchive->isEnabled(), offered);
        if (c.refused) {
            EXPECT_TRUE(offered);
            Grab(&m, "move-refused-rows-kept");
        }
        main.reset();
        if (c.refused) {
            ASSERT_TRUE(QDir().rmdir(Directories::GetDatabasePath("NewQuestions.xml")));
        }
    }
}

// "Move to archive" and "Send answers" mark what they are about to do in the file before they do
// it; a file that refuses the marks does nothing, and the marks are taken back. While the member
// reads why, the cause goes and the file is written again by itself: it never takes the marks of
// what was not done, which the next start would finish (a move) or take as sent (an answer).
TEST_F(RefusedWrites, WhatARefusedActionTookBackIsNeverWrittenWhileItIsTold) {
    const struct Road {
        const char* name;
        QString fileName;
        int page;
        const char* mark; // an attribute or element of the marked questions
    } roads[] = {
        {"Move to archive", "NewQuestions.xml", 0, "to_archive"},
        {"Send answers", "QuestionsToAnswer.xml", 1, "on_its_way"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        WriteArchive("NewQuestions.xml", Searched("Keller", "7") + Searched("Dach", "8"));
        WriteArchive("MyQuestions.xml", QString());
        WriteArchive("QuestionsToAnswer.xml", Downloaded("3", "heart", CompleteDraft("Herz")));
        TrevaMain& m = StartAsMember();
        m.Archives.RetryMs = 50;
        // Making the archives' bytes takes no time by the store's clock: the gathered saves and
        // the retries come every GatherMs and RetryMs, however slow the machine.
        m.Archives.Clock = [] { return qint64(0); };
        qint64 clock = 0;
        m.TestHooks.PickClock = [&clock] { return clock += 10000; };
        const QString path = Directories::GetDatabasePath(road.fileName);
        Block(road.fileName);
        ModalWindows windows;
        // The cause goes while the box is open, and the file is written again before it closes.
        windows.whileOpen = [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box == nullptr || !box->text().contains(QDir::toNativeSeparators(path)))
                return;
            ASSERT_TRUE(QDir().rmdir(path));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !OnDisk(road.fileName).isNull(); }, 30000));
        };
        m.MultiPage1->setCurrentIndex(road.page);
        if (road.page == 0) {
            ClickRow(m.ListBox_Questions, 0);
            windows.boxButtons = {QMessageBox::Yes};
            QTest::mouseClick(m.CommandButton_MoveToArchive, Qt::LeftButton);
        } else {
            QTest::mouseClick(m.CommandButton_SendAnswers, Qt::LeftButton);
        }
        ASSERT_EQ(windows.boxes.filter(QDir::toNativeSeparators(path)).size(), 1)
            << windows.boxes.join("\n---\n").toStdString();
        const QString onDisk = OnDisk(road.fileName).toString();
        ASSERT_FALSE(onDisk.isEmpty());
        EXPECT_FALSE(onDisk.contains(road.mark)) << onDisk.toStdString();
        EXPECT_EQ(m.ListBox_MyQuestions->topLevelItemCount(), 0);
        EXPECT_FALSE(service.receivedKinds().contains("send_answers"));
        main.reset();
    }
}

// "Send answers" writes every change waiting to be saved with the drafts on their way: a waiting
// change whose file refuses it is told, but the drafts' file took them, and the answers go.
TEST_F(RefusedWrites, AnotherFilesRefusalLeavesTheActionDone) {
    WriteArchive("NewQuestions.xml", Searched("Keller", "7") + Searched("Dach", "8"));
    WriteArchive("QuestionsToAnswer.xml", Downloaded("3", "heart", CompleteDraft("Herz")));
    TrevaMain& m = StartAsMember();
    // The deletion waits to be saved.
    m.Archives.GatherMs = 60000;
    {
        ModalAnswer yes(QMessageBox::Yes);
        ClickRow(m.ListBox_Questions, 0);
        QTest::mouseClick(m.CommandButton_DeleteRequest, Qt::LeftButton);
        ASSERT_TRUE(yes.answered());
    }
    ASSERT_EQ(m.Archives.Waiting(), QStringList{"NewQuestions.xml"});
    Block("NewQuestions.xml");
    ModalWindows windows;
    m.MultiPage1->setCurrentIndex(1);
    QTest::mouseClick(m.CommandButton_SendAnswers, Qt::LeftButton);
    EXPECT_EQ(SentType(), "send_answers");
    const QStringList told =
        windows.boxes.filter(QDir::toNativeSeparators(Directories::GetDatabasePath("NewQuestions.xml")));
    ASSERT_EQ(told.size(), 1) << windows.boxes.join("\n---\n").toStdString();
    EXPECT_FALSE(told[0].contains(ModalAnswer::asShown(MiscText("AnswersNotSent")))) << told[0].toStdString();
    EXPECT_TRUE(told[0].endsWith(ModalAnswer::asShown(MiscText("ArchivesWrittenAgain"))))
        << told[0].toStdString();
    main.reset();
    ASSERT_TRUE(QDir().rmdir(Directories::GetDatabasePath("NewQuestions.xml")));
}

} // namespace
