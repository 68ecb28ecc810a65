// The installation job of web mode on its thread: how each way a job can end sets the flags,
// what the job's console capture and the log receive, and a cancel while an external command
// of the job runs. The first cases use a stand-in installer whose resolution step is the
// case's; the patch manager, the component manager and the repository are the real ones
// (empty), and the patch manager saves its database under /root: inside the namespace helper.
// The last test runs whole jobs over the real apt and dpkg of this machine, with the objects
// made as the drivers make them, against a copy of the fixture update source served on
// 127.0.0.1 that has two more packages whose maintainer scripts misbehave.
#include "webui/InstallationThread.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/BuildManager.h"
#include "common/Log.h"
#include "common/Messages.h"
#include "common/TerminationState.h"
#include "common/checked_pointer"
#include "common/error.h"
#include "common/exec_cmd.h"
#include "components/BuildLoader.h"
#include "components/ComponentManager.h"
#include "components/LazyAddonProcessor.h"
#include "components/ParamManager.h"
#include "components/SourceManager.h"
#include "components/VnComponent.h"
#include "configurators/BSDPortsConfigurator.h"
#include "drivers/BackendFactories.h"
#include "drivers/DriverRoutines.h"
#include "installers/Installer.h"
#include "packages/PkgManager.h"
#include "packages/Repository.h"
#include "packages/ConfiguratorBase.h"
#include "settings/Options.h"
#include "sources/FileFetcher.h"
#include "sources/HttpError.h"
#include "support/CommandLine.h"
#include "support/EnglishTest.h"
#include "support/FixtureHost.h"
#include "support/FixtureServers.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"
#include "support/UpdateSource.h"
#include "updates/MUInstalledDB.h"
#include "updates/MicroUpdateManager.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace installationthreadsandboxtest {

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

// ---- whole jobs over the real apt road

// The objects of one web job, made in the drivers' order from the settings of the command
// line, and released in their order (patches database saved, package tool restored).
struct AptJobObjects {
    checked_autoclean_pointer<Repository> repository;
    checked_autoclean_pointer<FileFetcher> fetcher;
    checked_autoclean_pointer<BuildManager> catalogue;
    std::unique_ptr<ComponentManager> components;
    std::unique_ptr<SourceManager> sources;
    std::unique_ptr<ParamManager> params;
    std::unique_ptr<MicroUpdateManager> patches;
    BuildLoader::GuardList buildSources;
    PortsSettings ports;
    std::unique_ptr<SystemSpecificConfigurator> configurator;
    std::unique_ptr<Installer> installer;

    // Everything up to the installer, with the components `names` of tarnix selected.
    explicit AptJobObjects(const std::vector<std::string>& names) {
        const Options& options = Options::instance();
        loadProductCatalogue(options.source, options.target, repository, fetcher, catalogue);
        applyReleaseSelections(catalogue.get());
        components.reset(new ComponentManager);
        sources.reset(new SourceManager(*repository));
        params.reset(new ParamManager);
        patches.reset(new MicroUpdateManager(fetcher.get(), components.get()));
        {
            BuildLoader loader(repository.get(), components.get(), fetcher.get(), sources.get(), params.get(),
                               patches.get(), &buildSources);
            loader.mardellInCatalogue = catalogue->hasProduct("mardell");
            catalogue->visit(loader);
            loader.commit();
        }
        if (components->getBaseComponent("")->isStd()) sources->addSystemSource(*components);
        configurator = createSystemConfigurator(repository.get(), fetcher.get(), options.source, components.get(),
                                                ports, sources.get());
        if (configurator) configurator->configure();
        repository->getBriefInfo();
        {
            ComponentManager::CheckInstalled check(repository.get(), configurator.get());
            components->visit(check);
        }
        {
            ComponentManager::ShriveledRadioGroupsRemover remover(components.get());
            components->visit(remover);
            remover.apply();
        }
        patches->markComponentsWithMicroUpdates();
        {
            ComponentManager::MarkSpecifiedNamesComponents mark(components.get(), "tarnix", names, 0);
            components->visit(mark);
            mark.finish();
        }
        {
            ComponentManager::MarkNeedForChecked need(components.get());
            components->visit(need);
            LazyAddonProcessor lazy(repository.get(), fetcher.get(), sources.get(), configurator.get());
            components->visit(lazy);
            lazy.apply();
        }
        params->investigateComponentsStatus(*components);
        params->loadFromOptions(options.componentOptions);
        installer = createInstaller(repository.get(), components.get(), configurator.get(), sources.get());
    }
    // As the engine's teardown: at the end of the run, also of a stopped one.
    ~AptJobObjects() {
        const TerminationDeferral endOfRun;
        patches->finish();
        patches.reset();
        installer.reset();
        buildSources.clear();
        if (configurator) configurator->restore();
        configurator.reset();
        params->finish(false);
    }
};

