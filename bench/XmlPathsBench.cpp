// Times the XML path layer on an archive-sized body of question records, and the escaping of a
// service reply before it is parsed, and sets each phase beside the time Qt's DOM alone needs to
// parse the same file.

#include "bench/Figure.h"
#include "common/DOM_XML_parser.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>

using namespace DOM_XML_parser;

namespace {

constexpr int Records = 10000;

// The baseline row passes its time as both arguments, so equal values skip Print and the baseline
// appears only in the printed table. A zero baseline prints a ratio of 0 instead of dividing by
// zero.
void report(const char* phase, qint64 nanoseconds, qint64 bareParse) {
    if (nanoseconds != bareParse)
        BenchFigure::Print((std::string("xml paths: ") + phase).c_str(), nanoseconds / 1e6, bareParse / 1e6,
                           0);
    std::printf("%-40s %10.1f ms  (%6.2f x bare parse)\n", phase, nanoseconds / 1e6,
                bareParse > 0 ? double(nanoseconds) / double(bareParse) : 0.0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("archive.xml"));
    QElapsedTimer timer;

    // The build time covers creating the document and writing 10,000 records of six values each,
    // including two nested under lang_pair.
    timer.start();
    QDomDocument doc = CreateXMLDocument(QStringLiteral("treva"));
    const QDomElement root = doc.documentElement();
    SetXMLValue(doc, root, QStringLiteral("header/version"), 0, QStringLiteral("1.2"));
    for (int i = 1; i <= Records; ++i) {
        const QDomElement question = CreateXMLPath(doc, root, QStringLiteral("body/question"), 1, -1);
        SetXMLValue(doc, question, QStringLiteral("id"), 1, i);
        SetXMLValue(doc, question, QStringLiteral("term"), 0, QStringLiteral("term %1").arg(i));
        SetXMLValue(doc, question, QStringLiteral("context"), 0,
                    QStringLiteral("A sentence of context around term %1, as a translator types it.").arg(i));
        SetXMLValue(doc, question, QStringLiteral("lang_pair/source_lang"), 0, QStringLiteral("deu"));
        SetXMLValue(doc, question, QStringLiteral("lang_pair/target_lang"), 0, QStringLiteral("eng"));
        SetXMLValue(doc, question, QStringLiteral("field"), 0, 17);
    }
    const qint64 build = timer.nsecsElapsed();

    timer.restart();
    // The lengths of the reads are summed into a checksum that is printed at the end, so every
    // read's result is used.
    qint64 checksum = 0;
    for (int i = 1; i <= Records; ++i)
        checksum += GetXMLValue(root, QStringLiteral("body/question.%1/term").arg(i)).size();
    const qint64 readByNumber = timer.nsecsElapsed();

    // Each read by number scans the records before it, so the cost of one read grows with k.
    const auto timeReads = [&](int first, int last) {
        timer.restart();
        for (int i = first; i <= last; ++i)
            checksum += GetXMLValue(root, QStringLiteral("body/question.%1/term").arg(i)).size();
        return timer.nsecsElapsed();
    };
    // If a read of record k scans k records, the first thousand scan about 500,500 records and the
    // last thousand about 9,500,500, roughly 19 times as many.
    const qint64 firstThousand = timeReads(1, 1000);
    const qint64 lastThousand = timeReads(Records - 999, Records);

    timer.restart();
    qint64 walked = 0;
    const QDomElement body = GetXMLNode(root, QStringLiteral("body"));
    // Each read starts from the question node itself, so no earlier records are scanned.
    for (QDomNode question = body.firstChild(); !question.isNull(); question = question.nextSibling())
        walked += GetXMLValue(question, QStringLiteral("term")).size();
    const qint64 readBySibling = timer.nsecsElapsed();

    timer.restart();
    {
        QFile file(path);
        // A failed open or write ends the run with 1. The save time covers both the serialising
        // and the writing.
        if (!file.open(QIODevice::WriteOnly) || file.write(doc.toByteArray()) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const qint64 save = timer.nsecsElapsed();

    // Best of five runs each, interleaved, to keep the comparison fair on a busy machine.
    QDomDocument reloaded;
    QDomDocument bare;
    QString error;
    qint64 reload = 0;
    qint64 bareParse = 0;
    for (int run = 0; run < 5; ++run) {
        timer.restart();
        // Only the last run's error string is kept, and it is checked after the loop.
        error = LoadXMLFile(path, reloaded);
        const qint64 loadTime = timer.nsecsElapsed();
        // The first run seeds the minimum, and later runs keep the smaller time.
        reload = run == 0 ? loadTime : std::min(reload, loadTime);

        // The file is read outside the timer, so the bare figure times parsing alone.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray bytes = file.readAll();
        timer.restart();
        bare = QDomDocument(); // frees the previous run's tree inside the timing, as LoadXMLFile does
        bare.setContent(bytes);
        const qint64 parseTime = timer.nsecsElapsed();
        bareParse = run == 0 ? parseTime : std::min(bareParse, parseTime);
    }
    // The reload counts only if it reported no error and the last record reads back as "term
    // 10000".
    if (!error.isEmpty() ||
        GetXMLValue(reloaded, QStringLiteral("treva/body/question.%1/term").arg(Records)) !=
            QStringLiteral("term %1").arg(Records)) {
        std::fprintf(stderr, "reload failed: %s\n", qPrintable(error));
        return 1;
    }

    // A service reply of 1 MiB characters, a control character or reference every 4 KiB, as the
    // service exchange escapes it before parsing.
    QString reply = doc.toString(-1).left(1 << 20);
    // Both replacements are 8 characters long, so the reply keeps its length. For example, at =
    // 1000 gives 1000 / 4096 = 0, an even number, and takes the "a&#27;" form, while at = 5096
    // gives 1 and takes the "&#x1F;" form. The at + 8 bound keeps each replacement inside the
    // string.
    for (qsizetype at = 1000; at + 8 < reply.size(); at += 4096)
        reply.replace(at, 8, (at / 4096) % 2 ? QStringLiteral("&#x1F;\x01 ") : QStringLiteral("a&#27;\x1b "));
    qint64 encode = 0;
    qsizetype encodedSize = 0;
    for (int run = 0; run < 5; ++run) {
        timer.restart();
        // The size of the encoded text joins the checksum, so its result is used.
        encodedSize = EncodeInvalidXMLChars(reply).size();
        const qint64 encodeTime = timer.nsecsElapsed();
        encode = run == 0 ? encodeTime : std::min(encode, encodeTime);
    }

    // The three sums are printed together so that none of the timed reads or the encode is left
    // unused.
    std::printf("%d question records, file %.1f KiB, checksum %lld\n", Records, QFile(path).size() / 1024.0,
                checksum + walked + encodedSize);
    report("Qt DOM bare parse of the file", bareParse, bareParse);
    report("build via CreateXMLPath/SetXMLValue", build, bareParse);
    report("read term of each by \"question.k\"", readByNumber, bareParse);
    report("  of which records 1..1000 (again)", firstThousand, bareParse);
    report("  of which records 9001..10000 (again)", lastThousand, bareParse);
    report("read term of each, walking siblings", readBySibling, bareParse);
    report("save (serialize + write)", save, bareParse);
    report("reload via LoadXMLFile", reload, bareParse);
    report("EncodeInvalidXMLChars, 1 MiB reply", encode, bareParse);
    return 0;
}
