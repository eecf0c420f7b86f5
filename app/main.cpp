#include "desktop/DesktopIntegration.h"
#include "lookup/EngineCatalogues.h"
#include "mainwindow/DialogFactory.h"
#include "mainwindow/KeyEventsForms.h"
#include "mainwindow/TrevaMain.h"
#include "presentation/CodeLabels.h"
#include "presentation/ShowContent.h"
#include "presentation/TextView.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Treva.NET");
    TrevaMain window;
    window.SetCatalogueDefaults(&TranslationEngines::UpdateTranslationEnginesDefaults,
                                &SearchEngines::UpdateSearchEnginesDefaults);
    window.SetFieldListFiller(&Miscelleanous::FillFieldList);
    DialogFactory dialogs(window);
    // The generated code goes to the content viewer, which only shows it.
    DesktopIntegration desktop(window, KeyEventsForms(window, dialogs),
                               [&window](QWidget* owner, const QString& text) {
                                   auto* viewer = new ShowContent(&window, nullptr, owner);
                                   viewer->TextBox_Content->SetContent(text);
                                   viewer->ShowModal();
                               });
    window.SetDesktopDialogs(&desktop);
    window.SetDialogOpener(&dialogs);
    window.SetPageDialogs(&dialogs);
    window.UserForm_Initialize();
    window.show();
    return QApplication::exec();
}
