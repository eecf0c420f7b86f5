// A box that waits for the member holds nothing that is only in memory: each road that talks to
// the service has its archives on disk with what the reply changed while its report, its success
// message or the service's message waits. Read from the disk while the box is open, through the
// real window, its dialogs and the service stand-in.

#include "tests/mainwindow/ServiceWindowTest.h"

#include "dialogs/MoreInfo.h"
#include "mainwindow/TrevaMain.h"
#include "tests/mainwindow/QuestionXml.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

class ReportedBeforeBoxes : public MemberWindowTest {
protected:
    // The text of an element below the root of the archive as its file holds it now.
    static QString OnDisk(const QString& fileName, const QString& path) {
        return DOM_XML_parser::GetXMLValue(ArchiveOnDisk(fileName).documentElement(), path);
    }

    TrevaMain& Open() {
        TrevaMain& w = StartAsMember();
        // A change reported to the archive store reaches the disk soon after, while the box waits.
        w.Archives.GatherMs = 50;
        // Making the archives' bytes takes no time by the store's clock: the gathered saves come
        // every GatherMs, however slow the machine.
        w.Archives.Clock = [] { return qint64(0); };
        w.CheckBox_SuccessMessage->setChecked(true);
        return w;
    }

    // Asks for more information about the first of My answers, from the link of its view: "Which
    // organ?", "Of a calf?".
    static void RequestInfoOnTheFirstOfMyAnswers(TrevaMain& w, ModalWindows& windows) {
        ClickFirstOfMyAnswers(w);
        ShowPageOf(w.TextBox_QuestionMyAns);
        windows.answers["MoreInfo"] = [](QWidget* modal) {
            auto* dialog = static_cast<MoreInfo*>(modal);
            QTest::keyClicks(dialog->TextBox_InfoTitle, "Which organ?");
            QTest::keyClicks(dialog->TextBox_InfoText, "Of a calf?");
            ClickLater(dialog->CommandButton_SendInfo);
        };
        ClickLink(w.TextBox_QuestionMyAns, '[' + OwnText("Button_RequestInfo").toUpper() + ']');
    }

    // Whether the file comes to hold `expected` at `path` within a few seconds; false at once when
    // the change is not reported, as it is not in memory yet or never reaches the store.
    static bool ComesToDisk(const QString& fileName, const QString& path, const QString& expected) {
        return QTest::qWaitFor([&] { return OnDisk(fileName, path) == expected; }, 3000);
    }

    ModalWindows windows;
};

TEST_F(ReportedBeforeBoxes, SentQuestionsAndTheirCounterAreOnDiskWhileTheLogWaits) {
    WriteArchive("MyQuestions.xml", QString(), "<last_id>41</last_id>");
    WriteArchive("NewQuestions.xml", Q("<term>alpha</term><context>first</context>" + Pair));
    TrevaMain& w = Open();
    w.CheckBox_SendQuestionToAll->setChecked(true);
    ClickRow(w.ListBox_Questions, 0);
    QString counter, id;
    windows.whileOpen = [&](QWidget*) {
        counter = OnDisk("MyQuestions.xml", "header/last_id");
        id = OnDisk("NewQuestions.xml", "body/question/treva_id");
    };
    ASSERT_TRUE(w.CommandButton_SendQuestions->isEnabled());
    w.CommandButton_SendQuestions->click();

    ASSERT_EQ(windows.names, QStringList({"ShowContent"}));
    EXPECT_EQ(counter, "42");
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(id, DOM_XML_parser::GetXMLValue(w.NewQuestionsNode, "question/treva_id"));
}

TEST_F(ReportedBeforeBoxes, DownloadedOwnQuestionsAreOnDiskWhileTheReportWaits) {
    service.addQuestion(Q("<treva_id>4</treva_id><asker_id>4711</asker_id><term>own</term>" + Pair +
                          "<time_asked>2004-05-02 10:00:00</time_asked><status>open</status><answers/>"));
    TrevaMain& w = Open();
    w.MultiPage1->setCurrentIndex(2);
    AnswerDownloadMineOf2004(windows);
    QString onDisk;
    windows.whileOpen = [&](QWidget*) { onDisk = OnDisk("MyQuestions.xml", "body/question/treva_id"); };
    w.CommandButton_DownloadMyQuestions->click();

    ASSERT_EQ(windows.names, QStringList({"DownloadMine", "MessageBox"}));
    EXPECT_EQ(onDisk, "4");
}

// The member asks for more information about a question he answered: the note the service
// confirmed is in the archive on disk while its success message waits.
TEST_F(ReportedBeforeBoxes, AConfirmedFollowUpIsOnDiskWhileItsSuccessWaits) {
    WriteArchive("MyAnswers.xml",
                 Q("<treva_id>7</treva_id><asker_id>204</asker_id><asker_name>Hans</asker_name>"
                   "<term>spleen</term>" +
                   Pair + Asked + "<answers>" + Answer("r71", "4711", "Anna", "Milz") + "</answers>"));
    TrevaMain& w = Open();
    bool onDisk = false;
    windows.whileOpen = [&](QWidget*) {
        onDisk = ComesToDisk("MyAnswers.xml", "body/question/notes/note/note_title", "Which organ?");
    };
    RequestInfoOnTheFirstOfMyAnswers(w, windows);

    ASSERT_EQ(windows.names, QStringList({"MoreInfo", "MessageBox"}));
    EXPECT_TRUE(windows.boxes[0].startsWith(ModalAnswer::asShown(OwnText("RequestSuccess"))))
        << windows.boxes[0].toStdString();
    EXPECT_TRUE(onDisk);
}

