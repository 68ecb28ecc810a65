/*
 * Renders the HTML page of a running installation from one engine answer. installProgressPage
 * passes the session gate, asks the engine, and hands the answer's sibling elements to the
 * renderer for their name. The renderers share one PageVariables: rows, log text and release names
 * accumulate there, and the template is expanded with it at the end. A status that ends the
 * request has to be tested before the head goes out. lastProgressElement also serves the polled
 * feed, so page and feed read a product's state from the same element.
 */
#include "installProgressPage.h"

#include <tinyxml.h>

#include <string>

#include "../common/Messages.h"
#include "../common/error.h"
#include "../common/utils.h"
#include "SessionGate.h"

using vnhttpd::page_request;

namespace {

// Sent on an ordinary visit; progressLookRequest takes its place when requestLooksOnly() holds.
const char* const progressRequest =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
    "<request>  <command value=\"get_progress\" /></request>";
// The same page for a look only: it marks nothing, and leaves the feed that names no place
// where it was.
const char* const progressLookRequest =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
    "<request>  <command value=\"get_progress\" look_only=\"true\" /></request>";

// Starts with a space because it is put directly after an attribute's closing quote. A row carries
// the notes of the other states too, hidden with this style, so that they can be switched by id
// without a new page.
const char* const hiddenStyle = " style=\"display: none\"";

}  // namespace

// The result points into the caller's document and lives no longer than it.
const TiXmlElement* lastProgressElement(const TiXmlElement* product) {
    // Each match overwrites the one before, so document order decides: children "waiting",
    // "started", "completed" give "completed".
    const TiXmlElement* last = nullptr;
    for (const TiXmlElement* p = product->FirstChildElement("progress"); p; p = p->NextSiblingElement("progress"))
        last = p;
    return last;
}


// Builds the row in a local string and appends it whole, so a product that is turned away leaves
// no half row behind.
void renderProgressRow(const TiXmlElement* product, PageVariables& v) {
    const char* idText = product->Attribute("id");
    const char* name = product->Attribute("name");
    const char* action = product->Attribute("action");
    const char* version = product->Attribute("version");
    const TiXmlElement* progress = lastProgressElement(product);
    const char* statusText = progress ? progress->Attribute("status") : nullptr;
    // TinyXML gives null for a missing attribute, and a std::string made from null is undefined,
    // so this test has to come before the conversions below.
    if (!idText || !name || !action || !version || !statusText) return;

    const std::string status = statusText;
    // The escaped id is for the HTML id attributes. The icon address needs percent encoding
    // instead and starts again from the raw idText, or the id would be encoded twice.
    const std::string id = htmlText(idText);
    // Any action other than "install" gets the upgrade wording.
    const bool install = std::string(action) == "install";
    const std::string actionText = Messages::getMessage(install ? "web_progress_install" : "web_progress_upgrade");
    const std::string doneText = Messages::getMessage(install ? "web_progress_installed" : "web_progress_upgraded");
    // With status "failed", hidden("failed") is empty and hidden("completed") is the style. The
    // five states tested are distinct, so at most one part of the row shows, and an unknown status
    // hides them all.
    auto hidden = [&](const char* shownBy) { return status == shownBy ? "" : hiddenStyle; };

    std::string row;
    row += "      <tr>\n";
    row += "        <th><div class=\"product\"  style=\"background-image: url('/get_enabled_product_icon?prod_id=" +
           percentEncoded(idText) + "');\">" + htmlText(name) + " <span class=\"status\">" + actionText + " v. " +
           htmlText(version) + "</span></div></th>\n";
    row += "                <td><span class=\"note-wait\" id=\"" + id + "_waiting\"" + hidden("waiting") + " >" +
           Messages::getMessage("web_progress_waiting") + "</span><span class=\"note-ok\" id=\"" + id + "_ok\"" +
           hidden("completed") + " >" + doneText + "</span>\n";
    row += "<span class=\"note-error\" id=\"" + id + "_error\"" + hidden("failed") + " >" + doneText + "</span>\n";
    row += "<span class=\"note-wait\" id=\"" + id + "_inprogress\"" + hidden("started") + " >" +
           Messages::getMessage("web_inprogress") + "</span>\n";
    // The gauge shows for "in_progress" alone; "started" has the text note above.
    row += "          <table width=\"100%\" cellspacing=\"0\" class=\"gauge\" id=\"" + id + "_progress\"" +
           hidden("in_progress") + "><tbody><tr>\n";
    row += "             <td><img src=\"images/gauge/begin-empty.gif\" id=\"" + id +
           "_start_image_empty\" /><img src=\"images/gauge/begin-filled.gif\" id=\"" + id +
           "_start_image_filled\" style=\"display: none\" /></td>\n";
    // Drawn at 0% filled and 100% empty whatever the progress element says: no percentage is read
    // here, the feed's entries carry it. Each half holds an empty and a filled image, one of them
    // hidden.
    row += "             <td width=\"0%\" class=\"bar-filled\" id=\"" + id +
           "_filled_part\"><img alt=\"0% completed\" src=\"images/gauge/empty.gif\" id=\"" + id +
           "_empty_half1\" /><img alt=\"0% completed\" src=\"images/gauge/fill.gif\" style=\"display:none\" id=\"" + id +
           "_filled_half1\" /></td>\n";
    row += "             <td width=\"100%\" class=\"bar-empty\" id=\"" + id +
           "_empty_part\"><img alt=\"100% to go\" src=\"images/gauge/empty.gif\" id=\"" + id +
           "_empty_half2\" /><img alt=\"100% to go\" src=\"images/gauge/fill.gif\" style=\"display:none\" id=\"" + id +
           "_filled_half2\" /></td>\n";
    row += "             <td><img src=\"images/gauge/end-empty.gif\" id=\"" + id +
           "_end_image_empty\" /><img src=\"images/gauge/end-filled.gif\" style=\"display:none\"  id=\"" + id +
           "_end_image_filled\" /></td>\n";
    row += "          </tr></tbody></table>\n";
    row += "</td>\n";
    row += "      </tr>\n";
    // Appending keeps the rows in the answer's order. Below, "successor_visibility" is set and
    // never reset, so one unfinished product keeps the button hidden whatever rows follow.
    v["products_status"] += row;

    // No OK button under a row that still works: "started" reads "In progress".
    if (status == "waiting" || status == "started" || status == "in_progress")
        v["successor_visibility"] = " style=\"display:none\"";
}

