#include "app/Program.h"
#include "app/ProgramLock.h"

#include <QApplication>

int main(int argc, char** argv) {
    // The link browser's web engine, loaded when it first opens, draws its pages in a context it
    // shares with the program's windows, which only an application made so can give it.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Treva.NET");
    ProgramLock lock;
    if (const ProgramLock::Start start = lock.Take(); start != ProgramLock::Start::Run)
        return start == ProgramLock::Start::Forwarded ? 0 : 1;
    Program program;
    program.Window.UserForm_Initialize();
    program.Window.show();
    return QApplication::exec();
}
