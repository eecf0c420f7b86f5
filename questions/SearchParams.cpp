/*
 * A three-page dialog of search options: the service's search options, the language resources of
 * the question's language pair, and web search engines. It loads its boxes from the "Search"
 * settings and keeps dependent controls enabled after the boxes they follow. On OK it saves the
 * settings, writes the ticked engines back into two catalogues and starts the search through the
 * window. UserForm_Initialize loads the values and then runs the click rules, so that enabled
 * states, list colours and tab captions match them. The two lists are filled from catalogue
 * elements held in QuestionNode, TranslationEnginesNode and SearchEnginesNode, and each row keeps
 * a hidden copy of its tick.
 */
#include "questions/SearchParams.h"

#include "common/DOM_XML_parser.h"
#include "common/MessageBoxUnicode.h"
#include "common/Miscelleanous.h"
#include "common/Mouse.h"
#include "common/NamedControl.h"
#include "common/SettingsWrites.h"
#include "common/StringsFunctions.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/UnbrokenRuns.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString Section = QStringLiteral("Search");
// The text group of the dialog's captions, page names and messages.
const QString Group = QStringLiteral("Dialog_MorvTreva");

// The columns of the two engine lists.
enum Column { DisplayName = 0, TypeName = 1, Key = 2, SavedCheck = 3 };

// Tab indices, in the order BuildControls adds the pages.
enum Page { ServicePage = 0, ResourcesPage = 1, EnginesPage = 2 };

QString ownText(const char* key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), Group, QLatin1String(key));
}

// The text is stored in TextElements::MessageText before the box shows it, under the information
// title in the current menu language.
void showMessage(const char* key, int style) {
    TextElements::MessageText() = ownText(key);
    MessageBoxUnicode::MsgBoxW(
        TextElements::MessageText(), style,
        TextElements::GetMsgBoxTitle(TextElements::TitleInfo, TextElements::CurrentMenuLanguage()));
}

bool readBoolean(const char* key, const char* defaultText) {
    return Variables::GetSetting(Variables::SettingBoolean, Section, QLatin1String(key), QLatin1String(defaultText))
        .toBool();
}

// Writes "True" or "False" and hands the write's result to SettingsWrites::Note, the same path the
// OK handler uses for its text values.
void saveBoolean(const char* key, const QCheckBox* box) {
    SettingsWrites::Note(Variables::SaveSetting(
        Section, QLatin1String(key), box->isChecked() ? QStringLiteral("True") : QStringLiteral("False")));
}

// Enables `control` after `box`: its Enabled becomes the box's value.
void enableAfter(QWidget* control, const QCheckBox* box) {
    control->setEnabled(box->isChecked());
}

// The code under which the translation catalogue files a language.
QString catalogueCode(const QString& code) {
    // Apart from the two listed codes, every code comes back as it is, the empty one included.
    // FillTranslationResourcesList treats an empty code as no pair.
    if (code == QLatin1String("..."))
        return QStringLiteral("scc");
    if (code == QLatin1String(".cr"))
        return QStringLiteral("scr");
    return code;
}

QTreeWidget* engineList(QWidget* parent, const char* name) {
    auto* list = NamedControl<QTreeWidget>(parent, name);
    // There are four columns, but only the name and type show. The key and the saved tick travel
    // hidden in each row. With NoSelection, the checkbox is the only way to mark a row.
    list->setColumnCount(4);
    list->setColumnHidden(Key, true);
    list->setColumnHidden(SavedCheck, true);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->header()->setSectionResizeMode(QHeaderView::Stretch);
    return list;
}

void addEngineRow(QTreeWidget* list, const QString& display, const QString& type, const QString& key,
                  bool checked) {
    // The service names the engines: a row shows their names within the bound of a line, and keeps
    // the key whole.
    auto* row = new QTreeWidgetItem(
        list, QStringList{ShownText::FieldLine(display), ShownText::FieldLine(type), key, QString()});
    // Rows are checkable but not selectable. The tick lives in the DisplayName column, where every
    // helper reads it. SavedCheck starts empty, which restoreChecks reads as unticked.
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    row->setCheckState(DisplayName, checked ? Qt::Checked : Qt::Unchecked);
}

bool anyRowChecked(const QTreeWidget* list) {
    // An empty list gives false.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->checkState(DisplayName) == Qt::Checked)
            return true;
    }
    return false;
}

