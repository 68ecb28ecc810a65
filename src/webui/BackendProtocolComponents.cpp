// The progress answer and the component list of the web pages.
#include <tinyxml.h>

#include <algorithm>

#include "../catalogue/Build.h"
#include "../catalogue/BuildManager.h"
#include "../catalogue/Product.h"
#include "../catalogue/Release.h"
#include "../common/Log.h"
#include "../common/error.h"
#include "../components/VnComponent.h"
#include "../components/VnRadioGroup.h"
#include "../components/VnSubGroup.h"
#include "BackendProtocol.h"

namespace {

// The source name and one of these numbers go together into each internalError thrown here, so the
// number alone tells which check failed. A new check should get a number not yet used in this
// list.
const char* const backendProtocolComponentsSourceName = "BackendProtocolComponents";
const int lineNoProgress = 47;
const int lineNoComponentManager = 121;
const int lineProductLost = 160;
const int lineNoComponents = 166;
const int lineNoPath = 172;
const int lineNoRelease = 182;

// `product` with the release's product, its web action and version.
TiXmlElement progressProduct(const Release& release) {
    // Needs release.product to be set, since the id and name are read through it. The element
    // comes back by value, and the callers add their own progress child before inserting it.
    TiXmlElement product("product");
    product.SetAttribute("id", release.product->id);
    product.SetAttribute("name", release.product->name);
    product.SetAttribute("action", release.web_update_mode());
    product.SetAttribute("version", release.version.toString());
    return product;
}

// A job that ends without success after a cancel was stopped: it has not failed, though the
// error that ended it tells of a package tool that did not complete.
const char* jobStatus(bool finished, bool succeeded, bool stopAsked) {
    // The order of the tests decides the answer. The other two flags count only once the job has
    // finished, and success goes before a cancel: finished, succeeded and stopAsked all true give
    // "completed", while finished and stopAsked without success give "stopped".
    if (!finished) return "waiting";
    if (succeeded) return "completed";
    return stopAsked ? "stopped" : "failed";
}

// The release a component was loaded for; the tree never holds a component without one.
const Release& releaseOf(const VnComponent& component) {
    // The shared pointer is local to this function, so the returned reference stays good only
    // while another owner keeps the release alive. Callers should use it at once and not store it.
    const std::shared_ptr<Release> release = component.getBuild()->getParent();
    if (!release || !release->product) throw internalError(backendProtocolComponentsSourceName, lineNoRelease);
    return *release;
}

}  // namespace

// Takes the list of records from the shared ProductsProgress instance and leaves the whole answer
// to sendProgressRecords, which works only on what it is given. A missing instance is an internal
// error and not an empty progress list.
void BackendProtocol::sendProgress(const std::string& consoleText, bool finished, bool succeeded,
                                   checked_pointer<BuildManager> buildManager,
                                   checked_pointer<ComponentManager> componentManager, bool stopAsked,
                                   const ReleaseKeys& setUpOnly) {
    ProductsProgress* progress = ProductsProgress::instance();
    if (!progress) throw internalError(backendProtocolComponentsSourceName, lineNoProgress);
    ProductsProgress::ReleaseProgressList records;
    progress->get_progress(records);
    sendProgressRecords(records, consoleText, finished, succeeded, buildManager, componentManager, stopAsked,
                        setUpOnly);
}

