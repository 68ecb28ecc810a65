// A run stopped while dpkg works leaves the release's packages installed by dpkg's own call;
// their set-up (the POST actions) must then be done by a later run, never lost: not by a run
// from another source, nor after a host update, nor for a name of a legacy encoding. The real
// program, apt-get and dpkg in the namespace helper, against the update source (served on
// 127.0.0.1): the preinst of slowfix's one package (and of slowdep's) works until the test lets
// it go, and the POST action of its one component appends a line to a file.
#include <signal.h>
#include <sys/types.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/ChildCommand.h"
#include "common/XmlReader.h"
#include "support/FixtureHost.h"
#include "support/FixtureServers.h"
#include "support/OwedSetUpHost.h"
#include "support/SlowFixture.h"
#include "support/TestUtil.h"
#include "support/TmuxSession.h"
#include "support/UpdateSource.h"
#include "support/WebModeRun.h"
#include "webui/WebUiTransport.h"
#include "webui/WebWizardHarness.h"
#include "webui/summaryPage.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace owedsetup {

namespace fs = std::filesystem;

using namespace testutil::owedsetuphost;
using testutil::count;
using testutil::testNameOf;
using testutil::slowfix::preinstRelease;
using testutil::slowfix::preinstStarted;
const std::string& postDone = testutil::slowfix::postActionDone;

std::string leftToNextRun(const std::string& name) {
    return "The packages of " + name +
           " are installed, but its set-up is not done yet: the next installation or upgrade run does it first, "
           "whatever it installs and from whichever update source, as long as these packages stay installed.";
}
std::string owedPending(const std::string& name) {
    return "The set-up of " + name + " was left undone by an earlier run: the next install or upgrade run does it.";
}
std::string stoppedOwed(const std::string& name) {
    return "The set-up of " + name +
           " was stopped before it was done. It stays owed: the next installation or upgrade run does it first.";
}
// `way`: how the user's face puts the missing packages in place.
std::string cannotRunYet(const std::string& name,
                         const std::string& way = "install the release again, and that run installs them and does it.") {
    return "The set-up of " + name +
           " that an earlier run left undone cannot be run yet: not all of its packages are installed. It stays "
           "owed: " +
           way + " To give it up instead, delete its release element from " + record +
           ", which also names the commands it would run.";
}
std::string cannotRunYetOnTheWeb(const std::string& name) {
    return cannotRunYet(name, "choose \"Add Components\" and install the release's components that are not "
                              "installed, and that installation installs them and does it.");
}
const std::string slowfix = "Slow fixture 1.0";
const std::string unreadable = "The record of owed set-ups " + record +
                               " cannot be read. Move the file aside to go on: what can be read of it names the "
                               "releases";
// stepfix's steps, halffix's POST actions (see make-update-source).
const std::string steps = "/var/lib/vantrell-fixture/stepfix-steps";
const std::string halfPosts = "/var/lib/vantrell-fixture/halffix-post";

// Web mode's release list once it no longer waits for an earlier run.
std::string releasesOnceNoLongerWaiting() {
    std::string releases;
    EXPECT_TRUE(testutil::waitUntil(
        [&] {
            releases = WebUiTransport(0).request(testutil::webCommand("get_releases_list"));
            return !contains(releases, "<waiting />");
        },
        30))
        << releases;
    return releases;
}

// Lets the held preinst of a killed run go on, waits until its apt-get and dpkg have ended,
// and gives web mode's release list once it no longer waits for them.
std::string releasesOnceTheEarlierRunHasEnded() {
    testutil::writeFile(preinstRelease, "");
    EXPECT_TRUE(testutil::waitUntil([] { return !running("apt-get") && !running("dpkg"); }, 60));
    return releasesOnceNoLongerWaiting();
}

// The files by which a run's apt-get and dpkgLockHolder(lockNow, locked) take turns.
const std::string lockNow = "/tmp/vn-lock-now", locked = "/tmp/vn-locked";

// A directory to put first on PATH: its apt-get, once the run has refreshed its package lists
// (or, with `installed`, once it has installed packages for the first time: the bootstrap
// packages of a package step), lets dpkgLockHolder(lockNow, locked) take dpkg's lock and waits
// until it holds it.
std::string aptGetThatLetsTheLockBeTaken(bool installed = false) {
    const std::string wrapper = "/tmp/vn-lock-wrapper";
    fs::create_directories(wrapper);
    testutil::writeFile(wrapper + "/apt-get",
                        "#!/bin/sh\n/usr/bin/apt-get \"$@\"; status=$?\n"
                        "case \"$*\" in *--just-print*) ;; " + std::string(installed ? "*\" install \"*" : "*update*") +
                            ") if [ ! -e " + lockNow + " ]; then touch " + lockNow +
                            "; i=0; while [ ! -e " + locked + " ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); "
                            "done; fi ;; esac\nexit $status\n");
    ::chmod((wrapper + "/apt-get").c_str(), 0755);
    return wrapper;
}

class OwedSetUp : public testutil::OwedSetUpHost {
protected:
    void SetUp() override {
        testutil::OwedSetUpHost::SetUp();
        for (const std::string& gone : {steps, halfPosts}) fs::remove(gone);
    }

    // The install of `arguments`, ended by `signal` while the preinst works; returns once the run
    // and every package tool have ended, with the run's error output.
    std::string stopTheInstallInThePreinst(int signal, const std::vector<std::string>& arguments) {
        webwizard::WizardProgram run(arguments, environment(), "/");
        EXPECT_TRUE(testutil::waitUntil([] { return ::access(preinstStarted.c_str(), F_OK) == 0; }, 120))
            << "the preinst never began\n"
            << run.diagnostics();
        EXPECT_EQ(::kill(run.pid(), signal), 0);
        if (signal != SIGKILL) {
            EXPECT_TRUE(
                testutil::waitUntil([] { return contains(testutil::readFile(logPath), "Waiting for dpkg (pid "); }, 20))
                << testutil::readFile(logPath);
        }
        testutil::writeFile(preinstRelease, "");
        EXPECT_TRUE(testutil::waitUntil([&] { return run.ended(); }, 60)) << run.diagnostics();
        EXPECT_TRUE(testutil::waitUntil([] { return !running("apt-get") && !running("dpkg"); }, 60));
        if (signal != SIGKILL) {
            EXPECT_EQ(run.status, 1) << run.diagnostics();
        }
        EXPECT_FALSE(fs::exists(postDone));
        EXPECT_TRUE(fs::exists(record));
        fs::remove(preinstStarted);
        return run.errorOutput();
    }
    std::string stopTheInstallInThePreinst(int signal) { return stopTheInstallInThePreinst(signal, commandLine()); }

    // The install, its installer killed alone while the preinst works, which goes on.
    void killTheInstallInThePreinst() {
        webwizard::WizardProgram killed(commandLine(), environment(), "/");
        ASSERT_TRUE(testutil::waitUntil([] { return ::access(preinstStarted.c_str(), F_OK) == 0; }, 120))
            << killed.diagnostics();
        ASSERT_EQ(::kill(killed.pid(), SIGKILL), 0);
        ASSERT_TRUE(testutil::waitUntil([&] { return killed.ended(); }, 30));
    }

    // The install of `arguments`, stopped while its package step waits for dpkg's lock: it ends
    // without putting anything in place, its record written. The lock is taken once the run has
    // refreshed its package lists (an apt-get first on PATH lets it be taken then): a lock held
    // when the run starts holds it back before it records anything.
    void stopTheInstallInTheLockWait(const std::vector<std::string>& arguments) {
        const std::string wrapper = aptGetThatLetsTheLockBeTaken();
        testutil::Background holder(dpkgLockHolder(lockNow, locked));
        std::map<std::string, std::string> env = environment();
        env["PATH"] = wrapper + ":" + env["PATH"];
        webwizard::WizardProgram run(arguments, env, "/");
        ASSERT_EQ(holder.readLine(120), "locked") << run.diagnostics();
        EXPECT_TRUE(testutil::waitUntil(
            [] { return contains(testutil::readFile(logPath), "The package database is locked by python3"); }, 120))
            << run.diagnostics();
        EXPECT_EQ(::kill(run.pid(), SIGINT), 0);
        EXPECT_TRUE(testutil::waitUntil([&] { return run.ended(); }, 60)) << run.diagnostics();
        EXPECT_EQ(run.status, 1) << run.diagnostics();
        EXPECT_FALSE(contains(run.errorOutput(), "set-up is not done")) << run.errorOutput();
        holder.stop(SIGKILL);
        EXPECT_TRUE(fs::exists(record));
        for (const std::string& gone : {wrapper, lockNow, locked}) fs::remove_all(gone);
    }

    // The next command-line install of `arguments`: it sets up what the stopped run installed,
    // once, and says so.
    void expectTheNextRunSetsUp(const std::vector<std::string>& arguments, const std::string& name = slowfix) {
        const testutil::RunResult next = runToTheEnd(arguments);
        EXPECT_EQ(next.status, 0) << next.err;
        EXPECT_TRUE(contains(next.err, runningOwed(name) + "\n" + owedDone(name) + "\n"))
            << next.err << testutil::readFile(logPath);
        EXPECT_EQ(testutil::readFile(postDone), "post\n");
        EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
    }
    void expectTheNextRunSetsUp() {
        expectTheNextRunSetsUp(commandLine());
        EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "ii 1.0-1");
    }

    void expectAHalfFailedInstallToBeSetUpOnce(const std::string& catalogue, const std::string& posts,
                                               bool askTheWebEngine);
};

// SIGINT lets apt-get finish: dpkg installs the package, the run ends stopped and says which
// release's set-up is owed and what does it. A listing then only says so (on the terminal,
// never in its XML document); the next install run, which finds nothing left to install, does
// the set-up first.
TEST_F(OwedSetUp, AnInterruptInThePreinstLeavesTheSetUpToTheNextCommandLineRun) {
    const std::string stopped = stopTheInstallInThePreinst(SIGINT);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(contains(stopped, leftToNextRun(slowfix) + "\n")) << stopped;
    EXPECT_FALSE(contains(stopped, "POST actions")) << stopped;
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "ii 1.0-1");

    const std::string before = testutil::readFile(record);
    const testutil::RunResult listing = runToTheEnd(commandLine({"--show-components", "--enable-xml-output"}));
    EXPECT_EQ(listing.status, 0) << listing.err;
    EXPECT_TRUE(contains(listing.err, owedPending(slowfix))) << listing.err;
    EXPECT_FALSE(contains(listing.out, owedPending(slowfix)));
    TiXmlDocument document;
    XmlReader reader;
    EXPECT_TRUE(reader.parse(document, listing.out)) << reader.errorText() << "\n" << listing.out;
    EXPECT_EQ(listing.out.compare(0, 5, "<?xml"), 0) << listing.out;
    EXPECT_FALSE(fs::exists(postDone));
    EXPECT_EQ(testutil::readFile(record), before);

    expectTheNextRunSetsUp();
}

// A run killed outright says nothing; the record written before the package step stands for
// it, and dpkg's work is completed by the next run before the set-up.
TEST_F(OwedSetUp, AKillInThePreinstLeavesTheSetUpToTheNextCommandLineRun) {
    stopTheInstallInThePreinst(SIGKILL);
    ASSERT_FALSE(HasFatalFailure());
    expectTheNextRunSetsUp();
}

// The console wizard does the owed set-up as soon as it has read the catalogue, before the
// user chooses anything, and says so on a page that waits for the user.
TEST_F(OwedSetUp, AnInterruptInThePreinstLeavesTheSetUpToTheNextConsoleWizard) {
    stopTheInstallInThePreinst(SIGINT);
    ASSERT_FALSE(HasFatalFailure());

    bool passed = false;
    const std::unique_ptr<testutil::TmuxSession> started = startTheConsoleWizard(passed);
    ASSERT_TRUE(passed);
    testutil::TmuxSession& wizard = *started;
    ASSERT_TRUE(wizard.waitForNextSaid(runningOwed(slowfix), 60)) << wizard.screen();
    ASSERT_TRUE(wizard.waitForNextSaid(owedDone(slowfix), 60)) << wizard.screen();
    // The page waits: the releases page does not clear it away.
    ASSERT_TRUE(wizard.waitForRead(60)) << wizard.screen();
    EXPECT_FALSE(contains(wizard.screen(), "Product versions")) << wizard.screen();
    // Each line once, said as the set-up went.
    EXPECT_EQ(count(wizard.said(), runningOwed(slowfix)), 1u) << wizard.screen();
    EXPECT_EQ(count(wizard.said(), owedDone(slowfix)), 1u) << wizard.screen();
    EXPECT_TRUE(contains(wizard.visible(), owedDone(slowfix))) << wizard.visible();
    EXPECT_EQ(testutil::readFile(postDone), "post\n");
    EXPECT_FALSE(fs::exists(record));
    wizard.pressKey("Enter");
    ASSERT_TRUE(wizard.waitForNext("Product versions", 60)) << wizard.screen();
    const std::string missing = wizard.answer("Select an action [N]:", "Q");
    EXPECT_TRUE(missing.empty()) << missing;
    EXPECT_EQ(wizard.waitForExit(60), 0) << wizard.screen();
}

// The web engine does it when it first reads the catalogue, at the pages' first request, and
// the release list that follows carries what it did, for the page to show.
TEST_F(OwedSetUp, AnInterruptInThePreinstLeavesTheSetUpToTheNextWebEngine) {
    stopTheInstallInThePreinst(SIGINT);
    ASSERT_FALSE(HasFatalFailure());

    const std::unique_ptr<webwizard::WizardProgram> engine = startTheWebEngine();
    ASSERT_EQ(::access(engineSocket.c_str(), F_OK), 0);
    const std::string releases = WebUiTransport(0).request(testutil::webCommand("get_releases_list"));
    EXPECT_TRUE(contains(releases, "slowfix-1.0")) << releases;
    EXPECT_TRUE(contains(releases, "<vantrell status=\"warning\">")) << releases;
    EXPECT_TRUE(contains(releases, "<warning>" + runningOwed(slowfix) + "</warning>")) << releases;
    EXPECT_TRUE(contains(releases, "<warning>" + owedDone(slowfix) + "</warning>")) << releases;
    // Said once: the next list is the plain one.
    const std::string again = WebUiTransport(0).request(testutil::webCommand("get_releases_list"));
    EXPECT_FALSE(contains(again, "<warning>")) << again;
    EXPECT_EQ(testutil::readFile(postDone), "post\n");
    EXPECT_FALSE(fs::exists(record));
    EXPECT_TRUE(contains(testutil::readFile(logPath), runningOwed(slowfix))) << testutil::readFile(logPath);
    EXPECT_TRUE(testutil::sendWebExit());
    EXPECT_TRUE(testutil::waitUntil([&] { return engine->ended(); }, 60)) << engine->diagnostics();
}

