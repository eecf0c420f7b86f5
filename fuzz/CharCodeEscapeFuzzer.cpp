// The escape of control characters that XML cannot carry: after encoding no such character
// is left, and decoding gives back every text that holds neither the escape's own brackets
// nor character references, nor NUL; U+FFFE and U+FFFF too where they are escaped (as an
// archive keeps them), not where they are dropped (as the service reads them).
#include "common/DOM_XML_parser.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool restorable(const QString& text, DOM_XML_parser::NonCharacters nonCharacters) {
    if (text.contains(QStringLiteral("[_")) || text.contains(QStringLiteral("&#")))
        return false;
    for (const QChar c : text)
        if (c.unicode() == 0 || (nonCharacters == DOM_XML_parser::NonCharacters::Drop &&
                                 (c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Both halves of the input: as UTF-16 (every code unit reachable) and as Latin-1.
    const QString wide = QString::fromUtf16(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2));
    const QString narrow = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));

    for (const QString& text : {wide, narrow}) {
        for (const auto nonCharacters :
             {DOM_XML_parser::NonCharacters::Drop, DOM_XML_parser::NonCharacters::Escape}) {
            const QString encoded = DOM_XML_parser::EncodeInvalidXMLChars(text, nonCharacters);
            for (const QChar c : encoded) {
                const char16_t u = c.unicode();
                FUZZ_CHECK(u >= 0x20 || u == 9 || u == 10 || u == 13);
                FUZZ_CHECK(u != 0xFFFE && u != 0xFFFF);
            }
            const QString decoded = DOM_XML_parser::DecodeInvalidXMLChars(encoded);
            if (restorable(text, nonCharacters))
                FUZZ_CHECK(decoded == text);
        }
        DOM_XML_parser::DecodeInvalidXMLChars(text);
    }
    return 0;
}
