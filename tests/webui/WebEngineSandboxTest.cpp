// The web engine from the page side: the real vantrell in web mode, run in the namespace helper
// against the fixture update source on 127.0.0.1, with the real apt and dpkg of this machine
// over the namespace's own /etc, /var, /opt and /root. The test process plays the web server:
// it sends each command through a page-side transport and reads the answer.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "support/EnglishTest.h"
#include "support/FixtureHost.h"
#include "support/FixtureServers.h"
#include "support/HalfDonePackage.h"
#include "support/TestUtil.h"
#include "support/UpdateSource.h"
#include "support/WebModeRun.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace webenginesandboxtest {

using testutil::mustRun;
using testutil::webCommand;

extern "C" char** environ;

const std::string bin = VN_VANTRELL_BIN;
const std::string logPath = "/tmp/vantrell3.log";
const std::string sessionRecord = "/var/lib/vantrell-fixture/web-session";
const std::string answersFile = "/root/.vantrell/options.ini";
const std::string stoppedNotice = "The installation was stopped before it was complete.";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string productSelection(const std::string& product, const std::string& release, const std::string& type,
                             bool customize) {
    return webCommand("product_selection", "",
                      "<products><product id=\"" + product + "\" release_id=\"" + release + "\" installation_type=\"" +
                          type + "\" customize=\"" + (customize ? "true" : "false") + "\"/></products>");
}

std::string componentSelection(const std::string& product, const std::vector<std::string>& ids) {
    std::string body = "<products><product id=\"" + product + "\"><components>";
    for (const std::string& id : ids) body += "<component id=\"" + id + "\"/>";
    return webCommand("component_selection", "", body + "</components></product></products>");
}

std::string componentParams(const std::string& product, const std::vector<std::pair<std::string, std::string>>& values) {
    std::string body = "<products><product id=\"" + product + "\"><settings>";
    for (const auto& v : values) body += "<setting id=\"" + v.first + "\" value=\"" + v.second + "\"/>";
    return webCommand("set_component_params", "", body + "</settings></product></products>");
}

std::string mirrorPreferences(const std::string& source, const std::string& target, const std::string& proxy = "") {
    return webCommand("set_preferences", "",
                      "<preferences><source type=\"mirror\"><mirror src=\"" + source + "\"/><target path=\"" + target +
                          "\"/></source>" + proxy + "</preferences>");
}

// One run of the engine: vantrell in web mode in a child of the test, and the page side.
class Engine {
public:
    Engine(const std::string& sourceUrl, const std::string& target, std::map<std::string, std::string> env = {}) {
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.compare(0, 3, "LC_") == 0) env[entry.substr(0, entry.find('='))] = testutil::unset;
        }
        for (const char* name : {"LANGUAGE", "TARNIX_INSTALLER_DEBUG", "FTP_PROXY", "HTTP_PROXY", "HTTP_PROXY_AUTH",
                                 "VN_WEB_UI_SESSION_ID", "VN_WEB_UI_DEFAULT_PAGE_OVERRIDE", "WEB_SECRET", "DISPLAY"})
            if (!env.count(name)) env[name] = testutil::unset;
        env["LANG"] = "C";
        env["HOME"] = "/root";
        run.reset(new testutil::WebModeRun({bin, "--web-interface", "--without-ssl", "--disable-browser", "--debug",
                                            "--source", sourceUrl, "--target", target},
                                           env));
    }

    std::string ask(const std::string& request) { return run->ask(request); }

    // Asks until `done` holds for the answer (at most `seconds`); the last answer.
    std::string askUntil(const std::string& request, const std::function<bool(const std::string&)>& done,
                         int seconds = 120) {
        std::string answer;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            answer = ask(request);
            if (done(answer)) return answer;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        ADD_FAILURE() << "gave up waiting; last answer: " << answer;
        return answer;
    }

    int exit() { return run->exit(); }
    int pid() const { return run->pid(); }
    // Waits for the engine (or what replaced it) to end; its exit status.
    int finish() { return run->finish(); }

private:
    std::unique_ptr<testutil::WebModeRun> run;
};

class WebEngineSandbox : public testutil::EnglishTest {
protected:
    void SetUp() override {
        testutil::EnglishTest::SetUp();
        ASSERT_EQ(std::string(::getenv("VN_SANDBOXED") ? "yes" : "no"), "yes");
        testutil::prepareFixtureHost(root, "/root/nvo.record");
        if (HasFatalFailure()) return;
        std::filesystem::remove(logPath);
        std::filesystem::remove(sessionRecord);
        server.reset(new testutil::HttpServer(root));
        mustRun("cp -a /etc/apt " + saved.path() + "/apt");
    }

    std::string etcAptChanges() {
        const testutil::RunResult r = testutil::run({"/usr/bin/diff", "-r", saved.path() + "/apt", "/etc/apt"});
        return r.out + r.err;
    }
    std::string installedFixturePackages() {
        return testutil::shell("dpkg-query -W -f '${db:Status-Status} ${Package}\\n' 'vantrell-fixture-*' 2>/dev/null "
                               "| sed -n 's/^installed //p' | sort")
            .out;
    }

    // slowfix installed through `engine` (its preinst let go first) to the job's end, which the
    // progress command sees.
    static void installSlowfixToItsEnd(Engine& engine) {
        EXPECT_EQ(engine.ask(productSelection("slowfix", "slowfix-1.0", "", false)), "<vantrell status=\"ok\" />");
        const std::string done = engine.askUntil(webCommand("get_progress"), [](const std::string& answer) {
            return contains(answer, "completed") || contains(answer, "failed");
        });
        EXPECT_TRUE(contains(done, "status=\"completed\"")) << done;
    }
    // slowfix's preinst finds itself let go at once.
    static void letSlowfixPreinstGo() {
        std::filesystem::remove("/tmp/vn-slow-preinst.started");
        testutil::writeFile("/tmp/vn-slow-preinst.release", "");
    }

    const std::string root = testutil::updateSource();
    testutil::TempDir target;
    testutil::TempDir saved;
    std::unique_ptr<testutil::HttpServer> server;
};

bool finished(const std::string& answer) {
    return !contains(answer, "status=\"bad_page\"") && !contains(answer, "status=\"error\"");
}

