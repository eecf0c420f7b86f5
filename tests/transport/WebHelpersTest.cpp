/*
 * Tests the program's web helpers against a loopback HTTP server: joining paths, finding the
 * downloads folder, downloading into a folder by mode, opening addresses and files on the desktop,
 * asking before a question's or a member's page is shown, and adding a hidden browser control. The
 * fixture swaps the desktop's URL handler for one that records each address in `opened` and
 * returns `handlerSucceeds`, so no real program starts. The server's handler answers with "content
 * of " plus the path, so a file's bytes show which path was fetched. Message boxes are answered by
 * ModalAnswer or collected by MessageBoxes, so no dialog waits for a person.
 */
#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/DesktopServices.h"
#include "platform/WebBrowser.h"
#include "tests/support/FakeOpener.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/MessageBoxes.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"
#include "transport/Http.h"
#include "transport/Internet.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace {

// Shared state for every test: the server, the downloads path, the addresses the handler was given
// and whether the handler reports success.
class WebHelpersTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        // Resets the stored answer to 0, so a later check of MessageAnswer() sees only what the
        // test itself caused; GuestsHaveNoProfilePage expects it still 0 after a box that asks
        // nothing.
        MessageBoxUnicode::SetMessageAnswer(0);
        // The lambda captures this and reads handlerSucceeds at each call, so a test that sets the
        // flag false after SetUp makes every later open fail.
        DesktopServices::SetUrlHandler([this](const QUrl& url) {
            opened << url.toString();
            return handlerSucceeds;
        });
        ASSERT_TRUE(server.listen());
        // The body is "content of " plus the URL's path without its query: "/files/get.php?id=3"
        // gives "content of /files/get.php", as AFolderDestinationTakesTheNameAfterTheLastSlash
        // checks.
        server.setHandler([](const LoopbackHttpServer::Request& request) {
            return LoopbackHttpServer::text("content of " + request.url().path().toUtf8(),
                                            "application/octet-stream");
        });
        // Only the path is set here; no test may assume the folder exists, and
        // DownloadsFolderIsCreatedWhenMissing relies on it not existing yet.
        downloads = programDir() + "/Downloads";
    }

    void TearDown() override {
        // Clears the handler before the fixture goes, since the one set in SetUp holds a pointer
        // to this fixture.
        DesktopServices::SetUrlHandler({});
        TrevaTest::TearDown();
    }

    QString url(const QString& path) const { return server.origin() + path; }

    // An ASSERT in this void helper ends only the helper, not the test; the file is flushed and
    // closed when `file` goes out of scope.
    static void write(const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(content);
    }

    static QByteArray read(const QString& path) {
        QFile file(path);
        // A missing file reads as "<missing>", which equals no content a test expects, where an
        // empty array could match an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    static QStringList filesIn(const QString& folder) {
        // Hidden and system files are listed too, so a leftover temporary file counts against the
        // expected totals; sorting by name makes the list comparable.
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    // Runs URLDownload and returns the error number it throws, 0 when it throws none.
    static int downloadError(const QString& address, const QString& destination, int mode) {
        // Only DownloadError is caught; any other exception propagates and fails the test. Each
        // caught error must also carry a description.
        try {
            Internet::URLDownload(address, destination, mode);
        } catch (const Internet::DownloadError& error) {
            EXPECT_FALSE(error.Description.isEmpty());
            return error.Number;
        }
        return 0;
    }

    LoopbackHttpServer server;
    QString downloads;
    QStringList opened;
    bool handlerSucceeds = true;
};

TEST_F(WebHelpersTest, BuildPathJoinsWithOneSeparator) {
    // Exactly one "/" goes between folder and name: a trailing slash is not doubled, and an empty
    // folder yields the name alone.
    EXPECT_EQ(Internet::BuildPath("/data/", "a.txt"), "/data/a.txt");
    EXPECT_EQ(Internet::BuildPath("/data/x", "a.txt"), "/data/x/a.txt");
    EXPECT_EQ(Internet::BuildPath("", "a.txt"), "a.txt");
    EXPECT_EQ(Internet::BuildPath("/", "a.txt"), "/a.txt");
}

