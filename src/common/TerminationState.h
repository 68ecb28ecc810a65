#ifndef VN_COMMON_TERMINATIONSTATE_H
#define VN_COMMON_TERMINATIONSTATE_H

// The process-wide stop request. A signal handler or the web interface's cancel asks; a loop
// that runs child work (commands, transfers, rpm transactions, console input) takes the
// request once and stops that work; the next checkpoint ends the run with "user_canceled".
//
//   0 running -> 1 requested (the first signal number is kept) -> 2 taken by a loop
//   1 or 2 -> 3 terminated (checkTermination logs and raises)
//   any -> 0 through resetTermination
//
// Once stopped, a run stays stopped: every later checkpoint raises again (outside a
// TerminationDeferral), and every command, transfer and transaction passes one before it
// starts. So a handler that takes the stop for an ordinary failure and goes on only delays the
// end of the run; none of the work after it starts.
//
// State and signal number live in one lock-free atomic word, so every function here may be
// called from any thread, and requestTermination from a signal handler.

// Only from state 0: remembers `signal` (0 for a cancel that no signal caused).
void requestTermination(int signal);

// True exactly once per request, in one thread only: the caller must now stop its child work.
bool acceptTerminationRequest();

// The checkpoint: after a request (taken or not) logs the termination line at level 2 and
// raises error (2,2,2,1) "user_canceled"; once terminated it raises again without the line.
// Does nothing while running, and nothing under a TerminationDeferral.
void checkTermination();

// True once a checkpoint has raised "user_canceled".
bool isTerminated();

// True from a request on (states 1 to 3) until the next reset.
bool terminationRequested();

// The signal number that asked for the stop since the last reset (states 1 to 3); 0 when none
// was asked for or the web interface's cancel asked.
int terminationSignal();

// How many stops were asked for since the last reset, the ones after the first included: work
// that a stop does not end at once (the end-of-run work, a set-up's command: StopWaitsForCommand.h)
// may answer a repeated request.
int terminationRequestCount();

// For work that a stop does not end at once: tells the first stop request it meets, to be
// answered with a line, from a repeated one, which ends the work. Requests made before it was
// made count too.
class RepeatedStop {
public:
    struct Seen {
        bool first = false;
        bool repeated = false;
    };
    // The requests since the last look.
    Seen look();

private:
    int answered = 0;
    bool announced = false;
};

// Raises the checkpoint's error without its log line: for a thread that ends the run after
// another thread's checkpoint took the request.
[[noreturn]] void raiseTermination();

void resetTermination();

// For a handler that goes on after a failure (a fallback, a default value): a stop is no failure
// to go on from. Called inside the handler, it rethrows the handled exception once the run is
// stopped, and raises the stop for a request that no loop took yet (a signal that also reached
// the failed command). Does nothing under a TerminationDeferral, whose failures are ordinary.
void rethrowIfStopped();

// While one lives, the loops of this thread take no stop request and its checkpoints raise
// nothing: the work it covers (putting the host back at the end of a run) runs to its end,
// whatever request comes meanwhile, and the request waits for the run's end. Other threads
// are not held. Nests.
class TerminationDeferral {
public:
    TerminationDeferral();
    ~TerminationDeferral();
    TerminationDeferral(const TerminationDeferral&) = delete;
    TerminationDeferral& operator=(const TerminationDeferral&) = delete;
};

#endif
