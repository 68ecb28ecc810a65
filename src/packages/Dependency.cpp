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

Dependency::~Dependency() = default;

void Dependency::FreeMoreResolvers::operator()(MoreResolvers* list) const { std::free(list); }

void Dependency::makeRoom(uint32_t room) {
    if (moreResolvers && moreResolvers->room >= room) return;
    void* grown = std::realloc(moreResolvers.get(), sizeof(MoreResolvers) + room * sizeof(const Dependency*));
    if (!grown) throw std::bad_alloc();
    MoreResolvers* list = static_cast<MoreResolvers*>(grown);
    if (!moreResolvers) list->size = 0;
    list->room = room;
    // realloc has freed or kept the old block: the pointer now held is the only one.
    moreResolvers.release();
    moreResolvers.reset(list);
}

void Dependency::addResolver(const Dependency* provide) {
    if (!firstResolver) {
        firstResolver = provide;
        return;
    }
    const uint32_t held = moreResolvers ? moreResolvers->size : 0;
    if (!moreResolvers || held == moreResolvers->room) makeRoom(held ? 2 * held : 1);
    moreResolvers->entries()[moreResolvers->size++] = provide;
}

void Dependency::addResolvers(const std::vector<const Dependency*>& provides) {
    size_t i = 0;
    if (!firstResolver && i < provides.size()) firstResolver = provides[i++];
    if (i == provides.size()) return;
    const uint32_t held = moreResolvers ? moreResolvers->size : 0;
    makeRoom(held + static_cast<uint32_t>(provides.size() - i));
    for (; i < provides.size(); ++i) moreResolvers->entries()[moreResolvers->size++] = provides[i];
}

const Dependency* Dependency::getResolver(unsigned index) const {
    if (index == 0) return firstResolver;
    return moreResolvers && index - 1 < moreResolvers->size ? moreResolvers->entries()[index - 1] : nullptr;
}

bool Dependency::isSatisfiedBy(const Package* p) const {
    // The base's walk of the provides: it asks packed file entries without making objects.
    return p->Package::provides(this) || matches(p->getSelfDependency());
}

bool Dependency::isIgnoredName(const std::string& name) {
    return name.compare(0, 7, "rpmlib(") == 0 || ignoredNames().count(name) != 0;
}

void Dependency::addIgnoredName(const char* name) { ignoredNames().insert(name); }

std::ostream& operator<<(std::ostream& out, const Dependency& dep) { return dep.print(out); }
