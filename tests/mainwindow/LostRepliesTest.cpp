// What a request whose reply did not come whole is told, on each road that sends something of the
// member's to the service: his answers, his questions and a follow-up (a rebuttal). The service may
// have carried it out: one box says so, in the member's language, with what a request of its kind
// may have done there and why the reply did not come; none asks him to try again.
#include "tests/mainwindow/QuestionXml.h"
#include "tests/mainwindow/ServiceWindowTest.h"

#include "common/Language.h"
#include "mainwindow/ListRows.h"
#include "platform/PackedBody.h"
#include "platform/UnbrokenRuns.h"
#include "service/AnswerSending.h"
#include "service/QuestionElement.h"
#include "transport/Http.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The member's own answer with one review, on the answering page: what he rebuts.
QString ReviewedAnswer() {
    return Q("<treva_id>5</treva_id><asker_id>201</asker_id><term>heart</term>" + Pair + Asked + "<answers>" +
             Answer("r5", "4711", "Anna", "Herz",
                    "<votes><vote><voter_id>302</voter_id><voter_name>Dora</voter_name><agreement>disagree"
                    "</agreement><comment>Dora says so</comment></vote></votes>") +
             "</answers>");
}

// A downloaded question with the member's complete draft answer.
QString Answered() {
    return Q("<treva_id>3</treva_id><pwd>pw3</pwd><asker_id>903</asker_id><term>lung</term>" + Pair + Asked +
             "<my_answer><answer_term>Lunge</answer_term><answerer_id>4711</answerer_id>"
             "<answer_explanation>organ</answer_explanation><reply_confidence>5</reply_confidence>"
             "</my_answer>");
}

class LostReplies : public MemberWindowTest {};

