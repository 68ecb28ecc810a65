// What a request costs the serving loop: waits of the kernel, and memory of the heap and of the
// connections' blocks. The calls of epoll_wait and madvise made by this test program are
// counted, as the kernel sees them, by definitions of them that the program's own calls reach
// before the C library's; the one of syscall can also have the kernel refuse process_madvise or
// answer it short.
#include <dlfcn.h>
#include <malloc.h>
#include <sys/epoll.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>
#include <string>

#include "support/RawHttpClient.h"
#include "support/TestUtil.h"
#include "webui/HttpdHarness.h"
#include "webui/httpd/httpd.h"
#include "webui/httpd/parse_http_request.h"
#include "webui/httpd/serving_loop.h"
#include "webui/httpd/streams.h"

namespace {

std::atomic<long> epollWaits{0};

// The calls of madvise(MADV_DONTNEED) and process_madvise(MADV_DONTNEED) of the program (the C
// library's own calls inside it are not seen), those of process_madvise among them, and the pages
// they named that were not in memory.
struct DroppedPages {
    std::atomic<long> calls{0};
    std::atomic<long> processCalls{0};
    std::atomic<long> pagesNotInMemory{0};
    void reset() {
        calls = 0;
        processCalls = 0;
        pagesNotInMemory = 0;
    }
};
DroppedPages madvised;

// How the program's process_madvise(MADV_DONTNEED) is answered: by the kernel; refused, as a
// kernel before 6.13 (or a sandbox) refuses it; or short of its ranges, as a kernel answers
// that stopped at an error after the first of them: it drops the ranges up to the first page
// of the first one that spans more, and answers the bytes of what it dropped.
enum class ProcessAdvice { ByTheKernel, Refused, Short };
std::atomic<ProcessAdvice> processAdvice{ProcessAdvice::ByTheKernel};
// Short answers that ended inside a range.
std::atomic<long> cutsInsideARange{0};
// The program's calls of process_madvise(MADV_DONTNEED), never reset.
std::atomic<long> processAdviceAsks{0};

// The calls of malloc_trim of the program: the serving loop gives the heap back with it, and
// with nothing else. The first ones are kept with their time.
using Clock = std::chrono::steady_clock;
std::atomic<long> heapTrims{0};
Clock::time_point heapTrimTimes[64];

}  // namespace

extern "C" int malloc_trim(size_t pad) {
    using trim_function = int (*)(size_t);
    static const trim_function next = reinterpret_cast<trim_function>(::dlsym(RTLD_NEXT, "malloc_trim"));
    const long n = heapTrims.load();
    if (n < 64) heapTrimTimes[n] = Clock::now();
    ++heapTrims;
    return next(pad);
}

extern "C" int epoll_wait(int epfd, epoll_event* events, int maxevents, int timeout) {
    using wait_function = int (*)(int, epoll_event*, int, int);
    static const wait_function next = reinterpret_cast<wait_function>(::dlsym(RTLD_NEXT, "epoll_wait"));
    ++epollWaits;
    return next(epfd, events, maxevents, timeout);
}

namespace {

void countPagesNotInMemory(void* address, size_t length) {
    static const size_t pageBytes = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((length + pageBytes - 1) / pageBytes);
    if (::mincore(address, length, resident.data()) == 0)
        for (unsigned char r : resident) madvised.pagesNotInMemory += (r & 1) ? 0 : 1;
}

}  // namespace

extern "C" int madvise(void* address, size_t length, int advice) {
    using madvise_function = int (*)(void*, size_t, int);
    static const madvise_function next = reinterpret_cast<madvise_function>(::dlsym(RTLD_NEXT, "madvise"));
    if (advice == MADV_DONTNEED) {
        countPagesNotInMemory(address, length);
        ++madvised.calls;
    }
    return next(address, length, advice);
}

namespace {

// The kernel's madvise, unseen by the count of the program's calls.
int kernelMadvise(void* address, size_t length, int advice) {
    using madvise_function = int (*)(void*, size_t, int);
    static const madvise_function next = reinterpret_cast<madvise_function>(::dlsym(RTLD_NEXT, "madvise"));
    return next(address, length, advice);
}

long answerShort(const iovec* ranges, long count) {
    static const size_t pageBytes = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    long dropped = 0;
    for (long i = 0; i < count; ++i) {
        const bool cut = ranges[i].iov_len > pageBytes;
        const size_t bytes = cut ? pageBytes : ranges[i].iov_len;
        countPagesNotInMemory(ranges[i].iov_base, bytes);
        if (kernelMadvise(ranges[i].iov_base, bytes, MADV_DONTNEED) != 0) break;
        dropped += static_cast<long>(bytes);
        if (cut) {
            ++cutsInsideARange;
            break;
        }
    }
    if (dropped > 0) return dropped;
    errno = EINVAL;
    return -1;
}

}  // namespace

