#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QPointer>
#include <QString>
#include <QWidget>

// The follow-up dialogs that the action links, the result actions and the history request
// open. Each dialog is loaded, given its public members (the fields of its struct, in the
// order they are set) and shown modally; it does its own work (sending through the main
// window) and unloads itself. `Dialog` is the window that opened it and that it refreshes
// after sending.
//
// The presentation knows the dialogs only through this interface: they are built over the
// presentation, so the main window hands an implementation in.

struct SendPeerReviewMembers {
    QPointer<QWidget> Dialog;
    QDomElement ActiveAnswerNode; // the answer reviewed
    QDomDocument SourceDOM;       // the document holding the question
};

struct SendRebuttalMembers {
    // The earlier rebuttal that the dialog's `TextBox_Rebuttal` shows for editing; empty for a
    // new rebuttal.
    QString TextBox_Rebuttal;
    QPointer<QWidget> Dialog;
    QDomElement ActiveQuestionNode;
    QDomElement ActiveAnswerNode; // the member's own answer
    QDomElement ActiveVoteNode;   // the review rebutted
    QDomDocument SourceDOM;
};

struct GradeAnswerMembers {
    QPointer<QWidget> Dialog;
    QDomElement ActiveQuestionNode;
    QDomElement ActiveAnswerNode; // the answer to grade
    QDomDocument SourceDOM;
};

struct MoreInfoMembers {
    QString Mode; // "Request": ask the asker for information; "NewInfo": add to one's own question
    QPointer<QWidget> Dialog;
    QDomElement ActiveQuestionNode;
    QDomDocument SourceDOM;
};

struct SendAddendumMembers {
    QPointer<QWidget> Dialog;
    QDomElement ActiveAnswerNode; // the member's answer to extend
    QDomElement ActiveQuestionNode;
    QDomDocument SourceDOM;
};

struct HistoryQuestionDetailsMembers {
    quint8 Mode = 3; // 3: the one question in ActiveQuestionNode
    QDomElement ActiveQuestionNode;
    QDomDocument SourceDOM;
    // Visibility of the dialog's buttons, set by the opener.
    bool CommandButton_GradeThisAnswer = false;
    bool CommandButton_SendRebuttal = false;
    bool CommandButton_SendReview = true;
};

// What the history dialog lists: the questions below `QuestionsNode`, asked (Mode
// "retrieve_my_questions") or answered (any other Mode) by the member `UserID`. The opener
// sets `History.SourceDOM` and `History.QuestionsNode`, gives `ListBox_Questions` the columns
// of the main window's `ListBox_MyQuestions` (or `ListBox_MyAnswers`) with the heading labels
// that go with them, fills it with `PresentationWindow::ListQuestions` (mode 0 or 1, the whole
// list), shows `UserName` in `TextBox_UserName` and `FieldName` in `TextBox_Field`, and shows
// the dialog modally.
struct HistoryMembers {
    QDomDocument SourceDOM;
    QDomElement QuestionsNode;
    QString Mode;
    QString UserID;
    QString UserName;
    QString FieldName; // the localized subject field the request was restricted to, or ""
};

struct ShowTranslationResultsMembers {
    qint32 StartIndex = 0; // the entry of Miscelleanous::DictionaryHits() selected first
};

struct MiniBrowserMembers {
    qint32 StartIndex = -1;  // the row selected first, -1 for none
    QDomElement ResultsNode; // "search_results/internet_search/results", or null
    QDomElement EnginesNode; // "search_results/internet" or ".../internet_search/engines", or null
};

class DialogOpener {
public:
    virtual ~DialogOpener() = default;

    virtual void ShowSendPeerReview(const SendPeerReviewMembers& members) = 0;
    virtual void ShowSendRebuttal(const SendRebuttalMembers& members) = 0;
    virtual void ShowGradeAnswer(const GradeAnswerMembers& members) = 0;
    virtual void ShowMoreInfo(const MoreInfoMembers& members) = 0;
    virtual void ShowSendAddendum(const SendAddendumMembers& members) = 0;
    virtual void ShowHistoryQuestionDetails(const HistoryQuestionDetailsMembers& members) = 0;
    virtual void ShowHistory(const HistoryMembers& members) = 0;
    virtual void ShowTranslationResults(const ShowTranslationResultsMembers& members) = 0;
    virtual void ShowMiniBrowser(const MiniBrowserMembers& members) = 0;
};
