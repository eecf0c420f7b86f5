// The search through the real window: the search buttons of the asking page, the options dialog,
// one transport run to the service stand-in and, through the program's proxy setting, to fixture
// pages for every engine host, the outcome stored in the questions and shown in the lists.
#include "mainwindow/TrevaMain.h"

#include "app/DesktopIntegration.h"
#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "common/Language.h"
#include "common/MessageBoxUnicode.h"
#include "common/StringsFunctions.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "lookup/EngineCatalogues.h"
#include "lookup/TranslationEngines.h"
#include "mainwindow/ListRows.h"
#include "platform/DesktopServices.h"
#include "platform/OnlineState.h"
#include "presentation/TextView.h"
#include "service/ServiceConfig.h"
#include "tests/lookup/LookupFixtures.h"
#include "tests/mainwindow/WholeTexts.h"
#include "tests/support/ArrangedAnswer.h"
#include "tests/support/Grab.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/ReadingOrder.h"
#include "tests/support/TrevaServiceStandIn.h"
#include "tests/support/TrevaTest.h"
#include "transport/ConnectionRequests.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace {

QString OwnText(const char* key) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), "Dialog_MorvTreva", key);
}

// Answers every modal box or dialog that opens while it lives: message boxes with OK, the search
// options with "Execute search", the log with its close box; and keeps what each showed.
class ModalBoxes {
public:
    ModalBoxes() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(5);
    }
    QStringList texts; // message boxes
    QList<QMessageBox::Icon> icons;
    QStringList titles; // every modal window answered
    QString grabAs;     // the name under which each message box is grabbed, when given
    // Looks at the search options before their search is executed, when given.
    std::function<void(QWidget*)> options;

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == m_last || modal->objectName() == "Connecting")
            return;
        m_last = modal;
        titles << modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            texts << box->text();
            icons << box->icon();
            if (!grabAs.isEmpty())
                Grab(box, grabAs);
            // A question that expects no OK gets its "No".
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            (ok != nullptr ? ok : box->button(QMessageBox::No))->click();
        } else if (modal->objectName() == "SearchParams") {
            if (options)
                options(modal);
            ModalAnswer::clickButton(modal, OwnText("Button_ExecuteSearch"));
        } else {
            modal->close();
        }
    }

    ArrangedAnswer m_arranged;
    QTimer m_timer;
    QWidget* m_last = nullptr;
};

QString Question(const QString& term, const QString& source = "deu", const QString& target = "eng",
                 const QString& extra = QString(), const QString& attributes = QString()) {
    return "<question" + attributes + "><term>" + term + "</term><context>c</context><source_lang>" + source +
           "</source_lang><target_lang>" + target + "</target_lang>" + extra + "</question>";
}

// The element as its file would hold it.
QString XmlOf(const QDomElement& element) {
    QString xml;
    QTextStream stream(&xml);
    element.save(stream, -1);
    return xml;
}

// A web source that closes the connection before it answers.
LoopbackHttpServer::Response Hangup() {
    LoopbackHttpServer::Response closed;
    closed.closeAfterBytes = 0;
    return closed;
}

class SearchWindow : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        TextElements::ResetState();
        OnlineState::SetConnectedState(OnlineState::ConnectedState{true, OnlineState::ViaLan});
        ResizeConnectionRequests(0);

        service.addMember({"anna", "s3cret", "4711", "Anna"});
        ASSERT_TRUE(proxy.listen());
        // One server plays the service at its own address and, as the program's proxy, every
        // engine's host.
        proxy.setHandler([this](const LoopbackHttpServer::Request& request) {
            const QString host = request.url().host();
            if (host == "127.0.0.1")
                return Served(service, request);
            if (const auto answer = answers.constFind(host); answer != answers.constEnd())
                return *answer;
            return LookupFixtures::EnginePage(host);
        });
        LookupFixtures::UseLoopbackProxy(proxy.port());
        EXPECT_TRUE(Variables::SaveSetting(
            "General", "1", StringsFunctions::ScrambleText(1, "anna", 0, ServiceConfig::CredentialKey)));
        EXPECT_TRUE(Variables::SaveSetting(
            "General", "2", StringsFunctions::ScrambleText(1, "s3cret", 0, ServiceConfig::CredentialKey)));
        EXPECT_TRUE(Variables::SaveSetting("General", "UserEmail", "anna@example.org"));

        // Two dictionaries and two search engines, as their catalogues' current versions.
        WriteArchive("TranslationEngines.xml", "<version>1.84</version>",
                     "<deu><eng><Google type='MT'/><LEO type='DIC'/></eng></deu>"
                     "<eng><deu><LEO type='DIC'/></deu></eng>");
        WriteArchive("InternetSearchEngines.xml", "<version>0.92</version>",
                     "<google type='engine'/><yahoo type='engine'/>");
        WriteArchive("MyQuestions.xml", "<last_id>41</last_id>", "");
    }

    // A request the proxy got for the service's own address, handed to `standIn`.
    static LoopbackHttpServer::Response Served(TrevaServiceStandIn& standIn,
                                               const LoopbackHttpServer::Request& request) {
        const qsizetype path = request.target.indexOf('/', request.target.indexOf("//") + 2);
        return standIn.handle(request.method, request.target.mid(path));
    }

    // The proxy hands the service's requests to `fresh`, the stand-in of the case that runs, and
    // answers every engine's host with its page; while `gateway` (where given) holds, a gateway's
    // 502 page comes in the service's place.
    void ServeCases(std::optional<TrevaServiceStandIn>& fresh, const bool* gateway = nullptr) {
        proxy.setHandler([&fresh, gateway](const LoopbackHttpServer::Request& request) {
            const QString host = request.url().host();
            if (host != "127.0.0.1")
                return LookupFixtures::EnginePage(host);
            if (gateway && *gateway) {
                LoopbackHttpServer::Response page = LoopbackHttpServer::text(
                    "<html><body><p>upstream timed out</p></body></html>", "text/html");
                page.status = 502;
                return page;
            }
            return Served(*fresh, request);
        });
    }

    void TearDown() override {
        main.reset();
        OnlineState::Reset();
        ResizeConnectionRequests(0);
        TrevaTest::TearDown();
    }

    static void WriteArchive(const QString& fileName, const QString& header, const QString& body) {
        writeFile(Directories::GetDatabasePath(fileName),
                  ("<?xml version=\"1.0\"?><treva><header><type>Treva</type>" + header + "</header><body>" +
                   body + "</body></treva>")
                      .toUtf8());
    }

    // The window started as the program starts it, logged in at the stand-in, and shown.
    TrevaMain& Start(const QString& newQuestions = QString(), bool builtInEngines = false) {
        WriteArchive("NewQuestions.xml", "", newQuestions);
        return Restart(builtInEngines);
    }

    // The window started again over the archives as they are.
    TrevaMain& Restart(bool builtInEngines = false) {
        main.reset();
        main = std::make_unique<TrevaMain>();
        main->TestHooks.WelcomeSeconds = 0;
        // The shortcuts' key codes come with the desktop integration, as the program hands it in.
        desktop = std::make_unique<DesktopIntegration>(*main, KeyEventsCode::FormSources(), nullptr);
        main->SetDesktopDialogs(desktop.get());
        if (builtInEngines)
            main->SetCatalogueDefaults(&TranslationEngines::UpdateTranslationEnginesDefaults,
                                       &SearchEngines::UpdateSearchEnginesDefaults);
        main->UserForm_Initialize();
        main->TrevaServer = "127.0.0.1:" + QString::number(proxy.port());
        main->TextBox_MorvLoginID->setText("anna");
        main->TextBox_Password->setText("s3cret");
        main->CheckBox_SuccessMessage->setChecked(false);
        main->show();
        QApplication::setActiveWindow(main.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
        return *main;
    }

    // The window started with its interface in `language` (0 English, 1 German), on the asking page.
    void StartIn(int language) {
        Start();
        main->MultiPage1->setCurrentIndex(TrevaMain::SettingsPage);
        main->Combo_InterfaceLang->setCurrentIndex(language);
        main->MultiPage1->setCurrentIndex(0);
    }

    // A search goes to the web too, and every dictionary and engine there hangs up.
    void SearchTheWebInVain() {
        EXPECT_TRUE(Variables::SaveSetting("Search", "InternetSearch", "True"));
        for (const char* host :
             {"translate.google.com", "dict.leo.org", "search.yahoo.com", "www.google.com"})
            answers.insert(host, Hangup());
    }

    void Enter(const QString& term, const QString& source, const QString& target) {
        main->TextBox_TermAsked->setFocus();
        main->TextBox_TermAsked->setText(term);
        main->ComboBox_SourceLang->setCurrentIndex(
            Language::SelectListLanguageByCode(source, main->ComboBox_SourceLang));
        main->ComboBox_TargetLang->setCurrentIndex(
            Language::SelectListLanguageByCode(target, main->ComboBox_TargetLang));
    }

    void Click(QPushButton* button) {
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Selects rows as a user does: a click on the first, Ctrl+click on each further one.
    void SelectRows(const QList<int>& rows) {
        QTreeWidget* list = main->ListBox_Questions;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QRect rect = list->visualItemRect(list->topLevelItem(rows[i]));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                              rect.center());
        }
    }

    QDomElement Listed(int number) const {
        return DOM_XML_parser::GetXMLNode(main->NewQuestionsNode, "question." + QString::number(number));
    }

    QString Mark(int row) const { return main->ListBox_Questions->topLevelItem(row)->text(1); }

    static QStringList Rows(const QTreeWidget* list) {
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0) + " | " + list->topLevelItem(i)->text(1);
        return rows;
    }

    // The request targets that reached an engine host.
    QList<QByteArray> EngineTargets() const {
        QList<QByteArray> targets;
        for (const LoopbackHttpServer::Request& request : proxy.requests()) {
            if (request.url().host() != "127.0.0.1")
                targets << request.target;
        }
        return targets;
    }

    LoopbackHttpServer proxy;
    TrevaServiceStandIn service;
    QHash<QString, LoopbackHttpServer::Response> answers;
    std::unique_ptr<TrevaMain> main;
    std::unique_ptr<DesktopIntegration> desktop;
};

const char GlossaryHit[] = "<glossary><source_lang>deu</source_lang><target_lang>eng</target_lang>"
                           "<charset_gloss>utf-8</charset_gloss><term_gloss>Haus</term_gloss>"
                           "<answer_term_gloss>house</answer_term_gloss></glossary>";

TEST_F(SearchWindow, SingleSearchThroughTheOptionsDialogStoresEveryPartAndListsTheQuestion) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "InternetSearch", "True"));
    service.addSearchMatches("Haus", GlossaryHit);
    Start();
    Enter("Haus", "deu", "eng");

    {
        ModalBoxes boxes;
        Click(main->CommandButton_SearchSingle);
        EXPECT_EQ(boxes.titles, QStringList{OwnText("Title_SearchParams")});
    }

    // One run: the service first, then the two dictionaries, then the two search engines.
    ASSERT_EQ(ConnectionRequestsUpperBound(), 5);
    QStringList names;
    for (int i = 1; i <= 5; ++i)
        names << ConnectionRequests()[i].Name;
    EXPECT_EQ(names, QStringList({"Morvane", "Google", "LEO", "google", "yahoo"}));
    const QDomElement request = service.lastRequest().documentElement();
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(request, "header/type"), "search");
    EXPECT_EQ(DOM_XML_parser::GetXMLNode(request, "header/search_params/ressource").attribute("name"),
              "treva");
    const QDomElement sent = DOM_XML_parser::GetXMLNode(request, "body/question");
    EXPECT_EQ(sent.attribute("asker_term_id"), "1");
    EXPECT_TRUE(sent.firstChildElement("search_results").isNull());

    // The entered question is now the list's last question, with everything found.
    ASSERT_EQ(main->ListBox_Questions->topLevelItemCount(), 1);
    EXPECT_EQ(Mark(0), "S+");
    const QDomElement q = Listed(1);
    EXPECT_EQ(q.attribute("searched"), "1");
    EXPECT_FALSE(q.attribute("search_id").isEmpty());
    EXPECT_EQ(q.attribute("time_searched").size(), 19);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(q, "search_results/treva/glossary/answer_term_gloss"), "house");
    EXPECT_FALSE(
        DOM_XML_parser::GetXMLValue(q, "search_results/internet/Google/result/translation").isEmpty());
    EXPECT_TRUE(
        DOM_XML_parser::GetXMLValue(q, "search_results/internet/LEO/result/translation").contains("Zuhause"));
    EXPECT_FALSE(DOM_XML_parser::GetXMLNode(q, "search_results/internet_search/engines/google").isNull());
    EXPECT_FALSE(DOM_XML_parser::GetXMLNode(q, "search_results/internet_search/engines/yahoo").isNull());
    const QDomElement first = DOM_XML_parser::GetXMLNode(q, "search_results/internet_search/results/result");
    EXPECT_EQ(first.attribute("link"), "http://www.haus.example/");
    EXPECT_EQ(first.attribute("engines"), "Google,1;Google,3;Yahoo,2");

    // Shown in the four lists of the asking page.
    EXPECT_EQ(Rows(main->ListBox_Treva), QStringList{"+ | |Haus|  ->  house"});
    EXPECT_TRUE(Rows(main->ListBox_Internet).join('\n').contains("LEO | "));
    EXPECT_EQ(main->ListBox_ResultLinks->topLevelItem(0)->text(1), "http://www.haus.example/");
    EXPECT_EQ(Rows(main->ListBox_ResultEngines).size(), 2);
    EXPECT_EQ(main->MultiPage_SearchResultsNewQues->currentIndex(), 0);

    // The request counter is not used by a single search; the archive is saved.
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(main->DOMMyQuestions.documentElement(), "header/last_id"), "41");
    EXPECT_TRUE(readFile(Directories::GetDatabasePath("MyQuestions.xml")).contains("<last_id>41</last_id>"));
}