void saveChecks(QTreeWidget* list) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        // A ticked row stores "1", and an unticked one stores the empty text.
        row->setText(SavedCheck, row->checkState(DisplayName) == Qt::Checked ? QStringLiteral("1") : QString());
    }
}

void restoreChecks(QTreeWidget* list) {
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = list->topLevelItem(i);
        // Anything but "1" in the hidden column unticks the row.
        row->setCheckState(DisplayName, row->text(SavedCheck) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
    }
}

// Each row's tick as the "selected" of its engine's entry, found below `catalogue` by the names
// `pair` and the row's key: the service names the engines, and a name is no path.
void writeBackChecks(const QTreeWidget* list, const QDomElement& catalogue, QStringList pair) {
    // An empty slot is appended and overwritten with each row's key, so every lookup walks the
    // pair and then the key. For example, {"en", "de"} plus the key "engine" gives {"en", "de",
    // "engine"}. An empty pair looks up the key alone.
    pair.append(QString());
    for (int i = list->topLevelItemCount() - 1; i >= 0; --i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        pair.last() = row->text(Key);
        QDomElement entry = DOM_XML_parser::GetXMLNodeByNames(catalogue, pair);
        // A row whose entry is not found in the catalogue is skipped. A ticked row writes
        // selected="1", and an unticked one writes "0".
        if (!entry.isNull())
            entry.setAttribute(QStringLiteral("selected"), row->checkState(DisplayName) == Qt::Checked
                                                               ? QStringLiteral("1")
                                                               : QStringLiteral("0"));
    }
}

void setListBackground(QTreeWidget* list, const QColor& colour) {
    // Only the Base role changes, which is the background behind the rows.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, colour);
    list->setPalette(palette);
}

// The system window colour for a list whose search is on, the button face for one that is off.
QColor listColour(bool on) {
    return QApplication::palette().color(on ? QPalette::Base : QPalette::Button);
}

} // namespace

SearchParams::SearchParams(SearchParamsWindow& window, DialogHost* host, QWidget* parent)
    : DialogBase(QStringLiteral("SearchParams"), QStringLiteral("Dialog_SearchParams"), host, parent),
      m_window(window) {
    BuildControls();

    // The handlers are tied to clicked, which a user's click emits but setChecked does not.
    // Loading values therefore runs no rule, and UserForm_Initialize calls the rules itself.
    connect(CheckBox_Treva, &QCheckBox::clicked, this, &SearchParams::CheckBox_Treva_Click);
    connect(CheckBox_Edited, &QCheckBox::clicked, this, &SearchParams::CheckBox_Edited_Click);
    connect(CheckBox_Unedited, &QCheckBox::clicked, this, &SearchParams::CheckBox_Unedited_Click);
    connect(CheckBox_MinMatchValue, &QCheckBox::clicked, this, &SearchParams::CheckBox_MinMatchValue_Click);
    connect(CheckBox_RestrictInternetSearchToLangs, &QCheckBox::clicked, this,
            &SearchParams::CheckBox_RestrictInternetSearchToLangs_Click);
    connect(CheckBox_LanguageResources, &QCheckBox::clicked, this,
            &SearchParams::CheckBox_LanguageResources_Click);
    connect(CheckBox_SearchEngines, &QCheckBox::clicked, this, &SearchParams::CheckBox_SearchEngines_Click);
    // editingFinished fires on Return and on losing focus. The handlers check isModified so that
    // an unchanged box is not validated again.
    connect(TextBox_MinMatchValue, &QLineEdit::editingFinished, this,
            &SearchParams::TextBox_MinMatchValue_AfterUpdate);
    connect(TextBox_MaxNo, &QLineEdit::editingFinished, this, &SearchParams::TextBox_MaxNo_AfterUpdate);
    connect(CommandButton_OK, &QPushButton::clicked, this, &SearchParams::CommandButton_OK_Click);
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &SearchParams::CommandButton_Cancel_Click);
    connect(CommandButton_Help, &QPushButton::clicked, this, &SearchParams::CommandButton_Help_Click);

    const QString dialogs = QStringLiteral("Dialogs");
    // Each control is paired with its text group and key. The Help button is not listed because
    // ChangeLang captions it, and the tab texts come from SetPageCaption.
    SetCaptionRows({
        {this, Group, QStringLiteral("Title_SearchParams")},
        {CommandButton_OK, Group, QStringLiteral("Button_ExecuteSearch")},
        {CommandButton_Cancel, dialogs, QStringLiteral("Button_Cancel")},
        {CheckBox_LanguageResources, Group, QStringLiteral("CheckBox_LanguageResources")},
        {CheckBox_LanguageResourcesBidirectional, Group, QStringLiteral("CheckBox_LangResBidirectional")},
        {CheckBox_SearchEngines, Group, QStringLiteral("CheckBox_SearchEngines")},
        {CheckBox_RestrictInternetSearchToLangs, Group, QStringLiteral("CheckBox_RestrictSearchToLangs")},
        {CheckBox_RestrictInternetSearchToLangsBoth, Group, QStringLiteral("CheckBox_SearchBothLangs")},
        {CheckBox_MaxNo, Group, QStringLiteral("CheckBox_MaxNoOfResults")},
        {CheckBox_Treva, Group, QStringLiteral("CheckBox_TrevaResources")},
        {CheckBox_Edited, Group, QStringLiteral("CheckBox_Edited")},
        {CheckBox_Unedited, Group, QStringLiteral("CheckBox_Unedited")},
        {CheckBox_CaseSensitive, Group, QStringLiteral("CheckBox_CaseSensitive")},
        {CheckBox_ClosedOnly, Group, QStringLiteral("CheckBox_ClosedOnly")},
        {CheckBox_MinMatchValue, Group, QStringLiteral("CheckBox_MinMatchValue")},
        {CheckBox_RestrictToField, Group, QStringLiteral("CheckBox_RestrictToField")},
        {CheckBox_RestrictToLevel, Group, QStringLiteral("CheckBox_RestrictToLevel")},
        {CheckBox_WholeWordsOnly, Group, QStringLiteral("CheckBox_WholeWordsOnly")},
        {CheckBox_Bidirectional, Group, QStringLiteral("CheckBox_Bidirectional")},
    });
    FinishControls();
}

