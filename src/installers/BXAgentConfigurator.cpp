/*
 * Passes installation questions to the process-wide agent client, fetched anew in each call,
 * together with the pointers kept at construction; no answer is cached here.
 */
#include "BXAgentConfigurator.h"

#include "../components/SourceManager.h"
#include "BXAgentClient.h"

BXAgentConfigurator::BXAgentConfigurator(Repository* repository, ComponentManager* components,
                                         SourceManager* sources)
    : repository(repository), componentManager(components), sourceManager(sources) {}

BXAgentConfigurator::~BXAgentConfigurator() = default;

bool BXAgentConfigurator::isUsable() {
    BXAgentClient& client = BXAgentClient::obtain();
    SourceManager& sources = *sourceManager;
    // A refusal returns before the marking call below, so only a yes leads to it.
    if (!client.isKVInstallPossible(repository.get(), componentManager.get(), &sources)) return false;
    client.markAbsentComponents(componentManager.get(), repository.get());
    return true;
}

void BXAgentConfigurator::reconfigureSources() {}

Package* BXAgentConfigurator::doGetPackage(const std::string& name) {
    BXAgentClient& client = BXAgentClient::obtain();
    // The name alone does not decide the answer: the OS template name is read from the source
    // manager on each call.
    return client.getPackageInfo(name, sourceManager->getOsTemplateName());
}

void BXAgentConfigurator::doConfigure() { BXAgentClient::obtain().markAbsentComponents(componentManager.get(), repository.get()); }
