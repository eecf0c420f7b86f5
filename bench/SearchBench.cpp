// One search through the main window: the service record and 30 engine records in one transport
// run, every answer (the service's too) held back 200 ms by the proxy, then every page scraped,
// the hits merged and everything stored. Set beside the same search with the service record
// alone, which is one fetch and the search's fixed costs.
#include "bench/BenchSettings.h"
#include "bench/Figure.h"
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>

#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "common/Language.h"
#include "common/StringsFunctions.h"
#include "common/Variables.h"
#include "mainwindow/TrevaMain.h"
#include "platform/OnlineState.h"
#include "service/ServiceConfig.h"
#include "tests/lookup/EnginePages.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TrevaServiceStandIn.h"
#include "transport/ConnectionRequests.h"

namespace {

// The proxy handler adds this delay to every response, both the service's and each engine page's.
constexpr int AnswerDelayMs = 200;
constexpr int Runs = 5;

// The fixture file is read from the fixture directory. If it cannot be opened, an empty array
// comes back, so a missing file becomes an empty page rather than a failed run.
QByteArray fixture(const QString& name) {
    QFile file(QStringLiteral(TREVA_LOOKUP_FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The header and body are wrapped in a treva document typed Treva and written as UTF-8 under the
// database path. The function silently writes nothing if the file cannot be opened.
void writeArchive(const QString& fileName, const QString& header, const QString& body) {
    QFile file(Directories::GetDatabasePath(fileName));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(("<?xml version=\"1.0\"?><treva><header><type>Treva</type>" + header + "</header><body>" +
                body + "</body></treva>")
                   .toUtf8());
}

// The engines fetched over sockets (the terminology sites and two search engines need a browser).
const char TranslationEngines[] = "<Freetranslation/><Ectaco/><Google/><Systran/><LOGOS/><Intertran/><LEO/>"
                                  "<Pons/><Wordreference/><IEV/><Laixicon/>";
// Together with the dictionaries, these are the engines listed in the two archives written in
// main.
const char SearchEngines[] = "<alltheweb/><aol/><google/><lycos/><msn/><teoma/><yahoo/><metacrawler/>";

struct Measured {
    double ms = 0;
    int engineRecords = 0;
};

// Each call saves the two Internet search settings first and then builds a fresh TrevaMain, so no
// window state carries over from one run to the next.
Measured search(bool engines) {
    BenchSettings::Save("Search", "Internet", engines ? "True" : "False");
    BenchSettings::Save("Search", "InternetSearch", engines ? "True" : "False");
    TrevaMain main;
    main.TestHooks.WelcomeSeconds = 0;
    main.UserForm_Initialize();
    main.TextBox_MorvLoginID->setText("anna");
    main.TextBox_Password->setText("s3cret");
    // The server address points at the proxy's port, read back from the settings saved in main, so
    // service requests pass through the same proxy and the same delay.
    main.TrevaServer =
        QStringLiteral("127.0.0.1:") + Variables::GetSetting(8, "RAS", "ProxyPort", "").toString();
    main.TextBox_TermAsked->setText("Haus");
    main.ComboBox_SourceLang->setCurrentIndex(
        Language::SelectListLanguageByCode("deu", main.ComboBox_SourceLang));
    main.ComboBox_TargetLang->setCurrentIndex(
        Language::SelectListLanguageByCode("eng", main.ComboBox_TargetLang));

    QElapsedTimer timer;
    timer.start();
    // The clock covers only the Search call. Closing the dialog afterwards is not measured.
    main.Search(true, false, false);
    // The record count is the transport's upper bound less one. This is the number main prints as
    // engine records.
    Measured measured{double(timer.nsecsElapsed()) / 1e6, ConnectionRequestsUpperBound() - 1};
    main.CloseDialog(false);
    return measured;
}

} // namespace

int main(int argc, char** argv) {
    // The registry and program home go inside the temporary directory. QTemporaryDir removes it
    // when main returns.
    QTemporaryDir dir;
    qputenv("TREVANET_REGISTRY", (dir.path() + "/registry").toUtf8());
    qputenv("TREVANET_HOME", (dir.path() + "/program").toUtf8());
    // The offscreen platform is chosen only when the caller has not already set one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    OnlineState::SetConnectedState(OnlineState::ConnectedState{true, OnlineState::ViaLan});

    TrevaServiceStandIn service;
    service.addMember({"anna", "s3cret", "4711", "Anna"});
    service.addSearchMatches("Haus", "<glossary><term_gloss>Haus</term_gloss><answer_term_gloss>house"
                                     "</answer_term_gloss><charset_gloss>utf-8</charset_gloss></glossary>");
    LoopbackHttpServer proxy;
    if (!proxy.listen())
        return 1;
    proxy.setHandler([&service](const LoopbackHttpServer::Request& request) {
        LoopbackHttpServer::Response response;
        const QString host = request.url().host();
        if (host == "127.0.0.1") {
            const qsizetype path = request.target.indexOf('/', request.target.indexOf("//") + 2);
            response = service.handle(request.method, request.target.mid(path));
        } else {
            // Any other host gets the page that the fixture table lists for it.
            response = LoopbackHttpServer::text(fixture(LookupFixtures::PagesByHost().value(host)));
        }
        response.delayMs = AnswerDelayMs;
        return response;
    });

    // A 30 s timeout leaves ample room for the 200 ms held on each answer.
    BenchSettings::Save("Connection", "TimeOut", "30");
    BenchSettings::Save("RAS", "UseProxy", "True");
    BenchSettings::Save("RAS", "ProxyServer", "127.0.0.1");
    BenchSettings::Save("RAS", "ProxyPort", QString::number(proxy.port()));
    // The member's login and password are stored scrambled with the service's credential key, so
    // the window can read them back.
    BenchSettings::Save("General", "1",
                        StringsFunctions::ScrambleText(1, "anna", 0, ServiceConfig::CredentialKey));
    BenchSettings::Save("General", "2",
                        StringsFunctions::ScrambleText(1, "s3cret", 0, ServiceConfig::CredentialKey));
    // Both directions of the dictionaries and of the search engines: 30 engine records.
    BenchSettings::Save("Search", "InternetBidirectional", "True");
    BenchSettings::Save("Search", "InternetSearchBothLangs", "True");
    // The translation engines are listed under the deu to eng pair that search uses.
    writeArchive("TranslationEngines.xml", "<version>1.84</version>",
                 QStringLiteral("<deu><eng>") + TranslationEngines + "</eng></deu>");
    writeArchive("InternetSearchEngines.xml", "<version>0.92</version>", SearchEngines);

    // The first search is run once and its time thrown away.
    search(false); // loads what the first run loads
    double alone = 1e9;
    double full = 1e9;
    int records = 0;
    // Each run does a service-only search and then a full search, so slow periods affect both
    // sides. Each side keeps its minimum, and records keeps the last run's count.
    for (int i = 0; i < Runs; ++i) {
        alone = std::min(alone, search(false).ms);
        const Measured m = search(true);
        full = std::min(full, m.ms);
        records = m.engineRecords;
    }
    std::printf("each answer held back %d ms; best of %d runs\n", AnswerDelayMs, Runs);
    std::printf("search, service record alone:            %7.1f ms\n", alone);
    std::printf("search, service and %2d engine records:   %7.1f ms  (%.2f x)\n", records, full,
                full / alone);
    // The full search must stay within 1.2 times the service-only search.
    BenchFigure::Print("search: service and engine records / service record alone", full, alone, 1.2);
    return 0;
}
