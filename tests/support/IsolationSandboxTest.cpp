// Runs inside the namespace helper: the fixed places are private and start empty.
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/PackageTree.h"
#include "support/TestUtil.h"

TEST(Isolation, FixedPlacesArePrivate) {
    EXPECT_NE(::access("/tmp/nvo-installer.lock", F_OK), 0) << "fresh /tmp";
    EXPECT_LT(::shmget(321456, 0, 0), 0) << "fresh IPC namespace";

    int fd = ::open("/tmp/nvo-installer.lock", O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    int id = ::shmget(321456, 20564, IPC_CREAT | IPC_EXCL | 0600);
    ASSERT_GE(id, 0);
    testutil::writeFile("/etc/vn-isolation-test", "x");
    EXPECT_EQ(testutil::readFile("/etc/vn-isolation-test"), "x");
    // The source tree stays reachable where it is.
    EXPECT_EQ(::access(VN_SOURCE_DIR "/tests/support/sandbox", X_OK), 0);
}

// The host's installed packages keep their status but list no files, so that dpkg does not read
// the host's whole file list at each unpack; a package installed inside is listed as dpkg has it.
TEST(Isolation, HostPackagesListNoFilesAndWhatIsInstalledInsideIsListed) {
    EXPECT_EQ(testutil::shell("dpkg-query -W -f '${db:Status-Abbrev}' coreutils").out, "ii ");
    EXPECT_EQ(testutil::readFile("/var/lib/dpkg/info/coreutils.list"), "");
    EXPECT_EQ(testutil::shell("dpkg --audit").status, 0);

    const std::string root = "/tmp/vn-isolation-deb";
    std::filesystem::create_directories(root + "/DEBIAN");
    std::filesystem::create_directories(root + "/opt/vantrell-isolation-probe");
    testutil::writeFile(root + "/DEBIAN/control",
                        "Package: vantrell-isolation-probe\nVersion: 1.0-1\nArchitecture: all\n"
                        "Maintainer: Nobody <nobody@localhost>\nDescription: a probe\n");
    testutil::writeFile(root + "/opt/vantrell-isolation-probe/file", "x\n");
    testutil::openModes(root);
    const testutil::RunResult built = testutil::shell("dpkg-deb --build " + root + " /tmp/probe.deb 2>&1");
    ASSERT_EQ(built.status, 0) << built.out;
    const testutil::RunResult installed = testutil::shell("dpkg -i /tmp/probe.deb 2>&1");
    ASSERT_EQ(installed.status, 0) << installed.out;
    EXPECT_EQ(testutil::shell("dpkg -L vantrell-isolation-probe | grep -c vantrell-isolation-probe/file").out, "1\n");
    EXPECT_EQ(testutil::shell("dpkg -r vantrell-isolation-probe 2>&1").status, 0);
    EXPECT_NE(::access("/opt/vantrell-isolation-probe/file", F_OK), 0);
}
