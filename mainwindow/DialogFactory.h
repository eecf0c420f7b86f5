#pragma once

#include "dialogs/QuestionDialogsWindow.h"
#include "presentation/DialogOpener.h"

class TrevaMain;

// The dialogs that the presentation's links, result actions and history request open, loaded
// over the main window. The follow-up dialogs that send (review, rebuttal, grade, information,
// addendum) are not built yet: their requests open nothing.
class DialogFactory : public DialogOpener, public QuestionDialogsWindow {
public:
    explicit DialogFactory(TrevaMain& main) : m_main(main) {}

    void ShowSendPeerReview(const SendPeerReviewMembers&) override {}
    void ShowSendRebuttal(const SendRebuttalMembers&) override {}
    void ShowGradeAnswer(const GradeAnswerMembers&) override {}
    void ShowMoreInfo(const MoreInfoMembers&) override {}
    void ShowSendAddendum(const SendAddendumMembers&) override {}
    void ShowHistoryQuestionDetails(const HistoryQuestionDetailsMembers& members) override;
    void ShowHistory(const HistoryMembers& members) override;
    void ShowTranslationResults(const ShowTranslationResultsMembers& members) override;
    void ShowMiniBrowser(const MiniBrowserMembers& members) override;

    PresentationWindow& Presentation() override;
    DialogHost* Host() override;
    QDomElement MyQuestionsNode() const override;
    QDomElement MyAnswersNode() const override;
    void CommandButton_Answer_Click() override;

private:
    TrevaMain& m_main;
};
