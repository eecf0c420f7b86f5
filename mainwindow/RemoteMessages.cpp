// Messages from the Word add-in and the browser toolbar: the window comes to the front, closing
// the program's dialogs that block it, and shows the message or searches the term it carries. A
// message that only brings the program to the front (a second start sends one) closes nothing.

#include "mainwindow/TrevaMain.h"

#include "common/Language.h"
#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "mainwindow/RemoteMessage.h"
#include "platform/CopyData.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>

#include <utility>

namespace {

// How many dialogs one message may close on its way to the window.
constexpr int MaxUnloadedDialogs = 10;
// How many messages may wait; more are dropped, so that a flood cannot pile up boxes and searches.
constexpr int MaxHeldMessages = 10;

} // namespace

void TrevaMain::OpenRemoteReceiver() {
    DataSend = new CopyData::Receiver(RemoteMessage::ReceiverTitle, this);
    // Queued: the message is handled from the event loop, not inside the socket's own signal.
    connect(DataSend, &CopyData::Receiver::Received, this, &TrevaMain::DataSend_ReceivePlainData,
            Qt::QueuedConnection);
}

void TrevaMain::TellIfNotReceiving() {
    if (DataSend->IsListening())
        return;
    const int language = TextElements::CurrentMenuLanguage();
    // A runtime folder that is not the user's alone stays so through any restart: the user learns
    // which folder it is and what makes it his.
    const bool folderRefused = !CopyData::RuntimeFolderUsable();
    TextElements::MessageText() =
        TextElements::GetText(language, QStringLiteral("Miscellaneous"),
                              folderRefused ? QStringLiteral("ReceiverFolderRefused")
                                            : QStringLiteral("ReceiverNotOpened"))
            .replace(QStringLiteral("{v1}"),
                     QDir::toNativeSeparators(folderRefused ? CopyData::RuntimeFolder()
                                                            : CopyData::ServerName(DataSend->WindowTitle())));
    MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Exclamation,
                               TextElements::GetMsgBoxTitle(TextElements::TitleError, language));
}

void TrevaMain::DataSend_ReceivePlainData(const QByteArray& Data) {
    std::optional<RemoteMessage::Parsed> parsed = RemoteMessage::Parse(Data);
    if (!parsed || Leaving() || HeldRemoteMessages.size() >= MaxHeldMessages)
        return;
    HeldRemoteMessages.append(*parsed);
    ActOnHeldMessages();
}

void TrevaMain::ActOnHeldMessages() {
    // Until start-up is complete the archives may still be loading and the window must not show:
    // the messages wait, and start-up's completion calls here again.
    if (!StartUpCompleted || Leaving())
        return;
    if (ActingOnRemoteMessages) {
        // A message that only brings the program to the front is done at once.
        if (HeldRemoteMessages.removeIf([](const RemoteMessage::Parsed& held) {
                return RemoteMessage::OnlyBringsToFront(held.Tag);
            }) > 0)
            BringToFront();
        // The message being acted on may wait in a dialog it opened (the search options): a newer
        // one that shows or searches closes it, so that the earlier one ends and the newer one
        // follows. Closing dialogs for one message already is not begun again for another.
        if (!HeldRemoteMessages.isEmpty() && !ClosingBlockingDialogs)
            CloseBlockingDialogs();
        return;
    }
    const QScopedValueRollback<bool> acting(ActingOnRemoteMessages, true);
    while (!HeldRemoteMessages.isEmpty() && !Leaving()) {
        RemoteMessage::Parsed next = HeldRemoteMessages.takeFirst();
        ExecuteRemoteMessages(next.Tag, next.Message, 0);
    }
}

