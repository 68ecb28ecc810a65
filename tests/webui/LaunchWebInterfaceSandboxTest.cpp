// The launcher of the web-server process: the child serving on port 8447, the announced
// address under chosen host names (the test's own UTS and network namespaces, a tun interface
// for the primary address), the browser launcher (a stand-in that records its arguments), the
// silenced console, the secret kept from the engine, and stopping only what was started.
#include "webui/launchWebInterface.h"

#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Log.h"
#include "common/Reporter.h"
#include "settings/Options.h"
#include "support/CommandLine.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"
#include "support/RawHttpClient.h"
#include "support/TestUtil.h"
#include "support/WebModeRun.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace launchwebinterfacesandboxtest {

const char announcement[] = "\nWeb interface is now started.\n  Please visit http://192.0.2.7:8447/ in your browser.\n\n";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void setHostName(const std::string& name) {
    if (::sethostname(name.c_str(), name.size()) != 0) throw std::runtime_error("sethostname failed");
}

// A tun interface with 192.0.2.7 in this test's network namespace: the host's primary address.
void addPrimaryAddress() {
    for (const char* cmd : {"ip tuntap add dev t0 mode tun", "ip addr add 192.0.2.7/24 dev t0", "ip link set t0 up"}) {
        const testutil::RunResult r = testutil::shell(std::string(cmd) + " 2>&1");
        ASSERT_EQ(r.status, 0) << cmd << ": " << r.out;
    }
}

class LaunchWebInterface : public testutil::EnglishTest {
protected:
    void SetUp() override {
        EnglishTest::SetUp();
        shims.add("xdg-open", "printf '%s\\n' \"$@\" >> " + (tmp / "browser"));
    }
    std::string browser() const {
        return ::access((tmp / "browser").c_str(), F_OK) == 0 ? testutil::readFile(tmp / "browser") : "(not run)";
    }
    testutil::TempDir tmp;
    testutil::CommandShims shims;
};

// The whole launch with plain HTTP under the name "localhost.localdomain": the child serves,
// the engine announces the primary address once on the console and is silent afterwards, and
// only the server has the secret.
TEST_F(LaunchWebInterface, LaunchServesAnnouncesAndSilencesTheConsole) {
    addPrimaryAddress();
    const std::string out = testutil::inChild([&] {
        setHostName("localhost.localdomain");
        testutil::setCommandLine({"--web-interface", "--without-ssl", "--disable-browser"});
        Options::instance();
        makeWebSecret();
        const std::string secret = ::getenv("WEB_SECRET");
        std::string result;
        testutil::LogCapture log(2);
        WebServerProcess server;
        std::string err;
        {
            testutil::StderrCapture capture;
            launchWebInterface(server);
            Log(0) << "a line after the announcement\n";
            err = capture.text();
        }
        result += "stderr=" + err + "|";
        result += std::string("secret in engine=") + (::getenv("WEB_SECRET") ? "yes" : "no") + "\n";
        result += std::string("running=") + (server.running ? "yes" : "no") + "\n";

        // The child serves, and takes the secret as a login.
        const testutil::RunResult any = testutil::run(
            {"/usr/bin/curl", "-s", "-o", "/dev/null", "-w", "%{http_code}", "http://127.0.0.1:8447/css/style.css"});
        result += "served=" + any.out + "\n";
        const testutil::RunResult login =
            testutil::run({"/usr/bin/curl", "-s", "-D", "-", "-o", "/dev/null", "http://127.0.0.1:8447/?secret=" + secret});
        result += std::string("login cookie=") + (contains(login.out, "Set-Cookie: sessionID=") ? "yes" : "no") + "\n";

        const int pid = server.pid;
        stopWebServer(server);
        result += std::string("after stop running=") + (server.running ? "yes" : "no") + " alive=" +
                  (testutil::processAlive(pid) ? "yes" : "no") + "\n";
        const std::string text = log.text();
        result += std::string("log has the later line=") + (contains(text, "a line after the announcement\n") ? "yes" : "no") +
                  "\n";
        result += std::string("started line=") +
                  (contains(text, "DEBUG: web server PID: " + std::to_string(pid) + "\n") ? "yes" : "no") + "\n";
        result += std::string("stopped line=") +
                  (contains(text, "DEBUG: web server PID=" + std::to_string(pid) + " was stopped.\n") ? "yes" : "no") + "\n";
        return result;
    });
    EXPECT_EQ(out, std::string("stderr=") + announcement +
                       "|secret in engine=no\n"
                       "running=yes\n"
                       "served=200\n"
                       "login cookie=yes\n"
                       "after stop running=no alive=no\n"
                       "log has the later line=yes\n"
                       "started line=yes\n"
                       "stopped line=yes\n");
}

