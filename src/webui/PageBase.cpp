/*
 * Writes the answers of the web pages and carries their requests to the engine. A page gets its
 * data through backendCall, which sends a request or lets a form handler do it, checks the XML
 * answer and returns its first child element; the page then fills variables that expandTemplate
 * puts into a compiled-in template. Output collects in the request's buffer, and PAGE_LAST marks
 * an answer as complete. Redirects ask the engine which page is current and depend on the shared
 * token flag, so that flag has to be set before one is written.
 */
#include "PageBase.h"

#include <tinyxml.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "../common/Messages.h"
#include "../common/XmlReader.h"
#include "../common/error.h"
#include "../packages/Version.h"
#include "EmbeddedResources.h"
#include "WebSession.h"
#include "httpd/string_routines.h"

using vnhttpd::page_printf;
using vnhttpd::page_request;
using vnhttpd::PAGE_LAST;

namespace {

const char* const defaultPageUrl = "/summary.html";
// A name of 48 characters still counts as a placeholder; with a 49th the brace is plain text.
const size_t longestPlaceholderName = 48;

// Read by sessionCookieLine, so it has to be set before the first cookie is sent.
bool secureCookie = false;
// Belongs to the request being answered: while it is true, redirects pass the session token on in
// the address.
bool carriedToken = false;

// The address a redirect after the request sends the browser to.
std::string followedUrl(const char* url) { return carriedToken ? withToken(url) : std::string(url); }

struct PageUrl {
    const char* id;
    const char* url;
};

// Maps the page ids of the engine's get_current_page answer to addresses. An id without an entry
// here leads to the default page.
const PageUrl pageUrls[] = {
    {"releases", "/summary.html"},
    {"components", "/select_components.html"},
    {"params", "/cp.html"},
    {"installation", "/install_progress.html"},
    {"update_components", "/update_components.html"},
};

const char* const xmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";
// The same declaration in parts, for xmlRequestText, which builds it as a TinyXML node.
const char* const xmlVersion = "1.0";
const char* const xmlEncoding = "UTF-8";
const char* const xmlStandalone = "yes";

// Writes a complete answer, head and body, so callers add nothing after it. The length counts
// bytes, not characters.
void sendBodyWithLength(page_request* req, const char* contentType, const char* bytes, int length) {
    page_printf(req, "HTTP/1.1 200 OK\r\n");
    page_printf(req, "Content-Type: %s\r\n", contentType);
    page_printf(req, "Content-length: %d\r\n", length);
    page_printf(req, "\r\n");
    writeResponseBytes(req, bytes, length);
    req->flags |= PAGE_LAST;
}

error backendError(const std::string& text) { return error(4, 2, 1, 2) << text; }

// The root of a parsed answer, checked as backendCall needs it; raises otherwise.
TiXmlElement* checkedRoot(TiXmlDocument& answer, std::string& status) {
    TiXmlElement* root = answer.FirstChildElement();
    if (!root) throw backendError(Messages::getMessage("web_err_pl_responce_no_root"));
    if (std::strcmp(root->Value(), "vantrell") != 0)
        throw backendError(Messages::getMessage("web_err_pl_responce_wrong_root"));
    const char* value = root->Attribute("status");
    if (!value) throw backendError(Messages::getMessage("web_err_pl_responce_no_status"));
    // Assigned only after the checks have passed, so a raise leaves the caller's status as it was.
    status = value;
    return root;
}

}  // namespace

std::string htmlText(const std::string& text) { return vnhttpd::escape_html(text); }

