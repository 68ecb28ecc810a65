// The patch manager over the generated update source, served by the fixture HTTP server on
// 127.0.0.1: descriptions read while the real build loader loads the catalogue's builds,
// patches installed over files of the private /opt, the database in the private
// /root/.vantrell, and the control panel's service script played by a stand-in that records
// its arguments. Everything that records patches runs in a forked child (the database is one
// per process), so each child starts from what the files hold.
#include "updates/MicroUpdateManager.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/Build.h"
#include "catalogue/BuildManager.h"
#include "catalogue/Product.h"
#include "catalogue/ProductsProgress.h"
#include "catalogue/Release.h"
#include "common/Opsys.h"
#include "common/TerminationState.h"
#include "common/error.h"
#include "common/fileops.h"
#include "common/tinybind.h"
#include "components/BuildLoading.h"
#include "components/ComponentManager.h"
#include "components/VnComponent.h"
#include "installers/OwedSetUp.h"
#include "sources/FileFetcher.h"
#include "support/CommandLine.h"
#include "support/FixtureServers.h"
#include "support/InstalledDebs.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"
#include "support/UpdateSource.h"
#include "updates/MUEntityFile.h"
#include "updates/MUInstalledDB.h"
#include "updates/MUPatch.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace microupdatemanagersandboxtest {

const std::string appConf = "/opt/vantrell-fixture/core/app.conf";
const std::string vemdoFile = "/opt/vantrell-fixture/vemdo/version";
const std::string dbFile = "/root/.vantrell/microupdates.xml";
const std::string serviceCalls = "/tmp/nvo.calls";
// Relative to the root of the update source. It serves both to name descriptions and to spell out
// the item paths expected from them.
const std::string cases = "tarnix/debian12/patch-cases/";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// "<patch name> <timestamp> [<item path>...]" per patch, "; " between them.
std::string summary(const MicroUpdateManager& manager) {
    // Items that are not MUEntityFile add nothing, and a patch without items still shows its
    // brackets, as in "p1-2.0~patch1 t []". The order is that of getProducts() and of the patches
    // within an entry.
    std::string out;
    for (const MicroUpdateManager::ProductPatches& entry : manager.getProducts())
        for (const std::shared_ptr<MUPatch>& patch : entry.patches) {
            if (!out.empty()) out += "; ";
            out += patch->name() + " " + patch->timestamp + " [";
            for (const std::shared_ptr<MUEntity>& item : patch->items)
                if (auto* file = dynamic_cast<MUEntityFile*>(item.get())) out += file->name;
            out += "]";
        }
    return out;
}

// An executable shell script.
void writeScript(const std::string& path, const std::string& body) {
    // A directory that is already there is as good as a new one. A failed ASSERT leaves only this
    // function, not the test that called it.
    ASSERT_TRUE(fileops::create_directory(fileops::dirname(path)) || fileops::is_directory(fileops::dirname(path)));
    testutil::writeFile(path, "#!/bin/sh\n" + body);
    ASSERT_EQ(0, ::chmod(path.c_str(), 0755));
}

// Feeds chosen description files to a MicroUpdateManager through one real build and compares the
// patches it keeps. Nothing is installed by these cases; they stop at reading and at the question
// whether a patch is needed.
class PatchDescriptions : public testutil::InstalledCatalogueTest {
protected:
    void SetUp() override {
        testutil::InstalledCatalogueTest::SetUp();
        // A skip in the base set-up returns only from that function, so it has to be asked for
        // here before the catalogue is used.
        if (IsSkipped()) return;
        fileops::remove_all("/root/.vantrell");
        catalogue = checked({}, testutil::updateSource());
        // A copy of the 10.1 Debian build of the catalogue, given the row's descriptions.
        build = std::make_shared<Build>(*catalogue->findRelease("tarnix-10.1")->SelectBestBuild(Opsys()));
        // The build's own descriptions are dropped, so a case reads exactly the ones it assigns.
        // Changing the copy leaves the catalogue's build as it was.
        build->patches.clear();
    }

    std::unique_ptr<BuildManager> catalogue;
    std::shared_ptr<Build> build;
    testutil::HttpServer server{testutil::updateSource()};
    FileFetcher fetcher{server.url("products.inf3"), target / "download"};
    ComponentManager components;
};

// One row of the reader table: the descriptions to read in order, the summary() expected
// afterwards, and a piece of text the log must contain.
struct ReaderCase {
    const char* what;
    std::vector<std::string> paths;
    std::string patches;
    std::string logged;
};

