#ifndef VN_INSTALLERS_INSTALLER_H
#define VN_INSTALLERS_INSTALLER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/checked_pointer"

class ComponentManager;
class error;
class OwedSetUpRecord;
class Package;
class PkgManager;
struct PackageAsked;
class ProductsProgress;
class Repository;
class SystemSpecificConfigurator;

// An install list: packages owned elsewhere (by the run's repository).
typedef std::vector<const Package*> cpkgs_t;

// The back end that turns the selection of a run into installed packages. The kinds of host
// package tools derive from it; the base downloads, runs the PREP and POST actions and installs
// the list group by group, each group holding a package with whatever it needs that is not
// installed yet.
class Installer {
public:
    Installer(checked_pointer<Repository> repository, checked_pointer<ComponentManager> componentManager,
              checked_pointer<SystemSpecificConfigurator> configurator);
    // Only deletes; raises nothing.
    virtual ~Installer();
    Installer(const Installer&) = delete;
    Installer& operator=(const Installer&) = delete;

    virtual cpkgs_t resolveAll() = 0;
    virtual void checkPackageSet(const std::vector<std::string>& holdPatterns);
    virtual void checkDiskSpace() = 0;
    virtual void install(bool systemOnly);
    // install() as the drivers call it: when a stop ends it after the package tool has put a
    // release's packages in place, a level-0 line says that its set-up is left to the next run.
    // Once it has ended, its end has said how it went: the record of what the run changed
    // (RunChanges) starts afresh.
    void runInstallation(bool systemOnly);
    virtual void installGroup(const cpkgs_t& group);
    virtual void installPrep();
    virtual void installPackages(const cpkgs_t& packages, bool systemOnly);
    virtual void installPost();

    const cpkgs_t& getInstallList() const { return resolvedPackages; }
    // An owed set-up that the package step completed failed (it was said): the run ends as
    // failed once it has done the rest of what it was asked.
    bool owedSetUpFailed() const { return owedFailed; }
    // The run was stopped while its own POST actions ran, and the stop let the last of them
    // end: every one ran, the execute pass well, and nothing of the set-up is left owed. An
    // owed set-up of the run may have failed all the same (owedSetUpFailed()).
    bool stoppedWithSetUpDone() const { return setUpDoneAtStop; }
    // The error that ends a run whose POST actions, its own or owed ones, failed.
    static error postActionsFailed();
    // The level-0 line of a PREP action of release `name` that failed, said before the PREP
    // actions' error: the release, its command (shortened), how that ended (the signal's name and
    // number, or the exit status), and that the log names the whole command.
    static std::string prepFailedLine(const std::string& name, const std::string& command, int status);
    bool hasKernelPackages() const;
    // KiB that resolveAll found to download.
    int32_t getDownloadSize() const { return downloadSize; }

    void prepareInstallStep(cpkgs_t& installGroup, const cpkgs_t& installList, Repository& repository);
    void updateSystemRepository(const cpkgs_t& group);
    void installWithRpmTransaction(const cpkgs_t& group);

protected:
    // The packages of the run's releases that a package step over `step` is to put in place
    // (with `systemOnly`, no build package), as the package database must hold them once the
    // step is done; none where the host's package databases do not tell (OwedSetUp.h), nor for
    // script packages, which no database holds.
    std::vector<PackageAsked> packagesAsked(const cpkgs_t& step, bool systemOnly) const;
    // After a package step whose tool ended with success: unless the package database holds
    // every package of `asked` installed in full (PackageStepVerdict.h), the step failed:
    // (6,1,3,3) "err_package_step_not_done" naming each package, its version asked and what the
    // database holds, or (6,1,2,3) "err_package_step_cannot_tell" when the database gave no
    // complete answer. A stop while the database answers raises "user_canceled".
    void checkPackageStep(const std::vector<PackageAsked>& asked) const;
    // The same for a step over `step` whose packages are still as they were before it.
    void checkPackageStep(const cpkgs_t& step, bool systemOnly) const;

    // One resolver attempt of prepareInstallStep for one examined package: what `package`
    // needs, into the resolver's output list. May raise PkgManager::unhappy, which starts the
    // next attempt.
    virtual void findRequiredFor(PkgManager& resolver, const Package* package);

    checked_pointer<Repository> repository;
    checked_pointer<ComponentManager> componentManager;
    checked_pointer<SystemSpecificConfigurator> configurator;
    cpkgs_t bootstrapPackages;
    cpkgs_t resolvedPackages;
    int32_t downloadSize;
    ProductsProgress* productsProgress;

private:
    // The releases this run installs, recorded as owed before its package step (those with
    // POST actions); null before that and once the POST actions have run.
    std::shared_ptr<OwedSetUpRecord> owedSetUp;
    bool owedFailed = false;
    bool setUpDoneAtStop = false;

    // Whether the run's own entries leave the record as its work ends before its package step,
    // once a package step (its bootstrap packages) started or not.
    bool ownSetUpWithdrawn(bool packageStepStarted) const;
};

#endif