// An administrator installs a second product from a source that does not list the first right
// after the first one's install was stopped: that run sets the first one up from the record
// alone, before its own package step, then does its own; a later run from the first one's
// source finds nothing owed.
TEST_F(OwedSetUp, ARunFromAnotherSourceDoesTheSetUpFirst) {
    stopTheInstallInThePreinst(SIGINT);
    ASSERT_FALSE(HasFatalFailure());

    const testutil::RunResult other =
        runToTheEnd(commandLine({"--install-everything"}, "tarnix", "products.inf3"));
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_TRUE(contains(other.err, runningOwed(slowfix) + "\n" + owedDone(slowfix) + "\n")) << other.err;
    EXPECT_FALSE(contains(other.err, "no longer in the catalogue")) << other.err;
    EXPECT_TRUE(fs::exists("/var/lib/vantrell-fixture/hostname-check")) << "tarnix's own set-up ran";
    EXPECT_EQ(testutil::readFile(postDone), "post\n");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);

    const testutil::RunResult again = runToTheEnd(commandLine());
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_FALSE(contains(again.err, "set-up")) << again.err;
    EXPECT_EQ(testutil::readFile(postDone), "post\n");
}

// The record names the release's own packages: apt's plan also held a package no component names,
// which a host update then replaces with a later version. The set-up is still done.
TEST_F(OwedSetUp, AHostUpdateOfADependencyLeavesTheSetUpDue) {
    const std::vector<std::string> slowdep = commandLine({"--install-everything"}, "slowdep", "products-slowdep.inf3");
    stopTheInstallInThePreinst(SIGINT, slowdep);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(dpkgState("vantrell-fixture-slowlib"), "ii 1.0-1");

    const testutil::RunResult update = testutil::run(
        {"/usr/bin/dpkg", "-i", root + "/slowdep/debian12/later/vantrell-fixture-slowlib_1.1-1_all.deb"});
    ASSERT_EQ(update.status, 0) << update.out << update.err;
    EXPECT_EQ(dpkgState("vantrell-fixture-slowlib"), "ii 1.1-1");

    expectTheNextRunSetsUp(slowdep, "Slow dependent fixture 1.0");
    EXPECT_EQ(dpkgState("vantrell-fixture-slowdep"), "ii 1.0-1");
}

// A release and a component named in a description declared ISO-8859-1, whose POST action's
// command holds such a byte too: the record keeps them, and the next run reads it and sets the
// release up.
TEST_F(OwedSetUp, AReleaseNamedInALegacyEncodingIsSetUpByTheNextRun) {
    testutil::UpdateSourceCopy copy;
    for (const char* file : {"slowfix/product.inf3", "slowfix/debian12/build.inf3"}) {
        std::string text = testutil::readFile(copy.path() + "/" + file);
        auto replace = [&](const std::string& from, const std::string& to) {
            size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from << " in " << file;
            for (; at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
        };
        replace("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"");
        if (!contains(file, "build")) {
            replace("name=\"Slow fixture 1.0\"", "name=\"Slow caf\xE9 1.0\"");
        } else {
            replace("name=\"Slow fixture\"", "name=\"Slow caf\xE9\"");
            replace("<component name=\"base\"", "<component name=\"caf\xE9\"");
            replace("slowfix-post\"/>", "slowfix-post # caf\xE9\"/>");
        }
        testutil::writeFile(copy.path() + "/" + file, text);
    }
    ASSERT_FALSE(HasFatalFailure());
    root = copy.path();
    server.reset(new testutil::HttpServer(root));

    const std::string stopped = stopTheInstallInThePreinst(SIGINT);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(contains(stopped, leftToNextRun("Slow caf\xE9 1.0"))) << stopped;
    EXPECT_TRUE(contains(testutil::readFile(record), "caf\xE9")) << "kept byte for byte";
    expectTheNextRunSetsUp(commandLine(), "Slow caf\xE9 1.0");
}

// Stopped while it waits for dpkg's lock, the run put nothing in place: no listing promises a
// set-up, and the next install runs the POST action in its normal place, once.
TEST_F(OwedSetUp, ARunStoppedBeforeItsPackageStepOwesNothingYet) {
    testutil::writeFile(preinstRelease, "");
    stopTheInstallInTheLockWait(commandLine());
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "");

    const testutil::RunResult listing = runToTheEnd(commandLine({"--show-components"}));
    EXPECT_EQ(listing.status, 0) << listing.err;
    EXPECT_FALSE(contains(listing.err, "set-up")) << listing.err;

    const testutil::RunResult next = runToTheEnd(commandLine());
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_FALSE(contains(next.err, "Setting up " + slowfix)) << next.err;
    EXPECT_EQ(testutil::readFile(postDone), "post\n");
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "ii 1.0-1");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
}

// A record that cannot be read stops every install where the administrator looks, naming the
// file and the way on, and is left as it is; once it is moved aside, installs go on.
TEST_F(OwedSetUp, ADamagedRecordNamesTheWayOnInEveryMode) {
    fs::create_directories(fs::path(record).parent_path());
    ::chmod(fs::path(record).parent_path().c_str(), 0700);
    const std::string damaged = "<?xml version=\"1.0\"?>\n<owed-setup>\n  <release product=\"slowfix\"";
    testutil::writeFile(record, damaged);
    ::chmod(record.c_str(), 0600);
    testutil::writeFile(preinstRelease, "");

    const testutil::RunResult line = runToTheEnd(commandLine());
    EXPECT_EQ(line.status, 1) << line.out << line.err;
    EXPECT_TRUE(contains(line.out, unreadable)) << line.out;
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "") << "nothing was installed";

    {
        bool passed = false;
        const std::unique_ptr<testutil::TmuxSession> started = startTheConsoleWizard(passed);
        ASSERT_TRUE(passed);
        testutil::TmuxSession& wizard = *started;
        // The closing error is wider than the terminal: broken at words.
        EXPECT_TRUE(wizard.waitForNextSaid(unreadable, 60)) << wizard.screen();
        EXPECT_EQ(wizard.waitForExit(60), 1) << wizard.screen();
    }

    {
        const std::unique_ptr<webwizard::WizardProgram> engine = startTheWebEngine();
        ASSERT_EQ(::access(engineSocket.c_str(), F_OK), 0);
        const std::string releases = WebUiTransport(0).request(testutil::webCommand("get_releases_list"));
        EXPECT_TRUE(contains(releases, "status=\"error\"")) << releases;
        EXPECT_TRUE(contains(releases, unreadable)) << releases;
        EXPECT_TRUE(testutil::sendWebExit());
        EXPECT_TRUE(testutil::waitUntil([&] { return engine->ended(); }, 60)) << engine->diagnostics();
    }
    EXPECT_EQ(testutil::readFile(record), damaged);

    fs::rename(record, record + ".damaged");
    const testutil::RunResult after = runToTheEnd(commandLine());
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(testutil::readFile(postDone), "post\n");
}

// An administrator's own package owns the file of one of halffix's four packages: dpkg refuses
// to unpack that one ("trying to overwrite"), and the install fails with the others unpacked,
// the release's set-up owed. Once the administrator removes that package, the same install
// completes the others, installs the fourth and sets the release up: each owed POST action runs
// once, also the fourth component's own, which the run then owes itself.
void OwedSetUp::expectAHalfFailedInstallToBeSetUpOnce(const std::string& catalogue, const std::string& posts,
                                                     bool askTheWebEngine) {
    const std::string half = "Half fixture 1.0";
    const std::vector<std::string> install = commandLine({"--install-everything"}, "halffix", catalogue);
    const testutil::RunResult admin =
        testutil::run({"/usr/bin/dpkg", "-i", root + "/halffix/debian12/admin/site-local-half_1.0-1_all.deb"});
    ASSERT_EQ(admin.status, 0) << admin.out << admin.err;

    const testutil::RunResult failed = runToTheEnd(install);
    EXPECT_EQ(failed.status, 1) << failed.out << failed.err;
    EXPECT_TRUE(contains(testutil::readFile(logPath), "trying to overwrite '/opt/vantrell-fixture/half-d/version'"))
        << testutil::readFile(logPath);
    EXPECT_NE(dpkgState("vantrell-fixture-half-a"), "") << "unpacked";
    EXPECT_NE(dpkgState("vantrell-fixture-half-d"), "ii 1.0-1");
    EXPECT_FALSE(fs::exists(halfPosts));
    EXPECT_TRUE(fs::exists(record));

    if (askTheWebEngine) {
        // The web wizard offers no install of the installed product, only its components that
        // are not installed: its line names that way.
        const std::unique_ptr<webwizard::WizardProgram> engine = startTheWebEngine(catalogue);
        ASSERT_EQ(::access(engineSocket.c_str(), F_OK), 0);
        const std::string releases = WebUiTransport(0).request(testutil::webCommand("get_releases_list"));
        TiXmlDocument answer;
        answer.Parse(releases.c_str());
        ASSERT_TRUE(answer.RootElement()) << releases;
        std::vector<std::string> warnings;
        for (const TiXmlElement* w = answer.RootElement()->FirstChildElement("warning"); w;
             w = w->NextSiblingElement("warning"))
            warnings.push_back(w->GetText() ? w->GetText() : "");
        EXPECT_EQ(warnings, std::vector<std::string>{cannotRunYetOnTheWeb(half)}) << releases;
        // What the summary page offers for the product (the catalogue's other one is not installed).
        const TiXmlElement* products = answer.RootElement()->FirstChildElement("products");
        ASSERT_TRUE(products) << releases;
        std::string rows;
        unsigned operations = 0;
        for (const TiXmlElement* p = products->FirstChildElement("product"); p; p = p->NextSiblingElement("product"))
            if (p->Attribute("id") && std::string(p->Attribute("id")) == "halffix") renderSummaryRow(p, rows, operations);
        EXPECT_FALSE(rows.empty()) << releases;
        EXPECT_EQ(operations, unsigned(addComponentsOperation)) << releases;
        EXPECT_TRUE(testutil::sendWebExit());
        EXPECT_TRUE(testutil::waitUntil([&] { return engine->ended(); }, 60)) << engine->diagnostics();
        EXPECT_TRUE(fs::exists(record));
    }

    const testutil::RunResult removed = testutil::run({"/usr/bin/dpkg", "-r", "site-local-half"});
    ASSERT_EQ(removed.status, 0) << removed.out << removed.err;
    const testutil::RunResult next = runToTheEnd(install);
    EXPECT_EQ(next.status, 0) << next.out << next.err;
    for (const char* c : {"a", "b", "c", "d"})
        EXPECT_EQ(dpkgState(std::string("vantrell-fixture-half-") + c), "ii 1.0-1") << c;
    EXPECT_EQ(fs::exists(halfPosts) ? testutil::readFile(halfPosts) : "", posts) << next.err;
    // Before its package step the run says why it cannot set the release up yet; after it, it
    // does.
    EXPECT_TRUE(contains(next.err, cannotRunYet(half) + "\n")) << next.err;
    EXPECT_TRUE(contains(next.err, runningOwed(half) + "\n" + owedDone(half) + "\n")) << next.err;
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
}

TEST_F(OwedSetUp, AHalfFailedInstallIsSetUpOnceTheSameInstallCompletesIt) {
    expectAHalfFailedInstallToBeSetUpOnce("products-half.inf3", "post a\n", true);
}

TEST_F(OwedSetUp, AHalfFailedInstallIsSetUpOnceAlsoWithAPostActionOfTheMissingPackagesComponent) {
    expectAHalfFailedInstallToBeSetUpOnce("products-half-d.inf3", "post a\npost d\n", false);
}

