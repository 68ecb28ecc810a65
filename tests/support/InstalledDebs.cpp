/*
 * Gives tests a Debian 12 host with a chosen set of installed packages. InstalledDebs writes a
 * dpkg status file of its own, points dpkg-query at it with a shim and has the system package
 * source read it into a repository. The fixture declares the host's identity, and its checked()
 * builds a catalogue and checks it against that repository.
 */
#include "support/InstalledDebs.h"

#include "common/Opsys.h"
#include "packages/Package.h"
#include "packages/internString.h"
#include "sources/FileFetcher.h"
#include "sources/SourceSysDeb.h"
#include "support/FreePackages.h"

namespace testutil {

namespace installeddebs {

std::vector<InstalledDebs::InState> installedOnes(const std::vector<std::pair<std::string, std::string>>& installed) {
    std::vector<InstalledDebs::InState> packages;
    for (const auto& p : installed) packages.push_back({p.first, p.second, "install ok installed"});
    return packages;
}

}  // namespace installeddebs

// The InStates tag picks the constructor below, which does the work for both.
InstalledDebs::InstalledDebs(const std::vector<std::pair<std::string, std::string>>& installed)
    : InstalledDebs(InStates{}, installeddebs::installedOnes(installed)) {}

InstalledDebs::InstalledDebs(InStates, const std::vector<InState>& packages) {
    // This package is there even when the test asks for none, and its name serves for the lookup
    // at the end.
    std::string status =
        "Package: unrelated\nStatus: install ok installed\nMaintainer: Vn <vn@example.invalid>\n"
        "Architecture: all\nVersion: 1.0-1\nDescription: not a key package\n\n";
    // An empty version leaves out the Version line altogether. The blank line ends the package's
    // paragraph.
    for (const InState& p : packages)
        status += "Package: " + p.name + "\nStatus: " + p.status + "\nMaintainer: Vn <vn@example.invalid>\n"
                  "Architecture: all\n" + (p.version.empty() ? "" : "Version: " + p.version + "\n") +
                  "Description: key package\n\n";
    writeFile(admindir / "status", status);
    // The full path keeps the shim from finding itself on PATH. File and shim must both be in
    // place before getBrief() runs.
    shims.add("dpkg-query", "exec /usr/bin/dpkg-query --admindir=" + admindir.path() + " \"$@\"");
    source.reset(new SourceSysDeb(&repo));
    source->getBrief();
    // The name index is built now, so that its one-time log piece stays out of the lines the
    // tests look at.
    repo.getPackagesByName(internString("unrelated"));
}

// The source goes while its packages still exist; only then are they freed.
InstalledDebs::~InstalledDebs() {
    source.reset();
    testutil::freePackages(repo);
}

void InstalledCatalogueTest::SetUp() {
    EnglishTest::SetUp();
    Opsys::override_os_name = "Linux";
    Opsys::override_os_vendor = "Debian";
    Opsys::override_os_version = "12";
    Opsys::override_os_arch = "x86_64";
    // Reads the values back: overrides set after the host was detected would have no effect.
    // FAIL() in SetUp keeps the test's body from running.
    const Opsys host;
    if (host.os_vendor() != "Debian" || host.version() != "12" || host.arch() != "x86_64")
        FAIL() << "the host was detected before this test could declare it";
}

std::unique_ptr<BuildManager> InstalledCatalogueTest::checked(
    const std::vector<std::pair<std::string, std::string>>& installed, const std::string& root) {
    // The old one goes first: it puts back the PATH it found.
    debs.reset();
    // A single reset(new ...) would make the new object before destroying the old, whose PATH
    // would then replace the new one. A second call also ends the repository that the earlier
    // catalogue was checked against.
    debs.reset(new InstalledDebs(installed));
    return checkedCatalogue(root, target.path(), debs->repo);
}

std::unique_ptr<BuildManager> checkedCatalogue(const std::string& root, const std::string& downloads,
                                               Repository& repo) {
    FileFetcher fetcher(root + "/", downloads);
    fetcher.quiet = true;
    std::unique_ptr<BuildManager> catalogue(new BuildManager(&fetcher, ""));
    // The repository must be filled by now, as the InstalledDebs constructor does for checked().
    catalogue->checkInstallationState(&repo);
    return catalogue;
}

}  // namespace testutil
