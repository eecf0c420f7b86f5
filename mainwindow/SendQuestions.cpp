// Sending new questions and fetching the answers to known ones: the asking page's send buttons
// and the three update buttons of the asking and history pages.

#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/MessageBoxUnicode.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/XmlWriter.h"
#include "dialogs/QuestionMatching.h"
#include "dialogs/SelectTrevaGroup.h"
#include "mainwindow/ArchiveLists.h"
#include "mainwindow/ListRows.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/ContentViewer.h"
#include "service/AccountCheck.h"
#include "service/AnswerSending.h"
#include "service/AnswerUpdates.h"
#include "service/QuestionElement.h"
#include "service/QuestionSending.h"

#include <QCheckBox>
#include <QHash>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

const QString Group = QStringLiteral("Dialog_MorvTreva");

QString OwnText(const char* key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), Group, QString::fromLatin1(key));
}

QDomElement Body(const QDomDocument& doc) {
    return DOM_XML_parser::GetXMLNode(doc.documentElement(), "body");
}

// The log of a batch, read-only in the content viewer.
void ShowLog(DialogHost* host) {
    Miscelleanous::ShowTextInContentDialog(TextElements::MessageText(), OwnText("ConnectionLog"), host);
}

} // namespace

void TrevaMain::ConnectSending() {
    const struct {
        QPushButton* button;
        void (TrevaMain::*handler)();
    } buttons[] = {
        {CommandButton_SendQuestionsSingle, &TrevaMain::CommandButton_SendQuestionsSingle_Click},
        {CommandButton_SendQuestions, &TrevaMain::CommandButton_SendQuestions_Click},
        {CommandButton_UpdateAnswers, &TrevaMain::CommandButton_UpdateAnswers_Click},
        {CommandButton_UpdateItems1, &TrevaMain::CommandButton_UpdateItems1_Click},
        {CommandButton_UpdateItems2, &TrevaMain::CommandButton_UpdateItems2_Click},
        {CommandButton_DownloadQuestions, &TrevaMain::CommandButton_DownloadQuestions_Click},
        {CommandButton_Update, &TrevaMain::CommandButton_Update_Click},
        {CommandButton_DownloadMyQuestions, &TrevaMain::CommandButton_DownloadMyquestions_Click},
        {CommandButton_DownloadMyAnswers, &TrevaMain::CommandButton_DownloadMyAnswers_Click},
        {CommandButton_ViewSelectedMyQues, &TrevaMain::CommandButton_ViewSelectedMyQues_Click},
    };
    for (const auto& b : buttons)
        connect(b.button, &QPushButton::clicked, this, b.handler);
}

// ---- Sending questions ----

void TrevaMain::CommandButton_SendQuestionsSingle_Click() {
    if (QuestionEditMode) {
        // The listed question edited goes as its row, with what the entry shows, and alone: the
        // entry's button sends the question it shows, never other rows still selected.
        if (ChooseEditedQuestionAlone())
            SendQuestions(false);
    } else if (QuestionExists(NewQuestionEnteredNode) == 0) {
        // A question sent alone is filed once the service took it: one already listed or archived
        // is not sent again beside its twin.
        SendQuestions(true);
    }
}

void TrevaMain::CommandButton_SendQuestions_Click() {
    // What goes to the service is what the entry shows: the local question never differs from
    // the one the service holds without the user knowing.
    TakeEntryEdits();
    SendQuestions(false);
}

