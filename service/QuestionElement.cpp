/*
 * Reads, decodes and writes the fields and texts of question elements in place, with no record
 * type between. A field is read from the attribute of its name first, then from a child element. A
 * text is decoded with the charset its text group names and the question's two languages; a text
 * of an answer or vote is decoded with the target language first. A write into a text group first
 * rewrites the group's other texts as they read now and then sets the group's first charset to
 * TypedCharset, so the group never ends up with texts in mixed charsets. ServiceCopy, FindQuestion
 * and QuestionOf build and locate question elements, and times are compared as plain text.
 */
#include "service/QuestionElement.h"

#include "common/DOM_XML_parser.h"
#include "common/Unicode.h"
#include "common/Variables.h"
#include "common/XmlFields.h"

#include <QDateTime>
#include <QList>
#include <QSet>

#include <utility>

namespace QuestionElement {

bool IsAttributeField(const QString& name) {
    // Built once on first call. The lookup is case-sensitive, unlike IsServiceField.
    static const QSet<QString> attributes = {"search_id",     "searched",   "time_searched",
                                             "asker_term_id", "date_sent",  "pwd",
                                             "asker_id",      "asker_name", "time_asked"};
    return attributes.contains(name);
}

QString ReadField(const QDomNode& element, const QString& name) {
    return DOM_XML_parser::GetXMLValue(element, name, DOM_XML_parser::ReadAttributeThenElement);
}

const QString TypedCharset = QStringLiteral("utf-16");

namespace {

// The group of `field` in an element of kind `kind`; null when the field is no text of one.
const TextGroup* GroupOf(const QString& kind, const QString& field) {
    // The first group whose texts contain the field wins. In the tables of TextGroups no text
    // appears in two groups of one kind.
    for (const TextGroup& group : TextGroups(kind))
        if (group.texts.contains(field))
            return &group;
    return nullptr;
}

bool InTargetLanguage(const QString& kind, const QString& field) {
    // "answer_term_gloss" counts as target language in an element of any kind, including a
    // "question".
    return kind == QLatin1String("answer") || kind == QLatin1String("my_answer") ||
           kind == QLatin1String("vote") || field == QLatin1String("answer_term_gloss");
}

// The fields that may name the charset of `field` in an element of kind `kind`, the first given
// first.
QList<QString> CharsetFieldsOf(const QString& kind, const QString& field) {
    // A field of a group gets the group's charset fields; for example, "rebuttal" in a "vote" gets
    // {"charset_reb", "charset"}. The tests below cover fields outside every group of the kind,
    // such as "term_gloss" in a "my_answer", which still gets "charset_gloss".
    if (const TextGroup* group = GroupOf(kind, field))
        return group->charsets;
    if (field == QLatin1String("term_gloss") || field == QLatin1String("answer_term_gloss"))
        return {QStringLiteral("charset_gloss")};
    if (field == QLatin1String("grade_explanation"))
        return {QStringLiteral("charset_grade")};
    if (field == QLatin1String("rebuttal"))
        return {QStringLiteral("charset_reb"), QStringLiteral("charset")};
    return {QStringLiteral("charset")};
}

// `values` holds what TextFields names for `field` of `element`, read from it.
QString Decode(const QDomNode& element, const QString& field, const QList<QString>& values,
               const QString& sourceLang, const QString& targetLang, bool withNotes) {
    const QString& text = values.first();
    // An empty text is returned without decoding, so the charset and the languages do not matter
    // for it.
    if (text.isEmpty())
        return text;
    QString charset;
    // Takes the first charset field that is not empty, in order. A rebuttal with an empty
    // "charset_reb" and a "charset" of "x" is decoded as "x".
    for (qsizetype i = 1; i < values.size() && charset.isEmpty(); ++i)
        charset = values[i];
    const QString kind = element.nodeName();
    // The draft is typed throughout; what the archive escaped in it is undone all the same.
    if (kind == QLatin1String("my_answer"))
        charset = TypedCharset;
    // The languages are swapped for target-language texts. An answer's "answer_term" is passed the
    // target language first and the source language second.
    const bool target = InTargetLanguage(kind, field);
    const QString& first = target ? targetLang : sourceLang;
    const QString& second = target ? sourceLang : targetLang;
    return withNotes ? Unicode::DecodeTextWithNotes(first, second, text, charset)
                     : Unicode::DecodeText(first, second, text, charset);
}

QString Read(const QDomNode& element, const QString& field, const QString& sourceLang,
             const QString& targetLang, bool withNotes) {
    return Decode(element, field,
                  DOM_XML_parser::GetXMLValues(element, TextFields(element.nodeName(), field)), sourceLang,
                  targetLang, withNotes);
}

// Unless the texts of `group` are read as Unicode already, each is written as the member reads it
// and the group's charset becomes TypedCharset: they read as before, and a typed text can join them.
void MakeGroupTyped(QDomDocument doc, const QDomElement& element, const TextGroup& group,
                    const QString& sourceLang, const QString& targetLang) {
    // When the group is already typed, its stored texts are what the member reads, so there is
    // nothing to rewrite.
    if (GroupCharset(element, group) == TypedCharset)
        return;
    // The texts must be rewritten before the charset changes. If the charset were written first,
    // ReadWholeText would decode the old stored texts as TypedCharset and write them back wrong.
    for (const QString& field : group.texts) {
        if (!ReadField(element, field).isEmpty())
            WriteTypedText(doc, element, field, ReadWholeText(element, field, sourceLang, targetLang));
    }
    // Only the group's first charset field is written. For a rebuttal, "charset_reb" becomes typed
    // and the vote's own "charset" is left as it was.
    WriteElement(doc, element, group.charsets.first(), TypedCharset);
}

} // namespace

QList<QString> TextFields(const QString& kind, const QString& field) {
    // For example, TextFields("vote", "rebuttal") gives {"rebuttal", "charset_reb", "charset"}.
    // Decode relies on the field coming first.
    return QList<QString>{field} + CharsetFieldsOf(kind, field);
}

QString ReadText(const QDomNode& element, const QString& field, const QString& sourceLang,
                 const QString& targetLang) {
    return Read(element, field, sourceLang, targetLang, false);
}

QString ReadText(const QDomNode& element, const QString& field, const QList<QString>& values,
                 const QString& sourceLang, const QString& targetLang) {
    return Decode(element, field, values, sourceLang, targetLang, false);
}

QString ReadText(const QDomNode& element, const QString& field, const QDomNode& question) {
    static const QList<QString> names = {QStringLiteral("source_lang"), QStringLiteral("target_lang")};
    // The values come in the order of `names`: index 0 is "source_lang" and index 1 is
    // "target_lang".
    const QList<QString> languages = DOM_XML_parser::GetXMLValues(question, names);
    return Read(element, field, languages[0], languages[1], false);
}

QString ReadTextWithNotes(const QDomNode& element, const QString& field, const QString& sourceLang,
                          const QString& targetLang) {
    return Read(element, field, sourceLang, targetLang, true);
}

QString ReadWholeText(const QDomNode& element, const QString& field, const QString& sourceLang,
                      const QString& targetLang) {
    // Only "answer_explanation" is read with its appended notes; every other field is read
    // plainly.
    return Read(element, field, sourceLang, targetLang, field == QLatin1String("answer_explanation"));
}

void MarkTyped(QDomDocument doc, const QDomElement& question) {
    // Sets only the question's own "charset", as a child element. "charset_gloss" and the charsets
    // of its answers stay unchanged.
    WriteElement(std::move(doc), question, QStringLiteral("charset"), TypedCharset);
}

const QList<TextGroup>& TextGroups(const QString& kind) {
    static const QList<QString> glossary = {"term_gloss", "answer_term_gloss"};
    // The question's own texts must stay the first group, because ConvertToTyped takes first().
    static const QList<TextGroup> question = {{{"charset"}, QuestionTexts()}, {{"charset_gloss"}, glossary}};
    static const QList<TextGroup> answer = {
        {{"charset"},
         {"answer_term", "answer_explanation", "reference_link1", "reference_link2", "answerer_name"}},
        {{"charset_grade"}, {"grade_explanation"}},
        {{"charset_gloss"}, glossary}};
    static const QList<TextGroup> vote = {{{"charset"}, {"comment", "vote", "voter_name"}},
                                          {{"charset_reb", "charset"}, {"rebuttal"}}};
    static const QList<TextGroup> note = {{{"charset"}, {"note_title", "note_text", "noter_name"}}};
    // Any other kind, such as "my_answer", has no groups. WriteText then writes the field alone,
    // without retyping anything.
    static const QList<TextGroup> none;
    if (kind == QLatin1String("question"))
        return question;
    if (kind == QLatin1String("answer"))
        return answer;
    if (kind == QLatin1String("vote"))
        return vote;
    if (kind == QLatin1String("note"))
        return note;
    return none;
}

QString GroupCharset(const QDomNode& element, const TextGroup& group) {
    // Returns the first non-empty value in the order of `charsets`, so "charset_reb" is tried
    // before the vote's "charset". It returns empty when all of them are empty.
    for (const QString& value : DOM_XML_parser::GetXMLValues(element, group.charsets))
        if (!value.isEmpty())
            return value;
    return QString();
}

const QList<QString>& QuestionTexts() {
    static const QList<QString> texts = {"term", "context", "special_field", "term_context", "asker_name"};
    return texts;
}

void ConvertToTyped(QDomDocument doc, const QDomElement& question) {
    const QList<QString> languages = DOM_XML_parser::GetXMLValues(
        question, {QStringLiteral("source_lang"), QStringLiteral("target_lang")});
    // Only the first group is retyped. The glossary pair keeps its "charset_gloss".
    MakeGroupTyped(std::move(doc), question, TextGroups(QStringLiteral("question")).first(), languages[0],
                   languages[1]);
}

void WriteText(QDomDocument doc, const QDomElement& element, const QString& field, const QString& text,
               const QString& sourceLang, const QString& targetLang) {
    // A field outside every group of the element's kind is written without touching any charset
    // field.
    if (const TextGroup* group = GroupOf(element.nodeName(), field))
        MakeGroupTyped(doc, element, *group, sourceLang, targetLang);
    WriteTypedText(std::move(doc), element, field, text);
}

void WriteTypedText(QDomDocument doc, const QDomElement& element, const QString& field, const QString& text) {
    // Only an explanation goes through TypedTextWithNotes; every other text is stored exactly as
    // given.
    WriteField(std::move(doc), element, field,
               field == QLatin1String("answer_explanation") ? Unicode::TypedTextWithNotes(text) : text);
}

QDomElement WriteField(QDomDocument doc, const QDomElement& element, const QString& name,
                       const QString& value) {
    if (IsAttributeField(name)) {
        DOM_XML_parser::SetXMLValue(doc, element, name, DOM_XML_parser::WriteAttribute, value);
        return element;
    }
    // Element fields go through WriteElement, which also removes any attribute of the same name.
    return WriteElement(doc, element, name, value);
}

const QList<QString>& ServiceFields() {
    // "asker_email" reaches a downloaded question from the service only, and goes back to it with
    // the member's answer.
    static const QList<QString> fields = {"treva_id",
                                          "term",
                                          "context",
                                          "term_context",
                                          "source_lang",
                                          "target_lang",
                                          "explanation_lang",
                                          "field",
                                          "special_field",
                                          "level",
                                          "pwd",
                                          "asker_id",
                                          "asker_name",
                                          "asker_email",
                                          "time_asked",
                                          "charset",
                                          "restricted",
                                          "individuals",
                                          "teams",
                                          "replies",
                                          "status",
                                          "grade",
                                          "term_gloss",
                                          "answer_term_gloss",
                                          "charset_gloss",
                                          "answers",
                                          "notes"};
    return fields;
}

bool IsServiceField(const QString& name) {
    // The comparison ignores case, so "Treva_ID" counts as a service field.
    return ServiceFields().contains(name, Qt::CaseInsensitive);
}

QDomElement ServiceCopy(QDomDocument doc, const QDomElement& reply) {
    // The new element is created in `doc` but inserted nowhere; the caller must place it.
    QDomElement copy = doc.createElement(QStringLiteral("question"));
    const QDomNamedNodeMap attributes = reply.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        if (IsServiceField(attribute.name()))
            copy.setAttribute(attribute.name(), attribute.value());
    }
    // Each kept child is deep-copied into `doc` with importNode, so the reply itself is left
    // unchanged.
    for (QDomElement child = reply.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // Judged by the field readers will find in it: a "prop" element of any spelling holds the
        // field its "type" names, and one that names it twice holds none of them.
        if (IsServiceField(DOM_XML_parser::FieldName(child)))
            copy.appendChild(doc.importNode(child, true));
    }
    return copy;
}

