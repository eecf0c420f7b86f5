#pragma once

#include "app/DesktopIntegration.h"
#include "mainwindow/DialogFactory.h"
#include "mainwindow/TrevaMain.h"
#include "platform/SessionSignals.h"

// The program put together: the main window with what it is handed of the parts above it (the
// web lookup's built-in engines, the field list, the dialogs it opens, the desktop integration
// with the windows of the key-handler generator, the desktop session's saves and end). Started by
// `main`, and by the tests that take the program as a user meets it.
class Program {
public:
    Program();

    TrevaMain Window;

private:
    DialogFactory m_dialogs;
    DesktopIntegration m_desktop;
    SessionSignals m_session;
};
