/*
 * Tests the .lng language files handled by TextElements. These files are UTF-16LE with an FF FE
 * mark and CR LF line ends. They hold header lines, then for each group a "<<Group>>" line
 * followed by "Key=Text" lines. Reading starts from the built-in key skeleton, fills the texts of
 * known keys, keeps keys the table lacks in Extras, and puts lines before the first group into the
 * header. GetText and LoadTextElements lay a file's texts over English; the MenuLanguage and
 * MenuLanguageFile settings choose the file, and each language number keeps the table it loaded
 * first. Failures are checked through the error string, intercepted message boxes and those
 * settings.
 */
#include "common/TextElements.h"

#include "common/TextTableData.h"
#include "common/Variables.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TrevaTest.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>

#include <vector>

namespace {

// Skips the two-byte mark and reads the rest as UTF-16 units. An odd trailing byte is dropped by
// the halving.
QString fromUtf16le(const QByteArray& bytes) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

class LanguageFileTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        // Every test writes into the language folder, so it must exist before any test runs.
        ASSERT_TRUE(TextElements::EnsureLanguageFilesDir());
    }

    QString languageFile(const QString& name) const {
        // For example "New" gives <language folder>/New.lng.
        return TextElements::GetLanguageFilesDir() + "/" + name + ".lng";
    }
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile closes when it goes out of scope, so the bytes are on disk before the test
        // reads them.
        file.write(bytes);
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        // A file that cannot be opened reads as an empty array, so a comparison fails instead of
        // the test aborting.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // What the reader makes of a file, starting from the key skeleton as the loader does.
    struct Reading {
        // The texts found, with keys that are not in the skeleton kept in its Extras.
        TextTable table;
        // The lines before the first group line, each ending in CR LF.
        QString header;
        // Empty on success; otherwise, for example, "File does not exist" or "File empty".
        QString error;
    };
    static Reading readLanguageFile(const QString& path) {
        Reading r;
        // The reader only fills keys the table already has, so the skeleton must be built before
        // reading.
        TextElements::NewTextElementTable(r.table);
        TextElements::ReadLanguageFile(path, r.table, r.header, r.error);
        return r;
    }
    static QString textOf(const TextTable& table, const QString& group, const QString& key) {
        // A group covers the element indices FirstIndex to LastIndex inclusive. "<missing>" tells
        // an absent key apart from an empty text.
        for (const TextGroup& g : table.Groups) {
            if (g.Name != group)
                continue;
            for (int i = g.FirstIndex; i <= g.LastIndex; ++i) {
                if (table.Elements.at(i).Key == key)
                    return table.Elements.at(i).Text;
            }
        }
        return "<missing>";
    }
};

TEST_F(LanguageFileTest, FolderIsLanguageFilesInTheProgramFolder) {
    EXPECT_EQ(TextElements::GetLanguageFilesDir(), programDir() + "/LanguageFiles");
    EXPECT_TRUE(QFileInfo(programDir() + "/LanguageFiles").isDir());
}

// An empty header makes the writer produce the standard one and leave the caller's string empty.
// With id 0 there is no LanguageID line.
TEST_F(LanguageFileTest, NewFileHasTheStandardHeaderAndEveryKey) {
    TextTable table;
    TextElements::NewTextElementTable(table);
    QString header;
    const QString path = languageFile("New");
    ASSERT_TRUE(TextElements::WriteLanguageFile(0, path, table, header, 0));
    EXPECT_TRUE(header.isEmpty());

    const QByteArray bytes = readFile(path);
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text = fromUtf16le(bytes);
    const QStringList lines = text.split("\r\n");
    // Needs more than 12 lines: six header lines, the first group line, a blank line and at least
    // its first two keys.
    ASSERT_GT(lines.size(), 12);
    EXPECT_EQ(lines.at(0), "Treva.net language file");
    EXPECT_TRUE(lines.at(1).startsWith("Translator: "));
    // For example "Creation time: 05.03.2024 01:02:03 PM" matches.
    EXPECT_TRUE(QRegularExpression(R"(^Creation time: \d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d (AM|PM)$)")
                    .match(lines.at(2))
                    .hasMatch())
        << lines.at(2).toStdString();
    EXPECT_EQ(lines.at(3), "Notes:");
    EXPECT_EQ(lines.at(4), "");
    EXPECT_EQ(lines.at(5), "");
    EXPECT_EQ(lines.at(6), "<<Dialog_Main>>");
    EXPECT_EQ(lines.at(7), "");
    EXPECT_EQ(lines.at(8), "Caption=");
    EXPECT_EQ(lines.at(9), "Title_Options=");
    EXPECT_FALSE(text.contains("LanguageID"));
    // Only CR LF ends lines.
    EXPECT_FALSE(text.contains(QRegularExpression("\r(?!\n)|(?<!\r)\n")));
}

