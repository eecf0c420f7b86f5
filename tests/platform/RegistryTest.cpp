#include "platform/Registry.h"
#include "platform/RegistryWrites.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/TrevaTest.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <atomic>
#include <csignal>
#include <optional>
#include <thread>
#include <vector>

using Registry::Key;
using Registry::Root;
using Registry::Value;

namespace {

class RegistryTest : public TrevaTest {
protected:
    QString rootFile(const char* name) const {
        return QDir(registryRoot()).filePath(QString::fromLatin1(name));
    }
};

// A root's lock as another writer (the program, an add-in) holds it while it writes.
class HeldLock {
public:
    explicit HeldLock(const QString& path) : m_file(path) {
        EXPECT_TRUE(m_file.open(QIODevice::ReadWrite));
        EXPECT_EQ(::flock(m_file.handle(), LOCK_EX | LOCK_NB), 0);
    }
    void unlock() { m_file.close(); }

private:
    QFile m_file;
};

TEST_F(RegistryTest, OpenFailsForMissingKeyAndCreateMakesParents) {
    EXPECT_FALSE(Key::Open(Root::CurrentUser, "Software\\Treva.net1\\General"));
    ASSERT_TRUE(Key::Create(Root::CurrentUser, "Software\\Treva.net1\\General"));
    EXPECT_TRUE(Key::Open(Root::CurrentUser, "software\\TREVA.NET1\\general\\"));
    EXPECT_TRUE(Key::Open(Root::CurrentUser, "Software\\Treva.net1"));
    EXPECT_FALSE(Key::Open(Root::LocalMachine, "Software\\Treva.net1"));
}

TEST_F(RegistryTest, ValuesKeepTheirTypeAndCompareNamesWithoutCase) {
    const auto key = Key::Create(Root::CurrentUser, "Software\\Test");
    ASSERT_TRUE(key);
    const struct {
        const char* name;
        Value value;
    } cases[] = {
        {"Text", Value::String(QString::fromUtf8("quote \" backslash \\ line\nbreak tab\t NUL") + QChar(0) +
                               QChar(0x81) + QString::fromUtf8(" \u8A9E \U0001F600") + QChar(0xD800))},
        {"Empty", Value::String({})},
        {"Expand", Value::ExpandString("%HOME%\\bin")},
        {"Binary", Value::Binary(QByteArray::fromHex("ff00ff"))},
        {"NoBytes", Value::Binary({})},
        {"Number", Value::DWord(0xDEADBEEF)},
        {"", Value::String("default value")},
    };
    for (const auto& c : cases)
        ASSERT_TRUE(key->SetValue(c.name, c.value)) << c.name;
    for (const auto& c : cases) {
        const auto read = key->Query(QString::fromLatin1(c.name).toUpper());
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(*read, c.value) << c.name;
    }
    EXPECT_FALSE(key->Query("Missing"));
    ASSERT_TRUE(key->SetValue("TEXT", Value::String("replaced")));
    EXPECT_EQ(key->Query("text")->text, "replaced");
}

TEST_F(RegistryTest, FileIsReadableText) {
    const auto key = Key::Create(Root::CurrentUser, "Software\\Treva.net1\\General");
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->SetValue("SuccessMessage", Value::String("True ")));
    ASSERT_TRUE(key->SetValue("", Value::String(QString::fromUtf8("Gr\u00fc\u00dfe \"quoted\"\n"))));
    ASSERT_TRUE(key->SetValue("Flag", Value::Binary(QByteArray::fromHex("ff05"))));
    ASSERT_TRUE(key->SetValue("Count", Value::DWord(5)));
    EXPECT_EQ(QString::fromUtf8(readFile(rootFile("HKEY_CURRENT_USER.reg"))),
              QString::fromUtf8("; Treva.NET registry: HKEY_CURRENT_USER\n"
                                "\n[Software]\n"
                                "\n[Software\\Treva.net1]\n"
                                "\n[Software\\Treva.net1\\General]\n"
                                "\"SuccessMessage\"=sz:\"True \"\n"
                                "@=sz:\"Gr\u00fc\u00dfe \\\"quoted\\\"\\n\"\n"
                                "\"Flag\"=binary:ff,05\n"
                                "\"Count\"=dword:00000005\n"));
}

mode_t ModeOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 0777;
}

