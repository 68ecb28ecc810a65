#!/usr/bin/python3
"""The web wizard as a user meets it, in headless Chromium against the real program.

web_wizard.py install BASE PASSWORD SHOTS START_FILE
    logs in as root (a wrong password first, then PASSWORD), installs the first product of the
    summary through the product, component and settings pages, follows the progress page to
    its end and comes back to the summary; then reads /log.html, /js/prototype.js and two
    unregistered URLs (/etc/passwd, "/" + START_FILE) with the browser's session cookie.
web_wizard.py secret BASE SECRET SHOTS
    opens BASE/?secret=SECRET in a fresh browser (the summary without a login), then again in
    the same browser with its cookies, cache and stored data forgotten, as a fresh one (the
    login form again).
web_wizard.py untrusted BASE PASSWORD SHOTS [KEYS]
    logs in, chooses the first product as offered and sends the product page on (and the
    settings page as offered, when one follows): the page it ends on, its message boxes, and on
    the product page the products it offers and whether Continue can be clicked. With KEYS (a
    directory of keyrings), it then puts them into /etc/apt/trusted.gpg.d, clicks Continue again
    and follows the wizard to the end of the installation.

Every step waits a bounded time and saves a screenshot SHOTS/NN-<page>.png; a failing step
saves SHOTS/NN-<page>-failed.png and .html and ends the script with status 1. Prints one
"name: value" line per observation; the test compares them. Other modules import the steps
(class Wizard) for their own tours.
"""

import contextlib
import os
import re
import shutil
import ssl
import subprocess
import sys
import time
import urllib.error
import urllib.request
from urllib.parse import urlparse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support import expected_conditions  # noqa: E402
from selenium.webdriver.support.ui import Select  # noqa: E402

import vnbrowser  # noqa: E402

# Seconds for one page or dialog; the installation gets more.
WAIT = 60
INSTALL_WAIT = 150

# Loads the picture at arguments[0]; calls back with its natural width (0 when it failed).
PICTURE_WIDTH = """
var done = arguments[arguments.length - 1];
var picture = new Image();
picture.onload = function () { done(picture.naturalWidth); };
picture.onerror = function () { done(0); };
picture.src = arguments[0];
"""


def report(name, value):
    print("%s: %s" % (name, value), flush=True)


# The lines of the page's warning boxes, as the browser shows their text.
WARNING_LINES = """
var lines = [];
document.querySelectorAll('div.msg-warning').forEach(function (box) {
    box.innerHTML.split(/<br\\s*\\/?>/i).forEach(function (part) {
        var holder = document.createElement('div');
        holder.innerHTML = part;
        var text = holder.textContent.replace(/\\s+/g, ' ').trim();
        if (text) lines.push(text);
    });
});
return lines;
"""


def report_warnings(wizard, prefix):
    """Each line of the page's warning boxes as a "PREFIX warning: TEXT" line, each error box
    as a "PREFIX error: TEXT" line."""
    for line in wizard.script(WARNING_LINES):
        report(prefix + " warning", line)
    for box in wizard.driver.find_elements(By.CSS_SELECTOR, "div.msg-error"):
        report(prefix + " error", box.text.replace("\n", "\\n"))


def path_of(driver):
    return urlparse(driver.current_url).path


class StepFailed(Exception):
    pass


