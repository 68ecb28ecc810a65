#include "TerminationState.h"

#include <atomic>
#include <cstdint>
#include <ostream>

#include "Log.h"
#include "Messages.h"
#include "error.h"

namespace {

// Low half: the state; high half: the signal number. One word, so that a request and the
// state it moves to can never be seen apart.
std::atomic<std::uint64_t> word{0};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free,
              "the termination word is written from a signal handler");

enum : std::uint32_t { running = 0, requested = 1, taken = 2, terminated = 3 };

std::uint32_t stateOf(std::uint64_t w) { return static_cast<std::uint32_t>(w); }
int signalOf(std::uint64_t w) { return static_cast<int>(static_cast<std::uint32_t>(w >> 32)); }
std::uint64_t make(std::uint32_t st, int signal) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(signal)) << 32) | st;
}

thread_local int deferrals = 0;

std::atomic<int> requests{0};
static_assert(std::atomic<int>::is_always_lock_free, "the request count is written from a signal handler");

}  // namespace

void requestTermination(int signal) {
    requests.fetch_add(1);
    // State 0 always carries signal number 0.
    std::uint64_t expected = make(running, 0);
    word.compare_exchange_strong(expected, make(requested, signal));
}

bool acceptTerminationRequest() {
    if (deferrals > 0) return false;
    std::uint64_t w = word.load();
    while (stateOf(w) == requested) {
        if (word.compare_exchange_weak(w, make(taken, signalOf(w)))) return true;
    }
    return false;
}

void checkTermination() {
    if (deferrals > 0) return;
    std::uint64_t w = word.load();
    for (;;) {
        std::uint32_t st = stateOf(w);
        if (st == running) return;
        // A stop that a handler took for an ordinary failure is only delayed: the run goes no
        // further than its next checkpoint. Logged once, by the checkpoint that ended the run.
        if (st == terminated) raiseTermination();
        if (word.compare_exchange_weak(w, make(terminated, signalOf(w)))) break;
    }
    const int signal = signalOf(w);
    {
        Log log(2);
        log << "\n" << Messages::getMessage("Vantrell");
        if (signal != 0)
            log << " process has received termination signal and stopped working (signal number " << signal
                << ")." << std::endl;
        else
            log << " process has received termination signal and stopped working." << std::endl;
    }
    raiseTermination();
}

void raiseTermination() { throw error(2, 2, 2, 1) << Messages::getMessage("user_canceled"); }

bool isTerminated() { return stateOf(word.load()) == terminated; }

bool terminationRequested() { return stateOf(word.load()) != running; }

int terminationSignal() {
    const std::uint64_t w = word.load();
    return stateOf(w) == running ? 0 : signalOf(w);
}

int terminationRequestCount() { return requests.load(); }

void resetTermination() {
    word.store(make(running, 0));
    requests.store(0);
}

void rethrowIfStopped() {
    if (deferrals > 0) return;
    if (isTerminated()) throw;
    checkTermination();
}

RepeatedStop::Seen RepeatedStop::look() {
    Seen seen;
    const int requests = terminationRequestCount();
    int fresh = requests - answered;
    if (fresh <= 0) return seen;
    answered = requests;
    if (!announced) {
        announced = true;
        seen.first = true;
        --fresh;
    }
    seen.repeated = fresh > 0;
    return seen;
}

TerminationDeferral::TerminationDeferral() { ++deferrals; }

TerminationDeferral::~TerminationDeferral() { --deferrals; }
