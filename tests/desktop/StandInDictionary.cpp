// A dictionary program for the X11 tests: a window "Stand-in Dictionary" with one line
// edit; Return writes the edit's text to the file named by TREVA_STANDIN_OUTPUT and
// ends the program. Each start appends a line to the file named by TREVA_STANDIN_STARTS;
// with TREVA_STANDIN_MINIMIZED set the window starts minimized. It always runs on X11,
// whatever the test's own platform is.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSaveFile>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QFile starts(qEnvironmentVariable("TREVA_STANDIN_STARTS"));
    if (starts.open(QIODevice::Append))
        starts.write("started\n");
    starts.close();
    QWidget window;
    window.setWindowTitle("Stand-in Dictionary");
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    edit->setObjectName("TextBox_Search");
    layout->addWidget(edit);
    QObject::connect(edit, &QLineEdit::returnPressed, [&] {
        QSaveFile output(qEnvironmentVariable("TREVA_STANDIN_OUTPUT"));
        if (output.open(QIODevice::WriteOnly)) {
            output.write(edit->text().toUtf8());
            output.commit();
        }
        app.quit();
    });
    window.resize(320, 80);
    if (qEnvironmentVariableIsSet("TREVA_STANDIN_MINIMIZED"))
        window.showMinimized();
    else
        window.show();
    edit->setFocus();
    return app.exec();
}