// 1.0.0 stopped while dpkg works, then the upgrade to 2.0.0 from a source that does not offer
// 1.0.0: 1.0.0's set-up runs first, then 2.0.0's PREP action, package step and POST action.
TEST_F(OwedSetUp, AStoppedReleaseIsSetUpBeforeTheUpgradeFromASourceWithoutIt) {
    stopTheInstallInThePreinst(SIGINT, commandLine({"--install-everything"}, "stepfix", "products-step1.inf3"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(testutil::readFile(steps), "prep 1.0.0\nunpack 1.0.0\n");
    EXPECT_EQ(dpkgState("vantrell-fixture-step"), "ii 1.0.0-1");

    const testutil::RunResult upgrade =
        runToTheEnd(commandLine({"--install-everything"}, "stepfix", "products-step2.inf3"));
    EXPECT_EQ(upgrade.status, 0) << upgrade.out << upgrade.err;
    EXPECT_EQ(testutil::readFile(steps), "prep 1.0.0\nunpack 1.0.0\npost 1.0.0\nprep 2.0.0\nunpack 2.0.0\npost 2.0.0\n")
        << upgrade.err;
    EXPECT_TRUE(contains(upgrade.err, runningOwed("Step fixture 1.0.0") + "\n" + owedDone("Step fixture 1.0.0") + "\n"))
        << upgrade.err;
    EXPECT_EQ(dpkgState("vantrell-fixture-step"), "ii 2.0.0-1");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
}

// Both releases stopped while dpkg works, each one's set-up owed (as an earlier version of the
// program left them: it kept 1.0.0's entry through an upgrade from a source without 1.0.0; here
// the upgrade is kept from seeing it). A run from a source that offers both sets both up, 1.0.0
// first.
TEST_F(OwedSetUp, TwoStoppedReleasesOfAProductAreSetUpOldestFirst) {
    stopTheInstallInThePreinst(SIGINT, commandLine({"--install-everything"}, "stepfix", "products-step1.inf3"));
    ASSERT_FALSE(HasFatalFailure());
    const std::string first = testutil::readFile(record);
    fs::remove(record);
    fs::remove(preinstRelease);
    stopTheInstallInThePreinst(SIGINT, commandLine({"--install-everything"}, "stepfix", "products-step2.inf3"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(testutil::readFile(steps), "prep 1.0.0\nunpack 1.0.0\nprep 2.0.0\nunpack 2.0.0\n");
    EXPECT_EQ(dpkgState("vantrell-fixture-step"), "ii 2.0.0-1");
    // One record of both entries, 2.0.0's first.
    const size_t from = first.find("<release ");
    const size_t to = first.rfind("</release>");
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << first;
    std::string both = testutil::readFile(record);
    const size_t end = both.rfind("</owed-setup>");
    ASSERT_NE(end, std::string::npos) << both;
    both.insert(end, first.substr(from, to + std::string("</release>").size() - from) + "\n");
    testutil::writeFile(record, both);
    ::chmod(record.c_str(), 0600);

    const testutil::RunResult next = runToTheEnd(commandLine({"--install-everything"}, "stepfix", "products-step.inf3"));
    EXPECT_EQ(next.status, 0) << next.out << next.err;
    EXPECT_EQ(testutil::readFile(steps),
              "prep 1.0.0\nunpack 1.0.0\nprep 2.0.0\nunpack 2.0.0\npost 1.0.0\npost 2.0.0\n")
        << next.err;
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
}

// 1.0.0 stopped in the lock wait put nothing in place: its entry owes nothing and leaves the
// record, and the install of 2.0.0, which puts the same package in place at a newer version,
// sets up 2.0.0 alone.
TEST_F(OwedSetUp, AReleaseStoppedInTheLockWaitOwesNothingToTheInstallAfterIt) {
    testutil::writeFile(preinstRelease, "");
    stopTheInstallInTheLockWait(commandLine({"--install-everything"}, "stepfix", "products-step1.inf3"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(dpkgState("vantrell-fixture-step"), "");

    const testutil::RunResult next = runToTheEnd(commandLine({"--install-everything"}, "stepfix", "products-step.inf3"));
    EXPECT_EQ(next.status, 0) << next.out << next.err;
    EXPECT_EQ(dpkgState("vantrell-fixture-step"), "ii 2.0.0-1");
    const std::string ran = testutil::readFile(steps);
    EXPECT_FALSE(contains(ran, "post 1.0.0")) << ran;
    EXPECT_EQ(ran.substr(ran.find("prep 2.0.0")), "prep 2.0.0\nunpack 2.0.0\npost 2.0.0\n") << ran;
    EXPECT_FALSE(contains(next.err, "Step fixture 1.0.0")) << next.err;
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
}

// twinfix's only release has slowfix's release id, and the catalogue lists it first: slowfix's
// owed set-up is still done, from the record.
TEST_F(OwedSetUp, TwoProductsSharingAReleaseIdAreEachSetUp) {
    const std::vector<std::string> install = commandLine({"--install-everything"}, "slowfix", "products-twin.inf3");
    stopTheInstallInThePreinst(SIGINT, install);
    ASSERT_FALSE(HasFatalFailure());
    expectTheNextRunSetsUp(install);
}

// A stop while an owed set-up's command runs, made again once the run says that it waits for
// that command, cuts it: the run says that the set-up stays owed, the record keeps it, and the
// next run does it.
TEST_F(OwedSetUp, AStopDuringAnOwedSetUpSaysItStaysOwed) {
    const std::string started = "/tmp/vn-owed-action.started";
    const std::string release = "/tmp/vn-owed-action.release";
    const std::string done = "/var/lib/vantrell-fixture/owed-action";
    for (const std::string& gone : {started, release, done}) fs::remove(gone);
    fs::create_directories(fs::path(record).parent_path());
    ::chmod(fs::path(record).parent_path().c_str(), 0700);
    testutil::writeFile(record,
                        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                        "<owed-setup>\n"
                        "  <release product=\"slowfix\" id=\"slowfix-1.0\" name=\"Owed fixture 1.0\" version=\"1.0\" "
                        "build=\"debian12/build.inf3\">\n"
                        "    <action stage=\"execute\" sequence-order=\"0\" exec-cmd=\"touch " +
                            started + "; while [ ! -e " + release +
                            " ]; do sleep 0.1; done; mkdir -p /var/lib/vantrell-fixture &amp;&amp; echo owed &gt;&gt; " +
                            done +
                            "\" />\n"
                            "  </release>\n"
                            "</owed-setup>\n");
    ::chmod(record.c_str(), 0600);
    const std::string written = testutil::readFile(record);
    testutil::writeFile(preinstRelease, "");
    {
        webwizard::WizardProgram run(commandLine(), environment(), "/");
        EXPECT_TRUE(testutil::waitUntil([&] { return ::access(started.c_str(), F_OK) == 0; }, 120))
            << run.diagnostics();
        EXPECT_EQ(::kill(run.pid(), SIGINT), 0);
        EXPECT_TRUE(testutil::waitUntil([&] { return contains(run.errorOutput(), "Waiting for sh (pid "); }, 30))
            << run.diagnostics();
        EXPECT_EQ(::kill(run.pid(), SIGINT), 0);
        EXPECT_TRUE(testutil::waitUntil([&] { return run.ended(); }, 60)) << run.diagnostics();
        EXPECT_EQ(run.status, 1) << run.diagnostics();
        EXPECT_TRUE(contains(run.errorOutput(), runningOwed("Owed fixture 1.0") + "\n")) << run.errorOutput();
        EXPECT_TRUE(contains(run.errorOutput(), stoppedOwed("Owed fixture 1.0") + "\n")) << run.errorOutput();
    }
    EXPECT_EQ(testutil::readFile(record), written);
    EXPECT_FALSE(fs::exists(done));
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "") << "stopped before its package step";

    testutil::writeFile(release, "");
    const testutil::RunResult next = runToTheEnd(commandLine());
    EXPECT_EQ(next.status, 0) << next.out << next.err;
    EXPECT_TRUE(contains(next.err, runningOwed("Owed fixture 1.0") + "\n" + owedDone("Owed fixture 1.0") + "\n"))
        << next.err;
    EXPECT_EQ(testutil::readFile(done), "owed\n");
    EXPECT_EQ(testutil::readFile(postDone), "post\n");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
}

// The record is written before anything of the host changes, and trusted only in a directory of
// root's own that no one else can write: a run whose record cannot be written or trusted ends
// before its PREP actions, naming the way on.
TEST_F(OwedSetUp, ARunWhoseRecordCannotBeWrittenOrTrustedEndsBeforeItsPrepActions) {
    const std::string dir = fs::path(record).parent_path();
    struct Case {
        const char* title;
        std::function<void()> make;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"a file in the directory's place", [&] { testutil::writeFile(dir, ""); },
         "path " + dir + " exists, but it is not directory"},
        {"a directory others can write to",
         [&] {
             fs::create_directory(dir);
             ::chmod(dir.c_str(), 0777);
         },
         "The directory " + dir + ", where the record of owed set-ups is kept, cannot be trusted"},
    };
    testutil::writeFile(preinstRelease, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fs::remove_all(dir);
        fs::remove(steps);
        c.make();
        const testutil::RunResult run =
            runToTheEnd(commandLine({"--install-everything"}, "stepfix", "products-step1.inf3"));
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        EXPECT_TRUE(contains(run.out + run.err, c.says)) << run.out << run.err;
        EXPECT_FALSE(fs::exists(steps)) << testutil::readFile(steps);
        EXPECT_EQ(dpkgState("vantrell-fixture-step"), "");
    }
    fs::remove_all(dir);
}

// A stop leaves the release's package installed, and the administrator holds it: a held
// package is in place (though the run's own list of installed packages leaves it out), so the
// next install of another product sets the release up, and after the hold is lifted the
// release's own install finds nothing left to do.
TEST_F(OwedSetUp, AHeldPackageOfAStoppedReleaseIsInPlaceForTheNextInstall) {
    stopTheInstallInThePreinst(SIGINT);
    ASSERT_FALSE(HasFatalFailure());
    const testutil::RunResult hold = testutil::run({"/usr/bin/apt-mark", "hold", "vantrell-fixture-slow"});
    ASSERT_EQ(hold.status, 0) << hold.out << hold.err;
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "hi 1.0-1");

    const testutil::RunResult other = runToTheEnd(commandLine({"--install-everything"}, "tarnix"));
    EXPECT_EQ(other.status, 0) << other.err;
    EXPECT_TRUE(contains(other.err, runningOwed(slowfix) + "\n" + owedDone(slowfix) + "\n")) << other.err;
    EXPECT_TRUE(fs::exists("/var/lib/vantrell-fixture/hostname-check")) << "tarnix's own set-up ran";
    EXPECT_EQ(testutil::readFile(postDone), "post\n");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);

    const testutil::RunResult unhold = testutil::run({"/usr/bin/apt-mark", "unhold", "vantrell-fixture-slow"});
    ASSERT_EQ(unhold.status, 0) << unhold.out << unhold.err;
    const testutil::RunResult same = runToTheEnd(commandLine());
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_FALSE(contains(same.err, "set-up")) << same.err;
    EXPECT_EQ(testutil::readFile(postDone), "post\n");
}

// An owed set-up whose command fails is said where the administrator looks (which release, how
// its command ended, that it is not tried again, that the log names the command), never hides
// what the run was asked, and ends the run failed once that is done; it is not owed any more.
// The same on the console wizard's page, which ends failed when the user leaves it, and in the
// web engine's release lists, every one of them, with the catalogue kept.
TEST_F(OwedSetUp, AFailingOwedSetUpIsToldAndTheAskedProductIsStillInstalled) {
    testutil::UpdateSourceCopy copy;
    testutil::replaceInFile(copy.path() + "/slowfix/debian12/build.inf3",
                            "echo post &gt;&gt; /var/lib/vantrell-fixture/slowfix-post",
                            "echo post &gt;&gt; /var/lib/vantrell-fixture/slowfix-post; exit 3");
    ASSERT_FALSE(HasFatalFailure());
    root = copy.path();
    server.reset(new testutil::HttpServer(root));
    stopTheInstallInThePreinst(SIGINT);
    ASSERT_FALSE(HasFatalFailure());
    const std::string owed = testutil::readFile(record);
    auto owedAgain = [&] {
        testutil::writeFile(record, owed);
        ::chmod(record.c_str(), 0600);
    };
    // Its command, shortened on the line as every long one is.
    const std::string failed = "The set-up of " + slowfix + " failed: its command \"" +
                               shortenedCommandLine("mkdir -p /var/lib/vantrell-fixture && echo post >> "
                                                    "/var/lib/vantrell-fixture/slowfix-post; exit 3") +
                               "\" ended with exit status 3. It is not tried again: the log " + logPath +
                               " names the command, to run by hand once its cause is mended.";
    const std::string postFailed = "An error occurred during performing of installation POST actions (see log for "
                                   "details).";

    const testutil::RunResult other = runToTheEnd(commandLine({"--install-everything"}, "tarnix"));
    EXPECT_EQ(other.status, 1) << other.out << other.err;
    EXPECT_TRUE(contains(other.err, runningOwed(slowfix) + "\n")) << other.err;
    EXPECT_EQ(count(other.err, failed + "\n"), 1u) << other.err;
    EXPECT_TRUE(contains(other.out, postFailed)) << other.out;
    EXPECT_TRUE(contains(testutil::readFile(logPath),
                         "The command of the set-up of " + slowfix + " that failed, to run by hand: mkdir -p "))
        << testutil::readFile(logPath);
    EXPECT_TRUE(fs::exists("/var/lib/vantrell-fixture/hostname-check")) << "tarnix was installed and set up";
    EXPECT_EQ(dpkgState("vantrell-fixture-core"), "ii 10.1-1");
    EXPECT_EQ(testutil::readFile(postDone), "post\n");
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
    const testutil::RunResult again = runToTheEnd(commandLine({"--install-everything"}, "tarnix"));
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_FALSE(contains(again.err, "set-up")) << again.err;
    EXPECT_EQ(testutil::readFile(postDone), "post\n") << "not tried again";

    owedAgain();
    {
        bool passed = false;
        const std::unique_ptr<testutil::TmuxSession> started = startTheConsoleWizard(passed);
        ASSERT_TRUE(passed);
        testutil::TmuxSession& wizard = *started;
        ASSERT_TRUE(wizard.waitForNextSaid(failed, 60)) << wizard.screen();
        ASSERT_TRUE(wizard.waitForRead(60)) << wizard.screen();
        EXPECT_TRUE(contains(wizard.visible(), "exit status 3")) << wizard.visible();
        wizard.pressKey("Enter");
        ASSERT_TRUE(wizard.waitForNext("Product versions", 60)) << wizard.screen();
        const std::string missing = wizard.answer("Select an action [N]:", "Q");
        EXPECT_TRUE(missing.empty()) << missing;
        EXPECT_EQ(wizard.waitForExit(60), 1) << wizard.screen();
        EXPECT_TRUE(contains(wizard.said(), postFailed)) << wizard.screen();
    }
    EXPECT_EQ(testutil::readFile(postDone), "post\npost\n");
    EXPECT_FALSE(fs::exists(record));

    owedAgain();
    {
        const std::unique_ptr<webwizard::WizardProgram> engine = startTheWebEngine();
        ASSERT_EQ(::access(engineSocket.c_str(), F_OK), 0);
        for (int ask = 0; ask < 3; ++ask) {
            SCOPED_TRACE(ask);
            const std::string releases = WebUiTransport(0).request(testutil::webCommand("get_releases_list"));
            EXPECT_TRUE(contains(releases, "<vantrell status=\"warning\">")) << releases;
            std::string warning;
            TiXmlBase::EncodeString(failed, &warning);
            EXPECT_TRUE(contains(releases, "<warning>" + warning + "</warning>")) << releases;
            EXPECT_TRUE(contains(releases, "slowfix-1.0")) << "the catalogue is kept\n" << releases;
            EXPECT_EQ(contains(releases, runningOwed(slowfix)), ask == 0) << releases;
        }
        EXPECT_TRUE(testutil::sendWebExit());
        EXPECT_TRUE(testutil::waitUntil([&] { return engine->ended(); }, 60)) << engine->diagnostics();
    }
    EXPECT_EQ(testutil::readFile(postDone), "post\npost\npost\n");
    EXPECT_FALSE(fs::exists(record));
}

// ---- A run killed while its commands work, and what the administrator starts at once.

// What the killed run's held download, and the slow POST action of the copy below, wait for.
const std::string downloadRelease = "/tmp/vn-owed-download.release";
const std::string postRelease = "/tmp/vn-owed-post.release";
const std::string waitsForEarlierRun = "an earlier run started it, and it is still at work.";

// A console page's text as one line: the page wraps it at word boundaries.
std::string oneLine(const std::string& screen) { return std::regex_replace(screen, std::regex("[ \n]+"), " "); }

enum class Moment { download, preinst, postAction };
// How the run ended: SIGKILL to the installer, to its process group, to every process below
// it; by the installer's name as pkill and killall find it, or by a command line that names it
// (pkill -f); or to the middle process of its command alone (the installer then ends failed).
enum class Killed { installer, group, everything, byPkill, byKillall, byCommandLine, middleProcess };
enum class Next { otherProduct, consoleWizard, upgrade, sameInstall };

struct KilledRunRow {
    const char* title;
    Moment at;
    Killed killed;
    Next next;
    // The killed install; the part of the package file's path its download waits at.
    std::string product, catalogue, heldDownload;
    // The next install (not for the console wizard, which reads products-web.inf3).
    std::string nextProduct, nextCatalogue;
    // The file the set-ups (and stepfix's steps) write into, and what it holds in the end: each
    // set-up once, never two at the same time.
    std::string marks, expected;
    // The release whose set-up the next run owes and does; empty: it owes nothing.
    std::string owed;
};

void PrintTo(const KilledRunRow& row, std::ostream* out) { *out << row.title; }

// Every process below `pid`, at this moment.
std::vector<pid_t> descendantsOf(pid_t pid) {
    std::map<pid_t, std::vector<pid_t>> children;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = testutil::readFile("/proc/" + name + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 4 >= stat.size()) continue;
        children[std::atoi(stat.c_str() + stat.find(' ', close + 2) + 1)].push_back(std::atoi(name.c_str()));
    }
    std::vector<pid_t> found = children[pid];
    for (size_t i = 0; i < found.size(); ++i)
        for (pid_t c : children[found[i]]) found.push_back(c);
    return found;
}

// What the tests of runs killed at a moment share: the moments, and a slow POST action.
class HeldMoments : public OwedSetUp {
protected:
    // slowfix's POST action in a copy of the update source: it appends "run", starts a service
    // (a process of a session of its own that outlives the run, as a daemon does), works until
    // the test lets it go, then appends "end".
    void slowPostAction() {
        copy.reset(new testutil::UpdateSourceCopy);
        testutil::replaceInFile(
            copy->path() + "/slowfix/debian12/build.inf3",
            "echo post &gt;&gt; /var/lib/vantrell-fixture/slowfix-post",
            "echo run &gt;&gt; " + postDone + " &amp;&amp; (setsid sleep 600.25 &lt;/dev/null &gt;/dev/null 2&gt;&amp;1 &amp;) "
            "&amp;&amp; i=0; while [ ! -e " + postRelease + " ] &amp;&amp; [ $i -lt 900 ]; do sleep 0.1; i=$((i+1)); "
            "done; echo end &gt;&gt; " + postDone);
        root = copy->path();
    }

    bool reached(const KilledRunRow& row) const {
        switch (row.at) {
            case Moment::download:
                for (const std::string& path : server->requestedPaths())
                    if (contains(path, row.heldDownload)) return true;
                return false;
            case Moment::preinst: return ::access(preinstStarted.c_str(), F_OK) == 0;
            // Its service started too: a kill a moment earlier would leave it unstarted.
            default:
                return fs::exists(postDone) && testutil::readFile(postDone) == "run\n" &&
                       testutil::shell("pgrep -f 'sleep 600[.]25'").status == 0;
        }
    }

    void release(const KilledRunRow& row) const {
        testutil::writeFile(row.at == Moment::download ? downloadRelease
                            : row.at == Moment::preinst ? preinstRelease
                                                        : postRelease,
                            "");
    }

    std::unique_ptr<testutil::UpdateSourceCopy> copy;
};

class KilledRun : public HeldMoments, public ::testing::WithParamInterface<KilledRunRow> {};

// A run killed while its package tool works (in its download, in a maintainer script) or while
// its POST action runs leaves them working on their own. What the administrator starts at once
// waits until they have ended, saying what it waits for, and only then reads what is installed
// and settles what is owed: the killed release's set-up runs once, after its packages have
// landed and never beside a set-up still running, or not at all where its run put nothing in
// place; a service a set-up started holds nothing back and keeps running.
TEST_P(KilledRun, TheNextRunWaitsForItsCommandsThenSetsUpOnce) {
    const KilledRunRow& row = GetParam();
    for (const std::string& gone : {downloadRelease, postRelease}) fs::remove(gone);
    if (row.at == Moment::postAction) slowPostAction();
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::string> held;
    if (row.at == Moment::download) held = {"--answer-when", "*" + row.heldDownload + "*=" + downloadRelease};
    server.reset(new testutil::HttpServer(root, held));
    if (row.at != Moment::preinst) testutil::writeFile(preinstRelease, "");

    {
        webwizard::WizardProgram killed(commandLine({"--install-everything"}, row.product, row.catalogue),
                                        environment(), "/", row.killed == Killed::group || row.killed == Killed::everything);
        ASSERT_TRUE(testutil::waitUntil([&] { return reached(row); }, 120)) << killed.diagnostics();
        const std::vector<pid_t> below = descendantsOf(killed.pid());
        switch (row.killed) {
            case Killed::installer: ASSERT_EQ(::kill(killed.pid(), SIGKILL), 0); break;
            case Killed::group:
            case Killed::everything:
                ASSERT_EQ(::kill(-killed.pid(), SIGKILL), 0);
                if (row.killed == Killed::everything)
                    for (pid_t p : below) ::kill(p, SIGKILL);
                break;
            case Killed::byPkill: ASSERT_EQ(testutil::shell("pkill -9 vantrell").status, 0); break;
            case Killed::byKillall: ASSERT_EQ(testutil::shell("killall -9 vantrell").status, 0); break;
            // pkill -9 -f vantrell, but for the fixture's server below this test.
            case Killed::byCommandLine: testutil::killByCommandLine("vantrell", {"httpd.py"}); break;
            case Killed::middleProcess: {
                // The run's one child is the middle process of the command at work.
                const std::string middle = testutil::shell("pgrep -P " + std::to_string(killed.pid())).out;
                ASSERT_FALSE(middle.empty()) << killed.diagnostics();
                ASSERT_EQ(::kill(std::atoi(middle.c_str()), SIGKILL), 0);
                break;
            }
        }
        ASSERT_TRUE(testutil::waitUntil([&] { return killed.ended(); }, 30));
    }

    // What the next run waits for: the killed run's commands while they work, unless they were
    // all killed with it (every process). A kill by a command line that names the installer
    // names the fixture's packages and paths too (apt-get, dpkg, the POST action's shell): in
    // the preinst the script goes on alone, and the next run waits for it; in the POST action
    // only the tenth of a second's sleep of the shell's loop may still be at work when it looks.
    enum class Wait { yes, no, perhaps };
    const Wait wait = row.killed == Killed::everything        ? Wait::no
                      : row.killed != Killed::byCommandLine ? Wait::yes
                      : row.at == Moment::preinst           ? Wait::yes
                                                            : Wait::perhaps;
    const bool waits = wait == Wait::yes;
    std::unique_ptr<testutil::TmuxSession> wizard;
    std::unique_ptr<webwizard::WizardProgram> next;
    if (row.next == Next::consoleWizard) {
        wizard = theConsoleWizard();
        const std::string missing = wizard->answer("Welcome to the Corvane", "");
        ASSERT_TRUE(missing.empty()) << missing;
        if (waits) {
            // The wait is a page of its own, its text wrapped at word boundaries.
            EXPECT_TRUE(testutil::waitUntil([&] { return contains(oneLine(wizard->screen()), waitsForEarlierRun); }, 60))
                << wizard->screen();
        }
    } else {
        next.reset(new webwizard::WizardProgram(
            commandLine({"--install-everything"}, row.nextProduct, row.nextCatalogue), environment(), "/"));
        if (waits) {
            EXPECT_TRUE(testutil::waitUntil([&] { return contains(next->errorOutput(), waitsForEarlierRun); }, 60))
                << next->diagnostics();
        }
    }
    if (waits) {
        // Still waiting: nothing installed has been read yet.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const std::string log = testutil::readFile(logPath);
        const std::string ownLog = log.substr(std::min(log.rfind("Command line arguments:"), log.size()));
        EXPECT_FALSE(contains(ownLog, "repository: Get brief packages info")) << ownLog;
    }
    release(row);

    std::string said;
    if (wizard) {
        // Where the wait drew its page, the page ends with Enter once the wait has ended.
        const auto waitPageDone = [&] {
            const std::string screen = wizard->screen();
            const size_t page = screen.rfind("Work of earlier runs");
            return screen.find("Source of installation files") == std::string::npos && page != std::string::npos &&
                   screen.find("(press Enter to continue)", page) != std::string::npos;
        };
        if (waits || wait == Wait::perhaps) {
            if (testutil::waitUntil([&] { return waitPageDone() || contains(wizard->screen(), "Source of installation files"); }, 150) &&
                waitPageDone()) {
                EXPECT_TRUE(wizard->waitForRead(60)) << wizard->screen();
                wizard->pressKey("Enter");
            }
        }
        for (const char* page : {"Source of installation files", "Proxy server settings"}) {
            const std::string missing = wizard->answer(page, "");
            ASSERT_TRUE(missing.empty()) << missing;
        }
        if (!row.owed.empty()) {
            EXPECT_TRUE(wizard->waitForNext(owedDone(row.owed), 120)) << wizard->screen();
            EXPECT_TRUE(wizard->waitForRead(60)) << wizard->screen();
            wizard->pressKey("Enter");
        }
        const std::string missing = wizard->answer("Select an action [N]:", "Q", 120);
        EXPECT_TRUE(missing.empty()) << missing;
        EXPECT_EQ(wizard->waitForExit(60), 0) << wizard->screen();
        said = oneLine(wizard->screen());
    } else {
        ASSERT_TRUE(testutil::waitUntil([&] { return next->ended(); }, 240)) << next->diagnostics();
        EXPECT_EQ(next->status, 0) << next->diagnostics();
        said = next->errorOutput();
        if (row.next == Next::otherProduct) {
            EXPECT_TRUE(fs::exists("/var/lib/vantrell-fixture/hostname-check")) << "tarnix's own set-up ran";
        }
    }
    if (wait == Wait::perhaps)
        EXPECT_LE(count(said, waitsForEarlierRun), 1u) << said;
    else
        EXPECT_EQ(count(said, waitsForEarlierRun), waits ? 1u : 0u) << said;
    if (row.owed.empty()) {
        EXPECT_FALSE(contains(said, "whose packages an earlier run installed")) << said;
    } else {
        EXPECT_EQ(count(said, runningOwed(row.owed)), 1u) << said;
        EXPECT_EQ(count(said, owedDone(row.owed)), 1u) << said;
    }
    EXPECT_EQ(testutil::readFile(row.marks), row.expected) << said;
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
    EXPECT_TRUE(testutil::waitUntil([] { return !running("apt-get") && !running("dpkg"); }, 60));
    if (row.at == Moment::postAction) {
        // The services each run of the set-up started run on.
        EXPECT_EQ(testutil::shell("pgrep -f 'sleep 600[.]25' | wc -l").out, "2\n");
        testutil::shell("pkill -KILL -f 'sleep 600[.]25'");
    }
}

const std::string stepsDone = "/var/lib/vantrell-fixture/stepfix-steps";

INSTANTIATE_TEST_SUITE_P(
    Rows, KilledRun,
    ::testing::Values(
        KilledRunRow{"the installer killed in the preinst, another product at once", Moment::preinst,
                     Killed::installer, Next::otherProduct, "slowfix", "products-web.inf3", "", "tarnix",
                     "products-web.inf3", postDone, "post\n", slowfix},
        KilledRunRow{"the installer killed in the download, the console wizard at once", Moment::download,
                     Killed::installer, Next::consoleWizard, "slowfix", "products-web.inf3",
                     "vantrell-fixture-slow_1.0-1", "", "", postDone, "post\n", slowfix},
        KilledRunRow{"the process group killed in the preinst, the 2.0.0 upgrade at once", Moment::preinst,
                     Killed::group, Next::upgrade, "stepfix", "products-step1.inf3", "", "stepfix",
                     "products-step2.inf3", stepsDone,
                     "prep 1.0.0\nunpack 1.0.0\npost 1.0.0\nprep 2.0.0\nunpack 2.0.0\npost 2.0.0\n",
                     "Step fixture 1.0.0"},
        KilledRunRow{"the installer killed in its POST action, another product at once", Moment::postAction,
                     Killed::installer, Next::otherProduct, "slowfix", "products-web.inf3", "", "tarnix",
                     "products-web.inf3", postDone, "run\nend\nrun\nend\n", slowfix},
        // The process group alone: apt-get, in a group of its own, completes the download and puts
        // 1.0.0 in place, whose set-up is then owed.
        KilledRunRow{"the process group killed in the download, the 2.0.0 install at once", Moment::download,
                     Killed::group, Next::upgrade, "stepfix", "products-step1.inf3", "vantrell-fixture-step_1.0.0-1",
                     "stepfix", "products-step2.inf3", stepsDone,
                     "prep 1.0.0\nunpack 1.0.0\npost 1.0.0\nprep 2.0.0\nunpack 2.0.0\npost 2.0.0\n",
                     "Step fixture 1.0.0"},
        // Its download cut off, the run put nothing in place: 1.0.0's set-up never runs.
        KilledRunRow{"every process killed in the download, the 2.0.0 install at once", Moment::download,
                     Killed::everything, Next::upgrade, "stepfix", "products-step1.inf3",
                     "vantrell-fixture-step_1.0.0-1", "stepfix", "products-step2.inf3", stepsDone,
                     "prep 1.0.0\nprep 2.0.0\nunpack 2.0.0\npost 2.0.0\n", ""},
        // A kill by the installer's name leaves its commands, which name themselves apart.
        KilledRunRow{"killed by pkill in the download, another product at once", Moment::download, Killed::byPkill,
                     Next::otherProduct, "slowfix", "products-web.inf3", "vantrell-fixture-slow_1.0-1", "tarnix",
                     "products-web.inf3", postDone, "post\n", slowfix},
        KilledRunRow{"killed by killall in the preinst, the same install at once", Moment::preinst,
                     Killed::byKillall, Next::sameInstall, "slowfix", "products-web.inf3", "", "slowfix",
                     "products-web.inf3", postDone, "post\n", slowfix},
        KilledRunRow{"killed by killall in the download, the console wizard at once", Moment::download,
                     Killed::byKillall, Next::consoleWizard, "slowfix", "products-web.inf3",
                     "vantrell-fixture-slow_1.0-1", "", "", postDone, "post\n", slowfix},
        KilledRunRow{"killed by pkill in its POST action, the same install at once", Moment::postAction,
                     Killed::byPkill, Next::sameInstall, "slowfix", "products-web.inf3", "", "slowfix",
                     "products-web.inf3", postDone, "run\nend\nrun\nend\n", slowfix},
        // pkill -f also kills the POST action's shell, whose line names a path of the fixture: the
        // next run runs the set-up again from its start.
        KilledRunRow{"killed by pkill -f in its POST action, another product at once", Moment::postAction,
                     Killed::byCommandLine, Next::otherProduct, "slowfix", "products-web.inf3", "", "tarnix",
                     "products-web.inf3", postDone, "run\nrun\nend\n", slowfix},
        // ... and apt-get and dpkg, whose command lines name the fixture's package: the preinst
        // left alone goes on, the package half installed; the same install waits for it, completes
        // the package, then sets it up once.
        KilledRunRow{"killed by pkill -f in the preinst, the same install at once", Moment::preinst,
                     Killed::byCommandLine, Next::sameInstall, "slowfix", "products-web.inf3", "", "slowfix",
                     "products-web.inf3", postDone, "post\n", slowfix},
        // The installer ends failed on its own; apt-get and dpkg go on without the lock.
        KilledRunRow{"the middle process killed alone in the preinst, another product at once", Moment::preinst,
                     Killed::middleProcess, Next::otherProduct, "slowfix", "products-web.inf3", "", "tarnix",
                     "products-web.inf3", postDone, "post\n", slowfix}),
    [](const ::testing::TestParamInfo<KilledRunRow>& info) { return testNameOf(info.param.title); });

// ---- A command cut from outside, where commands may or may not note themselves.

// Whether the commands of runs can note themselves: the directory of their notes as it should
// be, group-writable (refused), or on a full file system (a note cannot be written).
enum class Notes { kept, refused, unwritable };
// How the command was cut: the installer and the middle processes of its commands by their
// names (killall -9 vantrell vn-command), the middle processes alone (pkill -9 -x vn-command),
// dpkg by its name as an administrator facing a "stuck" dpkg does (pkill -9 -x dpkg), the
// installer and its middle processes by name and the package tools by the package's name, or the
// installer and a POST action's shell by a command line that the action's child does not match
// (pkill -9 -f).
enum class Cut { runAndMiddles, middles, dpkg, runMiddlesAndTools, postShell };
// When the next run starts: at once; once the cut run has ended (where the installer lives on);
// or at once, finding the cut run still at work and the installer busy, and then again once it
// has ended.
enum class Start { atOnce, onceItHasEnded, atOnceAndAgain };

struct CutRow {
    const char* title;
    Notes notes;
    Moment at;
    Cut cut;
    Next next;
    Start start;
    // How the next run's wait for the cut command begins; empty: it waits for nothing.
    std::string waitsFor;
    // What slowfix's set-ups wrote, in the end: each once or more, never two at a time.
    std::string expected;
};

void PrintTo(const CutRow& row, std::ostream* out) { *out << row.title; }

// What a run says, once, where its commands cannot note themselves.
std::string cannotNote(Notes notes) {
    const std::string dir = "/root/.vantrell/commands";
    return "This run cannot keep notes of its commands for later runs: " +
           (notes == Notes::refused ? "other users can write to " + dir + "; run chmod go-w " + dir
                                    : "the file system of " + dir + " is full; free space on it") +
           ".\n";
}
const std::string postChild = "/var/lib/vantrell-fixture/post-child";

class CutRun : public HeldMoments, public ::testing::WithParamInterface<CutRow> {
protected:
    void SetUp() override {
        HeldMoments::SetUp();
        fs::create_directories("/root/.vantrell/commands");
        ::chmod("/root/.vantrell", 0700);
        ::chmod("/root/.vantrell/commands", 0700);
    }
    void TearDown() override {
        testutil::shell("umount /root/.vantrell/commands 2>/dev/null");
        HeldMoments::TearDown();
    }

    void spoilNotes(Notes notes) {
        if (notes == Notes::refused) ::chmod("/root/.vantrell/commands", 0770);
        if (notes == Notes::unwritable) {
            ASSERT_EQ(testutil::shell("mount -t tmpfs -o size=16k,mode=0700 none /root/.vantrell/commands").status, 0);
            testutil::shell("head -c 1048576 /dev/zero > /root/.vantrell/commands/filler 2>/dev/null");
        }
    }

    // slowfix's POST action whose work is done by a child that its shell's line names apart:
    // the child appends "run", starts a service, works until the test lets it go, then appends
    // "end"; the shell's own line names the product, as the installer's does, the child's not.
    void slowPostActionInAChild() {
        copy.reset(new testutil::UpdateSourceCopy);
        fs::create_directories(fs::path(postChild).parent_path());
        testutil::writeFile(postChild, "#!/bin/sh\necho run >> " + postDone +
                                           "\n(setsid sleep 600.25 </dev/null >/dev/null 2>&1 &)\n"
                                           "i=0; while [ ! -e " + postRelease + " ] && [ $i -lt 900 ]; do sleep 0.1; "
                                           "i=$((i+1)); done\necho end >> " + postDone + "\n");
        ::chmod(postChild.c_str(), 0755);
        testutil::replaceInFile(copy->path() + "/slowfix/debian12/build.inf3",
                                "echo post &gt;&gt; /var/lib/vantrell-fixture/slowfix-post",
                                postChild + " &amp;&amp; : slowfix");
        root = copy->path();
    }
};

// A command of a run cut from outside leaves its work running on its own: a package tool, a
// maintainer script, a set-up. Whatever the commands of runs could note of themselves, the run
// after it, at once, waits until that work has ended, saying what it waits for, and only then
// judges what is owed: the release's set-up runs after its packages are in place, never beside
// a copy of itself or of a package script still running; where commands cannot note
// themselves, both runs say so, and nothing is taken for "owes nothing".
TEST_P(CutRun, TheNextRunWaitsForWhatItLeftWorking) {
    const CutRow& row = GetParam();
    for (const std::string& gone : {downloadRelease, postRelease}) fs::remove(gone);
    if (row.at == Moment::postAction) {
        if (row.cut == Cut::postShell)
            slowPostActionInAChild();
        else
            slowPostAction();
    }
    ASSERT_FALSE(HasFatalFailure());
    spoilNotes(row.notes);
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::string> held;
    const std::string heldDownload = "vantrell-fixture-slow_1.0-1";
    if (row.at == Moment::download) held = {"--answer-when", "*" + heldDownload + "*=" + downloadRelease};
    server.reset(new testutil::HttpServer(root, held));
    if (row.at != Moment::preinst) testutil::writeFile(preinstRelease, "");
    const KilledRunRow moment{"", row.at, Killed::installer, row.next, "slowfix", "products-web.inf3", heldDownload,
                              "", "", postDone, "", ""};

    webwizard::WizardProgram cut(commandLine(), environment(), "/");
    ASSERT_TRUE(testutil::waitUntil([&] { return reached(moment); }, 120)) << cut.diagnostics();
    // The preinst notes its pid as it begins: a second copy would write another.
    const std::string firstPreinst = row.at == Moment::preinst ? testutil::readFile(preinstStarted) : "";
    switch (row.cut) {
        case Cut::runAndMiddles: ASSERT_EQ(testutil::shell("killall -9 vantrell vn-command").status, 0); break;
        case Cut::middles: ASSERT_EQ(testutil::shell("pkill -9 -x vn-command").status, 0); break;
        case Cut::dpkg: ASSERT_EQ(testutil::shell("pkill -9 -x dpkg").status, 0); break;
        case Cut::runMiddlesAndTools:
            ASSERT_EQ(testutil::shell("killall -9 vantrell vn-command").status, 0);
            // pkill -9 -f of the package's name: apt-get, dpkg and the shell that ran them name it.
            testutil::killByCommandLine("vantrell-fixture-slow", {"httpd.py"});
            break;
        case Cut::postShell: testutil::killByCommandLine("slowfix", {"httpd.py"}); break;
    }
    // A kill of the installer is over once it has ended (a signal lands when the process next
    // runs, which on a busy machine may come later than the kill's return): "at once" is then,
    // not while it still holds the installer's lock.
    if (row.cut == Cut::runAndMiddles || row.cut == Cut::runMiddlesAndTools || row.cut == Cut::postShell) {
        ASSERT_TRUE(testutil::waitUntil([&] { return cut.ended(); }, 60)) << cut.diagnostics();
    }

    const std::vector<std::string> nextRun = row.next == Next::otherProduct
                                                 ? commandLine({"--install-everything"}, "tarnix", "products-web.inf3")
                                                 : commandLine();
    if (row.start == Start::onceItHasEnded) {
        ASSERT_TRUE(testutil::waitUntil([&] { return cut.ended(); }, 60)) << cut.diagnostics();
        EXPECT_EQ(cut.status, 1) << cut.diagnostics();
    }
    std::unique_ptr<webwizard::WizardProgram> started(new webwizard::WizardProgram(nextRun, environment(), "/"));
    if (row.start == Start::atOnceAndAgain) {
        // The cut run still waits for what its command left working: the installer is busy.
        ASSERT_TRUE(testutil::waitUntil([&] { return started->ended(); }, 60)) << started->diagnostics();
        EXPECT_TRUE(contains(started->output() + started->errorOutput(),
                             "Update operation was locked by another update process."))
            << started->diagnostics();
        // apt-get has failed, but its command is not over while the package script it left works.
        EXPECT_TRUE(testutil::waitUntil([] { return !running("apt-get"); }, 60));
        std::this_thread::sleep_for(std::chrono::seconds(1));
        EXPECT_FALSE(cut.ended()) << "the cut run ended while its command's work went on\n" << cut.diagnostics();
        EXPECT_FALSE(contains(cut.errorOutput() + cut.output(), "Failed to execute a package installation command"))
            << "the cut run went on while its command's work went on\n"
            << cut.diagnostics();
        release(moment);
        ASSERT_TRUE(testutil::waitUntil([&] { return cut.ended(); }, 120)) << cut.diagnostics();
        started.reset(new webwizard::WizardProgram(nextRun, environment(), "/"));
    }
    webwizard::WizardProgram& next = *started;
    if (!row.waitsFor.empty()) {
        EXPECT_TRUE(testutil::waitUntil([&] { return contains(next.errorOutput(), row.waitsFor); }, 60))
            << next.diagnostics() << cut.diagnostics();
        // The package script goes on once the package tools above it are gone.
        if (row.at == Moment::preinst) {
            EXPECT_TRUE(testutil::waitUntil([] { return !running("apt-get") && !running("dpkg"); }, 60));
        }
        // Still waiting: nothing installed has been read yet, no package script run again.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        const std::string log = testutil::readFile(logPath);
        EXPECT_FALSE(contains(log.substr(std::min(log.rfind("Command line arguments:"), log.size())),
                              "repository: Get brief packages info"));
        if (row.at == Moment::preinst) {
            EXPECT_EQ(testutil::readFile(preinstStarted), firstPreinst) << "a second preinst began beside the first";
        }
    }
    if (row.start != Start::atOnceAndAgain) release(moment);
    ASSERT_TRUE(testutil::waitUntil([&] { return cut.ended() && next.ended(); }, 240))
        << next.diagnostics() << cut.diagnostics();
    EXPECT_EQ(next.status, 0) << next.diagnostics();
    const std::string said = next.errorOutput();
    if (row.notes != Notes::kept) {
        EXPECT_EQ(count(cut.errorOutput(), cannotNote(row.notes)), 1u) << cut.errorOutput();
        EXPECT_EQ(count(said, cannotNote(row.notes)), 1u) << said;
    }
    if (row.next == Next::otherProduct) {
        EXPECT_TRUE(fs::exists("/var/lib/vantrell-fixture/hostname-check")) << "tarnix's own set-up ran\n" << said;
    }
    EXPECT_EQ(testutil::readFile(postDone), row.expected) << said << cut.diagnostics();
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "ii 1.0-1") << said;
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record) << said;
    EXPECT_TRUE(testutil::waitUntil([] { return !running("apt-get") && !running("dpkg"); }, 60));
    if (row.at == Moment::postAction) {
        // The services each run of the set-up started run on.
        const size_t runs = count(row.expected, "run\n");
        EXPECT_EQ(testutil::shell("pgrep -f 'sleep 600[.]25' | wc -l").out, std::to_string(runs) + "\n");
        testutil::shell("pkill -KILL -f 'sleep 600[.]25'");
    }
}

