// A small browser for trying the Treva.NET toolbar by hand: it loads the toolbars the
// registry lists for the browser, as the browser does, and opens windows, each with
// its own band and an address line that shows where the band sent the browser.
//
//   treva_browser_host [--grab picture.png]
//
// --grab writes a picture of the first window once it is built and ends.

#include "tests/support/BandTestHost.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Adds a button that opens another window to a browser window.
void addNewWindowButton(BandTestHost& browser, BrowserTestWindow* window) {
    auto* button = new QPushButton(QStringLiteral("New window"), window);
    button->setObjectName(QStringLiteral("NewWindow"));
    static_cast<QVBoxLayout*>(window->layout())->addWidget(button, 0, Qt::AlignRight);
    QObject::connect(button, &QPushButton::clicked, window, [&browser] {
        if (BrowserTestWindow* next = browser.OpenWindow()) {
            addNewWindowButton(browser, next);
            next->resize(980, 260);
            next->show();
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Browser stand-in");
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption grabOption("grab", "Write a picture of the window and end.", "file");
    parser.addOption(grabOption);
    parser.process(app);

    BandTestHost browser;
    for (const QString& error : browser.LoadErrors())
        qWarning("%s", qPrintable(error));
    if (!browser.Loaded()) {
        qWarning("No toolbar is registered for the browser.");
        return 1;
    }
    BrowserTestWindow* window = browser.OpenWindow();
    addNewWindowButton(browser, window);
    window->resize(980, 260);
    window->show();
    if (parser.isSet(grabOption)) {
        QTimer::singleShot(200, [&] {
            window->grab().save(parser.value(grabOption));
            app.quit();
        });
    }
    // The browser ends when its last window closes; the band windows go with it.
    return app.exec();
}
