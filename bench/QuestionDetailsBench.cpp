// Listing the questions selected in "my questions": 10,000 archived questions, every row of the
// list selected, through QuestionDetails::PrepareQuestions (matching, decoding and listing the
// terms, showing the first question; also with building the dialog) and through the matching
// alone, beside a bare walk over the archive that reads each question's id, and beside a bare
// walk that reads each question's term and languages by their exact names, decodes the term as
// the list does and fills the same rows into a bare list of the same kind. Target: at most 1.5
// times that second walk.
//
//   QT_QPA_PLATFORM=offscreen bench_question_details

#include "bench/Figure.h"
#include "common/DOM_XML_parser.h"
#include "common/Unicode.h"
#include "dialogs/QuestionDetails.h"
#include "dialogs/QuestionDialogsWindow.h"
#include "dialogs/QuestionMatching.h"
#include "presentation/ElementChanges.h"
#include "presentation/PresentationWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace {

// This is both the number of archived questions and the number of list rows, and every row is
// selected.
constexpr int Questions = 10000;

// The single window serves as both the presentation window and the question-dialog window that
// QuestionDetails is built from. It hands out the same body for my questions and my answers.
class BenchWindow : public QWidget, public PresentationWindow, public QuestionDialogsWindow {
public:
    BenchWindow() {
        // The object name and six columns match the rows that main adds, whose column 5 holds the
        // question id. MultiSelection lets all 10,000 rows be selected together.
        list = new QTreeWidget(this);
        list->setObjectName(QStringLiteral("ListBox_MyQuestions"));
        list->setColumnCount(6);
        list->setSelectionMode(QAbstractItemView::MultiSelection);
    }
    QWidget* MainWidget() override { return this; }
    MemberAccount Account() const override { return {"100", "2", false, false}; }
    QDomElement TeamsNode() const override { return {}; }
    double WindowScale() const override { return 1; }
    DialogOpener* Dialogs() override { return nullptr; }
    Miscelleanous::AnswerDetailControls ClassicAnswerControls() override { return {}; }
    void ShowChangedElement(const QDomElement&) override {}
    ElementChanges& Changes() override { return m_changes; }
    void CheckDOMAndMake(QDomDocument&, const QString&, const QString&, const QString&, QString*) override {}
    qint32 DownloadMyQuesAns(QString&, QString&, QDomDocument&, QDomElement&, QString&, QString&, QString&,
                             QString&, QString&, QString&) override {
        return 0;
    }
    void ListQuestions(const QDomNode&, QTreeWidget*, quint8, const QString&, qint32, qint32) override {}
    QDomDocument& HistoryDocument(HistoryKind) override { return m_history; }
    void ReleaseHistoryDocuments() override {}

    // The window returns itself as the presentation, and there is no dialog host.
    PresentationWindow& Presentation() override { return *this; }
    DialogHost* Host() override { return nullptr; }
    QDomElement MyQuestionsNode() const override { return body; }
    QDomElement MyAnswersNode() const override { return body; }
    void CommandButton_Answer_Click() override {}
    QDomElement QuestionToAnswer() const override { return {}; }

    // The list and body are public so that main can fill them before anything is measured.
    QTreeWidget* list;
    QDomElement body;

private:
    QDomDocument m_history;
    ElementChanges m_changes;
};

