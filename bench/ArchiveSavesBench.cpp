// The saving of large archives as a member meets it: "My questions" with 48,000 questions and the
// downloaded questions with 20,000.
//  - the window's longest wait while a gathered save of one changed archive is made (a draft of
//    the downloaded questions, then a question of "My questions"): the longest gap between two
//    ticks of a 1 ms timer of the window's loop, from the change until its file is written; the
//    first save of a session and the best of the later ones; target: 200 ms with 20,000;
//  - "My questions" whose file refuses its writes (a folder in its place) for twenty seconds, a change
//    waiting: the retries that write it again, the window's longest wait and its share of the time
//    held (the gaps of the 1 ms timer beyond 2 ms); target: a twentieth at most;
//  - closing the window with a change two seconds old, in the window itself;
//  - the program as the desktop runs it, a change two seconds old when the session ends: the time
//    from the signal to the program's end; target: well within the five seconds a session gives.
//
//   QT_QPA_PLATFORM=offscreen bench_archive_saves
//   bench_archive_saves program D   the program over the folder D, changing an archive once started

#include "app/Program.h"
#include "bench/BenchSettings.h"
#include "bench/Figure.h"
#include "bench/Prose.h"
#include "common/DOM_XML_parser.h"
#include "common/Unattended.h"
#include "service/ServiceConfig.h"

#include <QApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int OwnQuestions = 48000;
constexpr int Downloaded = 20000;
constexpr int Saves = 5;
constexpr int Ends = 3;

// An archive of `count` questions with two answers each, about 1 kB a question.
QByteArray Archive(int count, int first) {
    QString text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><treva><header><type>Treva questions database"
                   "</type><version>0</version></header><body>";
    for (int i = first; i < first + count; ++i) {
        text +=
            QString("<question search_id=\"%1\" time_asked=\"2004-12-01 09:00:00\"><term>Kupplungsscheibe "
                    "%1</term><context>%2</context><source_lang>deu</source_lang><target_lang>eng"
                    "</target_lang><field>1</field><level>pro</level><treva_id>%3</treva_id><answers>")
                .arg(i)
                .arg(BenchProse::Words(14))
                .arg(100000 + i);
        for (int a = 1; a <= 2; ++a)
            text +=
                QString("<answer><reply_id>%1</reply_id><answerer_id>%2</answerer_id><answerer_name>member%2"
                        "</answerer_name><answer_term>clutch disc</answer_term><answer_explanation>%3"
                        "</answer_explanation><reply_confidence>4</reply_confidence></answer>")
                    .arg(i * 10 + a)
                    .arg(900 + a)
                    .arg(BenchProse::Words(8));
        text += "</answers></question>";
    }
    return (text + "</body></treva>").toUtf8();
}

void UseFolder(const QString& folder) {
    qputenv("TREVANET_HOME", (folder + "/program").toLocal8Bit());
    qputenv("TREVANET_REGISTRY", (folder + "/registry").toLocal8Bit());
}

void MakeArchives(const QString& folder) {
    QDir().mkpath(folder + "/program/Databases");
    QDir().mkpath(folder + "/registry");
    UseFolder(folder);
    BenchSettings::Save("General", "LastVersioNo", ServiceConfig::ProgramVersion);
    BenchSettings::Save("General", "AddinQuestion", "1");
    {
        // The catalogues and teams as a first start leaves them.
        Program first;
        first.Window.TestHooks.WelcomeSeconds = 0;
        first.Window.UserForm_Initialize();
        first.Window.CloseDialog(false);
    }
    const struct {
        const char* fileName;
        int questions;
        int first;
    } archives[] = {{"MyQuestions.xml", OwnQuestions, 1}, {"QuestionsToAnswer.xml", Downloaded, 100001}};
    for (const auto& archive : archives) {
        QFile file(folder + "/program/Databases/" + archive.fileName);
        if (!file.open(QIODevice::WriteOnly) || file.write(Archive(archive.questions, archive.first)) < 0) {
            std::fprintf(stderr, "the archive %s could not be written\n", archive.fileName);
            std::exit(1);
        }
    }
}

