#include "service/ProgramUpdate.h"

#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "platform/DesktopServices.h"
#include "platform/OnlineState.h"
#include "service/ServiceConfig.h"
#include "tests/support/ArrangedAnswer.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Grab.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/ReadingOrder.h"
#include "tests/support/TrevaTest.h"
#include "transport/ConnectionRequests.h"
#include "transport/Http.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <functional>
#include <optional>

namespace {

// Stands in for the main window: the browser option, and the window that owns the dialogs.
class FakeWindow : public ServiceWindow {
public:
    bool InternetExplorerSelected() const override { return browserTransport; }
    void InitializeRAS() override {}
    void SetCurrentDialogName(const QString&) override {}
    QString LoginNameText() const override { return {}; }
    QString PasswordText() const override { return {}; }
    bool DevModeOn() const override { return false; }
    QString ServerSelectorText() const override { return {}; }
    QString& TrevaServerMember() override { return server; }
    QString& TrevaPathMember() override { return path; }
    void ShowSettingsPage() override {}
    QWidget* OwnerWindow() override { return &owner; }

    bool browserTransport = false;
    QString server;
    QString path;
    QWidget owner;
};

QString English(const QString& key) {
    return TextElements::GetText(0, "Dialog_MorvTreva", key);
}

QString Failed(const QString& missing) {
    return ModalAnswer::asShown(English("DownloadInstFailed").replace("{v1}", missing));
}

QString TooLong(const QString& surplus) {
    return ModalAnswer::asShown(English("DownloadInstTooLong").replace("{v1}", surplus));
}

// The box of a download the transport brought no file of, with its cause, in `language`.
QString Caused(const QString& cause, int language = 0) {
    return ModalAnswer::asShown(
        TextElements::GetText(language, "Dialog_MorvTreva", "DownloadInstCause").replace("{v1}", cause));
}

QString RedirectRefused(const QString& url) {
    return ModalAnswer::asShown(English("UpdateRedirectRefused").replace("{v1}", url));
}

const QByteArray Installer(1000, 'x');

class ProgramUpdateTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        OnlineState::SetConnectedState(OnlineState::ConnectedState{true, OnlineState::ViaLan});
        ResizeConnectionRequests(0);
        DesktopServices::SetUrlHandler([this](const QUrl& url) {
            opened << url;
            return true;
        });
        ServiceConfig::SetTestHost("127.0.0.1");
        // The certificate of the test server counts as issued by a known authority.
        trust.emplace();
        ASSERT_TRUE(server.listenSecure());
    }

    void TearDown() override {
        trust.reset();
        ServiceConfig::SetTestHost({});
        DesktopServices::SetUrlHandler({});
        OnlineState::Reset();
        ResizeConnectionRequests(0);
        TrevaTest::TearDown();
    }

    static LoopbackHttpServer::Response redirect(const QString& location) {
        LoopbackHttpServer::Response response;
        response.status = 302;
        response.header("Location", location.toUtf8());
        response.header("Content-Type", "application/octet-stream");
        response.body = "moved";
        return response;
    }

    static LoopbackHttpServer::Response
    installer(const QByteArray& contentType = "application/octet-stream") {
        LoopbackHttpServer::Response response;
        response.body = Installer;
        response.header("Content-Type", contentType);
        return response;
    }

    // Runs the download of `url`, answering the one message box it shows with `button` (the
    // transport dialog, modal too, is left to do its work). A download shows one box at most: a
    // further one fails the test and is closed, so that the test ends in any case.
    struct Run {
        bool result = false;
        bool asked = false;
        QString title;
        QString text;
    };
    // With `escapeOnceAsked`, the member presses Esc in the transport dialog once the server holds
    // the request.
    Run launch(QString url, qint32 size, QMessageBox::StandardButton button = QMessageBox::Ok,
               const QString& grabAs = {}, bool escapeOnceAsked = false) {
        Run run;
        const ArrangedAnswer arranged;
        QTimer poll;
        poll.setInterval(10);
        QPointer<QMessageBox> answered;
        const qsizetype asked = server.requests().size();
        bool escaped = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (escapeOnceAsked && !escaped && modal && modal->objectName() == "Connecting" &&
                server.requests().size() > asked) {
                escaped = true;
                QTest::keyClick(modal, Qt::Key_Escape);
                return;
            }
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box || !box->isVisible() || box == answered)
                return;
            answered = box;
            if (run.asked) {
                ADD_FAILURE() << "A further message: " << box->text().toStdString();
                box->reject();
                return;
            }
            run.asked = true;
            if (whenAsked)
                whenAsked();
            run.title = box->windowTitle();
            run.text = box->text();
            Grab(box, grabAs.isEmpty() ? "UpdateDownload-" + QUrl(url).fileName() : grabAs);
            ModalAnswer::clickButton(box, button);
        });
        poll.start();
        run.result = ProgramUpdate::LaunchProgram(window, url, size, "https://www.morvane.example/download");
        return run;
    }

    QStringList downloads() const { return QDir(programDir() + "/Downloads").entryList(QDir::Files); }

    FakeWindow window;
    LoopbackHttpServer server;
    QList<QUrl> opened;

    std::optional<TrustedTestCertificate> trust;
    // Runs when the download's box has come, before it is looked at.
    std::function<void()> whenAsked;
};

