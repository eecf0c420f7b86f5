// Downloading from the service: other members' open questions into the answering page's list, and
// the member's own questions and answers into the history pages' archives.

#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "dialogs/ClearDownloadedQues.h"
#include "dialogs/DownloadMine.h"
#include "dialogs/DownloadQuestions.h"
#include "service/AccountCheck.h"
#include "service/AnswerSending.h"
#include "service/Constants.h"
#include "service/LocalArchives.h"
#include "service/QuestionDownloads.h"

#include <QCheckBox>
#include <QTreeWidget>

namespace {

QDomElement ReplyPart(const QDomDocument& reply, const char* name) {
    return DOM_XML_parser::GetXMLNode(reply.documentElement(), QString::fromLatin1(name));
}

void ShowReport(const QString& report) {
    TextElements::MessageText() = report;
    MessageBoxUnicode::MsgBoxW(
        report, MessageBoxUnicode::Information,
        TextElements::GetMsgBoxTitle(TextElements::TitleInfo, TextElements::CurrentMenuLanguage()));
}

} // namespace

// ---- Open questions ----

void TrevaMain::CommandButton_DownloadQuestions_Click() {
    (new DownloadQuestions(this, this, this))->ShowModal();
}

void TrevaMain::CommandButton_Update_Click() {
    DownloadNewQuestions(true);
}

void TrevaMain::DownloadNewQuestions(bool Update) {
    if (!Update && ListBox_DownloadedQuestions->topLevelItemCount() > 0) {
        auto* clear = new ClearDownloadedQues(this, this, this);
        clear->Mode = 1;
        clear->ShowModal();
    }

    QDomDocument request = CreateXMLHeader("retrieve_questions", QString());
    if (!QuestionDownloads::WriteOpenQuestionsQuery(request, QuestionDownloads::ReadDownloadFilter(), Update,
                                                    QuestionsToAnswerNode)) {
        // Only the language pairs can be missing; the user learns where to choose them.
        const int language = TextElements::CurrentMenuLanguage();
        ShowReport(TextElements::GetText(language, "Dialog_MorvTreva", "NoLanguagePairs")
                       .replace("{v1}", TextElements::GetText(language, "Dialog_MorvTreva",
                                                              "Button_DownloadQuestions")));
        return;
    }
    const QDomDocument reply = ConnectToMorv(request, QString(), true);
    if (reply.isNull() || QuestionsToAnswerNode.isNull())
        return;

    QuestionDownloads::MergeCounts counts;
    AnswerSending::Settled settled;
    if (const QDomElement body = ReplyPart(reply, "body"); !body.isNull()) {
        counts = QuestionDownloads::MergeOpenQuestions(DOMQuestionsToAnswer, QuestionsToAnswerNode, body);
        SaveDOM(DOMQuestionsToAnswer, "QuestionsToAnswer.xml");
        DisplayQuestionsToAnswer();
        // The answers a reply brings settle the member's answers on their way to its questions.
        settled = AnswerSending::SettleFromReply(*this, body);
        FinishAcceptedAnswers();
    }
    NoOfNew = counts.added;
    if (CheckBox_SuccessMessage->isChecked())
        ShowReport(QuestionDownloads::Report(counts, TextElements::CurrentMenuLanguage()));
    AnswerSending::TellSettled(*this, settled);
    if (!Update)
        UnloadDialog("DownloadQuestions");
    VersionCheck(ReplyPart(reply, "header"), false);
}

// ---- Own questions and answers ----

void TrevaMain::CommandButton_DownloadMyquestions_Click() {
    auto* dialog = new DownloadMine(this, this, this);
    dialog->Mode = 0;
    dialog->ShowModal();
}

void TrevaMain::CommandButton_DownloadMyAnswers_Click() {
    auto* dialog = new DownloadMine(this, this, this);
    dialog->Mode = 1;
    dialog->ShowModal();
}

qint32 TrevaMain::DownloadMyQuesAns(QString& Mode, QString& UserID, QDomDocument& DOMDatabase,
                                    QDomElement& BodyNode, QString& Count, QString& SourceLang,
                                    QString& TargetLang, QString& Field, QString& StartTime,
                                    QString& EndTime) {
    QDomDocument request = CreateXMLHeader(Mode, QString());
    QuestionDownloads::WriteOwnQuery(request, UserID, Count, Field, SourceLang, TargetLang, StartTime,
                                     EndTime);
    const QDomDocument reply = ConnectToMorv(request, QString(), true);
    if (reply.isNull())
        return PresentationWindow::DownloadFailed;

    QuestionDownloads::MergeCounts counts;
    if (const QDomElement body = ReplyPart(reply, "body"); !body.isNull())
        counts = QuestionDownloads::MergeOwnQuestions(DOMDatabase, BodyNode, body);
    // The member's own archive holds what came before the report waits for him; another member's
    // history is no archive, and its answers settle none of his.
    bool own = false;
    if (!DOMDatabase.isNull())
        for (const LocalArchives::ArchiveFile& archive : LocalArchives::Archives())
            if (*ArchiveDocument(archive.fileName) == DOMDatabase) {
                own = true;
                if (counts.added + counts.updated > 0)
                    SaveDOM(DOMDatabase, archive.fileName);
            }
    AnswerSending::Settled settled;
    // The member's questions on their way that the service holds take their ids, each by its own
    // text; what a download does not bring tells nothing of the others.
    QString questionsSettled;
    if (own && DOMDatabase == DOMMyQuestions)
        SettleQuestionsOnTheirWay(ReplyPart(reply, "body"), false, questionsSettled);
    if (own)
        settled = AnswerSending::SettleFromReply(*this, ReplyPart(reply, "body"));
    QString report = QuestionDownloads::Report(counts, TextElements::CurrentMenuLanguage());
    if (!questionsSettled.isEmpty())
        report += "\r\r" + questionsSettled.trimmed();
    ShowReport(report);
    AnswerSending::TellSettled(*this, settled);
    VersionCheck(ReplyPart(reply, "header"), false);
    // Questions whose answers came anew have changed as much as new ones: both are saved and shown.
    return counts.added + counts.updated;
}

// ---- What the download and addressing dialogs need of the window ----

void TrevaMain::SetSendQuestionsNow(bool now) {
    SendQuestionsNow = now;
}

AccountCheck::Member TrevaMain::OwnServiceMember() {
    // A new profile, or one whose login was changed, knows no id until a reply's header brings
    // it: the account check brings it first, so that the member's first download asks for his own
    // questions and his first answer or review goes out in his name.
    if (Constants::Account().ServiceUserId.isEmpty())
        SendVersionInfo(false);
    return AccountCheck::MemberAfter(QDomElement());
}

QString TrevaMain::OwnServiceUserId() {
    return OwnServiceMember().userId;
}
