#include "service/AnswerSending.h"

#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "common/Language.h"
#include "common/TextElements.h"
#include "common/Unicode.h"
#include "common/XmlWriter.h"
#include "service/ArchiveStore.h"
#include "service/QuestionElement.h"
#include "tests/service/OperationFakes.h"
#include "tests/service/XmlTestHelpers.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/QuietTime.h"
#include "tests/support/ReadingOrder.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>

#include <time.h>

namespace {

// The answering page and the answered list as the operation sees them.
class FakeAnswerWindow : public FakeOperationWindowOf<AnswerSendingWindow> {
public:
    QDomDocument& QuestionsToAnswerDocument() override { return toAnswer; }
    QDomDocument& MyAnswersDocument() override { return myAnswers; }
    QDomElement& MyAnswersBody() override { return myAnswersBody; }
    void SetNoOfQuestionsAnswered(qint32 count) override { answered = count; }
    // The draft marks as the answering dialog describes them.
    QString AnswerDraftStatus(const QDomElement& question) override {
        const QDomElement draft = question.firstChildElement("my_answer");
        const auto has = [&](const char* name) { return !draft.firstChildElement(name).text().isEmpty(); };
        if (has("answer_term"))
            return has("answer_explanation") && has("reply_confidence") ? "+" : "~";
        return has("answer_explanation") || has("reply_confidence") ? ".." : "";
    }
    void RemoveDownloadedQuestion(const QDomElement& question) override {
        removed << QuestionElement::ReadField(question, "treva_id");
        question.parentNode().removeChild(question);
    }
    void AddMyAnswersRow(qint32 position) override { rowsAdded << position; }
    void SelectMyAnswersRow(qint32 position) override { selectedRow = position; }
    void ShowConnectionLog(const QString& text, const QString& caption) override {
        logs << text;
        logCaption = caption;
    }
    void DisableSendAnswers() override { sendButtonDisabled = true; }
    // The window's saves go through the archives' one saving path, over the two documents.
    void ArchiveMove(const QString& giver, const QDomElement& question) override {
        store.Moved(giver, question);
    }
    void SaveDOM(QDomDocument document, const QString& fileName) override {
        ASSERT_TRUE(document == (fileName == "MyAnswers.xml" ? myAnswers : toAnswer));
        SaveArchive(fileName);
    }
    bool SaveArchive(const QString& fileName) override { return Save(fileName, {}); }
    bool SaveBeforeSending(const std::function<void()>& takeBack) override {
        return Save("QuestionsToAnswer.xml", takeBack);
    }
    QString ArchiveFailure(const QString& fileName) override { return store.WhyUnsaved(fileName); }

    // Saves the archive as the window does, taking back what is given before the failure is told.
    bool Save(const QString& fileName, const std::function<void()>& takeBack) {
        saves << fileName;
        const QList<ArchiveStore::Failure> failed = store.Save({fileName}, true);
        const bool saved =
            std::none_of(failed.cbegin(), failed.cend(), [&fileName](const ArchiveStore::Failure& failure) {
                return failure.fileName == fileName;
            });
        if (!saved && takeBack)
            takeBack();
        store.Tell(failed);
        return saved;
    }

    QDomDocument toAnswer, myAnswers;
    QDomElement myAnswersBody;
    ArchiveStore store{[this](const QString& fileName) -> QDomDocument* {
        if (fileName == "MyAnswers.xml")
            return &myAnswers;
        return fileName == "QuestionsToAnswer.xml" ? &toAnswer : nullptr;
    }};
    qint32 answered = -1;
    QStringList removed, logs, saves;
    QString logCaption;
    QList<qint32> rowsAdded;
    qint32 selectedRow = -1;
    bool sendButtonDisabled = false;
};

QString Question(const QString& id, const QString& term, const QString& timeAsked, const QString& draft) {
    return "<question pwd=\"pw" + id + "\" asker_id=\"90" + id + "\" asker_name=\"Asker " + id +
           "\" time_asked=\"" + timeAsked + "\"><treva_id>" + id + "</treva_id><term>" + term +
           "</term><charset>utf-16</charset><source_lang>eng</source_lang><target_lang>deu</target_lang>"
           "<asker_email>a" +
           id + "@example.org</asker_email>" + draft + "</question>";
}

QString Draft(const QString& answerTerm, const QString& explanation, const QString& confidence,
              const QString& saved = {}) {
    return "<my_answer><answer_term>" + answerTerm +
           "</answer_term><answerer_id>4711</answerer_id>"
           "<answerer_name>Anna</answerer_name><answer_explanation>" +
           explanation + "</answer_explanation><reply_confidence>" + confidence +
           "</reply_confidence><reference_link1/><reference_link2/><notify_peer_grade>y</notify_peer_grade>" +
           (saved.isEmpty() ? QString() : "<saved>" + saved + "</saved>") + "</my_answer>";
}

QString Archive(const QString& questions) {
    return "<treva><header><type>Questions</type></header><body>" + questions + "</body></treva>";
}

QString Archived(const QString& id, const QString& timeAsked, const QString& answers = {}) {
    return "<question time_asked=\"" + timeAsked + "\"><treva_id>" + id + "</treva_id><term>t" + id +
           "</term>" + answers + "</question>";
}

const QString TwoArchived = Archived("7", "2004-05-03 10:00:00") + Archived("8", "2004-05-01 09:00:00");

// Question 3 as the service keeps it, open and without answers.
const QString OpenQuestion3 =
    "<question><treva_id>3</treva_id><term>heartC</term><source_lang>eng</source_lang>"
    "<target_lang>deu</target_lang><status>open</status></question>";

// The log's line of an accepted answer that waits for a file, `why`.
QString NotFiledYet(const QString& why) {
    return TextElements::GetText(0, "Miscellaneous", "AnswerNotFiledYet").replace("{v1}", why);
}

// The local clock of a zone whose summer time (UTC+2) ended five minutes ago, set back by an hour:
// the hour before now comes twice on it, as every autumn it does where clocks are changed.
class ClockSetBack {
public:
    ClockSetBack() : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ")) {
        // The end of summer time as the summer clock read it.
        const QDateTime end = QDateTime::currentDateTimeUtc().addSecs(2 * 3600 - 5 * 60);
        const int endDay = end.date().dayOfYear() - 1;
        qputenv("TZ", QStringLiteral("XST-1XDT,%1/0,%2/%3")
                          .arg((endDay + 180) % 365)
                          .arg(endDay)
                          .arg(end.time().toString(QStringLiteral("hh:mm:ss")))
                          .toLatin1());
        tzset();
    }
    ~ClockSetBack() {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    ClockSetBack(const ClockSetBack&) = delete;
    ClockSetBack& operator=(const ClockSetBack&) = delete;

private:
    bool m_had;
    QByteArray m_old;
};

class AnswerSendingTest : public StandInTest {
protected:
    void SetUp() override {
        StandInTest::SetUp();
        window.server = main.server;
        QDir().mkpath(QFileInfo(Directories::GetDatabasePath("MyAnswers.xml")).path());
    }

    void load(const QString& toAnswer, const QString& myAnswers) {
        window.toAnswer = Parse(Archive(toAnswer));
        window.myAnswers = Parse(Archive(myAnswers));
        window.myAnswersBody = window.myAnswers.documentElement().firstChildElement("body");
    }

    // A complete, B complete but accepted before (a refused write left it among the downloaded
    // questions, which every run finishes), C complete, D the answer term only.
    void loadFour(const QString& timeAskedC, const QString& myAnswers) {
        load(Question("1", "heartA", "2004-05-02 08:00:00", Draft("Herz", "organ", "5")) +
                 Question("2", "heartB", "2004-05-02 09:00:00",
                          Draft("Herz", "organ", "5", "2004-05-01 00:00:00")) +
                 Question("3", "heartC", timeAskedC, Draft("Kern", "core", "4")) +
                 Question("4", "heartD", "2004-05-02 11:00:00", Draft("Mut", "", "")),
             myAnswers);
    }

    // The first draft names nobody (saved before the profile knew the member), the second another
    // login's member; the others name the member who logs in.
    void loadFourNamingNobodyAndAnotherMember() {
        loadFour("2004-05-02 12:00:00", TwoArchived);
        QString toAnswer = window.toAnswer.toString(-1);
        const QString anna = "<answerer_id>4711</answerer_id><answerer_name>Anna</answerer_name>";
        toAnswer.replace(toAnswer.indexOf(anna), anna.size(), "<answerer_id/><answerer_name/>");
        toAnswer.replace(toAnswer.indexOf(anna), anna.size(),
                         "<answerer_id>999</answerer_id><answerer_name>Someone</answerer_name>");
        window.toAnswer = Parse(toAnswer);
    }

    // The complete drafts of `loadFour` (A and C) are his to send, and on disk none is on its way.
    void expectTheCompleteDraftsToSend() {
        const QDomElement body = window.toAnswer.documentElement().firstChildElement("body");
        const QDomElement bodyOnDisk =
            onDisk("QuestionsToAnswer.xml").documentElement().firstChildElement("body");
        for (const char* id : {"1", "3"}) {
            EXPECT_TRUE(
                AnswerSending::IsSendable(window, QuestionElement::FindQuestion(body, "treva_id", id)))
                << id;
            EXPECT_FALSE(AnswerSending::IsOnItsWay(QuestionElement::FindQuestion(bodyOnDisk, "treva_id", id)))
                << id;
        }
    }

    QStringList archivedIds() const {
        QStringList ids;
        for (QDomElement q = window.myAnswersBody.firstChildElement(); !q.isNull();
             q = q.nextSiblingElement())
            ids << q.firstChildElement("treva_id").text();
        return ids;
    }

    static QDomDocument onDisk(const QString& fileName) {
        return Parse(QString::fromUtf8(readFile(Directories::GetDatabasePath(fileName))));
    }

    // How many answers the service holds to question 3, the first question it keeps.
    int answersAtTheService() const {
        QDomDocument held;
        held.setContent(service.questions().value(0));
        return held.documentElement().firstChildElement("answers").elementsByTagName("answer").size();
    }

    // The request of question 3's draft that the service held (since its `before`th request) reaches
    // it now, or never and its quiet time passes; "Send answers", which sent it once and found it not
    // there yet once, then files it or sends it again: either way the service holds it once, and it
    // left the downloaded questions.
    void sendAgainAfterTheHeldRequest(bool delivered, qsizetype before) {
        if (delivered) {
            service.deliverHeld();
        } else {
            service.loseHeld();
            QuietTimePassed(window.toAnswer.documentElement().firstChildElement("body"));
        }
        EXPECT_EQ(answersAtTheService(), delivered ? 1 : 0);
        {
            MessageBoxRecorder boxes;
            AnswerSending::SendAnswers(window);
        }
        QStringList asked = {"send_answers", "retrieve_answers", "retrieve_answers"};
        if (!delivered)
            asked << "send_answers";
        EXPECT_EQ(service.receivedKinds().mid(before), asked);
        EXPECT_EQ(answersAtTheService(), 1);
        EXPECT_EQ(window.removed, QStringList{"3"});
    }

    // The draft of downloaded question 3 is on its way, and its request may still arrive for the quiet
    // time from now, as its mark on disk says too.
    void expectOnItsWayForTheQuietTimeFromNow() {
        const QDomElement question = QuestionElement::FindQuestion(
            window.toAnswer.documentElement().firstChildElement("body"), "treva_id", "3");
        ASSERT_TRUE(AnswerSending::IsOnItsWay(question));
        const QDateTime quietTime = QDateTime::currentDateTime().addSecs(10 * 60);
        EXPECT_LE(AnswerSending::MayArriveUntil(question), quietTime);
        EXPECT_GE(AnswerSending::MayArriveUntil(question), quietTime.addSecs(-60));
        EXPECT_EQ(AnswerSending::MayArriveUntil(QuestionElement::FindQuestion(
                      onDisk("QuestionsToAnswer.xml").documentElement().firstChildElement("body"), "treva_id",
                      "3")),
                  AnswerSending::MayArriveUntil(question));
    }

