"""Headless Chromium for the browser tests of the web pages.

Run with /usr/bin/python3: Debian's selenium is installed for the system's python only. The
driver is Debian's chromedriver, named here, so selenium never looks for one elsewhere.
"""

import contextlib
import http.client
import http.server
import os
import re
import ssl
import sys
import threading
import time
import urllib.parse

from selenium import webdriver
from selenium.common.exceptions import (InvalidSessionIdException, JavascriptException, NoSuchElementException,
                                        NoSuchWindowException, StaleElementReferenceException, TimeoutException,
                                        WebDriverException)
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

# A script for Page.addScriptToEvaluateOnNewDocument: records in window.__changes every change
# of an element's width attribute or display style ("id width=40%", "id style=block") from the
# start, before the page's own scripts run, so states that pass between two looks are seen too.
CHANGE_RECORDER = """
window.__changes = [];
document.addEventListener('DOMContentLoaded', function () {
    new MutationObserver(function (records) {
        records.forEach(function (r) {
            if (!r.target.id) return;
            var value = r.attributeName == 'width' ? r.target.getAttribute('width') : r.target.style.display;
            var entry = r.target.id + ' ' + r.attributeName + '=' + value;
            if (window.__changes[window.__changes.length - 1] != entry) window.__changes.push(entry);
        });
    }).observe(document.body, {attributes: true, subtree: true, attributeFilter: ['width', 'style']});
});
"""


# The exit status of a script whose browser failed (not its page): gone, crashed, its session
# lost, or never started.
BROWSER_FAILED = 3

# What the driver says when the browser behind a session is no longer there.
BROWSER_GONE = ("chrome not reachable", "session deleted", "no such session", "tab crashed", "page crash",
                "disconnected:", "unable to receive message from renderer", "cannot connect to chrome",
                "devtoolsactiveport", "chrome failed to start")


def browser_gone(problem):
    """Whether `problem` (an exception) says that the browser itself failed, not the page: the
    session or window gone, the browser crashed, or the driver no longer answering."""
    if isinstance(problem, (InvalidSessionIdException, NoSuchWindowException, ConnectionError,
                            http.client.HTTPException)):
        return True
    # urllib3's errors when the driver process is gone.
    if type(problem).__module__.startswith("urllib3"):
        return True
    return isinstance(problem, WebDriverException) and any(
        sign in str(problem.msg or "").lower() for sign in BROWSER_GONE)


# What the driver says when a look meets a document that is being replaced (an element of the old
# one, a script context that went with it).
DOCUMENT_REPLACED = ("does not belong to the document", "document unloaded", "cannot find context with specified id",
                     "execution context was destroyed", "no such execution context", "frame was detached",
                     "inspected target navigated or closed")


def in_passing(problem):
    """Whether `problem` belongs to a page that is changing under a look, which a later look may
    not meet: an element not there yet or replaced, a script run or an element read while its
    document is replaced, a renderer that did not answer in time on a loaded machine."""
    if browser_gone(problem):
        return False
    if isinstance(problem, (NoSuchElementException, StaleElementReferenceException, JavascriptException,
                            TimeoutException)):
        return True
    return isinstance(problem, WebDriverException) and any(
        sign in str(problem.msg or "").lower() for sign in DOCUMENT_REPLACED)


def describe(problem):
    """One line naming an exception: its kind and its first line."""
    text = str(getattr(problem, "msg", None) or problem).strip().split("\n")[0]
    return "%s: %s" % (type(problem).__name__, text) if text else type(problem).__name__


class BrowserFailed(Exception):
    """The browser failed under the script: its failure says nothing about the pages."""


class WaitFailed(Exception):
    """A wait that ended without its condition; the text says what it met."""


def where(driver):
    """The address the browser shows, for a failure's message."""
    try:
        return driver.current_url
    except Exception as problem:
        if browser_gone(problem):
            raise BrowserFailed(describe(problem))
        return "an address the browser did not give: " + describe(problem)


def until(driver, condition, what, seconds, poll=0.2):
    """The first true value of condition(driver) within `seconds`. A look that meets a page in
    passing (in_passing) is tried again; WaitFailed names what the wait met: the last such error
    when the time is up, or at once any other error of the page. BrowserFailed when the browser
    itself failed."""
    end = time.monotonic() + seconds
    last = None
    while True:
        try:
            value = condition(driver)
            if value:
                return value
        except Exception as problem:
            if browser_gone(problem):
                raise BrowserFailed("waiting for %s: %s" % (what, describe(problem)))
            if not in_passing(problem):
                raise WaitFailed("waiting for %s: %s (at %s)" % (what, describe(problem), where(driver)))
            last = problem
        if time.monotonic() >= end:
            break
        time.sleep(poll)
    raise WaitFailed("no %s within %d s (at %s)%s" % (what, seconds, where(driver),
                                                      "; last look: " + describe(last) if last else ""))


def frame_document(frame):
    """A condition for until(): what the frame with the id FRAME holds once its document has
    loaded, "refused" for the browser's error page, else the document's address."""

    def loaded(driver):
        driver.switch_to.default_content()
        driver.switch_to.frame(driver.find_element(By.ID, frame))
        try:
            state = driver.execute_script("return [document.readyState, document.URL]")
        finally:
            driver.switch_to.default_content()
        if state[0] != "complete" or state[1] == "about:blank":
            return None
        return "refused" if state[1].startswith("chrome-error:") else state[1]

    return loaded


