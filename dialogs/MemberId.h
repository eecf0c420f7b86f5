#pragma once

#include <QString>
#include <QtGlobal>

// The member id typed into the addressee dialog.
namespace MemberId {

// The largest member id taken: with at most 15 digits every whole number is exact as a double,
// so the number typed is the number sent.
constexpr qint64 Largest = 999999999999999;

// A member id as typed, trimmed: whether it reads as a number at all, and the whole number it
// stands for (its fraction cut off), 0 when that is no member id. A number out of range is never
// forced into one: "1e30" would overflow and send some other member's id.
struct Reading {
    bool isNumber = false;
    qint64 id = 0;
};

Reading Read(const QString& typed);

} // namespace MemberId
