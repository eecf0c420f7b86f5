#include "platform/Registry.h"
#include "platform/PrivateFolder.h"
#include "platform/RegistryWrites.h"
#include "platform/WholeFile.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <iterator>
#include <memory>
#include <thread>
#include <utility>

// File format, one file per root, UTF-8:
//
//   [Software\Treva.net1\General]
//   "SuccessMessage"=sz:"True "
//   @=sz:"the key's default value"
//   "Path"=expand_sz:"%HOME%\\bin"
//   "Flag"=binary:ff,ff
//   "Count"=dword:00000005
//
// Every key has its own header line, parents included. Names and texts are quoted;
// inside quotes \\, \", \n, \r, \t and \uXXXX (any other control character, and every
// UTF-16 surrogate) are escaped. A line that does not parse is ignored when reading;
// before the first write over such a file, the damaged file is kept beside it.

namespace Registry {

namespace {

constexpr int LockTimeoutMs = 10000;

QString rootFileName(Root root) {
    switch (root) {
    case Root::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT.reg");
    case Root::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER.reg");
    case Root::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE.reg");
    }
    return {};
}

QString rootFilePath(Root root) {
    return QDir(Folder()).filePath(rootFileName(root));
}

// The copies of damaged files not yet told, one path a line, beside the root's file.
QString untoldCopiesPath(Root root) {
    return rootFilePath(root) + QLatin1String(".damaged-untold");
}

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Splits a key path at its backslashes, dropping empty steps, so "Software\X\" and
// "Software\X" name one key. An empty result is the root itself.
QStringList pathSteps(const QString& path) {
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

bool validSteps(const QStringList& steps) {
    for (const QString& step : steps)
        for (QChar c : step)
            if (c.unicode() < 0x20 || c == QLatin1Char('[') || c == QLatin1Char(']'))
                return false;
    return true;
}

bool sameSteps(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!sameName(a[i], b[i]))
            return false;
    return true;
}

// Characters written as a backslash and a letter inside quotes.
constexpr std::pair<char16_t, char16_t> NamedEscapes[] = {
    {u'\\', u'\\'}, {u'"', u'"'}, {u'\n', u'n'}, {u'\r', u'r'}, {u'\t', u't'}};

QString quote(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const auto named = std::find_if(std::begin(NamedEscapes), std::end(NamedEscapes),
                                        [u](const auto& escape) { return escape.first == u; });
        if (named != std::end(NamedEscapes))
            out += QLatin1Char('\\') + QChar(named->second);
        else if (u < 0x20 || (u >= 0x7F && u < 0xA0) || c.isSurrogate())
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    out += QLatin1Char('"');
    return out;
}

// Reads a quoted text starting at pos (which must be at the opening quote); moves pos
// behind the closing quote.
std::optional<QString> unquote(QStringView line, qsizetype& pos) {
    if (pos >= line.size() || line[pos] != QLatin1Char('"'))
        return std::nullopt;
    QString out;
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == QLatin1Char('"')) {
            ++pos;
            return out;
        }
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (++pos >= line.size())
            return std::nullopt;
        const char16_t letter = line[pos].unicode();
        const auto named = std::find_if(std::begin(NamedEscapes), std::end(NamedEscapes),
                                        [letter](const auto& escape) { return escape.second == letter; });
        if (named != std::end(NamedEscapes)) {
            out += QChar(named->first);
            continue;
        }
        if (letter != u'u' || pos + 4 >= line.size())
            return std::nullopt;
        bool ok = false;
        const uint code = line.mid(pos + 1, 4).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        out += QChar(char16_t(code));
        pos += 4;
    }
    return std::nullopt;
}

QString formatValue(const Value& value) {
    switch (value.type) {
    case ValueType::String:
        return QLatin1String("sz:") + quote(value.text);
    case ValueType::ExpandString:
        return QLatin1String("expand_sz:") + quote(value.text);
    case ValueType::Binary:
        return QLatin1String("binary:") + QString::fromLatin1(value.binary.toHex(','));
    case ValueType::DWord:
        return QStringLiteral("dword:%1").arg(value.dword, 8, 16, QLatin1Char('0'));
    case ValueType::None:
        break;
    }
    return QLatin1String("none:");
}