// Makes text fit inside a quoted string of a script within an HTML page. Besides quotes,
// backslashes and control characters it escapes angle brackets and ampersands, so that text cannot
// close the script element; a less-than sign becomes \x3c. Other bytes from 0x80 up pass
// unchanged, which keeps UTF-8 characters whole.
std::string scriptText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == '\\' || c == '"' || c == '\'' || c == '<' || c == '>' || c == '&') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
            out += escaped;
        } else if (text.compare(i, 3, "\xe2\x80\xa8") == 0 || text.compare(i, 3, "\xe2\x80\xa9") == 0) {
            // U+2028 and U+2029 end a line of a script as a line feed does, a // comment too.
            out += text[i + 2] == '\xa8' ? "\\u2028" : "\\u2029";
            // The loop's own step adds one more, so the three bytes of the character are consumed.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Takes text that may already hold script escapes. The escapes n, t, r, b, f and v are kept as
// they are; before another character the backslash is dropped and scriptText escapes that
// character if needed. For example, a\nb\'c becomes a\nb\x27c.
std::string catalogueScriptText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // The characters meant, escapes resolved, go through scriptText in runs, so that a
    // character of several bytes is seen whole.
    std::string run;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape, so it joins the run as an ordinary
        // character.
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            // strchr also finds the terminating zero of its string, so a zero byte has to be ruled
            // out first.
            if (next != '\0' && std::strchr("ntrbfv", next)) {
                out += scriptText(run);
                run.clear();
                out.append(1, '\\').append(1, next);
            } else {
                run += next;
            }
        } else {
            run += text[i];
        }
    }
    return out + scriptText(run);
}

std::string formVariable(const char* name, const char* body, int length) {
    if (!body || length <= 0) return std::string();
    // A decoded value cannot be longer than the body it came from, so this size suffices for it
    // and its end mark. The zero fill yields an empty string if nothing is written.
    std::vector<char> value(static_cast<size_t>(length) + 1, '\0');
    vnhttpd::page_get_var(name, body, length, value.data(), static_cast<int>(value.size()));
    return value.data();
}

// Replaces what an identifier cannot hold, so "web-1.2" becomes "web_1_2". Different texts can
// meet in one result: "a-b" and "a.b" both give "a_b". A leading digit is kept, so callers put a
// prefix before it where the result must start a name.
std::string scriptIdentifier(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') c = '_';
    return out;
}

// Writes the bytes completely or not at all. With 1000 bytes of buffer and 900 used, 100 bytes
// fit; 101 are refused, the answer is ended and 0 is returned.
int writeResponseBytes(page_request* req, const char* bytes, int length) {
    if (length < 0 || length > req->out_len - req->out_used) {
        req->flags |= PAGE_LAST;
        return 0;
    }
    if (length > 0) std::memcpy(req->out_buf + req->out_used, bytes, static_cast<size_t>(length));
    req->out_used += length;
    return length;
}

// Whole header lines with their line ends, to be placed before the blank line that closes a head.
// The referrer policy keeps page addresses, which can carry the session token, from going to other
// origins.
const std::string& pageSafetyHeaders() {
    static const std::string lines = std::string(vnhttpd::frame_refusal_headers) + "Referrer-Policy: same-origin\r\n";
    return lines;
}

// Sends the head only; the caller writes the body and sets PAGE_LAST.
void sendHtmlHead(page_request* req) {
    page_printf(req, "HTTP/1.1 200 OK\r\n");
    page_printf(req, "Content-Type: text/html\r\n");
    page_printf(req, "%s", pageSafetyHeaders().c_str());
    page_printf(req, "\r\n");
}

// Sends the body along with the head and completes the answer, unlike sendHtmlHead.
void sendTextHead(page_request* req, const char* bytes, int length) {
    page_printf(req, "HTTP/1.1 200 OK\r\n");
    page_printf(req, "Content-Type: text/plain\r\n");
    page_printf(req, "\r\n");
    writeResponseBytes(req, bytes, length);
    req->flags |= PAGE_LAST;
}

void sendJavascriptHead(page_request* req, const char* bytes, int length) {
    sendBodyWithLength(req, "text/javascript", bytes, length);
}

void sendCssHead(page_request* req, const char* bytes, int length) { sendBodyWithLength(req, "text/css", bytes, length); }

void sendPngHead(page_request* req, const char* bytes, int length) { sendBodyWithLength(req, "image/png", bytes, length); }

void sendGifHead(page_request* req, const char* bytes, int length) { sendBodyWithLength(req, "image/gif", bytes, length); }

// Sends the head only, as the body and PAGE_LAST are left to the caller. The file name goes in
// unquoted, so it must not contain spaces or separators.
void sendAttachmentHead(page_request* req, const char* fileName, const char* contentType) {
    page_printf(req, "HTTP/1.1 200 OK\r\n");
    page_printf(req, "Content-Type: %s\r\n", contentType);
    page_printf(req, "Content-Disposition: attachment; filename=%s\r\n", fileName);
    page_printf(req, "\r\n");
}

