// A small word processor for trying the Treva.NET add-in by hand: a window with the
// menu bar and toolbars of the held-in-memory word processor (WordTestHost), a document
// and a status bar. It enters itself as an installed word processor (the install root
// the program's installation looks for), loads the registered add-ins as the word
// processor does, runs their macros from menus, buttons, combo boxes and keys.
//
//   treva_word_host [--build 9.0.3821] [--grab picture.png] [--register]
//
// --grab writes a picture of the window once it is built and ends.
// --register only enters the word processor as installed and ends, so that the program's
// installation finds it before the word processor is first started.

#include "platform/Registry.h"
#include "platform/VirtualKeys.h"
#include "tests/support/WordTestHost.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// Shows the host's command bars as a Qt window: "Menu Bar" becomes the menu bar and each other
// visible bar a toolbar. Before any control's macro runs, the document and its selection are
// handed to the host.
class WordWindow : public QMainWindow {
public:
    explicit WordWindow(WordTestHost& word) : m_word(word) {
        setObjectName("WordWindow");
        setWindowTitle("Document1 - Word processor stand-in");
        m_document = new QPlainTextEdit(this);
        m_document->setObjectName("Document");
        m_document->setPlainText(
            "Das Haus steht am Ende der Straße.\nSelect a term and press Ctrl+Shift+Alt+S.");
        // The filter sees keys before the editor does, so keys bound to macros can be taken from
        // it.
        m_document->installEventFilter(this);
        setCentralWidget(m_document);
        resize(900, 420);
        // Rebuilding from inside a menu's action would pull the menu from under it.
        QObject::connect(&m_word, &WordTestHost::Changed, this, [this] { m_rebuild.start(); });
        // A zero-interval single shot merges all the Changed signals of one macro into one
        // rebuild, run once control is back in the event loop.
        m_rebuild.setSingleShot(true);
        m_rebuild.setInterval(0);
        QObject::connect(&m_rebuild, &QTimer::timeout, this, [this] { Rebuild(); });
        Rebuild();
    }

    // Everything is built again from the host in its bar order. "Menu Bar" always fills the menu
    // bar whether visible or not; other bars appear only while visible.
    void Rebuild() {
        menuBar()->clear();
        for (QToolBar* bar : findChildren<QToolBar*>())
            delete bar;
        for (const Word::ObjectId bar : m_word.CommandBars()) {
            const QString name = m_word.BarName(bar);
            if (name == "Menu Bar")
                fillMenu(menuBar(), bar);
            else if (m_word.BarVisible(bar))
                addToolbar(bar, name);
        }
        statusBar()->showMessage(m_word.StatusBar());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_document && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const int shift = VirtualKeys::ShiftState(key->modifiers());
            // The ShiftState bits add 256, 512 and 1024, which KeyString reads as Shift, Ctrl and
            // Alt. Ctrl+Shift+Alt+S thus gives 'S' + 1792.
            const qint32 code = VirtualKeys::KeyCode(*key) + (shift & 1 ? 256 : 0) + (shift & 2 ? 512 : 0) +
                                (shift & 4 ? 1024 : 0);
            // Only bound keys reach the host, and PressKey refuses built-in ones. Ctrl+B therefore
            // falls through to the editor, which sees the key as usual.
            if (!m_word.FindKey(code).isEmpty()) {
                syncSelection();
                if (m_word.PressKey(code))
                    return true;
            }
        }
        return QMainWindow::eventFilter(watched, event);
    }

