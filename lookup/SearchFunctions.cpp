#include "lookup/SearchFunctions.h"

#include "common/StringsFunctions.h"
#include "common/Unicode.h"
#include "common/XMLParser.h"

#include <QHash>
#include <QList>
#include <QStringDecoder>
#include <QUrl>

#include <array>
#include <bitset>
#include <functional>

namespace SearchFunctions {

namespace {

// The marker as given, then upper-cased, then lower-cased: the first form found wins.
qsizetype findInThreeCases(const QString& text, const QString& marker, qsizetype from) {
    qsizetype at = text.indexOf(marker, from);
    if (at < 0)
        at = text.indexOf(marker.toUpper(), from);
    if (at < 0)
        at = text.indexOf(marker.toLower(), from);
    return at;
}

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

int hexValue(QChar c) {
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    return (c.unicode() | 0x20) - u'a' + 10;
}

// The characters of the 256 bytes in the system code page.
const QString& ansiCharacters() {
    static const QString table = [] {
        QByteArray bytes(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            bytes[i] = char(i);
        return Unicode::AnsiToUnicode(bytes);
    }();
    return table;
}

bool isUnreserved(uchar b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
           b == '.' || b == '_' || b == '~';
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

// The value of the tag's href attribute: the name in any letter case, blanks around
// "=", the value in double or single quotes or bare up to the next blank. Empty when
// the tag has none.
QString hrefValue(const QString& tag) {
    qsizetype from = 0;
    while (true) {
        const qsizetype at = tag.indexOf(QLatin1String("href"), from, Qt::CaseInsensitive);
        if (at < 0)
            return {};
        from = at + 4;
        // Only a whole attribute name counts, not the tail of another one ("data-href").
        if (at > 0 && !isBlank(tag[at - 1]) && tag[at - 1] != u'"' && tag[at - 1] != u'\'')
            continue;
        qsizetype i = at + 4;
        while (i < tag.size() && isBlank(tag[i]))
            ++i;
        if (i >= tag.size() || tag[i] != u'=')
            continue;
        ++i;
        while (i < tag.size() && isBlank(tag[i]))
            ++i;
        if (i >= tag.size())
            return {};
        const QChar quote = tag[i];
        if (quote == u'"' || quote == u'\'') {
            const qsizetype close = tag.indexOf(quote, i + 1);
            return close < 0 ? tag.mid(i + 1) : tag.mid(i + 1, close - i - 1);
        }
        qsizetype end = i;
        while (end < tag.size() && !isBlank(tag[end]))
            ++end;
        return tag.mid(i, end - i);
    }
}

// The first occurrence of a text at or after a position, for positions that never go
// back: an occurrence found stays the answer until the position passes it, and a text
// that is not there is not looked for again.
class NextOccurrence {
public:
    NextOccurrence(const QString& text, const QString& what) : m_text(text), m_what(what) {}

    qsizetype from(qsizetype position) {
        if (m_at == Unknown || (m_at >= 0 && m_at < position))
            m_at = m_text.indexOf(m_what, position); // -1, once found, holds for every later position
        return m_at;
    }

private:
    static constexpr qsizetype Unknown = -2;
    const QString& m_text;
    QString m_what;
    qsizetype m_at = Unknown;
};

// "scheme://" at the start of the link, the scheme in any letter case.
bool hasScheme(const QString& link) {
    const qsizetype colon = link.indexOf(QLatin1String("://"));
    if (colon <= 0 || !link[0].isLetter() || link[0].unicode() > 0x7F)
        return false;
    for (qsizetype i = 1; i < colon; ++i) {
        const QChar c = link[i];
        const bool asciiAlnum = c.unicode() < 0x80 && c.isLetterOrNumber();
        if (!asciiAlnum && c != u'+' && c != u'-' && c != u'.')
            return false;
    }
    return true;
}

// Where `marker` stands in `link`: as written, else with the link's escapes read (an engine
// may escape a character of its marker, "http%3A//" for "http://"). Positions are the
// link's own; -1 when the marker is not there.
struct Span {
    qsizetype start = -1;
    qsizetype end = -1;
    bool escaped = false; // found only with the link's escapes read
};
Span findReadingEscapes(const QString& link, const QString& marker) {
    if (const qsizetype at = link.indexOf(marker); at >= 0)
        return {at, at + marker.size(), false};
    // The link read with its escapes, and where each of its characters begins in the link.
    QString read;
    QList<qsizetype> origin;
    const qsizetype n = link.size();
    for (qsizetype i = 0; i < n; ++i) {
        origin.append(i);
        if (link[i] == u'%' && i + 2 < n && isHexDigit(link[i + 1]) && isHexDigit(link[i + 2])) {
            read += ansiCharacters()[hexValue(link[i + 1]) * 16 + hexValue(link[i + 2])];
            i += 2;
        } else {
            read += link[i];
        }
    }
    origin.append(n);
    const qsizetype at = read.indexOf(marker);
    if (at < 0)
        return {};
    return {origin[at], origin[at + marker.size()], true};
}

// What follows the host of a link: the part after the first "//", and of that the
// part after the first "/"; empty when the link has no "/" after its "//".
QString pathKey(const QString& link) {
    const qsizetype slashes = link.indexOf(QLatin1String("//"));
    if (slashes < 0)
        return {};
    const qsizetype slash = link.indexOf(u'/', slashes + 2);
    return slash < 0 ? QString() : link.mid(slash + 1);
}

// The characters of the bytes of consecutive escapes: UTF-8 where they are valid UTF-8 (a
// character written in UTF-8 takes several of them), else each byte in the system code page.
QString readEscapedBytes(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(bytes);
    return utf8.hasError() ? Unicode::AnsiToUnicode(bytes) : asUtf8;
}

void appendEscape(QString& text, uchar b) {
    static const char digits[] = "0123456789ABCDEF";
    text += QLatin1Char('%');
    text += QLatin1Char(digits[b >> 4]);
    text += QLatin1Char(digits[b & 0x0F]);
}

// An ASCII character that an address may hold unescaped: the unreserved ones and the delimiters.
bool mayStandBare(QChar c) {
    return isUnreserved(uchar(c.unicode())) || QStringView(u":/?#[]@!$&'()*+,;=").contains(c);
}

QString replaceLineBreaks(QString text, const QString& with) {
    text = StringsFunctions::ReplaceAll(text, u"\r\n", with);
    text = StringsFunctions::ReplaceAll(text, u"\r", with);
    return StringsFunctions::ReplaceAll(text, u"\n", with);
}

} // namespace

qsizetype FindEitherMarker(const QString& text, const QString& first, const QString& second, qsizetype from) {
    for (const QString* marker : {&first, &second}) {
        for (const QString& form : {*marker, marker->toUpper(), marker->toLower()}) {
            const qsizetype at = text.indexOf(form, from);
            if (at >= 0)
                return at;
        }
    }
    return -1;
}

QString CutSection(const QString& text, const QString& anchor, const QString& start, const QString& end) {
    if (text.isEmpty())
        return {};
    const qsizetype anchorAt = findInThreeCases(text, anchor, 0);
    if (anchorAt < 0)
        return {};
    if (start.isEmpty() || end.isEmpty())
        return text.mid(anchorAt);
    const qsizetype startAt = findInThreeCases(text, start, anchorAt);
    if (startAt < 0)
        return {};
    const qsizetype endAt = findInThreeCases(text, end, startAt);
    if (endAt <= startAt)
        return {};
    return text.mid(startAt, endAt - startAt + end.size());
}

QString GetCharsetParameter(const QString& tagText) {
    qsizetype at = tagText.indexOf(QLatin1String("charset="));
    if (at < 0)
        at = tagText.indexOf(QLatin1String("CHARSET="));
    if (at < 0)
        return {};
    const qsizetype valueAt = at + 8;
    const qsizetype quote = tagText.indexOf(u'"', valueAt);
    if (quote < 0)
        return {};
    return tagText.mid(valueAt, quote - valueAt).toLower();
}

QString GetPageCharset(const QString& page) {
    qsizetype from = 0;
    while (true) {
        qsizetype tag = page.indexOf(QLatin1String("<META"), from);
        if (tag < 0)
            tag = page.indexOf(QLatin1String("<meta"), from);
        if (tag < 0)
            tag = page.indexOf(QLatin1String("<Meta"), from);
        if (tag < 0)
            return {};
        const qsizetype close = page.indexOf(u'>', tag + 5);
        if (close <= tag)
            return {};
        const QString charset = GetCharsetParameter(page.mid(tag, close - tag));
        if (!charset.isEmpty())
            return charset;
        from = close;
    }
}

QString RemoveSections(const QString& text, const QString& start, const QString& end) {
    if (start.isEmpty())
        return text;
    qsizetype at = text.indexOf(start);
    if (at < 0)
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype kept = 0; // text before this index is copied or removed
    while (at >= 0) {
        const qsizetype endAt = text.indexOf(end, at + start.size());
        if (endAt < 0)
            break;
        result += QStringView(text).mid(kept, at - kept);
        kept = endAt + end.size();
        at = text.indexOf(start, kept);
    }
    result += QStringView(text).mid(kept);
    return result;
}

QString HtmlToXml(const QString& html) {
    QString text = html;
    // The characters that follow "<" and "</" in the text: a pass whose marker goes on with a
    // character that follows none of them finds nothing, and is left out. A page of megabytes of
    // tags would otherwise be read once for each of the forty-odd markers. What a pass takes out
    // may bring a "<" beside another character: they are noted again after each pass that changed
    // the text.
    std::bitset<128> afterOpen;
    std::bitset<128> afterClose;
    const auto note = [&] {
        afterOpen.reset();
        afterClose.reset();
        const QStringView view(text);
        for (qsizetype at = view.indexOf(u'<'); at >= 0 && at + 1 < view.size();
             at = view.indexOf(u'<', at + 1)) {
            const char16_t next = view[at + 1].unicode();
            if (next < 128)
                afterOpen.set(next);
            if (next == u'/' && at + 2 < view.size() && view[at + 2].unicode() < 128)
                afterClose.set(view[at + 2].unicode());
        }
    };
    const auto apply = [&](QLatin1String marker, const std::function<void()>& pass) {
        const bool closing = marker.at(1) == QLatin1Char('/');
        if (!(closing ? afterClose.test(uchar(marker.at(2).toLatin1()))
                      : afterOpen.test(uchar(marker.at(1).toLatin1()))))
            return;
        const qsizetype before = text.size();
        pass();
        if (text.size() != before)
            note();
    };
    note();
    for (const char* lineBreak : {"<BR>", "<br>"})
        apply(QLatin1String(lineBreak),
              [&] { text = StringsFunctions::ReplaceAll(text, QString::fromLatin1(lineBreak), u"\r"); });
    const auto removeTags = [&](const char* marker) {
        apply(QLatin1String(marker),
              [&] { text = RemoveSections(text, QLatin1String(marker), QLatin1String(">")); });
    };
    const auto removeText = [&](const char* literal) {
        apply(QLatin1String(literal), [&] { text.remove(QLatin1String(literal)); });
    };
    for (const auto& [upper, lower, upperClose, lowerClose] :
         std::array<std::array<const char*, 4>, 6>{{{"<A", "<a", "</A>", "</a>"},
                                                    {"<FONT", "<font", "</FONT>", "</font>"},
                                                    {"<B", "<b", "</B>", "</b>"},
                                                    {"<STRONG", "<strong", "</STRONG>", "</strong>"},
                                                    {"<I", "<i", "</I>", "</i>"},
                                                    {"<U", "<u", "</U>", "</u>"}}}) {
        removeTags(upper);
        removeTags(lower);
        removeText(upperClose);
        removeText(lowerClose);
    }
    for (const char* marker :
         {"<BR",      "<br",      "<AREA",  "<area", "<BASE", "<base", "<BASEFONT", "<basefont", "<COL",
          "<col",     "<FRAME",   "<frame", "<HR",   "<hr",   "<IMG",  "<img",      "<INPUT",    "<input",
          "<ISINDEX", "<isindex", "<LINK",  "<link", "<META", "<meta", "<PARAM",    "<param"})
        removeTags(marker);
    return QLatin1String("<?xml version=\"1.0\"?><treva><body>") + text + QLatin1String("</body></treva>");
}

QString HexByte(int code) {
    const QString hex = QString::number(uint(code), 16).toUpper();
    return (code & ~0x0F) == 0 ? QLatin1Char('0') + hex : hex;
}

QString URLEncode(const QByteArray& bytes) {
    QString encoded;
    encoded.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        if (isUnreserved(uchar(c)))
            encoded += QLatin1Char(c);
        else
            appendEscape(encoded, uchar(c));
    }
    return encoded;
}

QString URLDecode(const QString& text) {
    if (text.isEmpty())
        return {};
    QString plain = text;
    plain.replace(u'+', u' ');
    if (!plain.contains(u'%'))
        return plain;
    QString decoded;
    decoded.reserve(plain.size());
    QByteArray bytes;
    const auto flush = [&decoded, &bytes] {
        if (bytes.isEmpty())
            return;
        decoded += readEscapedBytes(bytes);
        bytes.clear();
    };
    const qsizetype n = plain.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = plain[i];
        if (c == u'%') {
            if (i + 2 < n && isHexDigit(plain[i + 1]) && isHexDigit(plain[i + 2])) {
                bytes += char(hexValue(plain[i + 1]) * 16 + hexValue(plain[i + 2]));
                i += 2;
                continue;
            }
            if (i + 2 == n && isHexDigit(plain[i + 1])) {
                bytes += char(hexValue(plain[i + 1]));
                i += 1;
                continue;
            }
        }
        flush();
        decoded += c;
    }
    flush();
    return decoded;
}

QString ComparableLink(const QString& link) {
    QString form;
    form.reserve(link.size());
    QByteArray bytes;
    const auto flush = [&form, &bytes] {
        if (bytes.isEmpty())
            return;
        for (const QChar c : readEscapedBytes(bytes)) {
            if (c.unicode() < 0x80 && !isUnreserved(uchar(c.unicode())))
                appendEscape(form, uchar(c.unicode()));
            else
                form += c;
        }
        bytes.clear();
    };
    const qsizetype n = link.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = link[i];
        if (c == u'%' && i + 2 < n && isHexDigit(link[i + 1]) && isHexDigit(link[i + 2])) {
            bytes += char(hexValue(link[i + 1]) * 16 + hexValue(link[i + 2]));
            i += 2;
            continue;
        }
        flush();
        if (c.unicode() < 0x80 && !mayStandBare(c))
            appendEscape(form, uchar(c.unicode()));
        else
            form += c;
    }
    flush();
    return form;
}

