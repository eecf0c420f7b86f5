/*
 * Builds, for one interface language, a table of the built-in languages with localized names,
 * threaded into a sorted ring, and the list of languages a user may pick. Lookups by LCID, by
 * three- or two-letter code and by locale name then answer from that state. FillLanguageTable
 * builds the shared state on first use, when the interface language changes, or on request. Until
 * then, lookups that read the table or the code index find nothing; GetCodePageForLCID and
 * GetLocaleForLCID need no build. The list helpers fill QComboBox and QListWidget controls and map
 * rows to LCIDs and back, allowing for an "Any" row on top.
 */
#include "common/Language.h"

#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "common/basLcidCp.h"
#include "platform/UnbrokenRuns.h"

#include <QComboBox>
#include <QHash>
#include <QListWidget>
#include <QLocale>

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace Language {

namespace {

// One row of the built-in table. build copies row i into table slot i + 1, so record order from
// slot 1 is table order.
struct BuiltInLanguage {
    const char* Key; // key of the name in text group "Languages"
    qint32 LCID;
    // The three-letter code. A row with this empty never reaches the display list.
    const char* Code3;
    // The two-letter code in upper case. GetLocaleForLCID lowers it to form a locale name and
    // falls back to the C locale when it is empty.
    const char* Code2;
    // The region in upper case. A row with a region is never listed, and GetLCIDForLocaleName
    // matches it against the part after "-".
    const char* Region;
    const char* AltCode3;
    // Keeps a row that has a code and no region out of the display list. Lookups still find the
    // row.
    bool Hidden;
};

// The languages in their fixed table order. Ids from 0x07EC and 0x07F8 up are the
// program's own, for languages without a platform locale; the generic entries hold
// only the primary language id of their main locale.
constexpr std::array<BuiltInLanguage, 240> BuiltInLanguages = {{
    {"Afrikaans", 0x0436, "afr", "AF", "", "", false},
    {"Albanian", 0x041C, "alb", "SQ", "", "", false},
    {"Arabic", 0x0401, "ara", "AR", "", "", false},
    {"ArabicAlgeria", 0x1401, "ara", "AR", "DZ", "", false},
    {"ArabicBahrain", 0x3C01, "ara", "AR", "BH", "", false},
    {"ArabicEgypt", 0x0C01, "ara", "AR", "EG", "", false},
    {"ArabicIraq", 0x0801, "ara", "AR", "IQ", "", false},
    {"ArabicJordan", 0x2C01, "ara", "AR", "JO", "", false},
    {"ArabicKuwait", 0x3401, "ara", "AR", "KW", "", false},
    {"ArabicLebanon", 0x3001, "ara", "AR", "LB", "", false},
    {"ArabicLibya", 0x1001, "ara", "AR", "LY", "", false},
    {"ArabicMorocco", 0x1801, "ara", "AR", "MA", "", false},
    {"ArabicOman", 0x2001, "ara", "AR", "OM", "", false},
    {"ArabicQatar", 0x4001, "ara", "AR", "QA", "", false},
    {"ArabicSyria", 0x2801, "ara", "AR", "SY", "", false},
    {"ArabicTunisia", 0x1C01, "ara", "AR", "TN", "", false},
    {"ArabicUAE", 0x3801, "ara", "AR", "AE", "", false},
    {"ArabicYemen", 0x2401, "ara", "AR", "YE", "", false},
    {"Armenian", 0x042B, "", "HY", "", "", false},
    {"Assamese", 0x044D, "", "AS", "", "", false},
    {"AzeriCyrillic", 0x082C, "", "AZ", "", "", false},
    {"AzeriLatin", 0x042C, "", "", "", "", false},
    {"Basque", 0x042D, "baq", "EU", "", "", false},
    {"Bengali", 0x0445, "ben", "BN", "", "", false},
    {"Bulgarian", 0x0402, "bul", "BG", "", "", false},
    {"Burmese", 0x0455, "", "MY", "", "", false},
    {"Catalan", 0x0403, "cat", "CA", "", "", false},
    {"Chinese", 0x0004, "chi", "ZH", "", "", false},
    {"ChineseHongKong", 0x0C04, "", "ZH", "HK", "", true},
    {"ChineseMacao", 0x1404, "", "ZH", "MO", "", false},
    {"ChineseSimplified", 0x0804, "chi", "ZH", "", "", true},
    {"ChineseSingapore", 0x1004, "chi", "ZH", "SG", "", false},
    {"ChineseTraditional", 0x0404, "chi", "ZH", "", "", true},
    {"Croatian", 0x041A, ".cr", "HR", "", "", false},
    {"Czech", 0x0405, "ces", "CS", "", "", false},
    {"Danish", 0x0406, "dan", "DA", "", "", false},
    {"Dutch", 0x0013, "dut", "NL", "", "", false},
    {"Dutch", 0x0413, "dut", "NL", "NL", "", false},
    {"Flemish", 0x0813, ".fl", "NL", "BE", "", false},
    {"English", 0x0009, "eng", "EN", "", "", false},
    {"EnglishAUS", 0x0C09, "eng", "EN", "AU", "", false},
    {"EnglishBelize", 0x2809, "eng", "EN", "BZ", "", false},
    {"EnglishCanadian", 0x1009, "eng", "EN", "CA", "", false},
    {"EnglishCaribbean", 0x2409, "eng", "EN", "BB", "", false},
    {"EnglishIreland", 0x1809, "eng", "EN", "IE", "", false},
    {"EnglishJamaica", 0x2009, "eng", "EN", "JM", "", false},
    {"EnglishNewZealand", 0x1409, "eng", "EN", "NZ", "", false},
    {"EnglishPhilippines", 0x3409, "eng", "EN", "PH", "", false},
    {"EnglishSouthAfrica", 0x1C09, "eng", "EN", "ZA", "", false},
    {"EnglishTrinidad", 0x2C09, "eng", "EN", "TT", "", false},
    {"EnglishUK", 0x0809, "eng", "EN", "UK", "", false},
    {"EnglishUSA", 0x0409, "eng", "EN", "US", "", false},
    {"EnglishZimbabwe", 0x3009, "eng", "EN", "ZW", "", false},
    {"Estonian", 0x0425, "est", "ET", "", "", false},
    {"Faeroese", 0x0438, "", "FO", "", "", false},
    {"Farsi", 0x0429, ".fs", "FA", "", "", false},
    {"Finnish", 0x040B, "fin", "FI", "", "", false},
    {"French", 0x000C, "fra", "FR", "", "", false},
    {"BelgianFrench", 0x080C, "", "FR", "BE", "", false},
    {"FrenchCameroon", 0x2C0C, "fra", "FR", "CA", "", false},
    {"FrenchCanadian", 0x0C0C, "fra", "FR", "CA", "", false},
    {"FrenchFrance", 0x040C, "fra", "FR", "FR", "", false},
    {"FrenchIvoryCoast", 0x300C, "fra", "FR", "CI", "", false},
    {"FrenchLuxembourg", 0x140C, "fra", "FR", "LU", "", false},
    {"FrenchMali", 0x340C, "fra", "FR", "ML", "", false},
    {"FrenchMonaco", 0x180C, "fra", "FR", "MC", "", false},
    {"FrenchReunion", 0x200C, "fra", "FR", "RE", "", false},
    {"FrenchSenegal", 0x280C, "fra", "FR", "SN", "", false},
    {"FrenchSwitzerland", 0x100C, "fra", "FR", "CH", "", false},
    {"FrenchWestIndies", 0x1C0C, "fra", "FR", "IO", "", false},
    {"FrenchZaire", 0x240C, "fra", "FR", "ZR", "", false},
    {"FrisianNetherlands", 0x0462, "", "FY", "", "", false},
    {"GaelicIreland", 0x083C, "gai", "GV*", "", "", false},
    {"GaelicScotland", 0x043C, "", "GD", "", "", false},
    {"Galician", 0x0456, "", "GL", "", "", false},
    {"Georgian", 0x0437, "", "KA", "", "", false},
    {"German", 0x0007, "deu", "DE", "", "", false},
    {"GermanAustria", 0x0C07, "deu", "DE", "AT", "", false},
    {"GermanGermany", 0x0407, "deu", "DE", "DE", "", false},
    {"GermanLiechtenstein", 0x1407, "deu", "DE", "LI", "", false},
    {"GermanLuxembourg", 0x1007, "deu", "DE", "LU", "", false},
    {"GermanSwitzerland", 0x0807, "deu", "DE", "CH", "", false},
    {"Greek", 0x0408, "ell", "EL", "", "", false},
    {"Gujarati", 0x0447, "guj", "GU", "", "", false},
    {"Hebrew", 0x040D, "heb", "HE", "", "", false},
    {"Hindi", 0x0439, "hin", "HI", "", "", false},
    {"Hungarian", 0x040E, "hun", "HU", "", "", false},
    {"Icelandic", 0x040F, "ice", "IS", "", "", false},
    {"Indonesian", 0x0421, "ind", "IN", "", "", false},
    {"Italian", 0x0010, "ita", "IT", "", "", false},
    {"Italian", 0x0410, "ita", "IT", "IT", "", false},
    {"ItalianSwitzerland", 0x0810, "ita", "IT", "CH", "", false},
    {"Japanese", 0x0411, "jpn", "JA", "", "", false},
    {"Kannada", 0x044B, "", "KN", "", "", false},
    {"Kashmiri", 0x0460, "", "KS", "", "", false},
    {"Kazakh", 0x043F, "", "KK", "", "", false},
    {"Khmer", 0x0453, "khm", "", "", "", false},
    {"Kirghiz", 0x0440, "", "KY", "", "", false},
    {"Konkani", 0x0457, "", "", "", "", false},
    {"Korean", 0x0412, "kor", "KO", "", "", false},
    {"Lao", 0x0454, "", "", "", "", false},
    {"Latvian", 0x0426, "lav", "LV", "", "", false},
    {"Lithuanian", 0x0427, "lit", "LT", "", "", false},
    {"Macedonian", 0x042F, "mac", "MK", "", "", false},
    {"MalayBruneiDarussalam", 0x083E, "", "", "", "", false},
    {"Malayalam", 0x044C, "mal", "ML", "", "", false},
    {"Malaysian", 0x043E, "may", "MS", "", "", false},
    {"Maltese", 0x043A, "", "MT", "", "", false},
    {"Manipuri", 0x0458, "", "", "", "", false},
    {"Marathi", 0x044E, "mar", "MR", "", "", false},
    {"Mongolian", 0x0450, "", "MN", "", "", false},
    {"Nepali", 0x0461, "", "NE", "", "", false},
    {"NorwegianBokmol", 0x0414, "nor", "NO", "", "", false},
    {"NorwegianNynorsk", 0x0814, "nor", "NO", "", "", true},
    {"Oriya", 0x0448, "", "OR", "", "", false},
    {"Polish", 0x0415, "pol", "PL", "", "", false},
    {"Portuguese", 0x0016, "por", "PT", "", "", false},
    {"Portuguese", 0x0816, "por", "PT", "PT", "", false},
    {"BrazilianPortuguese", 0x0416, "por", "PT", "BR", "", false},
    {"Punjabi", 0x0446, "", "PA", "", "", false},
    {"RhaetoRomanic", 0x0417, "", "RM", "", "", false},
    {"Romanian", 0x0018, "ron", "RO", "", "", false},
    {"RomanianMoldova", 0x0818, "ron", "RO", "MD", "", false},
    {"RomanianRomania", 0x0418, "ron", "RO", "RO", "", false},
    {"Russian", 0x0019, "rus", "RU", "", "", false},
    {"Russian", 0x0419, "rus", "RU", "RU", "", false},
    {"Byelorussian", 0x0423, "bel", "BE", "", "", false},
    {"Byelorussian", 0x0423, "bel", "RU", "BY", "", false},
    {"RussianMoldova", 0x0819, "rus", "RU", "MD", "", false},
    {"SamiLappish", 0x043B, "", "", "", "", false},
    {"Sanskrit", 0x044F, "", "SA", "", "", false},
    {"SerbianCyrillic", 0x0C1A, "...", "SR", "", "", false},
    {"SerbianLatin", 0x081A, "", "SH", "", "", false},
    {"Sesotho", 0x0430, "", "ST", "", "", false},
    {"Sindhi", 0x0459, "", "SD", "", "", false},
    {"Slovak", 0x041B, "slk", "SK", "", "", false},
    {"Slovenian", 0x0424, "slv", "SL", "", "", false},
    {"Sorbian", 0x042E, "", "", "", "", false},
    {"Spanish", 0x000A, "esl", "ES", "", "", false},
    {"SpanishArgentina", 0x2C0A, "esl", "ES", "AR", "", false},
    {"SpanishBolivia", 0x400A, "esl", "ES", "BO", "", false},
    {"SpanishChile", 0x340A, "esl", "ES", "CL", "", false},
    {"SpanishColombia", 0x240A, "esl", "ES", "CO", "", false},
    {"SpanishCostaRica", 0x140A, "esl", "ES", "CR", "", false},
    {"SpanishDominicanRepublic", 0x1C0A, "esl", "ES", "DO", "", false},
    {"SpanishEcuador", 0x300A, "esl", "ES", "EC", "", false},
    {"SpanishElSalvador", 0x440A, "esl", "ES", "SV", "", false},
    {"SpanishGuatemala", 0x100A, "esl", "ES", "GT", "", false},
    {"SpanishHonduras", 0x480A, "esl", "ES", "HN", "", false},
    {"SpanishMexico", 0x080A, "", "ES", "ME", "spa", false},
    {"SpanishModern", 0x0C0A, "esl", "ES", "", "", true},
    {"SpanishNicaragua", 0x4C0A, "esl", "ES", "NI", "", false},
    {"SpanishPanama", 0x180A, "esl", "ES", "PA", "", false},
    {"SpanishParaguay", 0x3C0A, "esl", "ES", "PY", "", false},
    {"SpanishPeru", 0x280A, "esl", "ES", "PE", "", false},
    {"SpanishPuertoRico", 0x500A, "esl", "ES", "PR", "", false},
    {"SpanishSpain", 0x040A, "esl", "ES", "ES", "", false},
    {"SpanishUruguay", 0x380A, "esl", "ES", "UY", "", false},
    {"SpanishVenezuela", 0x200A, "esl", "ES", "VE", "", false},
    {"Sutu", 0x0430, "", "", "", "", false},
    {"Swahili", 0x0441, "", "SW", "", "", false},
    {"Swedish", 0x001D, "sve", "SV", "", "", false},
    {"SwedishSweden", 0x041D, "sve", "SV", "SV", "", false},
    {"Tajik", 0x0428, "", "TG", "", "", false},
    {"Tamil", 0x0449, "tam", "TA", "", "", false},
    {"Tatar", 0x0444, "", "TT", "", "", false},
    {"Telugu", 0x044A, "", "TE", "", "", false},
    {"Thai", 0x041E, "tha", "TH", "", "", false},
    {"Tibetan", 0x0451, "", "BO", "", "", false},
    {"Tsonga", 0x0431, "", "TS", "", "", false},
    {"Tswana", 0x0432, "", "", "", "", false},
    {"Turkish", 0x041F, "tur", "TR", "", "", false},
    {"Turkmen", 0x0442, "", "TK", "", "", false},
    {"Ukrainian", 0x0422, "ukr", "UK", "", "", false},
    {"Urdu", 0x0420, "urd", "UR", "", "", false},
    {"UzbekCyrillic", 0x0843, "", "UZ", "", "", false},
    {"UzbekLatin", 0x0443, "", "", "", "", false},
    {"Venda", 0x0433, "", "", "", "ven", false},
    {"Vietnamese", 0x042A, "vie", "VI", "", "", false},
    {"Welsh", 0x0452, "", "CY", "", "", false},
    {"Xhosa", 0x0434, "", "XH", "", "", false},
    {"Zulu", 0x0435, "", "ZU", "", "", false},
    {"Abkhazian", 0x04A0, "", "AB", "", "", false},
    {"Afar", 0x04A4, "", "AA", "", "", false},
    {"Amharic", 0x045E, "", "AM", "", "", false},
    {"Aymara", 0x0000, "", "AY", "", "", false},
    {"Bashkir", 0x0000, "", "BA", "", "", false},
    {"Bislama", 0x0000, "", "BI", "", "", false},
    {"Breton", 0x0000, "", "BR", "", "", false},
    {"Cambodian", 0x0000, "", "KM", "", "", false},
    {"Corsican", 0x0000, "", "CO", "", "", false},
    {"Esperanto", 0x07F8, "epo", "EO", "", "", false},
    {"Fiji", 0x0000, "", "FJ", "", "", false},
    {"Greenlandic", 0x0000, "", "KL", "", "", false},
    {"Guarani", 0x0474, "", "GN", "", "", false},
    {"Hausa", 0x0468, "hau", "HA", "", "", false},
    {"Interlingua", 0x0000, "", "IA", "", "", false},
    {"Interlingue", 0x0000, "", "IE", "", "", false},
    {"Inuktitut", 0x045D, "", "IU", "", "", false},
    {"Inupiak", 0x0000, "", "IK", "", "", false},
    {"Javanese", 0x0000, "", "JW", "", "", false},
    {"Kinyarwanda", 0x0000, "", "RW", "", "", false},
    {"Kirundi", 0x0000, "", "RN", "", "", false},
    {"Kurdish", 0x0000, "", "KU", "", "", false},
    {"Laothian", 0x0000, "", "LO", "", "", false},
    {"Latin", 0x0476, "lat", "LA", "", "", false},
    {"Lingala", 0x0000, "", "LN", "", "", false},
    {"Malagasy", 0x0000, "", "MG", "", "", false},
    {"Maori", 0x0000, "", "MI", "", "", false},
    {"Nauru", 0x0000, "", "NA", "", "", false},
    {"Occitan", 0x0000, "", "OC", "", "", false},
    {"Oromo", 0x0472, "", "OM", "", "", false},
    {"Pashto", 0x0463, "", "PS", "", "", false},
    {"Quechua", 0x0000, "", "QU", "", "", false},
    {"Samoan", 0x0000, "", "SM", "", "", false},
    {"Sangro", 0x0000, "", "SG", "", "", false},
    {"Setswana", 0x0000, "", "TN", "", "", false},
    {"Sinhalese", 0x045B, "", "SI", "", "", false},
    {"Siswati", 0x0000, "", "SS", "", "", false},
    {"Somali", 0x0477, "", "SO", "", "", false},
    {"Sundanese", 0x0000, "", "SU", "", "", false},
    {"Tagalog", 0x0000, "", "TL", "", "", false},
    {"Tigrinya", 0x0000, "", "TI", "", "", false},
    {"Tonga", 0x0000, "", "TO", "", "", false},
    {"Twi", 0x0000, "", "TW", "", "", false},
    {"Uighur", 0x0000, "", "UG", "", "", false},
    {"Volapük", 0x0000, "", "VO", "", "", false},
    {"Wolof", 0x0000, "", "WO", "", "", false},
    {"Yiddish", 0x043D, "yid", "YI", "", "", false},
    {"Yoruba", 0x046A, "", "YO", "", "", false},
    {"Bosnian", 0x07EC, ".bo", "", "", "", false},
    {"Flemish", 0x0813, "", "", "", "", false},
    {"Haitian", 0x07F9, ".hc", "", "", "", false},
    {"Malagasy", 0x07FA, "mlg", "", "", "", false},
    {"Panjabi", 0x07FB, "pan", "", "", "", false},
    {"Persian", 0x07FC, "fas", "", "", "", false},
    {"SerboCroat", 0x07FF, "scr", "", "", "", false},
    {"Swahili", 0x0441, "swa", "", "", "", false},
    {"Tagalog", 0x07FD, "tgl", "", "", "", false},
    {"Zhuang", 0x07FE, "zha", "", "", "", false},
}};

// The text group of the localized language names and of the "Any" row's text.
const QString LanguagesGroup = QStringLiteral("Languages");
// The key whose text, when a list shows it in row 0, marks that row as the "Any" row.
const QString AnyKey = QStringLiteral("Any");

// The state of the last build. It lives in a function-local static, and ResetLanguageTable
// replaces it whole.
struct State {
    // Stays false until the first build, and lookups see empty lists meanwhile.
    bool built = false;
    // The interface language the names were localized in. A fill asking for another language
    // rebuilds.
    int language = 0;
    // Slot 0 carries the links that start and end the sorted ring, and slots 1 to N hold the
    // built-in rows in table order.
    QList<LanguageRecord> table;
    // Slot 0 is a default record, so position p of the list holds the language shown p - 1 rows
    // below the top of a list without an "Any" row.
    QList<LanguageRecord> displayList;
    // The first row of the table of each three-letter code: the lists read the code pages of the
    // same few codes for thousands of questions.
    QHash<QString, qsizetype> firstOfCode;
};

State& state() {
    static State s;
    return s;
}

// A row is listed when it has a three-letter code, no region and is not hidden. For example,
// generic Arabic qualifies, but its regional rows carry a region and do not.
bool isListable(const LanguageRecord& record) {
    return !record.Code3.isEmpty() && record.Region.isEmpty() && !record.Hidden;
}

// Rebuilds the records, sort order, display list and code index from the built-in table in
// `language`. All of them are swapped into the state together at the end.
void build(int language) {
    State& s = state();
    s.built = true;
    s.language = language;

    // One slot more than there are rows, so slot 0 can be the head of the ring.
    QList<LanguageRecord> table(BuiltInLanguages.size() + 1);
    for (qsizetype i = 0; i < qsizetype(BuiltInLanguages.size()); ++i) {
        const BuiltInLanguage& row = BuiltInLanguages[i];
        LanguageRecord& record = table[i + 1];
        // Each name is looked up afresh in `language`, so a rebuild in another language sorts the
        // rows again.
        record.LocalizedName = TextElements::GetText(language, LanguagesGroup, QString::fromUtf8(row.Key));
        record.LCID = row.LCID;
        record.Code3 = QString::fromLatin1(row.Code3);
        record.AltCode3 = QString::fromLatin1(row.AltCode3);
        record.Code2 = QString::fromLatin1(row.Code2);
        record.Region = QString::fromLatin1(row.Region);
        record.Hidden = row.Hidden;
    }

    // Ascending by UTF-16 code units (upper case before lower case, letters with
    // diacritics after "z"); equal names keep their table order.
    std::vector<qint32> order(BuiltInLanguages.size());
    // The table positions 1 to N, which the stable sort then permutes.
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&table](qint32 a, qint32 b) {
        return table[a].LocalizedName < table[b].LocalizedName;
    });
    // Threads the sorted slots into a ring through slot 0. Take names B, A and C in slots 1, 2 and
    // 3: the order is 2, 1, 3, the ranks of slots 1 to 3 become 2, 1 and 3, and SortNext runs
    // 0→2→1→3→0.
    qint32 previous = 0;
    for (qsizetype rank = 0; rank < qsizetype(order.size()); ++rank) {
        const qint32 current = order[rank];
        table[current].SortRank = qint32(rank + 1);
        table[current].SortPrev = previous;
        // The first pass writes slot 0's SortNext, which is where the order starts. Each later
        // pass links the previous slot forward to the current one.
        table[previous].SortNext = current;
        previous = current;
    }
    // Closes the ring: the last name points on to slot 0, and slot 0's SortPrev points back at the
    // last name.
    table[previous].SortNext = 0;
    table[0].SortPrev = previous;

    // Slot 0 stays a default record, so that position 1 is the first listed language.
    QList<LanguageRecord> displayList(1);
    // Walks the ring from slot 0 until it comes back to slot 0, so the display list keeps the
    // localized sort order.
    for (qint32 i = table[0].SortNext; i != 0; i = table[i].SortNext) {
        if (isListable(table[i]))
            displayList.append(table[i]);
    }

    QHash<QString, qsizetype> firstOfCode;
    // Walks backwards, so for each code the lowest slot is inserted last and wins. For example,
    // "deu" maps to the German row, not to a regional one. Rows without a code all fall under the
    // empty key.
    for (qsizetype i = table.size() - 1; i >= 1; --i)
        firstOfCode.insert(table[i].Code3, i);

    // The old lists stay in place until all the new parts are built.
    s.table = std::move(table);
    s.displayList = std::move(displayList);
    s.firstOfCode = std::move(firstOfCode);
}

