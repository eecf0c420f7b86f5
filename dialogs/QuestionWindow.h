#pragma once

#include "common/DialogBase.h"
#include "presentation/SearchResultLists.h"
#include "service/QuestionView.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

class QuestionDialogsWindow;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TextView;

// What the question details dialog and its history twin share: the question list, the question's
// fields, the answers and reviews with their fields, the member and web-page buttons, the
// follow-up buttons, the long-text viewer and the references. The presentation fills the fields
// by their names; the controls keep those names as object names.
class QuestionWindow : public DialogBase, public QuestionView {
    Q_OBJECT

public:
    // The document that holds the shown questions; the follow-up dialogs write into it.
    QDomDocument SourceDOM;
    QDomElement ActiveQuestionNode;
    QDomElement ActiveAnswerNode;
    QDomElement VotesNode;
    QDomElement ActiveVoteNode;
    // Whether the member grades from this window: the question details offer grading for the
    // answers to his own open questions not graded yet, whichever page opened them; the history
    // twin, which shows strangers' questions, never does.
    bool OffersGrading = false;

    // Question list and question.
    QLabel* Label_Questions;
    QTreeWidget* ListBox_Questions;
    QGroupBox* Frame_Details;
    QLabel* Label_Asker;
    QLineEdit* TextBox_Asker;
    QPushButton* CommandButton_ViewAsker;
    QLineEdit* TextBox_TimeAsked;
    QLabel* Label_Term;
    QLineEdit* TextBox_Term;
    QLabel* Label_Languages;
    QLineEdit* TextBox_SourceLang;
    QLabel* Label_gt;
    QLineEdit* TextBox_TargetLang;
    QLabel* Label_Context;
    TextView* TextBox_Context;
    QLabel* Label_GlossaryEntry;
    QLineEdit* TextBox_GlossaryEntry;
    QPushButton* CommandButton_SendInfo;
    QPushButton* CommandButton_RequestInfo;
    QLabel* Label_Field;
    QLineEdit* TextBox_Field;
    QLabel* Label_SpecificFields;
    QLineEdit* TextBox_SpecificFields;
    QLabel* Label_ExplanationLang;
    QLineEdit* TextBox_ExplanationLang;
    QLabel* Label_Level;
    QLineEdit* TextBox_Level;

    // Answers and reviews.
    QLabel* Label_Answers;
    QTreeWidget* ListBox_Answers;
    QLabel* Label_PeerReviews;
    QTreeWidget* ListBox_Votes;
    QGroupBox* Frame_Answer;
    QLabel* Label_Answerer;
    QLineEdit* TextBox_Answerer;
    QPushButton* CommandButton_ViewAnswerer;
    QLineEdit* TextBox_TimeAnswer;
    QLabel* Label_Answer;
    QLineEdit* TextBox_Answer;
    QLabel* Label_Explanation;
    TextView* TextBox_Explanation;
    QLabel* Label_References;
    QLineEdit* TextBox_References1;
    QPushButton* CommandButton_ViewRef1;
    QLineEdit* TextBox_References2;
    QPushButton* CommandButton_ViewRef2;
    QLabel* Label_Confidence;
    QProgressBar* ProgressBar_Confidence;
    QGroupBox* Frame_Glossary;
    QLabel* Label_Grade;
    TextView* TextBox_Grade;
    QLineEdit* TextBox_Glossary;
    QLineEdit* TextBox_User;
    QPushButton* CommandButton_ViewCommentator;
    TextView* TextBox_Comment;
    QPushButton* CommandButton_SendReview;
    QPushButton* CommandButton_SendRebuttal;
    QPushButton* CommandButton_GradeThisAnswer;
    QPushButton* CommandButton_SendAddendum;

    // The member-history buttons of the question details dialog; null in its history twin.
    QPushButton* CommandButton_AskerHistory = nullptr;
    QPushButton* CommandButton_AnswererHistory = nullptr;
    QPushButton* CommandButton_VoterHistory = nullptr;

    // Bottom row.
    QPushButton* CommandButton_Help;
    QPushButton* CommandButton_ViewInBrowser;
    QPushButton* CommandButton_Cancel;

    // ---- The question view (the send operations call back) ----
    bool ShowsQuestion(const QDomElement& question) const override;
    void ListBox_Answers_Click() override;
    void ListBox_Votes_Click() override;
    QString ContextText() const override;
    void SetContextText(const QString& text) override;

