/*
 * Lists the engine's products as table rows with release and installation type choices, and turns
 * the posted choices back into a request. Each product passes readReleases, which drops releases
 * not worth offering, before renderProductRow appends its row and script pieces to the shared page
 * variables. The names written there (rel_, itypes_ and preview_ plus the id) are those
 * productSelectionRequest reads back, so both sides must change together. The file-wide flag
 * selectionAnswered tells a refusal by the engine from no answer at all; after a refusal the page
 * asks for the list once more.
 */
#include "productSelectionPage.h"

#include <tinyxml.h>

#include <string>
#include <vector>

#include "../common/Messages.h"
#include "../common/SpaceSeparatedValues.h"
#include "../common/error.h"
#include "../common/utils.h"
#include "SessionGate.h"

using vnhttpd::page_request;

namespace {

const char* const releasesRequest =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
    "<request>  <command value=\"get_releases_list\" /></request>";

const int selectedProductsSize = 1024;
const int releaseFieldSize = 64;
const int typeFieldSize = 64;
const int previewFieldSize = 16;

// An absent and an empty attribute look the same in the result. Where the difference matters, as
// for current_version, the code calls Attribute itself.
std::string attribute(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? value : "";
}

// A posted field read into a buffer of `size` bytes (so at most size - 1 of them), "" when
// absent.
std::string postedField(const std::string& name, const char* body, int length, int size) {
    std::vector<char> value(static_cast<size_t>(size), '\0');
    if (body && length > 0) vnhttpd::page_get_var(name.c_str(), body, length, value.data(), size);
    return value.data();
}

// Installed products get the enabled picture, others the disabled one. It needs the raw id,
// because the encoding for the query is done here.
std::string productIconUrl(const std::string& id, bool installed) {
    return std::string(installed ? "/get_enabled_product_icon?prod_id=" : "/get_disabled_product_icon?prod_id=") +
           percentEncoded(id);
}

// The caller has opened the first table row and closes the last, so this writes only the changes
// between rows. `id` arrives escaped for markup; the version and the releases arrive raw and are
// escaped here.
void writeInstalledProductLines(const std::string& id, const std::string& installedVersion,
                                const std::vector<ReleaseEntry>& releases, std::string& row) {
    row += "                <th>" + Messages::getMessage("web_installed_version") + "</th>\n";
    row += "                <td colspan=\"2\">" + htmlText(installedVersion) + "</td>\n";
    row += "              </tr>\n              <tr>\n";
    row += "                <th>" + Messages::getMessage("web_upgrade_to") + "</th>\n";
    // Written disabled, and browsers leave disabled controls out of a post, so the release of a
    // row is sent only once a script has enabled the control.
    row += "                <td><select disabled=\"\" name=\"rel_" + id + "\" id=\"rels_" + id + "\">\n";
    writeReleaseOptions(releases, row);
    row += "                </select></td>\n";
    row += "                <td class=\"preview\"><label>\n";
    row += "                  <input class=\"chbox\" type=\"checkbox\" value=\"true\" name=\"preview_" + id +
           "\" disabled=\"\" id=\"preview_" + id + "\" />\n";
    row += "                " + Messages::getMessage("web_preview_components") + "\n";
    row += "                </label></td>\n";
    // Each release whose setup is still owed gets a row of its own below the choices. The last row
    // stays open for the caller to close.
    for (const ReleaseEntry& r : releases) {
        if (!r.setUpOwed) continue;
        row += "              </tr>\n              <tr class=\"setup-owed\">\n";
        row += "                <th>&nbsp;</th>\n";
        row += "                <td colspan=\"2\">" +
               Messages::fill("web_release_setup_owed", htmlText(r.name.empty() ? r.version : r.name)) + "</td>\n";
    }
}

// Takes the id in two forms: `id` is escaped for markup, `scriptId` for a quoted string in a
// script. As in the installed variant, the caller opens the first table row and closes the last.
void writeNewProductLines(const std::string& id, const std::string& scriptId, const std::vector<ReleaseEntry>& releases,
                          std::string& row) {
    row += "                <th>Install version:</th>\n";
    row += "                <td colspan=\"2\">\n";
    row += "                  <select disabled=\"\" name=\"rel_" + id + "\" id=\"rels_" + id +
           "\" onclick=\"setInstallationTypes('" + scriptId + "')\">\n";
    writeReleaseOptions(releases, row);
    row += "                  </select>\n";
    row += "                </td>\n";
    row += "              </tr>\n              <tr>\n";
    row += "                <th>" + Messages::getMessage("web_installation_type") + "</th>\n";
    // The type list starts empty; its options come from the script cases that
    // writeInstallationTypeScript writes for each release.
    row += "                <td><select disabled=\"\" name=\"itypes_" + id + "\" id=\"itypes_" + id +
           "\" onclick=\"setITypeDesc('" + scriptId + "')\"></select></td>";
    row += "                <td class=\"preview\"><label>\n";
    row += "                  <input class=\"chbox\" type=\"checkbox\" disabled=\"\" name=\"preview_" + id +
           "\" value=\"true\" id=\"preview_" + id + "\" />\n";
    row += "                " + Messages::getMessage("web_preview_components") + "\n";
    row += "                </label></td>\n";
    row += "              </tr>\n              <tr class=\"type-description\">\n";
    row += "                <th>&nbsp;</th>\n";
    // The script replaces this text by looking the cell up as the product id plus "_itypes_desc",
    // so the suffix must stay the same in both places.
    row += "                <td colspan=\"2\" id=\"" + id + "_itypes_desc\">Install the most used components</td>\n";
}

}  // namespace