std::optional<Value> parseValue(QStringView data) {
    const auto rest = [&](QLatin1String prefix) { return data.mid(prefix.size()); };
    if (data.startsWith(QLatin1String("sz:")) || data.startsWith(QLatin1String("expand_sz:"))) {
        const bool expand = data.startsWith(QLatin1String("expand_sz:"));
        const QStringView quoted = rest(expand ? QLatin1String("expand_sz:") : QLatin1String("sz:"));
        qsizetype pos = 0;
        const auto text = unquote(quoted, pos);
        if (!text || pos != quoted.size())
            return std::nullopt;
        return expand ? Value::ExpandString(*text) : Value::String(*text);
    }
    if (data.startsWith(QLatin1String("binary:"))) {
        const QStringView hex = rest(QLatin1String("binary:"));
        QByteArray bytes;
        if (!hex.isEmpty()) {
            for (QStringView part : hex.split(QLatin1Char(','))) {
                bool ok = false;
                const uint byte = part.toUInt(&ok, 16);
                if (!ok || part.size() != 2 || byte > 0xFF)
                    return std::nullopt;
                bytes += char(byte);
            }
        }
        return Value::Binary(bytes);
    }
    if (data.startsWith(QLatin1String("dword:"))) {
        const QStringView hex = rest(QLatin1String("dword:"));
        bool ok = false;
        const uint number = hex.toUInt(&ok, 16);
        if (!ok || hex.size() != 8)
            return std::nullopt;
        return Value::DWord(number);
    }
    if (data == QLatin1String("none:"))
        return Value{};
    return std::nullopt;
}

// One value line: "name"=data or @=data.
std::optional<std::pair<QString, Value>> parseValueLine(QStringView line) {
    QString name;
    qsizetype pos = 0;
    if (line.startsWith(QLatin1Char('@'))) {
        pos = 1;
    } else {
        auto quoted = unquote(line, pos);
        if (!quoted)
            return std::nullopt;
        name = std::move(*quoted);
    }
    if (pos >= line.size() || line[pos] != QLatin1Char('='))
        return std::nullopt;
    auto value = parseValue(line.mid(pos + 1));
    if (!value)
        return std::nullopt;
    return std::make_pair(std::move(name), std::move(*value));
}

std::optional<QStringList> parseHeader(QStringView line) {
    if (!line.startsWith(QLatin1Char('[')) || !line.endsWith(QLatin1Char(']')))
        return std::nullopt;
    const QStringList steps = pathSteps(line.mid(1, line.size() - 2).toString());
    if (!validSteps(steps))
        return std::nullopt;
    return steps;
}

// The text of a root's file. A missing file is an empty tree; a file that exists but
// cannot be read is not, so that no write replaces it with an empty tree.
struct RootText {
    QString text;
    bool readable = true;
    bool validUtf8 = true;
    // The file is there and holds nothing but blanks: every write of the store leaves at least
    // its first line, so such a file lost what it held (a crash of its system, a tool that
    // emptied it) and is damaged, not a store without settings.
    bool blank = false;
    QString error; // why a file that is there cannot be read
};

RootText readRoot(Root root) {
    QFile file(rootFilePath(root));
    if (!file.open(QIODevice::ReadOnly))
        return RootText{{}, !file.exists(), true, false, file.errorString()};
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(file.readAll());
    const bool blank = text.trimmed().isEmpty();
    return RootText{std::move(text), true, !decoder.hasError(), blank, {}};
}

// The lines that carry a header or a value: no blank lines, no comments.
QList<QStringView> contentLines(const QString& text) {
    QList<QStringView> lines;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty() && !line.startsWith(QLatin1Char(';')))
            lines.append(line);
    }
    return lines;
}

struct KeyData {
    QStringList steps;
    QList<std::pair<QString, Value>> values;

    void set(const QString& name, const Value& value) {
        for (auto& entry : values)
            if (sameName(entry.first, name)) {
                entry.second = value;
                return;
            }
        values.append({name, value});
    }

    // A value that a file names twice (a hand edit, two spellings of one name) reads as its
    // first line, as a lookup finds it; the write that follows keeps that one.
    void addRead(const QString& name, const Value& value) {
        for (const auto& entry : values)
            if (sameName(entry.first, name))
                return;
        values.append({name, value});
    }

