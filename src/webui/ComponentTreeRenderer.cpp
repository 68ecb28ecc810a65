/*
 * Turns an XML tree of product components into HTML form fragments and the JavaScript that drives
 * them. renderProduct opens the fragments, renderGroup walks the tree recursively, the component
 * and alternative-group renderers append the entries, and renderProduct closes what it opened. All
 * output is appended to named strings in the shared PageVariables, so one product must be finished
 * before the next begins. Open groups form a stack in which each entry leaves its script lines,
 * and finishGroupFunctions turns these into functions when a group closes. Mode 1 lists just
 * components to update or upgrade, while mode 2 treats those as installed.
 */
#include "ComponentTreeRenderer.h"

#include <tinyxml.h>

#include <cstring>
#include <string>

#include "../common/Messages.h"

namespace {

// Indexed by status, so the order must match what componentStatus and groupStatus return. Index 3
// comes from groupStatus alone, for children that differ.
const char* const statusClasses[] = {"not-installed", "updates_available", "installed", "partly-installed"};

bool isTrue(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value && std::strcmp(value, "true") == 0;
}

bool hasName(const TiXmlElement* element, const char* name) { return element->ValueStr() == name; }

// The text of the last `description` child ("" when it holds none).
std::string lastDescription(const TiXmlElement* component) {
    const TiXmlElement* last = nullptr;
    for (const TiXmlElement* d = component->FirstChildElement("description"); d; d = d->NextSiblingElement("description"))
        last = d;
    // Just the last element counts: if it has no text the result is empty even when an earlier one
    // has some, and the component renderers then leave the component out.
    if (!last) return std::string();
    for (const TiXmlNode* node = last->FirstChild(); node; node = node->NextSibling())
        if (const TiXmlText* text = node->ToText()) return text->ValueStr();
    return std::string();
}

// A script expression for the element of that id.
std::string byId(const std::string& id) { return "document.getElementById('" + scriptText(id) + "')"; }

// The description in a span carrying the status class when statuses are shown.
std::string statusSpan(bool showStatus, int status, const std::string& description) {
    std::string span = showStatus ? std::string("<span class=\"") + statusClasses[status] + "\">" : "<span>";
    return span + htmlText(description) + "</span>";
}

std::string flags(bool checked, bool disabled) {
    std::string out;
    if (checked) out += " checked=\"checked\"";
    if (disabled) out += " disabled=\"disabled\"";
    return out;
}

// The comment that stands in recheckContinue for a box that never enables the button.
std::string skippedComment(const std::string& key, int mode) {
    return "\t// " + scriptText(key) +
           (mode == 2 ? " is skipped since it is installed\n" : " is skipped since it has up-to-date status\n");
}

// A function name that starts with a key: an identifier may not start with a digit.
std::string leadingIdentifier(const std::string& name) {
    // "3d" becomes "_3d". The toggle function needs this because its name begins with the key,
    // while the other functions put a word such as massCheck_ in front.
    return !name.empty() && name[0] >= '0' && name[0] <= '9' ? "_" + name : name;
}

void finishGroupFunctions(const GroupScript& group, TreeRendering& r) {
    // Definitions and calls look the function name up separately, so names must give the same
    // result each time for the same key.
    const std::string& name = r.names(group.key);
    PageVariables& v = r.variables;
    v["mass_counting"] += "\trenumberGroup_" + name + "(excCtl);\n";
    std::string& out = v["components_counting"];
    out += "function renumberGroup_" + name + "(excCtl)\n{\n";
    out += "\tvar selectedVal = 0;\n\tvar totalVal = 0;\n\tvar possibleVal = 0;\n\tvar message;\n";
    // The collected lines increment selectedVal, totalVal and possibleVal by name, so the
    // variables declared above must keep these names.
    out += group.countScript;
    // The total stands where the language's sentence puts it, between the two halves.
    const std::pair<std::string, std::string> ofTotal = Messages::aroundValue("web_compcount2");
    out += "\tmessage = '(' + '" + catalogueScriptText(Messages::getMessage("web_compcount1")) + "' + selectedVal + '" +
           catalogueScriptText(ofTotal.first) + "' + totalVal + '" + catalogueScriptText(ofTotal.second) +
           catalogueScriptText(Messages::getMessage("web_compcount3")) + "' + ')';\n";
    out += "\t" + byId("numbering_" + group.key) + ".innerHTML = message;\n";
    out += "\tvar box = " + byId(group.key) + ";\n";
    // The box that was just clicked is passed as excCtl and keeps the state the user gave it. A
    // group with possibleVal 0 has no box the user could change, so its own box is left alone too.
    out += "\tif (box != excCtl && possibleVal != 0) box.checked = (selectedVal == possibleVal);\n}\n";
    out += "function selectGroup_" + name + "(ctl)\n{\n\tvar newState = ctl.checked;\n";
    out += group.selectScript;
    // Boxes set by script fire no click handler, so the counts have to be refreshed explicitly.
    // Passing ctl exempts this group's own box, while the boxes of outer and inner groups may
    // still follow.
    out += "\trenumberGroups(ctl);\n}\n";
}

}  // namespace

