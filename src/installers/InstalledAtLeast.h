#ifndef VN_INSTALLERS_INSTALLEDATLEAST_H
#define VN_INSTALLERS_INSTALLEDATLEAST_H

#include <map>
#include <set>
#include <string>
#include <utility>

class Repository;
class Version;

// Whether a package is installed in a given version or a later one, by the version rules of
// the package that is installed (Debian's for dpkg's packages, rpm's for the others). A later
// version counts: a host update (apt-get upgrade, unattended upgrades, an administrator's
// dpkg -i) must never hide a set-up that never ran.
class InstalledAtLeast {
public:
    // The installed packages of a run's repository as the run read them (and as the base
    // package step records what it installs).
    explicit InstalledAtLeast(Repository& repository);
    // The host's package databases now, dpkg's and rpm's, whichever exist (a host may have
    // both tools), asked once about `names`. A query that fails counts as nothing installed.
    explicit InstalledAtLeast(const std::set<std::string>& names);

    bool operator()(const std::string& name, const std::string& version) const;

    // `installed` is `wanted` or a later version, by the rules of `installed`'s own kind; a
    // version text that cannot be compared counts only when it is the same text.
    static bool versionAtLeast(const Version& installed, const std::string& wanted);

private:
    void ask(const std::string& query, bool deb);

    Repository* repository = nullptr;
    // name -> (version, read from dpkg)
    std::multimap<std::string, std::pair<std::string, bool>> onHost;
};

#endif
