// Times the program's start with archives of 10,000 questions in all, beside Qt's DOM parsing the
// same files; the engine-catalogue defaults on a new catalogue; and the peak memory of the started
// program beside that of Qt's DOM holding the same files.
//
//   bench_startup            runs everything (it starts itself for the two memory figures)
//   bench_startup program D  starts the program on the archives in D and reports time and memory
//   bench_startup dom D      parses the archives in D with Qt's DOM and reports time and memory

#include "bench/BenchSettings.h"
#include "bench/Figure.h"
#include "bench/Prose.h"
#include "common/DOM_XML_parser.h"
#include "common/Language.h"
#include "common/Variables.h"
#include "lookup/EngineCatalogues.h"
#include "mainwindow/TrevaMain.h"
#include "service/LocalArchives.h"
#include "service/StartUpArchives.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace DOM_XML_parser;

namespace {

constexpr int Runs = 5;

QElapsedTimer& ProcessClock() {
    static QElapsedTimer clock;
    return clock;
}

void AddQuestion(QDomDocument& doc, const QDomElement& body, int i) {
    const QDomElement q = CreateXMLPath(doc, body, "question", 1);
    SetXMLValue(doc, q, "search_id", WriteAttribute, i);
    SetXMLValue(doc, q, "time_asked", WriteAttribute, "2004-12-01 09:00:00");
    SetXMLValue(doc, q, "term", WriteElement, QString("Kupplungsscheibe %1").arg(i));
    SetXMLValue(doc, q, "context", WriteElement, BenchProse::Words(14));
    SetXMLValue(doc, q, "source_lang", WriteElement, "deu");
    SetXMLValue(doc, q, "target_lang", WriteElement, "eng");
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

void UseFolder(const QString& folder) {
    qputenv("TREVANET_HOME", (folder + "/program").toLocal8Bit());
    qputenv("TREVANET_REGISTRY", (folder + "/registry").toLocal8Bit());
}

QStringList ArchivePaths(const QString& folder) {
    QStringList paths;
    for (const auto& archive : StartUpArchives::LoadOrder())
        paths << folder + "/program/Databases/" + archive.fileName;
    return paths;
}

// The seven archives: the four question archives with 10,000 questions in all, and the
// catalogues and teams as a first start leaves them.
void MakeArchives(const QString& folder) {
    QDir().mkpath(folder + "/program/Databases");
    QDir().mkpath(folder + "/registry");
    UseFolder(folder);
    BenchSettings::Save("General", "LastVersioNo", "1.2");
    BenchSettings::Save("General", "AddinQuestion", "1");
    {
        TrevaMain first;
        first.TestHooks.WelcomeSeconds = 0;
        first.SetCatalogueDefaults(&TranslationEngines::UpdateTranslationEnginesDefaults,
                                   &SearchEngines::UpdateSearchEnginesDefaults);
        first.UserForm_Initialize();
        first.CloseDialog(false);
    }
    const struct {
        const char* fileName;
        int questions;
    } archives[] = {{"NewQuestions.xml", 1000},
                    {"MyQuestions.xml", 4000},
                    {"QuestionsToAnswer.xml", 2500},
                    {"MyAnswers.xml", 2500}};
    int number = 0;
    for (const auto& a : archives) {
        QString error;
        const QString path = folder + "/program/Databases/" + a.fileName;
        QDomDocument doc = LocalArchives::MakeNewXMLDatabase(path, "Treva questions database", error);
        const QDomElement body = GetXMLNode(doc.documentElement(), "body");
        for (int i = 0; i < a.questions; ++i)
            AddQuestion(doc, body, ++number);
        LocalArchives::SaveArchive(doc, path, error);
    }
}

int RunProgram(const QString& folder) {
    UseFolder(folder);
    TrevaMain window;
    window.TestHooks.WelcomeSeconds = 0;
    window.SetCatalogueDefaults(&TranslationEngines::UpdateTranslationEnginesDefaults,
                                &SearchEngines::UpdateSearchEnginesDefaults);
    window.UserForm_Initialize();
    window.show();
    const QString complete = Variables::RegReadValue(Registry::Root::CurrentUser,
                                                     "Software\\Treva.NET\\General", "StartUpComplete");
    std::printf("%lld %ld %s\n", ProcessClock().nsecsElapsed(), BenchFigure::StatusKb("VmHWM:"),
                qPrintable(complete));
    return 0;
}

int RunDom(const QString& folder) {
    QList<QDomDocument> documents;
    for (const QString& path : ArchivePaths(folder)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        QDomDocument doc;
        doc.setContent(file.readAll());
        documents << doc;
    }
    std::printf("%lld %ld ok\n", ProcessClock().nsecsElapsed(), BenchFigure::StatusKb("VmHWM:"));
    return 0;
}

// Runs this program in a mode and reads its three figures.
bool Child(const QString& mode, const QString& folder, qint64& nanoseconds, long& memory) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {mode, folder});
    if (!child.waitForFinished(120000))
        return false;
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 3)
        return false;
    nanoseconds = fields[0].toLongLong();
    memory = fields[1].toLong();
    return fields[2] == "1" || fields[2] == "ok";
}

} // namespace

