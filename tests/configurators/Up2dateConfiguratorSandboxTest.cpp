// The up2date configurator on the sandbox's /etc: the source lines, the block it appends to
// up2date's sources file and how that file comes back, and the configuration script run
// against our stand-in of up2date's client library (tests/support/up2date).
#include "configurators/Up2dateConfigurator.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/Build.h"
#include "common/Opsys.h"
#include "common/error.h"
#include "components/SourceDistTarnix.h"
#include "components/SourceManager.h"
#include "components/SourceTarnix.h"
#include "installers/InstallOptions.h"
#include "packages/Repository.h"
#include "sources/FileFetcher.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"
#include "support/ReleaseBuild.h"
#include "support/TestUtil.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace up2dateconfiguratorsandboxtest {

using testutil::codesOf;
using testutil::mustRun;
using testutil::raisedError;
using testutil::readFile;
using testutil::writeFile;

// The file the tests follow through backup, append and restore. Several shell commands below
// splice these paths in unquoted, so they must stay free of spaces and shell characters.
const std::string sources = "/etc/sysconfig/rhn/sources";
// The copy of the host's file, present from the first append until the restore. A new configurator
// that finds one puts it back.
const std::string backup = "/etc/sysconfig/rhn/sources.vnback";
// An empty file whose presence says a run created the sources file itself, so undoing means
// deleting that file rather than copying one back.
const std::string marker = "/etc/sysconfig/rhn/sources.vnnew";
const std::string settings = "/etc/sysconfig/rhn/up2date";
// Must equal the name the configurator writes its script to. The ScriptSettings rows spell the
// same path out in their expected commands.
const std::string script = "/tmp/vantrell_up2date_configure.py";
// VN_SOURCE_DIR has to be a string literal from the build, since it is joined to the text beside
// it at compile time.
const std::string standIns = VN_SOURCE_DIR "/tests/support/up2date";

// Compared byte for byte with what the configurator appends, odd wording included, so a change of
// that text has to be made here too. The leading line break also stands at the top of a file that
// did not exist before.
const char* const header =
    "\n"
    "## This is temporary appended by Vantrell for \n"
    "## specify source of product's packages for up2date.\n";

// The host's own sources file, as up2date ships it.
const char* const hostSources =
    "### Red Hat Network channels\n"
    "up2date default\n"
    "\n"
    "#dir mychannel /var/spool/RPMS\n";

// lstat, not stat: a symbolic link counts as existing even when its target is gone, which the
// planted-link test relies on to see that the link itself was removed.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// R1 with its distribution, updates and third-party packages, then an add-on A1 with its
// distribution; all from `location`.
struct World {
    // The members are declared below but already initialised when this body runs. Their order
    // matters: repo comes before the SourceManager built from it, and so is destroyed after it.
    explicit World(const std::string& location) {
        const FileFetcher fetcher(location, target.path());
        sources.sources.push_back(std::make_shared<SourceDistTarnix>(&repo, fetcher, r1));
        // Present to show that updates give no source line: the expected lists hold dist and
        // thirdparty entries for R1 but none for this source.
        sources.sources.push_back(std::make_shared<SourceTarnix>(&repo, fetcher, r1, 'u'));
        sources.sources.push_back(std::make_shared<SourceTarnix>(&repo, fetcher, r1, 't'));
        // An empty slot in the middle of the list. Whoever walks the sources has to step over it
        // and still reach the add-on after it.
        sources.sources.push_back(nullptr);
        sources.sources.push_back(std::make_shared<SourceDistTarnix>(&repo, fetcher, addon));
    }
    testutil::TempDir target;
    Repository repo;
    SourceManager sources{repo};
    std::shared_ptr<Build> r1 = testutil::releaseBuild("R1");
    std::shared_ptr<Build> addon = testutil::releaseBuild("A1");
};

