#ifndef VN_INSTALLERS_INSTALLBXAGENT_H
#define VN_INSTALLERS_INSTALLBXAGENT_H

#include "Installer.h"

// The installer of a run inside a container: the container agent installs the selected
// components as its templates. Nothing is resolved or downloaded here, and neither the build's
// PREP and POST actions nor the host's package tools run; the install list holds one package
// per template. Shares the process-wide agent client with the container-agent configurator.
class InstallBXAgent : public Installer {
public:
    InstallBXAgent(checked_pointer<Repository> repository, checked_pointer<ComponentManager> componentManager,
                   checked_pointer<SystemSpecificConfigurator> configurator);
    ~InstallBXAgent() override;

    // Appends the template packages of the selected components to the install list.
    cpkgs_t resolveAll() override;
    // The component manager's check: logs each directory short of space, raises nothing.
    void checkDiskSpace() override;
    // One install and update request to the agent; the flag plays no part.
    void install(bool systemOnly) override;
};

#endif
