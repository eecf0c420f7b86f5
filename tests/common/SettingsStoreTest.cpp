/*
 * Tests the settings store through Variables and Unicode. Each test settles the saving mode with
 * DetermineSavingMode, writes with SaveSetting or RegSetString, then reads back either through
 * GetSetting or as raw registry text. The checks cover type conversions, escaping, mode markers
 * and refused writes. The fixture resets the saving mode before and after every test, and
 * restart() imitates a new process start by resetting and settling the mode again from the stored
 * marker. Refusals come from refuseSettingsWrites, a folder that cannot be made, or a
 * FileSizeLimit; the tests check that the caller learns of the refusal and that earlier values
 * stay.
 */
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Unicode.h"
#include "common/Variables.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>

using Registry::Root;

namespace {

// Raw key under which the default store's "General" section lands, so rawValue can inspect what
// SaveSetting("General", ...) stored.
const QString StoreGeneral = QStringLiteral("Software\\Treva.net1\\General");

// Reads the stored text directly, without GetSetting's unescaping, mode decoding or type
// conversion, so tests can see the stored form, such as mode 0's added blank.
QString rawValue(const QString& key, const QString& name) {
    return Variables::RegReadValue(Root::CurrentUser, key, name);
}

class SettingsStoreTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        // Resetting here keeps a mode settled by an earlier test from deciding this one; TearDown
        // resets again for the next.
        Unicode::ResetSavingMode();
    }
    void TearDown() override {
        Unicode::ResetSavingMode();
        TrevaTest::TearDown();
    }

    // Restarts the process's store: the mode is settled anew from the marker.
    static void restart() {
        Unicode::ResetSavingMode();
        // Passing false means the trial round trip is not forced, so when a marker is present the
        // mode comes from it without a new trial.
        Unicode::DetermineSavingMode(false);
    }

    // A store that has settled on mode 1 (a registry that could not keep UTF-7 would
    // have chosen it): its marker is U+0001.
    static void enterModeOne() {
        Unicode::ResetSavingMode();
        // The marker is written after the reset, before any mode is settled; restart must then
        // read it as mode 1, and the ASSERT stops a caller that depends on mode 1 if it does not.
        EXPECT_TRUE(Variables::SaveSetting("General", "SavingMode", QString(QChar(1))));
        restart();
        ASSERT_EQ(Unicode::SavingMode(), 1);
    }

    // Points the store at a folder that cannot be created.
    void makeStoreUnwritable() {
        // A regular file named "plain" is made, and the store is pointed at "plain/registry": no
        // folder can be created below a regular file, so every write of the store fails.
        const QString plain = QDir(registryRoot()).filePath("plain");
        writeFile(plain, "x");
        qputenv("TREVANET_REGISTRY", (plain + "/registry").toLocal8Bit());
    }
};

// A never-written code-11 value takes its default "True" and comes back as a real Bool, not as
// text.
TEST_F(SettingsStoreTest, SuccessMessageIsTrueOnAFreshStore) {
    Unicode::DetermineSavingMode(false);
    const QVariant value = Variables::GetSetting(11, "General", "SuccessMessage", "True");
    EXPECT_EQ(value.typeId(), QMetaType::Bool);
    EXPECT_TRUE(value.toBool());
}

QDateTime utc(const QDate& date, const QTime& time) {
    return QDateTime(date, time, Qt::UTC);
}
QVariant i16(int n) {
    return QVariant::fromValue(qint16(n));
}
QVariant u8(int n) {
    return QVariant::fromValue(quint8(n));
}

// One table row: the type code for GetSetting, the text saved first (skipped when null), the
// default text, and the expected QVariant, whose type is checked as well as its value.
struct TypeCase {
    int code;
    const char* stored; // nullptr: never written
    const char* defaultText;
    QVariant expected;
};

