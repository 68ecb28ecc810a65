/*
 * Moves the update settings between three shapes: the engine's XML, a PreferencesForm and the
 * variables of the page template. On a POST, submitPreferences turns the posted fields into a form
 * and that form into a request; the form shown afterwards is a fresh one, filled by
 * readPreferences from the engine's answer, not the posted one. The readers change a member only
 * when its attribute is present, so defaults survive a partial answer. Errors travel with the
 * values: the readers clear validity flags and store ready markup, and preferencesVariables turns
 * both into label classes and messages.
 */
#include "preferencesPage.h"

#include <tinyxml.h>

#include <cstring>
#include <string>
#include <vector>

#include "../common/Messages.h"
#include "../common/error.h"
#include "../common/tinybind.h"
#include "../common/utils.h"
#include "SessionGate.h"

using vnhttpd::page_request;

namespace {

// The index is the PreferencesForm::SourceType value, used for reading by indexOf and for writing
// by setPreferencesRequest, so the order must follow the enum: "mirror" at 1 is mirrorSource.
const char* const sourceTypeNames[] = {"tarnix", "mirror", "local"};
// Indexed by PreferencesForm::PortsType. noPorts (3) has no entry here, so a ports type must be
// range-checked before it is used as an index.
const char* const portsTypeNames[] = {"system", "product", "custom"};

const char* truthText(bool value) { return value ? "true" : "false"; }

// Copies the attribute into `member` when the element has it.
void readAttribute(const TiXmlElement* element, const char* name, std::string& member) {
    if (const char* value = element->Attribute(name)) member = value;
}

// A check box: an attribute "true" turns it on, any other value off; absent leaves it.
void readSwitch(const TiXmlElement* element, const char* name, bool& member) {
    // The comparison is exact, so "TRUE" or "1" also turns the member off.
    if (const char* value = element->Attribute(name)) member = std::strcmp(value, "true") == 0;
}

// The index of `value` in `names`, else `otherwise`.
template <size_t N>
int indexOf(const char* value, const char* const (&names)[N], int otherwise) {
    // A missing attribute arrives as null, which strcmp must not get; it counts like an unknown
    // name.
    if (!value) return otherwise;
    for (size_t i = 0; i < N; ++i)
        if (std::strcmp(value, names[i]) == 0) return static_cast<int>(i);
    return otherwise;
}

// Returns the first text child as finished markup, skipping comments and elements before it, so
// the result must not be escaped again. An element without text gives an empty string, which
// fieldError takes as "keep the text there is".
std::string errorDescription(const TiXmlElement* error) {
    for (const TiXmlNode* node = error->FirstChild(); node; node = node->NextSibling()) {
        // The engine's descriptions repeat what was typed ("Invalid source type: <x>").
        if (const TiXmlText* text = node->ToText())
            return "<div class=\"form-error-description\">" + htmlText(text->ValueStr()) + "</div>\n";
    }
    return std::string();
}

// Every `error` directly in a block: the engine rejected the block, not one of its fields.
void readBlockErrors(const TiXmlElement* block, PreferencesForm& form) {
    // Only direct children are visited, so an error inside a field's own element is left to
    // fieldError. Several errors are joined in document order, whereas fieldError looks at the
    // first one only.
    for (const TiXmlElement* error = block->FirstChildElement("error"); error;
         error = error->NextSiblingElement("error")) {
        // An error without text adds nothing here but still clears allValid, so the page shows its
        // general warning.
        form.blockErrors += errorDescription(error);
        form.allValid = false;
    }
}

void readSource(const TiXmlElement* source, PreferencesForm& form) {
    const char* type = source->Attribute("type");
    // A block without a type is ignored whole, its children and errors included.
    if (!type) return;
    // An unknown type keeps the value the form already has, which is officialSource in a fresh
    // form.
    form.sourceType = indexOf(type, sourceTypeNames, form.sourceType);
    for (const TiXmlElement* child = source->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (child->ValueStr() == "mirror") {
            readAttribute(child, "src", form.mirrorUrl);
            // fieldError does two things at once: it returns the flag for this field and clears
            // form.allValid when the field is bad. The same pattern serves the other fields.
            form.mirrorUrlValid = fieldError(child, form.mirrorUrlError, form);
        } else if (child->ValueStr() == "source") {
            readAttribute(child, "path", form.sourcePath);
            form.sourcePathValid = fieldError(child, form.sourcePathError, form);
        } else if (child->ValueStr() == "target") {
            readAttribute(child, "path", form.targetPath);
            form.targetPathValid = fieldError(child, form.targetPathError, form);
        }
    }
    readBlockErrors(source, form);
}

void readProxy(const TiXmlElement* proxy, PreferencesForm& form) {
    readSwitch(proxy, "use", form.useProxy);
    readAttribute(proxy, "host", form.proxyHost);
    readAttribute(proxy, "port", form.proxyPort);
    for (const TiXmlElement* auth = proxy->FirstChildElement("auth"); auth; auth = auth->NextSiblingElement("auth")) {
        // The engine's settings answer writes `auth` only for a configured authentication, and
        // without `use`: that one is on.
        form.useProxyAuth = true;
        // An explicit `use` overrides the value just set: an `auth` with only a user stays on, one
        // with use="false" goes off.
        readSwitch(auth, "use", form.useProxyAuth);
        readAttribute(auth, "user", form.proxyUser);
        readAttribute(auth, "password", form.proxyPassword);
        form.proxyAuthValid = fieldError(auth, form.proxyAuthError, form);
    }
    // Finds only an error placed directly in `proxy`; one inside `auth` was taken by the loop
    // above, so each is shown at its own label.
    form.proxyValid = fieldError(proxy, form.proxyError, form);
}

void readPorts(const TiXmlElement* ports, PreferencesForm& form) {
    // readPreferences sets noPorts before this runs, so a missing or unknown `use` normally leaves
    // the ports section hidden. "custom" is found at index 2 and gives customPorts.
    const char* use = ports->Attribute("use");
    if (use && std::strcmp(use, "not_supported") == 0)
        form.portsType = PreferencesForm::noPorts;
    else
        form.portsType = indexOf(use, portsTypeNames, form.portsType);
    for (const TiXmlElement* child = ports->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (child->ValueStr() == "tarball") {
            readAttribute(child, "src", form.tarballUrl);
            form.tarballValid = fieldError(child, form.tarballError, form);
        } else if (child->ValueStr() == "target") {
            readAttribute(child, "path", form.portsDir);
            // The reverse of readSwitch: just the exact value "false" makes the directory
            // editable, and any other value keeps it read-only.
            if (const char* readonly = child->Attribute("readonly"))
                form.portsDirReadOnly = std::strcmp(readonly, "false") != 0;
            form.portsDirValid = fieldError(child, form.portsDirError, form);
        } else if (child->ValueStr() == "cvsup") {
            readSwitch(child, "use", form.useCvsup);
            readAttribute(child, "from", form.cvsupUrl);
            form.cvsupValid = fieldError(child, form.cvsupError, form);
        } else if (child->ValueStr() == "master_site_override") {
            // More than one text (a comment between two lines) is not a value the page can
            // show faithfully: the field is then shown empty.
            try {
                form.masterSiteOverride = tinybind::text(tinybind::Element(const_cast<TiXmlElement*>(child)), true);
            } catch (const tinybind::err&) {
                // Handled here, the exception does not leave the loop, so this element's own error
                // and the remaining children are still read.
                form.masterSiteOverride.clear();
            }
            form.masterSiteOverrideValid = fieldError(child, form.masterSiteOverrideError, form);
        }
    }
    readBlockErrors(ports, form);
}

const char* labelClass(bool valid) { return valid ? "label" : "label form-error"; }

// Returns a detached element. Callers may add attributes and children to it, but have to do so
// before inserting it into a parent.
TiXmlElement elementWith(const char* name, const char* attribute, const std::string& value) {
    TiXmlElement element(name);
    element.SetAttribute(attribute, value);
    return element;
}

}  // namespace

