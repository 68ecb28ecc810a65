#include "Installer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>

#include "../common/reportProgressStep.h"
#include "OwedSetUp.h"
#include "PackageDatabaseAnswers.h"
#include "PackageGate.h"
#include "PackageStepVerdict.h"
#include "PackageTools.h"
#include "RpmTransaction.h"
#include "catalogue/ProductsProgress.h"
#include "common/ChildCommand.h"
#include "common/Log.h"
#include "common/Messages.h"
#include "common/Opsys.h"
#include "common/Progress.h"
#include "common/Regexp.h"
#include "common/RunChanges.h"
#include "common/ShellQuote.h"
#include "common/TerminationState.h"
#include "common/error.h"
#include "common/exec_cmd.h"
#include "common/utils.h"
#include "components/Bootstrapper.h"
#include "packages/DependencyLogical.h"
#include "packages/PkgManager.h"
#include "packages/RPMPackage.h"
#include "packages/Repository.h"
#include "packages/RpmLibrary.h"
#include "packages/StdPackage.h"
#include "settings/Options.h"

namespace {

bool isRemover(const Package* p) { return p->getType() == 'd' && p->getObsolete(0) != nullptr; }
bool isRequirer(const Package* p) { return p->getType() == 'd' && p->getRequire(0) != nullptr; }

std::string fileNameOf(const Package* p) { return const_cast<Package*>(p)->getFileName(); }

// The name that a remover's first obsoletes entry names.
std::string obsoletedName(const Package* remover) { return remover->getObsolete(0)->getName(); }

// One rpm command through the gate (PackageGate.h), echoed to the console log, its exit status
// returned; `names` are the packages it may change (none for the test run, which changes
// nothing). A failure to run it passes unchanged once the process is terminated; otherwise it
// says which step failed.
int runRpmCommand(const std::string& command, const std::vector<std::string>& names) {
    return PackageGate::run(PackageGate::Tool::rpm, PackageGate::Step::packages, names, [&] {
        try {
            return executeCommand(command.c_str(), true, false, packagetools::toolPolicy());
        } catch (error& e) {
            if (isTerminated()) throw;
            e.qualify(4, 1, 2, 2) << Messages::getMessage("err_inst_rpms_cmd_exec");
            throw;
        }
    });
}

// One element of the child's transaction: an erase by name, or a package file to add.
struct ChildStep {
    std::string erase;
    Package* package;
};

// The child of installWithRpmTransaction: one librpm transaction, its output and its failure
// on the pipe (its standard output and error). It reaches neither the catalogue nor the log
// (their locks may be held by another thread of the parent).
int runRpmTransactionChild(const RpmTransaction::Texts& texts, const std::vector<ChildStep>& steps) {
    // A stop reaches this process, by its name, as SIGTERM (rpmTransactionPolicy), and never its
    // scriptlets. Before the transaction runs only reading is under way, and the signal's
    // default action ends this process at once. librpm blocks (almost) every signal from the
    // start of its run to its end, giving each scriptlet a mask of its own, so a stop that comes
    // once the transaction runs ends this process as soon as librpm is done with the database.
    restoreDefaultTerminationSignals();
    prctl(PR_SET_NAME, packagetools::rpmTransactionName, 0, 0, 0);
    int status = 1;
    try {
        RpmTransaction t(texts);
        for (const ChildStep& s : steps) {
            if (s.package)
                t.add(*s.package);
            else
                t.remove(s.erase);
        }
        t.check();
        std::fputs("Committing changes...\n", stdout);
        std::fflush(stdout);
        t.run();
        status = 0;
    } catch (const error& e) {
        std::string text = e.text();
        if (!text.empty() && text.back() == '\n') text.pop_back();
        std::fprintf(stderr, "ERROR: %s\n", text.c_str());
    } catch (...) {
        std::fputs("Unexpected error (exeption) occures.\n", stderr);
    }
    std::fflush(stdout);
    std::fflush(stderr);
    return status;
}

// One librpm transaction of `steps` in a child process (runRpmTransactionChild), its output
// copied into the log as it comes: the child's wait status. A stop reaches the child as its
// policy says, and is raised once the child has ended.
int runRpmTransaction(const RpmTransaction::Texts& texts, const std::vector<ChildStep>& steps) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw error(4, 1, 1, 2) << Messages::fill("err_rpmtrans_pipe", std::strerror(errno));
    const int flags = fcntl(fds[0], F_GETFL);
    if (flags < 0 || fcntl(fds[0], F_SETFL, flags | O_NONBLOCK) != 0) {
        const std::string text = std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        throw error(4, 1, 1, 2) << Messages::fill("err_rpmtrans_noblock", text);
    }
    std::fflush(nullptr);
    std::unique_ptr<ChildCommand> child;
    try {
        child.reset(new ChildCommand([&] { return runRpmTransactionChild(texts, steps); }, "rpm transaction", fds[1],
                                     fds[1], packagetools::rpmTransactionPolicy()));
    } catch (const error&) {
        const int e = errno;
        close(fds[0]);
        close(fds[1]);
        throw error(4, 1, 1, 2) << Messages::fill("err_rpmtrans_fork", std::strerror(e));
    }
    close(fds[1]);
    const int readError =
        child->readToEnd(fds[0], [](const char* piece, size_t n) { Log(0).writeRaw(piece, static_cast<int>(n)); });
    close(fds[0]);
    // The child is stopped and waited for as it goes.
    if (readError != 0) throw error(4, 1, 3, 2) << Messages::getMessage("err_rpmtrans_read");
    // However the child ended after it was told to stop, the run ends as stopped.
    child->raiseIfStopped();
    return child->status();
}

}  // namespace

