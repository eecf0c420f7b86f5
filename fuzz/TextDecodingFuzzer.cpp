// Text decoding of downloaded pages and service texts: any bytes with any declared
// character set (picked by the first byte), language pair and notes decode without harm,
// through ICU's code pages and charset detector; UTF-7 and the settings' value encoding
// give every text back.
#include "common/Unicode.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    static const QVariant charsets[] = {
        QString(),
        QStringLiteral("utf-8"),
        QStringLiteral("UTF-8"),
        QStringLiteral("utf-16"),
        QStringLiteral("iso-8859-2"),
        QStringLiteral("shift_jis"),
        QStringLiteral("1251"),
        QStringLiteral("x"),
        1252,
        932,
        936,
        949,
        950,
        65000,
        65001,
        0,
        -1,
        1,
        2,
        10000,
        874,
        1255,
        1256,
        20127,
    };
    static const QString languages[] = {QString(),
                                        QStringLiteral("eng"),
                                        QStringLiteral("rus"),
                                        QStringLiteral("jpn"),
                                        QStringLiteral("deu-CH"),
                                        QStringLiteral("zzz")};
    const QVariant& charset = charsets[data[0] % std::size(charsets)];
    const QString& first = languages[(data[0] / 32) % std::size(languages)];
    const QString& second = languages[(data[0] / 8) % std::size(languages)];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    Unicode::DecodeText(first, second, bytes, charset);
    const QString decoded = Unicode::DecodeTextWithNotes(first, second, bytes, charset);
    FUZZ_CHECK(!decoded.contains(QStringLiteral("[[utf-8]]")));
    Unicode::MultiByteToUnicode(charset, bytes);
    Unicode::LooksLikeUTF8(bytes, 1024);

    // UTF-7, in which the settings are stored, and the settings' value encoding.
    FUZZ_CHECK(Unicode::FromUTF7(Unicode::ToUTF7(decoded)) == decoded);
    Unicode::FromUTF7(bytes);
    Unicode::DecodeSettingValue(Unicode::AnsiToUnicode(bytes));
    FUZZ_CHECK(Unicode::DecodeSettingValue(Unicode::EncodeSettingValue(decoded)) == decoded);
    return 0;
}
