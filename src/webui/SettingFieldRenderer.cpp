/*
 * Turns the settings of a product's XML element into pieces of a web form, appended under named
 * keys of a shared PageVariables: visible markup, the list of products, hidden lists of parameter
 * ids, and script. Control runs from the product to its own settings and its components, then
 * through setting lists to one renderer for each type. Checkboxes and enums call back into the
 * list renderer for the settings that depend on them, so nesting may go to any depth. All output
 * is appended, so the order of calls is the order on the page, and the opening and closing pieces
 * written around a nested call must stay paired.
 */
#include "SettingFieldRenderer.h"

#include <tinyxml.h>

#include <cstring>
#include <string>

namespace {

// A setting of one of these types becomes a plain text input; the type itself does not reach the
// markup, and nothing here checks the value against it.
const char* const textTypes[] = {"integer", "string", "float", "email", "domain-name", "host-name", "path", "url"};

bool isTextType(const std::string& type) {
    for (const char* t : textTypes)
        if (type == t) return true;
    return false;
}

// Returns the first text node of the named child and ignores later ones. The flag separates a
// missing element from an empty one, as both return an empty string.
std::string childText(const TiXmlElement* element, const char* name, bool& present) {
    const TiXmlElement* child = element->FirstChildElement(name);
    present = child != nullptr;
    if (!child) return std::string();
    for (const TiXmlNode* node = child->FirstChild(); node; node = node->NextSibling())
        if (const TiXmlText* text = node->ToText()) return text->ValueStr();
    return std::string();
}

// Joins product and setting id so that equal ids in two products do not clash: "p1" and "port"
// give "p1_port". The result is raw and must be escaped for HTML or script where it is used.
std::string fieldName(const std::string& productId, const std::string& id) { return productId + "_" + id; }

std::string elementById(const std::string& id) { return "document.getElementById('" + scriptText(id) + "')"; }

// Every choice of an enum has an id; otherwise the field is not shown.
bool choicesComplete(const TiXmlElement* setting) {
    // An enum without choices passes as well and is drawn as an empty list.
    for (const TiXmlElement* c = setting->FirstChildElement("choice"); c; c = c->NextSiblingElement("choice"))
        if (!c->Attribute("id")) return false;
    return true;
}

// Whether the page holds a control whose id is the setting's field name.
bool hasControl(const TiXmlElement* setting) {
    // Must agree with what the renderers write: static text and hidden fields get no id attribute,
    // and an incomplete enum is not drawn. Naming one of them in the script would make
    // getElementById return null, and setting "disabled" on null would stop the handler there.
    const char* type = setting->Attribute("type");
    if (!type || !setting->Attribute("id")) return false;
    const std::string t = type;
    if (isTextType(t) || t == "password" || t == "boolean") return true;
    return t == "enum" && choicesComplete(setting);
}

// The label line, the field-name line; the caller adds the value line.
std::string labelStart(const SettingAttributes& a, bool marked) {
    // The parentheses around the conditional are needed, since + binds tighter than ?:. Pass the
    // same flag to labelEnd, or the error style and the error text no longer go together.
    return std::string("        <div class=\"") + (marked && a.hasError ? "label form-error" : "label") + "\">\n" +
           "          <span class=\"field-name\">" + htmlText(a.displayName) + "</span>\n";
}

std::string labelEnd(const SettingAttributes& a, bool marked) {
    std::string end = "        </div>\n";
    // The description follows the closed label div as its sibling. An empty error element still
    // counts as an error and gives an empty description.
    if (marked && a.hasError) end += "        <div class=\"form-error-description\">" + htmlText(a.error) + "</div>\n";
    return end;
}

void renderInput(const TiXmlElement* setting, PageVariables& v, const std::string& productId, const char* type) {
    const SettingAttributes a = readSettingAttributes(setting);
    const std::string f = htmlText(fieldName(productId, a.id));
    v["components_settings"] += labelStart(a, true) + "          <span class=\"field-value\"><input class=\"input-text\" type=\"" +
                                type + "\" name=\"" + f + "\" id=\"" + f + "\" value=\"" + htmlText(a.value) +
                                "\" /></span>\n" + labelEnd(a, true);
}

}  // namespace

SettingAttributes readSettingAttributes(const TiXmlElement* setting) {
    SettingAttributes a;
    if (const char* id = setting->Attribute("id")) {
        a.hasId = true;
        a.id = id;
    }
    bool hasName = false;
    a.displayName = childText(setting, "name", hasName);
    // Only a missing name element falls back to the id; an empty one leaves the label empty.
    if (!hasName) a.displayName = a.id;
    if (const char* value = setting->Attribute("value")) a.value = value;
    a.error = childText(setting, "error", a.hasError);
    return a;
}