TEST_F(WebHelpersTest, FileExistsTestsRealExistence) {
    QDir(programDir()).mkpath("folder");
    write(programDir() + "/file.bin", "x");
    EXPECT_TRUE(Internet::FileExists(programDir() + "/file.bin"));
    EXPECT_TRUE(Internet::FileExists(programDir() + "/folder"));
    EXPECT_FALSE(Internet::FileExists(programDir() + "/nothing.bin"));
    EXPECT_FALSE(Internet::FileExists(programDir() + "/missing/file.bin"));
    // Folders count as existing too; an empty path and a path under a missing folder do not.
    EXPECT_FALSE(Internet::FileExists(""));
}

TEST_F(WebHelpersTest, DownloadsFolderIsCreatedWhenMissing) {
    ASSERT_FALSE(QFileInfo::exists(downloads));
    EXPECT_EQ(Internet::GetDownloadsFolder(), downloads);
    EXPECT_TRUE(QFileInfo(downloads).isDir());
    // The second call finds the folder already there and returns the same path.
    EXPECT_EQ(Internet::GetDownloadsFolder(), downloads);
}

// The number goes before the last ".", or at the end where there is none, and counts up from 2
// past names taken: with report.pdf and report (2).pdf present, report (3).pdf is written.
TEST_F(WebHelpersTest, ModeZeroFindsAFreeName) {
    const struct {
        QStringList present;
        const char* name;
        const char* expected;
    } cases[] = {
        {{}, "report.pdf", "report.pdf"},
        {{"report.pdf"}, "report.pdf", "report (2).pdf"},
        {{"report.pdf", "report (2).pdf"}, "report.pdf", "report (3).pdf"},
        {{"archive.tar.gz"}, "archive.tar.gz", "archive.tar (2).gz"},
        {{"README"}, "README", "README (2)"},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty folder, so the previous case's download takes no name.
        QDir(downloads).removeRecursively();
        QDir().mkpath(downloads);
        for (const QString& name : c.present)
            write(downloads + "/" + name, "old");

        const QString written = Internet::URLDownload(url("/get/file"), downloads + "/" + c.name, 0);
        EXPECT_EQ(written, downloads + "/" + c.expected) << c.name;
        EXPECT_EQ(read(written), "content of /get/file");
        for (const QString& name : c.present)
            EXPECT_EQ(read(downloads + "/" + name), "old");
        // One more file than was present: the download itself, nothing else.
        EXPECT_EQ(filesIn(downloads).size(), c.present.size() + 1); // no temporary file left behind
    }
}

TEST_F(WebHelpersTest, AFolderDestinationTakesTheNameAfterTheLastSlash) {
    QDir().mkpath(downloads);
    // With a folder as destination, mode 3 names the file by everything after the URL's last "/",
    // query included.
    const QString written = Internet::URLDownload(url("/files/get.php?id=3"), downloads, 3);
    EXPECT_EQ(written, downloads + "/get.php?id=3");
    EXPECT_EQ(read(written), "content of /files/get.php");

    // The extension is everything from the last ".", the query included.
    EXPECT_EQ(Internet::URLDownload(url("/files/get.php?id=3"), downloads, 0),
              downloads + "/get (2).php?id=3");
}

// Mode 1 leaves an existing file and sends no request, mode 2 throws, mode 3 overwrites.
TEST_F(WebHelpersTest, ExistingTargetsByMode) {
    QDir().mkpath(downloads);
    const QString target = downloads + "/setup.bin";
    write(target, "old");
    // The owner's execute bit is set on the old file, so the check after the overwrite shows that
    // the download clears it rather than inheriting it.
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    EXPECT_EQ(Internet::URLDownload(url("/setup.bin"), target, 1), "");
    EXPECT_EQ(read(target), "old");
    // No request reached the server, so mode 1 decides from the existing file before fetching.
    EXPECT_TRUE(server.requests().isEmpty());

    EXPECT_EQ(downloadError(url("/setup.bin"), target, 2), -2146697215);
    EXPECT_EQ(read(target), "old");

    EXPECT_EQ(Internet::URLDownload(url("/setup.bin"), target, 3), target);
    EXPECT_EQ(read(target), "content of /setup.bin");
    // A download is never a program that can be started.
    const QFile::Permissions exec = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther | QFile::ExeUser;
    EXPECT_FALSE(QFile::permissions(target) & exec);
}

