/*
 * Builds the settings from their XML descriptions, fills them with given values, and writes them
 * out again. create files each setting in a tree, and visit is the one walk that loading,
 * checking, saving and exporting share, each with its own visitor. Answers go to the user's
 * options file through ParamFileSaver, and product scripts get theirs through ParamFileExport.
 * finish closes the run once: it may write the answers, then removes the exported files. The
 * static current pointer lets the expansion of defaults reach the live manager.
 */
#include "ParamManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/format.hpp>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Regexp.h"
#include "../common/ScopedFd.h"
#include "../common/ScopedUnlink.h"
#include "../common/error.h"
#include "../common/fileops.h"
#include "../common/utils.h"
#include "../catalogue/Build.h"
#include "ComponentArena.h"
#include "ComponentManager.h"
#include "ParamBool.h"
#include "ParamDomain.h"
#include "ParamEmail.h"
#include "ParamEnum.h"
#include "ParamFloat.h"
#include "ParamGroup.h"
#include "ParamHidden.h"
#include "ParamHostname.h"
#include "ParamInteger.h"
#include "ParamPassword.h"
#include "ParamPath.h"
#include "ParamStatic.h"
#include "ParamString.h"
#include "ParamUrl.h"
#include "VnComponent.h"

namespace {

// Values that never reach the log: secure settings and passwords.
bool isSecret(const Param& param) {
    // Either test is enough: a password stays masked in the log even when its description leaves
    // the behaviour regular.
    return param.getBehaviour() == Param::secure || dynamic_cast<const ParamPassword*>(&param) != nullptr;
}

// The loader passes these kinds over, and the answers file leaves them out, even where an earlier
// answer was saved under the same id.
bool isTextOnly(const Param& param) {
    return dynamic_cast<const ParamStatic*>(&param) != nullptr || dynamic_cast<const ParamHidden*>(&param) != nullptr;
}

// The product of the setting's first owner (a null owner raises).
std::string productOf(const Param& param) { return param.getComponents().front()->getProductId(); }

std::string address(const void* p) {
    std::ostringstream s;
    s << p;
    return s.str();
}

// Writes every byte; 0 or the errno of the failure.
int writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so each round resumes at done: with 10 bytes and
        // a first write of 4, the next call starts at byte 4 and asks for 6.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A signal arrived before a byte was written; the same range is tried again.
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

// How deep default values are being expanded on this thread, and whether a level gave up.
// Defaults refer to settings whose defaults refer to others; a cycle would never end.
const int maxDefaultDepth = 16;
thread_local int defaultDepth = 0;
thread_local bool defaultTooDeep = false;

}  // namespace

// Set by each constructor, so the newest manager wins. finish and the destructor clear it only
// when it still points at their own object.
ParamManager* ParamManager::current = nullptr;
std::function<ParamManager::Values()> ParamManager::savedAnswers;

// ---- Visitor

void ParamManager::Visitor::begin() {}
void ParamManager::Visitor::enterSubParams(const std::shared_ptr<Param>&) {}
void ParamManager::Visitor::enterBranch(const std::shared_ptr<Param>&, const std::string&) {}
void ParamManager::Visitor::leaveBranch(const std::shared_ptr<Param>&, const std::string&) {}
void ParamManager::Visitor::leaveSubParams(const std::shared_ptr<Param>&) {}
void ParamManager::Visitor::end() {}
ParamManager::Visitor::~Visitor() = default;

// ---- the manager

ParamManager::ParamManager() : finished(false), givenValueRefused(false) { current = this; }

// Covers a run that ended without finishRun; after finishRun the finished flag turns this call
// into a no-op.
ParamManager::~ParamManager() {
    finish();
    if (current == this) current = nullptr;
}

void ParamManager::keepComponents(const std::shared_ptr<ComponentArena>& arena) { components = arena; }

