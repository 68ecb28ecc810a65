// What the tests of external commands share: a fresh log, catalogue and termination state, and
// the ways to look at what a command left behind.
#ifndef VN_TESTS_COMMON_COMMANDPROBE_H
#define VN_TESTS_COMMON_COMMANDPROBE_H

#include <dirent.h>
#include <signal.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/Log.h"
#include "common/Messages.h"
#include "common/TerminationState.h"
#include "common/error.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

namespace commandprobe {

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        Messages::resetForTest();
        Log::resetForTest();
        resetTermination();
    }
    void TearDown() override {
        Log::resetForTest();
        resetTermination();
    }
};

// The log file as a reader sees it once more text follows: raw command output is not flushed
// on its own, the next ordinary statement ("--" here) flushes it.
inline std::string flushedText(const testutil::LogCapture& log) {
    Log(2) << "--\n";
    return log.text();
}

// What a call gave: "return N" or "error (c,r,s,p) <text>".
template <class F>
std::string outcome(F f) {
    try {
        return "return " + std::to_string(f());
    } catch (const error& e) {
        return "error " + testutil::codesOf(e) + " " + e.text();
    }
}

// Processes whose argument list is exactly `args`. A zombie has no arguments left, so only
// processes that still run count. With `signal`, each of them is sent it.
inline int processesWith(const std::vector<std::string>& args, int signal = 0) {
    std::string wanted;
    for (const std::string& a : args) wanted += a + '\0';
    int count = 0;
    DIR* proc = ::opendir("/proc");
    if (!proc) return -1;
    while (dirent* d = ::readdir(proc)) {
        if (d->d_name[0] < '0' || d->d_name[0] > '9') continue;
        if (testutil::readFile(std::string("/proc/") + d->d_name + "/cmdline") != wanted) continue;
        ++count;
        if (signal != 0) ::kill(std::atoi(d->d_name), signal);
    }
    ::closedir(proc);
    return count;
}

inline std::string readAll(FILE* fp) {
    std::string out;
    for (int c; (c = std::fgetc(fp)) != EOF;) out += static_cast<char>(c);
    return out;
}

}  // namespace commandprobe

#endif
