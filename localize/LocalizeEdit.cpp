#include "localize/LocalizeEdit.h"

#include "common/Language.h"
#include "common/ListChoice.h"
#include "common/MessageBoxUnicode.h"
#include "common/Miscelleanous.h"
#include "common/NamedControl.h"
#include "common/SettingsWrites.h"
#include "common/StringsFunctions.h"
#include "common/Unattended.h"
#include "common/Variables.h"
#include "localize/RichTextBoxMakros.h"
#include "localize/SearchText.h"
#include "platform/UnbrokenRuns.h"
#include "platform/VirtualKeys.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString General = QStringLiteral("General");
const QString Group = QStringLiteral("Dialog_LocalizeEdit");
const QString CR = QStringLiteral("\r");
constexpr int PrimaryLanguageMask = 0x3FF;

bool boolSetting(const char* key, const char* defaultText) {
    return Variables::GetSetting(Variables::SettingBoolean, General, QLatin1String(key),
                                 QLatin1String(defaultText))
        .toBool();
}

QString trueFalse(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Lines of a header as the writer and `GetLangID` expect them: each ended by CR LF.
QString withCrLfLines(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text += u'\n';
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

// The language lists show languages without a region, while a file's id usually names
// one with its region (1036, French in France): such an id shows its language.
int rowOfLanguage(const QComboBox* list, int lcid) {
    const int language = TextElements::CurrentMenuLanguage();
    const int row = Language::SelectListLanguageByLCID(language, lcid, list);
    if (row >= 0 || lcid <= 0)
        return row;
    return Language::SelectListLanguageByLCID(language, lcid & PrimaryLanguageMask, list);
}

int wordsOf(const QString& text) {
    StringsFunctions::TextStatistics stats;
    return StringsFunctions::CountTextStatistics(0, text, true, stats);
}

} // namespace

LocalizeEdit::LocalizeEdit(DialogHost* host, HeaderEditor headerEditor, QWidget* parent)
    : DialogBase(QStringLiteral("LocalizeEdit"), QStringLiteral("Dialog_LocalizeEdit"), host, parent),
      Toolbar1(NamedControl<QToolBar>(this, "Toolbar1")),
      Label_Modules(NamedControl<QLabel>(this, "Label_Modules")),
      ListBox_Modules(NamedControl<QListWidget>(this, "ListBox_Modules")),
      Label_Elements(NamedControl<QLabel>(this, "Label_Elements")),
      ListBox_Elements(NamedControl<QListWidget>(this, "ListBox_Elements")),
      Label_Source(NamedControl<QLabel>(this, "Label_Source")),
      ComboBox_Source(NamedControl<QComboBox>(this, "ComboBox_Source")),
      Label_SourceLang(NamedControl<QLabel>(this, "Label_SourceLang")),
      ComboBox_SourceLang(NamedControl<QComboBox>(this, "ComboBox_SourceLang")),
      TextBox_Source(NamedControl<QPlainTextEdit>(this, "TextBox_Source")),
      Label_Translation(NamedControl<QLabel>(this, "Label_Translation")),
      Label_TargetLang(NamedControl<QLabel>(this, "Label_TargetLang")),
      ComboBox_TargetLang(NamedControl<QComboBox>(this, "ComboBox_TargetLang")),
      TextBox_Translation(NamedControl<QPlainTextEdit>(this, "TextBox_Translation")),
      MultiPage1(NamedControl<QTabWidget>(this, "MultiPage1")),
      TextBox_QualityCheck(NamedControl<QPlainTextEdit>(this, "TextBox_QualityCheck")),
      CheckBox_CheckNoOfWords(NamedControl<QCheckBox>(this, "CheckBox_CheckNoOfWords")),
      CheckBox_LowerTolMargin(NamedControl<QCheckBox>(this, "CheckBox_LowerTolMargin")),
      TextBox_LowerTolMargin(NamedControl<QLineEdit>(this, "TextBox_LowerTolMargin")),
      Label_PercentLower(NamedControl<QLabel>(this, "Label_PercentLower")),
      CheckBox_UpperTolMargin(NamedControl<QCheckBox>(this, "CheckBox_UpperTolMargin")),
      TextBox_UpperTolMargin(NamedControl<QLineEdit>(this, "TextBox_UpperTolMargin")),
      Label_PercentUpper(NamedControl<QLabel>(this, "Label_PercentUpper")),
      CheckBox_CheckNoOfNumbers(NamedControl<QCheckBox>(this, "CheckBox_CheckNoOfNumbers")),
      CheckBox_CheckNoOfPars(NamedControl<QCheckBox>(this, "CheckBox_CheckNoOfPars")),
      CheckBox_AutoSave(NamedControl<QCheckBox>(this, "CheckBox_AutoSave")),
      CommandButton_Help(NamedControl<QPushButton>(this, "CommandButton_Help")),
      CommandButton_Info(NamedControl<QPushButton>(this, "CommandButton_Info")),
      CommandButton_Header(NamedControl<QPushButton>(this, "CommandButton_Header")),
      CommandButton_Close(NamedControl<QPushButton>(this, "CommandButton_Close")),
      CommandButton_Cancel(NamedControl<QPushButton>(this, "CommandButton_Cancel")),
      m_headerEditor(std::move(headerEditor)) {
    resize(980, 700);
    Toolbar1->setIconSize(QSize(20, 20));
    // One line per key or module: the lists need not measure every entry.
    ListBox_Modules->setUniformItemSizes(true);
    ListBox_Elements->setUniformItemSizes(true);
    TextBox_Source->setReadOnly(true);
    TextBox_QualityCheck->setReadOnly(true);
    // Tab moves on, as in every other box of the program: a tab typed into a translation would
    // not show, and a text of the table holds none.
    for (QPlainTextEdit* box : {TextBox_Source, TextBox_Translation, TextBox_QualityCheck})
        box->setTabChangesFocus(true);
    // The reference's language is shown, not chosen.
    ComboBox_SourceLang->setEnabled(false);
    Label_PercentLower->setText(QStringLiteral("%"));
    Label_PercentUpper->setText(QStringLiteral("%"));
    TextBox_LowerTolMargin->setMaximumWidth(60);
    TextBox_UpperTolMargin->setMaximumWidth(60);
    CommandButton_Header->setEnabled(bool(m_headerEditor));

    auto* reportPage = new QWidget;
    reportPage->setObjectName(QStringLiteral("Page1"));
    auto* reportLayout = new QVBoxLayout(reportPage);
    reportLayout->addWidget(TextBox_QualityCheck);
    auto* optionsPage = new QWidget;
    optionsPage->setObjectName(QStringLiteral("Page2"));
    auto* options = new QGridLayout(optionsPage);
    options->addWidget(CheckBox_CheckNoOfWords, 0, 0, 1, 4);
    options->addWidget(CheckBox_LowerTolMargin, 1, 1);
    options->addWidget(TextBox_LowerTolMargin, 1, 2);
    options->addWidget(Label_PercentLower, 1, 3);
    options->addWidget(CheckBox_UpperTolMargin, 2, 1);
    options->addWidget(TextBox_UpperTolMargin, 2, 2);
    options->addWidget(Label_PercentUpper, 2, 3);
    options->addWidget(CheckBox_CheckNoOfNumbers, 3, 0, 1, 4);
    options->addWidget(CheckBox_CheckNoOfPars, 4, 0, 1, 4);
    options->setColumnMinimumWidth(0, 16);
    options->setColumnStretch(4, 1);
    options->setRowStretch(5, 1);
    MultiPage1->addTab(reportPage, QString());
    MultiPage1->addTab(optionsPage, QString());

    auto* lists = new QVBoxLayout;
    lists->addWidget(Label_Modules);
    lists->addWidget(ListBox_Modules, 1);
    lists->addWidget(Label_Elements);
    lists->addWidget(ListBox_Elements, 2);

    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(Label_Source);
    sourceRow->addStretch();
    sourceRow->addWidget(ComboBox_Source);
    sourceRow->addSpacing(12);
    sourceRow->addWidget(Label_SourceLang);
    sourceRow->addWidget(ComboBox_SourceLang);
    auto* translationRow = new QHBoxLayout;
    translationRow->addWidget(Label_Translation);
    translationRow->addStretch();
    translationRow->addWidget(Label_TargetLang);
    translationRow->addWidget(ComboBox_TargetLang);
    // Sized by a fixed length: measuring every language name would cost more than the loading.
    for (QComboBox* languages : {ComboBox_SourceLang, ComboBox_TargetLang}) {
        languages->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        languages->setMinimumContentsLength(18);
    }
    ComboBox_Source->setMinimumWidth(130);

    auto* texts = new QVBoxLayout;
    texts->addLayout(sourceRow);
    texts->addWidget(TextBox_Source, 3);
    texts->addLayout(translationRow);
    texts->addWidget(TextBox_Translation, 3);
    texts->addWidget(MultiPage1, 2);

    auto* body = new QHBoxLayout;
    body->addLayout(lists, 1);
    body->addLayout(texts, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CommandButton_Help);
    buttons->addWidget(CommandButton_Info);
    buttons->addWidget(CommandButton_Header);
    buttons->addSpacing(16);
    buttons->addWidget(CheckBox_AutoSave);
    buttons->addStretch();
    buttons->addWidget(CommandButton_Close);
    buttons->addWidget(CommandButton_Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Toolbar1);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    const QString dialogs = QStringLiteral("Dialogs");
    SetCaptionRows({
        {this, Group, QStringLiteral("Caption")},
        {CommandButton_Close, Group, QStringLiteral("Button_SaveAndClose")},
        {CommandButton_Cancel, dialogs, QStringLiteral("Button_Cancel")},
        {CommandButton_Info, Group, QStringLiteral("Button_Info")},
        {CommandButton_Header, Group, QStringLiteral("Button_Header")},
        {CommandButton_Help, dialogs, QStringLiteral("Button_Help")},
        {CheckBox_AutoSave, Group, QStringLiteral("CheckBox_AutoSave")},
        {reportPage, Group, QStringLiteral("MultiPage1(0)")},
        {optionsPage, Group, QStringLiteral("MultiPage1(1)")},
        {CheckBox_CheckNoOfWords, Group, QStringLiteral("CheckBox_NoOfWordsWarning")},
        {CheckBox_LowerTolMargin, Group, QStringLiteral("CheckBox_LowerLimit")},
        {CheckBox_UpperTolMargin, Group, QStringLiteral("CheckBox_UpperLimit")},
        {CheckBox_CheckNoOfNumbers, Group, QStringLiteral("CheckBox_NoOfNumbersWarning")},
        {CheckBox_CheckNoOfPars, Group, QStringLiteral("CheckBox_NoOfParsWarning")},
        {Label_Modules, Group, QStringLiteral("Label_Area")},
        {Label_Elements, Group, QStringLiteral("Label_Element")},
        {Label_Translation, Group, QStringLiteral("Label_Translation")},
        {Label_Source, Group, QStringLiteral("Label_Source")},
        {Label_SourceLang, Group, QStringLiteral("Label_SourceLanguage")},
        {Label_TargetLang, Group, QStringLiteral("Label_TargetLanguage")},
    });
    // The toolbar's buttons exist before the keys are forwarded, so they forward too.
    InitToolbar(Toolbar1, TextElements::CurrentMenuLanguage());
    FinishControls();
    VirtualKeys::InterceptKeyDowns(this, [this](int keyCode, int shift) {
        if (!usesKey(keyCode, shift))
            return false;
        CommonShortcuts(static_cast<qint16>(keyCode), static_cast<qint16>(shift));
        return true;
    });

    // A module without its choice lists no elements; an element without its choice is shown, and
    // nothing changes it.
    ListChoice::OnChoice(ListBox_Modules, [this](int) { ListBox_Modules_Click(); });
    ListChoice::OnChoice(ListBox_Elements, [this](int row) {
        // The translation box is editable before it shows the element's translation: it holds
        // the text whole, as the member edits it, rather than its first part for a while.
        OfferEditing();
        if (row >= 0)
            ListBox_Elements_Click();
    });
    OfferEditing();
    connect(ComboBox_Source, &QComboBox::currentIndexChanged, this, &LocalizeEdit::ComboBox_Source_Change);
    connect(ComboBox_TargetLang, &QComboBox::activated, this, &LocalizeEdit::ComboBox_TargetLang_AfterUpdate);
    connect(TextBox_Translation, &QPlainTextEdit::textChanged, this,
            &LocalizeEdit::TextBox_Translation_Change);
    // The box keeps no history of its own: its undo and redo keys and its menu's Undo and Redo step
    // through the element's (eventFilter), which begins anew with every element shown, whatever the
    // box held before; so do the keys in the lists.
    TextBox_Translation->setUndoRedoEnabled(false);
    TextBox_Translation->installEventFilter(this);
    ListBox_Modules->installEventFilter(this);
    ListBox_Elements->installEventFilter(this);
    TextBox_Translation->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TextBox_Translation, &QPlainTextEdit::customContextMenuRequested, this, [this](const QPoint& at) {
        showTranslationMenu(TextBox_Translation->viewport()->mapToGlobal(at));
    });
    CommandButton_Close->installEventFilter(this);
    CommandButton_Cancel->installEventFilter(this);
    connect(CheckBox_CheckNoOfWords, &QCheckBox::toggled, this, &LocalizeEdit::CheckBox_CheckNoOfWords_Click);
    connect(TextBox_UpperTolMargin, &QLineEdit::editingFinished, this,
            &LocalizeEdit::TextBox_UpperTolMargin_AfterUpdate);
    connect(TextBox_LowerTolMargin, &QLineEdit::editingFinished, this,
            &LocalizeEdit::TextBox_LowerTolMargin_AfterUpdate);
    connect(CommandButton_Close, &QPushButton::clicked, this, &LocalizeEdit::CommandButton_Close_Click);
    connect(CommandButton_Cancel, &QPushButton::clicked, this, &LocalizeEdit::CommandButton_Cancel_Click);
    connect(CommandButton_Info, &QPushButton::clicked, this, &LocalizeEdit::CommandButton_Info_Click);
    connect(CommandButton_Header, &QPushButton::clicked, this, &LocalizeEdit::CommandButton_Header_Click);
    connect(CommandButton_Help, &QPushButton::clicked, this, &LocalizeEdit::CommandButton_Help_Click);

    UserForm_Initialize();
}

