#include "OwedSetUp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include <tinyxml.h>

#include "../catalogue/Build.h"
#include "../catalogue/BuildManager.h"
#include "../catalogue/Product.h"
#include "../catalogue/Release.h"
#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/ScopedUnlink.h"
#include "../common/ShellQuote.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../common/fileops.h"
#include "../common/tinybind.h"
#include "../common/utils.h"
#include "../components/Bootstrapper.h"
#include "../components/ComponentManager.h"
#include "../components/VnComponent.h"
#include "../packages/DebVersion.h"
#include "../packages/Package.h"
#include "../packages/Repository.h"
#include "../packages/Version.h"

// Named: the files of a folder may be compiled as one unit.
namespace owedsetupfile {

const char* const rootName = "owed-setup";
const char* const stages[] = {Bootstrapper::stageExecute, Bootstrapper::stageCommit, Bootstrapper::stageRollback};

error recordError(const std::string& path, const std::string& detail) {
    return error(4, 1, 1, 2) << Messages::fill("err_owed_setup_unreadable", path) + "\n" + detail;
}

error writeError(const std::string& text) { return error(4, 1, 1, 2) << text; }

// A version text as both package databases and the build descriptions write it: a zero epoch
// is no epoch.
std::string plainVersion(const std::string& text) { return text.compare(0, 2, "0:") == 0 ? text.substr(2) : text; }

// Whether `installed` is `wanted` or a later version, by the rules of its own kind.
bool atLeast(const Version& installed, const std::string& wanted) {
    try {
        if (dynamic_cast<const DebVersion*>(&installed)) return installed.compare(DebVersion(wanted)) >= 0;
        return installed.compare(Version(plainVersion(wanted))) >= 0 ||
               plainVersion(installed.toString()) == plainVersion(wanted);
    } catch (const error&) {
        return plainVersion(installed.toString()) == plainVersion(wanted);
    }
}

// A release version of the record by the rpm rules; false when either side cannot be read.
bool releaseOlder(const std::string& version, const std::string& than) {
    try {
        return Version(version) < Version(than);
    } catch (const error&) {
        return false;
    }
}

bool sameReleaseVersion(const std::string& version, const Version& other) {
    try {
        return Version(version) == other;
    } catch (const error&) {
        return false;
    }
}

// The selected components of each release, in the walk order of the matching, and which
// release each component's actions belong to.
class SelectedComponents : public ComponentManager::Visitor {
public:
    SelectedComponents(OwedSetUp& record, const cpkgs_t& installList) : record(record), installList(installList) {}

    void visit(VnComponent* component) override {
        if (!component->isSelected()) return;
        const std::shared_ptr<Build>& build = component->getBuild();
        const std::shared_ptr<Release> release = build ? build->getParent() : nullptr;
        OwedSetUp::Entry found;
        if (release && release->product) {
            found.product = release->product->id;
            found.id = release->id;
            found.name = release->name.empty() ? release->id : release->name;
            found.version = release->version.toString();
            found.build = build->config;
        }
        size_t index = 0;
        while (index < record.entries.size() && !record.entries[index].sameRelease(found)) ++index;
        if (index == record.entries.size()) record.entries.push_back(found);
        OwedSetUp::Entry& entry = record.entries[index];
        entry.components.push_back({component->name, component->getStoredStatus() == 2 ? "upgrade" : "install"});
        for (const BootstrapAction* action : component->actions) entryOfAction[action] = index;
        // What the component names: its build packages, and the packages of its first key set
        // that the run installs.
        for (const ::Package* p : component->packages) add(entry, p->getName(), p->getVersion()->toString());
        if (!component->keyPackages.empty())
            for (const std::string& key : component->keyPackages.front()) {
                const ::Package* listed = inList(fileops::basename(key));
                if (listed) add(entry, listed->getName(), listed->getVersion()->toString());
            }
    }

    std::map<const BootstrapAction*, size_t> entryOfAction;

private:
    const ::Package* inList(const std::string& name) const {
        for (const ::Package* p : installList)
            if (p->getType() != 's' && p->getType() != 'd' && name == p->getName()) return p;
        return nullptr;
    }