TEST_F(PatchDescriptions, ReadsPatchesKeepsTheNewestAndLogsWhatItDrops) {
    fetcher.quiet = true;
    // An item's path is its description's directory followed by the item name: app.conf described
    // in tarnix/debian12/patch-cases/ becomes tarnix/debian12/patch-cases/app.conf.
    const std::string ok = "[" + cases + "app.conf]";
    const std::string at = "  (line ";
    // The rows cover three rules. Of several versions for one product the highest stays, whatever
    // order they are read in: 1 and 3 then 2, or 2 then 1 and 3, both end at patch3. A broken
    // description is logged and passed over, keeping the patches read before the fault. A
    // description for another product or release is skipped with a message.
    const std::vector<ReaderCase> table = {
        {"versions 1, 3, 2 in one file", {cases + "versions-1-3-2.xml"}, "tarnix-10.1~patch3 t3 " + ok,
         "DEBUG: parse_file_entity: app.conf\n"},
        {"1 and 3, then 2 in a second file", {cases + "versions-1-3.xml", cases + "version-2.xml"},
         "tarnix-10.1~patch3 t3 " + ok, "MicroUpdateManager::parseUrl: " + cases + "version-2.xml\n"},
        {"2, then 1 and 3 in a second file", {cases + "version-2.xml", cases + "versions-1-3.xml"},
         "tarnix-10.1~patch3 t3 " + ok, ""},
        {"equal versions keep the first read", {cases + "equal-versions.xml"}, "tarnix-10.1~patch2 first " + ok, ""},
        {"a description at the top: item paths begin with /", {"patches.xml"}, "tarnix-10.1~patch1 t1 [/app.conf]",
         "DEBUG: parse_unix_permissions: mode=640\n"},
        {"the fixture's own description", {"tarnix/debian12/patches.xml"},
         "tarnix-10.1~patch1 1700000000 [tarnix/debian12/patch-files/app.conf]",
         "DEBUG: parse_unix_permissions: mode=640\n"},
        {"sticky, user rwx, group r-x, others r--", {cases + "mode-1754.xml"}, "tarnix-10.1~patch1 t1 " + ok,
         "DEBUG: parse_unix_permissions: mode=1754\n"},
        {"suid=\"yes\" sets no bit", {cases + "suid-yes.xml"}, "tarnix-10.1~patch1 t1 " + ok,
         "DEBUG: parse_unix_permissions: mode=400\n"},
        {"empty md5 keeps the patches before it", {cases + "empty-md5.xml"}, "tarnix-10.1~patch1 t1 " + ok,
         "Unable to process patch config: " + cases + "empty-md5.xml: Failed to parse the patch file at" + at +
             "13 column 9)\nparse error: attribute 'md5' is empty at" + at + "13 column 9)\n\n"},
        {"unknown item", {cases + "unknown-item.xml"}, "tarnix-10.1~patch1 t1 " + ok,
         "Unable to process patch config: " + cases + "unknown-item.xml: Failed to parse the patch file at" + at +
             "13 column 9)\nUnsupported item type: foo" + at + "13 column 9)\n\n"},
        {"script item", {cases + "script-item.xml"}, "",
         "Unable to process patch config: " + cases + "script-item.xml: Failed to parse the patch file at" + at +
             "6 column 9)\nstub: not implemented\n\n"},
        {"permissions without user", {cases + "no-user.xml"}, "",
         "Unable to process patch config: " + cases + "no-user.xml: Failed to parse the patch file at" + at +
             "6 column 9)\nincorrect access permissions are defined for the file: no user is specified at" + at +
             "7 column 11)\n\n"},
        {"relative target", {cases + "relative-target.xml"}, "",
         "parse error: attribute 'target' is not an absolute path without '..' at" + at + "6 column 9)\n\n"},
        {"target with ..", {cases + "dotdot-target.xml"}, "",
         "parse error: attribute 'target' is not an absolute path without '..' at" + at + "6 column 9)\n\n"},
        {"item name with ..", {cases + "dotdot-name.xml"}, "",
         "\nThe file " + cases + "../../../outside.conf was not found.\n\n"},
        {"description path with ..", {"tarnix/../../patches.xml"}, "",
         "Unable to process patch config: tarnix/../../patches.xml: The file tarnix/../../patches.xml was not "
         "found.\n\n"},
        {"missing description", {cases + "missing.xml", cases + "version-2.xml"}, "tarnix-10.1~patch2 t2 " + ok,
         "Unable to process patch config: " + cases + "missing.xml: "},
        {"patch without package", {cases + "no-package.xml"}, "",
         "no-package.xml: An internal error occured in vantrell, rev."},
        {"patch without version", {cases + "empty-version.xml"}, "",
         "empty-version.xml: " + Messages::getMessage("err_empty_version") + "\n"},
        {"foreign product", {cases + "foreign-product.xml"}, "",
         "Skipping the patch " + cases +
             "foreign-product.xml because it is incompatible with build for Linux Debian 12 x86_64 "
             "(tarnix/debian12/build.inf3)\n"},
        {"another release of the product", {cases + "other-release.xml"}, "",
         "Skipping the patch " + cases + "other-release.xml because it is incompatible with build for "},
        // The early return skips the reduction: both patches of the first product stay.
        {"a foreign product after a matching one", {cases + "then-foreign.xml"},
         "tarnix-10.1~patch1 t1 " + ok + "; tarnix-10.1~patch2 t2 " + ok, "Skipping the patch " + cases},
        {"the next successful read reduces them", {cases + "then-foreign.xml", cases + "versions-1-3.xml"},
         "tarnix-10.1~patch3 t3 " + ok, ""},
    };
    for (const ReaderCase& row : table) {
        SCOPED_TRACE(row.what);
        testutil::LogCapture log(3);
        // A new manager per row, because patches read earlier stay in the manager and would take
        // part in the next row's reduction.
        MicroUpdateManager manager(&fetcher, &components);
        build->patches = row.paths;
        manager.loadBuildPatches(build);
        EXPECT_EQ(row.patches, summary(manager));
        EXPECT_TRUE(contains(log.text(), row.logged)) << log.text();
        manager.finish();
    }
    // Nothing a description named was fetched or written outside the download directory.
    EXPECT_FALSE(fileops::exists(target / "outside.conf"));
    EXPECT_FALSE(fileops::exists(target.path() + "/../outside.conf"));
    // Rows with ".." in a name must fail on this side: no request the server received may carry
    // such a path.
    for (const std::string& request : server.requests()) EXPECT_FALSE(contains(request, "..")) << request;
}