// The current page while a job is held, as the page side reads it: how the job stands.
const std::string running = "<vantrell status=\"ok\"><page id=\"installation\" job=\"running\" /></vantrell>";
const std::string endedUnshown = "<vantrell status=\"ok\"><page id=\"installation\" job=\"ended\" /></vantrell>";
const std::string endShown = "<vantrell status=\"ok\"><page id=\"installation\" /></vantrell>";
// Right after the job started, it may already have ended.
bool jobStarted(const std::string& answer) { return answer == running || answer == endedUnshown; }

TEST_F(WebEngineSandbox, AnswersErrorsIconsAndAnInstallationWithoutCustomisation) {
    Engine engine(server->url("products-web.inf3"), target.path());
    EXPECT_EQ(engine.ask(webCommand("get_current_page")), "<vantrell status=\"ok\"><page id=\"releases\" /></vantrell>");
    EXPECT_EQ(engine.ask(webCommand("foo")),
              "<vantrell status=\"error\" error_message=\"Unknown command &apos;foo&apos;&#x0A;\" error_class=\"internal\" />");
    EXPECT_EQ(engine.ask("hello"),
              "<vantrell status=\"error\" error_message=\"no XML root node in request package&#x0A;\" "
              "error_class=\"internal\" />");
    EXPECT_EQ(engine.ask(webCommand("get_product_icon", " prod_id=\"nosuch\" enabled=\"true\"")),
              "<vantrell status=\"error\" error_message=\"Unknown product ID &apos;nosuch&apos;&#x0A;\" "
              "error_class=\"user\" />");
    EXPECT_EQ(engine.ask(webCommand("get_product_icon", " prod_id=\"slowfix\" enabled=\"false\"")),
              "<vantrell status=\"error\" error_message=\"A URL for a product icon is not defined.&#x0A;\" "
              "error_class=\"repository\" />");
    EXPECT_EQ(engine.ask(webCommand("get_components_list")),
              "<vantrell status=\"error\" error_message=\"releases not selected yet&#x0A;\" error_class=\"internal\" />");

    const std::string releases = engine.ask(webCommand("get_releases_list", " session_id=\"web-session-4711\""));
    EXPECT_TRUE(contains(releases, "<vantrell status=\"ok\"><products>")) << releases;
    EXPECT_TRUE(contains(releases, "tarnix-10.1")) << releases;

    EXPECT_EQ(engine.ask(productSelection("tarnix", "tarnix-10.1", "Typical", false)), "<vantrell status=\"ok\" />");
    const std::string started = engine.ask(webCommand("get_current_page"));
    EXPECT_TRUE(jobStarted(started)) << started;
    // The tree belongs to the job while it installs; the page side is sent to the progress.
    engine.askUntil(webCommand("get_components_list"), finished);
    EXPECT_EQ(engine.ask(webCommand("get_current_page")), endedUnshown);
    EXPECT_EQ(testutil::readFile(sessionRecord), "web-session-4711\n");
    EXPECT_EQ(installedFixturePackages(),
              "vantrell-fixture-core\nvantrell-fixture-docs\nvantrell-fixture-mta-light\nvantrell-fixture-web\n");

    // No progress command saw the end: the first release list is refused once.
    EXPECT_EQ(engine.ask(webCommand("get_releases_list")),
              "<vantrell status=\"bad_page\"><page id=\"installation\" /></vantrell>");
    EXPECT_EQ(engine.ask(webCommand("get_current_page")), endShown);
    const std::string fresh = engine.ask(webCommand("get_releases_list"));
    EXPECT_TRUE(contains(fresh, "<vantrell status=\"ok\"><products>")) << fresh;
    EXPECT_EQ(engine.ask(webCommand("get_current_page")), "<vantrell status=\"ok\"><page id=\"releases\" /></vantrell>");

    EXPECT_EQ(engine.exit(), 0);
    EXPECT_EQ(etcAptChanges(), "");
}

// Icon requests need no login, so each would make the engine download the icon: it keeps
// every icon after its first download for the rest of the run.
TEST_F(WebEngineSandbox, AProductIconIsDownloadedOnce) {
    testutil::UpdateSourceCopy copy(root);
    testutil::HttpServer icons(copy.path());
    testutil::replaceInFile(copy / "webfix/product.inf3", "  <release ",
                            "  <active_icon src=\"" + icons.url("webfix-on.gif") + "\"/>\n  <disabled_icon src=\"" +
                                icons.url("webfix-off.gif") + "\"/>\n  <release ");
    testutil::writeFile(copy / "webfix-on.gif", "GIF89a on");

    Engine engine(icons.url("products-web.inf3"), target.path());
    // The error page of a missing icon is no icon to keep: once the icon is there, the next
    // request fetches it.
    engine.ask(webCommand("get_product_icon", " prod_id=\"webfix\" enabled=\"false\""));
    testutil::writeFile(copy / "webfix-off.gif", "GIF89a off");
    const std::string on = "<vantrell status=\"ok\"><data encoding=\"base64\">R0lGODlhIG9u</data></vantrell>";
    const std::string off = "<vantrell status=\"ok\"><data encoding=\"base64\">R0lGODlhIG9mZg==</data></vantrell>";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(engine.ask(webCommand("get_product_icon", " prod_id=\"webfix\" enabled=\"true\"")), on);
        EXPECT_EQ(engine.ask(webCommand("get_product_icon", " prod_id=\"webfix\" enabled=\"false\"")), off);
    }
    std::vector<std::string> fetched;
    for (const std::string& path : icons.requestedPaths())
        if (path.find(".gif") != std::string::npos) fetched.push_back(path);
    EXPECT_EQ(fetched, (std::vector<std::string>{"webfix-off.gif", "webfix-on.gif", "webfix-off.gif"}));
    EXPECT_EQ(engine.exit(), 0);
}

// The page side may switch the engine's language at will: each language's texts are built
// once.
TEST_F(WebEngineSandbox, LanguageSwitchesCostNoMemory) {
    Engine engine(server->url("products-web.inf3"), target.path());
    EXPECT_EQ(engine.ask(webCommand("get_current_page")), "<vantrell status=\"ok\"><page id=\"releases\" /></vantrell>");
    const long before = testutil::residentKilobytes(engine.pid());
    ASSERT_GT(before, 0);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(engine.ask(webCommand("set_locale", "", i % 2 ? "<locale name=\"fr_FR\"/>" : "<locale name=\"de_DE\"/>")),
                  "<vantrell status=\"ok\" />")
            << i;
    EXPECT_LT(testutil::residentKilobytes(engine.pid()) - before, 10 * 1024);
    EXPECT_EQ(engine.exit(), 0);
}

