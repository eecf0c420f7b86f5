/*
 * Parse checks a frame's size and its closing NUL, decodes the bytes before it as UTF-8, takes the
 * tag from the text after the last character 1 and the message from the text before the first one.
 * A search message is further split into three fields at the character 2. A control character
 * anywhere else in the message drops the frame.
 */
#include "mainwindow/RemoteMessage.h"

#include "common/Variables.h"

#include <QStringDecoder>

namespace RemoteMessage {

namespace {

// Both separators are control characters themselves, so the check skips them only where they stand
// as separators.
const QString TagSeparator = QStringLiteral("\x01");
const QString FieldSeparator = QStringLiteral("\x02");

bool HoldsControlCharacter(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            return true;
    return false;
}

// A tag text in decimal digits with an optional sign; blanks around it are allowed, as the
// senders' number conversion allowed them.
std::optional<int> TagNumber(const QString& text) {
    QString digits = text.trimmed();
    const bool negative = digits.startsWith(u'-');
    if (negative || digits.startsWith(u'+'))
        digits.remove(0, 1);
    // At most nine digits, so toInt always fits an int: " -42 " gives -42, "1234567890" or "4a"
    // gives nothing.
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return negative ? -digits.toInt() : digits.toInt();
}

} // namespace

std::optional<Parsed> Parse(const QByteArray& frame) {
    if (frame.size() < 1 || frame.size() > MaxFrameBytes || !frame.endsWith('\0'))
        return std::nullopt;
    // Only the closing NUL is dropped; a NUL anywhere before it rejects the frame.
    const QByteArray bytes = frame.left(frame.size() - 1);
    if (bytes.contains('\0'))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;

    Parsed parsed;
    if (text.contains(TagSeparator)) {
        // A tag text that is no number leaves the receiver's tag, as the senders expect.
        if (const auto number = TagNumber(Variables::TextAfterLast(text, TagSeparator)))
            parsed.Tag = *number;
    }
    parsed.Message = Variables::GetField(text, 1, TagSeparator);
    if (parsed.Tag == Search) {
        for (int field = 1; field <= 3; ++field)
            parsed.Fields << Variables::GetField(parsed.Message, field, FieldSeparator);
        // The character-2 separators are removed before the check, so they are the only control
        // characters a search message may hold; any other tag rejects them too.
        if (HoldsControlCharacter(parsed.Message.split(FieldSeparator).join(QString())))
            return std::nullopt;
    } else if (HoldsControlCharacter(parsed.Message)) {
        return std::nullopt;
    }
    return parsed;
}

} // namespace RemoteMessage