// A nonzero id adds "LanguageID: 1031" as the second line and moves Translator down to the third.
TEST_F(LanguageFileTest, NewFileWithALanguageIdNamesItOnTheSecondLine) {
    TextTable table;
    TextElements::NewTextElementTable(table);
    QString header;
    const QString path = languageFile("German");
    ASSERT_TRUE(TextElements::WriteLanguageFile(0, path, table, header, 1031));
    const QStringList lines = fromUtf16le(readFile(path)).split("\r\n");
    EXPECT_EQ(lines.at(0), "Treva.net language file");
    EXPECT_EQ(lines.at(1), "LanguageID: 1031");
    EXPECT_TRUE(lines.at(2).startsWith("Translator: "));
}

// The whole layout, byte for byte, for a given header and the German texts.
TEST_F(LanguageFileTest, WrittenFileHasTheExactLayout) {
    TextTable table;
    QString fileName;
    QString header;
    QString report;
    // Language 1 loads the built-in German texts.
    TextElements::LoadTextElements(1, fileName, table, header, report);
    // The writer uses a given header in place of the standard one. It rewrites that header's
    // LanguageID line to the id passed, 1031, and hands the new header back.
    header = "Treva.net language file\r\nLanguageID: 7\r\nNotes:\r\n";
    const QString path = languageFile("Layout");
    ASSERT_TRUE(TextElements::WriteLanguageFile(0, path, table, header, 1031));
    EXPECT_EQ(header, "Treva.net language file\r\nLanguageID: 1031\r\nNotes:\r\n");

    QString expected = "Treva.net language file\r\nLanguageID: 1031\r\nNotes:\r\n\r\n\r\n";
    expected += "<<Dialog_Main>>\r\n\r\n"
                "Caption=Treva.NET\r\n"
                "Title_Options=Treva.NET - Optionen\r\n"
                "Frame_Resources=Ressourcen\r\n"
                "Button_Internet=Internet\r\n"
                "Button_Treva=Treva\r\n"
                "Button_TrevaLight=Treva light\r\n"
                "Button_LocalProg=Lokale Programme\r\n"
                "Button_About=Info\r\n"
                "Tab_Resources=Ressourcen\r\n"
                "Tab_Settings=Einstellungen\r\n"
                "Button_InternetSettings=Interneteinstellungen\r\n"
                "Button_DefineExternalPrograms=Externe Programme\r\n"
                "Button_MorvSettings=Morvane-Einstellungen\r\n"
                "Button_Localize=Lokalisieren\r\n"
                "Label_SourceLang=Ausgangssprache:\r\n"
                "Label_TargetLang=Zielsprache:\r\n"
                "Label_UserName=Benutzername:\r\n"
                "Label_UserEmailAddress=E-Mail-Adresse:\r\n"
                "EnterTextHere= - Begriff/Ausdruck hier eingeben -\r\n"
                "BuiltIn= (eingebaut)\r\n"
                "\r\n\r\n"
                "<<MsgBoxTitles>>\r\n\r\n"
                "Info=Information\r\n"
                "Question=Frage\r\n"
                "Error=Fehler\r\n"
                "\r\n\r\n";
    const QByteArray bytes = readFile(path);
    // Checks the whole layout up to the end of the MsgBoxTitles group as encoded bytes.
    ASSERT_TRUE(bytes.startsWith(utf16le(expected)));
    const QString text = fromUtf16le(bytes);
    EXPECT_TRUE(text.endsWith("Xhosa=Xhosa\r\nZhuang=Zhuang\r\nZulu=Zulu\r\n\r\n\r\n"));
    // Header lines, an empty line after them, then per group: its line, an empty line,
    // its keys and two empty lines.
    qsizetype keys = 0;
    for (const TextTableData::Group& group : TextTableData::BuiltInGroups())
        keys += qsizetype(group.Rows.size());
    // The count is 3 header lines, 2 blank lines, 4 line ends for each of the 26 groups, and one
    // line end per key.
    EXPECT_EQ(text.count("\r\n"), 3 + 2 + 26 * 4 + keys);
}

