#include "lookup/MiniBrowser.h"
#include "lookup/ShowTranslationResults.h"

#include "common/ListChoice.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/BrowserControl.h"
#include "platform/DesktopServices.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/NamedControls.h"
#include "presentation/SearchResultActions.h"
#include "presentation/TextView.h"
#include "tests/lookup/LinkBrowserDriver.h"
#include "tests/support/CountingMainWindow.h"
#include "tests/support/EnterKey.h"
#include "tests/support/FolderSyncs.h"
#include "tests/support/Grab.h"
#include "tests/support/InChild.h"
#include "tests/support/ListClicks.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"
#include "tests/support/XServer.h"
#include "transport/Http.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <iterator>
#include <optional>

namespace {

using Response = LoopbackHttpServer::Response;
using namespace LinkBrowserDriver;

class ResultViewersTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        ASSERT_TRUE(server.listen());
        DesktopServices::SetUrlHandler([this](const QUrl& url) {
            opened << url.toString(QUrl::FullyEncoded);
            return true;
        });
    }
    void TearDown() override {
        DesktopServices::SetUrlHandler({});
        Miscelleanous::DictionaryHits() = {Miscelleanous::DictionaryHit{}};
        TrevaTest::TearDown();
    }

    QString url(const QString& path) const { return server.origin() + path; }

    QDomElement parse(const QString& xml) {
        QDomDocument doc;
        EXPECT_TRUE(doc.setContent(QString(xml).replace("%1", server.origin())));
        docs << doc;
        return doc.documentElement();
    }

    // The hits of a web search: rows /a, /b, /c of the loopback server.
    QDomElement hits() {
        return parse("<results>"
                     "<hit><title>Alpha &lt;b&gt;page&lt;/b&gt;</title><link>%1/a</link><hits>2</hits>"
                     "<engines>Google,1;Yahoo,4</engines></hit>"
                     "<!-- no row -->"
                     "<hit title=\"Beta\" link=\"%1/b\"/>"
                     "<hit><title>Gamma</title><link>%1/c</link><hits>1</hits></hit>"
                     "</results>");
    }

    QStringList requestedPaths() const {
        QStringList paths;
        for (const LoopbackHttpServer::Request& request : server.requests())
            paths << request.path();
        return paths;
    }

    static QString row(const MiniBrowser& dialog) {
        return QString::number(NamedControls::SelectedRow(dialog.ListBox_Links));
    }

    LoopbackHttpServer server;
    QList<QDomDocument> docs;
    QStringList opened;
};

TEST_F(ResultViewersTest, MiniBrowserStartsAtTheGivenRowOrAtRowZero) {
    server.setHandler([](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::text("<body>page " + request.path().toLatin1() + "</body>");
    });
    const struct {
        qint32 start;
        int row;
    } cases[] = {{-1, 0}, {3, 0}, {1, 1}, {2, 2}, {-7, 0}};
    for (const auto& c : cases) {
        MiniBrowser dialog(nullptr);
        dialog.StartIndex = c.start;
        dialog.ResultsNode = hits();
        open(dialog);
        waitForPage(dialog);
        ASSERT_EQ(dialog.ListBox_Links->topLevelItemCount(), 3);
        EXPECT_EQ(NamedControls::SelectedRow(dialog.ListBox_Links), c.row) << c.start;
        const QString address = NamedControls::Cell(dialog.ListBox_Links, c.row, 1);
        EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), address) << c.start;
        EXPECT_EQ(dialog.ProgressBar1->value(), 100);
    }
    EXPECT_EQ(requestedPaths(), (QStringList{"/a", "/a", "/b", "/c", "/a"}));
}

// Enter in the list of pages closes the browser as its OK does, never a page button such as
// "Back", whichever button had the focus before.
TEST_F(ResultViewersTest, EnterInTheMiniBrowsersListPressesItsOk) {
    server.setHandler(
        [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::text("<body>x</body>"); });
    MiniBrowser dialog(nullptr);
    dialog.ResultsNode = hits();
    openAtTheFirstRow(dialog);
    // Two pages on, "Back" has a page to go back to.
    NamedControls::SelectRow(dialog.ListBox_Links, 1);
    waitForPage(dialog);
    ASSERT_TRUE(dialog.CommandButton_Back->isEnabled());
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const auto results = PressEnterIn(&dialog, {dialog.ListBox_Links});
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].second, QStringList{"CommandButton_OK"});
    dialog.reject();
}

// A page's title of a megabyte, as a page may have it, shows its first part and "…" in the list of
// pages, which it would hold for seconds; the address the row goes to stays whole. Three times the
// bound first: without the bound the test stops there, before it lays out a megabyte.
TEST_F(ResultViewersTest, APageTitleOfAMegabyteShowsItsFirstPartInTheListOfPages) {
    server.setHandler(
        [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::text("<body>x</body>"); });
    for (const qsizetype size : {3 * ShownText::LineBound, qsizetype(1024) * 1024}) {
        SCOPED_TRACE(size);
        const QString title = QString("Titel").repeated(size / 5);
        MiniBrowser dialog(nullptr);
        dialog.ResultsNode = parse("<results><hit><title>" + title + "</title><link>%1/a?" + title +
                                   "</link></hit></results>");
        // The engine takes an address of a megabyte through all its processes: seconds under the
        // sanitizers, more on a machine busy with other tests.
        openAtTheFirstRow(dialog, 30000);
        ASSERT_EQ(dialog.ListBox_Links->topLevelItemCount(), 1);
        const QString shown = NamedControls::Cell(dialog.ListBox_Links, 0, 0);
        // Compared as truths: a failure prints no megabytes.
        ASSERT_TRUE(shown == title.left(ShownText::LineBound) + QChar(0x2026)) << shown.size();
        EXPECT_TRUE(NamedControls::Cell(dialog.ListBox_Links, 0, 1) == url("/a?") + title);
    }
}

TEST_F(ResultViewersTest, MiniBrowserDetailsShowAddressEnginesAndHits) {
    server.setHandler(
        [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::text("<body>x</body>"); });
    MiniBrowser dialog(nullptr);
    dialog.ResultsNode = hits();
    dialog.EnginesNode = parse("<internet><leo url=\"%1/leo\"/></internet>"); // ignored beside hits
    openAtTheFirstRow(dialog);
    EXPECT_EQ(dialog.ListBox_Links->topLevelItemCount(), 3);
    // A scraped title is a text, shown as it stands.
    EXPECT_EQ(NamedControls::Cell(dialog.ListBox_Links, 0, 0), "Alpha <b>page</b>");
    EXPECT_EQ(dialog.TextBox_Info->Text(), url("/a") + "\r\rEngines: Google (1), Yahoo (4)\r\rHits: 2");
    EXPECT_EQ(dialog.TextBox_Info->toPlainText(),
              url("/a") + "\n\nEngines: Google (1), Yahoo (4)\n\nHits: 2");

    NamedControls::SelectRow(dialog.ListBox_Links, 1);
    EXPECT_EQ(dialog.TextBox_Info->Text(), url("/b"));
    waitForPage(dialog);

    // An address is a page's text: one field of its line, a break in it a blank, a direction it
    // sets ended where it ends and set apart from what follows.
    MiniBrowser odd(nullptr);
    odd.ResultsNode = parse(QString("<results><hit><title>odd</title><link>%1/d") + QChar(0x202E) +
                            "evil\nnext</link><hits>1</hits></hit></results>");
    openAtTheFirstRow(odd);
    NamedControls::SelectRow(odd.ListBox_Links, 0);
    EXPECT_EQ(odd.TextBox_Info->Text(), QChar(0x2068) + url("/d") + QChar(0x202E) + "evil next" +
                                            QChar(0x202C) + QChar(0x2069) + "\r\rHits: 1");

    // Entries of sites and engines: capitalised names, a hits line from "no", no engines line.
    MiniBrowser engines(nullptr);
    engines.StartIndex = 1;
    engines.EnginesNode = parse("<engines><google url=\"%1/g\" no=\"10\"/><yahoo url=\"%1/y\"/></engines>");
    int german = 1;
    engines.ChangeLang(german);
    open(engines);
    waitForPage(engines);
    EXPECT_EQ(NamedControls::Cell(engines.ListBox_Links, 0, 0), "Google");
    EXPECT_EQ(NamedControls::Cell(engines.ListBox_Links, 1, 0), "Yahoo");
    EXPECT_EQ(engines.TextBox_Info->Text(), url("/y"));
    NamedControls::SelectRow(engines.ListBox_Links, 0);
    // In the language the window is captioned in.
    EXPECT_EQ(engines.TextBox_Info->Text(), url("/g") + "\r\rTreffer: 10");
    waitForPage(engines);
}

// A language switch captions the open link browser anew: its title, its buttons and the words of
// the details of the page shown, and of every page after it.
TEST_F(ResultViewersTest, AnOpenLinkBrowserIsCaptionedAnewInTheNewLanguage) {
    server.setHandler(
        [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::text("<body>x</body>"); });
    MiniBrowser dialog(nullptr);
    dialog.ResultsNode = hits();
    openAtTheFirstRow(dialog);
    ASSERT_EQ(dialog.TextBox_Info->Text(), url("/a") + "\r\rEngines: Google (1), Yahoo (4)\r\rHits: 2");
    ASSERT_EQ(dialog.CommandButton_ViewInBrowser->text(), "Show this link in the Internet browser");

    TextElements::SetCurrentMenuLanguage(1);
    int german = 1;
    dialog.ChangeLang(german);
    EXPECT_EQ(dialog.windowTitle(), "Link-Browser");
    const std::pair<QPushButton*, QString> buttons[] = {
        {dialog.CommandButton_Back, "<<  Zur\u00fcck"},
        {dialog.CommandButton_Forward, "Vor  >>"},
        {dialog.CommandButton_Refresh, "Aktualisieren"},
        {dialog.CommandButton_Save, "Speichern"},
        {dialog.CommandButton_Print, "Drucken"},
        {dialog.CommandButton_Help, "Hilfe"},
        {dialog.CommandButton_ViewInBrowser, "Diesen Link im Internet-Browser anzeigen"},
        {dialog.CommandButton_OK, "Schlie\u00dfen"},
    };
    for (const auto& [button, caption] : buttons)
        EXPECT_EQ(button->text(), caption) << button->objectName().toStdString();
    EXPECT_EQ(dialog.TextBox_Info->Text(),
              url("/a") + "\r\rSuchmaschinen: Google (1), Yahoo (4)\r\rTreffer: 2");
    Grab(&dialog, "link-browser-captioned-anew");
    NamedControls::SelectRow(dialog.ListBox_Links, 2);
    waitForPage(dialog);
    EXPECT_EQ(dialog.TextBox_Info->Text(), url("/c") + "\r\rTreffer: 1");
    TextElements::SetCurrentMenuLanguage(0);
}

// A scraped title may carry a letter with thousands of accents, one cluster that the list would
// shape whole at every paint of its row: the row shows its first few characters, and the row's page
// is the one its address names.
TEST_F(ResultViewersTest, ATitleWithThousandsOfAccentsShowsAFewOfThemInItsRow) {
    server.setHandler([](const LoopbackHttpServer::Request&) {
        return LoopbackHttpServer::text(
            "<body><table border=1><caption>W\xc3\xb6rterbuch</caption><tr><td>Herz</td><td>heart</td></tr>"
            "</table><p>So <math><mi>y</mi><mo>=</mo><mn>2</mn></math>.</p></body>",
            "text/html; charset=utf-8");
    });
    for (const int language : {0, 1}) {
        TextElements::SetCurrentMenuLanguage(language);
        MiniBrowser dialog(nullptr);
        dialog.StartIndex = 0;
        dialog.ResultsNode = parse("<results><hit><title>Ha" + QString("&#x301;").repeated(2000) +
                                   "us</title><link>%1/a</link></hit></results>");
        open(dialog);
        waitForPage(dialog);
        EXPECT_EQ(NamedControls::Cell(dialog.ListBox_Links, 0, 0),
                  "Ha" + QString(QChar(0x301)).repeated(UnbrokenRuns::MaxClusterCharacters - 1) + "us");
        EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), url("/a"));
        Grab(&dialog, "link-browser-accents-caption-formula");
    }
    TextElements::SetCurrentMenuLanguage(0);
}

// The chosen row and the details follow the page shown on every road the member takes: a link,
// Back, Forward, a redirect. The details are those of the row of the page shown, or its address
// alone when no row has it.
TEST_F(ResultViewersTest, MiniBrowserFollowsLinksIntoTheListAndThroughItsHistory) {
    server.route("/a", LoopbackHttpServer::text(halves("/c", "/other")));
    server.route("/b", LoopbackHttpServer::redirect(302, url("/c").toLatin1()));
    server.route("/c", LoopbackHttpServer::text("<body>c</body>"));
    server.route("/other", LoopbackHttpServer::text("<body>other</body>"));
    MiniBrowser dialog(nullptr);
    dialog.ResultsNode = hits();
    openAtTheFirstRow(dialog);
    const QString detailsOfA = dialog.TextBox_Info->Text();
    const QString detailsOfC = url("/c") + "\r\rHits: 1";

    // A link to another row's page selects that row; the page is not fetched twice.
    clickPage(dialog, 0.25);
    EXPECT_EQ(row(dialog), "2");
    EXPECT_EQ(requestedPaths(), (QStringList{"/a", "/c"}));
    EXPECT_EQ(dialog.TextBox_Info->Text(), detailsOfC);
    EXPECT_EQ(pageText(dialog), "c");

    dialog.CommandButton_Back->click();
    waitForPage(dialog);
    EXPECT_EQ(row(dialog), "0");
    EXPECT_EQ(dialog.TextBox_Info->Text(), detailsOfA);
    // Any other address clears the selection.
    clickPage(dialog, 0.75);
    EXPECT_EQ(row(dialog), "-1");
    EXPECT_EQ(dialog.TextBox_Info->Text(), url("/other"));
    EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), url("/other"));

    dialog.CommandButton_Back->click();
    waitForPage(dialog);
    EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), url("/a"));
    EXPECT_EQ(row(dialog), "0");
    EXPECT_EQ(dialog.TextBox_Info->Text(), detailsOfA);
    dialog.CommandButton_Forward->click();
    waitForPage(dialog);
    EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), url("/other"));
    EXPECT_EQ(row(dialog), "-1");
    EXPECT_EQ(dialog.TextBox_Info->Text(), url("/other"));
    const qsizetype before = server.requests().size();
    dialog.CommandButton_Refresh->click();
    waitForPage(dialog);
    EXPECT_EQ(requestedPaths().mid(before), QStringList{"/other"});
    EXPECT_EQ(pageText(dialog), "other");

    // A row whose page moved: the row of the page it moved to.
    NamedControls::SelectRow(dialog.ListBox_Links, 1);
    waitForPage(dialog);
    EXPECT_EQ(pageText(dialog), "c");
    EXPECT_EQ(row(dialog), "2");
    EXPECT_EQ(dialog.TextBox_Info->Text(), detailsOfC);
}

