// The selection rules and the read-only queries over the component tree, each a visitor run
// over the whole tree.
#include <sstream>

#include "../catalogue/Build.h"
#include "../common/Log.h"
#include "../common/error.h"
#include "ComponentManager.h"
#include "VnComponent.h"
#include "VnRadioGroup.h"

namespace {

// Passed with the number below to internalError, which is raised when a radio group and its member
// list disagree about being empty.
const char* const componentManagerRulesSourceName = "ComponentManager";
const int lineGroupNotEmpty = 933;

// " 'a' 'b'": the name lists of the log lines.
template <class Names>
std::string quotedNames(const Names& names) {
    // Each name brings its own leading space, so callers put their colon directly before the
    // result; an empty list gives an empty string.
    std::string text;
    for (const std::string& name : names) text += " '" + name + "'";
    return text;
}

}  // namespace

// --- SelectedCounter

ComponentManager::SelectedCounter::SelectedCounter(const std::string& productId)
    : productId(productId), total(0), selected(0), insideRadioGroup(false) {}

// Members of a radio group are passed over because enterRadioGroup has already counted the group
// as one entry. Two plain components of the product, one selected, plus a group of three with a
// selected member give total 3 and selected 2.
void ComponentManager::SelectedCounter::visit(VnComponent* component) {
    if (insideRadioGroup || component->getProductId() != productId) return;
    ++total;
    if (component->isSelected()) ++selected;
}

void ComponentManager::SelectedCounter::enterRadioGroup(VnRadioGroup* group) {
    ++total;
    insideRadioGroup = true;
    if (group->hasSelected()) ++selected;
}

// Must follow the group's last member in the walk: while the flag is up, visit() counts nothing.
void ComponentManager::SelectedCounter::leaveRadioGroup(VnRadioGroup*) { insideRadioGroup = false; }

// --- MarkSpecifiedNamesComponents

ComponentManager::MarkSpecifiedNamesComponents::MarkSpecifiedNamesComponents(ComponentManager* manager,
                                                                             const std::string& productId,
                                                                             const std::vector<std::string>& names,
                                                                             int mode)
    : manager(manager), productId(productId), mode(mode), names(names.begin(), names.end()) {}

void ComponentManager::MarkSpecifiedNamesComponents::visit(VnComponent* component) {
    if (names.count(component->name) == 0) return;
    if (!productId.empty() && component->getProductId() != productId) return;
    // The name is used up only after the product test, so a namesake in another product leaves it
    // open for the right one. It goes before the status tests, so a skipped component is not
    // reported by finish() as not found.
    names.erase(component->name);

    const int status = component->getStatus();
    if (status == 3) {
        Log(2) << " skip component " + component->name + ": already up2date\n";
        return;
    }
    if (status == 4) {
        Log(2) << " skip component " + component->name + ": not available\n";
        return;
    }
    switch (mode) {
        case 0: component->setSelected(true); break;
        case 1: component->setSelected(false); break;
        // Reached only when a named component matches and can be changed; with any other mode and
        // no match, the walk ends without an error, since enterRadioGroup ignores unknown modes
        // too.
        default: throw error(3, 1, 1, 3);
    }
}

// Runs before the group's members are visited, so in mode 0 the current member is selected first
// and a member that was asked for by name gets its turn afterwards in visit(). A group whose
// current member has status 4 stays without a selection. Mode 1 relies on the selected member
// being the current one.
void ComponentManager::MarkSpecifiedNamesComponents::enterRadioGroup(VnRadioGroup* group) {
    if (mode == 0) {
        if (group->hasSelected()) return;
        VnComponent* current = group->getCurrentMember();
        if (current->getStatus() != 4) current->setSelected(true);
    } else if (mode == 1) {
        if (group->hasSelected()) group->getCurrentMember()->setSelected(false);
    }
}

// What is left in the set are the names visit() never matched, so calling this before the walk
// would report all of them. With "a" and "b" asked for in product "p" and only "a" met, the pieces
// join to "Warning: following component(s) not found in product p: 'b'".
void ComponentManager::MarkSpecifiedNamesComponents::finish() {
    if (names.empty()) return;
    Log(0) << "Warning: following component(s) not found";
    if (!productId.empty()) Log(0) << " in product " + productId;
    Log(0) << ":" + quotedNames(names) << "\n";
}

// --- MarkNeedForRequired, MarkNeedForChecked

