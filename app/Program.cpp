/*
 * Assembles the program: the window, the dialog factory and the desktop integration, which are
 * then handed to the window, with the desktop session's end and save requests connected to it.
 * Members are built in declaration order, so Window exists before m_dialogs and m_desktop take it.
 */
#include "app/Program.h"

#include "app/KeyEventsForms.h"
#include "lookup/EngineCatalogues.h"
#include "presentation/CodeLabels.h"
#include "presentation/ShowContent.h"
#include "presentation/TextView.h"

#include <QObject>

Program::Program()
    : m_dialogs(Window),
      // The generated code goes to the content viewer, which only shows it.
      m_desktop(Window, KeyEventsForms(Window, m_dialogs), [this](const QString& text) {
          // Each time code is shown, a new viewer is made over the window and shown modally.
          auto* viewer = new ShowContent(&Window, nullptr, nullptr);
          viewer->TextBox_Content->SetContent(text);
          viewer->ShowModal();
      }) {
    Window.SetCatalogueDefaults(&TranslationEngines::UpdateTranslationEnginesDefaults,
                                &SearchEngines::UpdateSearchEnginesDefaults);
    Window.SetFieldListFiller(&Miscelleanous::FillFieldList);
    Window.SetDesktopDialogs(&m_desktop);
    Window.SetDialogOpener(&m_dialogs);
    Window.SetPageDialogs(&m_dialogs);
    // The desktop session's end and save requests reach the window's EndSession and CommitData.
    QObject::connect(&m_session, &SessionSignals::EndRequested, &Window, &TrevaMain::EndSession);
    QObject::connect(&m_session, &SessionSignals::SaveRequested, &Window, &TrevaMain::CommitData);
}
