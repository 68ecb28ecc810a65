#ifndef VN_WEBUI_PERCENTAGEPAGE_H
#define VN_WEBUI_PERCENTAGEPAGE_H

#include "httpd/httpd.h"

class TiXmlElement;

// "/percentage.html": the progress feed that the installation progress page polls. The
// engine's "get_progress_delta" answer as a JSON array: first the product list, one entry per
// product with an id and a status, then the console output added since the last poll:
//   [[{ "prodId": "a", "status": "in_progress" , "percentage": "40"}], [{ "output": "..."}]]
// "[]" when the engine cannot be asked, which ends the page's polling. A page that sends the
// place it has got to in the log (the query's "place") gets the output from there, and the
// place it then has as the console entry's "place": [{ "output": "...", "place": "2048"}].

// The 169-byte head of every feed answer (no length: the text is written as it is made).
extern const char feedHead[];

void percentagePage(vnhttpd::page_request* req);

// The feed of the answer elements from `first` on (null: none): "[" + one part per "products"
// and "console" element, ", " between parts, + "]".
void writeFeed(const TiXmlElement* first, vnhttpd::page_request* req);

// "[" + the entries of the products element + "]".
void writeFeedProducts(const TiXmlElement* products, vnhttpd::page_request* req);

// One product's entry, preceded by ", " when an entry was written before it (afterEntry).
// Nothing for a product without id or without a status in its last "progress" child. Returns
// whether an entry was written.
bool writeFeedProduct(const TiXmlElement* product, vnhttpd::page_request* req, bool afterEntry);

// The console entry `{ "output": TEXT}` with the engine's string literal as it is, and the
// element's "place" as the member "place" when it has one; nothing when the element has no text.
void writeFeedConsole(const TiXmlElement* console, vnhttpd::page_request* req);

#endif