namespace {

// Selects, in the component's product, what the component needs: a nested walk for the
// names, a second one that marks them. The marker runs even for no names: it selects the
// current member of every radio group that has none selected.
void markNeeds(ComponentManager& manager, VnComponent* component, const char* rule) {
    // The list is complete before anything gets selected, so the marking walk cannot alter it.
    // This lookup covers the whole tree while the marker is bound to one product: a name found
    // only in another product is not selected and ends up in the warning of finish().
    const std::vector<std::string> names = manager.getComponentsForCheckWith(component);
    Log(3) << std::string(rule) + ": for " + component->name + " " + component->description + " also need: " +
                  quotedNames(names)
           << "\n";
    ComponentManager::MarkSpecifiedNamesComponents marker(&manager, component->getProductId(), names, 0);
    manager.visit(marker);
    marker.finish();
}

}  // namespace

ComponentManager::MarkNeedForRequired::MarkNeedForRequired(ComponentManager* manager) : manager(manager) {}

void ComponentManager::MarkNeedForRequired::visit(VnComponent* component) {
    if (component->isRequired()) markNeeds(*manager, component, "MarkNeedForRequired");
}

ComponentManager::MarkNeedForChecked::MarkNeedForChecked(ComponentManager* manager) : manager(manager) {}

// The nested walks change selections while this walk is under way. In the order A, B, C, a
// selected B that needs A and C gets both selected; C is then met as selected and has its own
// needs marked, whereas A was already passed and is not visited again.
void ComponentManager::MarkNeedForChecked::visit(VnComponent* component) {
    if (component->isSelected()) markNeeds(*manager, component, "MarkNeedForChecked");
}

// --- CheckInstalled, MarkComponentsForUpgrade

ComponentManager::CheckInstalled::CheckInstalled(Repository* repository,
                                                 checked_pointer<SystemSpecificConfigurator> configurator)
    : repository(repository), configurator(configurator) {}

void ComponentManager::CheckInstalled::visit(VnComponent* component) {
    component->checkInstalled(repository, configurator);
}

void ComponentManager::MarkComponentsForUpgrade::visit(VnComponent* component) {
    if (!component->legacy && component->getStatus() == 2) component->setSelected(true);
}

// --- NeedAlsoForSelected

ComponentManager::NeedAlsoForSelected::NeedAlsoForSelected() = default;

// Up-to-date components enter neither list and so never appear in a pair, but unavailable ones
// (status 4) do.
void ComponentManager::NeedAlsoForSelected::visit(VnComponent* component) {
    if (component->getStatus() == 3) return;
    (component->isSelected() ? selected : unselected).push_back(component);
}

std::vector<std::pair<VnComponent*, VnComponent*>> ComponentManager::findComponentPairsCheckWith(
    const NeedAlsoForSelected& need) {
    // Every selected component is tested against every unselected one, so 2 and 3 of them take 6
    // dependsOn calls. The pairs of one selected component stand together.
    std::vector<std::pair<VnComponent*, VnComponent*>> pairs;
    for (VnComponent* a : need.selected)
        for (VnComponent* b : need.unselected)
            if (a->dependsOn(*b)) pairs.emplace_back(a, b);
    return pairs;
}

// --- ShriveledRadioGroupsRemover

ComponentManager::ShriveledRadioGroupsRemover::ShriveledRadioGroupsRemover(ComponentManager* manager)
    : manager(manager), pending(nullptr) {}

// The switches are dropped first because the member count that decides the group's fate must be
// the one after the drop. The tree itself stays untouched here, as the walk is still reading its
// node lists; the edits are only noted for apply().
void ComponentManager::ShriveledRadioGroupsRemover::enterRadioGroup(VnRadioGroup* group) {
    group->drop_not_allowed_switches();
    if (group->members.size() == 1) {
        // The sole member is not paired here: the next visit() call is taken to be for it.
        pending = group;
    } else if (group->members.empty()) {
        // An empty member list must be confirmed by the group's own isEmpty(); otherwise the walk
        // ends with an internal error instead of a removal.
        if (!group->isEmpty()) throw internalError(componentManagerRulesSourceName, lineGroupNotEmpty);
        groupsToRemove.push_back(group);
    }
}

void ComponentManager::ShriveledRadioGroupsRemover::visit(VnComponent* component) {
    if (!pending) return;
    replacements.emplace_back(pending, component);
    // Cleared at once, so components met after the sole member are not paired with the group.
    pending = nullptr;
}