// Most faults in a description are logged and passed over, but a wrong root element comes out of
// loadBuildPatches() as tinybind::err. A caller that catches only the program's error type will
// not stop it unless the two are related.
TEST_F(PatchDescriptions, ARootOtherThanPatchesLeavesAsAnXmlError) {
    fetcher.quiet = true;
    MicroUpdateManager manager(&fetcher, &components);
    build->patches = {"tarnix/debian12/patches.xml", cases + "root-foo.xml"};
    try {
        manager.loadBuildPatches(build);
        // Reached only when nothing was thrown; without it the test would pass silently in that
        // case.
        ADD_FAILURE() << "no error";
    } catch (const tinybind::err& e) {
        EXPECT_EQ(1, e.code);
        EXPECT_EQ("Root element name not match", e.message);
    }
    // What the description before it gave stays.
    EXPECT_EQ("tarnix-10.1~patch1 1700000000 [tarnix/debian12/patch-files/app.conf]", summary(manager));
    manager.finish();
}

// A description has no known checksum: every read downloads it again, also when the copy
// from the last read is still there.
TEST_F(PatchDescriptions, EveryReadFetchesTheDescriptionAgain) {
    fetcher.quiet = true;
    MicroUpdateManager manager(&fetcher, &components);
    build->patches = {"tarnix/debian12/patches.xml"};
    manager.loadBuildPatches(build);
    manager.loadBuildPatches(build);
    int fetched = 0;
    for (const std::string& request : server.requests())
        if (contains(request, "GET /tarnix/debian12/patches.xml ")) ++fetched;
    EXPECT_EQ(2, fetched);
    // The second read brings the same version again, and the reduction keeps one of the two
    // equals, so the patch is listed once.
    EXPECT_EQ("tarnix-10.1~patch1 1700000000 [tarnix/debian12/patch-files/app.conf]", summary(manager));
    manager.finish();
}

// A stop while a description arrives ends the read and the run: it is no broken description
// to log and pass over, and the descriptions after it are not fetched.
TEST_F(PatchDescriptions, AStopWhileADescriptionArrivesEndsTheRun) {
    testutil::HttpServer held(testutil::updateSource(), {"--hold", "tarnix/debian12/patches.xml"});
    FileFetcher heldFetcher(held.url("products.inf3"), target / "held");
    heldFetcher.quiet = true;
    // The second description does not exist. Had the run gone on after the stop, its request would
    // appear in the server's list, which is checked at the end.
    build->patches = {"tarnix/debian12/patches.xml", cases + "missing.xml"};
    // The stop is requested inside a child so that it does not carry over into the tests that run
    // after this one in the parent.
    const std::string outcome = testutil::inChild([&] {
        // The child's main thread is busy with the download, so a second thread watches the
        // server's requests and asks for the stop once the description has been requested.
        std::thread stop([&] {
            testutil::waitUntil([&] {
                for (const std::string& request : held.requests())
                    if (contains(request, "GET /tarnix/debian12/patches.xml ")) return true;
                return false;
            }, 60);
            requestTermination(SIGTERM);
        });
        testutil::LogCapture log;
        std::string result = "no error\n";
        {
            // The manager lives in its own block, so whatever its destructor logs is already
            // captured when the log is examined.
            MicroUpdateManager manager(&heldFetcher, &components);
            try {
                manager.loadBuildPatches(build);
            } catch (const error& e) {
                result = testutil::codesOf(e) + " " + e.text();
            }
        }
        // The thread must be joined before it goes out of scope; destroying a joinable std::thread
        // ends the process.
        stop.join();
        if (contains(log.text(), "Unable to process patch config")) result += "logged as a broken description\n";
        return result;
    });
    // One comparison covers two facts: the stop comes out as an error with these codes, and the
    // line about a broken description was not added.
    EXPECT_EQ(outcome, "(2,2,2,1) Interrupted by user\n");
    for (const std::string& request : held.requests()) EXPECT_FALSE(contains(request, "missing.xml")) << request;
}

