#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/StringsFunctions.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "lookup/EngineCatalogues.h"
#include "mainwindow/DesktopDialogs.h"
#include "platform/OnlineState.h"
#include "service/Constants.h"
#include "service/ServiceConfig.h"
#include "service/ServiceExchange.h"
#include "tests/support/Grab.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaServiceStandIn.h"
#include "tests/support/TrevaTest.h"
#include "transport/ConnectionRequests.h"
#include "transport/EngineQuery.h"
#include "transport/Internet.h"

#include <QMessageBox>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

struct NoDialogs : DesktopDialogs {
    bool WordAddinLibraryExists() const override { return false; }
    void ShowInstallAddins() override {}
    void ShowUpdateOffer(const QDomElement&, bool) override {}
};

// The service reached as the server setting names it. The test servers' certificate counts as
// issued by a known authority, and only that one.
class SecureService : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        Constants::ResetState();
        OnlineState::SetConnectedState(OnlineState::ConnectedState{true, OnlineState::ViaLan});
        ResizeConnectionRequests(0);
        trust.emplace(TrustedTestCertificate::Only);

        service.addMember({"anna", "s3cret", "4711", "Anna"});
        service.serveOn(secure);
        ASSERT_TRUE(secure.listenSecure());
        plainService.addMember({"anna", "s3cret", "4711", "Anna"});
        plainService.serveOn(plain);
        ASSERT_TRUE(plain.listen());

        EXPECT_TRUE(Variables::SaveSetting(
            "General", "1", StringsFunctions::ScrambleText(1, "anna", 0, ServiceConfig::CredentialKey)));
        EXPECT_TRUE(Variables::SaveSetting(
            "General", "2", StringsFunctions::ScrambleText(1, "s3cret", 0, ServiceConfig::CredentialKey)));
        EXPECT_TRUE(Variables::SaveSetting("General", "LastVersioNo", ServiceConfig::ProgramVersion));
        EXPECT_TRUE(Variables::SaveSetting("General", "AddinQuestion", "1"));
        // A request that goes astray ends within seconds.
        EXPECT_TRUE(Variables::SaveSetting("Connection", "TimeOut", "5"));
    }

    void TearDown() override {
        main.reset();
        trust.reset();
        ServiceConfig::SetTestHost({});
        Constants::ResetState();
        OnlineState::Reset();
        ResizeConnectionRequests(0);
        TrevaTest::TearDown();
    }

    void Start(const QString& server) {
        EXPECT_TRUE(Variables::SaveSetting("General", "TrevaServer", server));
        main = std::make_unique<TrevaMain>();
        main->TestHooks.WelcomeSeconds = 0;
        main->SetDesktopDialogs(&dialogs);
        main->SetCatalogueDefaults(&TranslationEngines::UpdateTranslationEnginesDefaults,
                                   &SearchEngines::UpdateSearchEnginesDefaults);
        main->UserForm_Initialize();
    }

    QDomDocument VersionInfo() {
        return main->ConnectToMorv(main->CreateXMLHeader("send_version_info", QString()), QString(), true);
    }

    static QString Host(const LoopbackHttpServer& server) {
        return "127.0.0.1:" + QString::number(server.port());
    }

    // The box of a connection the transport refused, with the transport's word on its cause.
    static QString RefusedBox(int number, const char* cause, const QString& detail, int language = 0) {
        return ModalAnswer::asShown(
            TextElements::GetText(language, "Dialog_MorvTreva", "ConnectionRefused") + "\r\r" +
            TextElements::GetText(language, "Dialog_Connect", "ConnError")
                .replace("{v1}", QString::number(number))
                .replace("{v2}",
                         TextElements::GetText(language, "Dialog_Connect", cause).replace("{v1}", detail)));
    }

    // The certificate of the test servers counts as issued by no one known, as on a machine
    // without it.
    void Distrust() { trust.reset(); }
    void Trust() { trust.emplace(TrustedTestCertificate::Only); }

    LoopbackHttpServer secure;
    LoopbackHttpServer plain;
    TrevaServiceStandIn service;
    TrevaServiceStandIn plainService;
    NoDialogs dialogs;
    std::unique_ptr<TrevaMain> main;

private:
    std::optional<TrustedTestCertificate> trust;
};

