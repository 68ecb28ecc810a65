#!/usr/bin/python3
"""An installation that fails on the progress page, in headless Chromium against the real program.

failed_install.py BASE PASSWORD SHOTS
    logs in, chooses the first product as offered, sends the product page and the settings page
    on, follows the progress page to its end, and downloads /log.html into SHOTS/log.txt with the
    browser's session; then looks at how the page shows the end of its console, in the window
    1280 px wide and, loaded anew, 390 px wide. Prints one "name: value" line per observation;
    the test compares them.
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
        # The end of the console where the page ends, in a wide window and in a phone's; the
        # narrow one loads the page anew, as an administrator who comes back to it does.
        for name, value in sorted(wizard.console_end().items()):
            report("1280 px: " + name, value)
        wizard.begin("36-failed-progress-390px")
        driver.set_window_size(390, 844)
        driver.get(base + "/install_progress.html")
        wizard.wait_for_path("/install_progress.html")
        wizard.progress()
        wizard.shot()
        for name, value in sorted(wizard.console_end().items()):
            report("390 px: " + name, value)
    return 0


if __name__ == "__main__":
    web_wizard.run(main)