// bestOf runs the callable runs times and returns the smallest time in milliseconds. runs must be
// at least 1, or min_element returns end.
template <typename F> double bestOf(int runs, F&& run) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return *std::min_element(times.begin(), times.end());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BenchWindow window;
    QDomDocument archive = DOM_XML_parser::CreateXMLDocument(QStringLiteral("treva"));
    window.body = archive.createElement(QStringLiteral("body"));
    archive.documentElement().appendChild(window.body);
    for (int i = 0; i < Questions; ++i) {
        QDomElement question = archive.createElement(QStringLiteral("question"));
        const auto add = [&](const QString& name, const QString& text) {
            QDomElement child = archive.createElement(name);
            child.appendChild(archive.createTextNode(text));
            question.appendChild(child);
        };
        // Every tenth question was never sent and goes by its search id.
        if (i % 10 == 0)
            add(QStringLiteral("search_id"), QStringLiteral("S%1").arg(i));
        else
            add(QStringLiteral("treva_id"), QString::number(100000 + i));
        // Only the id element changes between the two kinds of question. Every question has the
        // same languages and no charset element.
        add(QStringLiteral("term"), QStringLiteral("term %1").arg(i));
        add(QStringLiteral("source_lang"), QStringLiteral("eng"));
        add(QStringLiteral("target_lang"), QStringLiteral("deu"));
        window.body.appendChild(question);
        // Column 0 holds a fixed placeholder. Column 5 holds the id that QuestionMatching derives
        // from the question, which is what the matching looks up.
        auto* row = new QTreeWidgetItem(
            window.list,
            QStringList{QStringLiteral("term"), {}, {}, {}, {}, QuestionMatching::QuestionId(question)});
        row->setSelected(true);
    }

    int seen = 0;
    // seen is printed afterwards, so a walk that found no ids shows up in the output.
    const double bare = bestOf(5, [&] {
        seen = 0;
        for (QDomElement q = window.body.firstChildElement(); !q.isNull(); q = q.nextSiblingElement())
            seen += QuestionMatching::QuestionId(q).isEmpty() ? 0 : 1;
    });
    QTreeWidget bareList;
    // The bare listing builds every row first and adds them in one call. Because no question has a
    // charset, the missing element's text() is empty, and DecodeText receives an empty charset.
    const double bareListing = bestOf(5, [&] {
        bareList.clear();
        QList<QTreeWidgetItem*> rows;
        for (QDomElement q = window.body.firstChildElement(); !q.isNull(); q = q.nextSiblingElement())
            rows << new QTreeWidgetItem(
                QStringList{Unicode::DecodeText(q.firstChildElement(QStringLiteral("source_lang")).text(),
                                                q.firstChildElement(QStringLiteral("target_lang")).text(),
                                                q.firstChildElement(QStringLiteral("term")).text(),
                                                q.firstChildElement(QStringLiteral("charset")).text())});
        bareList.addTopLevelItems(rows);
    });
    qsizetype matched = 0;
    // Only the matching is timed here, with no decoding and no listing. Its result size is kept
    // for the printed check.
    const double matching =
        bestOf(5, [&] { matched = QuestionMatching::SelectedQuestions(window.list, window.body).size(); });
    // The dialog is built before the clock starts: building it costs the same for any listing.
    int listed = 0;
    double prepare = 0;
    // The timing loop is written out by hand so that construction stays outside the clock. Run 0
    // seeds prepare, and later runs keep the smaller time.
    for (int run = 0; run < 5; ++run) {
        QuestionDetails dialog(window);
        QElapsedTimer timer;
        timer.start();
        dialog.PrepareQuestions();
        const double time = timer.nsecsElapsed() / 1e6;
        prepare = run == 0 ? time : std::min(prepare, time);
        // listed comes from the last run's dialog, after PrepareQuestions has filled its list.
        listed = dialog.ListBox_Questions->topLevelItemCount();
    }
    // Here construction and preparation are timed together, best of 3, as a user opening the
    // dialog would pay for both.
    const double opening = bestOf(3, [&] {
        QuestionDetails dialog(window);
        dialog.PrepareQuestions();
    });

    QTextStream out(stdout);
    out << "questions: " << Questions << " (ids read " << seen << ", matched " << matched << ", listed "
        << listed << ")\n";
    out << "bare walk reading each id:     " << bare << " ms\n";
    // Each ratio divides by the bare id walk. For example, 12 ms against 4 ms prints 3x.
    out << "matching the selection:        " << matching << " ms (" << matching / bare << "x)\n";
    out << "bare walk decoding and listing: " << bareListing << " ms\n";
    out << "PrepareQuestions (whole):      " << prepare << " ms (" << prepare / bare << "x the id walk, "
        << prepare / bareListing << "x the listing walk)\n";
    out << "building and preparing:        " << opening << " ms (" << opening / bare << "x)\n";
    out.flush();
    // The final figure compares PrepareQuestions with the bare listing walk, against a 1.5 target.
    BenchFigure::Print("question details: PrepareQuestions of 10,000 / bare listing", prepare, bareListing,
                       1.5);
    return 0;
}
