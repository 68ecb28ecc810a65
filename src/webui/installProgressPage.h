#ifndef VN_WEBUI_INSTALLPROGRESSPAGE_H
#define VN_WEBUI_INSTALLPROGRESSPAGE_H

#include "PageBase.h"

class TiXmlElement;

// "/install_progress.html": one row per product of the running installation with its notes
// and gauge, then the console log. Rendered once from "get_progress"; the page's script then
// polls "/percentage.html" from the place its log has got to, and updates the rows and the log
// in place until nothing waits or runs, and shows its completion controls. Every page that
// shows it follows the installation so: none takes a part of the log from another.

void installProgressPage(vnhttpd::page_request* req);

// renderProgressRow for each "product" child, in order.
void renderProgressRows(const TiXmlElement* products, PageVariables& v);

// Appends one product's row to "products_status"; a product waiting or in progress sets
// "successor_visibility" so the OK button stays hidden. A product without id, name, action,
// version or a status in its last "progress" child gets no row.
void renderProgressRow(const TiXmlElement* product, PageVariables& v);

// The product's last "progress" child (the one that tells its state), null when none.
const TiXmlElement* lastProgressElement(const TiXmlElement* product);

// Appends the console element's first text (HTML lines made by the engine) to
// "console_content"; its "place" (where that text ends in the log, from where the page's feed
// goes on) becomes "place".
void appendConsoleContent(const TiXmlElement* console, PageVariables& v);

// A release whose owed set-up the installation does (a "setup" element's "release"): the
// sentence that its set-up is done, in "setup_done", hidden until the success note shows (the
// rows name the release only as an upgrade); several releases share one sentence. Their names
// so far are kept in "setup_releases".
void appendSetUpDone(const TiXmlElement* setUp, PageVariables& v);

#endif
