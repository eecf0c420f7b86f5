#include "mainwindow/TrevaMain.h"

#include "app/DesktopIntegration.h"
#include "common/Directories.h"
#include "common/TextElements.h"
#include "mainwindow/WindowShortcuts.h"
#include "platform/DesktopServices.h"
#include "tests/support/HelpSections.h"
#include "tests/support/HelpTopicRecorder.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

namespace {

QString Question(const QString& term) {
    return "<question><term>" + term +
           "</term><source_lang>eng</source_lang><target_lang>deu</target_lang></question>";
}

class Shortcuts : public TrevaTest {
protected:
    void TearDown() override {
        main.reset();
        TrevaTest::TearDown();
    }

    TrevaMain& Start(const QString& newQuestions = QString()) {
        writeFile(
            Directories::GetDatabasePath("NewQuestions.xml"),
            ("<?xml version=\"1.0\"?><treva><header><type>Treva questions database</type></header><body>" +
             newQuestions + "</body></treva>")
                .toUtf8());
        main = std::make_unique<TrevaMain>();
        main->TestHooks.WelcomeSeconds = 0;
        // The shortcuts' key codes come with the desktop integration, as the program hands it in.
        desktop = std::make_unique<DesktopIntegration>(*main, KeyEventsCode::FormSources(), nullptr);
        main->SetDesktopDialogs(desktop.get());
        main->UserForm_Initialize();
        main->show();
        QApplication::setActiveWindow(main.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        // Send and answer are seen at the buttons they press; what the buttons then do is theirs.
        for (QPushButton* button : {main->CommandButton_SendQuestionsSingle, main->CommandButton_Answer})
            QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
        sends = std::make_unique<QSignalSpy>(main->CommandButton_SendQuestionsSingle, &QPushButton::clicked);
        answers = std::make_unique<QSignalSpy>(main->CommandButton_Answer, &QPushButton::clicked);
        return *main;
    }

    // Presses the key in the control, which gets the focus first.
    static void Press(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        control->setFocus();
        // A page control hands its focus to its tab row.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : control, key, modifiers);
    }

    // Presses the key and tells whether it searched: the search itself runs, and the empty
    // entry of these tests makes it say that there is no complete question, sending nothing.
    static bool PressSearches(QWidget* control, Qt::Key key,
                              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ModalAnswer ok(QMessageBox::Ok);
        Press(control, key, modifiers);
        if (ok.answered()) {
            EXPECT_EQ(ok.text(),
                      ModalAnswer::asShown(TextElements::GetText(
                          TextElements::CurrentMenuLanguage(), "Dialog_MorvTreva", "NoNewCompleteRequests")));
        }
        return ok.answered();
    }

    std::unique_ptr<TrevaMain> main;
    std::unique_ptr<DesktopIntegration> desktop;
    std::unique_ptr<QSignalSpy> sends;
    std::unique_ptr<QSignalSpy> answers;
};

TEST_F(Shortcuts, FunctionKeysAndCtrlLettersRunTheirActionFromAnyControl) {
    TrevaMain& m = Start();
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool searches;
        int sent, answered;
        int page; // current page afterwards
    } cases[] = {
        {Qt::Key_F6, Qt::NoModifier, true, 0, 0, 0},
        {Qt::Key_S, Qt::ControlModifier, true, 0, 0, 0},
        {Qt::Key_F7, Qt::NoModifier, false, 1, 0, 0},
        {Qt::Key_K, Qt::ControlModifier, false, 1, 0, 0},
        {Qt::Key_F5, Qt::NoModifier, false, 0, 0, 0},
        {Qt::Key_E, Qt::ControlModifier, false, 0, 0, 0},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, false, 0, 0, 3}, // Ctrl+Shift+S: nothing
        {Qt::Key_F6, Qt::AltModifier, false, 0, 0, 3},
        {Qt::Key_F6, Qt::ControlModifier, false, 0, 0, 3},
        {Qt::Key_F6, Qt::ShiftModifier, false, 0, 0, 3},
    };
    for (const auto& c : cases) {
        m.MultiPage1->setCurrentIndex(TrevaMain::SettingsPage);
        sends->clear();
        const std::string what = QKeySequence(int(c.modifiers) | c.key).toString().toStdString();
        EXPECT_EQ(PressSearches(m.TextBox_Name, c.key, c.modifiers), c.searches) << what;
        EXPECT_EQ(sends->count(), c.sent) << what;
        EXPECT_EQ(m.MultiPage1->currentIndex(), c.page) << what;
    }
    EXPECT_EQ(answers->count(), 0);
}

