/*
 * Holds the interface texts of the program and answers lookups by group and key. GetText keeps one
 * table in the shared State and reloads it when forced, when nothing is loaded yet or when another
 * language is asked for. Languages 0 and 1 come straight from the built-in English and German
 * rows; any higher language lays a language file over the English base. ReadLanguageFile parses
 * such a file (header lines, then "<<group>>" lines and "key=text" lines), and WriteLanguageFile
 * writes a table back as UTF-16LE with a byte-order mark. A reload also switches Qt's own
 * translations and empties the per-language cache of message-box titles, and the loading flag
 * keeps lookups made during a load from starting another load.
 */
#include "common/TextElements.h"

#include "common/Directories.h"
#include "common/Language.h"
#include "common/MessageBoxUnicode.h"
#include "common/Miscelleanous.h"
#include "common/SettingsWrites.h"
#include "common/StringsFunctions.h"
#include "common/TextTableData.h"
#include "common/Unicode.h"
#include "common/Variables.h"
#include "platform/UnbrokenRuns.h"
#include "platform/WholeFile.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QListWidget>
#include <QLocale>
#include <QTranslator>

#include <array>

namespace TextElements {

namespace {

const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");
// In a stored text "{p}" stands for a line break: lookups turn it into CR, and writing turns CR
// LF, CR and LF back into it.
const QString LineBreakMark = QStringLiteral("{p}");

// All that GetText caches, plus values the rest of the program shares through the accessors at the
// end; ResetState replaces the whole of it.
struct State {
    TextTable table;
    bool loaded = false;
    int loadedLanguage = 0;
    // A lookup made while the table loads (the title of a language-file failure
    // message) must read the table as it stands instead of loading it again.
    bool loading = false;
    // Titles per language, so a change of the interface language changes them too.
    QHash<int, std::array<QString, 3>> titles;
    // Only stored and read through CurrentMenuLanguage and SetCurrentMenuLanguage; the left-out
    // note and the titles of file-failure messages use it.
    int currentMenuLanguage = 0;
    QString messageText;
};

State& state() {
    static State s;
    return s;
}

// What the deliverable set; kept apart from State, which tests reset.
struct Deliverable {
    std::span<const TextTableData::Group> builtInGroups;
    std::function<QString()> languageFilesDir;
};

// Set by SetBuiltInGroups and SetLanguageFilesDir: an empty span means the program's own
// TextTableData::BuiltInGroups, and an empty function means the default folder.
Deliverable& deliverable() {
    static Deliverable d;
    return d;
}

std::span<const TextTableData::Group> builtInGroups() {
    return deliverable().builtInGroups.empty() ? TextTableData::BuiltInGroups() : deliverable().builtInGroups;
}

// The built-in English text of a key, as a language file's table holds it where the file has none.
QString builtInEnglish(const QString& group, const QString& key) {
    // Only the first group of that name is searched; the break stops there even when the key is
    // not in it, and the result is then empty.
    for (const TextTableData::Group& g : builtInGroups()) {
        if (group != QLatin1String(g.Name))
            continue;
        for (const TextTableData::Row& row : g.Rows)
            if (key == QLatin1String(row.Key))
                return QString::fromUtf8(row.English).replace(LineBreakMark, CR);
        break;
    }
    return {};
}

// Index of the first group of that name; -1 when there is none.
int indexOfGroup(const TextTable& table, const QString& group) {
    for (int g = 0; g < table.Groups.size(); ++g)
        if (table.Groups.at(g).Name == group)
            return g;
    return -1;
}

// Index of the element: the first group of that name, then the first element of that key
// in its range; -1 when either is missing.
int indexOf(const TextTable& table, const QString& group, const QString& key) {
    const int g = indexOfGroup(table, group);
    if (g < 0)
        return -1;
    // A group's range is FirstIndex to LastIndex inclusive; a group without elements has LastIndex
    // one below FirstIndex, so the loop does not run.
    for (int i = table.Groups.at(g).FirstIndex; i <= table.Groups.at(g).LastIndex; ++i) {
        if (table.Elements.at(i).Key == key)
            return i;
    }
    return -1;
}

QString lookUp(const TextTable& table, const QString& group, const QString& key) {
    const int index = indexOf(table, group, key);
    // A missing element shows its key without the part up to the first underscore: "Main_Open"
    // gives "Open", and a key without an underscore is shown whole.
    if (index < 0) {
        const qsizetype underscore = key.indexOf(u'_');
        return underscore < 0 ? key : key.mid(underscore + 1);
    }
    QString text = table.Elements.at(index).Text;
    text.replace(LineBreakMark, CR);
    // A present but empty text shows the whole key, underscore prefix included.
    return text.isEmpty() ? key : text;
}

void beginGroup(const QString& name, TextTable& table) {
    // Past MaxGroups no group is added, so the elements that AddTextElement appends afterwards
    // extend the range of the last group that was kept.
    if (table.Groups.size() >= MaxGroups)
        return;
    const int next = int(table.Elements.size());
    // Starts with no elements; each AddTextElement then raises LastIndex to the newest element.
    table.Groups.append(TextGroup{name, next, next - 1});
}

QString helpFilesNotFoundEnglish(const char* builtIn) {
    // Appends the program folder in quotes and " !" to the built-in English text.
    return QString::fromUtf8(builtIn) + u'"' + Directories::GetProgramDir() + QStringLiteral("\" !");
}

// Lines of a language file: CR LF, a lone CR and a lone LF all end a line, so a
// file saved by another editor reads the same.
QStringList splitLines(const QString& text) {
    QString normalized = text;
    // CR LF is replaced first, so it becomes a single line break instead of two.
    normalized.replace(CRLF, QStringLiteral("\n"));
    normalized.replace(u'\r', u'\n');
    // A text that ends in a line break gives a final empty line; the reader skips empty lines.
    return normalized.split(u'\n');
}

// Blanks only: a tab at either end belongs to the line.
QString trimBlanks(const QString& line) {
    qsizetype first = 0;
    qsizetype last = line.size();
    while (first < last && line.at(first) == u' ')
        ++first;
    while (last > first && line.at(last - 1) == u' ')
        --last;
    return line.mid(first, last - first);
}

bool isGroupLine(const QString& line) {
    return line.startsWith(QStringLiteral("<<")) && line.endsWith(QStringLiteral(">>"));
}

QString decodeLanguageFile(const QByteArray& bytes) {
    // Bytes FF FE mark UTF-16LE and are read directly; FE FF mark big-endian, assembled unit by
    // unit; an odd last byte is dropped in both; anything else is taken as ANSI.
    if (bytes.startsWith("\xFF\xFE"))
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    if (bytes.startsWith("\xFE\xFF")) {
        QString text;
        text.reserve((bytes.size() - 2) / 2);
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            text.append(QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1]))));
        return text;
    }
    return Unicode::AnsiToUnicode(bytes);
}

