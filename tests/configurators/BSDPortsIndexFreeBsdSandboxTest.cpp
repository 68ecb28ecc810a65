// The ports indexes on the FreeBSD host of the stand-ins: the system index (fetched by
// portsdb, rebuilt by make when that fails, at most once an hour), the product ports added to
// it, the binary index databases, the index file's name, and make variables.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "common/TerminationState.h"
#include "configurators/BSDPortsConfigurator.h"
#include "configurators/BSDPortsRun.h"
#include "support/EnglishTest.h"
#include "support/FreeBsdHost.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace bsdportsindexfreebsdsandboxtest {

using testutil::FreeBsdHost;
using testutil::ScopedEnv;
using testutil::readFile;
using testutil::writeFile;

typedef std::vector<std::string> Texts;

// The age of this file decides whether an index update is due, so tests plant it, backdate it or
// check that it is absent. The path is fixed, which is why the fixture removes it both before and
// after each test.
const std::string stamp = "/tmp/vantrell_last_update_freebsd_ports_index";
const std::string fetchFailed =
    "Warning: failed to download the ports index file.\nThere is no ready ports index file for this ports "
    "collection.\nCreating a ports index file. This operation can take up to one hour.\n";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Uses lstat, so a symbolic link is not followed. A missing file gives 0, which lets a
