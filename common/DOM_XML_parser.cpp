#include "common/DOM_XML_parser.h"
#include "common/TextElements.h"
#include "common/XmlFields.h"

#include <QBuffer>
#include <QDomAttr>
#include <QDomNamedNodeMap>
#include <QDomProcessingInstruction>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringList>
#include <QVarLengthArray>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace DOM_XML_parser {

namespace {

const QString XmlErrorPrefix = QStringLiteral("XML error: ");

// ---- Document type declarations ----

// Downloaded and service XML must never make the program read local files or the network, nor
// expand entities declared by the sender, so no document is parsed with a DTD.

bool startsWithAt(const QString& text, qsizetype pos, QStringView what,
                  Qt::CaseSensitivity cs = Qt::CaseSensitive) {
    return QStringView(text).mid(pos).startsWith(what, cs);
}

// Index just past the end of `closing` from `pos`, or -1.
qsizetype skipPast(const QString& text, qsizetype pos, const QString& closing) {
    const qsizetype at = text.indexOf(closing, pos);
    return at < 0 ? -1 : at + closing.size();
}

// Index just past the ">" that closes the declaration starting at `start` (at "<!DOCTYPE"): quoted
// literals, the internal subset with its own comments, processing instructions and quoted texts
// are stepped over. -1 when the declaration never ends.
qsizetype doctypeEnd(const QString& text, qsizetype start) {
    bool inSubset = false;
    qsizetype i = start + 9;
    while (i >= 0 && i < text.size()) {
        const QChar c = text.at(i);
        if (c == u'"' || c == u'\'') {
            i = text.indexOf(c, i + 1);
            if (i >= 0)
                ++i;
        } else if (inSubset && startsWithAt(text, i, u"<!--")) {
            i = skipPast(text, i + 4, QStringLiteral("-->"));
        } else if (inSubset && startsWithAt(text, i, u"<?")) {
            i = skipPast(text, i + 2, QStringLiteral("?>"));
        } else if (c == u'[' && !inSubset) {
            inSubset = true;
            ++i;
        } else if (c == u']' && inSubset) {
            inSubset = false;
            ++i;
        } else if (c == u'>' && !inSubset) {
            return i + 1;
        } else {
            ++i;
        }
    }
    return -1;
}

// Cuts a document type declaration (any capitalisation, internal subset included) out of the
// prolog of `xml`. Returns false when a declaration is there but does not end.
bool removeDoctype(QString& xml) {
    qsizetype i = 0;
    while (i < xml.size()) {
        const QChar c = xml.at(i);
        if (c.isSpace() || c == QChar(0xFEFF)) {
            ++i;
        } else if (startsWithAt(xml, i, u"<?")) {
            i = skipPast(xml, i + 2, QStringLiteral("?>"));
        } else if (startsWithAt(xml, i, u"<!--")) {
            i = skipPast(xml, i + 4, QStringLiteral("-->"));
        } else if (startsWithAt(xml, i, u"<!doctype", Qt::CaseInsensitive)) {
            const qsizetype end = doctypeEnd(xml, i);
            if (end < 0)
                return false;
            xml.remove(i, end - i);
        } else {
            return true; // the root element (or something the parser will reject) begins here
        }
        if (i < 0)
            return true; // an unterminated comment or instruction: the parser reports it
    }
    return true;
}

// Whether the prolog read by `reader` holds a DTD. Reading stops at the root element, so no
// declared entity is ever expanded. A reader that ran out of data goes on with what was added.
bool prologHasDtd(QXmlStreamReader& reader) {
    do {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            return true;
        case QXmlStreamReader::StartElement:
        case QXmlStreamReader::Invalid:
            return false;
        default:
            break;
        }
    } while (!reader.atEnd());
    return false;
}

// The same for a file's bytes. Qt's reader decodes all the data it holds before its first token,
// so the file is handed over in growing pieces: finding the root element of an archive then costs
// a piece of it, not a second decoding of the whole file beside the parse.
bool prologHasDtd(const QByteArray& content) {
    QXmlStreamReader reader;
    qsizetype given = 0;
    for (qsizetype piece = 64 * 1024;; piece *= 2) {
        const qsizetype size = std::min(piece, content.size() - given);
        reader.addData(content.mid(given, size));
        given += size;
        if (prologHasDtd(reader))
            return true;
        if (given == content.size() || reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            return false;
    }
}

const QString DtdRefused = QStringLiteral("document type declarations are not accepted");

// Qt's parser lets some characters through that XML 1.0 forbids (a NUL right after the target of a
// processing instruction, found by fuzzing): such a file loads, but what is saved of it does not,
// and the next start would lose the whole archive. A file that is not UTF-16 and holds such a
// control byte is refused like any malformed file. In UTF-16 NUL bytes belong to the encoding.
bool holdsForbiddenControlByte(const QByteArray& content) {
    if (content.size() >= 2 && (content.startsWith("\xFF\xFE") || content.startsWith("\xFE\xFF") ||
                                content[0] == '\0' || content[1] == '\0'))
        return false;
    // Whole archives pass here before they are parsed: blocks of a fixed size, tested without an
    // early exit or a branch inside (hence & rather than &&), are compiled to vector code.
    const auto forbidden = [](uchar u) { return (u < 0x20) & (u != 9) & (u != 10) & (u != 13); };
    constexpr qsizetype Block = 64;
    const auto* bytes = reinterpret_cast<const uchar*>(content.constData());
    const qsizetype whole = content.size() - content.size() % Block;
    for (qsizetype start = 0; start < whole; start += Block) {
        unsigned found = 0;
        for (qsizetype i = 0; i < Block; ++i)
            found |= forbidden(bytes[start + i]);
        if (found != 0)
            return true;
    }
    return std::any_of(bytes + whole, bytes + content.size(), forbidden);
}

const QString ControlCharRefused = QStringLiteral("the file holds control characters that XML cannot carry");

// The same for a text: Qt's parser refuses such characters in content and values, but takes one
// inside an attribute's name, which the archive's escape then turns into no name at all.
bool holdsForbiddenControlChar(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 && u != 9 && u != 10 && u != 13;
    });
}