Installer::Installer(checked_pointer<Repository> r, checked_pointer<ComponentManager> cm,
                     checked_pointer<SystemSpecificConfigurator> c)
    : repository(r), componentManager(cm), configurator(c), downloadSize(0), productsProgress(nullptr) {
    Log(3) << "Installer::Installer: create ProductsProgress \n";
    productsProgress = new ProductsProgress();
}

Installer::~Installer() { delete productsProgress; }

bool Installer::hasKernelPackages() const {
    for (const Package* p : resolvedPackages)
        if (p->getType() != 's' && p->isKernel()) return true;
    return false;
}

void Installer::installGroup(const cpkgs_t& group) {
    const Options& options = Options::instance();
    const std::string verbose = options.debug ? "-v " : "";
    std::string command = "rpm -U " + verbose;
    std::string list;
    bool hasRemover = false;
    for (const Package* p : group) hasRemover = hasRemover || isRemover(p);

    if (hasRemover) {
        if (group.size() > 1) {
            std::string names;
            for (const Package* p : group) names += std::string(p->getName()) + " ";
            Progress().step("removing", Messages::placeValue("install_remove", names));
            if (options.systemPackagesCacheFile.empty()) installWithRpmTransaction(group);
            return;
        }
        command = "rpm -e " + verbose;
        Log(3) << "installPackages: removers found in installGroup, use 'rpm -e'\n";
        list = shellQuote(obsoletedName(group[0]));
        const std::string title = Messages::placeValue("install_remove", obsoletedName(group[0]));
        Progress().step("removing", title);
        reportProgressStep("install_remove", title);
    } else {
        bool kernel = false;
        for (const Package* p : group) kernel = kernel || p->isKernel();
        if (kernel) {
            for (const Package* p : group)
                if (!p->isKernel()) throw error(5, 1, 1, 3) << Messages::getMessage("err_kernel_depsproblem");
            command = "rpm -i " + verbose;
            Log(3) << "installPackages: kernel installation detected, use 'rpm -i'\n";
        } else {
            const Opsys os;
            const Package* first = group[0];
            if (os.os_vendor() == "FedoraCore" && os.version() == "7" &&
                std::string(first->getName()) == "xml-commons-apis" && first->getVersion()->getVersion() == "1.3.03") {
                Log(3) << "Notice: install xml-commons-apis-1.3.03 with rpm -i flag\n";
                command = "rpm -i " + verbose;
            }
        }
        std::string names;
        for (size_t i = 0; i < group.size(); ++i) names += (i ? ", " : "") + group[i]->toString();
        const std::string title = Messages::placeValue("install_install_package", names);
        for (const Package* p : group) list += shellQuote(fileNameOf(p)) + " ";
        reportProgressStep("install_install_package", title);
    }

    if (!options.systemPackagesCacheFile.empty()) {
        Log(2) << "prepared command: " << command << list << std::endl;
        return;
    }

    const Package* first = group[0];
    if (dynamic_cast<const RPMPackage*>(first) || isRemover(first)) {
        std::vector<std::string> names;
        for (const Package* p : group) names.push_back(isRemover(p) ? obsoletedName(p) : std::string(p->getName()));
        if (runRpmCommand(command + " --test " + list, {}) != 0)
            throw error(5, 1, 2, 3) << Messages::getMessage("err_installation_stopped");
        if (runRpmCommand(command + list, names) != 0)
            throw error(4, 1, 3, 3) << Messages::getMessage("err_inst_rpms_cmd");
        return;
    }
    if (dynamic_cast<const StdPackage*>(first)) {
        if (group.size() > 1) throw error(5, 1, 1, 3) << Messages::getMessage("err_inst_msh");
        const int rc = PackageGate::run(PackageGate::Tool::scriptPackage, PackageGate::Step::packages,
                                        {first->getName()}, [&] {
                                            try {
                                                return executeCommand(("sh " + list).c_str(), true, false);
                                            } catch (error& e) {
                                                if (isTerminated()) throw;
                                                e.qualify(4, 1, 1, 3) << Messages::getMessage("err_exec_shpkg");
                                                throw;
                                            }
                                        });
        if (rc != 0) {
            Log(1) << Messages::getMessage("install_error") << list << std::endl;
            throw error(6, 1, 3, 3) << Messages::fill("err_inst_shpkg", first->toString());
        }
        return;
    }
    Log(1) << "First package in install group is unknown type, can't install it (" << first->toString() << ")"
           << std::endl;
    throw error(3, 1, 1, 3) << Messages::getMessage("err_unkn_pkgtype");
}

