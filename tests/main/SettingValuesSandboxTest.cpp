// One table of values for an integer setting with bounds (the example's greeter_port, 1 to
// 65535), offered on every road a value takes into a run: "--set-option", the answers file,
// the console wizard's settings page and the web engine's settings command. A value refused
// on one road is refused on all of them; on the command line and from the answers file it ends
// the run with the settings error before anything changes. The real vantrell in the namespace
// helper, over the example update source served on 127.0.0.1.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/FixtureHost.h"
#include "support/FixtureServers.h"
#include "support/TestUtil.h"
#include "support/TmuxSession.h"
#include "support/WebModeRun.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace settingvaluessandboxtest {

using testutil::mustRun;
using testutil::webCommand;

extern "C" char** environ;

const std::string bin = VN_VANTRELL_BIN;
const std::string example = VN_BINARY_DIR "/example-update-source";
const std::string optionsIni = "/root/.vantrell/options.ini";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct ValueRow {
    const char* label;
    const char* value;
    bool accepted;
    bool acceptedByTheConsole;  // an empty line there takes the shown default instead
};

const ValueRow values[] = {
    {"in range", "8080", true, true},
    {"the highest port", "65535", true, true},
    {"above the maximum", "99999", false, false},
    {"below the minimum", "-5", false, false},
    {"not a number", "eighty", false, false},
    {"empty (reads as 0)", "", false, true},
};

std::string refusal(const std::string& value) {
    return "You specified the wrong value '" + value + "' for the setting 'greeter_port'.";
}

class SettingValues : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(std::string(::getenv("VN_SANDBOXED") ? "yes" : "no"), "yes");
        testutil::prepareFixtureHost(example, "/root/nvo.record", "vexample/debian12/apt/key.gpg");
        ASSERT_FALSE(HasFatalFailure());
        testutil::writeFile("/etc/nsswitch.conf", "hosts: files\n");
        server.reset(new testutil::HttpServer(example));
        mustRun("rm -rf " + saved.path() + "/apt && cp -a /etc/apt " + saved.path() + "/apt");
    }

    std::map<std::string, std::string> environment() const {
        std::map<std::string, std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.compare(0, 3, "LC_") == 0) env[entry.substr(0, entry.find('='))] = testutil::unset;
        }
        for (const char* name : {"LANGUAGE", "TARNIX_INSTALLER_DEBUG", "VANTRELL_STATUS_COOKIE", "FTP_PROXY",
                                 "HTTP_PROXY", "HTTP_PROXY_AUTH", "TARNIX_DISABLE_HOSTNAME_CHECKING",
                                 "VN_WEB_UI_SESSION_ID", "VN_WEB_UI_DEFAULT_PAGE_OVERRIDE", "WEB_SECRET", "DISPLAY"})
            env[name] = testutil::unset;
        env["LANG"] = "C";
        env["HOME"] = "/root";
        return env;
    }

    // Everything of the example to install, listed and not installed: the settings are loaded
    // as for an installation.
    testutil::RunResult listPackages(const std::vector<std::string>& more) {
        std::vector<std::string> listing{"--show-packages"};
        listing.insert(listing.end(), more.begin(), more.end());
        return installEverything(listing);
    }
    testutil::RunResult installEverything(const std::vector<std::string>& more) {
        std::vector<std::string> argv{bin, "--source", server->url(), "--target", target.path(),
                                      "--select-product-id", "vexample", "--select-release-latest",
                                      "--install-everything"};
        argv.insert(argv.end(), more.begin(), more.end());
        return testutil::run(argv, environment());
    }

    std::string etcAptChanges() const {
        const testutil::RunResult r = testutil::run({"/usr/bin/diff", "-r", saved.path() + "/apt", "/etc/apt"});
        return r.out + r.err;
    }

    testutil::TempDir target;
    testutil::TempDir saved;
    std::unique_ptr<testutil::HttpServer> server;
};

// An accepted value lets the run say `saidOut` and `saidErr`.
void expectRun(const testutil::RunResult& r, const ValueRow& row, const std::string& saidOut = "vantrell-example-",
               const std::string& saidErr = "") {
    if (row.accepted) {
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_TRUE(contains(r.out, saidOut)) << r.out;
        EXPECT_TRUE(contains(r.err, saidErr)) << r.err;
        EXPECT_FALSE(contains(r.out + r.err, "wrong value")) << r.out << r.err;
    } else {
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_TRUE(contains(r.out + r.err, "ERROR: " + refusal(row.value) + "\n")) << r.out << r.err;
    }
}