const QString ControlCharInTextRefused =
    QStringLiteral("the text holds control characters that XML cannot carry");

// Whether Qt reads the instruction back as it writes it. Its parser takes some instructions
// whose target is no XML name ("<?x}?>", found by fuzzing) but cannot read them again once
// written ("<?x} ?>"): such a document loads, but what is saved of it does not, and the next
// start would lose the whole archive.
bool instructionReadsBack(const QDomProcessingInstruction& instruction) {
    QDomDocument written;
    written.appendChild(written.importNode(instruction, true));
    written.appendChild(written.createElement(QStringLiteral("x")));
    return QDomDocument().setContent(written.toString(-1));
}

// Whether the document holds an instruction Qt cannot read back. The walk is a loop, as the
// nesting of a document has no bound. `topOnly` when the text shows that every instruction is a
// child of the document itself.
bool holdsUnreadableInstruction(const QDomDocument& doc, bool topOnly) {
    QDomNode node = doc.firstChild();
    while (!node.isNull()) {
        if (node.isProcessingInstruction() && !instructionReadsBack(node.toProcessingInstruction()))
            return true;
        if (node.hasChildNodes() && !topOnly) {
            node = node.firstChild();
            continue;
        }
        while (!node.isNull() && node.nextSibling().isNull())
            node = node.parentNode();
        if (!node.isNull())
            node = node.nextSibling();
    }
    return false;
}

const QString InstructionRefused =
    QStringLiteral("a processing instruction has a target that is no XML name");

// Every instruction is written "<?" in the text. A file that begins with one, which names no
// encoding (so the text is UTF-8, where those two bytes are those two characters), and holds no
// other, has at most that instruction, a child of the document: an archive as this program saves
// it, whose questions need not all be walked.
bool instructionsOnlyAtTop(const QByteArray& content) {
    if (!content.startsWith("<?"))
        return false;
    const qsizetype end = content.indexOf("?>");
    if (end < 0 || QByteArrayView(content).first(end).contains("encoding"))
        return false;
    // Found by the rare "?" rather than the "<" that opens every tag.
    for (qsizetype at = content.indexOf('?', end + 1); at > 0; at = content.indexOf('?', at + 1))
        if (content[at - 1] == '<')
            return false;
    return true;
}

// ---- Bounds ----

// A bound's reason is told to the member, in his language: trying again meets the same bound.
QString boundRefusal(const char* key, qsizetype bound = 0) {
    QString reason = TextElements::GetText(TextElements::CurrentMenuLanguage(),
                                           QStringLiteral("Miscellaneous"), QLatin1String(key));
    reason.replace(QLatin1String("{v1}"), QString::number(bound));
    return XmlErrorPrefix + reason;
}

// Index just past `closing` from `pos`, or the end of the text.
template <typename Char>
qsizetype passed(std::basic_string_view<Char> text, qsizetype pos, std::string_view closing) {
    const qsizetype size = qsizetype(text.size());
    const qsizetype length = qsizetype(closing.size());
    for (size_t at = text.find(Char(closing.front()), size_t(pos)); at != text.npos;
         at = text.find(Char(closing.front()), at + 1)) {
        if (size - qsizetype(at) < length)
            break;
        if (std::equal(closing.begin() + 1, closing.end(), text.begin() + at + 1,
                       [](char a, Char b) { return Char(a) == b; }))
            return qsizetype(at) + length;
    }
    return size;
}

template <typename Char>
bool startsAt(std::basic_string_view<Char> text, qsizetype pos, std::string_view what) {
    return qsizetype(text.size()) - pos >= qsizetype(what.size()) &&
           std::equal(what.begin(), what.end(), text.begin() + pos,
                      [](char a, Char b) { return Char(a) == b; });
}

