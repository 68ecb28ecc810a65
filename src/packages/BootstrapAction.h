#ifndef VN_PACKAGES_BOOTSTRAPACTION_H
#define VN_PACKAGES_BOOTSTRAPACTION_H

#include <cstdint>
#include <string>

// One action that a component declares around the installation of the selection, as its
// record holds it. The record owns its actions but knows none of their kinds: build loading
// (components, Bootstrapper) makes them and the installers run them.
class BootstrapAction {
public:
    virtual ~BootstrapAction() = default;
    // Runs the action; true on success.
    virtual bool execute() const = 0;

    std::string sequence;
    std::string stage;
    int32_t sequenceOrder = 0;
    std::string operation;
};

#endif
