#include "webui/httpd/serving_loop.h"

#include <malloc.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "webui/httpd/connection_end.h"
#include "webui/httpd/page_interface.h"
#include "webui/httpd/static_files.h"
#include "webui/httpd/string_routines.h"
#include "webui/httpd/tls_channel.h"

namespace vnhttpd {

namespace {

// The highest descriptor a client may have; one beyond it is refused with a report.
constexpr int HIGHEST_DESCRIPTOR = 16383;

std::atomic<uint64_t> nextConnectionId{1};

size_t recordSize() { return (sizeof(connection) + 4095) & ~static_cast<size_t>(4095); }

// The record, the local and remote buffers, and the request's file-system path.
size_t blockSize() { return recordSize() + 3 * IO_BUFFER_SIZE; }

// A worker keeps the blocks of a few closed connections for its next ones: mapping a block and
// unmapping it again costs the kernel its page tables both ways, and a client that connects
// for every request (a page's reply ends its connection) would pay that each time.
constexpr size_t SPARE_BLOCKS = 64;
// A block that held more pages than this goes back to the kernel instead.
constexpr size_t SPARE_PAGES = 16;
// The most pages a block spans with the smallest page size.
constexpr size_t MAX_BLOCK_PAGES = 1024;

bool allZero(const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

size_t pageBytes() {
    static const size_t bytes = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return bytes;
}

// Which pages of a block are in memory, as the kernel said when asked.
class BlockPages {
public:
    explicit BlockPages(void* block)
        : base(static_cast<char*>(block)),
          asked(pages <= MAX_BLOCK_PAGES && ::mincore(block, blockSize(), resident) == 0) {}
    // False when the kernel could not tell.
    bool known() const { return asked; }
    size_t inMemory() const {
        size_t n = 0;
        for (size_t i = 0; i < pages; ++i) n += resident[i] & 1;
        return n;
    }
    // Calls run(inMemory, start, bytes) for each run of pages alike, in order; stops at the
    // first that gives false, and gives false then.
    template <typename Run>
    bool eachRun(Run run) const {
        for (size_t i = 0; i < pages;) {
            size_t end = i + 1;
            while (end < pages && (resident[end] & 1) == (resident[i] & 1)) ++end;
            const size_t bytes = std::min(end * pageBytes(), blockSize()) - i * pageBytes();
            if (!run((resident[i] & 1) != 0, base + i * pageBytes(), bytes)) return false;
            i = end;
        }
        return true;
    }

private:
    char* const base;
    const size_t pages = (blockSize() + pageBytes() - 1) / pageBytes();
    unsigned char resident[MAX_BLOCK_PAGES];
    const bool asked;
};

// Makes a closed connection's block read as a fresh mapping does, every byte zero, for a
// connection of the worker to come. Pages in memory are cleared by hand (only those that
// carried data); pages that are not (never touched, or swapped out with their data) are
// dropped, so the kernel gives zero-filled ones on their next touch. False when the block
// should go back to the kernel instead: too much of it in memory, or its pages unknown.
bool emptyForReuse(void* block) {
    const BlockPages pages(block);
    if (!pages.known() || pages.inMemory() > SPARE_PAGES) return false;
    return pages.eachRun([](bool inMemory, char* from, size_t bytes) {
        if (!inMemory) return ::madvise(from, bytes, MADV_DONTNEED) == 0;
        for (size_t at = 0; at < bytes; at += pageBytes()) {
            const size_t n = std::min(pageBytes(), bytes - at);
            if (!allZero(from + at, n)) std::memset(from + at, 0, n);
        }
        return true;
    });
}

// Whether the kernel refused to give back pages of this process through process_madvise (before
// Linux 6.13 it takes no MADV_DONTNEED there, and a sandbox may refuse the call): then each range
// goes by madvise of its own. Asked by number, not through the C library's wrappers, which would
// make the program need a C library of 2022 (2.36) on the hosts it runs on.
std::atomic<bool> processAdviceRefused{false};
#ifndef SYS_pidfd_open
#define SYS_pidfd_open 434
#endif
#ifndef SYS_process_madvise
#define SYS_process_madvise 440
#endif

// The most ranges one call of process_madvise takes.
constexpr size_t MOST_RANGES_A_CALL = 1024;

// Drops the pages of `ranges`. A call of the kernel costs more than the pages it drops (on a
// virtual machine tens of microseconds, each with its own flush of the address cache), so all
// of them go in one call where the kernel takes one; else each in one of its own.
void dropRanges(worker* w, std::vector<iovec>& ranges) {
    size_t done = 0;
    if (!processAdviceRefused.load(std::memory_order_relaxed) && w->own_pidfd < 0) {
        w->own_pidfd = static_cast<int>(::syscall(SYS_pidfd_open, ::getpid(), 0));
        if (w->own_pidfd < 0) processAdviceRefused = true;
    }
    while (done < ranges.size() && !processAdviceRefused.load(std::memory_order_relaxed)) {
        const size_t n = std::min(ranges.size() - done, MOST_RANGES_A_CALL);
        const long advised = ::syscall(SYS_process_madvise, w->own_pidfd, &ranges[done], n, MADV_DONTNEED, 0);
        if (advised < 0) {
            processAdviceRefused = true;
            break;
        }
        // A call may end short of its ranges (on an error after the first ones): the rest go
        // one by one.
        size_t left = static_cast<size_t>(advised);
        size_t whole = 0;
        while (whole < n && left >= ranges[done + whole].iov_len) left -= ranges[done + whole++].iov_len;
        done += whole;
        if (whole < n) {
            iovec& cut = ranges[done];
            cut.iov_base = static_cast<char*>(cut.iov_base) + left;
            cut.iov_len -= left;
            break;
        }
    }
    for (; done < ranges.size(); ++done) ::madvise(ranges[done].iov_base, ranges[done].iov_len, MADV_DONTNEED);
}

// Gives back the pages of spare blocks that are in memory: those the end of their connections
// cleared. Their others are not in memory and read as zero already; they cost nothing here.
// Blocks that adjoin (the kernel maps one below the other) are looked at in one call; a range
// the kernel cannot tell about is given back whole.
void dropPagesInMemory(worker* w, std::vector<char*>& blocks) {
    std::sort(blocks.begin(), blocks.end());
    std::vector<iovec> ranges;
    std::vector<unsigned char> resident;
    for (size_t first = 0; first < blocks.size();) {
        size_t end = first + 1;
        while (end < blocks.size() && blocks[end] == blocks[end - 1] + blockSize()) ++end;
        char* const from = blocks[first];
        const size_t bytes = (end - first) * blockSize();
        const size_t pages = (bytes + pageBytes() - 1) / pageBytes();
        resident.resize(pages);
        if (::mincore(from, bytes, resident.data()) != 0) {
            ranges.push_back({from, bytes});
        } else {
            for (size_t i = 0; i < pages;) {
                size_t next = i + 1;
                while (next < pages && (resident[next] & 1) == (resident[i] & 1)) ++next;
                if (resident[i] & 1)
                    ranges.push_back({from + i * pageBytes(), std::min(next * pageBytes(), bytes) - i * pageBytes()});
                i = next;
            }
        }
        first = end;
    }
    dropRanges(w, ranges);
}

// Fresh anonymous pages are zero and cost nothing until touched, and a spare block reads the
// same, so the three megabytes of every connection are neither cleared here nor resident before
// they carry data. The path buffer is among them rather than on the heap: a megabyte allocated
// and freed with every connection made the heap grow and shrink again each time.
connection* allocateConnection(worker* w) {
    void* block;
    if (!w->spare_blocks.empty()) {
        block = w->spare_blocks.back();
        w->spare_blocks.pop_back();
        w->spare_blocks_given_back = std::min(w->spare_blocks_given_back, w->spare_blocks.size());
    } else {
        block = ::mmap(nullptr, blockSize(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) return nullptr;
    }
    connection* c = new (block) connection();
    char* buffers = static_cast<char*>(block) + recordSize();
    c->loc.io.buf = buffers;
    c->loc.io.size = IO_BUFFER_SIZE;
    c->rem.io.buf = buffers + IO_BUFFER_SIZE;
    c->rem.io.size = IO_BUFFER_SIZE;
    c->file_path = buffers + 2 * IO_BUFFER_SIZE;
    c->loc.conn = c;
    c->rem.conn = c;
    return c;
}

void releaseConnection(connection* c) {
    worker* w = c->worker;
    w->connections_changed_ms = monotonic_ms();
    w->memory_to_give_back = true;
    c->~connection();
    // The room was reserved with the worker: keeping a block allocates nothing.
    if (w->spare_blocks.size() < SPARE_BLOCKS && emptyForReuse(c))
        w->spare_blocks.push_back(c);
    else
        ::munmap(c, blockSize());
}

// What a load of connections took stays with the process after they end: the heap keeps its
// high-water mark (the TLS state of each connection lies there, freed in no particular order),
// and the spare blocks keep the pages their connections touched. Once no connection has come or
// ended for the quiet spell of the server's limits, the load has ended, and the worker gives
// both back, however many connections stay open (browsers keep theirs, silent, for their next
// page: what they hold is theirs, not the load's). A load that goes on, though slowly (a page's
// polls, a burst's waves), keeps them for its next connections: given back between two of
// them, they were taken again at once, with the kernel's work both ways. A pace just slower
// than the quiet spell gives back no more often than the limits' bound. Spare blocks whose pages
// are dropped read as zero again, as they must.
#ifdef VN_HTTPD_KEEP_LOAD_MEMORY
// A build that never gives back, for the benchmark that sets the give-back beside it
// (bench/compare_giveback.sh); never the program's.
constexpr bool givesBack = false;
#else
constexpr bool givesBack = true;
#endif

// When the worker gives back what its ended connections took; 0: nothing owed.
int64_t giveBackDue(const worker* w) {
    if (!givesBack || !w->memory_to_give_back) return 0;
    const server_limits& limits = w->ctx->limits;
    return std::max(w->connections_changed_ms + limits.give_back_quiet_ms,
                    w->given_back_ms == 0 ? 0 : w->given_back_ms + limits.give_back_every_ms);
}

void giveBackLoadMemory(worker* w, int64_t now) {
    w->memory_to_give_back = false;
    w->given_back_ms = now;
    // Those below were given back before and have not been used since.
    std::vector<char*> blocks;
    for (size_t i = w->spare_blocks_given_back; i < w->spare_blocks.size(); ++i)
        blocks.push_back(static_cast<char*>(w->spare_blocks[i]));
    dropPagesInMemory(w, blocks);
    w->spare_blocks_given_back = w->spare_blocks.size();
    ::malloc_trim(0);
}

const char* tlsErrorText() {
    unsigned long e = ERR_get_error();
    return e ? ERR_reason_error_string(e) ? ERR_reason_error_string(e) : "unknown error" : std::strerror(errno);
}

int localPort(int sock) {
    sockaddr_storage ss;
    socklen_t len = sizeof ss;
    if (::getsockname(sock, reinterpret_cast<sockaddr*>(&ss), &len) != 0) return 0;
    if (ss.ss_family == AF_INET) return ntohs(reinterpret_cast<sockaddr_in*>(&ss)->sin_port);
    if (ss.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&ss)->sin6_port);
    return 0;
}

// The rest of a control message: it was sent in one piece, so it is there or follows at once.
bool readRest(int fd, void* buf, size_t len) {
    char* p = static_cast<char*>(buf);
    size_t got = 0;
    while (got < len) {
        ssize_t n = ::read(fd, p + got, len - got);
        if (n > 0) {
            got += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd pfd{fd, POLLIN, 0};
            if (::poll(&pfd, 1, 1000) <= 0) return false;
        } else {
            return false;
        }
    }
    return true;
}

void readControl(worker* w) {
    for (;;) {
        uint32_t command;
        if (::read(w->ctl[0], &command, sizeof command) != static_cast<ssize_t>(sizeof command)) return;
        if (command == CTL_ADD_SOCKET) {
            uint32_t data[2];
            if (!readRest(w->ctl[0], data, sizeof data)) return;
            add_socket(w, static_cast<int>(data[0]), data[1] != 0);
        } else if (command == CTL_WAKE) {
            uint64_t id;
            if (!readRest(w->ctl[0], &id, sizeof id)) return;
            // Only a connection this worker still holds is touched; a stale id is ignored.
            for (connection* c = w->first; c; c = c->next) {
                if (c->id == id) {
                    c->loc.flags &= ~STREAM_SUSPENDED;
                    if (c->loc.flags & STREAM_AWAITING_WAKE) end_await_wake(&c->loc);
                    watch_connection(c);
                    break;
                }
            }
        } else {
            report_error(REPORT_FATAL, nullptr, "ctx %p: ctl cmd %d", static_cast<void*>(w->ctx),
                         static_cast<int>(command));
        }
    }
}

bool readyForReading(short revents) { return (revents & (POLLIN | POLLHUP | POLLERR)) != 0; }

bool epollReadable(uint32_t events) { return (events & (EPOLLIN | EPOLLHUP | EPOLLERR)) != 0; }

// What an event's data names: the control channel, a listener (by its index), or a connection's
// client socket or local socket. Connection records are page-aligned, so small values and the
// lowest bit are free.
constexpr uint64_t CONTROL_TAG = 0;
// The password files' reports (missing_files): names changed, the mount table changed.
constexpr uint64_t NOTIFY_TAG = 1;
constexpr uint64_t MOUNTS_TAG = 5;
constexpr uint64_t DROPPED_TAG = 3;  // a looked-at event of a connection that is gone
constexpr uint64_t FIRST_LISTENER_TAG = 2;  // + 2 * index
constexpr uint64_t LOCAL_BIT = 1;
constexpr uint64_t SMALLEST_CONNECTION = 4096;

uint64_t connectionTag(const connection* c, bool local) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(c)) | (local ? LOCAL_BIT : 0);
}

// Sets what `fd` is watched for from `*current` to `wanted` (0: not watched).
void setWatch(worker* w, int fd, uint32_t* current, uint32_t wanted, uint64_t tag) {
    if (*current == wanted || w->epfd < 0) return;
    epoll_event ev{};
    ev.events = wanted;
    ev.data.u64 = tag;
    int op = *current == 0 ? EPOLL_CTL_ADD : wanted == 0 ? EPOLL_CTL_DEL : EPOLL_CTL_MOD;
    if (::epoll_ctl(w->epfd, op, fd, &ev) != 0 && wanted != 0) {
        // The kernel forgot a descriptor that was closed and made again, or knows it already.
        op = errno == ENOENT ? EPOLL_CTL_ADD : errno == EEXIST ? EPOLL_CTL_MOD : -1;
        if (op < 0 || ::epoll_ctl(w->epfd, op, fd, &ev) != 0) {
            report_error(REPORT_LOG, nullptr, "ctx %p: cannot watch socket %d: %s", static_cast<void*>(w->ctx), fd,
                         std::strerror(errno));
            wanted = 0;
        }
    }
    *current = wanted;
}

void setActive(connection* c, bool active) {
    if (c->active == active) return;
    worker* w = c->worker;
    if (active) {
        c->active_prev = w->active_last;
        c->active_next = nullptr;
        if (w->active_last)
            w->active_last->active_next = c;
        else
            w->active_first = c;
        w->active_last = c;
    } else {
        if (c->active_prev)
            c->active_prev->active_next = c->active_next;
        else
            w->active_first = c->active_next;
        if (c->active_next)
            c->active_next->active_prev = c->active_prev;
        else
            w->active_last = c->active_prev;
        c->active_prev = c->active_next = nullptr;
    }
    c->active = active;
}

}  // namespace

