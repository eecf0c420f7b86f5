/*
 * Checks how help is found and opened. GetHelpContextId turns a dialog or topic name into a
 * context number given as text, with "0" for none. GetHelpFileName picks the per-language HTML
 * file in the help folder. ShowHelpTopic combines the two and hands the file, a command and the
 * context to the viewer. The fixture installs a viewer that records every request in `opened` and
 * reports success, so tests can inspect requests without opening a window. TearDown clears the
 * viewer, the help folder and the topic overrides so they cannot leak into later tests. Missing
 * files and failed opens are checked through intercepted message boxes, and the desktop route
 * through a fake opener or URL handler.
 */
#include "common/Help.h"

#include "Add-ins/IE/ToolbarSettings.h"
#include "Add-ins/Word/AddinSettings.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/DesktopServices.h"
#include "platform/HelpViewer.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/HelpSections.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QMessageBox>
#include <QSet>
#include <QTest>
#include <QUrl>

#include <vector>

namespace {

// One request the recording viewer received, kept in call order.
struct Opened {
    QString file;
    int command = -1;
    int data = -1;
};

class HelpTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        // Returning true makes Help treat the open as done, so no "not opened" box appears; the
        // no-program test swaps in a viewer that returns false.
        HelpViewer::SetViewer([this](const QString& file, int command, int data) {
            opened.push_back({file, command, data});
            return true;
        });
    }
    void TearDown() override {
        // An empty viewer sends help to the desktop URL handler instead, as the desktop test below
        // relies on.
        HelpViewer::SetViewer({});
        Help::SetHelpFolder({});
        Help::SetHelpTopics({});
        TrevaTest::TearDown();
    }

    // For example "English" gives <programDir>/Help/English.html, which is the path Help is
    // expected to report.
    QString helpFile(const QString& name) const { return programDir() + "/Help/" + name + ".html"; }
    void install(const QString& name) const {
        QDir().mkpath(programDir() + "/Help");
        QFile file(helpFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // These tests never check what is inside the file; the deliverable-folder test below uses
        // an empty file.
        file.write("ITSF");
    }

    std::vector<Opened> opened;
};

TEST_F(HelpTest, ContextOfAName) {
    // Each case is a dialog name, a topic name and the expected context as text; "0" means the
    // name has no context.
    const std::vector<std::tuple<QString, QString, QString>> cases = {
        {"Dialog_About", "", "420"},
        {"DIALOG_About", "", "420"},
        // The prefix test ignores case, the name comparison does not.
        {"dialog_about", "", "0"},
        {"Send_PeerReview", "", "330"},
        {"Dialog_SendAddendum", "", "10"},
        {"Tab_Answering", "", "20"},
        {"Tab_SearchingAndAsking", "", "370"},
        {"Dialog_SelectExternalProgram", "", "0"},
        {"Dialog_MorvTreva", "", "0"},
        {"", "", "0"},
        {"Dialog_NoSuchDialog", "", "0"},
        // A topic name wins over the dialog name.
        {"Dialog_About", "Dialog_Clear", "90"},
    };
    for (const auto& [dialog, topic, context] : cases)
        EXPECT_EQ(Help::GetHelpContextId(dialog, topic), context)
            << dialog.toStdString() << "/" << topic.toStdString();
}

// A name with a context opens at HelpContext with its number. A name without one, or an empty
// name, opens the file at its start with DisplayTopic and data 0.
TEST_F(HelpTest, OpensTheTopicOrTheStartOfTheFile) {
    install("English");
    Help::ShowHelpTopic(0, "Dialog_About");
    Help::ShowHelpTopic(0, "Dialog_SelectExternalProgram");
    Help::ShowHelpTopic(0, "");
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].file, helpFile("English"));
    EXPECT_EQ(opened[0].command, HelpViewer::HelpContext);
    EXPECT_EQ(opened[0].data, 420);
    EXPECT_EQ(opened[1].command, HelpViewer::DisplayTopic);
    EXPECT_EQ(opened[1].data, 0);
    EXPECT_EQ(opened[2].command, HelpViewer::DisplayTopic);
}

// Language 0 always uses English. Language 1 uses Deutsch once that file is installed and falls
// back to English before then. Language 2 uses the file named by MenuLanguageFile.
TEST_F(HelpTest, HelpFileFollowsTheInterfaceLanguage) {
    install("English");
    EXPECT_EQ(Help::GetHelpFileName(1), helpFile("English"));
    install("Deutsch");
    EXPECT_EQ(Help::GetHelpFileName(1), helpFile("Deutsch"));
    EXPECT_EQ(Help::GetHelpFileName(0), helpFile("English"));

    // Klingon.html is not installed yet, so the next lookup still falls back to English.
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguageFile", "Klingon"));
    EXPECT_EQ(Help::GetHelpFileName(2), helpFile("English"));
    install("Klingon");
    EXPECT_EQ(Help::GetHelpFileName(2), helpFile("Klingon"));

    Help::ShowHelpTopic(2, "Send_PeerReview");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].file, helpFile("Klingon"));
    EXPECT_EQ(opened[0].data, 330);
}

