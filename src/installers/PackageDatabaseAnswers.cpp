// What the host's package database answers about some packages, asked once and read only as far
// as its query answered in full (see the header): dpkg's abbreviated states, rpm's installed
// list, each version compared by the rules of the database that holds it.
#include "PackageDatabaseAnswers.h"

#include <sys/wait.h>

#include <cstring>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Opsys.h"
#include "../common/ShellQuote.h"
#include "../common/TerminationState.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../common/fileops.h"
#include "../packages/DebVersion.h"
#include "../packages/Package.h"
#include "../packages/Repository.h"
#include "../packages/RpmLibrary.h"
#include "../packages/Version.h"

// Named, not anonymous: the files of a folder may be compiled as one unit.
namespace packagedatabaseanswers {

using Database = PackageDatabaseAnswers::Database;

// A version text as both package databases and the build descriptions write it: a zero epoch
// is no epoch.
std::string withoutZeroEpoch(const std::string& text) { return text.compare(0, 2, "0:") == 0 ? text.substr(2) : text; }

// "[epoch:]version[-release]" in its three parts, as rpm splits it.
struct RpmVersion {
    std::string epoch = "0";
    std::string version;
    std::string release;

    explicit RpmVersion(const std::string& text) {
        size_t start = 0;
        const size_t colon = text.find(':');
        if (colon != std::string::npos && colon > 0 &&
            text.find_first_not_of("0123456789") == colon) {
            epoch = text.substr(0, colon);
            start = colon + 1;
        }
        const size_t dash = text.rfind('-');
        if (dash != std::string::npos && dash >= start) {
            version = text.substr(start, dash - start);
            release = text.substr(dash + 1);
        } else {
            version = text.substr(start);
        }
    }
};

// The order of two versions as the host's rpm puts them: its own comparison of epoch, version
// and release (a release only where both have one), tilde and caret included. A host whose rpm
// library cannot be opened has no rpm answers either; there the older rule of Version stands in.
int rpmOrder(const std::string& installed, const std::string& wanted) {
    const RpmLibrary* rpm = nullptr;
    try {
        rpm = &RpmLibrary::get();
    } catch (const error&) {
        return Version(withoutZeroEpoch(installed)).compare(Version(withoutZeroEpoch(wanted)));
    }
    const RpmVersion a(installed), b(wanted);
    if (a.version.empty() || b.version.empty()) throw error(3, 1, 1, 3) << "Not a version: " + (a.version.empty() ? installed : wanted);
    int order = rpm->versionCompare(a.epoch.c_str(), b.epoch.c_str());
    if (order == 0) order = rpm->versionCompare(a.version.c_str(), b.version.c_str());
    if (order == 0 && !a.release.empty() && !b.release.empty())
        order = rpm->versionCompare(a.release.c_str(), b.release.c_str());
    return order;
}

// `installed` compared with `wanted` by the rules of its database; throws `error` for a text
// that cannot be compared.
int compareVersions(const std::string& installed, Database database, const std::string& wanted) {
    if (database == Database::dpkg) return DebVersion(installed).compare(DebVersion(wanted));
    return rpmOrder(installed, wanted);
}

// The same version by the rules of its kind; a text that cannot be compared only as the same
// text.
bool sameVersion(const std::string& installed, Database database, const std::string& wanted) {
    try {
        if (compareVersions(installed, database, wanted) == 0) return true;
    } catch (const error&) {
    }
    return withoutZeroEpoch(installed) == withoutZeroEpoch(wanted);
}

// `installed` is `wanted` or a later version by the rules of its kind; a text that cannot be
// compared counts only as the same text.
bool atLeast(const std::string& installed, Database database, const std::string& wanted) {
    try {
        if (compareVersions(installed, database, wanted) >= 0) return true;
    } catch (const error&) {
    }
    return installed == withoutZeroEpoch(wanted);
}

// The database whose rules a version of a run's repository follows.
Database databaseOf(const Version& version) {
    return dynamic_cast<const DebVersion*>(&version) ? Database::dpkg : Database::rpm;
}

// `names` as the words of a query's command line.
std::string quoted(const std::set<std::string>& names) {
    std::string words;
    for (const std::string& name : names) words += " " + shellQuote(name);
    return words;
}

bool olderVersion(const std::string& installed, Database database, const std::string& wanted) {
    try {
        return compareVersions(installed, database, wanted) < 0;
    } catch (const error&) {
        return false;
    }
}

// The first line of a tool's error output that says it failed; empty when none does.
std::string errorLine(const std::string& err, const char* prefix) {
    size_t at = 0;
    while (at < err.size()) {
        size_t end = err.find('\n', at);
        if (end == std::string::npos) end = err.size();
        const std::string line = err.substr(at, end - at);
        if (line.compare(0, std::strlen(prefix), prefix) == 0) return line;
        at = end + 1;
    }
    return std::string();
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// How many names rpm's output says it knows not.
int unknownNames(const std::string& out) {
    int count = 0;
    for (size_t at = out.find("package "); at != std::string::npos; at = out.find("package ", at + 1))
        if ((at == 0 || out[at - 1] == '\n') && out.find(" is not installed", at) < out.find('\n', at)) ++count;
    return count;
}

}  // namespace packagedatabaseanswers

PackageDatabaseAnswers::PackageDatabaseAnswers(Repository& repository) : repository(&repository) {}

PackageDatabaseAnswers PackageDatabaseAnswers::given(const Packages& known, const std::string& failure) {
    PackageDatabaseAnswers answers{std::set<std::string>()};
    answers.onHost = known;
    answers.failure = failure;
    return answers;
}

PackageDatabaseAnswers::PackageDatabaseAnswers(const std::set<std::string>& names)
    : PackageDatabaseAnswers(names, hostDatabase()) {}

PackageDatabaseAnswers PackageDatabaseAnswers::ofDpkg(const std::set<std::string>& names) {
    PackageDatabaseAnswers answers{std::set<std::string>()};
    if (names.empty()) return answers;
    answers.ask(packagedatabaseanswers::quoted(names), Database::dpkg);
    return answers;
}

PackageDatabaseAnswers::PackageDatabaseAnswers(const std::set<std::string>& names, Database own) {
    if (names.empty()) return;
    // The other family's database, where its tool is installed too, holds none of the host's
    // packages: it is not asked.
    ask(packagedatabaseanswers::quoted(names), own);
}

PackageDatabaseAnswers::Database PackageDatabaseAnswers::hostDatabase() {
    try {
        const std::string vendor = Opsys().os_vendor();
        return vendor == "Debian" || vendor == "Ubuntu" ? Database::dpkg : Database::rpm;
    } catch (const error&) {
        return fileops::exists("/usr/bin/dpkg-query") ? Database::dpkg : Database::rpm;
    }
}

void PackageDatabaseAnswers::ask(const std::string& quotedNames, Database database) {
    using namespace packagedatabaseanswers;
    const bool dpkg = database == Database::dpkg;
    const std::string tool = dpkg ? "dpkg-query" : "rpm";
    const bool present = dpkg ? fileops::exists("/usr/bin/dpkg-query")
                              : fileops::exists("/bin/rpm") || fileops::exists("/usr/bin/rpm");
    if (!present) {
        // The database cannot be asked: nothing it holds is known.
        failure = Messages::fill("database_query_missing", tool);
        return;
    }
    const std::string query =
        // The tool in the shell's place: how it ended is how the command ended, a signal too.
        dpkg ? "exec env LANG=C dpkg-query -W -f='${db:Status-Abbrev}${binary:Package} ${Version}\\n'" + quotedNames
             : "exec env LANG=C rpm -q --qf 'ii %{NAME} %{EPOCHNUM}:%{VERSION}-%{RELEASE}\\n'" + quotedNames;
    std::string out, err;
    int status = 0;
    try {
        status = captureCommand(query, out, err, Messages::fill("database_query_slow", tool));
    } catch (const error& e) {
        // A stop ends the run as a stop: what was not asked is never taken for nothing.
        if (terminationRequested()) throw;
        failure = tool + ": " + firstLine(e.text());
        return;
    }
    std::string why;
    if (WIFSIGNALED(status)) {
        why = Messages::fill("database_query_signal", {tool, std::to_string(WTERMSIG(status))});
    } else {
        const int code = WEXITSTATUS(status);
        // dpkg-query ends with 1 when it knows some names not; rpm with the number of names it
        // knows not, each said on its output, and an "error:" line for what it cannot do.
        const std::string said = dpkg ? errorLine(err, "dpkg-query: error") : errorLine(err, "error:");
        const bool failed = dpkg ? code > 1 : !said.empty() || code > unknownNames(out);
        if (failed) {
            why = Messages::fill("database_query_exit", {tool, std::to_string(code)});
            const std::string detail = said.empty() ? firstLine(err) : said;
            if (!detail.empty()) why += " (" + detail + ")";
        }
    }
    if (!why.empty()) {
        Log(2) << "The package database's answer is not complete: " << why << std::endl;
        failure = why;
        return;
    }
    const Packages read = PackageDatabaseAnswers::read(out, database);
    onHost.insert(read.begin(), read.end());
}

PackageDatabaseAnswers::Packages PackageDatabaseAnswers::read(const std::string& output, Database database) {
    using namespace packagedatabaseanswers;
    Packages packages;
    size_t at = 0;
    while (at < output.size()) {
        size_t end = output.find('\n', at);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(at, end - at);
        at = end + 1;
        if (line.size() < 4) continue;
        Known known{std::string(), database, 'i', false, 'i', std::string()};
        if (database == Database::dpkg) {
            // "ii ", "hi ", "iU ", "iHR": the selection, the state and the error flag.
            if (!std::strchr("uihrp", line[0]) || !std::strchr("ncHUFWti", line[1]) || !std::strchr(" R", line[2]) ||
                line[0] == '\0' || line[1] == '\0' || line[2] == '\0')
                continue;
            known.selection = line[0];
            known.state = line[1];
            known.reinstall = line[2] == 'R';
        } else if (line.compare(0, 3, "ii ") != 0) {
            continue;
        }
        const size_t blank = line.find(' ', 3);
        if (blank == std::string::npos || blank == 3) continue;
        const std::string name = line.substr(3, blank - 3);
        std::string version = line.substr(blank + 1);
        // One name and one version: anything more, or less once the architecture and a zero
        // epoch are left out, is not a line of the query.
        const size_t colon = name.find(':');
        const std::string bare = name.substr(0, colon);
        if (colon != std::string::npos) known.arch = name.substr(colon + 1);
        known.version = withoutZeroEpoch(version);
        if (bare.empty() || known.version.empty() || version.find(' ') != std::string::npos) continue;
        packages.insert({bare, known});
    }
    return packages;
}

bool PackageDatabaseAnswers::installedAtLeast(const std::string& name, const std::string& version) const {
    if (repository) {
        for (const ::Package* p : repository->getPackagesByName(internString(name.c_str())))
            if (p->getType() == 's' && versionAtLeast(*p->getVersion(), version)) return true;
        Log(2) << "The package " << name << " " << version << " (or later) is not installed\n";
        return false;
    }
    const auto range = onHost.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
        const Known& installed = it->second;
        if (installed.state != 'i') continue;
        if (packagedatabaseanswers::atLeast(installed.version, installed.database, version)) return true;
    }
    return false;
}

