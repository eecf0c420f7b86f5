/*
 * Builds and runs the add-in's options window: a five-column shortcut list, two presentation radio
 * buttons, a toolbar check box and an interface-language combo box. The list shows only the
 * caption and key-text columns; hidden columns hold each command's current keys, its keys at
 * opening and its command name. The constructor lays out the widgets, registers their caption
 * texts and calls UserForm_Initialize, which reads the stored settings and fills the list through
 * InitShortcuts(0). The Default button and the presentation switch only rewrite list cells. OK
 * writes the settings, applies the difference between the two hidden key columns through
 * ShortcutUpdate, saves the template and rebuilds the menus.
 */
#include "Add-ins/Word/DOTOptions.h"

#include "Add-ins/Word/AddinStartup.h"
#include "Add-ins/Word/DialogUtilities.h"
#include "Add-ins/Word/EditShortcut.h"
#include "Add-ins/Word/Menu.h"
#include "Add-ins/Word/ShortcutFunctions.h"
#include "common/ListChoice.h"
#include "common/MessageBoxUnicode.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/UnbrokenRuns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Settings section that every setting in this window is read from and written to.
const QString General = QStringLiteral("General");
// Shared by the caption column and the heading label above it, so the heading lines up with the
// column.
constexpr int CaptionColumnWidth = 190;

// ApplyVisualStyle picks controls by substrings of their lowercased object names, so renaming a
// control here can change how it looks.
template <typename Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Splits the hidden key columns, which hold ';'-separated key codes; SkipEmptyParts makes "" give
// no codes and "65;66;" give two.
QStringList codesOf(const QString& list) {
    return list.split(u';', Qt::SkipEmptyParts);
}

} // namespace

