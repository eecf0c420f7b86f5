#include "common/DOM_XML_parser.h"
#include "common/XmlFields.h"
#include "tests/support/TrevaTest.h"

#include <QTextStream>
#include <gtest/gtest.h>

using namespace DOM_XML_parser;

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

QDomDocument load(const char* xml) {
    QString text = q(xml);
    QDomDocument doc;
    const QString error = LoadXMLString(text, doc);
    EXPECT_EQ(error, QString()) << xml;
    return doc;
}

// The document element written without line breaks, for comparing whole trees.
QString compact(const QDomNode& node) {
    QString text;
    QTextStream stream(&text);
    node.save(stream, -1);
    return text;
}

// Answers nearly every kind of read: repeated records, a `prop` stand-in, mixed case, an
// attribute beside a child of the same name, a dead end and mixed content.
const char* ReadFixture = R"(<treva>
  <body>
    <question id="q1"><term>alpha</term><Answers>a1</Answers></question>
    <question><term>beta</term></question>
    <question><term>gamma</term></question>
    <prop type="Term">x</prop>
  </body>
  <rec name="from-attribute"><name>from-child</name></rec>
  <list><r>1</r><prop type="r">2</prop><r>3</r></list>
  <deadend><a/><a><b>found</b></a></deadend>
  <mix>x<y>z</y>w</mix>
  <outer inner="attr"><inner><leaf>deep</leaf></inner></outer>
</treva>)";

class DomXmlPaths : public TrevaTest {};

