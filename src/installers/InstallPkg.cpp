/*
 * Turns the ports INDEX into repository packages with provides and requires, resolves the
 * selection against them, and later runs one build command per port. resolveAll() and install()
 * share resolvedPackages: the first fills it and refuses to start on a list that already holds
 * something, the second takes its size for the progress display, then clears it and fills it again
 * from the components. install() passes that list to installPackages(), which asks
 * checkInstallTarget() once which kind of command serves the whole list. Termination is polled for
 * each INDEX line and each port, and a failing port leaves the loop by exception, so the ports
 * after it are not started.
 */
#include "InstallPkg.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <ostream>

#include <boost/format.hpp>

#include "PackageGate.h"
#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Opsys.h"
#include "../common/Progress.h"
#include "../common/ShellQuote.h"
#include "../common/SpaceSeparatedValues.h"
#include "../common/TerminationState.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../common/fileops.h"
#include "../common/reportProgressStep.h"
#include "../components/ComponentManager.h"
#include "../components/SourceManager.h"
#include "../components/VnComponent.h"
#include "../configurators/BSDPortsConfigurator.h"
#include "../packages/Package.h"
#include "../packages/PkgManager.h"
#include "../packages/Repository.h"
#include "../settings/Options.h"

namespace {

// Names of this file and its lines in internal errors; they stay fixed from build to build.
const char* const installPkgSourceName = "InstallPkg";
const int linePkgListNotEmpty = 47;
const int lineNoPortsDir = 346;
const int lineNoIndexPackage = 402;

// An INDEX line has at least this many fields: name-version, port directory, ..., run-time
// dependencies (12th), web site.
const size_t indexFields = 13;

// Hands each selected component's port options to the configurator.
class SetOptions : public ComponentManager::Visitor {
public:
    explicit SetOptions(BSDPortsConfigurator& ports) : ports(ports) {}
    void visit(VnComponent* component) override {
        if (!component->isSelected() || component->getPortOptions().empty()) return;
        Log(3) << "set component specific option for " + component->name + "\n";
        ports.setPortsOptions(component->getPortOptions());
    }

private:
    BSDPortsConfigurator& ports;
};

// Starts with one empty field, so an empty line gives one field and adjacent bars keep an empty
// one between them: "a||b" becomes "a", "", "b". Callers rely on this, since they read fields by
// fixed position.
std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == '|')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// "name-version" split at the last '-'; false when there is no name or no version.
bool splitNameVersion(const std::string& text, std::string& name, std::string& version) {
    // The last dash counts because a name may hold dashes itself: "foo-bar-1.2" gives "foo-bar"
    // and "1.2". "foo", "-1.2" and "foo-" are refused, and both outputs then keep their old
    // values.
    const std::string::size_type dash = text.rfind('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == text.size()) return false;
    name = text.substr(0, dash);
    version = text.substr(dash + 1);
    return true;
}

// Replaces a value that is already set (the last argument of setenv), and commands started
// afterwards inherit the new one.
void setEnvironment(const char* name, const char* value) {
    if (::setenv(name, value, 1) != 0)
        throw error(4, 2, 2, 2) << "failed to set environment variable with setenv() call: " << std::strerror(errno);
}

// PACKAGE_BUILDING for the two product ports that build differently when packaged; gone again
// on every way out of one port's run.
class PackageBuilding {
public:
    explicit PackageBuilding(const std::string& origin) {
        if (origin == "quellit/nvo-tomcat-configurator" || origin == "quellit/nvo-spamassassin")
            setEnvironment("PACKAGE_BUILDING", "yes");
    }
    // Runs for every port, also when the constructor set nothing; unsetting a variable that does
    // not exist is harmless.
    ~PackageBuilding() { ::unsetenv("PACKAGE_BUILDING"); }
    // The destructor of a copy would unset the variable while the original's port is still
    // building.
    PackageBuilding(const PackageBuilding&) = delete;
    PackageBuilding& operator=(const PackageBuilding&) = delete;
};

}  // namespace

