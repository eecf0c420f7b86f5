#include "common/Variables.h"

namespace Variables {

namespace {

// Bounds of field n for RemoveField and TextAfterField, in the 1-based positions the
// callers' arithmetic is written in. The search continues one position after each
// occurrence's start. Returns false when field n is missing.
bool locateField(const QString& text, int n, const QString& delimiter, qsizetype& before, qsizetype& end) {
    const qsizetype length = text.size();
    const qsizetype m = delimiter.size();
    qsizetype previous = 0;
    bool reachedEnd = false;
    for (int k = 1; k <= n; ++k) {
        const qsizetype found = text.indexOf(delimiter, previous); // from position previous + 1 (1-based)
        qsizetype current;
        if (found >= 0) {
            current = found + 1;
        } else {
            if (previous + m - 1 == length || reachedEnd)
                return false;
            current = length + 1;
            reachedEnd = true;
        }
        if (k == n) {
            before = previous;
            end = current;
            return true;
        }
        previous = current;
    }
    return false;
}

} // namespace

int CountFields(const QString& text, const QString& delimiter) {
    if (text.isEmpty())
        return 0;
    if (delimiter.isEmpty())
        return 1;
    // Occurrences do not overlap: "a||||b" split at "||" has three fields.
    int fields = 1;
    for (qsizetype at = text.indexOf(delimiter); at >= 0; at = text.indexOf(delimiter, at + delimiter.size()))
        ++fields;
    return fields;
}

QString GetField(const QString& text, int fieldNumber, const QString& delimiter) {
    const int n = fieldNumber < 1 ? 1 : fieldNumber;
    if (text.isEmpty())
        return {};
    if (delimiter.isEmpty())
        return n <= text.size() ? QString(text.at(n - 1)) : QString();
    qsizetype start = 0;
    for (int k = 1;; ++k) {
        const qsizetype found = text.indexOf(delimiter, start);
        if (k == n)
            return found < 0 ? text.mid(start) : text.mid(start, found - start);
        if (found < 0)
            return {};
        start = found + delimiter.size();
    }
}

QString TextAfterLast(const QString& text, const QString& delimiter) {
    if (text.isEmpty())
        return {};
    if (delimiter.isEmpty())
        return text.right(1);
    const qsizetype last = text.lastIndexOf(delimiter);
    return last < 0 ? text : text.mid(last + delimiter.size());
}

QString TextBeforeLast(const QString& text, const QString& delimiter) {
    if (text.isEmpty())
        return {};
    if (delimiter.isEmpty())
        return text.left(text.size() - 1);
    const qsizetype last = text.lastIndexOf(delimiter);
    return last < 0 ? QString() : text.left(last);
}

QString RemoveField(const QString& text, int fieldNumber, const QString& delimiter) {
    if (delimiter.isEmpty()) {
        if (fieldNumber < 1 || fieldNumber > text.size())
            return text;
        return text.left(fieldNumber - 1) + text.mid(fieldNumber);
    }
    qsizetype before = 0;
    qsizetype end = 0;
    if (!locateField(text, fieldNumber, delimiter, before, end))
        return text;
    if (fieldNumber == 1)
        return text.mid(end - 1 + delimiter.size());
    return text.left(before - 1) + text.mid(end - 1);
}

QString TextAfterField(const QString& text, int fieldNumber, const QString& delimiter) {
    if (delimiter.isEmpty())
        return fieldNumber < 0 ? text : text.mid(fieldNumber);
    qsizetype before = 0;
    qsizetype end = 0;
    if (!locateField(text, fieldNumber, delimiter, before, end))
        return {};
    return text.mid(end - 1 + delimiter.size());
}

// ---- Settings store ----

// ---- Service timestamps and date texts ----

} // namespace Variables
