#include "service/StartUpArchives.h"

#include "common/DOM_XML_parser.h"
#include "common/Directories.h"
#include "common/SettingsWrites.h"
#include "common/TextElements.h"
#include "common/Variables.h"
#include "common/XmlFields.h"
#include "platform/SessionSignals.h"
#include "platform/WholeFile.h"
#include "service/LocalArchives.h"
#include "service/QuestionElement.h"
#include "service/ServiceExchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>

namespace StartUpArchives {

namespace {

const QString General = QStringLiteral("General");
const QString Loading = QStringLiteral("NO");
// The load before was cut off once already (a kill, a power-off, a session that ended a slow
// start): one more cut and the file itself is taken for the cause.
const QString LoadingAgain = QStringLiteral("NO AGAIN");
// The archives set aside and not told yet, kept across a start that dies before it tells them.
const QString SetAsideSetting = QStringLiteral("ArchivesSetAside");

// The archives that did not load and could not be set aside: their files may be all the member
// has of them, and no save writes over them until they load again.
QSet<QString>& HeldFiles() {
    static QSet<QString> held;
    return held;
}

QStringList& SetAsideInMemory() {
    static QStringList lines;
    return lines;
}

// Sets the file aside and keeps the line that tells it until it is told, in the settings too:
// a start killed before its box still tells it next time.
QString SetAside(const QString& fileName, const QString& path) {
    const QString copy = KeepOldCopy(path);
    if (copy.isEmpty())
        return copy;
    const QString line = fileName + QStringLiteral(": ") + QDir::toNativeSeparators(copy);
    SetAsideInMemory() << line;
    QStringList stored = Variables::GetSetting(Variables::SettingText, General, SetAsideSetting, QString())
                             .toString()
                             .split(u'\r', Qt::SkipEmptyParts);
    stored << line;
    SettingsWrites::Note(Variables::SaveSetting(General, SetAsideSetting, stored.join(u'\r')));
    return copy;
}

QDomDocument MakeNew(const QString& path, const QString& contentType, QString* saveError) {
    QString error;
    QDomDocument doc = LocalArchives::MakeNewXMLDatabase(path, contentType, error);
    if (saveError)
        *saveError = error;
    return doc;
}

} // namespace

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
    HeldFiles().remove(fileName);
    WholeFile::RemoveLeftovers(path);
    if (!QFileInfo::exists(path))
        return MakeNew(path, contentType, saveError);
    QDomDocument doc;
    if (DOM_XML_parser::LoadXMLFile(path, doc, &SessionSignals::EndSignalled).isEmpty())
        return doc;
    // The session ended while the file was read: the file is as it was, and nothing is done to it.
    if (SessionSignals::EndSignalled())
        return QDomDocument();
    const QString copy = SetAside(fileName, path);
    if (keptCopy && !copy.isEmpty())
        *keptCopy = copy;
    // A file that is neither loaded nor set aside may be all the member has of the archive: the
    // program works on an empty one that is never saved over it, not even once the folder can be
    // written again.
    if (copy.isEmpty() && QFileInfo(path).size() > 0) {
        HeldFiles().insert(fileName);
        QString unused;
        doc = QDomDocument();
        LocalArchives::CheckDOMAndMake(doc, contentType, QStringLiteral("0"), QString(), unused);
        if (saveError)
            *saveError =
                TextElements::GetText(TextElements::CurrentMenuLanguage(), QStringLiteral("Miscellaneous"),
                                      QStringLiteral("ArchiveNotLoaded"));
        return doc;
    }
    return MakeNew(path, contentType, saveError);
}

QDomElement ArchiveBody(QDomDocument& document) {
    QDomElement root = document.documentElement();
    if (root.isNull())
        return QDomElement();
    QDomElement body = DOM_XML_parser::GetXMLNode(root, QStringLiteral("body"));
    if (!body.isNull())
        return body;
    body = document.createElement(QStringLiteral("body"));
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
    // A whole file whose load was cut off once says nothing about the file: every save is written
    // whole. Only a second cut in a row sets it aside.
    const QString before =
        Variables::GetSetting(Variables::SettingText, General, archive.marker, QString()).toString();
    QString marker = Loading;
    if (before == LoadingAgain) {
        const QString copy = SetAside(archive.fileName, Directories::GetDatabasePath(archive.fileName));
        if (keptCopy)
            *keptCopy = copy;
    } else if (before == Loading) {
        marker = LoadingAgain;
    }
    SettingsWrites::Note(Variables::SaveSetting(General, archive.marker, marker));
    return LoadOrCreateNewDatabase(archive.fileName, archive.contentType, saveError, keptCopy);
}

QStringList SetAsideUntold() {
    QStringList lines = Variables::GetSetting(Variables::SettingText, General, SetAsideSetting, QString())
                            .toString()
                            .split(u'\r', Qt::SkipEmptyParts);
    for (const QString& line : SetAsideInMemory())
        if (!lines.contains(line))
            lines << line;
    return lines;
}

void SetAsideTold() {
    SetAsideInMemory().clear();
    SettingsWrites::Note(Variables::SaveSetting(General, SetAsideSetting, QString()));
}

bool Held(const QString& fileName) {
    return HeldFiles().contains(fileName);
}

QString KeepOldCopy(const QString& filePath) {
    const QFileInfo file(filePath);
    // An empty file holds nothing to keep: it is replaced as it stands.
    if (!file.exists() || file.size() == 0)
        return QString();
    // A copy kept earlier is never replaced: it may be the last one that holds the user's data.
    QString oldCopy = filePath + QStringLiteral(" OLD");
    for (int number = 2; QFileInfo::exists(oldCopy); ++number)
        oldCopy = filePath + QStringLiteral(" OLD ") + QString::number(number);
    return QFile::rename(filePath, oldCopy) ? oldCopy : QString();
}

void EndLoad(const Archive& archive) {
    SettingsWrites::Note(Variables::SaveSetting(General, archive.marker, QString()));
}

void MarkTypedQuestions(const Archive& archive, QDomDocument& document, const QDomElement& body) {
    if (archive.typed == Typed::None)
        return;
    static const QList<QString> names = {"charset", "search_id", "asker_name"};
    enum { Charset, SearchId, AskerName };
    for (QDomElement question = body.firstChildElement(QStringLiteral("question")); !question.isNull();
         question = question.nextSiblingElement(QStringLiteral("question"))) {
        // The three fields in one pass: the archives hold thousands of questions. A question that
        // names a charset says how it reads, typed or the service's.
        const QList<QString> fields = DOM_XML_parser::GetXMLValues(question, names);
        if (!fields[Charset].isEmpty())
            continue;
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
