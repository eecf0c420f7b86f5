/*
 * Opens every dialog over the main window in one of three ways. The follow-up dialogs go to
 * FollowUpDialogs with the window. The question dialogs go to QuestionDialogOpeners with this
 * factory itself, which reaches the window through the accessors at the end. The rest are created
 * here, parented to the window and shown modally. The accessors read the window's members at each
 * call and keep no copy of their own.
 */
#include "mainwindow/DialogFactory.h"

#include "dialogs/AnswerQuestion.h"
#include "dialogs/ClearDownloadedQues.h"
#include "dialogs/FollowUpDialogs.h"
#include "dialogs/QuestionDialogOpeners.h"
#include "lookup/MiniBrowser.h"
#include "lookup/ShowTranslationResults.h"
#include "mainwindow/TrevaMain.h"

void DialogFactory::ShowSendPeerReview(const SendPeerReviewMembers& members) {
    FollowUpDialogs::ShowSendPeerReview(m_main, members);
}

void DialogFactory::ShowSendRebuttal(const SendRebuttalMembers& members) {
    FollowUpDialogs::ShowSendRebuttal(m_main, members);
}

void DialogFactory::ShowGradeAnswer(const GradeAnswerMembers& members) {
    // The window is passed twice, once for each of the two roles the grading dialog takes it in;
    // the more-info dialog below is opened the same way.
    FollowUpDialogs::ShowGradeAnswer(m_main, m_main, members);
}

void DialogFactory::ShowMoreInfo(const MoreInfoMembers& members) {
    FollowUpDialogs::ShowMoreInfo(m_main, m_main, members);
}

void DialogFactory::ShowSendAddendum(const SendAddendumMembers& members) {
    FollowUpDialogs::ShowSendAddendum(m_main, members);
}

void DialogFactory::ShowHistoryQuestionDetails(const HistoryQuestionDetailsMembers& members) {
    QuestionDialogOpeners::ShowHistoryQuestionDetails(*this, members);
}

void DialogFactory::ShowHistory(const HistoryMembers& members) {
    QuestionDialogOpeners::ShowHistory(*this, members);
}

void DialogFactory::ShowTranslationResults(const ShowTranslationResultsMembers& members) {
    // The dialog is parented to the main window, so Qt destroys it with the window at the latest.
    // No pointer to it is kept here.
    auto* dialog = new ::ShowTranslationResults(&m_main);
    // The start index has to be set before ShowModal, because the dialog is shown in its state at
    // that moment.
    dialog->StartIndex = members.StartIndex;
    dialog->ShowModal();
}

void DialogFactory::ShowMiniBrowser(const MiniBrowserMembers& members) {
    auto* dialog = new MiniBrowser(&m_main);
    dialog->StartIndex = members.StartIndex;
    dialog->ResultsNode = members.ResultsNode;
    dialog->EnginesNode = members.EnginesNode;
    // Both nodes are copied in before the dialog is shown. QDomElement is a shared handle, so the
    // browser works on the same nodes the window holds.
    dialog->ShowModal();
}

void DialogFactory::ShowQuestionDetails(const DetailsDialogMembers& members) {
    QuestionDialogOpeners::ShowQuestionDetails(*this, members);
}

// The dialog finds the question of the answering page's selected row itself.
void DialogFactory::ShowAnswerQuestion() {
    // The main window fills all three constructor roles of the answering dialog, as well as being
    // its parent.
    auto* dialog = new AnswerQuestion(m_main, m_main, &m_main);
    dialog->ShowModal();
}

void DialogFactory::ShowClearDownloadedQues(quint8 Mode) {
    auto* dialog = new ClearDownloadedQues(&m_main, &m_main, &m_main);
    // The mode is set before the dialog is shown, so it opens in that mode.
    dialog->Mode = Mode;
    dialog->ShowModal();
}

PresentationWindow& DialogFactory::Presentation() {
    return m_main;
}

DialogHost* DialogFactory::Host() {
    return &m_main;
}

// The window's member is read at each call, so a node the window replaced after the factory was
// made is still the one returned.
QDomElement DialogFactory::MyQuestionsNode() const {
    return m_main.MyQuestionsNode;
}

QDomElement DialogFactory::MyAnswersNode() const {
    return m_main.MyAnswersNode;
}

// The details' answer button, shown only over the answering page, answers its selected question.
void DialogFactory::CommandButton_Answer_Click() {
    // Opens a new modal answering dialog on top of the details dialog whose button was pressed.
    ShowAnswerQuestion();
}

// The element returned is the window's current one at the time of the call; it is not captured
// when the details opened.
QDomElement DialogFactory::QuestionToAnswer() const {
    return m_main.ActiveQuestionToAnswerNode;
}
