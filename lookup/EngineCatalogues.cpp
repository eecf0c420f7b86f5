#include "lookup/EngineCatalogues.h"

#include "common/DOM_XML_parser.h"
#include "common/Language.h"
#include "common/XmlFields.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <unordered_map>

namespace {

using Pair = std::pair<QString, QString>;
using Pairs = QList<Pair>;

struct BuiltInEngine {
    QString name;
    QString type;
    Pairs pairs;
};

QStringList Codes(const char* spaced) {
    return QString::fromLatin1(spaced).split(u' ', Qt::SkipEmptyParts);
}

// For each code: code/pivot, then pivot/code.
Pairs BothWays(const QStringList& codes, const QString& pivot, bool pivotFirst) {
    Pairs pairs;
    for (const QString& code : codes) {
        if (pivotFirst) {
            pairs.append({pivot, code});
            pairs.append({code, pivot});
        } else {
            pairs.append({code, pivot});
            pairs.append({pivot, code});
        }
    }
    return pairs;
}

// Every ordered pair of the codes, a code paired with itself included.
Pairs AllPairs(const QStringList& codes) {
    Pairs pairs;
    pairs.reserve(codes.size() * codes.size());
    for (const QString& source : codes)
        for (const QString& target : codes)
            pairs.append({source, target});
    return pairs;
}

Pairs Listed(const char* spaced) {
    Pairs pairs;
    for (const QString& pair : Codes(spaced))
        pairs.append({pair.section(u'/', 0, 0), pair.section(u'/', 1, 1)});
    return pairs;
}

// The two-letter codes of the terminology database LOGOS.
const char LogosCodes[] = "OM AB AA AF SQ AM AR AO AI HY AS AT AY AE AZ BU BA EU BD BN BM DZ BB BH BI BL BS "
                          "BP BC BR BG MY BE CB CL "
                          "KM CF CA CE ZH CO CR HR CS DA DR DO NL DT EN EO ET FO FE FJ FI FL FR FY FU GE GL "
                          "KA DE EL KL GR GN GU HA HW "
                          "HE HI HO HU IS IL IN IE IK GA IT JA JW LD KN KS KW KK RW KY RN KI KO KJ KU LC LO "
                          "LA LV LE LI LB LN LT LM LR "
                          "LF LU LX MK MG MS ML MT MV MI MP MR MC MB MA ME MN MD NH NA NC NE NO OC OG OR PD "
                          "PP PM PS FA PI PL PT PR PU "
                          "PA PZ QU RP RG RI RM ER RA RB RO RH RU SE SM SG SA LS CD LG GD SR ST TN SN SC SD "
                          "SI SS SK SL SO SZ ES SB SU "
                          "SW SV GS TL TG TA TT TE TH BO TI TO TD ZT TC TV TB TS TR TK TW UG UK UR UZ VA VE "
                          "VS VI VO WA CY WO XH JI YO "
                          "ZE ZU";

// The LOGOS codes that the language table knows, as 3-letter codes.
QStringList LogosLanguages() {
    QStringList codes;
    for (const QString& code : Codes(LogosCodes)) {
        const QString language = Language::GetLangCodeFromCountryCode(code);
        if (!language.isEmpty())
            codes.append(language);
    }
    return codes;
}

QList<BuiltInEngine> BuiltInTranslationEngines() {
    const QString eng = QStringLiteral("eng");
    const QString deu = QStringLiteral("deu");
    Pairs systran = BothWays(Codes("jpn kor chi rus esl fra deu ita por"), eng, false);
    systran += Listed("fra/esl esl/fra fra/deu deu/fra");
    const QStringList twelve = Codes("dan dut eng fin fra deu ell ita lat por esl sve");
    return {
        {"Systran", "MT", systran},
        {"Pons", "MT", BothWays(Codes("eng esl fra ita pol"), deu, false)},
        {"Intertran", "MT",
         AllPairs(
             Codes("eng bul scr ces dan dut esl fin fra deu ell hun ice ita jpn nor tgl pol por ron rus scc "
                   "slv sve tur lat"))},
        {"Freetranslation", "MT",
         Listed("eng/esl eng/fra eng/deu eng/ita eng/nor eng/por fra/eng esl/eng deu/eng")},
        {"Google", "MT",
         Listed("eng/deu deu/eng eng/esl esl/eng eng/fra fra/eng eng/ita ita/eng eng/por por/eng fra/deu "
                "deu/fra")},
        {"Wordreference", "DIC", Listed("eng/deu deu/eng eng/fra fra/eng eng/esl esl/eng eng/ita ita/eng")},
        {"Ectaco", "DIC",
         BothWays(Codes("alb ara bul ces fra deu ell hun ita kor lav fas pol por ron rus slk esl sve tur yid "
                        "dut est"),
                  eng, false)},
        {"LOGOS", "DIC", AllPairs(LogosLanguages())},
        {"TIS", "DIC", AllPairs(twelve)},
        {"IEV", "DIC", AllPairs(Codes("eng fra deu esl"))},
        {"Eurodicautom", "DIC", AllPairs(twelve)},
        {"LEO", "DIC", Listed("eng/deu deu/eng")},
        {"BMW", "DIC", Listed("eng/deu deu/eng")},
        {"Laixicon", "DIC", Listed("eng/deu deu/eng")},
        {"acronymfinder", "DIC", Listed("eng/eng")},
    };
}

// A language code can be an element name; the table gives a few languages codes that begin
// with a full stop, and those cannot.
bool IsElementName(const QString& code) {
    return !code.isEmpty() && (code.front().isLetter() || code.front() == u'_') && !code.contains(u'.') &&
           !code.contains(u'/');
}

// The children of an element by the names the path layer matches them by: an element's name in
// lower case, and a "prop" element also by its "type"; the first child of a name is the one a
// path finds.
class ChildIndex {
public:
    explicit ChildIndex(const QDomElement& element) {
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement())
            Add(child);
    }