TEST_F(HelpTest, WithoutHelpFilesTheUserIsTold) {
    // No help file is installed, so each language gets a warning box and nothing reaches the
    // viewer.
    for (const int language : {0, 1}) {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The callback records the box's icon before clicking Ok, which lets ShowHelpTopic return.
        ModalAnswer answer([&icon](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                icon = box->icon();
            ModalAnswer::clickButton(modal, QMessageBox::Ok);
        });
        Help::ShowHelpTopic(language, "Dialog_About");
        ASSERT_TRUE(answer.answered());
        EXPECT_EQ(icon, QMessageBox::Warning);
        // Only the English text names the program directory; the German one just asks for a
        // reinstall.
        if (language == 0) {
            EXPECT_EQ(answer.title(), "Information");
            EXPECT_EQ(answer.text(),
                      "Help files not found.\n\nPlease, re-install Treva.NET, or copy the Treva.NET "
                      "help files in the program directory \"" +
                          programDir() + "\" !");
        } else {
            EXPECT_EQ(answer.title(), "Information");
            EXPECT_EQ(
                answer.text(),
                "Die Hilfe-Dateien konnten nicht gefunden werden.\n\nBitte installieren Sie Treva.NET neu!");
        }
    }
    EXPECT_TRUE(opened.empty());
}

// Without a program that shows HTML nothing opens: the user is told once which file holds the
// help, in the interface language, so that they can open it themselves.
TEST_F(HelpTest, WhenNoProgramOpensTheHelpTheUserLearnsWhichFile) {
    install("English");
    install("Deutsch");
    // Each request still reaches the viewer, four in all, but each refusal produces its own box
    // naming the file.
    HelpViewer::SetViewer([this](const QString& file, int command, int data) {
        opened.push_back({file, command, data});
        return false;
    });
    for (const int language : {0, 1}) {
        MessageBoxes boxes;
        Help::ShowHelpTopic(language, "Dialog_About");
        Help::ShowHelpTopic(language, "");
        const QString file = helpFile(language == 0 ? "English" : "Deutsch");
        // The expected box text is the NotOpened message in that language with {v1} replaced by
        // the help file's path.
        const QString told = ModalAnswer::asShown(
            TextElements::GetText(language, "Miscellaneous", "NotOpened").replace("{v1}", file));
        EXPECT_EQ(boxes.texts, QStringList({told, told})) << language;
        EXPECT_TRUE(told.contains(file));
    }
    EXPECT_EQ(opened.size(), 4u);
}

// The desktop's opener starts, finds no program for HTML and gives up: that, too, is told, once
// it has given up, and the help request itself never waits for it.
TEST_F(HelpTest, WhenTheDesktopsOpenerGivesUpTheUserLearnsWhichFile) {
    install("English");
    FakeOpener opener(3, true);
    MessageBoxes boxes;
    Help::ShowHelpTopic(0, "Dialog_About");
    // ShowHelpTopic has already returned here; the opener holds the request and no box is shown
    // while it is still trying.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opener.opened().size() == 1; }, 10000));
    EXPECT_TRUE(boxes.texts.isEmpty());
    // The context travels as a "#context-420" fragment on the file URL.
    EXPECT_EQ(opener.opened().value(0), QUrl::fromLocalFile(helpFile("English")).toString() + "#context-420");
    // Only once the opener gives up does the single box appear.
    opener.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 10000));
    EXPECT_EQ(
        boxes.texts,
        QStringList({ModalAnswer::asShown(
            TextElements::GetText(0, "Miscellaneous", "NotOpened").replace("{v1}", helpFile("English")))}));
}

// The folder and topic table set here replace the program's own. The table {{"", 500}} maps only
// the empty name, so Dialog_About drops to "0" and Dialog_Options opens with DisplayTopic.
TEST_F(HelpTest, ADeliverablesOwnFolderAndTopicsReplaceTheProgramsOnes) {
    const QString folder = programDir() + "/Elsewhere/Help";
    QDir().mkpath(folder);
    QFile english(folder + "/English.html");
    ASSERT_TRUE(english.open(QIODevice::WriteOnly));
    english.close();
    Help::SetHelpFolder([folder] { return folder; });
    Help::SetHelpTopics({{"", 500}});

    EXPECT_EQ(Help::GetHelpContextId("", ""), "500");
    EXPECT_EQ(Help::GetHelpContextId("Dialog_About", ""), "0");
    Help::ShowHelpTopic(0, "");
    Help::ShowHelpTopic(1, "Dialog_Options");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].file, folder + "/English.html");
    EXPECT_EQ(opened[0].command, HelpViewer::HelpContext);
    EXPECT_EQ(opened[0].data, 500);
    EXPECT_EQ(opened[1].command, HelpViewer::DisplayTopic);

    // An empty topic table brings back the built-in names, so Dialog_About maps to 420 again.
    Help::SetHelpTopics({});
    EXPECT_EQ(Help::GetHelpContextId("Dialog_About", ""), "420");
}