bool PackageDatabaseAnswers::installedInFull(const std::string& name, const std::string& version) const {
    using namespace packagedatabaseanswers;
    const size_t colon = name.find(':');
    const std::string bare = name.substr(0, colon), arch = colon == std::string::npos ? "" : name.substr(colon + 1);
    if (repository) {
        for (const ::Package* p : repository->getPackagesByName(internString(bare.c_str())))
            if (p->getType() == 's' && (version.empty() || versionAtLeast(*p->getVersion(), version))) return true;
        return false;
    }
    const auto range = onHost.equal_range(bare);
    for (auto it = range.first; it != range.second; ++it) {
        const Known& k = it->second;
        if (k.state != 'i' || k.reinstall || (k.selection != 'i' && k.selection != 'h')) continue;
        if (!arch.empty() && !k.arch.empty() && k.arch != arch) continue;
        if (version.empty() || atLeast(k.version, k.database, version)) return true;
    }
    return false;
}

std::vector<PackageDatabaseAnswers::Known> PackageDatabaseAnswers::held(const std::string& name) const {
    std::vector<Known> found;
    const std::string bare = name.substr(0, name.find(':'));
    if (repository) {
        for (const ::Package* p : repository->getPackagesByName(internString(bare.c_str())))
            if (p->getType() == 's')
                found.push_back({p->getVersion()->toString(), packagedatabaseanswers::databaseOf(*p->getVersion()), 'i',
                                 false, 'i', std::string()});
        return found;
    }
    const auto range = onHost.equal_range(bare);
    for (auto it = range.first; it != range.second; ++it) found.push_back(it->second);
    return found;
}

