#pragma once

#include "common/DialogBase.h"

#include <QString>

// What the transport needs of the main window `TrevaMain`. The main window implements
// it and passes itself to the transport's dialogs and helpers, which never reach for
// the window themselves.
class TrevaMainInterface : public DialogHost {
public:
    virtual ~TrevaMainInterface() = default;

    // The value of the settings page's option button `OptionButton_InternetExplorer`:
    // every web fetch goes through an embedded web browser instead of a socket.
    virtual bool OptionButton_InternetExplorer() const = 0;

    // `TrevaMain.InitializeRAS`: refreshes the main window's dial-up controls from the
    // settings section "RAS". Shows no message of its own.
    virtual void InitializeRAS() = 0;
};
