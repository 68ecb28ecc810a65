// Reading patch descriptions into the patch manager.
#include <memory>
#include <sstream>
#include <string>

#include <boost/format.hpp>
#include <tinyxml.h>

#include "MUEntityFile.h"
#include "MUPatch.h"
#include "MicroUpdateManager.h"
#include "catalogue/Build.h"
#include "catalogue/Product.h"
#include "catalogue/Release.h"
#include "common/Log.h"
#include "common/Messages.h"
#include "common/TerminationState.h"
#include "common/error.h"
#include "common/fileops.h"
#include "common/tinybind.h"
#include "settings/SourceUrl.h"
#include "sources/FileFetcher.h"

namespace {

// Raised internal errors carry this text, the same one MicroUpdateManager.cpp passes, so both
// halves of the class report under one name.
const char* const microUpdateManagerReadersSourceName = "MicroUpdateManager";
// Shared by two checks: a patch element without a package child, and a patch that is already gone
// when a file item is to be added to it.
const int lineNoPackage = 262;
// Shared by loadBuildPatches() for an expired build and by match_product() for a build without a
// release or product.
const int lineNoBuild = 231;

// The directory of a description path with its "/"; "/" for a path without one.
std::string basePathOf(const std::string& path) {
    // The slash is kept because item names are appended directly: "u/mu/list.xml" gives "u/mu/",
    // and the item "bin/tool" then becomes "u/mu/bin/tool".
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return "/";
    return path.substr(0, slash + 1);
}

// A missing attribute and an empty one look the same to the callers. The null test is needed
// because a std::string must not be built from a null pointer.
std::string attribute(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? value : std::string();
}

// Only the exact text "true" sets a permission bit.
int bit(const TiXmlElement* element, const char* name, int value) {
    return attribute(element, name) == "true" ? value : 0;
}

}  // namespace

std::string element_location(const TiXmlElement* element) {
    return " (line " + std::to_string(element->Row()) + " column " + std::to_string(element->Column()) + ")";
}

void MicroUpdateManager::loadBuildPatches(const std::weak_ptr<Build>& build) {
    const std::shared_ptr<Build> alive = build.lock();
    if (!alive) throw internalError(microUpdateManagerReadersSourceName, lineNoBuild);
    // A description whose failure parseUrl() only logs does not keep the following ones from being
    // read; an exception that leaves parseUrl() ends the loop.
    for (const std::string& path : alive->patches) parseUrl(build, path);
}

void MicroUpdateManager::parseUrl(const std::weak_ptr<Build>& build, const std::string& path) {
    Log(3) << "MicroUpdateManager::parseUrl: " << path << "\n";
    try {
        // No MD5 is known for a description: it is fetched anew on every call.
        const std::string local = checked_pointer<FileFetcher>(fetcher)->getFile(path, "");
        // XML errors (tinybind::err) are not `error`s: they leave for the build loader, which
        // names no file.
        std::unique_ptr<tinybind::Document> read;
        try {
            read.reset(new tinybind::Document(local));
        } catch (const tinybind::parse_err& e) {
            throw tinybind::namingFile(e, local);
        }
        // `read` keeps the document alive until the outer try block ends; the element pointers
        // used below point into it.
        tinybind::Document& document = *read;
        TiXmlElement* root = document.rootElement("patches");
        for (TiXmlElement* product = root->FirstChildElement("product"); product;
             product = product->NextSiblingElement("product")) {
            std::string id;
            std::string version;
            if (!match_product(product, build, id, version)) {
                std::ostringstream buildText;
                buildText << *build.lock();
                Log(2) << "Skipping the patch " << path << " because it is incompatible with " << buildText.str()
                       << "\n";
                // The rest of the file is foreign too; what earlier elements added stays as read.
                return;
            }
            for (TiXmlElement* element = product->FirstChildElement("patch"); element;
                 element = element->NextSiblingElement("patch")) {
                // Id and version are the texts of the product element, which also key the entry
                // below, so the check in accept() that a patch belongs to its entry holds. An
                // empty patch version makes the constructor raise.
                auto patch = std::make_shared<MUPatch>(id, version, attribute(element, "version"),
                                                       attribute(element, "timestamp"));
                // The items are read before the insertion, so a patch that fails halfway never
                // reaches `products`, while patches completed earlier in the file stay.
                parse_patch(patch, element, basePathOf(path));
                // A patch of a version already there leaves the entry as it is.
                findOrAddProduct(id, version).patches.insert(patch);
            }
        }
    } catch (const error& e) {
        // A description that a stop cut short is no broken description: the run ends here.
        rethrowIfStopped();
        Log(0) << "Unable to process patch config: " << path << ": " << e.text() << "\n";
    }
    // Reached after a logged failure too, so the patches read before it are also reduced to the
    // newest.
    keepNewestPatches();
}

// Both output texts are set before any check, also when the result is false. False means a foreign
// product or release version; a build that is gone or has no release or product raises instead.
bool MicroUpdateManager::match_product(TiXmlElement* product, const std::weak_ptr<Build>& build, std::string& id,
                                       std::string& version) const {
    id = attribute(product, "id");
    version = attribute(product, "version");
    const std::shared_ptr<Build> alive = build.lock();
    const std::shared_ptr<Release> release = alive ? alive->getParent() : nullptr;
    if (!release || !release->product) throw internalError(microUpdateManagerReadersSourceName, lineNoBuild);
    if (id != release->product->id) return false;
    // Compared as versions, not as texts, by the same test accept() later makes against the loaded
    // component's release.
    return Version(version) == release->version;
}