void Installer::installWithRpmTransaction(const cpkgs_t& group) {
    reportProgressStep("installing_pkglist", Messages::getMessage("installing_pkglist"));
    for (const Package* p : group) Log(0) << "package " << p->toString() << std::endl;

    // Everything the child needs is made here: after the fork it may take no lock that
    // another thread could hold (catalogue, log, the repository's indexes, the loader's).
    const RpmTransaction::Texts texts = RpmTransaction::Texts::fromCatalogue();
    RpmLibrary::get();
    std::vector<ChildStep> steps;
    std::vector<std::string> erased;
    // What the transaction may change: what it erases and what it adds.
    std::vector<std::string> names;
    for (const Package* p : group) {
        if (isRemover(p)) {
            for (Package* q : repository->getObsoletedBy(p)) {
                // Two removers of one name would add its erase twice.
                if (q->getType() != 's' || std::find(erased.begin(), erased.end(), q->getName()) != erased.end())
                    continue;
                erased.push_back(q->getName());
                steps.push_back({erased.back(), nullptr});
            }
        } else {
            Package* writable = const_cast<Package*>(p);
            writable->getFileName();  // a made-up name is made now, not in the child
            steps.push_back({std::string(), writable});
            names.push_back(p->getName());
        }
    }
    names.insert(names.begin(), erased.begin(), erased.end());
    const int status = PackageGate::run(PackageGate::Tool::rpm, PackageGate::Step::packages, names,
                                        [&] { return runRpmTransaction(texts, steps); });
    if (WIFSIGNALED(status)) throw error(4, 1, 2, 2) << Messages::getMessage("err_rpmtrans_sig");
    if (WEXITSTATUS(status) != 0) throw error(6, 1, 3, 3) << Messages::getMessage("err_rpmtrans_failed");
    Log(1) << "Installation with rpm transaction OK" << std::endl;
}

void Installer::install(bool systemOnly) {
    const Options& options = Options::instance();
    if (options.systemPackagesCacheFile.empty()) repository->downloadPackages(resolvedPackages);
    if (options.downloadOnly) return;
    reportProgressStep("install_start", Messages::getMessage("install_start"));
    if (systemOnly) {
        installPackages(resolvedPackages, true);
        return;
    }
    installPrep();
    installPackages(resolvedPackages, false);
    installPost();
}

void Installer::runInstallation(bool systemOnly) {
    // However the installation ends, its end says how it went: what came before it is told.
    struct ChangesTold {
        ~ChangesTold() { RunChanges::clear(); }
    } told;
    try {
        install(systemOnly);
    } catch (const error&) {
        if (!owedSetUp || !isTerminated()) throw;
        // The stopped run may still ask the package database, and nothing it asks may end it.
        try {
            TerminationDeferral asking;
            OwedSetUp::tellLeftToNextRun(*owedSetUp);
        } catch (...) {
        }
        throw;
    }
}