// Each road's request whose reply was cut in its body, came as a gateway's error page (502, 504),
// came packed without a length and was cut halfway, came packed to unpack past the bound of what a
// body unpacks to, or was ended by the time-out after it left, over the socket and over the
// "Internet Explorer" option (whose wait for its page is its own, not the time-out), and one whose
// connection the service closed right as it read the request, before or in the head of its reply,
// over that option (whose network access would send it again by itself): it arrives once, and one
// box, the lost-reply box of its kind in the member's language (his German too, "XML error:"
// nowhere English), nothing of the packed bytes shown as the service's words, and nothing of what
// the request was to do taken for done.
TEST_F(LostReplies, EachRoadTellsAReplyThatDidNotComeWholeOnceAsAlreadyPossiblyDone) {
    enum Cut {
        CutInBody,
        BadGateway,
        GatewayTimeOut,
        TimeOut,
        Escape,
        PackedCut,
        PackedPastBound,
        ScriptFailed,
        OriginTimedOut,
        HeadBegun,
        Dropped,
        PageInPlace,
        ScriptErrorText
    };
    const struct {
        const char* what;
        Cut cut;
        const char* browser;
    } cuts[] = {
        {"a reply cut in its body", CutInBody, "False"},
        {"a gateway's 502 page", BadGateway, "False"},
        {"a gateway's 504 page", GatewayTimeOut, "False"},
        {"the script's 500 page once it carried the request out", ScriptFailed, "False"},
        {"a proxy's 524 page", OriginTimedOut, "False"},
        {"the time-out", TimeOut, "False"},
        {"a packed reply without a length cut halfway", PackedCut, "False"},
        {"a packed reply that unpacks past the bound", PackedPastBound, "False"},
        {"a reply cut in its body, through the browser", CutInBody, "True"},
        {"a packed reply without a length cut halfway, through the browser", PackedCut, "True"},
        {"a packed reply that unpacks past the bound, through the browser", PackedPastBound, "True"},
        {"the member's Escape once it left, through the browser", Escape, "True"},
        {"the connection dropped before a byte of the reply", Dropped, "False"},
        {"a page with a success status in place of the reply", PageInPlace, "False"},
        {"a script's error text in place of the reply", ScriptErrorText, "False"},
        {"a gateway's 502 page, through the browser", BadGateway, "True"},
        {"the script's 500 page once it carried the request out, through the browser", ScriptFailed, "True"},
        {"a proxy's 524 page, through the browser", OriginTimedOut, "True"},
        {"a page with a success status in place of the reply, through the browser", PageInPlace, "True"},
        {"the connection dropped before a byte of the reply, through the browser", Dropped, "True"},
        {"the connection closed in the reply's head, through the browser", HeadBegun, "True"}};
    Cut cut = CutInBody;
    // The service is asked and takes the request; what comes back to the program is cut.
    server.setHandler([&](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Response response = service.handle(request.method, request.target);
        switch (cut) {
        case CutInBody:
            response.closeAfterBytes = int(LoopbackHttpServer::serialize(response).size()) - 20;
            break;
        case BadGateway:
        case GatewayTimeOut:
        case ScriptFailed:
        case OriginTimedOut:
            response = LoopbackHttpServer::text("<html><body><h1>Gateway failed</h1></body></html>");
            response.status = cut == BadGateway       ? 502
                              : cut == GatewayTimeOut ? 504
                              : cut == ScriptFailed   ? 500
                                                      : 524;
            break;
        case TimeOut:
        case Escape:
            response.hang = true;
            break;
        case Dropped:
            response.closeAfterBytes = 0;
            break;
        case PageInPlace:
            response = LoopbackHttpServer::text("<html><body><h1>Gateway failed</h1></body></html>");
            break;
        case ScriptErrorText:
            response = LoopbackHttpServer::text("Fatal error: Gateway failed in treva-request.php on line 12",
                                                "text/plain");
            break;
        case PackedCut:
            response.gzip = true;
            response.framing = LoopbackHttpServer::Response::Framing::CloseDelimited;
            response.closeAfterBytes = int(LoopbackHttpServer::serialize(response).size() -
                                           LoopbackHttpServer::gzip(response.body).size() / 2);
            break;
        case PackedPastBound:
            // The reply, with as many blanks before it as pass the bound: some kilobytes packed.
            response.body.prepend(QByteArray(PackedBody::MaxUnpackedSize, ' '));
            response.gzip = true;
            break;
        case HeadBegun:
            response.closeAfterBytes = 12;
            break;
        }
        return response;
    });
    enum Road { Answers, Questions, Rebuttal };
    const struct {
        const char* what;
        Road road;
        const char* kind;
        const char* mayBeThere;
    } roads[] = {{"Send answers", Answers, "send_answers", "AnswersMayBeThere"},
                 {"Send the question", Questions, "send_questions", "QuestionsMayBeThere"},
                 {"Send rebuttal", Rebuttal, "send_rebuttal", "RebuttalMayBeThere"}};
    for (const int language : {0, 1}) {
        for (const auto& c : cuts) {
            // The browser's own wait for its pages makes each of its runs long: a packed reply, or a
            // connection closed before the reply came, through it is told in German alone, whose
            // words the English ones cannot pass for.
            if (language == 0 && c.cut != CutInBody && c.cut != Escape && QString(c.browser) == "True")
                continue;
            for (const auto& r : roads) {
                SCOPED_TRACE(std::string(language == 1 ? "German, " : "English, ") + r.what + ", " + c.what);
                cut = c.cut;
                // The time-out ends the run that waits for it within a second; any other run ends
                // by what came, which on a busy machine may be many seconds for a large packed
                // reply: the time-out is not to end it first.
                EXPECT_TRUE(Variables::SaveSetting("Connection", "TimeOut", c.cut == TimeOut ? "1" : "120"));
                EXPECT_TRUE(Variables::SaveSetting("Connection", "UseIE", c.browser));
                WriteArchive("QuestionsToAnswer.xml", r.road == Rebuttal ? ReviewedAnswer() : Answered());
                WriteArchive("MyAnswers.xml", QString());
                WriteArchive("NewQuestions.xml", QString());
                TrevaMain& w = StartAsMember();
                TextElements::SetCurrentMenuLanguage(language);
                const qsizetype before = service.receivedKinds().size();
                ModalWindows windows;
                if (c.cut == Escape)
                    windows.answers["Connecting"] = [this,
                                                     arrived = server.requests().size()](QWidget* modal) {
                        ASSERT_TRUE(
                            QTest::qWaitFor([&] { return server.requests().size() > arrived; }, 5000));
                        QTest::keyClick(modal, Qt::Key_Escape);
                    };
                if (c.cut != TimeOut)
                    windows.grabAs = QString("LostReply-%1-%2-%3-%4-")
                                         .arg(r.kind)
                                         .arg(language)
                                         .arg(int(c.cut))
                                         .arg(c.browser);
                // The rebuttal dialog stays open with his text after a send without a reply: closing
                // it asks whether to discard that text.
                windows.boxButtons = {QMessageBox::Ok, QMessageBox::Yes};
                switch (r.road) {
                case Answers:
                    PressSendAnswers(w);
                    break;
                case Questions:
                    PressSendAQuestion(w);
                    break;
                case Rebuttal:
                    w.MultiPage1->setCurrentIndex(1);
                    ClickRow(w.ListBox_DownloadedQuestions, 0);
                    QTest::mouseClick(w.CommandButton_ToggleViewQuesToAns, Qt::LeftButton);
                    ClickRow(w.ListBox_Answers, 0);
                    ClickRow(w.ListBox_Votes, 0);
                    ASSERT_TRUE(SendRebuttalFromTheWindow(w, "It stands."));
                    break;
                }
                EXPECT_EQ(service.receivedKinds().mid(before), QStringList{r.kind});
                // One box: a rebuttal's dialog closes with its text on its way, never calling it unsent.
                ASSERT_EQ(windows.boxes.size(), 1) << windows.boxes.join("\n---\n").toStdString();
                const QString box = windows.boxes[0];
                const auto says = [&box, language](const char* group, const char* key) {
                    return box.contains(ModalAnswer::asShown(TextElements::GetText(language, group, key)));
                };
                EXPECT_TRUE(says("Dialog_MorvTreva", "SentNoReply")) << box.toStdString();
                EXPECT_TRUE(says("Dialog_MorvTreva", r.mayBeThere)) << box.toStdString();
                EXPECT_TRUE(says("Dialog_MorvTreva", "Cause")) << box.toStdString();
                EXPECT_FALSE(says("Dialog_MorvTreva", "TryAgain")) << box.toStdString();
                EXPECT_FALSE(says("Dialog_MorvTreva", "MorvErrorMessage")) << box.toStdString();
                EXPECT_FALSE(says("Dialog_Connect", "TimeOut")) << box.toStdString();
                if (c.cut == BadGateway || c.cut == GatewayTimeOut || c.cut == ScriptFailed ||
                    c.cut == OriginTimedOut || c.cut == PageInPlace || c.cut == ScriptErrorText) {
                    EXPECT_TRUE(box.contains("Gateway failed")) << box.toStdString();
                }
                // Why, in his words.
                if (c.cut == PackedCut || c.cut == PackedPastBound) {
                    EXPECT_TRUE(
                        box.contains(ModalAnswer::asShown(Http::UnpackingFailure(c.cut == PackedPastBound))))
                        << box.toStdString();
                }
                // Nothing the request was to do is taken for done.
                switch (r.road) {
                case Answers:
                    EXPECT_TRUE(
                        AnswerSending::IsOnItsWay(w.QuestionsToAnswerNode.firstChildElement("question")));
                    EXPECT_EQ(Column(w.ListBox_DownloadedQuestions, 2), QStringList{"T?"});
                    break;
                case Questions:
                    // The question is listed on its way, as it is in its file.
                    EXPECT_EQ(Column(w.ListBox_Questions, 2), QStringList{"T?"});
                    EXPECT_FALSE(
                        DOM_XML_parser::GetXMLNode(ArchiveOnDisk("NewQuestions.xml").documentElement(),
                                                   "body/question/on_its_way")
                            .isNull());
                    break;
                case Rebuttal:
                    EXPECT_TRUE(DOM_XML_parser::GetXMLValue(w.ActiveVoteNode, "rebuttal").isEmpty());
                    // The rebuttal is on its way below its question, in the question's file.
                    EXPECT_EQ(
                        DOM_XML_parser::GetXMLNode(ArchiveOnDisk("QuestionsToAnswer.xml").documentElement(),
                                                   "body/question/follow_up")
                            .attribute("kind"),
                        "send_rebuttal");
                    break;
                }
                TextElements::SetCurrentMenuLanguage(0);
                main.reset();
                factory.reset();
            }
        }
    }
    service.serveOn(server);
}