TEST_F(WebHelpersTest, ADownloadIntoAMissingFolderFailsAtOnce) {
    const QString missing = programDir() + "/missing";
    EXPECT_NE(downloadError(url("/report.pdf"), missing + "/report.pdf", 0), 0);
    EXPECT_NE(downloadError(url("/report.pdf"), missing + "/report.pdf", 3), 0);
    // Neither mode creates the missing folder; the download fails instead.
    EXPECT_FALSE(QFileInfo::exists(missing));
}

// A 404, a connection cut after 1000 of 5000 bytes and a refused port all give the same error
// number, and none leaves a file, partial or temporary.
TEST_F(WebHelpersTest, FailedDownloadsLeaveNothing) {
    QDir().mkpath(downloads);
    server.route("/gone.pdf", LoopbackHttpServer::notFound());
    EXPECT_EQ(downloadError(url("/gone.pdf"), downloads, 3), -2146697208);

    LoopbackHttpServer::Response cut = LoopbackHttpServer::text(QByteArray(5000, 'x'));
    cut.closeAfterBytes = 1000;
    server.route("/cut.pdf", cut);
    EXPECT_EQ(downloadError(url("/cut.pdf"), downloads, 3), -2146697208);

    EXPECT_EQ(downloadError(QString("http://127.0.0.1:%1/x.pdf").arg(LoopbackHttpServer::refusedPort()),
                            downloads, 3),
              -2146697208);
    EXPECT_TRUE(filesIn(downloads).isEmpty());
}