const std::string lockedByAptGet = "The package database is locked by apt-get (pid ";
const std::string waitsForTheSetUp = "Waiting for the set-up of " + slowfix + " (pid ";

INSTANTIATE_TEST_SUITE_P(
    Rows, CutRun,
    ::testing::Values(
        // The orphaned apt-get holds dpkg's front-end lock from before its download to its end.
        CutRow{"not noted (a group-writable directory), killed with its middle processes in the download, another "
               "product at once",
               Notes::refused, Moment::download, Cut::runAndMiddles, Next::otherProduct, Start::atOnce, lockedByAptGet,
               "post\n"},
        CutRow{"not noted (a full file system), killed with its middle processes in the download, the same install "
               "at once",
               Notes::unwritable, Moment::download, Cut::runAndMiddles, Next::sameInstall, Start::atOnce, lockedByAptGet,
               "post\n"},
        // The set-up's shell runs on, known by the command the record names: the next run waits for
        // it, then runs the set-up once more from its start.
        CutRow{"not noted (a group-writable directory), killed with its middle processes in its POST action, the "
               "same install at once",
               Notes::refused, Moment::postAction, Cut::runAndMiddles, Next::sameInstall, Start::atOnce,
               waitsForTheSetUp, "run\nend\nrun\nend\n"},
        CutRow{"not noted (a full file system), killed with its middle processes in its POST action, another "
               "product at once",
               Notes::unwritable, Moment::postAction, Cut::runAndMiddles, Next::otherProduct, Start::atOnce,
               waitsForTheSetUp, "run\nend\nrun\nend\n"},
        // The installer lives on, sees its command cut and ends failed; apt-get goes on alone.
        CutRow{"not noted (a group-writable directory), its middle processes killed in the download, the same "
               "install once the installer has ended",
               Notes::refused, Moment::download, Cut::middles, Next::sameInstall, Start::onceItHasEnded, lockedByAptGet,
               "post\n"},
        // dpkg killed, apt-get fails; the preinst goes on, and the middle process keeps the lock and
        // its note, and the installer waits, until it has ended: the same install at once finds the
        // installer busy, and once it has ended completes the package and sets it up.
        CutRow{"dpkg killed by name in the preinst, the same install at once and again", Notes::kept, Moment::preinst,
               Cut::dpkg, Next::sameInstall, Start::atOnceAndAgain, "", "post\n"},
        // Nothing above the preinst is left: it is known by its command line.
        CutRow{"killed with its middle processes, apt-get and dpkg in the preinst, the same install at once",
               Notes::kept, Moment::preinst, Cut::runMiddlesAndTools, Next::sameInstall, Start::atOnce,
               "Waiting for preinst install of vantrell-fixture-slow (pid ", "post\n"},
        // The shell and the installer: the action's child goes on, and the middle process keeps the
        // lock and its note.
        CutRow{"killed with its POST action's shell by a command line the action's child does not match, the same "
               "install at once",
               Notes::kept, Moment::postAction, Cut::postShell, Next::sameInstall, Start::atOnce, waitsForTheSetUp,
               "run\nend\nrun\nend\n"}),
    [](const ::testing::TestParamInfo<CutRow>& info) { return testNameOf(info.param.title); });