// Stop ends a load whose server never answers: the load is complete, nothing is shown, and the
// next page loads.
TEST_F(ResultViewersTest, StopEndsALoadThatHangs) {
    LoopbackHttpServer::Response hanging = LoopbackHttpServer::text("<body>late</body>");
    hanging.hang = true;
    server.route("/hangs", hanging);
    server.route("/next", LoopbackHttpServer::text("<body>next</body>"));
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = parse("<internet><hangs url=\"%1/hangs\"/><next url=\"%1/next\"/></internet>");
    dialog.StartIndex = 0;
    open(dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, 10000));
    ASSERT_TRUE(dialog.WebBrowser1->Busy());
    QSignalSpy complete(dialog.WebBrowser1, &BrowserControl::DocumentComplete);
    QTest::mouseClick(dialog.CommandButton_Stop, Qt::LeftButton);
    ASSERT_TRUE(complete.count() > 0 || complete.wait(5000));
    EXPECT_FALSE(dialog.WebBrowser1->Busy());
    EXPECT_FALSE(dialog.WebBrowser1->HasDocument());
    NamedControls::SelectRow(dialog.ListBox_Links, 1);
    waitForPage(dialog);
    EXPECT_EQ(pageText(dialog), "next");
}

// A hit keeps its address as its page wrote it, escapes and all, while the browser reads the
// escapes: once the page is shown, its row is still the chosen one; an escaped delimiter still
// names another page than the bare one.
TEST_F(ResultViewersTest, MiniBrowserFindsTheRowOfAnEscapedAddress) {
    server.setHandler([](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::text("<body>" + request.path().toUtf8() + "</body>");
    });
    MiniBrowser dialog(nullptr);
    dialog.StartIndex = 0;
    dialog.ResultsNode =
        parse("<results><hit title='a' link='%1/Gew%C3%A4hr%20und%20Garantie'/>"
              "<hit title='b' link='%1/frage%26antwort'/><hit title='c' link='%1/frage&amp;antwort'/>"
              "</results>");
    open(dialog);
    waitForPage(dialog);
    EXPECT_EQ(row(dialog), "0");
    NamedControls::SelectRow(dialog.ListBox_Links, 1);
    waitForPage(dialog);
    EXPECT_EQ(row(dialog), "1");
    NamedControls::SelectRow(dialog.ListBox_Links, 2);
    waitForPage(dialog);
    EXPECT_EQ(row(dialog), "2");
}

// The list of pages follows the user, in either language: a click shows the page of the row
// clicked, an arrow key the page of the row moved to, and a Ctrl+click that takes the row's
// choice away fetches nothing and leaves the page as it is.
TEST_F(ResultViewersTest, MiniBrowserShowsThePageOfTheRowClickedOrMovedTo) {
    server.setHandler([](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::text("<body>page " + request.path().toLatin1() + "</body>");
    });
    const QStringList pages = {"/a", "/b", "/c"};
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        const qsizetype before = server.requests().size();
        TextElements::SetCurrentMenuLanguage(language);
        MiniBrowser dialog(nullptr);
        dialog.ResultsNode = hits();
        openAtTheFirstRow(dialog);
        QTreeWidget* list = dialog.ListBox_Links;
        const auto shows = [&](int row, const char* after) {
            waitForPage(dialog);
            EXPECT_EQ(ListChoice::ChosenRow(list), row) << after;
            EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), url(pages[row])) << after;
            EXPECT_TRUE(dialog.TextBox_Info->Text().startsWith(url(pages[row]))) << after;
        };
        ClickListRow(list, 1);
        shows(1, "a click on the second row");
        ClickListRow(list, 2);
        shows(2, "a click on the third row");
        ClickListRow(list, 2, Qt::ControlModifier);
        EXPECT_EQ(ListChoice::ChosenRow(list), -1);
        EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), url("/c"));
        Grab(&dialog, "link-browser-unchosen");
        PressInList(list, Qt::Key_Up);
        shows(1, "the up arrow");
        PressInList(list, Qt::Key_Down);
        shows(2, "the down arrow");
        Grab(&dialog, "link-browser-moved");
        EXPECT_EQ(requestedPaths().mid(before), QStringList({"/a", "/b", "/c", "/b", "/c"}));
    }
}

TEST_F(ResultViewersTest, MiniBrowserProgressFollowsTheRules) {
    MiniBrowser dialog(nullptr);
    const struct {
        qint32 progress, max;
        int before, after;
    } cases[] = {{5, 0, 10, 100},   {0, 10, 42, 42}, {3, 4, 10, 75},
                 {-1, 10, 10, 100}, {1, 3, 0, 33},   {4, 4, 0, 100}};
    for (const auto& c : cases) {
        dialog.ProgressBar1->setValue(c.before);
        dialog.WebBrowser1_ProgressChange(c.progress, c.max);
        EXPECT_EQ(dialog.ProgressBar1->value(), c.after) << c.progress << " of " << c.max;
    }
}

// A row whose address is no web page (a local file, a script) loads nothing: the view tells the
// refusal by the address, and "View in browser" names it too.
TEST_F(ResultViewersTest, MiniBrowserOpensOnlyWebPagesAndTellsTheRefusal) {
    server.route("/s", LoopbackHttpServer::text("<html><head><script>document.title='RUN'</script></head>"
                                                "<body><p>Visible</p></body></html>"));
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = parse("<internet><site url=\"%1/s\"/><local url=\"file:///etc/hostname\"/>"
                               "<script url=\"javascript:alert(1)\"/></internet>");
    openAtTheFirstRow(dialog);
    EXPECT_EQ(pageText(dialog), "Visible");
    EXPECT_NE(dialog.windowTitle(), "RUN");

    dialog.CommandButton_ViewInBrowser->click();
    EXPECT_EQ(opened, QStringList{url("/s")});

    for (int r : {1, 2}) {
        const QString address = r == 1 ? "file:///etc/hostname" : "javascript:alert(1)";
        NamedControls::SelectRow(dialog.ListBox_Links, r);
        waitForPage(dialog);
        EXPECT_FALSE(dialog.WebBrowser1->HasDocument()) << r;
        EXPECT_TRUE(dialog.WebBrowser1->Message().startsWith(Http::StatusText("ErrNoWebAddress"))) << r;
        EXPECT_TRUE(dialog.WebBrowser1->Message().endsWith(address))
            << dialog.WebBrowser1->Message().toStdString();
        // What is no web page is not opened; the user is told which address it was.
        ModalAnswer told(QMessageBox::Ok);
        dialog.CommandButton_ViewInBrowser->click();
        EXPECT_TRUE(told.answered()) << r;
        EXPECT_TRUE(told.text().contains(address)) << told.text().toStdString();
    }
    EXPECT_EQ(opened, QStringList{url("/s")});
    EXPECT_EQ(requestedPaths(), QStringList{"/s"});
}

QStringList targetsOf(const LoopbackHttpServer& server) {
    QStringList targets;
    for (const LoopbackHttpServer::Request& request : server.requests())
        targets << QString::fromLatin1(request.method + ' ' + request.target);
    return targets;
}

// Every page of the link browser comes the way the member's settings say right before it loads:
// straight from its host without a proxy; through his proxy when he names one (a link followed and
// a page loaded again too, none from its host); through another one from the next load on when he
// changes it; with his name and password where the proxy asks for them.
TEST_F(ResultViewersTest, TheLinkBrowserFetchesEveryPageThroughTheMembersProxy) {
    server.setHandler([](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::text("<body><p>page " + request.path().toLatin1() + "</p></body>");
    });
    const QByteArray linked = halves("/linked", "/linked");
    LoopbackHttpServer proxy;
    LoopbackHttpServer changed;
    ASSERT_TRUE(proxy.listen());
    ASSERT_TRUE(changed.listen());
    proxy.setHandler([&](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::text(request.path() == "/house" ? linked : "<body>proxied</body>");
    });
    changed.setHandler([](const LoopbackHttpServer::Request& request) {
        // This one wants the member's name and password.
        if (request.header("Proxy-Authorization") != "Basic " + QByteArray("me:pw").toBase64()) {
            LoopbackHttpServer::Response ask = LoopbackHttpServer::text("", "text/plain");
            ask.status = 407;
            ask.headers << qMakePair(QByteArray("Proxy-Authenticate"), QByteArray("Basic realm=\"proxy\""));
            return ask;
        }
        return LoopbackHttpServer::text("<body>with password</body>");
    });
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode =
        parse("<internet><direct url=\"%1/direct\"/><leo url=\"http://dict.leo.example/house\"/>"
              "<pons url=\"https://pons.example:8443/x\"/></internet>");
    openAtTheFirstRow(dialog);
    EXPECT_EQ(pageText(dialog), "page /direct");

    useProxy("127.0.0.1", QString::number(proxy.port()));
    NamedControls::SelectRow(dialog.ListBox_Links, 1);
    waitForPage(dialog);
    clickPage(dialog, 0.5);
    EXPECT_EQ(pageText(dialog), "proxied");
    QSignalSpy complete(dialog.WebBrowser1, &BrowserControl::DocumentComplete);
    QTest::mouseClick(dialog.CommandButton_Refresh, Qt::LeftButton);
    ASSERT_TRUE(complete.wait(10000));
    NamedControls::SelectRow(dialog.ListBox_Links, 2);
    ASSERT_TRUE(complete.wait(10000));
    // A secure page goes through the proxy's tunnel, which this proxy does not open.
    EXPECT_EQ(targetsOf(proxy).mid(0, 4),
              QStringList({"GET http://dict.leo.example/house", "GET http://dict.leo.example/linked",
                           "GET http://dict.leo.example/linked", "CONNECT pons.example:8443"}));
    EXPECT_EQ(targetsOf(server), QStringList{"GET /direct"});

    useProxy("127.0.0.1", QString::number(changed.port()));
    EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyUserName", "me"));
    EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyPassword", "pw"));
    const qsizetype before = proxy.requests().size();
    NamedControls::SelectRow(dialog.ListBox_Links, 1);
    waitForPage(dialog);
    EXPECT_EQ(pageText(dialog), "with password");
    EXPECT_EQ(proxy.requests().size(), before);
    EXPECT_TRUE(targetsOf(changed).contains("GET http://dict.leo.example/house"));
}

// A row's address as sites write it (a host in capitals or in letters beyond ASCII, nothing after
// the host, the scheme's own port) is the page the browser shows for it: the row stays chosen with
// its details, on a click, a key or a link of a page, and the keys move on from it.
TEST_F(ResultViewersTest, ARowStaysChosenForItsPageWrittenAsTheBrowserWritesIt) {
    LoopbackHttpServer proxy;
    ASSERT_TRUE(proxy.listen());
    proxy.setHandler([](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::text(request.path() == "/"
                                            ? halves("http://www.example.com/b", "http://www.example.com/b")
                                            : "<body>page " + request.path().toLatin1() + "</body>");
    });
    useProxy("127.0.0.1", QString::number(proxy.port()));
    const QStringList links = {"http://Example.COM", "HTTP://www.example.com:80/b",
                               "http://WWW.example.com/c#Teil", "http://Müller.example/m"};
    MiniBrowser dialog(nullptr);
    QString hits;
    for (const QString& link : links)
        hits += "<hit title='page' link='" + link + "'/>";
    dialog.ResultsNode = parse("<results>" + hits + "</results>");
    openAtTheFirstRow(dialog);
    QTreeWidget* list = dialog.ListBox_Links;
    const auto shows = [&](int row, const char* after) {
        waitForPage(dialog);
        EXPECT_EQ(ListChoice::ChosenRow(list), row) << after;
        EXPECT_EQ(dialog.TextBox_Info->Text(), links[row]) << after;
    };
    shows(0, "the first row");
    EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), "http://example.com/");
    clickPage(dialog, 0.5);
    shows(1, "a link of the page");
    PressInList(list, Qt::Key_Down);
    shows(2, "the down arrow");
    EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), "http://www.example.com/c#Teil");
    PressInList(list, Qt::Key_End);
    shows(3, "End");
    Grab(&dialog, "link-browser-row-beyond-ascii");
    PressInList(list, Qt::Key_Home);
    shows(0, "Home");
    ClickListRow(list, 1);
    shows(1, "a click on the second row");
    EXPECT_EQ(targetsOf(proxy),
              QStringList({"GET http://example.com/", "GET http://www.example.com/b",
                           "GET http://www.example.com/c", "GET http://xn--mller-kva.example/m",
                           "GET http://example.com/", "GET http://www.example.com/b"}));
    dialog.CommandButton_Back->click();
    shows(0, "Back");
}

// A proxy setting the one parse cannot read (a port in the server box, the port box empty) sends
// nothing from the link browser, and the member is told that the proxy settings are the cause, in
// the interface language.
TEST_F(ResultViewersTest, AProxySettingWithoutAReadablePortSendsNothingFromTheLinkBrowserAndIsTold) {
    server.setHandler([](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::text("page"); });
    useProxy("127.0.0.1:" + QString::number(server.port()), "");
    for (const int language : {0, 1}) {
        TextElements::SetCurrentMenuLanguage(language);
        MiniBrowser dialog(nullptr);
        dialog.StartIndex = 0;
        dialog.EnginesNode = parse("<internet><leo url=\"%1/house\"/></internet>");
        ModalAnswer told(QMessageBox::Ok);
        open(dialog);
        ASSERT_TRUE(QTest::qWaitFor([&] { return told.answered(); }, 5000));
        EXPECT_EQ(told.text(), ModalAnswer::asShown(
                                   TextElements::GetText(language, "Dialog_Connect", "ErrNoProxyAddress")));
        EXPECT_FALSE(dialog.WebBrowser1->HasDocument());
    }
    TextElements::SetCurrentMenuLanguage(0);
    EXPECT_TRUE(server.requests().isEmpty());
}

