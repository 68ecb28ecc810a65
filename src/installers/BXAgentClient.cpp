/*
 * Talks to the container agent in XML packets, one request and one answer at a time over a single
 * channel. Construction opens the channel, takes the greeting and asks for the version. Each query
 * then builds a packet, sends it through sendAndReceive and has checkAnswer parse the answer into
 * a document of the caller's; the elements it gets back point into that document, which must
 * outlive them. A broken channel or an unreadable packet raises `error`, while an error that the
 * agent reports to a query is logged and becomes an empty, null or false result.
 */
#include "BXAgentClient.h"

#include <fstream>

#include <tinyxml.h>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Opsys.h"
#include "../common/XmlReader.h"
#include "../common/error.h"
#include "../packages/Package.h"
#include "BxErrors.h"

const char* const BXAgentClient::protocolVersion = "3.0.3";
std::string BXAgentClient::veinfoPath = "/proc/bx/veinfo";
// Read only while a client is being constructed, so a change made after obtain() has created the
// client has no effect.
std::chrono::milliseconds BXAgentClient::greetingTimeout = std::chrono::seconds(300);

namespace {

const char* const sourceName = "BXAgentClient.cpp";
const int lineNoErrorElement = 318;
const int lineNotPackage = 362;

// The agent's channel number of the installer.
const int agentChannel = 10;

BXAgentClient* processClient = nullptr;

// The parent takes ownership of the new element. Nested calls build a path from the outside in,
// and the result is the innermost element.
TiXmlElement* addElement(TiXmlElement* parent, const char* name) {
    return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}

// Returns the exception instead of throwing it, so that the `throw` stands at the caller, where
// the end of the control path is visible.
error agentError(const char* key) { return error(4, 1, 1, 3) << Messages::getMessage(key); }

// Removes one leading dot; reports whether there was one.
bool dropLeadingDot(std::string& text) {
    if (text.empty() || text[0] != '.') return false;
    text.erase(0, 1);
    return true;
}

}  // namespace

// Comments and nested elements before the text are skipped, and only the first text node counts. A
// null `element` is accepted and gives "" like a missing child.
std::string childText(const TiXmlElement* element, const char* name) {
    const TiXmlElement* child = element ? element->FirstChildElement(name) : nullptr;
    if (!child) return std::string();
    for (const TiXmlNode* n = child->FirstChild(); n; n = n->NextSibling())
        if (const TiXmlText* text = n->ToText()) return text->ValueStr();
    return std::string();
}

void addTextChild(TiXmlElement* parent, const char* name, const std::string& value) {
    addElement(parent, name)->LinkEndChild(new TiXmlText(value));
}

BXAgentClient::BXADataPackage::BXADataPackage(const TiXmlElement* element) {
    // Callers pass elements that they looked up by the name "package", so anything else is a
    // mistake in the program and not a bad answer.
    if (!element || element->ValueStr() != "package") throw internalError(sourceName, lineNotPackage);
    name = childText(element, "name");
    version = childText(element, "version");
    type = childText(element, "type");
    platform = childText(element, "platform");
    distributive = childText(element, "distributive");
    // This must follow the reading of the type, which it overrides: the name ".abc" becomes "abc"
    // with type "kvtemplate", whatever type the element gave. A dot before the distributive has no
    // influence on the type.
    if (dropLeadingDot(name)) type = "kvtemplate";
    dropLeadingDot(distributive);
}

std::ostream& operator<<(std::ostream& out, const BXAgentClient::BXADataPackage& p) {
    return out << p.name << ":" << p.type << ":" << p.platform << ":" << p.distributive;
}

BXAgentClient* BXAgentClient::instance() { return processClient; }

BXAgentClient& BXAgentClient::obtain() {
    if (!processClient) processClient = new BXAgentClient;
    return *processClient;
}

// Each early return leaves `connected` false, and the caller has to look at that flag before it
// sends a request, as sendAndReceive does not. Once a greeting has arrived, an unusable one raises
// instead of returning.
BXAgentClient::BXAgentClient() : packetCounter(0), connected(false), incompatibleOsTemplate(false) {
    if (Opsys().environment() != "bx") {
        Log(2) << "BXAgentClient(): You are not under Brindle." << std::endl;
        return;
    }
    // The console line is finished by "done" or "failed", or by the reason of a failure.
    Log(0) << Messages::getMessage("bxagent_using");

    try {
        gate.reset(bx::createPacketGate(agentChannel));
    } catch (const std::exception& e) {
        Log(0) << Messages::getMessage("err_bxagent_connect_rsn") << e.what() << std::endl;
        return;
    } catch (...) {
        Log(0) << Messages::getMessage("err_bxagent_connect") << std::endl;
        return;
    }

    // The agent greets unasked. One that never does must not hold the run: the wait is
    // bounded, and expiry is a failed connection like any other.
    std::string greeting;
    try {
        greeting = gate->receive(greetingTimeout);
    } catch (const bx::EnvironmentError& e) {
        Log(0) << Messages::getMessage("process_failed") << std::endl;
        Log(1) << "Error during connect to BXAgent:: " << e.what() << std::endl;
        return;
    }
    Log(0) << Messages::getMessage("process_done") << std::endl;

    TiXmlDocument document;
    const TiXmlElement* data = checkAnswer(document, greeting);
    // The name of the greeting's section is not checked: whichever element comes first inside
    // "data" is the one searched for an error.
    const TiXmlElement* first = data->FirstChildElement();
    if (!first) {
        Log(1) << "Error: 'data' tag is emtpy in BXA answer" << std::endl;
        throw agentError("err_bxag_emptydta");
    }
    if (hasError(first)) {
        Log(1) << errorText(first, greeting) << std::endl;
        throw agentError("err_bxag_error");
    }

    Log(0) << Messages::getMessage("bxagent_ready") << std::endl;
    // Set before the version is asked. An error reported by the agent there only gives an empty
    // version and the client stays connected, but an exception from getVersion ends the
    // construction.
    connected = true;
    const std::string version = getVersion();
    Log(1) << "BXAgent version: " + version << std::endl;
    Log(1) << "Use agent protocol version: " << protocolVersion << std::endl;
}

