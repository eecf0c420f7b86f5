#include "desktop/DesktopIntegration.h"
#include "desktop/Info.h"
#include "desktop/InstallAddins.h"
#include "desktop/KeyEventsCode.h"
#include "desktop/Update.h"
#include "localize/LocalizeEdit.h"
#include "localize/LocalizeSelect.h"
#include "localize/SearchText.h"
#include "lookup/EngineCatalogues.h"
#include "mainwindow/DialogFactory.h"
#include "mainwindow/TrevaMain.h"
#include "presentation/CodeLabels.h"
#include "presentation/ShowContent.h"
#include "presentation/TextView.h"
#include "transport/AvailableInternetConnections.h"
#include "transport/Connecting.h"
#include "transport/ProxySettings.h"

#include <QApplication>

#include <memory>

namespace {

// The windows of this program for the key-handler code generator: the main window as it
// is open, the dialogs built for the moment.
KeyEventsCode::FormSources KeyEventsForms(TrevaMain& window) {
    KeyEventsCode::FormSources forms;
    forms["TrevaMain"].Instance = &window;
    forms["AvailableInternetConnections"].Create = [&window] {
        return std::make_unique<AvailableInternetConnections>(&window);
    };
    forms["Connecting"].Create = [&window] { return std::make_unique<Connecting>(&window); };
    forms["ProxySettings"].Create = [&window] { return std::make_unique<ProxySettings>(&window); };
    forms["Info"].Create = [&window] { return std::make_unique<Info>(&window); };
    forms["InstallAddins"].Create = [&window] { return std::make_unique<InstallAddins>(&window); };
    forms["Update"].Create = [&window] {
        return std::make_unique<Update>(&window, Update::LaunchProgramCall());
    };
    forms["LocalizeEdit"].Create = [&window] { return std::make_unique<LocalizeEdit>(&window); };
    forms["LocalizeSelect"].Create = [&window] { return std::make_unique<LocalizeSelect>(&window); };
    forms["SearchText"].Create = [&window] { return std::make_unique<SearchText>(&window); };
    forms["ShowContent"].Create = [&window] { return std::make_unique<ShowContent>(&window, nullptr); };
    return forms;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Treva.NET");
    TrevaMain window;
    window.SetCatalogueDefaults(&TranslationEngines::UpdateTranslationEnginesDefaults,
                                &SearchEngines::UpdateSearchEnginesDefaults);
    window.SetFieldListFiller(&Miscelleanous::FillFieldList);
    // The generated code goes to the content viewer, which only shows it.
    DesktopIntegration desktop(window, KeyEventsForms(window),
                               [&window](QWidget* owner, const QString& text) {
                                   auto* viewer = new ShowContent(&window, nullptr, owner);
                                   viewer->TextBox_Content->SetContent(text);
                                   viewer->ShowModal();
                               });
    window.SetDesktopDialogs(&desktop);
    DialogFactory dialogs(window);
    window.SetDialogOpener(&dialogs);
    window.SetPageDialogs(&dialogs);
    window.UserForm_Initialize();
    window.show();
    return QApplication::exec();
}