// Without a start, reporting is on from the first setting. With one, the settings before it are
// still walked but not reported, and from the start onwards everything that follows is, not just
// its own subtree.
void ParamManager::visit(Visitor& visitor, const std::shared_ptr<Param>& start, bool skipUnselected) {
    bool active = !start;
    visitor.begin();
    for (const std::shared_ptr<Param>& param : params) {
        // Only top-level settings are tested for selection. A skipped one takes its whole subtree
        // with it, so a start inside that subtree is not reached.
        if (skipUnselected && param->hasUnselectedOwner()) continue;
        if (param == start) active = true;
        walk(visitor, param, start, active);
    }
    visitor.end();
}

// active is shared by reference through the recursion, so a start found deep in a branch also
// switches on reporting for what follows at the levels above. The ancestors of such a start then
// report leaveBranch and leaveSubParams without the matching enter calls, and a visitor used with
// a start must allow for that.
void ParamManager::walk(Visitor& visitor, const std::shared_ptr<Param>& param, const std::shared_ptr<Param>& start,
                        bool& active) {
    if (active) visitor.visit(param);
    SubParams* sub = dynamic_cast<SubParams*>(param.get());
    if (!sub) return;
    if (active) visitor.enterSubParams(param);
    // Asked after the visit: a value the visitor just set decides the branch.
    std::vector<std::string> branches = sub->getBranchValues();
    // An own value narrows the walk to its branch: with branches "a" and "b" and the value "b",
    // only "b" is walked. A value without a listed branch leaves nothing to walk, and an unset
    // setting has all its listed branches walked.
    if (sub->hasOwnValue()) {
        const std::string& value = sub->getStoredValue();
        bool known = false;
        for (const std::string& b : branches) known = known || b == value;
        branches = known ? std::vector<std::string>{value} : std::vector<std::string>();
    }
    for (const std::string& branch : branches) {
        if (active) visitor.enterBranch(param, branch);
        for (const std::shared_ptr<Param>& child : sub->getBranch(branch)) {
            if (child == start) active = true;
            walk(visitor, child, start, active);
        }
        if (active) visitor.leaveBranch(param, branch);
    }
    if (active) visitor.leaveSubParams(param);
}

namespace {

// Reads the status of each selected component; an undetermined one raises.
class Processor : public ComponentManager::Visitor {
public:
    explicit Processor(ParamManager* manager) : manager(manager) {}
    void visit(VnComponent* component) override {
        if (component->isSelected()) component->getStatus();
    }

private:
    ParamManager* manager;
};

}  // namespace

void ParamManager::investigateComponentsStatus(const ComponentManager& tree) {
    Processor processor(this);
    // The walk only reads the tree; its interface is not const.
    const_cast<ComponentManager&>(tree).visit(processor);
}

// The set counts an owner once however many settings it has. Only top-level settings are looked
// at, and owners with nothing but read-only ones do not count.
int ParamManager::countConfiguredComponents() const {
    std::set<const VnComponent*> owners;
    for (const std::shared_ptr<Param>& param : params) {
        if (param->is_readonly()) continue;
        for (const checked_pointer<VnComponent>& owner : param->getComponents()) owners.insert(&*owner);
    }
    return static_cast<int>(owners.size());
}

// One unset setting outweighs up to 100 set ones, so a component with a gap does not count as
// ready. Three set settings score 3 and count; three set and one unset score 3 - 100 = -97 and do
// not.
int ParamManager::countReadyComponents() const {
    std::map<const VnComponent*, long> scores;
    for (const std::shared_ptr<Param>& param : params) {
        if (param->is_readonly()) continue;
        const long points = param->isSet() ? 1 : -100;
        for (const checked_pointer<VnComponent>& owner : param->getComponents()) scores[&*owner] += points;
    }
    int ready = 0;
    for (const auto& score : scores)
        if (score.second > 0) ++ready;
    return ready;
}

