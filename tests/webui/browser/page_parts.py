#!/usr/bin/python3
"""Parts of pages as headless Chromium shows them, after their scripts ran.

page_parts.py BASE_URL SESSION_ID PAGE CSS [PAGE CSS]...: for each page (a path such as
"/iup.html") loads it and prints "PAGE|HTML", HTML being the inner HTML of the first element
that the CSS selector matches ("(none)" when nothing does), each line feed written as "\\n".
Then prints "severe|MESSAGE" for each error of the browser's console.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.by import By  # noqa: E402

import vnbrowser  # noqa: E402


def main():
    base, session_id = sys.argv[1:3]
    items = sys.argv[3:]
    with vnbrowser.session(base, session_id) as driver:
        for page, css in zip(items[0::2], items[1::2]):
            driver.get(base + page)
            found = driver.find_elements(By.CSS_SELECTOR, css)
            html = found[0].get_attribute("innerHTML") if found else "(none)"
            print("%s|%s" % (page, html.replace("\n", "\\n")))
        for message in vnbrowser.severe_messages(driver):
            if "favicon.ico" not in message:
                print("severe|%s" % message)
    return 0


if __name__ == "__main__":
    sys.exit(main())
