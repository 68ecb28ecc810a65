#include "SessionGate.h"

#include <openssl/crypto.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/utils.h"
#include "EmbeddedResources.h"
#include "PageBase.h"
#include "PendingPasswordCheck.h"
#include "WebSession.h"
#include "password_check.h"

using vnhttpd::page_get_env;
using vnhttpd::page_get_var;
using vnhttpd::page_printf;
using vnhttpd::page_request;
using vnhttpd::PAGE_LAST;

namespace {

const char* const tooManySessions = "Too many sessions.";

std::string requestPath(page_request* req) {
    const char* uri = page_get_env(req, "REQUEST_URI");
    return uri ? uri : "";
}

bool isMethod(page_request* req, const char* name) {
    const char* method = page_get_env(req, "REQUEST_METHOD");
    return method && std::strcmp(method, name) == 0;
}

bool isPost(page_request* req) { return isMethod(req, "POST"); }

// Variable `name` of `text` (a query or form body), at most size - 1 bytes; "" when absent.
std::string variable(const char* name, const char* text, int length, size_t size) {
    std::vector<char> value(size, '\0');
    if (text) page_get_var(name, text, length, value.data(), static_cast<int>(size));
    return value.data();
}

std::string trimmedVariable(const char* name, const char* text, int length, size_t size) {
    std::vector<char> value(size, '\0');
    if (text) page_get_var(name, text, length, value.data(), static_cast<int>(size));
    trimSpaces(value.data());
    return value.data();
}

bool sameSecret(const std::string& given, const std::string& kept) {
    return given.size() == kept.size() && CRYPTO_memcmp(given.data(), kept.data(), kept.size()) == 0;
}

// A login makes the session the only active one under a fresh id: an id known before the
// login may have been planted by someone else.
WebSession& logIn(WebSession& session) {
    WebSession& fresh = reissueSession(session);
    activateSession(fresh);
    return fresh;
}

void writeLoginHead(page_request* req, WebSession& session) {
    page_printf(req, "HTTP/1.1 200 OK\r\n");
    page_printf(req, "Content-Type: text/html\r\n");
    page_printf(req, "%s", sessionCookieLine(session.variables["sessionID"]).c_str());
    page_printf(req, "%s", pageSafetyHeaders().c_str());
    page_printf(req, "\r\n\r\n");
}

void expandLoginTemplate(page_request* req, const char* name, const PageVariables& variables) {
    const EmbeddedResource* page = findEmbeddedResource(name);
    if (page) expandTemplate(req, reinterpret_cast<const char*>(page->bytes), page->length, variables);
}

// The request header `name` itself; page_get_header also takes a longer name that begins
// with it, whose value then does not follow ": ".
const char* exactHeader(page_request* req, const char* name) {
    const char* value = vnhttpd::page_get_header(req, name);
    return value && value[-2] == ':' && value[-1] == ' ' ? value : nullptr;
}

// "scheme://host[:port]" of a URL, lower-cased, without the scheme's default port; "" when
// the text names no origin (as "null" does).
std::string originOf(std::string url) {
    const size_t mark = url.find("://");
    if (mark == std::string::npos || mark == 0) return std::string();
    toLower(url);
    const std::string scheme = url.substr(0, mark);
    std::string authority = url.substr(mark + 3, url.find_first_of("/?#", mark + 3) - (mark + 3));
    const size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    if (authority.empty()) return std::string();
    const std::string defaultPort = scheme == "http" ? ":80" : scheme == "https" ? ":443" : "";
    if (!defaultPort.empty() && authority.size() > defaultPort.size() &&
        authority.compare(authority.size() - defaultPort.size(), defaultPort.size(), defaultPort) == 0)
        authority.erase(authority.size() - defaultPort.size());
    return scheme + "://" + authority;
}

// Whether the request comes from a page of this server or from an address typed into the
// browser. Where the browser sends fetch metadata they tell; otherwise it names the page's
// origin (or, without it, the page), which must be this server: the scheme it serves the
// request with, and the host and port the request names in "Host". SameSite cookies do not
// tell another port or scheme of the same host apart. A request that names none of these
// (not from a browser, or from one that tells nothing) is taken as before.
bool fromHere(page_request* req) {
    if (const char* site = exactHeader(req, "Sec-Fetch-Site"))
        return std::strcmp(site, "same-origin") == 0 || std::strcmp(site, "none") == 0;
    const char* origin = exactHeader(req, "Origin");
    const char* source = origin ? origin : exactHeader(req, "Referer");
    if (!source) return true;
    const std::string claimed = originOf(source);
    const char* host = exactHeader(req, "Host");
    if (claimed.empty() || !host || !*host) return false;
    const char* scheme = page_get_env(req, "HTTPS") ? "https://" : "http://";
    return claimed == originOf(scheme + std::string(host));
}

// The answer to a posted login form once its check is decided.
void answerLogin(page_request* req, WebSession& session, bool accepted, const std::string& login,
                 const std::string& chosenLocale) {
    if (accepted) {
        // Without a chosen language the current one stays.
        if (!chosenLocale.empty()) sendSetLocale(chosenLocale.c_str());
        currentSession = &logIn(session);
        setRequestCarriedToken(true);
        writeLoginHead(req, *currentSession);
        refreshPage(req);
        return;
    }

    writeLoginHead(req, session);
    PageVariables variables;
    languageSelector(variables["language_selector"], true);
    // The password is never written back into the page.
    variables["current_login"] = htmlText(login);
    variables["current_password"] = "";
    if (chosenLocale.empty() || languageEntry(chosenLocale) == languageEntry(Messages::getLocale())) {
        expandLoginTemplate(req, "templates/login_error.xhtml", variables);
    } else {
        // The drop-down sent the form to change the language: the engine hears of it with a
        // successful login.
        Messages::setLocale(chosenLocale);
        languageSelector(variables["language_selector"], true);
        expandLoginTemplate(req, "templates/login.xhtml", variables);
    }
    req->flags |= PAGE_LAST;
}

// The request states of logins whose password check runs: the gate finds its own state among
// whatever a page may keep.
typedef std::shared_ptr<PendingPasswordCheck> CheckHolder;
std::set<void*>& pendingChecks() {
    static std::set<void*> pending;
    return pending;
}

bool isPendingCheck(void* state) { return state && pendingChecks().count(state); }

// A login whose password check was started earlier: nothing until it is done, then the answer.
void continueLogin(page_request* req) {
    CheckHolder* holder = static_cast<CheckHolder*>(req->state);
    const CheckHolder check = *holder;
    const bool closing = (req->flags & vnhttpd::PAGE_CLOSING) != 0;
    if (!closing && !check->done()) {
        req->flags |= vnhttpd::PAGE_AWAIT_WAKE;
        return;
    }
    pendingChecks().erase(holder);
    delete holder;
    req->state = nullptr;
    if (closing) {
        check->abandon();
        return;
    }
    const bool accepted = check->accepted();
    // Other requests were served meanwhile: the session is looked up again (it may even have
    // made room for others).
    auto found = sessionTable().find(check->sessionId);
    if (found != sessionTable().end()) {
        currentSession = &found->second;
    } else if (createSession(currentSession) != 0) {
        internalErrorPage(req, tooManySessions);
        return;
    }
    answerLogin(req, *currentSession, accepted, check->login, check->chosenLocale);
}

// The query variable "locale", at most 19 bytes; "" when there is none.
std::string localeParameter(page_request* req) {
    const char* query = page_get_env(req, "QUERY_STRING");
    return query ? variable("locale", query, static_cast<int>(std::strlen(query)), 20) : std::string();
}

// Whether the page the gate let through may only look (see requestLooksOnly).
bool looksOnly = false;

// A posted form (the login form too) from another site is answered with a redirect to the
// current page, and goes no further; false for one from here.
bool refusedPost(page_request* req) {
    if (fromHere(req)) return false;
    Log(2) << "Refused a form posted from another site to " << Log::escapedName(requestPath(req)) << "\n";
    redirectToCurrentPage(req);
    return true;
}

// Whether the request carries the session's value: the query's variable "token", or a posted
// form's.
bool carriesToken(page_request* req) {
    const std::string& kept = sessionToken();
    if (kept.empty()) return false;
    const char* query = page_get_env(req, "QUERY_STRING");
    std::string given = query ? variable("token", query, static_cast<int>(std::strlen(query)), 64) : std::string();
    if (given.empty() && isPost(req) && req->in_buf)
        given = variable("token", req->in_buf, req->in_len, 64);
    return !given.empty() && sameSecret(given, kept);
}

// "+" and "%XX" of a query's name or value decoded.
std::string formDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The heading of the page that an address of the wizard opens, for the pages that only the
// session's value lets change something; "" for any other address.
std::string pageHeading(const std::string& path) {
    struct Heading {
        const char* path;
        const char* key;
    };
    static const Heading headings[] = {
        {"/install_progress.html", "web_progress_page"},
        {"/summary.html", "web_summary_page"},
        {"/iup.html", "web_short_or_intro"},
        {"/select_components.html", "web_short_or_intro"},
        {"/cp.html", "web_short_or_intro"},
        {"/update_components.html", "web_update_components_intro"},
        {"/add_components.html", "web_add_components_intro"},
    };
    for (const Heading& h : headings)
        if (path == h.path) return Messages::getMessage(h.key);
    return std::string();
}

// What the one click of the page that asks once does.
struct AskedClick {
    enum Kind { stop, clear, language, goTo };
    Kind kind;
    // goTo: the page the browser ends up at.
    std::string url;
};

// The click for the address `path` (with a "locale" that changes the language, or not) while
// the engine stands at `engine`: it stops or clears only where there is that to do, and
// otherwise goes on to where the engine then sends the browser.
AskedClick askedClick(const std::string& path, bool languageChange, const EnginePage& engine) {
    const char* const progress = "/install_progress.html";
    const JobStand job = engine.job;
    const auto goTo = [](const std::string& url) { return AskedClick{AskedClick::goTo, url}; };
    if (path == "/cancel.html") {
        if (job == JobStand::running) return {AskedClick::stop, std::string()};
        // Nothing to stop: without a job the engine sends the browser to its current page, after
        // one the stop's answer leads on to the release list.
        if (job == JobStand::none) return goTo(engine.url);
        return goTo(job == JobStand::ended ? progress : "/summary.html");
    }
    // A job's page stays until the release list has ended it.
    if (path == "/clear.html")
        return job == JobStand::none ? AskedClick{AskedClick::clear, std::string()} : goTo(progress);
    if (languageChange) return {AskedClick::language, std::string()};
    bool toProgress = false;
    if (path == "/summary.html" || path == "/iup.html")
        // The release list shows an ended installation once more, then ends its job.
        toProgress = job == JobStand::running || job == JobStand::ended;
    else if (path == "/select_components.html" || path == "/cp.html")
        toProgress = job == JobStand::running;
    else if (path == "/update_components.html" || path == "/add_components.html")
        toProgress = job != JobStand::none;
    return goTo(toProgress ? progress : path);
}

// The words of the click: the stop or the clear, the language its "locale" names, or the page
// it goes on to.
std::string askedAction(const AskedClick& click, const std::string& locale) {
    switch (click.kind) {
        case AskedClick::stop: return Messages::getMessage("web_ask_once_stop");
        case AskedClick::clear: return Messages::getMessage("web_ask_once_clear");
        case AskedClick::language: {
            const std::string entry = languageEntry(locale);
            std::string name = locale;
            for (const auto& language : Messages::getLanguages())
                if (language.first == entry) name = language.second;
            return Messages::placeValue("web_ask_once_language", htmlText(name));
        }
        case AskedClick::goTo: break;
    }
    const std::string heading = pageHeading(click.url);
    if (!heading.empty()) return Messages::placeValue("web_ask_once_go_to", heading);
    return Messages::getMessage("web_ask_once_go_on");
}

// The answer to an address that would change the wizard but came without the session's value:
// typed into the browser, or sent by another site's page (which cannot read this answer). It
// changes nothing; its button asks for the same address again, carrying the value, so that one
// click of the administrator's does what the typed address asked for.
void askOncePage(page_request* req) {
    const std::string path = requestPath(req);
    const char* query = page_get_env(req, "QUERY_STRING");
    std::string shown = path;
    std::string fields;
    if (query && *query) {
        shown += std::string("?") + query;
        const std::string text = query;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('&', start);
            if (end == std::string::npos) end = text.size();
            const std::string pair = text.substr(start, end - start);
            const size_t equals = pair.find('=');
            const std::string name = formDecoded(pair.substr(0, equals));
            const std::string value = equals == std::string::npos ? std::string() : formDecoded(pair.substr(equals + 1));
            if (!name.empty() && name != "token")
                fields += "<input type=\"hidden\" name=\"" + htmlText(name) + "\" value=\"" + htmlText(value) + "\" />\n";
            start = end + 1;
        }
    }
    fields += "<input type=\"hidden\" name=\"token\" value=\"" + sessionToken() + "\" />\n";
    Log(2) << "Asked before going on with " << Log::escapedName(path)
           << ": the request did not carry the session's value\n";