class Wizard:
    """One browser (a fresh profile) on BASE, saving its pictures into SHOTS."""

    def __init__(self, driver, base, shots):
        self.driver = driver
        self.base = base
        self.shots = shots
        self.step = "start"
        self.severe = []
        # A time.monotonic() by which the script must be done: its waits then take what is
        # left of it instead of their own seconds.
        self.deadline = None

    # --- framework of the steps

    def begin(self, step):
        """Names the step that the next waits belong to ("05-select-components")."""
        self.step = step

    def shot(self):
        self.driver.save_screenshot(os.path.join(self.shots, self.step + ".png"))

    def load_again(self, step, path, prefix):
        """Step STEP: PATH loaded anew, its picture, and its warning and error boxes reported
        under PREFIX."""
        self.begin(step)
        self.driver.get(self.base + path)
        self.wait_for_path(path)
        self.shot()
        report_warnings(self, prefix)

    def failed(self):
        """The failing step's picture and page source, next to the others."""
        try:
            self.driver.save_screenshot(os.path.join(self.shots, self.step + "-failed.png"))
            with open(os.path.join(self.shots, self.step + "-failed.html"), "w", encoding="utf-8") as out:
                out.write("<!-- %s -->\n" % self.driver.current_url)
                out.write(self.driver.page_source)
        except Exception as problem:  # the browser itself may be gone
            print("could not save the failed page: %s" % vnbrowser.describe(problem), file=sys.stderr)

    def wait(self, condition, what, seconds=WAIT):
        """vnbrowser.until in this step: StepFailed names the step and what the wait met;
        vnbrowser.BrowserFailed when the browser itself failed."""
        if self.deadline is not None:
            seconds = max(0.0, self.deadline - time.monotonic())
        try:
            return vnbrowser.until(self.driver, condition, what, seconds)
        except vnbrowser.WaitFailed as problem:
            raise StepFailed("%s: %s" % (self.step, problem))
        except vnbrowser.BrowserFailed as problem:
            raise vnbrowser.BrowserFailed("%s: %s" % (self.step, problem))

    def wait_for_path(self, path, seconds=WAIT):
        self.wait(lambda d: path_of(d) == path, "page " + path, seconds)
        self.wait(lambda d: d.execute_script("return document.readyState") == "complete", "complete page", seconds)
        self.collect_severe(path)

    def collect_severe(self, page):
        # The browser asks for a site icon by itself; the server has none.
        for message in vnbrowser.severe_messages(self.driver):
            if "/favicon.ico " not in message:
                self.severe.append("%s: %s" % (page, message))

    def script(self, text, *arguments):
        return self.driver.execute_script(text, *arguments)

    def display(self, element_id):
        return self.script("var e = document.getElementById(arguments[0]); return e ? e.style.display : null;",
                           element_id)

    def picture_width(self, url):
        return self.driver.execute_async_script(PICTURE_WIDTH, url)

    def background_width(self, selector):
        """The natural width of the background picture of the first element matching selector
        (0 when it has none or it does not load): shows that the style sheet applies."""
        url = self.script(
            "var e = document.querySelector(arguments[0]); if (!e) return '';"
            "var m = /url\\([\"']?([^\"')]*)[\"']?\\)/.exec(getComputedStyle(e).backgroundImage);"
            "return m ? m[1] : '';", selector)
        return self.picture_width(url) if url else 0

    def close_severe(self):
        self.collect_severe(path_of(self.driver))
        return self.severe

    # --- the steps

    def login_form(self, shot_step):
        self.begin(shot_step)
        self.driver.get(self.base + "/")
        self.wait(expected_conditions.presence_of_element_located((By.NAME, "login")), "login form")
        self.collect_severe("/ (login)")

    def language(self):
        """The language the login form's list shows."""
        return Select(self.driver.find_element(By.NAME, "login_locale")).first_selected_option.get_attribute("value")

    def choose_language(self, locale):
        """Chooses `locale` ("ru_RU") in the login form's list, which sends the form: the login
        page comes back in that language."""
        if self.language() == locale:
            return
        before = self.driver.find_element(By.NAME, "login")
        Select(self.driver.find_element(By.NAME, "login_locale")).select_by_value(locale)
        self.wait(expected_conditions.staleness_of(before), "login page in the chosen language")
        self.wait(expected_conditions.presence_of_element_located((By.NAME, "login")), "login form")

    def to_the_summary(self, password, login_step, summary_step):
        """Opens the login form (step LOGIN_STEP), logs in with PASSWORD and waits for the summary
        (step SUMMARY_STEP, its picture)."""
        self.login_form(login_step)
        self.begin(summary_step)
        self.log_in(password)
        self.wait_for_path("/summary.html")
        self.shot()

    def log_in(self, password):
        """Types the password into the login form shown and sends it."""
        self.driver.find_element(By.NAME, "password").clear()
        self.driver.find_element(By.NAME, "password").send_keys(password)
        before = self.driver.find_element(By.NAME, "login")
        self.driver.find_element(By.ID, "submitter").click()
        self.wait(expected_conditions.staleness_of(before), "answer to the login form")

    def wrong_login(self, password):
        """Sends the login form with a password other than `password`: the error box's text."""
        self.begin("02-bad-login")
        self.log_in("not-" + password)
        box = self.wait(expected_conditions.presence_of_element_located((By.CSS_SELECTOR, "div.msg-error")),
                        "login error box")
        return box.text

    def summary_row(self):
        """The first product row of the summary: its text, class and icon URL."""
        return self.script(
            "var p = document.querySelector('table.product_summary div.product'); if (!p) return null;"
            "var m = /url\\([\"']?([^\"')]*)[\"']?\\)/.exec(p.style.backgroundImage);"
            "return [p.textContent, p.className, m ? m[1] : ''];")

    def install_link(self):
        return self.driver.find_elements(By.CSS_SELECTOR, "li.install_upgrade_product a")

    def counters(self):
        """The group counters of the component page, by id."""
        return self.script(
            "var r = {}; document.querySelectorAll('[id^=\"numbering_\"]').forEach(function (e) {"
            "    r[e.id] = e.textContent; }); return r;")

    def cancel_dialog(self):
        """The cancel link's question, answered no: the text and the page afterwards."""
        path = path_of(self.driver)
        self.driver.find_element(By.CSS_SELECTOR, "a[href^='clear.html']").click()
        dialog = self.wait(expected_conditions.alert_is_present(), "confirmation dialog")
        text = dialog.text
        dialog.dismiss()
        return text, path_of(self.driver) == path

    def progress(self):
        """Waits for the end of the installation on the progress page."""
        self.wait(lambda d: any(self.display(end) == "block" for end in ("msg_success", "error_note", "stopped_note")),
                  "end of the installation", INSTALL_WAIT)
        self.collect_severe("/install_progress.html (end)")
        return self.script("return window.__changes || []")

    def console_end(self):
        """How the progress page shows the end of its console: the console's lines, whether the
        console's text is drawn over the OK button or over the time-out note (its lines where
        they are drawn: cut by every element that clips them), and whether its last line is
        drawn whole."""
        return self.script(CONSOLE_END)


