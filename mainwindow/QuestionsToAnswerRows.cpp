/*
 * Builds the rows of the answering page's question list from the question elements. Rows walks
 * every child of the body in order and hands each to RowOf, which reads the question's fields in
 * one batch, takes the last non-empty grade among its answers, and joins reply mark, address mark
 * and term into the caption. Texts then spreads a finished row over the list's five columns.
 */
#include "mainwindow/QuestionsToAnswerRows.h"

#include "common/DOM_XML_parser.h"
#include "common/XmlFields.h"
#include "platform/UnbrokenRuns.h"
#include "presentation/CodeLabels.h"
#include "service/QuestionElement.h"

namespace QuestionsToAnswerRows {

namespace {

QString Field(const QDomElement& question, const char* name) {
    return QuestionElement::ReadField(question, QString::fromLatin1(name));
}

// The numeric value of a text as a count: its leading digits; 0 for a text that begins with none.
double LeadingNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == '+' || trimmed[end] == '-'))
        ++end;
    // Digits and points are taken together after an optional sign, so " 2.5 replies" gives 2.5,
    // while "x1" or a lone "-" leaves an empty or failing number and so 0.
    while (end < trimmed.size() && (trimmed[end].isDigit() || trimmed[end] == '.'))
        ++end;
    bool ok = false;
    const double value = trimmed.left(end).toDouble(&ok);
    return ok ? value : 0;
}

} // namespace

QStringList Texts(const Row& row) {
    return {ShownText::FieldLine(row.grade), row.caption, row.draftMark, QString(), row.trevaId};
}

QString ReplyMark(const QString& replies) {
    // "0", "0.0" and "" all count as no replies and give "(-) "; "4" gives "(4) ".
    return LeadingNumber(replies) == 0 ? QStringLiteral("(-) ") : "(" + ShownText::FieldLine(replies) + ") ";
}

namespace {

QString AddressMarkOf(const QString& individuals, const QString& teams, const QString& memberId,
                      const QDomNode& teamsBody) {
    // The "#" on both sides makes id 12 match in "#3#12#" but not in "#123#"; an empty id is never
    // looked for.
    if (!memberId.isEmpty() && individuals.contains("#" + memberId + "#"))
        return QStringLiteral("[P] ");
    // An empty teams text skips the lookup; a non-empty one counts only when GetTeamNames finds
    // names for it below teamsBody.
    if (!teams.isEmpty() && !Miscelleanous::GetTeamNames(teams, teamsBody).isEmpty())
        return QStringLiteral("[T] ");
    return {};
}

} // namespace

QString AddressMark(const QDomElement& question, const QString& memberId, const QDomNode& teamsBody) {
    return AddressMarkOf(Field(question, "individuals"), Field(question, "teams"), memberId, teamsBody);
}

Row RowOf(const QDomElement& question, const QString& memberId, const QDomNode& teamsBody) {
    // The enum indexes the values read with `names` and must keep its order; Term and everything
    // after it are the text fields of "term", which mid(Term) passes on whole.
    enum { Replies, Individuals, Teams, SourceLang, TargetLang, TrevaId, SearchId, Term };
    static const QList<QString> names =
        QList<QString>{"replies",     "individuals", "teams",    "source_lang",
                       "target_lang", "treva_id",    "search_id"} +
        QuestionElement::TextFields("question", "term");
    const QList<QString> fields = DOM_XML_parser::GetXMLValues(question, names);
    Row row;
    const QDomElement answers = DOM_XML_parser::GetXMLNode(question, "answers");
    for (QDomElement answer = answers.firstChildElement(); !answer.isNull();
         answer = answer.nextSiblingElement()) {
        // Only children named "answer" in any case count; each non-empty grade overwrites the one
        // before, so the last wins.
        if (answer.tagName().compare(QLatin1String("answer"), Qt::CaseInsensitive) != 0)
            continue;
        const QString grade = Field(answer, "grade");
        if (!grade.isEmpty())
            row.grade = grade;
    }
    // The reply count and the term are two fields of the row's line, each closed by itself.
    row.caption = ReplyMark(fields[Replies]) +
                  AddressMarkOf(fields[Individuals], fields[Teams], memberId, teamsBody) +
                  ShownText::FieldLine(QuestionElement::ReadText(question, "term", fields.mid(Term),
                                                                 fields[SourceLang], fields[TargetLang]));
    row.draftMark = Miscelleanous::GetAnswerListMark(question);
    row.trevaId = fields[TrevaId];
    // An empty or non-numeric search_id gives 0, the value for no search.
    row.searchId = fields[SearchId].toInt();
    return row;
}

QList<Row> Rows(const QDomElement& body, const QString& memberId, const QDomNode& teamsBody) {
    QList<Row> rows;
    for (QDomElement question = body.firstChildElement(); !question.isNull();
         question = question.nextSiblingElement())
        rows << RowOf(question, memberId, teamsBody);
    return rows;
}

} // namespace QuestionsToAnswerRows