    void add(OwedSetUp::Entry& entry, const std::string& name, const std::string& version) {
        for (const OwedSetUp::PackageVersion& known : entry.packages)
            if (known.name == name) return;
        const ::Package* listed = inList(name);
        entry.packages.push_back({name, listed ? listed->getVersion()->toString() : version, listed != nullptr});
    }

    OwedSetUp& record;
    const cpkgs_t& installList;
};

std::string attribute(const tinybind::Element& element, const char* name) {
    const std::string* value = element.element->Attribute(std::string(name));
    return value ? *value : std::string();
}

void readContents(const tinybind::Element& parent, std::vector<OwedSetUp::Component>& components,
                  std::vector<OwedSetUp::PackageVersion>& packages, std::vector<OwedSetUp::Action>& actions) {
    for (tinybind::Element e : parent.children("component"))
        components.push_back({attribute(e, "name"), attribute(e, "operation")});
    // Records of the first version name no package the run found in place: all were put.
    for (tinybind::Element e : parent.children("package"))
        packages.push_back({attribute(e, "name"), attribute(e, "version"), attribute(e, "put") != "no"});
    for (tinybind::Element e : parent.children("action"))
        actions.push_back(
            {attribute(e, "stage"), stringToInt(attribute(e, "sequence-order")), e.requiredAttribute("exec-cmd")});
}

// The bytes of the record, opened without following a link, from a regular file of this user.
std::string recordBytes(const std::string& path, bool& exists) {
    exists = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::string();
        throw recordError(path, "Can't read " + path + ": " + std::strerror(errno));
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        throw recordError(path, "Can't read " + path + ": not a regular file of this user");
    }
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            throw recordError(path, "Can't read " + path + ": " + std::strerror(e));
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    exists = true;
    return bytes;
}

// Writes `text` into a new temporary file of `dir` and renames it over `path`; both the file
// and the directory entry are on disk when it returns.
void replaceWhole(const std::string& dir, const std::string& path, const std::string& text) {
    std::string temporary = dir + "/owedXXXXXX";
    const int fd = ::mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) throw writeError("Can't create a temporary file in " + dir + ": " + std::strerror(errno));
    ScopedUnlink made(temporary);
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int e = n < 0 ? errno : ENOSPC;
            ::close(fd);
            throw writeError("Can't write " + temporary + ": " + std::strerror(e));
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0)
        throw writeError("Can't write " + temporary + ": " + std::strerror(errno));
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        throw writeError("Can't overwrite " + path + ": " + std::strerror(errno));
    made.keep();
    const int directory = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}

void removeRecord(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        throw writeError("Can't remove " + path + ": " + std::strerror(errno));
    const int directory = ::open(fileops::dirname(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}

// Takes out the entry of `done`'s release and every older release's entry of its product.
void dropSuperseded(std::vector<OwedSetUp::Entry>& entries, const OwedSetUp::Entry& done) {
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const OwedSetUp::Entry& e) {
                                     return e.product == done.product &&
                                            (e.sameRelease(done) || releaseOlder(e.version, done.version));
                                 }),
                  entries.end());
}

// Which installed versions the host's databases hold of the names: dpkg's and rpm's.
struct HostPackages {
    explicit HostPackages(const std::vector<const OwedSetUp::Entry*>& entries) {
        std::set<std::string> wanted;
        for (const OwedSetUp::Entry* e : entries)
            for (const OwedSetUp::PackageVersion& p : e->packages) wanted.insert(p.name);
        if (wanted.empty()) return;
        std::string names;
        for (const std::string& name : wanted) names += " " + shellQuote(name);
        // Whichever database the run's package tool wrote: a host may have both tools.
        if (fileops::exists("/usr/bin/dpkg-query"))
            ask("LANG=C dpkg-query -W -f='${db:Status-Abbrev}${binary:Package} ${Version}\\n'" + names, true);
        if (fileops::exists("/bin/rpm") || fileops::exists("/usr/bin/rpm"))
            ask("LANG=C rpm -q --qf 'ii %{NAME} %{EPOCHNUM}:%{VERSION}-%{RELEASE}\\n'" + names, false);
    }