// "View in browser" hands the desktop's browser only what the one parse reads: an address with a
// name before its host or a port that is no port opens nothing, and the member is told it was
// refused, by the address.
TEST_F(ResultViewersTest, ViewInBrowserOpensOnlyWhatTheOneParseReads) {
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = parse("<internet><bank url=\"http://bank.example@evil.example/\"/>"
                               "<port url=\"http://dict.example:99999/x\"/></internet>");
    openAtTheFirstRow(dialog);
    for (int r : {0, 1}) {
        if (r > 0) {
            chooseRow(dialog, r);
            waitForPage(dialog);
        }
        const QString address = NamedControls::Cell(dialog.ListBox_Links, r, 1);
        ModalAnswer told(QMessageBox::Ok);
        QTest::mouseClick(dialog.CommandButton_ViewInBrowser, Qt::LeftButton);
        ASSERT_TRUE(told.answered()) << r;
        EXPECT_EQ(told.text(),
                  ModalAnswer::asShown(
                      TextElements::GetText(0, "Miscellaneous", "AddressRefused").replace("{v1}", address)));
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

// Back and Forward after the member changed his proxy load their page anew through the new one (the
// engine keeps no page fetched the old way), and each load ends.
TEST_F(ResultViewersTest, BackAndForwardAfterAProxyChangeLoadTheirPageThroughTheNewProxy) {
    const LoopbackHttpServer::Handler echo = [](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::text("<body>" + request.path().toUtf8() + "</body>");
    };
    LoopbackHttpServer first;
    LoopbackHttpServer second;
    ASSERT_TRUE(first.listen());
    ASSERT_TRUE(second.listen());
    first.setHandler(echo);
    second.setHandler(echo);
    const auto through = [](const LoopbackHttpServer& proxy) {
        useProxy("127.0.0.1", QString::number(proxy.port()));
    };
    through(first);
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = parse(
        "<internet><a url=\"http://dict.leo.example/a\"/><b url=\"http://dict.leo.example/b\"/></internet>");
    openAtTheFirstRow(dialog);
    chooseRow(dialog, 1);
    waitForPage(dialog);
    dialog.CommandButton_Back->click();
    waitForPage(dialog);
    const struct {
        QPushButton* button;
        const LoopbackHttpServer* proxy;
        const char* page;
    } steps[] = {{dialog.CommandButton_Forward, &second, "/b"}, {dialog.CommandButton_Back, &first, "/b"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.button->objectName().toStdString());
        if (step.button == dialog.CommandButton_Back) {
            chooseRow(dialog, 0);
            waitForPage(dialog);
        }
        through(*step.proxy);
        const qsizetype before = step.proxy->requests().size();
        QSignalSpy complete(dialog.WebBrowser1, &BrowserControl::DocumentComplete);
        QTest::mouseClick(step.button, Qt::LeftButton);
        ASSERT_TRUE(complete.count() > 0 || complete.wait(5000));
        EXPECT_FALSE(dialog.WebBrowser1->Busy());
        EXPECT_EQ(pageText(dialog), step.page);
        EXPECT_EQ(targetsOf(*step.proxy).mid(before),
                  QStringList{"GET http://dict.leo.example" + QString(step.page)});
    }
}

// The address of the page shown is handed on as the engine holds it, a blank escaped at its end
// ("?q=Haus%20", "#Teil%20") included: to the desktop's browser, and to Back and Refresh after the
// member's proxy changed, which load it anew. Never the shorter address its text would read as.
TEST_F(ResultViewersTest, ThePageShownIsHandedOnWithTheBlankAtItsEnd) {
    const LoopbackHttpServer::Handler echo = [](const LoopbackHttpServer::Request& request) {
        return LoopbackHttpServer::text("<body>" + request.target + "</body>");
    };
    LoopbackHttpServer proxy;
    LoopbackHttpServer changed;
    ASSERT_TRUE(proxy.listen());
    ASSERT_TRUE(changed.listen());
    proxy.setHandler(echo);
    changed.setHandler(echo);
    useProxy("127.0.0.1", QString::number(proxy.port()));
    const QStringList rows = {"http://dict.leo.example/find?q=Haus%20",
                              "http://dict.leo.example/text#Teil%20"};
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode =
        parse("<internet><find url=\"" + rows[0] + "\"/><text url=\"" + rows[1] + "\"/></internet>");
    openAtTheFirstRow(dialog);
    EXPECT_EQ(pageText(dialog), rows[0]);
    QTest::mouseClick(dialog.CommandButton_ViewInBrowser, Qt::LeftButton);
    chooseRow(dialog, 1);
    waitForPage(dialog);
    QTest::mouseClick(dialog.CommandButton_ViewInBrowser, Qt::LeftButton);
    EXPECT_EQ(opened, rows);

    // After each proxy change a page of the history is fetched anew, through the new proxy.
    useProxy("127.0.0.1", QString::number(changed.port()));
    QTest::mouseClick(dialog.CommandButton_Back, Qt::LeftButton);
    waitForPage(dialog);
    useProxy("127.0.0.1", QString::number(proxy.port()));
    QTest::mouseClick(dialog.CommandButton_Refresh, Qt::LeftButton);
    waitForPage(dialog);
    EXPECT_EQ(targetsOf(changed), QStringList{"GET " + rows[0]});
    EXPECT_EQ(targetsOf(proxy),
              QStringList({"GET " + rows[0], "GET http://dict.leo.example/text", "GET " + rows[0]}));
}

// Pages that held the program's window for minutes when the program laid them out itself load
// in the engine's processes while the window goes on answering: between two ticks of a timer of
// the window, its thread works a few hundred milliseconds at most. That is its own CPU time, which
// a busy machine does not stretch as it stretches the time between the ticks. The engine is
// started first, by a small page, as the member's first page starts it.
TEST_F(ResultViewersTest, PagesThatHeldTheWindowLoadWhileItAnswers) {
    const QByteArray tables =
        QByteArray(
            "<table border=\"9999\" cellspacing=\"9999\" cellpadding=\"9999\"><tr><td>x</td></tr></table>")
            .repeated(430);
    const auto list = [](const char* tag, int items) {
        return "<" + QByteArray(tag) + ">" + QByteArray("<li>Haus</li>").repeated(items) + "</" + tag + ">";
    };
    const QByteArray minified = QByteArray("<div><p>evening</p><p>Haus</p></div>").repeated(3000);
    QByteArray oneLine = QByteArray("Haus und Hof ").repeated(5 * 1024 * 1024 / 13);
    const QByteArray accents = "<p>a" + QByteArray("\xcc\x81").repeated(40000) + "b</p>";
    const struct {
        const char* path;
        QByteArray page;
        const char* shown; // the start of the page's text
    } pages[] = {
        {"/tables", tables, "x"},           {"/ul", list("ul", 20000), "Haus"},
        {"/ol", list("ol", 90000), "Haus"}, {"/minified", minified, "evening"},
        {"/line", oneLine, "Haus und Hof"}, {"/accents", accents, "a"},
    };
    QString rows = "<internet><start url=\"%1/start\"/>";
    server.route("/start", LoopbackHttpServer::text("<body>start</body>"));
    for (const auto& p : pages) {
        server.route(p.path, LoopbackHttpServer::text(p.page, "text/html; charset=utf-8"));
        rows += QString("<site url=\"%1%2\"/>").arg("%1", p.path);
    }
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = parse(rows + "</internet>");
    openAtTheFirstRow(dialog);
    ASSERT_EQ(pageText(dialog), "start");

    for (int r = 1; r <= int(std::size(pages)); ++r) {
        SCOPED_TRACE(pages[r - 1].path);
        double longest = 0;
        double last = ThreadCpuSeconds();
        QTimer tick;
        tick.setInterval(20);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const double now = ThreadCpuSeconds();
            longest = std::max(longest, now - last);
            last = now;
        });
        tick.start();
        NamedControls::SelectRow(dialog.ListBox_Links, r);
        waitForPage(dialog, 30000);
        EXPECT_TRUE(dialog.WebBrowser1->HasDocument());
        EXPECT_TRUE(pageText(dialog).startsWith(pages[r - 1].shown))
            << pageText(dialog).left(80).toStdString();
        // The page is laid out and painted after "DocumentComplete": the window answers then too.
        QTest::qWait(1000);
        tick.stop();
        EXPECT_LT(longest, 0.4) << "the window worked " << int(longest * 1000) << " ms between two ticks";
    }
}

// A page asks nothing of the member: its message boxes show nothing, what it asks leave to use
// (notifications, the location) is refused, a window it opens by itself opens nowhere, and a file
// it hands over (a PDF) is not saved but offered to the desktop's browser.
TEST_F(ResultViewersTest, APageAsksNothingOfTheMember) {
    server.route("/asks", LoopbackHttpServer::text(
                              "<body>asks<script>alert('box'); confirm('sure?');"
                              "window.open('/popup');"
                              "Notification.requestPermission().then(function(p) { document.title = p; });"
                              "</script></body>"));
    server.route("/popup", LoopbackHttpServer::text("<body>popup</body>"));
    server.route("/file.pdf", LoopbackHttpServer::text("%PDF-1.4 not shown here", "application/pdf"));
    server.route("/to-file", LoopbackHttpServer::redirect(302, url("/file.pdf").toLatin1()));
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = parse("<internet><asks url=\"%1/asks\"/><file url=\"%1/to-file\"/></internet>");
    openAtTheFirstRow(dialog);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return runInPage(dialog, "document.title").toString() == "denied"; }, 5000))
        << runInPage(dialog, "document.title").toString().toStdString();
    EXPECT_EQ(pageText(dialog), "asks");
    EXPECT_FALSE(requestedPaths().contains("/popup"));

    QList<QWebEngineDownloadRequest::DownloadState> downloads;
    QObject::connect(dialog.WebBrowser1->findChild<QWebEngineView*>()->page()->profile(),
                     &QWebEngineProfile::downloadRequested, &dialog,
                     [&downloads](QWebEngineDownloadRequest* download) { downloads << download->state(); });
    NamedControls::SelectRow(dialog.ListBox_Links, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.WebBrowser1->Message().isEmpty(); }, 10000));
    EXPECT_EQ(downloads, QList{QWebEngineDownloadRequest::DownloadCancelled});
    const QString notShown = TextElements::GetText(0, "Dialog_MorvTreva", "PageNotShown");
    EXPECT_TRUE(dialog.WebBrowser1->Message().startsWith(
        notShown.left(notShown.indexOf("{v1}")).replace(u'\r', u'\n')))
        << dialog.WebBrowser1->Message().toStdString();
    EXPECT_TRUE(dialog.WebBrowser1->Message().contains(url("/file.pdf")));
    EXPECT_TRUE(QDir(programDir()).entryList({"*.pdf"}, QDir::Files).isEmpty());
    dialog.CommandButton_ViewInBrowser->click();
    EXPECT_EQ(opened, QStringList{url("/file.pdf")});
}

// Every road to an address the one parse refuses (a name before its host): a row, a link, a
// redirect, a script, and after the redirect Refresh, Back and Forward, each told with the address;
// and a request of the page's own. Nothing is ever sent there.
TEST_F(ResultViewersTest, ARefusedAddressIsNeverFetchedOnAnyRoad) {
    const QByteArray refused = url("/secret").toLatin1().replace("http://", "http://member@");
    server.route("/secret", LoopbackHttpServer::text("<body>secret</body>"));
    server.route("/start", LoopbackHttpServer::text("<body>start</body>"));
    server.route("/link", LoopbackHttpServer::text(halves(refused, url("/start").toLatin1())));
    server.route("/moved", LoopbackHttpServer::redirect(302, refused));
    server.route("/script", LoopbackHttpServer::text("<body>script<script>setTimeout(function() {"
                                                     " location.href = '" +
                                                     refused + "'; }, 50)</script></body>"));
    server.route("/picture", LoopbackHttpServer::text("<body>picture<img src=\"" + refused + "\"></body>"));
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode =
        parse("<internet><start url=\"%1/start\"/><row url=\"" + QString::fromLatin1(refused) +
              "\"/><link url=\"%1/link\"/><moved url=\"%1/moved\"/>"
              "<script url=\"%1/script\"/><picture url=\"%1/picture\"/></internet>");
    openAtTheFirstRow(dialog);
    const QString address = QString::fromLatin1(refused);
    const auto told = [&](const char* road) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return dialog.WebBrowser1->Message().startsWith(Http::StatusText("ErrNoWebAddress")); },
            10000))
            << road;
        EXPECT_TRUE(dialog.WebBrowser1->Message().endsWith(address))
            << road << ": " << dialog.WebBrowser1->Message().toStdString();
        EXPECT_FALSE(dialog.WebBrowser1->HasDocument()) << road;
    };
    const auto choose = [&](int row) {
        NamedControls::SelectRow(dialog.ListBox_Links, row);
        waitForPage(dialog);
    };
    choose(1);
    told("a row");
    choose(2);
    clickPage(dialog, 0.25);
    told("a link");
    // A page the member reaches afterwards is what the browser shows, not the refusal before it.
    clickPage(dialog, 0.75);
    waitForPage(dialog);
    EXPECT_EQ(pageText(dialog), "start");
    EXPECT_FALSE(dialog.WebBrowser1->AddressRefused());
    choose(3);
    told("a redirect");
    dialog.CommandButton_Refresh->click();
    waitForPage(dialog);
    told("Refresh after the redirect");
    dialog.CommandButton_Back->click();
    waitForPage(dialog);
    dialog.CommandButton_Forward->click();
    waitForPage(dialog);
    choose(4);
    told("a script");
    // The end of the script's refused move may come after the row is chosen: the wait is for the
    // row's page, loaded whole with what it asked for.
    NamedControls::SelectRow(dialog.ListBox_Links, 5);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const std::optional<QVariant> shown = tryRunInPage(
                dialog, "document.readyState == 'complete' ? document.body.innerText.trim() : ''", 1000);
            return shown && shown->toString() == "picture";
        },
        10000));
    EXPECT_FALSE(requestedPaths().contains("/secret")) << requestedPaths().join(' ').toStdString();
    Grab(&dialog, "link-browser-refused");
}

