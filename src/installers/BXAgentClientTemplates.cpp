// The template operations of the container agent's client: which templates the node offers for
// this operating system and which the container holds, whether the run can install through
// them, and the install and update request built from the component tree.
#include <memory>
#include <set>
#include <sstream>

#include <tinyxml.h>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Progress.h"
#include "../common/error.h"
#include "../components/ComponentManager.h"
#include "../components/SourceManager.h"
#include "../components/VnComponent.h"
#include "../packages/DebPackage.h"
#include "../packages/Package.h"
#include "../packages/RPMPackage.h"
#include "../packages/Repository.h"
#include "BXAgentClient.h"

namespace {

const char* const bxAgentClientTemplatesSourceName = "BXAgentClientTemplates.cpp";
const int lineNoNodeTemplates = 171;

typedef std::vector<BXAgentClient::BXADataPackage> Templates;

// The template packages handed to installers. A list does not own its packages, and the run
// may read them until it ends, so they go with the process.
std::vector<std::unique_ptr<Package>>& templatePackages() {
    // Holding each package by pointer keeps its address fixed when the vector grows, so the raw
    // pointers already handed out in lists stay valid.
    static std::vector<std::unique_ptr<Package>> kept;
    return kept;
}

// An entry with the right name but another type is passed over and the search goes on. The result
// points into `list` and is good only until that list changes.
const BXAgentClient::BXADataPackage* findTemplate(const Templates& list, const std::string& name) {
    for (const BXAgentClient::BXADataPackage& entry : list)
        if (entry.name == name && entry.type == "kvtemplate") return &entry;
    return nullptr;
}

void logEntries(int level, const Templates& list) {
    for (const BXAgentClient::BXADataPackage& entry : list) Log(level) << "  " << entry << "\n";
}

// Writes the message and " 'item'" for each item as one console line.
void logList(const char* key, const std::vector<std::string>& items) {
    Log log(0);
    log << Messages::getMessage(key);
    for (const std::string& item : items) log << " '" << item << "'";
    log << std::endl;
}

// The key serves twice, as the identifier of the progress step and as the key of the message shown
// for it.
void progressStep(const char* key) {
    const std::string title = Messages::getMessage(key);
    Progress().step(key, title);
    Log(0) << title << std::endl;
}

error agentFailed() { return error(4, 1, 1, 3) << Messages::getMessage("err_bxag_error"); }

// Marks the components one of whose templates the node lacks.
class AbsentMarker : public ComponentManager::Visitor {
public:
    explicit AbsentMarker(const Templates& nodeTemplates) : nodeTemplates(nodeTemplates) {}
    // The first missing template settles the matter, so a component gets one warning even if
    // several are absent. A component without templates is never marked, and the status of those
    // that pass is left as it was.
    void visit(VnComponent* component) override {
        for (const std::string& name : component->templates) {
            if (findTemplate(nodeTemplates, name)) continue;
            Log(1) << "Warning: Template for component '" << component->name << "'  with name '" << name
                   << "' not found\n";
            component->setStatus(4);
            return;
        }
    }

private:
    // Only a reference, so the list has to outlive the marker and stay unchanged during the visit.
    const Templates& nodeTemplates;
};

// The packages, not installed on the system, of the selected components whose templates are
// all in the container already (a component without templates counts): updating a template
// does not bring the packages that a newer build added to the component.
class getNewPackagesInUpgradedComponents : public ComponentManager::Visitor {
public:
    getNewPackagesInUpgradedComponents(Repository* repository, const std::set<std::string>& installed)
        : repository(repository), installed(installed) {}
    // With templates a and b, a container holding only a contributes nothing; once it holds both,
    // the component's packages that are not on the system are collected. Null package entries are
    // skipped.
    void visit(VnComponent* component) override {
        if (!component->isSelected()) return;
        for (const std::string& name : component->templates)
            if (!installed.count(name)) return;
        for (Package* p : component->packages)
            if (p && !repository->getInstalledPackage(p->getName())) result.push_back(p);
    }

    // The packages still belong to the component tree, so these pointers must not be used after it
    // is gone.
    std::vector<const Package*> result;

private:
    checked_pointer<Repository> repository;
    const std::set<std::string>& installed;
};

// What the agent is asked to install for a new package: rpm's name-[epoch:]version[-release],
// or the Debian name=version.
std::string newPackageText(const Package* p) {
    if (dynamic_cast<const RPMPackage*>(p)) return std::string(p->getName()) + "-" + p->getVersion()->toString();
    if (dynamic_cast<const DebPackage*>(p)) return std::string(p->getName()) + "=" + p->getVersion()->toString();
    throw error(3, 1, 1, 3) << "New package: Unsupported pkg type: " << p->toString();
}

// Ownership passes to the parent and `child` is null afterwards, so whatever belongs inside the
// child through its pointer must be linked before this call. An element that never gets here is
// freed by its unique_ptr.
TiXmlElement* linkNew(TiXmlElement* parent, std::unique_ptr<TiXmlElement>& child) {
    return parent->LinkEndChild(child.release())->ToElement();
}

}  // namespace

