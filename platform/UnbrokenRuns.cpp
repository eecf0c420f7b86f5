#include "platform/UnbrokenRuns.h"

#include <QPlainTextEdit>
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

} // namespace UnbrokenRuns

namespace {

// Both kinds of box take the one rule of where a word of absurd length begins.
template <typename Box> void setWithinBounds(Box* box, const QString& text) {
    box->setWordWrapMode(UnbrokenRuns::HoldsAbsurdWord(text) ? QTextOption::WrapAnywhere
                                                             : QTextOption::WrapAtWordBoundaryOrAnywhere);
    box->setPlainText(text);
}

} // namespace

void SetPlainTextWithinBounds(QPlainTextEdit* box, const QString& text) {
    setWithinBounds(box, text);
}

void SetPlainTextWithinBounds(QTextEdit* box, const QString& text) {
    setWithinBounds(box, text);
}