// What a start tag's reading stops at: its end, a quote, or the "=" of an attribute.
constexpr bool stopsTagReading(char16_t c) {
    return c == u'>' || c == u'"' || c == u'\'' || c == u'=';
}

// The bound a text passes first, or none.
enum class Excess { None, Depth, Attributes, Nodes };

// Whether the elements of `text` nest deeper than MaxDepth, one of them carries more than
// MaxAttributes, or it holds more than `maxNodes` nodes, counted as MaxNodes says: one pass over the
// markup, reading only what opens and closes an element and the "=" of each attribute, that stops at
// the first bound passed. Text that is not well-formed is counted as far as it goes; the parser then says
// what is wrong with it. Without `structure` only the nodes are counted, of a page whose elements
// need not be closed.
template <typename Char>
Excess excessOf(std::basic_string_view<Char> text, qsizetype maxNodes, bool structure = true,
                qsizetype* counted = nullptr) {
    const qsizetype size = qsizetype(text.size());
    int depth = 0;
    qsizetype nodes = 0;
    const auto ends = [&nodes, counted](Excess excess) {
        if (counted)
            *counted = nodes;
        return excess;
    };
    for (qsizetype i = 0; i < size;) {
        const size_t open = text.find(Char('<'), size_t(i));
        if (open == text.npos)
            return ends(Excess::None);
        i = qsizetype(open) + 1;
        if (i >= size)
            return ends(Excess::None);
        // One look at the character after "<" tells what the markup is; every markup but an end
        // tag is counted as a node.
        const Char kind = text[i];
        if (kind != Char('/') && ++nodes > maxNodes)
            return ends(Excess::Nodes);
        if (kind == Char('!')) {
            if (startsAt(text, i, "!--"))
                i = passed(text, i + 3, "-->");
            else if (startsAt(text, i, "![CDATA["))
                i = passed(text, i + 8, "]]>");
            else
                i = passed(text, i, ">");
        } else if (kind == Char('?')) {
            i = passed(text, i + 1, "?>");
        } else if (kind == Char('/')) {
            depth = std::max(depth - 1, 0);
            i = passed(text, i, ">");
        } else {
            // A start tag, whose values may hold ">", "/" and "=".
            int attributes = 0;
            while (i < size) {
                while (i < size && !stopsTagReading(char16_t(text[i])))
                    ++i;
                if (i == size || text[i] == Char('>'))
                    break;
                if (text[i] == Char('=')) {
                    if (++attributes > MaxAttributes && structure)
                        return ends(Excess::Attributes);
                    // The attribute and the text of its value.
                    nodes += 2;
                    if (nodes > maxNodes)
                        return ends(Excess::Nodes);
                    ++i;
                    continue;
                }
                const size_t closed = text.find(text[i], size_t(i) + 1);
                i = closed == text.npos ? size : qsizetype(closed) + 1;
            }
            if (i < size && text[i - 1] != Char('/') && ++depth > MaxDepth && structure)
                return ends(Excess::Depth);
            ++i;
        }
    }
    return ends(Excess::None);
}

Excess excessOf(QStringView text, qsizetype maxNodes, bool structure = true) {
    return excessOf(std::u16string_view(text.utf16(), size_t(text.size())), maxNodes, structure);
}

