// A termination signal in each work mode, from the outside: the real vantrell against the
// example update source served on 127.0.0.1, in the namespace helper, with the real apt and
// dpkg over the namespace's /etc, /var and /opt. The signal (SIGTERM as `kill` sends it,
// SIGINT as an interrupt does) comes at the moment /etc/apt first changes, while the
// configurator's first "apt-get update" runs, or while "apt-get install" runs; a stand-in
// apt-get first on PATH stops at the chosen command and waits there until it is stopped.
// Every such run ends with exit status 1 and the termination report, leaves /etc/apt byte for
// byte as it was and no process behind, and a later run installs. A signal during the final
// "apt-get update" (the one that puts apt's lists back after the install) does not cut that
// command short: the stand-in holds it a moment, then it runs to its end, and the run still
// ends as stopped.
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/Lock.h"
#include "common/error.h"
#include "support/FixtureHost.h"
#include "support/FixtureServers.h"
#include "support/TestUtil.h"
#include "support/TmuxSession.h"
#include "support/WebModeRun.h"
#include "webui/WebUiTransport.h"
#include "webui/WebWizardHarness.h"

namespace {

using testutil::mustRun;
using testutil::TmuxSession;

enum class Mode { commandLine, console, web };
enum class Moment { firstChangeOfEtcApt, aptGetUpdate, aptGetInstall, finalAptGetUpdate };

struct Case {
    Mode mode;
    int signal;
    Moment moment;
    // Whether the host has /etc/apt/sources.list; without it (as Debian 12 installs itself)
    // the configurator writes a list file of its own.
    bool sourcesList;
};

const std::string example = VN_BINARY_DIR "/example-update-source";
const std::string logPath = "/tmp/vantrell3.log";
const std::string engineSocket = "/tmp/vantrell_webui_socket";
// Written by the stand-in apt-get when it reaches the chosen command.
const std::string gate = "/tmp/apt-get-gate";
// Written by the stand-in apt-get when the install itself has run.
const std::string installed = "/tmp/apt-get-installed";
// Every process of a run carries this variable; nothing else in the namespace does.
const std::string mark = "VN_TERMINATION_TEST_RUN";
const std::string canceled = "Interrupted by user";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    const char* mode = c.mode == Mode::commandLine ? "CommandLine" : c.mode == Mode::console ? "Console" : "Web";
    const char* moment = c.moment == Moment::firstChangeOfEtcApt ? "AtTheFirstChangeOfEtcApt"
                         : c.moment == Moment::aptGetUpdate      ? "DuringAptGetUpdate"
                         : c.moment == Moment::aptGetInstall     ? "DuringAptGetInstall"
                                                                 : "DuringTheFinalAptGetUpdate";
    return std::string(mode) + (c.signal == SIGTERM ? "_SIGTERM_" : "_SIGINT_") + moment +
           (c.sourcesList ? "" : "_WithoutSourcesList");
}

void PrintTo(const Case& c, std::ostream* os) { *os << caseName(::testing::TestParamInfo<Case>(c, 0)); }

// The processes that carry the run's mark: pid -> the text of its command line.
std::map<int, std::string> markedProcesses() {
    std::map<int, std::string> found;
    const std::string wanted = mark + "=1";
    DIR* proc = ::opendir("/proc");
    if (!proc) return found;
    while (const dirent* entry = ::readdir(proc)) {
        const int pid = std::atoi(entry->d_name);
        if (pid <= 0 || pid == ::getpid()) continue;
        const std::string environ = testutil::readFile("/proc/" + std::to_string(pid) + "/environ");
        size_t at = 0;
        bool marked = false;
        while (!marked && at < environ.size()) {
            const size_t end = environ.find('\0', at);
            marked = environ.compare(at, end == std::string::npos ? std::string::npos : end - at, wanted) == 0;
            if (end == std::string::npos) break;
            at = end + 1;
        }
        if (!marked) continue;
        std::string command = testutil::readFile("/proc/" + std::to_string(pid) + "/cmdline");
        for (char& ch : command)
            if (ch == '\0') ch = ' ';
        found[pid] = command;
    }
    ::closedir(proc);
    return found;
}

// The parent of `pid` from /proc; 0 when it is gone.
int parentOf(int pid) {
    const std::string stat = testutil::readFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    return std::atoi(stat.c_str() + close + 4);
}