// Writes a whole answer including its head, so it must come before other output. The message is
// escaped here and is to be passed as plain text.
void internalErrorPage(page_request* req, const std::string& message) {
    page_printf(req, "HTTP/1.1 200 OK\r\n");
    page_printf(req, "Content-Type: text/html\r\n");
    page_printf(req, "%s", pageSafetyHeaders().c_str());
    page_printf(req, "\r\n\r\n");
    page_printf(req, "<html>\r\n");
    page_printf(req, "<head><title>%s</title></head>\r\n", Messages::getMessage("web_caption").c_str());
    page_printf(req, "<body>\r\n");
    page_printf(req, "Internal error occured:<br>\r\n");
    page_printf(req, "%s<br>\r\n", htmlText(message).c_str());
    page_printf(req, "<hr>\r\n");
    page_printf(req, "</body></html>\r\n");
    req->flags |= PAGE_LAST;
}

// Empty without a current session. The reference points into the session, so it must not be kept
// beyond it.
const std::string& sessionToken() {
    static const std::string none;
    return currentSession ? currentSession->token : none;
}

// Picks the separator by what the address already has: "/a" gets "?token=", "/a?" gets "token="
// and "/a?x=1" gets "&token=".
std::string withToken(const std::string& url) {
    const size_t query = url.find('?');
    return url + (query == std::string::npos ? "?" : query + 1 == url.size() ? "" : "&") + "token=" + sessionToken();
}

bool requestCarriedToken() { return carriedToken; }

void setRequestCarriedToken(bool carried) { carriedToken = carried; }

// Writes no head, so sendHtmlHead has to come first. The browser moves on through a meta refresh
// with no delay.
void refreshPage(page_request* req) {
    page_printf(req, "<html>\r\n");
    page_printf(req, "<head>\r\n");
    page_printf(req, "<meta http-equiv=\"refresh\" content=\"0; url=%s\">", followedUrl(defaultPageUrl).c_str());
    page_printf(req, "</head><body>\r\n");
    page_printf(req, "</body></html>\r\n");
    req->flags |= PAGE_LAST;
}

// Asks the engine for its current page, then writes a complete answer, so nothing may be in the
// buffer before it. Status 303 makes the browser fetch the target with GET even after a POST.
void redirectToCurrentPage(page_request* req) {
    const std::string url = followedUrl(currentPageUrl());
    page_printf(req, "HTTP/1.1 303 See Other\r\n");
    page_printf(req, "Location: %s\r\n\r\n", url.c_str());
    req->flags |= PAGE_LAST;
}

// Like redirectToCurrentPage, but also hands the browser its session id, which must already be in
// the session's variables.
void redirectWithCookie(page_request* req, WebSession& session) {
    const std::string url = followedUrl(currentPageUrl());
    page_printf(req, "HTTP/1.1 303 See Other\r\n");
    page_printf(req, "Location: %s\r\n", url.c_str());
    page_printf(req, "%s", sessionCookieLine(session.variables["sessionID"]).c_str());
    page_printf(req, "\r\n");
    req->flags |= PAGE_LAST;
}

// HttpOnly keeps page scripts from reading the id, and SameSite=Strict keeps the browser from
// sending it with requests that other sites start. Without an expiry the cookie lasts for the
// browser session.
std::string sessionCookieLine(const std::string& sessionId) {
    return "Set-Cookie: sessionID=" + sessionId + "; HttpOnly; SameSite=Strict" + (secureCookie ? "; Secure" : "") +
           "\r\n";
}

void setSecureSessionCookie(bool secure) { secureCookie = secure; }

