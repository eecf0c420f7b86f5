#include "common/Variables.h"

#include "common/TextElements.h"
#include "common/Unicode.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <unicode/udatpg.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace Variables {

namespace {

// Bounds of field n for RemoveField and TextAfterField, in the 1-based positions the
// callers' arithmetic is written in. The search continues one position after each
// occurrence's start. Returns false when field n is missing.
bool locateField(const QString& text, int n, const QString& delimiter, qsizetype& before, qsizetype& end) {
    const qsizetype length = text.size();
    const qsizetype m = delimiter.size();
    qsizetype previous = 0;
    bool reachedEnd = false;
    for (int k = 1; k <= n; ++k) {
        const qsizetype found = text.indexOf(delimiter, previous); // from position previous + 1 (1-based)
        qsizetype current;
        if (found >= 0) {
            current = found + 1;
        } else {
            if (previous + m - 1 == length || reachedEnd)
                return false;
            current = length + 1;
            reachedEnd = true;
        }
        if (k == n) {
            before = previous;
            end = current;
            return true;
        }
        previous = current;
    }
    return false;
}

} // namespace

int CountFields(const QString& text, const QString& delimiter) {
    if (text.isEmpty())
        return 0;
    if (delimiter.isEmpty())
        return 1;
    // Occurrences do not overlap: "a||||b" split at "||" has three fields.
    int fields = 1;
    for (qsizetype at = text.indexOf(delimiter); at >= 0; at = text.indexOf(delimiter, at + delimiter.size()))
        ++fields;
    return fields;
}

QString GetField(const QString& text, int fieldNumber, const QString& delimiter) {
    const int n = fieldNumber < 1 ? 1 : fieldNumber;
    if (text.isEmpty())
        return {};
    if (delimiter.isEmpty())
        return n <= text.size() ? QString(text.at(n - 1)) : QString();
    qsizetype start = 0;
    for (int k = 1;; ++k) {
        const qsizetype found = text.indexOf(delimiter, start);
        if (k == n)
            return found < 0 ? text.mid(start) : text.mid(start, found - start);
        if (found < 0)
            return {};
        start = found + delimiter.size();
    }
}

QString TextAfterLast(const QString& text, const QString& delimiter) {
    if (text.isEmpty())
        return {};
    if (delimiter.isEmpty())
        return text.right(1);
    const qsizetype last = text.lastIndexOf(delimiter);
    return last < 0 ? text : text.mid(last + delimiter.size());
}

QString TextBeforeLast(const QString& text, const QString& delimiter) {
    if (text.isEmpty())
        return {};
    if (delimiter.isEmpty())
        return text.left(text.size() - 1);
    const qsizetype last = text.lastIndexOf(delimiter);
    return last < 0 ? QString() : text.left(last);
}

QString RemoveField(const QString& text, int fieldNumber, const QString& delimiter) {
    if (delimiter.isEmpty()) {
        if (fieldNumber < 1 || fieldNumber > text.size())
            return text;
        return text.left(fieldNumber - 1) + text.mid(fieldNumber);
    }
    qsizetype before = 0;
    qsizetype end = 0;
    if (!locateField(text, fieldNumber, delimiter, before, end))
        return text;
    if (fieldNumber == 1)
        return text.mid(end - 1 + delimiter.size());
    return text.left(before - 1) + text.mid(end - 1);
}

QString TextAfterField(const QString& text, int fieldNumber, const QString& delimiter) {
    if (delimiter.isEmpty())
        return fieldNumber < 0 ? text : text.mid(fieldNumber);
    qsizetype before = 0;
    qsizetype end = 0;
    if (!locateField(text, fieldNumber, delimiter, before, end))
        return {};
    return text.mid(end - 1 + delimiter.size());
}

// ---- Settings store ----