TEST_F(WebEngineSandbox, CustomisedSelectionWarnsThenTakesSettingsAndInstalls) {
    Engine engine(server->url("products-web.inf3"), target.path());
    EXPECT_EQ(engine.ask(productSelection("webfix", "webfix-1.0", "", true)), "<vantrell status=\"ok\" />");
    EXPECT_EQ(engine.ask(webCommand("get_current_page")), "<vantrell status=\"ok\"><page id=\"components\" /></vantrell>");

    const std::string lacking = componentSelection("webfix", {"base", "tool"});
    const std::string warning = engine.ask(lacking);
    EXPECT_TRUE(contains(warning, "<vantrell status=\"warning\">")) << warning;
    EXPECT_TRUE(contains(warning, "<dependencies_info>")) << warning;
    EXPECT_TRUE(contains(warning, "helper")) << warning;
    EXPECT_EQ(engine.ask(lacking), "<vantrell status=\"ok\" />");
    EXPECT_EQ(engine.ask(webCommand("get_current_page")), "<vantrell status=\"ok\"><page id=\"params\" /></vantrell>");

    const std::string refused = engine.ask(componentParams("webfix", {{"tool_name", "t"}, {"tool_port", "eighty"}}));
    EXPECT_TRUE(contains(refused, "<vantrell status=\"bad_values\">")) << refused;
    EXPECT_EQ(engine.ask(webCommand("get_current_page")), "<vantrell status=\"ok\"><page id=\"params\" /></vantrell>");
    EXPECT_EQ(engine.ask(componentParams("webfix", {{"tool_name", "t"}, {"tool_port", "8080"}})),
              "<vantrell status=\"ok\" />");
    const std::string started = engine.ask(webCommand("get_current_page"));
    EXPECT_TRUE(jobStarted(started)) << started;

    const std::string progress = engine.askUntil(webCommand("get_progress"), [](const std::string& answer) {
        return contains(answer, "completed") || contains(answer, "failed");
    });
    EXPECT_TRUE(contains(progress, "status=\"completed\"")) << progress;
    // The progress saw the end.
    EXPECT_EQ(engine.ask(webCommand("get_current_page")), endShown);
    EXPECT_EQ(installedFixturePackages(),
              "vantrell-fixture-webfix-base\nvantrell-fixture-webfix-helper\nvantrell-fixture-webfix-tool\n");
    // The final status was asked: the release list comes at once.
    EXPECT_TRUE(contains(engine.ask(webCommand("get_releases_list")), "<products>"));
    EXPECT_EQ(testutil::readFile(answersFile), "[webfix]\ntool_name=\"t\"\ntool_port=\"8080\"\n\n\n\n");

    // The same again has nothing to install: the answers file, as a user may have edited it,
    // is not written again.
    const std::string edited = "[webfix]\ntool_port=\"8080\"\ntool_name=\"t\"\n";
    testutil::writeFile(answersFile, edited);
    struct stat planted;
    ASSERT_EQ(::stat(answersFile.c_str(), &planted), 0);
    EXPECT_EQ(engine.ask(productSelection("webfix", "webfix-1.0", "", true)), "<vantrell status=\"ok\" />");
    // The saved answers complete the settings: no settings page this time.
    EXPECT_EQ(engine.ask(componentSelection("webfix", {"base", "tool", "helper"})), "<vantrell status=\"ok\" />");
    const std::string startedAgain = engine.ask(webCommand("get_current_page"));
    EXPECT_TRUE(jobStarted(startedAgain)) << startedAgain;
    const std::string again = engine.askUntil(webCommand("get_progress"), [](const std::string& answer) {
        return contains(answer, "completed") || contains(answer, "failed");
    });
    EXPECT_TRUE(contains(again, "status=\"failed\"")) << again;
    EXPECT_TRUE(contains(engine.ask(webCommand("get_releases_list")), "<products>"));
    engine.exit();
    EXPECT_EQ(testutil::readFile(answersFile), edited);
    struct stat now;
    ASSERT_EQ(::stat(answersFile.c_str(), &now), 0);
    EXPECT_EQ(now.st_ino, planted.st_ino) << "the answers file was written again";
    EXPECT_EQ(etcAptChanges(), "");
}