void SearchParams::BuildControls() {
    MultiPage1 = NamedControl<QTabWidget>(this, "MultiPage1");
    auto* servicePage = new QWidget;
    auto* resourcesPage = new QWidget;
    auto* enginesPage = new QWidget;
    servicePage->setObjectName(QStringLiteral("Page_Treva"));
    resourcesPage->setObjectName(QStringLiteral("Page_LanguageResources"));
    enginesPage->setObjectName(QStringLiteral("Page_SearchEngines"));
    // The pages are added in Page order, so ServicePage, ResourcesPage and EnginesPage index them.
    // Their texts stay empty until SetPageCaption writes them.
    MultiPage1->addTab(servicePage, QString());
    MultiPage1->addTab(resourcesPage, QString());
    MultiPage1->addTab(enginesPage, QString());

    // Page 0: the service's databases and glossaries.
    CheckBox_Treva = NamedControl<QCheckBox>(servicePage, "CheckBox_Treva");
    Frame_Treva = NamedControl<QGroupBox>(servicePage, "Frame_Treva");
    CheckBox_Edited = NamedControl<QCheckBox>(Frame_Treva, "CheckBox_Edited");
    CheckBox_Unedited = NamedControl<QCheckBox>(Frame_Treva, "CheckBox_Unedited");
    CheckBox_ClosedOnly = NamedControl<QCheckBox>(Frame_Treva, "CheckBox_ClosedOnly");
    CheckBox_RestrictToField = NamedControl<QCheckBox>(Frame_Treva, "CheckBox_RestrictToField");
    CheckBox_RestrictToLevel = NamedControl<QCheckBox>(Frame_Treva, "CheckBox_RestrictToLevel");
    CheckBox_WholeWordsOnly = NamedControl<QCheckBox>(Frame_Treva, "CheckBox_WholeWordsOnly");
    CheckBox_CaseSensitive = NamedControl<QCheckBox>(Frame_Treva, "CheckBox_CaseSensitive");
    CheckBox_MinMatchValue = NamedControl<QCheckBox>(Frame_Treva, "CheckBox_MinMatchValue");
    TextBox_MinMatchValue = NamedControl<QLineEdit>(Frame_Treva, "TextBox_MinMatchValue");
    CheckBox_Bidirectional = NamedControl<QCheckBox>(Frame_Treva, "CheckBox_Bidirectional");
    {
        auto* options = new QGridLayout(Frame_Treva);
        options->addWidget(CheckBox_Edited, 0, 0);
        options->addWidget(CheckBox_Unedited, 0, 1);
        // The Edited and Unedited boxes share the first row, and every later option spans both
        // columns.
        options->addWidget(CheckBox_ClosedOnly, 1, 0, 1, 2);
        options->addWidget(CheckBox_RestrictToField, 2, 0, 1, 2);
        options->addWidget(CheckBox_RestrictToLevel, 3, 0, 1, 2);
        options->addWidget(CheckBox_WholeWordsOnly, 4, 0, 1, 2);
        options->addWidget(CheckBox_CaseSensitive, 5, 0, 1, 2);
        auto* match = new QHBoxLayout;
        match->addWidget(CheckBox_MinMatchValue);
        match->addWidget(TextBox_MinMatchValue);
        match->addStretch();
        options->addLayout(match, 6, 0, 1, 2);
        options->addWidget(CheckBox_Bidirectional, 7, 0, 1, 2);
        auto* page = new QVBoxLayout(servicePage);
        page->addWidget(CheckBox_Treva);
        page->addWidget(Frame_Treva);
        page->addStretch();
    }

    // Page 1: the language resources of the question's pair.
    CheckBox_LanguageResources = NamedControl<QCheckBox>(resourcesPage, "CheckBox_LanguageResources");
    CheckBox_LanguageResourcesBidirectional =
        NamedControl<QCheckBox>(resourcesPage, "CheckBox_LanguageResourcesBidirectional");
    ListBox_LanguageResources = engineList(resourcesPage, "ListBox_LanguageResources");
    {
        auto* page = new QVBoxLayout(resourcesPage);
        page->addWidget(CheckBox_LanguageResources);
        page->addWidget(CheckBox_LanguageResourcesBidirectional);
        // The stretch factor 1 gives the list all of the page's spare height.
        page->addWidget(ListBox_LanguageResources, 1);
    }

    // Page 2: web search engines.
    CheckBox_SearchEngines = NamedControl<QCheckBox>(enginesPage, "CheckBox_SearchEngines");
    CheckBox_RestrictInternetSearchToLangs =
        NamedControl<QCheckBox>(enginesPage, "CheckBox_RestrictInternetSearchToLangs");
    CheckBox_RestrictInternetSearchToLangsBoth =
        NamedControl<QCheckBox>(enginesPage, "CheckBox_RestrictInternetSearchToLangsBoth");
    CheckBox_MaxNo = NamedControl<QCheckBox>(enginesPage, "CheckBox_MaxNo");
    TextBox_MaxNo = NamedControl<QLineEdit>(enginesPage, "TextBox_MaxNo");
    ListBox_SearchEngines = engineList(enginesPage, "ListBox_SearchEngines");
    {
        auto* page = new QVBoxLayout(enginesPage);
        page->addWidget(CheckBox_SearchEngines);
        page->addWidget(CheckBox_RestrictInternetSearchToLangs);
        page->addWidget(CheckBox_RestrictInternetSearchToLangsBoth);
        auto* maximum = new QHBoxLayout;
        maximum->addWidget(CheckBox_MaxNo);
        maximum->addWidget(TextBox_MaxNo);
        maximum->addStretch();
        page->addLayout(maximum);
        page->addWidget(ListBox_SearchEngines, 1);
    }

    // The numbers have two or three digits.
    for (QLineEdit* box : {TextBox_MinMatchValue, TextBox_MaxNo})
        box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);

    // The design state: the defaults of the settings, but the language resources and the result
    // limit unchecked.
    for (QCheckBox* box : {CheckBox_Treva, CheckBox_Edited, CheckBox_ClosedOnly, CheckBox_RestrictToField,
                           CheckBox_RestrictInternetSearchToLangs})
        box->setChecked(true);
    TextBox_MinMatchValue->setText(QStringLiteral("30"));
    // These are the same values as the settings' defaults for the two numbers.
    TextBox_MaxNo->setText(QStringLiteral("20"));

    CommandButton_OK = NamedControl<QPushButton>(this, "CommandButton_OK");
    CommandButton_Cancel = NamedControl<QPushButton>(this, "CommandButton_Cancel");
    CommandButton_Help = NamedControl<QPushButton>(this, "CommandButton_Help");
    // As the default button, OK answers the Return key.
    CommandButton_OK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CommandButton_OK);
    buttons->addWidget(CommandButton_Cancel);
    buttons->addWidget(CommandButton_Help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MultiPage1, 1);
    layout->addLayout(buttons);
    resize(470, 400);
}