void TrevaMain::BringToFront() {
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
    // A dialog open over the window stays open with all it holds, and comes to the front with it.
    if (QWidget* const modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

bool TrevaMain::ShowInFront() {
    // A modal window of the program blocks the main window.
    if (QApplication::activeModalWidget() != nullptr)
        return false;
    BringToFront();
    return true;
}

bool TrevaMain::CloseBlockingDialogs() {
    const QScopedValueRollback<bool> closing(ClosingBlockingDialogs, true);
    bool shown = ShowInFront();
    // The dialog that blocks is the one open on top, whatever name was reported last: a dialog
    // closed since (a question opened from the history) would name none. The transport dialog is
    // never broken off by a message.
    for (int unloaded = 0; !shown && unloaded < MaxUnloadedDialogs; ++unloaded) {
        QWidget* const blocking = QApplication::activeModalWidget();
        if (blocking == nullptr || blocking->objectName() == QLatin1String("Connecting"))
            break;
        UnloadDialog(blocking->objectName());
        // A dialog may stay open at the user's word (one holding typed text asks before it drops
        // it), and a window of no known name is not closed: it is not asked again, and the
        // window stays blocked.
        if (QApplication::activeModalWidget() == blocking)
            break;
        // The dialog below becomes active, as the desktop activates the owner of a closed window.
        if (QWidget* below = QApplication::activeModalWidget())
            below->activateWindow();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        shown = ShowInFront();
    }
    // The transport dialog, a message box or a stack too deep still blocks the window.
    return ShowInFront();
}

void TrevaMain::ExecuteRemoteMessages(qint32& Tag, QString& MessageString, qint32 SenderHandle) {
    if (Leaving() || ClosingBlockingDialogs)
        return;
    if (RemoteMessage::OnlyBringsToFront(Tag)) {
        BringToFront();
        return;
    }
    if (!CloseBlockingDialogs())
        return;

    switch (Tag) {
    case RemoteMessage::ShowText:
        MessageBoxUnicode::MsgBoxW(QStringLiteral("Message by another program: \r\n\r\n") + MessageString,
                                   MessageBoxUnicode::OKOnly, QString());
        TextElements::MessageText() = QStringLiteral("Success: The message was displayed by Treva.NET.");
        break;
    case RemoteMessage::Search: {
        const QString separator = QStringLiteral("\x02");
        QString term = Variables::GetField(MessageString, 1, separator);
        QString source = Variables::GetField(MessageString, 2, separator);
        QString target = Variables::GetField(MessageString, 3, separator);
        RemoteSearch(term, source, target, SenderHandle);
        break;
    }
    }
}

void TrevaMain::RemoteSearch(QString& SearchedText, QString& SourceLang, QString& TargetLang,
                             qint32 /*SenderHandle*/) {
    MultiPage1->setCurrentIndex(0);
    if (MultiPage1->currentIndex() != 0)
        return;
    // The search takes a fresh entry: what the user was entering or editing is kept or dropped as
    // he chooses first. When he goes on with it, the message is dropped.
    if (!KeepQuestionEdits())
        return;
    // A question asked took the front; the search comes back to it.
    ShowInFront();
    CommandButton_EnterNext_Click();

    // As if typed: the placeholder goes, and the change handlers write the fresh entry.
    TextBox_TermAsked_Enter();
    SetEntryBoxText(TextBox_TermAsked, SearchedText);
    // The add-ins' language boxes start empty: a message without a language keeps the one the
    // entry holds.
    const std::pair<const QString&, QComboBox*> languages[] = {{SourceLang, ComboBox_SourceLang},
                                                               {TargetLang, ComboBox_TargetLang}};
    for (const auto& [code, list] : languages)
        if (!code.isEmpty())
            list->setCurrentIndex(Language::SelectListLanguageByCode(code, list));
    TextBox_SelectSourceLang->setVisible(ComboBox_SourceLang->currentIndex() < 0);
    TextBox_SelectTargetLang->setVisible(ComboBox_TargetLang->currentIndex() < 0);
    RemoteEntryFields = EntryFields();

    CommandButton_SearchSingle->setFocus();
    // The button's own handler runs whether the button is enabled or not: it makes its own checks.
    emit CommandButton_SearchSingle->clicked(false);
}
