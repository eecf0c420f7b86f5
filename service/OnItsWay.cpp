#include "service/OnItsWay.h"

#include "common/DOM_XML_parser.h"
#include "common/Variables.h"
#include "service/ServiceExchange.h"
#include "transport/Internet.h"

#include <utility>

namespace OnItsWay {
namespace {

// The attribute of the mark that tells until when the request may still reach the service
// (MarkText), written once the program knows how its round trip ended.
const QString MayArriveUntilAttribute = QStringLiteral("may_arrive_until");
// The attribute of the mark that tells how many seconds the round trip waits for its reply at most,
// "0" where it waits without limit: a program that dies waiting leaves no end of its round trip,
// and the time-out set later is not the one it waited under.
const QString WaitLimitAttribute = QStringLiteral("wait_limit");

std::function<QDateTime()>& Clock() {
    static std::function<QDateTime()> clock;
    return clock;
}

// A moment of the marks, as they are written: in UTC, for the local clock repeats an hour when it is
// set back, and a local time in that hour names two moments. A mark of an earlier version holds the
// local time.
QDateTime MarkTime(const QString& text) {
    if (text.endsWith(u'Z'))
        return QDateTime::fromString(text, Qt::ISODate);
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString MarkText(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODate);
}

// The most seconds a round trip waits for its reply under the time-out `setting`; 0 where it waits
// without limit, as the transport does with a time-out that is no number above 0.
qint64 WaitLimit(const QString& setting) {
    bool number = false;
    const qint64 seconds = setting.toLongLong(&number);
    return number && seconds > 0 ? seconds : 0;
}

// The most seconds the round trip that took what `holder` marks waited for its reply, as its mark
// tells it (a mark of an earlier version: as the time-out reads now); 0 without limit.
qint64 WaitLimitOf(const QDomElement& holder) {
    const QDomElement mark = MarkOf(holder);
    return WaitLimit(mark.hasAttribute(WaitLimitAttribute) ? mark.attribute(WaitLimitAttribute)
                                                           : Internet::TimeOutSetting());
}

} // namespace

QDateTime Now() {
    return Clock() ? Clock()() : QDateTime::currentDateTime();
}

void SetClock(std::function<QDateTime()> clock) {
    Clock() = std::move(clock);
}

QDomElement MarkOf(const QDomElement& holder) {
    return holder.isNull() ? QDomElement() : holder.firstChildElement(MarkName);
}

bool IsMarked(const QDomElement& holder) {
    return !MarkOf(holder).text().isEmpty();
}

QDomElement Mark(QDomDocument doc, const QDomElement& holder) {
    QDomElement mark = doc.createElement(MarkName);
    mark.appendChild(doc.createTextNode(MarkText(Now())));
    mark.setAttribute(WaitLimitAttribute, QString::number(WaitLimit(Internet::TimeOutSetting())));
    QDomElement parent = holder;
    if (const QDomElement old = MarkOf(holder); !old.isNull())
        parent.replaceChild(mark, old);
    else
        parent.appendChild(mark);
    return mark;
}

void Unmark(const QDomElement& holder) {
    QDomElement parent = holder;
    for (QDomElement mark = MarkOf(holder); !mark.isNull(); mark = MarkOf(holder))
        parent.removeChild(mark);
}

QDateTime MayArriveUntil(const QDomElement& holder) {
    const QDomElement mark = MarkOf(holder);
    if (mark.hasAttribute(MayArriveUntilAttribute))
        return MarkTime(mark.attribute(MayArriveUntilAttribute));
    // A program that died waiting for the reply left no end of its round trip: it waited at most
    // its time-out after the request left, or, without one, for any time.
    const QDateTime left = MarkTime(mark.text());
    const qint64 limit = WaitLimitOf(holder);
    if (!left.isValid() || limit == 0)
        return {};
    return left.addSecs(limit + QuietSeconds);
}

bool MayStillArrive(const QDomElement& holder, const QDateTime& now, bool& rewritten) {
    const QDateTime until = MayArriveUntil(holder);
    if (until.isValid() && until <= now.addSecs(WaitLimitOf(holder) + QuietSeconds))
        return now < until;
    ArrivalKnown(holder, now.addSecs(QuietSeconds));
    rewritten = true;
    return true;
}

void ArrivalKnown(const QDomElement& holder, const QDateTime& until) {
    QDomElement mark = MarkOf(holder);
    if (!mark.isNull())
        mark.setAttribute(MayArriveUntilAttribute, MarkText(until));
}

bool RoundTripEnded(const QDomElement& holder) {
    if (!ServiceExchange::LastRequestMayBeTaken()) {
        Unmark(holder);
        return false;
    }
    ArrivalKnown(holder, Now().addSecs(QuietSeconds));
    return true;
}

QString TimeText(const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    return Variables::FormatDateTimeISO(local, local);
}

} // namespace OnItsWay
