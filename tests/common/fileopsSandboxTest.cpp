// Copies onto a file system that fills up, and what a copy asks of the disk (as strace sees it).
#include "common/fileops.h"

#include <sys/mount.h>

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include "common/Messages.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"
#include "support/TracedRun.h"

namespace {

TEST(fileopsSandbox, CopyOntoAFullFileSystemReportsTheWrite) {
    Messages::resetForTest();
    boost::filesystem::create_directory("/tmp/full");
    ASSERT_EQ(::mount("vn-full", "/tmp/full", "tmpfs", 0, "size=64k"), 0);
    testutil::writeFile("/tmp/src", std::string(1 << 20, 'x'));

    error e = testutil::raisedError([] { fileops::copy_file("/tmp/src", "/tmp/full/target"); });
    EXPECT_EQ(e.text(), "Failed to write to the file /tmp/full/target: No space left on device.\n");
    EXPECT_EQ(testutil::codesOf(e), "(4,2,1,2)");
    // A backup is renamed over the file it saves: a partial copy must never stand under the
    // target's name, and its temporary goes too.
    EXPECT_EQ(testutil::run({"/bin/ls", "-A", "/tmp/full"}).out, "");

    boost::filesystem::remove("/tmp/full/target");
    e = testutil::raisedError([] { fileops::copy_contents("/tmp/src", "/tmp/full/target"); });
    EXPECT_EQ(e.text(), "Failed to write to the file /tmp/full/target: No space left on device.\n");
    EXPECT_EQ(testutil::codesOf(e), "(4,2,1,2)");
}

// A backup is renamed over the file it saves: the copy is on disk before it takes its name, and
// the name is on disk (the directory synced) before the copy returns, so a power loss cannot
// leave the caller trusting a backup that is not there.
TEST(fileopsSandbox, ACopyIsSyncedAndThenItsNameInTheDirectory) {
    const testutil::TempDir tmp;
    const std::string dir = tmp / "dir";
    boost::filesystem::create_directory(dir);
    testutil::writeFile(tmp / "src", "the host's own sources\n");
    const testutil::TracedRun run = testutil::traceInChild(
        [&] {
            fileops::copy_file(tmp / "src", dir + "/backup");
            return std::string("copied");
        },
        true);
    ASSERT_EQ(run.result, "copied");
    EXPECT_EQ(testutil::readFile(dir + "/backup"), "the host's own sources\n");

    std::string temporary;
    std::vector<std::string> seen;
    for (const std::string& entry : run.record) {
        if (entry.rfind("write: " + dir + "/.backup.", 0) == 0) temporary = entry.substr(7);
        if (entry.find(dir) != std::string::npos) seen.push_back(entry);
    }
    ASSERT_FALSE(temporary.empty()) << testing::PrintToString(run.record);
    const std::vector<std::string> expected{"write: " + temporary, "sync: " + temporary,
                                            "rename: " + temporary + " " + dir + "/backup", "sync: " + dir};
    EXPECT_EQ(seen, expected);
}

}  // namespace
