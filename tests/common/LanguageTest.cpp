/*
 * Tests the Language module's shared language table. FillLanguageTable builds it for a given menu
 * language together with a display list. Lookups by id, code and locale name, code-page queries
 * and the list-widget helpers then all read that table. The fixture empties the table before and
 * after each test, so several tests can also check what every call returns before any build. The
 * helpers walk the table's sort ring, which is linked through SortNext and SortPrev and starts and
 * ends at record 0, and collect the names of the display list.
 */
#include "common/Language.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "tests/support/ReadingOrder.h"
#include "tests/support/TrevaTest.h"

#include <QComboBox>
#include <QListWidget>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Converts a UTF-8 literal, so that names with non-ASCII letters such as "Dänisch" or "Volapük"
// compare against the table's QStrings without mangling.
QString q(const char* s) {
    return QString::fromUtf8(s);
}

class LanguageTest : public TrevaTest {
protected:
    // The reset runs after the base setup, so every test starts with no built table; the "before
    // any build" checks depend on this.
    void SetUp() override {
        TrevaTest::SetUp();
        Language::ResetLanguageTable();
    }
    // The table is emptied again so that a build made in this test cannot carry over into the next
    // one.
    void TearDown() override {
        Language::ResetLanguageTable();
        TrevaTest::TearDown();
    }

    // The second argument picks the names' language: 0 gives English names and 1 gives German
    // ones, as the German test shows.
    static void buildEnglish() { Language::FillLanguageTable(1, 0, false); }

    // Starts at 1 because entry 0 of the display list is an empty placeholder with LCID 0, so the
    // result matches the 66 rows that FillLanguageList puts into a widget.
    static QStringList displayNames() {
        QStringList names;
        const QList<LanguageRecord>& list = Language::LanguageDisplayList();
        for (qsizetype i = 1; i < list.size(); ++i)
            names.append(list[i].LocalizedName);
        return names;
    }

    // Table indices in ring order from record 0's successor.
    static QList<qint32> ringOrder() {
        QList<qint32> order;
        const QList<LanguageRecord>& table = Language::LanguageTable();
        // The size bound ends the walk if the links loop without returning to 0, so a broken ring
        // shows up as a wrong count instead of an endless loop.
        for (qint32 i = table[0].SortNext; i != 0 && order.size() <= table.size(); i = table[i].SortNext)
            order.append(i);
        return order;
    }
};

TEST_F(LanguageTest, EnglishBuildHolds240LanguagesAnd66Listed) {
    // FillLanguageTable returns the display-list record at its first argument, and index 1 is the
    // alphabetically first listed language.
    const LanguageRecord first = Language::FillLanguageTable(1, 0, false);
    EXPECT_EQ(first.LocalizedName, "Afrikaans");
    EXPECT_EQ(first.Code3, "afr");

    const QList<LanguageRecord>& table = Language::LanguageTable();
    // 241 entries are 240 languages plus the empty record 0.
    ASSERT_EQ(table.size(), 241);
    EXPECT_TRUE(table[0].LocalizedName.isEmpty());
    // 67 entries are the placeholder at index 0 plus the 66 listed languages.
    ASSERT_EQ(Language::LanguageDisplayList().size(), 67);
    EXPECT_EQ(Language::LanguageDisplayList()[0].LCID, 0);

    const QStringList names = displayNames();
    EXPECT_EQ(names.first(), "Afrikaans");
    EXPECT_EQ(names.last(), "Zhuang");
    // These names are records in the table that the display list leaves out, such as hidden
    // regional variants; they must stay out even though lookups still find them.
    for (const char* missing : {"Chinese (simplified)", "Chinese (Traditional)", "Chinese (HongKong)",
                                "Norwegian (Nynorsk)", "Spanish (Modern)", "English (UK)", "Armenian"})
        EXPECT_FALSE(names.contains(q(missing))) << missing;
    for (const char* listed : {"Chinese", "Dutch", "Serbian (Cyrillic)", "Esperanto", "Bosnian", "Zhuang"})
        EXPECT_TRUE(names.contains(q(listed))) << listed;
}

