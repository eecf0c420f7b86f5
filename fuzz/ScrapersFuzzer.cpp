// Every web page scraper: a page from the internet, as the socket's bytes or as a browser's
// text, goes through both dispatchers for every engine key on a fresh question. Each key is
// known to its dispatcher, the hits are stored, and the archive holding the question still
// saves and loads again with everything the scrapers wrote.
// The first byte: bit 0 chooses bytes or text, bit 1 whether the stored hits stop at a
// maximum, the rest the language pair.
#include "common/DOM_XML_parser.h"
#include "common/Language.h"
#include "fuzz/FuzzSupport.h"
#include "lookup/SearchEngines.h"
#include "lookup/TranslationEngines.h"
#include "service/LocalArchives.h"

#include <QDomNamedNodeMap>

namespace {

// The archive stores characters that XML cannot hold in their escaped form.
QString stored(const QString& text) {
    return DOM_XML_parser::EncodeInvalidXMLChars(text, DOM_XML_parser::NonCharacters::Escape);
}

// The saved tree `a` came back as `b`: names, attributes, texts and children in their order.
bool sameTree(const QDomNode& a, const QDomNode& b) {
    if (a.nodeType() != b.nodeType() || a.nodeName() != b.nodeName() ||
        stored(a.nodeValue()) != b.nodeValue())
        return false;
    const QDomNamedNodeMap aAttributes = a.attributes();
    const QDomNamedNodeMap bAttributes = b.attributes();
    if (aAttributes.count() != bAttributes.count())
        return false;
    for (int i = 0; i < aAttributes.count(); ++i) {
        const QDomNode attribute = aAttributes.item(i);
        if (bAttributes.namedItem(attribute.nodeName()).nodeValue() != stored(attribute.nodeValue()))
            return false;
    }
    QDomNode x = a.firstChild();
    QDomNode y = b.firstChild();
    for (; !x.isNull() && !y.isNull(); x = x.nextSibling(), y = y.nextSibling())
        if (!sameTree(x, y))
            return false;
    return x.isNull() && y.isNull();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // The start-up builds the language table: the code pages of the language pairs come from it.
    static const bool languages = (Language::FillLanguageTable(0, 0, false), true);
    Q_UNUSED(languages);
    static const QStringList translationKeys = TranslationEngines::KnownEngineKeys();
    static const QStringList searchKeys = SearchEngines::KnownEngineKeys();
    static const char* const pairs[][2] = {{"eng", "deu"}, {"deu", "eng"}, {"fra", "spa"}, {"rus", "eng"},
                                           {"jpn", "eng"}, {"eng", "zho"}, {"ell", "tur"}, {"", ""}};
    const auto& pair = pairs[(data[0] >> 2) % (sizeof pairs / sizeof pairs[0])];
    const QString source = QString::fromLatin1(pair[0]);
    const QString target = QString::fromLatin1(pair[1]);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const FetchedPage page =
        data[0] & 1 ? FetchedPage::FromText(QString::fromUtf8(bytes)) : FetchedPage::FromBytes(bytes);

    QDomDocument doc;
    QString error;
    LocalArchives::CheckDOMAndMake(doc, QStringLiteral("MyQuestions"), QStringLiteral("1"), QString(), error);
    const QDomElement question =
        DOM_XML_parser::CreateXMLPath(doc, doc.documentElement(), QStringLiteral("body/question"), 1);
    DOM_XML_parser::SetXMLValue(doc, question, QStringLiteral("term"), DOM_XML_parser::WriteElement,
                                QStringLiteral("term"));

    const QString url = QStringLiteral("https://engine.example/q?term");
    for (const QString& key : translationKeys) {
        const QString found =
            TranslationEngines::ParseTranslationEngineResult(doc, question, key, url, page, source, target);
        FUZZ_CHECK(found == QLatin1String("1") || found.isEmpty());
    }
    SearchHits hits;
    for (const QString& key : searchKeys) {
        const QString found =
            SearchEngines::ParseSearchEngineResult(doc, question, hits, key, url, page, source, target, 10);
        FUZZ_CHECK(found == QLatin1String("1") || found.isEmpty());
    }
    SearchEngines::StoreSearchHits(doc, question, hits, int(searchKeys.size()), data[0] & 2, 5);

    const QString archive = FuzzSupport::WorkFolder() + QStringLiteral("/scraped.xml");
    FUZZ_CHECK(LocalArchives::SaveArchive(doc, archive, error));
    QDomDocument again;
    FUZZ_CHECK(DOM_XML_parser::LoadXMLFile(archive, again).isEmpty());
    FUZZ_CHECK(sameTree(
        question, DOM_XML_parser::GetXMLNode(again.documentElement(), QStringLiteral("body/question"))));
    return 0;
}
