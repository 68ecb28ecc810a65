// The mirror work mode from the outside: the real vantrell, run in the namespace helper (the run
// lock and the progress record have fixed names) against the mirror fixture served on 127.0.0.1.
// The server's request log shows what was fetched and what was not.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <algorithm>
#include <set>
#include <thread>

#include "common/Messages.h"
#include "support/EnglishTest.h"
#include "support/FixtureServers.h"
#include "support/TestUtil.h"
#include "support/UpdateSource.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace mirrordriversandboxtest {

namespace fs = boost::filesystem;

const std::string bin = VN_VANTRELL_BIN;
// The log has one fixed name for all runs, so whatever is left from an earlier run must be removed
// before a test judges the log of the next one.
const std::string logPath = "/tmp/vantrell3.log";
// build.inf3 is given twice on purpose. Each --mirror-os takes a build of its own, and the release
// has a file of that name for more than one system: the tests find paths of both debian12 and
// centos7. Where a release has just one such build the repeat is an error, as the row "one build
// named twice" in SelectionErrors shows.
const std::vector<std::string> threeBuilds{"--select-release-id", "tarnix-10.1", "--mirror-os", "build.inf3",
                                           "--mirror-os", "build.inf3", "--mirror-os", "build-freebsd.inf3"};
// The catalogue files of the fixture: what every run fetches before its walk.
const std::set<std::string> catalogueFiles{"products.inf3",           "tarnix/product.inf3",
                                           "plainix.inf3",            "vemdo/product.inf3",
                                           "addons/fixture-addon.inf3", "addons/fixture-lazy.inf3"};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The search goes on one character after each match, so overlapping matches count too: "aa" is
// found 2 times in "aaa". An empty `part` would give the length of the text plus one, so pass real
// text.
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The relative paths of every file and link below `root`, sorted.
std::set<std::string> treeOf(const std::string& root) {
    // Empty directories leave no trace in the result, and a missing root gives the same empty set
    // as an empty one. A caller that needs proof that something was written must check for it
    // separately.
    std::set<std::string> paths;
    if (!fs::exists(root)) return paths;
    // symlink_status looks at the entry itself, so a link to a directory is listed as a link
    // instead of being skipped as a directory. The cut after root.size() + 1 drops the root and
    // one slash: with root "/t/m", "/t/m/a/b" becomes "a/b". The root must therefore not end in a
    // slash.
    for (fs::recursive_directory_iterator it(root), end; it != end; ++it)
        if (!fs::is_directory(it->symlink_status())) paths.insert(it->path().string().substr(root.size() + 1));
    return paths;
}

// Blank lines are skipped, and since a set is returned, neither the order of the lines nor a
// repeated one matters to the comparison with treeOf.
std::set<std::string> expectedTree() {
    std::set<std::string> paths;
    for (const std::string& line : testutil::splitLines(testutil::readFile(VN_FIXTURES_DIR "/mirror/expected-tree.txt")))
        if (!line.empty()) paths.insert(line);
    return paths;
}

// Gives each test its own temporary directory with a target that does not exist yet, and builds
// the command line that the tests share. The tests judge a run by its status, its output, the log,
// the target tree and the requests the server recorded.
class MirrorDriver : public testutil::EnglishTest {
protected:
    void SetUp() override {
        testutil::EnglishTest::SetUp();
        // Outside the namespace helper the run would touch the host's own lock, progress record
        // and log. A fatal failure here in SetUp keeps the test body from running at all.
        ASSERT_EQ(std::string(::getenv("VN_SANDBOXED") ? "yes" : "no"), "yes");
        // No run is told of this directory, which lies beside the target. It must stay empty, so a
        // file found in it shows a write outside the target.
        fs::create_directories(sentinel);
    }

    std::vector<std::string> command(const std::string& source, const std::vector<std::string>& args) const {
        std::vector<std::string> argv{"/usr/bin/env", "-u", "LANGUAGE", "-u", "LC_ALL", "-u", "LC_MESSAGES",
                                      "-u", "TARNIX_INSTALLER_DEBUG", "-u", "HTTP_PROXY", "-u", "FTP_PROXY",
                                      "LANG=C", "HOME=/root", bin, "--source", source, "--target", target};
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }
    // Removes the log first, so that assertions on it concern this run alone; the second-run check
    // for "does not match" relies on that. A log that does not exist yet is no error, as the
    // result of unlink is ignored.
    testutil::RunResult vantrell(const testutil::HttpServer& server, const std::vector<std::string>& args,
                                 const std::string& catalogue = "products.inf3") {
        ::unlink(logPath.c_str());
        return testutil::run(command(server.url(catalogue), args));
    }

