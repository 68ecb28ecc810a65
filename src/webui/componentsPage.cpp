/*
 * Serves the component selection pages through one function, with a table row supplying the
 * command and texts that differ by mode. componentsPage passes the session gate, calls the engine,
 * and fills the variables from the sibling elements of the answer before it sends the head and
 * template. On a post, submitComponentSelection takes the place of the fixed query and sends only
 * the chosen components.
 */
#include "componentsPage.h"

#include <tinyxml.h>

#include <string>

#include "../common/Messages.h"
#include "../common/SpaceSeparatedValues.h"
#include "../common/error.h"
#include "ComponentTreeRenderer.h"
#include "PageBase.h"
#include "ScriptNames.h"
#include "SessionGate.h"

using vnhttpd::page_request;

namespace {

// The members ending in Key are looked up in the message catalogue for each request; headerClass
// and backButton go into the page as they stand.
struct ComponentsMode {
    const char* command;
    const char* headerClass;
    const char* introKey;
    const char* cancelKey;
    const char* cancelConfirmKey;
    const char* captionKey;
    const char* backButton;
};

// Indexed by mode, so the order of the rows matters. Modes 1 and 2 send the same command; what
// they offer is told apart only when the answer is rendered, by the mode passed to
// productHasOffered and renderProduct.
const ComponentsMode componentsModes[] = {
    {"get_components_list", "install_upgrade_product", "web_short_or_intro", "web_cancel_installation",
     "web_iup_cancel_confirm", "web_components_intro", "inline"},
    {"get_components_for_update", "update_components", "web_update_components_intro", "web_cancel_updating",
     "web_uc_cancel_confirm", "web_components_update", "none"},
    {"get_components_for_update", "add_remove_components", "web_add_components_intro", "web_cancel_modifying",
     "web_ac_cancel_confirm", "web_components_add", "none"},
};

// Mode 1 has no legend, and mode 2 leaves out the entry for available updates, which only mode 0
// shows.
std::string legend(int mode) {
    if (mode == 1) return std::string();
    std::string text = "<p class=\"legend\">" + Messages::getMessage("web_install_product_legend1") +
                       "<span class=\"installed\">" + Messages::getMessage("web_install_product_legend2") + "</span> ";
    if (mode == 0)
        text += "<span class=\"updates_available\">" + Messages::getMessage("web_install_product_legend3") + "</span> ";
    return text + "<span class=\"not-installed\">" + Messages::getMessage("web_install_product_legend4") + "</span></p>";
}

TiXmlElement selectedComponent(const std::string& id) {
    TiXmlElement component("component");
    component.SetAttribute("id", id);
    component.SetAttribute("selected", "true");
    return component;
}

}  // namespace

// Both script fragments are opened before the loop and closed after it, so whatever renderProduct
// adds to them lands in between. contDisabledState starts as true: unless a line in between clears
// it, the continue button ends up disabled, as it does when no product is rendered.
void renderProducts(const TiXmlElement* products, PageVariables& v, int mode) {
    v["recheck_continue"] = "\tcontDisabledState = true;\n";
    v["mass_counting"].clear();
    ScriptNames names;
    std::string& productList = v["product_list"];
    for (const TiXmlElement* product = products->FirstChildElement("product"); product;
         product = product->NextSiblingElement("product")) {
        const char* id = product->Attribute("id");
        // A product lacking either attribute is skipped and stays out of product_list, and the
        // remaining products are still shown.
        if (!id || !product->Attribute("name")) continue;
        if (!productList.empty()) productList += " ";
        productList += htmlText(id);
        // The id is listed before this test, so a product with nothing to offer is still in
        // product_list though no tree is drawn for it.
        if (productHasOffered(product, mode)) renderProduct(product, v, mode, names);
    }
    // Comes after the products' own lines, so the button is rechecked once they have run.
    v["mass_counting"] += "\trecheckContinue();\n";
    v["recheck_continue"] +=
        "\tvar button = document.getElementById('continue_button');\n"
        "\tif (contDisabledState == button.disabled) return;\n"
        "\tbutton.disabled = contDisabledState;\n";
}