// Builds the answer in three parts under the root: the products, the console output and, if there
// are any, the set-up entries. The product rows come from one source only: the records or, when
// there are none, the releases of the build manager.
void BackendProtocol::sendProgressRecords(const ProductsProgress::ReleaseProgressList& records,
                                          const std::string& consoleText, bool finished, bool succeeded,
                                          checked_pointer<BuildManager> buildManager,
                                          checked_pointer<ComponentManager> componentManager, bool stopAsked,
                                          const ReleaseKeys& setUpOnly) {
    TiXmlElement* root = answerRoot();
    TiXmlElement products("products");

    // Nothing registered yet: the releases about to be installed stand in, and those whose owed
    // set-up alone the job does.
    if (records.empty())
        for (const std::shared_ptr<Release>& release : buildManager->getReleases()) {
            // The match is on the pair of product id and release id, so another release of the
            // same product does not count. The test of the product comes first because the pair is
            // read through it.
            const bool setUp = release->product && std::find(setUpOnly.begin(), setUpOnly.end(),
                                                             std::make_pair(release->product->id, release->id)) !=
                                                       setUpOnly.end();
            // A release must be selected and also have something to do. With no selected component
            // it is left out, unless its pair is in setUpOnly; being in setUpOnly does not help a
            // release that is not selected.
            if (!release->selected || !(setUp || componentManager->isSelectedFromRelease(release.get()))) continue;
            TiXmlElement product = progressProduct(*release);
            TiXmlElement state("progress");
            // The percentage stays at 0 even when the job is over: one that failed before
            // registering anything shows "failed" at 0.
            state.SetAttribute("percentage", "0");
            state.SetAttribute("status", jobStatus(finished, succeeded, stopAsked));
            // InsertEndChild stores a copy. The state must therefore be complete before it goes
            // into the product, and the product before it goes into the list; a later change to
            // the local element would not reach the answer.
            product.InsertEndChild(state);
            products.InsertEndChild(product);
        }

    for (const ProductsProgress::ReleaseProgress& record : records) {
        TiXmlElement product = progressProduct(*checked_pointer<Release>(record.release.get()));
        TiXmlElement state("progress");
        const char* status = nullptr;
        // Once the job is over its outcome replaces the state of each record. After a failed job,
        // a record left in state 2 shows "failed" and not "in_progress", and so does one that had
        // reached state 3.
        if (finished) {
            status = jobStatus(finished, succeeded, stopAsked);
        } else {
            switch (record.state) {
                case 0: status = "waiting"; break;
                case 1: status = "started"; break;
                case 2: status = "in_progress"; break;
                case 3: status = "completed"; break;
                case ProductsProgress::NOT_COUNTED: status = "failed"; break;
                // An unknown state is logged but does not stop the answer: status stays null, the
                // attribute is left out below and the percentage is still sent.
                default: Log(0) << "ERROR: Internal error: product progress state=" << record.state << "\n";
            }
        }
        if (status) state.SetAttribute("status", status);
        state.SetAttribute("percentage", record.percent);
        product.InsertEndChild(state);
        products.InsertEndChild(product);
    }
    root->InsertEndChild(products);
    // The output goes along whatever the products show: the feed has moved past it, and a job
    // that has not registered its packages yet (or never does, as one that fails first) has
    // written some already.
    TiXmlElement console("console");
    console.InsertEndChild(TiXmlText(consoleText));
    root->InsertEndChild(console);
    // The releases whose owed set-up the job does, for the progress page to say it is done once
    // the job has succeeded: its rows name only the releases, as an upgrade.
    if (!setUpOnly.empty())
        for (const std::shared_ptr<Release>& release : buildManager->getReleases())
            if (release->product && std::find(setUpOnly.begin(), setUpOnly.end(),
                                              std::make_pair(release->product->id, release->id)) != setUpOnly.end()) {
                TiXmlElement setUp("setup");
                // An empty name falls back to the id: a release with id "r1" and no name is sent
                // as "r1".
                setUp.SetAttribute("release", release->name.empty() ? release->id : release->name);
                root->InsertEndChild(setUp);
            }
}

void BackendProtocol::sendComponents(ComponentManager* componentManager,
                                     const std::vector<std::string>& hiddenProductIds) {
    {
        Log log(3);
        log << "DEBUG: BackendProtocol::sendComponents: show_prod_ids: ";
        for (const std::string& id : hiddenProductIds) log << " '" << id << "'";
        log << "\n";
    }
    if (!componentManager) throw internalError(backendProtocolComponentsSourceName, lineNoComponentManager);
    TiXmlElement* root = answerRoot();
    ComponentSender sender(tinybind::Element(root), hiddenProductIds);
    // This element has to exist before the walk starts, because currentElement looks it up as a
    // required child and does not add it.
    root->InsertEndChild(TiXmlElement("products"));
    componentManager->visit(sender);
}

// The ids are copied into a container of the sender's own, which visit asks with count(), so the
// sender does not depend on the caller's list staying alive.
BackendProtocol::ComponentSender::ComponentSender(const tinybind::Element& root,
                                                  const std::vector<std::string>& hiddenProductIds)
    : root(root), hiddenProductIds(hiddenProductIds.begin(), hiddenProductIds.end()) {}