// Modes other than 1 accept any component. In mode 1 a missing action attribute means the
// component is not offered.
bool isComponentOffered(const TiXmlElement* component, int mode) {
    if (mode != 1) return true;
    const char* action = component->Attribute("action");
    return action && (std::strcmp(action, "update") == 0 || std::strcmp(action, "upgrade") == 0);
}

bool altGroupHasOffered(const TiXmlElement* altGroup, int mode) {
    for (const TiXmlElement* c = altGroup->FirstChildElement("component"); c; c = c->NextSiblingElement("component"))
        if (isComponentOffered(c, mode)) return true;
    return false;
}

// Searches to any depth and stops at the first hit. A group without a single component is not
// offered in any mode, which keeps empty lists off the page.
bool groupHasOffered(const TiXmlElement* group, int mode) {
    for (const TiXmlElement* child = group->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (hasName(child, "group") && groupHasOffered(child, mode)) return true;
        if (hasName(child, "alternative_components") && altGroupHasOffered(child, mode)) return true;
        if (hasName(child, "component") && isComponentOffered(child, mode)) return true;
    }
    return false;
}

bool productHasOffered(const TiXmlElement* product, int mode) {
    const TiXmlElement* components = product->FirstChildElement("components");
    return components && groupHasOffered(components, mode);
}

// Gives 0 for not installed, 1 for an update at hand and 2 for installed or up to date; a missing
// or other action counts as 0. An "upgrade" yields 1 in modes 0 and 1 but 2 in mode 2, so status 1
// does not occur in mode 2.
int componentStatus(const TiXmlElement* component, int mode) {
    const char* action = component->Attribute("action");
    if (!action) return 0;
    if (std::strcmp(action, "update") == 0 || std::strcmp(action, "upgrade") == 0) return mode == 2 ? 2 : 1;
    if (std::strcmp(action, "up2date") == 0) return 2;
    return 0;
}

// The first place sets the result and a later child that differs turns it into 3, so children 2
// and 2 give 2, while 2 and 0 give 3. A status of 1 after the first place ends the search at once,
// so 0 and 1 give 1. Without components the result is 0.
int groupStatus(const TiXmlElement* group, int mode) {
    int result = 0;
    int last = 0;
    bool first = true;
    for (const TiXmlElement* child = group->FirstChildElement(); child; child = child->NextSiblingElement()) {
        int status;
        if (hasName(child, "component"))
            status = componentStatus(child, mode);
        else if (hasName(child, "group"))
            status = groupStatus(child, mode);
        else {
            // An alternative group counts for nothing but holds the first place.
            if (hasName(child, "alternative_components")) first = false;
            continue;
        }
        if (first) {
            result = status;
            first = false;
        } else {
            last = status;
            if (status != result) result = 3;
        }
        if (last == 1) return 1;
    }
    return result;
}

// The first component with a status other than 0 decides: 0, 2, 1 gives 2.
int altGroupStatus(const TiXmlElement* altGroup, int mode) {
    for (const TiXmlElement* c = altGroup->FirstChildElement("component"); c; c = c->NextSiblingElement("component")) {
        const int status = componentStatus(c, mode);
        if (status != 0) return status;
    }
    return 0;
}

// Stricter than groupStatus: an alternative group at any depth makes the answer false. A component
// with status 2 followed by an alternative group gives a group status of 2, yet false here, so the
// toggle in mode 2 does not hide that group. An empty group counts as installed.
bool allComponentsInstalled(const TiXmlElement* group, int mode) {
    for (const TiXmlElement* child = group->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (hasName(child, "alternative_components")) return false;
        if (hasName(child, "component") && componentStatus(child, mode) == 0) return false;
        if (hasName(child, "group") && !allComponentsInstalled(child, mode)) return false;
    }
    return true;
}