TEST_F(ProgramUpdateTest, ACompleteFileIsKeptNotStartedAndItsFolderShown) {
    server.route("/setup.exe", installer());
    const Run run = launch(server.origin() + "/setup.exe", 1000);

    EXPECT_TRUE(run.result);
    const QString file = programDir() + "/Downloads/setup.exe";
    ASSERT_TRUE(run.asked);
    EXPECT_EQ(run.text, ModalAnswer::asShown(English("UpdateDownloaded").replace("{v1}", file)));
    EXPECT_EQ(run.title, "Information");
    EXPECT_EQ(readFile(file), Installer);
    EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther), 0);
    // Only the folder went to the desktop: the file itself was never opened.
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(programDir() + "/Downloads")});
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].target, "/setup.exe");
}

TEST_F(ProgramUpdateTest, WithoutAnnouncedSizeTheServersLengthDecides) {
    server.route("/setup.exe", installer());
    EXPECT_TRUE(launch(server.origin() + "/setup.exe", 0).result);
}

TEST_F(ProgramUpdateTest, AFileCutShortIsNotKeptAndTheBrowserIsOffered) {
    LoopbackHttpServer::Response cut = installer();
    cut.closeAfterBytes = int(LoopbackHttpServer::serialize(cut).size()) - 2;
    server.route("/setup.exe", cut);

    const Run refused = launch(server.origin() + "/setup.exe", 1000, QMessageBox::No);
    EXPECT_FALSE(refused.result);
    // Told by the transport's cause, not as bytes missing.
    EXPECT_EQ(refused.text, Caused(Http::ConnErrorText(12030, Http::StatusText("ErrClosedEarly"))));
    EXPECT_EQ(refused.title, "Question");
    EXPECT_EQ(downloads(), QStringList());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(MessageBoxUnicode::MessageAnswer(), MessageBoxUnicode::IdNo);

    const Run accepted = launch(server.origin() + "/setup.exe", 1000, QMessageBox::Yes);
    EXPECT_FALSE(accepted.result);
    EXPECT_EQ(downloads(), QStringList());
    EXPECT_EQ(opened, QList<QUrl>{QUrl(server.origin() + "/setup.exe")});
}

// The installer sent without a Content-Length: its end is the end of the connection.
LoopbackHttpServer::Response WithoutLength(LoopbackHttpServer::Response response) {
    response.framing = LoopbackHttpServer::Response::Framing::CloseDelimited;
    return response;
}

