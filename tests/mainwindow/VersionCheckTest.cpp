#include "mainwindow/TrevaMain.h"

#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "common/StringsFunctions.h"
#include "common/TextElements.h"
#include "common/Unicode.h"
#include "common/Variables.h"
#include "lookup/EngineCatalogues.h"
#include "mainwindow/DesktopDialogs.h"
#include "platform/OnlineState.h"
#include "service/AccountCheck.h"
#include "service/Constants.h"
#include "service/ServiceConfig.h"
#include "tests/support/ArrangedAnswer.h"
#include "tests/support/Grab.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaServiceStandIn.h"
#include "tests/support/TrevaTest.h"
#include "transport/ConnectionRequests.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include <memory>

namespace {

struct OfferRecorder : DesktopDialogs {
    QStringList offers;
    bool WordAddinLibraryExists() const override { return false; }
    void ShowInstallAddins() override {}
    void ShowUpdateOffer(const QDomElement& newVersion, bool showVersionInfo) override {
        offers << DOM_XML_parser::GetXMLValue(newVersion, "no") + (showVersionInfo ? " asked" : " offered");
    }
};

// Answers every message box with OK while it lives, and keeps what they said; other modal windows
// (the transport dialog) are left alone.
class BoxAnswerer {
public:
    BoxAnswerer() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible() || modal == m_last)
                return;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                m_last = box;
                texts << box->text();
                formats << box->textFormat();
                ModalAnswer::clickButton(box, QMessageBox::Ok);
            } else if (modal->objectName() == "ShowContent") {
                m_last = modal;
                if (!grabAs.isEmpty())
                    Grab(modal, grabAs);
                viewed << modal->windowTitle() + "|" +
                              modal->findChild<QPlainTextEdit*>("TextBox_Content")->toPlainText();
                modal->findChild<QPushButton*>("CommandButton_OK")->click();
            }
        });
        m_timer.start();
    }

    QStringList texts;
    QList<Qt::TextFormat> formats;
    // What the content viewer showed: its caption, "|", its text.
    QStringList viewed;
    // The name under which each content viewer is grabbed, when given.
    QString grabAs;

private:
    ArrangedAnswer m_arranged;
    QTimer m_timer;
    // A box lives on the stack of its caller: the next one may have the same address.
    QPointer<QWidget> m_last;
};

QString Setting(const char* name) {
    return Variables::GetSetting(Variables::SettingText, "General", name, QString()).toString();
}

class VersionCheck : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        Constants::ResetState();
        OnlineState::SetConnectedState(OnlineState::ConnectedState{true, OnlineState::ViaLan});
        ResizeConnectionRequests(0);
        service.addMember({"anna", "s3cret", "4711", "Anna"});
        service.serveOn(server);
        ASSERT_TRUE(server.listen());

        EXPECT_TRUE(Variables::SaveSetting(
            "General", "1", StringsFunctions::ScrambleText(1, "anna", 0, ServiceConfig::CredentialKey)));
        EXPECT_TRUE(Variables::SaveSetting(
            "General", "2", StringsFunctions::ScrambleText(1, "s3cret", 0, ServiceConfig::CredentialKey)));
        EXPECT_TRUE(Variables::SaveSetting("General", "TrevaServer", Loopback()));
        EXPECT_TRUE(Variables::SaveSetting("General", "LastVersioNo", ServiceConfig::ProgramVersion));
        EXPECT_TRUE(Variables::SaveSetting("General", "AddinQuestion", "1"));
        // A request that goes astray ends within seconds.
        EXPECT_TRUE(Variables::SaveSetting("Connection", "TimeOut", "5"));
        Start();
    }

    // Starts the main window over the archives on disk, as the program starts.
    void Start() {
        main.reset();
        main = std::make_unique<TrevaMain>();
        main->TestHooks.WelcomeSeconds = 0;
        main->SetDesktopDialogs(&dialogs);
        main->SetCatalogueDefaults(&TranslationEngines::UpdateTranslationEnginesDefaults,
                                   &SearchEngines::UpdateSearchEnginesDefaults);
        main->UserForm_Initialize();
    }

    void TearDown() override {
        main.reset();
        Constants::ResetState();
        OnlineState::Reset();
        ResizeConnectionRequests(0);
        TrevaTest::TearDown();
    }

    QString Loopback() const { return "127.0.0.1:" + QString::number(server.port()); }

    // The header of a version-information reply of the stand-in.
    QDomElement ReplyHeader() {
        reply = main->ConnectToMorv(main->CreateXMLHeader("send_version_info", QString()), QString(), true);
        EXPECT_FALSE(reply.isNull());
        return DOM_XML_parser::GetXMLNode(reply.documentElement(), "header");
    }

    static QDomElement Header(const QString& innerXml) {
        static QDomDocument doc;
        QString xml = "<treva><header>" + innerXml + "</header></treva>";
        EXPECT_EQ(DOM_XML_parser::LoadXMLString(xml, doc), "");
        return DOM_XML_parser::GetXMLNode(doc.documentElement(), "header");
    }

    LoopbackHttpServer server;
    TrevaServiceStandIn service;
    OfferRecorder dialogs;
    std::unique_ptr<TrevaMain> main;
    QDomDocument reply;
};

