/*
 * Tests Directories: the program folder from TREVANET_HOME, the database folder made on first use
 * and private to the user, the fallback chain of the user's display name, class ids read from a
 * type-information block inside a library file, and registration checks against paths stored under
 * ClassesRoot. Each test starts from TrevaTest's setup, then the Unicode saving mode is reset.
 * writeLibrary builds a file in the program folder with a known block, and registerServer stores a
 * server path for a class id through Variables.
 */
#include "common/Directories.h"
#include "common/Unicode.h"
#include "common/Variables.h"

#include "tests/support/TrevaTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using Registry::Root;

namespace {

// Fixed ids written into every sample library and expected back from the lookups.
const char LibraryId[] = "{0D8A7E12-3C4B-4F6A-9E21-7B5C2D1A0F34}";
const char BarId[] = "{6A1F0C3E-8B2D-4E57-A9C4-1D3E5F7A9B20}";
const char ConnectId[] = "{B2C4D6E8-1A3B-4C5D-8E7F-9A0B1C2D3E4F}";

class DirectoriesTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        // Runs after the base setup so the reset applies to this test's environment.
        Unicode::ResetSavingMode();
    }

    QString file(const QString& name) const { return QDir(programDir()).filePath(name); }

    // A library file as the linker leaves it: code and data around the type
    // information, and, before it, the reader's own copy of the marker.
    QString writeLibrary(const QString& name) const {
        const QString path = file(name);
        QByteArray bytes("\x7f"
                         "ELF\x02\x01\x01",
                         7);
        bytes += QByteArray(300, '\0');
        // A first copy of the marker with no entries after it. The lookups below still find the
        // ids, so the reader does not stop at this copy. The explicit length keeps the embedded
        // NULs.
        bytes += QByteArray("TREVANET-TYPELIB 1\n\0other read-only data\0", 42);
        bytes += "TREVANET-TYPELIB 1\nlibrary ";
        bytes += LibraryId;
        bytes += "\nclass TrevanetBar ";
        bytes += BarId;
        bytes += "\nclass Connect ";
        bytes += ConnectId;
        // The explicit length keeps the NUL and the low bytes that follow the last entry.
        bytes += QByteArray("\n\0\x01\x02 more code", 14);
        writeFile(path, bytes);
        return path;
    }

    // Stores the server path as the default value ("" name) of the class's InprocServer32 key.
    static void registerServer(const char* classId, const QString& server) {
        EXPECT_TRUE(Variables::RegSetString(Root::ClassesRoot,
                                            QString("CLSID\\%1\\InprocServer32").arg(classId), "", server));
    }
};

// A trailing slash in TREVANET_HOME is dropped, giving the same folder.
TEST_F(DirectoriesTest, ProgramDirComesFromTrevanetHomeWithoutTrailingSlash) {
    EXPECT_EQ(Directories::GetProgramDir(), programDir());
    qputenv("TREVANET_HOME", (programDir() + "/").toLocal8Bit());
    EXPECT_EQ(Directories::GetProgramDir(), programDir());
}

// The folder is absent at first. The first call creates it, and a second call with the folder
// already present still returns the joined path.
TEST_F(DirectoriesTest, DatabasePathCreatesTheArchiveFolderOnFirstUse) {
    ASSERT_FALSE(QFileInfo::exists(file("Databases")));
    EXPECT_EQ(Directories::GetDatabasePath("MyQuestions.xml"), programDir() + "/Databases/MyQuestions.xml");
    EXPECT_TRUE(QFileInfo(file("Databases")).isDir());
    EXPECT_EQ(Directories::GetDatabasePath("NewQuestions.xml"), programDir() + "/Databases/NewQuestions.xml");
}