void Installer::installPrep() {
    // From the bootstrap packages on, packages may be put in place while their POST actions
    // have not run: a stop, a kill or a power loss must not lose them. A record that cannot be
    // written ends the run here, before anything of the host is changed.
    std::shared_ptr<OwedSetUpRecord> owed =
        std::make_shared<OwedSetUpRecord>(OwedSetUp::of(*componentManager, resolvedPackages));
    OwedSetUpRecord::add(*owed);
    owedSetUp = owed;
    bool packageStepStarted = false;
    try {
        if (!bootstrapPackages.empty()) {
            packageStepStarted = true;
            installPackages(bootstrapPackages, false);
        }
        Log(3) << "installPrep: Perform PREP actions" << std::endl;
        // The first execute action that failed, its release and how its command ended: the PREP
        // error alone would send the administrator to a log that holds only the command.
        std::string failedRelease, failedCommand;
        int failedStatus = 0;
        // Each action may change the host, whatever its end: the run's end past a bound names them.
        const Bootstrapper::ActionRunner noted = [&](const VnComponent& owner, const Bootstrapper::Action& action) {
            const std::string release = OwedSetUp::releaseNameOf(owner);
            RunChanges::note(RunChanges::Change::prepActions, {release});
            const auto* command = dynamic_cast<const Bootstrapper::Action_ExecCmd*>(&action);
            if (!command) return action.execute();
            const int status = command->run();
            const bool well = OwedSetUp::actionEnd(status) == OwedSetUp::ActionEnd::succeeded;
            if (!well && action.stage == Bootstrapper::stageExecute && failedRelease.empty()) {
                failedRelease = release;
                failedCommand = command->command;
                failedStatus = status;
            }
            return well;
        };
        if (!Bootstrapper::runStage(*componentManager, Bootstrapper::sequencePrep, noted)) {
            if (!failedRelease.empty()) {
                Log(1) << "The command of the PREP action of " << failedRelease << " that failed: " << failedCommand
                       << std::endl;
                Log(0) << prepFailedLine(failedRelease, failedCommand, failedStatus) << std::endl;
            }
            throw error(4, 0, 2, 2) << Messages::getMessage("err_prep_actions_failed");
        }
    } catch (...) {
        // The run ends before its package step: it withdraws its entries only where it put
        // nothing of them in place (withdrawnBeforePackageStep); a stop leaves them to the next
        // run's verdict.
        if (ownSetUpWithdrawn(packageStepStarted)) {
            OwedSetUpRecord::setUpDone(*owedSetUp);
            owedSetUp.reset();
        }
        throw;
    }
}

bool Installer::ownSetUpWithdrawn(bool packageStepStarted) const {
    try {
        for (const OwedSetUpRecord::Entry& e : owedSetUp->entries) {
            // Never written: nothing to withdraw.
            if (e.actions.empty()) continue;
            const bool stopped = terminationRequested();
            OwedSetUpVerdict verdict = OwedSetUpVerdict::cannotTell;
            if (!stopped && packageStepStarted) {
                // A stop while the database answers raises: the entries stay.
                verdict = OwedSetUp::hostDatabasesTell() ? OwedSetUp::verdictOnHost(e)
                                                         : OwedSetUp::verdictOf(e, *repository);
            }
            if (!withdrawnBeforePackageStep(stopped, packageStepStarted, verdict)) {
                Log(2) << "The set-up of " << e.name << " stays owed: its run ended before its package step, "
                       << (stopped ? "stopped" : "with packages of it put in place or where that cannot be told")
                       << std::endl;
                return false;
            }
        }
    } catch (const error& e) {
        // What cannot be asked is never taken for nothing put.
        Log(2) << e.text();
        return false;
    }
    return true;
}