// A null installedVersion means the product is not installed: then no release is filtered out by
// version, and installation types are read. Entries are appended, so several `releases` blocks
// collect in one list.
void readReleases(const TiXmlElement* releases, const std::string* installedVersion, std::vector<ReleaseEntry>& list) {
    for (const TiXmlElement* release = releases->FirstChildElement("release"); release;
         release = release->NextSiblingElement("release")) {
        const char* id = release->Attribute("id");
        const char* version = release->Attribute("version");
        if (!id || !version) continue;
        const bool setUpOwed = attribute(release, "setup_owed") == "true";
        // With version 12 installed, 11 is dropped, 13 is kept, and 12 is kept only when its setup
        // is owed. An owed setup does not bring back a lower version.
        if (installedVersion && (versionGreater(*installedVersion, version) ||
                                 (versionEqual(*installedVersion, version) && !setUpOwed)))
            continue;
        ReleaseEntry entry;
        entry.setUpOwed = setUpOwed;
        entry.id = id;
        entry.version = version;
        entry.name = attribute(release, "name");
        entry.selected = attribute(release, "selected") == "true";
        // The row of an installed product has no type list, so its types are not collected.
        if (!installedVersion) {
            if (const TiXmlElement* types = release->FirstChildElement("installation_types"))
                for (const TiXmlElement* type = types->FirstChildElement("type"); type;
                     type = type->NextSiblingElement("type")) {
                    const char* name = type->Attribute("name");
                    const char* description = type->Attribute("description");
                    // A type lacking either part is skipped whole, which keeps names and
                    // descriptions at matching indexes.
                    if (!name || !description) continue;
                    entry.typeNames.push_back(name);
                    entry.typeDescriptions.push_back(description);
                }
        }
        list.push_back(entry);
    }
}

// Picks the release preselected in the list. For 10, 12 (selected), 13 the walk moves from 10 to
// 12 and stops there, giving index 1. For 12, 10 (selected), 13 the mark on 10 has no effect, as
// 10 is not higher than the best so far, and the walk ends at 13, index 2.
size_t defaultRelease(const std::vector<ReleaseEntry>& list) {
    // An empty list also gives 0, which is no valid index; writeReleaseOptions copes because its
    // loop does not run then.
    if (list.empty() || list[0].selected || list.size() == 1) return 0;
    size_t chosen = 0;
    for (size_t i = 1; i < list.size(); ++i) {
        if (!versionGreater(list[i].version, list[chosen].version)) continue;
        chosen = i;
        if (list[i].selected) break;
    }
    return chosen;
}

