/*
 * Answers whether a package is on the host, either at a given version or later, or at exactly that
 * version. The answers come from the repository's packages when one was given, otherwise from
 * records that the other constructor reads once from the dpkg and rpm databases. Each record
 * remembers which database it came from, because the two kinds of version compare by different
 * rules. Where versions cannot be compared, equal text still counts as a match.
 */
#include "InstalledAtLeast.h"

#include <sstream>
#include <vector>

#include "../common/Log.h"
#include "../common/ShellQuote.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../common/fileops.h"
#include "../packages/DebVersion.h"
#include "../packages/Package.h"
#include "../packages/Repository.h"
#include "../packages/Version.h"

// Named: the files of a folder may be compiled as one unit.
namespace installedatleast {

// A version text as both package databases and the build descriptions write it: a zero epoch
// is no epoch.
std::string withoutZeroEpoch(const std::string& text) { return text.compare(0, 2, "0:") == 0 ? text.substr(2) : text; }

// The same version by the rules of its kind; a text that cannot be compared only as the same
// text.
bool sameVersion(const std::string& installed, bool deb, const std::string& wanted) {
    // An error from parsing or comparing is swallowed, and the text comparison below then decides.
    try {
        if (deb ? DebVersion(installed).compare(DebVersion(wanted)) == 0
                : Version(withoutZeroEpoch(installed)).compare(Version(withoutZeroEpoch(wanted))) == 0)
            return true;
    } catch (const error&) {
    }
    return withoutZeroEpoch(installed) == withoutZeroEpoch(wanted);
}

}  // namespace installedatleast

InstalledAtLeast::InstalledAtLeast(Repository& repository) : repository(&repository) {}

InstalledAtLeast::InstalledAtLeast(const std::set<std::string>& names) {
    // Without names, "dpkg-query -W" would list the whole database instead of nothing.
    if (names.empty()) return;
    std::string quoted;
    for (const std::string& name : names) quoted += " " + shellQuote(name);
    if (fileops::exists("/usr/bin/dpkg-query"))
        ask("LANG=C dpkg-query -W -f='${db:Status-Abbrev}${binary:Package} ${Version}\\n'" + quoted, true);
    // Not an alternative to the dpkg query: a host with both tools is asked twice. The fixed "ii "
    // gives rpm's lines the same three leading characters as dpkg's, so one parser reads both.
    if (fileops::exists("/bin/rpm") || fileops::exists("/usr/bin/rpm"))
        ask("LANG=C rpm -q --qf 'ii %{NAME} %{EPOCHNUM}:%{VERSION}-%{RELEASE}\\n'" + quoted, false);
}

void InstalledAtLeast::ask(const std::string& query, bool deb) {
    try {
        // Both tools exit with an error status when one of the names is unknown; "|| true" hides
        // that, so the lines about the other names are still used.
        for (const std::string& line : getCommandOutput(query + " 2>/dev/null || true", "")) {
            // The selection, the state and the error flag ("ii ", "hi ", "iU ", "iHR"), then
            // the package. rpm's database holds installed packages only.
            if (line.size() < 4) continue;
            const char state = line[1];
            // Not installed, or gone but for its configuration files: nothing of it is in place.
            if (state == 'n' || state == 'c') continue;
            std::istringstream words(line.substr(3));
            std::string name, version;
            words >> name >> version;
            if (name.empty() || version.empty()) continue;
            // The architecture suffix is cut off: "ii  libfoo:amd64 0:1.2-3" is stored under
            // libfoo with version 1.2-3. A package in another state, such as unpacked only ("iU
            // "), is stored too, but with its installed flag false.
            onHost.insert({name.substr(0, name.find(':')),
                           OnHost{installedatleast::withoutZeroEpoch(version), deb, state == 'i'}});
        }
    } catch (const error&) {
    }
}

bool InstalledAtLeast::operator()(const std::string& name, const std::string& version) const {
    if (repository) {
        // Only packages of type 's' count; others of the same name are passed over.
        for (const ::Package* p : repository->getPackagesByName(internString(name.c_str())))
            if (p->getType() == 's' && versionAtLeast(*p->getVersion(), version)) return true;
        Log(2) << "The package " << name << " " << version << " (or later) is not installed\n";
        return false;
    }
    const auto range = onHost.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
        const OnHost& installed = it->second;
        // A package that is present but not fully installed does not satisfy a requirement,
        // although known() still finds it.
        if (!installed.installed) continue;
        try {
            if (installed.deb ? DebVersion(installed.version).compare(DebVersion(version)) >= 0
                              : versionAtLeast(Version(installed.version), version))
                return true;
        } catch (const error&) {
        }
        // Catches versions that could not be compared: the same text is enough. The stored version
        // lost its zero epoch when it was read, so only the wanted one is stripped here.
        if (installed.version == installedatleast::withoutZeroEpoch(version)) return true;
    }
    return false;
}

// Asks for equality, not for a minimum: with 2.1 on the host, 2.0 is not known, while operator()
// accepts it.
bool InstalledAtLeast::known(const std::string& name, const std::string& version) const {
    if (repository) {
        for (const ::Package* p : repository->getPackagesByName(internString(name.c_str())))
            if (p->getType() == 's' &&
                installedatleast::sameVersion(p->getVersion()->toString(),
                                              dynamic_cast<const DebVersion*>(p->getVersion()) != nullptr, version))
                return true;
        return false;
    }
    // The installed flag is deliberately not tested here, so a record counts in whatever state
    // ask() kept it.
    const auto range = onHost.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
        if (installedatleast::sameVersion(it->second.version, it->second.deb, version)) return true;
    return false;
}

bool InstalledAtLeast::versionAtLeast(const Version& installed, const std::string& wanted) {
    try {
        // The installed version's own type selects the rules, and the wanted text is parsed as the
        // same kind, so a Debian version is never compared with an rpm one.
        if (dynamic_cast<const DebVersion*>(&installed)) return installed.compare(DebVersion(wanted)) >= 0;
        return installed.compare(Version(installedatleast::withoutZeroEpoch(wanted))) >= 0 ||
               installedatleast::withoutZeroEpoch(installed.toString()) == installedatleast::withoutZeroEpoch(wanted);
    } catch (const error&) {
        return installedatleast::withoutZeroEpoch(installed.toString()) == installedatleast::withoutZeroEpoch(wanted);
    }
}