TEST_F(WebEngineSandbox, ARunningJobRefusesExitClearAndLocaleUntilCancelled) {
    const std::string started = "/tmp/vn-slow-preinst.started";
    const std::string release = "/tmp/vn-slow-preinst.release";
    std::filesystem::remove(started);
    std::filesystem::remove(release);
    Engine engine(server->url("products-web.inf3"), target.path());
    EXPECT_EQ(engine.ask(productSelection("slowfix", "slowfix-1.0", "", false)), "<vantrell status=\"ok\" />");
    // It cannot end before the test lets the preinst go.
    EXPECT_EQ(engine.ask(webCommand("get_current_page")), running);
    // Once the package's preinst works (until the test lets it go).
    ASSERT_TRUE(testutil::waitUntil([&] { return ::access(started.c_str(), F_OK) == 0; }, 60));

    EXPECT_EQ(engine.ask(webCommand("exit")),
              "<vantrell status=\"error\" error_message=\"Unable to exit now. Background job is active\" "
              "error_class=\"user\" />");
    EXPECT_EQ(engine.ask(webCommand("clear")),
              "<vantrell status=\"bad_page\"><page id=\"installation\" /></vantrell>");
    EXPECT_EQ(engine.ask(webCommand("set_locale", "", "<locale name=\"de_DE\"/>")),
              "<vantrell status=\"error\" error_message=\"background installation task in progress&#x0A;\" "
              "error_class=\"internal\" />");
    EXPECT_EQ(engine.ask(webCommand("get_components_list")),
              "<vantrell status=\"bad_page\"><page id=\"installation\" /></vantrell>");
    // The cancel stops apt-get once dpkg's call is done: the job waits for the preinst (dpkg runs
    // it in a session of its own), while the engine answers the pages. The cancel is answered at
    // once: the progress says what the stop waits for. The job has not failed while dpkg works.
    EXPECT_EQ(engine.ask(webCommand("cancel")), "<vantrell status=\"ok\" />");
    const std::string working =
        engine.askUntil(webCommand("get_log", " size=\"100000\""),
                        [](const std::string& answer) { return contains(answer, "Waiting for dpkg (pid "); }, 20);
    EXPECT_TRUE(contains(working, "Waiting for dpkg (pid ")) << working;
    const std::string progress = engine.ask(webCommand("get_progress"));
    EXPECT_FALSE(contains(progress, "failed")) << progress;
    testutil::writeFile(release, "");
    engine.askUntil(webCommand("get_progress"), [](const std::string& answer) {
        return contains(answer, "stopped") || contains(answer, "failed") || contains(answer, "completed");
    });
    // The job ended with the stop: the progress tells it as a stop, not as a failure.
    const std::string ended = engine.ask(webCommand("get_progress"));
    EXPECT_TRUE(contains(ended, "<progress status=\"stopped\" ")) << ended;
    EXPECT_FALSE(contains(ended, "failed")) << ended;
    // dpkg's call ended as it would have: the package is installed, nothing is left half done.
    EXPECT_EQ(installedFixturePackages(), "vantrell-fixture-slow\n");
    EXPECT_EQ(testutil::shell("dpkg --audit").out, "");

    // After the clean-up the release list says, once, that the installation was stopped, above
    // the set-up the stop left owed: after a stop in this session, that waits for the next
    // installation the administrator starts.
    const std::string stopped = engine.ask(webCommand("get_releases_list"));
    EXPECT_TRUE(contains(stopped, "<vantrell status=\"warning\"><products>")) << stopped;
    EXPECT_TRUE(contains(stopped, "</products><warning>" + stoppedNotice +
                                      "</warning><warning>The set-up of Slow fixture 1.0 is not done yet: the "
                                      "installation was stopped before it was done. It stays owed: the next "
                                      "installation you start does it first.</warning></vantrell>"))
        << stopped;
    const std::string plain = engine.ask(webCommand("get_releases_list"));
    EXPECT_TRUE(contains(plain, "<vantrell status=\"ok\"><products>")) << plain;
    EXPECT_FALSE(contains(plain, "<warning>")) << plain;
    // New preferences with a proxy password, which no log line shows and which the
    // preferences now report.
    EXPECT_EQ(engine.ask(mirrorPreferences(server->url("products-web.inf3"), target.path(),
                                           "<proxy use=\"true\" host=\"proxy.example.invalid\" port=\"3128\">"
                                           "<auth use=\"true\" user=\"pat\" password=\"s3cret\"/></proxy>")),
              "<vantrell status=\"ok\" />");
    const std::string preferences = engine.ask(webCommand("get_preferences"));
    EXPECT_TRUE(contains(preferences, "proxy.example.invalid")) << preferences;
    EXPECT_EQ(engine.exit(), 0);
    EXPECT_EQ(etcAptChanges(), "");
    const std::string log = testutil::readFile(logPath);
    EXPECT_TRUE(contains(log, "DEBUG: web_ui: command arrives:")) << log;
    EXPECT_FALSE(contains(log, "s3cret"));
}

// A job that takes a while to stop once cancelled (a stand-in apt-get holds out until the test
// lets it end, as a package tool that ends its step does): the engine answers the pages
// meanwhile, and the cancel once the job has ended.
TEST_F(WebEngineSandbox, TheEngineAnswersThePagesWhileACancelWaits) {
    const std::string holding = "/tmp/apt-get-holds-out";
    const std::string release = "/tmp/apt-get-may-end";
    std::filesystem::remove(holding);
    std::filesystem::remove(release);
    testutil::CommandShims shims;
    shims.add("apt-get", "case \" $* \" in *\" --just-print \"*) ;; *\" install \"*)\n"
                         "  trap '' INT TERM; touch " + holding + "\n"
                         "  i=0; while [ ! -e " + release + " ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done; exit 1;;\n"
                         "esac\n"
                         "exec /usr/bin/apt-get \"$@\"");
    Engine engine(server->url("products-web.inf3"), target.path());
    EXPECT_EQ(engine.ask(productSelection("slowfix", "slowfix-1.0", "", false)), "<vantrell status=\"ok\" />");
    ASSERT_TRUE(testutil::waitUntil([&] { return ::access(holding.c_str(), F_OK) == 0; }, 60));

    // The cancel is answered at once, and so is the progress while apt-get still holds out;
    // the job ends once apt-get has.
    EXPECT_EQ(engine.ask(webCommand("cancel")), "<vantrell status=\"ok\" />");
    const std::string progress = engine.ask(webCommand("get_progress"));
    EXPECT_TRUE(contains(progress, "<vantrell status=\"ok\">")) << progress;
    EXPECT_FALSE(contains(progress, "failed")) << progress;
    const auto aptGetRuns = [] {
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            try {
                if (testutil::readFile(entry.path() / "comm") == "apt-get\n") return true;
            } catch (const std::exception&) {
                // not a process, or ended meanwhile
            }
        }
        return false;
    };
    EXPECT_TRUE(aptGetRuns()) << "the answers waited for apt-get";
    testutil::writeFile(release, "");
    const std::string ended = engine.askUntil(webCommand("get_progress"), [](const std::string& answer) {
        return contains(answer, "stopped") || contains(answer, "failed") || contains(answer, "completed");
    });
    EXPECT_TRUE(contains(ended, "<progress status=\"stopped\" ")) << ended;
    EXPECT_FALSE(contains(ended, "failed")) << ended;
    // Nothing was installed, so nothing is owed: the list says only that the installation was
    // stopped.
    const std::string releases = engine.ask(webCommand("get_releases_list"));
    EXPECT_TRUE(contains(releases, "<vantrell status=\"warning\"><products>")) << releases;
    EXPECT_TRUE(contains(releases, "</products><warning>" + stoppedNotice + "</warning></vantrell>")) << releases;
    EXPECT_EQ(engine.exit(), 0);
    EXPECT_EQ(etcAptChanges(), "");
}