    void ListBox_Questions_Click();
    void CommandButton_ViewAnswerer_Click();
    void CommandButton_ViewRef1_Click();
    void CommandButton_ViewRef2_Click();
    void CommandButton_ViewCommentator_Click();
    void CommandButton_ViewAsker_Click();
    void CommandButton_ViewInBrowser_Click();
    void CommandButton_RequestInfo_Click();
    void CommandButton_SendInfo_Click();
    void CommandButton_SendAddendum_Click();
    void CommandButton_GradeThisAnswer_Click();
    void CommandButton_SendReview_Click();
    void CommandButton_SendRebuttal_Click();
    void CommandButton_Cancel_Click();

    // The listed questions, row i of `ListBox_Questions` being entry i.
    const QList<QDomElement>& QuestionNodes() const { return m_questionNodes; }
    const QList<QDomElement>& AnswerNodes() const { return m_answerNodes; }
    const QList<QDomElement>& VoteNodes() const { return m_voteNodes; }

protected:
    QuestionWindow(const QString& formName, const QString& helpName, QuestionDialogsWindow& main,
                   bool withHistoryButtons, QWidget* parent);

    QuestionDialogsWindow& Main() { return m_main; }
    // The question shown while its row is chosen, which the commands act on; none once the row's
    // choice was taken away.
    QDomElement ChosenQuestion() const;
    // The widget holding the answer and review controls; the subclass places it.
    QWidget* AnswersArea() const { return m_answersArea; }

    // Lists `questions` (their terms decoded, or as stored when `decodeTerms` is false).
    void ListQuestions(const QList<QDomElement>& questions, bool decodeTerms);
    // Places the question's controls for one question without the list, the frame `frameWidth`
    // points wide; the widths and positions of the other controls are given in points.
    struct OneQuestionLayout {
        double FrameWidth, AskerWidth, ViewAskerWidth, TimeAskedLeft, TermWidth, LanguageWidth, GtLeft,
            TargetLeft, SpecificFieldsWidth, ExplanationLangWidth, LevelLabelLeft;
    };
    void ArrangeForOneQuestion(const OneQuestionLayout& layout);
    // The captions both dialogs take from the text table and from the main window.
    void AddSharedCaptionRows();
    void CopySharedCaptions();
    // Shows the selected question's results (the details dialog's result lists); nothing here.
    virtual void ShowQuestionResults() {}
    // What shows the question's answers and results, and acts on them.
    virtual QWidget* QuestionResultsArea() const { return m_answersArea; }
    // The result rows and pages chosen, to be chosen again once the question is shown anew.
    virtual Miscelleanous::ResultsChoice ResultsShown() const { return {}; }
    // Shows the question as an action, here or anywhere else, left it, with the answer, the review
    // and the result rows that were chosen, when it still has them, where the member was in it.
    void ShowQuestionAgain();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Each line of the question widens the controls whose texts it cuts.
    void FitQuestionLines();
    // Shows `question` with its answers: another question with the answer a first showing chooses,
    // the question shown with what the member chose of it.
    void ShowQuestion(const QDomElement& question);
    // Chooses `row` of `list` as the member would (-1: none), where another row is chosen.
    static void ChooseAgain(QTreeWidget* list, int row);
    // The question let go with its row's choice: nothing acts on it or on its answers and results
    // until a row is chosen again.
    void LetGoQuestion();
    // The commands on the question, its answers and its results can be pressed only while its row
    // is chosen.
    void OfferQuestionCommands();
    // The answer or review let go with its row's choice: the window shows none of it, and nothing
    // acts on it until a row is chosen again.
    void LetGoAnswer();
    void LetGoReview();
    // The buttons that act on the chosen answer or review can be pressed only while one is chosen.
    void EnableAnswerCommands();
    void buildQuestionControls(bool withHistoryButtons);
    void placeQuestionControls();
    void buildAnswerControls(bool withHistoryButtons);
    void showInContentViewer(QWidget* box);
    void onDoubleClick(QWidget* box);

    QuestionDialogsWindow& m_main;
    QWidget* m_answersArea = nullptr;
    QList<QDomElement> m_questionNodes;
    QList<QDomElement> m_answerNodes;
    QList<QDomElement> m_voteNodes;
    // The question the window drew last; null before the first.
    QDomElement m_shownQuestion;
    QString m_sourceLang;
    QString m_targetLang;
};
