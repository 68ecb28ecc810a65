/*
 * Loads the chosen releases and their addons into the objects an installation works on:
 * components, package sources and component groups. Each visited release gets its best build for
 * the running system; its description is fetched, then its components, sources, lists and patches
 * are loaded. An addon attaches to a release already visited, so releases have to be visited
 * before addons. The visits gather components and builds in the loader, while source and disk
 * settings go to the managers at once. commit() then builds the groups and hands the resulting
 * nodes to the component manager, so it has to come after the last visit.
 */
#include "BuildLoader.h"

#include <boost/format.hpp>

#include "../catalogue/Addon.h"
#include "../catalogue/Build.h"
#include "../catalogue/InstTypes.h"
#include "../catalogue/ProductInf3FileGuard.h"
#include "../catalogue/Release.h"
#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Opsys.h"
#include "../common/checked_pointer"
#include "../common/tinybind.h"
#include "../packages/Package.h"
#include "../packages/PkgManager.h"
#include "../packages/Repository.h"
#include "../sources/FileFetcher.h"
#include "../sources/SourceConfig.h"
#include "Bootstrapper.h"
#include "ComponentManager.h"
#include "ParamManager.h"
#include "SourceManager.h"
#include "VnComponent.h"
#include "VnRadioGroup.h"
#include "VnSubGroup.h"

