// Walks over what comes from outside, at sizes no real document comes near: the document writer
// over 100,000 attributes of one element and over 100,000 elements, and the team-name reader over a
// "teams" field of 100,000 fields. Each figure stands beside the bare library step it is built on
// (Qt's own writer, a bare split of the field), so that a walk whose cost grows with the square of
// its size shows as a ratio in the hundreds. Targets: the attributes of one element, read through a
// copy of the element, at most 5 times Qt's writer; the rest at most twice their baseline.
//
//   QT_QPA_PLATFORM=offscreen bench_outside_input

#include "bench/Figure.h"
#include "common/XmlWriter.h"
#include "presentation/CodeLabels.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>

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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);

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
    return 0;
}