    page_printf(req, "HTTP/1.1 200 OK\r\n");
    page_printf(req, "Content-Type: text/html\r\n");
    page_printf(req, "Cache-Control: no-store\r\n");
    page_printf(req, "%s", pageSafetyHeaders().c_str());
    page_printf(req, "\r\n");
    PageVariables v;
    v["address"] = htmlText(shown);
    v["action"] = htmlText(path);
    v["fields"] = fields;
    // Catalogue texts are markup, as in every template.
    const std::string locale = localeParameter(req);
    v["button"] = askedAction(askedClick(path, !locale.empty(), enginePage()), locale);
    const std::string page =
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n"
        "<link rel=\"stylesheet\" type=\"text/css\" href=\"/css/style.css\" />\n"
        "<title>{web_caption}</title>\n</head>\n<body>\n<div id=\"page\">\n"
        "<div id=\"header\">\n<h1>{web_short_intro}</h1>\n</div>\n<div class=\"wrapper\">\n"
        "<div class=\"msg-warning\" id=\"ask_once\"><p>{web_ask_once_address}</p>\n"
        "<p><strong id=\"asked_address\">{@address}</strong></p>\n<p id=\"ask_once_why\">{web_ask_once_why}</p>\n"
        "<p>{web_ask_once_only_yours}</p></div>\n"
        "<form action=\"{@action}\" method=\"get\">\n{@fields}"
        "<div class=\"button-container simple\">\n"
        "<button type=\"submit\" id=\"go_on\"><span>{@button}</span></button>\n</div>\n</form>\n"
        "<p><a href=\"/\" id=\"go_back\">{web_ask_once_back}</a></p>\n"
        "</div>\n</div>\n</body>\n</html>\n";
    expandTemplate(req, page.data(), page.size(), v);
    req->flags |= PAGE_LAST;
}