namespace {

// The packages of a record that is skipped reach no pool: nobody else can free them.
void discardPackages(BuildInfFile::component_t& record) {
    for (Package* package : record.packages) delete package;
    for (Package* package : record.bootstrapper_packages) delete package;
    // The build's description still holds this record, so the lists are emptied to leave no
    // pointers to deleted packages in it.
    record.packages.clear();
    record.bootstrapper_packages.clear();
}

// Text before the last '/': "a/b/c.inf3" gives "a/b". A path without a slash gives "", and so does
// "/c", whose only slash is the first character.
std::string parentDirectory(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Adds a '/' only when neither side brings one: "a" and "b" give "a/b", "a/" and "b" stay "a/b".
// An empty side returns the other unchanged, so no stray slash appears. Two slashes that meet are
// both kept.
std::string joinUrl(const std::string& base, const std::string& rest) {
    if (base.empty()) return rest;
    if (rest.empty()) return base;
    if (base.back() == '/' || rest.front() == '/') return base + rest;
    return base + "/" + rest;
}

}  // namespace

// Keeps the cause's own error data and adds which release failed. The reference is weak, so an
// error in flight does not keep the release alive; whoever catches it has to lock it and allow for
// an empty result.
BuildLoader::ErrLoadRelease::ErrLoadRelease(const error& cause, const std::weak_ptr<Release>& failed)
    : error(cause), release(failed) {}

BuildLoader::ErrLoadRelease::~ErrLoadRelease() {}

BuildLoader::BuildLoader(Repository* repository_, ComponentManager* componentManager_, FileFetcher* fileFetcher_,
                         SourceManager* sourceManager_, ParamManager* paramManager_,
                         BuildPatchReader* patchReader_, GuardList* guards_)
    : repository(repository_),
      componentManager(componentManager_),
      fileFetcher(fileFetcher_),
      sourceManager(sourceManager_),
      paramManager(paramManager_),
      patchReader(patchReader_),
      guards(guards_),
      mardellInCatalogue(false),
      configSource(nullptr),
      committed(false) {
    checked_pointer<SourceManager> sources(sourceManager);
    // Created only when the source manager has none yet, so loaders that share a manager add their
    // packages to one and the same SourceConfig.
    if (!sources->configSource) sources->configSource = std::make_shared<SourceConfig>(repository);
    // A borrowed pointer: the source manager's shared_ptr owns the object, which has to stay in
    // place while this loader works. The cast gives null when the manager holds another kind of
    // source.
    configSource = dynamic_cast<SourceConfig*>(sources->configSource.get());
    if (paramManager && componentManager) paramManager->keepComponents(componentManager->arena());
    Log(3) << "DEBUG: BuildLoader::BuildLoader() entry\n";
}

// `committed` becomes true only at the very end of commit(), so the warning also appears when
// commit() itself was left by an exception. Nothing is rolled back here.
BuildLoader::~BuildLoader() {
    if (!committed) Log(2) << "Warning: BuildLoader finish with unsuccess.\n";
}

// Empty because builds are not loaded one by one: visitRelease() and visitAddon() each pick the
// single best build and load that.
void BuildLoader::visitBuild(Build&) {}

// Has to run before loadBuild(), which reads build->description, as commit() does later. The guard
// supplies the local path of the file and joins the caller's list before the description is read,
// so it is already there if reading throws.
std::shared_ptr<BuildInfFile> BuildLoader::fetchDescription(const std::shared_ptr<Build>& build) {
    checked_pointer<FileFetcher> fetcher(fileFetcher);
    auto guard = std::make_shared<ProductInf3FileGuard>(*fetcher, build->config);
    checked_pointer<GuardList>(guards)->push_back(guard);
    auto description = std::make_shared<BuildInfFile>(guard->getPath(), build->config);
    build->description = description;
    return description;
}

void BuildLoader::visitRelease(std::shared_ptr<Release> release) {
    if (!release->selected) return;
    try {
        Log(3) << "DEBUG: BuildLoader: visit release " << release->id << "\n";
        // Recorded before a build is chosen, so visitAddon() can match against it and commit()
        // counts it.
        releases.push_back(release);
        const Opsys os;
        const std::shared_ptr<Build> build = release->SelectBestBuild(os);
        if (!build) {
            Log(1) << "unable to find suitable to installation build from release " << release->id << "\n";
            throw error(2, 1, 1, 2) << Messages::getMessage("err_rel_notsupp");
        }
        // A separate test with its own code: (2,1,1,2) above means that no build was found,
        // (2,1,1,1) that the one found does not fit this system.
        if (!build->isCompatible(os)) {
            Log(1) << "This build is not compatible with current OS: Current OS is " << os
                   << "\n but this build for " << *build << "\n";
            throw error(2, 1, 1, 1) << Messages::getMessage("err_build_incomp");
        }
        Log(3) << "BuildLoader: load " << *build << "\n";
        const std::shared_ptr<BuildInfFile> description = fetchDescription(build);
        build->os_release_name = description->os_release_name;
        build->parameters_file = description->parameters_file;
        // Installation types are offered for a fresh install only; other kinds of update leave
        // them untouched.
        if (release->update_kind() == Release::kind_install) addInstallationTypes(build);
        loadBuild(build, modeRelease);
        checked_pointer<BuildPatchReader>(patchReader)->loadBuildPatches(build);
    } catch (const ErrLoadRelease&) {
        // Already names its release. This handler has to stand before the one for `error`, its
        // base class, or the exception would be wrapped a second time.
        throw;
    } catch (const error& e) {
        throw ErrLoadRelease(e, release);
    } catch (...) {
        Log(3) << "DEBUG: BuildLoader: release visit failed (throwing an exception).\n";
        throw;
    }
}

void BuildLoader::visitAddon(Addon& addon) {
    std::shared_ptr<Release> release;
    try {
        Log(3) << "DEBUG: BuildLoader: visit addon " << addon << "\n";
        // The first applicable release in visit order wins; an addon that fits two releases is
        // attached to the earlier one only.
        for (const std::shared_ptr<Release>& candidate : releases) {
            if (addon.applicableTo(*candidate)) {
                release = candidate;
                break;
            }
        }
        // No visited release takes this addon, which is no error: it is left out without a
        // message.
        if (!release) return;
        const std::shared_ptr<Build> build = addon.builds.getBestBuild(Opsys());
        if (!build) {
            Log(2) << "Addon " << addon << " have no build for current OS\n";
            return;
        }
        Log(2) << "Attach addon " << addon << " to release " << (release->name.empty() ? release->id : release->name)
               << "\n";
        // Needed before commit(), which asks the build for its parent and uses that release's
        // product id to find the members of the addon's groups.
        build->changeParent(release);
        fetchDescription(build);
        loadBuild(build, addon.lazy ? modeLazyAddon : modeAddon);
    } catch (const ErrLoadRelease&) {
        throw;
    } catch (const error& e) {
        // `release` is still empty when the error came up during the search for a match, so the
        // error then names no release.
        throw ErrLoadRelease(e, release);
    } catch (...) {
        Log(3) << "DEBUG: BuildLoader: addon visit failed (throwing an exception).\n";
        throw;
    }
}

// The steps shared by releases and addons. A lazy addon differs here in one point: its sources are
// not added to the source manager, while its components, lists and packages are loaded like the
// others.
void BuildLoader::loadBuild(const std::shared_ptr<Build>& build, LoadMode mode) {
    loadComponents(build, mode);
    if (mode != modeLazyAddon) checked_pointer<SourceManager>(sourceManager)->addBuildSources(*fileFetcher, build);
    loadBuildLists(build, mode);
    checked_pointer<SourceConfig> config(configSource);
    // These packages belong to no component, so they are registered with the shared source
    // directly.
    for (Package* package : build->description->update_packages) config->addPackage(package);
    for (Package* package : build->description->thirdparty_packages) config->addPackage(package);
}

void BuildLoader::loadComponents(const std::shared_ptr<Build>& build, LoadMode mode) {
    BuildInfFile& description = *build->description;
    Log(3) << "Load components from build " << build->config << "\n";
    Log(3) << "Debug: from inf " << description.components.size() << " components\n";
    for (const std::shared_ptr<BuildInfFile::component_t>& record : description.components)
        Log(3) << record->name << " ";
    Log(3) << "\n";

    checked_pointer<ComponentManager> manager(componentManager);
    checked_pointer<SourceConfig> config(configSource);
    for (const std::shared_ptr<BuildInfFile::component_t>& record : description.components) {
        const std::string& name = record->name;
        if (name == BuildInfFile::includeName) {
            checked_pointer<FileFetcher>(fileFetcher)->getFile(record->description, "");
            throw error(0, 0, 0, 0) << "  included components inside .build.inf3 temporary not supported";
        }
        if (mardellInCatalogue && description.product_id == "tarnix" && name == "mardell") {
            Log(3) << "Skip component " << name << " by some hack\n";
            discardPackages(*record);
            continue;
        }
        // Looked up by name alone, whatever product the entry came from. The pointer goes into the
        // `components` vector and would dangle after a push_back, so it is used within this round
        // of the loop only.
        LoadedComponent* existing = nullptr;
        for (LoadedComponent& entry : components) {
            if (entry.component->name == name) {
                existing = &entry;
                break;
            }
        }
        // For a release the component loaded first stays and the new record is dropped. For an
        // addon the new one replaces it further down: if both bring "base", the addon's "base"
        // remains.
        if (mode == modeRelease && existing) {
            Log(2) << "Skip component " << name << " - it is already come from <include> product\n";
            discardPackages(*record);
            continue;
        }
        const std::shared_ptr<VnComponent> component =
            manager->arena()->make(build, name, record->description, record->environment, record->keypackages);
        // loadBuild() adds no sources for a lazy addon, so its components are given the build they
        // come from.
        if (mode == modeLazyAddon) component->setAddonBuild(build);
        // Tested before any package is registered, so the record's packages can still be deleted.
        // A component of the same name loaded earlier stays in place.
        if (!component->isEnvironmentSuitable()) {
            Log(2) << "Skip component " << name << " because incompatible environment\n";
            discardPackages(*record);
            continue;
        }
        component->requires = record->requires;
        component->hardwiredWith = record->hardwired_with;
        component->legacy = record->legacy;
        component->component1 = record->component_1;
        setKVTemplateNames(component.get(), record->kvtemplates, description.kv_template_prefix);
        component->setPortOptions(record->ports_options);
        component->packages = record->packages;
        component->expackages = record->expackages;
        component->rmpackages = record->rmpackages;
        // The component and the shared source now hold the same Package pointers as the record, so
        // discardPackages() must not be called for this record from here on.
        for (Package* package : record->packages) config->addPackage(package);
        component->bootstrapperPackages = record->bootstrapper_packages;
        for (Package* package : record->bootstrapper_packages) config->addPackage(package);
        if (record->bootstrapper)
            Bootstrapper::parseActions(component->actions, tinybind::Element(record->bootstrapper.get()));
        if (record->settings) checked_pointer<ParamManager>(paramManager)->createFromElements(component.get(),
                                                                                              record->settings.get());
        if (existing) {
            Log(2) << "Overwrite component " << name << " with component from <include>\n";
            // Replaced inside its entry, so the component keeps its predecessor's place in the
            // order in which commit() adds nodes.
            existing->component = component;
        } else {
            LoadedComponent entry;
            entry.component = component;
            components.push_back(entry);
        }
    }
    Log(3) << "Debug: after create VnComponent objects: " << components.size() << " components\n";
    for (const LoadedComponent& entry : components) Log(3) << entry.component->name << " ";
    Log(3) << "\n";
    // Reached only when every record was handled, so commit() makes groups just for builds whose
    // components were loaded to the end.
    builds.push_back(build);
}

// Name and product id both have to match, which keeps a group of one product from taking a
// component of the same name from another. The result points into `list` and holds only while the
// list does not grow; grouping changes flags, not its size.
BuildLoader::LoadedComponent* BuildLoader::findLoadedComponent(LoadedComponents& list, const std::string& name,
                                                               const std::string& productId) {
    for (LoadedComponent& entry : list)
        if (entry.component->name == name && entry.component->getProductId() == productId) return &entry;
    return nullptr;
}

// Builds one node, calling itself for nested subgroups. A component goes to the first group that
// names it: `grouped` makes later groups pass over it and keeps it out of commit()'s top-level
// nodes. Unknown names are logged and ignored, so a group may end up with no members.
std::shared_ptr<VnGroup> BuildLoader::makeGroupNode(const BuildInfFile::group_t& record, LoadedComponents& list,
                                                    const std::shared_ptr<Release>& release) {
    const std::string productId = checked_pointer<Release>(release.get())->product->id;
    if (record.radio) {
        auto group = std::make_shared<VnRadioGroup>(record.name, record.description, release);
        group->defaultMemberName = record.default_component;
        if (record.has_switch_rules) {
            group->hasSwitchRules = true;
            for (const auto& rule : record.allowed_switches) group->addAllowedSwitch(rule.first, rule.second);
        }
        for (const std::string& name : record.components) {
            LoadedComponent* entry = findLoadedComponent(list, name, productId);
            if (!entry) {
                Log(3) << "components group warning: unable to find specified component " << name << " for group "
                       << record.name << ", ignore\n";
            } else if (entry->grouped) {
                Log(3) << "components group warning: component " << name << " is already in a group, ignore for group "
                       << record.name << "\n";
            } else {
                // The radio group is handed a plain pointer, whereas a subgroup below stores the
                // shared_ptr itself.
                group->addMember(entry->component.get());
                entry->grouped = true;
            }
        }
        return group;
    }
    auto group = std::make_shared<VnSubGroup>(record.name, record.description, release);
    for (const std::string& name : record.components) {
        LoadedComponent* entry = findLoadedComponent(list, name, productId);
        if (!entry) {
            Log(3) << "Components grouping warning: unable to find component with name " << name << " for group '"
                   << record.name << "'\n";
        } else if (entry->grouped) {
            Log(3) << "components group warning: component " << name << " is already in a group, ignore for group "
                   << record.name << "\n";
        } else {
            group->children.push_back(entry->component);
            entry->grouped = true;
        }
    }
    // Nested groups come after the group's own components, so a component named by both the outer
    // and the nested group lands in the outer one.
    for (const BuildInfFile::group_t& nested : record.subgroups) {
        const BuildInfFile::group_t copy = nested;
        group->children.push_back(makeGroupNode(copy, list, release));
    }
    return group;
}

// Groups are made first because that sets the `grouped` flags the next loop depends on. Builds are
// taken in load order, so when groups of two builds of one product name the same component, the
// earlier build's group gets it.
void BuildLoader::commit() {
    Log(3) << "DEBUG: BuildLoader::commit() entry\n";
    checked_pointer<ComponentManager> manager(componentManager);
    for (const std::shared_ptr<Build>& build : builds) {
        for (const BuildInfFile::group_t& record : build->description->groups) {
            const BuildInfFile::group_t copy = record;
            groupNodes.push_back(makeGroupNode(copy, components, build->getParent()));
        }
    }
    // Ungrouped components precede all groups among the nodes added here, whatever their order in
    // the descriptions.
    for (const LoadedComponent& entry : components)
        if (!entry.grouped) manager->nodes.push_back(entry.component);
    for (const std::shared_ptr<VnGroup>& group : groupNodes)
        if (!group->isEmpty()) manager->nodes.push_back(group);
    // Put off until now, so a load that fails during the visits leaves no removers in the
    // repository.
    for (const std::string& name : removablePackages) checked_pointer<Repository>(repository)->addRemoverFor(name);
    if (releases.empty()) Log(0) << "Warning: no any release selected!\n";
    Log(2) << "BuildLoader: " << releases.size() << " releases processed\n";
    committed = true;
}

void BuildLoader::loadBuildLists(const std::shared_ptr<Build>& build, LoadMode mode) {
    const BuildInfFile& description = *build->description;
    checked_pointer<SourceManager> sources(sourceManager);
    // A static set shared by the whole program: the names stay in it even if this load fails
    // later, unlike the removable packages, which wait in the loader for commit().
    for (const std::string& name : description.preferred_packages) PkgManager::preferredPackages.insert(name);
    for (const std::string& name : description.removable_packages) removablePackages.insert(name);
    for (const std::string& name : description.force_remove_packages)
        addUniqueName(sources->buildData->forceRemovePackages, name);
    const checked_pointer<FileFetcher> fetcher(fileFetcher);
    // The first configured source is preferred; the main one serves only when the list is empty.
    const std::string firstUrl = fetcher->sourceUrls.empty() ? fetcher->mainSourceUrl : fetcher->sourceUrls.front();
    // With first URL "U", config "dir/x.inf3" and updates_dir "upd" this gives
    // "U/dir/upd/ports.tgz". A config without a directory gives "U/upd/ports.tgz".
    sources->setPortsArchive(
        joinUrl(firstUrl, parentDirectory(build->config)) + "/" + description.updates_dir + "/ports.tgz",
        description.ports_date);
    for (const auto& port : description.update_package_options) sources->mergePortOptions(port.first, port.second);
    // Once true it is not reset here: one release with repodata is enough, and a later one without
    // it changes nothing. Addons have no say.
    if (mode == modeRelease && !sources->nativePackageManagersAllowed)
        sources->nativePackageManagersAllowed = description.repodata;
    if (!description.kv_template_suffix.empty())
        sources->setOsTemplateName(description.kv_template_suffix);
    else
        Log(2) << "Warning: kv_template_suffix is NOT defined in  " << build->config << "\n";
    for (const auto& need : description.diskspace) checked_pointer<ComponentManager>(componentManager)->addDiskUsage(
        need.first, need.second);
}

// `names` is a copy, so it can be filled or replaced without touching the description. With no
// names and no prefix, component "base" gets "tarnix8" and a component "foo" gets "tarnix8-foo";
// names from the description are otherwise kept.
void BuildLoader::setKVTemplateNames(VnComponent* component, std::vector<std::string> names,
                                     const std::string& prefix) {
    const std::string base = prefix.empty() ? std::string("tarnix8") : prefix;
    if (names.empty()) {
        const std::string generated = component->name == "base" ? base : base + "-" + component->name;
        names.push_back(generated);
        Log(3) << "KV template name for component " << component->name << " was generated: " << generated << "\n";
    }
    const Opsys os;
    // For this one component on SuSE versions that begin with "10", the names are replaced even
    // when the description gave some: the php5 template if apache2-mod_php5 is installed, else the
    // php4 one.
    if (os.os_vendor() == "SuSE" && os.version().compare(0, 2, "10") == 0 && component->name == "md-publish") {
        names.clear();
        checked_pointer<Repository> pool(repository);
        std::string corrected = base + "-php4-md-publish";
        if (pool->getInstalledPackage(internString("apache2-mod_php5"))) corrected = base + "-php5-md-publish";
        names.push_back(corrected);
        Log log(2);
        log << "Info: KV templates for component " << component->name << " was corrected:";
        for (const std::string& name : names) log << " '" << name << "'";
        log << "\n";
    }
    component->templates = names;
}

// Reads the build's description, so fetchDescription() has to come first, as it does in
// visitRelease().
void BuildLoader::addInstallationTypes(const std::shared_ptr<Build>& build) {
    checked_pointer<ComponentManager>(componentManager)->instTypes.addLoadedBuildTypes(build, *build->description);
}
