// The settings answer of the web pages: every setting of the selected components, nested as
// the settings descriptions nest them.
#include <tinyxml.h>

#include "../catalogue/Build.h"
#include "../catalogue/Product.h"
#include "../catalogue/Release.h"
#include "../common/Log.h"
#include "../common/error.h"
#include "../components/Param.h"
#include "../components/ParamBool.h"
#include "../components/ParamEnum.h"
#include "../components/ParamGroup.h"
#include "../components/ParamPassword.h"
#include "../components/VnComponent.h"
#include "BackendProtocol.h"

namespace {

const char* const backendProtocolParamsSourceName = "BackendProtocolParams";
const int lineNoParamManager = 54;
const int lineParamsNoRelease = 70;
const int lineParamsProductLost = 84;
const int lineComponentsLost = 94;
const int lineParamsComponentLost = 107;
const int lineSettingsLost = 118;

// An empty text still gives the element, so callers need no special case for a setting without a
// description or message.
TiXmlElement paramsTextElement(const char* name, const std::string& text) {
    TiXmlElement element(name);
    element.InsertEndChild(TiXmlText(text));
    return element;
}

// The first child `tag` of `parent` (with `attribute` = `value` when an attribute is given);
// when there is none, `added` is appended and looked up again, and a second miss is the
// internal error at `line`.
tinybind::Element childOrAdded(const tinybind::Element& parent, const std::string& tag, const std::string& attribute,
                               const std::string& value, const TiXmlElement& added, int line) {
    // The lookup moves the handle, so it runs on a copy and `parent` stays usable for the
    // insertion. Callers pass an empty attribute to search by tag alone, as for "components" and
    // "settings".
    tinybind::Element found = parent;
    if (found.childByAttribute(tag, attribute, value).element) return found;
    parent.element->InsertEndChild(added);
    found = parent;
    if (!found.childByAttribute(tag, attribute, value).element)
        throw internalError(backendProtocolParamsSourceName, line);
    return found;
}

// The value the page shows: the setting's own accepted value, else its default, else "". A
// branching setting counts as answered by its own value, as the walk does when it picks the
// branch to show.
std::string displayedValue(const Param& param) {
    // Having an own value decides, not whether it is empty: an own value of "" is shown as "" even
    // if the default is "80".
    if (param.hasOwnValue()) return param.getStoredValue();
    return param.hasDefaultValue() ? param.getDefault() : std::string();
}

std::string errorText(const Param& param) {
    // With the message "Bad port" and the detail "not a number" the text is "Bad port - not a
    // number"; without a detail it is just "Bad port".
    const std::string& detail = param.getValidationMessage();
    return detail.empty() ? param.getErrorMessage() : param.getErrorMessage() + " - " + detail;
}

}  // namespace

void BackendProtocol::sendComponentParams(ParamManager* paramManager) {
    Log(3) << "DEBUG: BackendProtocol::sendComponentParams entry\n";
    if (!paramManager) throw internalError(backendProtocolParamsSourceName, lineNoParamManager);
    // The constructor already puts an empty products element into the answer, so it is there even
    // when the walk meets no setting.
    ParamSender sender(*this);
    paramManager->visit(sender, nullptr, true);
}

// Keeps a reference to the protocol, to which visit hands the ids of secret settings, so the
// sender must not outlive it.
BackendProtocol::ParamSender::ParamSender(BackendProtocol& protocol)
    : protocol(protocol), root(protocol.answerRoot()) {
    root.element->InsertEndChild(TiXmlElement("products"));
}

// Finds the settings element that the parameter belongs in, and is worked out anew for each
// insertion. The levels down to the first settings element are added when missing; the levels
// named by tagStack must already have been written by visit and the enter methods.
tinybind::Element BackendProtocol::ParamSender::currentElement(const Param& param) {
    const std::vector<checked_pointer<VnComponent>>& owners = param.getComponents();
    // The parameter must have at least one component. When it has several, the first one alone
    // decides under which product the setting appears.
    const VnComponent& owner = *owners.front();
    const std::shared_ptr<Release> release = owner.getBuild()->getParent();
    if (!release || !release->product) throw internalError(backendProtocolParamsSourceName, lineParamsNoRelease);
    const Product& product = *release->product;

    TiXmlElement newProduct("product");
    newProduct.SetAttribute("id", product.id);
    newProduct.SetAttribute("name", product.name);
    tinybind::Element current =
        childOrAdded(root.requiredChild("products"), "product", "id", product.id, newProduct, lineParamsProductLost);

    // A setting of one component goes under that component. One shared by two or more goes into
    // the settings element directly under the product, so that it is sent once and not once for
    // each component.
    if (owners.size() == 1) {
        current = childOrAdded(current, "components", "", "", TiXmlElement("components"), lineComponentsLost);
        TiXmlElement newComponent("component");
        newComponent.SetAttribute("id", owner.name);
        newComponent.InsertEndChild(paramsTextElement("description", owner.getName()));
        current = childOrAdded(current, "component", "id", owner.name, newComponent, lineParamsComponentLost);
    }
    current = childOrAdded(current, "settings", "", "", TiXmlElement("settings"), lineSettingsLost);

    for (const Step& step : tagStack) {
        if (step.attribute.empty()) {
            // Groups carry no attribute: the step names the one it opened by its place.
            TiXmlElement* child = current.element->FirstChildElement(step.tag);
            // The position counts from zero among the children with this tag: position 2 starts at
            // the first group and moves on twice, to the third. A settings step has position 0 and
            // takes the first.
            for (int i = 0; child && i < step.position; ++i) child = child->NextSiblingElement(step.tag);
            current = tinybind::Element(child);
        } else {
            current.childByAttribute(step.tag, step.attribute, step.value);
        }
        if (!current.element) {
            error e(3, 1, 1, 3);
            e << "in iterate tag stack: can't find node <" << step.tag;
            if (!step.attribute.empty()) e << "[" << step.attribute << "]='" << step.value << "'";
            e << ">";
            throw e;
        }
    }
    return current;
}

