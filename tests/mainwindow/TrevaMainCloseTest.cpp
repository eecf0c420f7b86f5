#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "service/LocalArchives.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>

namespace {

class TrevaMainClose : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        TextElements::ResetState();
        main = std::make_unique<TrevaMain>();
        QDomDocument* documents[] = {&main->DOMTrevaGroups,       &main->DOMTranslationEngines,
                                     &main->DOMSearchEngines,     &main->DOMNewQuestions,
                                     &main->DOMQuestionsToAnswer, &main->DOMMyQuestions,
                                     &main->DOMMyAnswers};
        for (int i = 0; i < 7; ++i) {
            QString error;
            const auto& archive = LocalArchives::Archives()[i];
            *documents[i] = LocalArchives::MakeNewXMLDatabase(Directories::GetDatabasePath(archive.fileName),
                                                              archive.contentType, error);
            ASSERT_TRUE(error.isEmpty()) << error.toStdString();
            // A marker that only the saving at closing can have written to the file.
            DOM_XML_parser::SetXMLValue(*documents[i], documents[i]->documentElement(), "body/marker",
                                        DOM_XML_parser::WriteElement, archive.fileName);
        }
        main->NewQuestionsNode = DOM_XML_parser::GetXMLNode(main->DOMNewQuestions.documentElement(), "body");
        main->show();
    }

    void TearDown() override {
        main.reset();
        TrevaTest::TearDown();
    }

    static QString SavedMarker(const QString& fileName) {
        QDomDocument doc;
        if (!DOM_XML_parser::LoadXMLFile(Directories::GetDatabasePath(fileName), doc).isEmpty())
            return {};
        return DOM_XML_parser::GetXMLValue(doc.documentElement(), "body/marker");
    }

    std::unique_ptr<TrevaMain> main;
};

TEST_F(TrevaMainClose, CloseButtonSavesEverythingReleasesAndCloses) {
    const QString savingDate =
        DOM_XML_parser::GetXMLValue(main->DOMMyQuestions.documentElement(), "header/savingdate");

    EXPECT_TRUE(main->CloseDialog(true));

    for (const auto& archive : LocalArchives::Archives())
        EXPECT_EQ(SavedMarker(archive.fileName), archive.fileName);
    QDomDocument saved;
    ASSERT_EQ(DOM_XML_parser::LoadXMLFile(Directories::GetDatabasePath("MyQuestions.xml"), saved), "");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(saved.documentElement(), "header/savingdate"), savingDate);

    EXPECT_TRUE(main->DOMNewQuestions.isNull());
    EXPECT_TRUE(main->DOMMyAnswers.isNull());
    EXPECT_TRUE(main->NewQuestionsNode.isNull());
    EXPECT_FALSE(main->isVisible());
    EXPECT_GT(Variables::GetSetting(4, "General", "TrevaDialogHeight", "0").toFloat(), 0.0f);
    EXPECT_GT(Variables::GetSetting(4, "General", "TrevaDialogWidth", "0").toFloat(), 0.0f);
}

TEST_F(TrevaMainClose, CloseBoxSavesToo) {
    EXPECT_TRUE(main->close());
    EXPECT_EQ(SavedMarker("NewQuestions.xml"), "NewQuestions.xml");
    EXPECT_TRUE(main->DOMNewQuestions.isNull());
}

TEST_F(TrevaMainClose, DeletedDatabasesFolderIsMadeAgain) {
    ASSERT_TRUE(
        QDir(QFileInfo(Directories::GetDatabasePath("MyQuestions.xml")).absolutePath()).removeRecursively());

    EXPECT_TRUE(main->CloseDialog(false));

    for (const auto& archive : LocalArchives::Archives())
        EXPECT_EQ(SavedMarker(archive.fileName), archive.fileName);
    // Without unloading, the window is left to its close request.
    EXPECT_TRUE(main->isVisible());
}

TEST_F(TrevaMainClose, FailedSaveIsToldAndKeepsTheWindowOpenOnce) {
    // An archive path that is taken by a folder cannot be written.
    const QString blocked = Directories::GetDatabasePath("MyQuestions.xml");
    ASSERT_TRUE(QFile::remove(blocked));
    ASSERT_TRUE(QDir().mkpath(blocked));

    {
        ModalAnswer answer(QMessageBox::Ok);
        EXPECT_FALSE(main->close());
        ASSERT_TRUE(answer.answered());
        EXPECT_TRUE(answer.text().contains("MyQuestions.xml")) << answer.text().toStdString();
        EXPECT_FALSE(answer.text().contains("NewQuestions.xml"));
    }
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->DOMMyQuestions.isNull());
    // The others were saved all the same.
    EXPECT_EQ(SavedMarker("MyAnswers.xml"), "MyAnswers.xml");

    // Told once; closing again with the same failure ends the program.
    EXPECT_TRUE(main->close());
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(main->DOMMyQuestions.isNull());
}

} // namespace
