#include "lookup/TranslationEngines.h"

#include "common/DOM_XML_parser.h"
#include "common/Language.h"
#include "common/TextElements.h"
#include "common/Unicode.h"
#include "lookup/EngineCatalogues.h"
#include "tests/lookup/LookupFixtures.h"
#include "tests/support/InChild.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ReadResponse.h"
#include "tests/support/TrevaTest.h"
#include "transport/ConnectionRequests.h"
#include "transport/Http.h"

#include <QSet>
#include <QStringDecoder>

#include <string>

#include <optional>

namespace {

using LookupFixtures::Question;
using namespace TranslationEngines;

class TranslationEnginesTest : public TrevaTest {
protected:
    void SetUp() override {
        TrevaTest::SetUp();
        // The start-up builds the language table; the code pages of language pairs
        // and the two-letter codes come from it.
        Language::FillLanguageTable(0, 0, false);
    }
};

// The keys in the order the dispatchers test them.
const QStringList EngineKeys = {
    "freetranslation", "ectaco", "google", "systran", "logos",    "intertran",    "leo",          "pons",
    "wordreference",   "tis",    "iev",    "bmw",     "laixicon", "eurodicautom", "acronymfinder"};

// What one scrape wrote: the element's attributes and each result's text and type.
struct Written {
    QString answer;
    QString url;
    QString charset;
    QStringList texts;
    QList<std::optional<QString>> types;
    QString refusal;
};

Written scrape(Question& q, const QString& engine, const FetchedPage& page, const QString& source = "deu",
               const QString& target = "eng", const QString& url = "http://site.example/q") {
    Written w;
    w.answer = ParseTranslationEngineResult(q.doc, q.node, engine, url, page, source, target, &w.refusal);
    const QDomElement node = q.element("search_results/internet/" + engine);
    w.url = node.attribute("url");
    w.charset = node.attribute("charset");
    for (QDomElement result = node.firstChildElement("result"); !result.isNull();
         result = result.nextSiblingElement("result")) {
        const QDomElement translation = result.firstChildElement("translation");
        w.texts << translation.text();
        w.types << (translation.hasAttribute("type") ? std::optional<QString>(translation.attribute("type"))
                                                     : std::nullopt);
    }
    return w;
}

TEST_F(TranslationEnginesTest, UnknownNamesAnswerZeroAndWriteNothing) {
    Question q;
    EXPECT_EQ(BuildTranslationEngineURL("babelfish", "Haus", "deu", "eng"), "0");
    EXPECT_EQ(ParseTranslationEngineResult(q.doc, q.node, "babelfish", "u", FetchedPage::FromBytes("x"),
                                           "deu", "eng"),
              "0");
    EXPECT_TRUE(q.element("search_results").isNull());
}

TEST_F(TranslationEnginesTest, AnEntryOfNothingButWhiteSpaceIsNotStored) {
    // The machine-translation sites take their whole page as the text.
    Question q;
    const Written w = scrape(q, "freetranslation", FetchedPage::FromBytes("\r\n\r\n\t\r\n"));
    EXPECT_EQ(w.answer, "");
    EXPECT_EQ(w.url, "http://site.example/q");
    EXPECT_TRUE(w.texts.isEmpty());
}

// A page that a machine-translation site answers with is stored as the translation only while it
// could be one: a whole web page of a megabyte is not, would weigh on every save, and is told as
// refused for its length. A dictionary's result for a common word is a table of a line per meaning,
// kept whole however long: LEO's and WordReference's give the whole table as one entry.
TEST_F(TranslationEnginesTest, AWholePageIsNoTranslationButADictionarysLongTableIsItsResult) {
    const QByteArray megabyte = QByteArray("the house ").repeated(100000);
    QByteArray leoRows;
    QByteArray wordreferenceLines;
    for (int row = 1; row <= 200; ++row) {
        leoRows += "<tr><TD WIDTH=\"4%\">\n</TD><td>house " + QByteArray::number(row) + "</td><td>das Haus " +
                   QByteArray::number(row) + "</td></tr>\n";
        wordreferenceLines += "house, home, dwelling " + QByteArray::number(row) + "<br>";
    }
    const struct {
        const char* engine;
        QByteArray page;
        bool stored;
    } cases[] = {
        {"freetranslation", QByteArray(MaxTranslationLength, 'x'), true},
        {"freetranslation", QByteArray(MaxTranslationLength + 1, 'x'), false},
        {"freetranslation", megabyte, false},
        {"google", "This text has been translated<TEXTAREA name=q>" + megabyte + "</TEXTAREA>", false},
        {"systran", "Translated text in English<TEXTAREA>" + megabyte + "</TEXTAREA>", false},
        {"intertran", "<img ALT=\"Translated text\"><TEXTAREA name=t>" + megabyte + "</TEXTAREA>", false},
        {"leo",
         "<!-- Ergebnisse # --><TABLE border=0><tr><th colspan=2>Englisch</th><th>Deutsch</th></tr>\n" +
             leoRows + "</TABLE>",
         true},
        {"wordreference",
         "<b>Source:</b> WordReference<br><FONT face=Arial>" + wordreferenceLines + "</FONT>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.engine) + " " + std::to_string(c.page.size()));
        Question q;
        // What a page before left is no reason of this one.
        QString refusal = c.stored ? QStringLiteral("left from before") : QString();
        const QString answer =
            ParseTranslationEngineResult(q.doc, q.node, c.engine, "http://site.example/q",
                                         FetchedPage::FromBytes(c.page), "deu", "eng", &refusal);
        EXPECT_EQ(answer, c.stored ? "1" : "");
        EXPECT_EQ(refusal, c.stored ? QString()
                                    : TextElements::GetText(TextElements::CurrentMenuLanguage(),
                                                            "Dialog_MorvTreva", "TranslationTooLong"));
        const QString stored = DOM_XML_parser::GetXMLValue(
            q.node, "search_results/internet/" + QString(c.engine) + "/result/translation");
        if (!c.stored) {
            EXPECT_EQ(stored, "");
        } else if (QByteArray(c.engine) != "freetranslation") {
            // The whole table, from its first line to its last.
            EXPECT_GT(stored.size(), MaxTranslationLength);
            EXPECT_TRUE(stored.contains("das Haus 1\r") || stored.contains("dwelling 1\r"))
                << stored.left(60).toStdString();
            EXPECT_TRUE(stored.contains("das Haus 200") || stored.contains("dwelling 200"))
                << stored.right(60).toStdString();
        }
    }
}

// A page read as XML (Ectaco's table) is loaded within the bounds of every loaded document: a row
// with an element of more attributes than any page holds is refused before Qt's reader sees it,
// and the page gives nothing; at the bound it gives its rows. The bound is counted in the page's
// text as its declared encoding spells it, so UTF-7 and UTF-16 hide no attribute.
TEST_F(TranslationEnginesTest, AScrapedTableWithAnElementOfTooManyAttributesGivesNothing) {
    const auto tablePage = [](int attributes) {
        QByteArray cell = "<td";
        for (int i = 1; i <= attributes; ++i)
            cell += " x" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + '"';
        return "<b>Results:</b> 1<table border=0><tr><td vAlign=top>N</td>" + cell +
               ">das Haus</td></tr></table>";
    };
    const auto head = [](const char* charset) {
        return QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=") +
               charset + "\"></head><body>";
    };
    const auto plain = [&](const QByteArray& table) { return head("utf-8") + table + "</body></html>"; };
    // The table as one run of Base64: no byte of it is a "<" or a "=".
    const auto utf7 = [&](const QByteArray& table) {
        QByteArray bigEndian;
        for (const char c : table + "</body></html>")
            bigEndian += QByteArray(1, '\0') + c;
        return head("utf-7") + '+' + bigEndian.toBase64(QByteArray::OmitTrailingEquals) + '-';
    };
    // Through the browser, which decodes a page in UTF-16 by its byte-order mark.
    const auto utf16 = [&](const QByteArray& table) {
        const QString text = QString::fromLatin1(plain(table));
        const QByteArray bytes =
            "\xFF\xFE" + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        return FetchedPage::FromText(QStringDecoder(QStringConverter::Utf16).decode(bytes));
    };
    const struct {
        const char* name;
        FetchedPage page;
        bool read;
    } cases[] = {
        {"one attribute too many", FetchedPage::FromBytes(plain(tablePage(257))), false},
        {"as many as may be", FetchedPage::FromBytes(plain(tablePage(256))), true},
        {"one attribute too many in UTF-7", FetchedPage::FromBytes(utf7(tablePage(257))), false},
        {"as many as may be in UTF-7", FetchedPage::FromBytes(utf7(tablePage(256))), true},
        {"one attribute too many in UTF-16", utf16(tablePage(257)), false},
        {"as many as may be in UTF-16", utf16(tablePage(256)), true},
        {"100,000 attributes", FetchedPage::FromBytes(plain(tablePage(100000))), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Question q;
        const Written w = scrape(q, "ectaco", c.page, "eng", "deu");
        ASSERT_EQ(w.answer, c.read ? "1" : "");
        EXPECT_EQ(w.texts, c.read ? QStringList{"das Haus"} : QStringList());
    }
}

// A page read as XML holds at most the nodes of every text from outside: a results table of 8 MB
// of empty elements, or of elements with as many attributes as they may carry, which Qt's DOM would read into
// hundreds of megabytes for seconds and then give its one row, gives nothing, sent as it is or packed, and
// the scraper tells the bound's reason; a page packed into kilobytes that unpacks to megabytes beyond what a
// page may need is not unpacked, and the transport says why. A page whose nodes lie past the bound outside
// its table alone gives nothing either: it is counted before it is cut. The real page, and that page grown to
// a megabyte of rows, give their rows. Each response is read by the transport and scraped in a process of its
// own, stopped after some seconds of CPU time that no right reading comes near: a reading without its bounds
// fails then, instead of building gigabytes for a minute.
TEST_F(TranslationEnginesTest, AScrapedTableOfMegabytesOfElementsOrAttributesGivesNothing) {
    const auto page = [](const QByteArray& rows) {
        return "<html><body><b>Results:</b> 1<table border=0>" + rows + "</table></body></html>";
    };
    const QByteArray row = "<tr><td vAlign=top>N</td><td align=left>das Haus</td></tr>";
    const QByteArray empty = page(row + QByteArray("<x/>").repeated(2 * 1024 * 1024));
    QByteArray element = "<x";
    for (int k = 0; k < 256; ++k)
        element += " a" + QByteArray::number(k) + "=\"\"";
    element += "/>";
    const QByteArray attributes = page(row + element.repeated(8 * 1000 * 1000 / element.size()));
    // Within what a download may inflate to: only the bound on what a page may need refuses it.
    const QByteArray bomb = page(row + QByteArray("<x/>").repeated(63 * 1024 * 1024 / 4));
    ASSERT_LT(bomb.size(), Http::MaxBodySize);
    const QByteArray real = LookupFixtures::Page("dictionary-ectaco.html");
    const QByteArray grown = page(row.repeated(1024 * 1024 / row.size()));
    // Its one row in the table, and more nodes than a page may hold before it: the cut would leave
    // a small table, but the page is counted before it is cut and converted, which copy it whole.
    const QByteArray around = "<html><body>" + QByteArray("<br>").repeated(DOM_XML_parser::MaxNodes) +
                              "<b>Results:</b> 1<table border=0>" + row + "</table></body></html>";
    const struct {
        const char* name;
        QByteArray body;
        bool packed;
        int rows;           // the page gives
        QString unread;     // what the transport says of a body it did not read
        bool refused;       // the scraper tells why the page gave nothing
    } cases[] = {
        {"nodes past the bound outside its table alone", around, false, 0, {}, true},
        {"8 MB of empty elements", empty, false, 0, {}, true},
        {"8 MB of empty elements, packed", empty, true, 0, {}, true},
        {"8 MB of attributes", attributes, false, 0, {}, true},
        {"8 MB of attributes, packed", attributes, true, 0, {}, true},
        {"63 MB of empty elements, packed into kilobytes", bomb, true, 0, Http::UnpackingFailure(true),
         false},
        {"the real page, packed", real, true, 3, {}, false},
        {"a megabyte of rows", grown, false, int(1024 * 1024 / row.size()), {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray body = c.packed ? LoopbackHttpServer::gzip(c.body) : c.body;
        const QByteArray headers = QByteArray("Content-Type: text/html; charset=utf-8\r\n") +
                                   (c.packed ? "Content-Encoding: gzip\r\n" : "");
        // The rows, the scraper's refusal, then what the transport said.
        const std::optional<QByteArray> outcome = InChildWithin(
            [&] {
                const ConnectionRequest record =
                    ReadResponse("http://www.ectaco.example/online/diction.php3", headers, body);
                Question q;
                const Written w = scrape(q, "ectaco", FetchedPage::FromRecord(record), "eng", "deu");
                return QByteArray::number(w.texts.size()) + '\n' + w.refusal.toUtf8() + '\n' +
                       record.Result.ErrorText.toUtf8();
            },
            (c.rows == 0 ? 5 : 15) * SanitizerSlowdown);
        ASSERT_TRUE(outcome.has_value()) << "stopped for its CPU time";
        const qsizetype first = outcome->indexOf('\n');
        const qsizetype second = outcome->indexOf('\n', first + 1);
        ASSERT_GT(first, 0);
        ASSERT_GT(second, first) << outcome->toStdString();
        // What the transport said may be of more lines; the rows and the refusal are of one each.
        const QByteArray parts[] = {outcome->left(first), outcome->mid(first + 1, second - first - 1),
                                    outcome->mid(second + 1)};
        ASSERT_EQ(parts[0], QByteArray::number(c.rows)) << parts[2].toStdString();
        const QString tooManyNodes =
            DOM_XML_parser::InMembersWords(DOM_XML_parser::PageRefusal(QString::fromUtf8(empty)));
        ASSERT_FALSE(tooManyNodes.isEmpty());
        EXPECT_EQ(QString::fromUtf8(parts[1]), c.refused ? tooManyNodes : QString());
        EXPECT_EQ(parts[2], c.unread.toUtf8());
    }
}

TEST_F(TranslationEnginesTest, EveryKeyIsKnownAndAnswersEmptyWithoutLanguages) {
    EXPECT_EQ(KnownEngineKeys(), EngineKeys);
    for (const QString& key : EngineKeys) {
        EXPECT_EQ(BuildTranslationEngineURL(key, "", "", ""), "") << key.toStdString();
        EXPECT_EQ(BuildTranslationEngineURL(key.toUpper(), "", "", ""), "") << key.toStdString();
    }
}

TEST_F(TranslationEnginesTest, QueryUrls) {
    const QString strasse = QString::fromUtf8("Straße");
    struct Case {
        const char* engine;
        QString term, source, target;
        QString expected; // "" when the engine does not serve the pair
    } cases[] = {
        // Machine translation
        {"freetranslation", strasse, "deu", "eng",
         "http://www.freetranslation.com/?mode=text&sequence=Core&SrcText=Stra%DFe&language=German/English"},
        {"Freetranslation", "Haus", "deu", "fra", ""},
        {"google", "Haus", "deu", "eng",
         "http://translate.google.com/"
         "translate_t?text=Haus&langpair=de%7Cen&hl=en&submit=translate&ie=UTF-8&oe=UTF-8"},
        {"Google", "Haus", "fra", "deu",
         "http://translate.google.com/"
         "translate_t?text=Haus&langpair=fr%7Cde&hl=en&submit=translate&ie=UTF-8&oe=UTF-8"},
        {"google", QString::fromUtf8("Straße am See"), "deu", "eng",
         "http://translate.google.com/"
         "translate_t?text=Stra%C3%9Fe%20am%20See&langpair=de%7Cen&hl=en&submit=translate&"
         "ie=UTF-8&oe=UTF-8"},
        {"google", "a&b#c+d", "eng", "fra",
         "http://translate.google.com/"
         "translate_t?text=a%26b%23c%2Bd&langpair=en%7Cfr&hl=en&submit=translate&ie=UTF-8&"
         "oe=UTF-8"},
        {"google", "Haus", "deu", "ita", ""},
        {"google", "Haus", "deu", "", ""},
        {"systran", "house", "eng", "por",
         "http://www.systranbox.com/systran/"
         "box?systran_id=QuillaBoxes-en&systran_charset=utf-8&text=house&systran_lp="
         "en_po"},
        {"systran", "kuca", ".cr", "eng",
         "http://www.systranbox.com/systran/"
         "box?systran_id=QuillaBoxes-en&systran_charset=utf-8&text=kuca&systran_lp="
         "cr_en"},
        {"systran", "Haus", "deu", "fra",
         "http://www.systranbox.com/systran/"
         "box?systran_id=QuillaBoxes-en&systran_charset=utf-8&text=Haus&systran_lp="
         "de_fr"},
        {"systran", "Haus", "deu", "ita", ""},
        {"intertran", "kuca", ".cr", "ces",
         "http://www.tranexp.com:2000/Translate/result.shtml?topfram=yes&from=cro&to=che&text=kuca"},
        {"intertran", "casa", "esl", "por",
         "http://www.tranexp.com:2000/Translate/result.shtml?topfram=yes&from=spa&to=poe&text=casa"},
        {"intertran", "kuca", "...", "eng",
         "http://www.tranexp.com:2000/Translate/result.shtml?topfram=yes&from=sel&to=eng&text=kuca"},
        {"intertran", "house", "eng", "eng",
         "http://www.tranexp.com:2000/Translate/result.shtml?topfram=yes&from=eng&to=eng&text=house"},
        // The pair's code page: Russian goes in code page 1251.
        {"intertran", QString::fromUtf8("Дом"), "rus", "eng",
         "http://www.tranexp.com:2000/Translate/result.shtml?topfram=yes&from=rus&to=eng&text=%C4%EE%EC"},
        {"intertran", "Haus", "deu", "kor", ""},
        // Dictionaries
        {"ectaco", "Haus", "eng", "deu",
         "http://www.ectaco.com/online/diction.php3?refid=527&lang=13&word=Haus&direction=1"},
        {"ectaco", strasse, "deu", "eng",
         "http://www.ectaco.com/online/diction.php3?refid=527&lang=13&word=Strasse&direction=2"},
        {"ectaco", "Haus", "deu", "fra", ""},
        {"ectaco", "house", "eng", "eng", ""},
        {"ectaco", "house", "eng", "jpn", ""},
        {"leo", "house", "eng", "deu",
         "http://dict.leo.org/"
         "?search=house&searchLoc=-1&relink=off&spellToler=standard&sectHdr=off&cmpType=relaxed&"
         "lang=en"},
        {"LEO", strasse, "deu", "eng",
         "http://dict.leo.org/"
         "?search=Stra%DFe&searchLoc=1&relink=off&spellToler=standard&sectHdr=off&cmpType=relaxed&"
         "lang=en"},
        {"leo", "house", "eng", "fra", ""},
        {"wordreference", strasse, "deu", "eng",
         "http://www.wordreference.com/de/en/translation.asp?deen=Strasse"},
        {"wordreference", "house", "eng", "esl",
         "http://www.wordreference.com/es/translation.asp?tranword=house"},
        {"wordreference", "Haus", "deu", "fra", ""},
        {"pons", "house", "eng", "deu",
         "http://www.pons.de/cgi-bin/wb/wb.pl?Oberflaeche=D&Begriff=house&Richtung=ED"},
        {"pons", "Haus", "deu", "eng",
         "http://www.pons.de/cgi-bin/wb/wb.pl?Oberflaeche=D&Begriff=Haus&Richtung=DE"},
        {"pons", "casa", "ita", "deu",
         "http://www.pons.de/cgi-bin/wb/wb.pl?Oberflaeche=D&Begriff=casa&Richtung=ID"},
        {"pons", "Haus", "deu", "ita",
         "http://www.pons.de/cgi-bin/wb/wb.pl?Oberflaeche=D&Begriff=Haus&Richtung=DI"},
        {"pons", "Haus", "deu", "pol",
         "http://www.pons.de/cgi-bin/wb/wb.pl?Oberflaeche=D&Begriff=Haus&Richtung=DP"},
        {"pons", "house", "eng", "fra", ""},
        {"pons", "Haus", "deu", "deu", ""},
        {"logos", "Haus", "deu", "eng",
         "http://www.logos.it/pls/dictionary/"
         "new_dictionary.dic.main?u_code=8061&connect_value=&phrase_code=&num_row=20&"
         "procedure_type=SW-exact&subject_code=&code_language=DE&language_list=DE&trg_lg=EN&word=Haus"},
        // A target without a two-letter code leaves "&trg_lg=" empty.
        {"logos", "Haus", "deu", "",
         "http://www.logos.it/pls/dictionary/"
         "new_dictionary.dic.main?u_code=8061&connect_value=&phrase_code=&num_row=20&"
         "procedure_type=SW-exact&subject_code=&code_language=DE&language_list=DE&trg_lg=&word=Haus"},
        {"logos", "Haus", "xxx", "eng", ""},
        {"acronymfinder", "NATO", "eng", "eng", "http://www.acronymfinder.com/af-query.asp?Acronym=NATO"},
        {"acronymfinder", "NATO", "eng", "deu", ""},
        // Terminology databases
        {"tis", "house", "eng", "fra",
         "http://tis.consilium.eu.int/scripts/utfwebtisDir/"
         "Webdriver.exe?MIval=tispcl&MIlang=&CC=3&START=1&DIR=INITIAL&"
         "SEARCH_TYPE=Phrase&SEARCH_MODE=Normal&SC=&HPP=200&SL=L04&TL=L01&SEARCH_TERM=house"},
        {"tis", "domus", "ell", "lat",
         "http://tis.consilium.eu.int/scripts/utfwebtisDir/"
         "Webdriver.exe?MIval=tispcl&MIlang=&CC=3&START=1&DIR=INITIAL&"
         "SEARCH_TYPE=Phrase&SEARCH_MODE=Normal&SC=&HPP=200&SL=L06&TL=L10&SEARCH_TERM=domus"},
        {"tis", "Haus", "deu", "rus", ""},
        {"iev", "circuit", "eng", "fra",
         "http://domino.iec.ch/iev/iev.nsf/SearchViewFR/"
         "?SearchView&SearchOrder=4&SearchMax=0&Query=field+terms_en=+"
         "%22circuit%22"},
        {"iev", "casa", "esl", "deu",
         "http://domino.iec.ch/iev/iev.nsf/SearchViewDE/"
         "?SearchView&SearchOrder=4&SearchMax=0&Query=field+terms_sp=+"
         "%22casa%22"},
        {"iev", "Haus", "deu", "ita", ""},
        {"bmw", "Haus", "deu", "eng",
         "http://partner.bmwgroup.com/servlet/"
         "partnerdb.termi.termisrv1?Lang=D&B1=Suche+starten&Sprache=DEEN&Orgber=&"
         "Kogr=&tFound=2&tExist=2&Term=Haus"},
        {"bmw", "Haus", "fra", "deu", ""},
        {"bmw", "Haus", "", "deu", ""},
        {"laixicon", "house", "eng", "deu",
         "http://www.laixicon.de/de/fterm/"
         "fastSearch?start_button_fr.x=13&start_button_fr.y=7&display_lang=de&from_lang="
         "en&to_lang=de&term=house"},
        {"laixicon", "Haus", "fra", "deu", ""},
        {"eurodicautom", strasse, "dut", "ell",
         "http://europa.eu.int/eurodicautom/"
         "Controller?CURRENTSCREEN=EXPERT2&display_term=HITALL&query=Stra%C3%9Fe&"
         "source=NL&target=EL"},
        {"eurodicautom", "Haus", "deu", "rus", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildTranslationEngineURL(c.engine, c.term, c.source, c.target), c.expected)
            << c.engine << " " << c.source.toStdString() << "->" << c.target.toStdString();
}

TEST_F(TranslationEnginesTest, PairsEachEngineServes) {
    QStringList codes;
    for (const LanguageRecord& record : Language::LanguageTable())
        if (!record.Code3.isEmpty() && !codes.contains(record.Code3))
            codes << record.Code3;
    const QHash<QString, int> expected = {
        {"freetranslation", 9}, {"ectaco", 46},       {"google", 12}, {"systran", 24},
        {"intertran", 676},     {"leo", 2},           {"pons", 10},   {"wordreference", 8},
        {"tis", 144},           {"iev", 16},          {"bmw", 2},     {"laixicon", 2},
        {"eurodicautom", 144},  {"acronymfinder", 1},
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        int served = 0;
        for (const QString& source : codes)
            for (const QString& target : codes)
                served += BuildTranslationEngineURL(it.key(), "x", source, target).isEmpty() ? 0 : 1;
        EXPECT_EQ(served, it.value()) << it.key().toStdString();
    }
}

TEST_F(TranslationEnginesTest, FixturePagesGiveTheirResults) {
    const auto bytes = [](const char* name) { return FetchedPage::FromBytes(LookupFixtures::Page(name)); };
    const auto text = [](const char* name) {
        return FetchedPage::FromText(QString::fromUtf8(LookupFixtures::Page(name)));
    };
    using Types = QList<std::optional<QString>>;
    struct Case {
        const char* name;
        const char* engine;
        FetchedPage page;
        QString source, target;
        QStringList texts;
        Types types = {};
    } cases[] = {
        // Machine translation. The whole page is the result, blanks and line end kept.
        {"freetranslation",
         "freetranslation",
         bytes("translate-freetranslation.html"),
         "deu",
         "eng",
         {QString::fromUtf8("the house & garden of the café owner\r\n")}},
        // UTF-8 without a META charset: Google's pages are UTF-8.
        {"google",
         "google",
         bytes("translate-google.html"),
         "deu",
         "eng",
         {QString::fromUtf8("the house & the gar\u00ADden\nof the café owner")}},
        // Latin-1 declared by the page; the markers in other letter cases.
        {"google latin-1",
         "google",
         bytes("translate-google-latin1.html"),
         "deu",
         "eng",
         {QString::fromUtf8("Straße und Café")}},
        {"google without markers", "google", bytes("no-markers.html"), "deu", "eng", {}},
        {"systran",
         "systran",
         bytes("translate-systran.html"),
         "eng",
         "deu",
         {QString::fromUtf8("the house on the lake & the café")}},
        {"systran without markers", "systran", bytes("no-markers.html"), "eng", "deu", {}},
        // The anchor only in its second spelling; code page 1252 by the languages.
        {"intertran",
         "intertran",
         bytes("translate-intertran.html"),
         "deu",
         "eng",
         {QString::fromUtf8("the house & home of the café\r\n")}},
        {"intertran without markers", "intertran", bytes("no-markers.html"), "deu", "eng", {}},
        // Dictionaries. Ectaco: one result per row with its part of speech; the row
        // without a translation takes no number; an HTML entity does not spoil the table.
        {"ectaco",
         "ectaco",
         bytes("dictionary-ectaco.html"),
         "eng",
         "deu",
         {"das Haus", "zu Hause", QString::fromUtf8("das Café & Haus")},
         {QString("noun"), QString("adverb"), QString("phr")}},
        {"ectaco malformed table", "ectaco", bytes("dictionary-ectaco-malformed.html"), "eng", "deu", {}},
        {"ectaco without markers", "ectaco", bytes("no-markers.html"), "eng", "deu", {}},
        // Raw HTML: each cell on a line of its own, lines end CR LF.
        {"leo",
         "leo",
         bytes("dictionary-leo.html"),
         "eng",
         "deu",
         {QString::fromUtf8("\r\n\r\nhouse\r\ndas Haus\r\n\r\nhome\r\ndas Heim & Zuhause\r\n\r\nstreet\r\n"
                            "die Straße\r\n\r\n")}},
        {"leo without markers", "leo", bytes("no-markers.html"), "eng", "deu", {}},
        // Lines end CR; bracketed notes go.
        {"wordreference",
         "wordreference",
         bytes("dictionary-wordreference.html"),
         "deu",
         "eng",
         {"Haus  n\rhouse, home \rHeim & Herd"}},
        {"wordreference without markers", "wordreference", bytes("no-markers.html"), "deu", "eng", {}},
        // Target words after " -> ", style labels after "- ", a CR LF where a sense begins.
        {"pons",
         "pons",
         bytes("dictionary-pons.html"),
         "deu",
         "eng",
         {"\r\nI. Haus nt -> house- fig  -> home\n\r\n2. Haushalt -> household & family"}},
        {"pons without markers", "pons", bytes("no-markers.html"), "deu", "eng", {}},
        {"logos",
         "logos",
         bytes("dictionary-logos.html"),
         "deu",
         "eng",
         {QString::fromUtf8("Haus\n\nCode: DE-12\nSubject: Bauwesen\nDefinition: Gebäude zum Wohnen")}},
        {"logos without markers", "logos", bytes("no-markers.html"), "deu", "eng", {}},
        // Entities stay; the shop's suffix, the headings and runs of blank lines go.
        {"acronymfinder",
         "acronymfinder",
         bytes("dictionary-acronymfinder.html"),
         "eng",
         "eng",
         {"\r\n\r\nNATO\r\nNorth Atlantic Treaty Organization\r\n\r\nNATO\r\nNorth American Treaty "
          "Organization \r\n"}},
        {"acronymfinder without markers", "acronymfinder", bytes("no-markers.html"), "eng", "eng", {}},
        // Terminology databases: LF lines after the standard cleanup.
        {"tis",
         "tis",
         bytes("terminology-tis.html"),
         "eng",
         "fra",
         {QString::fromUtf8("house\nHaus & Hof\nmaison à louer")}},
        {"tis from the browser",
         "tis",
         text("terminology-tis.html"),
         "eng",
         "fra",
         {QString::fromUtf8("house\nHaus & Hof\nmaison à louer")}},
        {"tis without markers", "tis", bytes("no-markers.html"), "eng", "fra", {}},
        {"iev",
         "iev",
         bytes("terminology-iev.html"),
         "eng",
         "deu",
         {"electric circuit\nStromkreis <elektrisch>"}},
        {"iev without markers", "iev", bytes("no-markers.html"), "eng", "deu", {}},
        {"bmw", "bmw", bytes("terminology-bmw.html"), "deu", "eng", {"D: Haus\n\nhouse\n\nbuilding"}},
        {"bmw without markers", "bmw", bytes("no-markers.html"), "deu", "eng", {}},
        {"laixicon",
         "laixicon",
         bytes("terminology-laixicon.html"),
         "deu",
         "eng",
         {"\n\nHaus\nhouse\n\nHausmeister\ncaretaker & janitor"}},
        {"laixicon without markers", "laixicon", bytes("no-markers.html"), "deu", "eng", {}},
        {"eurodicautom",
         "eurodicautom",
         bytes("terminology-eurodicautom.html"),
         "deu",
         "eng",
         {QString::fromUtf8("\n 1/2\nDE Haus EN house\nDE Gebäude EN building &amp; site\n")}},
        {"eurodicautom without markers", "eurodicautom", bytes("no-markers.html"), "deu", "eng", {}},
    };
    for (Case& c : cases) {
        Question q;
        const Written w = scrape(q, c.engine, c.page, c.source, c.target);
        EXPECT_EQ(w.texts, c.texts) << c.name;
        if (!c.types.isEmpty())
            EXPECT_EQ(w.types, c.types) << c.name;
        else
            EXPECT_EQ(w.types, Types(c.texts.size(), std::nullopt)) << c.name;
        EXPECT_EQ(w.answer, c.texts.isEmpty() ? "" : "1") << c.name;
        EXPECT_EQ(w.url, "http://site.example/q") << c.name;
        // The stored texts are Unicode, whatever the page's encoding was, and readers
        // take them as they are.
        EXPECT_EQ(w.charset, "utf-16") << c.name;
        EXPECT_EQ(Unicode::DecodeText(c.target, c.source, w.texts.value(0), w.charset), w.texts.value(0))
            << c.name;
    }
}

TEST_F(TranslationEnginesTest, PageFromTheBrowserIsTakenAsText) {
    // The browser already hands over text: nothing is decoded a second time.
    const QString page = QString::fromUtf8(LookupFixtures::Page("translate-google.html"));
    Question q;
    const Written w = scrape(q, "google", FetchedPage::FromText(page));
    EXPECT_EQ(w.texts, QStringList{QString::fromUtf8("the house & the gar\u00ADden\nof the café owner")});
    EXPECT_EQ(w.charset, "utf-16");
}

TEST_F(TranslationEnginesTest, SecondScrapeOfAnEngineGetsTheSuffixedElement) {
    Question q;
    const FetchedPage page = FetchedPage::FromBytes(LookupFixtures::Page("dictionary-leo.html"));
    EXPECT_EQ(ParseTranslationEngineResult(q.doc, q.node, "LEO", "u1", page, "eng", "deu"), "1");
    EXPECT_EQ(ParseTranslationEngineResult(q.doc, q.node, "LEO", "u2", page, "deu", "eng"), "1");
    EXPECT_EQ(ParseTranslationEngineResult(q.doc, q.node, "LEO", "u3", FetchedPage(), "deu", "eng"), "");
    QStringList names, urls;
    const QDomElement internet = q.element("search_results/internet");
    for (QDomElement e = internet.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        names << e.tagName();
        urls << e.attribute("url");
    }
    EXPECT_EQ(names, (QStringList{"LEO", "LEO_2", "LEO_2"}));
    EXPECT_EQ(urls, (QStringList{"u1", "u2", "u3"}));
}

TEST_F(TranslationEnginesTest, EmptyPageLeavesTheElementWithItsAttributesOnly) {
    for (const QString& key : EngineKeys) {
        Question q;
        const Written w = scrape(q, key, FetchedPage::FromBytes({}));
        EXPECT_EQ(w.answer, "") << key.toStdString();
        const QDomElement node = q.element("search_results/internet/" + key);
        ASSERT_FALSE(node.isNull()) << key.toStdString();
        EXPECT_EQ(node.attribute("url"), "http://site.example/q");
        EXPECT_TRUE(node.hasAttribute("charset"));
        EXPECT_FALSE(node.hasChildNodes()) << key.toStdString();
    }
}

TEST_F(TranslationEnginesTest, BuiltInCatalogueListsOnlyPairsItsBuildersServe) {
    QDomDocument doc = DOM_XML_parser::CreateXMLDocument("treva");
    DOM_XML_parser::SetXMLValue(doc, doc.documentElement(), "header/version", DOM_XML_parser::WriteElement,
                                "0");
    DOM_XML_parser::CreateXMLPath(doc, doc.documentElement(), "body", 1);
    UpdateTranslationEnginesDefaults(doc);
    // The catalogue files Croatian and Serbian (Cyrillic) under "scr" and "scc"; the
    // search hands the builders the question's codes.
    const auto questionCode = [](const QString& code) {
        return code == "scr" ? QStringLiteral(".cr") : code == "scc" ? QStringLiteral("...") : code;
    };
    QHash<QString, int> entries;
    QStringList unserved;
    const QDomElement body = DOM_XML_parser::GetXMLNode(doc.documentElement(), "body");
    for (QDomElement source = body.firstChildElement(); !source.isNull();
         source = source.nextSiblingElement())
        for (QDomElement target = source.firstChildElement(); !target.isNull();
             target = target.nextSiblingElement())
            for (QDomElement engine = target.firstChildElement(); !engine.isNull();
                 engine = engine.nextSiblingElement()) {
                ++entries[engine.tagName()];
                if (BuildTranslationEngineURL(engine.tagName(), "x", questionCode(source.tagName()),
                                              questionCode(target.tagName()))
                        .isEmpty())
                    unserved << source.tagName() + "/" + target.tagName() + "/" + engine.tagName();
            }
    EXPECT_TRUE(unserved.isEmpty()) << unserved.mid(0, 10).join(", ").toStdString();
    // The counts the built-in lists give: InterTran's 26 codes each with each, Ectaco's
    // 23 languages with English both ways.
    EXPECT_EQ(entries.value("Intertran"), 676);
    EXPECT_EQ(entries.value("Ectaco"), 46);
    EXPECT_EQ(entries.value("TIS"), 144);
    EXPECT_EQ(entries.value("Eurodicautom"), 144);
    EXPECT_EQ(entries.value("IEV"), 16);
    EXPECT_EQ(entries.value("Systran"), 22);
    EXPECT_EQ(entries.value("Pons"), 10);
    EXPECT_EQ(entries.value("Google"), 12);
    EXPECT_EQ(entries.value("Freetranslation"), 9);
    EXPECT_EQ(entries.value("Wordreference"), 8);
    EXPECT_EQ(entries.value("acronymfinder"), 1);
}

} // namespace