# The console's text as the browser draws it, against the boxes of the controls below it.
CONSOLE_END = r"""
var content = document.getElementById('console_content');
function box(r) { return {left: r.left, top: r.top, right: r.right, bottom: r.bottom}; }
function cut(a, b) {
    return {left: Math.max(a.left, b.left), top: Math.max(a.top, b.top),
            right: Math.min(a.right, b.right), bottom: Math.min(a.bottom, b.bottom)};
}
function empty(r) { return r.right - r.left < 0.5 || r.bottom - r.top < 0.5; }
// What of the page the text may be drawn on: the inside of every element around it that clips
// what overflows it.
var clip = {left: -1e9, top: -1e9, right: 1e9, bottom: 1e9};
for (var e = content; e && e != document.documentElement; e = e.parentElement) {
    var style = getComputedStyle(e);
    if (style.overflowX == 'visible' && style.overflowY == 'visible') continue;
    var r = e.getBoundingClientRect();
    clip = cut(clip, {left: r.left + e.clientLeft, top: r.top + e.clientTop,
                      right: r.left + e.clientLeft + e.clientWidth, bottom: r.top + e.clientTop + e.clientHeight});
}
var lines = [];
var walker = document.createTreeWalker(content, NodeFilter.SHOW_TEXT);
for (var node = walker.nextNode(); node; node = walker.nextNode()) {
    if (!node.data.trim()) continue;
    var range = document.createRange();
    range.selectNodeContents(node);
    var rects = range.getClientRects();
    for (var i = 0; i < rects.length; i++) if (!empty(rects[i])) lines.push(box(rects[i]));
}
function drawnOver(selector) {
    var element = document.querySelector(selector);
    if (!element || element.offsetParent === null) return 'not shown';
    var target = element.getBoundingClientRect();
    for (var i = 0; i < lines.length; i++)
        if (!empty(cut(cut(lines[i], clip), target))) return 'yes';
    return 'no';
}
var last = lines.length ? lines[lines.length - 1] : null;
var whole = last && !empty(last) && last.top >= clip.top - 0.5 && last.bottom <= clip.bottom + 0.5 &&
            last.left >= clip.left - 0.5 && last.left < clip.right;
var text = content.textContent.replace(/\u00a0/g, ' ');
return {
    'console lines': text.split('\n').filter(function (l) { return l.trim(); }).length,
    'console drawn over the OK button': drawnOver('#successor button'),
    'console drawn over the time-out note': drawnOver('#inactivity_note'),
    'console last line drawn whole': last ? (whole ? 'yes' : 'no') : 'none',
    'console last line': text.trim().split('\n').pop()
};
"""