// The two %s are not filled in here: the text goes into the command line as it stands, and
// portupgrade expands them for each port.
const char* const InstallPkg::defaultPortupgradeArgs =
    " --verbose --use-packages -w --log-file /tmp/vn3_port_%s::%s.log";
const char* const InstallPkg::resultsFilePrefix = "/tmp/vn3_portupgrade_";

InstallPkg::InstallPkg(checked_pointer<Repository> repository, checked_pointer<ComponentManager> componentManager,
                       checked_pointer<SystemSpecificConfigurator> configurator, checked_pointer<SourceManager> sources)
    : Installer(repository, componentManager, configurator),
      portsConfigurator(dynamic_cast<BSDPortsConfigurator*>(configurator.get())),
      sourceManager(sources) {}

InstallPkg::~InstallPkg() = default;

cpkgs_t InstallPkg::resolveAll() {
    componentManager->getBootstrapperPackagesToInstall(bootstrapPackages, repository.get());
    // Tested before anything is added, so a second call raises an internal error instead of
    // listing every package twice.
    if (!resolvedPackages.empty()) throw internalError(installPkgSourceName, linePkgListNotEmpty);
    resolvedPackages.insert(resolvedPackages.end(), bootstrapPackages.begin(), bootstrapPackages.end());
    componentManager->getPackagesToInstall(resolvedPackages, repository.get(), configurator);

    {
        SetOptions setopt(*portsConfigurator);
        componentManager->visit(setopt);
    }
    // The order matters from here on: the INDEX is brought up to date before
    // getPackagesFromIndex() reads it, and the requires are resolved only after that call has
    // added them.
    portsConfigurator->updateIndexes();
    reportProgressStep("searching_need_pkgs", Messages::getMessage("searching_need_pkgs"));
    getPackagesFromIndex();
    repository->resolveRequires();

    const ResolverOptions options = {1, Options::instance().upgradeSystemPackages};
    PkgManager resolver(repository.get(), &resolvedPackages, &options);
    resolver.osArch = Opsys().arch();
    // A resolver error does not end the run. The list is returned in whatever state it has by
    // then, which is enough because install() takes only its size.
    try {
        resolver.blacklistUnresolved();
        resolver.findNecessaryPackages(0);
    } catch (const error& e) {
        // The ports resolve their dependencies themselves when they are built.
        Log(2) << "Warning: " + e.text() + "\n";
    }
    return resolvedPackages;
}

void InstallPkg::checkPackageSet(const std::vector<std::string>&) {}

void InstallPkg::checkDiskSpace() { componentManager->checkDiskSpace(); }