// Copies the template, replacing {name} by a message and {@name} by a page variable, and returns
// the number of bytes written. With x set to "ab", "{@x}!" becomes "ab!". An unknown variable
// gives nothing. Values are neither escaped nor scanned again, so variables must hold finished
// markup.
int expandTemplate(page_request* req, const char* text, size_t length, const PageVariables& variables) {
    char* out = req->out_buf + req->out_used;
    // The comparison comes first because a negative difference would turn into a huge unsigned
    // size.
    const size_t room = req->out_len > req->out_used ? static_cast<size_t>(req->out_len - req->out_used) : 0;
    size_t written = 0;
    size_t i = 0;
    while (i < length && written < room) {
        if (text[i] != '{') {
            out[written++] = text[i++];
            continue;
        }
        const bool isVariable = i + 1 < length && text[i + 1] == '@';
        const size_t start = i + (isVariable ? 2 : 1);
        size_t end = start;
        bool closed = false;
        while (end < length) {
            const char c = text[end];
            if (c == '}') {
                closed = true;
                break;
            }
            // White space ends the attempt, which lets braces of styles and scripts through as
            // text. A short brace pair without white space inside is taken for a placeholder.
            if (std::isspace(static_cast<unsigned char>(c)) || end - start == longestPlaceholderName) break;
            ++end;
        }
        if (!closed) {
            // Copies just the brace and resumes behind it, so a placeholder further on is still
            // found.
            out[written++] = text[i++];
            continue;
        }
        const std::string name(text + start, end - start);
        std::string value;
        if (isVariable) {
            auto found = variables.find(name);
            if (found != variables.end()) value = found->second;
        } else {
            value = Messages::getMessage(name);
        }
        // A value longer than the remaining room is cut there, and the full buffer then ends the
        // loop.
        const size_t n = std::min(value.size(), room - written);
        std::memcpy(out + written, value.data(), n);
        written += n;
        i = end + 1;
    }
    req->out_used += static_cast<int>(written);
    return static_cast<int>(written);
}

int expandEmbeddedTemplate(page_request* req, const char* name, const PageVariables& variables) {
    const EmbeddedResource* page = findEmbeddedResource(name);
    // A missing template is a mistake in the program, so it is raised as a logic_error that
    // handlers of `error` do not catch.
    if (!page) throw std::logic_error(std::string("The page template ") + name + " is not compiled in");
    // Works on a copy to leave the caller's variables alone; the session's token replaces an entry
    // of that name.
    PageVariables withSessionToken = variables;
    withSessionToken["token"] = sessionToken();
    return expandTemplate(req, reinterpret_cast<const char*>(page->bytes), page->length, withSessionToken);
}

// Replaces `out` rather than appending to it, and leaves it untouched when there are no languages.
void languageSelector(std::string& out, bool submitOnChange) {
    const auto languages = Messages::getLanguages();
    if (languages.empty()) return;
    const std::string& locale = Messages::getLocale();
    // Language entries are compared without the encoding, so "en_US.UTF-8" selects "en_US".
    const std::string current = locale.substr(0, locale.find('.'));
    out = "<select name=\"login_locale\"";
    if (submitOnChange) out += "onChange=\"submit()\"";
    out += ">\n";
    for (const auto& language : languages) {
        out += "        <option value=\"" + htmlText(language.first) + "\"";
        if (language.first == current) out += " selected";
        out += ">" + htmlText(language.second) + "</option>\n";
    }
    out += "    </select>";
}

// Finds the list entry for a locale: the name without its encoding if listed, else the first
// language, or the bare name when the list is empty.
std::string languageEntry(const std::string& locale) {
    const std::string name = locale.substr(0, locale.find('.'));
    const auto languages = Messages::getLanguages();
    for (const auto& language : languages)
        if (language.first == name) return name;
    return languages.empty() ? name : languages.front().first;
}

// The error wins over the message. The error is plain text and gets escaped, whereas the message
// is inserted as markup, so its parts must be escaped beforehand, as engineNotices does.
std::string pageMessageBox(const std::string& errorText, const std::string& message) {
    if (!errorText.empty()) return "<div class=\"msg-error\">" + htmlText(errorText) + "</div>";
    if (!message.empty()) return "<div class=\"msg-warning\">" + message + "</div>";
    return std::string();
}

std::string pageMessageBlock(const std::string& errorText, const std::string& message) {
    const std::string box = pageMessageBox(errorText, message);
    return box.empty() ? box : "    " + box + "\n";
}

void addMessageLine(std::string& message, const std::string& line) {
    if (line.empty()) return;
    if (!message.empty()) message += "<br />";
    message += line;
}

// Expects the first child of the answer's root, as backendCall returns it, and walks its siblings.
// Warnings without exactly one text node are passed over.
std::string engineNotices(const TiXmlElement* first) {
    std::string notices;
    for (const TiXmlElement* e = first; e; e = e->NextSiblingElement()) {
        std::string text;
        if (e->ValueStr() == "warning" && onlyElementText(e, text)) addMessageLine(notices, htmlText(text));
    }
    return notices;
}