QString fileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

// The module's own message string: a caller may be preparing MessageText meanwhile.
void showMessage(const QString& text, int style, const QString& title) {
    static QString message;
    message = text;
    MessageBoxUnicode::MsgBoxW(message, style, title);
}

// The id that a given header's "LanguageID" line must show, written in place.
void updateLanguageIdLine(QString& header, int languageId) {
    // Example: "LanguageID  1031\r..." with languageId 1033 becomes "LanguageID: 1033\r...". The
    // word is found in any case, and everything from its end up to the next CR is replaced.
    const QString id = QString::number(languageId);
    const QString word = QStringLiteral("languageid");
    const qsizetype at = header.indexOf(word, 0, Qt::CaseInsensitive);
    if (at >= 0) {
        const qsizetype end = at + word.size();
        const qsizetype cr = header.indexOf(u'\r', end);
        if (cr >= 0)
            header.replace(end, cr - end, QStringLiteral(": ") + id);
        else
            header = header.left(end) + QStringLiteral(": ") + id;
        return;
    }
    // Without such a line, the id goes right after the banner; the header lines the reader builds
    // end in CR LF, so the new line sits between the banner and that break.
    const QString banner = QStringLiteral("treva.net language file");
    const qsizetype bannerAt = header.indexOf(banner, 0, Qt::CaseInsensitive);
    if (bannerAt >= 0)
        header.insert(bannerAt + banner.size(), QStringLiteral("\rLanguageID: ") + id);
    else
        header.prepend(QStringLiteral("LanguageID: ") + id + CRLF);
}

