#include "platform/PackedBody.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace PackedBody {

namespace {

bool StartsGzipMember(const unsigned char* data, qsizetype available) {
    return available >= 2 && data[0] == 0x1f && data[1] == 0x8b;
}

// A zlib stream's two header bytes: the deflate method and a check that makes them a multiple of 31.
bool StartsZlibStream(const QByteArray& body) {
    if (body.size() < 2)
        return false;
    const auto first = uchar(body[0]);
    const auto second = uchar(body[1]);
    return (first & 0x0F) == Z_DEFLATED && (first * 256 + second) % 31 == 0;
}

// Inflates the body with zlib's `windowBits` (gzip, zlib or bare deflate), with `members` one gzip
// member after the other, into at most `limit` bytes.
Unpacked Inflate(QByteArray& body, int windowBits, bool members, qsizetype limit) {
    if (body.size() > static_cast<qsizetype>(std::numeric_limits<uInt>::max()))
        return Unpacked::PastBound;
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        return Unpacked::NotWhole;
    stream.next_in = reinterpret_cast<Bytef*>(body.data());
    stream.avail_in = static_cast<uInt>(body.size());

    QByteArray result;
    Unpacked outcome = Unpacked::Whole;
    constexpr qsizetype Chunk = 64 * 1024;
    for (;;) {
        // One byte more than allowed is room enough to notice content that is too long.
        const qsizetype produced = result.size();
        const qsizetype room = std::min(Chunk, limit + 1 - produced);
        // Grown by doubling: megabytes are not copied again for each chunk.
        if (result.capacity() < produced + room)
            result.reserve(std::max(produced + room, 2 * result.capacity()));
        result.resize(produced + room);
        stream.next_out = reinterpret_cast<Bytef*>(result.data() + produced);
        stream.avail_out = static_cast<uInt>(room);
        const int status = inflate(&stream, Z_NO_FLUSH);
        result.resize(produced + room - stream.avail_out);
        if (result.size() > limit) {
            outcome = Unpacked::PastBound;
            break;
        }
        if (status == Z_STREAM_END) {
            if (!members || !StartsGzipMember(stream.next_in, stream.avail_in))
                break;
            inflateReset(&stream);
            continue;
        }
        // Room used up: more follows. Anything else: the data ended inside the stream, or are
        // damaged.
        if (status == Z_OK && stream.avail_out == 0)
            continue;
        outcome = Unpacked::NotWhole;
        break;
    }
    inflateEnd(&stream);
    body = outcome == Unpacked::Whole ? std::move(result) : QByteArray();
    return outcome;
}

} // namespace

Unpacked Unpack(QByteArray& body, QByteArrayView coding, qsizetype limit) {
    coding = coding.trimmed();
    if (coding.compare("gzip", Qt::CaseInsensitive) == 0 ||
        coding.compare("x-gzip", Qt::CaseInsensitive) == 0) {
        if (!StartsGzipMember(reinterpret_cast<const unsigned char*>(body.constData()), body.size()))
            return Unpacked::Whole;
        return Inflate(body, 16 + MAX_WBITS, true, limit);
    }
    if (coding.compare("deflate", Qt::CaseInsensitive) == 0)
        return Inflate(body, StartsZlibStream(body) ? MAX_WBITS : -MAX_WBITS, false, limit);
    return Unpacked::Whole;
}

} // namespace PackedBody