// A page that cannot load is told in the view in the program's words and the member's language: the
// cause (no server at the address, a certificate no authority issued (never taken), a proxy that is
// not there) and the address, never the engine's own numbers or markup; the next page loads again.
TEST_F(ResultViewersTest, APageThatCannotLoadIsToldWithItsCause) {
    server.route("/ok", LoopbackHttpServer::text("<body>ok</body>"));
    LoopbackHttpServer secure;
    ASSERT_TRUE(secure.listenSecure());
    secure.route("/page", LoopbackHttpServer::text("<body>secret</body>"));
    // A port where nothing listens any more.
    QString closed;
    quint16 closedPort = 0;
    {
        LoopbackHttpServer gone;
        ASSERT_TRUE(gone.listen());
        closed = gone.origin() + "/nothing";
        closedPort = gone.port();
    }
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        TextElements::SetCurrentMenuLanguage(language);
        const QString connError = TextElements::GetText(language, "Dialog_Connect", "ConnError");
        const QString lead = connError.left(connError.indexOf("{v1}")).replace(u'\r', u'\n');
        MiniBrowser dialog(nullptr);
        dialog.EnginesNode = parse("<internet><gone url=\"" + closed +
                                   "\"/><ok url=\"%1/ok\"/>"
                                   "<proxied url=\"http://dict.leo.example/\"/><secure url=\"" +
                                   secure.origin() + "/page\"/></internet>");
        const auto told = [&](const char* cause, const QString& host, const QString& address) {
            const QString message = dialog.WebBrowser1->Message();
            SCOPED_TRACE(message.toStdString());
            EXPECT_TRUE(message.startsWith(lead));
            EXPECT_TRUE(message.contains(
                TextElements::GetText(language, "Dialog_Connect", cause).replace("{v1}", host)));
            EXPECT_TRUE(message.endsWith(address));
            for (const char* engines : {"net::", "ERR_", "jscontent", "<strong"})
                EXPECT_FALSE(message.contains(engines)) << engines;
            EXPECT_FALSE(message.contains(QRegularExpression(R"(-\d)")));
            EXPECT_FALSE(dialog.WebBrowser1->HasDocument());
        };
        openAtTheFirstRow(dialog);
        told("ErrConnRefused", "127.0.0.1", closed);
        Grab(&dialog, "link-browser-failed");
        NamedControls::SelectRow(dialog.ListBox_Links, 1);
        waitForPage(dialog);
        EXPECT_TRUE(dialog.WebBrowser1->Message().isEmpty());
        EXPECT_EQ(pageText(dialog), "ok");
        NamedControls::SelectRow(dialog.ListBox_Links, 3);
        waitForPage(dialog);
        told("ErrCertUntrusted", "127.0.0.1", secure.origin() + "/page");
        EXPECT_TRUE(secure.requests().isEmpty());
        // A proxy that is not there.
        useProxy("127.0.0.1", QString::number(closedPort));
        NamedControls::SelectRow(dialog.ListBox_Links, 2);
        waitForPage(dialog);
        told("ErrProxyFailed", "dict.leo.example", "http://dict.leo.example/");
        EXPECT_TRUE(Variables::SaveSetting("RAS", "UseProxy", "False"));
    }
    TextElements::SetCurrentMenuLanguage(0);
}

// A server's own page for an error (a page not found, the server's failure, a proxy's gateway
// error) is shown as the server sent it, as the member's own browser shows it.
TEST_F(ResultViewersTest, AServersOwnPageForAnErrorIsShownAsItCame) {
    const auto page = [](int status, const QByteArray& body) {
        Response response = LoopbackHttpServer::text(body);
        response.status = status;
        return response;
    };
    server.route("/missing", page(404, "<body>Not here: try the index</body>"));
    server.route("/broken", page(500, "<body>Our fault, sorry</body>"));
    LoopbackHttpServer proxy;
    ASSERT_TRUE(proxy.listen());
    proxy.setHandler([&](const LoopbackHttpServer::Request&) {
        return page(502, "<body>The proxy reached no server</body>");
    });
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = parse("<internet><missing url=\"%1/missing\"/><broken url=\"%1/broken\"/>"
                               "<far url=\"http://dict.leo.example/far\"/></internet>");
    openAtTheFirstRow(dialog);
    const struct {
        int row;
        const char* shown;
    } cases[] = {{0, "Not here: try the index"}, {1, "Our fault, sorry"}, {2, "The proxy reached no server"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        if (c.row == 2)
            useProxy("127.0.0.1", QString::number(proxy.port()));
        if (c.row > 0) {
            NamedControls::SelectRow(dialog.ListBox_Links, c.row);
            waitForPage(dialog);
        }
        EXPECT_TRUE(dialog.WebBrowser1->HasDocument());
        EXPECT_EQ(dialog.WebBrowser1->Message(), "");
        EXPECT_EQ(pageText(dialog), c.shown);
        EXPECT_EQ(row(dialog), QString::number(c.row));
    }
    Grab(&dialog, "link-browser-servers-own-page");
}

// A server's page is shown whatever its pictures or frames ask: a page not found whose picture and
// frame answer that they want a login shows as its server sent it, and nothing asks the member for
// one. A login the page itself wants is told in words that ask for none.
TEST_F(ResultViewersTest, AServersPageIsShownWhateverItsPicturesAndFramesAsk) {
    LoopbackHttpServer::Response login = LoopbackHttpServer::text("<body>who are you?</body>");
    login.status = 401;
    login.headers << qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"site\""));
    server.route("/locked.png", login);
    server.route("/locked", login);
    Response missing = LoopbackHttpServer::text("<body>Not here<img src=\"/locked.png\"></body>");
    missing.status = 404;
    server.route("/missing", missing);
    server.route("/framed", LoopbackHttpServer::text("<body>framed<iframe src=\"/locked\"></iframe></body>"));
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = parse("<internet><missing url=\"%1/missing\"/><framed url=\"%1/framed\"/>"
                               "<locked url=\"%1/locked\"/></internet>");
    openAtTheFirstRow(dialog);
    EXPECT_TRUE(requestedPaths().contains("/locked.png"));
    EXPECT_TRUE(dialog.WebBrowser1->HasDocument());
    EXPECT_EQ(dialog.WebBrowser1->Message(), "");
    EXPECT_EQ(pageText(dialog), "Not here");
    NamedControls::SelectRow(dialog.ListBox_Links, 1);
    waitForPage(dialog);
    EXPECT_TRUE(requestedPaths().contains("/locked"));
    EXPECT_TRUE(dialog.WebBrowser1->HasDocument());
    EXPECT_EQ(dialog.WebBrowser1->Message(), "");
    EXPECT_EQ(pageText(dialog), "framed");
    NamedControls::SelectRow(dialog.ListBox_Links, 2);
    waitForPage(dialog);
    EXPECT_FALSE(dialog.WebBrowser1->HasDocument());
    EXPECT_EQ(dialog.WebBrowser1->Message(),
              TextElements::GetText(0, "Dialog_MorvTreva", "PageLoginRefused") + "\n\n" + url("/locked"));
}

// The page's process may crash or be ended for its memory: that is told, and the next page loads.
TEST_F(ResultViewersTest, APageProcessThatEndsIsToldAndTheNextPageLoads) {
    server.route("/a", LoopbackHttpServer::text("<body>a</body>"));
    server.route("/b", LoopbackHttpServer::text("<body>b</body>"));
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = parse("<internet><a url=\"%1/a\"/><b url=\"%1/b\"/></internet>");
    openAtTheFirstRow(dialog);
    auto* view = dialog.WebBrowser1->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    const qint64 pid = view->page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    ::kill(pid_t(pid), SIGKILL);
    const QString ended = TextElements::GetText(0, "Dialog_MorvTreva", "PageProcessEnded");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.WebBrowser1->Message().isEmpty(); }, 10000));
    EXPECT_TRUE(dialog.WebBrowser1->Message().startsWith(ended.left(ended.indexOf(u'\r'))))
        << dialog.WebBrowser1->Message().toStdString() << " / " << ended.toStdString();
    NamedControls::SelectRow(dialog.ListBox_Links, 1);
    waitForPage(dialog);
    EXPECT_EQ(pageText(dialog), "b");
}

// An in-page link changes the address the browser shows, its "#part" included, and the row of that
// address is chosen without the page being fetched again; a link that opens a new window opens in
// the link browser's own view.
TEST_F(ResultViewersTest, TheHitRowFollowsTheAddressWithItsPart) {
    server.route(
        "/a", LoopbackHttpServer::text(
                  "<html><body style=\"margin:0\"><a href=\"#notes\" style=\"display:block;height:3000px\">"
                  "to the notes</a><h2 id=\"notes\">notes</h2></body></html>"));
    server.route("/b", LoopbackHttpServer::text(halves("/c", "/c", " target=\"_blank\"")));
    server.route("/c", LoopbackHttpServer::text("<body>c</body>"));
    MiniBrowser dialog(nullptr);
    dialog.ResultsNode = parse("<results><hit title='a' link='%1/a'/><hit title='notes' link='%1/a#notes'/>"
                               "<hit title='b' link='%1/b'/></results>");
    openAtTheFirstRow(dialog);
    ASSERT_TRUE(clickLink(dialog, 0.5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return row(dialog) == "1"; }, 10000)) << row(dialog).toStdString();
    EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), url("/a#notes"));
    EXPECT_EQ(dialog.TextBox_Info->Text(), url("/a#notes"));
    // Back and Forward within the page choose the row of each part again, and are complete.
    const struct {
        QPushButton* button;
        const char* row;
    } steps[] = {{dialog.CommandButton_Back, "0"}, {dialog.CommandButton_Forward, "1"}};
    for (const auto& step : steps) {
        QTest::mouseClick(step.button, Qt::LeftButton);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return row(dialog) == step.row && !dialog.WebBrowser1->Busy(); }, 5000))
            << step.button->objectName().toStdString() << ": " << row(dialog).toStdString();
    }
    EXPECT_EQ(dialog.TextBox_Info->Text(), url("/a#notes"));
    EXPECT_EQ(requestedPaths(), QStringList{"/a"});
    // The row of a part of the page shown goes there, and is complete as it does.
    NamedControls::SelectRow(dialog.ListBox_Links, 0);
    waitForPage(dialog);
    NamedControls::SelectRow(dialog.ListBox_Links, 1);
    waitForPage(dialog);
    EXPECT_FALSE(dialog.WebBrowser1->Busy());
    EXPECT_EQ(row(dialog), "1");
    EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), url("/a#notes"));

    NamedControls::SelectRow(dialog.ListBox_Links, 2);
    waitForPage(dialog);
    // The member moves to the link with the keyboard and presses Enter.
    QSignalSpy complete(dialog.WebBrowser1, &BrowserControl::DocumentComplete);
    runInPage(dialog, "document.querySelector('a').focus()");
    auto* view = dialog.WebBrowser1->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    QTest::keyClick(view->focusProxy(), Qt::Key_Return);
    ASSERT_TRUE(complete.count() > 0 || complete.wait(10000));
    EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), url("/c"));
    EXPECT_EQ(pageText(dialog), "c");
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                            [](QWidget* w) { return w->isVisible() && qobject_cast<QWebEngineView*>(w); }),
              0);
}

// A link whose click opens a new window by script opens nothing beside the link browser and keeps
// its history whole: a window opened on nothing, or on a script of its own, leaves the page shown; one
// opened on an address shows that page in the view, as a link does. Back then shows the page the
// address names, and the program runs on.
TEST_F(ResultViewersTest, AWindowAClickOpensKeepsTheHistoryWholeAndBackWorks) {
    const auto opener = [](const QByteArray& script) {
        return halves("#", "#").replace("href=\"#\"", "href=\"#\" onclick=\"" + script + "; return false\"");
    };
    server.route("/start", LoopbackHttpServer::text("<body>start</body>"));
    server.route("/empty", LoopbackHttpServer::text(opener("window.open()")));
    server.route("/script", LoopbackHttpServer::text(opener("window.open('javascript:document.write(1)')")));
    server.route("/address", LoopbackHttpServer::text(opener("window.open('/c')")));
    server.route("/c", LoopbackHttpServer::text("<body>c</body>"));
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = parse("<internet><start url=\"%1/start\"/><empty url=\"%1/empty\"/>"
                               "<script url=\"%1/script\"/><address url=\"%1/address\"/></internet>");
    openAtTheFirstRow(dialog);
    const struct {
        int row;
        const char* path;
        const char* opened; // the page the view shows after the click
    } cases[] = {{1, "/empty", "/empty"}, {2, "/script", "/script"}, {3, "/address", "/c"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        NamedControls::SelectRow(dialog.ListBox_Links, 0);
        waitForPage(dialog);
        NamedControls::SelectRow(dialog.ListBox_Links, c.row);
        waitForPage(dialog);
        const QString shown = pageText(dialog);
        ASSERT_TRUE(clickLink(dialog, 0.25));
        if (QString(c.opened) != c.path) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return dialog.WebBrowser1->LocationURL().toString() == url(c.opened) &&
                           !dialog.WebBrowser1->Busy();
                },
                10000));
            EXPECT_EQ(pageText(dialog), "c");
        } else {
            // The click has run its script once its page answers again.
            EXPECT_TRUE(runInPage(dialog, "1").isValid());
            EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), url(c.path));
            EXPECT_EQ(pageText(dialog), shown);
            EXPECT_TRUE(dialog.WebBrowser1->Message().isEmpty());
        }
        // Back shows the page its address names, the one before.
        QTest::mouseClick(dialog.CommandButton_Back, Qt::LeftButton);
        waitForPage(dialog);
        const QString back = QString(c.opened) != c.path ? url(c.path) : url("/start");
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return dialog.WebBrowser1->LocationURL().toString() == back; }, 10000))
            << dialog.WebBrowser1->LocationURL().toString().toStdString();
        EXPECT_EQ(pageText(dialog), QString(c.opened) != c.path ? shown : QString("start"));
        EXPECT_TRUE(dialog.WebBrowser1->HasDocument());
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                            [](QWidget* w) { return w->isVisible() && qobject_cast<QWebEngineView*>(w); }),
              0);
}