void SearchParams::ChangeLang(int& L) {
    DialogBase::ChangeLang(L);
    // The help button is captioned as the main window's own.
    const QString help = m_window.HelpButtonCaption();
    // When the window gives an empty caption, the dialogs' own "Button_Help" text is used.
    SetCaption(CommandButton_Help,
               help.isEmpty() ? TextElements::GetText(L, QStringLiteral("Dialogs"), QStringLiteral("Button_Help"))
                              : help);
}

QString SearchParams::PageCaption(int page, const QString& name, bool checked) {
    // The check mark U+221A and two spaces lead a ticked page's name, while blanks take its place
    // on an unticked one. The engines page pads differently: "√  name" against " name ". The other
    // pages give "√  name " against " name".
    const QString mark(QChar(0x221A));
    if (page == EnginesPage)
        return checked ? mark + QStringLiteral("  ") + name : QLatin1Char(' ') + name + QLatin1Char(' ');
    return checked ? mark + QStringLiteral("  ") + name + QLatin1Char(' ') : QLatin1Char(' ') + name;
}

void SearchParams::SetPageCaption(int page, const QCheckBox* box) {
    QString name;
    // The service page always shows the fixed name; the other two take their names from the
    // dialog's texts.
    if (page == ServicePage)
        name = QStringLiteral("Treva");
    else
        name = ownText(page == ResourcesPage ? "LanguageResources" : "SearchEngines");
    MultiPage1->setTabText(page, PageCaption(page, name, box->isChecked()));
}

