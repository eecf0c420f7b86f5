#pragma once

#include <QFile>
#include <QString>

#include <string>

#include <sys/stat.h>

// A file as a running process holds it loaded (a host its add-in library): open, and mapped into
// memory. Put aside properly by a new file, it keeps its content and has left its path; written
// into, it changes under the process, which then crashes.
class MappedFile {
public:
    explicit MappedFile(const QString& path) : m_file(path) {
        if (m_file.open(QIODevice::ReadOnly))
            m_bytes = m_file.map(0, m_file.size());
        m_size = m_bytes != nullptr ? m_file.size() : 0;
    }

    bool IsMapped() const { return m_bytes != nullptr; }

    // What the process sees of the file now.
    std::string Content() const {
        return std::string(reinterpret_cast<const char*>(m_bytes), size_t(m_size));
    }

    // The file is no longer at any path: another took its place.
    bool LeftItsPath() const {
        struct stat status {};
        return ::fstat(m_file.handle(), &status) == 0 && status.st_nlink == 0;
    }

private:
    QFile m_file;
    uchar* m_bytes = nullptr;
    qint64 m_size = 0;
};
