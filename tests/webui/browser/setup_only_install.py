#!/usr/bin/python3
"""The installation that only does an owed set-up, in headless Chromium against the real program.

setup_only_install.py BASE PASSWORD SHOTS PRODUCT
    logs in, follows the summary's install link to the product selection page, chooses PRODUCT
    (its release installed, its set-up owed) as offered, sends the page and follows the progress
    page to the end of the installation.

Prints the product page's warning and note lines ("iup warning: TEXT", "iup set-up owed: TEXT")
and, at the end of the installation, what the progress page shows of its notes: for the success
note and for the note that the set-up is done, "NOTE shown: yes" where the browser draws it
(displayed, of a size, inside the page's width) or "no", and its text ("NOTE: TEXT"). Saves a
screenshot per step (see web_wizard.py).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support import expected_conditions  # noqa: E402

import web_wizard  # noqa: E402
from web_wizard import INSTALL_WAIT, report, report_warnings  # noqa: E402

# Whether the element is drawn: shown, of a size, and inside the page's width.
DRAWN = """
var e = document.getElementById(arguments[0]);
if (!e || e.offsetParent === null) return false;
var r = e.getBoundingClientRect();
return r.width > 0 && r.height > 0 && r.left >= 0 && r.right <= document.documentElement.clientWidth;
"""


def report_note(wizard, name, element_id):
    element = wizard.driver.find_elements(By.ID, element_id)
    shown = bool(element) and element[0].is_displayed() and wizard.script(DRAWN, element_id)
    report(name + " shown", "yes" if shown else "no")
    report(name, " ".join(element[0].get_attribute("textContent").split()) if element else "(none)")


def main():
    base, password, shots, product = sys.argv[1:5]
    with web_wizard.browser(base, shots) as wizard:
        driver = wizard.driver
        wizard.to_the_summary(password, "61-login", "62-summary")
        wizard.install_link()[0].click()

        wizard.begin("63-iup")
        wizard.wait_for_path("/iup.html")
        report_warnings(wizard, "iup")
        for note in driver.find_elements(By.CSS_SELECTOR, "tr.setup-owed td"):
            report("iup set-up owed", note.text)
        checker = driver.find_element(By.ID, "checker_" + product)
        if not checker.is_selected():
            checker.click()
        wizard.shot()
        before = driver.find_element(By.ID, "submitProds")
        before.click()

        wizard.begin("64-install-progress")
        wizard.wait(expected_conditions.staleness_of(before), "answer to the product form", INSTALL_WAIT)
        wizard.wait_for_path("/install_progress.html", INSTALL_WAIT)
        wizard.progress()
        wizard.shot()
        report_note(wizard, "success note", "msg_success")
        report_note(wizard, "set-up note", "setup_done")
        report("severe", wizard.close_severe())
    return 0


if __name__ == "__main__":
    web_wizard.run(main)
