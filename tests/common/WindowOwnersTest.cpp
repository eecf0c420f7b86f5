// Every window the program opens is owned by the window the member works in, whatever parent its
// opener made it with: the modal dialog on top, else the active window, else the main window. The
// desktop keeps an owned window above its owner and places it over it; a window without an owner
// may open behind the dialog it came from, which then looks frozen.

#include "common/DialogBase.h"
#include "common/MessageBoxUnicode.h"
#include "common/Systemdialoge.h"
#include "common/Window.h"
#include "tests/support/CountingMainWindow.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"
#include "tests/support/XServer.h"

#include <QApplication>
#include <QDialog>
#include <QOpenGLWidget>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <ostream>

namespace {

// One way the program opens a window; `madeWith` is the parent its opener gives it, where it
// gives one.
struct Opener {
    const char* name;
    std::function<void(QWidget* madeWith)> open;
};

const Opener Openers[] = {
    {"dialog",
     [](QWidget* madeWith) { (new DialogBase("Probe", "Dialog_About", nullptr, madeWith))->ShowModal(); }},
    {"message box",
     [](QWidget*) { MessageBoxUnicode::MsgBoxW("Done.", MessageBoxUnicode::Information, "Info"); }},
    {"open file", [](QWidget*) { Systemdialoge::OpenFile(QString(), QString()); }},
    {"save file", [](QWidget*) { Systemdialoge::SaveFile("list.txt", QString(), QString()); }},
    {"folder", [](QWidget*) { Systemdialoge::BrowseForFolder("Folder"); }},
    {"colour", [](QWidget*) { Systemdialoge::ShowColorDialog(0); }},
};

void PrintTo(const Opener& opener, std::ostream* os) {
    *os << opener.name;
}

// The owner of the window the next opening shows, and the window the desktop is told to keep it
// over; the window is closed at once.
struct Owned {
    QWidget* owner = nullptr;
    QWindow* keptOver = nullptr;
    bool shown = false;
};

Owned Open(const Opener& opener, QWidget* madeWith) {
    Owned owned;
    ModalAnswer answer([&owned](QWidget* modal) {
        owned.owner = modal->parentWidget();
        owned.keptOver =
            modal->windowHandle() != nullptr ? modal->windowHandle()->transientParent() : nullptr;
        static_cast<QDialog*>(modal)->done(QDialog::Rejected);
    });
    opener.open(madeWith);
    owned.shown = answer.answered();
    return owned;
}

class WindowOwnersTest : public TrevaTest, public ::testing::WithParamInterface<Opener> {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        main.setObjectName("Main");
        main.show();
        QApplication::setActiveWindow(&main);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        Window::SetMainWindow(&main);
    }

    void TearDown() override {
        Window::SetMainWindow(nullptr);
        TrevaTest::TearDown();
    }

    QWidget main;
};

// Opened from a dialog, whatever the opener made it with (here the main window): the dialog owns it.
TEST_P(WindowOwnersTest, AWindowOpenedFromADialogIsOwnedByTheDialog) {
    QDialog dialog(&main);
    Owned owned;
    ModalAnswer open([&](QWidget* modal) {
        ASSERT_EQ(modal, &dialog);
        owned = Open(GetParam(), &main);
        dialog.accept();
    });
    Window::ExecOwned(&dialog);
    ASSERT_TRUE(open.answered());
    ASSERT_TRUE(owned.shown);
    EXPECT_EQ(owned.owner, &dialog);
    EXPECT_EQ(owned.keptOver, dialog.windowHandle());
}

// No window of the program is active (another program is in front): the main window owns it.
TEST_P(WindowOwnersTest, AWindowOpenedInTheBackgroundIsOwnedByTheMainWindow) {
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    const Owned owned = Open(GetParam(), nullptr);
    ASSERT_TRUE(owned.shown);
    EXPECT_EQ(owned.owner, &main);
    EXPECT_EQ(owned.keptOver, main.windowHandle());
}

