#include "common/XmlWriter.h"

#include "common/DOM_XML_parser.h"
#include "tests/support/CostGrowth.h"
#include "tests/support/TrevaTest.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QTextStream>

#include <functional>

namespace {

QDomDocument Parsed(const QString& text) {
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(text)) << text.toStdString();
    return doc;
}

QString QtText(const QDomNode& node) {
    QString text;
    QTextStream stream(&text);
    node.save(stream, -1);
    return text;
}

class XmlWriterTest : public TrevaTest {};

// What Qt's own writer wrote before must read as it did: the same text for every kind of node and
// every character it escapes, for a whole document and for one element of it.
TEST_F(XmlWriterTest, WritesWhatQtsWriterWrites) {
    const QStringList documents = {
        "<treva/>",
        "<?xml version=\"1.0\"?><treva><header><type>Treva questions database</type></header><body/></treva>",
        "<a>text with &lt; &amp; &gt; ]]&gt; \" ' and \xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80</a>",
        "<a x=\"1 &lt; 2 &amp; &quot;q&quot; 'apostrophe' > ]]&gt; &#x9;tab&#xa;line&#xd;cr\" y=\"\"/>",
        "<a>line\r\nend&#xd;&#xd;\n</a>",
        "<a>mixed <b>bold</b> tail<c/>after</a>",
        "<a><!--a comment--><b/><!--ends with -x- --></a>",
        "<a>before<!--between-->after</a>",
        "<a><![CDATA[<raw> & ]] stuff]]>text</a>",
        "<?pi some data?><a><?inner x=\"1\"?>text<?inner?></a><!--after the root-->",
        "<a>\n  <b>indented by hand</b>\n</a>",
    };
    for (const QString& text : documents) {
        const QDomDocument doc = Parsed(text);
        EXPECT_EQ(XmlWriter::Text(doc), doc.toString(-1)) << text.toStdString();
        const QDomElement root = doc.documentElement();
        EXPECT_EQ(XmlWriter::Text(root), QtText(root)) << text.toStdString();
        const QDomNode inner = root.firstChild();
        EXPECT_EQ(XmlWriter::Text(inner), QtText(inner)) << text.toStdString();
    }
}

// Texts the program puts into documents itself: whatever a scraped page or a member typed.
TEST_F(XmlWriterTest, WrittenTextsReadBackAsTheyWere) {
    const QStringList texts = {
        "<<<>>>&&&\"\"\"'''",           "]]>", "a\r\nb\rc\nd\te", "  leading and trailing  ",
        QString::fromUtf8("Grüße € 😀"),
    };
    for (const QString& value : texts) {
        QDomDocument doc;
        QDomElement root = doc.createElement("treva");
        doc.appendChild(root);
        root.setAttribute("value", value);
        root.appendChild(doc.createTextNode(value));
        const QDomDocument back = Parsed(XmlWriter::Text(doc));
        EXPECT_EQ(back.documentElement().attribute("value"), value);
        EXPECT_EQ(back.documentElement().text(), value);
    }
}

TEST_F(XmlWriterTest, TheDeclarationNamesUtf8) {
    const struct {
        const char* declaration;
        const char* written;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "<?xml version='1.0' encoding=\"UTF-8\"?>\n"},
        {"<?xml version='1.0' encoding = 'utf-16' standalone='yes'?>",
         "<?xml version='1.0' encoding=\"UTF-8\" standalone='yes'?>\n"},
        {"<?xml version=\"1.0\"?>", "<?xml version='1.0'?>\n"},
    };
    for (const auto& c : cases) {
        const QDomDocument doc = Parsed(QString(c.declaration) + "<a>x</a>");
        EXPECT_EQ(XmlWriter::Text(doc), QString(c.written) + "<a>x</a>") << c.declaration;
    }
}

// Qt's writer recurses once per level and ends a deep document in a crashed program.
TEST_F(XmlWriterTest, WritesADeepDocumentWithoutRecursion) {
    const int depth = 100000;
    QDomDocument doc;
    // Built from the inside out: Qt's appendChild walks up to the document.
    QDomNode inner = doc.createTextNode("<");
    for (int i = 0; i < depth; ++i) {
        QDomElement outer = doc.createElement("d");
        outer.appendChild(inner);
        inner = outer;
    }
    doc.appendChild(inner);
    const QString written = XmlWriter::Text(doc);
    EXPECT_EQ(written, QString("<d>").repeated(depth) + "&lt;" + QString("</d>").repeated(depth));
}