TEST_F(ProgramUpdateTest, WithoutTheServersLengthTheOfferedSizeDecides) {
    server.route("/setup.exe", WithoutLength(installer()));
    const Run run = launch(server.origin() + "/setup.exe", 1000);

    EXPECT_TRUE(run.result);
    // The server announced no length.
    EXPECT_EQ(ConnectionRequests()[1].Result.ContentLengthText, QString());
    const QString file = programDir() + "/Downloads/setup.exe";
    EXPECT_EQ(run.text, ModalAnswer::asShown(English("UpdateDownloaded").replace("{v1}", file)));
    EXPECT_EQ(readFile(file), Installer);
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(programDir() + "/Downloads")});
}

TEST_F(ProgramUpdateTest, AFileOfAnotherSizeThanOfferedIsDeleted) {
    const struct {
        const char* name;
        LoopbackHttpServer::Response response;
        qint32 size;
        QString message;
        bool saved; // the transport wrote a file, which has to go
    } cases[] = {
        {"shorter than offered", installer(), 1500, Failed("500"), true},
        {"longer than offered", installer(), 500, TooLong("500"), true},
        {"no length announced, shorter than offered", WithoutLength(installer()), 1500, Failed("500"), true},
        {"no length announced, longer than offered", WithoutLength(installer()), 500, TooLong("500"), true},
        {"no length announced and no size offered", WithoutLength(installer()), 0,
         ModalAnswer::asShown(English("DownloadInstNoLength")), true},
        {"sent as text: no file at all", installer("text/plain"), 1000,
         Caused(English("DownloadInstNotAFile").replace("{v1}", "text/plain")), false},
    };
    // An earlier whole file of that name, which no download of another size takes away.
    const QByteArray earlier(2000, 'e');
    ASSERT_TRUE(QDir().mkpath(programDir() + "/Downloads"));
    writeFile(programDir() + "/Downloads/setup.exe", earlier);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("/setup.exe", c.response);
        const Run run = launch(server.origin() + "/setup.exe", c.size, QMessageBox::No);
        EXPECT_FALSE(run.result);
        EXPECT_EQ(run.text, c.message);
        EXPECT_EQ(!ConnectionRequests()[1].Result.FileName.isEmpty(), c.saved);
        EXPECT_EQ(downloads(), QStringList{"setup.exe"});
        EXPECT_EQ(readFile(programDir() + "/Downloads/setup.exe"), earlier);
    }
}

