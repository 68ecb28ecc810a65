/*
 * Judges one release of a product against the host and keeps the verdict in the object. The check
 * looks up the installed version, tests it against the release's two version bounds, looks for a
 * build that fits, and then stores the result and the update kind. The state queries, the mode
 * texts and the two news flags work from those stored values, so the check has to run first; until
 * then they raise an error. Choosing a build is separate and needs no earlier check.
 */
#include "Release.h"

#include <algorithm>

#include "../common/Log.h"
#include "../common/Opsys.h"
#include "../common/checked_pointer"
#include "../common/error.h"
#include "../common/expandTextVariables.h"
#include "../packages/Package.h"
#include "../packages/Repository.h"
#include "../packages/internString.h"
#include "InstalledProductVersions.h"

namespace {

const char* const releaseSourceName = "Release";
const int lineNotActual = 221;
const int lineNullBuild = 98;

}  // namespace

Release::Release(const std::shared_ptr<Product>& product, const std::string& id, const std::string& name,
                 const std::string& version, const std::string& upgrade_allowed_from)
    : product(product),
      id(id),
      name(name),
      version(version),
      upgrade_allowed_from(upgrade_allowed_from),
      selected(false),
      checkResult(not_checked),
      updateKind(kind_none),
      componentUpgradeAvailable(false),
      microupdateAvailable(false) {}

// A null build is refused on entry because the installation check dereferences the entries of the
// list without testing them.
void Release::addBuild(const std::shared_ptr<Build>& build) {
    if (!build) throw internalError(releaseSourceName, lineNullBuild);
    builds.push_back(build);
}

void Release::addBestWith(const std::string& productId, const std::string& versionText) {
    bestWith.emplace(productId, versionText);
}

std::string Release::details_url() const {
    std::string url = detailsUrl;
    expandTextVariables(url);
    return url;
}

// Only this release's list is searched, by exact product id. A null product on either side fails
// in checked_pointer.
bool Release::is_incompatible_with(const Release& other) const {
    const std::vector<std::string>& ours = checked_pointer<Product>(product.get())->incompatibleProducts;
    return std::find(ours.begin(), ours.end(), checked_pointer<Product>(other.product.get())->id) != ours.end();
}

std::string Release::calculate_current_release(Repository* rep) const {
    checked_pointer<Repository> repository(rep);
    checked_pointer<Product> prod(product.get());
    // The first installed key package decides and the search ends there. With groups {a, b} and
    // {c}, and b and c installed, the version of b is returned.
    for (const std::vector<std::string>& group : prod->keyPackages)
        for (const std::string& keyPackage : group)
            if (Package* installed = repository->getInstalledPackage(internString(keyPackage.c_str())))
                return installed->getVersion()->getVersionString();

    // Hosts whose products are not installed as packages: the product's own version files.
    const std::string osName = Opsys().os_name();
    if (osName == "MacOS" || osName == "FreeBSD" || osName == "Windows-server")
        return InstalledProductVersions::productVersion(prod->id, osName);
    return std::string();
}

// Both bounds are inclusive. For version 5.0 with upgrades allowed from 3.0, an installed 6.0 or
// 2.0 makes the release not actual, while 3.0, 4.0 and 5.0 go on to the build test. With nothing
// installed the bounds are skipped.
void Release::check_installation_state(Repository* rep) {
    installedVersion = calculate_current_release(rep);
    if (!installedVersion.empty()) {
        const Version installed(installedVersion);
        if (version < installed) {
            Log(3) << "Release " << id << " too old: " << installedVersion << " is installed.\n";
            checkResult = not_actual;
            return;
        }
        if (installed < upgrade_allowed_from) {
            Log(2) << "Release " << id << " not fit because too new: "
                   << "upgrade are allowed only begins from " << upgrade_allowed_from.toString() << " version\n";
            checkResult = not_actual;
            return;
        }
    }

    const Opsys host;
    // A release without builds ends here as not actual, since any_of is false for an empty list.
    const bool anyFits = std::any_of(builds.begin(), builds.end(),
                                     [&host](const std::shared_ptr<Build>& b) { return b->isCompatible(host); });
    if (!anyFits) {
        Log(2) << "Release " << id << " contains no any build for this OS\n";
        checkResult = not_actual;
        return;
    }

    Log(2) << "Release " << id << " is actual\n";
    // Must be set before is_installed() is called below: that query raises while the result is
    // still not_checked.
    checkResult = actual;
    if (installedVersion.empty()) {
        updateKind = kind_install;
        Log(2) << "Release " << id << " no previously installed\n";
    } else if (is_installed()) {
        updateKind = kind_up2date;
        Log(2) << "Release " << id << " is currently installed\n";
    } else {
        // What is left is an installed version from upgrade_allowed_from up to, but not including,
        // this release's own.
        updateKind = kind_update;
    }
}