// A reply that came whole but cannot be read tells nothing of what the service did with the request:
// it is told as such, the parser's failure in the member's words, and he is not asked to try again.
TEST_F(LostReplies, AnUnreadableReplyIsToldInTheMembersWordsWithoutTryAgain) {
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        WriteArchive("QuestionsToAnswer.xml", Answered());
        WriteArchive("MyAnswers.xml", QString());
        TrevaMain& w = StartAsMember();
        TextElements::SetCurrentMenuLanguage(language);
        w.MultiPage1->setCurrentIndex(1);
        service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::BrokenXml);
        ModalWindows windows;
        windows.grabAs = QString("UnreadableReply-%1-").arg(language);
        QTest::mouseClick(w.CommandButton_SendAnswers, Qt::LeftButton);
        service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::None);
        ASSERT_EQ(windows.boxes.size(), 1) << windows.boxes.join("\n---\n").toStdString();
        const QString box = windows.boxes[0];
        const auto text = [language](const char* key) {
            return ModalAnswer::asShown(TextElements::GetText(language, "Dialog_MorvTreva", key));
        };
        EXPECT_TRUE(box.startsWith(text("ReplyUnreadable"))) << box.toStdString();
        EXPECT_TRUE(box.contains(text("AnswersMayBeThere"))) << box.toStdString();
        EXPECT_TRUE(box.contains(text("XmlErrorLead") + " ")) << box.toStdString();
        EXPECT_EQ(box.contains("XML error:"), language == 0) << box.toStdString();
        EXPECT_FALSE(box.contains(text("TryAgain"))) << box.toStdString();
        EXPECT_TRUE(AnswerSending::IsOnItsWay(w.QuestionsToAnswerNode.firstChildElement("question")));
        TextElements::SetCurrentMenuLanguage(0);
        main.reset();
        factory.reset();
    }
}

