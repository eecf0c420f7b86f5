#pragma once

#include <QString>

// Turns the character references of HTML and XML text into characters; every text
// cut out of a downloaded result page goes through it. It does not parse markup.
namespace XMLParser {

// One left-to-right pass: named references (case-sensitive), "&#N;" and "&#xH;" with
// at most 8 characters between "&" and ";". A replacement is never decoded again,
// and whatever cannot be decoded stays as written. Never fails.
QString DecodeEntities(const QString& text);

// The character for a code: one UTF-16 unit up to U+FFFF (lone surrogates included),
// a surrogate pair up to U+10FFFF, otherwise the decimal reference "&#N;".
QString CharFromCode(qint32 code);

} // namespace XMLParser