void writeReleaseOptions(const std::vector<ReleaseEntry>& list, std::string& out) {
    const size_t chosen = defaultRelease(list);
    for (size_t i = 0; i < list.size(); ++i) {
        const ReleaseEntry& r = list[i];
        // The option's value is the release id, which comes back in the rel_ field and is sent to
        // the engine as release_id. A release without a name shows its version.
        out += "                    <option value=\"" + htmlText(r.id) + "\"" + (i == chosen ? " selected=\"\"" : "") +
               " >" + htmlText(r.name.empty() ? r.version : r.name) + "</option>\n";
    }
}

void writeInstallationTypeScript(const std::string& productId, const std::vector<ReleaseEntry>& list,
                                 PageVariables& v) {
    (void)productId;  // the script finds the product's elements by its own argument
    // Both variables collect case branches for two script switches, one filling the type list and
    // one showing a description. Every product appends to the same text, so nothing here may clear
    // it.
    std::string& choose = v["install_type_choose"];
    std::string& describe = v["install_type_desc_set"];
    for (const ReleaseEntry& r : list) {
        // A release without types gets no branch in either switch.
        if (r.typeNames.empty()) continue;
        choose += "\t\tcase '" + scriptText(r.id) + "':\n";
        for (const std::string& name : r.typeNames)
            choose += "\t\t\tinstTypes.options[instTypes.options.length] = new Option('" + scriptText(name) + "', '" +
                      scriptText(name) + "');\n";
        choose += "\t\tbreak;\n";
        for (size_t t = 0; t < r.typeNames.size(); ++t) {
            // The key joins release id and type name: release "r1" with type "full" gives
            // 'r1_full'. The script that picks the description has to build the same key.
            describe += "\t\tcase '" + scriptText(r.id + "_" + r.typeNames[t]) + "':\n";
            // The order of escaping matters: the description is first made markup, for innerHTML,
            // and the result then made fit for a quoted script string. The other way round, the
            // markup escaping would work on the script escapes.
            describe += "\t\t\tdocument.getElementById(prodId + '_itypes_desc').innerHTML = '" +
                        scriptText(htmlText(r.typeDescriptions[t])) + "';\n";
            describe += "\t\tbreak;\n";
        }
    }
}

void renderProductRow(const TiXmlElement* product, PageVariables& v) {
    const char* nameText = product->Attribute("name");
    const char* idText = product->Attribute("id");
    if (!nameText || !idText) return;
    // The presence of the attribute decides, not its value: an empty current_version still counts
    // as installed.
    const char* installedText = product->Attribute("current_version");
    const std::string installedVersion = installedText ? installedText : "";

    std::vector<ReleaseEntry> releases;
    for (const TiXmlElement* r = product->FirstChildElement("releases"); r; r = r->NextSiblingElement("releases"))
        readReleases(r, installedText ? &installedVersion : nullptr, releases);
    // Nothing to offer means no row. This comes before the first write to the page variables, so
    // no script call refers to a row that does not exist.
    if (releases.empty()) return;

    const std::string rawId = idText;
    const std::string id = htmlText(rawId);
    const std::string scriptId = scriptText(rawId);
    // Appended after the row is certain, and ahead of the setInstallationTypes call that a new
    // product adds below.
    v["recheck_calls"] += "\tprodSelect('" + scriptId + "');\n";

    std::string row;
    row += "        <tr id=\"row_" + id + "\" >\n";
    row += "          <td class=\"select\"><input class=\"chbox\" type=\"checkbox\"";
    if (attribute(product, "selected") == "true") row += " checked=\"\"";
    row += " value=\"" + id + "\" id=\"checker_" + id + "\" onclick=\"prodSelect('" + scriptId + "')\" /></td>\n";
    // The pointer serves as the flag: non-null means installed. The raw id is passed so that it is
    // not escaped for markup before it is encoded for the query.
    row += "          <td class=\"product\" style=\"background-image: url('" + productIconUrl(rawId, installedText) +
           "');\">\n";
    row += "            <h3>" + htmlText(nameText) + "</h3>\n";
    row += "            <table cellspacing=\"0\">\n";
    row += "              <tr>";
    if (installedText)
        writeInstalledProductLines(id, installedVersion, releases, row);
    else
        writeNewProductLines(id, scriptId, releases, row);
    row += "              </tr>\n            </table>\n          </td>\n        </tr>\n";
    v["products_list"] += row;

    // Script run on submit: it adds the id to the list when the box is ticked, with a space
    // between ids, so ticking a and b gives "a b". productSelectionRequest splits the list the
    // same way.
    v["recheck_submit_code"] += "\tif (document.getElementById('checker_" + scriptId +
                                "').checked) {\n"
                                "\t\tsubmitDisabled = false;\n"
                                "\t\tif (0 != selectedProducts.length)\n"
                                "\t\t\tselectedProducts += ' ';\n"
                                "\t\tselectedProducts += '" +
                                scriptId + "';\n\t}\n\n";

    // The row of an installed product has no type list to fill, so it gets neither the branches
    // nor the call.
    if (!installedText) {
        writeInstallationTypeScript(rawId, releases, v);
        v["recheck_calls"] += "\tsetInstallationTypes('" + scriptId + "');\n";
    }
}

