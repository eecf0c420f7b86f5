// Fetches a page over TLS through the browsers' session, then ends as the program ends: the
// session and the connections it keeps are left to the end of the process. The test that starts
// it reads its exit code and what it says on the way out.
#include "platform/WebBrowser.h"
#include "tests/support/LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <cstdio>

int main(int argc, char** argv) {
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
