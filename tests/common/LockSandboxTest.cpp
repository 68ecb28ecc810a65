// The lock file against other processes. Runs inside the namespace helper: /tmp is private and
// fresh for every test, and the test runs as root there.
#include "common/Lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <regex>
#include <thread>

#include "common/Log.h"
#include "common/LockProbe.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

namespace {

using lockprobe::outcome;

const std::string busy = "(4,2,1,1) Corvane Products Installer is already running.\n";
const std::string badSlot = "(3,1,1,3) An error occurred during attempt to lock a file. Error in Lock, line ..\n";
const std::string refused = "(4,1,1,2) Failed to lock the file /tmp/nvo-installer.lock due to system error: ";

class LockTest : public ::testing::Test {
protected:
    testutil::LogCapture log;
};

// What this process learns of slot 0: the holder that test() names, and whether a
// non-waiting Lock gets it.
std::string lookAtSlotZero() {
    std::string seen = "test=" + std::to_string(Lock::test(0));
    return seen + " lock=" + outcome([] { Lock l(0, false); });
}

struct Scene {
    std::unique_ptr<testutil::Background> other;
    std::optional<Lock> own;
};

struct Situation {
    const char* name;
    // Sets the scene; returns the pid that test(0) must name (0: none).
    std::function<int(Scene&)> arrange;
    bool lookFromForkedChild;
};

TEST_F(LockTest, SlotZeroAsTestAndLockSeeIt) {
    const Situation table[] = {
        {"free", [](Scene&) { return 0; }, false},
        {"held by another process",
         [](Scene& s) {
             s.other = lockprobe::holder(0);
             return s.other->pid();
         },
         false},
        {"another process holds only slot 1: slots are single bytes",
         [](Scene& s) {
             s.other = lockprobe::holder(1);
             return 0;
         },
         false},
        {"the holder was killed: the system released its slot",
         [](Scene& s) {
             s.other = lockprobe::holder(0);
             s.other->stop(SIGKILL);
             return 0;
         },
         false},
        // POSIX record locks never conflict within one process.
        {"held by this process",
         [](Scene& s) {
             s.own.emplace(0, false);
             return 0;
         },
         false},
        // A forked child inherits the descriptor but none of the parent's locks.
        {"held by the parent, seen from a forked child",
         [](Scene& s) {
             s.own.emplace(0, false);
             return static_cast<int>(::getpid());
         },
         true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        Scene scene;
        const int holder = row.arrange(scene);
        const std::string expected =
            "test=" + std::to_string(holder) + " lock=" + (holder ? busy : std::string("ok"));
        EXPECT_EQ(row.lookFromForkedChild ? testutil::inChild(lookAtSlotZero) : lookAtSlotZero(), expected);
    }
}

struct Refusal {
    const char* name;
    const char* plant;  // shell command run first
    std::function<void()> call;
    std::string expected;
    const char* afterwards;  // shell test that must hold afterwards
};

// Each case runs in a fresh child, so no descriptor is open before it.
TEST_F(LockTest, RefusalsBeforeAnythingIsLocked) {
    const Refusal table[] = {
        {"slot -1 is checked before the file is opened", "", [] { Lock::test(-1); }, badSlot,
         "test ! -e /tmp/nvo-installer.lock"},
        {"slot 3 of test", "", [] { Lock::test(3); }, badSlot, "test ! -e /tmp/nvo-installer.lock"},
        {"slot 3 of a Lock: the file is opened first", "", [] { Lock l(3, true); }, badSlot,
         "test -f /tmp/nvo-installer.lock"},
    };
    // What a row planted goes with the test, even when a row fails: the next test of this
    // process (the whole program run in one sandbox) must find the lock file's place empty.
    struct Clearer {
        ~Clearer() { testutil::shell("rm -rf /tmp/nvo-installer.lock /tmp/victim; chmod 1777 /tmp"); }
    } clearer;
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(testutil::shell("rm -rf /tmp/nvo-installer.lock /tmp/victim").status, 0);
        if (*row.plant) {
            ASSERT_EQ(testutil::shell(row.plant).status, 0);
        }
        EXPECT_EQ(testutil::inChild([&] { return outcome(row.call); }), row.expected);
        EXPECT_EQ(testutil::shell(row.afterwards).status, 0) << row.afterwards;
    }
}

struct Planted {
    const char* name;
    const char* plant;      // shell command run first
    std::string owner;      // named by the warning
    bool holderFirst;       // another process holds slot 0 on the planted file
    const char* untouched;  // a file outside that must keep its bytes, or ""
    bool throughTest;       // the first look is Lock::test, not a Lock
};

// What stands at `path`, and below it when it is a directory, without following a link:
// relative name, type, owner, inode and link count of each entry.
std::string entriesAt(const std::string& path) {
    return testutil::shell("find " + path + " -printf '%P %y %U %i %n\\n' | sort").out;
}

// Anyone may create the fixed name first. What is not a regular file of root's with a single
// link (another owner, a FIFO, a link, a directory, full or empty, a second name of someone's
// file) is moved aside whole, whatever locks are held on it, and the run makes its own file,
// saying whose entry it moved and where to; a link is never followed, and nothing inside a
// directory is touched.
TEST_F(LockTest, APlantedNameIsMovedAsideAndTheRunMakesItsOwnFile) {
    const std::string lockFile = lockprobe::lockFile;
    const std::string nobody = "nobody (uid 65534)", root = "root (uid 0)";
    const Planted table[] = {
        {"a file of nobody", "touch /tmp/nvo-installer.lock && chown 65534 /tmp/nvo-installer.lock", nobody, false,
         "", false},
        {"a file of nobody that another process holds", "chown 65534 /tmp/nvo-installer.lock", nobody, true, "",
         false},
        // Without the sticky bit the kernel would open another user's file for root.
        {"a file of nobody, in a /tmp that is not sticky",
         "chmod 0777 /tmp && touch /tmp/nvo-installer.lock && chown 65534 /tmp/nvo-installer.lock", nobody, false,
         "", false},
        {"a FIFO without a reader", "mkfifo /tmp/nvo-installer.lock", root, false, "", false},
        {"a FIFO of nobody", "mkfifo /tmp/nvo-installer.lock && chown 65534 /tmp/nvo-installer.lock", nobody, false,
         "", false},
        {"a link to /etc/passwd", "ln -s /etc/passwd /tmp/nvo-installer.lock", root, false, "/etc/passwd", false},
        {"a link to /etc/passwd, through test", "ln -s /etc/passwd /tmp/nvo-installer.lock", root, false,
         "/etc/passwd", true},
        {"a link of nobody to a missing file",
         "ln -s /tmp/victim /tmp/nvo-installer.lock && chown -h 65534 /tmp/nvo-installer.lock", nobody, false, "",
         false},
        {"an empty directory", "mkdir /tmp/nvo-installer.lock", root, false, "", false},
        {"a directory of nobody holding a file and a directory",
         "mkdir -p /tmp/nvo-installer.lock/inner && echo kept >/tmp/nvo-installer.lock/file && "
         "chown -R 65534 /tmp/nvo-installer.lock",
         nobody, false, "", false},
        // Its content and single owner are root's: only the second name gives it away.
        {"a second name of a file of root's",
         "echo secret >/tmp/rootfile && chmod 600 /tmp/rootfile && ln /tmp/rootfile /tmp/nvo-installer.lock", root,
         false, "/tmp/rootfile", false},
        {"a second name of a file of root's, through test",
         "echo secret >/tmp/rootfile && chmod 600 /tmp/rootfile && ln /tmp/rootfile /tmp/nvo-installer.lock", root,
         false, "/tmp/rootfile", true},
    };
    const std::regex warning("Warning: /tmp/nvo-installer\\.lock belonged to (.*) and was not a lock file of this "
                             "program; it was moved aside to (/tmp/nvo-installer\\.lock\\.foreign-[a-z]{12})\n");
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(testutil::shell("rm -rf /tmp/nvo-installer.lock* /tmp/victim /tmp/rootfile").status, 0);
        std::unique_ptr<testutil::Background> other;
        if (row.holderFirst) other = lockprobe::holder(0);
        ASSERT_EQ(testutil::shell(row.plant).status, 0);
        const std::string before = *row.untouched ? testutil::readFile(row.untouched) : "";
        const std::string planted = entriesAt(lockFile);
        testutil::LogCapture capture(1);
        EXPECT_EQ(testutil::inChild([&] {
                      return outcome([&] {
                          if (row.throughTest) {
                              if (Lock::test(0) != 0) throw error() << "slot 0 is named as held";
                              return;
                          }
                          Lock l(0, false);
                          if (lockprobe::fromOutside(0) != "held") throw error() << "slot 0 is not held";
                      });
                  }),
                  "ok");
        EXPECT_EQ(testutil::shell("stat -c '%F %u %a %h' /tmp/nvo-installer.lock").out,
                  "regular empty file 0 600 1\n");
        std::smatch said;
        const std::string text = capture.text();
        if (std::regex_match(text, said, warning)) {
            EXPECT_EQ(said[1].str(), row.owner);
            EXPECT_EQ(entriesAt(said[2].str()), planted) << "the planted entry did not move whole";
        } else {
            ADD_FAILURE() << "no warning that names the owner and the new name: " << text;
        }
        if (*row.untouched) {
            EXPECT_EQ(testutil::readFile(row.untouched), before);
        }
        EXPECT_NE(testutil::shell("test -e /tmp/victim").status, 0);
        if (other) other->stop(SIGKILL);
        ASSERT_EQ(testutil::shell("chmod 1777 /tmp && rm -rf /tmp/nvo-installer.lock* /tmp/rootfile").status, 0);
    }
}

