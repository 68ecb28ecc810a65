// The ports configurator's own state: the time stamps of completed operations in /tmp (which
// anyone can write to), the settings the drivers hand in, the distfile site rewriting and the
// directory scan holder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>

#include "configurators/BSDPortsConfigurator.h"
#include "configurators/BSDPortsRun.h"
#include "configurators/PortsSettings.h"
#include "configurators/ScopedDir.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

namespace {

using testutil::mustRun;
using testutil::present;

// Checks time stamps, settings, site rewriting and directory closing, the stamps and directories
// against the real file system. The stamp tests share this one path, whose last letter is the name
// "n" they hand to touchLastDone() and lastDoneExpired(). A row removes what is there, plants a
// new state and then calls the configurator; TearDown() unlinks what the last one left. Giving a
// stamp to another owner needs root rights, so the tests must run as root.
const std::string stamp = "/tmp/vantrell_last_n";

// Sets the stamp's time to `age` seconds ago.
void age(const std::string& path, time_t seconds, time_t now) {
    // The first entry is the access time, the second the modification time. AT_SYMLINK_NOFOLLOW
    // keeps the change on the path itself, so a link's target is not altered.
    const struct timespec times[2] = {{now - seconds, 0}, {now - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

class BSDPortsClass : public testutil::EnglishTest {
protected:
    void TearDown() override {
        ::unlink(stamp.c_str());
        EnglishTest::TearDown();
    }
};

TEST_F(BSDPortsClass, StampsCountOnlyWhenOwnRegularFilesAndYoungEnough) {
    struct Row {
        const char* label;
        time_t age;  // seconds, set after `plant`; -1: the stamp stays as planted
        std::function<void()> plant;
        bool expired;
    };
    const auto file = [] { testutil::writeFile(stamp, ""); };
    // The limit itself still counts as young: 3600 seconds is valid and 3601 is expired. The stamp
    // owned by nobody is only 10 seconds old, so its owner alone makes it expired.
    const Row rows[] = {
        {"missing", -1, [] {}, true},
        {"just touched", 0, file, false},
        {"exactly an hour old", 3600, file, false},
        {"an hour and a second old", 3601, file, true},
        {"a link to a file of root", -1, [] { ASSERT_EQ(::symlink("/etc/passwd", stamp.c_str()), 0); }, true},
        {"owned by nobody", 10,
         [&] {
             file();
             ASSERT_EQ(::chown(stamp.c_str(), 65534, 65534), 0);
         },
         true},
        {"a directory", -1, [] { ASSERT_EQ(::mkdir(stamp.c_str(), 0700), 0); }, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        mustRun("rm -rf " + stamp);
        r.plant();
        bool expired = !r.expired;
        // The whole seconds must not tick over between setting the age and asking.
        for (time_t now = 0; now != std::time(nullptr);) {
            // Starting from 0, the body runs at least once, and it repeats if the second changed
            // meanwhile. Otherwise the 3600 row could be judged at 3601 and come out expired.
            now = std::time(nullptr);
            if (r.age >= 0) age(stamp, r.age, now);
            expired = BSDPortsConfigurator::lastDoneExpired("n", 3600);
        }
        EXPECT_EQ(expired, r.expired);
    }
}

TEST_F(BSDPortsClass, TouchMakesAPrivateStampAndNeverWritesThroughALink) {
    const std::string passwd = testutil::readFile("/etc/passwd");
    struct stat before;
    ASSERT_EQ(::stat("/etc/passwd", &before), 0);
    struct Row {
        const char* label;
        std::function<void()> plant;
        const char* mode;  // an own stamp is only touched
    };
    // The mode tells what happened: 0644 is the planted file kept and touched, 0600 a stamp newly
    // made in place of a missing, linked or foreign one.
    const Row rows[] = {
        {"missing", [] {}, "0600"},
        {"an old own stamp",
         [] {
             testutil::writeFile(stamp, "");
             age(stamp, 7200, std::time(nullptr));
         },
         "0644"},
        {"a link to /etc/passwd", [] { ASSERT_EQ(::symlink("/etc/passwd", stamp.c_str()), 0); }, "0600"},
        {"owned by nobody",
         [] {
             testutil::writeFile(stamp, "x");
             ASSERT_EQ(::chown(stamp.c_str(), 65534, 65534), 0);
         },
         "0600"},
    };
    ::umask(022);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        mustRun("rm -rf " + stamp);
        r.plant();
        BSDPortsConfigurator::touchLastDone("n");
        struct stat st;
        // lstat looks at the entry itself; stat would follow a leftover link to a regular file of
        // root and hide it.
        ASSERT_EQ(::lstat(stamp.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_uid, ::geteuid());
        EXPECT_EQ(testutil::modeOf(stamp), r.mode);
        EXPECT_LE(std::time(nullptr) - st.st_mtime, 1);
        EXPECT_FALSE(BSDPortsConfigurator::lastDoneExpired("n", 3600));
    }
    struct stat after;
    ASSERT_EQ(::stat("/etc/passwd", &after), 0);
    EXPECT_EQ(testutil::readFile("/etc/passwd"), passwd);
    // An equal modification time also rules out a touch through the link, which the content check
    // would miss.
    EXPECT_EQ(after.st_mtime, before.st_mtime);
}

TEST_F(BSDPortsClass, StampThatCannotBeMadeRaisesAnEmptyError) {
    // A directory with something in it is never emptied for a stamp.
    ASSERT_EQ(::mkdir(stamp.c_str(), 0700), 0);
    testutil::writeFile(stamp + "/keep", "");
    const error e = testutil::raisedError([] { BSDPortsConfigurator::touchLastDone("n"); });
    EXPECT_EQ(testutil::codesOf(e), "(0,0,0,0)");
    EXPECT_EQ(e.text(), "\n");
    EXPECT_TRUE(present(stamp + "/keep"));
    // TearDown() only unlinks, which does not remove a directory, so this test clears its own.
    mustRun("rm -rf " + stamp);
}

TEST_F(BSDPortsClass, OverrideTakesTheWebPreferences) {
    testutil::LogCapture log(2);
    testutil::PortsRun run;
    run.settings.ports_tarball = "T";
    run.settings.distfiles = "http://d/";
    run.settings.cvsup_host = "cvsup.example";
    auto ports = run.configurator();

    PortsSettings web;
    web.portsdir = "/elsewhere";
    // Empty web values act differently by field: the tarball keeps "T", while distfiles and the
    // cvsup host are emptied. The directory stays because /usr/ports exists.
    ports->overrideConfiguration(web);
    EXPECT_EQ(ports->getPortsTarball(), "T");
    EXPECT_EQ(ports->getDistfiles(), "");
    EXPECT_EQ(ports->getCvsupHost(), "");
    EXPECT_EQ(ports->getPortsdir(), "/usr/ports");
    EXPECT_NE(log.text().find("Ports configuration: override configuration: ports_tarball=T, distfiles=, "
                              "cvsup_host=, portsdir=/usr/ports\n"),
              std::string::npos)
        << log.text();

    // A held directory that does not exist gives way; a given tarball replaces.
    ports->setPortsdir("/no/such/ports");
    web.ports_tarball = "http://mirror/ports.tgz";
    web.distfiles = "http://d2/";
    web.cvsup_host = "c2";
    ports->overrideConfiguration(web);
    EXPECT_EQ(ports->getPortsTarball(), "http://mirror/ports.tgz");
    EXPECT_EQ(ports->getDistfiles(), "http://d2/");
    EXPECT_EQ(ports->getCvsupHost(), "c2");
    EXPECT_EQ(ports->getPortsdir(), "/elsewhere");
}

TEST_F(BSDPortsClass, SettingsSettersKeepWhatTheyMustKeep) {
    PortsSettings s;
    s.ports_tarball = "old.tgz";
    // The tarball is taken only with the custom choice; here the number changes to 2 and the given
    // name is ignored.
    s.setSnapshot(PortsSettings::SNAPSHOT_SYSTEM, "new.tgz");
    EXPECT_EQ(s.snapshot, 2);
    EXPECT_EQ(s.ports_tarball, "old.tgz");
    s.setSnapshot(PortsSettings::SNAPSHOT_CUSTOM, "new.tgz");
    EXPECT_EQ(s.snapshot, 1);
    EXPECT_EQ(s.ports_tarball, "new.tgz");
    s.setSnapshot(PortsSettings::SNAPSHOT_PRODUCT, "");
    EXPECT_EQ(s.ports_tarball, "new.tgz");

    s.portsdir = "/usr/ports";  // exists in the FreeBSD sandbox
    s.setPortsdir("/other");
    EXPECT_EQ(s.portsdir, "/usr/ports");
    s.portsdir = "/no/such/dir";
    // The new path is taken only because the held one does not exist; the same call on /usr/ports
    // changed nothing.
    s.setPortsdir("/other");
    EXPECT_EQ(s.portsdir, "/other");
}

TEST(BSDPortsDistSubdir, EverySiteGetsTheSubdirectoryOnce) {
    struct Row {
        const char* value;
        const char* expected;
    };
    // Trailing slashes shrink to one before the subdirectory is added, so b// ends as
    // b/${DIST_SUBDIR}/. A site that already has it is unchanged, and a quoted word with a blank
    // stays one site but loses its quotes. The results are joined by single blanks.
    const Row rows[] = {
        {"http://a/ http://b// http://c/${DIST_SUBDIR}/",
         "http://a/${DIST_SUBDIR}/ http://b/${DIST_SUBDIR}/ http://c/${DIST_SUBDIR}/"},
        {"ftp://x/pub", "ftp://x/pub/${DIST_SUBDIR}/"},
        {"  http://a/   http://b/  ", "http://a/${DIST_SUBDIR}/ http://b/${DIST_SUBDIR}/"},
        {"'http://a/x y/'", "http://a/x y/${DIST_SUBDIR}/"},
        {"", ""},
    };
    for (const Row& r : rows) {
        std::string value = r.value;
        BSDPortsConfigurator::addDistSubdir(value);
        EXPECT_EQ(value, r.expected) << r.value;
    }
}

TEST_F(BSDPortsClass, ScopedDirClosesOnceAndWarnsWhenTheSystemRefuses) {
    testutil::LogCapture log(1);
    {
        ScopedDir scan(::opendir("/usr/ports"), "/usr/ports");
        ASSERT_NE(scan.get(), nullptr);
        scan.close();
        EXPECT_EQ(scan.get(), nullptr);
        // The first close cleared the pointer, so this call and the destructor find nothing to
        // close; a warning from either would break the log comparison at the end.
        scan.close();
    }
    {
        // Its descriptor closed behind its back: closedir then fails.
        DIR* d = ::opendir("/usr/ports");
        ASSERT_NE(d, nullptr);
        ::close(::dirfd(d));
        // Takes over a stream whose descriptor is already closed, so the destructor logs the
        // warning with the path given here.
        ScopedDir scan(d, "/usr/ports");
    }
    EXPECT_EQ(log.text(), "Warning: can't close dir /usr/ports: Bad file descriptor\n");
}

}  // namespace