    FakeAnswerWindow window;
};

TEST_F(AnswerSendingTest, SendsTheCompleteUnsentAnswersAndFilesTheAcceptedOne) {
    loadFour("2004-05-02 12:00:00", TwoArchived);
    service.setAnswerSwitches({"1", "Answer too short.", false, {}});
    window.successMessages = true;
    AnswerSending::SendAnswers(window);

    // The request: A and C, each with its fields in order.
    const QDomElement body = service.lastRequest().documentElement().firstChildElement("body");
    QStringList sentIds;
    for (QDomElement q = body.firstChildElement(); !q.isNull(); q = q.nextSiblingElement())
        sentIds << q.attribute("treva_id");
    EXPECT_EQ(sentIds, (QStringList{"1", "3"}));
    const QDomElement c = body.lastChildElement("question");
    EXPECT_EQ(ChildNames(c), (QStringList{"term_asked", "pwd", "asker_id", "asker_email", "asker_name",
                                          "source_lang", "target_lang", "my_answer"}));
    EXPECT_EQ(c.firstChildElement("term_asked").text(), "heartC");
    EXPECT_EQ(c.firstChildElement("pwd").text(), "pw3");
    EXPECT_EQ(c.firstChildElement("asker_name").text(), "Asker 3");
    EXPECT_EQ(c.firstChildElement("my_answer").firstChildElement("answer_term").text(), "Kern");
    EXPECT_EQ(window.answered, 2);

    ASSERT_EQ(window.logs.size(), 1);
    EXPECT_EQ(window.logs[0], "1: \"heartA\" -> \"Herz\"\rAnswer too short.\r\r"
                              "2: \"heartC\" -> \"Kern\"\rSuccess: Answer to \"heartC\" saved.\r"
                              "Filed in \"My answers\".\r\r");
    EXPECT_EQ(window.logCaption, "Connection log");
    // B, accepted before but left among the downloaded questions, is filed with C.
    EXPECT_EQ(window.removed, (QStringList{"3", "2"}));

    // C is filed between the newer and the older archived question, its answer first; B, asked
    // earlier on the same day, after it.
    EXPECT_EQ(archivedIds(), (QStringList{"7", "3", "2", "8"}));
    const QDomElement filed = window.myAnswersBody.firstChildElement().nextSiblingElement();
    EXPECT_TRUE(filed.firstChildElement("my_answer").isNull());
    const QDomElement answer = DOM_XML_parser::GetXMLNode(filed, "answers/answer");
    EXPECT_EQ(answer.firstChildElement("answer_term").text(), "Kern");
    EXPECT_EQ(answer.firstChildElement("reply_id").text(), "r3");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(filed.nextSiblingElement(), "answers/answer/answer_term"), "Herz");
    EXPECT_EQ(window.rowsAdded, (QList<qint32>{1, 1}));
    EXPECT_EQ(window.selectedRow, 1);
    // A, refused, is his draft to send again: the button stays.
    EXPECT_FALSE(window.sendButtonDisabled);

    // Both archives are on disk at once: the accepted answer can never be sent again.
    const QDomDocument savedAnswers = onDisk("MyAnswers.xml");
    EXPECT_FALSE(QuestionElement::FindQuestion(savedAnswers.documentElement().firstChildElement("body"),
                                               "treva_id", "3")
                     .isNull());
    const QDomDocument savedToAnswer = onDisk("QuestionsToAnswer.xml");
    const QDomElement savedBody = savedToAnswer.documentElement().firstChildElement("body");
    EXPECT_TRUE(QuestionElement::FindQuestion(savedBody, "treva_id", "3").isNull());
    EXPECT_FALSE(QuestionElement::FindQuestion(savedBody, "treva_id", "1").isNull());
    // A refused answer stays as it was, to be sent again.
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(QuestionElement::FindQuestion(savedBody, "treva_id", "1"),
                                          "my_answer/saved"),
              "");
    EXPECT_FALSE(AnswerSending::IsOnItsWay(QuestionElement::FindQuestion(savedBody, "treva_id", "1")));
    EXPECT_TRUE(AnswerSending::IsSendable(
        window, QuestionElement::FindQuestion(window.toAnswer.documentElement().firstChildElement("body"),
                                              "treva_id", "1")));
}

TEST_F(AnswerSendingTest, AQuestionOlderThanEveryArchivedOneGoesLast) {
    loadFour("2004-04-01 12:00:00", TwoArchived);
    service.setAnswerSwitches({"1", "Answer too short.", false, {}});
    AnswerSending::SendAnswers(window);
    EXPECT_EQ(archivedIds(), (QStringList{"7", "2", "8", "3"}));
    EXPECT_EQ(window.rowsAdded, (QList<qint32>{1, 3}));
    EXPECT_EQ(window.selectedRow, 3);
    // Something was moved and success messages are off: no log.
    EXPECT_TRUE(window.logs.isEmpty());
}

TEST_F(AnswerSendingTest, IntoAnEmptyArchive) {
    loadFour("2004-05-02 12:00:00", "");
    service.setAnswerSwitches({"1", "Answer too short.", false, {}});
    AnswerSending::SendAnswers(window);
    EXPECT_EQ(archivedIds(), (QStringList{"3", "2"}));
    EXPECT_EQ(window.rowsAdded, (QList<qint32>{0, 0}));
}

TEST_F(AnswerSendingTest, AnArchivedQuestionGainsTheNewAnswerFirstAndExistsOnce) {
    loadFour("2004-05-02 12:00:00",
             TwoArchived + Archived("3", "2004-05-02 12:00:00",
                                    "<answers><answer><answer_term>Old</answer_term></answer></answers>"));
    service.setAnswerSwitches({"1", "Answer too short.", false, {}});
    AnswerSending::SendAnswers(window);
    EXPECT_EQ(archivedIds(), (QStringList{"7", "2", "8", "3"}));
    const QDomElement answers = window.myAnswersBody.lastChildElement().firstChildElement("answers");
    EXPECT_EQ(answers.firstChildElement("answer").firstChildElement("answer_term").text(), "Kern");
    EXPECT_EQ(answers.lastChildElement("answer").firstChildElement("answer_term").text(), "Old");
    // Only B's row is new.
    EXPECT_EQ(window.rowsAdded, QList<qint32>{1});
    EXPECT_EQ(window.selectedRow, 3);
}

// An answer sent again (its acceptance never reached the files) to a question whose archived copy
// a download gave the service's copy of that answer: the accepted one, without the service's id,
// is that answer, which keeps its id and grade, not a second one beside it.
TEST_F(AnswerSendingTest, AnAnswerTheArchiveHoldsTheServicesCopyOfIsFiledOnce) {
    loadFour("2004-05-02 12:00:00",
             TwoArchived + Archived("3", "2004-05-02 12:00:00",
                                    "<answers><answer><reply_id>r3</reply_id><answerer_id>4711</answerer_id>"
                                    "<answer_term>Kern</answer_term><answer_explanation>core"
                                    "</answer_explanation><charset>utf-8</charset><grade>4</grade>"
                                    "</answer></answers>"));
    service.setAnswerSwitches({"1", "Answer too short.", false, {}, true});
    AnswerSending::SendAnswers(window);
    const QDomElement answers = window.myAnswersBody.lastChildElement().firstChildElement("answers");
    EXPECT_EQ(answers.elementsByTagName("answer").size(), 1);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(answers, "answer/reply_id"), "r3");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(answers, "answer/grade"), "4");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(answers, "answer/answer_explanation"), "core");
}

// The member answers a question a second time with the same term: the new answer goes first and
// the old one stays, each with its own explanation, whether or not the reply gives the new one its id.
TEST_F(AnswerSendingTest, ASecondAnswerOfOneTermIsFiledBeforeTheFirstWhichStays) {
    for (const bool withoutId : {false, true}) {
        for (const QString& older : {QString("<reply_id>r9</reply_id>"), QString()}) {
            loadFour("2004-05-02 12:00:00",
                     TwoArchived +
                         Archived("3", "2004-05-02 12:00:00",
                                  "<answers><answer>" + older +
                                      "<answerer_id>4711</answerer_id><answer_term>Kern</answer_term>"
                                      "<answer_explanation>pit</answer_explanation>"
                                      "<charset>utf-16</charset></answer></answers>"));
            service.setAnswerSwitches({"1", "Answer too short.", false, {}, withoutId});
            AnswerSending::SendAnswers(window);
            const std::string what = std::string(withoutId ? "reply without id" : "reply with id") +
                                     (older.isEmpty() ? ", older without id" : ", older with id");
            const QDomElement answers = window.myAnswersBody.lastChildElement().firstChildElement("answers");
            ASSERT_EQ(answers.elementsByTagName("answer").size(), 2) << what;
            EXPECT_EQ(DOM_XML_parser::GetXMLValue(answers, "answer/answer_explanation"), "core") << what;
            EXPECT_EQ(DOM_XML_parser::GetXMLValue(answers, "answer.2/answer_explanation"), "pit") << what;
            EXPECT_EQ(DOM_XML_parser::GetXMLValue(answers, "answer.2/reply_id"), older.isEmpty() ? "" : "r9")
                << what;
        }
    }
}

TEST_F(AnswerSendingTest, NothingCompleteToSendAsksNothingOfTheService) {
    load(Question("4", "heartD", "2004-05-02 11:00:00", Draft("Mut", "", "")) +
             Question("2", "heartB", "2004-05-02 09:00:00",
                      Draft("Herz", "organ", "5", "2004-05-01 00:00:00")),
         TwoArchived);
    MessageBoxRecorder boxes;
    AnswerSending::SendAnswers(window);
    EXPECT_EQ(service.requestCount(), 0);
    EXPECT_EQ(boxes.texts, QStringList{TextElements::GetText(0, "Dialog_MorvTreva", "NoAnswers")});
    EXPECT_EQ(boxes.icons, QList<QMessageBox::Icon>{QMessageBox::Information});
    EXPECT_EQ(window.answered, 0);
    EXPECT_FALSE(window.sendButtonDisabled);
}

// Whether the service took an answer the reply leaves out is not known: it stays on its way, the log
// tells it whatever the member chose, and "Send answers" stays for the next click to settle it.
TEST_F(AnswerSendingTest, AQuestionTheReplyLeavesOutIsATrevaIdErrorAndStays) {
    for (const bool successMessages : {true, false}) {
        SCOPED_TRACE(successMessages ? "success messages" : "no success messages");
        loadFour("2004-05-02 12:00:00", TwoArchived);
        window.removed.clear();
        window.logs.clear();
        window.sendButtonDisabled = false;
        service.setAnswerSwitches({{}, {}, false, "3"});
        window.successMessages = successMessages;
        AnswerSending::SendAnswers(window);
        ASSERT_EQ(window.logs.size(), 1);
        EXPECT_TRUE(window.logs[0].endsWith("2: \"heartC\" -> \"Kern\"\rTreva id error\r\r"));
        // A was accepted and moved, and B with it; C stays on its way.
        EXPECT_EQ(window.removed, (QStringList{"2", "1"}));
        const QDomElement c = QuestionElement::FindQuestion(
            window.toAnswer.documentElement().firstChildElement("body"), "treva_id", "3");
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(c, "my_answer/saved"), "");
        EXPECT_TRUE(AnswerSending::IsOnItsWay(c));
        EXPECT_FALSE(window.sendButtonDisabled);
    }
}

// The log quotes the member's answer as he reads it: the draft's stored escapes undone, typed
// letters as typed.
TEST_F(AnswerSendingTest, TheLogQuotesTheAnswerAsTheMemberReadsIt) {
    load(Question("1", "Größe", "2004-05-02 08:00:00", Draft("Maß[_11_]Zahl", "organ", "5")), TwoArchived);
    service.setAnswerSwitches({"1", "Answer too short.", false, {}});
    AnswerSending::SendAnswers(window);
    ASSERT_EQ(window.logs.size(), 1);
    EXPECT_TRUE(window.logs[0].startsWith("1: \"Größe\" -> \"Maß\vZahl\"\r")) << window.logs[0].toStdString();
}

// The log's line quotes the term and the answer, and the service's reason follows on a line of
// its own: each is a field of its line, whose line breaks and directions end with it.
TEST_F(AnswerSendingTest, TheLogsTermAnswerAndReasonAreFieldsOfTheirLines) {
    const QString rlo(QChar(0x202e));
    load(Question("1", "Gr&#10;" + rlo + "\u05d0\u05d1", "2004-05-02 08:00:00",
                  Draft("Ma&#13;&#10;" + rlo + "\u05d0", "organ", "5")),
         TwoArchived);
    service.setAnswerSwitches({"1", "Too short." + rlo + "\u05d0\r\n2: \"forged\"", false, {}});
    AnswerSending::SendAnswers(window);
    ASSERT_EQ(window.logs.size(), 1);
    const QStringList lines = window.logs[0].split('\r');
    ASSERT_GE(lines.size(), 3) << window.logs[0].toStdString();
    EXPECT_TRUE(Visible(lines[0]).startsWith("1: \"Gr ")) << lines[0].toStdString();
    EXPECT_TRUE(ReadsOnPast(lines[0], lines[0].indexOf("\" -> \""), QFont()));
    EXPECT_TRUE(ReadsOnPast(lines[0], lines[0].size() - 1, QFont()));
    EXPECT_TRUE(Visible(lines[1]).startsWith("Too short.")) << lines[1].toStdString();
    EXPECT_TRUE(EndsItsDirections(lines[1], QFont()));
    EXPECT_TRUE(lines[2].isEmpty()) << window.logs[0].toStdString();
}