// ---- Initialisation ----

void SearchParams::UserForm_Initialize() {
    // The page the dialog last showed, as the OK handler saves it; when unset, the first page
    // shows.
    const int page = Variables::GetSetting(Variables::SettingInteger, Section, QStringLiteral("MultiPageValue"),
                                           QStringLiteral("0"))
                         .toInt();
    // A page index the dialog does not have leaves the page control as it is.
    if (page >= 0 && page < MultiPage1->count())
        MultiPage1->setCurrentIndex(page);
    // ChangeLang takes the language by reference, hence the local copy.
    int language = TextElements::CurrentMenuLanguage();
    ChangeLang(language);

    CheckBox_LanguageResources->setChecked(readBoolean("Internet", "True"));
    CheckBox_LanguageResourcesBidirectional->setChecked(readBoolean("InternetBidirectional", "False"));
    CheckBox_SearchEngines->setChecked(readBoolean("InternetSearch", "False"));
    CheckBox_RestrictInternetSearchToLangs->setChecked(readBoolean("InternetSearchRestrToLangs", "True"));
    CheckBox_RestrictInternetSearchToLangsBoth->setChecked(readBoolean("InternetSearchBothLangs", "False"));
    CheckBox_MaxNo->setChecked(readBoolean("InternetSearchRestrToMaxNo", "True"));
    // The maximum is read as text and shown as stored; only editing the box validates it.
    TextBox_MaxNo->setText(
        Variables::GetSetting(Variables::SettingText, Section, QStringLiteral("InternetSearchMaxNo"), "20")
            .toString());
    CheckBox_Treva->setChecked(readBoolean("Treva", "True"));
    CheckBox_Edited->setChecked(readBoolean("TrevaEdited", "True"));
    CheckBox_Unedited->setChecked(readBoolean("TrevaUnedited", "False"));
    CheckBox_ClosedOnly->setChecked(readBoolean("TrevaClosedOnly", "True"));
    CheckBox_RestrictToField->setChecked(readBoolean("TrevaRestrictToField", "True"));
    CheckBox_RestrictToLevel->setChecked(readBoolean("TrevaRestrictToLevel", "False"));
    CheckBox_WholeWordsOnly->setChecked(readBoolean("TrevaWholeWordsOnly", "False"));
    CheckBox_CaseSensitive->setChecked(readBoolean("TrevaCaseSensitive", "False"));
    CheckBox_MinMatchValue->setChecked(readBoolean("TrevaMinMatchValueActive", "False"));
    // The minimum is read as a byte and written back through QString::number, so the box holds
    // plain digits.
    TextBox_MinMatchValue->setText(QString::number(
        Variables::GetSetting(Variables::SettingByte, Section, QStringLiteral("TrevaMinMatchValue"), "30")
            .toUInt()));
    CheckBox_Bidirectional->setChecked(readBoolean("TrevaBidirectional", "False"));

    // Loading a value runs no rule here; the rules set what depends on the loaded values. The
    // language restriction's own rule runs too, so that its companion box never contradicts it.
    CheckBox_Treva_Click();
    CheckBox_LanguageResources_Click();
    CheckBox_SearchEngines_Click();
    CheckBox_RestrictInternetSearchToLangs_Click();

    // In list mode with more than one newly searched question, only the service search stays open.
    // Both web pages' boxes and lists are disabled and given the window colour, which overrides
    // the colours the rules just set, and a message explains it. SearchActive then ignores these
    // pages because they are disabled.
    if (!SingleMode && m_window.SearchedNewQuestionCount() > 1) {
        const QColor background = palette().color(QPalette::Window);
        CheckBox_LanguageResources->setEnabled(false);
        ListBox_LanguageResources->setEnabled(false);
        setListBackground(ListBox_LanguageResources, background);
        CheckBox_SearchEngines->setEnabled(false);
        ListBox_SearchEngines->setEnabled(false);
        setListBackground(ListBox_SearchEngines, background);
        showMessage("BatchOnlyTreva", MessageBoxUnicode::Information);
    }
}

