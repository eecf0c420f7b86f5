#include "common/XmlWriter.h"

#include "common/DOM_XML_parser.h"

#include <QDomNamedNodeMap>
#include <QDomNode>
#include <QLatin1StringView>
#include <QRegularExpression>
#include <QString>
#include <QStringView>
#include <QTextStream>
#include <QVarLengthArray>

#include <functional>
#include <utility>

namespace XmlWriter {
namespace {

// Where a text stands decides what must be escaped in it.
enum class Place { Content, Attribute, OutsideElements };

void appendEscaped(QString& out, QStringView text, Place place) {
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Every character that may need escaping comes before '>' and after it only letters:
        // the walk over a text costs a comparison a character.
        if (c > u'>')
            continue;
        QLatin1StringView escape;
        switch (c) {
        case u'<':
            escape = QLatin1StringView("&lt;");
            break;
        case u'&':
            escape = QLatin1StringView("&amp;");
            break;
        case u'>':
            // Only the end of a CDATA section must not appear in a text.
            if (i >= 2 && text[i - 1] == u']' && text[i - 2] == u']')
                escape = QLatin1StringView("&gt;");
            break;
        case u'"':
            if (place != Place::Content)
                escape = QLatin1StringView("&quot;");
            break;
        case u'\r':
            // A reader turns a line end it reads into a line feed; written as a reference, a
            // carriage return comes back as it was.
            escape = QLatin1StringView("&#xd;");
            break;
        case u'\n':
            // A reader turns white space in an attribute into spaces.
            if (place == Place::Attribute)
                escape = QLatin1StringView("&#xa;");
            break;
        case u'\t':
            if (place == Place::Attribute)
                escape = QLatin1StringView("&#x9;");
            break;
        default:
            break;
        }
        if (escape.isEmpty())
            continue;
        out.append(text.mid(copied, i - copied));
        out.append(escape);
        copied = i + 1;
    }
    out.append(text.mid(copied));
}

// The declaration names UTF-8 whatever encoding the file it was read from had.
QString declarationData(const QString& data) {
    static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
    QString written = data;
    written.replace(encoding, QStringLiteral("encoding=\"UTF-8\""));
    return written;
}

bool isDeclaration(const QDomNode& node) {
    return node.parentNode().isDocument() && node.previousSibling().isNull() &&
           node.nodeName() == QLatin1String("xml");
}

// Qt reaches an attribute only by its index, walking the element's map from its start at every
// call, so a walk over all of them costs the square of their number. Loaded documents hold no
// element with more than DOM_XML_parser::MaxAttributes and the program adds a few at most: their
// walk costs a bounded number of steps per attribute. An element with more was built by the
// program itself; its attributes are read from Qt's own text of its start tag, which Qt writes
// in one walk over the map (escaping each value in time that grows with the square of its escapes,
// which the program's own values never feel).
constexpr int WalkedByIndex = 2 * DOM_XML_parser::MaxAttributes;

void appendAttributes(QString& out, const QDomNode& element) {
    const QDomNamedNodeMap attributes = element.attributes();
    const int count = attributes.count();
    if (count <= WalkedByIndex) {
        for (int i = 0; i < count; ++i) {
            const QDomNode attribute = attributes.item(i);
            out += u' ';
            out += attribute.nodeName();
            out += QLatin1StringView("=\"");
            appendEscaped(out, attribute.nodeValue(), Place::Attribute);
            out += u'"';
        }
        return;
    }
    // The copy is the start tag alone: "<name", the attributes, "/>".
    QString tag;
    QTextStream stream(&tag);
    element.cloneNode(false).save(stream, -1);
    stream.flush();
    const qsizetype first = tag.indexOf(u' ');
    out += QStringView(tag).sliced(first, tag.size() - 2 - first);
}

// What comes before the node's children, or the whole node when it has none. The first child of
// an element whose children come next, whose name `name` then takes; else null.
QDomNode appendOpening(QString& out, const QDomNode& node, bool inElement, QString& name) {
    switch (node.nodeType()) {
    case QDomNode::ElementNode: {
        name = node.nodeName();
        out += u'<';
        out += name;
        if (node.hasAttributes())
            appendAttributes(out, node);
        QDomNode child = node.firstChild();
        out += child.isNull() ? QLatin1StringView("/>") : QLatin1StringView(">");
        return child;
    }
    case QDomNode::TextNode:
        appendEscaped(out, node.nodeValue(), inElement ? Place::Content : Place::OutsideElements);
        break;
    case QDomNode::CDATASectionNode:
        out += QLatin1StringView("<![CDATA[");
        out += node.nodeValue();
        out += QLatin1StringView("]]>");
        break;
    case QDomNode::EntityReferenceNode:
        out += u'&';
        out += node.nodeName();
        out += u';';
        break;
    case QDomNode::CommentNode: {
        const QString value = node.nodeValue();
        out += QLatin1StringView("<!--");
        out += value;
        // "--->" would end no comment.
        if (value.endsWith(u'-'))
            out += u' ';
        out += QLatin1StringView("-->");
        if (!node.nextSibling().isText())
            out += u'\n';
        break;
    }
    case QDomNode::ProcessingInstructionNode:
        out += QLatin1StringView("<?");
        out += node.nodeName();
        out += u' ';
        out += !inElement && isDeclaration(node) ? declarationData(node.nodeValue()) : node.nodeValue();
        out += QLatin1StringView("?>\n");
        break;
    default:
        break;
    }
    return QDomNode();
}

void appendClosing(QString& out, const QString& name) {
    out += QLatin1StringView("</");
    out += name;
    out += u'>';
}

// The walk of Text and Write: `out` takes the text node after node, and `afterNode` is called
// with it after each node; false from it ends the walk, and the walk returns false.
template <typename AfterNode> bool walk(const QDomNode& node, QString& out, AfterNode afterNode) {
    if (node.isNull())
        return true;
    // A document is its children; any other node is written with its children. The walk
    // descends into each element's first child and climbs back through the elements it opened,
    // which it holds with their names: every node met while one is open is inside an element.
    struct Open {
        QDomNode element;
        QString name;
    };
    QVarLengthArray<Open, 32> open;
    QString name;
    QDomNode at;
    const bool document = node.isDocument();
    if (document) {
        at = node.firstChild();
    } else {
        at = appendOpening(out, node, node.parentNode().isElement(), name);
        if (at.isNull())
            return afterNode(out);
        open.append({node, name});
    }
    // The node written itself is never climbed out of.
    const qsizetype outermost = document ? 0 : 1;
    while (!at.isNull()) {
        QDomNode child = appendOpening(out, at, !open.isEmpty(), name);
        if (!child.isNull()) {
            open.append({std::move(at), name});
            at = std::move(child);
            continue;
        }
        if (!afterNode(out))
            return false;
        at = at.nextSibling();
        while (at.isNull() && open.size() > outermost) {
            appendClosing(out, open.last().name);
            at = open.last().element.nextSibling();
            open.removeLast();
            if (!afterNode(out))
                return false;
        }
    }
    if (!document)
        appendClosing(out, open.first().name);
    return afterNode(out);
}

} // namespace

QString Text(const QDomNode& node) {
    QString out;
    walk(node, out, [](QString&) { return true; });
    return out;
}

bool Write(const QDomNode& node, const std::function<bool(QStringView piece)>& take) {
    // About 128 kB a piece: small enough that its memory is used again piece after piece, large
    // enough that the calls cost nothing beside the walk.
    constexpr qsizetype PieceSize = 64 * 1024;
    QString out;
    out.reserve(PieceSize + 1024);
    const auto give = [&take](QString& pending) {
        const bool more = take(pending);
        // Emptied, the text keeps its memory for the next piece.
        pending.truncate(0);
        return more;
    };
    const bool whole = walk(node, out, [&give](QString& pending) {
        // A surrogate pair written by two nodes stays in one piece.
        return pending.size() < PieceSize || pending.back().isHighSurrogate() || give(pending);
    });
    return whole && (out.isEmpty() || give(out));
}

} // namespace XmlWriter
