#include "OwedSetUp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <sstream>

#include <tinyxml.h>

#include "../catalogue/Build.h"
#include "../catalogue/BuildManager.h"
#include "../catalogue/Product.h"
#include "../catalogue/Release.h"
#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/ScopedUnlink.h"
#include "../common/ShellQuote.h"
#include "../common/TerminationState.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../common/fileops.h"
#include "../common/tinybind.h"
#include "../common/utils.h"
#include "../components/Bootstrapper.h"
#include "../components/ComponentManager.h"
#include "../components/VnComponent.h"
#include "../packages/Package.h"
#include "../packages/Repository.h"
#include "../packages/Version.h"

// Named: the files of a folder may be compiled as one unit.
namespace owedsetupfile {

const char* const rootName = "owed-setup";
const char* const stages[] = {Bootstrapper::stageExecute, Bootstrapper::stageCommit, Bootstrapper::stageRollback};

error recordError(const std::string& text) { return error(4, 1, 1, 2) << text; }

// The selected components in the walk order of the matching, with their releases.
class SelectedComponents : public ComponentManager::Visitor {
public:
    explicit SelectedComponents(OwedSetUp& record) : record(record) {}

    void visit(VnComponent* component) override {
        if (!component->isSelected()) return;
        record.components.push_back({component->name, component->getStoredStatus() == 2 ? "upgrade" : "install"});
        const std::shared_ptr<Build>& build = component->getBuild();
        const std::shared_ptr<Release> release = build ? build->getParent() : nullptr;
        if (!release || !release->product) return;
        const std::string key = release->product->id + "\n" + release->id;
        if (!seen.insert(key).second) return;
        record.releases.push_back(
            {release->product->id, release->id, release->name.empty() ? release->id : release->name,
             release->version.toString(), build->config});
    }

private:
    OwedSetUp& record;
    std::set<std::string> seen;
};

// A version text as both package databases and the build descriptions write it: a zero epoch
// is no epoch.
std::string plainVersion(const std::string& text) { return text.compare(0, 2, "0:") == 0 ? text.substr(2) : text; }

std::string attribute(const tinybind::Element& element, const char* name) {
    const std::string* value = element.element->Attribute(std::string(name));
    return value ? *value : std::string();
}

// The releases (product id, version) whose set-up this process did for an earlier run.
std::mutex setUpLock;
std::vector<std::pair<std::string, std::string>>& setUpReleases() {
    static std::vector<std::pair<std::string, std::string>> releases;
    return releases;
}

// Writes `text` into a new temporary file of `dir` and renames it over `path`; both the file
// and the directory entry are on disk when it returns.
void replaceWhole(const std::string& dir, const std::string& path, const std::string& text) {
    std::string temporary = dir + "/owedXXXXXX";
    const int fd = ::mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) throw recordError("Can't create a temporary file in " + dir + ": " + std::strerror(errno));
    ScopedUnlink made(temporary);
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int e = n < 0 ? errno : ENOSPC;
            ::close(fd);
            throw recordError("Can't write " + temporary + ": " + std::strerror(e));
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0)
        throw recordError("Can't write " + temporary + ": " + std::strerror(errno));
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        throw recordError("Can't overwrite " + path + ": " + std::strerror(errno));
    made.keep();
    const int directory = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}

}  // namespace owedsetupfile

using namespace owedsetupfile;

std::string OwedSetUp::fileName() { return get_home_dir() + "/.vantrell/owed-setup.xml"; }

OwedSetUp OwedSetUp::of(const ComponentManager& manager, const cpkgs_t& installList) {
    OwedSetUp record;
    SelectedComponents selected(record);
    manager.visit(selected);
    for (const char* stage : stages) {
        Bootstrapper::ActionList list;
        Bootstrapper::getActionsSequence(manager, {Bootstrapper::sequencePost, stage, ""}, list);
        for (const Bootstrapper::Action* action : list)
            if (const auto* command = dynamic_cast<const Bootstrapper::Action_ExecCmd*>(action))
                record.actions.push_back({stage, action->sequenceOrder, command->command});
    }
    for (const Package* p : installList) {
        // Removers and component requirers are no package of their own.
        if (p->getType() == 's' || p->getType() == 'd') continue;
        record.packages.push_back({p->getName(), p->getVersion()->toString()});
    }
    return record;
}

