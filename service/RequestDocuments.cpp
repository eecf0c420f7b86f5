/*
 * Builds the XML documents the service receives. CreateXMLHeader starts a document with root
 * "treva" and a filled "header", and the insert functions then add a "body/question" to it: either
 * a stripped copy of a stored question or only a term and ID reference. The header's credentials
 * are read from StoredCredentials on each call. Question texts are rewritten through
 * QuestionElement, so the copy carries readable texts and no charset fields.
 */
#include "service/RequestDocuments.h"

#include "common/DOM_XML_parser.h"
#include "common/StoredCredentials.h"
#include "common/Variables.h"
#include "common/XmlFields.h"
#include "service/OnItsWay.h"
#include "service/QuestionElement.h"
#include "service/ServiceConfig.h"

namespace RequestDocuments {

QString StoredLoginName() {
    return StoredCredentials::Read(StoredCredentials::Secret::LoginName);
}

QString StoredPassword() {
    return StoredCredentials::Read(StoredCredentials::Secret::Password);
}

QDomDocument CreateXMLHeader(const QString& typ, const QString& downloadMode, const HeaderSource& source) {
    using DOM_XML_parser::SetXMLValue;
    using DOM_XML_parser::WriteElement;

    QDomDocument doc = DOM_XML_parser::CreateXMLDocument("treva");
    const QDomElement root = doc.documentElement();
    const QDomElement header = DOM_XML_parser::CreateXMLPath(doc, root, "header", 0);

    // A translation-engines document without a version is reported as "0", so the header never
    // carries an empty version.
    QString enginesVersion =
        DOM_XML_parser::GetXMLValue(source.translationEngines.documentElement(), "header/version");
    if (enginesVersion.isEmpty())
        enginesVersion = "0";

    // The array fixes the order of the header's children, which the loop below writes one by one.
    const std::pair<const char*, QString> elements[] = {
        {"type", typ},
        {"version", ServiceConfig::RequestVersion},
        {"datetime", QuestionElement::CurrentTime()},
        {"charset", "utf-8"},
        {"morv_username", StoredLoginName()},
        {"morv_password", StoredPassword()},
        {"user_name", source.userName},
        {"user_emailaddress", source.userEmail},
        {"search_engines_version", enginesVersion},
        {"user_program", ServiceConfig::ProgramName},
    };
    for (const auto& [name, value] : elements)
        SetXMLValue(doc, header, name, WriteElement, value);

    // A result mode is only requested when a download mode is given, and the gzip compress
    // attribute always goes with it.
    if (!downloadMode.isEmpty()) {
        SetXMLValue(doc, header, "result_mode", WriteElement, downloadMode);
        SetXMLValue(doc, header, "result_mode/compress", DOM_XML_parser::WriteAttribute, "gzip");
    }
    return doc;
}

namespace {

// The texts of `copy`, a copy of `source` in a request, as the member reads them in `source`, and
// none of the fields that name their charsets.
void WriteTextsAsRead(QDomDocument& request, const QDomElement& copy, const QDomElement& source,
                      const QString& sourceLang, const QString& targetLang) {
    // The groups depend on the element's tag, so a question and a note each get their own fields.
    for (const QuestionElement::TextGroup& group : QuestionElement::TextGroups(source.tagName())) {
        for (const QString& field : group.texts) {
            // Only fields the copy already has are rewritten, so no empty text is added.
            if (!QuestionElement::ReadField(copy, field).isEmpty())
                QuestionElement::WriteField(
                    request, copy, field,
                    QuestionElement::ReadWholeText(source, field, sourceLang, targetLang));
        }
        // A charset name may sit as an attribute or as a child element, so both forms are removed.
        for (const QString& charset : group.charsets) {
            // This is a new handle on the same node, needed because `copy` is const.
            QDomElement(copy).removeAttribute(charset);
            DOM_XML_parser::RemoveXMLNode(copy, charset);
        }
    }
}

} // namespace

void InsertXMLQuestion(QDomDocument& request, const QDomNode& question, const QString& dataID,
                       bool questionToAnswerMode) {
    if (question.isNull())
        return;
    const QDomElement copy =
        DOM_XML_parser::SetXMLNodeObject(request, request.documentElement(), "body/question", 0, question, 1);
    if (copy.isNull())
        return;
    // A question sent for answering goes alone, without earlier answers or notes.
    if (questionToAnswerMode) {
        DOM_XML_parser::RemoveXMLNode(copy, "answers");
        DOM_XML_parser::RemoveXMLNode(copy, "notes");
    }
    DOM_XML_parser::SetXMLValue(request, copy, "asker_term_id", DOM_XML_parser::WriteAttribute, dataID);
    DOM_XML_parser::SetXMLValue(request, copy, "date_sent", DOM_XML_parser::WriteAttribute,
                                QuestionElement::CurrentTime());
    DOM_XML_parser::RemoveXMLNode(copy, "search_results");
    DOM_XML_parser::RemoveXMLNode(copy, "answers");
    // The mark of a question on its way is the member's own, never the service's.
    DOM_XML_parser::RemoveXMLNode(copy, OnItsWay::MarkName);
    // The texts go out as the member reads them, in the request's charset: the copy names none of
    // its own, nor do its notes.
    const QList<QString> languages = DOM_XML_parser::GetXMLValues(question, {"source_lang", "target_lang"});
    WriteTextsAsRead(request, copy, question.toElement(), languages[0], languages[1]);
    const QDomElement notes = DOM_XML_parser::GetXMLNode(question, "notes");
    QDomElement note = notes.firstChildElement();
    // Copied notes and source notes are walked in step, pairing each copy with its original. The
    // walk stops at the end of the shorter list and finds nothing when the copy's notes were
    // removed.
    for (QDomElement copied = DOM_XML_parser::GetXMLNode(copy, "notes").firstChildElement();
         !copied.isNull() && !note.isNull();
         copied = copied.nextSiblingElement(), note = note.nextSiblingElement())
        WriteTextsAsRead(request, copied, note, languages[0], languages[1]);
}

void InsertXMLQuestionUpdate(QDomDocument& request, const QString& term, const QString& trevaID) {
    const QDomElement question =
        DOM_XML_parser::CreateXMLPath(request, request.documentElement(), "body/question", 1);
    DOM_XML_parser::SetXMLValue(request, question, "term", DOM_XML_parser::WriteElement, term);
    DOM_XML_parser::SetXMLValue(request, question, "treva_id", DOM_XML_parser::WriteElement, trevaID);
}

} // namespace RequestDocuments
