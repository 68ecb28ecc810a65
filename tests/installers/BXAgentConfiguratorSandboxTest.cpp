// The container-agent configurator as the configurator factory meets it: a declared CentOS 5
// host in the "bx" environment, the tree of tests/fixtures/bxagent/source and the fake agent
// behind the stand-in link device. Each case runs in a child (process-wide client, host, log,
// settings).
#include "installers/BXAgentConfigurator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "configurators/BSDPortsConfigurator.h"
#include "drivers/BackendFactories.h"
#include "installers/InstallBXAgent.h"
#include "installers/InstallRPM.h"
#include "packages/Package.h"
#include "settings/Options.h"
#include "support/BxAgentRun.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace bxagentconfiguratorsandboxtest {

using testutil::bxEntry;
using testutil::bxPkgm;
using testutil::BxAgentRun;
using testutil::Findings;

const std::string os = "centos-5-x86";
const std::string containerWithBase = bxPkgm(bxEntry(".tarnix8", "app", os));
// Logged whenever the components are checked against the node's templates, so the number of its
// occurrences tells how often marking ran.
const std::string marking = "Checking for all components have KV templates...\n";
const std::string extraMarked = "Warning: Template for component 'extra'  with name 'tarnix8-extra' not found\n";

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Goes on behind each match, so matches that overlap are counted once: "aa" occurs once in "aaa".
// `part` must not be empty, or the search would stay at the same position for ever.
size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Null is a regular result here: the factory hands back no configurator when none suits the host.
std::string kindOf(const SystemSpecificConfigurator* c) {
    if (!c) return "none";
    return dynamic_cast<const BXAgentConfigurator*>(c) ? "BXAgentConfigurator" : "other";
}

// Unlike the overload for configurators, this one has no answer of its own for null: both casts
// fail and the result is "other".
std::string kindOf(const Installer* i) {
    if (dynamic_cast<const InstallBXAgent*>(i)) return "InstallBXAgent";
    if (dynamic_cast<const InstallRPM*>(i)) return "InstallRPM";
    return "other";
}

typedef std::function<void(BxAgentRun&, std::unique_ptr<SystemSpecificConfigurator>&, Findings&)> Body;

// The factories in a child, on settings from an empty rc file; then `body` with what they made.
Findings chosen(const std::vector<std::string>& answers, const Body& body) {
    // What the child holds in memory is gone when it ends. Whatever a test wants to check must
    // therefore be put into the findings as text, which is encoded in the child and decoded in the
    // parent.
    return Findings::decode(testutil::inChild([&] {
        Findings f;
        // Set before anything can fail, so that a run without an error has the entry too and the
        // tests can compare it with "".
        f["error"] = "";
        testutil::TempDir config;
        ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        // The process-wide arguments keep pointers to these arrays, so they are static and outlive
        // the block. As in main, the list ends in a null pointer that argc does not count.
        static char program[] = "vantrell";
        static char* argv[] = {program, nullptr};
        commandLineArgs.argc = 1;
        commandLineArgs.argv = argv;

        BxAgentRun run(testutil::bxScenario(answers));
        run.select({"base", "foo"});
        testutil::LogCapture log(3);
        try {
            std::unique_ptr<SystemSpecificConfigurator> configurator =
                createSystemConfigurator(&run.repo, &run.run->fetcher, "http://updates.example/products.inf3",
                                         &run.components(), PortsSettings(), &run.sources());
            f["configurator"] = kindOf(configurator.get());
            std::unique_ptr<Installer> installer =
                createInstaller(&run.repo, &run.components(), configurator.get(), &run.sources());
            f["installer"] = kindOf(installer.get());
            // Taken before `body` runs, so it counts what creating the run and the two factories
            // caused: 3 requests with a usable agent, 2 when the node list already rules the agent
            // out.
            f["afterFactory"] = std::to_string(run.agent->requests().size());
            f["statusesAfterFactory"] = run.statuses();
            // Runs inside the try block: an error that `body` lets out ends up in "error", and
            // what it recorded before that is kept.
            if (body) body(run, configurator, f);
        } catch (const error& e) {
            f["error"] = testutil::codesOf(e) + " " + e.text();
        }
        // Placed behind the try block, so the log and the requests are reported after an error as
        // well.
        f["log"] = log.text();
        f["requests"] = run.requests();
        return f.encode();
    }));
}

class BXAgentConfiguratorTest : public testutil::EnglishTest {};