// The help names the window's keys in a table of its page Search/Get term help, a row for each
// action, in English and in German: the rows hold every key of the window's own list and no other,
// each row the keys of one action, the key pressed does what its row's action does, and the row
// names the button that does the same.
TEST_F(Shortcuts, TheHelpsTableNamesTheWindowsKeysAndWhatEachDoes) {
    using WindowShortcuts::Action;
    // The button each action does as, by its caption.
    const QMap<Action, const char*> buttons = {{Action::NewQuestion, "Button_NextQuestion"},
                                               {Action::Search, "Button_QuickSearch"},
                                               {Action::Send, "Button_AskViaTreva"},
                                               {Action::Answer, "Button_Answer"}};
    TrevaMain& m = Start();
    for (const auto& [file, language] : {std::pair<QString, int>{"English", 0}, {"Deutsch", 1}}) {
        SCOPED_TRACE(file.toStdString());
        const QList<HelpTableRow> rows = HelpKeyRows(QString(TREVA_HELP_FILES) + "/" + file + ".html", 370);
        ASSERT_EQ(rows.size(), int(buttons.size()));
        QSet<int> named;
        QSet<int> actions;
        for (const HelpTableRow& row : rows) {
            SCOPED_TRACE(row.text.toStdString());
            std::optional<Action> action;
            for (const QString& key : row.keys) {
                // A function key, or a letter with Ctrl as the file's language names it.
                const QString ctrl = TextElements::GetText(language, "KeyEvents", "Ctrl") + "+";
                const bool function = key.size() >= 2 && key[0] == u'F' && key.mid(1).toInt() > 0;
                ASSERT_TRUE(function || (key.startsWith(ctrl) && key.size() == ctrl.size() + 1))
                    << key.toStdString();
                const int code = function ? 111 + key.mid(1).toInt() : 512 + key.back().unicode();
                const auto* shortcut =
                    std::find_if(std::begin(WindowShortcuts::All), std::end(WindowShortcuts::All),
                                 [code](const auto& s) { return s.Code == code; });
                ASSERT_NE(shortcut, std::end(WindowShortcuts::All)) << key.toStdString();
                EXPECT_FALSE(named.contains(code)) << key.toStdString();
                named.insert(code);
                // The keys of a row run one action.
                EXPECT_EQ(shortcut->Run, action.value_or(shortcut->Run)) << key.toStdString();
                action = shortcut->Run;

                // Pressed from the settings page of the active window, the key does what its action does.
                QApplication::setActiveWindow(&m);
                ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
                m.MultiPage1->setCurrentIndex(TrevaMain::SettingsPage);
                sends->clear();
                answers->clear();
                const Qt::Key pressed = function ? Qt::Key(Qt::Key_F1 + key.mid(1).toInt() - 1)
                                                 : Qt::Key(Qt::Key_A + (key.back().unicode() - u'A'));
                const Qt::KeyboardModifiers modifiers = function ? Qt::NoModifier : Qt::ControlModifier;
                EXPECT_EQ(PressSearches(m.TextBox_Name, pressed, modifiers), shortcut->Run == Action::Search);
                EXPECT_EQ(sends->count(), shortcut->Run == Action::Send ? 1 : 0);
                EXPECT_EQ(m.MultiPage1->currentIndex(), shortcut->Run == Action::Answer ? 1 : 0);
                if (shortcut->Run == Action::Answer) {
                    Press(m.ListBox_DownloadedQuestions, pressed, modifiers);
                    EXPECT_EQ(answers->count(), 1);
                }
            }
            ASSERT_TRUE(action);
            EXPECT_FALSE(actions.contains(int(*action)));
            actions.insert(int(*action));
            // The row names the button that does the same (the one-letter "S" aside).
            if (*action != Action::Search) {
                EXPECT_TRUE(
                    row.text.contains(TextElements::GetText(language, "Dialog_MorvTreva", buttons[*action])))
                    << buttons[*action];
            }
        }
        EXPECT_EQ(named.size(), int(std::size(WindowShortcuts::All)));
    }
}

TEST_F(Shortcuts, CtrlAInATextBoxGoesToTheAnsweringPageInsteadOfSelectingTheText) {
    TrevaMain& m = Start();
    m.TextBox_TermAsked->setText("house");
    m.TextBox_TermAsked->deselect();
    Press(m.TextBox_TermAsked, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(m.TextBox_TermAsked->hasSelectedText());
    EXPECT_EQ(m.MultiPage1->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), m.ListBox_DownloadedQuestions);
    EXPECT_EQ(answers->count(), 0);
    // On the answering page the same key opens the answering dialog.
    Press(m.ListBox_DownloadedQuestions, Qt::Key_F8);
    EXPECT_EQ(answers->count(), 1);
    EXPECT_EQ(m.MultiPage1->currentIndex(), 1);
}

TEST_F(Shortcuts, WhileAListedQuestionIsShownEachActionStartsAFreshEntry) {
    TrevaMain& m = Start(Question("listed"));
    m.ListBox_Questions->setCurrentItem(m.ListBox_Questions->topLevelItem(0));
    m.ListBox_Questions_Change();
    ASSERT_FALSE(m.TextBox_QuestionNewQues->isHidden());
    EXPECT_FALSE(PressSearches(m.ListBox_Questions, Qt::Key_F6));
    EXPECT_TRUE(m.TextBox_QuestionNewQues->isHidden());
    // Now there is an entry: F6 searches it.
    EXPECT_TRUE(PressSearches(m.TextBox_TermAsked, Qt::Key_F6));
}

