#pragma once

#include <QDomElement>

class DialogHost;
class PresentationWindow;

// What the question dialogs need of the main window beyond the presentation's interface: the
// bodies of the member's own archives, and the answering page's answer button. The main window's
// lists and captions that the dialogs follow (`ListBox_MyQuestions`, `ListBox_MyAnswers`,
// `Label_TermAsked` …) are found by name on `Presentation().MainWidget()`, as the renderers find
// theirs.
class QuestionDialogsWindow {
public:
    virtual ~QuestionDialogsWindow() = default;

    virtual PresentationWindow& Presentation() = 0;
    virtual DialogHost* Host() = 0;
    // `MyQuestionsNode` and `MyAnswersNode`: the bodies of the archives of the member's own
    // questions and answers.
    virtual QDomElement MyQuestionsNode() const = 0;
    virtual QDomElement MyAnswersNode() const = 0;
    // Opens the answer dialog on the question shown on the answering page.
    virtual void CommandButton_Answer_Click() = 0;
    // The question shown on the answering page, which its answer button answers
    // (`ActiveQuestionToAnswerNode`).
    virtual QDomElement QuestionToAnswer() const = 0;
};
