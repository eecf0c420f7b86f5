// The history page's two lists on the real main window, offscreen, each beside a bare walk over
// the same archive (nextSiblingElement, reading the fields a row shows):
//  - whole listings of My questions and My answers, 10,000 questions with 3 answers each, in
//    both views; target: at most 4 times the bare walk;
//  - deleting 5,000 scattered selected rows of My questions, timed from the confirmation's Yes;
//    target: at most 10 times the bare walk.
// Each figure is the median of the runs.
//
//   QT_QPA_PLATFORM=offscreen bench_history_lists [list] [delete]

#include "bench/Figure.h"
#include "mainwindow/TrevaMain.h"
#include "service/Constants.h"
#include "tests/support/ModalAnswer.h"

#include <QApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QItemSelection>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>

namespace {

// Seven runs per figure; Median sorts them and takes index 3, the fourth of seven.
constexpr int Runs = 7;
constexpr int Archived = 10000;
constexpr int Deleted = 5000;
const QString Member = QStringLiteral("34");

// Calls `prepare` before each run, outside the time, since `run` returns only the time it measured
// itself. The times are sorted and the middle one returned, so one run slowed by the machine does
// not move the figure.
qint64 Median(const std::function<void()>& prepare, const std::function<qint64()>& run) {
    QList<qint64> times;
    for (int i = 0; i < Runs; ++i) {
        prepare();
        times << run();
    }
    std::sort(times.begin(), times.end());
    return times[Runs / 2];
}

qint64 Timed(const std::function<void()>& step) {
    QElapsedTimer timer;
    timer.start();
    step();
    return timer.nsecsElapsed();
}

// Question n: languages and character sets vary, every other one is closed, every third is
// addressed to the member, and the member wrote the second of its three answers.
QString Question(int n) {
    // Question n takes the pair `n % 6`, so the six language pairs repeat every six questions. For
    // example, n = 3 gives rus to eng, utf-16, closed, and individuals "#12#34#" because 3 % 3 is
    // 0.
    static const char* const Pairs[][2] = {{"deu", "eng"}, {"eng", "deu"}, {"fra", "deu"},
                                           {"rus", "eng"}, {"ita", "spa"}, {"eng", "fra"}};
    const auto& pair = Pairs[n % 6];
    const QString charset = n % 2 ? QStringLiteral("utf-16") : QStringLiteral("1252");
    QString answers;
    for (int a = 0; a < 3; ++a)
        answers += QStringLiteral("<answer><answerer_id>%1</answerer_id><grade>%2</grade>"
                                  "<answer_term>answer %3 to %4</answer_term><charset>%5</charset>"
                                  "<explanation>Why answer %3 fits question %4.</explanation></answer>")
                       .arg(a == 1 ? Member : QString::number(100 + a))
                       .arg(a + 2)
                       .arg(a)
                       .arg(n)
                       .arg(charset);
    return QStringLiteral("<question time_asked=\"2020-01-01 00:00:00\"><treva_id>%1</treva_id>"
                          "<term>term %1</term><context>A context of question %1 that is as long as a "
                          "sentence.</context><source_lang>%2</source_lang><target_lang>%3</target_lang>"
                          "<charset>%4</charset><status>%5</status><individuals>%6</individuals>"
                          "<teams></teams><answers>%7</answers></question>")
        .arg(n)
        .arg(QLatin1String(pair[0]), QLatin1String(pair[1]), charset)
        .arg(n % 2 ? QStringLiteral("closed") : QStringLiteral("open"))
        .arg(n % 3 ? QStringLiteral("#12#") : QStringLiteral("#12#34#"))
        .arg(answers);
}

QString ArchiveXml() {
    QString xml = QStringLiteral("<treva><header/><body>");
    // Questions are written from 10,000 down to 1, so the first element and row 0 belong to
    // question 10,000. The checks on "answer 1 to 10000" and on the survivors' numbers rely on
    // this order.
    for (int n = Archived; n >= 1; --n)
        xml += Question(n);
    return xml + QStringLiteral("</body></treva>");
}

// The fields a row of either list reads, walked with nothing but the DOM's own steps.
qint64 BareWalk(const QDomElement& body, bool answerRows) {
    static const QStringList QuestionFields = {"individuals", "teams",   "term",   "source_lang",
                                               "target_lang", "charset", "status", "treva_id"};
    static const QStringList AnswerFields = {"answerer_id", "grade", "answer_term", "charset"};
    static const QString Answers = QStringLiteral("answers");
    qint64 characters = 0;
    for (QDomElement q = body.firstChildElement(); !q.isNull(); q = q.nextSiblingElement()) {
        for (const QString& name : QuestionFields)
            characters += q.firstChildElement(name).text().size();
        const QDomElement answers = q.firstChildElement(Answers);
        for (QDomElement a = answers.firstChildElement(); !a.isNull(); a = a.nextSiblingElement()) {
            // Counts each answer element even when its fields are not read, so the walk over My
            // questions still steps through every answer.
            ++characters;
            if (answerRows)
                for (const QString& name : AnswerFields)
                    characters += a.firstChildElement(name).text().size();
        }
    }
    return characters;
}

// The ratio printed is ours over bare; the same figures go to BenchFigure::Print with `limit` as
// the target.
void Report(const char* what, qint64 ours, qint64 bare, double limit) {
    std::printf("%-52s %8.1f ms   bare walk %6.1f ms   %6.2f x (target <= %.0f x)\n", what, ours / 1e6,
                bare / 1e6, double(ours) / double(bare), limit);
    BenchFigure::Print(what, ours / 1e6, bare / 1e6, limit);
}

// A failed check is only printed; the run goes on and its times are still reported.
void Check(bool ok, const char* what) {
    if (!ok)
        std::printf("CHECK FAILED: %s\n", what);
}

class Bench {
public:
    // m_xml is built once and reused by every Load. The window is shown and MultiPage1 set to
    // index 2 before the archives are loaded.
    Bench() : m_xml(ArchiveXml()) {
        m_window.show();
        m_window.MultiPage1->setCurrentIndex(2);
        Load();
    }