    void ask(const std::string& query, bool deb) {
        try {
            for (const std::string& line : getCommandOutput(query + " 2>/dev/null || true", "")) {
                // "ii name version": selection and state, then the package.
                if (line.compare(0, 2, "ii") != 0) continue;
                std::istringstream words(line.substr(2));
                std::string name, version;
                words >> name >> version;
                installed.insert({name.substr(0, name.find(':')), {plainVersion(version), deb}});
            }
        } catch (const error&) {
        }
    }

    bool has(const OwedSetUp::PackageVersion& wanted) const {
        const auto range = installed.equal_range(wanted.name);
        for (auto it = range.first; it != range.second; ++it) {
            try {
                if (it->second.second ? DebVersion(it->second.first).compare(DebVersion(wanted.version)) >= 0
                                      : atLeast(Version(it->second.first), wanted.version))
                    return true;
            } catch (const error&) {
            }
            if (it->second.first == plainVersion(wanted.version)) return true;
        }
        return false;
    }

    // name -> (version, read from dpkg)
    std::multimap<std::string, std::pair<std::string, bool>> installed;
};

template <class Has>
OwedSetUp::Packages standing(const OwedSetUp::Entry& entry, Has has) {
    bool all = true, anyPut = false, putAny = false;
    for (const OwedSetUp::PackageVersion& p : entry.packages) {
        const bool there = has(p);
        all = all && there;
        anyPut = anyPut || p.put;
        putAny = putAny || (p.put && there);
    }
    if (all) return OwedSetUp::Packages::inPlace;
    return anyPut && !putAny ? OwedSetUp::Packages::nothingPut : OwedSetUp::Packages::partly;
}

// For each product, newest release first, the entry whose set-up is due: the newest one whose
// package step put anything in place (an older one is superseded by it), with its standing.
template <class Standing>
std::vector<std::pair<const OwedSetUp::Entry*, OwedSetUp::Packages>> dueEntries(
    const std::vector<OwedSetUp::Entry>& entries, Standing standingOf) {
    std::vector<std::pair<const OwedSetUp::Entry*, OwedSetUp::Packages>> due;
    std::set<std::string> products;
    for (const OwedSetUp::Entry& first : entries) {
        if (!products.insert(first.product).second) continue;
        std::vector<const OwedSetUp::Entry*> ofProduct;
        for (const OwedSetUp::Entry& e : entries)
            if (e.product == first.product) ofProduct.push_back(&e);
        std::stable_sort(ofProduct.begin(), ofProduct.end(), [](const OwedSetUp::Entry* a, const OwedSetUp::Entry* b) {
            return releaseOlder(b->version, a->version);
        });
        for (const OwedSetUp::Entry* e : ofProduct) {
            // Set up already: only its patches are owed, and nothing older is due.
            if (e->patchesOnly) break;
            const OwedSetUp::Packages state = standingOf(*e);
            if (state == OwedSetUp::Packages::nothingPut) {
                Log(2) << "The set-up of " << e->name
                       << " stays for the next install of it: its package step put nothing in place\n";
                continue;
            }
            due.emplace_back(e, state);
            break;
        }
    }
    return due;
}

}  // namespace owedsetupfile

using namespace owedsetupfile;

bool (*OwedSetUp::patchesRecorded)(const std::string& productId, const Version& version) = nullptr;

std::string OwedSetUp::fileName() { return get_home_dir() + "/.vantrell/owed-setup.xml"; }

