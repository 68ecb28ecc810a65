// /etc/make.conf through a whole run: tuned (include block, the run's download sites), tuned
// again, restored from its backup; the clean-up of blocks older runs left; a full disk while
// appending. Each case runs in a child: the settings are built once per process and the
// variables set stay in it.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "configurators/BSDPortsConfigurator.h"
#include "configurators/BSDPortsRun.h"
#include "settings/Options.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

namespace {

using testutil::modeOf;
using testutil::present;
using testutil::readFile;
using testutil::writeFile;

// Drives the real /etc/make.conf through tuneMakeConf and restore_make_conf and compares the file,
// its backup, the modes, the log and the error texts. Each case prepares the file in the parent,
// then lets a child build a configurator and collect its mismatches in a Findings text. That text
// is the child's only answer, so the parent expects an empty string. The two paths are shared by
// all cases, which is why a leftover backup has to go before the next one starts.
const std::string makeConf = "/etc/make.conf";
const std::string backup = "/etc/make.conf.vnbackup";

// The text must match byte for byte, including the leading line feed, the blank after "for" and
// the two empty lines at the end.
const std::string includeBlock =
    "\n## This is appended by Vantrell from Quellit for \n## make software installation from ports with proper "
    "params.\n.if exists(/usr/local/etc/make.conf)\n.include \"/usr/local/etc/make.conf\"\n.endif\n\n\n";
const std::string trigger =
    ".error You must include /usr/local/etc/make.conf provided from Quellit to compile software from ports with "
    "proper params";

// Mismatches of one child, one line each; "" when everything matched.
struct Findings {
    // A mismatch is only added to the text and the child goes on, so one run reports every
    // difference. Expectations of the test framework that fail in a child process would not reach
    // the parent.
    void expect(const std::string& what, const std::string& actual, const std::string& expected) {
        if (actual != expected) text += what + ":\n  got      [" + actual + "]\n  expected [" + expected + "]\n";
    }
    std::string text;
};

std::string env(const char* name) {
    // An unset variable must be told apart from an empty one, and a null pointer must not reach
    // the string constructor.
    const char* value = std::getenv(name);
    return value ? value : "(unset)";
}

class BSDPortsMakeConf : public testutil::EnglishTest {
protected:
    // tuneMakeConf first restores a backup it finds, so one left by an earlier case would replace
    // the make.conf this case writes. A missing backup is fine, as the result of unlink is
    // ignored.
    void SetUp() override {
        EnglishTest::SetUp();
        ::unlink(backup.c_str());
    }
};

TEST_F(BSDPortsMakeConf, TunedTunedAgainAndRestoredOverOneFile) {
    writeFile(makeConf, "CFLAGS=-O2\n");
    // An unusual mode shows that the backup and the restored file take over the mode of the
    // original instead of a default.
    ASSERT_EQ(::chmod(makeConf.c_str(), 0640), 0);
    const std::string answer = testutil::inChild([] {
        testutil::settingsFromRcFile("");
        testutil::PortsRun run;
        run.settings.distfiles = "http://d/${DIST_SUBDIR}/";
        auto ports = run.configurator();
        Findings f;
        // The backup is taken between two additions: after the include block, before the site
        // lines. Restoring therefore removes the sites but leaves the block in place.
        const std::string afterInclude = "CFLAGS=-O2\n" + includeBlock;
        const std::string tuned = afterInclude + "MASTER_SITE_OVERRIDE=http://d/${DIST_SUBDIR}/\nMASTER_SITES=" +
                                  run.masterSites() + "\nX11BASE=${LOCALBASE}\n";
        f.expect("two sites", std::to_string(run.sources.getBuildSourceUrls().size()), "2");

        ports->tuneMakeConf();
        f.expect("tuned", readFile(makeConf), tuned);
        f.expect("backup", readFile(backup), afterInclude);
        f.expect("backup mode", modeOf(backup), "0640");
        f.expect("MASTER_SITES", env("MASTER_SITES"), run.masterSites());
        f.expect("MASTER_SITE_OVERRIDE", env("MASTER_SITE_OVERRIDE"), "http://d/${DIST_SUBDIR}/");

        // Capturing starts only after the first tuning, so the log holds just what the second
        // tuning and the restores say.
        testutil::LogCapture log(1);
        ports->tuneMakeConf();
        // The second tuning begins by restoring the backup, which already has the include block.
        // So neither the block nor the site lines appear twice.
        f.expect("tuned again", readFile(makeConf), tuned);
        f.expect("restore notice", log.text(), "Notice: make.conf was restored from previous vantrell's backup.\n");

        BSDPortsConfigurator::restore_make_conf();
        f.expect("restored", readFile(makeConf), afterInclude);
        f.expect("mode", modeOf(makeConf), "0640");
        f.expect("backup gone", present(backup) ? "present" : "gone", "gone");
        // Nothing to restore: no line.
        BSDPortsConfigurator::restore_make_conf();
        // Two notices for three chances to restore: one from the second tuning, one from the first
        // explicit restore, none from the last call, which finds no backup.
        f.expect("log", log.text(), "Notice: make.conf was restored from previous vantrell's backup.\n"
                                    "Notice: make.conf was restored from previous vantrell's backup.\n");
        return f.text;
    });
    EXPECT_EQ(answer, "");
}

TEST_F(BSDPortsMakeConf, MissingMakeConfIsCreatedAndTheIndexSiteComesFromTheRcFile) {
    ::unlink(makeConf.c_str());
    const std::string answer = testutil::inChild([] {
        testutil::settingsFromRcFile("FREEBSD_PORTS_INDEX_URL = \"http://index.example/pub/\"\n");
        testutil::PortsRun run;
        auto ports = run.configurator();
        Findings f;
        ports->tuneMakeConf();
        // Without distfile sites the override line is still written, with an empty value. The
        // index line appears only when an index URL is set, as the first case has none.
        f.expect("tuned", readFile(makeConf),
                 includeBlock + "MASTER_SITE_OVERRIDE=\nMASTER_SITES=" + run.masterSites() +
                     "\nMASTER_SITE_INDEX=http://index.example/pub/\nX11BASE=${LOCALBASE}\n");
        f.expect("backup", readFile(backup), includeBlock);
        BSDPortsConfigurator::restore_make_conf();
        // Restoring does not bring back the missing file: the backup was made after the file had
        // been created with the include block.
        f.expect("restored", readFile(makeConf), includeBlock);
        return f.text;
    });
    EXPECT_EQ(answer, "");
}

TEST_F(BSDPortsMakeConf, TriggerLineRemovesTheBlocksOfOlderRuns) {
    const std::string marker = "## This is appended by Vantrell from Quellit for ";
    // Each old block runs from its marker line up to the next empty line, which stays. The trigger
    // is indented and followed by blanks here, and must still be recognised. The last line, C=3,
    // has no line feed and gets one, so that the new include block starts on a line of its own.
    const std::string old = "A=1\n" + marker + "\n## make software installation from ports with proper params.\n" +
                            "  " + trigger + "  \n\nB=2\n" +
                            // Without its trailing blank the line is no marker.
                            "## This is appended by Vantrell from Quellit for\n" + marker + "\n" +
                            ".if exists(/usr/local/etc/make.conf)\n.endif\n\nC=3";
    writeFile(makeConf, old);
    ASSERT_EQ(::chmod(makeConf.c_str(), 0600), 0);
    const std::string answer = testutil::inChild([] {
        testutil::settingsFromRcFile("");
        testutil::PortsRun run;
        auto ports = run.configurator();
        testutil::LogCapture log(3);
        Findings f;
        ports->tuneMakeConf();
        const std::string cleaned = "A=1\n\nB=2\n## This is appended by Vantrell from Quellit for\n\nC=3\n";
        // The backup is compared because it shows the cleaned file plus the new block, before the
        // site lines are added.
        f.expect("backup", readFile(backup), cleaned + includeBlock);
        f.expect("mode", modeOf(makeConf), "0600");
        f.expect("temporary file", present("/etc/make.conf.new") ? "present" : "gone", "gone");
        f.expect("trace", log.text().find("trash detected in make.conf, remove\n") != std::string::npos ? "y" : "n",
                 "y");
        return f.text;
    });
    EXPECT_EQ(answer, "");
}

TEST_F(BSDPortsMakeConf, FullDiskWhileAppendingRaisesAndTheRestoreUndoesIt) {
    // The include line takes 36 bytes, the filler 3963 and the last line feed 1, together 4000.
    // With pages of 4096 bytes that leaves 96, too few for the site lines. As the include line is
    // already there, no block is appended and the backup equals the original.
    const std::string original = std::string(".include \"/usr/local/etc/make.conf\"\n") + std::string(3963, '#') + "\n";
    ASSERT_EQ(original.size(), 4000u);
    const std::string answer = testutil::inChild([&] {
        testutil::settingsFromRcFile("");
        testutil::PortsRun run;
        // The configurator is built before the mount, because its construction needs
        // /etc/localtime, which the empty file system hides.
        auto ports = run.configurator();
        // Two pages: make.conf and its backup.
        if (::mount("vn-etc", "/etc", "tmpfs", 0, "size=8k,mode=0755") != 0)
            return std::string("mount: ") + std::strerror(errno);
        // Uncovers the real /etc on every way out of the child's function, also when an unexpected
        // exception passes through.
        struct Unmount {
            ~Unmount() { ::umount("/etc"); }
        } unmount;
        Findings f;
        writeFile(makeConf, original);
        try {
            ports->tuneMakeConf();
            f.text += "no error\n";
        } catch (const error& e) {
            f.expect("codes", testutil::codesOf(e), "(4,1,1,2)");
            f.expect("first line", e.text().substr(0, e.text().find('\n')), "Unable to modify the file /etc/make.conf.");
        }
        // The restore renames the backup over the partly written file, so it needs no free space
        // on the full disk.
        BSDPortsConfigurator::restore_make_conf();
        f.expect("restored", readFile(makeConf), original);
        f.expect("backup gone", present(backup) ? "present" : "gone", "gone");
        return f.text;
    });
    EXPECT_EQ(answer, "");
}

// A line break in a site value would add make variables of its own: refused before make.conf
// is touched.
TEST_F(BSDPortsMakeConf, SiteValuesWithControlCharactersAreRefused) {
    struct Row {
        std::string distfiles;
        std::string indexUrl;
        std::string text;
    };
    // In the second row the distfile sites are empty and thus valid, so the check gets as far as
    // the index URL. The expected texts show the control byte escaped, as \x1b or \x0a, not raw.
    const Row rows[] = {
        // A line feed in the distfile sites is a blank between two sites; other control bytes stay.
        {"http://d/\x1b[2J", "",
         "Invalid value for MASTER_SITE_OVERRIDE: 'http://d/\\x1b[2J/${DIST_SUBDIR}/' holds a control character.\n"},
        {"", "http://index.example/\nMASTER_SITES=http://evil.example/",
         "Invalid value for FREEBSD_PORTS_INDEX_URL: 'http://index.example/\\x0aMASTER_SITES=http://evil.example/' "
         "holds a control character.\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        writeFile(makeConf, "X=1\n");
        const std::string answer = testutil::inChild([&] {
            testutil::settingsFromRcFile("");
            Options::instance().freebsdPortsIndexUrl = r.indexUrl;
            testutil::PortsRun run;
            run.settings.distfiles = r.distfiles;
            auto ports = run.configurator();
            Findings f;
            try {
                ports->tuneMakeConf();
                f.text += "no error\n";
            } catch (const error& e) {
                f.expect("codes", testutil::codesOf(e), "(1,1,1,3)");
                f.expect("error", e.text(), "Unable to modify the file /etc/make.conf.\n" + r.text);
            }
            // Not even the include block or a backup may exist, which shows that the values are
            // checked before the first write.
            f.expect("make.conf", readFile(makeConf), "X=1\n");
            f.expect("backup", present(backup) ? "present" : "none", "none");
            return f.text;
        });
        EXPECT_EQ(answer, "");
    }
}

TEST_F(BSDPortsMakeConf, BackupThatCannotBeRestoredIsNeverOverwritten) {
    writeFile(makeConf, "X=1\n");
    // A directory cannot be renamed over a regular file, so this backup makes the restore fail
    // reliably, whatever rights the test has. The file inside shows whether its content survives.
    ASSERT_EQ(::mkdir(backup.c_str(), 0700), 0);
    writeFile(backup + "/keep", "");
    const std::string answer = testutil::inChild([] {
        testutil::settingsFromRcFile("");
        testutil::PortsRun run;
        auto ports = run.configurator();
        testutil::LogCapture log(1);
        Findings f;
        try {
            ports->tuneMakeConf();
            f.text += "no error\n";
        } catch (const error& e) {
            f.expect("codes", testutil::codesOf(e), "(4,1,1,2)");
            f.expect("error", e.text(),
                     "Failed to back up the file /etc/make.conf.\nThe file /etc/make.conf.vnbackup exists already\n");
        }
        f.expect("warning", log.text(),
                 "Warning: Can't restore make.conf from previous vantrell's backup: Can't rename "
                 "/etc/make.conf.vnbackup to /etc/make.conf: Not a directory\n");
        // The failed restore is only a warning, so tuning goes on and appends the include block.
        // It stops at the backup, before any site line is written.
        f.expect("make.conf", readFile(makeConf), "X=1\n" + includeBlock);
        f.expect("backup kept", present(backup + "/keep") ? "kept" : "lost", "kept");
        return f.text;
    });
    EXPECT_EQ(answer, "");
    // The unlink in SetUp does not remove a directory, so this case has to clear its own backup
    // away.
    testutil::mustRun("rm -rf " + backup);
}

}  // namespace