    bool remove(const QString& name) {
        return values.removeIf([&](const auto& entry) { return sameName(entry.first, name); }) > 0;
    }
};

// The whole tree of one root, for writing.
struct Tree {
    QList<KeyData> keys;
    bool damaged = false;

    static Tree parse(const QString& text) {
        Tree tree;
        KeyData* current = nullptr;
        for (QStringView line : contentLines(text)) {
            if (line.startsWith(QLatin1Char('['))) {
                const auto steps = parseHeader(line);
                if (!steps) {
                    tree.damaged = true;
                    current = nullptr;
                    continue;
                }
                current = tree.ensure(*steps);
                continue;
            }
            auto entry = current ? parseValueLine(line) : std::nullopt;
            if (!entry) {
                tree.damaged = true;
                continue;
            }
            current->addRead(entry->first, entry->second);
        }
        return tree;
    }

    KeyData* find(const QStringList& steps) {
        for (KeyData& key : keys)
            if (sameSteps(key.steps, steps))
                return &key;
        return nullptr;
    }

    // Creates the key and its missing parents.
    KeyData* ensure(const QStringList& steps) {
        for (qsizetype n = 1; n < steps.size(); ++n)
            if (!find(steps.mid(0, n)))
                keys.append(KeyData{steps.mid(0, n), {}});
        if (KeyData* key = find(steps))
            return key;
        keys.append(KeyData{steps, {}});
        return &keys.last();
    }

    QString format(Root root) const {
        QString out =
            QLatin1String("; Treva.NET registry: ") + rootFileName(root).chopped(4) + QLatin1Char('\n');
        for (const KeyData& key : keys) {
            out += QLatin1String("\n[") + key.steps.join(QLatin1Char('\\')) + QLatin1String("]\n");
            for (const auto& [name, value] : key.values)
                out += (name.isEmpty() ? QStringLiteral("@") : quote(name)) + QLatin1Char('=') +
                       formatValue(value) + QLatin1Char('\n');
        }
        return out;
    }
};

// Finds one value by scanning the file text for the key's header, without building the
// tree: reads are the common case and must stay cheap.
enum class Lookup { NoKey, NoValue, Found };

// With no name, only tells whether the key exists.
Lookup lookup(const QString& text, const QStringList& steps, const QString* name, Value* found) {
    bool inKey = false;
    bool keySeen = steps.isEmpty();
    for (QStringView line : contentLines(text)) {
        if (line.startsWith(QLatin1Char('['))) {
            const auto header = parseHeader(line);
            inKey = header && sameSteps(*header, steps);
            if (inKey && !name)
                return Lookup::NoValue;
            keySeen = keySeen || inKey;
            continue;
        }
        if (!inKey || !name)
            continue;
        auto entry = parseValueLine(line);
        if (entry && sameName(entry->first, *name)) {
            *found = std::move(entry->second);
            return Lookup::Found;
        }
    }
    return keySeen ? Lookup::NoValue : Lookup::NoKey;
}

bool keyExists(Root root, const QStringList& steps) {
    return lookup(readRoot(root).text, steps, nullptr, nullptr) != Lookup::NoKey;
}

// The open write batches of this thread, and the roots written under them.
// (Plain values: a batch may end as the process exits, after objects of the thread are gone.)
constexpr Root AllRoots[] = {Root::ClassesRoot, Root::CurrentUser, Root::LocalMachine};
thread_local int batchDepth = 0;
thread_local bool unsyncedRoots[std::size(AllRoots)] = {};

