#include "platform/X11Desktop.h"

#include <QByteArray>

#include <climits>
#include <vector>

// Xlib after Qt: its macros (None, Bool, Status, KeyPress) would break Qt's headers.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace X11Desktop {

namespace {

bool errorSeen = false;

// The default handler ends the process; a window that vanished between two calls is
// an ordinary event here.
int noteError(Display*, XErrorEvent*) {
    errorSeen = true;
    return 0;
}

Display* display() {
    static Display* connection = nullptr;
    static bool opened = false;
    if (!opened) {
        opened = true;
        if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
            connection = XOpenDisplay(nullptr);
            if (connection != nullptr)
                XSetErrorHandler(noteError);
        }
    }
    return connection;
}

Atom atom(Display* d, const char* name) {
    return XInternAtom(d, name, False);
}

// The items of a window property of format 32 (which Xlib hands over as longs).
std::vector<unsigned long> longProperty(Display* d, Window window, Atom property, Atom type) {
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(d, window, property, 0, LONG_MAX / 4, False, type, &actualType, &actualFormat,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        if (actualType == type && actualFormat == 32) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            items.assign(values, values + count);
        }
    }
    if (data != nullptr)
        XFree(data);
    return items;
}

QString title(Display* d, Window window) {
    const Atom utf8 = atom(d, "UTF8_STRING");
    Atom actualType = 0;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    QString text;
    if (XGetWindowProperty(d, window, atom(d, "_NET_WM_NAME"), 0, LONG_MAX / 4, False, utf8, &actualType,
                           &actualFormat, &count, &after, &data) == Success &&
        data != nullptr && actualType == utf8 && actualFormat == 8)
        text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
    if (data != nullptr)
        XFree(data);
    if (!text.isEmpty())
        return text;
    XTextProperty name{};
    if (XGetWMName(d, window, &name) != 0 && name.value != nullptr) {
        const QByteArray bytes(reinterpret_cast<const char*>(name.value), int(name.nitems));
        text = name.encoding == utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
        XFree(name.value);
    }
    return text;
}

// Whether a window manager that follows the EWMH conventions runs and offers `feature`.
bool managerSupports(Display* d, Atom feature) {
    const Window root = DefaultRootWindow(d);
    const std::vector<unsigned long> check =
        longProperty(d, root, atom(d, "_NET_SUPPORTING_WM_CHECK"), XA_WINDOW);
    if (check.empty() || check.front() == 0)
        return false;
    errorSeen = false;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(d, Window(check.front()), &attributes) == 0 || errorSeen)
        return false; // a stale entry of a manager that has ended
    for (unsigned long supported : longProperty(d, root, atom(d, "_NET_SUPPORTED"), XA_ATOM))
        if (supported == feature)
            return true;
    return false;
}

std::vector<Window> topLevelIds(Display* d) {
    const Window root = DefaultRootWindow(d);
    std::vector<Window> ids;
    for (const char* list : {"_NET_CLIENT_LIST_STACKING", "_NET_CLIENT_LIST"}) {
        const std::vector<unsigned long> clients = longProperty(d, root, atom(d, list), XA_WINDOW);
        if (!clients.empty() && managerSupports(d, atom(d, list))) {
            ids.assign(clients.rbegin(), clients.rend());
            return ids;
        }
    }
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, root, &rootReturn, &parent, &children, &count) != 0 && children != nullptr) {
        for (unsigned int i = count; i > 0; --i) {
            XWindowAttributes attributes;
            // Menus and tooltips bypass the window manager; they are no program's window.
            // Without a manager no window is minimized: an unmapped one is a toolkit's
            // own (a group leader, a clipboard owner, named after the program) or one its
            // program has withdrawn, and never one to bring up.
            if (XGetWindowAttributes(d, children[i - 1], &attributes) != 0 && !attributes.override_redirect &&
                attributes.c_class == InputOutput && attributes.map_state == IsViewable)
                ids.push_back(children[i - 1]);
        }
    }
    if (children != nullptr)
        XFree(children);
    return ids;
}

// The root window's child that holds `window`.
Window topLevelOf(Display* d, Window window) {
    const Window root = DefaultRootWindow(d);
    while (window != 0 && window != root) {
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(d, window, &rootReturn, &parent, &children, &count) == 0)
            return 0;
        if (children != nullptr)
            XFree(children);
        if (parent == root)
            return window;
        window = parent;
    }
    return 0;
}