void SearchParams::changeEvent(QEvent* event) {
    DialogBase::changeEvent(event);
    // Every activation brings the pointer onto the button that starts the search.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Mouse::MoveMouseToControl(this, CommandButton_OK);
}

// ---- Click rules ----

void SearchParams::CheckBox_Treva_Click() {
    // Every service option follows the service box, including the min-match box and Bidirectional.
    for (QWidget* control :
         {static_cast<QWidget*>(CheckBox_Edited), static_cast<QWidget*>(CheckBox_Unedited),
          static_cast<QWidget*>(CheckBox_ClosedOnly), static_cast<QWidget*>(CheckBox_RestrictToField),
          static_cast<QWidget*>(CheckBox_RestrictToLevel), static_cast<QWidget*>(CheckBox_WholeWordsOnly),
          static_cast<QWidget*>(CheckBox_CaseSensitive), static_cast<QWidget*>(CheckBox_MinMatchValue),
          static_cast<QWidget*>(CheckBox_Bidirectional)})
        enableAfter(control, CheckBox_Treva);
    // The min-match rule runs again so that its text box follows the min-match box's tick.
    CheckBox_MinMatchValue_Click();
    // This call comes after the loop, so it decides: Bidirectional ends up following Edited, and
    // with the service box ticked it is enabled only while Edited is ticked.
    enableAfter(CheckBox_Bidirectional, CheckBox_Edited);
    SetPageCaption(ServicePage, CheckBox_Treva);
}

void SearchParams::CheckBox_Edited_Click() {
    // One of the two kinds of questions is always searched.
    if (!CheckBox_Edited->isChecked() && !CheckBox_Unedited->isChecked())
        CheckBox_Edited->setChecked(true);
    enableAfter(CheckBox_Bidirectional, CheckBox_Edited);
}

void SearchParams::CheckBox_Unedited_Click() {
    // The mirror of the Edited rule. For example, with Edited off, unticking Unedited ticks it
    // again at once.
    if (!CheckBox_Edited->isChecked() && !CheckBox_Unedited->isChecked())
        CheckBox_Unedited->setChecked(true);
}

void SearchParams::CheckBox_MinMatchValue_Click() {
    enableAfter(TextBox_MinMatchValue, CheckBox_MinMatchValue);
}

void SearchParams::CheckBox_RestrictInternetSearchToLangs_Click() {
    enableAfter(CheckBox_RestrictInternetSearchToLangsBoth, CheckBox_RestrictInternetSearchToLangs);
}

void SearchParams::CheckBox_LanguageResources_Click() {
    enableAfter(ListBox_LanguageResources, CheckBox_LanguageResources);
    // The ticks are copied to the hidden column and then read straight back. After that, the
    // list's colour and the page caption follow the box.
    SaveCheckedStatusResourcesList();
    setListBackground(ListBox_LanguageResources, listColour(CheckBox_LanguageResources->isChecked()));
    CheckTranslationResourcesList();
    SetPageCaption(ResourcesPage, CheckBox_LanguageResources);
}