// A page cannot keep the member: one that asks him to stay once he has typed into it (as such pages
// do) is left at once for another row, by Refresh and by Back, each load beginning and ending.
TEST_F(ResultViewersTest, APageThatAsksTheMemberToStayIsLeftOnEveryRoad) {
    server.route("/a", LoopbackHttpServer::text("<body>a</body>"));
    server.route("/stay",
                 LoopbackHttpServer::text(
                     "<body><input id=\"box\">stay<script>addEventListener('beforeunload',"
                     " function(e) { e.preventDefault(); e.returnValue = 'stay'; });</script></body>"));
    server.route("/b", LoopbackHttpServer::text("<body>b</body>"));
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode =
        parse("<internet><a url=\"%1/a\"/><stay url=\"%1/stay\"/><b url=\"%1/b\"/></internet>");
    openAtTheFirstRow(dialog);
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    chooseRow(dialog, 1);
    waitForPage(dialog);
    // The member types into the page's box: from then on the page may ask him whether he leaves.
    const auto typeIntoPage = [&] {
        runInPage(dialog, "var box = document.getElementById('box'); box.value = ''; box.focus()");
        QTest::keyClicks(pageSurface(dialog), "Haus");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return runInPage(dialog, "document.getElementById('box').value").toString() == "Haus"; },
            5000));
        ASSERT_TRUE(runInPage(dialog, "navigator.userActivation.hasBeenActive").toBool());
    };
    // Whether the road leads to the page `shown`, its load ended.
    const auto leaves = [&](const std::function<void()>& go, const char* shown) {
        QSignalSpy complete(dialog.WebBrowser1, &BrowserControl::DocumentComplete);
        go();
        if (complete.count() == 0 && !complete.wait(5000))
            return testing::AssertionFailure() << "no load ended";
        if (dialog.WebBrowser1->Busy())
            return testing::AssertionFailure() << "still busy";
        if (pageText(dialog) != shown)
            return testing::AssertionFailure() << "shows " << pageText(dialog).toStdString();
        return testing::AssertionSuccess();
    };
    typeIntoPage();
    ASSERT_TRUE(leaves([&] { chooseRow(dialog, 2); }, "b")) << "another row";
    ASSERT_TRUE(leaves([&] { QTest::mouseClick(dialog.CommandButton_Back, Qt::LeftButton); }, "stay"))
        << "Back to the page";
    typeIntoPage();
    const qsizetype before = server.requests().size();
    ASSERT_TRUE(leaves([&] { QTest::mouseClick(dialog.CommandButton_Refresh, Qt::LeftButton); }, "stay"))
        << "Refresh";
    EXPECT_EQ(requestedPaths().mid(before), QStringList{"/stay"});
    typeIntoPage();
    ASSERT_TRUE(leaves([&] { QTest::mouseClick(dialog.CommandButton_Back, Qt::LeftButton); }, "a")) << "Back";
}

// Back and Forward go through the pages of every site the member went to, as they did: a page of
// another site is shown in a page of its own, and the steps before and after it are kept, each
// shown again as it was left, a part of a page included; a step a page adds itself ends what lay
// ahead of it, as in every browser.
TEST_F(ResultViewersTest, BackAndForwardGoThroughThePagesOfEverySite) {
    LoopbackHttpServer other;
    ASSERT_TRUE(other.listen());
    server.route("/a", LoopbackHttpServer::text(halves("/a2", "#part")));
    server.route("/a2", LoopbackHttpServer::text("<body>a2</body>"));
    other.route("/b", LoopbackHttpServer::text("<body>b</body>"));
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = parse("<internet><a url=\"%1/a\"/><b url=\"" + other.origin() + "/b\"/></internet>");
    openAtTheFirstRow(dialog);
    ASSERT_TRUE(clickLink(dialog, 0.75));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return dialog.WebBrowser1->LocationURL() == QUrl(url("/a#part")); }, 5000));
    chooseRow(dialog, 1);
    waitForPage(dialog);
    EXPECT_EQ(pageText(dialog), "b");
    const struct {
        QPushButton* button;
        QString shown;
        const char* listRow;
        bool back;
        bool forward;
    } steps[] = {
        {dialog.CommandButton_Back, url("/a#part"), "-1", true, true},
        {dialog.CommandButton_Back, url("/a"), "0", false, true},
        {dialog.CommandButton_Forward, url("/a#part"), "-1", true, true},
        {dialog.CommandButton_Forward, other.origin() + "/b", "1", true, false},
        {dialog.CommandButton_Back, url("/a#part"), "-1", true, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown.toStdString());
        QTest::mouseClick(step.button, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return dialog.WebBrowser1->LocationURL() == QUrl(step.shown) && !dialog.WebBrowser1->Busy();
            },
            10000))
            << dialog.WebBrowser1->LocationURL().toString().toStdString();
        EXPECT_TRUE(dialog.WebBrowser1->HasDocument());
        EXPECT_EQ(row(dialog), step.listRow);
        EXPECT_EQ(dialog.WebBrowser1->CanGoBack(), step.back);
        EXPECT_EQ(dialog.WebBrowser1->CanGoForward(), step.forward);
    }
    EXPECT_TRUE(pageText(dialog).contains("left"));
    // The page's own link: the page of the other site no longer lies ahead.
    clickPage(dialog, 0.25);
    EXPECT_EQ(pageText(dialog), "a2");
    EXPECT_FALSE(dialog.WebBrowser1->CanGoForward());
    for (const char* path : {"/a#part", "/a"}) {
        QTest::mouseClick(dialog.CommandButton_Back, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return dialog.WebBrowser1->LocationURL() == QUrl(url(path)) && !dialog.WebBrowser1->Busy();
            },
            10000))
            << dialog.WebBrowser1->LocationURL().toString().toStdString();
    }
    EXPECT_FALSE(dialog.WebBrowser1->CanGoBack());
    EXPECT_TRUE(dialog.WebBrowser1->CanGoForward());
}

// A page's script may add a step of its history where it is (the address it shows already): Back
// over that step moves nowhere and is complete all the same; the next Back goes on.
TEST_F(ResultViewersTest, BackOverAPagesOwnStepInPlaceIsComplete) {
    server.route("/a", LoopbackHttpServer::text("<body>a</body>"));
    server.route("/p", LoopbackHttpServer::text(
                           "<body>p<script>history.pushState({}, '', location.href);</script></body>"));
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = parse("<internet><a url=\"%1/a\"/><p url=\"%1/p\"/></internet>");
    openAtTheFirstRow(dialog);
    chooseRow(dialog, 1);
    waitForPage(dialog);
    ASSERT_EQ(runInPage(dialog, "history.length").toInt(), 3);
    QTest::mouseClick(dialog.CommandButton_Back, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.WebBrowser1->Busy(); }, 5000));
    EXPECT_EQ(pageText(dialog), "p");
    EXPECT_EQ(row(dialog), "1");
    QTest::mouseClick(dialog.CommandButton_Back, Qt::LeftButton);
    waitForPage(dialog);
    EXPECT_EQ(pageText(dialog), "a");
    EXPECT_EQ(row(dialog), "0");
}

// What did not load is no page of the history: Back after a refusal shows the page it was told over,
// as it was, without fetching it again, and Back from there the page before it; Forward after a
// refusal goes on from the page shown before it. Either ends the refusal.
TEST_F(ResultViewersTest, BackAndForwardAfterARefusalGoFromThePageShownBeforeIt) {
    const QByteArray refused = url("/secret").toLatin1().replace("http://", "http://member@");
    server.route("/a", LoopbackHttpServer::text("<body>a</body>"));
    server.route("/b", LoopbackHttpServer::text(halves(refused, refused)));
    server.route("/moved", LoopbackHttpServer::redirect(302, refused));
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode =
        parse("<internet><a url=\"%1/a\"/><b url=\"%1/b\"/><moved url=\"%1/moved\"/></internet>");
    openAtTheFirstRow(dialog);
    const auto refusedNow = [&](const char* road) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.WebBrowser1->AddressRefused(); }, 5000)) << road;
        waitForPage(dialog);
        EXPECT_TRUE(dialog.WebBrowser1->Message().endsWith(QString::fromLatin1(refused))) << road;
    };
    const auto shows = [&](const char* road, const char* path, const char* listRow) {
        waitForPage(dialog);
        EXPECT_EQ(dialog.WebBrowser1->Message(), "") << road;
        EXPECT_FALSE(dialog.WebBrowser1->AddressRefused()) << road;
        EXPECT_TRUE(dialog.WebBrowser1->HasDocument()) << road;
        EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), url(path)) << road;
        EXPECT_EQ(row(dialog), listRow) << road;
        EXPECT_EQ(dialog.TextBox_Info->Text(), url(path)) << road;
    };
    const auto click = [](QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); };
    chooseRow(dialog, 1);
    waitForPage(dialog);
    ASSERT_TRUE(clickLink(dialog, 0.5));
    refusedNow("a link of the page");
    const qsizetype before = server.requests().size();
    click(dialog.CommandButton_Back);
    shows("Back after the refused link", "/b", "1");
    EXPECT_EQ(server.requests().size(), before);
    click(dialog.CommandButton_Back);
    shows("Back from the page whose link was refused", "/a", "0");
    click(dialog.CommandButton_Forward);
    shows("Forward", "/b", "1");

    click(dialog.CommandButton_Back);
    shows("Back once more", "/a", "0");
    chooseRow(dialog, 2);
    refusedNow("a redirect");
    click(dialog.CommandButton_Forward);
    shows("Forward after the refused redirect", "/b", "1");
    click(dialog.CommandButton_Back);
    shows("Back before the next refusal", "/a", "0");
    chooseRow(dialog, 2);
    refusedNow("the redirect again");
    click(dialog.CommandButton_Back);
    shows("Back after the refused redirect", "/a", "0");
    Grab(&dialog, "link-browser-back-after-refusal");
}

// A download link clicked in a page, whether the server or the link itself (its "download") makes
// the file a download, leaves the page shown, its address and its history as they were: Refresh
// loads the page, not the file, and Back goes to the page before it. The file is refused, never
// taken.
TEST_F(ResultViewersTest, ADownloadLinkLeavesThePageAndItsHistoryAsTheyWere) {
    server.route("/a", LoopbackHttpServer::text("<body>a</body>"));
    server.route("/b", LoopbackHttpServer::text(halves("/notes.txt", "/list.pdf", " download")));
    server.route("/notes.txt", LoopbackHttpServer::text("notes", "text/plain"));
    server.route("/list.pdf", LoopbackHttpServer::text("%PDF-1.4 a list", "application/pdf")
                                  .header("Content-Disposition", "attachment; filename=\"list.pdf\""));
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = parse("<internet><a url=\"%1/a\"/><b url=\"%1/b\"/></internet>");
    openAtTheFirstRow(dialog);
    chooseRow(dialog, 1);
    waitForPage(dialog);
    const QString shownBefore = pageText(dialog);
    QList<QWebEngineDownloadRequest::DownloadState> downloads;
    QObject::connect(dialog.WebBrowser1->findChild<QWebEngineView*>()->page()->profile(),
                     &QWebEngineProfile::downloadRequested, &dialog,
                     [&downloads](QWebEngineDownloadRequest* download) { downloads << download->state(); });

    for (const double link : {0.25, 0.75}) {
        SCOPED_TRACE(link);
        const qsizetype downloaded = downloads.size();
        ASSERT_TRUE(clickLink(dialog, link));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return downloads.size() > downloaded && !dialog.WebBrowser1->Busy(); }, 5000));
        EXPECT_EQ(downloads.mid(downloaded), QList{QWebEngineDownloadRequest::DownloadCancelled});
        EXPECT_EQ(dialog.WebBrowser1->Message(), "");
        EXPECT_TRUE(dialog.WebBrowser1->HasDocument());
        EXPECT_EQ(dialog.WebBrowser1->LocationURL().toString(), url("/b"));
        EXPECT_EQ(row(dialog), "1");
        EXPECT_EQ(pageText(dialog), shownBefore);
    }

    const qsizetype before = server.requests().size();
    QTest::mouseClick(dialog.CommandButton_Refresh, Qt::LeftButton);
    waitForPage(dialog);
    EXPECT_EQ(requestedPaths().mid(before), QStringList{"/b"});
    EXPECT_EQ(pageText(dialog), shownBefore);
    QTest::mouseClick(dialog.CommandButton_Back, Qt::LeftButton);
    waitForPage(dialog);
    EXPECT_EQ(pageText(dialog), "a");
    EXPECT_EQ(row(dialog), "0");
}

// The member chooses, in the print dialog that opens next, to print to the file `pdf`.
ModalAnswer::Action printTo(const QString& pdf) {
    return [pdf](QWidget* modal) {
        auto* printDialog = qobject_cast<QPrintDialog*>(modal);
        ASSERT_NE(printDialog, nullptr) << modal->metaObject()->className();
        auto* printers = printDialog->findChild<QComboBox*>("printers");
        ASSERT_NE(printers, nullptr);
        printers->setCurrentIndex(printers->count() - 1);
        auto* file = printDialog->findChild<QLineEdit*>("filename");
        ASSERT_NE(file, nullptr);
        file->setText(pdf);
        printDialog->accept();
    };
}

// Whether the print into `pdf` has ended: the file is there, whole.
bool printed(const QString& pdf) {
    QFile file(pdf);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    return bytes.startsWith("%PDF") && bytes.trimmed().endsWith("%%EOF");
}

// Whether no view of the engine is left, also none that a closed link browser let go of.
bool noEngineViewLeft() {
    const QWidgetList widgets = QApplication::allWidgets();
    return std::none_of(widgets.begin(), widgets.end(),
                        [](QWidget* widget) { return qobject_cast<QWebEngineView*>(widget) != nullptr; });
}