// The page side may ask for the release list right after a cancel, with no progress command
// between (the progress page never loaded): the stopped job is cleaned up all the same, the
// list says it was stopped, and the next installation is not stopped by the cancel before it.
TEST_F(WebEngineSandbox, AStoppedJobIsCleanedUpByTheReleaseListAlone) {
    const std::string holding = "/tmp/apt-get-holds-out";
    std::filesystem::remove(holding);
    testutil::CommandShims shims;
    shims.add("apt-get", "case \" $* \" in *\" --just-print \"*) ;; *\" install \"*)\n"
                         "  if [ ! -e " + holding + " ]; then touch " + holding + "; trap '' INT TERM\n"
                         "    i=0; while [ $i -lt 20 ]; do sleep 0.1; i=$((i+1)); done; exit 1; fi;;\n"
                         "esac\n"
                         "exec /usr/bin/apt-get \"$@\"");
    letSlowfixPreinstGo();
    Engine engine(server->url("products-web.inf3"), target.path());
    EXPECT_EQ(engine.ask(productSelection("slowfix", "slowfix-1.0", "", false)), "<vantrell status=\"ok\" />");
    ASSERT_TRUE(testutil::waitUntil([&] { return ::access(holding.c_str(), F_OK) == 0; }, 60));
    // The cancel is answered at once; the list is refused while the job ends, and once more
    // after its end, which the page side then shows first.
    EXPECT_EQ(engine.ask(webCommand("cancel")), "<vantrell status=\"ok\" />");
    const std::string releases = engine.askUntil(
        webCommand("get_releases_list"), [](const std::string& answer) { return contains(answer, "<products>"); });
    EXPECT_TRUE(contains(releases, "</products><warning>" + stoppedNotice + "</warning></vantrell>")) << releases;

    // The same installation again (apt-get no longer holds out) runs to its end.
    EXPECT_EQ(engine.ask(productSelection("slowfix", "slowfix-1.0", "", false)), "<vantrell status=\"ok\" />");
    const std::string again = engine.askUntil(webCommand("get_progress"), [](const std::string& answer) {
        return contains(answer, "completed") || contains(answer, "failed");
    });
    EXPECT_TRUE(contains(again, "status=\"completed\"")) << again;
    EXPECT_EQ(installedFixturePackages(), "vantrell-fixture-slow\n");
    EXPECT_EQ(engine.exit(), 0);
    EXPECT_EQ(etcAptChanges(), "");
}

// A cancel that comes once the job has ended (a page left open, a second click) stops nothing
// that follows, and no page says that an installation was stopped: the next catalogue load
// reads the source, and the next installation runs.
TEST_F(WebEngineSandbox, ACancelOnceTheJobEndedStopsNothingThatFollows) {
    letSlowfixPreinstGo();
    Engine engine(server->url("products-web.inf3"), target.path());
    installSlowfixToItsEnd(engine);
    EXPECT_EQ(engine.ask(webCommand("cancel")), "<vantrell status=\"ok\" />");
    const std::string releases = engine.ask(webCommand("get_releases_list"));
    EXPECT_TRUE(contains(releases, "<vantrell status=\"ok\"><products>")) << releases;
    EXPECT_FALSE(contains(releases, "<warning>")) << releases;

    EXPECT_EQ(engine.ask(productSelection("tarnix", "tarnix-10.1", "Typical", false)), "<vantrell status=\"ok\" />");
    const std::string next = engine.askUntil(webCommand("get_progress"), [](const std::string& answer) {
        return contains(answer, "completed") || contains(answer, "failed");
    });
    EXPECT_TRUE(contains(next, "status=\"completed\"")) << next;
    EXPECT_EQ(engine.exit(), 0);
    EXPECT_EQ(etcAptChanges(), "");
}

// A look at the progress (the current page shown to another site) takes nothing: the feed
// still gets the log from where it stopped, and the end of the job is still unseen, so the
// release list sends the page side to the progress page first.
TEST_F(WebEngineSandbox, ALookAtTheProgressTakesNeitherTheLogNorTheEnd) {
    letSlowfixPreinstGo();
    Engine engine(server->url("products-web.inf3"), target.path());
    EXPECT_EQ(engine.ask(productSelection("slowfix", "slowfix-1.0", "", false)), "<vantrell status=\"ok\" />");
    const std::string look = engine.askUntil(webCommand("get_progress", " look_only=\"true\""),
                                             [](const std::string& answer) {
                                                 return contains(answer, "completed") || contains(answer, "failed");
                                             });
    EXPECT_TRUE(contains(look, "status=\"completed\"")) << look;
    // With the place where the log it sends ends, from where the page's feed goes on.
    EXPECT_TRUE(contains(look, "<console place=\"")) << look;
    EXPECT_EQ(engine.ask(webCommand("get_releases_list")),
              "<vantrell status=\"bad_page\"><page id=\"installation\" /></vantrell>");
    const std::string feed = engine.ask(webCommand("get_progress_delta"));
    EXPECT_TRUE(contains(feed, "status=\"completed\"")) << feed;
    EXPECT_FALSE(contains(feed, "<console>&quot;&quot;</console>")) << feed;
    EXPECT_TRUE(contains(feed, "<console>&quot;")) << feed;
    EXPECT_TRUE(contains(engine.ask(webCommand("get_releases_list")), "<products>"));
    EXPECT_EQ(engine.exit(), 0);
}

// The console element of a progress answer: its text (for the feed, the script string without
// its quotes) and its place, "" when it has none; `ok` false when the answer has no console.
struct ConsolePart {
    bool ok = false;
    std::string text;
    std::string place;
};

ConsolePart consolePart(const std::string& answer, bool delta) {
    ConsolePart part;
    TiXmlDocument document;
    document.Parse(answer.c_str());
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* console = root ? root->FirstChildElement("console") : nullptr;
    if (!console) return part;
    part.ok = true;
    if (const char* text = console->GetText()) part.text = text;
    if (delta && part.text.size() >= 2) part.text = part.text.substr(1, part.text.size() - 2);
    if (const char* place = console->Attribute("place")) part.place = place;
    return part;
}