QDomElement WriteElement(QDomDocument doc, const QDomElement& element, const QString& name,
                         const QString& value) {
    // For a null element nothing is written and a null element is returned.
    if (element.isNull())
        return {};
    // Attribute names are compared without case, as the readers compare them.
    const QDomNamedNodeMap attributes = element.attributes();
    // The loop walks backwards so that removing an attribute does not shift the items still to be
    // visited. More than one attribute may match, for example "Charset" and "charset".
    for (int i = attributes.count() - 1; i >= 0; --i) {
        const QString attributeName = attributes.item(i).nodeName();
        if (attributeName.compare(name, Qt::CaseInsensitive) == 0)
            QDomElement(element).removeAttribute(attributeName);
    }
    // A new element is the only one of its name; an existing one that took the text is looked up.
    const QDomNode created =
        DOM_XML_parser::SetXMLValue(doc, element, name, DOM_XML_parser::WriteElement, value);
    return created.isNull() ? DOM_XML_parser::GetXMLNode(element, name) : created.toElement();
}

QDomElement FindQuestion(const QDomNode& body, const QString& keyField, const QString& value) {
    // An empty value matches nothing. Without this check, every question lacking the key field
    // would match, since ReadField gives "" for it.
    if (value.isEmpty())
        return {};
    // Only direct "question" children of `body` are searched, never deeper ones.
    for (QDomElement q = body.firstChildElement("question"); !q.isNull();
         q = q.nextSiblingElement("question")) {
        if (ReadField(q, keyField) == value)
            return q;
    }
    return {};
}

QDomElement QuestionOf(QDomElement element) {
    // Walks up through the parents. Past the document root, toElement() gives a null element,
    // which ends the loop.
    while (!element.isNull() && element.tagName() != QLatin1String("question"))
        element = element.parentNode().toElement();
    return element;
}

int CompareTimes(const QString& a, const QString& b) {
    // Only the sign of the result is meant. The comparison orders times correctly only as long as
    // both use the same zero-padded, fixed-width form.
    return QString::compare(a, b, Qt::CaseSensitive);
}

QString CurrentTime() {
    // The time is local time, not UTC, matching CurrentTime's description.
    const QDateTime now = QDateTime::currentDateTime();
    return Variables::FormatDateTimeISO(now, now);
}

} // namespace QuestionElement