TEST_F(VersionCheck, TheExplicitCheckStoresTheAccountAndTellsTheLatestVersion) {
    TrevaServiceStandIn::AccountHeader account;
    account.isAdmin = "1";
    account.isMod = "False";
    account.banned = "";
    account.userLevel = "Pro";
    account.maxQuestions = "20";
    account.questionsPerDay = "5";
    service.setAccountHeader(account);

    BoxAnswerer boxes;
    main->CommandButton_CheckVersion->click();
    EXPECT_EQ(boxes.texts, QStringList({"You are running the latest version (1.2)."}));

    EXPECT_EQ(Setting("IsAdmin"), "True");
    EXPECT_EQ(Setting("IsMod"), "False");
    EXPECT_EQ(Setting("MorvUserID"), "4711");
    EXPECT_EQ(Setting("MorvUserName"), "Anna");
    EXPECT_EQ(Setting("MorvUserLevel"), "Pro");
    EXPECT_EQ(Setting("MorvUserMaxQues"), "20");
    EXPECT_EQ(Setting("MorvUserQuesPerDay"), "5");
    const Constants::ServiceAccount& a = Constants::Account();
    EXPECT_TRUE(a.ServiceIsAdmin);
    EXPECT_EQ(a.ServiceUserId, "4711");
    EXPECT_EQ(a.ServiceQuestionsPerDay, "5");
    EXPECT_EQ(
        service.lastRequest().documentElement().firstChildElement("header").firstChildElement("type").text(),
        "send_version_info");
}

TEST_F(VersionCheck, AQuotaIsStoredOnlyAsAWholeNumber) {
    EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserMaxQues", "7"));
    EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserQuesPerDay", "4"));
    const struct {
        const char* max;
        const char* perDay;
        const char* storedMax;
        const char* storedPerDay;
    } cases[] = {
        {"abc", "-3", "7", "3"},
        {"12.8", "0", "12", "3"},
    };
    for (const auto& c : cases) {
        main->VersionCheck(
            Header(QString("<user_max_ques>%1</user_max_ques><user_ques_per_day>%2</user_ques_per_day>")
                       .arg(c.max, c.perDay)),
            false);
        EXPECT_EQ(Constants::Account().ServiceMaxQuestions, c.max);
        EXPECT_EQ(Setting("MorvUserMaxQues"), c.storedMax) << c.max;
        EXPECT_EQ(Setting("MorvUserQuesPerDay"), c.storedPerDay) << c.perDay;
    }
}

TEST_F(VersionCheck, AServiceMessageIsShownOnceAsPlainText) {
    TrevaServiceStandIn::AccountHeader account;
    account.message = "Maintenance <b>tonight</b>";
    account.messageDate = "2024-03-05 20:15:00";
    service.setAccountHeader(account);
    BoxAnswerer boxes;
    main->VersionCheck(ReplyHeader(), false);
    // The content viewer shows the message in a plain-text box.
    EXPECT_EQ(boxes.viewed,
              QStringList({"Morvane message from 5 Mar 2024 20:15|Maintenance <b>tonight</b>"}));
    EXPECT_EQ(Setting("MorvMessage"), "Maintenance <b>tonight</b>");
    EXPECT_EQ(Setting("MorvMessageDate"), "2024-03-05 20:15:00");

    main->VersionCheck(ReplyHeader(), false);
    EXPECT_EQ(boxes.viewed.size(), 1);

    // A new text is shown even with an older date; the button shows the last one again.
    account.message = "New rules";
    account.messageDate = "2023-01-01 00:00:00";
    service.setAccountHeader(account);
    main->VersionCheck(ReplyHeader(), false);
    EXPECT_EQ(boxes.viewed.size(), 2);
    main->CommandButton_ShowLastMessage->click();
    ASSERT_EQ(boxes.viewed.size(), 3);
    EXPECT_TRUE(boxes.viewed[2].endsWith("|New rules"));
    EXPECT_TRUE(boxes.texts.isEmpty());
}

// The stand-in answers in UTF-8, as the service does: the message reads as written when it comes
// and when the button shows it again from the settings, and the same message is not shown twice.
TEST_F(VersionCheck, AServiceMessageReadsAsWritten) {
    const QString message = QString::fromUtf8("Wartung für alle Server heute Nacht: bitte später senden.");
    TrevaServiceStandIn::AccountHeader account;
    account.message = message;
    account.messageDate = "2024-03-05 20:15:00";
    service.setAccountHeader(account);
    BoxAnswerer boxes;
    boxes.grabAs = "service-message";
    main->VersionCheck(ReplyHeader(), false);
    EXPECT_EQ(boxes.viewed, QStringList({"Morvane message from 5 Mar 2024 20:15|" + message}));
    EXPECT_EQ(Setting("MorvMessage"), message);

    main->VersionCheck(ReplyHeader(), false);
    EXPECT_EQ(boxes.viewed.size(), 1);
    main->CommandButton_ShowLastMessage->click();
    ASSERT_EQ(boxes.viewed.size(), 2);
    EXPECT_EQ(boxes.viewed[1], "Morvane message from 5 Mar 2024 20:15|" + message);

    // In German too.
    TextElements::SetCurrentMenuLanguage(1);
    main->CommandButton_ShowLastMessage->click();
    TextElements::SetCurrentMenuLanguage(0);
    ASSERT_EQ(boxes.viewed.size(), 3);
    EXPECT_TRUE(boxes.viewed[2].endsWith("|" + message));
}