OwedSetUp OwedSetUp::of(const ComponentManager& manager, const cpkgs_t& installList) {
    OwedSetUp record;
    SelectedComponents selected(record, installList);
    manager.visit(selected);
    for (const char* stage : stages) {
        Bootstrapper::ActionList list;
        Bootstrapper::getActionsSequence(manager, {Bootstrapper::sequencePost, stage, ""}, list);
        for (const Bootstrapper::Action* action : list) {
            const auto* command = dynamic_cast<const Bootstrapper::Action_ExecCmd*>(action);
            const auto owner = selected.entryOfAction.find(action);
            if (command && owner != selected.entryOfAction.end())
                record.entries[owner->second].actions.push_back({stage, action->sequenceOrder, command->command});
        }
    }
    // Components that name none of the packages the run installs (the package tool's own
    // choice fills the list): what the run installs stands for the release's packages.
    bool named = false;
    for (const Entry& e : record.entries)
        for (const PackageVersion& p : e.packages) named = named || p.put;
    if (!named && record.entries.size() == 1)
        for (const ::Package* p : installList)
            if (p->getType() != 's' && p->getType() != 'd')
                record.entries.front().packages.push_back({p->getName(), p->getVersion()->toString(), true});
    return record;
}

OwedSetUp OwedSetUp::read() { return readAt(fileName()); }

void OwedSetUp::write() const { writeAt(fileName()); }

OwedSetUp OwedSetUp::readAt(const std::string& path) {
    bool exists = false;
    const std::string bytes = recordBytes(path, exists);
    OwedSetUp record;
    if (!exists) return record;
    std::unique_ptr<FILE, int (*)(FILE*)> file(::fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r"),
                                               &std::fclose);
    try {
        if (!file) throw writeError(std::string("fmemopen: ") + std::strerror(errno));
        tinybind::Document document(file.get(), path, tinybind::byteExact);
        tinybind::Element root(document.rootElement(rootName));
        for (tinybind::Element e : root.children("release")) {
            Entry entry;
            entry.product = attribute(e, "product");
            entry.id = attribute(e, "id");
            entry.name = attribute(e, "name");
            entry.version = attribute(e, "version");
            entry.build = attribute(e, "build");
            entry.patchesOnly = attribute(e, "owed") == "patches";
            readContents(e, entry.components, entry.packages, entry.actions);
            record.entries.push_back(entry);
        }
        // The first version kept one run's releases, components, packages and actions side by
        // side at the top: each release gets the packages, the first one the actions.
        Entry first;
        readContents(root, first.components, first.packages, first.actions);
        if (!first.components.empty() || !first.packages.empty() || !first.actions.empty()) {
            if (record.entries.empty()) record.entries.push_back(Entry());
            for (Entry& e : record.entries) {
                e.components.insert(e.components.end(), first.components.begin(), first.components.end());
                e.packages.insert(e.packages.end(), first.packages.begin(), first.packages.end());
            }
            record.entries.front().actions = first.actions;
        }
    } catch (const error& e) {
        throw recordError(path, "Can't read " + path + ": " + e.text());
    } catch (const tinybind::parse_err& e) {
        throw recordError(path, "Can't read " + path + ": " + tinybind::withPlace(e));
    } catch (const tinybind::err& e) {
        throw recordError(path, "Can't read " + path + ": " + e.message);
    }
    return record;
}

void OwedSetUp::writeAt(const std::string& path) const {
    if (entries.empty()) {
        removeRecord(path);
        return;
    }
    tinybind::ByteExactEncoding encoding;
    // A new element of `parent` with these attributes, each value counted for the declaration.
    auto add = [&](TiXmlNode* parent, const char* name,
                   std::initializer_list<std::pair<const char*, std::string>> attributes) {
        TiXmlElement* e = new TiXmlElement(name);
        for (const auto& a : attributes) {
            e->SetAttribute(a.first, a.second);
            encoding.add(a.second);
        }
        parent->LinkEndChild(e);
        return e;
    };
    TiXmlElement* root = new TiXmlElement(rootName);
    for (const Entry& r : entries) {
        TiXmlElement* release = add(root, "release",
                                    {{"product", r.product}, {"id", r.id}, {"name", r.name}, {"version", r.version},
                                     {"build", r.build}});
        if (r.patchesOnly) release->SetAttribute("owed", "patches");
        for (const Component& c : r.components) add(release, "component", {{"name", c.name}, {"operation", c.operation}});
        for (const PackageVersion& p : r.packages) {
            TiXmlElement* e = add(release, "package", {{"name", p.name}, {"version", p.version}});
            if (!p.put) e->SetAttribute("put", "no");
        }
        for (const Action& a : r.actions)
            add(release, "action",
                {{"stage", a.stage}, {"sequence-order", std::to_string(a.order)}, {"exec-cmd", a.command}});
    }
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", encoding.name(), "yes"));
    document.LinkEndChild(root);
    TiXmlPrinter printer;
    document.Accept(&printer);

    const std::string dir = fileops::dirname(path);
    if (!fileops::is_directory(dir) && !fileops::exists(dir)) fileops::create_directory(dir, 0700);
    if (!fileops::is_directory(dir)) throw writeError("path " + dir + " exists, but it is not directory");
    replaceWhole(dir, path, printer.Str());
}

