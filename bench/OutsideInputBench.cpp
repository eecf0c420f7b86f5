// Walks over what comes from outside, at sizes no real document comes near: the document writer
// over 100,000 attributes of one element and over 100,000 elements, and the team-name reader over a
// "teams" field of 100,000 fields. Each figure stands beside the bare library step it is built on
// (Qt's own writer, a bare split of the field), so that a walk whose cost grows with the square of
// its size shows as a ratio in the hundreds. Targets: the attributes of one element, read through a
// copy of the element, at most 5 times Qt's writer; the rest at most twice their baseline.
//
// Then XML from outside that holds megabytes of empty elements, read on each road as the program
// reads it, from the response the transport receives: 8 MB of them as a service reply (as XML, in
// Base64, packed by the service's script) and as a translation site's page (as sent, gzipped), and
// a page of 63 MB of them gzipped into kilobytes. The bounds refuse each; their CPU time and the
// growth of peak memory stand beside Qt's DOM reading the same 8 MB (the page of 63 MB takes Qt's
// DOM half a minute and gigabytes: it stands alone). Each is measured in a child process of its
// own, whose memory is the step's alone.
//
// The same for elements that carry 256 attributes each (8 MB of them, and 64 MiB as the transport
// receives a body at most) on those roads and as a file: each is refused (target: within a second,
// a peak growth under 400 MB). Last, the load of a member's archive of 55,000 questions beside Qt's
// DOM reading it: what the bounds cost a real file.
//
//   QT_QPA_PLATFORM=offscreen bench_outside_input

#include "bench/Figure.h"
#include "common/DOM_XML_parser.h"
#include "common/Language.h"
#include "common/XmlWriter.h"
#include "lookup/TranslationEngines.h"
#include "presentation/CodeLabels.h"
#include "service/ServiceExchange.h"
#include "tests/support/InChild.h"
#include "tests/support/LargeArchive.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ReadResponse.h"
#include "transport/ZLib.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>

