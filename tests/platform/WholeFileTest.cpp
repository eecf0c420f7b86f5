#include "platform/WholeFile.h"

#include "platform/Registry.h"
#include "platform/RegistryWrites.h"
#include "tests/support/TrevaTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// What the file a test watches held at each sync of its folder, in order.
QString watchedFile;
QList<QByteArray> heldAtFolderSync;

} // namespace

// Every sync of the test program passes here, so that a test sees what was in place when a folder
// was synced; then the system's own sync runs.
extern "C" int fsync(int fd) {
    static const auto system = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    if (!watchedFile.isEmpty()) {
        const QString synced = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
        if (synced == QFileInfo(watchedFile).absolutePath()) {
            QFile file(watchedFile);
            heldAtFolderSync << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)"));
        }
    }
    return system(fd);
}

namespace {

class WholeFileTest : public TrevaTest {
protected:
    QString path(const QString& name) const { return QDir(programDir()).filePath(name); }
};

// A write killed before it could put its new file in place leaves that file beside the target, as
// large as the target: the next write or load of the target removes it, and only what is such a
// leftover of that target and no live writer still writes.
TEST_F(WholeFileTest, LeftoversOfKilledWritesGoWhenTheFileIsNextWrittenOrLoaded) {
    const struct {
        const char* name;
        bool removed;
    } files[] = {
        {"Archive.xml.new-1a2b3c4d5e", true}, {"Archive.xml.new-z", true},
        {"Archive.xml.new-held", false}, // its writer still writes it
        {"Other.xml.new-1a2b3c4d5e", false},  {"Archive.xml.new-notes.txt", false},
        {"Archive.xml.new-", false},          {"Archive.xml OLD", false},
        {"Archive.xml.new-1A2B", false},
    };
    for (const bool byWrite : {true, false}) {
        SCOPED_TRACE(byWrite ? "written" : "loaded");
        for (const auto& file : files)
            writeFile(path(file.name), "left over");
        QFile writer(path("Archive.xml.new-held"));
        ASSERT_TRUE(writer.open(QIODevice::ReadWrite));
        ASSERT_EQ(::flock(writer.handle(), LOCK_EX | LOCK_NB), 0);

        if (byWrite) {
            QString error;
            ASSERT_TRUE(WholeFile::Write(path("Archive.xml"), "<treva/>", error)) << error.toStdString();
        } else {
            WholeFile::RemoveLeftovers(path("Archive.xml"));
        }

        for (const auto& file : files)
            EXPECT_EQ(QFile::exists(path(file.name)), !file.removed) << file.name;
        writer.close();
        WholeFile::RemoveLeftovers(path("Archive.xml"));
        EXPECT_FALSE(QFile::exists(path("Archive.xml.new-held")));
    }
    EXPECT_EQ(readFile(path("Archive.xml")), "<treva/>");
}

} // namespace

namespace {

// A file put in place by its rename is an entry of its folder: the folder is synced after the
// rename, so that a power cut keeps the new file, for a synced write and for the settings' batched
// writes at the batch's end; an unsynced write leaves it to its caller.
TEST_F(WholeFileTest, TheFolderIsSyncedOnceTheNewFileIsInPlace) {
    watchedFile = path("Archive.xml");
    heldAtFolderSync.clear();
    QString error;
    ASSERT_TRUE(WholeFile::Write(watchedFile, "first", error)) << error.toStdString();
    EXPECT_EQ(heldAtFolderSync, QList<QByteArray>{"first"});

    heldAtFolderSync.clear();
    ASSERT_TRUE(WholeFile::Write(watchedFile, "second", error, WholeFile::Durability::Unsynced));
    EXPECT_TRUE(heldAtFolderSync.isEmpty());

    // The settings: each write alone, and a batch of them at its end.
    const std::optional<Registry::Key> key =
        Registry::Key::Create(Registry::Root::CurrentUser, "Software\\Test");
    ASSERT_TRUE(key.has_value());
    watchedFile = QDir(Registry::Folder()).filePath("HKEY_CURRENT_USER.reg");
    heldAtFolderSync.clear();
    ASSERT_TRUE(key->SetValue("One", Registry::Value::String("alone")));
    ASSERT_EQ(heldAtFolderSync.size(), 1);
    EXPECT_TRUE(heldAtFolderSync[0].contains("alone"));
    heldAtFolderSync.clear();
    {
        const Registry::WriteBatch batch;
        ASSERT_TRUE(key->SetValue("Two", Registry::Value::String("batched")));
        EXPECT_TRUE(heldAtFolderSync.isEmpty());
    }
    ASSERT_EQ(heldAtFolderSync.size(), 1);
    EXPECT_TRUE(heldAtFolderSync[0].contains("batched"));
    watchedFile.clear();
}

} // namespace