// ---- A package tool at work that no run of ours started.

// An administrator's apt-get install holds dpkg's locks from before its download to its end: an
// install run started meanwhile says what holds the package database and reads nothing
// installed, judges nothing, until it has ended; then it installs and sets up, once.
TEST_F(OwedSetUp, AnUnrelatedAptGetInItsDownloadHoldsTheRunBackUntilItEnds) {
    const std::string docsRelease = "/tmp/vn-docs-download.release";
    fs::remove(docsRelease);
    testutil::writeFile(preinstRelease, "");
    server.reset(new testutil::HttpServer(root, {"--answer-when", "*vantrell-fixture-docs_1.0-1*=" + docsRelease}));
    testutil::writeFile("/etc/apt/sources.list.d/unrelated.list",
                        "deb [trusted=yes] " + server->url("tarnix/debian12/apt") + " bookworm main\n");
    ASSERT_EQ(testutil::shell("apt-get update >/dev/null 2>&1").status, 0);
    testutil::Background unrelated(
        {"/bin/sh", "-c", "DEBIAN_FRONTEND=noninteractive apt-get install -y vantrell-fixture-docs >/dev/null 2>&1; "
                          "echo ended $?"});
    ASSERT_TRUE(testutil::waitUntil(
        [&] {
            for (const std::string& path : server->requestedPaths())
                if (contains(path, "vantrell-fixture-docs_1.0-1")) return true;
            return false;
        },
        60));
    webwizard::WizardProgram run(commandLine(), environment(), "/");
    EXPECT_TRUE(testutil::waitUntil(
        [&] { return contains(run.errorOutput(), "The package database is locked by apt-get (pid "); }, 60))
        << run.diagnostics();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(contains(testutil::readFile(logPath), "repository: Get brief packages info")) << "read too early";
    testutil::writeFile(docsRelease, "");
    EXPECT_EQ(unrelated.readLine(120), "ended 0");
    ASSERT_TRUE(testutil::waitUntil([&] { return run.ended(); }, 180)) << run.diagnostics();
    EXPECT_EQ(run.status, 0) << run.diagnostics();
    EXPECT_EQ(count(run.errorOutput(), "The package database is locked by "), 1u) << run.errorOutput();
    // The wait's end is said, naming what it waited for, before the run goes on.
    const std::string err = run.errorOutput();
    const size_t from = err.find("The package database is locked by "), to = err.find(". Waiting up to", from);
    ASSERT_NE(to, std::string::npos) << err;
    const std::string waitedFor = err.substr(from + 34, to - from - 34);
    EXPECT_EQ(count(err, "The wait for " + waitedFor + " has ended; the run goes on.\n"), 1u) << err;
    EXPECT_GT(err.find("The wait for " + waitedFor), to) << err;
    EXPECT_EQ(testutil::readFile(postDone), "post\n");
    EXPECT_EQ(dpkgState("vantrell-fixture-docs"), "ii 1.0-1");
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "ii 1.0-1");
    fs::remove("/etc/apt/sources.list.d/unrelated.list");
}

