#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/Language.h"
#include "common/MessageBoxUnicode.h"
#include "common/StoredCredentials.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "mainwindow/InterfaceCaptions.h"
#include "platform/OnlineState.h"
#include "presentation/CodeLabels.h"
#include "tests/support/ListClicks.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"
#include "tests/support/WheelTurn.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QString Stored(const QString& section, const QString& key) {
    return Variables::GetSetting(Variables::SettingText, section, key, "<none>").toString();
}

QByteArray Utf16Le(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

class SettingsPage : public TrevaTest {
protected:
    void TearDown() override {
        main.reset();
        TrevaTest::TearDown();
    }

    TrevaMain& Start() {
        main = std::make_unique<TrevaMain>();
        main->TestHooks.WelcomeSeconds = 0;
        main->UserForm_Initialize();
        main->MultiPage1->setCurrentIndex(TrevaMain::SettingsPage);
        main->show();
        QApplication::setActiveWindow(main.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        return *main;
    }

    // Replaces the box's text by typing, as the user would.
    void Type(QLineEdit* box, const QString& text) {
        QApplication::setActiveWindow(main.get());
        box->setFocus();
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, text);
    }

    // Moves the focus out of the box, which runs its after-update handler.
    void Leave() {
        QWidget* next = main->TextBox_Email->hasFocus() ? main->TextBox_Name : main->TextBox_Email;
        next->setFocus();
        QApplication::processEvents();
    }

    // A language file `name` whose window caption is `name`-Treva.
    void WriteLanguageFile(const QString& name) {
        QDir().mkpath(TextElements::GetLanguageFilesDir());
        writeFile(TextElements::GetLanguageFilesDir() + "/" + name + ".lng",
                  Utf16Le("Treva.net language file\r\n\r\n<<Dialog_MorvTreva>>\r\n\r\nCaption=" + name +
                          "-Treva\r\n"));
    }

    std::unique_ptr<TrevaMain> main;
};

// The wheel turned over a list of the main window while the member types elsewhere (or scrolls past
// it) chooses nothing: not the interface language, a server, a font size, a language pair or a
// field. Every list of the window, on every page.
TEST_F(SettingsPage, TheWheelOverAListWithoutTheFocusChoosesNothing) {
    TrevaMain& w = Start();
    const QString language = Stored("General", "MenuLanguage");
    const QList<QComboBox*> lists = w.findChildren<QComboBox*>();
    ASSERT_GE(lists.size(), 10);
    for (QComboBox* list : lists) {
        if (!list->isEnabled() || list->count() < 2)
            continue;
        SCOPED_TRACE(list->objectName().toStdString());
        for (int page = 0; page < w.MultiPage1->count(); ++page)
            if (w.MultiPage1->widget(page)->isAncestorOf(list))
                w.MultiPage1->setCurrentIndex(page);
        w.TextBox_Name->setFocus();
        const QString chosen = list->currentText();
        for (const int notches : {-1, 1}) {
            TurnWheel(list, notches);
            EXPECT_EQ(list->currentText(), chosen) << notches;
        }
    }
    EXPECT_EQ(Stored("General", "MenuLanguage"), language);
    EXPECT_EQ(w.windowTitle(), TextElements::GetText(0, "Dialog_MorvTreva", "Caption"));
}

TEST_F(SettingsPage, TextBoxesStoreTheirTrimmedValueWhenLeftAfterAChange) {
    TrevaMain& m = Start();
    Type(m.TextBox_Name, "  Ann Smith ");
    Leave();
    EXPECT_EQ(Stored("General", "UserName"), "Ann Smith");
    EXPECT_EQ(m.TextBox_Name->text(), "Ann Smith");
    Type(m.TextBox_Email, " ann@example.org ");
    Leave();
    EXPECT_EQ(Stored("General", "UserEmail"), "ann@example.org");
    Type(m.TextBox_MorvLoginID, "member7");
    Leave();
    EXPECT_EQ(StoredCredentials::Read(StoredCredentials::Secret::LoginName), "member7");

    // What the program writes into a box, and leaving a box without a change, store nothing.
    m.TextBox_Name->setText("Set by program");
    m.TextBox_Name->setFocus();
    Leave();
    EXPECT_EQ(Stored("General", "UserName"), "Ann Smith");
}

TEST_F(SettingsPage, ButtonsAndCheckBoxesStoreTheirSettingOnClick) {
    TrevaMain& m = Start();
    const struct {
        QAbstractButton* control;
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {m.OptionButton_InternetExplorer, "Connection", "UseIE", "True"},
        {m.OptionButton_Winsock, "Connection", "UseIE", "False"},
        {m.CheckBox_SendQuestionToAll, "General", "SendQuestionsToAllMembers", "True"},
        {m.CheckBox_SendQuestionToAll, "General", "SendQuestionsToAllMembers", "False"},
        {m.CheckBox_SuccessMessage, "General", "SuccessMessage", "False"},
        {m.OptionButton_CommandBarMode, "General", "StartMode", "0"},
        {m.OptionButton_TrevaCenterMode, "General", "StartMode", "1"},
    };
    for (const auto& c : cases) {
        QTest::mouseClick(c.control, Qt::LeftButton, Qt::NoModifier, QPoint(6, c.control->height() / 2));
        EXPECT_EQ(Stored(c.section, c.key), c.value) << c.control->objectName().toStdString();
    }
}

// The store refuses while the window is open: each change on the page is told once, naming the
// settings folder, however many values it stores (the interface language stores two), in the
// language the page then speaks.
TEST_F(SettingsPage, AChangeTheStoreRefusesIsToldOnceNamingTheSettingsFolder) {
    TrevaMain& m = Start();
    refuseSettingsWrites();
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"success message",
         [&] {
             QTest::mouseClick(m.CheckBox_SuccessMessage, Qt::LeftButton, Qt::NoModifier,
                               QPoint(6, m.CheckBox_SuccessMessage->height() / 2));
         }},
        {"name",
         [&] {
             Type(m.TextBox_Name, "Ann");
             Leave();
         }},
        // Stored at every keystroke, told once the box is left.
        {"time-out",
         [&] {
             Type(m.TextBox_TimeOut, "45");
             Leave();
         }},
        {"interface language", [&] { m.Combo_InterfaceLang->setCurrentIndex(1); }},
    };
    for (const auto& c : changes) {
        MessageBoxRecorder boxes;
        c.make();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 3000)) << c.change;
        QTest::qWait(100);
        const int language = TextElements::CurrentMenuLanguage();
        EXPECT_EQ(boxes.texts, QStringList({ModalAnswer::asShown(refusedSettingsText(language))}))
            << c.change;
        EXPECT_EQ(boxes.titles,
                  QStringList({TextElements::GetMsgBoxTitle(TextElements::TitleError, language)}))
            << c.change;
    }
    EXPECT_EQ(TextElements::CurrentMenuLanguage(), 1);
}