// Replaces each "[id]" with the value of the first top-level setting of that id. Text variables go
// first, so a reference they bring in is still resolved here. An opening bracket without a closing
// one ends the scan and leaves the rest as it is.
void ParamManager::expandParamReferences(std::string& text) const {
    expandTextVariables(text);
    std::string::size_type pos = 0;
    for (;;) {
        const std::string::size_type open = text.find('[', pos);
        if (open == std::string::npos) return;
        const std::string::size_type close = text.find(']', open + 1);
        if (close == std::string::npos) return;
        const std::string name = text.substr(open + 1, close - open - 1);
        const Param* found = nullptr;
        for (const std::shared_ptr<Param>& param : params) {
            if (param->getId() == name) {
                found = param.get();
                break;
            }
        }
        if (!found) {
            // An unknown name stays as written, brackets included, and the scan goes on behind it.
            pos = close;
            continue;
        }
        // getValue may expand another default and so come back into this method; this is the
        // nesting that defaultDepth limits.
        const std::string value = found->getValue();
        text.replace(open, close - open + 1, value);
        // Continues behind the inserted value, so brackets inside it are not expanded again. In
        // "a[port]b" with the value "80", open is 1 and pos becomes 3, the index of "b" in "a80b".
        pos = open + value.size();
    }
}

// ---- settings descriptions

void ParamManager::createFromElements(VnComponent* component, TiXmlElement* element) {
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        create(component, tinybind::Element(child), nullptr, "");
}

// Files one group or setting and then recurses into the elements nested in it. A top-level element
// with another tag raises, while nested ones such as names and descriptions are filtered out by
// isParam before they get here. The parent is filed before its children, so the tree keeps the
// document order.
void ParamManager::create(VnComponent* component, const tinybind::Element& element,
                          const std::shared_ptr<Param>& parent, const std::string& branch) {
    const std::string tag = tinybind::getName(element);
    std::shared_ptr<Param> param;
    if (tag == "group") {
        param = std::make_shared<ParamGroup>(component, ParamGroup::groupId);
        param->setTexts(ParamGroup::groupName, get_localized_text_from_subnode(element, "description"),
                        ParamGroup::groupErrorMessage);
    } else if (tag == "setting") {
        param = createSetting(component, element);
    } else {
        throw error(1, 1, 1, 3) << "Unsupported tag <" << tag << "> in config.";
    }

    if (parent) {
        SubParams* owner = dynamic_cast<SubParams*>(parent.get());
        // The recursion below passes only branching settings as parent, so this fires only for a
        // caller that breaks that rule.
        if (!owner) throw internalError("ParamManager", 233);
        owner->addBranchParam(branch, param);
    } else {
        Log(3) << "ParamManager::create: push back " << param->getId() << "\n";
        params.push_back(param);
    }

    if (!dynamic_cast<SubParams*>(param.get())) return;
    const auto isParam = [](const tinybind::Element& e) {
        const std::string name = tinybind::getName(e);
        return name == "group" || name == "setting";
    };
    const std::string type = element.attribute("type");
    // An enum nests its settings inside the choice elements, and the choice id becomes the branch
    // key that walk compares with the stored value.
    if (type == "enum") {
        for (tinybind::Element choice : element.children("choice"))
            for (tinybind::Element child : choice.children(""))
                if (isParam(child)) create(component, child, param, choice.attribute("id"));
        return;
    }
    // The branch key must equal a value the kind stores: "true" for a boolean. A group stores none
    // and keeps its children under "".
    const std::string branchValue = type == "boolean" ? "true" : "";
    for (tinybind::Element child : element.children(""))
        if (isParam(child)) create(component, child, param, branchValue);
}

