#pragma once

#include <QtGlobal>

class QDomElement;

// What the main window uses of the desktop integration: the dialogs it opens (the add-in
// installation, the update offer, the about box and the key-handler code generator) and the
// key-code scheme of shortcuts. They live above the main window; the program hands the window an
// implementation, and without one nothing of theirs opens and no key is a shortcut. Each dialog is
// owned by the window the member works in, as every dialog is when it is shown.
class DesktopDialogs {
public:
    virtual ~DesktopDialogs() = default;

    // Whether the Word add-in library was installed with the program: the sign that the add-ins
    // can be offered at start-up.
    virtual bool WordAddinLibraryExists() const = 0;
    // Shows the add-in installation dialog modally; returns when the user has closed it.
    virtual void ShowInstallAddins() = 0;
    // Shows the update offer modally for the version a reply offers (its "new_version" element);
    // `showVersionInfo` tells that the member asked for the check, so the offer shows no options
    // for being reminded later.
    virtual void ShowUpdateOffer(const QDomElement& newVersion, bool showVersionInfo) = 0;
    // Shows the about box modally (the settings page's About button).
    virtual void ShowAbout() {}
    // The developer's tool behind the settings page's hidden button: writes the key-forwarding
    // handlers of every window and shows them in the content viewer.
    virtual void MakeKeyEventsCode() {}
    // The shortcut code of a key event (key code, shift state 1 Shift, 2 Ctrl, 4 Alt); 0 where
    // the event makes none.
    virtual qint32 ShortcutCode(qint16 /*keyCode*/, qint16 /*shift*/) const { return 0; }
};
