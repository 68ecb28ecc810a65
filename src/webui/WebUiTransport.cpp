#include "WebUiTransport.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>

#include <tinyxml.h>

#include "../common/Log.h"
#include "../common/TerminationState.h"
#include "../common/error.h"
#include "../common/fileops.h"
#include "BackendProtocol.h"

namespace {

const char* const webUiTransportSourceName = "WebUiTransport";
const int lineNoRep = 31;
const int lineNothingReceived = 258;
const int lineAnswerTooLong = 247;

const size_t readPiece = 32;
const size_t clientReadPiece = 64 * 1024;
const int listenBacklog = 2;

int idleSeconds = 1800;
int sendSeconds = WebUiTransport::tcp::clientSendSeconds;
// The engine that forked this process (the web-server process); 0 elsewhere.
pid_t engineParent = 0;
// How long the client waits for the answer at a time before it asks whether the engine lives.
const int answerWaitStepMs = 1000;

using Clock = std::chrono::steady_clock;
std::string& pathSetting() {
    static std::string path = "/tmp/vantrell_webui_socket";
    return path;
}

std::string systemText(int number) { return strerror(number); }

// Whether any sink takes a statement of that level.
bool logged(int level) {
    return level <= Log::consoleLevel.load() || level <= Log::summaryLevel.load() || level <= Log::fileLevel.load();
}

// Parses the length line: white space, decimal digits. `value` saturates above any limit
// that matters; `end` is the index after the digits. False when there are no digits.
bool readLength(const std::string& text, uint64_t& value, size_t& end) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const size_t digits = i;
    value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        if (value < (uint64_t(1) << 40)) value = value * 10 + uint64_t(text[i] - '0');
    end = i;
    return i > digits;
}

std::string framed(const std::string& xml) { return std::to_string(xml.size()) + "\n" + xml; }

// The text after the length line of a framed message; "" without one.
std::string bodyOf(const std::string& message) {
    uint64_t announced = 0;
    size_t end = 0;
    if (!readLength(message, announced, end) || end >= message.size()) return std::string();
    return message.substr(end + 1);
}

// Writes everything unless a hard error comes; errno tells which. MSG_NOSIGNAL: a peer that
// went away is an error to report, never a SIGPIPE.
bool sendAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

sockaddr_un addressOf(const std::string& path) {
    sockaddr_un address;
    memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

int millisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Writes everything to the non-blocking `fd` before `deadline`; false with errno set otherwise
// (ETIMEDOUT when the peer took too little in time).
bool sendBefore(int fd, const std::string& bytes, Clock::time_point deadline) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
        const int left = millisecondsUntil(deadline);
        if (left == 0) {
            errno = ETIMEDOUT;
            return false;
        }
        pollfd writable{fd, POLLOUT, 0};
        if (::poll(&writable, 1, left) < 0 && errno != EINTR) return false;
    }
    return true;
}

// Connects `fd` to `path`, waiting at most until `deadline` for room in the listener's queue.
bool connectBefore(int fd, const std::string& path, Clock::time_point deadline) {
    const sockaddr_un address = addressOf(path);
    for (;;) {
        // A connect to a full queue waits as long as the send time limit allows.
        const int left = millisecondsUntil(deadline);
        timeval limit;
        limit.tv_sec = left / 1000;
        limit.tv_usec = (left % 1000) * 1000 + 1;
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
        if (errno != EINTR) return false;
        // A wait cut short by a signal whose time has passed meanwhile ends as the kernel ends
        // one that ran out: the same end, the same words, however late this process ran on.
        if (millisecondsUntil(deadline) == 0) {
            errno = EAGAIN;
            return false;
        }
    }
}

// Whether the process `pid` has not ended; a zombie has. An unknown process (0) counts as
// running: nothing can be said about it.
bool processRuns(pid_t pid) {
    if (pid <= 0) return true;
    if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE* stat = std::fopen(path, "re");
    if (!stat) return errno != ENOENT;
    char text[512];
    const size_t n = std::fread(text, 1, sizeof text - 1, stat);
    std::fclose(stat);
    text[n] = '\0';
    // The state follows the command name in parentheses, which may itself hold ')'.
    const char* close = std::strrchr(text, ')');
    return !close || (close[1] != ' ' || (close[2] != 'Z' && close[2] != 'X'));
}

