/*
 * Loads the program's XML archives at start-up, one after another in the order LoadOrder gives.
 * BeginLoad writes a settings marker for the archive before reading its file, and EndLoad clears
 * it. A marker still holding the loading value at the next BeginLoad means an earlier load never
 * reached EndLoad, so the file is copied aside before it is read again. LoadOrCreateNewDatabase
 * reads the file or makes a new one. ArchiveBody makes sure the root has a body element, and
 * MarkTypedQuestions then marks questions in the archives that ask for it.
 */
#include "mainwindow/StartUpArchives.h"

#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "common/FileOperations.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "common/XmlFields.h"
#include "platform/SessionSignals.h"
#include "platform/WholeFile.h"
#include "service/LocalArchives.h"
#include "service/QuestionElement.h"
#include "service/ServiceExchange.h"

#include <QFileInfo>
#include <QList>

namespace StartUpArchives {

namespace {

const QString General = QStringLiteral("General");
// The value a marker holds between BeginLoad and EndLoad.
const QString Loading = QStringLiteral("NO");

// The error reaches the caller only when saveError is not null.
QDomDocument MakeNew(const QString& path, const QString& contentType, QString* saveError) {
    QString error;
    QDomDocument doc = LocalArchives::MakeNewXMLDatabase(path, contentType, error);
    if (saveError)
        *saveError = error;
    return doc;
}

} // namespace

// Built once on first call. The last field is given for two archives only and decides how
// MarkTypedQuestions treats their questions.
const QList<Archive>& LoadOrder() {
    static const QList<Archive> order = {
        {"TrevaGroups.xml", "StartUpSuccess_TrevaGroups", "Treva groups database"},
        {"TranslationEngines.xml", "StartUpSuccess_TranslationEngines", "Search engines"},
        {"InternetSearchEngines.xml", "StartUpSuccess_SearchEngines", "Search engines"},
        {"NewQuestions.xml", "StartUpSuccess_NewQuestions", "Treva questions database", Typed::All},
        {"MyQuestions.xml", "StartUpSuccess_MyQuestions", "Treva questions database", Typed::Filed},
        {"QuestionsToAnswer.xml", "StartUpSuccess_QuesToAnswer", "Treva questions database"},
        {"MyAnswers.xml", "StartUpSuccess_MyAnswers", "Treva questions database"},
    };
    return order;
}

QDomDocument LoadOrCreateNewDatabase(const QString& fileName, const QString& contentType, QString* saveError,
                                     QString* keptCopy) {
    if (saveError)
        saveError->clear();
    const QString path = Directories::GetDatabasePath(fileName);
    // Clears any hold left by an earlier load, so that the hold set below applies only when this
    // load sets it again.
    LocalArchives::HoldUnloadedFile(path, false);
    WholeFile::RemoveLeftovers(path);
    if (!QFileInfo::exists(path))
        return MakeNew(path, contentType, saveError);
    QDomDocument doc;
    // An empty result is taken as a successful read. The end-of-session check is passed in so that
    // a long read can stop early.
    if (DOM_XML_parser::LoadXMLFile(path, doc, &SessionSignals::EndSignalled).isEmpty())
        return doc;
    // The session ended while the file was read: the file is as it was, and nothing is done to it.
    if (SessionSignals::EndSignalled())
        return QDomDocument();
    // An unreadable file is copied aside first; once a copy exists, a fresh archive may replace it
    // at the same path.
    const QString copy = FileOperations::KeepOldCopy(path);
    if (keptCopy && !copy.isEmpty())
        *keptCopy = copy;
    // A file that is neither loaded nor set aside may be all the member has of the archive: the
    // program works on an empty one that is never saved over it, not even once the folder can be
    // written again.
    if (copy.isEmpty() && QFileInfo(path).size() > 0) {
        LocalArchives::HoldUnloadedFile(path, true);
        QString unused;
        doc = QDomDocument();
        // The document is built in memory only, with version "0" and no file path, so it has no
        // file to be written to.
        LocalArchives::CheckDOMAndMake(doc, contentType, QStringLiteral("0"), QString(), unused);
        if (saveError)
            *saveError =
                TextElements::GetText(TextElements::CurrentMenuLanguage(), QStringLiteral("Miscellaneous"),
                                      QStringLiteral("ArchiveNotLoaded"));
        return doc;
    }
    return MakeNew(path, contentType, saveError);
}

// Gives a null element when the document has no root.
QDomElement ArchiveBody(QDomDocument& document) {
    QDomElement root = document.documentElement();
    if (root.isNull())
        return QDomElement();
    QDomElement body = DOM_XML_parser::GetXMLNode(root, QStringLiteral("body"));
    if (!body.isNull())
        return body;
    body = document.createElement(QStringLiteral("body"));
    // The next sibling is read before the move, because appending the child to body takes it out
    // of root's sibling chain. For example, root(header, question, question) becomes root(header,
    // body(question, question)).
    for (QDomElement child = root.firstChildElement(); !child.isNull();) {
        const QDomElement next = child.nextSiblingElement();
        if (child.tagName().compare(QLatin1String("header"), Qt::CaseInsensitive) != 0)
            body.appendChild(child);
        child = next;
    }
    root.appendChild(body);
    return body;
}

QDomDocument BeginLoad(const Archive& archive, QString* saveError, QString* keptCopy) {
    if (keptCopy)
        keptCopy->clear();
    if (Variables::GetSetting(Variables::SettingText, General, archive.marker, QString()).toString() ==
        Loading) {
        // The copy is made before the marker is written again below, while it still shows the
        // unfinished load.
        const QString copy = FileOperations::KeepOldCopy(Directories::GetDatabasePath(archive.fileName));
        if (keptCopy)
            *keptCopy = copy;
    }
    SettingsWrites::Note(Variables::SaveSetting(General, archive.marker, Loading));
    // keptCopy is overwritten here only when this load sets another copy aside.
    return LoadOrCreateNewDatabase(archive.fileName, archive.contentType, saveError, keptCopy);
}

void EndLoad(const Archive& archive) {
    SettingsWrites::Note(Variables::SaveSetting(General, archive.marker, QString()));
}

void MarkTypedQuestions(const Archive& archive, QDomDocument& document, const QDomElement& body) {
    if (archive.typed == Typed::None)
        return;
    static const QList<QString> names = {"charset", "search_id", "asker_name"};
    // The indices follow the order of names, so GetXMLValues' results line up with them.
    enum { Charset, SearchId, AskerName };
    for (QDomElement question = body.firstChildElement(QStringLiteral("question")); !question.isNull();
         question = question.nextSiblingElement(QStringLiteral("question"))) {
        // The three fields in one pass: the archives hold thousands of questions. A question that
        // names a charset says how it reads, typed or the service's.
        const QList<QString> fields = DOM_XML_parser::GetXMLValues(question, names);
        if (!fields[Charset].isEmpty())
            continue;
        // An archive marked Filed handles only questions that carry a search_id.
        if (archive.typed == Typed::Filed && fields[SearchId].isEmpty())
            continue;
        const QString& askerName = fields[AskerName];
        if (!askerName.isEmpty())
            QuestionElement::WriteField(document, question, QStringLiteral("asker_name"),
                                        ServiceExchange::DecodeServiceText(askerName));
        QuestionElement::MarkTyped(document, question);
    }
}

} // namespace StartUpArchives
