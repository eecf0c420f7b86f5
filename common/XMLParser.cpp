/*
 * Turns character references into characters with one lookup table and one scan. NamedReferences
 * builds the name-to-character table once. Replacement judges one candidate between "&" and ";" as
 * a named or a numeric reference, using ReadCode, IsCharacterCode and CharFromCode for numeric
 * ones. DecodeEntities finds the candidates and joins the unchanged text with the replacements,
 * copying through anything Replacement rejects.
 */
#include "common/XMLParser.h"

#include <QHash>

namespace XMLParser {

namespace {

// The HTML 4.01 character entities, plus "apos" and "line" (an em dash), less the
// names this decoder has never known (OElig, oelig, Scaron, scaron, Yuml, fnof, circ,
// tilde, Prime): pages were written against exactly this table.
const QHash<QString, char16_t>& NamedReferences() {
    // Built once, on the first call, by a lambda; every later call returns the same table.
    static const QHash<QString, char16_t> table = [] {
        QHash<QString, char16_t> t;
        // Gives the names consecutive codes from `first`: in the Greek run below, Alpha gets
        // 0x0391, Beta 0x0392, and so on.
        const auto add = [&t](std::initializer_list<const char*> names, char16_t first) {
            for (const char* name : names)
                t.insert(QString::fromLatin1(name), first++);
        };
        t.insert("amp", u'&');
        t.insert("lt", u'<');
        t.insert("gt", u'>');
        t.insert("apos", u'\'');
        t.insert("quot", u'"');
        t.insert("line", u'\u2014');
        // U+00A0 to U+00FF in order.
        add({"nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
             "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
             "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
             "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
             "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
             "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
             "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
             "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
             "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
             "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
             "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"},
            0x00A0);
        add({"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta", "Iota", "Kappa", "Lambda",
             "Mu", "Nu", "Xi", "Omicron", "Pi", "Rho"},
            0x0391);
        // The capitals break after Rho (0x03A1), so Sigma starts a second run at 0x03A3 and 0x03A2
        // gets no name.
        add({"Sigma", "Tau", "Upsilon", "Phi", "Chi", "Psi", "Omega"}, 0x03A3);
        add({"alpha", "beta",   "gamma",   "delta", "epsilon", "zeta",    "eta",  "theta", "iota",
             "kappa", "lambda", "mu",      "nu",    "xi",      "omicron", "pi",   "rho",   "sigmaf",
             "sigma", "tau",    "upsilon", "phi",   "chi",     "psi",     "omega"},
            0x03B1);
        add({"thetasym", "upsih"}, 0x03D1);
        t.insert("piv", u'\u03D6');
        t.insert("bull", u'\u2022');
        t.insert("hellip", u'\u2026');
        t.insert("prime", u'\u2032');
        t.insert("oline", u'\u203E');
        t.insert("frasl", u'\u2044');
        t.insert("weierp", u'\u2118');
        t.insert("image", u'\u2111');
        t.insert("real", u'\u211C');
        t.insert("trade", u'\u2122');
        t.insert("alefsym", u'\u2135');
        add({"larr", "uarr", "rarr", "darr", "harr"}, 0x2190);
        t.insert("crarr", u'\u21B5');
        add({"lArr", "uArr", "rArr", "dArr", "hArr"}, 0x21D0);
        t.insert("forall", u'\u2200');
        add({"part", "exist"}, 0x2202);
        t.insert("empty", u'\u2205');
        add({"nabla", "isin", "notin"}, 0x2207);
        t.insert("ni", u'\u220B');
        t.insert("prod", u'\u220F');
        t.insert("sum", u'\u2211');
        t.insert("minus", u'\u2212');
        t.insert("lowast", u'\u2217');
        t.insert("radic", u'\u221A');
        add({"prop", "infin"}, 0x221D);
        t.insert("ang", u'\u2220');
        add({"and", "or", "cap", "cup", "int"}, 0x2227);
        t.insert("there4", u'\u2234');
        t.insert("sim", u'\u223C');
        t.insert("cong", u'\u2245');
        t.insert("asymp", u'\u2248');
        add({"ne", "equiv"}, 0x2260);
        add({"le", "ge"}, 0x2264);
        add({"sub", "sup", "nsub"}, 0x2282);
        add({"sube", "supe"}, 0x2286);
        t.insert("oplus", u'\u2295');
        t.insert("otimes", u'\u2297');
        t.insert("perp", u'\u22A5');
        t.insert("sdot", u'\u22C5');
        add({"lceil", "rceil", "lfloor", "rfloor"}, 0x2308);
        add({"lang", "rang"}, 0x2329);
        t.insert("loz", u'\u25CA');
        t.insert("spades", u'\u2660');
        t.insert("clubs", u'\u2663');
        add({"hearts", "diams"}, 0x2665);
        add({"ensp", "emsp"}, 0x2002);
        t.insert("thinsp", u'\u2009');
        add({"zwnj", "zwj", "lrm", "rlm"}, 0x200C);
        add({"ndash", "mdash"}, 0x2013);
        add({"lsquo", "rsquo", "sbquo"}, 0x2018);
        add({"ldquo", "rdquo", "bdquo"}, 0x201C);
        add({"dagger", "Dagger"}, 0x2020);
        t.insert("permil", u'\u2030');
        add({"lsaquo", "rsaquo"}, 0x2039);
        t.insert("euro", u'\u20AC');
        return t;
    }();
    return table;
}

// Value of one hexadecimal digit in either case, up to 15; ReadCode rejects a digit not below its
// base, so "a" fails in a decimal reference.
int DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The code of a numeric reference's digits, or -1 when they are not plain digits of
// that base. At most 7 digits fit between "&#" and ";", so no overflow is possible.
qint32 ReadCode(QStringView digits, int base) {
    if (digits.isEmpty())
        return -1;
    qint32 code = 0;
    // For "&#x41;" the digits "41" in base 16 give 4 * 16 + 1 = 65.
    for (const QChar c : digits) {
        const int digit = DigitValue(c.unicode());
        if (digit < 0 || digit >= base)
            return -1;
        code = code * base + digit;
    }
    return code;
}

bool IsCharacterCode(qint32 code) {
    // Only code points pass: a negative code, one above U+10FFFF or a surrogate from U+D800 to
    // U+DFFF leaves the reference as written.
    return code >= 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

// The replacement of the inner part of one "&...;" candidate, or a null text when the
// candidate stays as written.
QString Replacement(QStringView inner) {
    if (inner.startsWith(u'#')) {
        // Only a lowercase x marks hex: in "&#X41;" the digits "X41" fail in base 10 and the text
        // stays; "&#x;" and "&#;" give no digits and stay too.
        const bool hex = inner.size() > 1 && inner[1] == u'x';
        const qint32 code = ReadCode(inner.mid(hex ? 2 : 1), hex ? 16 : 10);
        // A lone surrogate would corrupt the text for every later consumer.
        return IsCharacterCode(code) ? CharFromCode(code) : QString();
    }
    const auto& table = NamedReferences();
    // Names match exactly, so "&Alpha;" and "&alpha;" are different entries and "&AMP;" stays as
    // written.
    const auto found = table.constFind(inner.toString());
    return found == table.constEnd() ? QString() : QString(QChar(found.value()));
}

} // namespace

QString CharFromCode(qint32 code) {
    if (code >= 0 && code <= 0xFFFF)
        return QString(QChar(static_cast<char16_t>(code)));
    if (code > 0xFFFF && code <= 0x10FFFF) {
        const char32_t c = static_cast<char32_t>(code);
        return QString::fromUcs4(&c, 1);
    }
    // Negative codes and codes above U+10FFFF come back as text, for example -5 as "&#-5;".
    return QStringLiteral("&#%1;").arg(code);
}

QString DecodeEntities(const QString& text) {
    constexpr qsizetype MaxReferenceSpan = 9; // ";" at most 9 characters after "&"
    qsizetype p = text.indexOf(u'&');
    if (p < 0)
        return text;
    // One pass that copies as it goes: a large page with many references costs no
    // more than its length.
    QString result;
    // No reference grows when decoded: a named one of at least four characters becomes one unit,
    // and a code above U+FFFF needs at least five digits before it becomes two, so the result fits
    // in the text's length.
    result.reserve(text.size());
    qsizetype copied = 0; // text before this index is in `result`
    for (; p >= 0; p = text.indexOf(u'&', p + 1)) {
        // The candidate is the "&" and up to nine characters after it; a ";" further on means no
        // reference here. In "&&amp;" the first "&" gives the inner part "&amp", which is no name,
        // so it stays and the second "&" is decoded.
        const QStringView window = QStringView(text).mid(p, MaxReferenceSpan + 1);
        const qsizetype q = window.indexOf(u';');
        if (q < 0)
            continue;
        const QString replacement = Replacement(window.mid(1, q - 1));
        if (replacement.isNull())
            continue;
        result += QStringView(text).mid(copied, p - copied);
        result += replacement;
        // In "a&amp;lt;", p is 1 and q is 4: "a" and "&" are appended, copied becomes 6, and the
        // search resumes at index 6, so "lt;" is copied through and the result is "a&lt;".
        copied = p + q + 1;
        p = copied - 1; // a replacement is never decoded again
    }
    // The text after the last replacement, or the whole text when nothing was replaced.
    result += QStringView(text).mid(copied);
    return result;
}

} // namespace XMLParser