void LocalizeEdit::UserForm_Initialize() {
    const int language = TextElements::CurrentMenuLanguage();
    CheckBox_AutoSave->setChecked(boolSetting("AutoSaveLocalize", "False"));
    CheckBox_CheckNoOfWords->setChecked(boolSetting("NoOfWordWarningLocalize", "True"));
    CheckBox_LowerTolMargin->setChecked(boolSetting("CheckForLowerLimitLocalize", "True"));
    CheckBox_UpperTolMargin->setChecked(boolSetting("CheckForUpperLimitLocalize", "True"));
    TextBox_LowerTolMargin->setText(QString::number(
        Variables::GetSetting(Variables::SettingInteger, General, QStringLiteral("LowerLimitLocalize"), "50")
            .toInt()));
    TextBox_UpperTolMargin->setText(QString::number(
        Variables::GetSetting(Variables::SettingInteger, General, QStringLiteral("UpperLimitLocalize"), "200")
            .toInt()));
    CheckBox_CheckNoOfNumbers->setChecked(boolSetting("CheckForNoOfWordsLocalize", "True"));
    CheckBox_CheckNoOfPars->setChecked(boolSetting("CheckForNoOfParsLocalize", "True"));
    // A box set to the state it already had raises no toggle.
    CheckBox_CheckNoOfWords_Click();

    // The program builds the language table at start; the editor must not depend on that.
    Language::FillLanguageTable(0, language, false);
    Language::FillLanguageList(ComboBox_SourceLang, language);
    Language::FillLanguageList(ComboBox_TargetLang, language);
    {
        // The reference is loaded at the first activation, once the edited file is known.
        const QSignalBlocker blocker(ComboBox_Source);
        TextElements::FillMenuLanguageList(language, ComboBox_Source);
    }
    ComboBox_SourceLang->setCurrentIndex(rowOfLanguage(ComboBox_SourceLang, 1033));
    MultiPage1->setCurrentIndex(0);
}

