// The agent client's templates against the fake agent, over the tree of
// tests/fixtures/bxagent/source loaded by the real build loader on a declared CentOS 5 host in
// the "bx" environment. Each case runs in a child: the client, the host and the log are
// process-wide.
#include "installers/BXAgentClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "packages/DebPackage.h"
#include "support/BxAgentRun.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace bxagenttemplatessandboxtest {

using testutil::bxEntry;
using testutil::bxError;
using testutil::bxPkgm;
using testutil::BxAgentRun;
using testutil::Findings;

typedef std::vector<std::string> Texts;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    // The next search starts behind the match, not one character further, so `part` must not be
    // empty: the position would never move.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// A line of four dashes follows each request in the log, so counting these lines counts the
// requests. The version request, sent when the client is made, is included.
size_t requestCount(const std::string& requests) { return occurrences(requests, "----\n"); }

// The nth request (from 0) of the agent's log.
std::string request(const std::string& requests, size_t n) {
    // Skips n separators and returns what stands before the next one. With a log of "A",
    // separator, "B", separator, n = 1 gives "B" and n = 3 gives the "no request" text, which then
    // shows in the failed comparison. An n equal to the number of requests gives an empty string,
    // not that text.
    size_t at = 0;
    for (size_t i = 0; i < n && at != std::string::npos; ++i) {
        at = requests.find("----\n", at);
        // Five is the length of the separator, its line end included.
        if (at != std::string::npos) at += 5;
    }
    if (at == std::string::npos) return "<no request " + std::to_string(n) + ">";
    const size_t end = requests.find("----\n", at);
    return requests.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The spelling that is left once the agent's leading dot is gone. The filter on the node list
// compares with exactly this text, capitals included.
const std::string os = "centos-5-x86";
// The node offers the base's and foo's templates for this OS, one for base in another spelling
// of the OS (dropped), extra's only for another OS, and a standard template.
const std::string nodeList = bxPkgm(bxEntry(".tarnix8", "app", ".centos-5-x86") +
                                    bxEntry(".tarnix8", "app", "CentOS-5-x86") +
                                    bxEntry(".tarnix8-foo", "app", ".centos-5-x86") +
                                    bxEntry(".tarnix8-extra", "app", "debian-4.0-x86") +
                                    bxEntry("centos-5", "standard", "centos-5-x86"));
// The container has the base's template but not foo's. Together with `nodeList` this makes an
// installation possible in which base is upgraded and foo is new.
const std::string containerWithBase = bxPkgm(bxEntry(".tarnix8", "app", ".centos-5-x86"));

const std::string noBaseTemplate = "Warning: an KV template for the base component was not found on the node.";
const std::string standardFound =
    "Warning: unable to install the product using KV templates because the standard templates were found inside the "
    "Container.";

typedef std::function<void(BxAgentRun&, BXAgentClient&, Findings&)> Body;

// One run in a child: `answers` after the greeting and the version ("" as the scenario: no
// agent and no device). The client is made first; "log" and "console" hold what came after.
Findings inContainer(const std::vector<std::string>* answers, const Body& body,
                     const std::string& release = "tarnix-10.1", const Texts& installed = {}) {
    // The client is process-wide and keeps the lists it has read, so each run needs a process of
    // its own. Only text comes back from it, by way of the encoded findings.
    return Findings::decode(testutil::inChild([&] {
        Findings f;
        f["error"] = "";
        // A null `answers` becomes an empty scenario, which stands for no agent at all. An empty
        // vector is something else: an agent that greets, tells its version and has no further
        // answers.
        BxAgentRun run(answers ? testutil::bxScenario(*answers) : std::string(), release, installed);
        run.select({"base", "foo"});
        // The log capture is declared outside the inner block and the console capture inside it,
        // so stderr is released before the requests and the statuses are collected.
        testutil::LogCapture log(3);
        {
            testutil::StderrCapture console;
            // Both marks start at 0, so if making the client raises an error, the findings hold
            // the whole output and not a part of it.
            size_t logMark = 0, consoleMark = 0;
            try {
                // Making the client connects to the agent and asks for its version. The marks are
                // set right behind it, so what this step writes does not appear in "log" or
                // "console", though its request is still counted.
                BXAgentClient& client = BXAgentClient::obtain();
                logMark = log.text().size();
                consoleMark = console.text().size();
                body(run, client, f);
            } catch (const error& e) {
                f["error"] = testutil::codesOf(e) + " " + e.text();
            }
            // Has to happen before the block ends, since `console` is gone after it. Being behind
            // the catch, it also runs when `body` failed.
            f["console"] = console.text().substr(consoleMark);
            f["log"] = log.text().substr(logMark);
        }
        f["requests"] = run.requests();
        f["statuses"] = run.statuses();
        return f.encode();
    }));
}

// Puts a bar behind each entry, the last one included, and keeps the list's order. An empty list
// gives an empty string.
std::string listed(const std::vector<BXAgentClient::BXADataPackage>& list) {
    std::ostringstream out;
    for (const auto& entry : list) out << entry << "|";
    return out.str();
}

class BXAgentTemplates : public testutil::EnglishTest {};

// Each row is one way through isKVInstallPossible, and the number of requests shows where it
// stopped: 0 without an agent, 2 when the version and the node list were enough for a refusal, 3
// when the container list was read as well.
TEST_F(BXAgentTemplates, PossibleMatrix) {
    struct Row {
        const char* label;
        bool connected;
        Texts answers;  // node list, container list
        bool expected;
        size_t requests;  // the version request included
        Texts console;    // present
        Texts log;        // present
        Texts absent;     // in neither
    };
    // A refused node list is treated like an empty one and makes the installation impossible. A
    // refused container list depends on the refusal: error 11, which speaks of an incompatible
    // standard OS template, means no, while error 12, "busy", counts as an empty list, and an
    // empty container does not stand in the way.
    const Row rows[] = {
        {"not connected", false, {}, false, 0, {}, {}, {}},
        {"empty node list",
         true,
         {bxPkgm("")},
         false,
         2,
         {noBaseTemplate},
         {"Template list on node for this OS is empty\n"},
         {"Reading a list of templates installed"}},
        {"node list refused",
         true,
         {bxPkgm(bxError("5", "node busy"))},
         false,
         2,
         {"Warning: unable to read a list of templates from the node.\n", noBaseTemplate},
         {"Template list on node for this OS is empty\n"},
         {}},
        {"base template only for another OS",
         true,
         {bxPkgm(bxEntry(".tarnix8", "app", "debian-4.0-x86") + bxEntry(".tarnix8-foo", "app", ".centos-5-x86"))},
         false,
         2,
         {noBaseTemplate},
         {"Template for base component with name 'tarnix8' is not found\n"},
         {"Reading a list of templates installed"}},
        {"standard template in the container",
         true,
         {nodeList, bxPkgm(bxEntry(".tarnix8", "app", ".centos-5-x86") + bxEntry("centos-5", "standard", os))},
         false,
         3,
         {standardFound},
         {"Standard template detected on this VPS: centos-5:standard:x86:centos-5-x86\n"},
         {}},
        {"container list refused for its standard OS template",
         true,
         {nodeList, bxPkgm(bxError("11", "Container 101 has incompatible OS template type (standard)"))},
         false,
         3,
         {standardFound},
         {},
         {"Template list in this VPS is empty"}},
        {"empty container list",
         true,
         {nodeList, bxPkgm("")},
         true,
         3,
         {},
         {"Warning: Template list in this VPS is empty\n"},
         {standardFound}},
        {"container list refused for another reason",
         true,
         {nodeList, bxPkgm(bxError("12", "busy"))},
         true,
         3,
         {},
         {"Warning: Template list in this VPS is empty\n"},
         {standardFound}},
        {"base template on the node and in the container",
         true,
         {nodeList, containerWithBase},
         true,
         3,
         {"Reading a list of KV templates available on the node...\ndone\n",
          "Reading a list of templates installed in the Container.\ndone\n"},
         {"Found template for base component on node: tarnix8:kvtemplate:x86:centos-5-x86\n",
          "KV template(s) for base component is found on node\n", "Templates list in this VPS is:\n"
                                                                  "  tarnix8:kvtemplate:x86:centos-5-x86\n"},
         {noBaseTemplate, standardFound, "Template list in this VPS is empty"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The null pointer selects the run without an agent. The answers of the other rows are
        // passed by address, which is fine because `rows` outlives the call.
        Findings f = inContainer(row.connected ? &row.answers : nullptr,
                                 [](BxAgentRun& run, BXAgentClient& client, Findings& out) {
                                     out["possible"] = client.isKVInstallPossible(&run.repo, &run.components(),
                                                                                   &run.sources())
                                                           ? "true"
                                                           : "false";
                                 });
        // Checked first: after an error "possible" would not have been recorded, and the text here
        // tells why.
        EXPECT_EQ("", f.at("error"));
        EXPECT_EQ(row.expected ? "true" : "false", f.at("possible"));
        EXPECT_EQ(row.requests, requestCount(f.at("requests")));
        for (const std::string& c : row.console) EXPECT_TRUE(contains(f.at("console"), c)) << c << "\n" << f.at("console");
        for (const std::string& l : row.log) EXPECT_TRUE(contains(f.at("log"), l)) << l << "\n" << f.at("log");
        for (const std::string& a : row.absent) EXPECT_FALSE(contains(f.at("log"), a)) << a;
        // The lists of this row are empty, so the loops above check nothing for it. Without an
        // agent the call has to be silent, which takes a comparison with "".
        if (!row.connected) {
            EXPECT_EQ("", f.at("log"));
            EXPECT_EQ("", f.at("console"));
        }
    }
}

// Of the five entries on the node three remain. The dot is removed before the comparison, so
// ".centos-5-x86" is kept; the comparison minds capitals, so "CentOS-5-x86" is dropped, and
// "debian-4.0-x86" goes as another OS. The type plays no part: the standard template stays.
TEST_F(BXAgentTemplates, NodeListIsCutToThisOsAndEachListIsReadOnce) {
    const Texts answers = {nodeList, containerWithBase};
    Findings f = inContainer(&answers, [](BxAgentRun& run, BXAgentClient& client, Findings& out) {
        client.readTemplateListFromNode(&run.components(), &run.sources());
        out["node"] = listed(client.nodeTemplates);
        out["afterNode"] = std::to_string(run.agent->requests().size());
        // The second call returns early: it sends no request and leaves the list as it is, neither
        // doubled nor emptied.
        client.readTemplateListFromNode(&run.components(), &run.sources());
        out["afterSecondNode"] = std::to_string(run.agent->requests().size());
        out["nodeAgain"] = listed(client.nodeTemplates);
        // The container's list is read twice as well, to show that it has the same guard. There is
        // only one answer for it, so the agent could not serve a second request from the scenario.
        client.readTemplateListFromVps();
        client.readTemplateListFromVps();
        out["vps"] = listed(client.vpsTemplates);
    });
    EXPECT_EQ("", f.at("error"));
    EXPECT_EQ("tarnix8:kvtemplate:x86:centos-5-x86|tarnix8-foo:kvtemplate:x86:centos-5-x86|"
              "centos-5:standard:x86:centos-5-x86|",
              f.at("node"));
    EXPECT_EQ(f.at("node"), f.at("nodeAgain"));
    EXPECT_EQ("2", f.at("afterNode"));
    EXPECT_EQ("2", f.at("afterSecondNode"));
    EXPECT_EQ("tarnix8:kvtemplate:x86:centos-5-x86|", f.at("vps"));
    EXPECT_TRUE(contains(f.at("log"),
                         "List of all templates on node:\n"
                         "  tarnix8:kvtemplate:x86:centos-5-x86\n"
                         "  tarnix8:kvtemplate:x86:CentOS-5-x86\n"
                         "  tarnix8-foo:kvtemplate:x86:centos-5-x86\n"
                         "  tarnix8-extra:kvtemplate:x86:debian-4.0-x86\n"
                         "  centos-5:standard:x86:centos-5-x86\n"
                         "Remove templates with 'distributive' not 'centos-5-x86'\n"
                         "Templates list for this OS is:\n"
                         "  tarnix8:kvtemplate:x86:centos-5-x86\n"
                         "  tarnix8-foo:kvtemplate:x86:centos-5-x86\n"
                         "  centos-5:standard:x86:centos-5-x86\n"))
        << f.at("log");
    // The container's guard says "FromNode" too.
    EXPECT_EQ(2u, occurrences(f.at("log"), "DEBUG: readTemplateListFromNode called twice\n"));
    // Five calls would be sent without the guards: the version and two for each list. With them it
    // is the version, the node list and the container list.
    EXPECT_EQ(3u, requestCount(f.at("requests")));
    // The request for the container's list is told apart by its veid, 101, and asks for the type
    // "apps". It is the third request, so its index and its packet id are both 2.
    EXPECT_EQ("<packet id=\"2\" version=\"3.0.3\"><target>pkgm</target><data><pkgm><list><veid>101</veid><options>"
              "<type>apps</type></options></list></pkgm></data></packet>\n",
              request(f.at("requests"), 2));
}

TEST_F(BXAgentTemplates, ComponentsWithoutNodeTemplatesAreMarked) {
    // tarnix8-foo2 is offered, but only for another OS. The filter drops it, so for the marking it
    // is as good as missing.
    const Texts answers = {bxPkgm(bxEntry(".tarnix8", "app", os) + bxEntry(".tarnix8-foo", "app", os) +
                                  bxEntry(".tarnix8-web-a", "app", os) + bxEntry(".tarnix8-foo2", "app", "other-os"))};
    Findings f = inContainer(
        &answers,
        [](BxAgentRun& run, BXAgentClient& client, Findings& out) {
            // Marking needs the node list, and calling it too early is an internal error. It is
            // caught here so that the same client can go on to the regular order: read the list,
            // then mark.
            try {
                client.markAbsentComponents(&run.components(), &run.repo);
            } catch (const error& e) {
                out["early"] = testutil::codesOf(e) + " " + e.text();
            }
            // Taken between the failed call and the good one, to show that the early call changed
            // no status before it raised its error.
            out["before"] = run.statuses();
            client.readTemplateListFromNode(&run.components(), &run.sources());
            client.markAbsentComponents(&run.components(), &run.repo);
        },
        "tarnix-10.2");
    EXPECT_EQ("", f.at("error"));
    EXPECT_TRUE(contains(f.at("early"), "(3,1,1,3) An internal error occured in vantrell")) << f.at("early");
    // The text names the source file and a line. The number is left out of the check, so that
    // edits to that file do not break it.
    EXPECT_TRUE(contains(f.at("early"), "BXAgentClientTemplates.cpp, line")) << f.at("early");
    const std::string before = f.at("before");
    EXPECT_EQ(0u, occurrences(before, "=4 ")) << before;
    // foo misses its second template, extra and the radio member web-b their only one.
    EXPECT_TRUE(contains(f.at("statuses"), "foo=4 ")) << f.at("statuses");
    EXPECT_TRUE(contains(f.at("statuses"), "extra=4 ")) << f.at("statuses");
    EXPECT_TRUE(contains(f.at("statuses"), "web-b=4 ")) << f.at("statuses");
    // The total shows that nothing else is marked: base and web-a have their templates on the
    // node.
    EXPECT_EQ(3u, occurrences(f.at("statuses"), "=4 ")) << f.at("statuses");
    const std::string log = f.at("log");
    // One missing template is enough to mark a component, and only that one is named: tarnix8-foo
    // is on the node, so the single line for foo is about tarnix8-foo2.
    EXPECT_EQ(1u, occurrences(log, "Warning: Template for component 'foo'")) << log;
    EXPECT_TRUE(contains(log, "Warning: Template for component 'foo'  with name 'tarnix8-foo2' not found\n")) << log;
    EXPECT_TRUE(contains(log, "Warning: Template for component 'web-b'  with name 'tarnix8-web-b' not found\n"))
        << log;
    // The early call writes this line before it raises its error, so it counts along with the good
    // one.
    EXPECT_EQ(2u, occurrences(log, "Checking for all components have KV templates...\n"));
}

// Reads the rpm fixtures, so its suite waits for them.
class RpmBXAgentTemplates : public testutil::EnglishTest {};

// The install request, from the selection of base and foo (unless the row changes it) and the
// container's templates, as the agent receives it.
TEST_F(RpmBXAgentTemplates, InstallRequest) {
    // The rules behind the rows: a selected template whose name the container already has goes
    // into "update", the others into "install". Missing packages are added to "install" only for
    // components that are being upgraded. With base upgraded and foo new, base's missing
    // vntest-lib is listed but foo's vntest-b is not; once foo is upgraded too, vntest-b appears.
    struct Row {
        const char* label;
        Texts container;  // names of templates in the container (the agent's dot is added)
        Texts installed;  // rpm fixtures registered as installed
        // Runs before the client looks at the components, so the change affects both the check and
        // the request. Null means that the selection of base and foo stays as it is.
        std::function<void(BxAgentRun&)> change;
        std::string request;
        std::string lists;  // the three console lines
    };
    // The id is 3 because the version and the two lists were asked for before.
    const std::string head = "<packet id=\"3\" version=\"3.0.3\"><target>pkgm</target><data>";
    const std::string tail = "</data></packet>\n";
    // Puts the name in as it is, without escaping. A row that expects escaped characters has to
    // pass them in that form.
    auto pkg = [](const std::string& name, const std::string& type) {
        return "<package><name>" + name + "</name><type>" + type + "</type></package>";
    };
    // Each name comes with a space in front and single quotes around it, so a list without names
    // ends right behind its colon. The three lines are expected even when nothing is listed.
    auto lists = [](const std::string& upgrade, const std::string& install, const std::string& packages) {
        return "The following templates in the Container will be upgraded:" + upgrade +
               "\nThe following templates will be installed in the Container:" + install +
               "\nThe following new packages will be installed in the Container:" + packages + "\n";
    };
    // "update" comes before "install", and a part without entries is left out, down to a bare
    // "pkgm" when nothing is selected. A package is sent with type "rpm" even when it is a Debian
    // one; only the way its version is joined to the name differs.
    const Row rows[] = {
        {"base upgraded, foo installed, a package of base missing",
         {".tarnix8"},
         {"vntest-e.rpm"},
         nullptr,
         "<packet id=\"3\" version=\"3.0.3\"><target>pkgm</target><data><pkgm><update><veid>101</veid><package><name>"
         "tarnix8</name><type>bxtemplate</type></package></update><install><veid>101</veid><package><name>tarnix8-foo"
         "</name><type>bxtemplate</type></package><package><name>vntest-lib-1:2.3-4</name><type>rpm</type></package>"
         "</install></pkgm></data></packet>\n",
         lists(" 'tarnix8'", " 'tarnix8-foo'", " 'vntest-lib-1:2.3-4'")},
        {"both packages of base missing, in the component's order",
         {".tarnix8"},
         {},
         nullptr,
         head + "<pkgm><update><veid>101</veid>" + pkg("tarnix8", "bxtemplate") + "</update><install><veid>101</veid>" +
             pkg("tarnix8-foo", "bxtemplate") + pkg("vntest-lib-1:2.3-4", "rpm") + pkg("vntest-e-1.0-1", "rpm") +
             "</install></pkgm>" + tail,
         lists(" 'tarnix8'", " 'tarnix8-foo'", " 'vntest-lib-1:2.3-4' 'vntest-e-1.0-1'")},
        {"everything upgraded: install carries only packages",
         {".tarnix8", ".tarnix8-foo"},
         {"vntest-e.rpm"},
         nullptr,
         head + "<pkgm><update><veid>101</veid>" + pkg("tarnix8", "bxtemplate") + pkg("tarnix8-foo", "bxtemplate") +
             "</update><install><veid>101</veid>" + pkg("vntest-lib-1:2.3-4", "rpm") + pkg("vntest-b-1.0-1", "rpm") +
             "</install></pkgm>" + tail,
         lists(" 'tarnix8' 'tarnix8-foo'", "", " 'vntest-lib-1:2.3-4' 'vntest-b-1.0-1'")},
        {"empty container: templates only",
         {},
         {},
         nullptr,
         head + "<pkgm><install><veid>101</veid>" + pkg("tarnix8", "bxtemplate") + pkg("tarnix8-foo", "bxtemplate") +
             "</install></pkgm>" + tail,
         lists("", " 'tarnix8' 'tarnix8-foo'", "")},
        // The container's entry is no KV template (no dot), yet its name makes it an upgrade.
        {"a container entry of another type still upgrades",
         {"tarnix8"},
         {"vntest-e.rpm"},
         nullptr,
         head + "<pkgm><update><veid>101</veid>" + pkg("tarnix8", "bxtemplate") + "</update><install><veid>101</veid>" +
             pkg("tarnix8-foo", "bxtemplate") + pkg("vntest-lib-1:2.3-4", "rpm") + "</install></pkgm>" + tail,
         lists(" 'tarnix8'", " 'tarnix8-foo'", " 'vntest-lib-1:2.3-4'")},
        {"a Debian package is written with '='",
         {".tarnix8"},
         {"vntest-e.rpm"},
         [](BxAgentRun& run) { run.component("base").packages.front() = new DebPackage("vntest-lib", "1:2.3-4"); },
         head + "<pkgm><update><veid>101</veid>" + pkg("tarnix8", "bxtemplate") + "</update><install><veid>101</veid>" +
             pkg("tarnix8-foo", "bxtemplate") + pkg("vntest-lib=1:2.3-4", "rpm") + "</install></pkgm>" + tail,
         lists(" 'tarnix8'", " 'tarnix8-foo'", " 'vntest-lib=1:2.3-4'")},
        {"nothing selected: an empty pkgm",
         {".tarnix8"},
         {"vntest-e.rpm"},
         [](BxAgentRun& run) { run.select({}); },
         head + "<pkgm /></data></packet>\n",
         lists("", "", "")},
        // Names from build descriptions reach the agent as text, never as markup.
        {"markup in a template name is escaped",
         {".tarnix8"},
         {"vntest-e.rpm"},
         [](BxAgentRun& run) { run.component("foo").templates = {"x</name><type>rpm</type>&"}; },
         head + "<pkgm><update><veid>101</veid>" + pkg("tarnix8", "bxtemplate") + "</update><install><veid>101</veid>" +
             pkg("x&lt;/name&gt;&lt;type&gt;rpm&lt;/type&gt;&amp;", "bxtemplate") + pkg("vntest-lib-1:2.3-4", "rpm") +
             "</install></pkgm>" + tail,
         lists(" 'tarnix8'", " 'x</name><type>rpm</type>&'", " 'vntest-lib-1:2.3-4'")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        std::string container;
        // The names go out as the row spells them. With a dot the entry becomes a KV template;
        // without one it keeps the type "app", which is what the row about another type relies on.
        for (const std::string& name : row.container) container += bxEntry(name, "app", os);
        // The third answer is the agent's reply to the install request. It is the same for all
        // rows, so the list of installed packages in the log does not depend on what was
        // requested.
        const Texts answers = {nodeList, bxPkgm(container),
                               bxPkgm(bxEntry("tarnix8-foo", "bxtemplate", os) + bxEntry("vntest-lib", "rpm", os))};
        Findings f = inContainer(
            &answers,
            [&row](BxAgentRun& run, BXAgentClient& client, Findings& out) {
                if (row.change) row.change(run);
                // The check comes first because it reads both lists. The install request is sorted
                // by what the container has, so the container list must be known by then.
                out["possible"] = client.isKVInstallPossible(&run.repo, &run.components(), &run.sources()) ? "yes" : "no";
                client.install(&run.repo, &run.components());
            },
            "tarnix-10.1", row.installed);
        EXPECT_EQ("", f.at("error"));
        EXPECT_EQ("yes", f.at("possible"));
        // Version, node list, container list and the installation itself: everything goes into a
        // single install request.
        EXPECT_EQ(4u, requestCount(f.at("requests")));
        // Compared as a whole, so the order of the elements and the absence of empty parts are
        // checked too.
        EXPECT_EQ(row.request, request(f.at("requests"), 3));
        // The console shows names as they are, while the request carries them escaped. The row
        // with markup in a template name therefore expects two different spellings.
        EXPECT_TRUE(contains(f.at("console"), row.lists)) << f.at("console");
        // The entries of the reply are printed like other records. Without a leading dot they keep
        // the type the agent sent, so "bxtemplate" is not turned into "kvtemplate".
        EXPECT_TRUE(contains(f.at("log"), "Following packages was installed from KV templates:\n"
                                          "  tarnix8-foo:bxtemplate:x86:centos-5-x86\n"
                                          "  vntest-lib:rpm:x86:centos-5-x86\n"))
            << f.at("log");
    }
}

}  // namespace bxagenttemplatessandboxtest
