// Sending new questions and fetching the answers to known ones: the asking page's send buttons
// and the three update buttons of the asking and history pages.

#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/MessageBoxUnicode.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "dialogs/QuestionMatching.h"
#include "dialogs/SelectTrevaGroup.h"
#include "mainwindow/ArchiveLists.h"
#include "mainwindow/ListRows.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/ContentViewer.h"
#include "service/AccountCheck.h"
#include "service/AnswerSending.h"
#include "service/AnswerUpdates.h"
#include "service/OnItsWay.h"
#include "service/QuestionDownloads.h"
#include "service/QuestionElement.h"
#include "service/QuestionSending.h"
#include "service/ServiceExchange.h"

#include <QCheckBox>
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

namespace {

// The log's lines of a question the send settled or left on its way: its term as the member reads
// it, then what became of it.
QString SettledEntry(const QDomElement& question, const QString& outcome, int language) {
    return TextElements::GetText(language, Group, QStringLiteral("Term")) + QStringLiteral(": \"") +
           ShownText::FieldLine(QuestionElement::ReadText(question, QStringLiteral("term"), question)) +
           QStringLiteral("\"\r") + outcome + QStringLiteral("\r\r");
}

// The service's ids of the listed questions: none of them stands for a question on its way.
QStringList ListedIds(const QList<QDomElement>& listed) {
    QStringList ids;
    for (const QDomElement& q : listed)
        if (const QString id = QuestionElement::ReadField(q, QStringLiteral("treva_id")); !id.isEmpty())
            ids << id;
    return ids;
}

} // namespace

QDomDocument TrevaMain::AskForOwnQuestions(const QString& userId) {
    QDomDocument request = CreateXMLHeader(QStringLiteral("retrieve_my_questions"), QString());
    // His newest questions, whatever their time: the service's clock and his own need not agree.
    QString count;
    QuestionDownloads::WriteOwnQuery(request, userId, count, QString(), QString(), QString(), QString(),
                                     QString());
    return ConnectToMorv(request, QString(), true);
}