bool fieldError(const TiXmlElement* element, std::string& errorText, PreferencesForm& form) {
    const TiXmlElement* error = element->FirstChildElement("error");
    if (!error) return true;
    const std::string description = errorDescription(error);
    // With an empty description the earlier text stays; in a fresh form that means a marked label
    // without a message below it.
    if (!description.empty()) errorText = description;
    form.allValid = false;
    return false;
}

void readPreferences(const TiXmlElement* preferences, PreferencesForm& form) {
    // An answer without a `ports` block must hide the ports section, so the default productPorts
    // is dropped before the children are read and readPorts sets the type again. Children with
    // other names are skipped.
    form.portsType = PreferencesForm::noPorts;
    for (const TiXmlElement* child = preferences->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (child->ValueStr() == "source")
            readSource(child, form);
        else if (child->ValueStr() == "proxy")
            readProxy(child, form);
        else if (child->ValueStr() == "ports")
            readPorts(child, form);
    }
}

void sourceTypeOptions(std::string& out, int sourceType) {
    // The values the browser posts, in SourceType order. The first differs from the engine's name
    // for the same source in sourceTypeNames, so the two tables are not interchangeable;
    // postedPreferences translates back. For sourceType 1 the "mirror" option is marked; a number
    // outside 0 to 2 marks none.
    static const char* const values[] = {"official", "mirror", "local"};
    static const char* const keys[] = {"web_official_server", "web_mirror_server", "web_local_media"};
    out.clear();
    for (int i = 0; i < 3; ++i) {
        out += std::string("<option value=\"") + values[i] + "\"" + (i == sourceType ? " selected" : "") + ">" +
               Messages::getMessage(keys[i]) + "</option>\n";
    }
}