// The order matters: the base check works on the list that the first step has read and filtered,
// and the container is asked only if that check succeeds. A container list that comes back empty
// prevents the installation only if the agent refused it because of a standard OS template.
bool BXAgentClient::isKVInstallPossible(Repository*, ComponentManager* components, SourceManager* sources) {
    if (!connected) return false;
    readTemplateListFromNode(components, sources);
    if (!isBaseTemplateOnNode(components)) {
        Log(0) << Messages::getMessage("no_base_kv") << std::endl;
        return false;
    }
    readTemplateListFromVps();
    if (isStandardTemplateDetected()) {
        Log(0) << Messages::getMessage("std_tmpl_detected") << std::endl;
        return false;
    }
    return true;
}

void BXAgentClient::readTemplateListFromNode(ComponentManager*, SourceManager* sources) {
    // An empty list counts as not yet read, so after a failed or empty reading the next call asks
    // the agent again.
    if (!nodeTemplates.empty()) {
        Log(3) << "DEBUG: readTemplateListFromNode called twice" << std::endl;
        return;
    }
    progressStep("reading_node_kvlist");
    if (!readTemplateList(true, nodeTemplates)) {
        Log(0) << Messages::getMessage("err_read_node_kvlist") << std::endl;
        return;
    }
    Log(2) << "List of all templates on node:" << "\n";
    logEntries(2, nodeTemplates);

    // The comparison is exact, against names whose leading dot has already been dropped: for
    // "abc-7" the entry sent as ".abc-7" stays and "abc-8" goes. Later steps see only the filtered
    // list, so a template offered for another system counts as absent.
    const std::string os = checked_pointer<SourceManager>(sources)->getOsTemplateName();
    Log(3) << "Remove templates with 'distributive' not '" + os + "'" << std::endl;
    Templates kept;
    for (const BXADataPackage& entry : nodeTemplates)
        if (entry.distributive == os) kept.push_back(entry);
    nodeTemplates.swap(kept);
    Log(3) << "Templates list for this OS is:" << "\n";
    logEntries(3, nodeTemplates);
}

void BXAgentClient::readTemplateListFromVps() {
    if (!vpsTemplates.empty()) {
        Log(3) << "DEBUG: readTemplateListFromNode called twice" << std::endl;
        return;
    }
    progressStep("reading_vps_kvlist");
    // On failure the list stays empty, and isStandardTemplateDetected then judges by the flag that
    // readTemplateList may have set. Unlike the node's list, this one is not filtered by operating
    // system.
    if (readTemplateList(false, vpsTemplates)) {
        Log(2) << "Templates list in this VPS is:" << "\n";
        logEntries(2, vpsTemplates);
    }
}

std::vector<std::string> BXAgentClient::getBaseTemplateNames(ComponentManager* components) {
    return checked_pointer<ComponentManager>(components)->getBaseComponent("")->templates;
}

bool BXAgentClient::isBaseTemplateOnNode(ComponentManager* components) {
    if (nodeTemplates.empty()) {
        Log(1) << "Template list on node for this OS is empty" << std::endl;
        return false;
    }
    // Every name has to be found, and the first one missing decides. A base component that names
    // no templates passes, provided the node's list is not empty.
    for (const std::string& name : getBaseTemplateNames(components)) {
        const BXADataPackage* found = findTemplate(nodeTemplates, name);
        if (!found) {
            Log(3) << "Template for base component with name '" + name + "' is not found" << "\n";
            return false;
        }
        Log(2) << "Found template for base component on node: " << *found << std::endl;
    }
    Log(1) << "KV template(s) for base component is found on node" << std::endl;
    return true;
}

// One entry of type "standard" is enough. With an empty list the agent's refusal is the only
// evidence left, so it is tested before the list is taken as really empty.
bool BXAgentClient::isStandardTemplateDetected() {
    if (vpsTemplates.empty()) {
        if (incompatibleOsTemplate) return true;
        Log(1) << "Warning: Template list in this VPS is empty" << std::endl;
        return false;
    }
    for (const BXADataPackage& entry : vpsTemplates) {
        if (entry.type != "standard") continue;
        Log(1) << "Standard template detected on this VPS: " << entry << std::endl;
        return true;
    }
    return false;
}

void BXAgentClient::markAbsentComponents(ComponentManager* components, Repository*) {
    Log(3) << "Checking for all components have KV templates..." << std::endl;
    // Without this check an unread list would make every visited component that has templates look
    // absent.
    if (nodeTemplates.empty()) throw internalError(bxAgentClientTemplatesSourceName, lineNoNodeTemplates);
    AbsentMarker marker(nodeTemplates);
    checked_pointer<ComponentManager>(components)->visit(marker);
}

