/*
 * Walks and edits the run's component tree and works out from it what to select, install, remove
 * and report. visit() passes the nodes to a visitor in tree order, and the list builders are small
 * local visitors that gather from the components as they pass. Edits search the tree for a group
 * by address and put in the owner that the arena holds, so tree and arena share one owner. The
 * tree must be filled before a base component is asked for, the selection made before the lists
 * are built, and disk usage added before it is checked.
 */
#include "ComponentManager.h"

#include <boost/format.hpp>
#include <cstring>
#include <set>
#include <sstream>

#include "../catalogue/Build.h"
#include "../catalogue/ProductsProgress.h"
#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/error.h"
#include "../common/fileops.h"
#include "../common/utils.h"
#include "../packages/Package.h"
#include "../packages/RPMPackage.h"
#include "../packages/Repository.h"
#include "../packages/ConfiguratorBase.h"
#include "../packages/internString.h"
#include "VnComponent.h"
#include "VnRadioGroup.h"
#include "VnSubGroup.h"

namespace {

const char* const componentManagerSourceName = "ComponentManager";
const int lineNoBaseComponent = 78;
const int lineNotInArena = 590;
const int lineUnknownNode = 682;
const int lineUnknownSelectNode = 803;

// An address as the stream writes a pointer.
std::string addressOf(const void* p) {
    std::ostringstream text;
    text << p;
    return text.str();
}

// Goes down through sub-groups only. A radio group is recorded but not entered, since its members
// are components and not further groups. A null node fails both casts and is passed over.
void collectRadioGroups(const ComponentManager::NodeList& list, std::set<const VnRadioGroup*>& groups) noexcept {
    for (const std::shared_ptr<VnCompNode>& node : list) {
        if (VnRadioGroup* group = dynamic_cast<VnRadioGroup*>(node.get()))
            groups.insert(group);
        else if (VnSubGroup* sub = dynamic_cast<VnSubGroup*>(node.get()))
            collectRadioGroups(sub->children, groups);
    }
}

}  // namespace

ComponentManager::Visitor::~Visitor() = default;

ComponentManager::ComponentManager() : components(std::make_shared<ComponentArena>()) {}

// Components keep a plain link to their radio group. The groups go with the tree, while the
// components may live on in the arena: no link may point at a group that is gone, also not
// the link of a member that left the group's list without clearing it. Only the arena's
// components are touched: they are the ones known to be alive here.
ComponentManager::~ComponentManager() {
    try {
        std::set<const VnRadioGroup*> groups;
        collectRadioGroups(nodes, groups);
        if (groups.empty()) return;
        // The link is compared as an address and not followed, so it does no harm if its group is
        // already gone. A component without a group has a null link, which is never in the set.
        for (const std::shared_ptr<VnComponent>& component : components->components())
            if (groups.count(component->getRadioGroup())) component->setRadioGroup(nullptr);
    } catch (...) {
        // Only the set can fail (memory); the links are then left as they are.
    }
}

void ComponentManager::visit(Visitor& visitor) const {
    // A copy: the nodes stay alive, and the loop valid, whatever the visitor does to the list.
    const NodeList list = nodes;
    for (const std::shared_ptr<VnCompNode>& node : list) visitNode(visitor, node);
}

// `node` is held by value: the node lives through its own visit even if the visitor drops
// the tree's owner meanwhile.
void ComponentManager::visitNode(Visitor& visitor, std::shared_ptr<VnCompNode> node) const {
    if (VnComponent* component = dynamic_cast<VnComponent*>(node.get())) {
        visitor.visit(component);
        return;
    }
    if (VnRadioGroup* group = dynamic_cast<VnRadioGroup*>(node.get())) {
        visitor.enterRadioGroup(group);
        // Read only now: entering may shrink the group.
        const std::vector<VnComponent*> members = group->members;
        // The members are plain pointers, which the arena keeps alive. A member that an earlier
        // visit took out of the group is still visited, because the loop runs over the copy.
        for (VnComponent* member : members) visitor.visit(member);
        visitor.leaveRadioGroup(group);
        return;
    }
    if (VnSubGroup* sub = dynamic_cast<VnSubGroup*>(node.get())) {
        visitor.enterSubGroup(sub);
        const NodeList children = sub->children;
        for (const std::shared_ptr<VnCompNode>& child : children) visitNode(visitor, child);
        visitor.leaveSubGroup(sub);
        return;
    }
    // A null node ends here too, since it fails all three casts just as a node of an unknown kind
    // does.
    throw internalError(componentManagerSourceName, lineUnknownNode);
}