// The window names another member than the one whose login the request carries.
TEST_F(AnswerSendingTest, AnswersInAnotherMembersNameAreRefusedAndTheLogShownWithoutSuccessMessages) {
    loadFour("2004-05-02 12:00:00", TwoArchived);
    window.member = {"999", "Someone"};
    AnswerSending::SendAnswers(window);
    ASSERT_EQ(window.logs.size(), 1);
    EXPECT_TRUE(window.logs[0].contains("The sender is not the member who logged in."));
    EXPECT_TRUE(window.removed.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Directories::GetDatabasePath("MyAnswers.xml")));
}

// A draft saved before the profile knew the member names nobody, one saved under another login
// another member: each answer goes out as the answer of the member who sends it, otherwise as drafted.
TEST_F(AnswerSendingTest, EveryAnswerGoesOutInTheNameOfTheMemberWhoSendsIt) {
    loadFourNamingNobodyAndAnotherMember();
    AnswerSending::SendAnswers(window);

    const QDomElement body = service.lastRequest().documentElement().firstChildElement("body");
    int answers = 0;
    for (QDomElement q = body.firstChildElement("question"); !q.isNull();
         q = q.nextSiblingElement("question")) {
        ++answers;
        const QDomElement answer = q.firstChildElement("my_answer");
        EXPECT_EQ(answer.firstChildElement("answerer_id").text(), "4711");
        EXPECT_EQ(answer.firstChildElement("answerer_name").text(), "Anna");
        EXPECT_EQ(
            ChildNames(answer),
            (QStringList{"answer_term", "answerer_id", "answerer_name", "answer_explanation",
                         "reply_confidence", "reference_link1", "reference_link2", "notify_peer_grade"}));
    }
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(window.removed, (QStringList{"3", "2", "1"}));
}

// A reply that leaves out the answer as the service stored it: the answer is filed as it was
// sent, in the name of the member who sent it, and reads as he typed it, also where the pair's
// code page is not the western one.
TEST_F(AnswerSendingTest, AnAnswerTheReplyLeavesOutIsFiledAsSentInTheMembersName) {
    Language::FillLanguageTable(0, 0, false);
    load(
        Question("3", "heartC", "2004-05-02 12:00:00",
                 Draft("Kernstück", "core", "4").replace("<answerer_id>4711</answerer_id>", "<answerer_id/>"))
            .replace("<target_lang>deu</target_lang>", "<target_lang>rus</target_lang>"),
        TwoArchived);
    service.setReplyBuilder(
        "send_answers", [this](const QDomDocument&, const TrevaServiceStandIn::Member& m) {
            return TrevaServiceStandIn::Reply{service.defaultHeaderXml(m),
                                              "<question><treva_id>3</treva_id><message>Saved.</message>"
                                              "<saved>2004-05-04 10:00:00</saved></question>"};
        });
    AnswerSending::SendAnswers(window);
    ASSERT_EQ(window.removed, QStringList{"3"});
    const QDomElement filed = QuestionElement::FindQuestion(window.myAnswersBody, "treva_id", "3");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(filed, "answers/answer/answerer_id"), "4711");
    EXPECT_EQ(
        QuestionElement::ReadText(DOM_XML_parser::GetXMLNode(filed, "answers/answer"), "answer_term", filed),
        "Kernstück");
}

// The window cannot name the member (the account check failed, and said so): nothing goes out.
TEST_F(AnswerSendingTest, WithoutTheMemberNothingIsSentAndNothingChanges) {
    loadFour("2004-05-02 12:00:00", TwoArchived);
    window.member = {};
    const QString before = window.toAnswer.toString();
    MessageBoxRecorder boxes;
    AnswerSending::SendAnswers(window);
    EXPECT_EQ(service.requestCount(), 0);
    EXPECT_EQ(window.toAnswer.toString(), before);
    EXPECT_TRUE(window.logs.isEmpty());
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_FALSE(window.sendButtonDisabled);
}

// The request left but no reply came: whether the service took the answers is not known. They
// stay on their way, on disk too, neither drafts to change nor ones to send, until the next road
// that asks the service settles them; nothing else changes.
TEST_F(AnswerSendingTest, NoReplyLeavesTheAnswersOnTheirWay) {
    loadFour("2004-05-02 12:00:00", TwoArchived);
    service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::EmptyBody);
    MessageBoxRecorder boxes;
    boxes.grabAs = "SendAnswersLostReply";
    AnswerSending::SendAnswers(window);
    // He is told that they may be at the service, and what the next click does.
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(TextElements::GetText(0, "Dialog_MorvTreva", "SentNoReply")));
    EXPECT_TRUE(boxes.texts[0].contains(TextElements::GetText(0, "Dialog_MorvTreva", "AnswersMayBeThere")));
    EXPECT_EQ(window.answered, 2);
    EXPECT_FALSE(window.sendButtonDisabled);
    EXPECT_EQ(window.versionChecks, 0);
    EXPECT_TRUE(window.removed.isEmpty());
    const QDomElement body = window.toAnswer.documentElement().firstChildElement("body");
    const QDomElement bodyOnDisk =
        onDisk("QuestionsToAnswer.xml").documentElement().firstChildElement("body");
    for (const char* id : {"1", "3"}) {
        for (const QDomElement& question : {QuestionElement::FindQuestion(body, "treva_id", id),
                                            QuestionElement::FindQuestion(bodyOnDisk, "treva_id", id)}) {
            EXPECT_TRUE(AnswerSending::IsOnItsWay(question)) << id;
            EXPECT_FALSE(AnswerSending::IsAccepted(question)) << id;
            EXPECT_FALSE(AnswerSending::IsSendable(window, question)) << id;
        }
    }
    // Shown anew as on their way.
    EXPECT_EQ(window.changed.size(), 2);
    EXPECT_FALSE(AnswerSending::IsOnItsWay(QuestionElement::FindQuestion(body, "treva_id", "4")));
}

// The request never left: the computer stays offline, or the service's address refuses the
// connection. The drafts are his again, to send, on disk too, and "Send answers" stays.
TEST_F(AnswerSendingTest, ARequestThatNeverLeftLeavesTheDraftsToSend) {
    const QString reachable = window.server;
    for (const bool offline : {true, false}) {
        SCOPED_TRACE(offline ? "offline" : "connection refused");
        loadFour("2004-05-02 12:00:00", TwoArchived);
        if (offline) {
            OnlineState::SetConnectedState(OnlineState::ConnectedState{false, OnlineState::ViaLan});
            EXPECT_TRUE(Variables::SaveSetting("RAS", "AutoDialIn", "True"));
        } else {
            OnlineState::SetConnectedState(OnlineState::ConnectedState{true, OnlineState::ViaLan});
            window.server = "127.0.0.1:" + QString::number(LoopbackHttpServer::refusedPort());
        }
        {
            MessageBoxRecorder boxes;
            boxes.grabAs = "SendAnswersNoConnection";
            AnswerSending::SendAnswers(window);
            // A refused connection is told by its cause: nothing was sent.
            if (!offline) {
                ASSERT_EQ(boxes.texts.size(), 1);
                EXPECT_TRUE(
                    boxes.texts[0].contains(TextElements::GetText(0, "Dialog_MorvTreva", "NoConnection")));
                EXPECT_TRUE(boxes.texts[0].contains("Error no.: 10061")) << boxes.texts[0].toStdString();
            }
        }
        EXPECT_EQ(service.requestCount(), 0);
        expectTheCompleteDraftsToSend();
        EXPECT_FALSE(window.sendButtonDisabled);
        window.server = reachable;
    }
}

// The service refuses the login (a wrong password): it took nothing of the request, and the drafts
// are his again, on disk too. Once the login is mended they go at the next "Send answers".
TEST_F(AnswerSendingTest, ARefusedLoginLeavesTheDraftsToSend) {
    loadFour("2004-05-02 12:00:00", TwoArchived);
    EXPECT_TRUE(Variables::SaveSetting(
        "General", "2", StringsFunctions::ScrambleText(1, "wrong", 0, ServiceConfig::CredentialKey)));
    {
        MessageBoxRecorder boxes(QMessageBox::No);
        AnswerSending::SendAnswers(window);
        ASSERT_EQ(service.receivedKinds(), QStringList{"send_answers"});
        EXPECT_FALSE(boxes.texts.isEmpty());
    }
    expectTheCompleteDraftsToSend();
    EXPECT_TRUE(window.removed.isEmpty());

    EXPECT_TRUE(Variables::SaveSetting(
        "General", "2", StringsFunctions::ScrambleText(1, "secret", 0, ServiceConfig::CredentialKey)));
    {
        MessageBoxRecorder boxes;
        AnswerSending::SendAnswers(window);
    }
    EXPECT_EQ(service.receivedKinds(), QStringList({"send_answers", "send_answers"}));
    EXPECT_EQ(window.removed, QStringList({"3", "2", "1"}));
}

// The drafts about to go cannot be written as on their way: nothing is sent, the user is told
// once, and the drafts stay his to send.
TEST_F(AnswerSendingTest, WhileTheDownloadedQuestionsFileCannotTakeTheDraftsOnTheirWayNothingIsSent) {
    loadFour("2004-05-02 12:00:00", TwoArchived);
    QDir().mkpath(Directories::GetDatabasePath("QuestionsToAnswer.xml"));
    MessageBoxRecorder boxes;
    AnswerSending::SendAnswers(window);
    EXPECT_EQ(service.receivedKinds(), QStringList());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("QuestionsToAnswer.xml")) << boxes.texts[0].toStdString();
    const QDomElement body = window.toAnswer.documentElement().firstChildElement("body");
    for (const char* id : {"1", "3"})
        EXPECT_TRUE(AnswerSending::IsSendable(window, QuestionElement::FindQuestion(body, "treva_id", id)))
            << id;
    EXPECT_FALSE(window.sendButtonDisabled);
}

// The file of the downloaded questions cannot take the marks: the user is told once, and the
// accepted questions stay where they are, their drafts marked as sent, never sent again; the
// archive of answered questions is not touched.
TEST_F(AnswerSendingTest, WhileTheDownloadedQuestionsFileCannotTakeTheMarksNothingMoves) {
    loadFour("2004-05-02 12:00:00", TwoArchived);
    // Once the drafts on their way are written, a folder where the file should be: no save can
    // replace it.
    window.store.AfterWrite = [blocked = false](const QString& fileName) mutable {
        if (!blocked && fileName == "QuestionsToAnswer.xml") {
            blocked = true;
            QFile::remove(Directories::GetDatabasePath(fileName));
            QDir().mkpath(Directories::GetDatabasePath(fileName));
        }
    };
    MessageBoxRecorder boxes;
    AnswerSending::SendAnswers(window);
    EXPECT_TRUE(window.removed.isEmpty());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.icons[0], QMessageBox::Critical);
    EXPECT_TRUE(boxes.texts[0].contains("QuestionsToAnswer.xml")) << boxes.texts[0].toStdString();
    EXPECT_EQ(window.saves, QStringList({"QuestionsToAnswer.xml", "QuestionsToAnswer.xml"}));
    EXPECT_EQ(archivedIds(), (QStringList{"7", "8"}));
    // The log, shown although success messages are off, says of each accepted answer that the
    // service took it and that it waits for the file, which it names with the cause.
    const QString why = window.store.WhyUnsaved("QuestionsToAnswer.xml");
    EXPECT_TRUE(
        why.contains(QDir::toNativeSeparators(Directories::GetDatabasePath("QuestionsToAnswer.xml")) + ": "))
        << why.toStdString();
    ASSERT_EQ(window.logs.size(), 1);
    EXPECT_EQ(window.logs[0], "1: \"heartA\" -> \"Herz\"\rSuccess: Answer to \"heartA\" saved.\r" +
                                  NotFiledYet(why) +
                                  "\r\r2: \"heartC\" -> \"Kern\"\rSuccess: Answer to \"heartC\" saved.\r" +
                                  NotFiledYet(why) + "\r\r");
    const QDomElement body = window.toAnswer.documentElement().firstChildElement("body");
    for (const char* id : {"1", "3"}) {
        const QDomElement question = QuestionElement::FindQuestion(body, "treva_id", id);
        EXPECT_TRUE(AnswerSending::IsAccepted(question)) << id;
        EXPECT_FALSE(AnswerSending::IsSendable(window, question)) << id;
    }
    EXPECT_TRUE(window.sendButtonDisabled);
}

