/*
 * Gives the title of the window the desktop marks as active, or whatever a title source set by
 * SetTitleSource returns instead. Title asks that source first. Otherwise desktopTitle reads the
 * root window's _NET_ACTIVE_WINDOW through one X connection, made on first use and kept for the
 * process. It then reads that window's _NET_WM_NAME as UTF-8, falling back to WM_NAME in the local
 * encoding. With no display or no usable connection the title is empty.
 */
#include "platform/ForegroundWindow.h"

#include <QByteArray>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace ForegroundWindow {

namespace {

// A function-local static, so the source exists before any caller reaches it; while it is empty
// the desktop is asked.
TitleSource& replacement() {
    static TitleSource source;
    return source;
}

struct Connection {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;

    // With DISPLAY unset no connection is tried; on a failed connect, connection stays null and
    // root 0, which desktopTitle takes as no title.
    Connection() {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        int screenNumber = 0;
        connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            connection = nullptr;
            return;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        // The screen number from xcb_connect picks the root: for screen 1 the iterator steps once
        // past the first screen.
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
            xcb_screen_next(&screens);
        if (screens.rem > 0)
            root = screens.data->root;
    }
    ~Connection() {
        if (connection)
            xcb_disconnect(connection);
    }

    xcb_atom_t atom(const char* name) const {
        const auto cookie = xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) const {
        // Asks for at most 4096 32-bit units (16 KiB) of the value; anything longer comes back
        // cut.
        const auto cookie = xcb_get_property(connection, 0, window, name, type, 0, 4096);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection, cookie, nullptr), &std::free);
        // A reply typed XCB_ATOM_NONE means the window has no such property, so no bytes are
        // returned.
        if (!reply || reply->type == XCB_ATOM_NONE)
            return {};
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }
};

QString desktopTitle() {
    static const Connection x;
    if (!x.connection || !x.root)
        return {};
    const QByteArray active = x.property(x.root, x.atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    // The property holds one window id; fewer bytes than that means no active window is set.
    if (active.size() < int(sizeof(xcb_window_t)))
        return {};
    xcb_window_t window = 0;
    memcpy(&window, active.constData(), sizeof window);
    if (window == 0)
        return {};
    const QByteArray utf8 = x.property(window, x.atom("_NET_WM_NAME"), x.atom("UTF8_STRING"));
    if (!utf8.isEmpty())
        return QString::fromUtf8(utf8);
    return QString::fromLocal8Bit(x.property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
}

} // namespace

// A source set by SetTitleSource takes precedence over the desktop.
QString Title() {
    if (replacement())
        return replacement()();
    return desktopTitle();
}

void SetTitleSource(TitleSource source) {
    replacement() = std::move(source);
}

} // namespace ForegroundWindow
