#ifndef VN_INSTALLERS_PACKAGEDATABASEANSWERS_H
#define VN_INSTALLERS_PACKAGEDATABASEANSWERS_H

#include <map>
#include <set>
#include <string>
#include <vector>

class Repository;
class Version;

// What the host's package databases answer about some packages at one moment, for judging what
// a run owes (OwedSetUp.h): whether each one is installed in a given version or a later one, and
// whether a package step put it in place at a given version in any state. Versions compare by
// the rules of the database that holds the package: Debian's for dpkg's packages, and for rpm's
// the host's rpm's own (its library's comparison, tilde and caret included), not Version's. A
// later version counts as installed: a host update (apt-get upgrade, unattended upgrades, an
// administrator's dpkg -i) must never hide a set-up that never ran. A package the administrator
// holds is installed all the same.
//
// An answer counts only as the database gave it: a query that failed, was cut short or was
// stopped tells nothing, and the answers are then incomplete; nothing may be concluded from what
// they lack.
class PackageDatabaseAnswers {
public:
    enum class Database { dpkg, rpm };
    // A package as a database holds it.
    struct Known {
        // As the database writes it, a zero epoch left out.
        std::string version;
        Database database;
        // dpkg's state: 'n' not installed, 'c' configuration files only, 'H' half installed,
        // 'U' unpacked, 'F' half configured, 'W' and 't' awaiting triggers, 'i' installed. rpm
        // holds installed packages only ('i').
        char state;
        // dpkg's error flag: the package must be reinstalled.
        bool reinstall;
        // dpkg's selection: 'i' install, 'h' hold, 'r' deinstall, 'p' purge, 'u' unknown. rpm
        // has none ('i').
        char selection = 'i';
        // The architecture dpkg qualifies the name with ("libc6:i386"): a foreign one, or each one
        // of a package installed for several; empty where it writes the name alone.
        std::string arch;
    };
    using Packages = std::multimap<std::string, Known>;

    // The installed packages of a run's repository as the run read them (and as the base
    // package step records what it installs): for hosts whose package database is neither
    // dpkg's nor rpm's, and for a list of installed packages that stands for the host. Always
    // complete.
    explicit PackageDatabaseAnswers(Repository& repository);
    // The host's own package database now (`own`: dpkg's on Debian and Ubuntu, rpm's elsewhere,
    // as the run's installer is chosen), asked once about `names`, whatever state each package
    // is in; complete when it answered in full. A host may have both tools: the other family's
    // database holds none of the host's packages, and is never asked. A stop of the run while it
    // answers raises "user_canceled".
    explicit PackageDatabaseAnswers(const std::set<std::string>& names);
    PackageDatabaseAnswers(const std::set<std::string>& names, Database own);
    // dpkg's database alone, asked once about `names`: for what only dpkg can tell (the state of
    // a maintainer script's package), on any host that has it.
    static PackageDatabaseAnswers ofDpkg(const std::set<std::string>& names);
    // Answers as the databases gave them (`known`), incomplete for the reason `failure` when
    // it is not empty: what the queries above make of their output, for the rules that judge on it.
    static PackageDatabaseAnswers given(const Packages& known, const std::string& failure = std::string());

    // Every package as the databases gave it, by its name without an architecture.
    const Packages& known() const { return onHost; }
    // Whether the host's own database answered in full; why not, as a line can say it.
    bool complete() const { return failure.empty(); }
    const std::string& whyIncomplete() const { return failure; }

    // `name` installed in `version` or a later one.
    bool installedAtLeast(const std::string& name, const std::string& version) const;
    // `name` installed in full, in `version` or a later one (any version when it is empty): dpkg's
    // state "installed", selected to stay ("install" or "hold"), not marked to be reinstalled;
    // "name:arch" asks for that architecture, which a package dpkg writes without one may be.
    bool installedInFull(const std::string& name, const std::string& version) const;
    // What the database holds of `name` ("name:arch" as dpkg qualifies it counts as "name"), in
    // whatever state; a repository holds only installed packages.
    std::vector<Known> held(const std::string& name) const;
    // dpkg's words for a package's status, as "dpkg -s" writes them ("purge reinstreq
    // half-installed"); "installed" for rpm's.
    static std::string statusWords(const Known& known);
    // Whether a package step put `name` in place at `version`: the database knows it at that
    // version in any state of a package that is being or has been put in place (unpacked, half
    // configured, half installed, marked for reinstallation, installed, held), or dpkg shows it
    // half installed or to be reinstalled at an older version, which it keeps until the new
    // one is unpacked (an upgrade cut short in the new version's preinst). Not one that is gone,
    // configuration files and all, nor a later version half put in place. A repository knows
    // only what it holds as installed.
    bool put(const std::string& name, const std::string& version) const;

    // The packages of a query's standard output, as the queries of this class ask for them:
    // dpkg's abbreviated state (selection, state, error flag), the package ("name:arch" counts
    // as "name") and its version; rpm's "ii", the name and "epoch:version-release". A line of
    // any other shape (rpm's "package NAME is not installed") names no package.
    static Packages read(const std::string& output, Database database);

    // The host's own package database, by its distribution.
    static Database hostDatabase();

    // `installed` is `wanted` or a later version, by the rules of `installed`'s own kind; a
    // version text that cannot be compared counts only when it is the same text.
    static bool versionAtLeast(const Version& installed, const std::string& wanted);

private:
    void ask(const std::string& quotedNames, Database database);

    Repository* repository = nullptr;
    Packages onHost;
    std::string failure;
};

#endif
