#!/usr/bin/python3
"""The web wizard while a killed run's preinst works past the wait's bound, in headless Chromium.

past_bound.py BASE PASSWORD SHOTS RELEASE [BOUND]
    logs in and reads the summary while the engine waits (or, on a slow machine, already past
    the bound); reloads it until it says the bound's error, and reads whether it still asks
    again by itself; loads the product selection page;
    then lets the preinst go (creates RELEASE) and reloads the summary until it lists the
    products again.

Prints one "name: value" line per observation: each line of a warning box as its own
"<page> warning: TEXT" line, each error box as "<page> error: TEXT". Saves a screenshot per step
(see web_wizard.py). Every wait ends with what it waits for, or at the script's one bound:
BOUND seconds from its start (270 when not given).
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.by import By  # noqa: E402

import web_wizard  # noqa: E402
from web_wizard import report  # noqa: E402

STARTED = time.monotonic()

# What the page the browser holds says, read in one go from a document that has loaded: the
# lines of its warning boxes, its error boxes, and whether it asks again by itself. The summary
# loads itself again every few seconds while the engine waits, and on a busy machine a look in
# several reads may meet the next copy still loading; null until the document has loaded.
PAGE_LOOK = """
if (document.readyState != 'complete') return null;
var warnings = (function () {""" + web_wizard.WARNING_LINES + """})();
var errors = [];
document.querySelectorAll('div.msg-error').forEach(function (box) {
    errors.push(box.innerText.trim().replace(/\\n/g, '\\\\n'));
});
return {warnings: warnings, errors: errors,
        reloads: document.querySelectorAll("meta[http-equiv='refresh']").length};
"""


def look(wizard, prefix):
    """Reports the page's warning lines and error boxes under PREFIX, as report_warnings does,
    from one loaded copy of it; returns how many times it asks to be loaded again."""
    seen = wizard.wait(lambda d: d.execute_script(PAGE_LOOK), "the page loaded")
    for line in seen["warnings"]:
        report(prefix + " warning", line)
    for text in seen["errors"]:
        report(prefix + " error", text)
    return seen["reloads"]


def main():
    base, password, shots, release = sys.argv[1:5]
    bound = float(sys.argv[5]) if len(sys.argv) > 5 else 270
    with web_wizard.browser(base, shots) as wizard:
        wizard.deadline = STARTED + bound
        driver = wizard.driver
        wizard.login_form("61-login")
        wizard.begin("62-summary-waits")
        wizard.log_in(password)
        wizard.wait_for_path("/summary.html")
        wizard.shot()
        report("first reloads itself", look(wizard, "first"))

        wizard.begin("63-summary-past-the-bound")

        def past_the_bound(_driver):
            driver.get(base + "/summary.html")
            return driver.find_elements(By.CSS_SELECTOR, "div.msg-error")

        wizard.wait(past_the_bound, "the bound's error on the summary")
        wizard.shot()
        report("late reloads itself", look(wizard, "late"))
        wizard.begin("64-iup-past-the-bound")
        driver.get(base + "/iup.html")
        wizard.wait_for_path("/iup.html")
        wizard.shot()
        look(wizard, "late iup")

        wizard.begin("65-summary-after")
        with open(release, "w", encoding="utf-8"):
            pass

        def listed_again(_driver):
            driver.get(base + "/summary.html")
            return not driver.find_elements(By.CSS_SELECTOR, "div.msg-error") and wizard.summary_row()

        wizard.wait(listed_again, "the products listed again")
        wizard.shot()
        report("after reloads itself", look(wizard, "after"))
        report("severe", wizard.close_severe())
    return 0


if __name__ == "__main__":
    web_wizard.run(main)