void Installer::installPost() {
    Log(3) << "installPost: Perform POST actions" << std::endl;
    // What earlier runs left and this run's package step has just completed is set up first;
    // this run's own releases are left to their POST actions, which run whatever came of it
    // (unless the run is stopped). An owed one that failed has been said; the run does the rest
    // of what it was asked (its patches) before it ends as failed.
    std::unique_ptr<error> owedFailure;
    try {
        if (!OwedSetUp::settleAfterPackageStep(owedSetUp ? *owedSetUp : OwedSetUpRecord())) owedFailed = true;
    } catch (const error& e) {
        if (terminationRequested()) throw;
        owedFailure.reset(new error(e));
    }
    // A stop lets the action under way end and leaves the record owing what did not run.
    bool doneAtStop = false;
    bool ok = false;
    try {
        ok = OwedSetUp::runPostActions(*componentManager, owedSetUp.get(), &doneAtStop);
    } catch (const error&) {
        // An owed set-up that failed before is the caller's to say (owedSetUpFailed()): the stop
        // left nothing undone all the same.
        setUpDoneAtStop = doneAtStop && !owedFailure;
        throw;
    }
    // They have run, well or not: a failure is this run's to report, not a debt of the next.
    if (owedSetUp) {
        OwedSetUpRecord::setUpDone(*owedSetUp);
        owedSetUp.reset();
    }
    if (owedFailure) throw *owedFailure;
    if (!ok) throw postActionsFailed();
}

error Installer::postActionsFailed() { return OwedSetUp::postActionsFailed(); }

std::string Installer::prepFailedLine(const std::string& name, const std::string& command, int status) {
    return Messages::fill("prep_action_failed", {name, OwedSetUp::commandEnd(command, status), Log::fileName()});
}

std::vector<PackageAsked> Installer::packagesAsked(const cpkgs_t& step, bool systemOnly) const {
    std::vector<PackageAsked> asked;
    if (!componentManager.get() || !OwedSetUp::hostDatabasesTell()) return asked;
    for (const OwedSetUpRecord::PackageVersion& put : OwedSetUp::packagesPut(*componentManager, step))
        for (const Package* p : step) {
            const char kind = static_cast<char>(p->getType());
            if (kind == 's' || kind == 'd' || (systemOnly && kind == 'b') || dynamic_cast<const StdPackage*>(p) ||
                put.name != p->getName())
                continue;
            // A package named without a version is installed in whatever version the tool chose.
            asked.push_back({put.name, p->getVersion()->getVersion().empty() ? std::string() : put.version});
            break;
        }
    return asked;
}

void Installer::checkPackageStep(const std::vector<PackageAsked>& asked) const {
    if (asked.empty()) return;
    std::set<std::string> names;
    for (const PackageAsked& p : asked) names.insert(p.name);
    const PackageDatabaseAnswers answers(names);
    std::vector<PackageStepShortfall> shortfalls;
    const PackageStepOutcome outcome = packageStepVerdict(asked, answers, &shortfalls);
    if (outcome == PackageStepOutcome::done) {
        Log(2) << "The package database holds every package the step was to install" << std::endl;
        return;
    }
    if (outcome == PackageStepOutcome::cannotTell)
        throw error(6, 1, 2, 3) << Messages::fill("err_package_step_cannot_tell", answers.whyIncomplete());
    std::string packages;
    for (const PackageStepShortfall& s : shortfalls) {
        const std::string name = s.asked.version.empty() ? s.asked.name : s.asked.name + " " + s.asked.version;
        std::string held;
        for (const PackageDatabaseAnswers::Known& k : s.held)
            held += (held.empty() ? "" : ", ") +
                    (k.database == PackageDatabaseAnswers::Database::dpkg
                         ? Messages::fill("package_step_held_status", {k.version, PackageDatabaseAnswers::statusWords(k)})
                         : k.version);
        packages += (packages.empty() ? "" : "; ") +
                    (held.empty() ? Messages::fill("package_step_package_unknown", name)
                                  : Messages::fill("package_step_package_held", {name, held}));
    }
    throw error(6, 1, 3, 3) << Messages::fill("err_package_step_not_done", packages);
}

void Installer::checkPackageStep(const cpkgs_t& step, bool systemOnly) const {
    checkPackageStep(packagesAsked(step, systemOnly));
}