// Only the two local names, written exactly so, give way to the primary address; a host
// without one keeps its name.
TEST_F(LaunchWebInterface, AddressTakesThePrimaryAddressOnlyForTheLocalNames) {
    const auto address = [](const std::string& host, const std::string& certificate) {
        return testutil::inChild([&] {
            setHostName(host);
            return webInterfaceAddress(certificate);
        });
    };
    EXPECT_EQ(address("localhost", ""), "http://localhost:8447/") << "no address to take";
    addPrimaryAddress();
    struct Row {
        const char* host;
        const char* certificate;
        const char* address;
    } rows[] = {
        {"localhost.localdomain", "", "http://192.0.2.7:8447/"},
        {"localhost", "", "http://192.0.2.7:8447/"},
        {"localhost", "/root/.vantrell/vantrell.pem", "https://192.0.2.7:8447/"},
        {"LOCALHOST.LOCALDOMAIN", "", "http://LOCALHOST.LOCALDOMAIN:8447/"},
        {"Localhost", "", "http://Localhost:8447/"},
        {"localhost.example", "", "http://localhost.example:8447/"},
        {"panel.example.com", "/c.pem", "https://panel.example.com:8447/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.host);
        EXPECT_EQ(address(row.host, row.certificate), row.address);
    }
}

// The browser opens only with its flag on and DISPLAY present (even empty), on exactly the
// address; in XML mode standard output gets the plain "ok" report instead of the address.
TEST_F(LaunchWebInterface, BrowserAndReportFollowTheSettings) {
    addPrimaryAddress();
    struct Row {
        const char* label;
        std::vector<std::string> args;
        const char* display;  // null: unset
        std::string browser;
        bool xml;
    } rows[] = {
        {"no display", {}, nullptr, "(not run)", false},
        {"empty display", {}, "", "http://192.0.2.7:8447/\n", false},
        {"display", {}, ":0", "http://192.0.2.7:8447/\n", false},
        {"browser disabled", {"--disable-browser"}, ":0", "(not run)", false},
        {"xml", {"--enable-xml-output"}, nullptr, "(not run)", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ::unlink((tmp / "browser").c_str());
        const std::string stdoutFile = tmp / "stdout";
        const std::string out = testutil::inChild([&] {
            setHostName("localhost.localdomain");
            if (row.display)
                ::setenv("DISPLAY", row.display, 1);
            else
                ::unsetenv("DISPLAY");
            std::vector<std::string> args{"--web-interface", "--without-ssl"};
            args.insert(args.end(), row.args.begin(), row.args.end());
            testutil::setCommandLine(args);
            Options::instance();
            const int file = ::open(stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(file, 1);
            ::close(file);
            testutil::StderrCapture err;
            announceWebInterface();
            return err.text();
        });
        EXPECT_EQ(browser(), row.browser);
        const std::string printed = testutil::readFile(stdoutFile);
        if (row.xml) {
            EXPECT_TRUE(contains(printed, "status=\"ok\"")) << printed;
            EXPECT_FALSE(contains(printed + out, "8447")) << printed << out;
        } else {
            EXPECT_EQ(printed, "");
            EXPECT_EQ(out, announcement);
        }
    }
}

// A server that cannot open its port ends at once: the start fails after its two seconds.
// Stopping that handle, one never started, and one of a failed fork signals nobody.
TEST_F(LaunchWebInterface, AStartThatFailsAndHandlesThatStopNothing) {
    const int taken = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(taken, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(8447);
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(taken, 1), 0);
    testutil::Background helper({"/bin/sleep", "60"});

    const std::string out = testutil::inChild([&] {
        testutil::setCommandLine({"--web-interface", "--without-ssl"});
        Options::instance();
        ::setenv("WEB_SECRET", "abcdefghijklmnopqrst", 1);
        testutil::LogCapture log(2);
        std::string result;
        WebServerProcess failed;
        const auto begin = std::chrono::steady_clock::now();
        const error e = testutil::raisedError([&] { startWebServer(failed); });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        result += testutil::codesOf(e) + " " + e.text();
        result += std::string("waited 2 s=") + (seconds >= 1.9 && seconds < 10 ? "yes" : "no") + "\n";
        result += std::string("secret in engine=") + (::getenv("WEB_SECRET") ? "yes" : "no") + "\n";
        result += std::string("running=") + (failed.running ? "yes" : "no") + " pid set=" + (failed.pid > 0 ? "yes" : "no") + "\n";

        WebServerProcess neverStarted;
        WebServerProcess forkFailed;
        forkFailed.pid = -1;
        for (WebServerProcess* handle : {&failed, &neverStarted, &forkFailed}) stopWebServer(*handle);
        result += std::string("stop logged=") + (contains(log.text(), "was stopped") ? "yes" : "no") + "\n";
        return result;
    });
    EXPECT_EQ(out,
              "(4,2,1,2) Can't start build-in web-server\n"
              "waited 2 s=yes\n"
              "secret in engine=no\n"
              "running=no pid set=yes\n"
              "stop logged=no\n");
    EXPECT_TRUE(testutil::processAlive(helper.pid())) << "a stop signalled a process it had not started";
    ::close(taken);
}

// The inode of the engine's listening socket (/proc/net/unix shows the name it was bound under,
// in the directory it was made in before it took the fixed name); "" when there is none.
std::string engineListenerInode() {
    std::ifstream in("/proc/net/unix");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string slot, refs, protocol, flags, type, state, inode, path;
        fields >> slot >> refs >> protocol >> flags >> type >> state >> inode >> path;
        if (flags == "00010000" && path.find("vantrell_webui") != std::string::npos) return inode;
    }
    return "";
}

bool holdsSocket(int pid, const std::string& inode) {
    const std::string dir = "/proc/" + std::to_string(pid) + "/fd";
    bool found = false;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            char target[256];
            const ssize_t n = ::readlink((dir + "/" + e->d_name).c_str(), target, sizeof target - 1);
            if (n > 0 && std::string(target, static_cast<size_t>(n)) == "socket:[" + inode + "]") found = true;
        }
        ::closedir(d);
    }
    return found;
}