private:
    void syncSelection() {
        // The word processor ends paragraphs with CR.
        QString text = m_document->toPlainText();
        // Swapping one character for another keeps the length, so the cursor's positions still
        // match the host's text.
        text.replace(u'\n', u'\r');
        const QTextCursor cursor = m_document->textCursor();
        m_word.SetDocument(text, cursor.selectionStart(), cursor.selectionEnd());
    }

    void run(Word::ObjectId control) {
        syncSelection();
        m_word.ClickControl(control);
    }

    // This serves both the menu bar and its menus. Popups recurse into submenus, and a shortcut
    // text goes after a tab so that Qt aligns it.
    template <typename Container> void fillMenu(Container* menu, Word::ObjectId container) {
        for (const Word::ObjectId control : m_word.Controls(container)) {
            const QString caption = m_word.GetControlText(control, Word::ControlText::Caption);
            if (m_word.ControlType(control) == Word::ControlPopup) {
                fillMenu(menu->addMenu(caption), control);
                continue;
            }
            if (m_word.BeginGroup(control))
                menu->addSeparator();
            const QString keys = m_word.GetControlText(control, Word::ControlText::ShortcutText);
            QAction* action = menu->addAction(QIcon(QPixmap::fromImage(m_word.Face(control))),
                                              keys.isEmpty() ? caption : caption + '\t' + keys);
            QObject::connect(action, &QAction::triggered, this, [this, control] { run(control); });
        }
    }

    void addToolbar(Word::ObjectId bar, const QString& name) {
        auto* toolbar = new QToolBar(name, this);
        toolbar->setObjectName(name);
        addToolBar(Qt::TopToolBarArea, toolbar);
        for (const Word::ObjectId control : m_word.Controls(bar)) {
            if (m_word.BeginGroup(control))
                toolbar->addSeparator();
            const QString tooltip = m_word.GetControlText(control, Word::ControlText::TooltipText);
            if (m_word.ControlType(control) == Word::ControlComboBox) {
                auto* combo = new QComboBox(toolbar);
                combo->addItems(m_word.ComboItems(control));
                // The host counts items from 1 with 0 for none, so 0 becomes -1, which leaves the
                // combo box empty.
                combo->setCurrentIndex(m_word.ListIndex(control) - 1);
                combo->setToolTip(tooltip);
                combo->setMinimumContentsLength(14);
                toolbar->addWidget(combo);
                QObject::connect(combo, &QComboBox::activated, this, [this, control](int index) {
                    syncSelection();
                    m_word.ChooseComboItem(control, index + 1);
                });
                continue;
            }
            auto* button = new QToolButton(toolbar);
            // '&' marks an accelerator in captions, so "&Look up" shows as "Look up".
            button->setText(QString(m_word.GetControlText(control, Word::ControlText::Caption)).remove(u'&'));
            button->setToolTip(tooltip);
            button->setIcon(QIcon(QPixmap::fromImage(m_word.Face(control))));
            const int style = m_word.ButtonStyle(control);
            // Any style other than caption only, or icon and caption, shows the icon alone.
            button->setToolButtonStyle(style == Word::ButtonCaption          ? Qt::ToolButtonTextOnly
                                       : style == Word::ButtonIconAndCaption ? Qt::ToolButtonTextBesideIcon
                                                                             : Qt::ToolButtonIconOnly);
            toolbar->addWidget(button);
            QObject::connect(button, &QToolButton::clicked, this, [this, control] { run(control); });
        }
    }

    WordTestHost& m_word;
    QPlainTextEdit* m_document;
    QTimer m_rebuild;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Word processor stand-in");
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption buildOption("build", "Build number of the word processor played.", "build",
                                         "10.0.6612");
    const QCommandLineOption grabOption("grab", "Write a picture of the window and end.", "file");
    const QCommandLineOption registerOption("register", "Enter the word processor as installed and end.");
    parser.addOptions({buildOption, grabOption, registerOption});
    parser.process(app);
    const QString build = parser.value(buildOption);

    // The installation of the program chooses the add-in by the editions it finds.
    const QString edition = build.section(u'.', 0, 0) + ".0";
    // Build "10.0.6612" gives edition "10.0". Its InstallRoot Path becomes the executable's
    // folder. This runs before the --register check, so every run enters it.
    if (const auto key = Registry::Key::Create(
            Registry::Root::LocalMachine, "SOFTWARE\\Microsoft\\Office\\" + edition + "\\Word\\InstallRoot"))
        key->SetValue("Path", Registry::Value::String(QApplication::applicationDirPath()));
    if (parser.isSet(registerOption))
        return 0;

    // The executable's folder is the path the host answers for ProgramPath.
    WordTestHost word(build, QApplication::applicationDirPath());
    WordWindow window(word);
    word.Start();
    for (const QString& error : word.LoadErrors())
        qWarning("%s", qPrintable(error));
    // Start's Changed only starts the timer, so the bars are built here so that the window shows
    // them from its first paint.
    window.Rebuild();
    window.show();
    if (parser.isSet(grabOption)) {
        // The delay lets the shown window lay itself out before the picture is taken. The add-ins
        // are shut down before the application ends.
        QTimer::singleShot(200, [&] {
            window.grab().save(parser.value(grabOption));
            word.Quit();
            app.quit();
        });
    }
    const int result = app.exec();
    // After a grab the add-ins are already gone, so this call shuts down none.
    word.Quit();
    return result;
}