    QDomElement Find(const QString& lowerName) const { return m_children.value(lowerName); }

    void Add(const QDomElement& child) {
        const QString name = child.tagName().toLower();
        // A "prop" element is found by the field the path layer reads in it.
        const QString field = DOM_XML_parser::FieldName(child).toLower();
        if (field != name && !field.isEmpty() && !m_children.contains(field))
            m_children.insert(field, child);
        if (!m_children.contains(name))
            m_children.insert(name, child);
    }

private:
    QHash<QString, QDomElement> m_children;
};

// The three levels of the translation catalogue's body, indexed as they are filled: adding
// several thousand entries one path walk at a time would walk over the languages for each.
// A name always leads to the same element, so the levels below are indexed by names.
class PairIndex {
public:
    PairIndex(QDomDocument& doc, const QDomElement& body) : m_doc(doc), m_body(body), m_sources(body) {}

    void AddIfMissing(const QString& source, const QString& target, const BuiltInEngine& engine) {
        const QString sourceKey = source.toLower();
        const QDomElement sourceElement = Level(m_body, m_sources, sourceKey);
        ChildIndex& targets = m_targets.try_emplace(sourceKey, sourceElement).first->second;
        const QString targetKey = target.toLower();
        const QDomElement targetElement = Level(sourceElement, targets, targetKey);
        ChildIndex& entries =
            m_entries.try_emplace(sourceKey + u'/' + targetKey, targetElement).first->second;
        if (!entries.Find(engine.name.toLower()).isNull())
            return;
        QDomElement entry = m_doc.createElement(engine.name);
        entry.setAttribute(QStringLiteral("type"), engine.type);
        QDomElement(targetElement).appendChild(entry);
        entries.Add(entry);
    }

private:
    // The element of `name` below `parent`, appended (named in lower case, as the path layer
    // names what it creates) when missing.
    QDomElement Level(const QDomElement& parent, ChildIndex& index, const QString& name) {
        QDomElement found = index.Find(name);
        if (found.isNull()) {
            found = m_doc.createElement(name);
            QDomElement(parent).appendChild(found);
            index.Add(found);
        }
        return found;
    }