std::unique_ptr<OwedSetUp> OwedSetUp::read() {
    const std::string path = fileName();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return nullptr;
        throw recordError("Can't read " + path + ": " + std::strerror(errno));
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        throw recordError("Can't read " + path + ": not a regular file of this user");
    }
    FILE* file = ::fdopen(fd, "r");
    if (!file) {
        ::close(fd);
        throw recordError("Can't read " + path + ": " + std::strerror(errno));
    }
    std::unique_ptr<OwedSetUp> record(new OwedSetUp);
    try {
        tinybind::Document document(file, path);
        tinybind::Element root(document.rootElement(rootName));
        for (tinybind::Element e : root.children("release"))
            record->releases.push_back({attribute(e, "product"), attribute(e, "id"), attribute(e, "name"),
                                        attribute(e, "version"), attribute(e, "build")});
        for (tinybind::Element e : root.children("component"))
            record->components.push_back({attribute(e, "name"), attribute(e, "operation")});
        for (tinybind::Element e : root.children("package"))
            record->packages.push_back({attribute(e, "name"), attribute(e, "version")});
        for (tinybind::Element e : root.children("action"))
            record->actions.push_back(
                {attribute(e, "stage"), stringToInt(attribute(e, "sequence-order")), e.requiredAttribute("exec-cmd")});
    } catch (const error& e) {
        std::fclose(file);
        throw recordError("Can't read " + path + ": " + e.text());
    } catch (const tinybind::err& e) {
        std::fclose(file);
        throw recordError("Can't read " + path + ": " + e.message);
    }
    std::fclose(file);
    return record;
}

void OwedSetUp::write() const {
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", "yes"));
    TiXmlElement* root = new TiXmlElement(rootName);
    document.LinkEndChild(root);
    for (const Release& r : releases) {
        TiXmlElement* e = new TiXmlElement("release");
        e->SetAttribute("product", r.product);
        e->SetAttribute("id", r.id);
        e->SetAttribute("name", r.name);
        e->SetAttribute("version", r.version);
        e->SetAttribute("build", r.build);
        root->LinkEndChild(e);
    }
    for (const Component& c : components) {
        TiXmlElement* e = new TiXmlElement("component");
        e->SetAttribute("name", c.name);
        e->SetAttribute("operation", c.operation);
        root->LinkEndChild(e);
    }
    for (const PackageVersion& p : packages) {
        TiXmlElement* e = new TiXmlElement("package");
        e->SetAttribute("name", p.name);
        e->SetAttribute("version", p.version);
        root->LinkEndChild(e);
    }
    for (const Action& a : actions) {
        TiXmlElement* e = new TiXmlElement("action");
        e->SetAttribute("stage", a.stage);
        e->SetAttribute("sequence-order", a.order);
        e->SetAttribute("exec-cmd", a.command);
        root->LinkEndChild(e);
    }
    TiXmlPrinter printer;
    document.Accept(&printer);

    const std::string path = fileName();
    const std::string dir = fileops::dirname(path);
    if (!fileops::is_directory(dir) && !fileops::exists(dir)) fileops::create_directory(dir, 0700);
    if (!fileops::is_directory(dir)) throw recordError("path " + dir + " exists, but it is not directory");
    replaceWhole(dir, path, printer.Str());
    Log(2) << "The set-up of " << releaseNames() << " is owed until its POST actions have run (" << path << ")\n";
}