// The member's archives: a folder the program makes is his alone, whatever his new files' mode.
TEST_F(DirectoriesTest, TheArchiveFolderTheProgramMakesIsTheUsersAlone) {
    // With a umask of 0, a folder made with the default mode would be open to everyone. The 0700
    // result shows the mode is set on creation, and the umask is restored at once.
    const mode_t savedMask = ::umask(0);
    Directories::GetDatabasePath("MyQuestions.xml");
    ::umask(savedMask);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(file("Databases")).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

// Order of precedence: the login name alone, then the registry value overrides it, then the saved
// setting overrides the registry.
TEST_F(DirectoriesTest, UserDisplayNameFallsBackFromSettingToRegistryToLogin) {
    const passwd* user = getpwuid(geteuid());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(Directories::GetUserDisplayName(), QString::fromLocal8Bit(user->pw_name));
    EXPECT_TRUE(Variables::RegSetString(Root::CurrentUser,
                                        "Software\\Microsoft\\User Location Service\\Client", "User Name",
                                        "Located User"));
    EXPECT_EQ(Directories::GetUserDisplayName(), "Located User");
    EXPECT_TRUE(Variables::SaveSetting("General", "UserName", QString::fromUtf8("Jürgen Übersetzer")));
    EXPECT_EQ(Directories::GetUserDisplayName(), QString::fromUtf8("Jürgen Übersetzer"));
}

// An empty class name gives the library's id, class names match in any case, and an unknown class
// or file gives nullopt.
TEST_F(DirectoriesTest, ClassIdsFromTheTypeInformation) {
    const QString library = writeLibrary("libTrevanetBar.so");
    EXPECT_EQ(Directories::GetClassIdFromTypeLib(library, ""), QString(LibraryId));
    EXPECT_EQ(Directories::GetClassIdFromTypeLib(library, "TrevanetBar"), QString(BarId));
    EXPECT_EQ(Directories::GetClassIdFromTypeLib(library, "tREVANETbAR"), QString(BarId));
    EXPECT_EQ(Directories::GetClassIdFromTypeLib(library, "CONNECT"), QString(ConnectId));
    EXPECT_EQ(Directories::GetClassIdFromTypeLib(library, "Missing"), std::nullopt);
    EXPECT_EQ(Directories::GetClassIdFromTypeLib(file("no such file.so"), "TrevanetBar"), std::nullopt);
}

// A library built with the block embedded: both ids must still be found after linking.
TEST_F(DirectoriesTest, TypeInformationSurvivesTheLinker) {
    EXPECT_EQ(Directories::GetClassIdFromTypeLib(TREVA_TYPELIB_SAMPLE, ""),
              QString("{5E1C2A4B-7D3F-4A6E-B8C9-0F1E2D3C4B5A}"));
    EXPECT_EQ(Directories::GetClassIdFromTypeLib(TREVA_TYPELIB_SAMPLE, "sampleaddin"),
              QString("{9A8B7C6D-5E4F-4A3B-8C2D-1E0F9A8B7C6D}"));
}

// The contents hold no marker, a marker with nothing after it, a library line without a valid id,
// and a class without an id. Each gives nullopt with an error naming the file, and registration
// checks report false, with a reason when one is asked for.
TEST_F(DirectoriesTest, FileWithoutTypeInformationIsReportedNotThrown) {
    const QByteArray contents[] = {
        "just bytes",
        "TREVANET-TYPELIB 1\n",
        "TREVANET-TYPELIB 1\nlibrary not-a-guid\n",
        QByteArray("TREVANET-TYPELIB 1\nlibrary {0D8A7E12-3C4B-4F6A-9E21-7B5C2D1A0F34}\nclass NoId\n"),
    };
    const QString broken = file("broken.so");
    for (const QByteArray& bytes : contents) {
        writeFile(broken, bytes);
        QString error;
        EXPECT_EQ(Directories::GetClassIdFromTypeLib(broken, "X", &error), std::nullopt) << bytes.constData();
        EXPECT_TRUE(error.contains("broken.so")) << bytes.constData();
        // The registration check of a dialog's status line gets a plain answer.
        registerServer(LibraryId, broken);
        error.clear();
        EXPECT_FALSE(Directories::IsComponentRegistered(broken, "", &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(Directories::IsComponentRegistered(broken, ""));
    }
    // A later good answer leaves no stale reason behind; a missing file is no error.
    QString error = "stale";
    EXPECT_EQ(Directories::GetClassIdFromTypeLib(writeLibrary("good.so"), "Connect", &error),
              QString(ConnectId));
    // A success clears a reason left over from before, and a missing file gives nullopt with an
    // empty reason.
    EXPECT_EQ(error, "");
    error = "stale";
    EXPECT_EQ(Directories::GetClassIdFromTypeLib(file("missing.so"), "Connect", &error), std::nullopt);
    EXPECT_EQ(error, "");
}

// Registered means the stored path equals this file's path, not merely that some file holds the
// same ids. Registering a copy unregisters the original, and once the copy is deleted its check
// fails too.
TEST_F(DirectoriesTest, RegistrationMustNameExactlyThisFile) {
    const QString library = writeLibrary("libTrevanetBar.so");
    const QString otherCopy = writeLibrary("copy of libTrevanetBar.so");
    EXPECT_FALSE(Directories::IsComponentRegistered(library, "TrevanetBar"));

    registerServer(BarId, library);
    EXPECT_EQ(Directories::GetInprocServerPath(BarId), library);
    // An empty id gives an empty path.
    EXPECT_EQ(Directories::GetInprocServerPath(""), "");
    EXPECT_TRUE(Directories::IsComponentRegistered(library, "trevanetbar"));
    EXPECT_FALSE(Directories::IsComponentRegistered(library, "Connect"));
    EXPECT_FALSE(Directories::IsComponentRegistered(library, "Missing"));
    EXPECT_FALSE(Directories::IsComponentRegistered(otherCopy, "TrevanetBar"));

    registerServer(BarId, otherCopy);
    EXPECT_FALSE(Directories::IsComponentRegistered(library, "TrevanetBar"));
    ASSERT_TRUE(QFile::remove(otherCopy));
    EXPECT_FALSE(Directories::IsComponentRegistered(otherCopy, "TrevanetBar"));
}

} // namespace