// "Send answers" writes the downloaded questions with the service's marks, then the archive of
// answered questions with the filed answers, then the downloaded questions without the accepted
// ones: at every moment the files tell which answer the service accepted.
TEST_F(AnswerSendingTest, TheMarksAreOnDiskBeforeTheAcceptedQuestionsMove) {
    loadFour("2004-05-02 12:00:00", TwoArchived);
    service.setAnswerSwitches({"1", "Answer too short.", false, {}});
    window.SaveArchive("QuestionsToAnswer.xml");
    window.SaveArchive("MyAnswers.xml");
    QStringList steps;
    window.store.AfterWrite = [&steps](const QString& fileName) {
        const QDomElement downloaded = QuestionElement::FindQuestion(
            onDisk("QuestionsToAnswer.xml").documentElement().firstChildElement("body"), "treva_id", "3");
        const bool archived =
            !QuestionElement::FindQuestion(
                 onDisk("MyAnswers.xml").documentElement().firstChildElement("body"), "treva_id", "3")
                 .isNull();
        steps << fileName + ": " +
                     (downloaded.isNull()                     ? "gone"
                      : AnswerSending::IsAccepted(downloaded) ? "marked"
                      : AnswerSending::IsOnItsWay(downloaded) ? "on its way"
                                                              : "unmarked") +
                     (archived ? ", archived" : "");
    };
    AnswerSending::SendAnswers(window);
    EXPECT_EQ(steps,
              QStringList({"QuestionsToAnswer.xml: on its way", "QuestionsToAnswer.xml: marked",
                           "MyAnswers.xml: marked, archived", "QuestionsToAnswer.xml: gone, archived"}));
    // The refused answer stays a draft to send again.
    EXPECT_FALSE(AnswerSending::IsAccepted(QuestionElement::FindQuestion(
        window.toAnswer.documentElement().firstChildElement("body"), "treva_id", "1")));
}

// What a crash or a refused write left of "Send answers" is finished from the draft's own mark and
// from nothing else, whoever the member is: a draft without the mark is never touched, and no
// answer of the archive of answered questions ever goes into a draft. A marked question the archive
// holds leaves the downloaded ones; one it does not hold is filed from the member's draft as he
// typed it, also German to Russian.
TEST_F(AnswerSendingTest, OnlyADraftTheServiceAcceptedMovesAndNothingIsCopiedIntoADraft) {
    Language::FillLanguageTable(0, 0, false);
    const QString russian = QString::fromUtf8("Сердце");
    const QString typedRussian = Draft(russian, QString::fromUtf8("Орган"), "4");
    const QString serviceRussian =
        Unicode::AnsiToUnicode(Unicode::UnicodeToMultiByte(1251, QString::fromUtf8("Сердце")));
    const QString answered = "<answers><answer><reply_id>r1</reply_id><answerer_id>900</answerer_id>"
                             "<answer_term>Herzen</answer_term><answer_explanation>why</answer_explanation>"
                             "<reply_confidence>4</reply_confidence></answer><answer><reply_id>r2</reply_id>"
                             "<answerer_id>4711</answerer_id><answer_term>" +
                             serviceRussian +
                             "</answer_term><answer_explanation>alt</answer_explanation><charset>windows-1251"
                             "</charset></answer></answers>";
    const auto cp1251 = [](const char* text) {
        return Unicode::AnsiToUnicode(Unicode::UnicodeToMultiByte(1251, QString::fromUtf8(text)));
    };
    const QString serviceCopy = "<answers><answer><reply_id>r7</reply_id><answerer_id>4711</answerer_id>"
                                "<answer_term>" +
                                cp1251("Сердце") + "</answer_term><answer_explanation>" + cp1251("Орган") +
                                "</answer_explanation><time_posted>2004-05-03 09:00:00</time_posted><charset>"
                                "windows-1251</charset></answer></answers>";
    const auto marked = [](const QString& draft) {
        return QString(draft).replace("</my_answer>", "<saved>2004-05-03 10:00:00</saved></my_answer>");
    };
    const auto germanRussian = [](QString question) {
        return question.replace("<source_lang>eng</source_lang><target_lang>deu</target_lang>",
                                "<source_lang>deu</source_lang><target_lang>rus</target_lang>");
    };
    const struct Case {
        const char* what;
        QString downloaded;
        QString archived;
        bool moves;
        QString filedTerm; // the first answer of the archived question afterwards, as read
        int answers = 2;   // how many answers the archived question holds afterwards
    } cases[] = {
        {"a draft not marked sent, the question archived",
         germanRussian(Question("3", "heart", "2004-05-02 12:00:00", typedRussian)),
         Archived("3", "2004-05-02 12:00:00", answered), false, "Herzen"},
        {"no draft, the question archived", Question("3", "heart", "2004-05-02 12:00:00", {}),
         Archived("3", "2004-05-02 12:00:00", answered), false, "Herzen"},
        {"a second answer begun", Question("3", "heart", "2004-05-02 12:00:00", Draft("Kern", "", "")),
         Archived("3", "2004-05-02 12:00:00", answered), false, "Herzen"},
        // His accepted answer is neither of the archived ones (his own differs in its explanation):
        // it is filed beside them.
        {"accepted, the question archived",
         germanRussian(Question("3", "heart", "2004-05-02 12:00:00", marked(typedRussian))),
         Archived("3", "2004-05-02 12:00:00", answered), true, russian, 3},
        {"accepted, the question not archived",
         germanRussian(Question("3", "heart", "2004-05-02 12:00:00", marked(typedRussian))),
         Archived("5", "2004-05-02 12:00:00", answered), true, russian, 1},
        // A download gave the downloaded question the service's copy of his answer before it
        // moved: that is the answer, filed once.
        {"accepted, the question not archived, holding the service's copy of the answer",
         germanRussian(Question("3", "heart", "2004-05-02 12:00:00", marked(typedRussian)))
             .replace("<my_answer>", serviceCopy + "<my_answer>"),
         Archived("5", "2004-05-02 12:00:00", answered), true, russian, 1},
    };
    for (const Case& c : cases) {
        for (const QString& member : {QString(), QString("4711"), QString("900")}) {
            SCOPED_TRACE(std::string(c.what) + ", member " + member.toStdString());
            load(c.downloaded, c.archived);
            window.member = {member, member.isEmpty() ? QString() : "M" + member};
            window.saves.clear();
            window.removed.clear();
            const QString draftBefore = XmlWriter::Text(
                DOM_XML_parser::GetXMLNode(window.toAnswer.documentElement(), "body/question"));
            const int moved = AnswerSending::FinishAcceptedAnswers(window);
            EXPECT_EQ(moved, c.moves ? 1 : 0);
            if (!c.moves) {
                EXPECT_EQ(XmlWriter::Text(
                              DOM_XML_parser::GetXMLNode(window.toAnswer.documentElement(), "body/question")),
                          draftBefore);
                EXPECT_TRUE(window.saves.isEmpty());
                EXPECT_TRUE(window.removed.isEmpty());
                continue;
            }
            EXPECT_EQ(window.removed, QStringList{"3"});
            EXPECT_EQ(window.saves, QStringList({"QuestionsToAnswer.xml", "MyAnswers.xml"}));
            const QDomElement filed = QuestionElement::FindQuestion(window.myAnswersBody, "treva_id", "3");
            ASSERT_FALSE(filed.isNull());
            EXPECT_EQ(QuestionElement::ReadText(DOM_XML_parser::GetXMLNode(filed, "answers/answer"),
                                                "answer_term", filed),
                      c.filedTerm);
            EXPECT_EQ(DOM_XML_parser::GetXMLNode(filed, "answers").elementsByTagName("answer").size(),
                      c.answers);
            EXPECT_TRUE(DOM_XML_parser::GetXMLNode(filed, "my_answer").isNull());
            EXPECT_TRUE(DOM_XML_parser::GetXMLValue(filed, "answers/answer/saved").isEmpty());
            // On disk too, once each.
            const QDomElement archivedOnDisk =
                onDisk("MyAnswers.xml").documentElement().firstChildElement("body");
            EXPECT_EQ(archivedOnDisk.elementsByTagName("treva_id").size(),
                      1 + (c.archived.contains("<treva_id>5") ? 1 : 0));
            EXPECT_TRUE(QuestionElement::FindQuestion(
                            onDisk("QuestionsToAnswer.xml").documentElement().firstChildElement("body"),
                            "treva_id", "3")
                            .isNull());
        }
    }
}

// The accepted answer must be in one file at least: while the answered questions cannot be saved,
// the question leaves the downloaded ones all the same, their file keeps it, marked as accepted,
// and the user is told once. Once the archive of answers holds it, that file lets it go.
TEST_F(AnswerSendingTest, ARefusedSaveOfTheAnsweredQuestionsKeepsTheAcceptedQuestionInTheDownloadedFile) {
    loadFour("2004-05-02 12:00:00", TwoArchived);
    service.setAnswerSwitches({"1", "Answer too short.", false, {}});
    const QString blocked = Directories::GetDatabasePath("MyAnswers.xml");
    QDir().mkpath(blocked);
    const auto keptOnDisk = [] {
        return QuestionElement::FindQuestion(
            onDisk("QuestionsToAnswer.xml").documentElement().firstChildElement("body"), "treva_id", "3");
    };
    {
        MessageBoxRecorder boxes;
        AnswerSending::SendAnswers(window);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(boxes.icons[0], QMessageBox::Critical);
        EXPECT_TRUE(boxes.texts[0].contains(QDir::toNativeSeparators(blocked)))
            << boxes.texts[0].toStdString();
    }
    EXPECT_EQ(window.removed, (QStringList{"3", "2"}));
    // The log, shown although success messages are off, says of the accepted answer that the
    // service took it and that it waits for the archive's file, which it names with the cause.
    const QString why = window.store.WhyUnsaved("MyAnswers.xml");
    EXPECT_TRUE(why.contains(QDir::toNativeSeparators(blocked) + ": ")) << why.toStdString();
    ASSERT_EQ(window.logs.size(), 1);
    EXPECT_EQ(window.logs[0], "1: \"heartA\" -> \"Herz\"\rAnswer too short.\r\r"
                              "2: \"heartC\" -> \"Kern\"\rSuccess: Answer to \"heartC\" saved.\r" +
                                  NotFiledYet(why) + "\r\r");
    EXPECT_TRUE(window.store.MovePending("QuestionsToAnswer.xml"));
    const QDomElement kept = keptOnDisk();
    ASSERT_FALSE(kept.isNull());
    EXPECT_FALSE(DOM_XML_parser::GetXMLValue(kept, "my_answer/saved").isEmpty());
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(kept, "my_answer/answer_term"), "Kern");
    // A, refused, is his draft to send again: the button stays.
    EXPECT_FALSE(window.sendButtonDisabled);
    // B and C, moved together from their places side by side, are kept there, in their order.
    QStringList onDiskIds;
    const QDomDocument downloadedOnDisk = onDisk("QuestionsToAnswer.xml");
    for (QDomElement q = downloadedOnDisk.documentElement().firstChildElement("body").firstChildElement();
         !q.isNull(); q = q.nextSiblingElement())
        onDiskIds << q.firstChildElement("treva_id").text();
    EXPECT_EQ(onDiskIds, (QStringList{"1", "2", "3", "4"}));

    // Another change of the downloaded questions is saved, with the accepted question kept, and
    // the failure of the same file is not told again.
    window.toAnswer.documentElement().firstChildElement("body").removeChild(QuestionElement::FindQuestion(
        window.toAnswer.documentElement().firstChildElement("body"), "treva_id", "4"));
    {
        MessageBoxRecorder boxes;
        window.SaveDOM(window.toAnswer, "QuestionsToAnswer.xml");
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
    }
    EXPECT_FALSE(keptOnDisk().isNull());
    EXPECT_TRUE(
        QuestionElement::FindQuestion(
            onDisk("QuestionsToAnswer.xml").documentElement().firstChildElement("body"), "treva_id", "4")
            .isNull());

    // Accepted, it is not sent again.
    service.setAnswerSwitches({});
    {
        MessageBoxRecorder boxes;
        AnswerSending::SendAnswers(window);
    }
    QStringList sentIds;
    for (QDomElement q =
             service.lastRequest().documentElement().firstChildElement("body").firstChildElement();
         !q.isNull(); q = q.nextSiblingElement())
        sentIds << q.attribute("treva_id");
    EXPECT_EQ(sentIds, QStringList{"1"});

    // The archive of answers can be written again: its save takes the question, and the
    // downloaded questions' file lets it go.
    ASSERT_TRUE(QDir().rmdir(blocked));
    {
        MessageBoxRecorder boxes;
        window.SaveDOM(window.myAnswers, "MyAnswers.xml");
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
    }
    EXPECT_FALSE(window.store.MovePending("QuestionsToAnswer.xml"));
    EXPECT_TRUE(keptOnDisk().isNull());
    EXPECT_FALSE(QuestionElement::FindQuestion(
                     onDisk("MyAnswers.xml").documentElement().firstChildElement("body"), "treva_id", "3")
                     .isNull());
}

