#include "common/Unattended.h"
#include "common/MessageBoxUnicode.h"
#include "tests/support/ArrangedAnswer.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/StderrCapture.h"
#include "tests/support/TrevaTest.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class UnattendedTest : public TrevaTest {};

// At the session's end nobody would click: no box is shown, the question counts as not
// answered, and what the box would have said is in the log.
TEST_F(UnattendedTest, AMessageGoesToTheLogAndNothingWaitsForAClick) {
    Unattended::Begin();
    // Should a box come up all the same, it is answered and the test fails.
    MessageBoxRecorder shown;
    StderrCapture log;
    EXPECT_EQ(MessageBoxUnicode::MsgBoxW(QString::fromUtf8("Nicht gespeichert:\rMyQuestions.xml"),
                                         MessageBoxUnicode::YesNo | MessageBoxUnicode::Critical, "Fehler"),
              MessageBoxUnicode::NoAnswer);
    EXPECT_EQ(MessageBoxUnicode::MsgBoxW("Done.", MessageBoxUnicode::OKOnly, QString()),
              MessageBoxUnicode::NoAnswer);
    QApplication::processEvents();
    EXPECT_EQ(shown.texts, QStringList());
    EXPECT_EQ(log.text(),
              QString::fromUtf8("Fehler: Nicht gespeichert:\nMyQuestions.xml\nTreva.NET: Done.\n"));
}

// A dialog that ignores its close box.
class Stubborn : public QDialog {
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// The windows open over one another close from the top: an open menu, then the box, then the
// dialog under it, which will not close and is hidden instead; each modal loop ends.
TEST_F(UnattendedTest, TheOpenWindowsCloseFromTheTopAndAStubbornOneIsHidden) {
    Stubborn dialog;
    QMessageBox box(QMessageBox::Question, "Question", "Keep it?", QMessageBox::Yes | QMessageBox::No,
                    &dialog);
    QMenu menu;
    menu.addAction("An entry");
    QStringList closed;
    bool boxEnded = false;
    bool endedByTheTest = false;
    // The box is the test's own, closed by the steps below.
    const ArrangedAnswer arranged;
    QTimer::singleShot(0, &dialog, [&] {
        QTimer::singleShot(0, &box, [&] {
            menu.popup(QPoint(10, 10));
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == &menu; }, 3000));
            for (int step = 0; step < 3; ++step) {
                ASSERT_TRUE(Unattended::CloseTopWindow()) << step;
                closed << (menu.isVisible() ? QString() : "menu") + (box.isVisible() ? "" : " box") +
                              (dialog.isVisible() ? "" : " dialog");
            }
        });
        box.exec();
        boxEnded = true;
    });
    // Should the windows not close, the test ends all the same.
    QTimer::singleShot(5000, &dialog, [&] {
        endedByTheTest = true;
        menu.close();
        box.done(QMessageBox::No);
        dialog.done(QDialog::Accepted);
    });
    const int dialogResult = dialog.exec();

    EXPECT_EQ(closed, QStringList({"menu", "menu box", "menu box dialog"}));
    EXPECT_TRUE(boxEnded);
    EXPECT_FALSE(endedByTheTest);
    EXPECT_EQ(dialogResult, QDialog::Rejected);
    EXPECT_FALSE(Unattended::CloseTopWindow());
}

} // namespace
