// What holds a later run back while a command of a killed run works: the command's middle
// process, under a name and a command line of its own, keeps the lock on its descriptor 4 and a
// note of itself and its command; killed alone, its note still names the command while it
// works. On both roads to a middle process: a command line (the program in memory) and a body of
// the installer's own in a fork (the rpm library's transaction). /proc shows only this test's
// processes (the namespace helper).
#include "common/CommandLock.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/ChildCommand.h"
#include "common/ProcessTable.h"
#include "common/CommandProbe.h"
#include "common/exec_cmd.h"
#include "support/TestUtil.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace commandlocktest {

namespace fs = std::filesystem;

std::string procFile(pid_t pid, const std::string& name) { return testutil::readFile("/proc/" + std::to_string(pid) + "/" + name); }

// The one child of `parent`; 0 when there is none.
pid_t childOf(pid_t parent) {
    const std::string found = testutil::shell("pgrep -P " + std::to_string(parent)).out;
    return found.empty() ? 0 : std::atoi(found.c_str());
}

std::vector<pid_t> holders() {
    std::vector<pid_t> pids;
    ProcessTable now;
    for (const CommandLock::Holder& h : CommandLock::heldElsewhere({}, now)) pids.push_back(h.pid);
    return pids;
}

// Whether any descriptor of `pid` is open on `file`.
bool hasOpen(pid_t pid, const std::string& file) {
    std::error_code failed;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", failed))
        if (fs::read_symlink(fd.path(), failed) == file) return true;
    return false;
}

class CommandLockTest : public commandprobe::CommandTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        commandprobe::CommandTest::SetUp();
        ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
        ::chmod(dir.path().c_str(), 0700);
        CommandLock::use(lock, notes);
        ASSERT_EQ(CommandLock::path(), lock);
    }
    void TearDown() override {
        CommandLock::use("");
        commandprobe::CommandTest::TearDown();
    }

    testutil::TempDir dir;
    const std::string lock = dir / "commands.lock";
    const std::string notes = dir / "commands";
    const std::string started = dir / "started";
    const std::string release = dir / "release";
};

// A run (a child of the test, named as the installer) starts a command that works until the
// test lets it go, and is killed; then the command's middle process is killed too.
TEST_P(CommandLockTest, TheMiddleProcessHoldsTheLockUnderItsOwnNameAndItsNoteOutlivesIt) {
    const bool body = GetParam();
    const std::string work = "touch '" + started + "'; while [ ! -e '" + release + "' ]; do sleep 0.05; done";
    std::fflush(nullptr);
    const pid_t run = ::fork();
    if (run == 0) {
        try {
            if (body) {
                ChildCommand command([&] { return std::system(work.c_str()) == 0 ? 0 : 1; }, "rpm", -1, -1,
                                     StopPolicy());
                command.wait();
            } else {
                executeCommand(work.c_str(), false, false);
            }
        } catch (...) {
        }
        ::_exit(0);
    }
    ASSERT_TRUE(testutil::waitUntil([&] { return fs::exists(started); }, 30));
    const pid_t middle = childOf(run);
    ASSERT_GT(middle, 0);
    const pid_t command = childOf(middle);
    ASSERT_GT(command, 0);

    // Its name and its command line are its own: no kill meant for the installer reaches it.
    EXPECT_EQ(procFile(middle, "comm"), "vn-command\n");
    std::string line = procFile(middle, "cmdline");
    EXPECT_EQ(line.compare(0, 11, std::string("vn-command\0", 11)), 0) << line;
    EXPECT_EQ(line.find("test_common"), std::string::npos) << line;
    EXPECT_EQ(line.find(release), std::string::npos) << "the command line stays out of it";
    // The lock on its descriptor 4, as a later run looks for it; the command's shell does not
    // inherit it (a body, a fork of the middle process, shares it).
    struct stat st;
    ASSERT_EQ(::stat(lock.c_str(), &st), 0);
    const std::string info = procFile(middle, "fdinfo/4");
    EXPECT_NE(info.find("ino:\t" + std::to_string(st.st_ino) + "\n"), std::string::npos) << info;
    EXPECT_NE(info.find(" FLOCK "), std::string::npos) << info;
    if (!body) {
        EXPECT_FALSE(hasOpen(command, lock)) << "the shell holds the lock";
        EXPECT_FALSE(hasOpen(command, notes)) << "the shell keeps the notes' directory open";
    }
    // Its note: itself, when it started, and its command.
    std::vector<std::string> noted;
    for (const auto& n : fs::directory_iterator(notes)) noted.push_back(n.path().filename());
    ASSERT_EQ(noted.size(), 1u);
    EXPECT_EQ(noted[0].rfind(std::to_string(middle) + "-", 0), 0u) << noted[0];
    EXPECT_EQ(testutil::readFile(notes + "/" + noted[0]).rfind(std::to_string(command) + " ", 0), 0u);

    // The run's own command holds nothing back; once the run is killed, its middle process does.
    EXPECT_EQ(holders(), std::vector<pid_t>{});
    ::kill(run, SIGKILL);
    ::waitpid(run, nullptr, 0);
    EXPECT_EQ(holders(), std::vector<pid_t>{middle});
    // Killed alone, the middle process takes the lock along; its note names the command.
    ::kill(middle, SIGKILL);
    ASSERT_TRUE(testutil::waitUntil([&] { return ::kill(middle, 0) != 0; }, 30));
    EXPECT_EQ(holders(), std::vector<pid_t>{command});
    testutil::writeFile(release, "");
    ASSERT_TRUE(testutil::waitUntil([&] { return holders().empty(); }, 30));
    EXPECT_TRUE(fs::is_empty(notes)) << "the stale note goes";
}

INSTANTIATE_TEST_SUITE_P(Roads, CommandLockTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ABodyInAFork" : "ACommandLine");
                         });

}  // namespace commandlocktest
