/*
 * Starts the fixture servers as child processes and learns where each one listens. The two Python
 * servers choose their own port and report it in their first output line, which the constructors
 * wait for. tinyproxy needs its port in its configuration, so that port is picked beforehand and
 * then polled until it takes connections. Either way, a constructor that returns normally leaves a
 * server ready for clients.
 */
#include "FixtureServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace testutil {

namespace {

// "port 8123" gives 8123. Any other first line goes into the exception's text, so the test shows
// what the script said instead.
int readPortLine(Background& process, const char* what) {
    std::string line = process.readLine();
    if (line.compare(0, 5, "port ") != 0)
        throw std::runtime_error(std::string(what) + " did not start: '" + line + "'");
    return std::stoi(line.substr(5));
}

// Port 0 is useful too: `bind` then lets the kernel choose.
sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

bool accepts(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in a = loopback(port);
    // The connection is only a probe and is closed at once, with nothing sent.
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

std::string fixture(const char* name) { return std::string(VN_FIXTURES_DIR) + "/" + name; }

std::vector<std::string> httpdArgv(const std::string& log, const std::string& root,
                                   const std::vector<std::string>& options) {
    std::vector<std::string> argv{systemPython(), fixture("httpd.py"), "--log", log};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(root);
    return argv;
}

// Writes the configuration first; tinyproxy cannot be told to pick a port itself.
std::vector<std::string> tinyproxyArgv(const std::string& conf, int port, const std::string& user,
                                       const std::string& password) {
    std::ostringstream c;
    c << "User nobody\nGroup nogroup\nPort " << port << "\nListen 127.0.0.1\nTimeout 30\n"
      << "LogLevel Critical\nMaxClients 16\nBasicAuth " << user << " " << password << "\n";
    writeFile(conf, c.str());
    return {"/usr/bin/tinyproxy", "-d", "-c", conf};
}

}  // namespace

std::string systemPython() {
    return ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

int unusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    // `getsockname` overwrites this address, replacing the 0 with the port the kernel assigned.
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    ::close(fd);
    return ntohs(a.sin_port);
}

// Members are initialised in the order the class declares them: `dir` must exist before the log
// path is passed on, and `process` must run before its port line can be read.
HttpServer::HttpServer(const std::string& root, const std::vector<std::string>& options)
    : process(httpdArgv(dir / "requests.log", root, options)),
      portNumber(readPortLine(process, "httpd.py")) {}

std::string HttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(portNumber) + "/" + path;
}

std::vector<std::string> HttpServer::requests() const {
    std::vector<std::string> lines;
    std::istringstream in(readFile(dir / "requests.log"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> HttpServer::requestedPaths() const {
    std::vector<std::string> paths;
    for (const std::string& line : requests()) {
        const size_t start = line.find(" /");
        if (start == std::string::npos) continue;
        // In "GET /a/b HTTP/1.1" `start` is 3, so the path begins at 5 and ends before the space
        // at 8: length 8 - 3 - 2 = 3, "a/b". A request for "/" gives an empty string.
        paths.push_back(line.substr(start + 2, line.find(' ', start + 2) - start - 2));
    }
    return paths;
}

FtpServer::FtpServer(const std::string& root)
    : process({systemPython(), fixture("ftpd.py"), root}), portNumber(readPortLine(process, "ftpd.py")) {}

std::string FtpServer::url(const std::string& path) const {
    return "ftp://127.0.0.1:" + std::to_string(portNumber) + "/" + path;
}

// Here the class declares `portNumber` before `process`, the reverse of the other servers, because
// the configuration written while building the command line already needs the port.
HttpProxy::HttpProxy(const std::string& user, const std::string& password)
    : portNumber(unusedPort()), process(tinyproxyArgv(dir / "tinyproxy.conf", portNumber, user, password)) {
    // A fail-safe far above any start's time on a busy machine.
    if (waitUntil([this] { return accepts(portNumber); }, 60)) return;
    // The members are complete by now, so throwing still destroys `process` and does not leave the
    // proxy running.
    throw std::runtime_error("tinyproxy did not start listening on port " + std::to_string(portNumber));
}

}  // namespace testutil
