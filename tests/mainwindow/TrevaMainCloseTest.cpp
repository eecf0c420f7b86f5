#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/Registry.h"
#include "service/LocalArchives.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/StderrCapture.h"
#include "tests/support/TrevaTest.h"

#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

namespace {

class TrevaMainClose : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        TextElements::ResetState();
        main = std::make_unique<TrevaMain>();
        // In the order of the archives' table.
        QDomDocument* documents[] = {&main->DOMTrevaGroups,      &main->DOMTranslationEngines,
                                     &main->DOMSearchEngines,    &main->DOMMyQuestions,
                                     &main->DOMNewQuestions,     &main->DOMMyAnswers,
                                     &main->DOMQuestionsToAnswer};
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

    static QString StartUpComplete() {
        return Variables::RegReadValue(Registry::Root::CurrentUser, "Software\\Treva.NET\\General",
                                       "StartUpComplete");
    }

    // Runs `handler` from a loop that plays the program's own, which ends once the window has
    // closed, or after five seconds.
    void RunInProgramLoop(const std::function<void()>& handler) {
        QEventLoop programLoop;
        QTimer::singleShot(0, main.get(), handler);
        QTimer closed;
        QObject::connect(&closed, &QTimer::timeout, [&] {
            if (!main->isVisible())
                programLoop.quit();
        });
        closed.start(10);
        QTimer::singleShot(5000, &programLoop, &QEventLoop::quit);
        programLoop.exec();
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

    // Closing again with the same failure asks before what is in no file is lost: No keeps the
    // window and the documents, Yes ends the program.
    for (const QMessageBox::StandardButton button : {QMessageBox::No, QMessageBox::Yes}) {
        ModalAnswer answer(button);
        EXPECT_EQ(main->close(), button == QMessageBox::Yes);
        ASSERT_TRUE(answer.answered());
        EXPECT_TRUE(answer.text().contains("MyQuestions.xml")) << answer.text().toStdString();
    }
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(main->DOMMyQuestions.isNull());
}

// A gathered save still on its way when the window closes, its file failing: the failure is told
// once, with the closing's own.
TEST_F(TrevaMainClose, AGatheredSavesFailureOnItsWayAtClosingIsToldOnce) {
    const QString blocked = Directories::GetDatabasePath("MyQuestions.xml");
    ASSERT_TRUE(QFile::remove(blocked));
    ASSERT_TRUE(QDir().mkpath(blocked));
    main->Archives.Changed("MyQuestions.xml");
    main->Archives.SaveGathered();
    MessageBoxRecorder boxes;
    EXPECT_FALSE(main->close());
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('\n').toStdString();
    EXPECT_EQ(boxes.texts[0].count("MyQuestions.xml"), 1) << boxes.texts[0].toStdString();
    EXPECT_TRUE(main->isVisible());
}

// ---- The session manager's request to commit the data ----

// At a checkpoint, or before a logout that may still be cancelled, everything closing saves is
// saved, and the program goes on as it was; closing saves again what changed meanwhile.
TEST_F(TrevaMainClose, TheRequestToCommitTheDataSavesEverythingAndTheProgramGoesOn) {
    ASSERT_TRUE(Variables::RegSetString(Registry::Root::CurrentUser, "Software\\Treva.NET\\General",
                                        "StartUpComplete", "1"));
    main->CommitData();

    for (const auto& archive : LocalArchives::Archives())
        EXPECT_EQ(SavedMarker(archive.fileName), archive.fileName);
    EXPECT_GT(Variables::GetSetting(4, "General", "TrevaDialogHeight", "0").toFloat(), 0.0f);
    EXPECT_GT(Variables::GetSetting(4, "General", "TrevaDialogWidth", "0").toFloat(), 0.0f);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->DOMMyAnswers.isNull());
    EXPECT_FALSE(main->NewQuestionsNode.isNull());
    // The add-ins still find the program running.
    EXPECT_EQ(StartUpComplete(), "1");