    void Listings() {
        // The bare walks are timed once, outside the loop over views, so both views are compared
        // against the same baseline.
        const qint64 bareQuestions = Median(
            [] {}, [&] { return Timed([&] { m_sink += BareWalk(m_window.MyQuestionsNode, false); }); });
        const qint64 bareAnswers =
            Median([] {}, [&] { return Timed([&] { m_sink += BareWalk(m_window.MyAnswersNode, true); }); });

        for (const int mode : {0, 1}) {
            View(mode);
            const char* const view = mode == 0 ? "beside the entry" : "list only";
            const qint64 questions =
                Median([] {}, [&] { return Timed([&] { m_window.DisplayXMLMyQuestions(-1, 0); }); });
            Check(m_window.ListBox_MyQuestions->topLevelItemCount() == Archived, "My questions rows");
            const qint64 answers =
                Median([] {}, [&] { return Timed([&] { m_window.DisplayXMLMyAnswers(-1, 0); }); });
            Check(m_window.ListBox_MyAnswers->topLevelItemCount() == Archived, "My answers rows");
            // Column 4 of row 0 must show the member's answer to the first question: answer 1 of
            // question 10,000.
            Check(m_window.ListBox_MyAnswers->topLevelItem(0)->text(4) == "answer 1 to 10000", "answer term");
            Report(qPrintable(QStringLiteral("list 10,000 of My questions, %1").arg(QLatin1String(view))),
                   questions, bareQuestions, 4);
            Report(qPrintable(QStringLiteral("list 10,000 of My answers, %1").arg(QLatin1String(view))),
                   answers, bareAnswers, 4);
        }
    }

