// The one wait of a run for what works on the package database (see the header).
#include "BoundedWait.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ostream>
#include <thread>

#include "Log.h"
#include "Messages.h"
#include "ProcStat.h"
#include "TerminationState.h"

// Named, not anonymous: the files of a folder may be compiled as one unit.
namespace boundedwait {

int initialBound() {
    if (const char* given = std::getenv("VN_EARLIER_RUN_WAIT_MS")) {
        char* end = nullptr;
        const long ms = std::strtol(given, &end, 10);
        if (end && *end == '\0' && ms > 0 && ms < BoundedWait::longestBoundMs) return static_cast<int>(ms);
    }
    return BoundedWait::longestBoundMs;
}

std::atomic<int> bound{initialBound()};
const int waitLookMs = 250;
// Moves the waits' clock on, for the tests of the bound; zero in every run.
std::atomic<long long> clockShiftMs{0};
// The time this run has waited so far.
std::atomic<long long> waitedMs{0};

}  // namespace boundedwait

BoundedWait::Found BoundedWait::until(const std::function<Found()>& look,
                                      const std::function<std::string(const Found&)>& waiting) {
    using namespace boundedwait;
    const long long before = waitedMs.load();
    bool said = false;
    Found saidFound;
    // The wait starts once the first look has found something at work: the time that look took
    // (long on a busy host) is looking, not waiting, so a run that had time left says what it
    // waits for before it may give up. The time waited counts for the run however the wait
    // ends, a stop too.
    struct Count {
        long long start = 0;
        bool& waited;
        ~Count() {
            if (waited) boundedwait::waitedMs += BoundedWait::nowMs() - start;
        }
    } count{0, said};
    long long& start = count.start;
    for (bool first = true;; first = false) {
        const Found found = look();
        if (first) start = nowMs();
        Look facts;
        facts.working = found.working();
        facts.saidBefore = said;
        facts.sameAsSaid = said && found.same(saidFound);
        facts.waitedMs = before + (nowMs() - start);
        facts.boundMs = bound.load();
        facts.saidStillRuns = said && !found.working() && stillRuns(saidFound.pid, saidFound.started);
        const Decision d = decide(facts);
        if (d.sayEnded) Log(0) << endedLine(saidFound.what, d.endedRunning) << std::endl;
        if (d.sayWaiting) {
            Log(0) << waiting(found) << std::endl;
            said = true;
            saidFound = found;
        }
        switch (d.step) {
            case Step::goOn: return Found();
            case Step::giveUp: return found;
            case Step::wait: break;
        }
        checkTermination();
        std::this_thread::sleep_for(std::chrono::milliseconds(waitLookMs));
    }
}

int BoundedWait::boundMs() { return boundedwait::bound.load(); }

bool BoundedWait::stillRuns(pid_t pid, unsigned long long started) {
    if (pid <= 0 || started == 0) return false;
    char digits[24];
    *decimal(digits, static_cast<unsigned long long>(pid)) = '\0';
    ProcStat now;
    return now.read(digits) && now.state != 'Z' && now.started == started;
}

std::string BoundedWait::endedLine(const std::string& what, bool stillRunning) {
    return Messages::fill(stillRunning ? "wait_ended_still_running" : "wait_ended", what);
}

int BoundedWait::leftMs() {
    const long long left = boundedwait::bound.load() - boundedwait::waitedMs.load();
    return left > 0 ? static_cast<int>(left) : 0;
}

void BoundedWait::countWaited(long long ms) {
    if (ms > 0) boundedwait::waitedMs += ms;
}

void BoundedWait::newRun() { boundedwait::waitedMs = 0; }

void BoundedWait::setBoundForTest(int ms) { boundedwait::bound = ms; }

void BoundedWait::moveClockOnForTest(int ms) { boundedwait::clockShiftMs += ms; }

long long BoundedWait::nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
               .count() +
           boundedwait::clockShiftMs.load();
}