void renderProduct(const TiXmlElement* product, PageVariables& v, int mode, ScriptNames& names) {
    const char* id = product->Attribute("id");
    const char* name = product->Attribute("name");
    if (!id || !name) return;
    const std::string productId = id;
    const std::string& functionKey = names(productId);
    const std::string toggle = leadingIdentifier(functionKey) + "_toggleICV";

    // The heading is collected in a local string and appended only once a components element is
    // found. A product without one therefore leaves no unclosed markup behind.
    std::string box = "<div class=\"sh-box show\">\n<div class=\"heading clear\"><h3 onclick=\"switchBox(this)\">" +
                      htmlText(name) + "</h3>";
    if (mode == 2) {
        box += " <label class=\"show-installed\"><input type=\"checkbox\" class=\"chbox\" onclick=\"" + toggle +
               "(this)\" /> " + Messages::getMessage("web_show_only_installed") + "</label>";
    } else {
        box += " <span class=\"mass-check\"><a href=\"#\" onclick=\"massCheck_" + functionKey +
               "(true); recheckContinue(); return false;\">" + Messages::getMessage("web_components_all_select") +
               "</a> | <a href=\"#\" onclick=\"massCheck_" + functionKey +
               "(false); recheckContinue(); return false;\">" + Messages::getMessage("web_components_all_deselect") +
               "</a></span>";
    }
    box += "</div>\n";

    const TiXmlElement* components = product->FirstChildElement("components");
    if (!components) return;

    // The functions and hidden inputs opened here stay open while renderGroup fills them, and the
    // lines after that call close them. Ticking the toggle hides the entries whose lines were
    // added meanwhile; unticking shows them again.
    v["icv_toggling"] += "function " + toggle + "(ctl)\n{\n\tvar vsb = ctl.checked ? 'none' : 'block';\n";
    v["mass_checking"] += "function massCheck_" + functionKey + "(action)\n{\n";
    v["products_section"] += box;
    v["components_lists"] += "<input type=\"hidden\" name=\"" + htmlText(productId) + "_components\" value=\"";
    v["alternative_components"] += "<input type=\"hidden\" name=\"" + htmlText(productId) + "_altcomponents\" value=\"";

    const char* action = product->Attribute("action");
    // A missing action counts as something other than an install. Mode 1 shows no status, since
    // the single components listed there all have status 1.
    const bool showStatus = (!action || std::strcmp(action, "install") != 0) && mode != 1;
    TreeRendering r{productId, v, {}, showStatus, mode, names};
    renderGroup(components, r);

    v["components_lists"] += "\" />\n";
    v["alternative_components"] += "\" />\n";
    v["products_section"] += "</div>\n";
    v["mass_checking"] += "\trenumberGroups(false);\n}\n";
    v["icv_toggling"] += "}\n";
}