    void Deletion() {
        const qint64 bare = Median(
            [] {}, [&] { return Timed([&] { m_sink += BareWalk(m_window.MyQuestionsNode, false); }); });
        QList<int> chosen;
        // Each run deletes 5,000 questions, so `prepare` reloads both archives and relists them;
        // without this, later runs would start from 5,000 rows. The chosen rows are selected whole
        // with ClearAndSelect, and the current index is moved to the first chosen row with
        // NoUpdate so the selection stays as set.
        const auto prepare = [&] {
            Load();
            View(1);
            m_window.DisplayXMLMyQuestions(-1, 0);
            chosen = Scattered();
            QTreeWidget* list = m_window.ListBox_MyQuestions;
            QItemSelection selection;
            for (const int row : chosen)
                selection.select(list->model()->index(row, 0), list->model()->index(row, 0));
            list->selectionModel()->select(selection,
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            list->selectionModel()->setCurrentIndex(list->model()->index(chosen.first(), 0),
                                                    QItemSelectionModel::NoUpdate);
        };
        const auto run = [&] {
            QElapsedTimer timer;
            // The timer starts only when the confirmation box appears, so building and showing the
            // box are not counted. The time then runs until DeleteMyQuesOrAns returns, after Yes
            // is clicked.
            ModalAnswer yes([&](QWidget* box) {
                timer.start();
                ModalAnswer::clickButton(box, QMessageBox::Yes);
            });
            const bool deleted =
                m_window.DeleteMyQuesOrAns(m_window.ListBox_MyQuestions, m_window.MyQuestionsNode);
            const qint64 elapsed = timer.nsecsElapsed();
            Check(yes.answered() && deleted, "deletion confirmed");
            return elapsed;
        };
        const qint64 ours = Median(prepare, run);

        // The last run's survivors: exactly the rows not chosen, in list and archive alike.
        QTreeWidget* list = m_window.ListBox_MyQuestions;
        Check(list->topLevelItemCount() == Archived - Deleted, "rows left");
        int left = 0;
        for (QDomElement q = m_window.MyQuestionsNode.firstChildElement(); !q.isNull();
             q = q.nextSiblingElement())
            ++left;
        Check(left == Archived - Deleted, "questions left");
        int row = 0;
        // `row` walks the remaining list while `old` walks the original rows. Each original row
        // not chosen must be the next survivor, and its column 5 must read `Archived - old`. For
        // example, old = 0, when not chosen, must give row 0 the text "10000". binary_search needs
        // `chosen` sorted, which Scattered ensures.
        for (int old = 0; old < Archived && row < list->topLevelItemCount(); ++old)
            if (!std::binary_search(chosen.begin(), chosen.end(), old))
                Check(list->topLevelItem(row++)->text(5) == QString::number(Archived - old), "survivor");
        Report("delete 5,000 scattered selected rows of 10,000", ours, bare, 10);
    }

    // Exposes the walks' sum so main can test it.
    qint64 Sink() const { return m_sink; }

private:
    // Both documents are replaced from the same archive text, so My answers lists the same 10,000
    // questions. Each node is pointed at the new `body` element.
    void Load() {
        m_window.DOMMyQuestions.setContent(m_xml);
        m_window.MyQuestionsNode = m_window.DOMMyQuestions.documentElement().firstChildElement("body");
        m_window.DOMMyAnswers.setContent(m_xml);
        m_window.MyAnswersNode = m_window.DOMMyAnswers.documentElement().firstChildElement("body");
    }

    // Through the toggle buttons, as the member switches between the list beside the entry (0)
    // and the list alone (1).
    void View(int mode) {
        // A list counts as "list only" whenever its selection mode is anything other than single
        // selection.
        const auto listOnly = [](const QTreeWidget* list) {
            return list->selectionMode() != QAbstractItemView::SingleSelection;
        };
        // A view is toggled only when its state differs from the requested mode, so asking for the
        // current mode twice does not flip it back.
        if (listOnly(m_window.ListBox_MyQuestions) != (mode == 1))
            m_window.CommandButton_ToggleViewMyQues_Click();
        if (listOnly(m_window.ListBox_MyAnswers) != (mode == 1))
            m_window.CommandButton_ToggleViewMyAns_Click();
    }

    // 5,000 rows of 10,000 in ascending order, chosen the same way on every run.
    static QList<int> Scattered() {
        // The fixed seed 18 gives the same 5,000 rows on every run. They are shuffled, cut to the
        // first 5,000, then sorted ascending for the selection and for the survivor check.
        QList<int> rows(Archived);
        std::iota(rows.begin(), rows.end(), 0);
        QRandomGenerator random(18);
        std::shuffle(rows.begin(), rows.end(), random);
        rows.resize(Deleted);
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    const QString m_xml;
    TrevaMain m_window;
    // Collects the bare walks' results.
    qint64 m_sink = 0;
};

} // namespace

int main(int argc, char** argv) {
    // Registry and program folders go into a temporary directory, and are set before QApplication
    // and Bench exist, so the window reads and writes its settings there.
    QTemporaryDir dir;
    qputenv("TREVANET_REGISTRY", dir.filePath("registry").toLocal8Bit());
    qputenv("TREVANET_HOME", dir.filePath("program").toLocal8Bit());
    // Offscreen is the default only when no platform is already given.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Member "34" becomes the account's user id, matching the answerer id of each second answer
    // and the "#34#" in the individuals of every third question.
    Constants::Account().ServiceUserId = Member;
    // "list" or "delete" runs one part alone, for a profiler.
    const QStringList parts = app.arguments().mid(1);
    // Constructing Bench shows the window and loads both archives before either part runs.
    Bench bench;
    if (parts.isEmpty() || parts.contains("list"))
        bench.Listings();
    if (parts.isEmpty() || parts.contains("delete"))
        bench.Deletion();
    // The exit code depends only on the bare walks' sum being positive.
    return bench.Sink() > 0 ? 0 : 1;
}
