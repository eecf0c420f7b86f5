// Every window the program opens is owned by the window the member acted in, whatever its opener
// made it with: the desktop keeps it above that window and places it over it. A window owned by
// another (the main window under an open dialog) can be covered by the dialog it came from, and the
// program looks frozen. Through the real window, its real dialogs and the service stand-in.

#include "tests/mainwindow/ServiceWindowTest.h"

#include "app/DesktopIntegration.h"
#include "dialogs/AnswerQuestion.h"
#include "dialogs/ClearDownloadedQues.h"
#include "dialogs/DownloadQuestions.h"
#include "dialogs/MoreInfo.h"
#include "dialogs/QuestionDetails.h"
#include "dialogs/SendPeerReview.h"
#include "platform/CopyData.h"
#include "tests/mainwindow/QuestionXml.h"
#include "tests/support/XServer.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>
#include <string>

namespace {

// Where a window's frame ends up on `available`: the desktop frames and places a window some time
// after it is shown, later on a busy machine, so its frame is read once it lies there, or once the
// wait runs out (and the test then tells where it stayed).
QRect SettledFrame(const QWidget* window, const QRect& available) {
    QTest::qWaitFor([&] { return available.contains(window->frameGeometry()); }, 10000);
    return window->frameGeometry();
}

// The owner of a window as it opened: the window that owns it and the window the desktop is told
// to keep it over, by their form names.
struct Owner {
    QString owner;
    QString keptOver;
};

Owner OwnerOf(const QWidget* window) {
    Owner seen;
    if (const QWidget* owner = window->parentWidget())
        seen.owner = owner->window()->objectName();
    if (const QWindow* handle = window->windowHandle();
        handle != nullptr && handle->transientParent() != nullptr)
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->windowHandle() == handle->transientParent())
                seen.keptOver = widget->objectName();
    return seen;
}

class DialogOwners : public MemberWindowTest {
protected:
    // The downloaded question "heart", asked by Bea, with Carl's answer "core".
    TrevaMain& StartOnTheAnsweringPage() {
        WriteArchive("QuestionsToAnswer.xml",
                     Q("<treva_id>5</treva_id><asker_id>201</asker_id><asker_name>Bea</asker_name>"
                       "<term>heart</term>" +
                       Pair + Asked + "<status>open</status><answers>" + Answer("r5", "301", "Carl", "core") +
                       "</answers>"));
        TrevaMain& w = StartAsMember();
        w.MultiPage1->setCurrentIndex(1);
        ClickRow(w.ListBox_DownloadedQuestions, 0);
        return w;
    }

    // Opens the details from the answering page and runs `act` in them.
    static void InTheDetails(TrevaMain& w, const std::function<void(QuestionDetails*)>& act) {
        ModalAnswer details([&](QWidget* modal) {
            const auto closing = qScopeGuard([modal] { modal->close(); });
            QCoreApplication::processEvents();
            auto* dialog = qobject_cast<QuestionDetails*>(modal);
            ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
            act(dialog);
        });
        QTest::mouseClick(w.CommandButton_MoreQuesToAns, Qt::LeftButton);
        ASSERT_TRUE(details.answered());
    }
};

const Owner OverTheDetails = {"QuestionDetails", "QuestionDetails"};