TEST_F(DomXmlPaths, ReadsValuesByPath) {
    const QDomDocument doc = load(ReadFixture);
    const QDomElement root = doc.documentElement();
    const struct {
        const char* path;
        int mode;
        const char* expected;
    } cases[] = {
        {"body/question.2/term", 0, "beta"},
        {"body/question/term", 0, "alpha"},
        {"body/question.0/term", 0, "alpha"},
        {"body/question.x/term", 0, "alpha"},
        {"body/question.-2/term", 0, "alpha"},
        {"body/question.3.7/term", 0, "gamma"},
        {"body/question.4/term", 0, ""},
        {"BODY/Question.3/TERM", 0, "gamma"},
        {"body/question/answers", 0, "a1"},
        {"body/question/ANSWERS", 0, "a1"},
        {"body/term", 0, "x"},             // `prop` whose type names the step
        {"body/question/id", 0, "q1"},     // attribute at the last step
        {"outer/inner/leaf", 0, "deep"},   // ... and only there
        {"rec/name", 0, "from-attribute"}, // attribute before child
        {"rec/name.2", 0, "from-child"},   // counting continues from the attributes
        {"rec/name", 1, "from-child"},     // element only
        {"rec/name", 2, ""},               // attribute mode never walks earlier steps
        {"list/r.2", 0, "2"},              // `prop` and named children numbered together
        {"list/r.3", 0, "3"},
        {"deadend/a/b", 0, ""}, // no backtracking to the second <a>
        {"deadend/a.2/b", 0, "found"},
        {"mix", 0, "xzw"},              // all descendant text
        {"/body/question/term", 0, ""}, // a leading "/" is an empty first step
        {"body//term", 0, ""},
        {"", 0, ""},
        {"missing/deeper", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetXMLValue(root, q(c.path), c.mode), q(c.expected)) << c.path << " mode " << c.mode;

    const QDomElement rec = GetXMLNode(root, q("rec"));
    EXPECT_EQ(GetXMLValue(rec, q("name"), 2), q("from-attribute")) << "attribute only";
    EXPECT_EQ(GetXMLValue(rec, q("name.2"), 2), QString());
    EXPECT_EQ(GetXMLValue(doc, q("treva/body/question.2/term")), q("beta")) << "from the document node";
    EXPECT_EQ(GetXMLValue(QDomNode(), q("body")), QString());
}

// Qt's DOM keeps attributes in a hash (whose order changes from run to run), not in document
// order, so a `prop` answers to its `type` attribute wherever that stands; the program and the
// service write `prop` elements with that one attribute. Without `type` a `prop` never matches.
TEST_F(DomXmlPaths, PropAnswersToItsTypeAttribute) {
    const QDomDocument doc =
        load(R"(<r><prop>a</prop><prop name="term">b</prop><prop id="7" type="Term">c</prop>)"
             R"(<PROP TYPE="term">d</PROP></r>)");
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(GetXMLValue(root, q("term")), q("c"));
    EXPECT_EQ(GetXMLValue(root, q("term.2")), q("d"));
    EXPECT_EQ(GetXMLValue(root, q("term.3")), QString());
    EXPECT_EQ(GetXMLValue(root, q("name")), QString()) << "attributes of a child are not read";
    EXPECT_EQ(GetXMLValue(root, q("prop.4")), q("d")) << "a `prop` still answers to its own name";
}

// Every spelling of a name, "type" as "type", "TYPE", "tYpE" and the rest.
QStringList Spellings(const QString& name) {
    QStringList spellings;
    for (int mask = 0; mask < (1 << name.size()); ++mask) {
        QString spelling = name;
        for (qsizetype i = 0; i < name.size(); ++i)
            if (mask & (1 << i))
                spelling[i] = spelling[i].toUpper();
        spellings << spelling;
    }
    return spellings;
}

// A `prop` in any spelling names its field by its `type` in any spelling, for every reader and
// for what judges fields by name (FieldName) alike. One that names its `type` twice (in two
// spellings, as XML allows no other), for one field or two, holds no field at all: a reader would
// take whichever the hash order gives.
TEST_F(DomXmlPaths, APropThatNamesItsTypeTwiceHoldsNoField) {
    const QStringList types = Spellings("type");
    for (const QString& prop : Spellings("prop")) {
        for (const QString& type : types) {
            SCOPED_TRACE(qPrintable(prop + " " + type));
            QString xml = "<r><" + prop + " " + type + "=\"context\">x</" + prop + "></r>";
            QDomDocument doc;
            ASSERT_EQ(LoadXMLString(xml, doc), QString());
            const QDomElement root = doc.documentElement();
            EXPECT_EQ(FieldName(root.firstChildElement()), "context");
            EXPECT_EQ(GetXMLValue(root, "context"), "x");
            EXPECT_EQ(GetXMLValues(root, {"context"}), QList<QString>{"x"});
        }
    }
    for (const QString& first : types) {
        for (const QString& second : types) {
            if (first == second)
                continue;
            SCOPED_TRACE(qPrintable(first + " " + second));
            for (const char* value : {"my_answer", "context"}) {
                QString xml =
                    "<r><prop " + first + "=\"context\" " + second + "=\"" + value + "\">x</prop></r>";
                QDomDocument doc;
                ASSERT_EQ(LoadXMLString(xml, doc), QString()) << qPrintable(xml);
                const QDomElement root = doc.documentElement();
                EXPECT_EQ(FieldName(root.firstChildElement()), "prop");
                for (const char* field : {"context", "my_answer"}) {
                    EXPECT_EQ(GetXMLValue(root, field), QString()) << field;
                    EXPECT_TRUE(GetXMLNode(root, field).isNull()) << field;
                    EXPECT_EQ(GetXMLValues(root, {field}), QList<QString>{QString()}) << field;
                }
                EXPECT_EQ(GetXMLValue(root, "prop"), "x") << "it is still a `prop`";
            }
        }
    }
}

// Reading many fields at once answers every field as reading it alone does: attributes first,
// names without case, `prop` stand-ins, all descendant text, nothing for a missing field.
TEST_F(DomXmlPaths, ReadsManyFieldsAsEachAlone) {
    const QDomDocument doc = load(ReadFixture);
    const QDomDocument props =
        load(R"(<r><prop>a</prop><prop name="term">b</prop><prop id="7" type="Term">c</prop>)"
             R"(<PROP TYPE="term">d</PROP><term>e</term><Prop type="id">f</Prop></r>)");
    const QList<QString> names = {"term", "Answers", "id",    "name", "r",        "prop",
                                  "TERM", "missing", "inner", "y",    "question", ""};
    QList<QDomNode> nodes = {doc.documentElement(), props.documentElement(), QDomNode()};
    for (const char* path : {"body", "body/question", "body/question.2", "rec", "list", "mix", "outer"})
        nodes << GetXMLNode(doc.documentElement(), q(path));
    for (const QDomNode& node : nodes) {
        const QList<QString> values = GetXMLValues(node, names);
        ASSERT_EQ(values.size(), names.size());
        for (qsizetype i = 0; i < names.size(); ++i)
            EXPECT_EQ(values[i], GetXMLValue(node, names[i]))
                << qPrintable(compact(node)) << " field " << qPrintable(names[i]);
    }
    EXPECT_EQ(GetXMLValues(props.documentElement(), {"term", "id", "prop"}), QList<QString>({"c", "f", "a"}));
}

TEST_F(DomXmlPaths, FindsNodesByPath) {
    const QDomDocument doc = load(ReadFixture);
    const QDomElement root = doc.documentElement();
    const struct {
        const char* path;
        const char* expectedText; // nullptr: no node
    } cases[] = {
        {"body/question.3", "gamma"}, {"Body/QUESTION.2/term", "beta"},
        {"body/term", "x"},           {"body/question/id", nullptr}, // attributes are not nodes of a path
        {"body/question.9", nullptr}, {"", nullptr},
    };
    for (const auto& c : cases) {
        const QDomElement node = GetXMLNode(root, q(c.path));
        if (c.expectedText) {
            ASSERT_FALSE(node.isNull()) << c.path;
            EXPECT_EQ(node.text(), q(c.expectedText)) << c.path;
        } else {
            EXPECT_TRUE(node.isNull()) << c.path;
        }
    }
}

// A name from outside is looked up as a name: a dot in it is no match number, and the name
// matches as a path step's name does (any case, or a `prop` of that type).
TEST_F(DomXmlPaths, FindsNodesByNamesTakenWhole) {
    QDomDocument doc =
        load("<c><eng><deu><dict x=\"1\"/><dict.cc x=\"2\"/><a.2 x=\"3\"/><a x=\"4\"/><a x=\"5\"/>"
             "<prop type=\"Leo\" x=\"6\"/></deu></eng></c>");
    const QDomElement root = doc.documentElement();
    const struct {
        QStringList names;
        QString found;
    } cases[] = {
        {{"eng", "deu", "dict.cc"}, "2"},
        {{"ENG", "Deu", "DICT.CC"}, "2"},
        {{"eng", "deu", "a.2"}, "3"},
        {{"eng", "deu", "leo"}, "6"},
        {{"eng", "deu", "dict.de"}, "-"},
        {{"eng", "deu.1", "dict"}, "-"},
        {{}, "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetXMLNodeByNames(root, c.names).attribute("x", "-"), c.found)
            << c.names.join('/').toStdString();
    // The same names read as a path find another element, or none.
    EXPECT_EQ(GetXMLNode(root, "eng/deu/dict.cc").attribute("x"), "1");
    EXPECT_EQ(GetXMLNode(root, "eng/deu/a.2").attribute("x"), "5");
}

TEST_F(DomXmlPaths, RemovesNodeByNumber) {
    QDomDocument doc = load(ReadFixture);
    const QDomElement body = GetXMLNode(doc.documentElement(), q("body"));

    const QDomElement removed = RemoveXMLNode(body, q("question.2"));
    ASSERT_FALSE(removed.isNull());
    EXPECT_EQ(GetXMLValue(removed, q("term")), q("beta"));
    EXPECT_TRUE(removed.parentNode().isNull());
    EXPECT_EQ(GetXMLValue(body, q("question.2/term")), q("gamma"));

    EXPECT_TRUE(RemoveXMLNode(body, q("question/id")).isNull()) << "attributes are never removed";
    EXPECT_EQ(GetXMLValue(body, q("question/id")), q("q1"));

    int removedCount = 0;
    while (!RemoveXMLNode(body, q("question")).isNull())
        ++removedCount;
    EXPECT_EQ(removedCount, 2);
    EXPECT_EQ(GetXMLValue(body, q("term")), q("x")) << "the `prop` stays";
}

struct WriteCase {
    const char* before;
    const char* path;
    int mode;
    const char* value;
    int addFlag;
    int position;
    const char* after;
    const char* result; // name of the returned node; "" for none
};

TEST_F(DomXmlPaths, WritesValues) {
    const WriteCase cases[] = {
        // missing steps are created in lower case
        {"<treva/>", "Header/Version", 0, "1.2", 0, -1,
         "<treva><header><version>1.2</version></header></treva>", "version"},
        {"<treva/>", "result_mode/compress", 1, "gzip", 0, -1,
         R"(<treva><result_mode compress="gzip"/></treva>)", "result_mode"},
        {"<treva/>", "rec/Term", 2, "x", 0, -1, R"(<treva><rec><prop type="term">x</prop></rec></treva>)",
         "prop"},
        // an existing attribute keeps its name's case
        {R"(<treva><rm Compress="x"/></treva>)", "rm/compress", 1, "gzip", 0, -1,
         R"(<treva><rm Compress="gzip"/></treva>)", "rm"},
        // in attribute mode a child of that name gets the text when there is no attribute
        {"<treva><rm><compress>old</compress></rm></treva>", "rm/compress", 1, "new", 0, -1,
         "<treva><rm><compress>new</compress></rm></treva>", ""},
        {R"(<treva><rm compress="x"/></treva>)", "rm/compress", 1, "gzip", 1, -1,
         R"(<treva><rm compress="gzip"/></treva>)", "rm"},
        // element text replaces all content and keeps attributes
        {R"(<treva><a k="v"><b>1</b><c/></a></treva>)", "a", 0, "t", 0, -1,
         R"(<treva><a k="v">t</a></treva>)", ""},
        // a `prop` found by its type gets the text
        {R"(<treva><prop type="term">x</prop></treva>)", "term", 0, "y", 0, -1,
         R"(<treva><prop type="term">y</prop></treva>)", ""},
        // add-new and placement
        {"<treva><body><q>1</q></body></treva>", "body/q", 0, "2", 1, -1,
         "<treva><body><q>1</q><q>2</q></body></treva>", "q"},
        {"<treva><body><q>1</q></body></treva>", "body/q", 0, "2", 1, 0,
         "<treva><body><q>2</q><q>1</q></body></treva>", "q"},
        {"<treva><body><q>1</q><q>3</q></body></treva>", "body/q", 0, "2", 1, 1,
         "<treva><body><q>1</q><q>2</q><q>3</q></body></treva>", "q"},
        {"<treva><body><q>1</q></body></treva>", "body/q", 0, "2", 1, 5,
         "<treva><body><q>1</q><q>2</q></body></treva>", "q"},
        {"<treva><body><q>1</q></body></treva>", "body/q", 0, "0", -1, -1,
         "<treva><body><q>0</q><q>1</q></body></treva>", "q"},
        // a missing numbered record is added below the existing ones
        {"<treva><body><q>1</q></body></treva>", "body/q.3/t", 0, "v", 0, -1,
         "<treva><body><q>1</q><q><t>v</t></q></body></treva>", "t"},
        // empty path or empty last step: nothing written
        {"<treva><a/></treva>", "", 0, "v", 0, -1, "<treva><a/></treva>", ""},
        {"<treva/>", "a/b/", 0, "v", 0, -1, "<treva><a><b/></a></treva>", ""},
        // a step that is no XML name writes nothing at all
        {"<treva/>", "a b", 0, "v", 0, -1, "<treva/>", ""},
        {"<treva/>", "rec/1st", 1, "v", 0, -1, "<treva><rec/></treva>", ""},
    };
    for (const auto& c : cases) {
        QDomDocument doc = load(c.before);
        const QDomNode result =
            SetXMLValue(doc, doc.documentElement(), q(c.path), c.mode, q(c.value), c.addFlag, c.position);
        EXPECT_EQ(compact(doc.documentElement()), q(c.after)) << c.before << " " << c.path;
        EXPECT_EQ(result.isNull() ? QString() : result.nodeName(), q(c.result)) << c.before << " " << c.path;
    }
}

TEST_F(DomXmlPaths, RepeatedWriteChangesTheSameElement) {
    QDomDocument doc = CreateXMLDocument(q("treva"));
    SetXMLValue(doc, doc.documentElement(), q("Header/Version"), 0, q("1.2"));
    SetXMLValue(doc, doc.documentElement(), q("header/VERSION"), 0, q("1.3"));
    SetXMLValue(doc, doc.documentElement(), q("header/count"), 0, 42);
    EXPECT_EQ(compact(doc.documentElement()),
              q("<treva><header><version>1.3</version><count>42</count></header></treva>"));
}

TEST_F(DomXmlPaths, PutsCopiesOfNodesFromAnotherDocument) {
    const QDomDocument source =
        load(R"(<reply><Answers n="2">direct<answer id="1"><text>hi</text></answer>tail</Answers></reply>)");
    const QDomElement answers = GetXMLNode(source, q("reply/answers"));

    QDomDocument doc = load(R"(<treva><x/><answers old="1"><a/></answers><y/></treva>)");
    const QDomElement put = SetXMLNodeObject(doc, doc.documentElement(), q("answers"), 0, answers);
    ASSERT_FALSE(put.isNull());
    EXPECT_EQ(put.ownerDocument(), doc);
    // the whole subtree, mixed content included, replaces the old element in place
    EXPECT_EQ(
        compact(doc.documentElement()),
        q(R"(<treva><x/><answers n="2">direct<answer id="1"><text>hi</text></answer>tail</answers><y/></treva>)"));
    SetXMLValue(doc, put, q("answer/text"), 0, q("changed"));
    EXPECT_EQ(GetXMLValue(answers, q("answer/text")), q("hi")) << "the source is left alone";
}

TEST_F(DomXmlPaths, InsertsCopyNamedLikeTheValue) {
    const QDomDocument source = load(R"(<Rec k="v"><f>1</f></Rec>)");
    const struct {
        int position;
        const char* after;
    } cases[] = {
        {2, R"(<treva><a/><b/><Rec k="v"><f>1</f></Rec><c/></treva>)"},
        {0, R"(<treva><Rec k="v"><f>1</f></Rec><a/><b/><c/></treva>)"},
        {9, R"(<treva><a/><b/><c/><Rec k="v"><f>1</f></Rec></treva>)"},
    };
    for (const auto& c : cases) {
        QDomDocument doc = load("<treva><a/><b/><c/></treva>");
        const QDomElement put = SetXMLNodeObject(doc, doc.documentElement(), QString(), 0,
                                                 source.documentElement(), 1, c.position);
        EXPECT_EQ(put.nodeName(), q("Rec"));
        EXPECT_EQ(compact(doc.documentElement()), q(c.after)) << c.position;
    }
}

TEST_F(DomXmlPaths, NodeWritesNeedElementMode) {
    const QDomDocument source = load("<rec><f>1</f></rec>");
    QDomDocument doc = load("<treva/>");
    EXPECT_TRUE(SetXMLNodeObject(doc, doc.documentElement(), q("rec"), 1, source.documentElement()).isNull());
    EXPECT_TRUE(SetXMLNodeObject(doc, QDomNode(), q("rec"), 0, source.documentElement()).isNull());
    EXPECT_EQ(compact(doc.documentElement()), q("<treva/>"));
}

TEST_F(DomXmlPaths, CreatesRecords) {
    QDomDocument doc = load("<treva><body><question>1</question></body></treva>");
    const QDomElement first = CreateXMLPath(doc, doc.documentElement(), q("body/question"), 1, 0);
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first.hasChildNodes());
    SetXMLValue(doc, first, q("term"), 0, q("new"));
    EXPECT_EQ(compact(doc.documentElement()),
              q("<treva><body><question><term>new</term></question><question>1</question></body></treva>"));

    QDomDocument empty = CreateXMLDocument(q("treva"));
    const QDomElement appended = CreateXMLPath(empty, empty.documentElement(), q("body/question"), 1, -1);
    EXPECT_EQ(appended.nodeName(), q("question"));
    EXPECT_EQ(compact(empty.documentElement()), q("<treva><body><question/></body></treva>"));

    EXPECT_TRUE(CreateXMLPath(empty, empty.documentElement(), QString()).isNull());
    EXPECT_TRUE(CreateXMLPath(empty, QDomNode(), q("body")).isNull());
}

// Names follow XML 1.0 (Fifth Edition): a name that Qt's letter and digit classes would pass but a
// strict reader refuses never becomes an element, and the names of every script it allows do.
TEST_F(DomXmlPaths, NamesAreCheckedByTheRulesOfXml) {
    const struct {
        QString name;
        bool allowed;
    } cases[] = {
        {q("team"), true},
        {q("legal.de"), true},
        {q("_x-1·2"), true},
        {q("Straße"), true},
        {q("Ωμέγα"), true},
        {q("チーム"), true},
        {q("Ⅰ"), true}, // U+2160 is among the name-start characters of the Fifth Edition
        {q("x\u0301"), true},
        {q("\U00010400x"), true},
        {q(""), false},
        {q("1team"), false},
        {q("-team"), false},
        {q("a b"), false},
        {q("ordª"), false},  // U+00AA: a letter to Qt, not to XML
        {q("x²"), false},    // U+00B2
        {q("half½"), false}, // U+00BD
        {q("a×b"), false},   // U+00D7
        {q("a\u037Eb"), false},
        {q("a\u2000b"), false},
        {q("a\uFFFEb"), false},
        {q("a") + QChar(0xD800) + q("b"), false}, // a lone surrogate
        {QString(QChar(0xDC00)), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsXMLName(c.name), c.allowed) << c.name.toStdString();
    // What is no name writes nothing.
    QDomDocument doc = load("<treva/>");
    EXPECT_TRUE(SetXMLValue(doc, doc.documentElement(), q("rec/x²"), 0, q("v")).isNull());
    EXPECT_EQ(compact(doc.documentElement()), q("<treva><rec/></treva>"));
}

} // namespace