QString newFileHeader(int languageId) {
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    const QTime time = now.time();
    // A 12-hour clock with the locale's AM/PM text: hour 0 shows 12, hour 13 shows 1.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QString clock = QStringLiteral("%1:%2:%3 %4")
                              .arg(hour12, 2, 10, QLatin1Char('0'))
                              .arg(time.minute(), 2, 10, QLatin1Char('0'))
                              .arg(time.second(), 2, 10, QLatin1Char('0'))
                              .arg(time.hour() < 12 ? locale.amText() : locale.pmText());
    QString header = QStringLiteral("Treva.net language file") + CRLF;
    // A LanguageID line is written only for an id above 0.
    if (languageId > 0)
        header += QStringLiteral("LanguageID: ") + QString::number(languageId) + CRLF;
    header += QStringLiteral("Translator: ") + Directories::GetUserDisplayName() + CRLF;
    header += QStringLiteral("Creation time: ") + now.date().toString(QStringLiteral("dd.MM.yyyy")) + u' ' +
              clock + CRLF;
    header += QStringLiteral("Notes:") + CRLF;
    return header;
}

// A text never spans lines in the file, whatever line break it holds.
QString oneLine(QString text) {
    text.replace(CRLF, LineBreakMark);
    text.replace(u'\r', LineBreakMark);
    text.replace(u'\n', LineBreakMark);
    return text;
}

// The file of the interface language: a language file is the interface language and
// General/"MenuLanguageFile" names this file.
bool isInterfaceLanguageFile(const QString& path) {
    // A MenuLanguage below 2 means built-in English or German, so no file is then the interface
    // language.
    if (Variables::GetSetting(3, QStringLiteral("General"), QStringLiteral("MenuLanguage"),
                              QStringLiteral("0"))
            .toInt() < 2)
        return false;
    const QString name =
        Variables::GetSetting(8, QStringLiteral("General"), QStringLiteral("MenuLanguageFile"), QString())
            .toString();
    // Both paths are made absolute, so a relative and an absolute spelling of the same file match;
    // the comparison keeps case.
    return !name.isEmpty() &&
           QFileInfo(path).absoluteFilePath() ==
               QFileInfo(GetLanguageFilesDir() + u'/' + name + QStringLiteral(".lng")).absoluteFilePath();
}

void showWriteFailure(int language, const QString& description) {
    // GetText with `language` loads that language's table first when another one is loaded.
    showMessage(GetText(language, QStringLiteral("TextElements"), QStringLiteral("OpenFileError")) + CR + CR +
                    description,
                16, GetMsgBoxTitle(TitleError, language));
}

// A text of a group or key the table lacks. A repeated key keeps its first non-empty text, as
// the keys of the table do.
void keepExtra(TextTable& table, const QString& group, const QString& key, const QString& text) {
    // An element without a key is dropped.
    if (key.isEmpty())
        return;
    for (ExtraTextElement& extra : table.Extras) {
        if (extra.Group == group && extra.Key == key) {
            if (extra.Text.isEmpty())
                extra.Text = text;
            return;
        }
    }
    // Extras keep the order in which they first appeared, which is the order they are written in.
    table.Extras.append(ExtraTextElement{group, key, text});
}

QString extraLines(const TextTable& table, const QString& group) {
    QString lines;
    for (const ExtraTextElement& extra : table.Extras)
        if (extra.Group == group)
            lines += extra.Key + u'=' + oneLine(extra.Text) + CRLF;
    return lines;
}

QString languageFileContent(const TextTable& table, const QString& header, int languageId) {
    // Layout: header and two blank lines; per group "<<name>>", a blank line, its key=text lines
    // and then its extras, followed by two blank lines.
    QString content;
    if (header.isEmpty())
        content = newFileHeader(languageId) + CRLF + CRLF;
    else
        content = header + CRLF + CRLF;
    for (const TextGroup& g : table.Groups) {
        content += QStringLiteral("<<") + g.Name + QStringLiteral(">>") + CRLF + CRLF;
        for (int i = g.FirstIndex; i <= g.LastIndex; ++i) {
            const TextElement& e = table.Elements.at(i);
            content += e.Key + u'=' + oneLine(e.Text) + CRLF;
        }
        content += extraLines(table, g.Name) + CRLF + CRLF;
    }
    // Groups that exist only among the extras are written after the table's groups, each only
    // once, in the order of their first extra.
    QStringList ownGroups;
    for (const ExtraTextElement& extra : table.Extras) {
        if (ownGroups.contains(extra.Group) || indexOfGroup(table, extra.Group) >= 0)
            continue;
        ownGroups << extra.Group;
        content += QStringLiteral("<<") + extra.Group + QStringLiteral(">>") + CRLF + CRLF +
                   extraLines(table, extra.Group) + CRLF + CRLF;
    }
    return content;
}

