#include "mainwindow/QuestionsToAnswerRows.h"

#include "common/DOM_XML_parser.h"
#include "common/Unicode.h"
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
    while (end < trimmed.size() && (trimmed[end].isDigit() || trimmed[end] == '.'))
        ++end;
    bool ok = false;
    const double value = trimmed.left(end).toDouble(&ok);
    return ok ? value : 0;
}

} // namespace

QString ReplyMark(const QString& replies) {
    return LeadingNumber(replies) == 0 ? QStringLiteral("(-) ") : "(" + replies + ") ";
}

QString AddressMark(const QDomElement& question, const QString& memberId, const QDomNode& teamsBody) {
    if (!memberId.isEmpty() && Field(question, "individuals").contains("#" + memberId + "#"))
        return QStringLiteral("[P] ");
    const QString teams = Field(question, "teams");
    if (!teams.isEmpty() && !Miscelleanous::GetTeamNames(teams, teamsBody).isEmpty())
        return QStringLiteral("[T] ");
    return {};
}

Row RowOf(const QDomElement& question, const QString& memberId, const QDomNode& teamsBody) {
    Row row;
    const QDomElement answers = DOM_XML_parser::GetXMLNode(question, "answers");
    for (QDomElement answer = answers.firstChildElement(); !answer.isNull();
         answer = answer.nextSiblingElement()) {
        if (answer.tagName().compare(QLatin1String("answer"), Qt::CaseInsensitive) != 0)
            continue;
        const QString grade = Field(answer, "grade");
        if (!grade.isEmpty())
            row.grade = grade;
    }
    row.caption = ReplyMark(Field(question, "replies")) + AddressMark(question, memberId, teamsBody) +
                  Unicode::DecodeText(Field(question, "source_lang"), Field(question, "target_lang"),
                                      Field(question, "term"), Field(question, "charset"));
    row.draftMark = Miscelleanous::GetAnswerDraftStatus(question);
    row.trevaId = Field(question, "treva_id");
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