void TrevaMain::SendQuestions(bool SingleMode) {
    const SettingsWrites::Action writes;
    // The rows are collected by their numbers, not through the list's current row: the row the
    // member chose stays current and shown, whether the send goes ahead or is refused or cancelled.
    // A current row whose choice he took away stays unchosen.
    const int rememberedRow = ListRows::ListIndex(ListBox_Questions);
    const bool rememberedChosen = ListRows::ChosenRow(ListBox_Questions) == rememberedRow;
    if (MaximumReached(0))
        return;

    QDomDocument request = CreateXMLHeader("send_questions", QString());
    bool numeric = false;
    qint32 counter =
        DOM_XML_parser::GetXMLValue(DOMMyQuestions.documentElement(), "header/last_id").toInt(&numeric);
    if (!numeric)
        counter = 0;

    // The stored questions in list order, found once.
    QList<QDomElement> listed;
    for (QDomElement q = NewQuestionsNode.firstChildElement("question"); !q.isNull();
         q = q.nextSiblingElement("question"))
        listed << q;

    int count = 0;
    if (SingleMode) {
        if (QuestionComplete(1, true)) {
            QuestionEditMode = false;
            QuestionElement::WriteField(DOMNewQuestionsEntered, NewQuestionEnteredNode, "asker_term_id", "1");
            count = 1;
            InsertXMLQuestion(request, 1, "1", true, false);
        }
    } else {
        const int rows = ListBox_Questions->topLevelItemCount();
        for (int i = 1; i <= rows; ++i) {
            const QDomElement q = listed.value(i - 1);
            const QTreeWidgetItem* row = ListBox_Questions->topLevelItem(i - 1);
            if (ListRows::IsSelected(ListBox_Questions, i - 1) && row->text(2).isEmpty() &&
                QuestionComplete(i, false)) {
                ++counter;
                const QString pairing = QString::number(counter);
                QuestionElement::WriteField(DOMNewQuestions, q, "asker_term_id", pairing);
                ++count;
                InsertXMLQuestion(request, i, pairing, false, false);
            } else {
                QuestionElement::WriteField(DOMNewQuestions, q, "asker_term_id", QString());
            }
        }
    }

    // The pairing numbers the listed questions took, and the counter, reach their archives before
    // anything waits for the member: a box, the addressee dialog, the transport.
    if (!SingleMode)
        ArchiveChanged("NewQuestions.xml");
    if (count == 0) {
        TextElements::MessageText() = OwnText("NoNewCompleteRequests");
        MessageBoxUnicode::MsgBoxW(
            TextElements::MessageText(), MessageBoxUnicode::Exclamation,
            TextElements::GetMsgBoxTitle(TextElements::TitleInfo, TextElements::CurrentMenuLanguage()));
        return;
    }
    DOM_XML_parser::SetXMLValue(DOMMyQuestions, DOMMyQuestions.documentElement(), "header/last_id",
                                DOM_XML_parser::WriteElement, QString::number(counter));
    ArchiveChanged("MyQuestions.xml");

    // Teams the member ticked that the request could not name: the log says which and why.
    QStringList teamsNotAddressed;
    if (!CheckBox_SendQuestionToAll->isChecked()) {
        // Only an OK of this showing sends: an earlier OK, or a dialog closed by its close box,
        // must not.
        SendQuestionsNow = false;
        auto* addressee = new SelectTrevaGroup(this, this, this);
        addressee->DOMRequest = request;
        addressee->ShowModal();
        if (!SendQuestionsNow)
            return;
        teamsNotAddressed = addressee->TeamsNotAddressed;
    }

    QString xml = XmlWriter::Text(request);
    const QDomDocument reply = ConnectToMorv(xml, QString(), true);
    if (reply.isNull())
        return;

    // The stored questions by their pairing number, for the accepted ones of a batch.
    QHash<QString, int> rowOfPairing;
    if (!SingleMode) {
        for (int k = 0; k < listed.size(); ++k) {
            const QString pairing = QuestionElement::ReadField(listed[k], "asker_term_id");
            if (!pairing.isEmpty() && !rowOfPairing.contains(pairing))
                rowOfPairing.insert(pairing, k);
        }
    }

    const int language = TextElements::CurrentMenuLanguage();
    // The questions are the member's as the reply names him: a new profile learns its id from
    // this very reply, whose check comes last.
    const QDomElement header = DOM_XML_parser::GetXMLNode(reply.documentElement(), "header");
    const AccountCheck::Member member = AccountCheck::MemberAfter(header);
    QString& log = TextElements::MessageText();
    log.clear();
    for (const QString& line : teamsNotAddressed)
        log += line + "\r\r";
    int accepted = 0;
    for (const QuestionSending::Outcome& outcome : QuestionSending::MatchReply(Body(request), Body(reply))) {
        log += QuestionSending::LogEntry(outcome, language);
        if (!outcome.accepted())
            continue;
        ++accepted;
        if (SingleMode) {
            QuestionSending::WriteAcceptedFields(DOMNewQuestionsEntered, NewQuestionEnteredNode, outcome,
                                                 member.userId, member.userName);
            AddQuestionToList();
            const int rows = ListBox_Questions->topLevelItemCount();
            if (rows > 0)
                ListBox_Questions->topLevelItem(rows - 1)->setText(2, "T-");
            ActiveQuestionNumber = rows;
            AddTimeStamp(QDateTime::currentDateTime());
        } else if (const auto k = rowOfPairing.constFind(outcome.askerTermId); k != rowOfPairing.constEnd()) {
            // The stored question takes what the service gave it and keeps everything it had.
            QuestionSending::WriteAcceptedFields(DOMNewQuestions, listed[*k], outcome, member.userId,
                                                 member.userName);
            if (QTreeWidgetItem* row = ListBox_Questions->topLevelItem(*k))
                row->setText(2, "T-");
            AddTimeStamp(QDateTime::currentDateTime());
        }
    }
    // The ids and passwords are the only key to the questions at the service: they reach the disk
    // now, not only when the window closes.
    if (accepted > 0)
        SaveDOM(DOMNewQuestions, "NewQuestions.xml");
    SaveDOM(DOMMyQuestions, "MyQuestions.xml");

    if (CheckBox_SuccessMessage->isChecked() || accepted == 0 || !teamsNotAddressed.isEmpty())
        ShowLog(this);

    if (SingleMode) {
        // A refused question stays in the entry, to be mended and sent again.
        if (accepted > 0)
            CommandButton_EnterNext_Click();
    } else {
        SuppressControlEvents = true;
        ListRows::SetListIndex(ListBox_Questions, rememberedRow);
        if (QTreeWidgetItem* row = ListBox_Questions->topLevelItem(rememberedRow); row && rememberedChosen)
            row->setSelected(true);
        SuppressControlEvents = false;
        ShowChosenQuestion();
    }
    VersionCheck(header, false);
}