TEST_F(Shortcuts, DeleteInTheListOfNewQuestionsDeletesAfterConfirmationAndElsewhereEdits) {
    TrevaMain& m = Start(Question("first") + Question("second"));
    m.ListBox_Questions->setCurrentItem(m.ListBox_Questions->topLevelItem(1));
    m.ListBox_Questions->topLevelItem(1)->setSelected(true);
    {
        ModalAnswer yes(QMessageBox::Yes);
        Press(m.ListBox_Questions, Qt::Key_Delete);
        EXPECT_TRUE(yes.answered());
    }
    ASSERT_EQ(m.ListBox_Questions->topLevelItemCount(), 1);
    EXPECT_EQ(m.ListBox_Questions->topLevelItem(0)->text(0), "first");

    m.TextBox_Name->setText("Ann");
    m.TextBox_Name->setCursorPosition(0);
    ModalAnswer none(QMessageBox::Yes);
    Press(m.TextBox_Name, Qt::Key_Delete);
    EXPECT_EQ(m.TextBox_Name->text(), "nn");
    EXPECT_FALSE(none.answered());
    EXPECT_EQ(m.ListBox_Questions->topLevelItemCount(), 1);
}

// F1 opens the help of the page shown at its section, whatever the shift state, and the Help button
// opens the same section as F1 wherever it is shown; the Statistics page, which has no section of
// its own, opens the help at its start.
TEST_F(Shortcuts, F1AndTheHelpButtonOpenTheHelpOfTheCurrentPage) {
    TrevaMain& m = Start();
    HelpTopicRecorder help(programDir());
    const struct {
        int page;
        int history;
        Qt::KeyboardModifiers modifiers;
        QList<int> contexts; // Tab_SearchingAndAsking 370, Tab_Answering 20, Tab_MyQuestions 300,
                             // Tab_MyAnswers 290, Tab_Settings 420, the start 0
    } cases[] = {
        {0, 0, Qt::NoModifier, {370}}, {1, 0, Qt::ShiftModifier, {20}}, {2, 0, Qt::ControlModifier, {300}},
        {2, 1, Qt::NoModifier, {290}}, {3, 0, Qt::NoModifier, {420}},   {4, 0, Qt::NoModifier, {0}},
    };
    QStringList helpShownOn;
    for (const auto& c : cases) {
        const std::string page = std::to_string(c.page) + "." + std::to_string(c.history);
        // A new list rather than clear(): Qt 6.4 compares an emptied list, which keeps its
        // storage, with an empty one by memcmp on a null pointer (undefined behaviour).
        help.contexts = {};
        m.MultiPage1->setCurrentIndex(c.page);
        m.MultiPage_MyHistory->setCurrentIndex(c.history);
        QApplication::processEvents();
        Press(m.MultiPage1, Qt::Key_F1, c.modifiers);
        EXPECT_EQ(help.contexts, c.contexts) << "F1 on page " << page;
        if (!m.CommandButton_Help->isVisible())
            continue;
        helpShownOn << QString::fromStdString(page);
        help.contexts = {};
        QTest::mouseClick(m.CommandButton_Help, Qt::LeftButton);
        EXPECT_EQ(help.contexts, c.contexts) << "the Help button on page " << page;
    }
    EXPECT_EQ(helpShownOn, QStringList{"3.0"});
}

// With no program on the desktop that shows HTML, F1 and the Help button each tell the user once
// which file holds the help, in the window's language, and the window goes on.
TEST_F(Shortcuts, WithoutAProgramForTheHelpF1AndTheHelpButtonNameTheHelpFile) {
    TrevaMain& m = Start();
    QDir(programDir()).mkpath("Help");
    writeFile(programDir() + "/Help/English.html", "<html></html>");
    writeFile(programDir() + "/Help/Deutsch.html", "<html></html>");
    QList<QUrl> handed;
    DesktopServices::SetUrlHandler([&handed](const QUrl& url) {
        handed << url;
        return false;
    });
    for (const int language : {0, 1}) {
        m.MultiPage1->setCurrentIndex(TrevaMain::SettingsPage);
        m.Combo_InterfaceLang->setCurrentIndex(language);
        const QString file = programDir() + (language == 0 ? "/Help/English.html" : "/Help/Deutsch.html");
        const QString told = ModalAnswer::asShown(
            TextElements::GetText(language, "Miscellaneous", "NotOpened").replace("{v1}", file));
        MessageBoxes boxes;
        boxes.grabAs = "help-not-opened";
        // After a message the desktop makes the window active again; the test platform does not.
        QApplication::setActiveWindow(&m);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
        Press(m.MultiPage1, Qt::Key_F1);
        EXPECT_EQ(boxes.texts, QStringList({told})) << "F1 " << language;
        QTest::mouseClick(m.CommandButton_Help, Qt::LeftButton);
        EXPECT_EQ(boxes.texts, QStringList({told, told})) << language;
    }
    DesktopServices::SetUrlHandler({});
    EXPECT_EQ(handed.size(), 4);
    EXPECT_TRUE(m.isVisible());
}

} // namespace
