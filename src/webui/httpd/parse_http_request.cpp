#include "webui/httpd/parse_http_request.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "webui/httpd/dispatch_request.h"
#include "webui/httpd/send_error_reply.h"
#include "webui/httpd/server_context.h"
#include "webui/httpd/string_routines.h"

namespace vnhttpd {

const char* const method_names[METHOD_COUNT] = {"GET", "POST", "PUT", "DELETE", "HEAD"};

const char* const month_names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int header_block_length(const char* b, size_t n) {
    for (size_t i = 0; i + 1 < n; ++i) {
        const unsigned char ch = static_cast<unsigned char>(b[i]);
        if (ch == '\n') {
            if (b[i + 1] == '\n') return static_cast<int>(i + 2);
            if (i + 2 < n && b[i + 1] == '\r' && b[i + 2] == '\n') return static_cast<int>(i + 3);
            continue;
        }
        if (ch == '\r' || ch >= 0x80 || (ch >= 0x20 && ch < 0x7f)) continue;
        return -1;
    }
    return 0;
}

namespace {

int hexValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

}  // namespace

int percent_decode(const char* src, int src_len, char* dst, int dst_size) {
    if (dst_size < 1) return 0;
    int o = 0;
    if (src_len > 0 && dst_size >= 2) {
        for (int i = 0; i < src_len && o < dst_size - 1;) {
            const char ch = src[i];
            if (ch == '%' && i + 2 < src_len && hexValue(src[i + 1]) >= 0 && hexValue(src[i + 2]) >= 0) {
                dst[o++] = static_cast<char>(hexValue(src[i + 1]) * 16 + hexValue(src[i + 2]));
                i += 3;
            } else {
                dst[o++] = ch == '+' ? ' ' : ch;
                ++i;
            }
        }
    }
    dst[o] = '\0';
    return o;
}

namespace {

// Optional whitespace of HTTP: blanks and tabs.
bool isOptionalWhitespace(char ch) { return ch == ' ' || ch == '\t'; }

// Reads `what` at `*p` (before `end`) and moves behind it; false, with nothing moved, when the
// text is not there.
bool take(const char** p, const char* end, const char* what) {
    const size_t n = std::strlen(what);
    if (static_cast<size_t>(end - *p) < n || std::memcmp(*p, what, n) != 0) return false;
    *p += n;
    return true;
}

// One or two decimal digits.
bool takeSmallNumber(const char** p, const char* end, int* value) {
    const char* s = *p;
    uint64_t v;
    if (!read_decimal(&s, end, &v) || s - *p > 2) return false;
    *p = s;
    *value = static_cast<int>(v);
    return true;
}

// "Jan" .. "Dec", exactly.
bool takeMonth(const char** p, const char* end, int* month) {
    for (int m = 0; m < 12; ++m) {
        if (take(p, end, month_names[m])) {
            *month = m;
            return true;
        }
    }
    return false;
}

}  // namespace

time_t parse_http_date(const char* text, size_t len) {
    // The forms "06/Nov/1994 08:49:37", "06 Nov 1994 08:49:37", "Sun, 06 Nov 1994 08:49:37" and
    // "06-Nov-94 08:49:37", each optionally followed by " GMT", and nothing else: a value with
    // more than one date, or anything behind the date, is no date.
    const char* p = text;
    const char* const end = text + len;
    if (end - p >= 5 && p[3] == ',' && p[4] == ' ') p += 5;
    const bool weekday = p != text;
    int day, month, hour, minute, second;
    uint64_t year;
    if (!takeSmallNumber(&p, end, &day) || p == end) return 0;
    const char separator = *p++;
    if (separator != '/' && separator != ' ' && separator != '-') return 0;
    if (weekday && separator != ' ') return 0;
    if (!takeMonth(&p, end, &month) || p == end || *p++ != separator) return 0;
    const char* yearStart = p;
    if (!read_decimal(&p, end, &year) || p - yearStart > 4) return 0;
    if (!take(&p, end, " ") || !takeSmallNumber(&p, end, &hour) || !take(&p, end, ":") ||
        !takeSmallNumber(&p, end, &minute) || !take(&p, end, ":") || !takeSmallNumber(&p, end, &second))
        return 0;
    take(&p, end, " GMT");
    if (p != end) return 0;
    if (year > 1900) {
    } else if (year <= 69) {
        year += 2000;
    } else {
        year += 1900;
    }
    // A second of 60 is a leap second.
    if (day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return 0;
    struct tm tm {};
    tm.tm_mday = day;
    tm.tm_mon = month;
    tm.tm_year = static_cast<int>(year) - 1900;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // The dates of HTTP are GMT.
    const time_t t = ::timegm(&tm);
    // 30 February would be read as a day of March.
    struct tm back;
    if (!::gmtime_r(&t, &back) || back.tm_mon != month) return 0;
    return t;
}

namespace {

enum header_kind { HEADER_LENGTH, HEADER_NUMBER, HEADER_TEXT, HEADER_DATE, HEADER_CODING };

struct known_header {
    const char* name;  // up to the colon
    header_kind kind;
    uint64_t request_headers::*number;
    header_text request_headers::*text;
    time_t request_headers::*date;
};

const known_header known_headers[] = {
    {"Content-Length", HEADER_LENGTH, &request_headers::content_length, nullptr, nullptr},
    {"Content-Type", HEADER_TEXT, nullptr, &request_headers::content_type, nullptr},
    {"User-Agent", HEADER_TEXT, nullptr, &request_headers::user_agent, nullptr},
    {"If-Modified-Since", HEADER_DATE, nullptr, nullptr, &request_headers::if_modified_since},
    {"Authorization", HEADER_TEXT, nullptr, &request_headers::authorization, nullptr},
    {"Referer", HEADER_TEXT, nullptr, &request_headers::referer, nullptr},
    {"Cookie", HEADER_TEXT, nullptr, &request_headers::cookie, nullptr},
    {"Location", HEADER_TEXT, nullptr, &request_headers::location, nullptr},
    {"Status", HEADER_NUMBER, &request_headers::status, nullptr, nullptr},
    {"Range", HEADER_TEXT, nullptr, &request_headers::range, nullptr},
    {"Connection", HEADER_TEXT, nullptr, &request_headers::connection, nullptr},
    {"Transfer-Encoding", HEADER_CODING, nullptr, &request_headers::transfer_encoding, nullptr},
    {"If-None-Match", HEADER_TEXT, nullptr, &request_headers::if_none_match, nullptr},
};

// The header of the table named `name` of `len` characters (without regard to case), or null.
const known_header* findHeader(const char* name, size_t len) {
    for (const known_header& h : known_headers)
        if (std::strlen(h.name) == len && compare_nocase(name, h.name, len) == 0) return &h;
    return nullptr;
}

// A Content-Length value: digits alone, or a list of one such value repeated ("5, 5"). False
// for anything else.
bool readLength(const char* p, const char* end, uint64_t* length) {
    bool first = true;
    for (;;) {
        while (p < end && isOptionalWhitespace(*p)) ++p;
        uint64_t value;
        if (!read_decimal(&p, end, &value) || (!first && value != *length)) return false;
        *length = value;
        first = false;
        while (p < end && isOptionalWhitespace(*p)) ++p;
        if (p == end) return true;
        if (*p++ != ',') return false;
    }
}

}  // namespace

void parse_known_headers(char* p, size_t n, request_headers* fields) {
    char* const end = p + n;
    // The header of the line before, which a folded line (one beginning with a blank) would
    // continue.
    const known_header* previous = nullptr;
    int dates = 0;
    for (char* line = p; line < end;) {
        char* newline = static_cast<char*>(std::memchr(line, '\n', static_cast<size_t>(end - line)));
        // A line without its end (only where the block is cut short) is no header.
        if (!newline) break;
        char* lineEnd = newline;
        if (lineEnd > line && lineEnd[-1] == '\r') --lineEnd;
        const known_header* h = nullptr;
        if (lineEnd > line && isOptionalWhitespace(*line)) {
            if (previous && (previous->kind == HEADER_LENGTH || previous->kind == HEADER_CODING))
                fields->framing_invalid = true;
        } else if (char* colon = static_cast<char*>(std::memchr(line, ':', static_cast<size_t>(lineEnd - line)))) {
            char* nameEnd = colon;
            h = findHeader(line, static_cast<size_t>(nameEnd - line));
            if (!h) {
                // Blanks between a name and its colon: a peer may read the name without them.
                while (nameEnd > line && isOptionalWhitespace(nameEnd[-1])) --nameEnd;
                const known_header* spaced = findHeader(line, static_cast<size_t>(nameEnd - line));
                if (spaced && (spaced->kind == HEADER_LENGTH || spaced->kind == HEADER_CODING)) {
                    fields->framing_invalid = true;
                    h = spaced;
                }
            }
        }
        if (h) {
            char* value = static_cast<char*>(std::memchr(line, ':', static_cast<size_t>(lineEnd - line))) + 1;
            char* valueEnd = lineEnd;
            while (value < valueEnd && isOptionalWhitespace(*value)) ++value;
            while (valueEnd > value && isOptionalWhitespace(valueEnd[-1])) --valueEnd;
            const size_t valueLen = static_cast<size_t>(valueEnd - value);
            switch (h->kind) {
            case HEADER_LENGTH: {
                uint64_t length = 0;
                if (!readLength(value, valueEnd, &length) ||
                    (fields->content_length_given && length != fields->content_length))
                    fields->framing_invalid = true;
                fields->content_length_given = true;
                fields->content_length = length;
                break;
            }
            case HEADER_NUMBER: {
                const char* digits = value;
                uint64_t number = 0;
                read_decimal(&digits, valueEnd, &number);
                fields->*h->number = number;
                break;
            }
            case HEADER_TEXT:
            case HEADER_CODING:
                fields->*h->text = header_text{value, valueLen};
                break;
            case HEADER_DATE:
                // Two header lines are a list of two dates, which is no date.
                fields->*h->date = ++dates == 1 ? parse_http_date(value, valueLen) : 0;
                break;
            }
        }
        previous = h;
        line = newline + 1;
    }
}

namespace {

// The longest file path: the buffer less its zero byte.
constexpr size_t FILE_PATH_LIMIT = IO_BUFFER_SIZE - 1;

// A canned reply ends the parsing of this request.
void refuse(connection* c, int status, const char* reason) {
    c->rem.flags |= STREAM_HEADERS_PARSED;
    send_error_reply(c, status, reason);
}

// "HTTP/" major "." minor, ending right there.
bool readVersion(const char* p, int* major, int* minor) {
    if (std::strncmp(p, "HTTP/", 5) != 0) return false;
    p += 5;
    int numbers[2];
    for (int k = 0; k < 2; ++k) {
        if (*p < '0' || *p > '9') return false;
        long n = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            if (n < 1000000) n = n * 10 + (*p - '0');
        numbers[k] = static_cast<int>(n);
        if (k == 0 && *p++ != '.') return false;
    }
    if (*p != '\0') return false;
    *major = numbers[0];
    *minor = numbers[1];
    return true;
}

// After a '/' or '\' every following '.', '/' and '\' goes: "/a/../b" is "/a/b", "/a//b" is
// "/a/b", "/.x" is "/x"; other dots stay ("/a.b", "/a..b").
void normalisePath(char* path) {
    char* w = path;
    for (const char* r = path; *r;) {
        const char ch = *r++;
        *w++ = ch;
        if (ch == '/' || ch == '\\')
            while (*r == '.' || *r == '/' || *r == '\\') ++r;
    }
    *w = '\0';
}

bool isControlByte(unsigned char ch) { return ch < 0x20 || ch == 0x7f; }

// The "aliases" entry "prefix=directory" that maps the path: the prefix must end at a path
// boundary ("/x" maps "/x" and "/x/y", not "/x-y"). False when none does.
bool findAlias(const char* aliases, const char* path, const char** target, size_t* targetLen, size_t* prefixLen) {
    const char* cursor = aliases;
    const char* entry;
    size_t len;
    while (next_list_entry(&cursor, &entry, &len)) {
        const char* eq = static_cast<const char*>(std::memchr(entry, '=', len));
        if (!eq || eq == entry) continue;
        const size_t plen = static_cast<size_t>(eq - entry);
        if (std::strncmp(path, entry, plen) != 0) continue;
        if (path[plen] != '\0' && path[plen] != '/' && entry[plen - 1] != '/') continue;
        *target = eq + 1;
        *targetLen = len - plen - 1;
        *prefixLen = plen;
        return true;
    }
    return false;
}

}  // namespace

void parse_http_request(connection* c) {
    struct io* in = &c->rem.io;
    // A new request has the whole buffer: bytes that arrived behind the previous one move to
    // the front.
    if (in->tail > 0) {
        const size_t pending = io_data_len(in);
        std::memmove(in->buf, in->buf + in->tail, pending);
        in->head = pending;
        in->tail = 0;
    }
    const char* data = io_data(in);
    const int len = header_block_length(data, io_data_len(in));
    c->rem.headers_len = len > 0 ? static_cast<size_t>(len) : 0;
    if (len == 0) {
        if (io_space_len(in) == 0) {
            io_clear(in);
            refuse(c, 400, "Request is too big");
        }
        return;
    }
    if (len < 16) return refuse(c, 400, "Bad request");

    int method = -1;
    for (int i = 0; i < METHOD_COUNT && method < 0; ++i)
        if (std::strncmp(data, method_names[i], std::strlen(method_names[i])) == 0) method = i;
    if (method < 0) return refuse(c, 501, "Method Not Implemented");
    c->method = method;

    char* request = static_cast<char*>(std::malloc(static_cast<size_t>(len) + 1));
    if (!request) return refuse(c, 500, "Cannot allocate request");
    std::memcpy(request, data, static_cast<size_t>(len));
    request[len] = '\0';
    c->request = request;
    c->request_len = static_cast<size_t>(len);
    io_inc_tail(in, static_cast<size_t>(len));
    c->rem.flags |= STREAM_HEADERS_PARSED;

    char* newline = static_cast<char*>(std::memchr(request, '\n', static_cast<size_t>(len)));
    *newline = '\0';
    if (newline > request && newline[-1] == '\r') newline[-1] = '\0';
    c->headers = newline + 1;

    // The request line: method word, blanks, target, blanks, version.
    char* p = std::strchr(request, ' ');
    if (!p) return refuse(c, 400, "Bad HTTP version");
    while (*p == ' ') ++p;
    char* target = p;
    while (*p && !std::strchr(" \t\r\n\v\f", *p)) ++p;
    const size_t targetLen = static_cast<size_t>(p - target);
    while (*p == ' ') ++p;
    int major, minor;
    if (!readVersion(p, &major, &minor)) return refuse(c, 400, "Bad HTTP version");
    if (major > 1 || (major == 1 && minor > 1)) return refuse(c, 505, "HTTP version not supported");
    c->http_major = major;
    c->http_minor = minor;
    // Only an absolute path: "./etc/passwd" must not become a path beside the root.
    if (targetLen == 0 || target[0] != '/') return refuse(c, 400, "Bad URI");
    c->target = target;
    c->target_len = targetLen;
    c->uri = duplicate_prefix(target, targetLen);
    if (!c->uri) return refuse(c, 500, "Cannot allocate URI");

    parse_known_headers(c->headers, static_cast<size_t>(request + len - c->headers), &c->hdr);
    // Where the body ends would be open to two readings, and a peer in between may have taken
    // the other one: what follows could be smuggled in as a request of its own.
    if (c->hdr.framing_invalid || (c->hdr.content_length_given && c->hdr.transfer_encoding.ptr))
        return refuse(c, 400, "Bad request");
    c->rem.io.total = c->rem.io.total >= static_cast<uint64_t>(len) ? c->rem.io.total - static_cast<uint64_t>(len) : 0;
    c->rem.content_len = c->hdr.content_length;

    if (char* q = std::strchr(c->uri, '?')) {
        *q = '\0';
        c->query = q + 1;
    }
    const int pathLen = static_cast<int>(std::strlen(c->uri));
    const int decoded = percent_decode(c->uri, pathLen, c->uri, pathLen + 1);
    // Control bytes would reach file names and, through a redirection, header lines.
    for (int i = 0; i < decoded; ++i)
        if (isControlByte(static_cast<unsigned char>(c->uri[i]))) return refuse(c, 400, "Bad URI");
    // The one guard against climbing out of the root or an alias directory: no component of
    // the normalised path begins with a dot.
    normalisePath(c->uri);

    const char* root = option_value(c->ctx, OPT_ROOT);
    if (!root) root = "";
    const size_t uriLen = std::strlen(c->uri);
    if (uriLen + std::strlen(root) > FILE_PATH_LIMIT) return refuse(c, 400, "URI is too long");
    const char* base = root;
    size_t baseLen = std::strlen(root);
    const char* rest = c->uri;
    size_t prefixLen;
    if (findAlias(option_value(c->ctx, OPT_ALIASES), c->uri, &base, &baseLen, &prefixLen)) rest = c->uri + prefixLen;
    const size_t restLen = std::strlen(rest);
    if (baseLen + restLen > FILE_PATH_LIMIT) return refuse(c, 400, "URI is too long");
    std::memcpy(c->file_path, base, baseLen);
    std::memcpy(c->file_path + baseLen, rest, restLen + 1);

    dispatch_request(c);
}

}  // namespace vnhttpd
