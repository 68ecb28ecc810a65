#ifndef VN_WEBUI_PRODUCTICON_H
#define VN_WEBUI_PRODUCTICON_H

#include "httpd/httpd.h"

// "/get_enabled_product_icon" and "/get_disabled_product_icon": a product's picture, asked of
// the engine by the query's "prod_id" and answered as a GIF. Whatever goes wrong (no id, the
// engine fails or has no icon, the picture is empty or does not fit the output space), the
// compiled-in default picture of the same kind answers instead, so an image request always
// gets an image. No session is needed.

void enabledProductIconPage(vnhttpd::page_request* req);
void disabledProductIconPage(vnhttpd::page_request* req);

// The common body of the two handlers.
void productIcon(vnhttpd::page_request* req, bool enabled);

// Answers the default picture of that kind; ends the answer.
void sendDefaultProductIcon(vnhttpd::page_request* req, bool enabled);

#endif
