// The namespace helper itself, run from the host: what a sandboxed program changes in /tmp,
// /etc, /run and System V shared memory must not reach the host.
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>
#include <sstream>

#include "support/TestUtil.h"

namespace {

// Whether the sandbox starts here: it needs namespaces of its own (77: the kernel refuses them),
// and every test that runs the program for real runs in it.
bool sandboxStarts() {
    return testutil::run({VN_SANDBOX, "/bin/true"}).status != 77;
}

// What the host shows at the fixed places: whether each exists, and what would change if a
// program touched it (the file's identity, size, times and bytes; the segment's attach and
// detach times and last process).
std::string fileState(const char* path) {
    struct stat st;
    if (::lstat(path, &st) != 0) return std::string(path) + " absent";
    std::ostringstream s;
    s << path << " ino=" << st.st_ino << " size=" << st.st_size << " mtime=" << st.st_mtim.tv_sec << "."
      << st.st_mtim.tv_nsec << " content=" << (S_ISREG(st.st_mode) ? testutil::readFile(path) : "?");
    return s.str();
}

std::string hostState() {
    std::ostringstream s;
    s << fileState("/tmp/nvo-installer.lock") << "\n" << fileState("/etc/vn-sandbox-probe") << "\n"
      << fileState("/run/vn-sandbox-probe") << "\n";
    const int id = ::shmget(321456, 0, 0);
    struct shmid_ds ds;
    if (id < 0 || ::shmctl(id, IPC_STAT, &ds) != 0)
        s << "shm absent\n";
    else
        s << "shm id=" << id << " atime=" << ds.shm_atime << " dtime=" << ds.shm_dtime << " lpid=" << ds.shm_lpid
          << " nattch=" << ds.shm_nattch << "\n";
    s << testutil::shell("ipcs -m").out;
    return s.str();
}

// Compared before and after, so it also holds on a host that already has the lock file or
// the segment: the probe appends to and attaches to whatever it finds.
TEST(SandboxHelper, HostStaysUnchanged) {
    ASSERT_TRUE(sandboxStarts()) << "the sandbox cannot start: no namespaces here";
    const std::string before = hostState();

    testutil::RunResult r = testutil::run({VN_SANDBOX, testutil::program("prog_sandbox_probe")});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "probe done\n");

    EXPECT_EQ(hostState(), before);
}

// What the fresh /tmp may show: the top of a kept tree (the source and build trees and the
// working directory, when a clone lies under /tmp).
std::set<std::string> keptTopsUnderTmp() {
    std::set<std::string> tops;
    char cwd[4096];
    std::string here = ::getcwd(cwd, sizeof cwd) ? cwd : "";
    for (std::string p : {std::string(VN_SOURCE_DIR), std::string(VN_BINARY_DIR), here}) {
        if (p.compare(0, 5, "/tmp/") != 0) continue;
        tops.insert(p.substr(5, p.find('/', 5) == std::string::npos ? std::string::npos : p.find('/', 5) - 5));
    }
    return tops;
}

std::set<std::string> lines(const std::string& text) {
    std::set<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.insert(l);
    return out;
}

