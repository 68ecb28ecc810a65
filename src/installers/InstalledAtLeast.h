#ifndef VN_INSTALLERS_INSTALLEDATLEAST_H
#define VN_INSTALLERS_INSTALLEDATLEAST_H

#include <map>
#include <set>
#include <string>

class Repository;
class Version;

// Whether a package is installed in a given version or a later one, by the version rules of
// the package that is installed (Debian's for dpkg's packages, rpm's for the others). A later
// version counts: a host update (apt-get upgrade, unattended upgrades, an administrator's
// dpkg -i) must never hide a set-up that never ran. A package the administrator holds is
// installed all the same.
class InstalledAtLeast {
public:
    // The installed packages of a run's repository as the run read them (and as the base
    // package step records what it installs): for hosts whose package database is neither
    // dpkg's nor rpm's, and for a list of installed packages that stands for the host.
    explicit InstalledAtLeast(Repository& repository);
    // The host's package databases now, dpkg's and rpm's, whichever exist (a host may have
    // both tools), asked once about `names`, whatever state each package is in. A query that
    // fails counts as nothing installed or known.
    explicit InstalledAtLeast(const std::set<std::string>& names);

    bool operator()(const std::string& name, const std::string& version) const;
    // Whether the package database knows `name` at `version` itself, in any state of a package
    // that is being or has been put in place: unpacked, half configured, half installed,
    // marked for reinstallation, installed, held (not one that is gone, configuration files and
    // all). A repository knows only what it holds as installed.
    bool known(const std::string& name, const std::string& version) const;

    // `installed` is `wanted` or a later version, by the rules of `installed`'s own kind; a
    // version text that cannot be compared counts only when it is the same text.
    static bool versionAtLeast(const Version& installed, const std::string& wanted);

private:
    struct OnHost {
        std::string version;
        bool deb;
        // Installed, as against only being put in place.
        bool installed;
    };
    void ask(const std::string& query, bool deb);

    Repository* repository = nullptr;
    std::multimap<std::string, OnHost> onHost;
};

#endif