TEST_F(SettingValues, OnTheCommandLine) {
    for (const ValueRow& row : values) {
        SCOPED_TRACE(row.label);
        const testutil::RunResult r = listPackages({"--set-option", std::string("greeter_port=\"") + row.value + "\""});
        expectRun(r, row);
        EXPECT_EQ(etcAptChanges(), "");
    }
}

// A run that finds everything installed has nothing to do, but a value it was given is still
// the user's mistake: refused as on a fresh host, before the run says there is nothing to do.
TEST_F(SettingValues, OnTheCommandLineWhenEverythingIsInstalled) {
    const testutil::RunResult first = installEverything({"--set-option", "greeter_port=\"8080\""});
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    mustRun("rm -rf " + saved.path() + "/apt && cp -a /etc/apt " + saved.path() + "/apt");
    for (const ValueRow& row : values) {
        SCOPED_TRACE(row.label);
        const testutil::RunResult r =
            installEverything({"--set-option", std::string("greeter_port=\"") + row.value + "\""});
        expectRun(r, row, "", "You already have the latest version of product(s)");
        if (!row.accepted) {
            EXPECT_FALSE(contains(r.err, "You already have the latest version")) << r.err;
        }
        EXPECT_EQ(etcAptChanges(), "");
    }
    // The tests after this one in the same namespace start from a host without the example.
    mustRun("dpkg --purge $(dpkg-query -W -f '${Package}\\n' 'vantrell-example-*') >/dev/null");
}

TEST_F(SettingValues, FromTheAnswersFile) {
    for (const ValueRow& row : values) {
        SCOPED_TRACE(row.label);
        const std::string answers = std::string("[vexample]\ngreeter_port=\"") + row.value + "\"\n\n\n";
        std::filesystem::create_directories("/root/.vantrell");
        testutil::writeFile(optionsIni, answers);
        const testutil::RunResult r = listPackages({});
        expectRun(r, row);
        EXPECT_EQ(etcAptChanges(), "");
        // The user's file stays for them to mend.
        if (!row.accepted) {
            EXPECT_EQ(testutil::readFile(optionsIni), answers);
        }
    }
}

// The listing of the components' settings shows the values the run was given, the command
// line's over the answers file's, as an installation would take them; the defaults where none.
TEST_F(SettingValues, TheSettingsListingShowsTheValuesGiven) {
    const std::string answers = "[vexample]\ngreeter_port=\"8082\"\n";
    const struct {
        const char* label;
        std::string answers;
        std::vector<std::string> args;
        const char* greeting;
        const char* port;
    } rows[] = {
        {"none given", "", {}, "Default: Hello", "Default: 8080"},
        {"on the command line", "", {"--set-option", "greeting=\"Hi there\"", "--set-option", "greeter_port=\"8081\""},
         "Current: Hi there", "Current: 8081"},
        {"in the answers file", answers, {}, "Default: Hello", "Current: 8082"},
        {"on the command line and in the answers file", answers, {"--set-option", "greeter_port=\"8081\""},
         "Default: Hello", "Current: 8081"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        std::filesystem::remove(optionsIni);
        if (!row.answers.empty()) {
            std::filesystem::create_directories("/root/.vantrell");
            testutil::writeFile(optionsIni, row.answers);
        }
        std::vector<std::string> argv{bin, "--source", server->url(), "--target", target.path(), "--select-product-id",
                                      "vexample", "--select-release-latest", "--show-components", "--show-options"};
        argv.insert(argv.end(), row.args.begin(), row.args.end());
        const testutil::RunResult r = testutil::run(argv, environment());
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.out, std::string("  core              [install] - Core files of the example product\n"
                                     "  greeter           [install] - A greeting page\n"
                                     "    Option: greeting - The text that the greeting page shows\n"
                                     "      ") + row.greeting +
                             "\n    Option: greeter_port - The port that the greeting page listens on\n      " +
                             row.port + "\n  tools             [install] - Command-line tools\n")
            << r.err;
        EXPECT_EQ(etcAptChanges(), "");
    }
}