TEST_F(SettingsStoreTest, EveryTypeCodeWithItsFallbacks) {
    // The date read for a missing or unconvertible code-7 value with an empty default; a time-only
    // text such as "13:05" also lands on this day.
    const QDateTime dayZero(QDate(1899, 12, 30), QTime(0, 0));
    // Worked rows: code 2 rounds halves to even (2.5→2, 3.5→4, -2.5→-2), and 40000 is outside
    // qint16, so the default 9 is used. Code 17's 256 is outside quint8 and gives default 1, while
    // -1 gives 0 with an empty default. Code 6 rounds 1.23456 to 1.2346. Code 11 reads "0" as
    // false and other numbers as true, but "yes" fails and takes the default "True".
    const TypeCase cases[] = {
        // never written: the default converted
        {11, nullptr, "True", true},
        {3, nullptr, "-1", qint32(-1)},
        {8, nullptr, "", QString()},
        {8, nullptr, "remote control", QString("remote control")},
        {12, nullptr, "ignored", QString()},
        {2, nullptr, "", i16(0)},
        {4, nullptr, "1.5", 1.5f},
        {5, nullptr, "", 0.0},
        {6, nullptr, "2.5", 2.5},
        {7, nullptr, "", dayZero},
        {14, nullptr, "", 0.0},
        {17, nullptr, "", u8(0)},
        // stored and empty reads like missing, except code 12
        {3, "", "7", qint32(7)},
        {11, "", "", false},
        {8, "", "fallback", QString("fallback")},
        {12, "", "ignored", QString()},
        {12, "  ", "ignored", QString("  ")},
        // unconvertible: the default, then false or 0
        {3, "abc", "7", qint32(7)},
        {3, "abc", "", qint32(0)},
        {3, "abc", "xyz", qint32(0)},
        {11, "abc", "", false},
        {11, "abc", "True", true},
        {4, "abc", "", 0.0f},
        {7, "abc", "", dayZero},
        {17, "abc", "30", u8(30)},
        {2, "", "-7", i16(-7)},
        {5, "abc", "0.25", 0.25},
        {6, "", "", 0.0},
        {14, "abc", "", 0.0},
        // conversions
        {2, "2.5", "", i16(2)},
        {2, "3.5", "", i16(4)},
        {2, "-2.5", "", i16(-2)},
        {2, "40000", "9", i16(9)},
        {3, "1,234", "", qint32(1234)},
        {3, "2147483648", "", qint32(0)},
        {17, "255", "", u8(255)},
        {17, "256", "1", u8(1)},
        {17, "-1", "", u8(0)},
        {17, "0.4", "", u8(0)},
        {4, "1.5", "", 1.5f},
        {4, "1e39", "2", 2.0f},
        {5, "1,234.5", "", 1234.5},
        {6, "1.23456", "", 1.2346},
        {14, "-3.25", "", -3.25},
        {7, "12/24/2024", "", utc(QDate(2024, 12, 24), QTime(0, 0))},
        {7, "2024-12-24 13:05:00", "", utc(QDate(2024, 12, 24), QTime(13, 5))},
        {7, "12/24/24 1:05 PM", "", utc(QDate(2024, 12, 24), QTime(13, 5))},
        {7, "13:05", "", utc(QDate(1899, 12, 30), QTime(13, 5))},
        {7, "Tuesday, December 24, 2024", "", utc(QDate(2024, 12, 24), QTime(0, 0))},
        {7, "2/30/2024", "12/24/2024", utc(QDate(2024, 12, 24), QTime(0, 0))},
        {11, "tRuE", "False", true},
        {11, "FALSE", "True", false},
        {11, "0", "True", false},
        {11, "-1", "", true},
        {11, "2.5", "", true},
        {11, "yes", "True", true},
        {8, " text with blanks ", "", QString(" text with blanks ")},
        {99, "other codes read as text", "", QString("other codes read as text")},
    };
    // Mode 0 is settled before any write so the rows are saved and read through the normal mode-0
    // path.
    Unicode::DetermineSavingMode(false);
    int n = 0;
    for (const TypeCase& c : cases) {
        // Each row gets its own name, Value1, Value2 and so on, so a row with no stored text
        // really reads a never-written value and not an earlier row's.
        const QString name = QString("Value%1").arg(++n);
        if (c.stored) {
            EXPECT_TRUE(Variables::SaveSetting("Types", name, QString::fromUtf8(c.stored)));
        }
        const QVariant value = Variables::GetSetting(c.code, "Types", name, QString::fromUtf8(c.defaultText));
        // The type is compared on its own so that, say, a qint32 where a qint16 is expected fails
        // even when the numbers agree.
        EXPECT_EQ(value.typeId(), c.expected.typeId())
            << "code " << c.code << ", stored " << (c.stored ? c.stored : "(none)") << ", default "
            << c.defaultText;
        EXPECT_EQ(value, c.expected) << "code " << c.code << ", stored " << (c.stored ? c.stored : "(none)")
                                     << ", default " << c.defaultText << ", got "
                                     << value.toString().toStdString();
    }
}

