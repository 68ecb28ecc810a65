// The real program in web mode over TLS against clients of a handful of addresses that hold its
// connections: 10 addresses with 30 connections each, held as slow readers, as idle kept-alive
// connections, stopped in the middle of the ClientHello, or stopped in the middle of a request
// head. Another client is answered at once while they hold, and while they reconnect as fast as
// they are dropped; the real time limits (10 s) drop the ones that only hold; no refusal reaches
// the terminal. Clients in the middle of a request or of its answer are never cut off to make
// room, and many addresses with one connection each do not keep another client out.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/RawHttpClient.h"
#include "support/TestUtil.h"
#include "webui/HttpdHarness.h"
#include "webui/WebWizardHarness.h"

namespace {

using httpdtest::Owned;
using httpdtest::RecordClient;
using httpdtest::wholeAnswer;
using rawhttp::connectTcp;
using webwizard::contains;
using webwizard::WizardProgram;
using Clock = std::chrono::steady_clock;

const std::string styleSheetRequest = "GET /css/style.css HTTP/1.1\r\nHost: x\r\n\r\n";

double elapsedSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The ways a client holds a connection without using it.
enum class Hold { SlowReader, IdleKeptAlive, HalfClientHello, HalfHead };

const char* nameOf(Hold h) {
    switch (h) {
    case Hold::SlowReader: return "slow readers";
    case Hold::IdleKeptAlive: return "idle kept-alive connections";
    case Hold::HalfClientHello: return "TLS stopped mid-ClientHello";
    case Hold::HalfHead: return "HTTP stopped mid-head";
    }
    return "?";
}


// The client ports of the server's connections in TCP state `state` (as the namespace's socket
// tables write it).
std::set<int> clientPortsInState(const std::string& wanted) {
    std::set<int> ports;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::istringstream lines(testutil::readFile(table));
        std::string line;
        std::getline(lines, line);  // the titles
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            const auto portOf = [](const std::string& address) {
                return std::stoi(address.substr(address.rfind(':') + 1), nullptr, 16);
            };
            if (state == wanted && portOf(local) == webwizard::port) ports.insert(portOf(remote));
        }
    }
    return ports;
}

// The client ports of the connections the server holds open (its end established). A client
// cannot see for itself that the server ended a connection whose answers it does not read: the
// end waits behind those answers.
std::set<int> heldClientPorts() { return clientPortsInState("01"); }

// How many connections the clients have closed and the server has not yet let go (CLOSE_WAIT):
// each still takes a place until the server's next look at it.
int closedButHeld() { return static_cast<int>(clientPortsInState("08").size()); }

int localPortOf(int fd) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
}

// One connection held one way from one address.
class Holder {
public:
    // Null when the server refused or ended the connection while it was made.
    static std::unique_ptr<Holder> open(SSL_CTX* tls, Hold how, const std::string& from, const std::string& hello) {
        std::unique_ptr<Holder> h(new Holder);
        try {
            if (how == Hold::HalfClientHello) {
                h->plain = connectTcp("127.0.0.1", webwizard::port, from);
                h->port = localPortOf(h->plain);
                if (::send(h->plain, hello.data(), 40, MSG_NOSIGNAL) != 40) return nullptr;
                return h;
            }
            // A slow reader's small window keeps its answers in the server.
            const int fd = connectTcp("127.0.0.1", webwizard::port, from, how == Hold::SlowReader ? 4096 : 0);
            h->port = localPortOf(fd);
            h->tls.reset(new RecordClient(tls, fd, true));
            if (how == Hold::SlowReader) {
                std::string requests;
                for (int i = 0; i < 8; ++i) requests += h->tls->seal(styleSheetRequest);
                h->tls->sendAll(requests);
            } else if (how == Hold::IdleKeptAlive) {
                h->tls->sendAll(h->tls->seal(styleSheetRequest));
                if (!wholeAnswer(h->tls->readUntil(wholeAnswer))) return nullptr;
            } else {
                h->tls->sendAll(h->tls->seal("GET / HTTP/1.1\r\nHost: x\r\n"));
            }
        } catch (const std::exception&) {
            return nullptr;
        }
        return h;
    }
    ~Holder() {
        if (plain >= 0) ::close(plain);
    }
    // The server has ended the connection (`held`: heldClientPorts()).
    bool ended(const std::set<int>& held) const { return held.count(port) == 0; }

private:
    Holder() = default;
    std::unique_ptr<RecordClient> tls;
    int plain = -1;
    int port = 0;
};

