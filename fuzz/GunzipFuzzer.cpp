// Gzip bodies of HTTP responses: damaged, truncated or bomb-like data raise the reading
// error or come back within the size cap; any text gzipped by zlib inflates back to itself
// without its outer blanks.
#include "fuzz/FuzzSupport.h"
#include "transport/ZLib.h"

#include <zlib.h>

namespace {

QByteArray gzip(const QByteArray& bytes) {
    z_stream stream{};
    FUZZ_CHECK(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8,
                            Z_DEFAULT_STRATEGY) == Z_OK);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))) + 32, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    FUZZ_CHECK(deflate(&stream, Z_FINISH) == Z_STREAM_END);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray withoutOuterBlanks(const QByteArray& bytes) {
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && bytes[begin] == ' ')
        ++begin;
    while (end > begin && bytes[end - 1] == ' ')
        --end;
    return bytes.mid(begin, end - begin);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));

    try {
        FUZZ_CHECK(ZLib::GunzipString(input).size() <= ZLib::MaxUncompressedSize);
    } catch (const ZLib::Error& error) {
        FUZZ_CHECK(error.source() == "Reading gz file" || error.source() == "Loading gz file");
    }

    FUZZ_CHECK(ZLib::GunzipString(gzip(input)) == withoutOuterBlanks(input));
    return 0;
}