// Qt's own texts (the buttons of message boxes, the standard dialogs) in the language of the
// loaded table: German for the built-in German, for a language file the language its header
// names; English, Qt's own, for the rest and wherever Qt has no translation. Only the header
// already read counts: the switch never reads or reports a file itself.
void applyQtTexts(int language, const QString& header) {
    // The translator currently installed in the application; it survives between calls.
    static QTranslator* installed = nullptr;
    if (QCoreApplication::instance() == nullptr)
        return;
    // 1 is German; 2 and above take the locale of the header's LanguageID (0 without one); 0 and
    // negative values give the C locale, which loads nothing.
    const QLocale locale = language == 1   ? QLocale(QLocale::German, QLocale::Germany)
                           : language >= 2 ? Language::GetLocaleForLCID(GetLangID(header))
                                           : QLocale::c();
    auto* translator = new QTranslator;
    // No load is tried for C or English: Qt's built-in texts are English already.
    const bool translated = locale.language() != QLocale::C && locale.language() != QLocale::English &&
                            translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                                             QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // The same translation file is already installed, so the existing translator stays in place.
    if (installed != nullptr && translated && translator->filePath() == installed->filePath()) {
        delete translator;
        return;
    }
    if (installed != nullptr) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    // Nothing loaded: with the old translator removed, Qt shows English again.
    if (!translated) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
}

// Boxes below the text table say in the interface language how much of a long text they leave
// out.
[[maybe_unused]] const bool leftOutNoteMade = [] {
    ShownText::SetLeftOutNote([](qsizetype leftOut) {
        return GetText(CurrentMenuLanguage(), QStringLiteral("Dialogs"), QStringLiteral("TextLeftOut"))
            .replace(QLatin1String("{v1}"), StringsFunctions::FormatDigitGroups(leftOut));
    });
    return true;
}();

} // namespace

QString GetText(int language, const QString& group, const QString& key, const QString& fileName,
                bool forceReload) {
    State& s = state();
    // Lookups made while loading read the table as it stands instead of loading again.
    if (!s.loading && (forceReload || !s.loaded || s.loadedLanguage != language)) {
        s.loading = true;
        // fileName only matters when a load happens; an empty one means the file named by the
        // MenuLanguageFile setting.
        QString file = fileName;
        QString header;
        QString report;
        // The header is kept only long enough to choose Qt's language, and the report is dropped;
        // a file that fails or lacks texts leaves the English texts in their place.
        LoadTextElements(language, file, s.table, header, report);
        applyQtTexts(language, header);
        s.loading = false;
        // Set even when the file failed, so the next lookup in the same language does not read the
        // file again.
        s.loaded = true;
        s.loadedLanguage = language;
        // The cached titles came from the previous table.
        s.titles.clear();
    }
    return lookUp(s.table, group, key);
}

QString GetCountText(int language, const QString& group, const QString& key, qint64 count) {
    QString text = GetText(language, group, key);
    // For one, the "_One" key holds the singular. Languages 0 and 1 always use it.
    if (count == 1) {
        // A language file that names the count in its own words, but not yet in the singular (it
        // was written before the singular had a text of its own), keeps its words for one too:
        // the English singular laid under it would read as another language.
        const QString one = key + QStringLiteral("_One");
        const QString singular = GetText(language, group, one);
        // For a language file the translated plural is kept for one when the singular still equals
        // the built-in English singular and the plural differs from the English plural; for
        // example, a file with a translated plural and no singular line keeps its plural.
        if (language < 2 || singular != builtInEnglish(group, one) || text == builtInEnglish(group, key))
            text = singular;
    }
    // The count goes in as a plain number, without digit groups.
    return text.replace(QStringLiteral("{v1}"), QString::number(count));
}

QString GetMsgBoxTitle(int kind, int language) {
    static const char* const keys[] = {"Info", "Question", "Error"};
    // A kind outside 0 to 2 gives the empty text.
    if (kind < 0 || kind > 2)
        return QString();
    State& s = state();
    // The cache is emptied by every reload and by SetBuiltInGroups, so it always belongs to the
    // table currently loaded.
    if (const auto cached = s.titles.constFind(language); cached != s.titles.cend())
        return cached->at(kind);
    std::array<QString, 3> titles;
    for (int i = 0; i < 3; ++i)
        titles[i] = GetText(language, QStringLiteral("MsgBoxTitles"), QString::fromLatin1(keys[i]));
    // Titles read while the table is still loading come from a half-built table.
    if (!s.loading)
        s.titles.insert(language, titles);
    return titles[kind];
}

