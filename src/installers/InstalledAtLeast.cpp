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

}  // namespace installedatleast

InstalledAtLeast::InstalledAtLeast(Repository& repository) : repository(&repository) {}

InstalledAtLeast::InstalledAtLeast(const std::set<std::string>& names) {
    if (names.empty()) return;
    std::string quoted;
    for (const std::string& name : names) quoted += " " + shellQuote(name);
    if (fileops::exists("/usr/bin/dpkg-query"))
        ask("LANG=C dpkg-query -W -f='${db:Status-Abbrev}${binary:Package} ${Version}\\n'" + quoted, true);
    if (fileops::exists("/bin/rpm") || fileops::exists("/usr/bin/rpm"))
        ask("LANG=C rpm -q --qf 'ii %{NAME} %{EPOCHNUM}:%{VERSION}-%{RELEASE}\\n'" + quoted, false);
}

void InstalledAtLeast::ask(const std::string& query, bool deb) {
    try {
        for (const std::string& line : getCommandOutput(query + " 2>/dev/null || true", "")) {
            // "ii name version": selection and state, then the package.
            if (line.compare(0, 2, "ii") != 0) continue;
            std::istringstream words(line.substr(2));
            std::string name, version;
            words >> name >> version;
            onHost.insert({name.substr(0, name.find(':')), {installedatleast::withoutZeroEpoch(version), deb}});
        }
    } catch (const error&) {
    }
}

bool InstalledAtLeast::operator()(const std::string& name, const std::string& version) const {
    if (repository) {
        for (const ::Package* p : repository->getPackagesByName(internString(name.c_str())))
            if (p->getType() == 's' && versionAtLeast(*p->getVersion(), version)) return true;
        Log(2) << "The package " << name << " " << version << " (or later) is not installed\n";
        return false;
    }
    const auto range = onHost.equal_range(name);
    for (auto it = range.first; it != range.second; ++it) {
        const std::string& installed = it->second.first;
        try {
            if (it->second.second ? DebVersion(installed).compare(DebVersion(version)) >= 0
                                  : versionAtLeast(Version(installed), version))
                return true;
        } catch (const error&) {
        }
        if (installed == installedatleast::withoutZeroEpoch(version)) return true;
    }
    return false;
}

bool InstalledAtLeast::versionAtLeast(const Version& installed, const std::string& wanted) {
    try {
        if (dynamic_cast<const DebVersion*>(&installed)) return installed.compare(DebVersion(wanted)) >= 0;
        return installed.compare(Version(installedatleast::withoutZeroEpoch(wanted))) >= 0 ||
               installedatleast::withoutZeroEpoch(installed.toString()) == installedatleast::withoutZeroEpoch(wanted);
    } catch (const error&) {
        return installedatleast::withoutZeroEpoch(installed.toString()) == installedatleast::withoutZeroEpoch(wanted);
    }
}
