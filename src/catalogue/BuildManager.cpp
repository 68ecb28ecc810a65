/*
 * Reads an update source's product list into releases and add-ons, then answers questions about
 * them and narrows them to what suits the host. The constructor fetches the list, branches on its
 * root element and passes the collected entries to the description readers, products before
 * add-ons. Later calls work on the same two vectors: checkInstallationState must come before
 * removeNotActualReleases and the installed-version lookups, because these ask releases for a
 * state that the check sets. The user's choice is a flag in each release, so dropping a release
 * drops its selection too.
 */
#include "BuildManager.h"

#include <algorithm>
#include <set>

#include <tinyxml.h>

#include <boost/format.hpp>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/TerminationState.h"
#include "../common/checked_pointer"
#include "../common/error.h"
#include "../common/fileops.h"
#include "../common/tinybind.h"
#include "../sources/FileFetcher.h"
#include "BuildInfFile.h"
#include "RequiredVersion.h"

namespace {

// The reference points into the product, so it holds only while something keeps that product
// alive; in visitRelease the shared pointer passed in does that.
const std::string& productIdOf(const Release& release) {
    return checked_pointer<Product>(release.product.get())->id;
}

// TinyXML answers null for an absent attribute, and a std::string must not be built from null;
// absent and empty attributes therefore look the same to the caller.
std::string attributeOf(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? value : "";
}

// The releases to drop because their product conflicts with an installed one. Only the first
// release of each product starts a search: all releases of a product share its installed
// version.
class to_remove : public BuildManager::Visitor {
public:
    typedef std::shared_ptr<Release> argument_type;
    typedef bool result_type;

    explicit to_remove(const BuildManager& catalogue) : catalogue(catalogue) {}

    void visitRelease(std::shared_ptr<Release> release) override {
        const std::string& productId = productIdOf(*release);
        if (!examined.insert(productId).second) return;
        const std::string installed = catalogue.getInstalledVersion(productId);
        if (installed.empty()) return;
        // Only marks: the walk that called this method is still iterating over the same vector, so
        // erasing here would invalidate its iterators. Two installed products that conflict mark
        // each other, since a marked release still starts its own search.
        for (const std::shared_ptr<Release>& other : catalogue.getReleases()) {
            if (productIdOf(*other) == productId) continue;
            if (!release->is_incompatible_with(*other) && !other->is_incompatible_with(*release)) continue;
            if (marked.insert(other).second)
                Log(3) << "DEBUG: drop " << other->id << " because version " << installed << " of conflicting product '"
                       << productId << "' is allready installed.\n";
        }
    }
    void visitAddon(Addon&) override {}
    void visitBuild(Build&) override {}

    // Matches by pointer identity, not by release id, so a release of another product with the
    // same id is unaffected.
    bool operator()(const std::shared_ptr<Release>& release) const { return marked.count(release) != 0; }

private:
    const BuildManager& catalogue;
    std::set<std::shared_ptr<Release>> marked;
    std::set<std::string> examined;
};

}  // namespace

void BuildManager::Visitor::leaveRelease(std::shared_ptr<Release>) {}

BuildManager::Visitor::~Visitor() {}

BuildManager::BuildManager(FileFetcher* fetcherPointer, const std::string& sourceFileName) {
    checked_pointer<FileFetcher> fetcher(fetcherPointer);
    Log(3) << "BuildManager::BuildManager: source_filename=" << sourceFileName << "\n";

    std::vector<std::string> candidates;
    if (sourceFileName.empty())
        candidates = {"products.inf3", "versions.inf3"};
    else
        candidates = {sourceFileName};
    std::string listPath;
    std::string failures;
    bool fetched = false;
    for (const std::string& candidate : candidates) {
        try {
            listPath = fetcher->getFile(candidate, "");
            fetched = true;
            break;
        } catch (const error& e) {
            // A stopped fetch is no missing file: the next candidate would only be fetched anew.
            rethrowIfStopped();
            failures += "Can't process " + candidate + ": " + e.text() + "\n";
        }
    }
    if (!fetched) {
        // The English sentence leaves the files to the reasons after its colon; a sentence
        // with a place for them names the files tried there.
        const std::pair<std::string, std::string> around = Messages::aroundValue("err_read_prodsinfo");
        // With both default files tried, this becomes "products.inf3, versions.inf3".
        std::string names;
        if (!around.second.empty())
            for (const std::string& candidate : candidates) names += (names.empty() ? "" : ", ") + candidate;
        throw error(1, 1, 1, 2) << around.first << names << around.second << ": " << failures;
    }

    try {
        std::vector<VendorEntry> products;
        std::vector<VendorEntry> addonEntries;
        {
            // The document lives only in this inner block, and `root` and `kind` point into it.
            // What the loops after the block need has therefore been copied into the entries.
            tinybind::Document list(listPath);
            TiXmlElement* root = list.rootElement("");
            const std::string& kind = root->ValueStr();
            if (kind == "vendors") {
                RequiredVersion::check_required_VN_version(*root);
                products = parseVendors(root, addonEntries);
            } else if (kind == "product") {
                RequiredVersion::check_required_VN_version(*root);
                // The list is itself a description: it is fetched again under its own name.
                VendorEntry entry;
                entry.id = attributeOf(root, "id");
                entry.name = attributeOf(root, "name");
                entry.reference = fileops::basename(listPath);
                products.push_back(entry);
            } else if (kind == "build") {
                // Adds its release directly and leaves both entry lists empty, so the two loops
                // below have nothing to do.
                loadSingleBuild(listPath);
            } else {
                throw error(1, 1, 1, 3) << "Unsupported config file";
            }
        }
        for (const VendorEntry& entry : products) parseProduct(entry, fetcher->getFile(entry.reference, ""));
        // The fetch runs outside parseAddon's try block: an exception from it ends the
        // construction, while a fault in the description's content is logged there.
        for (const VendorEntry& entry : addonEntries) parseAddon(entry, fetcher->getFile(entry.reference, ""));
    } catch (const tinybind::err& e) {
        // Also for an XML fault inside a product description: the list is what the user named.
        throw error(1, 1, 1, 2) << "Can't parse " << listPath << ": " << e.message;
    }
}