TEST(SandboxHelper, PrivateViewOfFixedPlaces) {
    ASSERT_TRUE(sandboxStarts()) << "the sandbox cannot start: no namespaces here";
    testutil::RunResult r = testutil::run(
        {VN_SANDBOX, "/bin/sh", "-c",
         "ip -o link | wc -l; ip -o link show lo | grep -c UP; "
         "test -f /etc/passwd && echo etc-visible; hostname"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1\n1\netc-visible\nvn-sandbox\n");

    testutil::RunResult tmp = testutil::run({VN_SANDBOX, "/bin/ls", "-A", "/tmp"});
    EXPECT_EQ(tmp.status, 0) << tmp.err;
    std::set<std::string> shown = lines(tmp.out), allowed = keptTopsUnderTmp();
    for (const auto& name : shown) EXPECT_TRUE(allowed.count(name)) << name << " in the fresh /tmp";
}

TEST(SandboxHelper, EmptyReplacesADirectory) {
    ASSERT_TRUE(sandboxStarts()) << "the sandbox cannot start: no namespaces here";
    testutil::RunResult r =
        testutil::run({VN_SANDBOX, "--empty", "/etc", "--", "/bin/sh", "-c", "ls -A /etc | wc -l"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0\n");
}

// CI may clone under /tmp: kept directories there stay reachable, and writes reach the host.
TEST(SandboxHelper, KeptDirectoriesUnderTmpStayReachable) {
    ASSERT_TRUE(sandboxStarts()) << "the sandbox cannot start: no namespaces here";
    char tmpl[] = "/tmp/vn-clone-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    testutil::writeFile(dir + "/script.sh", "#!/bin/sh\necho reached > \"$(dirname \"$0\")/out\"\nls -A /tmp\n");
    ::chmod((dir + "/script.sh").c_str(), 0755);

    testutil::RunResult r = testutil::run({VN_SANDBOX, "--keep", dir, "--", dir + "/script.sh"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::set<std::string> expected = keptTopsUnderTmp();
    expected.insert(dir.substr(5));
    EXPECT_EQ(lines(r.out), expected) << "only kept trees show in the fresh /tmp";
    EXPECT_EQ(testutil::readFile(dir + "/out"), "reached\n");
    testutil::shell("rm -rf '" + dir + "'");
}

// The host's packages list no files in the sandbox wherever a clone puts the helper: under /tmp
// (which the sandbox covers) and under /var (which the empty lists lie over; here a copy in a
// sandbox's /var, whose own coreutils list is not empty). Where the lists cannot be made, the
// helper says so and runs nothing.
TEST(SandboxHelper, HostPackagesListNoFilesWhereverTheHelperLies) {
    char tmpl[] = "/tmp/vn-helper-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    for (const char* copy : {"/ok", "/blocked"}) {
        ASSERT_EQ(::mkdir((dir + copy).c_str(), 0755), 0);
        testutil::writeFile(dir + copy + "/sandbox", testutil::readFile(VN_SANDBOX));
        ::chmod((dir + copy + "/sandbox").c_str(), 0755);
    }
    testutil::writeFile(dir + "/blocked/sandbox-dpkg-lists", "in the way\n");
    const std::string probe = "dpkg-query -W -f '${db:Status-Abbrev}' coreutils && wc -c < /var/lib/dpkg/info/coreutils.list";
    struct Row {
        const char* where;
        std::vector<std::string> argv;
        int status;
        std::string out;
        std::string complaint;
    };
    const Row rows[] = {
        {"under /tmp", {dir + "/ok/sandbox", "--", "/bin/sh", "-c", probe}, 0, "ii 0\n", ""},
        {"under /var",
         {VN_SANDBOX, "--keep", dir, "--", "/bin/sh", "-c",
          "mkdir -p /var/tmp/h && cp \"$1\" /var/tmp/h/ && echo /bin/ls > /var/lib/dpkg/info/coreutils.list && "
          "exec /var/tmp/h/sandbox -- /bin/sh -c \"$0\"",
          probe, dir + "/ok/sandbox"},
         0, "ii 0\n", ""},
        {"where no lists can be made", {dir + "/blocked/sandbox", "--", "/bin/echo", "ran"}, 1, "",
         "sandbox: no layer of empty dpkg file lists (mkdir " + dir + "/blocked/sandbox-dpkg-lists/"},
    };
    for (const Row& row : rows) {
        const testutil::RunResult r = testutil::run(row.argv);
        EXPECT_EQ(r.status, row.status) << row.where << ": " << r.err;
        EXPECT_EQ(r.out, row.out) << row.where;
        EXPECT_NE(r.err.find(row.complaint), std::string::npos) << row.where << ": " << r.err;
    }
    testutil::shell("rm -rf '" + dir + "'");
}

// The FreeBSD tests' host: /usr overlaid (also /usr/bin, where the program itself lives: it
// must stay reachable without writes reaching the host), empty trees created inside overlays.
TEST(SandboxHelper, OverlayAndTmpfsKeepTheHostUnchanged) {
    ASSERT_TRUE(sandboxStarts()) << "the sandbox cannot start: no namespaces here";
    const std::string probe = "/usr/bin/vn-sandbox-probe-" + std::to_string(::getpid());
    const std::string before = fileState("/usr/ports") + fileState("/var/db/pkg") + fileState(probe.c_str());
    testutil::RunResult r = testutil::run(
        {VN_SANDBOX, "--overlay", "/usr", "--tmpfs", "/usr/ports", "--tmpfs", "/var/db/pkg", "--tmpfs", "/usr/local",
         "--", "/bin/sh", "-c",
         "touch " + probe + " /usr/ports/Makefile /var/db/pkg/x && ls -A /usr/local | wc -l && ls /usr/ports && "
         "test -x /usr/bin/env && echo reachable"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "0\nMakefile\nreachable\n");
    EXPECT_EQ(fileState("/usr/ports") + fileState("/var/db/pkg") + fileState(probe.c_str()), before);

    struct Row {
        std::vector<std::string> options;
        const char* complaint;
    };
    const Row rows[] = {
        {{"--tmpfs", "/usr/ports"}, "is not inside /tmp or an overlaid directory"},
        {{"--overlay", "/nonexistent-dir"}, "needs an existing directory"},
        {{"--overlay", "/"}, "needs an existing directory"},
    };
    for (const Row& row : rows) {
        std::vector<std::string> argv{VN_SANDBOX};
        argv.insert(argv.end(), row.options.begin(), row.options.end());
        argv.insert(argv.end(), {"--", "/bin/true"});
        testutil::RunResult refused = testutil::run(argv);
        EXPECT_EQ(refused.status, 2) << row.options[1];
        EXPECT_NE(refused.err.find(row.complaint), std::string::npos) << refused.err;
    }
}

// /etc/os-release is a link into /usr/lib, which no overlay covers: what a program writes through
// it, or to its target, stays in the sandbox, and the link keeps its shape. The host's target is
// never put at risk: the sandbox runs in a mount namespace of the test's own, where a stand-in
// lies over the target (and nothing runs unless it does), and the test judges the stand-in.
TEST(SandboxHelper, OsReleaseStaysPrivate) {
    ASSERT_TRUE(sandboxStarts()) << "the sandbox cannot start: no namespaces here";
    ASSERT_TRUE(std::filesystem::is_symlink("/etc/os-release")) << "a host whose /etc/os-release is no link";
    std::error_code failure;
    const std::string target = std::filesystem::canonical("/etc/os-release", failure).string();
    ASSERT_FALSE(failure) << "/etc/os-release: " << failure.message();
    const std::string link = testutil::shell("readlink /etc/os-release").out;
    const std::string before = fileState(target.c_str());

    testutil::TempDir dir;
    const std::string standIn = dir / "os-release";
    testutil::writeFile(standIn, "ID=stand-in\n");
    ::chmod(standIn.c_str(), 0644);
    const std::string inside =
        "printf 'ID=through-the-link\\n' >/etc/os-release && cat \"$1\" && "
        "printf 'ID=to-the-target\\n' >\"$1\" && cat /etc/os-release && readlink /etc/os-release";
    const testutil::RunResult r = testutil::run(
        {"/usr/bin/unshare", "--mount", "--propagation", "private", "--", "/bin/sh", "-c",
         "mount --bind \"$1\" \"$2\" && grep -qx ID=stand-in \"$2\" && exec \"$3\" -- /bin/sh -c \"$4\" sh \"$2\"", "sh",
         standIn, target, VN_SANDBOX, inside});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "ID=through-the-link\nID=to-the-target\n" + link);
    EXPECT_EQ(testutil::readFile(standIn), "ID=stand-in\n") << "a write reached the host's " << target;
    EXPECT_EQ(fileState(target.c_str()), before);
}

// The program's own status, 128 + the signal that ended it, 127 for a program that is not there;
// the same through the front script of the source tree.
TEST(SandboxHelper, ExitStatusPassesThrough) {
    ASSERT_TRUE(sandboxStarts()) << "the sandbox cannot start: no namespaces here";
    struct Row {
        std::vector<std::string> program;
        int status;
    };
    const Row rows[] = {
        {{"/bin/sh", "-c", "exit 3"}, 3},
        {{"/bin/sh", "-c", "kill -TERM $$"}, 128 + SIGTERM},
        {{"/nonexistent/program"}, 127},
    };
    for (const Row& row : rows) {
        std::vector<std::string> argv{VN_SANDBOX, "--"};
        argv.insert(argv.end(), row.program.begin(), row.program.end());
        EXPECT_EQ(testutil::run(argv).status, row.status) << row.program.back();
        testutil::RunResult front =
            testutil::shell("VN_SANDBOX_HELPER='" VN_SANDBOX "' '" VN_SOURCE_DIR "/tests/support/sandbox' -- " +
                            [&] {
                                std::string words;
                                for (const std::string& w : row.program) words += " '" + w + "'";
                                return words;
                            }());
        EXPECT_EQ(front.status, row.status) << row.program.back() << front.err;
    }
}

// What the program leaves running ends with it, and the run does not wait for it.
TEST(SandboxHelper, WhatTheProgramLeavesRunningEndsWithIt) {
    ASSERT_TRUE(sandboxStarts()) << "the sandbox cannot start: no namespaces here";
    const auto started = std::chrono::steady_clock::now();
    testutil::RunResult r = testutil::run({VN_SANDBOX, "/bin/sh", "-c",
                                           "sleep 31415 & echo started"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "started\n");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
    EXPECT_EQ(testutil::shell("pgrep -x -f 'sleep 31415' | wc -l").out, "0\n") << "the leftover sleep ended";
}

}  // namespace
