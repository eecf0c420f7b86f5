#include "tests/support/QtPrinters.h"

#include <QTextStream>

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

// Where `node` stands in its document: each element by its name and, among siblings of that name,
// its number from 1 where it has such siblings.
QString PlaceOf(const QDomNode& node) {
    QString place;
    for (QDomNode n = node; !n.isNull() && !n.isDocument(); n = n.parentNode()) {
        QString step = n.isElement() ? n.nodeName() : QStringLiteral("(%1)").arg(n.nodeName());
        if (n.isElement()) {
            int number = 1;
            for (QDomElement e = n.previousSiblingElement(n.nodeName()); !e.isNull();
                 e = e.previousSiblingElement(n.nodeName()))
                ++number;
            if (number > 1 || !n.nextSiblingElement(n.nodeName()).isNull())
                step += QStringLiteral("[%1]").arg(number);
        }
        place.prepend(u'/' + step);
    }
    return place;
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

void PrintTo(const QDomNode& node, std::ostream* os) {
    if (node.isNull()) {
        *os << "(null node)";
        return;
    }
    QString xml;
    QTextStream stream(&xml);
    node.save(stream, -1);
    // Long questions are cut: the place and the start tell which node it is.
    constexpr qsizetype Shown = 600;
    if (xml.size() > Shown)
        xml = xml.left(Shown) + QStringLiteral("…");
    *os << PlaceOf(node).toStdString() << ' ';
    PrintTo(xml, os);
}

void PrintTo(const QDomElement& element, std::ostream* os) {
    PrintTo(static_cast<const QDomNode&>(element), os);
}
