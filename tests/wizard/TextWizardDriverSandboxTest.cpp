// The console wizard's driver with scripted pages: which pages it makes and runs, when it loads
// the catalogue again, how it handles a failed host-name check, an unreachable source and a
// catalogue that needs a newer installer, and what a changed proxy leaves behind. Every case
// runs in a forked child with its own command line (the settings are built once per process);
// the source is the generated update source, served over HTTP or read from disk.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/BuildManager.h"
#include "common/Opsys.h"
#include "common/TerminationState.h"
#include "common/error.h"
#include "components/ParamManager.h"
#include "packages/ConfiguratorBase.h"
#include "settings/Downloader.h"
#include "settings/Options.h"
#include "support/EnglishTest.h"
#include "support/FixtureServers.h"
#include "support/InstalledDebs.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"
#include "support/UpdateSource.h"
#include "updates/SelfUpgrade.h"
#include "wizard/ScriptedDlgMaker.h"
#include "wizard/ScriptedWizardRun.h"
#include "wizard/WizardState.h"
#include "wizard/run_text_wizard.h"

namespace {

using testutil::ScriptedDlgMaker;
// A step holds the name of the page expected next, the result its run gives and, unless null, an
// action that receives the page first and can read it, change it or throw.
typedef ScriptedDlgMaker::Step Step;

// The traces show these results as numbers: next is 200, previous 201, quit 202, yes 203 and done
// 205.
const int next = PageResult::next, previous = PageResult::previous, quit = PageResult::quit, yes = PageResult::yes,
          done = PageResult::done;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

using testutil::productListGets;
using testutil::runWizard;
using testutil::startWith;

// Call it only from a "Releases" step: the cast is unchecked. Each id is followed by a space, and
// with nothing selected the result is empty.
std::string selectedIds(Dialog& page) {
    std::string out;
    for (const std::string& id : static_cast<DlgReleases&>(page).buildManager->getSelectedReleaseIds()) out += id + " ";
    return out;
}

// The sandbox's host name, resolvable (to this host) or not through its /etc/hosts; installed
// packages from a status file of the test.
class TextWizardDriver : public testutil::EnglishTest {
protected:
    // With "hosts: files" the lookup stays within /etc/hosts, so resolvable() alone decides
    // whether the host name has an address. Each test starts with a name that resolves.
    void SetUp() override {
        EnglishTest::SetUp();
        // The buffer is zeroed and its last byte is kept from gethostname, so the name ends in a
        // null even when it fills the rest.
        char buf[256] = "";
        ASSERT_EQ(::gethostname(buf, sizeof buf - 1), 0);
        hostName = buf;
        testutil::writeFile("/etc/nsswitch.conf", "hosts: files\n");
        resolvable(true);
    }
    void resolvable(bool yes) {
        testutil::writeFile("/etc/hosts", yes ? "127.0.0.1 localhost " + hostName + "\n" : "127.0.0.1 localhost\n");
    }

