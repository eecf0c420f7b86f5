// Times the merging of downloaded questions into a large archive, and the listing of the
// downloaded questions, each beside the bare Qt work it cannot do without:
//  - 500 replied questions, 250 of them known, merged into 10,000 by the merge of open questions
//    and by the merge of own questions, beside parsing the reply, importing and inserting 500
//    questions and one pass over the 10,000 reading their "treva_id";
//  - the answering page's list of 10,500 downloaded questions, beside a bare walk that reads the
//    fields each row shows by their exact names and fills the same rows into the same list.

#include "bench/Figure.h"
#include "common/DOM_XML_parser.h"
#include "mainwindow/TrevaMain.h"
#include "service/QuestionDownloads.h"

#include <QApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Runs = 5;
constexpr int Archived = 10000;
constexpr int Replied = 500;

// Question n, asked n minutes after a fixed start; newer questions have higher numbers.
QString Question(int n) {
    const QString time =
        QDateTime(QDate(2004, 1, 1), QTime(0, 0)).addSecs(60LL * n).toString("yyyy-MM-dd hh:mm:ss");
    return QStringLiteral(
               "<question><treva_id>%1</treva_id><term>term %1</term><context>A context of question %1 "
               "that is as long as a sentence.</context><source_lang>deu</source_lang>"
               "<target_lang>eng</target_lang><charset>utf-16</charset><replies>2</replies>"
               "<individuals>#12#345#</individuals><teams></teams><time_asked>%2</time_asked>"
               "<answers><answer><grade>4</grade><answer_term>answer %1</answer_term></answer>"
               "<answer><grade></grade><answer_term>other %1</answer_term></answer></answers>"
               "</question>")
        .arg(n)
        .arg(time);
}

// An archive of `count` questions, newest first, numbered from `count` * 2 down in steps of 2.
QString ArchiveXml(int count) {
    QString xml = "<treva><header/><body>";
    for (int i = count; i >= 1; --i)
        xml += Question(2 * i);
    return xml + "</body></treva>";
}

// A reply of 500: every other one known (even numbers), the rest new (odd numbers between them).
QString ReplyXml() {
    QString xml = "<treva><header/><body>";
    for (int i = 0; i < Replied; ++i)
        xml += Question(i % 2 == 0 ? 2 * (Archived - 40 * i / 2) : 2 * (Archived - 40 * i / 2) - 1);
    return xml + "</body></treva>";
}

QDomDocument Parse(const QString& xml) {
    QDomDocument doc;
    doc.setContent(xml);
    return doc;
}

void Report(const char* what, qint64 ours, qint64 bare, double limit) {
    const double ratio = double(ours) / double(bare);
    std::printf("%-44s %8.1f ms   bare Qt %8.1f ms   %.2f x (limit %.0f x)\n", what, ours / 1e6, bare / 1e6,
                ratio, limit);
    BenchFigure::Print(what, ours / 1e6, bare / 1e6, limit);
}

void MergeBenchmarks() {
    const QString archiveXml = ArchiveXml(Archived);
    const QString replyXml = ReplyXml();
    QDomDocument archive;

    const auto bare = [&] {
        const QDomDocument reply = Parse(replyXml);
        QDomElement body = archive.documentElement().firstChildElement("body");
        int known = 0;
        for (QDomElement q = body.firstChildElement(); !q.isNull(); q = q.nextSiblingElement())
            known += q.firstChildElement("treva_id").text().isEmpty() ? 0 : 1;
        const QDomNode top = body.firstChild();
        for (QDomElement rp = reply.documentElement().firstChildElement("body").firstChildElement();
             !rp.isNull(); rp = rp.nextSiblingElement())
            body.insertBefore(archive.importNode(rp, true), top);
        if (known == 0)
            std::printf("no questions\n");
    };
    // The old archive goes before the new one is parsed, as a running program holds one: freed
    // while a new one stands beside it, its nodes would leave a hole that every run pays for
    // unevenly, one run in two.
    const auto fresh = [&] {
        archive = QDomDocument();
        archive = Parse(archiveXml);
    };
    const qint64 bareTime = BenchFigure::Best(Runs, bare, fresh);

    // One merge of the reply into a fresh archive; the counts are told only when they are wrong.
    using Merge = QuestionDownloads::MergeCounts (*)(QDomDocument, const QDomElement&, const QDomElement&);
    const auto merged = [&](Merge merge, const char* what) {
        return BenchFigure::Best(
            Runs,
            [&] {
                QString xml = replyXml;
                QDomDocument reply;
                DOM_XML_parser::LoadXMLString(xml, reply);
                const auto counts = merge(archive, archive.documentElement().firstChildElement("body"),
                                          reply.documentElement().firstChildElement("body"));
                if (counts.added != Replied / 2 || counts.updated != Replied / 2)
                    std::printf("%s: %d added, %d updated\n", what, counts.added, counts.updated);
            },
            fresh);
    };
    const qint64 open = merged(QuestionDownloads::MergeOpenQuestions, "open questions");
    const qint64 own = merged(QuestionDownloads::MergeOwnQuestions, "own questions");
    Report("merge 500 open questions into 10,000", open, bareTime, 2);
    Report("merge 500 own questions into 10,000", own, bareTime, 2);
}

void ListBenchmark() {
    TrevaMain window;
    window.DOMQuestionsToAnswer = Parse(ArchiveXml(Archived + Replied));
    window.QuestionsToAnswerNode = window.DOMQuestionsToAnswer.documentElement().firstChildElement("body");
    QTreeWidget* list = window.ListBox_DownloadedQuestions;

    const qint64 ours = BenchFigure::Best(Runs, [&] { window.DisplayQuestionsToAnswer(); });
    // The bare walk reads the fields a row shows by their exact names and fills the same rows.
    qsizetype read = 0;
    const qint64 bare = BenchFigure::Best(Runs, [&] {
        // Quiet, as the window clears it: the rows going must not show
        // each question that becomes current on the way.
        {
            const QSignalBlocker quiet(list->selectionModel());
            list->clear();
        }
        QList<QTreeWidgetItem*> items;
        for (QDomElement q = window.QuestionsToAnswerNode.firstChildElement(); !q.isNull();
             q = q.nextSiblingElement()) {
            QString grade;
            for (QDomElement a = q.firstChildElement("answers").firstChildElement(); !a.isNull();
                 a = a.nextSiblingElement()) {
                const QString g = a.firstChildElement("grade").text();
                if (!g.isEmpty())
                    grade = g;
            }
            const QString individuals = q.firstChildElement("individuals").text();
            read += q.firstChildElement("teams").text().size() +
                    q.firstChildElement("source_lang").text().size() +
                    q.firstChildElement("target_lang").text().size() +
                    q.firstChildElement("charset").text().size();
            auto* item = new QTreeWidgetItem;
            item->setText(0, grade);
            item->setText(1, "(" + q.firstChildElement("replies").text() + ") " +
                                 (individuals.contains("#12#") ? "[P] " : "") +
                                 q.firstChildElement("term").text());
            item->setText(2, q.firstChildElement("my_answer").isNull() ? "" : "~");
            item->setText(4, q.firstChildElement("treva_id").text());
            items << item;
        }
        list->addTopLevelItems(items);
    });
    if (read == 0)
        std::printf("no fields read\n");
    Report("list 10,500 downloaded questions", ours, bare, 3);
}

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    qputenv("TREVANET_REGISTRY", dir.filePath("registry").toLocal8Bit());
    qputenv("TREVANET_HOME", dir.filePath("program").toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MergeBenchmarks();
    ListBenchmark();
    return 0;
}
