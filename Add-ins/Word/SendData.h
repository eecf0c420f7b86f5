#pragma once

#include <QString>

#include <functional>

// The remote messages of the add-ins to the main program, and their sender.
//
// A message (RemoteCommandMessage) is the payload, the character 1 and a one-digit tag:
// "0" shows the payload, "1" brings the program to the front (empty payload), "2"
// searches: the term, the character 2, the source language's 3-letter code, the
// character 2, the target language's. The program's receiver takes the payload before
// the first character 1 and the tag after the last one. A message travels as its UTF-8
// bytes and a NUL, at most 255 bytes before the NUL.
namespace SendData {

// Titles of the program's receiver window and of its main window.
inline constexpr char ReceiverTitle[] = "DS Treva.NET";
inline constexpr char MainWindowTitle[] = "Treva.NET";

// The activation message, and a search message for the term and the two codes.
QString ActivationMessage();
QString SearchMessage(const QString& term, const QString& sourceCode, const QString& targetCode);

// The search term of a text: every control character (line breaks, tabs, the word
// processor's marks) and every line or paragraph separator is one blank, a CR LF pair one
// blank only; blanks at both ends are dropped. Characters 1 and 2 would cut or shift the
// message's fields.
QString SearchTerm(const QString& text);

// The message as it fits the 255 bytes: itself when it fits; a search message whose
// term is too long with its term shortened at a character boundary (separators,
// codes and tag kept); empty for anything else that does not fit.
QString FitMessage(const QString& message);

// The program folder: the local machine's "Software\Morvane\Trevanet" value
// "InstallDir", read raw; empty when the key or the value is missing.
QString GetMainProgramDir();

// What the host does around a send: its path separator, and how it brings itself to
// the front before the connection-failure message (the word processor does; the
// browser toolbar leaves it empty).
struct HostHooks {
    QString pathSeparator = QStringLiteral("/");
    std::function<void()> activate;
};
void SetHost(HostHooks hooks);

// Sends one message (payload, character 1, tag). When the program's receiver is not
// there and no program runs over the settings folder, starts the program and waits for its
// start-up; a command that comes while another one waits for the start waits along instead of
// starting it again. Unless `quiet`, a receiver still missing after a complete start-up is
// reported with "TrevaConnectionFailed". A program that runs but cannot be reached (a runtime
// folder that is not the user's alone: "TrevaFolderRefused"; no receiver: "TrevaNotReachable",
// told also when `quiet`) is left as it is: no second program, no write of its start-up flag.
// True when the message was handed to the receiver; false for an empty or unfitting text, a
// start-up that does not complete, or a missing receiver.
bool SendToMainProgram(const QString& text, bool quiet);

} // namespace SendData
