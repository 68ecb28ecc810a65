#!/usr/bin/python3
"""The cancel confirmations as a browser shows them.

confirm_texts.py PAGE: loads the page (a file), replaces window.confirm by a recorder that
answers "cancel", clicks every link and prints, per link, "ID|TEXT|followed" or
"ID|TEXT|stayed", TEXT being what the dialog would show with each backslash written as "\\\\"
and each line feed as "\\n".
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "webui", "browser"))

from selenium.webdriver.common.by import By  # noqa: E402

import vnbrowser  # noqa: E402

RECORDER = """
window.confirmed = [];
window.confirm = function (text) { window.confirmed.push(String(text)); return false; };
"""


def shown(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n")


def main():
    url = "file://" + os.path.abspath(sys.argv[1])
    with vnbrowser.session(url) as driver:
        driver.get(url)
        driver.execute_script(RECORDER)
        ids = [link.get_attribute("id") for link in driver.find_elements(By.TAG_NAME, "a")]
        for link_id in ids:
            before = len(driver.execute_script("return window.confirmed"))
            driver.find_element(By.ID, link_id).click()
            recorded = driver.execute_script("return window.confirmed")
            text = recorded[before] if len(recorded) > before else "(no dialog)"
            stayed = driver.current_url == url
            print("%s|%s|%s" % (link_id, shown(text), "stayed" if stayed else "followed"))
            if not stayed:
                driver.get(url)
                driver.execute_script(RECORDER)
        for message in vnbrowser.severe_messages(driver):
            print("severe|%s" % message)
    return 0


if __name__ == "__main__":
    sys.exit(main())
