/*
 * Keeps, for each dependency, the provides found to satisfy it, and answers whether a package
 * satisfies it. Both add methods store a first lone resolver straight in the word and otherwise go
 * through listWithRoom, which alone allocates; getResolver reads either form. The dummy master and
 * the ignored names are made on first use and shared by the process.
 */
#include "Dependency.h"

#include <cstdlib>
#include <new>
#include <set>

#include "Package.h"

namespace {

// Never destroyed: dependencies may be asked about it from static destructors.
std::set<std::string>& ignoredNames() {
    static std::set<std::string>* const names = new std::set<std::string>;
    return *names;
}

}  // namespace

Package* Dependency::dummyMaster() {
    static Package* const dummy = [] {
        Package* p = new Package("dummy_masterpackage_for_dependency", "1.2.3");
        p->setType('d');
        return p;
    }();
    return dummy;
}

Dependency::Dependency(Package* master, Kind kind) : master(master ? master : dummyMaster()), kind(kind) {}

// Frees the list block alone, since the provides it points to are not owned; with no list this is
// free(nullptr), which does nothing.
Dependency::~Dependency() { std::free(resolverList()); }

Dependency::MoreResolvers* Dependency::listWithRoom(uint32_t more) {
    MoreResolvers* list = resolverList();
    const Dependency* only = list ? nullptr : reinterpret_cast<const Dependency*>(resolvers);
    const uint32_t held = list ? list->size : (only ? 1 : 0);
    if (list && list->room >= held + more) return list;
    // Twice the room when one more comes, so that adding one at a time stays cheap.
    const uint32_t room = more == 1 && held > 1 ? 2 * held : held + more;
    // A null list makes this a plain malloc. On failure the old block and `resolvers` are
    // untouched, so the throw loses nothing. Adding one at a time gives rooms of 2, 4, 8.
    void* grown = std::realloc(list, sizeof(MoreResolvers) + room * sizeof(const Dependency*));
    if (!grown) throw std::bad_alloc();
    list = static_cast<MoreResolvers*>(grown);
    list->room = room;
    // `resolvers` still has its old value here: a clear low bit means the block is new and its
    // size unset, while a grown list kept its size and entries through realloc.
    if (!(resolvers & 1)) {
        list->size = 0;
        if (only) list->entries()[list->size++] = only;
    }
    resolvers = reinterpret_cast<uintptr_t>(list) | 1;
    return list;
}

void Dependency::addResolver(const Dependency* provide) {
    // A cleared list is not 0, as its tag bit remains, so its room is used again.
    if (resolvers == 0) {
        resolvers = reinterpret_cast<uintptr_t>(provide);
        return;
    }
    MoreResolvers* list = listWithRoom(1);
    list->entries()[list->size++] = provide;
}

void Dependency::addResolvers(const std::vector<const Dependency*>& provides) {
    if (provides.empty()) return;
    if (resolvers == 0 && provides.size() == 1) {
        resolvers = reinterpret_cast<uintptr_t>(provides[0]);
        return;
    }
    MoreResolvers* list = listWithRoom(static_cast<uint32_t>(provides.size()));
    for (const Dependency* d : provides) list->entries()[list->size++] = d;
}

const Dependency* Dependency::getResolver(unsigned index) const {
    if (const MoreResolvers* list = resolverList()) return index < list->size ? list->entries()[index] : nullptr;
    return index == 0 ? reinterpret_cast<const Dependency*>(resolvers) : nullptr;
}

bool Dependency::isSatisfiedBy(const Package* p) const {
    // The base's walk of the provides: it asks packed file entries without making objects.
    return p->Package::provides(this) || matches(p->getSelfDependency());
}

bool Dependency::isIgnoredName(const std::string& name) {
    // A name shorter than seven characters compares unequal here and does not throw.
    return name.compare(0, 7, "rpmlib(") == 0 || ignoredNames().count(name) != 0;
}

void Dependency::addIgnoredName(const char* name) { ignoredNames().insert(name); }

std::ostream& operator<<(std::ostream& out, const Dependency& dep) { return dep.print(out); }