// Each name is refused before any request leaves: no slash, a path ending in "/", one ending in
// "..", a bare file name without its folder (error 5) and a file: address, the last with its own
// number.
TEST_F(WebHelpersTest, NamesThatAreNoFileNamesAreRefused) {
    QDir().mkpath(downloads);
    EXPECT_EQ(downloadError("no-slash-at-all", downloads, 3), -2146697214);
    EXPECT_EQ(downloadError(url("/dir/"), downloads, 0), -2146697214);
    EXPECT_EQ(downloadError(url("/dir/.."), downloads, 3), -2146697214);
    EXPECT_EQ(downloadError(url("/a.pdf"), "a.pdf", 0), 5); // a file destination needs its folder
    EXPECT_EQ(downloadError("file:///etc/hostname", downloads, 3), -2146697203);
    EXPECT_TRUE(filesIn(downloads).isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(WebHelpersTest, OpenURLPassesOnlyWebAndMailAddresses) {
    const struct {
        const char* given;
        const char* opened; // nullptr: refused
    } cases[] = {
        {"http://example.com/a?b=c", "http://example.com/a?b=c"},
        {"https://example.com/", "https://example.com/"},
        {"  https://example.com/x  ", "https://example.com/x"},
        {"www.example.com/x", "http://www.example.com/x"},
        {"WWW.example.com", "http://www.example.com/"},
        {"https://example.com/a#part", "https://example.com/a#part"},
        // Only as the one reading of an address reads it: no name before the host, no port that is
        // no port, nothing that only looks like a web address.
        {"http://bank.example@evil.example/", nullptr},
        {"http://bank.example:pw@evil.example/", nullptr},
        {"http://example.com:99999/", nullptr},
        {"http://example.com:0/", nullptr},
        {"http://example.com:80abc/", nullptr},
        {"http:example.com/x", nullptr},
        {"https://exa mple.com/", nullptr},
        // A browser reads a backslash as a slash, and drops a tab or a line break: where that would
        // name another host than the parse reads, or the parse reads none, nothing opens.
        {"http:/\\evil.example/", nullptr},
        {"http:\\\\evil.example\\", nullptr},
        {"http://evil.example\\@bank.example/", nullptr},
        {"http://bank.example\\.evil.example/", nullptr},
        {"http://bank.exa\tmple/", nullptr},
        {"http://%65vil.example/", nullptr},
        {"http://bank.example/a\\b\n", "http://bank.example/a%5Cb"},
        // A name in another script goes as the name servers are asked for it.
        {"http://b\u00fccher.example/", "http://xn--bcher-kva.example/"},
        {"mailto:anna@example.com", "mailto:anna@example.com"},
        {"mailto:anna@example.com?subject=Gr%C3%BC%C3%9Fe%20%26%20more&body=a%0D%0Ab%25c&attach=/home/anna/"
         ".ssh/id_rsa",
         "mailto:anna@example.com?subject=Gr\u00fc\u00dfe %26 more&body=a%0D%0Ab%25c"},
        {"mailto:anna@example.com?attach=%2Fetc%2Fpasswd&attachment=/etc/passwd", "mailto:anna@example.com"},
        {"mailto:anna@example.com?cc=eve@example.org&bcc=eve@example.org&Subject=S&subject=T&BODY=B#x",
         "mailto:anna@example.com?subject=S&body=B"},
        {"mailto:anna@example.com%3Fattach=/etc/passwd", "mailto:anna@example.com"},
        {"mailto:?attach=/etc/passwd", nullptr},
        // One recipient, and no line that the mail program would read as a header of its own.
        {"mailto:anna@example.com,eve@example.org", nullptr},
        {"mailto:anna@example.com%2Ceve@example.org", nullptr},
        {"mailto:anna@example.com;eve@example.org", nullptr},
        // One address, blanks included: a blank begins a second one for the mail program.
        {"mailto:anna@example.com%20eve@example.org", nullptr},
        {"mailto:anna%20eve@example.org", nullptr},
        {"mailto:%22anna%20eve%22@example.org", nullptr},
        {"mailto:anna@example.com%20", nullptr},
        {"mailto:anna@example.com%3Ceve@example.org%3E", nullptr},
        {"mailto:anna", nullptr},
        {"mailto:anna@", nullptr},
        {"mailto:anna@exa%20mple.com", nullptr},
        {"mailto:anna@example.com:25", nullptr},
        {"mailto:anna@example.com/x", nullptr},
        {"mailto:anna@example.com/%2E%2E/x", nullptr},
        {"mailto:anna.b+tag@sub.example.com", "mailto:anna.b+tag@sub.example.com"},
        {"mailto:anna@example.com%0ABcc:eve@example.org", nullptr},
        {"mailto:anna@example.com%0D%0ABcc:%20eve@example.org", nullptr},
        {"mailto:anna@example.com?subject=Hi%0D%0ABcc:%20eve@example.org", nullptr},
        {"mailto:anna@example.com?subject=Hi%0ABcc:%20eve@example.org", nullptr},
        {"mailto:anna@example.com?subject=Hi%0DBcc:%20eve@example.org", nullptr},
        {"mailto:anna@example.com?subject=Hi%C2%85Bcc:%20eve@example.org", nullptr},
        {"mailto:anna@example.com?subject=Hi%E2%80%A8Bcc:%20eve@example.org", nullptr},
        {"mailto:anna@example.com?SUBJECT=Hi%00", nullptr},
        {"file:///etc/passwd", nullptr},
        {"/etc/passwd", nullptr},
        {"\\\\server\\share\\setup.exe", nullptr},
        {"//server/share/setup.exe", nullptr},
        {"file://server/share/setup.exe", nullptr},
        {"javascript:alert(1)", nullptr},
        {"JavaScript:alert(1)", nullptr},
        {"data:text/html,<script>alert(1)</script>", nullptr},
        {"C:\\Windows\\system32\\calc.exe", nullptr},
        {"ftp://example.com/x", nullptr},
        {"smb://server/share", nullptr},
        {"example.com", nullptr},
        {"http://", nullptr},
        {"mailto:", nullptr},
    };
    // Each case starts with an empty record and a fresh ModalAnswer, so a box or an open from one
    // case cannot be counted for the next.
    for (const auto& c : cases) {
        opened.clear();
        ModalAnswer noBox(QMessageBox::Ok);
        const int result = Internet::OpenURL(c.given);
        EXPECT_FALSE(noBox.answered()) << c.given;
        if (c.opened) {
            // Results above 32 are read as handed on; refusals return 0, and
            // OpenURLReportsAnEmptyTextAndAFailedHandler shows a failed handler returns 1 to 32.
            EXPECT_GT(result, 32) << c.given;
            EXPECT_EQ(opened, QStringList{c.opened}) << c.given;
        } else {
            EXPECT_EQ(result, 0) << c.given;
            EXPECT_TRUE(opened.isEmpty()) << c.given;
        }
    }
}

// Without a program that opens web pages nothing opens: the user is told once which address
// it was, so that they can open it themselves.
TEST_F(WebHelpersTest, OpenURLReportsAnEmptyTextAndAFailedHandler) {
    // An empty text returns 0 without reaching the handler.
    EXPECT_EQ(Internet::OpenURL(""), 0);
    EXPECT_TRUE(opened.isEmpty());
    // From here on the handler reports failure, so each accepted address or file yields a result
    // from 1 to 32 and one box naming it.
    handlerSucceeds = false;
    QDir(programDir()).mkpath("Downloads");
    write(downloads + "/report.pdf", "pdf");
    // Runs in both languages; the expected text is the "NotOpened" entry with {v1} replaced by the
    // address, passed through ModalAnswer::asShown as the box shows it.
    for (const int language : {0, 1}) {
        TextElements::SetCurrentMenuLanguage(language);
        const auto told = [language](const QString& what) {
            return ModalAnswer::asShown(
                TextElements::GetText(language, "Miscellaneous", "NotOpened").replace("{v1}", what));
        };
        MessageBoxes boxes;
        const int result = Internet::OpenURL("http://example.com/page?q=1");
        EXPECT_GT(result, 0);
        EXPECT_LE(result, 32);
        EXPECT_GT(Internet::OpenURL(downloads + "/report.pdf"), 0);
        EXPECT_EQ(boxes.texts,
                  QStringList({told("http://example.com/page?q=1"), told(downloads + "/report.pdf")}));
    }
    // Restores language 0 so the rest of the test and later tests read the default texts.
    TextElements::SetCurrentMenuLanguage(0);
    // A refused address is not handed on, and says nothing.
    MessageBoxes none;
    // Refused addresses never reach the handler, so they give no failure box either.
    EXPECT_EQ(Internet::OpenURL("javascript:alert(1)"), 0);
    EXPECT_TRUE(none.texts.isEmpty());
}

// The desktop's opener starts at once and gives up later (it finds no browser): the user learns
// then which address did not open, for a question's page and for a member's profile alike.
TEST_F(WebHelpersTest, WhatTheDesktopsOpenerGivesUpIsTold) {
    // The failure comes after the call has returned, so each block waits for the box to arrive
    // rather than checking at once.
    FakeOpener opener(3);
    const QString question = "http://" + Internet::ServiceWebHost() + "/treva/42";
    const QString profile = "http://" + Internet::ServiceWebHost() + "/profile/7";
    for (const int language : {0, 1}) {
        TextElements::SetCurrentMenuLanguage(language);
        const auto told = [language](const QString& what) {
            return ModalAnswer::asShown(
                TextElements::GetText(language, "Miscellaneous", "NotOpened").replace("{v1}", what));
        };
        {
            // The Yes answers the question about opening; the second collected text is the late
            // report naming the address.
            MessageBoxes boxes(QList<QMessageBox::StandardButton>{QMessageBox::Yes});
            Internet::ViewQuestionInBrowser(nullptr, "42");
            ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.texts.size() == 2; }, 10000));
            EXPECT_EQ(boxes.texts[1], told(question));
        }
        {
            MessageBoxes boxes(QList<QMessageBox::StandardButton>{QMessageBox::Yes});
            Internet::ViewUserInBrowser("7");
            ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.texts.size() == 2; }, 10000));
            EXPECT_EQ(boxes.texts[1], told(profile));
        }
        MessageBoxes boxes;
        // OpenURL returns as handed on before the opener gives up; its one box comes later.
        EXPECT_GT(Internet::OpenURL("www.example.com/x"), 32) << "handed to the opener";
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.texts.size() == 1; }, 10000));
        EXPECT_EQ(boxes.texts[0], told("http://www.example.com/x"));
    }
    // Each address reached the opener once per language, in call order: six in all.
    EXPECT_EQ(opener.opened(), QStringList({question, profile, "http://www.example.com/x", question, profile,
                                            "http://www.example.com/x"}));
}

