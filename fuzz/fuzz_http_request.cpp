// The header block of an HTTP request as the embedded server takes it apart: its length, the
// known header lines, the percent-decoding of the target and the dates.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzInput.h"
#include "webui/httpd/parse_http_request.h"

// A request head may fill the server's input buffer of 1 MiB.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return defaultMaxLen(argc, argv, 1 << 20); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The server never hands its parsers an empty buffer (a null pointer here).
    if (size == 0) return 0;
    const char* text = reinterpret_cast<const char*>(data);
    const int length = vnhttpd::header_block_length(text, size);
    // Its own copies, exactly as long as the input: a read past them shows.
    std::vector<char> block(text, text + size);
    vnhttpd::request_headers fields{};
    vnhttpd::parse_known_headers(block.data(), length > 0 ? static_cast<size_t>(length) : size, &fields);

    std::vector<char> decoded(size + 1);
    vnhttpd::percent_decode(text, static_cast<int>(size), decoded.data(), static_cast<int>(decoded.size()));
    std::vector<char> inPlace(text, text + size);
    vnhttpd::percent_decode(inPlace.data(), static_cast<int>(size), inPlace.data(), static_cast<int>(size));

    std::vector<char> date(text, text + size);
    vnhttpd::parse_http_date(date.data(), date.size());
    return 0;
}
