#pragma once

#include <QDateTime>
#include <QString>

// The send times of the member's accepted questions, kept in the setting General/
// "QuesTimeStamps" so that the questions of the last 24 hours can be counted against the quota
// the service gives. The list holds one day number per question (single precision, in the
// user's number format), joined by "|", oldest first. The quota is not enforced: a send is
// never refused.
namespace QuestionTimeStamps {

// Whether the quota forbids a send; never.
bool MaximumReached(qint32 offset);

// Appends the entry for `timeStamp`. Entries more than a day older than `timeStamp` (and ones
// that do not read as day numbers) are dropped on the way, so the list stays as short as the
// quota needs.
void AddTimeStamp(const QDateTime& timeStamp);

// Drops the entries older than a day before `now` and those that do not read, stores the rest
// and returns it.
QString TimeStampCheck(const QDateTime& now);

// The questions still allowed: the allowance (the stored maximum plus the per-day number, or the
// per-day number alone without a maximum) less the questions of the last day. `maxNoOfQuestions`
// receives the allowance.
qint32 CurrentMaxNoOfQuestions(const QDateTime& now, qint32& maxNoOfQuestions);

// When the next question is allowed: a day after the oldest entry (a day after `now` when there
// is none that reads), in the locale's short date and time format.
QString TimeForNextQuestion(const QDateTime& now);

} // namespace QuestionTimeStamps