void LocalizeEdit::FirstActivation() {
    const QString lastFile =
        Variables::GetSetting(Variables::SettingText, General, QStringLiteral("LastLanguageFile"), QString())
            .toString();
    if (FilePath.isEmpty())
        FilePath = lastFile;
    else if (FilePath != lastFile)
        // A write of the store costs more than reading the whole file: only when it changes.
        SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("LastLanguageFile"), FilePath));
    const QString fileName = QFileInfo(FilePath).fileName();
    SetCaption(this, Title());

    {
        const QSignalBlocker blocker(ComboBox_Source);
        const QString ownEntry = Variables::TextBeforeLast(fileName, QStringLiteral("."));
        for (int i = 2; i < ComboBox_Source->count(); ++i) {
            if (ComboBox_Source->itemText(i).compare(ownEntry, Qt::CaseInsensitive) != 0)
                continue;
            const bool wasSelected = ComboBox_Source->currentIndex() == i;
            ComboBox_Source->removeItem(i);
            // The edited file was the interface language: the built-in English texts serve.
            if (wasSelected)
                ComboBox_Source->setCurrentIndex(0);
            break;
        }
    }
    loadReference(ComboBox_Source->currentIndex());

    m_translation = m_source;
    for (TextElement& element : m_translation.Elements)
        element.Text.clear();
    QString error;
    Header.clear();
    TextElements::ReadLanguageFile(FilePath, m_translation, Header, error);

    m_fileLanguageId = TextElements::GetLangID(Header);
    ComboBox_TargetLang->setCurrentIndex(rowOfLanguage(ComboBox_TargetLang, m_fileLanguageId));

    if (!error.isEmpty()) {
        // Nothing was read, so nothing may be written: past the close path of Cancel.
        QDialog::done(QDialog::Rejected);
        return;
    }

    {
        const QSignalBlocker modules(ListBox_Modules);
        const QSignalBlocker elements(ListBox_Elements);
        for (const TextGroup& group : m_source.Groups)
            ListBox_Modules->addItem(group.Name);
        ListBox_Modules->setCurrentRow(-1);
        if (!m_source.Groups.isEmpty()) {
            const TextGroup& first = m_source.Groups.first();
            for (int i = first.FirstIndex; i <= first.LastIndex; ++i)
                ListBox_Elements->addItem(m_source.Elements.at(i).Key);
        }
    }
    m_loaded = true;
    // The file is as it was read: showing its first module must not write it (with automatic
    // saving on it would, rewritten the moment it was opened).
    m_tablesSaved = true;
    if (ListBox_Modules->count() > 0)
        ListBox_Modules->setCurrentRow(0);
}