// An address from a page or another member goes to the desktop's browser only as the one parse
// reads it; one it refuses opens nothing, and the user is told it was refused, by the address, in
// the interface language.
TEST_F(WebHelpersTest, AWebPageAddressTheParseRefusesIsNamedAndNotOpened) {
    // mailto is among the refused, though OpenURL accepts it: OpenWebPage admits web addresses
    // only.
    const QString refused[] = {
        "http://bank.example@evil.example/",
        "http://example.com:99999/",
        "javascript:alert(1)",
        "ftp://example.com/x",
        "mailto:anna@example.com",
        "file:///etc/passwd",
    };
    for (const int language : {0, 1}) {
        TextElements::SetCurrentMenuLanguage(language);
        for (const QString& address : refused) {
            SCOPED_TRACE(address.toStdString());
            ModalAnswer told(QMessageBox::Ok);
            Internet::OpenWebPage(address);
            // Each refusal shows exactly one box, naming the address as given, in the current
            // language.
            ASSERT_TRUE(told.answered());
            EXPECT_EQ(told.text(),
                      ModalAnswer::asShown(TextElements::GetText(language, "Miscellaneous", "AddressRefused")
                                               .replace("{v1}", address)));
        }
    }
    TextElements::SetCurrentMenuLanguage(0);
    EXPECT_TRUE(opened.isEmpty());
    ModalAnswer noBox(QMessageBox::Ok);
    // Surrounding blanks are trimmed and the fragment kept; an accepted address shows no box.
    Internet::OpenWebPage("  http://example.com/page#part ");
    EXPECT_FALSE(noBox.answered());
    EXPECT_EQ(opened, QStringList{"http://example.com/page#part"});
}

