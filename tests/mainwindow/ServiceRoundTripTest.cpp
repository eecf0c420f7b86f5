#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/MessageBoxUnicode.h"
#include "common/StringsFunctions.h"
#include "common/TextElements.h"
#include "common/Unicode.h"
#include "common/Variables.h"
#include "platform/OnlineState.h"
#include "service/QuestionElement.h"
#include "service/ServiceConfig.h"
#include "service/ServiceExchange.h"
#include "tests/support/Grab.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaServiceStandIn.h"
#include "tests/support/TrevaTest.h"
#include "transport/ConnectionRequests.h"
#include "transport/Http.h"
#include "transport/Internet.h"
#include "transport/ZLib.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using Misbehaviour = TrevaServiceStandIn::Misbehaviour;

QString English(const QString& key) {
    return TextElements::GetText(0, "Dialog_MorvTreva", key);
}

class ServiceRoundTrip : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        TextElements::ResetState();
        OnlineState::SetConnectedState(OnlineState::ConnectedState{true, OnlineState::ViaLan});
        ResizeConnectionRequests(0);

        service.addMember({"anna", "s3cret+/=", "4711", "Anna"});
        service.serveOn(server);
        ASSERT_TRUE(server.listen());

        StoreLogin("anna", "s3cret+/=");
        main = std::make_unique<TrevaMain>();
        main->TrevaServer = "127.0.0.1:" + QString::number(server.port());
        main->TextBox_MorvLoginID->setText("anna");
        main->TextBox_Password->setText("s3cret+/=");
    }

    void TearDown() override {
        main.reset();
        OnlineState::Reset();
        ResizeConnectionRequests(0);
        TrevaTest::TearDown();
    }

    static void StoreLogin(const QString& login, const QString& password) {
        EXPECT_TRUE(Variables::SaveSetting(
            "General", "1", StringsFunctions::ScrambleText(1, login, 0, ServiceConfig::CredentialKey)));
        EXPECT_TRUE(Variables::SaveSetting(
            "General", "2", StringsFunctions::ScrambleText(1, password, 0, ServiceConfig::CredentialKey)));
    }

    // Runs the transport for a request of `kind`; the check of the reply is left to the test, so
    // that a message box it shows can be answered without meeting the transport dialog first.
    void Exchange(const QString& kind) {
        ResizeConnectionRequests(0);
        ASSERT_TRUE(main->PrepareMorvConnection(main->CreateXMLHeader(kind, QString()), QString(), true));
        ASSERT_TRUE(main->Connect());
    }

    // The service's script is `path`, which the server answers with `response`.
    void ServeAt(const QString& path, const LoopbackHttpServer::Response& response) {
        main->TrevaPath = path;
        server.route("/" + path, response);
    }

    // What checking a reply gave, and the message box it showed (answered with OK).
    struct Checked {
        int code = 0;
        QDomDocument reply;
        bool shown = false;
        QString text;
        QString title;
        Qt::TextFormat format = Qt::AutoText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };

    Checked ExchangeAndCheck(const QString& kind) {
        Exchange(kind);
        Checked checked;
        ModalAnswer answer([&checked](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                checked.icon = box->icon();
            ModalAnswer::clickButton(modal, QMessageBox::Ok);
        });
        main->RetrieveConnectionResults(checked.reply, checked.code);
        checked.shown = answer.answered();
        checked.text = answer.text();
        checked.title = answer.title();
        checked.format = answer.textFormat();
        return checked;
    }

    LoopbackHttpServer server;
    TrevaServiceStandIn service;
    std::unique_ptr<TrevaMain> main;
};

