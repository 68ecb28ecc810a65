#ifndef VN_INSTALLERS_BXAGENTCONFIGURATOR_H
#define VN_INSTALLERS_BXAGENTCONFIGURATOR_H

#include "../common/checked_pointer"
#include "../packages/ConfiguratorBase.h"

class ComponentManager;
class Repository;
class SourceManager;

// Installation inside a container through the container agent, as its templates. Writes no
// files and changes nothing on the host: it asks the process-wide agent client (made on first
// use) for package information and marks the components whose templates the node lacks.
class BXAgentConfigurator : public SystemSpecificConfigurator {
public:
    // Keeps the three (not owned); touches nothing.
    BXAgentConfigurator(Repository* repository, ComponentManager* components, SourceManager* sources);
    ~BXAgentConfigurator() override;

    // Whether the agent can install the run's products as templates; when it can, the
    // components whose templates the node lacks are marked. A missing source manager raises
    // the null-pointer error.
    bool isUsable();

    // Nothing to do: the agent knows its own sources.
    void reconfigureSources() override;

protected:
    // The version the agent offers in this container's OS template; asked anew on every call.
    Package* doGetPackage(const std::string& name) override;
    // Marks the components whose templates the node lacks (again, after isUsable).
    void doConfigure() override;

private:
    checked_pointer<Repository> repository;
    checked_pointer<ComponentManager> componentManager;
    checked_pointer<SourceManager> sourceManager;
};

#endif