// A dialog that has just closed itself may stay the active window until its deletion: what opens
// next is owned by the main window, not by the dialog, whose deletion would take it along.
TEST_P(WindowOwnersTest, AWindowOpenedAfterADialogClosedItselfIsOwnedByTheMainWindow) {
    auto* closed = new QDialog(&main);
    QPointer<QDialog> watch(closed);
    {
        ModalAnswer closeIt([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
        Window::ExecOwned(closed);
        ASSERT_TRUE(closeIt.answered());
    }
    QApplication::setActiveWindow(closed);
    closed->deleteLater();
    const Owned owned = Open(GetParam(), closed);
    ASSERT_TRUE(owned.shown);
    EXPECT_EQ(owned.owner, &main);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

INSTANTIATE_TEST_SUITE_P(EveryOpener, WindowOwnersTest, ::testing::ValuesIn(Openers),
                         [](const ::testing::TestParamInfo<Opener>& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             return name.remove(' ').toStdString();
                         });

// A dialog stays modal until it closes, also when Qt makes its window anew while it is open, as Qt
// does when a view the graphics card draws first appears in it (a web page's): the main window
// below refuses the member's clicks and the desktop's request to close it (Alt+F4), before and
// after another dialog opened from it has closed. On an X server, where Qt does so.
using WindowOwnersModal = TrevaTest;

TEST_F(WindowOwnersModal, ADialogWhoseWindowIsMadeAnewStaysModal) {
    const XServer::Where where = XServer::RunTestOn({1024, 768}, false);
    if (where == XServer::Where::Unavailable)
        GTEST_SKIP() << XServer::Why().toStdString();
    if (where == XServer::Where::Elsewhere)
        return;
    CountingMainWindow main;
    ASSERT_TRUE(main.ShowAsMain());

    QDialog dialog(&main);
    auto* layout = new QVBoxLayout(&dialog);
    bool mainKept = false;
    ModalAnswer open([&](QWidget* modal) {
        const auto close = qScopeGuard([&dialog] { dialog.accept(); });
        ASSERT_EQ(modal, &dialog);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* view = new QOpenGLWidget;
        view->setMinimumSize(200, 100);
        layout->addWidget(view);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->isValid() && dialog.windowHandle()->isExposed(); }, 5000))
            << "the view was never drawn";
        QCoreApplication::processEvents();
        main.Press();
        EXPECT_EQ(main.presses, 0) << "the main window took a click while the dialog was open";
        {
            ModalAnswer close([](QWidget* box) { ModalAnswer::clickButton(box, QMessageBox::Ok); });
            MessageBoxUnicode::MsgBoxW("Done.", MessageBoxUnicode::Information, "Info");
            EXPECT_TRUE(close.answered());
        }
        main.Press();
        EXPECT_EQ(main.presses, 0) << "the main window took a click after a box had closed";
        // The desktop asks the main window to close, then a window the dialog owns, which no modal
        // window blocks: once that one has closed, the main window's request was read.
        auto* probe = new QWidget(&dialog, Qt::Tool);
        probe->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(probe));
        ASSERT_TRUE(XServer::RequestClose(&main));
        ASSERT_TRUE(XServer::RequestClose(probe));
        EXPECT_TRUE(QTest::qWaitFor([probe] { return !probe->isVisible(); }, 5000));
        mainKept = main.isVisible();
    });
    Window::ExecOwned(&dialog);
    ASSERT_TRUE(open.answered());
    EXPECT_TRUE(mainKept) << "the main window closed under the dialog";
}

// A dialog whose window Qt makes anew while a dialog of its own is open above it (its page first
// appears then) leaves that one on top and in use: the member can still press its buttons and
// close it, and the dialog below is modal again once it has closed.
TEST_F(WindowOwnersModal, ADialogWhoseWindowIsMadeAnewBelowAnotherLeavesThatOneInUse) {
    const XServer::Where where = XServer::RunTestOn({1024, 768}, false);
    if (where == XServer::Where::Unavailable)
        GTEST_SKIP() << XServer::Why().toStdString();
    if (where == XServer::Where::Elsewhere)
        return;
    CountingMainWindow main;
    ASSERT_TRUE(main.ShowAsMain());

    QDialog below(&main);
    below.resize(400, 300);
    auto* layout = new QVBoxLayout(&below);
    int abovePresses = 0;
    bool mainRefusedAfter = false;
    ModalAnswer open([&](QWidget* modal) {
        const auto close = qScopeGuard([&below] { below.accept(); });
        ASSERT_EQ(modal, &below);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&below));
        QDialog above;
        auto* aboveButton = new QPushButton("Press", &above);
        QObject::connect(aboveButton, &QPushButton::clicked, [&abovePresses] { ++abovePresses; });
        above.resize(200, 100);
        ModalAnswer nested([&](QWidget* top) {
            const auto closeAbove = qScopeGuard([&above] { above.reject(); });
            ASSERT_EQ(top, &above);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&above));
            bool madeAnew = false;
            XServer::SurfaceWatch made(&below, [&madeAnew] { madeAnew = true; });
            auto* view = new QOpenGLWidget;
            view->setMinimumSize(200, 100);
            layout->addWidget(view);
            view->show();
            ASSERT_TRUE(QTest::qWaitFor([&] { return view->isValid(); }, 5000)) << "the view was never drawn";
            ASSERT_TRUE(madeAnew) << "Qt kept the window: the test shows nothing";
            // Whatever the new window of the dialog below does next has happened once its own
            // window is on the screen again.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&below));
            QCoreApplication::processEvents();
            EXPECT_EQ(QApplication::activeModalWidget(), &above);
            EXPECT_EQ(above.windowHandle()->transientParent(), below.windowHandle());
            EXPECT_TRUE(QTest::qWaitFor([&] { return XServer::KeptAbove(&above, &below); }, 5000))
                << "the desktop no longer keeps the dialog on top above the one below";
            QTest::mouseClick(above.windowHandle(), Qt::LeftButton, {}, aboveButton->geometry().center());
            EXPECT_EQ(abovePresses, 1) << "the dialog on top refused the click";
        });
        Window::ExecOwned(&above);
        ASSERT_TRUE(nested.answered());
        main.Press();
        mainRefusedAfter = main.presses == 0;
    });
    Window::ExecOwned(&below);
    ASSERT_TRUE(open.answered());
    EXPECT_TRUE(mainRefusedAfter) << "the main window took a click once the dialog on top had closed";
}

