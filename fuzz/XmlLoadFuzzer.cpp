// XML loading (service replies, downloaded XML, archive files): any text either loads or
// gives "XML error: ", never reads a DTD, and a loaded document can be walked, written
// through paths, saved as an archive and loaded again. The first byte chooses between text and file.
#include "common/DOM_XML_parser.h"
#include "fuzz/FuzzSupport.h"
#include "service/LocalArchives.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const bool fromFile = data[0] & 1;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    QDomDocument doc;
    QString error;
    if (fromFile) {
        const QString path = FuzzSupport::WorkFolder() + QStringLiteral("/archive.xml");
        FuzzSupport::WriteFile(path, bytes);
        error = DOM_XML_parser::LoadXMLFile(path, doc);
    } else {
        QString text = QString::fromUtf8(bytes);
        error = DOM_XML_parser::LoadXMLString(text, doc);
    }
    if (!error.isEmpty()) {
        FUZZ_CHECK(error.startsWith("XML error: "));
        FUZZ_CHECK(doc.documentElement().isNull());
        return 0;
    }
    FUZZ_CHECK(doc.doctype().name().isEmpty());

    // The paths the program reads and writes of every reply and archive.
    const QDomElement root = doc.documentElement();
    for (const char* path :
         {"header/version", "body/question.2/term", "header/type", "prop", "body.0/x.y.z", "/"})
        DOM_XML_parser::GetXMLValue(root, QString::fromLatin1(path));
    DOM_XML_parser::SetXMLValue(doc, root, QStringLiteral("header/savingdate"), 0,
                                QStringLiteral("2024-01-01"));
    DOM_XML_parser::SetXMLNodeObject(doc, root, QStringLiteral("body/copy"), 0, root.firstChildElement());
    DOM_XML_parser::RemoveXMLNode(root, QStringLiteral("body/question"));

    // What the program saves as an archive it can load again.
    const QString archive = FuzzSupport::WorkFolder() + QStringLiteral("/saved.xml");
    QString saveError;
    FUZZ_CHECK(LocalArchives::SaveArchive(doc, archive, saveError));
    QDomDocument again;
    FUZZ_CHECK(DOM_XML_parser::LoadXMLFile(archive, again).isEmpty());
    return 0;
}