// A linear scan of slots 1 to N, where the first match in table order wins. Of two rows with the
// same LCID or code, the earlier one answers. The pointer refers into the state and is valid until
// the next build or reset.
template <typename Predicate> const LanguageRecord* findRecord(Predicate matches) {
    const QList<LanguageRecord>& table = state().table;
    for (qsizetype i = 1; i < table.size(); ++i) {
        if (matches(table[i]))
            return &table[i];
    }
    return nullptr;
}

// The row operations the language lists need, for both kinds of list control.
int rowCount(const QComboBox* list) {
    return list->count();
}
int rowCount(const QListWidget* list) {
    return list->count();
}
QString rowText(const QComboBox* list, int row) {
    return list->itemText(row);
}
QString rowText(const QListWidget* list, int row) {
    // Callers pass only an existing row; startsWithAnyRow reads row 0 only after it finds the
    // count positive.
    return list->item(row)->text();
}
int selectedRow(const QComboBox* list) {
    return list->currentIndex();
}
// Gives -1 when no row is current, as QComboBox's currentIndex does.
int selectedRow(const QListWidget* list) {
    return list->currentRow();
}

// `language` must be the language in which the list's "Any" row was captioned. Otherwise that row
// goes unrecognized, and every row is read one position off.
template <typename List> bool startsWithAnyRow(const List* list, int language) {
    return rowCount(list) > 0 && rowText(list, 0) == TextElements::GetText(language, LanguagesGroup, AnyKey);
}