namespace {

constexpr int Size = 100000;
constexpr int Runs = 3;

// Ours beside the bare step, each given in nanoseconds.
void Report(const char* step, qint64 oursNs, const char* bareStep, qint64 bareNs, double target) {
    const double ours = double(oursNs) / 1e6;
    const double bare = double(bareNs) / 1e6;
    BenchFigure::Print((QByteArray(step) + " / " + bareStep).constData(), ours, bare, target);
    std::printf("%-46s %9.1f ms   %-28s %9.1f ms   (%5.2f x)\n", step, ours, bareStep, bare,
                bare > 0 ? ours / bare : 0.0);
}

QString QtText(const QDomDocument& doc) {
    return doc.toString(-1);
}

// A question as a reply or an archive holds it, a dozen attributes and a few fields.
QDomDocument Questions(int count) {
    QDomDocument doc;
    QDomElement body = doc.createElement("treva");
    doc.appendChild(body);
    for (int i = 0; i < count; ++i) {
        QDomElement question = doc.createElement("question");
        for (const char* name : {"search_id", "searched", "time_searched", "asker_term_id", "pwd", "asker_id",
                                 "asker_name", "time_asked", "date_sent", "treva_id", "teams", "status"})
            question.setAttribute(QLatin1String(name), QString::number(i));
        QDomElement term = doc.createElement("term");
        term.appendChild(doc.createTextNode(QStringLiteral("Kupplung & Getriebe <%1>").arg(i)));
        question.appendChild(term);
        body.appendChild(question);
    }
    return doc;
}

// What a step cost in a child process of its own: its CPU time, how far the child's resident
// memory grew above what it held when the step began, and what the step gave.
struct StepCost {
    double cpuMs = std::numeric_limits<double>::infinity();
    double growthMb = std::numeric_limits<double>::infinity();
    QByteArray outcome;
};

// The least CPU time and the least growth of `Runs` runs of `step`, each in a child of its own: the
// bench's inputs, heap and fonts count in neither the start nor the peak. A run that fails ends the
// bench, and so does one that gives another outcome than `expected`: its figures would not measure
// what they name.
StepCost CostInChild(const char* name, const std::function<QByteArray()>& step, const QByteArray& expected) {
    StepCost least;
    for (int run = 0; run < Runs; ++run) {
        const std::optional<QByteArray> reported = InChild(
            [&] {
                // The peak starts again from what the child holds now, where the system lets it.
                QFile clear("/proc/self/clear_refs");
                if (clear.open(QIODevice::WriteOnly))
                    clear.write("5");
                clear.close();
                const long start = BenchFigure::StatusKb("VmRSS:");
                const double begun = ThreadCpuSeconds();
                const QByteArray outcome = step();
                const double cpu = ThreadCpuSeconds() - begun;
                const long peak = BenchFigure::StatusKb("VmHWM:");
                return QByteArray::number(cpu * 1000) + ' ' +
                       QByteArray::number(double(std::max(0L, peak - start)) / 1024) + ' ' + outcome;
            },
            10 * 60 * 1000);
        const QList<QByteArray> fields = reported ? reported->split(' ') : QList<QByteArray>();
        const QByteArray outcome = reported ? reported->mid(fields[0].size() + fields[1].size() + 2) : "";
        if (!reported || outcome != expected) {
            std::fprintf(stderr, "%s: %s, not %s\n", name, reported ? outcome.constData() : "no outcome",
                         expected.constData());
            std::exit(1);
        }
        least.cpuMs = std::min(least.cpuMs, fields[0].toDouble());
        least.growthMb = std::min(least.growthMb, fields[1].toDouble());
        least.outcome = outcome;
    }
    return least;
}

// The CPU time and the memory growth of a step beside those of its baseline, when it has one.
void ReportCost(const char* step, const StepCost& ours, const StepCost* baseline) {
    std::printf("%-52s %9.1f ms CPU %9.1f MB", step, ours.cpuMs, ours.growthMb);
    if (baseline)
        std::printf("   Qt's DOM %9.1f ms CPU %9.1f MB", baseline->cpuMs, baseline->growthMb);
    std::printf("\n");
    BenchFigure::Print((QByteArray(step) + ": CPU").constData(), ours.cpuMs, baseline ? baseline->cpuMs : 0,
                       0);
    BenchFigure::Print((QByteArray(step) + ": peak growth").constData(), ours.growthMb,
                       baseline ? baseline->growthMb : 0, 0, "MB");
}

// Qt's DOM reading `xml` whole, the baseline of each step.
StepCost DomCost(const QByteArray& xml) {
    return CostInChild(
        "Qt's DOM",
        [&xml] {
            QDomDocument doc;
            return QByteArray(doc.setContent(xml) ? "read" : "not read");
        },
        "read");
}

// One step measured: what it does, what it must give, and whether Qt's DOM is its baseline.
struct Step {
    const char* name;
    std::function<QByteArray()> step;
    QByteArray outcome;
    bool besideDom;
};

template <std::size_t N> void ReportSteps(const Step (&steps)[N], const StepCost& dom) {
    for (const Step& s : steps)
        ReportCost(s.name, CostInChild(s.name, s.step, s.outcome), s.besideDom ? &dom : nullptr);
}

// The code of the check of a reply that the transport read from a response with `headers` and
// `body`, to the service's script of `extension`.
QByteArray CheckedReply(const QByteArray& headers, const QByteArray& body, const QString& extension) {
    const ConnectionRequest record =
        ReadResponse("http://service.example/xml/treva-request." + extension, headers, body);
    QString response = record.Result.Response;
    QDomDocument reply;
    return QByteArray::number(ServiceExchange::CheckReply(response, extension, reply).code);
}

// The rows a translation site's scraper takes from the page that the transport read from a
// response with `headers` and `body`.
QByteArray ScrapedRows(const QByteArray& headers, const QByteArray& body) {
    const ConnectionRequest record =
        ReadResponse("http://www.ectaco.example/online/diction.php3", headers, body);
    QDomDocument doc = DOM_XML_parser::CreateXMLDocument(QStringLiteral("treva"));
    const QDomElement question =
        DOM_XML_parser::CreateXMLPath(doc, doc.documentElement(), QStringLiteral("body/question"), 1);
    TranslationEngines::ParseTranslationEngineResult(doc, question, QStringLiteral("ectaco"), record.URL,
                                                     FetchedPage::FromRecord(record), QStringLiteral("eng"),
                                                     QStringLiteral("deu"));
    return QByteArray::number(
        DOM_XML_parser::GetXMLNode(question, QStringLiteral("search_results/internet/ectaco"))
            .elementsByTagName(QStringLiteral("result"))
            .size());
}

void EmptyElements() {
    const QByteArray reply = "<?xml version=\"1.0\"?><treva><header><user_id>4711</user_id></header><body>" +
                             QByteArray("<a/>").repeated(2 * 1024 * 1024) + "</body></treva>";
    const auto page = [](int elements) {
        return "<html><body><b>Results:</b> 1<table border=0><tr><td vAlign=top>N</td><td "
               "align=left>das Haus</td></tr>" +
               QByteArray("<x/>").repeated(elements) + "</table></body></html>";
    };
    const QByteArray eight = page(2 * 1024 * 1024);
    const QByteArray base64 = reply.toBase64();
    const QByteArray packed = ZLib::CompressString(reply);
    const QByteArray eightGzipped = LoopbackHttpServer::gzip(eight);
    const QByteArray bomb = LoopbackHttpServer::gzip(page(63 * 1024 * 1024 / 4));
    const QByteArray html = "Content-Type: text/html; charset=utf-8\r\n";
    const QByteArray gzipped = html + "Content-Encoding: gzip\r\n";
    const QByteArray refused = QByteArray::number(ServiceExchange::ReplyNotWellFormed);

    std::printf("\nXML of megabytes of empty elements, refused (least of %d runs, each in a child)\n", Runs);
    std::printf("(the page of 63 MB is %lld bytes gzipped)\n", qlonglong(bomb.size()));
    const StepCost dom = DomCost(reply);
    const Step steps[] = {
        {"8 MB of empty elements, reply as XML",
         [&] { return CheckedReply("Content-Type: text/xml\r\n", reply, "xml"); }, refused, true},
        {"8 MB of empty elements, reply in Base64", [&] { return CheckedReply("", base64, "php"); }, refused,
         true},
        {"8 MB of empty elements, reply packed", [&] { return CheckedReply("", packed, "gzip"); }, refused,
         true},
        {"8 MB of empty elements, page", [&] { return ScrapedRows(html, eight); }, "0", true},
        {"8 MB of empty elements, page gzipped", [&] { return ScrapedRows(gzipped, eightGzipped); }, "0",
         true},
        {"63 MB of empty elements, page gzipped", [&] { return ScrapedRows(gzipped, bomb); }, "0", false},
    };
    ReportSteps(steps, dom);
}

// Elements of MaxAttributes attributes each, the most one may carry, as many as fill `size` bytes.
QByteArray ManyAttributes(qsizetype size) {
    QByteArray element = "<e";
    for (int k = 0; k < DOM_XML_parser::MaxAttributes; ++k)
        element += " a" + QByteArray::number(k) + "=\"\"";
    element += "/>";
    return element.repeated(size / element.size());
}

// Whether the file at `path` loads.
QByteArray LoadedFile(const QString& path) {
    QDomDocument doc;
    return DOM_XML_parser::LoadXMLFile(path, doc).isEmpty() ? "loaded" : "refused";
}

// XML of elements that carry as many attributes as they may, on every road outside XML takes: as a
// service reply (XML, Base64, packed), as a translation site's page and as a file; 8 MB of them
// beside Qt's DOM reading the same, and 64 MiB (as the transport receives them at most) alone.
void Attributes(const QString& folder) {
    const QByteArray head = "<?xml version=\"1.0\"?><treva><header><user_id>4711</user_id></header><body>";
    const QByteArray tail = "</body></treva>";
    const auto reply = [&](qsizetype size) {
        return head + ManyAttributes(size - head.size() - tail.size()) + tail;
    };
    const auto page = [](qsizetype size) {
        const QByteArray top = "<html><body><b>Results:</b> 1<table border=0><tr><td vAlign=top>N</td><td "
                               "align=left>das Haus</td></tr>";
        const QByteArray end = "</table></body></html>";
        return top + ManyAttributes(size - top.size() - end.size()) + end;
    };
    const auto file = [&folder](const char* name, const QByteArray& content) {
        QFile out(folder + "/" + name);
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size())
            std::exit(1);
        return out.fileName();
    };
    constexpr qsizetype Eight = 8 * 1000 * 1000;
    constexpr qsizetype Most = 64 * 1024 * 1024;
    const QByteArray eight = reply(Eight);
    const QByteArray html = "Content-Type: text/html; charset=utf-8\r\n";
    const QByteArray refused = QByteArray::number(ServiceExchange::ReplyNotWellFormed);
    const QByteArray eightBase64 = eight.toBase64();
    const QByteArray eightPacked = ZLib::CompressString(eight);
    const QByteArray eightPage = page(Eight);
    const QByteArray most = reply(Most);
    const QByteArray mostBase64 = reply(Most / 4 * 3).toBase64();
    const QByteArray mostPage = page(Most);
    const QString eightFile = file("eight.xml", eight);
    const QString mostFile = file("most.xml", most);

