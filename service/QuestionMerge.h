#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Two copies of one question brought together so that what either knows survives: the archive's
// entry and the asking list's copy when the question moves into the archive, or the entry and
// the service's copy in the reply of an update or a download.
namespace QuestionMerge {

// Which value stands where both copies hold a field, the values differ and the data cannot tell
// the newer copy: the entry's, or the other copy's (the service's present state, in a reply).
enum class Ties : quint8 { EntryStays, CopyWins };

// Merges `copy` into `entry` (an element of `doc`) field by field, only the fields named in
// `fields` (names compared without case; every field when empty):
// - a field that only one of them holds is kept; an empty field holds nothing;
// - a text and the field that names its charset are one (QuestionElement::TextGroups): the texts
//   of a group are taken together from one copy with the charset they are read with there, or,
//   where the result keeps texts of both copies, each is written as it read in its copy and the
//   group becomes typed; every text reads after the merge as it read in the copy it came from;
// - in "answers", "votes" and "notes" the entries are matched, answers by "reply_id", reviews by
//   "voter_id", notes by "noter_id" and "time_noted", those without such fields by their whole
//   content; entries that share a key are matched one to one, each first to one alike in whole,
//   the rest in the order each copy holds them, so that a copy merged with itself stays as it is
//   and an entry one copy holds alone stays itself; an answer of one copy without "reply_id" (the
//   member's own, filed as he sent it) is the answer of the other that is that very answer
//   (IsCopyOf, the one without the id taken for his own; whole copies paired before cut ones,
//   PairCopies) and, where both tell it, has the same "time_posted"; it takes that answer's id,
//   where it has one. Two answers that both
//   have ids are never joined so, nor two without one unless one of them is his draft as he typed
//   it (no "time_posted") and the other the service's copy (with it). An entry of one copy only is
//   kept, in the order of the copies, and matched ones are merged field by field in turn;
// - where both hold a field and differ (texts: as read), the newer copy's value stands: a closed question is
//   newer than one not closed, then the one with the later service time (an answer's
//   "time_posted", a note's "time_noted"), then the one with more graded answers; where the
//   copies are alike in all three, `ties` decides.
// Which list a copy came from never decides.
void Merge(QDomDocument doc, const QDomElement& entry, const QDomElement& copy, Ties ties,
           const QStringList& fields = {});

// How an answer at the service is an answer the member gave: not at all, cut at a length, or
// whole. A whole copy is the better one: the whole text of one answer of his may be the start of
// another.
enum class Match : quint8 { None, Cut, Whole };

// Whether `copy`, an answer of the question `copyQuestion` as the service may hold it, is the answer
// `own` of the question `ownQuestion` as the member gave it (his draft, or his answer filed as he
// sent it): the same answerer, and the same term and explanation as read, each as the service may
// have changed it: blanks and line ends run together, escaped once more, in another Unicode normal
// form, a note appended since (Match::Whole), or else an explanation cut at a length (at least a
// hundred characters of his, Match::Cut). A copy without an explanation is never an answer that has
// one: where the text cannot tell, the two are two answers. The one comparison of settling and
// filing alike (Merge).
Match IsCopyOf(const QDomElement& copy, const QDomElement& copyQuestion, const QDomElement& own,
               const QDomElement& ownQuestion);

// Pairs answers the member gave with their copies at the service, one copy to one answer of his at
// most: `match(i, k)` tells how copy k is his answer i (IsCopyOf). Every whole copy is taken first,
// in the order of his answers, then the copies cut at a length: the whole text of one answer never
// stands for another that begins with it. For each of his `owns` answers, the index of its copy
// among the `copies`, or -1 where none is left for it.
QList<qsizetype> PairCopies(qsizetype owns, qsizetype copies,
                            const std::function<Match(qsizetype own, qsizetype copy)>& match);

// Merges the service's copy of a question in a reply, `reply`, into `entry`: the fields named in
// `fields` that a reply sets (QuestionElement::ServiceFields), never one of the member's own, the
// service's state standing where the data cannot tell the newer copy.
void MergeReply(QDomDocument doc, const QDomElement& entry, const QDomElement& reply,
                const QStringList& fields);

// A text of the member's as the service may keep it, for comparing a copy at the service with his own:
// its character references decoded (the service may escape a text once more), in one Unicode normal
// form, its blanks and line breaks run together.
QString KeptForm(QString text);
// Whether `kept`, a text at the service, is `given`, the member's own, in KeptForm.
bool KeptAlike(const QString& kept, const QString& given);

} // namespace QuestionMerge