// Searches depth first and edits the list that directly holds the group: a component takes its
// place, a null component erases the entry. Success is reported by throwing done, which leaves all
// levels of the recursion at once, before a loop can go on over a changed list. A normal return
// means that the group is neither in this list nor below it.
void ComponentManager::find_and_edit(NodeList& list, VnGroup* group, VnComponent* component) {
    const VnCompNode* wanted = group;
    for (size_t i = 0; i < list.size(); ++i) {
        VnCompNode* node = list[i].get();
        if (node && node == wanted && dynamic_cast<VnGroup*>(node)) {
            if (component) {
                // The tree shares the arena's owner; a second owner made from the plain
                // pointer would free the component twice.
                std::shared_ptr<VnComponent> owner = components->ownerOf(component);
                // Checked before anything is changed, so the tree stays as it was when the arena
                // does not know the component. The callers catch only done and let this error
                // through.
                if (!owner) throw internalError(componentManagerSourceName, lineNotInArena);
                // Logged before the replacement, because the group's name can no longer be read
                // once its last owner is gone.
                Log(3) << "DEBUG: find_and_edit: replace " + group->name + " (" + addressOf(group) + ") with " +
                              component->name + " (" + addressOf(component) + ")"
                       << "\n";
                // The component may be a member of the very group it replaces; a link kept here
                // could then point at a destroyed group.
                component->setRadioGroup(nullptr);
                // The group may go here.
                list[i] = owner;
                for (size_t j = 0; j < list.size(); ++j) {
                    if (dynamic_cast<VnGroup*>(list[j].get())) {
                        std::swap(list[i], list[j]);
                        break;
                    }
                }
            } else {
                Log(3) << "DEBUG: find_and_edit: erase " + addressOf(group) << "\n";
                list.erase(list.begin() + static_cast<NodeList::difference_type>(i));
            }
            throw done();
        }
        if (VnSubGroup* sub = dynamic_cast<VnSubGroup*>(node)) find_and_edit(sub->children, group, component);
    }
}

// The kind of edit depends on the component alone, so passing null here erases the group. A group
// that is not in the tree is logged and nothing changes.
void ComponentManager::edit_components_tree_replace(VnGroup* group, VnComponent* component) {
    try {
        find_and_edit(nodes, group, component);
    } catch (const done&) {
        return;
    }
    Log(3) << "DEBUG: edit_components_tree_replace: " + addressOf(group) + " not found!\n";
}

// The erased entry may have been the last owner, so after a successful call the group pointer is
// good only if the caller holds an owner of its own.
void ComponentManager::edit_components_tree_remove(VnGroup* group) {
    try {
        find_and_edit(nodes, group, nullptr);
    } catch (const done&) {
        return;
    }
    Log(3) << "DEBUG: edit_components_tree_remove: " + addressOf(group) + " not found!\n";
}

// A path seen for the first time starts at 0, so 300 and then 200 for one path make 500. The text
// of the path is the key: two spellings of a directory are two entries.
void ComponentManager::addDiskUsage(const std::string& path, int64_t kib) { diskUsage[path] += kib; }

// Keeps two failures apart: an empty tree gives the message meant for the user, while a filled
// tree with no matching component at its top level is an internal error. findBaseComponent()
// returns null in both cases.
VnComponent* ComponentManager::getBaseComponent(const std::string& productId) {
    if (nodes.empty()) throw error(3, 1, 1, 3) << Messages::getMessage("err_binf3_nocomps2");
    if (VnComponent* component = findBaseComponent(productId)) return component;
    throw internalError(componentManagerSourceName, lineNoBaseComponent);
}

// Looks at the top level only, in two passes, so that the name "base" wins over position: "docs"
// followed by "base" gives "base", while "docs" followed by "tools" gives "docs". An empty product
// id matches every product. Components inside groups are not considered.
VnComponent* ComponentManager::findBaseComponent(const std::string& productId) const {
    for (const std::shared_ptr<VnCompNode>& node : nodes) {
        VnComponent* component = dynamic_cast<VnComponent*>(node.get());
        if (!component) continue;
        if (!productId.empty() && component->getProductId() != productId) continue;
        if (component->name == "base") return component;
    }
    for (const std::shared_ptr<VnCompNode>& node : nodes) {
        VnComponent* component = dynamic_cast<VnComponent*>(node.get());
        if (!component) continue;
        if (productId.empty() || component->getProductId() == productId) return component;
    }
    return nullptr;
}

