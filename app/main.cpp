#include "app/Program.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Treva.NET");
    Program program;
    program.Window.UserForm_Initialize();
    program.Window.show();
    return QApplication::exec();
}
