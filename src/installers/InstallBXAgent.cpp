/*
 * Both steps of a container run go through the one agent client: resolving has it fill the
 * inherited install list, while installing hands it the repository and component manager and does
 * not read that list.
 */
#include "InstallBXAgent.h"

#include "../catalogue/ProductsProgress.h"
#include "../common/Progress.h"
#include "../components/ComponentManager.h"
#include "../packages/Repository.h"
#include "BXAgentClient.h"

InstallBXAgent::InstallBXAgent(checked_pointer<Repository> repository,
                               checked_pointer<ComponentManager> componentManager,
                               checked_pointer<SystemSpecificConfigurator> configurator)
    : Installer(repository, componentManager, configurator) {}

InstallBXAgent::~InstallBXAgent() = default;

cpkgs_t InstallBXAgent::resolveAll() {
    BXAgentClient& client = BXAgentClient::obtain();
    ComponentManager& components = *componentManager;
    Repository& repo = *repository;
    // The client writes into the member list, which is not cleared first: a second call starts
    // from what the first one left.
    client.getKVTemplatePackages(resolvedPackages, &repo, &components);
    return resolvedPackages;
}

void InstallBXAgent::checkDiskSpace() { componentManager->checkDiskSpace(); }

void InstallBXAgent::install(bool) {
    // The stage first: a client that cannot connect still shows the run at installation.
    Progress().stage(4, 2);
    BXAgentClient& client = BXAgentClient::obtain();
    // Comes after the client is obtained, so an exception there leaves the start unmarked; without
    // a progress instance nothing is marked and the install goes on.
    if (ProductsProgress* progress = ProductsProgress::instance()) progress->set_started();
    ComponentManager& components = *componentManager;
    Repository& repo = *repository;
    client.install(&repo, &components);
}