DOTOptions::DOTOptions(Word::IWordHost& word, QWidget* parent)
    : DialogBase(QStringLiteral("DOTOptions"), QStringLiteral("Dialog_Options"), nullptr, parent),
      m_word(word) {
    Frame_Shortcuts = named(new QGroupBox(this), "Frame_Shortcuts");
    Label_Command = named(new QLabel(Frame_Shortcuts), "Label_Command");
    Label_Shortcut = named(new QLabel(Frame_Shortcuts), "Label_Shortcut");
    ListBox_Shortcuts = named(new QTreeWidget(Frame_Shortcuts), "ListBox_Shortcuts");
    // One column per Column enum value; columns 2 to 4 are hidden below and carry the data that
    // ShortcutUpdate compares and binds.
    ListBox_Shortcuts->setColumnCount(5);
    ListBox_Shortcuts->setHeaderHidden(true);
    ListBox_Shortcuts->setRootIsDecorated(false);
    ListBox_Shortcuts->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox_Shortcuts->setColumnWidth(ColumnCaption, CaptionColumnWidth);
    for (const int hidden : {ColumnKeysNow, ColumnKeysAtOpening, ColumnCommand})
        ListBox_Shortcuts->setColumnHidden(hidden, true);
    ListBox_Shortcuts->setMinimumSize(430, 120);
    CommandButton_EditShortcut = named(new QPushButton(Frame_Shortcuts), "CommandButton_EditShortcut");
    CommandButton_Default = named(new QPushButton(Frame_Shortcuts), "CommandButton_Default");

    Frame_ShortcutPresentation = named(new QGroupBox(this), "Frame_ShortcutPresentation");
    OptionButton_InterfaceLang =
        named(new QRadioButton(Frame_ShortcutPresentation), "OptionButton_InterfaceLang");
    OptionButton_System = named(new QRadioButton(Frame_ShortcutPresentation), "OptionButton_System");
    Frame_Miscellaneous = named(new QGroupBox(this), "Frame_Miscellaneous");
    CheckBox_Toolbar = named(new QCheckBox(Frame_Miscellaneous), "CheckBox_Toolbar");
    Label_InterfaceLang = named(new QLabel(this), "Label_InterfaceLang");
    ComboBox_InterfaceLang = named(new QComboBox(this), "ComboBox_InterfaceLang");
    ComboBox_InterfaceLang->setMinimumWidth(160);
    CommandButton_OK = named(new QPushButton(this), "CommandButton_OK");
    CommandButton_Cancel = named(new QPushButton(this), "CommandButton_Cancel");
    CommandButton_Help = named(new QPushButton(this), "CommandButton_Help");
    CommandButton_OK->setDefault(true);

    auto* headings = new QHBoxLayout;
    Label_Command->setFixedWidth(CaptionColumnWidth);
    headings->addWidget(Label_Command);
    headings->addWidget(Label_Shortcut, 1);
    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(CommandButton_EditShortcut);
    listButtons->addWidget(CommandButton_Default);
    listButtons->addStretch();
    auto* shortcuts = new QGridLayout(Frame_Shortcuts);
    shortcuts->addLayout(headings, 0, 0);
    shortcuts->addWidget(ListBox_Shortcuts, 1, 0);
    shortcuts->addLayout(listButtons, 1, 1);

    auto* presentation = new QVBoxLayout(Frame_ShortcutPresentation);
    presentation->addWidget(OptionButton_InterfaceLang);
    presentation->addWidget(OptionButton_System);
    auto* miscellaneous = new QVBoxLayout(Frame_Miscellaneous);
    miscellaneous->addWidget(CheckBox_Toolbar);
    miscellaneous->addStretch();
    auto* frames = new QHBoxLayout;
    frames->addWidget(Frame_ShortcutPresentation, 1);
    frames->addWidget(Frame_Miscellaneous, 1);

    auto* language = new QHBoxLayout;
    language->addWidget(Label_InterfaceLang);
    language->addWidget(ComboBox_InterfaceLang);
    language->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CommandButton_OK);
    buttons->addWidget(CommandButton_Cancel);
    buttons->addWidget(CommandButton_Help);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame_Shortcuts, 1);
    layout->addLayout(frames);
    layout->addLayout(language);
    layout->addLayout(buttons);

    // Each row pairs a widget with the section and key of its caption text; Cancel, OK and Help
    // take theirs from the shared "Dialogs" section.
    SetCaptionRows({
        {this, QStringLiteral("Dialog_Options"), QStringLiteral("Title_Options")},
        {CommandButton_Cancel, QStringLiteral("Dialogs"), QStringLiteral("Button_Cancel")},
        {CommandButton_OK, QStringLiteral("Dialogs"), QStringLiteral("Button_OK")},
        {CommandButton_Help, QStringLiteral("Dialogs"), QStringLiteral("Button_Help")},
        {CommandButton_EditShortcut, QStringLiteral("Dialog_Options"), QStringLiteral("Button_EditShortcut")},
        {CommandButton_Default, QStringLiteral("Dialog_Options"), QStringLiteral("Button_Default")},
        {Frame_Shortcuts, QStringLiteral("Dialog_Options"), QStringLiteral("Frame_Shortcuts")},
        {Label_Command, QStringLiteral("Dialog_Options"), QStringLiteral("Label_Command")},
        {Label_Shortcut, QStringLiteral("Dialog_Options"), QStringLiteral("Label_Shortcut")},
        {Frame_ShortcutPresentation, QStringLiteral("Dialog_Options"),
         QStringLiteral("Frame_ShortcutPresentation")},
        {OptionButton_InterfaceLang, QStringLiteral("Dialog_Options"),
         QStringLiteral("Option_InterfaceLang")},
        {OptionButton_System, QStringLiteral("Dialog_Options"), QStringLiteral("Option_System")},
        {Frame_Miscellaneous, QStringLiteral("Dialog_Options"), QStringLiteral("Frame_Miscellaneous")},
        {CheckBox_Toolbar, QStringLiteral("Dialog_Options"), QStringLiteral("CheckBox_Toolbar")},
        {Label_InterfaceLang, QStringLiteral("Dialog_Options"), QStringLiteral("Label_InterfaceLang")},
    });
    // Runs before the connects below, so checking a radio button and filling the combo box during
    // initialisation fire neither ShortcutPresentationBestimmen nor ComboBox_InterfaceLang_Change.
    UserForm_Initialize();

    connect(CommandButton_OK, &QPushButton::clicked, this, &DOTOptions::CommandButton_OK_Click);
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &DOTOptions::CommandButton_Cancel_Click);
    connect(CommandButton_Help, &QPushButton::clicked, this, &DialogBase::CommandButton_Help_Click);
    connect(CommandButton_EditShortcut, &QPushButton::clicked, this,
            &DOTOptions::CommandButton_EditShortcut_Click);
    // The shortcut edited is the chosen command's: none is offered while no command is chosen.
    ListChoice::EnableWhileChosen(ListBox_Shortcuts, {CommandButton_EditShortcut});
    connect(CommandButton_Default, &QPushButton::clicked, this, &DOTOptions::CommandButton_Default_Click);
    // The two radio buttons share a group box and are exclusive, so a click on either one toggles
    // OptionButton_System; this single connection covers both.
    connect(OptionButton_System, &QRadioButton::toggled, this, &DOTOptions::ShortcutPresentationBestimmen);
    connect(ComboBox_InterfaceLang, &QComboBox::currentIndexChanged, this,
            &DOTOptions::ComboBox_InterfaceLang_Change);
}