bool portTaken(int port) {
    try {
        ::close(rawhttp::connectTcp("127.0.0.1", port));
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

// The real program in web mode: the server holds nothing of the engine's socket, and when the
// engine is killed the server goes with it, so the port is free for the next run at once.
TEST_F(LaunchWebInterface, AKilledEngineTakesItsServerAlongAndTheNextRunStarts) {
    std::map<std::string, std::string> env{{"LANG", "C"}, {"HOME", "/root"}};
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "WEB_SECRET", "DISPLAY", "VN_WEB_UI_SESSION_ID"})
        env[name] = testutil::unset;
    const std::vector<std::string> argv{VN_VANTRELL_BIN, "--web-interface", "--without-ssl", "--disable-browser"};
    int server = -1;
    {
        testutil::WebModeRun first(argv, env);
        ASSERT_TRUE(rawhttp::waitUntilListening("127.0.0.1", 8447, 1500));
        const int engine = first.pid();
        const std::string children =
            testutil::shell("cat /proc/" + std::to_string(engine) + "/task/*/children").out;
        server = std::atoi(children.c_str());
        ASSERT_GT(server, 0) << children;
        const std::string inode = engineListenerInode();
        ASSERT_FALSE(inode.empty());
        EXPECT_TRUE(holdsSocket(engine, inode));
        EXPECT_FALSE(holdsSocket(server, inode)) << "the server holds the engine's listening socket";

        ::kill(engine, SIGKILL);
        ASSERT_TRUE(testutil::waitUntil([&] { return !testutil::processAlive(engine); }, 10));
        // However late a busy machine lets it see its engine gone: far below the half hour of its
        // own idle end.
        EXPECT_TRUE(testutil::waitUntil([&] { return !testutil::processAlive(server) && !portTaken(8447); }, 60))
            << "server alive=" << testutil::processAlive(server) << " port taken=" << portTaken(8447);
        first.finish();
    }
    if (testutil::processAlive(server)) ::kill(server, SIGKILL);

    testutil::WebModeRun second(argv, env);
    ASSERT_TRUE(rawhttp::waitUntilListening("127.0.0.1", 8447, 1500));
    const testutil::RunResult css = testutil::run(
        {"/usr/bin/curl", "-s", "-m", "10", "-o", "/dev/null", "-w", "%{http_code}", "http://127.0.0.1:8447/css/style.css"});
    EXPECT_EQ(css.out, "200");
    EXPECT_EQ(second.exit(), 0);
}

}  // namespace launchwebinterfacesandboxtest