TEST_F(LanguageTest, RecordsKeepTheirIdentifiers) {
    buildEnglish();
    const QList<LanguageRecord>& table = Language::LanguageTable();
    const struct {
        int index;
        const char* name;
        qint32 lcid;
        const char* code3;
        const char* code2;
        const char* region;
        bool hidden;
    } cases[] = {
        {1, "Afrikaans", 0x0436, "afr", "AF", "", false},
        {28, "Chinese", 0x0004, "chi", "ZH", "", false}, // generic: primary id only
        {31, "Chinese (simplified)", 0x0804, "chi", "ZH", "", true},
        {52, "English (USA)", 0x0409, "eng", "EN", "US", false},
        {73, "Gaelic (Ireland)", 0x083C, "gai", "GV*", "", false},
        {132, "Serbian (Cyrillic)", 0x0C1A, "...", "SR", "", false},
        {186, "Aymara", 0, "", "AY", "", false},
        {227, "Volapük", 0, "", "VO", "", false},
        {231, "Bosnian", 0x07EC, ".bo", "", "", false},
        {240, "Zhuang", 0x07FE, "zha", "", "", false},
    };
    // Each row's index goes into the failure trace, so a mismatch names the record that failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const LanguageRecord& r = table[c.index];
        EXPECT_EQ(r.LocalizedName, q(c.name));
        EXPECT_EQ(r.LCID, c.lcid);
        EXPECT_EQ(r.Code3, q(c.code3));
        EXPECT_EQ(r.Code2, q(c.code2));
        EXPECT_EQ(r.Region, q(c.region));
        EXPECT_EQ(r.Hidden, c.hidden);
    }
    // A second three-letter code is checked only for these two records; the random lookup test
    // also feeds every AltCode3 as a query.
    EXPECT_EQ(table[150].AltCode3, "spa");
    EXPECT_EQ(table[178].AltCode3, "ven");
}

TEST_F(LanguageTest, SortRingVisitsEveryRecordInCodeUnitOrderWithEqualNamesInTableOrder) {
    buildEnglish();
    const QList<LanguageRecord>& table = Language::LanguageTable();
    const QList<qint32> order = ringOrder();
    // Every one of the 240 records must be reached exactly once from record 0, and record 0's
    // SortPrev must point at the last one, closing the ring.
    ASSERT_EQ(order.size(), 240);
    EXPECT_EQ(table[0].SortPrev, order.last());
    for (qsizetype k = 0; k < order.size(); ++k) {
        const LanguageRecord& r = table[order[k]];
        // SortRank is the 1-based position in the walk: the k-th record visited has rank k + 1.
        EXPECT_EQ(r.SortRank, k + 1);
        EXPECT_EQ(r.SortPrev, k == 0 ? 0 : order[k - 1]);
        if (k > 0) {
            const LanguageRecord& previous = table[order[k - 1]];
            // QString comparison goes by UTF-16 code units, not by locale collation, so this is
            // the order the German test relies on.
            ASSERT_LE(previous.LocalizedName, r.LocalizedName);
            if (previous.LocalizedName == r.LocalizedName) {
                // Equal names must keep table order, lower index first.
                EXPECT_LT(order[k - 1], order[k]) << qPrintable(r.LocalizedName);
            }
        }
    }
    // Both "Dutch" records: the generic one first, and only it is listed.
    EXPECT_LT(table[37].SortRank, table[38].SortRank);
    // The two equal names sit next to each other, so record 38's predecessor is exactly 37.
    EXPECT_EQ(table[38].SortPrev, 37);
    EXPECT_EQ(displayNames().count("Dutch"), 1);
    const QList<LanguageRecord>& list = Language::LanguageDisplayList();
    // Takes the first "Dutch" row of the display list; it must carry the generic id, not the
    // regional one.
    const auto dutch = std::find_if(list.begin(), list.end(),
                                    [](const LanguageRecord& r) { return r.LocalizedName == "Dutch"; });
    ASSERT_NE(dutch, list.end());
    EXPECT_EQ(dutch->LCID, 0x0013);
}

TEST_F(LanguageTest, GermanBuildSortsByCodeUnitsNotByDictionary) {
    Language::FillLanguageTable(1, 1, false);
    const QList<LanguageRecord>& table = Language::LanguageTable();
    EXPECT_EQ(table[77].LocalizedName, "Deutsch");
    EXPECT_EQ(table[36].LocalizedName, q("Dänisch"));
    // "e" (U+0065) comes before "ä" (U+00E4).
    EXPECT_LT(table[77].SortRank, table[36].SortRank);
    EXPECT_LT(table[84].SortRank, table[73].SortRank); // Gujarati before Gälisch (Irland)

    // Rebuilding for English replaces names, links and the display list.
    Language::FillLanguageTable(1, 0, false);
    // After the rebuild, index 77 is "German" and now ranks after 36, so ranks are recomputed from
    // the new names rather than kept.
    EXPECT_EQ(Language::LanguageTable()[77].LocalizedName, "German");
    EXPECT_GT(Language::LanguageTable()[77].SortRank, Language::LanguageTable()[36].SortRank);
    EXPECT_TRUE(displayNames().contains("German"));
}

