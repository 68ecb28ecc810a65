#ifndef VN_PACKAGES_DEPENDENCY_H
#define VN_PACKAGES_DEPENDENCY_H

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class Package;

// One entry of a package's requires, provides, conflicts or obsoletes. The repository and the
// resolver see dependencies only through the abstract operations below.
//
// Not thread-safe: the shared dummy master and the ignored-name set are process-wide and
// unguarded, so dependencies are built on one thread at a time.
class Dependency {
public:
    // The two kinds of dependency: a named capability (DependencyLogical) or a file path
    // (DependencyFile). The hash tables and the resolver ask this of every entry they compare,
    // so it is a field, not a run-time type query.
    enum class Kind : unsigned char { logical, file };

    // A null master stands for the shared dummy master, so getMaster() is never null.
    Dependency(Package* master, Kind kind);
    Dependency(const Dependency&) = delete;
    Dependency& operator=(const Dependency&) = delete;
    virtual ~Dependency();

    virtual std::string getName() const = 0;
    // Whether this dependency (a require or a conflict) is satisfied by `other` (a provide).
    virtual bool matches(const Dependency* other) const = 0;
    // Hash of the key; consistent with sameKey().
    virtual uint32_t hash() const = 0;
    // Same class and same key; the key ignores versions, modes and digests.
    virtual bool sameKey(const Dependency* other) const = 0;
    virtual bool equals(const Dependency* other) const = 0;
    // Same class, master and content, with an empty resolver list.
    virtual Dependency* clone() const = 0;
    virtual std::ostream& print(std::ostream& out) const = 0;

    Package* getMaster() const { return master; }
    Kind getKind() const { return kind; }
    bool isFile() const { return kind == Kind::file; }

    // The provides that satisfy this dependency, in the order they were found. Only the
    // repository's resolution of its requires empties the list, before it fills it anew.
    void addResolver(const Dependency* provide);
    // addResolver of each, in order, with room made once for all of them.
    void addResolvers(const std::vector<const Dependency*>& provides);
    void clearResolvers() {
        if (MoreResolvers* list = resolverList())
            list->size = 0;
        else
            resolvers = 0;
    }
    // Null at and past the end.
    const Dependency* getResolver(unsigned index) const;

    // A provide of `p` (in list order) matches, else p's own name and exact version does.
    bool isSatisfiedBy(const Package* p) const;

    // Names the repository and the resolver leave alone: rpm's internal "rpmlib(" features
    // and whatever was added here.
    static bool isIgnoredName(const std::string& name);
    static void addIgnoredName(const char* name);

    // The master of every dependency made without one: "dummy_masterpackage_for_dependency"
    // 1.2.3, type 'd', made on first need and kept for the life of the process.
    static Package* dummyMaster();

protected:
    // The resolvers in one word: none (0), the only one (its address), or, once a second one
    // comes, a list of all of them (the list's address with the lowest bit set; objects and
    // lists lie at even addresses). A pool holds hundreds of thousands of dependencies, most
    // without a resolver or with one. The list is one allocation, its count and room ahead of
    // its entries, kept when the resolvers are cleared.
    struct MoreResolvers {
        uint32_t size;
        uint32_t room;
        const Dependency** entries() { return reinterpret_cast<const Dependency**>(this + 1); }
        const Dependency* const* entries() const { return reinterpret_cast<const Dependency* const*>(this + 1); }
    };
    static_assert(sizeof(MoreResolvers) % alignof(const Dependency*) == 0, "the entries follow aligned");
    uintptr_t resolvers = 0;
    MoreResolvers* resolverList() const {
        return resolvers & 1 ? reinterpret_cast<MoreResolvers*>(resolvers & ~uintptr_t(1)) : nullptr;
    }
    // The list, made from the only resolver if there is one, with room for `more` resolvers
    // beyond those held.
    MoreResolvers* listWithRoom(uint32_t more);
    Package* master;
    // Last: a subclass places its first small field in the padding after it.
    const Kind kind;
};

// The text of print().
std::ostream& operator<<(std::ostream& out, const Dependency& dep);

#endif