TEST_F(PatchDescriptions, WithoutDescriptionsNothingIsNeeded) {
    testutil::LogCapture log(3);
    MicroUpdateManager manager(&fetcher, &components);
    // SetUp emptied the build's list, so this call has nothing to read, and the server must have
    // seen no request at the end.
    manager.loadBuildPatches(build);
    EXPECT_FALSE(manager.isNeedPatch());
    manager.markComponentsWithMicroUpdates();
    manager.finish();
    const std::string text = log.text();
    EXPECT_TRUE(contains(text, "DEBUG: MicroUpdateManager::isNeedPatch: exited with false\n")) << text;
    EXPECT_TRUE(contains(text, "No any patches\n")) << text;
    EXPECT_EQ(0u, server.requests().size());
}

// An installation of tarnix 10.1 (and vemdo 4.1 when a case asks), each product's version
// file and the patched configuration file in place, the service stand-in at
// /etc/init.d/nvo.
class PatchManager : public testutil::InstalledCatalogueTest {
protected:
    void SetUp() override {
        testutil::InstalledCatalogueTest::SetUp();
        if (IsSkipped()) return;
        fileops::remove_all("/root/.vantrell");
        fileops::remove_all("/opt/vantrell-fixture");
        ASSERT_TRUE(fileops::create_directory("/opt/vantrell-fixture/core"));
        ASSERT_TRUE(fileops::create_directory("/opt/vantrell-fixture/vemdo"));
        resetTargets();
        // Every call appends its arguments as a line, so two restarts read "restart\nrestart\n"
        // and a missing file means that there was none.
        writeScript("/etc/init.d/nvo", "echo \"$@\" >> " + serviceCalls + "\n");
        catalogue = checked({{"vantrell-fixture-core", "10.1-1"}}, testutil::updateSource());
        // Leaves tarnix 10.1 as the only selected release, so a session loads that one alone
        // unless withVemdo() adds another.
        catalogue->deselectAll();
        catalogue->selectRelease("tarnix", "tarnix-10.1");
    }

    // Puts back the unpatched state. The mode is set to 0644 so that the 0640 seen later can only
    // come from the patch.
    void resetTargets() {
        testutil::writeFile(appConf, "listen = 8080\n");
        ASSERT_EQ(0, ::chmod(appConf.c_str(), 0644));
        testutil::writeFile(vemdoFile, "4.1-1\n");
    }

    // vemdo 4.1 is loaded too, with the description `path`.
    void withVemdo(const std::string& path) {
        catalogue->selectRelease("vemdo", "vemdo-4.1");
        // This changes the catalogue's own build, in the parent. The child started by session()
        // inherits the change, so withVemdo() has to be called before session() or apply().
        catalogue->findRelease("vemdo-4.1")->SelectBestBuild(Opsys())->patches = {path};
    }

    // In a child: `args` as the command line, the selected releases loaded over HTTP (the
    // loader reads their patch descriptions), then `body`, then finish(). An error comes back
    // as "error: " + its text.
    std::string session(const std::vector<std::string>& args,
                        const std::function<std::string(testutil::LoadRun&)>& body) {
        return testutil::inChild([&]() -> std::string {
            // The command line is in place before LoadRun creates the objects that may consult it,
            // the patch manager among them.
            testutil::setCommandLine(args);
            testutil::LoadRun run(debs->repo, server.url(), target / "download");
            std::string result;
            try {
                {
                    // The loader is destroyed at the end of this block, so `body` starts with the
                    // loading committed and the loader gone.
                    auto loader = run.loader(debs->repo);
                    catalogue->visit(*loader);
                    loader->commit();
                }
                result = body(run);
            } catch (const error& e) {
                result = "error: " + e.text();
            }
            // Runs after an error as well as after success, so patches applied before a failure
            // still reach the database file. Only the `error` type is caught above; another
            // exception would bypass this call.
            run.patches.finish();
            return result;
        });
    }