void renderProductSettings(const TiXmlElement* product, PageVariables& v, ScriptNames& names) {
    const char* id = product->Attribute("id");
    const char* name = product->Attribute("name");
    // Leave before anything is appended; a return further down could leave the hidden input's
    // value attribute open.
    if (!id || !name) return;
    const std::string productId = id;
    v["components_settings"] += "      <h3>" + htmlText(name) + "</h3>\n";
    v["product_list"] += htmlText(productId) + " ";
    // The value attribute stays open while the settings below are rendered, and each adds its id
    // and a space. Settings "port" and "host" of product "p1" end as name "p1_parameters" with
    // value "port host ". Until the closing quote is written, nothing but escaped ids may go under
    // this key.
    v["parameter_lists"] += "        <input type=\"hidden\" name=\"" + htmlText(productId) + "_parameters\" value=\"";
    if (const TiXmlElement* settings = product->FirstChildElement("settings")) {
        v["components_settings"] += "      <fieldset class=\"no-legend\">\n";
        renderSettingList(settings, v, productId, names);
        v["components_settings"] += "      </fieldset>\n";
    }
    if (const TiXmlElement* components = product->FirstChildElement("components"))
        for (const TiXmlElement* c = components->FirstChildElement("component"); c; c = c->NextSiblingElement("component"))
            renderComponentSettings(c, v, productId, names);
    v["parameter_lists"] += "\" />\n";
}

void renderComponentSettings(const TiXmlElement* component, PageVariables& v, const std::string& productId,
                             ScriptNames& names) {
    const char* id = component->Attribute("id");
    const TiXmlElement* settings = component->FirstChildElement("settings");
    // A component without settings gets no empty frame.
    if (!id || !settings) return;
    std::string legend = elementDescription(component);
    if (legend.empty()) legend = id;
    v["components_settings"] += "      <fieldset>\n        <legend>" + htmlText(legend) + "</legend>\n";
    renderSettingList(settings, v, productId, names);
    v["components_settings"] += "      </fieldset>\n";
}

// Groups are flattened: their settings appear in document order with no markup for the group
// itself. Other elements are skipped.
void renderSettingList(const TiXmlElement* list, PageVariables& v, const std::string& productId, ScriptNames& names) {
    for (const TiXmlElement* child = list->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (child->ValueStr() == "setting")
            renderSetting(child, v, productId, names);
        else if (child->ValueStr() == "group")
            renderSettingList(child, v, productId, names);
    }
}

void renderSetting(const TiXmlElement* setting, PageVariables& v, const std::string& productId, ScriptNames& names) {
    const char* typeAttribute = setting->Attribute("type");
    const char* id = setting->Attribute("id");
    if (!typeAttribute || !id) return;
    const std::string type = typeAttribute;
    // Ids are listed without the product prefix. Static text is left out because it sends no
    // value, but an unknown type or an enum with incomplete choices is listed although no control
    // is drawn for it.
    if (type != "static-text") v["parameter_lists"] += htmlText(id) + std::string(" ");
    if (isTextType(type))
        renderTextSetting(setting, v, productId);
    else if (type == "password")
        renderPasswordSetting(setting, v, productId);
    else if (type == "static-text")
        renderStaticTextSetting(setting, v, productId);
    else if (type == "hidden")
        renderHiddenSetting(setting, v, productId);
    else if (type == "boolean")
        renderBooleanSetting(setting, v, productId, names);
    else if (type == "enum")
        renderEnumSetting(setting, v, productId, names);
}

void renderTextSetting(const TiXmlElement* setting, PageVariables& v, const std::string& productId) {
    renderInput(setting, v, productId, "text");
}

void renderPasswordSetting(const TiXmlElement* setting, PageVariables& v, const std::string& productId) {
    renderInput(setting, v, productId, "password");
}

void renderStaticTextSetting(const TiXmlElement* setting, PageVariables& v, const std::string&) {
    // Unmarked, so an error element on static text is not shown.
    const SettingAttributes a = readSettingAttributes(setting);
    v["components_settings"] += labelStart(a, false) + "          <span class=\"field-value\"><span class=\"param\">" +
                                htmlText(a.value) + "</span></span>\n" + labelEnd(a, false);
}

void renderHiddenSetting(const TiXmlElement* setting, PageVariables& v, const std::string& productId) {
    const SettingAttributes a = readSettingAttributes(setting);
    v["components_settings"] += "        <input type=\"hidden\" name=\"" + htmlText(fieldName(productId, a.id)) +
                                "\" value=\"" + htmlText(a.value) + "\" />\n";
}