// The encoding that the XML declaration at the start of `text` names, or "".
QByteArray declaredEncoding(QStringView text) {
    static const QRegularExpression declaration(
        QStringLiteral(R"(^\x{FEFF}?<\?xml\s[^?]*?\bencoding\s*=\s*(["'])([A-Za-z][A-Za-z0-9._-]*)\1)"));
    const QRegularExpressionMatch match = declaration.match(text);
    return match.hasMatch() ? match.captured(2).toLatin1() : QByteArray();
}

// A file's bytes are counted in the text that Qt's reader reads from them. The reader decodes them
// by their own marks (UTF-16 or UTF-32, else UTF-8); when the XML declaration names an encoding,
// it decodes them again from their start in that one and reads on at the place where the
// declaration ended in the first text. So a declared encoding (UTF-7, EBCDIC) hides the markup
// from a reading of the bytes as they stand. Bytes read as UTF-8, as the program writes every
// file, are counted as they stand: no byte of a character beyond ASCII is one of the markup's.
Excess excessOf(const QByteArray& content, qsizetype maxNodes) {
    const QStringConverter::Encoding marked =
        QStringConverter::encodingForData(content, u'<').value_or(QStringConverter::Utf8);
    const auto asBytes = [&content, maxNodes] {
        return excessOf(std::string_view(content.constData(), size_t(content.size())), maxNodes);
    };
    QString text;
    if (marked == QStringConverter::Utf8) {
        // The declaration ends at the first "?>", two bytes in UTF-8; only a file that begins with
        // one is decoded here.
        const qsizetype end =
            QByteArrayView(content).first(std::min<qsizetype>(content.size(), 8)).contains("<?xml")
                ? content.indexOf("?>")
                : -1;
        if (end < 0)
            return asBytes();
        text = QStringDecoder(marked).decode(QByteArrayView(content).first(end + 2));
    } else {
        text = QStringDecoder(marked).decode(content);
    }
    const QByteArray declared = declaredEncoding(text);
    QStringDecoder again(declared.constData());
    if (declared.isEmpty() || !again.isValid())
        return marked == QStringConverter::Utf8 ? asBytes() : excessOf(QStringView(text), maxNodes);
    if (marked == QStringConverter::Utf8 &&
        QStringConverter::encodingForName(declared.constData()) == QStringConverter::Utf8)
        return asBytes();
    const qsizetype end = text.indexOf(QLatin1String("?>"));
    const QString read = again.decode(content);
    return excessOf(QStringView(read).mid(std::min(end + 2, read.size())), maxNodes);
}

QString refusalOf(Excess excess, qsizetype maxNodes) {
    switch (excess) {
    case Excess::Depth:
        return boundRefusal("XmlTooDeep", MaxDepth);
    case Excess::Attributes:
        return boundRefusal("XmlTooManyAttributes", MaxAttributes);
    case Excess::Nodes:
    case Excess::None:
        break;
    }
    return boundRefusal("XmlTooManyNodes", maxNodes);
}

// Qt's DOM takes memory for every node it builds, and neither it nor its callers can do without:
// a document the bounds let through that the program cannot hold all the same is refused like one
// past a bound (`pastBound`), and the program goes on with what it held before. Every load of
// outside input passes here.
QString refusedUnlessHeld(QDomDocument& doc, bool& pastBound, const std::function<QString()>& load) {
    try {
        return load();
    } catch (const std::bad_alloc&) {
        doc = QDomDocument();
        pastBound = true;
        return boundRefusal("XmlTooLargeToHold");
    }
}

// A file's bytes as the parser reads them, piece by piece, until `stop` says no more: the parse of
// a large archive then ends within a piece.
class StoppableBytes : public QBuffer {
public:
    StoppableBytes(const QByteArray& bytes, const std::function<bool()>& stop) : m_stop(stop) {
        setData(bytes);
        open(QIODevice::ReadOnly);
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (m_stop()) {
            setErrorString(QStringLiteral("the reading was stopped"));
            return -1;
        }
        return QBuffer::readData(data, maxSize);
    }

private:
    const std::function<bool()>& m_stop;
};

// Parses with Qt's DOM (which itself never fetches external entities); `doc` is a new document,
// empty on failure.
template <typename Source>
QString parseInto(const Source& source, QDomDocument& doc, bool instructionsAtTop = false) {
    doc = QDomDocument();
    QString reason;
    int line = 0;
    int column = 0;
    if (!doc.setContent(source, false, &reason, &line, &column)) {
        doc = QDomDocument();
        return XmlErrorPrefix + reason + QStringLiteral(" (line %1, column %2)").arg(line).arg(column);
    }
    if (holdsUnreadableInstruction(doc, instructionsAtTop)) {
        doc = QDomDocument();
        return XmlErrorPrefix + InstructionRefused;
    }
    return QString();
}

// ---- Escapes ----

const int FirstEscaped = 0;
const int LastEscaped = 31;

bool isEscapedCode(int code) {
    return code >= FirstEscaped && code <= LastEscaped && code != 9 && code != 10 && code != 13;
}

QString escapeOf(int code) {
    return QStringLiteral("[_") + QString::number(code) + QStringLiteral("_]");
}

// Length of the character reference at `pos` when it is "&#" N ";" or "&#x" H ";" for an escaped
// code N written as the service writes it (decimal, or upper-case hexadecimal, no leading zeros),
// with N in `code`; 0 when there is none. References written otherwise are ordinary text.
qsizetype escapedReferenceAt(QStringView text, qsizetype pos, int& code) {
    if (!text.mid(pos).startsWith(u"&#"))
        return 0;
    qsizetype i = pos + 2;
    const bool hex = i < text.size() && text.at(i) == u'x';
    if (hex)
        ++i;
    const qsizetype first = i;
    int value = 0;
    // Two digits name every escaped code; a third would make any number too large.
    while (i < text.size() && i - first < 3) {
        const char16_t c = text.at(i).unicode();
        int digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            break;
        value = value * (hex ? 16 : 10) + digit;
        ++i;
    }
    const qsizetype digits = i - first;
    if (digits == 0 || i >= text.size() || text.at(i) != u';' || (digits > 1 && text.at(first) == u'0') ||
        !isEscapedCode(value))
        return 0;
    code = value;
    return i + 1 - pos;
}

// ---- Paths ----

struct Step {
    QString name; // lower case
    int number = 1;
};

Step parseStep(const QString& text) {
    const QStringList fields = text.split(u'.');
    Step step;
    step.name = fields.at(0).toLower();
    if (fields.size() > 1) {
        bool ok = false;
        const int n = fields.at(1).toInt(&ok);
        if (ok && n > 0)
            step.number = n;
    }
    return step;
}

using Steps = QList<Step>;

// The steps of a path. The lists read the same few paths from every one of thousands of questions,
// so each thread keeps the paths it parsed; numbered paths ("question.17") would grow that store
// without end, so it starts afresh once it is large.
Steps pathSteps(const QString& path) {
    if (path.isEmpty())
        return {};
    thread_local QHash<QString, Steps> parsed;
    if (const auto known = parsed.constFind(path); known != parsed.cend())
        return *known;
    Steps steps;
    for (const QString& text : path.split(u'/'))
        steps.append(parseStep(text));
    if (parsed.size() >= 2048)
        parsed.clear();
    parsed.insert(path, steps);
    return steps;
}

bool sameName(const QString& a, const QString& b) {
    // Names are nearly always written alike: the exact comparison spares folding their case.
    return a.size() == b.size() && (a == b || a.compare(b, Qt::CaseInsensitive) == 0);
}

// The value of the one `type` attribute (in any case) of an element; nothing when it has none, or
// more than one: Qt's DOM keeps no order of attributes, so "its first attribute" is read as "its
// `type` attribute", and of two the one a walk meets first is the hash order's choice. The program
// writes `prop` elements with that single attribute.
std::optional<QString> propType(const QDomNode& prop) {
    std::optional<QString> type;
    const QDomNamedNodeMap attributes = prop.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        if (!sameName(attribute.nodeName(), QStringLiteral("type")))
            continue;
        if (type)
            return std::nullopt;
        type = attribute.nodeValue();
    }
    return type;
}

// A `prop` element stands for an element named by its `type` attribute.
bool isPropFor(const QDomNode& child, const QString& childName, const QString& name) {
    if (!sameName(childName, QStringLiteral("prop")))
        return false;
    const std::optional<QString> type = propType(child);
    return type && sameName(*type, name);
}

// Counts the attributes of `node` named `name`; the attribute at which `counter` reaches
// `number`, or a null attribute.
QDomAttr matchAttribute(const QDomNode& node, const Step& step, int& counter) {
    const QDomNamedNodeMap attributes = node.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        if (sameName(attribute.nodeName(), step.name) && ++counter == step.number)
            return attribute.toAttr();
    }
    return QDomAttr();
}