@contextlib.contextmanager
def browser(base, shots, record_changes=False):
    """A Wizard in a fresh browser; a failing step leaves its picture and page; quits at the end."""
    driver = vnbrowser.start()
    if record_changes:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": vnbrowser.CHANGE_RECORDER})
    wizard = Wizard(driver, base, shots)
    try:
        yield wizard
    except Exception:
        wizard.failed()
        vnbrowser.quit_quietly(driver)
        raise
    driver.quit()


def cookie_opener(session_id):
    """urllib over the server's self-signed certificate, with the browser's session."""
    context = ssl.create_default_context()
    context.check_hostname = False
    context.verify_mode = ssl.CERT_NONE
    opener = urllib.request.build_opener(urllib.request.HTTPSHandler(context=context))
    if session_id:
        opener.addheaders = [("Cookie", "sessionID=" + session_id)]
    return opener


def fetch(opener, url):
    """Status, headers and body of one GET (an error status is an answer too)."""
    try:
        with opener.open(url, timeout=WAIT) as answer:
            return answer.status, answer.headers, answer.read()
    except urllib.error.HTTPError as answer:
        return answer.code, answer.headers, answer.read()


def install(base, password, shots, start_file):
    with browser(base, shots, record_changes=True) as wizard:
        driver = wizard.driver
        # Login: the form is filled with the running user; a wrong password gives the error box
        # and keeps the login.
        wizard.login_form("01-login")
        report("login pre-filled", driver.find_element(By.NAME, "login").get_attribute("value"))
        report("login box picture", "loaded" if wizard.background_width("#login .wrapper") else "missing")
        wizard.shot()
        report("wrong password box", wizard.wrong_login(password))
        report("wrong password login kept", driver.find_element(By.NAME, "login").get_attribute("value"))
        wizard.shot()
        wizard.begin("03-summary")
        wizard.log_in(password)
        wizard.wait_for_path("/summary.html")

        # Summary: the product not installed, with its disabled icon; the install link.
        row = wizard.summary_row()
        report("summary row", "%s | %s" % (row[0], row[1]))
        report("summary icon", "%s width %d" % (row[2], wizard.picture_width(row[2])))
        report("header picture", "loaded" if wizard.background_width("#page #header") else "missing")
        links = wizard.install_link()
        report("install link", links[0].get_attribute("href").replace(base, "") if links else "none")
        wizard.shot()
        links[0].click()

        # Product selection: the product's box enables its release, type and preview fields.
        wizard.begin("04-iup")
        wizard.wait_for_path("/iup.html")
        product = driver.find_element(By.CSS_SELECTOR, "input[id^='checker_']").get_attribute("value")
        fields = ("rels_" + product, "itypes_" + product, "preview_" + product, "submitProds")

        def enabled():
            return " ".join("%s=%s" % (f, "on" if driver.find_element(By.ID, f).is_enabled() else "off")
                            for f in fields)
        report("product fields before", enabled())
        driver.find_element(By.ID, "checker_" + product).click()
        report("product fields after", enabled())
        report("release", Select(driver.find_element(By.ID, "rels_" + product)).first_selected_option.text)
        types = Select(driver.find_element(By.ID, "itypes_" + product))
        report("installation types", ", ".join(o.text for o in types.options))
        types.select_by_index(0)
        report("installation type", types.first_selected_option.text)
        driver.find_element(By.ID, "preview_" + product).click()
        wizard.shot()
        driver.find_element(By.ID, "submitProds").click()

        # Components: the counter follows the boxes; the cancel question keeps the page when
        # answered no.
        wizard.begin("05-select-components")
        wizard.wait_for_path("/select_components.html")
        counters = wizard.counters()
        report("counters", " ".join("%s=%s" % item for item in sorted(counters.items())))
        counter = sorted(counters)[0]
        wizard.shot()
        text, kept = wizard.cancel_dialog()
        report("cancel dialog", text.replace("\n", "\\n"))
        report("cancel dialog lines", len(text.split("\n")))
        report("page kept after no", kept)
        # A chosen component of the counted group, shown first when the group is folded.
        group = counter[len("numbering_"):]
        block = group + "_block"
        if not driver.find_element(By.ID, block).is_displayed():
            driver.find_element(By.CSS_SELECTOR, "#%s_marker .plus-minus" % group).click()
            wizard.wait(lambda d: d.find_element(By.ID, block).is_displayed(), "unfolded group")
        boxes = driver.find_elements(By.CSS_SELECTOR, "ul#%s input[type='checkbox']:not([disabled])" % block)
        optional = [b for b in boxes if b.is_selected()][0]
        report("clicked component", optional.get_attribute("id"))
        optional.click()
        report("counter unchecked", counters_text(wizard, counter))
        optional.click()
        report("counter checked again", counters_text(wizard, counter))
        driver.find_element(By.ID, "continue_button").click()

        # Settings: a value the engine refuses is marked, then a valid one passes.
        wizard.begin("06-cp-invalid")
        wizard.wait_for_path("/cp.html")
        port = driver.find_element(By.CSS_SELECTOR, "input[name$='greeter_port']")
        name = port.get_attribute("name")
        report("setting field", name)
        port.clear()
        port.send_keys("eighty")
        port.submit()
        wizard.wait(lambda d: d.find_elements(By.CSS_SELECTOR, ".label.form-error"), "field marked as wrong")
        wizard.collect_severe("/cp.html (refused)")
        report("marked fields", ", ".join(
            "%s %s" % (e.get_attribute("class"), e.find_element(By.TAG_NAME, "input").get_attribute("name"))
            for e in driver.find_elements(By.CSS_SELECTOR, ".form-error")
            if e.find_elements(By.TAG_NAME, "input")))
        report("refused value kept", driver.find_element(By.NAME, name).get_attribute("value"))
        report("warning box", "; ".join(e.text for e in driver.find_elements(By.CSS_SELECTOR, "div.msg-warning")))
        wizard.shot()
        wizard.begin("07-cp")
        port = driver.find_element(By.NAME, name)
        port.clear()
        port.send_keys("8081")
        wizard.shot()
        port.submit()

        # Progress: the feed runs until the success note and the OK button.
        wizard.begin("08-install-progress")
        wizard.wait_for_path("/install_progress.html")
        # A cancel without the session while the job runs: the login form, the job goes on.
        status, _, body = fetch(cookie_opener(None), base + "/cancel.html")
        report("cancel without a session", "%d %s" % (status, "login form" if b'name="password"' in body else "other"))
        changes = wizard.progress()
        watched = [c for c in changes if re.match(r"\w+_(ok|progress|waiting|inprogress|error) style=block$", c)
                   or re.match(r"\w+_filled_part width=100%$", c)]
        report("progress changes", " | ".join(watched))
        for element_id in ("msg_success", "successor", "error_note"):
            report(element_id, wizard.display(element_id))
        report("success note", driver.find_element(By.ID, "msg_success").text)
        wizard.shot()
        # The log of the installation exists while its job does: before the summary ends it.
        opener = cookie_opener(driver.get_cookie("sessionID")["value"])
        status, headers, body = fetch(opener, base + "/log.html")
        report("log status", status)
        report("log disposition", headers.get("Content-Disposition"))
        with open(os.path.join(shots, "log.txt"), "wb") as out:
            out.write(body)
        driver.find_element(By.CSS_SELECTOR, "#successor button").click()

        # Summary again: the installed version, the enabled icon.
        wizard.begin("09-summary-installed")
        wizard.wait_for_path("/summary.html")
        row = wizard.summary_row()
        report("installed row", "%s | %s" % (row[0], row[1]))
        report("installed icon", "%s width %d" % (row[2], wizard.picture_width(row[2])))
        wizard.shot()

        report("severe", wizard.close_severe())

        # Unregistered URLs in the browser: nothing of the file system.
        wizard.begin("10-not-found")
        driver.get(base + "/etc/passwd")
        report("passwd in the browser", "root:" in driver.page_source and "shown" or "not shown")
        report("passwd console", "; ".join(vnbrowser.severe_messages(driver)))
        wizard.shot()

    status, _, body = fetch(opener, base + "/js/prototype.js")
    report("prototype.js", "%d %d bytes" % (status, len(body)))
    for path in ("/etc/passwd", "/" + start_file):
        status, _, _ = fetch(opener, base + path)
        report("GET " + path, status)