// The new name is drawn afresh; an entry already there under a drawn name is never replaced.
TEST_F(LockTest, RunAfterRunEachMovesAsideWhatItFinds) {
    ASSERT_EQ(testutil::shell("rm -rf /tmp/nvo-installer.lock*").status, 0);
    for (int run = 0; run < 3; ++run) {
        ASSERT_EQ(testutil::shell("mkdir /tmp/nvo-installer.lock && touch /tmp/nvo-installer.lock/" +
                                  std::to_string(run))
                      .status,
                  0);
        EXPECT_EQ(testutil::inChild([] { return outcome([] { Lock l(0, false); }); }), "ok");
        ASSERT_EQ(::unlink(lockprobe::lockFile), 0);
    }
    const std::string moved = testutil::shell("ls /tmp/nvo-installer.lock.foreign-*/ | grep -c '^[012]$'").out;
    EXPECT_EQ(moved, "3\n") << testutil::shell("find /tmp -xdev").out;
    ASSERT_EQ(testutil::shell("rm -rf /tmp/nvo-installer.lock*").status, 0);
}

// Someone may take the drawn name between the draw and the rename: what stands there then is
// never replaced; the entry moves to another name, and the warning names that one.
TEST_F(LockTest, ANameTakenBetweenTheDrawAndTheRenameIsNotReplaced) {
    ASSERT_EQ(testutil::shell("rm -rf /tmp/nvo-installer.lock* && echo moved >/tmp/nvo-installer.lock && "
                              "chown 65534 /tmp/nvo-installer.lock")
                  .status,
              0);
    Lock::setAsideNameHookForTest([taken = false](const std::string& aside) mutable {
        if (!taken) testutil::writeFile(aside, "taken\n");
        taken = true;
    });
    testutil::LogCapture capture(1);
    const std::string result = testutil::inChild([] { return outcome([] { Lock l(0, false); }); });
    Lock::setAsideNameHookForTest(nullptr);
    EXPECT_EQ(result, "ok");
    const std::vector<std::string> aside =
        testutil::splitLines(testutil::shell("grep -H . /tmp/nvo-installer.lock.foreign-* | sort -t: -k2").out);
    ASSERT_EQ(aside.size(), 2u) << testutil::shell("ls -l /tmp").out;
    const std::string movedTo = aside[0].substr(0, aside[0].find(':'));
    EXPECT_EQ(aside[0], movedTo + ":moved");
    EXPECT_EQ(aside[1].substr(aside[1].find(':')), ":taken");
    EXPECT_EQ(capture.text(), "Warning: /tmp/nvo-installer.lock belonged to nobody (uid 65534) and was not a lock "
                              "file of this program; it was moved aside to " + movedTo + "\n");
    ASSERT_EQ(testutil::shell("rm -rf /tmp/nvo-installer.lock*").status, 0);
}