// The dependent settings stay visible below the checkbox and are only disabled while it is clear.
// The handler is written out completely before they are rendered, so a handler of a nested setting
// cannot land inside it.
void renderBooleanSetting(const TiXmlElement* setting, PageVariables& v, const std::string& productId, ScriptNames& names) {
    const SettingAttributes a = readSettingAttributes(setting);
    const std::string field = fieldName(productId, a.id);
    const std::string f = htmlText(field);
    const TiXmlElement* dependents = setting->FirstChildElement("settings");
    const std::string& function = names(field);
    if (dependents) {
        std::string& code = v["checking_code"];
        // The generated function first sets dstatus, true when the box is clear, and the lines
        // added by collectDisableScript copy it to each control.
        code += "function handleClick_" + function + "(ctl)\n{\n\tif(ctl.checked) { dstatus = false; } else { dstatus = true }\n\n";
        collectDisableScript(dependents, code, productId);
        code += "}\n";
        // Runs the handler once for the initial state, so the dependents match the box before the
        // first click.
        v["initial_recheck_code"] += "\thandleClick_" + function + "(" + elementById(field) + ");\n";
    }
    std::string line = "          <span class=\"field-value\"><input class=\"chbox\" type=\"checkbox\" name=\"" + f + "\" id=\"" +
                       f + "\"  value=\"true\"";
    // Only the exact text "true" ticks the box. A browser sends nothing for a clear box, so the id
    // in the parameter list is what still names the setting.
    if (a.value == "true") line += " checked=\"\"";
    if (dependents) line += " onclick=\"handleClick_" + function + "(this)\"";
    line += " /></span>\n";
    v["components_settings"] += labelStart(a, true) + line + labelEnd(a, true);
    if (dependents) renderSettingList(dependents, v, productId, names);
}

void renderEnumSetting(const TiXmlElement* setting, PageVariables& v, const std::string& productId, ScriptNames& names) {
    // Checked before anything is written; the loops below build strings from the choice ids
    // without a null test.
    if (!choicesComplete(setting)) return;
    const SettingAttributes a = readSettingAttributes(setting);
    const std::string field = fieldName(productId, a.id);
    const std::string f = htmlText(field);
    // The reference is used again after nested settings have called names for their own fields, so
    // it must stay valid across those calls.
    const std::string& function = names(field);

    std::string markup = labelStart(a, true) + "          <span class=\"field-value\">\n" + "            <select  name=\"" +
                         f + "\" id=\"" + f + "\" onclick=\"handleClick_" + function + "()\">\n";
    for (const TiXmlElement* c = setting->FirstChildElement("choice"); c; c = c->NextSiblingElement("choice")) {
        const std::string choice = c->Attribute("id");
        bool hasName = false;
        const std::string text = childText(c, "name", hasName);
        // When no choice matches the value, none is marked and the browser selects the first,
        // which is then what the handler reads.
        markup += "              <option value=\"" + htmlText(choice) + "\"" + (a.value == choice ? " selected=\"true\"" : "") +
                  ">" + htmlText(text) + "</option>\n";
    }
    markup += "            </select>\n          </span>\n" + labelEnd(a, true);
    v["components_settings"] += markup;
    v["initial_recheck_code"] += "\thandleClick_" + function + "();\n";

    // The second pass writes one hidden block for each choice that has settings, after the whole
    // select. Field "p1_db" with choice "mysql" gives the block id "p1_db_mysql". The body
    // collects the lines that hide every block before the chosen one is shown.
    std::string body;
    for (const TiXmlElement* c = setting->FirstChildElement("choice"); c; c = c->NextSiblingElement("choice")) {
        const TiXmlElement* branch = c->FirstChildElement("settings");
        if (!branch) continue;
        const std::string block = field + "_" + c->Attribute("id");
        v["components_settings"] += "        <div style=\"display: none\" id=\"" + htmlText(block) + "\">\n";
        renderSettingList(branch, v, productId, names);
        v["components_settings"] += "        </div>\n";
        body += "\t" + elementById(block) + ".style.display='none';\n";
    }
    // Written only now because nested settings append their own functions to the same key; opening
    // this one earlier would put theirs in its middle.
    std::string& code = v["checking_code"];
    code += "function handleClick_" + function + "()\n{\n";
    // Without blocks the function stays empty but must still exist, as the select's onclick and
    // the initial call both name it.
    if (!body.empty()) {
        code += "\tvar ctlval = " + elementById(field) + ".value;\n" + body;
        // A choice without settings has no block to show.
        code += "\tvar b = document.getElementById('" + scriptText(field) + "_' + ctlval); if (b) b.style.display='block';\n";
    }
    code += "}\n";
}

// Adds statements to a handler the caller has opened and will close. It enters groups but not the
// settings that hang on a nested checkbox or enum; those are governed by the nested control's own
// handler.
void collectDisableScript(const TiXmlElement* settings, std::string& script, const std::string& productId) {
    for (const TiXmlElement* child = settings->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (child->ValueStr() == "group")
            collectDisableScript(child, script, productId);
        else if (child->ValueStr() == "setting" && hasControl(child))
            script += "\t" + elementById(fieldName(productId, child->Attribute("id"))) + ".disabled = dstatus;\n";
    }
}
