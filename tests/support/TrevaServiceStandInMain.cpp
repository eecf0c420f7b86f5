// The Treva service stand-in as a program, for trying Treva.NET by hand:
//
//   treva_service_standin [--member login:password[:userid[:username]]]... [--misbehave kind]
//                         [--demo] [--write-settings]
//
// It listens on 127.0.0.1 and prints its address. Point the program at it by storing
// "127.0.0.1:<port>" as the setting General/"TrevaServer" (the script path is the default
// "xml/treva-request.php"; a path ending in ".gzip" or ".xml" gets replies in that form).
// kind is one of: html, php, message, brokenxml, empty.
// --demo answers with a service message and teams, and keeps a few questions and answers to
// download; questions sent are kept too, so that they can be fetched back.
// --write-settings stores the server and the first member's login in the program's settings
// (below $TREVANET_REGISTRY), so that the program started next uses the stand-in.
#include "common/StringsFunctions.h"
#include "common/Variables.h"
#include "service/ServiceConfig.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TrevaServiceStandIn.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <QTextStream>

namespace {

// One open question of another member, as the service sends it.
QString Question(const QString& id, const QString& term, const QString& context, const QString& source,
                 const QString& target, const QString& asker, const QString& askerId, const QString& asked,
                 const QString& answersXml, int replies) {
    return "<question><treva_id>" + id + "</treva_id><term>" + term + "</term><context>" + context +
           "</context><source_lang>" + source + "</source_lang><target_lang>" + target +
           "</target_lang><explanation_lang>" + target +
           "</explanation_lang><field>1</field><level>pro</level>"
           "<asker_id>" +
           askerId + "</asker_id><asker_name>" + asker + "</asker_name><time_asked>" + asked +
           "</time_asked><charset>utf-16</charset><replies>" + QString::number(replies) +
           "</replies><answers>" + answersXml + "</answers></question>";
}

QString Answer(const QString& id, const QString& answerer, const QString& answererId, const QString& posted,
               const QString& term, const QString& explanation, const QString& confidence) {
    return "<answer><reply_id>" + id + "</reply_id><answerer_id>" + answererId +
           "</answerer_id><answerer_name>" + answerer + "</answerer_name><time_posted>" + posted +
           "</time_posted><answer_term>" + term + "</answer_term><answer_explanation>" + explanation +
           "</answer_explanation><reply_confidence>" + confidence +
           "</reply_confidence><charset>utf-16</charset></answer>";
}

// A service with something to show: a message, the member's teams and a few questions.
void AddDemo(TrevaServiceStandIn& service) {
    TrevaServiceStandIn::AccountHeader account;
    account.userLevel = "Pro";
    account.maxQuestions = "20";
    account.questionsPerDay = "5";
    account.message = "Welcome to the Treva service stand-in. Everything here stays on this computer.";
    account.messageDate = "2024-05-14 09:30:00";
    account.teamsXml = "<team id=\"1\" name=\"Legal translators\"><team id=\"11\" name=\"Patents\"/></team>"
                       "<team id=\"2\" name=\"Engineering\"/>";
    service.setAccountHeader(account);

    service.addQuestion(Question("9001", "torque wrench", "Tighten the bolts with a torque wrench to 40 Nm.",
                                 "eng", "deu", "Klaus", "2001", "2024-05-13 18:02:11",
                                 Answer("7001", "Maria", "2002", "2024-05-13 19:15:00", "Drehmomentschlüssel",
                                        "The usual term in German workshops.", "5"),
                                 1));
    service.addQuestion(Question("9002", "Gewährleistung", "Die Gewährleistung beträgt zwei Jahre.", "deu",
                                 "eng", "Petra", "2003", "2024-05-14 08:40:00", QString(), 0));
    service.addQuestion(
        Question("9003", "lead time", "The lead time for spare parts is six weeks.", "eng", "fra", "John",
                 "2004", "2024-05-14 09:05:30",
                 Answer("7002", "Luc", "2005", "2024-05-14 09:20:00", "délai de livraison",
                        "Common in purchasing.", "4") +
                     Answer("7003", "Anne", "2006", "2024-05-14 09:25:00", "délai d'approvisionnement",
                            "For spare parts specifically.", "3"),
                 2));
    service.addQuestion(Question(
        "8001", "Rückstellung", "Die Rückstellungen wurden erhöht.", "deu", "eng", "demo", "1000",
        "2024-05-12 10:00:00",
        Answer("7004", "Sarah", "2007", "2024-05-12 11:30:00", "provision", "Accounting term (IFRS).", "5"),
        1));
}

} // namespace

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
            AddDemo(service);
        } else if (arg == "--write-settings") {
            writeSettings = true;
        } else if (arg == "--misbehave" && i + 1 < args.size() && kinds.contains(args[i + 1])) {
            service.setMisbehaviour(kinds.value(args[++i]));
        } else {
            err << "Usage: treva_service_standin [--member login:password[:userid[:username]]]... "
                   "[--misbehave html|php|message|brokenxml|empty] [--demo] [--write-settings]\n";
            return 2;
        }
    }
    if (members == 0) {
        service.addMember({"demo", "demo", "1000", "demo"});
        firstLogin = firstPassword = "demo";
    }

    LoopbackHttpServer server;
    service.serveOn(server);
    if (!server.listen()) {
        err << "Cannot listen on 127.0.0.1\n";
        return 1;
    }
    if (writeSettings) {
        Variables::SaveSetting("General", "TrevaServer", "127.0.0.1:" + QString::number(server.port()));
        Variables::SaveSetting(
            "General", "1", StringsFunctions::ScrambleText(1, firstLogin, 0, ServiceConfig::CredentialKey));
        Variables::SaveSetting(
            "General", "2",
            StringsFunctions::ScrambleText(1, firstPassword, 0, ServiceConfig::CredentialKey));
    }
    out << "Treva service stand-in at " << server.origin() << "/xml/treva-request.php\n"
        << "Store \"127.0.0.1:" << server.port() << "\" as General/\"TrevaServer\" to use it.\n";
    out.flush();
    return app.exec();
}