// Each draft that goes out is on disk as on its way in the name of the member who sends it, whoever
// it named before (nobody, for a profile that did not know him yet, or another login's member). An
// accepted answer that a crash leaves to be filed from the draft is so filed in his name.
TEST_F(AnswerSendingTest, ADraftOnItsWayNamesTheMemberItGoesOutAsAndIsFiledSoFromItself) {
    loadFourNamingNobodyAndAnotherMember();
    QStringList namedOnItsWay;
    window.store.AfterWrite = [&namedOnItsWay](const QString& fileName) {
        if (!namedOnItsWay.isEmpty() || fileName != "QuestionsToAnswer.xml")
            return;
        const QDomElement body = onDisk(fileName).documentElement().firstChildElement("body");
        for (const char* id : {"1", "3"}) {
            const QDomElement question = QuestionElement::FindQuestion(body, "treva_id", id);
            namedOnItsWay << (AnswerSending::IsOnItsWay(question) ? "on its way " : "") +
                                 DOM_XML_parser::GetXMLValue(question, "my_answer/answerer_id") + " " +
                                 DOM_XML_parser::GetXMLValue(question, "my_answer/answerer_name");
        }
    };
    // The archive of answers cannot be written: the accepted questions wait, marked, in the file of
    // the downloaded questions, as a crash leaves them.
    QDir().mkpath(Directories::GetDatabasePath("MyAnswers.xml"));
    {
        MessageBoxRecorder boxes;
        AnswerSending::SendAnswers(window);
    }
    EXPECT_EQ(namedOnItsWay, QStringList({"on its way 4711 Anna", "on its way 4711 Anna"}));
    ASSERT_TRUE(QDir().rmdir(Directories::GetDatabasePath("MyAnswers.xml")));

    FakeAnswerWindow next;
    next.server = window.server;
    next.toAnswer = onDisk("QuestionsToAnswer.xml");
    next.myAnswers = Parse(Archive(QString()));
    next.myAnswersBody = next.myAnswers.documentElement().firstChildElement("body");
    ASSERT_EQ(AnswerSending::FinishAcceptedAnswers(next), 3);
    for (const char* id : {"1", "3"}) {
        const QDomElement filed = QuestionElement::FindQuestion(next.myAnswersBody, "treva_id", id);
        const QDomElement answers = DOM_XML_parser::GetXMLNode(filed, "answers");
        EXPECT_EQ(answers.elementsByTagName("answer").size(), 1) << id;
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(answers, "answer/answerer_id"), "4711") << id;
        EXPECT_EQ(QuestionElement::ReadText(answers.firstChildElement("answer"), "answerer_name", filed),
                  "Anna")
            << id;
    }
}

// A draft a send left on its way is settled by the next "Send answers" from what the service holds
// of its question when asked: his answer there, an answer of his whose id his archives did not know
// when the draft went, is the accepted answer, filed once and not sent again, however the service
// respaced, escaped, composed, noted or cut its text; the text chooses only among several such. An
// answer of his without the draft's explanation, or cut too short to tell, is not the draft: it goes
// with his text. Another's answer, an answer of his his archives knew, or none at all leave it his
// draft, sent in the same run; so does a reply that does not name the question, which the log tells
// once. Without a reply it stays on its way and nothing goes; so does a draft whose request may
// still reach the service, which the log tells in his words.
TEST_F(AnswerSendingTest, ADraftOnItsWayIsSettledByWhatTheServiceHoldsOfItsQuestionBeforeTheSend) {
    // The explanation as he typed it, and as the draft and a reply store it.
    const QString typed = QString::fromUtf8("the core & pit of the café's fruit, where the seed lies; the "
                                            "word the growers use for it in every region of the trade");
    const QString asSent = typed.toHtmlEscaped().replace("&#39;", "'");
    // `known`: the ids; `earlierUnnamed`: the count of answers known without an id that a mark
    // written by an earlier version holds; `left`: when the request left.
    const auto onItsWay = [&asSent](const QString& known, const QString& earlierUnnamed,
                                    const QString& left) {
        return Draft("Kern", asSent, "4")
            .replace(
                "</my_answer>",
                "<on_its_way" + (known.isEmpty() ? QString() : " known_replies=\"" + known + "\"") +
                    (earlierUnnamed.isEmpty() ? QString() : " known_unnamed=\"" + earlierUnnamed + "\"") +
                    ">" + left + "</on_its_way></my_answer>");
    };
    const auto answer = [](const QString& id, const QString& answerer, const QString& explanation) {
        return "<answer><reply_id>" + id + "</reply_id><answerer_id>" + answerer +
               "</answerer_id><answer_term>Kern</answer_term>" +
               (explanation.isNull() ? QString()
                                     : "<answer_explanation>" + explanation + "</answer_explanation>") +
               "<time_posted>2004-05-04 09:00:01</time_posted><charset>utf-8</charset></answer>";
    };
    const auto held = [](const QString& answers) {
        return "<question><treva_id>3</treva_id><status>open</status><answers>" + answers +
               "</answers></question>";
    };
    QString respaced = asSent;
    respaced.replace(" ", "  ").append(" \r\n");
    QString decomposed = asSent;
    decomposed.replace(QString::fromUtf8("é"), QString::fromUtf8("e\u0301"));
    const QString now = QuestionElement::CurrentTime();
    enum Outcome { Filed, Sent, StaysOnItsWay, Waits };
    const struct Case {
        const char* what;
        QString known;     // the ids the mark says his archives knew when it went
        QString replyBody; // null: no reply at all
        QString archived;  // the archive of answers
        Outcome outcome;
        // The answers of the archived question afterwards; where the answer was sent, "new" stands
        // for the id the service gave it.
        QStringList filedIds;
        QString earlierUnnamed = {};
        QString left = QStringLiteral("2004-05-04 09:00:00");
    } cases[] = {
        {"his answer as sent",
         {},
         held(answer("r8", "900", asSent) + answer("r3", "4711", asSent)),
         {},
         Filed,
         {"r3"}},
        {"his answer, with a note appended since",
         {},
         held(answer("r3", "4711", asSent + Unicode::NoteSeparator() + "later")),
         {},
         Filed,
         {"r3"}},
        {"his answer respaced", {}, held(answer("r3", "4711", respaced)), {}, Filed, {"r3"}},
        {"his answer escaped once more",
         {},
         held(answer("r3", "4711", QString(asSent).replace("&amp;", "&amp;amp;"))),
         {},
         Filed,
         {"r3"}},
        {"his answer in decomposed Unicode", {}, held(answer("r3", "4711", decomposed)), {}, Filed, {"r3"}},
        {"his answer, its explanation cut at a length",
         {},
         held(answer("r3", "4711", asSent.left(110))),
         {},
         Filed,
         {"r3"}},
        {"his answer without its explanation", {}, held(answer("r3", "4711", QString())), {}, Sent, {"new"}},
        {"an answer of his whose explanation is too short a start of the draft's to tell",
         {},
         held(answer("r3", "4711", asSent.left(30))),
         {},
         Sent,
         {"new"}},
        {"two answers of his, one filed before it went",
         "r2",
         held(answer("r2", "4711", asSent) + answer("r3", "4711", respaced)),
         Archived("3", "2004-05-02 12:00:00", "<answers>" + answer("r2", "4711", asSent) + "</answers>"),
         Filed,
         {"r3", "r2"}},
        {"two new answers of his: the text chooses",
         {},
         held(answer("r4", "4711", "another") + answer("r3", "4711", asSent)),
         {},
         Filed,
         {"r3"}},
        {"an old mark that counts an earlier answer without an id: his answer as sent",
         {},
         held(answer("r3", "4711", asSent)),
         {},
         Filed,
         {"r3"},
         "1"},
        {"his answer given elsewhere earlier, not the draft's text, with his answer as sent",
         {},
         held(answer("r2", "4711", "another") + answer("r3", "4711", asSent)),
         {},
         Filed,
         {"r3"}},
        {"his answer given elsewhere earlier, not the draft's text, alone",
         {},
         held(answer("r2", "4711", "another")),
         {},
         Sent,
         {"new"}},
        {"another member's answer alike", {}, held(answer("r8", "900", asSent)), {}, Sent, {"new"}},
        {"only an answer of his his archives knew",
         "r2",
         held(answer("r2", "4711", asSent)),
         Archived("3", "2004-05-02 12:00:00", "<answers>" + answer("r2", "4711", asSent) + "</answers>"),
         Sent,
         {"new", "r2"}},
        {"no answer at all", {}, held({}), {}, Sent, {"new"}},
        {"a reply without the question",
         {},
         "<question><treva_id>9</treva_id></question>",
         {},
         Sent,
         {"new"}},
        {"no reply", {}, QString(), {}, StaysOnItsWay, {}},
        {"no answer yet, its request left a moment ago", {}, held({}), {}, Waits, {}, {}, now},
        {"a reply without the question, its request left a moment ago",
         {},
         "<question><treva_id>9</treva_id></question>",
         {},
         Waits,
         {},
         {},
         now},
        {"his answer as sent, its request left a moment ago",
         {},
         held(answer("r3", "4711", asSent)),
         {},
         Filed,
         {"r3"},
         {},
         now},
    };
    const QString notNamed = TextElements::GetText(0, "Dialog_MorvTreva", "QuestionNotNamed");
    const QString notHeld = TextElements::GetText(0, "Dialog_MorvTreva", "AnswerNotAtService");
    const QString notHeldYet = TextElements::GetText(0, "Dialog_MorvTreva", "AnswerNotAtServiceYet");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(Question("3", "heartC", "2004-05-02 12:00:00", onItsWay(c.known, c.earlierUnnamed, c.left)),
             c.archived);
        window.removed.clear();
        window.logs.clear();
        window.sendButtonDisabled = false;
        const qsizetype before = service.requestCount();
        if (c.replyBody.isNull())
            service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::EmptyBody);
        else
            service.setReply("retrieve_answers", service.defaultHeaderXml({"anna", "secret", "4711", "Anna"}),
                             c.replyBody);
        {
            MessageBoxRecorder boxes;
            AnswerSending::SendAnswers(window);
        }
        service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::None);
        const QStringList asked = service.receivedKinds().mid(before);
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.first(), "retrieve_answers");
        EXPECT_EQ(asked.count("send_answers"), c.outcome == Sent ? 1 : 0);
        const QDomElement question = QuestionElement::FindQuestion(
            window.toAnswer.documentElement().firstChildElement("body"), "treva_id", "3");
        if (c.outcome == StaysOnItsWay || c.outcome == Waits) {
            EXPECT_TRUE(AnswerSending::IsOnItsWay(question));
            EXPECT_TRUE(window.removed.isEmpty());
            EXPECT_FALSE(window.sendButtonDisabled);
        } else {
            EXPECT_EQ(window.removed, QStringList{"3"});
            EXPECT_TRUE(window.sendButtonDisabled);
        }
        if (c.outcome == Sent) {
            const QDomElement went = service.lastRequest().documentElement().firstChildElement("body");
            EXPECT_EQ(went.firstChildElement("question").attribute("treva_id"), "3");
            // His explanation went whole.
            EXPECT_EQ(
                QuestionElement::ReadText(went.firstChildElement("question").firstChildElement("my_answer"),
                                          "answer_explanation", went.firstChildElement("question")),
                typed);
        }
        // The log tells of a draft that goes again, once, and why: the service does not name the
        // question, or does not hold the answer; and of one that waits, until when.
        const bool notNamedCase = QString(c.what) == QLatin1String("a reply without the question");
        EXPECT_EQ(window.logs.size(), c.outcome == Sent || c.outcome == Waits ? 1 : 0);
        if (c.outcome == Sent) {
            EXPECT_EQ(window.logs.value(0).count(notNamedCase ? notNamed : notHeld), 1)
                << window.logs.value(0).toStdString();
        }
        if (c.outcome == Waits) {
            EXPECT_EQ(window.logs.value(0).count(notHeldYet.left(notHeldYet.indexOf("{v1}"))), 1)
                << window.logs.value(0).toStdString();
            EXPECT_TRUE(window.logs.value(0).contains(
                AnswerSending::MayArriveUntil(question).toString("yyyy-MM-dd hh:mm:ss")))
                << window.logs.value(0).toStdString();
            EXPECT_GE(AnswerSending::MayArriveUntil(question), QDateTime::currentDateTime().addSecs(9 * 60));
        }
        QStringList filedIds;
        const QDomElement archived = QuestionElement::FindQuestion(window.myAnswersBody, "treva_id", "3");
        for (QDomElement a = DOM_XML_parser::GetXMLNode(archived, "answers").firstChildElement(); !a.isNull();
             a = a.nextSiblingElement())
            filedIds << DOM_XML_parser::GetXMLValue(a, "reply_id");
        // The id the service gave an answer sent now is its own, first among his answers.
        const QString given = c.filedIds.value(0) == "new" ? filedIds.value(0) : QString();
        if (!given.isEmpty()) {
            EXPECT_FALSE(c.filedIds.contains(given));
        }
        EXPECT_EQ(filedIds, QStringList(c.filedIds).replaceInStrings("new", given));
    }
}

