#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// The registry that the program and its add-in libraries share. Each predefined root
// is one human-readable file under the registry folder (TREVANET_REGISTRY, else
// "Treva.NET/registry" in the user's config folder). Every call reads the file
// afresh, because another process may have written it since; writes replace the
// file atomically under a lock file, so two writers never lose each other's values,
// whether they are processes or threads of one process (an add-in library registering
// itself on a worker thread writes through its own copy of this code). Reads need no
// lock: they see the file before or after a write, never half of one.
// Key and value names compare without regard to case and keep the case of their
// first writer. The empty value name is the key's default value.
namespace Registry {

enum class Root { ClassesRoot, CurrentUser, LocalMachine };

// Numbered as the platform numbers its value types.
enum class ValueType : quint32 { None = 0, String = 1, ExpandString = 2, Binary = 3, DWord = 4 };

struct Value {
    ValueType type = ValueType::None;
    QString text;      // String, ExpandString
    QByteArray binary; // Binary
    quint32 dword = 0; // DWord

    static Value String(const QString& text);
    static Value ExpandString(const QString& text);
    static Value Binary(const QByteArray& bytes);
    static Value DWord(quint32 number);
    bool operator==(const Value&) const = default;
};

// The folder holding one file per root.
QString Folder();

// A key that existed (or was created) when it was opened. It holds no data: every
// call goes to the file, and fails if the key has been removed in the meantime.
class Key {
public:
    // Opens an existing key; nullopt when it does not exist. The empty path is the root.
    static std::optional<Key> Open(Root root, const QString& path);
    // Opens the key, creating it and its missing parents; nullopt when it cannot be written.
    static std::optional<Key> Create(Root root, const QString& path);

    // nullopt when the key or the value does not exist.
    std::optional<Value> Query(const QString& name) const;
    // Each returns false when nothing was changed (missing key, no write access, lock not taken).
    bool SetValue(const QString& name, const Value& value) const;
    bool DeleteValue(const QString& name) const;

    // The names of the key's direct subkeys and of its values, in the file's order; empty
    // when the key no longer exists.
    QStringList SubKeyNames() const;
    QStringList ValueNames() const;

    Root root() const { return m_root; }
    const QString& path() const { return m_path; }

private:
    Key(Root root, QString path) : m_root(root), m_path(std::move(path)) {}
    Root m_root;
    QString m_path;
};

// Why the last write of this thread that the registry refused was refused: the file (or folder)
// that refused it and the system's reason. Empty before the first refusal. A write refused for
// another reason (a key removed meanwhile) leaves it as it was.
struct Refusal {
    QString file;
    QString cause;
};
Refusal LastRefusal();

// The copies of damaged files kept since the last call (Write keeps one before it replaces a file
// that did not read whole, whichever process wrote), each by its path, to be told to the user.
// Each is given once.
QStringList TakeKeptDamagedFiles();

// Deletes the key with all its subkeys and values. True when the key is gone afterwards
// (also when it never existed); false when the file could not be written.
bool DeleteTree(Root root, const QString& path);

} // namespace Registry