// Only files under the program's Downloads and Help folders open, and the handler gets them as
// file URLs.
TEST_F(WebHelpersTest, OpenURLOpensOnlyTheProgramsOwnFiles) {
    QDir(programDir()).mkpath("Downloads");
    QDir(programDir()).mkpath("Help");
    write(downloads + "/report.pdf", "pdf");
    write(programDir() + "/Help/English.chm", "help");
    write(programDir() + "/secret.txt", "secret");
    // The link lies inside Downloads but leads outside, so refusing it shows the link's target is
    // what gets checked.
    ASSERT_TRUE(QFile::link(programDir() + "/secret.txt", downloads + "/link.txt"));

    EXPECT_GT(Internet::OpenURL(downloads + "/report.pdf"), 32);
    EXPECT_GT(Internet::OpenURL(QUrl::fromLocalFile(programDir() + "/Help/English.chm").toString()), 32);
    EXPECT_EQ(opened, (QStringList{QUrl::fromLocalFile(downloads + "/report.pdf").toString(),
                                   QUrl::fromLocalFile(programDir() + "/Help/English.chm").toString()}));

    opened.clear();
    // Refused: a file outside both folders, a path leaving Downloads through "..", the link, a
    // missing file and the folder itself.
    EXPECT_EQ(Internet::OpenURL(programDir() + "/secret.txt"), 0);
    EXPECT_EQ(Internet::OpenURL(downloads + "/../secret.txt"), 0);
    EXPECT_EQ(Internet::OpenURL(downloads + "/link.txt"), 0);
    EXPECT_EQ(Internet::OpenURL(downloads + "/missing.pdf"), 0);
    EXPECT_EQ(Internet::OpenURL(downloads), 0);
    EXPECT_TRUE(opened.isEmpty());
}

// For id 11 a note is shown instead of a question; nothing opens and the stored answer keeps the 0
// set in SetUp.
TEST_F(WebHelpersTest, GuestsHaveNoProfilePage) {
    ModalAnswer note(QMessageBox::Ok);
    Internet::ViewUserInBrowser("11");
    EXPECT_TRUE(note.answered());
    EXPECT_EQ(note.text().toStdString(),
              "This question was posted by a guest. There is no profile page at Morvane.");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(MessageBoxUnicode::MessageAnswer(), 0);
}