void LocalizeEdit::loadReference(int position) {
    QString path;
    if (position >= 2)
        path = TextElements::GetLanguageFilesDir() + u'/' + ComboBox_Source->itemText(position) +
               QStringLiteral(".lng");
    QString report;
    m_sourceHeader.clear();
    // A reference file's gaps keep their English texts; they are not listed to the user.
    TextElements::LoadTextElements(qMax(position, 0), path, m_source, m_sourceHeader, report);
    NoOfElements = int(m_source.Elements.size());
    m_noOfGroups = int(m_source.Groups.size());
    // Also for the reference loaded at opening, which need not be English.
    const int lcid = position <= 0 ? 1033 : position == 1 ? 1031 : TextElements::GetLangID(m_sourceHeader);
    ComboBox_SourceLang->setCurrentIndex(rowOfLanguage(ComboBox_SourceLang, lcid));
}

void LocalizeEdit::ComboBox_Source_Change() {
    loadReference(ComboBox_Source->currentIndex());
    Display();
}

int LocalizeEdit::selectedGroup() const {
    const int row = ListChoice::ChosenRow(ListBox_Modules);
    if (row < 0)
        return -1;
    const QListWidgetItem* module = ListBox_Modules->item(row);
    for (int g = 0; g < m_source.Groups.size(); ++g) {
        if (m_source.Groups.at(g).Name == module->text())
            return g;
    }
    return -1;
}

