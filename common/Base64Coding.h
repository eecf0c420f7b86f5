#pragma once

#include <QByteArray>

// Base64 with the standard alphabet and "=" padding. Carries every service request
// and every service reply.
namespace Base64Coding {

// The Base64 text of a byte text, padded, never broken into lines.
QByteArray Base64Encode(const QByteArray& bytes);

// The bytes that a Base64 text encodes. Lenient by design: every character outside
// the alphabet and "=" is skipped wherever it stands, a short last group is dropped,
// an "=" in the third or fourth place of a group drops one byte each, and several
// padded texts in a row decode to their bytes in a row. Never fails.
QByteArray Base64Decode(const QByteArray& text);

} // namespace Base64Coding