void DOTOptions::UserForm_Initialize() {
    FinishControls();
    DialogUtilities::ApplyVisualStyle(this);
    TextElements::FillMenuLanguageList(TextElements::CurrentMenuLanguage(), ComboBox_InterfaceLang);
    // A stored value other than 0 checks the System button, but m_presentation keeps the raw
    // number until a toggle reduces it to 0 or 1.
    m_presentation =
        Variables::GetSetting(Variables::SettingInteger, General, QStringLiteral("ShortcutPresentation"), "0")
            .toInt();
    // Kept so that OK can tell whether the presentation changed and the template must be saved.
    m_presentationAtOpening = m_presentation;
    (m_presentation != 0 ? OptionButton_System : OptionButton_InterfaceLang)->setChecked(true);
    CheckBox_Toolbar->setChecked(
        Variables::GetSetting(Variables::SettingBoolean, General, QStringLiteral("ToolbarVisible"), "True")
            .toBool());
    InitShortcuts(0);
}

void DOTOptions::InitShortcuts(int mode) {
    // An empty list forces a full fill, so Default on an empty list builds the rows instead of
    // updating none.
    if (ListBox_Shortcuts->topLevelItemCount() == 0)
        mode = 0;
    const int language = TextElements::CurrentMenuLanguage();
    QList<AddinCommand>& table = Menu::Commands();
    if (mode == 0) {
        m_word.SetCustomizationContext(AddinStartup::FindAddinTemplate(m_word));
        Menu::BuildCommandTable(m_word, table, language, true, m_presentation);
        ListBox_Shortcuts->clear();
        for (const AddinCommand& command : table) {
            // Drops accelerator marks, so "&Search" shows as "Search"; a caption made only of '&'
            // counts as empty.
            const QString caption = QString(command.Caption).remove(u'&');
            // The first empty caption ends the list: commands after it in the table get no row.
            if (caption.isEmpty())
                break;
            auto* row = new QTreeWidgetItem(ListBox_Shortcuts);
            // The caption comes from a language file: it is shown as a line, and taken whole from
            // beside it. The keys' texts, from a language file and from Word, are a line of fields
            // already (ShortcutFunctions::FieldsLine).
            ShownText::SetCell(row, ColumnCaption, caption);
            row->setText(ColumnText, command.KeysDisplay);
            // Both key columns start equal, so ShortcutUpdate treats every untouched row as
            // unchanged.
            row->setText(ColumnKeysNow, command.CurrentKeys);
            row->setText(ColumnKeysAtOpening, command.CurrentKeys);
            row->setText(ColumnCommand, command.Command);
        }
    } else if (mode == 1) {
        Menu::BuildCommandTable(m_word, table, language, true, m_presentation);
        for (int i = 0; i < ListBox_Shortcuts->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = ListBox_Shortcuts->topLevelItem(i);
            for (const AddinCommand& command : table) {
                if (command.Command != item->text(ColumnCommand))
                    continue;
                item->setText(ColumnText, ShortcutFunctions::DescribeShortcuts(m_word, command.DefaultKey,
                                                                               language, m_presentation));
                // Only the "now" column takes the default, so OK applies the difference between
                // the default keys and the keys at opening.
                item->setText(ColumnKeysNow, command.DefaultKey);
                break;
            }
        }
    }
}