void LoadTextElements(int language, QString& fileName, TextTable& table, QString& header, QString& report) {
    table = TextTable{};
    // Languages 0 and 1 need no file: fileName and header stay as given and report stays empty.
    if (language < 2) {
        FillDefaultTexts(language, table);
        return;
    }
    // English first, so every element missing from the file keeps its English text.
    FillDefaultTexts(0, table);
    if (fileName.isEmpty()) {
        fileName =
            GetLanguageFilesDir() + u'/' +
            Variables::GetSetting(8, QStringLiteral("General"), QStringLiteral("MenuLanguageFile"), QString())
                .toString() +
            QStringLiteral(".lng");
    }
    // A copy with every text emptied shows which elements the file supplied: one still empty after
    // reading was not in the file or had no text.
    TextTable working = table;
    for (TextElement& e : working.Elements)
        e.Text.clear();
    ReadLanguageFile(fileName, working, header, report);
    // On a failed read the table keeps its English texts and report holds the error.
    if (!report.isEmpty())
        return;
    for (const TextGroup& g : table.Groups) {
        for (int i = g.FirstIndex; i <= g.LastIndex; ++i) {
            const QString& text = working.Elements.at(i).Text;
            if (!text.isEmpty())
                table.Elements[i].Text = text;
            else
                report += g.Name + QStringLiteral(": ") + table.Elements.at(i).Key + CR;
        }
    }
}

void FillDefaultTexts(int language, TextTable& table) {
    // The program's English text names the program folder of the moment; an add-in's
    // names the folder looked in when the message is shown.
    const bool programTexts = deliverable().builtInGroups.empty();
    for (const TextTableData::Group& group : builtInGroups()) {
        beginGroup(QString::fromUtf8(group.Name), table);
        for (const TextTableData::Row& row : group.Rows) {
            const QString key = QString::fromUtf8(row.Key);
            const QString english = programTexts && key == u"HelpFilesNotFound"
                                        ? helpFilesNotFoundEnglish(row.English)
                                        : QString::fromUtf8(row.English);
            AddTextElement(key, english, QString::fromUtf8(row.German), table, language);
        }
    }
}

void AddTextElement(const QString& key, const QString& english, const QString& german, TextTable& table,
                    int language) {
    // Beyond MaxElements further elements are ignored.
    if (table.Elements.size() >= MaxElements)
        return;
    // Language 0 takes the English text, 1 the German, and any other the empty text.
    const QString text = language == 0 ? english : language == 1 ? german : QString();
    table.Elements.append(TextElement{key, text});
    if (!table.Groups.isEmpty())
        table.Groups.last().LastIndex = int(table.Elements.size()) - 1;
}

void StoreTextElement(const QString& group, const QString& key, QString& text, TextTable& table,
                      bool overwrite) {
    const int index = indexOf(table, group, key);
    // An unknown group or key is ignored; without overwrite an element that already has a text
    // keeps it, so the first non-empty occurrence in a file wins.
    if (index < 0 || (!overwrite && !table.Elements.at(index).Text.isEmpty()))
        return;
    // The caller's string is changed as well: CR LF and a lone CR become "{p}"; a lone LF is left
    // as it is.
    text.replace(CRLF, LineBreakMark);
    text.replace(u'\r', LineBreakMark);
    table.Elements[index].Text = text;
}

void NewTextElementTable(TextTable& table) {
    // The built-in groups and keys with every text empty.
    table = TextTable{};
    FillDefaultTexts(0, table);
    for (TextElement& e : table.Elements)
        e.Text.clear();
}

QString GetLanguageFilesDir() {
    if (deliverable().languageFilesDir)
        return deliverable().languageFilesDir();
    // The default is the "LanguageFiles" folder inside the program folder.
    return Directories::GetProgramDir() + QStringLiteral("/LanguageFiles");
}

bool EnsureLanguageFilesDir() {
    const QString dir = GetLanguageFilesDir();
    // Parent folders are created as needed; true only when a folder is there afterwards, so a file
    // of that name gives false.
    if (!QFileInfo::exists(dir))
        QDir().mkpath(dir);
    return QFileInfo(dir).isDir();
}