// Types a path into the file dialog that opens next and presses Enter.
ModalAnswer::Action saveAs(const QString& path) {
    return [path](QWidget* modal) {
        ModalAnswer::chooseFile(modal, path);
        if (modal->isVisible()) {
            ADD_FAILURE() << "the file dialog stayed open";
            static_cast<QDialog*>(modal)->reject();
        }
    };
}

// Saves into `path` from the file dialog that opens next, and answers the question whether the file
// there is replaced, which may follow, by pressing `key` (Return takes its default button).
struct SaveOver {
    SaveOver(const QString& path, Qt::Key key)
        : file([this, path, key](QWidget* modal) {
              question.emplace([this, key](QWidget* box) {
                  asked = static_cast<QMessageBox*>(box)->text();
                  if (key == Qt::Key_Return)
                      ModalAnswer::pressKey(box, key);
                  else
                      ModalAnswer::clickButton(box, key == Qt::Key_Y ? QMessageBox::Yes : QMessageBox::No);
              });
              saveAs(path)(modal);
          }) {}
    std::optional<ModalAnswer> question;
    QString asked;
    ModalAnswer file;
};

// The page is saved as its bytes came, never as a program; a file that is there already is
// replaced only when the member says so: Return in the question, or No, leaves it as it was, byte
// for byte; Yes replaces it.
TEST_F(ResultViewersTest, MiniBrowserSavesThePageBytesAsTheyCameAndNeverAsAProgram) {
    const QByteArray page = "<html><head><meta charset=\"windows-1252\"></head>"
                            "<body>Gr\xfc\xdf"
                            "e \x80 \x93quoted\x94</body></html>";
    server.route("/w", LoopbackHttpServer::text(page, "text/html"));
    MiniBrowser dialog(nullptr);
    dialog.StartIndex = 0;
    dialog.EnginesNode = parse("<internet><site url=\"%1/w\"/></internet>");

    // Nothing to save before a page is there: no file dialog, and the member is told why.
    {
        ModalAnswer none(QMessageBox::Ok);
        dialog.CommandButton_Save_Click();
        EXPECT_TRUE(none.answered());
        EXPECT_EQ(none.text(), TextElements::GetText(0, "Dialog_MorvTreva", "NoPageShown"));
    }
    open(dialog);
    waitForPage(dialog);

    const QString target = QDir(programDir()).filePath("saved.htm");
    writeFile(target, "old program");
    const QFileDevice::Permissions executable =
        QFile::permissions(target) | QFileDevice::ExeOwner | QFileDevice::ExeUser;
    QFile::setPermissions(target, executable);
    const QString question = ModalAnswer::asShown(TextElements::GetText(0, "Dialog_MorvTreva", "ReplaceFile")
                                                      .replace("{v1}", QDir::toNativeSeparators(target)));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_N}) {
        SCOPED_TRACE(key);
        SaveOver save(target, key);
        dialog.CommandButton_Save->click();
        EXPECT_TRUE(save.file.answered());
        ASSERT_TRUE(save.question && save.question->answered());
        EXPECT_EQ(ModalAnswer::asShown(save.asked), question);
        // The page read for that save has come once a page read after it is written elsewhere.
        const QString other = QDir(programDir()).filePath("other.htm");
        QFile::remove(other);
        {
            ModalAnswer answer(saveAs(other));
            dialog.CommandButton_Save->click();
            ASSERT_TRUE(answer.answered());
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(other); }, 5000));
        EXPECT_EQ(readFile(target), "old program");
        EXPECT_EQ(QFile::permissions(target), executable);
    }
    {
        SaveOver save(target, Qt::Key_Y);
        dialog.CommandButton_Save->click();
        ASSERT_TRUE(save.question && save.question->answered());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return readFile(target) != "old program"; }, 10000));
    EXPECT_EQ(readFile(target), page);
    EXPECT_FALSE(QFile::permissions(target) & (QFileDevice::ExeOwner | QFileDevice::ExeUser |
                                               QFileDevice::ExeGroup | QFileDevice::ExeOther));

    // Cancelling the file dialog writes nothing.
    {
        ModalAnswer cancel([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
        dialog.CommandButton_Save->click();
        EXPECT_TRUE(cancel.answered());
    }
    EXPECT_EQ(QDir(programDir()).entryList({"*.htm"}, QDir::Files), (QStringList{"other.htm", "saved.htm"}));
}

// The name Save offers is a file's, never a hidden one: a page at ".../.bashrc" is offered under its
// title, or as "page.html" when it has none, so that Save and Return never replace one of the
// member's settings files.
TEST_F(ResultViewersTest, SaveOffersTheNameOfAFileAndNeverAHiddenOne) {
    server.route("/docs/.bashrc",
                 LoopbackHttpServer::text("<html><head><title>Shell / settings</title></head>"
                                          "<body>alias</body></html>"));
    server.route("/docs/.profile", LoopbackHttpServer::text("<body>profile</body>"));
    server.route("/docs/notes.htm", LoopbackHttpServer::text("<title>Notes</title><body>notes</body>"));
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode =
        parse("<internet><bashrc url=\"%1/docs/.bashrc\"/><profile url=\"%1/docs/.profile\"/>"
              "<notes url=\"%1/docs/notes.htm\"/></internet>");
    openAtTheFirstRow(dialog);
    const struct {
        int row;
        const char* offered;
    } cases[] = {{0, "Shell settings.html"}, {1, "page.html"}, {2, "notes.htm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered);
        if (c.row > 0) {
            NamedControls::SelectRow(dialog.ListBox_Links, c.row);
            waitForPage(dialog);
        }
        QString offered;
        {
            ModalAnswer answer([&offered](QWidget* modal) {
                if (auto* edit = modal->findChild<QLineEdit*>("fileNameEdit"))
                    offered = edit->text();
                static_cast<QDialog*>(modal)->reject();
            });
            QTest::mouseClick(dialog.CommandButton_Save, Qt::LeftButton);
            ASSERT_TRUE(answer.answered());
        }
        EXPECT_EQ(offered, c.offered);
    }
    // The same rule for every address and title: a name shows what it is plainly (no control
    // character, no direction set, no line or paragraph break; each a blank) and is no longer than
    // a file system takes, 255 bytes of UTF-8, cut after a whole character, its extension kept.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct {
        QString address;
        QString title;
        QString offered;
    } names[] = {
        {"http://h/docs/.bashrc", "", "page.html"},
        {"http://h/", "", "page.html"},
        {"http://h/", "Home", "Home.html"},
        {"http://h/a/..hidden", "..Dots first", "Dots first.html"},
        {"http://h/", "...", "page.html"},
        {"http://h/", "a\\b/c\td", "a b c d.html"},
        {"http://h/x/report.pdf?v=1", "Report", "report.pdf"},
        {"http://h/",
         QString("a\x01"
                 "b\x7f"
                 "c") +
             QChar(0x85) + "d\ne",
         "a b c d e.html"},
        {"http://h/", QString("invoice") + QChar(0x202E) + "fdp.exe", "invoice fdp.exe.html"},
        {"http://h/", QString("one") + QChar(0x2028) + "two" + QChar(0x2029) + "three" + QChar(0x200B),
         "one two three.html"},
        {"http://h/", "tag" + QString::fromUcs4(U"\U000E0041", 1), "tag.html"},
        {"http://h/x%E2%80%AEfdp.exe", "", "x fdp.exe"},
        {"http://h/a%0Ab%0D.pdf", "", "a b .pdf"},
        {"http://h/%E2%80%AE", "Title", "Title.html"},
        {"http://h/", QString(300, u'x'), QString(250, u'x') + ".html"},
        {"http://h/", QString(300, QChar(0xE4)), QString(125, QChar(0xE4)) + ".html"},
        {"http://h/", QString(300, QChar(0x20AC)), QString(83, QChar(0x20AC)) + ".html"},
        {"http://h/", emoji.repeated(300), emoji.repeated(62) + ".html"},
        {"http://h/", QString("e\u0301").repeated(200), QString("e\u0301").repeated(83) + ".html"},
        {"http://h/" + QString(300, u'y') + ".pdf", "", QString(251, u'y') + ".pdf"},
    };
    for (const auto& n : names) {
        const QString name = MiniBrowser::OfferedFileName(QUrl(n.address), n.title);
        EXPECT_EQ(name, n.offered) << n.address.toStdString() << " " << n.title.toStdString();
        EXPECT_LE(name.toUtf8().size(), 255);
    }
}

// Save while a page loads saves nothing: the page is not there yet, and the member is told so; once
// it is shown, Save writes that page, never the one before it.
TEST_F(ResultViewersTest, SaveWhileAPageLoadsSaysItIsNotThereYet) {
    server.route("/a", LoopbackHttpServer::text("<html><head></head><body>a</body></html>"));
    LoopbackHttpServer::Response slow =
        LoopbackHttpServer::text("<html><head></head><body>slow</body></html>");
    slow.delayMs = 1500;
    server.route("/slow", slow);
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = parse("<internet><a url=\"%1/a\"/><slow url=\"%1/slow\"/></internet>");
    openAtTheFirstRow(dialog);
    NamedControls::SelectRow(dialog.ListBox_Links, 1);
    ASSERT_TRUE(dialog.WebBrowser1->Busy());
    {
        ModalAnswer told(QMessageBox::Ok);
        QTest::mouseClick(dialog.CommandButton_Save, Qt::LeftButton);
        ASSERT_TRUE(told.answered());
        EXPECT_EQ(told.text(), TextElements::GetText(0, "Dialog_MorvTreva", "PageStillLoading"));
    }
    waitForPage(dialog);
    EXPECT_EQ(pageText(dialog), "slow");
    const QString target = QDir(programDir()).filePath("saved.htm");
    {
        ModalAnswer answer(saveAs(target));
        QTest::mouseClick(dialog.CommandButton_Save, Qt::LeftButton);
        ASSERT_TRUE(answer.answered());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(target); }, 5000));
    EXPECT_EQ(readFile(target), "<html><head></head><body>slow</body></html>");
}

// While the view tells why a page did not load, Save and Print have nothing to work on: each says so
// and opens no dialog.
TEST_F(ResultViewersTest, SaveAndPrintDuringAFailureSayWhyTheyDoNothing) {
    QString closed;
    {
        LoopbackHttpServer gone;
        ASSERT_TRUE(gone.listen());
        closed = gone.origin() + "/nothing";
    }
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = parse("<internet><gone url=\"" + closed + "\"/></internet>");
    openAtTheFirstRow(dialog);
    ASSERT_FALSE(dialog.WebBrowser1->Message().isEmpty());
    for (QPushButton* button : {dialog.CommandButton_Save, dialog.CommandButton_Print}) {
        SCOPED_TRACE(button->objectName().toStdString());
        ModalAnswer told(QMessageBox::Ok);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(told.answered());
        EXPECT_EQ(told.text(), TextElements::GetText(0, "Dialog_MorvTreva", "NoPageShown"));
    }
}

// A page in another encoding is saved in it, as it came, whether the page or its server names it: a
// Russian page in windows-1251, a Japanese one in Shift_JIS with the characters Windows adds to it,
// and a page in UTF-16 either way round with the byte-order mark that tells a reader so.
TEST_F(ResultViewersTest, APageInAnotherEncodingIsSavedAsItCame) {
    const auto utf16 = [](const char16_t* text, bool little) {
        QByteArray bytes = little ? QByteArray("\xff\xfe") : QByteArray("\xfe\xff");
        for (const char16_t* c = text; *c; ++c) {
            const char low = char(*c & 0xff);
            const char high = char(*c >> 8);
            bytes += little ? low : high;
            bytes += little ? high : low;
        }
        return bytes;
    };
    const struct {
        const char* path;
        QByteArray page;
        QByteArray type;
    } pages[] = {
        {"/ru", "<html><head></head><body>\xcf\xf0\xe8\xe2\xe5\xf2</body></html>",
         "text/html; charset=windows-1251"},
        {"/ja",
         "<html><head><meta charset=\"Shift_JIS\"></head><body>\x93\xfa\x96{\x8c\xea \x81\x60 "
         "\x87\x40</body></html>",
         "text/html"},
        {"/le", utf16(u"<html><head></head><body>\u00fc\u65e5</body></html>", true),
         "text/html; charset=utf-16le"},
        {"/be", utf16(u"<html><head></head><body>\u00fc\u65e5</body></html>", false),
         "text/html; charset=utf-16be"},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.path);
        server.route(page.path, LoopbackHttpServer::text(page.page, page.type));
        MiniBrowser dialog(nullptr);
        dialog.EnginesNode = parse(QString("<internet><site url=\"%1") + page.path + "\"/></internet>");
        openAtTheFirstRow(dialog);
        const QString target = QDir(programDir()).filePath(QString(page.path).mid(1) + ".htm");
        {
            ModalAnswer answer(saveAs(target));
            QTest::mouseClick(dialog.CommandButton_Save, Qt::LeftButton);
            ASSERT_TRUE(answer.answered());
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(target); }, 5000));
        EXPECT_EQ(readFile(target).toHex(' '), page.page.toHex(' '));
    }
}

// A page that cannot be written is told, with the system's reason and the path; nothing is left
// Save writes the page as it is shown, never fetched again: a page its server forbids to keep, and
// sends otherwise when asked again, is saved as the member saw it, and the file's folder is synced
// once it is in place.
TEST_F(ResultViewersTest, SaveWritesThePageAsShownWithoutFetchingItAgain) {
    int served = 0;
    server.setHandler([&served](const LoopbackHttpServer::Request&) {
        ++served;
        return LoopbackHttpServer::text(served == 1 ? "<html><head></head><body>first answer</body></html>"
                                                    : "<html><head></head><body>second answer</body></html>")
            .header("Cache-Control", "no-store");
    });
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = parse("<internet><site url=\"%1/answer\"/></internet>");
    openAtTheFirstRow(dialog);
    const QString target = QDir(programDir()).filePath("saved.htm");
    FolderSyncs::Watch(target);
    {
        ModalAnswer answer(saveAs(target));
        QTest::mouseClick(dialog.CommandButton_Save, Qt::LeftButton);
        EXPECT_TRUE(answer.answered());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(target); }, 5000));
    EXPECT_EQ(readFile(target), "<html><head></head><body>first answer</body></html>");
    EXPECT_EQ(served, 1);
    EXPECT_TRUE(FolderSyncs::held.contains(readFile(target)));
    FolderSyncs::Watch(QString());
}