// Also called with the product's components element, which is not a group: it yields a bare list
// without checkbox, key or functions. A group lacking a name or description is dropped together
// with its children.
void renderGroup(const TiXmlElement* element, TreeRendering& r) {
    PageVariables& v = r.variables;
    const bool isGroup = hasName(element, "group");
    std::string key;
    if (isGroup) {
        const char* name = element->Attribute("name");
        const char* description = element->Attribute("description");
        if (!name || !description) return;
        key = r.productId + "_" + name;
        const int status = groupStatus(element, r.mode);
        // Pushed before the children are visited, so that they can add their script lines, and
        // after the early return, so that each push is matched by the pop at the end.
        r.groups.push_back(GroupScript{key, std::string(), std::string()});
        bool checked = false;
        bool disabled = false;
        // In mode 2 a group with status 2 is ticked and locked. In mode 0 such a group is locked
        // but not ticked.
        if (r.mode == 2) {
            if (allComponentsInstalled(element, r.mode))
                v["icv_toggling"] += "\t" + byId(key + "_marker") + ".style.display = vsb;\n";
            if (status == 2) checked = disabled = true;
        } else if (r.mode == 0 && status == 2) {
            disabled = true;
        }
        const std::string id = htmlText(key);
        // Product "p" and group "g" give the ids p_g, p_g_marker, p_g_block and numbering_p_g. The
        // scripts find the elements by these ids, so both sides must change together. The class
        // "collapsed" matches the block that starts hidden.
        v["products_section"] += "<li id=\"" + id + "_marker\" class=\"collapsed\"><span class=\"plus-minus\" onclick=\"collapseGroup('" +
                                 scriptText(key + "_marker") + "', '" + scriptText(key + "_block") +
                                 "')\"></span><label><input type=\"checkbox\" class=\"chbox\" name=\"" + id + "\" id=\"" + id +
                                 "\" value=\"true\"" + flags(checked, disabled) + " onclick=\"selectGroup_" + r.names(key) +
                                 "(this)\" /> " + statusSpan(r.showStatus, status, description) +
                                 "</label> <span id=\"numbering_" + id + "\"></span>\n<ul id=\"" + id +
                                 "_block\" style=\"display: none\">\n";
    } else {
        v["products_section"] += "<ul>\n";
    }

    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (hasName(child, "group")) {
            if (groupHasOffered(child, r.mode)) renderGroup(child, r);
        } else if (hasName(child, "alternative_components")) {
            if (altGroupHasOffered(child, r.mode)) renderAltGroup(child, r);
        } else if (hasName(child, "component")) {
            if (isComponentOffered(child, r.mode)) renderComponent(child, r);
        }
    }

    v["products_section"] += isGroup ? "</ul>\n</li>\n" : "</ul>\n";
    if (isGroup) {
        // Inner groups have already removed themselves from the stack, so the last entry is the
        // group that closes here.
        finishGroupFunctions(r.groups.back(), r);
        r.groups.pop_back();
    }
}

// A component without an id or a description is left out before anything has been written for it.
void renderComponent(const TiXmlElement* component, TreeRendering& r) {
    const char* idAttribute = component->Attribute("id");
    const std::string description = lastDescription(component);
    if (!idAttribute || description.empty()) return;
    PageVariables& v = r.variables;
    const std::string key = r.productId + "_" + idAttribute;
    const int status = componentStatus(component, r.mode);
    const bool required = isTrue(component, "required");
    const char* selected = component->Attribute("selected");
    const std::string box = byId(key);

    // These lines decide whether the continue button is enabled. Status 2 is tested first, so a
    // required component that is already up to date does not enable it, while any other required
    // one does so without a test.
    if (status == 2)
        v["recheck_continue"] += skippedComment(key, r.mode);
    else if (required)
        v["recheck_continue"] += "\t// " + scriptText(key) + " is required\n\tcontDisabledState = false;\n";
    else
        v["recheck_continue"] += "\tif (" + box + ".checked) contDisabledState = false;\n";

    // The first rule that applies wins: required, then the selected attribute, where any value but
    // "true" means unticked, then the default of the mode. Mode 0 ticks status 1 when statuses are
    // shown and status 2 otherwise, mode 2 ticks what is installed, and mode 1 ticks nothing by
    // itself.
    bool checked = false;
    if (required)
        checked = true;
    else if (selected)
        checked = std::strcmp(selected, "true") == 0;
    else if (r.mode == 0)
        checked = r.showStatus ? status == 1 : status == 2;
    else if (r.mode == 2)
        checked = status != 0;

    const bool disabled = required || status == 2 || (r.mode == 2 && status != 0);
    // Browsers do not submit disabled boxes, and the mass links must not alter them. The hidden
    // list therefore names just the boxes that the user can change, each id followed by a space.
    if (disabled) {
        v["icv_toggling"] += "\t" + byId(key + "_marker") + ".style.display = vsb;\n";
    } else {
        v["mass_checking"] += "\t" + box + ".checked = action;\n";
        v["components_lists"] += htmlText(idAttribute) + " ";
    }

    // Leaves out what is already in place: in mode 2, three components of which one is installed
    // add 2 to the total.
    const bool counted = (r.mode == 0 && status != 2) || (r.mode == 1 && status == 1) || (r.mode == 2 && status == 0);
    std::string onclick;
    // Every open group takes part, not just the innermost, so an outer group counts and selects
    // the components nested below it. The argument true equals no box, which lets each group's box
    // be updated.
    for (GroupScript& group : r.groups) {
        onclick += "renumberGroup_" + r.names(group.key) + "(true); ";
        if (!counted) continue;
        group.countScript += "\tif (" + box + ".checked) selectedVal++;\n\ttotalVal++;\n";
        // The box of a required component is fixed, so the group's checkbox must not switch it.
        if (!required) {
            group.selectScript += "\t" + box + ".checked = newState;\n";
            group.countScript += "\tpossibleVal++;\n";
        }
    }
    onclick += "recheckContinue();";

    const std::string id = htmlText(key);
    v["products_section"] += "<li id=\"" + id + "_marker\"><label><input type=\"checkbox\" class=\"chbox\" name=\"" + id +
                             "\" id=\"" + id + "\" value=\"true\"" + flags(checked, disabled) + " onclick=\"" + onclick +
                             "\" /> " + statusSpan(r.showStatus, status, description) + "</label></li>\n";
}