// A language file names the languages: each row shows its name as a field of a line, its line
// breaks blanks and its directions ended with it. A row is read by its position in the table,
// never by what it shows.
template <typename List> void fillList(List* list) {
    // Clears the list first, so no earlier row is left, an "Any" row included.
    list->clear();
    const QList<LanguageRecord>& displayList = state().displayList;
    // Starts at 1, so list row r shows displayList[r + 1]. Before a build the list stays empty.
    for (qsizetype i = 1; i < displayList.size(); ++i)
        list->addItem(ShownText::FieldLine(displayList[i].LocalizedName));
}

template <typename List> qint32 listLanguageLCID(int language, const List* list) {
    if (list == nullptr)
        return 0;
    // With an "Any" row, each list row sits one below its position in the display list, and the
    // offset makes up for that.
    const int offset = startsWithAnyRow(list, language) ? -1 : 0;
    // With an "Any" row, selected row 3 gives index 3 + 1 - 1 = 3, the third listed language;
    // without one, row 3 gives 4. Selecting the "Any" row gives index 0, the default record.
    const qsizetype index = qsizetype(selectedRow(list)) + 1 + offset;
    const QList<LanguageRecord>& displayList = state().displayList;
    // An index out of range gives 0. An example is -1, which arises when nothing is selected in a
    // list with an "Any" row.
    return index >= 0 && index < displayList.size() ? displayList[index].LCID : 0;
}

