// A termination signal in each work mode, from the outside: the real vantrell against the
// example update source served on 127.0.0.1, in the namespace helper, with the real apt and
// dpkg over the namespace's /etc, /var and /opt. The signal (SIGTERM as `kill` sends it,
// SIGINT as an interrupt does) comes at the moment /etc/apt first changes, while the
// configurator's first "apt-get update" runs, or while "apt-get install" runs; a stand-in
// apt-get first on PATH stops at the chosen command and waits there until it is stopped.
// Every such run ends with exit status 1 and the termination report, leaves /etc/apt byte for
// byte as it was and no process behind, and a later run installs.
//
// On the command line the signal also comes while the run waits for a file of the update
// source (its catalogue, the build's description, apt's lists, the first and the last
// package), whose answer the server holds until the signal has gone; after dpkg's first unpack
// (a stand-in dpkg over /usr/bin holds the real one there), so that dpkg ends in the middle of
// its work as it does when apt-get is killed under it, and the later run has to complete what
// it left; and while the restore at the end of the run updates apt's lists. There the run ends
// within 20 seconds of the signal. A signal that comes before the run has installed its
// handlers ends it as the system ends any process. The files beyond the cheapest
// representatives run only with VN_FULL_STOP_MATRIX=1 in the environment of the
// test program (both when the tests are listed and when they run).
#include <arpa/inet.h>
#include <dirent.h>
#include <fnmatch.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/Lock.h"
#include "common/error.h"
#include "support/ExampleWizardAnswers.h"
#include "support/FixtureHost.h"
#include "support/FixtureServers.h"
#include "support/SlowFixture.h"
#include "support/TestUtil.h"
#include "support/TmuxSession.h"
#include "support/UpdateSource.h"
#include "support/UsrBinOverlay.h"
#include "support/WebModeRun.h"
#include "webui/WebUiTransport.h"
#include "webui/WebWizardHarness.h"

namespace {

using testutil::mustRun;
using testutil::TmuxSession;

enum class Mode { commandLine, console, web };
enum class Moment { firstChangeOfEtcApt, aptGetUpdate, aptGetInstall, afterFirstUnpack, finalRestore, heldFile };

// A file of the example source that a run waits for, and the words that name the wait.
struct HeldFile {
    const char* glob;  // its path below the source, as the fixture server matches it
    const char* name;
};

// In the order the run asks for them.
const HeldFile heldFiles[] = {
    {"products.inf3", "TheCatalogue"},
    {"vexample/debian12/build.inf3", "TheBuildDescription"},
    {"*/InRelease", "AptsLists"},
    {"*/vantrell-example-core_*", "TheFirstPackage"},
    {"*/vantrell-example-tools_*", "TheLastPackage"},
};

struct Case {
    Mode mode;
    int signal;
    Moment moment;
    // Whether the host has /etc/apt/sources.list; without it (as Debian 12 installs itself)
    // the configurator writes a list file of its own.
    bool sourcesList;
    // For Moment::heldFile: the file.
    const HeldFile* held = nullptr;
    // Whether the run's commands start from a copy of the run (ForkedCommands).
    bool forked = false;
};

const std::string example = VN_BINARY_DIR "/example-update-source";
const std::string logPath = "/tmp/vantrell3.log";
const std::string engineSocket = "/tmp/vantrell_webui_socket";
// Written by the stand-in apt-get or dpkg when it reaches the chosen command (the dpkg stand-in,
// tests/fixtures/main/dpkg-stopped-after-first-unpack, names both files itself).
const std::string gate = "/tmp/apt-get-gate";
// Made by the test once the signal has gone, for a stand-in that must then go on by itself.
const std::string release = "/tmp/apt-get-release";
// Every process of a run carries this variable; nothing else in the namespace does.
const std::string mark = "VN_TERMINATION_TEST_RUN";
const std::string canceled = "Interrupted by user";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    const char* mode = c.mode == Mode::commandLine ? "CommandLine" : c.mode == Mode::console ? "Console" : "Web";
    const std::string moment = c.moment == Moment::firstChangeOfEtcApt ? "AtTheFirstChangeOfEtcApt"
                               : c.moment == Moment::aptGetUpdate      ? "DuringAptGetUpdate"
                               : c.moment == Moment::aptGetInstall     ? "DuringAptGetInstall"
                               : c.moment == Moment::afterFirstUnpack  ? "AfterTheFirstUnpackOfDpkg"
                               : c.moment == Moment::finalRestore      ? "DuringTheFinalRestore"
                                                                       : std::string("WhileItWaitsFor") + c.held->name;
    return std::string(mode) + (c.signal == SIGTERM ? "_SIGTERM_" : "_SIGINT_") + moment +
           (c.sourcesList ? "" : "_WithoutSourcesList") + (c.forked ? "_CommandsForked" : "");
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

// After a run ended, no process that carries its mark is left (within ten seconds), but for the
// status service of an install run: it stays for the scripts that ask it, as it does after any
// failed run.
void expectNoProcessOfTheRunLeft() {
    std::map<int, std::string> left;
    testutil::waitUntil(
        [&] {
            left = markedProcesses();
            left.erase(Lock::test(Lock::slotStatusService));
            return left.empty();
        },
        10);
    for (const auto& process : left) ADD_FAILURE() << "left running: " << process.first << " " << process.second;
}

// The parent of `pid` from /proc; 0 when it is gone.
int parentOf(int pid) {
    const std::string stat = testutil::readFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    return std::atoi(stat.c_str() + close + 4);
}

// While it lives, no program of the namespace's processes runs from a memory file: the run's
// commands start from a copy of the run instead of the small program it carries, as on a system
// that forbids executable memory files (vm.memfd_noexec=2, here for the test's own namespace).
class ForkedCommands {
public:
    ForkedCommands() : before(testutil::readFile(setting)) {
        testutil::writeFile(setting, "2\n");
        EXPECT_EQ(testutil::readFile(setting), "2\n") << "memory files still run";
    }
    ~ForkedCommands() { testutil::writeFile(setting, before); }
    ForkedCommands(const ForkedCommands&) = delete;
    ForkedCommands& operator=(const ForkedCommands&) = delete;