void autoRefreshNote(std::string& out) {
    out += "<p style=\"text-align: center;\">";
    out += Messages::placeValue("web_selfupgrade_autorefresh1",
                                "<a href=\"/\">" + Messages::getMessage("web_selfupgrade_autorefresh2") + "</a>");
    out += Messages::getMessage("web_selfupgrade_autorefresh3");
    out += "</p>\n";
}

// Succeeds only with exactly one text node among the direct children; child elements are ignored.
// Text split by an element counts as two nodes and fails, and `text` then stays unchanged.
bool onlyElementText(const TiXmlElement* element, std::string& text) {
    const TiXmlText* found = nullptr;
    for (const TiXmlNode* node = element->FirstChild(); node; node = node->NextSibling()) {
        const TiXmlText* t = node->ToText();
        if (!t) continue;
        if (found) return false;
        found = t;
    }
    if (!found) return false;
    text = found->ValueStr();
    return true;
}

// Returns the first text found in the `description` children, moving on to the next one if a
// description has none. Null gives an empty string.
std::string elementDescription(const TiXmlElement* element) {
    if (!element) return std::string();
    for (const TiXmlElement* child = element->FirstChildElement("description"); child;
         child = child->NextSiblingElement("description"))
        for (const TiXmlNode* node = child->FirstChild(); node; node = node->NextSibling())
            if (const TiXmlText* text = node->ToText()) return text->Value();
    return std::string();
}

// A version that cannot be read makes both this and versionEqual false, so false here does not
// prove that `a` is lower or equal.
bool versionGreater(const std::string& a, const std::string& than) {
    try {
        return Version(a) > Version(than);
    } catch (const error&) {
        return false;
    }
}

bool versionEqual(const std::string& a, const std::string& b) {
    try {
        return Version(a) == Version(b);
    } catch (const error&) {
        return false;
    }
}

// The command is inserted without escaping, so it must be a plain constant. logRequest searches
// this text for the end of the command element, so the two have to change together.
std::string fixedRequestText(const char* command) {
    return std::string(xmlDeclaration) + "\n<request>  <command value=\"" + command + "\" /></request>";
}

std::string xmlRequestText(const TiXmlElement& request) {
    TiXmlPrinter printer;
    // Prints without indentation or line breaks, so no white space is added between the elements.
    printer.SetStreamPrinting();
    TiXmlDeclaration(xmlVersion, xmlEncoding, xmlStandalone).Accept(&printer);
    request.Accept(&printer);
    return printer.Str();
}

// One transport shared by the callers. Handing out the owning pointer itself lets a caller replace
// or empty it; sendBackendRequest creates a new one when it finds the slot empty.
std::unique_ptr<WebUiTransport>& backendTransport() {
    static std::unique_ptr<WebUiTransport> slot;
    return slot;
}

std::string sendBackendRequest(std::unique_ptr<WebUiTransport>& slot, const std::string& requestText) {
    if (!slot) slot.reset(new WebUiTransport(0));
    return slot->request(requestText);
}

// Makes the same checks as checkedRoot but reports a failed one through `errorText` instead of
// raising.
bool checkBackendAnswer(const std::string& answerText, std::string& errorText, std::string& status) {
    TiXmlDocument document;
    XmlReader().parse(document, answerText);
    const TiXmlElement* root = document.FirstChildElement();
    if (!root) {
        errorText = Messages::getMessage("web_err_pl_responce_no_root");
        return false;
    }
    if (std::strcmp(root->Value(), "vantrell") != 0) {
        errorText = Messages::getMessage("web_err_pl_responce_wrong_root");
        return false;
    }
    const char* value = root->Attribute("status");
    if (!value) {
        errorText = Messages::getMessage("web_err_pl_responce_no_status");
        return false;
    }
    status = value;
    // "bad_values" and "bad_page" pass as well, because backendCall handles them itself: one shows
    // the form again with a message, the other redirects.
    if (status == "ok" || status == "warning" || status == "bad_values" || status == "bad_page") return true;
    const char* message = root->Attribute("error_message");
    errorText = message ? message : "Unknown error occured in backend.";
    return false;
}