// The child of `node` at which `counter` reaches the step's number. A `prop` test and a name test
// are made on each child and each success counts, so that `prop` and named children are numbered
// together in document order.
QDomElement matchChild(const QDomNode& node, const Step& step, int& counter) {
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QString childName = child.nodeName();
        if (isPropFor(child, childName, step.name) && ++counter == step.number)
            return child.toElement();
        if (sameName(childName, step.name) && ++counter == step.number)
            return child.toElement();
    }
    return QDomElement();
}

// The element at the end of `steps` below `node`, without any attribute handling.
QDomElement GetXMLNodeStep(const QDomNode& node, const Steps& steps, int k) {
    int counter = 0;
    const QDomElement child = matchChild(node, steps.at(k), counter);
    if (child.isNull() || k + 1 == steps.size())
        return child;
    return GetXMLNodeStep(child, steps, k + 1);
}

QString GetXMLValueStep(const QDomNode& node, const Steps& steps, int k, int mode) {
    const Step& step = steps.at(k);
    const bool last = k + 1 == steps.size();
    int counter = 0;
    if (last && (mode == ReadAttributeThenElement || mode == ReadAttributeOnly)) {
        const QDomAttr attribute = matchAttribute(node, step, counter);
        if (!attribute.isNull())
            return attribute.value();
    }
    if (mode == ReadAttributeThenElement || mode == ReadElementOnly) {
        const QDomElement child = matchChild(node, step, counter);
        if (!child.isNull())
            return last ? child.text() : GetXMLValueStep(child, steps, k + 1, mode);
    }
    return QString();
}

QDomElement RemoveXMLNodeStep(const QDomNode& node, const Steps& steps, int k) {
    int counter = 0;
    QDomElement child = matchChild(node, steps.at(k), counter);
    if (child.isNull())
        return child;
    if (k + 1 < steps.size())
        return RemoveXMLNodeStep(child, steps, k + 1);
    QDomNode parent = node;
    return parent.removeChild(child).toElement();
}

// The characters XML 1.0 (Fifth Edition) lets begin a name (NameStartChar) and those it lets
// follow (NameChar). Qt's letter and digit classes admit more ("ª", "²", "½"), which a strict
// reader refuses.
bool isNameStartChar(char32_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(char32_t c) {
    return isNameStartChar(c) || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// An XML name: a DOM that accepts anything would otherwise write documents that no parser reads
// back.
bool isValidName(const QString& name) {
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size();) {
        const bool first = i == 0;
        char32_t c = name.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name.at(i), name.at(i + 1));
            i += 2;
        } else if (QChar::isSurrogate(c)) {
            return false;
        } else {
            ++i;
        }
        if (!(first ? isNameStartChar(c) : isNameChar(c)))
            return false;
    }
    return true;
}

QDomElement newElement(QDomDocument& doc, const QString& name) {
    return isValidName(name) ? doc.createElement(name) : QDomElement();
}

