/*
 * Copies, formats, compares, parses and escapes text within given bounds, and sets two descriptor
 * flags. An extension check runs from match_extension through next_list_entry to
 * ends_with_extension, which compares with compare_nocase. Nothing is kept between calls; the
 * position in a list lives in the caller's cursor.
 */
#include "webui/httpd/string_routines.h"

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vnhttpd {

void bounded_copy(char* dst, size_t size, const char* src) {
    size_t i = 0;
    for (; i + 1 < size && src[i] != '\0'; ++i) dst[i] = src[i];
    // Written even when nothing was copied, so size must be at least 1; "hello" into size 4 gives
    // "hel".
    dst[i] = '\0';
}

int bounded_vformat(char* buf, size_t size, const char* format, va_list ap) {
    if (size == 0) return 0;
    int n = std::vsnprintf(buf, size, format, ap);
    if (n < 0) {
        buf[0] = '\0';
        return 0;
    }
    // vsnprintf returns the length the full text needs: 10 characters into size 8 come back as 7.
    if (static_cast<size_t>(n) >= size) return static_cast<int>(size - 1);
    return n;
}

int bounded_format(char* buf, size_t size, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    int n = bounded_vformat(buf, size, format, ap);
    va_end(ap);
    return n;
}

char* duplicate_prefix(const char* s, size_t n) {
    size_t len = 0;
    while (len < n && s[len] != '\0') ++len;
    char* p = static_cast<char*>(std::malloc(len + 1));
    if (!p) return nullptr;
    std::memcpy(p, s, len);
    p[len] = '\0';
    return p;
}

char* duplicate_string(const char* s) { return duplicate_prefix(s, std::strlen(s)); }

namespace {
int lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
}  // namespace

int compare_nocase(const char* a, const char* b, size_t n) {
    if (n == 0) return 0;
    int diff = 0;
    for (size_t i = 0; i < n; ++i) {
        diff = lower(static_cast<unsigned char>(a[i])) - lower(static_cast<unsigned char>(b[i]));
        // Equal characters that are zero end both texts, so neither is read past its end.
        if (diff != 0 || a[i] == '\0') break;
    }
    return diff;
}

bool read_decimal(const char** p, const char* end, uint64_t* value) {
    const char* s = *p;
    uint64_t v = 0;
    while (s < end && *s >= '0' && *s <= '9') {
        const unsigned digit = static_cast<unsigned>(*s - '0');
        // The test precedes the multiplication, which could wrap: 1844674407370955161 followed by
        // 5 gives exactly UINT64_MAX, followed by 6 it saturates, and further digits leave it
        // there.
        v = v > (UINT64_MAX - digit) / 10 ? UINT64_MAX : v * 10 + digit;
        ++s;
    }
    if (s == *p) return false;
    *p = s;
    *value = v;
    return true;
}

int set_non_blocking(int fd) {
    int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0) return -1;
    return ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 ? 0 : -1;
}

int set_close_on_exec(int fd) {
    int flags = ::fcntl(fd, F_GETFD, 0);
    if (flags < 0) return -1;
    return ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC) == 0 ? 0 : -1;
}

namespace {
bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }
}  // namespace

bool next_list_entry(const char** cursor, const char** entry, size_t* length) {
    const char* p = *cursor;
    if (!p) return false;
    while (isSeparator(*p)) ++p;
    // Tested after the separators, so a trailing run gives no empty entry: " cgi, ,sh" yields
    // "cgi" and "sh".
    if (*p == '\0') {
        *cursor = p;
        return false;
    }
    const char* start = p;
    while (*p != '\0' && !isSeparator(*p)) ++p;
    *entry = start;
    *length = static_cast<size_t>(p - start);
    *cursor = p;
    return true;
}

bool match_extension(const char* path, const char* list) {
    const size_t pathLen = std::strlen(path);
    const char* cursor = list;
    const char* ext;
    size_t extLen;
    while (next_list_entry(&cursor, &ext, &extLen))
        if (ends_with_extension(path, pathLen, ext, extLen)) return true;
    return false;
}

bool ends_with_extension(const char* name, size_t n, const char* ext, size_t ext_len) {
    // Ensures that tail[-1] lies inside name: for "a.cgi" and "cgi", tail is at index 2 and the
    // dot at 1.
    if (n <= ext_len) return false;
    const char* tail = name + n - ext_len;
    return tail[-1] == '.' && compare_nocase(tail, ext, ext_len) == 0;
}

std::string escape_html(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Each input character is looked at once, so the & of an entity already in the text is
        // escaped as well.
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += ch;
        }
    }
    return out;
}

}  // namespace vnhttpd
