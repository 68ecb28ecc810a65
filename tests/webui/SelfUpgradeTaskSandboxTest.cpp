// The self-upgrade task of web mode: the newer installer fetched on a thread from a fixture
// update source, a wrong sum kept as the failure, and a record replaced and dropped while its
// thread still waits on a server that never answers (also run under the address sanitizer).
// The cache lies under /var: inside the namespace helper; the process-wide host description
// and checked executable start fresh in a child for each case.
#include "webui/SelfUpgradeTask.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "common/Log.h"
#include "common/hostinfo.h"
#include "settings/Options.h"
#include "support/CommandLine.h"
#include "support/EnglishTest.h"
#include "support/FixtureServers.h"
#include "support/TestUtil.h"
#include "support/UpdateSource.h"
#include "updates/SelfUpgrade.h"

namespace {

namespace fs = boost::filesystem;

// Waits until the task has left state 0 (at most a minute); its state then.
int settled(const SelfUpgradeTask& task) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (task.state.load(std::memory_order_acquire) == SelfUpgradeTask::preparing &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return task.state.load(std::memory_order_acquire);
}

// Threads of this process.
size_t threads() {
    size_t n = 0;
    for (fs::directory_iterator it("/proc/self/task"), end; it != end; ++it) ++n;
    return n;
}

// The task's outcome in a fresh child: "state|class|text".
std::string outcomeFor(const std::string& source) {
    return testutil::inChild([&] {
        testutil::setCommandLine({"--web-interface", "--without-ssl"});
        Options::instance();
        Log::consoleLevel = -1;
        std::shared_ptr<SelfUpgradeTask> task;
        startSelfUpgradeTask(task, std::string(source));
        const int state = settled(*task);
        return std::to_string(state) + "|" + task->errorClass + "|" + task->errorText;
    });
}

class SelfUpgradeTaskCase : public testutil::EnglishTest {
protected:
    void SetUp() override {
        EnglishTest::SetUp();
        fs::remove_all(SelfUpgrade::cacheDirectory);
        ::setenv("FAKE_INSTALLER_RECORD", (tmp / "record").c_str(), 1);
        ::setenv("FAKE_INSTALLER_VERSION", "3.9.1", 1);
    }
    void TearDown() override {
        ::unsetenv("FAKE_INSTALLER_RECORD");
        ::unsetenv("FAKE_INSTALLER_VERSION");
        fs::remove_all(SelfUpgrade::cacheDirectory);
        EnglishTest::TearDown();
    }
    testutil::TempDir tmp;
};

TEST_F(SelfUpgradeTaskCase, TheFixtureInstallerMakesTheTaskReady) {
    testutil::HttpServer server(testutil::updateSource());
    EXPECT_EQ(outcomeFor(server.url()), "1||");
}

// A sum file that does not fit the executable fails the task; the record keeps the text and
// the class that the error page shows.
TEST_F(SelfUpgradeTaskCase, AWrongSumFailsTheTaskWithItsText) {
    const std::string name = testutil::inChild([] { return SelfUpgrade::executableName(); });
    const std::string executable = testutil::readFile(testutil::updateSource() + "/Corvane_Installer/" + name);
    struct Row {
        const char* label;
        std::string sumFile;
        const char* errorClass;
        const char* text;  // a part of the stored text
    } rows[] = {
        // The fetcher's own check after the transfer (4,1,1,2).
        {"a sum that is not the file's", "0123456789abcdef0123456789abcdef  " + name + "\n", "system",
         "The MD5 checksum of the"},
        // Nothing to compare with: the download's own failure (1,1,1,3).
        {"an empty sum file", "", "repository", "Unable to download the MD5 sum for the new Corvane Installer binary."},
        {"blanks only", " \n\t\n", "repository", "Unable to download the MD5 sum for the new Corvane Installer binary."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        fs::remove_all(SelfUpgrade::cacheDirectory);
        testutil::TempDir source;
        const std::string dir = source / "Corvane_Installer/";
        fs::create_directories(dir);
        testutil::writeFile(dir + name, executable);
        testutil::writeFile(dir + name + ".md5sum", row.sumFile);
        testutil::HttpServer server(source.path());
        const std::string outcome = outcomeFor(server.url());
        EXPECT_EQ(outcome.substr(0, outcome.find('|', 2) + 1), std::string("2|") + row.errorClass + "|") << outcome;
        EXPECT_NE(outcome.find(row.text), std::string::npos) << outcome;
        EXPECT_EQ(outcome.back(), '\n') << outcome;
    }
}

// A task blocked on a server that accepts and never answers is replaced by a new one and its
// record dropped; when the server goes, the old thread still writes into its own record.
TEST_F(SelfUpgradeTaskCase, AReplacedTaskKeepsItsRecordUntilItsThreadEnds) {
    testutil::HttpServer good(testutil::updateSource());
    const std::string out = testutil::inChild([&] {
        testutil::setCommandLine({"--web-interface", "--without-ssl"});
        Options::instance();
        Log::consoleLevel = -1;
        const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (::bind(silent, reinterpret_cast<sockaddr*>(&addr), length) != 0 || ::listen(silent, 4) != 0 ||
            ::getsockname(silent, reinterpret_cast<sockaddr*>(&addr), &length) != 0)
            return std::string("no listener");
        const std::string blocked = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";

        std::shared_ptr<SelfUpgradeTask> current;
        startSelfUpgradeTask(current, blocked);
        // No weak pointer: it would keep the record's memory.
        const SelfUpgradeTask* const old = current.get();
        pollfd waiting{silent, POLLIN, 0};
        if (::poll(&waiting, 1, 30000) != 1) return std::string("the task never connected");
        const int connection = ::accept(silent, nullptr, nullptr);
        std::string result = "old state=" + std::to_string(current->state.load()) + "\n";

        startSelfUpgradeTask(current, good.url());
        result += "replaced=" + std::string(current.get() != old ? "yes" : "no") + "\n";
        result += "new state=" + std::to_string(settled(*current)) + "\n";
        current.reset();

        // The server goes: the old transfer fails, and its thread ends.
        ::close(connection);
        ::close(silent);
        // Its thread is gone once this process has only its main thread left.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (threads() > 1 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        result += "old thread ended=" + std::string(threads() == 1 ? "yes" : "no") + "\n";
        return result;
    });
    EXPECT_EQ(out, "old state=0\nreplaced=yes\nnew state=1\nold thread ended=yes\n");
}

}  // namespace