// A control character on a page is kept in the question, escaped in its archive's file (XML cannot
// hold it), and reads the same after a restart as it did when the search found it.
TEST_F(SearchWindow, AFormFeedOfAPageReadsTheSameAfterARestart) {
    answers["translate.google.com"] = LoopbackHttpServer::text(
        LookupFixtures::Page("translate-google.html").replace("the house &amp;", "the house\f&amp;"));
    Start();
    Enter("Haus", "deu", "eng");
    {
        ModalBoxes boxes;
        Click(main->CommandButton_SearchSingle);
    }
    ASSERT_EQ(main->ListBox_Questions->topLevelItemCount(), 1);
    EXPECT_TRUE(DOM_XML_parser::GetXMLValue(Listed(1), "search_results/internet/Google/result/translation")
                    .startsWith("the house\f& the"));
    const QStringList found = Rows(main->ListBox_Internet);
    ASSERT_TRUE(found.join('\n').contains("the house\f& the")) << found.join('\n').toStdString();

    main->CloseDialog(false);
    EXPECT_TRUE(
        readFile(Directories::GetDatabasePath("NewQuestions.xml")).contains("the house[_12_]&amp; the"));
    Restart();
    QTest::mouseClick(
        main->ListBox_Questions->viewport(), Qt::LeftButton, {},
        main->ListBox_Questions->visualItemRect(main->ListBox_Questions->topLevelItem(0)).center());
    EXPECT_EQ(Rows(main->ListBox_Internet), found);
}

TEST_F(SearchWindow, ASearchWithoutHitsListsTheQuestionAsSearchedWithoutResults) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", "False"));
    Start();
    main->CheckBox_SuccessMessage->setChecked(true);
    Enter("Hausboot", "deu", "eng");

    ModalBoxes boxes;
    Click(main->CommandButton_QuickSearchSingle);

    ASSERT_EQ(main->ListBox_Questions->topLevelItemCount(), 1);
    EXPECT_EQ(Mark(0), "S-");
    EXPECT_EQ(Listed(1).attribute("searched"), "1");
    EXPECT_TRUE(Listed(1).firstChildElement("search_results").isNull());
    // Asked for messages, a single search without results says so.
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(ModalAnswer::asShown(OwnText("SearchedNoResults"))));
    EXPECT_TRUE(boxes.texts[0].contains("\"Hausboot\""));
    EXPECT_EQ(Rows(main->ListBox_Treva), QStringList());
    EXPECT_FALSE(main->ListBox_Treva->isEnabled());
}

TEST_F(SearchWindow, ABatchSearchesOnlyTheServiceAndPairsTheRepliesByTheirNumbers) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "InternetSearch", "True"));
    service.addSearchMatches("Haus", GlossaryHit);
    // The service answers the questions in the other order.
    service.setReplyBuilder("search",
                            [this](const QDomDocument& request, const TrevaServiceStandIn::Member& m) {
                                QDomDocument body;
                                body.setContent("<body>" + service.searchReplyBody(request) + "</body>");
                                QString reversed;
                                for (QDomElement q = body.documentElement().lastChildElement(); !q.isNull();
                                     q = q.previousSiblingElement()) {
                                    QString xml;
                                    QTextStream stream(&xml);
                                    q.save(stream, -1);
                                    reversed += xml;
                                }
                                return TrevaServiceStandIn::Reply{service.defaultHeaderXml(m), reversed};
                            });
    Start(Question("Haus") + Question("Garten", "deu", "", "", " asker_term_id='7'") + Question("Hof"));
    main->CheckBox_SuccessMessage->setChecked(true);
    SelectRows({0, 1, 2});

    ModalBoxes boxes;
    Click(main->CommandButton_QuickSearch);

    // The incomplete question is left out; the two others carry the next numbers.
    EXPECT_EQ(ConnectionRequestsUpperBound(), 1);
    const QDomElement body = service.lastRequest().documentElement().firstChildElement("body");
    QStringList sent;
    for (QDomElement q = body.firstChildElement(); !q.isNull(); q = q.nextSiblingElement())
        sent << q.firstChildElement("term").text() + "=" + q.attribute("asker_term_id");
    EXPECT_EQ(sent, QStringList({"Haus=42", "Hof=43"}));
    EXPECT_EQ(Listed(2).attribute("asker_term_id"), "");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(main->DOMMyQuestions.documentElement(), "header/last_id"), "43");

    EXPECT_EQ(Mark(0), "S+");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(Listed(1), "search_results/treva/glossary/term_gloss"), "Haus");
    EXPECT_EQ(Mark(1), "");
    EXPECT_EQ(Mark(2), "S-");
    EXPECT_TRUE(Listed(3).firstChildElement("search_results").isNull());
    EXPECT_EQ(Listed(3).attribute("searched"), "1");
    // Two questions: the log in the content viewer, not in a message box.
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(boxes.titles.size(), 1);
}

// The log quotes each term searched as a field of its line: a line break in it writes no line
// that reads as the log's own, and a direction it sets ends with it.
TEST_F(SearchWindow, TheLogQuotesEachTermAsAFieldOfItsLine) {
    Start(Question("Hau&#10;s" + QString(QChar(0x202e)) + "\u05d0\u05d1") + Question("Hof"));
    SelectRows({0, 1});
    ModalBoxes boxes;
    Click(main->CommandButton_QuickSearch);
    const QString line = TextElements::MessageText().section('\r', 0, 0);
    EXPECT_TRUE(Visible(line).startsWith(OwnText("TermSearched") + ": \"Hau s")) << line.toStdString();
    EXPECT_TRUE(EndsItsDirections(line, QFont()));
}

TEST_F(SearchWindow, WithoutACompleteSelectedQuestionNothingIsSent) {
    Start(Question("Garten", "deu", ""));
    SelectRows({0});

    ModalBoxes boxes;
    Click(main->CommandButton_QuickSearch);

    EXPECT_EQ(boxes.texts, QStringList{ModalAnswer::asShown(OwnText("NoNewCompleteRequests"))});
    EXPECT_EQ(service.requestCount(), 0);
}

// Offline, a search with the web's dictionaries and engines goes nowhere, neither to the service
// nor to the web, and the member is told so once, in his language.
TEST_F(SearchWindow, OfflineASearchGoesNowhereAndIsToldOnce) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "InternetSearch", "True"));
    EXPECT_TRUE(Variables::SaveSetting("RAS", "AutoDialIn", "1"));
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        StartIn(language);
        OnlineState::SetConnectedState(OnlineState::ConnectedState{false, 0});
        Enter("Haus", "deu", "eng");
        {
            ModalAnswer options(
                [](QWidget* modal) { ModalAnswer::clickButton(modal, OwnText("Button_ExecuteSearch")); });
            MessageBoxRecorder boxes;
            Click(main->CommandButton_SearchSingle);
            EXPECT_TRUE(options.answered());
            EXPECT_EQ(boxes.texts, QStringList{ModalAnswer::asShown(
                                       TextElements::GetText(language, "Dialog_Connect", "NotOnline"))});
        }
        EXPECT_TRUE(proxy.requests().isEmpty());
        EXPECT_EQ(main->ListBox_Questions->topLevelItemCount(), 0);
        OnlineState::SetConnectedState(OnlineState::ConnectedState{true, OnlineState::ViaLan});
    }
}

TEST_F(SearchWindow, HitsOfTwoEnginesAreMergedAndSortedByScore) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", "False"));
    EXPECT_TRUE(Variables::SaveSetting("Search", "InternetSearch", "True"));
    answers.insert("www.google.com",
                   LoopbackHttpServer::text("<p class=g><a href=\"http://x.example/\">X</a>"
                                            "<p class=g><a href=\"http://g2.example/\">G2</a>"));
    answers.insert(
        "search.yahoo.com",
        LoopbackHttpServer::text("<ol><li><p><a href=\"http://rds.yahoo.com/*http://y1.example/\">Y1</a>"
                                 "<li><p><a href=\"http://rds.yahoo.com/*http://y2.example/\">Y2</a>"
                                 "<li><p><a href=\"http://rds.yahoo.com/*http://y3.example/\">Y3</a>"
                                 "<li><p><a href=\"http://rds.yahoo.com/*http://x.example/\">X</a></ol>"));
    Start();
    Enter("Haus", "deu", "eng");

    ModalBoxes boxes;
    Click(main->CommandButton_QuickSearchSingle);

    const QDomElement results =
        DOM_XML_parser::GetXMLNode(Listed(1), "search_results/internet_search/results");
    QStringList stored;
    for (QDomElement r = results.firstChildElement(); !r.isNull(); r = r.nextSiblingElement())
        stored << r.attribute("link") + " " + r.attribute("hits") + " " + r.attribute("engines");
    // X scores 20 + 17 = 37; Y1 20; G2 and Y2 19 (in either order); Y3 18.
    ASSERT_EQ(stored.size(), 5);
    EXPECT_EQ(stored[0], "http://x.example/ 2 Google,1;Yahoo,4");
    EXPECT_EQ(stored[1], "http://y1.example/ 1 Yahoo,1");
    EXPECT_EQ(stored[4], "http://y3.example/ 1 Yahoo,3");
}

TEST_F(SearchWindow, OneSearchEngineKeepsTheOrderOfItsPage) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", "False"));
    EXPECT_TRUE(Variables::SaveSetting("Search", "InternetSearch", "True"));
    WriteArchive("InternetSearchEngines.xml", "<version>0.92</version>", "<google type='engine'/>");
    answers.insert("www.google.com",
                   LoopbackHttpServer::text("<p class=g><a href=\"http://a.example/\">A</a>"
                                            "<p class=g><a href=\"http://b.example/\">B</a>"
                                            "<p class=g><a href=\"http://c.example/\">C</a>"
                                            "<p class=g><a href=\"http://b.example/\">B</a>"));
    Start();
    Enter("Haus", "deu", "eng");

    ModalBoxes boxes;
    Click(main->CommandButton_QuickSearchSingle);

    // B scores 19 + 17 and would come first if sorted.
    EXPECT_EQ(Rows(main->ListBox_ResultLinks),
              QStringList({"A | http://a.example/", "B | http://b.example/", "C | http://c.example/"}));
}

TEST_F(SearchWindow, AnEngineThatFailsLeavesTheOthersResultsIntact) {
    EXPECT_TRUE(Variables::SaveSetting("Connection", "TimeOut", "1"));
    EXPECT_TRUE(Variables::SaveSetting("Search", "InternetSearch", "True"));
    LoopbackHttpServer::Response garbage;
    garbage.raw = "\x01\x02 not HTTP at all";
    answers.insert("dict.leo.org", garbage);
    LoopbackHttpServer::Response silent;
    silent.hang = true;
    answers.insert("search.yahoo.com", silent);
    service.addSearchMatches("Haus", GlossaryHit);
    Start();
    Enter("Haus", "deu", "eng");

    ModalBoxes boxes;
    Click(main->CommandButton_QuickSearchSingle);

    // The time-out was told; what arrived is stored.
    EXPECT_EQ(boxes.texts.size(), 1);
    const QDomElement q = Listed(1);
    ASSERT_FALSE(q.isNull());
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(q, "search_results/treva/glossary/answer_term_gloss"), "house");
    EXPECT_FALSE(
        DOM_XML_parser::GetXMLValue(q, "search_results/internet/Google/result/translation").isEmpty());
    EXPECT_TRUE(DOM_XML_parser::GetXMLNode(q, "search_results/internet/LEO/result").isNull());
    // The engine that never answered leaves nothing that would list it as a source of results.
    EXPECT_TRUE(DOM_XML_parser::GetXMLNode(q, "search_results/internet_search/engines/yahoo").isNull());
    EXPECT_FALSE(DOM_XML_parser::GetXMLNode(q, "search_results/internet_search/engines/google").isNull());
    EXPECT_EQ(DOM_XML_parser::GetXMLNode(q, "search_results/internet_search/results").childNodes().size(), 2);
}

