#include "InstallZypper.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PackageGate.h"
#include "PackageTools.h"
#include "../catalogue/ProductsProgress.h"
#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Progress.h"
#include "../common/ShellQuote.h"
#include "../common/SystemCmd.h"
#include "../common/TerminationState.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../common/fileops.h"
#include "../common/tinybind.h"
#include "../components/ComponentManager.h"
#include "../packages/Dependency.h"
#include "../packages/Package.h"
#include "../packages/Repository.h"
#include "../settings/Options.h"

namespace {

// Names of this file and its lines in internal errors; they stay fixed from build to build.
const char* const installZypperSourceName = "InstallZypper";
const int lineZypperListNotEmpty = 38;
const int lineNoSummary = 131;
const int lineBadMode = 185;

// The lists of zypper's install summary, in the order they are read, and how.
const struct {
    const char* name;
    int mode;
} summaryLists[] = {
    {"to-install", 0},   {"to-remove", 1},      {"to-upgrade", 0},  {"to-downgrade", 0}, {"to-upgrade-change-arch", 0},
    {"to-downgrade-change-arch", 0}, {"to-reinstall", 0}, {"to-change-arch", 0},
};

std::string zypperCommand() { return Options::instance().debug ? "zypper --verbose " : "zypper "; }

struct FileCloser {
    void operator()(FILE* f) const { ::fclose(f); }
};

}  // namespace

const char* const InstallZypper::outputFile = "/tmp/vn3_zypper_output.xml";

InstallZypper::InstallZypper(checked_pointer<Repository> repository, checked_pointer<ComponentManager> componentManager,
                             checked_pointer<SystemSpecificConfigurator> configurator)
    : Installer(repository, componentManager, configurator), installed(false), finished(false) {}

InstallZypper::~InstallZypper() {
    if (!finished) finish();
}

void InstallZypper::finish() noexcept {
    if (finished || !installed) return;
    finished = true;
    try {
        if (fileops::exists(outputFile)) fileops::remove(outputFile);
    } catch (const error& e) {
        Log(0) << e.text();
    } catch (const std::exception& e) {
        Log(0) << "Error: " << e.what() << "\n";
    }
}

cpkgs_t InstallZypper::resolveAll() {
    componentManager->getBootstrapperPackagesToInstall(bootstrapPackages, repository.get());
    if (!resolvedPackages.empty()) throw internalError(installZypperSourceName, lineZypperListNotEmpty);
    resolvedPackages.insert(resolvedPackages.end(), bootstrapPackages.begin(), bootstrapPackages.end());
    componentManager->getPackagesToInstall(resolvedPackages, repository.get(), configurator);
    if (resolvedPackages.empty()) return resolvedPackages;

    requested.insert(requested.end(), resolvedPackages.begin(), resolvedPackages.end());
    const std::string title = Messages::getMessage("searching_need_pkgs");
    Progress().step("searching_need_pkgs", title);
    Log(0) << title << "\n";

    const std::string command = zypperCommand() +
                                "--non-interactive --no-gpg-checks --xmlout install --dry-run --force-resolution " +
                                packageArguments(resolvedPackages, true);
    // Made afresh whatever stood at the fixed name, and read back through the same descriptor.
    std::unique_ptr<FILE, FileCloser> output(fileops::create_private_stream(outputFile));
    // It changes nothing, but it plans on the database the package step then changes, and zypper
    // refuses it at once while another zypper holds its lock: it waits as the package step would.
    // Past the bound the gate's own end passes as it is: zypper did not run.
    const int status = PackageGate::run(PackageGate::Tool::rpm, PackageGate::Step::packages, {}, [&] {
        try {
            return dryRun(output.get(), command);
        } catch (const error& e) {
            rethrowIfStopped();
            Log(0) << "Error: " << e.text();
            Log(1) << "See zypper output in the file " << outputFile << "\n";
            throw error(5, 1, 1, 3) << Messages::getMessage("err_installation_stopped");
        }
    });
    if (status != 0) Log(2) << "zypper exited with code " << status << "\n";

    // zypper's problem descriptions are several lines each; they are shown as they are. The
    // setting is the whole process's and stays.
    TiXmlBase::SetCondenseWhiteSpace(false);
    tinybind::Document document(output.get(), outputFile);
    output.reset();
    const tinybind::Element stream(document.rootElement("stream"));

    if (status != 0) {
        Log(0) << "\n";
        for (const tinybind::Element child : stream.children("")) {
            const std::string name = tinybind::getName(child);
            if (name == "message") {
                Log(0) << tinybind::text(child) << "\n";
            } else if (name == "prompt") {
                tinybind::Element description(child);
                if (description.childByAttribute("description").element)
                    Log(0) << tinybind::text(description) << "\n";
            }
        }
        Log(0) << "\n";
        throw error(5, 1, 1, 3) << Messages::getMessage("err_installation_stopped");
    }

    tinybind::Element summary(stream);
    if (!summary.childByAttribute("install-summary").element)
        throw internalError(installZypperSourceName, lineNoSummary);
    for (const auto& list : summaryLists) readSolvables(summary, list.name, list.mode);
    return resolvedPackages;
}

