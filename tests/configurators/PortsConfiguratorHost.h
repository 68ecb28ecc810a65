#ifndef VN_TESTS_CONFIGURATORS_PORTSCONFIGURATORHOST_H
#define VN_TESTS_CONFIGURATORS_PORTSCONFIGURATORHOST_H

// FreeBSD sandbox tests of the ports configurator: the installed packages of our FreeBSD host
// read into a repository by the real pkg_info reader, and the tools that ran.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "configurators/PortsSettings.h"
#include "packages/Package.h"
#include "packages/Repository.h"
#include "packages/internString.h"
#include "sources/SourceSysPkg.h"
#include "support/FreeBsdHost.h"
#include "support/TestUtil.h"

namespace portstest {

// The packages installed on the host (name-version as pkg_info lists them), read into a
// repository of its own. The repository frees no package: this object does.
class InstalledPackages {
public:
    explicit InstalledPackages(testutil::FreeBsdHost& host, const std::vector<std::string>& packages = {}) {
        for (const std::string& p : packages) host.installPackage(p);
        source.reset(new SourceSysPkg(&repository));
        source->getBrief();
        // The name index is built now, as a run's earlier look-ups leave it, so its trace
        // stays out of the tests' logs.
        repository.getInstalledPackage(internString("portupgrade"));
        host.clearCommands();
    }
    ~InstalledPackages() {
        source.reset();
        for (Package* p : repository.pkgList) delete p;
        for (Package* p : repository.removedPackages) delete p;
    }
    InstalledPackages(const InstalledPackages&) = delete;
    InstalledPackages& operator=(const InstalledPackages&) = delete;

    Repository repository;

private:
    std::unique_ptr<SourceSysPkg> source;
};

// The host's tools that ran, each "<tool> <args>" without the directory it ran in (the make
// targets' own lines, "<target>: <package>", as they are).
inline std::vector<std::string> toolsRun(const testutil::FreeBsdHost& host) {
    std::vector<std::string> out;
    for (const std::string& line : host.commands()) {
        const std::string::size_type colon = line.find(": ");
        out.push_back(line[0] == '/' && colon != std::string::npos ? line.substr(colon + 2) : line);
    }
    return out;
}

// Settings with our host's ports tree.
inline PortsSettings portsSettings() {
    PortsSettings settings;
    settings.portsdir = testutil::FreeBsdHost::portsDir();
    return settings;
}

}  // namespace portstest

#endif