// The member closes the link browser as soon as he has chosen the file: the page is written all the
// same, whole, and nothing else is left in its folder.
TEST_F(ResultViewersTest, APageSavedAsTheLinkBrowserClosesIsWrittenWhole) {
    const QByteArray page =
        "<html><head></head><body>" + QByteArray("<p>Haus</p>").repeated(5000) + "</body></html>";
    server.route("/w", LoopbackHttpServer::text(page));
    auto* dialog = new MiniBrowser(nullptr);
    dialog->EnginesNode = parse("<internet><site url=\"%1/w\"/></internet>");
    openAtTheFirstRow(*dialog);
    const QString folder = QDir(programDir()).filePath("pages");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath("saved.htm");
    {
        ModalAnswer answer(saveAs(target));
        QTest::mouseClick(dialog->CommandButton_Save, Qt::LeftButton);
        ASSERT_TRUE(answer.answered());
    }
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    delete dialog;
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(target); }, 5000));
    EXPECT_TRUE(readFile(target) == page) << readFile(target).size();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"saved.htm"});
    EXPECT_TRUE(QTest::qWaitFor(noEngineViewLeft, 5000));
}

// The page's process ends as the member saves the page: nothing is written, and he is told why.
TEST_F(ResultViewersTest, APageWhoseProcessEndsAsItIsSavedIsToldAndNotWritten) {
    server.route("/w", LoopbackHttpServer::text("<body>page</body>"));
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = parse("<internet><site url=\"%1/w\"/></internet>");
    openAtTheFirstRow(dialog);
    auto* view = dialog.WebBrowser1->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    const qint64 pid = view->page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    const QString target = QDir(programDir()).filePath("saved.htm");
    MessageBoxRecorder boxes;
    ::kill(pid_t(pid), SIGKILL);
    {
        ModalAnswer answer(saveAs(target));
        QTest::mouseClick(dialog.CommandButton_Save, Qt::LeftButton);
        ASSERT_TRUE(answer.answered());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 5000));
    EXPECT_TRUE(boxes.texts[0].contains(TextElements::GetText(0, "Dialog_MorvTreva", "NoPageToSave")))
        << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].endsWith(QDir::toNativeSeparators(target)));
    EXPECT_FALSE(QFile::exists(target));
}

// behind.
TEST_F(ResultViewersTest, MiniBrowserTellsAPageThatCouldNotBeSaved) {
    server.route("/w", LoopbackHttpServer::text("<body>page</body>", "text/html"));
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = parse("<internet><site url=\"%1/w\"/></internet>");
    openAtTheFirstRow(dialog);

    // The folder chosen goes away before the page is written.
    const QString folder = QDir(programDir()).filePath("gone");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = QDir(folder).filePath("saved.htm");
    MessageBoxRecorder boxes;
    {
        ModalAnswer answer([&](QWidget* modal) {
            saveAs(target)(modal);
            QDir(folder).removeRecursively();
        });
        dialog.CommandButton_Save->click();
        EXPECT_TRUE(answer.answered());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 3000));
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith(TextElements::GetText(0, "MsgBoxTitles", "Error") + ": "))
        << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].endsWith(QDir::toNativeSeparators(target))) << boxes.texts[0].toStdString();
    // The system's reason for the folder that went, not one of another call.
    EXPECT_TRUE(boxes.texts[0].contains(QString::fromLocal8Bit(std::strerror(ENOENT))))
        << boxes.texts[0].toStdString();
    EXPECT_EQ(boxes.titles[0], TextElements::GetMsgBoxTitle(TextElements::TitleError, 0));
    EXPECT_EQ(boxes.icons[0], QMessageBox::Critical);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ResultViewersTest, MiniBrowserPrintsOnlyAPageThatIsThere) {
    server.route("/p", LoopbackHttpServer::text("<body>print me</body>"));
    MiniBrowser dialog(nullptr);
    {
        ModalAnswer none(QMessageBox::Ok);
        dialog.CommandButton_Print_Click();
        EXPECT_TRUE(none.answered());
        EXPECT_EQ(none.text(), TextElements::GetText(0, "Dialog_MorvTreva", "NoPageShown"));
    }
    dialog.EnginesNode = parse("<internet><site url=\"%1/p\"/></internet>");
    openAtTheFirstRow(dialog);
    // The member prints to a file from the print dialog.
    const QString pdf = QDir(programDir()).filePath("page.pdf");
    {
        ModalAnswer print(printTo(pdf));
        dialog.CommandButton_Print->click();
        EXPECT_TRUE(print.answered());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return printed(pdf); }, 10000));
}

// The member prints and closes the link browser at once: closing waits for nothing, and the print
// goes on to its end on its printer, which lives until then; then the engine's view goes too.
TEST_F(ResultViewersTest, ClosingTheLinkBrowserWaitsForNoPrintAndThePrintEnds) {
    server.route(
        "/p", LoopbackHttpServer::text("<body>" + QByteArray("<p>print me</p>").repeated(400) + "</body>"));
    auto* dialog = new MiniBrowser(nullptr);
    dialog->EnginesNode = parse("<internet><site url=\"%1/p\"/></internet>");
    openAtTheFirstRow(*dialog);
    const QString pdf = QDir(programDir()).filePath("page.pdf");
    {
        ModalAnswer print(printTo(pdf));
        QTest::mouseClick(dialog->CommandButton_Print, Qt::LeftButton);
        ASSERT_TRUE(print.answered());
    }
    QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    delete dialog;
    // Closed before the engine had even begun to print.
    EXPECT_FALSE(printed(pdf));
    ASSERT_TRUE(QTest::qWaitFor([&] { return printed(pdf); }, 20000));
    EXPECT_TRUE(QTest::qWaitFor(noEngineViewLeft, 5000));
}

// The page's process ends while the page is prepared for the printer (killed, as for its memory):
// the program runs on, the member is told that the page was not printed, once, and the next page
// loads and prints.
TEST_F(ResultViewersTest, APrintWhosePageProcessEndsIsToldAndTheProgramRunsOn) {
    server.route(
        "/p", LoopbackHttpServer::text("<body>" + QByteArray("<p>print me</p>").repeated(2000) + "</body>"));
    server.route("/q", LoopbackHttpServer::text("<body>next</body>"));
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = parse("<internet><p url=\"%1/p\"/><q url=\"%1/q\"/></internet>");
    openAtTheFirstRow(dialog);
    auto* view = dialog.WebBrowser1->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    const qint64 pid = view->page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    const QString pdf = QDir(programDir()).filePath("page.pdf");
    MessageBoxRecorder boxes;
    {
        ModalAnswer print(printTo(pdf));
        QTest::mouseClick(dialog.CommandButton_Print, Qt::LeftButton);
        ASSERT_TRUE(print.answered());
    }
    ASSERT_TRUE(dialog.WebBrowser1->Printing());
    ::kill(pid_t(pid), SIGKILL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.isEmpty(); }, 10000));
    const QString notPrinted = TextElements::GetText(0, "Dialog_MorvTreva", "PageNotPrinted");
    EXPECT_EQ(boxes.texts[0], ModalAnswer::asShown(QString(notPrinted).replace("{v1}", url("/p"))));
    EXPECT_FALSE(dialog.WebBrowser1->Printing());
    EXPECT_FALSE(printed(pdf));
    NamedControls::SelectRow(dialog.ListBox_Links, 1);
    waitForPage(dialog);
    EXPECT_EQ(pageText(dialog), "next");
    {
        ModalAnswer print(printTo(pdf));
        QTest::mouseClick(dialog.CommandButton_Print, Qt::LeftButton);
        ASSERT_TRUE(print.answered());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return printed(pdf); }, 10000));
    EXPECT_EQ(boxes.texts.size(), 1);
}

// The program closes while a print runs: the print ends first, whole, when it can within the time
// the program gives it; one that cannot is told as not printed, once, and never told again.
TEST_F(ResultViewersTest, APrintRunningWhenTheProgramClosesEndsFirstOrIsToldAsNotPrinted) {
    server.route(
        "/p", LoopbackHttpServer::text("<body>" + QByteArray("<p>print me</p>").repeated(400) + "</body>"));
    const QString notPrinted = TextElements::GetText(0, "Dialog_MorvTreva", "PageNotPrinted");
    const struct {
        int milliseconds;
        bool printed;
    } cases[] = {{20000, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.milliseconds);
        auto* dialog = new MiniBrowser(nullptr);
        dialog->EnginesNode = parse("<internet><site url=\"%1/p\"/></internet>");
        openAtTheFirstRow(*dialog);
        const QString pdf = QDir(programDir()).filePath(QString("page%1.pdf").arg(c.milliseconds));
        MessageBoxRecorder boxes;
        {
            ModalAnswer print(printTo(pdf));
            QTest::mouseClick(dialog->CommandButton_Print, Qt::LeftButton);
            ASSERT_TRUE(print.answered());
        }
        QTest::mouseClick(dialog->CommandButton_OK, Qt::LeftButton);
        delete dialog;
        EXPECT_FALSE(printed(pdf));
        if (c.printed) {
            // The program's event loop ends, as it does when the program closes, whichever way.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            QApplication::exec();
        } else {
            // What the program runs as it closes, given no time.
            BrowserControl::EndPrints(std::chrono::milliseconds(c.milliseconds));
        }
        if (c.printed) {
            EXPECT_TRUE(printed(pdf));
            EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(' ').toStdString();
        } else {
            EXPECT_EQ(boxes.texts,
                      QStringList{ModalAnswer::asShown(QString(notPrinted).replace("{v1}", url("/p")))});
        }
        EXPECT_TRUE(QTest::qWaitFor(noEngineViewLeft, 20000));
        EXPECT_EQ(boxes.texts.size(), c.printed ? 0 : 1);
    }
}

// The member's proxy changes while a page prints, and he goes on to another row, of the same site
// or of another (shown in a page of its own while the one printed is still laid out): the row's page
// comes through the new proxy, and the print runs on to its end, whole; nothing of it is left once
// the link browser has closed.
TEST_F(ResultViewersTest, APrintRunsToItsEndWhenTheMembersProxyChangesMeanwhile) {
    for (const char* next : {"http://dict.leo.example/q", "http://www.other.example/q"}) {
        SCOPED_TRACE(next);
        LoopbackHttpServer first;
        LoopbackHttpServer second;
        ASSERT_TRUE(first.listen());
        ASSERT_TRUE(second.listen());
        first.setHandler([](const LoopbackHttpServer::Request&) {
            return LoopbackHttpServer::text("<body>" + QByteArray("<p>print me</p>").repeated(400) +
                                            "</body>");
        });
        second.setHandler(
            [](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::text("<body>next</body>"); });
        useProxy("127.0.0.1", QString::number(first.port()));
        auto* dialog = new MiniBrowser(nullptr);
        dialog->EnginesNode = parse("<internet><site url=\"http://dict.leo.example/p\"/>"
                                    "<other url=\"" +
                                    QString(next) + "\"/></internet>");
        openAtTheFirstRow(*dialog);
        const QString pdf = QDir(programDir()).filePath("page.pdf");
        QFile::remove(pdf);
        {
            ModalAnswer print(printTo(pdf));
            QTest::mouseClick(dialog->CommandButton_Print, Qt::LeftButton);
            ASSERT_TRUE(print.answered());
        }
        useProxy("127.0.0.1", QString::number(second.port()));
        ClickListRow(dialog->ListBox_Links, 1);
        waitForPage(*dialog);
        EXPECT_EQ(pageText(*dialog), "next");
        EXPECT_EQ(targetsOf(second), QStringList{"GET " + QString(next)});
        EXPECT_TRUE(QTest::qWaitFor([&] { return printed(pdf); }, 20000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->WebBrowser1->Printing(); }, 5000));
        delete dialog;
        EXPECT_TRUE(QTest::qWaitFor(noEngineViewLeft, 5000));
    }
}

// A print of hundreds of pages draws them away from the window's thread: while it draws, the
// window's event loop goes on turning, and a timer of the window sees the printed file grow between
// its ticks, again and again. The program closes meanwhile: its close waits for the print as long
// as its pages come (here given a second between two pages, many times what a page takes and less
// than the whole print), and the print ends whole, every page printed.
TEST_F(ResultViewersTest, APrintOfHundredsOfPagesLeavesTheWindowAnsweringAndTheCloseWaitsForIt) {
    constexpr int pages = 300;
    QByteArray body;
    for (int page = 1; page <= pages; ++page)
        body += "<div style=\"page-break-after:always\">page " + QByteArray::number(page) + "</div>";
    server.route("/long", LoopbackHttpServer::text("<body style=\"margin:0\">" + body + "</body>"));
    auto* dialog = new MiniBrowser(nullptr);
    dialog->EnginesNode = parse("<internet><site url=\"%1/long\"/></internet>");
    openAtTheFirstRow(*dialog);
    const QString pdf = QDir(programDir()).filePath("long.pdf");
    // The sizes of the file seen by the window's timer while the print is not whole yet.
    QList<qint64> growing;
    const auto whole = [&] {
        QFile file(pdf);
        if (!file.open(QIODevice::ReadOnly) || file.size() < 8)
            return false;
        file.seek(file.size() - 8);
        return file.readAll().contains("%%EOF");
    };
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 size = QFileInfo(pdf).size();
        if (size > 0 && !whole() && (growing.isEmpty() || growing.last() != size))
            growing << size;
    });
    ticks.start(10);
    MessageBoxRecorder boxes;
    {
        ModalAnswer print(printTo(pdf));
        QTest::mouseClick(dialog->CommandButton_Print, Qt::LeftButton);
        ASSERT_TRUE(print.answered());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return growing.size() >= 5 || whole(); }, 120000));
    EXPECT_GE(growing.size(), 5);
    EXPECT_FALSE(whole());
    delete dialog;
    BrowserControl::EndPrints(std::chrono::seconds(1));
    EXPECT_TRUE(whole());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(' ').toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QRegularExpressionMatchIterator page =
        QRegularExpression("/Type\\s*/Page(?!s)").globalMatch(QString::fromLatin1(file.readAll()));
    int printedPages = 0;
    for (; page.hasNext(); page.next())
        ++printedPages;
    EXPECT_EQ(printedPages, pages);
    EXPECT_TRUE(QTest::qWaitFor(noEngineViewLeft, 20000));
}