void ComponentManager::ShriveledRadioGroupsRemover::apply() {
    // Both lists are emptied before the first edit, so a call repeated after an edit has thrown
    // does not go through the same groups again.
    const std::vector<VnGroup*> removals = std::move(groupsToRemove);
    const std::vector<std::pair<VnGroup*, VnComponent*>> replacing = std::move(replacements);
    groupsToRemove.clear();
    replacements.clear();
    pending = nullptr;

    for (VnGroup* group : removals) manager->edit_components_tree_remove(group);
    for (const std::pair<VnGroup*, VnComponent*>& r : replacing) {
        // The group may be gone after the edit.
        const std::string groupName = r.first->name;
        VnComponent* member = r.second;
        manager->edit_components_tree_replace(r.first, member);
        // A group "g" left with the single member "m" ends as a component named "g" in the group's
        // place, so later lookups by name must use "g".
        const std::string oldName = member->name;
        member->name = groupName;
        std::ostringstream line;
        line << "rename component " << oldName << "(" << static_cast<const void*>(member) << ") to " << groupName
             << "\n";
        Log(3) << line.str();
    }
}

// --- Queries

bool ComponentManager::isAnySelected() {
    class IsAnySelected : public Visitor {
    public:
        void visit(VnComponent* component) override {
            // The flag is only ever raised, so later unselected components cannot undo a hit; a
            // tree without components answers false.
            if (component->isSelected()) any = true;
        }
        bool any = false;
    } v;
    visit(v);
    return v.any;
}

bool ComponentManager::isAllInstalled() {
    class IsAllInstalled : public Visitor {
    public:
        void visit(VnComponent* component) override {
            if (component->getStatus() != 3) all = false;
        }
        // Starts true and can only fall, so a tree without components counts as all installed.
        bool all = true;
    } v;
    visit(v);
    return v.all;
}

bool ComponentManager::isSelectedFromRelease(const Release* release) {
    class Checker : public Visitor {
    public:
        explicit Checker(const Release* release) : release(release) {}
        void visit(VnComponent* component) override {
            // Releases are compared by address: another object describing the same release does
            // not match. The build is asked for only once the component is known to be selected.
            if (component->isSelected() && component->getBuild()->getParent().get() == release) found = true;
        }
        const Release* release;
        bool found = false;
    } v(release);
    visit(v);
    return v.found;
}

std::vector<std::string> ComponentManager::getSelection() {
    class Selection : public Visitor {
    public:
        void visit(VnComponent* component) override {
            if (component->isSelected()) names.push_back(component->getFullName());
        }
        std::vector<std::string> names;
    } v;
    visit(v);
    return v.names;
}

std::vector<std::string> ComponentManager::getComponentsForCheckWith(VnComponent* given) {
    class ComponentsForCheckWith : public Visitor {
    public:
        explicit ComponentsForCheckWith(VnComponent* given) : given(given) {}
        void visit(VnComponent* x) override {
            // Collects the plain name, not the full one as getSelection does, because
            // MarkSpecifiedNamesComponents matches on the plain name.
            if (x->getStatus() != 3 && !x->isSelected() && given->dependsOn(*x)) names.push_back(x->name);
        }
        std::vector<std::string> names;
        VnComponent* given;
    } v(given);
    visit(v);
    return v.names;
}

std::vector<std::string> ComponentManager::getComponentsForUncheckWith(VnComponent* given) {
    class ComponentsForUncheckWith : public Visitor {
    public:
        explicit ComponentsForUncheckWith(VnComponent* given) : given(given) {}
        void visit(VnComponent* x) override {
            // The dependency is tested the other way round from getComponentsForCheckWith: if A
            // needs B, checking A names B, and unchecking B names A.
            if (x->getStatus() != 3 && x->dependsOn(*given) && x->isSelected()) names.push_back(x->name);
        }
        std::vector<std::string> names;
        VnComponent* given;
    } v(given);
    visit(v);
    return v.names;
}

void ComponentManager::markAllAsRequired(const std::string& productId) {
    class MarkAllAsRequired : public Visitor {
    public:
        explicit MarkAllAsRequired(const std::string& productId) : productId(productId) {}
        // Nothing is rolled back when a component raises: those visited before it stay selected
        // and required.
        void visit(VnComponent* component) override {
            if (!productId.empty() && component->getProductId() != productId) return;
            component->setSelected(true);
            component->forceSelect();
        }
        std::string productId;
    } v(productId);
    visit(v);
}
