// The console wizard's preparation steps with scripted pages over the real managers: the
// served update source, apt configured for it inside the namespace, and what each answer of
// the installation types page leads to.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/BuildManager.h"
#include "components/ComponentManager.h"
#include "support/EnglishTest.h"
#include "support/FixtureHost.h"
#include "support/FixtureServers.h"
#include "support/InstalledDebs.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"
#include "support/UpdateSource.h"
#include "wizard/ScriptedDlgMaker.h"
#include "wizard/ScriptedWizardRun.h"

namespace {

using testutil::ScriptedDlgMaker;
using testutil::runWizard;
using testutil::startWith;
typedef ScriptedDlgMaker::Step Step;

const int next = PageResult::next, previous = PageResult::previous, quit = PageResult::quit;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

void selectTarnix(Dialog& page) { static_cast<DlgReleases&>(page).buildManager->selectRelease("tarnix", "tarnix-10.1"); }

std::function<void(Dialog&)> chooseType(const std::string& type) {
    return [type](Dialog& page) { static_cast<DlgInstTypes&>(page).choiceFor("tarnix") = type; };
}

std::string join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

class TextWizardSteps : public testutil::EnglishTest {
protected:
    void SetUp() override {
        EnglishTest::SetUp();
        testutil::prepareFixtureHost(root, "/root/nvo.record");
        if (HasFatalFailure()) return;
        server.reset(new testutil::HttpServer(root));
    }

    // The pages before the installation types, over the served source with tarnix 10.1 chosen.
    std::vector<Step> toInstallationTypes() const {
        return {{"Hello", next, nullptr}, {"Source", next, nullptr}, {"Proxy", next, nullptr},
                {"Releases", next, selectTarnix}};
    }
    static std::string traceToInstallationTypes() {
        return "create Hello\nrun Hello -> 200\ncreate Source\nrun Source -> 200\ncreate Proxy\nrun Proxy -> 200\n"
               "create Releases\nrun Releases -> 200\ncreate InstTypes\n";
    }

    const std::string root = testutil::updateSource();
    testutil::TempDir target;
    std::unique_ptr<testutil::HttpServer> server;
};

// Full for the only product: the components page is never made, the options step (no component
// has settings) is passed over both ways, and the packages page's return leads past both
// (nothing to review) to the installation types page. The package tool is put
// back on the way out and the answers are saved.
TEST_F(TextWizardSteps, FullForEveryProductNeverOffersTheComponents) {
    const std::string out = testutil::inChild([&] {
        startWith({"--source", server->url(), "--target", target.path()});
        testutil::InstalledDebs debs({});
        testutil::LogCapture log(3);
        std::vector<Step> script = toInstallationTypes();
        std::string selection;
        script.insert(script.end(), {
                                        {"InstTypes", next, chooseType("Full")},
                                        {"DiskSpace", next, nullptr},
                                        {"Packages", previous,
                                         [&](Dialog& p) {
                                             for (const Package* pkg : static_cast<DlgPackages&>(p).installList)
                                                 selection += pkg->getName() + std::string(" ");
                                         }},
                                        {"InstTypes", quit, nullptr},
                                    });
        ScriptedDlgMaker maker(script);
        std::string result = runWizard(maker);
        result += "packages: " + selection + "\n";
        result += "apt list left: " + testutil::shell("ls /etc/apt/sources.list.d").out;
        result += ::access("/root/.vantrell/options.ini", F_OK) == 0 ? "answers saved\n" : "no answers\n";
        if (!contains(log.text(), "DEBUG: Skipping the component options page because no components need to be set up\n"))
            result += "options step not logged\n";
        return result;
    });
    EXPECT_EQ(out, traceToInstallationTypes() +
                       "run InstTypes -> 200\ncreate DiskSpace\nrun DiskSpace -> 200\n"
                       "create Packages\nrun Packages -> 201\nrun InstTypes -> 202\nreturned\n"
                       "packages: vantrell-fixture-core vantrell-fixture-web vantrell-fixture-addon vantrell-fixture-lazy "
                       "vantrell-fixture-mta-light vantrell-fixture-docs \napt list left: answers saved\n");
}

// Custom offers the product's components starting from its first type's list.
TEST_F(TextWizardSteps, CustomOffersTheProductFromItsFirstType) {
    const std::string out = testutil::inChild([&] {
        startWith({"--source", server->url(), "--target", target.path()});
        testutil::InstalledDebs debs({});
        testutil::LogCapture log(2);
        std::vector<Step> script = toInstallationTypes();
        std::string offered;
        script.insert(script.end(), {
                                        {"InstTypes", next, chooseType("Custom")},
                                        {"Components", quit,
                                         [&](Dialog& p) {
                                             DlgComponents& page = static_cast<DlgComponents&>(p);
                                             for (const std::string& id : page.productIds) offered += id + " ";
                                             offered += "selected: " + join(page.componentManager->getSelection());
                                         }},
                                    });
        ScriptedDlgMaker maker(script);
        std::string result = runWizard(maker) + offered + "\n";
        if (!contains(log.text(), "Installation types page: product: tarnix, installation type: Custom\n"))
            result += "not logged\n";
        return result;
    });
    EXPECT_EQ(out, traceToInstallationTypes() +
                       "run InstTypes -> 200\ncreate Components\nrun Components -> 202\nreturned\n"
                       "tarnix selected: tarnix/base tarnix/web tarnix/mta-light\n");
}

}  // namespace