void InstallPkg::getPackagesFromIndex() {
    Log(3) << "DEBUG: InstallPkg::getPackagesFromIndex(): entry\n";
    const std::string index = portsConfigurator->getIndexFileName();
    // A missing INDEX is no error: the repository keeps just the packages it already had, and
    // resolution goes on with those.
    if (!fileops::exists(index)) {
        Log(3) << "DEBUG: InstallPkg::getPackagesFromIndex: index not found\n";
        return;
    }

    // New packages wait here until the whole INDEX is read, so the lookup in the loop sees only
    // what the repository held before. Two lines "foo-1.0" and "foo-2.0" for an unknown foo
    // therefore both create a package.
    std::vector<Package*> created;
    // Keyed by name without version: when a name is listed twice, the dependencies of its last
    // line win.
    std::map<std::string, std::string> runDepends;
    std::ifstream in(index.c_str());
    std::string line;
    // Counts skipped lines too, so the number in a warning is the line's real position in the
    // INDEX.
    for (unsigned number = 1; std::getline(in, line); ++number) {
        checkTermination();
        const std::vector<std::string> fields = splitFields(line);
        // Also guards the reads of fields[1] and fields[11] below, which would run past the end of
        // a short line.
        if (fields.size() < indexFields) {
            Log(3) << "Warning: line " + std::to_string(number) + " contains " + std::to_string(fields.size()) +
                          " fields, less than 13, skip it\n";
            continue;
        }
        const std::string& portsdir = portsConfigurator->getPortsdir();
        if (portsdir.empty()) throw internalError(installPkgSourceName, lineNoPortsDir);
        // The ports directory as a whole path element: "/usr/portsX/www/foo" is not below
        // "/usr/ports".
        std::string prefix = portsdir;
        fileops::strip_trailing(prefix, '/');
        prefix += '/';
        const std::string& portDir = fields[1];
        if (portDir.compare(0, prefix.size(), prefix) != 0) {
            Log(3) << "Warning: ports dir of " + fields[0] + " not in " + portsdir + ", skip\n";
            continue;
        }
        // With the ports directory "/usr/ports", the INDEX entry "/usr/ports/www/foo" gives the
        // origin "www/foo".
        const std::string origin = portDir.substr(prefix.size());
        std::string name, version;
        if (!splitNameVersion(fields[0], name, version)) {
            Log(3) << "Warning: line " + std::to_string(number) + ": name-ver field broken: " + fields[0] + ", skip\n";
            continue;
        }
        // A name the repository already knows gets no new package, even when the INDEX shows
        // another version, but its dependencies are still recorded below.
        if (!repository->getNewestPackage(name)) {
            Package* p = new Package(name, version);
            // The 8 is the length of "quellit/" with its slash, so a category that merely begins
            // with the same letters gets 'u'.
            p->setType(origin.compare(0, 8, "quellit/") == 0 ? 'b' : 'u');
            created.push_back(p);
        }
        runDepends[name] = fields[11];
    }

    // Must come before the next loop, which looks up each recorded name and treats a missing one
    // as an internal error.
    for (Package* p : created) repository->addPackage(p, nullptr);

    for (const auto& entry : runDepends) {
        Package* p = repository->getNewestPackage(entry.first);
        if (!p) throw internalError(installPkgSourceName, lineNoIndexPackage);
        // A provide of its own: the self dependency belongs to the package already.
        p->addProvide((std::string(p->getName()) + " = " + p->getVersion()->toString()).c_str());
        for (const std::string& value : SpaceSeparatedValues(entry.second)) {
            std::string name, version;
            if (!splitNameVersion(value, name, version)) {
                Log(3) << "Warning: name-ver field in run-depend of " + entry.first + " broken: " + value + ", skip\n";
                continue;
            }
            // The version is dropped: the entry "bar-2.1" becomes a require on "bar" alone.
            p->addRequire(name.c_str());
        }
    }
    Log(3) << "DEBUG: InstallPkg::getPackagesFromIndex(): out\n";
}

bool InstallPkg::checkInstallTarget() {
    VnComponent* base = componentManager->getBaseComponent("");
    // The command below is built from the first package of the base component, so there has to be
    // one.
    if (!base || base->packages.empty()) throw error(0, 0, 0, 0) << "Main component is empty!";
    const std::string command = "cd " + shellQuote(portsConfigurator->getPortsdir() + "/" +
                                                   base->packages.front()->getFileName()) +
                                " && make ql-install-check";
    int status;
    try {
        status = executeCommand(command.c_str(), false, false);
    } catch (const error& e) {
        // An error raised because the run is being terminated must go on to the caller. Any other
        // failure to run make counts as a missing target, and installPackages() falls back to
        // portupgrade.
        if (isTerminated()) throw;
        Log(2) << "Error while make ql-install-check: " + e.text() << std::endl;
        return false;
    }
    if (status != 0) {
        Log(2) << "Make target ql-install-check failed" << std::endl;
        return false;
    }
    Log(2) << "Make target ql-install-check success" << std::endl;
    return true;
}

