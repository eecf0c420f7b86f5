/*
 * Checks how GetWordFolders finds Word's install roots and start-up folder from registry values
 * and the application-data folder. The fixture writes per-user values under the Options keys and
 * per-machine Path values under InstallRoot. folder() creates real directories under the program
 * directory, because a STARTUP-PATH only counts when its folder exists. StartupFolder runs a table
 * of cases and calls clearState before each arrange, so keys and folders made by one case do not
 * leak into the next.
 */
#include "desktop/GetWordFolders.h"

#include "tests/desktop/DesktopTest.h"

#include <QDir>

#include <functional>

using Registry::Key;
using Registry::Root;
using Registry::Value;

namespace {

class GetWordFoldersTest : public DesktopTest {
protected:
    // A failed ASSERT_TRUE inside this void helper returns only from the helper, not from the
    // test.
    static void setUserValue(const QString& keyPath, const QString& name, const Value& value) {
        const auto key = Key::Create(Root::CurrentUser, keyPath);
        ASSERT_TRUE(key && key->SetValue(name, value));
    }

    static void setStartupPath(const char* version, const Value& value) {
        setUserValue(QString("Software\\Microsoft\\Office\\%1\\Word\\Options").arg(version), "STARTUP-PATH",
                     value);
    }

    static void setInstallRoot(const char* version, const QString& path) {
        const auto key = Key::Create(
            Root::LocalMachine, QString("SOFTWARE\\Microsoft\\Office\\%1\\Word\\InstallRoot").arg(version));
        ASSERT_TRUE(key && key->SetValue("Path", Value::String(path)));
    }

    // Creates the folder and returns its path, so a STARTUP-PATH can point at a folder that
    // exists.
    QString folder(const QString& name) const {
        const QString path = programDir() + "/" + name;
        QDir().mkpath(path);
        return path;
    }

    QString appDataStartup() const { return appDataDir() + "/Microsoft/Word/Startup"; }
};

TEST_F(GetWordFoldersTest, StartupFolder) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<QString()> expected;
    };
    const Case cases[] = {
        {"no Word, no application-data startup folder", [] {}, [] { return QString(); }},
        {"no Word: the application-data fallback when it exists", [this] { QDir().mkpath(appDataStartup()); },
         [this] { return appDataStartup(); }},
        {"11.0 without STARTUP-PATH takes the application-data folder",
         [this] {
             setInstallRoot("11.0", "/opt/office");
             setUserValue("Software\\Microsoft\\Office\\11.0\\Word\\Options", "Other", Value::String("x"));
             QDir().mkpath(appDataStartup());
         },
         [this] { return appDataStartup(); }},
        {"11.0's STARTUP-PATH, without its final separator",
         [this] { setStartupPath("11.0", Value::String(folder("Word11") + "/")); },
         [this] { return programDir() + "/Word11"; }},
        {"a STARTUP-PATH whose folder was deleted gives nothing",
         [this] {
             // This path is never created, so even though the application-data folder exists the
             // result is empty, not the fallback.
             setStartupPath("11.0", Value::String(programDir() + "/gone"));
             QDir().mkpath(appDataStartup());
         },
         [] { return QString(); }},
        {"an expandable STARTUP-PATH is used unexpanded",
         [this] { setStartupPath("11.0", Value::ExpandString(folder("%APPDATA%") + "/")); },
         [this] { return programDir() + "/%APPDATA%"; }},
        {"11.0 decides before 9.0, falling back to application data",
         [this] {
             // Only 9.0 has a STARTUP-PATH, yet the result is the application-data folder: 9.0's
             // value is not consulted here.
             setStartupPath("9.0", Value::String(folder("Word9")));
             QDir().mkpath(appDataStartup());
         },
         [this] { return appDataStartup(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearState();
        c.arrange();
        EXPECT_EQ(GetWordFolders::GetWordStartupFolder(), c.expected());
    }
}

TEST_F(GetWordFoldersTest, InstallRootsAndStartupPaths) {
    // With no InstallRoot keys each getter gives "". Setting 10.0 then changes only
    // GetWordInstallRoot10.
    EXPECT_EQ(GetWordFolders::GetWordInstallRoot9(), "");
    EXPECT_EQ(GetWordFolders::GetWordInstallRoot10(), "");
    EXPECT_EQ(GetWordFolders::GetWordInstallRoot11(), "");
    setInstallRoot("10.0", "/opt/officexp");
    EXPECT_EQ(GetWordFolders::GetWordInstallRoot10(), "/opt/officexp");
    EXPECT_EQ(GetWordFolders::GetWordInstallRoot9(), "");

    // The application-data folder is returned with a trailing "/".
    EXPECT_EQ(GetWordFolders::GetAppDataFolder(), appDataDir() + "/");
    setStartupPath("8.0", Value::String("/word97/startup"));
    EXPECT_EQ(GetWordFolders::GetStartupPath8(), "/word97/startup");
    setStartupPath("10.0", Value::String(""));
    // An empty STARTUP-PATH for 10.0 gives the application-data start-up path, which this test
    // never creates.
    EXPECT_EQ(GetWordFolders::GetStartupPath10(), appDataStartup());
}

TEST_F(GetWordFoldersTest, QueryRegValueByType) {
    const QString path = "Software\\Values";
    setUserValue(path, "Text", Value::String("plain"));
    setUserValue(path, "Expand", Value::ExpandString("%HOME%/x"));
    setUserValue(path, "Number", Value::DWord(42));
    setUserValue(path, "Bytes", Value::Binary("\x01\x02"));
    const auto key = Key::Open(Root::CurrentUser, path);
    ASSERT_TRUE(key);

    QVariant value;
    // String and expandable values come back as the same text, unexpanded; a DWORD comes back as a
    // number.
    EXPECT_EQ(GetWordFolders::QueryRegValue(*key, "Text", value), GetWordFolders::QuerySucceeded);
    EXPECT_EQ(value, QVariant("plain"));
    EXPECT_EQ(GetWordFolders::QueryRegValue(*key, "Expand", value), GetWordFolders::QuerySucceeded);
    EXPECT_EQ(value, QVariant("%HOME%/x"));
    EXPECT_EQ(GetWordFolders::QueryRegValue(*key, "Number", value), GetWordFolders::QuerySucceeded);
    EXPECT_EQ(value.toUInt(), 42u);
    // Another type leaves the value as it was.
    EXPECT_EQ(GetWordFolders::QueryRegValue(*key, "Bytes", value), GetWordFolders::QueryUnsupportedType);
    EXPECT_EQ(value.toUInt(), 42u);
    // A missing value resets the output to an invalid QVariant, unlike an unsupported type.
    EXPECT_EQ(GetWordFolders::QueryRegValue(*key, "Missing", value), GetWordFolders::QueryValueMissing);
    EXPECT_FALSE(value.isValid());

    // A missing key gives an invalid QVariant, not an empty string.
    EXPECT_FALSE(GetWordFolders::GetUserRegValue("Software\\Nothing", "Text").isValid());
    EXPECT_EQ(GetWordFolders::GetUserRegValue(path, "Text"), QVariant("plain"));
}

} // namespace
