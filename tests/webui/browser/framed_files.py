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

import vnbrowser  # noqa: E402

WAIT = 60


def main():
    page, frames = sys.argv[1], sys.argv[2:]
    driver = vnbrowser.start()
    try:
        driver.get(page)
        for frame in frames:
            shown = vnbrowser.until(driver, vnbrowser.frame_document(frame), "the document of frame " + frame, WAIT)
            print("%s: %s" % (frame, shown), flush=True)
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