bool acl_allows(const server_context* ctx, const client_address& client) {
    char verdict = '+';
    for (const acl_entry& e : ctx->acl) {
        // An IPv6 client has no IPv4 address to mask: only entries that match every address do.
        bool match = client.ipv4 ? (client.ipv4_address & e.mask) == e.address : e.mask == 0 && e.address == 0;
        if (match) verdict = e.flag;
    }
    return verdict == '+';
}

namespace {

void handOver(server_context* ctx, int sock, bool tls) {
    if (!ctx->threaded) {
        add_socket(ctx->workers.front(), sock, tls);
        return;
    }
    worker* least = ctx->workers.front();
    for (worker* w : ctx->workers)
        if (w->num_conns.load() < least->num_conns.load()) least = w;
    const uint32_t message[3] = {CTL_ADD_SOCKET, static_cast<uint32_t>(sock), tls ? 1u : 0u};
    if (send_control(least, message, sizeof message) != 0) {
        report_refusal(REPORT_LOG, "ctx %p: cannot pass socket %d to a worker: %s", static_cast<void*>(ctx), sock,
                       std::strerror(errno));
        ::close(sock);
    }
}

// Accepts every waiting client of a readable listener. False when descriptors ran out: the
// listeners then rest for a second instead of waking every wait for a client they cannot take.
bool acceptClients(server_context* ctx, const listener& l) {
    for (;;) {
        sockaddr_storage peer;
        socklen_t len = sizeof peer;
        int sock = ::accept4(l.sock, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
        if (sock < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE) {
                ctx->accept_paused_until = monotonic_ms() + 1000;
                return false;
            }
            return true;
        }
        if (sock > HIGHEST_DESCRIPTOR) {
            report_refusal(REPORT_LOG, "ctx %p: discarding socket %d, too busy", static_cast<void*>(ctx), sock);
            ::close(sock);
            continue;
        }
        client_address client;
        describe_peer(reinterpret_cast<sockaddr*>(&peer), len, &client);
        if (!acl_allows(ctx, client)) {
            report_refusal(REPORT_LOG, "%s is not allowed to connect", client.text);
            ::close(sock);
            continue;
        }
        handOver(ctx, sock, l.tls);
    }
}

// Bytes the client has sent that the serving loop has not read yet.
bool unreadInSocket(const connection* c) {
    char byte;
    return ::recv(c->sock, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

// A kept-alive connection that waits for its next request with nothing of it come: not in the
// serving loop's view (buffered, or begun in the TLS layer), nor in the socket still. Looked at
// only for the few that would be ended, so the socket is asked only then.
bool idleKeptAlive(connection* c) {
    if (c->idle_since_ms == 0 || (c->rem.flags & STREAM_HEADERS_PARSED) || io_data_len(&c->rem.io) > 0 ||
        tls_has_input(&c->rem) || io_data_len(&c->loc.io) > 0 || c->rem.cls == nullptr)
        return false;
    return !unreadInSocket(c);
}

// The connection a full worker ends for a newcomer: the kept-alive one that has waited longest
// for its next request with nothing of it come; failing that, the oldest one whose client has
// not yet sent a whole first request head (TLS handshake included). A connection with a
// request or an answer on its way is never ended for another client; nor is one whose first
// head waits in its socket, unread yet because the worker is busy. Null when neither is there:
// the newcomer is refused.
connection* roomFor(worker* w) {
    std::vector<connection*>& idle = w->idle_candidates;
    idle.clear();
    for (connection* c = w->first; c; c = c->next)
        if (c != w->serving && c->idle_since_ms != 0) idle.push_back(c);
    std::sort(idle.begin(), idle.end(),
              [](const connection* a, const connection* b) { return a->idle_since_ms < b->idle_since_ms; });
    for (connection* c : idle)
        if (idleKeptAlive(c)) return c;
    // The list is in order of arrival.
    for (connection* c = w->first; c; c = c->next)
        if (c != w->serving && c->idle_since_ms == 0 && !c->head_seen && !unreadInSocket(c)) return c;
    return nullptr;
}

}  // namespace

void add_socket(worker* w, int sock, bool tls) {
    server_context* ctx = w->ctx;
    const int severity = option_is_true(option_value(ctx, OPT_INETD)) ? REPORT_FATAL : REPORT_LOG;
    set_non_blocking(sock);
    sockaddr_storage peer;
    socklen_t len = sizeof peer;
    if (::getpeername(sock, reinterpret_cast<sockaddr*>(&peer), &len) != 0) {
        int e = errno;
        ::close(sock);
        report_error(severity, nullptr, "add_socket: %s", std::strerror(e));
        return;
    }
    client_address client;
    describe_peer(reinterpret_cast<sockaddr*>(&peer), len, &client);
    bool room = ctx->slots.claim(client.group, ctx->limits.max_per_client);
    if (room && w->num_conns.load() >= ctx->limits.max_connections) {
        if (connection* victim = roomFor(w)) connection_desctructor(victim);
        if (w->num_conns.load() >= ctx->limits.max_connections) {
            ctx->slots.release(client.group);
            room = false;
        }
    }
    if (!room) {
        report_refusal(severity, "ctx %p: discarding socket %d, too busy", static_cast<void*>(ctx), sock);
        ::close(sock);
        return;
    }
    SSL* ssl = nullptr;
    if (tls) {
        ERR_clear_error();
        ssl = ctx->tls_context ? SSL_new(ctx->tls_context) : nullptr;
        if (!ssl) {
            report_error(severity, nullptr, "add_socket: SSL_new: %s", tlsErrorText());
            ::close(sock);
            ctx->slots.release(client.group);
            return;
        }
        ERR_clear_error();
        if (SSL_set_fd(ssl, sock) != 1) {
            report_error(severity, nullptr, "add_socket: SSL_set_fd: %s", tlsErrorText());
            ::close(sock);
            SSL_free(ssl);
            ctx->slots.release(client.group);
            return;
        }
    }
    connection* c = allocateConnection(w);
    if (!c) {
        int e = errno;
        SSL_free(ssl);
        ::close(sock);
        ctx->slots.release(client.group);
        report_error(severity, nullptr, "add_socket: calloc: %s", std::strerror(e));
        return;
    }
    c->id = nextConnectionId++;
    c->worker = w;
    c->ctx = ctx;
    c->client = client;
    c->sock = sock;
    c->birth_time = current_time();
    c->head_since_ms = monotonic_ms();
    c->expire_time = c->birth_time + ctx->limits.idle_timeout;
    c->local_port = localPort(sock);
    set_close_on_exec(sock);
    // Replies go out in pieces (a head, a TLS record): none may wait for the client's delayed
    // acknowledgement of the one before. Not a TCP socket: nothing to change.
    const int one = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    c->rem.flags = STREAM_READABLE | STREAM_WRITABLE;
    if (tls) {
        c->rem.cls = &tls_class;
        c->rem.chan.tls.ssl = ssl;
        c->rem.chan.tls.sock = sock;
        tls_accept(&c->rem);
    } else {
        c->rem.cls = &socket_class;
        c->rem.chan.sock = sock;
    }
    c->prev = w->last;
    if (w->last)
        w->last->next = c;
    else
        w->first = c;
    w->last = c;
    ++w->num_conns;
    w->connections_changed_ms = monotonic_ms();
    watch_connection(c);
}

void close_connection(connection* c) {
    // stream_close takes each socket out of the wait before it goes.
    setActive(c, false);
    // Nor may the next pass find it in the events of a look.
    worker* owner = c->worker;
    for (int k = 0; k < owner->looked_count; ++k)
        if ((owner->looked[static_cast<size_t>(k)].data.u64 & ~LOCAL_BIT) == connectionTag(c, false))
            owner->looked[static_cast<size_t>(k)].data.u64 = DROPPED_TAG;
    if (c->worker->serving == c) c->worker->serving = nullptr;
    // A connection ended to make room may be in the running pass already.
    std::replace(c->worker->batch.begin(), c->worker->batch.end(), c, static_cast<connection*>(nullptr));
    if (c->loc.cls) stream_close(&c->loc);
    if (c->rem.cls) stream_close(&c->rem);
    release_request(c);
    worker* w = c->worker;
    if (c->prev)
        c->prev->next = c->next;
    else
        w->first = c->next;
    if (c->next)
        c->next->prev = c->prev;
    else
        w->last = c->prev;
    --w->num_conns;
    c->ctx->slots.release(c->client.group);
    releaseConnection(c);
}

int make_control_pair(int pair[2]) {
    pair[0] = pair[1] = -1;
    // A socket pair, unlike a loopback connection, cannot be reached by another process.
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0) return -1;
    pair[0] = fds[0];
    pair[1] = fds[1];
    return 0;
}

int send_control(worker* w, const void* message, size_t len) {
    const char* p = static_cast<const char*>(message);
    size_t sent = 0;
    for (int waits = 0; sent < len;) {
        ssize_t n = ::send(w->ctl[1], p + sent, len - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN && waits++ < 10) {
            pollfd pfd{w->ctl[1], POLLOUT, 0};
            ::poll(&pfd, 1, 100);
        } else {
            return -1;
        }
    }
    return 0;
}

namespace {

constexpr int MAX_EVENTS = 256;

// Missing's report of changed names is in the worker's wait for one report at a time: the
// directories of a path may change often (/tmp), and the question of the next pass is soon
// enough for any change; a wait without requests must not end for each. `op`: EPOLL_CTL_ADD
// or _MOD.
void armNotify(worker* w, int op) {
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLONESHOT;
    ev.data.u64 = NOTIFY_TAG;
    w->notify_armed = ::epoll_ctl(w->epfd, op, w->missing.notify_fd(), &ev) == 0;
}

// Puts missing's reports, just made, into the worker's wait (closed ones left it by
// themselves). The mount table's is reported whenever it is ready: whoever reads it takes it,
// so it is never armed again.
void watchChanges(void* owner) {
    worker* w = static_cast<worker*>(owner);
    w->notify_armed = false;
    epoll_event ev{};
    ev.events = EPOLLPRI;
    ev.data.u64 = MOUNTS_TAG;
    if (::epoll_ctl(w->epfd, EPOLL_CTL_ADD, w->missing.mounts_fd(), &ev) == 0) armNotify(w, EPOLL_CTL_ADD);
}

// The password files' question of a pass, after its reads: one look at the whole wait, kept
// for the next pass. Whether a changed name may be reported.
bool lookAtWait(void* owner) {
    worker* w = static_cast<worker*>(owner);
    if (!w->notify_armed && w->missing.notify_fd() >= 0) armNotify(w, EPOLL_CTL_MOD);
    const bool armed = w->notify_armed;
    const int n = ::epoll_wait(w->epfd, w->looked.data(), MAX_EVENTS, 0);
    w->looked_count = n < 0 ? -1 : n;
    w->looked_pass = w->pass;
    w->looked_generation = w->pass_generation;
    bool changed = n < 0 || !armed;
    for (int k = 0; k < n; ++k) {
        const uint64_t tag = w->looked[static_cast<size_t>(k)].data.u64;
        if (tag == NOTIFY_TAG) {
            changed = true;
            w->notify_armed = false;
        } else if (tag == MOUNTS_TAG) {
            w->missing.forget();
        }
    }
    // A full list may have left the reports out.
    return changed || n == MAX_EVENTS;
}

}  // namespace

worker* new_worker(server_context* ctx, bool threaded) {
    worker* w = new (std::nothrow) worker();
    if (!w) report_fatal("Cannot allocate worker");
    missing_files::owner_wait wait;
    wait.watch = watchChanges;
    wait.look = lookAtWait;
    wait.owner = w;
    w->missing.report_to(wait);
    if (make_control_pair(w->ctl) != 0) report_fatal("Cannot allocate worker");
    w->epfd = ::epoll_create1(EPOLL_CLOEXEC);
    if (w->epfd < 0) report_fatal("Cannot allocate worker");
    uint32_t watched = 0;
    setWatch(w, w->ctl[0], &watched, EPOLLIN, CONTROL_TAG);
    if (watched == 0) report_fatal("Cannot allocate worker");
    w->ctx = ctx;
    try {
        w->spare_blocks.reserve(SPARE_BLOCKS);
        w->looked.resize(MAX_EVENTS);
        ctx->workers.push_back(w);
        if (threaded) {
            // Signals are for the thread that calls server_poll.
            sigset_t all, old;
            sigfillset(&all);
            pthread_sigmask(SIG_SETMASK, &all, &old);
            try {
                w->thread = std::thread(worker_loop, w);
            } catch (...) {
                pthread_sigmask(SIG_SETMASK, &old, nullptr);
                throw;
            }
            pthread_sigmask(SIG_SETMASK, &old, nullptr);
        }
    } catch (...) {
        report_fatal("Cannot allocate worker");
    }
    return w;
}

worker::~worker() {
    if (epfd >= 0) ::close(epfd);
    if (own_pidfd >= 0) ::close(own_pidfd);
    for (void* block : spare_blocks) ::munmap(block, blockSize());
}

void unwatch_stream(stream* s) {
    connection* c = s->conn;
    if (!c || !c->worker) return;
    if (s == &c->rem && c->rem_events != 0) {
        setWatch(c->worker, c->sock, &c->rem_events, 0, 0);
    } else if (s == &c->loc && c->loc_watched >= 0) {
        setWatch(c->worker, c->loc_watched, &c->loc_events, 0, 0);
        c->loc_watched = -1;
    }
}

void watch_connection(connection* c) {
    worker* w = c->worker;
    uint32_t remote = 0;
    if (c->rem.cls) {
        if (io_space_len(&c->rem.io) > 0) remote |= EPOLLIN;
        if (answer_waits_for_client(c)) remote |= EPOLLOUT;
    }
    setWatch(w, c->sock, &c->rem_events, remote, connectionTag(c, false));

    uint32_t local = 0;
    const int localSock = c->loc.cls && c->loc.cls->waits_on_socket ? c->loc.chan.sock : -1;
    if (localSock >= 0) {
        if (io_space_len(&c->loc.io) > 0 && (c->loc.flags & STREAM_READABLE)) local |= EPOLLIN;
        if (io_data_len(&c->rem.io) > 0 && (c->loc.flags & STREAM_WRITABLE)) local |= EPOLLOUT;
    }
    if (c->loc_watched >= 0 && c->loc_watched != localSock) {
        setWatch(w, c->loc_watched, &c->loc_events, 0, 0);
        c->loc_watched = -1;
    }
    if (localSock >= 0) {
        setWatch(w, localSock, &c->loc_events, local, connectionTag(c, true));
        c->loc_watched = c->loc_events ? localSock : -1;
    }

    const unsigned readyReadable = STREAM_READABLE | STREAM_ALWAYS_READY;
    const unsigned readyWritable = STREAM_WRITABLE | STREAM_ALWAYS_READY;
    setActive(c, (io_space_len(&c->loc.io) > 0 && (c->loc.flags & readyReadable) == readyReadable) ||
                     (io_data_len(&c->rem.io) > 0 && (c->loc.flags & readyWritable) == readyWritable) ||
                     (io_space_len(&c->rem.io) > 0 && tls_has_pending(&c->rem)));
}

namespace {

// Every connection gets a pass at least this often, ready or not: its idle and request time
// limits are checked there, and output a suspended page left is tried again.
constexpr int64_t SWEEP_MS = 1000;

// Shortened time limits (a test's) are checked as often as they need.
int64_t sweepEvery(const server_limits& limits) {
    return std::max<int64_t>(10, std::min({SWEEP_MS, limits.request_head_ms / 2, limits.unread_answer_ms / 2}));
}

// Puts the context's listeners into the worker's wait, again whenever they were replaced, and
// only while accepting is not paused. Under the configuration lock.
void watchListeners(worker* w, server_context* ctx, bool paused) {
    const bool replaced = w->listener_generation != ctx->listener_generation;
    if (!replaced && w->listeners_paused == paused) return;
    // Replaced listeners were closed, which took them out of the set.
    const uint32_t watching = EPOLLIN;
    const uint32_t before = replaced || w->listeners_paused ? 0 : watching;
    const uint32_t after = paused ? 0 : watching;
    for (size_t i = 0; i < ctx->listeners.size(); ++i) {
        uint32_t current = before;
        setWatch(w, ctx->listeners[i].sock, &current, after, FIRST_LISTENER_TAG + 2 * i);
    }
    w->listener_generation = ctx->listener_generation;
    w->listeners_paused = paused;
}

void takeIntoPass(worker* w, connection* c) {
    if (c->pass == w->pass) return;
    c->pass = w->pass;
    c->rem_ready = c->loc_ready = 0;
    w->batch.push_back(c);
}

}  // namespace

int serve_worker(worker* w, int wait_ms, server_context* listeners_of) {
    int64_t now = monotonic_ms();
    if (w->next_sweep_ms == 0) w->next_sweep_ms = now + sweepEvery(w->ctx->limits);
    if (w->active_first) wait_ms = 0;
    if (wait_ms > w->next_sweep_ms - now) wait_ms = static_cast<int>(std::max<int64_t>(0, w->next_sweep_ms - now));
    const int64_t giveBack = giveBackDue(w);
    if (giveBack != 0 && wait_ms > giveBack - now) wait_ms = static_cast<int>(std::max<int64_t>(0, giveBack - now));

    unsigned generation = 0;
    bool paused = false;
    if (listeners_of) {
        std::lock_guard<std::mutex> guard(listeners_of->config_lock);
        generation = listeners_of->listener_generation;
        paused = now < listeners_of->accept_paused_until;
        watchListeners(w, listeners_of, paused);
        if (paused && listeners_of->accept_paused_until - now < wait_ms)
            wait_ms = static_cast<int>(listeners_of->accept_paused_until - now);
    }

    epoll_event waited[MAX_EVENTS];
    const epoll_event* events = waited;
    const bool hadActive = w->active_first != nullptr;
    int n;
    const bool fromLook = wait_ms == 0 && w->looked_count >= 0 && w->looked_pass == w->pass;
    if (fromLook) {
        // The last pass looked at the wait after its reads: that look is this pass's wait. A
        // socket it found ready that the last pass emptied after all gives nothing to read,
        // which a transfer takes as nothing to do; what came since the look is in the next wait.
        events = w->looked.data();
        n = w->looked_count;
        generation = w->looked_generation;
    } else {
        n = ::epoll_wait(w->epfd, waited, MAX_EVENTS, wait_ms);
    }
    w->looked_count = -1;
    w->pass_generation = generation;
    if (n < 0) return n;
    if (w->stop.load()) return n;
    ++w->pass;
    w->batch.clear();

    bool control = false;
    std::vector<size_t> readyListeners;
    for (int k = 0; k < n; ++k) {
        const uint64_t tag = events[k].data.u64;
        if (tag == CONTROL_TAG) {
            control = control || epollReadable(events[k].events);
        } else if (tag == NOTIFY_TAG || tag == MOUNTS_TAG) {
            // The look handled its own; a wait's: reported once, the next question takes the
            // names and watches again; the mount table's report is gone once read.
            if (fromLook) continue;
            if (tag == NOTIFY_TAG)
                w->notify_armed = false;
            else
                w->missing.forget();
        } else if (tag == DROPPED_TAG) {
            continue;
        } else if (tag < SMALLEST_CONNECTION) {
            // Listeners that rest since the look are not asked.
            if (epollReadable(events[k].events) && !(fromLook && paused))
                readyListeners.push_back(static_cast<size_t>((tag - FIRST_LISTENER_TAG) / 2));
        } else {
            connection* c = reinterpret_cast<connection*>(static_cast<uintptr_t>(tag & ~LOCAL_BIT));
            takeIntoPass(w, c);
            if (tag & LOCAL_BIT)
                c->loc_ready = events[k].events;
            else
                c->rem_ready = events[k].events;
        }
    }
    if (listeners_of && !readyListeners.empty()) {
        std::lock_guard<std::mutex> guard(listeners_of->config_lock);
        if (generation == listeners_of->listener_generation) {
            for (size_t i : readyListeners) {
                if (i >= listeners_of->listeners.size()) continue;
                if (!acceptClients(listeners_of, listeners_of->listeners[i])) break;
            }
        }
    }
    if (control) readControl(w);
    for (connection* c = w->active_first; c; c = c->active_next) takeIntoPass(w, c);
    now = monotonic_ms();
    if ((n == 0 && !hadActive) || now >= w->next_sweep_ms) {
        for (connection* c = w->first; c; c = c->next) takeIntoPass(w, c);
        w->next_sweep_ms = now + sweepEvery(w->ctx->limits);
    }

    // What the clients sent is read before any request of the pass is answered: a look at the
    // file system made while answering (missing_files) then comes after every request it answers.
    for (connection* c : w->batch) {
        if (!c) continue;
        const bool remote = tls_has_pending(&c->rem) || epollReadable(c->rem_ready) ||
                            (c->rem.tls_wants_write && (c->rem_ready & EPOLLOUT));
        if (remote && io_space_len(&c->rem.io) > 0) read_stream(&c->rem);
    }
    // Each connection once, in the order the wait found them: one busy connection moves its
    // share of bytes and then waits for the next pass like the others.
    for (connection* c : w->batch) {
        if (!c) continue;
        bool local = (c->loc.flags & STREAM_ALWAYS_READY) != 0;
        if (c->loc.cls && c->loc.cls->waits_on_socket) local = local || epollReadable(c->loc_ready);
        w->serving = c;
        serve_connection(c, false, local);
        // The pass may have ended the connection and freed it.
        if (w->serving == c) watch_connection(c);
        w->serving = nullptr;
    }
    w->batch.clear();
    // Connections that came or ended in this pass set the due time again.
    const int64_t due = giveBackDue(w);
    if (due != 0) {
        now = monotonic_ms();
        if (now >= due) giveBackLoadMemory(w, now);
    }
    return n;
}

void end_connections(worker* w) {
    while (connection* c = w->first) {
        connection_desctructor(c);
        // A connection kept for a next request is ended all the same.
        if (w->first == c) close_connection(c);
    }
}

void worker_loop(worker* w) {
    while (!w->stop.load()) serve_worker(w, 10000, nullptr);
    end_connections(w);
}

int server_poll(server_context* ctx, int milliseconds) {
    refresh_current_time();
    worker* single = !ctx->threaded && !ctx->workers.empty() ? ctx->workers.front() : nullptr;
    if (single) return serve_worker(single, milliseconds, ctx);

    // Worker threads serve the connections; this thread only accepts.
    std::vector<pollfd> fds;
    unsigned generation;
    int wait = milliseconds;
    {
        std::lock_guard<std::mutex> guard(ctx->config_lock);
        generation = ctx->listener_generation;
        const int64_t now = monotonic_ms();
        if (now >= ctx->accept_paused_until) {
            for (const listener& l : ctx->listeners) fds.push_back({l.sock, POLLIN, 0});
        } else if (ctx->accept_paused_until - now < wait) {
            wait = static_cast<int>(ctx->accept_paused_until - now);
        }
    }
    int r = ::poll(fds.data(), fds.size(), wait);
    if (r < 0) return r;
    std::lock_guard<std::mutex> guard(ctx->config_lock);
    if (generation == ctx->listener_generation) {
        for (size_t i = 0; i < fds.size(); ++i) {
            if (!readyForReading(fds[i].revents)) continue;
            if (!acceptClients(ctx, ctx->listeners[i])) break;
        }
    }
    return r;
}

}  // namespace vnhttpd