    // Every expected path is there, byte for byte as served, and nothing else.
    void expectTheMirror(const std::string& label) {
        // Comparing whole sets catches a missing path and a surplus one alike, temporary files
        // included. The loop after it then compares contents.
        EXPECT_EQ(treeOf(target), expectedTree()) << label;
        for (const std::string& path : expectedTree())
            EXPECT_EQ(testutil::readFile(target + "/" + path), testutil::readFile(source + "/" + path))
                << label << ": " << path;
        EXPECT_TRUE(fs::is_empty(sentinel)) << label;
    }

    const std::string source = testutil::mirrorSource();
    // Must stay declared before `target` and `sentinel`: members are initialised in the order of
    // declaration, and both paths are built from this one.
    testutil::TempDir dir;
    const std::string target = dir / "m";
    const std::string sentinel = dir / "sentinel";
};

TEST_F(MirrorDriver, FirstAndSecondRun) {
    testutil::HttpServer server(source);
    testutil::RunResult r = vantrell(server, threeBuilds);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string deprecated = Messages::getMessage("mirroring_mode_is_deprecated");
    EXPECT_EQ(count(deprecated, "\n"), 3u);
    EXPECT_EQ(r.err.find(deprecated + "\n"), 0u) << r.err;
    EXPECT_LT(r.err.find(deprecated), r.err.find("File downloading ")) << r.err;
    expectTheMirror("first run");

    const std::string log = testutil::readFile(logPath);
    EXPECT_TRUE(contains(log, "Updating the mirror for tarnix/debian12/build.inf3\n")) << log;
    // A repomd.xml that cannot be downloaded costs one warning and not the run, which has already
    // been seen to end with status 0.
    EXPECT_EQ(count(log, "Warning: repomd not mirrored: "), 1u) << log;
    EXPECT_TRUE(contains(log, "Warning: repomd not mirrored: Failed to download the package " +
                                  server.url("tarnix/centos7/rpms/repodata/repomd.xml")))
        << log;
    EXPECT_EQ(count(log, "Warning (mirror for old build?): "), 1u) << log;
    EXPECT_FALSE(contains(log, "err_mk5check")) << log;
    // A copy taken now, because the server goes on adding to the same list during the second run.
    const std::vector<std::string> first = server.requestedPaths();
    // The FreeBSD build has no updates directory: after the build directory's packages index no
    // other one is asked for.
    EXPECT_EQ(std::count_if(first.begin(), first.end(),
                            [](const std::string& path) { return contains(path, "packages/index"); }),
              1);
    // The add-on build is the best one for Debian 12 only; the patch's second package is not read.
    EXPECT_EQ(std::count(first.begin(), first.end(), "addons/debian12/addon.inf3"), 1);
    EXPECT_EQ(std::count(first.begin(), first.end(), "tarnix/debian12/patch-files/second-package.conf"), 0);

    // Second run: descriptions, lists, indexes and yum metadata again; of the package files only
    // the one without a digest.
    r = vantrell(server, threeBuilds);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    expectTheMirror("second run");
    const std::vector<std::string> all = server.requestedPaths();
    // The list holds both runs in order, so the second one starts where the first ended: if the
    // first made 40 requests, its own begin at index 40.
    const std::vector<std::string> second(all.begin() + first.size(), all.end());
    // A multiset keeps repeats, so a path asked for twice in the first run must be asked for twice
    // again, not just once.
    std::multiset<std::string> again(second.begin(), second.end());
    for (const std::string& path : first) {
        const bool package = fs::extension(path) == ".deb" || fs::extension(path) == ".rpm" ||
                             fs::extension(path) == ".tgz" || contains(path, "dist/distfiles/tarnix") ||
                             contains(path, "dist/packages/tarnix");
        const bool digestless = path == "tarnix/centos7/extra/pkgs/vantrell-fixture-extras-10.1-1.noarch.rpm";
        // A path with "freebsd8" in it is held to the equal count even if its extension is that of
        // a package.
        if (package && !digestless && path.find("freebsd8") == std::string::npos) {
            EXPECT_EQ(again.count(path), 0u) << path << " has a digest and was fetched again";
        } else {
            EXPECT_EQ(again.count(path), std::count(first.begin(), first.end(), path)) << path;
        }
    }
    // The loop looks just at paths of the first run. This total also rules out a request that is
    // new in the second: with 50 requests at first, there must be 36 now.
    EXPECT_EQ(second.size() + 14, first.size()) << "the 14 package files with a digest are not fetched again";
    EXPECT_FALSE(contains(testutil::readFile(logPath), "does not match")) << "the package without a digest";
}

