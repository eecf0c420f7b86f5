#include "lookup/EngineCatalogues.h"
#include "mainwindow/TrevaMain.h"
#include "presentation/CodeLabels.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Treva.NET");
    TrevaMain window;
    window.SetCatalogueDefaults(&TranslationEngines::UpdateTranslationEnginesDefaults,
                                &SearchEngines::UpdateSearchEnginesDefaults);
    window.SetFieldListFiller(&Miscelleanous::FillFieldList);
    window.UserForm_Initialize();
    window.show();
    return QApplication::exec();
}
