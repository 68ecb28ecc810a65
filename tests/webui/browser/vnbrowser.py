"""Headless Chromium for the browser tests of the web pages.

Run with /usr/bin/python3: Debian's selenium is installed for the system's python only. The
driver is Debian's chromedriver, named here, so selenium never looks for one elsewhere.
"""

import contextlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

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


def start(accept_insecure_certs=True):
    """A new headless browser that keeps its console log. By default it takes any certificate:
    the program's own is trusted by no browser until an administrator imports it."""
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--window-size=1280,1024"):
        options.add_argument(argument)
    options.accept_insecure_certs = accept_insecure_certs
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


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
        yield driver
    finally:
        driver.quit()


def severe_messages(driver):
    """The browser console's errors since the last call (script errors among them)."""
    return [entry["message"] for entry in driver.get_log("browser") if entry["level"] == "SEVERE"]
