// The ports page's cvsup question with a cvsup configuration file in the private /usr/local
// of our FreeBSD host.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/TestUtil.h"
#include "wizard/DlgFreeBSDPorts.h"
#include "wizard/ScriptedConsole.h"
#include "wizard/TextDlgMaker.h"

namespace {

// Runs the ports page once per row over a freshly made /usr/local/etc, where the supfile's place
// holds a file, a directory or nothing. The scripted answers go through U, Y and a new host; the
// output and cvsupHost then show whether the overwrite question came and whether its answer kept
// cvs.old.
const char* const overwrite =
    "\nThe file /usr/local/etc/supfile already exists. Do you want to overwrite it?\n\nY) Yes;  N) No\n";

class FreeBSDPortsSupfile : public testutil::ConsoleTest {
protected:
    // Runs after a failed check too, so no supfile is left for a later test.
    void TearDown() override {
        testutil::mustRun("rm -rf /usr/local/etc");
        testutil::ConsoleTest::TearDown();
    }
};

TEST_F(FreeBSDPortsSupfile, AnExistingFileIsOverwrittenOnlyWhenTheUserAgrees) {
    struct Row {
        const char* label;
        const char* make;  // what stands at the supfile's place
        const char* input;
        const char* host;  // afterwards
        bool asked;
    };
    // In "kept" the first N refuses the overwrite and the second leaves the page. Without the
    // question a single N leaves it, so a question wrongly skipped there would strand a line in
    // rest().
    const Row rows[] = {
        {"kept", "touch", "U\nY\ncvs.new\nN\nN\n", "cvs.old", true},
        {"overwritten", "touch", "U\nY\ncvs.new\nY\nN\n", "cvs.new", true},
        {"no file", "", "U\nY\ncvs.new\nN\n", "cvs.new", false},
        {"a directory is no file", "mkdir", "U\nY\ncvs.new\nN\n", "cvs.new", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        testutil::mustRun("rm -rf /usr/local/etc && mkdir -p /usr/local/etc");
        if (*r.make) testutil::mustRun(std::string(r.make) + " /usr/local/etc/supfile");
        EXPECT_EQ(DlgFreeBSDPorts::cvsupFileExists(), std::string(r.make) == "touch");
        TextDlgMaker pages;
        std::unique_ptr<DlgFreeBSDPorts> page = pages.createFreeBSDPorts("", "/usr/ports", "", "cvs.old");
        testutil::ScriptedConsole console(r.input);
        EXPECT_EQ(page->run(), PageResult::next);
        EXPECT_EQ(console.rest(), "");
        EXPECT_EQ(page->cvsupHost, r.host);
        EXPECT_EQ(console.output().find(overwrite) != std::string::npos, r.asked) << console.output();
    }
}

}  // namespace
