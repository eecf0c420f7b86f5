#pragma once

#include <QString>

#include <functional>
#include <optional>

// Types keystrokes into the active window, one step of a keystroke sequence at a time.
// A step is zero or more modifier prefixes ("+" Shift, "^" Ctrl, "%" Alt, each at most
// once, in any order) followed by one key: a braced key name ("{ENTER}", "{F5}", any
// case) or one character. After "^" or "%" a letter names its key whatever its case
// ("%s" and "%S" are both Alt+S); otherwise a character is typed as it is ("A" with
// Shift). Backed by the X test extension; without an X display nothing is typed.
namespace KeystrokeInjector {

struct Keystroke {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
    int KeyCode = 0;        // the key's code (letters and digits by their upper-case ASCII code)
    char32_t Character = 0; // when KeyCode is 0: the character to type
};

// The keystroke of a step; no value for a malformed one (no key, an unknown name,
// more than one character, a repeated prefix).
std::optional<Keystroke> Parse(const QString& step);

// Types the step into the active window and returns once the window system has taken
// it. False for a malformed step, or when nothing could be typed.
bool SendStep(const QString& step);

// Replaces the typing of well-formed steps, for tests; an empty function restores it.
void SetSender(std::function<bool(const QString& step)> sender);

} // namespace KeystrokeInjector
