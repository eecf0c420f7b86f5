/*
 * Converts bytes to padded Base64 text and back. Encoding takes the input three bytes at a time
 * through EncodeBlock, then pads a one- or two-byte tail with "=". Decoding maps each character
 * through DecodeTable and gathers four values, which DecodeBlock turns into three bytes; one byte
 * is trimmed for each "=" in the last two places.
 */
#include "common/Base64Coding.h"

#include <array>

namespace Base64Coding {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int Skip = -1;
constexpr int Pad = 64;

// Value of each byte: 0-63 for the alphabet, 64 for "=", Skip for everything else.
constexpr std::array<int, 256> DecodeTable = [] {
    std::array<int, 256> table{};
    // Every byte starts as Skip, so any byte not set below, a newline for example, is passed over
    // by the decoder.
    table.fill(Skip);
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(Alphabet[i])] = i;
    table['='] = Pad;
    return table;
}();

void EncodeBlock(const unsigned char (&block)[3], char* out) {
    out[0] = Alphabet[(block[0] >> 2) & 63];
    out[1] = Alphabet[((block[0] & 3) << 4) | ((block[1] >> 4) & 15)];
    out[2] = Alphabet[((block[1] & 15) << 2) | ((block[2] >> 6) & 3)];
    out[3] = Alphabet[block[2] & 63];
}

// Values are 0-64: a misplaced "=" takes part in the arithmetic as 64.
void DecodeBlock(const int (&group)[4], char* out) {
    out[0] = static_cast<char>(((group[0] << 2) & 255) | ((group[1] >> 4) & 3));
    out[1] = static_cast<char>(((group[1] & 15) << 4) | ((group[2] >> 2) & 15));
    out[2] = static_cast<char>(((group[2] & 3) << 6) | group[3]);
}

} // namespace

QByteArray Base64Encode(const QByteArray& bytes) {
    const qsizetype length = bytes.size();
    const qsizetype fullBlocks = length / 3;
    // (length + 2) / 3 rounds up: 4 input bytes give 2 groups, which is 8 characters.
    QByteArray result(4 * ((length + 2) / 3), Qt::Uninitialized);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    char* out = result.data();
    for (qsizetype i = 0; i < fullBlocks; ++i, in += 3, out += 4)
        EncodeBlock({in[0], in[1], in[2]}, out);
    switch (length % 3) {
    case 1:
        EncodeBlock({in[0], 0, 0}, out);
        // One byte fills only 12 bits, which is two characters, so the last two places are
        // padding.
        out[2] = out[3] = '=';
        break;
    case 2:
        EncodeBlock({in[0], in[1], 0}, out);
        out[3] = '=';
        break;
    }
    return result;
}

QByteArray Base64Decode(const QByteArray& text) {
    QByteArray result;
    result.reserve(text.size() / 4 * 3);
    int group[4];
    int filled = 0;
    for (const char c : text) {
        const int value = DecodeTable[static_cast<unsigned char>(c)];
        if (value == Skip)
            continue;
        group[filled++] = value;
        if (filled < 4)
            continue;
        char bytes[3];
        DecodeBlock(group, bytes);
        int keep = 3;
        // A group such as "QQ==" has "=" in both places, so keep falls to 1.
        if (group[3] == Pad)
            --keep;
        if (group[2] == Pad)
            --keep;
        result.append(bytes, keep);
        // Values left over with fewer than four gathered when the text ends are never appended.
        filled = 0;
    }
    return result;
}

} // namespace Base64Coding
