#ifndef VN_REPORTING_STATUSSERVER_H
#define VN_REPORTING_STATUSSERVER_H

#include <tinyxml.h>

#include <chrono>
#include <cstddef>
#include <string>

struct ProgressRecord;

// The status service: a detached process that holds lock slot 1 and answers on TCP port
// 10108 with the state of the shared progress record. A client connects, sends one XML
// document, closes its sending side and reads one reply.

constexpr int statusServicePort = 10108;
// A request is one small element: one longer than this, or with more attributes than this, is
// refused before it is parsed (TinyXML checks each new attribute against all the earlier ones).
// The longest cookie the record holds (4,095 bytes) fits, unless most of it must be escaped.
constexpr std::size_t statusRequestLargest = 8 * 1024;
constexpr std::size_t statusRequestAttributes = 16;
// A request is read in pieces of this size...
constexpr std::size_t statusRequestPiece = 32;
// ...up to this many bytes, enough to know a request is too long: what a client sends beyond
// it is not read.
constexpr std::size_t statusRequestLimit = statusRequestLargest + 1;
// The whole exchange of a connection (request and reply) lasts at most this long from its
// accept: a client still sending then is answered with what it sent so far, one that does not
// take its reply is dropped.
constexpr int statusConnectionSeconds = 10;
// Tests shorten that bound; nothing else changes it. The service keeps the value that the
// process which started it had.
void setStatusConnectionSecondsForTest(int seconds);
// Connections are served side by side, at most this many at once: a new one beyond them drops
// the oldest, so no number of idle clients keeps the others out.
constexpr std::size_t statusConnectionLimit = 64;
constexpr int statusListenBacklog = 64;

// Stores the run's status cookie in the record, then forks the service unless lock slot 1
// shows one alive. Returns in the caller once the service holds slot 1 (or has failed);
// raises "err_start_remote_monitor_server" when the child cannot be made, and lets the
// record's and the lock file's failures through.
//
// The child goes on running ordinary code (allocation, logging, iostreams), so the caller
// must have a single thread when it calls this: the command-line driver calls it first.
void startStatusServer();

// Body of the service process: detaches, takes lock slot 1 for life (then writes its pid to
// `startedFd` and closes it, when that is not -1) and serves until told to stop (SIGTERM, a
// finished record, or the 22nd alarm: at most 1263 s after it listens). Then it drops the
// connections still sending, finishes the replies under way (each within its deadline), removes
// the shared segment and ends the process with _exit(0). Raises on failure.
[[noreturn]] void runStatusServer(int startedFd);

// The bytes the client on `socket` sent until it closed its sending side, read in 32-byte
// pieces, at most statusRequestLimit of them, until `deadline` at the latest. A read failure
// or the deadline writes "ERROR reading from socket: ..." to standard error and keeps what
// was read; a signal that asked the service to stop keeps it too.
std::string readStatusRequest(int socket, std::chrono::steady_clock::time_point deadline);

// The reply to a request (taken up to its first NUL): one of the three fixed error replies,
// or the compact "progress" element of the record. A finished record also asks the service
// to stop after this connection.
std::string makeStatusReply(const std::string& request);

// The two steps of makeStatusReply on either side of attaching the record. The request parsed
// into `document`: false for a request too long, with too many attributes, or that TinyXML
// refuses (the parse-error reply).
bool parseStatusRequest(const std::string& request, TiXmlDocument& document);
// The reply to a parsed request for `record`: an error reply for the cookie, or the progress
// element.
std::string statusReplyFor(const TiXmlDocument& document, const ProgressRecord& record);
// How many attributes TinyXML makes of the request as the service has it parsed (up to its
// first NUL, character references read as TinyXML reads them; XmlReader::attributes), never
// fewer than the tree it builds holds, whether the parse ends well or not; once the count
// passes `enough`, some number above it.
std::size_t attributesInRequest(const std::string& request, std::size_t enough);

// Asks the live status service to end: SIGTERM to the holder of lock slot 1, when there is one.
void stopStatusServer();

// SIGTERM to the status service that startStatusServer of this process started, while it
// still holds slot 1, then waits (at most 2 s) until it no longer does; a service of another
// run is left alone. Never raises.
void stopOwnStatusServer() noexcept;

// The "progress" element of a record, as the service's reply and the status report both
// write it: "finished" and "failed" only when true, then an "error" child (failed only),
// "stage" and "step".
TiXmlElement makeProgressElement(const ProgressRecord& record);

#endif
