#ifndef VN_TESTS_SUPPORT_BXAGENTRUN_H
#define VN_TESTS_SUPPORT_BXAGENTRUN_H

// A run inside a container, for the tests of the agent's templates, its installer and its
// configurator: the host declared CentOS 5 i386 in the "bx" environment, the link device and a
// fake agent (BxLinkStandIn.h, so only for the test programs that link the stand-in), this
// container's id file holding "101", the installed packages read from a private rpm database,
// and the tree of tests/fixtures/bxagent/source loaded by the real build loader. Everything is
// process-wide (the client, the detected host, the log): make one per forked child
// (testutil::inChild), before anything detects the host.

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/BuildManager.h"
#include "common/Opsys.h"
#include "common/error.h"
#include "components/BuildLoading.h"
#include "components/ComponentManager.h"
#include "components/VnComponent.h"
#include "installers/BXAgentClient.h"
#include "packages/Repository.h"
#include "sources/SourceSysRPM.h"
#include "support/ComponentLookup.h"
#include "support/BxLinkStandIn.h"
#include "support/InstalledDebs.h"
#include "support/RpmFixtures.h"
#include "support/TestUtil.h"

namespace testutil {

// The greeting, the version request and its answer: the start of every conversation.
inline std::string bxGreeting() {
    return "<packet id=\"0\" version=\"3.0.3\"><data><system><state>ready</state></system></data></packet>\n";
}

// A scenario: the greeting and the version, then one answer to each request that follows, in
// order (whatever the request; the requests themselves are read from the agent's log).
inline std::string bxScenario(const std::vector<std::string>& answers) {
    std::string s = "[{\"send\": " + bxJson(bxGreeting()) + "}, {\"expect\": \".*get_version.*\"}, {\"send\": " +
                    bxJson("<packet id=\"0\" version=\"3.0.3\"><data><system><version>4.0</version></system></data>"
                           "</packet>\n") +
                    "}";
    for (const std::string& a : answers) s += ", {\"expect\": \".*\"}, {\"send\": " + bxJson(a) + "}";
    return s + "]";
}

// An answer whose "pkgm" section holds `inside`; "-" for an answer without that section.
inline std::string bxPkgm(const std::string& inside) {
    const std::string data = inside == "-" ? "<system/>" : "<pkgm>" + inside + "</pkgm>";
    return "<packet id=\"1\" version=\"3.0.3\"><data>" + data + "</data></packet>\n";
}

// A "package" element of a list answer.
inline std::string bxEntry(const std::string& name, const std::string& type, const std::string& distributive) {
    return "<package><name>" + name + "</name><version>1.0</version><type>" + type +
           "</type><platform>x86</platform><distributive>" + distributive + "</distributive></package>";
}

// An agent's error report.
inline std::string bxError(const std::string& code, const std::string& message) {
    return "<error><code>" + code + "</code><message>" + message + "</message></error>";
}

// What a child hands back: named texts in one string.
class Findings {
public:
    std::string& operator[](const std::string& key) { return values[key]; }
    std::string at(const std::string& key) const {
        auto found = values.find(key);
        return found == values.end() ? std::string("<" + key + " missing>") : found->second;
    }
    std::string encode() const {
        std::ostringstream out;
        for (const auto& kv : values) out << kv.first.size() << ':' << kv.first << kv.second.size() << ':' << kv.second;
        return out.str();
    }
    // A child that ended abnormally comes back under "abnormal".
    static Findings decode(const std::string& text) {
        Findings f;
        std::istringstream in(text);
        while (in.peek() != EOF) {
            std::string key, value;
            if (!piece(in, key) || !piece(in, value)) {
                f["abnormal"] = text;
                break;
            }
            f[key] = value;
        }
        return f;
    }

private:
    static bool piece(std::istringstream& in, std::string& out) {
        size_t n = 0;
        char colon = 0;
        if (!(in >> n >> colon) || colon != ':') return false;
        out.assign(n, '\0');
        return static_cast<bool>(in.read(&out[0], static_cast<std::streamsize>(n)));
    }
    std::map<std::string, std::string> values;
};

class BxAgentRun {
public:
    // `scenario` as BxAgent takes it ("" for no agent and no link device); `release` of the
    // fixture tree; `installed` rpm fixtures registered as installed first.
    BxAgentRun(const std::string& scenario, const std::string& release = "tarnix-10.1",
               const std::vector<std::string>& installed = {}) {
        Opsys::override_os_name = "Linux";
        Opsys::override_os_vendor = "CentOS";
        Opsys::override_os_version = "5";
        Opsys::override_os_arch = "i386";
        Opsys::override_environment = "bx";
        BXAgentClient::veinfoPath = dir / "veinfo";
        writeFile(BXAgentClient::veinfoPath, "101 2 running\n");
        shell(scenario.empty() ? "rm -f /etc/bx/dev/bxlink" : "mkdir -p /etc/bx/dev && : > /etc/bx/dev/bxlink");
        if (!scenario.empty()) agent.reset(new BxAgent(scenario));

        if (!installed.empty()) rpms.registerInstalled(installed);
        system.reset(new SourceSysRPM(&repo));
        repo.getBriefInfo();
        const std::string root = VN_FIXTURES_DIR "/bxagent/source";
        catalogue = checkedCatalogue(root, dir / "catalogue", repo);
        catalogue->deselectAll();
        catalogue->selectRelease("tarnix", release);
        run.reset(new LoadRun(repo, root, dir / "load"));
        run->loadSelected(*catalogue, repo);
    }

    ComponentManager& components() { return run->components; }
    SourceManager& sources() { return run->sources; }

    VnComponent& component(const std::string& name) { return componentNamed(components(), name); }

    // Exactly the components named are selected.
    void select(const std::vector<std::string>& names) {
        struct All : ComponentManager::Visitor {
            void visit(VnComponent* c) override { c->setSelected(false); }
        } all;
        components().visit(all);
        for (const std::string& name : names) component(name).setSelected(true);
    }

    // "name=status" of every component, in walk order.
    std::string statuses() {
        struct Lister : ComponentManager::Visitor {
            void visit(VnComponent* c) override { out += c->name + "=" + std::to_string(c->getStoredStatus()) + " "; }
            std::string out;
        } lister;
        components().visit(lister);
        return lister.out;
    }

    // The requests the agent has read, each ended by a line "----".
    std::string requests() const {
        std::string out;
        if (agent)
            for (const std::string& r : agent->requests()) out += r + "----\n";
        return out;
    }

    TempDir dir;
    std::unique_ptr<BxAgent> agent;
    PrivateRpmDatabase rpms;
    Repository repo;
    std::unique_ptr<Source> system;
    std::unique_ptr<BuildManager> catalogue;
    std::unique_ptr<LoadRun> run;
};

}  // namespace testutil

#endif