// What a reply's header holds is stored by what it is for: a member's id, name and level, a ban, a
// path, a message each have a length no working service reaches. One past it is not taken: what
// is known stays, and the member is told once in a session which value it was. A message, a name
// and a path of 20 MB leave the settings as they were: no write of the program carries them.
TEST_F(VersionCheck, AValueLongerThanItsUseIsNotTakenAndToldOnce) {
    AccountCheck::ResetState();
    // A header of one reply holding `values`, element by element.
    const auto header = [](const QList<std::pair<QString, QString>>& values) {
        static QDomDocument doc;
        doc = QDomDocument();
        QDomElement header =
            doc.appendChild(doc.createElement("treva")).appendChild(doc.createElement("header")).toElement();
        for (const auto& [element, value] : values)
            header.appendChild(doc.createElement(element)).appendChild(doc.createTextNode(value));
        return header;
    };
    const struct {
        const char* element;
        const char* setting;
        qsizetype bound;
    } fields[] = {
        {"user_id", "MorvUserID", 256},       {"user_name", "MorvUserName", 256},
        {"user_level", "MorvUserLevel", 256}, {"banned", "Banned", 256},
        {"treva_path", "TrevaPath", 2048},    {"message", "MorvMessage", 20000},
    };
    BoxAnswerer boxes;
    for (const auto& f : fields) {
        SCOPED_TRACE(f.element);
        const QString atBound(f.bound, u'a');
        main->VersionCheck(header({{f.element, atBound}}), false);
        EXPECT_EQ(Setting(f.setting), atBound);
        const QDomElement broken = header({{f.element, QString(f.bound + 1, u'b')}});
        main->VersionCheck(broken, false);
        EXPECT_EQ(Setting(f.setting), atBound);
        if (QLatin1String(f.element) == QLatin1String("user_name")) {
            EXPECT_EQ(AccountCheck::MemberAfter(broken).userName, atBound);
        }
        ASSERT_FALSE(boxes.texts.isEmpty());
        EXPECT_TRUE(boxes.texts.last().contains(QString("\"%1\"").arg(f.element)))
            << boxes.texts.last().toStdString();
    }
    EXPECT_EQ(Constants::Account().ServiceUserName, QString(256, u'a'));
    EXPECT_EQ(main->TrevaPath, QString(2048, u'a'));

    ASSERT_TRUE(Variables::SaveSetting("General", "MorvMessage", "Maintenance"));
    const QString huge(20 * 1024 * 1024, u'b');
    main->VersionCheck(header({{"message", huge}, {"user_name", huge}, {"treva_path", huge}}), false);
    EXPECT_EQ(Setting("MorvMessage"), "Maintenance");
    EXPECT_EQ(Setting("MorvUserName"), QString(256, u'a'));
    EXPECT_EQ(Setting("TrevaPath"), QString(2048, u'a'));
    // Each was told once, the first time.
    EXPECT_EQ(boxes.texts.size(), std::size(fields));
    AccountCheck::ResetState();
}

// A bound counts the characters the member reads, not the bytes the service writes them in: a
// message or a name at its bound in letters of two, three or four bytes (a character of two halves
// counted once) is taken and stored as it reads; one character more is not.
TEST_F(VersionCheck, AValuesBoundCountsItsCharactersAsRead) {
    AccountCheck::ResetState();
    const auto header = [](const QString& element, const QString& value) {
        static QDomDocument doc;
        doc = QDomDocument();
        QDomElement header =
            doc.appendChild(doc.createElement("treva")).appendChild(doc.createElement("header")).toElement();
        // The reply's bytes, one character each, as the round trip loads them.
        header.appendChild(doc.createElement(element))
            .appendChild(doc.createTextNode(Unicode::AnsiToUnicode(value.toUtf8())));
        return header;
    };
    const struct {
        const char* element;
        const char* setting;
        qsizetype bound;
        const char* letter;
    } cases[] = {
        {"message", "MorvMessage", 20000, "\u00fc"},
        {"message", "MorvMessage", 20000, "\u6587"},
        {"message", "MorvMessage", 20000, "\U0001F600"},
        {"user_name", "MorvUserName", 256, "\u0416"},
    };
    BoxAnswerer boxes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        const QString letter = QString::fromUtf8(c.letter);
        const QString atBound = letter.repeated(c.bound);
        main->VersionCheck(header(c.element, atBound), false);
        const QString stored = Setting(c.setting);
        // The message is stored as it reads, the name as the reply sent it.
        EXPECT_TRUE((QLatin1String(c.element) == QLatin1String("message")
                         ? stored
                         : QString::fromUtf8(Unicode::UnicodeToAnsi(stored))) == atBound)
            << stored.size();
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.value(0).toStdString();
        main->VersionCheck(header(c.element, letter.repeated(c.bound + 1)), false);
        EXPECT_TRUE(Setting(c.setting) == stored);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts.last().contains(QString("\"%1\"").arg(c.element)));
        boxes.texts.clear();
        AccountCheck::ResetState();
    }
}

