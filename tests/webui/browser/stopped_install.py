#!/usr/bin/python3
"""An installation stopped through /cancel.html while a package script works, in headless
Chromium against the real program.

stopped_install.py BASE PASSWORD SHOTS PRODUCT STARTED RELEASE LOG
    logs in, installs PRODUCT as offered (no component page, no settings), and once the file
    STARTED exists (the package's script works) opens /cancel.html, as an administrator types
    it. When the program's log LOG says that the stop waits for dpkg, it creates the file
    RELEASE, which lets the script end. Follows the browser to the progress page of the stopped
    installation, then with its OK button to the summary, and reads the summary once more.

Prints one "name: value" line per observation; each line of a warning box as its own
"summary warning: TEXT" line (then "summary again warning: TEXT"). Saves a screenshot per step
(see web_wizard.py).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support import expected_conditions  # noqa: E402

import web_wizard  # noqa: E402
from web_wizard import INSTALL_WAIT, report  # noqa: E402

# The lines of the page's warning boxes, as the browser shows their text.
WARNING_LINES = """
var lines = [];
document.querySelectorAll('div.msg-warning').forEach(function (box) {
    box.innerHTML.split(/<br\\s*\\/?>/i).forEach(function (part) {
        var holder = document.createElement('div');
        holder.innerHTML = part;
        var text = holder.textContent.replace(/\s+/g, ' ').trim();
        if (text) lines.push(text);
    });
});
return lines;
"""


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


def report_warnings(wizard, prefix):
    for line in wizard.script(WARNING_LINES):
        report(prefix + " warning", line)
    for box in wizard.driver.find_elements(By.CSS_SELECTOR, "div.msg-error"):
        report(prefix + " error", box.text.replace("\n", "\\n"))


def main():
    base, password, shots, product, started, release, log = sys.argv[1:8]
    with web_wizard.browser(base, shots) as wizard:
        driver = wizard.driver
        wizard.login_form("41-login")
        wizard.begin("42-summary")
        wizard.log_in(password)
        wizard.wait_for_path("/summary.html")
        wizard.install_link()[0].click()
        wizard.begin("43-iup")
        wizard.wait_for_path("/iup.html")
        driver.find_element(By.ID, "checker_" + product).click()
        before = driver.find_element(By.ID, "submitProds")
        before.click()
        wizard.begin("44-install-progress")
        wizard.wait(expected_conditions.staleness_of(before), "answer to the product form", INSTALL_WAIT)
        wizard.wait_for_path("/install_progress.html", INSTALL_WAIT)
        wizard.wait(file_exists(started), "the package script at work", INSTALL_WAIT)
        wizard.shot()

        # The cancel's answer waits for the installation's end, which waits for dpkg: the
        # browser is sent there without waiting for the page, and dpkg's script is let go
        # once the stop waits for it.
        wizard.begin("45-cancel")
        old = driver.find_element(By.TAG_NAME, "body")
        wizard.script("window.location.href = '/cancel.html';")
        wizard.wait(log_says(log, "Waiting for dpkg (pid "), "the stop waiting for dpkg")
        with open(release, "w"):
            pass
        wizard.wait(expected_conditions.staleness_of(old), "the page after the cancel", INSTALL_WAIT)

        # The summary shows the end of the installation first.
        wizard.begin("46-stopped-progress")
        wizard.wait_for_path("/install_progress.html", INSTALL_WAIT)
        wizard.progress()
        wizard.shot()
        report("progress error note", wizard.display("error_note"))
        report_warnings(wizard, "progress")
        button = driver.find_element(By.CSS_SELECTOR, "#successor button")
        button.click()

        wizard.begin("47-summary-after-stop")
        wizard.wait(expected_conditions.staleness_of(button), "the summary", INSTALL_WAIT)
        wizard.wait_for_path("/summary.html", INSTALL_WAIT)
        wizard.shot()
        report_warnings(wizard, "summary")
        report("summary row", (wizard.summary_row() or ["none"])[0])

        # Said once: the page loaded anew shows the products only.
        wizard.begin("48-summary-again")
        driver.get(base + "/summary.html")
        wizard.wait_for_path("/summary.html")
        wizard.shot()
        report_warnings(wizard, "summary again")
        report("severe", wizard.close_severe())
    return 0


if __name__ == "__main__":
    web_wizard.run(main)
