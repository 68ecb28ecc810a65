#ifndef VN_DRIVERS_BACKENDFACTORIES_H
#define VN_DRIVERS_BACKENDFACTORIES_H

#include <memory>
#include <vector>
#include <string>

class ComponentManager;
class FileFetcher;
class Installer;
class Repository;
class Source;
class SourceManager;
class SystemSpecificConfigurator;
struct PortsSettings;

// The host-specific back ends of a run, chosen once per run by every driver in this order:
// the installed-packages source first, the configurator after the build descriptions are
// loaded, the installer just before resolving.

// The installed-packages source that createSystemSource made last; null at start, after a
// call on an Apple host, and once that source is destroyed (with its repository).
extern Source* systemPackagesSource;
// Set by createSystemConfigurator on a FreeBSD host whose control panel is older than 8.1:
// the drivers then make every component of the panel's product required.
extern bool oldFreeBsdPanel;

// Makes the installed-packages source for `repository`, which owns it, and remembers it.
// With `warnIfPresent` and a remembered source, only a level-0 warning: the source stays.
// Otherwise the cache file of the settings when one is set, else by the host's vendor: none
// on "Apple", the pkg_info reader on "FreeBSD", dpkg on "Debian" and "Ubuntu", rpm elsewhere.
void createSystemSource(Repository* repository, bool warnIfPresent);

// What completeInterruptedPackageWork did: nothing to do (or nothing it looks at on this
// host), work completed, or a look or completion that failed and was warned of.
enum class InterruptedPackageWork { none, completed, failed };

// Where createSystemSource reads the installed packages through dpkg: completes what a stopped
// run left half done in dpkg's database (InstallDeb::completeInterruptedInstallation), so that
// a package left unpacked is not read as installed. For the wizards, before their first read.
// A look or completion that fails (dpkg's database cannot be read, dpkg cannot configure a
// package of the administrator's, say) is a level-0 warning and the wizard goes on: its
// installation meets the same package in apt's own dpkg call and fails where the user sees it.
InterruptedPackageWork completeInterruptedPackageWork();

// The warning of the last completion that failed on a package it left half done (what it left
// and dpkg's words, as completeInterruptedPackageWork said it); empty when none did.
const std::string& completionLeftUndone();

// The wizards' installation, once the user has asked to install: waits for whatever works on the
// package database (EarlierRunWait::waitUntilNothingWorks: one bound from here; past it an
// error naming what the run changed before), then does what the wizard's start left to it while
// a package tool held its lock: the completion of interrupted package work, warned of where it
// fails, and the set-ups that earlier runs owe (OwedSetUp::settle, its lines appended to `said`);
// `configurator` may be null where the installer resolves next (it completes what no source
// offered before). False when an owed set-up failed (it was said), for the installation to end
// failed once it is done.
bool workLeftToInstallation(Repository& repository, const SystemSpecificConfigurator* configurator,
                            std::vector<std::string>& said);

// The configurator of the host's package tool, or null when the host needs none. Decided by
// the settings, the host, the Red Hat Network probe, whether the loaded builds allow the host's
// own package managers and the kind of the base component's packages; a package tool that is
// missing raises (see the rules in the source). `source`: the update source as the user gave it.
std::unique_ptr<SystemSpecificConfigurator> createSystemConfigurator(Repository* repository, FileFetcher* fetcher,
                                                                     const std::string& source,
                                                                     ComponentManager* components,
                                                                     const PortsSettings& ports,
                                                                     SourceManager* sources);

// The installer that goes with `configurator` (null allowed); without a configurator of its
// own kind, by the base component's packages: shell scripts or rpm. Any other package kind is
// "err_unkn_pkgsys" (3,1,1,3). Never null.
std::unique_ptr<Installer> createInstaller(Repository* repository, ComponentManager* components,
                                           SystemSpecificConfigurator* configurator, SourceManager* sources);

#endif