// The list row of the first listed record that matches. displayList[i] sits at row i - 1, plus the
// offset of an "Any" row. The result is -1 when nothing matches or nothing is built.
template <typename Predicate> int rowOfListed(int offset, Predicate matches) {
    const QList<LanguageRecord>& displayList = state().displayList;
    for (qsizetype i = 1; i < displayList.size(); ++i) {
        if (matches(displayList[i]))
            return int(i - 1 + offset);
    }
    return -1;
}

template <typename List> int selectByLCID(int language, qint32 lcid, const List* list) {
    // An LCID of -1, a missing list or an empty list selects nothing.
    if (lcid == -1 || list == nullptr || rowCount(list) == 0)
        return -1;
    const bool anyRow = startsWithAnyRow(list, language);
    // The "Any" row reads as 0, the LCID of no language: 0 chooses it again.
    if (lcid == 0)
        return anyRow ? 0 : -1;
    // If the first listed record has the LCID, the row is 1 with an "Any" row and 0 without one.
    return rowOfListed(anyRow ? 1 : 0, [lcid](const LanguageRecord& r) { return r.LCID == lcid; });
}

template <typename List> int selectByCode(const QString& code, const List* list) {
    if (list == nullptr || rowCount(list) == 0)
        return -1;
    // Unlike selectByLCID, this recognizes the "Any" row by the current menu language rather than
    // by a passed one.
    const bool anyRow = startsWithAnyRow(list, TextElements::CurrentMenuLanguage());
    // An empty code chooses the "Any" row, as LCID 0 does.
    if (code.isEmpty())
        return anyRow ? 0 : -1;
    // Codes are compared as stored, case included.
    return rowOfListed(anyRow ? 1 : 0, [&code](const LanguageRecord& r) { return r.Code3 == code; });
}

} // namespace

