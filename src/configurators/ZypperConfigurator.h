#ifndef VN_CONFIGURATORS_ZYPPERCONFIGURATOR_H
#define VN_CONFIGURATORS_ZYPPERCONFIGURATOR_H

#include <memory>
#include <string>
#include <vector>

#include "../common/checked_pointer"
#include "../packages/ConfiguratorBase.h"

class Repository;
class SourceManager;

// zypper on SuSE hosts of version 11.0 and later. Every product package source of the run
// (kinds 'b' and 't') is registered with zypper as a repository of its own, named
// "<release id>-<kind name>"; the zypper installer installs with them in place. Sources
// dropped by a reconfiguration lose their repository at once, the rest go with restore()
// (or the destructor).
class ZypperConfigurator : public SystemSpecificConfigurator {
public:
    // One repository registered with zypper. Its id is kept for removal before zypper is asked
    // to add it: a registration that is stopped may have left its file behind.
    class Repo {
    public:
        // Keeps the id; touches nothing on the host.
        explicit Repo(const std::string& id);
        // Runs remove() when no removal ran to its end yet (none was tried, or a stop cut it
        // short), whatever stop there was or comes; a failure is only logged.
        ~Repo();
        Repo(const Repo&) = delete;
        Repo& operator=(const Repo&) = delete;

        // Registers `url` as the rpm-md repository `id`. A left-over repository of that id is
        // removed and the registration tried once more. zypper must know the repository with
        // an address afterwards (in a full directory it writes an empty file and exits 0):
        // otherwise the files the step added in the repositories directory are removed and
        // the error names the directory. Raises (4,1,1,2) "err_addrepo_zypper" when it does
        // not succeed (a raised command error keeps its codes and gets that line; a
        // termination passes unchanged).
        void add(const std::string& url);

        // "zypper removerepo <id>", once: a removal that zypper ran to its end, whatever its
        // exit status, is not tried again (one that fails is warned of on the console); only
        // one that a stop cut short or kept from starting is, by the next call or the
        // destructor. Removing an id zypper does not know succeeds. A command that cannot run
        // (or a termination request) raises.
        void remove();

        const std::string id;

    private:
        bool settled;
    };

    // `sourceLocation`: the update source as the user gave it. Keeps the three; touches nothing
    // on the host.
    ZypperConfigurator(const std::string& sourceLocation, SourceManager* sources, Repository* repository);
    // restore() unless it ran since the last configuration; failures are only logged.
    ~ZypperConfigurator() override;

    // Raises (4,1,1,2) "err_zypper_not_found" when "/usr/bin/zypper" does not exist and
    // "err_zypper_version_unsupported" when the installed "zypper" package is older than
    // 0.11.6.
    void checkUsable();

    // The registered repositories brought in line with the sources as they are now.
    void reconfigureSources() override;
    // Removes every registered repository, in registration order. A removal that raises
    // leaves that repository and the ones after it to their guards' destructors.
    void restore() override;

    // The ids of the registered repositories, in registration order.
    std::vector<std::string> repoIds() const;

protected:
    // "zypper info"; null when zypper does not know the name or cannot be asked.
    Package* doGetPackage(const std::string& name) override;
    // Registers the sources that have no repository yet, then removes the repositories of
    // sources that are gone. Two sources of one id raise (1,1,1,3); a failed registration
    // raises. Either way the repositories registered so far stay.
    void doConfigure() override;

private:
    std::string sourceLocation;
    checked_pointer<SourceManager> sourceManager;
    checked_pointer<Repository> repository;
    std::vector<std::shared_ptr<Repo>> repos;
    bool restored;
};

#endif
