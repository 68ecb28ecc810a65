#ifndef VN_WEBUI_PAGEBASE_H
#define VN_WEBUI_PAGEBASE_H

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "WebUiTransport.h"
#include "httpd/httpd.h"

class TiXmlDocument;
class TiXmlElement;
struct WebSession;

// What every page of the web interface is built from: the response writers, the template
// expander, the one way a page asks the engine, and the escapes for values put into markup.

// The variables a page fills for its template ("{@name}"); an absent name reads as "".
typedef std::map<std::string, std::string> PageVariables;

// --- Escapes. Plain names and numbers come out unchanged. ---

// Text or an attribute value in HTML: & < > " ' as entities.
std::string htmlText(const std::string& text);
// The inside of a script string literal, safe in either quote style, in a script block and in
// an event attribute: backslash, both quotes, < > & and bytes below 0x20 as \xNN; the line
// and paragraph separators U+2028 and U+2029 as \u2028 and \u2029.
std::string scriptText(const std::string& text);
// A script identifier: every character outside [A-Za-z0-9_] becomes "_".
std::string scriptIdentifier(const std::string& text);
// The inside of a script string literal for a catalogue text: as scriptText, except that a
// backslash followed by n, t, r, b, f or v (the line break a confirmation dialog shows) stays
// as it is, and a backslash followed by any other character means that character alone, so a
// quote the text escaped already is not escaped twice. A lone backslash at the end stays one.
std::string catalogueScriptText(const std::string& text);

// --- Response writers. Each writes at the request's free output space; "ends" sets PAGE_LAST. ---

// The header lines ("\r\n" after each) of every HTML answer of the wizard's: no frame may show
// it (vnhttpd::frame_refusal_headers), and a link, picture or script of the page that leaves
// for another site does not tell that site the page's address, which holds the session's value.
const std::string& pageSafetyHeaders();

// The bytes when all of them fit (returns length); otherwise nothing, the answer ends, 0.
int writeResponseBytes(vnhttpd::page_request* req, const char* bytes, int length);
void sendHtmlHead(vnhttpd::page_request* req);
// Head and body; these end the answer.
void sendTextHead(vnhttpd::page_request* req, const char* bytes, int length);
void sendJavascriptHead(vnhttpd::page_request* req, const char* bytes, int length);
void sendCssHead(vnhttpd::page_request* req, const char* bytes, int length);
void sendPngHead(vnhttpd::page_request* req, const char* bytes, int length);
void sendGifHead(vnhttpd::page_request* req, const char* bytes, int length);
void sendAttachmentHead(vnhttpd::page_request* req, const char* fileName, const char* contentType);
// A whole answer naming the failure (escaped); ends.
void internalErrorPage(vnhttpd::page_request* req, const std::string& message);
// The value of the current session that the wizard's own links and forms carry as the
// variable "token" ("" without a session): a request that changes something is taken only
// with it. Another site's page may send our address with our cookie, but cannot read a page
// of ours to learn it.
const std::string& sessionToken();
// `url` with the variable "token" of the current session added to its query.
std::string withToken(const std::string& url);
// Whether the request being served carried the session's value (the gate says so): the
// redirects that follow it (refreshPage, redirectToCurrentPage, redirectWithCookie) then carry
// it too, since the browser follows them by itself, and without it only looks at the page.
bool requestCarriedToken();
void setRequestCarriedToken(bool carried);

// A body (no status line) that sends the browser to "/summary.html" at once; ends.
void refreshPage(vnhttpd::page_request* req);
// 303 to currentPageUrl(); ends.
void redirectToCurrentPage(vnhttpd::page_request* req);
// 303 to currentPageUrl() setting the session's cookie; ends.
void redirectWithCookie(vnhttpd::page_request* req, WebSession& session);

// The "Set-Cookie" line of a session id, "\r\n" included. The cookie is for the browser's
// requests to this site only: HttpOnly, SameSite=Strict, and Secure once the server serves TLS.
std::string sessionCookieLine(const std::string& sessionId);
void setSecureSessionCookie(bool secure);

// --- Templates and text builders. ---

// Appends the template with "{key}" replaced by the catalogue text and "{@name}" by the page
// variable. A "{" that starts no placeholder (white space, more than 48 name characters or the
// end before "}") is plain text. Stops silently when the output is full. Values go in as they
// are: the page escapes what it puts into its variables. Returns the bytes written (also
// counted into out_used).
int expandTemplate(vnhttpd::page_request* req, const char* text, size_t length, const PageVariables& variables);

// expandTemplate over the compiled-in template of that name ("templates/summary.xhtml"); a
// name that is not compiled in raises std::logic_error. The variable "token" is the session's
// value (sessionToken).
int expandEmbeddedTemplate(vnhttpd::page_request* req, const char* name, const PageVariables& variables);

