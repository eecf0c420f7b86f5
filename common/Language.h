#pragma once

#include <QList>
#include <QLocale>
#include <QString>

class QComboBox;
class QListWidget;

// One language or regional variant. The 3-letter code is the identifier that travels
// (service replies, archives, request documents, engine catalogues, remote searches);
// the locale id is the platform's, and the 2-letter code the ISO one.
struct LanguageRecord {
    QString LocalizedName; // name in the interface language of the last build
    qint32 LCID = 0;
    QString AltCode3; // second 3-letter code; nothing reads it
    QString Code2;    // upper case, may be empty
    QString Region;   // upper case; empty for a language as a whole
    QString Code3;    // lower case, may be empty; a few are not letters only (".cr", "...")
    // Links of the ring in ascending name order through record 0 of the table.
    qint32 SortPrev = 0;
    qint32 SortNext = 0;
    qint32 SortRank = 0; // ascending position from 1; 0 before the sort
    bool Hidden = false; // never listed, whatever its codes
};

// The language table (240 built-in languages) and the display list of the languages a
// user can choose (languages with a 3-letter code, no region and not hidden), sorted by
// their names in the interface language. Every lookup works on the last build; before
// the first build lookups give their empty result.
//
// Interface languages: 0 English, 1 German, 2 and above a language file.
namespace Language {

// Builds the table and the display list for `language` unless they are already built
// for it and `rebuild` is false; returns a copy of display record `position` (the empty
// record for a position outside the list).
LanguageRecord FillLanguageTable(int position, int language, bool rebuild);

// Clears the list and adds the names of the display list in order. Callers that offer
// "any language" insert the text Languages/"Any" as the first row afterwards.
void FillLanguageList(QComboBox* list, int language);
void FillLanguageList(QListWidget* list, int language);

// The locale id of the selected row of a list filled by FillLanguageList (a leading
// "Any" row of `language` shifts the rows by one and itself gives 0); 0 when nothing is
// selected or the position is out of range.
qint32 GetListLanguageLCID(int language, const QComboBox* list);
qint32 GetListLanguageLCID(int language, const QListWidget* list);

// The row that shows the first listed language with locale id `lcid` (one more after a
// leading "Any" row of `language`); the "Any" row itself for 0, which it reads as; -1 for
// -1, for an id no listed language has, and for an empty list.
int SelectListLanguageByLCID(int language, qint32 lcid, const QComboBox* list);
int SelectListLanguageByLCID(int language, qint32 lcid, const QListWidget* list);

// The row that shows the listed language of the 3-letter `code` (compared exactly; one
// more after a leading "Any" row of the current interface language); for an empty code
// the "Any" row (0) when there is one; otherwise -1.
int SelectListLanguageByCode(const QString& code, const QComboBox* list);
int SelectListLanguageByCode(const QString& code, const QListWidget* list);

// Lookups in the whole table (hidden and regional records included); the first record
// in table order wins. The interface-language arguments are not used: names are those
// of the last build.
QString GetLanguageNameByLCID(qint32 lcid, int language);
QString GetLanguageNameByCode(const QString& code, int language); // code compared without case
// The 3-letter code of the first record with that id; "" when that record has none.
QString GetLanguageCodeByLCID(qint32 lcid);
QString GetCountryCodeFromLangCode(const QString& code);
QString GetLangCodeFromCountryCode(const QString& code);

// `name` is a 3-letter code, optionally followed by "-" and a region ("deu-CH"). With a
// region only a record of that language and region matches; 0 when none does.
qint32 GetLCIDForLocaleName(const QString& name);
// The ANSI code page of the locale name's language; 0 when the table lacks it.
qint32 GetCodePageForLocaleName(const QString& name);
// The ANSI code page of a locale id (1252 for anything without a page of its own).
qint32 GetCodePageForLCID(qint32 lcid);

// The platform locale of a locale id, from the built-in table (no build needed): the first
// language of that id, else of its primary language; the C locale when the table has neither
// or the language has no 2-letter code.
QLocale GetLocaleForLCID(qint32 lcid);

// True when either 3-letter code (exact, lower case) names a language that no ANSI code
// page covers.
bool IsUnicodeOnlyLanguagePair(const QString& code1, const QString& code2);

// The interface language to start with: the setting General/"MenuLanguage"; when that
// is empty, 1 (German) for a German user locale, else 0, which is then stored.
qint32 GetDefaultMenuLanguage();

// The table as built (record 0 is the head of the sort ring, records 1 to 240 the
// languages) and the display list (record 0 empty, records 1 to M the listed ones);
// both empty before the first build.
const QList<LanguageRecord>& LanguageTable();
const QList<LanguageRecord>& LanguageDisplayList();

// Forgets the build, as at start-up.
void ResetLanguageTable();

} // namespace Language