// A process that holds dpkg's lock past the wait's bound (as an administrator's apt at its
// prompt holds it for as long as it waits): the run changes nothing and ends with a failure of
// its own, once: the holder with its user, that nothing was changed, to let it end and run
// again, and codes that say so (trying again may help, the system is as it was), never the
// package step's "might be inoperable". What is owed stays as it was. Once the lock is free, the
// next run sets up what was owed.
TEST_F(OwedSetUp, PastTheBoundOfAPackageToolsLockTheRunChangesNothingAndSaysSo) {
    stopTheInstallInThePreinst(SIGINT);
    ASSERT_FALSE(HasFatalFailure());
    const std::string before = testutil::readFile(record);
    testutil::Background holder(dpkgLockHolder());
    ASSERT_EQ(holder.readLine(30), "locked");
    std::map<std::string, std::string> env = environment();
    env["VN_EARLIER_RUN_WAIT_MS"] = "1000";
    testutil::RunResult other;
    {
        webwizard::WizardProgram run(commandLine({"--install-everything"}, "tarnix", "products-web.inf3"), env, "/");
        EXPECT_TRUE(testutil::waitUntil([&] { return run.ended(); }, 180)) << run.diagnostics();
        other = {run.status, run.output(), run.errorOutput()};
    }
    const std::string holderName =
        "python3 (pid " + std::to_string(holder.pid()) + ", user root, not started by this installer)";
    EXPECT_EQ(count(other.err, "The package database is locked by " + holderName + ". Waiting up to 2 minutes"), 1u)
        << other.err;
    EXPECT_EQ(count(other.out, holderName + " still works on the package database after 2 minutes. Nothing was "
                                            "changed: let it end, then run the installation again.\n"),
              1u)
        << other.out;
    EXPECT_TRUE(contains(other.out, "Please try installing packages again later.")) << other.out;
    EXPECT_FALSE(contains(other.out + other.err, "inoperable")) << other.out;
    EXPECT_FALSE(contains(other.out + other.err, "Could not get lock")) << other.err;
    EXPECT_EQ(other.status, 1) << other.err;
    EXPECT_FALSE(fs::exists(postDone));
    EXPECT_FALSE(fs::exists("/var/lib/vantrell-fixture/hostname-check")) << "nothing of tarnix ran";
    EXPECT_EQ(dpkgState("vantrell-fixture-core"), "");
    EXPECT_EQ(testutil::readFile(record), before);
    holder.stop(SIGKILL);
    expectTheNextRunSetsUp();
}

// A process that holds apt's lists lock past the run's bound (an administrator's update on a
// hanging mirror): the run does not refresh the lists on a lock it would fail on, and ends with
// the package tools' failure: the holder, that nothing was changed, the way on. Its list file
// is gone on the way out, and nothing of the release was recorded or installed.
TEST_F(OwedSetUp, PastTheBoundOfTheListsLockTheRunEndsBeforeItsUpdate) {
    fs::create_directories("/var/lib/apt/lists");
    testutil::Background holder(
        {testutil::systemPython(), "-c",
         "import fcntl, time\nf = open('/var/lib/apt/lists/lock', 'w')\nfcntl.lockf(f, fcntl.LOCK_EX)\n"
         "print('locked', flush=True)\ntime.sleep(600)\n"});
    ASSERT_EQ(holder.readLine(30), "locked");
    const std::string named = "python3 (pid " + std::to_string(holder.pid()) + ")";
    const std::string sources = testutil::readFile("/etc/apt/sources.list");
    const testutil::RunResult run = runToTheEnd(commandLine(), {{"VN_EARLIER_RUN_WAIT_MS", "1000"}});
    holder.stop(SIGKILL);
    const std::string all = run.out + run.err;
    EXPECT_EQ(count(all, "The package lists are locked by " + named + ". Waiting up to 2 minutes"), 1u) << all;
    EXPECT_EQ(count(all, named + " still works on the package database after 2 minutes. Nothing was changed: let "
                                 "it end, then run the installation again.\n"),
              1u)
        << all;
    EXPECT_TRUE(contains(all, "Please try installing packages again later.")) << all;
    EXPECT_FALSE(contains(all, "Please, contact product technical support")) << all;
    EXPECT_EQ(run.status, 1) << all;
    const std::string log = testutil::readFile(logPath);
    EXPECT_FALSE(contains(log, "Execute command apt-get update")) << log;
    // The sources as they were: the lines the run added are gone, and so is its copy of them.
    EXPECT_EQ(testutil::readFile("/etc/apt/sources.list"), sources);
    EXPECT_FALSE(fs::exists("/etc/apt/sources.list.vn_back"));
    EXPECT_FALSE(fs::exists("/etc/apt/sources.list.d/50ql_vantrell.list"));
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "");
    EXPECT_FALSE(fs::exists(record));
}

// A process that takes dpkg's lock once the run has refreshed its lists and holds it past the
// run's bound: the package step does not start. The run ends naming the holder, saying that
// the package step did not start, with codes of a host whose packages are as they were (trying
// again may help), never apt's "Could not get lock" and "might be inoperable".
TEST_F(OwedSetUp, PastTheBoundOfDpkgsLockThePackageStepDoesNotStart) {
    testutil::writeFile(preinstRelease, "");
    const std::string wrapper = aptGetThatLetsTheLockBeTaken();
    testutil::Background holder(dpkgLockHolder(lockNow, locked));
    const testutil::RunResult run =
        runToTheEnd(commandLine(), {{"VN_EARLIER_RUN_WAIT_MS", "1000"}, {"PATH", wrapper + ":" + environment()["PATH"]}});
    ASSERT_EQ(holder.readLine(10), "locked");
    const std::string named = "python3 (pid " + std::to_string(holder.pid()) + ")";
    holder.stop(SIGKILL);
    const std::string all = run.out + run.err;
    EXPECT_EQ(count(all, "The package database is locked by " + named + ". Waiting up to 2 minutes"), 1u) << all;
    EXPECT_EQ(count(all, named + " still works on the package database after 2 minutes. The package step did not "
                                 "start: no package was installed or changed, the package lists are refreshed. Let "
                                 "it end, then run the installation again.\n"),
              1u)
        << all;
    EXPECT_TRUE(contains(all, "Please try installing packages again later.")) << all;
    EXPECT_FALSE(contains(all, "inoperable")) << all;
    EXPECT_FALSE(contains(all, "Could not get lock")) << all;
    EXPECT_EQ(run.status, 1) << all;
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "");
    EXPECT_FALSE(fs::exists(postDone));
    for (const std::string& gone : {wrapper, lockNow, locked}) fs::remove_all(gone);
}

// ---- What a run changed before a wait passed its bound.

// The end past the run's bound names what the run had changed on the host before it: the
// package work an earlier run left half done that it completed, the owed set-ups it ran, the
// installation's PREP actions; only where it changed nothing does it say so. Each row leaves
// the host as an earlier run or an administrator left it, then an install meets a lock held
// past the bound (shortened here): dpkg's, taken once the run has refreshed its package lists
// (its package step meets it), or apt's lists' lock from the start (the lists' refresh meets
// it). The codes stay those of a host that is consistent (trying again may help).
struct ChangedRow {
    const char* title;
    // What is left before the run: docs unpacked and never configured; slowfix's set-up owed
    // with its package in place, or with one of its two packages missing.
    bool docsUnpacked;
    enum class Owed { none, inPlace, partly } owed;
    std::string product, catalogue;
    bool listsLock;
    // What the end says after "<holder> still works on the package database after 2 minutes. ".
    std::string said;
    // Where the row's changes show on the host: docs' state, slowfix's POST action's file and
    // stepfix's steps afterwards ("" for none).
    std::string docs, posts, steps;
    // slowfix's build names docs as a bootstrap package, and dpkg's lock is taken once it is put in
    // place: the package step met the lock after its bootstrap packages.
    bool bootstrapDocs = false;
};

void PrintTo(const ChangedRow& row, std::ostream* out) { *out << row.title; }

const std::string stepDidNotStart = "The package step did not start; the package lists are refreshed. ";
const std::string docsCompleted =
    "This run completed, or tried to complete, what was left half done of the packages vantrell-fixture-docs. ";
const std::string nothingElse = "Nothing else was changed: let it end, then run the installation again.\n";

class ChangedBeforeTheBound : public OwedSetUp, public ::testing::WithParamInterface<ChangedRow> {
protected:
    // docs from the update source, unpacked by hand and left so.
    void leaveDocsUnpacked() const {
        testutil::mustRun("dpkg --unpack " + root +
                          "/tarnix/debian12/apt/pool/main/vantrell-fixture-docs_1.0-1_all.deb >/dev/null");
        ASSERT_EQ(dpkgState("vantrell-fixture-docs"), "iU 1.0-1");
    }
};

TEST_P(ChangedBeforeTheBound, TheEndNamesWhatTheRunChanged) {
    const ChangedRow& row = GetParam();
    testutil::writeFile(preinstRelease, "");
    fs::remove(steps);
    if (row.docsUnpacked) leaveDocsUnpacked();
    ASSERT_FALSE(HasFatalFailure());
    if (row.owed != ChangedRow::Owed::none) plantAnOwedSetUpInPlace();
    if (row.owed == ChangedRow::Owed::partly)
        testutil::mustRun("sed -i 's|<package name=\"dpkg\" version=\"1.0\" />|&<package "
                          "name=\"vantrell-fixture-gone\" version=\"1.0\" />|' " + record);

    std::unique_ptr<testutil::UpdateSourceCopy> copy;
    if (row.bootstrapDocs) {
        copy.reset(new testutil::UpdateSourceCopy);
        const std::string deb = "pool/main/vantrell-fixture-docs_1.0-1_all.deb";
        const std::string path = copy->path() + "/slowfix/debian12/apt/" + deb;
        const testutil::RunResult sum = testutil::run({"/usr/bin/md5sum", path});
        ASSERT_EQ(sum.status, 0) << sum.err;
        testutil::replaceInFile(copy->path() + "/slowfix/debian12/build.inf3", "    <bootstrapper>\n",
                                "    <bootstrapper>\n      <package name=\"vantrell-fixture-docs\" file=\"" + deb +
                                    "\" version=\"1.0\" release=\"1\" arch=\"all\" md5=\"" + sum.out.substr(0, 32) +
                                    "\" size=\"" + std::to_string(fs::file_size(path)) +
                                    "\" buildtime=\"1700000000\"/>\n");
        root = copy->path();
        server.reset(new testutil::HttpServer(root));
    }
    const std::string wrapper = aptGetThatLetsTheLockBeTaken(row.bootstrapDocs);
    std::unique_ptr<testutil::Background> holder;
    std::map<std::string, std::string> env = {{"VN_EARLIER_RUN_WAIT_MS", "1000"}};
    if (row.listsLock) {
        fs::create_directories("/var/lib/apt/lists");
        holder.reset(new testutil::Background(
            {testutil::systemPython(), "-c",
             "import fcntl, time\nf = open('/var/lib/apt/lists/lock', 'w')\nfcntl.lockf(f, fcntl.LOCK_EX)\n"
             "print('locked', flush=True)\ntime.sleep(600)\n"}));
        ASSERT_EQ(holder->readLine(30), "locked");
    } else {
        holder.reset(new testutil::Background(dpkgLockHolder(lockNow, locked)));
        env["PATH"] = wrapper + ":" + environment()["PATH"];
    }
    const testutil::RunResult run = runToTheEnd(commandLine({"--install-everything"}, row.product, row.catalogue), env);
    if (!row.listsLock) {
        EXPECT_EQ(holder->readLine(10), "locked");
    }
    const std::string named = "python3 (pid " + std::to_string(holder->pid()) + ")";
    holder->stop(SIGKILL);
    const std::string all = run.out + run.err;
    EXPECT_EQ(count(all, named + " still works on the package database after 2 minutes. " + row.said), 1u) << all;
    EXPECT_TRUE(contains(all, "Please try installing packages again later.")) << all;
    EXPECT_FALSE(contains(all, "inoperable")) << all;
    EXPECT_EQ(run.status, 1) << all;
    EXPECT_EQ(dpkgState("vantrell-fixture-docs"), row.docs);
    EXPECT_EQ(testutil::readFile(postDone), row.posts);
    EXPECT_EQ(testutil::readFile(steps), row.steps);
    for (const std::string& gone : {wrapper, lockNow, locked}) fs::remove_all(gone);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ChangedBeforeTheBound,
    ::testing::Values(
        ChangedRow{"a package left unpacked, completed, then the package step", true, ChangedRow::Owed::none,
                   "slowfix", "products-web.inf3", false, stepDidNotStart + docsCompleted + nothingElse,
                   "ii 1.0-1", "", ""},
        ChangedRow{"an owed set-up run, then the package step", false, ChangedRow::Owed::inPlace, "slowfix",
                   "products-web.inf3", false,
                   stepDidNotStart + "This run ran the set-up of Slow fixture 1.0, which an earlier run left undone. " +
                       nothingElse,
                   "", "post\n", ""},
        ChangedRow{"the installation's PREP actions run, then the package step", false, ChangedRow::Owed::none,
                   "stepfix", "products-step1.inf3", false,
                   stepDidNotStart + "This run ran the installation PREP actions of Step fixture 1.0.0. " + nothingElse,
                   "", "", "prep 1.0.0\n"},
        // The completion comes before the lists' refresh, the owed set-up after it: only the
        // completion is named.
        ChangedRow{"a package left unpacked, completed, then the lists' refresh, a set-up owed", true,
                   ChangedRow::Owed::inPlace, "slowfix", "products-web.inf3", true, docsCompleted + nothingElse,
                   "ii 1.0-1", "", ""},
        // Both: in the order the run did them.
        ChangedRow{"a package left unpacked and an owed set-up, then the package step", true,
                   ChangedRow::Owed::inPlace, "slowfix", "products-web.inf3", false,
                   stepDidNotStart + docsCompleted +
                       "This run ran the set-up of Slow fixture 1.0, which an earlier run left undone. " + nothingElse,
                   "ii 1.0-1", "post\n", ""},
        // The step's bootstrap packages went in before it met the lock: only the rest of it did
        // not start.
        ChangedRow{"the bootstrap packages put in place, then the rest of the package step", false,
                   ChangedRow::Owed::none, "slowfix", "products-web.inf3", false,
                   "The rest of the package step did not start; the package lists are refreshed. This run installed or "
                   "changed the packages vantrell-fixture-docs. " + nothingElse,
                   "ii 1.0-1", "", "", true},
        // Nothing was changed: the words of a run that changed nothing, as they always were.
        ChangedRow{"an owed set-up that cannot run yet, then the package step", false, ChangedRow::Owed::partly,
                   "slowfix", "products-web.inf3", false,
                   "The package step did not start: no package was installed or changed, the package lists are "
                   "refreshed. Let it end, then run the installation again.\n",
                   "", "", ""}),
    [](const ::testing::TestParamInfo<ChangedRow>& info) { return testNameOf(info.param.title); });

