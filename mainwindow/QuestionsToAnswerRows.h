#pragma once

#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

// The rows of the answering page's list of downloaded questions, one per question of
// "QuestionsToAnswer.xml": plain functions over the question elements, which the window puts
// into `ListBox_DownloadedQuestions`.
namespace QuestionsToAnswerRows {

struct Row {
    QString grade;     // column 0: the last non-empty grade among the question's answers
    QString caption;   // column 1: reply mark, address mark, term, as the row shows them
    QString draftMark; // column 2: the mark of the member's answer (Miscelleanous::GetAnswerListMark)
    QString trevaId;   // column 4
    qint32 searchId = 0; // the local number a search gave the question; 0 for none
};

// The texts of a row's columns 0 to 4; column 3 stays empty.
QStringList Texts(const Row& row);

// "(-) " when the question has no replies (also when "replies" is empty or no number), else
// "(", the "replies" text as a field of a line, ") ".
QString ReplyMark(const QString& replies);

// "[P] " when the question is addressed to the member himself (his id standing whole between
// two "#" in "individuals"), else "[T] " when one of its "teams" is a team of the member, else "".
QString AddressMark(const QDomElement& question, const QString& memberId, const QDomNode& teamsBody);

// The row of one question for the member `memberId`, whose teams lie below `teamsBody`.
Row RowOf(const QDomElement& question, const QString& memberId, const QDomNode& teamsBody);

// The rows of every question element of `body`, in document order.
QList<Row> Rows(const QDomElement& body, const QString& memberId, const QDomNode& teamsBody);

} // namespace QuestionsToAnswerRows