namespace {

const QString ProgramSettingsKey = QStringLiteral("Software\\Treva.net1\\");

QString& storeKey() {
    static QString key = ProgramSettingsKey;
    return key;
}

std::optional<double> localeNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    const double number = QLocale().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// Integer types round a half to the even neighbour; outside [low, high] fails.
std::optional<qint64> localeInteger(const QString& text, qint64 low, qint64 high) {
    const auto number = localeNumber(text);
    if (!number)
        return std::nullopt;
    const double rounded = std::nearbyint(*number);
    if (rounded < double(low) || rounded > double(high))
        return std::nullopt;
    return qint64(rounded);
}

// Dates are QDateTimes in UTC, used only as a zone-less container, so that no
// daylight-saving rule shifts or rejects a wall-clock time.
QDateTime zoneless(const QDate& date, const QTime& time) {
    return QDateTime(date, time, Qt::UTC);
}

// Day 0 of the platform's date numbers.
const QDateTime DateZero = zoneless(QDate(1899, 12, 30), QTime(0, 0));

// "13:05", "1:05:30 PM"
std::optional<QTime> numericTime(const QString& text, const QLocale& locale) {
    QString rest = text.trimmed();
    int addHours = 0;
    bool twelveHour = false;
    for (const auto& [marker, add] : {std::pair{locale.amText(), 0}, std::pair{locale.pmText(), 12}}) {
        if (!marker.isEmpty() && rest.endsWith(marker, Qt::CaseInsensitive)) {
            rest = rest.chopped(marker.size()).trimmed();
            addHours = add;
            twelveHour = true;
        }
    }
    const QStringList parts = rest.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    int numbers[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    int hour = numbers[0];
    if (twelveHour) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + addHours;
    }
    const QTime time(hour, numbers[1], numbers[2]);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

// "24.12.2024", "12/24/24", "2024-12-24": three numbers in the locale's order, or year
// first when the first has four digits. Two-digit years below 30 are 20xx.
std::optional<QDate> numericDate(const QString& text, const QLocale& locale) {
    static const QRegularExpression separators(QStringLiteral("[./-]"));
    const QStringList parts = text.split(separators);
    if (parts.size() != 3)
        return std::nullopt;
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    int year, month, day;
    if (parts[0].size() == 4) {
        year = numbers[0], month = numbers[1], day = numbers[2];
    } else {
        const QString format = locale.dateFormat(QLocale::ShortFormat);
        const qsizetype d = format.indexOf(QLatin1Char('d'));
        const qsizetype m = format.indexOf(QLatin1Char('M'));
        const qsizetype y = format.indexOf(QLatin1Char('y'));
        // Positions 0..2 of day, month and year in the locale's order.
        const auto rank = [&](qsizetype at) { return int(at > d) + int(at > m) + int(at > y); };
        day = numbers[rank(d)], month = numbers[rank(m)], year = numbers[rank(y)];
        if (parts[rank(y)].size() <= 2)
            year += year < 30 ? 2000 : 1900;
    }
    const QDate date(year, month, day);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

std::optional<QDateTime> localeDate(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QLocale locale;
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    const QString first = space < 0 ? trimmed : trimmed.left(space);
    const QString rest = space < 0 ? QString() : trimmed.mid(space + 1);
    if (const auto date = numericDate(first, locale)) {
        if (rest.isEmpty())
            return zoneless(*date, QTime(0, 0));
        if (const auto time = numericTime(rest, locale))
            return zoneless(*date, *time);
        return std::nullopt;
    }
    if (const auto time = numericTime(trimmed, locale))
        return zoneless(DateZero.date(), *time);
    // Month names and the like, as the locale writes them.
    for (QLocale::FormatType format : {QLocale::LongFormat, QLocale::ShortFormat}) {
        if (const QDateTime dateTime = locale.toDateTime(trimmed, format); dateTime.isValid())
            return zoneless(dateTime.date(), dateTime.time());
        if (const QDate date = locale.toDate(trimmed, format); date.isValid())
            return zoneless(date, QTime(0, 0));
    }
    return std::nullopt;
}

std::optional<bool> booleanValue(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto number = localeNumber(trimmed))
        return *number != 0;
    return std::nullopt;
}

// The text converted to the code's type, or an invalid QVariant when it does not convert.
QVariant convertTyped(const QString& text, int typeCode) {
    switch (typeCode) {
    case SettingInteger16:
        if (const auto n =
                localeInteger(text, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()))
            return QVariant::fromValue(qint16(*n));
        break;
    case SettingInteger:
        if (const auto n =
                localeInteger(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()))
            return QVariant::fromValue(qint32(*n));
        break;
    case SettingByte:
        if (const auto n = localeInteger(text, 0, 255))
            return QVariant::fromValue(quint8(*n));
        break;
    case SettingSingle:
        if (const auto x = localeNumber(text); x && std::abs(*x) <= std::numeric_limits<float>::max())
            return QVariant::fromValue(float(*x));
        break;
    case SettingDouble:
    case SettingDecimal:
        if (const auto x = localeNumber(text))
            return QVariant::fromValue(*x);
        break;
    case SettingCurrency:
        // The platform's currency holds 64-bit ten-thousandths.
        if (const auto x = localeNumber(text); x && std::abs(*x) < 922337203685477.0)
            return QVariant::fromValue(std::nearbyint(*x * 10000.0) / 10000.0);
        break;
    case SettingDate:
        if (const auto date = localeDate(text))
            return *date;
        break;
    case SettingBoolean:
        if (const auto b = booleanValue(text))
            return *b;
        break;
    default:
        break;
    }
    return {};
}

QVariant zeroOf(int typeCode) {
    switch (typeCode) {
    case SettingInteger16:
        return QVariant::fromValue(qint16(0));
    case SettingInteger:
        return QVariant::fromValue(qint32(0));
    case SettingByte:
        return QVariant::fromValue(quint8(0));
    case SettingSingle:
        return QVariant::fromValue(0.0f);
    case SettingDate:
        return DateZero;
    case SettingBoolean:
        return false;
    default:
        return QVariant::fromValue(0.0);
    }
}

bool isConvertedCode(int typeCode) {
    switch (typeCode) {
    case SettingInteger16:
    case SettingInteger:
    case SettingSingle:
    case SettingDouble:
    case SettingCurrency:
    case SettingDate:
    case SettingBoolean:
    case SettingDecimal:
    case SettingByte:
        return true;
    default:
        return false;
    }
}

} // namespace

QVariant ConvertToType(const QString& text, int typeCode, const QString& defaultText) {
    if (typeCode == SettingRawText)
        return text;
    if (!isConvertedCode(typeCode))
        return text.isEmpty() ? defaultText : text;
    QVariant value = text.isEmpty() ? QVariant() : convertTyped(text, typeCode);
    if (!value.isValid() && !defaultText.isEmpty())
        value = convertTyped(defaultText, typeCode);
    return value.isValid() ? value : zeroOf(typeCode);
}

void SetSettingsKey(const QString& key) {
    storeKey() = key.isEmpty() ? ProgramSettingsKey : key;
}

QVariant GetSetting(int typeCode, const QString& section, const QString& name, const QString& defaultText) {
    QString text = RegReadValue(Registry::Root::CurrentUser, storeKey() + section, name);
    if (!text.isEmpty())
        text = Unicode::DecodeSettingValue(text);
    return ConvertToType(text, typeCode, defaultText);
}

bool SaveSetting(const QString& section, const QString& name, const QString& value) {
    return RegSetString(Registry::Root::CurrentUser, storeKey() + section, name,
                        Unicode::EncodeSettingValue(value));
}

bool SettingExists(const QString& section, const QString& name) {
    const auto key = Registry::Key::Open(Registry::Root::CurrentUser, storeKey() + section);
    return key && key->Query(name).has_value();
}

void DeleteSetting(const QString& section, const QString& name) {
    if (const auto key = Registry::Key::Open(Registry::Root::CurrentUser, storeKey() + section))
        key->DeleteValue(name);
}

void SaveTestSetting(const QString& section, const QString& name, const QString& text) {
    // A refused write shows when the value is read back: the round trip fails.
    static_cast<void>(RegSetString(Registry::Root::CurrentUser, storeKey() + section, name, text));
}

QString GetTestSetting(const QString& section, const QString& name, const QString& defaultText) {
    const QString text = RegReadValue(Registry::Root::CurrentUser, storeKey() + section, name);
    return text.isEmpty() ? defaultText : text;
}

QString RegQueryString(const Registry::Key& key, const QString& valueName) {
    const auto value = key.Query(valueName);
    if (!value)
        return {};
    switch (value->type) {
    case Registry::ValueType::String: {
        // Platform strings end at their first NUL.
        const qsizetype nul = value->text.indexOf(QChar(0));
        return nul < 0 ? value->text : value->text.left(nul);
    }
    case Registry::ValueType::Binary: {
        // Read into a 16-bit number that starts at 0, low byte first.
        const QByteArray& bytes = value->binary;
        const quint16 low = bytes.size() > 0 ? uchar(bytes[0]) : 0;
        const quint16 high = bytes.size() > 1 ? uchar(bytes[1]) : 0;
        return QString::number(qint16(low | (high << 8)));
    }
    default:
        return {};
    }
}

QString RegReadValue(Registry::Root root, const QString& keyPath, const QString& valueName) {
    const auto key = Registry::Key::Open(root, keyPath);
    return key ? RegQueryString(*key, valueName) : QString();
}

bool RegSetString(Registry::Root root, const QString& keyPath, const QString& valueName,
                  const QString& text) {
    const auto key = Registry::Key::Create(root, keyPath);
    return key && key->SetValue(valueName, Registry::Value::String(text));
}

bool RegDeleteValueOf(Registry::Root root, const QString& keyPath, const QString& valueName) {
    const auto key = Registry::Key::Create(root, keyPath);
    // A value that was never there is as gone as one just deleted.
    return key && (key->DeleteValue(valueName) || !key->Query(valueName).has_value());
}

// ---- Service timestamps and date texts ----

namespace {

constexpr qint64 SecondsPerDay = 86400;

// A field read as the platform's 16-bit integer conversion reads it.
std::optional<qint64> toInt16(const QString& field) {
    return localeInteger(field, -32768, 32767);
}

// Fields 1 to 3 of `part` split at `delimiter`, when all three convert.
std::optional<std::array<int, 3>> threeNumbers(const QString& part, const QString& delimiter) {
    std::array<int, 3> numbers{};
    for (int i = 0; i < 3; ++i) {
        const std::optional<qint64> number = toInt16(GetField(part, i + 1, delimiter));
        if (!number)
            return std::nullopt;
        numbers[i] = int(*number);
    }
    return numbers;
}

// Seconds from the zero date to the date part "yyyy-mm-dd", rolling months and days
// over; nothing for a part that is not a date from the year 100 to 9999.
std::optional<qint64> dateSeconds(const QString& datePart) {
    const std::optional<std::array<int, 3>> ymd = threeNumbers(datePart, QStringLiteral("-"));
    if (!ymd)
        return std::nullopt;
    const int months = (*ymd)[0] * 12 + (*ymd)[1] - 1;
    const int year = months >= 0 ? months / 12 : -((11 - months) / 12);
    const QDate date = QDate(year, months - year * 12 + 1, 1).addDays((*ymd)[2] - 1);
    if (!date.isValid() || date.year() < 100 || date.year() > 9999)
        return std::nullopt;
    return DateZero.date().daysTo(date) * SecondsPerDay;
}

// Seconds of the time part "hh:mm:ss"; hours, minutes and seconds roll over.
std::optional<qint64> timeSeconds(const QString& timePart) {
    const std::optional<std::array<int, 3>> hms = threeNumbers(timePart, QStringLiteral(":"));
    if (!hms)
        return std::nullopt;
    return qint64((*hms)[0]) * 3600 + qint64((*hms)[1]) * 60 + (*hms)[2];
}

// Seconds from the zero date to a timestamp "yyyy-mm-dd hh:mm:ss" (a time part that does not
// convert counts as midnight); nothing for a timestamp without a date.
std::optional<qint64> timestampSeconds(const QString& timestamp) {
    const QString blank = QStringLiteral(" ");
    const std::optional<qint64> date = dateSeconds(GetField(timestamp, 1, blank));
    if (!date)
        return std::nullopt;
    return *date + timeSeconds(GetField(timestamp, 2, blank)).value_or(0);
}

// The day and the full month name as the locale writes them ("d. MMMM" in German, "d MMMM" in
// British English, "MMMM d" in US English), or with `withYear` the day, the short month name and
// the year, as a QLocale::toString pattern. The locale's long date cannot give it: the words and
// marks around its weekday and year belong to them. ICU knows each locale's pattern for just these
// fields; its letters are Qt's but for the year (any "y" is the full year) and the month standing
// alone ("L"). A pattern with a field that Qt does not write gives way to the plain one.
QString dayMonthPattern(const QLocale& locale, bool withYear) {
    const QString plain = withYear ? QStringLiteral("d MMM yyyy") : QStringLiteral("d MMMM");
    static QHash<QString, QString> known;
    const QString key = locale.bcp47Name() + (withYear ? QStringLiteral(" y") : QString());
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;

    UErrorCode status = U_ZERO_ERROR;
    const QByteArray id = locale.bcp47Name().toLatin1() + "@calendar=gregorian";
    UDateTimePatternGenerator* generator = udatpg_open(id.constData(), &status);
    std::array<UChar, 64> best{};
    const int32_t length = udatpg_getBestPattern(generator, withYear ? u"dMMMy" : u"dMMMM", -1, best.data(),
                                                 int32_t(best.size()), &status);
    udatpg_close(generator);
    const QString icu = U_SUCCESS(status) ? QString::fromUtf16(best.data(), length) : QString();

    QString pattern = icu.isEmpty() ? plain : QString();
    bool quoted = false;
    for (qsizetype i = 0; i < icu.size();) {
        const QChar c = icu[i];
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (c == u'\'' || quoted || !letter) {
            quoted = quoted != (c == u'\'');
            pattern += c;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < icu.size() && icu[end] == c)
            ++end;
        if (c == u'y') {
            pattern += QStringLiteral("yyyy");
        } else if (c == u'd' || c == u'M' || c == u'L') {
            pattern += QString(end - i, c == u'd' ? u'd' : u'M');
        } else {
            pattern = plain;
            break;
        }
        i = end;
    }
    known.insert(key, pattern);
    return pattern;
}

} // namespace

QDateTime ParseServerDate(const QString& timestamp) {
    if (timestamp.isEmpty())
        return DateZero;
    const QString blank = QStringLiteral(" ");
    const qint64 seconds = dateSeconds(GetField(timestamp, 1, blank)).value_or(0) +
                           timeSeconds(GetField(timestamp, 2, blank)).value_or(0);
    return DateZero.addSecs(seconds);
}

QString FormatTimeSpan(const QString& from, const QString& to) {
    // An answer not yet sent has no time to measure from: no span rather than one from the zero date.
    const std::optional<qint64> start = timestampSeconds(from);
    const std::optional<qint64> end = timestampSeconds(to);
    if (!start || !end)
        return {};
    const qint64 span = *end - *start;
    const qint64 length = qAbs(span);
    // Less than a minute either way reads "0 min", without a sign.
    QString text = span <= -60 ? QStringLiteral("-") : QString();
    const qint64 days = length / SecondsPerDay;
    if (days > 0) {
        // The span follows "answered after": German counts the days in the dative ("nach 944 Tagen").
        text += QString::number(days) + QLatin1Char(' ') +
                TextElements::GetText(TextElements::CurrentMenuLanguage(), QStringLiteral("Dialog_MorvTreva"),
                                      days == 1 ? QStringLiteral("Day") : QStringLiteral("Days")) +
                QLatin1Char(' ');
    }
    const qint64 rest = length % SecondsPerDay;
    const qint64 hours = rest / 3600;
    if (hours > 0)
        text += QString::number(hours) + QStringLiteral(" h ");
    return text + QString::number(rest % 3600 / 60) + QStringLiteral(" min");
}

QString FormatServerDate(const QString& timestamp) {
    if (timestamp.isEmpty())
        return {};
    const std::optional<qint64> year = toInt16(GetField(GetField(timestamp, 1, QStringLiteral(" ")), 1, "-"));
    if (!year)
        return {};
    // The date as the interface language writes it; a language file's is the user's own. English
    // puts the day first, as the British do, with the month names it has always shown ("Sep").
    const int language = TextElements::CurrentMenuLanguage();
    const QLocale locale = language == 0   ? QLocale(QLocale::English, QLocale::UnitedStates)
                           : language == 1 ? QLocale(QLocale::German, QLocale::Germany)
                                           : QLocale();
    const QLocale order = language == 0 ? QLocale(QLocale::English, QLocale::UnitedKingdom) : locale;
    const QString pattern =
        dayMonthPattern(order, *year != QDate::currentDate().year()) + QStringLiteral(" hh:mm");
    return locale.toString(ParseServerDate(timestamp), pattern);
}

QString FormatDateTimeISO(const QDateTime& date, const QDateTime& time) {
    if (!date.isValid() || (date.date() == DateZero.date() && date.time() == QTime(0, 0)))
        return {};
    const QTime timeOfDay = time.isValid() ? time.time() : QTime(0, 0);
    return date.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
           timeOfDay.toString(QStringLiteral("hh:mm:ss"));
}

float SingleDayNumber(const QDateTime& moment) {
    const double days = double(DateZero.date().daysTo(moment.date())) +
                        double(moment.time().msecsSinceStartOfDay()) / (24.0 * 3600.0 * 1000.0);
    return float(days);
}

QString FormatSingle(float number) {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(double(number), 'g', 7);
}

} // namespace Variables
