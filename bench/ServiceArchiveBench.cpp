// Times the local archives and the service round trip's encoding on realistic sizes: an archive
// of 10,000 questions loaded and saved, and a request of about 1 MB encoded for the wire and its
// reply decoded and loaded. Each figure stands beside the bare library step it is built on (Qt's
// DOM parse or serialisation, zlib's compress).

#include "bench/Figure.h"
#include "bench/Prose.h"
#include "common/DOM_XML_parser.h"
#include "common/XmlWriter.h"
#include "service/LocalArchives.h"
#include "service/ServiceExchange.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <zlib.h>

using namespace DOM_XML_parser;

namespace {

constexpr int Questions = 10000;
constexpr int Runs = 5;

// Qt's DOM alone on the same bytes.
qint64 BareParse(const QByteArray& bytes) {
    return BenchFigure::Best(Runs, [&] {
        QDomDocument doc;
        doc.setContent(bytes);
    });
}

void Report(const char* step, qint64 ours, const char* bareStep, qint64 bare) {
    BenchFigure::Print((std::string("archive ") + step + " / " + bareStep).c_str(), ours / 1e6, bare / 1e6,
                       0);
    std::printf("%-34s %9.1f ms   %-30s %9.1f ms   (%5.2f x)\n", step, ours / 1e6, bareStep, bare / 1e6,
                bare > 0 ? double(ours) / double(bare) : 0.0);
}

void AddQuestion(QDomDocument& doc, const QDomElement& body, int i) {
    const QDomElement q = CreateXMLPath(doc, body, "question", 1);
    SetXMLValue(doc, q, "search_id", WriteAttribute, i);
    SetXMLValue(doc, q, "time_asked", WriteAttribute, "2004-12-01 09:00:00");
    SetXMLValue(doc, q, "term", WriteElement, QString("Kupplungsscheibe %1").arg(i));
    SetXMLValue(doc, q, "context", WriteElement, BenchProse::Words(14));
    SetXMLValue(doc, q, "source_lang", WriteElement, "deu");
    SetXMLValue(doc, q, "target_lang", WriteElement, "eng");
    SetXMLValue(doc, q, "explanation_lang", WriteElement, "eng");
    SetXMLValue(doc, q, "field", WriteElement, "1");
    SetXMLValue(doc, q, "level", WriteElement, "pro");
    SetXMLValue(doc, q, "treva_id", WriteElement, 100000 + i);
    for (int a = 1; a <= 2; ++a) {
        const QDomElement answer = CreateXMLPath(doc, q, "answers/answer", 1);
        SetXMLValue(doc, answer, "reply_id", WriteElement, i * 10 + a);
        SetXMLValue(doc, answer, "answerer_name", WriteElement, "member" + QString::number(a));
        SetXMLValue(doc, answer, "answer_term", WriteElement, "clutch disc");
        SetXMLValue(doc, answer, "answer_explanation", WriteElement, BenchProse::Words(8));
        SetXMLValue(doc, answer, "reply_confidence", WriteElement, "4");
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("MyQuestions.xml");

    QString error;
    QDomDocument archive = LocalArchives::MakeNewXMLDatabase(path, "Treva questions database", error);
    const QDomElement body = GetXMLNode(archive.documentElement(), "body");
    for (int i = 1; i <= Questions; ++i)
        AddQuestion(archive, body, i);

    std::printf("Archive of %d questions\n", Questions);
    const qint64 save = BenchFigure::Best(Runs, [&] { LocalArchives::SaveArchive(archive, path, error); });
    const qint64 bareSave = BenchFigure::Best(Runs, [&] {
        QFile file(dir.filePath("bare.xml"));
        if (file.open(QIODevice::WriteOnly))
            file.write(archive.toByteArray(-1));
    });
    const QByteArray fileBytes = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    std::printf("file size %.1f MB\n", fileBytes.size() / 1e6);
    Report("save (atomic)", save, "DOM serialise + write", bareSave);

    Report("write the text", BenchFigure::Best(Runs, [&] { XmlWriter::Text(archive); }), "Qt's writer",
           BenchFigure::Best(Runs, [&] { archive.toString(-1); }));

    const qint64 load = BenchFigure::Best(Runs, [&] {
        QDomDocument loaded;
        LoadXMLFile(path, loaded);
    });
    Report("load", load, "Qt DOM parse", BareParse(fileBytes));

    // A page that a machine-translation site answered with, stored in an archive: every character
    // of it is escaped when the archive is saved. The baseline is the same archive with a page that
    // needs no escape; Qt's own writer, shown once on a smaller page, grows with the square.
    const auto withPage = [](QChar fill, qsizetype size) {
        QDomDocument doc = CreateXMLDocument("treva");
        SetXMLValue(doc, doc.documentElement(), "body/question/translation", WriteElement,
                    QString(size, fill));
        return doc;
    };
    const QDomDocument markup = withPage(u'<', 1 << 20);
    const QDomDocument letters = withPage(u'x', 1 << 20);
    const QString pagePath = dir.filePath("page.xml");
    std::printf("\nArchive holding a 1 MiB page\n");
    Report("save, page of '<'",
           BenchFigure::Best(Runs, [&] { LocalArchives::SaveArchive(markup, pagePath, error); }),
           "save, page of letters",
           BenchFigure::Best(Runs, [&] { LocalArchives::SaveArchive(letters, pagePath, error); }));
    QElapsedTimer qtWriter;
    qtWriter.start();
    withPage(u'<', 128 << 10).toString(-1);
    std::printf("  Qt's writer on a 128 KiB page of '<': %.1f ms\n", qtWriter.nsecsElapsed() / 1e6);

    // A request of about 1 MB: send_questions with enough questions.
    QDomDocument request = CreateXMLDocument("treva");
    const QDomElement requestBody = CreateXMLPath(request, request.documentElement(), "body", 0);
    for (int i = 1; request.toByteArray(-1).size() < 1000000; i += 100) {
        for (int k = i; k < i + 100; ++k)
            AddQuestion(request, requestBody, k);
    }
    const QString xml = request.toString(-1);
    const QByteArray utf8 = xml.toUtf8();
    std::printf("\nRequest of %.2f MB\n", utf8.size() / 1e6);

    QString encoded;
    const qint64 encode = BenchFigure::Best(Runs, [&] { encoded = ServiceExchange::EncodeRequest(xml); });
    const qint64 bareCompress = BenchFigure::Best(Runs, [&] {
        uLongf size = compressBound(uLong(utf8.size()));
        QByteArray out(qsizetype(size), '\0');
        compress(reinterpret_cast<Bytef*>(out.data()), &size,
                 reinterpret_cast<const Bytef*>(utf8.constData()), uLong(utf8.size()));
    });
    std::printf("encoded query %.2f MB\n", encoded.size() / 1e6);
    Report("encode (UTF-8, zlib, Base64)", encode, "zlib compress", bareCompress);

    // The reply side: the same document as a Base64 reply body, decoded and loaded.
    const QString replyBody = QString::fromLatin1(utf8.toBase64());
    const qint64 decode = BenchFigure::Best(Runs, [&] {
        QString text = ServiceExchange::DecodeReply(replyBody, "php");
        text = EncodeInvalidXMLChars(text);
        QDomDocument reply;
        LoadXMLString(text, reply);
    });
    Report("decode + escape + load reply", decode, "Qt DOM parse", BareParse(utf8));
    const qint64 decodeOnly =
        BenchFigure::Best(Runs, [&] { ServiceExchange::DecodeReply(replyBody, "php"); });
    const qint64 escapeOnly =
        BenchFigure::Best(Runs, [&] { EncodeInvalidXMLChars(QString::fromUtf8(utf8)); });
    std::printf("  of which Base64 decode %.1f ms, control-character escape %.1f ms\n", decodeOnly / 1e6,
                escapeOnly / 1e6);
    return 0;
}