    std::string apply() {
        // Without an installer and with an empty command line. The answer is "applied" when
        // nothing was raised, otherwise the error text from session().
        return session({}, [this](testutil::LoadRun& run) {
            run.patches.apply(nullptr, &debs->repo);
            return std::string("applied");
        });
    }

    static std::string ownerOf(const std::string& path) {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) return "missing";
        const passwd* user = ::getpwuid(st.st_uid);
        const group* grp = ::getgrgid(st.st_gid);
        char mode[8];
        // The mask removes the file type and keeps the set-id and sticky bits beside the
        // permissions, so a regular file with rw-r----- prints as 0640. Four octal digits and the
        // NUL fit in the buffer.
        std::snprintf(mode, sizeof mode, "%04o", st.st_mode & 07777);
        return std::string(user ? user->pw_name : "?") + ":" + (grp ? grp->gr_name : "?") + " " + mode;
    }

    std::unique_ptr<BuildManager> catalogue;
    testutil::HttpServer server{testutil::updateSource()};
};

// Three processes share the files on disk. The first installs the patch, the second finds it
// recorded and needs nothing, and the third is told to install it regardless. The log capture
// spans them, so its text grows from one to the next.
TEST_F(PatchManager, MarksAppliesRecordsAndRestartsThenSkipsWhatIsInstalled) {
    testutil::LogCapture log(3);
    EXPECT_EQ("need=true stage=3", session({}, [this](testutil::LoadRun& run) {
                  run.patches.markComponentsWithMicroUpdates();
                  // Asked before apply(), because the answer turns false once the patch is
                  // installed.
                  const bool need = run.patches.isNeedPatch();
                  // Must exist before apply() so that it sees the progress of that call. at()
                  // throws when there is no "base patches" entry, so a missing report fails the
                  // case too.
                  ProductsProgress progress;
                  run.patches.apply(nullptr, &debs->repo);
                  return std::string("need=") + (need ? "true" : "false") +
                         " stage=" + std::to_string(progress.packagesSnapshot().at("base patches").stage);
              }));
    std::string text = log.text();
    EXPECT_TRUE(contains(text, "DEBUG: VnComponent::setMicroUpdateAvailable: base have microupdate\n")) << text;
    EXPECT_TRUE(contains(text, "DEBUG: patch tarnix-10.1~patch1 not installed, accept.\n")) << text;
    const auto installing = text.find("Installing patches...\n");
    const auto patching = text.find("Patching file " + appConf + "\n");
    const auto installed = text.find("Patches were installed successfully.\n");
    ASSERT_NE(std::string::npos, installing);
    ASSERT_NE(std::string::npos, installed);
    EXPECT_LT(installing, patching);
    // Should the "Patching file" line be missing, find() gives npos, the largest value, and this
    // comparison fails.
    EXPECT_LT(patching, installed);
    EXPECT_EQ("listen = 8443\n", testutil::readFile(appConf));
    EXPECT_EQ("daemon:nogroup 0640", ownerOf(appConf));
    EXPECT_EQ("restart\n", testutil::readFile(serviceCalls));
    // Read by the parent after the child has ended, so it shows what was really saved and not what
    // the child had in memory.
    const std::string db = testutil::readFile(dbFile);
    EXPECT_TRUE(contains(db, "<product id=\"tarnix\" version=\"10.1\">")) << db;
    EXPECT_TRUE(contains(db, "<patch version=\"1\" timestamp=\"1700000000\" />")) << db;

    // A new process reads the database: nothing is left to install.
    EXPECT_EQ("need=false", session({}, [](testutil::LoadRun& run) {
                  return std::string("need=") + (run.patches.isNeedPatch() ? "true" : "false");
              }));
    EXPECT_TRUE(contains(log.text(), "DEBUG: patch tarnix-10.1~patch1 is allready installed, skip it.\n"));

    // With --reinstall-patch the installed patch is applied again.
    resetTargets();
    // The targets were put back just before, so finding 8443 again proves a second replacement.
    // Without the flag, the database entry alone would have kept the patch out.
    EXPECT_EQ("force=1 need=true", session({"--reinstall-patch"}, [this](testutil::LoadRun& run) {
                  const bool need = run.patches.isNeedPatch();
                  run.patches.apply(nullptr, &debs->repo);
                  return "force=" + std::to_string(run.patches.isForceReinstall()) +
                         " need=" + (need ? "true" : "false");
              }));
    text = log.text();
    EXPECT_TRUE(contains(text, "DEBUG: set force reinstall patches flag\n")) << text;
    EXPECT_TRUE(contains(text, "DEBUG: accept patch tarnix-10.1~patch1 because force_reinstall flag.\n")) << text;
    EXPECT_EQ("listen = 8443\n", testutil::readFile(appConf));
    // The second process only asked whether a patch was needed and did not restart; the first and
    // third account for one line each.
    EXPECT_EQ("restart\nrestart\n", testutil::readFile(serviceCalls));
}