int LocalizeEdit::shownElement() const {
    const int group = selectedGroup();
    const int element = ListChoice::ChosenRow(ListBox_Elements);
    if (group < 0 || element < 0)
        return -1;
    return m_source.Groups.at(group).FirstIndex + element;
}

void LocalizeEdit::OfferEditing() {
    const bool shown = shownElement() >= 0;
    TextBox_Translation->setReadOnly(!shown);
    for (const char* command : {"Copy", "Delete", "Undo", "Redo"})
        if (auto* action = Toolbar1->findChild<QAction*>(QLatin1String(command), Qt::FindDirectChildrenOnly))
            action->setEnabled(shown);
}

void LocalizeEdit::ListBox_Modules_Click() {
    const int group = selectedGroup();
    {
        const QSignalBlocker blocker(ListBox_Elements);
        ListBox_Elements->clear();
        if (group >= 0) {
            const TextGroup& g = m_source.Groups.at(group);
            for (int i = g.FirstIndex; i <= g.LastIndex; ++i)
                ListBox_Elements->addItem(m_source.Elements.at(i).Key);
        }
        ListBox_Elements->setCurrentRow(-1);
    }
    if (!m_skipFirstElement && ListBox_Elements->count() > 0)
        ListBox_Elements->setCurrentRow(0);
    SaveAutomatically();
}

void LocalizeEdit::ListBox_Elements_Click() {
    Display();
    m_lastModule = m_currentModule;
    m_lastElement = m_currentElement;
    m_currentModule = ListBox_Modules->currentRow();
    m_currentElement = ListBox_Elements->currentRow();
}

void LocalizeEdit::Display() {
    const int k = shownElement();
    if (k < 0 || k >= NoOfElements)
        return;
    const QString& reference = m_source.Elements.at(k).Text;
    SetPlainTextWithinBounds(TextBox_Source, reference);
    // An untranslated repetition of an earlier text shows that text's translation.
    if (m_translation.Elements.at(k).Text.isEmpty()) {
        for (int j = 0; j < NoOfElements; ++j) {
            if (j != k && m_source.Elements.at(j).Text == reference) {
                m_translation.Elements[k].Text = m_translation.Elements.at(j).Text;
                break;
            }
        }
    }
    m_displayInProgress = true;
    const QString translation = m_translation.Elements.at(k).Text;
    if (boxText(TextBox_Translation) != translation)
        setTranslationBox(translation);
    else
        // An unchanged box raises no change; the new element's check must run all the same.
        TextBox_Translation_Change();
    m_undoList = QStringList{translation};
    m_undoPosition = 0;
    m_displayInProgress = false;
}

void LocalizeEdit::TextBox_Translation_Change() {
    if (!m_displayInProgress) {
        if (!m_undoRedoInProgress) {
            const RichTextBoxMakros::TextBoxAccess box{[this] { return boxText(TextBox_Translation); }, {}};
            RichTextBoxMakros::AddToUndoList(box, m_undoList, m_undoPosition);
        }
        SaveInArray();
        m_translationEdited = true;
    }
    QualityChecking();
}

