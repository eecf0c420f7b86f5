#include "tests/support/QtPrinters.h"

#include <ostream>

namespace {

// A character that is not shown as itself.
QString escaped(char16_t c) {
    switch (c) {
    case u'"':
        return QStringLiteral("\\\"");
    case u'\\':
        return QStringLiteral("\\\\");
    case u'\n':
        return QStringLiteral("\\n");
    case u'\r':
        return QStringLiteral("\\r");
    case u'\t':
        return QStringLiteral("\\t");
    default:
        return c < 0x100 ? QStringLiteral("\\x%1").arg(int(c), 2, 16, QLatin1Char('0'))
                         : QStringLiteral("\\u%1").arg(int(c), 4, 16, QLatin1Char('0'));
    }
}

} // namespace

void PrintTo(const QString& text, std::ostream* os) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is one character; a lone half is shown by its number.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            shown += c;
            shown += text.at(++i);
        } else if (c == u'"' || c == u'\\' || !c.isPrint()) {
            shown += escaped(c.unicode());
        } else {
            shown += c;
        }
    }
    *os << '"' << shown.toStdString() << '"';
}

void PrintTo(const QStringList& texts, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        *os << (i == 0 ? " " : ", ");
        PrintTo(texts.at(i), os);
    }
    *os << (texts.isEmpty() ? "}" : " }");
}

void PrintTo(const QByteArray& bytes, std::ostream* os) {
    QString shown;
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x7f)
            shown += escaped(c);
        else
            shown += QLatin1Char(byte);
    }
    *os << '"' << shown.toStdString() << '"';
}
