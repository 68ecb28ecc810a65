#!/usr/bin/python3
"""An installation followed from every page of the administrator's, in headless Chromium
against the real program.

follow_install.py BASE PASSWORD SHOTS PRODUCT STARTED HOLD RELEASE
    BASE is the address the program announces, without its last "/" ("http://HOST:8447" or
    "https://HOST:8447"). Logs in, installs PRODUCT as offered (no component page, no settings)
    and, once the file STARTED exists (the package's script works, held by the file HOLD),
    opens the progress page in more ways than the wizard's own tab: the tab's address in a
    second tab, "/" typed into a third, the page's address as a bookmark holds it (without the
    session's value) in a fourth, a page on another port of the same host that opens the
    progress page in a window of its own by a link with rel="noreferrer", and a browser opened
    again (a second browser with the session's cookie, as one that restores its session keeps
    it) on "/". Then HOLD goes and RELEASE is created, which lets the script end, and the
    script waits until every page shows the end (one bound for all of them). Last, the
    progress page loaded anew shows the whole output.

Prints for each page: how its product row moved ("ROW: from NOTE to NOTE", the shown notes of
the row when the page was opened and at the end), its OK button ("PAGE OK button: block" or
"none"), and the output lines it holds of the whole ("PAGE lines: N of M"); for the window of
the other port, how many of its feed requests named no place in the log. Saves a screenshot per
step (see web_wizard.py).
"""

import os
import subprocess
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.by import By  # noqa: E402

import vnbrowser  # noqa: E402
import web_wizard  # noqa: E402
from stopped_install import PLACELESS_FEED_REQUESTS, install_as_offered  # noqa: E402
from web_wizard import INSTALL_WAIT, WAIT, report  # noqa: E402

# The page of another service of the host: a link that opens the wizard's progress page in a
# window of its own, telling it nothing of where it comes from.
OTHER_PAGE = """<!DOCTYPE html>
<html><head><title>other service</title></head><body>
<a id="progress" href="%s/install_progress.html" target="_blank" rel="noreferrer">progress</a>
</body></html>
"""

# The output the progress page holds, as text.
CONSOLE_TEXT = "var c = document.getElementById('console_content'); return c ? c.textContent : null;"

# The notes of a product's row, in the order the page lists them.
NOTES = ("waiting", "inprogress", "progress", "ok", "error")


def lines(text):
    """The lines of the output, each with its blanks as one (the first render and the feed's
    parts write a line's leading blanks each its own way)."""
    return [" ".join(line.split()) for line in (text or "").split("\n") if line.strip()]


class Page:
    """One page that shows the progress: a window of a browser."""

    def __init__(self, name, driver, handle):
        self.name = name
        self.driver = driver
        self.handle = handle
        self.first = None

    def look(self, script, *arguments):
        self.driver.switch_to.window(self.handle)
        return self.driver.execute_script(script, *arguments)

    def row(self, product):
        """The notes of PRODUCT's row that the page shows, by name; "" when none is."""
        shown = self.look("var notes = arguments[0], product = arguments[1]; return notes.filter(function (n) {"
                          " var e = document.getElementById(product + '_' + n);"
                          " return e && e.style.display != 'none'; });", NOTES, product)
        return " ".join(shown)

    def ok_button(self):
        return self.look("var e = document.getElementById('successor'); return e ? e.style.display : null;")

    def ended(self, product):
        return self.ok_button() == "block" and self.row(product) == "ok"


def path_of(driver):
    return urllib.parse.urlsplit(driver.current_url).path


def open_in_new_tab(wizard, driver, address, typed=True):
    """A new tab of `driver` on `address` (typed: without the session's value), once it shows
    the progress page; its handle."""
    driver.switch_to.new_window("tab")
    (driver.typed_get if typed else driver.get)(address)
    wizard.wait(lambda d: path_of(d) == "/install_progress.html" and
                d.execute_script("return document.readyState") == "complete", "the progress page in a new tab")
    return driver.current_window_handle