// What settling tells quotes the term and the answer as fields of the log's line.
TEST_F(AnswerSendingTest, TheSettlingLogQuotesTheTermAndTheAnswerAsFieldsOfItsLine) {
    const QString rlo(QChar(0x202e));
    load(Question("5", "lu&#10;ng" + rlo + "\u05d0", "2004-05-02 11:00:00",
                  Draft("Lun&#13;ge" + rlo + "\u05d0", "organ", "5")
                      .replace("</my_answer>", "<on_its_way>2004-05-04 09:00:00</on_its_way></my_answer>")),
         TwoArchived);
    const QDomDocument reply =
        Parse("<body><question><treva_id>5</treva_id><answers><answer><reply_id>r9</reply_id><answerer_id>900"
              "</answerer_id><answer_term>Lunge</answer_term></answer></answers></question></body>");
    const AnswerSending::Settled settled = AnswerSending::SettleFromReply(window, reply.documentElement());
    const QString line = settled.log.section('\r', 0, 0);
    EXPECT_TRUE(Visible(line).startsWith("\"lu ng")) << settled.log.toStdString();
    EXPECT_TRUE(ReadsOnPast(line, line.indexOf("\" -> \""), QFont()));
    EXPECT_TRUE(EndsItsDirections(line, QFont()));
}

// A reply that brings questions with their answers ("Update", a download) settles each draft on its
// way whose question it names, as "Send answers" does, and sends nothing: his answer there is
// filed, a question without it makes the draft his again; a draft whose question it does not name
// stays on its way.
TEST_F(AnswerSendingTest, AReplyThatBringsTheQuestionsSettlesTheDraftsOnTheirWayItNames) {
    const auto onItsWay = [](const QString& term) {
        return Draft(term, "organ", "5")
            .replace("</my_answer>", "<on_its_way>2004-05-04 09:00:00</on_its_way></my_answer>");
    };
    load(Question("3", "heart", "2004-05-02 12:00:00", onItsWay("Herz")) +
             Question("5", "lung", "2004-05-02 11:00:00", onItsWay("Lunge")) +
             Question("6", "liver", "2004-05-02 10:00:00", onItsWay("Leber")),
         TwoArchived);
    const QDomDocument reply = Parse(
        "<body><question><treva_id>3</treva_id><answers><answer><reply_id>r3</reply_id><answerer_id>4711"
        "</answerer_id><answer_term>Herz</answer_term><answer_explanation>organ</answer_explanation>"
        "<time_posted>2004-05-04 09:00:01</time_posted></answer></answers></question>"
        "<question><treva_id>5</treva_id><answers><answer><reply_id>r9</reply_id><answerer_id>900"
        "</answerer_id><answer_term>Lunge</answer_term></answer></answers></question></body>");
    const AnswerSending::Settled settled = AnswerSending::SettleFromReply(window, reply.documentElement());
    // What became of each is told as "Send answers" tells it, for him to read: one is his again.
    EXPECT_EQ(settled.log,
              "\"heart\" -> \"Herz\"\r" + TextElements::GetText(0, "Dialog_MorvTreva", "AnswerAtService") +
                  "\r" + TextElements::GetText(0, "Miscellaneous", "AnswerFiled") +
                  "\r\r"
                  "\"lung\" -> \"Lunge\"\r" +
                  TextElements::GetText(0, "Dialog_MorvTreva", "AnswerNotAtServiceDraft") + "\r\r");
    EXPECT_TRUE(settled.mustRead);
    EXPECT_EQ(service.requestCount(), 0);
    EXPECT_EQ(window.removed, QStringList{"3"});
    EXPECT_EQ(
        DOM_XML_parser::GetXMLValue(QuestionElement::FindQuestion(window.myAnswersBody, "treva_id", "3"),
                                    "answers/answer/reply_id"),
        "r3");
    const QDomElement body = window.toAnswer.documentElement().firstChildElement("body");
    EXPECT_TRUE(AnswerSending::IsSendable(window, QuestionElement::FindQuestion(body, "treva_id", "5")));
    EXPECT_TRUE(AnswerSending::IsOnItsWay(QuestionElement::FindQuestion(body, "treva_id", "6")));
    const QDomElement bodyOnDisk =
        onDisk("QuestionsToAnswer.xml").documentElement().firstChildElement("body");
    EXPECT_TRUE(QuestionElement::FindQuestion(bodyOnDisk, "treva_id", "3").isNull());
    EXPECT_FALSE(AnswerSending::IsOnItsWay(QuestionElement::FindQuestion(bodyOnDisk, "treva_id", "5")));
    EXPECT_TRUE(AnswerSending::IsOnItsWay(QuestionElement::FindQuestion(bodyOnDisk, "treva_id", "6")));
}

// One answer at the service settles one draft: of two drafts of one question alike, both on their
// way, the one answer the service holds is the first's, and the second goes out with his text. The
// service then holds both, and so does his archive, each once.
TEST_F(AnswerSendingTest, OneAnswerAtTheServiceSettlesOneDraftOfTwoAlike) {
    const QString onItsWay =
        Draft("Kern", "core", "4")
            .replace("</my_answer>", "<on_its_way>2004-05-04 09:00:00</on_its_way></my_answer>");
    load(Question("3", "heartC", "2004-05-02 12:00:00", onItsWay) +
             Question("3", "heartC", "2004-05-02 12:00:00", onItsWay),
         {});
    service.addQuestion("<question><treva_id>3</treva_id><term>heartC</term><source_lang>eng</source_lang>"
                        "<target_lang>deu</target_lang><status>open</status><answers><answer><reply_id>r3"
                        "</reply_id><answerer_id>4711</answerer_id><answer_term>Kern</answer_term>"
                        "<answer_explanation>core</answer_explanation><time_posted>2004-05-04 09:00:01"
                        "</time_posted></answer></answers></question>");
    {
        MessageBoxRecorder boxes;
        AnswerSending::SendAnswers(window);
    }
    EXPECT_EQ(service.receivedKinds(), (QStringList{"retrieve_answers", "send_answers"}));
    EXPECT_EQ(service.lastRequest()
                  .documentElement()
                  .firstChildElement("body")
                  .elementsByTagName("question")
                  .size(),
              1);
    QDomDocument held;
    held.setContent(service.questions().value(0));
    EXPECT_EQ(held.documentElement().firstChildElement("answers").elementsByTagName("answer").size(), 2);
    QStringList filed;
    for (QDomElement a = DOM_XML_parser::GetXMLNode(
                             QuestionElement::FindQuestion(window.myAnswersBody, "treva_id", "3"), "answers")
                             .firstChildElement();
         !a.isNull(); a = a.nextSiblingElement())
        filed << DOM_XML_parser::GetXMLValue(a, "reply_id");
    EXPECT_EQ(filed.size(), 2);
    EXPECT_TRUE(filed.contains("r3"));
    EXPECT_EQ(filed.removeDuplicates(), 0);
    EXPECT_EQ(window.removed, (QStringList{"3", "3"}));
}

// A send that a proxy holds past the time-out, or that the member cancels once it left (also after
// waiting longer than the quiet time, without a time-out), may still reach the service: its draft
// stays on its way (its mark on disk says until when, counted from the end of the wait), told once,
// in one box, as an answer that may be there. No "Send answers" sends it again while its request
// may still arrive: the next one asks the service, which does not hold it yet, sends nothing and
// tells him so. Delivered then, the one after files it and sends nothing; never delivered, the
// first one after the quiet time sends it. Either way the service holds his answer once, and so
// does his archive.
TEST_F(AnswerSendingTest, ASendThatMayStillArriveIsNotSentAgainUntilItCannot) {
    service.addQuestion(OpenQuestion3);
    const QString notHeldYet = TextElements::GetText(0, "Dialog_MorvTreva", "AnswerNotAtServiceYet");
    enum End { TimedOut, Cancelled, CancelledAfterALongWait };
    for (const End end : {TimedOut, Cancelled, CancelledAfterALongWait}) {
        const bool cancelled = end != TimedOut;
        EXPECT_TRUE(
            Variables::SaveSetting("Connection", "TimeOut", end == CancelledAfterALongWait ? "0" : "1"));
        for (const bool delivered : {true, false}) {
            SCOPED_TRACE(std::string(end == TimedOut    ? "timed out"
                                     : end == Cancelled ? "cancelled"
                                                        : "cancelled after a long wait without a time-out") +
                         (delivered ? ", delivered later" : ", never delivered"));
            service.replaceQuestion("3", OpenQuestion3);
            load(Question("3", "heartC", "2004-05-02 12:00:00", Draft("Kern", "core", "4")), {});
            window.removed.clear();
            window.logs.clear();
            window.sendButtonDisabled = false;
            const qsizetype before = service.requestCount();
            const qsizetype arrived = server.requests().size();
            service.holdAnswers(true);
            {
                MessageBoxRecorder boxes;
                // The member closes the transport dialog once the request reached the service's host.
                std::optional<ModalAnswer> cancel;
                if (cancelled)
                    cancel.emplace([this, arrived, end](QWidget* modal) {
                        ASSERT_TRUE(
                            QTest::qWaitFor([&] { return server.requests().size() > arrived; }, 5000));
                        // He waited longer than the quiet time since the request left.
                        if (end == CancelledAfterALongWait)
                            DOM_XML_parser::GetXMLNode(
                                QuestionElement::FindQuestion(
                                    window.toAnswer.documentElement().firstChildElement("body"), "treva_id",
                                    "3"),
                                "my_answer/on_its_way")
                                .firstChild()
                                .setNodeValue(QuestionElement::CurrentTime().replace(0, 4, "2004"));
                        QTest::keyClick(modal, Qt::Key_Escape);
                    });
                const QDeadlineTimer quick(3000);
                AnswerSending::SendAnswers(window);
                if (cancelled) {
                    EXPECT_TRUE(cancel->answered());
                    EXPECT_FALSE(quick.hasExpired());
                }
                ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('\n').toStdString();
                EXPECT_TRUE(
                    boxes.texts[0].contains(TextElements::GetText(0, "Dialog_MorvTreva", "SentNoReply")));
                EXPECT_TRUE(boxes.texts[0].contains(
                    TextElements::GetText(0, "Dialog_MorvTreva", "AnswersMayBeThere")));
            }
            service.holdAnswers(false);
            const QDomElement body = window.toAnswer.documentElement().firstChildElement("body");
            const QDomElement question = QuestionElement::FindQuestion(body, "treva_id", "3");
            ASSERT_TRUE(AnswerSending::IsOnItsWay(question));
            EXPECT_GE(AnswerSending::MayArriveUntil(question), QDateTime::currentDateTime().addSecs(9 * 60));
            const QDomElement onDiskQuestion = QuestionElement::FindQuestion(
                onDisk("QuestionsToAnswer.xml").documentElement().firstChildElement("body"), "treva_id", "3");
            EXPECT_TRUE(AnswerSending::IsOnItsWay(onDiskQuestion));
            EXPECT_EQ(AnswerSending::MayArriveUntil(onDiskQuestion), AnswerSending::MayArriveUntil(question));

            {
                MessageBoxRecorder boxes;
                AnswerSending::SendAnswers(window);
                EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
            }
            EXPECT_EQ(service.receivedKinds().mid(before), (QStringList{"send_answers", "retrieve_answers"}));
            EXPECT_TRUE(AnswerSending::IsOnItsWay(question));
            ASSERT_EQ(window.logs.size(), 1);
            EXPECT_TRUE(window.logs[0].contains(notHeldYet.left(notHeldYet.indexOf("{v1}"))))
                << window.logs[0].toStdString();
            EXPECT_FALSE(window.sendButtonDisabled);

            sendAgainAfterTheHeldRequest(delivered, before);
            EXPECT_EQ(DOM_XML_parser::GetXMLNode(
                          QuestionElement::FindQuestion(window.myAnswersBody, "treva_id", "3"), "answers")
                          .elementsByTagName("answer")
                          .size(),
                      1);
        }
    }
}