    // What the run says when it starts its commands so.
    static bool said(const std::string& log) {
        return log.find("Commands start from a copy of this process: no program can run from memory here.") !=
               std::string::npos;
    }

private:
    static constexpr const char* setting = "/proc/sys/vm/memfd_noexec";
    const std::string before;
};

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
        for (const std::string& gone : {logPath, gate, release, engineSocket}) std::filesystem::remove(gone);
        if (GetParam().forked) forked.reset(new ForkedCommands);
        mustRun("cp -a /etc/apt " + saved.path() + "/apt");
        // The held file is answered once the signal has gone.
        server.reset(GetParam().moment == Moment::heldFile
                         ? new testutil::HttpServer(example, {"--answer-when", std::string(GetParam().held->glob) +
                                                                                   "=" + release})
                         : new testutil::HttpServer(example));

        switch (GetParam().moment) {
            case Moment::firstChangeOfEtcApt:
                return;
            case Moment::heldFile:
                // A package apt has kept from an earlier run in this process would not be asked for.
                mustRun("apt-get clean");
                return;
            case Moment::afterFirstUnpack:
                // apt runs dpkg by its full name, so the stand-in takes dpkg's place in /usr/bin.
                testutil::overlayUsrBin({{"dpkg", VN_FIXTURES_DIR "/main/dpkg-stopped-after-first-unpack"},
                                         {"dpkg.real", "/usr/bin/dpkg"}});
                return;
            case Moment::finalRestore:
                // The restore's update comes once the packages are installed. The restore may
                // let its commands end after the signal, so the stand-in goes on once the test
                // has sent it.
                shim("update",
                     "dpkg-query -W -f='${db:Status-Status}' vantrell-example-core 2>/dev/null | grep -qx installed",
                     "while [ ! -e " + release + " ]; do sleep 0.1; done");
                return;
            case Moment::aptGetUpdate:
                shim("update", "true", "while :; do sleep 1; done");
                return;
            case Moment::aptGetInstall:
                shim("install", "true", "while :; do sleep 1; done");
                return;
        }
    }

    // A stand-in apt-get first on PATH: the first `word` command for which `condition` holds
    // writes the gate and runs `wait`, then every command goes on to the real apt-get.
    void shim(const std::string& word, const std::string& condition, const std::string& wait) {
        testutil::writeFile(shims / "apt-get",
                            "#!/bin/sh\n"
                            "case \" $* \" in\n"
                            "  *\" --just-print \"*) ;;\n"
                            "  *\" " + word + " \"*)\n"
                            "    if [ ! -e " + gate + " ] && " + condition + "; then echo $$ >" + gate + "; " + wait +
                                "; fi ;;\n"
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

    // Waits for the chosen moment (at most two minutes), then sends the signal to the run (`pid`
    // gives 0 when it has ended). `handled` tells whether the run had its handler of the signal
    // at that moment.
    void signalAtTheMoment(EtcAptWatch& watch, const std::function<int()>& pid, bool* handled = nullptr) {
        const Case& c = GetParam();
        if (c.moment == Moment::firstChangeOfEtcApt) {
            ASSERT_TRUE(watch.changedWithin(120)) << "/etc/apt never changed";
        } else if (c.moment == Moment::heldFile) {
            ASSERT_TRUE(testutil::waitUntil(
                [&] {
                    for (const std::string& path : server->requestedPaths())
                        if (::fnmatch(c.held->glob, path.c_str(), 0) == 0) return true;
                    return pid() == 0;
                },
                120))
                << "the run never asked for " << c.held->glob;
            // The run cannot go past the file before the signal.
            ASSERT_NE(pid(), 0) << "the run ended without " << c.held->glob;
        } else {
            ASSERT_TRUE(testutil::waitUntil([] { return ::access(gate.c_str(), F_OK) == 0; }, 120))
                << "the stand-in never reached its stop";
        }
        const int target = pid();
        ASSERT_GT(target, 0);
        if (handled) *handled = catches(target, c.signal);
        ASSERT_EQ(::kill(target, c.signal), 0);
        testutil::writeFile(release, "");
    }

    // Whether process `pid` has a handler of `signal` (its SigCgt mask in /proc).
    static bool catches(int pid, int signal) {
        const std::string status = testutil::readFile("/proc/" + std::to_string(pid) + "/status");
        const size_t at = status.find("SigCgt:\t");
        if (at == std::string::npos) return false;
        const unsigned long long mask = std::stoull(status.substr(at + 8, 16), nullptr, 16);
        return (mask >> (signal - 1)) & 1;
    }

    // After the run ended: /etc/apt as it was, no process of the run, the termination line in
    // the log.
    void expectTheHostAsItWas(bool reported = true) {
        EXPECT_EQ(etcAptChanges(), "");
        expectNoProcessOfTheRunLeft();
        if (!reported) return;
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

    // A later run on the command line installs the example and puts apt back.
    void expectALaterRunToInstall() {
        std::filesystem::remove(gate);
        testutil::writeFile(release, "");
        // A run stopped in its final restore, or at a time after its package tool had ended,
        // had installed the release already: then the later run finds nothing to do.
        const std::string all = "vantrell-example-core 1.0-1\nvantrell-example-docs 1.0-1\n"
                                "vantrell-example-greeter 1.0-1\nvantrell-example-tools 1.0-1\n";
        const bool installedBefore = webwizard::installedExamplePackages() == all;
        if (GetParam().moment == Moment::finalRestore) {
            EXPECT_TRUE(installedBefore);
        }
        // A run stopped in dpkg's work may leave the release unpacked but not configured, or one
        // package half unpacked: the later run completes that work before it looks at what is
        // installed, and with every package in dpkg's hands it has nothing left to install.
        const bool completedBefore = webwizard::examplePackagesInDpkg() == all;
        webwizard::WizardProgram later(commandLine(), {{"PATH", "/usr/sbin:/usr/bin:/sbin:/bin"}}, "/");
        ASSERT_EQ(waitForEnd(later), 0) << later.diagnostics();
        const std::string outcome = installedBefore || completedBefore ? "You already have the latest version of product(s)"
                                                    : "The packages were installed successfully.";
        EXPECT_TRUE(contains(later.errorOutput(), outcome)) << later.diagnostics();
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
    std::unique_ptr<ForkedCommands> forked;
};

TEST_P(TerminationSignal, EndsTheRunAndPutsTheHostBack) {
    const Case& c = GetParam();
    EtcAptWatch watch;
    switch (c.mode) {
        case Mode::commandLine: {
            webwizard::WizardProgram run(commandLine(), environment(), "/");
            bool handled = true;
            signalAtTheMoment(watch, [&] { return run.ended() ? 0 : run.pid(); }, &handled);
            ASSERT_FALSE(HasFatalFailure()) << run.diagnostics();
            ASSERT_TRUE(testutil::waitUntil([&] { return run.ended(); }, 20))
                << "still running 20 s after the signal\n"
                << run.diagnostics();
            if (!handled && run.status == 128 + c.signal) {
                // Before the handlers: the system ended the run, and nothing had changed yet.
                expectTheHostAsItWas(false);
                expectALaterRunToInstall();
                return;
            }
            EXPECT_EQ(run.status, 1) << run.diagnostics();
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
            for (const testutil::WizardAnswer& a : testutil::exampleReleaseAnswers()) answer(a.first, a.second);
            if (c.moment == Moment::aptGetInstall)
                for (const testutil::WizardAnswer& a : testutil::exampleInstallationAnswers()) answer(a.first, a.second);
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
    if (c.forked) {
        EXPECT_TRUE(ForkedCommands::said(testutil::readFile(logPath))) << testutil::readFile(logPath);
    }
    if (c.moment == Moment::finalRestore) expectAptListsWithoutTheSource();
    // The held file was for the stopped run; the later one is answered at once.
    if (c.moment == Moment::heldFile) server.reset(new testutil::HttpServer(example));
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
    const char* full = ::getenv("VN_FULL_STOP_MATRIX");
    const bool everyFile = full && std::string(full) == "1";
    for (const int signal : {SIGTERM, SIGINT}) {
        all.push_back({Mode::commandLine, signal, Moment::afterFirstUnpack, false});
        // Only a changed sources.list has an update of apt's lists in the restore.
        all.push_back({Mode::commandLine, signal, Moment::finalRestore, true});
        // The cheapest representatives: each file once, the two signals taking turns.
        for (size_t i = 0; i < sizeof heldFiles / sizeof heldFiles[0]; ++i)
            if (everyFile || (i % 2 == 0) == (signal == SIGTERM))
                all.push_back({Mode::commandLine, signal, Moment::heldFile, false, &heldFiles[i]});
    }
    // The central cells once more with the commands started from a copy of the run.
    all.push_back({Mode::commandLine, SIGINT, Moment::aptGetInstall, false, nullptr, true});
    all.push_back({Mode::commandLine, SIGTERM, Moment::afterFirstUnpack, false, nullptr, true});
    all.push_back({Mode::web, SIGTERM, Moment::aptGetInstall, false, nullptr, true});
    return all;
}

INSTANTIATE_TEST_SUITE_P(WorkModes, TerminationSignal, ::testing::ValuesIn(cases()), caseName);

// ---- A stop while dpkg runs a maintainer script, with the real apt-get and dpkg.
// The update source's slowfix: the preinst of its one package works until the test lets it go.
// A stop then (a signal to the command-line run or to the web engine, or the web cancel) lets
// dpkg end its call: the run says which dpkg it waits for, ends (exit 1, or the job's failure)
// with the termination text only after dpkg has ended, and leaves no process behind; a run
// started at once then installs (or finds the release installed by dpkg's call) and leaves
// dpkg's database whole.

enum class StopBy { commandLine, webEngine, webCancel };

struct DpkgCase {
    StopBy by;
    int signal;  // 0 for the web cancel
    // Whether the run's commands start from a copy of the run (ForkedCommands).
    bool forked = false;
};

std::string dpkgCaseName(const ::testing::TestParamInfo<DpkgCase>& info) {
    const DpkgCase& c = info.param;
    const std::string forked = c.forked ? "_CommandsForked" : "";
    if (c.by == StopBy::webCancel) return "WebCancel" + forked;
    return std::string(c.by == StopBy::commandLine ? "CommandLine" : "WebEngine") +
           (c.signal == SIGTERM ? "_SIGTERM" : "_SIGINT") + forked;
}

void PrintTo(const DpkgCase& c, std::ostream* os) { *os << dpkgCaseName(::testing::TestParamInfo<DpkgCase>(c, 0)); }

using testutil::slowfix::postActionDone;
using testutil::slowfix::preinstRelease;
using testutil::slowfix::preinstStarted;

class StopInAMaintainerScript : public ::testing::TestWithParam<DpkgCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
        testutil::prepareFixtureHost(root, "/root/nvo.record");
        ASSERT_FALSE(HasFatalFailure());
        testutil::writeFile("/etc/nsswitch.conf", "hosts: files\n");
        for (const std::string& gone : {logPath, engineSocket, preinstStarted, preinstRelease, postActionDone})
            std::filesystem::remove(gone);
        if (GetParam().forked) forked.reset(new ForkedCommands);
        mustRun("cp -a /etc/apt " + saved.path() + "/apt");
        server.reset(new testutil::HttpServer(root));
    }

    std::map<std::string, std::string> environment() const {
        return {{mark, "1"}, {"PATH", "/usr/sbin:/usr/bin:/sbin:/bin"}, {"VANTRELL_STATUS_COOKIE", testutil::unset}};
    }

    std::vector<std::string> commandLine() const {
        return {"--source",           server->url("products-web.inf3"), "--target", target.path(), "--select-product-id",
                "slowfix",            "--select-release-latest",        "--install-everything"};
    }

    static bool dpkgRuns() { return testutil::shell("pgrep -x dpkg >/dev/null").status == 0; }

    // dpkg's database as the package tools need it: nothing half done, every package installed.
    static void expectDpkgWhole() {
        const testutil::RunResult audit = testutil::run({"/usr/bin/dpkg", "--audit"});
        EXPECT_EQ(audit.out + audit.err, "");
        const testutil::RunResult states =
            testutil::run({"/usr/bin/dpkg-query", "-W", "-f", "${db:Status-Abbrev} ${Package}\n"});
        std::istringstream lines(states.out);
        for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.substr(0, 3), "ii ") << line;
    }

    std::string etcAptChanges() const {
        const testutil::RunResult r = testutil::run({"/usr/bin/diff", "-r", saved.path() + "/apt", "/etc/apt"});
        return r.out + r.err;
    }

    const std::string root = testutil::updateSource();
    testutil::TempDir saved;
    testutil::TempDir target;
    std::unique_ptr<testutil::HttpServer> server;
    std::unique_ptr<ForkedCommands> forked;
};

TEST_P(StopInAMaintainerScript, TheRunEndsAfterDpkgAndTheNextRunInstalls) {
    const DpkgCase& c = GetParam();
    auto ask = [](const std::string& request) {
        WebUiTransport client(0);
        return client.request(request);
    };
    std::unique_ptr<webwizard::WizardProgram> run;
    if (c.by == StopBy::commandLine) {
        run.reset(new webwizard::WizardProgram(commandLine(), environment(), "/"));
    } else {
        run.reset(new webwizard::WizardProgram({"--web-interface", "--without-ssl", "--disable-browser", "--source",
                                                server->url("products-web.inf3"), "--target", target.path()},
                                               environment(), "/"));
        ASSERT_TRUE(testutil::waitUntil([] { return ::access(engineSocket.c_str(), F_OK) == 0; }, 30))
            << run->diagnostics();
        const std::string selected =
            ask(testutil::webCommand("product_selection", "",
                                     "<products><product id=\"slowfix\" release_id=\"slowfix-1.0\" "
                                     "installation_type=\"\" customize=\"false\"/></products>"));
        ASSERT_TRUE(contains(selected, "<vantrell status=\"ok\" />")) << selected << run->diagnostics();
    }
    ASSERT_TRUE(testutil::waitUntil([] { return ::access(preinstStarted.c_str(), F_OK) == 0; }, 120))
        << "the preinst never began\n"
        << run->diagnostics();

    std::string cancelled;
    std::thread cancel;
    if (c.by == StopBy::webCancel)
        cancel = std::thread([&] { cancelled = ask(testutil::webCommand("cancel")); });
    else
        ASSERT_EQ(::kill(run->pid(), c.signal), 0);

    // The run waits for dpkg, and says so; the script is not cut off.
    const std::string waiting = "Waiting for dpkg (pid ";
    EXPECT_TRUE(testutil::waitUntil([&] { return contains(testutil::readFile(logPath), waiting); }, 20))
        << testutil::readFile(logPath);
    EXPECT_FALSE(run->ended()) << run->diagnostics();
    EXPECT_TRUE(dpkgRuns());
    if (c.by == StopBy::webCancel) {
        // Meanwhile the engine answers the pages; the job has not failed yet.
        // Answered while dpkg holds out (until the test lets it end); the bound only keeps an
        // engine that waits for dpkg from hanging the test.
        const auto asked = std::chrono::steady_clock::now();
        const std::string progress = ask(testutil::webCommand("get_progress"));
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked).count(),
                  30000);
        EXPECT_TRUE(dpkgRuns());
        EXPECT_TRUE(contains(progress, "status=\"ok\"")) << progress;
        EXPECT_FALSE(contains(progress, "failed")) << progress;
        // The cancel was answered at once: the page it came from goes back to the progress.
        cancel.join();
        EXPECT_TRUE(contains(cancelled, "<vantrell status=\"ok\" />")) << cancelled;
    }
    testutil::writeFile(preinstRelease, "");

    if (c.by == StopBy::webCancel) {
        EXPECT_TRUE(contains(cancelled, "<vantrell status=\"ok\" />")) << cancelled;
        std::string progress;
        EXPECT_TRUE(testutil::waitUntil(
            [&] {
                progress = ask(testutil::webCommand("get_progress"));
                return contains(progress, "failed") || contains(progress, "completed") ||
                       contains(progress, "stopped");
            },
            60));
        // A stop, not a failure, though the run's error stays the package tool's.
        EXPECT_TRUE(contains(progress, "status=\"stopped\"")) << progress;
        EXPECT_FALSE(contains(progress, "failed")) << progress;
        EXPECT_FALSE(dpkgRuns());
        EXPECT_TRUE(contains(testutil::readFile(logPath), canceled)) << testutil::readFile(logPath);
        EXPECT_TRUE(testutil::sendWebExit());
    }
    ASSERT_TRUE(testutil::waitUntil([&] { return run->ended(); }, 60)) << "still running\n" << run->diagnostics();
    if (c.by != StopBy::webCancel) {
        EXPECT_EQ(run->status, 1) << run->diagnostics();
        EXPECT_TRUE(contains(run->output() + run->errorOutput(), canceled)) << run->diagnostics();
    }
    // dpkg's call installed the package; its set-up is owed, and said to be.
    EXPECT_TRUE(contains(testutil::readFile(logPath), "are installed, but its set-up is not done yet: the next "
                                                      "installation or upgrade run does it first"))
        << testutil::readFile(logPath);
    EXPECT_FALSE(std::filesystem::exists(postActionDone));
    // dpkg's call ended before the run said it was stopped.
    const std::string log = testutil::readFile(logPath);
    const size_t scriptEnded = log.find("preinst of vantrell-fixture-slow ends");
    const size_t stopped = log.find("process has received termination signal and stopped working");
    EXPECT_NE(scriptEnded, std::string::npos) << log;
    EXPECT_NE(stopped, std::string::npos) << log;
    EXPECT_LT(scriptEnded, stopped) << log;
    if (c.forked) {
        EXPECT_TRUE(ForkedCommands::said(log)) << log;
    }
    EXPECT_FALSE(dpkgRuns());
    expectNoProcessOfTheRunLeft();
    EXPECT_EQ(etcAptChanges(), "");
    expectDpkgWhole();

    webwizard::WizardProgram later(commandLine(), {{"PATH", "/usr/sbin:/usr/bin:/sbin:/bin"}}, "/");
    ASSERT_TRUE(testutil::waitUntil([&] { return later.ended(); }, 120)) << later.diagnostics();
    EXPECT_EQ(later.status, 0) << later.diagnostics();
    EXPECT_TRUE(contains(later.errorOutput(), "The packages were installed successfully.") ||
                contains(later.errorOutput(), "You already have the latest version of product(s)"))
        << later.diagnostics();
    EXPECT_EQ(testutil::shell("dpkg-query -W -f '${db:Status-Abbrev}' vantrell-fixture-slow").out, "ii ");
    expectDpkgWhole();
    EXPECT_EQ(etcAptChanges(), "");
    // The later run did the set-up that the stopped one owed, once.
    EXPECT_EQ(testutil::readFile(postActionDone), "post\n");
}