void Installer::installPackages(const cpkgs_t& packages, bool systemOnly) {
    // Asked before the groups turn the packages they install into installed ones.
    const std::vector<PackageAsked> asked = packagesAsked(packages, systemOnly);
    Log(2) << "Create tiny repository only with resolved list and system packages" << std::endl;
    Repository tiny;  // refers to the run's packages; owns none
    for (const Package* p : resolvedPackages)
        if (!isRequirer(p)) tiny.addPackage(const_cast<Package*>(p), p->getSource());
    for (Package* p : repository->pkgList)
        if (p->getType() == 's') tiny.addPackage(p, p->getSource());
    tiny.resolveRequires();
    {
        Log log(3);
        log << "Installer::installPackages: tiny repository following: \n"
            << "Number of packages: " << tiny.pkgList.size() << "\n";
        for (const Package* p : tiny.pkgList) log << "  " << static_cast<char>(p->getType()) << " " << p->toString() << "\n";
    }
    Log(3) << "installPackages: find non-system package to installation\n";
    cpkgs_t installList;
    for (const Package* p : packages) {
        if (p->getType() == 's' || isRequirer(p) || (systemOnly && p->getType() == 'b')) continue;
        installList.push_back(p);
        Log(3) << "  add to installList " << p->toString() << std::endl;
    }
    Progress().stage(4, static_cast<unsigned>(installList.size()));
    ProductsProgress* products = ProductsProgress::instance();
    for (;;) {
        bool pending = false;
        for (const Package* p : installList) pending = pending || p->getType() != 's';
        if (!pending) break;
        checkTermination();
        cpkgs_t group;
        prepareInstallStep(group, installList, tiny);
        try {
            installGroup(group);
        } catch (...) {
            if (products)
                for (const Package* p : group) products->set_progress(3, p->getName());
            throw;
        }
        if (products)
            for (const Package* p : group) products->set_progress(3, p->getName());
        updateSystemRepository(group);
    }
    checkPackageStep(asked);
}

void Installer::updateSystemRepository(const cpkgs_t& group) {
    Log(3) << "DEBUG: Installer::updateSystemRepository() entry:" << std::endl;
    for (const Package* p : group)
        for (Package* q : repository->getObsoletedBy(p))
            if (q->getType() == 's') {
                Log(3) << "DEBUG: The package " << q->toString()
                       << " was removed from the system because it was replaced (obsoleted) with package "
                       << p->toString() << std::endl;
                q->setType('z');
            }
    for (const Package* p : group)
        for (Package* q : repository->getPackagesByName(p->getName()))
            if (q->getType() == 's' && *q->getVersion() < *p->getVersion()) {
                Log(3) << "DEBUG: The package " << q->toString()
                       << " was removed from the system because it was replaced with the newer package "
                       << p->toString() << std::endl;
                q->setType('z');
            }
    for (const Package* p : group) {
        const_cast<Package*>(p)->setType('s');
        Log(3) << "DEBUG: The package " << p->toString() << " is now installed in the system" << std::endl;
    }
    repository->removeMarkedPackages();
}

void Installer::checkPackageSet(const std::vector<std::string>& holdPatterns) {
    Log(1) << "Check package set before installation" << std::endl;
    std::vector<std::unique_ptr<Regexp>> patterns;
    for (const std::string& h : holdPatterns) patterns.emplace_back(new Regexp(h));
    auto held = [&](const std::string& name) {
        for (const auto& r : patterns)
            if (r->match(name)) return true;
        return false;
    };
    for (const Package* p : resolvedPackages) {
        if (p->getType() == 's') continue;
        for (unsigned i = 0; const Dependency* d = p->getObsolete(i); ++i) {
            if (!asLogical(d)) continue;
            const std::string name = d->getName();
            if (held(name)) {
                Log(1) << "Package " << name << " cannot be removed"
                       << " because its name matches with one from holded packages regexpr list" << std::endl;
                throw error(5, 1, 1, 1) << Messages::fill("err_rmhold", name);
            }
        }
        Package* installed = repository->getInstalledPackage(p->getName());
        if (!installed) continue;
        const int cmp = p->getVersion()->compare(*installed->getVersion());
        if (cmp < 0) {
            Log(1) << "Package " << p->toString() << " is within installation list\nbut newer package "
                   << installed->toString() << " is already installed in system." << std::endl;
            throw error(5, 1, 1, 2) << Messages::fill("err_downgrade", installed->getName());
        }
        if (held(installed->getName()) && cmp != 0) {
            Log(1) << "Package " << installed->toString() << " can't be upgraded"
                   << "  because installed package " << installed->toString()
                   << " is holded (it's name matches with hold list regexpr)." << std::endl;
            throw error(5, 1, 1, 1) << Messages::fill("err_hold_replace", installed->toString());
        }
    }
}

void Installer::findRequiredFor(PkgManager& resolver, const Package* package) { resolver.findRequiredFor(package); }

