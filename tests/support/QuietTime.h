#pragma once

#include <QDomElement>

// The time in which the requests of the drafts on their way below `body` could still reach the
// service has passed.
inline void QuietTimePassed(const QDomElement& body) {
    for (QDomElement q = body.firstChildElement(); !q.isNull(); q = q.nextSiblingElement()) {
        QDomElement mark = q.firstChildElement("my_answer").firstChildElement("on_its_way");
        if (!mark.isNull())
            mark.setAttribute("may_arrive_until", "2004-05-04 09:10:00");
    }
}
