/*
 * Provides test doubles for the presentation layer. RecordingDialogs logs each dialog request by
 * name in `opened` and keeps that request's members in a list for its kind. FakeMainWindow
 * implements PresentationWindow over plain public fields that a test sets directly. It hands out
 * its RecordingDialogs through Dialogs(), so a test reads what the code under test opened from
 * main.dialogs. Downloads go to an optional callback and are counted, and the three history
 * documents stay in the window until ReleaseHistoryDocuments resets them. Xml parses fixture text
 * into a document and stops the run on any parse error.
 */
#pragma once

#include "common/DOM_XML_parser.h"
#include "presentation/DialogOpener.h"
#include "presentation/ElementChanges.h"
#include "presentation/PresentationWindow.h"
#include "service/LocalArchives.h"

#include <QDomDocument>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// Records every dialog the presentation opens, with the members it was given.
class RecordingDialogs : public DialogOpener {
public:
    void ShowSendPeerReview(const SendPeerReviewMembers& members) override {
        reviews << members;
        opened << "SendPeerReview";
    }
    void ShowSendRebuttal(const SendRebuttalMembers& members) override {
        rebuttals << members;
        opened << "SendRebuttal";
    }
    void ShowGradeAnswer(const GradeAnswerMembers& members) override {
        grades << members;
        opened << "GradeAnswer";
    }
    void ShowMoreInfo(const MoreInfoMembers& members) override {
        moreInfos << members;
        opened << "MoreInfo";
    }
    void ShowSendAddendum(const SendAddendumMembers& members) override {
        addenda << members;
        opened << "SendAddendum";
    }
    void ShowHistoryQuestionDetails(const HistoryQuestionDetailsMembers& members) override {
        historyDetails << members;
        opened << "HistoryQuestionDetails";
    }
    void ShowHistory(const HistoryMembers& members) override {
        histories << members;
        opened << "History";
        // The members are appended before the callback runs, so the callback already finds this
        // call in `histories` and `opened`.
        if (onHistory)
            onHistory(members);
    }
    void ShowTranslationResults(const ShowTranslationResultsMembers& members) override {
        translationResults << members;
        opened << "ShowTranslationResults";
    }
    void ShowMiniBrowser(const MiniBrowserMembers& members) override {
        miniBrowsers << members;
        opened << "MiniBrowser";
    }

    // One name per call, in call order, so a test can check both which dialogs opened and in what
    // sequence. Each list below holds only its own kind's members.
    QStringList opened;
    QList<SendPeerReviewMembers> reviews;
    QList<SendRebuttalMembers> rebuttals;
    QList<GradeAnswerMembers> grades;
    QList<MoreInfoMembers> moreInfos;
    QList<SendAddendumMembers> addenda;
    QList<HistoryQuestionDetailsMembers> historyDetails;
    QList<HistoryMembers> histories;
    QList<ShowTranslationResultsMembers> translationResults;
    QList<MiniBrowserMembers> miniBrowsers;
    // Runs while the history dialog "is shown".
    std::function<void(const HistoryMembers&)> onHistory;
};

// The main window as the presentation sees it. The download is whatever the test makes it.
class FakeMainWindow : public QWidget, public PresentationWindow {
public:
    FakeMainWindow() {
        setObjectName("TrevaMain");
        // TeamsNode returns this document's root, so tests add teams to a "treva" element with
        // SetXMLValue.
        teams = DOM_XML_parser::CreateXMLDocument("treva");
    }

    QWidget* MainWidget() override { return this; }
    MemberAccount Account() const override { return account; }
    QDomElement TeamsNode() const override { return teams.documentElement(); }
    double WindowScale() const override { return scale; }
    DialogOpener* Dialogs() override { return &dialogs; }
    // A fake holds nothing but its answer view.
    Miscelleanous::AnswerDetailControls ClassicAnswerControls() override {
        return Miscelleanous::AnswerDetailControlsOf(this);
    }
    // Records the change and tells the open dialogs, as the window does.
    void ShowChangedElement(const QDomElement& element) override {
        changed << element;
        // Recorded first, then passed to Changes(), so a listener that reads `changed` already
        // sees this element.
        changes.Tell(element);
    }
    ElementChanges& Changes() override { return changes; }

    void CheckDOMAndMake(QDomDocument& DOMObject, const QString& HeaderType, const QString& HeaderVersion,
                         const QString& DOMFilePath, QString* SaveError) override {
        QString error;
        LocalArchives::CheckDOMAndMake(DOMObject, HeaderType, HeaderVersion, DOMFilePath, error);
        // A null SaveError discards the error text. The archive call still runs.
        if (SaveError)
            *SaveError = error;
    }
    qint32 DownloadMyQuesAns(QString& Mode, QString& UserID, QDomDocument& DOMDatabase, QDomElement& BodyNode,
                             QString& Count, QString& SourceLang, QString& TargetLang, QString& Field,
                             QString& StartTime, QString& EndTime) override {
        // Counted on every call, even with no callback set. Without one the call returns 0 and
        // leaves every argument untouched.
        ++downloads;
        return download ? download(Mode, UserID, DOMDatabase, BodyNode, Count, SourceLang, TargetLang, Field,
                                   StartTime, EndTime)
                        : 0;
    }
    // Intentionally empty: tests that use this window check no question list.
    void ListQuestions(const QDomNode&, QTreeWidget*, quint8, const QString&, qint32, qint32) override {}
    QDomDocument& HistoryDocument(HistoryKind kind) override {
        // Any kind other than the two named selects votersAnswers.
        return kind == HistoryKind::AskersQuestions    ? askersQuestions
               : kind == HistoryKind::AnswerersAnswers ? answerersAnswers
                                                       : votersAnswers;
    }
    void ReleaseHistoryDocuments() override {
        // Assigning empty documents drops their content, so a later HistoryDocument call returns
        // an empty document of that kind.
        askersQuestions = QDomDocument();
        answerersAnswers = QDomDocument();
        votersAnswers = QDomDocument();
    }

    MemberAccount account;
    QList<QDomElement> changed;
    ElementChanges changes;
    QDomDocument teams;
    double scale = 1;
    RecordingDialogs dialogs;
    int downloads = 0;
    std::function<qint32(QString&, QString&, QDomDocument&, QDomElement&, QString&, QString&, QString&,
                         QString&, QString&, QString&)>
        download;
    QDomDocument askersQuestions;
    QDomDocument answerersAnswers;
    QDomDocument votersAnswers;
};

// A document whose root is the given XML (a "treva" archive or a single question).
inline QDomDocument Xml(const QString& xml) {
    QDomDocument doc;
    QString text = xml;
    const QString error = DOM_XML_parser::LoadXMLString(text, doc);
    // A malformed fixture aborts via qFatal instead of yielding an empty document that later
    // checks would misread.
    if (!error.isEmpty())
        qFatal("fixture XML: %s", qPrintable(error));
    return doc;
}
