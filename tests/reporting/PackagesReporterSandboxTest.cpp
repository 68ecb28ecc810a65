// The packages report over install lists made of real package files: .deb files that dpkg-deb
// builds for the suite, the rpm fixtures (a kernel, two packages obsoleting "old", one with an
// epoch), and the installed packages of tests/fixtures/reporting/installed/packages.cache
// (old 1.0-1, lib 1:1.0-1, unrelated). Every case runs in a forked child with its own command
// line (ListingRun.h), since the report mode is process-wide.
// "PackagesReporterApt" reports what the apt installer resolved: the real apt over the fixture
// repository (tests/fixtures/apt/build-repo), the installed packages read from dpkg.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <sstream>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "ListingRun.h"
#include "components/ComponentManager.h"
#include "components/SourceManager.h"
#include "components/TreeCatalogue.h"
#include "components/VnComponent.h"
#include "configurators/DebianAPTConfigurator.h"
#include "installers/InstallDeb.h"
#include "packages/internString.h"
#include "packages/Package.h"
#include "packages/findPackageByName.h"
#include "reporting/PackagesReporter.h"
#include "sources/SourceSysDeb.h"
#include "support/FixtureApt.h"
#include "support/PackageTree.h"
#include "support/RpmFixtures.h"
#include "support/FreePackages.h"

namespace {

using listingtest::decl;
using listingtest::Outcome;

// Expected in text mode whenever no package line is printed, even if the list holds packages that
// are silent there, such as build packages.
const std::string none = "No additional packages are required for installation of selected components.\n";
// Follows the package lines when there are some, but comes before the "no additional packages"
// sentence when there are none.
const std::string kernelNote = "Note: new kernel installation required\n";

// One package of a list: a key of packageFiles(), "installed:<name>" for the installed package
// of that name, or "remover:<name>" for the repository's removal dummy of that name; its kind
// letter (0 keeps the reader's); its size, -1 keeping the reader's.
struct Item {
    // An unknown file key makes files.at() throw; an unknown installed name is caught by the null
    // check in report().
    std::string key;
    char kind;
    // 64 bits wide because one row uses sizes above 2 GiB. Zero is a real size and is set; only
    // negative values keep the reader's.
    int64_t size;
};

// The .deb files of the suite, built once: n01 … n12 1.0-1 all, lib 2:1.5-3 amd64, tool 1.0-1
// all, old 2.0-1 all.
class Debs {
public:
    // Numbers below 10 get a leading zero so that sorting by name equals sorting by number: n02
    // comes before n10, while n2 would come after it.
    Debs() {
        for (int i = 1; i <= 12; ++i) {
            const std::string name = (i < 10 ? "n0" : "n") + std::to_string(i);
            build(name, name, "1.0-1", "all");
        }
        build("lib", "lib", "2:1.5-3", "amd64");
        build("tool", "tool", "1.0-1", "all");
        // The key differs from the package name: "old2" is version 2.0-1 of "old", which is
        // installed as 1.0-1, so listing it makes an upgrade.
        build("old2", "old", "2.0-1", "all");
    }
    // Maps an item key to the path of its built file. The paths lead into `dir`, so this object
    // has to live as long as they are used.
    std::map<std::string, std::string> files;

private:
    // Kept apart from the constructor because the ASSERT macros return from their function with no
    // value, which a constructor does not allow. After a failure the key is simply missing from
    // `files`.
    void build(const std::string& key, const std::string& name, const std::string& version, const std::string& arch) {
        const std::string root = dir / key;
        ASSERT_EQ(::mkdir(root.c_str(), 0755), 0);
        ASSERT_EQ(::mkdir((root + "/DEBIAN").c_str(), 0755), 0);
        testutil::writeFile(root + "/DEBIAN/control", "Package: " + name + "\nVersion: " + version +
                                                          "\nArchitecture: " + arch +
                                                          "\nMaintainer: Nobody <nobody@example.org>\n"
                                                          "Description: fixture package\n");
        // mkdir's mode is cut down by the umask, for example 0755 to 0700 under umask 077, and
        // dpkg-deb refuses a DEBIAN directory with less than 0755. The modes therefore have to be
        // settled before the build.
        testutil::openModes(root);
        const std::string file = dir / (key + ".deb");
        // Names the compression outright, so the files do not depend on the default of the host's
        // dpkg-deb.
        testutil::RunResult r = testutil::run({"/usr/bin/dpkg-deb", "-Zgzip", "-b", root, file});
        ASSERT_EQ(r.status, 0) << r.err;
        files[key] = file;
    }
    testutil::TempDir dir;
};

class RpmPackagesReporter : public listingtest::ListingTest {
protected:
    // Runs once in the parent before any test of the suite, so the children forked later all read
    // the same files and dpkg-deb is not run again for each row.
    static void SetUpTestSuite() { debs = new Debs; }
    static void TearDownTestSuite() {
        delete debs;
        debs = nullptr;
    }

