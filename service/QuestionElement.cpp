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
    static const QSet<QString> attributes = {"search_id",     "searched",   "time_searched",
                                             "asker_term_id", "date_sent",  "pwd",
                                             "asker_id",      "asker_name", "time_asked"};
    return attributes.contains(name);
}

QString ReadField(const QDomNode& element, const QString& name) {
    return DOM_XML_parser::GetXMLValue(element, name, DOM_XML_parser::ReadAttributeThenElement);
}

const QString TypedCharset = QStringLiteral("utf-16");

QList<QString> TextFields(const QString& field) {
    static const QString charset = QStringLiteral("charset");
    if (field == QLatin1String("term_gloss") || field == QLatin1String("answer_term_gloss"))
        return {field, QStringLiteral("charset_gloss")};
    if (field == QLatin1String("grade_explanation"))
        return {field, QStringLiteral("charset_grade")};
    if (field == QLatin1String("rebuttal"))
        return {field, QStringLiteral("charset_reb"), charset};
    return {field, charset};
}

namespace {

bool InTargetLanguage(const QString& kind, const QString& field) {
    return kind == QLatin1String("answer") || kind == QLatin1String("my_answer") ||
           kind == QLatin1String("vote") || field == QLatin1String("answer_term_gloss");
}

// `values` holds what TextFields(field) names, read from `element`.
QString Decode(const QDomNode& element, const QString& field, const QList<QString>& values,
               const QString& sourceLang, const QString& targetLang, bool withNotes) {
    const QString& text = values.first();
    const QString kind = element.nodeName();
    if (text.isEmpty() || kind == QLatin1String("my_answer"))
        return text;
    QString charset;
    for (qsizetype i = 1; i < values.size() && charset.isEmpty(); ++i)
        charset = values[i];
    const bool target = InTargetLanguage(kind, field);
    const QString& first = target ? targetLang : sourceLang;
    const QString& second = target ? sourceLang : targetLang;
    return withNotes ? Unicode::DecodeTextWithNotes(first, second, text, charset)
                     : Unicode::DecodeText(first, second, text, charset);
}

QString Read(const QDomNode& element, const QString& field, const QString& sourceLang,
             const QString& targetLang, bool withNotes) {
    return Decode(element, field, DOM_XML_parser::GetXMLValues(element, TextFields(field)), sourceLang,
                  targetLang, withNotes);
}

} // namespace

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
    const QList<QString> languages = DOM_XML_parser::GetXMLValues(question, names);
    return Read(element, field, languages[0], languages[1], false);
}

QString ReadTextWithNotes(const QDomNode& element, const QString& field, const QString& sourceLang,
                          const QString& targetLang) {
    return Read(element, field, sourceLang, targetLang, true);
}

void MarkTyped(QDomDocument doc, const QDomElement& question) {
    WriteElement(std::move(doc), question, QStringLiteral("charset"), TypedCharset);
}

const QList<QString>& QuestionTexts() {
    static const QList<QString> texts = {"term", "context", "special_field", "term_context", "asker_name"};
    return texts;
}

void ConvertToTyped(QDomDocument doc, const QDomElement& question) {
    if (ReadField(question, QStringLiteral("charset")) == TypedCharset)
        return;
    for (const QString& field : QuestionTexts()) {
        if (!ReadField(question, field).isEmpty())
            WriteField(doc, question, field, ReadText(question, field, question));
    }
    MarkTyped(doc, question);
}

QDomElement WriteField(QDomDocument doc, const QDomElement& element, const QString& name,
                       const QString& value) {
    if (IsAttributeField(name)) {
        DOM_XML_parser::SetXMLValue(doc, element, name, DOM_XML_parser::WriteAttribute, value);
        return element;
    }
    return WriteElement(doc, element, name, value);
}

QDomElement WriteElement(QDomDocument doc, const QDomElement& element, const QString& name,
                         const QString& value) {
    if (element.isNull())
        return {};
    // Attribute names are compared without case, as the readers compare them.
    const QDomNamedNodeMap attributes = element.attributes();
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
    if (value.isEmpty())
        return {};
    for (QDomElement q = body.firstChildElement("question"); !q.isNull();
         q = q.nextSiblingElement("question")) {
        if (ReadField(q, keyField) == value)
            return q;
    }
    return {};
}

QDomElement QuestionOf(QDomElement element) {
    while (!element.isNull() && element.tagName() != QLatin1String("question"))
        element = element.parentNode().toElement();
    return element;
}

int CompareTimes(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseSensitive);
}

QString CurrentTime() {
    const QDateTime now = QDateTime::currentDateTime();
    return Variables::FormatDateTimeISO(now, now);
}

} // namespace QuestionElement