bool TrevaMain::SettleQuestionsOnTheirWay(const QDomElement& replyBody, bool sends, QString& log) {
    const int language = TextElements::CurrentMenuLanguage();
    const QList<QDomElement> listed = ArchiveLists::Questions(NewQuestionsNode);
    QList<QDomElement> onTheirWay;
    for (const QDomElement& q : listed)
        if (QuestionSending::IsOnItsWay(q))
            onTheirWay << q;
    const QList<QDomElement> held = QuestionSending::FindAtService(onTheirWay, replyBody, ListedIds(listed));
    bool changed = false;
    for (qsizetype k = 0; k < onTheirWay.size(); ++k) {
        const QDomElement& q = onTheirWay[k];
        if (!held[k].isNull()) {
            QuestionSending::SettleAsHeld(DOMNewQuestions, q, held[k]);
            AddTimeStamp(QDateTime::currentDateTime());
            log += SettledEntry(q, OwnText("QuestionAtService"), language);
        } else if (sends) {
            // A reply that does not hold it tells nothing while its request may still arrive.
            bool rewritten = false;
            if (OnItsWay::MayStillArrive(q, OnItsWay::Now(), rewritten)) {
                changed = changed || rewritten;
                continue;
            }
            OnItsWay::Unmark(q);
            log += SettledEntry(q, OwnText("QuestionNotAtService"), language);
        } else {
            continue;
        }
        changed = true;
        ShowQuestionRowsAgain(q);
    }
    if (changed)
        SaveArchive(QStringLiteral("NewQuestions.xml"));
    return changed;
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
    const int language = TextElements::CurrentMenuLanguage();
    QString& log = TextElements::MessageText();
    log.clear();
    // A line of the log the member reads whether or not he wants to read of successes.
    bool mustRead = false;

    // Questions a send left on their way are settled first, once their requests can no longer reach
    // the service: it is asked for his questions, and each it holds takes its id; the others are his
    // to send again, in this send where chosen. While a request may still arrive, nothing is asked.
    bool due = false;
    bool rewritten = false;
    for (const QDomElement& q : ArchiveLists::Questions(NewQuestionsNode))
        if (QuestionSending::IsOnItsWay(q) && !OnItsWay::MayStillArrive(q, OnItsWay::Now(), rewritten))
            due = true;
    // A mark that could not tell until when its request may arrive now tells it.
    if (rewritten)
        SaveArchive("NewQuestions.xml");
    QDomElement settlingHeader;
    QDomDocument settlingReply;
    if (due) {
        const AccountCheck::Member member = OwnServiceMember();
        if (member.userId.isEmpty())
            return;
        settlingReply = AskForOwnQuestions(member.userId);
        if (settlingReply.isNull())
            return;
        settlingHeader = DOM_XML_parser::GetXMLNode(settlingReply.documentElement(), "header");
        QString settled;
        SettleQuestionsOnTheirWay(Body(settlingReply), true, settled);
        log += settled;
        mustRead = !settled.isEmpty();
    }

    QDomDocument request = CreateXMLHeader("send_questions", QString());
    bool numeric = false;
    qint32 counter =
        DOM_XML_parser::GetXMLValue(DOMMyQuestions.documentElement(), "header/last_id").toInt(&numeric);
    if (!numeric)
        counter = 0;

    // The stored questions in list order, found once.
    const QList<QDomElement> listed = ArchiveLists::Questions(NewQuestionsNode);
    // The questions that go, in request order; in single mode the entry's, filed below.
    QList<QDomElement> sent;
    // Chosen questions whose requests may still reach the service: not sent, and he is told why.
    bool waiting = false;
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
            const bool chosen = ListRows::IsSelected(ListBox_Questions, i - 1);
            if (chosen && QuestionSending::IsOnItsWay(q)) {
                waiting = true;
                log += SettledEntry(q,
                                    OwnText("QuestionOnItsWay")
                                        .replace("{v1}", OnItsWay::TimeText(OnItsWay::MayArriveUntil(q))),
                                    language);
            }
            if (chosen && !QuestionSending::WentToService(q) && QuestionComplete(i, false)) {
                ++counter;
                const QString pairing = QString::number(counter);
                QuestionElement::WriteField(DOMNewQuestions, q, "asker_term_id", pairing);
                ++count;
                sent << q;
                InsertXMLQuestion(request, i, pairing, false, false);
            } else if (!QuestionSending::IsOnItsWay(q)) {
                QuestionElement::WriteField(DOMNewQuestions, q, "asker_term_id", QString());
            }
        }
    }

    // The pairing numbers the listed questions took, and the counter, reach their archives before
    // anything waits for the member: a box, the addressee dialog, the transport.
    if (!SingleMode)
        ArchiveChanged("NewQuestions.xml");
    if (count == 0) {
        if (waiting || mustRead) {
            ShowLog(this);
        } else {
            log = OwnText("NoNewCompleteRequests");
            MessageBoxUnicode::MsgBoxW(log, MessageBoxUnicode::Exclamation,
                                       TextElements::GetMsgBoxTitle(TextElements::TitleInfo, language));
        }
        if (!settlingHeader.isNull())
            VersionCheck(settlingHeader, false);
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

    // The question typed goes into the list before it leaves, as the member's own: its mark needs a
    // file. Where the service does not take it, it is the entry's again.
    const int rowsBefore = ListBox_Questions->topLevelItemCount();
    const qint32 activeBefore = ActiveQuestionNumber;
    if (SingleMode) {
        AddQuestionToList();
        const QList<QDomElement> filed = ArchiveLists::Questions(NewQuestionsNode);
        if (filed.size() > rowsBefore)
            sent << filed.constLast();
    }
    const auto backToTheEntry = [&] {
        if (!SingleMode || sent.isEmpty())
            return;
        const QDomElement q = sent.constFirst();
        OnItsWay::Unmark(q);
        MakeEntryQuestion(q);
        SuppressControlEvents = true;
        const int row = int(ArchiveLists::Questions(NewQuestionsNode).indexOf(q));
        if (row >= 0)
            delete ListBox_Questions->takeTopLevelItem(row);
        NewQuestionsNode.removeChild(q);
        ActiveQuestionNumber = activeBefore;
        SuppressControlEvents = false;
        ArchiveChanged("NewQuestions.xml");
    };

    // Each question is marked as on its way, in the list's file, before the request leaves: a
    // program that ends while it waits, or a reply that does not come whole, leaves it so, and no
    // send goes again before the service was asked what it holds.
    const QList<QDomElement> archives = {NewQuestionsNode, MyQuestionsNode};
    for (const QDomElement& q : sent)
        QuestionSending::MarkOnItsWay(DOMNewQuestions, q, archives);
    if (!SaveBeforeRequest(NewQuestionsNode, [&sent] {
            for (const QDomElement& q : sent)
                OnItsWay::Unmark(q);
        })) {
        backToTheEntry();
        return;
    }
    for (const QDomElement& q : sent)
        ShowQuestionRowsAgain(q);
    // Once the questions went, the list's rows the member chose are chosen again and the page shows
    // one of them as it now is, no longer edited: a question that went takes no edits.
    const auto showListAgain = [&] {
        SuppressControlEvents = true;
        ListRows::SetListIndex(ListBox_Questions, rememberedRow);
        if (QTreeWidgetItem* row = ListBox_Questions->topLevelItem(rememberedRow); row && rememberedChosen)
            row->setSelected(true);
        SuppressControlEvents = false;
        ShowChosenQuestion();
    };

    const QDomDocument reply = ConnectToMorv(request, QString(), true);
    if (reply.isNull()) {
        // Where the request left, whether the service took it is not known: each stays on its way,
        // its mark saying until when its request may still arrive. Else it is his again, to send.
        bool left = false;
        for (const QDomElement& q : sent)
            left = OnItsWay::RoundTripEnded(q) || left;
        if (!left)
            backToTheEntry();
        SaveArchive("NewQuestions.xml");
        for (const QDomElement& q : sent)
            ShowQuestionRowsAgain(q);
        if (left && SingleMode)
            CommandButton_EnterNext_Click();
        else if (left)
            showListAgain();
        return;
    }

    // The questions are the member's as the reply names him: a new profile learns its id from
    // this very reply, whose check comes last.
    const QDomElement header = DOM_XML_parser::GetXMLNode(reply.documentElement(), "header");
    const AccountCheck::Member member = AccountCheck::MemberAfter(header);
    for (const QString& line : teamsNotAddressed)
        log += line + "\r\r";
    mustRead = mustRead || !teamsNotAddressed.isEmpty() || waiting;
    int accepted = 0;
    bool refused = false;
    const QList<QuestionSending::Outcome> outcomes = QuestionSending::MatchReply(Body(request), Body(reply));
    for (qsizetype k = 0; k < outcomes.size(); ++k) {
        const QuestionSending::Outcome& outcome = outcomes[k];
        log += QuestionSending::LogEntry(outcome, language);
        const QDomElement q = sent.value(k);
        if (q.isNull())
            continue;
        if (outcome.accepted()) {
            ++accepted;
            // The stored question takes what the service gave it and keeps everything it had.
            QuestionSending::WriteAcceptedFields(DOMNewQuestions, q, outcome, member.userId, member.userName);
            OnItsWay::Unmark(q);
            AddTimeStamp(QDateTime::currentDateTime());
        } else if (outcome.replied) {
            // Refused: his again, to mend and send.
            OnItsWay::Unmark(q);
            refused = true;
        } else {
            // The reply does not answer for it: whether the service took it is not known. The
            // request has reached the service, which answered: nothing of it arrives later.
            OnItsWay::ArrivalKnown(q, OnItsWay::Now());
            mustRead = true;
        }
    }
    if (SingleMode && refused)
        backToTheEntry();
    // The ids and passwords are the only key to the questions at the service: they reach the disk
    // now, not only when the window closes.
    SaveArchive("NewQuestions.xml");
    SaveDOM(DOMMyQuestions, "MyQuestions.xml");
    for (const QDomElement& q : sent)
        if (q.parentNode() == NewQuestionsNode)
            ShowQuestionRowsAgain(q);

    if (CheckBox_SuccessMessage->isChecked() || accepted == 0 || mustRead)
        ShowLog(this);

    if (SingleMode) {
        // A refused question stays in the entry, to be mended and sent again.
        if (!refused) {
            ActiveQuestionNumber = ListBox_Questions->topLevelItemCount();
            CommandButton_EnterNext_Click();
        }
    } else {
        showListAgain();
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
    // the update; what the parts before it brought is kept. A failure of the first is told by its
    // round trip, which changed nothing; one of a later part is told in one window with what the
    // parts before it updated. The update writes its archive once, at its end, before anything is
    // told: a program that ends between parts leaves each question as it was before or as a part
    // brought it, whole, once.
    static const char* const files[] = {"NewQuestions.xml", "MyQuestions.xml", "MyAnswers.xml"};
    const QString archiveFile = files[Mode < 3 ? Mode : 1];
    QString log;
    QString failure;
    int updated = 0;
    int missing = 0;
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
        QDomDocument reply;
        if (start == 0) {
            reply = ConnectToMorv(request, QString(), true);
        } else {
            const ServiceExchange::FailureToldByCaller toldHere;
            reply = ConnectToMorv(request, QString(), true);
            if (reply.isNull())
                failure = TextElements::MessageText();
        }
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
        missing += result.missing;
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
    QString told;
    if (failed) {
        // What the parts before the failure brought stays; the log says how far the update went,
        // and why it stopped.
        told = OwnText("UpdateStopped")
                   .replace("{v1}", QString::number(updated))
                   .replace("{v2}", QString::number(askedQuestions.size())) +
               "\r\r" + failure + "\r\r";
    }
    if (missing > 0) {
        // A reply that lacks questions asked for leaves them as they were: he is told, whatever
        // he chose to hear of successes.
        told += OwnText("UpdateMissing")
                    .replace("{v1}", QString::number(missing))
                    .replace("{v2}", QString::number(askedQuestions.size())) +
                "\r\r";
    }
    TextElements::MessageText() = told + log;
    if (failed || missing > 0 || CheckBox_SuccessMessage->isChecked() || updated == 0 || mustRead)
        ShowLog(this);
    VersionCheck(header, false);
}
