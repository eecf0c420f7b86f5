#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The rows of the lists that show a question archive (the member's own questions and answers,
// the downloaded questions, a member's history) and the ways back from a row to its question.
// Plain functions over archive bodies: the main window's handlers fill and read the lists
// with them.
//
// Only "question" children of a body are entries; text, comments and other elements never
// count, so a row number and a question number always mean the same question.
namespace ArchiveLists {

// The rows of an archive list show questions with their grading state and number of answers
// (`QuestionRows`), or the questions a member answered with that member's answer (any other mode).
enum RowMode : quint8 { QuestionRows = 0, AnswerRows = 1 };

// The names of languages in one interface language, each code looked up once.
class LanguageNames {
public:
    explicit LanguageNames(int language) : m_language(language) {}
    QString Name(const QString& code);

private:
    int m_language;
    QHash<QString, QString> m_names;
};

// Whose lists they are: the signed-in member, whose personal and team questions are marked,
// and the teams document's body that names the member's teams.
struct Member {
    QString Id;
    QDomNode Teams;
};

// The six columns of a question's row: the term (decoded with the question's languages and
// character set) after "[P] " for a question addressed to the member, else "[T] " for one
// addressed to a team of the member; the names of the source and target languages; in
// `QuestionRows` mode "graded" or "-" and the number of answers or "-", otherwise the grade of
// `userId`'s answer ("-" without one) once the question is closed and that answer's term (of
// several answers of his, his latest: the row shows the same answer whatever order a download,
// a send or an update leaves them in); and the question's identifier.
QStringList ArchiveRow(const QDomElement& question, quint8 mode, const QString& userId, const Member& member,
                       LanguageNames& names);

// The number of answers of a question: the elements below its "answers".
int AnswerCount(const QDomElement& question);

// The identifier by which a row finds its question again: "treva_id", else "search_id".
QString Identifier(const QDomNode& question);

// Gives `question`, which has no identifier, the next serial number as its "search_id", and
// returns it. A question without a charset has its texts made typed first (as read): a local
// number without one would mark it the member's typed question at the next start.
QString GiveIdentifier(QDomDocument doc, const QDomElement& question);

// Gives every question of `body` that has no identifier one (GiveIdentifier), above the highest
// local number of `body` (NewQuestionList::NoteArchivedSearchIDs). Returns how many got one.
int GiveMissingIdentifiers(QDomDocument doc, const QDomNode& body);

// The first question of `body`, in document order, whose identifier is `identifier`; null when
// there is none.
QDomElement QuestionOfRow(const QDomNode& body, const QString& identifier);

// The "question" children of `body` in document order.
QList<QDomElement> Questions(const QDomNode& body);

// Where a question asked at `timeAsked` goes so that `body` stays ordered from the newest to the
// oldest question: before the first question asked earlier (times compare as their texts,
// written year first). `Position` counts questions from 0; -1 and a null `Before` mean at the end.
struct Insertion {
    int Position = -1;
    QDomElement Before;
};
Insertion NewestFirstInsertion(const QDomNode& body, const QString& timeAsked);

// Whether the archive's entry `entry` and `question` are one question: the service's id names it,
// and without one the local number the list gave it, with the same term and the same two languages
// (a number given twice must not make two questions one).
bool SameQuestion(const QDomElement& entry, const QDomElement& question);

// A question of the asking list on its way into the archive of the member's own questions: the
// list's file holds it with this mark before the archive's file takes it, so that a start finds a
// move that was cut short between the two writes and finishes it. The archive never holds the mark.
bool OnItsWayToArchive(const QDomElement& question);
void MarkOnItsWayToArchive(QDomElement question, bool onItsWay);

// Files a copy of `question` into the archive `body` of `doc`, which holds each "treva_id" once.
// A question without one is the entry of the same "search_id", term and both languages that has
// none either: a
// list whose file kept a question that was filed already (a crash between the two saves) files it
// once. When the archive holds that question already, that entry stays in its place and takes
// in the filed question (QuestionMerge): nothing either knows is lost, and where both know a field
// differently the newer by the data stands, else the entry's. Otherwise the copy goes where
// NewestFirstInsertion puts it. `Position` counts the archive's questions from 0; `Added` tells
// whether the entry is new.
struct Filed {
    QDomElement Entry;
    int Position = -1;
    bool Added = false;
};
Filed FileQuestion(QDomDocument doc, const QDomElement& body, const QDomElement& question);

// Whether clearing by kind removes a downloaded question whose answer has the list's mark `mark`:
// one without a draft ("") when `unanswered`, one partly answered ("~", "..") when
// `partlyAnswered`; a complete draft ("+"), an answer on its way ("T?") or accepted ("T+") never.
bool ChosenForClearing(const QString& mark, bool unanswered, bool partlyAnswered);

} // namespace ArchiveLists