TEST_F(SearchWindow, WhenTheServiceFailsTheWebResultsAreStoredAndItsOwnPartStays) {
    service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::HtmlErrorPage);
    const QString stored = "<search_results><treva><glossary v='old'/></treva>"
                           "<internet><Pons v='old'/></internet></search_results>";
    Start(Question("Haus", "deu", "eng", stored, " searched='1'"));
    main->CheckBox_SuccessMessage->setChecked(true);
    SelectRows({0});

    ModalBoxes boxes;
    Click(main->CommandButton_QuickSearch);

    const QDomElement q = Listed(1);
    EXPECT_FALSE(DOM_XML_parser::GetXMLNode(q, "search_results/treva/glossary").isNull());
    EXPECT_FALSE(DOM_XML_parser::GetXMLValue(q, "search_results/internet/LEO/result/translation").isEmpty());
    EXPECT_FALSE(DOM_XML_parser::GetXMLNode(q, "search_results/internet/Pons").isNull());
    EXPECT_EQ(Mark(0), "S+");
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(OwnText("SearchServiceFailed")));
}

TEST_F(SearchWindow, ANewQuestionIsStoredWithItsWebResultsWhenTheServiceFails) {
    service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::ServiceMessage);
    Start();
    Enter("Haus", "deu", "eng");

    ModalBoxes boxes;
    Click(main->CommandButton_QuickSearchSingle);

    ASSERT_EQ(main->ListBox_Questions->topLevelItemCount(), 1);
    EXPECT_EQ(Mark(0), "S+");
    EXPECT_TRUE(DOM_XML_parser::GetXMLNode(Listed(1), "search_results/treva").isNull());
    EXPECT_FALSE(DOM_XML_parser::GetXMLNode(Listed(1), "search_results/internet/Google").isNull());
}

TEST_F(SearchWindow, ARefusedQuestionIsLoggedWithTheServicesReason) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", "False"));
    service.refuseSearch("Haus", "The term is too short.");
    Start();
    main->CheckBox_SuccessMessage->setChecked(true);
    Enter("Haus", "deu", "eng");

    ModalBoxes boxes;
    Click(main->CommandButton_QuickSearchSingle);

    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("The term is too short."));
    // Not searched by the service: stamped, but not listed.
    EXPECT_EQ(main->ListBox_Questions->topLevelItemCount(), 0);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(main->NewQuestionEnteredNode, "searched"), "1");
}

// The service's reason is its text on a line of the log: a line break in it writes no line that
// reads as the program's own, and a direction it sets ends with it.
TEST_F(SearchWindow, TheServicesRefusalIsOneLineOfTheLog) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", "False"));
    const QString success = OwnText("SearchedSuccess");
    service.refuseSearch("Haus", "Too short" + QString(QChar(0x202e)) + "\u05d0\n" + success);
    Start();
    main->CheckBox_SuccessMessage->setChecked(true);
    Enter("Haus", "deu", "eng");

    ModalBoxes boxes;
    Click(main->CommandButton_QuickSearchSingle);

    const QStringList lines = TextElements::MessageText().split('\r', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << TextElements::MessageText().toStdString();
    EXPECT_TRUE(Visible(lines[1]).startsWith("Too short")) << lines[1].toStdString();
    EXPECT_TRUE(EndsItsDirections(lines[1], QFont()));
}

TEST_F(SearchWindow, TheQuestionBeingAnsweredKeepsItsResultsOnTheAnsweringPage) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", "False"));
    service.addSearchMatches("Haus", GlossaryHit);
    WriteArchive("QuestionsToAnswer.xml", "",
                 Question("Haus", "deu", "eng", "<charset>utf-8</charset><treva_id>9</treva_id>"));
    Start();
    main->ActiveQuestionToAnswerNode = main->QuestionsToAnswerNode.firstChildElement("question");

    ModalBoxes boxes;
    main->CommandButton_QuickSearchQuesToAns->click();

    EXPECT_EQ(main->ListBox_Questions->topLevelItemCount(), 0);
    EXPECT_EQ(main->ActiveQuestionToAnswerNode.attribute("searched"), "1");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(main->ActiveQuestionToAnswerNode,
                                          "search_results/treva/glossary/answer_term_gloss"),
              "house");
    EXPECT_EQ(Rows(main->ListBox_TrevaQuesToAns), QStringList{"+ | |Haus|  ->  house"});
    EXPECT_EQ(main->MultiPage_ResultsQuesToAns->currentIndex(), 0);
}

// A search of the list draws the question it shows anew: the answer and the web link the member
// chose of it stay chosen, and an answer he unchose stays unchosen. The dictionary, which the search
// asked again, lists new hits: none of them is one he chose, and the list offers them as a first
// showing does.
TEST_F(SearchWindow, AListSearchKeepsTheAnswerAndTheResultRowsChosenOfTheQuestionShown) {
    QString answers;
    for (const auto& [id, term] :
         {std::pair{"r1", "core"}, std::pair{"r2", "centre"}, std::pair{"r3", "middle"}})
        answers += QString("<answer><reply_id>%1</reply_id><answerer_id>301</answerer_id><answerer_name>Carl"
                           "</answerer_name><time_posted>2004-05-04 11:30:00</time_posted><answer_term>%2"
                           "</answer_term></answer>")
                       .arg(id, term);
    QString hits;
    QString links;
    for (const QString name : {"alpha", "beta", "gamma"}) {
        hits += "<hit><source>" + name + "</source></hit>";
        links += "<r><title>" + name + "</title><link>http://" + name + ".example/</link></r>";
    }
    const QString sent = "<treva_id>7</treva_id><asker_id>4711</asker_id><time_asked>2004-05-03 10:00:00"
                         "</time_asked><answers>" +
                         answers + "</answers><search_results><internet><leo url=\"http://leo.example/\">" +
                         hits + "</leo></internet><internet_search><results>" + links +
                         "</results></internet_search></search_results>";
    // Clicked with the pages holding the list in front, as the member clicks their tabs.
    const auto clickRow = [](QTreeWidget* list, int row, Qt::KeyboardModifiers modifiers = {}) {
        for (QWidget* w = list; w->parentWidget() != nullptr; w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget());
                tabs != nullptr && tabs->indexOf(w) >= 0)
                tabs->setCurrentWidget(w);
        QApplication::processEvents();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(list->topLevelItem(row)).center());
    };
    for (const bool unchosen : {false, true}) {
        SCOPED_TRACE(unchosen);
        Start(Question("Herz", "deu", "eng", sent));
        SelectRows({0});
        QTreeWidget* answered = main->ListBox_AnswersAsk;
        ASSERT_EQ(answered->topLevelItemCount(), 3);
        clickRow(answered, 2);
        if (unchosen)
            clickRow(answered, 2, Qt::ControlModifier);
        for (QTreeWidget* results : {main->ListBox_Internet, main->ListBox_ResultLinks}) {
            clickRow(results, 2);
            ASSERT_EQ(ListRows::ChosenRow(results), 2);
        }

        {
            ModalBoxes boxes;
            Click(main->CommandButton_Search);
        }

        ASSERT_EQ(Listed(1).attribute("searched"), "1");
        EXPECT_EQ(ListRows::SelectedRows(answered), unchosen ? QList<int>() : QList<int>{2});
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(main->ActiveAnswerNodeAsk, "reply_id"), unchosen ? "" : "r3");
        EXPECT_EQ(main->TextBox_AnswerAsk->Text().contains("middle"), !unchosen);
        EXPECT_EQ(ListRows::SelectedRows(main->ListBox_ResultLinks), QList<int>{2});
        EXPECT_EQ(ListRows::ChosenRow(main->ListBox_ResultLinks), 2);
        ASSERT_FALSE(Rows(main->ListBox_Internet).join(' ').contains("gamma"));
        EXPECT_EQ(ListRows::SelectedRows(main->ListBox_Internet), QList<int>{0});
    }
}

TEST_F(SearchWindow, EveryEngineOfThePairIsAskedWithTheTermEncodedAndStoresItsPage) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "InternetSearch", "True"));
    // The built-in catalogues: every engine, all chosen.
    QFile::remove(Directories::GetDatabasePath("TranslationEngines.xml"));
    QFile::remove(Directories::GetDatabasePath("InternetSearchEngines.xml"));
    Start(QString(), true);
    const QString term = "a&b#c+d";
    Enter(term, "deu", "eng");

    ModalBoxes boxes;
    Click(main->CommandButton_QuickSearchSingle);

    // The service and every engine of the built-in catalogues that serves German to English, each
    // once: 14 translation engines and the 9 search engines.
    const QList<QByteArray> targets = EngineTargets();
    EXPECT_EQ(ConnectionRequestsUpperBound(), 1 + 14 + 9);
    EXPECT_EQ(targets.size(), 23);
    for (const QByteArray& target : targets) {
        EXPECT_TRUE(target.contains("a%26b%23c%2Bd")) << target.toStdString();
        EXPECT_FALSE(target.contains('#')) << target.toStdString();
    }

    const QDomElement q = Listed(1);
    ASSERT_FALSE(q.isNull());
    for (const QString& engine : LookupFixtures::TranslationPageEngines()) {
        const QString text =
            DOM_XML_parser::GetXMLValue(q, "search_results/internet/" + engine + "/result/translation");
        EXPECT_TRUE(text.contains(LookupFixtures::TranslationOnPage(engine)))
            << engine.toStdString() << ": " << text.toStdString();
    }
    const QDomElement engines = DOM_XML_parser::GetXMLNode(q, "search_results/internet_search/engines");
    EXPECT_EQ(engines.childNodes().size(), 9);
    for (QDomElement e = engines.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        EXPECT_NE(e.attribute("no"), "0") << e.tagName().toStdString();
    EXPECT_EQ(Mark(0), "S+");
}

TEST_F(SearchWindow, ADuplicateQuestionStopsTheSearchButton) {
    Start(Question("Haus"));
    Enter("Haus", "deu", "eng");

    ModalAnswer answer(QMessageBox::No);
    Click(main->CommandButton_QuickSearchSingle);

    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(service.requestCount(), 0);
}

// The search shortcut searches the entered question at once, without the options dialog.
TEST_F(SearchWindow, TheSearchShortcutSearchesTheEnteredQuestionAtOnce) {
    service.addSearchMatches("Haus", GlossaryHit);
    Start(Question("Baum"));
    Enter("Haus", "deu", "eng");

    ModalBoxes boxes;
    QTest::keyClick(main->TextBox_TermAsked, Qt::Key_F6);

    EXPECT_TRUE(boxes.titles.isEmpty()) << boxes.titles.join(", ").toStdString();
    EXPECT_EQ(service.requestCount(), 1);
    ASSERT_EQ(main->ListBox_Questions->topLevelItemCount(), 2);
    EXPECT_EQ(Listed(2).attribute("searched"), "1");
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(Listed(2), "search_results/treva/glossary/answer_term_gloss"),
              "house");
}