    std::printf("\nXML of elements with %d attributes each, refused (least of %d runs, each in a child)\n",
                DOM_XML_parser::MaxAttributes, Runs);
    const StepCost dom = DomCost(eight);
    const Step steps[] = {
        {"8 MB of attributes, reply as XML",
         [&] { return CheckedReply("Content-Type: text/xml\r\n", eight, "xml"); }, refused, true},
        {"8 MB of attributes, reply in Base64", [&] { return CheckedReply("", eightBase64, "php"); }, refused,
         true},
        {"8 MB of attributes, reply packed", [&] { return CheckedReply("", eightPacked, "gzip"); }, refused,
         true},
        {"8 MB of attributes, page", [&] { return ScrapedRows(html, eightPage); }, "0", true},
        {"8 MB of attributes, file", [&] { return LoadedFile(eightFile); }, "refused", true},
        {"64 MiB of attributes, reply as XML",
         [&] { return CheckedReply("Content-Type: text/xml\r\n", most, "xml"); }, refused, false},
        {"64 MiB of attributes in Base64, reply", [&] { return CheckedReply("", mostBase64, "php"); },
         refused, false},
        {"64 MiB of attributes, page", [&] { return ScrapedRows(html, mostPage); }, "0", false},
        {"64 MiB of attributes, file", [&] { return LoadedFile(mostFile); }, "refused", false},
    };
    ReportSteps(steps, dom);
}

