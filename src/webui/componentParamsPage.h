#ifndef VN_WEBUI_COMPONENTPARAMSPAGE_H
#define VN_WEBUI_COMPONENTPARAMSPAGE_H

#include <string>

#include "PageBase.h"
#include "httpd/httpd.h"

class TiXmlElement;

// "/cp.html", the component settings page: the settings the selected products and components
// need, as a form (GET); the posted values as one "set_component_params" request (POST).
// Rejected values come back marked.

void componentParamsPage(vnhttpd::page_request* req);

// The POST step of backendCall; sends through a client handle of its own.
void submitComponentParams(vnhttpd::page_request* req, std::string& answerText);

// The "set_component_params" request text (declaration, request, newline) for a posted body:
// every listed setting of every listed product, an absent field as an empty value.
std::string componentParamsRequest(const char* body, int length);

// The products of an answer into the page variables. False, with nothing more rendered, at a
// product without `name`.
bool renderSettingsProducts(const TiXmlElement* products, PageVariables& variables);

#endif
