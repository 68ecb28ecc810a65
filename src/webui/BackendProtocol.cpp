/*
 * Builds the XML answer of one command as a TinyXML tree. resetAnswer must run first: it creates
 * the document, and the send methods reach it through answerRoot, which throws while there is
 * none. They share the root's `status` attribute, so the last call that sets it decides what the
 * reader sees, while children added earlier stay. InsertEndChild stores a copy of the element it
 * is given, so an element is filled before it is inserted. maskedForLog stands apart from the
 * class and renders a tree for the log with its secret values replaced.
 */
#include "BackendProtocol.h"

#include <tinyxml.h>

#include <algorithm>

#include "../catalogue/Build.h"
#include "../catalogue/BuildInfFile.h"
#include "../catalogue/BuildManager.h"
#include "../catalogue/InstTypes.h"
#include "../catalogue/Release.h"
#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Opsys.h"
#include "../common/base64.h"
#include "../common/error.h"
#include "../common/tinybind.h"
#include "../common/utils.h"
#include "../components/VnComponent.h"
#include "../settings/Options.h"
#include "../settings/SourceUrl.h"
#include "../sources/FileFetcher.h"

namespace {

const char* const sourceName = "BackendProtocol";
// These numbers go to internalError together with sourceName. They differ from one another, so the
// reported number tells which check failed; keep them distinct when adding another.
const int lineNoDocument = 52;
const int lineNoRoot = 61;
const int lineNoData = 118;
const int lineComponentLost = 164;
const int lineNoBestBuild = 262;

const char* const masked = "***";

// Masks in place and walks the whole tree, so it must be given a copy and not the live answer. The
// secretIds and maskAll arguments matter only for `setting` elements.
void maskElement(TiXmlElement& element, const std::set<std::string>& secretIds, bool maskAll) {
    // Applies to every element whatever its tag, which covers the proxy `auth` element that
    // sendPreferences writes.
    for (TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next())
        if (a->NameTStr() == "password") a->SetValue(masked);
    if (element.ValueStr() == "setting") {
        const char* type = element.Attribute("type");
        const char* id = element.Attribute("id");
        // Attribute() returns null for an absent attribute, so each pointer is tested before a
        // std::string is made from it. One matching condition is enough: a `setting` of another
        // type is still masked when its id is listed.
        if (maskAll || (type && std::string(type) == "password") || (id && secretIds.count(id))) {
            // Only attributes that are present are replaced, so the log does not show one that the
            // document lacks. An empty value is present too and becomes "***".
            if (element.Attribute("value")) element.SetAttribute("value", masked);
            if (element.Attribute("default")) element.SetAttribute("default", masked);
        }
    }
    // Children are visited even when this element matched, because settings can be nested inside
    // other settings.
    for (TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        maskElement(*child, secretIds, maskAll);
}

// Returns by value; callers may still set attributes on the result before inserting it. TiXmlText
// holds the raw text and TinyXML escapes markup characters on printing, so callers must not escape
// them beforehand.
TiXmlElement textElement(const char* name, const std::string& text) {
    TiXmlElement element(name);
    element.InsertEndChild(TiXmlText(text));
    return element;
}

}  // namespace

std::string maskedForLog(const TiXmlElement& root, const std::set<std::string>& secretSettingIds,
                         bool maskAllSettings) {
    // Copying a TiXmlElement copies its subtree as well, so masking leaves the caller's tree with
    // its real values.
    TiXmlElement copy(root);
    maskElement(copy, secretSettingIds, maskAllSettings);
    TiXmlPrinter printer;
    // Stream printing drops indentation and line breaks between elements, which keeps the log
    // entry compact.
    printer.SetStreamPrinting();
    copy.Accept(&printer);
    return printer.Str();
}

// Leaves `document` null; resetAnswer has to run before any send method.
BackendProtocol::BackendProtocol() {}

// Defined here, where tinyxml.h is included, because unique_ptr needs the complete TiXmlDocument
// type to delete it.
BackendProtocol::~BackendProtocol() {}

void BackendProtocol::resetAnswer() {
    // The new document is completed in a local pointer and moved in last, so an exception on the
    // way leaves the previous answer in place. Pointers obtained from answer() or answerRoot()
    // before the move dangle afterwards.
    std::unique_ptr<TiXmlDocument> fresh(new TiXmlDocument);
    fresh->InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", "yes"));
    TiXmlElement root("vantrell");
    // Set before the insertion, since the document keeps a copy of `root` and later changes to the
    // local would be lost.
    root.SetAttribute("status", "ok");
    fresh->InsertEndChild(root);
    document = std::move(fresh);
    secretIds.clear();
}

TiXmlDocument* BackendProtocol::answer() const {
    if (!document) throw internalError(sourceName, lineNoDocument);
    return document.get();
}

TiXmlElement* BackendProtocol::answerRoot() const {
    // FirstChildElement skips the XML declaration, which is a node but not an element.
    TiXmlElement* root = answer()->FirstChildElement();
    if (!root) throw internalError(sourceName, lineNoRoot);
    return root;
}

// Replaces any earlier status, but children already under the root, such as warnings or log text,
// remain in the answer.
void BackendProtocol::sendError(const std::string& message, const std::string& className) {
    Log(3) << "BackendProtocol::sendError: " << message << "\n";
    TiXmlElement* root = answerRoot();
    root->SetAttribute("status", "error");
    root->SetAttribute("error_message", message);
    root->SetAttribute("error_class", className);
}

void BackendProtocol::sendBadPage(const std::string& pageId) {
    TiXmlElement* root = answerRoot();
    root->SetAttribute("status", "bad_page");
    sendCurrentPage(pageId);
}

void BackendProtocol::sendCurrentPage(const std::string& pageId, const std::string& job) {
    TiXmlElement page("page");
    page.SetAttribute("id", pageId);
    // The attribute is left out for an empty job, so a reader can tell "no job state given" from a
    // state.
    if (!job.empty()) page.SetAttribute("job", job);
    answerRoot()->InsertEndChild(page);
}

void BackendProtocol::sendWarning(const std::string& text) {
    TiXmlElement* root = answerRoot();
    root->InsertEndChild(textElement("warning", text));
    root->SetAttribute("status", "warning");
}

void BackendProtocol::sendEarlierRunWaiting(const std::string& text) {
    sendWarning(text);
    // Goes in after the `warning` that sendWarning appended, and leaves the status as "warning".
    answerRoot()->InsertEndChild(TiXmlElement("waiting"));
}

void BackendProtocol::sendEarlierRunPastBound(const std::string& text, const std::string& className) {
    // sendError adds no child, so `waiting` is the only element this call contributes.
    sendError(text, className);
    answerRoot()->InsertEndChild(TiXmlElement("waiting"));
}

// The status alone carries the message; whatever status was set before is overwritten.
void BackendProtocol::sendStartSelfUpgrade() { answerRoot()->SetAttribute("status", "start_self_upgrade"); }

void BackendProtocol::sendPrepareSelfUpgrade() { answerRoot()->SetAttribute("status", "prepare_self_upgrade"); }

void BackendProtocol::sendLog(const std::string& text) { answerRoot()->InsertEndChild(textElement("log", text)); }

void BackendProtocol::sendBinaryData(const std::vector<unsigned char>& bytes) {
    TiXmlElement* root = answerRoot();
    // Checked before anything is inserted, so a refused call leaves the answer unchanged.
    if (bytes.empty()) throw internalError(sourceName, lineNoData);
    TiXmlElement data = textElement("data", base64Encode(bytes));
    data.SetAttribute("encoding", "base64");
    root->InsertEndChild(data);
}

void BackendProtocol::sendBestwithWarning(const std::vector<BestWithProduct>& findings) {
    TiXmlElement* root = answerRoot();
    root->SetAttribute("status", "warning");
    TiXmlElement info("bestwith_info");
    for (const BestWithProduct& finding : findings) {
        TiXmlElement product("product");
        product.SetAttribute("id", finding.id);
        product.SetAttribute("description", finding.description);
        product.SetAttribute("version", finding.version);
        for (const BestWithSuggestion& entry : finding.bestwith) {
            TiXmlElement bestwith("bestwith");
            bestwith.SetAttribute("id", entry.id);
            bestwith.SetAttribute("description", entry.description);
            bestwith.SetAttribute("version", entry.version);
            bestwith.SetAttribute("instead_of", entry.instead_of);
            // Inserted only once its attributes are set; likewise `product` goes into `info` after
            // its suggestions, and `info` into the root last.
            product.InsertEndChild(bestwith);
        }
        info.InsertEndChild(product);
    }
    root->InsertEndChild(info);
}

// Pairs are grouped by the name of their first component, even when they are not neighbours. For
// example (A,B), (D,B), (A,C) gives component A with requires B and C, then component D with
// requires B. Both pointers of a pair must be non-null, as they are dereferenced unchecked.
void BackendProtocol::sendDependenciesWarning(const std::vector<std::pair<VnComponent*, VnComponent*>>& pairs) {
    TiXmlElement* root = answerRoot();
    root->SetAttribute("status", "warning");
    TiXmlElement info("dependencies_info");
    for (const auto& pair : pairs) {
        const VnComponent& component = *pair.first;
        const VnComponent& required = *pair.second;
        // childByAttribute moves the handle itself to the child it finds, so each pair starts
        // again from `info`.
        tinybind::Element group(&info);
        if (!group.childByAttribute("component", "id", component.name).element) {
            TiXmlElement added("component");
            added.SetAttribute("id", component.name);
            added.SetAttribute("description", component.getName());
            info.InsertEndChild(added);
            // The failed lookup left the handle empty, and `added` is not the node in the tree but
            // the source of its copy. A second lookup from `info` reaches the stored copy, under
            // which `requires` must go.
            group = tinybind::Element(&info);
            if (!group.childByAttribute("component", "id", component.name).element)
                throw internalError(sourceName, lineComponentLost);
        }
        TiXmlElement need("requires");
        need.SetAttribute("id", required.name);
        need.SetAttribute("description", required.description);
        group.element->InsertEndChild(need);
    }
    root->InsertEndChild(info);
}

void BackendProtocol::sendPreferences(const std::string& source, const std::string& target,
                                      const Downloader::Proxy& proxy) {
    TiXmlElement* root = answerRoot();
    TiXmlElement preferences("preferences");

    TiXmlElement sourceElement("source");
    // The default address is tested first and must match exactly; any other text that is not an
    // absolute path counts as a mirror. So "/srv/x" gives type "local" with a nested `source`
    // whose path is "/srv/x".
    if (source == defaultUpdateServerUrl) {
        sourceElement.SetAttribute("type", "tarnix");
    } else if (isAbsolutePath(source)) {
        sourceElement.SetAttribute("type", "local");
        TiXmlElement local("source");
        local.SetAttribute("path", source);
        sourceElement.InsertEndChild(local);
    } else {
        sourceElement.SetAttribute("type", "mirror");
        TiXmlElement mirror("mirror");
        mirror.SetAttribute("src", source);
        sourceElement.InsertEndChild(mirror);
    }
    TiXmlElement targetElement("target");
    targetElement.SetAttribute("path", target);
    // The target is nested inside the outer `source` element, after the `source` or `mirror` child
    // if there is one.
    sourceElement.InsertEndChild(targetElement);
    preferences.InsertEndChild(sourceElement);

    TiXmlElement proxyElement("proxy");
    // The host decides whether a proxy is in use: with an empty host, the port, user and password
    // are not written at all.
    if (!proxy.host.empty()) {
        proxyElement.SetAttribute("use", "true");
        proxyElement.SetAttribute("host", proxy.host);
        proxyElement.SetAttribute("port", proxy.port);
        // Without a user no `auth` is written, even if a password is set.
        if (!proxy.user.empty()) {
            TiXmlElement auth("auth");
            auth.SetAttribute("user", proxy.user);
            auth.SetAttribute("password", proxy.password);
            proxyElement.InsertEndChild(auth);
        }
    } else {
        proxyElement.SetAttribute("use", "false");
    }
    preferences.InsertEndChild(proxyElement);
    root->InsertEndChild(preferences);
}

void BackendProtocol::sendReleases(const BuildManager& catalogue, FileFetcher& fetcher, const ReleaseKeys& setUpOwed) {
    TiXmlElement* root = answerRoot();
    const Opsys host;
    TiXmlElement products("products");
    std::unique_ptr<TiXmlElement> product;
    std::unique_ptr<TiXmlElement> releases;
    std::string currentProduct;
    // The releases left out for their descriptions, with the cause.
    std::vector<std::pair<std::shared_ptr<Release>, std::string>> unreadable;
    // Finishes the open product, putting `releases` after any `product_site`. Does nothing when no
    // product is open, so it can be called before the first one and after an empty catalogue.
    auto closeProduct = [&] {
        if (!product) return;
        product->InsertEndChild(*releases);
        products.InsertEndChild(*product);
        product.reset();
        releases.reset();
    };

    for (const std::shared_ptr<Release>& release : catalogue.getReleases()) {
        const Product& owner = *release->product;
        // Only neighbouring releases are grouped, so releases of products A, A, B, A would give
        // three `product` elements, A, B and A.
        if (!product || owner.id != currentProduct) {
            closeProduct();
            currentProduct = owner.id;
            product.reset(new TiXmlElement("product"));
            product->SetAttribute("name", owner.name);
            product->SetAttribute("id", owner.id);
            const std::string installed = catalogue.getInstalledVersion(owner.id);
            if (!installed.empty()) product->SetAttribute("current_version", installed);
            if (catalogue.hasProduct(owner.id)) product->SetAttribute("selected", "true");
            if (!owner.productSite.empty()) {
                TiXmlElement site("product_site");
                site.SetAttribute("src", owner.productSite);
                product->InsertEndChild(site);
            }
            releases.reset(new TiXmlElement("releases"));
        }
        // Tested after the product is opened, so a product with no release usable on this host
        // still appears, with an empty `releases`.
        if (!release->hasUsableBuild(host)) continue;

        TiXmlElement element("release");
        element.SetAttribute("id", release->id);
        element.SetAttribute("version", release->version.toString());
        element.SetAttribute("name", release->name);
        if (release->selected) element.SetAttribute("selected", "true");
        // The web pages offer an upgrade where the console says "update".
        element.SetAttribute("action", release->web_update_mode());
        if (release->is_installed())
            element.SetAttribute("num_of_not_installed_components",
                                 static_cast<int>(release->getInstalledComponents().size()));
        const std::string details = release->details_url();
        if (!details.empty()) element.SetAttribute("details_url", details);
        // Matches on both ids, so owing the set-up of one release does not mark another release of
        // the same product.
        if (std::find(setUpOwed.begin(), setUpOwed.end(), std::make_pair(owner.id, release->id)) != setUpOwed.end())
            element.SetAttribute("setup_owed", "true");
        // A release left out for a description that cannot be read (a source gone since the
        // catalogue was read, say) is said on the page: without it the page would take the
        // missing row for a product that is up to date.
        try {
            // Runs before `element` is inserted, so a failure drops the whole release and no
            // half-filled row reaches the page.
            sendInstallationTypes(element, *release, fetcher);
        } catch (const error& e) {
            Log(0) << "Can't get installation types for " << release->id << "\n: " << e.text() << "\n";
            // Kept until the loop ends because the warnings must follow `products`, which is
            // inserted only then.
            unreadable.emplace_back(release, trim(e.text()));
            continue;
        } catch (const tinybind::err& e) {
            // A broken description of one release must not hide the others.
            Log(0) << "Can't get installation types for " << release->id << "\n: " << e.message << "\n";
            unreadable.emplace_back(release, trim(e.message));
            continue;
        }
        releases->InsertEndChild(element);
    }
    closeProduct();
    root->InsertEndChild(products);
    for (const auto& dropped : unreadable) {
        std::ostringstream name;
        name << *dropped.first;
        TiXmlElement warning = textElement(
            "warning", Messages::fill("release_not_offered", std::vector<std::string>{name.str(), dropped.second}));
        warning.SetAttribute("release_id", dropped.first->id);
        root->InsertEndChild(warning);
        // Set inside the loop, so the status stays as it was when no release was dropped.
        root->SetAttribute("status", "warning");
    }
}

// Touches `parent` only in its last step; an exception while fetching or parsing the description
// leaves it as it was.
void BackendProtocol::sendInstallationTypes(TiXmlElement& parent, const Release& release, FileFetcher& fetcher) {
    const std::shared_ptr<Build> build = release.SelectBestBuild(Opsys());
    if (!build) throw internalError(sourceName, lineNoBestBuild);
    const BuildInfFile description(fetcher.getFile(build->config, ""), release.id);

    TiXmlElement types("installation_types");
    auto addType = [&types](const std::string& name, const std::string& text) {
        TiXmlElement type("type");
        type.SetAttribute("name", name);
        type.SetAttribute("description", text);
        types.InsertEndChild(type);
    };
    for (const BuildInfFile::insttype_t& type : description.installation_types) addType(type.name, type.description);
    // "Full" and "Custom" come from InstTypes, not from the description, so even a description
    // that lists no types yields these two.
    addType(InstTypes::fullName, InstTypes::fullDescription);
    addType(InstTypes::customName, InstTypes::customDescription);
    parent.InsertEndChild(types);
}
