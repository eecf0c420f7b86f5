// Base64 of service requests and replies: any text decodes without harm, and encoding
// then decoding gives every byte text back.
#include "common/Base64Coding.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

    const QByteArray decoded = Base64Coding::Base64Decode(input);
    // Three bytes at most for every four characters, whatever the text holds.
    FUZZ_CHECK(decoded.size() <= input.size() / 4 * 3);

    const QByteArray encoded = Base64Coding::Base64Encode(input);
    FUZZ_CHECK(encoded.size() == (input.size() + 2) / 3 * 4);
    FUZZ_CHECK(Base64Coding::Base64Decode(encoded) == input);
    return 0;
}