// Replaces the whole content of `element` by one text node (none for an empty text); attributes
// stay.
void setText(QDomDocument& doc, QDomElement& element, const QString& text) {
    while (element.hasChildNodes())
        element.removeChild(element.firstChild());
    if (!text.isEmpty())
        element.appendChild(doc.createTextNode(text));
}

// Copies the attributes and the whole content of `source` (from any document) into `target`.
void CopyXMLNodeContent(QDomDocument& doc, const QDomNode& source, QDomElement& target) {
    if (source.isNull())
        return;
    const QDomNamedNodeMap attributes = source.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        target.setAttribute(attribute.nodeName(), attribute.nodeValue());
    }
    for (QDomNode child = source.firstChild(); !child.isNull(); child = child.nextSibling())
        target.appendChild(doc.importNode(child, true));
}

// Puts a new last-step node into `parent` as the add flag and position ask.
QDomNode place(QDomNode& parent, const QDomNode& node, int addFlag, int position) {
    QDomNode placed;
    if (addFlag > 0 && position >= 0) {
        const QDomNode before = parent.childNodes().item(position);
        if (!before.isNull())
            placed = parent.insertBefore(node, before);
    } else if (addFlag < 0) {
        placed = parent.insertBefore(node, parent.firstChild());
    }
    if (placed.isNull())
        placed = parent.appendChild(node);
    return placed;
}

// What a writer writes: a text, or a node to copy (possibly null, which makes an empty element).
struct Value {
    bool isNode = false;
    QDomNode node;
    QString text;
};

QDomNode SetXMLPathStep(QDomDocument& doc, QDomNode node, const Steps& steps, int k, int mode,
                        const Value& value, int addFlag, int position) {
    const Step step = steps.isEmpty() ? Step() : steps.at(k);
    const bool last = steps.isEmpty() || k + 1 == steps.size();
    int counter = 0;

    if (!steps.isEmpty()) {
        if (mode == WriteAttribute && last && addFlag == 0) {
            QDomAttr attribute = matchAttribute(node, step, counter);
            if (!attribute.isNull()) {
                attribute.setValue(value.text);
                return node;
            }
        }
        if (!last || addFlag == 0) {
            QDomElement child = matchChild(node, step, counter);
            if (!child.isNull()) {
                if (!last)
                    return SetXMLPathStep(doc, child, steps, k + 1, mode, value, addFlag, position);
                if (!value.isNode) {
                    setText(doc, child, value.text);
                    return QDomNode();
                }
                QDomElement replacement = newElement(doc, step.name);
                if (replacement.isNull())
                    return QDomNode();
                CopyXMLNodeContent(doc, value.node, replacement);
                return node.replaceChild(replacement, child).isNull() ? QDomNode() : replacement;
            }
        }
        if (!last) {
            QDomElement created = newElement(doc, step.name);
            if (created.isNull() || node.appendChild(created).isNull())
                return QDomNode();
            return SetXMLPathStep(doc, created, steps, k + 1, mode, value, addFlag, position);
        }
    }

    if (!value.isNode && mode == WriteAttribute) {
        if (!node.isElement() || !isValidName(step.name))
            return QDomNode();
        node.toElement().setAttribute(step.name, value.text);
        return node;
    }
    if (!value.isNode && mode == WriteProp) {
        if (!isValidName(step.name))
            return QDomNode();
        QDomElement prop = doc.createElement(QStringLiteral("prop"));
        const QDomNode placed = place(node, prop, addFlag, position);
        prop.setAttribute(QStringLiteral("type"), step.name);
        setText(doc, prop, value.text);
        return placed.isNull() ? QDomNode() : prop;
    }
    const QString name = step.name.isEmpty() && value.isNode ? value.node.nodeName() : step.name;
    QDomElement created = newElement(doc, name);
    if (created.isNull())
        return QDomNode();
    if (value.isNode)
        CopyXMLNodeContent(doc, value.node, created);
    else
        setText(doc, created, value.text);
    return place(node, created, addFlag, position);
}

QDomNode SetXMLPath(QDomDocument& doc, const QDomNode& start, const QString& path, int mode,
                    const Value& value, int addFlag, int position) {
    if (start.isNull() || (value.isNode && mode != WriteElement))
        return QDomNode();
    return SetXMLPathStep(doc, start, pathSteps(path), 0, mode, value, addFlag, position);
}

} // namespace

QDomDocument CreateXMLDocument(const QString& rootName) {
    QDomDocument doc;
    doc.appendChild(
        doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\"")));
    doc.appendChild(doc.createElement(rootName));
    return doc;
}