    // Starts from a copy of the built .deb paths, so it can be called only between suite set-up
    // and tear-down. Debian and rpm files share one map, which lets a single list mix both
    // formats.
    static std::map<std::string, std::string> packageFiles() {
        std::map<std::string, std::string> files = debs->files;
        files["kernel"] = testutil::rpmFixture("listed-vnfix-kernel.rpm");
        files["new"] = testutil::rpmFixture("listed-vnfix-new.rpm");
        files["newer"] = testutil::rpmFixture("listed-vnfix-newer.rpm");
        files["epoch"] = testutil::rpmFixture("epoch-2.rpm");
        return files;
    }

    // In a child: the installed packages pooled from the cache fixture, the items read from
    // their files into the same pool, and the report of them in list order.
    static Outcome report(const std::vector<Item>& items, const std::vector<std::string>& args) {
        // Looked up before the fork; the child sees it through its copy of the parent's memory.
        const std::map<std::string, std::string> files = packageFiles();
        return listingtest::run(args, [&](std::ostream& out) {
            listingtest::Installed installed(listingtest::fixture("installed/packages.cache"));
            Repository& repo = installed.repo;
            std::vector<const Package*> list;
            for (const Item& item : items) {
                Package* p = nullptr;
                // The prefix "installed:" is 10 characters long and "remover:" is 8, which are the
                // offsets where the package name starts.
                if (item.key.rfind("installed:", 0) == 0) {
                    p = repo.getInstalledPackage(internString(item.key.substr(10).c_str()));
                } else if (item.key.rfind("remover:", 0) == 0) {
                    p = repo.addRemoverFor(item.key.substr(8));
                } else {
                    // Name and version are only fillers until readInfo() takes the real ones from
                    // the file. The package joins the pool after that, so the pool never receives
                    // it under the filler name.
                    p = Package::create("placeholder", "0", files.at(item.key));
                    p->readInfo();
                    repo.addPackage(p, nullptr);
                }
                // Not an `error`, so run() does not turn it into an ordinary outcome of the
                // reporter: a mistyped item must not look like a result.
                if (!p) throw std::runtime_error("no package for " + item.key);
                // Applied after reading, so the row's kind and size win over what the file says.
                if (item.kind) p->setType(item.kind);
                if (item.size >= 0) p->size = item.size;
                list.push_back(p);
            }
            // The list only borrows its packages. They belong to the pool, which `installed` frees
            // when the lambda ends, so the report has to be written before that.
            PackagesReporter(&list, &repo).put(out);
        });
    }

