// The forms in which the service's script answers (packed by the script, ".gzip"; plain XML, ".xml";
// Base64, any other name) are read alike on both roads the member may choose, over the socket and
// over the "Internet Explorer" option: a whole reply is the reply, a cut one is a reply that did not
// come whole, told as such in the member's language.
#include "tests/mainwindow/QuestionXml.h"
#include "tests/mainwindow/ServiceWindowTest.h"

#include "service/AnswerSending.h"
#include "service/QuestionElement.h"
#include "transport/Http.h"

namespace {

// A downloaded question with the member's complete draft answer.
QString Answered() {
    return Q("<treva_id>3</treva_id><pwd>pw3</pwd><asker_id>903</asker_id><term>lung</term>" + Pair + Asked +
             "<my_answer><answer_term>Lunge</answer_term><answerer_id>4711</answerer_id>"
             "<answer_explanation>organ</answer_explanation><reply_confidence>5</reply_confidence>"
             "</my_answer>");
}

class ReplyForms : public MemberWindowTest {};

// "Send answers" through each form of the script's reply, on each road, in English and German:
// whole, the answer is filed in "My answers" without a word; cut (the connection ends inside the
// body its length announced), one box tells the member that the answer may be at the service and
// why, and the answer stays on its way. A reply the script packed and whose connection ends
// without a length is cut where only the packing can tell it: told as not whole too.
TEST_F(ReplyForms, EachFormOfTheScriptsReplyIsReadAlikeOnBothRoadsWholeOrCut) {
    enum Cut { Whole, CutInBody, CutWithoutLength };
    Cut cut = Whole;
    server.setHandler([&](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Response response = service.handle(request.method, request.target);
        if (cut == CutWithoutLength)
            response.framing = LoopbackHttpServer::Response::Framing::CloseDelimited;
        if (cut != Whole)
            response.closeAfterBytes = int(LoopbackHttpServer::serialize(response).size() - 20);
        return response;
    });
    const struct {
        const char* path;
        Cut cut;
        const char* cause; // group and key of what the box gives as the cause
    } cases[] = {
        {"xml/treva-request.gzip", Whole, nullptr},
        {"xml/treva-request.gzip", CutInBody, "ErrClosedEarly"},
        {"xml/treva-request.gzip", CutWithoutLength, "ErrNotUnpacked"},
        {"xml/treva-request.xml", Whole, nullptr},
        {"xml/treva-request.xml", CutInBody, "ErrClosedEarly"},
        {"xml/treva-request.php", Whole, nullptr},
        {"xml/treva-request.php", CutInBody, "ErrClosedEarly"},
    };
    for (const char* browser : {"False", "True"}) {
        for (const int language : {0, 1}) {
            for (const auto& c : cases) {
                // A whole reply shows no word in either language.
                if (language == 1 && c.cut == Whole)
                    continue;
                SCOPED_TRACE(std::string(c.path) + (c.cut == Whole ? ", whole" : ", cut") +
                             (c.cut == CutWithoutLength ? " without a length" : "") +
                             (QString(browser) == "True" ? ", through the browser" : ", through the socket") +
                             (language == 1 ? ", German" : ", English"));
                cut = c.cut;
                EXPECT_TRUE(Variables::SaveSetting("Connection", "UseIE", browser));
                WriteArchive("QuestionsToAnswer.xml", Answered());
                WriteArchive("MyAnswers.xml", QString());
                TrevaMain& w = StartAsMember();
                w.TrevaPath = c.path;
                TextElements::SetCurrentMenuLanguage(language);
                const qsizetype before = service.receivedKinds().size();
                ModalWindows windows;
                windows.grabAs = QString("ReplyForm-%1-%2-%3-%4-")
                                     .arg(QString(c.path).section('.', -1))
                                     .arg(int(c.cut))
                                     .arg(browser)
                                     .arg(language);

                PressSendAnswers(w);

                EXPECT_EQ(service.receivedKinds().mid(before), QStringList{"send_answers"});
                EXPECT_EQ(ConnectionRequests()[1].UseBrowser, QString(browser) == "True");
                if (c.cut == Whole) {
                    EXPECT_EQ(windows.boxes, QStringList());
                    EXPECT_EQ(w.ListBox_DownloadedQuestions->topLevelItemCount(), 0);
                    QDomDocument myAnswers;
                    ASSERT_TRUE(
                        myAnswers.setContent(readFile(Directories::GetDatabasePath("MyAnswers.xml"))));
                    const QDomElement filed = QuestionElement::FindQuestion(
                        myAnswers.documentElement().firstChildElement("body"), "treva_id", "3");
                    ASSERT_FALSE(filed.isNull());
                    EXPECT_EQ(DOM_XML_parser::GetXMLValue(filed, "answers/answer/answer_term"), "Lunge");
                } else {
                    ASSERT_EQ(windows.boxes.size(), 1) << windows.boxes.join("\n---\n").toStdString();
                    const QString box = windows.boxes[0];
                    const auto says = [&box, language](const char* group, const char* key) {
                        return box.contains(
                            ModalAnswer::asShown(TextElements::GetText(language, group, key)));
                    };
                    EXPECT_TRUE(says("Dialog_MorvTreva", "SentNoReply")) << box.toStdString();
                    EXPECT_TRUE(says("Dialog_MorvTreva", "AnswersMayBeThere")) << box.toStdString();
                    EXPECT_TRUE(says("Dialog_MorvTreva", "Cause")) << box.toStdString();
                    EXPECT_TRUE(says("Dialog_Connect", c.cause)) << box.toStdString();
                    EXPECT_FALSE(says("Dialog_MorvTreva", "MorvErrorMessage")) << box.toStdString();
                    EXPECT_FALSE(says("Dialog_MorvTreva", "ConnectionFailed")) << box.toStdString();
                    EXPECT_TRUE(
                        AnswerSending::IsOnItsWay(w.QuestionsToAnswerNode.firstChildElement("question")));
                    EXPECT_EQ(Column(w.ListBox_DownloadedQuestions, 2), QStringList{"T?"});
                }
                TextElements::SetCurrentMenuLanguage(0);
                main.reset();
                factory.reset();
            }
        }
    }
    service.serveOn(server);
}

} // namespace