// A root's lock: the system's lock on a file beside the root's file that is never written, so
// taking it waits for no disk, at every write of a start-up. Each taker opens the file anew, so
// the lock holds between threads of one process as between processes (the program and the
// add-ins). The system lets it go when its holder ends, however it ends: a lock left by a program
// that died is no lock.
class RootLock {
public:
    explicit RootLock(const QString& path)
        : m_handle(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)),
          m_error(m_handle < 0 ? errno : 0) {}
    ~RootLock() {
        if (m_handle >= 0)
            ::close(m_handle);
    }
    RootLock(const RootLock&) = delete;
    RootLock& operator=(const RootLock&) = delete;

    bool tryLock(int timeoutMs) {
        if (m_handle < 0)
            return false;
        const QDeadlineTimer deadline(timeoutMs);
        while (::flock(m_handle, LOCK_EX | LOCK_NB) != 0) {
            m_error = errno;
            if ((m_error != EWOULDBLOCK && m_error != EINTR) || deadline.hasExpired())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Why it was not taken: the system's error number (EWOULDBLOCK: another holds it still).
    int error() const { return m_error; }

private:
    int m_handle;
    int m_error;
};

thread_local Refusal lastRefusal;

// Notes why a write was refused, for the user to be told; false, as the write's answer.
bool refused(const QString& file, const QString& cause) {
    lastRefusal = Refusal{file, cause};
    return false;
}

// The root's lock, taken; none when it could not be taken in time (noted as a refusal).
std::unique_ptr<RootLock> lockRoot(Root root) {
    const QString path = rootFilePath(root) + QLatin1String(".lock");
    auto lock = std::make_unique<RootLock>(path);
    if (!lock->tryLock(LockTimeoutMs)) {
        refused(path, qt_error_string(lock->error()));
        return nullptr;
    }
    return lock;
}

// Runs a change of the tree under the root's lock, and writes the file when the change
// reports that it changed something. Returns what the change returned, or false when
// the file could not be written, noting why (LastRefusal).
template <typename Change> bool modify(Root root, Change change) {
    const QString folder = Folder();
    if (!PrivateFolder::Make(folder))
        return refused(folder, qt_error_string(errno));
    const auto lock = lockRoot(root);
    if (!lock)
        return false;
    const QString path = rootFilePath(root);
    const RootText current = readRoot(root);
    if (!current.readable)
        return refused(path, current.error);
    Tree tree = Tree::parse(current.text);
    tree.damaged = tree.damaged || !current.validUtf8 || current.blank;
    bool changed = false;
    const bool result = change(tree, changed);
    if (!changed)
        return result;
    if (tree.damaged) {
        const QString keep = path + QLatin1String(".damaged-") +
                             QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
        // The copy holds what the file held, the login and the proxy password among it: it is the
        // user's alone from its making on, whatever the damaged file's mode was.
        QFile damaged(path);
        if (!damaged.open(QIODevice::ReadOnly))
            return refused(path, damaged.errorString());
        QString error;
        if (!WholeFile::Write(keep, damaged.readAll(), error, WholeFile::Durability::Synced,
                              WholeFile::Access::OwnerOnly))
            return refused(keep, error);
        // Reset without a word, the settings would only seem lost: the next start tells where the
        // damaged file is, also when an add-in wrote over it. The list is replaced whole, as the
        // file is: a full disk leaves it as it was, never with part of a path that the next line
        // would run on from. A copy it cannot name goes: the damaged file stays, to be kept aside
        // by the next write.
        QFile untold(untoldCopiesPath(root));
        QByteArray listed;
        if (untold.exists()) {
            if (!untold.open(QIODevice::ReadOnly)) {
                QFile::remove(keep);
                return refused(untold.fileName(), untold.errorString());
            }
            listed = untold.readAll();
            untold.close();
        }
        if (!WholeFile::Write(untold.fileName(), listed + keep.toUtf8() + '\n', error,
                              WholeFile::Durability::Synced, WholeFile::Access::OwnerOnly)) {
            QFile::remove(keep);
            return refused(untold.fileName(), error);
        }
    }
    // Inside a batch the file is not forced to the disk here: the batch's end does that, once.
    const bool batched = batchDepth > 0;
    QString error;
    // The file may hold the login and the proxy password: other users of the machine read none of it.
    if (!WholeFile::Write(path, tree.format(root).toUtf8(), error,
                          batched ? WholeFile::Durability::Unsynced : WholeFile::Durability::Synced,
                          WholeFile::Access::OwnerOnly))
        return refused(path, error);
    if (batched)
        unsyncedRoots[size_t(root)] = true;
    return result;
}

} // namespace

WriteBatch::WriteBatch() {
    ++batchDepth;
}

WriteBatch::~WriteBatch() {
    if (--batchDepth > 0)
        return;
    for (const Root root : AllRoots) {
        if (!std::exchange(unsyncedRoots[size_t(root)], false))
            continue;
        QFile file(rootFilePath(root));
        if (file.open(QIODevice::ReadOnly))
            ::fdatasync(file.handle());
        WholeFile::SyncFolder(rootFilePath(root));
    }
}

