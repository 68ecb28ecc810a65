// dpkg's words for a maintainer script, found in the environment it was started with whole,
// however large the caller's environment before them, whatever blocks it is read in.
#include "common/ScriptEnvironment.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace scriptenvironmenttest {

// An environment of `words`, each ended by '\0', as /proc/<pid>/environ gives it.
std::string environ(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) text += w + '\0';
    return text;
}

const std::string large(100000, 'x');

struct Row {
    const char* title;
    std::string text;
    bool read;
    const char* name;
    const char* package;
};

TEST(ScriptEnvironment, FindsDpkgsWordsWhereverTheyStand) {
    const std::vector<Row> rows = {
        {"dpkg's words alone", environ({"DPKG_MAINTSCRIPT_NAME=postinst", "DPKG_MAINTSCRIPT_PACKAGE=vantrell-fixture-slow"}),
         true, "postinst", "vantrell-fixture-slow"},
        {"after 100 KB of the caller's environment",
         environ({"PATH=/usr/bin:/bin", "VN_LARGE=" + large, "DPKG_MAINTSCRIPT_PACKAGE=vantrell-fixture-slow",
                  "DPKG_MAINTSCRIPT_ARCH=all", "DPKG_MAINTSCRIPT_NAME=postinst"}),
         true, "postinst", "vantrell-fixture-slow"},
        {"a package of one architecture of several",
         environ({"DPKG_MAINTSCRIPT_ARCH=amd64", "DPKG_MAINTSCRIPT_NAME=prerm", "DPKG_MAINTSCRIPT_PACKAGE=libvn"}), true,
         "prerm", "libvn:amd64"},
        {"no package: no architecture either", environ({"DPKG_MAINTSCRIPT_ARCH=amd64", "DPKG_MAINTSCRIPT_NAME=config"}),
         true, "config", ""},
        {"none of dpkg's words", environ({"PATH=/bin", "HOME=/root"}), true, "", ""},
        {"nothing at all", "", true, "", ""},
        // A name that only begins as dpkg's, a value that holds one, and a second of the same
        // name: the last is the one the script's shell sees (dash and bash take the environment
        // in its order, each variable over the one before).
        {"names that only begin or end as dpkg's",
         environ({"DPKG_MAINTSCRIPT_NAMES=preinst", "XDPKG_MAINTSCRIPT_NAME=prerm", "DPKG_MAINTSCRIPT_NAME",
                  "V=DPKG_MAINTSCRIPT_NAME=postrm", "DPKG_MAINTSCRIPT_NAME=postinst", "DPKG_MAINTSCRIPT_NAME=config"}),
         true, "config", ""},
        {"a package given twice", environ({"DPKG_MAINTSCRIPT_PACKAGE=first", "DPKG_MAINTSCRIPT_NAME=postinst",
                                            "DPKG_MAINTSCRIPT_PACKAGE=second"}),
         true, "postinst", "second"},
        // Only the value that counts must be kept whole.
        {"a word past what can be kept, then the same word that counts",
         environ({"DPKG_MAINTSCRIPT_PACKAGE=" + std::string(300, 'p'), "DPKG_MAINTSCRIPT_PACKAGE=p",
                  "DPKG_MAINTSCRIPT_NAME=postinst"}),
         true, "postinst", "p"},
        {"a word that counts past what can be kept, after one that fits",
         environ({"DPKG_MAINTSCRIPT_PACKAGE=p", "DPKG_MAINTSCRIPT_NAME=postinst",
                  "DPKG_MAINTSCRIPT_PACKAGE=" + std::string(300, 'p')}),
         false, "postinst", nullptr},
        {"an empty value", environ({"DPKG_MAINTSCRIPT_NAME=", "DPKG_MAINTSCRIPT_PACKAGE=p"}), true, "", "p"},
        {"a last word without its end", "DPKG_MAINTSCRIPT_PACKAGE=p" + std::string(1, '\0') + "DPKG_MAINTSCRIPT_NAME=postrm",
         true, "postrm", "p"},
        // Longer than any word dpkg writes could be kept: what the environment holds is not known.
        {"a package's name past what can be kept",
         environ({"DPKG_MAINTSCRIPT_NAME=postinst", "DPKG_MAINTSCRIPT_PACKAGE=" + std::string(300, 'p')}), false,
         "postinst", nullptr},
    };
    for (const Row& row : rows) {
        for (const size_t block : {size_t(1), size_t(7), size_t(4096), size_t(1) << 20}) {
            ScriptEnvironment words;
            EXPECT_EQ(words.readText(row.text, block), row.read) << row.title << ", blocks of " << block;
            EXPECT_EQ(words.scriptName(), row.name) << row.title << ", blocks of " << block;
            if (row.package) {
                EXPECT_EQ(words.package(), row.package) << row.title << ", blocks of " << block;
            }
        }
    }
}

// Read from a descriptor to its end: a pipe gives it in pieces, as a process's memory does. The
// environment is larger than a pipe holds, so a reader that stops early leaves the writer blocked:
// the read end is closed before the writer is joined, which ends its write (EPIPE, the signal
// held off in its thread), and the test fails on what was read instead of hanging.
TEST(ScriptEnvironment, ReadsADescriptorToItsEnd) {
    const std::string text = environ({"VN_LARGE=" + large, "VN_MORE=" + large, "DPKG_MAINTSCRIPT_NAME=postinst",
                                      "DPKG_MAINTSCRIPT_PACKAGE=vantrell-fixture-slow"});
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    size_t written = 0;
    std::thread writer([&] {
        sigset_t brokenPipe;
        ::sigemptyset(&brokenPipe);
        ::sigaddset(&brokenPipe, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &brokenPipe, nullptr);
        while (written < text.size()) {
            const ssize_t n = ::write(fds[1], text.data() + written, std::min<size_t>(text.size() - written, 3000));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            written += static_cast<size_t>(n);
        }
        ::close(fds[1]);
    });
    ScriptEnvironment words;
    const bool read = words.read(fds[0]);
    ::close(fds[0]);
    writer.join();
    EXPECT_TRUE(read);
    EXPECT_EQ(written, text.size()) << "the reader stopped before the end";
    EXPECT_EQ(words.scriptName(), "postinst");
    EXPECT_EQ(words.package(), "vantrell-fixture-slow");
}

}  // namespace scriptenvironmenttest