// The returned element belongs to `answer`, which must outlive its use. Null does not mean failure
// by itself: the status tells whether a redirect was written ("redirect", "bad_page") or the
// answer simply had no child element. Engine errors are raised.
TiXmlElement* backendCall(page_request* req, TiXmlDocument& answer, const std::string& requestText,
                          std::string& status, std::string& message, FormHandler formHandler) {
    const char* method = vnhttpd::page_get_env(req, "REQUEST_METHOD");
    std::string answerText;
    // For a posted form the handler talks to the engine and supplies the answer; `requestText` is
    // then not sent.
    if (formHandler && method && std::strcmp(method, "POST") == 0) {
        formHandler(req, answerText);
        std::string errorText;
        if (!checkBackendAnswer(answerText, errorText, status)) throw backendError(errorText);
        // Redirecting after an accepted form keeps a reload from posting it again. The status
        // "redirect" tells the caller that the answer is already written.
        if (status == "ok") {
            redirectToCurrentPage(req);
            status = "redirect";
            return nullptr;
        }
        if (status == "bad_values") message = Messages::getMessage("web_bad_fields_values");
    } else {
        // The answer always comes from the engine: no request value may stand in for it.
        answerText = sendBackendRequest(backendTransport(), requestText);
    }
    // A form answer that was not "ok" arrives here too and is parsed for the page, so the form can
    // be shown again from it.
    answer.Clear();
    XmlReader().parse(answer, answerText);
    TiXmlElement* root = checkedRoot(answer, status);
    if (status == "ok" || status == "warning" || status == "bad_values") return root->FirstChildElement();
    if (status == "error") {
        const char* text = root->Attribute("error_message");
        throw backendError(text ? text : "Unknown error occured in backend.");
    }
    if (status == "bad_page") redirectToCurrentPage(req);
    return nullptr;
}

// Turns a raised engine error into text the page can show. True can still come with a null
// element, so callers have to look at the status for a redirect already written.
bool pageBackendCall(page_request* req, TiXmlDocument& answer, const std::string& requestText,
                     FormHandler formHandler, TiXmlElement*& element, std::string& status, std::string& message,
                     std::string& errorText) {
    try {
        element = backendCall(req, answer, requestText, status, message, formHandler);
        return true;
    } catch (const error& e) {
        errorText = e.text();
        element = nullptr;
        status.clear();
        return false;
    }
}

const char* currentPageUrl() { return enginePage().url; }

EnginePage enginePage() {
    // The fallback for an engine that cannot be reached or gives an unusable answer: the summary
    // page, with no job.
    const EnginePage unknown = {defaultPageUrl, JobStand::none};
    std::string answerText;
    try {
        // Sends directly instead of through backendCall, whose "bad_page" branch redirects by way
        // of this function and could recurse.
        answerText = sendBackendRequest(backendTransport(), fixedRequestText("get_current_page"));
    } catch (const error&) {
        return unknown;
    }
    TiXmlDocument answer;
    XmlReader().parse(answer, answerText);
    const TiXmlElement* root = answer.FirstChildElement();
    if (!root || std::strcmp(root->Value(), "vantrell") != 0) return unknown;
    const char* status = root->Attribute("status");
    if (!status || std::strcmp(status, "ok") != 0) return unknown;
    const TiXmlElement* page = root->FirstChildElement("page");
    const char* id = page ? page->Attribute("id") : nullptr;
    if (!id) return unknown;
    for (const PageUrl& p : pageUrls) {
        if (std::strcmp(p.id, id) != 0) continue;
        // The engine shows the installation while it holds a job.
        if (std::strcmp(id, "installation") != 0) return {p.url, JobStand::none};
        // Neither "running" nor "ended", a missing attribute included, counts as a job whose end
        // was shown.
        const char* job = page->Attribute("job");
        if (job && std::strcmp(job, "running") == 0) return {p.url, JobStand::running};
        if (job && std::strcmp(job, "ended") == 0) return {p.url, JobStand::ended};
        return {p.url, JobStand::endShown};
    }
    return unknown;
}

void sendSetLocale(const char* localeName) {
    const std::string request = std::string(xmlDeclaration) +
                                "\n<request>  <command value=\"set_locale\" />  <locale name=\"" +
                                htmlText(localeName) + "\" /></request>";
    // The engine comes first: if the request raises, the messages on this side keep their old
    // locale as well.
    sendBackendRequest(backendTransport(), request);
    Messages::setLocale(localeName);
}