TEST_F(VersionCheck, ANewVersionIsOfferedThroughTheUpdateDialogUnlessPutOff) {
    TrevaServiceStandIn::AccountHeader account;
    account.newVersionXml = "<no>1.3</no><link>http://www.morvane.example/setup.exe</link><size>1234</size>";
    service.setAccountHeader(account);
    main->VersionCheck(ReplyHeader(), false);
    EXPECT_EQ(dialogs.offers, QStringList({"1.3 offered"}));

    // Put off until tomorrow for 1.3: not offered again, but a newer version is, and so is the
    // member's own check.
    EXPECT_TRUE(Variables::SaveSetting("General", "RemindMeLaterVersion", "1.3"));
    EXPECT_TRUE(Variables::SaveSetting(
        "General", "RemindMeLaterTime",
        Variables::FormatSingle(Variables::SingleDayNumber(QDateTime::currentDateTime()) + 1)));
    main->VersionCheck(ReplyHeader(), false);
    EXPECT_EQ(dialogs.offers.size(), 1);
    {
        BoxAnswerer boxes;
        main->SendVersionInfo();
    }
    EXPECT_EQ(dialogs.offers.last(), "1.3 asked");
    account.newVersionXml = "<no>1.4</no>";
    service.setAccountHeader(account);
    main->VersionCheck(ReplyHeader(), false);
    EXPECT_EQ(dialogs.offers.last(), "1.4 offered");
}