// Position 0 gives the default record, and a position outside the list gives an empty record.
LanguageRecord FillLanguageTable(int position, int language, bool rebuild) {
    const State& s = state();
    // `s` refers to the same static state that build fills, so it sees the new lists.
    if (!s.built || s.language != language || rebuild)
        build(language);
    if (position < 0 || position >= s.displayList.size())
        return {};
    return s.displayList[position];
}

// The int is not read; the names come from the language of the last build.
void FillLanguageList(QComboBox* list, int) {
    if (list != nullptr)
        fillList(list);
}

void FillLanguageList(QListWidget* list, int) {
    if (list != nullptr)
        fillList(list);
}

qint32 GetListLanguageLCID(int language, const QComboBox* list) {
    return listLanguageLCID(language, list);
}
qint32 GetListLanguageLCID(int language, const QListWidget* list) {
    return listLanguageLCID(language, list);
}

// Only returns the row to select. The list is read, never changed, so the caller sets the
// selection itself.
int SelectListLanguageByLCID(int language, qint32 lcid, const QComboBox* list) {
    return selectByLCID(language, lcid, list);
}
int SelectListLanguageByLCID(int language, qint32 lcid, const QListWidget* list) {
    return selectByLCID(language, lcid, list);
}

int SelectListLanguageByCode(const QString& code, const QComboBox* list) {
    return selectByCode(code, list);
}
int SelectListLanguageByCode(const QString& code, const QListWidget* list) {
    return selectByCode(code, list);
}

