// The window's keyboard shortcuts: whichever control has the focus, its key presses reach
// `CommonShortcuts`, which opens the help of the current page and runs the four main actions.

#include "mainwindow/TrevaMain.h"

#include "common/Help.h"
#include "common/TextElements.h"
#include "mainwindow/DesktopDialogs.h"
#include "mainwindow/WindowShortcuts.h"
#include "platform/VirtualKeys.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

constexpr int KeyDelete = 46;

// Pages of `MultiPage1`.
constexpr int AskPage = 0;
constexpr int AnswerPage = 1;
constexpr int ArchivePage = 2;

using WindowShortcuts::Action;
using WindowShortcuts::Shortcut;

// The help section of the page shown, which F1 and the Help button open alike; "" for a page
// without a section of its own (the Statistics page), whose help opens at its start.
QString PageHelpTopic(const TrevaMain& window) {
    switch (window.MultiPage1->currentIndex()) {
    case AskPage:
        return QStringLiteral("Tab_SearchingAndAsking");
    case AnswerPage:
        return QStringLiteral("Tab_Answering");
    case ArchivePage:
        return window.MultiPage_MyHistory->currentIndex() == 0 ? QStringLiteral("Tab_MyQuestions")
                                                               : QStringLiteral("Tab_MyAnswers");
    case TrevaMain::SettingsPage:
        return QStringLiteral("Tab_Settings");
    default:
        return {};
    }
}

} // namespace

void TrevaMain::ConnectShortcuts() {
    // Every control of the window hands its keys here before it sees them; a key the shortcuts
    // use up never reaches the control (Ctrl+A must not also select a text box's text).
    VirtualKeys::InterceptKeyDowns(this, [this](int keyCode, int shift) {
        if (keyCode == 0)
            return false;
        qint16 key = static_cast<qint16>(keyCode);
        if (QApplication::focusWidget() == ListBox_Questions)
            ListBox_Questions_KeyDown(key, static_cast<qint16>(shift));
        else
            CommonShortcuts(key, static_cast<qint16>(shift));
        return key == 0;
    });
    connect(CommandButton_Help, &QPushButton::clicked, this, &TrevaMain::CommandButton_Help_Click);
}

void TrevaMain::ListBox_Questions_KeyDown(qint16& KeyCode, qint16 Shift) {
    if (KeyCode == KeyDelete) {
        DeleteSelectedRequests();
        KeyCode = 0;
        return;
    }
    CommonShortcuts(KeyCode, Shift);
}

void TrevaMain::CommonShortcuts(qint16& KeyCode, qint16 Shift) {
    if (KeyCode == VirtualKeys::F1) {
        CommandButton_Help_Click();
        return;
    }

    const qint32 code = m_desktopDialogs != nullptr ? m_desktopDialogs->ShortcutCode(KeyCode, Shift) : 0;
    const Shortcut* shortcut = nullptr;
    for (const Shortcut& candidate : WindowShortcuts::All)
        if (candidate.Code == code)
            shortcut = &candidate;
    if (shortcut == nullptr)
        return;

    if (shortcut->Run == Action::Answer) {
        if (MultiPage1->currentIndex() != AnswerPage) {
            MultiPage1->setCurrentIndex(AnswerPage);
            ListBox_DownloadedQuestions->setFocus();
        } else {
            emit CommandButton_Answer->clicked(false);
        }
    } else {
        MultiPage1->setCurrentIndex(AskPage);
        // A listed question is shown: every action starts with a fresh entry instead.
        if (!TextBox_QuestionNewQues->isHidden()) {
            if (KeepQuestionEdits())
                CommandButton_EnterNext_Click();
        } else if (shortcut->Run == Action::Search) {
            // The shortcut searches at once, without the options dialog; an incomplete entry gets
            // the search's own message. A question already listed or archived is not searched
            // again, as the search would file it beside its twin.
            if (QuestionExists(NewQuestionEnteredNode) == 0)
                Search(true, false, false);
        } else if (shortcut->Run == Action::Send)
            emit CommandButton_SendQuestionsSingle->clicked(false);
    }
    KeyCode = 0;
}

void TrevaMain::CommandButton_Help_Click() {
    Help::ShowHelpTopic(TextElements::CurrentMenuLanguage(), QString(), PageHelpTopic(*this));
}
