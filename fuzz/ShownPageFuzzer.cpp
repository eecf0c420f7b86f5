// The link browser's writer of a page: any bytes, read as a page's text (UTF-8, or UTF-16 with
// lone surrogates and NULs when the first byte is odd), are shown as a page written for the layout
// or as the page's text, within the bounds either way. A page written holds only elements of the
// layout's subset, each ended in order, no deeper than the bound, its text escaped and no longer
// than the bound, no cluster longer than the bound where the layout reads its text as one line;
// written again, it is still within the bounds.
#include "fuzz/FuzzSupport.h"
#include "platform/ShownPage.h"
#include "platform/UnbrokenRuns.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <algorithm>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The elements of Qt's rich text the writer may write.
const QSet<QString>& writable() {
    static const QSet<QString> names{
        "a",   "address", "b",    "big",   "blockquote", "br",     "caption", "center", "cite",  "code",
        "dd",  "dfn",     "div",  "dl",    "dt",         "em",     "font",    "h1",     "h2",    "h3",
        "h4",  "h5",      "h6",   "hr",    "i",          "kbd",    "li",      "nobr",   "ol",    "p",
        "pre", "s",       "samp", "small", "span",       "strong", "sub",     "sup",    "table", "tbody",
        "td",  "tfoot",   "th",   "thead", "tr",         "tt",     "u",       "ul",     "var"};
    return names;
}

// Elements where Qt's layout begins a line of its own.
bool beginsALine(const QString& name) {
    static const QSet<QString> names{"blockquote", "br", "caption", "center", "dd", "div", "dl", "dt",
                                     "h1",         "h2", "h3",      "h4",     "h5", "h6",  "hr", "li",
                                     "ol",         "p",  "pre",     "td",     "th", "ul"};
    return names.contains(name);
}

bool isNameCharacter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

struct Reading {
    qsizetype elements = 0;
    int deepest = 0;
    qsizetype characters = 0;
    // The text as the layout reads it, a line break where it begins a line.
    QString lines;
};

// Reads what the writer wrote as a strict reader would: every tag a listed name with attributes
// of the form name="value", every end the end of the innermost element open, every "<", ">" and
// "&" of the text escaped.
Reading read(const QString& html) {
    Reading reading;
    QList<QString> open;
    qsizetype at = 0;
    while (at < html.size()) {
        const QChar c = html.at(at);
        if (c == u'>')
            FUZZ_CHECK(!"a > in the text");
        if (c == u'&') {
            const QStringView rest = QStringView(html).mid(at);
            if (rest.startsWith(u"&amp;")) {
                reading.lines += u'&';
                at += 5;
            } else if (rest.startsWith(u"&lt;")) {
                reading.lines += u'<';
                at += 4;
            } else if (rest.startsWith(u"&gt;")) {
                reading.lines += u'>';
                at += 4;
            } else {
                FUZZ_CHECK(!"an & in the text that begins no reference written");
            }
            ++reading.characters;
            continue;
        }
        if (c != u'<') {
            reading.lines += c;
            ++reading.characters;
            ++at;
            continue;
        }
        const qsizetype end = html.indexOf(u'>', at);
        FUZZ_CHECK(end > at);
        QStringView tag = QStringView(html).mid(at + 1, end - at - 1);
        at = end + 1;
        const bool closing = tag.startsWith(u'/');
        if (closing)
            tag = tag.mid(1);
        qsizetype nameEnd = 0;
        while (nameEnd < tag.size() && isNameCharacter(tag.at(nameEnd)))
            ++nameEnd;
        const QString name = tag.left(nameEnd).toString();
        FUZZ_CHECK(writable().contains(name));
        if (closing) {
            FUZZ_CHECK(nameEnd == tag.size());
            FUZZ_CHECK(!open.isEmpty() && open.last() == name);
            open.removeLast();
            continue;
        }
        // Attributes: ` name="value"`, the value without a quote or a "<".
        QStringView attributes = tag.mid(nameEnd);
        while (!attributes.isEmpty()) {
            FUZZ_CHECK(attributes.startsWith(u' '));
            const qsizetype equals = attributes.indexOf(u"=\"");
            FUZZ_CHECK(equals > 1);
            for (const QChar n : attributes.mid(1, equals - 1))
                FUZZ_CHECK(isNameCharacter(n));
            const qsizetype quote = attributes.indexOf(u'"', equals + 2);
            FUZZ_CHECK(quote >= 0);
            FUZZ_CHECK(!attributes.mid(equals + 2, quote - equals - 2).contains(u'<'));
            attributes = attributes.mid(quote + 1);
        }
        ++reading.elements;
        if (beginsALine(name))
            reading.lines += u'\n';
        if (name != QLatin1String("br") && name != QLatin1String("hr")) {
            open.append(name);
            reading.deepest = std::max(reading.deepest, int(open.size()));
        }
    }
    FUZZ_CHECK(open.isEmpty());
    return reading;
}

void checkWritten(const ShownPage& shown) {
    if (!shown.withinBounds) {
        FUZZ_CHECK(shown.html.isEmpty());
        FUZZ_CHECK(shown.text.size() <= ShownPage::MaxShownText);
        FUZZ_CHECK(UnbrokenRuns::WithinClusterBound(shown.text) == shown.text);
        return;
    }
    FUZZ_CHECK(shown.text.isEmpty());
    const Reading reading = read(shown.html);
    FUZZ_CHECK(reading.elements <= 100000);
    FUZZ_CHECK(reading.deepest <= 256);
    FUZZ_CHECK(reading.characters <= ShownPage::MaxShownText);
    FUZZ_CHECK(UnbrokenRuns::WithinClusterBound(reading.lines) == reading.lines);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const auto* bytes = reinterpret_cast<const char*>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    QString page;
    if ((data[0] & 1) != 0) {
        page.resize(length / 2);
        std::memcpy(page.data(), bytes, size_t(length / 2) * sizeof(QChar));
    } else {
        page = QString::fromUtf8(bytes, length);
    }
    const ShownPage shown = ShownPageOf(page);
    checkWritten(shown);
    if (shown.withinBounds)
        checkWritten(ShownPageOf(shown.html));
    return 0;
}
