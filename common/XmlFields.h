#pragma once

#include <QDomElement>
#include <QDomNode>
#include <QList>
#include <QString>

namespace DOM_XML_parser {

// The values of several fields of one element, each read as GetXMLValue reads a one-step path
// (a name without a number) in ReadAttributeThenElement mode, in one pass over the element's
// attributes and children: the long lists read a dozen fields of each of thousands of questions.
QList<QString> GetXMLValues(const QDomNode& node, const QList<QString>& names);

// The field a child element holds as every reader here finds it: its own name, or for a `prop`
// element (its name in any case) the value of its `type` attribute (in any case). A `prop` element
// that names its `type` more than once, in one spelling or in several, holds no field but "prop"
// itself: which of them a reader would meet first is the DOM's hash order, so none is taken. What
// takes the fields of outside input by a list of names judges each name here, as it will be read.
QString FieldName(const QDomElement& element);

} // namespace DOM_XML_parser
