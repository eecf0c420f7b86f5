#include "platform/WebBrowser.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

QStringList threadsNamed(const QByteArray& start) {
    const QDir tasks(QStringLiteral("/proc/self/task"));
    QStringList named;
    for (const QString& thread : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(thread + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith(start))
            named.append(thread);
    }
    return named;
}

// What the TLS layer keeps for the thread of the browsers' session is freed only when that thread
// is gone: the session has ended when its thread has, not when the thread said it had finished.
TEST(BrowsersSession, EndsWithTheThreadThatKeptItsSecureConnections) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listenSecure());
    server.route("/", LoopbackHttpServer::text("<p>kept</p>"));
    const TrustedTestCertificate trust;
    // The thread is gone a moment after it says it has finished: one session may end before
    // anyone looks, three in a row seldom do.
    for (int session = 0; session < 3; ++session) {
        QNetworkReply* reply = WebBrowser::Network()->get(QNetworkRequest(QUrl(server.origin() + "/")));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        ASSERT_TRUE(finished.wait(20000));
        ASSERT_EQ(reply->error(), QNetworkReply::NoError);
        ASSERT_FALSE(threadsNamed("QNetworkAccess").isEmpty());
        WebBrowser::EndNetwork();
        EXPECT_EQ(threadsNamed("QNetworkAccess"), QStringList()) << "session " << session;
    }
}

// The session ends while the application object still stands: its thread closes the connections
// it keeps with the TLS layer in place and is gone once the application object is (the program
// started says so otherwise), nothing of that layer is set up again on the way out, and a leak
// check of the process (the sanitizer build) finds nothing of it.
TEST(BrowsersSession, EndsBeforeTheApplicationWithTheConnectionsItKeeps) {
    QProcess program;
    program.start(QStringLiteral(TREVA_SESSION_END));
    ASSERT_TRUE(program.waitForFinished(60000));
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("invalid nullptr parameter"))) << said.toStdString();
}

} // namespace
