#include "support/FixtureApt.h"

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

#include <gtest/gtest.h>

#include "support/TestUtil.h"

namespace testutil {

std::string aptRepository() { return std::string(VN_BINARY_DIR) + "/tests/apt-repository"; }

namespace {

// An empty tmpfs (mode 0755) on `dir` with the directories `inside`, made by the test process
// itself: the set-up comes before every test of real apt.
void mountTmpfs(const char* name, const std::string& dir, std::initializer_list<const char*> inside) {
    ASSERT_EQ(::mount(name, dir.c_str(), "tmpfs", 0, "mode=0755"), 0) << dir << ": " << std::strerror(errno);
    // 0755 whatever the umask: the host's tools read them as any user.
    for (const char* d : inside) {
        ASSERT_EQ(::mkdir((dir + "/" + d).c_str(), 0755), 0) << dir << "/" << d;
        ASSERT_EQ(::chmod((dir + "/" + d).c_str(), 0755), 0) << dir << "/" << d;
    }
}

}  // namespace

std::string aptTestSettings(SignatureCheck check) {
    // No planner log: apt writes the whole package state, the host's installed packages
    // included, xz-compressed into /var/log/apt/eipp.log.xz at every install, which nothing
    // reads; it was a third of the CPU of an apt-get install on the fixture host.
    std::string text = "APT::Sandbox::User \"root\";\nDir::Log::Planner \"\";\n";
    const std::string arch = VN_DPKG_ARCHITECTURE;
    if (!arch.empty())
        text += "APT::Architecture \"" + arch + "\";\nAPT::Architectures { \"" + arch + "\"; };\n";
    if (check == SignatureCheck::standIn) text += "Dir::Bin::apt-key \"" VN_APT_KEY_STAND_IN "\";\n";
    return text;
}

void useAptKeyWrapper() { writeFile("/etc/apt/apt.conf.d/00vantrell-test", aptTestSettings(SignatureCheck::aptKey)); }

void useFixtureApt() {
    mountTmpfs("vn-etc-apt", "/etc/apt", {"sources.list.d", "apt.conf.d", "preferences.d", "trusted.gpg.d"});
    if (::testing::Test::HasFatalFailure()) return;
    writeFile("/etc/apt/sources.list", "# the fixture repository is in sources.list.d\n");
    writeFile("/etc/apt/sources.list.d/fixture.list", "deb [trusted=yes] file:" + aptRepository() + "/repo vnfix main\n");
    writeFile("/etc/apt/apt.conf.d/00vantrell-test", aptTestSettings());
    mountTmpfs("vn-dpkg", "/var/lib/dpkg", {"info", "updates", "triggers"});
    if (::testing::Test::HasFatalFailure()) return;
    writeFile("/var/lib/dpkg/status", "");
    writeFile("/var/lib/dpkg/available", "");
    mustRun("apt-get update -q");
    mustRun("dpkg -i " + aptRepository() + "/installed/*.deb");
}

}  // namespace testutil
