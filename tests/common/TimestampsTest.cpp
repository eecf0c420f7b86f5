/*
 * Checks the date helpers of Variables: parsing the service's "yyyy-MM-dd hh:mm:ss" stamps into
 * UTC date-times, with fields out of range rolled forward, and writing them back. It also checks
 * the span between two stamps, using the interface language's word for days, and the display of a
 * stamp with a month name from the interface language or, for a language file, from the default
 * locale. Single-precision day numbers and their locale form close the file. The menu language and
 * the default QLocale are process-wide; tests that vary them set both before each case.
 */
#include "common/TextElements.h"
#include "common/Variables.h"
#include "tests/support/TrevaTest.h"

#include <gtest/gtest.h>

namespace {

// No shared state of its own; each test reads the values of TrevaTest's setup.
class TimestampsTest : public TrevaTest {};

// Builds the UTC date-time the parser returns, midnight unless a time is given.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// Empty or unreadable text gives the zero day, the one SingleDayNumber maps to 0, and a time part
// that is not a number counts as 0. Fields out of range roll forward: 25:61 is 26 h 1 min, so the
// next day at 02:01, and day 0 is the last day of the month before.
TEST_F(TimestampsTest, ParseServerDateReadsTheServiceForm) {
    const struct {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"2024-03-05 14:07:09", at(2024, 3, 5, 14, 7, 9)},
        {"2024-03-05", at(2024, 3, 5)}, // no time part: midnight
        {"", at(1899, 12, 30)},
        {"not a date", at(1899, 12, 30)},
        {"2024-13-05 10:00:00", at(2025, 1, 5, 10)}, // month 13 is January of the next year
        {"2024-02-30 00:00:00", at(2024, 3, 1)},
        {"2024-03-00 00:00:00", at(2024, 2, 29)},
        {"2024-03-05 25:61:00", at(2024, 3, 6, 2, 1)},
        {"2024-03-05 xx:00:00", at(2024, 3, 5)},
        {"99999-01-01 10:00:00", at(1899, 12, 30, 10)},  // a year beyond range counts as 0
        {"2024-03-31 02:30:00", at(2024, 3, 31, 2, 30)}, // kept although some zones skip this hour
    };
    for (const auto& c : cases)
        EXPECT_EQ(Variables::ParseServerDate(c.text), c.expected) << c.text;
}

// The date comes from the first argument and the time of day from the second, which is why the
// round trip passes the same value twice. The zero day gives an empty text whatever the time, an
// invalid date also gives an empty text, and an invalid time gives midnight.
TEST_F(TimestampsTest, FormatDateTimeISORoundTripsAndCombinesDateAndTime) {
    for (const char* text :
         {"2024-03-05 14:07:09", "1999-12-31 23:59:59", "2000-01-01 00:00:00", "0100-01-01 00:00:01"}) {
        const QDateTime value = Variables::ParseServerDate(text);
        EXPECT_EQ(Variables::FormatDateTimeISO(value, value), text);
    }
    EXPECT_EQ(Variables::FormatDateTimeISO(at(2024, 3, 5), at(1999, 1, 1, 8, 9, 10)), "2024-03-05 08:09:10");
    // A local date-time from the clock is written as it reads.
    const QDateTime local(QDate(2023, 7, 1), QTime(12, 0, 5));
    EXPECT_EQ(Variables::FormatDateTimeISO(local, local), "2023-07-01 12:00:05");
    EXPECT_EQ(Variables::FormatDateTimeISO(at(1899, 12, 30), at(2024, 1, 1, 10)), "");
    EXPECT_EQ(Variables::FormatDateTimeISO(QDateTime(), QDateTime()), "");
    EXPECT_EQ(Variables::FormatDateTimeISO(at(2024, 3, 5), QDateTime()), "2024-03-05 00:00:00");
}

// Minutes are cut, not rounded: 59 s gives "0 min". Days and hours appear only when non-zero,
// minutes always, and "Day" is singular for 1. For example, 10:00 to 12:03 on the next day is 26 h
// 3 min, which gives "1 Day 2 h 3 min". A negative span puts one minus sign in front, and -30 s
// cuts to "0 min". An empty or unreadable stamp on either side gives an empty text rather than the
// parser's zero day.
TEST_F(TimestampsTest, FormatTimeSpanShapes) {
    const struct {
        const char* from;
        const char* to;
        const char* expected;
    } cases[] = {
        {"2024-03-05 14:07:09", "2024-03-05 14:07:09", "0 min"},
        {"2024-03-05 14:07:09", "2024-03-05 14:08:08", "0 min"},
        {"2024-03-05 10:00:00", "2024-03-06 12:03:00", "1 Day 2 h 3 min"},
        {"2024-03-05 10:00:00", "2024-03-05 20:30:00", "10 h 30 min"},
        {"2024-03-05 10:00:00", "2024-03-05 13:00:00", "3 h 0 min"},
        {"2024-03-05 10:00:00", "2024-03-06 10:12:00", "1 Day 12 min"},
        {"2024-02-28 23:00:00", "2024-03-02 02:05:00", "2 Days 3 h 5 min"},
        {"2023-12-31 23:59:00", "2024-01-01 00:09:30", "10 min"},
        // An answer dated before its question: the span is negative and says so.
        {"2024-03-05 10:00:00", "2024-03-05 04:00:00", "-6 h 0 min"},
        {"2024-03-07 10:00:00", "2024-03-05 04:00:00", "-2 Days 6 h 0 min"},
        {"2024-03-05 10:00:30", "2024-03-05 10:00:00", "0 min"},
        {"2024-03-05 10:01:00", "2024-03-05 10:00:00", "-1 min"},
        // What has no time has no span: an unsent answer has no "time_posted".
        {"2024-03-05 15:20:00", "", ""},
        {"", "2024-03-05 15:20:00", ""},
        {"", "", ""},
        {"2024-03-05 15:20:00", "not a date", ""},
        // A time part that does not convert counts as midnight.
        {"2024-03-05", "2024-03-05 08:40:00", "8 h 40 min"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Variables::FormatTimeSpan(c.from, c.to), QString::fromUtf8(c.expected))
            << c.from << " -> " << c.to;
    }
}

