/*
 * Stands in for the main window in the download and addressing dialog tests. Every operation the
 * dialogs start appends one text line to `calls`, and the window hands out DOM documents that
 * tests can fill and compare by identity. The my-questions and my-answers documents start as a
 * "treva" root holding an empty body, while the teams document stays empty until SetTeams fills
 * it. The values the window returns, the changed count and the own user id, come from public
 * fields a test sets beforehand.
 */
#pragma once

#include "common/DialogBase.h"
#include "dialogs/DownloadDialogsWindow.h"

#include <QDomDocument>
#include <QStringList>

// The main window as the download and addressing dialogs see it: it holds the documents it is
// given and records the operations the dialogs start.
class FakeDownloadWindow : public DownloadDialogsWindow, public DialogHost {
public:
    // The body elements are looked up once and kept, because the accessors return references to
    // these members. A dialog that writes through them therefore writes into the fake's own
    // documents.
    FakeDownloadWindow() {
        myQuestions.setContent(QStringLiteral("<treva><body/></treva>"));
        myQuestionsBody = myQuestions.documentElement().firstChildElement("body");
        myAnswers.setContent(QStringLiteral("<treva><body/></treva>"));
        myAnswersBody = myAnswers.documentElement().firstChildElement("body");
    }

    QDomDocument teams;
    QDomElement teamsBody;
    QDomDocument myQuestions;
    QDomElement myQuestionsBody;
    QDomDocument myAnswers;
    QDomElement myAnswersBody;

    // SetSendQuestionsNow keeps the last value in `sendQuestionsNow` and counts every call in
    // `sendQuestionsNowCalls`, so a repeated call is visible.
    bool sendQuestionsNow = false;
    int sendQuestionsNowCalls = 0;
    // One entry per operation, in call order, with booleans written as "True" or "False", for
    // example "DownloadNewQuestions(False)".
    QStringList calls;
    QString currentDialogName;
    // What DownloadMyQuesAns answers: the number of questions added or updated.
    qint32 changed = 0;
    // What OwnServiceUserId answers.
    QString ownId = "4711";

    // The teams document holding `myTeamsXml` inside "my_teams" below its body.
    void SetTeams(const QString& myTeamsXml) {
        // Each call replaces the whole teams document and finds its body again. The given XML is
        // wrapped in "my_teams", below a header and a body.
        teams.setContent("<treva><header/><body><my_teams>" + myTeamsXml + "</my_teams></body></treva>");
        teamsBody = teams.documentElement().firstChildElement("body");
    }

    QDomDocument& TeamsDocument() override { return teams; }
    QDomElement& TeamsBody() override { return teamsBody; }
    void SetSendQuestionsNow(bool now) override {
        sendQuestionsNow = now;
        ++sendQuestionsNowCalls;
    }
    void DownloadNewQuestions(bool Update) override {
        calls << QString("DownloadNewQuestions(%1)").arg(Update ? "True" : "False");
    }
    void ClearDownloadedQuestionsList(quint8 Mode, bool Unanswered, bool PartlyAnswered) override {
        calls << QString("ClearDownloadedQuestionsList(%1, %2, %3)")
                     .arg(Mode)
                     .arg(Unanswered ? "True" : "False", PartlyAnswered ? "True" : "False");
    }
    qint32 DownloadMyQuesAns(QString& Mode, QString& UserID, QDomDocument& DOMDatabase, QDomElement& BodyNode,
                             QString& Count, QString& SourceLang, QString& TargetLang, QString& Field,
                             QString& StartTime, QString& EndTime) override {
        // QDomNode comparison tests whether two handles refer to the same node, so only the fake's
        // own documents are named. Any other document is recorded as "?".
        const QString archive = DOMDatabase == myQuestions ? "MyQuestions"
                                : DOMDatabase == myAnswers ? "MyAnswers"
                                                           : "?";
        const QString body = BodyNode == myQuestionsBody ? "MyQuestions"
                             : BodyNode == myAnswersBody ? "MyAnswers"
                                                         : "?";
        // All ten arguments are recorded joined by "|", for example
        // "DownloadMyQuesAns|mode|4711|MyQuestions|MyQuestions|25|...".
        calls << QStringList{"DownloadMyQuesAns", Mode,       UserID, archive,   body,   Count,
                             SourceLang,          TargetLang, Field,  StartTime, EndTime}
                     .join('|');
        return changed;
    }
    QString OwnServiceUserId() override { return ownId; }
    QDomDocument& MyQuestionsDocument() override { return myQuestions; }
    QDomElement& MyQuestionsBody() override { return myQuestionsBody; }
    QDomDocument& MyAnswersDocument() override { return myAnswers; }
    QDomElement& MyAnswersBody() override { return myAnswersBody; }
    // Any document that is not myQuestions, teams included, is recorded as "MyAnswers".
    void SaveDOM(QDomDocument DOMObject, const QString& FileName) override {
        calls << "SaveDOM(" + QString(DOMObject == myQuestions ? "MyQuestions" : "MyAnswers") + ", " +
                     FileName + ")";
    }
    void ArchiveChanged(const QString& FileName) override { calls << "ArchiveChanged(" + FileName + ")"; }
    void DisplayXMLMyQuestions(qint32 Position, qint32 Anzahl) override {
        calls << QString("DisplayXMLMyQuestions(%1, %2)").arg(Position).arg(Anzahl);
    }
    void DisplayXMLMyAnswers(qint32 Position, qint32 Anzahl) override {
        calls << QString("DisplayXMLMyAnswers(%1, %2)").arg(Position).arg(Anzahl);
    }
    void FinishAcceptedAnswers() override { calls << "FinishAcceptedAnswers"; }
    // Lets a test check which dialog announced itself, such as "DownloadQuestions".
    void SetCurrentDialogName(const QString& name) override { currentDialogName = name; }
};
