#pragma once

#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "common/Language.h"
#include "common/StringsFunctions.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "dialogs/ClearDownloadedQues.h"
#include "dialogs/DownloadMine.h"
#include "dialogs/DownloadQuestions.h"
#include "dialogs/MoreInfo.h"
#include "dialogs/QuestionDetails.h"
#include "dialogs/SendRebuttal.h"
#include "mainwindow/DialogFactory.h"
#include "mainwindow/TrevaMain.h"
#include "platform/OnlineState.h"
#include "presentation/CodeLabels.h"
#include "presentation/ShowContent.h"
#include "presentation/TextView.h"
#include "service/Constants.h"
#include "service/ServiceConfig.h"
#include "tests/support/ArchiveTest.h"
#include "tests/support/ArrangedAnswer.h"
#include "tests/support/Grab.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/QuietTime.h"
#include "tests/support/TrevaServiceStandIn.h"
#include "transport/ConnectionRequests.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Brings the page holding `control` to the front, enabled (a results area without results or
// answers disables its pages).
inline void ShowPageOf(QWidget* control) {
    for (QWidget* w = control; w->parentWidget() != nullptr; w = w->parentWidget())
        if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget())) {
            pages->setCurrentWidget(w);
            w->setEnabled(true);
        }
    QApplication::processEvents();
}

// Clicks the link of `view` that starts with `linkText`.
inline void ClickLink(TextView* view, const QString& linkText) {
    const int at = view->Text().indexOf(linkText);
    ASSERT_GE(at, 0) << view->objectName().toStdString() << ": " << view->Text().toStdString();
    QTextCursor cursor(view->document());
    cursor.setPosition(at + 2);
    view->ensureCursorVisible();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cursorRect(cursor).center());
}

// Answers the modal windows that open while it lives, by their form name: message boxes with OK
// (or the buttons planned for them) and the content viewer with its OK, each after keeping what
// it showed; a dialog named in `answers` gets that action. The transport dialog is left to run.
class ModalWindows {
public:
    ModalWindows() {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

    QHash<QString, std::function<void(QWidget*)>> answers;
    // The buttons that answer the message boxes, in the order the boxes come; OK for the rest.
    QList<QMessageBox::StandardButton> boxButtons;
    QStringList names;                           // every window answered, in order
    QStringList boxes;                           // the texts of the message boxes
    QList<QMessageBox::StandardButton> defaults; // the default button of each message box
    QStringList contents;                        // the texts the content viewer showed
    QString grabAs; // when given, each message box is grabbed under it and its number
    // When given, runs on each message box and content viewer while it waits, before it is answered.
    std::function<void(QWidget*)> whileOpen;

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog comes to the top again when the windows it opened close: it is answered once.
        if (modal == nullptr || !modal->isVisible() || m_answered.contains(modal) || m_waiting)
            return;
        if (whileOpen &&
            (qobject_cast<QMessageBox*>(modal) != nullptr || qobject_cast<ShowContent*>(modal))) {
            // It may wait for something itself, while this timer goes on.
            m_waiting = true;
            whileOpen(modal);
            m_waiting = false;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            m_answered << modal;
            names << "MessageBox";
            boxes << box->text();
            defaults << box->standardButton(box->defaultButton());
            if (!grabAs.isEmpty())
                Grab(box, grabAs + QString::number(boxes.size()));
            ModalAnswer::clickButton(box, boxButtons.isEmpty() ? QMessageBox::Ok : boxButtons.takeFirst());
            return;
        }
        const QString name = modal->objectName();
        if (auto* viewer = qobject_cast<ShowContent*>(modal)) {
            m_answered << modal;
            names << name;
            contents << viewer->TextBox_Content->toPlainText();
            viewer->CommandButton_OK->click();
            return;
        }
        if (const auto answer = answers.constFind(name); answer != answers.constEnd()) {
            m_answered << modal;
            names << name;
            (*answer)(modal);
        }
    }

    ArrangedAnswer m_arranged;
    QTimer m_timer;
    bool m_waiting = false;
    // A window may be created where an answered one was: the pointers forget closed ones.
    QList<QPointer<QWidget>> m_answered;
};

// The follow-up buttons the details show for their current answer, by name without
// "CommandButton_", in one line.
inline QString OfferedButtons(QuestionDetails* dialog) {
    QStringList shown;
    for (QPushButton* button : {dialog->CommandButton_GradeThisAnswer, dialog->CommandButton_SendReview,
                                dialog->CommandButton_SendRebuttal, dialog->CommandButton_SendAddendum,
                                dialog->CommandButton_SendInfo, dialog->CommandButton_RequestInfo})
        if (button->isVisibleTo(dialog))
            shown << button->objectName().mid(QString("CommandButton_").size());
    return shown.join(' ');
}

// Clicks the button once the modal loop that is about to start runs.
inline void ClickLater(QAbstractButton* button) {
    QTimer::singleShot(0, button, &QAbstractButton::click);
}

