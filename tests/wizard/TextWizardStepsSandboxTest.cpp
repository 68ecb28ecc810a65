// The console wizard's preparation steps with scripted pages over the real managers: the
// served update source, apt configured for it inside the namespace, and what each answer of
// the installation types page leads to.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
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
#include "common/Messages.h"
#include "wizard/ScriptedConsole.h"
#include "wizard/ScriptedDlgMaker.h"
#include "wizard/ScriptedWizardRun.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace textwizardstepssandboxtest {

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

// Full for the only product: the components page is made but never shown, the options step (no
// component has settings) is passed over both ways, and the packages page's return leads past
// both (nothing to review) to the installation types page. The package tool is put back on the
// way out and the answers are saved.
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
                       "run InstTypes -> 200\ncreate Components\ncreate DiskSpace\nrun DiskSpace -> 200\n"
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

// The components page is made at every preparation of its step, shown or not: its making
// selects the base component, what required components need and what is to be upgraded (here
// the add-on's component, installed in an older version), and says nothing. With a type that
// lists only "web" and "mta-light", the named type installs base as Custom from the same list
// does; after Full there is nothing more to select.
TEST_F(TextWizardSteps, TheComponentsPageIsMadeAfterEveryInstallationType) {
    testutil::UpdateSourceCopy copy;
    testutil::replaceInFile(copy / "tarnix/debian12/build.inf3", "      <component>base</component>\n", "");
    testutil::HttpServer served(copy.path());
    const std::string made = "create Components\n";
    const std::string packagesPage =
        "create DiskSpace\nrun DiskSpace -> 200\ncreate Packages\nrun Packages -> 202\nreturned\n";
    const std::string named = "'tarnix/base' 'tarnix/web' 'tarnix/addon-feature' 'tarnix/mta-light'";
    const std::string namedPackages =
        "vantrell-fixture-core vantrell-fixture-web vantrell-fixture-addon vantrell-fixture-mta-light "
        "vantrell-fixture-docs ";
    struct Row {
        const char* type;
        bool reviewed;  // the components page runs
        std::string trace;
        std::string selected;  // of the level-2 selection line
        std::string packages;
    } rows[] = {
        {"Full", false, made + packagesPage,
         "'tarnix/base' 'tarnix/web' 'tarnix/addon-feature' 'tarnix/lazy-feature' 'tarnix/mta-light'",
         "vantrell-fixture-core vantrell-fixture-web vantrell-fixture-addon vantrell-fixture-lazy "
         "vantrell-fixture-mta-light vantrell-fixture-docs "},
        {"Typical", false, made + packagesPage, named, namedPackages},
        {"Custom", true, made + "run Components -> 200\n" + packagesPage, named, namedPackages},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        const std::string out = testutil::inChild([&] {
            startWith({"--source", served.url(), "--target", target.path()});
            testutil::InstalledDebs debs(std::vector<std::pair<std::string, std::string>>{{"vantrell-fixture-addon", "0.9-1"}});
            testutil::LogCapture log(2);
            std::vector<Step> script = toInstallationTypes();
            script.push_back({"InstTypes", next, chooseType(row.type)});
            if (row.reviewed) script.push_back({"Components", next, nullptr});
            std::string packages;
            script.insert(script.end(), {{"DiskSpace", next, nullptr},
                                         {"Packages", quit, [&](Dialog& p) {
                                              for (const Package* pkg : static_cast<DlgPackages&>(p).installList)
                                                  packages += pkg->getName() + std::string(" ");
                                          }}});
            ScriptedDlgMaker maker(script);
            testutil::ScriptedConsole console("");
            std::string result = runWizard(maker);
            const std::string text = log.text();
            const std::string line = "The following components were selected: ";
            const size_t at = text.find(line);
            result += "selected:" + (at == std::string::npos ? std::string(" none\n")
                                                              : text.substr(at + line.size(),
                                                                            text.find('\n', at) + 1 - at - line.size()));
            result += "packages: " + packages + "\nconsole: " + console.output() + "\n";
            return result;
        });
        EXPECT_EQ(out, traceToInstallationTypes() + "run InstTypes -> 200\n" + row.trace + "selected: " +
                           row.selected + "\npackages: " + row.packages + "\nconsole: \n");
    }
}