TEST_F(LanguageTest, LookupsByIdAndCodes) {
    buildEnglish();
    EXPECT_EQ(Language::GetLanguageNameByLCID(0x0C04, 0), "Chinese (HongKong)"); // hidden, still found
    // A regional id finds its own record's name, and here that name equals the generic one.
    EXPECT_EQ(Language::GetLanguageNameByLCID(0x0413, 0), "Dutch");
    EXPECT_EQ(Language::GetLanguageNameByLCID(0, 0), "");
    EXPECT_EQ(Language::GetLanguageNameByLCID(0x7777, 0), "");

    // A regional id returns the code of its language.
    EXPECT_EQ(Language::GetLanguageCodeByLCID(0x0809), "eng");
    EXPECT_EQ(Language::GetLanguageCodeByLCID(7), "deu");
    EXPECT_EQ(Language::GetLanguageCodeByLCID(0x0430), ""); // Sesotho comes first and has no code
    EXPECT_EQ(Language::GetLanguageCodeByLCID(0), "");

    // Code lookups ignore case: "DEU" finds the record whose code reads "deu" in the other tests.
    EXPECT_EQ(Language::GetLanguageNameByCode("DEU", 0), "German");
    EXPECT_EQ(Language::GetLanguageNameByCode(".cr", 0), "Croatian");
    EXPECT_EQ(Language::GetLanguageNameByCode("...", 0), "Serbian (Cyrillic)");
    EXPECT_EQ(Language::GetLanguageNameByCode("", 0), "");
    EXPECT_EQ(Language::GetLanguageNameByCode("xyz", 0), "");

    // Two-letter lookups also ignore case in both directions: "zh" finds "ZH", and "ENG" gives
    // "EN".
    EXPECT_EQ(Language::GetLangCodeFromCountryCode("zh"), "chi");
    EXPECT_EQ(Language::GetLangCodeFromCountryCode("HY"), ""); // Armenian has no 3-letter code
    EXPECT_EQ(Language::GetLangCodeFromCountryCode(""), "");
    EXPECT_EQ(Language::GetCountryCodeFromLangCode("ENG"), "EN");
    EXPECT_EQ(Language::GetCountryCodeFromLangCode("est"), "ET");
    EXPECT_EQ(Language::GetCountryCodeFromLangCode(".fs"), "FA");
    EXPECT_EQ(Language::GetCountryCodeFromLangCode(""), "");

    EXPECT_EQ(Language::GetLCIDForLocaleName("deu"), 7); // the generic record comes first
    // The part after '-' is a region, matched without regard to case; when no record has that
    // region the result is 0.
    EXPECT_EQ(Language::GetLCIDForLocaleName("DEU-ch"), 0x0807);
    EXPECT_EQ(Language::GetLCIDForLocaleName("deu-FR"), 0); // no fall-back to the language alone
    EXPECT_EQ(Language::GetLCIDForLocaleName(".fl-BE"), 0x0813);
    EXPECT_EQ(Language::GetLCIDForLocaleName(".bo"), 0x07EC);
    EXPECT_EQ(Language::GetLCIDForLocaleName("xyz"), 0);
    EXPECT_EQ(Language::GetLCIDForLocaleName(""), 0);
}

