#pragma once

#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <functional>

// What went to the service and may be there, though no whole reply said so: the member's answer,
// his question, a follow-up of his. Before its request leaves, the element that stands for it (the
// draft "my_answer", the question, the follow-up's own element) takes the mark "on_its_way": the
// moment the send began, in UTC, and how long its round trip waits for a reply at most; once the
// round trip ended without a whole reply, also until when its request may still reach the service.
// Until then no road sends it again; after it, the next road that sends asks the service what it
// holds first, and sends only what the service does not hold. One mark, one reading, for every
// request that changes something at the service.
namespace OnItsWay {

// The element of the mark, below what it marks.
inline const QString MarkName = QStringLiteral("on_its_way");

// How long a request whose reply did not come whole may still reach the service after the program
// stopped waiting for it: far past what any proxy or gateway holds a request.
inline constexpr qint64 QuietSeconds = 10 * 60;

// The clock the marks are written and judged by: the system's, unless a test set its own.
QDateTime Now();
// A test's own clock; an empty function gives the system's back.
void SetClock(std::function<QDateTime()> clock);

// The mark of `holder`; null without one.
QDomElement MarkOf(const QDomElement& holder);
// Whether `holder` carries a mark: what it stands for went out, or was about to, and no whole
// reply has told of it since.
bool IsMarked(const QDomElement& holder);

// Marks `holder` (an element of `doc`) as on its way from now, under the time-out the transport
// waits by now: nothing can change it before the request leaves. An earlier mark is replaced.
QDomElement Mark(QDomDocument doc, const QDomElement& holder);
// Takes the mark of `holder` away: what it stood for is settled.
void Unmark(const QDomElement& holder);

// Until when the request that took what `holder` marks may still reach the service (kept in UTC,
// whatever the local clock does): the moment the mark says, written once the round trip ended;
// where a program died waiting, the quiet time after the time-out it waited under since the request
// left. Invalid where the mark cannot tell it (a time that cannot be read, a program that died
// waiting without a time-out).
QDateTime MayArriveUntil(const QDomElement& holder);

// Whether that request may still reach the service at `now`. Where the mark cannot tell, or was
// written by a clock that has been set back since (it waits further ahead of `now` than any round
// trip waits), it may for the quiet time from `now`, and no longer: the mark says so from now on
// (`rewritten`), or the next road would wait anew, or for whatever time the clock read before.
bool MayStillArrive(const QDomElement& holder, const QDateTime& now, bool& rewritten);

// The request that took what `holder` marks may reach the service until `until`.
void ArrivalKnown(const QDomElement& holder, const QDateTime& until);

// The round trip that took what `holder` marks ended without the service's reply to it. Where its
// request left and the service did not refuse it whole (ServiceExchange::LastRequestMayBeTaken), the
// mark stays and says until when the request may still arrive; else the mark goes. Whether it stays.
bool RoundTripEnded(const QDomElement& holder);

// A moment as the member reads it: his local time.
QString TimeText(const QDateTime& time);

} // namespace OnItsWay