// The file may hold the login and the proxy password: other users of the machine read none of
// it, even where the user's new files are readable by all, and a file written before that was
// readable is no longer after the next write.
TEST_F(RegistryTest, TheSettingsFolderAndFilesAreTheUsersAlone) {
    const QString config = QDir(registryRoot()).filePath("config");
    const QString folder = config + "/Treva.NET/registry";
    qputenv("TREVANET_REGISTRY", folder.toLocal8Bit());
    const mode_t savedMask = ::umask(0);
    const auto key = Key::Create(Root::CurrentUser, "Software\\Treva.NET\\RAS");
    const bool stored = key && key->SetValue("ProxyPassword", Value::String("secret"));
    ::umask(savedMask);
    ASSERT_TRUE(stored);
    for (const QString& made : {config, config + "/Treva.NET", folder})
        EXPECT_EQ(ModeOf(made), 0700u) << made.toStdString();
    const QString file = QDir(folder).filePath("HKEY_CURRENT_USER.reg");
    EXPECT_EQ(ModeOf(file), 0600u);

    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                QFile::ReadOther));
    ASSERT_TRUE(key->SetValue("ProxyUserName", Value::String("anna")));
    EXPECT_EQ(ModeOf(file), 0600u);
    qputenv("TREVANET_REGISTRY", registryRoot().toLocal8Bit());
}

TEST_F(RegistryTest, DeleteValue) {
    const auto key = Key::Create(Root::ClassesRoot, "CLSID\\{X}");
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->SetValue("a", Value::String("1")));
    EXPECT_TRUE(key->DeleteValue("A"));
    EXPECT_FALSE(key->Query("a"));
    EXPECT_FALSE(key->DeleteValue("a"));
    EXPECT_TRUE(Key::Open(Root::ClassesRoot, "CLSID\\{X}"));
}

TEST_F(RegistryTest, SubKeysAndValuesAreListedAndATreeIsDeletedWhole) {
    ASSERT_TRUE(Key::Create(Root::ClassesRoot, "CLSID\\{A}\\InprocServer32"));
    ASSERT_TRUE(Key::Create(Root::ClassesRoot, "CLSID\\{B}"));
    ASSERT_TRUE(Key::Create(Root::ClassesRoot, "CLSIDX"));
    const auto clsid = Key::Open(Root::ClassesRoot, "clsid");
    ASSERT_TRUE(clsid);
    EXPECT_EQ(clsid->SubKeyNames(), QStringList({"{A}", "{B}"}));
    const auto a = Key::Open(Root::ClassesRoot, "CLSID\\{A}");
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->SetValue("", Value::String("x")));
    ASSERT_TRUE(a->SetValue("ProgID", Value::String("y")));
    EXPECT_EQ(a->ValueNames(), QStringList({"", "ProgID"}));

    EXPECT_TRUE(Registry::DeleteTree(Root::ClassesRoot, "clsid\\{a}"));
    EXPECT_FALSE(Key::Open(Root::ClassesRoot, "CLSID\\{A}\\InprocServer32"));
    EXPECT_FALSE(Key::Open(Root::ClassesRoot, "CLSID\\{A}"));
    EXPECT_TRUE(Key::Open(Root::ClassesRoot, "CLSID\\{B}"));
    EXPECT_TRUE(Key::Open(Root::ClassesRoot, "CLSIDX"));
    EXPECT_TRUE(a->SubKeyNames().isEmpty());
    EXPECT_TRUE(a->ValueNames().isEmpty());
    EXPECT_TRUE(Registry::DeleteTree(Root::ClassesRoot, "CLSID\\{A}"));
    EXPECT_FALSE(Registry::DeleteTree(Root::ClassesRoot, ""));
}

TEST_F(RegistryTest, TwoWritersOfOneKeyKeepBothValues) {
    const auto first = Key::Create(Root::CurrentUser, "Software\\Shared");
    const auto second = Key::Create(Root::CurrentUser, "SOFTWARE\\shared");
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(first->SetValue("One", Value::String("1")));
    ASSERT_TRUE(second->SetValue("Two", Value::String("2")));
    EXPECT_EQ(first->Query("Two")->text, "2");
    EXPECT_EQ(second->Query("One")->text, "1");
}

