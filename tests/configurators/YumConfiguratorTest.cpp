// The yum configurator's package look-up over canned "yum info" output: our stand-in first on
// PATH prints it, so nothing on the host is asked.
#include "configurators/YumConfigurator.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "components/SourceManager.h"
#include "packages/Package.h"
#include "packages/RPMPackage.h"
#include "packages/Repository.h"
#include "packages/Version.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace yumconfiguratortest {

// Brings the look-up doGetPackage into public reach, so that the tests can call it on its own and
// own the package it returns.
class Probe : public YumConfigurator {
public:
    Probe(SourceManager* sources, Repository* repository) : YumConfigurator("http://u.example/", sources, repository) {}
    using YumConfigurator::doGetPackage;
};

class YumConfiguratorTest : public testutil::EnglishTest {};

// Two blocks for one name, and the second has to win: the expected version is 1.1-2, not 1.0-1.
// The epochs 1 and 7 do not show in that result, and the first Summary holds a second colon that
// must not upset the parser.
const char* const installedThenAvailable =
    "Loaded plugins: fastestmirror\n"
    "Installed Packages\n"
    "Name       : vntest-lib\n"
    "Arch       : noarch\n"
    "Epoch      : 1\n"
    "Version    : 1.0\n"
    "Release    : 1\n"
    "Size       : 12 k\n"
    "Repo       : installed\n"
    "Summary    : lib: a library\n"
    "\n"
    "Available Packages\n"
    "Name       : vntest-lib\n"
    "Arch       : noarch\n"
    "Epoch      : 7\n"
    "Version    : 1.1\n"
    "Release    : 2\n"
    "Summary    : lib\n";

TEST_F(YumConfiguratorTest, InfoParser) {
    struct Row {
        const char* label;
        const char* output;  // canned "yum info"; null: yum exits 1
        const char* version;  // "" no package
        const char* logLine;
    };
    // The blank after the colon is required and the one before it is not: "Version :2" yields no
    // package, while "Version: 2" with "Release: 5.el5" yields 2-5.el5.
    const Row rows[] = {
        {"installed then available: the last block wins", installedThenAvailable, "1.1-2", ""},
        {"version without release", "Name : vntest-x\nVersion : 1.0\n", "1.0", ""},
        {"no blank after the colon before the value", "Version :2\n", "", "Package vntest-x is not found in yum repos\n"},
        {"blanks only before the colon", "Version: 2\nRelease: 5.el5\n", "2-5.el5", ""},
        {"a key with a digit is no key", "Version2 : 3\n", "", "Package vntest-x is not found in yum repos\n"},
        {"no Version line", "Name : vntest-x\nRelease : 1\n", "", "Package vntest-x is not found in yum repos\n"},
        {"no output", "", "", "Package vntest-x is not found in yum repos\n"},
        {"yum fails", nullptr, "", "Error: "},
    };
    testutil::TempDir dir;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        const std::string answer = testutil::inChild([&] {
            testutil::CommandShims shims;
            shims.add("yum", std::string("exec ") + VN_SOURCE_DIR + "/tests/support/yum \"$@\"");
            const std::string canned = dir / "info.txt";
            // The directory is shared by all rows, so the previous row's log has to go before this
            // row's single command is compared.
            const std::string log = dir / "yum.log";
            ::unlink(log.c_str());
            // An empty string is not null: that row still writes a file, so yum succeeds and
            // prints nothing. Only the null row makes yum fail.
            if (r.output) testutil::writeFile(canned, r.output);
            testutil::ScopedEnv info("VN_YUM_INFO", canned);
            testutil::ScopedEnv fail("VN_YUM_FAIL", r.output ? "" : "info 1");
            testutil::ScopedEnv yumLog("VN_YUM_LOG", log);
            Repository repo;
            SourceManager sources(repo);
            Probe yum(&sources, &repo);
            testutil::LogCapture capture(2);
            std::unique_ptr<Package> p(yum.doGetPackage("vntest-x"));
            std::string text = capture.text();
            const size_t at = text.find(r.logLine);
            std::string result = testutil::readFile(log) + "|";
            // Only the matched part is returned, because the text after "Error: " is not fixed by
            // the row. Without a match the whole log comes back and shows up in the failed
            // comparison.
            if (!p) return result + "null|" + (at == std::string::npos ? text : text.substr(at, std::string(r.logLine).size()));
            const bool rpm = dynamic_cast<RPMPackage*>(p.get()) != nullptr;
            return result + p->getVersion()->toString() + " " + std::string(1, static_cast<char>(p->getType())) + " " +
                   p->getFileName() + (rpm ? " rpm" : "") + "|";
        });
        const std::string expected =
            *r.version ? std::string(r.version) + " u package_from_yum_info rpm|"
                       : std::string("null|") + r.logLine;
        // The C locale keeps yum's keys in English, as the parser expects them.
        EXPECT_EQ(answer, "env LANG=C LC_ALL=C yum info vntest-x 2>/dev/null\n|" + expected);
    }
}

// The name holds a blank and a semicolon; unquoted, the shell would run touch as a second command.
TEST_F(YumConfiguratorTest, InfoNameIsOneShellWord) {
    testutil::TempDir dir;
    const std::string answer = testutil::inChild([&] {
        testutil::CommandShims shims;
        shims.add("yum", std::string("exec ") + VN_SOURCE_DIR + "/tests/support/yum \"$@\"");
        // This file is never written: the look-up's result is ignored, and only the logged command
        // and the absence of "pwned" count.
        testutil::ScopedEnv info("VN_YUM_INFO", dir / "none.txt");
        testutil::ScopedEnv yumLog("VN_YUM_LOG", dir / "yum.log");
        Repository repo;
        SourceManager sources(repo);
        Probe yum(&sources, &repo);
        std::unique_ptr<Package> p(yum.doGetPackage("x; touch " + dir / "pwned"));
        return testutil::readFile(dir / "yum.log");
    });
    EXPECT_EQ(answer, "env LANG=C LC_ALL=C yum info 'x; touch " + dir / "pwned" + "' 2>/dev/null\n");
    // test -e exits non-zero when the path is absent, which shows that touch did not run.
    EXPECT_NE(testutil::shell("test -e " + dir / "pwned").status, 0);
}

}  // namespace yumconfiguratortest
