// The builders of the signed update sources (the example's and the tests') work wherever the build
// tree lies: a clone's path may be long, and the key ring's agent talks through sockets, whose
// path the kernel bounds to 107 bytes. What is left of a run is its output, made of files only.
#include <dirent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "support/TestUtil.h"

namespace {

// `base` made exactly `length` characters long by directories below it.
std::string pathOfLength(std::string base, std::size_t length) {
    while (base.size() < length) base += "/" + std::string(std::min<std::size_t>(40, length - base.size() - 1), 'd');
    return base;
}

// The command lines of the processes that name `text`, one a line.
std::string processesNaming(const std::string& text) {
    std::string found;
    DIR* proc = ::opendir("/proc");
    if (!proc) return "/proc unreadable";
    while (const dirent* entry = ::readdir(proc)) {
        if (std::atoi(entry->d_name) <= 0) continue;
        std::string line = testutil::readFile(std::string("/proc/") + entry->d_name + "/cmdline");
        std::replace(line.begin(), line.end(), '\0', ' ');
        if (line.find(text) != std::string::npos) found += line + "\n";
    }
    ::closedir(proc);
    return found;
}

struct Builder {
    const char* script;  // below the source tree
    const char* repository;  // the signed APT repository, below the output
};

const Builder builders[] = {
    {"examples/update-source/make-example", "vexample/debian12/apt"},
    {"tests/fixtures/update-source/make-update-source", "tarnix/debian12/apt"},
};

TEST(SourceBuilders, SignAnOutputDirectory150CharactersDeep) {
    for (const Builder& builder : builders) {
        SCOPED_TRACE(builder.script);
        testutil::TempDir top, temporary, verifier;
        const std::string out = pathOfLength(top.path() + "/out", 150);
        ASSERT_EQ(out.size(), 150u);

        const testutil::RunResult built =
            testutil::run({std::string(VN_SOURCE_DIR) + "/" + builder.script, out}, {{"TMPDIR", temporary.path()}});
        EXPECT_EQ(built.status, 0) << built.out << built.err;
        if (built.status != 0) continue;

        // The repository's signature holds with the public key exported beside it.
        const std::string apt = out + "/" + builder.repository;
        const testutil::RunResult verified =
            testutil::run({"/usr/bin/gpgv", "--homedir", verifier.path(), "--keyring", apt + "/key.gpg",
                           apt + "/dists/bookworm/InRelease"});
        EXPECT_EQ(verified.status, 0) << verified.err;

        // Nothing of the run but files stays: no socket in the output, no key ring and no agent
        // in the temporary directory the builder was given.
        EXPECT_EQ(testutil::shell("find '" + top.path() + "' -type s").out, "");
        EXPECT_EQ(testutil::shell("ls -A '" + temporary.path() + "'").out, "");
        EXPECT_TRUE(testutil::waitUntil([&] { return processesNaming(temporary.path() + "/").empty(); }, 60))
            << processesNaming(temporary.path() + "/");
    }
}

}  // namespace