// The serving loop asks the kernel for process_madvise by its number.
extern "C" long syscall(long number, ...) {
    using syscall_function = long (*)(long, ...);
    static const syscall_function next = reinterpret_cast<syscall_function>(::dlsym(RTLD_NEXT, "syscall"));
    // As the C library's own syscall does: six arguments, whatever the call takes.
    va_list arguments;
    va_start(arguments, number);
    long a[6];
    for (long& v : a) v = va_arg(arguments, long);
    va_end(arguments);
    if (number == SYS_process_madvise && a[3] == MADV_DONTNEED) {
        const iovec* ranges = reinterpret_cast<const iovec*>(a[1]);
        ++madvised.calls;
        ++madvised.processCalls;
        ++processAdviceAsks;
        switch (processAdvice.load()) {
        case ProcessAdvice::Refused:
            errno = EINVAL;
            return -1;
        case ProcessAdvice::Short:
            return answerShort(ranges, a[2]);
        case ProcessAdvice::ByTheKernel:
            break;
        }
        for (long i = 0; i < a[2]; ++i) countPagesNotInMemory(ranges[i].iov_base, ranges[i].iov_len);
    }
    return next(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

namespace {

using httpdtest::PolledServer;

const char pageAnswer[] = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nbody";

// A page that says its own length, so the connection stays for the next request.
void pageOfKnownLength(vnhttpd::page_request* req) {
    if (req->flags & vnhttpd::PAGE_CLOSING) return;
    vnhttpd::page_printf(req, "%s", pageAnswer);
    req->flags |= vnhttpd::PAGE_LAST | vnhttpd::PAGE_KNOWN_LENGTH;
}

// A kept-alive request for a page takes two passes: the one that reads and parses it, and the
// next, which calls the page and sends its answer. The second waits for nothing, and the
// question whether the directory's password file is still missing, asked after the first pass
// has read its requests, looks at the wait's events for it: one wait for the kernel, not two.
// So a request costs two waits, where a look of its own for the password file made it three.
TEST(HttpdCosts, AKeptAliveRequestForAPageCostsTwoWaits) {
    testutil::TempDir root;
    PolledServer server({"-ports", "0", "-root", root.path()}, vnhttpd::parse_http_request, nullptr, 200);
    vnhttpd::server_register_page(server.ctx(), "/page", pageOfKnownLength, nullptr);
    rawhttp::RawHttpClient client("127.0.0.1", server.port());
    const std::string request = "GET /page HTTP/1.1\r\nHost: test\r\n\r\n";
    auto ask = [&] {
        client.send(request);
        return client.readBytes(sizeof pageAnswer - 1);
    };
    // The first request finds the password file missing, which the worker remembers.
    ASSERT_EQ(ask(), pageAnswer);
    const int requests = 200;
    const long before = epollWaits.load();
    for (int i = 0; i < requests; ++i) ASSERT_EQ(ask(), pageAnswer) << "request " << i;
    const long waits = epollWaits.load() - before;
    // A wait that ends by its time limit (200 ms: a slow machine) costs one more now and then.
    EXPECT_LT(waits, requests * 5 / 2) << "waits for " << requests << " requests";
    // Every request is waited for at least once: the count sees the loop's waits.
    EXPECT_GE(waits, requests) << "waits for " << requests << " requests";
}

// Files come and go in the watched directories (a temporary directory) while no request comes:
// the server's wait ends for the first change only, not for each.
TEST(HttpdCosts, ChangesInTheWatchedDirectoriesDoNotEndEveryWait) {
    testutil::TempDir root;
    PolledServer server({"-ports", "0", "-root", root.path()}, vnhttpd::parse_http_request, nullptr, 200);
    vnhttpd::server_register_page(server.ctx(), "/page", pageOfKnownLength, nullptr);
    rawhttp::RawHttpClient client("127.0.0.1", server.port());
    client.send("GET /page HTTP/1.1\r\nHost: test\r\n\r\n");
    ASSERT_EQ(client.readBytes(sizeof pageAnswer - 1), pageAnswer);
    const long before = epollWaits.load();
    for (int i = 0; i < 100; ++i) {
        const std::string name = root / ("other" + std::to_string(i));
        testutil::writeFile(name, "x");
        ASSERT_EQ(::unlink(name.c_str()), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_LT(epollWaits.load() - before, 10);
}

// Heap bytes in use in the whole program.
size_t heapInUse() {
    const struct mallinfo2 m = ::mallinfo2();
    return m.uordblks + m.hblkhd;
}

// A connection's request takes nothing large from the heap: its buffers, the path of the file
// included, are in the connection's own block of memory, which costs only the pages it touches.
// A megabyte taken from the heap for each connection made it grow and shrink with each of them.
TEST(HttpdCosts, AConnectionTakesNoBufferFromTheHeap) {
    testutil::TempDir root;
    PolledServer server({"-ports", "0", "-root", root.path()}, vnhttpd::parse_http_request);
    vnhttpd::server_register_page(server.ctx(), "/page", pageOfKnownLength, nullptr);
    const size_t before = heapInUse();
    rawhttp::RawHttpClient client("127.0.0.1", server.port());
    client.send("GET /page HTTP/1.1\r\nHost: test\r\n\r\n");
    ASSERT_EQ(client.readBytes(sizeof pageAnswer - 1), pageAnswer);
    // The connection is kept for the next request, with all it holds.
    EXPECT_LT(heapInUse() - before, 256u * 1024);
}

// Whether the kernel gives back pages of this process for it through process_madvise, all
// ranges in one call (Linux 6.13 on), asked directly of the kernel.
bool kernelDropsManyRangesInOneCall() {
    const int self = static_cast<int>(::syscall(SYS_pidfd_open, ::getpid(), 0));
    if (self < 0) return false;
    char* page = static_cast<char*>(::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    bool takes = false;
    if (page != MAP_FAILED) {
        page[0] = 1;
        iovec range = {page, 4096};
        takes = ::syscall(SYS_process_madvise, self, &range, 1, MADV_DONTNEED, 0) == 4096;
        ::munmap(page, 4096);
    }
    ::close(self);
    return takes;
}

// Blocks the workers keep for their next connections.
size_t spareBlocks(vnhttpd::server_context* ctx) {
    size_t blocks = 0;
    for (vnhttpd::worker* w : ctx->workers) blocks += w->spare_blocks.size();
    return blocks;
}

// Pages in memory of the blocks the workers keep for their next connections (their records and
// buffers, where a connection's data went).
size_t sparePagesInMemory(vnhttpd::server_context* ctx) {
    const size_t pageBytes = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t span = 3 * vnhttpd::IO_BUFFER_SIZE;
    std::vector<unsigned char> resident(span / pageBytes);
    size_t pages = 0;
    for (vnhttpd::worker* w : ctx->workers)
        for (void* block : w->spare_blocks) {
            if (::mincore(block, span, resident.data()) != 0) return static_cast<size_t>(-1);
            for (unsigned char r : resident) pages += r & 1;
        }
    return pages;
}

// The blocks of ended connections keep the pages their data touched while the server is busy,
// for the next connections; once the load has ended they are given back to the system, also
// while kept-alive connections that have had their answers stay open, however many (a browser
// keeps up to six, two browsers twelve). So is the heap (which this in-process server shares
// with the test, and which is not looked at here). The give-back drops only pages that are in
// memory: the end of each connection has dropped the others of its block already, and a look
// at them costs the kernel its walk of 3 MiB. A call of the kernel costs more than the pages it
// drops: where the kernel takes all ranges in one call, a give-back makes one.
TEST(HttpdCosts, EndedConnectionsLeaveNoPagesWithTheServerOnceTheLoadHasEnded) {
    const bool oneCall = kernelDropsManyRangesInOneCall();
    testutil::TempDir root;
    // The load is short and the test waits for its end: a short quiet spell will do.
    vnhttpd::server_limits limits;
    limits.give_back_quiet_ms = 1000;
    limits.give_back_every_ms = 2000;
    PolledServer server({"-ports", "0", "-root", root.path()}, vnhttpd::parse_http_request, &limits);
    vnhttpd::server_register_page(server.ctx(), "/page", pageOfKnownLength, nullptr);
    const std::string request = "GET /page HTTP/1.1\r\nHost: test\r\n\r\n";
    for (const int held : {0, 1, 9, 12}) {
        SCOPED_TRACE(std::to_string(held) + " kept-alive connections open");
        std::vector<std::unique_ptr<rawhttp::RawHttpClient>> open;
        for (int i = 0; i < held; ++i) {
            open.emplace_back(new rawhttp::RawHttpClient("127.0.0.1", server.port()));
            open.back()->send(request);
            ASSERT_EQ(open.back()->readBytes(sizeof pageAnswer - 1), pageAnswer);
        }
        // The give-back comes once no connection has come or ended for a while, and the look
        // begins once the blocks of the ended ones are back with the worker: a test that was
        // held up longer than that (a loaded machine) tries again.
        size_t pages = 0;
        long trimsBefore = 0;
        for (int attempt = 0; attempt < 5 && pages == 0; ++attempt) {
            {
                std::vector<std::unique_ptr<rawhttp::RawHttpClient>> clients;
                for (int i = 0; i < 8; ++i) {
                    clients.emplace_back(new rawhttp::RawHttpClient("127.0.0.1", server.port()));
                    clients.back()->send(request);
                    ASSERT_EQ(clients.back()->readBytes(sizeof pageAnswer - 1), pageAnswer);
                }
            }
            ASSERT_TRUE(testutil::waitUntil(
                [&] { return server.connections() == held && spareBlocks(server.ctx()) >= 8; }, 10));
            madvised.reset();
            trimsBefore = heapTrims.load();
            pages = sparePagesInMemory(server.ctx());
        }
        ASSERT_GT(pages, 0u) << "the pages were given back before the test could look";
        EXPECT_TRUE(testutil::waitUntil([&] { return sparePagesInMemory(server.ctx()) == 0; }, 30))
            << sparePagesInMemory(server.ctx()) << " pages in memory";
        EXPECT_GT(madvised.calls.load(), 0);
        EXPECT_EQ(madvised.pagesNotInMemory.load(), 0) << "pages not in memory dropped by " << madvised.calls.load()
                                                       << " calls";
        // Each give-back trims the heap once, after its pages.
        if (oneCall) {
            EXPECT_TRUE(testutil::waitUntil([&] { return heapTrims.load() > trimsBefore; }, 30));
            EXPECT_LE(madvised.calls.load(), heapTrims.load() - trimsBefore)
                << madvised.calls.load() << " calls for " << pages << " pages in " << spareBlocks(server.ctx())
                << " blocks";
        }
        for (auto& c : open) {
            c->send(request);
            EXPECT_EQ(c->readBytes(sizeof pageAnswer - 1), pageAnswer) << "the kept-alive connection is served";
        }
    }
}

// What a give-back asked of the kernel and left in memory, once a load of eight connections (each
// with a request of a few pages) has ended and their blocks are spare; or why there was none.
std::string giveBackAfterALoad(PolledServer& server) {
    const std::string request =
        "GET /page HTTP/1.1\r\nHost: test\r\nX-Padding: " + std::string(10000, 'p') + "\r\n\r\n";
    size_t pages = 0;
    long trimsBefore = 0;
    // As in the test above: a test held up past the quiet spell tries again.
    for (int attempt = 0; attempt < 5 && pages == 0; ++attempt) {
        {
            std::vector<std::unique_ptr<rawhttp::RawHttpClient>> clients;
            for (int i = 0; i < 8; ++i) {
                clients.emplace_back(new rawhttp::RawHttpClient("127.0.0.1", server.port()));
                clients.back()->send(request);
                if (clients.back()->readBytes(sizeof pageAnswer - 1) != pageAnswer) return "no answer";
            }
        }
        if (!testutil::waitUntil([&] { return server.connections() == 0 && spareBlocks(server.ctx()) >= 8; }, 10))
            return "the connections did not end";
        madvised.reset();
        cutsInsideARange = 0;
        trimsBefore = heapTrims.load();
        pages = sparePagesInMemory(server.ctx());
    }
    if (pages == 0) return "the pages were given back before the test could look";
    if (!testutil::waitUntil([&] { return heapTrims.load() > trimsBefore; }, 30)) return "nothing given back";
    const long madviseCalls = madvised.calls.load() - madvised.processCalls.load();
    return std::string("cut inside a range ") + (cutsInsideARange.load() > 0 ? "yes" : "no") + ", madvise calls " +
           (madviseCalls > 0 ? "some" : "none") + ", pages left in memory " +
           std::to_string(sparePagesInMemory(server.ctx())) + ", pages not in memory named " +
           std::to_string(madvised.pagesNotInMemory.load());
}

// Where the kernel refuses process_madvise, each range goes by madvise of its own, and the
// refusal is remembered: no later give-back asks again. Where it answers short, the ranges from
// where it stopped go by madvise, the one it stopped in from that very page (a page dropped
// twice would be named while not in memory); and every give-back asks again. Either way the
// give-back leaves no page in memory. Each case runs in a child: the refusal is remembered for
// the rest of the process.
TEST(HttpdCosts, AGiveBackThatTheKernelRefusesOrAnswersShortGoesOnByMadvise) {
    struct Row {
        const char* label;
        ProcessAdvice advice;
        std::string expected;
    };
    const std::string allGone = ", madvise calls some, pages left in memory 0, pages not in memory named 0\n";
    const Row rows[] = {
        {"refused", ProcessAdvice::Refused,
         "cut inside a range no" + allGone + "cut inside a range no" + allGone + "process_madvise asked once\n"},
        {"answered short", ProcessAdvice::Short,
         "cut inside a range yes" + allGone + "cut inside a range yes" + allGone +
             "process_madvise asked at every give-back\n"},
    };
    testutil::TempDir root;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const std::string outcome = testutil::inChild([&] {
            processAdvice = row.advice;
            const long asksBefore = processAdviceAsks.load();
            const long trimsBefore = heapTrims.load();
            vnhttpd::server_limits limits;
            limits.give_back_quiet_ms = 1000;
            limits.give_back_every_ms = 1000;
            PolledServer server({"-ports", "0", "-root", root.path()}, vnhttpd::parse_http_request, &limits);
            vnhttpd::server_register_page(server.ctx(), "/page", pageOfKnownLength, nullptr);
            std::string rounds;
            for (int round = 0; round < 2; ++round) rounds += giveBackAfterALoad(server) + "\n";
            // A round that was held up past the quiet spell had a give-back more.
            const long asks = processAdviceAsks.load() - asksBefore;
            const long giveBacks = heapTrims.load() - trimsBefore;
            if (asks == 1) return rounds + "process_madvise asked once\n";
            if (asks == giveBacks) return rounds + "process_madvise asked at every give-back\n";
            return rounds + "process_madvise asked " + std::to_string(asks) + " times in " +
                   std::to_string(giveBacks) + " give-backs\n";
        });
        EXPECT_EQ(outcome, row.expected);
    }
}

double secondsSince(Clock::time_point then) { return std::chrono::duration<double>(Clock::now() - then).count(); }

// The progress page asks its server one second after each answer, and the answer ends its
// connection; a burst of connections comes in waves a second or two apart, beside an
// administrator's kept-alive connection that asks again and again. Each poll and each wave takes
// the memory the last one left: it is given back once they have ended, not between two polls
// or two waves, where it would be taken again at once.
TEST(HttpdCosts, APagesPollsAndABurstsWavesKeepTheirMemoryUntilTheyHaveEnded) {
    const int64_t quietMs = vnhttpd::server_limits().give_back_quiet_ms;
    testutil::TempDir root;
    PolledServer server({"-ports", "0", "-root", root.path()}, vnhttpd::parse_http_request);
    vnhttpd::server_register_page(server.ctx(), "/page", pageOfKnownLength, nullptr);
    const std::string request = "GET /page HTTP/1.1\r\nHost: test\r\n\r\n";
    rawhttp::RawHttpClient administrator("127.0.0.1", server.port());
    const auto ask = [&](rawhttp::RawHttpClient& c) {
        c.send(request);
        return c.readBytes(sizeof pageAnswer - 1) == pageAnswer;
    };
    ASSERT_TRUE(ask(administrator));
    // The client's longest pause between two connections coming or ending. The server sees no
    // longer one unless it is held up itself, and then it gives nothing back either: a round in
    // which the client was held up for most of the quiet spell (a loaded machine) is tried again.
    double longest = 0;
    long trims = 0, atLoadEnd = 0;
    for (int attempt = 0; attempt < 3 && (attempt == 0 || longest * 1000 >= quietMs - 1000); ++attempt) {
        const long before = heapTrims.load();
        longest = 0;
        Clock::time_point last = Clock::now();
        const auto changed = [&] {
            longest = std::max(longest, secondsSince(last));
            last = Clock::now();
        };
        for (int poll = 0; poll < 4; ++poll) {
            {
                rawhttp::RawHttpClient page("127.0.0.1", server.port());
                changed();
                ASSERT_TRUE(ask(page));
            }
            changed();
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        for (const double pause : {1.0, 2.0, 1.5}) {
            {
                std::vector<std::unique_ptr<rawhttp::RawHttpClient>> wave;
                for (int i = 0; i < 16; ++i) wave.emplace_back(new rawhttp::RawHttpClient("127.0.0.1", server.port()));
                changed();
                for (auto& c : wave) c->send(request);
                for (auto& c : wave) ASSERT_EQ(c->readBytes(sizeof pageAnswer - 1), pageAnswer);
            }
            changed();
            const Clock::time_point waveEnded = Clock::now();
            while (secondsSince(waveEnded) < pause) {
                ASSERT_TRUE(ask(administrator));
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        }
        atLoadEnd = heapTrims.load();
        trims = atLoadEnd - before;
    }
    ASSERT_LT(longest * 1000, quietMs - 1000) << "the client was held up in every round";
    EXPECT_EQ(trims, 0) << "memory given back during the load";
    // Once the load has ended, it is.
    EXPECT_TRUE(testutil::waitUntil([&] { return heapTrims.load() > atLoadEnd; }, 30)) << "nothing given back";
    EXPECT_TRUE(testutil::waitUntil([&] { return sparePagesInMemory(server.ctx()) == 0; }, 30))
        << sparePagesInMemory(server.ctx()) << " pages in memory";
    EXPECT_TRUE(ask(administrator)) << "the administrator's connection is served";
}

// Connections that come just more rarely than the quiet spell (a probe of a monitor) would have
// the worker give back after each of them, and take it again with the next: it gives back no
// more often than its bound. Here connections come every quarter of a second, a quiet spell is
// a tenth, and the bound a second.
TEST(HttpdCosts, GiveBacksComeNoMoreOftenThanTheirBound) {
    vnhttpd::server_limits limits;
    limits.give_back_quiet_ms = 100;
    limits.give_back_every_ms = 1000;
    const auto quiet = std::chrono::milliseconds(limits.give_back_quiet_ms);
    testutil::TempDir root;
    PolledServer server({"-ports", "0", "-root", root.path()}, vnhttpd::parse_http_request, &limits);
    vnhttpd::server_register_page(server.ctx(), "/page", pageOfKnownLength, nullptr);
    const std::string request = "GET /page HTTP/1.1\r\nHost: test\r\n\r\n";
    const long first = heapTrims.load();
    // The client's pauses between a connection's end and the next one's start.
    std::vector<std::pair<Clock::time_point, Clock::time_point>> pauses;
    const auto trimAt = [&](long k) { return heapTrimTimes[first + k]; };
    // Whether a pause well longer than the quiet spell lay between two give-backs: one after
    // each quiet spell would have come within it.
    const auto boundHeldOneBack = [&] {
        const long trims = std::min(heapTrims.load(), 64L) - first;
        for (long k = 0; k + 1 < trims; ++k)
            for (const auto& p : pauses)
                if (p.first > trimAt(k) && p.second - p.first > 2 * quiet && p.second < trimAt(k + 1)) return true;
        return false;
    };
    const Clock::time_point start = Clock::now();
    while (!boundHeldOneBack() && Clock::now() - start < std::chrono::seconds(60) && heapTrims.load() < 60) {
        {
            rawhttp::RawHttpClient client("127.0.0.1", server.port());
            if (!pauses.empty()) pauses.back().second = Clock::now();
            client.send(request);
            ASSERT_EQ(client.readBytes(sizeof pageAnswer - 1), pageAnswer);
        }
        const Clock::time_point ended = Clock::now();
        pauses.emplace_back(ended, ended);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    EXPECT_TRUE(boundHeldOneBack()) << heapTrims.load() - first << " give-backs, " << pauses.size()
                                    << " connections";
    const long trims = std::min(heapTrims.load(), 64L) - first;
    for (long k = 0; k + 1 < trims; ++k)
        EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(trimAt(k + 1) - trimAt(k)).count(),
                  limits.give_back_every_ms - 10)
            << "ms between give-backs " << k << " and " << k + 1;
}

}  // namespace