// Lists products that would work better with another version of some component. Entries lacking
// any needed attribute are skipped; the introduction and the closing text are written even when no
// entry is left.
void renderBestwithNotice(const TiXmlElement* bestwith, PageVariables& v) {
    std::string notice = "              <div class=\"msg-warning\">\n                <p>\n" +
                         Messages::getMessage("web_bestwith_intro") + "</p>\n              <ul>\n";
    for (const TiXmlElement* product = bestwith->FirstChildElement("product"); product;
         product = product->NextSiblingElement("product")) {
        const char* description = product->Attribute("description");
        const char* version = product->Attribute("version");
        if (!description || !version) continue;
        const TiXmlElement* better = product->FirstChildElement("bestwith");
        if (!better) continue;
        const char* betterDescription = better->Attribute("description");
        const char* betterVersion = better->Attribute("version");
        const char* insteadOf = better->Attribute("instead_of");
        if (!betterDescription || !betterVersion || !insteadOf) continue;
        // instead_of is a version of the same better product, so its description is printed twice:
        // B v.3 as the better one, B v.2 as the one it stands in for.
        notice += "                  <li>" + htmlText(description) + " v." + htmlText(version) +
                  Messages::placeValue("web_works_better", htmlText(betterDescription) + " v." + htmlText(betterVersion)) +
                  ".<br />" + Messages::getMessage("web_instead_of") +
                  htmlText(betterDescription) + " v." + htmlText(insteadOf) + "</li>\n";
    }
    notice += "                </ul>\n                " + Messages::getMessage("web_bestwith_outtro") + "\n" +
              "              </div>\n";
    v["bestwith_notice"] += notice;
}

// Builds one `product` for each selected id, looking up the fields that carry this id in their
// names. A null or empty body gives a request with no products in it.
std::string productSelectionRequest(const char* body, int length) {
    TiXmlElement request("request");
    TiXmlElement command("command");
    command.SetAttribute("value", "product_selection");
    request.InsertEndChild(command);
    TiXmlElement products("products");
    for (const std::string& id :
         SpaceSeparatedValues(postedField("selected_products", body, length, selectedProductsSize))) {
        const std::string release = postedField("rel_" + id, body, length, releaseFieldSize);
        const std::string type = postedField("itypes_" + id, body, length, typeFieldSize);
        const std::string preview = postedField("preview_" + id, body, length, previewFieldSize);
        // Without a release there is nothing to install, so the id is left out although it was
        // selected.
        if (release.empty()) continue;
        TiXmlElement product("product");
        product.SetAttribute("id", id);
        product.SetAttribute("release_id", release);
        // Installed products have no type list in their row, so the attribute is sent only when a
        // type was posted.
        if (!type.empty()) product.SetAttribute("installation_type", type);
        product.SetAttribute("customize", preview == "true" ? "true" : "false");
        products.InsertEndChild(product);
    }
    request.InsertEndChild(products);
    return xmlRequestText(request) + "\n";
}

namespace {

// Whether the engine answered the form of the current request (however it judged it).
bool selectionAnswered = false;

}  // namespace

