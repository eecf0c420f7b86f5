#pragma once

#include <QDir>
#include <QString>

#include <sys/resource.h>

// The files the process has open.
inline int OpenFiles() {
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System).size());
}

// While it lives, the process may open no more than `most` files; the limit before comes back with
// its end. Nothing beyond the process changes.
class OpenFileLimit {
public:
    explicit OpenFileLimit(int most) : m_most(most) { getrlimit(RLIMIT_NOFILE, &m_before); }
    ~OpenFileLimit() { setrlimit(RLIMIT_NOFILE, &m_before); }
    OpenFileLimit(const OpenFileLimit&) = delete;
    OpenFileLimit& operator=(const OpenFileLimit&) = delete;
    // False where the limit before is lower already.
    bool Set() const {
        if (rlim_t(m_most) > m_before.rlim_cur)
            return false;
        rlimit lowered = m_before;
        lowered.rlim_cur = rlim_t(m_most);
        return setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }

private:
    int m_most;
    rlimit m_before{};
};