TEST_F(RegistryTest, TwoProcessesWritingOneKeyKeepEveryValue) {
    const int count = 25;
    QProcess first;
    QProcess second;
    first.start(TREVA_REGISTRY_WRITER, {"Software\\Shared", "A", QString::number(count)});
    second.start(TREVA_REGISTRY_WRITER, {"software\\SHARED", "B", QString::number(count)});
    ASSERT_TRUE(first.waitForFinished(60000) && second.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(second.exitCode(), 0);
    const auto key = Key::Open(Root::CurrentUser, "Software\\Shared");
    ASSERT_TRUE(key);
    for (int i = 1; i <= count; ++i) {
        EXPECT_EQ(key->Query(QString("A%1").arg(i)), Value::String(QString::number(i))) << i;
        EXPECT_EQ(key->Query(QString("B%1").arg(i)), Value::String(QString::number(i))) << i;
    }
}

// A start-up holds back the forcing to disk, never the writes: each value is in the file at
// once for the add-ins, a writer in another process keeps its values, and the file stays as
// private as it was.
TEST_F(RegistryTest, WritesInABatchReachTheFileAtOnce) {
    const auto key = Key::Create(Root::CurrentUser, "Software\\Shared");
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->SetValue("Before", Value::String("0")));
    const QString file = rootFile("HKEY_CURRENT_USER.reg");
    const QFileDevice::Permissions privateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(file, privateFile));
    {
        Registry::WriteBatch batch;
        ASSERT_TRUE(key->SetValue("First", Value::String("1")));
        EXPECT_TRUE(readFile(file).contains("\"First\"=sz:\"1\""));
        {
            Registry::WriteBatch inner;
            ASSERT_TRUE(key->SetValue("Second", Value::DWord(2)));
        }
        EXPECT_EQ(key->Query("second"), Value::DWord(2));
        QProcess other;
        other.start(TREVA_REGISTRY_WRITER, {"Software\\Shared", "B", "3"});
        ASSERT_TRUE(other.waitForFinished(60000));
        EXPECT_EQ(other.exitCode(), 0);
        ASSERT_TRUE(key->SetValue("Third", Value::String("3")));
        EXPECT_EQ(key->Query("B3"), Value::String("3"));
        EXPECT_EQ(QFile::permissions(file) & 0x7077, privateFile); // owner, group, others
    }
    for (const char* name : {"Before", "First", "Third", "B1", "B2", "B3"})
        EXPECT_TRUE(key->Query(name)) << name;
    EXPECT_EQ(key->Query("Second"), Value::DWord(2));
    EXPECT_EQ(QDir(registryRoot()).entryList(QDir::Files).filter(".new").size(), 0);
}

// A full disk takes the first bytes of a write and refuses the rest: the file is not replaced by
// the part that was written, and the caller learns that nothing was stored. So it is for a single
// write and for the writes of a start-up batch, which reach the file without waiting for the disk.
TEST_F(RegistryTest, AWriteCutShortByAFullDiskLeavesTheFileWholeAndFails) {
    const auto key = Key::Create(Root::CurrentUser, "Software\\Treva.net1\\General");
    ASSERT_TRUE(key);
    // More than the disk will take.
    for (int i = 1; i <= 200; ++i)
        ASSERT_TRUE(key->SetValue(QString("Setting%1").arg(i), Value::String(QString(40, u'x'))));
    ASSERT_TRUE(key->SetValue("LastSearchID", Value::String("41")));
    const QString file = rootFile("HKEY_CURRENT_USER.reg");
    const QByteArray before = readFile(file);
    ASSERT_GT(before.size(), 4096);
    const QStringList files = QDir(registryRoot()).entryList(QDir::Files | QDir::Hidden);

    for (const bool batched : {false, true}) {
        SCOPED_TRACE(batched ? "in a batch" : "alone");
        bool stored = true;
        {
            std::optional<Registry::WriteBatch> batch;
            if (batched)
                batch.emplace();
            const FileSizeLimit fullDisk(4096);
            ASSERT_TRUE(fullDisk.ok());
            stored = key->SetValue("LastSearchID", Value::String("42"));
        }
        EXPECT_FALSE(stored);
        EXPECT_EQ(readFile(file), before);
        EXPECT_EQ(key->Query("LastSearchID"), Value::String("41"));
        EXPECT_EQ(QDir(registryRoot()).entryList(QDir::Files | QDir::Hidden), files);
    }
}