// A typed question whose twin is listed is not searched or sent alone, whichever way: the search
// and the send would file it beside its twin, where the list's own search would refuse both. The
// member is offered the twin instead.
TEST_F(SearchWindow, ATwinOfAListedQuestionIsNeitherSearchedNorSentAlone) {
    const struct {
        const char* name;
        std::function<void()> act;
    } roads[] = {
        {"F6", [this] { QTest::keyClick(main->TextBox_TermAsked, Qt::Key_F6); }},
        {"F7", [this] { QTest::keyClick(main->TextBox_TermAsked, Qt::Key_F7); }},
        {"the send button", [this] { Click(main->CommandButton_SendQuestionsSingle); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        Start(Question("Haus"));
        main->CheckBox_SendQuestionToAll->setChecked(true);
        Enter("Haus", "deu", "eng");
        main->TextBox_ContextAsked->setFocus();
        QTest::keyClicks(main->TextBox_ContextAsked, "for the hay");
        main->TextBox_TermAsked->setFocus();
        const int before = service.requestCount();

        ModalBoxes boxes;
        road.act();

        EXPECT_EQ(boxes.texts, QStringList{ModalAnswer::asShown(OwnText("ViewSameQuestion"))});
        EXPECT_EQ(service.requestCount(), before);
        EXPECT_EQ(main->ListBox_Questions->topLevelItemCount(), 1);
        EXPECT_EQ(main->TextBox_TermAsked->text(), "Haus");
    }
}

// With the row shown deselected while another stays selected, the list's search checks the shown
// question as itself: it is no twin of its own, and the selected rows are searched.
TEST_F(SearchWindow, TheShownButUnselectedRowIsNoTwinOfItself) {
    const struct {
        const char* name;
        QPushButton* TrevaMain::*button;
    } buttons[] = {
        {"Search", &TrevaMain::CommandButton_Search},
        {"S", &TrevaMain::CommandButton_QuickSearch},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        Start(Question("Haus") + Question("Hof"));
        SelectRows({0, 1});
        QTreeWidget* list = main->ListBox_Questions;
        const QRect shown = list->visualItemRect(list->topLevelItem(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, shown.center());
        ASSERT_EQ(ListRows::SelectedRows(list), QList<int>{1});
        ASSERT_EQ(DOM_XML_parser::GetXMLValue(main->ActiveNewQuestionNode, "term"), "Haus");
        const int before = service.requestCount();

        ModalBoxes boxes;
        Click((*main).*b.button);

        EXPECT_FALSE(boxes.texts.contains(ModalAnswer::asShown(OwnText("ViewSameQuestion"))))
            << boxes.texts.join(" | ").toStdString();
        EXPECT_EQ(service.requestCount(), before + 1);
        EXPECT_EQ(Listed(2).attribute("searched"), "1");
        EXPECT_TRUE(Listed(1).attribute("searched").isEmpty());
    }
}

// A search of the list takes the rows chosen, each with its own languages: the question shown but
// not chosen (English to German) gives neither the dictionaries offered or asked nor the twins
// looked for, and keeps its results; the chosen question (French to Italian) is searched in its
// own dictionaries, and a twin of it stops the search.
TEST_F(SearchWindow, AListSearchTakesTheChosenQuestionsLanguagesAndTwinsNotTheShownOnes) {
    WriteArchive("TranslationEngines.xml", "<version>1.84</version>",
                 "<eng><deu><LEO type='DIC'/></deu></eng><fra><ita><Intertran type='MT'/></ita></fra>");
    const QString shown =
        Question("house", "eng", "deu",
                 "<search_results><internet><LEO><result><translation>Haus von einst</translation>"
                 "</result></LEO></internet></search_results>",
                 " searched='1'");
    const QString chosen = Question("maison", "fra", "ita");
    const struct {
        const char* name;
        QPushButton* TrevaMain::*button;
        QString twin; // a third row, not chosen
        bool stops;
    } cases[] = {
        {"Search, the shown one's twin", &TrevaMain::CommandButton_Search, Question("house", "eng", "deu"),
         false},
        {"S, the shown one's twin", &TrevaMain::CommandButton_QuickSearch, Question("house", "eng", "deu"),
         false},
        {"Search, the chosen one's twin", &TrevaMain::CommandButton_Search, Question("maison", "fra", "ita"),
         true},
        {"S, the chosen one's twin", &TrevaMain::CommandButton_QuickSearch, Question("maison", "fra", "ita"),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(shown + chosen + c.twin);
        SelectRows({0, 1});
        QTreeWidget* list = main->ListBox_Questions;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(list->topLevelItem(0)).center());
        ASSERT_EQ(ListRows::SelectedRows(list), QList<int>{1});
        ASSERT_EQ(DOM_XML_parser::GetXMLValue(main->ActiveNewQuestionNode, "term"), "house");
        const QString shownBefore = XmlOf(Listed(1).firstChildElement("search_results"));
        const int before = service.requestCount();
        const qsizetype askedBefore = EngineTargets().size();

        QStringList offered;
        ModalBoxes boxes;
        boxes.options = [&offered](QWidget* options) {
            const auto* resources = options->findChild<QTreeWidget*>("ListBox_LanguageResources");
            for (int i = 0; resources != nullptr && i < resources->topLevelItemCount(); ++i)
                offered << resources->topLevelItem(i)->text(0);
        };
        Click((*main).*c.button);

        EXPECT_EQ(boxes.texts.contains(ModalAnswer::asShown(OwnText("ViewSameQuestion"))), c.stops)
            << boxes.texts.join(" | ").toStdString();
        EXPECT_EQ(XmlOf(Listed(1).firstChildElement("search_results")), shownBefore);
        EXPECT_TRUE(Listed(1).attribute("time_searched").isEmpty());
        const QList<QByteArray> asked = EngineTargets().mid(askedBefore);
        if (c.stops) {
            EXPECT_EQ(service.requestCount(), before);
            EXPECT_TRUE(asked.isEmpty());
            continue;
        }
        if (c.button == &TrevaMain::CommandButton_Search) {
            EXPECT_TRUE(offered.join(' ').contains("Intertran")) << offered.join(" | ").toStdString();
        }
        EXPECT_EQ(service.requestCount(), before + 1);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked.first().contains("tranexp.com")) << asked.first().toStdString();
        EXPECT_EQ(Listed(2).attribute("searched"), "1");
        EXPECT_TRUE(
            DOM_XML_parser::GetXMLValue(Listed(2), "search_results/internet/Intertran/result/translation")
                .contains(LookupFixtures::TranslationOnPage("Intertran")));
        EXPECT_TRUE(Listed(3).attribute("searched").isEmpty());
    }
}

// What the options dialog tells of a search of the list is what the search does: it speaks of the
// service alone exactly when two questions or more are searched, which leaves the engines unasked;
// a chosen row too incomplete to be searched counts for nothing.
TEST_F(SearchWindow, TheOptionsDialogTellsOfABatchExactlyWhenTheSearchAsksNoEngine) {
    WriteArchive("TranslationEngines.xml", "<version>1.84</version>",
                 "<fra><ita><Intertran type='MT'/></ita></fra>");
    const struct {
        const char* name;
        QString rows;
        bool batch;
    } cases[] = {
        {"one complete, one incomplete", Question("maison", "fra", "ita") + Question("Garten", "deu", ""),
         false},
        {"two complete", Question("maison", "fra", "ita") + Question("jardin", "fra", "ita"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.rows);
        SelectRows({0, 1});
        const qsizetype askedBefore = EngineTargets().size();

        ModalBoxes boxes;
        Click(main->CommandButton_Search);

        const bool told = boxes.texts.contains(ModalAnswer::asShown(OwnText("BatchOnlyTreva")));
        EXPECT_EQ(told, c.batch) << boxes.texts.join(" | ").toStdString();
        EXPECT_EQ(EngineTargets().size() == askedBefore, told);
        EXPECT_EQ(Listed(1).attribute("searched"), "1");
    }
}

// A search of the list searches the rows chosen. When the shown row's choice was taken away
// before, the page shows afterwards a question that was searched, current and chosen, with its
// marks and the buttons that apply to the rows chosen; not the question left unsearched.
TEST_F(SearchWindow, AfterASearchOfTheListThePageShowsAQuestionSearched) {
    const struct {
        const char* name;
        QPushButton* TrevaMain::*button;
    } buttons[] = {
        {"Search", &TrevaMain::CommandButton_Search},
        {"S", &TrevaMain::CommandButton_QuickSearch},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        Start(Question("Haus") + Question("Hof") + Question("Dach"));
        SelectRows({0, 1});
        QTreeWidget* list = main->ListBox_Questions;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(list->topLevelItem(0)).center());
        ASSERT_EQ(ListRows::SelectedRows(list), QList<int>{1});
        ASSERT_EQ(DOM_XML_parser::GetXMLValue(main->ActiveNewQuestionNode, "term"), "Haus");

        {
            ModalBoxes boxes;
            Click((*main).*b.button);
        }

        ASSERT_EQ(Listed(2).attribute("searched"), "1");
        ASSERT_TRUE(Listed(1).attribute("searched").isEmpty());
        EXPECT_EQ(ListRows::SelectedRows(list), QList<int>{1});
        EXPECT_EQ(ListRows::ChosenRow(list), 1);
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(main->ActiveNewQuestionNode, "term"), "Hof");
        EXPECT_TRUE(main->TextBox_QuestionNewQues->Text().contains("Hof"))
            << main->TextBox_QuestionNewQues->Text().toStdString();
        EXPECT_TRUE(Mark(1).startsWith("S")) << Mark(1).toStdString();
        for (QPushButton* button : {main->CommandButton_Search, main->CommandButton_QuickSearch,
                                    main->CommandButton_MoveToArchive, main->CommandButton_DeleteRequest})
            EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        Grab(main.get(), QString("after-list-search-") + b.name);
    }
}

// A listed question being edited is searched as itself, whichever way the quick search is
// asked for: it takes the edits and the results, and stays the shown row. The entry question
// behind the controls is not it: after an earlier search it belongs to no archive, and results
// stored there were lost while the log spoke of success.
TEST_F(SearchWindow, AQuickSearchWhileEditingAListedQuestionSearchesAndFilesThatQuestion) {
    service.addSearchMatches("Haus", GlossaryHit);
    Start(Question("Haus") + Question("Baum"));
    // An earlier search: the entered question is filed as the list's last row.
    Enter("Boot", "deu", "eng");
    QTest::keyClick(main->TextBox_TermAsked, Qt::Key_F6);
    ASSERT_EQ(main->ListBox_Questions->topLevelItemCount(), 3);
    ASSERT_EQ(service.requestCount(), 1);

    const struct {
        const char* how;
        std::function<void()> ask;
    } ways[] = {
        {"Ctrl+S", [this] { QTest::keyClick(main->TextBox_ContextAsked, Qt::Key_S, Qt::ControlModifier); }},
        {"F6", [this] { QTest::keyClick(main->TextBox_ContextAsked, Qt::Key_F6); }},
        {"button", [this] { Click(main->CommandButton_QuickSearchSingle); }},
    };
    int requests = 1;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        SelectRows({0});
        Click(main->CommandButton_EditQuestion);
        ASSERT_EQ(main->TextBox_TermAsked->text(), "Haus");
        main->TextBox_ContextAsked->setFocus();
        QTest::keyClick(main->TextBox_ContextAsked, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(main->TextBox_ContextAsked, QString("+") + way.how);

        ModalBoxes boxes;
        way.ask();
        EXPECT_TRUE(boxes.titles.isEmpty()) << boxes.titles.join(", ").toStdString();
        EXPECT_EQ(service.requestCount(), ++requests);
        const QDomElement sent =
            DOM_XML_parser::GetXMLNode(service.lastRequest().documentElement(), "body/question");
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(sent, "term"), "Haus");
        EXPECT_TRUE(sent.nextSiblingElement("question").isNull());

        // Nothing new is filed; the edited question has its edits and its results, and is shown.
        QStringList terms;
        for (int row = 0; row < main->ListBox_Questions->topLevelItemCount(); ++row)
            terms << main->ListBox_Questions->topLevelItem(row)->text(0);
        EXPECT_EQ(terms, QStringList({"Haus", "Baum", "Boot"}));
        EXPECT_EQ(Mark(0), "S+");
        EXPECT_EQ(Mark(1), "");
        EXPECT_TRUE(DOM_XML_parser::GetXMLValue(Listed(1), "context").endsWith(way.how));
        EXPECT_EQ(Listed(1).attribute("searched"), "1");
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(Listed(1), "search_results/treva/glossary/answer_term_gloss"),
                  "house");
        EXPECT_TRUE(Listed(2).attribute("searched").isEmpty());
        EXPECT_EQ(main->ListBox_Questions->currentIndex().row(), 0);
        EXPECT_EQ(main->ActiveNewQuestionNode, Listed(1));
        EXPECT_EQ(Rows(main->ListBox_Treva), QStringList{"+ | |Haus|  ->  house"});
        EXPECT_TRUE(TextElements::MessageText().contains("\"Haus\""));
    }
}

