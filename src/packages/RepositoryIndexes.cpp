// The dependency indexes of the pool (provides, obsoletes, conflicts, requires) and the
// resolution of the requires against the provides.
#include "Repository.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <ostream>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "../common/Log.h"
#include "../common/Opsys.h"
#include "../common/TerminationState.h"
#include "DependencyFile.h"
#include "ObjectBlocks.h"
#include "internString.h"

namespace {

// The rpm of SuSE does not remove a package whose obsolete names a virtual provide of it, so
// there only obsoletes that name a package itself count. Once seen, the host does not change.
std::atomic<bool> suseObsoletesRule{false};

void decideSuseRule() {
    if (suseObsoletesRule.load()) return;
    if (Opsys().os_vendor() != "SuSE") return;
    if (suseObsoletesRule.exchange(true)) return;
    Log(2) << "Warning: SuSE have patched rpm so obsoletes to virtual provides doesn't work. "
           << "An obsolete that names a virtual provide removes nothing there: see the distribution's "
              "defect reports on obsoletes of virtual provides that rpm ignores, and on the rpm patch "
              "that made it ignore them,"
           << " for details" << std::endl;
}

// The pair (a, b) into `forward` and (b, a) into `backward`, unless `forward` has it already.
// The maps hold mutable packages: the pool's packages are never const objects.
void addPair(Repository::PackagePairs& forward, Repository::PackagePairs& backward, const Package* a,
             const Package* b) {
    if (forward.contains(a, b)) return;
    forward.add(a, const_cast<Package*>(b));
    backward.add(b, const_cast<Package*>(a));
}

std::vector<Package*> valuesOf(const Repository::PackagePairs& pairs, const Package* key) {
    std::vector<Package*> out;
    auto range = pairs.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) out.push_back(it->second);
    return out;
}

std::vector<Package*> valuesOf(const Repository::PackageLinks& links, const Package* key) {
    auto range = links.equal_range(key);
    return std::vector<Package*>(range.first, range.second);
}

// Seals the links of an index when its build ends, also when a termination request ends it
// early: what was built is then visible, as far as it got.
class SealWhenDone {
public:
    SealWhenDone(Repository::PackagePairs& a, Repository::PackagePairs& b) : a(a), b(b) {}
    SealWhenDone(const SealWhenDone&) = delete;
    SealWhenDone& operator=(const SealWhenDone&) = delete;
    ~SealWhenDone() {
        a.seal();
        b.seal();
    }

private:
    Repository::PackagePairs& a;
    Repository::PackagePairs& b;
};

// Spreads a key over the bits a table of a power-of-two size looks at: addresses and sums of
// them differ mostly in their middle bits, and their lowest bits are often all zero.
size_t spread(uint64_t key) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32); }

// Packages -> a number each, in a flat table of their addresses (open addressing): the passes
// over a pool look up tens of thousands of packages, and a node per package would cost an
// allocation and a cache miss more.
class PackageNumbers {
public:
    explicit PackageNumbers(size_t expected) {
        size_t size = 16;
        while (size < 2 * expected) size *= 2;
        slots.assign(size, Slot{nullptr, 0});
    }
    // The number of `p`, or null when it has none.
    uint32_t* find(const Package* p) {
        Slot& slot = slots[position(p)];
        return slot.package ? &slot.number : nullptr;
    }
    // The number of `p`, 0 when it had none; valid until the next call.
    uint32_t& operator[](const Package* p) {
        if (2 * (used + 1) > slots.size()) grow();
        Slot& slot = slots[position(p)];
        if (!slot.package) {
            slot.package = p;
            ++used;
        }
        return slot.number;
    }

private:
    struct Slot {
        const Package* package;
        uint32_t number;
    };

    size_t position(const Package* p) const {
        const size_t mask = slots.size() - 1;
        size_t at = spread(reinterpret_cast<uintptr_t>(p)) & mask;
        while (slots[at].package && slots[at].package != p) at = (at + 1) & mask;
        return at;
    }
    void grow() {
        // Twice the slots, each package placed again.
        std::vector<Slot> old(slots.size() * 2, Slot{nullptr, 0});
        old.swap(slots);
        for (const Slot& slot : old)
            if (slot.package) slots[position(slot.package)] = slot;
    }