    // Null except between suite set-up and tear-down.
    static Debs* debs;
};

Debs* RpmPackagesReporter::debs = nullptr;

// Builds one expected element. Version and release are passed apart, split at the dash: "2:1.5-3"
// becomes "2:1.5" and "3", with the epoch left in the version. Numbers are text, so large sizes
// are compared digit by digit.
std::string package(const char* action, const std::string& name, const std::string& version,
                    const std::string& release, const std::string& arch, const std::string& size) {
    return "<package action=\"" + std::string(action) + "\" name=\"" + name + "\" version=\"" + version +
           "\" release=\"" + release + "\" arch=\"" + arch + "\" size=\"" + size + "\" />";
}

// The document around the three groups; `system` and `build` as "install upgrade remove bytes",
// `kernel` as "install bytes".
std::string document(const std::string& system, const std::string& systemBody, const std::string& kernel,
                     const std::string& kernelBody, const std::string& build, const std::string& buildBody,
                     const std::string& status = "ok") {
    // Pairs the words of `counts` with the names in order: "13 1 1 132" gives install_num="13"
    // upgrade_num="1" remove_num="1" bytes="132". There must be as many words as names, or the
    // last attributes come out empty.
    auto attrs = [](const std::string& counts, const std::vector<std::string>& names) {
        std::istringstream in(counts);
        std::string text;
        for (const std::string& n : names) {
            std::string v;
            in >> v;
            text += " " + n + "=\"" + v + "\"";
        }
        return text;
    };
    // A group without packages is still written, as a self-closing element with its counts.
    auto group = [](const std::string& name, const std::string& attributes, const std::string& body) {
        return body.empty() ? "<" + name + attributes + " />" : "<" + name + attributes + ">" + body + "</" + name + ">";
    };
    const std::vector<std::string> full = {"install_num", "upgrade_num", "remove_num", "bytes"};
    // The three groups always stand in this order, also when empty. The kernel group has no
    // upgrade or removal count.
    return decl + "<vantrell status=\"" + status + "\"><packages>" +
           group("system_packages", attrs(system, full), systemBody) +
           group("kernel_packages", attrs(kernel, {"install_num", "bytes"}), kernelBody) +
           group("build_packages", attrs(build, full), buildBody) + "</packages></vantrell>\n";
}

const std::string zero4 = "0 0 0 0";

// Each row gives one list and both of its expected forms, since text and XML do not show the same
// packages: build packages appear only in XML, thirdparty ones only in text.
TEST_F(RpmPackagesReporter, ListShapes) {
    struct Row {
        const char* label;
        std::vector<Item> items;
        std::string text;
        std::string xml;
    };
    std::vector<Item> twelve;
    std::string twelveText;
    std::string twelveXml;
    // Filled from n12 down to n01, so the expected ascending output can only come from sorting,
    // not from the order of the list.
    for (int i = 12; i >= 1; --i) twelve.push_back({(i < 10 ? "n0" : "n") + std::to_string(i), 'u', 10});
    for (int i = 1; i <= 12; ++i) {
        const std::string name = (i < 10 ? "n0" : "n") + std::to_string(i);
        // The counter is right-aligned in three columns: "  9." and " 10.".
        twelveText += (i < 10 ? "  " : " ") + std::to_string(i) + ". [I] " + name + "-1.0-1.all\n";
        twelveXml += package("install", name, "1.0", "1", "all", "10");
    }
    std::vector<Item> numbered = twelve;
    // An upgrade and a late name go in front to show that the action ranks above the name. The
    // expected counts follow: 12 + 1 installs, lib as the upgrade, old as the removal, and 12 × 10
    // + 5 + 7 = 132 bytes. The 700 bytes of the removed package are not added.
    numbered.insert(numbered.begin(), {{"lib", 'u', 5}, {"new", 'u', 7}});
    const std::string oldRemoved = package("remove", "old", "1.0", "1", "noarch", "700");
    const std::string newInstalled = package("install", "vnfix-new", "1.0", "1", "noarch", "7");

    // A kernel counts in the kernel group whatever its kind, so with 'b' the build group stays at
    // zero. Two packages obsoleting "old" give two removals, in the lines and in the count. In the
    // thirdparty row the sum is 20, not 30, because n01 is in no group. In the last row each size
    // fits in 32 unsigned bits but the sum, 6442450944, does not; wrapped it would read
    // 2147483648.
    const Row rows[] = {
        {"empty list", {}, none, document(zero4, "", "0 0", "", zero4, "")},
        {"installs, then upgrades, then removals, by name, under one counter",
         numbered,
         twelveText + " 13. [I] vnfix-new-1.0-1.noarch\n 14. [U] lib-2:1.5-3.amd64\n 15. [R] old-1.0-1.noarch\n",
         document("13 1 1 132", twelveXml + newInstalled + package("upgrade", "lib", "2:1.5", "3", "amd64", "5") + oldRemoved,
                  "0 0", "", zero4, "")},
        {"build packages only: silent in text, listed in XML",
         {{"tool", 'b', 100}, {"lib", 'b', 200}},
         none,
         document(zero4, "", "0 0", "", "1 1 0 300",
                  package("install", "tool", "1.0", "1", "all", "100") +
                      package("upgrade", "lib", "2:1.5", "3", "amd64", "200"))},
        {"an installed package obsoleted under another name is removed",
         {{"new", 'u', 7}},
         "  1. [I] vnfix-new-1.0-1.noarch\n  2. [R] old-1.0-1.noarch\n",
         document("1 0 1 7", newInstalled + oldRemoved, "0 0", "", zero4, "")},
        {"no removal when the obsoleted name is listed itself",
         {{"new", 'u', 7}, {"old2", 'u', 8}},
         "  1. [I] vnfix-new-1.0-1.noarch\n  2. [U] old-2.0-1.all\n",
         document("1 1 0 15", newInstalled + package("upgrade", "old", "2.0", "1", "all", "8"), "0 0", "", zero4, "")},
        {"one removal per obsoleting package",
         {{"newer", 'u', 3}, {"new", 'u', 7}},
         "  1. [I] vnfix-new-1.0-1.noarch\n  2. [I] vnfix-newer-1.0-1.noarch\n  3. [R] old-1.0-1.noarch\n"
         "  4. [R] old-1.0-1.noarch\n",
         document("2 0 2 10",
                  newInstalled + package("install", "vnfix-newer", "1.0", "1", "noarch", "3") + oldRemoved + oldRemoved,
                  "0 0", "", zero4, "")},
        {"a removal dummy stands only for its removal",
         {{"remover:old", 0, -1}},
         "  1. [R] old-1.0-1.noarch\n",
         document("0 0 1 0", oldRemoved, "0 0", "", zero4, "")},
        {"listed installed packages are silent",
         {{"installed:lib", 0, -1}},
         none,
         document(zero4, "", "0 0", "", zero4, "")},
        {"a kernel adds the note after the list",
         {{"kernel", 'u', 40}, {"n01", 'u', 10}},
         "  1. [I] n01-1.0-1.all\n  2. [I] vnfix-kernel-1.0-1.noarch\n" + kernelNote,
         document("1 0 0 10", package("install", "n01", "1.0", "1", "all", "10"), "1 40",
                  package("install", "vnfix-kernel", "1.0", "1", "noarch", "40"), zero4, "")},
        {"a kernel build package: silent in text, a kernel in XML",
         {{"kernel", 'b', 40}},
         none,
         document(zero4, "", "1 40", package("install", "vnfix-kernel", "1.0", "1", "noarch", "40"), zero4, "")},
        {"a kernel dummy is silent but asks for the note",
         {{"kernel", 'd', 40}},
         kernelNote + none,
         document(zero4, "", "1 40", package("install", "vnfix-kernel", "1.0", "1", "noarch", "40"), zero4, "")},
        {"a thirdparty package is printed but in no XML group; epochs stay in the version",
         {{"n01", 't', 10}, {"epoch", 'u', 20}},
         "  1. [I] n01-1.0-1.all\n  2. [I] vnfix-epoch-2:3.1-7.x86_64\n",
         document("1 0 0 20", package("install", "vnfix-epoch", "2:3.1", "7", "x86_64", "20"), "0 0", "", zero4, "")},
        {"byte sums do not wrap at 32 bits",
         {{"n01", 'u', 3221225472LL}, {"n02", 'u', 3221225472LL}},
         "  1. [I] n01-1.0-1.all\n  2. [I] n02-1.0-1.all\n",
         document("2 0 0 6442450944",
                  package("install", "n01", "1.0", "1", "all", "3221225472") +
                      package("install", "n02", "1.0", "1", "all", "3221225472"),
                  "0 0", "", zero4, "")},
    };
    for (const Row& row : rows) {
        // Adds the label to every failure below, as the comparisons themselves do not name the
        // row.
        SCOPED_TRACE(row.label);
        // Each mode gets its own child and so its own pool: the packages are read and typed anew,
        // and nothing of the text run reaches the XML run.
        const Outcome text = report(row.items, {"--show-packages"});
        EXPECT_EQ(text.raised, "");
        EXPECT_EQ(text.out, row.text);
        const Outcome xml = report(row.items, {"--show-packages", "--enable-xml-output"});
        EXPECT_EQ(xml.raised, "");
        EXPECT_EQ(xml.out, row.xml);
    }
}

// With an install option among the arguments the root status is "install_ok" instead of "ok". An
// empty list is enough, as only that attribute differs from the first row of ListShapes.
TEST_F(RpmPackagesReporter, InstallRunsReportUnderTheInstallStatus) {
    const Outcome xml = report({}, {"--install-everything", "--show-packages", "--enable-xml-output"});
    EXPECT_EQ(xml.raised, "");
    EXPECT_EQ(xml.out, document(zero4, "", "0 0", "", zero4, "", "install_ok"));
}

TEST_F(RpmPackagesReporter, NullRepositoryWritesNothing) {
    // The first round just repeats --show-packages and so tests text mode; the second adds XML.
    for (const char* mode : {"--show-packages", "--enable-xml-output"}) {
        SCOPED_TRACE(mode);
        const Outcome o = listingtest::run({"--show-packages", mode}, [](std::ostream& out) {
            Package listed("n01", "1.0-1");
            const std::vector<const Package*> list = {&listed};
            PackagesReporter(&list, nullptr).put(out);
        });
        EXPECT_NE(o.raised, "");
        // The refusal has to come before the first write: not even the XML declaration may be out.
        EXPECT_EQ(o.out, "");
    }
}

// Needs no child, as the search works on plain iterators and no settings. The unique_ptrs own the
// packages; the list only points to them.
TEST(FindPackageByName, FirstOfTheNameOrTheEnd) {
    std::unique_ptr<Package> a(new Package("alpha", "1.0-1"));
    std::unique_ptr<Package> b1(new Package("beta", "1.0-1"));
    std::unique_ptr<Package> b2(new Package("beta", "2.0-1"));
    const std::vector<const Package*> list = {a.get(), b1.get(), b2.get()};
    // Both beta packages match, and the earlier one, at index 1, is the answer.
    EXPECT_EQ(findPackageByName(list.begin(), list.end(), "beta"), list.begin() + 1);
    // Compared by text: a copy of the name that is not the interned one is found too.
    const std::string copy = "alpha";
    EXPECT_EQ(findPackageByName(list.begin(), list.end(), copy.c_str()), list.begin());
    // Case counts, and below a mere beginning of a name is no match; both return the end of the
    // range.
    EXPECT_EQ(findPackageByName(list.begin(), list.end(), "Beta"), list.end());
    EXPECT_EQ(findPackageByName(list.begin(), list.end(), "bet"), list.end());
    // In an empty range the end is the beginning, so nothing may be read even though the first
    // element would match.
    EXPECT_EQ(findPackageByName(list.begin(), list.begin(), "alpha"), list.begin());
}

// The apt installer's resolution of a selection, reported. Installed: old 1.0 and lib 1:1.0-1;
// selected: base (needs lib 2:1.5) and conflict (conflicts with old). apt plans the upgrade of
// lib and the removal of old; the installer lists base and conflict as build packages, lib as
// apt's package and a removal dummy for old.
class PackagesReporterApt : public listingtest::ListingTest {
protected:
    void SetUp() override {
        // The base fixture prepares the fresh home first; the fixture apt is then set up in the
        // parent, before report() forks.
        listingtest::ListingTest::SetUp();
        testutil::useFixtureApt();
    }

