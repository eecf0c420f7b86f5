#pragma once

#include "dialogs/QuestionDialogOpeners.h"

#include <QtGlobal>

// The question dialogs that the pages of the main window open: the question details, the
// answer dialog and the clearing of the downloaded questions. They are built over the main
// window; the program hands the window an implementation, and without one nothing opens.
class PageDialogs {
public:
    virtual ~PageDialogs() = default;

    // Loads `QuestionDetails` with these members, lists its questions and shows it modally.
    virtual void ShowQuestionDetails(const DetailsDialogMembers& members) = 0;
    // Loads `AnswerQuestion` for the row selected in `ListBox_DownloadedQuestions` and shows it
    // modally.
    virtual void ShowAnswerQuestion() = 0;
    // Loads `ClearDownloadedQues` in `Mode` (0: options kept in the settings section "Clear0")
    // and shows it modally; its OK button calls the window's `ClearDownloadedQuestionsList`.
    virtual void ShowClearDownloadedQues(quint8 Mode) = 0;
};