// Presses the window's "Send rebuttal" for the chosen review and sends `text` from the dialog it
// opens; false where no such dialog came.
inline bool SendRebuttalFromTheWindow(TrevaMain& w, const QString& text) {
    ModalAnswer rebuttal([&](QWidget* modal) {
        const auto closing = qScopeGuard([modal] { modal->close(); });
        QCoreApplication::processEvents();
        auto* dialog = qobject_cast<SendRebuttal*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        QTest::keyClicks(dialog->TextBox_Rebuttal, text);
        QTest::mouseClick(dialog->CommandButton_SendRebuttal, Qt::LeftButton);
    });
    QTest::mouseClick(w.CommandButton_SendRebuttal, Qt::LeftButton);
    return rebuttal.answered();
}

// Asks for more information on the question shown through `opener` (a "Request info" button) as
// the member does: "Which organ?", "Of a calf?", sent. False where no request dialog came.
inline bool RequestInfoThrough(QAbstractButton* opener) {
    ModalAnswer info([](QWidget* modal) {
        const auto closing = qScopeGuard([modal] { modal->close(); });
        QCoreApplication::processEvents();
        auto* dialog = qobject_cast<MoreInfo*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        QTest::keyClicks(dialog->TextBox_InfoTitle, "Which organ?");
        QTest::keyClicks(dialog->TextBox_InfoText, "Of a calf?");
        QTest::mouseClick(dialog->CommandButton_SendInfo, Qt::LeftButton);
    });
    QTest::mouseClick(opener, Qt::LeftButton);
    return info.answered();
}

// "Download new questions" with the dialog's choices as they stand, keeping the questions listed.
inline void DownloadNewQuestionsKeepingTheList(TrevaMain& m, ModalWindows& windows) {
    windows.answers["DownloadQuestions"] = [](QWidget* modal) {
        ClickLater(static_cast<DownloadQuestions*>(modal)->CommandButton_DownloadQuestions);
    };
    windows.answers["ClearDownloadedQues"] = [](QWidget* modal) {
        auto* dialog = static_cast<ClearDownloadedQues*>(modal);
        dialog->OptionButton_DoNotClear->click();
        ClickLater(dialog->CommandButton_OK);
    };
    m.CommandButton_DownloadQuestions->click();
}