// An element with more attributes than a loaded document may carry is read through Qt's own text
// of its start tag: it reads back with every attribute as it was, escapes included.
TEST_F(XmlWriterTest, AnElementOfManyAttributesReadsBackAsItWas) {
    for (const int count : {10, 5000}) {
        SCOPED_TRACE(count);
        QDomDocument doc;
        QDomElement root = doc.createElement("treva");
        doc.appendChild(root);
        QDomElement many = doc.createElement("many");
        for (int i = 0; i < count; ++i)
            many.setAttribute(QStringLiteral("a%1").arg(i), QStringLiteral("<%1> & \"%1\"\t\r\n]]>").arg(i));
        root.appendChild(many);
        many.appendChild(doc.createTextNode("text"));
        root.appendChild(doc.createElement("after"));

        const QDomDocument back = Parsed(XmlWriter::Text(doc));
        const QDomElement read = back.documentElement().firstChildElement();
        EXPECT_EQ(read.tagName(), "many");
        EXPECT_EQ(read.text(), "text");
        EXPECT_EQ(read.attributes().count(), count);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(read.attribute(QStringLiteral("a%1").arg(i)),
                      many.attribute(QStringLiteral("a%1").arg(i)));
        EXPECT_EQ(read.nextSiblingElement().tagName(), "after");
    }
}

// The writer's cost grows with what it writes, never with its square: an archive of many questions,
// elements nested as deep as the loader takes them and elements of as many attributes as it takes
// are written in time proportional to their size. Work eight times larger costs about eight times as much (up
// to twice that where the larger work no longer fits the processor's caches); a writer that walked an
// element's attributes from the start for each of them, or copied what it wrote at each closing
// tag, costs sixty-four times as much or more, and is stopped long before.
TEST_F(XmlWriterTest, CostGrowsWithTheSizeOfTheDocumentOnly) {
    // Documents as the program reads them: through the loader, within its bounds (null otherwise).
    const auto loaded = [](QString xml) {
        QDomDocument doc;
        if (!DOM_XML_parser::LoadXMLString(xml, doc).isEmpty())
            doc.clear();
        return doc;
    };
    const auto archive = [&loaded](int questions) {
        const QString question = QStringLiteral(
            "<question status=\"open\" asker_id=\"4711\" asker_name=\"Anna &amp; Bert\">"
            "<treva_id>%1</treva_id><term>heart &lt;organ&gt;</term>"
            "<context>a sound \"heart\" &amp; a warm one\r\nsecond line</context>"
            "<source_lang>eng</source_lang><target_lang>deu</target_lang><charset>utf-16</charset>"
            "<answers><answer><reply_id>r%1</reply_id><answerer_name>Carl</answerer_name>"
            "<answer_term>Herz</answer_term><answer_explanation>The organ &amp; more.</answer_explanation>"
            "<votes><vote><voter_name>Dora</voter_name><agreement>agree</agreement></vote></votes>"
            "</answer></answers></question>");
        QString xml = QStringLiteral("<?xml version=\"1.0\"?><treva><header><type>Treva questions database"
                                     "</type></header><body>");
        for (int i = 0; i < questions; ++i)
            xml += question.arg(i);
        return loaded(xml + QStringLiteral("</body></treva>"));
    };
    // Nests side by side, each as deep as the loader takes a document: every closing tag of a nest
    // comes after all of it was written.
    const auto nests = [&loaded](int count) {
        const int depth = DOM_XML_parser::MaxDepth - 2;
        const QString nest = QStringLiteral("<question_of_a_member_with_its_answers>").repeated(depth) +
                             QStringLiteral("term") +
                             QStringLiteral("</question_of_a_member_with_its_answers>").repeated(depth);
        return loaded(QStringLiteral("<treva>") + nest.repeated(count) + QStringLiteral("</treva>"));
    };
    // Elements with as many attributes as an element read may hold.
    const auto attributes = [&loaded](int count) {
        QString element = QStringLiteral("<question");
        for (int i = 0; i < DOM_XML_parser::MaxAttributes; ++i)
            element += QStringLiteral(" a%1=\"v&amp;%1\"").arg(i);
        element += QStringLiteral("/>");
        return loaded(QStringLiteral("<treva>") + element.repeated(count) + QStringLiteral("</treva>"));
    };
    const struct {
        const char* name;
        std::function<QDomDocument(int)> document;
        int small;
    } cases[] = {
        {"an archive", archive, 250},
        {"elements nested as deep as a document is read", nests, 8},
        {"elements with as many attributes as a document read may hold", attributes, 10},
    };
    constexpr double bound = 32.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto writing = [&c](int count) {
            return [&c, count]() -> CostWork { return [doc = c.document(count)] { XmlWriter::Text(doc); }; };
        };
        ASSERT_FALSE(c.document(8 * c.small).documentElement().isNull());
        EXPECT_LT(CostGrowth(writing(c.small), writing(8 * c.small), bound), bound);
    }
}

} // namespace