error socketError(const char* text, int number) {
    error e(4, 2, 1, 2);
    e << text << systemText(number);
    return e;
}

}  // namespace

WebUiTransport::rep* WebUiTransport::sharedRep = nullptr;
int WebUiTransport::handleCount = 0;

WebUiTransport::rep::~rep() {}

// ---------------------------------------------------------------------------------------------
// Handle

WebUiTransport::WebUiTransport(int mode) {
    if (!sharedRep) sharedRep = new tcp(mode);
    ++handleCount;
}

WebUiTransport::~WebUiTransport() {
    if (--handleCount == 0) {
        delete sharedRep;
        sharedRep = nullptr;
    }
}

void WebUiTransport::dropInherited() {
    delete sharedRep;
    sharedRep = nullptr;
    handleCount = 0;
}

WebUiTransport::rep& WebUiTransport::shared() {
    if (!sharedRep) throw internalError(webUiTransportSourceName, lineNoRep);
    return *sharedRep;
}

bool WebUiTransport::waitCommand() { return shared().waitCommand(); }

bool WebUiTransport::waitCommandFor(int limitMs) { return shared().waitCommand(limitMs < 0 ? 0 : limitMs); }

int WebUiTransport::holdConnection() { return shared().holdConnection(); }

void WebUiTransport::sendAnswerTo(int connection, const TiXmlDocument& answer) {
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    answer.Accept(&printer);
    if (logged(3) && answer.RootElement())
        Log(3) << "answer sent: " << maskedForLog(*answer.RootElement(), std::set<std::string>(), false) << "\n";
    shared().sendAnswerTo(connection, printer.Str());
}

void WebUiTransport::onInterruptedWait(const std::function<void()>& check) { shared().interrupted = check; }

std::string WebUiTransport::getCommand() { return shared().getCommand(); }

void WebUiTransport::sendAnswer(const TiXmlDocument& answer, const std::set<std::string>& secretSettingIds) {
    rep& r = shared();
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    answer.Accept(&printer);
    // The log shows the answer with its secrets masked: the root in the line here, the whole
    // document in the transport's own warning. A big answer is not copied for a line that
    // no sink takes.
    auto shown = [&answer, &secretSettingIds](bool rootOnly) {
        std::string text;
        for (const TiXmlNode* node = answer.FirstChild(); node; node = node->NextSibling()) {
            if (const TiXmlElement* element = node->ToElement()) {
                text += maskedForLog(*element, secretSettingIds, false);
                if (rootOnly) break;
            } else if (!rootOnly) {
                TiXmlPrinter part;
                part.SetStreamPrinting();
                node->Accept(&part);
                text += part.Str();
            }
        }
        return text;
    };
    if (logged(3)) Log(3) << "answer sent: " << shown(true) << "\n";
    r.sendAnswer(printer.Str(), [&shown] { return shown(false); });
}

std::string WebUiTransport::request(const std::string& xml) { return shared().request(xml); }

// ---------------------------------------------------------------------------------------------
// Representation

int WebUiTransport::tcp::idleTimeoutSeconds() { return idleSeconds; }

void WebUiTransport::tcp::setIdleTimeoutForTest(int seconds) { idleSeconds = seconds; }

void WebUiTransport::tcp::setClientSendSecondsForTest(int seconds) { sendSeconds = seconds; }

const std::string& WebUiTransport::tcp::socketPath() { return pathSetting(); }

void WebUiTransport::tcp::setSocketPathForBenchmark(const std::string& path) { pathSetting() = path; }

WebUiTransport::tcp::tcp(int mode) : listenSocket(-1), clientSocket(0), wakeUps(0), partial(false), owner(0) {
    if (mode == 1) listen();
}

