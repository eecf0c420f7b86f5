#include "tests/support/ArrangedAnswer.h"
#include "tests/support/ModalWatchdog.h"

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

// Widgets need an application object; tests run headless on the offscreen platform
// unless the caller asked for another one.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // As the program does: the link browser's engine shares its drawing with the windows.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A message box that no test answers fails its test at once; another window that no test
    // answers fails it within seconds, not at the suite's limit.
    ArrangedAnswer::GuardUnarrangedBoxes();
    const ModalWatchdog watchdog(30000);
    return RUN_ALL_TESTS();
}
