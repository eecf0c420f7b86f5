#include "common/Help.h"

#include "common/Variables.h"
#include "platform/HelpViewer.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>

#include <vector>

namespace {

struct Opened {
    QString file;
    int command = -1;
    int data = -1;
};

class HelpTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        HelpViewer::SetViewer([this](const QString& file, int command, int data) {
            opened.push_back({file, command, data});
            return true;
        });
    }
    void TearDown() override {
        HelpViewer::SetViewer({});
        Help::SetHelpFolder({});
        Help::SetHelpTopics({});
        TrevaTest::TearDown();
    }

    QString helpFile(const QString& name) const { return programDir() + "/Help/" + name + ".chm"; }
    void install(const QString& name) const {
        QDir().mkpath(programDir() + "/Help");
        QFile file(helpFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ITSF");
    }

    std::vector<Opened> opened;
};

TEST_F(HelpTest, ContextOfAName) {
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

TEST_F(HelpTest, HelpFileFollowsTheInterfaceLanguage) {
    install("English");
    EXPECT_EQ(Help::GetHelpFileName(1), helpFile("English"));
    install("Deutsch");
    EXPECT_EQ(Help::GetHelpFileName(1), helpFile("Deutsch"));
    EXPECT_EQ(Help::GetHelpFileName(0), helpFile("English"));

    Variables::SaveSetting("General", "MenuLanguageFile", "Klingon");
    EXPECT_EQ(Help::GetHelpFileName(2), helpFile("English"));
    install("Klingon");
    EXPECT_EQ(Help::GetHelpFileName(2), helpFile("Klingon"));

    Help::ShowHelpTopic(2, "Send_PeerReview");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].file, helpFile("Klingon"));
    EXPECT_EQ(opened[0].data, 330);
}

TEST_F(HelpTest, WithoutHelpFilesTheUserIsTold) {
    for (const int language : {0, 1}) {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        ModalAnswer answer([&icon](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                icon = box->icon();
            ModalAnswer::clickButton(modal, QMessageBox::Ok);
        });
        Help::ShowHelpTopic(language, "Dialog_About");
        ASSERT_TRUE(answer.answered());
        EXPECT_EQ(icon, QMessageBox::Warning);
        if (language == 0) {
            EXPECT_EQ(answer.title(), "Information");
            EXPECT_EQ(answer.text(),
                      "Help files not found.\n\nPlease, re-install Treva.NET, or copy the Treva.NET "
                      "help files in the program directoy \"" +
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

TEST_F(HelpTest, ADeliverablesOwnFolderAndTopicsReplaceTheProgramsOnes) {
    const QString folder = programDir() + "/Elsewhere/Help";
    QDir().mkpath(folder);
    QFile english(folder + "/English.chm");
    ASSERT_TRUE(english.open(QIODevice::WriteOnly));
    english.close();
    Help::SetHelpFolder([folder] { return folder; });
    Help::SetHelpTopics({{"", 500}});

    EXPECT_EQ(Help::GetHelpContextId("", ""), "500");
    EXPECT_EQ(Help::GetHelpContextId("Dialog_About", ""), "0");
    Help::ShowHelpTopic(0, "");
    Help::ShowHelpTopic(1, "Dialog_Options");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].file, folder + "/English.chm");
    EXPECT_EQ(opened[0].command, HelpViewer::HelpContext);
    EXPECT_EQ(opened[0].data, 500);
    EXPECT_EQ(opened[1].command, HelpViewer::DisplayTopic);

    Help::SetHelpTopics({});
    EXPECT_EQ(Help::GetHelpContextId("Dialog_About", ""), "420");
}

TEST_F(HelpTest, AnEmptyOrRelativeHelpFolderHasNoHelpFiles) {
    install("English");
    for (const QString& folder : {QString(), QString("Help"), QString("program/Help")}) {
        Help::SetHelpFolder([folder] { return folder; });
        EXPECT_EQ(Help::GetHelpFileName(0), QString()) << folder.toStdString();
        ModalAnswer answer(QMessageBox::Ok);
        Help::ShowHelpTopic(0, "");
        EXPECT_TRUE(answer.answered());
    }
    EXPECT_TRUE(opened.empty());
}

} // namespace