// Mode 1 offers one checkbox for the member to be updated; the other modes offer a checkbox that
// opens a set of radio buttons. With product "p", group "db" and member "my", the key is p_my in
// mode 1 and p_db otherwise.
void renderAltGroup(const TiXmlElement* altGroup, TreeRendering& r) {
    const char* name = altGroup->Attribute("name");
    const char* description = altGroup->Attribute("description");
    if (!name || !description) return;
    PageVariables& v = r.variables;
    const int status = altGroupStatus(altGroup, r.mode);

    std::string key;
    std::string chosenText;
    if (r.mode == 1) {
        const TiXmlElement* chosen = nullptr;
        for (const TiXmlElement* c = altGroup->FirstChildElement("component"); c && !chosen;
             c = c->NextSiblingElement("component"))
            if (componentStatus(c, r.mode) == 1 && c->Attribute("id")) chosen = c;
        // Reached when the members with status 1 all lack an id, which altGroupHasOffered does not
        // check.
        if (!chosen) return;
        const std::string chosenId = chosen->Attribute("id");
        key = r.productId + "_" + chosenId;
        chosenText = lastDescription(chosen);
        if (chosenText.empty()) chosenText = chosenId;
        v["components_lists"] += htmlText(chosenId) + " ";
    } else {
        key = r.productId + "_" + name;
        v["alternative_components"] += htmlText(name) + " ";
    }
    const std::string checker = byId(key + "_checker");
    const std::string& functionKey = r.names(key);

    bool checked = false;
    bool disabled = false;
    bool scripts = true;
    if (r.mode != 2) {
        checked = isTrue(altGroup, "selected") || isTrue(altGroup, "required") || (r.mode == 0 && status == 1);
    } else {
        // One installed member ticks and locks the whole group. It then gets no scripts, so mass
        // selection and the group counts pass it by.
        for (const TiXmlElement* c = altGroup->FirstChildElement("component"); c; c = c->NextSiblingElement("component"))
            if (componentStatus(c, r.mode) != 0) checked = disabled = true;
        scripts = !disabled;
    }

    std::string onclick;
    if (scripts) {
        v["mass_checking"] += "\t" + checker + ".checked = action;\n";
        // Setting checked from a script fires no click event, so the radio buttons have to be
        // switched by an explicit call. Mode 1 has no radio buttons and returns before
        // checkAltGroup_ is written, so no call to it may appear there.
        if (r.mode != 1) v["mass_checking"] += "\tcheckAltGroup_" + functionKey + "(" + checker + ");\n";
        // checkAltGroup_ runs first because recheckContinue looks at whether the radio buttons are
        // disabled.
        onclick = r.mode == 1 ? "recheckContinue();" : "checkAltGroup_" + functionKey + "(this); recheckContinue();";
        for (GroupScript& group : r.groups) {
            onclick += " renumberGroup_" + r.names(group.key) + "();";
            // The alternative group counts as one item, however many members it has.
            group.countScript += "\tif (" + checker + ".checked) selectedVal++;\n\ttotalVal++;\n\tpossibleVal++;\n";
            group.selectScript += "\t" + checker + ".checked = newState;\n";
            if (r.mode != 1) group.selectScript += "\tcheckAltGroup_" + functionKey + "(" + checker + ");\n";
        }
    }

    const std::string id = htmlText(key);
    std::string markup = "<li><label><input type=\"checkbox\" class=\"chbox\"";
    // In mode 1 the checkbox itself is submitted, like that of a single component. In the other
    // modes it stays nameless and the choice travels in the radio buttons.
    if (r.mode == 1) markup += " name=\"" + id + "\"";
    markup += " id=\"" + id + "_checker\" value=\"true\"" + flags(checked, disabled);
    if (!onclick.empty()) markup += " onclick=\"" + onclick + "\"";
    markup += " /> " + statusSpan(r.showStatus, status, description) + "</label>";

    if (r.mode == 1) {
        v["products_section"] += markup + ": " + htmlText(chosenText) + "</li>\n";
        v["recheck_continue"] += "\tif (" + checker + ".checked) contDisabledState = false;\n";
        return;
    }

    // The radio buttons start enabled just when the checkbox starts ticked, the same state that
    // the generated function sets on later clicks.
    AltGroupRendering group{markup + "\n<ul class=\"altcomp\">\n", key, checked, false,
                            "function checkAltGroup_" + functionKey + "(ctl)\n{\n\tvar newState = ctl.checked ? false : true;\n"};
    for (const TiXmlElement* c = altGroup->FirstChildElement("component"); c; c = c->NextSiblingElement("component"))
        renderAltComponent(c, r, group);
    group.function += "}\n";
    v["alternative_components_checking"] += group.function;
    v["products_section"] += group.markup + "</ul>\n</li>\n";
}

