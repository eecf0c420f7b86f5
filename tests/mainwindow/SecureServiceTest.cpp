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
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TrevaServiceStandIn.h"
#include "tests/support/TrevaTest.h"
#include "transport/ConnectionRequests.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

struct NoDialogs : DesktopDialogs {
    bool WordAddinLibraryExists() const override { return false; }
    void ShowInstallAddins(QWidget*) override {}
    void ShowUpdateOffer(QWidget*, const QDomElement&, bool) override {}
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
        QString xml = main->CreateXMLHeader("send_version_info", QString()).toString(-1);
        return main->ConnectToMorv(xml, QString(), true);
    }

    static QString Host(const LoopbackHttpServer& server) {
        return "127.0.0.1:" + QString::number(server.port());
    }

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
    EXPECT_FALSE(boxes.texts.isEmpty());
}

TEST_F(SecureService, ARedirectToPlainHttpIsRefused) {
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
    EXPECT_FALSE(boxes.texts.isEmpty());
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
