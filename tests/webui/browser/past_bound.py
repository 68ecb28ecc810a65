#!/usr/bin/python3
"""The web wizard while a killed run's preinst works past the wait's bound, in headless Chromium.

past_bound.py BASE PASSWORD SHOTS RELEASE
    logs in and reads the summary while the engine waits (or, on a slow machine, already past
    the bound); reloads it until it says the bound's error, and reads whether it still asks
    again by itself; loads the product selection page;
    then lets the preinst go (creates RELEASE) and reloads the summary until it lists the
    products again.

Prints one "name: value" line per observation: each line of a warning box as its own
"<page> warning: TEXT" line, each error box as "<page> error: TEXT". Saves a screenshot per step
(see web_wizard.py).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.by import By  # noqa: E402

import web_wizard  # noqa: E402
from web_wizard import report, report_warnings  # noqa: E402


def reloads_itself(driver):
    return len(driver.find_elements(By.CSS_SELECTOR, "meta[http-equiv='refresh']"))


def main():
    base, password, shots, release = sys.argv[1:5]
    with web_wizard.browser(base, shots) as wizard:
        driver = wizard.driver
        wizard.login_form("61-login")
        wizard.begin("62-summary-waits")
        wizard.log_in(password)
        wizard.wait_for_path("/summary.html")
        wizard.shot()
        report_warnings(wizard, "first")
        report("first reloads itself", reloads_itself(driver))

        wizard.begin("63-summary-past-the-bound")

        def past_the_bound(_driver):
            driver.get(base + "/summary.html")
            return driver.find_elements(By.CSS_SELECTOR, "div.msg-error")

        wizard.wait(past_the_bound, "the bound's error on the summary")
        wizard.shot()
        report_warnings(wizard, "late")
        report("late reloads itself", reloads_itself(driver))
        wizard.load_again("64-iup-past-the-bound", "/iup.html", "late iup")

        wizard.begin("65-summary-after")
        with open(release, "w", encoding="utf-8"):
            pass

        def listed_again(_driver):
            driver.get(base + "/summary.html")
            return not driver.find_elements(By.CSS_SELECTOR, "div.msg-error") and wizard.summary_row()

        wizard.wait(listed_again, "the products listed again")
        wizard.shot()
        report_warnings(wizard, "after")
        report("after reloads itself", reloads_itself(driver))
        report("severe", wizard.close_severe())
    return 0


if __name__ == "__main__":
    web_wizard.run(main)