// A send whose reply did not come in the hour the clock repeats after it was set back an hour, its
// round trip ended or the program dead while it waited: the next "Send answers" sends nothing while
// its request may still arrive, as at any other hour.
TEST_F(AnswerSendingTest, ASendThatMayStillArriveWhileTheClockRepeatsAnHourIsNotSentAgain) {
    const ClockSetBack clock;
    // Ten minutes ago the clock read summer time; now it reads an hour less.
    ASSERT_EQ(QDateTime::currentDateTime().addSecs(-10 * 60).offsetFromUtc(), 7200);
    ASSERT_EQ(QDateTime::currentDateTime().offsetFromUtc(), 3600);
    service.addQuestion(OpenQuestion3);
    EXPECT_TRUE(Variables::SaveSetting("Connection", "TimeOut", "1"));
    for (const bool died : {false, true}) {
        SCOPED_TRACE(died ? "the program died waiting" : "its round trip ended");
        load(Question("3", "heartC", "2004-05-02 12:00:00", Draft("Kern", "core", "4")), {});
        const qsizetype before = service.requestCount();
        service.holdAnswers(true);
        {
            MessageBoxRecorder boxes;
            AnswerSending::SendAnswers(window);
        }
        service.holdAnswers(false);
        service.loseHeld();
        const QDomElement question = QuestionElement::FindQuestion(
            window.toAnswer.documentElement().firstChildElement("body"), "treva_id", "3");
        ASSERT_TRUE(AnswerSending::IsOnItsWay(question));
        // A program that died waiting wrote no end of its round trip.
        if (died)
            DOM_XML_parser::GetXMLNode(question, "my_answer/on_its_way").removeAttribute("may_arrive_until");
        EXPECT_GE(AnswerSending::MayArriveUntil(question), QDateTime::currentDateTime().addSecs(9 * 60));
        {
            MessageBoxRecorder boxes;
            AnswerSending::SendAnswers(window);
        }
        EXPECT_EQ(service.receivedKinds().mid(before), (QStringList{"send_answers", "retrieve_answers"}));
        EXPECT_TRUE(AnswerSending::IsOnItsWay(question));
    }
}

// A send the program was killed in while it waited for the reply without a time-out, found again
// longer than the quiet time after its request left: however long it waited, a proxy may still hold
// that request. The first "Send answers" after the start sends nothing and tells so, and its mark on
// disk says from then on that the request may arrive for the quiet time from that run. Delivered
// then, the next run files it and sends nothing; never delivered, the first run after the quiet time
// sends it. Either way the service holds his answer once.
TEST_F(AnswerSendingTest, ASendKilledWhileItWaitedWithoutATimeOutIsNotSentAgainUntilTheQuietTimePassed) {
    service.addQuestion(OpenQuestion3);
    const QString notHeldYet = TextElements::GetText(0, "Dialog_MorvTreva", "AnswerNotAtServiceYet");
    EXPECT_TRUE(Variables::SaveSetting("Connection", "TimeOut", "0"));
    for (const bool delivered : {true, false}) {
        SCOPED_TRACE(delivered ? "delivered after the start" : "never delivered");
        service.replaceQuestion("3", OpenQuestion3);
        load(Question("3", "heartC", "2004-05-02 12:00:00", Draft("Kern", "core", "4")), {});
        window.removed.clear();
        const qsizetype before = service.requestCount();
        const qsizetype arrived = server.requests().size();
        service.holdAnswers(true);
        QByteArray leftBehind;
        {
            MessageBoxRecorder boxes;
            // Once the request reached the service's host, the program dies: what it leaves is its
            // file as it stands. The dialog is closed only to end this run of the test.
            ModalAnswer kill([&](QWidget* modal) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() > arrived; }, 5000));
                leftBehind = readFile(Directories::GetDatabasePath("QuestionsToAnswer.xml"));
                QTest::keyClick(modal, Qt::Key_Escape);
            });
            AnswerSending::SendAnswers(window);
            ASSERT_TRUE(kill.answered());
        }
        service.holdAnswers(false);

        // The program starts again from that file, twenty minutes after the request left.
        window.toAnswer = Parse(QString::fromUtf8(leftBehind));
        window.SaveDOM(window.toAnswer, "QuestionsToAnswer.xml");
        const QDomElement body = window.toAnswer.documentElement().firstChildElement("body");
        const QDomElement question = QuestionElement::FindQuestion(body, "treva_id", "3");
        QDomElement mark = DOM_XML_parser::GetXMLNode(question, "my_answer/on_its_way");
        ASSERT_FALSE(mark.isNull());
        ASSERT_FALSE(mark.hasAttribute("may_arrive_until"));
        mark.firstChild().setNodeValue(
            QDateTime::currentDateTimeUtc().addSecs(-20 * 60).toString(Qt::ISODate));

        window.logs.clear();
        {
            MessageBoxRecorder boxes;
            AnswerSending::SendAnswers(window);
            EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
        }
        EXPECT_EQ(service.receivedKinds().mid(before), (QStringList{"send_answers", "retrieve_answers"}));
        expectOnItsWayForTheQuietTimeFromNow();
        ASSERT_EQ(window.logs.size(), 1);
        EXPECT_TRUE(window.logs[0].contains(notHeldYet.left(notHeldYet.indexOf("{v1}"))))
            << window.logs[0].toStdString();

        sendAgainAfterTheHeldRequest(delivered, before);
    }
}

// A draft on its way whose mark cannot tell until when its request may still reach the service: a
// time that cannot be read, one written with an offset from UTC, a damaged end of its round trip, a
// round trip that waited without a time-out while the program died, a mark of an earlier version
// while the time-out is off; or marks a clock set back since then left far ahead of now, further
// than any round trip waits, its round trip ended or the program dead while it waited. Its request
// may still arrive for the quiet time from the first "Send answers" that finds it so, and no longer,
// which its mark on disk says from then on; after it the draft goes once.
TEST_F(AnswerSendingTest, ADraftWhoseMarkCannotTellWhenItsRequestMayArriveWaitsTheQuietTimeThenGoesOnce) {
    service.addQuestion(OpenQuestion3);
    const QString dayAgo = QDateTime::currentDateTimeUtc().addDays(-1).toString(Qt::ISODate);
    // The clock read a year later when the draft went.
    const QDateTime then = QDateTime::currentDateTimeUtc().addYears(1);
    const struct {
        const char* what;
        QString mark;
        const char* timeOut; // the setting when the mark is found
    } cases[] = {
        {"its time damaged", "<on_its_way wait_limit=\"30\">2004-05-04 9h</on_its_way>", "30"},
        {"its time with an offset from UTC",
         "<on_its_way wait_limit=\"30\">" +
             QDateTime::currentDateTimeUtc().addDays(-1).toOffsetFromUtc(2 * 3600).toString(Qt::ISODate) +
             "</on_its_way>",
         "30"},
        {"the end of its round trip damaged",
         "<on_its_way wait_limit=\"30\" may_arrive_until=\"soon\">" + dayAgo + "</on_its_way>", "30"},
        {"its round trip waited without a time-out, the program died",
         "<on_its_way wait_limit=\"0\">" + dayAgo + "</on_its_way>", "30"},
        {"a mark of an earlier version, the time-out off", "<on_its_way>" + dayAgo + "</on_its_way>", "0"},
        {"marked by a clock set back since, its round trip ended",
         "<on_its_way may_arrive_until=\"" + then.addSecs(600).toString(Qt::ISODate) + "\">" +
             then.toString(Qt::ISODate) + "</on_its_way>",
         "30"},
        {"marked by a clock set back since, the program died waiting",
         "<on_its_way>" + then.toString(Qt::ISODate) + "</on_its_way>", "30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Variables::SaveSetting("Connection", "TimeOut", c.timeOut));
        service.replaceQuestion("3", OpenQuestion3);
        load(Question("3", "heartC", "2004-05-02 12:00:00",
                      Draft("Kern", "core", "4").replace("</my_answer>", c.mark + "</my_answer>")),
             {});
        const qsizetype before = service.requestCount();
        {
            MessageBoxRecorder boxes;
            AnswerSending::SendAnswers(window);
            EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
        }
        EXPECT_EQ(service.receivedKinds().mid(before), QStringList{"retrieve_answers"});
        expectOnItsWayForTheQuietTimeFromNow();

        QuietTimePassed(window.toAnswer.documentElement().firstChildElement("body"));
        {
            MessageBoxRecorder boxes;
            AnswerSending::SendAnswers(window);
        }
        EXPECT_EQ(service.receivedKinds().mid(before),
                  (QStringList{"retrieve_answers", "retrieve_answers", "send_answers"}));
        EXPECT_EQ(answersAtTheService(), 1);
    }
}

// Two drafts of one question on their way, the one's explanation the start of the other's, long
// enough that the service might have cut the longer one there. The service holds one of them whole:
// that one settles its own draft, in whichever order the drafts stand, and never the longer one as a
// cut; the other draft goes. The service then holds each answer once, and so does his archive.
TEST_F(AnswerSendingTest, EachDraftOnItsWayIsSettledByItsOwnAnswerBeforeAnotherCutToIt) {
    const QString shorter =
        "The heart of a fruit is its core: the part with the seeds that is left when the flesh around "
        "it has been eaten";
    const QString longer = shorter + ", and which is thrown away";
    ASSERT_GE(shorter.size(), 100);
    service.addQuestion(OpenQuestion3);
    // His answer as the service keeps it.
    const auto kept = [](const QString& explanation) {
        return "<answers><answer><answer_term>Kern</answer_term><answerer_id>4711</answerer_id>"
               "<answer_explanation>" +
               explanation +
               "</answer_explanation><reply_confidence>4</reply_confidence><answerer_name>Anna</"
               "answerer_name>"
               "<time_posted>2004-05-04 09:00:01</time_posted><charset>utf-8</charset>"
               "<reply_id>r3</reply_id></answer></answers>";
    };
    const QString lost = "<on_its_way>2004-05-04 09:00:00</on_its_way></my_answer>";
    const auto onItsWay = [&lost](const QString& explanation) {
        return Question("3", "heartC", "2004-05-02 12:00:00",
                        Draft("Kern", explanation, "4").replace("</my_answer>", lost));
    };
    const auto explanations = [](const QDomElement& answers) {
        QStringList all;
        for (QDomElement a = answers.firstChildElement(); !a.isNull(); a = a.nextSiblingElement())
            all << QuestionElement::ReadWholeText(a, "answer_explanation", "eng", "deu");
        all.sort();
        return all;
    };
    for (const bool shorterFirst : {true, false}) {
        for (const bool holdsShorter : {true, false}) {
            SCOPED_TRACE(
                std::string(shorterFirst ? "the shorter draft first" : "the longer draft first") +
                (holdsShorter ? ", the service holds the shorter" : ", the service holds the longer"));
            service.replaceQuestion(
                "3", QString(OpenQuestion3)
                         .replace("</question>", kept(holdsShorter ? shorter : longer) + "</question>"));
            load(shorterFirst ? onItsWay(shorter) + onItsWay(longer) : onItsWay(longer) + onItsWay(shorter),
                 {});
            const qsizetype before = service.requestCount();
            {
                MessageBoxRecorder boxes;
                AnswerSending::SendAnswers(window);
            }
            ASSERT_EQ(service.receivedKinds().mid(before), (QStringList{"retrieve_answers", "send_answers"}));
            const QDomElement sent =
                service.lastRequest().documentElement().firstChildElement("body").firstChildElement();
            EXPECT_TRUE(sent.nextSiblingElement().isNull());
            EXPECT_EQ(QuestionElement::ReadWholeText(DOM_XML_parser::GetXMLNode(sent, "my_answer"),
                                                     "answer_explanation", "eng", "deu"),
                      holdsShorter ? longer : shorter);
            QDomDocument held;
            held.setContent(service.questions().value(0));
            EXPECT_EQ(explanations(held.documentElement().firstChildElement("answers")),
                      (QStringList{shorter, longer}));
            EXPECT_TRUE(
                window.toAnswer.documentElement().firstChildElement("body").firstChildElement().isNull());
            EXPECT_EQ(explanations(DOM_XML_parser::GetXMLNode(
                          QuestionElement::FindQuestion(window.myAnswersBody, "treva_id", "3"), "answers")),
                      (QStringList{shorter, longer}));
        }
    }
}

// What settling files is told as filed only once the archive of answers holds it on disk: while its
// file refuses the write, the log says, as "Send answers" says of the answers it sends, that it is
// not filed yet and why; on the road of a download too.
TEST_F(AnswerSendingTest, TheSettlingLogSaysFiledOnlyForWhatIsOnDisk) {
    const QString onItsWay =
        Draft("Kern", "core", "4")
            .replace("</my_answer>", "<on_its_way>2004-05-04 09:00:00</on_its_way></my_answer>");
    const QString replyBody =
        "<question><treva_id>3</treva_id><status>open</status><answers><answer><reply_id>r3</reply_id>"
        "<answerer_id>4711</answerer_id><answer_term>Kern</answer_term><answer_explanation>core"
        "</answer_explanation><time_posted>2004-05-04 09:00:01</time_posted></answer></answers></question>";
    service.setReply("retrieve_answers", service.defaultHeaderXml({"anna", "secret", "4711", "Anna"}),
                     replyBody);
    window.successMessages = true;
    const QString blocked = Directories::GetDatabasePath("MyAnswers.xml");
    const QString atService =
        "\"heartC\" -> \"Kern\"\r" + TextElements::GetText(0, "Dialog_MorvTreva", "AnswerAtService") + "\r";
    for (const bool download : {false, true}) {
        for (const bool refusing : {false, true}) {
            SCOPED_TRACE(std::string(download ? "a download" : "Send answers") +
                         (refusing ? ", refused" : ""));
            load(Question("3", "heartC", "2004-05-02 12:00:00", onItsWay), TwoArchived);
            window.logs.clear();
            if (refusing) {
                QFile::remove(blocked);
                ASSERT_TRUE(QDir().mkpath(blocked));
            }
            QString log;
            {
                MessageBoxRecorder boxes;
                if (download) {
                    const AnswerSending::Settled settled = AnswerSending::SettleFromReply(
                        window, Parse("<body>" + replyBody + "</body>").documentElement());
                    EXPECT_EQ(settled.mustRead, refusing);
                    log = settled.log;
                } else {
                    AnswerSending::SendAnswers(window);
                    ASSERT_EQ(window.logs.size(), 1);
                    log = window.logs[0];
                }
            }
            const QString filing = refusing ? NotFiledYet(window.store.WhyUnsaved("MyAnswers.xml"))
                                            : TextElements::GetText(0, "Miscellaneous", "AnswerFiled");
            EXPECT_EQ(log, atService + filing + "\r\r");
            if (refusing) {
                EXPECT_FALSE(log.contains(TextElements::GetText(0, "Miscellaneous", "AnswerFiled")));
                ASSERT_TRUE(QDir().rmdir(blocked));
                // A later save that files it lets the store forget the refusal.
                MessageBoxRecorder boxes;
                window.SaveDOM(window.myAnswers, "MyAnswers.xml");
            }
        }
    }
}

// The mark of a draft that goes tells which answers of his to its question his archives hold then
// by their ids: those the downloaded questions and the archived question list. Those they hold
// only as he sent them, without an id, are not counted: no answer is told from another by its
// place. Another member's answers are none of his.
TEST_F(AnswerSendingTest, TheMarkOfADraftOnItsWayNamesTheAnswersHisArchivesKnow) {
    const auto answer = [](const QString& id, const QString& answerer, const QString& term) {
        return "<answer>" + (id.isEmpty() ? QString() : "<reply_id>" + id + "</reply_id>") + "<answerer_id>" +
               answerer + "</answerer_id><answer_term>" + term + "</answer_term></answer>";
    };
    load(Question("3", "heartC", "2004-05-02 12:00:00",
                  "<answers>" + answer("r1", "900", "Herz") + answer("r4", "4711", "Herz") + "</answers>" +
                      Draft("Kern", "core", "4")) +
             Question("3", "heartC", "2004-05-02 12:00:00",
                      Draft("Leber", "liver", "4", "2004-05-03 10:00:00")),
         TwoArchived + Archived("3", "2004-05-02 12:00:00",
                                "<answers>" + answer("r2", "4711", "Mut") + answer({}, "4711", "Herz") +
                                    answer({}, "4711", "Lunge") + "</answers>"));
    service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::EmptyBody);
    {
        MessageBoxRecorder boxes;
        AnswerSending::SendAnswers(window);
    }
    service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::None);
    const QDomElement mark = DOM_XML_parser::GetXMLNode(
        QuestionElement::FindQuestion(
            onDisk("QuestionsToAnswer.xml").documentElement().firstChildElement("body"), "treva_id", "3"),
        "my_answer/on_its_way");
    ASSERT_FALSE(mark.isNull());
    EXPECT_EQ(mark.attribute("known_replies").split(' '), QStringList({"r4", "r2"}));
    // Beside them the mark holds only how long its round trip waited at most and until when its
    // request may still arrive.
    EXPECT_EQ(mark.attributes().count(), 3);
    EXPECT_TRUE(mark.hasAttribute("wait_limit"));
    EXPECT_TRUE(mark.hasAttribute("may_arrive_until"));
}