// Whether a logged-in request may go on to its page; otherwise it has been answered. A page of
// another site may hold the address of a page of ours, as a link, a picture or a form, and the
// browser sends our cookie with it, over plain HTTP often without saying where it comes from:
// what changes the wizard goes on only with the session's value, which only our own pages hold.
bool mayAct(page_request* req, PageUse use) {
    const bool carried = carriesToken(req);
    if (isPost(req)) {
        if (refusedPost(req)) return false;
        if (carried) {
            setRequestCarriedToken(true);
            return true;
        }
        Log(2) << "Refused a form posted to " << Log::escapedName(requestPath(req))
               << " without the session's value\n";
        redirectToCurrentPage(req);
        return false;
    }
    const std::string path = requestPath(req);
    const bool head = isMethod(req, "HEAD");
    const bool here = !head && fromHere(req);
    if (here && carried) {
        setRequestCarriedToken(true);
        return true;
    }
    const bool localeChange = !localeParameter(req).empty();
    if (!localeChange && use == PageUse::reads) return true;
    // Where a refusal sends the browser: it is shown, as a refusal of it would send the browser
    // there for ever, but it only looks.
    if (!localeChange && (use == PageUse::follows || path == currentPageUrl())) {
        looksOnly = true;
        return true;
    }
    if (here) {
        askOncePage(req);
        return false;
    }
    // One piece: an empty one would stand in the log as a text of its own.
    const std::string refused = head ? "Refused a HEAD request to " + Log::escapedName(path)
                                     : "Refused a request to " + Log::escapedName(path) + " from another site";
    Log(2) << refused << ": it would change the wizard\n";
    redirectToCurrentPage(req);
    return false;
}

}  // namespace

