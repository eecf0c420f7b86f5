/*
 * Builds and runs the question download filter dialog. The constructor finds the named controls,
 * lays them out, wires their signals and captions, and ends by restoring every control from the
 * settings section through UserForm_Initialize. Language pairs sit in a list whose hidden columns
 * 2 and 3 hold the source and target LCIDs as text, while columns 0 and 1 show their names;
 * ChangeLang renames both from those hidden values. Adding or removing a pair writes the pair list
 * at once, and a refused write is remembered in m_pairsUnsaved so that SaveSettings tries it
 * again. Download goes on to the window only when every write succeeded and the filter names at
 * least one pair and a count.
 */
#include "dialogs/DownloadQuestions.h"

#include "common/Language.h"
#include "common/ListChoice.h"
#include "common/MessageBoxUnicode.h"
#include "common/NamedControl.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "dialogs/DownloadDialogsWindow.h"
#include "platform/UnbrokenRuns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Text group for every caption, count text and message key of this dialog; shared captions such as
// Cancel and Help come from the "Dialogs" group instead.
const QString Group = QStringLiteral("Dialog_MorvTreva");
// Settings section under which every value of the filter is read and written, and the dialog's own
// name passed to DialogBase.
const QString Section = QStringLiteral("DownloadQuestions");

// The rows of the count list: text key and the code the service takes.
const struct {
    // Key looked up in Group for the text shown in the count list.
    const char* key;
    // Stored as the item's data and saved under "Count", so the saved value does not change with
    // the interface language.
    const char* code;
} CountRows[] = {
    {"Last25", "25"}, {"Last50", "50"}, {"LastDay", "day"}, {"Last3Days", "3_days"}, {"LastWeek", "week"},
};

// Caption keys of the eight field boxes, in order: FieldKeys[i] captions CheckBox_Field[i], the
// box named CheckBox_Field(i+1).
const char* const FieldKeys[] = {"Tech", "Art", "Medical", "Law", "Science", "Bus", "Marketing", "Other"};

// Reads a flag from Section, with its default given as text such as "True" when nothing is stored.
bool BoolSetting(const QString& name, const char* defaultText) {
    return Variables::GetSetting(Variables::SettingBoolean, Section, name, QString::fromLatin1(defaultText))
        .toBool();
}

// Reads a text value from Section; the default is the empty string unless one is given.
QString TextSetting(const QString& name, const QString& defaultText = {}) {
    return Variables::GetSetting(Variables::SettingText, Section, name, defaultText).toString();
}

// Flags are stored as the words "True" and "False"; the result is the store's answer, which
// callers must not drop.
[[nodiscard]] bool SaveBool(const QString& name, bool value) {
    return Variables::SaveSetting(Section, name, value ? QStringLiteral("True") : QStringLiteral("False"));
}

// Sets a group of three options from their stored flags: the last one set wins; none set keeps
// the designed choice, the last option.
void SetOptions(QRadioButton* first, QRadioButton* second, QRadioButton* third, bool a, bool b, bool c) {
    // With no flag stored as set, the third option is chosen.
    if (!a && !b && !c)
        c = true;
    // The first option takes its flag directly; the later ones are only ever switched on, so a set
    // later flag overrides it through the radio group.
    first->setChecked(a);
    if (b)
        second->setChecked(true);
    if (c)
        third->setChecked(true);
}

// A whole number of at least 1, or 0.
qint32 PositiveWholeNumber(const QString& text) {
    // Example: " 1033 " gives 1033, while "0", "-5", "" and "abc" all give 0, which callers read
    // as no language.
    bool ok = false;
    const qint32 number = text.trimmed().toInt(&ok);
    return ok && number >= 1 ? number : 0;
}

} // namespace