TEST_F(BXAgentConfiguratorTest, UsableAgentIsChosenAndPairedWithItsInstaller) {
    const std::string info =
        "<packet id=\"4\" version=\"3.0.3\"><data><pkgm><package><name>nvo</name><version>2:1.0-3</version><type>rpm"
        "</type><platform>x86</platform><distributive>centos-5-x86</distributive></package></pkgm></data></packet>\n";
    // The node has no template for the optional extra.
    const std::string nodeList = bxPkgm(bxEntry(".tarnix8", "app", os) + bxEntry(".tarnix8-foo", "app", os));
    // These answers come after the one to the version request: node list, container list and one
    // package record for each of the two look-ups. That makes five requests in all.
    Findings f = chosen({nodeList, containerWithBase, info, info},
                        [](BxAgentRun& run, std::unique_ptr<SystemSpecificConfigurator>& configurator, Findings& out) {
                            configurator->configure();
                            out["afterConfigure"] = std::to_string(run.agent->requests().size());
                            for (int i = 0; i < 2; ++i) {
                                Package* p = configurator->getPackage("nvo");
                                out["package" + std::to_string(i)] =
                                    p ? p->toString() + " " + static_cast<char>(p->getType()) : "null";
                            }
                            // Must not ask the agent: the count stays at 5, which is 3 from the
                            // factories and 2 from the look-ups.
                            configurator->reconfigureSources();
                            out["afterReconfigure"] = std::to_string(run.agent->requests().size());
                            out["statuses"] = run.statuses();
                        });
    EXPECT_EQ("", f.at("error"));
    EXPECT_EQ("BXAgentConfigurator", f.at("configurator"));
    EXPECT_EQ("InstallBXAgent", f.at("installer"));
    // Version, node list, container list.
    EXPECT_EQ("3", f.at("afterFactory"));
    // The space behind the number is part of the search, so a status such as 40 would not match.
    EXPECT_TRUE(contains(f.at("statusesAfterFactory"), "extra=4 ")) << f.at("statusesAfterFactory");
    // Marked in the factory and again by configure, without asking the agent again.
    EXPECT_EQ("3", f.at("afterConfigure"));
    EXPECT_EQ(2u, occurrences(f.at("log"), marking));
    EXPECT_EQ(2u, occurrences(f.at("log"), extraMarked));
    EXPECT_TRUE(contains(f.at("statuses"), "extra=4 ")) << f.at("statuses");
    EXPECT_FALSE(contains(f.at("statuses"), "foo=4 ")) << f.at("statuses");
    // Each look-up asks the agent.
    EXPECT_EQ("nvo-2:1.0-3 u", f.at("package0"));
    EXPECT_EQ("nvo-2:1.0-3 u", f.at("package1"));
    EXPECT_EQ("5", f.at("afterReconfigure"));
    const std::string requests = f.at("requests");
    // Packet ids count from 0, so the fourth and the fifth request, the two look-ups, carry 3 and
    // 4. They name the package, the type "rpm" and the host's OS, but no version, which is what
    // the answer supplies.
    for (const char* id : {"3", "4"})
        EXPECT_TRUE(contains(requests, std::string("<packet id=\"") + id +
                                           "\" version=\"3.0.3\"><target>pkgm</target><data><pkgm><get_info><package>"
                                           "<name>nvo</name><type>rpm</type><distributive>centos-5-x86</distributive>"
                                           "</package></get_info></pkgm></data></packet>\n"))
            << requests;
}

TEST_F(BXAgentConfiguratorTest, UnusableAgentIsDroppedAndMarksNothing) {
    // No template for the base component on the node.
    const std::string nodeList = bxPkgm(bxEntry(".tarnix8-foo", "app", os));
    Findings f = chosen({nodeList}, nullptr);
    EXPECT_EQ("", f.at("error"));
    // The search goes on: no package tool fits this host, so the rpm installer follows.
    EXPECT_EQ("none", f.at("configurator"));
    EXPECT_EQ("InstallRPM", f.at("installer"));
    // The version and the node list: once the base template is missing there, the container is not
    // asked for its list.
    EXPECT_EQ("2", f.at("afterFactory"));
    EXPECT_FALSE(contains(f.at("log"), marking));
    // Searched without a component name, so one marked component, whichever it is, fails the
    // check.
    EXPECT_FALSE(contains(f.at("statusesAfterFactory"), "=4 ")) << f.at("statusesAfterFactory");
}

TEST_F(BXAgentConfiguratorTest, MissingSourceManagerIsTheNullPointerError) {
    Findings f = chosen({bxPkgm(bxEntry(".tarnix8-foo", "app", os))},
                        [](BxAgentRun& run, std::unique_ptr<SystemSpecificConfigurator>&, Findings& out) {
                            // Built by hand, because the factory above was given a real source
                            // manager.
                            BXAgentConfigurator agent(&run.repo, &run.components(), nullptr);
                            try {
                                agent.isUsable();
                                out["raised"] = "nothing";
                            } catch (const error& e) {
                                // Caught here, so that this error stays apart from "error", which
                                // belongs to the factories. Only the codes are kept; their third
                                // number is 0, where the internal errors of the client have 1.
                                out["raised"] = testutil::codesOf(e);
                            }
                        });
    EXPECT_EQ("(3,1,0,3)", f.at("raised"));
}

}  // namespace bxagentconfiguratorsandboxtest
