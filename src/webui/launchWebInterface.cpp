#include "launchWebInterface.h"

#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/format.hpp>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Reporter.h"
#include "../common/ShellQuote.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../common/hostinfo.h"
#include "../common/utils.h"
#include "../settings/Certificate.h"
#include "../settings/Options.h"
#include "WebUiTransport.h"
#include "runWebServer.h"

namespace {

#ifndef NDEBUG
// Threads of this process (the entries of /proc/self/task); -1 when it cannot be read.
int threadCount() {
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks) return -1;
    int n = 0;
    while (struct dirent* entry = ::readdir(tasks))
        if (entry->d_name[0] != '.') ++n;
    ::closedir(tasks);
    return n;
}
#endif

}  // namespace

void makeWebSecret() { setEnv("WEB_SECRET", randomLowercaseLetters(20)); }

void startWebServer(WebServerProcess& server) {
    // A fork copies only the calling thread: a lock another thread held stays held in the
    // child for ever. The engine starts its job threads after the server.
    assert(threadCount() <= 1 && "startWebServer with engine threads running");
    const std::string certificate = Options::instance().sslCertificate;

    server.running = false;
    // The server would only fail on it, after two seconds, and without saying why.
    if (!certificate.empty() && keyUnderPassPhrase(certificate)) {
        unsetEnv("WEB_SECRET");
        error refused(4, 2, 1, 2);
        refused << Messages::fill("err_ssl_key_pass_phrase", certificate);
        refused.qualify(4, 2, 1, 2) << "Can't start build-in web-server";
        throw refused;
    }
    const pid_t engine = ::getpid();
    server.pid = ::fork();
    if (server.pid == 0) {
        // The engine's handler would only record a request: stopWebServer's SIGTERM must end it.
        restoreDefaultTerminationSignals();
        sigset_t ending;
        sigemptyset(&ending);
        sigaddset(&ending, SIGINT);
        sigaddset(&ending, SIGTERM);
        ::sigprocmask(SIG_UNBLOCK, &ending, nullptr);
        // The server lives no longer than its engine: an orphan would answer nothing but errors
        // and keep the port from the next run.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != engine) ::_exit(1);
        WebUiTransport::tcp::setEngineParent(engine);
        // Holding the engine's listening socket would let the page side connect into it after the
        // engine died, and wait there for ever.
        WebUiTransport::dropInherited();
        int status = 1;
        try {
            status = runWebServer(webServerPort, certificate, nullptr);
        } catch (...) {
        }
        ::_exit(status);
    }
    unsetEnv("WEB_SECRET");
    if (server.pid < 0) throw error(0, 0, 0, 0) << "can't fork";
    server.running = true;

    Log(2) << "DEBUG: web server PID: " << server.pid << std::endl;
    sleepSeconds(2);
    int status = 0;
    pid_t ended;
    while ((ended = ::waitpid(server.pid, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (ended == server.pid) {
        server.running = false;
        throw error(4, 2, 1, 2) << "Can't start build-in web-server";
    }
}

std::string webInterfaceAddress(const std::string& certificateFile) {
    std::vector<char> name(4096, '\0');
    std::string host = ::gethostname(name.data(), name.size() - 1) == 0 ? std::string(name.data()) : "localhost";
    // Exactly these two names, as written: a browser elsewhere could not reach them.
    if (host == "localhost" || host == "localhost.localdomain") {
        if (const char* ip = getPrimaryIp()) host = ip;
    }
    return (certificateFile.empty() ? "http://" : "https://") + host + ":" + std::to_string(webServerPort) + "/";
}

void announceWebInterface() {
    const Options& options = Options::instance();
    const std::string address = webInterfaceAddress(options.sslCertificate);
    if (options.openBrowser && ::getenv("DISPLAY")) executeCommand(("xdg-open " + shellQuote(address)).c_str(), false, false);
    if (Reporter::xmlOutput) {
        Reporter(reportOk, "", "").put(std::cout);
        std::cout.flush();
    } else {
        Log(0) << boost::format(Messages::getMessage("goto_webinterface_url")) % address;
    }
    Log::consoleLevel = -1;
}

void launchWebInterface(WebServerProcess& server) {
    startWebServer(server);
    announceWebInterface();
}

void stopWebServer(WebServerProcess& server) {
    if (!server.running || server.pid <= 0) return;
    ::kill(server.pid, SIGTERM);
    while (::waitpid(server.pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    server.running = false;
    Log(2) << "DEBUG: web server PID=" << server.pid << " was stopped." << std::endl;
}