int InstallZypper::dryRun(FILE* output, const std::string& command) {
    // A dry run changes nothing on the host: on a stop every process is told to stop, and one
    // that does not end is killed after the bound. The stream's reads take the stop, drain
    // zypper's output meanwhile (so it is never blocked on a full pipe) and end with it;
    // wait() then raises the stop.
    SystemCmd cmd(command, SystemCmd::read_mode, false, packagetools::dryRunPolicy());
    char block[4096];
    for (;;) {
        const size_t n = std::fread(block, 1, sizeof block, cmd.fp);
        if (n > 0 && std::fwrite(block, 1, n, output) != n)
            throw error(4, 2, 1, 2) << "Unable to write data to file: " << std::strerror(errno);
        if (n < sizeof block) break;
    }
    if (std::ferror(cmd.fp)) throw error(4, 2, 1, 2) << "Unable to read the output of zypper: " << std::strerror(errno);
    if (::fflush(output) != 0) throw error(4, 2, 1, 2) << "Unable to write data to file: " << std::strerror(errno);
    return cmd.wait();
}

void InstallZypper::readSolvables(const tinybind::Element& summary, const std::string& listName, int mode) {
    if (mode != 0 && mode != 1) throw internalError(installZypperSourceName, lineBadMode);
    tinybind::Element list(summary);
    if (!list.childByAttribute(listName).element) return;
    for (const tinybind::Element solvable : list.children("solvable")) {
        if (solvable.attribute("type") != "package") continue;
        const std::string name = solvable.attribute("name");
        const std::string edition = solvable.attribute("edition");
        if (mode == 1) {
            Package* remover = repository->addRemoverFor(name);
            Log(2) << "  add to remove list " << *remover << "\n";
            resolvedPackages.push_back(remover);
            continue;
        }
        bool listed = false;
        for (const Package* p : resolvedPackages)
            if (name == p->getName()) listed = true;
        if (listed) continue;
        // A package without a version would break every comparison made with it later.
        if (edition.empty()) {
            Log(2) << "  skip solvable " << name << " without edition\n";
            continue;
        }
        Package* package = new Package(name, edition);
        package->setType('u');
        resolvedPackages.push_back(package);
        Log(2) << "  add to install list " << *package << "\n";
    }
}

std::string InstallZypper::packageArguments(const cpkgs_t& list, bool withRemovals) {
    std::string arguments;
    for (const Package* p : list) {
        const Dependency* obsoleted = p->getType() == 'd' ? p->getObsolete(0) : nullptr;
        arguments += (obsoleted ? shellQuote("-" + obsoleted->getName()) : shellQuote(p->getName())) + " ";
    }
    if (withRemovals)
        for (const std::string& name : componentManager->getPackagesToRemove(repository.get()))
            arguments += shellQuote("-" + name) + " ";
    return arguments;
}

void InstallZypper::checkDiskSpace() {}

void InstallZypper::install(bool) {
    Progress().stage(4, 1);
    Progress().step("install", Messages::getMessage("installling_pkgs"));
    installPrep();
    runInstall(resolvedPackages, true);
    installPost();
}

void InstallZypper::installPackages(const cpkgs_t&, bool) { runInstall(requested, false); }

void InstallZypper::runInstall(const cpkgs_t&, bool withRemovals) {
    const auto failedToRun = [](error& e) {
        if (!isTerminated()) e.qualify(4, 1, 1, 2) << Messages::getMessage("err_pkginst_zypper_exec");
    };
    std::string command;
    try {
        command = zypperCommand() +
                  "--non-interactive --no-gpg-checks install --auto-agree-with-licenses --force-resolution " +
                  packageArguments(requested, withRemovals);
        if (ProductsProgress* progress = ProductsProgress::instance()) progress->set_started();
    } catch (error& e) {
        failedToRun(e);
        throw;
    }
    // What it installs, and what it removes with them.
    std::vector<std::string> names;
    for (const Package* p : requested) {
        const Dependency* obsoleted = p->getType() == 'd' ? p->getObsolete(0) : nullptr;
        names.push_back(obsoleted ? obsoleted->getName() : std::string(p->getName()));
    }
    if (withRemovals)
        for (const std::string& name : componentManager->getPackagesToRemove(repository.get())) names.push_back(name);
    // Past the bound the gate's own end passes as it is: zypper did not run.
    const int status = PackageGate::run(PackageGate::Tool::rpm, PackageGate::Step::packages, names, [&] {
        try {
            return executeCommand(command.c_str(), true, false, packagetools::toolPolicy());
        } catch (error& e) {
            failedToRun(e);
            throw;
        }
    });
    if (status != 0) throw error(6, 1, 3, 3) << Messages::getMessage("err_pkginst_zypper");
    installed = true;
    checkPackageStep(requested, false);
}