// Finds the element that the next item belongs in: the product, its components element, then one
// level down for each step of tagStack. The product is added on first need, but the steps must
// already have their elements, which the enter methods write.
tinybind::Element BackendProtocol::ComponentSender::currentElement(const Release& release) {
    const Product& owner = *release.product;
    tinybind::Element products = root.requiredChild("products");
    // childByAttribute moves the handle it is called on, to the child or to nothing. A second
    // handle keeps the place of the products element for adding and for the new lookup.
    tinybind::Element product = products;
    if (!product.childByAttribute("product", "id", owner.id).element) {
        TiXmlElement added("product");
        added.SetAttribute("id", owner.id);
        added.SetAttribute("name", owner.name);
        // Name and action come from the release that first brings the product in; a later release
        // with the same product id finds the element and changes nothing.
        added.SetAttribute("action", release.web_update_mode());
        added.InsertEndChild(TiXmlElement("components"));
        products.element->InsertEndChild(added);
        // The tree holds a copy of `added`, so the stored element has to be looked up again before
        // anything can be put into it.
        product = products;
        if (!product.childByAttribute("product", "id", owner.id).element)
            throw internalError(backendProtocolComponentsSourceName, lineProductLost);
    }
    tinybind::Element current = product;
    if (!current.childByAttribute("components").element)
        throw internalError(backendProtocolComponentsSourceName, lineNoComponents);
    // With the steps ("group", "net") and ("alternative_components", "db") this goes from
    // components to the group named net and on to the alternatives named db. The names must tell
    // siblings with the same tag apart.
    for (const auto& step : tagStack) current.childByAttribute(step.first, "name", step.second);
    if (!current.element) throw internalError(backendProtocolComponentsSourceName, lineNoPath);
    return current;
}

void BackendProtocol::ComponentSender::visit(VnComponent* component) {
    const Release& release = releaseOf(*component);
    // Tested before currentElement is called, so that a hidden component does not itself add a
    // product element.
    if (hiddenProductIds.count(release.product->id)) return;
    const bool selected = component->isSelected();
    TiXmlElement element("component");
    element.SetAttribute("id", component->name);
    element.SetAttribute("action", component->getStatusName());
    element.SetAttribute("serverbuildtime", component->getAvailableBuildTime());
    element.SetAttribute("localbuildtime", component->getInstalledBuildTime());
    element.SetAttribute("serverversion", component->getAvailableVersion());
    element.SetAttribute("localversion", component->getInstalledVersion());
    element.SetAttribute("kernelupdate", "false");
    element.SetAttribute("selected", selected ? "true" : "false");
    // The attribute is sent only for a selected component; one that is required but not selected
    // goes out without it.
    if (selected && component->isRequired()) element.SetAttribute("required", "true");
    TiXmlElement description("description");
    description.InsertEndChild(TiXmlText(component->description));
    element.InsertEndChild(description);
    currentElement(release).element->InsertEndChild(element);
}

// The element is inserted before its step is pushed. The other way round, currentElement would
// look for a group that is not there yet and end in the internal error for a lost path.
void BackendProtocol::ComponentSender::enterSubGroup(VnSubGroup* group) {
    TiXmlElement element("group");
    element.SetAttribute("name", group->name);
    element.SetAttribute("description", group->description);
    currentElement(*group->release).element->InsertEndChild(element);
    tagStack.emplace_back("group", group->name);
}

void BackendProtocol::ComponentSender::enterRadioGroup(VnRadioGroup* group) {
    TiXmlElement element("alternative_components");
    element.SetAttribute("name", group->name);
    element.SetAttribute("description", group->description);
    element.SetAttribute("selected", group->hasSelected() ? "true" : "false");
    currentElement(*group->release).element->InsertEndChild(element);
    // The tag must equal the name of the element inserted above, since currentElement finds the
    // group again by tag and name.
    tagStack.emplace_back("alternative_components", group->name);
}

void BackendProtocol::ComponentSender::leaveSubGroup(VnSubGroup*) {
    // Takes off the innermost step without comparing it with the group, so the walk has to leave
    // groups in the reverse order of entering them.
    if (!tagStack.empty()) tagStack.pop_back();
}

void BackendProtocol::ComponentSender::leaveRadioGroup(VnRadioGroup*) {
    if (!tagStack.empty()) tagStack.pop_back();
}
