#pragma once

#include <QByteArray>
#include <QString>

#include "platform/PackedBody.h"

#include <stdexcept>

// Compression over zlib. Every service request travels as a CompressedString: the
// uncompressed length in decimal ASCII, ":", then the zlib stream that compress()
// writes at the default level.
namespace ZLib {

// What the compression routines raise. number is the object-error base -2147221504
// plus the absolute value of zlib's result; source names the operation or step.
class Error : public std::runtime_error {
public:
    Error(qint32 number, const QString& source, const QString& description);

    qint32 number() const { return m_number; }
    const QString& source() const { return m_source; }
    const QString& description() const { return m_description; }

private:
    qint32 m_number;
    QString m_source;
    QString m_description;
};

// The largest text UncompressString and GunzipString will produce of a reply or a page: the one
// bound of what a packed body unpacks to, which the browser road reads too. Anything that announces
// or inflates to more is refused rather than exhausting memory.
inline constexpr qsizetype MaxUncompressedSize = PackedBody::MaxUnpackedSize;

// The number of the error that UncompressString and GunzipString raise for content beyond their
// bound: trying again meets the same bound.
inline constexpr qint32 ErrorPastBound = -2147221500;

// The CompressedString of bytes. Throws Error.
QByteArray CompressString(const QByteArray& bytes);

// Reverses CompressString. The data are taken to start right after the announced
// length's decimal form and one separator character. A shorter stream than announced
// comes back padded with blanks to the announced length; a longer one throws
// -2147221499 "Insufficient space in output buffer to uncompress string", damaged data
// -2147221501 "Cannot uncompress corrupt data", an announced length above
// MaxUncompressedSize -2147221500 "Insufficient memory to uncompress string".
QByteArray UncompressString(const QByteArray& compressed);

// Inflates an HTTP body sent with the content encoding "gzip" (several members in a
// row included) as PackedBody::Unpack reads it, without leading and trailing blanks. A body
// that is not gzip data is taken as it is. Damaged or truncated data throw -2147221503 "Reading
// gz file" "The gzread() call failed.", content beyond `limit` ErrorPastBound "Reading gz file"
// "Insufficient memory to uncompress string".
QByteArray GunzipString(const QByteArray& body, qsizetype limit = MaxUncompressedSize);

} // namespace ZLib
