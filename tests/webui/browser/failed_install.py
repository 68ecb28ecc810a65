#!/usr/bin/python3
"""An installation that fails on the progress page, in headless Chromium against the real program.

failed_install.py BASE PASSWORD SHOTS
    logs in, chooses the first product as offered, sends the product page and the settings page
    on, follows the progress page to its end, and downloads /log.html into SHOTS/log.txt with the
    browser's session. Prints one "name: value" line per observation; the test compares them.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support import expected_conditions  # noqa: E402

import web_wizard  # noqa: E402
from web_wizard import INSTALL_WAIT, report  # noqa: E402


def main():
    base, password, shots = sys.argv[1:4]
    with web_wizard.browser(base, shots) as wizard:
        driver = wizard.driver
        wizard.login_form("31-failed-login")
        wizard.begin("32-failed-summary")
        wizard.log_in(password)
        wizard.wait_for_path("/summary.html")
        wizard.install_link()[0].click()
        wizard.begin("33-failed-iup")
        wizard.wait_for_path("/iup.html")
        product = driver.find_element(By.CSS_SELECTOR, "input[id^='checker_']").get_attribute("value")
        driver.find_element(By.ID, "checker_" + product).click()
        before = driver.find_element(By.ID, "submitProds")
        before.click()
        wizard.begin("34-failed-continued")
        wizard.wait(expected_conditions.staleness_of(before), "answer to the product form", INSTALL_WAIT)
        web_wizard.send_on_settings(wizard)
        wizard.begin("35-failed-progress")
        wizard.wait_for_path("/install_progress.html", INSTALL_WAIT)
        wizard.progress()
        wizard.shot()
        report("error note", wizard.display("error_note"))
        # The page writes blanks as no-break spaces.
        console = driver.find_element(By.ID, "console_content").get_attribute("textContent").replace("\u00a0", " ")
        with open(os.path.join(shots, "console.txt"), "w", encoding="utf-8") as out:
            out.write(console)
        report("console", os.path.join(shots, "console.txt"))
        opener = web_wizard.cookie_opener(driver.get_cookie("sessionID")["value"])
        status, headers, body = web_wizard.fetch(opener, base + "/log.html")
        report("log status", status)
        report("log disposition", headers.get("Content-Disposition"))
        with open(os.path.join(shots, "log.txt"), "wb") as out:
            out.write(body)
        report("log", os.path.join(shots, "log.txt"))
    return 0


if __name__ == "__main__":
    web_wizard.run(main)