void ComponentManager::selectBaseComponent() {
    getBaseComponent("")->setSelected(true);
    getBaseComponent("")->forceSelect();
}

// Applies one selection to a range of nodes, limited to one product unless the id is empty. A
// sub-group is followed to its children, whereas a radio group passes the change on to its current
// member alone.
void ComponentManager::selectAll(NodeList::const_iterator first, NodeList::const_iterator last, bool select,
                                 const std::string& productId) {
    for (; first != last; ++first) {
        VnCompNode* node = first->get();
        if (!node) throw internalError(componentManagerSourceName, lineUnknownSelectNode);
        if (!productId.empty() && node->getProductId() != productId) continue;

        VnComponent* target = nullptr;
        if (VnSubGroup* sub = dynamic_cast<VnSubGroup*>(node)) {
            // The product was settled by the sub-group itself, so its children are taken with an
            // empty id and none is filtered out by its own product.
            selectAll(sub->children.begin(), sub->children.end(), select, "");
            continue;
        } else if (VnRadioGroup* group = dynamic_cast<VnRadioGroup*>(node)) {
            target = group->getCurrentMember();
        } else if (VnComponent* component = dynamic_cast<VnComponent*>(node)) {
            if (component->legacy) continue;
            target = component;
        } else {
            throw internalError(componentManagerSourceName, lineUnknownSelectNode);
        }

        if (target->getStatus() == 4) continue;
        // Selecting has no further condition, but a required component is left alone when the call
        // deselects.
        if (select || !target->isRequired()) target->setSelected(select);
    }
}

// --- What to install and remove

namespace {

// The result lists are short; the first package of a name decides, searched from the start.
bool listsName(const std::vector<const Package*>& list, const std::string& name) {
    for (const Package* p : list)
        if (name == p->getName()) return true;
    return false;
}

// Whether the installed package is of the same version as `offered` or newer.
bool sameOrNewer(const Package& installed, const Package& offered) {
    // With 2.1 installed, an offered 2.0 or 2.1 gives true and 2.2 gives false. Both packages must
    // have a version, as the pointers are followed untested.
    const Version& a = *installed.getVersion();
    const Version& b = *offered.getVersion();
    return a == b || a > b;
}

// Registers a scheduled package with the run's progress table, when one lives, under the
// release of the component's build.
void registerProgress(const VnComponent& component, const Package& package) {
    // Without a live progress table this does nothing, so the package lists can be built outside a
    // run that shows progress.
    if (ProductsProgress* progress = ProductsProgress::instance())
        progress->add_product_package(component.getBuild()->getParent(), package.getName());
}

// The closing line of both package walks: the whole list, the caller's entries included.
void logPackageList(const char* head, const std::vector<const Package*>& list) {
    Log log(2);
    log << head;
    for (const Package* p : list) log << *p << " ";
    if (list.empty()) log << "(empty)";
    log << "\n ----------------" << "\n";
}

}  // namespace

// The packages of the description serve only as keys: what goes into the result is the
// repository's package of the same name, version and architecture. When one is missing the error
// ends the walk, and the entries added before it stay in the result.
void ComponentManager::addComponentPackages(VnComponent* component, const std::vector<Package*>& packages,
                                            Repository& repository, std::vector<const Package*>& result) {
    for (Package* p : packages) {
        Package* r = repository.findPackage(p->getName(), *p->getVersion(), p->getArch());
        if (!r) {
            Log(1) << "Package " << *p << " from inf3 file not found in build headers (hdr.gz) file.\n";
            throw error(1, 1, 1, 3) << (boost::format(Messages::getMessage("err_misheaders")) % ".inf3" % ".hdr.gz");
        }
        // Only the name counts, so another version or architecture of a listed package is dropped,
        // even if the caller put the first one there. This also keeps a package shared by two
        // components from being registered twice.
        if (listsName(result, r->getName())) continue;

        Package* installed = repository.getInstalledPackage(r->getName());
        // A port named in the options is built again even over the same version.
        if (installed && component->getPortOptions().count(r->getFileName()) == 0 && sameOrNewer(*installed, *r)) {
            Log(1) << "  skip package '" << *r << "'" << " from component " + component->name +
                          " - there is same or newer version of this package is installed (in system "
                   << *installed << ")" << "\n";
            continue;
        }
        if (installed && dynamic_cast<const RPMPackage*>(r)) {
            const char* from = installed->getArch();
            const char* to = r->getArch();
            // Warns about a change within the "i" family, such as i586 to i686; x86_64 to i686
            // gives no warning. The tests of the first characters leave out empty architectures.
            // The package is scheduled either way.
            if (from[0] && to[0] && std::strcmp(from, to) != 0 && from[0] == 'i' && to[0] == 'i')
                Log(1) << "Warning: The package architecture will be changed during upgrade: Trying to upgrade "
                       << *installed << " to " << *r << "\n";
        }
        result.push_back(r);
        Log(3) << "  Scheduling the following package for installation: " + r->getFileName() + "\n";
        registerProgress(*component, *r);
    }
}

