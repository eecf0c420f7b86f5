/*
 * Tests the About box Info: its captions in two languages, the quoted program folder, link labels
 * that open pages and turn bold under the mouse, and help. SetUp routes DesktopServices page
 * opening to a handler that records each URL in opened and reports success, so no page is actually
 * opened; TearDown removes that handler. moveOnto sends a synthetic mouse move directly to one
 * widget, so hover handling can be driven without a real pointer.
 */
#include "desktop/Info.h"

#include "common/TextElements.h"
#include "platform/DesktopServices.h"
#include "tests/desktop/DesktopTest.h"
#include "tests/support/HelpTopicRecorder.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

class InfoTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        DesktopServices::SetUrlHandler([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    // Clears the handler so that later tests do not record into this fixture's list after it is
    // destroyed.
    void TearDown() override {
        DesktopServices::SetUrlHandler({});
        DesktopTest::TearDown();
    }

    std::unique_ptr<Info> open() {
        auto dialog = std::make_unique<Info>(nullptr);
        dialog->show();
        return dialog;
    }

    static void moveOnto(QWidget* widget, QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }

    QList<QUrl> opened;
};

TEST_F(InfoTest, VersionAndProgramFolder) {
    // A folder with blanks is quoted whole.
    const QString folder = programDir() + "/Treva NET program";
    QDir().mkpath(folder);
    // The program directory shown follows TREVANET_HOME, as the expectations below show.
    qputenv("TREVANET_HOME", folder.toLocal8Bit());
    auto dialog = open();
    EXPECT_EQ(dialog->objectName(), "Info");
    EXPECT_EQ(dialog->windowTitle(), "About");
    EXPECT_EQ(Info::Versionsinfo(), "Version: 1.2 - 24 March 2003");
    EXPECT_EQ(dialog->TextBox_VersionNo->text(), "Version: 1.2 - 24 March 2003");
    EXPECT_EQ(dialog->TextBox_ProgramDir->text(), "Program directory: \"" + folder + "\"");
    EXPECT_EQ(dialog->Label_Programmer->text(), "Programmed by:");
    EXPECT_FALSE(dialog->Image1->pixmap().isNull());

    // Only dialogs built after the language change use German. The first dialog keeps its English
    // "by", as the last check shows.
    TextElements::SetCurrentMenuLanguage(1);
    auto german = open();
    EXPECT_EQ(german->windowTitle(), "Info");
    EXPECT_EQ(german->TextBox_ProgramDir->text(), "Programmverzeichnis: \"" + folder + "\"");
    EXPECT_EQ(german->Label_Programmer->text(), "Programmierer:");
    // The day of the release and "by" in the interface language.
    EXPECT_EQ(german->TextBox_VersionNo->text(), "Version: 1.2 - 24. M\u00e4rz 2003");
    EXPECT_EQ(german->Label_By->text(), "von");
    EXPECT_EQ(dialog->Label_By->text(), "by");
}

TEST_F(InfoTest, TheLinksOpenTheSitesPagesAndTheBoxStaysOpen) {
    auto dialog = open();
    // The two links open their pages in click order, and neither click closes the box.
    QTest::mouseClick(dialog->Label_ProgrammerName, Qt::LeftButton);
    QTest::mouseClick(dialog->Label_Homepage, Qt::LeftButton);
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("https://www.morvane.example/profile/10482"),
                                   QUrl("https://www.morvane.example/")}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Label_Homepage->text(), "www.morvane.example");
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(InfoTest, TheLinksTurnBoldUnderTheMouseAndNormalOverTheFreeArea) {
    auto dialog = open();
    EXPECT_FALSE(dialog->Label_ProgrammerName->font().bold());
    // Point (2, 2) lies inside the label. Point (1, 1) of the dialog, used below, is free area
    // outside both links.
    moveOnto(dialog->Label_ProgrammerName, QPoint(2, 2));
    EXPECT_TRUE(dialog->Label_ProgrammerName->font().bold());
    // From one link straight to the other: both stay bold.
    moveOnto(dialog->Label_Homepage, QPoint(2, 2));
    EXPECT_TRUE(dialog->Label_Homepage->font().bold());
    EXPECT_TRUE(dialog->Label_ProgrammerName->font().bold());
    moveOnto(dialog.get(), QPoint(1, 1));
    EXPECT_FALSE(dialog->Label_ProgrammerName->font().bold());
    EXPECT_FALSE(dialog->Label_Homepage->font().bold());
}

TEST_F(InfoTest, HelpFromF1AndTheButton) {
    HelpTopicRecorder help(programDir());
    auto dialog = open();
    QTest::keyClick(dialog->TextBox_ProgramDir, Qt::Key_F1);
    QTest::mouseClick(dialog->CommandButton_Help, Qt::LeftButton);
    // F1 in a field and the Help button both open the same help context.
    EXPECT_EQ(help.contexts, (QList<int>{420, 420}));
}

} // namespace