// A change the member confirms: the term of the question `n` of the archive, as an edit or a draft
// answer makes it.
void Change(TrevaMain& window, const QDomElement& body, const QString& fileName, int n) {
    QDomElement question = body.firstChildElement("question");
    for (int i = 0; i < n && !question.isNull(); ++i)
        question = question.nextSiblingElement("question");
    QDomDocument doc = question.ownerDocument();
    DOM_XML_parser::SetXMLValue(doc, question, "my_answer/answer_term", DOM_XML_parser::WriteElement,
                                "Kupplungsscheibe " + QString::number(n));
    window.ArchiveChanged(fileName);
}

// The ticks of a 1 ms timer of the window's loop from its start: the longest gap between two, and
// the time held beyond the tick in gaps over 2 ms, in ns.
class LoopTicks {
public:
    LoopTicks() {
        QObject::connect(&m_ticks, &QTimer::timeout, [this] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - m_last);
            if (now - m_last > 2'000'000)
                held += now - m_last - 1'000'000;
            m_last = now;
        });
        m_ticks.start(1);
        clock.start();
    }

    QElapsedTimer clock;
    qint64 longest = 0;
    qint64 held = 0;

private:
    QTimer m_ticks;
    qint64 m_last = 0;
};

// The longest gap between two ticks of a 1 ms timer of the window's loop from a change of the archive
// until its file is written, in ms.
double LongestWait(TrevaMain& window, const QDomElement& body, const QString& fileName, int n) {
    bool written = false;
    window.Archives.AfterWrite = [&](const QString& name) { written = written || name == fileName; };
    LoopTicks ticks;
    Change(window, body, fileName, n);
    QElapsedTimer bound;
    bound.start();
    while (!written && !bound.hasExpired(60000))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // The last gap ends with the tick after the write.
    const qint64 end = ticks.clock.nsecsElapsed();
    while (ticks.clock.nsecsElapsed() - end < 20'000'000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    window.Archives.AfterWrite = nullptr;
    return written ? ticks.longest / 1e6 : -1;
}

// "My questions" changed while a folder stands in its file's place, for twenty seconds: the saves
// that try it again are told in the log, as nobody answers here.
void RefusedFileWaits(TrevaMain& window, const QString& folder) {
    const QString path = folder + "/program/Databases/MyQuestions.xml";
    if (!QFile::rename(path, path + ".kept") || !QDir().mkdir(path)) {
        std::fprintf(stderr, "the file of My questions could not be replaced by a folder\n");
        std::exit(1);
    }
    Unattended::Begin();
    int tries = 0;
    window.Archives.AfterWrite = [&tries](const QString& name) { tries += name == "MyQuestions.xml"; };
    double share = 0;
    double longest = 0;
    {
        LoopTicks ticks;
        Change(window, window.MyQuestionsNode, "MyQuestions.xml", 4711);
        while (ticks.clock.nsecsElapsed() < 20'000'000'000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        share = double(ticks.held) / double(ticks.clock.nsecsElapsed());
        longest = ticks.longest / 1e6;
    }
    window.Archives.AfterWrite = nullptr;
    Unattended::Reset();
    QDir().rmdir(path);
    QFile::rename(path + ".kept", path);
    std::printf("My questions refused for 20 s: %d tries, the window's longest wait %.0f ms, held %.1f %% "
                "of the time\n",
                tries, longest, share * 100);
    BenchFigure::Print("refused file of My questions, 20 s: the window's longest wait", longest, 0, 0);
    BenchFigure::Print("refused file of My questions, 20 s: the window's share held", share * 100, 0, 0, "%");
}

void WindowWaits(const QString& folder) {
    UseFolder(folder);
    Program program;
    TrevaMain& window = program.Window;
    window.TestHooks.WelcomeSeconds = 0;
    window.UserForm_Initialize();
    window.show();
    const struct {
        const char* fileName;
        const char* name;
        QDomElement body;
        int questions;
    } archives[] = {
        {"QuestionsToAnswer.xml", "downloaded questions", window.QuestionsToAnswerNode, Downloaded},
        {"MyQuestions.xml", "My questions", window.MyQuestionsNode, OwnQuestions},
    };
    for (const auto& archive : archives) {
        QList<double> waits;
        for (int i = 0; i < Saves; ++i)
            waits << LongestWait(window, archive.body, archive.fileName, 17 + i * 3000);
        const double first = waits.takeFirst();
        const double best = *std::min_element(waits.cbegin(), waits.cend());
        std::printf("window's longest wait, gathered save of the %s (%d): first %.0f ms, then %s ms\n",
                    archive.name, archive.questions, first,
                    qPrintable(QStringList([&] {
                                   QStringList texts;
                                   for (double wait : waits)
                                       texts << QString::number(wait, 'f', 0);
                                   return texts;
                               }())
                                   .join(", ")));
        const QByteArray name = QByteArray("gathered save, ") + archive.name + ": window's wait";
        BenchFigure::Print((name + ", first").constData(), first, 0, 0);
        BenchFigure::Print((name + ", best later").constData(), best, 0, 0);
    }
    RefusedFileWaits(window, folder);
    Change(window, window.QuestionsToAnswerNode, "QuestionsToAnswer.xml", 4711);
    QElapsedTimer twoSeconds;
    twoSeconds.start();
    while (!twoSeconds.hasExpired(2000))
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QElapsedTimer closing;
    closing.start();
    window.CloseDialog(false);
    const double closed = closing.nsecsElapsed() / 1e6;
    std::printf("closing the window with a change two seconds old: %.0f ms\n", closed);
    BenchFigure::Print("closing, change 2 s old, 48,000 + 20,000: the window's closing", closed, 0, 0);
}

int RunProgram(const QString& folder) {
    UseFolder(folder);
    Program program;
    program.Window.TestHooks.WelcomeSeconds = 0;
    program.Window.UserForm_Initialize();
    program.Window.show();
    QTimer::singleShot(100, [&program] {
        Change(program.Window, program.Window.QuestionsToAnswerNode, "QuestionsToAnswer.xml", 4711);
        QTextStream(stdout) << "changed" << Qt::endl;
    });
    return QApplication::exec();
}

// From the session's end, a change two seconds old, to the program's end, in ms; -1 when it did not
// end within a minute.
double SessionEnd(const QString& folder) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {"program", folder});
    QByteArray output;
    QElapsedTimer bound;
    bound.start();
    while (!output.contains("changed") && !bound.hasExpired(120000) &&
           child.state() != QProcess::NotRunning) {
        child.waitForReadyRead(100);
        output += child.readAllStandardOutput();
    }
    if (!output.contains("changed"))
        return -1;
    QThread::msleep(2000);
    QElapsedTimer clock;
    clock.start();
    child.terminate();
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return -1;
    }
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "program")
        return RunProgram(argv[2]);

    QTemporaryDir dir;
    MakeArchives(dir.path());
    std::printf("My questions %d, downloaded questions %d: %.1f MB and %.1f MB\n\n", OwnQuestions, Downloaded,
                QFile(dir.path() + "/program/Databases/MyQuestions.xml").size() / 1e6,
                QFile(dir.path() + "/program/Databases/QuestionsToAnswer.xml").size() / 1e6);

    WindowWaits(dir.path());

    QList<double> ends;
    for (int i = 0; i < Ends; ++i)
        ends << SessionEnd(dir.path());
    std::sort(ends.begin(), ends.end());
    std::printf("the session's end with a change two seconds old to the program's end: %s ms\n",
                qPrintable(QStringList([&] {
                               QStringList texts;
                               for (double end : ends)
                                   texts << QString::number(end, 'f', 0);
                               return texts;
                           }())
                               .join(", ")));
    BenchFigure::Print("session's end, change 2 s old, 48,000 + 20,000: to the program's end (median)",
                       ends[Ends / 2], 0, 0);
    return 0;
}