INSTANTIATE_TEST_SUITE_P(RealDpkg, StopInAMaintainerScript,
                         ::testing::Values(DpkgCase{StopBy::commandLine, SIGTERM}, DpkgCase{StopBy::commandLine, SIGINT},
                                           DpkgCase{StopBy::webEngine, SIGTERM}, DpkgCase{StopBy::webEngine, SIGINT},
                                           DpkgCase{StopBy::webCancel, 0},
                                           // with the commands started from a copy of the run
                                           DpkgCase{StopBy::commandLine, SIGINT, true},
                                           DpkgCase{StopBy::webCancel, 0, true}),
                         dpkgCaseName);

// ---- The end-of-run work hurried: the restore's refresh of apt's lists waits on a source that
// accepts and never answers (a source of the host's own, answered "not found" until the release
// is installed). The first signal is answered with a line, the second cuts the refresh: the run
// ends then, stopped, with apt's sources put back whole, long before apt would give up on the
// source (two minutes).

// An apt source on 127.0.0.1 that answers "404 Not Found" until `holdOnceExists` exists, then
// takes every connection and never answers.
class SilentSource {
public:
    explicit SilentSource(const std::string& holdOnceExists) : condition(holdOnceExists) {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener, 16) != 0 || ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "no listening socket: " << std::strerror(errno);
        portNumber = ntohs(address.sin_port);
        server = std::thread([this] { serve(); });
    }
    ~SilentSource() {
        stopping = true;
        server.join();
        for (const int fd : held) ::close(fd);
        ::close(listener);
    }
    SilentSource(const SilentSource&) = delete;
    SilentSource& operator=(const SilentSource&) = delete;

    int port() const { return portNumber; }
    // Whether a connection has been taken and left unanswered.
    bool holding() const { return holds.load(); }