// A stopped run put the release's packages back over the patched file. The run that does the
// set-up it owed may load no release at all (another release's install, a wizard left at its
// releases page): the record keeps the patches owed, and a later run that loads the release
// applies the installed patch again, once.
TEST_F(PatchManager, AReleaseSetUpForAStoppedRunHasItsInstalledPatchAppliedAgain) {
    ::unlink(OwedSetUpRecord::fileName().c_str());
    EXPECT_EQ("applied", apply());
    // Stands for the packages being put back: the file is unpatched again while the database still
    // lists the patch as installed.
    testutil::writeFile(appConf, "listen = 8080\n");
    // The hook lets settle() ask whether patches are recorded for a release. It is a static shared
    // by the whole process, so it is cleared again right after use.
    OwedSetUp::patchesRecorded = &MUInstalledDB::releaseHasPatches;
    OwedSetUpRecord owed;
    owed.entries.resize(1);
    OwedSetUpRecord::Entry& tarnix = owed.entries[0];
    tarnix.product = "tarnix";
    tarnix.id = "tarnix-10.1";
    tarnix.name = "Tarnix 10.1";
    tarnix.version = "10.1";
    // The owed action runs the command `true`, which succeeds without changing anything; the case
    // is about what remains owed after it.
    tarnix.actions = {{"execute", 0, "true"}};
    owed.write();
    std::vector<std::string> said;
    OwedSetUp::settle(debs->repo, said);
    OwedSetUp::patchesRecorded = nullptr;
    EXPECT_EQ(said.size(), 2u);
    // The set-up has been done, yet the record stays on disk because the release has recorded
    // patches that must be applied again.
    EXPECT_TRUE(fileops::exists(OwedSetUpRecord::fileName())) << "the patches are owed";

    testutil::LogCapture log(3);
    auto owedNow = [](testutil::LoadRun& run) {
        return std::string(run.patches.isNeedPatch() ? "owed" : "none");
    };
    // Both answers come from one process: the patch is owed before apply() and no longer owed
    // after it, without a reload.
    EXPECT_EQ("owed, then none", session({}, [&](testutil::LoadRun& run) {
                  const std::string before = owedNow(run);
                  run.patches.apply(nullptr, &debs->repo);
                  return before + ", then " + owedNow(run);
              }));
    // No flag was given: the log says why the installed patch was taken again.
    const std::string text = log.text();
    EXPECT_TRUE(contains(text, "DEBUG: accept patch tarnix-10.1~patch1 because its release's set-up was owed.\n"))
        << text;
    EXPECT_FALSE(contains(text, "force_reinstall")) << text;
    EXPECT_EQ("listen = 8443\n", testutil::readFile(appConf));
    EXPECT_FALSE(fileops::exists(OwedSetUpRecord::fileName()));
    // A further process finds neither a record nor an unapplied patch, so the patch is reapplied
    // once and not on each run.
    EXPECT_EQ("none", session({}, owedNow));
}

// Patches of every loaded product are prepared before the first one is applied. The tarnix patch
// is sound, but the unknown owner in the vemdo patch stops the run while both files are still
// untouched.
TEST_F(PatchManager, APrepareFailureInTheSecondProductReplacesNothing) {
    withVemdo("vemdo/debian12/patches-bad-owner.xml");
    testutil::LogCapture log(3);
    const std::string result = apply();
    EXPECT_EQ("error: error during prepare patch vemdo-4.1~patch1\n"
              "User named 'nosuchuser' is not exists in this system.\n",
              result);
    EXPECT_EQ("listen = 8080\n", testutil::readFile(appConf));
    EXPECT_EQ("4.1-1\n", testutil::readFile(vemdoFile));
    EXPECT_FALSE(fileops::exists(serviceCalls));
    // session() calls finish() here too, and with no patch applied there is still no database
    // file.
    EXPECT_FALSE(fileops::exists(dbFile));
    EXPECT_FALSE(contains(log.text(), "Patches were installed successfully."));
}

