#!/usr/bin/python3
"""An owed set-up that fails when the real program reads its catalogue, in headless Chromium.

owed_setup.py BASE PASSWORD SHOTS
    logs in and reads the summary's warning box and product rows, loads the summary twice more,
    then follows the install link to the product selection page and loads that once more.

Prints one "name: value" line per observation: each line of a warning box as its own
"<page> warning: TEXT" line, and whether the page lists products and offers its actions.
Saves a screenshot per step (see web_wizard.py).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.by import By  # noqa: E402

import web_wizard  # noqa: E402
from web_wizard import report, report_warnings  # noqa: E402

def main():
    base, password, shots = sys.argv[1:4]
    with web_wizard.browser(base, shots) as wizard:
        driver = wizard.driver
        wizard.to_the_summary(password, "51-login", "52-summary")
        report_warnings(wizard, "summary")
        report("summary row", (wizard.summary_row() or ["none"])[0])
        report("summary install link", len(wizard.install_link()))

        for step in ("53-summary-again", "54-summary-once-more"):
            wizard.load_again(step, "/summary.html", "summary again")

        wizard.begin("55-iup")
        wizard.install_link()[0].click()
        wizard.wait_for_path("/iup.html")
        wizard.shot()
        report_warnings(wizard, "iup")
        report("iup products", len(driver.find_elements(By.CSS_SELECTOR, "input[id^='checker_']")))
        wizard.load_again("56-iup-again", "/iup.html", "iup again")
        report("severe", wizard.close_severe())
    return 0


if __name__ == "__main__":
    web_wizard.run(main)