TEST_F(LanguageFileTest, ReadingBackGivesTheSameTexts) {
    TextTable german;
    QString fileName;
    QString header;
    QString report;
    TextElements::LoadTextElements(1, fileName, german, header, report);
    const QString path = languageFile("RoundTrip");
    QString writtenHeader;
    ASSERT_TRUE(TextElements::WriteLanguageFile(0, path, german, writtenHeader, 1031));

    // Reads the written file into a fresh skeleton, the same way the loader does.
    const Reading reading = readLanguageFile(path);
    const TextTable& read = reading.table;
    EXPECT_TRUE(reading.error.isEmpty());
    EXPECT_TRUE(reading.header.startsWith("Treva.net language file\r\nLanguageID: 1031\r\nTranslator: "));
    EXPECT_TRUE(reading.header.endsWith("Notes:\r\n"));
    ASSERT_EQ(read.Elements.size(), german.Elements.size());
    for (qsizetype i = 0; i < read.Elements.size(); ++i) {
        QString expected = german.Elements.at(i).Text;
        // The reader trims lines: trailing blanks of a text are lost, leading ones stay.
        while (expected.endsWith(' '))
            expected.chop(1);
        EXPECT_EQ(read.Elements.at(i).Text, expected) << read.Elements.at(i).Key.toStdString();
    }
}

// CR LF, a lone CR and a lone LF each become {p} when written. The reader leaves {p} as it is;
// only GetText turns it back into a line break.
TEST_F(LanguageFileTest, EveryLineBreakInsideATextIsWrittenAsMark) {
    TextTable table;
    TextElements::NewTextElementTable(table);
    table.Elements[0].Text = "a\r\nb\rc\nd";
    QString header = "Treva.net language file\r\n";
    const QString path = languageFile("Breaks");
    ASSERT_TRUE(TextElements::WriteLanguageFile(0, path, table, header, 0));
    EXPECT_TRUE(fromUtf16le(readFile(path)).contains("\r\nCaption=a{p}b{p}c{p}d\r\n"));

    const Reading reading = readLanguageFile(path);
    EXPECT_EQ(reading.table.Elements.at(0).Text, "a{p}b{p}c{p}d");
    // The next key stays empty, so the broken text did not spill into it.
    EXPECT_EQ(reading.table.Elements.at(1).Text, "");
}

// A case name for failure messages, the header passed in, and the header expected after the write.
struct HeaderCase {
    const char* name;
    QString header;
    QString updated;
};

// The LanguageID word is matched regardless of case and keeps its case, and "=" becomes ": ". An
// id on the last line needs no line end. Without an id line, one goes after the banner, or first
// if there is no banner.
TEST_F(LanguageFileTest, LanguageIdLineIsBroughtUpToDateInTheHeader) {
    const std::vector<HeaderCase> cases = {
        {"lower-case word keeps its case", "Treva.net language file\r\nlanguageid = 7\r\nTranslator: X\r\n",
         "Treva.net language file\r\nlanguageid: 1031\r\nTranslator: X\r\n"},
        {"id at the very end", "Notes\r\nLanguageID: 12", "Notes\r\nLanguageID: 1031"},
        {"banner without id", "Treva.net language file\r\nNotes:\r\n",
         "Treva.net language file\rLanguageID: 1031\r\nNotes:\r\n"},
        {"neither", "Notes:\r\n", "LanguageID: 1031\r\nNotes:\r\n"},
    };
    TextTable table;
    TextElements::NewTextElementTable(table);
    for (const HeaderCase& c : cases) {
        QString header = c.header;
        const QString path = languageFile("Header");
        ASSERT_TRUE(TextElements::WriteLanguageFile(0, path, table, header, 1031)) << c.name;
        EXPECT_EQ(header, c.updated) << c.name;
        // The file holds the updated header, the blank line after it and then the first group.
        EXPECT_TRUE(fromUtf16le(readFile(path)).startsWith(c.updated + "\r\n\r\n<<Dialog_Main>>")) << c.name;
    }
}

