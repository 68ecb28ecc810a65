/*
 * Builds a component's record from ready values or from one line of text, and tells its package
 * kind by the run-time type of the first package alone, so later entries of another kind change
 * nothing.
 */
#include "Component.h"

#include <boost/format.hpp>

#include "../common/Messages.h"
#include "../common/error.h"
#include "DebPackage.h"
#include "PkgPackage.h"
#include "RPMPackage.h"
#include "StdPackage.h"

Component::Component(const std::string& name, const std::string& description, const std::string& environment,
                     const std::vector<std::vector<std::string>>& keyPackages)
    : component1(false),
      legacy(false),
      name(name),
      description(description),
      environment(environment),
      keyPackages(keyPackages) {}

Component::Component(const char* text) : component1(false), legacy(false) {
    // A null text counts as an empty line and so ends in the error for a missing name.
    const std::string line = text ? text : "";
    const std::string::size_type blank = line.find(' ');
    // Without a blank, npos makes this the whole line; "web Web server" gives "web", then "Web
    // server".
    name = line.substr(0, blank);
    if (name.empty()) throw error(1, 1, 1, 1) << Messages::getMessage("err_bad_component");
    if (blank != std::string::npos) description = line.substr(blank + 1);
    if (description.empty()) description = name + "(no description available";
}

Component::~Component() {
    // An action may be listed only once, or it would be deleted twice.
    for (const BootstrapAction* action : actions) delete action;
}

const Package* Component::firstPackage() const {
    // Must come before front(), which is undefined on an empty vector.
    if (packages.empty()) throw error(1, 1, 1, 3) << boost::format(Messages::getMessage("err_empty_comp")) % name;
    return packages.front();
}

bool Component::isRPM() const { return dynamic_cast<const RPMPackage*>(firstPackage()) != nullptr; }
bool Component::isStd() const { return dynamic_cast<const StdPackage*>(firstPackage()) != nullptr; }
bool Component::isPkg() const { return dynamic_cast<const PkgPackage*>(firstPackage()) != nullptr; }
bool Component::isDeb() const { return dynamic_cast<const DebPackage*>(firstPackage()) != nullptr; }