int GetLangID(const QString& header) {
    const QString word = QStringLiteral("LanguageID");
    const qsizetype at = header.indexOf(word, 0, Qt::CaseInsensitive);
    if (at < 0)
        return 0;
    qsizetype from = at + word.size();
    // Skips whatever separates the word from the number, stopping at the first digit or at the end
    // of the line: "LanguageID: 1031\r" starts reading at "1031".
    while (from < header.size() && header.at(from) != u'\r' &&
           !(header.at(from) >= u'0' && header.at(from) <= u'9'))
        ++from;
    const qsizetype cr = header.indexOf(u'\r', from);
    // No CR after the number, or no digit on the line, gives 0; the header lines the reader builds
    // end in CR LF.
    if (cr < 0 || cr == from)
        return 0;
    return Miscelleanous::LeadingWholeNumber(header.mid(from, cr - from));
}

void ReadLanguageFile(const QString& path, TextTable& table, QString& header, QString& error) {
    const QString folder = GetLanguageFilesDir();
    WholeFile::RemoveLeftovers(path);
    const QFileInfo info(path);
    // Only a failing interface language sends the interface back to English; a failing
    // file of the localisation editor must leave the interface as it is.
    const bool interfaceFile = isInterfaceLanguageFile(path);
    const QString backToEnglish =
        CR + CR +
        QStringLiteral("As menu language \"English\" will be set. To choose another "
                       "language go to the \"Settings\" tab.");
    // A missing file, or a path that names a folder, counts as not existing.
    if (!info.exists() || !info.isFile()) {
        error = QStringLiteral("File does not exist");
        // For the interface language the setting goes back to 0, English.
        if (interfaceFile)
            SettingsWrites::Note(Variables::SaveSetting(QStringLiteral("General"),
                                                        QStringLiteral("MenuLanguage"), QStringLiteral("0")));
        showMessage(QStringLiteral("The language file \"") + fileNameOf(path) +
                        QStringLiteral("\" does not exist in directory \"") + folder + QStringLiteral("\".") +
                        (interfaceFile ? backToEnglish : QString()),
                    16, GetMsgBoxTitle(TitleError, CurrentMenuLanguage()));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("File in use or not a text file");
        if (interfaceFile)
            SettingsWrites::Note(Variables::SaveSetting(QStringLiteral("General"),
                                                        QStringLiteral("MenuLanguage"), QStringLiteral("0")));
        showMessage(
            QStringLiteral("Error while opening language file \"") + fileNameOf(path) +
                QStringLiteral("\" in directory \"") + folder + QStringLiteral("\".") + CR + CR +
                QStringLiteral("The file is either used by another program, or it is not a text file "
                               "(ASCII or Unicode).") +
                (interfaceFile
                     ? CR + CR +
                           QStringLiteral("As menu language \"English\" will be set. To choose another "
                                          "language open the dialog \"General options\".")
                     : QString()),
            16,
            interfaceFile ? QStringLiteral("Menu language error")
                          : GetMsgBoxTitle(TitleError, CurrentMenuLanguage()));
        return;
    }
    const QByteArray bytes = file.readAll();
    // A read error is shown with Qt's error text and an empty title, and the settings stay as they
    // are.
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("Error opening file");
        showMessage(file.errorString(), 16, QString());
        return;
    }
    // An empty file reports an error without showing a message.
    if (bytes.isEmpty()) {
        error = QStringLiteral("File empty");
        return;
    }

    // Lines before the first group line form the header; each is kept trimmed of blanks and ends
    // in CR LF. Blank lines are dropped everywhere.
    bool inHeader = true;
    QString group;
    for (const QString& rawLine : splitLines(decodeLanguageFile(bytes))) {
        const QString line = trimBlanks(rawLine);
        if (line.isEmpty())
            continue;
        if (isGroupLine(line)) {
            inHeader = false;
            // "<<Main>>" gives the group "Main"; a group line holds at least the four marker
            // characters.
            group = line.mid(2, line.size() - 4);
            continue;
        }
        if (inHeader) {
            header += line + CRLF;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Lines without "=" are ignored.
        if (equals < 0)
            continue;
        const QString key = trimBlanks(line.left(equals));
        // The text is everything after the first "=", including blanks after it and further "="
        // signs.
        QString text = line.mid(equals + 1);
        // Unknown keys, even with empty text, are kept as extras so a rewrite keeps them; for
        // known keys an empty text is skipped, and the first non-empty one is stored.
        if (indexOf(table, group, key) < 0)
            keepExtra(table, group, key, text);
        else if (!text.isEmpty())
            StoreTextElement(group, key, text, table, false);
    }
}