// The socket is bound in a fresh private directory and renamed over the fixed path: a stale
// socket or file there is replaced in one step, nobody can connect before the mode is 0600,
// and the process's file-creation mask is never touched.
void WebUiTransport::tcp::listen() {
    clientSocket = 0;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw socketError("BackendProtocol: create socket failed: ", errno);

    const std::string& path = socketPath();
    std::string dir = fileops::dirname(path) + "/vantrell_webui.XXXXXX";
    if (!::mkdtemp(&dir[0])) {
        const int number = errno;
        ::close(fd);
        throw socketError("BackendProtocol: bind socket failed: ", number);
    }
    const std::string bound = dir + "/socket";
    const sockaddr_un address = addressOf(bound);
    const char* failure = nullptr;
    int number = 0;
    if (bound.size() >= sizeof address.sun_path) {
        failure = "BackendProtocol: bind socket failed: ";
        number = ENAMETOOLONG;
    } else if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
               ::chmod(bound.c_str(), 0600) != 0) {
        failure = "BackendProtocol: bind socket failed: ";
        number = errno;
    } else if (::listen(fd, listenBacklog) != 0) {
        failure = "BackendProtocol: listen on socket failed: ";
        number = errno;
    } else if (::rename(bound.c_str(), path.c_str()) != 0) {
        failure = "BackendProtocol: bind socket failed: ";
        number = errno;
    }
    if (failure) {
        ::unlink(bound.c_str());
        ::close(fd);
    }
    ::rmdir(dir.c_str());
    if (failure) throw socketError(failure, number);
    listenSocket = fd;
    owner = ::getpid();
}

WebUiTransport::tcp::~tcp() {
    if (clientSocket != 0) ::close(clientSocket);
    if (listenSocket < 0) return;
    if (::close(listenSocket) != 0)
        Log(0) << "ERROR: close WebUiTransport socket: " << systemText(errno) << "\n";
    // A forked child that drops its inherited handle leaves the engine's socket alone.
    if (owner != ::getpid()) return;
    try {
        fileops::remove(socketPath());
    } catch (const error& e) {
        Log(0) << e.text();
    }
}

void WebUiTransport::tcp::dropConnection() {
    ::close(clientSocket);
    clientSocket = 0;
    received.clear();
}

bool WebUiTransport::tcp::waitCommand(int limitMs) {
    if (!partial) {
        if (clientSocket != 0) dropConnection();
        received.clear();
    }
    partial = false;
    wakeUps = 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs < 0 ? 0 : limitMs);
    for (;;) {
        // While a connection is open only it is watched: a second client waits in the queue
        // and cannot wake the loop again and again.
        pollfd watched;
        watched.fd = clientSocket != 0 ? clientSocket : listenSocket;
        watched.events = POLLIN;
        watched.revents = 0;
        const int n = ::poll(&watched, 1, limitMs < 0 ? idleSeconds * 1000 : millisecondsUntil(deadline));
        ++wakeUps;
        if (n < 0) {
            if (errno == EINTR) {
                if (interrupted) interrupted();
                // A signal's request ends web mode; a cancel from the page side is its job's
                // alone, to take and to end with (no signal of its own wakes this wait).
                if (terminationSignal() != 0) checkTermination();
                continue;
            }
            throw error(4, 1, 1, 2) << "select: " << systemText(errno);
        }
        if (n == 0) {
            if (limitMs < 0) throw timeout();
            partial = clientSocket != 0;
            return false;
        }

        if (clientSocket != 0) {
            char buffer[readPiece];
            const ssize_t got = ::read(clientSocket, buffer, sizeof buffer);
            if (got < 0) {
                if (errno == EINTR) continue;
                Log(0) << "ERROR: read xml_command to buf: " << systemText(errno) << "\n";
                dropConnection();
                continue;
            }
            // The client went away before its command was whole.
            if (got == 0) {
                dropConnection();
                continue;
            }
            received.append(buffer, static_cast<size_t>(got));
            uint64_t announced = 0;
            size_t end = 0;
            readLength(received, announced, end);
            if (received.size() > maxCommandBytes + 32 || announced > maxCommandBytes) {
                Log(0) << "ERROR: xml_command too long, connection dropped\n";
                dropConnection();
                continue;
            }
            if (isCommandComplete(received)) return true;
        } else if (watched.revents & POLLIN) {
            int fd = ::accept4(listenSocket, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                Log(0) << "ERROR: in accept webui client: " << systemText(errno) << "\n";
                continue;
            }
            // 0 means "no connection": never keep a connection on descriptor 0.
            if (fd == 0) {
                const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 1);
                ::close(fd);
                if (moved < 0) {
                    Log(0) << "ERROR: in accept webui client: " << systemText(errno) << "\n";
                    continue;
                }
                fd = moved;
            }
            clientSocket = fd;
        } else {
            Log(1) << "WARNING: what's goin on here???\n";
        }
    }
}

