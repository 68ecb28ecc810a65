#!/usr/bin/python3
"""Files of the HTTP server framed by a page on another port of the host, in headless Chromium.

framed_files.py PAGE FRAME...
    opens PAGE, whose frames have the ids FRAME...; each framed document that runs its script
    posts "ID ran" to the page, which keeps the messages. A frame whose document the page
    writes itself, "control", always runs its script: the messages are seen once it has.

Prints one "FRAME: WHAT" line per frame, WHAT being "refused" for the browser's error page or
else the address of the document the frame holds, then "scripts that ran: ID ..." (sorted).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.by import By  # noqa: E402

import vnbrowser  # noqa: E402

WAIT = 60


def frame_shows(driver, frame):
    """What the frame holds once its document has loaded: "refused" for the browser's error
    page, else the document's address."""

    def loaded(_):
        driver.switch_to.default_content()
        driver.switch_to.frame(driver.find_element(By.ID, frame))
        try:
            state = driver.execute_script("return [document.readyState, document.URL]")
        finally:
            driver.switch_to.default_content()
        return state[1] if state[0] == "complete" and state[1] != "about:blank" else None

    address = vnbrowser.until(driver, loaded, "the document of frame " + frame, WAIT)
    return "refused" if address.startswith("chrome-error:") else address


def main():
    page, frames = sys.argv[1], sys.argv[2:]
    driver = vnbrowser.start()
    try:
        driver.get(page)
        for frame in frames:
            print("%s: %s" % (frame, frame_shows(driver, frame)), flush=True)
        messages = vnbrowser.until(
            driver, lambda d: (lambda m: m if "control ran" in m else None)(d.execute_script("return window.ran")),
            "the control frame's message", WAIT)
        print("scripts that ran: %s" % " ".join(sorted(m[:-len(" ran")] for m in messages)), flush=True)
    except BaseException:
        vnbrowser.quit_quietly(driver)
        raise
    driver.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