BXAgentClient::~BXAgentClient() {}

// The counter starts at 0, so the version request sent during construction has id 0 and the next
// packet id 1.
void BXAgentClient::setPacketHeader(TiXmlElement* packet) {
    packet->SetAttribute("id", packetCounter);
    ++packetCounter;
    packet->SetAttribute("version", protocolVersion);
}

// The next packet on the channel is taken as the answer, and its id is not compared with the
// request's. Each request therefore has to be finished here before another one is sent.
std::string BXAgentClient::sendAndReceive(const TiXmlElement* packet) {
    TiXmlPrinter printer;
    // Stream printing leaves out indentation and line breaks, so the packet goes out as one line,
    // ended by the newline added below.
    printer.SetStreamPrinting();
    packet->Accept(&printer);
    const std::string text = printer.Str() + "\n";

    Log(3) << "sending package: '''" + text + "'''" << std::endl;
    Log(1) << "Sending request to BXAgent...";
    try {
        gate->send(text);
    } catch (const bx::EnvironmentError& e) {
        Log(1) << "An error: " << e.what() << std::endl;
        // Channel exceptions are turned into `error`, so callers need to handle only the program's
        // own type.
        throw error(4, 1, 1, 3) << Messages::fill("err_bxag_sendrq", e.what());
    }
    Log(1) << "done" << std::endl;

    Log(1) << "Waiting response from BXAgent with installation result...";
    std::string answer;
    try {
        answer = gate->receive();
    } catch (const bx::EnvironmentError& e) {
        Log(1) << "An error: " << e.what() << std::endl;
        throw error(4, 1, 1, 3) << Messages::fill("err_bxag_recvans", e.what());
    }
    Log(1) << "done" << std::endl;
    Log(3) << "read packet: '''" + answer + "'''" << std::endl;
    return answer;
}

// Never returns null, which is why callers chain a lookup directly onto the result. A "data"
// element without children passes, so whoever needs content must test for it, as the constructor
// does.
TiXmlElement* BXAgentClient::checkAnswer(TiXmlDocument& document, const std::string& answer) {
    XmlReader reader;
    if (!reader.parse(document, answer, TIXML_ENCODING_UNKNOWN)) {
        Log(1) << "Error: Parse error in XML from BXAgent: " + document.ValueStr() + ": " + reader.errorText()
               << std::endl;
        throw agentError("err_bxag_parseans");
    }
    TiXmlElement* root = document.RootElement();
    if (!root) {
        Log(1) << "Error: No root element in BXA answer (not an XML document?)" << std::endl;
        throw agentError("err_bxag_badans");
    }
    if (root->ValueStr() != "packet") {
        Log(1) << "Error: Root element is not 'packet'" << std::endl;
        throw agentError("err_bxag_unknans");
    }
    TiXmlElement* data = root->FirstChildElement("data");
    if (!data) {
        Log(1) << "Error: no 'data' element in BXA answer" << std::endl;
        throw agentError("err_bxag_emptydta");
    }
    return data;
}

// Null means only that the section is missing, and this has then been reported already, so callers
// just return their own failure value. The exceptions of checkAnswer pass through.
const TiXmlElement* BXAgentClient::pkgmSection(TiXmlDocument& document, const std::string& answer) {
    const TiXmlElement* pkgm = checkAnswer(document, answer)->FirstChildElement("pkgm");
    if (!pkgm) {
        Log(1) << "Error: BXAgent answer not contain 'pkgm' section" << std::endl;
        Log(0) << Messages::getMessage("err_bxagent_resp") << std::endl;
    }
    return pkgm;
}

// Only a direct child counts; an error element deeper inside the section is not seen.
bool BXAgentClient::hasError(const TiXmlElement* section) { return section->FirstChildElement("error") != nullptr; }