// A name without a region is looked up for thousands of questions at a start; it finds what a
// plain walk of the table finds, and what the same name with an empty region finds, in every
// build of the table, for every code the table holds in any case and for names it does not hold.
TEST_F(LanguageTest, ANameWithoutARegionFindsTheFirstRecordOfItsCode) {
    // A fixed seed makes the 2000 random names the same on every run.
    QRandomGenerator random(79);
    // The letters include '.', '-', upper and lower case and non-ASCII letters, so random names
    // can come close to codes such as ".bo" and exercise case folding.
    const QString letters = q("abcdeflnrsuxyzADEFNRSUÄäß.-");
    const auto check = [&](const char* build) {
        const QList<LanguageRecord>& table = Language::LanguageTable();
        // The reference lookup returns the first record whose Code3 equals the lower-cased name
        // and skips empty names, so an empty query never matches the records that have no code.
        const auto plainWalk = [&table](const QString& name) {
            for (qsizetype i = 1; i < table.size(); ++i)
                if (!name.isEmpty() && table[i].Code3 == name.toLower())
                    return table[i].LCID;
            return 0;
        };
        QStringList names = {q(""), q("-"), q("."), q("DEU"), q("Deu"), q("ned"), q("dut"), q("xyz")};
        // For each record the test adds near misses: the exact and upper-cased code, the second
        // code, the two-letter code, the code plus one letter, and the code cut to two letters.
        for (qsizetype i = 1; i < table.size(); ++i)
            names << table[i].Code3 << table[i].Code3.toUpper() << table[i].AltCode3 << table[i].Code2
                  << table[i].Code3 + q("x") << table[i].Code3.left(2);
        for (int sample = 0; sample < 2000; ++sample) {
            QString name;
            for (int n = random.bounded(5); n > 0; --n)
                name += letters[random.bounded(int(letters.size()))];
            names << name;
        }
        int found = 0;
        for (const QString& name : names) {
            // Names containing '-' would be split into language and region, which the reference
            // walk does not model, so they are skipped.
            if (name.contains(u'-'))
                continue;
            const qint32 lcid = Language::GetLCIDForLocaleName(name);
            ASSERT_EQ(lcid, plainWalk(name)) << build << " " << qPrintable(name);
            // A trailing '-' means an empty region, and the result must equal that of the bare
            // name.
            ASSERT_EQ(lcid, Language::GetLCIDForLocaleName(name + q("-")))
                << build << " " << qPrintable(name);
            found += lcid != 0;
        }
        // With no table nothing may be found, while a built table must give more than 240 hits
        // across all the names.
        if (table.isEmpty())
            EXPECT_EQ(found, 0) << build;
        else
            EXPECT_GT(found, 240) << build;
    };
    // The same check runs before any build, after an English build and after a German one, so
    // results must not depend on the localized names.
    check("before any build");
    buildEnglish();
    check("English");
    Language::FillLanguageTable(1, 1, false);
    check("German");
    Language::ResetLanguageTable();
    // After a reset, the lookup that found an id in the built table must give 0 again, so nothing
    // found earlier outlives the table.
    EXPECT_EQ(Language::GetLCIDForLocaleName(q("deu")), 0);
}

TEST_F(LanguageTest, CodePagesOfLanguages) {
    buildEnglish();
    const struct {
        const char* name;
        qint32 codePage;
    } byName[] = {
        {"rus", 1251},
        {"ell", 1253},
        {"ukr", 21866},
        {"jpn", 932},
        {"kor", 949},
        {"eng", 1252},
        {"deu", 1252},
        {"pol", 1250},
        {"tur", 1254},
        {"tha", 874},
        {"vie", 1258},
        {"heb", 1255},
        {"ara", 1256},
        {"xyz", 0},
        // Scripts the language's primary id alone would get wrong.
        {"bul", 1251},
        {"lit", 1257},
        {"chi", 936},
        {".cr", 1250},
        {"...", 1251},
        {"slv", 1250},
        {"mac", 1251},
        {"bel", 1251},
        {".fs", 1256},
        {"urd", 1256},
        {"yid", 1255},
    };
    // An unknown code gives 0 here, whereas id 0 in the next table gets the same page as 0x0007.
    for (const auto& c : byName)
        EXPECT_EQ(Language::GetCodePageForLocaleName(q(c.name)), c.codePage) << c.name;

    const struct {
        qint32 lcid;
        qint32 codePage;
    } byId[] = {
        // Where one primary language is written in two scripts (Croatian and Serbian, Azeri,
        // Uzbek), each id gets its script's page; Cyrillic languages without a 3-letter code
        // get 1251 too.
        {0x0404, 950},  {0x0C04, 950},   {0x1404, 950},  {0x0804, 936},  {0x1004, 936},  {0x0004, 936},
        {0x0402, 1251}, {0x0427, 1257},  {0x0019, 1251}, {0x0007, 1252}, {0x07F8, 1252}, {0x07EC, 1252},
        {0, 1252},      {0x0422, 21866}, {0x0426, 1257}, {0x0425, 1257}, {0x0405, 1250}, {0x0418, 1250},
        {0x041A, 1250}, {0x081A, 1250},  {0x0C1A, 1251}, {0x1C1A, 1251}, {0x042C, 1254}, {0x082C, 1251},
        {0x0443, 1254}, {0x0843, 1251},  {0x043F, 1251}, {0x0440, 1251}, {0x0444, 1251}, {0x0450, 1251},
        {0x0428, 1251},
    };
    for (const auto& c : byId)
        EXPECT_EQ(Language::GetCodePageForLCID(c.lcid), c.codePage) << std::hex << c.lcid;
}