// Works in the order id, texts, kind, behaviour, default. The caller files the setting only after
// this returns, so a bad id, type or behaviour raises before an unfinished setting gets into the
// tree.
std::shared_ptr<Param> ParamManager::createSetting(VnComponent* component, const tinybind::Element& element) {
    if (tinybind::getName(element) != "setting") throw internalError("ParamManager", 272);
    const std::string id = element.attribute("id");
    const std::string type = element.attribute("type");
    // The pattern judges one line at a time; an id is one word of the answers file.
    if (id.find('\n') != std::string::npos || !Regexp("^[a-zA-Z0-9_-]+$").match(id))
        throw error(1, 1, 1, 3) << "ERROR: invalid '<setting id=' in config: '" << id << "'";

    const std::string name = get_localized_text_from_subnode(element, "name");
    const std::string description = get_localized_text_from_subnode(element, "description");
    const std::string errorMessage = get_localized_text_from_subnode(element, "error-message");

    const auto attr = [&element](const char* attribute) { return element.attribute(attribute); };
    std::shared_ptr<Param> param;
    if (type == "integer") {
        param = std::make_shared<ParamInteger>(component, id, attr("min"), attr("max"));
    } else if (type == "boolean") {
        param = std::make_shared<ParamBool>(component, id);
    } else if (type == "string") {
        param = std::make_shared<ParamString>(component, id, attr("min-length"), attr("max-length"), attr("regex"));
    } else if (type == "password") {
        param = std::make_shared<ParamPassword>(component, id, attr("min-length"), attr("max-length"), attr("regex"),
                                                attr("validate-with-login"));
    } else if (type == "float") {
        param = std::make_shared<ParamFloat>(component, id, attr("min"), attr("max"));
    } else if (type == "email") {
        param = std::make_shared<ParamEmail>(component, id);
    } else if (type == "domain-name") {
        param = std::make_shared<ParamDomain>(component, id);
    } else if (type == "host-name") {
        param = std::make_shared<ParamHostname>(component, id);
    } else if (type == "static-text") {
        param = std::make_shared<ParamStatic>(component, id);
    } else if (type == "hidden") {
        param = std::make_shared<ParamHidden>(component, id);
    } else if (type == "enum") {
        auto choiceParam = std::make_shared<ParamEnum>(component, id);
        ParamEnum::Choices choices;
        for (tinybind::Element choice : element.children("choice"))
            choices.emplace_back(choice.attribute("id"), get_localized_text_from_subnode(choice, "name"));
        choiceParam->setChoices(choices);
        param = choiceParam;
    } else if (type == "path") {
        param = std::make_shared<ParamPath>(component, id, tinybind::getBoolAttribute(element, "exists"));
    } else if (type == "url") {
        param = std::make_shared<ParamUrl>(component, id);
    } else {
        throw error(1, 1, 1, 3) << "Unsupported 'setting type' in config: " << type;
    }

    param->setTexts(name, description, errorMessage);

    // An empty value or "regular" leaves what the Param constructor set. The other two also keep
    // the setting out of the answers file, because ParamFileSaver collects regular settings only.
    const std::string behaviour = element.attribute("behaviour");
    if (behaviour == "secure") {
        param->setBehaviour(Param::secure);
    } else if (behaviour == "detectable") {
        param->setBehaviour(Param::detectable);
        const tinybind::Element readSetting = element.requiredChild("read-setting-value");
        param->setDetectable(readSetting.text(true), element.attribute("lock") == "true");
    } else if (!behaviour.empty() && behaviour != "regular") {
        throw error(1, 1, 1, 3) << "Unsupported attribute 'behaviour' value " << behaviour;
    }

    // Present, even empty, is a default; absent is none.
    if (const std::string* defaultValue = element.element->Attribute(std::string("default-value")))
        param->setDefault(*defaultValue);
    return param;
}

// The locale is cut at its first dot, so "de_DE.UTF-8" looks for lang "de_DE". The first non-empty
// text is the fallback, an exact lang match replaces it, and without a matching element the result
// is "".
std::string ParamManager::get_localized_text_from_subnode(const tinybind::Element& element, const std::string& name) {
    std::string lang = Messages::getLocale();
    lang = lang.substr(0, lang.find('.'));
    Log(3) << "DEBUG: ParamManager::get_localized_text_from_subnode. Find for lang=" << lang << "\n";
    std::string text;
    for (tinybind::Element child : element.children(name)) {
        if (text.empty()) text = child.text();
        if (child.attribute("lang") == lang) text = child.text();
    }
    return text;
}

// ---- loading