    std::string hostName;
    testutil::TempDir target;
};

// The mark rises to the releases step only when its answer is applied: a page left backwards
// is built anew, on a catalogue loaded again, when the user comes forward.
TEST_F(TextWizardDriver, BackFromTheReleasesPageAndOnLoadsTheCatalogueAgain) {
    // The server belongs to the parent, so the requests it noted can still be counted after the
    // child has ended.
    testutil::HttpServer server(testutil::updateSource());
    const std::string out = testutil::inChild([&] {
        startWith({"--source", server.url(), "--target", target.path()});
        testutil::InstalledDebs debs({});
        ScriptedDlgMaker maker({
            {"Hello", next, nullptr},
            {"Source", next, nullptr},
            {"Proxy", next, nullptr},
            {"Releases", previous, [](Dialog& p) { static_cast<DlgReleases&>(p).buildManager->selectRelease("tarnix", "tarnix-10.1"); }},
            {"Proxy", previous, nullptr},
            {"Source", next, nullptr},
            {"Proxy", next, nullptr},
            {"Releases", quit, [](Dialog& p) { throw error() << "selected: " << selectedIds(p); }},
        });
        return runWizard(maker);
    });
    // A page that is kept shows only "run" when it is visited again, as Proxy and Source do here.
    // Releases shows a second "create", and nothing follows "selected: ", so the choice of
    // tarnix-10.1 went with the old page. The throw comes before the step's result, hence no
    // second "run Releases".
    EXPECT_EQ(out,
              "create Hello\nrun Hello -> 200\n"
              "create Source\nrun Source -> 200\n"
              "create Proxy\nrun Proxy -> 200\n"
              "create Releases\nrun Releases -> 201\n"
              "run Proxy -> 201\nrun Source -> 200\nrun Proxy -> 200\n"
              "create Releases\nerror: selected: \n");
    // One load for each "create Releases" in the trace.
    EXPECT_EQ(productListGets(server), 2u);
}

TEST_F(TextWizardDriver, AChangedTargetLoadsTheCatalogueAgainAndMakesANewPage) {
    testutil::HttpServer server(testutil::updateSource());
    testutil::TempDir other;
    const std::string out = testutil::inChild([&] {
        startWith({"--source", server.url(), "--target", target.path()});
        testutil::InstalledDebs debs({});
        testutil::LogCapture log(2);
        // The second visit to Source writes another directory into the page, as a user would by
        // typing it. The page itself is not made again, so the change has to be taken from its
        // answer.
        ScriptedDlgMaker maker({
            {"Hello", next, nullptr},
            {"Source", next, nullptr},
            {"Proxy", next, nullptr},
            {"Releases", previous, nullptr},
            {"Proxy", previous, nullptr},
            {"Source", next, [&](Dialog& p) { static_cast<DlgSource&>(p).targetDir = other.path(); }},
            {"Proxy", next, nullptr},
            {"Releases", quit, nullptr},
        });
        std::string result = runWizard(maker);
        // The log is captured in the child and only the returned string reaches the parent, so the
        // check is made here and reported as one more line of the trace.
        if (contains(log.text(), "Sources page: source=" + server.url() + ", target_dir=" + other.path() + "\n"))
            result += "logged\n";
        return result;
    });
    EXPECT_EQ(out,
              "create Hello\nrun Hello -> 200\n"
              "create Source\nrun Source -> 200\n"
              "create Proxy\nrun Proxy -> 200\n"
              "create Releases\nrun Releases -> 201\n"
              "run Proxy -> 201\nrun Source -> 200\nrun Proxy -> 200\n"
              "create Releases\nrun Releases -> 202\n"
              "returned\nlogged\n");
    // The parent's server counts both loads: the one for the first target and the one after the
    // change.
    EXPECT_EQ(productListGets(server), 2u);
}

TEST_F(TextWizardDriver, ALocalSourceNeverShowsTheProxyPage) {
    const std::string source = testutil::updateSource() + "/products.inf3";
    const std::string out = testutil::inChild([&] {
        startWith({"--source", source, "--target", target.path()});
        testutil::InstalledDebs debs({});
        // The script goes back as far as the welcome page and forward again, so the missing proxy
        // page is checked in both directions.
        ScriptedDlgMaker maker({
            {"Hello", next, nullptr},
            {"Source", next, nullptr},
            {"Releases", previous, nullptr},
            {"Source", previous, nullptr},
            {"Hello", next, nullptr},
            {"Source", next, nullptr},
            {"Releases", quit, nullptr},
        });
        return runWizard(maker);
    });
    // Releases follows Source directly, and going back from Releases leads to Source. A Proxy page
    // made on either way would add a "create Proxy" line.
    EXPECT_EQ(out,
              "create Hello\nrun Hello -> 200\n"
              "create Source\nrun Source -> 200\n"
              "create Releases\nrun Releases -> 201\n"
              "run Source -> 201\nrun Hello -> 200\nrun Source -> 200\ncreate Releases\nrun Releases -> 202\n"
              "returned\n");
}

TEST_F(TextWizardDriver, AnUnreachableSourceShowsTheReportThenTheSourcePage) {
    testutil::TempDir empty;
    const std::string out = testutil::inChild([&] {
        // The server answers but its directory is empty, so the product list cannot be fetched. It
        // can live in the child because the parent needs none of its requests.
        testutil::HttpServer server(empty.path());
        startWith({"--source", server.url(), "--target", target.path()});
        testutil::InstalledDebs debs({});
        ScriptedDlgMaker maker({
            {"Hello", next, nullptr},
            {"Source", next, nullptr},
            {"Proxy", next, nullptr},
            {"Message", done, nullptr},
            {"Source", quit, nullptr},
        });
        std::string result = runWizard(maker);
        // The trace tells only that a message page ran. Its text is checked here: exactly one
        // message, and it names the file that could not be loaded.
        if (maker.messages.size() == 1 && contains(maker.messages[0], "products.inf3")) result += "report shown\n";
        return result;
    });
    // After the report the wizard returns to the Source page it already has: there is no second
    // "create Source", so the user corrects the page as it was left.
    EXPECT_EQ(out,
              "create Hello\nrun Hello -> 200\n"
              "create Source\nrun Source -> 200\n"
              "create Proxy\nrun Proxy -> 200\n"
              "create Message\nrun Message -> 205\n"
              "run Source -> 202\n"
              "returned\nreport shown\n");
}

// A stop while the product list arrives is no source to correct: the wizard ends as stopped
// instead of showing the report and the source page again.
TEST_F(TextWizardDriver, AStopWhileTheCatalogueLoadsEndsTheWizard) {
    const std::string out = testutil::inChild([&] {
        // The product list is held back so that the load is still under way when the stop comes.
        testutil::HttpServer server(testutil::updateSource(), {"--hold", "products.inf3"});
        startWith({"--source", server.url("products.inf3"), "--target", target.path()});
        testutil::InstalledDebs debs({});
        // The thread is started inside the child, since a fork carries over only the thread that
        // calls it. It waits until the server has seen the request for the list: an earlier stop
        // would meet the wizard on one of its pages instead of in the load.
        std::thread stop([&] {
            testutil::waitUntil([&] { return productListGets(server) > 0; }, 60);
            requestTermination(SIGINT);
        });
        // The last two steps are there to stay unused. If the stop were handled as an unreachable
        // source, they would run and appear in the trace.
        ScriptedDlgMaker maker({
            {"Hello", next, nullptr},
            {"Source", next, nullptr},
            {"Proxy", next, nullptr},
            {"Message", done, nullptr},
            {"Source", quit, nullptr},
        });
        const std::string result = runWizard(maker);
        // The thread refers to the server and must be joined before it leaves scope: destroying a
        // std::thread that is still joinable ends the process.
        stop.join();
        return result;
    });
    EXPECT_EQ(out,
              "create Hello\nrun Hello -> 200\n"
              "create Source\nrun Source -> 200\n"
              "create Proxy\nrun Proxy -> 200\n"
              "error: Interrupted by user\n");
}

TEST_F(TextWizardDriver, AFailedHostNameCheckAsksWhetherToGoOn) {
    // One answer to the question and all that is expected after it: the pages, how the run ended
    // and the state of the variable.
    struct Row {
        const char* label;
        int answer;
        std::string trace;
    };
    // With yes the wizard goes on to Source and sets the variable to 1. With 0, the result of an
    // empty answer, it returns without making another page and leaves the variable unset.
    const std::vector<Row> rows = {
        {"yes", yes,
         "create Hello\nrun Hello -> 200\ncreate StrongYesNo\nrun StrongYesNo -> 203\n"
         "create Source\nrun Source -> 202\nreturned\nTARNIX_DISABLE_HOSTNAME_CHECKING=1\n"},
        {"empty answer", 0,
         "create Hello\nrun Hello -> 200\ncreate StrongYesNo\nrun StrongYesNo -> 0\nreturned\n"
         "TARNIX_DISABLE_HOSTNAME_CHECKING unset\n"},
    };
    resolvable(false);
    for (const Row& row : rows) {
        const std::string out = testutil::inChild([&] {
            ::unsetenv("TARNIX_DISABLE_HOSTNAME_CHECKING");
            // No source is given: the longest row quits on the Source page, before any catalogue
            // would be loaded.
            startWith({"--target", target.path()});
            testutil::LogCapture log(1);
            std::vector<Step> script = {{"Hello", next, nullptr}, {"StrongYesNo", row.answer, nullptr}};
            // Source belongs to the script only after yes; the other row ends with the question.
            if (row.answer == yes) script.push_back({"Source", quit, nullptr});
            ScriptedDlgMaker maker(script);
            std::string result = runWizard(maker);
            // Read in the child, because what the wizard sets in its environment never reaches the
            // parent.
            const char* value = std::getenv("TARNIX_DISABLE_HOSTNAME_CHECKING");
            result += value ? "TARNIX_DISABLE_HOSTNAME_CHECKING=" + std::string(value) + "\n"
                            : "TARNIX_DISABLE_HOSTNAME_CHECKING unset\n";
            // Adds a line only when the log entry is missing, so the expected traces do not
            // mention the log.
            if (!contains(log.text(), "Hostname check failed: Can't get IP address for ")) result += "not logged\n";
            return result;
        });
        EXPECT_EQ(out, row.trace) << row.label;
    }
}

TEST_F(TextWizardDriver, TheHostNameIsCheckedOnlyOnTheFirstPass) {
    resolvable(false);
    const std::string out = testutil::inChild([&] {
        startWith({"--target", target.path()});
        // The name stays unresolvable throughout, so a second check would fail again and ask
        // again. After the second Hello the script expects Source at once.
        ScriptedDlgMaker maker({
            {"Hello", next, nullptr},
            {"StrongYesNo", yes, nullptr},
            {"Source", previous, nullptr},
            {"Hello", next, nullptr},
            {"Source", quit, nullptr},
        });
        return runWizard(maker);
    });
    EXPECT_EQ(out,
              "create Hello\nrun Hello -> 200\ncreate StrongYesNo\nrun StrongYesNo -> 203\n"
              "create Source\nrun Source -> 201\nrun Hello -> 200\nrun Source -> 202\nreturned\n");
}

TEST_F(TextWizardDriver, ARestartInConsoleModeStartsAtTheReleasesPage) {
    testutil::HttpServer server(testutil::updateSource());
    // Unresolvable: the welcome page reached by going back must run no check.
    resolvable(false);
    const std::string out = testutil::inChild([&] {
        startWith({"--source", server.url(), "--target", target.path(), "--set-user-interaction-mode", "textUI"});
        testutil::InstalledDebs debs({});
        // The walk goes backwards from the first page shown to the welcome page, then one step
        // forward.
        ScriptedDlgMaker maker({
            {"Releases", previous, nullptr},
            {"Proxy", previous, nullptr},
            {"Source", previous, nullptr},
            {"Hello", next, nullptr},
            {"Source", quit, nullptr},
        });
        return runWizard(maker);
    });
    // Pages are made when they are first reached, so going back creates Proxy, Source and Hello in
    // turn, and only the last Source is a reuse. No StrongYesNo follows Hello although the name
    // has no address.
    EXPECT_EQ(out,
              "create Releases\nrun Releases -> 201\n"
              "create Proxy\nrun Proxy -> 201\n"
              "create Source\nrun Source -> 201\n"
              "create Hello\nrun Hello -> 200\nrun Source -> 202\nreturned\n");
}

TEST_F(TextWizardDriver, ACatalogueNeedingANewerInstallerRestartsWithTheRunsState) {
    testutil::HttpServer server(testutil::updateSource());
    const std::string source = server.url("products-newer-installer.inf3");
    // The record is a file because it has to outlast the child, whose process is replaced and
    // returns no string.
    const std::string record = target / "record";
    ::setenv("FAKE_INSTALLER_VERSION", "3.9.1", 1);
    ::setenv("FAKE_INSTALLER_RECORD", record.c_str(), 1);
    // The two variables are set before the fork so that the child, and the program it turns into,
    // inherit them. The parent unsets them afterwards to keep them from later children.
    const std::string out = testutil::inChild([&] {
        // The executable is named after the real host.
        startWith({"--source", source, "--target", target.path()}, false);
        testutil::InstalledDebs debs({});
        ScriptedDlgMaker maker({
            {"Hello", next, nullptr},
            {"Source", next, nullptr},
            {"Proxy", next, nullptr},
        });
        return runWizard(maker);
    });
    ::unsetenv("FAKE_INSTALLER_RECORD");
    ::unsetenv("FAKE_INSTALLER_VERSION");
    EXPECT_EQ(out, "") << "the child became the fake installer";
    // The record starts with the path of the program that was run, followed by its arguments.
    // Source and target stand there twice with equal values, and the textUI mode at the end makes
    // the new run begin at the releases page.
    EXPECT_EQ(testutil::readFile(record),
              "/var/cache/corvane_installer/" + SelfUpgrade::executableName() + "\n--source\n" + source + "\n--target\n" +
                  target.path() + "\n--source\n" + source + "\n--target\n" + target.path() +
                  "\n--disable-browser\n--set-user-interaction-mode\ntextUI\nmark A\n");
}

// A proxy removed on the page: the next load reaches the server directly, and the variables
// that this run exported are gone from what children inherit.
TEST_F(TextWizardDriver, ARemovedProxyCarriesNoFurtherTransfer) {
    testutil::HttpServer server(testutil::updateSource());
    // The proxy is given the same user and password that the command line passes below.
    testutil::HttpProxy proxy("pu", "pp");
    const std::string out = testutil::inChild([&] {
        ::unsetenv("HTTP_PROXY");
        ::unsetenv("FTP_PROXY");
        ::unsetenv("HTTP_PROXY_AUTH");
        startWith({"--source", server.url(), "--target", target.path(), "--proxy-host", "127.0.0.1", "--proxy-port",
                   std::to_string(proxy.port()), "--proxy-user", "pu", "--proxy-password", "pp"});
        // As the program does before the wizard.
        Options::instance().proxy.exportToEnvironment();
        testutil::InstalledDebs debs({});
        std::string seen;
        ScriptedDlgMaker maker({
            {"Hello", next, nullptr},
            {"Source", next, nullptr},
            {"Proxy", next, nullptr},
            {"Releases", previous, nullptr},
            {"Proxy", next, [](Dialog& p) { static_cast<DlgProxy&>(p).host.clear(); }},
            {"Releases", quit, [&](Dialog&) {
                 // Read while the second Releases page runs: by then the changed proxy answer has
                 // been applied and the catalogue loaded again.
                 for (const char* name : {"HTTP_PROXY", "FTP_PROXY", "HTTP_PROXY_AUTH"}) {
                     const char* value = std::getenv(name);
                     seen += std::string(name) + (value ? "=" + std::string(value) : " unset") + "\n";
                 }
             }},
        });
        testutil::LogCapture log(2);
        // The step fills seen during the run. The string is passed by reference and read only when
        // the two are joined, after runWizard has returned.
        std::string result = runWizard(maker) + seen;
        const std::string text = log.text();
        // The proxy page is answered twice, so the search runs from the end to find the line of
        // the second answer.
        const size_t line = text.rfind("Proxy page: ");
        // The piece includes its newline: a line that starts at 40 with its newline at 90 gives a
        // length of 90 + 1 - 40 = 51.
        result += line == std::string::npos ? std::string("not logged\n") : text.substr(line, text.find('\n', line) + 1 - line);
        return result;
    });
    // The step cleared only the host, yet the port is logged as 0: without a host the port given
    // on the command line is dropped too.
    EXPECT_EQ(out,
              "create Hello\nrun Hello -> 200\ncreate Source\nrun Source -> 200\ncreate Proxy\nrun Proxy -> 200\n"
              "create Releases\nrun Releases -> 201\nrun Proxy -> 200\ncreate Releases\nrun Releases -> 202\n"
              "returned\nHTTP_PROXY unset\nFTP_PROXY unset\nHTTP_PROXY_AUTH unset\n"
              "Proxy page: proxy host is '~empty', proxy port is 0\n");
    std::vector<std::string> lists;
    // The space after the name keeps longer paths out of the match. A request noted with "via="
    // came through the proxy, and the order of the list is the order of the loads.
    for (const std::string& r : server.requests())
        if (r.rfind("GET /products.inf3 ", 0) == 0) lists.push_back(contains(r, "via=") ? "via proxy" : "direct");
    EXPECT_EQ(lists, (std::vector<std::string>{"via proxy", "direct"}));
}

// Variables the user set before the start are the user's: a changed proxy leaves them alone.
TEST_F(TextWizardDriver, AChangedProxyLeavesTheUsersOwnVariables) {
    const std::string out = testutil::inChild([&] {
        ::setenv("HTTP_PROXY", "users.example:8080", 1);
        ::unsetenv("FTP_PROXY");
        ::unsetenv("HTTP_PROXY_AUTH");
        // Nothing listens on port 9: the catalogue load fails at once and the source page comes back.
        startWith({"--source", "http://127.0.0.1:9/", "--target", target.path(), "--proxy-host", "first.example", "--proxy-port", "3128",
                   "--proxy-user", "u1", "--proxy-password", "p1"});
        // Only HTTP_PROXY has a value of the user's here; the other two are unset, so this export
        // is what fills them.
        Options::instance().proxy.exportToEnvironment();
        std::string seen;
        auto env = [&](const char* name) {
            const char* v = std::getenv(name);
            seen += std::string(name) + "=" + (v ? v : "unset") + " ";
        };
        // The page's port is left alone, so 3128 from the command line is expected together with
        // the new host.
        ScriptedDlgMaker maker({
            {"Hello", next, nullptr},
            {"Source", next, nullptr},
            {"Proxy", next, [](Dialog& p) {
                 DlgProxy& page = static_cast<DlgProxy&>(p);
                 page.host = "second.example";
                 page.user = "u2";
                 page.password = "p2";
             }},
            {"Message", done, nullptr},
            {"Source", quit, nullptr},
        });
        // The trace is not kept: this case is about the variables and the process-wide proxy after
        // the run.
        runWizard(maker);
        for (const char* name : {"HTTP_PROXY", "FTP_PROXY", "HTTP_PROXY_AUTH"}) env(name);
        return seen + "process " + Downloader::proxy.host + ":" + std::to_string(Downloader::proxy.port) + " " +
               Downloader::proxy.user;
    });
    // FTP_PROXY and HTTP_PROXY_AUTH came from this run and follow the change, while HTTP_PROXY
    // keeps the user's value. The downloader's own proxy takes the new host and user regardless of
    // the variables.
    EXPECT_EQ(out,
              "HTTP_PROXY=users.example:8080 FTP_PROXY=second.example:3128 HTTP_PROXY_AUTH=u2:p2 "
              "process second.example:3128 u2");
}

// A package tool whose restore fails; it notes what it finds of the objects released after it.
class FailingRestore : public SystemSpecificConfigurator {
public:
    // Keeps a reference to the test's string, which must therefore outlive the configurator.
    explicit FailingRestore(std::string& seen) : seen(seen) {}
    void reconfigureSources() override {}
    void restore() override {
        // Both notes are made before the throw, so they show what still existed and what was not
        // yet written at the moment of the restore.
        seen += ParamManager::current ? "settings live; " : "settings gone; ";
        seen += ::access("/root/.vantrell/options.ini", F_OK) == 0 ? "answers written; " : "no answers yet; ";
        throw error() << "tool gone";
    }

protected:
    Package* doGetPackage(const std::string&) override { return nullptr; }
    void doConfigure() override {}

private:
    std::string& seen;
};

// The end of the wizard releases in its order and goes on past a failed restore, whether it is
// called or runs while an error leaves the wizard: the answers file is still written.
TEST_F(TextWizardDriver, TheTeardownGoesOnPastAFailedRestore) {
    // The first round calls tearDown() itself; in the second an error leaves the block, and the
    // teardown has to come from the destruction of the state.
    for (const bool unwinding : {false, true}) {
        const std::string out = testutil::inChild([&] {
            ::unlink("/root/.vantrell/options.ini");
            startWith({"--target", target.path()});
            testutil::LogCapture log(1);
            ScriptedDlgMaker maker({});
            std::string seen;
            try {
                // The state is local to the try block, so when an error leaves it, its destructor
                // has finished before the handler adds its note.
                WizardState state(Options::instance(), maker);
                state.paramManager.reset(new ParamManager);
                state.paramManager->installListResolved(false);
                state.configurator.reset(new FailingRestore(seen));
                // The restore now fails while this error is already on its way. If the second
                // error escaped the destructor, the process would be terminated and no string
                // would come back.
                if (unwinding) throw error() << "step failed";
                state.tearDown();
                // One object left is enough for "objects kept". After an error the state no longer
                // exists, so that round has no such note.
                seen += state.configurator || state.paramManager ? "objects kept; " : "objects released; ";
            } catch (const error& e) {
                // The text of an error ends with a newline, which is why the expected string has
                // one before the semicolon.
                seen += "left with: " + e.text() + "; ";
            }
            seen += ::access("/root/.vantrell/options.ini", F_OK) == 0 ? "answers written; " : "no answers; ";
            if (contains(log.text(), "Restoring the system configuration failed: tool gone")) seen += "logged";
            return seen;
        });
        // Read from left to right this is the order of the teardown: the restore comes first, with
        // the settings still there, and the answers file is written after it has failed. The
        // handler sees "step failed" and not the restore's "tool gone", which goes only to the
        // log.
        EXPECT_EQ(out, std::string("settings live; no answers yet; ") +
                           (unwinding ? "left with: step failed\n; " : "objects released; ") + "answers written; logged")
            << (unwinding ? "unwinding" : "called");
    }
}

}  // namespace
