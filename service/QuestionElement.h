#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>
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

// How a text field reads to the member. A text typed in the program is Unicode as it was typed:
// the question being entered and every copy of it carry the charset "utf-16" (TypedCharset) that
// says so (MarkTyped), and the member's own draft answer ("my_answer") is typed throughout. A
// text of the service is stored as received and converted by the charset that its element names
// for it ("charset"; "charset_gloss" for the glossary pair, "charset_grade" for a grade's
// explanation, "charset_reb" for a rebuttal, which without one is in its review's "charset");
// without a charset the language pair decides. `element` is the question itself, one of its
// answers, reviews or notes, or the draft; `sourceLang` and `targetLang` are the question's
// languages: the texts of answers and reviews are read in the target language first.
//
// Requests to the service carry texts as the member reads them, in the request's own charset
// (its header's "utf-8"): every text of an element that goes back is read here, never copied as
// stored.
QString ReadText(const QDomNode& element, const QString& field, const QString& sourceLang,
                 const QString& targetLang);
// The fields that ReadText reads for `field` of an element of kind `kind` ("question", "answer",
// ...): the field, then the charsets that may name its charset, the first given first.
QList<QString> TextFields(const QString& kind, const QString& field);
// The same of `values`, what TextFields names for `field` of `element`, read already with other
// fields of it: the long lists read each question once.
QString ReadText(const QDomNode& element, const QString& field, const QList<QString>& values,
                 const QString& sourceLang, const QString& targetLang);
// The same, with the languages of `question`.
QString ReadText(const QDomNode& element, const QString& field, const QDomNode& question);
// ReadText of a text that may carry appended notes (an answer's explanation), each note in its own
// charset.
QString ReadTextWithNotes(const QDomNode& element, const QString& field, const QString& sourceLang,
                          const QString& targetLang);

// ReadText, or for a text that carries the service's appended notes (an answer's explanation)
// ReadTextWithNotes: a text as the member is shown it.
QString ReadWholeText(const QDomNode& element, const QString& field, const QString& sourceLang,
                      const QString& targetLang);

// The charset of a text typed in the program: it is Unicode already.
extern const QString TypedCharset;
// Marks `question` as typed in the program.
void MarkTyped(QDomDocument doc, const QDomElement& question);

// Texts of one element that one field names the charset of: they are read, merged and written
// together with it, never apart. `charsets` is that field, then the field it falls back to where
// it is empty (a rebuttal without its own is in its review's "charset").
struct TextGroup {
    QList<QString> charsets;
    QList<QString> texts;
};
// The groups of an element by its kind ("question", "answer", "vote", "note"); none for others.
const QList<TextGroup>& TextGroups(const QString& kind);
// The charset the texts of `group` in `element` are read with: its first field that is not empty.
QString GroupCharset(const QDomNode& element, const TextGroup& group);

// The texts of a question itself, which its "charset" converts ("term", "context",
// "special_field", "term_context", "asker_name"); its answers, reviews and notes name their own.
const QList<QString>& QuestionTexts();
// Marks a question of the service typed once it takes in typed texts, each of its own texts
// written as the member reads it first, so that it reads as before.
void ConvertToTyped(QDomDocument doc, const QDomElement& question);
// Writes `text`, as the member reads it, as the text field `field` of `element` (languages as for
// ReadText); the other texts of its group are written as read first and the group's charset
// becomes TypedCharset, so that none of them is read in a charset that is not its own.
void WriteText(QDomDocument doc, const QDomElement& element, const QString& field, const QString& text,
               const QString& sourceLang, const QString& targetLang);

// Writes `text`, as ReadWholeText gives it, as the text field `field` of `element` whose group is
// typed: an explanation's notes are written so that they read as they do now.
void WriteTypedText(QDomDocument doc, const QDomElement& element, const QString& field, const QString& text);

// The fields of a question that a reply of the service sets: the question as asked, its asker,
// addressees, status, glossary entry, answers and notes. What the program writes of its own (the
// member's draft "my_answer" with its marks, local numbers, search results, request pairings) is
// none of them.
const QList<QString>& ServiceFields();
// Whether `name` is one of ServiceFields (compared without case, as the merge compares names).
bool IsServiceField(const QString& name);
// A new "question" of `doc` holding what the reply's question `reply` holds of ServiceFields,
// each in the form the reply holds it; nothing else of the reply comes with it.
QDomElement ServiceCopy(QDomDocument doc, const QDomElement& reply);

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
