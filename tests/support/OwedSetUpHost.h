#ifndef VN_TESTS_SUPPORT_OWEDSETUPHOST_H
#define VN_TESTS_SUPPORT_OWEDSETUPHOST_H

// Whole runs of the real program in the namespace helper, against the update source served on
// 127.0.0.1, with real apt-get and dpkg: the host made ready (testutil::prepareFixtureHost), the
// run's log and record of owed set-ups gone, and the ways a test starts the program's faces on
// that source. Sandbox tests only.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/FixtureHost.h"
#include "support/FixtureServers.h"
#include "support/SlowFixture.h"
#include "support/TestUtil.h"
#include "support/TmuxSession.h"
#include "support/UpdateSource.h"
#include "support/WebModeRun.h"
#include "webui/WebUiTransport.h"
#include "webui/WebWizardHarness.h"

namespace testutil {

// The files and texts of such runs, and what the tests ask of the host.
namespace owedsetuphost {

inline const std::string logPath = "/tmp/vantrell3.log";
inline const std::string record = "/root/.vantrell/owed-setup.xml";
inline const std::string engineSocket = "/tmp/vantrell_webui_socket";

// What a run says of a set-up that an earlier run left undone.
inline std::string runningOwed(const std::string& name) {
    return "Setting up " + name + ", whose packages an earlier run installed but did not set up.";
}
inline std::string owedDone(const std::string& name) { return "The set-up of " + name + " is done."; }

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
// Whether a process of this kernel name runs.
inline bool running(const char* name) { return shell(std::string("pgrep -x ") + name + " >/dev/null").status == 0; }
inline std::string dpkgState(const std::string& package) {
    return shell("dpkg-query -W -f '${db:Status-Abbrev}${Version}' " + package + " 2>/dev/null").out;
}

// A process that takes dpkg's front-end lock with fcntl, as dpkg and apt take theirs (dpkg does
// not see flock(1)'s), says "locked" and holds it: once `after` exists when one is named, leaving
// `marker` once it holds the lock when one is named.
inline std::vector<std::string> dpkgLockHolder(const std::string& after = "", const std::string& marker = "") {
    std::string script = "import fcntl, os, time\n";
    if (!after.empty()) script += "while not os.path.exists('" + after + "'): time.sleep(0.01)\n";
    script += "f = open('/var/lib/dpkg/lock-frontend', 'w')\nfcntl.lockf(f, fcntl.LOCK_EX)\n";
    if (!marker.empty()) script += "open('" + marker + "', 'w').close()\n";
    script += "print('locked', flush=True)\ntime.sleep(600)\n";
    return {systemPython(), "-c", script};
}

}  // namespace owedsetuphost

class OwedSetUpHost : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
        prepareFixtureHost(root, "/root/nvo.record");
        ASSERT_FALSE(HasFatalFailure());
        writeFile("/etc/nsswitch.conf", "hosts: files\n");
        using namespace owedsetuphost;
        for (const std::string& gone : {logPath, slowfix::preinstStarted, slowfix::preinstRelease,
                                        slowfix::postActionDone, record, engineSocket})
            std::filesystem::remove(gone);
        server.reset(new HttpServer(root));
    }

    // An install (or, with `more`, another command) of the latest release of `product` from the
    // catalogue `catalogue` of the served source.
    std::vector<std::string> commandLine(std::vector<std::string> more = {"--install-everything"},
                                         const std::string& product = "slowfix",
                                         const std::string& catalogue = "products-web.inf3") const {
        std::vector<std::string> all = {"--source", server->url(catalogue), "--target", target.path(),
                                        "--select-product-id", product, "--select-release-latest"};
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }

    static std::map<std::string, std::string> environment() {
        return {{"PATH", "/usr/sbin:/usr/bin:/sbin:/bin"}, {"VANTRELL_STATUS_COOKIE", unset}};
    }

    // The run of `arguments` to its end (with `more` in its environment).
    RunResult runToTheEnd(const std::vector<std::string>& arguments,
                          const std::map<std::string, std::string>& more = {}) {
        std::map<std::string, std::string> env = environment();
        for (const auto& e : more) env[e.first] = e.second;
        webwizard::WizardProgram run(arguments, env, "/");
        EXPECT_TRUE(waitUntil([&] { return run.ended(); }, 180)) << run.diagnostics();
        RunResult result;
        result.status = run.status;
        result.out = run.output();
        result.err = run.errorOutput();
        return result;
    }

    // The console wizard on the served source (with `more` in its environment), at its start.
    std::unique_ptr<TmuxSession> theConsoleWizard(const std::map<std::string, std::string>& more = {}) const {
        TmuxSession::Settings terminal = consoleWizardTerminal();
        for (const auto& e : more) terminal.env[e.first] = e.second;
        return std::unique_ptr<TmuxSession>(new TmuxSession(
            {VN_VANTRELL_BIN, "--no-clear", "--source", server->url("products-web.inf3"), "--target", target.path()},
            terminal));
    }

    // The console wizard on the served source, past its first pages to where it reads the
    // catalogue; `passed` tells whether each of those pages came and was answered.
    std::unique_ptr<TmuxSession> startTheConsoleWizard(bool& passed) {
        std::unique_ptr<TmuxSession> wizard = theConsoleWizard();
        passed = true;
        for (const char* page : {"Welcome to the Corvane", "Source of installation files", "Proxy server settings"}) {
            const std::string missing = wizard->answer(page, "");
            EXPECT_TRUE(missing.empty()) << missing;
            if (!missing.empty()) {
                passed = false;
                break;
            }
        }
        return wizard;
    }

    // A record that owes slowfix's set-up, its package (dpkg itself) in place.
    void plantAnOwedSetUpInPlace() const {
        std::filesystem::create_directories("/root/.vantrell/commands");
        ::chmod("/root/.vantrell", 0700);
        ::chmod("/root/.vantrell/commands", 0700);
        writeFile(owedsetuphost::record,
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<owed-setup>\n"
                  "    <release product=\"slowfix\" id=\"slowfix-1.0\" name=\"Slow fixture 1.0\" version=\"1.0\" "
                  "build=\"slowfix/debian12/build.inf3\" run=\"planted\">\n"
                  "        <component name=\"base\" operation=\"install\" />\n"
                  "        <package name=\"dpkg\" version=\"1.0\" />\n"
                  "        <action stage=\"execute\" sequence-order=\"0\" "
                  "exec-cmd=\"mkdir -p /var/lib/vantrell-fixture &amp;&amp; echo post &gt;&gt; " +
                      slowfix::postActionDone + "\" />\n"
                  "    </release>\n</owed-setup>\n");
        ::chmod(owedsetuphost::record.c_str(), 0600);
    }

    // An administrator's apt-get install of a package of the served source at its prompt: it
    // holds dpkg's locks for as long as it asks. It writes what it says to `asked` and, once it
    // has ended, "ended <status>" on its output; ending the sleep that feeds it is its "no".
    std::unique_ptr<Background> aptGetAtItsPrompt(const std::string& asked) const {
        writeFile("/etc/apt/sources.list.d/unrelated.list",
                  "deb [trusted=yes] " + server->url("tarnix/debian12/apt") + " bookworm main\n");
        EXPECT_EQ(shell("apt-get update >/dev/null 2>&1").status, 0);
        std::unique_ptr<Background> admin(new Background(
            {"/bin/sh", "-c", "sleep 600 | apt-get install vantrell-fixture-addon >" + asked + " 2>&1; echo ended $?"}));
        EXPECT_TRUE(waitUntil([&] { return readFile(asked).find("[Y/n]") != std::string::npos; }, 60))
            << readFile(asked);
        return admin;
    }

    // The web engine on the served source, once its socket is there for the pages' requests.
    std::unique_ptr<webwizard::WizardProgram> startTheWebEngine(const std::string& catalogue = "products-web.inf3",
                                                                const std::map<std::string, std::string>& more = {}) {
        std::map<std::string, std::string> env = environment();
        env.insert(more.begin(), more.end());
        std::unique_ptr<webwizard::WizardProgram> engine(new webwizard::WizardProgram(
            {"--web-interface", "--without-ssl", "--disable-browser", "--source", server->url(catalogue),
             "--target", target.path()},
            env, "/"));
        EXPECT_TRUE(waitUntil([] { return ::access(owedsetuphost::engineSocket.c_str(), F_OK) == 0; }, 30))
            << engine->diagnostics();
        return engine;
    }

    // Asks the web engine to install the slow fixture's release, as its product page does, and
    // waits until that installation has ended; gives the progress answer that says how.
    static std::string installTheSlowFixtureOnThePages(const webwizard::WizardProgram& engine) {
        const std::string selected = WebUiTransport(0).request(webCommand(
            "product_selection", "",
            "<products><product id=\"slowfix\" release_id=\"slowfix-1.0\" installation_type=\"\" "
            "customize=\"false\"/></products>"));
        EXPECT_NE(selected.find("<vantrell status=\"ok\" />"), std::string::npos) << selected << engine.diagnostics();
        std::string progress;
        EXPECT_TRUE(waitUntil(
            [&] {
                progress = WebUiTransport(0).request(webCommand("get_progress"));
                return progress.find("failed") != std::string::npos || progress.find("completed") != std::string::npos;
            },
            60))
            << progress;
        return progress;
    }

    std::string root = updateSource();
    TempDir target;
    std::unique_ptr<HttpServer> server;
};

}  // namespace testutil

#endif