struct AptJobOutcome : JobOutcome {
    bool terminationTaken = false;  // the cancel was taken by the job and raised
    double seconds = 0;             // from the cancel request (or the start) to the end
};

// One job in a fresh child, over the update source served at `source`: the components
// `names` of tarnix's latest release. `during` runs on "the loop" after the start.
AptJobOutcome runAptJob(const std::string& source, const std::string& target, const std::vector<std::string>& names,
                        const std::function<void()>& during = nullptr) {
    const std::string out = testutil::inChild([&] {
        testutil::setCommandLine({"--web-interface", "--without-ssl", "--source", source, "--target", target,
                                  "--select-product-id", "tarnix", "--select-release-latest"});
        Options::instance();
        testutil::LogCapture log(3);
        Log::consoleLevel = -1;
        std::string result;
        try {
            AptJobObjects run(names);
            InstallationThread job(run.installer.get(), run.components.get(), run.patches.get(), run.catalogue.get(),
                                   run.repository.get());
            job.start();
            if (during) during();
            const auto begin = std::chrono::steady_clock::now();
            const auto end = begin + std::chrono::seconds(120);
            while (!job.finished.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
            result += job.finished.load(std::memory_order_acquire) ? "1" : "0";
            result += job.succeeded.load(std::memory_order_acquire) ? "1" : "0";
            result += isTerminated() && !acceptTerminationRequest() ? "1" : "0";
            result += std::to_string(seconds) + '\x1f';
            size_t position = 0;
            result += Log::getCapturedMessages(position);
            result += '\x1e';
            job.end();
        } catch (const error& e) {
            return "setup failed: " + e.report() + log.text();
        }
        result += log.text();
        return result;
    });
    AptJobOutcome o;
    const size_t seconds = out.find('\x1f');
    const size_t split = out.find('\x1e');
    if (out.size() < 3 || seconds == std::string::npos || split == std::string::npos) {
        ADD_FAILURE() << out;
        return o;
    }
    o.finished = out[0] == '1';
    o.succeeded = out[1] == '1';
    o.terminationTaken = out[2] == '1';
    o.seconds = std::stod(out.substr(3, seconds - 3));
    o.captured = out.substr(seconds + 1, split - seconds - 1);
    o.log = out.substr(split + 1);
    return o;
}

class InstallationThreadOverUpdateSource : public testutil::EnglishTest {
protected:
    void SetUp() override {
        testutil::EnglishTest::SetUp();
        ASSERT_TRUE(::getenv("VN_SANDBOXED"));
        testutil::mustRun(std::string(VN_FIXTURES_DIR) + "/webui/add-job-packages " + copy.path());
        testutil::prepareFixtureHost(copy.path(), nvoRecord);
        if (HasFatalFailure()) return;
        server.reset(new testutil::HttpServer(copy.path()));
    }

    // name=version of the installed fixture packages, one a line.
    static std::string installedFixturePackages() {
        return testutil::shell("dpkg-query -W -f '${db:Status-Status} ${Package}=${Version}\\n' "
                               "'vantrell-fixture-*' 2>/dev/null | sed -n 's/^installed //p' | sort")
            .out;
    }

    const std::string nvoRecord = "/root/nvo.record";
    testutil::UpdateSourceCopy copy;
    testutil::TempDir target;
    std::unique_ptr<testutil::HttpServer> server;
};

// The five ways of a real job, one after the other on one host: every external command costs
// time, so they share one namespace.
TEST_F(InstallationThreadOverUpdateSource, JobsInstallFindNothingPatchFailAndStop) {
    namespace fs = boost::filesystem;
    const std::string source = server->url("products.inf3");
    const std::string patched = "/opt/vantrell-fixture/core/app.conf";
    const std::string patchFile = copy.path() + "/tarnix/debian12/patch-files/app.conf";

    {
        SCOPED_TRACE("install");
        const AptJobOutcome o = runAptJob(source, target.path(), {"base", "web"});
        EXPECT_TRUE(o.finished);
        EXPECT_TRUE(o.succeeded) << o.captured << o.log;
        // The radio group's default member comes with them, and apt adds what web needs.
        EXPECT_EQ(installedFixturePackages(),
                  "vantrell-fixture-core=10.1-1\nvantrell-fixture-docs=1.0-1\nvantrell-fixture-mta-light=10.1-1\n"
                  "vantrell-fixture-web=10.1-1\n");
        EXPECT_EQ(testutil::readFile(patched), testutil::readFile(patchFile));
        EXPECT_EQ(testutil::readFile(nvoRecord), "restart\n");
        EXPECT_FALSE(contains(o.log, "Error: ")) << o.log;
    }
    {
        SCOPED_TRACE("a second job");
        const AptJobOutcome o = runAptJob(source, target.path(), {"base", "web"});
        EXPECT_TRUE(o.finished);
        EXPECT_FALSE(o.succeeded);
        EXPECT_TRUE(contains(o.captured, Messages::getMessage("components_allready_installed"))) << o.captured;
        EXPECT_EQ(testutil::readFile(nvoRecord), "restart\n") << "nothing was patched again";
    }
    {
        SCOPED_TRACE("patches only");
        // The release stays installed; the patch is forgotten and its file as the package left it.
        fs::remove(MUInstalledDB::dbFileName());
        testutil::writeFile(patched, "listen = 8080\n");
        const AptJobOutcome o = runAptJob(source, target.path(), {"base", "web"});
        EXPECT_TRUE(o.finished);
        EXPECT_TRUE(o.succeeded) << o.captured << o.log;
        EXPECT_TRUE(contains(o.log, "DEBUG:  InstallationThread: do_job() exit after install patches.\n")) << o.log;
        EXPECT_EQ(testutil::readFile(patched), testutil::readFile(patchFile));
        EXPECT_EQ(testutil::readFile(nvoRecord), "restart\nrestart\n");
        EXPECT_TRUE(fs::exists(MUInstalledDB::dbFileName()));
    }
    {
        SCOPED_TRACE("a package whose postinst fails");
        const AptJobOutcome o = runAptJob(source, target.path(), {"failing"});
        EXPECT_TRUE(o.finished);
        EXPECT_FALSE(o.succeeded);
        const std::string line = "Error: " + Messages::getMessage("err_debinstall");
        EXPECT_TRUE(contains(o.captured, line)) << o.captured;
        EXPECT_TRUE(contains(o.log, line)) << o.log;
        EXPECT_TRUE(contains(o.log, "configuration refused")) << o.log;
    }
    // The failed package stays half configured, and the installer would first complete it (and
    // fail again) before it installs anything else: it goes, as an administrator would remove it.
    testutil::mustRun("dpkg --purge vantrell-fixture-failing >/dev/null 2>&1");
    {
        SCOPED_TRACE("cancel while a preinst works");
        const std::string sleeping = "/var/lib/vantrell-fixture/preinst-sleeping";
        const std::string release = "/var/lib/vantrell-fixture/preinst-release";
        const std::string stillWorking = target / "dpkg-still-worked";
        const AptJobOutcome o = runAptJob(source, target.path(), {"sleepy"}, [&] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
            while (!fs::exists(sleeping) && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            requestTermination(0);
            // The job says it waits for dpkg, and dpkg's preinst is not cut off meanwhile.
            size_t position = 0;
            std::string said;
            testutil::waitUntil(
                [&] {
                    said += Log::getCapturedMessages(position);
                    return contains(said, "Waiting for dpkg (pid ");
                },
                20);
            if (contains(said, "Waiting for dpkg (pid ") && testutil::shell("pgrep -x dpkg >/dev/null").status == 0)
                testutil::writeFile(stillWorking, "");
            testutil::writeFile(release, "");
        });
        EXPECT_TRUE(fs::exists(sleeping)) << "the preinst never ran";
        EXPECT_TRUE(fs::exists(stillWorking)) << o.captured;
        EXPECT_TRUE(o.finished);
        EXPECT_FALSE(o.succeeded);
        EXPECT_TRUE(o.terminationTaken);
        EXPECT_LT(o.seconds, 15.0);
        EXPECT_TRUE(contains(o.captured, "Error: ")) << o.captured;
        // dpkg's call ended as it would have: the package is installed, nothing is half done.
        EXPECT_TRUE(contains(installedFixturePackages(), "vantrell-fixture-sleepy=1.0-1")) << installedFixturePackages();
        EXPECT_EQ(testutil::shell("dpkg --audit").out, "");
    }
}

}  // namespace installationthreadsandboxtest
