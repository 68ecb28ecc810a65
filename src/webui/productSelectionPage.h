#ifndef VN_WEBUI_PRODUCTSELECTIONPAGE_H
#define VN_WEBUI_PRODUCTSELECTIONPAGE_H

#include <string>
#include <vector>

#include "PageBase.h"

class TiXmlElement;

// "/iup.html": what to install or upgrade. One row per product the engine offers (its
// "get_releases_list" answer) with a check box, a select of the releases to install (newer
// ones for an installed product), the installation type of a new product and a check box for
// reviewing the components; the engine's warnings and its notice of versions that work better
// together above. The posted form goes to the engine as "product_selection".

// One offered release of a product.
struct ReleaseEntry {
    std::string id;
    std::string version;
    std::string name;  // "" when the release has none
    bool selected = false;
    // Its set-up is owed: installing it runs that set-up.
    bool setUpOwed = false;
    // Installation types of a product that is not installed: names and descriptions, in answer order.
    std::vector<std::string> typeNames;
    std::vector<std::string> typeDescriptions;
};

void productSelectionPage(vnhttpd::page_request* req);

// The form handler: sends "product_selection" made of the posted form; answerText gets the
// engine's answer.
void productSelectionSubmit(vnhttpd::page_request* req, std::string& answerText);

// The "product_selection" request text of a posted form body.
std::string productSelectionRequest(const char* body, int length);

// One product's row ("products_list") and its script pieces ("recheck_calls",
// "recheck_submit_code", "install_type_choose", "install_type_desc_set"). Nothing for a
// product without name or id, or without a release to offer.
void renderProductRow(const TiXmlElement* product, PageVariables& v);

// Appends the "release" children of `releases`: those with id and version; for an installed
// product (installedVersion not null) only versions newer than it, and the installed one when
// its set-up is owed; for a new one with its installation types.
void readReleases(const TiXmlElement* releases, const std::string* installedVersion, std::vector<ReleaseEntry>& list);

// Appends the option lines of a release select; the default release carries " selected=\"\"".
void writeReleaseOptions(const std::vector<ReleaseEntry>& list, std::string& out);

// The index of the release a select starts on (list not empty).
size_t defaultRelease(const std::vector<ReleaseEntry>& list);

// Appends the script cases that fill a new product's type select and show a type's description.
void writeInstallationTypeScript(const std::string& productId, const std::vector<ReleaseEntry>& list,
                                 PageVariables& v);

// Appends the notice of product versions that work better together to "bestwith_notice".
void renderBestwithNotice(const TiXmlElement* bestwith, PageVariables& v);

#endif