TEST_F(VersionCheck, ARepliedServerIsTakenOnlyInTheServicesDomain) {
    // Every request goes to the stand-in and is answered: a message would tell of one gone astray.
    BoxAnswerer boxes;
    const struct {
        const char* server;
        bool taken;
    } cases[] = {
        {"evil.example.com", false},
        {"www.morvane.example", true},
        {"Beta.Morvane.Example:8080", true},
        {"morvane.example", true},
        {"morvane.example.evil.com", false},
        {"evilmorvane.example", false},
        {"user@www.morvane.example", false},
        {"www.morvane.example/x", false},
        {"www.morvane.example?x", false},
        {"localhost:8080", false},
        {"127.0.0.1:9", false},
        {"127.1.2.3", false},
        {"[::1]:80", false},
        {"10.0.0.1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AccountCheck::ServiceHost(c.server).has_value(), c.taken) << c.server;
    // A host taken is kept as the parse read it, not as it was written.
    EXPECT_EQ(AccountCheck::ServiceHost(" www.morvane.example:80 "), "www.morvane.example");
    EXPECT_EQ(AccountCheck::ServiceHost("www.morvane.example:08080"), "www.morvane.example:8080");
    // The tests' loopback host counts only once they name it, and only that host.
    ServiceConfig::SetTestHost("127.0.0.1");
    EXPECT_TRUE(AccountCheck::ServiceHost("127.0.0.1:9").has_value());
    EXPECT_FALSE(AccountCheck::ServiceHost("localhost:8080").has_value());
    EXPECT_FALSE(AccountCheck::ServiceHost("[::1]:80").has_value());
    ServiceConfig::SetTestHost({});

    // A foreign server in a reply changes neither the server nor the path; the next request goes
    // where it went.
    TrevaServiceStandIn::AccountHeader account;
    account.trevaServer = "evil.example.com";
    account.trevaPath = "steal.php";
    service.setAccountHeader(account);
    main->VersionCheck(ReplyHeader(), false);
    EXPECT_EQ(main->TrevaServer, Loopback());
    EXPECT_EQ(Setting("TrevaServer"), Loopback());
    EXPECT_NE(main->TrevaPath, "steal.php");
    const int requests = service.requestCount();
    ReplyHeader();
    EXPECT_EQ(service.requestCount(), requests + 1);

    // Nor does one on the member's own computer: a program listening there would get his login.
    for (const char* loopback : {"localhost:8080", "127.0.0.1:8080", "[::1]:8080"}) {
        account.trevaServer = loopback;
        account.trevaPath = "steal.php";
        service.setAccountHeader(account);
        main->VersionCheck(ReplyHeader(), false);
        EXPECT_EQ(main->TrevaServer, Loopback()) << loopback;
        EXPECT_EQ(Setting("TrevaServer"), Loopback()) << loopback;
        EXPECT_NE(main->TrevaPath, "steal.php") << loopback;
    }

    // The tests' own host, once named, is kept with its path.
    ServiceConfig::SetTestHost("127.0.0.1");
    account.trevaServer = Loopback();
    account.trevaPath = "xml/treva-request.php";
    service.setAccountHeader(account);
    main->VersionCheck(ReplyHeader(), false);
    ServiceConfig::SetTestHost({});
    EXPECT_EQ(main->TrevaServer, Loopback());
    EXPECT_EQ(Setting("TrevaPath"), "xml/treva-request.php");
    EXPECT_EQ(boxes.texts, QStringList());
}

// A host a reply names is read as every address is and kept as it was read: blanks around it are
// no part of it, so the next request still reaches the service; a host with a blank inside, or a
// port that is no port, is no host at all and changes nothing.
TEST_F(VersionCheck, ARepliedServerIsKeptAsItWasRead) {
    BoxAnswerer boxes;
    ServiceConfig::SetTestHost("127.0.0.1");
    TrevaServiceStandIn::AccountHeader account;
    const QString port = QString::number(server.port());
    const QStringList refused = {"127.0.0. 1:" + port,         "127.0.0.1 :" + port,
                                 "127.0.0.1:" + port + "0000", QStringLiteral("127.0.0.1:0"),
                                 "127.0.0.1:" + port + "/x",   "http://127.0.0.1:" + port};
    for (const QString& named : refused) {
        SCOPED_TRACE(named.toStdString());
        account.trevaServer = named;
        account.trevaPath = "moved.php";
        service.setAccountHeader(account);
        main->VersionCheck(ReplyHeader(), false);
        EXPECT_EQ(main->TrevaServer, Loopback());
        EXPECT_EQ(Setting("TrevaServer"), Loopback());
        EXPECT_NE(main->TrevaPath, "moved.php");
    }

    account.trevaServer = " \t127.0.0.1:" + port + "\r\n ";
    account.trevaPath = QString();
    service.setAccountHeader(account);
    main->VersionCheck(ReplyHeader(), false);
    ServiceConfig::SetTestHost({});
    EXPECT_EQ(main->TrevaServer, Loopback());
    EXPECT_EQ(Setting("TrevaServer"), Loopback());
    const int requests = service.requestCount();
    ReplyHeader();
    EXPECT_EQ(service.requestCount(), requests + 1);
    EXPECT_EQ(boxes.texts, QStringList());
}

TEST_F(VersionCheck, SelectedTeamsSurviveTheMergeAtEveryLevelAndAmongSameNamedSiblings) {
    QDomDocument& teams = main->DOMTrevaGroups;
    // "My teams" itself is ticked too.
    QString old =
        "<my_teams selected=\"1\"><team id=\"1\" selected=\"1\"><team id=\"11\"/><team id=\"12\" "
        "selected=\"True\">"
        "<team id=\"121\" selected=\"1\"/></team></team><team id=\"2\"><team id=\"21\" selected=\"1\"/>"
        "</team><team id=\"3\" selected=\"1\"/></my_teams>";
    QDomDocument oldDoc;
    ASSERT_EQ(DOM_XML_parser::LoadXMLString(old, oldDoc), "");
    DOM_XML_parser::SetXMLNodeObject(teams, main->TrevaGroupsNode, "my_teams", 0, oldDoc.documentElement());

    TrevaServiceStandIn::AccountHeader account;
    // The service's list: team 3 is gone, team 2 has a new member team.
    account.teamsXml =
        "<team id=\"1\" name=\"Law\"><team id=\"11\"/><team id=\"12\"><team id=\"121\"/></team>"
        "</team><team id=\"2\" name=\"Tech\"><team id=\"21\"/><team id=\"22\"/></team>";
    service.setAccountHeader(account);
    main->VersionCheck(ReplyHeader(), false);

    const auto selected = [&](const QDomElement& body) {
        QStringList ids;
        const std::function<void(const QDomElement&)> walk = [&](const QDomElement& parent) {
            for (QDomElement t = parent.firstChildElement(); !t.isNull(); t = t.nextSiblingElement()) {
                if (t.attribute("selected") == "1")
                    ids << t.attribute("id");
                walk(t);
            }
        };
        walk(DOM_XML_parser::GetXMLNode(body, "my_teams"));
        return ids;
    };
    EXPECT_EQ(selected(main->TrevaGroupsNode), QStringList({"1", "12", "121", "21"}));
    EXPECT_EQ(DOM_XML_parser::GetXMLNode(main->TrevaGroupsNode, "my_teams").attribute("selected"), "1");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(main->TrevaGroupsNode, "my_teams/team.2/name"), "Tech");
    EXPECT_TRUE(DOM_XML_parser::GetXMLNode(main->TrevaGroupsNode, "my_teams/team.3").isNull());
    // Saved at once.
    QDomDocument saved;
    ASSERT_EQ(DOM_XML_parser::LoadXMLFile(Directories::GetDatabasePath("TrevaGroups.xml"), saved), "");
    EXPECT_EQ(selected(DOM_XML_parser::GetXMLNode(saved.documentElement(), "body")),
              QStringList({"1", "12", "121", "21"}));
    EXPECT_EQ(DOM_XML_parser::GetXMLNode(saved.documentElement(), "body/my_teams").attribute("selected"),
              "1");

    // Untouched it stays unticked.
    DOM_XML_parser::GetXMLNode(main->TrevaGroupsNode, "my_teams").removeAttribute("selected");
    main->VersionCheck(ReplyHeader(), false);
    EXPECT_FALSE(DOM_XML_parser::GetXMLNode(main->TrevaGroupsNode, "my_teams").hasAttribute("selected"));
}

// The service inserts a team ahead of a chosen one, and sends a team whose element name holds a
// ".": the choice stays with the team itself, found by its id or else by its type and name, and
// never passes to a neighbour or to the team a path of names would read.
TEST_F(VersionCheck, SelectedTeamsAreFoundAgainByWhoTheyAreNotByTheirPlace) {
    QString old = "<my_teams><team id=\"1\" name=\"Law\"/><team id=\"2\" name=\"Tech\" selected=\"1\"/>"
                  "<legal.de id=\"6\" name=\"legal.de\" selected=\"1\"/>"
                  "<team type=\"group\" name=\"Reviewers &amp; more\" selected=\"1\"/></my_teams>";
    QDomDocument oldDoc;
    ASSERT_EQ(DOM_XML_parser::LoadXMLString(old, oldDoc), "");
    DOM_XML_parser::SetXMLNodeObject(main->DOMTrevaGroups, main->TrevaGroupsNode, "my_teams", 0,
                                     oldDoc.documentElement());

    TrevaServiceStandIn::AccountHeader account;
    account.teamsXml =
        "<team id=\"9\" name=\"New\"/><team id=\"1\" name=\"Law\"/><team id=\"2\" name=\"Tech\"/>"
        "<legal id=\"5\" name=\"Legal\"/><legal.de id=\"6\" name=\"legal.de\"/>"
        "<team type=\"group\" name=\"Authors\"/><team type=\"group\" name=\"Reviewers &amp; more\"/>";
    service.setAccountHeader(account);
    main->VersionCheck(ReplyHeader(), false);

    QStringList teams;
    const QDomElement myTeams = DOM_XML_parser::GetXMLNode(main->TrevaGroupsNode, "my_teams");
    for (QDomElement t = myTeams.firstChildElement(); !t.isNull(); t = t.nextSiblingElement())
        teams << t.attribute("name") + (t.attribute("selected") == "1" ? " x" : "");
    EXPECT_EQ(teams,
              QStringList({"New", "Law", "Tech x", "Legal", "legal.de x", "Authors", "Reviewers & more x"}));
}

// The choice of teams is the member's own: a reply's list that marks teams as chosen, in whatever
// spelling and at whatever level, "my teams" itself included, chooses none of them; the member's
// choice stays with his team.
TEST_F(VersionCheck, AReplysTeamsComeWithoutAChoice) {
    QString old = "<my_teams><team id=\"1\" selected=\"1\"/><team id=\"2\"/></my_teams>";
    QDomDocument oldDoc;
    ASSERT_EQ(DOM_XML_parser::LoadXMLString(old, oldDoc), "");
    DOM_XML_parser::SetXMLNodeObject(main->DOMTrevaGroups, main->TrevaGroupsNode, "my_teams", 0,
                                     oldDoc.documentElement());
    main->VersionCheck(
        Header("<groups><my_teams SELECTED=\"1\"><team id=\"1\" selected=\"0\"/>"
               "<team id=\"2\" Selected=\"True\" sELECTED=\"1\"><team id=\"21\" selected=\"1\">"
               "<team id=\"211\" SeLeCtEd=\"1\"/></team></team></my_teams></groups>"),
        false);

    QStringList choices;
    const QDomElement myTeams = DOM_XML_parser::GetXMLNode(main->TrevaGroupsNode, "my_teams");
    const std::function<void(const QDomElement&)> walk = [&](const QDomElement& team) {
        const QDomNamedNodeMap attributes = team.attributes();
        for (int i = 0; i < attributes.count(); ++i)
            if (attributes.item(i).nodeName().compare("selected", Qt::CaseInsensitive) == 0)
                choices << team.attribute("id") + " " + attributes.item(i).nodeName() + "=" +
                               attributes.item(i).nodeValue();
        EXPECT_EQ(AccountCheck::TeamChosen(team), team.attribute("id") == "1")
            << team.attribute("id").toStdString();
        for (QDomElement child = team.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement())
            walk(child);
    };
    walk(myTeams);
    EXPECT_EQ(choices, QStringList{"1 selected=1"});
}

TEST_F(VersionCheck, TheServicesEngineListReplacesTheCataloguesEntriesKeepingTheirChoices) {
    DOM_XML_parser::SetXMLValue(main->DOMTranslationEngines, main->TranslationEnginesNode,
                                "eng/deu/leo/selected", DOM_XML_parser::WriteAttribute, "0");
    TrevaServiceStandIn::AccountHeader account;
    account.enginesXml = "<eng><deu><LEO type=\"MT\"/></deu><fra><Systran type=\"MT\"/></fra></eng>"
                         "<version>2.0</version>";
    service.setAccountHeader(account);
    main->VersionCheck(ReplyHeader(), false);

    QStringList entries;
    for (QDomElement s = main->TranslationEnginesNode.firstChildElement(); !s.isNull();
         s = s.nextSiblingElement())
        for (QDomElement t = s.firstChildElement(); !t.isNull(); t = t.nextSiblingElement())
            for (QDomElement e = t.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
                entries << s.tagName() + "/" + t.tagName() + "/" + e.tagName() + ":" + e.attribute("type") +
                               e.attribute("selected");
    entries.sort();
    EXPECT_EQ(entries, QStringList({"eng/deu/LEO:DIC0", "eng/fra/Systran:MT"}));
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(main->DOMTranslationEngines.documentElement(), "header/version"),
              "2.0");
    QDomDocument saved;
    ASSERT_EQ(DOM_XML_parser::LoadXMLFile(Directories::GetDatabasePath("TranslationEngines.xml"), saved), "");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(saved.documentElement(), "header/version"), "2.0");
    EXPECT_FALSE(DOM_XML_parser::GetXMLNode(saved.documentElement(), "body/eng/fra/systran").isNull());
}