// Each control is looked up by name under its frame; the eight field boxes are looked up in the
// body, since they form a list.
DownloadQuestions::DownloadQuestions(DownloadDialogsWindow* window, DialogHost* host, QWidget* parent)
    : DialogBase(QStringLiteral("DownloadQuestions"), QStringLiteral("Dialog_DownloadQuestions"), host,
                 parent),
      Frame_Groups(NamedControl<QGroupBox>(this, "Frame_Groups")),
      OptionButton_GroupsPublicOnly(
          NamedControl<QRadioButton>(Frame_Groups, "OptionButton_GroupsPublicOnly")),
      OptionButton_GroupsTeamsOnly(NamedControl<QRadioButton>(Frame_Groups, "OptionButton_GroupsTeamsOnly")),
      OptionButton_GroupsAll(NamedControl<QRadioButton>(Frame_Groups, "OptionButton_GroupsAll")),
      Frame_Languages(NamedControl<QGroupBox>(this, "Frame_Languages")),
      CommandButton_AddLangPair(NamedControl<QPushButton>(Frame_Languages, "CommandButton_AddLangPair")),
      ComboBox_SourceLang(NamedControl<QComboBox>(Frame_Languages, "ComboBox_SourceLang")),
      Label_gt(NamedControl<QLabel>(Frame_Languages, "Label_gt")),
      ComboBox_TargetLang(NamedControl<QComboBox>(Frame_Languages, "ComboBox_TargetLang")),
      Label_Languages(NamedControl<QLabel>(Frame_Languages, "Label_Languages")),
      ListBox_LanguagePairs(NamedListBox(Frame_Languages, "ListBox_LanguagePairs", 4)),
      CommandButton_DeleteLanguagePair(
          NamedControl<QPushButton>(Frame_Languages, "CommandButton_DeleteLanguagePair")),
      Frame_Fields(NamedControl<QGroupBox>(this, "Frame_Fields")),
      Frame_Level(NamedControl<QGroupBox>(this, "Frame_Level")),
      CheckBox_LevelEasy(NamedControl<QCheckBox>(Frame_Level, "CheckBox_LevelEasy")),
      CheckBox_LevelPro(NamedControl<QCheckBox>(Frame_Level, "CheckBox_LevelPro")),
      Frame_Status(NamedControl<QGroupBox>(this, "Frame_Status")),
      OptionButton_StatusUnanswered(
          NamedControl<QRadioButton>(Frame_Status, "OptionButton_StatusUnanswered")),
      OptionButton_StatusOpen(NamedControl<QRadioButton>(Frame_Status, "OptionButton_StatusOpen")),
      OptionButton_StatusAll(NamedControl<QRadioButton>(Frame_Status, "OptionButton_StatusAll")),
      Label_Keyword(NamedControl<QLabel>(this, "Label_Keyword")),
      TextBox_Keyword(NamedControl<QLineEdit>(this, "TextBox_Keyword")),
      Label_Count(NamedControl<QLabel>(this, "Label_Count")),
      ComboBox_Count(NamedControl<QComboBox>(this, "ComboBox_Count")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")),
      CommandButton_DownloadQuestions(NamedControl<QPushButton>(this, "CommandButton_DownloadQuestions")),
      CommandButton_Cancel(NamedControl<QPushButton>(this, "CommandButton_Cancel")), m_window(window) {
    // Fills CheckBox_Field in index order 0 to 7 from the names CheckBox_Field1 to
    // CheckBox_Field8.
    for (int i = 1; i <= 8; ++i)
        CheckBox_Field << NamedControl<QCheckBox>(Frame_Fields, "CheckBox_Field" + QString::number(i));
    Label_gt->setText(QStringLiteral(">"));
    ListBox_LanguagePairs->setSelectionMode(QAbstractItemView::SingleSelection);
    // Columns 2 and 3 carry the LCIDs that ChangeLang, AddLanguagePair and SaveLanguagePairs read;
    // only the names in columns 0 and 1 are seen.
    ListBox_LanguagePairs->setColumnHidden(2, true);
    ListBox_LanguagePairs->setColumnHidden(3, true);
    ListBox_LanguagePairs->header()->setSectionResizeMode(QHeaderView::Stretch);
    ListBox_LanguagePairs->setMinimumHeight(90);
    for (QComboBox* combo : {ComboBox_SourceLang, ComboBox_TargetLang})
        combo->setMinimumWidth(170);
    // Enter starts the download from anywhere but the buttons.
    CommandButton_DownloadQuestions->setDefault(true);

    auto* groups = new QHBoxLayout(Frame_Groups);
    for (QRadioButton* option :
         {OptionButton_GroupsPublicOnly, OptionButton_GroupsTeamsOnly, OptionButton_GroupsAll})
        groups->addWidget(option);
    groups->addStretch();

    // Add and Remove stand in column 0 beside the combos and the list; the list spans rows 1 and 2
    // so that Remove sits under the Languages label.
    auto* languages = new QGridLayout(Frame_Languages);
    auto* combos = new QHBoxLayout;
    combos->addWidget(ComboBox_SourceLang, 1);
    combos->addWidget(Label_gt);
    combos->addWidget(ComboBox_TargetLang, 1);
    languages->addWidget(CommandButton_AddLangPair, 0, 0);
    languages->addLayout(combos, 0, 1);
    languages->addWidget(Label_Languages, 1, 0, Qt::AlignTop);
    languages->addWidget(ListBox_LanguagePairs, 1, 1, 2, 1);
    languages->addWidget(CommandButton_DeleteLanguagePair, 2, 0, Qt::AlignTop);
    languages->setColumnStretch(1, 1);

    auto* fields = new QGridLayout(Frame_Fields);
    // Two columns of four: row i % 4, column i / 4, so i = 5 (Field6) lands in row 1, column 1.
    for (int i = 0; i < 8; ++i)
        fields->addWidget(CheckBox_Field[i], i % 4, i / 4);

    auto* level = new QHBoxLayout(Frame_Level);
    level->addWidget(CheckBox_LevelEasy);
    level->addWidget(CheckBox_LevelPro);
    level->addStretch();

    auto* status = new QHBoxLayout(Frame_Status);
    for (QRadioButton* option :
         {OptionButton_StatusUnanswered, OptionButton_StatusOpen, OptionButton_StatusAll})
        status->addWidget(option);
    status->addStretch();

    auto* filters = new QGridLayout;
    filters->addWidget(Label_Keyword, 0, 0);
    filters->addWidget(TextBox_Keyword, 0, 1);
    filters->addWidget(Label_Count, 1, 0);
    filters->addWidget(ComboBox_Count, 1, 1, Qt::AlignLeft);
    filters->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CommandButton_Help);
    buttons->addStretch();
    buttons->addWidget(CommandButton_DownloadQuestions);
    buttons->addStretch();
    buttons->addWidget(CommandButton_Cancel);

    auto* layout = new QVBoxLayout(this);
    for (QWidget* frame : {Frame_Groups, Frame_Languages, Frame_Fields, Frame_Level, Frame_Status})
        layout->addWidget(frame);
    layout->addLayout(filters);
    layout->addLayout(buttons);

    // These connections exist before UserForm_Initialize, so the rule of at least one checked box
    // also holds while the stored flags are restored.
    for (QCheckBox* box : CheckBox_Field)
        connect(box, &QCheckBox::toggled, this, [this, box] { CheckFields(box); });
    for (QCheckBox* box : {CheckBox_LevelEasy, CheckBox_LevelPro})
        connect(box, &QCheckBox::toggled, this, [this, box] { CheckLevel(box); });
    connect(CommandButton_AddLangPair, &QPushButton::clicked, this,
            &DownloadQuestions::CommandButton_AddLangPair_Click);
    // Remove takes the pair chosen, and is offered only while one is.
    ListChoice::EnableWhileChosen(ListBox_LanguagePairs, {CommandButton_DeleteLanguagePair});
    connect(CommandButton_DeleteLanguagePair, &QPushButton::clicked, this,
            &DownloadQuestions::CommandButton_DeleteLanguagePair_Click);
    connect(CommandButton_DownloadQuestions, &QPushButton::clicked, this,
            &DownloadQuestions::CommandButton_DownloadQuestions_Click);
    connect(CommandButton_Cancel, &QPushButton::clicked, this,
            &DownloadQuestions::CommandButton_Cancel_Click);
    // Esc is the Cancel button, which keeps the filter; the close box does not.
    SetEscapeAction([this] { CommandButton_Cancel_Click(); });
    connect(CommandButton_Help, &QPushButton::clicked, this, &DownloadQuestions::CommandButton_Help_Click);

    const QString dialogs = QStringLiteral("Dialogs");
    QList<CaptionRow> captions = {
        {this, Group, QStringLiteral("Title_DownloadQuestions")},
        {Frame_Groups, Group, QStringLiteral("Frame_Groups")},
        {OptionButton_GroupsPublicOnly, Group, QStringLiteral("PublicQuestions")},
        {OptionButton_GroupsTeamsOnly, Group, QStringLiteral("TeamQuestions")},
        {OptionButton_GroupsAll, Group, QStringLiteral("AllQuestions")},
        {Frame_Languages, Group, QStringLiteral("Frame_Languages")},
        {CommandButton_AddLangPair, Group, QStringLiteral("Button_Add")},
        {Label_Languages, Group, QStringLiteral("Label_LangPairs")},
        {CommandButton_DeleteLanguagePair, dialogs, QStringLiteral("Button_RemoveL")},
        {Frame_Fields, Group, QStringLiteral("Frame_Fields")},
        {Frame_Level, Group, QStringLiteral("Level")},
        {CheckBox_LevelEasy, Group, QStringLiteral("Easy")},
        {CheckBox_LevelPro, Group, QStringLiteral("Pro")},
        {Frame_Status, Group, QStringLiteral("Status")},
        {OptionButton_StatusUnanswered, Group, QStringLiteral("UnansweredQuestions")},
        {OptionButton_StatusOpen, Group, QStringLiteral("UngradedQuestions")},
        {OptionButton_StatusAll, Group, QStringLiteral("AllQuestions")},
        {Label_Keyword, Group, QStringLiteral("Label_Keyword")},
        {Label_Count, Group, QStringLiteral("Label_NoOfQuestions")},
        {CommandButton_Help, dialogs, QStringLiteral("Button_Help")},
        {CommandButton_DownloadQuestions, Group, QStringLiteral("Button_DownloadQuestions")},
        {CommandButton_Cancel, dialogs, QStringLiteral("Button_Cancel")},
    };
    // Appended after the fixed rows so each field box gets its key by the same index as
    // CheckBox_Field.
    for (int i = 0; i < 8; ++i)
        captions.append({CheckBox_Field[i], Group, QString::fromLatin1(FieldKeys[i])});
    SetCaptionRows(captions);
    FinishControls();
    // Restoring comes last, once the controls, their layout, their connections and their captions
    // are in place.
    UserForm_Initialize();
}