// A download the transport brought no file of is told by its cause, in the transport's own words
// and the member's language, never as bytes missing: a certificate no known authority issued, a
// proxy that cannot be reached, a disk that takes no more, a body past what a download may be, an
// error page, the member's Esc; a page a server sends in place of the file is told as such. An
// earlier whole file of that name stays as it was, and nothing of the failed download stays beside
// it.
TEST_F(ProgramUpdateTest, AFailedDownloadIsToldByItsCauseAndAnEarlierFileStays) {
    LoopbackHttpServer::Response tooLarge;
    tooLarge.raw = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                   QByteArray::number(Http::MaxBodySize + 1) + "\r\n\r\n" + Installer;
    LoopbackHttpServer::Response notFound = LoopbackHttpServer::text("<html><body>Not here</body></html>");
    notFound.status = 404;
    LoopbackHttpServer::Response held = installer();
    held.hang = true;
    enum Cause { Untrusted, Proxy, FullDisk, TooLarge, ErrorPage, Escape, NotAFile };
    const struct {
        const char* what;
        Cause cause;
        LoopbackHttpServer::Response response;
        const char* key;        // the words for it ("Dialog_Connect"; "Dialog_MorvTreva" for NotAFile)
        QByteArray systemWords; // else the system's
    } cases[] = {
        {"an untrusted certificate", Untrusted, installer(), "ErrCertUntrusted", {}},
        {"a proxy that cannot be reached", Proxy, installer(), "ErrProxyFailed", {}},
        {"a full disk", FullDisk, installer(), nullptr, qt_error_string(EFBIG).toUtf8()},
        {"a body past 64 MiB", TooLarge, tooLarge, "ErrResponseTooLarge", {}},
        {"an error page", ErrorPage, notFound, "StatusInsteadOfPage", {}},
        {"the member's Esc", Escape, held, "ErrCancelled", {}},
        {"a page in place of the file", NotAFile, installer("text/html"), "DownloadInstNotAFile", {}},
    };
    const QByteArray earlier(2000, 'e');
    ASSERT_TRUE(QDir().mkpath(programDir() + "/Downloads"));
    writeFile(programDir() + "/Downloads/setup.exe", earlier);
    for (const int language : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (language == 1 ? ", German" : ", English"));
            TextElements::SetCurrentMenuLanguage(language);
            server.route("/setup.exe", c.response);
            if (c.cause == Untrusted)
                trust.reset();
            EXPECT_TRUE(Variables::SaveSetting("RAS", "UseProxy", c.cause == Proxy ? "True" : "False"));
            EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyServer", "127.0.0.1"));
            EXPECT_TRUE(Variables::SaveSetting("RAS", "ProxyPort",
                                               QString::number(LoopbackHttpServer::refusedPort())));
            const qsizetype before = server.requests().size();
            // The installer is 1,000 bytes; the disk takes 600 of them until the box has come.
            std::optional<FileSizeLimit> fullDisk;
            if (c.cause == FullDisk)
                fullDisk.emplace(600);
            whenAsked = [&fullDisk] { fullDisk.reset(); };
            const Run run = launch(server.origin() + "/setup.exe", 1000, QMessageBox::No,
                                   QString("UpdateDownloadCause-%1").arg(int(c.cause)), c.cause == Escape);
            whenAsked = {};
            if (c.cause == Untrusted)
                trust.emplace();

            EXPECT_FALSE(run.result);
            EXPECT_EQ(run.title, TextElements::GetMsgBoxTitle(TextElements::TitleQuestion, language));
            const QString cause =
                c.cause == NotAFile
                    ? TextElements::GetText(language, "Dialog_MorvTreva", c.key).replace("{v1}", "text/html")
                    : ConnectionRequests()[1].Result.ErrorText;
            EXPECT_EQ(run.text, Caused(cause, language));
            if (c.key != nullptr) {
                const QString words =
                    TextElements::GetText(language, c.cause == NotAFile ? "Dialog_MorvTreva" : "Dialog_Connect", c.key);
                EXPECT_TRUE(cause.contains(words.left(words.indexOf("{v1}")))) << cause.toStdString();
            } else {
                EXPECT_TRUE(cause.contains(QString::fromUtf8(c.systemWords))) << cause.toStdString();
            }
            // The request went out where the cause lies beyond the connection.
            EXPECT_EQ(server.requests().size() - before, c.cause == Untrusted || c.cause == Proxy ? 0 : 1);
            EXPECT_EQ(downloads(), QStringList{"setup.exe"});
            EXPECT_EQ(readFile(programDir() + "/Downloads/setup.exe"), earlier);
        }
    }
    TextElements::SetCurrentMenuLanguage(0);
    // Whole and as offered, it takes the name.
    server.route("/setup.exe", installer());
    EXPECT_TRUE(launch(server.origin() + "/setup.exe", 1000).result);
    EXPECT_EQ(downloads(), QStringList{"setup.exe"});
    EXPECT_EQ(readFile(programDir() + "/Downloads/setup.exe"), Installer);
}