void OwedSetUp::clear() {
    const std::string path = fileName();
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        Log(1) << "Can't remove " << path << ": " << std::strerror(errno) << "\n";
        return;
    }
    const int directory = ::open(fileops::dirname(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}

std::string OwedSetUp::releaseNames() const {
    std::string names;
    for (const Release& r : releases) names += (names.empty() ? "" : ", ") + r.name;
    return names.empty() ? std::string("the product") : names;
}

bool OwedSetUp::packagesInstalled(Repository& repository) const {
    for (const PackageVersion& wanted : packages) {
        bool found = false;
        for (const Package* p : repository.getPackagesByName(internString(wanted.name.c_str())))
            found = found || (p->getType() == 's' &&
                              plainVersion(p->getVersion()->toString()) == plainVersion(wanted.version));
        if (!found) {
            Log(2) << "The package " << wanted.name << " " << wanted.version << " is not installed\n";
            return false;
        }
    }
    return true;
}

bool OwedSetUp::packagesInstalledOnHost() const {
    if (packages.empty()) return true;
    std::string names;
    for (const PackageVersion& p : packages) names += " " + shellQuote(p.name);
    // Whichever database the run's package tool wrote: a host may have both tools.
    std::vector<std::string> queries;
    if (fileops::exists("/usr/bin/dpkg-query"))
        queries.push_back("LANG=C dpkg-query -W -f='${db:Status-Abbrev}${binary:Package} ${Version}\\n'" + names);
    if (fileops::exists("/bin/rpm") || fileops::exists("/usr/bin/rpm"))
        queries.push_back("LANG=C rpm -q --qf 'ii %{NAME} %{EPOCHNUM}:%{VERSION}-%{RELEASE}\\n'" + names);
    std::set<std::string> installed;
    for (const std::string& query : queries) {
        try {
            for (const std::string& line : getCommandOutput(query + " 2>/dev/null || true", "")) {
                // "ii name version": selection and state, then the package.
                if (line.compare(0, 2, "ii") != 0) continue;
                std::istringstream words(line.substr(2));
                std::string name, version;
                words >> name >> version;
                installed.insert(name.substr(0, name.find(':')) + " " + plainVersion(version));
            }
        } catch (const error&) {
        }
    }
    for (const PackageVersion& p : packages)
        if (!installed.count(p.name + " " + plainVersion(p.version))) return false;
    return true;
}

bool OwedSetUp::runActions() const {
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

void OwedSetUp::settle(const BuildManager& catalogue, Repository& repository) {
    const std::unique_ptr<OwedSetUp> owed = read();
    if (!owed) return;
    for (const Release& r : owed->releases) {
        const std::shared_ptr<::Release> there = catalogue.findRelease(r.id);
        if (!there || !there->product || there->product->id != r.product) {
            Log(0) << Messages::fill("owed_setup_release_gone", r.name) << std::endl;
            return;
        }
    }
    if (!owed->packagesInstalled(repository)) {
        // The package step failed: the install of the release runs them in their normal place.
        Log(2) << "The set-up of " << owed->releaseNames()
               << " stays owed: its packages are not installed, the next install of it runs it\n";
        return;
    }
    Log(0) << Messages::fill("running_owed_setup", owed->releaseNames()) << std::endl;
    Log(3) << "installPost: Perform POST actions" << std::endl;
    const bool ok = owed->runActions();
    clear();
    if (!ok) throw error(4, 0, 2, 2) << Messages::getMessage("err_post_actions_failed");
    const std::lock_guard<std::mutex> hold(setUpLock);
    for (const Release& r : owed->releases) setUpReleases().emplace_back(r.product, r.version);
}

bool OwedSetUp::patchesOwed(const std::string& productId, const Version& version) {
    const std::lock_guard<std::mutex> hold(setUpLock);
    for (const auto& r : setUpReleases()) {
        if (r.first != productId) continue;
        try {
            if (Version(r.second) == version) return true;
        } catch (const error&) {
            // An empty version text: no release of a catalogue.
        }
    }
    return false;
}

void OwedSetUp::tellIfOwed() {
    std::unique_ptr<OwedSetUp> owed;
    try {
        owed = read();
    } catch (const error& e) {
        Log(2) << e.text();
        return;
    }
    if (owed) Log(0) << Messages::fill("owed_setup_pending", owed->releaseNames()) << std::endl;
}
