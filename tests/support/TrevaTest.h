#pragma once

// Every test sees how Qt's strings are printed in its failures.
#include "tests/support/QtPrinters.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Base fixture: every test gets its own registry root, program folder and runtime
// folder (where windows found by title listen) in a temporary directory, a fixed
// locale, a fresh text table and someone at the screen to answer its boxes, so no test
// touches the user's settings or windows, depends on the machine it runs on or on the
// test before it.
class TrevaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString registryRoot() const;
    QString programDir() const;
    QString runtimeDir() const;

    // From now on the settings store refuses every write, the superuser's too: its folder lies
    // below a plain file. Nothing stored before can be read meanwhile.
    void refuseSettingsWrites();
    // Gives the store its own folder back, with everything stored before.
    void allowSettingsWrites();
    // The text that tells the member a write refused while refuseSettingsWrites holds, in the
    // language `language`: its folder cannot be made, as a file stands in the way.
    static QString refusedSettingsText(int language = 0);
    // The same for a write that `file` refused for `cause`, the system's reason.
    static QString refusedSettingsText(const QString& file, const QString& cause, int language = 0);

    // Replaces the file's content; a file that cannot be written fails the test.
    static void writeFile(const QString& path, const QByteArray& bytes);
    // `text` as UTF-16LE with a byte-order mark, as the program writes language files.
    static QByteArray utf16le(const QString& text);
    // Writes the language file `name` of the program folder with `text` and makes it the
    // interface's language (2), its language table built.
    static void useLanguageFile(const QString& name, const QString& text);
    // The file's content; a file that cannot be read fails the test and reads as empty.
    static QByteArray readFile(const QString& path);

private:
    QTemporaryDir m_dir;
    QLocale m_savedLocale;
    QByteArray m_savedRuntimeDir;
};
