// The web engine's loop rules that need a short idle time-out: the engine runs in a forked
// child with the transport's test time-out at 1 s, with no client at all. Without a job the
// time-out ends web mode; a running installation keeps it going until the job has finished.
// The job's installer is a stand-in whose resolution lasts until the loop has let time-outs pass.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "common/Log.h"
#include "components/ComponentManager.h"
#include "installers/Installer.h"
#include "packages/Repository.h"
#include "settings/Options.h"
#include "support/CommandLine.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"
#include "updates/MicroUpdateManager.h"
#include "webui/WebEngine.h"
#include "webui/WebUiTransport.h"
#include "webui/web_ui.h"

namespace {

// The engine's answers that its log shows so far: one per pass of the loop, and with no client,
// a pass comes only at the start and after each idle time-out.
size_t answersLogged(const testutil::LogCapture& log) {
    const std::string text = log.text();
    size_t count = 0;
    for (size_t at = text.find("answer sent: "); at != std::string::npos; at = text.find("answer sent: ", at + 1))
        ++count;
    return count;
}

// A job whose resolution lasts until the engine's loop has passed two idle time-outs, so that one
// at least came while it ran, on a fast machine as on a slow one; or until the loop has ended,
// or a minute has passed.
class SlowInstaller : public Installer {
public:
    SlowInstaller(Repository* repository, ComponentManager* components, const testutil::LogCapture& log)
        : Installer(repository, components, nullptr), log(log) {}
    cpkgs_t resolveAll() override {
        const size_t before = answersLogged(log);
        testutil::waitUntil([&] { return loopEnded || answersLogged(log) >= before + 2; }, 60);
        timeOutsOutlasted = answersLogged(log) >= before + 2;
        return cpkgs_t();
    }
    void checkDiskSpace() override {}

    const testutil::LogCapture& log;
    std::atomic<bool> loopEnded{false};
    bool timeOutsOutlasted = false;
};

// How the engine's loop ended: "time-out after <ms> ms" (from the start of its loop) with ", job
// finished" or ", job running" when there was one, or "returned".
std::string timeOutOfEngine(bool withJob) {
    return testutil::inChild([withJob] {
        testutil::TempDir dir;
        testutil::setCommandLine({"--web-interface", "--without-ssl", "--disable-browser", "--source",
                                  dir.path() + "/missing/products.inf3", "--target", dir.path()});
        Options::instance();
        // The job's console capture reads the log; so does the slow job.
        testutil::LogCapture log(3);
        WebUiTransport::tcp::setIdleTimeoutForTest(1);
        Repository repository;
        ComponentManager components;
        MicroUpdateManager patches(nullptr, &components);
        SlowInstaller installer(&repository, &components, log);
        std::string result;
        {
            WebEngine engine;
            auto begin = std::chrono::steady_clock::now();
            try {
                engine.start();
                if (withJob) {
                    engine.job.reset(new InstallationThread(&installer, &components, &patches, nullptr, &repository));
                    engine.job->start();
                }
                begin = std::chrono::steady_clock::now();
                engine.run();
                result = "returned";
            } catch (const WebUiTransport::timeout&) {
                result = "time-out after " +
                         std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - begin)
                                            .count()) +
                         " ms";
                if (withJob) result += engine.job->finished.load() ? ", job finished" : ", job running";
            }
            if (withJob) {
                // The job is over before the engine goes, whatever ended the loop.
                installer.loopEnded = true;
                while (!engine.job->finished.load()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (!installer.timeOutsOutlasted) result += ", no time-out while the job ran";
            }
        }
        patches.finish();
        return result;
    });
}

// The milliseconds of "time-out after <ms> ms..."; -1 for any other result.
long timeOutMilliseconds(const std::string& result) {
    const std::string head = "time-out after ";
    if (result.compare(0, head.size(), head) != 0) return -1;
    return std::stol(result.substr(head.size()));
}

TEST(WebEngineLoop, TheIdleTimeOutEndsWebModeOnlyWithoutARunningJob) {
    // Without a job the first idle time-out ends web mode: no sooner than the idle second after
    // the start of the loop, and well within the minute a loaded machine could need.
    const std::string idle = timeOutOfEngine(false);
    const long ms = timeOutMilliseconds(idle);
    EXPECT_GE(ms, 1000) << idle;
    EXPECT_LT(ms, 60000) << idle;
    // With a job, the time-outs that come while it runs are let pass, and the first one after
    // its end ends web mode.
    const std::string busy = timeOutOfEngine(true);
    const size_t comma = busy.find(',');
    EXPECT_EQ(comma == std::string::npos ? busy : busy.substr(comma), ", job finished") << busy;
    EXPECT_GE(timeOutMilliseconds(busy), 2000) << busy;
}

TEST(WebEngineLoop, APageReachedEarlierKeepsItsPlace) {
    std::vector<std::string> pages;
    EXPECT_EQ(WebEngine::currentPage(pages), "");
    WebEngine::resetPages(pages);
    EXPECT_EQ(pages, std::vector<std::string>({"releases"}));
    WebEngine::setCurrentPage(pages, "components");
    WebEngine::setCurrentPage(pages, "params");
    WebEngine::setCurrentPage(pages, "components");
    EXPECT_EQ(pages, std::vector<std::string>({"releases", "components", "params"}));
    EXPECT_EQ(WebEngine::currentPage(pages), "params");
}

}  // namespace
