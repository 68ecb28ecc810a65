// The product's templates, found below extracted product ports archives (real .tgz files in
// the three layouts a product may ship) or under /usr once the ports common package was
// re-installed, and installed as /usr/local/etc/make.conf and the make include file. The
// templates root is remembered by the process: each case runs in a child.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ShellQuote.h"
#include "configurators/BSDPortsConfigurator.h"
#include "configurators/BSDPortsRun.h"
#include "support/EnglishTest.h"
#include "support/FreeBsdHost.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

namespace {

using testutil::FreeBsdHost;
using testutil::mustRun;
using testutil::readFile;
using testutil::writeFile;

// Two tests expect this text: one where the archive nests the templates too deep, one where
// nothing was extracted. Its closing newline is part of the comparison.
const std::string missingRoot = "Can't find any ports archive in build with 'local' directory (where I can get templates?)\n";

// How many times the log shows the templates search.
int searches(const std::string& log) {
    // Searches are counted by prefix: rfind with position 0 matches only at the start of a line,
    // so a line that mentions the find command further on does not count.
    int n = 0;
    for (const std::string& line : testutil::splitLines(log))
        if (line.rfind("Get output from command 'find ", 0) == 0) ++n;
    return n;
}

// A directory, made now, into which `archive` is extracted.
std::string extracted(const std::string& archive, const std::string& dir) {
    // The directory is returned so that a call can be pushed straight into extracted_product.
    mustRun("mkdir -p " + shellQuote(dir) + " && tar -xzf " + shellQuote(archive) + " -C " + shellQuote(dir));
    return dir;
}

// Each run.configurator() call makes a new configurator over the same repository, sources and
// settings, so what two configurators in one child share is this run, the disk and the templates
// root remembered by the process.
class BSDPortsTemplates : public testutil::EnglishTest {
protected:
    FreeBsdHost host;
    testutil::PortsRun run;
};

TEST_F(BSDPortsTemplates, ArchiveLayoutsDecideWhereTheRootIs) {
    struct Row {
        const char* label;
        FreeBsdHost::ArchiveLayout layout;
        const char* root;  // below the extraction directory; "" when none is found
    };
    const Row rows[] = {
        {"at the top", FreeBsdHost::archiveAtTop, ""},
        {"one level down", FreeBsdHost::archiveOneLevelDown, "/top"},
        {"two levels down", FreeBsdHost::archiveTwoLevelsDown, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        const std::string archive = host.productPortsArchive(r.layout);
        // The child hands back only a string, so errors are caught inside it and turned into codes
        // plus text, and the parent does the comparing.
        const std::string answer = testutil::inChild([&] {
            auto ports = run.configurator();
            // The tests fill extracted_product by hand, which puts the search on a known directory
            // without running the configurator's own extraction step.
            ports->extracted_product.push_back(extracted(archive, "/usr/ports/.vn-product-1"));
            try {
                return ports->getTemplatePath("/share/mk/tarnix.install.mk");
            } catch (const error& e) {
                return testutil::codesOf(e) + " " + e.text();
            }
        });
        // A null root selects the error branch, while an empty one still expects a path: "" gives
        // /usr/ports/.vn-product-1/share/mk/tarnix.install.mk and "/top" gives
        // /usr/ports/.vn-product-1/top/share/mk/tarnix.install.mk.
        if (r.root)
            EXPECT_EQ(answer, std::string("/usr/ports/.vn-product-1") + r.root + "/share/mk/tarnix.install.mk");
        else
            EXPECT_EQ(answer, "(1,1,1,3) " + missingRoot);
        // The rows share one directory, and PortsUnderTest skips the undoing by default. Without
        // this removal the files of an earlier layout would stay, and the last row could find a
        // root it must not find.
        mustRun("rm -rf /usr/ports/.vn-product-1");
    }
}

TEST_F(BSDPortsTemplates, RootIsSearchedOnceAndAgainWhenItsDirectoryIsGone) {
    const std::string archive = host.productPortsArchive(FreeBsdHost::archiveOneLevelDown);
    const std::string answer = testutil::inChild([&] {
        // One capture spans both configurators, so the counts are running totals: 1 after the
        // first two lookups, 2 at the end. As the two failing lookups come between those counts,
        // the total also shows that neither searched again.
        testutil::LogCapture log(3);
        std::string out;
        {
            auto ports = run.configurator();
            ports->extracted_product.push_back(extracted(archive, "/usr/ports/.vn-a"));
            out += ports->getTemplatePath("/local/etc/make.conf") + "\n";
            out += ports->getTemplatePath("/local/etc/supfile.templ") + "\n";
            out += "searches " + std::to_string(searches(log.text())) + "\n";
            try {
                ports->getTemplatePath("/share/mk/x");
            } catch (const error& e) {
                out += testutil::codesOf(e) + " " + e.text();
            }
            // An empty template name is reported as an internal error, with codes that differ from
            // those of a template missing below a known root.
            try {
                ports->getTemplatePath("");
            } catch (const error& e) {
                out += testutil::codesOf(e) + " " + e.text();
            }
        }
        // The wizard made a new configurator; the first one's extraction went with it.
        mustRun("rm -rf /usr/ports/.vn-a");
        auto ports = run.configurator();
        // The second extraction goes to another directory, so the path in the answer tells a newly
        // found root (.vn-b) from the remembered one (.vn-a).
        ports->extracted_product.push_back(extracted(archive, "/usr/ports/.vn-b"));
        out += ports->getTemplatePath("/local/etc/make.conf") + "\n";
        out += "searches " + std::to_string(searches(log.text())) + "\n";
        return out;
    });
    EXPECT_EQ(answer,
              "/usr/ports/.vn-a/top/local/etc/make.conf\n/usr/ports/.vn-a/top/local/etc/supfile.templ\nsearches 1\n"
              "(1,1,1,3) Can't find template for '/share/mk/x' in product's ports archive\n"
              "(3,1,1,3) An internal error occured in vantrell, rev.297274 BSDPortsConfiguratorTemplates, line 31.\n"
              "/usr/ports/.vn-b/top/local/etc/make.conf\nsearches 2\n");
}

TEST_F(BSDPortsTemplates, SearchThatFailsNamesTheTemplate) {
    const std::string answer = testutil::inChild([&] {
        auto ports = run.configurator();
        // This directory is never made, so find itself fails. That gives other codes than a search
        // that runs but finds no root, and the message names the requested template.
        ports->extracted_product.push_back("/usr/ports/.vn-never-extracted");
        try {
            ports->getTemplatePath("/local/etc/make.conf");
            // Returning a word when nothing is thrown makes a missing error show up as a plain
            // mismatch in the parent.
            return std::string("found");
        } catch (const error& e) {
            return testutil::codesOf(e) + " " + e.text();
        }
    });
    EXPECT_EQ(answer,
              "(4,2,2,2) Unable to find the configuration file template /local/etc/make.conf.\n"
              "vantrell: Error in execution of find\n");
}

TEST_F(BSDPortsTemplates, TemplatesAreInstalledUnlessTheyAreThereAlready) {
    const std::string archive = host.productPortsArchive(FreeBsdHost::archiveAtTop);
    const std::string answer = testutil::inChild([&] {
        std::string out;
        auto ports = run.configurator();
        ports->extracted_product.push_back(extracted(archive, "/usr/ports/.vn-p"));
        ports->installMakeConfTemplate();
        ports->installTarnixInstallMk();
        out += readFile("/usr/local/etc/make.conf") + readFile("/usr/share/mk/tarnix.install.mk");

        // The ports common package put its own copies under /usr: they stay as they are.
        writeFile("/usr/local/etc/make.conf", "own make.conf\n");
        writeFile("/usr/share/mk/tarnix.install.mk", "own include\n");
        // Setting the flag by hand stands for the re-installed common package. With the flag set
        // and both files present, the install calls must leave the "own" texts alone.
        ports->ports_common_reinstalled = true;
        // The capture starts after the first two installs, so their search is not in the log and
        // the expected 0 covers just the two calls below.
        testutil::LogCapture log(3);
        ports->installMakeConfTemplate();
        ports->installTarnixInstallMk();
        out += readFile("/usr/local/etc/make.conf") + readFile("/usr/share/mk/tarnix.install.mk");
        out += "searches " + std::to_string(searches(log.text())) + "\n";

        // Without its copy the archive's template is taken, with a warning.
        mustRun("rm /usr/local/etc/make.conf");
        // The flag is still set but the file is gone, so the template comes from the archive
        // extracted at the start.
        ports->installMakeConfTemplate();
        out += readFile("/usr/local/etc/make.conf");
        for (const std::string& line : testutil::splitLines(log.text()))
            if (line.rfind("Warning", 0) == 0) out += line + "\n";
        return out;
    });
    EXPECT_EQ(answer, FreeBsdHost::templateText("/local/etc/make.conf") +
                          FreeBsdHost::templateText("/share/mk/tarnix.install.mk") +
                          "own make.conf\nown include\nsearches 0\n" +
                          FreeBsdHost::templateText("/local/etc/make.conf") +
                          "Warning: nvo-ports-common present in system, but file /usr/local/etc/make.conf is not "
                          "exists\n");
}

// extracted_product stays empty and ports_common_reinstalled is not set, so neither source of
// templates is available.
TEST_F(BSDPortsTemplates, NothingExtractedAndNoCommonCopyIsAnError) {
    const std::string answer = testutil::inChild([&] {
        auto ports = run.configurator();
        try {
            ports->installTarnixInstallMk();
            return std::string("installed");
        } catch (const error& e) {
            return testutil::codesOf(e) + " " + e.text();
        }
    });
    EXPECT_EQ(answer, "(1,1,1,3) " + missingRoot);
}

TEST_F(BSDPortsTemplates, FailedCopyNamesTheTarget) {
    const std::string archive = host.productPortsArchive(FreeBsdHost::archiveAtTop);
    const std::string answer = testutil::inChild([&] {
        auto ports = run.configurator();
        ports->extracted_product.push_back(extracted(archive, "/usr/ports/.vn-p"));
        // A directory with content where the file belongs cannot be replaced.
        mustRun("rm -rf /usr/share/mk/tarnix.install.mk && mkdir -p /usr/share/mk/tarnix.install.mk/x");
        try {
            ports->installTarnixInstallMk();
            return std::string("installed");
        } catch (const error& e) {
            // Only the first line of the message is compared. If there were no newline, find would
            // return npos and substr would keep the whole text.
            return testutil::codesOf(e) + " " + e.text().substr(0, e.text().find('\n'));
        }
    });
    EXPECT_EQ(answer,
              "(4,1,1,2) Unable to copy the file tarnix.install.mk to the destination directory "
              "/usr/share/mk/tarnix.install.mk.");
}

}  // namespace
