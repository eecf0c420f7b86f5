#include "service/LocalArchives.h"

#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "common/MessageBoxUnicode.h"
#include "common/TextElements.h"
#include "common/XmlWriter.h"
#include "platform/WholeFile.h"
#include "service/QuestionElement.h"

#include <QDir>
#include <QDomProcessingInstruction>
#include <QFile>

#include <algorithm>
#include <cstring>

namespace LocalArchives {

namespace {

QDomDocument Skeleton(const QString& headerType, const QString& headerVersion) {
    QDomDocument doc = DOM_XML_parser::CreateXMLDocument("treva");
    // The declaration as a read of the file gives it back: an archive read and written again
    // without a change is the same bytes, and closing leaves its file alone.
    QDomProcessingInstruction declaration = doc.firstChild().toProcessingInstruction();
    declaration.setData(QStringLiteral("version='1.0'"));
    const QDomElement root = doc.documentElement();
    const QDomElement header = DOM_XML_parser::CreateXMLPath(doc, root, "header", 0);
    DOM_XML_parser::CreateXMLPath(doc, root, "body", 0);
    DOM_XML_parser::SetXMLValue(doc, header, "type", DOM_XML_parser::WriteElement, headerType);
    DOM_XML_parser::SetXMLValue(doc, header, "version", DOM_XML_parser::WriteElement, headerVersion);
    return doc;
}

void StampCreation(QDomDocument& doc) {
    const QDomElement header = DOM_XML_parser::GetXMLNode(doc.documentElement(), "header");
    DOM_XML_parser::SetXMLValue(doc, header, "creator", DOM_XML_parser::WriteElement,
                                Directories::GetUserDisplayName());
    DOM_XML_parser::SetXMLValue(doc, header, "creationdate", DOM_XML_parser::WriteElement,
                                QuestionElement::CurrentTime());
    DOM_XML_parser::SetXMLValue(doc, header, "savingdate", DOM_XML_parser::WriteElement,
                                QuestionElement::CurrentTime());
}

} // namespace

const QList<ArchiveFile>& Archives() {
    static const QList<ArchiveFile> archives = {
        {"TrevaGroups.xml", "Treva groups database", {}},
        {"TranslationEngines.xml", "Search engines", {}},
        {"InternetSearchEngines.xml", "Search engines", {}},
        {"MyQuestions.xml", "Treva questions database", {}},
        {"NewQuestions.xml", "Treva questions database", "MyQuestions.xml"},
        {"MyAnswers.xml", "Treva questions database", {}},
        {"QuestionsToAnswer.xml", "Treva questions database", "MyAnswers.xml"},
    };
    return archives;
}

QDomDocument MakeNewXMLDatabase(const QString& filePath, const QString& contentType, QString& error) {
    QDomDocument doc = Skeleton(contentType, "0");
    StampCreation(doc);
    SaveArchive(doc, filePath, error);
    return doc;
}

void CheckDOMAndMake(QDomDocument& doc, const QString& headerType, const QString& headerVersion,
                     const QString& filePath, QString& error) {
    error.clear();
    if (!doc.isNull())
        return;
    doc = Skeleton(headerType, headerVersion);
    if (filePath.isEmpty())
        return;
    StampCreation(doc);
    SaveArchive(doc, filePath, error);
}

bool SaveArchive(const QDomDocument& doc, const QString& filePath, QString& error) {
    error.clear();
    if (doc.isNull() || doc.documentElement().isNull()) {
        error = "No document to save.";
        return false;
    }
    return WriteArchive(ArchiveBytes(doc), filePath, error);
}

QByteArray ArchiveBytes(const QDomDocument& doc, QByteArray buffer) {
    buffer.resize(0);
    // No indentation: element texts and mixed content come back exactly as they were. A
    // control character that a user pasted into a field would be written raw, and XML 1.0
    // cannot read it back: the whole archive would fail to load at the next start. Such
    // characters are stored in the escaped form the text decoder undoes for display. The pieces
    // end between nodes, where no escaped form and no surrogate pair is cut in two: they are
    // encoded as the whole text would be.
    XmlWriter::Write(doc, [&buffer](QStringView piece) {
        buffer.append(
            DOM_XML_parser::EncodeInvalidXMLChars(piece.toString(), DOM_XML_parser::NonCharacters::Escape)
                .toUtf8());
        return true;
    });
    // An archive denser in nodes than a file may be (a reply's answers of empty attributes by the
    // hundred) takes blanks after its root element, which readers pass over: it loads again.
    if (const qsizetype missing = DOM_XML_parser::FileSizeToHold(buffer) - buffer.size(); missing > 0) {
        buffer.append('\n');
        buffer.append(missing - 1, ' ');
    }
    return buffer;
}

bool WriteArchive(const QByteArray& bytes, const QString& filePath, QString& error) {
    error.clear();
    // The member's questions, answers, notes and question passwords: no other user of the
    // machine reads them, whatever the user's usual mode for new files.
    return WholeFile::Write(filePath, bytes, error, WholeFile::Durability::Synced,
                            WholeFile::Access::OwnerOnly);
}

bool FileHolds(const QString& filePath, const QByteArray& bytes) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly) || file.size() != bytes.size())
        return false;
    constexpr qsizetype PieceSize = 1 << 20;
    QByteArray piece(std::min(PieceSize, bytes.size()), Qt::Uninitialized);
    for (qsizetype at = 0; at < bytes.size();) {
        const qint64 read = file.read(piece.data(), std::min(piece.size(), bytes.size() - at));
        if (read <= 0 || std::memcmp(piece.constData(), bytes.constData() + at, size_t(read)) != 0)
            return false;
        at += read;
    }
    // A file that grew while it was read holds something else.
    return file.atEnd();
}

bool SaveArchiveFile(const QDomDocument& doc, const QString& fileName, QString& error) {
    return SaveArchive(doc, Directories::GetDatabasePath(fileName), error);
}

QString FailureLine(const QString& fileName, const QString& error) {
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), "MsgBoxTitles", "Error") + ": " +
           QDir::toNativeSeparators(Directories::GetDatabasePath(fileName)) + ": " + error;
}

void StampSavingDate(QDomDocument doc) {
    const QDomElement header = DOM_XML_parser::GetXMLNode(doc.documentElement(), "header");
    DOM_XML_parser::SetXMLValue(doc, header, "savingdate", DOM_XML_parser::WriteElement,
                                QuestionElement::CurrentTime());
}

bool SaveDOM(QDomDocument doc, const QString& fileName) {
    StampSavingDate(doc);
    QString error;
    if (SaveArchiveFile(doc, fileName, error))
        return true;
    // The reason alone would not say which archive kept its old file.
    MessageBoxUnicode::MsgBoxW(
        FailureLine(fileName, error), 16,
        TextElements::GetMsgBoxTitle(TextElements::TitleError, TextElements::CurrentMenuLanguage()));
    return false;
}

} // namespace LocalArchives