// With every package of the release installed, the installation types page has nothing to
// offer and the components page comes at once; accepting it finds nothing to install. What
// remains is the release's patch (applied, reported as an installation) or nothing at all.
// Either way the wizard ends there, without the disk, options or packages pages, and the
// answers an earlier run saved stay as they are: the file is not written again.
TEST_F(TextWizardSteps, NothingToInstallEndsAfterTheComponentsStep) {
    struct Row {
        const char* label;
        bool patchInstalled;
        std::string console;  // what stderr must have
        std::string absent;   // and must not have
        std::string patched;  // the patched file afterwards
    };
    const std::string alreadyInstalled =
        "You already have the latest version of product(s) and all selected components\n"
        " installed. Installation will not continue.";
    const std::string installOk = "The packages were installed successfully.";
    const std::string patchedFile = "/opt/vantrell-fixture/core/app.conf";
    // As a user may have written it (the program's own writer ends a section with blank lines).
    const std::string answers = "/root/.vantrell/options.ini", saved = "[tarnix]\ngreeting=\"Hi\"\n";
    const std::vector<Row> rows = {
        {"patch installed before", true, alreadyInstalled, installOk, "as shipped\n"},
        {"patch pending", false, installOk, alreadyInstalled, testutil::readFile(root + "/tarnix/debian12/patch-files/app.conf")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The file the core package ships, which the patch replaces.
        testutil::mustRun("rm -rf /root/.vantrell /opt/vantrell-fixture /root/nvo.record && mkdir -p /root/.vantrell "
                          "/opt/vantrell-fixture/core && echo 'as shipped' >" + patchedFile);
        if (row.patchInstalled)
            testutil::writeFile("/root/.vantrell/microupdates.xml",
                                "<?xml version=\"1.0\"?>\n<patches><product id=\"tarnix\" version=\"10.1\">"
                                "<patch version=\"1\" timestamp=\"1700000000\"/></product></patches>\n");
        testutil::writeFile(answers, saved);
        struct stat planted;
        ASSERT_EQ(::stat(answers.c_str(), &planted), 0);
        std::string console;
        const std::string out = testutil::inChild([&] {
            startWith({"--source", server->url(), "--target", target.path()});
            testutil::InstalledDebs debs({{"vantrell-fixture-core", "10.1-1"},
                                          {"vantrell-fixture-web", "10.1-1"},
                                          {"vantrell-fixture-mta-light", "10.1-1"},
                                          {"vantrell-fixture-docs", "1.0-1"},
                                          {"vantrell-fixture-addon", "1.0-1"},
                                          {"vantrell-fixture-lazy", "1.0-1"}});
            std::vector<Step> script = toInstallationTypes();
            script.push_back({"Components", next, nullptr});
            ScriptedDlgMaker maker(script);
            testutil::StderrCapture err;
            std::string result = runWizard(maker);
            const std::string text = err.text();
            if (!contains(text, row.console)) result += "console lacks the message: " + text + "\n";
            if (contains(text, row.absent)) result += "console has: " + row.absent + "\n";
            return result;
        });
        EXPECT_EQ(out, traceToInstallationTypes() + "create Components\nrun Components -> 200\nreturned\n");
        EXPECT_EQ(testutil::readFile(patchedFile), row.patched);
        EXPECT_EQ(testutil::readFile(answers), saved);
        struct stat now;
        ASSERT_EQ(::stat(answers.c_str(), &now), 0);
        EXPECT_EQ(now.st_ino, planted.st_ino) << "the answers file was written again";
    }
}

// A local source with Custom: the disk page is made but not shown, and the options page's
// return leads to the components page (not to the disk step, which would only pass forward
// again to the options page).
TEST_F(TextWizardSteps, TheOptionsPagesReturnRerunsTheComponentsPage) {
    const std::string example = VN_BINARY_DIR "/example-update-source";
    testutil::prepareFixtureHost(example, "/root/nvo.record", "vexample/debian12/apt/key.gpg");
    ASSERT_FALSE(HasFatalFailure());
    const std::string out = testutil::inChild([&] {
        startWith({"--source", example + "/products.inf3", "--target", target.path()});
        testutil::InstalledDebs debs({});
        testutil::LogCapture log(2);
        std::string offered;
        ScriptedDlgMaker maker({
            {"Hello", next, nullptr},
            {"Source", next, nullptr},
            {"Releases", next,
             [](Dialog& p) { static_cast<DlgReleases&>(p).buildManager->selectRelease("vexample", "vexample-1.0"); }},
            {"InstTypes", next, [](Dialog& p) { static_cast<DlgInstTypes&>(p).choiceFor("vexample") = "Custom"; }},
            {"Components", next,
             [&](Dialog& p) { offered = join(static_cast<DlgComponents&>(p).componentManager->getSelection()); }},
            {"Options", previous, nullptr},
            {"Components", quit, nullptr},
        });
        std::string result = runWizard(maker) + "offered: " + offered + "\n";
        const std::string text = log.text();
        if (!contains(text, "Custom configuration page: create\n") || !contains(text, "Custom configuration page: close\n"))
            result += "options page not logged\n";
        return result;
    });
    EXPECT_EQ(out,
              "create Hello\nrun Hello -> 200\ncreate Source\nrun Source -> 200\ncreate Releases\nrun Releases -> 200\n"
              "create InstTypes\nrun InstTypes -> 200\ncreate Components\nrun Components -> 200\n"
              "create DiskSpace\ncreate Options\nrun Options -> 201\nrun Components -> 202\nreturned\n"
              "offered: vexample/core vexample/greeter\n");
}

// Two products reviewed with Custom; back on the releases page the second is deselected. The
// components page is then offered only the product still selected (a stale id would make it
// refuse to show), and its components are those of the new tree.
TEST_F(TextWizardSteps, ADeselectedProductLeavesTheComponentsPage) {
    // The two products' descriptions, with the update source's signed repository as their
    // package source (apt wants one of this host's release).
    testutil::TempDir copy;
    testutil::mustRun("cp -r " VN_FIXTURES_DIR "/wizard/components " + copy.path() + " && for p in alpha beta; do ln -s " +
                      root + "/tarnix/debian12/apt " + copy.path() + "/components/$p/debian12/apt; done");
    const std::string source = copy / "components/products.inf3";
    const std::string out = testutil::inChild([&] {
        startWith({"--source", source, "--target", target.path()});
        testutil::InstalledDebs debs({});
        auto custom = [](Dialog& p) {
            for (auto& choice : static_cast<DlgInstTypes&>(p).choices) choice.second = "Custom";
        };
        std::string offered;
        ScriptedDlgMaker maker({
            {"Hello", next, nullptr},
            {"Source", next, nullptr},
            {"Releases", next,
             [](Dialog& p) {
                 BuildManager& catalogue = *static_cast<DlgReleases&>(p).buildManager;
                 catalogue.selectRelease("alpha", "alpha-2.0");
                 catalogue.selectRelease("beta", "beta-3.0");
             }},
            {"InstTypes", next, custom},
            {"Components", previous, nullptr},
            {"InstTypes", previous, nullptr},
            {"Releases", next, [](Dialog& p) { static_cast<DlgReleases&>(p).buildManager->deselectProduct("beta"); }},
            {"InstTypes", next, custom},
            {"Components", quit,
             [&](Dialog& p) {
                 DlgComponents& page = static_cast<DlgComponents&>(p);
                 for (const std::string& id : page.productIds) offered += id + " ";
                 for (const std::string& name : page.componentManager->getSelection())
                     if (name.rfind("beta/", 0) == 0) offered += "beta selected ";
             }},
        });
        return runWizard(maker) + "offered: " + offered + "\n";
    });
    EXPECT_EQ(out,
              "create Hello\nrun Hello -> 200\ncreate Source\nrun Source -> 200\ncreate Releases\nrun Releases -> 200\n"
              "create InstTypes\nrun InstTypes -> 200\ncreate Components\nrun Components -> 201\n"
              "run InstTypes -> 201\nrun Releases -> 200\ncreate InstTypes\nrun InstTypes -> 200\n"
              "create Components\nrun Components -> 202\nreturned\noffered: alpha \n");
}

// Started again in console mode with a selection (as after a self-upgrade): the installation
// types page comes first, and going back shows the releases page of the catalogue already
// loaded.
TEST_F(TextWizardSteps, TheRestartEntryBeginsWithTheInstallationTypes) {
    const std::string out = testutil::inChild([&] {
        startWith({"--source", server->url(), "--target", target.path(), "--set-user-interaction-mode", "textUI",
                   "--select-product-id", "tarnix", "--select-release-id", "tarnix-10.1"});
        testutil::InstalledDebs debs({});
        std::string selected;
        ScriptedDlgMaker maker({
            {"InstTypes", previous, nullptr},
            {"Releases", quit,
             [&](Dialog& p) {
                 for (const std::string& id : static_cast<DlgReleases&>(p).buildManager->getSelectedReleaseIds())
                     selected += id + " ";
             }},
        });
        return runWizard(maker) + "selected: " + selected + "\n";
    });
    EXPECT_EQ(out, "create Releases\ncreate InstTypes\nrun InstTypes -> 201\nrun Releases -> 202\nreturned\n"
                   "selected: tarnix-10.1 \n");
    EXPECT_EQ(testutil::productListGets(*server), 1u);
}

// A build description that demands a newer installer, met at step 5 after an earlier pass has
// configured apt: the run's changes are put back (the apt list gone) before the downloaded
// installer replaces the process. No install list was resolved: the answers file is left
// alone.
TEST_F(TextWizardSteps, ABuildNeedingANewerInstallerRestartsAfterTheTeardown) {
    testutil::UpdateSourceCopy copy;
    // The 9.5 build demands installer 3.9.1; the first pass loads the 10.1 build.
    testutil::mustRun("cp " + copy / "tarnix/debian12/build-newer-installer.inf3" + " " +
                      copy / "tarnix/debian12/build-9.5.inf3");
    testutil::HttpServer served(copy.path());
    // Without a sources.list, apt's configuration is a list file of its own.
    testutil::mustRun("rm -f /etc/apt/sources.list");
    const std::string record = target / "record", seen = target / "seen";
    testutil::ScopedEnv version("FAKE_INSTALLER_VERSION", "3.9.1");
    testutil::ScopedEnv recordTo("FAKE_INSTALLER_RECORD", record);
    testutil::ScopedEnv listed("FAKE_INSTALLER_LIST", "/etc/apt/sources.list.d");
    const std::string out = testutil::inChild([&] {
        // The executable is named after the real host.
        startWith({"--source", served.url(), "--target", target.path()}, false);
        testutil::InstalledDebs debs({});
        std::vector<Step> script = toInstallationTypes();
        script.insert(script.end(), {
            {"InstTypes", previous,
             [&](Dialog&) { testutil::writeFile(seen, testutil::shell("ls /etc/apt/sources.list.d").out); }},
            {"Releases", next,
             [](Dialog& p) { static_cast<DlgReleases&>(p).buildManager->selectRelease("tarnix", "tarnix-9.5"); }},
        });
        ScriptedDlgMaker maker(script);
        return runWizard(maker);
    });
    EXPECT_EQ(out, "") << "the child became the fake installer";
    EXPECT_EQ(testutil::readFile(seen), "50ql_vantrell.list\n") << "the first pass configured apt";
    const std::string started = testutil::readFile(record);
    EXPECT_TRUE(contains(started, "\nmark A\n")) << started;
    EXPECT_FALSE(contains(started, "50ql_vantrell.list")) << started;
    EXPECT_NE(::access("/root/.vantrell/options.ini", F_OK), 0);
}

// A build description replaced on the server while the run goes on, then a failure: the run
// reports it, offers to install the new build, and on yes starts again at the source page;
// the failure is not recorded as the run's end.
TEST_F(TextWizardSteps, ADescriptionChangedBeforeAFailureOffersToInstallAgain) {
    testutil::UpdateSourceCopy copy;
    testutil::HttpServer served(copy.path());
    const std::string out = testutil::inChild([&] {
        startWith({"--source", served.url(), "--target", target.path()});
        testutil::InstalledDebs debs({});
        std::string question;
        std::vector<Step> script = toInstallationTypes();
        script.insert(script.end(), {
            {"InstTypes", next,
             [&](Dialog& p) {
                 chooseType("Full")(p);
                 testutil::mustRun("echo '<!-- rebuilt -->' >>" + copy / "tarnix/debian12/build.inf3");
             }},
            {"DiskSpace", next, nullptr},
            {"Packages", next, [](Dialog&) { throw error() << "the packages page failed"; }},
            {"YesNo", PageResult::yes, [&](Dialog& p) { question = static_cast<DlgYesNo&>(p).question; }},
            {"Source", quit, nullptr},
        });
        ScriptedDlgMaker maker(script);
        testutil::StderrCapture err;
        testutil::ScriptedConsole console("");
        std::string result = runWizard(maker);
        const std::string warning = Messages::getMessage("new_build_avail");
        // The console breaks its lines at words, as the pages are: read as one line.
        std::string text = err.text();
        std::replace(text.begin(), text.end(), '\n', ' ');
        const size_t first = text.find(warning);
        if (first == std::string::npos || text.find(warning, first + 1) != std::string::npos)
            result += "warned not once: " + text + "\n";
        result += "stdout: " + console.output() + "question: " + question + "\n";
        return result;
    });
    EXPECT_EQ(out, traceToInstallationTypes() +
                       "run InstTypes -> 200\ncreate Components\ncreate DiskSpace\nrun DiskSpace -> 200\ncreate Packages\n"
                       "create YesNo\nrun YesNo -> 203\nrun Source -> 202\nreturned\n"
                       "stdout: the packages page failed\n\nquestion: Notice: A new product build was released "
                       "while Corvane Products Installer was installing the packages.\nWould you like to install it?\n");
    const std::string progress =
        testutil::run({"/usr/bin/python3", VN_FIXTURES_DIR "/common/read_progress.py"}).out;
    EXPECT_TRUE(contains(progress, "failed=0\n")) << progress;
}

// The installation succeeds but the package cache name is taken by a directory that cannot be
// removed: the run still ends as a success, with the failed removal in the log.
TEST_F(TextWizardSteps, AnInstallationStaysSuccessfulWhenTheCacheCannotGo) {
    const std::string cache = "/tmp/vantrell_system_packages.cache";
    testutil::mustRun("rm -rf " + cache + " && mkdir -p " + cache + "/planted");
    const std::string out = testutil::inChild([&] {
        startWith({"--source", server->url(), "--target", target.path()});
        testutil::LogCapture log(1);
        std::vector<Step> script = toInstallationTypes();
        script.insert(script.end(), {
                                        {"InstTypes", next, chooseType("Full")},
                                        {"DiskSpace", next, nullptr},
                                        {"Packages", next, nullptr},
                                    });
        ScriptedDlgMaker maker(script);
        testutil::StderrCapture err;
        std::string result = runWizard(maker);
        if (!contains(err.text(), "The packages were installed successfully.")) result += "no success shown\n";
        if (!contains(log.text(), cache)) result += "removal not logged: " + log.text() + "\n";
        return result;
    });
    EXPECT_EQ(out, traceToInstallationTypes() +
                       "run InstTypes -> 200\ncreate Components\ncreate DiskSpace\nrun DiskSpace -> 200\ncreate Packages\n"
                       "run Packages -> 200\nreturned\n");
    EXPECT_EQ(testutil::shell("dpkg-query -W -f '${Package}\\n' vantrell-fixture-core 2>/dev/null").out,
              "vantrell-fixture-core\n");
    const std::string progress =
        testutil::run({"/usr/bin/python3", VN_FIXTURES_DIR "/common/read_progress.py"}).out;
    EXPECT_TRUE(contains(progress, "failed=0\n")) << progress;
}

}  // namespace textwizardstepssandboxtest
