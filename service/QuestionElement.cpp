#include "service/QuestionElement.h"

#include "common/DOM_XML_parser.h"
#include "common/Unicode.h"
#include "common/Variables.h"

#include <QDateTime>

#include <QSet>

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

QString ServiceText(const QDomNode& element, const QString& field, const QDomNode& question,
                    const QString& charsetField) {
    return Unicode::DecodeText(ReadField(question, "source_lang"), ReadField(question, "target_lang"),
                               ReadField(element, field), ReadField(element, charsetField));
}

QString SearchedTerm(const QDomNode& question) {
    if (ReadField(question, QStringLiteral("charset")).isEmpty())
        return ReadField(question, QStringLiteral("term"));
    return ServiceText(question, QStringLiteral("term"), question);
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
    DOM_XML_parser::SetXMLValue(doc, element, name, DOM_XML_parser::WriteElement, value);
    return DOM_XML_parser::GetXMLNode(element, name);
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