// With two rows selected and the second in edit mode, either single-search button searches the
// question being edited: alone, and at the dictionaries too. The other selected row is left as
// it was, and the options dialog does not tell of a batch that searches only the service.
TEST_F(SearchWindow, BothSingleSearchButtonsSearchTheQuestionBeingEditedAlone) {
    Start(Question("Haus") + Question("Baum"));
    const struct {
        const char* button;
        QPushButton* TrevaMain::*member;
    } buttons[] = {
        {"S", &TrevaMain::CommandButton_QuickSearchSingle},
        {"Search", &TrevaMain::CommandButton_SearchSingle},
    };
    int requests = 0;
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        SelectRows({0, 1});
        Click(main->CommandButton_EditQuestion);
        ASSERT_EQ(main->TextBox_TermAsked->text(), "Baum");
        ASSERT_EQ(main->ListBox_Questions->selectedItems().size(), 2);

        ModalBoxes boxes;
        Click((*main).*b.member);

        EXPECT_EQ(boxes.texts, QStringList());
        EXPECT_EQ(service.requestCount(), ++requests);
        const QDomElement sent =
            DOM_XML_parser::GetXMLNode(service.lastRequest().documentElement(), "body/question");
        EXPECT_EQ(DOM_XML_parser::GetXMLValue(sent, "term"), "Baum");
        EXPECT_TRUE(sent.nextSiblingElement("question").isNull());
        // The dictionaries of the pair were asked for it, and what they found is stored in it.
        EXPECT_EQ(ConnectionRequestsUpperBound(), 3);
        EXPECT_FALSE(DOM_XML_parser::GetXMLNode(Listed(2), "search_results/internet/LEO").isNull());
        EXPECT_EQ(Mark(1), "S+");
        EXPECT_TRUE(Listed(1).attribute("searched").isEmpty());
        EXPECT_EQ(Mark(0), "");
    }
}

// A single search whose question is not filed (the service refused it) leaves the typed question
// where it was typed: the list's last row, another question, does not take its place.
TEST_F(SearchWindow, ASingleSearchThatIsNotFiledKeepsTheTypedQuestionShown) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", "False"));
    service.refuseSearch("Haus", "The term is too short.");
    Start(Question("Baum") + Question("Boot"));
    Enter("Haus", "deu", "eng");
    ASSERT_FALSE(main->TextBox_QuestionNewQues->isVisible());

    ModalBoxes boxes;
    Click(main->CommandButton_QuickSearchSingle);

    ASSERT_EQ(service.requestCount(), 1);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(main->NewQuestionEnteredNode, "searched"), "1");
    EXPECT_EQ(main->ListBox_Questions->topLevelItemCount(), 2);
    EXPECT_TRUE(main->ListBox_Questions->selectedItems().isEmpty());
    EXPECT_EQ(main->TextBox_TermAsked->text(), "Haus");
    EXPECT_FALSE(main->TextBox_QuestionNewQues->isVisible());
    EXPECT_TRUE(main->CommandButton_QuickSearchSingle->isEnabled());
    EXPECT_TRUE(main->CommandButton_AddToList->isEnabled());
}

// The entered question, searched but not filed, then added to the list: its row shows it as
// stored, its term without the blanks typed around it and marked as searched, so that it can go
// to the archive at once.
TEST_F(SearchWindow, AQuestionAddedAfterASearchShowsInItsRowAsStored) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", "False"));
    service.refuseSearch("Haus", "The term is too short.");
    Start();
    Enter("  Haus ", "deu", "eng");
    {
        ModalBoxes boxes;
        Click(main->CommandButton_QuickSearchSingle);
    }
    ASSERT_EQ(service.requestCount(), 1);
    ASSERT_EQ(main->ListBox_Questions->topLevelItemCount(), 0);

    Click(main->CommandButton_AddToList);

    ASSERT_EQ(main->ListBox_Questions->topLevelItemCount(), 1);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(Listed(1), "term"), "Haus");
    EXPECT_EQ(Listed(1).attribute("searched"), "1");
    EXPECT_EQ(Rows(main->ListBox_Questions), QStringList{"Haus | S-"});
    SelectRows({0});
    EXPECT_TRUE(main->CommandButton_MoveToArchive->isEnabled());
}

// The log line of an engine's fate.
QString EngineLine(const QString& engine, const char* key) {
    return OwnText(key).replace("{v1}", engine);
}

// A port on the loopback where nothing listens.
quint16 ClosedPort() {
    QTcpServer server;
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost));
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

TEST_F(SearchWindow, WithNoEngineReachableTheSearchIsReportedAsFailedAndNothingIsStored) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "InternetSearch", "True"));
    Start();
    // Success messages off: a failure is told all the same.
    Enter("Haus", "deu", "eng");
    LookupFixtures::UseLoopbackProxy(ClosedPort());

    ModalBoxes boxes;
    Click(main->CommandButton_QuickSearchSingle);

    EXPECT_EQ(proxy.requests().size(), 0);
    // Not listed as searched, nothing stored that would read as a hit.
    EXPECT_EQ(main->ListBox_Questions->topLevelItemCount(), 0);
    EXPECT_TRUE(DOM_XML_parser::GetXMLValue(main->NewQuestionEnteredNode, "searched").isEmpty());
    EXPECT_TRUE(main->NewQuestionEnteredNode.firstChildElement("search_results").isNull());
    const QString log = boxes.texts.join('\n');
    EXPECT_TRUE(log.contains(ModalAnswer::asShown(OwnText("SearchFailed")))) << log.toStdString();
    for (const char* engine : {"Google", "LEO", "google", "yahoo"})
        EXPECT_TRUE(log.contains(EngineLine(engine, "EngineFailed"))) << engine;
    EXPECT_FALSE(log.contains(OwnText("SearchedSuccess")));
}

TEST_F(SearchWindow, EnginesThatFailOrFindNothingAreToldAndLeaveNoEmptyResult) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "InternetSearch", "True"));
    answers.insert("translate.google.com", Hangup());
    answers.insert("dict.leo.org", LoopbackHttpServer::text("<html><body>No entries.</body></html>"));
    answers.insert("search.yahoo.com", Hangup());
    answers.insert("www.google.com", LoopbackHttpServer::text("<html><body>Nothing here.</body></html>"));
    Start();
    main->CheckBox_SuccessMessage->setChecked(true);
    Enter("Haus", "deu", "eng");

    ModalBoxes boxes;
    Click(main->CommandButton_QuickSearchSingle);

    // The service found nothing and no engine gave a result: searched, without results.
    ASSERT_EQ(main->ListBox_Questions->topLevelItemCount(), 1);
    EXPECT_EQ(Mark(0), "S-");
    EXPECT_EQ(Listed(1).attribute("searched"), "1");
    EXPECT_TRUE(Listed(1).firstChildElement("search_results").isNull());
    for (QTreeWidget* list : {main->ListBox_Internet, main->ListBox_ResultLinks, main->ListBox_ResultEngines})
        EXPECT_EQ(list->topLevelItemCount(), 0) << list->objectName().toStdString();
    // The log tells each engine's fate.
    ASSERT_EQ(boxes.texts.size(), 1);
    const QString log = boxes.texts[0];
    EXPECT_TRUE(log.contains(ModalAnswer::asShown(OwnText("SearchedNoResults")))) << log.toStdString();
    EXPECT_TRUE(log.contains(EngineLine("Google", "EngineFailed"))) << log.toStdString();
    EXPECT_TRUE(log.contains(EngineLine("LEO", "EngineNothingFound"))) << log.toStdString();
    EXPECT_TRUE(log.contains(EngineLine("google", "EngineNothingFound"))) << log.toStdString();
    EXPECT_TRUE(log.contains(EngineLine("yahoo", "EngineFailed"))) << log.toStdString();
}

// The service found nothing and not one dictionary or search engine could be reached: that is no
// "no results", and the headline says so above the failures. The row mark is the service's.
TEST_F(SearchWindow, WhenEveryWebSourceFailsTheHeadlineSaysTheyCouldNotBeReached) {
    SearchTheWebInVain();
    for (const int language : {0, 1}) {
        StartIn(language);
        main->CheckBox_SuccessMessage->setChecked(true);
        Enter("Haus", "deu", "eng");

        ModalBoxes boxes;
        boxes.grabAs = "search-web-unreachable";
        Click(main->CommandButton_QuickSearchSingle);

        ASSERT_EQ(main->ListBox_Questions->topLevelItemCount(), 1) << language;
        EXPECT_EQ(Mark(0), "S-") << language;
        EXPECT_EQ(Listed(1).attribute("searched"), "1") << language;
        ASSERT_EQ(boxes.texts.size(), 1) << language;
        const QString log = boxes.texts[0];
        const QString headline = ModalAnswer::asShown(OwnText("SearchWebUnreachable"));
        ASSERT_TRUE(log.contains(headline)) << log.toStdString();
        EXPECT_FALSE(log.contains(ModalAnswer::asShown(OwnText("SearchedNoResults")))) << log.toStdString();
        // Each failure below the headline, by its cause in the member's words: no error number.
        const QString cause = TextElements::GetText(language, "Dialog_Connect", "ErrNoResponse");
        for (const char* engine : {"Google", "LEO", "google", "yahoo"})
            EXPECT_GT(log.indexOf(EngineLine(engine, "EngineFailed") + " - " + cause), log.indexOf(headline))
                << engine << " " << language << " " << log.toStdString();
        const QString connectionError =
            TextElements::GetText(language, "Dialog_Connect", "ConnError").section('\r', 0, 0);
        EXPECT_FALSE(log.contains(connectionError)) << log.toStdString();
        // No blank lines below the last one make the box taller.
        EXPECT_FALSE(log.endsWith('\n')) << log.toStdString();
    }
}

// The service found something and not one dictionary or search engine could be reached: the
// service's hits are stored and shown, and the failures are told as such, with success messages
// off too.
TEST_F(SearchWindow, ServiceHitsDoNotHideThatEveryWebSourceFailed) {
    service.addSearchMatches("Haus", GlossaryHit);
    SearchTheWebInVain();
    for (const int language : {0, 1}) {
        StartIn(language);
        Enter("Haus", "deu", "eng");

        ModalBoxes boxes;
        boxes.grabAs = "search-service-hits-web-failed";
        Click(main->CommandButton_QuickSearchSingle);

        ASSERT_EQ(main->ListBox_Questions->topLevelItemCount(), 1) << language;
        EXPECT_EQ(Mark(0), "S+") << language;
        EXPECT_EQ(Rows(main->ListBox_Treva), QStringList{"+ | |Haus|  ->  house"}) << language;
        EXPECT_EQ(main->ListBox_Internet->topLevelItemCount(), 0) << language;
        ASSERT_EQ(boxes.texts.size(), 1) << language;
        const QString report = boxes.texts[0];
        const QString headline = ModalAnswer::asShown(OwnText("SearchWebFailed"));
        ASSERT_TRUE(report.contains(headline)) << report.toStdString();
        EXPECT_FALSE(report.contains(ModalAnswer::asShown(OwnText("SearchedSuccess"))))
            << report.toStdString();
        for (const char* engine : {"Google", "LEO", "google", "yahoo"})
            EXPECT_GT(report.indexOf(EngineLine(engine, "EngineFailed")), report.indexOf(headline))
                << engine << " " << language;
        EXPECT_EQ(boxes.icons, QList<QMessageBox::Icon>{QMessageBox::Critical}) << language;
        EXPECT_EQ(boxes.titles,
                  QStringList{TextElements::GetMsgBoxTitle(TextElements::TitleError, language)});
    }
}

TEST_F(SearchWindow, AnEngineThatFailsKeepsTheResultsItGaveBefore) {
    answers.insert("dict.leo.org", Hangup());
    answers.insert("translate.google.com", LoopbackHttpServer::text("<html><body></body></html>"));
    const QString stored = "<search_results><internet><LEO url='old'><result><translation>old house"
                           "</translation></result></LEO><Google url='old'><result><translation>old"
                           "</translation></result></Google></internet></search_results>";
    Start(Question("Haus", "deu", "eng", stored, " searched='1'"));
    SelectRows({0});

    ModalBoxes boxes;
    Click(main->CommandButton_QuickSearch);

    // LEO did not answer: its results stay. Google answered with nothing: its old results go.
    const QDomElement q = Listed(1);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(q, "search_results/internet/LEO/result/translation"), "old house");
    EXPECT_TRUE(DOM_XML_parser::GetXMLNode(q, "search_results/internet/Google").isNull());
    EXPECT_EQ(Mark(0), "S+");
}