TEST_F(SettingsStoreTest, NumbersFollowTheLocale) {
    // Under the German locale "." groups digits and "," marks decimals, so "1.234,5" reads as
    // 1234.5, and day.month.year dates parse for code 7.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Unicode::DetermineSavingMode(false);
    EXPECT_TRUE(Variables::SaveSetting("General", "TrevaDialogHeight", "1.234,5"));
    EXPECT_EQ(Variables::GetSetting(4, "General", "TrevaDialogHeight", "0"), QVariant(1234.5f));
    EXPECT_EQ(Variables::ConvertToType("24.12.2024", 7, ""), QVariant(utc(QDate(2024, 12, 24), QTime(0, 0))));
}

TEST_F(SettingsStoreTest, EscapedTextsSurviveInBothModes) {
    // Texts that already contain the escape characters "&", "'" and "0", embedded NULs, characters
    // above U+00FF including a surrogate pair, trailing blanks, and lone or non-character code
    // units.
    const QString values[] = {
        "&",
        "&'",
        "&0",
        "&&0''&'0",
        QString("NUL") + QChar(0) + "inside" + QChar(0),
        QString::fromUtf8("above U+00FF: \u8A9E \u0160 \u20AC \U0001F600"),
        "trailing blank ",
        "  ",
        QString(QChar(0x81)) + QChar(0xFFFF) + QChar(0xD800),
    };
    // Mode 0 runs first; enterModeOne then switches to mode 1, and names carry the mode so mode-1
    // rows do not overwrite mode-0 rows.
    for (int mode : {0, 1}) {
        if (mode == 1)
            enterModeOne();
        else
            Unicode::DetermineSavingMode(false);
        ASSERT_EQ(Unicode::SavingMode(), mode);
        int n = 0;
        for (const QString& value : values) {
            const QString name = QString("Mode%1Value%2").arg(mode).arg(++n);
            EXPECT_TRUE(Variables::SaveSetting("Escapes", name, value));
            EXPECT_EQ(Variables::GetSetting(8, "Escapes", name, "").toString(), value)
                << "mode " << mode << " " << n;
            // Every "&" of the stored text starts an escape.
            const QString stored = rawValue("Software\\Treva.net1\\Escapes", name);
            // Every "&" must be followed by "'" or "0". So a literal "&" and a NUL both become
            // two-character escapes: for example "a&b" plus a NUL is stored as "a&'b&0".
            for (qsizetype at = stored.indexOf('&'); at >= 0; at = stored.indexOf('&', at + 1))
                EXPECT_TRUE(at + 1 < stored.size() && (stored[at + 1] == '\'' || stored[at + 1] == '0'));
            // The escaping leaves no NUL in what reaches the store.
            EXPECT_FALSE(stored.contains(QChar(0)));
        }
    }
}

TEST_F(SettingsStoreTest, EscapingAloneIsExactlyInvertible) {
    // Inputs that already look like escapes ("&'", "&0", "'0") must come back unchanged, which
    // holds only because "&" itself is always escaped.
    const QString texts[] = {"", "&", "&'", "&0", "'0", QString(QChar(0)) + "&", "a&0b&'c"};
    for (const QString& text : texts)
        EXPECT_EQ(Unicode::UnescapeSettingText(Unicode::EscapeSettingText(text)), text);
    EXPECT_EQ(Unicode::EscapeSettingText(QString("a&b") + QChar(0)), "a&'b&0");
}

// Mode 0 appends one blank to what it stores ("True" is stored as "True ") and strips exactly one
// on reading, so a value ending in its own blank keeps it; non-ASCII text is stored as UTF-7, all
// below 128.
TEST_F(SettingsStoreTest, ModeZeroStoresUtf7WithOneAddedBlank) {
    Unicode::DetermineSavingMode(false);
    EXPECT_TRUE(Variables::SaveSetting("General", "SuccessMessage", "True"));
    EXPECT_EQ(rawValue(StoreGeneral, "SuccessMessage"), "True ");
    EXPECT_TRUE(Variables::SaveSetting("General", "Blank", "ends in a blank "));
    EXPECT_EQ(Variables::GetSetting(8, "General", "Blank", "").toString(), "ends in a blank ");
    EXPECT_TRUE(Variables::SaveSetting("General", "Wide", QString::fromUtf8("\u00E9")));
    for (QChar c : rawValue(StoreGeneral, "Wide"))
        EXPECT_LT(c.unicode(), 128);
}

