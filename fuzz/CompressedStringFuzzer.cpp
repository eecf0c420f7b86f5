// The CompressedString of a "gzip" service reply: a damaged or lying text raises the one
// compression error and never takes more memory than the size cap; compressing then
// uncompressing gives every byte text back.
#include "fuzz/FuzzSupport.h"
#include "transport/ZLib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

    try {
        const QByteArray text = ZLib::UncompressString(input);
        FUZZ_CHECK(text.size() <= ZLib::MaxUncompressedSize);
    } catch (const ZLib::Error& error) {
        FUZZ_CHECK(error.number() < 0);
        FUZZ_CHECK(error.source() == "UncompressString");
    }

    FUZZ_CHECK(ZLib::UncompressString(ZLib::CompressString(input)) == input);
    return 0;
}