// The web wizard's installation, past the bound of its wait for a package tool, names what the
// engine completed when it started: a package left unpacked, before the tool took dpkg's lock.
TEST_F(ChangedBeforeTheBound, TheWebInstallationNamesWhatTheEngineCompletedAtItsStart) {
    testutil::writeFile(preinstRelease, "");
    leaveDocsUnpacked();
    ASSERT_FALSE(HasFatalFailure());
    const std::unique_ptr<webwizard::WizardProgram> started =
        startTheWebEngine("products-web.inf3", {{"VN_EARLIER_RUN_WAIT_MS", "1000"}});
    webwizard::WizardProgram& engine = *started;
    const std::string releases = WebUiTransport(0).request(testutil::webCommand("get_releases_list"));
    EXPECT_TRUE(contains(releases, "slowfix-1.0")) << releases << engine.diagnostics();
    EXPECT_EQ(dpkgState("vantrell-fixture-docs"), "ii 1.0-1");
    testutil::Background holder(dpkgLockHolder());
    ASSERT_EQ(holder.readLine(30), "locked");
    const std::string holderName =
        "python3 (pid " + std::to_string(holder.pid()) + ", user root, not started by this installer)";

    EXPECT_TRUE(contains(installTheSlowFixtureOnThePages(engine), "failed"));
    const std::string log = WebUiTransport(0).request(testutil::webCommand("get_log", " size=\"100000\""));
    // The engine refreshed the package lists once it had completed the package: both are named.
    EXPECT_TRUE(contains(log, holderName + " still works on the package database after 2 minutes. " + docsCompleted +
                                  "This run refreshed the package lists. Nothing else was changed: let it end, then "
                                  "run the installation again."))
        << log;
    EXPECT_FALSE(contains(log, "Nothing was changed")) << log;
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "");
    EXPECT_TRUE(testutil::sendWebExit());
    EXPECT_TRUE(testutil::waitUntil([&] { return engine.ended(); }, 60)) << engine.diagnostics();
    holder.stop(SIGKILL);
}
// The web engine reads nothing installed while a killed run's package tool works: it answers
// each request, whatever the page, with what it waits for (the summary page shows that and
// asks again by itself), then, once the tool has ended, reads and sets the killed release up.
TEST_F(OwedSetUp, TheWebEngineSaysItWaitsWhileAKilledRunsPackageToolWorks) {
    killTheInstallInThePreinst();
    ASSERT_FALSE(HasFatalFailure());
    const std::unique_ptr<webwizard::WizardProgram> engine = startTheWebEngine();
    ASSERT_EQ(::access(engineSocket.c_str(), F_OK), 0);
    for (int ask = 0; ask < 2; ++ask) {
        const std::string waiting = WebUiTransport(0).request(testutil::webCommand("get_releases_list"));
        EXPECT_TRUE(contains(waiting, "<vantrell status=\"warning\">")) << waiting;
        EXPECT_TRUE(contains(waiting, "<waiting />")) << waiting;
        EXPECT_TRUE(contains(waiting, waitsForEarlierRun + " Nothing installed is read or set up")) << waiting;
        EXPECT_FALSE(contains(waiting, "slowfix-1.0")) << waiting;
    }
    EXPECT_FALSE(fs::exists(postDone));
    const std::string releases = releasesOnceTheEarlierRunHasEnded();
    EXPECT_TRUE(contains(releases, "slowfix-1.0")) << releases;
    EXPECT_TRUE(contains(releases, "<warning>" + runningOwed(slowfix) + "</warning>")) << releases;
    EXPECT_TRUE(contains(releases, "<warning>" + owedDone(slowfix) + "</warning>")) << releases;
    EXPECT_EQ(testutil::readFile(postDone), "post\n");
    EXPECT_EQ(count(testutil::readFile(logPath), waitsForEarlierRun), 1u) << "said once";
    EXPECT_TRUE(testutil::sendWebExit());
    EXPECT_TRUE(testutil::waitUntil([&] { return engine->ended(); }, 60)) << engine->diagnostics();
}

// 1.0.0 installed and set up; the upgrade to 2.0.0 cut short inside dpkg, in 2.0.0's preinst
// (every process killed): dpkg shows the package half installed at 1.0.0, and 2.0.0's set-up is
// owed all the same. Another product's install from a source without 1.0.0 (whose archive is
// gone from the source and from apt's cache, so nothing can put 1.0.0 back) keeps it: its
// packages cannot be set up yet. Once 2.0.0 is put in place by hand, the 2.0.0 install, which
// finds nothing to install, sets it up, once.
TEST_F(OwedSetUp, AnUpgradeCutShortInsideDpkgKeepsItsSetUp) {
    testutil::UpdateSourceCopy copy;
    root = copy.path();
    server.reset(new testutil::HttpServer(root));
    testutil::writeFile(preinstRelease, "");
    const testutil::RunResult first = runToTheEnd(commandLine({"--install-everything"}, "stepfix", "products-step1.inf3"));
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(testutil::readFile(steps), "prep 1.0.0\nunpack 1.0.0\npost 1.0.0\n");
    fs::remove(preinstRelease);
    fs::remove(preinstStarted);
    {
        webwizard::WizardProgram upgrade(commandLine({"--install-everything"}, "stepfix", "products-step2.inf3"),
                                         environment(), "/", true);
        ASSERT_TRUE(testutil::waitUntil([] { return ::access(preinstStarted.c_str(), F_OK) == 0; }, 120))
            << upgrade.diagnostics();
        const std::vector<pid_t> below = descendantsOf(upgrade.pid());
        ::kill(-upgrade.pid(), SIGKILL);
        for (pid_t p : below) ::kill(p, SIGKILL);
        ASSERT_TRUE(testutil::waitUntil([&] { return upgrade.ended(); }, 30));
    }
    EXPECT_TRUE(testutil::waitUntil([] { return !running("apt-get") && !running("dpkg"); }, 60));
    EXPECT_EQ(dpkgState("vantrell-fixture-step"), "iHR1.0.0-1") << "dpkg keeps the old version";
    testutil::writeFile(preinstRelease, "");
    const std::string old = "vantrell-fixture-step_1.0.0-1_all.deb";
    fs::remove(root + "/tarnix/debian12/apt/pool/main/" + old);
    fs::remove("/var/cache/apt/archives/" + old);

    const std::string cut = "Step fixture 2.0.0";
    // apt refuses to install anything while the package it must reinstall has no archive: that
    // run fails, its set-up judged before.
    const testutil::RunResult other = runToTheEnd(commandLine({"--install-everything"}, "tarnix", "products-step2.inf3"));
    EXPECT_TRUE(contains(other.err, cannotRunYet(cut))) << other.err;
    EXPECT_FALSE(contains(testutil::readFile(steps), "post 2.0.0")) << other.err;
    EXPECT_TRUE(contains(testutil::readFile(record), "stepfix-2.0.0")) << "the set-up stays owed";

    const std::vector<std::string> deb = {
        "/usr/bin/dpkg", "-i", root + "/tarnix/debian12/apt/pool/main/vantrell-fixture-step_2.0.0-1_all.deb"};
    const testutil::RunResult byHand = testutil::run(deb);
    ASSERT_EQ(byHand.status, 0) << byHand.out << byHand.err;
    EXPECT_EQ(dpkgState("vantrell-fixture-step"), "ii 2.0.0-1");

    const testutil::RunResult last = runToTheEnd(commandLine({"--install-everything"}, "stepfix", "products-step2.inf3"));
    EXPECT_EQ(last.status, 0) << last.out << last.err;
    EXPECT_TRUE(contains(last.err, runningOwed(cut) + "\n" + owedDone(cut) + "\n")) << last.err;
    EXPECT_EQ(count(testutil::readFile(steps), "post 2.0.0"), 1u) << testutil::readFile(steps);
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
}

// ---- What the package database cannot tell while the next run settles.

// The host's database asked at the first settle of the next install, after a run stopped in the
// preinst owes slowfix's set-up: a stop while dpkg-query answers ends the run as a stop with the
// record as it was; a dpkg-query that fails or is killed leaves the set-up owed, said, neither
// run nor given up, and the run does what it was asked; rpm failing beside dpkg holds nothing
// back. Either way the set-up runs once, by the run after.
struct AskedRow {
    const char* title;
    // Stand-ins first on PATH for the settle's query ("dpkg-query" or "rpm"); the other calls
    // reach the real program.
    std::string program;
    std::string misbehaviour;
    // The run is stopped; the set-up is done at once; else it stays owed, said.
    bool stopped;
    bool setUpAtOnce;
    std::string why;
};

void PrintTo(const AskedRow& row, std::ostream* out) { *out << row.title; }

class AskedDatabase : public OwedSetUp, public ::testing::WithParamInterface<AskedRow> {};

TEST_P(AskedDatabase, WhatItCannotTellNeverVoidsTheSetUp) {
    const AskedRow& row = GetParam();
    stopTheInstallInThePreinst(SIGINT);
    ASSERT_FALSE(HasFatalFailure());
    const std::string before = testutil::readFile(record);
    testutil::writeFile(preinstRelease, "");

    const std::string stand = "/tmp/vn-standins";
    fs::create_directories(stand);
    const std::string real = row.program == "rpm" ? "/usr/bin/rpm" : "/usr/bin/dpkg-query";
    // The settle's query alone: dpkg-query's abbreviated state and the package right after it,
    // rpm's "ii" list.
    const std::string query = row.program == "rpm" ? "*'ii %{NAME}'*" : "*'Status-Abbrev}${binary'*";
    testutil::writeFile(stand + "/" + row.program, "#!/bin/sh\ncase \"$*\" in " + query + ") " + row.misbehaviour +
                                                       " ;; esac\nexec " + real + " \"$@\"\n");
    ::chmod((stand + "/" + row.program).c_str(), 0755);
    std::map<std::string, std::string> env = environment();
    env["PATH"] = stand + ":" + env["PATH"];
    testutil::RunResult next;
    {
        webwizard::WizardProgram run(commandLine(), env, "/");
        EXPECT_TRUE(testutil::waitUntil([&] { return run.ended(); }, 180)) << run.diagnostics();
        next = {run.status, run.output(), run.errorOutput()};
    }
    fs::remove_all(stand);
    if (row.setUpAtOnce) {
        EXPECT_EQ(next.status, 0) << next.err;
        EXPECT_EQ(testutil::readFile(postDone), "post\n") << next.err;
        EXPECT_FALSE(fs::exists(record));
        return;
    }
    EXPECT_EQ(next.status, row.stopped ? 1 : 0) << next.out << next.err;
    EXPECT_FALSE(fs::exists(postDone)) << next.err;
    EXPECT_EQ(testutil::readFile(record), before) << "the record as it was";
    if (!row.stopped) {
        EXPECT_TRUE(contains(next.err, "Whether the set-up of " + slowfix +
                                           " that an earlier run left undone can be run now cannot be told: the "
                                           "package database gave no complete answer (" + row.why + ")."))
            << next.err;
    }
    expectTheNextRunSetsUp();
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AskedDatabase,
    ::testing::Values(
        AskedRow{"a stop while dpkg-query answers", "dpkg-query",
                 "kill -INT $(pgrep -x vantrell); sleep 2", true, false, ""},
        AskedRow{"dpkg-query fails", "dpkg-query",
                 "echo 'dpkg-query: error: failed to open package info file' >&2; exit 2", false, false,
                 "dpkg-query ended with exit status 2 (dpkg-query: error: failed to open package info file)"},
        AskedRow{"dpkg-query is killed", "dpkg-query", "kill -KILL $$", false, false, "dpkg-query was ended by signal 9"},
        AskedRow{"rpm fails beside dpkg", "rpm",
                 "echo 'error: cannot open Packages database in /var/lib/rpm' >&2; exit 1", false, true, ""}),
    [](const ::testing::TestParamInfo<AskedRow>& info) { return testNameOf(info.param.title); });