ParamManager::ParamLoader::ParamLoader(const Values& values, int* refused, bool raise)
    : values(values), refused(refused), raise(raise) {}

// Looks up the value by product id and then by setting id; a setting that was given none stays
// untouched. Because walk picks the branch after this call, a value stored here decides which
// nested settings are offered next. In a check-only pass nothing is stored, so the values already
// in the tree decide instead.
void ParamManager::ParamLoader::visit(const std::shared_ptr<Param>& param) {
    Log(3) << "ParamManager::ParamLoader::visit: entry\n";
    if (isTextOnly(*param)) return;
    const std::string productId = productOf(*param);
    if (productId.empty()) throw internalError("ParamManager", 363);
    const auto product = values.find(productId);
    if (product == values.end()) return;
    const auto given = product->second.find(param->getId());
    if (given == product->second.end()) return;

    const std::string shown = isSecret(*param) ? "***" : given->second;
    const std::string where = "[" + productId + "][" + param->getId() + "]=" + shown;
    if (checkOnly) {
        // Calling validate directly leaves the stored value, the input and the valid flag alone.
        // Read-only settings are judged here as well.
        if (param->validate(given->second)) return;
    } else {
        // setValue would raise for a read-only setting; testing first turns that into a logged
        // skip.
        if (param->is_readonly()) {
            Log(2) << "DEBUG: ParamLoader: skip of set read-only option: " << where << "\n";
            return;
        }
        Log(2) << "DEBUG: ParamLoader: set component from option: " << where << "\n";
        if (param->setValue(given->second)) return;
    }
    const std::string& message = param->getErrorMessage();
    const std::string& validation = param->getValidationMessage();
    const std::string why = validation.empty() ? message : message + " - " + validation;
    Log(3) << "DEBUG: ParamLoader: Set param error: " << why << "\n";
    // The count goes up whether or not the loader raises; without raising, the walk goes on to the
    // next setting.
    if (refused) ++*refused;
    if (!raise) return;
    error e(2, 1, 1, 2);
    // The setting's own texts stand below the sentence that names it; without a text of its
    // own, the validation's alone.
    const std::string& reason = message.empty() ? validation : why;
    if (!reason.empty()) {
        e << reason;
        e.qualify(2, 1, 1, 2);
    }
    // Uses the masked form, so this sentence names a secret setting but shows "***" for its value.
    e << boost::format(Messages::getMessage("err_setting_value")) % shown % param->getId();
    throw e;
}

// Stops at the first refusal. Settings visited before it keep the values they were just given.
void ParamManager::loadFromOptions(const Values& componentOptions) {
    ParamLoader loader(componentOptions, nullptr, true);
    offer(loader);
}

void ParamManager::checkValues(const Values& values) {
    ParamLoader checker(values, nullptr, true);
    checker.checkOnly = true;
    offer(checker);
}

// An error on the way marks the whole run, and finish then leaves the answers file of earlier runs
// as it is.
void ParamManager::offer(ParamLoader& loader) {
    try {
        visit(loader, nullptr, false);
    } catch (const error&) {
        givenValueRefused = true;
        throw;
    }
}

// ---- the answers file

ParamManager::ParamFileSaver::ParamFileSaver(std::ostream& out) : out(out) {}

// A setting that must not be saved is recorded even when it has no value, so that keep can drop an
// older answer under its id. The others are collected only with an own value; a default is not
// written as an answer.
void ParamManager::ParamFileSaver::visit(const std::shared_ptr<Param>& param) {
    const bool neverSave = isTextOnly(*param) || param->getBehaviour() != Param::regular;
    if (!neverSave && !param->hasOwnValue()) return;
    const std::string productId = productOf(*param);
    if (neverSave) {
        neverSaved[productId].insert(param->getId());
        return;
    }
    if (productId.empty()) {
        Log(0) << "ERROR: ParamManager: param " << param->getId() << " without product ID\n";
        return;
    }
    collected[productId].push_back(param);
}