    DOM_XML_parser::SetXMLValue(main->DOMNewQuestions, main->NewQuestionsNode, "later",
                                DOM_XML_parser::WriteElement, "after the commit");
    EXPECT_TRUE(main->CloseDialog(true));
    QDomDocument saved;
    ASSERT_EQ(DOM_XML_parser::LoadXMLFile(Directories::GetDatabasePath("NewQuestions.xml"), saved), "");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(saved.documentElement(), "body/later"), "after the commit");
}

// The session manager waits for the request and allows no question meanwhile: what cannot be
// saved goes to the log, no box waits, and the rest is saved all the same.
TEST_F(TrevaMainClose, OnTheRequestToCommitTheDataAFailedSaveIsLogged) {
    const QString blocked = Directories::GetDatabasePath("MyQuestions.xml");
    ASSERT_TRUE(QFile::remove(blocked));
    ASSERT_TRUE(QDir().mkpath(blocked));
    refuseSettingsWrites();
    ModalAnswer shown([](QWidget* modal) { modal->close(); });
    StderrCapture log;
    // The folder of the settings that refused them, and why.
    const QString refused = QDir::toNativeSeparators(Registry::Folder()) + ": " + qt_error_string(ENOTDIR);

    main->CommitData();
    // A refusal noted for later telling would show once control is back in the event loop.
    QCoreApplication::processEvents();

    EXPECT_FALSE(shown.answered()) << shown.text().toStdString();
    EXPECT_TRUE(log.text().contains("MyQuestions.xml")) << log.text().toStdString();
    EXPECT_TRUE(log.text().contains(refused)) << log.text().toStdString();
    EXPECT_EQ(SavedMarker("MyAnswers.xml"), "MyAnswers.xml");
    EXPECT_TRUE(main->isVisible());
}

// A gathered save still on its way when the session manager asks to commit the data, its file
// failing: the failure goes to the log with the request's own, and no box opens inside it.
TEST_F(TrevaMainClose, OnTheRequestToCommitTheDataAGatheredSavesFailureIsLoggedNotShown) {
    const QString blocked = Directories::GetDatabasePath("MyQuestions.xml");
    ASSERT_TRUE(QFile::remove(blocked));
    ASSERT_TRUE(QDir().mkpath(blocked));
    main->Archives.Changed("MyQuestions.xml");
    main->Archives.SaveGathered();
    ModalAnswer shown([](QWidget* modal) { modal->close(); });
    StderrCapture log;

    main->CommitData();
    QCoreApplication::processEvents();

    EXPECT_FALSE(shown.answered()) << shown.text().toStdString();
    EXPECT_EQ(log.text().count("MyQuestions.xml"), 1) << log.text().toStdString();
    EXPECT_TRUE(main->isVisible());
}

// ---- The end of the desktop session ----

// The user is told of a failed save once; at the session's end nobody can act on it: every
// failure is logged, no box waits, and closing goes on with what can be saved.
TEST_F(TrevaMainClose, AtTheSessionsEndAFailedSaveIsLoggedAndClosingGoesOn) {
    const QString blocked = Directories::GetDatabasePath("MyQuestions.xml");
    ASSERT_TRUE(QFile::remove(blocked));
    ASSERT_TRUE(QDir().mkpath(blocked));
    {
        ModalAnswer answer(QMessageBox::Ok);
        EXPECT_FALSE(main->close());
        EXPECT_TRUE(answer.answered());
    }

    ModalAnswer shown([](QWidget* modal) { modal->close(); });
    StderrCapture log;
    main->EndSession();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }, 5000));

    EXPECT_FALSE(shown.answered()) << shown.text().toStdString();
    EXPECT_TRUE(log.text().contains("MyQuestions.xml")) << log.text().toStdString();
    EXPECT_FALSE(log.text().contains("NewQuestions.xml"));
    EXPECT_EQ(SavedMarker("MyAnswers.xml"), "MyAnswers.xml");
    EXPECT_TRUE(main->DOMMyQuestions.isNull());
    EXPECT_EQ(StartUpComplete(), "0");
}

