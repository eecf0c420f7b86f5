#include "platform/ShownPage.h"

#include <QHash>
#include <QList>
#include <QStringView>

#include <algorithm>
#include <initializer_list>

namespace {

// ---- What Qt's rich text can show in time ----

// Qt's rich text takes time for every element of a page and every character it shows, more for
// each level an element stands below others, and lays out what a table holds again for every table
// around it: what stands in n tables is laid out 2^n times. Measured with Qt 6.4: an element takes
// 5 to 30 µs to lay out, 16 characters of text about as much, and 40 ns more for each level above
// it; a dictionary's result of 3,000 rows each holding a small table takes 2 s, 5,000 tables side
// by side 0.5 s, 100 nests of tables 10 deep 4 s, 200 KB of text in tables 8 deep 25 s, and 4,000
// open elements with 20,000 below them 3 s. A page is shown as rich text while what its layout must
// do stays within one budget, counted in elements: every element, whatever its name, and every 16
// characters of text, each as often as it is laid out; and while no element stands deeper than a
// bound. Any other page is shown as its plain text, at once. A dictionary's result of 3,000 rows
// with a table each uses 70% of the budget; pages of text and menus open a few dozen elements at
// once.
constexpr qint64 MaxLayoutWork = 100000;
constexpr qint64 CharactersPerElement = 16;
constexpr int MaxNesting = 256;

bool isOneOf(QStringView name, std::initializer_list<QStringView> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that Qt's rich text never lets hold others.
bool holdsNothing(QStringView name) {
    return isOneOf(name, {u"br", u"hr", u"img", u"meta"});
}

// Elements within a line of text, through which a new paragraph closes the one before.
bool isInline(QStringView name) {
    return isOneOf(name,
                   {u"a",      u"abbr",   u"acronym", u"b",    u"big", u"cite", u"code", u"dfn",   u"em",
                    u"font",   u"i",      u"kbd",     u"nobr", u"q",   u"s",    u"samp", u"small", u"span",
                    u"strike", u"strong", u"sub",     u"sup",  u"tt",  u"u",    u"var"});
}

// The end of an entity ("&...;", up to nine characters without a blank) that begins after `from`,
// or `from` when none does.
qsizetype entityEnd(QStringView text, qsizetype from) {
    for (qsizetype j = from; j < text.size() && j - from < 9; ++j) {
        if (text[j].isSpace())
            break;
        if (text[j] == u';')
            return j + 1;
    }
    return from;
}

// Where a word of a tag ends as Qt's rich text reads it: a word in quotes runs to its closing
// quote, any other to a blank, "=", "<", ">" or "/>". An entity is part of the word whatever it
// holds, a quote or a ">" too. `empty` tells a word of no characters ("" counts as one).
qsizetype wordEnd(QStringView page, qsizetype at, bool* empty = nullptr) {
    const qsizetype size = page.size();
    const qsizetype start = at;
    if (at < size && (page[at] == u'"' || page[at] == u'\'')) {
        const QChar quote = page[at++];
        while (at < size) {
            const QChar c = page[at++];
            if (c == quote)
                break;
            if (c == u'&')
                at = entityEnd(page, at);
        }
        if (empty)
            *empty = at - start <= 2;
        return at;
    }
    while (at < size) {
        const QChar c = page[at];
        if (c == u'>' || c == u'<' || c == u'=' || c.isSpace() ||
            (c == u'/' && at + 1 < size && page[at + 1] == u'>'))
            break;
        at = c == u'&' ? entityEnd(page, at + 1) : at + 1;
    }
    if (empty)
        *empty = at == start;
    return at;
}

// A tag's or an attribute's name as Qt looks it up: what its quotes hold where it stands in quotes
// ("<'table'>" is a table), lower case, its numeric entities decoded ("tab&#108;e" is a table).
QString tagName(QStringView word) {
    if (!word.isEmpty() && (word.front() == u'"' || word.front() == u'\'')) {
        const QChar quote = word.front();
        word = word.mid(1);
        if (!word.isEmpty() && word.back() == quote)
            word.chop(1);
    }
    QString name;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word[i] == u'&' && i + 1 < word.size() && word[i + 1] == u'#') {
            const qsizetype end = entityEnd(word, i + 1) - 1;
            if (end > i + 2) {
                bool ok = false;
                const QStringView digits = word.mid(i + 2, end - i - 2);
                const uint code = digits.startsWith(u'x', Qt::CaseInsensitive) ? digits.mid(1).toUInt(&ok, 16)
                                                                               : digits.toUInt(&ok, 10);
                if (ok && code > 0 && code < 0x10000) {
                    name += QChar(char16_t(code));
                    i = end;
                    continue;
                }
            }
        }
        name += word[i];
    }
    return name.toLower();
}

// Whether an attribute may keep the blanks of what its element holds from breaking lines (Qt lays
// out a line of text kept whole so in time that grows with its square, as a word): the attribute
// "nowrap", or a style that speaks of white space, or that an entity or an escape may hide.
bool keepsLinesWhole(const QString& attribute, QStringView value) {
    return attribute == u"nowrap" ||
           (attribute == u"style" && (value.contains(u"white-space", Qt::CaseInsensitive) ||
                                      value.contains(u'&') || value.contains(u'\\')));
}

} // namespace