// A first start with no marker runs a trial round trip that leaves a value under "test", and it
// stores marker U+0000 for mode 0, which code 12 reads back unconverted. After the trial value is
// deleted, a restart reads the marker and does not write the trial value again.
TEST_F(SettingsStoreTest, FirstStartRunsTheRoundTripAndTheNextDoesNot) {
    Unicode::DetermineSavingMode(false);
    EXPECT_EQ(Unicode::SavingMode(), 0);
    EXPECT_EQ(Variables::GetSetting(12, "General", "SavingMode", "").toString(), QString(QChar(0)));
    EXPECT_FALSE(rawValue("Software\\Treva.net1\\test", "test").isEmpty());

    Variables::RegDeleteValueOf(Root::CurrentUser, "Software\\Treva.net1\\test", "test");
    restart();
    EXPECT_EQ(Unicode::SavingMode(), 0);
    EXPECT_TRUE(rawValue("Software\\Treva.net1\\test", "test").isEmpty());
}

// Deleting reports whether the value is absent afterwards: true for a removed value and for one
// that never existed, false when the write is refused and the value stays.
TEST_F(SettingsStoreTest, DeletingAValueSaysWhetherItIsGone) {
    const QString key = "Software\\Treva.NET\\General";
    ASSERT_TRUE(Variables::RegSetString(Root::CurrentUser, key, "Toolbar", "1"));
    EXPECT_TRUE(Variables::RegDeleteValueOf(Root::CurrentUser, key, "Toolbar"));
    EXPECT_TRUE(rawValue(key, "Toolbar").isEmpty());
    // Never there is gone too.
    EXPECT_TRUE(Variables::RegDeleteValueOf(Root::CurrentUser, key, "Toolbar"));
    ASSERT_TRUE(Variables::RegSetString(Root::CurrentUser, key, "Toolbar", "1"));
    refuseSettingsWrites();
    EXPECT_FALSE(Variables::RegDeleteValueOf(Root::CurrentUser, key, "Toolbar"));
    allowSettingsWrites();
    EXPECT_EQ(rawValue(key, "Toolbar"), "1");
}

// A marker is already stored, yet passing true runs the trial round trip again, as the restored
// "test" value shows.
TEST_F(SettingsStoreTest, ForcedTestRunsDespiteAMarker) {
    Unicode::DetermineSavingMode(false);
    Variables::RegDeleteValueOf(Root::CurrentUser, "Software\\Treva.net1\\test", "test");
    Unicode::ResetSavingMode();
    Unicode::DetermineSavingMode(true);
    EXPECT_FALSE(rawValue("Software\\Treva.net1\\test", "test").isEmpty());
}

// A marker that is neither U+0000 nor U+0001 gives mode 0, and no trial value is written.
TEST_F(SettingsStoreTest, UnknownMarkerGivesModeZeroWithoutATest) {
    EXPECT_TRUE(Variables::SaveSetting("General", "SavingMode", "x"));
    restart();
    EXPECT_EQ(Unicode::SavingMode(), 0);
    EXPECT_TRUE(rawValue("Software\\Treva.net1\\test", "test").isEmpty());
}

TEST_F(SettingsStoreTest, ModeOneStoreKeepsItsModeAndSettingsAcrossStarts) {
    enterModeOne();
    EXPECT_TRUE(Variables::SaveSetting("General", "UserEmail", QString::fromUtf8("m\u00FCller@example.org")));
    // The marker is rewritten as mode-1 data, as a store that settled mode 1 by its
    // own trial writes it.
    EXPECT_TRUE(Variables::SaveSetting("General", "SavingMode", QString(QChar(1))));
    // After the restart the mode comes only from the rewritten marker, and the non-ASCII text
    // saved under mode 1 reads back intact.
    restart();
    EXPECT_EQ(Unicode::SavingMode(), 1);
    EXPECT_EQ(Variables::GetSetting(8, "General", "UserEmail", "").toString(),
              QString::fromUtf8("m\u00FCller@example.org"));
}

