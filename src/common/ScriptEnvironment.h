#ifndef VN_COMMON_SCRIPTENVIRONMENT_H
#define VN_COMMON_SCRIPTENVIRONMENT_H

#include <cstddef>
#include <string_view>

// dpkg's words for the maintainer script it starts, as the environment that it started the
// script with holds them (/proc/<pid>/environ): DPKG_MAINTSCRIPT_NAME, DPKG_MAINTSCRIPT_PACKAGE
// and DPKG_MAINTSCRIPT_ARCH. dpkg sets them after the environment its caller gave it, however
// large that is (the kernel bounds it, at megabytes): the environment is read whole, a block at
// a time, and only these words are kept, in storage of its own. Nothing allocates: a command's
// middle process reads it too.
class ScriptEnvironment {
public:
    // Reads the environment on `fd` to its end (from where the descriptor stands). False where it
    // could not be read to its end, or a word of dpkg's there is longer than any that dpkg
    // writes could be kept: what it holds is then not known. Of a word given twice, the last
    // counts, as the script's shell sees it.
    bool read(int fd);
    // The same from the text `text` (an environment's words, each ended by '\0'), as if read in
    // blocks of `block` bytes.
    bool readText(std::string_view text, size_t block);

    // DPKG_MAINTSCRIPT_NAME ("postinst"); empty where the environment has none.
    std::string_view scriptName() const { return std::string_view(values[name], lengths[name]); }
    // The package as dpkg names it: DPKG_MAINTSCRIPT_PACKAGE, with ":" and DPKG_MAINTSCRIPT_ARCH
    // where that is set and is not "all" (dpkg never names a package so); empty where the
    // environment names none.
    std::string_view package() const { return std::string_view(qualified, qualifiedLength); }

private:
    enum Word { name, packageName, arch, words };
    static constexpr size_t room = 256;

    void start();
    void take(const char* bytes, size_t count);
    bool finish();

    char values[words][room] = {};
    size_t lengths[words] = {};
    bool found[words] = {};
    char qualified[2 * room + 1] = {};
    size_t qualifiedLength = 0;
    // Where the current word of the environment stands: its byte, the dpkg words it may still be
    // (one bit each), the one whose value it is (words: none); and whether the value kept of
    // each word was cut.
    size_t at = 0;
    unsigned maybe = 0;
    int value = words;
    bool cut[words] = {};
};

#endif