TEST_F(SecureService, AServerSettingThatNamesHttpsIsReachedOverTlsAndStaysSo) {
    Start("https://" + Host(secure));
    MessageBoxRecorder boxes;

    QDomDocument reply = VersionInfo();

    ASSERT_FALSE(reply.isNull());
    EXPECT_EQ(service.requestCount(), 1);
    EXPECT_EQ(ConnectionRequests()[1].BaseURL, secure.origin() + "/xml/treva-request.php");
    EXPECT_TRUE(secure.origin().startsWith("https://"));

    // A reply names the server by its host: the member's choice of TLS stays with it.
    ServiceConfig::SetTestHost("127.0.0.1");
    TrevaServiceStandIn::AccountHeader account;
    account.trevaServer = Host(secure);
    service.setAccountHeader(account);
    reply = VersionInfo();
    ASSERT_FALSE(reply.isNull());
    main->VersionCheck(DOM_XML_parser::GetXMLNode(reply.documentElement(), "header"), false);
    EXPECT_EQ(main->TrevaServer, "https://" + Host(secure));
    EXPECT_EQ(Variables::GetSetting(8, "General", "TrevaServer", QString()).toString(),
              "https://" + Host(secure));
    ASSERT_FALSE(VersionInfo().isNull());
    EXPECT_EQ(service.requestCount(), 3);
    EXPECT_EQ(plainService.requestCount(), 0);
    EXPECT_EQ(boxes.texts, QStringList());
}

// Where TLS cannot be had, the request fails: it is never sent readable instead.
TEST_F(SecureService, NoFallBackToPlainHttp) {
    Start("https://" + Host(plain));
    MessageBoxRecorder boxes;

    EXPECT_TRUE(VersionInfo().isNull());

    EXPECT_EQ(plainService.requestCount(), 0);
    EXPECT_EQ(boxes.texts, QStringList({RefusedBox(12175, "ErrNoSecureChannel", "127.0.0.1")}));
}

// An untrusted certificate is no failure that trying again mends: the member learns its cause, in
// his language.
TEST_F(SecureService, AnUntrustedCertificateIsToldByItsCause) {
    Start("https://" + Host(secure));
    Distrust();
    for (const int language : {0, 1}) {
        TextElements::SetCurrentMenuLanguage(language);
        MessageBoxRecorder boxes;
        boxes.grabAs = "untrusted-certificate";

        EXPECT_TRUE(VersionInfo().isNull());

        EXPECT_EQ(boxes.texts, QStringList({RefusedBox(12045, "ErrCertUntrusted", "127.0.0.1", language)}));
    }
    EXPECT_EQ(service.requestCount(), 0);
}

// Beside the records of the language resources and search engines, which answered, the refused
// service record is told by its cause all the same.
TEST_F(SecureService, ARefusedServiceBesideAnsweringEnginesIsToldByItsCause) {
    Start("https://" + Host(secure));
    Distrust();
    ResizeConnectionRequests(0);
    ASSERT_TRUE(
        main->PrepareMorvConnection(main->CreateXMLHeader("send_version_info", QString()), QString(), true));
    EngineQuery engine;
    engine.Name = "google";
    engine.URL = plain.origin() + "/search?q=house";
    ASSERT_TRUE(Internet::AddHTTPRequest(engine));
    ASSERT_TRUE(main->Connect());
    ASSERT_FALSE(ConnectionRequests()[2].Result.Response.isEmpty());

    QString shown;
    ModalAnswer answer([&shown](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            shown = box->text();
        ModalAnswer::clickButton(modal, QMessageBox::Ok);
    });
    QDomDocument reply;
    int code = 0;
    main->RetrieveConnectionResults(reply, code);

    EXPECT_EQ(shown, RefusedBox(12045, "ErrCertUntrusted", "127.0.0.1"));
    EXPECT_EQ(code, ServiceExchange::ServiceFailed);
    EXPECT_TRUE(reply.isNull());
    EXPECT_EQ(service.requestCount(), 0);
}

// The request left before its redirect was refused: the service may have carried it out, and the
// box tells so, as for any reply that did not come, with the refusal's cause; trying again does not
// help.
TEST_F(SecureService, ARedirectToPlainHttpIsRefusedAndToldAsARequestThatLeft) {
    LoopbackHttpServer moved;
    moved.setHandler([this](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::redirect(302, plain.origin().toLatin1() + request.target);
    });
    ASSERT_TRUE(moved.listenSecure());
    Start("https://" + Host(moved));
    MessageBoxRecorder boxes;

    EXPECT_TRUE(VersionInfo().isNull());

    EXPECT_EQ(moved.requests().size(), 1);
    EXPECT_EQ(plainService.requestCount(), 0);
    EXPECT_TRUE(plain.requests().isEmpty());
    ASSERT_EQ(boxes.texts.size(), 1);
    const QString told = TextElements::GetText(0, "Dialog_Connect", "ErrRedirectLeavesTls");
    EXPECT_TRUE(boxes.texts[0].startsWith(
        ModalAnswer::asShown(TextElements::GetText(0, "Dialog_MorvTreva", "SentNoReply") + "\r\r" +
                             TextElements::GetText(0, "Dialog_MorvTreva", "ConnectionRefused"))))
        << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].endsWith(
        "\n\n" + ModalAnswer::asShown(TextElements::GetText(0, "Dialog_MorvTreva", "NothingChanged"))))
        << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(told.left(told.indexOf("{v1}")))) << boxes.texts[0].toStdString();
    // The refused address is told without the request's query, which carries the login.
    const QString query = ConnectionRequests()[1].PostData.section('=', 1);
    ASSERT_FALSE(query.isEmpty());
    EXPECT_FALSE(boxes.texts[0].contains(query)) << boxes.texts[0].toStdString();
}