// A list of teams past its bound (more teams than a member has, or a name of a megabyte) is not
// taken: the list known stays, and the member is told once; a list at the bound is taken.
TEST_F(VersionCheck, ATeamListPastItsBoundIsNotTakenAndToldOnce) {
    AccountCheck::ResetState();
    const auto teams = [&] { return DOM_XML_parser::GetXMLNode(main->TrevaGroupsNode, "my_teams"); };
    const auto count = [](const QDomElement& list) {
        int n = 0;
        for (QDomElement t = list.firstChildElement(); !t.isNull(); t = t.nextSiblingElement())
            ++n;
        return n;
    };
    BoxAnswerer boxes;
    main->VersionCheck(Header("<groups><my_teams>" +
                              QString("<team id=\"1\" name=\"Law\"/>").repeated(AccountCheck::MaxTeams) +
                              "</my_teams></groups>"),
                       false);
    ASSERT_EQ(count(teams()), AccountCheck::MaxTeams);
    EXPECT_TRUE(boxes.texts.isEmpty());

    const QString pastTheBounds[] = {
        "<groups><my_teams>" + QString("<t/>").repeated(100000) + "</my_teams></groups>",
        "<groups><my_teams><team id=\"2\"><team id=\"3\" name=\"" + QString("Name").repeated(256 * 1024) +
            "\"/></team></my_teams></groups>",
    };
    for (const QString& header : pastTheBounds) {
        main->VersionCheck(Header(header), false);
        EXPECT_EQ(count(teams()), AccountCheck::MaxTeams);
        EXPECT_EQ(teams().firstChildElement().attribute("name"), "Law");
    }
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().contains("\"groups/my_teams\"")) << boxes.texts.first().toStdString();
    AccountCheck::ResetState();
}