// The web engine started while an earlier run's command works past the wait's bound (shortened
// here; the command is planted: a note whose middle process is gone names a shell that still
// works): web mode stays, every page gets the bound's error as a failed command's, naming the
// process and that a reload looks again; once it has ended, the next request reads what is
// installed and sets up what the record owes, once.
TEST_F(OwedSetUp, PastTheWaitsBoundWebModeStaysAndLooksAgain) {
    plantAnOwedSetUpInPlace();
    testutil::Background working({"/bin/sleep", "30.0615"});
    const std::string stat = testutil::readFile("/proc/" + std::to_string(working.pid()) + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string since;
    for (int field = 3; field <= 22 && fields >> since; ++field) {
    }
    testutil::writeFile("/root/.vantrell/commands/999999-1", std::to_string(working.pid()) + " " + since + "\n");
    const std::unique_ptr<webwizard::WizardProgram> started =
        startTheWebEngine("products-web.inf3", {{"VN_EARLIER_RUN_WAIT_MS", "1000"}});
    ASSERT_EQ(::access(engineSocket.c_str(), F_OK), 0);
    webwizard::WizardProgram& engine = *started;
    const std::string waiting = WebUiTransport(0).request(testutil::webCommand("get_releases_list"));
    EXPECT_TRUE(contains(waiting, "<waiting />")) << waiting;
    // Past the bound: the error, each time, and web mode stays.
    std::string late;
    ASSERT_TRUE(testutil::waitUntil(
        [&] {
            late = WebUiTransport(0).request(testutil::webCommand("get_releases_list"));
            return contains(late, "status=\"error\"");
        },
        30))
        << late;
    for (const char* command : {"get_releases_list", "get_components_list", "get_progress"}) {
        const std::string answer = WebUiTransport(0).request(testutil::webCommand(command));
        EXPECT_TRUE(contains(answer, "status=\"error\"")) << command << ": " << answer;
        EXPECT_TRUE(contains(answer, ", which an earlier run started, is still at work after 2 minutes. Nothing was "
                                     "changed: load the page again to look again once it has ended."))
            << answer;
        EXPECT_TRUE(contains(answer, "sleep (pid " + std::to_string(working.pid()) + ")")) << answer;
        EXPECT_TRUE(contains(answer, "<waiting />")) << answer;
    }
    EXPECT_FALSE(engine.ended()) << engine.diagnostics();
    EXPECT_FALSE(fs::exists(postDone));
    // The status service answers throughout: web mode is at work.
    const testutil::RunResult status = runToTheEnd({"--query-status"});
    EXPECT_TRUE(contains(status.out, "BUSY: ")) << status.out << status.err;

    working.stop(SIGKILL);
    const std::string releases = releasesOnceNoLongerWaiting();
    EXPECT_TRUE(contains(releases, "slowfix-1.0")) << releases;
    EXPECT_TRUE(contains(releases, "<warning>" + owedDone(slowfix) + "</warning>")) << releases;
    const std::string again = WebUiTransport(0).request(testutil::webCommand("get_releases_list"));
    EXPECT_FALSE(contains(again, "status=\"error\"")) << "no error is kept\n" << again;
    EXPECT_EQ(testutil::readFile(postDone), "post\n");
    EXPECT_TRUE(testutil::sendWebExit());
    EXPECT_TRUE(testutil::waitUntil([&] { return engine.ended(); }, 60)) << engine.diagnostics();
}

// Web mode started while a package tool that no run of ours started holds dpkg's lock: the pages
// go on at once and say what is left to the installation (the owed set-up waits, as it was).
// The installation the user asks for waits for the tool, naming it on the progress page, and
// past the wait's bound (shortened here) fails with the error that says nothing was changed.
// Once the tool has ended, the next run sets up what was owed.
TEST_F(OwedSetUp, APackageToolAtWorkIsWaitedForWhenTheWebInstallationStarts) {
    plantAnOwedSetUpInPlace();
    const std::string before = testutil::readFile(record);
    testutil::writeFile(preinstRelease, "");
    testutil::Background holder(dpkgLockHolder());
    ASSERT_EQ(holder.readLine(30), "locked");
    const std::unique_ptr<webwizard::WizardProgram> started =
        startTheWebEngine("products-web.inf3", {{"VN_EARLIER_RUN_WAIT_MS", "1000"}});
    webwizard::WizardProgram& engine = *started;
    const std::string holderName =
        "python3 (pid " + std::to_string(holder.pid()) + ", user root, not started by this installer)";
    const std::string releases = WebUiTransport(0).request(testutil::webCommand("get_releases_list"));
    EXPECT_TRUE(contains(releases, "slowfix-1.0")) << releases << engine.diagnostics();
    EXPECT_FALSE(contains(releases, "<waiting />")) << releases;
    EXPECT_TRUE(contains(releases, "<warning>" + holderName +
                                       " works on the package database. What earlier runs left undone (interrupted "
                                       "package work, set-ups) waits for it: once you start the installation, it "
                                       "waits for it to end (at most 2 minutes).</warning>"))
        << releases;
    EXPECT_FALSE(fs::exists(postDone));
    EXPECT_EQ(testutil::readFile(record), before);

    EXPECT_TRUE(contains(installTheSlowFixtureOnThePages(engine), "failed"));
    const std::string log = WebUiTransport(0).request(testutil::webCommand("get_log", " size=\"100000\""));
    EXPECT_EQ(count(log, "The package database is locked by " + holderName + ". Waiting up to 2 minutes"), 1u) << log;
    // The engine refreshed the package lists when it read the catalogue; nothing else was changed.
    EXPECT_TRUE(contains(log, holderName + " still works on the package database after 2 minutes. This run "
                                           "refreshed the package lists. Nothing else was changed: let it end, then "
                                           "run the installation again."))
        << log;
    EXPECT_FALSE(contains(log, "inoperable")) << log;
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "");
    EXPECT_FALSE(fs::exists(postDone));
    EXPECT_EQ(testutil::readFile(record), before);
    EXPECT_TRUE(testutil::sendWebExit());
    EXPECT_TRUE(testutil::waitUntil([&] { return engine.ended(); }, 60)) << engine.diagnostics();
    holder.stop(SIGKILL);

    const testutil::RunResult next = runToTheEnd(commandLine());
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_TRUE(contains(next.err, runningOwed(slowfix) + "\n" + owedDone(slowfix) + "\n")) << next.err;
    EXPECT_EQ(testutil::readFile(postDone), "post\npost\n") << "the owed set-up, then the release's own";
    EXPECT_EQ(dpkgState("vantrell-fixture-slow"), "ii 1.0-1");
}

// The same start where earlier runs left nothing undone (no set-up owed, dpkg's database at rest):
// the wizards say that the installation waits for the tool, and nothing of work left undone.
TEST_F(OwedSetUp, APackageToolAtWorkWhereNothingIsLeftUndoneIsSaidWithoutIt) {
    testutil::Background holder(dpkgLockHolder());
    ASSERT_EQ(holder.readLine(30), "locked");
    const std::string said = "python3 (pid " + std::to_string(holder.pid()) +
                             ", user root, not started by this installer) works on the package database: once you "
                             "start the installation, it waits for it to end (at most 2 minutes).";
    {
        const std::unique_ptr<testutil::TmuxSession> started = theConsoleWizard({{"VN_EARLIER_RUN_WAIT_MS", "1000"}});
        testutil::TmuxSession& wizard = *started;
        const std::string missing = wizard.answer("Welcome to the Corvane", "");
        ASSERT_TRUE(missing.empty()) << missing;
        ASSERT_TRUE(wizard.waitForNext("Work of earlier runs", 60)) << wizard.screen();
        ASSERT_TRUE(wizard.waitForRead(60)) << wizard.screen();
        std::string page = wizard.screen();
        page = std::regex_replace(page.substr(page.rfind("Work of earlier runs")), std::regex("[ \n]+"), " ");
        EXPECT_TRUE(contains(page, said)) << wizard.screen();
        EXPECT_FALSE(contains(page, "left undone")) << wizard.screen();
    }
    const std::unique_ptr<webwizard::WizardProgram> started =
        startTheWebEngine("products-web.inf3", {{"VN_EARLIER_RUN_WAIT_MS", "1000"}});
    webwizard::WizardProgram& engine = *started;
    const std::string releases = WebUiTransport(0).request(testutil::webCommand("get_releases_list"));
    EXPECT_TRUE(contains(releases, "<warning>" + said + "</warning>")) << releases << engine.diagnostics();
    EXPECT_FALSE(contains(releases, "left undone")) << releases;
    EXPECT_TRUE(testutil::sendWebExit());
    EXPECT_TRUE(testutil::waitUntil([&] { return engine.ended(); }, 60)) << engine.diagnostics();
}

// ---- A stop, or a kill of the installer, at each of a run's own commands in turn.

// Stand-ins first on PATH for the programs a run starts by name: each counts the calls that a
// command of the run makes itself (its process's parent is the command's middle process or the
// installer, or the shell below one; what a package tool starts in turn is not counted), and at
// the call numbered in "at" sends the installer the signal in "signal" before the real program
// runs.
class Sweep {
public:
    static constexpr const char* dir = "/tmp/vn-sweep";

    Sweep() {
        fs::create_directories(dir);
        for (const char* name : {"uname", "dpkg-query", "awk", "grep", "apt-get", "apt-cache", "apt-config", "apt-key",
                                 "dpkg", "mkdir", "sed", "cat", "rm", "cp", "mv", "ln", "touch", "chmod", "echo",
                                 "gpg", "gpgv", "hostname", "lsb_release", "id", "env", "sh", "bash", "find", "sort",
                                 "head", "tail", "ls", "readlink", "test", "true", "false", "sleep", "invoke-rc.d"}) {
            const std::string real = testutil::shell(std::string("command -v ") + name).out;
            if (real.empty() || real[0] != '/') continue;
            const std::string path = std::string(dir) + "/" + name;
            testutil::writeFile(
                path, std::string("#!/bin/sh\n"
                                  "d=") + dir + "\n"
                          "parentOf() { read -r line < /proc/$1/stat || return 1; set -- ${line##*) }; echo $2; }\n"
                          "own() {\n"
                          // The middle process's name, or the one it had before it was named apart.
                          "  read -r c < /proc/$PPID/comm || return 1\n"
                          "  case $c in vn-command|vantrell) return 0 ;; sh) ;; *) return 1 ;; esac\n"
                          "  g=$(parentOf $PPID) || return 1\n"
                          "  read -r gc < /proc/$g/comm || return 1\n"
                          "  case $gc in vn-command|vantrell) return 0 ;; esac\n"
                          "  return 1\n"
                          "}\n"
                          "if own; then\n"
                          "  exec 9>>$d/lock\n"
                          "  /usr/bin/flock 9\n"
                          "  read -r n < $d/count; n=$((n + 1)); echo $n > $d/count\n"
                          "  echo \"" + name + "\" >> $d/calls\n"
                          "  read -r at < $d/at\n"
                          "  if [ \"$n\" = \"$at\" ]; then\n"
                          "    read -r signal < $d/signal\n"
                          // Said first: a stop ends this very call.
                          "    echo $n > $d/fired\n"
                          "    case $signal in\n"
                          // The installer and the middle processes of its commands, by their names.
                          "      KILLALL) /usr/bin/killall -9 vantrell vn-command || echo missed > $d/fired ;;\n"
                          "      *) /usr/bin/pkill -$signal -x vantrell || echo missed > $d/fired ;;\n"
                          "    esac\n"
                          "  fi\n"
                          "  exec 9>&-\n"
                          "fi\n"
                          "exec " + real.substr(0, real.size() - 1) + " \"$@\"\n");
            ::chmod(path.c_str(), 0755);
        }
        arm(0, "INT");
    }

    // The call numbered `at` gets `signal` (a name kill knows, or KILLALL: SIGKILL to the installer
    // and its commands' middle processes by their names); 0: none.
    void arm(int at, const std::string& signal) const {
        testutil::writeFile(std::string(dir) + "/count", "0\n");
        testutil::writeFile(std::string(dir) + "/calls", "");
        testutil::writeFile(std::string(dir) + "/at", std::to_string(at) + "\n");
        testutil::writeFile(std::string(dir) + "/signal", signal + "\n");
        fs::remove(std::string(dir) + "/fired");
    }

    bool fired() const {
        const std::string at = std::string(dir) + "/fired";
        return fs::exists(at) && testutil::readFile(at) != "missed\n";
    }
    std::string calls() const { return testutil::readFile(std::string(dir) + "/calls"); }

    std::map<std::string, std::string> environment(std::map<std::string, std::string> env) const {
        env["PATH"] = std::string(dir) + ":" + env["PATH"];
        return env;
    }
};

// The calls of slowfix's install, in order (a pipeline's programs in any order among them):
// every one of them is a moment of the sweep below.
const std::vector<std::string> sweptCalls = {"uname",   "uname",   "dpkg-query", "dpkg-query", "awk",
                                             "grep",    "apt-get", "apt-cache",  "apt-get",    "dpkg-query",
                                             "apt-get", "env",     "dpkg-query", "mkdir",      "apt-get"};

TEST_F(OwedSetUp, TheSweepMeetsEachOfTheRunsOwnCommands) {
    testutil::writeFile(preinstRelease, "");
    const Sweep sweep;
    const testutil::RunResult run = [&] {
        webwizard::WizardProgram program(commandLine(), sweep.environment(environment()), "/");
        EXPECT_TRUE(testutil::waitUntil([&] { return program.ended(); }, 180)) << program.diagnostics();
        return testutil::RunResult{program.status, program.output(), program.errorOutput()};
    }();
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::string> calls = testutil::splitLines(sweep.calls()), expected = sweptCalls;
    calls.erase(std::remove(calls.begin(), calls.end(), std::string()), calls.end());
    std::sort(calls.begin(), calls.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(calls, expected) << "the sweep's rows follow the run's commands:\n" << sweep.calls();
    EXPECT_EQ(testutil::readFile(postDone), "post\n");
}

struct SweepRow {
    const char* signal;
    int at;
};

void PrintTo(const SweepRow& row, std::ostream* out) { *out << "SIG" << row.signal << " at call " << row.at; }

class SweptRun : public OwedSetUp, public ::testing::WithParamInterface<SweepRow> {};

// slowfix's install gets a stop (SIGINT) or a SIGKILL at its Nth command, N = 1 ... all; then,
// at once, another product's install or the same install: each call meets the one after a
// stop and the other after a kill, and each signal meets both over the calls. Whatever the
// moment: slowfix's set-up has run exactly once where its package is installed and not at all
// where it is not (the swept run stopped before its package step, another product after it),
// the next run did what it was asked, and nothing is owed. Killed in its POST action, the
// installer leaves the action running to its end: the next run waits for it, and runs the
// set-up once more from its start, as nothing can tell the record that the orphaned copy
// completed.
TEST_P(SweptRun, TheSetUpRunsExactlyOnce) {
    const SweepRow& row = GetParam();
    testutil::writeFile(preinstRelease, "");
    const bool killAll = std::string(row.signal) == "KILLALL";
    if (killAll) {
        // Commands that cannot note themselves: what a killed one leaves is known otherwise.
        fs::create_directories("/root/.vantrell/commands");
        ::chmod("/root/.vantrell", 0700);
        ::chmod("/root/.vantrell/commands", 0770);
    }
    {
        const Sweep sweep;
        sweep.arm(row.at, row.signal);
        webwizard::WizardProgram swept(commandLine(), sweep.environment(environment()), "/");
        ASSERT_TRUE(testutil::waitUntil([&] { return swept.ended(); }, 180)) << swept.diagnostics();
        ASSERT_TRUE(sweep.fired()) << "the moment never came\n" << sweep.calls() << swept.diagnostics();
        // The stand-ins stay where they are: what the killed run left working may still call
        // them (the next run's PATH does not name them).
    }
    const bool stop = std::string(row.signal) == "INT";
    const bool other = (row.at + (stop ? 0 : 1)) % 2 == 0;
    const testutil::RunResult next =
        runToTheEnd(other ? commandLine({"--install-everything"}, "tarnix", "products-web.inf3") : commandLine());
    EXPECT_EQ(next.status, 0) << next.out << next.err;
    if (other) {
        EXPECT_TRUE(fs::exists("/var/lib/vantrell-fixture/hostname-check")) << "tarnix's own set-up ran\n" << next.err;
    }
    const bool installed = dpkgState("vantrell-fixture-slow") == "ii 1.0-1";
    EXPECT_TRUE(installed || other) << "the same install puts it in place\n" << next.err;
    const bool inItsPostAction = !stop && sweptCalls[static_cast<size_t>(row.at) - 1] == "mkdir";
    EXPECT_EQ(fs::exists(postDone) ? testutil::readFile(postDone) : "",
              !installed ? "" : inItsPostAction ? "post\npost\n" : "post\n")
        << next.err;
    EXPECT_LE(count(next.err, runningOwed(slowfix)), 1u) << next.err;
    EXPECT_FALSE(fs::exists(record)) << testutil::readFile(record);
    if (killAll) {
        EXPECT_EQ(count(next.err, cannotNote(Notes::refused)), 1u) << next.err;
    }
}

std::vector<SweepRow> sweepRows() {
    std::vector<SweepRow> rows;
    for (const char* signal : {"INT", "KILL", "KILLALL"})
        for (int at = 1; at <= static_cast<int>(sweptCalls.size()); ++at) rows.push_back({signal, at});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Calls, SweptRun, ::testing::ValuesIn(sweepRows()),
                         [](const ::testing::TestParamInfo<SweepRow>& info) {
                             return std::string("SIG") + info.param.signal + "AtCall" + std::to_string(info.param.at);
                         });

}  // namespace owedsetup