// A context holding a word processor's line break (U+000B), pasted into the entry, asked with "Ask
// via Treva" whose reply is cut: the request is read by its kind as any other, and the box tells
// that the question may already be at the service, never that nothing changed. The service holds the
// context with its line break.
TEST_F(LostReplies, ARequestHoldingAControlCharacterIsToldByItsKind) {
    const QString context = QString("first line") + QChar(0x0B) + "second line";
    server.setHandler([this](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Response response = service.handle(request.method, request.target);
        response.closeAfterBytes = int(LoopbackHttpServer::serialize(response).size()) - 20;
        return response;
    });
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        WriteArchive("NewQuestions.xml", QString());
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", QString::number(language)));
        TrevaMain& w = StartAsMember();
        w.MultiPage1->setCurrentIndex(0);
        w.CheckBox_SendQuestionToAll->setChecked(true);
        EnterQuestion(w, "house" + QString::number(language), "first line");
        QApplication::clipboard()->setText(QChar(0x0B) + QString("second line"));
        QTest::keyClick(w.TextBox_ContextAsked, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(ShownText::WholeText(w.TextBox_ContextAsked), context);
        ModalWindows windows;
        windows.grabAs = QString("ControlCharacterLostReply-%1-").arg(language);
        QTest::mouseClick(w.CommandButton_SendQuestionsSingle, Qt::LeftButton);
        EXPECT_EQ(service.receivedKinds().last(), "send_questions");
        ASSERT_EQ(windows.boxes.size(), 1) << windows.boxes.join("\n---\n").toStdString();
        const auto says = [&](const char* key) {
            return windows.boxes[0].contains(
                ModalAnswer::asShown(TextElements::GetText(language, "Dialog_MorvTreva", key)));
        };
        EXPECT_TRUE(says("SentNoReply")) << windows.boxes[0].toStdString();
        EXPECT_TRUE(says("QuestionsMayBeThere")) << windows.boxes[0].toStdString();
        EXPECT_FALSE(says("NothingChangedTryAgain")) << windows.boxes[0].toStdString();
        EXPECT_FALSE(says("NothingChanged")) << windows.boxes[0].toStdString();
        EXPECT_EQ(Column(w.ListBox_Questions, 2), QStringList{"T?"});
        EXPECT_EQ(QuestionElement::ReadText(w.NewQuestionsNode.firstChildElement("question"), "context",
                                            w.NewQuestionsNode.firstChildElement("question")),
                  context);
        TextElements::SetCurrentMenuLanguage(0);
        main.reset();
        factory.reset();
    }
    service.serveOn(server);
}

} // namespace