def send_on_settings(wizard):
    """The settings page, when the product has settings: sent on as offered."""
    driver = wizard.driver
    wizard.wait(lambda d: d.execute_script("return document.readyState") == "complete", "complete page")
    if path_of(driver) == "/cp.html":
        report("settings page", "sent")
        before = driver.find_element(By.CSS_SELECTOR, "form input")
        before.submit()
        wizard.wait(expected_conditions.staleness_of(before), "answer to the settings form", INSTALL_WAIT)
        wizard.wait(lambda d: d.execute_script("return document.readyState") == "complete", "complete page")


def first_product_sent_on(wizard, password, first, name):
    """Logged in, the first product chosen on the product page and sent on as it is offered,
    through the settings page where there is one; the shots numbered from FIRST and named NAME."""
    driver = wizard.driver
    wizard.login_form("%d-%s-login" % (first, name))
    wizard.begin("%d-%s-summary" % (first + 1, name))
    wizard.log_in(password)
    wizard.wait_for_path("/summary.html")
    wizard.install_link()[0].click()
    wizard.begin("%d-%s-iup" % (first + 2, name))
    wizard.wait_for_path("/iup.html")
    product = driver.find_element(By.CSS_SELECTOR, "input[id^='checker_']").get_attribute("value")
    driver.find_element(By.ID, "checker_" + product).click()
    wizard.shot()
    before = driver.find_element(By.ID, "submitProds")
    before.click()
    wizard.begin("%d-%s-continued" % (first + 3, name))
    wizard.wait(expected_conditions.staleness_of(before), "answer to the product form", INSTALL_WAIT)
    send_on_settings(wizard)


