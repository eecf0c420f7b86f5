// Fetches a page over TLS through the browsers' session, then ends as the program ends: the
// session and the connections it keeps are left to the application object's end. Once that is
// gone, the session's thread must be gone too: it says so (exit code 4) where it is not. The test
// that starts it reads its exit code and what it says on the way out.
#include "platform/WebBrowser.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

// The threads that the network access keeps its connections in.
int SessionThreads() {
    const QDir tasks(QStringLiteral("/proc/self/task"));
    int count = 0;
    for (const QString& thread : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(thread + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("QNetworkAccess"))
            ++count;
    }
    return count;
}

int FetchAndEnd(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    LoopbackHttpServer server;
    if (!server.listenSecure())
        return 2;
    server.route("/", LoopbackHttpServer::text("<p>kept</p>"));
    const TrustedTestCertificate trust;
    QNetworkReply* reply = WebBrowser::Network()->get(QNetworkRequest(QUrl(server.origin() + "/")));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    if (!reply->isFinished() || reply->error() != QNetworkReply::NoError) {
        std::fprintf(stderr, "fetch failed: %s\n", qPrintable(reply->errorString()));
        return 3;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (const int failed = FetchAndEnd(argc, argv); failed != 0)
        return failed;
    if (const int left = SessionThreads(); left != 0) {
        std::fprintf(stderr, "%d thread(s) of the browsers' session outlived the application object\n", left);
        return 4;
    }
    return 0;
}
