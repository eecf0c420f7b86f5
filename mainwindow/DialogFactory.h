#pragma once

#include "dialogs/QuestionDialogsWindow.h"
#include "presentation/DialogOpener.h"

class TrevaMain;

// The dialogs that the presentation's links, result actions, history request and follow-up
// buttons open, loaded over the main window.
class DialogFactory : public DialogOpener, public QuestionDialogsWindow {
public:
    explicit DialogFactory(TrevaMain& main) : m_main(main) {}

    void ShowSendPeerReview(const SendPeerReviewMembers& members) override;
    void ShowSendRebuttal(const SendRebuttalMembers& members) override;
    void ShowGradeAnswer(const GradeAnswerMembers& members) override;
    void ShowMoreInfo(const MoreInfoMembers& members) override;
    void ShowSendAddendum(const SendAddendumMembers& members) override;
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