// An LCID of 0 is refused before any lookup, and an LCID held by two rows resolves to the earlier
// one.
QString GetLanguageNameByLCID(qint32 lcid, int) {
    if (lcid == 0)
        return {};
    const LanguageRecord* record = findRecord([lcid](const LanguageRecord& r) { return r.LCID == lcid; });
    return record != nullptr ? record->LocalizedName : QString();
}

QString GetLanguageNameByCode(const QString& code, int) {
    if (code.isEmpty())
        return {};
    // Both sides are lowered, so "ARA" finds the first "ara" row, generic Arabic, ahead of its
    // regional rows.
    const QString lowered = code.toLower();
    const LanguageRecord* record =
        findRecord([&lowered](const LanguageRecord& r) { return r.Code3.toLower() == lowered; });
    return record != nullptr ? record->LocalizedName : QString();
}

// The code of the first row with that LCID, which is empty for a row without a code. Nothing is
// found before a build.
QString GetLanguageCodeByLCID(qint32 lcid) {
    if (lcid == 0)
        return {};
    const LanguageRecord* record = findRecord([lcid](const LanguageRecord& r) { return r.LCID == lcid; });
    return record != nullptr ? record->Code3 : QString();
}

QString GetCountryCodeFromLangCode(const QString& code) {
    if (code.isEmpty())
        return {};
    const QString lowered = code.toLower();
    // Only the argument is lowered, so it matches codes stored in lower case. "DEU" finds German
    // and gives "DE".
    const LanguageRecord* record =
        findRecord([&lowered](const LanguageRecord& r) { return r.Code3 == lowered; });
    return record != nullptr ? record->Code2 : QString();
}