TEST_F(LanguageTest, UnicodeOnlyPairs) {
    // The pair check needs no table build. It compares codes case-sensitively ("HIN" does not
    // match), and one matching side is enough even when the other is empty.
    EXPECT_TRUE(Language::IsUnicodeOnlyLanguagePair("eng", "hin"));
    EXPECT_TRUE(Language::IsUnicodeOnlyLanguagePair("geo", ""));
    EXPECT_FALSE(Language::IsUnicodeOnlyLanguagePair("eng", "HIN"));
    EXPECT_FALSE(Language::IsUnicodeOnlyLanguagePair("eng", "deu"));
}

TEST_F(LanguageTest, ListsWithAndWithoutTheAnyRow) {
    buildEnglish();
    QComboBox plain;
    // Both widgets start from the same 66 rows; the "Any" row is inserted by hand, which shifts
    // every language row down by one.
    Language::FillLanguageList(&plain, 0);
    ASSERT_EQ(plain.count(), 66);
    QComboBox withAny;
    Language::FillLanguageList(&withAny, 0);
    withAny.insertItem(0, TextElements::GetText(0, "Languages", "Any"));
    ASSERT_EQ(withAny.itemText(0), "[Any]");

    const int german = Language::SelectListLanguageByLCID(0, 7, &plain);
    ASSERT_GE(german, 0);
    EXPECT_EQ(plain.itemText(german), "German");
    // The selection helpers return the row in the given widget, so in the list with "Any" German's
    // row is one higher.
    EXPECT_EQ(Language::SelectListLanguageByLCID(0, 7, &withAny), german + 1);
    EXPECT_EQ(Language::SelectListLanguageByCode("deu", &plain), german);
    EXPECT_EQ(Language::SelectListLanguageByCode("deu", &withAny), german + 1);
    EXPECT_EQ(Language::SelectListLanguageByCode("DEU", &plain), -1); // exact comparison
    // An empty code selects the "Any" row when there is one and gives -1 otherwise.
    EXPECT_EQ(Language::SelectListLanguageByCode("", &withAny), 0);
    EXPECT_EQ(Language::SelectListLanguageByCode("", &plain), -1);
    EXPECT_EQ(Language::SelectListLanguageByCode("...", &plain), plain.findText("Serbian (Cyrillic)"));
    // -1 is no id, and 0x0809 belongs to a record the display list leaves out, so neither has a
    // row.
    for (qint32 lcid : {-1, 0x0809})
        EXPECT_EQ(Language::SelectListLanguageByLCID(0, lcid, &withAny), -1) << lcid;
    // The "Any" row reads as 0 and is chosen again by 0; a list without it has no row for 0.
    EXPECT_EQ(Language::SelectListLanguageByLCID(0, 0, &withAny), 0);
    EXPECT_EQ(Language::SelectListLanguageByLCID(0, 0, &plain), -1);

    withAny.setCurrentIndex(0);
    EXPECT_EQ(Language::GetListLanguageLCID(0, &withAny), 0);
    withAny.setCurrentIndex(german + 1);
    EXPECT_EQ(Language::GetListLanguageLCID(0, &withAny), 7);
    plain.setCurrentIndex(german);
    EXPECT_EQ(Language::GetListLanguageLCID(0, &plain), 7);
    plain.setCurrentIndex(-1);
    // No current row reads as 0, the same value as the "Any" row.
    EXPECT_EQ(Language::GetListLanguageLCID(0, &plain), 0);

    QListWidget listBox;
    Language::FillLanguageList(&listBox, 0);
    ASSERT_EQ(listBox.count(), 66);
    // The same helpers work on a QListWidget, not only on a combo box.
    listBox.setCurrentRow(Language::SelectListLanguageByLCID(0, 0x0019, &listBox));
    EXPECT_EQ(listBox.currentItem()->text(), "Russian");
    EXPECT_EQ(Language::GetListLanguageLCID(0, &listBox), 0x0019);
}