void LocalizeEdit::SaveInArray() {
    MarkChanged();
    const int module = ListChoice::ChosenRow(ListBox_Modules);
    const int element = ListChoice::ChosenRow(ListBox_Elements);
    if (module < 0 || element < 0)
        return;
    // A typed line break is stored as the paragraph mark.
    QString text = boxText(TextBox_Translation);
    text.replace(u'\n', u'\r');
    TextElements::StoreTextElement(ListBox_Modules->item(module)->text(),
                                   ListBox_Elements->item(element)->text(), text, m_translation, true);
}

bool LocalizeEdit::Save() {
    if (m_tablesSaved)
        return true;
    const int language = TextElements::CurrentMenuLanguage();
    int lcid = Language::GetListLanguageLCID(language, ComboBox_TargetLang);
    // The file keeps its own id, region and all, while its language stays chosen.
    if (lcid != 0 && (m_fileLanguageId & PrimaryLanguageMask) == lcid)
        lcid = m_fileLanguageId;
    m_writeRefused = !TextElements::WriteLanguageFile(language, FilePath, m_translation, Header, lcid);
    if (m_writeRefused)
        return false;
    m_fileLanguageId = lcid;
    m_tablesSaved = true;
    return true;
}

bool LocalizeEdit::SaveAutomatically() {
    // A refusal is told once: the same changes are written again only when the member asks.
    if (!CheckBox_AutoSave->isChecked() || (m_writeRefused && !m_tablesSaved))
        return false;
    return Save();
}

void LocalizeEdit::MarkChanged() {
    m_tablesSaved = false;
    m_writeRefused = false;
}

void LocalizeEdit::CopySource() {
    // The reference as it is stored, not the part of it its box shows.
    const int k = shownElement();
    if (k >= 0 && boxText(TextBox_Translation).isEmpty())
        setTranslationBox(TransferSource(k));
}

QString LocalizeEdit::TransferSource(int i) const {
    return i >= 0 && i < NoOfElements ? m_source.Elements.at(i).Text : QString();
}

QString LocalizeEdit::TransferTranslation(int i) const {
    return i >= 0 && i < m_translation.Elements.size() ? m_translation.Elements.at(i).Text : QString();
}

QString LocalizeEdit::TransferElement(int i) const {
    return TransferTranslation(i).isEmpty() ? TransferSource(i) : QString();
}

void LocalizeEdit::GetElement(int i, const QString& element) {
    if (i >= 0 && i < m_translation.Elements.size())
        m_translation.Elements[i].Text = element;
}

QString LocalizeEdit::boxText(const QPlainTextEdit* box) {
    // The raw text: the plain-text export would turn no-break spaces into blanks.
    QString text = box->document()->toRawText();
    for (QChar& c : text) {
        switch (c.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xfdd0:
        case 0xfdd1:
            c = u'\n';
            break;
        default:
            break;
        }
    }
    return text;
}

void LocalizeEdit::setTranslationBox(const QString& text) {
    if (boxText(TextBox_Translation) != text)
        SetPlainTextWithinBounds(TextBox_Translation, text);
}

void LocalizeEdit::ComboBox_TargetLang_AfterUpdate() {
    MarkChanged();
}

void LocalizeEdit::TextBox_Translation_AfterUpdate() {
    SaveAutomatically();
}

void LocalizeEdit::showTranslationMenu(const QPoint& globalPos) {
    QMenu* menu = TextBox_Translation->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const struct {
        const char* name;
        bool offered;
        void (LocalizeEdit::*step)();
    } steps[] = {
        {"edit-undo", RichTextBoxMakros::CanUndo(m_undoPosition, m_undoList), &LocalizeEdit::Undo},
        {"edit-redo", RichTextBoxMakros::CanRedo(m_undoPosition), &LocalizeEdit::Redo},
    };
    for (const auto& step : steps) {
        QAction* action = menu->findChild<QAction*>(QLatin1String(step.name));
        if (action == nullptr)
            continue;
        disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, step.step);
        action->setEnabled(step.offered && !TextBox_Translation->isReadOnly());
    }
    menu->popup(globalPos);
}

