// The container-agent installer against the fake agent, over the tree of
// tests/fixtures/bxagent/source on a declared CentOS 5 host in the "bx" environment. Base's
// PREP and POST actions would write /opt/vntest-bx.marker: the agent installs, they never run.
// Each case runs in a child (process-wide client, host, log and progress record).
#include "installers/InstallBXAgent.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/fileops.h"
#include "packages/Package.h"
#include "packages/StdPackage.h"
#include "support/BxAgentRun.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"
#include "support/ProgressProbe.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace installbxagentsandboxtest {

using testutil::bxEntry;
using testutil::bxError;
using testutil::bxPkgm;
using testutil::BxAgentRun;
using testutil::Findings;

// Each case passes a scripted scenario and a body to withInstaller, which runs the body on a fresh
// installer in a child and hands back what it left behind as named strings. Besides what the body
// records, these hold the error, console, log, requests, marker, progress and client state, so the
// parent's expectations compare plain text. A scenario's answers are used up in the order of the
// requests, so the bodies have to ask for the two template listings before they install. The
// request count then shows how far a run got with the agent.
typedef std::vector<std::string> Texts;

// Deleted before each run and looked for after it, since a leftover from an earlier run would read
// as "written".
const char* const marker = "/opt/vntest-bx.marker";
const std::string os = "centos-5-x86";
// First scripted answer: it offers the templates of base, foo and extra.
const std::string nodeList = bxPkgm(bxEntry(".tarnix8", "app", os) + bxEntry(".tarnix8-foo", "app", os) +
                                    bxEntry(".tarnix8-extra", "app", os));
// Second answer: base's template without foo's, so foo is still to be installed.
const std::string containerWithBase = bxPkgm(bxEntry(".tarnix8", "app", os));
// Answer to the install request when it succeeds. It names foo's template without the leading dot
// of the listings.
const std::string installed = bxPkgm(bxEntry("tarnix8-foo", "bxtemplate", os));
// Has the form withInstaller gives an error, codes first and then the text, so it can be compared
// whole.
const std::string failed = "(4,1,1,3) BXAgent failed to process a request.\n";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Counts the separator lines, one per recorded request: "a\n----\nb\n----\n" gives 2, and an empty
// record gives 0.
size_t requestCount(const std::string& requests) {
    size_t n = 0;
    for (size_t at = requests.find("----\n"); at != std::string::npos; at = requests.find("----\n", at + 1)) ++n;
    return n;
}

typedef std::function<void(BxAgentRun&, InstallBXAgent&, Findings&)> Body;

// One run in a child with the fake agent playing `scenario`, base and foo selected, and the
// installer the factory pairs with the agent's configurator (none is needed here).
Findings withInstaller(const std::string& scenario, const Body& body, const Texts& selected = {"base", "foo"}) {
    // The findings cross the process boundary as text, encoded in the child and decoded here.
    return Findings::decode(testutil::inChild([&] {
        Findings f;
        // Set up front so that a run without an error still has the entry the tests read with
        // at().
        f["error"] = "";
        ::unlink(marker);
        BxAgentRun run(scenario);
        run.select(selected);
        testutil::LogCapture log(3);
        {
            testutil::StderrCapture console;
            try {
                // Built inside the try, so an error of the constructor is recorded like one of the
                // body. The installer is gone before the findings below are gathered.
                InstallBXAgent installer(&run.repo, &run.components(), nullptr);
                // The body writes straight into f, so what it recorded before throwing is kept.
                body(run, installer, f);
            } catch (const error& e) {
                f["error"] = testutil::codesOf(e) + " " + e.text();
            }
            // Read after the catch, so the output of a failed run is kept too.
            f["console"] = console.text();
        }
        f["log"] = log.text();
        f["requests"] = run.requests();
        f["marker"] = fileops::exists(marker) ? "written" : "none";
        auto progress = testutil::progressRecord();
        // An empty step id leaves a trailing space, as in "4 2 ".
        f["progress"] = progress["stage"] + " " + progress["stepCount"] + " " + progress["stepId"];
        // Asked after the installer's end: "made" means that the client outlives it.
        f["client"] = BXAgentClient::instance() ? "made" : "none";
        return f.encode();
    }));
}