void DOTOptions::ShortcutPresentationBestimmen() {
    // Reduces any stored presentation value to 0 or 1.
    m_presentation = OptionButton_System->isChecked() ? 1 : 0;
    const int language = TextElements::CurrentMenuLanguage();
    for (int i = 0; i < ListBox_Shortcuts->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListBox_Shortcuts->topLevelItem(i);
        // Rebuilt from the "now" column, so keys changed by Default or the editor appear in the
        // new presentation.
        item->setText(ColumnText, ShortcutFunctions::DescribeShortcuts(m_word, item->text(ColumnKeysNow),
                                                                       language, m_presentation));
    }
}

void DOTOptions::LaunchEditShortcut(QTreeWidget* list) {
    // A null list or no chosen row returns without opening the editor.
    const int row = list != nullptr ? ListChoice::ChosenRow(list) : -1;
    if (row < 0)
        return;
    const QTreeWidgetItem* chosen = list->topLevelItem(row);
    auto* editor = new EditShortcut(m_word, this);
    editor->List = list;
    // WholeCell reads back the whole caption that ShownText::SetCell stored in InitShortcuts.
    editor->SetCommandTexts(ShownText::WholeCell(chosen, ColumnCaption), chosen->text(ColumnText));
    editor->ShowModal();
}

int DOTOptions::ShortcutUpdate(QTreeWidget* list) {
    // All old keys of changed rows are cleared before any new key is added. If row A goes from
    // "65" to "" and row B from "" to "65", clearing first and then binding leaves 65 on B; the
    // reverse order would clear B's new binding.
    int rows = 0;
    int failed = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->text(ColumnKeysAtOpening) != item->text(ColumnKeysNow) &&
            !item->text(ColumnKeysAtOpening).isEmpty()) {
            for (const QString& code : codesOf(item->text(ColumnKeysAtOpening)))
                m_word.ClearFindKey(code.toInt());
            // A row whose keys changed from one set to another is counted in both passes; "65" to
            // "66" gives 2. OK only tests the result against 0.
            ++rows;
        }
    }
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->text(ColumnKeysNow) != item->text(ColumnKeysAtOpening) &&
            !item->text(ColumnKeysNow).isEmpty()) {
            for (const QString& code : codesOf(item->text(ColumnKeysNow)))
                if (!m_word.AddKeyBinding(Word::KeyCategoryMacro, item->text(ColumnCommand), code.toInt()))
                    ++failed;
            ++rows;
        }
    }
    // A single message after both passes reports every failed code.
    if (failed > 0) {
        const int language = TextElements::CurrentMenuLanguage();
        MessageBoxUnicode::MsgBoxW(QStringLiteral("Errors: ") + QString::number(failed),
                                   MessageBoxUnicode::Critical,
                                   TextElements::GetMsgBoxTitle(TextElements::TitleError, language));
    }
    return rows;
}

