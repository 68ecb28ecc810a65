// Whether a shell holds a scriptlet's file of rpm's open, as rpm starts it (descriptors 0, 1 and 2
// alone) with the shells that rpm runs: dash and bash, with their limits of descriptors, the file
// there or removed since, /var/tmp a directory or a link to /tmp (the kernel then names the open
// file "/tmp/rpm-tmp.X"). Real shells, reading a real file of /var/tmp (hence the sandbox).
#include "common/OpenScriptlet.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/TestUtil.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace openscriptletsandboxtest {

struct Case {
    const char* title;
    const char* shell;
    // Its limit of descriptors (0: as it is).
    int limit;
    // The file's mode as it is made, and whether it is removed while the shell runs it.
    mode_t mode;
    bool removed;
    bool held;
    // /var/tmp is a link to /tmp.
    bool linked = false;
};

TEST(OpenScriptlet, AShellThatRpmStartedHoldsItsScriptletOpenThereOrRemoved) {
    ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
    const std::vector<Case> cases = {
        {"dash, the file there", "/bin/sh", 0, 0600, false, true},
        {"dash, the file removed", "/bin/sh", 0, 0600, true, true},
        {"bash, the file there", "/bin/bash", 0, 0600, false, true},
        {"bash, the file removed", "/bin/bash", 0, 0600, true, true},
        {"bash under a limit of 64 descriptors, the file removed", "/bin/bash", 64, 0600, true, true},
        {"dash under a limit of 64 descriptors, the file removed", "/bin/sh", 64, 0600, true, true},
        // Not as rpm writes it: anyone's to make.
        {"bash, a file of mode 0644", "/bin/bash", 0, 0644, false, false},
        {"dash, /var/tmp a link, the file there", "/bin/dash", 0, 0600, false, true, true},
        {"dash, /var/tmp a link, the file removed", "/bin/dash", 0, 0600, true, true, true},
        {"bash, /var/tmp a link, the file removed", "/bin/bash", 0, 0600, true, true, true},
        {"bash, /var/tmp a link, a file of mode 0644", "/bin/bash", 0, 0644, true, false, true},
    };
    const std::string file = "/var/tmp/rpm-tmp.vnOpen1";
    const std::string started = "/tmp/vn-open-scriptlet.started";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        if (c.linked) {
            testutil::shell("rm -rf /var/tmp && ln -s /tmp /var/tmp");
        } else {
            testutil::shell("rm -f /var/tmp && mkdir -p -m 1777 /var/tmp");
        }
        FileIdentity rpmScripts;
        ASSERT_TRUE(FileIdentity::ofDirectory(0, "/var/tmp/", rpmScripts));
        ::unlink(file.c_str());
        ::unlink(started.c_str());
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::string text = "touch " + started + "\nread line\n";
        ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::fchmod(fd, c.mode);
        ::close(fd);
        int keep[2];
        ASSERT_EQ(::pipe(keep), 0);
        const pid_t shell = ::fork();
        if (shell == 0) {
            // As rpm starts a scriptlet: 0 its input, 1 and 2 its output, nothing else.
            ::dup2(keep[0], 0);
            ::close_range(3, ~0U, 0);
            if (c.limit > 0) {
                struct rlimit files = {static_cast<rlim_t>(c.limit), static_cast<rlim_t>(c.limit)};
                ::setrlimit(RLIMIT_NOFILE, &files);
            }
            ::execl(c.shell, c.shell, file.c_str(), "1", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(keep[0]);
        ASSERT_TRUE(testutil::waitUntil([&] { return ::access(started.c_str(), F_OK) == 0; }, 30));
        if (c.removed) ::unlink(file.c_str());
        EXPECT_EQ(OpenScriptlet::heldBy(shell, "", "/var/tmp/", &rpmScripts), c.held) << "any scriptlet";
        EXPECT_EQ(OpenScriptlet::heldBy(shell, file, "/var/tmp/", &rpmScripts), c.held)
            << "the one its command line names";
        EXPECT_EQ(OpenScriptlet::heldBy(shell, "/var/tmp//./" + file.substr(9), "/var/tmp", &rpmScripts), c.held)
            << "the same, spelled otherwise";
        EXPECT_FALSE(OpenScriptlet::heldBy(shell, "/var/tmp/rpm-tmp.vnOther", "/var/tmp/", &rpmScripts))
            << "another file";
        // Where rpm's directory could not be resolved, its text decides: a link's open file is
        // then not known for rpm's.
        EXPECT_EQ(OpenScriptlet::heldBy(shell, "", "/var/tmp/", nullptr), c.held && !c.linked) << "by the text";
        ::close(keep[1]);
        ::waitpid(shell, nullptr, 0);
    }
    // A process that holds no file at all.
    EXPECT_FALSE(OpenScriptlet::heldBy(::getpid(), "", "/var/tmp/", nullptr));
    ::unlink(file.c_str());
    ::unlink(started.c_str());
}

}  // namespace openscriptletsandboxtest