int main(int argc, char** argv) {
    ProcessClock().start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "program")
        return RunProgram(argv[2]);
    if (argc == 3 && QByteArray(argv[1]) == "dom")
        return RunDom(argv[2]);

    QTemporaryDir dir;
    MakeArchives(dir.path());
    qint64 files = 0;
    for (const QString& path : ArchivePaths(dir.path()))
        files += QFile(path).size();
    std::printf("Seven archives with 10,000 questions, %.1f MB\n\n", files / 1e6);

    // The archive loading of the start-up beside Qt's DOM alone.
    const qint64 load = BenchFigure::Best(Runs, [&] {
        for (const auto& archive : StartUpArchives::LoadOrder())
            StartUpArchives::LoadOrCreateNewDatabase(archive.fileName, archive.contentType);
    });
    const qint64 bare = BenchFigure::Best(Runs, [&] {
        for (const QString& path : ArchivePaths(dir.path())) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                QDomDocument doc;
                doc.setContent(file.readAll());
            }
        }
    });
    std::printf("%-40s %9.1f ms   Qt DOM parse %9.1f ms   (%4.2f x)\n", "archive load of the start-up",
                load / 1e6, bare / 1e6, double(load) / double(bare));
    BenchFigure::Print("start-up: archive load / Qt DOM parse", load / 1e6, bare / 1e6, 0);

    // The whole start, from process start to the start-up flag "1", beyond the welcome wait.
    qint64 start = 0;
    qint64 domProcess = 0;
    long programMemory = 0;
    long domMemory = 0;
    qint64 bestStart = -1;
    qint64 bestDom = -1;
    // The program and the bare process take turns, as often each, so that a machine that grows
    // busier or quieter meanwhile weighs on both alike; each figure is the best of its runs.
    for (int i = 0; i < Runs; ++i) {
        if (!Child("program", dir.path(), start, programMemory)) {
            std::printf("the program did not start\n");
            return 1;
        }
        bestStart = bestStart < 0 ? start : std::min(bestStart, start);
        if (!Child("dom", dir.path(), domProcess, domMemory)) {
            std::printf("the DOM run failed\n");
            return 1;
        }
        bestDom = bestDom < 0 ? domProcess : std::min(bestDom, domProcess);
    }
    domProcess = bestDom;
    std::printf("%-40s %9.1f ms   Qt DOM process %7.1f ms\n", "process start to StartUpComplete \"1\"",
                bestStart / 1e6, domProcess / 1e6);
    std::printf("%-40s %9.1f MB   Qt DOM alone %9.1f MB   (%4.2f x)\n", "peak memory of the started program",
                programMemory / 1024.0, domMemory / 1024.0, double(programMemory) / double(domMemory));
    BenchFigure::Print("start-up: process start to StartUpComplete / DOM process", bestStart / 1e6,
                       domProcess / 1e6, 1.25);
    BenchFigure::Print("start-up: peak memory / DOM alone", programMemory / 1024.0, domMemory / 1024.0, 1.2,
                       "MB");

    // The engine catalogues made new.
    Language::FillLanguageTable(0, 0, true);
    const qint64 defaults = BenchFigure::Best(Runs, [] {
        QString error;
        QDomDocument translation = DOM_XML_parser::CreateXMLDocument("treva");
        SetXMLValue(translation, translation.documentElement(), "header/version", WriteElement, "0");
        CreateXMLPath(translation, translation.documentElement(), "body", 0);
        QDomDocument search = translation.cloneNode(true).toDocument();
        TranslationEngines::UpdateTranslationEnginesDefaults(translation);
        SearchEngines::UpdateSearchEnginesDefaults(search);
    });
    std::printf("%-40s %9.1f ms\n", "catalogue defaults on new catalogues", defaults / 1e6);
    return 0;
}
