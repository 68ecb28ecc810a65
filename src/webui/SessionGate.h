#ifndef VN_WEBUI_SESSIONGATE_H
#define VN_WEBUI_SESSIONGATE_H

#include <string>

#include "httpd/httpd.h"

struct WebSession;

// The check every gated page runs first, and the two ways to log in: the one-time secret of
// the launcher, and the login form (the running user's name and system password).

// What a page's GET or HEAD request does besides showing the page.
enum class PageUse {
    // Shows what the engine holds, and changes nothing.
    reads,
    // Changes what the wizard or the engine holds: stops or clears the installation, selects
    // releases, moves the wizard to its page, takes the engine's notices or a part of the log
    // once. Only the wizard's own pages and an address typed into the browser make the change.
    changes,
    // Shows how the installation goes (the progress page and its feed), and with the session's
    // value also takes its end as seen. Without the value it only looks, however it was asked
    // for: reading takes nothing from any other page, so every page of the administrator's may
    // follow the installation, and another site's gets nothing it could read.
    follows,
};

// True when the page may run (a valid session; a "locale" query variable has been applied).
// False when the gate has answered the request itself, or waits for the rest of a posted body.
// A request of a page that `changes`, a "locale", and every posted form of a logged-in session
// go on only when they carry the session's value (the variable "token", see sessionToken) and
// the browser does not say that another site sent them; a HEAD request never changes anything.
// Without the value, the current page itself (a refusal sends the browser there) and a page
// that `follows` are shown to anyone logged in: to such a request they only look. Another
// address is answered by a page that asks once and carries the value (an address typed by the
// administrator, or another site's, which cannot read it); a request that says it comes from
// another site, a posted form without the value and a HEAD request are sent to the current
// page.
bool sessionGate(vnhttpd::page_request* req, PageUse use = PageUse::reads);

// Whether the page that the gate just let through is shown only to look: it then asks the
// engine for what it shows without taking or marking anything (a part of the log, the end of
// a job as seen, the once-only notices).
bool requestLooksOnly();

// Applies the query variable "locale" to the engine and to this process's catalogue.
void applyLocaleParameter(vnhttpd::page_request* req);

// Logs the session in when the query variable "secret" is the kept secret, which is then
// spent; answers with a 303 that sets the cookie. False (nothing written) otherwise.
bool loginBySecret(WebSession* session, const char* queryString, vnhttpd::page_request* req);

// The login form (GET) or its check (POST); always answers.
void loginPage(vnhttpd::page_request* req, WebSession* session);

// The one-time secret this process accepts; empty when there is none (any more).
std::string& keptWebSecret();

#endif
