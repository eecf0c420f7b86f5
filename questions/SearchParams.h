#pragma once

#include "common/DialogBase.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

// What the search options dialog needs of the main window `TrevaMain`, which implements it.
class SearchParamsWindow {
public:
    virtual ~SearchParamsWindow() = default;

    // Whether a URL builder of the program knows the engine key.
    virtual bool TranslationEngineKnown(const QString& key) = 0;
    virtual bool SearchEngineKnown(const QString& key) = 0;
    // The localized names of a resource type ("MT", "DIC", ...) and of a search-engine type
    // ("engine", "meta"); "" for a type without one.
    virtual QString ResourceTypeName(const QString& type) = 0;
    virtual QString EngineTypeName(const QString& type) = 0;
    // How many questions of the asking page's list a search of the list takes: those of the
    // chosen rows that are complete enough to be searched.
    virtual int SearchedNewQuestionCount() const = 0;
    // The caption of the window's own help button.
    virtual QString HelpButtonCaption() const = 0;
    // `TrevaMain.Search`.
    virtual void Search(bool SingleMode, bool QuestionToAnswerMode, bool DirectSearch) = 0;
    // The archive of that file name changed (the engines chosen in a catalogue): it is saved
    // within seconds.
    virtual void ArchiveChanged(const QString& fileName) = 0;
};

// The search options dialog: the options of the three kinds of search (the service's own
// databases, the language resources of the question's pair, web search engines) on three
// pages, kept in the settings section "Search", and the engines to ask, kept as the
// "selected" flags of the two engine catalogues. OK stores both, closes the dialog and starts
// the search; while the settings store refuses, it stays open.
//
// An opener creates it, sets the public members, runs `UserForm_Initialize`, fills the two
// lists and shows it modally (`ShowModal`).
class SearchParams : public DialogBase {
    Q_OBJECT

public:
    SearchParams(SearchParamsWindow& window, DialogHost* host, QWidget* parent = nullptr);

    // ---- Set by the opener ----
    QDomElement QuestionNode;
    QDomElement TranslationEnginesNode;
    QDomElement SearchEnginesNode;
    bool SingleMode = true;
    bool QuestionToAnswerMode = false;

    // The catalogue node whose children were listed last.
    QDomElement EngineListNode;

    // ---- Controls ----
    QTabWidget* MultiPage1 = nullptr; // 0 the service, 1 language resources, 2 search engines
    QGroupBox* Frame_Treva = nullptr;
    QCheckBox* CheckBox_Treva = nullptr;
    QCheckBox* CheckBox_Edited = nullptr;
    QCheckBox* CheckBox_Unedited = nullptr;
    QCheckBox* CheckBox_ClosedOnly = nullptr;
    QCheckBox* CheckBox_RestrictToField = nullptr;
    QCheckBox* CheckBox_RestrictToLevel = nullptr;
    QCheckBox* CheckBox_WholeWordsOnly = nullptr;
    QCheckBox* CheckBox_CaseSensitive = nullptr;
    QCheckBox* CheckBox_MinMatchValue = nullptr;
    QLineEdit* TextBox_MinMatchValue = nullptr;
    QCheckBox* CheckBox_Bidirectional = nullptr;
    QCheckBox* CheckBox_LanguageResources = nullptr;
    QCheckBox* CheckBox_LanguageResourcesBidirectional = nullptr;
    // Four columns: display name, type name, key (hidden), saved check (hidden).
    QTreeWidget* ListBox_LanguageResources = nullptr;
    QCheckBox* CheckBox_SearchEngines = nullptr;
    QCheckBox* CheckBox_RestrictInternetSearchToLangs = nullptr;
    QCheckBox* CheckBox_RestrictInternetSearchToLangsBoth = nullptr;
    QCheckBox* CheckBox_MaxNo = nullptr;
    QLineEdit* TextBox_MaxNo = nullptr;
    QTreeWidget* ListBox_SearchEngines = nullptr;
    QPushButton* CommandButton_OK = nullptr;
    QPushButton* CommandButton_Cancel = nullptr;
    QPushButton* CommandButton_Help = nullptr;

    // ---- Operations ----
    // Loads the stored options into the controls, applies the click rules and, for a batch of
    // two or more selected questions, restricts the dialog to the service search.
    void UserForm_Initialize();
    void ChangeLang(int& L) override;

    // The engine lists: filled from the catalogues, their checks kept around the enabling of
    // their service.
    void FillTranslationResourcesList();
    void FillSearchEnginesList();
    void SaveCheckedStatusResourcesList();
    void CheckTranslationResourcesList();
    void SaveCheckedStatusEnginesList();
    void CheckSearchEnginesList();

    // The click rules of the check boxes.
    void CheckBox_Treva_Click();
    void CheckBox_Edited_Click();
    void CheckBox_Unedited_Click();
    void CheckBox_MinMatchValue_Click();
    void CheckBox_RestrictInternetSearchToLangs_Click();
    void CheckBox_LanguageResources_Click();
    void CheckBox_SearchEngines_Click();
    // The typed numbers, checked when the user leaves a changed box.
    void TextBox_MinMatchValue_AfterUpdate();
    void TextBox_MaxNo_AfterUpdate();

    void CommandButton_OK_Click();
    void CommandButton_Cancel_Click();

    // The caption of a page by its check box: U+221A and blanks when its search is on.
    static QString PageCaption(int page, const QString& name, bool checked);

protected:
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    void SetPageCaption(int page, const QCheckBox* box);
    void WriteBackResourcesList();
    void WriteBackEnginesList();
    bool SearchActive() const;

    SearchParamsWindow& m_window;
    // The question's language codes as the translation catalogue files them.
    QString SourceLangCode;
    QString TargetLangCode;
};
