#include "platform/UnbrokenRuns.h"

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