bool LocalizeEdit::eventFilter(QObject* watched, QEvent* event) {
    // The undo keys step through the element's history wherever the member is in its box or its
    // lists, as the toolbar's buttons do.
    if ((watched == TextBox_Translation || watched == ListBox_Modules || watched == ListBox_Elements) &&
        event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo)) {
            Undo();
            return true;
        }
        if (key->matches(QKeySequence::Redo)) {
            Redo();
            return true;
        }
    }
    if (watched == TextBox_Translation && event->type() == QEvent::FocusOut && m_translationEdited) {
        // Another window taking the focus (a box telling of a refused write, the desktop) is no
        // leaving of the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const QWidget* next = QApplication::focusWidget();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (next != CommandButton_Close && next != CommandButton_Cancel)
                TranslationLeft();
            // The buttons that close the window save, or ask, themselves; a write before them
            // would tell a refused write twice. The leaving is saved once their key or press has
            // ended without pressing them: a press released beside the button, a tab to it.
            else if (QGuiApplication::mouseButtons() == Qt::NoButton)
                QMetaObject::invokeMethod(this, &LocalizeEdit::TranslationLeft, Qt::QueuedConnection);
        }
    }
    if ((watched == CommandButton_Close || watched == CommandButton_Cancel) &&
        event->type() == QEvent::MouseButtonRelease && m_translationEdited &&
        static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
        QMetaObject::invokeMethod(this, &LocalizeEdit::TranslationLeft, Qt::QueuedConnection);
    return DialogBase::eventFilter(watched, event);
}

void LocalizeEdit::TranslationLeft() {
    if (!m_translationEdited || !isVisible())
        return;
    m_translationEdited = false;
    TextBox_Translation_AfterUpdate();
}

void LocalizeEdit::CommandButton_Close_Click() {
    // It saves every change itself: leaving the translation box for it saves nothing besides.
    m_translationEdited = false;
    // Its keys press the button without leaving the box being typed in: the focus moves here, so
    // that a limit typed there is checked, as leaving its box checks it, before it is stored.
    CommandButton_Close->setFocus();
    SettingsWrites::Action writes;
    SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("AutoSaveLocalize"),
                                                trueFalse(CheckBox_AutoSave->isChecked())));
    SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("NoOfWordWarningLocalize"),
                                                trueFalse(CheckBox_CheckNoOfWords->isChecked())));
    SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("CheckForLowerLimitLocalize"),
                                                trueFalse(CheckBox_LowerTolMargin->isChecked())));
    SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("CheckForUpperLimitLocalize"),
                                                trueFalse(CheckBox_UpperTolMargin->isChecked())));
    SettingsWrites::Note(Variables::SaveSetting(
        General, QStringLiteral("LowerLimitLocalize"),
        QString::number(Miscelleanous::LeadingWholeNumber(TextBox_LowerTolMargin->text()))));
    SettingsWrites::Note(Variables::SaveSetting(
        General, QStringLiteral("UpperLimitLocalize"),
        QString::number(Miscelleanous::LeadingWholeNumber(TextBox_UpperTolMargin->text()))));
    SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("CheckForNoOfWordsLocalize"),
                                                trueFalse(CheckBox_CheckNoOfNumbers->isChecked())));
    SettingsWrites::Note(Variables::SaveSetting(General, QStringLiteral("CheckForNoOfParsLocalize"),
                                                trueFalse(CheckBox_CheckNoOfPars->isChecked())));
    writes.Tell();
    // Work that could not be written stays on the screen; the writer has said why.
    if (m_loaded && !Save())
        return;
    accept();
}

void LocalizeEdit::CommandButton_Cancel_Click() {
    reject();
}

void LocalizeEdit::reject() {
    // Closing without "Save and close" never drops changes unseen: they are saved when the user
    // saves automatically, else he chooses. A write that fails, automatic or not, is told by the
    // writer once and leaves him the same choice: to save again, to drop the changes, or to stay.
    // Leaving the translation box for it saves nothing besides.
    m_translationEdited = false;
    if (m_loaded && !m_tablesSaved) {
        // At the session's end nobody can choose: the translation is kept, as the automatic saving
        // keeps it, and the window closes even when the write fails (the writer's message is
        // logged).
        if (Unattended::Active()) {
            Save();
            DialogBase::reject();
            return;
        }
        if (!SaveAutomatically()) {
            const int choice = AskToSaveChanges();
            const bool keepOpen =
                choice == MessageBoxUnicode::IdYes ? !Save() : choice != MessageBoxUnicode::IdNo;
            if (keepOpen)
                return;
        }
    }
    DialogBase::reject();
}

int LocalizeEdit::AskToSaveChanges() {
    const int language = TextElements::CurrentMenuLanguage();
    TextElements::MessageText() = TextElements::GetText(language, Group, QStringLiteral("SaveChanges"));
    return MessageBoxUnicode::MsgBoxW(
        TextElements::MessageText(), MessageBoxUnicode::YesNoCancel | MessageBoxUnicode::Exclamation,
        TextElements::GetMsgBoxTitle(TextElements::TitleQuestion, language),
        {TextElements::GetText(language, Group, QStringLiteral("Button_Save")),
         TextElements::GetText(language, Group, QStringLiteral("Button_DontSave")),
         TextElements::GetText(language, QStringLiteral("Dialogs"), QStringLiteral("Button_Cancel"))});
}

