// Reading the requests of the web pages: the request document and the data of each command.
#include <tinyxml.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <limits>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/XmlReader.h"
#include "../common/error.h"
#include "../common/tinybind.h"
#include "../common/utils.h"
#include "../settings/Downloader.h"
#include "../settings/Options.h"
#include "BackendProtocol.h"

namespace {

const char* const backendProtocolRequestsSourceName = "BackendProtocolRequests";
const int lineNoProducts = 104;
const int lineNoSettings = 112;
const int lineNoLogSize = 138;
const int lineNoErrorElement = 30;

// The first child `name` of `parent`, or an empty handle.
tinybind::Element optionalChild(TiXmlElement* parent, const char* name) {
    // A null parent is accepted and gives an empty handle too, so callers test only the `element`
    // of the result.
    return tinybind::Element(parent ? parent->FirstChildElement(name) : nullptr);
}

}  // namespace

// The complaint is gathered with the stream operator and reaches the document only when append is
// called.
ElementErrorWriter::ElementErrorWriter(const tinybind::Element& element) : element(element) {}

// Adds the text gathered so far as an "error" child of the element. The text is not cleared, so a
// second call would add another child that repeats it.
void ElementErrorWriter::append() {
    if (!element.element) throw internalError(backendProtocolRequestsSourceName, lineNoErrorElement);
    TiXmlElement added("error");
    added.InsertEndChild(TiXmlText(text.str()));
    element.element->InsertEndChild(added);
}

WebRequest BackendProtocol::readRequest(const std::string& text) {
    WebRequest request;
    // The root points into this document, so the two travel together in the WebRequest. The
    // document is on the heap, which keeps the root pointer good when the request is handed on,
    // for as long as the document lives.
    request.document.reset(new TiXmlDocument);
    XmlReader().parse(*request.document, text);
    request.root = request.document->RootElement();
    if (!request.root) throw error(3, 1, 1, 3) << "no XML root node in request package";
    if (request.root->ValueStr() != "request")
        throw error(3, 1, 1, 3) << "XML root node in request must have named 'request'.";
    request.command = tinybind::Element(request.root).requiredChild("command").attribute("value");
    return request;
}

// Keeps the products in the order of the request, and a repeated id gives a second entry.
std::vector<ProductSelection> BackendProtocol::parseProductSelection(TiXmlElement* request) {
    std::vector<ProductSelection> result;
    for (tinybind::Element product : tinybind::Element(request).requiredChild("products").children("product")) {
        ProductSelection selection;
        selection.productId = product.attribute("id");
        selection.releaseId = product.attribute("release_id");
        selection.installationType = product.attribute("installation_type");
        // The attribute is optional. Without it the selection keeps the value that
        // ProductSelection starts with.
        if (product.element->Attribute("customize"))
            selection.customize = tinybind::getBoolAttribute(product, "customize");
        result.push_back(selection);
    }
    return result;
}

std::vector<std::pair<std::string, std::vector<std::string>>> BackendProtocol::parseComponentSelection(
    TiXmlElement* request) {
    std::vector<std::pair<std::string, std::vector<std::string>>> result;
    for (tinybind::Element product : tinybind::Element(request).requiredChild("products").children("product")) {
        std::pair<std::string, std::vector<std::string>> entry;
        entry.first = product.attribute("id");
        for (tinybind::Element component : product.requiredChild("components").children("component"))
            entry.second.push_back(component.attribute("id"));
        // A product whose components element is empty still gets an entry, with an empty list, so
        // the caller can tell "nothing chosen here" from a product that was not sent.
        result.push_back(entry);
    }
    return result;
}

ParamManager::Values BackendProtocol::parseComponentParams(TiXmlElement* request) {
    ParamManager::Values result;
    const tinybind::Element products = optionalChild(request, "products");
    if (!products.element) throw internalError(backendProtocolRequestsSourceName, lineNoProducts);
    for (tinybind::Element product : products.children("product")) {
        // The settings element must be there even if it is empty: a missing one is an internal
        // error, while an empty one only leads to the entry being dropped at the end.
        const tinybind::Element settings = optionalChild(product.element, "settings");
        if (!settings.element) throw internalError(backendProtocolRequestsSourceName, lineNoSettings);
        // Two product elements with the same id share one entry; if both name the same setting,
        // the later value wins.
        std::map<std::string, std::string>& values = result[product.attribute("id")];
        for (tinybind::Element setting : settings.children("setting"))
            values[setting.attribute("id")] = setting.attribute("value");
    }
    // A product without settings adds no entry.
    for (auto it = result.begin(); it != result.end();)
        it = it->second.empty() ? result.erase(it) : std::next(it);
    return result;
}

std::string BackendProtocol::parseLocale(TiXmlElement* request) {
    tinybind::Element locale(request);
    // The lookup moves the handle from the request to its locale child, whose name is returned
    // below. On a miss the handle carries the error text for the complaint.
    if (!locale.childByAttribute("locale").element)
        throw error(3, 1, 1, 3) << "Invalid 'set_locale' request: " << locale.error;
    return locale.attribute("name");
}

int BackendProtocol::parseLogSize(TiXmlElement* request) {
    const std::string size = tinybind::Element(request).requiredChild("command").attribute("size");
    if (size.empty()) throw internalError(backendProtocolRequestsSourceName, lineNoLogSize);
    return stringToInt(size);
}

std::pair<std::string, bool> BackendProtocol::parseProductIconRequest(TiXmlElement* request) {
    const tinybind::Element command = tinybind::Element(request).requiredChild("command");
    const std::string productId = command.attribute("prod_id");
    return std::make_pair(productId, tinybind::getBoolAttribute(command, "enabled"));
}

