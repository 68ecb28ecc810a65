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

import web_wizard  # noqa: E402
from web_wizard import INSTALL_WAIT, report  # noqa: E402


def main():
    base, password, shots = sys.argv[1:4]
    with web_wizard.browser(base, shots) as wizard:
        driver = wizard.driver
        web_wizard.first_product_sent_on(wizard, password, 31, "failed")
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
