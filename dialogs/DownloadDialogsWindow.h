#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

// What the download and addressing dialogs need of the main window `TrevaMain`, which
// implements it: the teams document, the member's archives and the operations the dialogs
// start. The dialogs never reach for the window itself.
class DownloadDialogsWindow {
public:
    virtual ~DownloadDialogsWindow() = default;

    // The teams archive "TrevaGroups.xml" and its body, below which "my_teams" lies.
    virtual QDomDocument& TeamsDocument() = 0;
    virtual QDomElement& TeamsBody() = 0;
    // `SendQuestionsNow`: whether the questions of the open send go out.
    virtual void SetSendQuestionsNow(bool now) = 0;

    // Downloads open questions by the filter stored in the settings section "DownloadQuestions";
    // with `Update` false it closes the filter dialog once a reply was merged.
    virtual void DownloadNewQuestions(bool Update) = 0;
    // Removes downloaded questions: `Mode` 1 all of them, 2 those without an own answer
    // (`Unanswered`) and those with a partial one (`PartlyAnswered`).
    virtual void ClearDownloadedQuestionsList(quint8 Mode, bool Unanswered, bool PartlyAnswered) = 0;

    // Asks the service for the questions asked ("retrieve_my_questions") or answered
    // ("retrieve_my_answers") by `UserID`, merges them into `BodyNode` and reports the counts;
    // returns the number of questions added or updated, or a negative number when the round trip
    // failed (which it has told). An empty `Count`, or one above 500, becomes "500".
    virtual qint32 DownloadMyQuesAns(QString& Mode, QString& UserID, QDomDocument& DOMDatabase,
                                     QDomElement& BodyNode, QString& Count, QString& SourceLang,
                                     QString& TargetLang, QString& Field, QString& StartTime,
                                     QString& EndTime) = 0;
    // The member's id on the service, for the member's own downloads: the one known, else the
    // one the account check, run first, brings; empty when that failed too (and was told).
    virtual QString OwnServiceUserId() = 0;
    // "MyQuestions.xml" and "MyAnswers.xml" with their bodies.
    virtual QDomDocument& MyQuestionsDocument() = 0;
    virtual QDomElement& MyQuestionsBody() = 0;
    virtual QDomDocument& MyAnswersDocument() = 0;
    virtual QDomElement& MyAnswersBody() = 0;
    // Saves an archive document under its name in "Databases"; a failure is shown.
    virtual void SaveDOM(QDomDocument DOMObject, const QString& FileName) = 0;
    // The archive of that file name changed (the teams ticked): it is saved within seconds.
    virtual void ArchiveChanged(const QString& FileName) = 0;
    // Refill the lists of own questions and own answers (-1, 0: the whole archive).
    virtual void DisplayXMLMyQuestions(qint32 Position, qint32 Anzahl) = 0;
    virtual void DisplayXMLMyAnswers(qint32 Position, qint32 Anzahl) = 0;
    // The downloaded questions whose answers the service accepted, and which the archive of
    // answered questions may now hold, move there as far as the files allow.
    virtual void FinishAcceptedAnswers() = 0;
};
