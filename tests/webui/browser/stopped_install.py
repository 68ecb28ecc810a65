#!/usr/bin/python3
"""An installation stopped through /cancel.html while a package script works, in headless
Chromium against the real program.

stopped_install.py BASE PASSWORD SHOTS PRODUCT STARTED RELEASE LOG
    logs in, installs PRODUCT as offered (no component page, no settings), and once the file
    STARTED exists (the package's script works) opens, in a second tab, a page on another port
    of the same host that loads BASE/cancel.html as a picture, as a page of another web service
    of the host could; the administrator's session cookie goes along. Once the picture has its
    answer, that page opens the progress page in a window of its own, which stays open; the
    script tells what the program's log LOG says, and opens /cancel.html in the wizard's tab
    (an empty page first) as an administrator types it, and presses the button of the page
    that asks once. When LOG says that the stop waits for
    dpkg, it creates the file RELEASE, which lets the script end. Follows the browser to the
    progress page of the stopped installation (the page the cancel leads to is reported), then
    with its OK button to the summary, and reads the summary once more.

Prints one "name: value" line per observation (among them how often the page of the other
service's window asked for the installation's output without naming its place in it); each line of a warning box as its own
"summary warning: TEXT" line (then "summary again warning: TEXT"). Saves a screenshot per step
(see web_wizard.py).
"""

import contextlib
import os
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support import expected_conditions  # noqa: E402

import vnbrowser  # noqa: E402
import web_wizard  # noqa: E402
from web_wizard import INSTALL_WAIT, report, report_warnings  # noqa: E402

def file_exists(path):
    return lambda _: os.path.exists(path)


def log_says(path, text):
    def condition(_):
        try:
            with open(path, encoding="utf-8", errors="replace") as log:
                return text in log.read()
        except FileNotFoundError:
            return False
    return condition


# The page of the other web service: a picture whose address is the wizard's cancel; the title
# tells when the browser has its answer (it is no picture, so an error). Its button opens the
# wizard's progress page in a window of its own.
OTHER_PAGE = """<!DOCTYPE html>
<html><head><title>other service</title></head><body>
<img src="%s" onload="document.title = 'answered'" onerror="document.title = 'answered'" />
%s
</body></html>
"""


def popup_button(base):
    """The button of a page of the other web service that opens the wizard's progress page in a
    window of its own (see open_popup)."""
    return ("<button id=\"popup\" onclick=\"window.open('%s/install_progress.html', 'wizard',"
            " 'width=800,height=600')\">open</button>" % base)


