#pragma once

#include <QString>

class QCheckBox;
class TrevaMainInterface;
class QListWidget;
class QWidget;

// Going online before a transfer, and the dial-up settings: auto dial-in, auto
// hang-up (stored and shown only; nothing hangs up) and the standard phone-book
// entry, all in the settings section "RAS".
namespace RAS {

// Name of the standard entry as last read from RAS/"StandardRAS" or last defined.
QString StandardRASName();
void SetStandardRASName(const QString& name);
// The entry that EnsureOnline dials; empty dials nothing.
QString SelectedRAS();
void SetSelectedRAS(const QString& name);

// " (Standard)" in the interface language: marks the standard entry in a list
// and is never part of a stored or dialled name.
QString StandardMark();

// True when online. Offline it dials the standard entry (auto dial-in) or the
// entry the user picks in the dialog "AvailableInternetConnections", and tests
// again; still offline, the member is told so ("NotOnline", in an error box) and
// request 1 of the request table carries the same text; where `tell` is false, the
// caller tells it, with what its run did before, and `MessageText` holds it. The
// dialog calls back into mainWindow (may be null) after each change.
bool EnsureOnline(QWidget* parentWindow, TrevaMainInterface* mainWindow, bool tell = true);

// Lists the phone-book entries into listBox, the entry named exactly
// standardName marked and selected, else the first entry selected.
void ListRASEntries(QListWidget* listBox, const QString& standardName);
// Makes the selected entry the standard one: the mark moves to it and its plain
// name is stored as RAS/"StandardRAS".
void DefineStandardRAS(QListWidget* listBox);
// Store the check box as RAS/"AutoDialIn" or RAS/"AutoHangUp", "1" or "0".
void SetAutoDialIn(const QCheckBox* checkBox);
void SetAutoHangUp(const QCheckBox* checkBox);
// Tells the user that dial-up settings have no effect while on a LAN.
void WarnIfConnectedViaLan();

void DialRAS(QWidget* parentWindow);
bool IsOnline();
bool IsConnectedViaLan();
// "", "LAN" or "MODEM", followed by " (via proxy)" when a proxy is in use.
QString GetConnectionType();

// Empties the module state, for tests.
void ResetState();

} // namespace RAS
