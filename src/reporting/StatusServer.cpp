#include "StatusServer.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/crypto.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <list>
#include <sstream>
#include <vector>

#include "../common/Lock.h"
#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Progress.h"
#include "../common/ProgressRecord.h"
#include "../common/ProgressSegment.h"
#include "../common/ScopedFd.h"
#include "../common/XmlReader.h"
#include "../common/error.h"
#include "../common/utils.h"
#include "../settings/Options.h"

namespace {

// Written by the signal handlers of the service process, read by its loop.
static_assert(std::atomic<int>::is_always_lock_free, "the service's signal flags must be lock-free");
std::atomic<int> stopRequested(0);
std::atomic<int> alarmCount(0);

// The service that startStatusServer of this process started; 0 when none.
pid_t ownService = 0;
// How long the starter waits for its service to tell its pid, and for it to end.
const int serviceStartMs = 5000;
const int serviceStopMs = 2000;
// The bound of a connection; statusConnectionSeconds unless a test shortened it.
int connectionSeconds = statusConnectionSeconds;

// The alarm keeps coming back every minute while a client or an installation may still need
// the service; the one that finds the count above this ends it.
const int alarmsBeforeStop = 20;
const unsigned firstAlarmSeconds = 3;
const unsigned alarmPeriodSeconds = 60;

// Peers compare these bytes: they are written as they are, not built by the XML library.
const char parseErrorReply[] = "<error text=\"error parse request\" />";
const char missingCookieReply[] = "<error text=\"not specified secure cookie in request\" />";
const char wrongCookieReply[] = "<error text=\"secure cookie don't match\" />";

void onTerminate(int) { stopRequested = 1; }

void onAlarm(int) {
    if (alarmCount.fetch_add(1) <= alarmsBeforeStop)
        ::alarm(alarmPeriodSeconds);
    else
        stopRequested = 1;
}

void installSignalHandlers() {
    // No SA_RESTART: a blocked accept or read returns with EINTR and the loop sees the flag.
    setInterruptingHandler(SIGTERM, onTerminate);
    setInterruptingHandler(SIGALRM, onAlarm);
    setInterruptingHandler(SIGINT, SIG_DFL);
    setInterruptingHandler(SIGHUP, SIG_DFL);
    // A client that resets the connection makes the write to it fail with EPIPE, which ends
    // that connection, not the service by a signal.
    setInterruptingHandler(SIGPIPE, SIG_IGN);
    // The starter may have blocked these in the thread that forked.
    sigset_t wanted;
    sigemptyset(&wanted);
    sigaddset(&wanted, SIGTERM);
    sigaddset(&wanted, SIGALRM);
    ::sigprocmask(SIG_UNBLOCK, &wanted, nullptr);
}

int listenOnStatusPort() {
    // Non-blocking: the loop accepts until the queue is empty, and never waits in accept.
    ScopedFd listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (listener.fd < 0) throw error() << "ERROR opening socket: " << std::strerror(errno);
    // The service closes first when a client stalls, which leaves the port in TIME_WAIT; the
    // next service must still be able to bind. A live listener on the port still refuses us.
    const int on = 1;
    ::setsockopt(listener.fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    struct sockaddr_in address;
    std::memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(statusServicePort);
    if (::bind(listener.fd, reinterpret_cast<struct sockaddr*>(&address), sizeof address) != 0)
        throw error() << "ERROR on binding: " << std::strerror(errno);
    if (::listen(listener.fd, statusListenBacklog) != 0)
        throw error() << "ERROR listen on socket: " << std::strerror(errno);
    return listener.release();
}

// Reads what `socket` has ready into `request` without waiting. 0 once the client has ended
// its sending side or the request has reached its limit; EAGAIN while more may come; otherwise
// the errno of the failed read (EINTR included).
int readAvailable(int socket, std::string& request) {
    char piece[statusRequestPiece];
    while (request.size() < statusRequestLimit) {
        const size_t wanted = std::min(sizeof piece, statusRequestLimit - request.size());
        const ssize_t n = ::recv(socket, piece, wanted, MSG_DONTWAIT);
        if (n > 0) {
            request.append(piece, static_cast<size_t>(n));
            continue;
        }
        if (n == 0) return 0;
        return errno == EWOULDBLOCK ? EAGAIN : errno;
    }
    return 0;
}

void writeToStderr(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(2, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// One connection of the service: its request until the client ends its sending side, then the
// reply until the socket has taken it, all before its deadline.
struct StatusClient {
    explicit StatusClient(int socket)
        : fd(socket), deadline(std::chrono::steady_clock::now() + std::chrono::seconds(connectionSeconds)) {}
    ~StatusClient() { ::close(fd); }
    StatusClient(const StatusClient&) = delete;
    StatusClient& operator=(const StatusClient&) = delete;

    const int fd;
    const std::chrono::steady_clock::time_point deadline;
    std::string request;
    bool replying = false;
    std::string reply;
    size_t written = 0;
};

// In the order they were accepted, which is the order of their deadlines.
using StatusClients = std::list<StatusClient>;

// Writes as much of the reply as the socket takes now. False once the connection is done with:
// the reply written, the client gone, or the deadline passed with the reply unfinished.
bool writeReply(StatusClient& client, std::chrono::steady_clock::time_point now) {
    while (client.written < client.reply.size()) {
        const ssize_t n = ::send(client.fd, client.reply.data() + client.written, client.reply.size() - client.written,
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            client.written += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return now < client.deadline;
        // This client's failure ends its own connection only: the others are still served.
        writeToStderr(std::string("ERROR writing to socket: ") + std::strerror(errno) + "\n");
        return false;
    }
    return false;
}

// One step of a connection after the wait; `ready`: the wait found its socket ready. False once
// the connection is done with.
bool serveClient(StatusClient& client, bool ready, std::chrono::steady_clock::time_point now) {
    if (!client.replying) {
        int e = ready ? readAvailable(client.fd, client.request) : EAGAIN;
        if (e == EAGAIN || e == EINTR) {
            if (now < client.deadline) return true;
            e = ETIMEDOUT;
        }
        // The deadline or a failed read: what came is answered all the same.
        if (e != 0) writeToStderr(std::string("ERROR reading from socket: ") + std::strerror(e) + "\n");
        client.reply = makeStatusReply(client.request);
        client.replying = true;
    }
    return writeReply(client, now);
}

// Takes the waiting connections; at the limit, the oldest one makes room for each new one.
// At most one limit's worth per call: a flood of connections cannot keep the loop here.
void acceptClients(int listener, StatusClients& clients) {
    for (size_t taken = 0; taken < statusConnectionLimit;) {
        const int socket = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket < 0) {
            if (errno == EINTR) continue;
            // Nothing waits any more, or the client went before it was taken.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED) return;
            throw error() << "ERROR on accept: " << std::strerror(errno);
        }
        if (clients.size() >= statusConnectionLimit) clients.pop_front();
        clients.emplace_back(socket);
        ++taken;
    }
}

// Milliseconds until the earliest deadline (the oldest connection's), -1 without connections.
int msUntilFirstDeadline(const StatusClients& clients) {
    if (clients.empty()) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(clients.front().deadline -
                                                                  std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

std::string withLineEnd(std::string text) {
    if (text.empty() || text.back() != '\n') text += '\n';
    return text;
}

// The forked child: serves, and whatever happens never returns into the caller's code. It
// ends with _exit, so the parent's exit-time work (summary, stdio buffers, log) stays the
// parent's. Lock slot 1 belongs to runStatusServer's frame and is free once the error left it.
[[noreturn]] void serveInChild(int startedFd) {
    const char prefix[] = "Error in Status reporting server: ";
    try {
        runStatusServer(startedFd);
    } catch (const error& e) {
        writeToStderr(withLineEnd(prefix + e.text()));
    } catch (const std::exception& e) {
        writeToStderr(withLineEnd(prefix + std::string(e.what())));
    } catch (...) {
        writeToStderr("Unknown error in Status reporting server\n");
    }
    ::_exit(1);
}

// The pid that the service wrote to `fd` once it held slot 1; 0 when it ended before that
// or did not tell in time.
pid_t startedServicePid(int fd) {
    pid_t pid = 0;
    size_t got = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(serviceStartMs);
    while (fd >= 0 && got < sizeof pid) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) == 0) return 0;
        const ssize_t n = ::read(fd, reinterpret_cast<char*>(&pid) + got, sizeof pid - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        got += static_cast<size_t>(n);
    }
    return got == sizeof pid ? pid : 0;
}

bool sameCookie(const std::string& given, const std::string& stored) {
    return given.size() == stored.size() && CRYPTO_memcmp(given.data(), stored.data(), stored.size()) == 0;
}

}  // namespace

void startStatusServer() {
    // Also when a service runs already: it checks the requests against the new cookie.
    Progress().setCookie(Options::instance().statusCookie);

    const int holder = Lock::test(Lock::slotStatusService);
    if (holder != 0) {
        Log(2) << "Server for reporting status is already running: pid=" << holder << std::endl;
        return;
    }
    // The service tells its pid through this pipe: it is a grandchild (daemon forks again),
    // and only the one this run started may be stopped by this run.
    int started[2];
    if (::pipe2(started, O_CLOEXEC) != 0) started[0] = started[1] = -1;
    const pid_t child = ::fork();
    if (child < 0) {
        const int e = errno;
        if (started[0] >= 0) {
            ::close(started[0]);
            ::close(started[1]);
        }
        Log(2) << "Can't run server for reporting status: fork fails: " << std::strerror(e) << std::endl;
        throw error(4, 1, 1, 2) << Messages::getMessage("err_start_remote_monitor_server");
    }
    if (child == 0) {
        if (started[0] >= 0) ::close(started[0]);
        serveInChild(started[1]);
    }
    if (started[1] >= 0) ::close(started[1]);
    Log(2) << "Server for reporting status run OK: pid=" << child << std::endl;
    // daemon() in the child leaves this intermediate process at once; the service itself
    // belongs to init from then on.
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    ownService = startedServicePid(started[0]);
    if (started[0] >= 0) ::close(started[0]);
}

void stopOwnStatusServer() noexcept {
    if (ownService == 0) return;
    try {
        // Still the holder of slot 1: the pid was not reused by something else meanwhile.
        if (Lock::test(Lock::slotStatusService) == ownService && ::kill(ownService, SIGTERM) == 0) {
            // It removes the shared record as it goes: what the run writes afterwards must
            // land in the next one.
            for (int i = 0; i < serviceStopMs / 20 && Lock::test(Lock::slotStatusService) == ownService; ++i)
                sleepMs(20);
        }
    } catch (...) {
        // The lock file cannot be asked: the service is left to its own end.
    }
    ownService = 0;
}

void runStatusServer(int startedFd) {
    if (::daemon(0, 0) != 0) throw error() << "ERROR detaching the status service: " << std::strerror(errno);
    Lock serviceLock(Lock::slotStatusService, false);
    if (startedFd >= 0) {
        const pid_t self = ::getpid();
        ssize_t n;
        do
            n = ::write(startedFd, &self, sizeof self);
        while (n < 0 && errno == EINTR);
        ::close(startedFd);
    }
    ScopedFd listener(listenOnStatusPort());

    installSignalHandlers();
    stopRequested = 0;
    alarmCount = 0;
    ::alarm(firstAlarmSeconds);

    StatusClients clients;
    std::vector<pollfd> waits;
    for (;;) {
        if (stopRequested) {
            // A reply under way is still finished; a request still coming is not answered.
            clients.remove_if([](const StatusClient& client) { return !client.replying; });
            if (clients.empty()) {
                {
                    ProgressSegment segment;
                    segment.markForDeletion();
                }
                ::_exit(0);
            }
        }
        waits.clear();
        // A negative descriptor is left out of the wait: no new connections once stopping.
        waits.push_back(pollfd{stopRequested ? -1 : listener.fd, POLLIN, 0});
        for (const StatusClient& client : clients)
            waits.push_back(pollfd{client.fd, static_cast<short>(client.replying ? POLLOUT : POLLIN), 0});
        if (::poll(waits.data(), waits.size(), msUntilFirstDeadline(clients)) < 0) {
            if (errno == EINTR) continue;
            throw error() << "ERROR waiting on sockets: " << std::strerror(errno);
        }
        const auto now = std::chrono::steady_clock::now();
        auto wait = waits.begin() + 1;
        for (auto client = clients.begin(); client != clients.end(); ++wait) {
            if (serveClient(*client, wait->revents != 0, now))
                ++client;
            else
                client = clients.erase(client);
        }
        if (waits.front().revents & POLLIN) acceptClients(listener.fd, clients);
    }
}

std::string readStatusRequest(int socket, std::chrono::steady_clock::time_point deadline) {
    std::string request;
    for (;;) {
        int e = readAvailable(socket, request);
        if (e == 0) break;
        if (e == EAGAIN) {
            // Never blocking in the read itself: the wait keeps to the deadline.
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd readable{socket, POLLIN, 0};
            const int ready = left.count() > 0 ? ::poll(&readable, 1, static_cast<int>(left.count())) : 0;
            if (ready > 0) continue;
            e = ready == 0 ? ETIMEDOUT : errno;
        }
        if (e == EINTR) {
            // SIGTERM or the last alarm: what came is answered.
            if (stopRequested) break;
            continue;
        }
        writeToStderr(std::string("ERROR reading from socket: ") + std::strerror(e) + "\n");
        break;
    }
    return request;
}

std::string makeStatusReply(const std::string& request) {
    TiXmlDocument document;
    if (!parseStatusRequest(request, document)) return parseErrorReply;
    // Held until the reply text is complete: the record cannot change under it.
    ProgressSegment segment;
    const ProgressRecord& record = *segment.record();
    std::string reply = statusReplyFor(document, record);
    if (record.finished && reply.compare(0, 9, "<progress") == 0) stopRequested = 1;
    return reply;
}

bool parseStatusRequest(const std::string& request, TiXmlDocument& document) {
    // Checked on the bytes, before TinyXML spends anything on them: the service has one thread.
    if (request.size() > statusRequestLargest ||
        attributesInRequest(request, statusRequestAttributes) > statusRequestAttributes)
        return false;
    return XmlReader().parse(document, request);
}

std::string statusReplyFor(const TiXmlDocument& document, const ProgressRecord& record) {
    const std::string stored = record.getCookie();
    if (!stored.empty()) {
        const TiXmlElement* first = document.FirstChildElement();
        const char* given = first ? first->Attribute("cookie") : nullptr;
        if (!given) return missingCookieReply;
        if (!sameCookie(given, stored)) return wrongCookieReply;
    }
    std::ostringstream out;
    out << makeProgressElement(record);
    return out.str();
}

size_t attributesInRequest(const std::string& request, size_t enough) {
    return XmlReader::attributes(request, TIXML_DEFAULT_ENCODING, enough);
}

void setStatusConnectionSecondsForTest(int seconds) { connectionSeconds = seconds; }

void stopStatusServer() {
    const int pid = Lock::test(Lock::slotStatusService);
    if (pid != 0) ::kill(pid, SIGTERM);
}

namespace {

// "stage" and "step" have one form: the number in an attribute of the element's own name,
// the count in that name + "_n", then id and title.
TiXmlElement positionElement(const std::string& name, unsigned number, unsigned count, const std::string& id,
                             const std::string& title) {
    TiXmlElement e(name);
    e.SetAttribute(name, std::to_string(number));
    e.SetAttribute(name + "_n", std::to_string(count));
    e.SetAttribute("id", id);
    e.SetAttribute("title", title);
    return e;
}

}  // namespace

TiXmlElement makeProgressElement(const ProgressRecord& record) {
    TiXmlElement progress("progress");
    if (record.finished) progress.SetAttribute("finished", "true");
    if (record.failed) {
        progress.SetAttribute("failed", "true");
        TiXmlElement errorChild("error");
        errorChild.InsertEndChild(TiXmlText(record.getErrorText()));
        progress.InsertEndChild(errorChild);
    }
    progress.InsertEndChild(
        positionElement("stage", record.stage, record.stageCount, record.getStageId(), record.getStageTitle()));
    progress.InsertEndChild(
        positionElement("step", record.step, record.stepCount, record.getStepId(), record.getStepTitle()));
    return progress;
}