// With the store unwritable, the mode stays 0, no folder appears, the save reports false, and the
// read returns its default.
TEST_F(SettingsStoreTest, UnwritableStoreStaysInModeZeroAndWritesNothing) {
    makeStoreUnwritable();
    Unicode::DetermineSavingMode(false);
    EXPECT_EQ(Unicode::SavingMode(), 0);
    EXPECT_FALSE(QFileInfo::exists(Registry::Folder()));
    EXPECT_FALSE(Variables::SaveSetting("General", "UserEmail", "lost"));
    EXPECT_EQ(Variables::GetSetting(8, "General", "UserEmail", "default").toString(), "default");
}

// A write the store refuses is told to the caller; what was stored before stays.
TEST_F(SettingsStoreTest, TheSavingRoutinesTellARefusedWrite) {
    EXPECT_TRUE(Variables::SaveSetting("General", "UserEmail", "kept"));
    EXPECT_TRUE(
        Variables::RegSetString(Root::CurrentUser, "Software\\Treva.NET\\General", "StartUpComplete", "1"));
    refuseSettingsWrites();
    EXPECT_FALSE(Variables::SaveSetting("General", "UserEmail", "lost"));
    EXPECT_FALSE(
        Variables::RegSetString(Root::CurrentUser, "Software\\Treva.NET\\General", "StartUpComplete", "0"));
    allowSettingsWrites();
    EXPECT_EQ(Variables::GetSetting(8, "General", "UserEmail", "default").toString(), "kept");
    EXPECT_EQ(rawValue("Software\\Treva.NET\\General", "StartUpComplete"), "1");
}

// A full disk that takes only the first bytes of the settings file: the write is refused and told,
// and every setting stored before reads as it was, the counter of local question numbers among
// them, which would otherwise start again at 1.
TEST_F(SettingsStoreTest, AWriteCutShortIsToldAndEverySettingStays) {
    Unicode::DetermineSavingMode(false);
    ASSERT_TRUE(Variables::SaveSetting("General", "LastSearchID", "41"));
    ASSERT_TRUE(Variables::SaveSetting("General", "UserEmail", "member@example.org"));
    for (int i = 1; i <= 100; ++i)
        ASSERT_TRUE(Variables::SaveSetting("Search", QString("Option%1").arg(i), "True"));
    const QString file = QDir(registryRoot()).filePath("HKEY_CURRENT_USER.reg");
    const QByteArray before = readFile(file);
    ASSERT_GT(before.size(), 2048);

    MessageBoxRecorder boxes;
    {
        // The Action gathers the refusal and tells it when the scope ends; fullDisk is declared
        // after it, so the limit is lifted before the message is shown.
        const SettingsWrites::Action saving;
        const FileSizeLimit fullDisk(2048);
        ASSERT_TRUE(fullDisk.ok());
        EXPECT_FALSE(SettingsWrites::Note(Variables::SaveSetting("General", "LastSearchID", "42")));
    }
    // Exactly one message, naming the file and the system's reason for EFBIG.
    EXPECT_EQ(boxes.texts,
              QStringList({ModalAnswer::asShown(refusedSettingsText(file, qt_error_string(EFBIG)))}));
    // The file is byte for byte as before: the cut-short write replaced nothing.
    EXPECT_EQ(readFile(file), before);
    // Restarting settles the mode again from the stored marker before the old values are read
    // back.
    restart();
    EXPECT_EQ(Variables::GetSetting(3, "General", "LastSearchID", "0").toInt(), 41);
    EXPECT_EQ(Variables::GetSetting(8, "General", "UserEmail", "").toString(), "member@example.org");
    EXPECT_TRUE(Variables::GetSetting(11, "Search", "Option100", "False").toBool());
}