QList<HarvestedLink> HarvestResultLinks(const QString& page, const QString& marker1, const QString& marker2,
                                        const QString& cutAfter, const QString& cutBefore) {
    // Every search below starts at or after the one before, so each text is found once
    // per occurrence and a form that never occurs is looked for once: the harvest stays
    // linear in the page even where a marker exists only in one letter case.
    NextOccurrence markers[] = {{page, marker1}, {page, marker1.toUpper()}, {page, marker1.toLower()},
                                {page, marker2}, {page, marker2.toUpper()}, {page, marker2.toLower()}};
    const auto findMarker = [&markers](qsizetype from) {
        for (NextOccurrence& form : markers) {
            const qsizetype at = form.from(from);
            if (at >= 0)
                return at;
        }
        return qsizetype(-1);
    };
    NextOccurrence openLower{page, QStringLiteral("<a ")}, openUpper{page, QStringLiteral("<A ")};
    NextOccurrence closeLower{page, QStringLiteral("</a>")}, closeUpper{page, QStringLiteral("</A>")};
    const auto earlier = [](qsizetype a, qsizetype b) { return b >= 0 && (a < 0 || b < a) ? b : a; };

    QList<HarvestedLink> links;
    qsizetype marker = findMarker(0);
    while (marker >= 0) {
        const qsizetype open = earlier(openLower.from(marker), openUpper.from(marker));
        if (open < 0)
            break;
        const qsizetype close = earlier(closeLower.from(marker), closeUpper.from(marker));
        if (close < 0)
            break;
        if (close > open) {
            QString anchor = replaceLineBreaks(page.mid(open, close - open), QStringLiteral(" "));
            anchor.replace(u'\t', u' ');
            const qsizetype gt = anchor.indexOf(u'>');
            if (gt >= 0) {
                QString link = XMLParser::DecodeEntities(hrefValue(anchor.left(gt)));
                if (link.startsWith(u'"'))
                    link.remove(0, 1);
                if (link.endsWith(u'"'))
                    link.chop(1);
                if (!link.isEmpty()) {
                    // The link is the page's own as it stands, escapes and all; only the target
                    // that an engine's redirect carries as its parameter ("&r=", "target=") is
                    // decoded, once, as is one behind a marker that only the link's escapes
                    // show. A target set into the redirect's path as it is ("/*http://",
                    // "/http/") keeps its escapes: its "%26" and "%23" are its own.
                    bool escapedTarget = false;
                    if (!cutAfter.isEmpty()) {
                        const Span at = findReadingEscapes(link, cutAfter);
                        if (at.start >= 0) {
                            escapedTarget = at.start > 0 && (at.escaped || cutAfter.endsWith(u'='));
                            link = link.mid(at.end);
                        }
                    }
                    if (!cutBefore.isEmpty()) {
                        const Span at = findReadingEscapes(link, cutBefore);
                        if (at.start > 0)
                            link.truncate(at.start);
                    }
                    if (escapedTarget)
                        link = URLDecode(link);
                    // A protocol-relative link takes its page's scheme, which only the
                    // caller knows (WithPageScheme).
                    if (!hasScheme(link) && !link.startsWith(QLatin1String("//")))
                        link.prepend(QLatin1String("http://"));
                    QString title = XMLParser::DecodeEntities(RemoveSections(anchor.mid(gt + 1), "<", ">"));
                    title = replaceLineBreaks(title, QString());
                    title.replace(u'\t', u' ');
                    links.append({link, title});
                }
            }
        }
        marker = findMarker(close);
    }
    return links;
}

