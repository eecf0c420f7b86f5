#pragma once

#include <QByteArray>
#include <QByteArrayView>

// A body that came in a content coding, unpacked by the one reading both roads of the transport
// use (the socket's HTTP layer and the browser control), within one bound: however few bytes it
// came in, what a reply or a page unpacks to is never more than MaxUnpackedSize.
namespace PackedBody {

// The most a packed reply or page unpacks to. A few kilobytes inflate to megabytes of empty markup;
// no reply or page comes near this: a reply of the most questions one request asks for, or the
// largest page, is a few megabytes.
inline constexpr qsizetype MaxUnpackedSize = 16 * 1024 * 1024;

// What became of a body's unpacking.
enum class Unpacked {
    // Unpacked whole; or not packed in a coding read here, and left as it came.
    Whole,
    // The packed data end early or are damaged.
    NotWhole,
    // It unpacks to more than the bound.
    PastBound,
};

// The codings a request asks for, as its "Accept-Encoding" value: those Unpack reads, and no other.
inline constexpr QByteArrayView AcceptedCodings = "gzip, deflate";

// Unpacks `body` in place from the content coding `coding`, its name compared without case and
// without the blanks around it: "gzip" or its older name "x-gzip", gzip members one after the
// other, anything after the last one ignored when it begins no further member (a body that does
// not begin like gzip data is taken as it came); "deflate", a zlib stream or bare deflate data, as
// servers send either. Any other coding leaves the body as it came. A body that could not be
// unpacked whole is left empty: its start cannot be told from a whole body.
Unpacked Unpack(QByteArray& body, QByteArrayView coding, qsizetype limit = MaxUnpackedSize);

} // namespace PackedBody