void productSelectionSubmit(page_request* req, std::string& answerText) {
    const std::string request = productSelectionRequest(req->in_buf, req->in_len);
    req->in_used = req->in_len;
    answerText = sendBackendRequest(backendTransport(), request);
    // Set after the call has returned, so an exception from sendBackendRequest leaves the flag
    // false and the page does not ask the engine a second time.
    selectionAnswered = true;
}

void productSelectionPage(page_request* req) {
    if (!sessionGate(req, PageUse::changes)) return;

    TiXmlDocument answer;
    std::string status = "none";  // no status at all until the engine gives one
    std::string warning;
    std::string errorText;
    const TiXmlElement* element = nullptr;
    // The flag outlives a request, so it is reset here; otherwise an earlier POST could make a
    // failed list request look like a refused selection.
    selectionAnswered = false;
    try {
        element = backendCall(req, answer, releasesRequest, status, warning, productSelectionSubmit);
    } catch (const error& e) {
        errorText = e.text();
        element = nullptr;
    }
    if (status == "redirect" || status == "bad_page") return;
    // The engine refused the selection (a package source it cannot use, say): the page shows
    // why, and offers the products again as a reload would, so the user can go on once the
    // cause is fixed. An engine that did not answer at all is not asked twice.
    if (!errorText.empty() && selectionAnswered) {
        // Kept apart from the first status and warning, which stay in force if this second
        // exchange throws.
        std::string listStatus;
        std::string listWarning;
        try {
            // The null in place of the submit builder matters: this call must only ask for the
            // list and not send the refused selection again.
            element = backendCall(req, answer, releasesRequest, listStatus, listWarning, nullptr);
            status = listStatus;
            warning = listWarning;
        } catch (const error&) {
            // errorText still holds the reason of the refusal, so the page shows that and offers
            // no products.
            element = nullptr;
        }
        if (listStatus == "bad_page") return;
    }

    PageVariables v;
    // Releases the engine could not offer (their descriptions unreadable): a product without
    // a row may then be anything but up to date.
    bool releaseLeftOut = false;
    if (status == "warning") {
        for (const TiXmlElement* e = element; e; e = e->NextSiblingElement())
            if (e->ValueStr() == "bestwith_info") {
                renderBestwithNotice(e, v);
                break;
            }
        addMessageLine(warning, engineNotices(element));
        // The chain is walked again from its start because the loop above stops at the first
        // bestwith_info. A warning naming a release is enough to withhold the "already installed"
        // message below.
        for (const TiXmlElement* e = element; e; e = e->NextSiblingElement())
            if (e->ValueStr() == "warning" && e->Attribute("release_id")) releaseLeftOut = true;
    }

    bool productMet = false;
    for (const TiXmlElement* e = element; e; e = e->NextSiblingElement())
        if (e->ValueStr() == "products") {
            for (const TiXmlElement* product = e->FirstChildElement("product"); product;
                 product = product->NextSiblingElement("product")) {
                productMet = true;
                renderProductRow(product, v);
            }
            break;
        }

    // Four outcomes: rows exist and get a caption; no product came at all; products came but none
    // has a row, so all are up to date; or the same with a release left out, where no message is
    // added because that would claim too much.
    if (!v["products_list"].empty())
        v["select_products_caption"] = Messages::getMessage("web_select_products");
    else if (!productMet)
        addMessageLine(warning, Messages::getMessage("releases_reporter_list_empty"));
    else if (!releaseLeftOut)
        addMessageLine(warning, Messages::getMessage("web_products_allready_installed"));
    v["cancel_confirm"] = catalogueScriptText(Messages::getMessage("web_iup_cancel_confirm"));
    // After a refused selection the list asked for again carries the engine's notices, which
    // it sends once: they stand below the error, as a reload would show them.
    if (!errorText.empty() && selectionAnswered)
        v["error_message"] = pageMessageBlock(errorText, std::string()) + pageMessageBlock(std::string(), warning);
    else
        v["error_message"] = pageMessageBlock(errorText, warning);

    sendHtmlHead(req);
    expandEmbeddedTemplate(req, "templates/iup.xhtml", v);
    req->flags |= vnhttpd::PAGE_LAST;
}