void OwedSetUp::record(const OwedSetUp& owed) {
    std::vector<const Entry*> added;
    for (const Entry& e : owed.entries)
        if (!e.actions.empty()) added.push_back(&e);
    if (added.empty()) return;
    OwedSetUp all = read();
    for (const Entry* e : added) {
        all.entries.erase(std::remove_if(all.entries.begin(), all.entries.end(),
                                         [&](const Entry& old) { return old.sameRelease(*e); }),
                          all.entries.end());
        all.entries.push_back(*e);
    }
    all.write();
    Log(2) << "The set-up of " << namesOf(added) << " is owed until its POST actions have run (" << fileName()
           << ")\n";
}

void OwedSetUp::setUpDone(const OwedSetUp& done) {
    try {
        OwedSetUp all = read();
        const size_t before = all.entries.size();
        for (const Entry& e : done.entries) dropSuperseded(all.entries, e);
        if (all.entries.size() != before) all.write();
    } catch (const error& e) {
        // The next run would only run the set-up once more.
        Log(1) << e.text() << "\n";
    }
}

std::string OwedSetUp::namesOf(const std::vector<const Entry*>& entries) {
    std::string names;
    for (const Entry* e : entries) names += (names.empty() ? "" : ", ") + (e->name.empty() ? e->id : e->name);
    return names.empty() ? std::string("the product") : names;
}

OwedSetUp::Packages OwedSetUp::packagesOf(const Entry& entry, Repository& repository) {
    return standing(entry, [&](const PackageVersion& wanted) {
        for (const ::Package* p : repository.getPackagesByName(internString(wanted.name.c_str())))
            if (p->getType() == 's' && atLeast(*p->getVersion(), wanted.version)) return true;
        Log(2) << "The package " << wanted.name << " " << wanted.version << " (or later) is not installed\n";
        return false;
    });
}

OwedSetUp::Packages OwedSetUp::packagesOnHost(const Entry& entry) {
    const HostPackages host({&entry});
    return standing(entry, [&](const PackageVersion& wanted) { return host.has(wanted); });
}

void OwedSetUp::tellLeftToNextRun() const {
    std::vector<const Entry*> left;
    for (const Entry& e : entries)
        if (!e.actions.empty() && packagesOnHost(e) == Packages::inPlace) left.push_back(&e);
    if (!left.empty()) Log(0) << Messages::fill("setup_left_to_next_install", namesOf(left)) << std::endl;
}