QString LoadXMLString(QString& xml, QDomDocument& doc, bool* pastBound) {
    doc = QDomDocument();
    bool bounded = false;
    const QString error = refusedUnlessHeld(doc, bounded, [&xml, &doc, &bounded]() -> QString {
        if (xml.size() > MaxSize) {
            bounded = true;
            return boundRefusal("XmlTooLarge");
        }
        if (holdsForbiddenControlChar(xml))
            return XmlErrorPrefix + ControlCharInTextRefused;
        if (!removeDoctype(xml))
            return XmlErrorPrefix + QStringLiteral("unterminated document type declaration");
        // Counted before Qt's reader reads even the root element's start tag.
        if (const Excess excess = excessOf(QStringView(xml), MaxNodes); excess != Excess::None) {
            bounded = true;
            return refusalOf(excess, MaxNodes);
        }
        QXmlStreamReader prolog(xml);
        if (prologHasDtd(prolog))
            return XmlErrorPrefix + DtdRefused;
        return parseInto(xml, doc);
    });
    if (pastBound)
        *pastBound = bounded;
    return error;
}

QString LoadXMLFile(const QString& path, QDomDocument& doc, const std::function<bool()>& stop) {
    doc = QDomDocument();
    bool pastBound = false;
    return refusedUnlessHeld(doc, pastBound, [&path, &doc, &stop]() -> QString {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return XmlErrorPrefix + file.errorString() + QStringLiteral(": ") + path;
        if (file.size() > MaxSize)
            return boundRefusal("XmlTooLarge");
        const QByteArray content = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return XmlErrorPrefix + file.errorString() + QStringLiteral(": ") + path;
        if (holdsForbiddenControlByte(content))
            return XmlErrorPrefix + ControlCharRefused;
        // Counted before Qt's reader reads even the root element's start tag.
        const qsizetype maxNodes = MaxFileNodes(content.size());
        if (const Excess excess = excessOf(content, maxNodes); excess != Excess::None)
            return refusalOf(excess, maxNodes);
        if (prologHasDtd(content))
            return XmlErrorPrefix + DtdRefused;
        if (stop) {
            StoppableBytes bytes(content, stop);
            QXmlStreamReader reader(&bytes);
            return parseInto(&reader, doc, instructionsOnlyAtTop(content));
        }
        return parseInto(content, doc, instructionsOnlyAtTop(content));
    });
}

qsizetype FileSizeToHold(QByteArrayView content) {
    // Every node counted opens with a "<", or is one of an attribute's two at its "=": a file with no
    // more of those than its bound allows needs no count.
    const qsizetype opened = std::count(content.begin(), content.end(), '<');
    const qsizetype assigned = std::count(content.begin(), content.end(), '=');
    if (opened + 2 * assigned <= MaxFileNodes(content.size()))
        return content.size();
    // Counted as the loader counts a file in UTF-8, every node whatever the bounds of its structure.
    qsizetype nodes = 0;
    excessOf(std::string_view(content.data(), size_t(content.size())), std::numeric_limits<qsizetype>::max(),
             false, &nodes);
    return nodes <= MaxFileNodes(content.size()) ? content.size() : nodes * BytesPerFileNode;
}

QString PageRefusal(QStringView page) {
    return excessOf(page, MaxNodes, false) == Excess::Nodes ? refusalOf(Excess::Nodes, MaxNodes) : QString();
}

QString InMembersWords(const QString& error) {
    if (!error.startsWith(XmlErrorPrefix))
        return error;
    return TextElements::GetText(TextElements::CurrentMenuLanguage(), QStringLiteral("Dialog_MorvTreva"),
                                 QStringLiteral("XmlErrorLead")) +
           u' ' + error.mid(XmlErrorPrefix.size());
}

QString EscapeCharCode(const QString& text, int charCode) {
    const QString escape = escapeOf(charCode);
    QString result = text;
    result.replace(QStringLiteral("&#") + QString::number(charCode) + u';', escape);
    result.replace(QStringLiteral("&#x") + QString::number(charCode, 16).toUpper() + u';', escape);
    if (charCode >= 0 && charCode <= 0xFFFF)
        result.replace(QChar(char16_t(charCode)), escape);
    return result;
}

// One pass over the text. It gives what EscapeCharCode for every escaped code in turn and then the
// removal (or the escape) of U+FFFE and U+FFFF give: the references and characters it replaces
// never overlap, and an escape holds neither "&#" nor a control character, so no replacement makes
// another one.
QString EncodeInvalidXMLChars(const QString& text, NonCharacters nonCharacters) {
    const QStringView view(text);
    QString result;
    qsizetype copied = 0; // text before this index is in `result` or dropped
    for (qsizetype i = 0; i < view.size();) {
        const char16_t c = view.at(i).unicode();
        int code = c;
        qsizetype length = 0;
        if (c == u'&')
            length = escapedReferenceAt(view, i, code);
        else if (isEscapedCode(c) || c == 0xFFFE || c == 0xFFFF)
            length = 1;
        if (length == 0) {
            ++i;
            continue;
        }
        if (result.isNull())
            result.reserve(view.size() + 64);
        result.append(view.mid(copied, i - copied));
        if ((c != 0xFFFE && c != 0xFFFF) || nonCharacters == NonCharacters::Escape)
            result.append(escapeOf(code));
        i += length;
        copied = i;
    }
    if (copied == 0)
        return text;
    result.append(view.mid(copied));
    return result;
}