    // In a child: the run's pool with the packages dpkg lists as installed, the selection, the
    // installer's list, and the report of it.
    static Outcome report(const std::vector<std::string>& args) {
        return listingtest::run(args, [](std::ostream& out) {
            Repository repo;
            // The source has to be attached to the pool before getBriefInfo() runs, since that
            // call is what brings in the installed packages.
            std::unique_ptr<SourceSysDeb> installed(new SourceSysDeb(&repo));
            repo.getBriefInfo();
            // Declared outside the block below because the components keep plain pointers to these
            // packages: the owners must go after the components and the installer.
            std::vector<std::unique_ptr<Package>> owned;
            {
                // The block ends the installer, the configurator and the components while the pool
                // and its packages still exist.
                testutil::TreeCatalogue catalogue{"tarnix"};
                catalogue.build->os_release_name = "vnfix";
                ComponentManager manager;
                SourceManager sources{repo};
                DebianAPTConfigurator apt{"/nonexistent/products.inf3", manager, sources};
                for (const char* name : {"base", "conflict"}) {
                    const std::string package = std::string("vntest-deb-") + name;
                    // Two objects are made per name. This one goes into the pool and is freed with
                    // it, the other hangs on the component and is freed by `owned`; one object in
                    // both places would be freed twice.
                    Package* offered = new Package(package, "1.0-1");
                    offered->setArch("all");
                    // The kind that puts base and conflict into the XML build group and keeps them
                    // out of the text.
                    offered->setType('b');
                    repo.addPackage(offered, nullptr);
                    owned.emplace_back(new Package(package, "1.0-1"));
                    owned.back()->setArch("all");
                    std::shared_ptr<VnComponent> c = catalogue.component(*manager.arena(), name, 1);
                    c->packages.push_back(owned.back().get());
                    // The component stands for the user's choice; without the selection there
                    // would be nothing for the installer to resolve.
                    c->setSelected(true);
                    manager.nodes.push_back(c);
                }
                InstallDeb installer(&repo, &manager, &apt);
                // The packages of apt's plan go with the installer.
                const cpkgs_t list = installer.resolveAll();
                // Must stay inside the block, as part of the list points to packages that the
                // installer owns.
                PackagesReporter(&list, &repo).put(out);
            }
            // Same order as in ~Installed: the source goes first, then what is left in the pool is
            // freed.
            installed.reset();
            testutil::freePackages(repo);
        });
    }
};

TEST_F(PackagesReporterApt, TheInstallersPlanWithItsUpgradeAndRemoval) {
    const Outcome text = report({"--show-packages"});
    EXPECT_EQ(text.raised, "");
    // The build packages are not printed; the removal is that of the installed package.
    EXPECT_EQ(text.out, "  1. [U] vntest-deb-lib-2:1.5-3\n  2. [R] vntest-deb-old-1.0.all\n");

    const Outcome xml = report({"--show-packages", "--enable-xml-output"});
    EXPECT_EQ(xml.raised, "");
    // The same gaps show up as empty attributes: arch for lib, release for old. All sizes are 0,
    // so the byte sums are too. The build group counts base and conflict as two installs, since
    // neither is installed.
    EXPECT_EQ(xml.out, document("0 1 1 0",
                                package("upgrade", "vntest-deb-lib", "2:1.5", "3", "", "0") +
                                    package("remove", "vntest-deb-old", "1.0", "", "all", "0"),
                                "0 0", "", "2 0 0 0",
                                package("install", "vntest-deb-base", "1.0", "1", "all", "0") +
                                    package("install", "vntest-deb-conflict", "1.0", "1", "all", "0")));
}

}  // namespace