@contextlib.contextmanager
def other_service(page):
    """An HTTPS server on a free port of 127.0.0.1 (a certificate of its own, as the wizard's,
    which the browser takes) that answers every GET with `page`; yields its address."""
    with tempfile.TemporaryDirectory() as keys:
        pem = os.path.join(keys, "service.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                        "-subj", "/CN=127.0.0.1", "-keyout", pem, "-out", pem],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with vnbrowser.one_page_server(page, pem) as port:
            yield "https://127.0.0.1:%d/" % port


def release_once_logged(log, text, release, seconds):
    """Creates the file `release` once the log says `text` (after `seconds` at the latest, so
    that nothing waits for it for ever); a thread, as the browser waits meanwhile. The result
    tells whether the log said it."""
    said = []

    def watch():
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if log_says(log, text)(None):
                said.append(True)
                break
            time.sleep(0.2)
        with open(release, "w"):
            pass

    thread = threading.Thread(target=watch, daemon=True)
    thread.start()
    return thread, said


# The stop note's link: its address and text.
STOPPED_LOG_LINK = ("var a = document.querySelector('#stopped_note a');"
                    " return a ? a.getAttribute('href') + ' ' + a.textContent.trim() : 'none';")


def open_popup(wizard):
    """Clicks the button of the other service's page (popup_button) and waits for the progress
    page in the window it opens: a page the administrator's browser has open, whose script runs
    as any page of the wizard does. The browser goes back to the other service's page; the
    result is the window's handle."""
    driver = wizard.driver
    opener = driver.current_window_handle
    before = set(driver.window_handles)
    driver.find_element(By.ID, "popup").click()

    def opened(d):
        new = [handle for handle in d.window_handles if handle not in before]
        return new[0] if new else None

    window = wizard.wait(opened, "the window the other service opens")
    driver.switch_to.window(window)
    wizard.wait_for_path("/install_progress.html")
    wizard.shot()
    driver.switch_to.window(opener)
    return window


# The requests for the progress feed that the page has made so far without naming its place in
# the log: each such request would take a part of the log from the feed that names none.
PLACELESS_FEED_REQUESTS = ("return performance.getEntriesByType('resource').filter(function (e) {"
                           " return e.name.indexOf('/percentage.html') >= 0 && !/[?&]place=[0-9]+/.test(e.name);"
                           " }).length;")


def close_window(wizard, window, back_to):
    """Reports as "other window's placeless feed requests" how often the page of the window
    `window` (see open_popup) has asked for the progress feed without naming its place, closes
    the window and goes to the window `back_to`."""
    wizard.driver.switch_to.window(window)
    report("other window's placeless feed requests", wizard.script(PLACELESS_FEED_REQUESTS))
    wizard.driver.close()
    wizard.driver.switch_to.window(back_to)


def on_to_the_summary(wizard, step):
    """Step STEP: the progress page's OK button, and the summary it leads to, whose warning and
    error boxes are reported."""
    button = wizard.driver.find_element(By.CSS_SELECTOR, "#successor button")
    button.click()
    wizard.begin(step)
    wizard.wait(expected_conditions.staleness_of(button), "the summary", INSTALL_WAIT)
    wizard.wait_for_path("/summary.html", INSTALL_WAIT)
    wizard.shot()
    report_warnings(wizard, "summary")


def install_as_offered(wizard, password, product, started, first):
    """Logs in, installs PRODUCT as offered (no component page, no settings) and waits on the
    progress page until the file STARTED exists (the package's script works). Its four steps'
    pictures are numbered from FIRST on."""
    driver = wizard.driver
    wizard.login_form("%02d-login" % first)
    wizard.begin("%02d-summary" % (first + 1))
    wizard.log_in(password)
    wizard.wait_for_path("/summary.html")
    wizard.install_link()[0].click()
    wizard.begin("%02d-iup" % (first + 2))
    wizard.wait_for_path("/iup.html")
    driver.find_element(By.ID, "checker_" + product).click()
    before = driver.find_element(By.ID, "submitProds")
    before.click()
    wizard.begin("%02d-install-progress" % (first + 3))
    wizard.wait(expected_conditions.staleness_of(before), "answer to the product form", INSTALL_WAIT)
    wizard.wait_for_path("/install_progress.html", INSTALL_WAIT)
    wizard.wait(file_exists(started), "the package script at work", INSTALL_WAIT)
    wizard.shot()


def main():
    base, password, shots, product, started, release, log = sys.argv[1:8]
    with web_wizard.browser(base, shots) as wizard:
        driver = wizard.driver
        install_as_offered(wizard, password, product, started, 41)

        # Another service of the host, open in the same browser, has the cancel's address in a
        # picture: its answer comes at once, and the installation goes on.
        wizard.begin("45-other-service")
        wizard_tab = driver.current_window_handle
        with other_service(OTHER_PAGE % (base + "/cancel.html", popup_button(base))) as other:
            driver.switch_to.new_window("tab")
            driver.get(other)
            wizard.wait(lambda d: d.title == "answered", "the answer to the picture")
            wizard.shot()
            # The progress page in a window of the other service's, open while the
            # installation is stopped.
            wizard.begin("45-other-service-window")
            popup = open_popup(wizard)
            driver.close()
        driver.switch_to.window(wizard_tab)
        report("other service refused", "yes" if log_says(log, "Refused a request to /cancel.html from another site")(None)
               else "no")
        report("stop after the other service", "yes" if log_says(log, "Waiting for dpkg (pid ")(None) else "no")

        # Typed into the wizard's tab: the page that asks once, then its button. The cancel is
        # answered at once with the progress page, whose installation waits for dpkg: dpkg's
        # script is let go once the stop waits for it. The tab leaves the progress page first, so
        # that the page's own requests do not see the end before the cancel's answer does.
        wizard.begin("46-cancel")
        driver.get("about:blank")
        watcher, said = release_once_logged(log, "Waiting for dpkg (pid ", release, INSTALL_WAIT)
        # Typed, the address carries no value of the session: the page that asks once, whose
        # button stops.
        driver.typed_get(base + "/cancel.html")
        wizard.wait(lambda d: d.find_elements(By.ID, "go_on"), "the page that asks before the stop")
        driver.find_element(By.ID, "go_on").click()
        watcher.join()
        report("stop waited for dpkg", "yes" if said else "no")

        # The summary shows the end of the installation first.
        wizard.begin("47-stopped-progress")
        after = wizard.wait(lambda d: web_wizard.path_of(d) in ("/install_progress.html", "/summary.html")
                            and web_wizard.path_of(d), "the page the cancel leads to", INSTALL_WAIT)
        report("page after the cancel", after)
        if after != "/install_progress.html":
            raise web_wizard.StepFailed("47-stopped-progress: the cancel led to " + after)
        wizard.wait_for_path("/install_progress.html")
        wizard.progress()
        wizard.shot()
        report("progress error note", wizard.display("error_note"))
        report("progress stopped note", wizard.display("stopped_note"))
        report("progress stopped text", wizard.script(
            "var e = document.querySelector('#stopped_note p'); return e ? e.textContent.trim() : null;"))
        report("progress stopped log link", wizard.script(STOPPED_LOG_LINK))
        report("progress row notes", " ".join(
            note for note in ("waiting", "inprogress", "progress", "ok", "error")
            if wizard.display(product + "_" + note) not in ("none", None)))
        report_warnings(wizard, "progress")
        close_window(wizard, popup, wizard_tab)
        on_to_the_summary(wizard, "48-summary-after-stop")
        report("summary row", (wizard.summary_row() or ["none"])[0])

        # Said once: the page loaded anew shows the products only.
        wizard.load_again("49-summary-again", "/summary.html", "summary again")
        report("severe", wizard.close_severe())
    return 0


if __name__ == "__main__":
    web_wizard.run(main)
