#pragma once

#include <QByteArray>
#include <QDomDocument>
#include <QList>
#include <QString>
#include <QStringList>

// The local archives: XML files in the folder "Databases" of the program folder, each with
// root "treva", a "header" ("type", "version", "creator", "creationdate", "savingdate") and a
// "body" with the records. An archive is written whole or not at all: a crash or a full disk
// never leaves half a file, and the previous file stays until the new one is complete.
namespace LocalArchives {

struct ArchiveFile {
    QString fileName;
    QString contentType; // the header "type" of an archive created new
    // The archive that the questions of this one move into ("Move to archive", "Send answers");
    // empty for the archives that give none away.
    QString givesTo;
};

// The seven archives in the order in which they are saved: "TrevaGroups.xml",
// "TranslationEngines.xml", "InternetSearchEngines.xml", "MyQuestions.xml", "NewQuestions.xml",
// "MyAnswers.xml", "QuestionsToAnswer.xml". An archive that receives questions comes before the
// one that gives them: a question moved between the two is in one of their files at every moment.
const QList<ArchiveFile>& Archives();

// A new archive with header type `contentType`, version "0", creator and both dates, and an
// empty body, saved to `filePath` at once. When that save fails the document is returned all
// the same and `error` tells why (otherwise it is emptied).
QDomDocument MakeNewXMLDatabase(const QString& filePath, const QString& contentType, QString& error);

// Makes `doc` a new skeleton (header "type" and "version", empty body) when it is null; an
// existing document is left alone. With a path, the header also gets creator and both dates
// and the skeleton is saved there; `error` tells why that save failed.
void CheckDOMAndMake(QDomDocument& doc, const QString& headerType, const QString& headerVersion,
                     const QString& filePath, QString& error);

// Writes `doc` to `filePath` through a temporary file that replaces the old file only once it
// is complete. False, with the reason in `error`, when the document is null or the file cannot
// be written; the old file is then untouched.
bool SaveArchive(const QDomDocument& doc, const QString& filePath, QString& error);

// The bytes SaveArchive writes for `doc`, in `buffer` (emptied first): the memory of a buffer kept
// from an earlier save is used again, which costs the window much less than new memory of an
// archive's size. They are as many as the load of a file needs for the nodes they hold
// (DOM_XML_parser::FileSizeToHold), however densely the document holds them.
QByteArray ArchiveBytes(const QDomDocument& doc, QByteArray buffer = QByteArray());

// Writes the bytes of an archive (ArchiveBytes) to `filePath` as SaveArchive does.
bool WriteArchive(const QByteArray& bytes, const QString& filePath, QString& error);

// Whether the file at `filePath` holds exactly `bytes`. Read piece by piece up to the first
// difference: an archive that changed costs little more than a look at its size.
bool FileHolds(const QString& filePath, const QByteArray& bytes);

// Saves one archive document to its file in "Databases" as it stands. False, with the reason
// in `error`.
bool SaveArchiveFile(const QDomDocument& doc, const QString& fileName, QString& error);

// The line that tells of an archive not saved: "Error: " + the file's path + ": " + `error`.
QString FailureLine(const QString& fileName, const QString& error);

// Sets "header/savingdate" to now.
void StampSavingDate(QDomDocument doc);

// Sets "header/savingdate" to now and saves the document under its name in "Databases". A
// failure is shown in a message box and returns false.
bool SaveDOM(QDomDocument doc, const QString& fileName);

} // namespace LocalArchives