PreferencesForm postedPreferences(const char* body, int length) {
    // Values that go through `text` keep their outer blanks, `trimmed` removes them. The user name
    // and password use `text`, since a blank at either end may belong to them.
    auto text = [&](const char* name) { return formVariable(name, body, length); };
    auto trimmed = [&](const char* name) { return trim(formVariable(name, body, length)); };
    PreferencesForm form;
    const std::string srctype = text("srctype");
    // A missing or unknown value counts as the official source, so the posted form always has a
    // type within the enum.
    form.sourceType = srctype == "mirror" ? PreferencesForm::mirrorSource
                      : srctype == "local" ? PreferencesForm::localSource
                                           : PreferencesForm::officialSource;
    form.mirrorUrl = trimmed("mirror_url");
    form.sourcePath = trimmed("source_path");
    form.targetPath = trimmed("target_path");
    // Browsers post nothing for an unticked box, so anything but "true" means off. The same holds
    // for the other switches below.
    form.useProxy = text("use_proxy") == "true";
    form.proxyHost = trimmed("proxy_host");
    form.proxyPort = text("proxy_port");
    form.useProxyAuth = text("proxy_auth") == "true";
    form.proxyUser = text("proxy_user");
    form.proxyPassword = text("proxy_pwd");
    const std::string snapshot = text("snapshot");
    // Without a known choice the type is noPorts, and setPreferencesRequest then leaves the whole
    // `ports` block out.
    form.portsType = snapshot == "system_ports"    ? PreferencesForm::systemPorts
                     : snapshot == "product_ports" ? PreferencesForm::productPorts
                     : snapshot == "custom_ports"  ? PreferencesForm::customPorts
                                                   : PreferencesForm::noPorts;
    form.tarballUrl = trimmed("tarball_url");
    form.portsDir = trimmed("ports_dir");
    form.useCvsup = text("cvsup") == "true";
    form.cvsupUrl = trimmed("cvsup_url");
    form.masterSiteOverride = trimmed("master_site_override");
    return form;
}

