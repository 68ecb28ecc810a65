/*
 * Converts bytes to base64 text and back. Encoding packs three bytes at a time into a 24-bit
 * number and cuts it into four 6-bit indexes of the alphabet, with a padded group for what
 * remains; decoding collects four symbols and shifts them back into bytes. No state is kept
 * between calls, so a group split over two decoding calls is not joined.
 */
#include "base64.h"

namespace {

const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const size_t lineLength = 76;

// The value of a symbol of the alphabet, -1 for any other character.
int symbolValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string base64Encode(const unsigned char* data, size_t length) {
    std::string out;
    // Full groups, two characters for each 57 input bytes (19 groups, 76 symbols) and a padded
    // last group: an upper bound, so appending does not reallocate.
    out.reserve(length / 3 * 4 + length / 57 * 2 + 4);
    size_t onLine = 0;
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned v = (unsigned(data[i]) << 16) | (unsigned(data[i + 1]) << 8) | data[i + 2];
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
        onLine += 4;
        if (onLine >= lineLength) {
            out += "\r\n";
            onLine = 0;
        }
    }
    if (i < length) {
        const bool two = i + 1 < length;
        // A missing second byte counts as zero bits: the single byte 0x4D gives the indexes 19 and
        // 16, so "TQ==".
        const unsigned v = (unsigned(data[i]) << 16) | (two ? unsigned(data[i + 1]) << 8 : 0u);
        out += alphabet[v >> 18];
        out += alphabet[(v >> 12) & 63];
        out += two ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string base64Encode(const std::vector<unsigned char>& bytes) {
    return base64Encode(bytes.data(), bytes.size());
}

void decodeBase64(const char* begin, const char* end, std::vector<unsigned char>& bytes) {
    unsigned symbols[4];
    const char* p = begin;
    for (;;) {
        int count = 0;
        while (count < 4 && p < end && *p != '=') {
            const int value = symbolValue(*p++);
            if (value >= 0) symbols[count++] = static_cast<unsigned>(value);
        }
        if (count >= 2) bytes.push_back(static_cast<unsigned char>((symbols[0] << 2) | (symbols[1] >> 4)));
        if (count >= 3) bytes.push_back(static_cast<unsigned char>(((symbols[1] << 4) | (symbols[2] >> 2)) & 0xff));
        if (count == 4) bytes.push_back(static_cast<unsigned char>(((symbols[2] << 6) | symbols[3]) & 0xff));
        // A short group means that the end or a '=' was reached; a text of whole groups leaves
        // here with a count of 0.
        if (count < 4) return;
    }
}