// Changes of /etc/apt and /etc/apt/sources.list.d from the moment the object exists.
class EtcAptWatch {
public:
    EtcAptWatch() : fd(::inotify_init1(IN_CLOEXEC)) {
        const uint32_t changes = IN_CREATE | IN_DELETE | IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB;
        for (const char* dir : {"/etc/apt", "/etc/apt/sources.list.d"})
            if (::inotify_add_watch(fd, dir, changes) < 0) ADD_FAILURE() << "cannot watch " << dir;
    }
    ~EtcAptWatch() { ::close(fd); }
    EtcAptWatch(const EtcAptWatch&) = delete;
    EtcAptWatch& operator=(const EtcAptWatch&) = delete;

    bool changedWithin(int seconds) {
        pollfd watched{fd, POLLIN, 0};
        return ::poll(&watched, 1, seconds * 1000) == 1;
    }

private:
    int fd;
};

class TerminationSignal : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
        testutil::prepareFixtureHost(example, "/root/nvo.record", "vexample/debian12/apt/key.gpg");
        ASSERT_FALSE(HasFatalFailure());
        testutil::writeFile("/etc/nsswitch.conf", "hosts: files\n");
        if (!GetParam().sourcesList) {
            ASSERT_TRUE(std::filesystem::remove("/etc/apt/sources.list"));
        }
        for (const std::string& gone : {logPath, gate, installed, engineSocket}) std::filesystem::remove(gone);
        mustRun("cp -a /etc/apt " + saved.path() + "/apt");
        server.reset(new testutil::HttpServer(example));

        if (GetParam().moment == Moment::firstChangeOfEtcApt) return;
        if (GetParam().moment == Moment::finalAptGetUpdate) {
            testutil::writeFile(shims / "apt-get",
                                "#!/bin/sh\n"
                                "case \" $* \" in\n"
                                "  *\" --just-print \"*) ;;\n"
                                "  *\" install \"*) : >" + installed + " ;;\n"
                                "  *\" update \"*)\n"
                                "    if [ -e " + installed + " ] && [ ! -e " + gate + " ]; then echo $$ >" + gate +
                                    "; sleep 3; fi ;;\n"
                                "esac\n"
                                "exec /usr/bin/apt-get \"$@\"\n");
            std::filesystem::permissions(shims / "apt-get", std::filesystem::perms(0755));
            return;
        }
        const std::string word = GetParam().moment == Moment::aptGetInstall ? "install" : "update";
        testutil::writeFile(shims / "apt-get",
                            "#!/bin/sh\n"
                            "case \" $* \" in\n"
                            "  *\" --just-print \"*) ;;\n"
                            "  *\" " + word + " \"*)\n"
                            "    if [ ! -e " + gate + " ]; then echo $$ >" + gate +
                                "; while :; do sleep 1; done; fi ;;\n"
                            "esac\n"
                            "exec /usr/bin/apt-get \"$@\"\n");
        std::filesystem::permissions(shims / "apt-get", std::filesystem::perms(0755));
    }

    std::map<std::string, std::string> environment() const {
        return {{mark, "1"},
                {"PATH", shims.path() + ":/usr/sbin:/usr/bin:/sbin:/bin"},
                {"VANTRELL_STATUS_COOKIE", testutil::unset}};
    }

    // The run's own process: the marked one whose parent is not marked.
    int runProcess() {
        const std::map<int, std::string> marked = markedProcesses();
        for (const auto& process : marked)
            if (!marked.count(parentOf(process.first))) return process.first;
        return 0;
    }

    // Waits for the chosen moment (at most two minutes), then sends the signal to the run.
    void signalAtTheMoment(EtcAptWatch& watch, const std::function<int()>& pid) {
        if (GetParam().moment == Moment::firstChangeOfEtcApt) {
            ASSERT_TRUE(watch.changedWithin(120)) << "/etc/apt never changed";
        } else {
            ASSERT_TRUE(testutil::waitUntil([] { return ::access(gate.c_str(), F_OK) == 0; }, 120))
                << "apt-get never reached the stand-in's stop";
        }
        const int target = pid();
        ASSERT_GT(target, 0);
        ASSERT_EQ(::kill(target, GetParam().signal), 0);
    }

    // After the run ended: /etc/apt as it was, no process of the run (the status service of an
    // install run stays for the scripts that ask it, as it does after any failed run), the
    // termination line in the log.
    void expectTheHostAsItWas() {
        EXPECT_EQ(etcAptChanges(), "");
        std::map<int, std::string> left;
        testutil::waitUntil(
            [&] {
                left = markedProcesses();
                left.erase(Lock::test(Lock::slotStatusService));
                return left.empty();
            },
            10);
        for (const auto& process : left) ADD_FAILURE() << "left running: " << process.first << " " << process.second;
        const std::string line = "process has received termination signal and stopped working (signal number " +
                                 std::to_string(GetParam().signal) + ").";
        EXPECT_TRUE(contains(testutil::readFile(logPath), line)) << testutil::readFile(logPath);
    }

    // The restore ran to its end: apt's lists know only the host's own sources again.
    void expectAptListsWithoutTheSource() {
        const std::string port = std::to_string(server->port());
        for (const auto& entry : std::filesystem::directory_iterator("/var/lib/apt/lists")) {
            const std::string name = entry.path().filename().string();
            EXPECT_FALSE(contains(name, "127.0.0.1") && contains(name, port)) << name;
        }
    }

    // The install itself was done before the signal: a later run finds nothing to do.
    void expectALaterRunToFindItInstalled() {
        EXPECT_EQ(webwizard::installedExamplePackages(),
                  "vantrell-example-core 1.0-1\nvantrell-example-docs 1.0-1\nvantrell-example-greeter 1.0-1\n"
                  "vantrell-example-tools 1.0-1\n");
        webwizard::WizardProgram later(commandLine(), {{"PATH", "/usr/sbin:/usr/bin:/sbin:/bin"}}, "/");
        ASSERT_EQ(waitForEnd(later), 0) << later.diagnostics();
        EXPECT_EQ(etcAptChanges(), "");
    }

    // A later run on the command line installs the example and puts apt back.
    void expectALaterRunToInstall() {
        std::filesystem::remove(gate);
        webwizard::WizardProgram later(commandLine(), {{"PATH", "/usr/sbin:/usr/bin:/sbin:/bin"}}, "/");
        ASSERT_EQ(waitForEnd(later), 0) << later.diagnostics();
        EXPECT_TRUE(contains(later.errorOutput(), "The packages were installed successfully.")) << later.diagnostics();
        EXPECT_EQ(webwizard::installedExamplePackages(),
                  "vantrell-example-core 1.0-1\nvantrell-example-docs 1.0-1\nvantrell-example-greeter 1.0-1\n"
                  "vantrell-example-tools 1.0-1\n");
        EXPECT_EQ(etcAptChanges(), "");
    }

    std::vector<std::string> commandLine() const {
        return {"--source",          server->url("products.inf3"), "--target", target.path(), "--select-product-id",
                "vexample",          "--select-release-latest",    "--install-everything"};
    }

    static int waitForEnd(webwizard::WizardProgram& program) {
        return testutil::waitUntil([&] { return program.ended(); }, 120) ? program.status : -1;
    }

    std::string etcAptChanges() const {
        const testutil::RunResult r = testutil::run({"/usr/bin/diff", "-r", saved.path() + "/apt", "/etc/apt"});
        return r.out + r.err;
    }

    testutil::TempDir shims;
    testutil::TempDir saved;
    testutil::TempDir target;
    std::unique_ptr<testutil::HttpServer> server;
};