TEST_F(ResultViewersTest, MiniBrowserLayoutSkipsNegativeSizesAndKeepsTheRest) {
    using namespace NamedControls;
    MiniBrowser dialog(nullptr);
    dialog.EnginesNode = parse("<internet/>");
    open(dialog);
    const auto at = [&](const QWidget* control) { return qRound(ToPoints(control, control->x())); };

    dialog.resize(ToPixels(&dialog, 800), ToPixels(&dialog, 600));
    QCoreApplication::processEvents();
    const double W = ToPoints(&dialog, dialog.width());
    const double H = ToPoints(&dialog, dialog.height());
    EXPECT_NEAR(HeightPoints(dialog.ListBox_Links), H - 74.25 - 12 - 21 - 24, 1.5);
    EXPECT_NEAR(TopPoints(dialog.CommandButton_Help), H - 27, 1.5);
    EXPECT_EQ(dialog.CommandButton_OK->y(), dialog.CommandButton_Help->y());
    EXPECT_EQ(dialog.CommandButton_ViewInBrowser->y(), dialog.CommandButton_Help->y());
    EXPECT_NEAR(at(dialog.CommandButton_OK), W - 93, 1.5);
    EXPECT_NEAR(at(dialog.CommandButton_ViewInBrowser), W - 93 - 213 - 12, 1.5);
    EXPECT_NEAR(WidthPoints(dialog.WebBrowser1), W - 150 - 18, 1.5);
    EXPECT_NEAR(HeightPoints(dialog.WebBrowser1), H - 27 - 6 - 21 - 12, 1.5);

    // Too small for its controls: the list and the browser keep their sizes, the buttons
    // still move.
    const int listHeight = dialog.ListBox_Links->height();
    const int browserWidth = dialog.WebBrowser1->width();
    const int browserHeight = dialog.WebBrowser1->height();
    dialog.setMinimumSize(0, 0);
    dialog.resize(ToPixels(&dialog, 120), ToPixels(&dialog, 60));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.ListBox_Links->height(), listHeight);
    EXPECT_EQ(dialog.WebBrowser1->width(), browserWidth);
    EXPECT_EQ(dialog.WebBrowser1->height(), browserHeight);
    EXPECT_NEAR(at(dialog.CommandButton_OK), ToPoints(&dialog, dialog.width()) - 93, 1.5);
    EXPECT_LT(dialog.CommandButton_ViewInBrowser->x(), 0);
    EXPECT_NEAR(TopPoints(dialog.CommandButton_Help), ToPoints(&dialog, dialog.height()) - 27, 1.5);
}

TEST_F(ResultViewersTest, MiniBrowserWithNothingToListClosesAndExecReturns) {
    auto* dialog = new MiniBrowser(nullptr);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, dialog, [dialog] {
        ADD_FAILURE() << "the dialog stayed open";
        dialog->reject();
    });
    guard.start(5000);
    EXPECT_EQ(dialog->ShowModal(), QDialog::Rejected);
}

std::string shownOf(const ShowTranslationResults& dialog) {
    return dialog.TextBox_Content->toPlainText().toStdString();
}

void fillHits() {
    Miscelleanous::DictionaryHits() = {
        {"Leo", "http://dict.leo.example/house", "Source: house\rTranslation: Haus", {}},
        {"Leo", "http://dict.leo.example/house", "Source: to house\rTranslation: unterbringen", {}},
        {"Dictcc", "file:///etc/passwd", "Source: home", {}},
    };
}

TEST_F(ResultViewersTest, TranslationResultsListEveryEntryAndShowTheStartEntry) {
    fillHits();
    const struct {
        qint32 start;
        int row;
        std::string shown;
    } cases[] = {
        {0, 0, "Source: house\nTranslation: Haus"}, {3, -1, ""}, {-1, -1, ""}, {2, 2, "Source: home"}};
    for (const auto& c : cases) {
        ShowTranslationResults dialog(nullptr);
        dialog.StartIndex = c.start;
        open(dialog);
        ASSERT_EQ(dialog.ListBox_Engines->count(), 3);
        EXPECT_EQ(dialog.ListBox_Engines->item(2)->text(), "Dictcc");
        EXPECT_EQ(dialog.ListBox_Engines->currentRow(), c.row) << c.start;
        EXPECT_EQ(shownOf(dialog), c.shown) << c.start;
        if (c.row < 0) {
            NamedControls::SelectRow(dialog.ListBox_Engines, 1);
            EXPECT_EQ(shownOf(dialog), "Source: to house\nTranslation: unterbringen");
        }
        // A second activation adds nothing.
        dialog.hide();
        open(dialog);
        EXPECT_EQ(dialog.ListBox_Engines->count(), 3);
    }
}

TEST_F(ResultViewersTest, TranslationResultsOpenOnlyWebAddresses) {
    fillHits();
    Miscelleanous::DictionaryHits().append({"Empty", "", "no address", {}});
    ShowTranslationResults dialog(nullptr);
    dialog.StartIndex = 0;
    open(dialog);
    dialog.CommandButton_ViewInBrowser->click();
    // An entry without an address offers nothing to open; one that is no web page is named.
    for (int r : {2, 3}) {
        NamedControls::SelectRow(dialog.ListBox_Engines, r);
        ModalAnswer told(QMessageBox::Ok);
        dialog.CommandButton_ViewInBrowser->click();
        const QString address = dialog.TextBox_URL->text().trimmed();
        EXPECT_EQ(told.answered(), !address.isEmpty()) << r;
        EXPECT_TRUE(told.text().contains(address)) << told.text().toStdString();
    }
    EXPECT_EQ(opened, QStringList{"http://dict.leo.example/house"});
}

// An address longer than a line, as a page may give it: its box shows a line of it, and "View in
// browser" opens the address the entry holds, whole.
TEST_F(ResultViewersTest, TranslationResultsOpenTheWholeAddressOfALongOne) {
    fillHits();
    const QString address = "http://dict.leo.example/" + QString("haus/").repeated(ShownText::LineBound);
    Miscelleanous::DictionaryHits()[0].URL = address;
    ShowTranslationResults dialog(nullptr);
    dialog.StartIndex = 0;
    open(dialog);
    EXPECT_LE(dialog.TextBox_URL->text().size(), ShownText::LineBound + 1);
    QTest::mouseClick(dialog.CommandButton_ViewInBrowser, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{address});
}

// The result viewer shows the entry clicked or moved to, and "View in browser" opens that entry's
// address; while no entry is chosen, before the first click or once a Ctrl+click took the choice
// away, it is off and opens nothing.
TEST_F(ResultViewersTest, TranslationResultsViewTheEntryChosenAndNoneWhoseChoiceWasTakenAway) {
    fillHits();
    Miscelleanous::DictionaryHits()[1].URL = "http://dict.leo.example/to-house";
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        opened.clear();
        TextElements::SetCurrentMenuLanguage(language);
        ShowTranslationResults dialog(nullptr);
        dialog.StartIndex = -1;
        open(dialog);
        QListWidget* list = dialog.ListBox_Engines;
        QPushButton* view = dialog.CommandButton_ViewInBrowser;
        const auto viewed = [&] {
            opened.clear();
            QTest::mouseClick(view, Qt::LeftButton);
            return opened.join(' ').toStdString();
        };
        EXPECT_FALSE(view->isEnabled());
        EXPECT_EQ(viewed(), "");

        ClickListRow(list, 1);
        EXPECT_EQ(shownOf(dialog), "Source: to house\nTranslation: unterbringen");
        EXPECT_TRUE(view->isEnabled());
        EXPECT_EQ(viewed(), "http://dict.leo.example/to-house");

        ClickListRow(list, 1, Qt::ControlModifier);
        ASSERT_EQ(list->currentRow(), 1);
        EXPECT_EQ(ListChoice::ChosenRow(list), -1);
        EXPECT_FALSE(view->isEnabled());
        EXPECT_EQ(viewed(), "");
        Grab(&dialog, "translation-results-unchosen");

        PressInList(list, Qt::Key_Up);
        EXPECT_EQ(shownOf(dialog), "Source: house\nTranslation: Haus");
        EXPECT_TRUE(view->isEnabled());
        EXPECT_EQ(viewed(), "http://dict.leo.example/house");
        PressInList(list, Qt::Key_Down);
        EXPECT_EQ(shownOf(dialog), "Source: to house\nTranslation: unterbringen");
        EXPECT_EQ(viewed(), "http://dict.leo.example/to-house");
    }
}

TEST_F(ResultViewersTest, TranslationResultsShowANewEntryFromItsFirstLineWithTheFocusInTheList) {
    QString longText;
    for (int i = 0; i < 200; ++i)
        longText += QString("line %1\r").arg(i);
    Miscelleanous::DictionaryHits() = {{"Long", "http://a.example/", longText, {}},
                                       {"Short", "", "first\rsecond", {}}};
    ShowTranslationResults dialog(nullptr);
    dialog.StartIndex = 0;
    open(dialog);
    dialog.activateWindow();
    QScrollBar* bar = dialog.TextBox_Content->verticalScrollBar();
    bar->setValue(bar->maximum());
    ASSERT_GT(bar->value(), 0);
    NamedControls::SelectRow(dialog.ListBox_Engines, 1);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(shownOf(dialog), "first\nsecond");
    NamedControls::SelectRow(dialog.ListBox_Engines, 0);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(dialog.focusWidget(), dialog.ListBox_Engines);
}

TEST_F(ResultViewersTest, TranslationResultsWithoutEntriesCloseAndExecReturns) {
    Miscelleanous::DictionaryHits().clear();
    auto* dialog = new ShowTranslationResults(nullptr);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, dialog, [dialog] {
        ADD_FAILURE() << "the dialog stayed open";
        dialog->reject();
    });
    guard.start(5000);
    EXPECT_EQ(dialog->ShowModal(), QDialog::Rejected);
}

TEST_F(ResultViewersTest, ViewersAreCaptionedInTheLanguageAsked) {
    MiniBrowser browser(nullptr);
    ShowTranslationResults results(nullptr);
    int german = 1;
    browser.ChangeLang(german);
    results.ChangeLang(german);
    EXPECT_EQ(browser.windowTitle(), "Link-Browser");
    EXPECT_EQ(browser.CommandButton_Back->text(), QString::fromUtf8("<<  Zurück"));
    EXPECT_EQ(browser.CommandButton_Forward->text(), "Vor  >>");
    EXPECT_EQ(browser.CommandButton_OK->text(), QString::fromUtf8("Schließen"));
    EXPECT_EQ(results.windowTitle(), "Suchergebnisse");
    EXPECT_EQ(results.Label_Engines->text(), "Ressourcen:");
    EXPECT_EQ(results.CommandButton_ViewInBrowser->text(), "Browser-Ansicht");
    int english = 0;
    browser.ChangeLang(english);
    EXPECT_EQ(browser.CommandButton_Back->text(), "<<  Back");
    EXPECT_EQ(browser.CommandButton_ViewInBrowser->text(), "Show this link in the Internet browser");
}

// The link browser stays modal until it closes, whatever it opened and closed meanwhile: after a
// Save As cancelled, or a print dialog closed, the main window still refuses the member's clicks,
// and the desktop's request to close it (Alt+F4), while the link browser is open. On an X server:
// there the page's view, which the graphics card draws, makes Qt make the link browser's window
// anew as the first page shows.
TEST_F(ResultViewersTest, TheLinkBrowserStaysModalThroughTheDialogsItOpens) {
    const XServer::Where where = XServer::RunTestOn({1024, 768}, false);
    if (where == XServer::Where::Unavailable)
        GTEST_SKIP() << XServer::Why().toStdString();
    if (where == XServer::Where::Elsewhere)
        return;
    server.route("/p", LoopbackHttpServer::text("<body>page</body>"));
    CountingMainWindow main;
    ASSERT_TRUE(main.ShowAsMain());
    main.Press();
    ASSERT_EQ(main.presses, 1);

    const struct {
        const char* name;
        const char* control;
        std::function<bool(QWidget*)> isIts;
    } roads[] = {
        {"Save As cancelled", "CommandButton_Save", [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; }},
        {"Print cancelled", "CommandButton_Print", [](QWidget* w) { return qobject_cast<QPrintDialog*>(w) != nullptr; }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        main.presses = 0;
        auto* dialog = new MiniBrowser(nullptr, &main);
        dialog->EnginesNode = parse("<internet><site url=\"%1/p\"/></internet>");
        dialog->StartIndex = 0;
        bool mainKept = false;
        ModalAnswer browse([&](QWidget* modal) {
            ASSERT_EQ(modal, dialog);
            waitForPage(*dialog);
            {
                ModalAnswer cancel([&](QWidget* nested) {
                    EXPECT_TRUE(road.isIts(nested)) << nested->metaObject()->className();
                    static_cast<QDialog*>(nested)->reject();
                });
                QTest::mouseClick(dialog->findChild<QPushButton*>(road.control), Qt::LeftButton);
                ASSERT_TRUE(cancel.answered());
            }
            main.Press();
            EXPECT_EQ(main.presses, 0) << "the main window took a click";
            // The desktop asks the main window to close, then a window the link browser owns, which
            // is no window below it: once that one has closed, the main window's request was read.
            auto* probe = new QWidget(dialog, Qt::Tool);
            probe->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(probe));
            ASSERT_TRUE(XServer::RequestClose(&main));
            ASSERT_TRUE(XServer::RequestClose(probe));
            EXPECT_TRUE(QTest::qWaitFor([probe] { return !probe->isVisible(); }, 5000));
            mainKept = main.isVisible();
            dialog->accept();
        });
        dialog->ShowModal();
        ASSERT_TRUE(browse.answered());
        EXPECT_TRUE(mainKept) << "the main window closed under the link browser";
    }
}

} // namespace
