#pragma once

#include <QByteArrayView>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <functional>

// Every XML document of the program is created, loaded and walked here.
//
// Paths are "/"-separated step names below a start node (the document or any element), each
// optionally followed by "." and a 1-based match number ("body/question.3/term"). Names are
// compared without regard to case; a step also matches a child `prop` element whose `type`
// attribute carries the step name. Writers create missing steps as lower-case elements.
// Nothing here throws or shows a message: a missing node reads as "" (or a null node) and a write
// that cannot be done changes nothing and returns a null node.
namespace DOM_XML_parser {

// ---- Documents ----

// What a loaded document may hold; one past a bound is refused before Qt's parser sees it. Qt's
// DOM parses in time that grows with the square of the nesting and walks a tree by recursion, so
// a document nested absurdly deep freezes the program or overflows its stack; Qt's reader checks
// each attribute of an element against every one before it, and Qt reaches an attribute only by
// its index, so every walk over the attributes of an element grows with the square of their
// number. No document of the program comes near these bounds: a reply or an archive is a few dozen
// levels deep, its elements carry a dozen attributes or so, and an archive of a hundred thousand
// questions is a few hundred MB. They are counted in the text the parser reads, after decoding.
inline constexpr int MaxDepth = 512;
inline constexpr int MaxAttributes = 256;
inline constexpr qsizetype MaxSize = qsizetype(1) << 30;
// Qt's DOM takes a few hundred bytes for every node, however little the text spells it in: 8 MB of
// empty elements take more than 600 MB and seconds to build, 8 MB of attributes as much. So the
// nodes are bounded too, counted in the markup: every start tag, comment, instruction and character
// data section one node, every attribute two (the DOM builds a text node for its value too); a text
// lies between two markups, so there are at most as many texts again. A text from outside (a reply,
// a page) holds at most MaxNodes: a reply of the service's most questions (500), each with three
// answers and their reviews, holds some 45,000, one of 5,000 such questions 450,000. A file holds at
// most one node for every BytesPerFileNode bytes it has, or MaxNodes where that is more: the program
// writes some 30 bytes for each node of its archives (an archive of 55,000 questions, 59 MB, holds
// some two million), where megabytes of empty elements or attributes make a node of every 4 bytes.
// What the program writes holds its nodes within that bound whatever it holds (FileSizeToHold).
inline constexpr qsizetype MaxNodes = 1000000;
inline constexpr qsizetype BytesPerFileNode = 8;
constexpr qsizetype MaxFileNodes(qsizetype fileSize) {
    return fileSize / BytesPerFileNode > MaxNodes ? fileSize / BytesPerFileNode : MaxNodes;
}

// The size a file of `content` (UTF-8, as the program writes every file) needs at least for its
// nodes, counted as the loader counts them, to pass the bound of a file (MaxFileNodes): its own
// size, or BytesPerFileNode for each node where it holds more than that allows. Replies within their
// bound (empty attributes by the hundred on each of thousands of answers) may make an archive
// denser than any real one; it is written with blanks after its root element up to that size, and
// loads again at the next start.
qsizetype FileSizeToHold(QByteArrayView content);

// A new document holding the declaration <?xml version="1.0"?> and an empty root element named
// `rootName` (case kept).
QDomDocument CreateXMLDocument(const QString& rootName);

// Parses `xml` into a new document stored in `doc` (an empty document on failure). A document type
// declaration is cut out first, and `xml` is given back without it; external entities and DTDs are
// never read. Returns "" on success, else "XML error: " and the reason (a bound's in the member's
// language). A document the program cannot hold in memory is refused the same way; `pastBound`, where
// given, tells whether the refusal was such (reading the same text again meets it again).
QString LoadXMLString(QString& xml, QDomDocument& doc, bool* pastBound = nullptr);

// Loads the file at `path` into a new document stored in `doc` (empty on failure). A file carrying a
// document type declaration is refused. Returns "" on success, else "XML error: " and the reason, as
// LoadXMLString does.
// With `stop`, the parse ends as a failure soon after `stop` turns true.
QString LoadXMLFile(const QString& path, QDomDocument& doc, const std::function<bool()>& stop = {});

// The refusal of a page from outside that becomes XML only once it is cut and converted, when it
// holds more nodes than any text from outside may, as LoadXMLString gives it; "" when it holds no
// more. Counted as a document's, in one pass that copies nothing: the steps before the parse copy
// such a page several times. Its elements need not be closed.
QString PageRefusal(QStringView page);

// A failure this reader gave, with its lead ("XML error: ") in the member's language: a bound's
// reason is in it already, the parser's own reasons stay as the parser gives them.
QString InMembersWords(const QString& error);

// ---- Control characters that XML 1.0 cannot carry ----

// What becomes of U+FFFE and U+FFFF, which no XML text holds: a text to the service drops them,
// as the service reads its texts; an archive keeps them escaped, "[_65534_]" and "[_65535_]", or
// a text of line breaks and such a character would come back without it and then, blank, be left
// out whole. A reader that knows only the control characters shows the escape as it stands.
enum class NonCharacters { Drop, Escape };
// Writes each control character 0-31 other than TAB, LF and CR, raw or as "&#N;" or "&#xH;"
// (upper-case hex), as "[_N_]", and drops or escapes U+FFFE and U+FFFF.
QString EncodeInvalidXMLChars(const QString& text, NonCharacters nonCharacters = NonCharacters::Drop);
// One step of the encoder: escapes the code `charCode` in its three written forms.
QString EscapeCharCode(const QString& text, int charCode);
// Turns "[_N_]" back into the character N for the escaped codes, U+FFFE and U+FFFF included;
// "[_0_]" becomes CR.
QString DecodeInvalidXMLChars(const QString& text);

// Whether `name` can name an element or an attribute, by the name rules of XML 1.0 (Fifth
// Edition). A name that comes from outside (a reply, a file) is checked here before it becomes
// one: the DOM itself takes any text, and writes what no parser reads back.
bool IsXMLName(const QString& name);

// ---- Path reads ----

// Modes of GetXMLValue: attribute (at the last step) then element, element only, attribute only.
enum ReadMode : int { ReadAttributeThenElement = 0, ReadElementOnly = 1, ReadAttributeOnly = 2 };
// Modes of the writers: element text, attribute, `prop` element.
enum WriteMode : int { WriteElement = 0, WriteAttribute = 1, WriteProp = 2 };

// The text at `path`: an attribute value (last step only) or an element's text; "" when absent.
QString GetXMLValue(const QDomNode& start, const QString& path, int mode = ReadAttributeThenElement);
// The element at `path`, or a null element.
QDomElement GetXMLNode(const QDomNode& start, const QString& path);
// The element below `start` found by `names`, each the whole name of one step: the first child
// of that name (or a `prop` child of that type) at each level, or a null element. A name from
// outside (an engine's, a language code) is looked up so: in a path, "dict.cc" would be read as
// the step "dict" and a match number.
QDomElement GetXMLNodeByNames(const QDomNode& start, const QStringList& names);
// Removes the element at `path` from its parent and returns it, or a null element.
QDomElement RemoveXMLNode(const QDomNode& start, const QString& path);

// ---- Path writes ----
// `doc` is the document that owns `start`; it creates every new node.
// addFlag 0 reuses the node of the last step (creating it when missing); any other value always
// adds a new one. A new last-step node is placed by addFlag and position: addFlag > 0 with
// position >= 0 inserts before the child with that 0-based index (all child nodes counted; past the
// end appends); addFlag < 0 inserts as first child; otherwise it is appended.

// Writes a text (any value is taken in its text form) as element text, attribute or `prop`
// element. Returns the written node where one was created or an attribute set (the attribute's
// element), a null node when an existing element got the text or nothing was written.
QDomNode SetXMLValue(QDomDocument doc, const QDomNode& start, const QString& path, int mode,
                     const QVariant& value, int addFlag = 0, int position = -1);

// Puts a copy of `value` (its attributes and whole content, from any document) at `path` as a new
// element named after the last step, or after `value` itself when the path is empty, replacing
// the element found there when addFlag is 0. Only mode 0 writes. Returns the new element.
QDomElement SetXMLNodeObject(QDomDocument doc, const QDomNode& start, const QString& path, int mode,
                             const QDomNode& value, int addFlag = 0, int position = -1);

// Creates the missing elements of `path` and a new empty element for its last step (callers pass
// addFlag 1 to add a record). Returns that element.
QDomElement CreateXMLPath(QDomDocument doc, const QDomNode& start, const QString& path, int addFlag = 1,
                          int position = -1);

} // namespace DOM_XML_parser
