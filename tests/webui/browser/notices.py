#!/usr/bin/python3
"""Notices of the real program's pages that only some update sources bring about.

Each mode: BASE PASSWORD SHOTS LOCALE CHOICE ...; CHOICE "start": the program already speaks
LOCALE (from its environment); "list": LOCALE is chosen in the login page's list. Logs in as root.

notices.py self-upgrade BASE PASSWORD SHOTS LOCALE CHOICE END
    reads the summary page, which the program keeps reloading while it fetches the newer
    installer that the source demands. END "ready": waits for the page that says the installer
    was updated; "failed": waits for the error box of a fetch that failed.
notices.py better-versions BASE PASSWORD SHOTS LOCALE CHOICE PRODUCT=RELEASE...
    follows the summary's install link, checks each PRODUCT with its RELEASE on the product
    selection page and sends it; reads the notice of versions that would work better.

Prints one "name: value" line per observation (markup as the browser holds it, line feeds of
a text as backslash and "n"); saves a screenshot per step (see web_wizard.py).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support import expected_conditions  # noqa: E402
from selenium.webdriver.support.ui import Select  # noqa: E402

import web_wizard  # noqa: E402
from web_wizard import report  # noqa: E402

# The page's heading, the note below it, the reload it asks for and the error box, read in
# one step: the page reloads itself every few seconds.
NOTICE = """
function markup(selector) { var e = document.querySelector(selector); return e ? e.innerHTML : null; }
function text(selector) { var e = document.querySelector(selector); return e ? e.textContent : null; }
var refresh = document.querySelector('meta[http-equiv="refresh"]');
return {heading: text('h2[style]'), note: markup('p[style]'), refresh: refresh ? refresh.content : null,
        error: text('div.msg-error')};
"""


def one_line(text):
    return text.strip().replace("\n", "\\n")


def logged_in(wizard, password, locale, choice):
    """The login page in the language, then the summary."""
    wizard.login_form("01-login")
    if choice == "list":
        wizard.choose_language(locale)
    report("language", wizard.language())
    wizard.shot()
    wizard.begin("02-summary")
    wizard.log_in(password)
    wizard.wait_for_path("/summary.html")


def notice(wizard):
    try:
        return wizard.script(NOTICE)
    except Exception:  # the page is being replaced
        return None


def shown(wizard, key, unlike=None):
    """A wait condition: the page's notice once its `key` is set and differs from `unlike`."""
    def condition(_):
        seen = notice(wizard)
        return seen if seen and seen[key] and seen[key] != unlike else None
    return condition


def show(prefix, seen):
    report(prefix + " heading", seen["heading"])
    report(prefix + " note", seen["note"])
    report(prefix + " refresh", seen["refresh"])


def self_upgrade(wizard, end):
    first = notice(wizard)
    show("first", first)
    wizard.shot()
    if end == "ready":
        wizard.begin("03-summary-updated")
        ready = wizard.wait(shown(wizard, "heading", first["heading"]), "page of the updated installer")
        show("ready", ready)
        # The restarted program takes the browser's session as logged in.
        report("session", wizard.driver.get_cookie("sessionID")["value"])
    else:
        wizard.begin("03-summary-failed")
        failed = wizard.wait(shown(wizard, "error"), "error box")
        report("error box", one_line(failed["error"]))
        report("failed note", failed["note"])
    wizard.collect_severe("/summary.html")
    wizard.shot()


def better_versions(wizard, choices):
    driver = wizard.driver
    wizard.install_link()[0].click()
    wizard.begin("03-iup")
    wizard.wait_for_path("/iup.html")
    for choice in choices:
        product, _, release = choice.partition("=")
        driver.find_element(By.ID, "checker_" + product).click()
        Select(driver.find_element(By.ID, "rels_" + product)).select_by_value(release)
    wizard.shot()
    before = driver.find_element(By.ID, "submitProds")
    before.click()
    wizard.begin("04-iup-notice")
    wizard.wait(expected_conditions.staleness_of(before), "answer to the selection")
    wizard.wait_for_path("/iup.html")
    box = wizard.wait(expected_conditions.presence_of_element_located((By.CSS_SELECTOR, "div.msg-warning")),
                      "notice")
    for item in box.find_elements(By.TAG_NAME, "li"):
        report("item", item.get_attribute("innerHTML"))
    report("notice", one_line(box.text))
    wizard.shot()


def main():
    mode, base, password, shots, locale, choice = sys.argv[1:7]
    with web_wizard.browser(base, shots) as wizard:
        logged_in(wizard, password, locale, choice)
        if mode == "self-upgrade":
            self_upgrade(wizard, sys.argv[7])
        else:
            better_versions(wizard, sys.argv[7:])
        report("severe", wizard.close_severe())
    return 0


if __name__ == "__main__":
    web_wizard.run(main)