void SearchParams::CheckBox_SearchEngines_Click() {
    for (QWidget* control :
         {static_cast<QWidget*>(ListBox_SearchEngines), static_cast<QWidget*>(CheckBox_RestrictInternetSearchToLangs),
          static_cast<QWidget*>(CheckBox_MaxNo), static_cast<QWidget*>(TextBox_MaxNo)})
        enableAfter(control, CheckBox_SearchEngines);
    // The same order as the resources rule: enable the list, round-trip the ticks, set the colour,
    // then the caption.
    SaveCheckedStatusEnginesList();
    setListBackground(ListBox_SearchEngines, listColour(CheckBox_SearchEngines->isChecked()));
    CheckSearchEnginesList();
    SetPageCaption(EnginesPage, CheckBox_SearchEngines);
}

void SearchParams::TextBox_MinMatchValue_AfterUpdate() {
    if (!TextBox_MinMatchValue->isModified())
        return;
    // The flag is cleared first, so that a second editingFinished (Return, then losing focus) does
    // not validate again.
    TextBox_MinMatchValue->setModified(false);
    Miscelleanous::ValidateNumericInput(TextBox_MinMatchValue, 1, 99, 30, 0, QString());
}

void SearchParams::TextBox_MaxNo_AfterUpdate() {
    if (!TextBox_MaxNo->isModified())
        return;
    // The same pattern as the minimum, with 1 and 100 as the bounds handed on and 20 as the value
    // handed on.
    TextBox_MaxNo->setModified(false);
    Miscelleanous::ValidateNumericInput(TextBox_MaxNo, 1, 100, 20, 0, QString());
}

// ---- The engine lists ----

void SearchParams::FillTranslationResourcesList() {
    SourceLangCode = catalogueCode(DOM_XML_parser::GetXMLValue(QuestionNode, QStringLiteral("source_lang")));
    TargetLangCode = catalogueCode(DOM_XML_parser::GetXMLValue(QuestionNode, QStringLiteral("target_lang")));
    // The list and EngineListNode are cleared before the check. A question without both languages
    // therefore leaves an empty list and a null node.
    ListBox_LanguageResources->clear();
    EngineListNode = QDomElement();
    if (SourceLangCode.isEmpty() || TargetLangCode.isEmpty())
        return;
    // The pair's entry is found by names, source first; each child element is one resource, and
    // its tag becomes the row's key.
    EngineListNode =
        DOM_XML_parser::GetXMLNodeByNames(TranslationEnginesNode, {SourceLangCode, TargetLangCode});
    for (QDomElement entry = EngineListNode.firstChildElement(); !entry.isNull();
         entry = entry.nextSiblingElement()) {
        const QString key = entry.tagName();
        QString display = StringsFunctions::CapitalizeFirst(key);
        // The service answers for the resources the program cannot ask itself.
        if (!m_window.TranslationEngineKnown(key))
            display += QStringLiteral(" (via Morvane)");
        addEngineRow(ListBox_LanguageResources, display, m_window.ResourceTypeName(entry.attribute("type")), key,
                     entry.attribute("selected") != QLatin1String("0"));
    }
}

void SearchParams::FillSearchEnginesList() {
    ListBox_SearchEngines->clear();
    EngineListNode = SearchEnginesNode;
    for (QDomElement entry = EngineListNode.firstChildElement(); !entry.isNull();
         entry = entry.nextSiblingElement()) {
        const QString key = entry.tagName();
        // Engines the window does not know get no row, so writeBackChecks never touches their
        // entries.
        if (!m_window.SearchEngineKnown(key))
            continue;
        QString display = StringsFunctions::CapitalizeFirst(key);
        // These two keys get a fixed suffix in addition to the capitalised name.
        if (key == QLatin1String("aol") || key == QLatin1String("metacrawler"))
            display += QStringLiteral(" (no languages)");
        addEngineRow(ListBox_SearchEngines, display, m_window.EngineTypeName(entry.attribute("type")), key,
                     entry.attribute("selected") != QLatin1String("0"));
    }
}

void SearchParams::SaveCheckedStatusResourcesList() {
    saveChecks(ListBox_LanguageResources);
}

void SearchParams::CheckTranslationResourcesList() {
    restoreChecks(ListBox_LanguageResources);
}

void SearchParams::SaveCheckedStatusEnginesList() {
    saveChecks(ListBox_SearchEngines);
}