std::string PackageDatabaseAnswers::statusWords(const Known& known) {
    if (known.database == Database::rpm) return "installed";
    std::string words;
    switch (known.selection) {
        case 'i': words = "install"; break;
        case 'h': words = "hold"; break;
        case 'r': words = "deinstall"; break;
        case 'p': words = "purge"; break;
        default: words = "unknown"; break;
    }
    words += known.reinstall ? " reinstreq " : " ok ";
    switch (known.state) {
        case 'n': return words + "not-installed";
        case 'c': return words + "config-files";
        case 'H': return words + "half-installed";
        case 'U': return words + "unpacked";
        case 'F': return words + "half-configured";
        case 'W': return words + "triggers-awaited";
        case 't': return words + "triggers-pending";
        default: return words + "installed";
    }
}

bool PackageDatabaseAnswers::put(const std::string& name, const std::string& version) const {
    using namespace packagedatabaseanswers;
    if (repository) {
        for (const ::Package* p : repository->getPackagesByName(internString(name.c_str())))
            if (p->getType() == 's' && sameVersion(p->getVersion()->toString(), databaseOf(*p->getVersion()), version))
                return true;
        return false;
    }
    const auto range = onHost.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
        const Known& k = it->second;
        // Not installed, or gone but for its configuration files: nothing of it is in place.
        if (k.state == 'n' || k.state == 'c') continue;
        if (sameVersion(k.version, k.database, version)) return true;
        if (k.database == Database::dpkg && (k.state == 'H' || k.reinstall) && olderVersion(k.version, k.database, version))
            return true;
    }
    return false;
}

bool PackageDatabaseAnswers::versionAtLeast(const Version& installed, const std::string& wanted) {
    using packagedatabaseanswers::withoutZeroEpoch;
    try {
        if (dynamic_cast<const DebVersion*>(&installed)) return installed.compare(DebVersion(wanted)) >= 0;
        return installed.compare(Version(withoutZeroEpoch(wanted))) >= 0 ||
               withoutZeroEpoch(installed.toString()) == withoutZeroEpoch(wanted);
    } catch (const error&) {
        return withoutZeroEpoch(installed.toString()) == withoutZeroEpoch(wanted);
    }
}
