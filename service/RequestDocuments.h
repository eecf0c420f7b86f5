#pragma once

#include <QDomDocument>
#include <QDomNode>
#include <QString>

// Request documents of the service: root "treva", a "header" that names the operation, the
// member and the program, and a "body" that each operation writes.
namespace RequestDocuments {

// What the header takes from the main window; the login itself comes from the stored settings.
struct HeaderSource {
    QString userName;                // the settings page's `TextBox_Name`
    QString userEmail;               // the settings page's `TextBox_Email`
    QDomDocument translationEngines; // `DOMTranslationEngines`, whose version the service is told
};

// A new request of kind `typ` with its complete header ("type", "version", "datetime",
// "charset", "morv_username", "morv_password", "user_name", "user_emailaddress",
// "search_engines_version", "user_program", in this order), plus "result_mode" when
// `downloadMode` is not empty.
QDomDocument CreateXMLHeader(const QString& typ, const QString& downloadMode, const HeaderSource& source);

// Appends to the request's "body" a copy of `question` stamped with "asker_term_id" = `dataID`
// and "date_sent" = now. The copy loses "search_results" and "answers", and a question to
// answer (`questionToAnswerMode`) also its "notes"; its texts, its glossary's and its notes' are
// written as the member reads them, and no field naming a charset goes with them. The source is
// not changed. Nothing happens for a null source.
void InsertXMLQuestion(QDomDocument& request, const QDomNode& question, const QString& dataID,
                       bool questionToAnswerMode);

// Appends to the request's "body" a question reference: "term" and "treva_id".
void InsertXMLQuestionUpdate(QDomDocument& request, const QString& term, const QString& trevaID);

// The member's stored login name and password (settings General/"1" and "2"), unscrambled.
QString StoredLoginName();
QString StoredPassword();

} // namespace RequestDocuments
