// The mirror's walk and copy in this process, against copies of the mirror fixture (each case a
// one-line edit of a description) served on 127.0.0.1; the server's request log shows what was
// asked for. In the namespace helper: a refused hostile name must never reach /etc.
#include "catalogue/Mirror.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "catalogue/BuildManager.h"
#include "catalogue/BuildMirror.h"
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

// An include graph that reaches descriptions again by other paths: 20 levels of two
// descriptions, each including both of the next level, below the CentOS build. Each
// description is fetched once and copied once; walked again for every path, the graph would
// ask for 2^21 - 1 of them. A watchdog stops the run once more than the bound were asked for,
// so that a fault ends the test instead of running for hours.
class MirrorDiamond : public Mirror {
protected:
    static constexpr int levels = 20;
    static constexpr size_t descriptions = 1 + 2 * levels;

    static std::string level(int n, char side) { return std::to_string(n) + side + ".inf3"; }

    // A description of the CentOS build with no packages of its own and the given includes.
    static std::string linking(const std::vector<std::string>& includes) {
        std::string text = "<?xml version=\"1.0\"?>\n<build os_name=\"Linux\" os_vendor=\"CentOS\" os_version=\"7\" "
                           "os_arch=\"x86_64\" environment=\"\" build_dir=\"\">\n";
        for (const std::string& name : includes) text += "  <include config=\"" + name + "\"/>\n";
        if (includes.empty())
            text += "  <component name=\"end\" description=\"\"><keypackages><keypackage name=\"end\"/>"
                    "</keypackages></component>\n";
        return text + "</build>\n";
    }

    void SetUp() override {
        Mirror::SetUp();
        replaceInFile(source / top, "<include config=\"extra/include.inf3\"/>",
                      "<include config=\"d/" + level(1, 'a') + "\"/><include config=\"d/" + level(1, 'b') + "\"/>");
        fs::create_directories(source / "tarnix/centos7/d");
        for (int n = 1; n <= levels; ++n)
            for (char side : {'a', 'b'})
                testutil::writeFile(source / ("tarnix/centos7/d/" + level(n, side)),
                                    linking(n == levels ? std::vector<std::string>()
                                                        : std::vector<std::string>{level(n + 1, 'a'), level(n + 1, 'b')}));
    }

    // The descriptions of the graph (the CentOS build's own included) that were asked for.
    static std::vector<std::string> descriptionRequests(const testutil::HttpServer& server) {
        std::vector<std::string> found;
        for (const std::string& path : server.requestedPaths())
            if (path == top || path.compare(0, 17, "tarnix/centos7/d/") == 0) found.push_back(path);
        return found;
    }

    // Runs `copy` while a watchdog stops it once more descriptions than the graph has were
    // asked for; the text and codes of the error it raised, "" for none.
    std::pair<std::string, std::string> watched(const testutil::HttpServer& server, const std::function<void()>& copy) {
        bool done = false;
        std::mutex lock;
        std::condition_variable finished;
        std::thread watchdog([&] {
            std::unique_lock<std::mutex> held(lock);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
            while (!done && std::chrono::steady_clock::now() < deadline) {
                finished.wait_for(held, std::chrono::milliseconds(50));
                if (descriptionRequests(server).size() > descriptions) {
                    requestTermination(15);
                    return;
                }
            }
        });
        std::pair<std::string, std::string> raised;
        try {
            copy();
        } catch (const error& e) {
            raised = {e.text(), testutil::codesOf(e)};
        }
        {
            std::lock_guard<std::mutex> held(lock);
            done = true;
        }
        finished.notify_all();
        watchdog.join();
        return raised;
    }

    static constexpr const char* top = "tarnix/centos7/build.inf3";
    testutil::UpdateSourceCopy source{testutil::mirrorSource()};
};

TEST_F(MirrorDiamond, EachDescriptionIsFetchedAndCopiedOnce) {
    testutil::HttpServer server(source.path());
    EXPECT_EQ(watched(server, [&] { mirror(server, debianAndCentos); }).first, "");

    const std::vector<std::string> asked = descriptionRequests(server);
    EXPECT_LE(asked.size(), descriptions);
    std::vector<std::string> expected{top};
    for (int n = 1; n <= levels; ++n)
        for (char side : {'a', 'b'}) expected.push_back("tarnix/centos7/d/" + level(n, side));
    for (const std::string& name : expected) {
        EXPECT_EQ(std::count(asked.begin(), asked.end(), name), 1) << name;
        EXPECT_TRUE(fs::is_regular_file(target + "/" + name)) << name;
    }
    // The build's own packages are there, after the graph.
    EXPECT_TRUE(fs::is_regular_file(target + "/tarnix/centos7/rpms/vantrell-fixture-web-10.1-1.noarch.rpm"));
}