TEST_P(TerminationSignal, EndsTheRunAndPutsTheHostBack) {
    const Case& c = GetParam();
    EtcAptWatch watch;
    switch (c.mode) {
        case Mode::commandLine: {
            webwizard::WizardProgram run(commandLine(), environment(), "/");
            signalAtTheMoment(watch, [&] { return run.pid(); });
            ASSERT_FALSE(HasFatalFailure()) << run.diagnostics();
            EXPECT_EQ(waitForEnd(run), 1) << run.diagnostics();
            EXPECT_TRUE(contains(run.output() + run.errorOutput(), canceled)) << run.diagnostics();
            break;
        }
        case Mode::console: {
            TmuxSession::Settings settings;
            settings.height = 40;
            settings.env = environment();
            settings.env["LANG"] = "C";
            settings.env["LC_ALL"] = "C";
            settings.env["HOME"] = "/root";
            for (const char* name : {"LANGUAGE", "TARNIX_INSTALLER_DEBUG", "HTTP_PROXY", "FTP_PROXY",
                                     "HTTP_PROXY_AUTH", "TARNIX_DISABLE_HOSTNAME_CHECKING"})
                settings.env[name] = testutil::unset;
            TmuxSession session({VN_VANTRELL_BIN, "--no-clear", "--source", server->url(), "--target", target.path()},
                                settings);
            auto answer = [&](const std::string& text, const std::string& keys) {
                const std::string missing = session.answer(text, keys);
                ASSERT_TRUE(missing.empty()) << missing;
            };
            answer("Welcome to the Corvane", "");
            answer("Source of installation files", "");
            answer("Proxy server settings", "");
            answer("Product versions", "1");
            answer("Product versions", "");
            if (c.moment == Moment::aptGetInstall) {
                answer("Select the installation type for Vantrell Example", "");
                answer("Disk space", "");
                answer("Component settings", "N");
                answer("Greeting [Hello]:", "");
                answer("Port [8080]:", "");
                answer("R) Redefine the values I just entered", "");
                answer("Packages to install", "N");
            }
            ASSERT_FALSE(HasFatalFailure());
            const int pid = runProcess();
            signalAtTheMoment(watch, [&] { return pid; });
            ASSERT_FALSE(HasFatalFailure()) << session.screen();
            EXPECT_EQ(session.waitForExit(120), 1) << session.screen();
            EXPECT_TRUE(contains(session.screen(), canceled)) << session.screen();
            break;
        }
        case Mode::web: {
            webwizard::WizardProgram run({"--web-interface", "--without-ssl", "--disable-browser", "--source",
                                          server->url("products.inf3"), "--target", target.path()},
                                         environment(), "/");
            testutil::waitUntil([] { return ::access(engineSocket.c_str(), F_OK) == 0; }, 30);
            auto ask = [](const std::string& request) {
                WebUiTransport client(0);
                return client.request(request);
            };
            const std::string releases = ask(testutil::webCommand("get_releases_list", " session_id=\"s\""));
            ASSERT_TRUE(contains(releases, "vexample-1.0")) << releases << run.diagnostics();
            // The answer comes after the configuration; the signal may come before it.
            std::string selected;
            std::thread selection([&] {
                try {
                    selected = ask(testutil::webCommand("product_selection", "",
                                             "<products><product id=\"vexample\" release_id=\"vexample-1.0\" "
                                             "installation_type=\"Typical\" customize=\"false\"/></products>"));
                    // The greeter's settings page, then the installation starts.
                    selected += ask(testutil::webCommand(
                        "set_component_params", "",
                        "<products><product id=\"vexample\"><settings><setting id=\"greeting\" value=\"Hi\"/>"
                        "<setting id=\"greeter_port\" value=\"8080\"/></settings></product></products>"));
                    selected += ask(testutil::webCommand("get_current_page"));
                } catch (const error&) {
                }
            });
            signalAtTheMoment(watch, [&] { return run.pid(); });
            // Without the signal the engine would wait for ever: the answer must still come.
            if (HasFatalFailure()) ::kill(run.pid(), SIGKILL);
            const int status = waitForEnd(run);
            selection.join();
            ASSERT_FALSE(HasFatalFailure()) << selected << run.diagnostics();
            EXPECT_EQ(status, 1) << run.diagnostics();
            EXPECT_TRUE(contains(run.output(), canceled)) << run.diagnostics();
            break;
        }
    }
    expectTheHostAsItWas();
    if (c.moment == Moment::finalAptGetUpdate) {
        expectAptListsWithoutTheSource();
        expectALaterRunToFindItInstalled();
        return;
    }
    expectALaterRunToInstall();
}

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const Mode mode : {Mode::commandLine, Mode::console, Mode::web})
        for (const int signal : {SIGTERM, SIGINT})
            for (const Moment moment : {Moment::firstChangeOfEtcApt, Moment::aptGetUpdate, Moment::aptGetInstall}) {
                // The command line on both layouts of /etc/apt; the other modes on the one
                // Debian 12 installs.
                all.push_back({mode, signal, moment, false});
                if (mode == Mode::commandLine) all.push_back({mode, signal, moment, true});
            }
    // The end-of-run restore is the same code in every mode; only a changed sources.list
    // ends with an "apt-get update".
    for (const int signal : {SIGTERM, SIGINT}) all.push_back({Mode::commandLine, signal, Moment::finalAptGetUpdate, true});
    return all;
}

INSTANTIATE_TEST_SUITE_P(WorkModes, TerminationSignal, ::testing::ValuesIn(cases()), caseName);

}  // namespace