// Binaries of up to two bytes read as signed little-endian numbers: ffff→-1, 05→5,
// 3412→0x1234=4660. DWORD and expandable strings read as empty, a string stops at its first NUL,
// and the empty name reads the key's default value. The read path is lower case, so key names
// match without regard to case.
TEST_F(SettingsStoreTest, RegistryWrappersReadOnlyStringsAndShortBinaries) {
    const auto key = Registry::Key::Create(Root::CurrentUser, "Software\\Other");
    ASSERT_TRUE(key);
    const struct {
        const char* name;
        Registry::Value value;
        const char* expected;
    } cases[] = {
        {"FFFF", Registry::Value::Binary(QByteArray::fromHex("ffff")), "-1"},
        {"One byte", Registry::Value::Binary(QByteArray::fromHex("05")), "5"},
        {"Two bytes", Registry::Value::Binary(QByteArray::fromHex("3412")), "4660"},
        {"DWord", Registry::Value::DWord(5), ""},
        {"Expand", Registry::Value::ExpandString("%HOME%"), ""},
        {"Cut at NUL", Registry::Value::String(QString("before") + QChar(0) + "after"), "before"},
        {"", Registry::Value::String("default value"), "default value"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(key->SetValue(c.name, c.value));
        EXPECT_EQ(Variables::RegReadValue(Root::CurrentUser, "software\\other", c.name), c.expected)
            << c.name;
    }
    EXPECT_EQ(Variables::RegReadValue(Root::CurrentUser, "Software\\Missing", "x"), "");
}

// Deleting from a key that does not exist leaves that key created, so Open succeeds afterwards.
TEST_F(SettingsStoreTest, DeleteOnAMissingKeyCreatesIt) {
    Variables::RegDeleteValueOf(Root::CurrentUser, "Software\\TrevanetIEBar\\General", "Toolbar");
    EXPECT_TRUE(Registry::Key::Open(Root::CurrentUser, "Software\\TrevanetIEBar\\General"));
    EXPECT_TRUE(
        Variables::RegSetString(Root::CurrentUser, "Software\\Treva.NET\\General", "StartUpComplete", "1"));
    EXPECT_EQ(rawValue("Software\\Treva.NET\\General", "StartUpComplete"), "1");
    Variables::RegDeleteValueOf(Root::CurrentUser, "Software\\Treva.NET\\General", "StartUpComplete");
    EXPECT_EQ(rawValue("Software\\Treva.NET\\General", "StartUpComplete"), "");
}

// SetSettingsKey moves the store to another key. The add-in's save and marker land there, and
// after switching back with "" the default store still reads its default "True" and has no marker.
TEST_F(SettingsStoreTest, AnAddinKeepsItsOwnStore) {
    Variables::SetSettingsKey("Software\\TrevanetIEBar\\");
    Unicode::DetermineSavingMode(false);
    EXPECT_TRUE(Variables::SaveSetting("General", "SuccessMessage", "False"));
    const bool addinValue = Variables::GetSetting(11, "General", "SuccessMessage", "True").toBool();
    const QString marker = rawValue("Software\\TrevanetIEBar\\General", "SavingMode");
    Variables::SetSettingsKey("");
    EXPECT_FALSE(addinValue);
    EXPECT_FALSE(marker.isEmpty());
    EXPECT_TRUE(Variables::GetSetting(11, "General", "SuccessMessage", "True").toBool());
    EXPECT_EQ(rawValue(StoreGeneral, "SavingMode"), "");
}

// The file holds an unterminated string, a binary field that is not hex, and NUL bytes. Reads fall
// back to their defaults, and a new save of "Field" still works and reads back.
TEST_F(SettingsStoreTest, DamagedRegistryFileReadsAsDefaults) {
    const char damaged[] = "[Software\\Treva.net1\\General]\n\"SuccessMessage\"=sz:\"&\xff\xfe\n"
                           "\"Field\"=binary:zz\n\x00\x01garbage";
    writeFile(QDir(registryRoot()).filePath("HKEY_CURRENT_USER.reg"),
              QByteArray(damaged, sizeof(damaged) - 1));
    Unicode::DetermineSavingMode(false);
    EXPECT_TRUE(Variables::GetSetting(11, "General", "SuccessMessage", "True").toBool());
    EXPECT_EQ(Variables::GetSetting(3, "General", "Field", "7"), QVariant(qint32(7)));
    EXPECT_TRUE(Variables::SaveSetting("General", "Field", "3"));
    EXPECT_EQ(Variables::GetSetting(3, "General", "Field", "7"), QVariant(qint32(3)));
}

TEST_F(SettingsStoreTest, UndecodableStoredTextReadsAsDefault) {
    Unicode::DetermineSavingMode(false);
    // Not UTF-7 bytes: a character that has no byte in the system code page.
    EXPECT_TRUE(
        Variables::RegSetString(Root::CurrentUser, StoreGeneral, "Level", QString::fromUtf8("\u8A9E")));
    // Text written directly that is not valid stored mode-0 data cannot be decoded, so GetSetting
    // returns the default 1.
    EXPECT_EQ(Variables::GetSetting(3, "General", "Level", "1"), QVariant(qint32(1)));
}

} // namespace