void DownloadQuestions::ChangeLang(int& language) {
    DialogBase::ChangeLang(language);
    // The pairs and counts are named in the interface language too.
    for (int row = 0; row < ListBox_LanguagePairs->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = ListBox_LanguagePairs->topLevelItem(row);
        item->setText(0,
                      ShownText::FieldLine(Language::GetLanguageNameByLCID(item->text(2).toInt(), language)));
        item->setText(1,
                      ShownText::FieldLine(Language::GetLanguageNameByLCID(item->text(3).toInt(), language)));
    }
    // An empty count list means UserForm_Initialize has not filled it yet, and then it is not
    // built here.
    if (ComboBox_Count->count() > 0)
        FillCountList(language);
}

void DownloadQuestions::FillCountList(int language) {
    // The choice is taken by position before clearing and set again after refilling, which works
    // because CountRows keeps a fixed order; on a first fill it is -1 and the list stays unchosen.
    const int selected = ComboBox_Count->currentIndex();
    ComboBox_Count->clear();
    // Each count's text may come from a language file: a field of its row.
    for (const auto& row : CountRows)
        ComboBox_Count->addItem(
            ShownText::FieldLine(TextElements::GetText(language, Group, QString::fromLatin1(row.key))),
            QString::fromLatin1(row.code));
    ComboBox_Count->setCurrentIndex(selected);
}

