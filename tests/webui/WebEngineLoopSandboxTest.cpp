// The web engine's loop rules that need a short idle time-out: the engine runs in a forked
// child with the transport's test time-out at 1 s, with no client at all. Without a job the
// time-out ends web mode; a running installation keeps it going until the job has finished.
// The job's installer is a stand-in whose resolution only takes its time.
#include <gtest/gtest.h>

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

class SlowInstaller : public Installer {
public:
    SlowInstaller(Repository* repository, ComponentManager* components)
        : Installer(repository, components, nullptr) {}
    cpkgs_t resolveAll() override {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        return cpkgs_t();
    }
    void checkDiskSpace() override {}
};

// Seconds (rounded down) until the engine's loop let the idle time-out out, or what else ended it.
std::string timeOutOfEngine(bool withJob) {
    return testutil::inChild([withJob] {
        testutil::TempDir dir;
        testutil::setCommandLine({"--web-interface", "--without-ssl", "--disable-browser", "--source",
                                  dir.path() + "/missing/products.inf3", "--target", dir.path()});
        Options::instance();
        // The job's console capture reads the log.
        testutil::LogCapture log(3);
        WebUiTransport::tcp::setIdleTimeoutForTest(1);
        Repository repository;
        ComponentManager components;
        MicroUpdateManager patches(nullptr, &components);
        SlowInstaller installer(&repository, &components);
        const auto begin = std::chrono::steady_clock::now();
        std::string result;
        try {
            WebEngine engine;
            engine.start();
            if (withJob) {
                engine.job.reset(new InstallationThread(&installer, &components, &patches, nullptr, &repository));
                engine.job->start();
            }
            engine.run();
            result = "returned";
        } catch (const WebUiTransport::timeout&) {
            result = std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::steady_clock::now() - begin)
                                        .count());
        }
        patches.finish();
        return result;
    });
}

TEST(WebEngineLoop, TheIdleTimeOutEndsWebModeOnlyWithoutARunningJob) {
    // A second of waiting, plus the start of the web server (which waits two seconds to see
    // that its child lives): under a loaded machine a second more, but always before the end
    // of the job below.
    const std::string idle = timeOutOfEngine(false);
    ASSERT_NE(idle, "returned");
    EXPECT_LT(std::stoi(idle), 5) << idle;
    // The job takes three seconds after the start: the first time-outs pass, and the first one
    // after the job finished ends web mode.
    const std::string busy = timeOutOfEngine(true);
    ASSERT_NE(busy, "returned");
    EXPECT_GE(std::stoi(busy), 5) << busy;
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