BuildManager::~BuildManager() {}

// Sorts the entries of all vendors into two lists in document order: products are returned,
// add-ons go to `addonEntries`, so that the constructor can read the products first. Other element
// kinds are passed over without a message.
std::vector<BuildManager::VendorEntry> BuildManager::parseVendors(TiXmlElement* root,
                                                                  std::vector<VendorEntry>& addonEntries) {
    std::vector<VendorEntry> products;
    for (tinybind::Element vendor : tinybind::Element(root).children("vendor")) {
        for (tinybind::Element child : vendor.requiredChild("products").children("")) {
            const std::string& kind = child.element->ValueStr();
            if (kind != "product" && kind != "addon" && kind != "lazy_addon") continue;
            VendorEntry entry;
            entry.id = child.attribute("id");
            entry.name = child.attribute("name");
            entry.reference = child.attribute("reference");
            if (kind == "product") {
                parseIncompatibleWith(child.element, entry);
                products.push_back(entry);
            } else {
                entry.lazy = kind == "lazy_addon";
                addonEntries.push_back(entry);
            }
        }
    }
    return products;
}

// The ids come from the product list, not from the product's own description, and are kept as
// written, with no check that the catalogue has such a product.
void BuildManager::parseIncompatibleWith(TiXmlElement* product, VendorEntry& entry) {
    for (tinybind::Element other : tinybind::Element(product).children("incompatible_with"))
        entry.incompatible.push_back(other.requiredAttribute("prod_id"));
}

// Makes one product, one release and one build from a single build description. The objects are
// created from the outside in, because the release takes the product and the build takes the
// release as constructor arguments.
void BuildManager::loadSingleBuild(const std::string& path) {
    const BuildInfFile description(path, fileops::basename(path));

    std::string name = description.product_id;
    // Only the display name changes: the product keeps its id, so a lookup still needs "tarnix"
    // although the name reads "Tarnix". Any other id serves as its own name.
    if (name == "tarnix")
        name = "Tarnix";
    else if (name == "mardell")
        name = "Mardell";
    else if (name == "vemdo")
        name = "VEMDO";

    auto product = std::make_shared<Product>(description.product_id, name, description.product_keypackages);
    product->upgradeCodes = description.upgrade_codes;
    product->productCodes = description.product_codes;
    auto release = std::make_shared<Release>(product, description.release_id, description.release_name,
                                             description.release_version, description.upgrade_allowed_from);
    release->addBuild(std::make_shared<Build>(release, description.os_name, description.os_vendor,
                                              description.os_version, description.os_arch,
                                              description.os_release_name, description.environment,
                                              fileops::basename(path), description.deprecated));
    releases.push_back(release);
}

// The const covers the lists, not what they point to: a visitor may change the objects it is
// given. An add-on's own builds are not passed to visitBuild; a visitor has to reach them through
// the add-on.
void BuildManager::visit(Visitor& visitor) const {
    for (const std::shared_ptr<Release>& release : releases) {
        visitor.visitRelease(release);
        for (const std::shared_ptr<Build>& build : release->builds) visitor.visitBuild(*build);
        visitor.leaveRelease(release);
    }
    for (const std::shared_ptr<Addon>& addon : addons) visitor.visitAddon(*addon);
}

void BuildManager::checkInstallationState(Repository* rep) {
    for (const std::shared_ptr<Release>& release : releases) release->check_installation_state(rep);
}