// Restores every control from Section, using defaults when a value is missing: all origins, all
// fields, both levels, all statuses, no pairs, the first count and an empty keyword.
void DownloadQuestions::UserForm_Initialize() {
    const int language = TextElements::CurrentMenuLanguage();
    SetOptions(OptionButton_GroupsPublicOnly, OptionButton_GroupsTeamsOnly, OptionButton_GroupsAll,
               BoolSetting("GroupsPublicOnly", "False"), BoolSetting("GroupsTeamsOnly", "False"),
               BoolSetting("GroupsAll", "True"));

    // The names are those of the interface language, also when the table was last built for another.
    Language::FillLanguageTable(0, language, false);
    // Each combo selects the language stored under its LCID setting; -1 is the default when none
    // is stored.
    Language::FillLanguageList(ComboBox_SourceLang, language);
    ComboBox_SourceLang->setCurrentIndex(Language::SelectListLanguageByLCID(
        language, Variables::GetSetting(Variables::SettingInteger, Section, "SourceLangID", "-1").toInt(),
        ComboBox_SourceLang));
    Language::FillLanguageList(ComboBox_TargetLang, language);
    ComboBox_TargetLang->setCurrentIndex(Language::SelectListLanguageByLCID(
        language, Variables::GetSetting(Variables::SettingInteger, Section, "TargetLangID", "-1").toInt(),
        ComboBox_TargetLang));

    // Pairs are restored before the flags, and each pair is named in the current interface
    // language.
    InitializeLanguagePairs();
    for (int i = 0; i < 8; ++i)
        CheckBox_Field[i]->setChecked(BoolSetting("Field" + QString::number(i + 1), "True"));
    CheckBox_LevelEasy->setChecked(BoolSetting("LevelEasy", "True"));
    CheckBox_LevelPro->setChecked(BoolSetting("LevelPro", "True"));
    SetOptions(OptionButton_StatusUnanswered, OptionButton_StatusOpen, OptionButton_StatusAll,
               BoolSetting("StatusUnanswered", "False"), BoolSetting("StatusOpen", "False"),
               BoolSetting("StatusAll", "True"));

    // Cleared first so FillCountList's restore of the old position finds nothing, and the stored
    // code then picks the row.
    ComboBox_Count->clear();
    FillCountList(language);
    // The stored count code is matched against the item data; no match, including an empty
    // setting, leaves row 0. Example: "week" selects row 4.
    const QString count = TextSetting("Count");
    int countRow = 0;
    for (int row = 0; row < ComboBox_Count->count(); ++row) {
        if (ComboBox_Count->itemData(row).toString() == count) {
            countRow = row;
            break;
        }
    }
    ComboBox_Count->setCurrentIndex(countRow);
    TextBox_Keyword->setText(TextSetting("Keyword"));
}

