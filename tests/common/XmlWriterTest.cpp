#include "common/XmlWriter.h"

#include "tests/support/CostGrowth.h"
#include "tests/support/TrevaTest.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QTextStream>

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

// The writer's cost grows with what it writes, never with its square: an archive of many questions
// or an element of many attributes is written in time proportional to its size. Work eight times
// larger costs about eight times as much (up to twice that where the larger work no longer fits the
// processor's caches); a writer that walked an element's attributes from the start for each of
// them, or copied what it wrote at each closing tag, costs sixty-four times as much or more.
TEST_F(XmlWriterTest, CostGrowsWithTheSizeOfTheDocumentOnly) {
    // Nested, so that every closing tag comes after all the rest was written.
    const auto elements = [](int count) {
        QDomDocument doc;
        // Built from the inside out: Qt's appendChild walks up to the document.
        QDomElement inner = doc.createElement("term");
        for (int i = 0; i < count; ++i) {
            QDomElement question = doc.createElement("question_of_a_member_with_all_its_answers");
            question.appendChild(inner);
            inner = question;
        }
        doc.appendChild(inner);
        return doc;
    };
    const auto attributes = [](int count) {
        QDomDocument doc;
        QDomElement root = doc.createElement("treva");
        doc.appendChild(root);
        for (int i = 0; i < count; ++i)
            root.setAttribute(QStringLiteral("a%1").arg(i), QStringLiteral("v"));
        return doc;
    };
    const struct {
        const char* name;
        QDomDocument small;
        QDomDocument large;
    } cases[] = {
        {"elements", elements(2000), elements(16000)},
        {"attributes of one element", attributes(1000), attributes(8000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double growth =
            CostGrowth([&c] { XmlWriter::Text(c.small); }, [&c] { XmlWriter::Text(c.large); });
        EXPECT_LT(growth, 32.0);
    }
}

} // namespace
