#include "platform/WholeFile.h"

#include "platform/Registry.h"
#include "platform/RegistryWrites.h"
#include "tests/support/FolderSyncs.h"
#include "tests/support/TrevaTest.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <gtest/gtest.h>

#include <optional>
#include <sys/file.h>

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
    FolderSyncs::Watch(path("Archive.xml"));
    QString error;
    ASSERT_TRUE(WholeFile::Write(path("Archive.xml"), "first", error)) << error.toStdString();
    EXPECT_EQ(FolderSyncs::held, QList<QByteArray>{"first"});

    FolderSyncs::held.clear();
    ASSERT_TRUE(WholeFile::Write(path("Archive.xml"), "second", error, WholeFile::Durability::Unsynced));
    EXPECT_TRUE(FolderSyncs::held.isEmpty());

    // The settings: each write alone, and a batch of them at its end.
    const std::optional<Registry::Key> key =
        Registry::Key::Create(Registry::Root::CurrentUser, "Software\\Test");
    ASSERT_TRUE(key.has_value());
    FolderSyncs::Watch(QDir(Registry::Folder()).filePath("HKEY_CURRENT_USER.reg"));
    ASSERT_TRUE(key->SetValue("One", Registry::Value::String("alone")));
    ASSERT_EQ(FolderSyncs::held.size(), 1);
    EXPECT_TRUE(FolderSyncs::held[0].contains("alone"));
    FolderSyncs::held.clear();
    {
        const Registry::WriteBatch batch;
        ASSERT_TRUE(key->SetValue("Two", Registry::Value::String("batched")));
        EXPECT_TRUE(FolderSyncs::held.isEmpty());
    }
    ASSERT_EQ(FolderSyncs::held.size(), 1);
    EXPECT_TRUE(FolderSyncs::held[0].contains("batched"));
    FolderSyncs::Watch({});
}

} // namespace