TEST_F(PatchManager, AnApplyFailureKeepsTheEarlierPatchRecordedAndDoesNotRestart) {
    withVemdo("vemdo/debian12/patches.xml");
    // The second product's directory cannot take the replacement's temporary file.
    const std::string dir = "/opt/vantrell-fixture/vemdo";
    ASSERT_EQ(0, ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr)) << std::strerror(errno);
    // A read-only mount lets prepare() pass and makes apply() fail, which is the point: tarnix is
    // patched first, then vemdo fails.
    ASSERT_EQ(0, ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr));
    testutil::LogCapture log(3);
    const std::string result = apply();
    ::umount2(dir.c_str(), MNT_DETACH);
    // Only the leading line is looked for; the text may go on with the reason the item gave.
    EXPECT_TRUE(contains(result, "error: can't apply patch vemdo-4.1~patch1\n")) << result;
    EXPECT_EQ("listen = 8443\n", testutil::readFile(appConf));
    EXPECT_EQ("4.1-1\n", testutil::readFile(vemdoFile));
    // finish() wrote the patch applied before the failure, and only that one.
    const std::string db = testutil::readFile(dbFile);
    EXPECT_TRUE(contains(db, "<product id=\"tarnix\" version=\"10.1\">")) << db;
    EXPECT_FALSE(contains(db, "vemdo")) << db;
    // The service is not restarted even though the tarnix file was replaced: the restart comes
    // only after a run in which no patch failed.
    EXPECT_FALSE(fileops::exists(serviceCalls));
    EXPECT_FALSE(contains(log.text(), "Patches were installed successfully."));
}

TEST_F(PatchManager, RestartsTheFirstServiceScriptThereIs) {
    // A private /usr/local/etc for the second script.
    ASSERT_EQ(0, ::mount("vn-local-etc", "/usr/local/etc", "tmpfs", 0, "mode=0755")) << std::strerror(errno);
    struct Row {
        const char* what;
        bool initd;
        bool rcd;
        std::string calls;
    };
    // The init.d script wins when both exist, the rc.d one is used only in its absence, and having
    // neither is no error. Each script writes its own word, so the calls file shows which of them
    // ran.
    const std::vector<Row> table = {
        {"both", true, true, "init.d restart\n"},
        {"rc.d only", false, true, "rc.d restart\n"},
        {"neither", false, false, ""},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        // The target keeps its patched content from one row to the next. Removing the database is
        // what makes the patch count as not installed, so that apply() has work to do and reaches
        // the restart.
        fileops::remove_all("/root/.vantrell");
        fileops::remove(serviceCalls);
        // SetUp has already installed a script here, so rows without one need it removed.
        fileops::remove("/etc/init.d/nvo");
        fileops::remove("/usr/local/etc/rc.d/nvo.sh");
        if (row.initd) writeScript("/etc/init.d/nvo", "echo init.d \"$@\" >> " + serviceCalls + "\n");
        // A failing script changes nothing: its status is not looked at.
        if (row.rcd) writeScript("/usr/local/etc/rc.d/nvo.sh", "echo rc.d \"$@\" >> " + serviceCalls + "\nexit 3\n");
        testutil::LogCapture log(3);
        EXPECT_EQ("applied", apply());
        // No script means no calls file, which is compared as an empty text.
        EXPECT_EQ(row.calls, fileops::exists(serviceCalls) ? testutil::readFile(serviceCalls) : "");
        EXPECT_TRUE(contains(log.text(), "Patches were installed successfully.\n"));
    }
    ::umount2("/usr/local/etc", MNT_DETACH);
}

// Product p1 read for release 2.0: its patches wait while 2.1 is loaded, and while nothing of
// p1 is loaded at all.
TEST_F(PatchManager, PatchesOfAnotherReleaseVersionOrOfAnUnloadedProductAreSkipped) {
    testutil::TempDir source;
    // The empty package element is enough for a patch to be accepted; it simply has no items,
    // hence the "[]" in the summary.
    testutil::writeFile(source / "p1.xml",
                        "<patches><product id=\"p1\" version=\"2.0\"><patch version=\"1\" timestamp=\"t\"><package/>"
                        "</patch></product></patches>");
    FileFetcher local(source.path() + "/", target / "local");
    auto product = std::make_shared<Product>("p1", "P1", std::vector<std::vector<std::string>>{{"p1-key"}});
    auto read = std::make_shared<Release>(product, "p1-2.0", "P1 2.0", "2.0", "1.0");
    auto readBuild = std::make_shared<Build>(read, "Linux", "Debian", "12", "x86_64", "", "", "", "");
    readBuild->patches = {"p1.xml"};
    auto loaded = std::make_shared<Release>(product, "p1-2.1", "P1 2.1", "2.1", "1.0");
    auto loadedBuild = std::make_shared<Build>(loaded, "Linux", "Debian", "12", "x86_64", "", "", "", "");

    testutil::LogCapture log(3);
    // Declared before the manager, which keeps a pointer to it, and so destroyed after it.
    ComponentManager components;
    MicroUpdateManager manager(&local, &components);
    manager.loadBuildPatches(readBuild);
    EXPECT_EQ("p1-2.0~patch1 t []", summary(manager));
    // No component of p1 is loaded yet, so the patch read for 2.0 has nothing to apply to and is
    // skipped.
    EXPECT_FALSE(manager.isNeedPatch());
    // Now p1 is loaded, but as 2.1. The product matches and the release version does not, so the
    // same patch is skipped for the other reason. Both messages are looked up in one log below.
    components.nodes.push_back(components.arena()->make(loadedBuild, "base", "P1 base", "", {}));
    EXPECT_FALSE(manager.isNeedPatch());
    manager.finish();
    const std::string text = log.text();
    EXPECT_TRUE(contains(text,
                         "Skipping installation of patches for the product p1-2.0because components for this product "
                         "is not loaded.\n"))
        << text;
    EXPECT_TRUE(contains(text, "Skip patches for product p1-2.0because loaded components for release version 2.1\n"))
        << text;
}