class Up2dateConfiguratorTest : public testutil::EnglishTest {
protected:
    // Each test starts from a directory holding the registration file alone. A leftover sources
    // file, backup or marker would matter, because constructing a configurator already acts on
    // them.
    void SetUp() override {
        testutil::EnglishTest::SetUp();
        installertest::plainOptions();
        mustRun("rm -rf /etc/sysconfig/rhn && mkdir -p /etc/sysconfig/rhn");
        writeFile("/etc/sysconfig/rhn/systemid", "<?xml version=\"1.0\"?>\n<params/>\n");
    }

    // The stand-in library and "python" first on PATH.
    testutil::ScopedEnv path{"PATH", standIns + ":" + std::string(::getenv("PATH"))};
    // Like path above, a member of the fixture: set before SetUp runs and kept until the fixture
    // is destroyed, so scripts started from the test body see both.
    testutil::ScopedEnv pythonPath{"PYTHONPATH", standIns + "/rhn"};
};

TEST_F(Up2dateConfiguratorTest, SourceLines) {
    struct Row {
        const char* label;
        std::string updateSource;
        std::vector<std::string> lines;
    };
    // World lists five sources, and three lines come out in the same order. The address is the
    // update source without its file name plus build and kind: /srv/up/products.inf3 gives
    // /srv/up/ and then R1/dist/.
    const Row rows[] = {
        {"a local directory: dir, no line of the updates",
         "/srv/up/products.inf3",
         {"dir R1-dist-rpms /srv/up/R1/dist/", "dir R1-thirdparty-rpms /srv/up/R1/thirdparty/",
          "dir A1-dist-rpms /srv/up/A1/dist/"}},
        {"a network source: yum",
         "http://127.0.0.1:8080/products.inf3",
         {"yum R1-dist-rpms http://127.0.0.1:8080/R1/dist/", "yum R1-thirdparty-rpms http://127.0.0.1:8080/R1/thirdparty/",
          "yum A1-dist-rpms http://127.0.0.1:8080/A1/dist/"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        World w(r.updateSource);
        Up2dateConfigurator up2date(r.updateSource, &w.sources);
        EXPECT_EQ(up2date.sourceLines(), r.lines);
    }
    // The keyword follows the update source, not the line's location: an empty update source
    // (the sources' own locations are local) gives "yum".
    World w("/srv/up/products.inf3");
    // The two locations disagree on purpose: World got a local path and the configurator an empty
    // one, so the result shows which of them picks the keyword.
    Up2dateConfigurator up2date("", &w.sources);
    EXPECT_EQ(up2date.sourceLines().front(), "yum R1-dist-rpms /srv/up/R1/dist/");
}

TEST_F(Up2dateConfiguratorTest, ConfigureAppendsTheMissingLinesAndRestoreBringsTheFileBack) {
    // The two trailing spaces make this line differ from the generated one as raw text. It is
    // recognised as present only if lines are trimmed before they are compared.
    writeFile(sources, std::string(hostSources) + "dir R1-thirdparty-rpms /srv/up/R1/thirdparty/  \n");
    // A mode and owner that a newly created file would not get by chance, so the checks below
    // notice a backup or restore that copies the contents alone. The copy in /tmp is the reference
    // for both.
    mustRun("chmod 0640 " + sources + " && chown 12:34 " + sources + " && cp -p " + sources + " /tmp/original");
    writeFile(settings, "noReplaceConfig=1\npkgSkipList=kernel*\n");
    World w("/srv/up/products.inf3");
    {
        testutil::LogCapture log(1);
        Up2dateConfigurator up2date("/srv/up/products.inf3", &w.sources);
        // Does the whole job in one call: runs the script over the settings, backs the sources
        // file up and appends the block. The checks that follow take these one by one.
        up2date.configure();
        // The line already there (trimmed) is not repeated.
        EXPECT_EQ(readFile(sources), std::string(hostSources) + "dir R1-thirdparty-rpms /srv/up/R1/thirdparty/  \n" +
                                         header + "dir R1-dist-rpms /srv/up/R1/dist/\ndir A1-dist-rpms /srv/up/A1/dist/\n");
        EXPECT_NE(log.text().find("add line 'dir R1-dist-rpms /srv/up/R1/dist/' to up2date's sources\n"),
                  std::string::npos)
            << log.text();
        EXPECT_NE(log.text().find("Notice: turn 'noReplaceConfig' option off\n"), std::string::npos) << log.text();
        // Both options were changed by the script: the flag went from 1 to 0, and the pattern was
        // joined to the existing kernel* with a semicolon.
        EXPECT_EQ(readFile(settings), "noReplaceConfig=0\npkgSkipList=kernel*;dummy-selinux-*\n");
        EXPECT_FALSE(exists(script));
        // The stat output appears only if cmp found the files equal, so one comparison covers
        // contents, mode and owner.
        EXPECT_EQ(testutil::shell("cmp " + backup + " /tmp/original && stat -c '%a %u:%g' " + backup).out, "640 12:34\n");
        EXPECT_EQ(up2date.getPackage("vntest-alpha"), nullptr);

        // The add-on dropped: its line goes, the others are appended again after the restore.
        w.sources.dropBuildSources(w.addon);
        // Starts again from the original file instead of editing the appended block. Otherwise the
        // header would appear twice and the A1 line would still be there.
        up2date.reconfigureSources();
        EXPECT_EQ(readFile(sources), std::string(hostSources) + "dir R1-thirdparty-rpms /srv/up/R1/thirdparty/  \n" +
                                         header + "dir R1-dist-rpms /srv/up/R1/dist/\n");
    }
    // The configurator has gone out of scope, and its destructor alone brought the file back; no
    // restore is called by the test.
    EXPECT_EQ(testutil::shell("cmp " + sources + " /tmp/original && stat -c '%a %u:%g' " + sources).out, "640 12:34\n");
    EXPECT_FALSE(exists(backup));
    EXPECT_FALSE(exists(marker));
}

// SetUp leaves no sources file, so there is no original to return to, and the right end state is
// no file at all.
TEST_F(Up2dateConfiguratorTest, ASourcesFileTheRunCreatedGoesAgain) {
    writeFile(settings, "debug=0\n");
    World w("http://127.0.0.1:8080/products.inf3");
    {
        Up2dateConfigurator up2date("http://127.0.0.1:8080/products.inf3", &w.sources);
        up2date.configure();
        EXPECT_EQ(readFile(sources), std::string(header) + "yum R1-dist-rpms http://127.0.0.1:8080/R1/dist/\n"
                                                           "yum R1-thirdparty-rpms http://127.0.0.1:8080/R1/thirdparty/\n"
                                                           "yum A1-dist-rpms http://127.0.0.1:8080/A1/dist/\n");
        // With nothing to copy, no backup is made. An empty one would later be restored as an
        // empty sources file the host never had.
        EXPECT_FALSE(exists(backup));
        // Here the restore inside the call deletes the created file, and the append then has to
        // create it anew. The new file must still be known as the run's own, or it would survive
        // the destructor.
        up2date.reconfigureSources();
        EXPECT_TRUE(exists(sources));
    }
    EXPECT_FALSE(exists(sources));
    EXPECT_FALSE(exists(marker));
}

TEST_F(Up2dateConfiguratorTest, TheNextConstructionUndoesAnInterruptedRun) {
    struct Row {
        const char* label;
        const char* setUp;
        const char* after;  // the sources file afterwards ("-" for none)
    };
    // The backup outranks the marker: in the row with both, the file holding x becomes host again
    // instead of being deleted. The last row guards the opposite mistake, removing a file that no
    // run touched.
    const Row rows[] = {
        {"a backup is put back", "echo host > sources.vnback && echo changed > sources", "host\n"},
        {"a created file is removed", "touch sources.vnnew && echo created > sources", "-"},
        {"only the marker left", "touch sources.vnnew", "-"},
        {"a marker beside a backup is stale", "echo host > sources.vnback && touch sources.vnnew && echo x > sources",
         "host\n"},
        {"nothing to undo", "echo host > sources", "host\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // The pattern sources* takes the file, its backup and its marker together, so no row
        // inherits state from the one before. The row's own commands run in the same directory and
        // can use bare names.
        mustRun(std::string("cd /etc/sysconfig/rhn && rm -f sources* && ") + r.setUp);
        World w("/srv/up/products.inf3");
        // Construction is the whole step under test: configure is not called, and the checks run
        // while the object is alive, so its destructor cannot have done the work.
        Up2dateConfigurator up2date("/srv/up/products.inf3", &w.sources);
        EXPECT_EQ(exists(sources) ? readFile(sources) : "-", r.after);
        EXPECT_FALSE(exists(backup));
        EXPECT_FALSE(exists(marker));
    }
}

// Each row in a child: the host's environment is detected once per process.
TEST_F(Up2dateConfiguratorTest, ScriptSettings) {
    struct Row {
        const char* label;
        const char* environment;
        bool debug;
        const char* before;
        const char* command;
        const char* after;
    };
    // The list is split at semicolons and joined again, which drops empty items:
    // kernel*;dummy-selinux-*; comes back without its last semicolon. The order of the settings
    // lines is kept, and noReplaceConfig is not added where it was missing.
    const Row rows[] = {
        {"dedicated host: the pattern added to a text",
         "",
         false,
         "noReplaceConfig=1\npkgSkipList=kernel*\n",
         "python /tmp/vantrell_up2date_configure.py skip-dummy-selinux",
         "noReplaceConfig=0\npkgSkipList=kernel*;dummy-selinux-*\n"},
        {"an empty text becomes the pattern alone", "", false, "pkgSkipList=\n",
         "python /tmp/vantrell_up2date_configure.py skip-dummy-selinux", "pkgSkipList=dummy-selinux-*\n"},
        {"already in the list: kept once", "", false, "pkgSkipList=kernel*;dummy-selinux-*;\nnoReplaceConfig=0\n",
         "python /tmp/vantrell_up2date_configure.py skip-dummy-selinux",
         "pkgSkipList=kernel*;dummy-selinux-*\nnoReplaceConfig=0\n"},
        {"container: the pattern removed", "bx", false, "pkgSkipList=kernel*;dummy-selinux-*;\n",
         "python /tmp/vantrell_up2date_configure.py", "pkgSkipList=kernel*\n"},
        {"debug", "", true, "debug=0\npkgSkipList=kernel*\n",
         "python /tmp/vantrell_up2date_configure.py skip-dummy-selinux debug",
         "debug=2\npkgSkipList=kernel*;dummy-selinux-*\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        // Written by the parent and read back by it at the end of the row. The child changes the
        // same file on disk, whereas its overrides and options end with it.
        writeFile(settings, r.before);
        const std::string answer = testutil::inChild([&] {
            // The overrides must be in place before anything in the child detects the host, hence
            // before the World and the configurator are built.
            Opsys::override_os_vendor = "RedHat";
            Opsys::override_os_version = "el4";
            Opsys::override_environment = r.environment;
            installertest::plainOptions().debug = r.debug;
            testutil::LogCapture log(2);
            World w("/srv/up/products.inf3");
            Up2dateConfigurator up2date("/srv/up/products.inf3", &w.sources);
            up2date.configure();
            const std::string text = log.text();
            const std::string logged = "Execute command " + std::string(r.command) + "\n";
            // Evaluated while the configurator still lives, so the script must have been removed
            // by configure itself. A missing command returns the whole log, which then shows up in
            // the failed comparison.
            return std::string(text.find(logged) == std::string::npos ? "not logged: " + logged + text : "logged") +
                   (exists(script) ? " script left" : "");
        });
        EXPECT_EQ(answer, "logged");
        EXPECT_EQ(readFile(settings), r.after);
    }
}

// The script stops on the missing settings file, and its failure has to surface as an error of
// configure rather than leave a half-configured host.
TEST_F(Up2dateConfiguratorTest, AFailingScriptFailsTheConfiguration) {
    writeFile(sources, hostSources);
    World w("/srv/up/products.inf3");
    Up2dateConfigurator up2date("/srv/up/products.inf3", &w.sources);
    // No settings file: the library cannot load it.
    const error e = raisedError([&] { up2date.configure(); });
    const std::vector<std::string> lines = testutil::splitLines(e.text());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Failed to configure the up2date utility.");
    // The text below the headline must name the command that failed, so that the reader can tell
    // the script from a file error.
    EXPECT_NE(e.text().find("python"), std::string::npos) << e.text();
    EXPECT_FALSE(up2date.isConfigured());
    EXPECT_FALSE(exists(script));
    // The configurator is still in scope here, so the unchanged file is the work of the failed
    // call and not of a restore in the destructor.
    EXPECT_EQ(readFile(sources), hostSources);
    EXPECT_FALSE(exists(backup));
}

TEST_F(Up2dateConfiguratorTest, ALinkPlantedAtTheScriptNameIsNotWrittenThrough) {
    writeFile(settings, "pkgSkipList=\n");
    writeFile("/tmp/victim", "precious\n");
    // Stands for a link that someone else put at the fixed name in /tmp. Opening that name for
    // writing in the ordinary way would follow the link and overwrite the target.
    ASSERT_EQ(::symlink("/tmp/victim", script.c_str()), 0);
    World w("/srv/up/products.inf3");
    Up2dateConfigurator up2date("/srv/up/products.inf3", &w.sources);
    up2date.configure();
    EXPECT_EQ(readFile("/tmp/victim"), "precious\n");
    // Checks the link itself, because exists does not follow it. The settings check after it shows
    // that the run got past the link and did its work rather than giving up.
    EXPECT_FALSE(exists(script));
    EXPECT_EQ(readFile(settings), "pkgSkipList=dummy-selinux-*\n");
}

// A line break in a source line would add lines of its own to up2date's sources: refused
// before the script runs or anything is backed up or appended.
TEST_F(Up2dateConfiguratorTest, ControlCharactersInASourceLineAreRefused) {
    struct Row {
        std::string location;
        std::string releaseId;
        std::string text;
    };
    // One row puts the control character in the location, the other in the release id, which
    // enters the line twice, as label and as directory. The message shows it escaped, a line break
    // as \x0a, so the error text stays on one line.
    const Row rows[] = {
        {"/srv/up\n/products.inf3", "R1",
         "Invalid value for the update source: 'dir R1-dist-rpms /srv/up\\x0a/R1/dist/' holds a control character.\n"},
        {"/srv/up/products.inf3", "R1\rdir x",
         "Invalid value for the update source: 'dir R1\\x0ddir x-dist-rpms /srv/up/R1\\x0ddir x/dist/' holds a control "
         "character.\n"},
    };
    // Written once, before the loop: each row has to leave both files as they are, so the second
    // row also runs on the first one's result.
    writeFile(sources, hostSources);
    writeFile(settings, "pkgSkipList=\n");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // World always uses R1 and A1, so each row builds its own small set with one distribution
        // source and the release id under test.
        Repository repo;
        SourceManager rowSources{repo};
        testutil::TempDir target;
        rowSources.sources.push_back(std::make_shared<SourceDistTarnix>(
            &repo, FileFetcher(r.location, target.path()), testutil::releaseBuild(r.releaseId)));
        {
            Up2dateConfigurator up2date(r.location, &rowSources);
            const error e = raisedError([&] { up2date.configure(); });
            EXPECT_EQ(codesOf(e), "(1,1,1,3)");
            EXPECT_EQ(e.text(), "Failed to configure the up2date utility.\n" + r.text);
        }
        EXPECT_EQ(readFile(sources), hostSources);
        // Proof that the script did not run: it would have turned the empty list into
        // dummy-selinux-*.
        EXPECT_EQ(readFile(settings), "pkgSkipList=\n");
        EXPECT_FALSE(exists(backup));
    }
}

// The disk fills up while the backup is copied: the restore of the same run and the next
// construction find no backup, so the sources file stays as it was.
TEST_F(Up2dateConfiguratorTest, AFullDiskDuringTheBackupLeavesTheSourcesFileWhole) {
    // Five pages: the system id, the settings and the two of the sources file leave one for
    // the backup.
    mustRun("mount -t tmpfs -o size=20k vn-rhn /etc/sysconfig/rhn");
    // The new mount hides the directory that SetUp prepared, so the registration file has to be
    // written again.
    writeFile("/etc/sysconfig/rhn/systemid", "<?xml version=\"1.0\"?>\n<params/>\n");
    writeFile(settings, "pkgSkipList=\n");
    std::string old = hostSources;
    // Just over 5000 bytes needs two pages of 4096. The backup therefore gets its first page and
    // fails on the second, leaving a truncated copy, which is the dangerous case.
    for (int i = 0; old.size() < 5000; ++i) old += "#dir channel" + std::to_string(i) + " /var/spool/RPMS\n";
    writeFile(sources, old);
    World w("/srv/up/products.inf3");
    // The second pass starts from whatever the first left. If a truncated backup had stayed, the
    // constructor would put it back over the whole sources file.
    for (const char* run : {"the failed run", "the next run"}) {
        SCOPED_TRACE(run);
        {
            Up2dateConfigurator up2date("/srv/up/products.inf3", &w.sources);
            const error e = raisedError([&] { up2date.configure(); });
            EXPECT_EQ(codesOf(e), "(4,2,1,2)");
            EXPECT_EQ(e.text(),
                      "Failed to configure the up2date utility.\n"
                      "Failed to write to the file /etc/sysconfig/rhn/sources.vnback: No space left on device.\n");
        }
        const std::string now = readFile(sources);
        // Compared as a bool so that a failure prints the two sizes instead of thousands of bytes.
        EXPECT_TRUE(now == old) << now.size() << " bytes of " << old.size();
        // The full listing catches a partial backup, a marker or another stray file that checks of
        // single names could miss.
        EXPECT_EQ(testutil::run({"/bin/ls", "-A", "/etc/sysconfig/rhn"}).out, "sources\nsystemid\nup2date\n");
    }
}

TEST_F(Up2dateConfiguratorTest, AnUnwritableSourcesFileFailsTheConfiguration) {
    writeFile(settings, "pkgSkipList=\n");
    writeFile(sources, hostSources);
    // A read-only bind of the file itself: the backup beside it can still be made.
    mustRun("mount --bind " + sources + " " + sources + " && mount -o remount,ro,bind " + sources);
    World w("/srv/up/products.inf3");
    {
        Up2dateConfigurator up2date("/srv/up/products.inf3", &w.sources);
        const error e = raisedError([&] { up2date.configure(); });
        // The backup has already succeeded at this point and the append is what fails, so there is
        // a copy that must be cleared away again.
        EXPECT_EQ(codesOf(e), "(4,1,1,2)");
        EXPECT_EQ(e.text(),
                  "Failed to configure the up2date utility.\n"
                  "Failed to open the file /etc/sysconfig/rhn/sources for writing: Read-only file system.\n");
        // Has to come before the closing brace: the destructor should find the sources file
        // writable and no longer a mount point.
        mustRun("umount " + sources);
    }
    EXPECT_EQ(readFile(sources), hostSources);
    EXPECT_FALSE(exists(backup));
}

}  // namespace up2dateconfiguratorsandboxtest
