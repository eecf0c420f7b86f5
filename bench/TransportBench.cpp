// The transport's two costs that a search feels: a fan-out of 30 fetches must cost
// the slowest fetch, not the sum, and decoding a large chunked gzip body must not
// stall the user interface.
#include "bench/BenchSettings.h"
#include "bench/Figure.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "common/Variables.h"
#include "tests/support/LoopbackHttpServer.h"
#include "transport/Connecting.h"
#include "transport/ConnectionRequests.h"
#include "transport/Http.h"

namespace {

// With fetches in parallel, the fan-out should take about one 200 ms answer plus overhead, not 30
// × 200 = 6000 ms.
constexpr int Sites = 30;
constexpr int AnswerDelayMs = 200;

// This is process CPU time, not wall time, so the decode figure counts the work of all the
// process's threads and leaves out waiting.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// It appends to the shared connection table that Connecting::Run works through, with URL and
// BaseURL set alike.
void addRecord(const QString& url, int index) {
    ConnectionRequest& r = AppendConnectionRequest();
    r.Name = QStringLiteral("engine%1").arg(index);
    r.URL = url;
    r.BaseURL = url;
}

// Wall time of one dialog run over the table as it is.
double runMilliseconds() {
    QElapsedTimer timer;
    timer.start();
    Connecting::Run(nullptr);
    return double(timer.nsecsElapsed()) / 1e6;
}

void fanOut(const std::vector<std::unique_ptr<LoopbackHttpServer>>& servers) {
    // The first run of the process loads the socket and TLS libraries; it would make
    // the slowest single fetch look slower than any fetch of a running program.
    ResizeConnectionRequests(0);
    addRecord(servers[0]->origin() + "/page", 1);
    runMilliseconds();

    double slowestSingle = 0;
    // Each server is fetched alone in a one-record table, and the slowest of these 30 runs is the
    // baseline for the fan-out.
    for (int i = 0; i < Sites; ++i) {
        ResizeConnectionRequests(0);
        addRecord(servers[i]->origin() + "/page", i + 1);
        slowestSingle = std::max(slowestSingle, runMilliseconds());
    }
    std::vector<double> runs;
    for (int round = 0; round < 5; ++round) {
        ResizeConnectionRequests(0);
        for (int i = 0; i < Sites; ++i)
            addRecord(servers[i]->origin() + "/page", i + 1);
        runs.push_back(runMilliseconds());
        // A fetch that came back empty is only printed, and its round still counts toward the
        // median.
        for (int i = 1; i <= Sites; ++i)
            if (ConnectionRequests()[i].Result.Response.isEmpty())
                std::printf("record %d came back empty\n", i);
    }
    // After sorting the five rounds, runs[2] is the median, front is the best and back is the
    // worst.
    std::sort(runs.begin(), runs.end());
    std::printf("fan-out of %d fetches, each answered after %d ms\n", Sites, AnswerDelayMs);
    std::printf("  slowest single fetch:   %8.1f ms\n", slowestSingle);
    std::printf("  run of all %d (median): %8.1f ms  (best %.1f, worst %.1f)\n", Sites, runs[runs.size() / 2],
                runs.front(), runs.back());
    // For example, a median of 230 ms over a slowest single fetch of 210 ms gives 1.10, within the
    // target.
    std::printf("  ratio median/slowest:   %8.2f  (target <= 1.2)\n", runs[runs.size() / 2] / slowestSingle);
    // The last argument is the same 1.2 that the line above prints as the target.
    BenchFigure::Print("transport: fan-out of 30 fetches / slowest one", runs[runs.size() / 2], slowestSingle,
                       1.2);
}

// Text that compresses about as well as a web page.
QByteArray pageText(qsizetype size) {
    // Markup fragments and short words, each followed by a number, repeat often enough to compress
    // the way a web page does.
    static const char* words[] = {"<div class=\"hit\">",
                                  "translation",
                                  "term",
                                  "</div>",
                                  "glossary",
                                  "Haus",
                                  "house",
                                  "<td>",
                                  "</td>",
                                  "\n",
                                  "context",
                                  "the",
                                  "of",
                                  "and"};
    QByteArray text;
    // Each step adds at most 17 + 1 + 5 = 23 bytes, so reserving 32 extra bytes covers the last
    // overshoot before the truncate.
    text.reserve(size + 32);
    // The fixed seed makes every call of the same size return the same bytes, so all 30 servers
    // serve an identical page.
    QRandomGenerator random(42);
    while (text.size() < size) {
        text += words[random.bounded(int(std::size(words)))];
        text += ' ';
        text += QByteArray::number(random.bounded(100000));
    }
    text.truncate(size);
    return text;
}

void decode(const char* label, const QByteArray& content) {
    // The separate gzip result is used only to report the compressed size.
    const QByteArray gz = LoopbackHttpServer::gzip(content);
    LoopbackHttpServer::Response response;
    response.body = content;
    response.gzip = true;
    response.framing = LoopbackHttpServer::Response::Framing::Chunked;
    response.chunkSize = 8192;
    const QByteArray wire = LoopbackHttpServer::serialize(response);

    constexpr int Rounds = 10;
    double best = 1e9;
    for (int round = 0; round < Rounds; ++round) {
        // A fresh request each round means that no received data carries over between rounds.
        ConnectionRequest r;
        r.URL = "http://h/page";
        const double start = cpuSeconds();
        // Arrivals of 64 KiB, as a socket hands them over.
        for (qsizetype at = 0; at < wire.size(); at += 65536)
            Http::ReceiveData(r, wire.mid(at, 65536));
        // The CPU time spans both the receiving of all arrivals and this final step.
        Http::GetWinsockResult(r);
        best = std::min(best, cpuSeconds() - start);
        // The decoded length must equal the original content's length, or a mismatch is printed.
        if (r.Result.Response.size() != content.size())
            std::printf("decoded size mismatch\n");
    }
    std::printf("decoding %s: %.1f MB gzip body in %.1f MB of chunks -> %.1f MB: %.1f ms CPU (best of %d)\n",
                label, gz.size() / 1e6, wire.size() / 1e6, content.size() / 1e6, best * 1000, Rounds);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // Both variables are set before QApplication starts and before the timeout setting is saved,
    // so the bench works inside the temporary folder.
    qputenv("TREVANET_REGISTRY", home.filePath("registry").toLocal8Bit());
    qputenv("TREVANET_HOME", home.filePath("program").toLocal8Bit());
    QApplication app(argc, argv);
    BenchSettings::Save("Connection", "TimeOut", "60");

    std::vector<std::unique_ptr<LoopbackHttpServer>> servers;
    for (int i = 0; i < Sites; ++i) {
        auto server = std::make_unique<LoopbackHttpServer>();
        // Each server answers with the same 20,000-byte page after the delay.
        LoopbackHttpServer::Response page = LoopbackHttpServer::text(pageText(20000));
        page.delayMs = AnswerDelayMs;
        server->route("/page", page);
        // If any server cannot listen, the run ends with 1 before any fetch.
        if (!server->listen())
            return 1;
        servers.push_back(std::move(server));
    }
    fanOut(servers);

    // A 5 MB page, and a body that is 5 MB on the wire after compression.
    decode("a 5 MB page", pageText(5 * 1000 * 1000));
    decode("a 5 MB wire body", pageText(17 * 1000 * 1000));
    return 0;
}