// A regular file of root's is the lock file, whoever holds a slot in it.
TEST_F(LockTest, ALockFileOfRootIsUsedAsItIs) {
    auto other = lockprobe::holder(0);
    struct stat before;
    ASSERT_EQ(::lstat(lockprobe::lockFile, &before), 0);
    testutil::LogCapture capture(1);
    EXPECT_EQ(testutil::inChild([] { return outcome([] { Lock l(0, false); }); }), busy);
    struct stat after;
    ASSERT_EQ(::lstat(lockprobe::lockFile, &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(capture.text(), "");
    other->stop(SIGKILL);
    ASSERT_EQ(::unlink(lockprobe::lockFile), 0);
}

TEST_F(LockTest, OneDescriptorUntilTheLastLockGoes) {
    std::optional<Lock> first, second;
    first.emplace(1, false);
    struct stat st;
    ASSERT_EQ(::lstat(lockprobe::lockFile, &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    second.emplace(2, true);
    EXPECT_EQ(lockprobe::descriptors().size(), 1u);
    EXPECT_EQ(lockprobe::fromOutside(1), "held");
    EXPECT_EQ(lockprobe::fromOutside(2), "held");

    first.reset();
    EXPECT_EQ(lockprobe::fromOutside(1), "free");
    EXPECT_EQ(lockprobe::fromOutside(2), "held") << "closing the file early would drop slot 2 too";
    EXPECT_EQ(lockprobe::descriptors().size(), 1u);

    second.reset();
    EXPECT_EQ(lockprobe::fromOutside(2), "free");
    EXPECT_TRUE(lockprobe::descriptors().empty());

    // test() opens the file again and leaves it open, with nothing held.
    EXPECT_EQ(Lock::test(2), 0);
    EXPECT_EQ(lockprobe::descriptors().size(), 1u);
    EXPECT_EQ(lockprobe::fromOutside(0), "free");
}

TEST_F(LockTest, WaitingLockGetsTheSlotWhenTheHolderGoes) {
    auto other = lockprobe::holder(2);
    // Shared with the waiting thread, which outlives the test when the lock never comes.
    auto result = std::make_shared<std::promise<std::string>>();
    std::future<std::string> taken = result->get_future();
    std::thread([result] { result->set_value(outcome([] { Lock l(2, true); })); }).detach();
    EXPECT_TRUE(lockprobe::waitUntilThisProcessWaits())
        << "the lock did not wait for the holder";
    EXPECT_EQ(taken.wait_for(std::chrono::seconds(0)), std::future_status::timeout)
        << "the lock was taken while the holder held it";
    other->stop(SIGKILL);
    ASSERT_EQ(taken.wait_for(std::chrono::seconds(60)), std::future_status::ready)
        << "the lock was not taken within 60 s of the holder's end";
    EXPECT_EQ(taken.get(), "ok");
    EXPECT_TRUE(lockprobe::descriptors().empty());
}

// Closing the descriptor behind the object's back makes the release fail with EBADF.
void closeBehindTheLocksBack() {
    for (int fd : lockprobe::descriptors()) ::close(fd);
}

// These two break the process's descriptor of the lock file on purpose, so each runs in a
// forked child: the broken descriptor goes with it, and the later tests of this process (the
// whole program run in one sandbox) start from a sound one.
TEST_F(LockTest, FailedReleaseRaisesWhenNothingElseIsLeaving) {
    const std::string result = testutil::inChild([] {
        return outcome([] {
            Lock l(1, false);
            closeBehindTheLocksBack();
        });
    });
    EXPECT_EQ(result, "(4,1,1,2) Unable to unlock the file /tmp/nvo-installer.lock: Bad file descriptor\n");
}

TEST_F(LockTest, FailedReleaseIsLoggedWhileAnotherErrorLeaves) {
    const std::string result = testutil::inChild([] {
        const std::string raised = outcome([] {
            Lock l(1, false);
            closeBehindTheLocksBack();
            throw error(2, 1, 1, 1) << "the first error";
        });
        return raised + "summary: " + Log::summaryText();
    });
    // Reaching the end of the child at all means the destructor did not terminate the process.
    EXPECT_EQ(result,
              "(2,1,1,1) the first error\n"
              "summary: Unable to unlock the file /tmp/nvo-installer.lock: Bad file descriptor\n");
}

// The descriptor and the count are shared by the threads of the process: taking, testing and
// releasing from several threads at once must neither close the file under a holder nor leave
// it open at the end.
TEST_F(LockTest, ThreadsShareTheDescriptorSafely) {
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 2000; ++i) {
                try {
                    Lock l(t % 3, t % 2 == 0);
                    if (Lock::test(2 - t % 3) != 0) ++failures;
                } catch (error&) {
                    ++failures;
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_TRUE(lockprobe::descriptors().empty());
}

}  // namespace