// Language 2 reads the file named by MenuLanguageFile. Button_OK comes from the file, and keys the
// file lacks give their English text.
TEST_F(LanguageFileTest, AFileTextOverridesEnglishAndTheRestFallsBack) {
    writeFile(languageFile("Test"),
              utf16le("Treva.net language file\r\n\r\n<<Dialogs>>\r\n\r\nButton_OK=Gut\r\n"));
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguageFile", "Test"));
    EXPECT_EQ(TextElements::GetText(2, "Dialogs", "Button_OK"), "Gut");
    EXPECT_EQ(TextElements::GetText(2, "Dialogs", "Button_Cancel"), "Cancel");
    EXPECT_EQ(TextElements::GetText(2, "MsgBoxTitles", "Error"), "Error");

    TextTable table;
    QString fileName;
    QString header;
    QString report;
    TextElements::LoadTextElements(2, fileName, table, header, report);
    EXPECT_EQ(fileName, languageFile("Test"));
    EXPECT_EQ(header, "Treva.net language file\r\n");
    // The report lists each key the file lacks as "Group: Key" followed by CR. Only Button_OK is
    // present, so there is one entry fewer than there are elements.
    EXPECT_EQ(report.count('\r'), table.Elements.size() - 1);
    EXPECT_TRUE(report.startsWith("Dialog_Main: Caption\rDialog_Main: Title_Options\r"));
    EXPECT_FALSE(report.contains("Dialogs: Button_OK\r"));
}

// The loaded table is kept per language number: changing the setting does not reload number 2, but
// number 3 loads fresh and reads the current setting.
TEST_F(LanguageFileTest, LanguageNumbersAboveOneAllReadTheNamedFile) {
    writeFile(languageFile("First"), utf16le("<<Dialogs>>\r\nButton_OK=Eins\r\n"));
    writeFile(languageFile("Second"), utf16le("<<Dialogs>>\r\nButton_OK=Zwei\r\n"));
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguageFile", "First"));
    EXPECT_EQ(TextElements::GetText(2, "Dialogs", "Button_OK"), "Eins");
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguageFile", "Second"));
    // Same number: the loaded table stays.
    EXPECT_EQ(TextElements::GetText(2, "Dialogs", "Button_OK"), "Eins");
    EXPECT_EQ(TextElements::GetText(3, "Dialogs", "Button_OK"), "Zwei");
}

// A file of a newer version holds keys and groups this table lacks: they are kept apart
// (a repeated key once, with its first non-empty text; empty texts too; no key, no text) and
// written back, each in its group, those of unknown groups after the known ones.
TEST_F(LanguageFileTest, TextsOfKeysAndGroupsTheTableLacksAreKeptThroughAWrite) {
    const QString path = languageFile("Newer");
    // In "A", the empty first text yields to "1". " B =" trims to key B with an empty text, and
    // "=leer" has no key so it is dropped.
    writeFile(path, utf16le("Head\r\n<<Dialogs>>\r\nButton_OK=Gut\r\nNewer_Key=Neu{p}er\r\n"
                            "Newer_Key=Zweiter\r\n=leer\r\n<<Newer_Group>>\r\nA=\r\nA=1\r\nA=2\r\n B =\r\n"
                            "<<Dialogs>>\r\nLater=Sp\u00e4t\r\n"));
    // Formats each kept element as "Group/Key=Text" so the order and the texts can be compared in
    // one step.
    const auto extras = [](const TextTable& table) {
        QStringList kept;
        for (const ExtraTextElement& extra : table.Extras)
            kept << extra.Group + "/" + extra.Key + "=" + extra.Text;
        return kept;
    };
    const QStringList expected = {"Dialogs/Newer_Key=Neu{p}er", "Newer_Group/A=1",
                                  "Newer_Group/B=", QString::fromUtf8("Dialogs/Later=Sp\u00e4t")};
    Reading r = readLanguageFile(path);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(textOf(r.table, "Dialogs", "Button_OK"), "Gut");
    EXPECT_EQ(extras(r.table), expected);

    ASSERT_TRUE(TextElements::WriteLanguageFile(0, path, r.table, r.header, 0));
    const QString written = fromUtf16le(readFile(path));
    TextTable builtIn;
    TextElements::NewTextElementTable(builtIn);
    QString lastOfDialogs;
    for (const TextGroup& g : builtIn.Groups)
        if (g.Name == "Dialogs")
            lastOfDialogs = builtIn.Elements.at(g.LastIndex).Key;
    // The line of the last built-in Dialogs key; the kept Dialogs keys must come right after it.
    const qsizetype last = written.indexOf("\r\n" + lastOfDialogs + "=");
    ASSERT_GT(last, written.indexOf("<<Dialogs>>"));
    const qsizetype kept =
        written.indexOf(QString::fromUtf8("\r\nNewer_Key=Neu{p}er\r\nLater=Sp\u00e4t\r\n\r\n\r\n<<"));
    EXPECT_GT(kept, last);
    // The first line end after that key starts the kept lines, so nothing lies between them.
    EXPECT_EQ(written.indexOf("\r\n", last + 2), kept) << written.toStdString();
    // Unknown groups come after the known ones and get the same blank-line layout.
    EXPECT_TRUE(written.endsWith("<<Newer_Group>>\r\n\r\nA=1\r\nB=\r\n\r\n\r\n"));
    // Read again, they come in the order written: by group.
    EXPECT_EQ(extras(readLanguageFile(path).table),
              QStringList({expected[0], expected[3], expected[1], expected[2]}));
}

