// What ends a failed run: each type that can leave a phase of the run, mapped to its log line
// and report. Every row runs in a child of its own, since the termination state, the log and
// the catalogue are process-wide.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>

#include "common/Log.h"
#include "common/Messages.h"
#include "common/TerminationState.h"
#include "common/error.h"
#include "common/tinybind.h"
#include "main/RunFailure.h"
#include "packages/PkgManager.h"
#include "sources/HttpError.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"
#include "updates/SelfUpgrade.h"
#include "webui/WebUiTransport.h"

namespace {

// These are the texts the expected reports are pieced together from. This one ends in a newline so
// that a support sentence can follow it directly; the two support texts carry none, so a report
// that closes with one of them ends without a newline.
const std::string sysStableRepAgain =
    "Not all packages were installed.\nPlease try installing packages again later.\n";
const std::string suppMaybe =
    "Please resolve this issue and try installing the packages again.\n"
    "If you cannot resolve the issue on your own, contact product technical support for assistance.";
const std::string suppNeed = "Please, contact product technical support.";

// Flattens every compared field into one string, so a result can be handed back from the child as
// text and a mismatch prints all fields at once.
std::string describe(const RunFailure& f) {
    return "hint=" + std::to_string(f.selinuxHint) + " timeout=" + std::to_string(f.idleTimeout) +
           " status=" + std::to_string(f.status) + " class=" + f.errorClass + "\nlog=" + f.logLine +
           "\nmessage=" + f.message;
}

// Builds the expected side through the same describe(), so both sides share one format. The status
// is left at what a new RunFailure holds, which means each comparison also checks that the status
// was not changed from that default.
std::string expected(bool hint, bool timeout, const std::string& errorClass, const std::string& log,
                     const std::string& message) {
    RunFailure f;
    f.selinuxHint = hint;
    f.idleTimeout = timeout;
    f.errorClass = errorClass;
    f.logLine = log;
    f.message = message;
    return describe(f);
}

// The locale is set inside the child because the messages are part of what is compared. The
// conversion has to happen within the catch block, while the exception is still the current one.
// If raise() returns normally, the fallback text matches no row, since every described failure
// starts with "hint=".
std::string caught(const std::function<void()>& raise) {
    return testutil::inChild([&] {
        Messages::setLocale("en_US");
        try {
            raise();
        } catch (...) {
            return describe(RunFailure::fromCurrentException());
        }
        return std::string("nothing raised");
    });
}

struct Row {
    // Added to a failed comparison, as the rows share one EXPECT_EQ.
    const char* label;
    // Called only in the child, so building the table in the parent requests no termination and
    // marks no error.
    std::function<void()> raise;
    std::string expected;
};

class RunFailureChain : public testutil::EnglishTest {};

TEST_F(RunFailureChain, EachCaughtTypeHasItsRow) {
    const std::string notFound = "File not found\n";
    // The first four rows pin down when the firmer support text is chosen: both the host and the
    // code must match. 404 from updates.corvane.example gives suppNeed, while the same name inside
    // a path, the longer host updates.corvane.example.net, or code 403 from the right host all
    // give suppMaybe.
    const Row rows[] = {
        {"404 under the default server needs support, whatever it was raised with",
         [] { throw http_error("http://updates.corvane.example/tarnix/products.inf3", 404) << "File not found"; },
         expected(true, false, "repository", "Error: " + notFound + sysStableRepAgain + suppNeed,
                  notFound + sysStableRepAgain + suppNeed)},
        {"404 from another host keeps its support text",
         [] { throw http_error("http://mirror.example/updates.corvane.example/products.inf3", 404) << "File not found"; },
         expected(true, false, "repository", "Error: " + notFound + sysStableRepAgain + suppMaybe,
                  notFound + sysStableRepAgain + suppMaybe)},
        {"a host name that only begins like the default server's is another host",
         [] { throw http_error("http://updates.corvane.example.net/products.inf3", 404) << "File not found"; },
         expected(true, false, "repository", "Error: " + notFound + sysStableRepAgain + suppMaybe,
                  notFound + sysStableRepAgain + suppMaybe)},
        {"another code from the default server keeps its support text",
         [] { throw http_error("http://updates.corvane.example/products.inf3", 403) << "File not found"; },
         expected(true, false, "repository", "Error: " + notFound + sysStableRepAgain + suppMaybe,
                  notFound + sysStableRepAgain + suppMaybe)},
        {"an error already in the log is not logged again",
         [] {
             error e(2, 1, 1, 2);
             e << "bad value";
             // Marking empties only the log line; the report still carries "bad value" and the
             // class stays "user".
             e.mark(0);
             throw e;
         },
         expected(true, false, "user", "", "bad value\n")},
        {"a stopped run gives no SELinux hint",
         [] {
             requestTermination(2);
             checkTermination();
         },
         expected(false, false, "user", "Error: Interrupted by user\n",
                  "Interrupted by user\n")},
        {"a failure that a signal's stop caused on the way out ends as stopped",
         [] {
             // The pending request outranks the exception that is thrown. Without it this error
             // would give class "system" and its own text, as the row with request 0 shows.
             requestTermination(15);
             throw error(4, 1, 1, 2) << "Error document empty.";
         },
         expected(false, false, "user", "Error: Interrupted by user\n", "Interrupted by user\n")},
        {"so does one after a step took the stop for an ordinary failure",
         [] {
             // Catching the stop must not clear the request. The later runtime_error is therefore
             // still reported as an interruption, whereas the same exception with nothing
             // requested gives the "Unexpected" text further down.
             requestTermination(2);
             try {
                 checkTermination();
             } catch (const error&) {
             }
             throw std::runtime_error("boom");
         },
         expected(false, false, "user", "Error: Interrupted by user\n", "Interrupted by user\n")},
        {"a cancel from the web interface ends only its job",
         [] {
             // Same error as in the row with signal 15, but a request of 0 does not replace it:
             // text, class and SELinux hint all stay those of the error.
             requestTermination(0);
             throw error(4, 1, 1, 2) << "Error document empty.";
         },
         expected(true, false, "system", "Error: Error document empty.\nNot all packages were installed.\n" + suppMaybe,
                  "Error document empty.\nNot all packages were installed.\n" + suppMaybe)},
        {"XML parse error: its own text, no class",
         [] { throw tinybind::parse_err(9, "Error reading end tag.", 3, 4); },
         expected(false, false, "", "An error occurred while parsing XML data: Error reading end tag.",
                  "Error reading end tag.")},
        {"resolver restart request", [] { throw PkgManager::unhappy(); },
         expected(false, false, "", "", "Unexpected 'unhappy' exception caught")},
        {"web idle timeout: only its console notice",
         [] { throw WebUiTransport::timeout(); },
         expected(false, true, "",
                  " Corvane Products Installer was closed because of a long period of inactivity.", "")},
        {"self-upgrade request nobody took", [] { throw SelfUpgrade::NeedSelfUpgrade(); },
         expected(false, false, "", "", "Unexpected 'NeedSelfUpgrade' exception caught")},
        {"standard exception: the encoded type name and its text",
         [] { throw std::runtime_error("boom"); },
         expected(true, false, "", "Unexpected 'St13runtime_error' caught: boom",
                  "Unexpected 'St13runtime_error' caught: boom")},
        {"anything else", [] { throw 42; },
         expected(true, false, "", "Unexpected exception caught", "Unexpected exception caught")},
    };
    // A failed row does not stop the loop. The name in the standard exception row is the Itanium
    // ABI encoding, "St" for std and 13 for the length of "runtime_error", so that row depends on
    // a compiler that uses it.
    for (const Row& row : rows) EXPECT_EQ(caught(row.raise), row.expected) << row.label;
}

TEST_F(RunFailureChain, SettingsErrorKeepsItsClass) {
    error e(2, 1, 1, 2);
    e << "You specified an unknown option.";
    // No SELinux hint here, although an error with the same codes gets one when it goes through
    // fromCurrentException().
    EXPECT_EQ(describe(RunFailure::fromSettingsError(e)),
              expected(false, false, "user", "Error: You specified an unknown option.\n",
                       "You specified an unknown option.\n"));
    // The same object is converted a second time, so the mark alone accounts for the missing log
    // line.
    e.mark(0);
    EXPECT_EQ(RunFailure::fromSettingsError(e).logLine, "");
}

TEST_F(RunFailureChain, LockTestErrorNamesTheCheckAndHasNoClass) {
    error e(0, 0, 0, 0);
    e << "Can't open lock file";
    const RunFailure f = RunFailure::fromLockTestError(e);
    // The std::string is needed because two literals cannot be joined with +.
    const std::string report =
        "Failed to check whether Corvane Products Installer is already running.\nCan't open lock file\n" +
        std::string("Not all packages were installed.\n") + suppMaybe;
    EXPECT_EQ(describe(f), expected(false, false, "", "Error: " + report, report));
    // The conversion changes the caller's error: it went in with four zeros. These codes give
    // class "system" in the table above, yet the class here stays empty.
    EXPECT_EQ(testutil::codesOf(e), "(4,1,1,2)");
}

TEST_F(RunFailureChain, IdleTimeoutEndsWithItsNoticeAndStatusZero) {
    testutil::TempDir dir;
    const std::string out = dir / "out", err = dir / "err";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // Output goes to files because end() finishes the process, leaving the parent only the streams
    // and the exit status to examine.
    if (pid == 0) {
        ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT, 0600), 1);
        ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT, 0600), 2);
        Messages::setLocale("en_US");
        // The web mode silences the console once it has shown its address.
        Log::consoleLevel = -1;
        try {
            throw WebUiTransport::timeout();
        } catch (...) {
            // end() is expected not to return. If it did, the exit with 99 would fail the status
            // check and keep the child from running on into the rest of the test.
            RunFailure::fromCurrentException().end();
        }
        ::_exit(99);
    }
    int status = 0;
    // Waiting first ensures that the child has finished writing before its files are read.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // WEXITSTATUS means something only after a normal exit, so a child killed by a signal fails
    // here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(testutil::readFile(out), "") << "no report";
    EXPECT_EQ(testutil::readFile(err),
              " Corvane Products Installer was closed because of a long period of inactivity.\n");
}

}  // namespace
