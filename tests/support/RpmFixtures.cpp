/*
 * Gives rpm tests their package files, rpm's answers about them and a database of their own. The
 * database is selected through the environment: HOME names a temporary directory whose .rpmmacros
 * sets %_dbpath, and the rpm programs started later follow it. A failed step is recorded as a test
 * failure and the code carries on.
 */
#include "support/RpmFixtures.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "support/TestUtil.h"

namespace testutil {

std::string rpmFixture(const std::string& name) {
    const std::string path = std::string(VN_RPM_FIXTURES_DIR) + "/" + name;
    if (::access(path.c_str(), R_OK) != 0)
        ADD_FAILURE() << path << " is missing: run the tests through ctest (ctest -L rpm), which builds it first";
    return path;
}

std::string rpmQuery(const std::string& file, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {"/usr/bin/rpm", "-qp"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    argv.push_back(file);
    RunResult r = run(argv);
    EXPECT_EQ(r.status, 0) << "rpm -qp on " << file << ": " << r.err;
    return r.out;
}

PrivateRpmDatabase::PrivateRpmDatabase() : PrivateRpmDatabase(std::string()) {}

// env takes its value from dir, so dir must stay declared before env in the class.
PrivateRpmDatabase::PrivateRpmDatabase(const std::string& dbpath) : env("HOME", dir.path()) {
    std::string path = dir / "db";
    // Outside the sandbox the given path is not touched, since the rm -rf below could delete the
    // host's own database; the test fails and "db" in the temporary home is used.
    if (!dbpath.empty() && !std::getenv("VN_SANDBOXED")) {
        ADD_FAILURE() << "a database at " << dbpath << " only inside the sandbox";
    } else if (!dbpath.empty()) {
        const RunResult r = run({"/bin/rm", "-rf", dbpath});
        EXPECT_EQ(r.status, 0) << "rm -rf " << dbpath << ": " << r.err;
        path = dbpath;
    }
    // Has to precede --initdb, which learns from this file where to create the database.
    writeFile(dir / ".rpmmacros", "%_dbpath " + path + "\n");
    const RunResult r = run({"/usr/bin/rpm", "--initdb"});
    EXPECT_EQ(r.status, 0) << "rpm --initdb: " << r.err;
}

void PrivateRpmDatabase::registerInstalled(const std::vector<std::string>& fixtures) {
    for (const std::string& name : fixtures) {
        const RunResult r =
            run({"/usr/bin/rpm", "-i", "--justdb", "--nodeps", "--replacefiles", rpmFixture(name)});
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    }
}

std::vector<std::string> PrivateRpmDatabase::installed() const {
    // rpm alone, sorted here (byte order, as sort orders them in the tests' C.UTF-8 locale):
    // the tests ask after every step.
    const RunResult r = run({"/usr/bin/rpm", "-qa", "--qf", "%{name}-%{version}.%{arch}\\n"});
    EXPECT_EQ(r.status, 0) << "rpm -qa: " << r.err;
    std::vector<std::string> out;
    // 9 is the length of "vntest-sh", so the provider is dropped whatever version and architecture
    // follow.
    for (const std::string& line : splitLines(r.out))
        if (line.compare(0, 9, "vntest-sh") != 0) out.push_back(line);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace testutil
