// The answer view with a large answer: a 1 MB explanation (UTF-8, with line breaks) and 500
// reviews, rendered with its links and shown in a visible text view, beside a bare
// QPlainTextEdit::setPlainText of the same text. Target: at most 1.5 times the bare time.
//
//   QT_QPA_PLATFORM=offscreen bench_presentation

#include "bench/Figure.h"
#include "common/DOM_XML_parser.h"
#include "presentation/AnswerRendering.h"
#include "presentation/ElementChanges.h"
#include "presentation/PresentationWindow.h"
#include "presentation/TextView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

// The window is the PresentationWindow that the rendering asks for. Each hook returns a fixed or
// empty value, so the timed work is only rendering and display. The account's member id "100"
// matches the answerer_id that LargeAnswer writes.
class BenchWindow : public QWidget, public PresentationWindow {
public:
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
    // Every history kind gets the same empty document, and releasing it does nothing.
    QDomDocument& HistoryDocument(HistoryKind) override { return m_history; }
    void ReleaseHistoryDocuments() override {}

private:
    QDomDocument m_history;
    ElementChanges m_changes;
};

// A question whose answer (the member's own, so every review gets a rebuttal link) has the
// explanation and the reviews.
QDomDocument LargeAnswer() {
    QString explanation;
    const QString line =
        QStringLiteral("Die Übersetzung hängt vom Zusammenhang ab; see the glossary entry. ");
    // The length is counted in QChar units, and the loop stops once it reaches 1,048,576, so the
    // last line can carry it a little past. A line break follows whenever the length after an
    // append is a multiple of 7, which spaces the breaks irregularly.
    while (explanation.size() < 1024 * 1024) {
        explanation += line;
        if (explanation.size() % 7 == 0)
            explanation += QStringLiteral("\r\n");
    }
    // Stored as the service sends it: UTF-8 bytes, one character per byte.
    const QString stored = QString::fromLatin1(explanation.toUtf8());
    QDomDocument doc = DOM_XML_parser::CreateXMLDocument("question");
    QDomElement question = doc.documentElement();
    DOM_XML_parser::SetXMLValue(doc, question, "asker_id", 0, "500");
    DOM_XML_parser::SetXMLValue(doc, question, "time_asked", 0, "2004-05-03 10:00:00");
    QDomElement answer = DOM_XML_parser::CreateXMLPath(doc, question, "answers/answer");
    DOM_XML_parser::SetXMLValue(doc, answer, "answerer_id", 0, "100");
    DOM_XML_parser::SetXMLValue(doc, answer, "answerer_name", 0, "Me");
    DOM_XML_parser::SetXMLValue(doc, answer, "time_posted", 0, "2004-05-03 12:00:00");
    DOM_XML_parser::SetXMLValue(doc, answer, "charset", 0, "utf-8");
    DOM_XML_parser::SetXMLValue(doc, answer, "reply_confidence", 0, "4");
    DOM_XML_parser::SetXMLValue(doc, answer, "answer_term", 0, "Haus");
    DOM_XML_parser::SetXMLValue(doc, answer, "answer_explanation", 0, stored);
    // The index i % 3 cycles through the three agreements, so the 500 reviews hold 167 agree, 167
    // neutral and 166 disagree.
    const char* const agreements[] = {"agree", "neutral", "disagree"};
    for (int i = 0; i < 500; ++i) {
        QDomElement vote = DOM_XML_parser::CreateXMLPath(doc, answer, "votes/vote");
        DOM_XML_parser::SetXMLValue(doc, vote, "voter_id", 0, QString::number(1000 + i));
        DOM_XML_parser::SetXMLValue(doc, vote, "voter_name", 0, QStringLiteral("Reviewer %1").arg(i));
        DOM_XML_parser::SetXMLValue(doc, vote, "agreement", 0, agreements[i % 3]);
        DOM_XML_parser::SetXMLValue(doc, vote, "charset", 0, "utf-8");
        DOM_XML_parser::SetXMLValue(doc, vote, "comment", 0, QStringLiteral("Comment number %1").arg(i));
    }
    return doc;
}

// The machine is shared: the fastest of several runs is the one least disturbed.
double Fastest(const std::vector<double>& values) {
    // The caller must pass at least one value, because min_element on an empty vector returns end.
    // Both vectors here hold Runs entries.
    return *std::min_element(values.begin(), values.end());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QDomDocument doc = LargeAnswer();
    const QDomElement question = doc.documentElement();
    const QDomElement answer = question.firstChildElement("answers").firstChildElement("answer");

    BenchWindow window;
    // At 1250 pixels wide, both 600-pixel views fit side by side: the rendered view spans x 10 to
    // 610 and the bare editor spans 630 to 1230.
    window.resize(1250, 700);
    auto* view = new TextView(&window);
    view->setGeometry(10, 10, 600, 600);
    auto* bare = new QPlainTextEdit(&window);
    bare->setGeometry(630, 10, 600, 600);
    // Showing the window makes both views visible, so the processEvents calls inside the timed
    // spans include their layout and painting.
    window.show();

    constexpr int Runs = 15;
    std::vector<double> rendered, plain;
    QString text;
    for (int run = 0; run < Runs; ++run) {
        // Each view is cleared, and its events are processed, before its clock starts. This keeps
        // the repaint of the previous run's text out of the measurement.
        view->SetContent(QString());
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        // The rendered text goes into view, and the following processEvents stays inside the timed
        // span so the work of displaying it is counted.
        Miscelleanous::BuildAnswerRichText(window, doc, question, answer, {answer}, nullptr, nullptr, view,
                                           "deu", "eng", nullptr);
        QApplication::processEvents();
        // nsecsElapsed divided by 1e6 gives milliseconds with a fraction, for example 312,500,000
        // ns becomes 312.5 ms.
        rendered.push_back(timer.nsecsElapsed() / 1e6);
        // The bare editor gets the exact characters the view ended up with, so both sides lay out
        // the same text. The last run's text is the one reported.
        text = view->Text();

        bare->setPlainText(QString());
        QApplication::processEvents();
        timer.restart();
        bare->setPlainText(text);
        QApplication::processEvents();
        plain.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double r = Fastest(rendered);
    const double p = Fastest(plain);
    // The printed link count is one less than the number of entries in the view's command list.
    out << "text: " << text.size() << " characters, " << view->Commands().size() - 1 << " links\n";
    out << "rendered and shown: " << r << " ms (fastest of " << Runs << " runs)\n";
    out << "bare setPlainText:  " << p << " ms\n";
    // For example, 300 ms rendered against 240 ms bare gives 1.25, which is within the 1.5 target.
    out << "ratio: " << r / p << " (target <= 1.5)\n";
    out.flush();
    // The two fastest times and the 1.5 target go to the shared figure output.
    BenchFigure::Print("answer view: 1 MB answer rendered / setPlainText", r, p, 1.5);
    return 0;
}