void SearchParams::CheckSearchEnginesList() {
    restoreChecks(ListBox_SearchEngines);
}

void SearchParams::WriteBackResourcesList() {
    // Uses the codes stored by the last FillTranslationResourcesList, so the ticks go back to the
    // pair the list was built from.
    writeBackChecks(ListBox_LanguageResources, TranslationEnginesNode, {SourceLangCode, TargetLangCode});
}

void SearchParams::WriteBackEnginesList() {
    // The search engines are direct children of their catalogue, so the path is the key alone.
    writeBackChecks(ListBox_SearchEngines, SearchEnginesNode, {});
}

// ---- The buttons ----

bool SearchParams::SearchActive() const {
    // A web list counts only when its box is ticked and enabled and at least one of its rows is
    // ticked. The service counts on its box alone.
    const auto listOn = [](const QCheckBox* box, const QTreeWidget* list) {
        return box->isChecked() && box->isEnabled() && anyRowChecked(list);
    };
    return CheckBox_Treva->isChecked() || listOn(CheckBox_LanguageResources, ListBox_LanguageResources) ||
           listOn(CheckBox_SearchEngines, ListBox_SearchEngines);
}

void SearchParams::CommandButton_OK_Click() {
    SettingsWrites::Action writes;
    // The page, the web-restriction boxes and the maximum are saved before the check, so they are
    // kept even when the dialog refuses to search.
    SettingsWrites::Note(Variables::SaveSetting(Section, QStringLiteral("MultiPageValue"),
                                                QString::number(MultiPage1->currentIndex())));
    saveBoolean("InternetSearchRestrToLangs", CheckBox_RestrictInternetSearchToLangs);
    saveBoolean("InternetSearchBothLangs", CheckBox_RestrictInternetSearchToLangsBoth);
    saveBoolean("InternetSearchRestrToMaxNo", CheckBox_MaxNo);
    SettingsWrites::Note(
        Variables::SaveSetting(Section, QStringLiteral("InternetSearchMaxNo"), TextBox_MaxNo->text()));

    if (!SearchActive()) {
        // With nothing to search, the dialog stays open and the remaining options are not saved.
        showMessage("NoSearchActive", MessageBoxUnicode::Exclamation);
        return;
    }

    saveBoolean("Internet", CheckBox_LanguageResources);
    saveBoolean("InternetBidirectional", CheckBox_LanguageResourcesBidirectional);
    saveBoolean("InternetSearch", CheckBox_SearchEngines);
    saveBoolean("Treva", CheckBox_Treva);
    saveBoolean("TrevaEdited", CheckBox_Edited);
    saveBoolean("TrevaUnedited", CheckBox_Unedited);
    saveBoolean("TrevaClosedOnly", CheckBox_ClosedOnly);
    saveBoolean("TrevaRestrictToField", CheckBox_RestrictToField);
    saveBoolean("TrevaRestrictToLevel", CheckBox_RestrictToLevel);
    saveBoolean("TrevaWholeWordsOnly", CheckBox_WholeWordsOnly);
    saveBoolean("TrevaCaseSensitive", CheckBox_CaseSensitive);
    saveBoolean("TrevaMinMatchValueActive", CheckBox_MinMatchValue);
    SettingsWrites::Note(
        Variables::SaveSetting(Section, QStringLiteral("TrevaMinMatchValue"), TextBox_MinMatchValue->text()));
    saveBoolean("TrevaBidirectional", CheckBox_Bidirectional);

    // The search reads its options back from the settings: with a refused write it would not be
    // the search on the screen.
    if (!writes.Tell())
        return;
    // The engines chosen go into the catalogues only now: after a refused write the dialog stays
    // open, and its Cancel leaves them as they were.
    WriteBackResourcesList();
    WriteBackEnginesList();
    // Tells the window that both catalogue files have changed, after the ticks were written into
    // them.
    m_window.ArchiveChanged(QStringLiteral("TranslationEngines.xml"));
    m_window.ArchiveChanged(QStringLiteral("InternetSearchEngines.xml"));
    accept();
    // The search runs once the dialog has closed, still inside the opener's call.
    m_window.Search(SingleMode, QuestionToAnswerMode, false);
}

void SearchParams::CommandButton_Cancel_Click() {
    // Cancel saves nothing further and leaves the catalogues as they were, since the ticks reach
    // them only through OK.
    reject();
}