void MicroUpdateManager::parse_patch(const std::weak_ptr<MUPatch>& patch, TiXmlElement* element,
                                     const std::string& basePath) const {
    TiXmlElement* package = element->FirstChildElement("package");
    if (!package) throw internalError(microUpdateManagerReadersSourceName, lineNoPackage);
    // Only elements are visited, so XML comments and text between the items are skipped. Items
    // join the patch in file order.
    for (TiXmlElement* item = package->FirstChildElement(); item; item = item->NextSiblingElement()) {
        const std::string location = element_location(item);
        try {
            const std::string type = item->ValueStr();
            if (type == "file") {
                parse_file_entity(patch, item, basePath);
            } else if (type == "action" || type == "script" || type == "set_permissions") {
                throw error(1, 1, 1, 3) << "stub: not implemented";
            } else {
                throw error(1, 1, 1, 3) << "Unsupported item type: " << type << " " << location;
            }
        } catch (error& e) {
            // Caught by reference, so the added position goes into the very error that `throw;`
            // passes on to parseUrl().
            e.qualify(1, 1, 1, 3) << "Failed to parse the patch file at " << location;
            throw;
        } catch (...) {
            // Other exception types become an `error` here, since that is the only type parseUrl()
            // logs and survives; their own text is lost.
            throw error(1, 1, 1, 3) << "Failed to parse the patch file at " << location;
        }
    }
}

void MicroUpdateManager::parse_file_entity(const std::weak_ptr<MUPatch>& patch, TiXmlElement* element,
                                           const std::string& basePath) const {
    const std::string md5 = attribute(element, "md5");
    // A missing attribute reads as empty and ends here too. Only emptiness is tested, not the form
    // of the sum.
    if (md5.empty())
        throw error(1, 1, 1, 3) << "parse error: attribute 'md5' is empty at " << element_location(element);
    const std::string name = attribute(element, "name");
    const std::string target = attribute(element, "target");
    // Both names come from the network and the file is replaced as root: the replacement must
    // come from the source's directory, and the target must be the very file it names.
    if (fileops::hasParentComponent(name))
        throw error(1, 1, 1, 3) << boost::format(Messages::getMessage("err_misfile")) % (basePath + name);
    // "opt/app/x" fails the first test and "/opt/../etc/x" the second.
    if (!isAbsolutePath(target) || fileops::hasParentComponent(target))
        throw error(1, 1, 1, 3) << "parse error: attribute 'target' is not an absolute path without '..' at "
                                << element_location(element);
    auto file = std::make_shared<MUEntityFile>(fetcher, basePath + name, target, md5);
    Log(3) << "DEBUG: parse_file_entity: " << name << "\n";
    // The element is optional: without it setPermissions() is not called for this file.
    if (TiXmlElement* permissions = element->FirstChildElement("permissions"))
        parse_unix_permissions(*file, permissions);
    // parseUrl() holds the patch during the whole parse, so the lock succeeds on that path. Adding
    // comes last, so a file with faulty permissions is never added.
    std::shared_ptr<MUPatch> owner = patch.lock();
    if (!owner) throw internalError(microUpdateManagerReadersSourceName, lineNoPackage);
    owner->addItem(file);
}

// Collects the mode bit by bit; user, group and others must all be present, or an error leaves
// before the file is changed. Example: read, write and exec for the user give 0700, read and exec
// for the group 050, and for others 05, together 0755.
void MicroUpdateManager::parse_unix_permissions(MUEntityFile& file, TiXmlElement* permissions) {
    int mode = bit(permissions, "sticky", 01000);
    const TiXmlElement* user = permissions->FirstChildElement("user");
    if (!user)
        throw error(1, 1, 1, 3) << "incorrect access permissions are defined for the file: no user is specified at "
                                << element_location(permissions);
    const std::string owner = attribute(user, "name");
    mode |= bit(user, "read", 0400) | bit(user, "write", 0200) | bit(user, "exec", 0100) | bit(user, "suid", 04000);
    const TiXmlElement* group = permissions->FirstChildElement("group");
    if (!group)
        throw error(1, 1, 1, 3) << "incorrect access permissions are defined for the file: "
                                << "no group is specified at " << element_location(permissions);
    const std::string groupName = attribute(group, "name");
    // On the group element the attribute "suid" sets 02000, the set-group-ID bit, whereas on the
    // user element it sets 04000.
    mode |= bit(group, "read", 040) | bit(group, "write", 020) | bit(group, "exec", 010) | bit(group, "suid", 02000);
    const TiXmlElement* others = permissions->FirstChildElement("others");
    if (!others)
        throw error(1, 1, 1, 3) << "incorrect file access permissions for all other users at "
                                << element_location(permissions);
    mode |= bit(others, "read", 04) | bit(others, "write", 02) | bit(others, "exec", 01);
    std::ostringstream octal;
    // The log shows 0755 as "755"; without std::oct it would read 493.
    octal << std::oct << mode;
    Log(3) << "DEBUG: parse_unix_permissions: mode=" << octal.str() << "\n";
    file.setPermissions(owner, groupName, mode);
}

// Matches the exact texts, so two spellings of an equal version get separate entries. The returned
// reference stays valid when later entries are added, because `products` is a list.
MicroUpdateManager::ProductPatches& MicroUpdateManager::findOrAddProduct(const std::string& id,
                                                                         const std::string& version) {
    for (ProductPatches& entry : products)
        if (entry.id == id && entry.version == version) return entry;
    products.push_back(ProductPatches{id, version, PatchSet()});
    return products.back();
}

// The set is sorted by ascending version, so its last element is the newest: versions 1, 2 and 3
// leave only 3. The size test also keeps std::prev() away from an empty set, where it would be
// undefined.
void MicroUpdateManager::keepNewestPatches() {
    for (ProductPatches& entry : products)
        if (entry.patches.size() > 1) entry.patches.erase(entry.patches.begin(), std::prev(entry.patches.end()));
}