QString GetLangCodeFromCountryCode(const QString& code) {
    if (code.isEmpty())
        return {};
    const QString raised = code.toUpper();
    // Takes the first row with that two-letter code, and that row's three-letter code may be
    // empty. For example, "hy" gives Armenian's empty code.
    const LanguageRecord* record =
        findRecord([&raised](const LanguageRecord& r) { return r.Code2 == raised; });
    return record != nullptr ? record->Code3 : QString();
}

qint32 GetLCIDForLocaleName(const QString& name) {
    // A name without "-" is read as a bare three-letter code.
    if (!name.contains(u'-')) {
        // No region: the first record of the code, whatever its region.
        const State& s = state();
        // "deu" gives the LCID of the first deu row, German. The empty name would find the key
        // shared by code-less rows, which is why it is refused below.
        const auto first = s.firstOfCode.constFind(name.toLower());
        return first != s.firstOfCode.constEnd() && !name.isEmpty() ? s.table[*first].LCID : 0;
    }
    // With a dash, the language part is lowered and the region raised. "deu-at" reads as deu and
    // AT and finds GermanAustria, while "deu-" takes the first deu row.
    const QString language = Variables::GetField(name, 1, QStringLiteral("-")).toLower();
    const QString region = Variables::GetField(name, 2, QStringLiteral("-")).toUpper();
    if (language.isEmpty())
        return 0;
    // A full scan is needed here rather than the code index, because the region must match as
    // well.
    const LanguageRecord* record = findRecord([&](const LanguageRecord& r) {
        return r.Code3 == language && (region.isEmpty() || r.Region == region);
    });
    return record != nullptr ? record->LCID : 0;
}

// Gives 0 for an unknown name, rather than the 1252 that GetCodePageForLCID returns by default.
qint32 GetCodePageForLocaleName(const QString& name) {
    const qint32 lcid = GetLCIDForLocaleName(name);
    return lcid != 0 ? GetCodePageForLCID(lcid) : 0;
}