    std::vector<Slot> slots;
    size_t used = 0;
};

}  // namespace

// Named, not anonymous: Repository::GroupsForming builds on it, and a type of the program's may
// not build on a type of the anonymous namespace where the folder's files are compiled as one unit.
namespace repositoryindexes {

// The groups of requires while the requires are resolved, before they go to the repository's
// flat arrays (Repository::sealGroups).
struct GroupsBeingFormed {
    // Per entry of resolvedRequires, its group.
    std::vector<uint32_t> groupOf;
    // Per group, its first member.
    std::vector<uint32_t> firstMember;
    // (provider, group) for each provider that a new group's resolver list names, in the
    // order the groups form.
    std::vector<std::pair<const Package*, uint32_t>> providerGroups;
};

}  // namespace repositoryindexes

namespace {

using repositoryindexes::GroupsBeingFormed;

// Resolver lists -> their groups. A list is known by its hash and compared with the resolvers
// of its group's first require, so no list is copied for the table.
class RequireGroupTable {
public:
    // The group of require r's resolvers (`resolvers`, in order) made or found.
    uint32_t groupOf(const Repository& repo, const GroupsBeingFormed& forming,
                     const std::vector<const Dependency*>& resolvers, bool& fresh) {
        size_t h = resolvers.size();
        for (const Dependency* d : resolvers) h = h * 1000003u ^ std::hash<const Dependency*>()(d);
        if (2 * (used + 1) > slots.size()) grow();
        const size_t mask = slots.size() - 1;
        size_t at = spread(h) & mask;
        for (; slots[at].group != 0; at = (at + 1) & mask)
            if (slots[at].hash == h && sameList(repo, forming, slots[at].group - 1, resolvers)) {
                fresh = false;
                return slots[at].group - 1;
            }
        fresh = true;
        const uint32_t group = static_cast<uint32_t>(forming.firstMember.size());
        slots[at] = Slot{h, group + 1};
        ++used;
        return group;
    }

private:
    struct Slot {
        size_t hash;
        // The group + 1; 0 for a free slot.
        uint32_t group;
    };

    static bool sameList(const Repository& repo, const GroupsBeingFormed& forming, uint32_t group,
                         const std::vector<const Dependency*>& resolvers) {
        const Dependency* first = repo.resolvedRequires[forming.firstMember[group]].require;
        for (unsigned n = 0; n < resolvers.size(); ++n)
            if (first->getResolver(n) != resolvers[n]) return false;
        return first->getResolver(static_cast<unsigned>(resolvers.size())) == nullptr;
    }
    void grow() {
        // Twice the slots (1024 at first), each group placed again.
        std::vector<Slot> old(slots.empty() ? 1024 : slots.size() * 2, Slot{0, 0});
        old.swap(slots);
        const size_t mask = slots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.group == 0) continue;
            size_t at = spread(slot.hash) & mask;
            while (slots[at].group != 0) at = (at + 1) & mask;
            slots[at] = slot;
        }
    }

    std::vector<Slot> slots;
    size_t used = 0;
};

// Puts require r of p, just resolved by `resolvers`, into the group of its resolver list; a new
// list forms a group, listed under each provider it names.
void groupRequire(Repository& repo, Package* p, Dependency* r, const std::vector<const Dependency*>& resolvers,
                  RequireGroupTable& groups, GroupsBeingFormed& forming) {
    bool fresh = false;
    const uint32_t group = groups.groupOf(repo, forming, resolvers, fresh);
    const uint32_t position = static_cast<uint32_t>(repo.resolvedRequires.size());
    if (fresh) {
        forming.firstMember.push_back(position);
        for (size_t i = 0; i < resolvers.size(); ++i) {
            const Package* q = resolvers[i]->getMaster();
            bool seen = false;
            for (size_t j = 0; j < i && !seen; ++j) seen = resolvers[j]->getMaster() == q;
            if (!seen) forming.providerGroups.emplace_back(q, group);
        }
    }
    forming.groupOf.push_back(group);
    repo.resolvedRequires.push_back({p, r});
}