std::string setPreferencesRequest(const PreferencesForm& form) {
    TiXmlElement request("request");
    request.InsertEndChild(elementWith("command", "value", "set_preferences"));

    TiXmlElement preferences("preferences");
    // Keeps the index inside sourceTypeNames: a value such as 7 falls back to 0 instead of reading
    // past the table.
    const int sourceType = form.sourceType >= 0 && form.sourceType <= 2 ? form.sourceType : 0;
    TiXmlElement source = elementWith("source", "type", sourceTypeNames[sourceType]);
    // All three children are sent whatever the type is, so the mirror address reaches the engine
    // even when the source is local.
    source.InsertEndChild(elementWith("mirror", "src", form.mirrorUrl));
    source.InsertEndChild(elementWith("source", "path", form.sourcePath));
    source.InsertEndChild(elementWith("target", "path", form.targetPath));
    // InsertEndChild stores a copy, so a block must be complete before it is inserted; anything
    // added to `source` after this line would be missing from the request.
    preferences.InsertEndChild(source);

    // The host, port and authentication are sent even when their switch is off; `use` alone
    // carries that choice.
    TiXmlElement proxy = elementWith("proxy", "use", truthText(form.useProxy));
    proxy.SetAttribute("host", form.proxyHost);
    proxy.SetAttribute("port", form.proxyPort);
    TiXmlElement auth = elementWith("auth", "use", truthText(form.useProxyAuth));
    auth.SetAttribute("user", form.proxyUser);
    auth.SetAttribute("password", form.proxyPassword);
    proxy.InsertEndChild(auth);
    preferences.InsertEndChild(proxy);

    // Leaves out the block for noPorts and also guards the index into portsTypeNames further down.
    if (form.portsType >= PreferencesForm::systemPorts && form.portsType <= PreferencesForm::customPorts) {
        TiXmlElement ports("ports");
        // The tarball address goes out for custom ports only, while the other children are sent
        // for all three types.
        if (form.portsType == PreferencesForm::customPorts)
            ports.InsertEndChild(elementWith("tarball", "src", form.tarballUrl));
        ports.InsertEndChild(elementWith("target", "path", form.portsDir));
        TiXmlElement cvsup = elementWith("cvsup", "use", truthText(form.useCvsup));
        cvsup.SetAttribute("from", form.cvsupUrl);
        ports.InsertEndChild(cvsup);
        TiXmlElement siteOverride("master_site_override");
        // An empty override is sent as an element without a text child rather than left out.
        if (!form.masterSiteOverride.empty()) siteOverride.InsertEndChild(TiXmlText(form.masterSiteOverride));
        ports.InsertEndChild(siteOverride);
        ports.SetAttribute("use", portsTypeNames[form.portsType]);
        preferences.InsertEndChild(ports);
    }
    request.InsertEndChild(preferences);
    return xmlRequestText(request);
}

void buildSetPreferences(const PreferencesForm& form, std::string& answerText) {
    answerText = sendBackendRequest(backendTransport(), setPreferencesRequest(form) + "\n");
}

void submitPreferences(page_request* req, std::string& answerText) {
    const char* body = req->in_buf;
    const int length = req->in_len;
    const PreferencesForm form = postedPreferences(body, length);
    // Read before the body is marked as consumed. The chosen and the current language are both
    // compared through languageEntry, so two spellings that lead to the same entry cause no
    // switch.
    const std::string chosen = formVariable("login_locale", body, length);
    req->in_used = req->in_len;
    // The engine hears of the language before the settings, so their answer is in it already.
    // A form without a language keeps the current one.
    if (!chosen.empty() && languageEntry(chosen) != languageEntry(Messages::getLocale()))
        sendSetLocale(languageEntry(chosen).c_str());
    buildSetPreferences(form, answerText);
}