// Runs on every toggle of a field box; when it unchecks the only checked box, it checks that box
// again, so at least one field stays chosen.
void DownloadQuestions::CheckFields(QCheckBox* clicked) {
    if (clicked->isChecked())
        return;
    // Any other box still checked allows the uncheck.
    for (QCheckBox* box : CheckBox_Field)
        if (box->isChecked())
            return;
    // The re-check toggles the box again, and that second call returns at once because the box is
    // checked.
    clicked->setChecked(true);
}

// Same rule for the two levels: unchecking the last checked one turns it back on.
void DownloadQuestions::CheckLevel(QCheckBox* clicked) {
    if (!clicked->isChecked() && !CheckBox_LevelEasy->isChecked() && !CheckBox_LevelPro->isChecked())
        clicked->setChecked(true);
}

// A pair already listed with the same source and target LCIDs is dropped without notice; names and
// codes for new rows are written as in ChangeLang.
void DownloadQuestions::AddLanguagePair(qint32 source, qint32 target) {
    for (int row = 0; row < ListBox_LanguagePairs->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = ListBox_LanguagePairs->topLevelItem(row);
        bool sourceOk = false;
        bool targetOk = false;
        const qint32 rowSource = item->text(2).toInt(&sourceOk);
        const qint32 rowTarget = item->text(3).toInt(&targetOk);
        // Rows whose hidden codes do not parse never count as duplicates.
        if (sourceOk && targetOk && rowSource == source && rowTarget == target)
            return;
    }
    const int language = TextElements::CurrentMenuLanguage();
    auto* item = new QTreeWidgetItem(ListBox_LanguagePairs);
    // A language file names the languages: each name is a field of its cell.
    item->setText(0, ShownText::FieldLine(Language::GetLanguageNameByLCID(source, language)));
    item->setText(1, ShownText::FieldLine(Language::GetLanguageNameByLCID(target, language)));
    item->setText(2, QString::number(source));
    item->setText(3, QString::number(target));
}

// Writes the list as "source,target" entries joined by "|", for example "1033,1031|1036,1033", and
// keeps a row if either code is above 0.
bool DownloadQuestions::SaveLanguagePairs() {
    QStringList entries;
    for (int row = 0; row < ListBox_LanguagePairs->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = ListBox_LanguagePairs->topLevelItem(row);
        if (item->text(2).toInt() > 0 || item->text(3).toInt() > 0)
            entries << item->text(2) + "," + item->text(3);
    }
    // The flag records a refused write so that SaveSettings writes the pairs again; a success
    // clears it.
    m_pairsUnsaved = !Variables::SaveSetting(Section, "LanguagePairs", entries.join('|'));
    return !m_pairsUnsaved;
}

// Rebuilds the list from the stored "source,target|..." text; nothing is stored means no pairs.
void DownloadQuestions::InitializeLanguagePairs() {
    const QString stored = TextSetting("LanguagePairs");
    if (stored.isEmpty())
        return;
    // GetField numbers the fields from 1 up to CountFields.
    for (int i = 1; i <= Variables::CountFields(stored, "|"); ++i) {
        const QString entry = Variables::GetField(stored, i, "|");
        const qint32 source = PositiveWholeNumber(Variables::GetField(entry, 1, ","));
        const qint32 target = PositiveWholeNumber(Variables::GetField(entry, 2, ","));
        // An entry with a missing, non-numeric or non-positive part is skipped. Example:
        // "1033,1031|x,5" restores only the first pair.
        if (source >= 1 && target >= 1)
            AddLanguagePair(source, target);
    }
}

