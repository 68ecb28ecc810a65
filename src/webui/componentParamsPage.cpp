/*
 * Builds the settings page from the engine's answer and turns a posted form back into an engine
 * request. componentParamsPage drives both directions: it passes the session gate, lets
 * pageBackendCall use either the fixed query or submitComponentParams, and then fills the page
 * variables before any output. Statuses such as "redirect" and "bad_values" decide whether a page
 * is built at all and which message it carries.
 */
#include "componentParamsPage.h"

#include <tinyxml.h>

#include <memory>
#include <string>

#include "../common/Messages.h"
#include "../common/SpaceSeparatedValues.h"
#include "../common/error.h"
#include "ScriptNames.h"
#include "SessionGate.h"
#include "SettingFieldRenderer.h"
#include "WebUiTransport.h"

using vnhttpd::page_request;

namespace {

// The markup goes in unescaped, so plain text must be escaped by the caller.
std::string box(const char* type, const std::string& markup) {
    return std::string("    <div class=\"") + type + "\">" + markup + "</div>\n";
}

}  // namespace

// Field names are composed from the lists in the form: with product_list "p1" and p1_parameters "a
// b", the values are read from p1_a and p1_b.
std::string componentParamsRequest(const char* body, int length) {
    auto field = [&](const std::string& name) { return formVariable(name.c_str(), body, length); };
    TiXmlElement request("request");
    TiXmlElement command("command");
    command.SetAttribute("value", "set_component_params");
    request.InsertEndChild(command);
    TiXmlElement products("products");
    for (const std::string& productId : SpaceSeparatedValues(field("product_list"))) {
        TiXmlElement product("product");
        product.SetAttribute("id", productId);
        TiXmlElement settings("settings");
        for (const std::string& id : SpaceSeparatedValues(field(productId + "_parameters"))) {
            TiXmlElement setting("setting");
            setting.SetAttribute("id", id);
            setting.SetAttribute("value", field(productId + "_" + id));
            settings.InsertEndChild(setting);
        }
        // InsertEndChild stores a copy, so each element must be complete before it is inserted
        // into its parent.
        product.InsertEndChild(settings);
        products.InsertEndChild(product);
    }
    request.InsertEndChild(products);
    return xmlRequestText(request) + "\n";
}

void submitComponentParams(page_request* req, std::string& answerText) {
    // Static, so the handle outlives the call and later posts in this process find it again.
    static std::unique_ptr<WebUiTransport> transport;
    const std::string request = componentParamsRequest(req->in_buf, req->in_len);
    req->in_used = req->in_len;
    answerText = sendBackendRequest(transport, request);
}

bool renderSettingsProducts(const TiXmlElement* products, PageVariables& v) {
    ScriptNames names;
    for (const TiXmlElement* product = products->FirstChildElement("product"); product;
         product = product->NextSiblingElement("product")) {
        // Products before the nameless one are already in the variables, so on false the caller
        // must not show them; componentParamsPage sends an error page instead.
        if (!product->Attribute("name")) return false;
        renderProductSettings(product, v, names);
    }
    return true;
}

void componentParamsPage(page_request* req) {
    if (!sessionGate(req, PageUse::changes)) return;

    TiXmlDocument answer;
    std::string status;
    std::string message;
    std::string errorText;
    TiXmlElement* element = nullptr;
    const bool fetched = pageBackendCall(req, answer, fixedRequestText("get_components_settings"),
                                         submitComponentParams, element, status, message, errorText);
    if (status == "redirect" || status == "bad_page") return;
    // Rejected values get the catalogue's text in place of the answer's message; a warning loses
    // its message, so it shows no box unless there is an error text.
    if (status == "bad_values")
        message = Messages::getMessage("web_bad_param_values");
    else if (status == "warning")
        message.clear();

    PageVariables v;
    for (const TiXmlElement* e = element; e; e = e->NextSiblingElement())
        if (e->ValueStr() == "products") {
            if (!renderSettingsProducts(e, v)) {
                internalErrorPage(req, Messages::getMessage("web_err_pl_responce_no_prodname"));
                return;
            }
            break;
        }

    if (fetched) {
        v["web_params_caption"] = Messages::getMessage("web_components_params");
        v["web_params_note"] = Messages::getMessage("web_params_note");
    } else {
        v["allow_submit"] = "disabled";
    }
    // At most one box is shown, and the error text wins. It is escaped here, while the message is
    // inserted as markup.
    if (!errorText.empty())
        v["error_message"] = box("msg-error", htmlText(errorText));
    else if (!message.empty())
        v["error_message"] = box("msg-warning", message);
    v["cancel_confirm"] = catalogueScriptText(Messages::getMessage("web_install_cancel_confirm"));

    sendHtmlHead(req);
    expandEmbeddedTemplate(req, "templates/cp.xhtml", v);
    req->flags |= vnhttpd::PAGE_LAST;
}