// A run copies at most a bounded number of distinct descriptions; the include past the bound
// is refused, naming the description that includes it, before it is asked for. In depth-first
// order the last description of the graph is the top's second include.
TEST_F(MirrorDiamond, DescriptionsPastTheBoundOfARunAreRefused) {
    EXPECT_EQ(BuildMirror::maxDescriptions, 10000u);
    struct Row {
        size_t bound;
        const char* refused;  // "" when the run copies all
    } rows[] = {
        {descriptions, ""},
        {descriptions - 1, "Syntax error in file tarnix/centos7/build.inf3:\nmore than 40 build descriptions in one run\n"},
    };
    for (const Row& row : rows) {
        resetTermination();
        testutil::HttpServer server(source.path());
        FileFetcher fetcher(server.url("products.inf3"), target);
        fetcher.quiet = true;
        BuildMirror::Copied copied;
        copied.limit = row.bound;
        auto copy = [&] {
            BuildMirror build(fetcher, top, copied);
            build.mirror();
        };
        const std::pair<std::string, std::string> raised = watched(server, copy);
        EXPECT_EQ(raised.first, row.refused) << row.bound;
        EXPECT_EQ(raised.second, *row.refused ? "(1,1,1,3)" : "") << row.bound;
        const std::vector<std::string> after = descriptionRequests(server);
        EXPECT_EQ(after.size(), row.bound);
        EXPECT_EQ(std::count(after.begin(), after.end(), "tarnix/centos7/d/1b.inf3"), *row.refused ? 0 : 1) << row.bound;
        fs::remove_all(target);
    }
}

// The Debian index of a build lies where the APT line of its form has it: for apt_source below
// the source root, joined with the base directory of the description that lists the build (a
// product described beside the product list has none); for the older apt_repository form at
// the source root, whatever the base directory.
TEST_F(Mirror, DebianIndexWhereTheAptLineOfItsFormHasIt) {
    const std::string apt = Messages::getMessage("err_apt_reference");
    const char* const repository = "apt_source=\"\" apt_repository=\"stable\"";
    struct Row {
        const char* label;
        const char* base;  // the directory of the product description, "" beside the product list
        const char* from;
        const char* to;
        const char* index;  // "" for none
    } rows[] = {
        {"as listed", "", "", "", "debian/dists/stable/main/binary-amd64/Packages.gz"},
        {"another machine", "", "os_arch=\"x86_64\"", "os_arch=\"i686\"",
         "debian/dists/stable/main/binary-i386/Packages.gz"},
        {"two values", "", "apt_source=\"debian stable main\"", "apt_source=\"debian stable\"", ""},
        {"a repository instead", "", "apt_source=\"debian stable main\"", repository, "debian/stable/Packages.gz"},
        {"below a base directory", "sub", "", "", "sub/debian/dists/stable/main/binary-amd64/Packages.gz"},
        {"a repository below a base directory", "sub", "apt_source=\"debian stable main\"", repository,
         "debian/stable/Packages.gz"},
    };
    for (const Row& row : rows) {
        testutil::UpdateSourceCopy copy(testutil::mirrorSource());
        const std::string base = *row.base ? std::string(row.base) + "/" : std::string();
        if (*row.base) {
            fs::create_directories(copy / row.base);
            fs::rename(copy / "plainix.inf3", copy / (base + "plainix.inf3"));
            fs::rename(copy / "plainix", copy / (base + "plainix"));
            replaceInFile(copy / "products.inf3", "reference=\"plainix.inf3\"",
                          "reference=\"" + base + "plainix.inf3\"");
        }
        const std::string description = copy / (base + "plainix/debian/build.inf3");
        if (*row.from) replaceInFile(description, row.from, row.to);
        // Each index both at the root and below the base directory: only what was asked for tells.
        fs::create_directories(copy / "debian/stable");
        fs::copy_file(copy / "debian/dists/stable/main/binary-amd64/Packages.gz", copy / "debian/stable/Packages.gz");
        if (*row.base) testutil::mustRun("cp -r " + copy / "debian" + " " + copy / base);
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
        EXPECT_TRUE(fs::is_regular_file(target + "/" + base + "plainix/debian/pool/vantrell-fixture-docs_1.0-1_all.deb"))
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