// A machine-translation site that answers with a page of a megabyte where its translation belongs
// gave no translation: nothing of it is stored, the query counts as failed, told by its reason, and
// the translation stored before stays. A dictionary that gives its result for a common word as a
// table of 200 rows gave its result: the table is stored whole, in place of the one before.
TEST_F(SearchWindow, AMachineTranslationPageOfAMegabyteKeepsTheEarlierResultAndADictionarysTableIsStored) {
    answers.insert("translate.google.com",
                   LoopbackHttpServer::text("<html><body><p>This text has been automatically translated</p>"
                                            "<TEXTAREA name=q rows=5>" +
                                            QByteArray("the house ").repeated(100000) +
                                            "</TEXTAREA></body></html>"));
    QByteArray rows;
    for (int row = 1; row <= 200; ++row)
        rows += "<tr><TD WIDTH=\"4%\">\n</TD><td>house " + QByteArray::number(row) + "</td><td>das Haus " +
                QByteArray::number(row) + "</td></tr>\n";
    answers.insert("dict.leo.org",
                   LoopbackHttpServer::text("<html><body><!-- Ergebnisse # --><TABLE border=0 width=\"100%\">"
                                            "<tr><th colspan=2>Englisch</th><th>Deutsch</th></tr>\n" +
                                                rows + "</TABLE></body></html>",
                                            "text/html; charset=iso-8859-1"));
    const QString stored = "<search_results><internet><LEO url='old'><result><translation>old house"
                           "</translation></result></LEO><Google url='old'><result><translation>the old house"
                           "</translation></result></Google></internet></search_results>";
    Start(Question("Haus", "deu", "eng", stored, " searched='1'"));
    main->CheckBox_SuccessMessage->setChecked(true);
    SelectRows({0});

    {
        ModalBoxes boxes;
        Click(main->CommandButton_QuickSearch);
    }

    const QDomElement q = Listed(1);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(q, "search_results/internet/Google/result/translation"),
              "the old house");
    EXPECT_EQ(DOM_XML_parser::GetXMLNode(q, "search_results/internet/Google").attribute("url"), "old");
    const QString table = DOM_XML_parser::GetXMLValue(q, "search_results/internet/LEO/result/translation");
    EXPECT_GT(table.size(), TranslationEngines::MaxTranslationLength);
    EXPECT_TRUE(table.contains("house 1\r\ndas Haus 1\r\n")) << table.left(40).toStdString();
    EXPECT_TRUE(table.contains("house 200\r\ndas Haus 200")) << table.right(40).toStdString();

    // Searched again while the dictionary finds nothing, the log is shown: it tells the site's
    // failure and why, and the translation stored before still stays.
    answers.insert("dict.leo.org", LoopbackHttpServer::text("<html><body>No entries.</body></html>"));
    SelectRows({0});
    ModalBoxes boxes;
    Click(main->CommandButton_QuickSearch);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(Listed(1), "search_results/internet/Google/result/translation"),
              "the old house");
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(
        boxes.texts[0].contains(EngineLine("Google", "EngineFailed") + " - " + OwnText("TranslationTooLong")))
        << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(EngineLine("LEO", "EngineNothingFound")))
        << boxes.texts[0].toStdString();
}

// A dictionary's page that is read as XML and passes a bound of the XML reader gives nothing: the
// log tells the dictionary as failed with the bound's reason, in the interface language, as it tells
// a page that never came. Past the bound on nodes (8 MB of elements with 256 attributes each, refused
// before the page is cut and converted) and past the bound on one element's attributes (refused by
// the parse); the dictionary's real page still gives its rows.
TEST_F(SearchWindow, ADictionaryPagePastABoundIsToldWithTheBoundsReasonInTheInterfaceLanguage) {
    const auto element = [](int attributes) {
        QByteArray element = "<x";
        for (int k = 0; k < attributes; ++k)
            element += " a" + QByteArray::number(k) + "=\"\"";
        return element + "/>";
    };
    const auto page = [](const QByteArray& rest) {
        return "<html><body><b>Results:</b> 1<table border=0>"
               "<tr><td vAlign=top>N</td><td align=left>das Haus</td></tr>" +
               rest + "</table></body></html>";
    };
    const QByteArray manyNodes = page(element(256).repeated(8 * 1000 * 1000 / element(256).size()));
    const QByteArray manyAttributes = page(element(DOM_XML_parser::MaxAttributes + 1));
    const struct {
        const char* name;
        int language;
        QByteArray page;   // empty: the real page
        const char* bound; // the reason's key, empty for none
        qsizetype limit;
    } cases[] = {
        {"8 MB of attributes, English", 0, manyNodes, "XmlTooManyNodes", DOM_XML_parser::MaxNodes},
        {"8 MB of attributes, German", 1, manyNodes, "XmlTooManyNodes", DOM_XML_parser::MaxNodes},
        {"an element of too many attributes, German", 1, manyAttributes, "XmlTooManyAttributes",
         DOM_XML_parser::MaxAttributes},
        {"the real page, German", 1, {}, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        if (!c.page.isEmpty())
            answers.insert("www.ectaco.com", LoopbackHttpServer::text(c.page, "text/html; charset=utf-8"));
        WriteArchive("TranslationEngines.xml", "<version>1.84</version>",
                     "<deu><eng><Ectaco type='DIC'/></eng></deu>");
        StartIn(c.language);
        Enter("Haus", "deu", "eng");
        {
            // A failure is told: the log is shown.
            ModalBoxes boxes;
            Click(main->CommandButton_QuickSearchSingle);
            ASSERT_EQ(boxes.texts.size(), *c.bound ? 1 : 0);
        }
        const QString log = TextElements::MessageText();
        const QString stored =
            DOM_XML_parser::GetXMLValue(Listed(1), "search_results/internet/Ectaco/result/translation");
        if (*c.bound) {
            const QString reason = TextElements::GetText(c.language, "Dialog_MorvTreva", "XmlErrorLead") +
                                   " " +
                                   TextElements::GetText(c.language, "Miscellaneous", c.bound)
                                       .replace("{v1}", QString::number(c.limit));
            EXPECT_TRUE(log.contains(EngineLine("Ectaco", "EngineFailed") + " - " + reason))
                << log.toStdString();
            EXPECT_EQ(stored, "");
        } else {
            EXPECT_TRUE(log.contains(EngineLine("Ectaco", "EngineFound"))) << log.toStdString();
            EXPECT_TRUE(stored.contains("das Haus")) << stored.toStdString();
        }
        if (c.language == 1) {
            EXPECT_FALSE(log.contains("XML error")) << log.toStdString();
        }
    }
}

// A two-way lookup whose forward page fails while the reverse one answers: the forward direction
// keeps what it gave before, the reverse replaces its own. For a dictionary and a search engine.
TEST_F(SearchWindow, AForwardPageThatFailsKeepsItsResultsWhileTheReverseAnswers) {
    const struct {
        const char* name;
        bool dictionary;
        QString forward; // what only the forward query's address holds
        QString stored;
    } cases[] = {
        {"a dictionary", true, "searchLoc=1&",
         "<search_results><internet><LEO url='oldF'><result><translation>old forward</translation></result>"
         "</LEO><LEO_2 url='oldR'><result><translation>old reverse</translation></result></LEO_2>"
         "</internet></search_results>"},
        {"a search engine", false, "lr=lang_de",
         "<search_results><internet_search><results>"
         "<result link='http://old-forward.example/' title='F' hits='1' engines='Google,1'/></results>"
         "<engines><google url='oldF' no='1'/><google_2 url='oldR' no='0'/></engines>"
         "</internet_search></search_results>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", c.dictionary ? "True" : "False"));
        EXPECT_TRUE(Variables::SaveSetting("Search", "InternetBidirectional", "True"));
        EXPECT_TRUE(Variables::SaveSetting("Search", "InternetSearch", c.dictionary ? "False" : "True"));
        EXPECT_TRUE(Variables::SaveSetting("Search", "InternetSearchBothLangs", "True"));
        WriteArchive("TranslationEngines.xml", "<version>1.84</version>",
                     "<deu><eng><LEO type='DIC'/></eng></deu>");
        WriteArchive("InternetSearchEngines.xml", "<version>0.92</version>", "<google type='engine'/>");
        proxy.setHandler([this, forward = c.forward](const LoopbackHttpServer::Request& request) {
            const QString host = request.url().host();
            if (host == "127.0.0.1") {
                const qsizetype path = request.target.indexOf('/', request.target.indexOf("//") + 2);
                return service.handle(request.method, request.target.mid(path));
            }
            return request.target.contains(forward.toLatin1()) ? Hangup() : LookupFixtures::EnginePage(host);
        });
        Start(Question("Haus", "deu", "eng", c.stored, " searched='1'"));
        SelectRows({0});
        {
            ModalBoxes boxes;
            Click(main->CommandButton_QuickSearch);
        }
        const QDomElement q = Listed(1);
        if (c.dictionary) {
            EXPECT_EQ(DOM_XML_parser::GetXMLNode(q, "search_results/internet/LEO").attribute("url"), "oldF");
            EXPECT_EQ(DOM_XML_parser::GetXMLValue(q, "search_results/internet/LEO/result/translation"),
                      "old forward");
            const QDomElement reverse = DOM_XML_parser::GetXMLNode(q, "search_results/internet/LEO_2");
            EXPECT_TRUE(reverse.attribute("url").contains("searchLoc=-1"))
                << reverse.attribute("url").toStdString();
            EXPECT_NE(DOM_XML_parser::GetXMLValue(reverse, "result/translation"), "old reverse");
        } else {
            const QString engines = "search_results/internet_search/engines/";
            EXPECT_EQ(DOM_XML_parser::GetXMLNode(q, engines + "google").attribute("url"), "oldF");
            const QDomElement reverse = DOM_XML_parser::GetXMLNode(q, engines + "google_2");
            EXPECT_TRUE(reverse.attribute("url").contains("lr=lang_en"))
                << reverse.attribute("url").toStdString();
            EXPECT_NE(reverse.attribute("no"), "0");
            QStringList links;
            const QDomElement results =
                DOM_XML_parser::GetXMLNode(q, "search_results/internet_search/results");
            for (QDomElement r = results.firstChildElement(); !r.isNull(); r = r.nextSiblingElement())
                links << r.attribute("link");
            EXPECT_TRUE(links.contains("http://old-forward.example/")) << links.join(' ').toStdString();
            EXPECT_GT(links.size(), 1);
        }
        EXPECT_EQ(Mark(0), "S+");
    }
}

// The question being answered searched again: what a dictionary gave the first time stays when
// its page does not come the next time, and the dictionaries' results stay when they are not
// chosen at all; only what answered replaces its part.
TEST_F(SearchWindow, ASearchAgainOfTheQuestionBeingAnsweredKeepsWhatWasNotFoundAgain) {
    WriteArchive("QuestionsToAnswer.xml", "",
                 Question("Haus", "deu", "eng", "<charset>utf-8</charset><treva_id>9</treva_id>"));
    Start();
    main->ActiveQuestionToAnswerNode = main->QuestionsToAnswerNode.firstChildElement("question");
    const QDomElement q = main->ActiveQuestionToAnswerNode;
    const auto search = [this] {
        ModalBoxes boxes;
        main->CommandButton_QuickSearchQuesToAns->click();
    };
    const auto translation = [&q](const char* engine) {
        return DOM_XML_parser::GetXMLValue(q, QString("search_results/internet/") + engine +
                                                  "/result/translation");
    };

    search();
    const QString leo = translation("LEO");
    ASSERT_FALSE(leo.isEmpty());
    ASSERT_FALSE(translation("Google").isEmpty());

    answers.insert("dict.leo.org", Hangup());
    answers.insert("translate.google.com", LoopbackHttpServer::text("<html><body></body></html>"));
    search();
    // LEO did not answer: its results stay. Google answered with nothing: its old results go.
    EXPECT_EQ(translation("LEO"), leo);
    EXPECT_TRUE(DOM_XML_parser::GetXMLNode(q, "search_results/internet/Google").isNull());

    EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", "False"));
    service.addSearchMatches("Haus", GlossaryHit);
    search();
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(q, "search_results/treva/glossary/answer_term_gloss"), "house");
    EXPECT_EQ(translation("LEO"), leo);
}