void DOTOptions::CommandButton_OK_Click() {
    // Collects the result of each noted SaveSetting, so Tell can report refusals.
    SettingsWrites::Action writes;
    SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("ToolbarVisible"),
                                                CheckBox_Toolbar->isChecked() ? QStringLiteral("True")
                                                                              : QStringLiteral("False")));
    SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("ShortcutPresentation"),
                                                QString::number(m_presentation)));
    // The combo box's index is the language number; with nothing chosen (-1), the stored number is
    // used.
    const int language =
        ComboBox_InterfaceLang->currentIndex() >= 0
            ? ComboBox_InterfaceLang->currentIndex()
            : Variables::GetSetting(Variables::SettingInteger, General, "MenuLanguage", "0").toInt();
    // Entries above 1 are compared by file name rather than by index; for 0 and 1 the file setting
    // is stored as empty.
    if (language > 1) {
        const QString file = ComboBox_InterfaceLang->currentText();
        if (file != Variables::GetSetting(Variables::SettingText, General, "MenuLanguageFile", QString())
                        .toString()) {
            SettingsWrites::Note(
                Variables::SaveSetting(General, QStringLiteral("MenuLanguage"), QString::number(language)));
            SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("MenuLanguageFile"), file));
            m_rebuild = true;
        }
    } else if (language !=
               Variables::GetSetting(Variables::SettingInteger, General, "MenuLanguage", "0").toInt()) {
        SettingsWrites::Note(
            Variables::SaveSetting(General, QStringLiteral("MenuLanguage"), QString::number(language)));
        SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("MenuLanguageFile"), QString()));
        m_rebuild = true;
    }
    // What the store refused would be gone at the next start: the dialog stays open with the
    // user's choices, and Word is left as it was.
    if (!writes.Tell())
        return;

    // Found once and used for the key-binding context, the template save and the menu rebuild.
    const Word::ObjectId addinTemplate = AddinStartup::FindAddinTemplate(m_word);
    int changed = 0;
    // If the context cannot be set, no bindings are applied and changed stays 0.
    if (m_word.SetCustomizationContext(addinTemplate))
        changed = ShortcutUpdate(ListBox_Shortcuts);
    if (changed > 0 || m_presentation != m_presentationAtOpening) {
        m_word.SaveTemplate(addinTemplate);
        m_rebuild = true;
    }
    // The next start binds the keys stored here: without them the new keys would be gone.
    ShortcutFunctions::SaveKeyBindings(m_word);
    // Checked again before the dialog closes; if the store refused, the dialog stays open.
    if (!writes.Tell())
        return;
    // Accepted before the menus are rebuilt, so the rest runs with the dialog already closed.
    accept();

    // Also rebuilds when the main menu entry is missing, even if nothing changed.
    if (m_rebuild || !Menu::MainMenuEntryExists(m_word)) {
        Menu::InstallMenus(m_word, Menu::MenuAndToolbar, false);
        m_word.SaveTemplate(addinTemplate);
    }
    // Toolbar visibility is applied on every OK, whether or not the box changed.
    Menu::ShowToolbar(m_word, CheckBox_Toolbar->isChecked());
}

void DOTOptions::CommandButton_Cancel_Click() {
    reject();
}

void DOTOptions::CommandButton_EditShortcut_Click() {
    LaunchEditShortcut(ListBox_Shortcuts);
}

void DOTOptions::CommandButton_Default_Click() {
    InitShortcuts(1);
}

void DOTOptions::ComboBox_InterfaceLang_Change() {
    int language = ComboBox_InterfaceLang->currentIndex();
    // -1 arrives while the combo box is cleared or refilled.
    if (language < 0)
        return;
    // Switched at once, so ChangeLang can relabel the open window in the chosen language.
    TextElements::SetCurrentMenuLanguage(language);
    if (language > 1) {
        // The entry's text names the file: an item "Example" gives the language files folder, the
        // host's separator, then "Example.lng".
        const QString file = TextElements::GetLanguageFilesDir() + m_word.PathSeparator() +
                             ComboBox_InterfaceLang->itemText(language) + QStringLiteral(".lng");
        TextElements::GetText(language, QStringLiteral("Dialog_Options"), QStringLiteral("Frame_SourceText"),
                              file, true);
    }
    ChangeLang(language);
}

void ShowOptionsDialog(Word::IWordHost& word) {
    (new DOTOptions(word))->ShowModal();
}
