/*
 * Checks the send-time record kept in the General/QuesTimeStamps setting as bar-joined,
 * single-precision day numbers. AddTimeStamp appends a moment and drops entries older than a day
 * or unreadable. TimeStampCheck prunes the list, stores it and returns it. CurrentMaxNoOfQuestions
 * and TimeForNextQuestion read the quota settings and the oldest kept entry.
 */
#include "service/QuestionTimeStamps.h"

#include "common/Variables.h"
#include "tests/support/TrevaTest.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// The fixture shares the tested class's name, so calls to that class go through the global
// ::QuestionTimeStamps.
class QuestionTimeStamps : public TrevaTest {
protected:
    static QString Stored() {
        return Variables::GetSetting(Variables::SettingText, "General", "QuesTimeStamps", QString())
            .toString();
    }
    // Formats a moment exactly as the setting stores it, so expectations follow the stored format
    // and locale.
    static QString Entry(const QDateTime& moment) {
        return Variables::FormatSingle(Variables::SingleDayNumber(moment));
    }

    const QDateTime now{QDate(2024, 5, 14), QTime(15, 30)};
};

TEST_F(QuestionTimeStamps, SendTimesAreAppendedAsDayNumbersJoinedByBars) {
    ::QuestionTimeStamps::AddTimeStamp(now.addSecs(-7200));
    EXPECT_EQ(Stored(), Entry(now.addSecs(-7200)));
    ::QuestionTimeStamps::AddTimeStamp(now.addSecs(-3600));
    ::QuestionTimeStamps::AddTimeStamp(now);
    EXPECT_EQ(Stored(), Entry(now.addSecs(-7200)) + "|" + Entry(now.addSecs(-3600)) + "|" + Entry(now));
}

// The entries 3 days and 26 hours old are past a day and "x" does not read, so only the 20-hour
// entry survives ahead of the new one.
TEST_F(QuestionTimeStamps, AppendingDropsEntriesOlderThanADayAndOnesThatDoNotRead) {
    EXPECT_TRUE(Variables::SaveSetting("General", "QuesTimeStamps",
                                       Entry(now.addDays(-3)) + "|" + Entry(now.addSecs(-26 * 3600)) + "|x|" +
                                           Entry(now.addSecs(-20 * 3600))));
    ::QuestionTimeStamps::AddTimeStamp(now);
    EXPECT_EQ(Stored(), Entry(now.addSecs(-20 * 3600)) + "|" + Entry(now));
}

TEST_F(QuestionTimeStamps, EntriesWrittenInTheUsersNumberFormatReadBack) {
    // The German locale writes a comma as decimal separator; entries written that way must still
    // read back, so TimeStampCheck keeps both.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ::QuestionTimeStamps::AddTimeStamp(now.addSecs(-3600));
    ::QuestionTimeStamps::AddTimeStamp(now);
    EXPECT_TRUE(Stored().contains(',')) << Stored().toStdString();
    EXPECT_EQ(Variables::CountFields(Stored(), "|"), 2);
    EXPECT_EQ(::QuestionTimeStamps::TimeStampCheck(now), Stored());
}

// Three sends in the last half hour against a daily limit of 2: without MorvUserMaxQues the result
// is -1 with allowance 2, and with it set to 10 the result is 9 and the allowance 12.
TEST_F(QuestionTimeStamps, TheQuotaIsCountedButNeverRefusesASend) {
    EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserQuesPerDay", "2"));
    for (int i = 3; i > 0; --i)
        ::QuestionTimeStamps::AddTimeStamp(now.addSecs(-600 * i));
    qint32 allowance = 0;
    EXPECT_EQ(::QuestionTimeStamps::CurrentMaxNoOfQuestions(now, allowance), -1);
    EXPECT_EQ(allowance, 2);
    EXPECT_TRUE(Variables::SaveSetting("General", "MorvUserMaxQues", "10"));
    EXPECT_EQ(::QuestionTimeStamps::CurrentMaxNoOfQuestions(now, allowance), 9);
    EXPECT_EQ(allowance, 12);
    EXPECT_FALSE(::QuestionTimeStamps::MaximumReached(0));
    // The next question comes a day after the oldest of the day's questions, as its day number
    // was written (single precision: to about six minutes).
    const float oldest = QLocale().toFloat(Entry(now.addSecs(-1800)));
    // Rebuilds the moment from the stored day number by counting days from the day-number epoch in
    // milliseconds.
    const QDateTime written =
        QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(qint64(double(oldest) * 86400000.0));
    // The single-precision day number must land within ten minutes of the real moment.
    EXPECT_LE(qAbs(written.secsTo(now.addSecs(-1800))), 10 * 60);
    EXPECT_EQ(::QuestionTimeStamps::TimeForNextQuestion(now),
              QLocale().toString(written.addDays(1), QLocale::ShortFormat));
}

// The two-day-old entry is dropped, and the pruned list is both returned and stored back.
TEST_F(QuestionTimeStamps, TheCheckKeepsTheDaysEntriesOnly) {
    EXPECT_TRUE(Variables::SaveSetting("General", "QuesTimeStamps",
                                       Entry(now.addDays(-2)) + "|" + Entry(now.addSecs(-60))));
    EXPECT_EQ(::QuestionTimeStamps::TimeStampCheck(now), Entry(now.addSecs(-60)));
    EXPECT_EQ(Stored(), Entry(now.addSecs(-60)));
}

} // namespace