// A run stopped with SIGTERM during a package transfer leaves neither that package nor a
// temporary file; the next run fetches what the first one did not finish, nothing it finished.
TEST_F(MirrorDriver, InterruptedAndResumed) {
    const std::string held = "tarnix/debian12/apt/pool/main/vantrell-fixture-mta-light_10.1-1_all.deb";
    // Declared outside the block because the server that recorded these requests ends with it. The
    // resumed run gets a new server with an empty list, so its requests need no slicing.
    std::vector<std::string> first;
    {
        testutil::HttpServer server(source, {"--hold", held});
        ::unlink(logPath.c_str());
        testutil::Background run(command(server.url("products.inf3"), threeBuilds));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The signal must arrive during the transfer, so the test waits until the server has
        // logged the request for the held package. It looks every 50 ms and gives up after 60
        // seconds.
        for (;;) {
            const std::vector<std::string> paths = server.requestedPaths();
            if (std::find(paths.begin(), paths.end(), held) != paths.end()) break;
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the held package was never asked for";
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_EQ(::kill(run.pid(), SIGTERM), 0);
        std::string out, line;
        // An empty string ends this loop, and a blank line in the output looks the same. The extra
        // read after it picks up a message printed behind one blank line: for "", "Interrupted by
        // user" the loop stops at once and the next read gets the text.
        for (int i = 0; i < 1000 && !(line = run.readLine()).empty(); ++i) out += line + "\n";
        out += run.readLine();
        EXPECT_NE(run.stop(0), 0);
        EXPECT_TRUE(contains(out, "Interrupted by user")) << out;
        first = server.requestedPaths();
    }
    EXPECT_TRUE(contains(testutil::readFile(logPath), "Interrupted by user"));
    // Asking for the link's own status means that even a dangling link in the package's place
    // would fail the test.
    EXPECT_FALSE(fs::exists(fs::symlink_status(target + "/" + held)));
    // The mirror may be incomplete after the stop, but a file that is in it must be whole.
    for (const std::string& path : treeOf(target)) {
        EXPECT_FALSE(contains(path, ".vantrell-download-")) << path;
        EXPECT_EQ(testutil::readFile(target + "/" + path), testutil::readFile(source + "/" + path)) << path;
    }
    // Also shows that the loop above had something to compare, since it would pass on an empty
    // tree.
    EXPECT_TRUE(fs::exists(target + "/tarnix/debian12/apt/pool/main/vantrell-fixture-core_10.1-1_all.deb"));

    testutil::HttpServer server(source);
    const testutil::RunResult r = vantrell(server, threeBuilds);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    expectTheMirror("resumed run");
    const std::vector<std::string> second = server.requestedPaths();
    const std::set<std::string> fetchedAgain(second.begin(), second.end());
    EXPECT_EQ(fetchedAgain.count(held), 1u);
    EXPECT_EQ(fetchedAgain.count("tarnix/debian12/apt/pool/main/vantrell-fixture-core_10.1-1_all.deb"), 0u);
    EXPECT_EQ(fetchedAgain.count("tarnix/debian12/apt/pool/main/vantrell-fixture-web_10.1-1_all.deb"), 0u);
    // Never reached by the first run.
    EXPECT_EQ(std::count(first.begin(), first.end(), "tarnix/centos7/rpms/vantrell-fixture-web-10.1-1.noarch.rpm"), 0);
    EXPECT_EQ(fetchedAgain.count("tarnix/centos7/rpms/vantrell-fixture-web-10.1-1.noarch.rpm"), 1u);
}

// Wrong selections end the run after the catalogue and before any transfer of a build.
TEST_F(MirrorDriver, SelectionErrors) {
    testutil::UpdateSourceCopy copy(source);
    // The same catalogue without add-ons: the unknown release is reported at the end of the walk.
    testutil::RunResult sed = testutil::run(
        {"/bin/sed", "-e", "/<addon /d", "-e", "/<lazy_addon /d", copy / "products.inf3"});
    ASSERT_EQ(sed.status, 0);
    // Written into the served copy, so that a row can name it as its catalogue and the shared
    // fixture stays as it is.
    testutil::writeFile(copy / "no-addons.inf3", sed.out);
    testutil::HttpServer server(copy.path());

    const std::string buildNotFound = Messages::getMessage("err_build_notfound");
    const std::string releaseNotFound = Messages::getMessage("err_rel_notfound");
    // `line` is the detail expected on the error output and in the log, `text` the message on
    // standard output. The unknown releases are given as zz, then aa, but reported in sorted
    // order, and a valid selection beside them does not save the run.
    struct Row {
        std::string label;
        std::vector<std::string> args;
        std::string catalogue;
        std::string line;
        std::string text;
    } rows[] = {
        {"unknown build", {"--select-release-id", "tarnix-10.1", "--mirror-os", "nosuch.inf3"}, "products.inf3",
         "Unable to find build nosuch.inf3 in release tarnix-10.1\n", buildNotFound},
        {"one build named twice",
         {"--select-release-id", "tarnix-9.5", "--mirror-os", "build-9.5.inf3", "--mirror-os", "build-9.5.inf3"},
         "products.inf3", "Unable to find build build-9.5.inf3 in release tarnix-9.5\n", buildNotFound},
        {"unknown releases",
         {"--select-release-id", "zz", "--mirror-os", "a.inf3", "--select-release-id", "aa", "--mirror-os", "b.inf3",
          "--mirror-os", "c.inf3", "--select-release-id", "tarnix-10.1", "--mirror-os", "build.inf3"},
         "products.inf3", "Unable to find release with ID(s)  'aa' 'zz'\n", releaseNotFound},
        {"unknown releases, no add-ons",
         {"--select-release-id", "zz", "--mirror-os", "a.inf3", "--select-release-id", "aa", "--mirror-os", "b.inf3",
          "--mirror-os", "c.inf3", "--select-release-id", "tarnix-10.1", "--mirror-os", "build.inf3"},
         "no-addons.inf3", "Unable to find release with ID(s)  'aa' 'zz'\n", releaseNotFound},
    };
    for (const Row& row : rows) {
        // One server serves all the rows, so each row looks just at the requests added after this
        // mark.
        const size_t before = server.requests().size();
        const testutil::RunResult r = vantrell(server, row.args, row.catalogue);
        EXPECT_EQ(r.status, 1) << row.label;
        EXPECT_EQ(r.out, "\nERROR: " + row.text + "\n\n") << row.label;
        // Both texts are searched as one: 2 stands for once on the error output and once in the
        // log.
        EXPECT_EQ(count(r.err + testutil::readFile(logPath), row.line), 2u)
            << row.label << "\n" << r.err << "\n" << testutil::readFile(logPath);
        const std::vector<std::string> all = server.requestedPaths();
        for (size_t i = before; i < all.size(); ++i)
            EXPECT_TRUE(catalogueFiles.count(all[i]) || all[i] == "no-addons.inf3") << row.label << ": " << all[i];
    }
}

TEST_F(MirrorDriver, RefusedSourcesAndOptions) {
    testutil::HttpServer server(source);
    const std::string local = "A mirror can be made only from a network source, not from a local path.";
    // A "file://" source is a local path for the whole program, and refused as well.
    for (const std::string& given : {source + "/products.inf3", "file://" + source + "/products.inf3"}) {
        const testutil::RunResult r = testutil::run(command(given, threeBuilds));
        EXPECT_EQ(r.status, 1) << given;
        EXPECT_EQ(r.out, "\nERROR: " + local + "\n\n") << given;
    }
    // Here --mirror-os comes with no --select-release-id before it, so there is no release to look
    // for the build in.
    testutil::RunResult r = testutil::run(command(server.url("products.inf3"), {"--mirror-os", "build.inf3"}));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.out, Messages::getMessage("err_mirror_order"))) << r.out;
    // Holds for the refused runs above together: none asked the server for anything, not even the
    // catalogue, and none created the target, which SetUp leaves uncreated.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(fs::exists(target));
}

}  // namespace mirrordriversandboxtest