def report_browser_failure(kind, problem, trace):
    """An uncaught exception that comes from the browser is said to be the browser's; the script
    then ends with BROWSER_FAILED."""
    if isinstance(problem, BrowserFailed) or browser_gone(problem):
        sys.__excepthook__(kind, problem, trace)
        print("browser failed (not the page): %s" % (problem if isinstance(problem, BrowserFailed)
                                                     else describe(problem)), file=sys.stderr, flush=True)
        sys.stdout.flush()
        os._exit(BROWSER_FAILED)
    sys.__excepthook__(kind, problem, trace)


sys.excepthook = report_browser_failure


def start(accept_insecure_certs=True):
    """A new headless browser that keeps its console log. By default it takes any certificate:
    the program's own is trusted by no browser until an administrator imports it. A start that
    fails (the driver or the browser too slow to come up on a loaded machine) is tried again
    twice; BrowserFailed when none comes up."""
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    # No page is kept for the way back once the browser has left it (the scripts never go
    # back), nor a new frame host made for each page: a fifth of the processor time of a
    # script that opens a hundred pages.
    for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--window-size=1280,1024",
                     "--disable-features=BackForwardCache,RenderDocument"):
        options.add_argument(argument)
    options.accept_insecure_certs = accept_insecure_certs
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    failures = []
    for _ in range(3):
        try:
            driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
            carry_token(driver)
            return driver
        except (WebDriverException, ConnectionError, http.client.HTTPException) as problem:
            failures.append(describe(problem))
            time.sleep(1)
    raise BrowserFailed("the browser did not start: " + "; ".join(failures))


# The session's value that the wizard's links and forms carry: in the address or a form of the
# page the browser shows.
SHOWN_TOKEN = ("var m = /[?&]token=([a-z]+)/.exec(location.search); if (m) return m[1];"
               " var e = document.querySelector('input[name=token]'); return e ? e.value : null;")


def carry_token(driver, token=None, base_url=None):
    """Lets the wizard's pages that a script opens by address (driver.get) carry the session's
    value, as the wizard's own links and forms do: the scripts stand for the administrator's
    clicks. The value is TOKEN for the pages at BASE_URL, otherwise the one the page shown
    carries, for pages of its origin. An address that names a value of its own keeps it.
    driver.typed_get opens an address as typed, without a value."""
    plain_get = getattr(driver, "typed_get", driver.get)

    def get(url):
        origin = base_url
        value = token
        if not value:
            try:
                shown = urllib.parse.urlsplit(driver.current_url)
                origin = "%s://%s" % (shown.scheme, shown.netloc)
                value = driver.execute_script(SHOWN_TOKEN) if shown.scheme in ("http", "https") else None
            except WebDriverException:
                value = None
        if value and origin and url.startswith(origin + "/") and not re.search(r"[?&]token=", url):
            path = url[len(origin):].split("?")[0]
            if path == "/" or path.endswith(".html"):
                url += ("&" if "?" in url else "?") + "token=" + value
        plain_get(url)

    driver.typed_get = plain_get
    driver.get = get


@contextlib.contextmanager
def session(base_url, session_id=None):
    """A browser on base_url ("http://127.0.0.1:8447"), logged in with the session cookie
    when one is given; quits at the end."""
    driver = start()
    try:
        if session_id:
            # A cookie can only be set for the site the browser is on.
            driver.get(base_url + "/css/style.css")
            driver.add_cookie({"name": "sessionID", "value": session_id, "path": "/"})
            token = os.environ.get("VN_WIZARD_TOKEN")
            if token:
                carry_token(driver, token, base_url)
        yield driver
    except BaseException:
        quit_quietly(driver)
        raise
    driver.quit()


def quit_quietly(driver):
    """Ends the browser after a failure, which a browser already gone must not hide."""
    try:
        driver.quit()
    except Exception as problem:
        print("could not end the browser: %s" % describe(problem), file=sys.stderr)


def forget(driver, base):
    """Leaves the browser as a fresh one would meet the program at BASE: no cookie, cached answer
    or stored data of an earlier visit, and no console message of it. Cheaper than a new browser,
    whose start costs more than a page."""
    driver.get("about:blank")
    driver.execute_cdp_cmd("Network.clearBrowserCookies", {})
    driver.execute_cdp_cmd("Network.clearBrowserCache", {})
    driver.execute_cdp_cmd("Storage.clearDataForOrigin", {"origin": base, "storageTypes": "all"})
    severe_messages(driver)


def severe_messages(driver):
    """The browser console's errors since the last call (script errors among them)."""
    return [entry["message"] for entry in driver.get_log("browser") if entry["level"] == "SEVERE"]


@contextlib.contextmanager
def one_page_server(page, pem=None):
    """A server on a free port of 127.0.0.1 that answers every GET with the HTML `page`: plain
    HTTP, or HTTPS with the key and certificate of the PEM file `pem`. Yields its port."""
    body = page.encode("utf-8")

    class Page(http.server.BaseHTTPRequestHandler):
        # A connection the browser opens ahead and never uses ends its thread.
        timeout = 5

        def do_GET(self):
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *arguments):
            pass

    class Server(http.server.ThreadingHTTPServer):
        block_on_close = False

    server = Server(("127.0.0.1", 0), Page)
    if pem:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(pem)
        # The handshake in the connection's thread: one the browser never completes keeps no
        # other connection waiting.
        server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()
