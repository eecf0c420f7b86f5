#pragma once

#include <QDomDocument>
#include <QList>
#include <QString>
#include <QStringList>

// Loading the seven local archives at start-up. Each load is guarded by a crash marker, a
// setting in section "General" that reads "NO" while its archive is loaded and listed: a marker
// left at the next start tells that the start died there. A file that does not parse, or whose
// load was cut off twice in a row, is set aside (renamed with " OLD" appended, numbered after a
// copy kept earlier) so that an empty one takes its place, and that is told at the next start's
// end even when the start that set it aside died.
namespace StartUpArchives {

// Which questions of an archive were typed in the program.
enum class Typed : quint8 {
    None,  // all came from the service
    All,   // the new questions: each was entered on the asking page
    Filed, // the member's own questions: those filed from the asking list, which have a "search_id"
};

struct Archive {
    QString fileName;
    QString marker;
    QString contentType; // the header type of an archive created new
    Typed typed = Typed::None;
};

// The archives in the order of loading.
const QList<Archive>& LoadOrder();

// The archive of the file in "Databases", or a new empty one saved at once when there is no
// file. A file that does not load is set aside with " OLD" appended and replaced by a new empty
// archive; its content stays in that file, whose path `keptCopy` (when given) then gets. A file
// that can be neither loaded nor set aside is held (Held): an empty
// archive is returned that is never saved over it, and `saveError` says so. When the new archive
// cannot be saved, `saveError` (when given) gets the reason, else it is emptied; the archive is
// returned all the same.
QDomDocument LoadOrCreateNewDatabase(const QString& fileName, const QString& contentType,
                                     QString* saveError = nullptr, QString* keptCopy = nullptr);

// The body of a loaded archive; a well-formed file without one gets one, and every element
// below its root other than the header (its records) moves into it. Without a body nothing
// could be filed in the archive, and a question the service accepted would lose its id.
QDomElement ArchiveBody(QDomDocument& document);

// Marks the archive as loading and loads it. A marker left by a start that died while loading it
// tells that the load was cut off: once says nothing about the file (the marker then reads
// "NO AGAIN"), twice in a row and the archive is set aside.
// `saveError` as for LoadOrCreateNewDatabase; `keptCopy` (when given) gets the path of the copy
// the archive was set aside as, or "" when it was not set aside.
QDomDocument BeginLoad(const Archive& archive, QString* saveError = nullptr, QString* keptCopy = nullptr);
// The archives set aside ("file: kept copy") not told yet, also by a start that died before it
// told them; and that they are told now.
QStringList SetAsideUntold();
void SetAsideTold();
// Whether the archive did not load and could not be set aside: it is never saved over, not even
// once the folder can be written again.
bool Held(const QString& fileName);

// Sets the file aside: renames it to its path with " OLD" appended, or, when a copy of that name
// is kept already, with " OLD 2", " OLD 3" and so on; no kept copy is ever replaced. Returns the
// path of the copy, or "" when nothing was set aside: a missing or empty file, or a rename that
// failed.
QString KeepOldCopy(const QString& filePath);

// Clears the archive's marker: it is loaded and listed.
void EndLoad(const Archive& archive);

// Marks the questions of the archive's `body` that were typed in the program
// (QuestionElement::MarkTyped) where the archive was written before they were, and holds them as
// it holds the service's questions without a charset. A question that names a charset says how
// it reads and is never marked; the member's own questions are those with a "search_id", which a
// question of the service gets only together with a charset (ArchiveLists::GiveIdentifier). The asker's name
// such a question was given when the service accepted it is kept as the reply's header sent it, and becomes a
// text with the mark.
void MarkTypedQuestions(const Archive& archive, QDomDocument& document, const QDomElement& body);

} // namespace StartUpArchives