// Only lower-case {p} becomes a CR, so "{P}" stays as it is in the text.
TEST_F(LanguageFileTest, MarksInAFileTextBecomeCarriageReturns) {
    writeFile(languageFile("Marks"), utf16le("<<Dialogs>>\r\nButton_OK=Line1{p}{p}Line2{P}\r\n"));
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguageFile", "Marks"));
    EXPECT_EQ(TextElements::GetText(2, "Dialogs", "Button_OK"), "Line1\r\rLine2{P}");
}

// A case name, the raw file bytes, the expected Dialogs texts by key, and the expected header.
struct ReadCase {
    const char* name;
    QByteArray bytes;
    std::vector<std::pair<const char*, QString>> texts; // Dialogs key -> expected text
    QString header;
};

// Each case keeps only what lands on a known key in a known group, and it never sets an error.
TEST_F(LanguageFileTest, BadInputLoadsWhatItCanAndNeverMore) {
    const std::vector<ReadCase> cases = {
        {"unknown groups and keys, lines without '=', empty key",
         utf16le("<<Nowhere>>\r\nButton_OK=No\r\n<<Dialogs>>\r\nNoSuchKey=No\r\njust words\r\n=Nothing\r\n"
                 "Button_OK=Yes\r\n"),
         {{"Button_OK", "Yes"}},
         ""},
        {"duplicates: the first non-empty text counts, also in a repeated block",
         utf16le("<<Dialogs>>\r\nButton_OK=\r\nButton_OK=First\r\nButton_OK=Second\r\n<<Dialogs>>\r\n"
                 "Button_OK=Third\r\nButton_Cancel=Later block\r\n"),
         {{"Button_OK", "First"}, {"Button_Cancel", "Later block"}},
         ""},
        {"blanks around key and text",
         utf16le("  <<Dialogs>>  \r\n   Button_OK = Gut   \r\n\tButton_Cancel=Tab\r\n"),
         {{"Button_OK", " Gut"}, {"Button_Cancel", ""}},
         ""},
        {"key lines before the first group are header lines",
         utf16le("Treva.net language file\r\nButton_OK=Header\r\n<<Dialogs>>\r\nButton_Help=Hilfe\r\n"),
         {{"Button_OK", ""}, {"Button_Help", "Hilfe"}},
         "Treva.net language file\r\nButton_OK=Header\r\n"},
        {"a group line with blanks inside names no group",
         utf16le("<< Dialogs >>\r\nButton_OK=No\r\n"),
         {{"Button_OK", ""}},
         ""},
        {"truncated in the middle of a character",
         utf16le("<<Dialogs>>\r\nButton_OK=Gut\r\nButton_Cancel=Abb").chopped(1),
         {{"Button_OK", "Gut"}, {"Button_Cancel", "Ab"}},
         ""},
        {"ANSI text without a mark",
         QByteArray("<<Dialogs>>\r\nButton_OK=Sch\xF6n\r\n"),
         {{"Button_OK", "Schön"}},
         ""},
        {"UTF-8 with a mark is read as ANSI text",
         QByteArray("\xEF\xBB\xBFHead\r\n<<Dialogs>>\r\nButton_OK=Sch\xC3\xB6n\r\n"),
         {{"Button_OK", QString::fromUtf8("Sch\xC3\x83\xC2\xB6n")}},
         QString::fromUtf8("\xC3\xAF\xC2\xBB\xC2\xBFHead\r\n")},
        {"lone line feeds end lines too",
         utf16le("<<Dialogs>>\nButton_OK=Gut\nButton_Help=Hilfe"),
         {{"Button_OK", "Gut"}, {"Button_Help", "Hilfe"}},
         ""},
        {"binary garbage",
         QByteArray("<<Dialogs>>\r\n\x00\x01\x02<<\xFF\xFF=\x00\r\nButton_OK=Gut", 37),
         {{"Button_OK", "Gut"}},
         ""},
    };
    // Every case reuses one path; each write replaces the file of the case before.
    for (const ReadCase& c : cases) {
        const QString path = languageFile("Bad");
        writeFile(path, c.bytes);
        const Reading reading = readLanguageFile(path);
        EXPECT_TRUE(reading.error.isEmpty()) << c.name;
        EXPECT_EQ(reading.header, c.header) << c.name;
        for (const auto& [key, text] : c.texts)
            EXPECT_EQ(textOf(reading.table, "Dialogs", key), text) << c.name << ": " << key;
    }
}

