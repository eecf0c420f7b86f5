#include "platform/UnbrokenRuns.h"

#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QTextEdit>
#include <QTextOption>

#include <algorithm>

namespace UnbrokenRuns {

void Counter::Take(QStringView text, bool blanksBreak) {
    if (TooLong())
        return;
    if (!blanksBreak) {
        m_run += text.size();
        m_longest = std::max(m_longest, m_run);
        return;
    }
    for (const QChar c : text) {
        // Most characters lie between the blank and the line separator: one comparison for them.
        if ((c.unicode() > u' ' && c.unicode() < 0x2028) || !EndsRun(c)) {
            ++m_run;
            continue;
        }
        m_longest = std::max(m_longest, m_run);
        m_run = 0;
    }
    m_longest = std::max(m_longest, m_run);
}

bool HoldsAbsurdWord(QStringView text) {
    Counter counter;
    counter.Take(text);
    return counter.TooLong();
}

QString WithinClusterBound(const QString& text, QList<LeftOut>* leftOut) {
    // Below U+0300 only a carriage return joins what follows it (a line feed): a text of such
    // characters has no cluster longer than two.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x300; }))
        return text;
    QString shown;
    qsizetype copied = 0; // the text before this is in `shown`
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype start = 0, end = clusters.toNextBoundary(); end > 0;
         start = end, end = clusters.toNextBoundary()) {
        if (end - start <= MaxClusterCharacters)
            continue;
        // Counted in characters, a surrogate pair as one.
        qsizetype kept = start;
        for (qsizetype characters = 0; kept < end && characters < MaxClusterCharacters; ++characters)
            kept += QChar::isHighSurrogate(text.at(kept).unicode()) && kept + 1 < end ? 2 : 1;
        if (kept == end)
            continue;
        shown += QStringView(text).mid(copied, kept - copied);
        copied = end;
        if (leftOut)
            leftOut->append({kept, end - kept});
    }
    if (copied == 0)
        return text;
    shown += QStringView(text).mid(copied);
    return shown;
}

qsizetype GivenPosition(qsizetype shown, const QList<LeftOut>& leftOut) {
    qsizetype given = shown;
    for (const LeftOut& part : leftOut) {
        // What was left out stood right before this position of the text shown.
        if (part.at > given)
            break;
        given += part.length;
    }
    return given;
}

} // namespace UnbrokenRuns

namespace {

// Both kinds of box take the one rule of where a word of absurd length begins.
// What a read-only box leaves out of a cluster is lost to no one; an editable box shows its text
// whole, as what is edited there is what is kept.
template <typename Box> void setWithinBounds(Box* box, const QString& text) {
    const QString shown = box->isReadOnly() ? UnbrokenRuns::WithinClusterBound(text) : text;
    box->setWordWrapMode(UnbrokenRuns::HoldsAbsurdWord(shown) ? QTextOption::WrapAnywhere
                                                              : QTextOption::WrapAtWordBoundaryOrAnywhere);
    box->setPlainText(shown);
}

} // namespace

void SetPlainTextWithinBounds(QPlainTextEdit* box, const QString& text) {
    setWithinBounds(box, text);
}

void SetPlainTextWithinBounds(QTextEdit* box, const QString& text) {
    setWithinBounds(box, text);
}