// The span follows "answered after" ("beantwortet nach"): one day, or the days in the case that
// the language asks there.
TEST_F(TimestampsTest, FormatTimeSpanUsesTheDayWordOfTheInterfaceLanguage) {
    // Language 1 uses "Tagen" for counts other than 1 and "Tag" for one day. Language 0 uses
    // "Days"/"Day".
    const struct {
        int language;
        const char* to;
        const char* shown;
    } cases[] = {
        {0, "2024-03-08 11:01:00", "3 Days 1 h 1 min"},  {0, "2024-03-06 10:00:00", "1 Day 0 min"},
        {1, "2024-03-08 11:01:00", "3 Tagen 1 h 1 min"}, {1, "2026-10-04 10:00:00", "943 Tagen 0 min"},
        {1, "2024-03-06 10:05:00", "1 Tag 5 min"},
    };
    for (const auto& c : cases) {
        TextElements::SetCurrentMenuLanguage(c.language);
        EXPECT_EQ(Variables::FormatTimeSpan("2024-03-05 10:00:00", c.to), QString::fromUtf8(c.shown)) << c.to;
    }
    // Back to language 0, since later tests expect English.
    TextElements::SetCurrentMenuLanguage(0);
}

// The years are computed at run time because only a stamp from another year shows its year; this
// year's stamp gives the full month name with no year.
TEST_F(TimestampsTest, FormatServerDateNamesTheMonthInTheInterfaceLanguage) {
    const QString lastYear = QString::number(QDate::currentDate().year() - 1);
    const QString thisYear = QString::number(QDate::currentDate().year());
    struct Case {
        int language;
        QString stamp;
        QString shown;
    };
    // Each as the language writes its dates: German with a dot after the day.
    for (const Case& c : {Case{1, thisYear + "-03-05 14:07:09", "5. März 14:07"},
                          Case{1, lastYear + "-05-14 08:30:00", "14. Mai " + lastYear + " 08:30"},
                          Case{1, lastYear + "-11-23 08:30:00", "23. Nov. " + lastYear + " 08:30"},
                          Case{0, lastYear + "-05-14 08:30:00", "14 May " + lastYear + " 08:30"}}) {
        TextElements::SetCurrentMenuLanguage(c.language);
        EXPECT_EQ(Variables::FormatServerDate(c.stamp), c.shown) << c.language;
    }
}

// English keeps the month names it has always shown ("Sep", not the British "Sept"); a language
// file's dates are written as the user's locale writes a day and its month, whatever words and
// marks its long date puts around them.
TEST_F(TimestampsTest, FormatServerDateWritesTheDayAndMonthAsTheLanguageDoes) {
    // Language 0 ignores the default locale, while language 2 writes the day and month by the
    // locale set just before. "{y}" is replaced by last year's number for the cases that show a
    // year.
    const QString lastYear = QString::number(QDate::currentDate().year() - 1);
    const QString thisYear = QString::number(QDate::currentDate().year());
    const struct {
        int language;
        QLocale locale;
        QString stamp;
        const char* shown; // "{y}" stands for the year
    } cases[] = {
        {0, QLocale(QLocale::German, QLocale::Germany), lastYear + "-09-14 08:30:00", "14 Sep {y} 08:30"},
        {0, QLocale(QLocale::German, QLocale::Germany), thisYear + "-09-14 08:30:00", "14 September 08:30"},
        {2, QLocale(QLocale::Latvian, QLocale::Latvia), thisYear + "-09-14 08:30:00", "14. septembris 08:30"},
        {2, QLocale(QLocale::Sardinian, QLocale::Italy), lastYear + "-09-14 08:30:00", "14 de cab {y} 08:30"},
        {2, QLocale(QLocale::Mongolian, QLocale::Mongolia), thisYear + "-09-14 08:30:00",
         "есдүгээр сарын 14 08:30"},
        {2, QLocale(QLocale::Japanese, QLocale::Japan), lastYear + "-09-14 08:30:00", "{y}年9月14日 08:30"},
        {2, QLocale(QLocale::Hungarian, QLocale::Hungary), thisYear + "-09-14 08:30:00",
         "szeptember 14. 08:30"},
        {2, QLocale(QLocale::French, QLocale::France), lastYear + "-09-14 08:30:00", "14 sept. {y} 08:30"},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        TextElements::SetCurrentMenuLanguage(c.language);
        EXPECT_EQ(Variables::FormatServerDate(c.stamp).toStdString(),
                  QString::fromUtf8(c.shown).replace("{y}", lastYear).toStdString())
            << c.locale.name().toStdString();
    }
    // Restores the menu language; the default locale is left as the last case set it.
    TextElements::SetCurrentMenuLanguage(0);
}