// Every page reads the log from the place it has got to: it sends its place, and the answer
// carries the log from there and the place it then has, so any number of pages each get the
// whole log, and the feed of the request without a place (the one of old) is left its own part
// of it. The progress page's first answer says where its log ends. A place the log does not
// have, or one that is not a number, is refused.
TEST_F(WebEngineSandbox, EveryPageReadsTheLogFromItsOwnPlace) {
    std::filesystem::remove("/tmp/vn-slow-preinst.started");
    std::filesystem::remove("/tmp/vn-slow-preinst.release");
    Engine engine(server->url("products-web.inf3"), target.path());
    EXPECT_EQ(engine.ask(productSelection("slowfix", "slowfix-1.0", "", false)), "<vantrell status=\"ok\" />");
    ASSERT_TRUE(testutil::waitUntil([] { return ::access("/tmp/vn-slow-preinst.started", F_OK) == 0; }, 120));

    const ConsolePart page = consolePart(engine.ask(webCommand("get_progress", " look_only=\"true\"")), false);
    ASSERT_TRUE(page.ok);
    ASSERT_NE(page.place, "");
    struct Reader {
        const char* what;
        std::string attributes;  // besides the place
        bool placed;
        std::string place;
        std::string read;
    };
    Reader readers[] = {
        {"the progress page from where its first answer ends", "", true, page.place, ""},
        {"a page that has nothing yet, only looking", " look_only=\"true\"", true, "0", ""},
        {"the feed without a place", "", false, "", ""},
    };
    auto readAll = [&] {
        bool ended = false;
        for (Reader& reader : readers) {
            SCOPED_TRACE(reader.what);
            const std::string answer = engine.ask(webCommand(
                "get_progress_delta", (reader.placed ? " place=\"" + reader.place + "\"" : std::string()) +
                                          reader.attributes));
            const ConsolePart part = consolePart(answer, true);
            EXPECT_TRUE(part.ok) << answer;
            reader.read += part.text;
            if (reader.placed) {
                EXPECT_NE(part.place, "") << answer;
                reader.place = part.place;
            } else {
                EXPECT_EQ(part.place, "") << answer;
            }
            ended = ended || contains(answer, "status=\"completed\"") || contains(answer, "status=\"failed\"");
        }
        return ended;
    };
    readAll();
    testutil::writeFile("/tmp/vn-slow-preinst.release", "");
    ASSERT_TRUE(testutil::waitUntil(readAll, 120));
    // What was written between the last two looks.
    readAll();

    const ConsolePart whole = consolePart(engine.ask(webCommand("get_progress_delta", " place=\"0\" look_only=\"true\"")), true);
    EXPECT_NE(whole.text, "");
    EXPECT_EQ(readers[1].read, whole.text);
    EXPECT_EQ(readers[2].read, whole.text);
    EXPECT_EQ(readers[0].place, whole.place);
    EXPECT_EQ(readers[1].place, whole.place);
    EXPECT_EQ(whole.text.substr(whole.text.size() - readers[0].read.size()), readers[0].read);
    EXPECT_LT(std::stoul(page.place), std::stoul(whole.place));

    const std::string refused = "<vantrell status=\"error\"";
    const std::string past = std::to_string(std::stoul(whole.place) + 1);
    for (const std::string& place : {past, std::string("x"), std::string(""), std::string("-1"), std::string(21, '1')}) {
        SCOPED_TRACE(place);
        const std::string answer = engine.ask(webCommand("get_progress_delta", " place=\"" + place + "\""));
        EXPECT_EQ(answer.rfind(refused, 0), 0u) << answer;
    }
    EXPECT_EQ(engine.exit(), 0);
}

// The release list's once-only notices (what the owed set-up of the catalogue load did) stay
// for the administrator's page when another site's look at the summary shows them.
TEST_F(WebEngineSandbox, ALookAtTheReleaseListTakesNoNotice) {
    testutil::writeFile("/tmp/vn-slow-preinst.release", "");
    const testutil::RunResult put = testutil::run(
        {"/usr/bin/dpkg", "-i", root + "/tarnix/debian12/apt/pool/main/vantrell-fixture-slow_1.0-1_all.deb"});
    ASSERT_EQ(put.status, 0) << put.out << put.err;
    const std::string record = "/root/.vantrell/owed-setup.xml";
    std::filesystem::create_directories("/root/.vantrell");
    ::chmod("/root/.vantrell", 0700);
    testutil::writeFile(record,
                        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
                        "<owed-setup>\n"
                        "  <release product=\"slowfix\" id=\"slowfix-1.0\" name=\"Slow fixture 1.0\" version=\"1.0\" "
                        "build=\"debian12/build.inf3\" run=\"earlier\">\n"
                        "    <package name=\"vantrell-fixture-slow\" version=\"1.0-1\"/>\n"
                        "    <action stage=\"execute\" sequence-order=\"0\" exec-cmd=\"true\"/>\n"
                        "  </release>\n"
                        "</owed-setup>\n");
    ::chmod(record.c_str(), 0600);
    Engine engine(server->url("products-web.inf3"), target.path());
    // The catalogue load of the first command does the owed set-up.
    EXPECT_EQ(engine.ask(webCommand("get_current_page")), "<vantrell status=\"ok\"><page id=\"releases\" /></vantrell>");
    const std::string notices = "</products><warning>Setting up Slow fixture 1.0, whose packages an earlier run "
                                "installed but did not set up.</warning><warning>The set-up of Slow fixture 1.0 is "
                                "done.</warning></vantrell>";
    const std::string look = engine.ask(webCommand("get_releases_list", " look_only=\"true\""));
    EXPECT_TRUE(contains(look, notices)) << look;
    const std::string shown = engine.ask(webCommand("get_releases_list"));
    EXPECT_TRUE(contains(shown, notices)) << shown;
    const std::string plain = engine.ask(webCommand("get_releases_list"));
    EXPECT_TRUE(contains(plain, "<vantrell status=\"ok\"><products>")) << plain;
    EXPECT_FALSE(contains(plain, "<warning>")) << plain;
    EXPECT_EQ(engine.exit(), 0);
}

// The notes of web mode's commands cannot be written (their directory is a link): the summary
// says so, with the way on, whenever it lists the releases, as long as the cause stands. Once the
// administrator has mended it, the next list says nothing of it, and the commands note themselves.
TEST_F(WebEngineSandbox, TheReleaseListSaysWhyCommandsCannotNoteThemselves) {
    std::filesystem::create_directories("/root/.vantrell");
    ::chmod("/root/.vantrell", 0700);
    std::filesystem::create_directory_symlink(target.path(), "/root/.vantrell/commands");
    Engine engine(server->url("products-web.inf3"), target.path());
    const std::string warning = "</products><warning>This run cannot keep notes of its commands for later runs: "
                                "/root/.vantrell/commands is a link; remove it (the next run makes it "
                                "anew).</warning></vantrell>";
    for (int shown = 0; shown < 2; ++shown) {
        const std::string releases = engine.ask(webCommand("get_releases_list"));
        EXPECT_TRUE(contains(releases, warning)) << releases;
    }
    std::filesystem::remove("/root/.vantrell/commands");
    const std::string mended = engine.ask(webCommand("get_releases_list"));
    EXPECT_FALSE(contains(mended, "cannot keep notes")) << mended;
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status("/root/.vantrell/commands")))
        << "the commands' notes are not kept";
    EXPECT_EQ(engine.exit(), 0);
}