// 30 connections from each of the addresses 127.0.0.<first> .. <first + 9>.
std::vector<std::string> handfulOfAddresses(int first) {
    std::vector<std::string> addresses;
    for (int i = 0; i < 300; ++i) addresses.push_back("127.0.0." + std::to_string(first + i % 10));
    return addresses;
}

// One connection from each of `n` addresses of 127.1.0.0/16.
std::vector<std::string> manyAddresses(int n) {
    std::vector<std::string> addresses;
    for (int i = 0; i < n; ++i) addresses.push_back("127.1." + std::to_string(i / 200) + "." + std::to_string(1 + i % 200));
    return addresses;
}

// A connection from each of `addresses`, held one way; with `reconnect`, a thread makes each
// dropped one again at once.
class Flood {
public:
    Flood(SSL_CTX* tls, Hold how, std::vector<std::string> from, const std::string& hello)
        : tls(tls), how(how), hello(hello), addresses(std::move(from)) {
        for (const std::string& address : addresses) holders.push_back(Holder::open(tls, how, address, hello));
    }
    ~Flood() { stop(); }
    // Every 100 ms, up to 10 of the dropped ones: a refused connection is dropped at once, and
    // making them all again in a loop would only measure how fast the machine refuses.
    void reconnect() {
        thread = std::thread([this] {
            while (!stopping.load()) {
                int opened = 0;
                const std::set<int> open = heldClientPorts();
                for (size_t i = 0; i < holders.size() && opened < 10 && !stopping.load(); ++i) {
                    if (holders[i] && !holders[i]->ended(open)) continue;
                    holders[i] = Holder::open(tls, how, addresses[i], hello);
                    ++opened;
                    ++made;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    void stop() {
        stopping.store(true);
        if (thread.joinable()) thread.join();
    }
    int held() const {
        const std::set<int> open = heldClientPorts();
        int n = 0;
        for (const auto& h : holders) n += h && !h->ended(open);
        return n;
    }
    std::atomic<long> made{0};

private:
    SSL_CTX* tls;
    Hold how;
    std::string hello;
    std::vector<std::string> addresses;
    std::vector<std::unique_ptr<Holder>> holders;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

class WebHeldConnections : public ::testing::Test {
protected:
    void SetUp() override {
        host.prepare();
        ASSERT_FALSE(HasFatalFailure());
        // Small socket buffers, so that a client that reads nothing holds its answers in the
        // server rather than in the kernel.
        httpdtest::smallSocketBuffers();
        program.reset(new WizardProgram({"--web-interface", "--with-ssl", "--disable-browser", "--source",
                                         host.sourceUrl(), "--target", target.path()},
                                        {}, directory.path()));
        const std::string shown = program->waitForAddress(60);
        ASSERT_TRUE(contains(shown, "https://") && contains(shown, ":8447/")) << program->diagnostics();
        SSL_CTX_set_verify(tls.get(), SSL_VERIFY_NONE, nullptr);
        RecordClient first(tls.get(), connectTcp("127.0.0.1", webwizard::port), false);
        hello = first.hello();
        ASSERT_GT(hello.size(), 40u);
    }

    // How a newcomer from 127.0.0.200 fared that asks for the style sheet, and asks again on a
    // new connection each time one is refused or ended, until it is answered whole or `bound`
    // seconds have passed (a fail-safe of the test's own, far above any limit of the server).
    struct Newcomer {
        bool answered = false;
        int connections = 0;
        double seconds = 0;
    };
    // A newcomer is let in at once where the server has room or makes it, or after a few
    // refusals where a busy server has not yet read what its silent connections sent (each such
    // one then counts as a request on its way). Refused until the limits had ended connections
    // for it, it would ask on hundreds of connections.
    static void expectLetIn(const Newcomer& n) {
        EXPECT_TRUE(n.answered);
        EXPECT_LE(n.connections, 10);
    }
    // Newcomers asked one after another, and how they fared in all.
    struct Tally {
        int asked = 0;
        int connections = 0;
        int most = 0;  // connections of one newcomer
        double slowest = 0;
    };
    void askNewcomer(Tally& tally) {
        SCOPED_TRACE("newcomer " + std::to_string(tally.asked));
        const Newcomer n = newcomer();
        expectLetIn(n);
        tally.slowest = std::max(tally.slowest, n.seconds);
        tally.connections += n.connections;
        tally.most = std::max(tally.most, n.connections);
        ++tally.asked;
    }
    Newcomer newcomer(double bound = 60) {
        Newcomer n;
        const Clock::time_point start = Clock::now();
        while (!n.answered && elapsedSince(start) < bound) {
            ++n.connections;
            try {
                RecordClient c(tls.get(), connectTcp("127.0.0.1", webwizard::port, "127.0.0.200"), true);
                c.sendAll(c.seal("GET /css/style.css HTTP/1.0\r\n\r\n"));
                const std::string answer = c.readUntil(wholeAnswer);
                n.answered = answer.rfind("HTTP/1.1 200 OK\r\n", 0) == 0 && wholeAnswer(answer);
            } catch (const std::exception&) {
                // refused: asked again
            }
            if (!n.answered) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        n.seconds = elapsedSince(start);
        return n;
    }

    webwizard::WizardHost host;
    testutil::TempDir target;
    testutil::TempDir directory;
    std::unique_ptr<WizardProgram> program;
    Owned<SSL_CTX> tls{SSL_CTX_new(TLS_client_method())};
    std::string hello;
};

TEST_F(WebHeldConnections, AHandfulOfAddressesDoesNotHoldTheServer) {
    // The real time limits, watched from addresses of their own all along.
    const Clock::time_point watchedFrom = Clock::now();
    std::unique_ptr<Holder> silentHello = Holder::open(tls.get(), Hold::HalfClientHello, "127.0.0.250", hello);
    std::unique_ptr<Holder> nonReader = Holder::open(tls.get(), Hold::SlowReader, "127.0.0.251", hello);
    ASSERT_TRUE(silentHello && nonReader);
    std::atomic<double> helloEnded{0}, readerEnded{0};
    std::atomic<bool> watching{true};
    std::thread watcher([&] {
        while (watching.load() && (helloEnded.load() == 0 || readerEnded.load() == 0)) {
            const std::set<int> open = heldClientPorts();
            if (helloEnded.load() == 0 && silentHello->ended(open)) helloEnded = elapsedSince(watchedFrom);
            if (readerEnded.load() == 0 && nonReader->ended(open)) readerEnded = elapsedSince(watchedFrom);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });

    for (const Hold how : {Hold::SlowReader, Hold::IdleKeptAlive, Hold::HalfClientHello, Hold::HalfHead}) {
        SCOPED_TRACE(nameOf(how));
        // The last flood's connections are gone from the server before this one comes: on a
        // loaded machine the server may not yet have looked at all of them, and a full server
        // makes room by ending this flood's own silent connections.
        EXPECT_TRUE(httpdtest::waitFor([] { return closedButHeld() == 0; }, 30)) << closedButHeld();
        Flood flood(tls.get(), how, handfulOfAddresses(11), hello);
        const int held = flood.held();
        EXPECT_GE(held, 200);
        // Answered while they hold: a server that waited for them until its limits ended them
        // would answer only once they are gone.
        const Newcomer n = newcomer();
        expectLetIn(n);
        const int heldStill = flood.held();
        EXPECT_GE(heldStill, 200);
        std::cout << nameOf(how) << ": " << held << " held; answered on connection " << n.connections << " after "
                  << n.seconds << " s, " << heldStill << " held still\n";
    }
    // A full server ends the oldest connection that has not said what it wants for a newcomer,
    // which the silent ClientHello is soon: the limits are watched before the server is full.
    // However late a busy machine lets the server look, both end well before a minute, when
    // the silent ClientHello's whole request would be overdue.
    EXPECT_TRUE(httpdtest::waitFor([&] { return helloEnded.load() != 0 && readerEnded.load() != 0; },
                                   std::max(1.0, 40 - elapsedSince(watchedFrom))));
    // All four at once from 40 addresses, each connection made again as soon as it is dropped,
    // until the time limits have dropped the ones that only hold, and they have come again.
    std::vector<std::unique_ptr<Flood>> floods;
    int first = 21;
    for (const Hold how : {Hold::SlowReader, Hold::IdleKeptAlive, Hold::HalfClientHello, Hold::HalfHead}) {
        floods.emplace_back(new Flood(tls.get(), how, handfulOfAddresses(first), hello));
        floods.back()->reconnect();
        first += 10;
    }
    const Clock::time_point reconnecting = Clock::now();
    Tally tally;
    while (elapsedSince(reconnecting) < 11) {
        askNewcomer(tally);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    watching.store(false);
    watcher.join();
    long made = 0;
    for (auto& f : floods) {
        f->stop();
        made += f->made.load();
    }
    std::cout << "answered " << tally.asked << " times on " << tally.connections << " connections (at most "
              << tally.most << " for one) while they reconnected, the slowest after " << tally.slowest
              << " s; connections made again: " << made << "; the limits ended a silent ClientHello after "
              << helloEnded.load() << " s, an unread answer after " << readerEnded.load() << " s\n";
    EXPECT_GT(made, 0);
    // Never before the limit of 10 s. Both ended before the floods filled the server (the wait
    // above), so no newcomer's room ended the silent ClientHello; the upper bounds only keep
    // the end of a whole request's minute apart, far above the limit.
    EXPECT_GE(helloEnded.load(), 9.5);
    EXPECT_LT(helloEnded.load(), 40.0);
    EXPECT_GE(readerEnded.load(), 9.5);
    EXPECT_LT(readerEnded.load(), 40.0);

    // Refusals went to the program's log; none reached the terminal.
    const std::string terminal = program->errorOutput();
    EXPECT_FALSE(contains(terminal, "too busy")) << terminal.substr(0, 2000);
    EXPECT_TRUE(contains(testutil::readFile(webwizard::logPath), "too busy"));
}

// The whole answers at the front of `got`, by their Content-length.
int wholeAnswers(std::string got) {
    int n = 0;
    for (; wholeAnswer(got); ++n) {
        const size_t end = got.find("\r\n\r\n");
        std::string head = got.substr(0, end);
        std::transform(head.begin(), head.end(), head.begin(), ::tolower);
        got.erase(0, end + 4 + std::stoul(head.substr(head.find("\r\ncontent-length:") + 17)));
    }
    return n;
}

// Clients in the middle of a request or of its answer keep their connections however many
// newcomers come; a newcomer takes the place of a connection that has not said what it wants
// yet, so many addresses with one such connection each do not keep another client out.
TEST_F(WebHeldConnections, EstablishedClientsAreNeverCutOffAndNewcomersFindRoom) {
    const std::string from = "127.0.0.100";
    // Six kept-alive connections of one address, each after a whole request and in the middle
    // of its next head; one with a form's body on its way; one whose answers wait for it.
    std::vector<std::unique_ptr<RecordClient>> established;
    for (int i = 0; i < 6; ++i) {
        established.emplace_back(new RecordClient(tls.get(), connectTcp("127.0.0.1", webwizard::port, from), true));
        RecordClient& c = *established.back();
        c.sendAll(c.seal(styleSheetRequest));
        ASSERT_TRUE(wholeAnswer(c.readUntil(wholeAnswer)));
        c.sendAll(c.seal(styleSheetRequest.substr(0, 20)));
    }
    RecordClient posting(tls.get(), connectTcp("127.0.0.1", webwizard::port, from), true);
    const std::string form = "POST /summary.html HTTP/1.1\r\nHost: x\r\nContent-Type: "
                             "application/x-www-form-urlencoded\r\nContent-Length: 20\r\n\r\n";
    posting.sendAll(posting.seal(form + "login_locale"));
    RecordClient reading(tls.get(), connectTcp("127.0.0.1", webwizard::port, from, 4096), true);
    std::string requests;
    for (int i = 0; i < 8; ++i) requests += reading.seal(styleSheetRequest);
    reading.sendAll(requests);

    // 256 addresses with one connection each fill the server; another client still gets in.
    {
        Flood fill(tls.get(), Hold::HalfClientHello, manyAddresses(256), hello);
        // In while they hold, not once their limit has ended them.
        expectLetIn(newcomer());
        EXPECT_GE(fill.held(), 240);
    }
    int answered = 0;
    for (auto& c : established) {
        try {
            c->sendAll(c->seal(styleSheetRequest.substr(20)));
            const std::string answer = c->readUntil(wholeAnswer);
            answered += answer.rfind("HTTP/1.1 200 OK\r\n", 0) == 0 && wholeAnswer(answer);
        } catch (const std::exception&) {
            // ended by the server
        }
    }
    EXPECT_EQ(answered, 6);
    try {
        posting.sendAll(posting.seal("=en_US&login=root"));
        EXPECT_EQ(posting.readUntil("\r\n\r\n").substr(0, 9), "HTTP/1.1 ");
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the form's connection was ended: " << e.what();
    }
    EXPECT_EQ(wholeAnswers(reading.readUntil([](const std::string& got) { return wholeAnswers(got) == 8; })), 8);

    // 300 addresses with one connection each, made again as soon as they are dropped: stopped in
    // the middle of the ClientHello, or of the first request's head.
    for (const Hold how : {Hold::HalfClientHello, Hold::HalfHead}) {
        SCOPED_TRACE(nameOf(how));
        Flood flood(tls.get(), how, manyAddresses(300), hello);
        flood.reconnect();
        EXPECT_GE(flood.held(), 240);
        Tally tally;
        for (int i = 0; i < 20; ++i) {
            askNewcomer(tally);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        flood.stop();
        std::cout << nameOf(how) << " from 300 addresses: 20 answered on " << tally.connections << " connections (at most "
                  << tally.most << " for one), the slowest after " << tally.slowest
                  << " s; connections made again: " << flood.made.load() << "\n";
        EXPECT_GT(flood.made.load(), 0);
    }
}

// The program's process and every process below it.
std::vector<pid_t> processTree(pid_t top) {
    std::vector<pid_t> tree{top};
    for (size_t i = 0; i < tree.size(); ++i)
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            std::string stat;
            try {
                stat = testutil::readFile(entry.path() / "stat");
            } catch (const std::exception&) {
                continue;  // ended meanwhile
            }
            std::istringstream fields(stat.substr(stat.rfind(')') + 2));
            std::string state;
            pid_t parent = 0;
            fields >> state >> parent;
            if (parent == tree[i]) tree.push_back(std::stoi(name));
        }
    return tree;
}

// A whole request that waits in its socket because the server is busy is a request on its way:
// a newcomer to a full server takes the place of a connection that has said nothing, not of it.
// The server is held still while the request and the newcomer come, so that it meets both at once.
TEST_F(WebHeldConnections, ARequestTheServerHasNotReadYetKeepsItsConnection) {
    RecordClient waiting(tls.get(), connectTcp("127.0.0.1", webwizard::port, "127.0.0.100"), true);
    EXPECT_TRUE(httpdtest::waitFor([] { return closedButHeld() == 0; }, 10)) << closedButHeld();
    Flood fill(tls.get(), Hold::HalfHead, manyAddresses(255), hello);
    EXPECT_EQ(fill.held(), 255);
    const std::vector<pid_t> server = processTree(program->pid());
    for (const pid_t p : server) ::kill(p, SIGSTOP);
    try {
        waiting.sendAll(waiting.seal(styleSheetRequest));
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
    }
    const int newcomer = connectTcp("127.0.0.1", webwizard::port, "127.0.0.101");
    for (const pid_t p : server) ::kill(p, SIGCONT);
    try {
        const std::string answer = waiting.readUntil(wholeAnswer);
        EXPECT_EQ(answer.substr(0, 17), "HTTP/1.1 200 OK\r\n") << answer.substr(0, 200);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the waiting request's connection was ended: " << e.what();
    }
    ::close(newcomer);
}

}  // namespace
