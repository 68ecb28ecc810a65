// The mirror's walk and copy in this process, against copies of the mirror fixture (each case a
// one-line edit of a description) served on 127.0.0.1; the server's request log shows what was
// asked for. In the namespace helper: a refused hostile name must never reach /etc.
#include "catalogue/Mirror.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "catalogue/BuildManager.h"
#include "common/Messages.h"
#include "common/TerminationState.h"
#include "common/tinybind.h"
#include "sources/FileFetcher.h"
#include "support/EnglishTest.h"
#include "support/FixtureServers.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"
#include "support/UpdateSource.h"

namespace {

namespace fs = boost::filesystem;
using testutil::replaceInFile;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class Mirror : public testutil::EnglishTest {
protected:
    void SetUp() override {
        testutil::EnglishTest::SetUp();
        resetTermination();
        fs::create_directories(sentinel);
    }
    void TearDown() override {
        resetTermination();
        testutil::EnglishTest::TearDown();
    }

    // The driver's steps: the catalogue, the walk, the copy.
    void mirror(const testutil::HttpServer& server, const ::Mirror::selection_t& selection) {
        FileFetcher fetcher(server.url("products.inf3"), target);
        fetcher.quiet = true;
        BuildManager catalogue(&fetcher, "products.inf3");
        ::Mirror m(&fetcher, selection);
        catalogue.visit(m);
        m.run();
    }

    testutil::TempDir dir;
    const std::string target = dir / "m";
    const std::string sentinel = dir / "sentinel";
};

const ::Mirror::selection_t debian{{"tarnix-10.1", "build.inf3"}};
const ::Mirror::selection_t debianAndCentos{{"tarnix-10.1", "build.inf3"}, {"tarnix-10.1", "build.inf3"}};
const ::Mirror::selection_t freebsd{{"tarnix-10.1", "build-freebsd.inf3"}};

// Names and directories that a description, patch description or index supplies are refused
// when they lead out of the source, before they are asked for. (A package file name must look
// like a package file to pass the description's own reader.)
TEST_F(Mirror, HostileNamesAreRefused) {
    struct Row {
        const char* file;
        const char* from;
        const char* to;
        ::Mirror::selection_t selection;
        const char* named;
    } rows[] = {
        {"tarnix/debian12/build.inf3", "file=\"pool/main/vantrell-fixture-core_10.1-1_all.deb\"",
         "file=\"../../../etc/cron.d/x_1.0-1_all.deb\"", debian, "tarnix/debian12/apt/../../../etc/cron.d/x_1.0-1_all.deb"},
        {"tarnix/debian12/build.inf3", "file=\"pool/main/vantrell-fixture-core_10.1-1_all.deb\"",
         "file=\"/etc/cron.d/x_1.0-1_all.deb\"", debian, "tarnix/debian12/apt//etc/cron.d/x_1.0-1_all.deb"},
        {"tarnix/debian12/patches.xml", "name=\"patch-files/app.conf\"", "name=\"/etc/passwd\"", debian,
         "tarnix/debian12//etc/passwd"},
        {"tarnix/freebsd8/dist/distfiles/index", "tarnix-core-10.1.tar.gz", "../outside", freebsd,
         "tarnix/freebsd8/dist/distfiles/../outside"},
        {"tarnix/centos7/build.inf3", "build_dir=\"rpms\"", "build_dir=\"/etc\"", debianAndCentos, "/etc"},
        {"tarnix/centos7/build.inf3", "config=\"extra/include.inf3\"", "config=\"../x.inf3\"", debianAndCentos,
         "tarnix/centos7/../x.inf3"},
    };
    for (const Row& row : rows) {
        const std::string label = std::string(row.file) + ": " + row.to;
        testutil::UpdateSourceCopy copy(testutil::mirrorSource());
        replaceInFile(copy / row.file, row.from, row.to);
        testutil::HttpServer server(copy.path());
        const error e = testutil::raisedError([&] { mirror(server, row.selection); });
        EXPECT_EQ(e.text(), std::string("The file ") + row.named + " was not found.\n") << label;
        EXPECT_EQ(testutil::codesOf(e), "(1,1,1,3)") << label;
        for (const std::string& path : server.requestedPaths()) {
            EXPECT_FALSE(contains(path, "etc/") || contains(path, "outside") || contains(path, "/x.inf3"))
                << label << ": asked for " << path;
        }
        EXPECT_TRUE(fs::is_empty(sentinel)) << label;
        EXPECT_FALSE(fs::exists("/etc/cron.d/x_1.0-1_all.deb")) << label;
        fs::remove_all(target);
    }
}

// Include records come from the source: a description that includes itself, directly, through
// another one or under another spelling, is refused before it is asked for again, and so is a
// chain deeper than 64 includes; a chain of exactly 64 is copied.
TEST_F(Mirror, IncludeCyclesAndDeepChainsAreRefusedBeforeTheyAreFetched) {
    const std::string top = "tarnix/centos7/build.inf3";
    const std::string include = "config=\"extra/include.inf3\"";
    // A description of the CentOS build with no packages of its own, including `next`.
    auto link = [](const std::string& next) {
        return "<?xml version=\"1.0\"?>\n<build os_name=\"Linux\" os_vendor=\"CentOS\" os_version=\"7\" "
               "os_arch=\"x86_64\" environment=\"\" build_dir=\"\">\n  <include config=\"" +
               next + "\"/>\n</build>\n";
    };
    auto chain = [&](const testutil::UpdateSourceCopy& copy, int length) {
        replaceInFile(copy / top, include, "config=\"chain/1.inf3\"");
        fs::create_directories(copy / "tarnix/centos7/chain");
        for (int i = 1; i <= length; ++i)
            testutil::writeFile(copy / ("tarnix/centos7/chain/" + std::to_string(i) + ".inf3"),
                                link(std::to_string(i + 1) + ".inf3"));
        // The last one includes nothing.
        replaceInFile(copy / ("tarnix/centos7/chain/" + std::to_string(length) + ".inf3"),
             "<include config=\"" + std::to_string(length + 1) + ".inf3\"/>",
             "<component name=\"end\" description=\"\"><keypackages><keypackage name=\"end\"/></keypackages></component>");
    };
    const std::string cycle = "Syntax error in file ";
    struct Row {
        const char* label;
        std::function<void(const testutil::UpdateSourceCopy&)> prepare;
        const char* refusedIn;  // "" when the run succeeds
        const char* detail;
        const char* fetchedOnce;  // a description asked for exactly once
        const char* notFetched;   // "" for none
    } rows[] = {
        {"self", [&](const testutil::UpdateSourceCopy& c) { replaceInFile(c / top, include, "config=\"build.inf3\""); },
         "tarnix/centos7/build.inf3", "include of tarnix/centos7/build.inf3 forms a cycle",
         "tarnix/centos7/build.inf3", ""},
        {"self, spelt with ./",
         [&](const testutil::UpdateSourceCopy& c) { replaceInFile(c / top, include, "config=\"./build.inf3\""); },
         "tarnix/centos7/build.inf3", "include of tarnix/centos7/./build.inf3 forms a cycle",
         "tarnix/centos7/build.inf3", ""},
        {"A -> B -> A",
         [&](const testutil::UpdateSourceCopy& c) {
             replaceInFile(c / top, include, "config=\"b.inf3\"");
             testutil::writeFile(c / "tarnix/centos7/b.inf3", link("build.inf3"));
         },
         "tarnix/centos7/b.inf3", "include of tarnix/centos7/build.inf3 forms a cycle",
         "tarnix/centos7/b.inf3", ""},
        {"64 includes", [&](const testutil::UpdateSourceCopy& c) { chain(c, 64); }, "", "", "tarnix/centos7/chain/64.inf3", ""},
        {"65 includes", [&](const testutil::UpdateSourceCopy& c) { chain(c, 65); }, "tarnix/centos7/chain/64.inf3",
         "includes nested too deeply", "tarnix/centos7/chain/64.inf3",
         "tarnix/centos7/chain/65.inf3"},
    };
    for (const Row& row : rows) {
        testutil::UpdateSourceCopy copy(testutil::mirrorSource());
        row.prepare(copy);
        testutil::HttpServer server(copy.path());
        if (*row.refusedIn) {
            const error e = testutil::raisedError([&] { mirror(server, debianAndCentos); });
            EXPECT_EQ(e.text(), cycle + row.refusedIn + ":\n" + row.detail + "\n") << row.label;
            EXPECT_EQ(testutil::codesOf(e), "(1,1,1,3)") << row.label;
        } else {
            EXPECT_NO_THROW(mirror(server, debianAndCentos)) << row.label;
        }
        const std::vector<std::string> paths = server.requestedPaths();
        EXPECT_EQ(std::count(paths.begin(), paths.end(), row.fetchedOnce), 1) << row.label;
        EXPECT_EQ(std::count(paths.begin(), paths.end(), row.notFetched), 0) << row.label;
        fs::remove_all(target);
    }
}

// The Debian index of a build listed by a description beside the product list (no base
// directory) lies where its apt_source says, below the source root.
TEST_F(Mirror, DebianIndexOfABuildWithoutBaseDirectory) {
    const std::string description = "plainix/debian/build.inf3";
    const std::string apt = Messages::getMessage("err_apt_reference");
    struct Row {
        const char* label;
        const char* from;
        const char* to;
        const char* index;  // "" for none
    } rows[] = {
        {"as listed", "", "", "debian/dists/stable/main/binary-amd64/Packages.gz"},
        {"another machine", "os_arch=\"x86_64\"", "os_arch=\"i686\"", "debian/dists/stable/main/binary-i386/Packages.gz"},
        {"two values", "apt_source=\"debian stable main\"", "apt_source=\"debian stable\"", ""},
        {"a repository instead", "apt_source=\"debian stable main\"", "apt_source=\"\" apt_repository=\"stable\"",
         "debian/stable/Packages.gz"},
    };
    for (const Row& row : rows) {
        testutil::UpdateSourceCopy copy(testutil::mirrorSource());
        if (*row.from) replaceInFile(copy / description, row.from, row.to);
        fs::create_directories(copy / "debian/stable");
        fs::copy_file(copy / "debian/dists/stable/main/binary-amd64/Packages.gz", copy / "debian/stable/Packages.gz");
        testutil::HttpServer server(copy.path());
        testutil::LogCapture log(0);
        mirror(server, {{"plainix-1.0", "build.inf3"}});
        std::vector<std::string> indexes;
        for (const std::string& path : server.requestedPaths())
            if (contains(path, "Packages")) indexes.push_back(path);
        EXPECT_EQ(indexes, std::vector<std::string>(*row.index ? 1 : 0, row.index)) << row.label;
        if (*row.index) {
            EXPECT_TRUE(fs::is_regular_file(target + "/" + row.index)) << row.label;
        }
        EXPECT_EQ(contains(log.text(), apt + "\n"), !*row.index) << row.label << "\n" << log.text();
        // The run goes on to the package either way.
        EXPECT_TRUE(fs::is_regular_file(target + "/plainix/debian/pool/vantrell-fixture-docs_1.0-1_all.deb"))
            << row.label;
        fs::remove_all(target);
    }
}

// A stop while a tolerated step runs ends the run; it never becomes the step's warning.
TEST_F(Mirror, StopDuringAToleratedStepEndsTheRun) {
    struct Row {
        const char* held;
        ::Mirror::selection_t selection;
        const char* warning;
    } rows[] = {
        {"tarnix/centos7/extra/pkgs/repodata/repomd.xml", debianAndCentos, "Warning: repomd not mirrored: "},
        {"tarnix/freebsd8/dist/packages/index", freebsd, "Warning (mirror for old build?): "},
    };
    for (const Row& row : rows) {
        resetTermination();
        testutil::HttpServer server(testutil::mirrorSource(), {"--hold", row.held});
        std::thread stopper([&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (std::chrono::steady_clock::now() < deadline) {
                const std::vector<std::string> paths = server.requestedPaths();
                if (std::find(paths.begin(), paths.end(), row.held) != paths.end()) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            requestTermination(15);
        });
        testutil::LogCapture log(2);
        const error e = testutil::raisedError([&] { mirror(server, row.selection); });
        stopper.join();
        EXPECT_EQ(e.text(), "Interrupted by user\n") << row.held;
        EXPECT_FALSE(contains(log.text(), row.warning)) << log.text();
        EXPECT_FALSE(fs::exists(target + "/" + row.held)) << row.held;
        fs::remove_all(target);
    }
}

// Patch descriptions: a patch without a package is an internal error; a document of another
// kind is refused by its root.
TEST_F(Mirror, BrokenPatchDescriptions) {
    {
        testutil::UpdateSourceCopy copy(testutil::mirrorSource());
        replaceInFile(copy / "tarnix/debian12/patches.xml", "  </product>", "    <patch version=\"2\"/>\n  </product>");
        testutil::HttpServer server(copy.path());
        const error e = testutil::raisedError([&] { mirror(server, debian); });
        EXPECT_TRUE(contains(e.text(), " Mirror.cpp, line 477.")) << e.text();
        EXPECT_EQ(testutil::codesOf(e), "(3,1,1,3)");
    }
    testutil::UpdateSourceCopy copy(testutil::mirrorSource());
    testutil::writeFile(copy / "tarnix/debian12/patches.xml", "<?xml version=\"1.0\"?>\n<patch/>\n");
    testutil::HttpServer server(copy.path());
    try {
        mirror(server, debian);
        ADD_FAILURE() << "no error";
    } catch (const tinybind::err& e) {
        EXPECT_EQ(e.code, 1);
        EXPECT_EQ(e.message, "Root element name not match");
    }
    // Nothing of the build after its patches.
    for (const std::string& path : server.requestedPaths()) EXPECT_FALSE(contains(path, "/pool/")) << path;
}

}  // namespace