// The member who chose to connect through the web browser learns the same causes: a refused
// certificate, a server without TLS and a redirect out of TLS are no failures that trying again
// mends.
TEST_F(SecureService, ThroughTheWebBrowserARefusedConnectionIsToldByItsCause) {
    LoopbackHttpServer moved;
    moved.setHandler([this](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::redirect(302, plain.origin().toLatin1() + request.target);
    });
    ASSERT_TRUE(moved.listenSecure());
    EXPECT_TRUE(Variables::SaveSetting("Connection", "UseIE", "True"));
    const QString redirected = TextElements::GetText(0, "Dialog_Connect", "ErrRedirectLeavesTls");
    const struct {
        const char* name;
        QString server;
        bool trusted;
        QString cause; // what the box tells after the refusal
        bool left;     // whether the request left before it
    } cases[] = {
        {"an untrusted certificate", "https://" + Host(secure), false,
         RefusedBox(12045, "ErrCertUntrusted", "127.0.0.1"), false},
        {"a server without TLS", "https://" + Host(plain), true,
         RefusedBox(12175, "ErrNoSecureChannel", "127.0.0.1"), false},
        {"a redirect to plain http", "https://" + Host(moved), true,
         redirected.left(redirected.indexOf("{v1}")), true},
    };
    const QString refused =
        ModalAnswer::asShown(TextElements::GetText(0, "Dialog_MorvTreva", "ConnectionRefused"));
    const QString lost =
        ModalAnswer::asShown(TextElements::GetText(0, "Dialog_MorvTreva", "SentNoReply") + "\r\r");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.server);
        ASSERT_TRUE(main->OptionButton_InternetExplorer->isChecked());
        if (!c.trusted)
            Distrust();
        MessageBoxRecorder boxes;

        EXPECT_TRUE(VersionInfo().isNull());

        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].startsWith(c.left ? lost + refused : refused))
            << boxes.texts[0].toStdString();
        EXPECT_TRUE(boxes.texts[0].contains(c.cause)) << boxes.texts[0].toStdString();
        EXPECT_EQ(plainService.requestCount(), 0);
        EXPECT_EQ(service.requestCount(), 0);
        if (!c.trusted)
            Trust();
    }
}

// With "use a proxy" on, a proxy setting the one parse cannot read (a port in the server box, the
// port box empty) sends the service's request nowhere, through the socket and the "Internet
// Explorer" option alike, and the member is told the proxy settings are the cause: the request
// never goes past the proxy the member asked for.
TEST_F(SecureService, AProxySettingWithoutAReadablePortSendsNothingOnEitherRoad) {
    EXPECT_TRUE(Variables::SaveSetting("RAS", "UseProxy", "True"));
    EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyServer", "proxy.invalid:3128"));
    EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyPort", ""));
    for (const char* browser : {"False", "True"}) {
        SCOPED_TRACE(browser);
        EXPECT_TRUE(Variables::SaveSetting("Connection", "UseIE", browser));
        Start(Host(plain));
        MessageBoxRecorder boxes;

        EXPECT_TRUE(VersionInfo().isNull());

        EXPECT_EQ(boxes.texts, QStringList({RefusedBox(12005, "ErrNoProxyAddress", QString())}));
    }
    EXPECT_EQ(plainService.requestCount(), 0);
}

// Without a scheme the setting is a host reached over plain http, as before.
TEST_F(SecureService, AServerSettingWithoutSchemeIsReachedOverHttp) {
    Start(Host(plain));
    MessageBoxRecorder boxes;

    EXPECT_FALSE(VersionInfo().isNull());

    EXPECT_EQ(plainService.requestCount(), 1);
    EXPECT_EQ(service.requestCount(), 0);
    EXPECT_EQ(boxes.texts, QStringList());
}

} // namespace