// A draft that went with no reply is settled by the answers of his that his archives did not know
// when it went, whether they knew an earlier answer of his by its id or, filed as he sent it,
// without one, and whether or not the service's reply gives the ids: an earlier answer of his is
// never taken for the one that went, which is then sent, and one the service respaced is, in
// whatever order the service lists them. Of two drafts of one question on their way, each takes its
// own answer as he sent it before any takes one by its place. The answer is the member's it went
// out as, whoever is logged in since.
TEST_F(AnswerSendingTest, AnAnswerOfHisHisArchivesKnewIsNeverTakenForTheOneOnItsWay) {
    const auto answer = [](const QString& id, const QString& term, const QString& explanation,
                           const QString& posted = "2004-05-03 09:00:00") {
        return "<answer>" + (id.isEmpty() ? QString() : "<reply_id>" + id + "</reply_id>") +
               "<answerer_id>4711</answerer_id><answer_term>" + term + "</answer_term><answer_explanation>" +
               explanation + "</answer_explanation><time_posted>" + posted + "</time_posted></answer>";
    };
    // His earlier answer, as the service holds it and as he sent it.
    const QString earlier = answer("r1", "Herz", "organ");
    const QString earlierAsSent = answer({}, "Herz", "organ");
    const QString heart = Question("3", "heartC", "2004-05-02 12:00:00", Draft("Kern", "the core", "4"));
    const QString heartAgain =
        Question("3", "heartC", "2004-05-02 12:00:00", Draft("Mark", "the marrow", "4"));
    const auto archived = [](const QString& answers) {
        return Archived("3", "2004-05-02 12:00:00", "<answers>" + answers + "</answers>");
    };
    const struct Case {
        const char* what;
        QString toAnswer;      // the downloaded questions, their drafts not sent yet
        QString archive;       // the archive of answers when they go
        QString held;          // his answers to the question at the service when asked again
        QStringList sentTerms; // the answers the second "Send answers" sends
        QStringList filed;     // the answers of the archived question afterwards
        // The member logged in when it is settled: the one it went out as, unless named.
        AccountCheck::Member then{"4711", "Anna"};
    } cases[] = {
        {"his earlier answer filed without its id; the new one did not arrive",
         heart,
         archived(earlierAsSent),
         earlier,
         {"Kern"},
         {"Kern", "Herz"}},
        {"his earlier answer of the very text, known by its id; the new one did not arrive",
         heart,
         archived(answer("r1", "Kern", "the core")),
         answer("r1", "Kern", "the core"),
         {"Kern"},
         {"Kern", "Kern"}},
        {"his earlier answer filed without its id; the new one arrived, respaced",
         heart,
         archived(earlierAsSent),
         earlier + answer("r2", "Kern", "the  core"),
         {},
         {"Kern", "Herz"}},
        {"his earlier answer filed without its id; the new one arrived, respaced, listed first",
         heart,
         archived(earlierAsSent),
         answer("r2", "Kern", "the  core", "2004-05-04 09:00:01") + earlier,
         {},
         {"Kern", "Herz"}},
        {"a reply without ids: only his earlier answer",
         heart,
         archived(earlier),
         earlierAsSent,
         {"Kern"},
         {"Kern", "Herz"}},
        {"a reply without ids: his earlier answer and the new one, respaced",
         heart,
         archived(earlier),
         earlierAsSent + answer({}, "Kern", "the  core"),
         {},
         {"Kern", "Herz"}},
        {"two drafts of one question: only the second arrived",
         heart + heartAgain,
         {},
         answer("r2", "Mark", "the marrow"),
         {"Kern"},
         {"Kern", "Mark"}},
        {"another member logged in since: the answer of the one it went out as",
         heart,
         {},
         answer("r2", "Kern", "the core"),
         {},
         {"Kern"},
         {"5000", "Bert"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.toAnswer, c.archive);
        // The first send gets no reply: the drafts stay on their way, until their requests can no
        // longer arrive.
        service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::EmptyBody);
        {
            MessageBoxRecorder boxes;
            AnswerSending::SendAnswers(window);
        }
        service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::None);
        QuietTimePassed(window.toAnswer.documentElement().firstChildElement("body"));
        service.setReply("retrieve_answers", service.defaultHeaderXml({"anna", "secret", "4711", "Anna"}),
                         "<question><treva_id>3</treva_id><status>open</status><answers>" + c.held +
                             "</answers></question>");
        const qsizetype before = service.requestCount();
        window.member = c.then;
        {
            MessageBoxRecorder boxes;
            AnswerSending::SendAnswers(window);
        }
        window.member = {"4711", "Anna"};
        const QStringList asked = service.receivedKinds().mid(before);
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.first(), "retrieve_answers");
        QStringList sentTerms;
        if (asked.constLast() == "send_answers")
            for (QDomElement q =
                     service.lastRequest().documentElement().firstChildElement("body").firstChildElement();
                 !q.isNull(); q = q.nextSiblingElement())
                sentTerms << DOM_XML_parser::GetXMLValue(q, "my_answer/answer_term");
        EXPECT_EQ(sentTerms, c.sentTerms);
        // Every draft was settled, and each answer of his is filed once.
        EXPECT_TRUE(window.toAnswer.documentElement().firstChildElement("body").firstChildElement().isNull());
        QStringList filed;
        for (QDomElement a =
                 DOM_XML_parser::GetXMLNode(
                     QuestionElement::FindQuestion(window.myAnswersBody, "treva_id", "3"), "answers")
                     .firstChildElement();
             !a.isNull(); a = a.nextSiblingElement())
            filed << DOM_XML_parser::GetXMLValue(a, "answer_term");
        EXPECT_EQ(filed, c.filed);
    }
}

// What settling filed before the send is no success of the send: with success messages off, a
// send whose answers were all refused shows its log, the refusal in it.
TEST_F(AnswerSendingTest, ASendWhoseAnswersWereRefusedIsToldThoughSettlingFiledOne) {
    load(Question("1", "heartA", "2004-05-02 08:00:00", Draft("Herz", "organ", "5")) +
             Question(
                 "3", "heartC", "2004-05-02 12:00:00",
                 Draft("Kern", "core", "4")
                     .replace("</my_answer>", "<on_its_way>2004-05-04 09:00:00</on_its_way></my_answer>")),
         TwoArchived);
    service.setReply(
        "retrieve_answers", service.defaultHeaderXml({"anna", "secret", "4711", "Anna"}),
        "<question><treva_id>3</treva_id><answers><answer><reply_id>r3</reply_id><answerer_id>4711"
        "</answerer_id><answer_term>Kern</answer_term><answer_explanation>core</answer_explanation>"
        "</answer></answers></question>");
    service.setAnswerSwitches({"1", "Answer too short.", false, {}});
    AnswerSending::SendAnswers(window);
    EXPECT_EQ(service.receivedKinds(), (QStringList{"retrieve_answers", "send_answers"}));
    EXPECT_EQ(window.removed, QStringList{"3"});
    ASSERT_EQ(window.logs.size(), 1);
    EXPECT_TRUE(window.logs[0].contains("Answer too short.")) << window.logs[0].toStdString();
}

// Where settling had its reply and the send that follows gets none, what settling found is told
// all the same (a question the service no longer lists, once), the settling reply is checked as
// every reply is, and "Send answers" stays, for the answer that went again and is on its way.
TEST_F(AnswerSendingTest, WhenTheSendAfterSettlingGetsNoReplyWhatSettlingFoundIsToldAndChecked) {
    load(Question("3", "heartC", "2004-05-02 12:00:00",
                  Draft("Kern", "core", "4")
                      .replace("</my_answer>", "<on_its_way>2004-05-04 09:00:00</on_its_way></my_answer>")),
         TwoArchived);
    service.setReplyBuilder(
        "retrieve_answers", [this](const QDomDocument&, const TrevaServiceStandIn::Member& m) {
            // The service goes silent after this reply.
            service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::EmptyBody);
            return TrevaServiceStandIn::Reply{service.defaultHeaderXml(m),
                                              "<question><treva_id>9</treva_id></question>"};
        });
    {
        MessageBoxRecorder boxes;
        AnswerSending::SendAnswers(window);
    }
    service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::None);
    EXPECT_EQ(service.receivedKinds(), (QStringList{"retrieve_answers", "send_answers"}));
    ASSERT_EQ(window.logs.size(), 1);
    EXPECT_EQ(window.logs[0].count(TextElements::GetText(0, "Dialog_MorvTreva", "QuestionNotNamed")), 1);
    EXPECT_EQ(window.versionChecks, 1);
    EXPECT_EQ(window.lastHeaderUserId, "4711");
    EXPECT_FALSE(window.sendButtonDisabled);
    EXPECT_TRUE(AnswerSending::IsOnItsWay(QuestionElement::FindQuestion(
        onDisk("QuestionsToAnswer.xml").documentElement().firstChildElement("body"), "treva_id", "3")));
}

} // namespace
