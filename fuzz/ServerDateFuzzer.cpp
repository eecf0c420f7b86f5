// Timestamps sent by the service ("yyyy-mm-dd hh:mm:ss"), with fields of any size or kind:
// parsing, the display texts and the span between two of them (the input split at its
// first line feed) never fail, and a parsed date written back parses to the same date.
#include "common/Variables.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.indexOf(u'\n');
    const QString first = split < 0 ? input : input.left(split);
    const QString second = split < 0 ? QStringLiteral("2024-02-29 23:59:59") : input.mid(split + 1);

    const QDateTime parsed = Variables::ParseServerDate(first);
    Variables::FormatServerDate(first);
    Variables::FormatTimeSpan(first, second);
    Variables::FormatTimeSpan(second, first);

    const QString written = Variables::FormatDateTimeISO(parsed, parsed);
    if (!written.isEmpty())
        FUZZ_CHECK(Variables::ParseServerDate(written) == parsed);
    return 0;
}
