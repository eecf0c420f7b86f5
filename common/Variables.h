#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "platform/Registry.h"

// Delimited-field helpers. Many compound values of the program (XML paths, file
// paths, language-file lines, text keys, lists, timestamps) are delimited texts;
// these routines count, take and cut their fields. Field numbers start at 1.
namespace Variables {

int CountFields(const QString& text, const QString& delimiter);
QString GetField(const QString& text, int fieldNumber, const QString& delimiter);
QString TextAfterLast(const QString& text, const QString& delimiter);
QString TextBeforeLast(const QString& text, const QString& delimiter);
QString RemoveField(const QString& text, int fieldNumber, const QString& delimiter);
QString TextAfterField(const QString& text, int fieldNumber, const QString& delimiter);

// ---- Settings store ----

// Every setting is one encoded text value below HKEY_CURRENT_USER\"Software\Treva.net1\"
// and its section. There is no cache: every read goes to the registry, which the
// add-ins share. Only the writes report a failure: a caller tells it through SettingsWrites.

// The add-in libraries keep their own stores ("Software\TrevanetIEBar\",
// "Software\TrevanetDOT\") with their own saving mode; each sets its key once when it
// is loaded, before its first setting. An empty key goes back to the program's.
void SetSettingsKey(const QString& key);

// Type codes of GetSetting, with the QVariant type of their result.
enum SettingTypeCode : int {
    SettingInteger16 = 2, // qint16
    SettingInteger = 3,   // qint32
    SettingSingle = 4,    // float
    SettingDouble = 5,    // double
    SettingCurrency = 6,  // double, rounded to four decimals
    SettingDate = 7,      // QDateTime in UTC as a zone-less container (failure: 30 December 1899, 00:00)
    SettingText = 8,      // QString
    SettingBoolean = 11,  // bool
    SettingRawText = 12,  // QString, also when empty
    SettingDecimal = 14,  // double
    SettingByte = 17,     // quint8
};

// The setting converted to the asked type. A missing, empty or unconvertible value
// gives the default text converted the same way, and when that fails too, false for
// Booleans, 0 for numbers and dates, the default text for texts. Any code not listed
// above reads as text. Numbers and dates follow the default QLocale; integers round a
// half to the even neighbour; Booleans take "True"/"False" in any case or a number.
QVariant GetSetting(int typeCode, const QString& section, const QString& name, const QString& defaultText);
// False when the store refused the write (its file cannot be written, or another writer held
// it past the lock wait); the value then keeps what it held before.
[[nodiscard]] bool SaveSetting(const QString& section, const QString& name, const QString& value);
// Whether the setting is stored at all (an empty value counts).
bool SettingExists(const QString& section, const QString& name);
// Removes the setting; a missing one changes nothing.
void DeleteSetting(const QString& section, const QString& name);
QVariant ConvertToType(const QString& text, int typeCode, const QString& defaultText);

// The same place as the store, written and read raw (without the value encoding); only
// the saving-mode test uses them.
void SaveTestSetting(const QString& section, const QString& name, const QString& text);
QString GetTestSetting(const QString& section, const QString& name, const QString& defaultText);

// Registry wrappers, also used for keys outside the store. Key paths are relative to
// the root. Failures give the empty text or change nothing.

// A REG_SZ value up to its first NUL; the first two bytes of a REG_BINARY value as a
// signed 16-bit number, low byte first ("-1" for FF FF); anything else empty.
QString RegQueryString(const Registry::Key& key, const QString& valueName);
// Opens the key without creating it. The empty value name reads the default value.
QString RegReadValue(Registry::Root root, const QString& keyPath, const QString& valueName);
// Creates the key and its missing parents, and writes the value as REG_SZ. False when
// either was refused.
[[nodiscard]] bool RegSetString(Registry::Root root, const QString& keyPath, const QString& valueName,
                                const QString& text);
// Creates the key when it is missing, then deletes the value. True when the value is gone
// afterwards (also when it never existed); false when the store refused the change.
bool RegDeleteValueOf(Registry::Root root, const QString& keyPath, const QString& valueName);

// ---- Service timestamps and date texts ----

// The service's timestamps, and the program's own, are "yyyy-mm-dd hh:mm:ss" texts
// without a time zone. Their values are QDateTimes in UTC, used only as a zone-less
// container so that no daylight-saving rule shifts or rejects a wall-clock time. The
// value of an unparseable timestamp is 30 December 1899, 00:00 (the zero date).

// Month and day out of range roll over (month 13 is January of the next year), as do
// hours, minutes and seconds; a date or time part whose fields are not all numbers
// counts as zero, so a timestamp without a time part is the date at midnight.
QDateTime ParseServerDate(const QString& timestamp);

// The span from `from` to `to` as "2 Days 3 h 5 min", "3 h 0 min" or "0 min", with
// the day word of the interface language; a negative span is the same with a leading "-".
// Empty when either timestamp has no date (an answer not yet sent has no "time_posted").
QString FormatTimeSpan(const QString& from, const QString& to);

// The day, the full month name and "hh:mm" for a timestamp of the current year, else the day,
// the short month name, the year and "hh:mm", in the order and with the marks of the interface
// language's long date ("14 May 2024 08:30", "14. Mai 2024 08:30"; the user's locale for a
// language file); "" for an empty timestamp or one whose year is not a number.
QString FormatServerDate(const QString& timestamp);

// The date of `date` and the time of day of `time` as "yyyy-mm-dd hh:mm:ss"; "" when
// `date` is null or the zero date.
QString FormatDateTimeISO(const QDateTime& date, const QDateTime& time);

// ---- Day numbers ----

// Moments that the settings keep ("RemindMeLaterTime", "QuesTimeStamps") are day numbers:
// the days since 30 December 1899 with the time of day as fraction, in single precision
// (about a quarter of an hour at present dates). The moment counts by its wall-clock date
// and time of day.
float SingleDayNumber(const QDateTime& moment);

// A single-precision number as the settings keep it: the general number format of the
// default QLocale, at most seven significant digits, the locale's decimal separator and no
// group separator. GetSetting(SettingSingle, ...) reads it back.
QString FormatSingle(float number);

} // namespace Variables
