// The console wizard's pages over large inputs: each page's work per screen should stay far
// below what a person notices (< 50 ms). Output goes to a null stream.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <tinyxml.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "GeneratedCatalogue.h"
#include "catalogue/BuildManager.h"
#include "common/Messages.h"
#include "common/Opsys.h"
#include "components/ComponentManager.h"
#include "components/ParamManager.h"
#include "components/VnComponent.h"
#include "components/VnRadioGroup.h"
#include "components/VnSubGroup.h"
#include "packages/DebPackage.h"
#include "packages/Repository.h"
#include "settings/noClearScreen.h"
#include "sources/FileFetcher.h"
#include "wizard/TextDlgComponents.h"
#include "wizard/TextDlgOptions.h"
#include "wizard/TextDlgPackages.h"
#include "wizard/TextDlgReleases.h"

namespace {

// std::cout into nothing while it lives.
class NullOutput {
public:
    // rdbuf() installs the sink and returns the buffer used until then. Members are initialised in
    // the order of declaration, so `sink` has to stay declared before `old`, or the stream would
    // get a buffer not yet constructed.
    NullOutput() : old(std::cout.rdbuf(&sink)) {}
    // Runs before the members are destroyed, so std::cout never points at a dead sink.
    ~NullOutput() { std::cout.rdbuf(old); }

private:
    // Both functions report success. A returned end-of-file or a short count would set the
    // stream's error state, and later output would be skipped early instead of being formatted as
    // on a real terminal.
    struct Sink : std::streambuf {
        int overflow(int c) override { return c; }
        std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    } sink;
    std::streambuf* old;
};

using Catalogue = GeneratedCatalogue;

// 400 components: "base" and 99 more at the top, each requiring the one before; 20 sub-groups
// of 10; 20 radio groups of 5. Every tenth is installed in an older version.
void makeTree(ComponentManager& manager, const Catalogue& cat) {
    int n = 0;
    // The counter runs through all three parts of the tree, and it is raised before the test, so
    // the 10th, 20th and so on up to the 400th component get the 2: 40 in all.
    auto next = [&](const std::string& name) { return cat.component(manager, name, ++n % 10 == 0 ? 2 : 1); };
    std::string previous = "base";
    manager.nodes.push_back(next("base"));
    for (int i = 1; i < 100; ++i) {
        auto c = next("top" + std::to_string(i));
        // The names form one chain from top99 down to base, which makes the dependency work as
        // deep as this tree allows.
        c->requires.push_back(previous);
        previous = c->name;
        manager.nodes.push_back(c);
    }
    for (int g = 0; g < 20; ++g) {
        auto sub = std::make_shared<VnSubGroup>("sub" + std::to_string(g), "Section " + std::to_string(g), cat.release);
        for (int i = 0; i < 10; ++i) sub->children.push_back(next("s" + std::to_string(g) + "-" + std::to_string(i)));
        manager.nodes.push_back(sub);
    }
    for (int g = 0; g < 20; ++g) {
        auto radio = std::make_shared<VnRadioGroup>("r" + std::to_string(g), "Choice " + std::to_string(g), cat.release);
        for (int i = 0; i < 5; ++i) radio->addMember(next("r" + std::to_string(g) + "-" + std::to_string(i)).get());
        manager.nodes.push_back(radio);
    }
}

void BM_ComponentsPageOf400(benchmark::State& state) {
    Messages::setLocale("en_US");
    noClearScreen = true;
    char dir[] = "/tmp/vn-bench-wizard.XXXXXX";
    if (!::mkdtemp(dir)) {
        state.SkipWithError("no temporary directory");
        return;
    }
    FileFetcher fetcher(VN_FIXTURES_DIR "/wizard/components/", dir);
    fetcher.quiet = true;
    BuildManager buildManager(&fetcher, "");
    // Whatever the manager holds after construction is dropped, so the page works on the generated
    // release alone.
    buildManager.getReleases().clear();
    const Catalogue cat;
    buildManager.getReleases().push_back(cat.release);
    // Lives until the function returns, which puts the real buffer back before the library prints
    // its results.
    NullOutput quiet;
    for (auto _ : state) {
        // The toggle changes the components, so each iteration needs a fresh tree. Building it is
        // kept out of the measured time, which covers making the page, showing it and one toggle.
        state.PauseTiming();
        auto manager = std::make_unique<ComponentManager>();
        makeTree(*manager, cat);
        // Node 0 is base and node i is top i up to 99, so this is top50, in the middle of the
        // chain: 50 components lie below it and 49 above.
        VnComponent* toggled = dynamic_cast<VnComponent*>(manager->nodes[50].get());
        state.ResumeTiming();
        TextDlgComponents page(manager.get(), &buildManager);
        page.productIds = {"gen"};
        page.show();
        page.toggleComponent(toggled);
        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ComponentsPageOf400)->Unit(benchmark::kMillisecond);

void BM_PackagesPageOf5000(benchmark::State& state) {
    Messages::setLocale("en_US");
    Repository repo;
    // Owns the offered packages; `list` only borrows them and must not be used after this vector
    // is gone. The older ones are created with plain new and reach the repository as raw pointers.
    std::vector<std::unique_ptr<Package>> owned;
    std::vector<const Package*> list;
    for (int i = 0; i < 5000; ++i) {
        const std::string name = "vn-bench-package-" + std::to_string(i);
        owned.emplace_back(new DebPackage(name, "2.0-1"));
        // Gives 100 packages the type 'd' and 4900 the type 'u'. Multiples of 50 are even, so
        // every 'd' package also has an older entry in the repository.
        owned.back()->setType(i % 50 == 0 ? 'd' : 'u');
        list.push_back(owned.back().get());
        // Every other one is installed in an older version.
        if (i % 2 == 0) {
            Package* old = new DebPackage(name, "1.0-1");
            old->setType('s');
            repo.addPackage(old, nullptr);
        }
    }
    NullOutput quiet;
    for (auto _ : state) {
        TextDlgPackages page(list, &repo, false);
        page.show();
        // Uses a result of the page, so the optimiser cannot treat the work as having no effect.
        benchmark::DoNotOptimize(page.upgradeCount);
    }
    // The older packages made above are freed here, and the list is emptied at once so that no
    // freed pointer stays in the repository.
    for (Package* p : repo.pkgList) delete p;
    repo.pkgList.clear();
}
BENCHMARK(BM_PackagesPageOf5000)->Unit(benchmark::kMillisecond);

void BM_SettingsSummaryOf200(benchmark::State& state) {
    Messages::setLocale("en_US");
    noClearScreen = true;
    // Static, because the library calls this function more than once: the 200 settings are made on
    // the first call only, guarded by the empty() test below, and later calls reuse them.
    static ComponentManager manager;
    static const Catalogue cat;
    // Never finished: a finished manager would write the answers file of the user running this.
    static ParamManager* params = new ParamManager;
    if (params->getParams().empty()) {
        for (int c = 0; c < 20; ++c) {
            auto component = cat.component(manager, "c" + std::to_string(c), c % 4 == 0 ? 2 : 1);
            component->setSelected(true);
            // The static manager now shares ownership, so the component outlives this round of the
            // loop and the raw pointer passed to createFromElements() stays valid.
            manager.nodes.push_back(component);
            TiXmlElement settings("settings");
            for (int i = 0; i < 10; ++i) {
                TiXmlElement setting("setting");
                setting.SetAttribute("id", "p" + std::to_string(c) + "_" + std::to_string(i));
                setting.SetAttribute("type", "string");
                setting.SetAttribute("default-value", "value");
                // TinyXML inserts a copy of the element, so the local `setting` may go out of
                // scope after each round.
                settings.InsertEndChild(setting);
            }
            params->createFromElements(component.get(), &settings);
        }
        params->keepComponents(manager.arena());
    }
    NullOutput quiet;
    // Made once outside the loop, unlike the pages of the other benchmarks here, so only show() is
    // measured.
    TextDlgOptions page(params);
    for (auto _ : state) {
        page.show();
        benchmark::DoNotOptimize(page.mode);
    }
}
BENCHMARK(BM_SettingsSummaryOf200)->Unit(benchmark::kMillisecond);

// 40 products of 8 releases each, one build apiece for the declared host; every fourth
// product has its fifth release installed. The page is made (its walk and initial selection)
// and shown once per iteration; the catalogue is checked once.
void BM_ReleasesPageOf40x8(benchmark::State& state) {
    Messages::setLocale("en_US");
    noClearScreen = true;
    // These four values are the same as those given to each Build below, so the builds fit the
    // declared host on whatever machine this runs. They are static and stay set after the function
    // returns.
    Opsys::override_os_name = "Linux";
    Opsys::override_os_vendor = "Debian";
    Opsys::override_os_version = "12";
    Opsys::override_os_arch = "x86_64";
    char dir[] = "/tmp/vn-bench-releases.XXXXXX";
    if (!::mkdtemp(dir)) {
        state.SkipWithError("no temporary directory");
        return;
    }
    FileFetcher fetcher(VN_FIXTURES_DIR "/wizard/releases/", dir);
    fetcher.quiet = true;
    BuildManager buildManager(&fetcher, "");
    buildManager.getReleases().clear();
    Repository repo;
    for (int p = 0; p < 40; ++p) {
        const std::string id = "gen" + std::to_string(p);
        // The one component name, such as gen0-base, is also the name of the package installed
        // below; the two have to stay equal for the product to be recognised as installed.
        auto product = std::make_shared<Product>(id, "Generated product " + std::to_string(p),
                                                 std::vector<std::vector<std::string>>{{id + "-base"}});
        for (int r = 0; r < 8; ++r) {
            // Versions run from 1.0 to 8.0, so the installed package 5.0-1 belongs to the release
            // with r = 4, leaving four older and three newer ones.
            const std::string version = std::to_string(r + 1) + ".0";
            auto release = std::make_shared<Release>(product, id + "-" + version, product->name + " " + version,
                                                     version, "0.1");
            release->addBuild(std::make_shared<Build>(release, "Linux", "Debian", "12", "x86_64", "", "", "b.inf3", ""));
            buildManager.getReleases().push_back(release);
        }
        // True for p = 0, 4 and so on up to 36, so ten of the 40 products are installed.
        if (p % 4 == 0) {
            Package* installed = new DebPackage(id + "-base", "5.0-1");
            installed->setType('s');
            repo.addPackage(installed, nullptr);
        }
    }
    // Has to come after the loop, when both the releases and the installed packages are complete.
    // It stays outside the measured part.
    buildManager.checkInstallationState(&repo);
    NullOutput quiet;
    for (auto _ : state) {
        TextDlgReleases page(&buildManager, &repo);
        page.show();
        benchmark::DoNotOptimize(page.items.size());
    }
    // As in the packages benchmark, the installed packages were made with new here, so they are
    // deleted here and their pointers removed.
    for (Package* p : repo.pkgList) delete p;
    repo.pkgList.clear();
}
BENCHMARK(BM_ReleasesPageOf40x8)->Unit(benchmark::kMillisecond);

}  // namespace
