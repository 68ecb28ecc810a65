// The status service as a client sees it: a service started by a single-threaded run
// (prog_status_server), a python client that sends raw bytes on port 10108, closes its sending
// side and compares the reply byte for byte; the record set through Progress in this process.
// Runs inside the namespace helper: the port, the shared segment and the lock file are private.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/Lock.h"
#include "common/LockProbe.h"
#include "common/Progress.h"
#include "reporting/StatusServer.h"
#include "support/EnglishTest.h"
#include "support/FixtureServers.h"
#include "support/TestUtil.h"

namespace {

const std::string parseError = "<error text=\"error parse request\" />";
const std::string missingCookie = "<error text=\"not specified secure cookie in request\" />";
const std::string wrongCookie = "<error text=\"secure cookie don't match\" />";
const std::string zeroed =
    "<progress><stage stage=\"0\" stage_n=\"0\" id=\"\" title=\"\" /><step step=\"0\" step_n=\"0\" id=\"\" title=\"\" />"
    "</progress>";
const std::string resolving =
    "<progress><stage stage=\"2\" stage_n=\"4\" id=\"resolv\" title=\"Resolving package\" />"
    "<step step=\"0\" step_n=\"3\" id=\"\" title=\"\" /></progress>";

const std::string client = std::string(VN_FIXTURES_DIR) + "/reporting/status_client.py";

bool within(int seconds, const std::function<bool()>& done) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

// A connection to the port that is accepted (the backlog takes it once the service listens).
bool serviceAnswers() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(statusServicePort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool answered = false;
    if (::connect(fd, reinterpret_cast<struct sockaddr*>(&address), sizeof address) == 0) {
        ::shutdown(fd, SHUT_WR);
        char buffer[256];
        answered = ::read(fd, buffer, sizeof buffer) > 0;
    }
    ::close(fd);
    return answered;
}

bool segmentExists() { return testutil::shell("ipcs -m").out.find("0x0004e7b0") != std::string::npos; }

// The reply bytes; "refused" when nobody listens.
std::string ask(const std::string& request, int pieces = 1) {
    // As hexadecimal digits: an argument cannot carry every byte.
    std::string hex;
    for (unsigned char c : request) {
        const char digits[] = "0123456789abcdef";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    const testutil::RunResult r =
        testutil::run({"/usr/bin/python3", client, "--pieces", std::to_string(pieces), "--hex", hex});
    if (r.status == 3) return "refused";
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
}

std::pair<std::string, double> timedAsk(const std::string& request, int seconds);

// The CPU time a process has used so far (user and system), in seconds.
double cpuSeconds(int pid) {
    const std::string stat = testutil::readFile("/proc/" + std::to_string(pid) + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14) ticks += std::stol(field);
    return static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}


class StatusService : public testutil::EnglishTest {
protected:
    // A run with this cookie ("" for none) starts the service, whose connections last
    // `connectionSeconds` when it is not 0; the log of that run.
    std::string start(const std::string& cookie, int connectionSeconds = 0) {
        const std::string log = logDir / ("run" + std::to_string(++runs) + ".log");
        std::map<std::string, std::string> env{{"VANTRELL_STATUS_COOKIE", cookie.empty() ? testutil::unset : cookie}};
        std::vector<std::string> argv{testutil::program("prog_status_server"), log};
        if (connectionSeconds) argv.push_back(std::to_string(connectionSeconds));
        const testutil::RunResult r = testutil::run(argv, env);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.out, "returned\nno child left\n");
        return testutil::readFile(log);
    }
    void startServing(const std::string& cookie, int connectionSeconds = 0) {
        start(cookie, connectionSeconds);
        ASSERT_TRUE(within(20, serviceAnswers)) << "the status service does not answer";
    }
    static int servicePid() { return Lock::test(Lock::slotStatusService); }
    // The service has ended: slot 1 free, nobody on the port.
    static bool gone() { return lockprobe::fromOutside(1) == "free" && ask("<r/>") == "refused"; }

    testutil::TempDir logDir;
    int runs = 0;
};

struct Exchange {
    const char* label;
    std::function<void()> before;
    std::string request;
    int pieces;
    std::string reply;
};

template <size_t N>
void play(const Exchange (&exchanges)[N]) {
    for (const Exchange& e : exchanges) {
        e.before();
        EXPECT_EQ(ask(e.request, e.pieces), e.reply) << e.label;
    }
}

TEST_F(StatusService, RepliesByteForByte) {
    startServing("");
    const std::string padded = "<r cookie=\"c1\" pad=\"" + std::string(100 - 23, 'x') + "\"/>";
    ASSERT_EQ(padded.size(), 100u);
    const auto nothing = [] {};
    const Exchange withoutCookie[] = {
        {"empty request", nothing, "", 1, parseError},
        {"white space only", nothing, "   ", 1, parseError},
        {"text without markup", nothing, "status?", 1, parseError},
        {"unclosed element", nothing, "<r cookie=\"c1\"", 1, parseError},
        {"an attribute value ending in a truncated UTF-8 sequence", nothing, "<r a=\"x\xC3\"/>", 1, parseError},
        {"zeroed record", nothing, "<r/>", 1, zeroed},
        {"no cookie stored: a cookie in the request is ignored", nothing, "<r cookie=\"x\"/>", 1, zeroed},
        {"no cookie stored: a document without element", nothing, "<!-- none -->", 1, zeroed},
        {"after stage(2,3)", [] { Progress().stage(2, 3); }, "<r/>", 1, resolving},
        {"texts are escaped; a value with a double quote stands in single quotes",
         [] { Progress().step("s&1", "say \"hi\" <now>"); }, "<q/>", 1,
         "<progress><stage stage=\"2\" stage_n=\"4\" id=\"resolv\" title=\"Resolving package\" />"
         "<step step=\"1\" step_n=\"3\" id=\"s&amp;1\" title='say &quot;hi&quot; &lt;now&gt;' /></progress>"},
        {"the request ends at its first NUL", [] { Progress().stage(2, 3); }, std::string("<r/>\0junk", 9), 1,
         resolving},
    };
    play(withoutCookie);

    // A second run while the service lives: no second service, and the new cookie counts.
    const int pid = servicePid();
    ASSERT_NE(pid, 0);
    EXPECT_NE(start("c1").find("Server for reporting status is already running: pid=" + std::to_string(pid) + "\n"),
              std::string::npos);
    EXPECT_EQ(servicePid(), pid);
    const Exchange withCookie[] = {
        {"no cookie attribute", nothing, "<r/>", 1, missingCookie},
        {"another cookie", nothing, "<r cookie=\"x\"/>", 1, wrongCookie},
        {"a prefix of the cookie", nothing, "<r cookie=\"c\"/>", 1, wrongCookie},
        {"the cookie", nothing, "<r cookie=\"c1\"/>", 1, resolving},
        {"a cookie on a nested element counts as missing", nothing, "<r><s cookie=\"c1\"/></r>", 1, missingCookie},
        {"no element at all counts as missing", nothing, "<!-- none -->", 1, missingCookie},
        {"a malformed request is refused before the cookie", nothing, "<r cookie=\"c1\"", 1, parseError},
        {"100 bytes in 5 pieces are one request", nothing, padded, 5, resolving},
    };
    play(withCookie);

    start("c2");
    EXPECT_EQ(ask("<r cookie=\"c1\"/>"), wrongCookie) << "the old cookie is no longer good";
    EXPECT_EQ(ask("<r cookie=\"c2\"/>"), resolving);
}

// A request as deep as the service parses (8 KiB: 2,730 unclosed elements) is refused before
// it is parsed: parsing it held the service's only thread for seconds, before any cookie was
// checked. A longer one is cut there, and the client's sending side then meets the reset.
TEST_F(StatusService, ADeeplyNestedRequestIsRefusedAtOnce) {
    startServing("c1");
    std::string deep;
    for (int i = 0; i < 2730; ++i) deep += "<a>";
    ASSERT_LE(deep.size(), statusRequestLargest);
    ASSERT_LT(deep.size(), statusRequestLimit);
    // Judged on the service's own CPU time, which a busy machine does not stretch.
    const int pid = servicePid();
    const double before = cpuSeconds(pid);
    EXPECT_EQ(ask(deep), parseError);
    EXPECT_LT(cpuSeconds(pid) - before, 0.5) << "seconds of the service's CPU for the refusal";
    EXPECT_EQ(ask("<r cookie=\"c1\"/>"), zeroed) << "the service did not answer the next client";
}

// A status request is one small element: a longer request, or one with more attributes, is
// refused before it is parsed; the longest cookie the record holds still fits.
TEST_F(StatusService, OnlyASmallRequestIsParsed) {
    const std::string cookie(4095, 'k');
    startServing(cookie);
    Progress().stage(2, 3);
    // `n` attributes on one element, padded with white space to `size` bytes.
    const auto request = [&](int n, size_t size) {
        std::string text = "<r cookie=\"" + cookie + "\"";
        for (int i = 1; i < n; ++i) text += " a" + std::to_string(i) + "=''";
        const std::string end = "/>";
        if (text.size() + end.size() < size) text += std::string(size - text.size() - end.size(), ' ');
        return text + end;
    };
    const std::string equalsSigns(40, '=');
    const auto nothing = [] {};
    const Exchange exchanges[] = {
        {"the longest cookie", nothing, "<r cookie=\"" + cookie + "\"/>", 1, resolving},
        {"8,192 bytes", nothing, request(1, 8192), 3, resolving},
        {"8,193 bytes", nothing, request(1, 8193), 3, parseError},
        {"16 attributes", nothing, request(16, 0), 1, resolving},
        {"17 attributes", nothing, request(17, 0), 1, parseError},
        {"16 attributes behind an XML declaration", nothing, "<?xml version=\"1.0\"?>" + request(16, 0), 1,
         resolving},
        {"17 attributes over two elements", nothing,
         "<r cookie=\"" + cookie + "\" a='' b='' c='' d='' e='' f='' g='' h=''>"
         "<s a='' b='' c='' d='' e='' f='' g='' h=''/></r>", 1, parseError},
        {"equals signs in a value, a comment, text and CDATA are no attributes", nothing,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- " + equalsSigns + " --><r cookie=\"" + cookie +
             "\" v='" + equalsSigns + "'>" + equalsSigns + "<![CDATA[" + equalsSigns + "]]></r>",
         1, resolving},
        // A character reference runs to the next ';', past a quote or markup: what it passes is
        // read as TinyXML reads it.
        {"17 attributes behind a reference that runs past its value's quote", nothing,
         request(16, 0).insert(2, " v='&#x'x;'"), 1, parseError},
        {"17 attributes behind a reference that runs past a comment's '<'", nothing,
         "<r>&#x<!--x;" + request(17, 0) + "--></r>", 1, parseError},
        {"references in values and text", nothing,
         "<r cookie=\"" + cookie + "\" v='&#x3C;&#60;&amp;&quot;'>&#x3C;&#60;&amp;&lt;</r>", 1, resolving},
    };
    play(exchanges);
    stopStatusServer();
    EXPECT_TRUE(within(30, gone));
}

TEST_F(StatusService, FinishedRecordEndsTheServiceAfterTheReply) {
    startServing("c1");
    const int pid = servicePid();
    Progress().fail("boom");
    EXPECT_EQ(ask("<r/>"), missingCookie);
    EXPECT_EQ(ask("<r cookie=\"no\"/>"), wrongCookie);
    EXPECT_EQ(servicePid(), pid) << "a request refused for its cookie never ends the service";
    EXPECT_EQ(ask("<r cookie=\"c1\"/>"),
              "<progress finished=\"true\" failed=\"true\"><error>boom</error>"
              "<stage stage=\"0\" stage_n=\"0\" id=\"\" title=\"\" /><step step=\"0\" step_n=\"0\" id=\"\" title=\"\" />"
              "</progress>");
    EXPECT_TRUE(within(30, gone)) << "the service still runs after a finished reply";
    EXPECT_FALSE(segmentExists()) << testutil::shell("ipcs -m").out;
}

TEST_F(StatusService, StopRequestEndsTheServiceAndRemovesTheSegment) {
    startServing("");
    Progress().stage(1, 2);
    ASSERT_TRUE(segmentExists());
    stopStatusServer();
    EXPECT_TRUE(within(30, gone));
    EXPECT_FALSE(segmentExists()) << testutil::shell("ipcs -m").out;
}

// kill -ALRM stands in for the clock. Each alarm re-arms the next one 60 s later, so at most
// the first real alarm (3 s after listening) mixes in, and that cannot make 20 into 22.
TEST_F(StatusService, TheTwentySecondAlarmEndsTheService) {
    startServing("");
    const int pid = servicePid();
    ASSERT_NE(pid, 0);
    for (int i = 1; i <= 20; ++i) {
        ASSERT_EQ(::kill(pid, SIGALRM), 0);
        // An answer after the signal shows that the service handled it and goes on.
        ASSERT_EQ(ask("<r/>"), zeroed) << "after alarm " << i;
    }
    // The 21st re-arms once more and the 22nd ends the service; with the real first alarm
    // mixed in, the 21st already does. Signals of one kind sent back to back may merge: a
    // request between them makes sure the first was handled.
    ::kill(pid, SIGALRM);
    ask("<r/>");
    ::kill(pid, SIGALRM);
    EXPECT_TRUE(within(30, gone)) << "the service outlived its last alarm";
    EXPECT_FALSE(segmentExists());
}

// A client that stops sending without closing its side is answered after the receive bound, a
// client that never stops is answered after the request limit; the clients queued behind them
// are served. Closing first leaves the port in TIME_WAIT, and the next service still binds.
// The bound is a second here, not its 10 s: the test waits it out.
TEST_F(StatusService, StalledAndEndlessClientsDoNotHoldTheService) {
    startServing("", 1);
    testutil::Background stalled({"/usr/bin/python3", client, "--hold", "<r cookie="});
    ASSERT_EQ(stalled.readLine(), "sent");
    // Queued behind the stalled client until the service gives up on it.
    EXPECT_EQ(ask("<r/>"), zeroed);
    EXPECT_EQ(stalled.readLine(10), parseError);

    const testutil::RunResult endless =
        testutil::run({"/usr/bin/python3", client, "--stream", std::to_string(64 << 20)});
    EXPECT_EQ(endless.status, 0) << endless.err;
    EXPECT_EQ(endless.out, parseError) << "one reply, to the first 8 KiB and a byte";
    EXPECT_NE(endless.err, "sent=" + std::to_string(64 << 20) + "\n") << "the service read the whole stream";
    EXPECT_EQ(ask("<r/>"), zeroed);

    // The service closed the stalled client's connection first: TIME_WAIT on port 10108.
    stopStatusServer();
    ASSERT_TRUE(within(30, gone));
    startServing("");
    EXPECT_EQ(ask("<r/>"), zeroed);
}

// One deadline per connection, counted from its acceptance: a client that sends a byte now and
// then without ever closing its side is answered once the deadline passes, and the client
// queued behind it is served while the first one still sends.
TEST_F(StatusService, ATricklingClientDoesNotHoldTheClientsBehindIt) {
    startServing("");
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(statusServicePort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<struct sockaddr*>(&address), sizeof address), 0);
    const int bytes = 60;
    std::atomic<bool> stop(false);
    std::atomic<int> sent(0);
    std::thread trickle([&] {
        while (!stop && sent < bytes) {
            if (::send(fd, "x", 1, MSG_NOSIGNAL) != 1) break;
            ++sent;
            for (int i = 0; i < 10 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // The trickling client is accepted first.
    ASSERT_TRUE(within(10, [&] { return sent > 1; }));
    EXPECT_EQ(ask("<r/>"), zeroed);
    const int sentMeanwhile = sent;
    stop = true;
    trickle.join();
    ::close(fd);
    EXPECT_LT(sentMeanwhile, bytes) << "the second client waited until the first one stopped sending";
}

// A connection to the service, not waited for: with a full listen queue the kernel may hold it
// back. -1 when no socket could be made.
int connectWithoutWaiting(int receiveBuffer = 0) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    // Before connecting: the window the client offers is fixed by then.
    if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    struct sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(statusServicePort);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd, reinterpret_cast<struct sockaddr*>(&address), sizeof address);
    return fd;
}

// Whether `fd` becomes readable (data or the end of it) within `ms`.
bool readableWithin(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) == 1;
}

// The reply to `request` and the seconds it took, from a client of this process that gives up
// after `seconds` without a byte (so that a held service fails the test instead of hanging it).
std::pair<std::string, double> timedAsk(const std::string& request, int seconds) {
    const auto start = std::chrono::steady_clock::now();
    const int fd = connectWithoutWaiting();
    pollfd connected{fd, POLLOUT, 0};
    std::string reply;
    if (::poll(&connected, 1, seconds * 1000) == 1 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        ::shutdown(fd, SHUT_WR);
        char buffer[4096];
        while (readableWithin(fd, seconds * 1000)) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            reply.append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return {reply, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
}

// The TCP buffer sizes of this network namespace, small while the object lives: a client that
// does not read makes the service's write wait for it.
class SmallSocketBuffers {
public:
    SmallSocketBuffers() {
        for (const char* name : {"tcp_wmem", "tcp_rmem"}) {
            const std::string path = std::string("/proc/sys/net/ipv4/") + name;
            saved.emplace_back(path, testutil::readFile(path));
            testutil::writeFile(path, "4096 4096 8192\n");
        }
    }
    ~SmallSocketBuffers() {
        for (const auto& file : saved) testutil::writeFile(file.first, file.second);
    }

private:
    std::vector<std::pair<std::string, std::string>> saved;
};

// Sixty clients that send nothing and one that never reads its reply (larger than the socket
// buffers take) are served side by side with a real request, which gets its answer at once
// instead of after their deadlines; the clients stay connected, as the service holds up to 64.
TEST_F(StatusService, SilentAndNonReadingClientsDoNotDelayOthers) {
    SmallSocketBuffers buffers;
    startServing("");
    EXPECT_EQ(testutil::shell("ss -Hltn 'sport = :10108' | awk '{print $3}'").out, "64\n") << "listen backlog";
    Progress().stage(2, 3);
    const std::string title(4095, '"');
    Progress().step("big", title);
    std::string quotes;
    for (size_t i = 0; i < title.size(); ++i) quotes += "&quot;";
    const std::string big = "<progress><stage stage=\"2\" stage_n=\"4\" id=\"resolv\" title=\"Resolving package\" />"
                            "<step step=\"1\" step_n=\"3\" id=\"big\" title='" + quotes + "' /></progress>";
    ASSERT_EQ(ask("<r/>"), big);

    const int notReading = connectWithoutWaiting(1024);
    pollfd connected{notReading, POLLOUT, 0};
    ASSERT_EQ(::poll(&connected, 1, 10000), 1);
    ASSERT_EQ(::send(notReading, "<r/>", 4, MSG_NOSIGNAL), 4);
    ::shutdown(notReading, SHUT_WR);
    std::vector<int> silent;
    for (int i = 0; i < 60; ++i) silent.push_back(connectWithoutWaiting());

    const std::pair<std::string, double> answer = timedAsk("<r/>", 15);
    EXPECT_EQ(answer.first, big);
    // On an idle machine the answer takes milliseconds; waiting for the others it would have
    // come at their deadline, 10 s on, which also drops or answers the silent clients.
    EXPECT_LT(answer.second, 0.5 * statusConnectionSeconds) << "the request waited for the other clients";
    for (int fd : silent) EXPECT_FALSE(readableWithin(fd, 0)) << "a silent client was dropped";
    for (int fd : silent) ::close(fd);
    ::close(notReading);
    stopStatusServer();
    EXPECT_TRUE(within(30, gone));
}

// With 64 connections held, a new one drops the oldest: the first silent client is closed, the
// second (connected at the same time, so not at its deadline yet) stays, and the new one is answered.
TEST_F(StatusService, TheOldestConnectionGoesWhenSixtyFourAreHeld) {
    startServing("");
    std::vector<int> silent;
    for (int i = 0; i < 64; ++i) silent.push_back(connectWithoutWaiting());
    const std::pair<std::string, double> answer = timedAsk("<r/>", 15);
    EXPECT_EQ(answer.first, zeroed);
    ASSERT_TRUE(readableWithin(silent[0], 5000)) << "the oldest connection was kept";
    char byte;
    EXPECT_EQ(::recv(silent[0], &byte, 1, 0), 0) << "dropped without a reply";
    EXPECT_FALSE(readableWithin(silent[1], 0)) << "more than the oldest connection was dropped";
    for (int fd : silent) ::close(fd);
    stopStatusServer();
    EXPECT_TRUE(within(30, gone));
}

// Sixty-four clients that keep sending requests of 64 KiB of attributes, each one anew as soon
// as the last one ended, do not hold an honest client: each of theirs costs the service's only
// thread next to nothing, where parsing one took it over a hundred milliseconds and an honest
// request waited behind all of them. Judged on the service's own CPU time for each request it answered,
// which a busy machine does not stretch as it stretches the time an answer takes.
TEST_F(StatusService, ClientsSendingAttributesDoNotHoldAnHonestOne) {
    startServing("");
    const int pid = servicePid();
    ASSERT_GT(pid, 0);
    const std::string answer = ask("<r/>");
    std::string flood = "<r";
    for (int i = 0; flood.size() < 64 * 1024 - 12; ++i) flood += " a" + std::to_string(i) + "=''";
    flood += "/>";
    std::atomic<bool> stop(false);
    std::atomic<int> sent(0);      // requests sent whole
    std::atomic<int> answered(0);  // replies that came back to them
    std::thread attack([&] {
        struct Client {
            int fd = -1;
            size_t done = 0;
            bool replied = false;
        };
        std::vector<Client> clients(64);
        while (!stop) {
            std::vector<pollfd> waits;
            for (Client& c : clients) {
                if (c.fd < 0) {
                    c.fd = connectWithoutWaiting();
                    c.done = 0;
                    c.replied = false;
                }
                waits.push_back(pollfd{c.fd, static_cast<short>(c.done < flood.size() ? POLLOUT : POLLIN), 0});
            }
            if (::poll(waits.data(), waits.size(), 100) <= 0) continue;
            for (size_t i = 0; i < clients.size(); ++i) {
                Client& c = clients[i];
                if (waits[i].revents == 0) continue;
                bool over = (waits[i].revents & (POLLERR | POLLHUP)) != 0;
                if (!over && c.done < flood.size()) {
                    const ssize_t n = ::send(c.fd, flood.data() + c.done, flood.size() - c.done, MSG_NOSIGNAL);
                    if (n > 0) c.done += static_cast<size_t>(n);
                    if (c.done == flood.size()) {
                        ::shutdown(c.fd, SHUT_WR);
                        ++sent;
                    }
                    over = n < 0 && errno != EAGAIN;
                } else if (!over || c.done == flood.size()) {
                    char reply[256];
                    const ssize_t n = ::recv(c.fd, reply, sizeof reply, MSG_DONTWAIT);
                    if (n > 0 && !c.replied) {
                        c.replied = true;
                        ++answered;
                    }
                    over = n <= 0;
                }
                if (over) {
                    ::close(c.fd);
                    c.fd = -1;
                }
            }
        }
        for (Client& c : clients)
            if (c.fd >= 0) ::close(c.fd);
    });
    ASSERT_TRUE(within(30, [&] { return sent >= 64; })) << "the clients did not get their requests out";

    // Ten rounds of the sixty-four, or what the service answered of them in 60 s.
    const double cpuBefore = cpuSeconds(pid);
    const int answeredBefore = answered;
    for (int i = 0; i < 5; ++i) {
        const std::pair<std::string, double> honest = timedAsk("<r/>", 15);
        EXPECT_EQ(honest.first, answer) << "after " << honest.second << " s";
    }
    within(60, [&] { return answered - answeredBefore >= 640; });
    const double cpu = cpuSeconds(pid) - cpuBefore;
    const int served = answered - answeredBefore;
    stop = true;
    attack.join();
    ASSERT_GT(served, 0) << "the service answered none of the clients";
    // A request refused on its bytes costs the service about half a millisecond; parsing 64 KiB
    // of attributes took it over a hundred.
    const double msEach = 1000.0 * cpu / served;
    EXPECT_LT(msEach, 10.0) << "ms of the service's CPU for each of " << served << " requests";
    EXPECT_EQ(ask("<r/>"), answer);
    stopStatusServer();
    EXPECT_TRUE(within(30, gone));
}

// A client that resets its connection instead of reading the reply makes the write to it fail:
// that ends its own connection, not the service.
TEST_F(StatusService, AClientThatResetsDoesNotEndTheService) {
    startServing("");
    const int pid = servicePid();
    const int fd = connectWithoutWaiting();
    pollfd connected{fd, POLLOUT, 0};
    ASSERT_EQ(::poll(&connected, 1, 10000), 1);
    ASSERT_EQ(::send(fd, "<r/>", 4, MSG_NOSIGNAL), 4);
    const struct linger reset = {1, 0};
    ASSERT_EQ(::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset), 0);
    ::close(fd);
    EXPECT_EQ(ask("<r/>"), zeroed);
    EXPECT_EQ(servicePid(), pid);
}

TEST_F(StatusService, PortTakenByAnotherProgramLeavesTheRunGoingOn) {
    testutil::Background other({"/usr/bin/python3", "-c",
                                "import socket, time\n"
                                "s = socket.socket()\n"
                                "s.bind(('0.0.0.0', 10108))\n"
                                "s.listen(5)\n"
                                "print('listening', flush=True)\n"
                                "time.sleep(3600)\n"});
    ASSERT_EQ(other.readLine(), "listening");
    const std::string log = start("");
    EXPECT_NE(log.find("Server for reporting status run OK: pid="), std::string::npos) << log;
    EXPECT_TRUE(within(30, [] { return lockprobe::fromOutside(1) == "free"; })) << "the service did not give up";
    EXPECT_EQ(::kill(other.pid(), 0), 0) << "the other program keeps its port";
}

// The status query of the real program over the same record, and its stop of the service.
TEST_F(StatusService, QueryStatusReportsTheRecordAndStopsAFinishedService) {
    const std::string notRunning = "\nCorvane Products Installer is not running.\n\n";
    const auto query = [] {
        return testutil::run({VN_VANTRELL_BIN, "--query-status"},
                             {{"LANG", "C"}, {"LC_ALL", testutil::unset}, {"VANTRELL_STATUS_COOKIE", testutil::unset}});
    };
    testutil::RunResult r = query();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, notRunning);

    startServing("");
    Progress().stage(2, 3);
    r = query();
    EXPECT_EQ(r.out, notRunning + "Overall progress: 2/4: - Resolving package\nCurrent step: 0/3: - \n");
    EXPECT_NE(servicePid(), 0) << "a running installation keeps its service";

    Progress().finish();
    r = query();
    EXPECT_EQ(r.out, notRunning + "Vantrell finished. \n\nOverall progress: 2/4: - Resolving package\n"
                                  "Current step: 0/3: - \n");
    EXPECT_TRUE(within(30, gone)) << "the finished record did not stop the service";
    EXPECT_FALSE(segmentExists());
}

// A run that starts is not the end of the run before it. After a failed installation its
// service lingers with the failure; the next installation waits for its catalogue, and a status
// query meanwhile shows no failure and leaves that run's service answering.
TEST_F(StatusService, ANewRunShowsNothingOfThePreviousRunsEnd) {
    testutil::TempDir source;
    testutil::writeFile(source / "products.inf3",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vendors><vendor><products/></vendor></vendors>\n");
    const std::map<std::string, std::string> env{{"LANG", "C"},
                                                 {"LC_ALL", testutil::unset},
                                                 {"VANTRELL_STATUS_COOKIE", testutil::unset},
                                                 {"HTTP_PROXY", testutil::unset},
                                                 {"http_proxy", testutil::unset}};
    const auto install = [&](const std::string& catalogue) {
        return testutil::run({VN_VANTRELL_BIN, "--source", catalogue, "--select-product-id", "nosuch",
                              "--select-release-latest", "--install-everything"},
                             env);
    };
    const std::string failure = "There is no product with ID nosuch";
    const testutil::RunResult failed = install(source / "products.inf3");
    ASSERT_EQ(failed.status, 1) << failed.out << failed.err;
    ASSERT_NE(failed.out.find(failure), std::string::npos) << failed.out;
    ASSERT_NE(servicePid(), 0) << "the failed installation left no service";

    // The catalogue comes 3 s after the run asked for it.
    testutil::HttpServer slow(source.path(), {"--answer-at", "products.inf3=3"});
    testutil::ChildTask next([&] {
        const testutil::RunResult r = install(slow.url("products.inf3"));
        return std::to_string(r.status) + " " + r.out;
    });
    ASSERT_TRUE(within(20, [&] { return !slow.requestedPaths().empty(); })) << "the next run asked for nothing";
    const testutil::RunResult query = testutil::run({VN_VANTRELL_BIN, "--query-status"}, env);
    EXPECT_EQ(query.status, 0) << query.err;
    EXPECT_EQ(query.out.find("Vantrell failed"), std::string::npos) << query.out;
    EXPECT_EQ(query.out.find("finished"), std::string::npos) << query.out;
    const std::string reply = ask("<r/>");
    EXPECT_EQ(reply.rfind("<progress><stage stage=\"0\"", 0), 0u) << reply;

    const std::string ended = next.result();
    EXPECT_EQ(ended.rfind("1 ", 0), 0u) << ended;
    EXPECT_NE(ended.find(failure), std::string::npos) << ended;
}

}  // namespace