// A package that a stopped job left unpacked counts as installed: the engine completes the
// stopped work before it first reads what is installed, as the console wizard does, so the
// release it belongs to is not offered as installed while it is not.
TEST_F(WebEngineSandbox, WorkThatAStoppedRunLeftIsCompletedBeforeTheReleasesAreListed) {
    mustRun("dpkg --unpack " + root + "/tarnix/debian12/apt/pool/main/vantrell-fixture-core_10.1-1_all.deb >/dev/null");
    Engine engine(server->url("products-web.inf3"), target.path());
    const std::string releases = engine.ask(webCommand("get_releases_list"));
    EXPECT_TRUE(contains(releases, "tarnix-10.1")) << releases;
    EXPECT_EQ(testutil::shell("dpkg-query -W -f '${db:Status-Status}' vantrell-fixture-core").out, "installed");
    EXPECT_EQ(testutil::run({"/usr/bin/dpkg", "--audit"}).out, "");
    EXPECT_TRUE(contains(testutil::readFile(logPath), "An interrupted package installation is being completed: vantrell-fixture-core.\n"));
    EXPECT_EQ(engine.exit(), 0);
}

// The key package left unpacked from a copy of the same version whose configuration fails, the
// source holding the good one: the start's completion cannot complete it, and the summary says
// so, with dpkg's words, while it stands; the release is offered for installation, not as
// installed, and its installation puts the package back from the source and runs its set-up.
TEST_F(WebEngineSandbox, AKeyPackageLeftHalfDoneIsSaidAndItsReleaseOfferedForInstallation) {
    testutil::TempDir made;
    mustRun("dpkg --unpack " + testutil::failingCopyOfTheKeyPackage(root, made.path()) + " >/dev/null");
    Engine engine(server->url("products-web.inf3"), target.path());
    const std::string warning =
        "<warning>dpkg could not complete what was left half done of vantrell-fixture-core (installed "
        "vantrell-fixture-core package post-installation script subprocess returned error exit status 1). An "
        "installation that includes such a package puts it back from the package source; any other installation "
        "ends before it changes anything until the package is completed (dpkg --configure -a) or removed (dpkg "
        "--remove).</warning>";
    const std::string releases = engine.ask(webCommand("get_releases_list"));
    EXPECT_TRUE(contains(releases, warning)) << releases;
    const size_t at = releases.find("<release id=\"tarnix-10.1\"");
    ASSERT_NE(at, std::string::npos) << releases;
    const std::string release = releases.substr(at, releases.find('>', at) - at);
    EXPECT_FALSE(contains(release, "num_of_not_installed_components")) << release;
    EXPECT_EQ(testutil::dpkgState("vantrell-fixture-core"), "iF ");

    EXPECT_EQ(engine.ask(productSelection("tarnix", "tarnix-10.1", "Typical", false)), "<vantrell status=\"ok\" />");
    const std::string done = engine.askUntil(webCommand("get_progress"), [](const std::string& answer) {
        return contains(answer, "status=\"completed\"") || contains(answer, "status=\"failed\"");
    });
    EXPECT_TRUE(contains(done, "status=\"completed\"")) << done;
    EXPECT_EQ(installedFixturePackages(),
              "vantrell-fixture-core\nvantrell-fixture-docs\nvantrell-fixture-mta-light\nvantrell-fixture-web\n");
    EXPECT_EQ(testutil::run({"/usr/bin/dpkg", "--audit"}).out, "");
    EXPECT_TRUE(std::filesystem::exists("/var/lib/vantrell-fixture/hostname-check")) << "the set-up did not run";
    const std::string after = engine.askUntil(webCommand("get_releases_list"), [](const std::string& answer) {
        return contains(answer, "<products>");
    });
    EXPECT_FALSE(contains(after, "dpkg could not complete")) << after;
    EXPECT_EQ(engine.exit(), 0);
}

TEST_F(WebEngineSandbox, AFailedCatalogueIsThePendingErrorUntilTheSourceIsMended) {
    Engine engine(server->url("missing/products.inf3"), target.path());
    const std::string failed = engine.ask(webCommand("get_releases_list"));
    EXPECT_TRUE(contains(failed, "status=\"error\"")) << failed;
    EXPECT_TRUE(contains(failed, "error_class=\"internal\"")) << failed;
    EXPECT_TRUE(contains(failed, "products.inf3")) << failed;
    EXPECT_EQ(engine.ask(productSelection("tarnix", "tarnix-10.1", "Typical", false)), failed);

    EXPECT_EQ(engine.ask(mirrorPreferences(server->url("products-web.inf3"), target.path())),
              "<vantrell status=\"ok\" />");
    const std::string releases = engine.ask(webCommand("get_releases_list"));
    EXPECT_TRUE(contains(releases, "<vantrell status=\"ok\"><products>")) << releases;
    EXPECT_TRUE(contains(releases, "webfix-1.0")) << releases;

    // The source goes away once its catalogue was read: the list still names the products, but
    // offers no release whose description it cannot read, and says so for each, with the cause.
    server.reset();
    const std::string unreadable = engine.ask(webCommand("get_releases_list"));
    EXPECT_TRUE(contains(unreadable, "<vantrell status=\"warning\"><products>")) << unreadable;
    EXPECT_TRUE(contains(unreadable, "<product name=\"webfix\" id=\"webfix\"><releases />")) << unreadable;
    EXPECT_FALSE(contains(unreadable, "<release ")) << unreadable;
    for (const char* release : {"tarnix-10.1", "webfix-1.0", "slowfix-1.0"}) {
        const size_t at = unreadable.find(std::string("<warning release_id=\"") + release + "\">The release ");
        EXPECT_NE(at, std::string::npos) << release << "\n" << unreadable;
        if (at == std::string::npos) continue;
        const std::string warning = unreadable.substr(at, unreadable.find("</warning>", at) - at);
        EXPECT_TRUE(contains(warning, " cannot be offered, as its description cannot be read: ")) << warning;
        EXPECT_TRUE(contains(warning, "Failed to download")) << warning;
    }
    engine.exit();
}

// What each page that shows the engine's objects asks for: with a catalogue that failed to
// load, each answer is that failure, as it was recorded, never a fault of the engine's own.
void expectEveryPageToSay(Engine& engine, const std::string& cause) {
    for (const std::string& request :
         {webCommand("get_releases_list"), webCommand("get_releases_list", " look_only=\"true\""),
          webCommand("get_components_list"), webCommand("get_components_for_update"),
          webCommand("get_components_settings"), productSelection("slowfix", "slowfix-1.0", "", false)}) {
        const std::string answer = engine.ask(request);
        EXPECT_TRUE(contains(answer, "<vantrell status=\"error\" error_message=\"" + cause)) << request << answer;
        EXPECT_FALSE(contains(answer, "An internal error occured")) << request << answer;
    }
}

