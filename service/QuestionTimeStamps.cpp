/*
 * Keeps the send times of questions as a "|"-joined list of day numbers in one setting, pruned to
 * the last day whenever RecentEntries reads it. AddTimeStamp and TimeStampCheck rewrite the
 * setting with the pruned list. CurrentMaxNoOfQuestions counts what TimeStampCheck keeps against
 * the allowance, and TimeForNextQuestion reads the first stored entry without pruning.
 */
#include "service/QuestionTimeStamps.h"

#include "common/SettingsWrites.h"
#include "common/Variables.h"

#include <QLocale>
#include <QStringList>

#include <optional>

namespace QuestionTimeStamps {

namespace {

const QString General = QStringLiteral("General");
const QString Setting = QStringLiteral("QuesTimeStamps");
const QString Separator = QStringLiteral("|");

// An entry as the day number it was written as.
std::optional<float> DayNumber(const QString& entry) {
    bool ok = false;
    // The entry is read in the default locale's number format, so one written in another format
    // fails here and is dropped later.
    const float day = QLocale().toFloat(entry.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return day;
}

// The stored entries that lie within a day before `now`.
QStringList RecentEntries(const QDateTime& now) {
    const QString stored =
        Variables::GetSetting(Variables::SettingText, General, Setting, QString()).toString();
    const float dayAgo = Variables::SingleDayNumber(now.addDays(-1));
    QStringList kept;
    for (int i = 1; i <= Variables::CountFields(stored, Separator); ++i) {
        const QString entry = Variables::GetField(stored, i, Separator);
        const auto day = DayNumber(entry);
        // An entry exactly one day old is kept, and an unreadable one disappears when the caller
        // saves the kept list.
        if (day && *day >= dayAgo)
            kept.append(entry);
    }
    return kept;
}

QDateTime FromDayNumber(float day) {
    // Day numbers count from this midnight and the fraction is the time of day, so 1.5 is noon of
    // the following day.
    const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    return zero.addMSecs(qint64(double(day) * 24.0 * 3600.0 * 1000.0));
}

} // namespace

bool MaximumReached(qint32 /*offset*/) {
    return false;
}

void AddTimeStamp(const QDateTime& timeStamp) {
    QStringList entries = RecentEntries(timeStamp);
    entries.append(Variables::FormatSingle(Variables::SingleDayNumber(timeStamp)));
    SettingsWrites::Note(Variables::SaveSetting(General, Setting, entries.join(Separator)));
}

QString TimeStampCheck(const QDateTime& now) {
    const QString kept = RecentEntries(now).join(Separator);
    SettingsWrites::Note(Variables::SaveSetting(General, Setting, kept));
    return kept;
}

qint32 CurrentMaxNoOfQuestions(const QDateTime& now, qint32& maxNoOfQuestions) {
    const qint32 perDay =
        Variables::GetSetting(Variables::SettingInteger, General, QStringLiteral("MorvUserQuesPerDay"), "2")
            .toInt();
    maxNoOfQuestions =
        Variables::GetSetting(Variables::SettingInteger, General, QStringLiteral("MorvUserMaxQues"), "0")
            .toInt();
    // With the defaults (2 per day, maximum 0) the allowance is 2. A stored maximum of 5 makes it
    // 7, and with three entries in the last day 4 questions remain.
    maxNoOfQuestions = maxNoOfQuestions >= 1 ? maxNoOfQuestions + perDay : perDay;
    return maxNoOfQuestions - Variables::CountFields(TimeStampCheck(now), Separator);
}

QString TimeForNextQuestion(const QDateTime& now) {
    const QString stored =
        Variables::GetSetting(Variables::SettingText, General, Setting, QString()).toString();
    const auto oldest = DayNumber(Variables::GetField(stored, 1, Separator));
    const QDateTime next = oldest ? FromDayNumber(*oldest).addDays(1) : now.addDays(1);
    return QLocale().toString(next, QLocale::ShortFormat);
}

} // namespace QuestionTimeStamps
