#pragma once

#include "common/Directories.h"
#include "tests/support/TrevaTest.h"

#include <QDomDocument>
#include <QString>

// Base fixture for tests that start from the program's question archives: writes them into the
// test's own program folder and reads back what the program saved there.
class ArchiveTest : public TrevaTest {
protected:
    // A questions archive with these body and header elements, as the program saves one.
    static QString ArchiveXml(const QString& body, const QString& header = QString()) {
        return "<?xml version=\"1.0\"?><treva><header><type>Treva questions database</type>" + header +
               "</header><body>" + body + "</body></treva>";
    }
    static void WriteArchive(const QString& fileName, const QString& body,
                             const QString& header = QString()) {
        writeFile(Directories::GetDatabasePath(fileName), ArchiveXml(body, header).toUtf8());
    }
    static QDomDocument ArchiveOnDisk(const QString& fileName) {
        QDomDocument doc;
        doc.setContent(readFile(Directories::GetDatabasePath(fileName)));
        return doc;
    }
};