    QDomDocument& m_doc;
    QDomElement m_body;
    ChildIndex m_sources;
    std::unordered_map<QString, ChildIndex> m_targets;
    std::unordered_map<QString, ChildIndex> m_entries;
};

} // namespace

namespace TranslationEngines {

void UpdateTranslationEnginesDefaults(QDomDocument& doc) {
    const QDomElement root = doc.documentElement();
    if (DOM_XML_parser::GetXMLValue(root, QStringLiteral("header/version")) == QLatin1String(DefaultsVersion))
        return;
    DOM_XML_parser::SetXMLValue(doc, root, QStringLiteral("header/version"), DOM_XML_parser::WriteElement,
                                QString::fromLatin1(DefaultsVersion));
    const QDomElement body = DOM_XML_parser::GetXMLNode(root, QStringLiteral("body"));
    if (body.isNull())
        return;
    PairIndex index(doc, body);
    for (const BuiltInEngine& engine : BuiltInTranslationEngines())
        for (const auto& [source, target] : engine.pairs)
            if (IsElementName(source) && IsElementName(target))
                index.AddIfMissing(source, target, engine);
}

void AddNodeIfMissing(QDomDocument doc, const QDomNode& parent, const QString& path, int attributeFlag,
                      const QDomNode& node, int addMode, int position) {
    if (!DOM_XML_parser::GetXMLNode(parent, path).isNull())
        return;
    QDomElement copy =
        DOM_XML_parser::SetXMLNodeObject(doc, parent, path, attributeFlag, node, addMode, position);
    // The path layer names what it creates in lower case; the copy keeps the node's own name.
    if (!copy.isNull())
        copy.setTagName(node.nodeName());
}

} // namespace TranslationEngines

namespace SearchEngines {

void UpdateSearchEnginesDefaults(QDomDocument& doc) {
    static const QStringList builtIn = {"alltheweb", "altavista", "aol",   "google",     "lycos",
                                        "msn",       "teoma",     "yahoo", "metacrawler"};
    QDomElement root = doc.documentElement();
    if (DOM_XML_parser::GetXMLValue(root, QStringLiteral("header/version")) == QLatin1String(DefaultsVersion))
        return;
    DOM_XML_parser::SetXMLValue(doc, root, QStringLiteral("header/version"), DOM_XML_parser::WriteElement,
                                QString::fromLatin1(DefaultsVersion));
    QDomElement body = DOM_XML_parser::GetXMLNode(root, QStringLiteral("body"));
    if (body.isNull())
        body = DOM_XML_parser::CreateXMLPath(doc, root, QStringLiteral("body"));
    if (body.isNull())
        return;

    for (QDomNode child = body.firstChild(); !child.isNull();) {
        const QDomNode next = child.nextSibling();
        if (!builtIn.contains(child.nodeName().toLower()))
            body.removeChild(child);
        child = next;
    }

    QDomDocument scratch = DOM_XML_parser::CreateXMLDocument(QStringLiteral("treva"));
    QDomElement scratchBody = scratch.createElement(QStringLiteral("body"));
    scratch.documentElement().appendChild(scratchBody);
    for (int i = 0; i < builtIn.size(); ++i) {
        QDomElement prototype = scratch.createElement(builtIn[i]);
        prototype.setAttribute(QStringLiteral("type"), builtIn[i] == QLatin1String("metacrawler")
                                                           ? QStringLiteral("meta")
                                                           : QStringLiteral("engine"));
        scratchBody.appendChild(prototype);
        TranslationEngines::AddNodeIfMissing(doc, body, builtIn[i], DOM_XML_parser::WriteElement, prototype,
                                             1, i);
    }
}

} // namespace SearchEngines
