#pragma once

#include <QDomNode>
#include <QList>
#include <QString>

namespace DOM_XML_parser {

// The values of several fields of one element, each read as GetXMLValue reads a one-step path
// (a name without a number) in ReadAttributeThenElement mode, in one pass over the element's
// attributes and children: the long lists read a dozen fields of each of thousands of questions.
QList<QString> GetXMLValues(const QDomNode& node, const QList<QString>& names);

} // namespace DOM_XML_parser