// out = the language drop-down "login_locale" with the current language selected (nothing
// changes when there are no languages).
void languageSelector(std::string& out, bool submitOnChange);
// The entry of the language list that stands for `locale` ("de_DE.UTF-8" -> "de_DE"): its
// name before the first "." when the list has it, else the list's first entry, English, whose
// texts the catalogue shows for "C", "POSIX" and the locales it has none for. Pages compare
// these, so a form sent with the list's English under the C locale changes no language.
std::string languageEntry(const std::string& locale);
// The box at the top of a page: the error text (escaped) in a "msg-error" box; else the message,
// which is markup (catalogue texts, notices), in a "msg-warning" box; "" when both are empty.
std::string pageMessageBox(const std::string& errorText, const std::string& message);
// The same box as its own indented line: "    <div class=...>TEXT</div>\n".
std::string pageMessageBlock(const std::string& errorText, const std::string& message);
// Appends `line` (markup) to the message of a page's box, below what the message holds;
// nothing for an empty line.
void addMessageLine(std::string& message, const std::string& line);
// The engine's notices: the text of every "warning" element among `first` and its following
// siblings, escaped, in the order the engine sent them, one line each.
std::string engineNotices(const TiXmlElement* first);
// Appends the paragraph telling that the page refreshes itself during a self-upgrade.
void autoRefreshNote(std::string& out);
// The text of the element's only text node into `text`; false (text untouched) when it has
// none or several.
bool onlyElementText(const TiXmlElement* element, std::string& text);
// The first text of a child "description" that has one, else "".
std::string elementDescription(const TiXmlElement* element);

// Versions from the network compared by the rpm rules: a text the rules refuse compares as
// neither greater nor equal instead of failing the page.
bool versionGreater(const std::string& a, const std::string& than);
bool versionEqual(const std::string& a, const std::string& b);

// --- The engine. ---

// `<?xml ...?>\n<request>  <command value="COMMAND" /></request>`
std::string fixedRequestText(const char* command);

// A request built as a tree: the XML declaration, then `request`, printed without line breaks
// (values escaped by the XML library).
std::string xmlRequestText(const TiXmlElement& request);

// The handle through which the pages reach the engine; empty until first used.
std::unique_ptr<WebUiTransport>& backendTransport();

// The engine's answer to requestText; the slot gets a client handle on first use. Transport
// failures raise the transport's errors.
std::string sendBackendRequest(std::unique_ptr<WebUiTransport>& slot, const std::string& requestText);

// Whether the answer is a "vantrell" document with an accepted status (ok, warning,
// bad_values, bad_page); `status` gets the status, `errorText` what is wrong otherwise.
bool checkBackendAnswer(const std::string& answerText, std::string& errorText, std::string& status);

// A form variable of a posted body, whole (the buffer is as large as the body), decoded; ""
// when absent.
std::string formVariable(const char* name, const char* body, int length);

// A page's own request to the engine made from its posted form; stores the answer text.
typedef void (*FormHandler)(vnhttpd::page_request* req, std::string& answerText);

// Asks the engine (by the form handler on a POST, else with requestText) and checks the
// answer into `answer`. Returns the root's first child for ok, warning and bad_values; null
// otherwise. Status "redirect" (a posted form was accepted) and "bad_page" mean the answer to
// the browser has been written. Failures raise error (4,2,1,2).
TiXmlElement* backendCall(vnhttpd::page_request* req, TiXmlDocument& answer, const std::string& requestText,
                          std::string& status, std::string& message, FormHandler formHandler);

// backendCall for a page that shows a failure in its error box: a raised error leaves no
// element and no status, and its text in errorText. Returns false after such a failure.
bool pageBackendCall(vnhttpd::page_request* req, TiXmlDocument& answer, const std::string& requestText,
                     FormHandler formHandler, TiXmlElement*& element, std::string& status, std::string& message,
                     std::string& errorText);

// The URL of the engine's current page; "/summary.html" whenever that cannot be told.
const char* currentPageUrl();

// How the engine's installation job stands, as its current page's answer says.
enum class JobStand {
    // None is held.
    none,
    running,
    // Ended, and no progress page has shown its end yet.
    ended,
    // Ended, and its end shown.
    endShown,
};

// The engine's current page (its URL as currentPageUrl gives it) and how its job stands;
// `none` whenever that cannot be told.
struct EnginePage {
    const char* url;
    JobStand job;
};
EnginePage enginePage();

// Tells the engine the new locale, then switches this process's catalogue. Transport errors
// pass (the catalogue then stays).
void sendSetLocale(const char* localeName);

#endif
