#pragma once

#include "common/TextElements.h"
#include "tests/support/TrevaTest.h"

#include <QDir>
#include <QString>

// Language files for the editor's and the manager's tests: written in the program
// folder's "LanguageFiles" as the program writes them (UTF-16LE with byte-order mark,
// CR LF lines).
class LanguageFileFixture : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        ASSERT_TRUE(TextElements::EnsureLanguageFilesDir());
    }

    static QString languageFile(const QString& name) {
        return TextElements::GetLanguageFilesDir() + "/" + name + ".lng";
    }
    static QString fromUtf16le(const QByteArray& bytes) {
        if (!bytes.startsWith("\xFF\xFE"))
            return {};
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    }
    // Writes a language file from lines joined by CR LF.
    static QString writeLanguageFile(const QString& name, const QStringList& lines) {
        const QString path = languageFile(name);
        writeFile(path, utf16le(lines.join("\r\n") + "\r\n"));
        return path;
    }
    // The number of keys of the built-in table, which every written file holds.
    static int builtInKeyCount() {
        TextTable table;
        TextElements::NewTextElementTable(table);
        return int(table.Elements.size());
    }
    // The key lines ("key=text") of a written file.
    static QStringList keyLines(const QString& path) {
        QStringList keys;
        bool inGroups = false;
        for (const QString& line : fromUtf16le(readFile(path)).split("\r\n")) {
            if (line.startsWith("<<") && line.endsWith(">>"))
                inGroups = true;
            else if (inGroups && !line.isEmpty())
                keys << line;
        }
        return keys;
    }
};