// Belongs between the visit and write. It carries over earlier answers whose ids this run has
// neither collected nor barred: with "port" collected and "port" and "host" saved, only "host" is
// kept. Answers of products the visit did not meet are kept whole.
void ParamManager::ParamFileSaver::keep(const Values& saved) {
    for (const auto& product : saved) {
        std::set<std::string> decided = neverSaved[product.first];
        for (const std::shared_ptr<Param>& param : collected[product.first]) decided.insert(param->getId());
        for (const auto& answer : product.second)
            if (!decided.count(answer.first)) kept[product.first].insert(answer);
    }
}

void ParamManager::ParamFileSaver::write() {
    // The lookups in keep leave empty entries behind, so a product gets a section only when one of
    // its lists holds something. The set also puts the sections in order of product id.
    std::set<std::string> products;
    for (const auto& product : collected)
        if (!product.second.empty()) products.insert(product.first);
    for (const auto& product : kept)
        if (!product.second.empty()) products.insert(product.first);
    if (products.empty()) {
        Log(3) << "ParamManager::ParamFileSaver::~ParamFileSaver: nothing to dump\n";
        return;
    }
    for (const std::string& productId : products) {
        out << "[" << productId << "]\n";
        for (const std::shared_ptr<Param>& param : collected[productId])
            out << param->getId() << "=" << toJsString(param->getStoredValue()) << "\n";
        for (const auto& answer : kept[productId]) out << answer.first << "=" << toJsString(answer.second) << "\n";
        out << "\n\n\n";
    }
}

// A failed file step is logged and ends the method without raising; an error raised by the visit
// goes up to finish, which logs it. The content is completed in memory before a byte goes to disk.
void ParamManager::writeOptionsIni() {
    const std::string dir = get_home_dir() + "/.vantrell";
    const std::string path = dir + "/options.ini";
    // EEXIST means the directory appeared between the test and mkdir; the check after this one
    // then decides whether it can be used.
    if (!fileops::exists(dir) && ::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        // Copied at once, since building the log line can change errno.
        const int why = errno;
        Log(0) << "ERROR: " << boost::format(Messages::getMessage("err_mkdir")) % dir % std::strerror(why) << "\n";
        return;
    }
    if (!fileops::is_directory(dir)) {
        Log(0) << "ERROR: path " << dir << " exists, but it is not directory\n";
        return;
    }

    // A private file beside the old one, renamed over it once complete: the old answers stay
    // whole until the new ones are.
    std::string temp = path + ".XXXXXX";
    // mkostemp writes the chosen name into temp, which the unlink guard and the rename use
    // afterwards. Staying in the target's directory keeps the rename within one file system.
    ScopedFd fd(::mkostemp(&temp[0], O_CLOEXEC));
    if (fd.fd < 0) {
        Log(0) << "ERROR: " << boost::format(Messages::getMessage("err_file_create")) % ".vantrell/options.ini" << "\n";
        return;
    }
    // Whatever ends the writing early takes the temporary file with it.
    ScopedUnlink made(temp);
    std::ostringstream content;
    ParamFileSaver saver(content);
    // Unselected components are skipped here, so their earlier answers are not replaced and come
    // through keep unchanged.
    visit(saver, nullptr, true);
    if (savedAnswers) {
        Values saved;
        try {
            saved = savedAnswers();
        } catch (const error& e) {
            // Writing now would lose what cannot be read.
            Log(0) << "ERROR: " << e.text();
            return;
        }
        saver.keep(saved);
    }
    saver.write();
    // why holds the first failure, and each later step runs only while it is 0. close is the
    // exception and runs in any case. fsync comes before the rename so that the final name does
    // not point at data still waiting to be written.
    int why = 0;
    if (::fchmod(fd.fd, 0600) != 0) why = errno;
    if (!why) why = writeAll(fd.fd, content.str());
    if (!why && ::fsync(fd.fd) != 0) why = errno;
    if (::close(fd.release()) != 0 && !why) why = errno;
    if (!why && ::rename(temp.c_str(), path.c_str()) != 0) why = errno;
    if (why) {
        Log(0) << "ERROR: " << boost::format(Messages::getMessage("err_filewrite2")) % path % std::strerror(why)
               << "\n";
        return;
    }
    // The rename has used up the temporary name, so there is nothing left to unlink.
    made.keep();
}