// Appends to the caller's list, and entries already in it block packages of the same name. For
// each selected component its own packages come first, then its key packages where needed, so a
// key that those packages already cover is not looked up.
void ComponentManager::getPackagesToInstall(std::vector<const Package*>& result, Repository* repository,
                                            checked_pointer<SystemSpecificConfigurator> configurator) {
    class PackagesToInstall : public Visitor {
    public:
        PackagesToInstall(std::vector<const Package*>& result, Repository* repository,
                          checked_pointer<SystemSpecificConfigurator> configurator)
            : result(result), repository(repository), configurator(configurator) {}

        void visit(VnComponent* c) override {
            if (!c->isSelected()) return;
            Log(3) << "Get packages to installation from selected component " + c->name + "\n";
            addComponentPackages(c, c->packages, *repository, result);
            // The key packages are left out when there are none, or when the component has
            // packages and isPkg() holds. A component without packages goes on to its keys
            // whatever isPkg() says.
            if (c->keyPackages.empty() || (!c->packages.empty() && c->isPkg())) return;
            // Only the first set: it names what the component stands for.
            for (const std::string& key : c->keyPackages.front()) addKeyPackage(c, key);
        }

    private:
        void addKeyPackage(VnComponent* c, const std::string& key) {
            // The key may carry a path while the list is searched by package name, so only its
            // base name is compared.
            if (listsName(result, fileops::basename(key))) return;
            Package* found = c->findKeyPackage(key, repository.get(), configurator);
            if (!found) {
                // A missing key package costs a warning and the walk goes on, unlike a missing
                // package of the description, which throws.
                Log(1) << "Warning: key package " + key + " is not available\n";
                return;
            }
            Package* r = repository->findPackage(found->getName(), *found->getVersion(), found->getArch());
            // The repository's own entry is preferred; if it has none of that name, version and
            // architecture, the package found for the key is used itself.
            if (!r) r = found;
            Package* installed = repository->getInstalledPackage(r->getName());
            // Port options play no part here: an installed package of the same or a newer version
            // always rules the key package out.
            if (installed && sameOrNewer(*installed, *r)) {
                Log(2) << "  skip  keypackage '" << *r << "'" << " from component " + c->name +
                              " - there is same or newer version of this package is installed (in system "
                       << *installed << ")" << "\n";
                return;
            }
            result.push_back(r);
            Log(3) << "  add package from keypackage to install list: " + r->getFileName() + "\n";
            registerProgress(*c, *r);
        }

        std::vector<const Package*>& result;
        checked_pointer<Repository> repository;
        checked_pointer<SystemSpecificConfigurator> configurator;
    } v(result, repository, configurator);

    Log(2) << "\nGetting packages to installation list:" << "\n";
    visit(v);
    logPackageList("Following packages will be installed: ", result);
}

// Follows the same rules as the main list through addComponentPackages(), but reads the
// bootstrapper packages and ignores key packages. Names already in the caller's list are skipped
// here too.
void ComponentManager::getBootstrapperPackagesToInstall(std::vector<const Package*>& result,
                                                        Repository* repository) {
    class PackagesToInstall : public Visitor {
    public:
        PackagesToInstall(std::vector<const Package*>& result, Repository* repository)
            : result(result), repository(repository) {}

        void visit(VnComponent* c) override {
            if (!c->isSelected()) return;
            Log(3) << "Get bootstrapper packages to installation from selected component " + c->name + "\n";
            addComponentPackages(c, c->bootstrapperPackages, *repository, result);
        }

    private:
        std::vector<const Package*>& result;
        checked_pointer<Repository> repository;
    } v(result, repository);

    Log(2) << "\nGetting bootstrapper packages to installation list:" << "\n";
    visit(v);
    logPackageList("Following bootstrapper packages will be installed: ", result);
}

