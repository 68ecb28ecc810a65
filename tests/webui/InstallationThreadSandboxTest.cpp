// The installation job of web mode on its thread: how each way a job can end sets the flags,
// what the job's console capture and the log receive, and a cancel while an external command
// of the job runs. The installer is a stand-in whose resolution step is the case's; the patch
// manager, the component manager and the repository are the real ones (empty), and the patch
// manager saves its database under /root: inside the namespace helper.
#include "webui/InstallationThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "common/Log.h"
#include "common/Messages.h"
#include "common/TerminationState.h"
#include "common/error.h"
#include "common/exec_cmd.h"
#include "components/ComponentManager.h"
#include "installers/Installer.h"
#include "main/Options.h"
#include "packages/PkgManager.h"
#include "packages/Repository.h"
#include "sources/HttpError.h"
#include "support/CommandLine.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"
#include "updates/MicroUpdateManager.h"

namespace {

// An installer whose resolution is the test's.
class ScriptedInstaller : public Installer {
public:
    ScriptedInstaller(Repository* repository, ComponentManager* components, std::function<cpkgs_t()> resolve)
        : Installer(repository, components, nullptr), resolve(std::move(resolve)) {}
    cpkgs_t resolveAll() override { return resolve(); }
    void checkDiskSpace() override {}

private:
    std::function<cpkgs_t()> resolve;
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct JobOutcome {
    bool finished = false;
    bool succeeded = false;
    std::string captured;  // the job's console capture
    std::string log;       // the log file, every level
};

// One job in a fresh child: created, started, watched by "the loop" (`during`, then polling
// `finished`), ended.
JobOutcome runJob(const std::function<cpkgs_t()>& resolve, const std::function<void()>& during = nullptr) {
    const std::string out = testutil::inChild([&] {
        testutil::setCommandLine({"--web-interface", "--without-ssl"});
        Options::instance();
        testutil::LogCapture log(3);
        Log::consoleLevel = -1;
        Repository repository;
        ComponentManager components;
        MicroUpdateManager patches(nullptr, &components);
        ScriptedInstaller installer(&repository, &components, resolve);
        std::string result;
        {
            InstallationThread job(&installer, &components, &patches, nullptr, &repository);
            job.start();
            if (during) during();
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!job.finished.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            result += job.finished.load(std::memory_order_acquire) ? "1" : "0";
            result += job.succeeded.load(std::memory_order_acquire) ? "1" : "0";
            size_t position = 0;
            result += Log::getCapturedMessages(position);
            result += '\x1e';
            job.end();
        }
        patches.finish();
        result += log.text();
        return result;
    });
    JobOutcome o;
    const size_t split = out.find('\x1e');
    if (out.size() < 2 || split == std::string::npos) {
        ADD_FAILURE() << out;
        return o;
    }
    o.finished = out[0] == '1';
    o.succeeded = out[1] == '1';
    o.captured = out.substr(2, split - 2);
    o.log = out.substr(split + 1);
    return o;
}

// The report line of `e` as the job writes it.
std::string reportOf(error e, int support) {
    e.e_supp = support;
    return "Error: " + e.report();
}

TEST(InstallationThreadTest, EveryWayAJobEndsLeavesItFinishedAndNotSucceeded) {
    Messages::setLocale("en_US");
    const std::string defaultServer = std::string(defaultUpdateServerUrl) + "tarnix/products.inf3";
    const error missingHere = http_error(defaultServer, 404) << "Not found";
    const error missingElsewhere = http_error("http://mirror.example/tarnix/products.inf3", 404) << "Not found";
    error silent(4, 1, 1, 2);
    silent << "already reported";
    silent.mark(0);
    const std::string allInstalled =
        reportOf(error(2, 1, 1, 3) << Messages::getMessage("components_allready_installed"), 3);

    struct Row {
        const char* label;
        std::function<cpkgs_t()> resolve;
        std::string line;  // the level-1 line in capture and log; empty: none
    } rows[] = {
        {"nothing to install", [] { return cpkgs_t(); }, allInstalled},
        {"404 from the default server asks for support", [&]() -> cpkgs_t { throw http_error(defaultServer, 404) << "Not found"; },
         reportOf(missingHere, 3)},
        {"404 from another server", [&]() -> cpkgs_t { throw http_error("http://mirror.example/tarnix/products.inf3", 404) << "Not found"; },
         reportOf(missingElsewhere, 2)},
        {"error marked as reported", [&]() -> cpkgs_t { throw silent; }, ""},
        {"resolver unhappy", []() -> cpkgs_t { throw PkgManager::unhappy(); }, "Unexpected 'unhappy' exception caught\n"},
        {"anything else", []() -> cpkgs_t { throw std::runtime_error("x"); }, "Unexpected exception caught\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const JobOutcome o = runJob(row.resolve);
        EXPECT_TRUE(o.finished);
        EXPECT_FALSE(o.succeeded);
        EXPECT_TRUE(contains(o.log, "DEBUG: InstallationThread: do_job() entry.\n")) << o.log;
        EXPECT_TRUE(contains(o.log, "DEBUG: ~InstallationThread(), after join\n")) << o.log;
        if (row.line.empty()) {
            EXPECT_FALSE(contains(o.log, "Error: ")) << o.log;
            EXPECT_FALSE(contains(o.captured, "already reported")) << o.captured;
        } else {
            EXPECT_TRUE(contains(o.captured, row.line)) << o.captured;
            EXPECT_TRUE(contains(o.log, row.line)) << o.log;
        }
    }
    EXPECT_NE(reportOf(missingHere, 3), reportOf(missingElsewhere, 2)) << "the support code shows in the report";
}

// A cancel while the job's external command runs: the command is stopped, the job ends
// unsucceeded within seconds, and the request has been taken.
TEST(InstallationThreadTest, ACancelStopsTheJobsCommand) {
    const auto begin = std::chrono::steady_clock::now();
    std::string state;
    const JobOutcome o = runJob(
        []() -> cpkgs_t {
            executeCommand("sleep 30", false, true);
            return cpkgs_t();
        },
        [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            requestTermination(0);
        });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_TRUE(o.finished);
    EXPECT_FALSE(o.succeeded);
    EXPECT_LT(seconds, 15.0);
    EXPECT_TRUE(contains(o.captured, "Error: ")) << o.captured;
    EXPECT_FALSE(contains(o.log, "components_allready_installed")) << o.log;
}

}  // namespace