// ---- Updating answers ----

void TrevaMain::CommandButton_UpdateAnswers_Click() {
    UpdateItems(0, ListBox_Questions, DOMNewQuestions, NewQuestionsNode);
}

void TrevaMain::CommandButton_UpdateItems1_Click() {
    UpdateItems(1, ListBox_MyQuestions, DOMMyQuestions, MyQuestionsNode);
}

void TrevaMain::CommandButton_UpdateItems2_Click() {
    UpdateItems(2, ListBox_MyAnswers, DOMMyAnswers, MyAnswersNode);
}

void TrevaMain::UpdateItems(quint8 Mode, QTreeWidget* List, QDomDocument& DOMDatabase,
                            QDomElement& SourceQuestionsNode) {
    QDomDocument request = CreateXMLHeader("retrieve_answers", QString());

    // Each selected row with its own question. The asking page's rows stand in list order for the
    // archive's questions; an archive list's rows find theirs by their identifiers in document
    // order, so that a local serial number equal to another question's service id, or a service
    // id the archive holds twice, never stands for another question. The term goes out and into
    // the log as the member asked it, decoded from the charset it was stored in.
    QList<QTreeWidgetItem*> askedRows;
    QList<QDomElement> askedQuestions;
    QStringList terms;
    QStringList ids;
    const QList<QDomElement> questions = ArchiveLists::Questions(SourceQuestionsNode);
    QuestionMatching::IdentifierIndex index(SourceQuestionsNode);
    for (int i = 0; i < List->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = List->topLevelItem(i);
        const QDomElement question = Mode == 0 ? questions.value(i) : index.Take(row->text(5));
        if (!ListRows::IsSelected(List, i) || question.isNull())
            continue;
        // The term goes out and into the log as the member reads it.
        const QString term = QuestionElement::ReadText(question, "term", question);
        const QString id = QuestionElement::ReadField(question, "treva_id");
        if (!term.isEmpty() && !id.isEmpty()) {
            terms.append(term);
            ids.append(id);
            askedRows.append(row);
            askedQuestions.append(question);
        }
    }
    const int language = TextElements::CurrentMenuLanguage();
    if (askedQuestions.isEmpty()) {
        MessageBoxUnicode::MsgBoxW(OwnText("NoTrevaquestionInSelection"), MessageBoxUnicode::Information,
                                   TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
        return;
    }

    // Asked in parts: each part's reply stays within the bounds every reply is loaded in, however
    // many questions the member chose, and is applied as it comes. The first part that fails ends
    // the update, told once by its round trip; what the parts before it brought is kept.
    // The archive that changed is the one saved.
    static const char* const files[] = {"NewQuestions.xml", "MyQuestions.xml", "MyAnswers.xml"};
    const QString archiveFile = files[Mode < 3 ? Mode : 1];
    QString log;
    int updated = 0;
    bool mustRead = false;
    bool failed = false;
    QDomElement header;
    QString userId;
    qsizetype start = 0;
    for (; start < askedQuestions.size(); start += AnswerUpdates::MaxQuestionsPerRequest) {
        const qsizetype count =
            std::min<qsizetype>(AnswerUpdates::MaxQuestionsPerRequest, askedQuestions.size() - start);
        QDomDocument request = CreateXMLHeader("retrieve_answers", QString());
        for (qsizetype k = start; k < start + count; ++k)
            InsertXMLQuestionUpdate(request, terms[k], ids[k]);
        QString xml = XmlWriter::Text(request);
        const QDomDocument reply = ConnectToMorv(xml, QString(), true);
        if (reply.isNull()) {
            failed = true;
            break;
        }

        header = DOM_XML_parser::GetXMLNode(reply.documentElement(), "header");
        // The member's own answer as the reply names him, also before any reply had told his id.
        userId = AccountCheck::MemberAfter(header).userId;
        const auto refreshRow = [&](qsizetype position, const QDomElement& rp, int answers) {
            // The rows of the asking page's list show no answers; those of My answers are drawn from
            // their merged questions below.
            QTreeWidgetItem* row = askedRows.value(start + position);
            if (Mode != 1 || row == nullptr)
                return;
            row->setText(3, ShownText::FieldLine(QuestionElement::ReadField(rp, "grade")));
            row->setText(4, QString::number(answers));
        };
        const AnswerUpdates::Result result = AnswerUpdates::Apply(
            Body(request), Body(reply), DOMDatabase, askedQuestions.mid(start, count), language, refreshRow);
        log += result.log;
        updated += result.updated;
        // A row of My answers shows the member's answer of its merged question as the list shows it
        // at any other time: the same answer of his before and after the update, and after a restart.
        if (Mode == 2) {
            ArchiveLists::LanguageNames names(language);
            for (qsizetype k = start; k < start + count; ++k) {
                if (!result.merged.contains(askedQuestions[k]))
                    continue;
                const QStringList texts = ArchiveLists::ArchiveRow(
                    askedQuestions[k], ArchiveLists::AnswerRows, userId, {userId, TrevaGroupsNode}, names);
                for (int column = 0; column < texts.size(); ++column)
                    askedRows[k]->setText(column, texts[column]);
            }
        }

        // Reported before the next part's round trip may tell its failure: the archive gathers its
        // saves meanwhile.
        if (result.updated > 0)
            ArchiveChanged(archiveFile);
        // The answers the reply brings settle the member's answers on their way to its questions, and
        // the log tells what became of each.
        const AnswerSending::Settled settled = AnswerSending::SettleFromReply(*this, Body(reply));
        log += settled.log;
        mustRead = mustRead || settled.mustRead;
        // Each view that shows an updated question shows its new state, the page the update was
        // started from among them; no other page is drawn anew. The rows of My questions keep what
        // the reply wrote into them; the asking list's rows, which it does not reach, take their
        // marks from their questions.
        for (const QDomElement& question : result.merged) {
            if (Mode == 0)
                ShowQuestionRowsAgain(question);
            ShowQuestionViewsAgain(question);
        }
    }
    // A failure before any part came back changed nothing: its round trip told it.
    if (failed && start == 0)
        return;

    if (updated > 0)
        SaveDOM(DOMDatabase, archiveFile);
    TextElements::MessageText() = log;
    if (failed) {
        // What the parts before the failure brought stays; the log says how far the update went.
        TextElements::MessageText().prepend(OwnText("UpdateStopped")
                                                .replace("{v1}", QString::number(updated))
                                                .replace("{v2}", QString::number(askedQuestions.size())) +
                                            "\r\r");
    }
    if (failed || CheckBox_SuccessMessage->isChecked() || updated == 0 || mustRead)
        ShowLog(this);
    VersionCheck(header, false);
}