// before-and-after comparison also hold when there was no file at either time.
time_t mtimeOf(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

// Backdates both the access and the modification time, so setAge(stamp, 1800) makes a stamp that
// looks half an hour old. The file must already exist. The fatal assertion needs a void function
// and only leaves this helper: the calling test goes on.
void setAge(const std::string& path, time_t seconds) {
    const time_t t = std::time(nullptr) - seconds;
    const struct timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The lines of the log that the index update writes at level 0 and 1, without the progress
// title it starts with.
std::string consoleLines(const std::string& log) {
    std::string out;
    // Only a line that equals the title exactly is dropped. The others get their newline back, so
    // the result can be compared with one multi-line string.
    for (const std::string& line : testutil::splitLines(log))
        if (line != "Downloading the ports index file...") out += line + "\n";
    return out;
}

class BSDPortsIndex : public testutil::EnglishTest {
protected:
    void SetUp() override {
        EnglishTest::SetUp();
        ::unlink(stamp.c_str());
        ports = run.configurator();
        char cwd[4096];
        // A fatal failure here makes GoogleTest skip the test body, so no test compares commands
        // against an empty directory.
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        here = cwd;
    }
    void TearDown() override {
        ::unlink(stamp.c_str());
        EnglishTest::TearDown();
    }

    // Members are built in this order and destroyed in reverse: the host exists before the run and
    // outlives it, and the configurator goes first of the three.
    FreeBsdHost host;
    testutil::PortsRun run;
    std::unique_ptr<testutil::PortsUnderTest> ports;
    std::string here;  // where the commands without a "cd" run
};

// Two separate reasons to run no command: the flag says the index is current, or the stamp is
// younger than 60 minutes. The 1800 seconds used here are well inside that limit.
TEST_F(BSDPortsIndex, SystemIndexIsLeftAloneWhenCurrentOrRecent) {
    ports->system_ports_current = true;
    ports->updateSystemPortsIndex();
    EXPECT_EQ(host.commands(), Texts{});
    EXPECT_FALSE(testutil::present(stamp));

    ports->system_ports_current = false;
    writeFile(stamp, "");
    setAge(stamp, 1800);
    const time_t before = mtimeOf(stamp);
    testutil::LogCapture log(1);
    ports->updateSystemPortsIndex();
    EXPECT_EQ(log.text(), "skip update freeBSD system ports index - it was done less than 60 min ago\n");
    EXPECT_EQ(host.commands(), Texts{});
    // A skipped update must not renew the stamp. If it did, frequent calls would keep pushing the
    // next real update away.
    EXPECT_EQ(mtimeOf(stamp), before);
}

TEST_F(BSDPortsIndex, FetchedIndexNeedsNoRebuild) {
    const testutil::TempDir src;
    writeFile(src / "INDEX", "fetched|line\n");
    const ScopedEnv index("VN_PORTS_INDEX_SRC", src / "INDEX");
    writeFile(stamp, "");
    // One second past the 3600 of the hourly limit, so the stamp no longer holds the update back.
    setAge(stamp, 3601);
    testutil::LogCapture log(1);
    ports->updateSystemPortsIndex();
    // A single command shows that a successful fetch ends the update without running make.
    EXPECT_EQ(host.commands(), Texts{here + ": portsdb -F"});
    EXPECT_EQ(readFile("/usr/ports/INDEX-7"), "fetched|line\n");
    // The fetch's own output is shown (the next line flushes it).
    Log(1) << "end" << std::endl;
    EXPECT_EQ(log.text(), "Downloading the ports index file...\nFetching the ports index\nend\n");
    // The stamp was 3601 seconds old, so an age of at most 1 proves the update renewed it. The one
    // second allows for the clock ticking over between the two readings.
    EXPECT_LE(std::time(nullptr) - mtimeOf(stamp), 1);
}

// No index source is set, so portsdb fails and the update falls back to make in the ports
// directory. The warning is logged, but nothing is raised as long as make succeeds.
TEST_F(BSDPortsIndex, FailedFetchRebuildsTheIndexWithMake) {
    host.addSubdirMakefile("/usr/ports");
    host.addPort("quellit/nvo-base");
    host.addPort("www/apache", {{"PORTVERSION", "2.2.3"}, {"PORTREVISION", "1"}});
    testutil::LogCapture log(1);
    ports->updateSystemPortsIndex();
    EXPECT_EQ(host.commands(), (Texts{here + ": portsdb -F", "/usr/ports: make index"}));
    EXPECT_EQ(consoleLines(log.text()), "portsdb: cannot fetch the index (no VN_PORTS_INDEX_SRC)\n" + fetchFailed);
    // The package name joins version and revision: 2.2.3 with revision 1 becomes apache-2.2.3_1.
    // The port added without variables gets version 1.0 and no suffix.
    EXPECT_EQ(readFile("/usr/ports/INDEX-7"),
              "nvo-base-1.0|/usr/ports/quellit/nvo-base|/usr/local|nvo-base port|/usr/ports/quellit/nvo-base/pkg-descr|"
              "ports@FreeBSD.org|quellit||||||\n"
              "apache-2.2.3_1|/usr/ports/www/apache|/usr/local|apache port|/usr/ports/www/apache/pkg-descr|"
              "ports@FreeBSD.org|www||||||\n");
    // A rebuild counts as an update too, so it also leaves a stamp.
    EXPECT_TRUE(testutil::present(stamp));
}

TEST_F(BSDPortsIndex, FailedRebuildRaisesAndLeavesTheStampAsItWas) {
    host.addSubdirMakefile("/usr/ports");
    const ScopedEnv fail("VN_MAKE_FAIL", "index");
    for (bool planted : {false, true}) {
        SCOPED_TRACE(planted ? "an old stamp" : "no stamp");
        ::unlink(stamp.c_str());
        if (planted) {
            writeFile(stamp, "");
            setAge(stamp, 7200);
        }
        // This is 0 in the first round, where no stamp exists, and about two hours ago in the
        // second. Two hours is past the limit, so the update is really attempted.
        const time_t before = mtimeOf(stamp);
        const error e = testutil::raisedError([&] { ports->updateSystemPortsIndex(); });
        EXPECT_EQ(testutil::codesOf(e), "(4,1,1,2)");
        // The message names cd because the shell command starts by changing directory before it
        // runs make; the status 2 is that of the whole command line.
        EXPECT_EQ(e.text(), "Failed to create the ports index file.\nCommand cd exited with non-zero status (2).\n");
        // A failed update must not look like a recent one, or the next attempt would be skipped
        // for an hour.
        EXPECT_EQ(mtimeOf(stamp), before);
        EXPECT_EQ(testutil::present(stamp), planted);
    }
}

TEST_F(BSDPortsIndex, PortsDirectoryIsQuotedIntoTheCommand) {
    // Unquoted, the shell would split this path at the space and end the cd command at the
    // semicolon. Seeing the whole path as make's directory proves it arrived as one argument.
    const std::string odd = "/usr/ports/my ports;x";
    host.addSubdirMakefile(odd);
    ports->setPortsdir(odd);
    ports->updateSystemPortsIndex();
    EXPECT_EQ(host.commands(), (Texts{here + ": portsdb -F", odd + ": make index"}));
}

TEST_F(BSDPortsIndex, ProductPortsAreAppendedToTheIndex) {
    host.addSubdirMakefile("/usr/ports/quellit");
    host.addPort("quellit/nvo-web", {{"PORTVERSION", "3.1"}});
    // This line must still come first afterwards, which shows that the product ports are appended
    // and do not replace the system index.
    writeFile("/usr/ports/INDEX-7", "system|line\n");
    testutil::LogCapture log(3);
    ports->indexProductPorts();
    EXPECT_EQ(readFile("/usr/ports/INDEX-7"),
              "system|line\nnvo-web-3.1|/usr/ports/quellit/nvo-web|/usr/local|nvo-web port|"
              "/usr/ports/quellit/nvo-web/pkg-descr|ports@FreeBSD.org|quellit||||||\n");
    EXPECT_TRUE(contains(log.text(), "Adding the product ports to the ports index...\n"));
    EXPECT_TRUE(contains(log.text(), "Execute command cd /usr/ports/quellit && make index\n"));
    // The text after this is a measured duration that varies between runs, so only its beginning
    // is matched.
    EXPECT_TRUE(contains(log.text(), "done\n(It takes "));

    const ScopedEnv fail("VN_MAKE_FAIL", "index");
    const error e = testutil::raisedError([&] { ports->indexProductPorts(); });
    // The last code is 3 here, while a failed rebuild of the system index gives 2, so callers can
    // tell the two failures apart.
    EXPECT_EQ(testutil::codesOf(e), "(4,1,1,3)");
    EXPECT_EQ(e.text(),
              "Failed to append product ports description to the ports index:\nCommand cd exited with non-zero "
              "status (2).\n");
}

TEST_F(BSDPortsIndex, BinaryIndexFailuresAreOnlyLogged) {
    writeFile("/usr/ports/INDEX-7", "a|b\n");
    host.installPackage("nvo-base-1.0");
    {
        testutil::LogCapture log(0);
        BSDPortsConfigurator::updateBinaryIndexes();
        EXPECT_EQ(readFile("/usr/ports/INDEX-7.db"), "a|b\n");
        EXPECT_EQ(readFile("/var/db/pkg/pkgdb.db"), "nvo-base-1.0\n");
        EXPECT_EQ(log.text(),
                  "Updating the binary index of the ports collection...\nUpdating the database of installed "
                  "packages...\n");
    }
    // Drops the commands of the successful pass, so the list checked below holds only those of the
    // failing one.
    host.clearCommands();
    const ScopedEnv portsdb("VN_PORTSDB_STATUS", "3");
    const ScopedEnv pkgdb("VN_PKGDB_STATUS", "1");
    testutil::LogCapture log(0);
    BSDPortsConfigurator::updateBinaryIndexes();
    // pkgdb still runs after portsdb has exited with 3. Each failure becomes a warning and neither
    // one is raised.
    EXPECT_EQ(host.commands(), (Texts{here + ": portsdb -u", here + ": pkgdb --update"}));
    EXPECT_EQ(log.text(),
              "Updating the binary index of the ports collection...\n"
              "Warning: failed to update the binary index of the ports collection.\n"
              "Updating the database of installed packages...\n"
              "Warning: failed to update the database of installed packages.\n");
}

TEST_F(BSDPortsIndex, TerminationEndsTheBinaryIndexUpdate) {
    // Runs in a child process, so the termination request stays out of the process that runs the
    // other tests. The outcome comes back as one string and is checked in the parent.
    const std::string answer = testutil::inChild([&] {
        const ScopedEnv hang("VN_PORTSDB_HANG", "1");
        std::thread canceller([&] {
            // Once portsdb runs, as a signal handler would.
            for (int i = 0; i < 1000 && host.commands().empty(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Sent once a command has been recorded, or after about 10 seconds (1000 waits of 10
            // ms) if none appears.
            requestTermination(SIGINT);
        });
        std::string out;
        try {
            BSDPortsConfigurator::updateBinaryIndexes();
            out = "returned";
        } catch (const error& e) {
            out = testutil::codesOf(e) + " " + e.text();
        }
        // The thread must be joined before it goes out of scope, since destroying a joinable
        // std::thread ends the process. Joining first also ensures the request has been made
        // before it is reset.
        canceller.join();
        resetTermination();
        for (const std::string& c : host.commands()) out += "|" + c;
        return out;
    });
    // Unlike an ordinary portsdb failure, a cancellation is raised as an error. Only portsdb is
    // listed, so pkgdb was never started.
    EXPECT_EQ(answer, "(2,2,2,1) " + Messages::getMessage("user_canceled") + "\n|" + here + ": portsdb -u");
}

TEST_F(BSDPortsIndex, IndexFileNameFromMakeOrTheFallbackList) {
    const std::string answer = testutil::inChild([&] {
        std::string out;
        // Nothing yet: empty.
        out += "[" + ports->getIndexFileName() + "]";
        host.addSubdirMakefile("/usr/ports");
        writeFile("/usr/ports/INDEX-7", "");
        out += "[" + ports->getIndexFileName() + "]";
        {
            // make names a file that is not there: the list decides.
            const ScopedEnv name("INDEXFILE", "INDEX-9");
            ::unlink("/usr/ports/INDEX-7");
            writeFile("/usr/ports/INDEX-6", "");
            // Both files exist when the name is looked up, and the answer is INDEX-6, so the list
            // prefers it to the plain INDEX.
            writeFile("/usr/ports/INDEX", "");
            testutil::LogCapture log(1);
            out += "[" + ports->getIndexFileName() + "]";
            // The log is copied before the last lookup, so the expected string holds the messages
            // of the fallback only.
            out += log.text();
            // Nothing at all: the path found before stays.
            ::unlink("/usr/ports/INDEX-6");
            ::unlink("/usr/ports/INDEX");
            out += "[" + ports->getIndexFileName() + "]";
        }
        return out;
    });
    EXPECT_EQ(answer,
              "[][/usr/ports/INDEX-7][/usr/ports/INDEX-6]"
              "Warning: index filename from make is INDEX-9 but it does not exist in /usr/ports\n"
              "Notice: try to find index file in portsdir\n[/usr/ports/INDEX-6]");
}

TEST_F(BSDPortsIndex, MakeVariablesComeFromMakeInTheGivenDirectory) {
    testutil::LogCapture log(2);
    {
        const ScopedEnv portsdir("PORTSDIR", "/usr/ports/elsewhere");
        EXPECT_EQ(BSDPortsConfigurator::getMakeVar("", "PORTSDIR"), "/usr/ports/elsewhere");
        // An empty directory and one that does not exist are treated alike: the command list below
        // shows make running in / for both.
        EXPECT_EQ(BSDPortsConfigurator::getMakeVar("/no/such/dir", "PORTSDIR"), "/usr/ports/elsewhere");
    }
    const std::string port = host.addPort("quellit/nvo-base", {{"PORTVERSION", "4.5"}});
    EXPECT_EQ(BSDPortsConfigurator::getMakeVar(port, "PKGNAME"), "nvo-base-4.5");
    // An unknown variable gives an empty string and is not an error.
    EXPECT_EQ(BSDPortsConfigurator::getMakeVar(port, "NO_SUCH_VARIABLE"), "");
    EXPECT_EQ(host.commands(), (Texts{"/: make -V PORTSDIR .MAIN", "/: make -V PORTSDIR .MAIN",
                                      port + ": make -V PKGNAME .MAIN", port + ": make -V NO_SUCH_VARIABLE .MAIN"}));
    EXPECT_TRUE(contains(log.text(), "getMakeVar: PKGNAME='nvo-base-4.5'\n"));

    // The .error directive makes make stop while reading the file. The caller again gets an empty
    // string, as for an unknown variable, and only the log tells the two cases apart.
    writeFile(port + "/Makefile", ".error broken port\n");
    EXPECT_EQ(BSDPortsConfigurator::getMakeVar(port, "PKGNAME"), "");
    EXPECT_TRUE(contains(log.text(), "getMakeVar: ERROR: ")) << log.text();
}

}  // namespace bsdportsindexfreebsdsandboxtest