TEST_F(SearchWindow, TheBrowsersOfTheTransportStayOutOfSight) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", "False"));
    EXPECT_TRUE(Variables::SaveSetting("Search", "InternetSearch", "True"));
    WriteArchive("InternetSearchEngines.xml", "<version>0.92</version>", "<altavista type='engine'/>");
    Start(QString(), false);
    Enter("Haus", "deu", "eng");
    // The page never comes: the dialog stays up until the time-out.
    LoopbackHttpServer::Response silent;
    silent.hang = true;
    answers.insert("www.altavista.com", silent);
    EXPECT_TRUE(Variables::SaveSetting("Connection", "TimeOut", "1"));

    int browsersSeen = 0;
    QStringList shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal->objectName() != "Connecting")
            return;
        for (const QWidget* browser : modal->findChildren<QWidget*>(QRegularExpression("^WebBrowser"))) {
            ++browsersSeen;
            if (browser->isVisibleTo(modal))
                shown << browser->objectName();
        }
        if (browsersSeen == 1)
            Grab(modal, "connecting");
    });
    watch.start(20);
    ModalBoxes boxes;
    Click(main->CommandButton_QuickSearchSingle);

    EXPECT_GT(browsersSeen, 0);
    EXPECT_EQ(shown, QStringList());
}

TEST_F(SearchWindow, ASearchOfTheQuestionBeingAnsweredShowsItsResultsInEitherView) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", "False"));
    service.addSearchMatches("Haus", GlossaryHit);
    const QString answer =
        "<answers><answer><reply_id>r1</reply_id><answerer_id>301</answerer_id>"
        "<answerer_name>Carl</answerer_name><answer_term>home</answer_term></answer></answers>";
    WriteArchive("QuestionsToAnswer.xml", "",
                 Question("Haus", "deu", "eng", "<charset>utf-8</charset><treva_id>9</treva_id>" + answer));

    for (const bool classic : {true, false}) {
        SCOPED_TRACE(classic ? "classic view" : "compact view");
        EXPECT_TRUE(Variables::SaveSetting("General", "QuestionsToAnswerView", classic ? "1" : "0"));
        Start();
        main->MultiPage1->setCurrentIndex(1);
        QTreeWidget* list = main->ListBox_DownloadedQuestions;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(0)).center());
        ASSERT_FALSE(main->ActiveQuestionToAnswerNode.isNull());
        // The compact view stands as it was before the question was chosen.
        if (!classic)
            main->ListBox_AnswersQuesToAns->clear();

        ModalBoxes boxes;
        main->CommandButton_QuickSearchQuesToAns->click();

        // What was found is on screen: the classic view, which has no result lists, gives way to
        // the compact one, which shows the question again with its answers and results.
        EXPECT_TRUE(main->Frame_QuestionQuesToAns->isVisible());
        EXPECT_FALSE(main->Frame_Answer->isVisible());
        EXPECT_TRUE(main->MultiPage_ResultsQuesToAns->isVisible());
        EXPECT_EQ(Rows(main->ListBox_TrevaQuesToAns), QStringList{"+ | |Haus|  ->  house"});
        EXPECT_TRUE(main->ListBox_TrevaQuesToAns->isVisible());
        EXPECT_EQ(main->ListBox_AnswersQuesToAns->topLevelItemCount(), 1);
        EXPECT_TRUE(main->TextBox_QuestionQuesToAns->Text().contains("Haus"));
        Grab(main.get(), QString("answering-searched-") + (classic ? "classic" : "compact"));
        main.reset();
    }
}

// The question being answered searched again from the classic view, which the service refuses:
// the view shows the question again with the answer and the review the member had chosen, not
// with the first of each.
TEST_F(SearchWindow, ASearchOfTheQuestionBeingAnsweredKeepsTheChosenAnswerAndReviewOfTheClassicView) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", "False"));
    EXPECT_TRUE(Variables::SaveSetting("General", "QuestionsToAnswerView", "1"));
    service.refuseSearch("Haus", "The term is too short.");
    const QString answers =
        "<answers><answer><reply_id>r1</reply_id><answerer_id>301</answerer_id>"
        "<answer_term>home</answer_term></answer><answer><reply_id>r2</reply_id><answerer_id>302</"
        "answerer_id>"
        "<answer_term>house</answer_term><votes><vote><voter_id>303</voter_id><voter_name>Carl</voter_name>"
        "<agreement>agree</agreement></vote><vote><voter_id>304</voter_id><voter_name>Dora</voter_name>"
        "<agreement>disagree</agreement></vote></votes></answer></answers>";
    WriteArchive("QuestionsToAnswer.xml", "",
                 Question("Haus", "deu", "eng", "<charset>utf-8</charset><treva_id>9</treva_id>" + answers));
    Start();
    main->MultiPage1->setCurrentIndex(1);
    for (const auto& [list, row] : {std::pair{main->ListBox_DownloadedQuestions, 0},
                                    std::pair{main->ListBox_Answers, 1}, std::pair{main->ListBox_Votes, 1}})
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->topLevelItem(row)).center());
    ASSERT_EQ(main->TextBox_User->text(), "Dora");

    ModalBoxes boxes;
    Click(main->CommandButton_QuickSearchQuesToAns);

    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("The term is too short."));
    EXPECT_TRUE(main->Frame_Answer->isVisible());
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(main->ActiveAnswerNode, "reply_id"), "r2");
    EXPECT_EQ(main->ListBox_Answers->currentIndex().row(), 1);
    EXPECT_EQ(DOM_XML_parser::GetXMLValue(main->ActiveVoteNode, "voter_id"), "304");
    EXPECT_EQ(main->ListBox_Votes->currentIndex().row(), 1);
    EXPECT_EQ(main->TextBox_User->text(), "Dora");
}

// A login the service refuses while dictionaries were asked: what they found is stored, and the
// user is told in one box, the log followed by the question whether to register.
TEST_F(SearchWindow, ARefusedLoginKeepsTheDictionaryResultsAndIsTold) {
    EXPECT_TRUE(Variables::SaveSetting(
        "General", "2", StringsFunctions::ScrambleText(1, "wrong", 0, ServiceConfig::CredentialKey)));
    Start();
    main->TextBox_Password->setText("wrong");
    Enter("Haus", "deu", "eng");

    ModalBoxes boxes;
    Click(main->CommandButton_QuickSearchSingle);

    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join("|").toStdString();
    const QString told = boxes.texts[0];
    EXPECT_TRUE(told.startsWith(ModalAnswer::asShown(OwnText("TermSearched")))) << told.toStdString();
    EXPECT_TRUE(told.contains(ModalAnswer::asShown(OwnText("SearchServiceFailed")))) << told.toStdString();
    EXPECT_TRUE(told.contains(EngineLine("LEO", "EngineFound"))) << told.toStdString();
    EXPECT_TRUE(told.endsWith(ModalAnswer::asShown(OwnText("AuthenticationError")))) << told.toStdString();
    EXPECT_EQ(boxes.titles, QStringList{TextElements::GetMsgBoxTitle(TextElements::TitleQuestion, 0)});
    EXPECT_EQ(MessageBoxUnicode::MessageAnswer(), MessageBoxUnicode::IdNo);
    // The results stay on the asking page.
    EXPECT_EQ(main->MultiPage1->currentIndex(), 0);
    ASSERT_EQ(main->ListBox_Questions->topLevelItemCount(), 1);
    EXPECT_EQ(Mark(0), "S+");
    EXPECT_TRUE(DOM_XML_parser::GetXMLNode(Listed(1), "search_results/treva").isNull());
    EXPECT_TRUE(DOM_XML_parser::GetXMLValue(Listed(1), "search_results/internet/LEO/result/translation")
                    .contains("Zuhause"));
}

// A search beside dictionaries whose service reply cannot be read, or never came whole (a gateway's
// page in its place), goes on: the dictionaries' results are stored, and the one box, the search's
// log, says so with what became of the service's part and its cause, never that nothing changed.
// What the service, or a gateway in its place, wrote is one field of a line of the search's log
// beside the dictionaries: its line breaks write no line that reads as the log's own, and its
// directions end with it.
TEST_F(SearchWindow, TheServicesOrAGatewaysWordsAreOneFieldOfTheLog) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", "True"));
    const QString success = OwnText("SearchedSuccess");
    const QString words = "Closed" + QString(QChar(0x202e)) + "\u05d0";
    for (const bool gateway : {false, true}) {
        SCOPED_TRACE(gateway ? "a gateway's page" : "the service's message");
        service.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::ServiceMessage, words + "\n" + success);
        proxy.setHandler([&](const LoopbackHttpServer::Request& request) {
            const QString host = request.url().host();
            if (host != "127.0.0.1")
                return LookupFixtures::EnginePage(host);
            if (!gateway)
                return Served(service, request);
            LoopbackHttpServer::Response page = LoopbackHttpServer::text(
                ("<html><body><p>" + words + "</p><p>" + success + "</p></body></html>").toUtf8(), "text/html");
            page.status = 502;
            return page;
        });
        Start();
        Enter("Haus", "deu", "eng");

        ModalBoxes boxes;
        Click(main->CommandButton_QuickSearchSingle);

        const QString log = TextElements::MessageText();
        const QStringList lines = log.split(QRegularExpression("[\r\n\u2028\u2029]"));
        EXPECT_FALSE(lines.contains(success)) << log.toStdString();
        const QStringList told = lines.filter("Closed");
        ASSERT_EQ(told.size(), 1) << log.toStdString();
        EXPECT_TRUE(EndsItsDirections(told[0], QFont())) << told[0].toStdString();
        main.reset();
    }
}

TEST_F(SearchWindow, AServiceReplyUnreadableOrCutBesideDictionariesIsLoggedWithItsCause) {
    const struct {
        const char* name;
        bool gateway;
        const char* key;
        QString cause;
    } cases[] = {
        {"unreadable", false, "ReplyUnreadable", OwnText("XmlErrorLead")},
        {"a gateway's page", true, "SentNoReply", "upstream timed out"},
    };
    std::optional<TrevaServiceStandIn> fresh;
    bool gateway = false;
    ServeCases(fresh, &gateway);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh.emplace();
        fresh->addMember({"anna", "s3cret", "4711", "Anna"});
        fresh->setMisbehaviour(TrevaServiceStandIn::Misbehaviour::BrokenXml);
        gateway = c.gateway;
        EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", "True"));
        Start();
        Enter("Haus", "deu", "eng");

        ModalBoxes boxes;
        Click(main->CommandButton_QuickSearchSingle);

        ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join("|").toStdString();
        const QString told = boxes.texts[0];
        EXPECT_TRUE(told.contains(ModalAnswer::asShown(OwnText("SearchServiceFailed"))))
            << told.toStdString();
        EXPECT_TRUE(told.contains(ModalAnswer::asShown(OwnText(c.key)))) << told.toStdString();
        const qsizetype cause = told.indexOf(ModalAnswer::asShown(OwnText("Cause")) + "\n\n");
        ASSERT_GE(cause, 0) << told.toStdString();
        EXPECT_GT(told.indexOf(c.cause, cause), cause) << told.toStdString();
        EXPECT_FALSE(told.contains(ModalAnswer::asShown(OwnText("NothingChanged")))) << told.toStdString();
        EXPECT_TRUE(told.contains(EngineLine("LEO", "EngineFound"))) << told.toStdString();
        ASSERT_EQ(main->ListBox_Questions->topLevelItemCount(), 1);
        EXPECT_EQ(Mark(0), "S+");
        EXPECT_TRUE(DOM_XML_parser::GetXMLValue(Listed(1), "search_results/internet/LEO/result/translation")
                        .contains("Zuhause"));
    }
}