// Works in two passes, and needs checkInstallationState to have run. The first leaves only actual
// releases, so the conflict search starts from those and marks only those.
void BuildManager::removeNotActualReleases() {
    Log(3) << "DEBUG: Removing not actual releases...\n";
    releases.erase(std::remove_if(releases.begin(), releases.end(),
                                  [](const std::shared_ptr<Release>& r) { return !r->is_actual(); }),
                   releases.end());
    to_remove conflicting(*this);
    visit(conflicting);
    // std::remove_if takes its predicate by value; the reference wrapper keeps it from copying
    // both sets.
    releases.erase(std::remove_if(releases.begin(), releases.end(), std::cref(conflicting)), releases.end());
    Log(3) << "DEBUG: Removing not actual releases: done\n";
}

// A release that is not actual is skipped even if it reports a version; the first actual one with
// a version decides.
std::string BuildManager::getInstalledVersion(const std::string& productId) const {
    for (const std::shared_ptr<Release>& release : releases)
        if (productIdOf(*release) == productId && release->is_actual() && !release->getInstalledVersion().empty())
            return release->getInstalledVersion();
    return std::string();
}

std::string BuildManager::getInstalledReleaseId(const std::string& productId) const {
    for (const std::shared_ptr<Release>& release : releases)
        if (productIdOf(*release) == productId && release->is_installed()) return release->id;
    return std::string();
}

std::string BuildManager::getInstalledReleaseVersion(const std::string& productId) const {
    // The id alone is not enough for the second scan, since another product may use the same
    // release id.
    const std::string id = getInstalledReleaseId(productId);
    if (id.empty()) return std::string();
    for (const std::shared_ptr<Release>& release : releases)
        if (productIdOf(*release) == productId && release->id == id) return release->version.getVersion();
    return std::string();
}

std::string BuildManager::getLatestReleaseId(const std::string& productId) const {
    Version best("0");
    std::string latest;
    for (const std::shared_ptr<Release>& release : releases) {
        if (productIdOf(*release) != productId) continue;
        // The comparison is strict, so a tie keeps the earlier release: versions 1.0, 2.0, 2.0
        // give the id of the second.
        if (best.getVersion().empty() || release->version > best) {
            latest = release->id;
            best = release->version;
        }
    }
    return latest;
}

// Releases read from one description share one Product object, so the first match stands for the
// others.
std::shared_ptr<Product> BuildManager::getProduct(const std::string& productId) const {
    for (const std::shared_ptr<Release>& release : releases)
        if (productIdOf(*release) == productId) return release->product;
    return nullptr;
}

bool BuildManager::hasProduct(const std::string& productId) const {
    for (const std::shared_ptr<Release>& release : releases)
        if (productIdOf(*release) == productId && release->selected) return true;
    return false;
}

std::shared_ptr<Release> BuildManager::findRelease(const std::string& releaseId) const {
    for (const std::shared_ptr<Release>& release : releases)
        if (release->id == releaseId) return release;
    return nullptr;
}

// Rewrites the flag of each release in scope as it goes: with releases R1 and R2, choosing R2
// clears R1 and sets R2. An empty product id puts the whole catalogue in scope, so choices in
// other products are cleared too. An unknown release id is reported after the scan, when the
// earlier selection in scope is already cleared.
void BuildManager::selectRelease(const std::string& productId, const std::string& releaseId) {
    bool productFound = false;
    bool releaseFound = false;
    for (const std::shared_ptr<Release>& release : releases) {
        if (!productId.empty() && productIdOf(*release) != productId) continue;
        productFound = true;
        release->selected = release->id == releaseId;
        releaseFound = releaseFound || release->selected;
    }
    if (!productFound) throw error(2, 1, 1, 2) << Messages::fill("err_no_product_id", productId);
    if (!releaseFound) {
        // A release sought in every product has no product to name.
        if (productId.empty()) throw error(2, 1, 1, 2) << Messages::fill("err_no_release_id_any", releaseId);
        throw error(2, 1, 1, 2) << boost::format(Messages::getMessage("err_no_release_id")) % releaseId % productId;
    }
}

void BuildManager::deselectAll() {
    for (const std::shared_ptr<Release>& release : releases) release->selected = false;
}

// An unknown product id is not an error here, in contrast to selectRelease: nothing changes.
void BuildManager::deselectProduct(const std::string& productId) {
    for (const std::shared_ptr<Release>& release : releases)
        if (productIdOf(*release) == productId) release->selected = false;
}

// The ids come in catalogue order without their products; an id selected in two products appears
// twice.
std::vector<std::string> BuildManager::getSelectedReleaseIds() const {
    std::vector<std::string> ids;
    for (const std::shared_ptr<Release>& release : releases)
        if (release->selected) ids.push_back(release->id);
    return ids;
}
