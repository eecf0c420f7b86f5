// The Treva service stand-in as a program, for trying Treva.NET by hand:
//
//   treva_service_standin [--member login:password[:userid[:username]]]... [--misbehave kind]
//
// It listens on 127.0.0.1 and prints its address. Point the program at it by storing
// "127.0.0.1:<port>" as the setting General/"TrevaServer" (the script path is the default
// "xml/treva-request.php"; a path ending in ".gzip" or ".xml" gets replies in that form).
// kind is one of: html, php, message, brokenxml, empty.
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TrevaServiceStandIn.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QHash<QString, TrevaServiceStandIn::Misbehaviour> kinds = {
        {"html", TrevaServiceStandIn::Misbehaviour::HtmlErrorPage},
        {"php", TrevaServiceStandIn::Misbehaviour::PhpError},
        {"message", TrevaServiceStandIn::Misbehaviour::ServiceMessage},
        {"brokenxml", TrevaServiceStandIn::Misbehaviour::BrokenXml},
        {"empty", TrevaServiceStandIn::Misbehaviour::EmptyBody},
    };

    TrevaServiceStandIn service;
    int members = 0;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == "--member" && i + 1 < args.size()) {
            const QStringList parts = args[++i].split(':');
            if (parts.size() < 2 || parts[0].isEmpty()) {
                err << "--member wants login:password[:userid[:username]]\n";
                return 2;
            }
            service.addMember({parts[0], parts[1], parts.value(2, QString::number(1000 + members)),
                               parts.value(3, parts[0])});
            ++members;
        } else if (arg == "--misbehave" && i + 1 < args.size() && kinds.contains(args[i + 1])) {
            service.setMisbehaviour(kinds.value(args[++i]));
        } else {
            err << "Usage: treva_service_standin [--member login:password[:userid[:username]]]... "
                   "[--misbehave html|php|message|brokenxml|empty]\n";
            return 2;
        }
    }
    if (members == 0)
        service.addMember({"demo", "demo", "1000", "demo"});

    LoopbackHttpServer server;
    service.serveOn(server);
    if (!server.listen()) {
        err << "Cannot listen on 127.0.0.1\n";
        return 1;
    }
    out << "Treva service stand-in at " << server.origin() << "/xml/treva-request.php\n"
        << "Store \"127.0.0.1:" << server.port() << "\" as General/\"TrevaServer\" to use it.\n";
    out.flush();
    return app.exec();
}