// With success messages off, a search that failed in part is told all the same; one that only
// found nothing is not.
TEST_F(SearchWindow, FailuresAreToldWithSuccessMessagesOff) {
    const struct {
        const char* name;
        bool dictionaries;
        std::function<void(TrevaServiceStandIn&)> service;
        std::function<QString()> told; // what the one box says; empty when none may show
    } cases[] = {
        {"refused", false, [](TrevaServiceStandIn& s) { s.refuseSearch("Haus", "The term is too short."); },
         [] { return QString("The term is too short."); }},
        {"not in the reply", false,
         [](TrevaServiceStandIn& s) {
             s.setReplyBuilder("search", [&s](const QDomDocument&, const TrevaServiceStandIn::Member& m) {
                 return TrevaServiceStandIn::Reply{s.defaultHeaderXml(m), QString()};
             });
         },
         [] { return ModalAnswer::asShown(OwnText("XMLError")); }},
        {"service error beside dictionaries", true,
         [](TrevaServiceStandIn& s) { s.setMisbehaviour(TrevaServiceStandIn::Misbehaviour::ServiceMessage); },
         [] { return ModalAnswer::asShown(OwnText("SearchServiceFailed")); }},
        {"nothing found", false, [](TrevaServiceStandIn&) {}, [] { return QString(); }},
    };
    std::optional<TrevaServiceStandIn> fresh;
    ServeCases(fresh);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh.emplace();
        fresh->addMember({"anna", "s3cret", "4711", "Anna"});
        c.service(*fresh);
        EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", c.dictionaries ? "True" : "False"));
        Start();
        Enter("Haus", "deu", "eng");

        ModalBoxes boxes;
        Click(main->CommandButton_QuickSearchSingle);

        ASSERT_EQ(fresh->requestCount(), 1);
        const QString told = c.told();
        if (told.isEmpty()) {
            EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("|").toStdString();
            continue;
        }
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].contains(told)) << boxes.texts[0].toStdString();
        EXPECT_FALSE(boxes.texts[0].contains(ModalAnswer::asShown(OwnText("SearchedSuccess"))));
        // A failure is told as an error.
        EXPECT_EQ(boxes.icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
        EXPECT_EQ(boxes.titles, QStringList{TextElements::GetMsgBoxTitle(TextElements::TitleError, 0)});
    }
}

} // namespace

// A page that a proxy or a server sends with a status that is no success: it holds what the
// scrapers look for, a translation-like text and a result link of each search engine's layout.
LoopbackHttpServer::Response ErrorPage(int status) {
    LoopbackHttpServer::Response page = LoopbackHttpServer::text(
        "<html><body><h1>Error response</h1><p>Error code: " + QByteArray::number(status) +
        "</p><p class=g><a href=\"http://error.example/\">Error</a>"
        "<ol><li><p><a href=\"http://rds.yahoo.com/*http://error.example/\">Error</a></ol></body></html>");
    page.status = status;
    return page;
}

// A fetch whose status is no success failed, whatever page came with it: no engine reads the
// error page, and each is told as failed with the status. Through a proxy that answers "502" for
// every outside host nothing but the service answers; beside engines that answer, one failing by
// its status is told among them.
TEST_F(SearchWindow, AFetchAnsweredWithAnErrorStatusIsAFailureForEveryEngine) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "InternetSearch", "True"));
    WriteArchive("TranslationEngines.xml", "<version>1.84</version>",
                 "<deu><eng><FreeTranslation type='MT'/><LEO type='DIC'/></eng></deu>");
    const QStringList hosts = {"www.freetranslation.com", "dict.leo.org", "www.google.com",
                               "search.yahoo.com"};
    const struct {
        const char* name;
        QStringList failing; // hosts that answer with an error status
        int status;
        const char* mark;
        const char* headline;
        bool told;
    } cases[] = {
        {"every outside host through a proxy answering 502", hosts, 502, "S-", "SearchWebUnreachable", true},
        {"one dictionary and one search engine by their status",
         {"www.freetranslation.com", "search.yahoo.com"},
         404,
         "S+",
         "SearchedSuccess",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        for (const QString& host : c.failing)
            answers.insert(host, ErrorPage(c.status));
        Start();
        main->CheckBox_SuccessMessage->setChecked(true);
        Enter("Haus", "deu", "eng");

        ModalBoxes boxes;
        Click(main->CommandButton_QuickSearchSingle);

        ASSERT_EQ(main->ListBox_Questions->topLevelItemCount(), 1);
        EXPECT_EQ(Mark(0), c.mark);
        const QDomElement q = Listed(1);
        EXPECT_TRUE(DOM_XML_parser::GetXMLNode(q, "search_results/internet/FreeTranslation").isNull());
        const QDomElement links = DOM_XML_parser::GetXMLNode(q, "search_results/internet_search/results");
        for (QDomElement r = links.firstChildElement(); !r.isNull(); r = r.nextSiblingElement())
            EXPECT_NE(r.attribute("link"), "http://error.example/");
        EXPECT_TRUE(DOM_XML_parser::GetXMLNode(q, "search_results/internet_search/engines/yahoo").isNull());
        // A failure of the search is told at once; the engines' fates stand in its log either way.
        EXPECT_EQ(boxes.texts.size(), c.told ? 1 : 0);
        const QString log = TextElements::MessageText();
        EXPECT_TRUE(log.contains(OwnText(c.headline))) << log.toStdString();
        const QString status = QString::number(c.status);
        EXPECT_TRUE(log.contains(EngineLine("FreeTranslation", "EngineFailed"))) << log.toStdString();
        EXPECT_TRUE(log.contains(EngineLine("yahoo", "EngineFailed"))) << log.toStdString();
        EXPECT_TRUE(log.contains(status)) << log.toStdString();
        const char* leo = c.failing.contains("dict.leo.org") ? "EngineFailed" : "EngineFound";
        const char* google = c.failing.contains("www.google.com") ? "EngineFailed" : "EngineFound";
        EXPECT_TRUE(log.contains(EngineLine("LEO", leo))) << log.toStdString();
        EXPECT_TRUE(log.contains(EngineLine("google", google))) << log.toStdString();
    }
}

// The log names each engine's failure in the interface language, its status text too.
TEST_F(SearchWindow, TheLogTellsEachEnginesFailureInTheInterfaceLanguage) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "InternetSearch", "True"));
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        answers.clear();
        for (const char* host : {"translate.google.com", "www.google.com", "search.yahoo.com"})
            answers.insert(host, ErrorPage(503));
        answers.insert("dict.leo.org", Hangup());
        StartIn(language);
        Enter("Haus", "deu", "eng");
        {
            ModalBoxes boxes;
            boxes.grabAs = "search-log-engine-failures";
            Click(main->CommandButton_QuickSearchSingle);
            ASSERT_EQ(boxes.texts.size(), 1);
        }
        const QString log = TextElements::MessageText();
        const auto opening = [](int inLanguage, const char* key) {
            const QString text = TextElements::GetText(inLanguage, "Dialog_Connect", key);
            return text.left(text.indexOf("{v1}"));
        };
        EXPECT_EQ(log.count(opening(language, "StatusInsteadOfPage")), 3) << log.toStdString();
        EXPECT_TRUE(log.contains(EngineLine("LEO", "EngineFailed"))) << log.toStdString();
        // The dictionary that hung up is told why, in the same language.
        EXPECT_TRUE(log.contains(TextElements::GetText(language, "Dialog_Connect", "ErrNoResponse")))
            << log.toStdString();
        if (language == 1) {
            EXPECT_FALSE(log.contains(opening(0, "StatusInsteadOfPage"))) << log.toStdString();
        }
    }
}

// A search engine that fails the next time keeps the links and the page entry it gave before, as
// a dictionary does; the engine that answered replaces its own. Searched as a listed question and
// as the question being answered.
TEST_F(SearchWindow, ASecondSearchKeepsWhatAFailingSearchEngineGaveBefore) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", "False"));
    EXPECT_TRUE(Variables::SaveSetting("Search", "InternetSearch", "True"));
    WriteArchive("QuestionsToAnswer.xml", "",
                 Question("Haus", "deu", "eng", "<charset>utf-8</charset><treva_id>9</treva_id>"));
    for (const bool answering : {false, true}) {
        SCOPED_TRACE(answering ? "the question being answered" : "a listed question");
        answers.insert("www.google.com",
                       LoopbackHttpServer::text("<p class=g><a href=\"http://g1.example/\">G1</a>"
                                                "<p class=g><a href=\"http://x.example/\">X</a>"));
        answers.insert("search.yahoo.com",
                       LoopbackHttpServer::text(
                           "<ol><li><p><a href=\"http://rds.yahoo.com/*http://y1.example/\">Y1</a>"
                           "<li><p><a href=\"http://rds.yahoo.com/*http://x.example/\">X</a></ol>"));
        Start(Question("Haus"));
        QDomElement q;
        const auto search = [&] {
            ModalBoxes boxes;
            if (answering) {
                main->ActiveQuestionToAnswerNode = main->QuestionsToAnswerNode.firstChildElement("question");
                q = main->ActiveQuestionToAnswerNode;
                main->CommandButton_QuickSearchQuesToAns->click();
            } else {
                SelectRows({0});
                q = Listed(1);
                Click(main->CommandButton_QuickSearch);
            }
        };
        const auto stored = [&q] {
            QStringList links;
            const QDomElement results =
                DOM_XML_parser::GetXMLNode(q, "search_results/internet_search/results");
            for (QDomElement r = results.firstChildElement(); !r.isNull(); r = r.nextSiblingElement())
                links << r.attribute("link") + " " + r.attribute("hits") + " " + r.attribute("engines");
            links.sort();
            return links;
        };

        search();
        ASSERT_EQ(stored(),
                  QStringList({"http://g1.example/ 1 Google,1", "http://x.example/ 2 Google,2;Yahoo,2",
                               "http://y1.example/ 1 Yahoo,1"}));
        const QString yahooUrl =
            DOM_XML_parser::GetXMLNode(q, "search_results/internet_search/engines/yahoo").attribute("url");
        ASSERT_FALSE(yahooUrl.isEmpty());

        answers.insert("www.google.com",
                       LoopbackHttpServer::text("<p class=g><a href=\"http://g3.example/\">G3</a>"));
        answers.insert("search.yahoo.com", ErrorPage(503));
        search();
        // Google's page replaced its links; Yahoo's stand as its page gave them, X now Yahoo's alone.
        EXPECT_EQ(stored(), QStringList({"http://g3.example/ 1 Google,1", "http://x.example/ 1 Yahoo,2",
                                         "http://y1.example/ 1 Yahoo,1"}));
        const QDomElement yahoo =
            DOM_XML_parser::GetXMLNode(q, "search_results/internet_search/engines/yahoo");
        EXPECT_EQ(yahoo.attribute("url"), yahooUrl);
        EXPECT_EQ(yahoo.attribute("no"), "2");
        EXPECT_EQ(
            DOM_XML_parser::GetXMLNode(q, "search_results/internet_search/engines/google").attribute("no"),
            "1");
        QTreeWidget* shown = answering ? main->ListBox_ResultLinksQuesToAns : main->ListBox_ResultLinks;
        EXPECT_EQ(shown->topLevelItemCount(), 3);
    }
}

// A link that a result page gives protocol-relative takes the scheme of the page; "View in browser"
// opens it. One stored as it was harvested before ("http:////host/page") is no address: the user is
// told which, instead of nothing happening.
TEST_F(SearchWindow, AProtocolRelativeLinkTakesItsPagesSchemeAndARefusedOneIsNamed) {
    EXPECT_TRUE(Variables::SaveSetting("Search", "Internet", "False"));
    EXPECT_TRUE(Variables::SaveSetting("Search", "InternetSearch", "True"));
    WriteArchive("InternetSearchEngines.xml", "<version>0.92</version>", "<google type='engine'/>");
    answers.insert("www.google.com",
                   LoopbackHttpServer::text("<p class=g><a href=\"//relative.example/page?q=1\">R</a>"));
    QStringList opened;
    DesktopServices::SetUrlHandler([&opened](const QUrl& url) {
        opened << url.toString();
        return true;
    });
    const QString old =
        "<search_results><internet_search><results><result link='http:////old.example/page' "
        "title='Old' hits='1' engines='Google,1'/></results></internet_search></search_results>";
    Start(Question("Alt", "deu", "eng", old, " searched='1'"));
    Enter("Haus", "deu", "eng");
    {
        ModalBoxes boxes;
        Click(main->CommandButton_QuickSearchSingle);
    }
    ASSERT_EQ(main->ListBox_Questions->topLevelItemCount(), 2);
    EXPECT_EQ(DOM_XML_parser::GetXMLNode(Listed(2), "search_results/internet_search/results/result")
                  .attribute("link"),
              "http://relative.example/page?q=1");

    // The link of the row's question viewed, the question whether to view it answered Yes: the
    // texts of the boxes shown.
    const auto view = [this](int row) {
        SelectRows({row});
        QTreeWidget* links = main->ListBox_ResultLinks;
        links->setCurrentItem(links->topLevelItem(0));
        MessageBoxRecorder boxes(QMessageBox::Yes);
        main->CommandButton_ViewLinkInBrowser->click();
        return boxes.texts;
    };
    EXPECT_EQ(view(1).size(), 1);
    EXPECT_EQ(opened, QStringList{"http://relative.example/page?q=1"});

    const QStringList told = view(0);
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[1].contains("http:////old.example/page")) << told[1].toStdString();
    EXPECT_EQ(opened.size(), 1);
    DesktopServices::SetUrlHandler({});
}
