#ifndef VN_WEBUI_COMPONENTSPAGE_H
#define VN_WEBUI_COMPONENTSPAGE_H

#include <string>

#include "PageBase.h"
#include "httpd/httpd.h"

class TiXmlElement;

// The component selection pages: "/select_components.html" (mode 0, after the product
// selection), "/update_components.html" (mode 1, components with updates) and
// "/add_components.html" (mode 2, components to add to installed products). A GET shows the
// engine's component trees as a form; a POST sends the selection to the engine.

void componentsPage(vnhttpd::page_request* req, int mode);
void selectComponentsPage(vnhttpd::page_request* req);
void updateComponentsPage(vnhttpd::page_request* req);

// The products of the engine's answer into the page variables: product_list (every product
// with `id` and `name`), the rendered trees of those offering something in the mode, and the
// frame of renumberGroups (mass_counting) and recheckContinue (recheck_continue).
void renderProducts(const TiXmlElement* products, PageVariables& variables, int mode);

// The POST step of backendCall: the posted form as one "component_selection" request; the
// engine's answer goes to answerText.
void submitComponentSelection(vnhttpd::page_request* req, std::string& answerText);

// The "component_selection" request text (declaration, request, newline) for a posted body.
std::string componentSelectionRequest(const char* body, int length);

#endif