std::string InstallPkg::portLogName(const std::string& origin) {
    std::string name = origin;
    // Makes the origin usable as part of one file name: "www/foo" becomes "www_foo", where a slash
    // would name a directory.
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

void InstallPkg::install(bool systemOnly) {
    // The size has to be read before the list is cleared below.
    Progress().stage(4, static_cast<unsigned>(resolvedPackages.size()));
    const std::string& title = Messages::getMessage("install_start");
    reportProgressStep("install_start", title);
    // Cleaning at the start as well as at the end covers an earlier run that an exception kept
    // from reaching the last line.
    portsConfigurator->cleanProductPorts();
    Log(0) << title << std::endl;

    // Only what the components name: the ports build their dependencies themselves.
    resolvedPackages.clear();
    componentManager->getPackagesToInstall(resolvedPackages, repository.get(), configurator);

    // BATCH tells the ports system to build without asking questions. It is set before the first
    // make or portupgrade command so that all of them inherit it.
    setEnvironment("BATCH", "yes");
    // A system-only run leaves out installPrep() and installPost(); in the full run
    // beforeInstall() comes after the preparation and directly before the ports.
    if (systemOnly) {
        portsConfigurator->beforeInstall();
        installPackages(resolvedPackages, true);
    } else {
        installPrep();
        portsConfigurator->beforeInstall();
        installPackages(resolvedPackages, false);
        installPost();
    }
    portsConfigurator->cleanProductPorts();
}

void InstallPkg::installPackages(const cpkgs_t& list, bool systemOnly) {
    std::string arguments = Options::instance().portupgradeArgs;
    if (arguments.empty()) arguments = defaultPortupgradeArgs;
    // Asked once, before the loop: the answer for the base port decides the command for every port
    // in the list.
    const bool haveTarget = checkInstallTarget();

    for (const Package* p : list) {
        checkTermination();
        const std::string origin = const_cast<Package*>(p)->getFileName();
        // Packages whose file name is no port origin are passed over silently: "www/foo" is built,
        // "foo-1.2.tgz" is not.
        if (origin.find('/') == std::string::npos) continue;

        std::string command;
        std::string resultsFile;
        const char* stepId;
        // On this branch resultsFile stays empty, which later keeps the results file from being
        // created. For "www/foo" a system-only run gives: cd '/usr/ports/www/foo' && make
        // -DSYSTEM_ONLY ql-install.
        if (haveTarget) {
            stepId = "install_install_port";
            command = "cd " + shellQuote(portsConfigurator->getPortsdir() + "/" + origin) + " && make" +
                      (systemOnly ? " -DSYSTEM_ONLY" : "") + " ql-install";
        } else {
            resultsFile = resultsFilePrefix + portLogName(origin) + ".log";
            // The administrator's own arguments stay as given.
            command = "portupgrade " + arguments + " --results-file " + shellQuote(resultsFile);
            // The single quotes keep the shell from expanding the pattern, so portupgrade receives
            // it whole.
            if (systemOnly) command += " --exclude 'quellit/*'";
            // The installed packages are read again after each port, so a port that an earlier one
            // pulled in as a dependency is upgraded here. One that is not installed needs -N,
            // which lets portupgrade install a new port.
            if (repository->getInstalledPackage(p->getName())) {
                command += " ";
                stepId = "install_upgrade_port";
            } else {
                command += " -N ";
                stepId = "install_install_port";
            }
            command += shellQuote(origin);
        }
        const std::string title = Messages::placeValue(stepId, origin);
        reportProgressStep(stepId, title);

        int status;
        {
            // Lives exactly as long as the enclosing block, so the variable is gone before the
            // next port, also after an exception. With the make target the origin passed is empty
            // and nothing is set.
            const PackageBuilding packageBuilding(haveTarget ? std::string() : origin);
            try {
                // A fixed name in /tmp: made anew by us right before portupgrade writes it, so a
                // link planted there is never written through.
                if (!resultsFile.empty()) fileops::create_private_file(resultsFile);
                status = PackageGate::run(PackageGate::Tool::port, PackageGate::Step::packages, {p->getName()},
                                          [&] { return executeCommand(command.c_str(), true, false); });
            } catch (error& e) {
                // The port's name is added only to a real failure to run the command; an error
                // caused by termination passes unchanged.
                if (!isTerminated())
                    e.qualify(4, 1, 1, 2) << boost::format(Messages::getMessage("err_port_inst_exec")) % origin;
                throw;
            }
        }
        // The command did run but reported failure, which is a different error from the one above
        // for a command that could not be run.
        if (status != 0) throw error(5, 1, 3, 2) << boost::format(Messages::getMessage("err_port_inst")) % origin;
        sourceManager->refreshSysPkgSource();
    }
}