// Every road ends in the check of its reply's header: the member's teams it brings are on disk
// while the service's message waits, and so while any box of the road before it.
TEST_F(ReportedBeforeBoxes, TheTeamsOfAReplyAreOnDiskWhileTheServicesMessageWaits) {
    TrevaServiceStandIn::AccountHeader header;
    header.message = "Maintenance tonight";
    header.messageDate = "2004-05-04 09:00:00";
    service.setAccountHeader(header);
    service.setTeamsOf("4711", "<legal name='Legal' size='5' id='11' type='team'/>");
    TrevaMain& w = Open();
    w.MultiPage1->setCurrentIndex(TrevaMain::SettingsPage);
    QString team;
    windows.whileOpen = [&](QWidget* modal) {
        if (qobject_cast<ShowContent*>(modal) != nullptr)
            team = OnDisk("TrevaGroups.xml", "body/my_teams/legal/id");
    };
    w.CommandButton_CheckVersion->click();

    ASSERT_EQ(windows.contents, QStringList({"Maintenance tonight"}));
    EXPECT_EQ(team, "11");
}

// Each road's own box or log waits for the member after the reply came: the teams the reply brings
// are on disk already, before that box and before the service's message, so that a program killed
// while it waits keeps them.
TEST_F(ReportedBeforeBoxes, TheTeamsOfEveryRoadsReplyAreOnDiskWhileItsOwnBoxWaits) {
    service.setTeamsOf("4711", "<legal name='Legal' size='5' id='11' type='team'/>");
    const QString answered = "<treva_id>7</treva_id><asker_id>204</asker_id><asker_name>Hans</asker_name>"
                             "<term>Lunge</term>" +
                             Pair + Asked + "<status>open</status><answers>" +
                             Answer("r71", "4711", "Anna", "lung") + "</answers>";
    service.addQuestion(Q(answered));
    ServeInfoRequestsOnQuestion7();
    EXPECT_TRUE(Variables::SaveSetting("DownloadQuestions", "LanguagePairs", "1031,1033"));
    const struct Road {
        const char* name;
        std::function<void(TrevaMain&, ModalWindows&)> act;
        const char* kind;
    } roads[] = {
        {"Send answers",
         [](TrevaMain& w, ModalWindows&) {
             w.MultiPage1->setCurrentIndex(1);
             w.CommandButton_SendAnswers->click();
         },
         "send_answers"},
        {"Update items", UpdateFirstOfMyAnswers, "retrieve_answers"},
        {"Download new questions", DownloadNewQuestionsKeepingTheList, "retrieve_questions"},
        {"Download my answers",
         [](TrevaMain& w, ModalWindows& windows) {
             w.MultiPage1->setCurrentIndex(2);
             DownloadMyAnswersOf2004(w, windows);
         },
         "retrieve_my_answers"},
        {"Send questions",
         [](TrevaMain& w, ModalWindows&) {
             w.CheckBox_SendQuestionToAll->setChecked(true);
             ClickRow(w.ListBox_Questions, 0);
             w.CommandButton_SendQuestions->click();
         },
         "send_questions"},
        {"Search",
         [](TrevaMain& w, ModalWindows&) {
             ClickRow(w.ListBox_Questions, 0);
             QTest::mouseClick(w.CommandButton_QuickSearch, Qt::LeftButton);
         },
         "search"},
        {"A follow-up", RequestInfoOnTheFirstOfMyAnswers, "request_info"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        WriteArchive("TrevaGroups.xml", QString());
        WriteArchive("NewQuestions.xml", Q("<term>alpha</term><context>first</context>" + Pair));
        WriteArchive("QuestionsToAnswer.xml",
                     Q("<treva_id>5</treva_id><asker_id>900</asker_id><term>Herz</term>" + Pair + Asked +
                       "<my_answer><answer_term>heart</answer_term><answerer_id>4711</answerer_id>"
                       "<answer_explanation>organ</answer_explanation><reply_confidence>5</reply_confidence>"
                       "</my_answer>"));
        WriteArchive("MyAnswers.xml", Q(answered));
        TrevaMain& w = Open();
        QStringList teams;
        windows.whileOpen = [&teams](QWidget*) {
            teams << OnDisk("TrevaGroups.xml", "body/my_teams/legal/id");
        };
        road.act(w, windows);
        EXPECT_EQ(SentType(), road.kind);
        ASSERT_FALSE(teams.isEmpty());
        EXPECT_EQ(teams.first(), "11");
        windows.whileOpen = {};
        main.reset();
    }
}

} // namespace