private:
    void serve() {
        while (!stopping) {
            pollfd ready{listener, POLLIN, 0};
            if (::poll(&ready, 1, 100) != 1) continue;
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            if (::access(condition.c_str(), F_OK) == 0) {
                held.push_back(fd);
                holds = true;
                continue;
            }
            // The request's head, then the refusal.
            char buffer[4096];
            std::string head;
            while (head.find("\r\n\r\n") == std::string::npos) {
                pollfd readable{fd, POLLIN, 0};
                if (::poll(&readable, 1, 5000) != 1) break;
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n <= 0) break;
                head.append(buffer, static_cast<size_t>(n));
            }
            const std::string answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            (void)!::write(fd, answer.data(), answer.size());
            ::close(fd);
        }
    }

    const std::string condition;
    int listener = -1;
    int portNumber = 0;
    std::atomic<bool> stopping{false};
    std::atomic<bool> holds{false};
    std::vector<int> held;
    std::thread server;
};

TEST(EndOfRunWork, ASecondStopSkipsTheRefreshOfTheListsAndTheRunEndsStopped) {
    ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
    testutil::prepareFixtureHost(example, "/root/nvo.record", "vexample/debian12/apt/key.gpg");
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    testutil::writeFile("/etc/nsswitch.conf", "hosts: files\n");
    std::filesystem::remove(logPath);
    // The restore's refresh comes once the release is installed: dpkg's file list of the
    // release's core package exists from its unpack on.
    SilentSource silent("/var/lib/dpkg/info/vantrell-example-core.list");
    testutil::writeFile("/etc/apt/sources.list",
                        "deb [trusted=yes] http://127.0.0.1:" + std::to_string(silent.port()) + "/ vnsilent main\n");
    testutil::TempDir saved;
    testutil::TempDir target;
    mustRun("cp -a /etc/apt " + saved.path() + "/apt");
    testutil::HttpServer server(example);

    webwizard::WizardProgram run({"--source", server.url("products.inf3"), "--target", target.path(),
                                  "--select-product-id", "vexample", "--select-release-latest", "--install-everything"},
                                 {{mark, "1"}, {"PATH", "/usr/sbin:/usr/bin:/sbin:/bin"},
                                  {"VANTRELL_STATUS_COOKIE", testutil::unset}},
                                 "/");
    ASSERT_TRUE(testutil::waitUntil([&] { return silent.holding(); }, 120)) << "the refresh never came\n"
                                                                            << run.diagnostics();
    ASSERT_EQ(::kill(run.pid(), SIGTERM), 0);
    const std::string announced = "The host's package sources are being put back. A second stop request skips "
                                  "refreshing the package lists.";
    EXPECT_TRUE(testutil::waitUntil([&] { return contains(run.errorOutput(), announced); }, 10)) << run.diagnostics();
    EXPECT_FALSE(run.ended()) << run.diagnostics();

    ASSERT_EQ(::kill(run.pid(), SIGINT), 0);
    // The bound only keeps a run that waits for apt from passing: far above what any load adds,
    // far below apt's own time limit.
    const bool ended = testutil::waitUntil([&] { return run.ended(); }, 60);
    EXPECT_TRUE(ended) << "still running a minute after the second signal\n" << run.diagnostics();
    if (!ended) return;
    EXPECT_EQ(run.status, 1) << run.diagnostics();
    EXPECT_TRUE(contains(run.output() + run.errorOutput(), canceled)) << run.diagnostics();
    const std::string log = testutil::readFile(logPath);
    EXPECT_TRUE(contains(log, "The package lists were not refreshed: the next update of the package lists refreshes "
                              "them."))
        << log;
    EXPECT_TRUE(contains(log, "process has received termination signal and stopped working (signal number 15)."))
        << log;
    const testutil::RunResult changes = testutil::run({"/usr/bin/diff", "-r", saved.path() + "/apt", "/etc/apt"});
    EXPECT_EQ(changes.out + changes.err, "");
    expectNoProcessOfTheRunLeft();
}