TEST_F(WebHelpersTest, NonNumericIdsDoNothing) {
    ModalAnswer noBox(QMessageBox::Yes);
    // An empty or non-numeric id shows no box and opens nothing, for profiles and questions alike.
    for (const char* id : {"", "abc", "12a"}) {
        Internet::ViewUserInBrowser(id);
        Internet::ViewQuestionInBrowser(nullptr, id);
    }
    EXPECT_FALSE(noBox.answered());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(WebHelpersTest, ProfilePageOpensOnlyAfterYes) {
    {
        // After No nothing opens, and the answer is stored as IdNo for callers to read.
        ModalAnswer no(QMessageBox::No);
        Internet::ViewUserInBrowser("4711");
        EXPECT_TRUE(no.answered());
        EXPECT_EQ(no.text().toStdString(),
                  "Do you want to view the user's profile page at Morvane in the Internet browser?");
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(MessageBoxUnicode::MessageAnswer(), MessageBoxUnicode::IdNo);

    ModalAnswer yes(QMessageBox::Yes);
    Internet::ViewUserInBrowser("4711");
    const QString page = "http://" + Internet::ServiceWebHost() + "/profile/4711";
    EXPECT_EQ(opened, QStringList{page});
    EXPECT_EQ(MessageBoxUnicode::MessageAnswer(), MessageBoxUnicode::IdYes);

    // With no program to open it the "Yes" is followed by one message naming the page.
    handlerSucceeds = false;
    // The Yes starts the open; with the handler failing, the second box must name the page it
    // tried.
    MessageBoxes boxes({QMessageBox::Yes, QMessageBox::Ok});
    Internet::ViewUserInBrowser("4711");
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_TRUE(boxes.texts[1].contains(page)) << boxes.texts[1].toStdString();
}

TEST_F(WebHelpersTest, QuestionPageFocusesTheInternetButtonFirst) {
    QWidget window;
    auto* other = new QPushButton("other", &window);
    auto* internet = new QPushButton("Internet", &window);
    internet->setObjectName("CommandButton_Internet");
    other->move(0, 40);
    // The window is shown and active so focus can be given and moved.
    window.show();
    window.activateWindow();
    other->setFocus();

    ModalAnswer yes(QMessageBox::Yes);
    Internet::ViewQuestionInBrowser(&window, "123");
    EXPECT_TRUE(yes.answered());
    EXPECT_EQ(yes.text().toStdString(), "Do you want to view the question in the Internet browser?");
    EXPECT_EQ(opened, QStringList{"http://" + Internet::ServiceWebHost() + "/treva/123"});
    // After the Yes, focus moves to the child found by the object name "CommandButton_Internet",
    // away from the button that had it.
    EXPECT_EQ(window.focusWidget(), internet);

    // A window without that button is fine.
    QWidget plain;
    ModalAnswer again(QMessageBox::Yes);
    // Without that button the page still opens; `opened` grows to two.
    Internet::ViewQuestionInBrowser(&plain, "124");
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(WebHelpersTest, BrowserControlIsAddedHidden) {
    QWidget window;
    EXPECT_TRUE(Internet::CreateWebBrowserControl(&window));
    auto* browser = window.findChild<WebBrowser*>("WebBrowser");
    ASSERT_NE(browser, nullptr);
    // The control is a WebBrowser child named "WebBrowser", added hidden.
    EXPECT_TRUE(browser->isHidden());
    // A second call uses the control added by the first.
    EXPECT_TRUE(Internet::CreateWebBrowserControl(&window));
    // A second call reuses the first control: still one WebBrowser child.
    EXPECT_EQ(window.findChildren<WebBrowser*>().size(), 1);

    ModalAnswer error(QMessageBox::Ok);
    // Without a window, false is returned and an error box is shown.
    EXPECT_FALSE(Internet::CreateWebBrowserControl(nullptr));
    EXPECT_TRUE(error.answered());
    EXPECT_TRUE(error.text().startsWith("Treva.NET was not able to activate the Internet Explorer."));
}

TEST_F(WebHelpersTest, DownloadWithBrowserDialogHandsWebAddressesToTheBrowser) {
    Internet::DownloadWithBrowserDialog("https://example.com/setup.exe");
    Internet::DownloadWithBrowserDialog("javascript:alert(1)");
    // The browser gets the address as the one reading of it reads it, or nothing.
    Internet::DownloadWithBrowserDialog("https://user@example.com/setup.exe");
    Internet::DownloadWithBrowserDialog("https://example.com:0/setup.exe");
    Internet::DownloadWithBrowserDialog("https://:443/setup.exe");
    Internet::DownloadWithBrowserDialog(" https://example.com:8443/new setup.exe");
    // Two of the six reach the handler: the plain address, and the last one with its leading blank
    // trimmed, its port kept and its inner blank left as it was. User information, port 0 and an
    // empty host open nothing, nor does a javascript: address.
    EXPECT_EQ(opened,
              QStringList({"https://example.com/setup.exe", "https://example.com:8443/new setup.exe"}));
}

// A download goes through the member's proxy as every request does, and a proxy setting that names
// no proxy that can be reached fetches nothing and says so.
TEST_F(WebHelpersTest, ADownloadGoesThroughTheMembersProxyOrNowhere) {
    QDir().mkpath(downloads);
    // Proxy settings are read from the "RAS" section. With host and port given apart, the server
    // receives the full address as its request target: it was asked as a proxy.
    ASSERT_TRUE(Variables::SaveSetting("RAS", "UseProxy", "True"));
    ASSERT_TRUE(Variables::SaveSetting("RAS", "ProxyServer", "127.0.0.1"));
    ASSERT_TRUE(Variables::SaveSetting("RAS", "ProxyPort", QString::number(server.port())));
    EXPECT_EQ(read(Internet::URLDownload("http://downloads.example/a.pdf", downloads, 3)),
              "content of /a.pdf");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().target, "http://downloads.example/a.pdf");

    // A host carrying its own ":port" with an empty port field names no usable proxy: the download
    // fails with the "ErrNoProxyAddress" text, sends nothing and leaves only a.pdf behind.
    ASSERT_TRUE(Variables::SaveSetting("RAS", "ProxyServer", "127.0.0.1:" + QString::number(server.port())));
    ASSERT_TRUE(Variables::SaveSetting("RAS", "ProxyPort", ""));
    try {
        Internet::URLDownload("http://downloads.example/b.pdf", downloads, 3);
        ADD_FAILURE() << "downloaded past the proxy";
    } catch (const Internet::DownloadError& error) {
        EXPECT_EQ(error.Number, -2146697208);
        EXPECT_TRUE(error.Description.contains(Http::StatusText("ErrNoProxyAddress")));
    }
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(filesIn(downloads), QStringList{"a.pdf"});
}

// A download goes where the one reading of its address leads: an address with user information,
// without a host or with a port that is no port fetches nothing, nor does a redirect to one.
TEST_F(WebHelpersTest, ADownloadFetchesOnlyWhatItsAddressIsReadAs) {
    QDir().mkpath(downloads);
    const QString port = QString::number(server.port());
    // Each is refused with the same number before any request: user information, an empty host, a
    // port with letters after it, port 0 and no scheme, which WebBrowser reads as http but a
    // download does not.
    const QStringList refused = {"http://host@127.0.0.1:" + port + "/a.pdf", "http://:" + port + "/a.pdf",
                                 "http://127.0.0.1:" + port + "abc/a.pdf", "http://127.0.0.1:0/a.pdf",
                                 "127.0.0.1:" + port + "/a.pdf"};
    for (const QString& address : refused)
        EXPECT_EQ(downloadError(address, downloads, 3), -2146697203) << address.toStdString();
    EXPECT_TRUE(server.requests().isEmpty());

    server.route("/moved.pdf",
                 LoopbackHttpServer::redirect(302, ("http://user@127.0.0.1:" + port + "/a.pdf").toLatin1()));
    // One request goes out for the redirect itself; the user-information target it points to is
    // never fetched, and nothing is written.
    EXPECT_EQ(downloadError(url("/moved.pdf"), downloads, 3), -2146697208);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(filesIn(downloads).isEmpty());

    // Nor out of TLS, however many hops it took before.
    LoopbackHttpServer secure;
    ASSERT_TRUE(secure.listenSecure());
    secure.route("/setup.exe", LoopbackHttpServer::redirect(302, "/setup-1.3.exe"));
    secure.route("/setup-1.3.exe", LoopbackHttpServer::redirect(302, url("/c.pdf").toLatin1()));
    {
        // The test certificate is trusted only inside this block. Two hops within TLS are
        // followed; the third, to plain http, is refused, so the plain server still counts its one
        // earlier request.
        const TrustedTestCertificate trust;
        EXPECT_EQ(downloadError(secure.origin() + "/setup.exe", downloads, 3), -2146697208);
    }
    EXPECT_EQ(secure.requests().size(), 2);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(filesIn(downloads).isEmpty());

    // A redirect to what it is read as is followed.
    server.route("/moved-on.pdf", LoopbackHttpServer::redirect(302, url("/b.pdf").toLatin1()));
    // A redirect to an address read as it stands is followed, and the file holds the target's
    // content.
    EXPECT_EQ(read(Internet::URLDownload(url("/moved-on.pdf"), downloads, 3)), "content of /b.pdf");
}

} // namespace