void LocalizeEdit::CommandButton_Info_Click() {
    int sourceWords = 0;
    int translationWords = 0;
    for (int i = 0; i < NoOfElements; ++i) {
        sourceWords += wordsOf(m_source.Elements.at(i).Text);
        translationWords += wordsOf(m_translation.Elements.at(i).Text);
    }
    const int language = TextElements::CurrentMenuLanguage();
    const auto text = [language](const char* key) {
        return TextElements::GetText(language, Group, QString::fromLatin1(key)) + QStringLiteral(": ");
    };
    QString& message = TextElements::MessageText();
    message = text("NoOfModules") + QString::number(m_noOfGroups) + CR + CR + text("NoOfElements") +
              QString::number(NoOfElements) + CR + CR + CR + text("NoOfWordsSource") +
              QString::number(sourceWords) + CR + CR + text("NoOfWordsTransl") +
              QString::number(translationWords);
    MessageBoxUnicode::MsgBoxW(message, MessageBoxUnicode::Information,
                               TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
}

void LocalizeEdit::CommandButton_Header_Click() {
    if (!m_headerEditor)
        return;
    const QString kept = Header;
    const QString label =
        TextElements::GetText(TextElements::CurrentMenuLanguage(), Group, QStringLiteral("Button_Header"));
    // The writer and GetLangID find the end of the "LanguageID" line by its CR.
    Header = withCrLfLines(m_headerEditor(Title() + QStringLiteral(" - ") + label, label, Header));
    if (Header != kept)
        MarkChanged();
}

QString LocalizeEdit::Title() const {
    // The file's name is a field of the caption's line.
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), Group, QStringLiteral("Caption")) +
           QStringLiteral(": \"") + ShownText::FieldLine(QFileInfo(FilePath).fileName()) + u'"';
}

void LocalizeEdit::CheckBox_CheckNoOfWords_Click() {
    const bool enabled = CheckBox_CheckNoOfWords->isChecked();
    for (QWidget* control :
         QList<QWidget*>{CheckBox_UpperTolMargin, CheckBox_LowerTolMargin, Label_PercentLower,
                         Label_PercentUpper, TextBox_UpperTolMargin, TextBox_LowerTolMargin})
        control->setEnabled(enabled);
}

void LocalizeEdit::TextBox_UpperTolMargin_AfterUpdate() {
    Miscelleanous::ValidateNumericInput(TextBox_UpperTolMargin, 101, 500, 150, 0, QString());
}

void LocalizeEdit::TextBox_LowerTolMargin_AfterUpdate() {
    Miscelleanous::ValidateNumericInput(TextBox_LowerTolMargin, 0, 99, 50, 0, QString());
}

// ---- Quality checks ----

QualityCheck::Options LocalizeEdit::checkOptions() const {
    QualityCheck::Options options;
    options.ParagraphTest = CheckBox_CheckNoOfPars->isChecked();
    options.WordTest = CheckBox_CheckNoOfWords->isChecked();
    options.LowerLimitCheck = CheckBox_LowerTolMargin->isChecked();
    options.UpperLimitCheck = CheckBox_UpperTolMargin->isChecked();
    options.LowerLimit = Miscelleanous::LeadingWholeNumber(TextBox_LowerTolMargin->text());
    options.UpperLimit = Miscelleanous::LeadingWholeNumber(TextBox_UpperTolMargin->text());
    options.NumberTest = CheckBox_CheckNoOfNumbers->isChecked();
    return options;
}

void LocalizeEdit::QualityChecking() {
    TextBox_QualityCheck->clear();
    // The element's texts as they are stored, as the search for the next element to edit judges
    // them: the reference's box shows only the first part of a long one.
    const int k = shownElement();
    const QString source = TransferSource(k);
    const QString translation = TransferTranslation(k);
    QString report =
        QualityCheck::Report(source, translation, checkOptions(), TextElements::CurrentMenuLanguage());
    report.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    report.replace(u'\r', u'\n');
    SetPlainTextWithinBounds(TextBox_QualityCheck, report);
    if (!translation.isEmpty())
        MultiPage1->setCurrentIndex(0);
}

bool LocalizeEdit::EditChecking(int nr) const {
    if (nr < 0 || nr >= NoOfElements)
        return false;
    return QualityCheck::NeedsEditing(m_source.Elements.at(nr).Text, m_translation.Elements.at(nr).Text,
                                      checkOptions());
}