// The service names an engine "dict.cc": its entry is found by that name, never as the step
// "dict" of a path, so the member's choice of it stays across replies and a restart, and no
// other entry appears beside it.
TEST_F(VersionCheck, AnEngineNamedWithADotKeepsItsEntryAndTheMembersChoice) {
    TrevaServiceStandIn::AccountHeader account;
    account.enginesXml =
        "<eng><deu><dict.cc type=\"DIC\"/><leo type=\"DIC\"/></deu></eng><version>2.0</version>";
    service.setAccountHeader(account);
    main->VersionCheck(ReplyHeader(), false);
    const auto entries = [this] {
        QStringList names;
        const QDomElement pair =
            DOM_XML_parser::GetXMLNodeByNames(main->TranslationEnginesNode, {"eng", "deu"});
        for (QDomElement e = pair.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            if (e.tagName().startsWith("dict"))
                names << e.tagName() + "=" + e.attribute("selected", "-");
        return names;
    };
    ASSERT_EQ(entries(), QStringList{"dict.cc=-"});
    // What the search options store of the member's choice.
    DOM_XML_parser::GetXMLNodeByNames(main->TranslationEnginesNode, {"eng", "deu", "dict.cc"})
        .setAttribute("selected", "0");
    main->VersionCheck(ReplyHeader(), false);
    EXPECT_EQ(entries(), QStringList{"dict.cc=0"});

    Start();
    EXPECT_EQ(entries(), QStringList{"dict.cc=0"});
    main->VersionCheck(ReplyHeader(), false);
    EXPECT_EQ(entries(), QStringList{"dict.cc=0"});
}

// What the program keeps of a reply and hands on later is bounded by what it is for: the engine
// list's version goes back to the service in the header of every request (a request of kilobytes
// more, which a server may refuse, and no reply would come to mend it), and an offered version is
// stored in the settings when the member puts the offer off. One past its bound is not taken: the
// catalogue keeps its version and its entries, no offer is made, and the member is told once.
TEST_F(VersionCheck, AVersionLongerThanItsUseIsNotTaken) {
    AccountCheck::ResetState();
    main->VersionCheck(Header("<search_engines><eng><deu><LEO type=\"MT\"/></deu></eng>"
                              "<version>2.0</version></search_engines>"),
                       false);
    const auto version = [this] {
        return DOM_XML_parser::GetXMLValue(main->DOMTranslationEngines.documentElement(), "header/version");
    };
    const auto sentVersion = [this] {
        return DOM_XML_parser::GetXMLValue(main->CreateXMLHeader("search", QString()).documentElement(),
                                           "header/search_engines_version");
    };
    ASSERT_EQ(version(), "2.0");
    ASSERT_EQ(sentVersion(), "2.0");
    const QString atBound(256, u'9');
    BoxAnswerer boxes;
    main->VersionCheck(Header("<search_engines><eng><deu><LEO type=\"MT\"/></deu><fra><Systran type=\"MT\"/>"
                              "</fra></eng><version>" +
                              atBound + "</version></search_engines>"),
                       false);
    EXPECT_EQ(sentVersion(), atBound);
    const QString broken(1024 * 1024, u'9');
    main->VersionCheck(Header("<search_engines><eng><deu><LEO type=\"MT\"/></deu></eng><version>" + broken +
                              "</version></search_engines><new_version><no>" + broken +
                              "</no></new_version>"),
                       false);
    EXPECT_EQ(sentVersion(), atBound);
    EXPECT_FALSE(DOM_XML_parser::GetXMLNode(main->TranslationEnginesNode, "eng/fra/systran").isNull());
    EXPECT_TRUE(dialogs.offers.isEmpty());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("\"search_engines/version\"")) << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains("\"new_version/no\"")) << boxes.texts[0].toStdString();
    AccountCheck::ResetState();
}

