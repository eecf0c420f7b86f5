/*
 * Builds the language file editor's search dialog as two tab pages: one search field on the first
 * page, and one field for the source and one for the translation on the second. The two option
 * boxes and the buttons sit below the pages. Construction lays out and captions the controls, then
 * loads the check boxes from settings. The first activation picks the page and focuses its first
 * field. OK saves the page and the options, calls the editor's search while the dialog is still
 * open, and only then closes it.
 */
#include "localize/SearchText.h"

#include "common/NamedControl.h"
#include "common/SettingsWrites.h"
#include "common/Variables.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The settings group of every value read and written here.
const QString General = QStringLiteral("General");

// Writes booleans in the same "True"/"False" form that the reads take as their default.
QString trueFalse(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

SearchText::SearchText(DialogHost* host, std::function<void()> executeSearch, QWidget* parent)
    : DialogBase(QStringLiteral("SearchText"), QStringLiteral("Dialog_SearchForText"), host, parent),
      MultiPage1(NamedControl<QTabWidget>(this, "MultiPage1")),
      Label_TextSearched(NamedControl<QLabel>(this, "Label_TextSearched")),
      TextBox_TextSearched(NamedControl<QLineEdit>(this, "TextBox_TextSearched")),
      Label_TextSearched1(NamedControl<QLabel>(this, "Label_TextSearched1")),
      TextBox_TextSearched1(NamedControl<QLineEdit>(this, "TextBox_TextSearched1")),
      Label_TextSearched2(NamedControl<QLabel>(this, "Label_TextSearched2")),
      TextBox_TextSearched2(NamedControl<QLineEdit>(this, "TextBox_TextSearched2")),
      CheckBox_CaseSensitive(NamedControl<QCheckBox>(this, "CheckBox_CaseSensitive")),
      CheckBox_WholeWordsOnly(NamedControl<QCheckBox>(this, "CheckBox_WholeWordsOnly")),
      CommandButton_OK(NamedControl<QPushButton>(this, "CommandButton_OK")),
      CommandButton_Cancel(NamedControl<QPushButton>(this, "CommandButton_Cancel")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")),
      m_executeSearch(std::move(executeSearch)) {
    auto* normalPage = new QWidget;
    normalPage->setObjectName(QStringLiteral("Page1"));
    auto* normal = new QVBoxLayout(normalPage);
    normal->addWidget(Label_TextSearched);
    normal->addWidget(TextBox_TextSearched);
    normal->addStretch();
    auto* advancedPage = new QWidget;
    advancedPage->setObjectName(QStringLiteral("Page2"));
    auto* advanced = new QVBoxLayout(advancedPage);
    advanced->addWidget(Label_TextSearched1);
    advanced->addWidget(TextBox_TextSearched1);
    advanced->addWidget(Label_TextSearched2);
    advanced->addWidget(TextBox_TextSearched2);
    advanced->addStretch();
    // The tabs are added without titles; the caption rows below give the pages their texts by the
    // keys "MultiPage1(0)" and "MultiPage1(1)".
    MultiPage1->addTab(normalPage, QString());
    MultiPage1->addTab(advancedPage, QString());

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CommandButton_Help);
    buttons->addStretch();
    buttons->addWidget(CommandButton_OK);
    buttons->addWidget(CommandButton_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MultiPage1);
    layout->addWidget(CheckBox_CaseSensitive);
    layout->addWidget(CheckBox_WholeWordsOnly);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    // OK is the default button, so Enter in a search field starts the search.
    CommandButton_OK->setDefault(true);

    connect(CommandButton_OK, &QPushButton::clicked, this, &SearchText::CommandButton_OK_Click);
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &SearchText::CommandButton_Cancel_Click);
    connect(CommandButton_Help, &QPushButton::clicked, this, &SearchText::CommandButton_Help_Click);

    // The dialog's own texts come from its group, and those of the three buttons from the shared
    // group "Dialogs".
    const QString group = QStringLiteral("Dialog_SearchForText");
    const QString dialogs = QStringLiteral("Dialogs");
    SetCaptionRows({
        {this, group, QStringLiteral("Caption")},
        {normalPage, group, QStringLiteral("MultiPage1(0)")},
        {advancedPage, group, QStringLiteral("MultiPage1(1)")},
        {Label_TextSearched, group, QStringLiteral("Label_TextSearched")},
        {Label_TextSearched1, group, QStringLiteral("Label_TextSearchedInSourceText")},
        {Label_TextSearched2, group, QStringLiteral("Label_TextSearchedInTranslation")},
        {CommandButton_OK, dialogs, QStringLiteral("Button_OK")},
        {CommandButton_Cancel, dialogs, QStringLiteral("Button_Cancel")},
        {CommandButton_Help, dialogs, QStringLiteral("Button_Help")},
        {CheckBox_CaseSensitive, group, QStringLiteral("CheckBox_CaseSensitive")},
        {CheckBox_WholeWordsOnly, group, QStringLiteral("CheckBox_WholeWordsOnly")},
    });
    FinishControls();
    // Only the two check boxes are loaded here. The page depends on FromLocalizeEdit, which the
    // editor sets after construction, so it waits for FirstActivation.
    UserForm_Initialize();
}

void SearchText::UserForm_Initialize() {
    // Only the localize keys are read; without a stored value each box starts unchecked.
    CheckBox_CaseSensitive->setChecked(
        Variables::GetSetting(Variables::SettingBoolean, General,
                              QStringLiteral("TextSearchCaseSensitiveLocalize"), QStringLiteral("False"))
            .toBool());
    CheckBox_WholeWordsOnly->setChecked(
        Variables::GetSetting(Variables::SettingBoolean, General,
                              QStringLiteral("TextSearchWholeWordsOnlyLocalize"), QStringLiteral("False"))
            .toBool());
}

void SearchText::FirstActivation() {
    const QString key =
        FromLocalizeEdit ? QStringLiteral("TextSearchModeLocalize") : QStringLiteral("TextSearchMode");
    // Any stored value other than 1, including a missing one through the default "0", opens the
    // first page.
    const int page =
        Variables::GetSetting(Variables::SettingInteger, General, key, QStringLiteral("0")).toInt();
    MultiPage1->setCurrentIndex(page == 1 ? 1 : 0);
    (page == 1 ? TextBox_TextSearched1 : TextBox_TextSearched)->setFocus();
}

void SearchText::CommandButton_OK_Click() {
    // Each save's result is passed to Note while this action object lives, and Tell is called once
    // after all three saves, before the search runs.
    SettingsWrites::Action writes;
    // The page is stored under the localize key whatever FromLocalizeEdit says.
    SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("TextSearchModeLocalize"),
                                                QString::number(MultiPage1->currentIndex())));
    SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("TextSearchCaseSensitiveLocalize"),
                                                trueFalse(CheckBox_CaseSensitive->isChecked())));
    SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("TextSearchWholeWordsOnlyLocalize"),
                                                trueFalse(CheckBox_WholeWordsOnly->isChecked())));
    writes.Tell();
    // The search runs before accept, so it can still read the fields and check boxes of the open
    // dialog; without a search, OK only saves and closes.
    if (m_executeSearch)
        m_executeSearch();
    accept();
}

void SearchText::CommandButton_Cancel_Click() {
    // Closes without saving any setting.
    reject();
}