void OwedSetUp::settle(const BuildManager& catalogue, Repository& repository, std::vector<std::string>& said) {
    OwedSetUp owed = read();
    auto say = [&](const std::string& line) {
        Log(0) << line << std::endl;
        said.push_back(line);
    };
    // Chosen first: running one entry changes the record the others are read from.
    std::vector<Entry> due;
    std::vector<Packages> states;
    for (const auto& d : dueEntries(owed.entries, [&](const Entry& e) { return packagesOf(e, repository); })) {
        due.push_back(*d.first);
        states.push_back(d.second);
    }
    bool failed = false;
    for (size_t i = 0; i < due.size(); ++i) {
        const Entry& e = due[i];
        if (!e.id.empty()) {
            const std::shared_ptr<::Release> there = catalogue.findRelease(e.id);
            if (!there || !there->product || there->product->id != e.product) {
                say(Messages::fill("owed_setup_release_gone", e.name) + " " +
                    Messages::getMessage("owed_setup_kept_for_source"));
                continue;
            }
        }
        if (states[i] != Packages::inPlace) {
            say(Messages::fill("owed_setup_packages_missing", e.name));
            continue;
        }
        say(Messages::fill("running_owed_setup", e.name));
        Log(3) << "installPost: Perform POST actions" << std::endl;
        const bool ok = e.runActions();
        // They have run, well or not; the release's patches are owed from now on.
        bool patchesOwed = true;
        try {
            patchesOwed = !patchesRecorded || patchesRecorded(e.product, Version(e.version));
        } catch (const error& failure) {
            Log(2) << failure.text() << "\n";
        }
        OwedSetUp now = read();
        dropSuperseded(now.entries, e);
        if (patchesOwed) {
            Entry patches = e;
            patches.patchesOnly = true;
            patches.actions.clear();
            now.entries.push_back(patches);
        }
        now.write();
        if (ok)
            say(Messages::fill("owed_setup_done", e.name));
        else
            failed = true;
    }
    if (failed) throw error(4, 0, 2, 2) << Messages::getMessage("err_post_actions_failed");
}

bool OwedSetUp::Entry::runActions() const {
    std::vector<Bootstrapper::Action_ExecCmd> made(actions.size());
    auto pass = [&](const char* stage) {
        Bootstrapper::ActionList list;
        for (size_t i = 0; i < actions.size(); ++i) {
            if (actions[i].stage != stage) continue;
            made[i].sequence = Bootstrapper::sequencePost;
            made[i].stage = actions[i].stage;
            made[i].sequenceOrder = actions[i].order;
            made[i].operation = Bootstrapper::operationInstall;
            made[i].command = actions[i].command;
            list.push_back(&made[i]);
        }
        return Bootstrapper::executeActions(list);
    };
    const bool ok = pass(Bootstrapper::stageExecute);
    // As in their normal place: a failing commit or rollback action ends only its own pass.
    pass(ok ? Bootstrapper::stageCommit : Bootstrapper::stageRollback);
    return ok;
}

bool OwedSetUp::patchesOwed(const std::string& productId, const Version& version) {
    try {
        for (const Entry& e : read().entries)
            if (e.patchesOnly && e.product == productId && sameReleaseVersion(e.version, version)) return true;
    } catch (const error& e) {
        Log(2) << e.text() << "\n";
    }
    return false;
}

void OwedSetUp::patchesApplied(const std::string& productId, const Version& version) {
    try {
        OwedSetUp all = read();
        const size_t before = all.entries.size();
        all.entries.erase(std::remove_if(all.entries.begin(), all.entries.end(),
                                         [&](const Entry& e) {
                                             return e.patchesOnly && e.product == productId &&
                                                    sameReleaseVersion(e.version, version);
                                         }),
                          all.entries.end());
        if (all.entries.size() != before) all.write();
    } catch (const error& e) {
        // The next run would only apply them once more.
        Log(1) << e.text() << "\n";
    }
}

void OwedSetUp::tellIfOwed() {
    OwedSetUp owed;
    try {
        owed = read();
    } catch (const error& e) {
        Log(0) << "Warning: " << e.text();
        return;
    }
    std::vector<const Entry*> all;
    for (const Entry& e : owed.entries) all.push_back(&e);
    const HostPackages host(all);
    std::vector<const Entry*> named;
    for (const auto& d : dueEntries(owed.entries, [&](const Entry& e) {
             return standing(e, [&](const PackageVersion& wanted) { return host.has(wanted); });
         }))
        if (d.second == Packages::inPlace) named.push_back(d.first);
    if (!named.empty()) Log(0) << Messages::fill("owed_setup_pending", namesOf(named)) << std::endl;
}
