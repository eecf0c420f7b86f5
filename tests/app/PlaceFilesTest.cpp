// The program folder that scripts/try lays out, laid out again over a kept folder while the hosts
// started beside the earlier try still run with the add-in libraries they loaded from it.
#include "tests/support/MappedFile.h"
#include "tests/support/TrevaTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

class PlaceFiles : public TrevaTest {
protected:
    // Writes a file of the build, making its folder.
    void Build(const QString& relativePath, const QByteArray& content) {
        const QString path = built + "/" + relativePath;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        writeFile(path, content);
    }

    const QString built = programDir() + "/build";
    const QString installed = programDir() + "/try";
};

TEST_F(PlaceFiles, ALibraryARunningHostLoadedIsReplacedNotWrittenInto) {
    Build("Trevanet", "new program");
    ASSERT_TRUE(QFile::setPermissions(built + "/Trevanet",
                                      QFile::permissions(built + "/Trevanet") | QFile::ExeOwner));
    Build("Add-ins/IE/TrevanetBar.so", "new library");
    Build("Add-ins/Word/XP/TrevaNET.so", "new word library");
    const QString library = installed + "/Add-ins/IE/TrevanetBar.so";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(library).path()));
    writeFile(library, "old library");
    const MappedFile loaded(library);
    ASSERT_TRUE(loaded.IsMapped());

    QProcess script;
    script.start(TREVA_SOURCE_DIR "/scripts/place-files",
                 {installed, built + "/Trevanet", built + "/Add-ins"});
    ASSERT_TRUE(script.waitForFinished(10000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();

    EXPECT_EQ(loaded.Content(), "old library");
    EXPECT_TRUE(loaded.LeftItsPath());
    EXPECT_EQ(readFile(library), "new library");
    EXPECT_EQ(readFile(installed + "/Add-ins/Word/XP/TrevaNET.so"), "new word library");
    EXPECT_EQ(readFile(installed + "/Trevanet"), "new program");
    EXPECT_TRUE(QFileInfo(installed + "/Trevanet").isExecutable());
    // Nothing is left beside the files.
    EXPECT_EQ(QDir(installed + "/Add-ins/IE").entryList(QDir::Files | QDir::Hidden),
              QStringList{"TrevanetBar.so"});
}

} // namespace