// What a file's object would give as its MD5 text and its kept text: a packed entry has
// neither digest nor text.
std::string md5TextOf(const Package::FileProvide& f) { return f.object ? f.object->getMd5String() : std::string(); }
const char* keptTextOf(const Package::FileProvide& f) {
    static const char* const none = internString("");
    return f.object ? f.object->getKeptText() : none;
}

std::string printed(const Dependency& d) {
    std::ostringstream s;
    d.print(s);
    return s.str();
}

}  // namespace

struct Repository::GroupsForming : GroupsBeingFormed {};

void Repository::PackagePairs::seal() {
    if (sortedEnd == links.size()) return;
    const auto middle = links.begin() + static_cast<std::ptrdiff_t>(sortedEnd);
    sortRuns(middle);
    std::inplace_merge(links.begin(), middle, links.end(),
                       [](const value_type& a, const value_type& b) { return a.first < b.first; });
    sortedEnd = links.size();
}

void Repository::PackagePairs::sortRuns(std::vector<value_type>::iterator from) {
    const size_t count = static_cast<size_t>(links.end() - from);
    // Key -> its dense number, in the order the keys first come.
    PackageNumbers numberOf(1024);
    std::vector<const Package*> keys;
    std::vector<size_t> linksOf;
    // Per link its key's number, then the place it goes to: 4 bytes a link where a copy of
    // the links would take 16, and the pool's requirement links number in the hundreds of
    // thousands. (A pool of four billion links would not fit in memory to begin with.)
    std::vector<uint32_t> target;
    target.reserve(count);
    ObjectBlocks::adviseHugePages(target.data(), count * sizeof(uint32_t));
    target.resize(count);
    uint32_t number = 0;
    for (size_t i = 0; i < count; ++i) {
        const Package* key = from[static_cast<std::ptrdiff_t>(i)].first;
        // A key is looked up once per run of it, and before anything is made: most runs are
        // of a key met before, and emplace would make (and free) a node for each of them.
        if (i == 0 || key != keys[number]) {
            if (const uint32_t* known = numberOf.find(key)) {
                number = *known;
            } else {
                number = static_cast<uint32_t>(keys.size());
                numberOf[key] = number;
                keys.push_back(key);
                linksOf.push_back(0);
            }
        }
        target[i] = number;
        ++linksOf[number];
    }
    std::vector<uint32_t> byKey(keys.size());
    for (uint32_t i = 0; i < byKey.size(); ++i) byKey[i] = i;
    std::sort(byKey.begin(), byKey.end(), [&keys](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    // Where each key's links start in the sorted range, then each link's place, in the order
    // the links were added.
    std::vector<size_t> next(keys.size());
    size_t at = 0;
    for (uint32_t k : byKey) {
        next[k] = at;
        at += linksOf[k];
    }
    for (uint32_t& t : target) t = static_cast<uint32_t>(next[t]++);
    // Each cycle of the permutation in place: a link is lifted once and put down once.
    for (size_t i = 0; i < count; ++i) {
        if (target[i] == i) continue;
        value_type carried = from[static_cast<std::ptrdiff_t>(i)];
        size_t j = target[i];
        target[i] = static_cast<uint32_t>(i);
        while (j != i) {
            std::swap(carried, from[static_cast<std::ptrdiff_t>(j)]);
            const size_t following = target[j];
            target[j] = static_cast<uint32_t>(j);
            j = following;
        }
        from[static_cast<std::ptrdiff_t>(i)] = carried;
    }
}

template <class Value>
void Repository::PackageKeyed<Value>::lay(const std::vector<const Package*>& keyOf, const std::vector<uint32_t>& countOf) {
    const std::less<const Package*> before;
    // Key numbers in address order, the numbers of one key by rising number.
    std::vector<uint32_t> byAddress(keyOf.size());
    for (uint32_t n = 0; n < byAddress.size(); ++n) byAddress[n] = n;
    std::sort(byAddress.begin(), byAddress.end(), [&keyOf, &before](uint32_t a, uint32_t b) {
        return keyOf[a] != keyOf[b] ? before(keyOf[a], keyOf[b]) : a < b;
    });
    // Made aside and swapped in at the end.
    clear();
    std::vector<const Package*> newKeys;
    std::vector<uint32_t> newStart;
    std::vector<uint32_t> newNext(keyOf.size(), 0);
    newKeys.reserve(keyOf.size());
    newStart.reserve(keyOf.size() + 1);
    // Positions are 32 bits: a pool of four billion links would not fit in memory to begin with.
    size_t at = 0;
    for (uint32_t n : byAddress) {
        if (countOf[n] == 0) continue;
        if (newKeys.empty() || newKeys.back() != keyOf[n]) {
            newKeys.push_back(keyOf[n]);
            newStart.push_back(static_cast<uint32_t>(at));
        }
        newNext[n] = static_cast<uint32_t>(at);
        at += countOf[n];
    }
    newStart.push_back(static_cast<uint32_t>(at));
    newKeys.shrink_to_fit();
    newStart.shrink_to_fit();
    std::vector<Value> newValues;
    newValues.reserve(at);
    ObjectBlocks::adviseHugePages(newValues.data(), at * sizeof(Value));
    newValues.resize(at);
    keys.swap(newKeys);
    start.swap(newStart);
    next.swap(newNext);
    values.swap(newValues);
}

template <class Value>
std::pair<typename Repository::PackageKeyed<Value>::const_iterator, typename Repository::PackageKeyed<Value>::const_iterator>
Repository::PackageKeyed<Value>::equal_range(const Package* key) const {
    const auto found = std::lower_bound(keys.begin(), keys.end(), key, std::less<const Package*>());
    if (found == keys.end() || *found != key) return {nullptr, nullptr};
    const size_t i = static_cast<size_t>(found - keys.begin());
    return {values.data() + start[i], values.data() + start[i + 1]};
}

template <class Value>
void Repository::PackageKeyed<Value>::clear() {
    std::vector<const Package*>().swap(keys);
    std::vector<uint32_t>().swap(start);
    std::vector<Value>().swap(values);
    std::vector<uint32_t>().swap(next);
}

template class Repository::PackageKeyed<Package*>;
template class Repository::PackageKeyed<uint32_t>;

// The table puts a new entry in front of the entries of its key, so the pool is inserted from
// its end: each key's group then lists its provides in pool order. The files go to their own
// index, in pool order: most of them are packed entries, which the table cannot hold. A
// termination request leaves the indexes partly built and still marked stale.
void Repository::rebuildProvidesIfDirty() {
    if (!providesDirty) return;
    Log(2) << "Regenerate packages provides cache.\n";
    providesCache.clear();
    fileProvides.clear();
    for (size_t i = pkgList.size(); i-- > 0;) {
        checkTermination();
        const Package* p = pkgList[i];
        for (unsigned n = p->provideObjectCount(); n-- > 0;) {
            const Dependency* d = p->getProvide(n);
            if (!asFile(d)) providesCache.insert(d);
        }
    }
    Package::FileProvide f;
    for (Package* p : pkgList) {
        checkTermination();
        for (unsigned n = 0, count = p->provideCount(); n < count; ++n)
            if (p->fileProvide(n, f)) fileProvides.add(f.directory, f.baseName, p, n);
    }
    fileProvides.seal();
    providesDirty = false;
}

std::pair<Repository::ProviderIterator, Repository::ProviderIterator> Repository::providers(const Dependency* dep) {
    rebuildProvidesIfDirty();
    if (const DependencyFile* f = asFile(dep)) {
        auto range = fileProvides.find(f->getDirectory(), f->getBaseName());
        return {ProviderIterator(range.first), ProviderIterator(range.second)};
    }
    const ProvidesIndex& index = providesCache;
    auto range = index.equal_range(dep);
    return {ProviderIterator(range.first), ProviderIterator(range.second)};
}

std::vector<const Dependency*> Repository::findProviders(const Dependency* dep) {
    std::vector<const Dependency*> out;
    for (auto range = providers(dep); range.first != range.second; ++range.first) out.push_back(*range.first);
    return out;
}

void Repository::indexObsoletes(const Package* pkg) {
    SealWhenDone sealed(obsoletesOf, obsoletedBy);
    addObsoletePairs(pkg);
}

void Repository::addObsoletePairs(const Package* pkg) {
    decideSuseRule();
    const bool suse = suseObsoletesRule.load() && pkg->getType() != 'd';
    for (unsigned k = 0; const Dependency* o = pkg->getObsolete(k); ++k) {
        auto range = providers(o);
        for (auto it = range.first; it != range.second; ++it) {
            if (!o->matches(*it)) continue;
            const Package* p = (*it)->getMaster();
            if (p->getName() == pkg->getName()) continue;
            if (suse && internString(o->getName().c_str()) != p->getName()) {
                Log(2) << "Warning: ignore obsolete package " << *p << " by package " << *pkg
                       << " because it not supporting on this system" << std::endl;
                continue;
            }
            addPair(obsoletesOf, obsoletedBy, pkg, p);
        }
        // A removal dummy takes away the packages of the name it obsoletes, also those that
        // list no provide of their own name: installed Debian packages come with none. The
        // pool is walked in order (removers are few); the name index may be stale here.
        if (pkg->getType() != 'd') continue;
        const char* const name = internString(o->getName().c_str());
        for (const Package* p : pkgList)
            if (p->getName() == name && name != pkg->getName() && o->isSatisfiedBy(p))
                addPair(obsoletesOf, obsoletedBy, pkg, p);
    }
}

void Repository::rebuildObsoletesIfDirty() {
    if (!obsoletesDirty) return;
    Log(2) << "(regen obsoletes cache) ";
    obsoletesOf.clear();
    obsoletedBy.clear();
    obsoletesDirty = false;
    SealWhenDone sealed(obsoletesOf, obsoletedBy);
    for (size_t i = 0; i < pkgList.size(); ++i) addObsoletePairs(pkgList[i]);
}

std::vector<Package*> Repository::getObsoletedBy(const Package* pkg) {
    rebuildObsoletesIfDirty();
    return valuesOf(obsoletesOf, pkg);
}

std::vector<Package*> Repository::getObsoleters(const Package* pkg) {
    rebuildObsoletesIfDirty();
    return valuesOf(obsoletedBy, pkg);
}

void Repository::indexConflicts(Package* a) {
    for (unsigned k = 0; const Dependency* c = a->getConflict(k); ++k) {
        auto range = providers(c);
        for (auto it = range.first; it != range.second; ++it)
            if (c->matches(*it)) addPair(conflictsOf, conflictedBy, a, (*it)->getMaster());
    }

    // Files as the file index and the packages hold them, without objects for packed entries: a
    // pool with file lists has millions of them.
    Package::FileProvide f, g;
    for (unsigned k = 0, n = a->provideCount(); k < n; ++k) {
        if (!a->fileProvide(k, f) || f.isDirectory) continue;
        rebuildProvidesIfDirty();
        auto range = fileProvides.find(f.directory, f.baseName);
        for (auto it = range.first; it != range.second; ++it) {
            it->holder->fileProvide(it->provide, g);
            const Package* b = g.object ? g.object->getMaster() : it->holder;
            const bool sameName = b->getName() == a->getName();
            if (sameName && std::strcmp(b->getArch(), a->getArch()) == 0) continue;
            if (sameName && *b->getVersion() == *a->getVersion()) continue;
            if (conflictsOf.contains(a, b)) continue;
            if (md5TextOf(f) == md5TextOf(g) && keptTextOf(f) == keptTextOf(g)) continue;
            Log(3) << "Warning: packages conflict by files detected: package " << *a << "\n  conflict with package "
                   << *b << "\n  both have file " << f.directory << f.baseName << " with different md5 sum."
                   << std::endl;
            addPair(conflictsOf, conflictedBy, a, b);
        }
    }
}

void Repository::rebuildConflictsIfDirty() {
    if (!conflictsDirty) return;
    Log(2) << "(regen conflicts cache) ";
    conflictsOf.clear();
    conflictedBy.clear();
    conflictsDirty = false;
    SealWhenDone sealed(conflictsOf, conflictedBy);
    for (size_t i = 0; i < pkgList.size(); ++i) indexConflicts(pkgList[i]);
}

std::vector<Package*> Repository::getConflictsOf(const Package* pkg) {
    rebuildConflictsIfDirty();
    return valuesOf(conflictsOf, pkg);
}

std::vector<Package*> Repository::getConflictedBy(const Package* pkg) {
    rebuildConflictsIfDirty();
    return valuesOf(conflictedBy, pkg);
}

bool Repository::conflictsWith(const Package* a, const Package* b) {
    rebuildConflictsIfDirty();
    return conflictsOf.contains(a, b);
}

std::vector<Package*> Repository::getRequirers(const Package* pkg) {
    if (requiresDirty) resolveRequires();
    return valuesOf(requirersOf, pkg);
}

Repository::Numbers Repository::getRequireGroups(const Package* pkg) {
    if (requiresDirty) resolveRequires();
    const auto range = requireGroupsOfProviders.equal_range(pkg);
    return Numbers(range.first, range.second);
}

void Repository::clearGroups() {
    requireGroupStart.clear();
    requireGroupMemberList.clear();
    requireGroupsOfProviders.clear();
}

void Repository::sealGroups(GroupsForming& forming) {
    // Members: counted per group, then placed in the order they were resolved, so each group's
    // positions rise.
    const size_t groups = forming.firstMember.size();
    requireGroupStart.assign(groups + 1, 0);
    for (uint32_t g : forming.groupOf) ++requireGroupStart[g + 1];
    for (size_t g = 0; g < groups; ++g) requireGroupStart[g + 1] += requireGroupStart[g];
    std::vector<uint32_t> next(requireGroupStart.begin(), requireGroupStart.end() - 1);
    requireGroupMemberList.resize(forming.groupOf.size());
    for (uint32_t at = 0; at < forming.groupOf.size(); ++at) requireGroupMemberList[next[forming.groupOf[at]]++] = at;

    // Providers: each (provider, group) pair its own key number, so each provider's groups
    // stay in the order they formed.
    const auto& pairs = forming.providerGroups;
    std::vector<const Package*> providerOf(pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i) providerOf[i] = pairs[i].first;
    requireGroupsOfProviders.lay(providerOf, std::vector<uint32_t>(pairs.size(), 1));
    for (uint32_t i = 0; i < pairs.size(); ++i) requireGroupsOfProviders.put(i, pairs[i].second);
    requireGroupsOfProviders.laid();
}

void Repository::resolveRequires() {
    Log(3) << "Resolve requires dependencies in repository.\n";
    requiresOf.clear();
    requirersOf.clear();
    resolvedRequires.clear();
    clearGroups();
    requiresDirty = false;

    size_t requires = 0;
    for (const Package* p : pkgList)
        for (unsigned k = 0; p->getRequire(k); ++k) ++requires;
    // At most one entry per require: the array grows once instead of doubling its peak.
    resolvedRequires.reserve(requires);
    ObjectBlocks::adviseHugePages(resolvedRequires.data(), requires * sizeof(resolvedRequires[0]));
    // The links are entered afterwards from the resolvers, so that each array is made once at
    // its size. resolvedOf: per package, its entries in resolvedRequires.
    std::vector<uint32_t> resolvedOf(pkgList.size());
    GroupsForming forming;
    forming.groupOf.reserve(requires);
    try {
        resolveEach(resolvedOf, forming);
    } catch (...) {
        // What was resolved before the error is in the links and the groups, as far as it got.
        enterRequirePairs(resolvedOf);
        sealGroups(forming);
        throw;
    }
    enterRequirePairs(resolvedOf);
    sealGroups(forming);
}

void Repository::resolveEach(std::vector<uint32_t>& resolvedOf, GroupsForming& forming) {
    // Resolver list -> its group.
    RequireGroupTable groupOf;
    std::vector<const Dependency*> candidates;
    for (size_t i = 0; i < pkgList.size(); ++i) {
        checkTermination();
        ObjectBlocks::adviseHeapGrowth();
        Package* p = pkgList[i];
        unsigned k = 0;
        while (Dependency* r = p->getRequire(k)) {
            r->clearResolvers();
            candidates.clear();
            bool selfProvided = false;
            auto range = providers(r);
            for (auto it = range.first; it != range.second && !selfProvided; ++it) {
                if (!r->matches(*it)) continue;
                const Package* q = (*it)->getMaster();
                if (q == p || isGivenName(q->getName()))
                    selfProvided = true;
                else if (q->getName() != p->getName())
                    candidates.push_back(*it);
            }
            if (selfProvided) {
                // The next require moves into place k.
                p->removeRequire(k);
                continue;
            }

            r->addResolvers(candidates);
            if (!candidates.empty()) {
                groupRequire(*this, p, r, candidates, groupOf, forming);
                ++resolvedOf[i];
            }
            if (candidates.empty()) {
                const std::string text = printed(*r);
                if (!Dependency::isIgnoredName(text)) {
                    Log(1) << "Warning: unresolved requires '" << text << "' from " << *p << std::endl;
                    if (p->getType() != 's') unresolvedRequires.emplace(p, r);
                }
            }
            ++k;
        }
    }
}

void Repository::enterRequirePairs(const std::vector<uint32_t>& resolvedOf) {
    // The requirers are numbered by their place in the pool, the providers as they come.
    std::vector<const Package*> requirers(pkgList.begin(), pkgList.end());
    std::vector<uint32_t> requiresOfCount(pkgList.size());
    std::vector<const Package*> providers;
    std::vector<uint32_t> requirersOfCount;
    PackageNumbers providerNumber(pkgList.size() / 2);
    // Provider number -> the last requirer (position + 1) it was entered for: requirersOf gets
    // the links of p only while p is walked, and a provider of thousands of requirers must not
    // be searched for each. Stamped instead of emptied per package: the pool has tens of
    // thousands of packages.
    std::vector<uint32_t> enteredFor;
    // Every link in the order it is entered: f(requirer position, requirer, provider, provider
    // number, whether the provider is new to requirersOf for this requirer).
    auto walk = [&](auto f) {
        size_t at = 0;
        for (size_t i = 0; i < resolvedOf.size(); ++i) {
            for (const size_t end = at + resolvedOf[i]; at < end; ++at) {
                const ResolvedRequire& resolved = resolvedRequires[at];
                for (unsigned n = 0; const Dependency* d = resolved.require->getResolver(n); ++n) {
                    Package* q = d->getMaster();
                    uint32_t& number = providerNumber[q];
                    if (number == 0) {
                        providers.push_back(q);
                        requirersOfCount.push_back(0);
                        enteredFor.push_back(0);
                        number = static_cast<uint32_t>(providers.size());
                    }
                    const uint32_t k = number - 1;
                    const bool first = enteredFor[k] != i + 1;
                    enteredFor[k] = static_cast<uint32_t>(i + 1);
                    f(static_cast<uint32_t>(i), resolved.requirer, q, k, first);
                }
            }
        }
    };
    walk([&](uint32_t i, Package* p, Package*, uint32_t k, bool first) {
        requirers[i] = p;
        ++requiresOfCount[i];
        if (first) ++requirersOfCount[k];
    });
    try {
        requiresOf.lay(requirers, requiresOfCount);
        requirersOf.lay(providers, requirersOfCount);
    } catch (...) {
        // Neither index is left with places that nothing was put in.
        requiresOf.clear();
        requirersOf.clear();
        throw;
    }
    std::fill(enteredFor.begin(), enteredFor.end(), 0);
    walk([&](uint32_t i, Package* p, Package* q, uint32_t k, bool first) {
        requiresOf.put(i, q);
        if (first) requirersOf.put(k, p);
    });
    requiresOf.laid();
    requirersOf.laid();
}
