#!/usr/bin/python3
"""The cancel links of the component pages in headless Chromium.

cancel_links.py BASE_URL SESSION_ID PAGE...: for each page (a path such as
"/add_components.html") loads it, answers the confirmation dialog "cancel", then "OK", and
prints "PAGE|TEXT|stayed|left", TEXT being what the dialog showed with each line feed written
as "\\n". Before the pages, prints "counter: HTML" for the first group counter of the first page.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.by import By  # noqa: E402

import vnbrowser  # noqa: E402

# Records the dialog's text and gives the answer the test chose.
RECORDER = """
window.confirmed = [];
window.confirm = function (text) { window.confirmed.push(String(text)); return %s; };
"""


def click_cancel(driver, base, page, answer):
    driver.get(base + page)
    driver.execute_script(RECORDER % answer)
    driver.find_element(By.CSS_SELECTOR, 'a[href^="clear.html"]').click()
    if answer == "false":
        recorded = driver.execute_script("return window.confirmed")
        text = recorded[0] if recorded else "(no dialog)"
    else:
        text = None
    # The page's own address, without the session's value its links carry.
    path = driver.current_url[len(base):].split("?")[0]
    return text, path


def main():
    base, session_id = sys.argv[1:3]
    pages = sys.argv[3:]
    with vnbrowser.session(base, session_id) as driver:
        driver.get(base + pages[0])
        counters = driver.find_elements(By.CSS_SELECTOR, "[id^=numbering_]")
        print("counter: %s" % (counters[0].get_attribute("innerHTML") if counters else "(none)"))
        for page in pages:
            text, stayed_at = click_cancel(driver, base, page, "false")
            _, left_for = click_cancel(driver, base, page, "true")
            print("%s|%s|%s|%s" % (page, text.replace("\n", "\\n"), "stayed" if stayed_at == page else "left",
                                   "left" if left_for != page else "stayed"))
        for message in vnbrowser.severe_messages(driver):
            if "favicon.ico" not in message:
                print("severe|%s" % message)
    return 0


if __name__ == "__main__":
    sys.exit(main())