def main():
    base, password, shots, product, started, hold, release = sys.argv[1:8]
    host = urllib.parse.urlsplit(base).hostname
    scheme = urllib.parse.urlsplit(base).scheme
    with web_wizard.browser(base, shots) as wizard:
        driver = wizard.driver
        install_as_offered(wizard, password, product, started, 71)
        pages = [Page("wizard's tab", driver, driver.current_window_handle)]
        tab_address = driver.current_url

        wizard.begin("75-other-ways")
        # The tab's address, as a second tab of the same browser opens it.
        pages.append(Page("second tab", driver, open_in_new_tab(wizard, driver, tab_address)))
        pages.append(Page("typed /", driver, open_in_new_tab(wizard, driver, base + "/")))
        pages.append(Page("bookmark", driver, open_in_new_tab(wizard, driver, base + "/install_progress.html")))
        wizard.shot()

        # Another service on another port of the same host, of the same scheme.
        wizard.begin("76-other-port")
        pem = None
        if scheme == "https":
            pem = os.path.join(shots, "other-service.pem")
            subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                            "-subj", "/CN=" + host, "-keyout", pem, "-out", pem],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with vnbrowser.one_page_server(OTHER_PAGE % base, pem) as port:
            driver.switch_to.new_window("tab")
            driver.typed_get("%s://%s:%d/" % (scheme, host, port))
            wizard.wait(lambda d: d.find_elements(By.ID, "progress"), "the other service's page")
            before = set(driver.window_handles)
            driver.find_element(By.ID, "progress").click()
            popup = wizard.wait(lambda d: [h for h in d.window_handles if h not in before], "the window it opens")[0]
            driver.switch_to.window(popup)
            wizard.wait_for_path("/install_progress.html")
            wizard.shot()
            pages.append(Page("other port's window", driver, popup))

            # The browser opened again: its restored session cookie, and the address the program
            # names.
            wizard.begin("77-browser-again")
            again = vnbrowser.start()
            try:
                again.get(base + "/css/style.css")
                again.add_cookie({"name": "sessionID", "value": driver.get_cookie("sessionID")["value"], "path": "/"})
                again.get(base + "/")
                vnbrowser.until(again, lambda d: path_of(d) == "/install_progress.html" and
                                d.execute_script("return document.readyState") == "complete",
                                "the progress page in the browser opened again", WAIT)
                pages.append(Page("browser opened again", again, again.current_window_handle))

                for page in pages:
                    page.first = page.row(product)

                wizard.begin("78-released")
                os.remove(hold)
                with open(release, "w"):
                    pass
                # The wizard's own tab follows to the end; the others then have one bound in all.
                wizard.wait(lambda d: pages[0].ended(product), "the end on the wizard's tab", INSTALL_WAIT)
                try:
                    vnbrowser.until(driver, lambda d: all(page.ended(product) for page in pages),
                                    "the end on every page", WAIT)
                except vnbrowser.WaitFailed as problem:
                    report("not every page shows the end", problem)

                # The whole output, as the page loaded anew shows it.
                wizard.begin("79-progress-anew")
                whole = Page("anew", driver, open_in_new_tab(wizard, driver, tab_address))
                whole_lines = lines(whole.look(CONSOLE_TEXT))
                wizard.shot()
                for page in pages:
                    shown = lines(page.look(CONSOLE_TEXT))
                    report(page.name + " row", "from %s to %s" % (page.first or "none", page.row(product) or "none"))
                    report(page.name + " OK button", page.ok_button())
                    report(page.name + " lines", "%d of %d" % (len(shown), len(whole_lines)))
                    if shown != whole_lines:
                        report(page.name + " missing", " | ".join(repr(line) for line in whole_lines if line not in shown))
                report("other port's window placeless feed requests", pages[4].look(PLACELESS_FEED_REQUESTS))
            finally:
                vnbrowser.quit_quietly(again)

        report("severe", [m for m in wizard.close_severe() if "/favicon.ico" not in m])
    return 0


if __name__ == "__main__":
    web_wizard.run(main)
