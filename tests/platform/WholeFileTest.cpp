#include "platform/WholeFile.h"

#include "tests/support/TrevaTest.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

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
