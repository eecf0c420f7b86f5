#include "service/ServiceExchange.h"

#include "common/DOM_XML_parser.h"
#include "common/Unicode.h"
#include "service/ServiceConfig.h"
#include "tests/support/InChild.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ReadResponse.h"
#include "tests/support/TrevaServiceStandIn.h"
#include "tests/support/TrevaTest.h"
#include "transport/ConnectionRequests.h"
#include "transport/Http.h"
#include "transport/Internet.h"
#include "transport/ZLib.h"

#include <gtest/gtest.h>

namespace {

// The window as the round trip sees it, without widgets.
class FakeWindow : public ServiceWindow {
public:
    bool InternetExplorerSelected() const override { return false; }
    void InitializeRAS() override {}
    void SetCurrentDialogName(const QString&) override {}
    QString LoginNameText() const override { return "anna"; }
    QString PasswordText() const override { return "secret"; }
    bool DevModeOn() const override { return devMode; }
    QString ServerSelectorText() const override { return selector; }
    QString& TrevaServerMember() override { return server; }
    QString& TrevaPathMember() override { return path; }
    void ShowSettingsPage() override {}
    QWidget* OwnerWindow() override { return nullptr; }

    bool devMode = false;
    QString selector;
    QString server;
    QString path;
};

TEST(ServiceEncoding, RequestDecodesAsTheServiceReadsIt) {
    const QString xml =
        QString::fromUtf8("<?xml version=\"1.0\"?><treva><header><user_name>Jürgen 日本 +/=</user_name>"
                          "</header></treva>");
    const QString encoded = ServiceExchange::EncodeRequest(xml);

    EXPECT_FALSE(encoded.contains('\n'));
    EXPECT_FALSE(encoded.contains('%'));
    bool ok = false;
    EXPECT_EQ(TrevaServiceStandIn::DecodeRequestQuery(encoded.toLatin1(), &ok), xml);
    EXPECT_TRUE(ok);
    // The CompressedString announces the number of UTF-8 bytes.
    const QByteArray compressed = QByteArray::fromBase64(encoded.toLatin1());
    EXPECT_TRUE(compressed.startsWith(QByteArray::number(xml.toUtf8().size()) + ":"));
}

TEST(ServiceEncoding, ReplyDecodedByScriptExtension) {
    // A byte of 0x80 to 0x9F reads as the ANSI code page's character ("\x82" as U+201A).
    const QByteArray reply = "<?xml version=\"1.0\"?><treva><body>f\xC3\xBCr 5 \xE2\x82\xAC</body></treva>";
    const QString asBytes = Unicode::AnsiToUnicode(reply);
    const struct {
        const char* extension;
        QByteArray body;
    } cases[] = {
        {"php", reply.toBase64()},
        {"gzip", TrevaServiceStandIn::Compress(reply)},
        {"xml", reply},
        {"", reply.toBase64()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        EXPECT_EQ(ServiceExchange::DecodeReply(QString::fromLatin1(c.body), c.extension), asBytes);
    }
    // Base64 with line breaks and blanks decodes all the same.
    QByteArray broken = reply.toBase64();
    broken.insert(8, "\r\n ");
    EXPECT_EQ(ServiceExchange::DecodeReply(QString::fromLatin1(broken), "php"), asBytes);
    // A body that does not inflate is kept as it came.
    EXPECT_EQ(ServiceExchange::DecodeReply("12:garbage", "gzip"), "12:garbage");
}

// What a message tells of a server's text: of a page the words a reader of it sees, without its
// markup, in whatever case it is written; of the service's own text the text as it stands; of
// either no more than its first part, which says where it goes on.
TEST(ServiceEncoding, TheFirstPartOfAServersTextIsToldWithoutItsMarkup) {
    const QString ellipsis(QChar(0x2026));
    const QString longWord = QString(ServiceExchange::MaxToldText + 10, u'w');
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct {
        const char* name;
        QString text;
        bool page;
        QString told;
    } cases[] = {
        {"tags", "<html><body><H1 class=\"x\">Bad  Gateway</H1><p>Try\n\n  later</p></body></html>", true,
         "Bad Gateway Try\nlater"},
        {"comments, scripts and styles",
         "<!-- <p>hidden</p> --><SCRIPT>if (a<b) x='</p>';</SCRIPT><Style>p{}</sTyle>Shown", true, "Shown"},
        {"a declaration and an unclosed tag", "<!DOCTYPE html>Text<br", true, "Text"},
        {"a lone \"<\"", "a < b", true, "a < b"},
        {"an entity stays as written", "<b>Caf&eacute;</b>", true, "Caf&eacute;"},
        {"a script never closed", "Before<script>" + longWord, true, "Before"},
        {"a long page", longWord, true, longWord.left(ServiceExchange::MaxToldText) + ellipsis},
        {"the service's text as it stands", "Maintenance until <b>noon</b>.\r\n\r\nSorry.", false,
         "Maintenance until <b>noon</b>.\r\n\r\nSorry."},
        {"a long text of the service", longWord, false,
         longWord.left(ServiceExchange::MaxToldText) + ellipsis},
        {"a character of two halves at the cut",
         QString(ServiceExchange::MaxToldText - 1, u'a') + emoji + "b", false,
         QString(ServiceExchange::MaxToldText - 1, u'a') + ellipsis},
        {"a text longer than what is read", "<p>" + QString(ServiceExchange::MaxReadText, u' ') + "</p>",
         true, ellipsis},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServiceExchange::FirstPartOfText(c.text, c.page), c.told) << c.name;
}

TEST(ServiceEncoding, ScriptExtensionIsTheLowerCaseTextAfterTheLastDot) {
    EXPECT_EQ(ServiceExchange::ScriptExtension("http://www.morvane.example/xml/treva-request.php"), "php");
    EXPECT_EQ(ServiceExchange::ScriptExtension("http://127.0.0.1:80/xml/request.GZIP"), "gzip");
    EXPECT_EQ(ServiceExchange::ScriptExtension("http://127.0.0.1/xml/request.Xml"), "xml");
}

class ServiceBaseURL : public TrevaTest {};

TEST_F(ServiceBaseURL, EmptyServerAndPathGetTheDefaults) {
    FakeWindow window;
    EXPECT_EQ(ServiceExchange::ServiceBaseURL(window), "http://www.morvane.example/xml/treva-request.php");
    EXPECT_EQ(window.server, Internet::ServiceWebHost());
    EXPECT_EQ(window.path, "xml/treva-request.php");

    window.server = "127.0.0.1:8080";
    window.path = "cgi/treva.gzip";
    EXPECT_EQ(ServiceExchange::ServiceBaseURL(window), "http://127.0.0.1:8080/cgi/treva.gzip");
}

TEST_F(ServiceBaseURL, DeveloperSelector) {
    const struct {
        bool devMode;
        const char* selector;
        const char* url;
    } cases[] = {
        {true, "remote control", "http://last.example/cgi/treva.php"},
        {false, "Test", "http://last.example/cgi/treva.php"},
        {true, "", "http://www.morvane.example/xml/treva-request.php"},
        {true, "Test", "http://test.morvane.example/xml/treva-request.php"},
        {true, "developer", "http://dev.morvane.example/xml/treva-request.php"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selector);
        FakeWindow window;
        window.devMode = c.devMode;
        window.selector = c.selector;
        window.server = "last.example";
        window.path = "cgi/treva.php";
        EXPECT_EQ(ServiceExchange::ServiceBaseURL(window), c.url);
        EXPECT_EQ(window.server, "last.example");
    }
}

class ReplyBounds : public TrevaTest {};

// Anyone on the way of a plain http reply can send one: a reply is loaded only within the bounds of
// every loaded document. An element with more attributes than any reply carries is refused before
// Qt's reader sees it, as not well-formed, with the parser's reason. A reply spelled in UTF-16 or
// in UTF-7 is read one character per byte, as every reply: its markup is no markup, and nothing of
// it is loaded.
TEST_F(ReplyBounds, AReplyWithAnElementOfTooManyAttributesIsNotLoaded) {
    const auto reply = [](int attributes, const QByteArray& declaration = "<?xml version=\"1.0\"?>") {
        QByteArray question = "<question";
        for (int i = 1; i <= attributes; ++i)
            question += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + '"';
        return declaration + "<treva><header/><body>" + question + "/></body></treva>";
    };
    const auto utf16 = [](const QByteArray& bytes) {
        QByteArray spelled = "\xFF\xFE";
        for (const char c : bytes)
            spelled += QByteArray(1, c) + '\0';
        return spelled;
    };
    // Everything after the declaration as one run of Base64.
    const auto utf7 = [](const QByteArray& bytes) {
        const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-7\"?>";
        QByteArray bigEndian;
        for (const char c : bytes.mid(bytes.indexOf("?>") + 2))
            bigEndian += QByteArray(1, '\0') + c;
        return declaration + '+' + bigEndian.toBase64(QByteArray::OmitTrailingEquals) + '-';
    };
    const char* const tooMany = "has more than 256 attributes";
    const struct {
        const char* name;
        QByteArray body;
        int code;
        const char* reason; // of a reply not well-formed, when it is the bound
    } cases[] = {
        {"one attribute too many", reply(257), ServiceExchange::ReplyNotWellFormed, tooMany},
        {"as many as may be", reply(256), ServiceExchange::ReplyLoaded, nullptr},
        {"100,000 attributes", reply(100000), ServiceExchange::ReplyNotWellFormed, tooMany},
        {"one attribute too many in UTF-16", utf16(reply(257)), ServiceExchange::ServiceFailed, nullptr},
        {"one attribute too many in UTF-7", utf7(reply(257)), ServiceExchange::ReplyNotWellFormed, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The transport hands over the body one character per byte.
        QString response = QString::fromLatin1(c.body);
        QDomDocument document;
        const ServiceExchange::ReplyCheck check = ServiceExchange::CheckReply(response, "xml", document);
        ASSERT_EQ(check.code, c.code) << check.parseError.toStdString();
        if (c.code == ServiceExchange::ReplyLoaded) {
            EXPECT_EQ(
                document.documentElement().firstChildElement("body").firstChildElement().attributes().count(),
                256);
        } else {
            EXPECT_TRUE(document.isNull());
            // A reply refused by a bound is refused again however often it comes.
            EXPECT_EQ(check.pastBound, c.reason != nullptr);
            if (c.reason) {
                EXPECT_TRUE(check.parseError.contains(c.reason)) << check.parseError.toStdString();
            }
        }
    }
}

// A question as the service sends it whole: its fields, three answers with two reviews each, a
// note and the grade.
QByteArray FullQuestion(int i) {
    const QByteArray n = QByteArray::number(i);
    QByteArray answers;
    for (int a = 1; a <= 3; ++a) {
        QByteArray votes;
        for (int v = 1; v <= 2; ++v)
            votes += "<vote><voter_id>" + QByteArray::number(300 + v) + "</voter_id><voter_name>Carl " +
                     QByteArray::number(v) +
                     "</voter_name><agreement>agree</agreement><comment>So sagt man "
                     "es im Maschinenbau.</comment><time_voted>2004-12-02 10:00:00</time_voted></vote>";
        answers += "<answer><reply_id>" + n + QByteArray::number(a) + "</reply_id><answerer_id>20" +
                   QByteArray::number(a) + "</answerer_id><answerer_name>Bea " + QByteArray::number(a) +
                   "</answerer_name><answer_term>clutch disc</answer_term><answer_explanation>Die Scheibe "
                   "zwischen Motor und Getriebe.</answer_explanation><reference_link1>www.example.org/k" +
                   n +
                   "</reference_link1><reply_confidence>4</reply_confidence><time_posted>2004-12-01 "
                   "10:00:00</time_posted><votes>" +
                   votes + "</votes></answer>";
    }
    return "<question><treva_id>" + n +
           "</treva_id><asker_id>4711</asker_id><asker_name>Anna</asker_name>"
           "<time_asked>2004-12-01 09:00:00</time_asked><term>Kupplungsscheibe " +
           n +
           "</term><context>Im Fahrzeugbau, zwischen Motor und Getriebe.</context><source_lang>deu"
           "</source_lang><target_lang>eng</target_lang><field>1</field><special_field>Kfz</special_field>"
           "<level>pro</level><explanation_lang>deu</explanation_lang><status>1</status><grade>4</grade>"
           "<notes><note><noter_name>Anna</noter_name><time_noted>2004-12-01 11:00:00</time_noted>"
           "<note_title>Nachtrag</note_title><note_text>Gemeint ist die Kupplung.</note_text></note>"
           "</notes><answers>" +
           answers + "</answers></question>";
}

QByteArray Reply(const QByteArray& body) {
    return "<?xml version=\"1.0\"?><treva><header><user_id>4711</user_id></header><body>" + body +
           "</body></treva>";
}

// What the transport's reading of a response of `body` and the check of a reply of the script
// `extension` give: the check's code, the questions of the reply and the check's reason; then what
// the transport or the unpacking of the script's packing said; then "cut" where either found that
// the reply did not come whole, else "whole".
QByteArray ReadAndCheck(const QByteArray& body, const QByteArray& headers, const QString& extension) {
    const ConnectionRequest record =
        ReadResponse("http://service.example/xml/treva-request." + extension, headers, body);
    QString response = record.Result.Response;
    QDomDocument reply;
    const ServiceExchange::ReplyCheck check = ServiceExchange::CheckReply(response, extension, reply);
    const int questions = reply.documentElement().firstChildElement("body").childNodes().size();
    return QByteArray::number(check.code) + ' ' + QByteArray::number(questions) + ' ' +
           (check.pastBound ? "past a bound: " : "") + check.parseError.toUtf8() + '\n' +
           (record.Result.ErrorText + check.notWhole).toUtf8() + '\n' +
           (record.Result.Incomplete || !check.notWhole.isEmpty() ? "cut" : "whole");
}

// A reply from outside is loaded within a bound of its nodes as well: 8 MB of empty elements, or of
// elements with as many attributes as they may carry, which Qt's DOM would build into hundreds of
// megabytes for seconds and then load, are refused on every road a reply takes (as XML, in Base64,
// packed by the script, packed by the server), and the refusal says why, as one past a bound; a reply
// packed into kilobytes that unpacks to megabytes beyond what a reply may need is not unpacked, on
// either road, and is no reply but one that did not come whole, whose packed bytes nothing reads as
// the service's words; what a reply of thousands of questions holds loads. Each response is read by
// the transport and checked in a process of its own, stopped after some seconds of CPU time that no
// right reading comes near: a reading without its bounds fails then, instead of building gigabytes
// for a minute.
TEST_F(ReplyBounds, MegabytesOfElementsOrAttributesAreRefusedOnEveryRoadAReplyTakes) {
    const QByteArray empty = Reply(QByteArray("<a/>").repeated(2 * 1024 * 1024));
    const QByteArray base64 = empty.toBase64();
    QByteArray element = "<e";
    for (int k = 0; k < DOM_XML_parser::MaxAttributes; ++k)
        element += " a" + QByteArray::number(k) + "=\"\"";
    element += "/>";
    const QByteArray attributes = Reply(element.repeated(8 * 1000 * 1000 / element.size()));
    const QByteArray refusal = "3 0 past a bound: XML error: the document holds more than 1000000 nodes";
    // Within what a download may inflate to: only the bound on what a reply may need refuses it.
    const QByteArray bomb = Reply(QByteArray("<a/>").repeated(63 * 1024 * 1024 / 4));
    ASSERT_LT(bomb.size(), Http::MaxBodySize);
    const QByteArray thousands = [] {
        QByteArray questions;
        for (int i = 1; i <= 5000; ++i)
            questions += FullQuestion(i);
        return Reply(questions);
    }();
    const struct {
        const char* name;
        QByteArray body;
        QByteArray headers;
        QString extension;
        QByteArray checked; // the start of what the check gives
        bool pastBound;     // the transport or the script's unpacking tells a body past the bound
    } cases[] = {
        {"as XML", empty, "Content-Type: text/xml\r\n", "xml", refusal, false},
        {"in Base64", base64, "", "php", refusal, false},
        {"packed by the script", ZLib::CompressString(empty), "", "gzip", refusal, false},
        {"packed by the server", LoopbackHttpServer::gzip(base64), "Content-Encoding: gzip\r\n", "php",
         refusal, false},
        {"attributes as XML", attributes, "Content-Type: text/xml\r\n", "xml", refusal, false},
        {"attributes in Base64", attributes.toBase64(), "", "php", refusal, false},
        {"attributes packed by the script", ZLib::CompressString(attributes), "", "gzip", refusal, false},
        {"attributes packed by the server", LoopbackHttpServer::gzip(attributes.toBase64()),
         "Content-Encoding: gzip\r\n", "php", refusal, false},
        {"63 MB packed by the script", ZLib::CompressString(bomb), "", "gzip", "2 0 \n", true},
        {"63 MB packed by the server", LoopbackHttpServer::gzip(bomb),
         "Content-Encoding: gzip\r\nContent-Type: text/xml\r\n", "xml", "2 0 \n", true},
        {"of thousands of questions", thousands.toBase64(), "", "php", "0 5000 \n", false},
        {"of thousands of questions, packed", LoopbackHttpServer::gzip(thousands),
         "Content-Encoding: gzip\r\nContent-Type: text/xml\r\n", "xml", "0 5000 \n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QByteArray> outcome =
            InChildWithin([&c] { return ReadAndCheck(c.body, c.headers, c.extension); },
                          (c.checked.startsWith("0 ") ? 15 : 5) * SanitizerSlowdown);
        ASSERT_TRUE(outcome.has_value()) << "stopped for its CPU time";
        ASSERT_TRUE(outcome->startsWith(c.checked)) << outcome->left(300).toStdString();
        const QList<QByteArray> lines = outcome->split('\n');
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[1], c.pastBound ? Http::UnpackingFailure(true).toUtf8() : QByteArray());
        EXPECT_EQ(lines[2], c.pastBound ? "cut" : "whole");
    }
}

} // namespace
