#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

// The element "question" that stands for one term question everywhere: in the entry
// document, the four question archives, request bodies and service replies. There is no
// record type for a question; every operation reads and writes the element in place, and
// windows pass references to it, never copies.
//
// Readers accept a field as attribute or as child element. Writers create the attribute
// fields (IsAttributeField) as attributes and every other field as a child element.
namespace QuestionElement {

// Fields that writers create as attributes of their element.
bool IsAttributeField(const QString& name);

// The text of a field of `element`: an attribute of that name, else the first child element
// of that name (or a "prop" element typed with it); "" when absent.
QString ReadField(const QDomNode& element, const QString& name);

// A text of the service as Unicode: the field `field` of `element` (the question itself, one of
// its answers, votes or notes) converted by the character set that `charsetField` of the same
// element names, with the languages of `question` as hints. Texts are stored as received and
// converted only where they are shown, filed or sent on.
QString ServiceText(const QDomNode& element, const QString& field, const QDomNode& question,
                    const QString& charsetField = QStringLiteral("charset"));

// The term of a question as the user reads it, the text that is searched and marked in the
// question's results: a question entered here holds the text typed and no "charset"; a
// downloaded one holds the service's text in its "charset".
QString SearchedTerm(const QDomNode& question);

// Writes a field the way it is created: attribute fields update an existing attribute, else
// an existing child element, else create the attribute; element fields update the child
// element. Returns the element written to.
QDomElement WriteField(QDomDocument doc, const QDomElement& element, const QString& name,
                       const QString& value);

// Writes `name` as a child element with `value`. An attribute of the same name is removed:
// readers look at the attribute first, so leaving it would hide the new value.
QDomElement WriteElement(QDomDocument doc, const QDomElement& element, const QString& name,
                         const QString& value);

// The first "question" child of `body` whose key field (an id such as "treva_id", "search_id"
// or "asker_term_id") equals `value`; a null element when there is none or `value` is empty.
QDomElement FindQuestion(const QDomNode& body, const QString& keyField, const QString& value);

// The question element that holds `element` (an answer, a review, a note), or `element` itself
// when it is one; a null element when it lies in no question.
QDomElement QuestionOf(QDomElement element);

// Service and local times are "yyyy-mm-dd hh:mm:ss" texts and compare as plain texts:
// negative when `a` is earlier than `b`, 0 when equal, positive when later.
int CompareTimes(const QString& a, const QString& b);

// The current local time in that form.
QString CurrentTime();

} // namespace QuestionElement