// A dialog that opens in the background (another program in front) as the window of the dialog
// below is made anew belongs to the main window, not to the dialog below: it stays on top and in
// use, and the dialog below is made modal again only once it has closed.
TEST_F(WindowOwnersModal, ADialogOpenedInTheBackgroundAsTheWindowBelowIsMadeAnewStaysInUse) {
    const XServer::Where where = XServer::RunTestOn({1024, 768}, false);
    if (where == XServer::Where::Unavailable)
        GTEST_SKIP() << XServer::Why().toStdString();
    if (where == XServer::Where::Elsewhere)
        return;
    CountingMainWindow main;
    ASSERT_TRUE(main.ShowAsMain());

    QDialog below(&main);
    auto* belowButton = new QPushButton("Press", &below);
    int belowPresses = 0;
    QObject::connect(belowButton, &QPushButton::clicked, [&belowPresses] { ++belowPresses; });
    below.resize(400, 300);
    auto* layout = new QVBoxLayout(&below);
    layout->addWidget(belowButton);
    int abovePresses = 0;
    ModalAnswer open([&](QWidget* modal) {
        const auto close = qScopeGuard([&below] { below.accept(); });
        ASSERT_EQ(modal, &below);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&below));
        QDialog above;
        auto* aboveButton = new QPushButton("Press", &above);
        QObject::connect(aboveButton, &QPushButton::clicked, [&abovePresses] { ++abovePresses; });
        above.resize(200, 100);
        ModalAnswer nested([&](QWidget* top) {
            const auto closeAbove = qScopeGuard([&above] { above.reject(); });
            ASSERT_EQ(top, &above);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&above));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&below));
            QCoreApplication::processEvents();
            EXPECT_EQ(QApplication::activeModalWidget(), &above);
            QTest::mouseClick(above.windowHandle(), Qt::LeftButton, {}, aboveButton->geometry().center());
            EXPECT_EQ(abovePresses, 1) << "the dialog on top refused the click";
        });
        // The dialog opens from the first event after the new window is made, in the background.
        bool opened = false;
        XServer::SurfaceWatch made(&below, [&] {
            QMetaObject::invokeMethod(
                &below,
                [&] {
                    opened = true;
                    QApplication::setActiveWindow(nullptr);
                    Window::ExecOwned(&above);
                },
                Qt::QueuedConnection);
        });
        auto* view = new QOpenGLWidget;
        view->setMinimumSize(200, 100);
        layout->addWidget(view);
        view->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened && !above.isVisible(); }, 5000))
            << "Qt kept the window: the test shows nothing";
        ASSERT_TRUE(nested.answered());
        EXPECT_EQ(above.parentWidget(), &main);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeModalWidget(), &below) << "the dialog below is not modal again";
        QTest::mouseClick(below.windowHandle(), Qt::LeftButton, {}, belowButton->geometry().center());
        EXPECT_EQ(belowPresses, 1) << "the dialog below refused the click";
    });
    Window::ExecOwned(&below);
    ASSERT_TRUE(open.answered());
}

// Without a main window (an add-in in its host) and nothing active, a window keeps the parent its
// opener gave it.
using WindowOwnersWithoutMainWindow = TrevaTest;

TEST_F(WindowOwnersWithoutMainWindow, AWindowKeepsItsParent) {
    QWidget host;
    host.show();
    QApplication::setActiveWindow(nullptr);
    Window::SetMainWindow(nullptr);
    const Owned owned = Open(Openers[0], &host);
    ASSERT_TRUE(owned.shown);
    EXPECT_EQ(owned.owner, &host);
}

} // namespace
