#pragma once

#include "common/DialogBase.h"
#include "common/TextElements.h"
#include "localize/QualityCheck.h"
#include "localize/RichTextBoxMakros.h"

#include <QPointer>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPoint;
class QPushButton;
class QTabWidget;
class QToolBar;
class SearchText;

// Shows `text` for editing in a window captioned `caption` above the label `label`, and
// returns the text as the user left it: the edited text on OK, `text` itself on Cancel.
// The program hands in its content viewer; the editor's header text is edited in it.
using HeaderEditor =
    std::function<QString(const QString& caption, const QString& label, const QString& text)>;

// The language file editor: every text of the program's text table, module by module and
// key by key, with a reference text beside the translation of the edited file. The tables
// of reference and translation have the built-in English table's structure, so element i
// is the same key in both. Element numbers count from 0.
//
// The opener sets `FilePath` and shows the window; the file is read at the first
// activation, and written whole by `Save`.
class LocalizeEdit : public DialogBase {
    Q_OBJECT

public:
    // `host` (may be null) learns the name of the open dialog; without `headerEditor` the
    // header cannot be edited.
    explicit LocalizeEdit(DialogHost* host, HeaderEditor headerEditor = {}, QWidget* parent = nullptr);

    // Header text of the edited file: its lines before the first group, each ended by CR LF.
    QString Header;
    int NoOfElements = 0;
    // Full path of the edited ".lng" file.
    QString FilePath;

    QToolBar* Toolbar1;
    QLabel* Label_Modules;
    QListWidget* ListBox_Modules;
    QLabel* Label_Elements;
    QListWidget* ListBox_Elements;
    QLabel* Label_Source;
    QComboBox* ComboBox_Source;
    QLabel* Label_SourceLang;
    QComboBox* ComboBox_SourceLang;
    QPlainTextEdit* TextBox_Source;
    QLabel* Label_Translation;
    QLabel* Label_TargetLang;
    QComboBox* ComboBox_TargetLang;
    QPlainTextEdit* TextBox_Translation;
    QTabWidget* MultiPage1;
    QPlainTextEdit* TextBox_QualityCheck;
    QCheckBox* CheckBox_CheckNoOfWords;
    QCheckBox* CheckBox_LowerTolMargin;
    QLineEdit* TextBox_LowerTolMargin;
    QLabel* Label_PercentLower;
    QCheckBox* CheckBox_UpperTolMargin;
    QLineEdit* TextBox_UpperTolMargin;
    QLabel* Label_PercentUpper;
    QCheckBox* CheckBox_CheckNoOfNumbers;
    QCheckBox* CheckBox_CheckNoOfPars;
    QCheckBox* CheckBox_AutoSave;
    QPushButton* CommandButton_Help;
    QPushButton* CommandButton_Info;
    QPushButton* CommandButton_Header;
    QPushButton* CommandButton_Close;
    QPushButton* CommandButton_Cancel;

    // Stores the translation box as translation of the element shown.
    void SaveInArray();
    // Writes the file when the tables hold changes it lacks. False when writing failed; the
    // changes then stay pending.
    bool Save();
    // `Save` where the member saves automatically, unless the file refused the same changes
    // before. True when the file holds them.
    bool SaveAutomatically();
    // The tables hold changes the file lacks.
    void MarkChanged();
    // Shows reference and translation of the selected element.
    void Display();
    // Copies the reference into an empty translation box.
    void CopySource();

    // Element accessors: reference text, translation, reference text only while the
    // translation is empty; and setting a translation without marking a change.
    QString TransferSource(int i) const;
    QString TransferTranslation(int i) const;
    QString TransferElement(int i) const;
    void GetElement(int i, const QString& element);

    // ---- Navigation, toolbar, keys and search ----

