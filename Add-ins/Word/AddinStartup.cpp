/*
 * Runs the add-in's start-up inside the word processor and finds, loads or drops its template.
 * OnStartupComplete sets the order: stale global templates and the Startup-folder copy go first,
 * and only then is the template loaded from the add-in's folder. The menu language is set before
 * the language table is filled and the key bindings restored against the loaded template. Menus
 * are installed only when the build text starts with '1' or the command-line check passes. The
 * add-in folder comes from the registered server of the COM add-in, found by its ProgID.
 */
#include "Add-ins/Word/AddinStartup.h"

#include "Add-ins/Word/Identity.h"
#include "Add-ins/Word/Menu.h"
#include "Add-ins/Word/ShortcutFunctions.h"
#include "Add-ins/Word/WordLanguage.h"
#include "common/Directories.h"
#include "common/Language.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Unicode.h"
#include "common/Variables.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace AddinStartup {

namespace {

// The table is filled for the current menu language before the combo is read, so the LCID lookup
// matches the names shown. With no action control nothing is saved.
void saveLanguage(Word::IWordHost& word, const char* setting) {
    Language::FillLanguageTable(0, TextElements::CurrentMenuLanguage(), false);
    const Word::ObjectId combo = word.ActionControl();
    if (!combo)
        return;
    SettingsWrites::Note(
        Variables::SaveSetting(QStringLiteral("General"), QLatin1String(setting),
                               QString::number(Language::GetComboLanguageLCID(word, combo))));
}

} // namespace

void OnStartupComplete(Word::IWordHost& word) {
    // Removal must come before LoadAddinTemplate. Otherwise a just-loaded template whose name
    // contains "trevanet" would be deleted again.
    RemoveAddinTemplates(word);
    DeleteStartupTemplateCopy(word);
    TextElements::SetCurrentMenuLanguage(Language::GetDefaultMenuLanguage());
    LoadAddinTemplate(word);
    Unicode::DetermineSavingMode(true);
    Language::FillLanguageTable(0, TextElements::CurrentMenuLanguage(), false);
    ShortcutFunctions::RestoreKeyBindings(word, FindAddinTemplate(word));
    if (word.Build().startsWith(u'1') || CheckWordCommandLine())
        Menu::InstallMenus(word, Menu::MenuAndToolbar, true);
}

bool RemoveAddinTemplates(Word::IWordHost& word) {
    bool deleted = false;
    // The first add-in with a null name ends the scan, and later ones are not looked at. One
    // successful deletion is enough to return true.
    for (const Word::ObjectId addIn : word.AddIns()) {
        const QString name = word.AddInName(addIn);
        if (name.isNull())
            break;
        if (name.toLower().contains(QStringLiteral("trevanet")) && word.DeleteAddIn(addIn))
            deleted = true;
    }
    return deleted;
}

void DeleteStartupTemplateCopy(Word::IWordHost& word) {
    const QString separator = word.PathSeparator();
    // Whether the file was removed is ignored, so a missing copy is no error.
    QFile::remove(word.DefaultFilePath(Word::ProgramPath) + separator + QStringLiteral("Startup") +
                  separator + QLatin1String(WordAddinIdentity::TemplateFile));
}

void LoadAddinTemplate(Word::IWordHost& word) {
    const QString folder = GetAddinFolder(word);
    if (folder.isEmpty())
        return;
    const QString file = folder + word.PathSeparator() + QLatin1String(WordAddinIdentity::TemplateFile);
    if (QFileInfo(file).isFile())
        word.AddAddIn(file, true);
}

QString GetAddinFolder(Word::IWordHost& word) {
    // The first COM add-in with the exact ProgID decides the folder.
    for (const Word::ComAddIn& addIn : word.ComAddIns())
        if (addIn.ProgId == QLatin1String(WordAddinIdentity::ProgId))
            return GetComServerFolder(word, addIn.Guid);
    return {};
}

QString GetComServerFolder(Word::IWordHost& word, const QString& classId) {
    if (classId.isEmpty())
        return {};
    // The folder is the server path up to its last separator, e.g. "/opt/addin/lib.so" gives
    // "/opt/addin".
    return Variables::TextBeforeLast(Directories::GetInprocServerPath(classId), word.PathSeparator());
}

Word::ObjectId FindAddinTemplate(Word::IWordHost& word) {
    for (const Word::ObjectId templ : word.Templates())
        if (word.TemplateName(templ).toLower() == QLatin1String(WordAddinIdentity::TemplateNameLower))
            return templ;
    return 0;
}

void MarkTemplateSaved(Word::IWordHost& word) {
    if (const Word::ObjectId templ = FindAddinTemplate(word))
        word.SetTemplateSaved(templ, true);
}

bool CheckWordCommandLine() {
    return CheckWordCommandLine(GetCommandLineText());
}

// Traces: `"/usr/bin/wp" /n` gives rest " /n", which becomes "/n" and returns false. `wp
// report.doc` gives "report.doc", which returns false only when that file exists. A bare `wp`, or
// an unclosed quote, gives an empty rest and returns true.
bool CheckWordCommandLine(const QString& commandLine) {
    QString rest;
    if (commandLine.startsWith(u'"')) {
        const qsizetype closing = commandLine.indexOf(u'"', 1);
        rest = closing < 0 ? QString() : commandLine.mid(closing + 1);
    } else {
        const qsizetype blank = commandLine.indexOf(u' ');
        rest = blank < 0 ? QString() : commandLine.mid(blank);
    }
    // Only the outer blanks and quotes are stripped. Two quoted arguments keep the inner quotes,
    // name no file, and so return true.
    while (rest.startsWith(u' '))
        rest.remove(0, 1);
    while (rest.startsWith(u'"'))
        rest.remove(0, 1);
    while (rest.endsWith(u'"'))
        rest.chop(1);
    if (rest.startsWith(QStringLiteral("/n"), Qt::CaseInsensitive))
        return false;
    return rest.isEmpty() || !QFileInfo(rest).isFile();
}

QString GetCommandLineText() {
    // The arguments here are separated by NUL bytes with one trailing NUL. That NUL is chopped so
    // split() yields no empty last argument. An unreadable file gives empty text, which
    // CheckWordCommandLine answers with true.
    QFile file(QStringLiteral("/proc/self/cmdline"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    if (bytes.isEmpty())
        return {};
    QStringList arguments;
    for (const QByteArray& argument : bytes.split('\0')) {
        const QString text = QString::fromLocal8Bit(argument);
        // Quoting arguments that contain blanks lets CheckWordCommandLine find where a program
        // path like "/opt/my wp/wp" ends.
        arguments << (text.contains(u' ') ? u'"' + text + u'"' : text);
    }
    return arguments.join(u' ');
}

void SaveSourceLanguage(Word::IWordHost& word) {
    saveLanguage(word, "SourceLang");
}

void SaveTargetLanguage(Word::IWordHost& word) {
    saveLanguage(word, "TargetLang");
}

} // namespace AddinStartup
