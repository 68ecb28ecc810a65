// The process table inside a pid namespace (a container; the namespace helper): pid 2 there is
// any process, here the test itself, not the kernel's thread of threads, and what it starts
// runs programs with command lines like any other.
#include "common/ProcessTable.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/TestUtil.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace processtablesandboxtest {

TEST(ProcessTableInANamespace, TheChildrenOfPid2AreNoKernelThreads) {
    ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
    // The helper's init is pid 1 and starts the test as its one child.
    ASSERT_EQ(::getpid(), 2);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[1]);
        ::dup2(ready[0], 0);
        ::execl("/bin/sh", "sh", "-c", "read x", "vn-table-probe", "configure", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[0]);
    std::vector<std::string> words;
    for (int tries = 0; tries < 10000 && words.size() < 5; ++tries) {
        ProcessTable now;
        now.read();
        const ProcessTable::Process* p = now.find(child);
        if (p && p->name == "sh") {
            EXPECT_FALSE(p->kernelThread);
            EXPECT_EQ(p->parent, 2);
            words.clear();
            const std::string line = testutil::readFile("/proc/" + std::to_string(child) + "/cmdline");
            for (size_t at = 0; at < line.size();) {
                const size_t end = line.find('\0', at);
                words.push_back(line.substr(at, end - at));
                at = end == std::string::npos ? line.size() : end + 1;
            }
        }
        if (words.size() < 5) ::usleep(1000);
    }
    EXPECT_EQ(words, (std::vector<std::string>{"sh", "-c", "read x", "vn-table-probe", "configure"}));
    ::close(ready[1]);
    ::waitpid(child, nullptr, 0);
}

}  // namespace processtablesandboxtest
