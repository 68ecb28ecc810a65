#!/usr/bin/python3
"""The installation progress page in headless Chromium, polling the feed until the end.

progress_page.py BASE_URL SESSION_ID. The page's changes are recorded from the start (an
observer installed before the page's own scripts run), so the states that pass between two
polls are seen too. Prints one "name: value" line per observation; the test compares them.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.by import By  # noqa: E402

import vnbrowser  # noqa: E402


def report(name, value):
    print("%s: %s" % (name, value))


def display(driver, element_id):
    return driver.execute_script("return document.getElementById(arguments[0]).style.display", element_id)


def main():
    base, session_id = sys.argv[1:3]
    with vnbrowser.session(base, session_id) as driver:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": vnbrowser.CHANGE_RECORDER})
        driver.get(base + "/install_progress.html")
        report("successor at first", display(driver, "successor"))
        vnbrowser.until(driver, lambda d: display(d, "msg_success") == "block", "success note", 30, poll=0.1)
        changes = driver.execute_script("return window.__changes")
        watched = ("a_filled_part width", "a_empty_part width", "a_progress style", "a_ok style",
                   "a_end_image_filled style", "a_waiting style")
        report("changes", " | ".join(c for c in changes if c.startswith(watched)))
        for element_id in ("successor", "msg_success", "inactivity_note", "progress_indicator", "console",
                           "error_note", "a_ok", "a_progress"):
            report(element_id, display(driver, element_id))
        content = driver.find_element(By.ID, "console_content")
        report("console text", repr(content.get_attribute("textContent")))
        report("console markup", repr(content.get_attribute("innerHTML")))
        # The browser asks for a site icon by itself; the server has none.
        report("severe", [m for m in vnbrowser.severe_messages(driver) if "/favicon.ico " not in m])


if __name__ == "__main__":
    main()
