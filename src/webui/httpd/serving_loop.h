#ifndef VN_WEBUI_HTTPD_SERVING_LOOP_H
#define VN_WEBUI_HTTPD_SERVING_LOOP_H

#include <sys/epoll.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "webui/httpd/file_cache.h"
#include "webui/httpd/missing_files.h"
#include "webui/httpd/server_context.h"
#include "webui/httpd/streams.h"

namespace vnhttpd {

// Commands on a worker's control channel: a 32-bit command word in host order, then its data.
enum control_command : uint32_t {
    CTL_ADD_SOCKET = 0,  // + 32-bit socket + 32-bit TLS flag
    CTL_WAKE = 1         // + 64-bit connection id: clears STREAM_SUSPENDED of its local stream
};

struct worker {
    worker() = default;
    ~worker();
    worker(const worker&) = delete;
    worker& operator=(const worker&) = delete;

    server_context* ctx = nullptr;
    connection* first = nullptr;  // connections in order of arrival
    connection* last = nullptr;
    std::atomic<int> num_conns{0};  // read by the accepting thread to pick a worker
    std::atomic<bool> stop{false};
    // The worker reads commands from ctl[0]; everyone else writes to ctl[1].
    int ctl[2] = {-1, -1};
    std::thread thread;  // not joinable for the worker served inside server_poll

    // The wait: an epoll set of the control channel, every watched socket and, for the worker
    // served inside server_poll, the listeners. A pass costs what is ready, not every connection.
    int epfd = -1;
    // Connections that need a pass without readiness (always-ready local streams), in order.
    connection* active_first = nullptr;
    connection* active_last = nullptr;
    uint64_t pass = 0;
    int64_t next_sweep_ms = 0;       // every connection gets a pass at least this often
    connection* serving = nullptr;   // the connection of the running pass; null once it is freed
    std::vector<connection*> batch;  // the connections of the running pass
    // The listeners in the set: their generation and whether they are paused.
    unsigned listener_generation = ~0u;
    bool listeners_paused = false;
    file_cache files;  // the static files this worker sends
    missing_files missing;  // password files its requests found missing
    bool notify_armed = false;  // whether the wait reports missing's changed names (once, then not)
    // A look at the wait made during a pass after its reads, for the password files' question:
    // the next pass takes its events as its own wait when it would not wait either, so the
    // kernel is asked once instead of twice. For the pass `looked_pass`; -1: none.
    std::vector<epoll_event> looked;
    int looked_count = -1;
    uint64_t looked_pass = 0;
    unsigned looked_generation = 0;  // the listeners' generation of that pass's wait
    unsigned pass_generation = 0;    // the listeners' generation of the running pass's wait
    // The kept-alive connections a full worker looks at for room, kept for the next time.
    std::vector<connection*> idle_candidates;
    // Memory blocks of closed connections, every byte zero again, for the next ones.
    std::vector<void*> spare_blocks;
    // How many of them, from the first on, have had their pages given back and have not been
    // used since: none of their pages is in memory.
    size_t spare_blocks_given_back = 0;
    // This process, for giving back the pages of many ranges in one call; -1 until the first
    // give-back.
    int own_pidfd = -1;
    // When a connection last came or ended.
    int64_t connections_changed_ms = 0;
    // Whether a connection has ended since the worker last gave back what ended ones took, and
    // when it did so last (0: never).
    bool memory_to_give_back = false;
    int64_t given_back_ms = 0;
};

// A connection for an accepted socket, appended to the worker's list. Failures are reported
// (fatal under inetd) and close the socket; so does a worker at its connection limit.
void add_socket(worker* w, int sock, bool tls);

// A worker with its control pair, appended to the context's list; with `threaded`, its thread
// runs worker_loop. Fatal "Cannot allocate worker".
worker* new_worker(server_context* ctx, bool threaded);

// A connected pair of local stream sockets, both non-blocking and close-on-exec. 0, or -1 with
// both entries -1.
int make_control_pair(int pair[2]);

// Writes one whole control message to the worker (waiting briefly while its channel is full).
// 0, or -1 with errno set.
int send_control(worker* w, const void* message, size_t len);

// The verdict of the access-control list for a client: the last matching entry decides, no
// match allows. The client's address is masked, the entry's is not.
bool acl_allows(const server_context* ctx, const client_address& client);

// Brings the worker's wait up to date with the connection's state after a change: the events
// its sockets are watched for, and whether it needs a pass without readiness.
void watch_connection(connection* c);

// Takes a stream's socket out of the worker's wait; run before the stream closes it.
void unwatch_stream(stream* s);

// One wait of at most `wait_ms` (none while a connection needs a pass without readiness), then
// one pass: the control channel, the listeners (with `ctx`, for the worker served inside
// server_poll), and each connection that is ready, needs a pass without readiness, or is due
// for its periodic pass (expiry and time limits). The number of events, or -1.
int serve_worker(worker* w, int wait_ms, server_context* listeners_of);

// Body of a worker thread: wait and serve until the stop flag, then end every connection.
void worker_loop(worker* w);

// Ends every connection of the worker.
void end_connections(worker* w);

// Closes both streams of a connection, takes it out of its worker and frees it.
void close_connection(connection* c);

}  // namespace vnhttpd

#endif