bool BackendProtocol::parseLookOnly(TiXmlElement* request) {
    const tinybind::Element command = tinybind::Element(request).requiredChild("command");
    // A command without the attribute counts as false; the conversion to bool is tried only when
    // there is something to convert.
    return command.element->Attribute("look_only") && tinybind::getBoolAttribute(command, "look_only");
}

// Has three outcomes. Without the attribute it returns false, with a valid number it fills `place`
// and returns true, and with anything else it throws. `place` is written only in the second case.
bool BackendProtocol::parsePlace(TiXmlElement* request, size_t& place) {
    const tinybind::Element command = tinybind::Element(request).requiredChild("command");
    const char* text = command.element->Attribute("place");
    if (!text) return false;
    const std::string value = text;
    // 20 digits hold any size_t, but not every 20-digit number.
    bool digits = !value.empty() && value.size() <= 20;
    // strtoull alone would let through leading spaces and a sign, and would turn "-1" into a huge
    // number, so each character has to be a digit.
    for (char c : value) digits = digits && c >= '0' && c <= '9';
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // make a good number look bad.
    errno = 0;
    const unsigned long long number = digits ? std::strtoull(value.c_str(), nullptr, 10) : 0;
    // With 64 bits, 18446744073709551615 is the largest number accepted; 18446744073709551616 also
    // has 20 digits but gives ERANGE. The last test matters where size_t is narrower: with 32 bits
    // it refuses 4294967296.
    if (!digits || errno == ERANGE || number > std::numeric_limits<size_t>::max())
        throw error(3, 1, 1, 3) << "Invalid place in the log: '" << Log::escapedName(value) << "'";
    place = static_cast<size_t>(number);
    return true;
}

// Reads the source, proxy and ports blocks one after the other, so that one answer can carry the
// complaints about all of them. A block that is not sent leaves its fields in the record alone.
// When the result is false the record may be partly changed, as good values are stored as they are
// read.
bool BackendProtocol::parsePreferences(WebPreferences& record, TiXmlElement* preferences) {
    int errors = 0;
    // Runs one block; an XML access error ends it with a complaint in the block's element.
    auto block = [&errors](const tinybind::Element& element, const std::function<void()>& read) {
        if (!element.element) return;
        try {
            read();
        } catch (const tinybind::err& e) {
            // Only XML access errors end here; other exceptions go on to the caller. Values the
            // block stored before the error stay in the record.
            ++errors;
            ElementErrorWriter writer(element);
            writer << "XML error: " << e.message;
            writer.append();
        }
    };

    const tinybind::Element source = optionalChild(preferences, "source");
    block(source, [&] {
        const std::string type = source.attribute("type");
        if (type == "tarnix") {
            record.source = defaultUpdateServerUrl;
        } else if (type == "mirror") {
            record.source = source.requiredChild("mirror").attribute("src");
        } else if (type == "local") {
            record.source = source.requiredChild("source").attribute("path");
        } else {
            errors = 1;
            ElementErrorWriter writer(source);
            if (type.empty())
                writer << "Attribute 'type' is empty";
            else
                writer << "Invalid source type: " << type;
            writer.append();
        }
        // Read whatever the type was, even after the complaint above. With a bad type,
        // record.source keeps the value it came with.
        record.target = source.requiredChild("target").attribute("path");
    });

    const tinybind::Element proxy = optionalChild(preferences, "proxy");
    block(proxy, [&] {
        // Leaves the proxy fields of the record as they were; they are not cleared.
        if (proxy.attribute("use") != "true") return;
        // The rule of the command line and the console page, but the page's own words: the
        // command line's name the option, which the page has not. The page sends the port as
        // it was typed.
        int port = 0;
        try {
            port = Downloader::Proxy::parsePort(trim(proxy.attribute("port")), "--proxy-port");
        } catch (const error&) {
            ++errors;
            ElementErrorWriter writer(proxy);
            writer << Messages::getMessage("web_bad_proxy_port");
            writer.append();
            // Leaves only this block, before any proxy field is stored: a bad port keeps the old
            // host, port, user and password, and the ports block is still read.
            return;
        }
        record.proxyHost = proxy.attribute("host");
        record.proxyPort = port;
        const tinybind::Element auth = optionalChild(proxy.element, "auth");
        // Without an auth element, or with its use not "true", the user and password in the record
        // stay as they were.
        if (auth.element && auth.attribute("use") == "true") {
            record.proxyUser = auth.attribute("user");
            record.proxyPassword = auth.attribute("password");
        }
    });

    const tinybind::Element ports = optionalChild(preferences, "ports");
    block(ports, [&] {
        record.portsUse = ports.attribute("use");
        // The tarball belongs to the "custom" choice alone, so any other choice clears it. The
        // cvsup server below is treated differently: when it is not in use, its old value stays.
        if (record.portsUse == "custom")
            record.portsTarball = ports.requiredChild("tarball").attribute("src");
        else
            record.portsTarball.clear();
        const tinybind::Element cvsup = ports.requiredChild("cvsup");
        if (cvsup.attribute("use") == "true") record.portsCvsup = cvsup.attribute("from");
        record.portsMasterSiteOverride = ports.requiredChild("master_site_override").text(true);
        record.portsTarget = ports.requiredChild("target").attribute("path");
    });

    if (errors > 0) {
        TiXmlElement* root = answerRoot();
        root->SetAttribute("status", "bad_values");
        // Has to come after the blocks, because a copy is stored and must include the error
        // elements they wrote. The pointer cannot be null here: an error is counted only inside a
        // block that was found under it.
        root->InsertEndChild(*preferences);
    }
    return errors == 0;
}
