#ifndef VN_TESTS_WIZARD_SCRIPTEDDLGMAKER_H
#define VN_TESTS_WIZARD_SCRIPTEDDLGMAKER_H

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/BuildManager.h"
#include "common/error.h"
#include "wizard/DlgComponents.h"
#include "wizard/DlgDiskSpace.h"
#include "wizard/DlgFreeBSDPorts.h"
#include "wizard/DlgHello.h"
#include "wizard/DlgInstTypes.h"
#include "wizard/DlgMaker.h"
#include "wizard/DlgMessage.h"
#include "wizard/DlgOptions.h"
#include "wizard/DlgPackages.h"
#include "wizard/DlgPrompt.h"
#include "wizard/DlgProxy.h"
#include "wizard/DlgReleases.h"
#include "wizard/DlgSource.h"
#include "wizard/DlgStrongYesNo.h"
#include "wizard/DlgYesNo.h"
#include "wizard/TextDlgComponents.h"

namespace testutil {

// A page factory whose pages answer from a script and leave a trace: "create X" when a page
// is made, "run X -> code" when one runs. Each run takes the next step of the script, which
// must name that page; the step's action may change the page's values first. A run beyond the
// script, or of another page than the script expects, raises an `error` that says so (and so
// ends the wizard through its failure path).
class ScriptedDlgMaker : public DlgMaker {
public:
    struct Step {
        std::string page;
        int result;
        std::function<void(Dialog&)> action;
    };

    explicit ScriptedDlgMaker(std::vector<Step> script) : script(script.begin(), script.end()) {}

    std::vector<std::string> trace;
    // The text of every message page, in order.
    std::vector<std::string> messages;

    std::unique_ptr<DlgHello> createHello() override { return made<Page<DlgHello>>("Hello"); }
    std::unique_ptr<DlgSource> createSource(const SourceUrl& source, const std::string& targetDir) override {
        return made<Page<DlgSource>>("Source", source, targetDir);
    }
    std::unique_ptr<DlgProxy> createProxy(const Downloader::Proxy& proxy) override {
        return made<Page<DlgProxy>>("Proxy", proxy);
    }
    std::unique_ptr<DlgReleases> createReleases(BuildManager* buildManager, Repository* repository) override {
        return made<Page<DlgReleases>>("Releases", buildManager, repository);
    }
    std::unique_ptr<DlgFreeBSDPorts> createFreeBSDPorts(const std::string& a, const std::string& b,
                                                        const std::string& c, const std::string& d) override {
        return made<Page<DlgFreeBSDPorts>>("FreeBSDPorts", a, b, c, d);
    }
    std::unique_ptr<DlgInstTypes> createInstTypes(int, ComponentManager* componentManager) override {
        return made<Page<DlgInstTypes>>("InstTypes", componentManager);
    }
    // The console's page, made as the wizard makes it (its making selects), run from the script.
    std::unique_ptr<DlgComponents> createComponents(ComponentManager* componentManager,
                                                    BuildManager* buildManager) override {
        return made<Page<TextDlgComponents>>("Components", componentManager, buildManager);
    }
    std::unique_ptr<DlgOptions> createOptions(ParamManager* paramManager, Repository*) override {
        return made<Page<DlgOptions>>("Options", paramManager);
    }
    std::unique_ptr<DlgPackages> createPackages(const std::vector<const Package*>& installList, Repository* repository,
                                                bool hasKernelPackages) override {
        return made<Page<DlgPackages>>("Packages", installList, repository, hasKernelPackages);
    }
    std::unique_ptr<DlgDiskSpace> createDiskSpace(const std::string& targetDir, uint64_t neededKiB) override {
        return made<Page<DlgDiskSpace>>("DiskSpace", targetDir, neededKiB);
    }
    std::unique_ptr<DlgYesNo> createYesNo(const std::string& question) override {
        return made<Page<DlgYesNo>>("YesNo", question);
    }
    std::unique_ptr<DlgStrongYesNo> createStrongYesNo(const std::string& question) override {
        return made<Page<DlgStrongYesNo>>("StrongYesNo", question);
    }
    std::unique_ptr<DlgMessage> createMessage(const std::string& text) override {
        messages.push_back(text);
        return made<Page<DlgMessage>>("Message", text);
    }
    std::unique_ptr<DlgPrompt> createPrompt(const std::string& question, const std::string& defaultAnswer) override {
        return made<Page<DlgPrompt>>("Prompt", question, defaultAnswer);
    }

    // The trace as one text, one entry per line.
    std::string traceText() const {
        std::string out;
        for (const std::string& t : trace) out += t + "\n";
        return out;
    }
    bool scriptDone() const { return script.empty(); }

private:
    template <class Base>
    class Page : public Base {
    public:
        template <class... Args>
        Page(ScriptedDlgMaker* maker, const std::string& name, Args&&... args)
            : Base(std::forward<Args>(args)...), maker(maker), name(name) {}
        int run() override { return maker->runStep(*this, name); }

    private:
        ScriptedDlgMaker* maker;
        std::string name;
    };

    template <class P, class... Args>
    std::unique_ptr<P> made(const std::string& name, Args&&... args) {
        trace.push_back("create " + name);
        return std::make_unique<P>(this, name, std::forward<Args>(args)...);
    }

    int runStep(Dialog& page, const std::string& name) {
        if (script.empty()) {
            trace.push_back("run " + name + " beyond the script");
            throw error(3, 1, 1, 3) << "script ended at " << name;
        }
        Step step = script.front();
        script.pop_front();
        if (step.page != name) {
            trace.push_back("run " + name + " where the script has " + step.page);
            throw error(3, 1, 1, 3) << "script expected " << step.page << ", ran " << name;
        }
        if (step.action) step.action(page);
        trace.push_back("run " + name + " -> " + std::to_string(step.result));
        return step.result;
    }

    std::deque<Step> script;
};

}  // namespace testutil

#endif
