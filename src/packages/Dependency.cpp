#include "Dependency.h"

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

void Dependency::addResolver(const Dependency* provide) {
    if (!firstResolver) {
        firstResolver = provide;
        return;
    }
    if (!moreResolvers) moreResolvers.reset(new std::vector<const Dependency*>);
    moreResolvers->push_back(provide);
}

const Dependency* Dependency::getResolver(unsigned index) const {
    if (index == 0) return firstResolver;
    return moreResolvers && index - 1 < moreResolvers->size() ? (*moreResolvers)[index - 1] : nullptr;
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