std::string& keptWebSecret() {
    static std::string secret;
    return secret;
}

void applyLocaleParameter(page_request* req) {
    const std::string locale = localeParameter(req);
    if (!locale.empty()) sendSetLocale(locale.c_str());
}

bool loginBySecret(WebSession* session, const char* queryString, page_request* req) {
    std::string& kept = keptWebSecret();
    if (kept.empty() || !queryString || !session) return false;
    const std::string given = variable("secret", queryString, static_cast<int>(std::strlen(queryString)), 256);
    if (given.empty() || !sameSecret(given, kept)) return false;
    OPENSSL_cleanse(&kept[0], kept.size());
    kept.clear();
    currentSession = &logIn(*session);
    setRequestCarriedToken(true);
    redirectWithCookie(req, *currentSession);
    return true;
}

void loginPage(page_request* req, WebSession* session) {
    if (!isPost(req)) {
        PageVariables variables;
        languageSelector(variables["language_selector"], true);
        variables["current_login"] = htmlText(currentUserName());
        writeLoginHead(req, *session);
        expandLoginTemplate(req, "templates/login.xhtml", variables);
        req->flags |= PAGE_LAST;
        return;
    }

    const char* body = req->in_buf;
    const int length = req->in_len;
    const std::string chosenLocale = trimmedVariable("login_locale", body, length, 20);
    const std::string login = trimmedVariable("login", body, length, 256);
    // As long as the body: a password is taken whole, blanks included.
    std::vector<char> typed(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    if (body) page_get_var("password", body, length, typed.data(), static_cast<int>(typed.size()));
    req->in_used = req->in_len;
    std::string password = typed.data();
    OPENSSL_cleanse(typed.data(), typed.size());

    // PAM is asked only for the running user's name, and not once the client's address has
    // used up its guesses (the login is then refused as a wrong one).
    if (!login.empty() && isCurrentUser(login.c_str())) {
        const CheckHolder check = PendingPasswordCheck::start(req, login, password);
        if (check) {
            check->sessionId = session->variables["sessionID"];
            check->chosenLocale = chosenLocale;
            CheckHolder* holder = new CheckHolder(check);
            pendingChecks().insert(holder);
            req->state = holder;
            continueLogin(req);
            return;
        }
    }
    if (!password.empty()) OPENSSL_cleanse(&password[0], password.size());
    answerLogin(req, *session, false, login, chosenLocale);
}

bool requestLooksOnly() { return looksOnly; }

bool sessionGate(page_request* req, PageUse use) {
    looksOnly = false;
    setRequestCarriedToken(false);
    if (isPendingCheck(req->state)) {
        continueLogin(req);
        return false;
    }
    if (isPost(req) && (req->flags & vnhttpd::PAGE_MORE_INPUT)) return false;
    const unsigned result = checkSession(vnhttpd::page_get_header(req, "Cookie"), currentSession);
    switch (result) {
        case 0:
            if (!mayAct(req, use)) return false;
            applyLocaleParameter(req);
            return true;
        case 2:
        case 4:
            if (createSession(currentSession) != 0) {
                internalErrorPage(req, tooManySessions);
                return false;
            }
            break;
        case 1:
        case 3:
            break;
        case 5:
            internalErrorPage(req, tooManySessions);
            return false;
        case 6:
            redirectWithCookie(req, *currentSession);
            return false;
        default:
            internalErrorPage(req, "Undefined result from checkSession() function.");
            return false;
    }
    // A HEAD request (a link checker's look at the address) leaves the secret to the browser.
    if (!isMethod(req, "HEAD") && loginBySecret(currentSession, page_get_env(req, "QUERY_STRING"), req))
        applyLocaleParameter(req);
    // Another site's post would spend the address's guesses, which the administrator's own
    // login from that browser then lacks.
    else if (!(isPost(req) && refusedPost(req)))
        loginPage(req, currentSession);
    return false;
}
