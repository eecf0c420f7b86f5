#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The computer's connection to the Internet and its dial-up phone book.
//
// The state comes from Qt's network information where a backend is available;
// without one the computer counts as online through a LAN. The phone book lists
// the entries it has been given (none on a normal machine) and nothing dials: a
// dial runs the dialler that was set, if any. Tests set the state, the entries
// and a dialler of their own.
namespace OnlineState {

// Connection-state flags.
enum Flag : unsigned {
    ViaModem = 1,
    ViaLan = 2,
    ViaProxy = 4,
};

struct ConnectedState {
    bool online = false;
    unsigned flags = 0; // Flag bits
};

// Whether the computer is online, and through what.
ConnectedState GetConnectedState();

// The phone-book entries, in the phone book's order.
QStringList PhoneBookEntries();

// Dials the entry and returns when dialling has finished. Whether it worked
// shows only in the next GetConnectedState.
void Dial(const QString& entryName);

// Replaces the reported state; std::nullopt returns to the real one.
void SetConnectedState(std::optional<ConnectedState> state);
void SetPhoneBookEntries(const QStringList& entries);
void SetDialler(std::function<void(const QString& entryName)> dialler);
// Back to the real state, an empty phone book and no dialler.
void Reset();

} // namespace OnlineState
