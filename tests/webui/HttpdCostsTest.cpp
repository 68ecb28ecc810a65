// What a request costs the serving loop: waits of the kernel, and memory of the heap and of the
// connections' blocks. The calls of epoll_wait and madvise made by this test program are
// counted, as the kernel sees them, by definitions of them that the program's own calls reach
// before the C library's.
#include <dlfcn.h>
#include <malloc.h>
#include <sys/epoll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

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

// The calls of madvise(MADV_DONTNEED) of the program (the C library's own calls inside it are
// not seen), and the pages they named that were not in memory.
struct DroppedPages {
    std::atomic<long> calls{0};
    std::atomic<long> pagesNotInMemory{0};
    void reset() {
        calls = 0;
        pagesNotInMemory = 0;
    }
};
DroppedPages madvised;

}  // namespace

extern "C" int epoll_wait(int epfd, epoll_event* events, int maxevents, int timeout) {
    using wait_function = int (*)(int, epoll_event*, int, int);
    static const wait_function next = reinterpret_cast<wait_function>(::dlsym(RTLD_NEXT, "epoll_wait"));
    ++epollWaits;
    return next(epfd, events, maxevents, timeout);
}

extern "C" int madvise(void* address, size_t length, int advice) {
    using madvise_function = int (*)(void*, size_t, int);
    static const madvise_function next = reinterpret_cast<madvise_function>(::dlsym(RTLD_NEXT, "madvise"));
    if (advice == MADV_DONTNEED) {
        static const size_t pageBytes = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        std::vector<unsigned char> resident((length + pageBytes - 1) / pageBytes);
        if (::mincore(address, length, resident.data()) == 0)
            for (unsigned char r : resident) madvised.pagesNotInMemory += (r & 1) ? 0 : 1;
        ++madvised.calls;
    }
    return next(address, length, advice);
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
// while a browser keeps a connection open (a kept-alive one that has had its answer). So is the
// heap (which this in-process server shares with the test, and which is not looked at here).
// The give-back drops only pages that are in memory: the end of each connection has dropped
// the others of its block already, and a look at them costs the kernel its walk of 3 MiB.
TEST(HttpdCosts, EndedConnectionsLeaveNoPagesWithTheServerOnceTheLoadHasEnded) {
    testutil::TempDir root;
    PolledServer server({"-ports", "0", "-root", root.path()}, vnhttpd::parse_http_request);
    vnhttpd::server_register_page(server.ctx(), "/page", pageOfKnownLength, nullptr);
    const std::string request = "GET /page HTTP/1.1\r\nHost: test\r\n\r\n";
    for (const int browser : {0, 1}) {
        SCOPED_TRACE(browser ? "a browser's connection open" : "no connection open");
        std::unique_ptr<rawhttp::RawHttpClient> open;
        if (browser) {
            open.reset(new rawhttp::RawHttpClient("127.0.0.1", server.port()));
            open->send(request);
            ASSERT_EQ(open->readBytes(sizeof pageAnswer - 1), pageAnswer);
        }
        // The give-back comes a second after the last connection ended, and the look begins
        // once the blocks of the ended ones are back with the worker: a test that was held up
        // longer than that (a loaded machine) tries again.
        size_t pages = 0;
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
                [&] { return server.connections() == browser && spareBlocks(server.ctx()) >= 8; }, 10));
            madvised.reset();
            pages = sparePagesInMemory(server.ctx());
        }
        ASSERT_GT(pages, 0u) << "the pages were given back before the test could look";
        EXPECT_TRUE(testutil::waitUntil([&] { return sparePagesInMemory(server.ctx()) == 0; }, 10))
            << sparePagesInMemory(server.ctx()) << " pages in memory";
        EXPECT_GT(madvised.calls.load(), 0);
        EXPECT_EQ(madvised.pagesNotInMemory.load(), 0) << "pages not in memory dropped by " << madvised.calls.load()
                                                       << " calls";
        if (open) {
            open->send(request);
            EXPECT_EQ(open->readBytes(sizeof pageAnswer - 1), pageAnswer) << "the browser's connection is served";
        }
    }
}

}  // namespace
