#pragma once

#include "common/DOM_XML_parser.h"

#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// The result pages under tests/lookup/fixtures, and a question to scrape them into.
namespace LookupFixtures {

inline QByteArray Page(const QString& name) {
    QFile file(QStringLiteral(TREVA_LOOKUP_FIXTURES "/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << name.toStdString();
        return {};
    }
    return file.readAll();
}

// A document "treva" with body/question holding the term and languages.
struct Question {
    QDomDocument doc;
    QDomElement node;

    explicit Question(const QString& term = QStringLiteral("Haus"),
                      const QString& source = QStringLiteral("deu"),
                      const QString& target = QStringLiteral("eng")) {
        doc = DOM_XML_parser::CreateXMLDocument(QStringLiteral("treva"));
        node = DOM_XML_parser::CreateXMLPath(doc, doc.documentElement(), QStringLiteral("body/question"), 1);
        DOM_XML_parser::SetXMLValue(doc, node, QStringLiteral("term"), DOM_XML_parser::WriteElement, term);
        DOM_XML_parser::SetXMLValue(doc, node, QStringLiteral("source_lang"), DOM_XML_parser::WriteElement,
                                    source);
        DOM_XML_parser::SetXMLValue(doc, node, QStringLiteral("target_lang"), DOM_XML_parser::WriteElement,
                                    target);
    }

    QString value(const QString& path) const { return DOM_XML_parser::GetXMLValue(node, path); }
    QDomElement element(const QString& path) const { return DOM_XML_parser::GetXMLNode(node, path); }
};

} // namespace LookupFixtures