void BackendProtocol::ParamSender::visit(const std::shared_ptr<Param>& param) {
    // Groups are written by enterSubParams, since they have no value of their own to send.
    if (dynamic_cast<const ParamGroup*>(param.get())) return;
    // Either mark is enough: the password type, or secure behaviour on a setting of another type.
    if (dynamic_cast<const ParamPassword*>(param.get()) || param->getBehaviour() == Param::secure)
        protocol.addSecretSettingId(param->getId());

    const std::string value = displayedValue(*param);
    const std::string complaint = errorText(*param);
    TiXmlElement setting("setting");
    setting.SetAttribute("id", param->getId());
    setting.SetAttribute("type", param->getType());
    setting.SetAttribute("value", value);
    setting.InsertEndChild(paramsTextElement("name", param->getName()));
    setting.InsertEndChild(paramsTextElement("description", param->getDescription()));
    setting.InsertEndChild(paramsTextElement("error-message", complaint));
    // One invalid setting is enough to mark the whole answer, and nothing in this class takes the
    // mark back. The second SetAttribute replaces the value set above, so the page gets back what
    // was typed and not the last accepted value.
    if (!param->isValid()) {
        root.element->SetAttribute("status", "bad_values");
        setting.InsertEndChild(paramsTextElement("error", complaint));
        setting.SetAttribute("value", param->getInput());
    }
    if (const ParamEnum* choices = dynamic_cast<const ParamEnum*>(param.get())) {
        for (const auto& choice : choices->getChoices()) {
            // This is the displayed value from above, not the input. For a refused input the two
            // attributes differ: "value" has the input and "default" the accepted or default
            // value. An enum without choices gets no "default".
            setting.SetAttribute("default", value);
            TiXmlElement element("choice");
            element.SetAttribute("id", choice.first);
            element.InsertEndChild(paramsTextElement("name", choice.second));
            setting.InsertEndChild(element);
        }
    }
    currentElement(*param).element->InsertEndChild(setting);
}

// Opens the level for nested settings. For an enum or a bool the walk must have called visit
// first, because the step pushed here leads to the setting element written there. A group pushes
// one step, an enum one and a bool two; leaveSubParams has to take off the same number.
void BackendProtocol::ParamSender::enterSubParams(const std::shared_ptr<Param>& param) {
    if (dynamic_cast<const ParamGroup*>(param.get())) {
        TiXmlElement group("group");
        group.InsertEndChild(paramsTextElement("description", param->getDescription()));
        const tinybind::Element parent = currentElement(*param);
        int position = 0;
        // Counted before the insertion, so the count is the place of the new group: with two
        // groups already there it becomes number 2, counted from zero.
        for (TiXmlElement* sibling = parent.element->FirstChildElement("group"); sibling;
             sibling = sibling->NextSiblingElement("group"))
            ++position;
        parent.element->InsertEndChild(group);
        tagStack.push_back(Step{"group", "", "", position});
    } else if (dynamic_cast<const ParamEnum*>(param.get())) {
        tagStack.push_back(Step{"setting", "id", param->getId(), 0});
    } else if (dynamic_cast<const ParamBool*>(param.get())) {
        tagStack.push_back(Step{"setting", "id", param->getId(), 0});
        // Placed between the two pushes on purpose: the first step makes currentElement point into
        // the setting, and the second can be followed only once this element exists.
        currentElement(*param).element->InsertEndChild(TiXmlElement("settings"));
        tagStack.push_back(Step{"settings", "", "", 0});
    }
}

// Opens one choice of an enum, below the setting step that enterSubParams pushed. `branch` must be
// the id of a choice that visit wrote, or currentElement throws. A bool has its settings element
// already and needs nothing here.
void BackendProtocol::ParamSender::enterBranch(const std::shared_ptr<Param>& param, const std::string& branch) {
    if (!dynamic_cast<const ParamEnum*>(param.get())) return;
    tagStack.push_back(Step{"choice", "id", branch, 0});
    currentElement(*param).element->InsertEndChild(TiXmlElement("settings"));
    tagStack.push_back(Step{"settings", "", "", 0});
}

void BackendProtocol::ParamSender::leaveBranch(const std::shared_ptr<Param>& param, const std::string&) {
    // Takes off the settings and choice steps and leaves the setting step for the next branch.
    if (dynamic_cast<const ParamEnum*>(param.get())) popSteps(2);
}

void BackendProtocol::ParamSender::leaveSubParams(const std::shared_ptr<Param>& param) {
    if (dynamic_cast<const ParamGroup*>(param.get()) || dynamic_cast<const ParamEnum*>(param.get()))
        popSteps(1);
    else if (dynamic_cast<const ParamBool*>(param.get()))
        popSteps(2);
}

void BackendProtocol::ParamSender::popSteps(size_t count) {
    // Stops at an empty stack: taking 2 steps from a stack of 1 leaves 0, where a plain unsigned
    // subtraction would wrap round to a huge size.
    tagStack.resize(tagStack.size() > count ? tagStack.size() - count : 0);
}
