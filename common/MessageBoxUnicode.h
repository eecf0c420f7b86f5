#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The one routine through which every message reaches the user. The style is the platform's
// message-box style number (buttons + icon + default button); the answer is the identifier of the
// pressed button.
namespace MessageBoxUnicode {

// Buttons (style & 0xF), icon (style & 0xF0) and default button (style & 0xF00) of a style.
enum Style : int {
    OKOnly = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};

// Identifiers of the pressed button; 0 when no box was shown.
enum Answer : int {
    NoAnswer = 0,
    IdOK = 1,
    IdCancel = 2,
    IdAbort = 3,
    IdRetry = 4,
    IdIgnore = 5,
    IdYes = 6,
    IdNo = 7
};

// The most characters of a prompt a box shows (or the log takes): a message is a few lines, a list
// of a few hundred at most. Qt lays out a box's text several times over before it shows it, in
// time that grows with its length; past the bound the prompt's first part is shown with a note
// of how much is left out (ShownText::Bounded).
constexpr qsizetype MaxShownPrompt = 20000;

// Shows `prompt` (any value, in its text form, always as plain text so that markup in service or
// web texts is shown literally; at most MaxShownPrompt characters of it) under `title`
// ("Treva.NET" when empty), modal to the active window, and blocks until the user closes the box.
// `buttonTexts` caption the buttons in their order (a question whose buttons must say what they
// do, in the interface language); buttons beyond them keep their standard captions. With nobody at
// the screen (Unattended) nothing is shown: the title and prompt go to the log and the answer is
// NoAnswer. Never throws.
int MsgBoxW(const QVariant& prompt, int style, const QString& title, const QStringList& buttonTexts = {});

// The answer of the last Yes/No/Cancel question; starts at 0. Question sites store the answer of
// MsgBoxW here and go on only when it is IdYes.
qint16 MessageAnswer();
void SetMessageAnswer(qint16 answer);

} // namespace MessageBoxUnicode
