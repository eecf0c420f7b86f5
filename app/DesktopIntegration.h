#pragma once

#include "desktop/KeyEventsCode.h"
#include "mainwindow/DesktopDialogs.h"

#include <QString>

#include <functional>

class TrevaMain;

// The desktop integration as the program hands it to the main window: its dialogs, each made for
// the occasion, shown modally over the window the member works in and gone when it closes, and the
// key-code scheme of shortcuts.
class DesktopIntegration : public DesktopDialogs {
public:
    // Shows a text modally in the content viewer.
    using ContentViewer = std::function<void(const QString& text)>;

    // `forms` are the windows the key-handler generator covers; `showContent` shows its text.
    DesktopIntegration(TrevaMain& window, KeyEventsCode::FormSources forms, ContentViewer showContent);

    bool WordAddinLibraryExists() const override;
    void ShowInstallAddins() override;
    void ShowUpdateOffer(const QDomElement& newVersion, bool showVersionInfo) override;
    void ShowAbout() override;
    void MakeKeyEventsCode() override;
    qint32 ShortcutCode(qint16 keyCode, qint16 shift) const override;

private:
    TrevaMain& m_window;
    KeyEventsCode::FormSources m_forms;
    ContentViewer m_showContent;
};