TEST_F(SettingValues, OnTheConsoleSettingsPage) {
    for (const ValueRow& row : values) {
        SCOPED_TRACE(row.label);
        std::filesystem::remove(optionsIni);
        testutil::TmuxSession::Settings settings;
        settings.width = 100;
        settings.height = 40;
        settings.env = environment();
        settings.env["LC_ALL"] = "C";
        testutil::TmuxSession session({bin, "--no-clear", "--source", server->url(), "--target", target.path()},
                                      settings);
        for (const auto& step : std::vector<std::pair<const char*, const char*>>{
                 {"Welcome to the Corvane", ""},
                 {"Source of installation files", ""},
                 {"Proxy server settings", ""},
                 {"Product versions", "1"},
                 {"Product versions", ""},
                 {"Select the installation type for Vantrell Example", ""},
                 {"Disk space", ""},
                 {"Component settings", "N"},
                 {"Greeting [Hello]:", ""},
                 {"Port [8080]:", row.value},
             }) {
            const std::string missing = session.answer(step.first, step.second);
            ASSERT_TRUE(missing.empty()) << missing;
        }
        if (!row.acceptedByTheConsole) {
            // Asked again, and nothing further until a value is accepted.
            const std::string missing = session.answer("Port [8080]:", "8080", 30);
            EXPECT_TRUE(missing.empty()) << missing;
        }
        for (const auto& step : std::vector<std::pair<const char*, const char*>>{
                 {"R) Redefine the values I just entered", ""}, {"Packages to install", "Q"}}) {
            const std::string missing = session.answer(step.first, step.second, 30);
            ASSERT_TRUE(missing.empty()) << missing;
        }
        EXPECT_EQ(session.waitForExit(60), 0) << session.screen();
    }
}

// The refused values go to one engine one after the other, as a user corrects the value on the
// page: each is refused and the settings page stays. Each accepted value installs from an
// engine of its own, the first one after those refusals.
TEST_F(SettingValues, OnTheWebSettingsPage) {
    std::vector<const ValueRow*> refused, accepted;
    for (const ValueRow& row : values) (row.accepted ? accepted : refused).push_back(&row);
    ASSERT_FALSE(accepted.empty());
    for (size_t run = 0; run < accepted.size(); ++run) {
        testutil::WebModeRun engine({bin, "--web-interface", "--without-ssl", "--disable-browser", "--source",
                                     server->url(), "--target", target.path()},
                                    environment());
        EXPECT_EQ(engine.ask(webCommand("product_selection", "",
                                        "<products><product id=\"vexample\" release_id=\"vexample-1.0\" "
                                        "installation_type=\"\" customize=\"true\"/></products>")),
                  "<vantrell status=\"ok\" />");
        EXPECT_EQ(engine.ask(webCommand("component_selection", "",
                                        "<products><product id=\"vexample\"><components><component id=\"core\"/>"
                                        "<component id=\"greeter\"/></components></product></products>")),
                  "<vantrell status=\"ok\" />");
        const auto send = [&engine](const ValueRow& row) {
            return engine.ask(webCommand(
                "set_component_params", "",
                std::string("<products><product id=\"vexample\"><settings><setting id=\"greeting\" value=\"Hi\"/>"
                            "<setting id=\"greeter_port\" value=\"") +
                    row.value + "\"/></settings></product></products>"));
        };
        if (run == 0) {
            for (const ValueRow* row : refused) {
                SCOPED_TRACE(row->label);
                const std::string answer = send(*row);
                EXPECT_TRUE(contains(answer, "<vantrell status=\"bad_values\">")) << answer;
                EXPECT_EQ(engine.ask(webCommand("get_current_page")),
                          "<vantrell status=\"ok\"><page id=\"params\" /></vantrell>");
            }
        }
        const ValueRow& row = *accepted[run];
        SCOPED_TRACE(row.label);
        EXPECT_EQ(send(row), "<vantrell status=\"ok\" />");
        // The installation started with the value: let it end before the engine goes.
        std::string progress;
        for (int i = 0; i < 400 && !contains(progress, "completed") && !contains(progress, "failed"); ++i) {
            progress = engine.ask(webCommand("get_progress"));
            if (!contains(progress, "completed")) usleep(300000);
        }
        EXPECT_TRUE(contains(progress, "status=\"completed\"")) << progress;
        EXPECT_EQ(testutil::shell("dpkg-query -W -f='${Package} ${Status}\\n' vantrell-example-greeter").out,
                  "vantrell-example-greeter install ok installed\n");
        engine.exit();
        mustRun("dpkg --purge vantrell-example-greeter vantrell-example-core >/dev/null 2>&1 || true");
    }
}

}  // namespace settingvaluessandboxtest
