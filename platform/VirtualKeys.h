#pragma once

#include <Qt>

#include <functional>

class QKeyEvent;
class QWidget;

// The platform's key codes and shift states, in which the windows' key handlers
// (their CommonShortcuts) are written.
namespace VirtualKeys {

constexpr int F1 = 112;
// The key beside the left Shift on 102-key keyboards ("<" and ">" on European layouts).
constexpr int Oem102 = 226;
// The keypad's operators.
constexpr int Multiply = 106;
constexpr int Add = 107;
constexpr int Subtract = 109;
constexpr int Decimal = 110;
constexpr int Divide = 111;
// The punctuation keys, named by what they type on the US layout: ";" "=" "," "-" "." "/"
// "`" "[" "\" "]" "'".
constexpr int Oem1 = 186;
constexpr int OemPlus = 187;
constexpr int OemComma = 188;
constexpr int OemMinus = 189;
constexpr int OemPeriod = 190;
constexpr int Oem2 = 191;
constexpr int Oem3 = 192;
constexpr int Oem4 = 219;
constexpr int Oem5 = 220;
constexpr int Oem6 = 221;
constexpr int Oem7 = 222;

// Shift-state bits.
constexpr int ShiftMask = 1;
constexpr int CtrlMask = 2;
constexpr int AltMask = 4;

// The key code of the event's key: letters as upper-case ASCII, digits as ASCII,
// F1 to F24 as 112 to 135, the usual codes of the editing, cursor and lock keys, the
// keypad's operators, the punctuation keys, and Oem102 for the key beside the left Shift;
// 0 for a key without one. A key is named by
// its key, not by the character it types: Shift+Tab is Tab (9), and a symbol of the
// digit row is its digit (Shift+1 typing "!" is 49), found by the key's native scan
// code where the event has one, else by the US layout.
int KeyCode(const QKeyEvent& event);
int ShiftState(Qt::KeyboardModifiers modifiers);

// Whether a key code can be the key of a shortcut: not 0, which every key without a code shares
// (a bound 0 would take ä, ß, dead keys and AltGr's characters all at once), and not a modifier
// key pressed on its way to a combination.
bool IsShortcutKey(int keyCode);

// The key of a key code, the reverse of KeyCode; Qt::Key_unknown for a code KeyCode
// never gives.
Qt::Key QtKey(int keyCode);

// Calls handler once for every key press in window or in any of its widgets
// existing now, with the key code and the shift state, before the widget itself
// sees the key.
void ForwardKeyDowns(QWidget* window, std::function<void(int keyCode, int shift)> handler);

// As ForwardKeyDowns, but a key for which the handler returns true is used up: the
// widget never sees it (a window's command key must not also edit a text box).
// Handlers added later see a key before those added earlier.
void InterceptKeyDowns(QWidget* window, std::function<bool(int keyCode, int shift)> handler);

// What a field that records key combinations lets through after its handler has seen a key.
enum class AfterCapture {
    // Only Tab and Shift+Tab go on, and move the focus: a recorder of keystroke steps, where
    // Return and Escape are steps like any other.
    FocusKeys,
    // Return, Enter and Escape are not recorded: they go on to the dialog, whose default button
    // and closing answer them.
    DialogKeys,
};

// Hands every key press in `field` to handler and keeps it from the field and the window,
// except the keys that `after` lets through once the handler has seen them. Takes precedence
// over ForwardKeyDowns when called after it.
void CaptureKeyDowns(QWidget* field, std::function<void(int keyCode, int shift)> handler,
                     AfterCapture after = AfterCapture::FocusKeys);

// Whether any key of the keyboard is held down now: the X key map where there is an X
// display, else the modifier keys that Qt sees.
bool AnyKeyDown();

// Replaces the question asked by AnyKeyDown, for tests; an empty function restores it.
void SetKeyStateProbe(std::function<bool()> probe);

} // namespace VirtualKeys
