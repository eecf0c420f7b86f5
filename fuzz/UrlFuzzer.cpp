// The URL helper that resolves the Location of a redirect: any base and relative URL (the
// input split at its first line feed), any URL to canonicalize, crack and create again.
#include "fuzz/FuzzSupport.h"
#include "transport/CWinInet_URL.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.indexOf(u'\n');
    const QString base = split < 0 ? QStringLiteral("http://example.test/a/b?c=d") : input.left(split);
    const QString relative = split < 0 ? input : input.mid(split + 1);

    CWinInet_URL url;
    for (const int style : {CWinInet_URL::ICU_NO_ENCODE, 0, CWinInet_URL::ICU_DECODE}) {
        const QString combined = url.CombineUrl(base, relative, style);
        if (base.isEmpty() || relative.isEmpty())
            FUZZ_CHECK(combined.isEmpty());
        url.CanonicalizeUrl(relative, style);
    }

    url.CrackUrl(relative);
    // Cracking fills the properties; creating works on whatever they hold.
    url.CreateURL();
    return 0;
}