Value Value::String(const QString& text) {
    return Value{ValueType::String, text, {}, 0};
}
Value Value::ExpandString(const QString& text) {
    return Value{ValueType::ExpandString, text, {}, 0};
}
Value Value::Binary(const QByteArray& bytes) {
    return Value{ValueType::Binary, {}, bytes, 0};
}
Value Value::DWord(quint32 number) {
    return Value{ValueType::DWord, {}, {}, number};
}

QStringList TakeKeptDamagedFiles() {
    QStringList copies;
    for (const Root root : AllRoots) {
        const QString list = untoldCopiesPath(root);
        if (!QFileInfo::exists(list))
            continue;
        const auto lock = lockRoot(root);
        if (!lock)
            continue;
        QFile file(list);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty())
                copies << QString::fromUtf8(line);
        file.remove();
    }
    return copies;
}

Refusal LastRefusal() {
    return lastRefusal;
}

QString Folder() {
    const QString configured = qEnvironmentVariable("TREVANET_REGISTRY");
    if (!configured.isEmpty())
        return configured;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Treva.NET/registry"));
}

std::optional<Key> Key::Open(Root root, const QString& path) {
    const QStringList steps = pathSteps(path);
    if (!validSteps(steps) || !keyExists(root, steps))
        return std::nullopt;
    return Key(root, path);
}

std::optional<Key> Key::Create(Root root, const QString& path) {
    const QStringList steps = pathSteps(path);
    if (!validSteps(steps))
        return std::nullopt;
    if (steps.isEmpty() || keyExists(root, steps))
        return Key(root, path);
    const bool created = modify(root, [&](Tree& tree, bool& changed) {
        if (!tree.find(steps)) {
            tree.ensure(steps);
            changed = true;
        }
        return true;
    });
    if (!created)
        return std::nullopt;
    return Key(root, path);
}

std::optional<Value> Key::Query(const QString& name) const {
    Value value;
    if (lookup(readRoot(m_root).text, pathSteps(m_path), &name, &value) != Lookup::Found)
        return std::nullopt;
    return value;
}

bool Key::SetValue(const QString& name, const Value& value) const {
    // A value that already reads so is not written again: every write waits for the lock, whose
    // file is forced to the disk, and a start stores many values that have not changed.
    if (Query(name) == value)
        return true;
    const QStringList steps = pathSteps(m_path);
    return modify(m_root, [&](Tree& tree, bool& changed) {
        KeyData* key = steps.isEmpty() ? tree.ensure(steps) : tree.find(steps);
        if (!key)
            return false;
        key->set(name, value);
        changed = true;
        return true;
    });
}

QStringList Key::SubKeyNames() const {
    const QStringList steps = pathSteps(m_path);
    Tree tree = Tree::parse(readRoot(m_root).text);
    QStringList names;
    if (!steps.isEmpty() && !tree.find(steps))
        return names;
    for (const KeyData& key : tree.keys) {
        if (key.steps.size() != steps.size() + 1 || !sameSteps(key.steps.mid(0, steps.size()), steps))
            continue;
        if (!names.contains(key.steps.last(), Qt::CaseInsensitive))
            names.append(key.steps.last());
    }
    return names;
}

QStringList Key::ValueNames() const {
    Tree tree = Tree::parse(readRoot(m_root).text);
    QStringList names;
    if (const KeyData* key = tree.find(pathSteps(m_path)))
        for (const auto& entry : key->values)
            names.append(entry.first);
    return names;
}

bool DeleteTree(Root root, const QString& path) {
    const QStringList steps = pathSteps(path);
    if (steps.isEmpty() || !validSteps(steps))
        return false;
    if (!keyExists(root, steps))
        return true;
    return modify(root, [&](Tree& tree, bool& changed) {
        const qsizetype removed = tree.keys.removeIf([&](const KeyData& key) {
            return key.steps.size() >= steps.size() && sameSteps(key.steps.mid(0, steps.size()), steps);
        });
        changed = removed > 0;
        return true;
    });
}

bool Key::DeleteValue(const QString& name) const {
    const QStringList steps = pathSteps(m_path);
    return modify(m_root, [&](Tree& tree, bool& changed) {
        KeyData* key = tree.find(steps);
        changed = key && key->remove(name);
        return changed;
    });
}

} // namespace Registry
