/*
 * Implements the main window's DesktopDialogs. Each Show method builds a new dialog parented to
 * the window and shows it modally. The remaining members check for the Word add-in library,
 * generate key-handler code into the content viewer, and turn a key press into a shortcut code.
 */
#include "app/DesktopIntegration.h"

#include "desktop/AddinFiles.h"
#include "desktop/Info.h"
#include "desktop/InstallAddins.h"
#include "desktop/Keyboard.h"
#include "desktop/Update.h"
#include "mainwindow/TrevaMain.h"

#include <QDomElement>
#include <QFileInfo>

DesktopIntegration::DesktopIntegration(TrevaMain& window, KeyEventsCode::FormSources forms,
                                       ContentViewer showContent)
    : m_window(window), m_forms(std::move(forms)), m_showContent(std::move(showContent)) {}

bool DesktopIntegration::WordAddinLibraryExists() const {
    // Only a regular file counts, so a directory at that path reports false.
    return QFileInfo(AddinFiles::InProgramDir(AddinFiles::WordLibrary2000)).isFile();
}

void DesktopIntegration::ShowInstallAddins() {
    (new InstallAddins(&m_window))->ShowModal();
}

void DesktopIntegration::ShowUpdateOffer(const QDomElement& newVersion, bool showVersionInfo) {
    // The callback captures this, so the integration and its window must outlive the dialog.
    auto* offer = new Update(&m_window, [this](QString& url, qint32 size, const QString& page) {
        return m_window.LaunchProgram(url, size, page);
    });
    offer->NewVersionNode = newVersion;
    offer->ShowVersionInfo = showVersionInfo;
    // The information layout is applied only when version information is to be shown.
    if (showVersionInfo)
        offer->ApplyInformationLayout();
    offer->ShowModal();
}

void DesktopIntegration::ShowAbout() {
    (new Info(&m_window))->ShowModal();
}

void DesktopIntegration::MakeKeyEventsCode() {
    // Without a content viewer, no code is generated.
    if (m_showContent)
        KeyEventsCode::MakeKeyEventsCodeAllForms(m_forms, m_showContent);
}

qint32 DesktopIntegration::ShortcutCode(qint16 keyCode, qint16 shift) const {
    // Only the Code field of the result is returned.
    return Keyboard::ShortcutFromKeyEvent(keyCode, shift).Code;
}
