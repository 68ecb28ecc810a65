#ifndef VN_TESTS_WEBUI_WEBWIZARDHARNESS_H
#define VN_TESTS_WEBUI_WEBWIZARDHARNESS_H

// The whole program in web mode as a user meets it: the real vantrell with --web-interface in
// the namespace helper, the example update source served on 127.0.0.1, apt and dpkg of this
// machine over the namespace's /etc, /var and /opt, logins checked by PAM through
// pam_wrapper, and the pages driven by headless Chromium (tests/webui/browser). Sandboxed
// tests only: port 8447, the engine's socket and the log file have fixed names.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/utils.h"
#include "support/FixtureHost.h"
#include "support/FixtureServers.h"
#include "support/TestUtil.h"

namespace webwizard {

const int port = 8447;
// Where the browser finds the program (it serves HTTPS, as service mode uses it).
const std::string address = "https://127.0.0.1:8447";
const std::string exampleSource = VN_BINARY_DIR "/example-update-source";
const std::string socketPath = "/tmp/vantrell_webui_socket";
const std::string logPath = "/tmp/vantrell3.log";
const std::string browserScripts = VN_SOURCE_DIR "/tests/webui/browser";
// Screenshots and page sources of the browser runs; kept after the test.
const std::string artifactsRoot = VN_BINARY_DIR "/tests/artifacts";

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The namespace made ready for web mode over the example update source (or a copy of it at
// `root`): apt reads only what the run configures and trusts the example's key, the host name
// resolves, the source is served over HTTP, and PAM knows root with a password drawn for this
// test: the namespace's own /etc/pam.d/common-auth asks pam_matrix (a test module of
// libpam-wrapper; never the host's passwords). `aptKey` is the source's signing key, relative to `root`.
//
// The program runs under the system's libpam, not with libpam_wrapper preloaded: the preload
// would pass to every command the program runs (apt-get, its methods, gpgv, dpkg), and two
// preloaded processes that start at the same moment can pick the same private directory, where
// one of them exits with status 1 ("Failed to copy config files"); for gpgv apt reports that as
// "At least one invalid signature was encountered".
class WizardHost {
public:
    // Fatal test failure when a step fails.
    void prepare(const std::string& root = exampleSource, const std::string& aptKey = "vexample/debian12/apt/key.gpg") {
        ASSERT_TRUE(::getenv("VN_SANDBOXED")) << "runs only inside tests/support/sandbox";
        testutil::prepareFixtureHost(root, "/root/nvo.record", aptKey);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        testutil::writeFile("/etc/nsswitch.conf", "hosts: files\n");
        std::filesystem::remove(socketPath);
        std::filesystem::remove(logPath);
        password = randomLowercaseLetters(16);
        std::filesystem::create_directories("/etc/pam.d");
        std::filesystem::remove("/etc/pam.d/system-auth");
        testutil::writeFile(pam / "passdb", "root:" + password + ":common-auth\n");
        setPamStack("auth required /usr/lib/x86_64-linux-gnu/pam_wrapper/pam_matrix.so passdb=" + pam / "passdb\n");
        server.reset(new testutil::HttpServer(root));
    }

    std::string sourceUrl() const { return server->url("products.inf3"); }

    // The stack of the login's service: "/etc/pam.d/common-auth" exists, so the program asks
    // for "common-auth".
    static void setPamStack(const std::string& lines) { testutil::writeFile("/etc/pam.d/common-auth", lines); }

    std::string password;
    testutil::TempDir pam;
    std::unique_ptr<testutil::HttpServer> server;
};

// A copy of the example update source at `dir` whose build description has `lines` inserted
// before the first `anchor`. Fatal test failure when a step fails.
inline void copyExampleInserting(const std::string& dir, const std::string& anchor, const std::string& lines) {
    testutil::mustRun("cp -a " + exampleSource + "/. " + dir);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const std::string build = dir + "/vexample/debian12/build.inf3";
    std::string text = testutil::readFile(build);
    const size_t at = text.find(anchor);
    ASSERT_NE(at, std::string::npos) << text;
    text.insert(at, lines);
    testutil::writeFile(build, text);
}

// A copy of the example update source at `dir` with its optional components in a group
// "extras" (the example has none), so the component pages show a group counter. Fatal test
// failure when a step fails.
inline void copyExampleWithGroup(const std::string& dir) {
    copyExampleInserting(dir, "  <diskspace>",
                         "  <component_groups>\n    <group name=\"extras\" description=\"Extras\">\n"
                         "      <component name=\"greeter\"/>\n      <component name=\"tools\"/>\n"
                         "    </group>\n  </component_groups>\n");
}

// The example's packages that dpkg has installed in the namespace, "name version" a line, sorted.
// The example's packages that dpkg holds in any state but not installed or only configuration
// files left: installed, unpacked, half configured or half installed.
inline std::string examplePackagesInDpkg() {
    return testutil::shell("dpkg-query -W -f='${db:Status-Status} ${Package} ${Version}\\n' 'vantrell-example-*' "
                           "2>/dev/null | grep -v '^not-installed \\|^config-files ' | cut -d' ' -f2- | sort")
        .out;
}

inline std::string installedExamplePackages() {
    return testutil::shell("dpkg-query -W -f='${db:Status-Status} ${Package} ${Version}\\n' 'vantrell-example-*' "
                           "2>/dev/null | sed -n 's/^installed //p' | sort")
        .out;
}

// One start of the program: standard output and error go to files of `work`; the
// environment is the test's without what would change the run (locale, proxies, display,
// secrets), with LANG=C and HOME=/root, plus `env` (a value of testutil::unset removes).
// Whatever is left running when the object goes is killed by pid, its children first.
class WizardProgram {
public:
    // With `ownGroup` the program leads a process group of its own, as a job that a shell
    // started does, so that the group can be killed whole.
    WizardProgram(const std::vector<std::string>& arguments, std::map<std::string, std::string> env,
                  const std::string& directory, bool ownGroup = false)
        : outPath(work / "stdout"), errPath(work / "stderr") {
        std::map<std::string, std::string> all;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const size_t eq = entry.find('=');
            if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        for (auto it = all.begin(); it != all.end();)
            it = it->first.compare(0, 3, "LC_") == 0 ? all.erase(it) : std::next(it);
        for (const char* name : {"LANGUAGE", "TARNIX_INSTALLER_DEBUG", "FTP_PROXY", "HTTP_PROXY", "HTTP_PROXY_AUTH",
                                 "VN_WEB_UI_SESSION_ID", "VN_WEB_UI_DEFAULT_PAGE_OVERRIDE", "WEB_SECRET", "DISPLAY",
                                 "TARNIX_DISABLE_HOSTNAME_CHECKING"})
            all.erase(name);
        all["LANG"] = "C";
        all["HOME"] = "/root";
        for (const auto& e : env) {
            if (e.second == testutil::unset)
                all.erase(e.first);
            else
                all[e.first] = e.second;
        }
        std::vector<std::string> envText;
        for (const auto& e : all) envText.push_back(e.first + "=" + e.second);
        std::vector<std::string> argv{VN_VANTRELL_BIN};
        argv.insert(argv.end(), arguments.begin(), arguments.end());

        std::vector<char*> args, envp;
        for (std::string& a : argv) args.push_back(&a[0]);
        args.push_back(nullptr);
        for (std::string& e : envText) envp.push_back(&e[0]);
        envp.push_back(nullptr);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        child = ::fork();
        if (child == 0) {
            if (ownGroup) ::setpgid(0, 0);
            if (::chdir(directory.c_str()) != 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
            const int null = ::open("/dev/null", O_RDONLY);
            if (null >= 0) ::dup2(null, 0);
            ::execve(args[0], args.data(), envp.data());
            ::_exit(127);
        }
        // Either side may run first: the group exists before anyone signals it.
        if (ownGroup && child > 0) ::setpgid(child, child);
        ::close(out);
        ::close(err);
    }
    ~WizardProgram() {
        if (child <= 0) return;
        for (pid_t pid : children()) ::kill(pid, SIGKILL);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    WizardProgram(const WizardProgram&) = delete;
    WizardProgram& operator=(const WizardProgram&) = delete;

    pid_t pid() const { return child; }

    // The address of the announcement line ("Please visit ADDRESS in your browser.", or the
    // line of the program's language, "%s" standing for the address), or "" when the program
    // ended or `seconds` passed first.
    std::string waitForAddress(int seconds, const std::string& announcement = "Please visit %s in your browser.") {
        const size_t value = announcement.find("%s");
        const std::string before = announcement.substr(0, value), after = announcement.substr(value + 2);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            const std::string text = errorOutput();
            const size_t at = text.find(before);
            if (at != std::string::npos) {
                const size_t stop = text.find(after, at);
                if (stop != std::string::npos) return text.substr(at + before.size(), stop - at - before.size());
            }
            if (ended()) return std::string();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return std::string();
    }

    // SIGINT, as an interrupt at the terminal sends it to the program; the exit status
    // (128 + signal when killed), or -1 when it still runs after `seconds`.
    int interrupt(int seconds) {
        ::kill(child, SIGINT);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (ended()) return status;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    // Whether the program has ended (then reaped, with `status` set).
    bool ended() {
        if (child <= 0) return true;
        int st = 0;
        if (::waitpid(child, &st, WNOHANG) != child) return false;
        child = -1;
        status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return true;
    }

    // The running program's direct children (its web-server process among them).
    std::vector<pid_t> children() const {
        std::vector<pid_t> found;
        if (child <= 0) return found;
        std::string text = testutil::readFile("/proc/" + std::to_string(child) + "/task/" + std::to_string(child) +
                                              "/children");
        size_t at = 0;
        while (at < text.size()) {
            const size_t space = text.find(' ', at);
            const std::string word = text.substr(at, space == std::string::npos ? std::string::npos : space - at);
            if (!word.empty()) found.push_back(static_cast<pid_t>(std::stol(word)));
            if (space == std::string::npos) break;
            at = space + 1;
        }
        return found;
    }

    std::string errorOutput() const { return testutil::readFile(errPath); }
    std::string output() const { return testutil::readFile(outPath); }
    // What a failure message shows: the program's error output and its log.
    std::string diagnostics() const {
        return "--- standard error:\n" + errorOutput() + "--- " + logPath + ":\n" + testutil::readFile(logPath);
    }

    int status = -1;

private:
    testutil::TempDir work;
    std::string outPath, errPath;
    pid_t child = -1;
};

// The program with `arguments` run to its end: its exit status (128 + signal when killed) and
// what it wrote; a run that lasts longer than `seconds` fails the calling test.
inline testutil::RunResult runToTheEnd(const std::vector<std::string>& arguments,
                                       const std::map<std::string, std::string>& env, int seconds = 180) {
    WizardProgram run(arguments, env, "/");
    EXPECT_TRUE(testutil::waitUntil([&] { return run.ended(); }, seconds)) << run.diagnostics();
    testutil::RunResult result;
    result.status = run.status;
    result.out = run.output();
    result.err = run.errorOutput();
    return result;
}

// The processes of this namespace that run the program's executable ("pid name" each).
inline std::vector<std::string> programProcesses() {
    std::vector<std::string> found;
    char resolved[4096];
    if (!::realpath(VN_VANTRELL_BIN, resolved)) return found;
    DIR* proc = ::opendir("/proc");
    if (!proc) return found;
    while (const dirent* entry = ::readdir(proc)) {
        const std::string name = entry->d_name;
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        char exe[4096];
        const ssize_t n = ::readlink(("/proc/" + name + "/exe").c_str(), exe, sizeof exe - 1);
        if (n <= 0) continue;
        if (std::string(exe, static_cast<size_t>(n)) == resolved)
            found.push_back(name + " " + testutil::readFile("/proc/" + name + "/comm"));
    }
    ::closedir(proc);
    return found;
}

// The line of a catalogue's start announcement that names the address ("%s"), without its
// indentation: what waitForAddress looks for in the program's language.
inline std::string announcement(const std::map<std::string, std::string>& texts) {
    for (const std::string& line : testutil::splitLines(texts.at("goto_webinterface_url")))
        if (contains(line, "%s")) return line.substr(line.find_first_not_of(' '));
    return "(no address in the announcement)";
}

// A line "name: value" of a browser script's output: the value.
inline std::string observed(const std::string& out, const std::string& name) {
    const std::string key = name + ": ";
    for (const std::string& line : testutil::splitLines(out))
        if (line.compare(0, key.size(), key) == 0) return line.substr(key.size());
    return "(no \"" + name + "\" line)";
}

// The values of every line "name: value" of a browser script's output with this name, one per
// line.
inline std::string allObserved(const std::string& out, const std::string& name) {
    const std::string key = name + ": ";
    std::string found;
    for (const std::string& line : testutil::splitLines(out))
        if (line.compare(0, key.size(), key) == 0) found += line.substr(key.size()) + "\n";
    return found;
}

// The exit status of a browser script whose browser failed under it (vnbrowser.BROWSER_FAILED):
// the failure says nothing about the pages.
const int browserFailed = 3;

// A script of tests/webui/browser run by the system's python (where Debian's selenium is),
// ended after `seconds` at the latest. Its error output ends with a line that says so when the
// browser failed or the script was ended.
inline testutil::RunResult runBrowserScript(const std::string& script, const std::vector<std::string>& arguments,
                                            int seconds = 300) {
    std::vector<std::string> argv{"/usr/bin/timeout", "-k", "10", std::to_string(seconds), testutil::systemPython(),
                                  browserScripts + "/" + script};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    testutil::RunResult r = testutil::run(argv);
    if (r.status == browserFailed)
        r.err += "--- " + script + ": the browser failed, not the page (status " + std::to_string(r.status) + ")\n";
    else if (r.status == 124 || r.status == 137)
        r.err += "--- " + script + ": ended after " + std::to_string(seconds) + " s\n";
    return r;
}

// The directory of one test's screenshots under the artifacts, emptied first.
inline std::string artifactsDirectory(const std::string& name) {
    const std::string dir = artifactsRoot + "/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace webwizard

#endif