// What the pages and the log say of a source that cannot be reached.
const std::string unreachable = "Failed to read the product information from the file: Can&apos;t process "
                                "products-web.inf3: ";

// A command of another run holds the commands' lock (a package tool left working by a killed
// run, as the engine sees it): the engine waits before it reads anything, and the release list
// that it is asked for meanwhile comes once the wait has ended, when the catalogue of a source
// that cannot be reached fails to load. The pages then say that failure.
TEST_F(WebEngineSandbox, AnUnreachableSourceIsWhatThePagesSayOnceAnEarlierRunsWaitHasEnded) {
    testutil::Background holder({"/bin/sh", "-c",
                                 "mkdir -p -m 700 /root/.vantrell && exec 4>>/root/.vantrell/commands.lock && "
                                 "flock -s 4 && echo held && exec sleep 600"});
    ASSERT_EQ(holder.readLine(30), "held");
    Engine engine("http://127.0.0.1:9/products-web.inf3", target.path());
    const std::string waiting = engine.ask(webCommand("get_releases_list"));
    EXPECT_TRUE(contains(waiting, "<waiting />")) << waiting;
    holder.stop(SIGKILL);
    const std::string failed = engine.askUntil(webCommand("get_releases_list"), [](const std::string& answer) {
        return !contains(answer, "<waiting />");
    });
    EXPECT_TRUE(contains(failed, "<vantrell status=\"error\" error_message=\"" + unreachable)) << failed;
    EXPECT_TRUE(contains(failed, "Failed to download")) << failed;
    expectEveryPageToSay(engine, unreachable);
    EXPECT_EQ(engine.exit(), 0);
}

// After a finished job the release list cleans up and loads the catalogue anew: the source,
// gone meanwhile, is what the pages say.
TEST_F(WebEngineSandbox, ASourceThatFailsAfterAJobsCleanUpIsWhatThePagesSay) {
    letSlowfixPreinstGo();
    Engine engine(server->url("products-web.inf3"), target.path());
    installSlowfixToItsEnd(engine);
    server.reset();
    const std::string failed = engine.ask(webCommand("get_releases_list"));
    EXPECT_TRUE(contains(failed, "<vantrell status=\"error\" error_message=\"" + unreachable)) << failed;
    EXPECT_TRUE(contains(failed, "Failed to download")) << failed;
    expectEveryPageToSay(engine, unreachable);
    EXPECT_EQ(engine.exit(), 0);
}

// A product description reference too long for a file name (a local source) is an error
// answer like any catalogue failure, and the engine serves the next command.
TEST_F(WebEngineSandbox, AReferenceTooLongForAFileNameIsAnErrorAnswer) {
    testutil::UpdateSourceCopy copy(root);
    const std::string reference = std::string(300, 'a');
    testutil::replaceInFile(copy / "products.inf3", "reference=\"tarnix/product.inf3\"",
                            "reference=\"" + reference + "\"");
    Engine engine(copy / "products.inf3", target.path());
    const std::string failed = engine.ask(webCommand("get_releases_list"));
    EXPECT_TRUE(contains(failed, "status=\"error\"")) << failed;
    EXPECT_TRUE(contains(failed, "The file " + copy / reference + " was not found.")) << failed;
    EXPECT_FALSE(contains(failed, "Unexpected")) << failed;

    EXPECT_EQ(engine.ask(mirrorPreferences(server->url("products-web.inf3"), target.path())),
              "<vantrell status=\"ok\" />");
    const std::string releases = engine.ask(webCommand("get_releases_list"));
    EXPECT_TRUE(contains(releases, "webfix-1.0")) << releases;
    engine.exit();
}

TEST_F(WebEngineSandbox, ABuildNeedingANewerInstallerRestartsItWithTheSelectionAndTheHostRestored) {
    const std::string record = "/tmp/fake-installer.record";
    Engine engine(server->url("products-web-upgrade.inf3"), target.path(),
                  {{"FAKE_INSTALLER_VERSION", "3.9.1"}, {"FAKE_INSTALLER_RECORD", record}});
    EXPECT_EQ(engine.ask(productSelection("tarnix", "tarnix-10.1", "", true)), "<vantrell status=\"ok\" />");
    EXPECT_NE(etcAptChanges(), "");  // the builds loaded and apt is configured
    EXPECT_EQ(engine.ask(webCommand("get_releases_list")), "<vantrell status=\"prepare_self_upgrade\" />");
    engine.askUntil(webCommand("get_current_page"), [](const std::string& answer) {
        return answer != "<vantrell status=\"prepare_self_upgrade\" />";
    });
    EXPECT_EQ(engine.finish(), 0);
    const std::string started = testutil::readFile(record);
    EXPECT_TRUE(contains(started, "--set-user-interaction-mode\nwebUI\n")) << started;
    EXPECT_TRUE(contains(started, "tarnix-10.1")) << started;
    EXPECT_TRUE(contains(started, "mark A")) << started;
    EXPECT_EQ(etcAptChanges(), "");
}

TEST_F(WebEngineSandbox, AFailedSelfUpgradeAnswersEveryCommandButTheLocale) {
    testutil::UpdateSourceCopy copy;
    mustRun("for f in " + copy.path() + "/Corvane_Installer/*.md5sum; do echo 00000000000000000000000000000000 >$f; done");
    testutil::HttpServer own(copy.path());
    Engine engine(own.url("products-web-upgrade.inf3"), target.path(), {{"FAKE_INSTALLER_VERSION", "3.9.1"}});
    EXPECT_EQ(engine.ask(webCommand("get_releases_list")), "<vantrell status=\"prepare_self_upgrade\" />");
    const std::string failed = engine.askUntil(webCommand("get_current_page"), [](const std::string& answer) {
        return answer != "<vantrell status=\"prepare_self_upgrade\" />";
    });
    EXPECT_TRUE(contains(failed, "error_message=\"Unable to obtain the latest version of Corvane Products "
                                 "Installer: "))
        << failed;
    EXPECT_EQ(engine.ask(webCommand("get_releases_list")), failed);
    EXPECT_EQ(engine.ask(webCommand("set_locale", "", "<locale name=\"de_DE\"/>")), "<vantrell status=\"ok\" />");
    EXPECT_EQ(engine.ask(webCommand("get_current_page")), failed);
}

}  // namespace webenginesandboxtest
