#!/usr/bin/python3
"""The waits of the browser steps (web_wizard.Wizard.wait) in headless Chromium, on pages of
its own (data: addresses): what a wait does with what it meets.

wait_checks.py page SHOTS
    three waits on one page, each reported as "NAME: passed" or "NAME: failed after N s: TEXT"
    (N rounded to whole seconds): "replaced", an element replaced between the look that found
    it and the look that reads it; "refused", a look the browser refuses (a broken selector);
    "absent", an element that never comes within 1 s.
wait_checks.py gone SHOTS
    the browser's processes killed, then a wait: the script ends as the browser failed.
wait_checks.py gone-outside SHOTS
    the browser's processes killed, then a look outside any wait: the same.
"""

import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.by import By  # noqa: E402

import web_wizard  # noqa: E402
from web_wizard import report  # noqa: E402

PAGE = "data:text/html,<p id='a'>old</p>"
REPLACE = """
var old = document.getElementById('a');
var p = document.createElement('p');
p.id = 'a';
p.textContent = 'new';
old.replaceWith(p);
"""


def timed(name, wizard, condition, what, seconds):
    start = time.monotonic()
    try:
        wizard.wait(condition, what, seconds)
        report(name, "passed")
    except web_wizard.StepFailed as problem:
        report(name, "failed after %d s: %s" % (round(time.monotonic() - start), problem))


def page(wizard):
    driver = wizard.driver
    driver.get(PAGE)
    held = []

    def replaced(d):
        if not held:
            held.append(d.find_element(By.ID, "a"))
            d.execute_script(REPLACE)
            return held[0].text == "new"
        return d.find_element(By.ID, "a").text == "new"

    wizard.begin("01-replaced")
    timed("replaced", wizard, replaced, "new text", 30)
    wizard.begin("02-refused")
    timed("refused", wizard, lambda d: d.find_element(By.CSS_SELECTOR, "p[[["), "element", 30)
    wizard.begin("03-absent")
    timed("absent", wizard, lambda d: d.find_element(By.ID, "b"), "element b", 1)


def kill_browser(driver):
    """Kills the browser below the driver, as a crash or the kernel's memory killer would."""
    children = subprocess.run(["pgrep", "-P", str(driver.service.process.pid)], stdout=subprocess.PIPE,
                              text=True).stdout.split()
    for pid in children:
        os.kill(int(pid), signal.SIGKILL)


def gone(wizard, outside):
    driver = wizard.driver
    driver.get(PAGE)
    kill_browser(driver)
    wizard.begin("01-gone")
    if outside:
        driver.find_element(By.ID, "a")
    else:
        wizard.wait(lambda d: d.find_element(By.ID, "a"), "element", 30)
    report("after the browser went", "no failure")


def main():
    mode, shots = sys.argv[1:3]
    with web_wizard.browser("data:", shots) as wizard:
        if mode == "page":
            page(wizard)
        else:
            gone(wizard, mode == "gone-outside")
    return 0


if __name__ == "__main__":
    web_wizard.run(main)
