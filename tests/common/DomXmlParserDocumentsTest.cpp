#include "common/DOM_XML_parser.h"
#include "common/TextElements.h"
#include "tests/support/CostGrowth.h"
#include "tests/support/InChild.h"
#include "tests/support/LargeArchive.h"
#include "tests/support/TrevaTest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDomNamedNodeMap>
#include <QDomProcessingInstruction>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QStringEncoder>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <new>
#include <optional>
#include <thread>

#include <pthread.h>
#include <time.h>

using namespace DOM_XML_parser;

// The sanitizer build: g++ says so by __SANITIZE_ADDRESS__, clang by __has_feature. Its allocator
// is its own.
#if defined(__SANITIZE_ADDRESS__)
#define DOM_XML_TEST_SANITIZED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DOM_XML_TEST_SANITIZED
#endif
#endif

// The allocator of this test program, which fails the allocation a test asks it to, as it fails
// where memory runs out: with `left` above 0, the allocation that counts it down to 0 throws
// (`left` is then below 0).
namespace FailingAllocation {
inline std::atomic<long> left{0};
} // namespace FailingAllocation

#ifndef DOM_XML_TEST_SANITIZED
void* operator new(std::size_t size) {
    if (FailingAllocation::left.load(std::memory_order_relaxed) > 0 && --FailingAllocation::left == 0) {
        FailingAllocation::left = -1;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#endif

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

class DomXmlDocuments : public TrevaTest {
protected:
    QString writeFile(const QString& name, const QByteArray& content) {
        const QString path = QDir(programDir()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
};

TEST_F(DomXmlDocuments, CreatesDocumentWithDeclarationAndRoot) {
    const QDomDocument doc = CreateXMLDocument(q("treva"));
    const QDomProcessingInstruction declaration = doc.firstChild().toProcessingInstruction();
    ASSERT_FALSE(declaration.isNull());
    EXPECT_EQ(declaration.target(), q("xml"));
    EXPECT_EQ(declaration.data(), q(R"(version="1.0")"));
    EXPECT_EQ(doc.documentElement().tagName(), q("treva"));
    EXPECT_FALSE(doc.documentElement().hasChildNodes());
    EXPECT_EQ(CreateXMLDocument(q("Treva")).documentElement().tagName(), q("Treva"));
}

TEST_F(DomXmlDocuments, MalformedTextGivesErrorAndEmptyDocument) {
    QDomDocument doc = CreateXMLDocument(q("old"));
    QString text = q("<treva><a></treva>");
    const QString error = LoadXMLString(text, doc);
    EXPECT_TRUE(error.startsWith(q("XML error: "))) << error.toStdString();
    EXPECT_GT(error.size(), q("XML error: ").size());
    EXPECT_FALSE(doc.hasChildNodes());
}

TEST_F(DomXmlDocuments, RemovesDocumentTypeDeclarationInAnySpelling) {
    const struct {
        const char* declaration;
    } cases[] = {
        {"<!DOCTYPE treva>"},
        {"<!doctype treva>"},
        {"<!DocType treva>"},
        {R"(<!DOCTYPE treva SYSTEM "treva.dtd">)"},
        {R"(<!DOCTYPE treva PUBLIC "-//x//y" 'http://127.0.0.1:9/t>.dtd'>)"},
        {R"(<!DOCTYPE treva [ <!ENTITY e "x>y"> <!-- ] > --> <?pi > ?> <!ELEMENT treva ANY> ]>)"},
    };
    for (const auto& c : cases) {
        QString text =
            q("<?xml version=\"1.0\"?>\n<!-- lead -->") + q(c.declaration) + q("<treva><a>1</a></treva>");
        QDomDocument doc;
        EXPECT_EQ(LoadXMLString(text, doc), QString()) << c.declaration;
        EXPECT_FALSE(text.contains(q("doctype"), Qt::CaseInsensitive)) << c.declaration;
        EXPECT_TRUE(text.endsWith(q("<!-- lead --><treva><a>1</a></treva>"))) << text.toStdString();
        EXPECT_EQ(GetXMLValue(doc, q("treva/a")), q("1")) << c.declaration;
    }
}

TEST_F(DomXmlDocuments, KeepsDeclarationLookalikesInContent) {
    QString text = q("<treva><a><![CDATA[<!DOCTYPE x>]]></a><!-- <!DOCTYPE y> --></treva>");
    const QString original = text;
    QDomDocument doc;
    EXPECT_EQ(LoadXMLString(text, doc), QString());
    EXPECT_EQ(text, original);
    EXPECT_EQ(GetXMLValue(doc, q("treva/a")), q("<!DOCTYPE x>"));
}

TEST_F(DomXmlDocuments, RefusesUnterminatedDeclaration) {
    QString text = q(R"(<!DOCTYPE treva [ <!ENTITY a "b"> <treva/>)");
    QDomDocument doc;
    EXPECT_TRUE(LoadXMLString(text, doc).startsWith(q("XML error: ")));
    EXPECT_FALSE(doc.hasChildNodes());
}

// A reply must never make the program read a local file, whatever entity it declares.
TEST_F(DomXmlDocuments, ExternalEntitiesNeverReadLocalFiles) {
    const QString secretPath = writeFile(q("secret.txt"), "SECRET-CONTENT-42");
    const QString url = QUrl::fromLocalFile(secretPath).toString();
    const QString declarations[] = {
        q("<!DOCTYPE treva [<!ENTITY s SYSTEM \"%1\">]>").arg(url),
        q("<!DOCTYPE treva [<!ENTITY s SYSTEM \"%1\">]>").arg(secretPath),
        q("<!DOCTYPE treva [<!ENTITY % p SYSTEM \"%1\"> %p;]>").arg(url),
        q("<!DOCTYPE treva SYSTEM \"%1\">").arg(url),
    };
    for (const QString& declaration : declarations) {
        const QString xml =
            q("<?xml version=\"1.0\"?>") + declaration + q("<treva><a>&s;</a><b>ok</b></treva>");

        QString text = xml;
        QDomDocument doc;
        const QString error = LoadXMLString(text, doc);
        EXPECT_FALSE(error.contains(q("SECRET"))) << declaration.toStdString();
        EXPECT_FALSE(doc.toString().contains(q("SECRET"))) << declaration.toStdString();

        const QString filePath = writeFile(q("reply.xml"), xml.toUtf8());
        const QString fileError = LoadXMLFile(filePath, doc);
        EXPECT_TRUE(fileError.startsWith(q("XML error: "))) << declaration.toStdString();
        EXPECT_FALSE(fileError.contains(q("SECRET")));
        EXPECT_FALSE(doc.toString().contains(q("SECRET")));
    }
}

TEST_F(DomXmlDocuments, SavedDocumentLoadsFromFile) {
    QDomDocument doc = CreateXMLDocument(q("treva"));
    const QDomElement question = CreateXMLPath(doc, doc.documentElement(), q("body/question"));
    SetXMLValue(doc, question, q("term"), 0, q("Größe ΕΛΛΗΝΙΚΑ 日本語 <&>"));
    SetXMLValue(doc, question, q("lang"), 1, q("de\"en"));
    const QString path = writeFile(q("archive.xml"), doc.toByteArray());

    QDomDocument loaded;
    ASSERT_EQ(LoadXMLFile(path, loaded), QString());
    EXPECT_EQ(GetXMLValue(loaded, q("treva/body/question/term")), q("Größe ΕΛΛΗΝΙΚΑ 日本語 <&>"));
    EXPECT_EQ(GetXMLValue(loaded, q("treva/body/question/lang")), q("de\"en"));
}

TEST_F(DomXmlDocuments, FileInDeclaredEncodingLoads) {
    const QString path =
        writeFile(q("latin1.xml"), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><treva>Gr\xf6\xdf"
                                   "e</treva>");
    QDomDocument doc;
    ASSERT_EQ(LoadXMLFile(path, doc), QString());
    EXPECT_EQ(GetXMLValue(doc, q("treva")), q("Größe"));
}

// Found by fuzzing: Qt's parser took a NUL after the target of a processing instruction, and the
// document saved from it (with the NUL escaped) could not be loaded again. A file holding control
// characters that XML forbids is refused; a UTF-16 file, whose bytes hold NULs, still loads.
TEST_F(DomXmlDocuments, FileWithForbiddenControlCharactersIsRefused) {
    QDomDocument doc;
    static const char nulText[] = "<?xm\0\0?>\r\n<treva>x</treva>";
    const QString nul = writeFile(q("nul.xml"), QByteArray(nulText, sizeof(nulText) - 1));
    EXPECT_TRUE(LoadXMLFile(nul, doc).startsWith(q("XML error: ")));
    EXPECT_TRUE(doc.documentElement().isNull());
    const QString bell = writeFile(q("bell.xml"), "<treva>a\x07"
                                                  "b</treva>");
    EXPECT_TRUE(LoadXMLFile(bell, doc).startsWith(q("XML error: ")));
    // Qt takes a control character inside an attribute's name, which the archive's escape
    // turns into no name; texts are refused as files are.
    QString inName = q("<treva><prop ty\x02pe=\"term\">b</prop></treva>");
    EXPECT_TRUE(LoadXMLString(inName, doc).startsWith(q("XML error: ")));
    EXPECT_TRUE(doc.documentElement().isNull());

    QByteArray utf16("\xFF\xFE", 2);
    for (const QChar c : q("<?xml version=\"1.0\" encoding=\"UTF-16\"?><treva>Gr\u00f6\u00dfe</treva>")) {
        utf16.append(char(c.unicode() & 0xFF));
        utf16.append(char(c.unicode() >> 8));
    }
    ASSERT_EQ(LoadXMLFile(writeFile(q("utf16.xml"), utf16), doc), QString());
    EXPECT_EQ(GetXMLValue(doc, q("treva")), q("Größe"));
}

TEST_F(DomXmlDocuments, AnInstructionWhoseTargetIsNoNameIsRefused) {
    // Qt reads "<?x}?>" but writes it as "<?x} ?>", which it cannot read: a saved archive
    // would no longer load.
    QDomDocument doc;
    for (const char* text : {"<?x}?>\r\n<treva>x</treva>", "<treva><?x}?>x</treva>"}) {
        const QString file = writeFile(q("target.xml"), text);
        EXPECT_TRUE(LoadXMLFile(file, doc).startsWith(q("XML error: "))) << text;
        EXPECT_TRUE(doc.documentElement().isNull()) << text;
        QString xml = QString::fromLatin1(text);
        EXPECT_TRUE(LoadXMLString(xml, doc).startsWith(q("XML error: "))) << text;
    }
    // Instructions with proper targets, the declaration among them, still load.
    const QString good =
        writeFile(q("good.xml"), "<?xml version=\"1.0\"?><?style a?><treva><?x-y b?>x</treva>");
    ASSERT_EQ(LoadXMLFile(good, doc), QString());
    EXPECT_EQ(GetXMLValue(doc, q("treva")), q("x"));
}

// Archives are large: what is refused in a short file is refused anywhere in a long one, and a
// long prolog with characters of several bytes still loads.
TEST_F(DomXmlDocuments, LongFilesAreCheckedThroughout) {
    const QByteArray declaration = "<?xml version=\"1.0\"?>";
    const QByteArray filler(200000, 'a');
    const QByteArray longComment =
        "<!-- " + QByteArray(70000, 'a') + QString(q("ë")).repeated(70000).toUtf8() + " -->";
    const QByteArray nulInstruction("<?xy\0\0?>", 8);
    const struct {
        QByteArray content;
        const char* refusal; // none when the file loads
    } cases[] = {
        {declaration + longComment + "<!DOCTYPE treva><treva>x</treva>", "document type declarations"},
        {declaration + "<treva>" + filler + "<?x}?></treva>", "processing instruction"},
        {declaration + "<treva>" + QByteArray(100, 'a') + nulInstruction + filler + "</treva>",
         "control characters"},
        {declaration + "<treva>" + filler + nulInstruction + "</treva>", "control characters"},
        // within the first block of the check, in a file of many blocks, where Qt's parser takes it
        {declaration + "<treva ty\x02pe=\"term\">" + filler + "</treva>", "control characters"},
        {declaration + longComment + "<treva>x</treva>", nullptr},
        {declaration + "<treva>" + filler + "<?x-y b?></treva>", nullptr},
    };
    for (const auto& c : cases) {
        QDomDocument doc;
        const QString error = LoadXMLFile(writeFile(q("long.xml"), c.content), doc);
        if (c.refusal)
            EXPECT_TRUE(error.contains(q(c.refusal))) << error.toStdString() << " at " << &c - cases;
        else
            EXPECT_EQ(error, QString()) << &c - cases;
        EXPECT_EQ(doc.documentElement().isNull(), c.refusal != nullptr) << &c - cases;
    }
}

QByteArray Nested(int depth, const QByteArray& inner = "x") {
    return QByteArray("<a>").repeated(depth) + inner + QByteArray("</a>").repeated(depth);
}

// An element "a" with `count` attributes.
QByteArray Attributed(int count) {
    QByteArray element = "<a";
    for (int i = 1; i <= count; ++i)
        element += " x" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + '"';
    return element + "/>";
}

// Runs `load` on a thread of its own and waits for it until it has taken ten seconds of CPU time,
// which what a busy machine does beside it does not stretch (and, should it wait for something
// instead, a minute more on the wall clock): a check that fails must fail in seconds, not when the
// suite's time runs out. Empty when it did not end within that.
std::optional<QString> EndsInTime(std::function<QString()> load) {
    auto task = std::make_shared<std::packaged_task<QString()>>(std::move(load));
    std::future<QString> result = task->get_future();
    std::thread worker([task] { (*task)(); });
    clockid_t clock{};
    const bool clocked = pthread_getcpuclockid(worker.native_handle(), &clock) == 0;
    worker.detach();
    const double limit = 10 * SanitizerSlowdown;
    const QDeadlineTimer guard(qint64((limit + 60) * 1000));
    while (result.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        timespec used{};
        if ((clocked && clock_gettime(clock, &used) == 0 && double(used.tv_sec) >= limit) ||
            guard.hasExpired())
            return std::nullopt;
    }
    return result.get();
}

// Qt's DOM parses in time that grows with the square of the nesting and writes a tree back by
// recursion, and Qt's reader and every walk over an element's attributes take time that grows with
// the square of their number: a reply or an archive nested absurdly deep, or with an element of
// absurdly many attributes, is refused before it is parsed, at once, and one too large before it
// is read. What real documents hold (deep enough, many siblings, many attributes, markup-like text
// in comments, sections, instructions and values) is no nesting, no attribute, and loads.
TEST_F(DomXmlDocuments, DocumentsPastTheBoundsAreRefusedBeforeTheyAreParsed) {
    const QByteArray declaration = "<?xml version=\"1.0\"?>";
    const QByteArray markupInText =
        "<!-- " + QByteArray("<a>").repeated(600) + " --><![CDATA[" + QByteArray("<a>").repeated(600) +
        "]]><?pi " + QByteArray("<a>").repeated(600) + "?>" +
        QByteArray("<b v=\"x>\" w='y>'/>").repeated(600) + QByteArray("<c/>").repeated(100000) + "<d v=\"" +
        QByteArray("a=").repeated(1000) + "\" w='" + QByteArray("b=").repeated(1000) + "'>" +
        QByteArray("x=y ").repeated(1000) + "<!-- " + QByteArray(" z=1").repeated(1000) + " --><?pi" +
        QByteArray(" z=1").repeated(1000) + "?><![CDATA[" + QByteArray(" z=1").repeated(1000) + "]]></d>";
    const auto utf16 = [](const QByteArray& text) {
        const QString decoded = QString::fromUtf8(text);
        return QByteArray("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char*>(decoded.utf16()), decoded.size() * 2);
    };
    const struct {
        const char* name;
        QByteArray content;
        const char* refusal; // none when it loads
    } cases[] = {
        {"a million deep", declaration + Nested(1000000), "nested more than 512 levels"},
        {"one level too deep", declaration + Nested(513), "nested more than 512 levels"},
        {"as deep as may be", declaration + Nested(512), nullptr},
        {"deep in UTF-16", utf16(declaration + Nested(1000)), "nested more than 512 levels"},
        {"one attribute too many", declaration + "<treva>" + Attributed(257) + "</treva>",
         "has more than 256 attributes"},
        {"100,000 attributes", declaration + Attributed(100000), "has more than 256 attributes"},
        {"as many attributes as may be", declaration + "<treva>" + Attributed(256).repeated(100) + "</treva>",
         nullptr},
        {"attributes in UTF-16", utf16(declaration + "<treva>" + Attributed(257) + "</treva>"),
         "has more than 256 attributes"},
        {"markup-like text", declaration + "<treva>" + markupInText + "</treva>", nullptr},
        {"markup-like text in UTF-16", utf16(declaration + "<treva>" + markupInText + "</treva>"), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(q("bounds.xml"), c.content);
        std::optional<QString> fileError = EndsInTime([path] {
            QDomDocument doc;
            return LoadXMLFile(path, doc);
        });
        ASSERT_TRUE(fileError.has_value());
        QString text = c.content.startsWith("\xFF\xFE") ? QString() : QString::fromUtf8(c.content);
        std::optional<QString> textError = EndsInTime([loaded = text]() mutable {
            QDomDocument doc;
            return LoadXMLString(loaded, doc);
        });
        ASSERT_TRUE(textError.has_value());
        if (c.refusal) {
            EXPECT_TRUE(fileError->contains(q(c.refusal))) << fileError->toStdString();
            EXPECT_TRUE(text.isEmpty() || textError->contains(q(c.refusal))) << textError->toStdString();
        } else {
            EXPECT_EQ(*fileError, QString());
            EXPECT_TRUE(text.isEmpty() || textError->isEmpty()) << textError->toStdString();
        }
    }

    // Larger than any archive can be (the file holds no data: nothing is read).
    const QString large = writeFile(q("large.xml"), declaration + "<treva>");
    ASSERT_TRUE(QFile::resize(large, (qint64(1) << 30) + 1));
    QDomDocument doc;
    EXPECT_TRUE(LoadXMLFile(large, doc).contains(q("larger than 1 GiB")));
    EXPECT_TRUE(doc.documentElement().isNull());
}

// Qt's DOM takes a few hundred bytes for every node, however little the text spells it in: a text
// from outside holds at most MaxNodes nodes, counted in the pass that counts depth and attributes,
// before anything is parsed. Every kind of markup that makes a node counts (an end tag makes none,
// and a text lies between two markups), an attribute as the two nodes the DOM builds of it; one
// past the bound is refused at once and says why, and what lies at the bound loads whole.
TEST_F(DomXmlDocuments, ATextFromOutsideHoldsAtMostItsBoundOfNodesOfEveryKind) {
    const qsizetype inRoot = MaxNodes - 1;
    const struct {
        const char* name;
        QByteArray node;
        qsizetype counted;  // nodes the bound counts
        qsizetype children; // nodes the DOM gives the root
    } kinds[] = {
        {"empty elements", "<a/>", 1, 1},
        {"elements with a text and an end tag", "<a>x</a>", 1, 1},
        {"elements with an attribute", "<a b='c'/>", 3, 1},
        {"elements between texts", "x<a/>", 1, 2},
        {"comments", "<!---->", 1, 1},
        {"instructions", "<?a?>", 1, 1},
        {"character data sections", "<![CDATA[]]>", 1, 1},
        {"elements with empty attributes", "<a b=\"\" c=\"\" d=\"\"/>", 7, 1},
    };
    (void)TextElements::GetText(0, q("Miscellaneous"), q("XmlTooManyNodes"));
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::optional<QString> error =
            EndsInTime([text = QString::fromLatin1("<treva>" + kind.node.repeated(inRoot / kind.counted + 1) +
                                                   "</treva>")]() mutable {
                QDomDocument doc;
                const QString error = LoadXMLString(text, doc);
                return doc.documentElement().isNull() ? error : QStringLiteral("loaded");
            });
        ASSERT_TRUE(error.has_value());
        EXPECT_TRUE(error->startsWith(q("XML error: the document holds more than 1000000 nodes")))
            << error->toStdString();
    }
    // As many nodes as may be, of every kind, load, each where it stood.
    QByteArray atBound;
    qsizetype counted = 0;
    qsizetype children = 0;
    for (qsizetype n = 0;; ++n) {
        const auto& kind = kinds[n % std::size(kinds)];
        if (counted + kind.counted > inRoot)
            break;
        atBound += kind.node;
        counted += kind.counted;
        children += kind.children;
    }
    ASSERT_GT(counted, inRoot - 7);
    QString text = QString::fromLatin1("<treva>" + atBound + "</treva>");
    QDomDocument doc;
    EXPECT_EQ(LoadXMLString(text, doc), QString());
    EXPECT_EQ(doc.documentElement().childNodes().size(), children);
}

// 8 MB of elements that carry as many attributes as they may, on every road that reads XML from
// outside: each refused before the DOM is built, in the member's language, English and German;
// in a file too, which holds at most one node for every BytesPerFileNode bytes.
TEST_F(DomXmlDocuments, MegabytesOfAttributesAreRefusedInTheMembersLanguage) {
    QByteArray element = "<e";
    for (int k = 0; k < MaxAttributes; ++k)
        element += " a" + QByteArray::number(k) + "=\"\"";
    element += "/>";
    const QByteArray content =
        "<?xml version=\"1.0\"?><treva>" + element.repeated(8 * 1000 * 1000 / element.size()) + "</treva>";
    const QString path = writeFile(q("attributes.xml"), content);
    const struct {
        int language;
        const char* text;
        const char* file;
    } languages[] = {
        {0,
         "XML error: the document holds more than 1000000 nodes (elements, attributes and their values, "
         "comments, instructions and character data sections)",
         "XML error: the document holds more than 1000000 nodes"},
        {1,
         "XML error: das Dokument enthält mehr als 1000000 Knoten (Elemente, Attribute und ihre Werte, "
         "Kommentare, Verarbeitungsanweisungen und CDATA-Abschnitte)",
         "XML error: das Dokument enthält mehr als 1000000 Knoten"},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.language);
        TextElements::SetCurrentMenuLanguage(language.language);
        (void)TextElements::GetText(language.language, q("Miscellaneous"), q("XmlTooManyNodes"));
        const std::optional<QString> textError = EndsInTime([text = QString::fromLatin1(content)]() mutable {
            QDomDocument doc;
            bool pastBound = false;
            const QString error = LoadXMLString(text, doc, &pastBound);
            return doc.isNull() && pastBound ? error : QStringLiteral("not refused by a bound");
        });
        ASSERT_TRUE(textError.has_value());
        EXPECT_EQ(*textError, q(language.text));
        const std::optional<QString> fileError = EndsInTime([path] {
            QDomDocument doc;
            const QString error = LoadXMLFile(path, doc);
            return doc.isNull() ? error : QStringLiteral("loaded");
        });
        ASSERT_TRUE(fileError.has_value());
        EXPECT_TRUE(fileError->startsWith(q(language.file))) << fileError->toStdString();
    }
}

// A page that becomes XML only once it is cut and converted is counted before, by its nodes alone
// (its elements need not be closed, nor are its attributes bounded before it is XML), as a document's
// nodes are: elements, comments, instructions and sections one, an attribute two.
TEST_F(DomXmlDocuments, APageIsCountedByItsNodesAloneBeforeItIsConverted) {
    QByteArray many = "<td";
    for (int k = 0; k < 300; ++k)
        many += " a" + QByteArray::number(k) + "=x";
    many += ">";
    const QByteArray head = "<html><body>" + QByteArray("<br>").repeated(600) + many;
    const qsizetype left = MaxNodes - 2 - 600 - 1 - 2 * 300;
    const struct {
        const char* name;
        QByteArray page;
        bool tooMany;
    } cases[] = {
        {"at the bound", head + QByteArray("<x/>").repeated(left) + "</body></html>", false},
        {"an element more", head + QByteArray("<x/>").repeated(left + 1) + "</body></html>", true},
        {"a comment more", head + QByteArray("<x/>").repeated(left) + "<!---->", true},
        {"an attribute more", head + QByteArray("<x/>").repeated(left - 2) + "<x a=''/>", true},
        {"as many in end tags", head + QByteArray("</x>").repeated(2 * left), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!PageRefusal(QString::fromLatin1(c.page)).isEmpty(), c.tooMany);
    }
}

// A file, the member's own archive, holds at most one node for every BytesPerFileNode bytes, or
// MaxNodes where that is more: one node more is refused before it is parsed, as in a text, and
// says the file's bound.
TEST_F(DomXmlDocuments, AFileHoldsAtMostOneNodeForEveryFewBytes) {
    EXPECT_EQ(MaxFileNodes(0), MaxNodes);
    EXPECT_EQ(MaxFileNodes(BytesPerFileNode * MaxNodes), MaxNodes);
    EXPECT_EQ(MaxFileNodes(BytesPerFileNode * MaxNodes * 3), 3 * MaxNodes);
    // 16 bytes for every two nodes, twice MaxNodes of them and the root: at the bound.
    const qsizetype pairs = MaxNodes;
    QByteArray within = "<treva>" + QByteArray("<abcdefghi/><a/>").repeated(pairs) + "</treva>";
    ASSERT_EQ(2 * pairs + 1, MaxFileNodes(within.size()));
    // The same nodes in a byte less for each two.
    QByteArray past = "<treva>" + QByteArray("<abcdefgh/><a/>").repeated(pairs) + "</treva>";
    ASSERT_GT(2 * pairs + 1, MaxFileNodes(past.size()));
    const QString withinPath = writeFile(q("within.xml"), within);
    const QString pastPath = writeFile(q("past.xml"), past);
    within.clear();
    past.clear();
    (void)TextElements::GetText(0, q("Miscellaneous"), q("XmlTooManyNodes"));
    const std::optional<QString> refused = EndsInTime([pastPath] {
        QDomDocument doc;
        return LoadXMLFile(pastPath, doc);
    });
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->startsWith(
        q("XML error: the document holds more than %1 nodes").arg(MaxFileNodes(QFileInfo(pastPath).size()))))
        << refused->toStdString();
    // The parse asks whether to stop only once the bounds let it begin.
    const std::optional<QString> asked = EndsInTime([withinPath] {
        QDomDocument doc;
        int asked = 0;
        const QString error = LoadXMLFile(withinPath, doc, [&asked] { return ++asked > 0; });
        return asked > 0 ? QStringLiteral("begun") : error;
    });
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(*asked, q("begun"));
}

// Memory that runs out while a document is built ends no program: the load is refused like one
// past a bound, in the member's language, holds nothing of the half-built document, and the next
// load works. (The parse asks its stop at every piece it reads, where Qt's DOM is half built: the
// failure is raised there, as the allocator raises it.)
TEST_F(DomXmlDocuments, AnAllocationThatFailsDuringTheParseRefusesTheDocument) {
    QByteArray content = "<?xml version=\"1.0\"?><treva>";
    for (int i = 0; i < 20000; ++i)
        content += "<question id=\"" + QByteArray::number(i) + "\"><term>Kupplung</term></question>";
    content += "</treva>";
    const QString path = writeFile(q("archive.xml"), content);
    const struct {
        int language;
        const char* text;
    } languages[] = {
        {0, "XML error: the document is too large for the memory this computer has left"},
        {1, "XML error: das Dokument ist zu groß für den Speicher, der diesem Computer noch bleibt"},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.language);
        TextElements::SetCurrentMenuLanguage(language.language);
        // What Qt had built of the document when the exception ended its parse stays behind, as it
        // would in the program: in a child process, it goes with the child.
        const std::optional<QByteArray> refused = InChild(
            [&path] {
                QDomDocument doc = CreateXMLDocument(q("old"));
                int pieces = 0;
                const QString error = LoadXMLFile(path, doc, [&pieces]() -> bool {
                    if (++pieces == 2)
                        throw std::bad_alloc();
                    return false;
                });
                return (error + '\n' + QString::number(pieces) + (doc.isNull() ? " null" : " kept")).toUtf8();
            },
            int(10000 * SanitizerSlowdown));
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(*refused, (q(language.text) + "\n2 null").toUtf8());
        QDomDocument doc = CreateXMLDocument(q("old"));
        EXPECT_EQ(LoadXMLFile(path, doc), QString());
        EXPECT_EQ(doc.documentElement().childNodes().size(), 20000);
    }
}

// A text (a reply) the computer has no memory left to build is refused as a file is: in the
// member's language, as one past a bound, with nothing of the half-built document kept; the next
// load works. The allocator refuses an allocation of Qt's DOM halfway through the parse, as it does
// where memory runs out (in a child, which the half-built document goes with).
TEST_F(DomXmlDocuments, ATextTheMemoryCannotHoldIsRefusedLikeOnePastABound) {
#ifdef DOM_XML_TEST_SANITIZED
    GTEST_SKIP() << "the sanitizer's allocator stands in for the one this test fails";
#endif
    QByteArray content = "<?xml version=\"1.0\"?><treva><header/><body>";
    for (int i = 0; i < 20000; ++i)
        content += "<question id=\"" + QByteArray::number(i) + "\"><term>Kupplung</term></question>";
    content += "</body></treva>";
    const struct {
        int language;
        const char* text;
    } languages[] = {
        {0, "XML error: the document is too large for the memory this computer has left"},
        {1, "XML error: das Dokument ist zu groß für den Speicher, der diesem Computer noch bleibt"},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.language);
        TextElements::SetCurrentMenuLanguage(language.language);
        (void)TextElements::GetText(language.language, q("Miscellaneous"), q("XmlTooLargeToHold"));
        const std::optional<QByteArray> refused = InChild(
            [&content] {
                QString text = QString::fromLatin1(content);
                QDomDocument doc = CreateXMLDocument(q("old"));
                bool pastBound = false;
                // The document takes some 60,000 allocations.
                FailingAllocation::left = 30000;
                const QString error = LoadXMLString(text, doc, &pastBound);
                const bool failed = FailingAllocation::left < 0;
                FailingAllocation::left = 0;
                return (error + '\n' + (pastBound ? "past" : "not past") +
                        (doc.isNull() ? " null" : " kept") + (failed ? " failed" : " not failed"))
                    .toUtf8();
            },
            int(20000 * SanitizerSlowdown));
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(*refused, (q(language.text) + "\npast null failed").toUtf8());
    }
    TextElements::SetCurrentMenuLanguage(0);
    QString text = QString::fromLatin1(content);
    QDomDocument doc;
    EXPECT_EQ(LoadXMLString(text, doc), QString());
    EXPECT_EQ(doc.documentElement().firstChildElement("body").childNodes().size(), 20000);
}

// A member's own archive of 55,000 questions, 59 MB as the program writes it, is far within the
// bounds of a file: its parse begins (and is stopped at once here, where only the bounds are
// asked about).
TEST_F(DomXmlDocuments, AnArchiveOf55000QuestionsPassesTheBoundsOfAFile) {
    QByteArray archive = ArchiveOfQuestions(55000);
    ASSERT_GT(archive.size(), 59 * 1000 * 1000);
    ASSERT_LT(archive.size(), 60 * 1000 * 1000);
    const QString path = writeFile(q("MyQuestions.xml"), archive);
    archive.clear();
    // The parse asks whether to stop only once the bounds let it begin.
    const std::optional<QString> asked = EndsInTime([path] {
        QDomDocument doc;
        int asked = 0;
        const QString error = LoadXMLFile(path, doc, [&asked] { return ++asked > 0; });
        return asked > 0 ? QStringLiteral("begun") : error;
    });
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(*asked, q("begun"));
}

// The bound a text passes first, read one character at a time: 'd' for depth, 'a' for attributes,
// or none. What a comment, a section, an instruction or a declaration holds, and what a quoted
// value holds, is no markup; an end tag closes one level; a start tag not ended by "/>" opens one.
char PassedBoundReadCharByChar(const QString& text) {
    const auto passed = [&text](qsizetype pos, const char* closing) {
        const qsizetype at = pos > text.size() ? -1 : text.indexOf(QLatin1String(closing), pos);
        return at < 0 ? text.size() : at + qsizetype(qstrlen(closing));
    };
    const auto startsAt = [&text](qsizetype pos, const char* what) {
        return QStringView(text).mid(pos).startsWith(QLatin1String(what));
    };
    int depth = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype open = text.indexOf(u'<', i);
        if (open < 0)
            return 0;
        i = open + 1;
        if (startsAt(i, "!--")) {
            i = passed(i + 3, "-->");
        } else if (startsAt(i, "![CDATA[")) {
            i = passed(i + 8, "]]>");
        } else if (startsAt(i, "?")) {
            i = passed(i + 1, "?>");
        } else if (startsAt(i, "!")) {
            i = passed(i, ">");
        } else if (startsAt(i, "/")) {
            depth = std::max(depth - 1, 0);
            i = passed(i, ">");
        } else {
            QChar quote;
            int attributes = 0;
            for (; i < text.size() && (!quote.isNull() || text[i] != u'>'); ++i) {
                if (quote.isNull() && (text[i] == u'"' || text[i] == u'\''))
                    quote = text[i];
                else if (!quote.isNull() && text[i] == quote)
                    quote = QChar();
                else if (quote.isNull() && text[i] == u'=' && ++attributes > 256)
                    return 'a';
            }
            if (i < text.size() && text[i - 1] != u'/' && ++depth > 512)
                return 'd';
            ++i;
        }
    }
    return 0;
}

// The bounds are counted in one quick pass before a document is parsed: on documents of every
// kind of markup, well-formed or broken off anywhere, near both bounds, that pass refuses exactly
// what a reading of one character at a time finds past a bound, read from a text or from a file.
TEST_F(DomXmlDocuments, TheBoundsRefuseWhatAReadingCharacterByCharacterFindsPastThem) {
    QRandomGenerator random(79);
    const auto pick = [&random](const QList<QByteArray>& from) {
        return from[random.bounded(int(from.size()))];
    };
    const QList<QByteArray> inValues = {"", "x", ">", "=", "/", "'", "\"", "<a>", "ä€", "/>", "a=b"};
    const QList<QByteArray> inMarkup = {"",  "<a>", "<a x='1'>", "-", "--", "->", "]",    "]]", "]>",
                                        "?", "? >", ">",         "=", "'",  "\"", "<!--", "ä"};
    const auto tag = [&]() {
        QByteArray tag = "<a";
        // A few attributes, any of them odd, or about as many as may be, well quoted.
        const bool many = random.bounded(4) == 0;
        const int attributes = many ? 250 + random.bounded(10) : random.bounded(3);
        for (int n = 0; n < attributes; ++n) {
            const QByteArray value = pick(inValues);
            const QByteArray quote =
                value.contains('"') || (!value.contains('\'') && random.bounded(2)) ? "'" : "\"";
            tag += !many && random.bounded(5) == 0 ? " x" + value : " x=" + quote + value + quote;
        }
        return tag + (random.bounded(3) == 0 ? "/>" : ">");
    };
    const auto piece = [&]() -> QByteArray {
        switch (random.bounded(10)) {
        case 0:
            return "<!-- " + pick(inMarkup) + pick(inMarkup) + " -->";
        case 1:
            return "<![CDATA[" + pick(inMarkup) + pick(inMarkup) + "]]>";
        case 2:
            return "<?pi " + pick(inMarkup) + pick(inMarkup) + "?>";
        case 3:
            return "<!ENTITY " + pick(inMarkup) + ">";
        case 4:
            return "</a>";
        case 5:
            return QByteArray("</a>").repeated(random.bounded(300));
        case 6:
            return tag().repeated(random.bounded(300));
        case 7:
            return pick(inValues) + pick(inMarkup);
        default:
            return tag();
        }
    };
    QSet<char> outcomes;
    for (int sample = 0; sample < 400; ++sample) {
        QByteArray content;
        for (int n = 1 + random.bounded(12); n > 0; --n)
            content += piece();
        // Broken off anywhere, in the middle of any markup.
        if (random.bounded(3) == 0)
            content.truncate(random.bounded(int(content.size()) + 1));
        const QString text = QString::fromUtf8(content);
        const char expected = PassedBoundReadCharByChar(text);
        outcomes.insert(expected);
        const auto refusal = [](const QString& error) -> char {
            return error.contains(q("nested more than 512 levels")) ? 'd'
                   : error.contains(q("more than 256 attributes"))  ? 'a'
                                                                    : 0;
        };
        // Each load is waited for a bounded time: a pass that never ends fails here in seconds.
        const std::optional<QString> fromText = EndsInTime([loaded = text]() mutable {
            QDomDocument doc;
            return LoadXMLString(loaded, doc);
        });
        ASSERT_TRUE(fromText.has_value()) << content.left(2000).toStdString();
        ASSERT_EQ(refusal(*fromText), expected) << content.left(2000).toStdString();
        if (sample % 4 == 0) {
            const QString path = writeFile(q("bounds.xml"), content);
            const std::optional<QString> fromFile = EndsInTime([path] {
                QDomDocument doc;
                return LoadXMLFile(path, doc);
            });
            ASSERT_TRUE(fromFile.has_value()) << content.left(2000).toStdString();
            ASSERT_EQ(refusal(*fromFile), expected) << content.left(2000).toStdString();
        }
    }
    // The documents reach both bounds and stay within them.
    EXPECT_EQ(outcomes, QSet<char>({0, 'a', 'd'}));
}

// An archive may declare any encoding the parser knows, and the parser reads its markup in that
// encoding: the bounds hold in the text it reads, whatever the bytes look like. Spelled so, a byte
// of "<" or "=" may be no character of the markup and the markup hold no such byte: UTF-7 writes
// the whole text as one run of Base64, EBCDIC writes "<" as the byte of an ASCII "L" (after a
// declaration in ASCII: the parser decodes the bytes again once it reads which encoding they are
// in). What lies at a bound loads, and is read as the markup it spells.
TEST_F(DomXmlDocuments, BoundsHoldInTheTextAnArchivesDeclaredEncodingSpells) {
    const auto declared = [](const char* encoding) {
        return QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>";
    };
    const auto utf7 = [&](const QByteArray& markup) {
        const QString text = QString::fromLatin1(markup);
        QByteArray bigEndian;
        for (const QChar c : text)
            bigEndian += char(c.unicode() >> 8) + QByteArray(1, char(c.unicode() & 0xFF));
        return declared("UTF-7") + '+' + bigEndian.toBase64(QByteArray::OmitTrailingEquals) + '-';
    };
    const auto ebcdic = [&](const QByteArray& markup) {
        QStringEncoder encoder("IBM037");
        return declared("IBM037") + QByteArray(encoder.encode(QString::fromLatin1(markup)));
    };
    const auto utf16 = [&](const QByteArray& markup) {
        const QString text = QString::fromLatin1(declared("UTF-16") + markup);
        return QByteArray("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    };
    const struct {
        const char* name;
        QByteArray content;
        const char* refusal; // none when it loads
        int attributes;      // of the root, when it loads
        int depth;           // of the root's elements, when it loads
    } cases[] = {
        {"UTF-7, 20,000 deep", utf7(Nested(20000)), "nested more than 512 levels", 0, 0},
        {"UTF-7, as deep as may be", utf7(Nested(512)), nullptr, 0, 512},
        {"UTF-7, one attribute too many", utf7(Attributed(257)), "has more than 256 attributes", 0, 0},
        {"UTF-7, as many attributes as may be", utf7(Attributed(256)), nullptr, 256, 1},
        {"IBM037, 20,000 deep", ebcdic(Nested(20000)), "nested more than 512 levels", 0, 0},
        {"IBM037, as deep as may be", ebcdic(Nested(512)), nullptr, 0, 512},
        {"IBM037, one attribute too many", ebcdic(Attributed(257)), "has more than 256 attributes", 0, 0},
        {"IBM037, as many attributes as may be", ebcdic(Attributed(256)), nullptr, 256, 1},
        {"UTF-16, 20,000 deep", utf16(Nested(20000)), "nested more than 512 levels", 0, 0},
        {"UTF-16, as deep as may be", utf16(Nested(512)), nullptr, 0, 512},
        {"UTF-16, one attribute too many", utf16(Attributed(257)), "has more than 256 attributes", 0, 0},
        {"UTF-16, as many attributes as may be", utf16(Attributed(256)), nullptr, 256, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(q("declared.xml"), c.content);
        // The error, or what loaded: the root's name, its number of attributes and its depth.
        const std::optional<QString> loaded = EndsInTime([path] {
            QDomDocument doc;
            const QString error = LoadXMLFile(path, doc);
            if (!error.isEmpty())
                return error;
            int depth = 0;
            for (QDomElement e = doc.documentElement(); !e.isNull(); e = e.firstChildElement())
                ++depth;
            const QDomElement root = doc.documentElement();
            return QStringLiteral("%1 %2 %3").arg(root.tagName()).arg(root.attributes().count()).arg(depth);
        });
        ASSERT_TRUE(loaded.has_value());
        if (c.refusal)
            EXPECT_TRUE(loaded->contains(q(c.refusal))) << loaded->toStdString();
        else
            EXPECT_EQ(*loaded, QStringLiteral("a %1 %2").arg(c.attributes).arg(c.depth));
    }
}

// The start's parse of a large archive stops soon after it is asked to (the session ends): it
// reads no further and fails, leaving no document.
TEST_F(DomXmlDocuments, AFileParseAskedToStopEndsAsAFailure) {
    const QByteArray archive = "<?xml version=\"1.0\"?><treva><body>" +
                               QByteArray("<question><term>Kupplung</term></question>").repeated(100000) +
                               "</body></treva>";
    const QString path = writeFile(q("large.xml"), archive);
    int asked = 0;
    QDomDocument doc;
    const QString error = LoadXMLFile(path, doc, [&asked] { return ++asked > 2; });
    EXPECT_TRUE(error.startsWith(q("XML error: "))) << error.toStdString();
    EXPECT_TRUE(doc.documentElement().isNull());
    const int stopped = asked;

    asked = 0;
    EXPECT_EQ(LoadXMLFile(path, doc, [&asked] { return ++asked < 0; }), QString());
    EXPECT_EQ(doc.documentElement().firstChildElement().childNodes().size(), 100000);
    // The whole file is asked for in many pieces; the stopped parse asked for none after its stop.
    EXPECT_GT(asked, 50);
    EXPECT_LE(stopped, 4);
}

TEST_F(DomXmlDocuments, MissingOrBrokenFileGivesError) {
    QDomDocument doc = CreateXMLDocument(q("old"));
    EXPECT_TRUE(LoadXMLFile(QDir(programDir()).filePath(q("none.xml")), doc).startsWith(q("XML error: ")));
    EXPECT_FALSE(doc.hasChildNodes());

    const QString broken = writeFile(q("broken.xml"), "<treva><body>");
    EXPECT_TRUE(LoadXMLFile(broken, doc).startsWith(q("XML error: ")));
    EXPECT_FALSE(doc.hasChildNodes());
}

TEST_F(DomXmlDocuments, EncodesControlCharacters) {
    const struct {
        QString text;
        QString encoded;
    } cases[] = {
        {q("a&#1;b"), q("a[_1_]b")},
        {q("a") + QChar(1) + q("b"), q("a[_1_]b")},
        {q("&#x1F;"), q("[_31_]")},
        {q("&#x1B;&#27;") + QChar(27), q("[_27_][_27_][_27_]")},
        {q("&#0;&#x0;") + QChar(0), q("[_0_][_0_][_0_]")},
        {q("&#x1f;"), q("&#x1f;")}, // lower-case hex
        {q("&#01;"), q("&#01;")},   // leading zero
        {q("&#X1F;"), q("&#X1F;")}, // upper-case X
        {q("\t\n\r&#9;&#10;&#13;&#xD;"), q("\t\n\r&#9;&#10;&#13;&#xD;")},
        {q("&#32; &#127;"), q("&#32; &#127;")},
        {q("a") + QChar(0xFFFE) + q("b") + QChar(0xFFFF) + q("c"), q("abc")},
        {q("[_7_]"), q("[_7_]")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeInvalidXMLChars(c.text), c.encoded) << c.text.toStdString();
    // An archive keeps the two characters escaped, and the decoder gives them back.
    const QString nonCharacters = q("a") + QChar(0xFFFE) + q("b") + QChar(0xFFFF) + q("c&#1;");
    EXPECT_EQ(EncodeInvalidXMLChars(nonCharacters, NonCharacters::Escape), q("a[_65534_]b[_65535_]c[_1_]"));
    EXPECT_EQ(DecodeInvalidXMLChars(EncodeInvalidXMLChars(nonCharacters, NonCharacters::Escape)),
              q("a") + QChar(0xFFFE) + q("b") + QChar(0xFFFF) + q("c") + QChar(1));

    EXPECT_EQ(EscapeCharCode(q("&#5;") + QChar(5) + q("&#x5;&#6;"), 5), q("[_5_][_5_][_5_]&#6;"));
}

// The encoder works in one pass; it must give exactly what the escape of every code in turn,
// followed by the removal of U+FFFE and U+FFFF, gives. Texts strung together from pieces that make
// or break a reference (with a fixed seed, so every run checks the same texts) compare the two.
TEST_F(DomXmlDocuments, EncodingInOnePassEqualsEscapingCodeByCode) {
    // Reference-like runs in every spelling, with or without their ";", and single pieces: raw
    // characters, the escape's brackets and parts of references.
    const QStringList prefixes = {q("&#"), q("&#x"), q("&#X"), q("&")};
    const QStringList digits = {q("0"),  q("1"),  q("2"),  q("7"),  q("9"),
                                q("27"), q("31"), q("1F"), q("1f"), q("B")};
    const QStringList pieces = {q("&"),    q("#"),    q("x"),        q(";"),       q("a"),
                                q("[_"),   q("_]"),   q("\t\n\r"),   QChar(0),     QChar(1),
                                QChar(27), QChar(31), QChar(0xFFFE), QChar(0xFFFF)};
    const auto codeByCode = [](QString text) {
        for (int code = 0; code <= 31; ++code) {
            if (code != 9 && code != 10 && code != 13)
                text = EscapeCharCode(text, code);
        }
        text.remove(QChar(0xFFFE));
        text.remove(QChar(0xFFFF));
        return text;
    };
    quint32 state = 12345;
    const auto next = [&state](quint32 bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % bound;
    };
    int changed = 0;
    for (int sample = 0; sample < 20000; ++sample) {
        QString text;
        const quint32 length = next(16);
        for (quint32 i = 0; i < length; ++i) {
            if (next(2) == 0) {
                text += prefixes.at(next(quint32(prefixes.size())));
                for (quint32 d = next(3); d > 0; --d)
                    text += digits.at(next(quint32(digits.size())));
                if (next(4) != 0)
                    text += u';';
            } else {
                text += pieces.at(next(quint32(pieces.size())));
            }
        }
        const QString expected = codeByCode(text);
        ASSERT_EQ(EncodeInvalidXMLChars(text), expected) << sample;
        // Escapes made from references, not from raw characters, so that both kinds are checked.
        changed += expected.count(q("_]")) > text.count(q("_]")) + text.count(QChar(1)) +
                                                 text.count(QChar(27)) + text.count(QChar(31)) +
                                                 text.count(QChar(0));
    }
    EXPECT_GT(changed, 5000) << "the texts must hold references to replace";
    for (int code = 0; code <= 40; ++code) {
        const QString forms = QStringLiteral("&#%1;&#x%2;&#x%3;&#0%1;")
                                  .arg(code)
                                  .arg(code, 0, 16)
                                  .arg(QString::number(code, 16).toUpper()) +
                              QChar(code);
        EXPECT_EQ(EncodeInvalidXMLChars(forms), codeByCode(forms)) << code;
    }
}

TEST_F(DomXmlDocuments, DecodesEscapes) {
    const struct {
        QString text;
        QString decoded;
    } cases[] = {
        {q("[_31_]"), QString(QChar(31))},
        {q("a[_1_]b"), q("a") + QChar(1) + q("b")},
        {q("[_0_]"), q("\r")},
        {q("[_7_]"), QString(QChar(7))}, // the scheme has no escape for its own brackets
        {q("[_9_][_10_][_13_][_32_][_07_]"), q("[_9_][_10_][_13_][_32_][_07_]")},
        {q("[_1_][_"), QString(QChar(1)) + q("[_")},
        {q("[_65534_][_65535_]"), QString(QChar(0xFFFE)) + QChar(0xFFFF)},
        {q("[_065534_][_65533_][_65536_][_655340_]"), q("[_065534_][_65533_][_65536_][_655340_]")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeInvalidXMLChars(c.text), c.decoded) << c.text.toStdString();
}

// The decoder reads the text once, and gives what replacing each escape in turn gives, for every
// arrangement of escapes, their pieces and lookalikes.
TEST_F(DomXmlDocuments, DecodingInOnePassEqualsReplacingEscapeByEscape) {
    const QStringList pieces = {q("[_1_]"),     q("[_31_]"),    q("[_0_]"), q("[_27_]"), q("[_"),  q("_]"),
                                q("["),         q("_"),         q("]"),     q("0"),      q("1"),   q("3"),
                                q("7"),         q("9"),         q("10"),    q("13"),     q("31"),  q("32"),
                                q("07"),        q("+1"),        q(" "),     q("\u0661"), QChar(1), QChar(13),
                                q("[_65534_]"), q("[_65535_]"), q("65534"), q("6553")};
    const auto escapeByEscape = [](QString text) {
        for (int code = 0; code <= 31; ++code)
            if (code != 9 && code != 10 && code != 13)
                text.replace(QStringLiteral("[_%1_]").arg(code), QChar(code == 0 ? u'\r' : char16_t(code)));
        text.replace(q("[_65534_]"), QChar(0xFFFE));
        text.replace(q("[_65535_]"), QChar(0xFFFF));
        return text;
    };
    quint32 state = 54321;
    const auto next = [&state](quint32 bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % bound;
    };
    int changed = 0;
    for (int sample = 0; sample < 20000; ++sample) {
        QString text;
        for (quint32 i = next(12); i > 0; --i)
            text += pieces.at(next(quint32(pieces.size())));
        const QString expected = escapeByEscape(text);
        ASSERT_EQ(DecodeInvalidXMLChars(text), expected) << text.toStdString();
        changed += expected != text;
    }
    EXPECT_GT(changed, 1000) << "the texts must hold escapes to replace";
}

// A text of a reply or an archive, escapes and all, is decoded in time that grows with its length,
// never with its square: eight times as much costs about eight times as much, where replacing
// escape by escape, moving the rest of the text each time, costs thirty times as much or more.
TEST_F(DomXmlDocuments, DecodingCostGrowsWithTheTextOnly) {
    const auto decoding = [](int escapes) {
        return [escapes]() -> CostWork {
            return [text = q("a[_1_]").repeated(escapes)] { DecodeInvalidXMLChars(text); };
        };
    };
    constexpr double bound = 20.0;
    EXPECT_LT(CostGrowth(decoding(25000), decoding(200000), bound), bound);
}

// A reply with control characters becomes loadable once escaped, and its texts come back whole
// through the decoder.
TEST_F(DomXmlDocuments, EscapedReplyParsesAndDecodes) {
    QString reply = q("<?xml version=\"1.0\"?><treva><t>a&#1;b") + QChar(0x1F) + q("c</t></treva>");
    QDomDocument doc;
    EXPECT_TRUE(LoadXMLString(reply, doc).startsWith(q("XML error: ")));

    reply = EncodeInvalidXMLChars(reply);
    ASSERT_EQ(LoadXMLString(reply, doc), QString());
    const QString stored = GetXMLValue(doc, q("treva/t"));
    EXPECT_EQ(stored, q("a[_1_]b[_31_]c"));
    EXPECT_EQ(DecodeInvalidXMLChars(stored), q("a") + QChar(1) + q("b") + QChar(0x1F) + q("c"));
}

} // namespace