QString WithPageScheme(const QString& link, const QString& pageUrl) {
    if (!link.startsWith(QLatin1String("//")))
        return link;
    const QString scheme = QUrl(pageUrl).scheme().toLower();
    return (scheme.isEmpty() ? QStringLiteral("http") : scheme) + QLatin1Char(':') + link;
}

void MergeResultLinks(SearchHits& hits, const QString& engineKey, const QList<HarvestedLink>& links,
                      int scoreStart) {
    if (links.isEmpty())
        return;
    // The first hit with the link, and the first with the title and path; either may
    // match, and the earlier one is the one merged into. Links compare in their comparable
    // form; each hit keeps its link as it opens.
    QHash<QString, qsizetype> byLink;
    QHash<QPair<QString, QString>, qsizetype> byTitleAndPath;
    byLink.reserve(hits.size() + links.size());
    for (qsizetype i = hits.size() - 1; i >= 0; --i) {
        // Walking backwards lets the earliest hit of a link overwrite later ones.
        const QString link = ComparableLink(hits[i].link);
        byLink.insert(link, i);
        const QString path = pathKey(link);
        if (!path.isEmpty())
            byTitleAndPath.insert(qMakePair(hits[i].title, path), i);
    }
    const QString engine = StringsFunctions::CapitalizeFirst(engineKey);
    int position = 0;
    for (const HarvestedLink& found : links) {
        position = found.position > 0 ? found.position : position + 1;
        // A point less for each place down the page, never below 1.
        const int points = scoreStart < 1 ? scoreStart + 1 : qMax(1, scoreStart + 1 - position);
        const QString pair = engine + QLatin1Char(',') + QString::number(position);
        const QString link = ComparableLink(found.link);
        qsizetype match = byLink.value(link, -1);
        const QString path = pathKey(link);
        if (!path.isEmpty()) {
            const qsizetype byTitle = byTitleAndPath.value(qMakePair(found.title, path), -1);
            if (byTitle >= 0 && (match < 0 || byTitle < match))
                match = byTitle;
        }
        if (match >= 0) {
            SearchHit& hit = hits[match];
            hit.hits += 1;
            hit.score += points;
            hit.engines += QLatin1Char(';') + pair;
        } else {
            hits.append({found.link, found.title, 1, points, pair});
            const qsizetype index = hits.size() - 1;
            if (!byLink.contains(link))
                byLink.insert(link, index);
            const auto titleAndPath = qMakePair(found.title, path);
            if (!path.isEmpty() && !byTitleAndPath.contains(titleAndPath))
                byTitleAndPath.insert(titleAndPath, index);
        }
    }
}

int ExtractResultLinks(SearchHits& hits, const QString& engineKey, const QString& page,
                       const QString& marker1, const QString& marker2, const QString& cutAfter,
                       const QString& cutBefore, int scoreStart) {
    QList<HarvestedLink> links = HarvestResultLinks(page, marker1, marker2, cutAfter, cutBefore);
    for (HarvestedLink& found : links)
        found.link = WithPageScheme(found.link, QString());
    MergeResultLinks(hits, engineKey, links, scoreStart);
    return int(links.size());
}

} // namespace SearchFunctions