bool WriteLanguageFile(int language, const QString& path, const TextTable& table, QString& header,
                       int languageId) {
    // The caller's header gets the id line updated in place; an empty header is replaced by a new
    // one when the content is built.
    if (!header.isEmpty())
        updateLanguageIdLine(header, languageId);
    const QString content = languageFileContent(table, header, languageId);

    // UTF-16LE with a byte-order mark, low byte then high byte of each unit: the first form
    // decodeLanguageFile reads.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.reserve(2 + content.size() * 2);
    for (const QChar c : content) {
        const char16_t unit = c.unicode();
        bytes.append(char(unit & 0xFF));
        bytes.append(char(unit >> 8));
    }

    // Saved whole or not at all: a failure leaves the former file as it was.
    QString error;
    if (WholeFile::Write(path, bytes, error))
        return true;
    // `language` only chooses the language of the failure message.
    showWriteFailure(language, error);
    return false;
}

bool CopyLanguageFile(int language, const QString& from, const QString& to) {
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        showWriteFailure(language, source.errorString());
        return false;
    }
    // The bytes are copied as they are, without decoding.
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) {
        showWriteFailure(language, source.errorString());
        return false;
    }
    QString error;
    if (WholeFile::Write(to, bytes, error))
        return true;
    showWriteFailure(language, error);
    return false;
}

QStringList MenuLanguageEntries() {
    // English and Deutsch always take positions 0 and 1, whether or not the folder exists.
    QStringList entries{QStringLiteral("English"), QStringLiteral("Deutsch")};
    const QDir dir(GetLanguageFilesDir());
    if (!dir.exists())
        return entries;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        const qsizetype dot = name.lastIndexOf(u'.');
        // Files ending exactly in ".lng" (the extension keeps its case) follow, sorted by name
        // ignoring case and listed without the extension.
        if (dot >= 0 && name.mid(dot + 1) == u"lng")
            entries.append(name.left(dot));
    }
    return entries;
}

int MenuLanguagePosition(int language, const QStringList& entries) {
    // A built-in language is its own position; a value outside the list gives 0.
    if (language < 2)
        return language >= 0 && language < entries.size() ? language : 0;
    const QString file =
        Variables::GetSetting(8, QStringLiteral("General"), QStringLiteral("MenuLanguageFile"), QString())
            .toString();
    // For a language file the position comes from the MenuLanguageFile setting, matched ignoring
    // case; with no match it is 0, English.
    int position = 0;
    for (int i = 2; i < entries.size(); ++i) {
        if (entries.at(i).compare(file, Qt::CaseInsensitive) == 0)
            position = i;
    }
    return position;
}

void FillMenuLanguageList(int language, QComboBox* list) {
    const QStringList entries = MenuLanguageEntries();
    // The previous items are removed before the entries are added, and the current item is then
    // set from MenuLanguagePosition.
    list->clear();
    list->addItems(entries);
    list->setCurrentIndex(MenuLanguagePosition(language, entries));
}

void FillMenuLanguageList(int language, QListWidget* list) {
    const QStringList entries = MenuLanguageEntries();
    list->clear();
    list->addItems(entries);
    list->setCurrentRow(MenuLanguagePosition(language, entries));
}

int CurrentMenuLanguage() {
    return state().currentMenuLanguage;
}

void SetCurrentMenuLanguage(int language) {
    state().currentMenuLanguage = language;
}

// A reference into State, so ResetState empties it.
QString& MessageText() {
    return state().messageText;
}

void ResetState() {
    // Deliverable keeps its values; only State is replaced.
    state() = State{};
    // Removes any installed Qt translation.
    applyQtTexts(0, QString());
}

void SetBuiltInGroups(std::span<const TextTableData::Group> groups) {
    deliverable().builtInGroups = groups;
    // The next GetText reloads from the new groups; an empty span goes back to the program's own
    // groups.
    state().loaded = false;
    state().titles.clear();
}

void SetLanguageFilesDir(std::function<QString()> folder) {
    // Called on every GetLanguageFilesDir call; an empty function goes back to the default folder.
    deliverable().languageFilesDir = std::move(folder);
}

} // namespace TextElements