// Two kinds of field are read. With p1_components "a b", p1_a "true" and p1_b absent, only
// component a is sent. With p1_altcomponents "g" and p1_g "c", component c is sent, because there
// the value is itself the id of the chosen component.
std::string componentSelectionRequest(const char* body, int length) {
    auto field = [&](const std::string& name) { return formVariable(name.c_str(), body, length); };
    TiXmlElement request("request");
    TiXmlElement command("command");
    command.SetAttribute("value", "component_selection");
    request.InsertEndChild(command);
    TiXmlElement products("products");
    for (const std::string& productId : SpaceSeparatedValues(field("product_list"))) {
        TiXmlElement product("product");
        product.SetAttribute("id", productId);
        TiXmlElement components("components");
        for (const std::string& id : SpaceSeparatedValues(field(productId + "_components")))
            if (field(productId + "_" + id) == "true") components.InsertEndChild(selectedComponent(id));
        for (const std::string& name : SpaceSeparatedValues(field(productId + "_altcomponents"))) {
            const std::string chosen = field(productId + "_" + name);
            if (!chosen.empty()) components.InsertEndChild(selectedComponent(chosen));
        }
        // Inserted even when empty, so a product with nothing chosen still reaches the engine,
        // with no components under it.
        product.InsertEndChild(components);
        products.InsertEndChild(product);
    }
    request.InsertEndChild(products);
    return xmlRequestText(request) + "\n";
}

void submitComponentSelection(page_request* req, std::string& answerText) {
    const std::string request = componentSelectionRequest(req->in_buf, req->in_len);
    // The request text already holds its own copies of the values, so the whole body can be marked
    // as used.
    req->in_used = req->in_len;
    answerText = sendBackendRequest(backendTransport(), request);
}

void componentsPage(page_request* req, int mode) {
    if (!sessionGate(req, PageUse::changes)) return;
    // A mode outside 0 to 2 takes the first row, which keeps the index within the table.
    const ComponentsMode& m = componentsModes[mode < 0 || mode > 2 ? 0 : mode];

    TiXmlDocument answer;
    std::string status;
    std::string message;
    std::string errorText;
    TiXmlElement* element = nullptr;
    const bool submittable = pageBackendCall(req, answer, fixedRequestText(m.command), submitComponentSelection,
                                             element, status, message, errorText);
    if (status == "redirect" || status == "bad_page") return;

    PageVariables v;
    if (status == "warning") {
        for (const TiXmlElement* e = element; e; e = e->NextSiblingElement())
            if (e->ValueStr() == "dependencies_info") {
                renderDependenciesNotice(e, v);
                break;
            }
    }
    v["select_components_intro"] = Messages::getMessage(m.introKey);
    v["header_class"] = m.headerClass;
    v["back_button_visibility"] = m.backButton;
    v["web_cancel_something"] = Messages::getMessage(m.cancelKey);
    v["cancel_confirm"] = catalogueScriptText(Messages::getMessage(m.cancelConfirmKey));
    v["legend"] = legend(mode);

    // Searches again from the first element, since the products may stand before or after the
    // dependencies notice; a null element leaves the page without trees.
    for (const TiXmlElement* e = element; e; e = e->NextSiblingElement())
        if (e->ValueStr() == "products") {
            renderProducts(e, v, mode);
            break;
        }

    if (submittable)
        v["web_components_caption"] = Messages::getMessage(m.captionKey);
    else
        v["allow_submit"] = "disabled";
    v["error_message"] = pageMessageBox(errorText, message);

    // Output starts only here, after the early returns and with all variables set.
    sendHtmlHead(req);
    expandEmbeddedTemplate(req, "templates/select_components.xhtml", v);
    req->flags |= vnhttpd::PAGE_LAST;
}

void selectComponentsPage(page_request* req) { componentsPage(req, 0); }

void updateComponentsPage(page_request* req) { componentsPage(req, 1); }