TEST_F(SettingsPage, DialUpCheckBoxesStoreTheirSettingAndTellAboutTheLan) {
    TrevaMain& m = Start();
    {
        ModalAnswer ok(QMessageBox::Ok);
        QTest::mouseClick(m.CheckBox_AutoDialIn, Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
        EXPECT_EQ(Stored("RAS", "AutoDialIn"), "1");
        EXPECT_TRUE(ok.answered());
        EXPECT_EQ(ok.text(), ModalAnswer::asShown(TextElements::GetText(0, "Dialog_Connect", "ConnViaLan")));
    }
    ModalAnswer ok(QMessageBox::Ok);
    QTest::mouseClick(m.CheckBox_AutoHangUp, Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
    EXPECT_EQ(Stored("RAS", "AutoHangUp"), "0");
}

// "Define as standard" makes the entry the user clicked or moved to the standard; once a Ctrl+click
// took the entry's choice away it is off, and pressed makes nothing the standard.
TEST_F(SettingsPage, DefineAsStandardTakesTheEntryChosenAndNoneWhoseChoiceWasTakenAway) {
    OnlineState::SetPhoneBookEntries({"Work", "Home", "Travel"});
    EXPECT_TRUE(Variables::SaveSetting("RAS", "StandardRAS", "Home"));
    TrevaMain& m = Start();
    QListWidget* list = m.ListBox_AvailableRAS;
    ASSERT_EQ(list->count(), 3);
    ClickListRow(list, 0);
    EXPECT_TRUE(m.CommandButton_DefineAsStandard->isEnabled());
    ClickListRow(list, 0, Qt::ControlModifier);
    ASSERT_EQ(list->currentRow(), 0);
    EXPECT_FALSE(m.CommandButton_DefineAsStandard->isEnabled());
    {
        ModalAnswer told(QMessageBox::Ok);
        QTest::mouseClick(m.CommandButton_DefineAsStandard, Qt::LeftButton);
        EXPECT_FALSE(told.answered());
    }
    EXPECT_EQ(Stored("RAS", "StandardRAS"), "Home");

    PressInList(list, Qt::Key_Down);
    PressInList(list, Qt::Key_Down);
    EXPECT_TRUE(m.CommandButton_DefineAsStandard->isEnabled());
    ModalAnswer told(QMessageBox::Ok);
    QTest::mouseClick(m.CommandButton_DefineAsStandard, Qt::LeftButton);
    EXPECT_EQ(Stored("RAS", "StandardRAS"), "Travel");
    OnlineState::Reset();
}

TEST_F(SettingsPage, WrongRepetitionEmptiesBothBoxesAndStoresAnEmptyPassword) {
    TrevaMain& m = Start();
    Type(m.TextBox_Password, "secret");
    Type(m.TextBox_RepeatPassword, QString());
    QApplication::processEvents();
    // Leaving the password box stored it already.
    EXPECT_EQ(StoredCredentials::Read(StoredCredentials::Secret::Password), "secret");
    Type(m.TextBox_RepeatPassword, "secret");
    Leave();
    EXPECT_EQ(m.TextBox_Password->text(), "secret");

    ModalAnswer ok(QMessageBox::Ok);
    Type(m.TextBox_RepeatPassword, "secreT");
    Leave();
    EXPECT_TRUE(ok.answered());
    EXPECT_EQ(ok.text(), "The password was not repeated correctly.");
    EXPECT_EQ(TextElements::MessageText(), "The password was not repeated correctly.");
    EXPECT_TRUE(m.TextBox_Password->text().isEmpty());
    EXPECT_TRUE(m.TextBox_RepeatPassword->text().isEmpty());
    EXPECT_EQ(StoredCredentials::Read(StoredCredentials::Secret::Password), "");
    EXPECT_EQ(m.focusWidget(), m.TextBox_Password);
}

TEST_F(SettingsPage, TimeOutIsStoredOnEachChangeAndCorrectedOnLeave) {
    TrevaMain& m = Start();
    // Nothing stored: the time-out the transport waits.
    EXPECT_EQ(m.TextBox_TimeOut->text(), "60");
    // Each typed character stores what the box begins with.
    Type(m.TextBox_TimeOut, "4");
    EXPECT_EQ(Stored("Connection", "TimeOut"), "4");
    QTest::keyClicks(m.TextBox_TimeOut, "5");
    EXPECT_EQ(Stored("Connection", "TimeOut"), "45");
    Type(m.TextBox_TimeOut, QString());
    EXPECT_EQ(Stored("Connection", "TimeOut"), "0");

    const struct {
        QString typed;
        QString shown;   // after leaving, and stored
        QString message; // key of group "Miscellaneous"; empty for none
    } cases[] = {
        {"", "60", "InputNotValid"},
        {"abc", "60", "InputNotValid"},
        {"0", "1", ""},
        {"1", "1", "VerySmall"},
        {"29", "29", "VerySmall"},
        {"30", "30", ""},
        {"999", "999", ""},
        {"1000", "100", ""}, // a fourth character cannot be typed
        {"45x", "45", ""},
    };
    for (const auto& c : cases) {
        ModalAnswer answer(QMessageBox::Ok);
        Type(m.TextBox_TimeOut, c.typed);
        Leave();
        EXPECT_EQ(m.TextBox_TimeOut->text(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(Stored("Connection", "TimeOut"), c.shown) << c.typed.toStdString();
        EXPECT_EQ(answer.answered(), !c.message.isEmpty()) << c.typed.toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(answer.text().startsWith(
                ModalAnswer::asShown(TextElements::GetText(0, "Miscellaneous", c.message)).left(20)))
                << c.typed.toStdString();
        }
    }
}

TEST_F(SettingsPage, AFontSizeChangesOnlyItsKindAndItsSetting) {
    TrevaMain& m = Start();
    const int buttonSize = m.CommandButton_About->font().pointSize();
    const int listSize = m.ComboBox_Server->font().pointSize();
    m.ComboBox_FontSizeTextBoxes->setFocus();
    m.ComboBox_FontSizeTextBoxes->setCurrentIndex(2);
    EXPECT_EQ(Stored("General", "FontSizeTextBoxes"), "2");
    EXPECT_EQ(Stored("General", "FontSizeListBoxes"), "0");
    EXPECT_EQ(m.TextBox_ContextAsked->font().pointSize(), 10);
    EXPECT_EQ(m.CommandButton_About->font().pointSize(), buttonSize);
    EXPECT_EQ(m.ComboBox_Server->font().pointSize(), listSize);
    // The list named after text boxes takes the list size, not its own.
    EXPECT_EQ(m.ComboBox_FontSizeTextBoxes->font().pointSize(), listSize);
}

TEST_F(SettingsPage, ResetSizeBringsBackTheDesignedGeometryAndKeepsTheFontSizes) {
    TrevaMain& m = Start();
    const QSize designed = m.size();
    const QRect aboutDesigned = m.CommandButton_About->geometry();
    m.ComboBox_FontSizeCommandButtons->setCurrentIndex(1);
    m.resize(designed.width() * 3 / 2, designed.height() * 2);
    QApplication::processEvents();
    EXPECT_EQ(m.CommandButton_About->y(), aboutDesigned.y() * 2);
    EXPECT_NE(m.CommandButton_About->geometry(), aboutDesigned);

    QTest::mouseClick(m.CommandButton_ResetSize, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(m.size(), designed);
    EXPECT_EQ(m.CommandButton_About->geometry(), aboutDesigned);
    EXPECT_EQ(m.ComboBox_FontSizeCommandButtons->currentIndex(), 1);
    EXPECT_EQ(Stored("General", "FontSizeCommandButtons"), "1");
}

// ---- Switching the interface language ----

QStringList AllCaptions(TrevaMain& window) {
    QStringList captions;
    for (const InterfaceCaptions::Row& row : InterfaceCaptions::Rows())
        for (const QString& target : row.Targets)
            captions << target + "=" +
                            InterfaceCaptions::CaptionOf(InterfaceCaptions::FindTarget(&window, target));
    return captions;
}

// The captions a window shows in `language`, from a window of its own.
QStringList CaptionsIn(int language) {
    TrevaMain reference;
    reference.ChangeLang(language);
    return AllCaptions(reference);
}

TEST_F(SettingsPage, PickingALanguageRecaptionsEveryRowAndRefillsTheLanguageLists) {
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", "0"));
    TrevaMain& m = Start();
    const QStringList english = AllCaptions(m);
    m.ComboBox_SourceLang->setCurrentIndex(Language::SelectListLanguageByCode("fra", m.ComboBox_SourceLang));
    m.ComboBox_TargetLang->setCurrentIndex(Language::SelectListLanguageByCode("deu", m.ComboBox_TargetLang));
    const QString sourceStored = Stored("General", "LanguageIDOriginal");

    m.Combo_InterfaceLang->setCurrentIndex(1);

    EXPECT_EQ(TextElements::CurrentMenuLanguage(), 1);
    EXPECT_EQ(Stored("General", "MenuLanguage"), "1");
    EXPECT_EQ(Stored("General", "MenuLanguageFile"), "Deutsch");
    EXPECT_TRUE(m.Combo_InterfaceLang->itemText(1).startsWith(Stored("General", "MenuLanguageFile")));
    const QStringList german = CaptionsIn(1);
    EXPECT_EQ(AllCaptions(m), german);
    EXPECT_NE(german, english);
    // The profile, reference and history buttons of every page too.
    const struct {
        const char* control;
        const char* key;
    } buttons[] = {{"CommandButton_ViewRef2", "Button_View"},
                   {"CommandButton_ViewAskerMyQues", "Button_View"},
                   {"CommandButton_AnswererHistoryAsk", "Button_History"},
                   {"CommandButton_VoterHistory", "Button_History"}};
    for (const auto& [control, key] : buttons) {
        const QString text = TextElements::GetText(1, "Dialog_MorvTreva", key);
        ASSERT_NE(text, TextElements::GetText(0, "Dialog_MorvTreva", key)) << key;
        EXPECT_EQ(m.findChild<QAbstractButton*>(control)->text(), text) << control;
    }
    // The lists speak German and keep the entry's languages; their own handlers stored nothing.
    EXPECT_EQ(m.ComboBox_SourceLang->currentText(), Language::GetLanguageNameByCode("fra", 1));
    EXPECT_EQ(m.ComboBox_TargetLang->currentText(), Language::GetLanguageNameByCode("deu", 1));
    EXPECT_EQ(m.ComboBox_ExplanationLang->itemText(0), TextElements::GetText(1, "Languages", "Any"));
    EXPECT_EQ(Stored("General", "LanguageIDOriginal"), sourceStored);
    // The built-in marks follow the language.
    for (int i : {0, 1})
        EXPECT_TRUE(m.Combo_InterfaceLang->itemText(i).endsWith(
            " " + TextElements::GetText(1, "Dialog_Main", "BuiltIn")))
            << m.Combo_InterfaceLang->itemText(i).toStdString();
    EXPECT_NE(TextElements::GetText(1, "Dialog_Main", "BuiltIn"),
              TextElements::GetText(0, "Dialog_Main", "BuiltIn"));

    m.Combo_InterfaceLang->setCurrentIndex(0);
    // The pages show no question: their profile buttons carry their captions, as in a new window.
    EXPECT_EQ(AllCaptions(m), CaptionsIn(0));
    EXPECT_EQ(m.ComboBox_SourceLang->currentText(), Language::GetLanguageNameByCode("fra", 0));
    EXPECT_EQ(m.Combo_InterfaceLang->itemText(1),
              "Deutsch " + TextElements::GetText(0, "Dialog_Main", "BuiltIn"));
}

// Qt's own texts follow the interface language: a language file speaks the language its header
// names where Qt has a translation for it, English where Qt has none or the header names none.
TEST_F(SettingsPage, MessageBoxButtonsSpeakTheInterfaceLanguage) {
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", "0"));
    QDir().mkpath(TextElements::GetLanguageFilesDir());
    const auto languageFile = [](const QString& name, const QString& header) {
        writeFile(TextElements::GetLanguageFilesDir() + "/" + name + ".lng",
                  Utf16Le("Treva.net language file\r\n" + header +
                          "\r\n<<Dialog_MorvTreva>>\r\n\r\nCaption=" + name + "\r\n"));
    };
    languageFile("Ellinika", "LanguageID: 1032\r\n");
    languageFile("Espanol", "LanguageID: 3082\r\n");
    languageFile("Francais", "LanguageID: 1036\r\n");
    languageFile("Ohne", "Notes:\r\n");
    TrevaMain& m = Start();
    ASSERT_EQ(m.Combo_InterfaceLang->count(), 6);
    const auto buttons = [] {
        QStringList texts;
        ModalAnswer look([&](QWidget* modal) {
            for (QAbstractButton* button : static_cast<QMessageBox*>(modal)->buttons())
                texts << button->text().remove('&');
            ModalAnswer::clickButton(modal, QMessageBox::Cancel);
        });
        MessageBoxUnicode::MsgBoxW("Proceed?", MessageBoxUnicode::YesNoCancel | MessageBoxUnicode::Question,
                                   "Treva.NET");
        texts.sort();
        return texts;
    };
    const QStringList english{"Cancel", "No", "Yes"};
    EXPECT_EQ(buttons(), english);
    const struct {
        const char* entry;
        QStringList texts;
    } cases[] = {
        {"Deutsch", {"Abbrechen", "Ja", "Nein"}},
        {"Francais", {"Annuler", "Non", "Oui"}},
        {"Espanol", {"Cancelar", "No", "Sí"}},
        {"Ellinika", english}, // Qt has no Greek
        {"Francais", {"Annuler", "Non", "Oui"}},
        {"Ohne", english},
        {"English", english},
    };
    for (const auto& [entry, texts] : cases) {
        const int row = m.Combo_InterfaceLang->findText(entry, Qt::MatchStartsWith);
        ASSERT_GE(row, 0) << entry;
        m.Combo_InterfaceLang->setCurrentIndex(row);
        EXPECT_EQ(buttons(), texts) << entry;
    }
}

TEST_F(SettingsPage, SwitchingTheLanguageKeepsEveryChoiceOfTheEntryAndSpeaksInItsLists) {
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", "0"));
    main = std::make_unique<TrevaMain>();
    main->TestHooks.WelcomeSeconds = 0;
    main->SetFieldListFiller(&Miscelleanous::FillFieldList);
    main->UserForm_Initialize();
    main->show();
    TrevaMain& m = *main;
    const auto entry = [&](const char* field) {
        return DOM_XML_parser::GetXMLValue(m.NewQuestionEnteredNode, field);
    };
    const auto items = [](const QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    };

    // "Any" is a choice of its own, as is a language that does not sort first.
    for (const QString explanation : {"ita", ""}) {
        ASSERT_EQ(TextElements::CurrentMenuLanguage(), 0);
        m.ComboBox_SourceLang->setCurrentIndex(
            Language::SelectListLanguageByCode("fra", m.ComboBox_SourceLang));
        m.ComboBox_TargetLang->setCurrentIndex(
            Language::SelectListLanguageByCode("deu", m.ComboBox_TargetLang));
        m.ComboBox_ExplanationLang->setCurrentIndex(
            Language::SelectListLanguageByCode(explanation, m.ComboBox_ExplanationLang));
        m.ComboBox_Field->setCurrentIndex(3);
        m.ComboBox_Level->setCurrentIndex(1);
        const QString fieldCode = entry("field");
        ASSERT_EQ(entry("explanation_lang"), explanation);
        const QString explanationStored = Stored("General", "LanguageIDExplanation");
        const QStringList englishFields = items(m.ComboBox_Field);
        const QStringList englishLevels = items(m.ComboBox_Level);

        for (const int language : {1, 0}) {
            m.Combo_InterfaceLang->setCurrentIndex(language);
            ASSERT_EQ(TextElements::CurrentMenuLanguage(), language);
            const std::string at = (explanation + " in language " + QString::number(language)).toStdString();
            // The choices stay, in the entry, in the lists and in the stored defaults.
            EXPECT_EQ(entry("explanation_lang"), explanation) << at;
            EXPECT_EQ(entry("source_lang"), "fra") << at;
            EXPECT_EQ(entry("target_lang"), "deu") << at;
            EXPECT_EQ(entry("field"), fieldCode) << at;
            EXPECT_EQ(Stored("General", "LanguageIDExplanation"), explanationStored) << at;
            EXPECT_EQ(m.ComboBox_ExplanationLang->currentText(),
                      explanation.isEmpty() ? TextElements::GetText(language, "Languages", "Any")
                                            : Language::GetLanguageNameByCode(explanation, language))
                << at;
            EXPECT_EQ(m.ComboBox_SourceLang->currentText(), Language::GetLanguageNameByCode("fra", language));
            EXPECT_EQ(m.ComboBox_Field->currentIndex(), 3) << at;
            EXPECT_EQ(m.ComboBox_Level->currentIndex(), 1) << at;
            // The field and level lists speak the new language.
            QComboBox fresh;
            Miscelleanous::FillFieldList(&fresh);
            EXPECT_EQ(items(m.ComboBox_Field), items(&fresh)) << at;
            EXPECT_EQ(m.ComboBox_Level->itemText(1),
                      TextElements::GetText(language, "Dialog_MorvTreva", "ProShort"))
                << at;
            if (language == 1) {
                EXPECT_NE(items(m.ComboBox_Field), englishFields);
                EXPECT_NE(items(m.ComboBox_Level), englishLevels);
            }
        }
    }
}

TEST_F(SettingsPage, ALanguageFileWithoutSomeKeysFallsBackForThemAndTheirCopies) {
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", "0"));
    QDir().mkpath(TextElements::GetLanguageFilesDir());
    writeFile(TextElements::GetLanguageFilesDir() + "/Kurz.lng",
              Utf16Le("Treva.net language file\r\n\r\n<<Dialog_MorvTreva>>\r\n\r\nButton_Search=Suchen!\r\n"
                      "Caption=Kurz-Treva\r\n"));
    TrevaMain& m = Start();
    ASSERT_EQ(m.Combo_InterfaceLang->itemText(2), "Kurz");

    m.Combo_InterfaceLang->setCurrentIndex(2);

    EXPECT_EQ(Stored("General", "MenuLanguageFile"), "Kurz");
    EXPECT_EQ(m.windowTitle(), "Kurz-Treva");
    EXPECT_EQ(m.CommandButton_SearchSingle->text(), "Suchen!");
    EXPECT_EQ(m.CommandButton_Search->text(), "Suchen!");
    // A missing key gives the English text, and the copies of its row carry it on.
    const QString fallback = m.CommandButton_TrevaDetails->text();
    EXPECT_EQ(fallback, TextElements::GetText(0, "Dialog_MorvTreva", "Button_DisplayDetails"));
    EXPECT_EQ(m.CommandButton_TrevaDetailsMyAns->text(), fallback);
    EXPECT_EQ(m.CommandButton_InternetDetailsQuesToAns->text(), fallback);
}

// The interface language is chosen by its file's name, and the list offering it follows the
// language folder as the language file manager changes it: a file created there can be chosen at
// once, each entry loads its own file wherever the others moved it, and a deleted file is no
// longer offered; the interface whose own file was deleted speaks English again.
TEST_F(SettingsPage, TheInterfaceLanguageIsChosenByItsFilesNameAsTheManagerChangesThem) {
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", "0"));
    QDir().mkpath(TextElements::GetLanguageFilesDir());
    writeFile(
        TextElements::GetLanguageFilesDir() + "/Klingon.lng",
        Utf16Le("Treva.net language file\r\n\r\n<<Dialog_MorvTreva>>\r\n\r\nCaption=Klingon-Treva\r\n"));
    TrevaMain& m = Start();
    const QString english = m.windowTitle();
    const auto entries = [&m] {
        QStringList texts;
        for (int i = 2; i < m.Combo_InterfaceLang->count(); ++i)
            texts << m.Combo_InterfaceLang->itemText(i);
        return texts;
    };
    // The manager, opened from the settings page, does `work` and is closed.
    const auto manage = [&m](const std::function<void(QWidget*)>& work) {
        ModalAnswer manager([&](QWidget* select) {
            QTimer::singleShot(0, select, [&, select] {
                work(select);
                QTest::mouseClick(select->findChild<QPushButton*>("CommandButton_Close"), Qt::LeftButton);
            });
        });
        QTest::mouseClick(m.Command_Localize, Qt::LeftButton);
        EXPECT_TRUE(manager.answered());
    };
    const auto pick = [](QWidget* select, const QString& entry) {
        auto* list = select->findChild<QListWidget*>("ListBox_Available");
        const QList<QListWidgetItem*> found = list->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
    };
    const auto choose = [&m](const QString& entry) {
        const int row = m.Combo_InterfaceLang->findText(entry);
        ASSERT_GE(row, 2) << entry.toStdString();
        m.Combo_InterfaceLang->setCurrentIndex(row);
    };

    manage([](QWidget* select) {
        ModalAnswer name([](QWidget* input) {
            static_cast<QInputDialog*>(input)->setTextValue("Elvish");
            ModalAnswer::clickButton(input, QMessageBox::Ok);
        });
        QTest::mouseClick(select->findChild<QPushButton*>("CommandButton_New"), Qt::LeftButton);
    });
    EXPECT_EQ(entries(), QStringList({"Elvish", "Klingon"}));
    choose("Klingon");
    EXPECT_EQ(Stored("General", "MenuLanguageFile"), "Klingon");
    EXPECT_EQ(m.windowTitle(), "Klingon-Treva");
    choose("Elvish");
    EXPECT_EQ(Stored("General", "MenuLanguageFile"), "Elvish");
    EXPECT_EQ(m.windowTitle(), english);

    // Deleted while another file is the interface's: the interface stays, the entry goes.
    manage([&](QWidget* select) {
        pick(select, "Klingon");
        ModalAnswer yes(QMessageBox::Yes);
        QTest::mouseClick(select->findChild<QPushButton*>("CommandButton_Delete"), Qt::LeftButton);
    });
    EXPECT_EQ(entries(), QStringList({"Elvish"}));
    EXPECT_EQ(m.Combo_InterfaceLang->currentText(), "Elvish");
    EXPECT_EQ(Stored("General", "MenuLanguageFile"), "Elvish");

    // A file created beside it at its place: each entry still loads its own.
    writeFile(
        TextElements::GetLanguageFilesDir() + "/Klingon.lng",
        Utf16Le("Treva.net language file\r\n\r\n<<Dialog_MorvTreva>>\r\n\r\nCaption=Klingon-Treva\r\n"));
    manage([&](QWidget* select) {
        pick(select, "Elvish");
        ModalAnswer yes(QMessageBox::Yes);
        QTest::mouseClick(select->findChild<QPushButton*>("CommandButton_Delete"), Qt::LeftButton);
    });
    // The interface's own file is gone: it speaks English again.
    EXPECT_EQ(entries(), QStringList({"Klingon"}));
    EXPECT_EQ(TextElements::CurrentMenuLanguage(), 0);
    EXPECT_EQ(Stored("General", "MenuLanguage"), "0");
    EXPECT_EQ(m.windowTitle(), english);
    choose("Klingon");
    EXPECT_EQ(m.windowTitle(), "Klingon-Treva");
}

// The entry picked is the file it names: a file written into the folder while the program runs,
// which the list does not show yet, does not take the picked entry's place.
TEST_F(SettingsPage, ThePickedEntryLoadsTheFileItNamesThoughTheFolderChangedMeanwhile) {
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", "0"));
    WriteLanguageFile("Klingon");
    TrevaMain& m = Start();
    ASSERT_EQ(m.Combo_InterfaceLang->itemText(2), "Klingon");

    WriteLanguageFile("Aardvark");
    m.Combo_InterfaceLang->setCurrentIndex(2);
    EXPECT_EQ(Stored("General", "MenuLanguageFile"), "Klingon");
    EXPECT_EQ(m.windowTitle(), "Klingon-Treva");
}

// The settings are shared with the add-ins: the word processor's add-in may choose another
// interface language while the program runs, and the language folder may change beneath both.
// When the file the settings now name stands at the number of the program's own interface
// language, the list follows it once the language file manager closes, and the program reads
// that file's texts: not the texts it holds for that number, which are another file's.
TEST_F(SettingsPage, AFileChosenElsewhereAtTheNumberOfTheInterfaceIsReadWhenTheListFollowsIt) {
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", "0"));
    WriteLanguageFile("Aardvark");
    WriteLanguageFile("Klingon");
    TrevaMain& m = Start();
    m.Combo_InterfaceLang->setCurrentIndex(m.Combo_InterfaceLang->findText("Klingon"));
    ASSERT_EQ(m.windowTitle(), "Klingon-Treva");
    ASSERT_EQ(TextElements::CurrentMenuLanguage(), 3);

    QFile::remove(TextElements::GetLanguageFilesDir() + "/Aardvark.lng");
    WriteLanguageFile("Zulu");
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", "3"));
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguageFile", "Zulu"));
    {
        ModalAnswer manager([](QWidget* select) {
            QTimer::singleShot(0, select, [select] {
                QTest::mouseClick(select->findChild<QPushButton*>("CommandButton_Close"), Qt::LeftButton);
            });
        });
        QTest::mouseClick(m.Command_Localize, Qt::LeftButton);
        ASSERT_TRUE(manager.answered());
    }
    EXPECT_EQ(m.Combo_InterfaceLang->currentText(), "Zulu");
    EXPECT_EQ(TextElements::CurrentMenuLanguage(), 3);
    EXPECT_EQ(m.windowTitle(), "Zulu-Treva");
}

TEST_F(SettingsPage, PickingTheActiveLanguageStoresNothing) {
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", "0"));
    TrevaMain& m = Start();
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguageFile", "untouched"));
    m.Combo_InterfaceLang->setCurrentIndex(0);
    emit m.Combo_InterfaceLang->currentIndexChanged(0);
    EXPECT_EQ(Stored("General", "MenuLanguageFile"), "untouched");
}

// The editor opened from the settings page edits its file's header in the program's content
// viewer, and "Save and close" writes the edited header into the file.
TEST_F(SettingsPage, LocalizeHandsTheContentViewerToTheEditorAsItsHeaderEditor) {
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", "0"));
    QDir().mkpath(TextElements::GetLanguageFilesDir());
    const QString path = TextElements::GetLanguageFilesDir() + "/Kurz.lng";
    writeFile(path, Utf16Le("; old header\r\n\r\n<<Dialog_MorvTreva>>\r\n\r\nButton_Search=Suchen!\r\n"));
    TrevaMain& m = Start();

    QString editorTitle, viewerTitle, viewerLabel;
    std::unique_ptr<ModalAnswer> editor, viewer;
    ModalAnswer manager([&](QWidget* select) {
        editor = std::make_unique<ModalAnswer>([&](QWidget* edit) {
            viewer = std::make_unique<ModalAnswer>([&](QWidget* content) {
                viewerTitle = content->windowTitle();
                viewerLabel = content->findChild<QLabel*>("Label_Content")->text();
                auto* box = content->findChild<QPlainTextEdit*>("TextBox_Content");
                box->setFocus();
                box->selectAll();
                QTest::keyClicks(box, "; edited header");
                ModalAnswer::clickButton(content, "OK");
            });
            // The file is read at the editor's first activation; the header goes to the viewer
            // after that, and the editor saves and closes once the viewer is closed.
            QTimer::singleShot(0, edit, [&, edit] {
                const auto* modules = edit->findChild<QListWidget*>("ListBox_Modules");
                EXPECT_TRUE(QTest::qWaitFor([modules] { return modules->count() > 0; }, 2000));
                editorTitle = edit->windowTitle();
                QTest::mouseClick(edit->findChild<QPushButton*>("CommandButton_Header"), Qt::LeftButton);
                QTest::mouseClick(edit->findChild<QPushButton*>("CommandButton_Close"), Qt::LeftButton);
            });
        });
        QTimer::singleShot(0, select, [select] {
            auto* list = select->findChild<QListWidget*>("ListBox_Available");
            EXPECT_EQ(list->count(), 3);
            if (list->count() == 3)
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->item(2)).center());
            QTest::mouseClick(select->findChild<QPushButton*>("CommandButton_Edit"), Qt::LeftButton);
            QTest::mouseClick(select->findChild<QPushButton*>("CommandButton_Close"), Qt::LeftButton);
        });
    });
    QTest::mouseClick(m.Command_Localize, Qt::LeftButton);

    ASSERT_TRUE(manager.answered());
    ASSERT_TRUE(editor && editor->answered());
    ASSERT_TRUE(viewer && viewer->answered());
    EXPECT_EQ(viewerTitle, editorTitle + " - Header");
    EXPECT_EQ(viewerLabel, "Header");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll().mid(2);
    const QString written =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    EXPECT_TRUE(written.contains("; edited header\r\n")) << written.left(80).toStdString();
    EXPECT_FALSE(written.contains("old header"));
    EXPECT_TRUE(written.contains("Button_Search=Suchen!"));
}

} // namespace
