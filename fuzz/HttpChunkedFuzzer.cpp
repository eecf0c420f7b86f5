// The chunked transfer coding: any body decodes without harm to at most its own length,
// and any text written in chunks (sizes taken from the input) decodes back to itself.
#include "fuzz/FuzzSupport.h"
#include "transport/Http.h"

namespace {

QByteArray chunked(const QByteArray& text) {
    QByteArray out;
    qsizetype at = 0;
    while (at < text.size()) {
        // Chunk sizes from 1 to 64, picked by the text itself.
        const qsizetype size = qMin<qsizetype>(text.size() - at, (uchar(text[at]) & 63) + 1);
        out += QByteArray::number(size, 16) + (at % 3 == 0 ? ";ext=1" : "") + "\r\n" + text.mid(at, size) +
               "\r\n";
        at += size;
    }
    return out + "0\r\nTrailer: x\r\n\r\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

    Http::ChunkedState state = Http::ChunkedState::Complete;
    const QByteArray body = Http::DecodeChunked(input, &state);
    FUZZ_CHECK(body.size() <= input.size());

    FUZZ_CHECK(Http::DecodeChunked(chunked(input), &state) == input);
    FUZZ_CHECK(state == Http::ChunkedState::Complete);
    return 0;
}
