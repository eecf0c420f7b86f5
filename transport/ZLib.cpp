#include "transport/ZLib.h"

#include "platform/PackedBody.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace ZLib {

namespace {

constexpr qint32 ObjectErrorBase = -2147221504;

[[noreturn]] void Raise(int result, const char* source, const char* description) {
    throw Error(ObjectErrorBase + std::abs(result), QString::fromLatin1(source),
                QString::fromLatin1(description));
}

[[noreturn]] void RaiseCompressError(int result) {
    switch (result) {
    case Z_MEM_ERROR:
        Raise(result, "CompressString", "Insufficient memory to compress string");
    case Z_BUF_ERROR:
        Raise(result, "CompressString", "Insufficient space in output buffer to compress string");
    default:
        Raise(result, "CompressString", "Unknown error during compress operation");
    }
}

[[noreturn]] void RaiseUncompressError(int result) {
    switch (result) {
    case Z_MEM_ERROR:
        Raise(result, "UncompressString", "Insufficient memory to uncompress string");
    case Z_BUF_ERROR:
        Raise(result, "UncompressString", "Insufficient space in output buffer to uncompress string");
    case Z_DATA_ERROR:
        Raise(result, "UncompressString", "Cannot uncompress corrupt data");
    default:
        Raise(result, "UncompressString", "Unknown error during uncompress operation");
    }
}

// The gzip routine reports as zlib's gzip file reader does: gzread() gives -1 whatever went wrong.
[[noreturn]] void RaiseReadError() {
    Raise(-1, "Reading gz file", "The gzread() call failed.");
}

const Bytef* Bytes(const QByteArray& data) {
    return reinterpret_cast<const Bytef*>(data.constData());
}

QByteArray TrimBlanks(const QByteArray& bytes) {
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && bytes[begin] == ' ')
        ++begin;
    while (end > begin && bytes[end - 1] == ' ')
        --end;
    return bytes.mid(begin, end - begin);
}

// Inflates a zlib stream whose length was announced, with the results of zlib's uncompress():
// Z_BUF_ERROR when the data go on past the announced length, Z_DATA_ERROR when they are damaged
// or end early. The output grows with what the data really hold: a short text that announces
// many megabytes costs nothing unless its stream is sound, and only then is it padded with
// blanks to the announced length.
QByteArray InflateAnnounced(const QByteArray& data, qsizetype announced) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        RaiseUncompressError(Z_MEM_ERROR);
    stream.next_in = const_cast<Bytef*>(Bytes(data));
    stream.avail_in = static_cast<uInt>(data.size());

    QByteArray result;
    constexpr qsizetype Chunk = 64 * 1024;
    int status = Z_OK;
    for (;;) {
        const qsizetype produced = result.size();
        const qsizetype room = std::min(Chunk, announced - produced);
        // Once the announced length is reached, one spare byte tells whether more would follow.
        Bytef spare = 0;
        if (room > 0) {
            result.resize(produced + room);
            stream.next_out = reinterpret_cast<Bytef*>(result.data() + produced);
            stream.avail_out = static_cast<uInt>(room);
        } else {
            stream.next_out = &spare;
            stream.avail_out = 1;
        }
        status = inflate(&stream, Z_NO_FLUSH);
        if (room > 0) {
            result.resize(produced + room - stream.avail_out);
        } else if (stream.avail_out == 0) {
            status = Z_BUF_ERROR;
            break;
        }
        if (status == Z_STREAM_END)
            break;
        if (status == Z_BUF_ERROR || status == Z_NEED_DICT) {
            status = Z_DATA_ERROR; // the data ended before the stream did
            break;
        }
        if (status != Z_OK)
            break;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        RaiseUncompressError(status);
    result.resize(announced, ' ');
    return result;
}

} // namespace

Error::Error(qint32 number, const QString& source, const QString& description)
    : std::runtime_error(
          QStringLiteral("%1 (%2): %3").arg(source).arg(number).arg(description).toStdString()),
      m_number(number), m_source(source), m_description(description) {}

QByteArray CompressString(const QByteArray& bytes) {
    const QByteArray length = QByteArray::number(bytes.size());
    uLongf capacity = compressBound(static_cast<uLong>(bytes.size()));
    QByteArray result(length.size() + 1 + static_cast<qsizetype>(capacity), Qt::Uninitialized);
    std::memcpy(result.data(), length.constData(), length.size());
    result[length.size()] = ':';
    auto* stream = reinterpret_cast<Bytef*>(result.data() + length.size() + 1);
    const int status = compress(stream, &capacity, Bytes(bytes), static_cast<uLong>(bytes.size()));
    if (status != Z_OK)
        RaiseCompressError(status);
    result.truncate(length.size() + 1 + static_cast<qsizetype>(capacity));
    return result;
}

QByteArray UncompressString(const QByteArray& compressed) {
    // The announced length: leading blanks skipped, no number reading as 0.
    qsizetype at = 0;
    while (at < compressed.size() && compressed[at] == ' ')
        ++at;
    qint64 announced = 0;
    for (; at < compressed.size() && compressed[at] >= '0' && compressed[at] <= '9'; ++at) {
        announced = announced * 10 + (compressed[at] - '0');
        if (announced > MaxUncompressedSize)
            RaiseUncompressError(Z_MEM_ERROR);
    }
    // The data follow the decimal form of the length and one separator; the separator
    // itself is not looked for, so a length written with leading zeros or blanks makes
    // the data start too early and read as corrupt.
    const QByteArray data = compressed.mid(QByteArray::number(announced).size() + 1);
    return InflateAnnounced(data, static_cast<qsizetype>(announced));
}

QByteArray GunzipString(const QByteArray& body, qsizetype limit) {
    // The one unpacking of a body that came in a content coding, which the browser control shares.
    QByteArray content = body;
    switch (PackedBody::Unpack(content, "gzip", limit)) {
    case PackedBody::Unpacked::Whole:
        break;
    case PackedBody::Unpacked::NotWhole:
        RaiseReadError();
    case PackedBody::Unpacked::PastBound:
        Raise(Z_MEM_ERROR, "Reading gz file", "Insufficient memory to uncompress string");
    }
    return TrimBlanks(content);
}

} // namespace ZLib
