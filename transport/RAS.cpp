/*
 * Brings the machine online before a transfer and keeps the dial-up settings of the section "RAS".
 * One module-wide state holds the standard entry and the selected entry; EnsureOnline dials the
 * selected one through OnlineState. That name is filled from the stored standard entry under auto
 * dial-in, or through the dialog otherwise. The list helpers show the phone-book entries with the
 * standard one marked and move that mark, and each helper that stores a dial-up choice then warns
 * when the connection runs over a LAN.
 */
#include "transport/RAS.h"

#include "common/ListChoice.h"
#include "common/MessageBoxUnicode.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "common/Window.h"
#include "platform/OnlineState.h"
#include "transport/AvailableInternetConnections.h"
#include "transport/ConnectionRequests.h"

#include <QCheckBox>
#include <QListWidget>

namespace RAS {

namespace {

const QString Section = QStringLiteral("RAS");

// Lives for the whole run: names set by one EnsureOnline call stay for the next until they are
// replaced or ResetState runs.
struct State {
    QString standardRASName;
    QString selectedRAS;
};

State& state() {
    static State s;
    return s;
}

QString text(const QString& group, const QString& key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), group, key);
}

void storeCheckBox(const QString& name, const QCheckBox* checkBox) {
    SettingsWrites::Note(Variables::SaveSetting(
        Section, name, checkBox->isChecked() ? QStringLiteral("1") : QStringLiteral("0")));
    WarnIfConnectedViaLan();
}

} // namespace

QString StandardRASName() {
    return state().standardRASName;
}

void SetStandardRASName(const QString& name) {
    state().standardRASName = name;
}

QString SelectedRAS() {
    return state().selectedRAS;
}

void SetSelectedRAS(const QString& name) {
    state().selectedRAS = name;
}

QString StandardMark() {
    return QStringLiteral(" (") + text(QStringLiteral("Dialog_Connect"), QStringLiteral("Standard")) + u')';
}

bool EnsureOnline(QWidget* parentWindow, TrevaMainInterface* mainWindow, bool tell) {
    // Already online: nothing is read, dialled or shown, and the selected name stays as it is.
    if (IsOnline())
        return true;

    if (Variables::GetSetting(Variables::SettingBoolean, Section, QStringLiteral("AutoDialIn"),
                              QStringLiteral("False"))
            .toBool()) {
        // Auto dial-in takes the stored name as both standard and selected entry; a missing
        // StandardRAS gives an empty name, and then nothing is dialled below.
        SetStandardRASName(
            Variables::GetSetting(Variables::SettingText, Section, QStringLiteral("StandardRAS"), QString())
                .toString());
        SetSelectedRAS(StandardRASName());
    } else {
        // Whatever the dialog leaves in SelectedRAS is dialled. That can be a name from an earlier
        // call, because this path does not clear it.
        AvailableInternetConnections dialog(mainWindow, parentWindow);
        Window::ExecOwned(&dialog);
    }

    if (!SelectedRAS().isEmpty())
        DialRAS(parentWindow);

    if (IsOnline())
        return true;
    // Every road that needs the network passes here and ends when it is offline: the member is told
    // here, once, whatever road he took.
    const QString notOnline = text(QStringLiteral("Dialog_Connect"), QStringLiteral("NotOnline"));
    // Request 1 is written only when the table reaches index 1; with an empty table only the
    // message goes out.
    if (ConnectionRequestsUpperBound() >= 1)
        ConnectionRequests()[1].Result.ErrorText = notOnline;
    // In quiet mode the text waits in MessageText for the caller and no box is shown.
    if (!tell) {
        TextElements::MessageText() = notOnline;
        return false;
    }
    MessageBoxUnicode::MsgBoxW(
        notOnline, MessageBoxUnicode::Critical,
        TextElements::GetMsgBoxTitle(TextElements::TitleError, TextElements::CurrentMenuLanguage()));
    return false;
}

void DialRAS(QWidget* parentWindow) {
    Q_UNUSED(parentWindow);
    OnlineState::Dial(SelectedRAS());
}

// Example: entries A, B, C with standardName "B" give A, "B (Standard)", C with row 1 current;
// with no match, row 0 is current. Equal duplicates are all marked and the last one is selected.
// An empty phone book leaves the list empty.
void ListRASEntries(QListWidget* listBox, const QString& standardName) {
    listBox->clear();
    const QStringList entries = OnlineState::PhoneBookEntries();
    if (entries.isEmpty())
        return;
    int selected = 0;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i] == standardName) {
            listBox->addItem(entries[i] + StandardMark());
            selected = i;
        } else {
            listBox->addItem(entries[i]);
        }
    }
    listBox->setCurrentRow(selected);
}

void DefineStandardRAS(QListWidget* listBox) {
    // The entry the user chose; none once its choice was taken away.
    const int chosen = ListChoice::ChosenRow(listBox);
    if (listBox->count() == 0 || chosen < 0)
        return;
    QListWidgetItem* selected = listBox->item(chosen);
    if (selected->text() == StandardRASName())
        return;
    // The mark is stripped from every row, the chosen one included, before its text is read, so
    // the stored StandardRAS never carries the mark; an old "Office (Standard)" row becomes
    // "Office".
    const QString mark = StandardMark();
    for (int i = 0; i < listBox->count(); ++i) {
        QListWidgetItem* item = listBox->item(i);
        item->setText(QString(item->text()).remove(mark));
    }
    SetStandardRASName(selected->text());
    SettingsWrites::Note(Variables::SaveSetting(Section, QStringLiteral("StandardRAS"), StandardRASName()));
    selected->setText(selected->text() + mark);
    WarnIfConnectedViaLan();
}

void SetAutoDialIn(const QCheckBox* checkBox) {
    storeCheckBox(QStringLiteral("AutoDialIn"), checkBox);
}

void SetAutoHangUp(const QCheckBox* checkBox) {
    storeCheckBox(QStringLiteral("AutoHangUp"), checkBox);
}

void WarnIfConnectedViaLan() {
    if (!IsConnectedViaLan())
        return;
    const int language = TextElements::CurrentMenuLanguage();
    MessageBoxUnicode::MsgBoxW(text(QStringLiteral("Dialog_Connect"), QStringLiteral("ConnViaLan")),
                               MessageBoxUnicode::Information,
                               TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
}

bool IsOnline() {
    return OnlineState::GetConnectedState().online;
}

bool IsConnectedViaLan() {
    return (OnlineState::GetConnectedState().flags & OnlineState::ViaLan) != 0;
}

QString GetConnectionType() {
    if (!IsOnline())
        return QString();
    // LAN wins when both the LAN and modem flags are set. With neither set, kind stays empty, and
    // a proxy alone gives " (via proxy)".
    const unsigned flags = OnlineState::GetConnectedState().flags;
    QString kind;
    if (flags & OnlineState::ViaLan)
        kind = QStringLiteral("LAN");
    else if (flags & OnlineState::ViaModem)
        kind = QStringLiteral("MODEM");
    if (flags & OnlineState::ViaProxy)
        kind += QStringLiteral(" (via proxy)");
    return kind;
}

void ResetState() {
    state() = State();
}

} // namespace RAS