qint32 GetCodePageForLCID(qint32 lcid) {
    // The LCID is narrowed to its language id before both switches.
    const qint32 langId = basLcidCp::LangIdFromLcid(lcid);
    // Scripts that differ within one primary language.
    switch (langId) {
    case 0x0404: // Chinese (Taiwan)
    case 0x0C04: // Chinese (Hong Kong)
    case 0x1404: // Chinese (Macao)
        return 950;
    case 0x041A: // Croatian
    case 0x081A: // Serbian (Latin)
        return 1250;
    case 0x082C: // Azeri (Cyrillic)
    case 0x0843: // Uzbek (Cyrillic)
        return 1251;
    case 0x042C: // Azeri (Latin)
    case 0x0443: // Uzbek (Latin)
        return 1254;
    default:
        break;
    }
    // Otherwise the primary language decides. 0x0419 has primary id 0x19 and gives 1251, while
    // 0x0C07 matches no case and falls through to the default.
    switch (basLcidCp::PrimaryLangId(langId)) {
    case 0x01: // Arabic
    case 0x20: // Urdu
    case 0x29: // Farsi
        return 1256;
    case 0x05: // Czech
    case 0x0E: // Hungarian
    case 0x15: // Polish
    case 0x18: // Romanian
    case 0x1B: // Slovak
    case 0x24: // Slovenian
        return 1250;
    case 0x04: // Chinese (simplified)
        return 936;
    case 0x08: // Greek
        return 1253;
    case 0x0D: // Hebrew
    case 0x3D: // Yiddish
        return 1255;
    case 0x11: // Japanese
        return 932;
    case 0x12: // Korean
        return 949;
    case 0x02: // Bulgarian
    case 0x19: // Russian
    case 0x1A: // Serbian (Cyrillic)
    case 0x23: // Byelorussian
    case 0x28: // Tajik
    case 0x2F: // Macedonian
    case 0x3F: // Kazakh
    case 0x40: // Kirghiz
    case 0x44: // Tatar
    case 0x50: // Mongolian
        return 1251;
    case 0x1E: // Thai
        return 874;
    case 0x1F: // Turkish
        return 1254;
    case 0x22: // Ukrainian
        return 21866;
    case 0x25: // Estonian
    case 0x26: // Latvian
    case 0x27: // Lithuanian
        return 1257;
    case 0x2A: // Vietnamese
        return 1258;
    default:
        // Any primary language not listed above gets 1252.
        return 1252;
    }
}

// Reads the built-in table directly, so it works before any build.
QLocale GetLocaleForLCID(qint32 lcid) {
    // An id of 0 never matches, so rows holding LCID 0 are never chosen.
    const auto withId = [](qint32 id) {
        return std::find_if(BuiltInLanguages.begin(), BuiltInLanguages.end(),
                            [id](const BuiltInLanguage& row) { return id != 0 && row.LCID == id; });
    };
    auto row = withId(lcid);
    // With no exact row, it retries with the primary language id, which the generic rows hold. An
    // LCID not in the table whose primary id is German's falls back to "de".
    if (row == BuiltInLanguages.end())
        row = withId(basLcidCp::PrimaryLangId(basLcidCp::LangIdFromLcid(lcid)));
    // No row, or a row without a two-letter code, gives the C locale.
    if (row == BuiltInLanguages.end() || *row->Code2 == '\0')
        return QLocale::c();
    QString name = QString::fromLatin1(row->Code2).toLower();
    // A region gives names such as "de_AT" for GermanAustria; without one, the name is just the
    // language, as in "de".
    if (*row->Region != '\0')
        name += u'_' + QString::fromLatin1(row->Region);
    return QLocale(name);
}

// Exact, case-sensitive comparison against a fixed list, true when either code is in it.
bool IsUnicodeOnlyLanguagePair(const QString& code1, const QString& code2) {
    static const QStringList unicodeOnly = {"arm", "geo", "hin", "ben", "guj", "ori", "tam",
                                            "tel", "kan", "asm", "mar", "san", "kok", "nep"};
    return unicodeOnly.contains(code1) || unicodeOnly.contains(code2);
}

// Returns the stored menu language. On first use it derives one from the user's locale (1 for
// German, else 0) and stores it.
qint32 GetDefaultMenuLanguage() {
    const QString general = QStringLiteral("General");
    const QString name = QStringLiteral("MenuLanguage");
    // An empty stored value counts as unset.
    if (Variables::GetSetting(8, general, name, QString()).toString().isEmpty()) {
        // The user's locale stands for the platform's user default locale id; only its
        // primary language counts, so every German region starts in German.
        const qint32 language = QLocale().language() == QLocale::German ? 1 : 0;
        // The chosen value is saved at once, so later calls read it back, and the outcome of the
        // save is passed to SettingsWrites::Note.
        SettingsWrites::Note(Variables::SaveSetting(general, name, QString::number(language)));
        return language;
    }
    // "0" is the fallback passed to this read of the setting.
    return Variables::GetSetting(3, general, name, QStringLiteral("0")).toInt();
}

// A reference to the shared list, so it reflects later builds and is emptied by a reset.
const QList<LanguageRecord>& LanguageTable() {
    return state().table;
}
const QList<LanguageRecord>& LanguageDisplayList() {
    return state().displayList;
}

// Assigns a fresh State with built false and every list and the index empty, so lookups find
// nothing until the next FillLanguageTable. References handed out by LanguageTable stay bound to
// the same lists, which are now empty.
void ResetLanguageTable() {
    state() = State();
}

} // namespace Language