// What scripts/try does: the stand-in program stores its address and the demo login in the
// settings, and the program started next checks its version against it.
class TryAgainstTheStandIn : public TrevaTest {
protected:
    void TearDown() override {
        Constants::ResetState();
        OnlineState::Reset();
        ResizeConnectionRequests(0);
        TrevaTest::TearDown();
    }
};

TEST_F(TryAgainstTheStandIn, TheProgramFindsTheStandInThroughTheSettingsItWrote) {
    OnlineState::SetConnectedState(OnlineState::ConnectedState{true, OnlineState::ViaLan});
    Constants::ResetState();
    QProcess standIn;
    standIn.start(TREVA_SERVICE_STANDIN, {"--demo", "--write-settings"});
    ASSERT_TRUE(standIn.waitForReadyRead(20000));
    EXPECT_TRUE(standIn.readLine().contains("stand-in at"));
    {
        EXPECT_TRUE(Variables::SaveSetting("General", "LastVersioNo", ServiceConfig::ProgramVersion));
        EXPECT_TRUE(Variables::SaveSetting("General", "AddinQuestion", "1"));
        TrevaMain window;
        window.TestHooks.WelcomeSeconds = 0;
        window.SetCatalogueDefaults(&TranslationEngines::UpdateTranslationEnginesDefaults,
                                    &SearchEngines::UpdateSearchEnginesDefaults);
        window.UserForm_Initialize();
        EXPECT_EQ(window.TextBox_MorvLoginID->text(), "demo");
        BoxAnswerer boxes;
        window.SendVersionInfo();
        // The service's message in the content viewer, then the version box.
        ASSERT_EQ(boxes.viewed.size(), 1);
        EXPECT_TRUE(boxes.viewed[0].contains("stand-in")) << boxes.viewed[0].toStdString();
        EXPECT_EQ(boxes.texts, QStringList({"You are running the latest version (1.2)."}));
        EXPECT_EQ(Setting("MorvUserID"), "1000");
        EXPECT_FALSE(DOM_XML_parser::GetXMLNode(window.TrevaGroupsNode, "my_teams/team_1/team_11").isNull());
        window.CloseDialog(false);
    }
    standIn.kill();
    standIn.waitForFinished();
}

// A question sent to the stand-in, and the "treva_id" the reply gave it.
QString SendQuestion(TrevaServiceStandIn& standIn, const QString& term) {
    const QString xml = "<treva><header><type>send_questions</type><version>1.2</version><charset>utf-8"
                        "</charset><morv_username>demo</morv_username><morv_password>demo</morv_password>"
                        "</header><body><question asker_term_id=\"1\"><term>" +
                        term + "</term></question></body></treva>";
    const LoopbackHttpServer::Response response =
        standIn.handle("GET", "/xml/treva-request.php?xml_request=" +
                                  TrevaServiceStandIn::Compress(xml.toUtf8()).toBase64());
    QDomDocument reply;
    EXPECT_TRUE(reply.setContent(QString::fromUtf8(QByteArray::fromBase64(response.body))));
    return DOM_XML_parser::GetXMLValue(reply.documentElement(), "body/question/treva_id");
}

TEST_F(TryAgainstTheStandIn, AStandInStartedAgainOverItsStateNeverGivesAnIdTwice) {
    const QString state = programDir() + "/standin.xml";
    QString first;
    {
        TrevaServiceStandIn run;
        run.addMember({"demo", "demo", "1000", "demo"});
        ASSERT_TRUE(run.keepStateIn(state));
        first = SendQuestion(run, "Übergabe");
    }
    TrevaServiceStandIn again;
    again.addMember({"demo", "demo", "1000", "demo"});
    again.addDemo();
    ASSERT_TRUE(again.keepStateIn(state));
    const QString second = SendQuestion(again, "Abnahme");
    EXPECT_FALSE(first.isEmpty());
    EXPECT_NE(second, first);
    // What the first run kept is known to the second, with its text and charset.
    ASSERT_EQ(again.questions().size(), 2);
    QDomDocument kept;
    ASSERT_TRUE(kept.setContent(again.questions()[0]));
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(kept.documentElement(), "treva_id"), first);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(kept.documentElement(), "term"), "Übergabe");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(kept.documentElement(), "charset"), "utf-8");

    // A state that cannot be read is refused, not taken for an empty one.
    writeFile(state, "<standin last_treva_id=\"x\"/>");
    TrevaServiceStandIn broken;
    EXPECT_FALSE(broken.keepStateIn(state));
}

} // namespace
