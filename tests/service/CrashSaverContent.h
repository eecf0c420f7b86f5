#pragma once

#include "common/DOM_XML_parser.h"
#include "common/Directories.h"

#include <QString>

// What the crash saver writes for each generation, so the test can tell a whole version of
// either file from a torn one.
namespace CrashSaverContent {

inline constexpr int Questions = 3000;
inline const QString SettingSection = QStringLiteral("General");
inline const QString SettingName = QStringLiteral("CrashSafety");

inline QString ArchivePath() {
    return Directories::GetDatabasePath(QStringLiteral("MyQuestions.xml"));
}

// An archive of a few megabytes whose every record carries its generation.
inline QDomDocument Archive(int generation) {
    QDomDocument doc = DOM_XML_parser::CreateXMLDocument(QStringLiteral("treva"));
    const QDomElement root = doc.documentElement();
    DOM_XML_parser::SetXMLValue(doc, root, QStringLiteral("header/type"), 0, QStringLiteral("MyQuestions"));
    DOM_XML_parser::SetXMLValue(doc, root, QStringLiteral("header/version"), 0, generation);
    const QDomElement body = DOM_XML_parser::CreateXMLPath(doc, root, QStringLiteral("body"));
    for (int i = 0; i < Questions; ++i) {
        const QDomElement question = DOM_XML_parser::CreateXMLPath(doc, body, QStringLiteral("question"));
        DOM_XML_parser::SetXMLValue(
            doc, question, QStringLiteral("term"), 0,
            QStringLiteral("%1-%2 Haftungsausschluss für Folgeschäden").arg(generation).arg(i));
        DOM_XML_parser::SetXMLValue(doc, question, QStringLiteral("context"), 0,
                                    QString(400, QChar(u'a' + generation % 26)));
    }
    return doc;
}

// A setting of some hundred kilobytes that names its generation at both ends.
inline QString Setting(int generation) {
    return QStringLiteral("%1:").arg(generation) + QString(100000, QChar(u'é')) +
           QStringLiteral(":%1").arg(generation);
}

} // namespace CrashSaverContent
