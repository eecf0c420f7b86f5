#pragma once

#include "common/StringsFunctions.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/OnlineState.h"
#include "service/AccountCheck.h"
#include "service/AnswerSending.h"
#include "service/LocalArchives.h"
#include "service/OperationWindow.h"
#include "service/QuestionView.h"
#include "service/RequestDocuments.h"
#include "service/ServiceConfig.h"
#include "service/ServiceExchange.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TrevaServiceStandIn.h"
#include "tests/support/TrevaTest.h"
#include "transport/ConnectionRequests.h"

#include <QDomElement>

// The main window as the service operations see it, talking to the stand-in on the loopback.
template <class Base> class FakeOperationWindowOf : public Base {
public:
    bool InternetExplorerSelected() const override { return false; }
    QString LoginNameText() const override { return "anna"; }
    QString PasswordText() const override { return "secret"; }
    bool DevModeOn() const override { return false; }
    QString ServerSelectorText() const override { return {}; }
    // Hands out a reference, so a write through it changes `server`, which StandInTest's SetUp
    // fills with the loopback address.
    QString& TrevaServerMember() override { return server; }
    QString& TrevaPathMember() override { return path; }
    void ShowSettingsPage() override {}
    QWidget* OwnerWindow() override { return nullptr; }
    void InitializeRAS() override {}
    void SetCurrentDialogName(const QString&) override {}
    QDomDocument& TeamsDocument() override { return teams; }
    QDomElement& TeamsBody() override { return teamsBody; }
    QDomDocument& TranslationCatalogue() override { return engines; }
    QDomElement& TranslationCatalogueBody() override { return enginesBody; }
    void ShowServiceMessage(const QString&, const QString&) override {}
    void OfferNewVersion(const QDomElement&, bool) override {}
    // Goes through to the real save, so the archive is written to disk, while SaveBeforeRequest
    // and SaveArchiveAt leave the disk alone.
    void SaveDOM(QDomDocument document, const QString& fileName) override {
        LocalArchives::SaveDOM(document, fileName);
    }
    void MemberChanged() override {}

    QDomDocument CreateXMLHeader(const QString& Typ, const QString& DownloadMode) override {
        return RequestDocuments::CreateXMLHeader(Typ, DownloadMode, {});
    }
    // Passes this fake on, so the exchange takes server, path and credentials from the overrides
    // above.
    QDomDocument ConnectToMorv(const QDomDocument& Request, const QString& Mode, bool HTTPCompress) override {
        return ServiceExchange::ConnectToMorv(*this, Request, Mode, HTTPCompress);
    }
    // Counts each call and keeps the header's user_id, so tests can check which member a reply
    // named.
    void VersionCheck(const QDomElement& XMLHeader, bool) override {
        ++versionChecks;
        lastHeaderUserId = XMLHeader.firstChildElement("user_id").text();
    }
    AccountCheck::Member OwnServiceMember() override { return member; }
    bool SuccessMessagesWanted() const override { return successMessages; }
    void ShowChangedElement(const QDomElement& element) override { changed << element; }
    // The window holds no archive: nothing is on disk.
    bool SaveBeforeRequest(const QDomNode&, const std::function<void()>&) override { return true; }
    void SaveArchiveAt(const QDomNode&) override {}
    QList<QDomElement> ArchivedCopies(const QDomElement&) override { return {}; }

    QString server, path;
    QDomDocument teams, engines;
    QDomElement teamsBody, enginesBody;
    bool successMessages = false;
    // The member logged in, as the window names him to a request.
    AccountCheck::Member member{"4711", "Anna"};
    int versionChecks = 0;
    QString lastHeaderUserId;
    QList<QDomElement> changed; // what the window was told to show again
};
using FakeOperationWindow = FakeOperationWindowOf<OperationWindow>;

// A window showing the question, counting how often it was asked to show its answer or review
// again.
class FakeQuestionView : public QuestionView {
public:
    qint32 QuestionViewKind() const override { return MainWindowView; }
    // A null question never counts as shown, even while `shown` is still null.
    bool ShowsQuestion(const QDomElement& question) const override {
        return !question.isNull() && question == shown;
    }
    void ListBox_Answers_Click() override { ++answerRefreshes; }
    void ListBox_Votes_Click() override { ++voteRefreshes; }
    QString ContextText() const override { return context; }
    void SetContextText(const QString& text) override { context = text; }

    QDomElement shown; // the question the window shows
    int answerRefreshes = 0;
    int voteRefreshes = 0;
    QString context;
};

// A test against the stand-in: the member "anna" (id "4711") is logged in.
class StandInTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        TextElements::ResetState();
        // Online via LAN and an empty request list, so each test starts from request zero.
        OnlineState::SetConnectedState(OnlineState::ConnectedState{true, OnlineState::ViaLan});
        ResizeConnectionRequests(0);
        // The same name, password and id that the fake window and the settings below give.
        service.addMember({"anna", "secret", "4711", "Anna"});
        service.serveOn(server);
        // The listen must succeed before the port is read into `main.server`.
        ASSERT_TRUE(server.listen());
        // Settings "1" and "2" hold the login name and password, scrambled with the service's
        // credential key.
        EXPECT_TRUE(Variables::SaveSetting(
            "General", "1", StringsFunctions::ScrambleText(1, "anna", 0, ServiceConfig::CredentialKey)));
        EXPECT_TRUE(Variables::SaveSetting(
            "General", "2", StringsFunctions::ScrambleText(1, "secret", 0, ServiceConfig::CredentialKey)));
        EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserID", "4711"));
        EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserName", "Anna"));
        main.server = "127.0.0.1:" + QString::number(server.port());
    }
    // Online state and the request list are reset before the base teardown runs.
    void TearDown() override {
        OnlineState::Reset();
        ResizeConnectionRequests(0);
        TrevaTest::TearDown();
    }

    // The subject element of the last request below "body".
    QDomElement sent(const QString& name) const {
        // A null element when the last request's body has no child of that name.
        return service.lastRequest().documentElement().firstChildElement("body").firstChildElement(name);
    }

    LoopbackHttpServer server;
    TrevaServiceStandIn service;
    FakeOperationWindow main;
};