void Installer::prepareInstallStep(cpkgs_t& installGroup, const cpkgs_t& installList, Repository& repo) {
    installGroup.clear();
    for (const Package* p : installList)
        if (p->getType() != 's') {
            installGroup.push_back(p);
            Log(3) << "DEBUG: prepareInstallStep: add init package " << fileNameOf(p) << std::endl;
            break;
        }
    bool groupReady = false;
    bool stepReady = false;
    size_t index = 0;
    const ResolverOptions options = {true, Options::instance().upgradeSystemPackages};
    for (;;) {
        while (index < installGroup.size()) {
            const Package* currPackage = installGroup[index];
            const Package* currPackage2 = nullptr;
            for (const Package* p : installList)
                if (p != currPackage && std::string(p->getName()) == currPackage->getName() &&
                    *p->getVersion() == *currPackage->getVersion()) {
                    if (p->getType() != 's') currPackage2 = p;
                    break;
                }
            Log(3) << "DEBUG: prepareInstallStep: currPackage is " << fileNameOf(currPackage) << std::endl;
            if (currPackage2)
                Log(3) << "DEBUG: prepareInstallStep: currPackage2 is " << fileNameOf(currPackage2) << std::endl;
            cpkgs_t necessaryList;
            PkgManager resolver(&repo, &necessaryList, &options);
            resolver.osArch = Opsys().arch();
            resolver.level = 5;
            resolver.addRequestedPackages(installList);
            for (int attempt = 1;; ++attempt) {
                necessaryList.clear();
                resolver.resolvedDependencies.clear();
                try {
                    findRequiredFor(resolver, currPackage);
                    if (currPackage2) findRequiredFor(resolver, currPackage2);
                    break;
                } catch (const PkgManager::unhappy&) {
                    if (attempt == 100) throw error(5, 1, 1, 3) << Messages::getMessage("err_prep_group");
                    Log(3) << "In prepareInstallGroup: resolver failed, will try again now" << std::endl;
                }
            }
            Log(3) << "DEBUG: prepareInstallStep: resolve results for package(s):" << std::endl;
            for (const Package* p : necessaryList)
                Log(3) << "DEBUG: (" << static_cast<char>(p->getType()) << ") " << fileNameOf(p) << std::endl;
            Log(3) << "DEBUG: ----  end of resolving results ---- \n";
            bool nonsystem = false;
            for (const Package* p : necessaryList)
                nonsystem = nonsystem || (p->getType() != 's' && p != currPackage && p != currPackage2);
            if (nonsystem) {
                Log(3) << "DEBUG: prepareInstallStep: nonsystem_found = true;  (type != SYSTEM) \n";
                Log(3) << "DEBUG: prepareInstallStep: there is non-system packages in necessaryList,"
                       << " add all non-system packages to installGroup" << std::endl;
                for (const Package* p : necessaryList) {
                    if (p->getType() == 's') continue;
                    if (std::find(installGroup.begin(), installGroup.end(), p) == installGroup.end()) {
                        installGroup.push_back(p);
                        Log(3) << "DEBUG: prepareInstallStep: add " << fileNameOf(p) << " to installGroup" << std::endl;
                    } else {
                        Log(3) << "DEBUG: prepareInstallStep: " << p->toString() << " is already in installGroup.\n";
                    }
                }
            } else {
                Log(3) << "DEBUG: prepareInstallStep: there is no non-system packages in necessaryList,"
                       << " push only currPackage in installGroup, set groupReady flag" << std::endl;
                installGroup.assign(1, currPackage);
                if (currPackage2) {
                    Log(3) << "DEBUG: prepareInstallStep: add currPackage2 " << currPackage2->toString()
                           << " to installGroup\n";
                    installGroup.push_back(currPackage2);
                }
                Log(3) << "DEBUG: prepareInstallStep: groupReady = true; ( installGroup.push_back(currPackage2) ) \n";
                groupReady = true;
            }
            ++index;
        }
        if (groupReady) return;
        if (stepReady) {
            Log(3) << "DEBUG: prepareInstallStep: stepReady, set groupReady too" << std::endl;
            return;
        }
        installGroup.erase(installGroup.begin(), installGroup.end() - 1);
        index = 0;
        stepReady = true;
        Log(3) << "DEBUG: prepareInstallStep: !groupReady && !stepready: "
               << "remove all except last from installGroup, set stepReady flag" << std::endl;
        Log(3) << "DEBUG: prepareInstallStep: now in installGroup only " << fileNameOf(installGroup[0]) << std::endl;
    }
}