// The registration worker of an add-in library writes from a thread of its own, through
// the library's own copy of this code, while the program's thread may write too.
TEST_F(RegistryTest, ThreadsWritingOneKeyKeepEveryValue) {
    const int count = 20;
    std::vector<std::thread> writers;
    for (const char* prefix : {"A", "B", "C"})
        writers.emplace_back([prefix] {
            const auto key = Key::Create(Root::ClassesRoot, "CLSID\\Shared");
            for (int i = 1; key && i <= count; ++i)
                key->SetValue(QString::fromLatin1(prefix) + QString::number(i),
                              Value::String(QString::number(i)));
        });
    for (std::thread& writer : writers)
        writer.join();
    const auto key = Key::Open(Root::ClassesRoot, "CLSID\\Shared");
    ASSERT_TRUE(key);
    for (const char* prefix : {"A", "B", "C"})
        for (int i = 1; i <= count; ++i)
            EXPECT_EQ(key->Query(QString::fromLatin1(prefix) + QString::number(i)),
                      Value::String(QString::number(i)))
                << prefix << i;
}

// The lock is a file, so it also holds between threads that share no other state: a
// thread's write waits while another thread of the process holds the root's lock.
TEST_F(RegistryTest, AWriteWaitsForTheLockHeldByAnotherThread) {
    const auto key = Key::Create(Root::ClassesRoot, "CLSID\\Waiting");
    ASSERT_TRUE(key);
    HeldLock lock(rootFile("HKEY_CLASSES_ROOT.reg.lock"));
    std::atomic<bool> written = false;
    std::thread writer([&] { written = key->SetValue("Late", Value::String("1")); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(written);
    EXPECT_FALSE(key->Query("Late"));
    lock.unlock();
    writer.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(key->Query("Late"), Value::String("1"));
}

// Storing the value a key already holds changes nothing and needs no lock: it succeeds at once
// while another writer holds the lock, and leaves the file as it was.
TEST_F(RegistryTest, StoringTheSameValueAgainNeedsNoLock) {
    const auto key = Key::Create(Root::CurrentUser, "Software\\Same");
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->SetValue("Kept", Value::String("1")));
    const QString file = rootFile("HKEY_CURRENT_USER.reg");
    const QDateTime written = QDateTime::currentDateTimeUtc().addSecs(-60);
    {
        QFile touched(file);
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite) &&
                    touched.setFileTime(written, QFileDevice::FileModificationTime));
    }
    HeldLock lock(rootFile("HKEY_CURRENT_USER.reg.lock"));
    EXPECT_TRUE(key->SetValue("kept", Value::String("1")));
    EXPECT_EQ(QFileInfo(file).lastModified(), written);
    lock.unlock();
    ASSERT_TRUE(key->SetValue("Kept", Value::DWord(1)));
    EXPECT_EQ(key->Query("Kept"), Value::DWord(1));
}

// The lock is the system's lock on a file that no writer ever writes, so taking it waits for no
// disk. A writer killed while it holds the lock (here a child process, killed outright) holds it
// no more: a later write takes it at once. A lock file left by an earlier version, with content
// and of any age, is no lock either.
TEST_F(RegistryTest, ALockLeftByAKilledWriterDoesNotHoldBackLaterWrites) {
    const auto key = Key::Create(Root::CurrentUser, "Software\\Treva.NET\\General");
    ASSERT_TRUE(key);
    const QString lockFile = rootFile("HKEY_CURRENT_USER.reg.lock");
    const QByteArray path = QFile::encodeName(lockFile);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int handle = ::open(path.constData(), O_RDWR | O_CREAT, 0600);
        if (handle < 0 || ::flock(handle, LOCK_EX) != 0)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    QFile probe(lockFile);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!probe.isOpen() && !probe.open(QIODevice::ReadOnly))
                return false;
            if (::flock(probe.handle(), LOCK_EX | LOCK_NB) == 0) {
                ::flock(probe.handle(), LOCK_UN);
                return false;
            }
            return true;
        },
        5000));
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);

    EXPECT_TRUE(key->SetValue("AfterCrash", Value::String("1")));
    EXPECT_EQ(key->Query("AfterCrash"), Value::String("1"));
    EXPECT_EQ(QFileInfo(lockFile).size(), 0);

    writeFile(lockFile, "4242\nTrevanet\nhost\n");
    EXPECT_TRUE(key->SetValue("AfterOldLock", Value::String("1")));
    EXPECT_EQ(key->Query("AfterOldLock"), Value::String("1"));
}