bool WebUiTransport::tcp::isCommandComplete(const std::string& received) {
    uint64_t announced = 0;
    size_t end = 0;
    if (!readLength(received, announced, end)) return false;
    // The one character after the digits, whatever it is, must have arrived.
    if (end >= received.size()) return false;
    return received.size() - end - 1 == announced;
}

std::string WebUiTransport::tcp::getCommand() { return bodyOf(received); }

void WebUiTransport::tcp::sendAnswer(const std::string& xml, const std::function<std::string()>& shownInLog) {
    if (clientSocket == 0) {
        Log(0) << "Warning: XML answer is already sent (try to send '" << shownInLog() << "'" << "\n";
        return;
    }
    if (!sendAll(clientSocket, framed(xml))) Log(0) << "ERROR: write to xml_fd: " << systemText(errno) << "\n";
    if (::close(clientSocket) != 0) Log(0) << "ERROR: close xml_fd: " << systemText(errno) << "\n";
    clientSocket = 0;
}

int WebUiTransport::tcp::holdConnection() {
    const int connection = clientSocket;
    clientSocket = 0;
    received.clear();
    return connection;
}

void WebUiTransport::tcp::sendAnswerTo(int connection, const std::string& xml) {
    if (connection == 0) return;
    if (!sendAll(connection, framed(xml))) Log(0) << "ERROR: write to xml_fd: " << systemText(errno) << "\n";
    if (::close(connection) != 0) Log(0) << "ERROR: close xml_fd: " << systemText(errno) << "\n";
}

std::string WebUiTransport::tcp::request(const std::string& xml) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw socketError("BackendProtocol: create socket failed: ", errno);
    const auto sendLimit = std::chrono::seconds(sendSeconds);
    if (!connectBefore(fd, socketPath(), Clock::now() + sendLimit)) {
        const int number = errno;
        ::close(fd);
        throw socketError("Can't connect to backend: ", number);
    }
    // The process that listens: the engine, whose life the wait for the answer follows. Only
    // root or this process's own user may be it; anyone else who took the path gets no request.
    ucred peer;
    socklen_t peerLength = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peerLength) != 0 ||
        (peer.uid != 0 && peer.uid != ::geteuid())) {
        ::close(fd);
        throw socketError("Can't connect to backend: ", EPERM);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    if (!sendBefore(fd, framed(xml), Clock::now() + sendLimit)) {
        const int number = errno;
        ::close(fd);
        throw socketError("Can't write request portion: ", number);
    }

    // A live engine may work for minutes before it answers; a dead one never will, even when
    // a process it left behind still holds the connection open. The answer is this call's own:
    // threads of a page client may wait for answers side by side.
    std::string answer;
    std::string buffer(clientReadPiece, '\0');
    for (;;) {
        pollfd readable{fd, POLLIN, 0};
        const int ready = ::poll(&readable, 1, answerWaitStepMs);
        if (ready == 0) {
            if (processRuns(peer.pid) && !engineParentGone()) continue;
            ::close(fd);
            throw internalError(webUiTransportSourceName, lineNothingReceived);
        }
        ssize_t got = ready < 0 ? -1 : ::recv(fd, &buffer[0], buffer.size(), MSG_DONTWAIT);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            std::cerr << "ERROR reading from socket: " << systemText(errno) << "\n";
            break;
        }
        if (got == 0) break;
        answer.append(buffer.data(), static_cast<size_t>(got));
        if (answer.size() > maxAnswerBytes + 32) {
            ::close(fd);
            throw internalError(webUiTransportSourceName, lineAnswerTooLong);
        }
    }
    if (answer.empty()) {
        ::close(fd);
        throw internalError(webUiTransportSourceName, lineNothingReceived);
    }
    const std::string result = bodyOf(answer);
    if (::close(fd) != 0) throw socketError("Can't close connection: ", errno);
    return result;
}

void WebUiTransport::tcp::setEngineParent(pid_t engine) { engineParent = engine; }

bool WebUiTransport::tcp::engineParentGone() { return engineParent != 0 && ::getppid() != engineParent; }