// A settings store that refuses at the session's end, for a write of the user's last action still
// waiting to be told and for closing's own: each refusal goes to the log once, no box waits, and
// the archives are saved all the same.
TEST_F(TrevaMainClose, AtTheSessionsEndARefusingSettingsStoreIsLoggedAndClosingGoesOn) {
    refuseSettingsWrites();
    ModalAnswer shown([](QWidget* modal) { modal->close(); });
    StderrCapture log;
    // The folder of the settings that refused them, and why.
    const QString refused = QDir::toNativeSeparators(Registry::Folder()) + ": " + qt_error_string(ENOTDIR);
    RunInProgramLoop([&] {
        SettingsWrites::Note(Variables::SaveSetting("General", "UserEmail", "a@b.example"));
        main->EndSession();
    });

    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(shown.answered()) << shown.text().toStdString();
    EXPECT_EQ(log.text().count(refused), 2) << log.text().toStdString();
    for (const auto& archive : LocalArchives::Archives())
        EXPECT_EQ(SavedMarker(archive.fileName), archive.fileName);
}

// The session may end while the program starts: closing waits until the start is complete, so
// that the window never comes up over released archives, and then ends it.
TEST_F(TrevaMainClose, ASessionThatEndsWhileTheProgramStartsClosesOnceTheStartIsComplete) {
    main = std::make_unique<TrevaMain>();
    main->TestHooks.WelcomeSeconds = 0.3;
    main->TestHooks.BeforeArchiveLoad = [this](const QString& fileName) {
        if (fileName == "TrevaGroups.xml")
            main->EndSession();
    };
    main->UserForm_Initialize();
    EXPECT_FALSE(main->DOMMyAnswers.isNull());
    main->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }, 5000));
    EXPECT_TRUE(main->DOMMyAnswers.isNull());
    EXPECT_EQ(StartUpComplete(), "0");
}

// The handler that opened a window the session's end closes may still change the archives on its
// way back, after a wait of its own (an exchange with the service): closing waits for it.
TEST_F(TrevaMainClose, AtTheSessionsEndClosingWaitsForTheHandlerOnItsWayBack) {
    bool handlerDone = false;
    RunInProgramLoop([&] {
        QDialog dialog(main.get());
        QTimer::singleShot(0, main.get(), [&] { main->EndSession(); });
        // Should the session's end not close it, the test ends all the same.
        QTimer::singleShot(4000, &dialog, [&] { dialog.done(QDialog::Rejected); });
        dialog.exec();
        QEventLoop exchange;
        QTimer::singleShot(200, &exchange, &QEventLoop::quit);
        exchange.exec();
        DOM_XML_parser::SetXMLValue(main->DOMNewQuestions, main->NewQuestionsNode, "late",
                                    DOM_XML_parser::WriteElement, "after the dialog");
        handlerDone = true;
    });

    EXPECT_TRUE(handlerDone);
    EXPECT_FALSE(main->isVisible());
    QDomDocument saved;
    ASSERT_EQ(DOM_XML_parser::LoadXMLFile(Directories::GetDatabasePath("NewQuestions.xml"), saved), "");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(saved.documentElement(), "body/late"), "after the dialog");
}

// A handler held in a wait of its own for long (a download, the keyring asking to be unlocked)
// holds the closing no longer than the session's end allows: closing runs where it stands.
TEST_F(TrevaMainClose, AtTheSessionsEndAHandlerThatWaitsLongDoesNotHoldTheClosing) {
    main->TestHooks.SessionEndWaitMs = 300;
    bool closedWhileWaiting = false;
    RunInProgramLoop([&] {
        main->EndSession();
        QEventLoop download;
        QTimer::singleShot(4000, &download, &QEventLoop::quit);
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!main->isVisible()) {
                closedWhileWaiting = true;
                download.quit();
            }
        });
        watch.start(10);
        download.exec();
    });

    EXPECT_TRUE(closedWhileWaiting);
    for (const auto& archive : LocalArchives::Archives())
        EXPECT_EQ(SavedMarker(archive.fileName), archive.fileName);
    EXPECT_EQ(StartUpComplete(), "0");
}

} // namespace