// ---- exported parameters files

ParamManager::ParamFileExport::file_t::file_t(const std::string& productId, const std::string& path)
    : productId(productId), path(path), fd(-1), opened(false) {
    // An empty path is no error: fd stays -1, and write and close do nothing for this product.
    if (path.empty()) {
        Log(2) << "Notice: no parameters file for product " << productId << ", its settings are not exported\n";
        return;
    }
    // fail always throws, so nothing after a call to it runs. A relative path is refused because
    // it would depend on the current directory.
    if (path[0] != '/') fail(EINVAL);
    // Product scripts run as root read this file: never write through a link or into
    // anything but a regular file, and keep the values (passwords among them) private.
    struct stat st;
    // lstat looks at the link itself, so a link is refused even when it leads to a regular file. A
    // missing path passes and is created by the open.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        Log(0) << "ERROR: can't rewrite non-regular file " << path << "\n";
        fail(EPERM);
    }
    // O_NOFOLLOW refuses a link that appeared after the lstat, and O_NONBLOCK keeps the open from
    // waiting on a FIFO without a reader. The fstat below then judges the file that was really
    // opened.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) fail(errno);
    // Made or truncated now, and not yet in the exporter's list that the end of the run removes:
    // a failure from here on takes it away itself.
    ScopedUnlink made(path);
    if (::fstat(fd, &st) != 0) fail(errno);
    if (!S_ISREG(st.st_mode)) {
        // Something else took the name between the look and the open: not ours to remove.
        made.keep();
        Log(0) << "ERROR: can't rewrite non-regular file " << path << "\n";
        fail(EPERM);
    }
    opened = true;
    // The mode given to open counts only for a new file; one that existed before keeps its old
    // mode until this call.
    if (::fchmod(fd, 0600) != 0) fail(errno);
    made.keep();
    Log(3) << "DEBUG: ParamManager::ParamFileExport::file_t::file_t create " << address(this) << "\n";
}

ParamManager::ParamFileExport::file_t::~file_t() {
    Log(3) << "ParamManager::ParamFileExport::file_t::~file_t: o = " << address(this) << "\n";
    if (fd >= 0) ::close(fd);
}

void ParamManager::ParamFileExport::file_t::write(const std::string& line) {
    if (fd < 0) return;
    if (const int why = writeAll(fd, line)) fail(why);
}

// fd is cleared before closing, so neither fail nor the destructor closes the same descriptor
// twice. The result is checked because a write error can first show up at close.
void ParamManager::ParamFileExport::file_t::close() {
    if (fd < 0) return;
    const int closing = fd;
    fd = -1;
    if (::close(closing) != 0) fail(errno);
}

// Closes fd itself because the constructor calls it too, and an object whose constructor throws
// gets no destructor call.
void ParamManager::ParamFileExport::file_t::fail(int reason) {
    Log(2) << "ParamManager::ParamFileExport: " << path << ": " << std::strerror(reason) << "\n";
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
    throw error(4, 1, 1, 2) << boost::format(Messages::getMessage("err_file_create")) % path;
}

ParamManager::ParamFileExport::ParamFileExport() {}

ParamManager::ParamFileExport::~ParamFileExport() = default;

// Opens one file per product at its first exported setting and reuses it after that. A product
// without a build or path gets an entry as well, so its notice is logged once. Defaults are left
// out, but secure settings are exported, unlike in the answers file.
void ParamManager::ParamFileExport::visit(const std::shared_ptr<Param>& param) {
    if (!param->hasOwnValue()) return;
    const VnComponent& owner = *param->getComponents().front();
    const std::string productId = owner.getProductId();
    std::shared_ptr<file_t> file;
    for (const std::shared_ptr<file_t>& f : files)
        if (f->productId == productId) file = f;
    if (!file) {
        file = std::make_shared<file_t>(productId, owner.getBuild() ? owner.getBuild()->parameters_file : "");
        files.push_back(file);
    }
    const std::string quoted = toJsString(param->getStoredValue());
    Log(3) << "DEBUG: export to file param " << param->getId() << "=" << (isSecret(*param) ? "***" : quoted) << "\n";
    Log(3) << " file " << address(file.get()) << "\n";
    file->write(param->getId() + "=" + quoted + "\n");
}