void renderProgressRows(const TiXmlElement* products, PageVariables& v) {
    for (const TiXmlElement* product = products->FirstChildElement("product"); product;
         product = product->NextSiblingElement("product"))
        renderProgressRow(product, v);
}

// The place is taken even when the element has no text. It replaces the "0" that
// installProgressPage stores, which therefore has to be set before this call.
void appendConsoleContent(const TiXmlElement* console, PageVariables& v) {
    if (const char* place = console->Attribute("place")) v["place"] = scriptText(place);
    for (const TiXmlNode* node = console->FirstChild(); node; node = node->NextSibling())
        if (const TiXmlText* text = node->ToText()) {
            // Added without htmlText, unlike the product name: the text is already HTML, and
            // escaping would show its tags. The return leaves later text nodes out.
            v["console_content"] += text->ValueStr();
            return;
        }
}

// Runs once for each "setup" element; a missing or empty release changes nothing.
void appendSetUpDone(const TiXmlElement* setUp, PageVariables& v) {
    const char* release = setUp->Attribute("release");
    if (!release || !*release) return;
    std::string& names = v["setup_releases"];
    // Releases "A" and then "B" leave "A" and then "A, B" here. The std::string conversion makes
    // the plus sign join strings rather than add pointers.
    names += (names.empty() ? "" : ", ") + std::string(release);
    // Assigned, not appended: each call rebuilds the one sentence from the longer list. Escaping
    // comes after the fill, so it covers the names as well.
    v["setup_done"] = "<div class=\"msg-success\" id=\"setup_done\" style=\"display: none\">" +
                      htmlText(Messages::fill("owed_setup_done", names)) + "</div>";
}

void installProgressPage(page_request* req) {
    if (!sessionGate(req, PageUse::follows)) return;

    // Owns the nodes that element points to, so it is declared outside the try block and outlives
    // the loop below.
    TiXmlDocument answer;
    std::string status;
    std::string warning;
    std::string errorText;
    const TiXmlElement* element = nullptr;
    try {
        element = backendCall(req, answer, requestLooksOnly() ? progressLookRequest : progressRequest, status, warning,
                              nullptr);
    } catch (const error& e) {
        // The error does not end the request: the page is still rendered, with this text in its
        // message block, no rows and the place "0".
        errorText = e.text();
        element = nullptr;
    }
    // Leaves before sendHtmlHead, so that no page is written after the answer such a status stands
    // for.
    if (status == "redirect" || status == "bad_page") return;

    PageVariables v;
    // Without the engine's answer the page has none of the log: its feed reads it all.
    v["place"] = "0";
    if (element) v["progress_caption"] = Messages::getMessage("web_progress_caption");
    // Visits siblings of any name in the answer's order; those with other names are passed over.
    for (; element; element = element->NextSiblingElement()) {
        if (element->ValueStr() == "products")
            renderProgressRows(element, v);
        else if (element->ValueStr() == "console")
            appendConsoleContent(element, v);
        else if (element->ValueStr() == "setup")
            appendSetUpDone(element, v);
    }
    v["error_message"] = pageMessageBlock(errorText, warning);

    sendHtmlHead(req);
    expandEmbeddedTemplate(req, "templates/install_progress.xhtml", v);
    req->flags |= vnhttpd::PAGE_LAST;
}