    void InitToolbar(QToolBar* toolbar, int language);
    // Adds a button (style 0, its key as object name) or a separator (style 3).
    void AssignButton(QToolBar* toolbar, const QString& key, const QString& tooltip,
                      const QString& description, int bType, const QString& nameOfImage);
    void Toolbar1_ButtonClick(const QString& buttonKey);
    void OpenTU();
    void OpenTUup();
    void GotoTU();
    void GotoTUup();
    // Circular search from the element shown (which is tested last): forward for
    // `richtung` 0, else backward; by the search when `search`, else for an element to be
    // edited. Nothing found shows a message and moves nothing.
    void GoToElement(int richtung, bool search = false);
    void GotoLastTU();
    void Search();
    // Searches forward with the find dialog's input, or with the last search when
    // `wiederholen`.
    void ExecuteSearch(bool wiederholen = false);
    bool SearchChecking(int nr) const;
    void CopySourceInNextTU();
    void Undo();
    void Redo();
    void DeleteTranslation();
    void CommonShortcuts(qint16 keyCode, qint16 shift) override;

    // ---- Quality checks ----

    // Reports on the element shown in `TextBox_QualityCheck`.
    void QualityChecking();
    // Whether element `nr` still needs editing under the check options.
    bool EditChecking(int nr) const;

protected:
    void FirstActivation() override;
    // Cancel, Esc, the title bar and the main window (on a message from an add-in) all close
    // the editor this way.
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UserForm_Initialize();
    void ListBox_Modules_Click();
    void ListBox_Elements_Click();
    void ComboBox_Source_Change();
    void TextBox_Translation_Change();
    void TextBox_Translation_AfterUpdate();
    // The member has left the translation box after changing it: the change is saved as
    // TextBox_Translation_AfterUpdate saves it, once, while the window is open.
    void TranslationLeft();
    void ComboBox_TargetLang_AfterUpdate();
    void CommandButton_Close_Click();
    void CommandButton_Cancel_Click();
    // Asks whether the pending changes are saved (Yes), dropped (No) or kept open (Cancel).
    int AskToSaveChanges();
    void CommandButton_Info_Click();
    void CommandButton_Header_Click();
    // The window's caption and the edited file's name, as the window and the header's viewer show
    // them.
    QString Title() const;
    void CheckBox_CheckNoOfWords_Click();
    void TextBox_UpperTolMargin_AfterUpdate();
    void TextBox_LowerTolMargin_AfterUpdate();

    void loadReference(int position);
    // The group of the module chosen; -1 when none is chosen or no group has its name.
    int selectedGroup() const;
    // The element shown (first index of the chosen module + chosen element row); -1 while either
    // row's choice is taken away, when nothing may change it.
    int shownElement() const;
    // The translation box and the commands that change it can be used only while an element is
    // chosen.
    void OfferEditing();
    QualityCheck::Options checkOptions() const;
    // The text of a box as typed, line breaks as LF.
    static QString boxText(const QPlainTextEdit* box);
    // Writes the translation box; an unchanged text raises no change event.
    void setTranslationBox(const QString& text);
    // The translation box as the undo history reads and writes it.
    RichTextBoxMakros::TextBoxAccess historyAccess();
    // The box's own menu, whose Undo and Redo step through the element's history.
    void showTranslationMenu(const QPoint& globalPos);
    // Keys of the table that the editor uses up, so the focused control does not act on them.
    static bool usesKey(int keyCode, int shift);

    HeaderEditor m_headerEditor;
    TextTable m_source; // SourceElements and TextGroups
    TextTable m_translation;
    int m_noOfGroups = 0;
    QString m_sourceHeader;
    // The locale id the file was read or last written with.
    int m_fileLanguageId = 0;
    bool m_tablesSaved = false;
    // The changes pending were refused by the file once: the member has been told, and no
    // automatic save tries them again.
    bool m_writeRefused = false;
    bool m_loaded = false;
    bool m_displayInProgress = false;
    bool m_undoRedoInProgress = false;
    bool m_translationEdited = false;
    QStringList m_undoList;
    int m_undoPosition = 0;
    bool m_skipFirstElement = false;
    int m_currentModule = 0;
    int m_currentElement = 0;
    int m_lastModule = 0;
    int m_lastElement = 0;

    // The search, kept for the repeat keys.
    int m_searchMode = 0;
    QString m_searchedText;
    QString m_searchedSourceText;
    QString m_searchedTranslationText;
    bool m_searchCaseSensitive = false;
    bool m_searchWholeWords = false;
    QPointer<SearchText> m_searchDialog;
};