ShownPage ShownPageOf(const QString& text) {
    const QStringView page(text);
    struct Open {
        QString name;
        int blocks = 0;          // elements not of a line, at or below this one
        bool keepsLines = false; // its blanks, or those of an element around it, may break no line
    };
    ShownPage shown;
    QList<Open> stack;                       // innermost last
    QHash<QString, QList<qsizetype>> openAt; // where in the stack each name is open
    int tables = 0;
    // Qt puts cells that stand in no table into one of its own, which lays them out as any other.
    bool cellsOutsideTables = false;
    qint64 work = 0;      // in characters, as often as each is laid out
    qsizetype copied = 0; // the page before this is in the html shown or left out of it
    const auto leaveOut = [&](qsizetype from, qsizetype to) {
        shown.html += page.mid(copied, from - copied);
        copied = to;
    };
    // Lays out `characters` where the page now stands; false once the work is past the budget.
    const auto layOut = [&](qint64 characters) {
        constexpr qint64 budget = MaxLayoutWork * CharactersPerElement;
        const int around = cellsOutsideTables ? std::max(tables, 1) : tables;
        work += around < 32 ? characters << around : budget + 1;
        return work <= budget;
    };
    const auto innermost = [&openAt](std::initializer_list<QStringView> names) {
        qsizetype at = -1;
        for (const QStringView name : names) {
            const auto found = openAt.constFind(name.toString());
            if (found != openAt.cend() && !found->isEmpty())
                at = std::max(at, found->last());
        }
        return at;
    };
    const auto closeDownTo = [&](qsizetype at) {
        while (stack.size() > at) {
            const Open closed = stack.takeLast();
            openAt[closed.name].removeLast();
            if (closed.name == u"table")
                --tables;
        }
    };
    const auto top = [&stack] { return stack.isEmpty() ? Open() : stack.last(); };
    const auto skipBlanks = [&page](qsizetype at) {
        while (at < page.size() && page[at].isSpace())
            ++at;
        return at;
    };
    const auto outOfBounds = [&shown] {
        shown.withinBounds = false;
        return shown;
    };
    const qsizetype size = page.size();
    qsizetype i = 0;
    while (i < size) {
        const qsizetype lt = page.indexOf(u'<', i);
        const qsizetype textEnd = lt < 0 ? size : lt;
        shown.runs.Take(page.mid(i, textEnd - i), !top().keepsLines);
        if (!layOut(textEnd - i))
            return outOfBounds();
        if (lt < 0)
            break;
        i = skipBlanks(lt + 1);
        if (i < size && page[i] == u'!') {
            const bool comment = page.mid(i + 1).startsWith(u"--");
            const qsizetype end = comment ? page.indexOf(u"-->", i + 3) : page.indexOf(u'>', i);
            i = end < 0 ? size : end + (comment ? 3 : 1);
            continue;
        }
        const bool closing = i < size && page[i] == u'/';
        if (closing)
            ++i;
        const qsizetype nameEnd = wordEnd(page, i);
        const QString name = tagName(page.mid(i, nameEnd - i).trimmed());
        qsizetype at = nameEnd;
        bool keepsLines = name == u"nobr";
        if (!closing && at < size && page[at].isSpace()) {
            while (true) {
                at = skipBlanks(at);
                if (at >= size || page[at] == u'>' || page[at] == u'/')
                    break;
                bool empty = false;
                const qsizetype attributeStart = at;
                at = wordEnd(page, at, &empty);
                if (empty)
                    break;
                const QString attribute = tagName(page.mid(attributeStart, at - attributeStart));
                QStringView value;
                at = skipBlanks(at);
                if (at < size && page[at] == u'=') {
                    const qsizetype valueStart = skipBlanks(at + 1);
                    at = wordEnd(page, valueStart);
                    value = page.mid(valueStart, at - valueStart);
                }
                keepsLines = keepsLines || keepsLinesWhole(attribute, value);
            }
        }
        bool selfClosing = false;
        while (at < size && page[at] != u'>') {
            selfClosing = selfClosing || (!closing && page[at] == u'/');
            ++at;
        }
        i = at < size ? at + 1 : size;
        if (closing) {
            const auto found = openAt.constFind(name);
            if (found != openAt.cend() && !found->isEmpty())
                closeDownTo(found->last());
            continue;
        }
        cellsOutsideTables = cellsOutsideTables || (tables == 0 && isOneOf(name, {u"td", u"th", u"tr"}));
        if (!layOut(CharactersPerElement))
            return outOfBounds();
        if ((name == u"script" || name == u"style") && !selfClosing) {
            qsizetype end = page.indexOf(QString(QStringLiteral("</") + name), i, Qt::CaseInsensitive);
            end = end < 0 ? -1 : page.indexOf(u'>', end);
            i = end < 0 ? size : end + 1;
            leaveOut(lt, i);
            continue;
        }
        if (name == u"img")
            leaveOut(lt, i);
        if (selfClosing || holdsNothing(name))
            continue;

        // What a new element closes first.
        const auto closeWithin = [&](std::initializer_list<QStringView> names, QStringView scope) {
            const qsizetype found = innermost(names);
            if (found >= 0 && found > innermost({scope}))
                closeDownTo(found);
        };
        if (name == u"td" || name == u"th") {
            closeWithin({u"td", u"th"}, u"table");
        } else if (name == u"tr") {
            closeWithin({u"tr"}, u"table");
        } else if (name == u"dt" || name == u"dd") {
            closeWithin({u"dt", u"dd"}, u"dl");
        } else if (name == u"p") {
            const qsizetype found = innermost({u"p"});
            if (found >= 0 && stack[found].blocks == top().blocks)
                closeDownTo(found);
        } else if (name == u"li" && top().name == u"li") {
            closeDownTo(stack.size() - 1);
        }

        if (name == u"table")
            ++tables;
        openAt[name].append(stack.size());
        stack.append({name, top().blocks + (isInline(name) ? 0 : 1), top().keepsLines || keepsLines});
        if (stack.size() > MaxNesting)
            return outOfBounds();
    }
    if (copied == 0)
        shown.html = text;
    else
        shown.html += page.mid(copied);
    return shown;
}
