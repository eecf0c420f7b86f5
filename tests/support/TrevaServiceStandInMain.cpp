// The Treva service stand-in as a program, for trying Treva.NET by hand:
//
//   treva_service_standin [--member login:password[:userid[:username]]]... [--misbehave kind]
//                         [--demo] [--write-settings] [--state file]
//
// It listens on 127.0.0.1 and prints its address. Point the program at it by storing
// "127.0.0.1:<port>" as the setting General/"TrevaServer" (the script path is the default
// "xml/treva-request.php"; a path ending in ".gzip" or ".xml" gets replies in that form).
// kind is one of: html, php, message, brokenxml, empty.
// --demo answers with a service message and teams that questions can be sent to, keeps a few
// questions and answers to download and has glossary hits for the search; questions sent are kept
// too, so that they can be fetched back.
// --write-settings stores the server and the first member's login in the program's settings
// (below $TREVANET_REGISTRY), so that the program started next uses the stand-in.
// --state keeps the questions and the last question id in that file, so that a stand-in started
// again over it knows what was sent before and never gives an id twice.
#include "common/StringsFunctions.h"
#include "common/Variables.h"
#include "service/ServiceConfig.h"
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
    bool writeSettings = false;
    QString stateFile;
    QString firstLogin;
    QString firstPassword;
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
            if (members == 0) {
                firstLogin = parts[0];
                firstPassword = parts[1];
            }
            ++members;
        } else if (arg == "--demo") {
            service.addDemo();
        } else if (arg == "--write-settings") {
            writeSettings = true;
        } else if (arg == "--state" && i + 1 < args.size()) {
            stateFile = args[++i];
        } else if (arg == "--misbehave" && i + 1 < args.size() && kinds.contains(args[i + 1])) {
            service.setMisbehaviour(kinds.value(args[++i]));
        } else {
            err << "Usage: treva_service_standin [--member login:password[:userid[:username]]]... "
                   "[--misbehave html|php|message|brokenxml|empty] [--demo] [--write-settings] "
                   "[--state file]\n";
            return 2;
        }
    }
    if (members == 0) {
        service.addMember({"demo", "demo", "1000", "demo"});
        firstLogin = firstPassword = "demo";
    }

    if (!stateFile.isEmpty() && !service.keepStateIn(stateFile)) {
        err << "Cannot read the stand-in's state from " << stateFile << "\n";
        return 1;
    }

    LoopbackHttpServer server;
    service.serveOn(server);
    if (!server.listen()) {
        err << "Cannot listen on 127.0.0.1\n";
        return 1;
    }
    if (writeSettings) {
        const bool written =
            Variables::SaveSetting("General", "TrevaServer", "127.0.0.1:" + QString::number(server.port())) &&
            Variables::SaveSetting(
                "General", "1",
                StringsFunctions::ScrambleText(1, firstLogin, 0, ServiceConfig::CredentialKey)) &&
            Variables::SaveSetting(
                "General", "2",
                StringsFunctions::ScrambleText(1, firstPassword, 0, ServiceConfig::CredentialKey));
        if (!written) {
            err << "Cannot write the settings\n";
            return 1;
        }
    }
    out << "Treva service stand-in at " << server.origin() << "/xml/treva-request.php\n"
        << "Store \"127.0.0.1:" << server.port() << "\" as General/\"TrevaServer\" to use it.\n";
    out.flush();
    return app.exec();
}