// Returns names in tree order and keeps only those installed now. A name listed by two selected
// components appears twice.
std::vector<std::string> ComponentManager::getPackagesToRemove(Repository* repository) {
    class Collector : public Visitor {
    public:
        explicit Collector(Repository* repository) : repository(repository) {}
        void visit(VnComponent* c) override {
            if (!c->isSelected()) return;
            for (const std::string& name : c->rmpackages)
                if (repository->getInstalledPackage(internString(name.c_str()))) names.push_back(name);
        }
        std::vector<std::string> names;
        checked_pointer<Repository> repository;
    } v(repository);
    visit(v);
    return v.names;
}

// Gathering in a set drops templates shared by several components and returns the names sorted,
// not in tree order.
std::vector<std::string> ComponentManager::getKVTemplListToInstall() {
    class KVTemplListToInstall : public Visitor {
    public:
        void visit(VnComponent* c) override {
            if (c->isSelected()) names.insert(c->templates.begin(), c->templates.end());
        }
        std::set<std::string> names;
    } v;
    visit(v);
    return std::vector<std::string>(v.names.begin(), v.names.end());
}

// Names the unselected components whose packages were pulled in by dependencies. If "extras" is
// not selected but lists a package in the resolved list, and no selected component lists it, the
// result holds "extras". Each component appears once, in sorted order.
std::vector<std::string> ComponentManager::needAlso(const std::vector<const Package*>& resolved) {
    class NeedAlso : public Visitor {
    public:
        explicit NeedAlso(const std::vector<const Package*>& resolved) : resolved(resolved) {}
        void visit(VnComponent* c) override {
            for (const Package* p : c->packages) {
                // Both selected and unselected components must be seen before anything is decided,
                // since a package may belong to one of each. If several unselected components list
                // a package, the last one visited is taken as its owner.
                if (c->isSelected())
                    selectedNames.insert(p->getName());
                else
                    owners[p->getName()] = c->name;
            }
        }
        const std::vector<const Package*>& resolved;
        std::set<std::string> selectedNames;
        std::map<std::string, std::string> owners;
    } v(resolved);
    visit(v);

    std::set<std::string> components;
    std::string noted;
    for (const Package* p : v.resolved) {
        if (p->getType() != 'b' || v.selectedNames.count(p->getName())) continue;
        auto owner = v.owners.find(p->getName());
        // A package that no component lists has no one to name, so it is missing from both the log
        // line and the result.
        if (owner == v.owners.end()) continue;
        noted += std::string(" '") + p->getName() + "'";
        components.insert(owner->second);
    }
    Log(2) << "The following packages will be installed because they are required by the packages you selected "
              "for installation: " + noted
           << "\n";
    return std::vector<std::string>(components.begin(), components.end());
}

// Only reports: a shortage is written to the log and the loop goes on to the next directory, so
// the caller learns nothing from the return. As a side effect, directories that do not exist yet
// are created in order to be measured.
void ComponentManager::checkDiskSpace() {
    for (const std::pair<const std::string, int64_t>& use : diskUsage) {
        const std::string& directory = use.first;
        // A directory that cannot be made is measured all the same: it then counts 0 free,
        // and the shortage is reported like any other.
        try {
            fileops::create_directory(directory);
        } catch (const error& e) {
            Log(0) << e.text();
        }
        const uint64_t freeKib = getFreeSpace(directory);
        // The test for zero or less must come first: a negative sum cast to unsigned would become
        // a huge need and be reported as a shortage.
        if (use.second <= 0 || freeKib >= static_cast<uint64_t>(use.second)) continue;
        // Sums are kept in KiB and the message is in megabytes: a need of 5242880 with 1048576
        // free gives 5120 - 1024 = 4096.
        const int64_t megabytes = use.second / 1024 - static_cast<int64_t>(freeKib / 1024);
        Log(0) << (boost::format(Messages::getMessage("err_no_diskspace")) % directory % megabytes).str();
        Log(0) << "\n";
    }
}