TEST_F(ProgramUpdateTest, AddressesOutsideTheServicesSecureSitesAreNeitherFetchedNorHandedOn) {
    LoopbackHttpServer plain;
    ASSERT_TRUE(plain.listen());
    plain.route("/setup.exe", installer());
    server.route("/setup.exe", installer());
    const QString port = QString::number(server.port());
    for (const QString& url : {plain.origin() + "/setup.exe", "https://localhost:" + port + "/setup.exe",
                               QString("https://morvane.example.attacker.org/setup.exe")}) {
        SCOPED_TRACE(url.toStdString());
        const Run run = launch(url, 1000);
        EXPECT_FALSE(run.result);
        EXPECT_EQ(run.text, ModalAnswer::asShown(English("UpdateLinkRefused").replace("{v1}", url)));
        EXPECT_EQ(run.title, "Error");
    }
    EXPECT_TRUE(plain.requests().isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

// What is fetched is what was checked: a secure address of the service's, blanks around it or not.
// The link refused is a field of the message's line: a line break in it writes no line of its own,
// and the program's words after it read as ever.
TEST_F(ProgramUpdateTest, ARefusedLinkIsAFieldOfItsLine) {
    for (const OutsideField& field : OutsideFields()) {
        SCOPED_TRACE(field.kind);
        const Run run = launch("https://morvane.example.attacker.org/" + field.text, 1000);
        EXPECT_FALSE(run.result);
        EXPECT_TRUE(OneLine(run.text)) << run.text.toStdString();
        const qsizetype after = run.text.indexOf(" is not a secure address");
        ASSERT_GT(after, 0) << run.text.toStdString();
        EXPECT_TRUE(ReadsOnPast(run.text, after, QFont()));
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(ProgramUpdateTest, ALinkWithBlanksAroundIsFetchedAsItWasChecked) {
    server.route("/setup.exe", installer());
    const Run run = launch("  " + server.origin() + "/setup.exe\n", 1000);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(downloads(), QStringList{"setup.exe"});
}

TEST_F(ProgramUpdateTest, ARedirectWithinTheServicesSecureSitesIsFollowed) {
    server.route("/setup.exe", redirect(server.origin() + "/files/next"));
    server.route("/files/next", redirect("/files/Setup-1.3.exe"));
    server.route("/files/Setup-1.3.exe", installer());
    const Run run = launch(server.origin() + "/setup.exe", 1000);
    EXPECT_TRUE(run.result);
    EXPECT_EQ(downloads(), QStringList{"Setup-1.3.exe"});
    EXPECT_EQ(server.requests().size(), 3);
}

TEST_F(ProgramUpdateTest, ARedirectOutsideTheServicesSecureSitesEndsTheDownload) {
    LoopbackHttpServer plain;
    ASSERT_TRUE(plain.listen());
    plain.route("/setup.exe", installer());
    server.route("/setup.exe", installer());
    const QString port = QString::number(server.port());
    const struct {
        const char* name;
        QString target;
        int hopsBefore; // redirects within the rule ahead of the refused one
    } cases[] = {
        {"to http", plain.origin() + "/setup.exe", 0},
        {"to another host", "https://localhost:" + port + "/setup.exe", 0},
        {"to a look-alike domain", "https://morvane.example.attacker.org/setup.exe", 0},
        {"after a hop within the rule", plain.origin() + "/setup.exe", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = server.requests().size();
        server.route("/offer", redirect(c.hopsBefore > 0 ? server.origin() + "/hop" : c.target));
        server.route("/hop", redirect(c.target));
        const Run run = launch(server.origin() + "/offer", 1000);
        EXPECT_FALSE(run.result);
        EXPECT_EQ(run.title, "Error");
        EXPECT_EQ(run.text, RedirectRefused(c.target));
        EXPECT_EQ(server.requests().size() - before, 1 + c.hopsBefore);
        EXPECT_TRUE(plain.requests().isEmpty());
        EXPECT_EQ(downloads(), QStringList());
        // The browser would only follow the same redirect.
        EXPECT_TRUE(opened.isEmpty());
    }
}

TEST_F(ProgramUpdateTest, UpdateLinks) {
    ServiceConfig::SetTestHost({});
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://morvane.example/setup.exe", true},
        {"https://www.morvane.example/files/setup.exe", true},
        {"HTTPS://Download.Morvane.Example:8443/setup.exe", true},
        {"http://www.morvane.example/setup.exe", false},
        {"ftp://www.morvane.example/setup.exe", false},
        {"https://evilmorvane.example/setup.exe", false},
        {"https://morvane.example.attacker.org/setup.exe", false},
        {"https://morvane.example@attacker.org/setup.exe", false},
        // What the transport would not fetch from the host the check read is no update link.
        {"https://attacker@www.morvane.example/setup.exe", false},
        {"https:@www.morvane.example/setup.exe", false},
        {"https:www.morvane.example/setup.exe", false},
        {"https://127.0.0.1/setup.exe", false},
        {"www.morvane.example/setup.exe", false},
        {" https://www.morvane.example/setup.exe", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramUpdate::IsUpdateLink(c.url), c.allowed) << c.url;
    ServiceConfig::SetTestHost("127.0.0.1");
    EXPECT_TRUE(ProgramUpdate::IsUpdateLink("https://127.0.0.1:4433/setup.exe"));
}

TEST_F(ProgramUpdateTest, TheBrowserTransportLeavesTheDownloadToTheBrowser) {
    server.route("/setup.exe", installer());
    window.browserTransport = true;
    const Run run = launch(server.origin() + "/setup.exe", 1000);
    EXPECT_FALSE(run.result);
    EXPECT_FALSE(run.asked);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(opened, QList<QUrl>{QUrl(server.origin() + "/setup.exe")});
}

// Offline, nothing is fetched, and the member is told why, in one box.
TEST_F(ProgramUpdateTest, OfflineFetchesNothingAndTellsTheMember) {
    OnlineState::SetConnectedState(OnlineState::ConnectedState{false, 0});
    EXPECT_TRUE(Variables::SaveSetting("RAS", "AutoDialIn", "1"));
    server.route("/setup.exe", installer());
    const Run run = launch(server.origin() + "/setup.exe", 1000);
    EXPECT_FALSE(run.result);
    EXPECT_TRUE(run.asked);
    EXPECT_EQ(run.text, ModalAnswer::asShown(TextElements::GetText(0, "Dialog_Connect", "NotOnline")));
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

// The time-out ends a download that has not come whole: the member reads of it in the one box that
// tells the download failed, and is asked there whether the browser should fetch the update. A
// whole file on a connection the server keeps open is the file: kept, told in one box, never
// waiting for the time-out.
TEST_F(ProgramUpdateTest, ATimeOutIsToldInTheDownloadsOneBoxAndAWholeFileOnAnOpenConnectionIsKept) {
    EXPECT_TRUE(Variables::SaveSetting("Connection", "TimeOut", "1"));
    LoopbackHttpServer::Response stalled = installer();
    stalled.closeAfterBytes = int(LoopbackHttpServer::serialize(stalled).size()) - 100;
    stalled.keepOpen = true;
    server.route("/stalled.exe", stalled);
    const Run failed = launch(server.origin() + "/stalled.exe", 1000, QMessageBox::No);
    EXPECT_FALSE(failed.result);
    EXPECT_EQ(failed.text, ModalAnswer::asShown(TextElements::GetText(0, "Dialog_Connect", "TimeOut")) +
                               "\n\n" + Caused(Http::ConnErrorText(12002, Http::StatusText("ErrTimedOut"))));
    EXPECT_EQ(failed.title, "Question");
    EXPECT_EQ(downloads(), QStringList());

    for (const auto framing : {LoopbackHttpServer::Response::Framing::ContentLength,
                               LoopbackHttpServer::Response::Framing::Chunked}) {
        SCOPED_TRACE(framing == LoopbackHttpServer::Response::Framing::Chunked ? "in chunks"
                                                                               : "its length told");
        LoopbackHttpServer::Response open = installer();
        open.framing = framing;
        open.chunkSize = 300;
        open.keepOpen = true;
        server.route("/setup.exe", open);
        const Run run = launch(server.origin() + "/setup.exe", 1000);
        EXPECT_TRUE(run.result);
        const QString file = programDir() + "/Downloads/setup.exe";
        EXPECT_EQ(run.text, ModalAnswer::asShown(English("UpdateDownloaded").replace("{v1}", file)));
        EXPECT_EQ(readFile(file), Installer);
    }
}

} // namespace
