/*
 * Tests the desktop integration object, which is built over a main window with one form source
 * named "TrevaMain" and a callback that collects shown text. The tests cover finding the Word
 * add-in library, the installation dialog and the about box, the update offer and the generated
 * key-handler code. Modal windows that open during a blocking call are answered by a
 * ModalSequence, which polls for them and records each one it meets.
 */
#include "app/DesktopIntegration.h"

#include "common/TextElements.h"
#include "desktop/AddinFiles.h"
#include "mainwindow/TrevaMain.h"
#include "tests/desktop/DesktopTest.h"
#include "tests/support/ArrangedAnswer.h"
#include "tests/support/ModalAnswer.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Answers the modal windows that open one after another, each by its own action, in order.
class ModalSequence {
public:
    using Step = std::function<void(QWidget* modal)>;
    // Polling starts at construction, so the sequence must exist before the call that opens the
    // first modal window, because that call blocks until the window is answered.
    explicit ModalSequence(QList<Step> steps) : m_steps(std::move(steps)) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    // The object names (for a message box, its text) of the windows met, in order.
    QStringList met;

private:
    // The timer fires many times while one window stays open, so a window equal to m_last is
    // skipped and each window gets exactly one step. With no steps left, any further window goes
    // unanswered.
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_last || !modal->isVisible() || m_steps.isEmpty())
            return;
        m_last = modal;
        if (m_steps.size() == 1)
            m_arranged.reset();
        auto* box = qobject_cast<QMessageBox*>(modal);
        met << (box ? box->text() : modal->objectName());
        // Run from the event loop, not from inside this timer's own handler: an answer that
        // opens the next window must leave the timer free to find it.
        QTimer::singleShot(0, modal, [modal, step = m_steps.takeFirst()] { step(modal); });
    }

    QList<Step> m_steps;
    // Held while steps are left.
    std::optional<ArrangedAnswer> m_arranged{std::in_place};
    // A QPointer becomes null when its window is destroyed, so the comparison never uses a
    // dangling pointer.
    QPointer<QWidget> m_last;
    QTimer m_timer;
};

// Finds the push button by its object name and presses it with a left click.
void Click(QWidget* modal, const char* button) {
    QTest::mouseClick(modal->findChild<QPushButton*>(button), Qt::LeftButton);
}

class DesktopIntegrationTest : public DesktopTest {
protected:
    // The main window is made first because the integration object takes it by reference. Shown
    // text lands in `shown`, and the main window then uses the integration object for its dialogs.
    void SetUp() override {
        DesktopTest::SetUp();
        main = std::make_unique<TrevaMain>();
        desktop = std::make_unique<DesktopIntegration>(
            *main, KeyEventsCode::FormSources{{"TrevaMain", {main.get(), {}}}},
            [this](const QString& text) { shown << text; });
        main->SetDesktopDialogs(desktop.get());
    }
    void TearDown() override {
        main.reset();
        desktop.reset();
        DesktopTest::TearDown();
    }

    std::unique_ptr<TrevaMain> main;
    std::unique_ptr<DesktopIntegration> desktop;
    QStringList shown;
};

// The XP library alone is not enough: the result turns true only once the 2000 library exists
// beside it.
TEST_F(DesktopIntegrationTest, TheWordLibraryOfWordTwoThousandIsTheSignOfTheAddins) {
    EXPECT_FALSE(desktop->WordAddinLibraryExists());
    QDir(programDir()).mkpath("Add-ins/Word/XP");
    writeFile(programDir() + "/" + AddinFiles::WordLibraryXP, "library");
    EXPECT_FALSE(desktop->WordAddinLibraryExists());
    QDir(programDir()).mkpath("Add-ins/Word/2000");
    writeFile(programDir() + "/" + AddinFiles::WordLibrary2000, "library");
    EXPECT_TRUE(desktop->WordAddinLibraryExists());
}

TEST_F(DesktopIntegrationTest, TheInstallationDialogAndTheAboutBoxOpenOverTheWindow) {
    ModalSequence answers({[](QWidget* modal) { Click(modal, "CommandButton_Close"); },
                           [](QWidget* modal) { Click(modal, "CommandButton_OK"); }});
    // This call returns only after the first step closes the dialog, and the about box then takes
    // the second step. CurrentDialogName follows whichever dialog opened last.
    main->InstallAddinsNow(false);
    EXPECT_EQ(main->CurrentDialogName, "InstallAddins");
    desktop->ShowAbout();
    EXPECT_EQ(answers.met, (QStringList{"InstallAddins", "Info"}));
    EXPECT_EQ(main->CurrentDialogName, "Info");
}

// The reply gives version 1.3 and an HTTP link, so the second window met is the refusal message
// with that link filled in.
TEST_F(DesktopIntegrationTest, TheUpdateOfferDownloadsThroughTheMainWindow) {
    QDomDocument reply;
    reply.setContent(
        QStringLiteral("<new_version><no>1.3</no><link>http://www.morvane.example/setup.exe</link>"
                       "<size>10</size></new_version>"));
    QWidget* options = nullptr;
    bool optionsVisible = true;
    // In information mode OK downloads at once; the download refuses a plain-HTTP link.
    ModalSequence answers({[&](QWidget* modal) {
                               options = modal->findChild<QGroupBox*>("Frame_Options");
                               optionsVisible = options && options->isVisible();
                               Click(modal, "CommandButton_OK");
                           },
                           [](QWidget* modal) { ModalAnswer::clickButton(modal, QMessageBox::Ok); }});
    // With `true` (information mode), the update dialog hides its options frame, which the first
    // step records before pressing OK.
    main->OfferNewVersion(reply.documentElement(), true);
    EXPECT_FALSE(optionsVisible);
    ASSERT_EQ(answers.met.size(), 2);
    EXPECT_EQ(answers.met[0], "Update");
    EXPECT_EQ(answers.met[1],
              ModalAnswer::asShown(TextElements::GetText(0, "Dialog_MorvTreva", "UpdateLinkRefused")
                                       .replace("{v1}", "http://www.morvane.example/setup.exe")));
}

TEST_F(DesktopIntegrationTest, TheKeyHandlerCodeGoesToTheContentViewer) {
    // The generated text reaches the test only through the callback, and it arrives as a single
    // piece. Each form starts with a banner of CRLF, a rule of 60 '=', the form name, the rule
    // again and a blank line.
    desktop->MakeKeyEventsCode();
    ASSERT_EQ(shown.size(), 1);
    const QString rule(60, '=');
    EXPECT_TRUE(shown[0].startsWith("\r\n" + rule + "\r\nTrevaMain\r\n" + rule + "\r\n\r\n"));
    EXPECT_TRUE(shown[0].contains("void CommandButton_About_KeyDown(int KeyCode, int Shift)"));
}

} // namespace