TEST_F(HelpTest, AnEmptyOrRelativeHelpFolderHasNoHelpFiles) {
    install("English");
    // Each of these folders is rejected even though <programDir>/Help/English.html exists: the
    // empty one and two relative paths.
    for (const QString& folder : {QString(), QString("Help"), QString("program/Help")}) {
        Help::SetHelpFolder([folder] { return folder; });
        EXPECT_EQ(Help::GetHelpFileName(0), QString()) << folder.toStdString();
        // Each attempt ends in a box answered with Ok, and nothing is handed to the viewer.
        ModalAnswer answer(QMessageBox::Ok);
        Help::ShowHelpTopic(0, "");
        EXPECT_TRUE(answer.answered());
    }
    EXPECT_TRUE(opened.empty());
}

// Every name a window passes for help, by kind of window.
const QStringList HelpNames = {
    "Dialog_AnswerQuestions",
    "Dialog_AvailableRAS",
    "Dialog_Clear",
    "Dialog_DownloadMine",
    "Dialog_DownloadQuestions",
    "Dialog_EditShortCut",
    "Dialog_ExternalPrograms",
    "Dialog_DefineExternalProgram",
    "Dialog_LaunchExternalProgram",
    "Dialog_SelectExternalProgram",
    "Dialog_GradeAnswer",
    "Dialog_History",
    "Dialog_HistoryQuestionDetails",
    "Dialog_About",
    "Dialog_InstallAddins",
    "Dialog_MorvTreva",
    "Dialog_LocalizeEdit",
    "Dialog_LocalizeAdmin",
    "Dialog_MiniBrowser",
    "Dialog_MoreInfo",
    "Dialog_ProxySettings",
    "Dialog_QuestionsDetails",
    "Dialog_SearchParams",
    "Dialog_SearchForText",
    "Dialog_SelectTrevaGroup",
    "Dialog_SendAddendum",
    "Send_PeerReview",
    "Dialog_SendRebuttal",
    "Dialog_ShowContent",
    "Dialog_ShowTranslationResults",
    "Dialog_Update",
    "Tab_SearchingAndAsking",
    "Tab_Answering",
    "Tab_MyQuestions",
    "Tab_MyAnswers",
    "Tab_Settings",
};

// Gathers the contexts of the 36 window names plus the two add-in contexts. The set merges names
// that share a context.
TEST_F(HelpTest, EachHelpFileHasASectionForEveryContextAWindowOpens) {
    // What the program's windows open, and the one topic of each add-in.
    QSet<int> contexts = {AddinSettings::HelpContext, ToolbarSettings::HelpContext};
    int withContext = 0;
    for (const QString& name : HelpNames) {
        const int context = Help::GetHelpContextId(name, "").toInt();
        if (context == 0)
            continue;
        ++withContext;
        contexts.insert(context);
    }
    // Of the 36 names, 7 have no context, for example Dialog_SelectExternalProgram and
    // Dialog_MorvTreva.
    EXPECT_EQ(withContext, 29);
    for (const QString language : {"English", "Deutsch"}) {
        SCOPED_TRACE(language.toStdString());
        // HelpSections maps the context numbers of the shipped help file's sections. The two loops
        // check both directions: no context without a section, and no section without a context.
        const QMap<int, QString> sections =
            HelpSections(QString(TREVA_HELP_FILES) + "/" + language + ".html");
        for (const int context : contexts)
            EXPECT_TRUE(sections.contains(context)) << context;
        // No section that nothing opens.
        for (const int context : sections.keys())
            EXPECT_TRUE(contexts.contains(context)) << context;
    }
}

// With the viewer cleared, the desktop handler gets a file URL. A "#context-N" fragment is added
// only when the name has a context.
TEST_F(HelpTest, TheDesktopGetsTheHelpFileAtTheTopicsSection) {
    HelpViewer::SetViewer({});
    QList<QUrl> urls;
    DesktopServices::SetUrlHandler([&urls](const QUrl& url) {
        urls << url;
        return true;
    });
    install("Deutsch");
    install("English");
    Help::ShowHelpTopic(1, "Dialog_GradeAnswer");
    Help::ShowHelpTopic(0, "");
    Help::ShowHelpTopic(0, "Dialog_SelectExternalProgram");
    DesktopServices::SetUrlHandler({});
    ASSERT_EQ(urls.size(), 3);
    EXPECT_EQ(urls[0], QUrl(QUrl::fromLocalFile(helpFile("Deutsch")).toString() + "#context-180"));
    // Adding the fragment does not change the local file the URL points to.
    EXPECT_EQ(urls[0].toLocalFile(), helpFile("Deutsch"));
    EXPECT_EQ(urls[1], QUrl::fromLocalFile(helpFile("English")));
    EXPECT_FALSE(urls[2].hasFragment());
}

} // namespace