void ParamManager::ParamFileExport::close() {
    for (const std::shared_ptr<file_t>& file : files) file->close();
}

std::vector<std::string> ParamManager::ParamFileExport::createdPaths() const {
    std::vector<std::string> paths;
    for (const std::shared_ptr<file_t>& file : files)
        if (file->created()) paths.push_back(file->path);
    return paths;
}

void ParamManager::exportToFiles() {
    ParamFileExport exporter;
    try {
        visit(exporter, nullptr, true);
        // The destructor of file_t ignores a failed close; closing here reports it while the
        // caller can still react.
        exporter.close();
    } catch (...) {
        // Whatever was made before the failure is still removed at the end of the run.
        exportedFiles = exporter.createdPaths();
        throw;
    }
    exportedFiles = exporter.createdPaths();
}

// ---- end of the run

void ParamManager::finish(bool writeAnswers) {
    // Runs once: the flag is set before the work starts, so a second call returns here even if the
    // first met errors. The destructor calls this method, which is why errors below are logged and
    // not passed on.
    if (finished) return;
    finished = true;
    try {
        if (writeAnswers && !givenValueRefused) writeOptionsIni();
    } catch (const error& e) {
        Log(0) << e.text() << "\n";
    } catch (const std::exception& e) {
        Log(0) << "ERROR: " << e.what() << "\n";
    }
    // Each path has its own try, so one that cannot be removed does not keep the rest in place.
    for (const std::string& path : exportedFiles) {
        try {
            fileops::remove(path);
        } catch (const error& e) {
            Log(0) << e.text() << "\n";
        } catch (const std::exception& e) {
            Log(0) << "ERROR: " << e.what() << "\n";
        }
    }
    exportedFiles.clear();
    // From here on expandDefaultValue finds no manager and returns default texts as written.
    if (current == this) current = nullptr;
}

// Decides whether finishRun asks for the answers to be written: after an empty list it does not,
// and the earlier file stays.
void ParamManager::installListResolved(bool empty) { somethingToInstall.store(!empty); }

void ParamManager::finishRun() { finish(somethingToInstall.load()); }

// ---- text expansion

std::string expandDefaultValue(const std::string& text) {
    // Without a live manager there are no settings to look up, so the text comes back as written.
    const ParamManager* manager = ParamManager::current;
    if (!manager) return text;
    // Past the limit every level gives up at once, so a default that names itself twice
    // cannot multiply the work either.
    if (defaultDepth >= maxDefaultDepth || defaultTooDeep) {
        // Levels enter at depths 0 to 15, so the seventeenth nested call is the first to give up.
        defaultTooDeep = true;
        return text;
    }
    // Counting in a constructor and destructor keeps the depth right when an expansion raises. The
    // outermost level clears the flag on entry and on exit, so one cycle does not spoil the next
    // expansion.
    struct Level {
        Level() {
            if (defaultDepth++ == 0) defaultTooDeep = false;
        }
        ~Level() {
            if (--defaultDepth == 0) defaultTooDeep = false;
        }
    } level;
    std::string expanded = text;
    manager->expandParamReferences(expanded);
    // Only the outermost call judges the result, and it drops whatever the inner levels built. For
    // a setting "a" with the default "[a]", sixteen levels nest, the next sets the flag, and the
    // caller gets "[a]" back.
    if (defaultDepth == 1 && defaultTooDeep) {
        Log(1) << "Warning: recursive reference in default value, left unexpanded: " << text << "\n";
        return text;
    }
    return expanded;
}