// Answers the next "DownloadMine" dialog: the member's questions or answers of 2004 to 2024.
inline void AnswerDownloadMineOf2004(ModalWindows& windows) {
    windows.answers["DownloadMine"] = [](QWidget* modal) {
        auto* dialog = static_cast<DownloadMine*>(modal);
        const QList<QLineEdit*> boxes = {dialog->TextBox_FromDay,  dialog->TextBox_FromMonth,
                                         dialog->TextBox_FromYear, dialog->TextBox_ToDay,
                                         dialog->TextBox_ToMonth,  dialog->TextBox_ToYear};
        const QStringList dates = {"1", "1", "2004", "31", "12", "2024"};
        for (int i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(dates[i]);
        ClickLater(dialog->CommandButton_DownloadQuestions);
    };
}

// "Download my answers" of 2004 to 2024.
inline void DownloadMyAnswersOf2004(TrevaMain& m, ModalWindows& windows) {
    AnswerDownloadMineOf2004(windows);
    m.CommandButton_DownloadMyAnswers->click();
}

// The main window started as the program starts it, over archives the test writes, talking to the
// service stand-in on 127.0.0.1 as the member anna (id 4711).
class ServiceWindowTest : public ArchiveTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        OnlineState::SetConnectedState(OnlineState::ConnectedState{true, OnlineState::ViaLan});
        ResizeConnectionRequests(0);
        service.setClock("2004-05-04 10:00:00");
        service.serveOn(server);
        ASSERT_TRUE(server.listen());
        LogInAs({"anna", "s3cret", "4711", "Anna"});
        EXPECT_TRUE(
            Variables::SaveSetting("General", "TrevaServer", "127.0.0.1:" + QString::number(server.port())));
        EXPECT_TRUE(Variables::SaveSetting("General", "LastVersioNo", ServiceConfig::ProgramVersion));
        EXPECT_TRUE(Variables::SaveSetting("General", "AddinQuestion", "1"));
        EXPECT_TRUE(Variables::SaveSetting("Connection", "TimeOut", "5"));
        Constants::ResetState();
    }

    void TearDown() override {
        main.reset();
        Constants::ResetState();
        OnlineState::Reset();
        ResizeConnectionRequests(0);
        TrevaTest::TearDown();
    }

    // A member of the service, stored as the one who logs in.
    void LogInAs(const TrevaServiceStandIn::Member& member) {
        service.addMember(member);
        EXPECT_TRUE(Variables::SaveSetting(
            "General", "1",
            StringsFunctions::ScrambleText(1, member.login, 0, ServiceConfig::CredentialKey)));
        EXPECT_TRUE(Variables::SaveSetting(
            "General", "2",
            StringsFunctions::ScrambleText(1, member.password, 0, ServiceConfig::CredentialKey)));
        EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserID", member.userId));
        EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserName", member.userName));
    }

    // The window over the archives written so far, shown.
    TrevaMain& Start() {
        main = std::make_unique<TrevaMain>();
        main->TestHooks.WelcomeSeconds = 0;
        main->SetFieldListFiller(&Miscelleanous::FillFieldList);
        main->UserForm_Initialize();
        main->show();
        QApplication::setActiveWindow(main.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        return *main;
    }

    // Clicks the row where it shows: a row wider than its list is clicked within the list.
    static void ClickRow(QTreeWidget* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        list->scrollToItem(list->topLevelItem(row));
        const QRect rect =
            list->visualItemRect(list->topLevelItem(row)).intersected(list->viewport()->rect());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
    }

    // Chooses the first of My answers with a click, its pages in front.
    static void ClickFirstOfMyAnswers(TrevaMain& w) {
        w.MultiPage1->setCurrentIndex(2);
        w.MultiPage_MyHistory->setCurrentIndex(1);
        ClickRow(w.ListBox_MyAnswers, 0);
    }

    // "Update items" of My answers for the first of them.
    static void UpdateFirstOfMyAnswers(TrevaMain& w, ModalWindows&) {
        ClickFirstOfMyAnswers(w);
        w.CommandButton_UpdateItems2->click();
    }

    static QStringList Column(QTreeWidget* list, int column) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(column);
        return texts;
    }

    static QString OwnText(const char* key) {
        return TextElements::GetText(TextElements::CurrentMenuLanguage(), "Dialog_MorvTreva", key);
    }

    // The service notes an information request on question 7 from the member logged in, whom its
    // reply names.
    void ServeInfoRequestsOnQuestion7() {
        service.setReplyBuilder("request_info", [this](const QDomDocument&,
                                                       const TrevaServiceStandIn::Member& m) {
            return TrevaServiceStandIn::Reply{service.defaultHeaderXml(m),
                                              "<info><treva_id>7</treva_id><time_noted>2004-05-04 10:00:00"
                                              "</time_noted></info>"};
        });
    }

    // The request the service received last, and a value below its root.
    QString Sent(const QString& path) const {
        return DOM_XML_parser::GetXMLValue(service.lastRequest().documentElement(), path);
    }
    QString SentType() const { return Sent("header/type"); }

    LoopbackHttpServer server;
    TrevaServiceStandIn service;
    std::unique_ptr<TrevaMain> main;
};

// The window as the member 4711 "Anna" of level 3 uses it, with the program's dialogs, telling
// no successes.
class MemberWindowTest : public ServiceWindowTest {
protected:
    TrevaMain& StartAsMember() {
        TrevaMain& w = Start();
        factory = std::make_unique<DialogFactory>(w);
        w.SetDialogOpener(factory.get());
        w.SetPageDialogs(factory.get());
        Constants::Account().ServiceUserId = "4711";
        Constants::Account().ServiceUserName = "Anna";
        Constants::Account().ServiceUserLevel = "3";
        w.CheckBox_SuccessMessage->setChecked(false);
        return w;
    }

    void TearDown() override {
        main.reset();
        factory.reset();
        ServiceWindowTest::TearDown();
    }

    // Types a new question from English into German on the asking page, as the member does.
    static void EnterQuestion(TrevaMain& w, const QString& term, const QString& context) {
        w.TextBox_TermAsked->setFocus();
        QTest::keyClicks(w.TextBox_TermAsked, term);
        w.ComboBox_SourceLang->setCurrentIndex(
            Language::SelectListLanguageByCode("eng", w.ComboBox_SourceLang));
        w.ComboBox_TargetLang->setCurrentIndex(
            Language::SelectListLanguageByCode("deu", w.ComboBox_TargetLang));
        w.TextBox_ContextAsked->setFocus();
        QTest::keyClicks(w.TextBox_ContextAsked, context);
    }

    // "Send answers" on the answering page, as the member presses it.
    static void PressSendAnswers(TrevaMain& w) {
        w.MultiPage1->setCurrentIndex(1);
        QTest::mouseClick(w.CommandButton_SendAnswers, Qt::LeftButton);
    }

    // A new question to every member, typed and sent on the asking page as the member does.
    static void PressSendAQuestion(TrevaMain& w) {
        w.MultiPage1->setCurrentIndex(0);
        w.CheckBox_SendQuestionToAll->setChecked(true);
        EnterQuestion(w, "house", "a place to live");
        QTest::mouseClick(w.CommandButton_SendQuestionsSingle, Qt::LeftButton);
    }

    std::unique_ptr<DialogFactory> factory;
};