void BXAgentClient::getKVTemplatePackages(cpkgs_t& list, Repository*, ComponentManager* components) {
    for (const std::string& name : checked_pointer<ComponentManager>(components)->getKVTemplListToInstall()) {
        std::unique_ptr<Package> p(new Package(name, "1.0"));
        p->setType('b');
        // The raw pointer has to be taken before the move below, which leaves `p` null; the
        // package itself stays at the same address.
        list.push_back(p.get());
        templatePackages().push_back(std::move(p));
    }
}

void BXAgentClient::prepareInstallQuery(TiXmlElement* packet, Repository* repository, ComponentManager* components) {
    checked_pointer<ComponentManager> tree(components);
    // The header and target go in at once, but "data" is linked at the very end. If a step in
    // between raises, `packet` holds no half-built request, though its id is used up.
    setPacketHeader(packet);
    addTextChild(packet, "target", "pkgm");

    // Every value goes in as element text, escaped by the XML library: names from build
    // descriptions never shape the packet.
    std::unique_ptr<TiXmlElement> data(new TiXmlElement("data"));
    std::unique_ptr<TiXmlElement> pkgm(new TiXmlElement("pkgm"));
    std::unique_ptr<TiXmlElement> install(new TiXmlElement("install"));
    // Both sections are built detached and with the container's id, before it is known whether
    // they will have entries. One that stays without entries is not linked and is freed on return.
    std::unique_ptr<TiXmlElement> update(new TiXmlElement("update"));
    addTextChild(install.get(), "veid", getVpsId());
    addTextChild(update.get(), "veid", getVpsId());

    std::vector<std::string> toUpgrade, toInstall;
    for (const std::string& name : tree->getKVTemplListToInstall()) {
        bool inContainer = false;
        // Only the name is compared here, not the type. If the container holds a, the selected
        // templates a and b give an update of a and an installation of b.
        for (const BXADataPackage& entry : vpsTemplates) inContainer = inContainer || entry.name == name;
        TiXmlElement* target = inContainer ? update.get() : install.get();
        (inContainer ? toUpgrade : toInstall).push_back(name);
        std::unique_ptr<TiXmlElement> package(new TiXmlElement("package"));
        addTextChild(package.get(), "name", name);
        addTextChild(package.get(), "type", "bxtemplate");
        linkNew(target, package);
    }

    std::set<std::string> installed;
    for (const BXADataPackage& entry : vpsTemplates) installed.insert(entry.name);
    // The finder keeps a reference to `installed`, so the set has to live until the visit is over.
    getNewPackagesInUpgradedComponents finder(repository, installed);
    tree->visit(finder);
    std::vector<std::string> newPackages;
    // All texts are made before any of them enters a section, because newPackageText raises for a
    // kind it does not know.
    for (const Package* p : finder.result) newPackages.push_back(newPackageText(p));
    for (const std::string& text : newPackages) {
        std::unique_ptr<TiXmlElement> package(new TiXmlElement("package"));
        // The whole text goes in as the name, version included; there is no separate version
        // element.
        addTextChild(package.get(), "name", text);
        addTextChild(package.get(), "type", "rpm");
        linkNew(install.get(), package);
    }

    logList("kvlist_to_upgrade", toUpgrade);
    logList("kvlist_to_install", toInstall);
    logList("bxagent_new_packages", newPackages);

    if (!toUpgrade.empty()) linkNew(pkgm.get(), update);
    // New packages travel in the install section, so it is needed even when every template is only
    // being updated.
    if (!toInstall.empty() || !newPackages.empty()) linkNew(pkgm.get(), install);
    // The inner elements are linked first, since this call empties `pkgm` and nothing could be
    // added through it afterwards.
    linkNew(data.get(), pkgm);
    linkNew(packet, data);
}

void BXAgentClient::install(Repository* repository, ComponentManager* components) {
    progressStep("installing_using_kv");
    TiXmlElement packet("packet");
    // Runs before the start is announced, so a request that cannot be built raises without that
    // step being shown.
    prepareInstallQuery(&packet, repository, components);
    progressStep("install_start");

    const std::string answer = sendAndReceive(&packet);
    TiXmlDocument document;
    // pkgmSection is not used here because it only logs a missing section and returns null, while
    // an installation has to end with an exception.
    const TiXmlElement* pkgm = checkAnswer(document, answer)->FirstChildElement("pkgm");
    // An answer that does not say what happened is no success.
    if (!pkgm) {
        Log(1) << "Error: BXAgent answer not contain 'pkgm' section" << std::endl;
        throw agentFailed();
    }
    if (hasError(pkgm)) {
        Log(0) << errorText(pkgm, answer) << std::endl;
        throw agentFailed();
    }
    Log(2) << "Following packages was installed from KV templates:" << "\n";
    // The list is only for the log: an answer that has its section, no error and no packages still
    // counts as success.
    for (const TiXmlElement* p = pkgm->FirstChildElement("package"); p; p = p->NextSiblingElement("package"))
        Log(2) << "  " << BXADataPackage(p) << std::endl;
    Log(0) << Messages::getMessage("bxagent_succeed") << std::endl;
}