std::string BXAgentClient::errorText(const TiXmlElement* section, const std::string& answer) {
    const TiXmlElement* err = section->FirstChildElement("error");
    // Callers must have asked hasError first.
    if (!err) throw internalError(sourceName, lineNoErrorElement);
    const std::string code = childText(err, "code");
    std::string message = childText(err, "message");

    // The parsed text has lost the markup that the agent puts in its messages.
    static const std::string open = "<message>";
    const size_t a = answer.find(open);
    const size_t b = answer.find("</message>");
    // The opening tag has 9 characters: found at 20, with the closing tag at 34, it gives the 5
    // characters from position 29. When a tag is missing or nothing stands between the two, the
    // parsed text is kept.
    if (a != std::string::npos && b != std::string::npos && b > a + open.size())
        message = answer.substr(a + open.size(), b - a - open.size());

    const std::string rule(42, '-');
    return "BXAgent error code: " + code + "\n" + "BXAgent error message:" + "\n" + rule + "\n" + message + rule + "\n";
}

std::string BXAgentClient::getVpsId() {
    std::ifstream in(veinfoPath);
    if (!in) {
        Log(1) << "Error: no /proc/bx/veinfo file, can't get this VPS ID";
        return std::string();
    }
    // Takes the first word only: a file starting with "101 5" gives "101". An empty file leaves
    // the id empty.
    std::string id;
    in >> id;
    return id;
}

std::string BXAgentClient::getVersion() {
    TiXmlElement packet("packet");
    setPacketHeader(&packet);
    addElement(addElement(addElement(&packet, "data"), "system"), "get_version");

    const std::string answer = sendAndReceive(&packet);
    TiXmlDocument document;
    const TiXmlElement* system = checkAnswer(document, answer)->FirstChildElement("system");
    if (!system) {
        Log(1) << "Error: BXAgent answer not contain 'system' section" << std::endl;
        throw agentError("err_bxag_emptysys");
    }
    // A reported error is tolerated here, whereas a missing "system" section raises above.
    if (hasError(system)) {
        Log(0) << "ERROR: " + errorText(system, answer) << std::endl;
        return std::string();
    }
    return childText(system, "version");
}

Package* BXAgentClient::getPackageInfo(const std::string& name, const std::string& distributive) {
    TiXmlElement packet("packet");
    setPacketHeader(&packet);
    addTextChild(&packet, "target", "pkgm");
    TiXmlElement* request = addElement(addElement(addElement(addElement(&packet, "data"), "pkgm"), "get_info"), "package");
    addTextChild(request, "name", name);
    addTextChild(request, "type", "rpm");
    addTextChild(request, "distributive", distributive);

    const std::string answer = sendAndReceive(&packet);
    TiXmlDocument document;
    const TiXmlElement* pkgm = pkgmSection(document, answer);
    if (!pkgm) return nullptr;
    if (hasError(pkgm)) {
        Log(0) << errorText(pkgm, answer) << std::endl;
        return nullptr;
    }
    // Only the first "package" element is used, and the result carries the name from the answer,
    // not the one that was asked for.
    const TiXmlElement* found = pkgm->FirstChildElement("package");
    if (!found) {
        Log(1) << "ERROR: Not found 'package' tag in BXAgent answer" << std::endl;
        Log(0) << Messages::getMessage("err_bxagent_resp") << std::endl;
        return nullptr;
    }
    const BXADataPackage record(found);
    if (record.version.empty()) return nullptr;

    Package* p = new Package(record.name, record.version);
    // A fixed text instead of a path: this method has information about a package, but no file for
    // it.
    p->setFileName("package_from_BXAgent_get_info");
    p->setType('u');
    return p;
}

// Entries are appended only after the answer has passed its checks, so `out` is unchanged when the
// result is false.
bool BXAgentClient::readTemplateList(bool nodeWide, std::vector<BXADataPackage>& out) {
    TiXmlElement packet("packet");
    setPacketHeader(&packet);
    addTextChild(&packet, "target", "pkgm");
    TiXmlElement* list = addElement(addElement(addElement(&packet, "data"), "pkgm"), "list");
    // The container id is what narrows the request to this container; the list for the node is
    // asked for by leaving it out.
    if (!nodeWide) addTextChild(list, "veid", getVpsId());
    addTextChild(addElement(list, "options"), "type", "apps");

    const std::string answer = sendAndReceive(&packet);
    TiXmlDocument document;
    const TiXmlElement* pkgm = pkgmSection(document, answer);
    if (!pkgm) return false;
    if (hasError(pkgm)) {
        const std::string report = errorText(pkgm, answer);
        Log(0) << report << std::endl;
        // The refusal is recognised by its wording, as the result is false for other errors too.
        // The flag later lets isStandardTemplateDetected tell a refused list from one that is
        // merely empty.
        if (report.find("has incompatible OS template type (standard)") != std::string::npos)
            incompatibleOsTemplate = true;
        return false;
    }
    for (const TiXmlElement* p = pkgm->FirstChildElement("package"); p; p = p->NextSiblingElement("package"))
        out.push_back(BXADataPackage(p));
    Log(0) << Messages::getMessage("process_done") << std::endl;
    return true;
}