// The missing file is the one the interface language 2 uses, so MenuLanguage goes back to "0" and
// the box says English will be set.
TEST_F(LanguageFileTest, MissingFileResetsTheLanguageAndTellsTheUser) {
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", "2"));
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguageFile", "Gone"));
    ModalAnswer answer(QMessageBox::Ok);
    const Reading reading = readLanguageFile(languageFile("Gone"));
    EXPECT_EQ(reading.error, "File does not exist");
    EXPECT_EQ(Variables::GetSetting(8, "General", "MenuLanguage", "").toString(), "0");
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(answer.title(), "Error");
    EXPECT_EQ(answer.text(),
              "The language file \"Gone.lng\" does not exist in directory \"" +
                  TextElements::GetLanguageFilesDir() +
                  "\".\n\nAs menu language \"English\" will be set. To choose another language go to "
                  "the \"Settings\" tab.");
}

// The files read here are not the one the interface uses, so the box leaves out the English
// sentence and MenuLanguage stays "2".
TEST_F(LanguageFileTest, AFailingFileOtherThanTheInterfaceLanguageLeavesTheInterfaceAlone) {
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", "2"));
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguageFile", "Italian"));
    writeFile(languageFile("Italian"), utf16le("<<Dialogs>>\r\nButton_OK=Va bene\r\n"));
    QDir().mkpath(languageFile("Folder"));
    // A folder with the file's name counts as no file, just as a missing one does.
    for (const QString& name : {QString("Gone"), QString("Folder")}) {
        ModalAnswer answer(QMessageBox::Ok);
        const Reading reading = readLanguageFile(languageFile(name));
        EXPECT_EQ(reading.error, "File does not exist");
        ASSERT_TRUE(answer.answered());
        EXPECT_TRUE(answer.text().startsWith("The language file \"" + name + ".lng\" does not exist"));
        EXPECT_FALSE(answer.text().contains("English")) << answer.text().toStdString();
        EXPECT_EQ(Variables::GetSetting(8, "General", "MenuLanguage", "").toString(), "2");
    }
    // A German interface is never the file named by a stale setting.
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", "1"));
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguageFile", "Gone"));
    ModalAnswer answer(QMessageBox::Ok);
    readLanguageFile(languageFile("Gone"));
    // The interface stays German because language 1 never reads MenuLanguageFile.
    EXPECT_EQ(Variables::GetSetting(8, "General", "MenuLanguage", "").toString(), "1");
}

// A copy replaces the whole target. A missing source or a folder in place of the target returns
// false with an error box and leaves the target as it was.
TEST_F(LanguageFileTest, ACopyReplacesItsTargetWholeOrReportsAndKeepsIt) {
    const QString source = languageFile("Source");
    writeFile(source, utf16le("<<Dialogs>>\r\nButton_OK=Copied\r\n"));
    const QString target = languageFile("Target");
    writeFile(target, "old");
    EXPECT_TRUE(TextElements::CopyLanguageFile(0, source, target));
    EXPECT_EQ(readFile(target), readFile(source));

    const QString blocked = languageFile("Blocked");
    QDir().mkpath(blocked);
    for (const auto& [from, to] : {std::pair{languageFile("Missing"), target}, std::pair{source, blocked}}) {
        ModalAnswer answer(QMessageBox::Ok);
        EXPECT_FALSE(TextElements::CopyLanguageFile(0, from, to));
        ASSERT_TRUE(answer.answered());
        EXPECT_EQ(answer.title(), "Error");
    }
    EXPECT_EQ(readFile(target), readFile(source));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}

