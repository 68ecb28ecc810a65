/*
 * Collects the add-on builds met in a component walk, notes which have a selected component, and
 * then adds or drops their sources in the source manager to match. The walk only records; apply()
 * compares the record with the builds behind the current SourceDistTarnix sources and acts on the
 * differences. It works once per object, so a later change of selection needs a new object and a
 * new walk.
 */
#include "LazyAddonProcessor.h"

#include <exception>
#include <set>

#include "../catalogue/Build.h"
#include "../common/Log.h"
#include "../common/error.h"
#include "../packages/ConfiguratorBase.h"
#include "SourceDistTarnix.h"
#include "SourceManager.h"
#include "VnComponent.h"

// The count of exceptions in flight is kept so that the destructor can tell a new one from those
// already under way at construction.
LazyAddonProcessor::LazyAddonProcessor(Repository* repository, const FileFetcher* fetcher,
                                       SourceManager* sourceManager,
                                       checked_pointer<SystemSpecificConfigurator> configurator)
    : repository(repository),
      fetcher(fetcher),
      sourceManager(sourceManager),
      configurator(configurator),
      applied(false),
      uncaught(std::uncaught_exceptions()) {
    Log(3) << "DEBUG: Determining components that need to be obtained from additional repositories...\n";
}

LazyAddonProcessor::~LazyAddonProcessor() {
    if (applied || std::uncaught_exceptions() > uncaught) return;
    // An exception leaving a destructor would terminate the program, so each kind is caught and
    // logged.
    try {
        apply();
    } catch (const error& e) {
        Log(0) << e.text();
    } catch (const std::exception& e) {
        Log(0) << "Error: " << e.what() << "\n";
    } catch (...) {
        Log(0) << "Error: switching the add-on sources failed\n";
    }
}

void LazyAddonProcessor::visit(VnComponent* component) {
    const std::shared_ptr<Build> build = component->getAddonBuild();
    if (!build) return;
    auto found = positions.find(build);
    if (found == positions.end()) {
        // The index is taken before the entry is appended, so it points at the new entry; both
        // containers must grow together.
        found = positions.emplace(build, neededBuilds.size()).first;
        neededBuilds.emplace_back(build, false);
    }
    // Only ever set to true: one selected component keeps the build needed, whatever its other
    // components say.
    if (component->isSelected()) neededBuilds[found->second].second = true;
}

void LazyAddonProcessor::apply() {
    if (applied) return;
    // Set before the work starts, so the destructor does not retry an apply() that threw.
    applied = true;

    // Ordering by owner keeps builds comparable even after they expire.
    std::set<std::weak_ptr<Build>, std::owner_less<std::weak_ptr<Build>>> active;
    for (const std::shared_ptr<Source>& source : sourceManager->sources)
        if (const SourceDistTarnix* dist = dynamic_cast<const SourceDistTarnix*>(source.get()))
            active.insert(dist->build);

    bool changed = false;
    for (const auto& entry : neededBuilds) {
        // The catalogue owns the builds for the whole run; one gone meanwhile has nothing to
        // switch.
        const std::shared_ptr<Build> build = entry.first.lock();
        if (!build) continue;
        const bool isActive = active.count(entry.first) != 0;
        if (entry.second && !isActive) {
            Log(3) << "DEBUG: activating repositories from " << *build << ".\n";
            sourceManager->addBuildSources(*fetcher, build);
            changed = true;
        } else if (!entry.second && isActive) {
            Log(3) << "DEBUG: deactivating repositories from " << *build << ".\n";
            sourceManager->dropBuildSources(build);
            changed = true;
        }
    }
    neededBuilds.clear();
    positions.clear();

    if (changed && configurator.get()) {
        Log(2) << "Info: dynamic components selection was changed, reconfiguring sources.\n";
        try {
            configurator->reconfigureSources();
        } catch (...) {
            // As for the configuration step: what a failed or stopped reconfiguration wrote goes
            // at once, not only when the configurator goes. The run may end here, or (web mode)
            // show the error and wait, and the package tool must not keep a half-made state.
            configurator->restoreQuietly();
            throw;
        }
    }
}