std::string Text(const QRect& r) {
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// The details' "Enter answer" opens the answer dialog over the details.
TEST_F(DialogOwners, TheAnswerDialogFromTheDetailsIsOwnedByThem) {
    TrevaMain& w = StartOnTheAnsweringPage();
    Owner answering;
    InTheDetails(w, [&](QuestionDetails* dialog) {
        ASSERT_TRUE(dialog->CommandButton_Answer->isVisible());
        ModalAnswer answer([&](QWidget* modal) {
            ASSERT_NE(qobject_cast<AnswerQuestion*>(modal), nullptr) << modal->metaObject()->className();
            answering = OwnerOf(modal);
            Grab(modal, "answer-dialog-over-the-details");
            static_cast<QDialog*>(modal)->reject();
        });
        QTest::mouseClick(dialog->CommandButton_Answer, Qt::LeftButton);
        ASSERT_TRUE(answer.answered());
    });
    EXPECT_EQ(answering.owner, OverTheDetails.owner);
    EXPECT_EQ(answering.keptOver, OverTheDetails.keptOver);
}

// The download dialog's button, with questions listed, asks whether to clear the list: over the
// download dialog.
TEST_F(DialogOwners, TheClearDialogFromTheDownloadDialogIsOwnedByIt) {
    StartOnTheAnsweringPage();
    EXPECT_TRUE(Variables::SaveSetting("DownloadQuestions", "LanguagePairs", "1031,1033"));
    Owner clearing;
    ModalWindows windows;
    windows.answers["DownloadQuestions"] = [](QWidget* modal) {
        ClickLater(static_cast<DownloadQuestions*>(modal)->CommandButton_DownloadQuestions);
    };
    windows.answers["ClearDownloadedQues"] = [&](QWidget* modal) {
        clearing = OwnerOf(modal);
        auto* dialog = static_cast<ClearDownloadedQues*>(modal);
        dialog->OptionButton_DoNotClear->click();
        ClickLater(dialog->CommandButton_OK);
    };
    QTest::mouseClick(main->CommandButton_DownloadQuestions, Qt::LeftButton);
    ASSERT_EQ(windows.names.mid(0, 2), QStringList({"DownloadQuestions", "ClearDownloadedQues"}));
    EXPECT_EQ(SentType(), "retrieve_questions");
    EXPECT_EQ(clearing.owner, "DownloadQuestions");
    EXPECT_EQ(clearing.keptOver, "DownloadQuestions");
}

// The reply to a review sent from the details offers a new version: the offer opens over the review
// dialog, which is still open while its reply is read.
TEST_F(DialogOwners, TheUpdateOfferOfAReviewsReplyIsOwnedByTheReviewDialog) {
    TrevaMain& w = StartOnTheAnsweringPage();
    DesktopIntegration desktop(w, KeyEventsCode::FormSources(), nullptr);
    w.SetDesktopDialogs(&desktop);
    TrevaServiceStandIn::AccountHeader account;
    account.newVersionXml = "<no>9.9</no><link>https://www.morvane.example/setup.exe</link><size>1234</size>";
    service.setAccountHeader(account);
    Owner offer;
    bool offered = false;
    InTheDetails(w, [&](QuestionDetails* dialog) {
        ClickRow(dialog->ListBox_Answers, 0);
        ModalAnswer review([&](QWidget* modal) {
            const auto closing = qScopeGuard([modal] { modal->close(); });
            QCoreApplication::processEvents();
            auto* reviewing = qobject_cast<SendPeerReview*>(modal);
            ASSERT_NE(reviewing, nullptr) << modal->metaObject()->className();
            // The transport dialog runs; the offer is closed once it is seen.
            ModalWindows windows;
            windows.answers["Update"] = [&](QWidget* inner) {
                offer = OwnerOf(inner);
                offered = true;
                Grab(inner, "update-offer-over-the-review");
                static_cast<QDialog*>(inner)->reject();
            };
            reviewing->ComboBox_Opinion->setCurrentIndex(0);
            QTest::mouseClick(reviewing->CommandButton_SendReview, Qt::LeftButton);
            EXPECT_EQ(windows.names, QStringList{"Update"});
        });
        QTest::mouseClick(dialog->CommandButton_SendReview, Qt::LeftButton);
        ASSERT_TRUE(review.answered());
    });
    ASSERT_EQ(SentType(), "send_review");
    ASSERT_TRUE(offered);
    EXPECT_EQ(offer.owner, "SendPeerReview");
    EXPECT_EQ(offer.keptOver, "SendPeerReview");
}

// "Request info" from the details opens over them and on the screen, its title bar and its buttons
// within reach, on a small screen as on a large one, in each interface language: on an X server
// with a window manager, which frames and places the windows as the member's desktop does.
TEST_F(DialogOwners, RequestInfoFromTheDetailsOpensOverThemOnTheScreen) {
    for (const QSize screen : {QSize(800, 600), QSize(1600, 1000)}) {
        const XServer::Where where = XServer::RunTestOn(screen, true);
        if (where == XServer::Where::Unavailable)
            GTEST_SKIP() << XServer::Why().toStdString();
        if (where == XServer::Where::Elsewhere)
            continue;
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        for (const int language : {0, 1}) {
            SCOPED_TRACE(language);
            EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", QString::number(language)));
            TrevaMain& w = StartOnTheAnsweringPage();
            QRect details;
            QRect info;
            Owner requesting;
            InTheDetails(w, [&](QuestionDetails* dialog) {
                ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
                details = SettledFrame(dialog, available);
                Grab(dialog, "question-details-on-" + QString::number(screen.width()));
                ModalAnswer request([&](QWidget* modal) {
                    ASSERT_NE(qobject_cast<MoreInfo*>(modal), nullptr) << modal->metaObject()->className();
                    ASSERT_TRUE(QTest::qWaitForWindowActive(modal));
                    requesting = OwnerOf(modal);
                    info = SettledFrame(modal, available);
                    Grab(modal, "request-info-over-the-details-on-" + QString::number(screen.width()));
                    // Drawn before the screen is taken, as the member would see it.
                    EXPECT_TRUE(QTest::qWaitForWindowExposed(modal));
                    modal->repaint();
                    QCoreApplication::processEvents();
                    GrabScreen("request-info-on-the-screen-of-" + QString::number(screen.width()));
                    static_cast<QDialog*>(modal)->reject();
                });
                QTest::mouseClick(dialog->CommandButton_RequestInfo, Qt::LeftButton);
                ASSERT_TRUE(request.answered());
            });
            EXPECT_TRUE(available.contains(details)) << Text(details) << " on " << Text(available);
            EXPECT_TRUE(available.contains(info)) << Text(info) << " on " << Text(available);
            EXPECT_TRUE(info.intersects(details)) << Text(info) << " over " << Text(details);
            EXPECT_EQ(requesting.owner, OverTheDetails.owner);
            EXPECT_EQ(requesting.keptOver, OverTheDetails.keptOver);
            main.reset();
        }
    }
}

// An add-in's message to the program while another program is in front: the box is owned by the
// main window, which the message brings to the front with it.
TEST_F(DialogOwners, AnAddinsMessageInTheBackgroundIsOwnedByTheMainWindow) {
    Start();
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    Owner box;
    ModalAnswer ok([&](QWidget* modal) {
        box = OwnerOf(modal);
        ModalAnswer::clickButton(modal, QMessageBox::Ok);
    });
    ASSERT_TRUE(CopyData::Send("DS Treva.NET", "Hallo" + QString(QChar(1)) + "0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok.answered(); }, 5000));
    EXPECT_EQ(box.owner, "TrevaMain");
    EXPECT_EQ(box.keptOver, "TrevaMain");
}

} // namespace