// One pass over the text, copying as it goes: a text of many escapes costs no more than its length.
// It gives what replacing each escape in turn gives: no two escapes overlap ("[_" begins none of
// their ends), and a character put in place of one begins or ends no other.
QString DecodeInvalidXMLChars(const QString& text) {
    const QStringView view(text);
    QString result;
    qsizetype copied = 0; // text before this index is in `result`
    for (qsizetype at = view.indexOf(u"[_"); at >= 0; at = view.indexOf(u"[_", at + 1)) {
        // Five digits name every escaped code, written without a leading zero.
        qsizetype end = at + 2;
        int code = 0;
        while (end < view.size() && end < at + 7 && view[end] >= u'0' && view[end] <= u'9')
            code = code * 10 + (view[end++].unicode() - u'0');
        const qsizetype digits = end - at - 2;
        if (digits == 0 || (digits > 1 && view[at + 2] == u'0') || !view.mid(end).startsWith(u"_]") ||
            !(isEscapedCode(code) || code == 0xFFFE || code == 0xFFFF))
            continue;
        if (result.isNull())
            result.reserve(view.size());
        result.append(view.mid(copied, at - copied));
        result.append(QChar(code == 0 ? u'\r' : char16_t(code)));
        copied = end + 2;
        at = copied - 1;
    }
    if (copied == 0)
        return text;
    result.append(view.mid(copied));
    return result;
}

bool IsXMLName(const QString& name) {
    return isValidName(name);
}

QString GetXMLValue(const QDomNode& start, const QString& path, int mode) {
    if (start.isNull() || path.isEmpty())
        return QString();
    return GetXMLValueStep(start, pathSteps(path), 0, mode);
}

QList<QString> GetXMLValues(const QDomNode& node, const QList<QString>& names) {
    QList<QString> values(names.size());
    if (node.isNull())
        return values;
    QVarLengthArray<bool, 8> found(names.size(), false);
    qsizetype left = names.size();
    const auto take = [&](const QString& name, const auto& read) {
        for (qsizetype i = 0; i < names.size(); ++i)
            if (!found[i] && sameName(name, names[i])) {
                values[i] = read();
                found[i] = true;
                --left;
            }
    };
    // An attribute goes before any element of its name, as for a single field.
    const QDomNamedNodeMap attributes = node.attributes();
    for (int a = 0; a < attributes.count() && left > 0; ++a) {
        const QDomNode attribute = attributes.item(a);
        take(attribute.nodeName(), [&] { return attribute.nodeValue(); });
    }
    for (QDomNode child = node.firstChild(); !child.isNull() && left > 0; child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        const QString childName = child.nodeName();
        const auto text = [&] { return child.toElement().text(); };
        // A `prop` element stands for the name in its `type` attribute, and for "prop" itself.
        if (sameName(childName, QStringLiteral("prop")))
            for (qsizetype i = 0; i < names.size(); ++i)
                if (!found[i] && isPropFor(child, childName, names[i])) {
                    values[i] = text();
                    found[i] = true;
                    --left;
                }
        take(childName, text);
    }
    return values;
}

QString FieldName(const QDomElement& element) {
    const QString name = element.tagName();
    if (!sameName(name, QStringLiteral("prop")))
        return name;
    return propType(element).value_or(name);
}

QDomElement GetXMLNode(const QDomNode& start, const QString& path) {
    if (start.isNull() || path.isEmpty())
        return QDomElement();
    return GetXMLNodeStep(start, pathSteps(path), 0);
}

QDomElement GetXMLNodeByNames(const QDomNode& start, const QStringList& names) {
    if (start.isNull() || names.isEmpty())
        return QDomElement();
    Steps steps;
    for (const QString& name : names)
        steps.append({name.toLower(), 1});
    return GetXMLNodeStep(start, steps, 0);
}

QDomElement RemoveXMLNode(const QDomNode& start, const QString& path) {
    if (start.isNull() || path.isEmpty())
        return QDomElement();
    return RemoveXMLNodeStep(start, pathSteps(path), 0);
}

QDomNode SetXMLValue(QDomDocument doc, const QDomNode& start, const QString& path, int mode,
                     const QVariant& value, int addFlag, int position) {
    return SetXMLPath(doc, start, path, mode, Value{false, QDomNode(), value.toString()}, addFlag, position);
}

QDomElement SetXMLNodeObject(QDomDocument doc, const QDomNode& start, const QString& path, int mode,
                             const QDomNode& value, int addFlag, int position) {
    return SetXMLPath(doc, start, path, mode, Value{true, value, QString()}, addFlag, position).toElement();
}

QDomElement CreateXMLPath(QDomDocument doc, const QDomNode& start, const QString& path, int addFlag,
                          int position) {
    if (path.isEmpty())
        return QDomElement();
    return SetXMLPath(doc, start, path, WriteElement, Value{true, QDomNode(), QString()}, addFlag, position)
        .toElement();
}

} // namespace DOM_XML_parser