TEST_F(LanguageFileTest, AMissingFileDuringTheFirstLoadLeavesEnglish) {
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguageFile", "Gone"));
    ModalAnswer answer(QMessageBox::Ok);
    // The first GetText shows the error box and still answers with English.
    EXPECT_EQ(TextElements::GetText(2, "Dialogs", "Button_Cancel"), "Cancel");
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(answer.title(), "Error");
}

// No ModalAnswer is set up here, so an empty file is expected to give no box; the setting also
// stays "2".
TEST_F(LanguageFileTest, EmptyFileIsReportedWithoutMessage) {
    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguage", "2"));
    writeFile(languageFile("Empty"), QByteArray());
    const Reading reading = readLanguageFile(languageFile("Empty"));
    EXPECT_EQ(reading.error, "File empty");
    EXPECT_EQ(Variables::GetSetting(8, "General", "MenuLanguage", "").toString(), "2");
}

TEST_F(LanguageFileTest, AFolderInPlaceOfTheFileIsNoLanguageFile) {
    QDir().mkpath(languageFile("Folder"));
    ModalAnswer answer(QMessageBox::Ok);
    const Reading reading = readLanguageFile(languageFile("Folder"));
    EXPECT_EQ(reading.error, "File does not exist");
    EXPECT_TRUE(answer.answered());
}

TEST_F(LanguageFileTest, AFailedWriteIsReportedAndKeepsTheFormerFile) {
    const QString path = languageFile("Kept");
    writeFile(path, utf16le("<<Dialogs>>\r\nButton_OK=Old\r\n"));
    // A folder of the file's name beside it makes the replacement fail.
    const QString blocked = languageFile("Blocked");
    QDir().mkpath(blocked);
    TextTable table;
    TextElements::NewTextElementTable(table);
    QString header;
    ModalAnswer answer(QMessageBox::Ok);
    // The write fails with an error box starting "OpenFileError". The folder and the other file
    // stay as they were, and no new file is left in the folder.
    EXPECT_FALSE(TextElements::WriteLanguageFile(0, blocked, table, header, 0));
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(answer.title(), "Error");
    EXPECT_TRUE(answer.text().startsWith("OpenFileError\n\n"));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_EQ(readFile(path), utf16le("<<Dialogs>>\r\nButton_OK=Old\r\n"));
    EXPECT_EQ(QDir(TextElements::GetLanguageFilesDir()).entryList(QDir::Files), QStringList{"Kept.lng"});
}

// Only lower-case ".lng" files are listed, after the two built-in languages.
TEST_F(LanguageFileTest, MenuLanguageListShowsLowerCaseLngFilesOnly) {
    writeFile(languageFile("Klingon"), utf16le("x"));
    writeFile(TextElements::GetLanguageFilesDir() + "/Notes.txt", "x");
    writeFile(TextElements::GetLanguageFilesDir() + "/Shouting.LNG", "x");
    EXPECT_EQ(TextElements::MenuLanguageEntries(), (QStringList{"English", "Deutsch", "Klingon"}));

    QComboBox combo;
    // Language 1 selects entry 1, Deutsch. Language 2 selects the file named by the setting, and
    // "KLINGON" still matches Klingon at row 2.
    TextElements::FillMenuLanguageList(1, &combo);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentIndex(), 1);

    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguageFile", "KLINGON"));
    QListWidget list;
    TextElements::FillMenuLanguageList(2, &list);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.currentRow(), 2);

    EXPECT_TRUE(Variables::SaveSetting("General", "MenuLanguageFile", "Vulcan"));
    // A name with no file falls back to entry 0, English.
    TextElements::FillMenuLanguageList(2, &combo);
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(LanguageFileTest, MenuLanguageListWithoutFolderHasTheBuiltInLanguages) {
    // Without the folder the list holds only the two built-in languages; EnsureLanguageFilesDir
    // then creates the folder again.
    QDir(TextElements::GetLanguageFilesDir()).removeRecursively();
    EXPECT_EQ(TextElements::MenuLanguageEntries(), (QStringList{"English", "Deutsch"}));
    EXPECT_TRUE(TextElements::EnsureLanguageFilesDir());
    EXPECT_TRUE(QFileInfo(TextElements::GetLanguageFilesDir()).isDir());
}

} // namespace
