#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QStringList>
#include <gtest/gtest.h>

// The names of an element's child elements, in document order.
inline QStringList ChildNames(const QDomElement& element) {
    QStringList names;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

inline QDomDocument Parse(const QString& xml) {
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(xml)) << xml.toStdString();
    return doc;
}