void Release::requireChecked() const {
    if (checkResult == not_checked)
        throw error(3, 1, 1, 3) << "release " << name << " installation state not checked yet";
}

bool Release::is_actual() const {
    requireChecked();
    return checkResult == actual;
}

// Can be true for a release that is not actual, when the right version is installed but no build
// fits the host. The empty text is tested first so that it is never parsed as a version.
bool Release::is_installed() const {
    requireChecked();
    return !installedVersion.empty() && Version(installedVersion) == version;
}

int Release::update_kind() const {
    requireChecked();
    if (checkResult != actual) throw internalError(releaseSourceName, lineNotActual);
    return updateKind;
}

namespace {

// The text of an update kind; `updateWord` is what kind 2 reads as.
std::string modeText(const Release& release, int kind, bool upToDateWithNews, const char* updateWord) {
    // An up-to-date release with a component upgrade or patch pending reads "update" in both mode
    // texts; they differ only for kind 2.
    switch (kind) {
        case Release::kind_none:
            throw error(3, 1, 1, 3) << "release " << release.name << ": update mode is not calculated.";
        case Release::kind_install: return "install";
        case Release::kind_update: return updateWord;
        case Release::kind_upgrade: return "upgrade";
        case Release::kind_up2date: return upToDateWithNews ? "update" : "up2date";
        default:
            throw error(3, 1, 1, 3) << "release " << release.name << ": update mode have invalid value: " << kind;
    }
}

}  // namespace

std::string Release::update_mode() const {
    return modeText(*this, updateKind, componentUpgradeAvailable || microupdateAvailable, "update");
}

std::string Release::web_update_mode() const {
    return modeText(*this, updateKind, componentUpgradeAvailable || microupdateAvailable, "upgrade");
}

int Release::update_grade() const {
    if (componentUpgradeAvailable) return 2;
    return microupdateAvailable ? 1 : 0;
}

void Release::register_component(const std::string& componentName) {
    if (is_installed()) installedComponents.push_back(componentName);
}

// Being installed is not enough: without a build for this host the check stops before it assigns a
// kind, and then the flag stays down.
void Release::mark_microupdate_available() {
    if (is_installed() && updateKind == kind_up2date) microupdateAvailable = true;
}

void Release::mark_component_upgrade_available() {
    if (is_installed() && updateKind == kind_up2date) componentUpgradeAvailable = true;
}

std::shared_ptr<Build> Release::SelectBestBuild(const Opsys& os) const {
    Log(3) << "Select best build of " << id << " for current OS\n";
    std::shared_ptr<Build> best = builds.getBestBuild(os);
    if (best)
        Log(2) << "The SelectBestBuild function has selected the build " << best->config << " for installation.\n";
    return best;
}

// Looks at the best build only: when that one is deprecated the answer is false, even if the
// release holds other builds.
bool Release::hasUsableBuild(const Opsys& os) const {
    std::shared_ptr<Build> best = SelectBestBuild(os);
    return best && !best->deprecated;
}

std::ostream& operator<<(std::ostream& out, const Release& release) {
    return out << (release.name.empty() ? release.id : release.name);
}
