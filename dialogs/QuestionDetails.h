#pragma once

#include "dialogs/QuestionWindow.h"

class QTabWidget;

// The question details dialog: one question of any page (mode 99), or the questions selected in
// the main window's "my questions" (mode 0) or "my answers" (mode 2) list, in full, with the
// search results stored with the shown question. It works on the archive's elements in place.
class QuestionDetails : public QuestionWindow {
    Q_OBJECT

public:
    explicit QuestionDetails(QuestionDialogsWindow& main, QWidget* parent = nullptr);

    // Set by the opener before `PrepareQuestions`: 0 the selected rows of `ListBox_MyQuestions`,
    // 2 those of `ListBox_MyAnswers`, 99 the one question in `QuestionNode`.
    quint8 Mode = 0;
    QDomElement QuestionNode;
    // The archive body matched in modes 0 and 2.
    QDomElement QuestionsNode;
    // "search_results/treva" of the shown question.
    QDomElement TrevaHitsNode;

    QTabWidget* MultiPage_Results;
    QTabWidget* MultiPage_SearchResults;
    QTabWidget* MultiPage_InternetSearchResults;
    QTreeWidget* ListBox_Treva;
    QPushButton* CommandButton_TrevaDetails;
    QPushButton* CommandButton_DeleteTreva;
    QTreeWidget* ListBox_Internet;
    QPushButton* CommandButton_InternetDetails;
    QPushButton* CommandButton_SpecialViewSearchResult;
    QPushButton* CommandButton_ViewSearchResultInBrowser;
    QPushButton* CommandButton_DeleteInternet;
    QTreeWidget* ListBox_ResultLinks;
    QPushButton* CommandButton_SpecialViewLinks;
    QPushButton* CommandButton_ViewLinkInBrowser;
    QPushButton* CommandButton_DeleteLink;
    QTreeWidget* ListBox_ResultEngines;
    QPushButton* CommandButton_SpecialViewEngines;
    QPushButton* CommandButton_ViewEngineInBrowser;
    QPushButton* CommandButton_DeleteEngine;
    QPushButton* CommandButton_Answer;

    qint32 QuestionViewKind() const override { return QuestionDetailsView; }

    // Lists the questions the members choose and shows the first; runs once per dialog.
    void PrepareQuestions();
    void PrepareDialogForOneQuestion();
    void ChangeLang(int& language) override;

    void CommandButton_AskerHistory_Click();
    void CommandButton_AnswererHistory_Click();
    void CommandButton_VoterHistory_Click();
    void CommandButton_Answer_Click();
    void CommandButton_TrevaDetails_Click();
    void CommandButton_DeleteTreva_Click();
    void CommandButton_InternetDetails_Click();
    void CommandButton_SpecialViewSearchResult_Click();
    void CommandButton_ViewSearchResultInBrowser_Click();
    void CommandButton_DeleteInternet_Click();
    void CommandButton_SpecialViewLinks_Click();
    void CommandButton_ViewLinkInBrowser_Click();
    void CommandButton_DeleteLink_Click();
    void CommandButton_SpecialViewEngines_Click();
    void CommandButton_ViewEngineInBrowser_Click();
    void CommandButton_DeleteEngine_Click();

protected:
    void ShowQuestionResults() override;
    QWidget* QuestionResultsArea() const override;
    Miscelleanous::ResultsChoice ResultsShown() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildResultControls();
    void compact();

    bool m_questionsPrepared = false;
};