KeySym keySymOf(int virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return XK_a + (virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9')
        return XK_0 + (virtualKey - '0');
    if (virtualKey >= 112 && virtualKey <= 135)
        return XK_F1 + (virtualKey - 112);
    switch (virtualKey) {
    case 8:
        return XK_BackSpace;
    case 9:
        return XK_Tab;
    case 13:
        return XK_Return;
    case 19:
        return XK_Pause;
    case 20:
        return XK_Caps_Lock;
    case 27:
        return XK_Escape;
    case 32:
        return XK_space;
    case 33:
        return XK_Prior;
    case 34:
        return XK_Next;
    case 35:
        return XK_End;
    case 36:
        return XK_Home;
    case 37:
        return XK_Left;
    case 38:
        return XK_Up;
    case 39:
        return XK_Right;
    case 40:
        return XK_Down;
    case 42:
        return XK_Print;
    case 45:
        return XK_Insert;
    case 46:
        return XK_Delete;
    case 47:
        return XK_Help;
    case 106:
        return XK_KP_Multiply;
    case 107:
        return XK_KP_Add;
    case 109:
        return XK_KP_Subtract;
    case 110:
        return XK_KP_Decimal;
    case 111:
        return XK_KP_Divide;
    case 144:
        return XK_Num_Lock;
    case 145:
        return XK_Scroll_Lock;
    default:
        return NoSymbol;
    }
}

KeySym keySymOfCharacter(char32_t character) {
    if (character == U'\t')
        return XK_Tab;
    if (character == U'\r' || character == U'\n')
        return XK_Return;
    if ((character >= 0x20 && character <= 0x7e) || (character >= 0xa0 && character <= 0xff))
        return KeySym(character); // Latin-1 key symbols are their code points
    if (character > 0xff && character <= 0x10ffff)
        return KeySym(0x01000000 | character);
    return NoSymbol;
}

bool hasTestExtension(Display* d) {
    static const bool present = [d] {
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        return XTestQueryExtension(d, &event, &error, &major, &minor) != 0;
    }();
    return present;
}

} // namespace

bool Connected() {
    return display() != nullptr;
}

std::optional<bool> AnyKeyDown() {
    Display* d = display();
    if (d == nullptr)
        return std::nullopt;
    char keys[32] = {};
    XQueryKeymap(d, keys);
    for (char byte : keys)
        if (byte != 0)
            return true;
    return false;
}

QList<TopLevel> TopLevelWindows() {
    QList<TopLevel> windows;
    Display* d = display();
    if (d == nullptr)
        return windows;
    const Atom pidAtom = atom(d, "_NET_WM_PID");
    for (Window id : topLevelIds(d)) {
        errorSeen = false;
        XWindowAttributes attributes;
        if (XGetWindowAttributes(d, id, &attributes) == 0 || errorSeen)
            continue; // closed meanwhile
        TopLevel window;
        window.Id = id;
        window.Title = title(d, id);
        window.Visible = attributes.map_state == IsViewable;
        const std::vector<unsigned long> pid = longProperty(d, id, pidAtom, XA_CARDINAL);
        window.ProcessId = pid.empty() ? 0 : qint64(pid.front());
        windows.append(window);
    }
    return windows;
}

quint64 ActiveWindow() {
    Display* d = display();
    if (d == nullptr)
        return 0;
    const Atom active = atom(d, "_NET_ACTIVE_WINDOW");
    if (managerSupports(d, active)) {
        const std::vector<unsigned long> window = longProperty(d, DefaultRootWindow(d), active, XA_WINDOW);
        return window.empty() ? 0 : window.front();
    }
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    if (focus == None || focus == PointerRoot)
        return 0;
    return topLevelOf(d, focus);
}

bool Activate(quint64 id) {
    Display* d = display();
    if (d == nullptr || id == 0)
        return false;
    errorSeen = false;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(d, Window(id), &attributes) == 0 || errorSeen)
        return false;
    if (attributes.map_state != IsViewable)
        XMapRaised(d, Window(id));
    else
        XRaiseWindow(d, Window(id));
    const Atom active = atom(d, "_NET_ACTIVE_WINDOW");
    if (managerSupports(d, active)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = Window(id);
        event.xclient.message_type = active;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2; // asked for by the user's tool: the manager obeys at once
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    } else {
        // Without a manager a mapped window can take the focus itself.
        XSync(d, False);
        XSetInputFocus(d, Window(id), RevertToParent, CurrentTime);
    }
    XSync(d, False);
    return !errorSeen;
}

bool SendKeystroke(bool shift, bool ctrl, bool alt, int virtualKey, char32_t character) {
    Display* d = display();
    if (d == nullptr || !hasTestExtension(d))
        return false;
    const KeySym symbol = virtualKey != 0 ? keySymOf(virtualKey) : keySymOfCharacter(character);
    if (symbol == NoSymbol)
        return false;
    const KeyCode key = XKeysymToKeycode(d, symbol);
    if (key == 0)
        return false;
    if (virtualKey == 0 && XkbKeycodeToKeysym(d, key, 0, 0) != symbol) {
        if (XkbKeycodeToKeysym(d, key, 0, 1) != symbol)
            return false; // only reachable through another level (AltGr) of the keyboard map
        shift = true;
    }
    std::vector<KeyCode> held;
    if (shift)
        held.push_back(XKeysymToKeycode(d, XK_Shift_L));
    if (ctrl)
        held.push_back(XKeysymToKeycode(d, XK_Control_L));
    if (alt)
        held.push_back(XKeysymToKeycode(d, XK_Alt_L));
    errorSeen = false;
    for (KeyCode modifier : held)
        XTestFakeKeyEvent(d, modifier, True, CurrentTime);
    XTestFakeKeyEvent(d, key, True, CurrentTime);
    XTestFakeKeyEvent(d, key, False, CurrentTime);
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        XTestFakeKeyEvent(d, *it, False, CurrentTime);
    XSync(d, False);
    return !errorSeen;
}

} // namespace X11Desktop