// A stamp from this year shows the full month and no year, and one from any other year shows the
// short month and the year. A date-only stamp shows 00:00, a year that is not a number gives an
// empty text, and a bad time part gives midnight. The last checks show that only the menu language
// chooses the month's words: a German locale leaves language 0 English, and a US locale leaves
// language 1 German.
TEST_F(TimestampsTest, FormatServerDateShowsTheYearOnlyForOtherYears) {
    const int thisYear = QDate::currentDate().year();
    const QString thisYearStamp = QString::number(thisYear) + "-03-05 14:07:09";
    EXPECT_EQ(Variables::FormatServerDate(thisYearStamp), "5 March 14:07");
    EXPECT_EQ(Variables::FormatServerDate(QString::number(thisYear - 1) + "-11-23 08:30:00"),
              QString("23 Nov %1 08:30").arg(thisYear - 1));
    EXPECT_EQ(Variables::FormatServerDate("2001-03-05"), "5 Mar 2001 00:00");
    EXPECT_EQ(Variables::FormatServerDate(""), "");
    EXPECT_EQ(Variables::FormatServerDate("year-03-05 14:07:09"), ""); // not a number: no date
    EXPECT_EQ(Variables::FormatServerDate(QString::number(thisYear) + "-03-05 xx"), "5 March 00:00");

    // The interface language names the month, whatever the user's own locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Variables::FormatServerDate(thisYearStamp), "5 March 14:07");
    TextElements::SetCurrentMenuLanguage(1);
    EXPECT_EQ(Variables::FormatServerDate(thisYearStamp), QString::fromUtf8("5. März 14:07"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(Variables::FormatServerDate(thisYearStamp), QString::fromUtf8("5. März 14:07"));
}

} // namespace

namespace {

// No state beyond TrevaTest's own.
class DayNumbersTest : public TrevaTest {};

// Whole days since the zero day plus the time as a fraction of a day, returned as float. 12:00
// adds 0.5 and 18:00 adds 0.75, so both are exact. 10:00 is compared with the float of the exact
// value, because it cannot be held exactly.
TEST_F(DayNumbersTest, SingleDayNumberCountsDaysAndTheTimeOfDay) {
    EXPECT_EQ(Variables::SingleDayNumber(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0f);
    EXPECT_EQ(Variables::SingleDayNumber(QDateTime(QDate(1900, 1, 1), QTime(0, 0))), 2.0f);
    EXPECT_EQ(Variables::SingleDayNumber(QDateTime(QDate(2003, 3, 24), QTime(12, 0))), 37704.5f);
    EXPECT_EQ(Variables::SingleDayNumber(QDateTime(QDate(2024, 1, 1), QTime(18, 0))), 45292.75f);
    // Single precision: 10:00 is 0.41666… of a day, kept to about a quarter of an hour.
    EXPECT_EQ(Variables::SingleDayNumber(QDateTime(QDate(2024, 1, 1), QTime(10, 0))),
              float(45292.0 + 10.0 / 24));
}

// FormatSingle uses the default locale's decimal sign, no group separator, at most seven
// significant digits and no trailing zeros. The morning value therefore becomes 45292.42. The text
// is saved as a setting and read back as a single; 0.005 covers the digits lost in the written
// form.
TEST_F(DayNumbersTest, FormatSingleWritesTheLocalesGeneralFormatAndReadsBack) {
    const float morning = Variables::SingleDayNumber(QDateTime(QDate(2024, 1, 1), QTime(10, 0)));
    const struct {
        QLocale locale;
        float number;
        const char* expected;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), 45292.75f, "45292.75"},
        {QLocale(QLocale::German, QLocale::Germany), 45292.75f, "45292,75"},
        {QLocale(QLocale::English, QLocale::UnitedStates), morning, "45292.42"}, // seven digits
        {QLocale(QLocale::English, QLocale::UnitedStates), 45292.0f, "45292"},   // no group separator
        {QLocale(QLocale::German, QLocale::Germany), -0.5f, "-0,5"},
    };
    for (const auto& c : cases) {
        QLocale::setDefault(c.locale);
        const QString text = Variables::FormatSingle(c.number);
        EXPECT_EQ(text, QString::fromLatin1(c.expected));
        EXPECT_TRUE(Variables::SaveSetting("General", "Moment", text));
        const QVariant back = Variables::GetSetting(Variables::SettingSingle, "General", "Moment", "0");
        EXPECT_NEAR(back.toFloat(), c.number, 0.005f) << c.expected;
    }
}

} // namespace
