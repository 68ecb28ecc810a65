// dpkg's words for a maintainer script, read whole from the environment it was started with (see
// the header).
#include "ScriptEnvironment.h"

#include <unistd.h>

#include <cerrno>

namespace scriptenvironment {

// Each word as its variable begins: its name and '='.
const std::string_view variables[] = {"DPKG_MAINTSCRIPT_NAME=", "DPKG_MAINTSCRIPT_PACKAGE=", "DPKG_MAINTSCRIPT_ARCH="};

}  // namespace scriptenvironment

void ScriptEnvironment::start() {
    for (int w = 0; w < words; ++w) {
        lengths[w] = 0;
        found[w] = false;
    }
    qualifiedLength = 0;
    at = 0;
    maybe = (1U << words) - 1;
    value = words;
    for (int w = 0; w < words; ++w) cut[w] = false;
}

void ScriptEnvironment::take(const char* bytes, size_t count) {
    using scriptenvironment::variables;
    for (size_t i = 0; i < count; ++i) {
        const char c = bytes[i];
        if (c == '\0') {
            // The next variable begins.
            at = 0;
            maybe = (1U << words) - 1;
            value = words;
            continue;
        }
        if (value < words) {
            if (lengths[value] < room)
                values[value][lengths[value]++] = c;
            else
                cut[value] = true;
            continue;
        }
        if (maybe == 0) continue;
        for (int w = 0; w < words; ++w) {
            if (!(maybe & (1U << w))) continue;
            if (at >= variables[w].size() || variables[w][at] != c) {
                maybe &= ~(1U << w);
            } else if (at + 1 == variables[w].size()) {
                maybe = 0;
                // The last of the same name is the one the script sees: a shell takes the
                // environment in its order, each variable over the one before.
                found[w] = true;
                value = w;
                lengths[w] = 0;
                cut[w] = false;
            }
        }
        ++at;
    }
}

bool ScriptEnvironment::finish() {
    // dpkg names a package with its architecture, but never with "all".
    const std::string_view bare(values[packageName], lengths[packageName]);
    const std::string_view architecture(values[arch], lengths[arch]);
    size_t k = 0;
    for (const char c : bare) qualified[k++] = c;
    if (!bare.empty() && !architecture.empty() && architecture != "all") {
        qualified[k++] = ':';
        for (const char c : architecture) qualified[k++] = c;
    }
    qualifiedLength = k;
    for (int w = 0; w < words; ++w)
        if (cut[w]) return false;
    return true;
}

bool ScriptEnvironment::read(int fd) {
    start();
    char block[4096];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            finish();
            return false;
        }
        if (n == 0) break;
        take(block, static_cast<size_t>(n));
    }
    return finish();
}

bool ScriptEnvironment::readText(std::string_view text, size_t block) {
    start();
    if (block == 0) block = 1;
    for (size_t from = 0; from < text.size(); from += block)
        take(text.data() + from, text.size() - from < block ? text.size() - from : block);
    return finish();
}