void renderAltComponent(const TiXmlElement* component, TreeRendering& r, AltGroupRendering& group) {
    const char* idAttribute = component->Attribute("id");
    const std::string description = lastDescription(component);
    if (!idAttribute || description.empty()) return;
    const std::string id = r.productId + "_" + idAttribute;
    const std::string radio = byId(id);
    const int status = componentStatus(component, r.mode);

    group.function += "\t" + radio + ".disabled = newState;\n";
    bool checked = false;
    // At most one radio button starts ticked, and the first candidate wins: if the second member
    // is selected and the third has status 1, the second is ticked. Without a candidate none is.
    if (!group.anyChecked && (isTrue(component, "selected") || status != 0)) checked = group.anyChecked = true;
    // A radio button stays ticked when its group is switched off, so the generated test also asks
    // whether it is disabled.
    if (status == 2)
        r.variables["recheck_continue"] += skippedComment(id, r.mode);
    else
        r.variables["recheck_continue"] += "\tif (" + radio + ".checked && !" + radio + ".disabled) contDisabledState = false;\n";

    // The shared name makes the buttons exclude each other. The value is the bare component id,
    // while the element id carries the product prefix to stay distinct between products. A star
    // marks members with a status other than 0.
    group.markup += "<li><label><input type=\"radio\" class=\"radio\" name=\"" + htmlText(group.radioName) + "\" value=\"" +
                    htmlText(idAttribute) + "\" id=\"" + htmlText(id) + "\"" + flags(checked, !group.enabled) +
                    " onclick=\"recheckContinue();\" /> " + htmlText(description) + (status != 0 ? " *" : "") +
                    "</label></li>\n";
}

// Appends the notice even when info holds no component, so the caller decides whether one is due.
// Components without a description are passed over.
void renderDependenciesNotice(const TiXmlElement* info, PageVariables& v) {
    std::string notice = "<div class=\"msg-warning\"><p>" + Messages::getMessage("web_components_deps_intro1") + "<br />" +
                         Messages::getMessage("web_components_deps_intro2") + "</p>\n<ul>\n";
    for (const TiXmlElement* c = info->FirstChildElement("component"); c; c = c->NextSiblingElement("component")) {
        const char* description = c->Attribute("description");
        if (!description) continue;
        notice += "<li>" + Messages::placeValue("web_compdep_for", htmlText(description)) + ": ";
        bool first = true;
        for (const TiXmlElement* q = c->FirstChildElement("requires"); q; q = q->NextSiblingElement("requires")) {
            const char* required = q->Attribute("description");
            if (!required) continue;
            // The separator goes before each entry but the first one written, so an entry skipped
            // for lack of a description leaves no stray comma: "a", none, "b" gives "a, b".
            if (!first) notice += ", ";
            notice += htmlText(required);
            first = false;
        }
        notice += "</li>\n";
    }
    notice += "</ul>\n" + Messages::getMessage("web_components_deps_outtro") + "</div>\n";
    v["dependencies_notice"] += notice;
}