void preferencesVariables(const PreferencesForm& form, bool hasPreferences, PageVariables& v) {
    languageSelector(v["language_selector"], false);
    sourceTypeOptions(v["source_types"], form.sourceType);
    const bool noPorts = form.portsType == PreferencesForm::noPorts;
    // The pair puts the ports section inside a markup comment when there are no ports. Both must
    // come from the same test: an opening without its end would swallow the rest of the page.
    v["freebsd_specific_begin"] = noPorts ? "<!--" : "";
    v["freebsd_specific_end"] = noPorts ? "-->" : "";
    // blockErrors is shown only together with the warning. That loses nothing, because
    // readBlockErrors clears allValid whenever it adds to the text.
    v["warning_msg"] = form.allValid ? ""
                                     : "<div class=\"msg-warning\">" + Messages::getMessage("web_bad_fields_values") +
                                           "</div>" + form.blockErrors;

    // The form holds these values raw, and this is where they are escaped for markup. Escaping
    // them earlier would show doubled escapes and put them into the request as well.
    v["mirror_url"] = htmlText(form.mirrorUrl);
    v["source_path"] = htmlText(form.sourcePath);
    v["target_path"] = htmlText(form.targetPath);
    v["proxy_host"] = htmlText(form.proxyHost);
    v["proxy_port"] = htmlText(form.proxyPort);
    v["proxy_user"] = htmlText(form.proxyUser);
    // Kept in its (password) field, so saving the page keeps the stored password.
    v["proxy_pwd"] = htmlText(form.proxyPassword);
    v["tarball_url"] = htmlText(form.tarballUrl);
    v["ports_dir"] = htmlText(form.portsDir);
    v["cvsup_url"] = htmlText(form.cvsupUrl);
    v["master_site_override"] = htmlText(form.masterSiteOverride);

    // One field's two template variables with its state. The error is a reference into the form,
    // so a Field must not outlive it.
    struct Field {
        const char* status;
        const char* errmsg;
        bool valid;
        const std::string& error;
    };
    // A new validated field needs a row here, or its label and message variables are never set.
    const Field fields[] = {
        {"mirror_url_status", "mirror_url_errmsg", form.mirrorUrlValid, form.mirrorUrlError},
        {"source_path_status", "source_path_errmsg", form.sourcePathValid, form.sourcePathError},
        {"target_path_status", "target_path_errmsg", form.targetPathValid, form.targetPathError},
        {"proxy_status", "proxy_errmsg", form.proxyValid, form.proxyError},
        {"proxy_auth_status", "proxy_auth_errmsg", form.proxyAuthValid, form.proxyAuthError},
        {"tarball_url_status", "tarball_url_errmsg", form.tarballValid, form.tarballError},
        {"ports_dir_status", "ports_dir_errmsg", form.portsDirValid, form.portsDirError},
        {"cvsup_status", "cvsup_errmsg", form.cvsupValid, form.cvsupError},
        {"mso_status", "mso_errmsg", form.masterSiteOverrideValid, form.masterSiteOverrideError},
    };
    for (const Field& f : fields) {
        v[f.status] = labelClass(f.valid);
        // The text already is markup from errorDescription and is therefore not passed through
        // htmlText.
        v[f.errmsg] = f.valid ? "" : f.error;
    }

    v["use_proxy"] = form.useProxy ? "checked" : "";
    v["proxy_auth"] = form.useProxyAuth ? "checked" : "";
    v["do_cvsup"] = form.useCvsup ? "checked" : "";
    // At most one of the three is checked; for noPorts none is, and the section is hidden then.
    v["use_system_ports"] = form.portsType == PreferencesForm::systemPorts ? "checked" : "";
    v["use_product_ports"] = form.portsType == PreferencesForm::productPorts ? "checked" : "";
    v["use_custom_ports"] = form.portsType == PreferencesForm::customPorts ? "checked" : "";
    v["readonly_ports_dir"] = form.portsDirReadOnly ? "disabled" : "";
    // Without the engine's settings the page shows mere defaults, and saving those would replace
    // the stored settings.
    v["submit_disabled"] = hasPreferences ? "" : "disabled";
}

void preferencesPage(page_request* req) {
    if (!sessionGate(req)) return;

    PreferencesForm form;
    TiXmlDocument answer;
    std::string status;
    std::string message;
    std::string errorText;
    TiXmlElement* element = nullptr;
    // submitPreferences is handed over as the builder for a posted form, and the fixed request is
    // the one that asks for the settings. `answer` is declared in this scope because the nodes
    // walked below belong to its tree.
    pageBackendCall(req, answer, fixedRequestText("get_preferences"), submitPreferences, element, status, message,
                    errorText);
    // The output already holds the answer in these cases, so a page head must not follow it.
    if (status == "redirect" || status == "bad_page") return;

    for (; element; element = element->NextSiblingElement())
        if (element->ValueStr() == "preferences") break;
    // The loop ends with null when the chain has no `preferences`. readPreferences, which would
    // have set noPorts, is not called then, so it is set here to hide the ports section.
    if (element)
        readPreferences(element, form);
    else
        form.portsType = PreferencesForm::noPorts;

    PageVariables v;
    preferencesVariables(form, element != nullptr, v);
    // preferencesVariables does not set this variable, as the message comes from the exchange and
    // not from the form.
    v["error_message"] = pageMessageBox(errorText, message);

    sendHtmlHead(req);
    expandEmbeddedTemplate(req, "templates/preferences.xhtml", v);
    req->flags |= vnhttpd::PAGE_LAST;
}
