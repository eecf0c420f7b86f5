/*
 * DialogFactory is one object that fills three dialog interfaces at once: opening dialogs for the
 * presentation, opening dialogs for the pages, and serving as the window of the question dialogs.
 * It keeps only a reference to the main window, which every opener and accessor goes through. The
 * window must therefore outlive the factory. A copy of the factory refers to the same window.
 */
#pragma once

#include "dialogs/QuestionDialogsWindow.h"
#include "mainwindow/PageDialogs.h"
#include "presentation/DialogOpener.h"

// A forward declaration is enough for the reference member; only the source file needs the full
// type.
class TrevaMain;

// The one place that opens dialogs over the main window: those of the presentation's links,
// result actions, history request and follow-up buttons, and those of the window's pages.
class DialogFactory : public DialogOpener, public PageDialogs, public QuestionDialogsWindow {
public:
    // The reference is bound once and cannot be re-seated, so a factory serves only the window it
    // was made with.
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

    void ShowQuestionDetails(const DetailsDialogMembers& members) override;
    void ShowAnswerQuestion() override;
    void ShowClearDownloadedQues(quint8 Mode) override;

    PresentationWindow& Presentation() override;
    DialogHost* Host() override;
    QDomElement MyQuestionsNode() const override;
    QDomElement MyAnswersNode() const override;
    void CommandButton_Answer_Click() override;
    QDomElement QuestionToAnswer() const override;

private:
    // Not owned: the factory never deletes the window and does not extend its lifetime.
    TrevaMain& m_main;
};