def untrusted(base, password, shots, keys=None):
    """The first product chosen on the product page and sent on as it is offered, with a source
    whose key the package tool does not trust: where the wizard goes and what it shows; with
    KEYS, the key trusted and Continue clicked again on the page the failure left."""
    with browser(base, shots) as wizard:
        driver = wizard.driver
        first_product_sent_on(wizard, password, 21, "untrusted")
        wizard.shot()
        report("page", path_of(driver))
        report("error box", " | ".join(e.text.replace("\n", "\\n")
                                       for e in driver.find_elements(By.CSS_SELECTOR, "div.msg-error")))
        report("warning box", " | ".join(e.text.replace("\n", "\\n")
                                         for e in driver.find_elements(By.CSS_SELECTOR, "div.msg-warning")))
        if path_of(driver) != "/iup.html":
            return
        report("products offered", " ".join(e.get_attribute("value") + ("=checked" if e.is_selected() else "")
                                            for e in driver.find_elements(By.CSS_SELECTOR, "input[id^='checker_']")))
        button = driver.find_element(By.ID, "submitProds")
        report("continue", "enabled" if button.is_enabled() else "disabled")
        if not keys or not button.is_enabled():
            return
        installed = subprocess.run(["dpkg-query", "-W", "-f=${db:Status-Status} ${Package}\\n", "vantrell-example-*"],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
        report("installed before trust", " ".join(sorted(line.split()[1] for line in installed.splitlines()
                                                         if line.startswith("installed "))))
        # The administrator trusts the key and clicks Continue on the page as it stands.
        for name in sorted(os.listdir(keys)):
            shutil.copy(os.path.join(keys, name), os.path.join("/etc/apt/trusted.gpg.d", name))
        button.click()
        wizard.begin("25-untrusted-trusted")
        wizard.wait(expected_conditions.staleness_of(button), "answer to the product form", INSTALL_WAIT)
        send_on_settings(wizard)
        report("page after trust", path_of(driver))
        report("error box after trust", " | ".join(e.text.replace("\n", "\\n")
                                                   for e in driver.find_elements(By.CSS_SELECTOR, "div.msg-error")))
        if path_of(driver) != "/install_progress.html":
            wizard.shot()
            return
        wizard.progress()
        wizard.shot()
        report("success note after trust", driver.find_element(By.ID, "msg_success").text
               if wizard.display("msg_success") == "block" else "none")


def counters_text(wizard, counter):
    return wizard.counters().get(counter)


def secret(base, secret_text, shots):
    url = base + "/?secret=" + secret_text
    with browser(base, shots) as wizard:
        driver = wizard.driver
        wizard.begin("11-secret-summary")
        driver.get(url)
        wizard.wait_for_path("/summary.html")
        report("login form", "shown" if driver.find_elements(By.NAME, "login") else "none")
        row = wizard.summary_row()
        report("summary row", "%s | %s" % (row[0], row[1]))
        report("address", urlparse(driver.current_url).path + ("?" + urlparse(driver.current_url).query
                                                               if urlparse(driver.current_url).query else ""))
        wizard.shot()
        report("severe", wizard.close_severe())

        # As another fresh browser: the same address no longer logs in.
        vnbrowser.forget(driver, base)
        wizard.begin("12-secret-again")
        driver.get(url)
        wizard.wait(lambda d: d.execute_script("return document.readyState") == "complete", "complete page")
        report("second use", "login form" if driver.find_elements(By.NAME, "login") else path_of(driver))
        wizard.shot()


def main():
    mode = sys.argv[1]
    if mode == "install":
        install(*sys.argv[2:6])
    elif mode == "secret":
        secret(*sys.argv[2:5])
    elif mode == "untrusted":
        untrusted(*sys.argv[2:6])
    else:
        print("unknown mode " + mode, file=sys.stderr)
        return 2
    return 0


def run(script_main):
    """Ends the script with the status of script_main(); a step that failed ends it with status 1
    and its reason on standard error, a browser that failed with vnbrowser.BROWSER_FAILED."""
    try:
        sys.exit(script_main())
    except StepFailed as problem:
        print("step failed: %s" % problem, file=sys.stderr)
        sys.exit(1)
    except vnbrowser.BrowserFailed as problem:
        print("browser failed (not the page): %s" % problem, file=sys.stderr, flush=True)
        sys.exit(vnbrowser.BROWSER_FAILED)


if __name__ == "__main__":
    run(main)