TEST_F(ServiceRoundTrip, VersionInfoRequestArrivesWithItsHeaderAndLiteralPlus) {
    main->TextBox_Name->setText("Anna Berg");
    main->TextBox_Email->setText("anna@example.org");

    // Vary the request until its Base64 form carries a "+", so that the test sees how one travels.
    QDomDocument request = main->CreateXMLHeader("send_version_info", QString());
    QString xml = request.toString(-1);
    for (int i = 0; !ServiceExchange::EncodeRequest(xml).contains('+'); ++i) {
        ASSERT_LT(i, 500);
        request.documentElement()
            .firstChildElement("header")
            .firstChildElement("user_name")
            .firstChild()
            .setNodeValue("Anna Berg " + QString::number(i));
        xml = request.toString(-1);
    }
    const QString sent = xml;
    xml = ServiceExchange::EncodeRequest(xml);

    const QDomDocument reply = main->ConnectToMorv(request, QString(), true);

    ASSERT_FALSE(reply.isNull());
    EXPECT_EQ(service.requestCount(), 1);
    EXPECT_EQ(QString::fromLatin1(service.lastTarget()), "/xml/treva-request.php?xml_request=" + xml);
    EXPECT_TRUE(service.lastTarget().contains('+'));
    EXPECT_FALSE(service.lastTarget().contains('%'));
    EXPECT_EQ(service.lastRequestXml(), sent);

    const QDomElement header = service.lastRequest().documentElement().firstChildElement("header");
    QStringList names;
    for (QDomElement e = header.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    EXPECT_EQ(names,
              QStringList({"type", "version", "datetime", "charset", "morv_username", "morv_password",
                           "user_name", "user_emailaddress", "search_engines_version", "user_program"}));
    EXPECT_EQ(header.firstChildElement("type").text(), "send_version_info");
    EXPECT_EQ(header.firstChildElement("morv_password").text(), "s3cret+/=");
    EXPECT_EQ(header.firstChildElement("user_emailaddress").text(), "anna@example.org");

    const ConnectionRequest& record = ConnectionRequests()[1];
    EXPECT_EQ(record.Name, "Morvane");
    EXPECT_EQ(record.BaseURL, server.origin() + "/xml/treva-request.php");
    EXPECT_EQ(record.PostData, "xml_request=" + xml);
    EXPECT_FALSE(record.IsPost);
    EXPECT_TRUE(record.AcceptGzip);
}

TEST_F(ServiceRoundTrip, GoodReplyLoadsWithCodeZero) {
    service.setReply("send_version_info", "<user_id>4711</user_id>",
                     "<question><term>f\xC3\xBCr 5 \xE2\x82\xAC</term><charset>utf-8</charset>"
                     "<source_lang>deu</source_lang><target_lang>eng</target_lang></question>");
    const Checked checked = ExchangeAndCheck("send_version_info");

    EXPECT_EQ(checked.code, 0);
    EXPECT_FALSE(checked.shown);
    const QDomElement root = checked.reply.documentElement();
    EXPECT_EQ(root.tagName(), "treva");
    EXPECT_EQ(root.firstChildElement("header").firstChildElement("user_id").text(), "4711");
    // The reply is loaded one character per byte; readers decode its texts by their charset.
    const QDomElement question = root.firstChildElement("body").firstChildElement("question");
    EXPECT_EQ(question.firstChildElement("term").text().size(), 10);
    EXPECT_EQ(QuestionElement::ReadText(question, "term", question),
              QString::fromUtf8("f\xC3\xBCr 5 \xE2\x82\xAC"));
}

TEST_F(ServiceRoundTrip, FailuresGiveTheirCodeAndMessage) {
    const struct {
        Misbehaviour misbehaviour;
        int code;
        const char* key;
        QMessageBox::Icon icon;
        const char* start;
    } cases[] = {
        // A gateway's page: the request left, and the service may have received it.
        {Misbehaviour::HtmlErrorPage, 2, "SentNoReply", QMessageBox::Critical, ""},
        {Misbehaviour::PhpError, 2, "PHPError", QMessageBox::Critical, ""},
        {Misbehaviour::ServiceMessage, 2, "MorvErrorMessage", QMessageBox::Warning, ""},
        {Misbehaviour::BrokenXml, 3, "ReplyUnreadable", QMessageBox::Critical, "XML error: "},
        // The request left: the service may have received it.
        {Misbehaviour::EmptyBody, 1, "SentNoReply", QMessageBox::Critical, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        service.setMisbehaviour(c.misbehaviour);
        const Checked checked = ExchangeAndCheck("send_version_info");

        EXPECT_EQ(checked.code, c.code);
        EXPECT_TRUE(checked.reply.isNull());
        ASSERT_TRUE(checked.shown);
        EXPECT_EQ(checked.icon, c.icon);
        EXPECT_TRUE(checked.text.startsWith(ModalAnswer::asShown(English(c.key))))
            << checked.text.toStdString();
        EXPECT_TRUE(checked.text.contains(c.start)) << checked.text.toStdString();
        // Only what never left is to be tried again; the request asks nothing of the service here.
        EXPECT_FALSE(checked.text.contains(ModalAnswer::asShown(English("TryAgain"))));
        // The query holds the login: no message repeats it, in any spelling.
        const QString query = ConnectionRequests()[1].PostData.mid(12);
        EXPECT_FALSE(checked.text.contains(query));
        EXPECT_FALSE(checked.text.contains(QString::fromLatin1(QUrl::toPercentEncoding(query))));
        if (c.code == 2) {
            EXPECT_TRUE(TextElements::MessageText().startsWith(English(c.key)));
            EXPECT_FALSE(ConnectionRequests()[1].Result.ErrorText.isEmpty());
        }
    }
}

// A reply is read only when the server answered with a success. After the request left, only the
// service's own reply says what was done: a 500 or 503 page, a 524 of a proxy in front of the service,
// an XHTML error page under an ".xml" script and an answer without a status line each say nothing of
// it, and are told with the lost-reply words (for a request that only asks: that nothing changed
// here). A status that refuses the request itself (404, 403) says it was not carried out: a failed
// fetch, naming what came.
TEST_F(ServiceRoundTrip, AnAnswerThatIsNoSuccessIsAFailedFetchOrALostReply) {
    const QByteArray xhtml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<html "
                             "xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>500 Internal Server Error"
                             "</title></head><body><h1>Internal Server Error</h1></body></html>";
    const auto page = [](int status, const QByteArray& reason, const QByteArray& body,
                         const QByteArray& type) {
        LoopbackHttpServer::Response response = LoopbackHttpServer::text(body, type);
        response.status = status;
        response.reason = reason;
        return response;
    };
    LoopbackHttpServer::Response noStatusLine;
    noStatusLine.raw = "Treva ready\r\nContent-Type: text/xml\r\n\r\n<?xml version=\"1.0\"?><treva><header>"
                       "<user_id>4711</user_id></header><body/></treva>";
    const struct {
        const char* name;
        const char* path;
        LoopbackHttpServer::Response response;
        const char* key;  // the failure's words
        const char* told; // what the box says of the answer
    } cases[] = {
        {"503 with a text body", "xml/treva-request.php",
         page(503, "Service Unavailable", "Service Unavailable", "text/plain"), "SentNoReply",
         "503 Service Unavailable"},
        {"500 of a script", "xml/treva-request.php",
         page(500, "Internal Server Error", "<html><body>Script failed</body></html>", "text/html"),
         "SentNoReply", "500 Internal Server Error"},
        {"524 of a proxy", "xml/treva-request.php",
         page(524, "A Timeout Occurred", "<html><body>Origin timed out</body></html>", "text/html"),
         "SentNoReply", "524"},
        {"XHTML error page under .xml", "xml/treva-request.xml",
         page(500, "Internal Server Error", xhtml, "application/xhtml+xml"), "SentNoReply",
         "500 Internal Server Error"},
        {"no status line", "xml/treva-request.xml", noStatusLine, "SentNoReply", "no valid status line"},
        {"404 of a script not found", "xml/treva-request.php",
         page(404, "Not Found", "<html><body>No such script</body></html>", "text/html"), "ConnectionFailed",
         "404 Not Found"},
        {"403 of a server", "xml/treva-request.php", page(403, "Forbidden", "Forbidden", "text/plain"),
         "ConnectionFailed", "403 Forbidden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServeAt(c.path, c.response);
        const Checked checked = ExchangeAndCheck("send_version_info");

        const bool lost = QString(c.key) == "SentNoReply";
        EXPECT_EQ(checked.code, 2);
        EXPECT_TRUE(checked.reply.isNull());
        ASSERT_TRUE(checked.shown);
        EXPECT_EQ(checked.icon, QMessageBox::Critical);
        EXPECT_TRUE(checked.text.startsWith(ModalAnswer::asShown(English(c.key))))
            << checked.text.toStdString();
        EXPECT_TRUE(checked.text.contains(c.told)) << checked.text.toStdString();
        // A request that only asks changed nothing at the service, whatever became of it.
        EXPECT_EQ(checked.text.contains(ModalAnswer::asShown(English("NothingChangedTryAgain"))), lost)
            << checked.text.toStdString();
        EXPECT_EQ(ServiceExchange::OutcomeOf(ConnectionRequests()[1]),
                  lost ? ServiceExchange::Outcome::NoWholeReply : ServiceExchange::Outcome::Replied);
        if (!lost) {
            EXPECT_EQ(ConnectionRequests()[1].Result.ErrorText, English("ConnectionFailed"));
        }
    }
}

// An error page of a proxy or a captive portal, a script's error and a message of the service may
// each be megabytes. Each is told by what failed (the status the server answered with, or the
// failure's own words) and the first part of its text, a page's markup stripped: no more than a
// message box lays out at once. The answers of 100 KB and 1 MB come from the server; the one of
// 64 MB, the most the transport takes, is the answer of 1 MB as the transport left it, made longer.
// The page repeats the address it was asked for, with the query that holds the login, where the
// reading of its start ends: no part of the query is told.
TEST_F(ServiceRoundTrip, AnErrorOfMegabytesIsToldByWhatFailedAndItsFirstPart) {
    const struct Kind {
        const char* name;
        const char* path; // the script, whose extension says how its reply is read
        int status;
        const char* key;  // the failure's words
        const char* told; // what the box says of the answer
        QByteArray start, filler, end;
    } kinds[] = {
        {"a gateway's error page", "xml/treva-request.php", 502, "SentNoReply", "502",
         "<html><head><title>502 Bad Gateway</title><style>p { color: red }</style><script>var x = "
         "'<p>';</script></head><body><!-- <p>hidden</p> --><h1>Bad Gateway</h1>",
         "<p>The proxy could not reach the server.</p>\n", "</body></html>"},
        {"a script's error", "xml/treva-request.php", 200, "PHPError",
         "PHP Fatal error: Allowed memory size exhausted",
         "PHP Fatal error:  Allowed memory size exhausted\n",
         "#0 /srv/treva/xml/treva-request.php(42): treva_db_open()\n", ""},
        {"a message of the service", "xml/treva-request.xml", 200, "MorvErrorMessage",
         "Wartung bis Mitternacht.", "Wartung bis Mitternacht.\r\n", "Bitte sp\xC3\xA4ter senden. ", ""},
    };
    const auto bodyOf = [](const Kind& k, qsizetype size) {
        return k.start + k.filler.repeated((size - k.start.size() - k.end.size()) / k.filler.size()) + k.end;
    };
    // Checks the record the transport left, and what the box told of it.
    const auto told = [this](const Kind& k) {
        Checked checked;
        ModalAnswer answer([&k](QWidget* modal) {
            Grab(modal, QString("told-%1").arg(k.key));
            ModalAnswer::clickButton(modal, QMessageBox::Ok);
        });
        main->RetrieveConnectionResults(checked.reply, checked.code);
        ASSERT_TRUE(answer.answered());
        const QString text = answer.text();
        EXPECT_EQ(checked.code, 2);
        const QString failure = ModalAnswer::asShown(English(k.key));
        // The failure's words, the status where the server named one, and the text's first part.
        ASSERT_LE(text.size(), failure.size() + 300 + ServiceExchange::MaxToldText + 1);
        EXPECT_TRUE(text.startsWith(failure)) << text.left(300).toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(k.told))) << text.left(300).toStdString();
        EXPECT_TRUE(text.endsWith(QChar(0x2026)));
        if (k.status != 200) {
            EXPECT_TRUE(text.contains("Bad Gateway"));
            for (const char* markup : {"<", "color", "var x", "hidden"})
                EXPECT_FALSE(text.contains(markup)) << markup;
        }
        EXPECT_LE(ConnectionRequests()[1].Result.ErrorText.size(), ServiceExchange::MaxToldText + 1);
    };
    for (const Kind& k : kinds) {
        ConnectionResult left;
        for (const qsizetype size : {qsizetype(100) * 1024, qsizetype(1024) * 1024}) {
            SCOPED_TRACE(std::string(k.name) + ", " + std::to_string(size) + " bytes");
            LoopbackHttpServer::Response response = LoopbackHttpServer::text(bodyOf(k, size), "text/html");
            response.status = k.status;
            ServeAt(k.path, response);
            Exchange("send_version_info");
            left = ConnectionRequests()[1].Result;
            ASSERT_NO_FATAL_FAILURE(told(k));
        }
        SCOPED_TRACE(std::string(k.name) + ", 64 MB");
        // The transport's byte text, made at once: a text of 64 MB takes its time to be copied.
        const qsizetype size = qsizetype(64) * 1024 * 1024;
        left.Response.clear();
        left.Response.reserve(size);
        left.Response += QLatin1String(k.start);
        const QLatin1String filler(k.filler);
        while (left.Response.size() + filler.size() + k.end.size() <= size)
            left.Response += filler;
        left.Response += QLatin1String(k.end);
        ConnectionRequests()[1].Result = std::move(left);
        ASSERT_NO_FATAL_FAILURE(told(k));
    }

    // The address asked for, where the reading of the page's start ends in its query.
    server.setHandler([](const LoopbackHttpServer::Request& request) {
        const QByteArray before = "<html><head><style>";
        const QByteArray after = "</style></head><body>";
        const qsizetype query = request.target.indexOf("xml_request=") + 12;
        const QByteArray style(ServiceExchange::MaxReadText - before.size() - after.size() - query - 20, 'x');
        LoopbackHttpServer::Response response =
            LoopbackHttpServer::text(before + style + after + request.target + "</body></html>");
        response.status = 502;
        return response;
    });
    // A script no route above answers.
    main->TrevaPath = "xml/portal.php";
    const Checked checked = ExchangeAndCheck("send_version_info");
    ASSERT_TRUE(checked.shown);
    const QString query = ConnectionRequests()[1].PostData.mid(12);
    ASSERT_GT(query.size(), 40);
    EXPECT_FALSE(checked.text.contains(query.left(20))) << checked.text.toStdString();
}

// An error page the socket brings is told in the characters it is written in, as the "Internet
// Explorer" option reads it: by the charset its answer names, else its byte order mark, else its
// own declaration, else UTF-8; its markup stripped whatever its encoding.
TEST_F(ServiceRoundTrip, AnErrorPageIsToldInTheCharactersItIsWrittenIn) {
    const QString words = QString::fromUtf8("Wartung f\u00fcr alle Server \u2013 bitte sp\u00e4ter");
    const QString html = "<html><head><title>502</title></head><body><h1>" + words + "</h1></body></html>";
    const auto utf16 = [](const QString& text, bool bom) {
        QStringEncoder encoder(QStringConverter::Utf16LE,
                               bom ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        return QByteArray(encoder.encode(text));
    };
    const struct {
        const char* name;
        QByteArray body;
        QByteArray contentType;
    } cases[] = {
        {"UTF-8, named by the answer", html.toUtf8(), "text/html; charset=utf-8"},
        {"UTF-8, named by nobody", html.toUtf8(), "text/html"},
        {"UTF-16, named by the answer", utf16(html, false), "text/html; charset=utf-16le"},
        {"UTF-16, with its byte order mark", utf16(html, true), "text/html"},
        {"windows-1252, declared in the page",
         "<html><head><meta charset=\"windows-1252\"></head><body>" + Unicode::UnicodeToAnsi(words) +
             "</body></html>",
         "text/html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer::Response response = LoopbackHttpServer::text(c.body, c.contentType);
        response.status = 502;
        server.route("/xml/treva-request.php", response);
        const Checked checked = ExchangeAndCheck("send_version_info");
        EXPECT_EQ(checked.code, 2);
        ASSERT_TRUE(checked.shown);
        EXPECT_TRUE(checked.text.contains(words)) << checked.text.toStdString();
        EXPECT_FALSE(checked.text.contains(u'<')) << checked.text.toStdString();
        EXPECT_FALSE(checked.text.contains(QChar(0))) << checked.text.toStdString();
    }
}

// An error page packed to unpack past the most the transport takes (a few hundred kilobytes that
// unpack to gigabytes) is told by its status; nothing of it is read, so no response came that a
// search could read either (code 1), and nothing of its packed bytes is shown.
TEST_F(ServiceRoundTrip, AnErrorPageThatUnpacksPastItsBoundIsToldByItsStatus) {
    // Members of a megabyte each, one after the other, as gzip allows.
    const QByteArray megabyte = LoopbackHttpServer::gzip(QByteArray(1024 * 1024, ' '));
    LoopbackHttpServer::Response response =
        LoopbackHttpServer::text(LoopbackHttpServer::gzip("<html><body><h1>Bad Gateway</h1>") +
                                 megabyte.repeated(ZLib::MaxUncompressedSize / (1024 * 1024) + 1));
    response.headers.append(QPair<QByteArray, QByteArray>("Content-Encoding", "gzip"));
    response.status = 502;
    server.route("/xml/treva-request.php", response);
    const Checked checked = ExchangeAndCheck("send_version_info");
    EXPECT_EQ(checked.code, 1);
    ASSERT_TRUE(checked.shown);
    EXPECT_TRUE(checked.text.startsWith(ModalAnswer::asShown(English("SentNoReply"))));
    EXPECT_TRUE(checked.text.contains("502")) << checked.text.toStdString();
    EXPECT_LE(checked.text.size(), 300 + ServiceExchange::MaxToldText + 1);
    EXPECT_FALSE(std::any_of(checked.text.cbegin(), checked.text.cend(),
                             [](QChar c) { return c.unicode() < 0x20 && c != u'\n' && c != u'\r'; }));
}

// A server's text may repeat the member's password: a script's error quoting its query, a page
// repeating the address, a proxy's status line, the service naming the login it refused. No
// message and no text a caller tells from the record shows it, in any form a page or an address
// writes it, also where the part told would end inside it.
TEST_F(ServiceRoundTrip, NoToldTextShowsThePassword) {
    const QString password = "Qx7 cr<&>t+/=";
    StoreLogin("anna", password);
    main->TextBox_Password->setText(password);
    const QByteArray plain = password.toUtf8();
    const QByteArray escaped = password.toHtmlEscaped().toUtf8();
    const QByteArray percent = QUrl::toPercentEncoding(password);
    const auto page = [](int status, const QByteArray& body, const QByteArray& reason = {}) {
        LoopbackHttpServer::Response response = LoopbackHttpServer::text(body, "text/html");
        response.status = status;
        response.reason = reason;
        return response;
    };
    const QByteArray longer(ServiceExchange::MaxToldText - 2, 'a');
    const struct {
        const char* name;
        const char* path;
        LoopbackHttpServer::Response response;
        const char* key;
    } cases[] = {
        {"an error page, escaped", "xml/treva-request.php",
         page(502, "<html><body><p>Login of anna with " + escaped + " refused</p></body></html>"),
         "SentNoReply"},
        {"an error page, in an address", "xml/treva-request.php",
         page(502, "<html><body>GET /login?pass=" + percent + "</body></html>"), "SentNoReply"},
        {"a status line", "xml/treva-request.php", page(502, "Bad Gateway", "Bad " + plain), "SentNoReply"},
        {"a status line of another failure", "xml/treva-request.php",
         page(503, "Unavailable", "Bad " + plain), "SentNoReply"},
        {"a status line of a refusal", "xml/treva-request.php", page(403, "Forbidden", "Bad " + plain),
         "ConnectionFailed"},
        {"a page as a reply", "xml/treva-request.php",
         page(200, "<html><body><p>" + plain + "</p></body></html>"), "ConnectionFailed"},
        {"a script's error", "xml/treva-request.php",
         page(200, "PHP error: SELECT id FROM members WHERE pass='" + plain + "'"), "PHPError"},
        {"a message of the service", "xml/treva-request.xml",
         page(200, "Unknown password " + plain + " for anna"), "MorvErrorMessage"},
        {"a message of the service, the password where its part told ends", "xml/treva-request.xml",
         page(200, longer + plain + longer), "MorvErrorMessage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServeAt(c.path, c.response);
        const Checked checked = ExchangeAndCheck("send_version_info");
        EXPECT_EQ(checked.code, 2);
        ASSERT_TRUE(checked.shown);
        EXPECT_TRUE(checked.text.startsWith(ModalAnswer::asShown(English(c.key))))
            << checked.text.left(200).toStdString();
        // Every form begins as the password does; nothing else told does.
        for (const QString& told :
             {checked.text, ConnectionRequests()[1].Result.ErrorText, TextElements::MessageText()})
            EXPECT_FALSE(told.contains("Qx")) << told.right(300).toStdString();
    }
}

// A reply nested a million levels deep is refused before the DOM parses it (which would take
// minutes) and told as a reply that cannot be parsed. A reply a few thousand levels deep, which
// the DOM would parse in a fraction of a second, is refused first: without the bound the test
// stops there, by its own assertion, and never waits for the parse of the million.
TEST_F(ServiceRoundTrip, AReplyNestedAMillionDeepIsRefusedAndTold) {
    main->TrevaPath = "xml/treva-request.xml";
    for (const int depth : {4000, 1000000}) {
        SCOPED_TRACE(depth);
        server.route("/xml/treva-request.xml",
                     LoopbackHttpServer::text("<?xml version=\"1.0\"?><treva>" +
                                                  QByteArray("<a>").repeated(depth) +
                                                  QByteArray("</a>").repeated(depth) + "</treva>",
                                              "text/xml"));
        const Checked checked = ExchangeAndCheck("send_version_info");

        ASSERT_EQ(checked.code, 3);
        ASSERT_TRUE(checked.reply.isNull());
        ASSERT_TRUE(checked.shown);
        ASSERT_TRUE(checked.text.startsWith(ModalAnswer::asShown(English("ReplyUnreadable"))))
            << checked.text.toStdString();
        ASSERT_TRUE(checked.text.contains("XML error: the document is nested more than"))
            << checked.text.toStdString();
    }
}

// A reply of megabytes of empty elements, or of elements that carry as many attributes as they may,
// sent as it is, in Base64 or packed by the server, is refused before it is parsed, and the member is
// told why in his language, English or German. Trying again meets the same bound: for a request that
// changed nothing, the box says so without asking him to try again.
TEST_F(ServiceRoundTrip, AReplyOfMegabytesOfElementsOrAttributesIsRefusedAndToldWithoutTryingAgain) {
    QByteArray attributes = "<e";
    for (int k = 0; k < DOM_XML_parser::MaxAttributes; ++k)
        attributes += " a" + QByteArray::number(k) + "=\"\"";
    attributes += "/>";
    const auto reply = [](const QByteArray& element, qsizetype size) {
        return "<?xml version=\"1.0\"?><treva><header/><body>" + element.repeated(size / element.size()) +
               "</body></treva>";
    };
    const QByteArray empty = reply("<a/>", 8 * 1024 * 1024);
    const QByteArray many = reply(attributes, 8 * 1000 * 1000);
    const struct {
        const char* name;
        QByteArray body;
        const char* path;
        bool packed;
    } cases[] = {
        {"empty elements", empty, "xml/treva-request.xml", false},
        {"empty elements, packed", empty, "xml/treva-request.xml", true},
        {"attributes", many, "xml/treva-request.xml", false},
        {"attributes in Base64", many.toBase64(), "xml/treva-request.php", false},
        {"attributes, packed", many, "xml/treva-request.xml", true},
    };
    for (const int language : {0, 1}) {
        TextElements::SetCurrentMenuLanguage(language);
        const auto text = [language](const char* group, const char* key) {
            return TextElements::GetText(language, group, key);
        };
        const QString reason = text("Dialog_MorvTreva", "XmlErrorLead") + ' ' +
                               text("Miscellaneous", "XmlTooManyNodes").replace("{v1}", "1000000");
        for (const auto& c : cases) {
            SCOPED_TRACE((QByteArray(c.name) + " in language " + QByteArray::number(language)).toStdString());
            LoopbackHttpServer::Response response =
                LoopbackHttpServer::text(c.packed ? LoopbackHttpServer::gzip(c.body) : c.body, "text/xml");
            if (c.packed)
                response.headers.append(QPair<QByteArray, QByteArray>("Content-Encoding", "gzip"));
            ServeAt(c.path, response);
            const Checked checked = ExchangeAndCheck("send_version_info");

            ASSERT_EQ(checked.code, 3);
            ASSERT_TRUE(checked.reply.isNull());
            ASSERT_TRUE(checked.shown);
            EXPECT_EQ(checked.text,
                      ModalAnswer::asShown(text("Dialog_MorvTreva", "ReplyUnreadable") + "\r\r" +
                                           text("Dialog_MorvTreva", "NothingChanged") + "\r\r" +
                                           text("Dialog_MorvTreva", "Cause") + "\r" + reason));
        }
    }
}

// A reply that is not well-formed may come whole the next time: for a request that changed nothing
// the member is asked to try again.
TEST_F(ServiceRoundTrip, AMalformedReplyIsToldWithTryingAgain) {
    ServeAt("xml/treva-request.xml",
            LoopbackHttpServer::text("<?xml version=\"1.0\"?><treva><a></treva>", "text/xml"));
    const Checked checked = ExchangeAndCheck("send_version_info");

    ASSERT_EQ(checked.code, 3);
    ASSERT_TRUE(checked.shown);
    EXPECT_TRUE(checked.text.startsWith(ModalAnswer::asShown(English("ReplyUnreadable") + "\r\r" +
                                                             English("NothingChangedTryAgain") + "\r\r")))
        << checked.text.toStdString();
}

TEST_F(ServiceRoundTrip, ServiceMessageIsShownUnderTheQuestionTitle) {
    service.setMisbehaviour(Misbehaviour::ServiceMessage, "Maintenance until <b>noon</b>.");
    const Checked checked = ExchangeAndCheck("send_version_info");

    EXPECT_EQ(checked.code, 2);
    EXPECT_EQ(checked.title, TextElements::GetMsgBoxTitle(TextElements::TitleQuestion, 0));
    EXPECT_TRUE(checked.text.endsWith("\n\nMaintenance until <b>noon</b>."));
    EXPECT_EQ(checked.format, Qt::PlainText);
    EXPECT_EQ(ConnectionRequests()[1].Result.ErrorText, "Maintenance until <b>noon</b>.");
}

// The service writes its message in UTF-8, as it writes its replies.
TEST_F(ServiceRoundTrip, ServiceMessageReadsAsWritten) {
    const QString message = QString::fromUtf8("Wartung für alle Server: bitte später senden.");
    service.setMisbehaviour(Misbehaviour::ServiceMessage, message);
    const Checked checked = ExchangeAndCheck("send_version_info");

    EXPECT_EQ(checked.code, 2);
    EXPECT_TRUE(checked.text.endsWith("\n\n" + message)) << checked.text.toStdString();
    EXPECT_EQ(ConnectionRequests()[1].Result.ErrorText, message);
}

TEST_F(ServiceRoundTrip, WrongLoginGivesAuthenticationErrorOnTheSettingsPage) {
    main->TextBox_Password->setText("wrong");
    StoreLogin("anna", "wrong");
    Exchange("send_version_info");

    QDomDocument reply;
    int code = 0;
    int pageWhenAsked = -1;
    ModalAnswer answer([&](QWidget* modal) {
        pageWhenAsked = main->MultiPage1->currentIndex();
        ModalAnswer::clickButton(modal, QMessageBox::No);
    });
    main->RetrieveConnectionResults(reply, code);

    EXPECT_EQ(code, 99);
    EXPECT_TRUE(reply.isNull());
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(pageWhenAsked, TrevaMain::SettingsPage);
    EXPECT_EQ(main->MultiPage1->currentWidget()->objectName(), "Settings");
    EXPECT_EQ(answer.text(), ModalAnswer::asShown(English("AuthenticationError")));
    EXPECT_EQ(MessageBoxUnicode::MessageAnswer(), MessageBoxUnicode::IdNo);
}

TEST_F(ServiceRoundTrip, EmptyLoginAsksForItBeforeAnyTransport) {
    main->TextBox_MorvLoginID->clear();
    ModalAnswer answer(QMessageBox::Ok);
    const QDomDocument reply =
        main->ConnectToMorv(main->CreateXMLHeader("send_version_info", QString()), QString(), true);

    EXPECT_TRUE(reply.isNull());
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(answer.text(), ModalAnswer::asShown(English("EnterLoginID")));
    EXPECT_EQ(service.requestCount(), 0);
    // The service record was added before the test and stays empty.
    EXPECT_EQ(ConnectionRequestsUpperBound(), 1);
    EXPECT_TRUE(ConnectionRequests()[1].URL.isEmpty());
}

TEST_F(ServiceRoundTrip, EmptyRequestIsRefusedAfterTheLoginTest) {
    ModalAnswer answer(QMessageBox::Ok);
    EXPECT_TRUE(main->ConnectToMorv(QDomDocument(), QString(), true).isNull());
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(answer.text(), English("NoXML"));
    EXPECT_EQ(service.requestCount(), 0);
}

TEST_F(ServiceRoundTrip, OfflineEndsTheRoundTripToldOnceWithTheTransportsText) {
    OnlineState::SetConnectedState(OnlineState::ConnectedState{false, 0});
    EXPECT_TRUE(Variables::SaveSetting("RAS", "AutoDialIn", "1"));
    ModalAnswer told(QMessageBox::Ok);
    EXPECT_TRUE(
        main->ConnectToMorv(main->CreateXMLHeader("send_version_info", QString()), QString(), true).isNull());
    ASSERT_TRUE(told.answered());
    EXPECT_EQ(told.text(), ModalAnswer::asShown(TextElements::GetText(0, "Dialog_Connect", "NotOnline")));
    EXPECT_EQ(service.requestCount(), 0);
    EXPECT_EQ(ConnectionRequests()[1].Result.ErrorText,
              TextElements::GetText(0, "Dialog_Connect", "NotOnline"));
}

TEST_F(ServiceRoundTrip, ScriptExtensionDecidesTheReplyForm) {
    for (const QString path : {"xml/treva-request.gzip", "xml/treva-request.xml"}) {
        SCOPED_TRACE(path.toStdString());
        main->TrevaPath = path;
        // A plain XML reply is known by its "<?xml" before it could pass for a page or a script
        // error, even with "error" among its first 100 characters.
        service.setReply("send_version_info", "<last_error/><user_id>4711</user_id>", QString());
        const Checked checked = ExchangeAndCheck("send_version_info");

        EXPECT_EQ(checked.code, 0);
        EXPECT_FALSE(checked.shown);
        EXPECT_EQ(
            checked.reply.documentElement().firstChildElement("header").firstChildElement("user_id").text(),
            "4711");
    }
}

// A reply the script packed itself (its path ends in ".gzip") that cannot be unpacked whole is a
// reply that did not come whole, as one the server packed: one box with the lost-reply words and
// why, nothing of its packed bytes shown as the service's words.
TEST_F(ServiceRoundTrip, AReplyTheScriptPackedThatCannotBeUnpackedWholeDidNotComeWhole) {
    main->TrevaPath = "xml/treva-request.gzip";
    const QByteArray reply = "<?xml version=\"1.0\"?><treva><header><user_id>4711</user_id></header>" +
                             QByteArray("<body><question><term>Haus</term></question></body>").repeated(50) +
                             "</treva>";
    const QByteArray packed = ZLib::CompressString(reply);
    const struct {
        const char* what;
        QByteArray body;
        bool pastBound;
    } cases[] = {
        {"cut halfway", packed.left(packed.size() / 2), false},
        {"announcing more than the bound",
         ZLib::CompressString(QByteArray(ZLib::MaxUncompressedSize + 1, ' ')), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.route("/xml/treva-request.gzip", LoopbackHttpServer::text(c.body, "text/plain"));
        const Checked checked = ExchangeAndCheck("send_version_info");
        EXPECT_EQ(checked.code, 2);
        ASSERT_TRUE(checked.shown);
        EXPECT_TRUE(checked.text.startsWith(ModalAnswer::asShown(English("SentNoReply"))))
            << checked.text.toStdString();
        EXPECT_TRUE(checked.text.contains(ModalAnswer::asShown(Http::UnpackingFailure(c.pastBound))))
            << checked.text.toStdString();
        EXPECT_FALSE(checked.text.contains(ModalAnswer::asShown(English("MorvErrorMessage"))))
            << checked.text.toStdString();
        EXPECT_TRUE(ConnectionRequests()[1].Result.Incomplete);
    }
}

TEST_F(ServiceRoundTrip, UnloadingTheTransportDialogByNameEndsTheExchange) {
    // The service takes the request and never answers: only closing the dialog ends the run.
    server.setHandler([](const LoopbackHttpServer::Request&) {
        LoopbackHttpServer::Response hanging;
        hanging.hang = true;
        return hanging;
    });
    ResizeConnectionRequests(0);
    ASSERT_TRUE(
        main->PrepareMorvConnection(main->CreateXMLHeader("send_version_info", QString()), QString(), true));
    main->CurrentDialogName = "SearchParams";

    QString dialog;
    QString nameWhileRunning = "unset";
    bool requestArrived = false;
    ModalAnswer unload([&](QWidget* modal) {
        dialog = modal->objectName();
        requestArrived = QTest::qWaitFor([&] { return !server.requests().isEmpty(); });
        nameWhileRunning = main->CurrentDialogName;
        main->UnloadDialog("Connecting");
    });
    ASSERT_TRUE(main->Connect());

    ASSERT_TRUE(unload.answered());
    EXPECT_EQ(dialog, "Connecting");
    EXPECT_TRUE(requestArrived);
    // The transport dialog records no name, so that no message of an add-in closes it.
    EXPECT_EQ(nameWhileRunning, "");
    EXPECT_TRUE(ConnectionRequests()[1].Finished);
    EXPECT_TRUE(ConnectionRequests()[1].Result.Response.isEmpty());
}

TEST_F(ServiceRoundTrip, WithEngineRecordsFailuresAreLeftToTheCaller) {
    server.route("/engine", LoopbackHttpServer::text("<html><body>hits</body></html>"));
    service.setMisbehaviour(Misbehaviour::ServiceMessage, "Closed.");
    ResizeConnectionRequests(0);
    ASSERT_TRUE(main->PrepareMorvConnection(main->CreateXMLHeader("search", QString()), QString(), true));
    ASSERT_TRUE(Internet::AddHTTPRequest({"engine", server.origin() + "/engine?q=x", {}, {}, false, false}));
    ASSERT_TRUE(main->Connect());

    QDomDocument reply;
    int code = 0;
    ModalAnswer answer(QMessageBox::Ok);
    main->RetrieveConnectionResults(reply, code);

    EXPECT_EQ(code, 2);
    EXPECT_FALSE(answer.answered());
    EXPECT_EQ(ConnectionRequests()[1].Result.ErrorText, "Closed.");
    EXPECT_EQ(ConnectionRequests()[2].Result.Response, "<html><body>hits</body></html>");
}

} // namespace