// A language file that names a language with a line break and a direction names it as one field
// of a list's row: its break a blank, its direction ended with it.
TEST_F(LanguageTest, ALanguagesNameFromALanguageFileIsOneFieldOfALine) {
    // The name holds "{p}", a trailing blank, a right-to-left override (U+202E) and two Hebrew
    // letters, so a row has a line break and an open direction to deal with.
    const QString name = QString("Deu{p}tsch ") + QChar(0x202e) + "\u05d0\u05d1";
    // Menu language 2 reads its names from this file, and its "German" entry replaces the built-in
    // name.
    useLanguageFile("Names", "<<Languages>>\r\nGerman=" + name + "\r\n");
    // The lookup itself keeps the line break, while the list rows must not.
    ASSERT_TRUE(Language::GetLanguageNameByCode("deu", 2).startsWith("Deu\r"));
    QComboBox combo;
    Language::FillLanguageList(&combo, 2);
    QListWidget listBox;
    Language::FillLanguageList(&listBox, 2);
    const int row = Language::SelectListLanguageByLCID(2, 7, &listBox);
    ASSERT_GE(row, 0);
    for (const QString& shown :
         {combo.itemText(Language::SelectListLanguageByLCID(2, 7, &combo)), listBox.item(row)->text()}) {
        // The line break must show as a single blank between "Deu" and "tsch".
        EXPECT_TRUE(Visible(shown).startsWith("Deu tsch ")) << shown.toStdString();
        for (const QChar c : shown)
            EXPECT_FALSE(c == u'\r' || c == u'\n') << shown.toStdString();
        // The direction override opened inside the name must be closed within the row's text.
        EXPECT_TRUE(EndsItsDirections(shown, combo.font()));
    }
}

TEST_F(LanguageTest, EmptyListsAndLookupsBeforeTheFirstBuildGiveEmptyResults) {
    QComboBox list;
    list.addItem("left over");
    // Filling before any build removes the leftover row and adds none.
    Language::FillLanguageList(&list, 0);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(Language::SelectListLanguageByLCID(0, 7, &list), -1);
    EXPECT_EQ(Language::SelectListLanguageByCode("deu", &list), -1);
    EXPECT_EQ(Language::SelectListLanguageByCode("", &list), -1);
    EXPECT_EQ(Language::GetListLanguageLCID(0, &list), 0);
    EXPECT_EQ(Language::GetLanguageNameByLCID(7, 0), "");
    EXPECT_EQ(Language::GetLanguageCodeByLCID(7), "");
    EXPECT_EQ(Language::GetLCIDForLocaleName("deu"), 0);
    EXPECT_EQ(Language::GetCodePageForLocaleName("rus"), 0);

    buildEnglish();
    // The first argument indexes the display list: 66 is the last listed language, and 67 and -1
    // fall outside it and give an empty record.
    EXPECT_EQ(Language::FillLanguageTable(67, 0, false).LocalizedName, "");
    EXPECT_EQ(Language::FillLanguageTable(-1, 0, false).LCID, 0);
    EXPECT_EQ(Language::FillLanguageTable(66, 0, false).LocalizedName, "Zhuang");
    QComboBox empty;
    // A widget that was never filled has no rows, so even a known id gives -1.
    EXPECT_EQ(Language::SelectListLanguageByLCID(0, 7, &empty), -1);
}

TEST_F(LanguageTest, DefaultMenuLanguageFollowsTheUserLocaleOnce) {
    const struct {
        QLocale locale;
        qint32 expected;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Switzerland), 1},
        {QLocale(QLocale::German, QLocale::Germany), 1},
        {QLocale(QLocale::French, QLocale::France), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.locale.name()));
        // Clearing the stored value makes the next call consult the locale again.
        EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", ""));
        QLocale::setDefault(c.locale);
        // German locales give 1, and any other locale gives 0.
        EXPECT_EQ(Language::GetDefaultMenuLanguage(), c.expected);
        // The choice is saved under General/MenuLanguage as a number.
        EXPECT_EQ(Variables::GetSetting(8, "General", "MenuLanguage", "").toString(),
                  QString::number(c.expected));
        // Stored now: a later locale no longer matters.
        QLocale::setDefault(QLocale(c.expected == 1 ? QLocale::English : QLocale::German));
        EXPECT_EQ(Language::GetDefaultMenuLanguage(), c.expected);
    }
    // An explicit stored value is returned as it stands, even one no locale would choose.
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", "2"));
    EXPECT_EQ(Language::GetDefaultMenuLanguage(), 2);
}

} // namespace