// A member's own archive of 55,000 questions, 59 MB as the program writes it, loaded whole.
void LargeArchive(const QString& folder) {
    QByteArray archive = ArchiveOfQuestions(55000);
    const QString path = folder + "/MyQuestions.xml";
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(archive) != archive.size())
        std::exit(1);
    out.close();
    std::printf("\nAn archive of 55,000 questions, %.1f MB, loaded (least of %d runs, each in a child)\n",
                archive.size() / 1e6, Runs);
    const StepCost dom = DomCost(archive);
    ReportCost("archive of 55,000 questions, file",
               CostInChild(
                   "archive", [&] { return LoadedFile(path); }, "loaded"),
               &dom);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("TREVANET_REGISTRY", home.filePath("registry").toLocal8Bit());
    qputenv("TREVANET_HOME", home.filePath("program").toLocal8Bit());
    QCoreApplication app(argc, argv);
    Language::FillLanguageTable(0, 0, false);

    QDomDocument attributes;
    QDomElement root = attributes.createElement("treva");
    attributes.appendChild(root);
    for (int i = 0; i < Size; ++i)
        root.setAttribute(QStringLiteral("a%1").arg(i), QStringLiteral("value %1").arg(i));
    Report("write 100,000 attributes of one element",
           BenchFigure::Best(Runs, [&] { XmlWriter::Text(attributes); }), "Qt's writer",
           BenchFigure::Best(Runs, [&] { QtText(attributes); }), 5);

    const QDomDocument questions = Questions(Size / 12);
    Report("write 8,333 questions of 12 attributes",
           BenchFigure::Best(Runs, [&] { XmlWriter::Text(questions); }), "Qt's writer",
           BenchFigure::Best(Runs, [&] { QtText(questions); }), 2);

    QDomDocument elements;
    QDomElement list = elements.createElement("treva");
    elements.appendChild(list);
    for (int i = 0; i < Size; ++i) {
        QDomElement question = elements.createElement("question");
        question.appendChild(elements.createElement("term"));
        list.appendChild(question);
    }
    Report("write 100,000 elements", BenchFigure::Best(Runs, [&] { XmlWriter::Text(elements); }),
           "Qt's writer", BenchFigure::Best(Runs, [&] { QtText(elements); }), 2);

    QString teamsXml = "<treva><my_teams>";
    for (int i = 1; i <= 20; ++i)
        teamsXml +=
            QStringLiteral("<team><id>%1</id><name>Team %1</name><team><id>%2</id><name>Group %2</name>"
                           "</team></team>")
                .arg(i)
                .arg(100 + i);
    QDomDocument teams;
    teams.setContent(teamsXml + "</my_teams></treva>");
    const QDomElement teamsBody = teams.documentElement();
    const QString empty(Size, u'#');
    Report("team names of 100,000 empty fields",
           BenchFigure::Best(Runs, [&] { Miscelleanous::GetTeamNames(empty, teamsBody); }),
           "a split of the field", BenchFigure::Best(Runs, [&] { return empty.split(u'#'); }), 2);
    QString ids;
    for (int i = 0; i < Size; ++i)
        ids += QString::number(1 + i % 200) + u'#';
    Report("team names of 100,000 ids",
           BenchFigure::Best(Runs, [&] { Miscelleanous::GetTeamNames(ids, teamsBody); }),
           "a split of the field", BenchFigure::Best(Runs, [&] { return ids.split(u'#'); }), 2);

    EmptyElements();
    Attributes(home.path());
    LargeArchive(home.path());
    return 0;
}
