#include "transport/ZLib.h"

#include "common/Base64Coding.h"
#include "tests/support/TrevaTest.h"

#include <QDir>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

using ZLib::CompressString;
using ZLib::GunzipString;
using ZLib::UncompressString;

// Request-like text: compressible markup with some random bytes mixed in.
QByteArray SampleBytes(qsizetype size) {
    QRandomGenerator random(static_cast<quint32>(size));
    QByteArray bytes;
    bytes.reserve(size);
    while (bytes.size() < size) {
        bytes.append("<question><term>S\xc3\xa4tze</term>");
        for (int i = 0; i < 16; ++i)
            bytes.append(static_cast<char>(random.bounded(256)));
    }
    bytes.truncate(size);
    return bytes;
}

// Deflated data in the wrapping `windowBits` selects: a gzip member (16 + MAX_WBITS) or bare deflate
// (-MAX_WBITS).
QByteArray Deflated(const QByteArray& content, int windowBits) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY),
              Z_OK);
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(content.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.constData()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.truncate(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// A gzip member as an HTTP server sends it.
QByteArray Gzip(const QByteArray& content) {
    return Deflated(content, 16 + MAX_WBITS);
}

struct ExpectedError {
    qint32 number;
    const char* source;
    const char* description;
};

template <typename Call> void ExpectError(Call call, const ExpectedError& expected) {
    try {
        call();
        ADD_FAILURE() << "no error raised";
    } catch (const ZLib::Error& error) {
        EXPECT_EQ(error.number(), expected.number);
        EXPECT_EQ(error.source(), expected.source);
        EXPECT_EQ(error.description(), expected.description);
    }
}

const ExpectedError CorruptData{-2147221501, "UncompressString", "Cannot uncompress corrupt data"};
const ExpectedError OutputTooSmall{-2147221499, "UncompressString",
                                   "Insufficient space in output buffer to uncompress string"};
const ExpectedError TooLarge{-2147221500, "UncompressString", "Insufficient memory to uncompress string"};
// gzread() gives -1 for any failure.
const ExpectedError ReadingFailed{-2147221503, "Reading gz file", "The gzread() call failed."};
// Content beyond the bound is told apart from damaged data: trying again meets the same bound.
const ExpectedError PastBound{ZLib::ErrorPastBound, "Reading gz file",
                              "Insufficient memory to uncompress string"};

TEST(ZLib, CompressedStringFormat) {
    // The service reads exactly this: length, ":", the stream of compress() at the default level.
    EXPECT_EQ(CompressString(""), QByteArray("0:\x78\x9c\x03\x00\x00\x00\x00\x01", 10));
    const QByteArray text = SampleBytes(1234);
    const QByteArray compressed = CompressString(text);
    ASSERT_TRUE(compressed.startsWith("1234:"));
    QByteArray reference(static_cast<qsizetype>(compressBound(1234)), '\0');
    uLongf referenceLength = static_cast<uLongf>(reference.size());
    ASSERT_EQ(compress(reinterpret_cast<Bytef*>(reference.data()), &referenceLength,
                       reinterpret_cast<const Bytef*>(text.constData()), 1234),
              Z_OK);
    EXPECT_EQ(compressed.mid(5), reference.left(static_cast<qsizetype>(referenceLength)));
}

TEST(ZLib, RoundTripsAnyBytes) {
    const QByteArray cases[] = {
        QByteArray(),     QByteArray(1, '\0'), QByteArray("\x00\x80\xff\x00 \xe4", 6),
        SampleBytes(256), SampleBytes(128000), QByteArray(100000, ' '),
    };
    for (const QByteArray& bytes : cases)
        EXPECT_EQ(UncompressString(CompressString(bytes)), bytes) << bytes.size();
}

TEST(ZLib, ThroughBase64AsARequestTravels) {
    for (const qsizetype size : {0, 1, 2, 3, 1000, 65543, 1024 * 1024}) {
        const QByteArray bytes = SampleBytes(size);
        const QByteArray onTheWire = Base64Coding::Base64Encode(CompressString(bytes));
        EXPECT_EQ(UncompressString(Base64Coding::Base64Decode(onTheWire)), bytes) << size;
    }
}

TEST(ZLib, AnnouncedLengthLongerThanDataPadsWithBlanks) {
    const QByteArray stream = CompressString("abc").mid(2);
    EXPECT_EQ(UncompressString("7:" + stream), QByteArray("abc    "));
    EXPECT_EQ(UncompressString("7;" + stream), QByteArray("abc    ")); // the separator is not looked at

    // Inflated in pieces: a text of many pieces, padded past its last one.
    const QByteArray large = SampleBytes(200000);
    const QByteArray padded = UncompressString("300000:" + CompressString(large).mid(7));
    EXPECT_EQ(padded, large + QByteArray(100000, ' '));
}

TEST(ZLib, UncompressErrors) {
    const QByteArray compressed = CompressString(SampleBytes(500));
    const QByteArray stream = compressed.mid(4);
    QByteArray damaged = compressed;
    damaged[10] = static_cast<char>(damaged[10] ^ 0x55);
    QByteArray wrongChecksum = compressed;
    wrongChecksum[wrongChecksum.size() - 1] = static_cast<char>(wrongChecksum.back() ^ 1);

    const struct {
        QByteArray text;
        ExpectedError error;
    } cases[] = {
        {"499:" + stream, OutputTooSmall},
        {damaged, CorruptData},
        {wrongChecksum, CorruptData},
        {"0500:" + stream, CorruptData}, // leading zero: the data start one character early
        {"500:" + stream.left(stream.size() / 2), CorruptData},
        {"500:", CorruptData},
        {"0:" + stream, OutputTooSmall},
        // Found by fuzzing: a few digits announcing megabytes and no stream took seconds,
        // because the whole announced length was laid out before the data were looked at.
        {"15555540", CorruptData},
        {"55555540", TooLarge},
        {QByteArray::number(ZLib::MaxUncompressedSize + 1) + ":" + stream, TooLarge},
        {"99999999999999999999999:" + stream, TooLarge},
    };
    for (const auto& c : cases)
        ExpectError([&] { UncompressString(c.text); }, c.error);
    EXPECT_THROW(UncompressString("no number"), ZLib::Error);
    EXPECT_THROW(UncompressString(""), ZLib::Error);
}

class GunzipTest : public TrevaTest {};

TEST_F(GunzipTest, InflatesWholeContentWithoutTouchingTheProgramFolder) {
    // Far more than 20 times the body's own length.
    const QByteArray content = QByteArray("<html>") + QByteArray(2 * 1024 * 1024, 'x') + "</html>";
    const QByteArray body = Gzip(content);
    ASSERT_LT(body.size() * 20, content.size());
    EXPECT_EQ(GunzipString(body), content);
    EXPECT_TRUE(QDir(programDir()).isEmpty());
}

TEST_F(GunzipTest, Content) {
    const struct {
        QByteArray body;
        QByteArray content;
    } cases[] = {
        {Gzip("  \r\n page \t  "), "\r\n page \t"},
        {Gzip(""), ""},
        {Gzip("    "), ""},
        {Gzip(QByteArray("\x00\xff a", 4)), QByteArray("\x00\xff a", 4)},
        {Gzip("first ") + Gzip("second"), "first second"},
        {Gzip("page") + "\r\n", "page"}, // what follows the data is no further member
        {"not gzip at all ", "not gzip at all"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GunzipString(c.body), c.content) << c.body.toHex().toStdString();
}

TEST_F(GunzipTest, BadBodiesRaiseReadingError) {
    const QByteArray body = Gzip(SampleBytes(5000));
    QByteArray wrongCrc = body;
    wrongCrc[body.size() - 6] = static_cast<char>(wrongCrc[body.size() - 6] ^ 1);
    QByteArray damaged = body;
    damaged[20] = static_cast<char>(damaged[20] ^ 0xff);

    const QByteArray cases[] = {
        wrongCrc, damaged, body.left(body.size() / 2), body.left(body.size() - 1), QByteArray("\x1f\x8b", 2),
    };
    for (const QByteArray& bad : cases)
        ExpectError([&] { GunzipString(bad); }, ReadingFailed);
    EXPECT_TRUE(QDir(programDir()).isEmpty());
}

TEST_F(GunzipTest, ContentBeyondLimitIsRefused) {
    const QByteArray atLimit(ZLib::MaxUncompressedSize, '\0');
    EXPECT_EQ(GunzipString(Gzip(atLimit)).size(), ZLib::MaxUncompressedSize);
    ExpectError([&] { GunzipString(Gzip(atLimit + 'x')); }, PastBound);
    // A bomb split over many members is caught as well.
    const QByteArray member = Gzip(QByteArray(ZLib::MaxUncompressedSize / 4, '\0'));
    ExpectError([&] { GunzipString(member.repeated(5)); }, PastBound);
}

} // namespace

namespace {

// Bare deflate data, as some servers send for "deflate".
QByteArray RawDeflate(const QByteArray& content) {
    return Deflated(content, -MAX_WBITS);
}

// The one unpacking both roads of the transport use: whole bodies in either coding come back as they
// were packed; one that ends early or is damaged is not whole, one past the bound is past it, and
// neither keeps anything; a coding it does not read leaves the body as it came.
TEST(PackedBody, UnpacksEitherCodingWholeOrTellsWhyNot) {
    using PackedBody::Unpacked;
    const QByteArray content = SampleBytes(5000);
    const QByteArray gzip = Gzip(content);
    const QByteArray zlib = qCompress(content).mid(4);
    const QByteArray damaged = [&] {
        QByteArray bytes = gzip;
        bytes[bytes.size() / 2] = char(~bytes[bytes.size() / 2]);
        return bytes;
    }();
    const struct {
        const char* name;
        QByteArray body;
        QByteArray coding;
        qsizetype limit;
        Unpacked unpacked;
        QByteArray result;
    } cases[] = {
        {"gzip", gzip, "gzip", 5000, Unpacked::Whole, content},
        {"gzip, its name in capitals", gzip, "GZIP", 5000, Unpacked::Whole, content},
        {"two gzip members", gzip + Gzip("tail"), "gzip", 5004, Unpacked::Whole, content + "tail"},
        {"what follows the last member", gzip + "\r\n", "gzip", 5000, Unpacked::Whole, content},
        {"not gzip data at all", "plain", "gzip", 5000, Unpacked::Whole, "plain"},
        {"gzip ending early", gzip.left(gzip.size() - 4), "gzip", 5000, Unpacked::NotWhole, ""},
        {"gzip damaged", damaged, "gzip", 5000, Unpacked::NotWhole, ""},
        {"gzip one byte past the bound", gzip, "gzip", 4999, Unpacked::PastBound, ""},
        {"a zlib stream", zlib, "deflate", 5000, Unpacked::Whole, content},
        {"bare deflate data", RawDeflate(content), "deflate", 5000, Unpacked::Whole, content},
        {"deflate ending early", zlib.left(zlib.size() / 2), "deflate", 5000, Unpacked::NotWhole, ""},
        {"deflate past the bound", RawDeflate(content), "deflate", 100, Unpacked::PastBound, ""},
        {"a coding not read here", gzip, "br", 5000, Unpacked::Whole, gzip},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray body = c.body;
        EXPECT_EQ(PackedBody::Unpack(body, c.coding, c.limit), c.unpacked);
        EXPECT_TRUE(body == c.result) << body.size();
    }
}

} // namespace
