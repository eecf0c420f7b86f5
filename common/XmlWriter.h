#pragma once

#include <QDomNode>
#include <QString>
#include <QStringView>

#include <functional>

// Writes documents and their parts as XML text without indentation, in the form Qt's own writer
// gives them, in time that grows with the size of the text alone: Qt's writer escapes a text by
// replacing in place, which grows with the square of the characters it escapes, and walks the
// tree by recursion, which a deep document ends in a crashed program. This writer walks with a
// loop and escapes by copying.
//
// The text is for UTF-8: every document the program writes goes out in it. A document's XML
// declaration, which may name the encoding of the file it was read from, is written naming
// UTF-8, so that what is written reads back the same. Documents hold no document type: the
// program refuses one when it reads.
namespace XmlWriter {

QString Text(const QDomNode& node);

// The same text handed to `take` piece by piece, in order: at the end of a node once the piece
// holds about 64,000 characters, and the rest at the end. A large document is written without a
// text of its own size. Stops, and returns false, as soon as `take` returns false.
bool Write(const QDomNode& node, const std::function<bool(QStringView piece)>& take);

} // namespace XmlWriter