TEST_F(RegistryTest, DamagedFileReadsAsMissingValuesAndIsKeptBeforeAWrite) {
    const QByteArray garbage =
        "[Software\\Good]\n\"Fine\"=sz:\"yes\"\n\"Broken\"=sz:\"no end\n\x01\xff garbage\n"
        "\"Bad\"=dword:xyz\n[Unclosed\n\"Lost\"=sz:\"x\"\n";
    writeFile(rootFile("HKEY_CURRENT_USER.reg"), garbage);
    // As an earlier version left it: readable by every user.
    ASSERT_TRUE(
        QFile::setPermissions(rootFile("HKEY_CURRENT_USER.reg"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    const auto key = Key::Open(Root::CurrentUser, "Software\\Good");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->Query("Fine")->text, "yes");
    EXPECT_FALSE(key->Query("Broken"));
    EXPECT_FALSE(key->Query("Bad"));
    EXPECT_FALSE(Key::Open(Root::CurrentUser, "Unclosed"));

    ASSERT_TRUE(key->SetValue("New", Value::String("value")));
    EXPECT_EQ(key->Query("Fine")->text, "yes");
    EXPECT_EQ(key->Query("New")->text, "value");
    const QStringList kept =
        QDir(registryRoot()).entryList({"HKEY_CURRENT_USER.reg.damaged-2*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readFile(QDir(registryRoot()).filePath(kept.first())), garbage);
    // The copy may hold the old login: it is the user's alone, as the list that tells it.
    for (const QString& file :
         {QDir(registryRoot()).filePath(kept.first()), rootFile("HKEY_CURRENT_USER.reg.damaged-untold")})
        EXPECT_EQ(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser),
                  QFile::ReadOwner | QFile::WriteOwner)
            << file.toStdString();
}

// A damaged file replaced by a write is to be told, with the copy that keeps it, once; whichever
// process wrote over it (here an add-in's stand-in), and only for a file that was damaged.
TEST_F(RegistryTest, AKeptDamagedFileIsGivenOnceToBeTold) {
    ASSERT_TRUE(Key::Create(Root::CurrentUser, "Software\\Good")->SetValue("Fine", Value::String("yes")));
    EXPECT_EQ(Registry::TakeKeptDamagedFiles(), QStringList());

    const QByteArray garbage = "[Software\\Good]\n\x01\xff garbage\n";
    writeFile(rootFile("HKEY_CURRENT_USER.reg"), garbage);
    QProcess addin;
    addin.start(TREVA_REGISTRY_WRITER, {"Software\\Shared", "A", "2"});
    ASSERT_TRUE(addin.waitForFinished(60000));
    EXPECT_EQ(addin.exitCode(), 0);

    const QStringList kept = Registry::TakeKeptDamagedFiles();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept.first().startsWith(rootFile("HKEY_CURRENT_USER.reg.damaged-")))
        << kept.first().toStdString();
    EXPECT_EQ(readFile(kept.first()), garbage);
    EXPECT_EQ(Registry::TakeKeptDamagedFiles(), QStringList());
}

// A file that is there but holds nothing lost what it held: the first write keeps it aside, to be
// told, as a damaged one, whatever blanks, byte-order mark or zero bytes a crash or a tool left in
// it. A missing file is a store that holds nothing yet.
TEST_F(RegistryTest, AnEmptyFileIsDamagedAndAMissingOneIsNot) {
    ASSERT_TRUE(Key::Create(Root::CurrentUser, "Software\\Good")->SetValue("Fine", Value::String("yes")));
    EXPECT_EQ(Registry::TakeKeptDamagedFiles(), QStringList());

    for (const QByteArray& empty : {QByteArray(), QByteArray(" \n\t\r\n\f\v"), QByteArray("\xEF\xBB\xBF"),
                                    QByteArray("\xEF\xBB\xBF\r\n \r\n"), QByteArray(4096, '\0')}) {
        SCOPED_TRACE(empty.toHex().left(40).toStdString());
        writeFile(rootFile("HKEY_CURRENT_USER.reg"), empty);
        EXPECT_FALSE(Key::Open(Root::CurrentUser, "Software\\Good"));
        ASSERT_TRUE(
            Key::Create(Root::CurrentUser, "Software\\Good")->SetValue("Fine", Value::String("again")));
        const QStringList kept = Registry::TakeKeptDamagedFiles();
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(kept.first().startsWith(rootFile("HKEY_CURRENT_USER.reg.damaged-")))
            << kept.first().toStdString();
        EXPECT_EQ(readFile(kept.first()), empty);
        EXPECT_EQ(Key::Open(Root::CurrentUser, "Software\\Good")->Query("Fine")->text, "again");
        ASSERT_TRUE(QFile::remove(kept.first()));
    }
}

// The disk fills up while a damaged file is set aside: the write is refused with the file and the
// cause, and once there is room the copy kept is told by its own path, complete, which holds what
// the damaged file held.
TEST_F(RegistryTest, ADamagedFileSetAsideOnAFullDiskIsToldByAPathThatIsThere) {
    const QByteArray damaged = "[Software\\Good]\n\"Fine\"=sz:\"yes\n";
    writeFile(rootFile("HKEY_CURRENT_USER.reg"), damaged);
    {
        // Room for the copy, not for the line that tells where it is.
        const FileSizeLimit fullDisk(qMax<rlim_t>(damaged.size(), 64));
        ASSERT_TRUE(fullDisk.ok());
        EXPECT_FALSE(Key::Create(Root::CurrentUser, "Software\\Good")->SetValue("Fine", Value::String("x")));
        EXPECT_EQ(Registry::LastRefusal().cause, qt_error_string(EFBIG));
    }
    ASSERT_TRUE(Key::Create(Root::CurrentUser, "Software\\Good")->SetValue("Fine", Value::String("again")));
    const QStringList kept = Registry::TakeKeptDamagedFiles();
    ASSERT_FALSE(kept.isEmpty());
    for (const QString& copy : kept) {
        EXPECT_TRUE(QFileInfo(copy).isFile()) << copy.toStdString();
        EXPECT_EQ(readFile(copy), damaged) << copy.toStdString();
    }
}

// A file an editor saved with a byte-order mark before its first line holds what it held: its
// values read, and a write keeps them without setting the file aside.
TEST_F(RegistryTest, AByteOrderMarkBeforeTheFirstLineIsNoDamage) {
    writeFile(rootFile("HKEY_CURRENT_USER.reg"), "\xEF\xBB\xBF[Software\\Good]\r\n\"Fine\"=sz:\"yes\"\r\n");
    const auto key = Key::Open(Root::CurrentUser, "Software\\Good");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->Query("Fine")->text, "yes");
    ASSERT_TRUE(key->SetValue("Other", Value::String("too")));
    EXPECT_EQ(Registry::TakeKeptDamagedFiles(), QStringList());
    EXPECT_EQ(key->Query("Fine")->text, "yes");
    EXPECT_EQ(key->Query("Other")->text, "too");
}

// A value named twice in the file (found by fuzzing: it read as the first line, and the next write
// kept the second) reads the same before and after a write of another value.
TEST_F(RegistryTest, AValueNamedTwiceKeepsWhatItReadsAcrossAWrite) {
    writeFile(rootFile("HKEY_CURRENT_USER.reg"), "[software\\treva.NET1\\general]\r\n\"a\"=sz:\"first\"\r\n"
                                                 "\"A\"=sz:\"second\"\r\n[Software\\Treva.net1\\General]\r\n"
                                                 "\"a\"=sz:\"third\"\r\n");
    const auto key = Key::Open(Root::CurrentUser, "Software\\Treva.net1\\General");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->Query("A")->text, "first");
    ASSERT_TRUE(key->SetValue("Other", Value::DWord(1)));
    EXPECT_EQ(key->Query("A")->text, "first");
}

TEST_F(RegistryTest, UnreadableFileIsNeverReplaced) {
    // A folder in the file's place cannot be read as a file, even by the superuser.
    ASSERT_TRUE(QDir(registryRoot()).mkdir("HKEY_CURRENT_USER.reg"));
    EXPECT_FALSE(Key::Create(Root::CurrentUser, "Software\\X"));
    EXPECT_TRUE(QFileInfo(rootFile("HKEY_CURRENT_USER.reg")).isDir());
    const auto root = Key::Open(Root::CurrentUser, "");
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->SetValue("x", Value::String("y")));
}

TEST_F(RegistryTest, UnwritableFolderRefusesWrites) {
    // A folder below a plain file cannot be created, even by the superuser.
    writeFile(rootFile("plain"), "x");
    qputenv("TREVANET_REGISTRY", rootFile("plain/registry").toLocal8Bit());
    EXPECT_FALSE(Key::Create(Root::CurrentUser, "Software\\X"));
    EXPECT_FALSE(Key::Open(Root::CurrentUser, "Software\\X"));
    EXPECT_TRUE(Key::Open(Root::CurrentUser, ""));
}

} // namespace
