#pragma once

#include "dialogs/QuestionWindow.h"

// The history question details dialog: the questions selected in the member history dialog
// (mode 0), or one service match of a question (mode 3), in full. The reduced twin of the
// question details dialog: no answer button, no history buttons, no search results; it lists
// its questions itself when it is first shown.
class HistoryQuestionDetails : public QuestionWindow {
    Q_OBJECT

public:
    explicit HistoryQuestionDetails(QuestionDialogsWindow& main, QWidget* parent = nullptr);

    // Set by the opener: 0 the rows selected in `HistoryList` (column 5 the id) among the
    // children of `HistoryBody`; 3 the one question in `ActiveQuestionNode`; any other value
    // lists nothing.
    quint8 Mode = 0;
    QDomElement HistoryBody;
    const QWidget* HistoryList = nullptr;

    qint32 QuestionViewKind() const override { return HistoryQuestionDetailsView; }

    void PrepareDialogForOneQuestion();
    void ChangeLang(int& language) override;

protected:
    void FirstActivation() override;
};