// ---- A signal while a build's patch description arrives.
// A copy of the example source whose build names a patch description; the server holds it half
// sent until the signal has come. The stop must end the run there: a run that took it for an
// unreadable description would go on and install the release.
class TerminationSignalDuringThePatchDescriptionFetch : public TerminationSignal {
protected:
    void SetUp() override {
        TerminationSignal::SetUp();
        if (HasFatalFailure()) return;
        mustRun("cp -a " + example + "/. " + patched.path() + "/");
        mustRun("sed -i 's|config=\"debian12/build.inf3\"|& patches=\"" + description + "\"|' " +
                patched / "vexample/product.inf3");
        testutil::writeFile(patched / description, "<?xml version=\"1.0\"?>\n<patches/>\n");
        server.reset(new testutil::HttpServer(patched.path(), {"--hold", description}));
    }

    const std::string description = "vexample/debian12/patches.xml";
    testutil::TempDir patched;
};

TEST_P(TerminationSignalDuringThePatchDescriptionFetch, EndsTheRunBeforeItInstalls) {
    const Case& c = GetParam();
    webwizard::WizardProgram run(commandLine(), environment(), "/");
    const std::string wanted = "GET /" + description + " ";
    ASSERT_TRUE(testutil::waitUntil(
        [&] {
            for (const std::string& request : server->requests())
                if (request.rfind(wanted, 0) == 0) return true;
            return false;
        },
        120))
        << "the description was never asked for\n"
        << run.diagnostics();
    ASSERT_FALSE(run.ended()) << run.diagnostics();
    ASSERT_EQ(::kill(run.pid(), c.signal), 0);
    ASSERT_TRUE(testutil::waitUntil([&] { return run.ended(); }, 20)) << "still running 20 s after the signal\n"
                                                                      << run.diagnostics();
    EXPECT_EQ(run.status, 1) << run.diagnostics();
    EXPECT_TRUE(contains(run.output() + run.errorOutput(), canceled)) << run.diagnostics();
    EXPECT_FALSE(contains(testutil::readFile(logPath), "Unable to process patch config")) << run.diagnostics();
    EXPECT_EQ(webwizard::installedExamplePackages(), "");
    expectTheHostAsItWas();
    // The description comes whole again.
    server.reset(new testutil::HttpServer(patched.path()));
    expectALaterRunToInstall();
}

std::string patchCaseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.signal == SIGTERM ? "CommandLine_SIGTERM" : "CommandLine_SIGINT";
}

INSTANTIATE_TEST_SUITE_P(WorkModes, TerminationSignalDuringThePatchDescriptionFetch,
                         ::testing::Values(Case{Mode::commandLine, SIGTERM, Moment::firstChangeOfEtcApt, false}),
                         patchCaseName);

}  // namespace