TEST_F(PatchManager, RecordingTheSelectedReleasesLeavesOlderVersionsOut) {
    ASSERT_TRUE(fileops::create_directory("/root/.vantrell"));
    // The database starts with one recorded patch for p1 9.0, an older version than the release
    // selected below.
    testutil::writeFile(dbFile,
                        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<patches>\n"
                        "    <product id=\"p1\" version=\"9.0\">\n        <patch version=\"3\" timestamp=\"t\" />\n"
                        "    </product>\n</patches>\n");
    catalogue->deselectAll();
    auto product = std::make_shared<Product>("p1", "P1", std::vector<std::vector<std::string>>{{"p1-key"}});
    auto release = std::make_shared<Release>(product, "p1-9.5", "P1 9.5", "1:9.5-2", "9.0");
    // Selected by hand and added to the catalogue's list after deselectAll(), so p1 9.5 is the
    // only selected release the manager finds.
    release->selected = true;
    catalogue->getReleases().push_back(release);
    // Epoch and revision are dropped from the release version, so "1:9.5-2" is entered as 9.5. In
    // memory the 9.0 entry is still there beside it.
    EXPECT_EQ("entries=p1 9.0,p1 9.5,", testutil::inChild([&] {
                  ComponentManager components;
                  FileFetcher unused(server.url("products.inf3"), target / "download");
                  MicroUpdateManager manager(&unused, &components);
                  manager.cleanInstalledMUDB(catalogue.get());
                  std::string out = "entries=";
                  for (const MUInstalledDB::Entry& e : MUInstalledDB::instance().getEntries())
                      out += e.id + " " + e.version + ",";
                  manager.finish();
                  return out;
              }));
    // Neither entry reaches the file: 9.0 is left out as older than the selected version, and 9.5
    // has no patches yet. The root element is written even when it is empty.
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<patches />\n",
              testutil::readFile(dbFile));
}

// A manager dropped without finish() still saves what it applied; a save that fails there is
// logged, never raised.
TEST_F(PatchManager, TheDestructorSavesWithoutRaising) {
    testutil::LogCapture log(3);
    EXPECT_EQ("saved", testutil::inChild([&] {
                  {
                      ComponentManager components;
                      FileFetcher unused(server.url("products.inf3"), target / "download");
                      // Destroyed at the end of this block without finish(), so the check for the
                      // file below sees what the destructor saved.
                      MicroUpdateManager manager(&unused, &components);
                      MUInstalledDB::instance().ensureProduct("p1", "1.0");
                      MUPatch patch("p1", "1.0", "2", "t");
                      MUInstalledDB::instance().setInstalled(patch);
                  }
                  return std::string(fileops::exists(dbFile) ? "saved" : "not saved");
              }));
    // /root/.vantrell as a file: the directory cannot be made.
    fileops::remove_all("/root/.vantrell");
    // An ordinary file now occupies the directory's path, so the save cannot succeed, whatever
    // rights the test runs with.
    testutil::writeFile("/root/.vantrell", "");
    EXPECT_EQ("not raised", testutil::inChild([&] {
                  // The manager lives inside the try block, so its destructor, and with it the
                  // failing save, runs before "not raised" can be returned.
                  try {
                      ComponentManager components;
                      FileFetcher unused(server.url("products.inf3"), target / "download");
                      MicroUpdateManager manager(&unused, &components);
                      MUPatch patch("p1", "1.0", "2", "t");
                      MUInstalledDB::instance().setInstalled(patch);
                  } catch (...) {
                      return std::string("raised");
                  }
                  return std::string("not raised");
              }));
    // Shows that the save was really attempted and its failure reported; "not raised" alone would
    // also hold if nothing had been tried.
    EXPECT_TRUE(contains(log.text(), "Can't save the installed patches database: ")) << log.text();
}

}  // namespace microupdatemanagersandboxtest
