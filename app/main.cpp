#include "common/Language.h"
#include "mainwindow/TrevaMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Treva.NET");
    TrevaMain window;
    int language = Language::GetDefaultMenuLanguage();
    window.ChangeLang(language);
    window.show();
    return QApplication::exec();
}