void DownloadQuestions::CommandButton_AddLangPair_Click() {
    // Without a language chosen on both sides there is no pair to add.
    if (ComboBox_SourceLang->currentIndex() < 0 || ComboBox_TargetLang->currentIndex() < 0)
        return;
    const int language = TextElements::CurrentMenuLanguage();
    AddLanguagePair(Language::GetListLanguageLCID(language, ComboBox_SourceLang),
                    Language::GetListLanguageLCID(language, ComboBox_TargetLang));
    // The list is written after each add, even when the pair was a duplicate and the list did not
    // change.
    SettingsWrites::Note(SaveLanguagePairs());
}

void DownloadQuestions::CommandButton_DeleteLanguagePair_Click() {
    // Returns -1 when no row is chosen, and then nothing is removed or written.
    const int chosen = ListChoice::ChosenRow(ListBox_LanguagePairs);
    if (chosen < 0)
        return;
    // takeTopLevelItem hands the row over to the caller, so it is deleted here.
    delete ListBox_LanguagePairs->takeTopLevelItem(chosen);
    SettingsWrites::Note(SaveLanguagePairs());
}

// Writes every control's value to Section and returns true only when every write succeeded.
bool DownloadQuestions::SaveSettings() {
    const int language = TextElements::CurrentMenuLanguage();
    // The pair list is written again only when its last write was refused; otherwise it is already
    // in the store.
    bool saved = !m_pairsUnsaved || SaveLanguagePairs();
    // Each write runs before it is folded in, so one refusal does not stop the later writes.
    const auto keep = [&saved](bool written) { saved = written && saved; };
    keep(Variables::SaveSetting(
        Section, "SourceLangID",
        QString::number(Language::GetListLanguageLCID(language, ComboBox_SourceLang))));
    keep(Variables::SaveSetting(
        Section, "TargetLangID",
        QString::number(Language::GetListLanguageLCID(language, ComboBox_TargetLang))));
    keep(SaveBool("GroupsPublicOnly", OptionButton_GroupsPublicOnly->isChecked()));
    keep(SaveBool("GroupsTeamsOnly", OptionButton_GroupsTeamsOnly->isChecked()));
    keep(SaveBool("GroupsAll", OptionButton_GroupsAll->isChecked()));
    for (int i = 0; i < 8; ++i)
        keep(SaveBool("Field" + QString::number(i + 1), CheckBox_Field[i]->isChecked()));
    keep(SaveBool("LevelEasy", CheckBox_LevelEasy->isChecked()));
    keep(SaveBool("LevelPro", CheckBox_LevelPro->isChecked()));
    keep(SaveBool("StatusUnanswered", OptionButton_StatusUnanswered->isChecked()));
    keep(SaveBool("StatusOpen", OptionButton_StatusOpen->isChecked()));
    keep(SaveBool("StatusAll", OptionButton_StatusAll->isChecked()));
    keep(Variables::SaveSetting(Section, "Keyword", TextBox_Keyword->text()));
    // Saves the code of the chosen count, not its shown text; with no row chosen the invalid data
    // becomes an empty string.
    keep(Variables::SaveSetting(Section, "Count", ComboBox_Count->currentData().toString()));
    return saved;
}

void DownloadQuestions::CommandButton_DownloadQuestions_Click() {
    // The download reads the filter from the settings: with a refused write it would not be
    // the filter on the screen.
    if (!SettingsWrites::Note(SaveSettings()))
        return;
    // Without at least one pair or a chosen count, an information message takes the place of the
    // download, and the dialog stays open.
    if (ListBox_LanguagePairs->topLevelItemCount() == 0 || ComboBox_Count->currentIndex() < 0) {
        const int language = TextElements::CurrentMenuLanguage();
        // The message text is put in the shared message slot before the box shows it.
        TextElements::MessageText() = TextElements::GetText(language, Group, "NotDefined");
        MessageBoxUnicode::MsgBoxW(TextElements::MessageText(), MessageBoxUnicode::Information,
                                   TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
        return;
    }
    // The dialog stays open here.
    m_window->DownloadNewQuestions(false);
}

void DownloadQuestions::CommandButton_Cancel_Click() {
    // The filter is kept for the next download even when the user cancels; Cancel closes all the
    // same when the store refuses it (the refusal is told), since nothing would be downloaded.
    SettingsWrites::Note(SaveSettings());
    reject();
}