// "name version kind|" per package.
std::string packages(const cpkgs_t& list) {
    std::string out;
    for (const Package* p : list)
        out += std::string(p->getName()) + " " + p->getVersion()->toString() + " " +
               static_cast<char>(p->getType()) + "|";
    return out;
}

class InstallBXAgentTest : public testutil::EnglishTest {};

TEST_F(InstallBXAgentTest, ResolveAllListsOneBuildPackagePerTemplate) {
    struct Row {
        Texts selected;
        std::string expected;
    };
    // The second row selects foo before extra and base, to show that the order of selection does
    // not matter.
    const Row rows[] = {
        {{"base", "foo"}, "tarnix8 1.0 b|tarnix8-foo 1.0 b|"},
        // The template manager's order: sorted names.
        {{"foo", "extra", "base"}, "tarnix8 1.0 b|tarnix8-extra 1.0 b|tarnix8-foo 1.0 b|"},
        {{}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        Findings f = withInstaller(
            testutil::bxScenario({}),
            [](BxAgentRun&, InstallBXAgent& installer, Findings& out) {
                // The installer already exists here, so "none" shows that constructing it does not
                // make the client.
                out["before"] = BXAgentClient::instance() ? "made" : "none";
                const cpkgs_t returned = installer.resolveAll();
                out["returned"] = packages(returned);
                // The list the installer keeps must match the one it returned.
                out["kept"] = packages(installer.getInstallList());
                out["download"] = std::to_string(installer.getDownloadSize());
            },
            row.selected);
        EXPECT_EQ("", f.at("error"));
        EXPECT_EQ(row.expected, f.at("returned"));
        EXPECT_EQ(row.expected, f.at("kept"));
        EXPECT_EQ("0", f.at("download"));
        EXPECT_EQ("none", f.at("before"));
        EXPECT_EQ("made", f.at("client"));
        // Only the version was asked: resolving needs nothing of the agent.
        EXPECT_EQ(1u, requestCount(f.at("requests")));
    }
}

TEST_F(InstallBXAgentTest, InstallGoesThroughTheAgentOnly) {
    // The flag must make no difference: both passes expect the same output, progress and number of
    // requests.
    for (bool systemOnly : {false, true}) {
        SCOPED_TRACE(systemOnly);
        Findings f = withInstaller(testutil::bxScenario({nodeList, containerWithBase, installed}),
                                   [systemOnly](BxAgentRun& run, InstallBXAgent& installer, Findings& out) {
                                       // Uses up the first two answers, which leaves the third for
                                       // the install request.
                                       BXAgentClient& client = BXAgentClient::obtain();
                                       out["possible"] = client.isKVInstallPossible(&run.repo, &run.components(),
                                                                                     &run.sources())
                                                             ? "yes"
                                                             : "no";
                                       installer.resolveAll();
                                       installer.install(systemOnly);
                                   });
        EXPECT_EQ("", f.at("error"));
        EXPECT_EQ("yes", f.at("possible"));
        const std::string console = f.at("console");
        const size_t a = console.find("Installing the selected component using KV templates.\n");
        const size_t b = console.find("Starting installation of packages\n");
        const size_t c = console.find("BXAgent has installed the packages successfully.\n");
        // All three texts must be present before their positions are compared, as npos would upset
        // the ordering.
        EXPECT_TRUE(a != std::string::npos && b != std::string::npos && c != std::string::npos && a < b && b < c)
            << console;
        EXPECT_EQ("none", f.at("marker"));
        EXPECT_EQ("4 2 install_start", f.at("progress"));
        const std::string log = f.at("log");
        for (const char* absent : {"installPrep", "installPost", "Create tiny repository", "Downloading"})
            EXPECT_FALSE(contains(log, absent)) << absent;
        // The version, the two listings and the install request.
        EXPECT_EQ(4u, requestCount(f.at("requests")));
    }
}

TEST_F(InstallBXAgentTest, InstallationStageIsShownWhenTheAgentRefusesToConnect) {
    Findings f = withInstaller("greeting-error", [](BxAgentRun&, InstallBXAgent& installer, Findings&) {
        // Called without resolveAll: the refused connection has to surface from install itself.
        installer.install(false);
    });
    EXPECT_EQ(failed, f.at("error"));
    // The stage and step count are already set, but no step has begun, so the step id is empty.
    EXPECT_EQ("4 2 ", f.at("progress"));
    // A client whose greeting failed is not kept: the next use connects again.
    EXPECT_EQ("none", f.at("client"));
    EXPECT_EQ("none", f.at("marker"));
}

TEST_F(InstallBXAgentTest, FailuresAreNeverReportedAsSuccess) {
    const std::string rule(42, '-');
    struct Row {
        const char* label;
        std::string answer;  // to the install request
        // Alters the run before anything is asked of the agent; null leaves it as it is.
        std::function<void(BxAgentRun&)> change;
        std::string error;
        size_t requests;
        Texts console;
        Texts log;
    };
    // In the first row the markup must reach the console undecoded, between two rules of 42
    // dashes. The last row scripts a successful answer, so its error can come only from the
    // refusal before sending.
    const Row rows[] = {
        {"the agent reports an error",
         bxPkgm(bxError("17", "first line\nsecond &lt;line&gt;<br/>third")),
         nullptr,
         failed,
         4,
         {"BXAgent error code: 17\nBXAgent error message:\n" + rule + "\nfirst line\nsecond &lt;line&gt;<br/>third" +
          rule + "\n"},
         {}},
        {"an answer without its pkgm section",
         bxPkgm("-"),
         nullptr,
         failed,
         4,
         {},
         {"Error: BXAgent answer not contain 'pkgm' section\n"}},
        // Nothing is sent, and the three lists are not told.
        {"a script package among the new packages",
         installed,
         [](BxAgentRun& run) { run.component("base").packages.front() = new StdPackage("vntest-lib", "2.3-4"); },
         "(3,1,1,3) New package: Unsupported pkg type: vntest-lib-2.3-4",
         3,
         {},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Findings f = withInstaller(testutil::bxScenario({nodeList, containerWithBase, row.answer}),
                                   [&row](BxAgentRun& run, InstallBXAgent& installer, Findings&) {
                                       if (row.change) row.change(run);
                                       // Called for its requests, not its result: with the version
                                       // they make the 3 that even the refused row counts.
                                       BXAgentClient::obtain().isKVInstallPossible(&run.repo, &run.components(),
                                                                                   &run.sources());
                                       installer.install(false);
                                   });
        // Position 0 makes this a prefix match, so an error may go on after the expected text.
        EXPECT_EQ(0u, f.at("error").find(row.error)) << f.at("error");
        EXPECT_EQ(row.requests, requestCount(f.at("requests")));
        EXPECT_FALSE(contains(f.at("console"), "BXAgent has installed the packages successfully.")) << f.at("console");
        for (const std::string& c : row.console) EXPECT_TRUE(contains(f.at("console"), c)) << f.at("console");
        for (const std::string& l : row.log) EXPECT_TRUE(contains(f.at("log"), l)) << f.at("log");
        // Three requests mark the row where no install request was sent, so the console must not
        // announce an installation either.
        if (row.requests == 3) {
            EXPECT_FALSE(contains(f.at("console"), "will be installed in the Container"));
        }
    }
}

}  // namespace installbxagentsandboxtest
