#pragma once

#include "presentation/AnswerLayout.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

class DialogOpener;
class ElementChanges;
class QTreeWidget;
class QWidget;

// The member's account as the last service reply gave it.
struct MemberAccount {
    QString UserId;    // compared with "asker_id", "answerer_id", "voter_id" and "individuals"
    QString UserLevel; // the service level, a number as text
    bool IsMod = false;
    bool IsAdmin = false;
};

// The three documents that receive another member's downloaded history.
enum class HistoryKind { AskersQuestions, AnswerersAnswers, VotersAnswers };

// What the presentation needs of the main window `TrevaMain`, which implements it. Renderers,
// action links and the history request are handed this interface; they never reach for the
// window itself.
class PresentationWindow {
public:
    virtual ~PresentationWindow() = default;

    // The window as a widget: the `Dialog` of the links written into its views, the owner of
    // the browser control.
    virtual QWidget* MainWidget() = 0;
    virtual MemberAccount Account() const = 0;
    // The body of the teams document, holding "my_teams".
    virtual QDomElement TeamsNode() const = 0;
    // The window's current height divided by its design height; 1 when that cannot be had.
    virtual double WindowScale() const = 0;
    // The follow-up dialogs; none yet (nullptr): nothing of theirs opens.
    virtual DialogOpener* Dialogs() = 0;
    // The controls of the window's classic answer view, which the answer layout moves.
    virtual Miscelleanous::AnswerDetailControls ClassicAnswerControls() = 0;

    // ---- Changes made in place ----
    // Every view of the program that shows the question holding `element` (the question itself,
    // one of its answers, reviews or search results) shows it anew from the element, after a
    // change to it: the window's pages and list rows, and the open dialogs, which learn of it
    // through `Changes()`.
    virtual void ShowChangedElement(const QDomElement& element) = 0;
    virtual ElementChanges& Changes() = 0;

    // ---- Histories of other members ----
    // Makes a skeleton archive (root "treva", "header" with type and version, empty "body") in
    // `DOMObject` when it holds none; with a path also saves it there.
    virtual void CheckDOMAndMake(QDomDocument& DOMObject, const QString& HeaderType,
                                 const QString& HeaderVersion, const QString& DOMFilePath,
                                 QString* SaveError) = 0;
    // Asks the service for the questions asked ("retrieve_my_questions") or answered
    // ("retrieve_my_answers") by `UserID` and merges them into `BodyNode`; reports the counts in
    // a message box. Returns the number of questions added or updated, or DownloadFailed when the
    // round trip failed (the round trip has told why, or the user chose to stay offline).
    static constexpr qint32 DownloadFailed = -1;
    virtual qint32 DownloadMyQuesAns(QString& Mode, QString& UserID, QDomDocument& DOMDatabase,
                                     QDomElement& BodyNode, QString& Count, QString& SourceLang,
                                     QString& TargetLang, QString& Field, QString& StartTime,
                                     QString& EndTime) = 0;
    // Lists the "question" children of `QuestionsNode` in `List`: mode 0 with their grading state
    // and number of answers, mode 1 with the answer of `UserID`. The history dialog is filled
    // with it.
    virtual void ListQuestions(const QDomNode& QuestionsNode, QTreeWidget* List, quint8 Mode,
                               const QString& UserID, qint32 Position, qint32 Anzahl) = 0;
    // `DOMAskersQuestions`, `DOMAnswerersAnswers` or `DOMVotersAnswers`.
    virtual QDomDocument& HistoryDocument(HistoryKind kind) = 0;
    // Releases all three history documents, so that the next history starts anew.
    virtual void ReleaseHistoryDocuments() = 0;
};
