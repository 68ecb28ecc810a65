/*
 * Checks how a dependency finds its owner, which names are ignored, how resolvers are kept and
 * when a package satisfies a requirement. Resolvers are provides taken from packages, and the
 * tests compare them by address, so two provides with the same text still count as different. A
 * resolver list has no length to ask for here: it is read by index from 0 until a null pointer
 * comes back. The ignored names belong to the class and not to one object, so a name added in a
 * test stays known after it.
 */
#include "packages/Dependency.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "packages/DependencyFile.h"
#include "packages/DependencyLogical.h"
#include "packages/Package.h"

namespace {

TEST(Dependency, MasterlessDependenciesShareTheDummyMaster) {
    DependencyLogical a("foo", nullptr);
    DependencyFile b("/etc/a", 0, "", nullptr);
    Package* dummy = a.getMaster();
    ASSERT_NE(dummy, nullptr);
    // Compared by address: both kinds of dependency must point to one and the same package, not to
    // equal copies.
    EXPECT_EQ(b.getMaster(), dummy);
    EXPECT_EQ(Dependency::dummyMaster(), dummy);
    EXPECT_EQ(dummy->toString(), "dummy_masterpackage_for_dependency-1.2.3");
    EXPECT_EQ(dummy->getType(), 'd');

    Package owner("owner", "1");
    DependencyLogical c("foo", &owner);
    EXPECT_EQ(c.getMaster(), &owner);
}

TEST(Dependency, IgnoredNames) {
    struct Case {
        const char* name;
        bool ignored;
    } cases[] = {
        {"rpmlib(CompressedFileNames)", true},
        {"rpmlib(", true},
        {"rpmlib", false},
        {"rpmlibfoo", false},
        {"RPMLIB(x)", false},
        {" rpmlib(x)", false},
        {"", false},
        {"gpg-pubkey", false},
    };
    // The opening parenthesis is part of the prefix, so "rpmlib(" matches and "rpmlibfoo" does
    // not. Case counts, and so does a leading blank. This loop must run before the name is added
    // below, since its last row expects "gpg-pubkey" to be still unknown.
    for (const Case& c : cases) EXPECT_EQ(Dependency::isIgnoredName(c.name), c.ignored) << c.name;

    Dependency::addIgnoredName("gpg-pubkey");
    EXPECT_TRUE(Dependency::isIgnoredName("gpg-pubkey"));
    EXPECT_FALSE(Dependency::isIgnoredName("gpg-pubkey-1")) << "whole names only";
}

TEST(Dependency, ResolversKeepTheirOrder) {
    Package a("a", "1");
    Package b("b", "1");
    a.addProvide("x = 1");
    b.addProvide("x = 2");
    DependencyLogical require("x", nullptr);
    EXPECT_EQ(require.getResolver(0), nullptr);
    // The provide of b goes in first although a was made first and has the lower version, so
    // neither age nor version can pass for the order of addition.
    require.addResolver(b.getProvide(0));
    require.addResolver(a.getProvide(0));
    EXPECT_EQ(require.getResolver(0), b.getProvide(0));
    EXPECT_EQ(require.getResolver(1), a.getProvide(0));
    EXPECT_EQ(require.getResolver(2), nullptr);
    EXPECT_EQ(require.getResolver(0)->getMaster(), &b);
}

// Lists grown one by one or many at once, emptied and filled anew, read the same: every
// resolver in the order it came, and nothing past the end.
TEST(Dependency, ResolverListsGrowEmptyAndFillAgain) {
    Package holder("holder", "1");
    for (int i = 0; i < 40; ++i) holder.addProvide(("x = " + std::to_string(i)).c_str());
    std::vector<const Dependency*> all;
    for (int i = 0; i < 40; ++i) all.push_back(holder.getProvide(static_cast<unsigned>(i)));
    // The end is left out: slice(5, 8) gives the three provides 5, 6 and 7.
    const auto slice = [&](size_t from, size_t to) {
        return std::vector<const Dependency*>(all.begin() + static_cast<std::ptrdiff_t>(from),
                                              all.begin() + static_cast<std::ptrdiff_t>(to));
    };
    const auto listOf = [](const Dependency& d) {
        std::vector<const Dependency*> out;
        for (unsigned i = 0; d.getResolver(i); ++i) out.push_back(d.getResolver(i));
        return out;
    };

    DependencyLogical require("x", nullptr);
    for (size_t n = 0; n < 33; ++n) require.addResolver(all[n]);
    EXPECT_EQ(listOf(require), slice(0, 33)) << "one by one, past several growths";

    require.clearResolvers();
    EXPECT_EQ(require.getResolver(0), nullptr);
    EXPECT_EQ(require.getResolver(1), nullptr) << "a cleared list keeps no entry readable";
    require.addResolvers(slice(5, 8));
    EXPECT_EQ(listOf(require), slice(5, 8)) << "fewer than before, in the room already made";
    // The list now holds 3 + 32 + 1 = 36 resolvers, more than the 33 it held before it was
    // cleared, so it has to keep its entries while it outgrows the old room.
    require.addResolvers(slice(8, 40));
    require.addResolver(all[0]);
    std::vector<const Dependency*> expected = slice(5, 40);
    expected.push_back(all[0]);
    EXPECT_EQ(listOf(require), expected) << "appended after what is held";

    DependencyLogical fresh("x", nullptr);
    fresh.addResolvers({});
    EXPECT_EQ(fresh.getResolver(0), nullptr);
    fresh.addResolvers(slice(3, 4));
    EXPECT_EQ(listOf(fresh), slice(3, 4)) << "one resolver needs no list";
    fresh.addResolvers(slice(4, 6));
    EXPECT_EQ(listOf(fresh), slice(3, 6));
}

TEST(Dependency, SatisfiedByAProvideOrByTheSelfDependency) {
    struct Case {
        const char* require;
        const char* package;  // name
        const char* version;
        const char* provide;  // null: none
        bool satisfied;
    } cases[] = {
        {"foo >= 1", "foo", "1-2", nullptr, true},
        {"foo < 1", "foo", "1", nullptr, false},
        {"foo = 1-2", "foo", "1-3", nullptr, false},
        {"foo >= 1", "bar", "0.1", "foo", true},
        {"foo >= 1", "bar", "0.1", "foo = 0.5", false},
        {"foo >= 1", "foo", "2", "foo = 0.5", true},
        {"bar = 0.1", "bar", "0.1", "foo", true},
        {"/usr/bin/foo", "foo", "1", "/usr/bin/foo", true},
        {"/usr/bin/foo", "foo", "1", "/usr/bin/bar", false},
    };
    // The package's own name and version count as a provide. "foo >= 1" is met by foo 2 although
    // its listed provide says 0.5, while bar with the same provide fails. A provide without a
    // version meets any version asked for.
    for (const Case& c : cases) {
        Package p(c.package, c.version);
        if (c.provide) p.addProvide(c.provide);
        std::unique_ptr<Dependency> d(p.createDependency(c.require));
        EXPECT_EQ(d->isSatisfiedBy(&p), c.satisfied) << c.require << " by " << p.toString();
    }
}

}  // namespace
