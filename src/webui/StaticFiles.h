#ifndef VN_WEBUI_STATICFILES_H
#define VN_WEBUI_STATICFILES_H

#include <cstddef>

#include "httpd/httpd.h"

// The pictures, style sheets and scripts of the pages, compiled into the program and served
// from constant memory: whole, with the content type of their kind, to anybody (the login page
// needs them before a session exists), whatever the request method. Each answer carries its
// length, so the connection stays for the next request, and the entity tag and modification
// time made at build time, so that a browser asking again with them gets 304 without a body.

struct StaticFile {
    const char* url;         // "/images/gauge/fill.gif"; the resource is the name without the "/"
    const char* contentType;
};

// The files in the order they are registered.
extern const StaticFile staticFiles[];
extern const size_t staticFileCount;

// Registers each file's own handler for its URL (behind the page wrapper), in table order. A
// file missing from the program is logged and not registered: its URL then finds nothing.
void registerResources(vnhttpd::server_context* ctx);

#endif
