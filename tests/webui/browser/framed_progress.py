#!/usr/bin/python3
"""The progress page framed by a page on another port of the host, in headless Chromium against
the real program.

framed_progress.py BASE PASSWORD SHOTS PRODUCT STARTED RELEASE LOG
    logs in, installs PRODUCT as offered (no component page, no settings) and, once the file
    STARTED exists (the package's script works), opens in a second tab a page on another port
    of the same host that holds BASE/install_progress.html in a frame, as a page of another web
    service of the host could, and opens it in a window of its own too; the tab and the window
    stay open. Back in the wizard's tab, whose progress page
    goes on asking for the installation's output, the page sends BASE/cancel.html (the
    administrator's stop); when LOG says that the stop waits for dpkg, the file RELEASE is
    created, which lets the script end. Once the wizard's page shows the end, the other tab
    frames the progress page again. Then the wizard's tab loads the progress page anew, which
    shows the installation's whole output at once, and follows its OK button to the summary.

Prints one "name: value" line per observation: what each frame shows ("refused", or the address
of the page it holds), how often the page of the other service's window asked for the output
without naming its place in it,
the output lines the wizard's page showed before its stop and at the end, whether they are the
whole output, and the wizard's stop note with its log link. Saves a screenshot per step (see
web_wizard.py).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import vnbrowser  # noqa: E402
import web_wizard  # noqa: E402
from stopped_install import (STOPPED_LOG_LINK, close_window, install_as_offered, on_to_the_summary,  # noqa: E402
                             open_popup, other_service, popup_button, release_once_logged)
from web_wizard import INSTALL_WAIT, report  # noqa: E402

# The page of the other web service: the wizard's progress page in a frame, and a button that
# opens it in a window of its own.
FRAMING_PAGE = """<!DOCTYPE html>
<html><head><title>other service</title></head><body>
<iframe id="wizard" src="%s" width="800" height="600"></iframe>
%s
</body></html>
"""

# The output the progress page shows, as text.
CONSOLE_TEXT = "var c = document.getElementById('console_content'); return c ? c.textContent : null;"


def frame_shows(wizard):
    """What the frame of the other service's page holds once it has loaded: "refused" for the
    browser's error page, else the address of the document in it."""
    return wizard.wait(vnbrowser.frame_document("wizard"), "the frame's document")


def lines(text):
    """The lines of the output, each with its blanks as one (the first render and the feed's
    parts write a line's leading blanks each its own way)."""
    return [" ".join(line.split()) for line in (text or "").split("\n") if line.strip()]


def main():
    base, password, shots, product, started, release, log = sys.argv[1:8]
    with web_wizard.browser(base, shots) as wizard:
        driver = wizard.driver
        install_as_offered(wizard, password, product, started, 51)
        wizard_tab = driver.current_window_handle

        with other_service(FRAMING_PAGE % (base + "/install_progress.html", popup_button(base))) as other:
            # The other service's page stays open in its tab while the installation runs on
            # and is stopped: a frame that holds the progress page would ask for its output too,
            # were the page shown there, and the window that shows it asks for its own part.
            wizard.begin("55-framed-while-running")
            driver.switch_to.new_window("tab")
            other_tab = driver.current_window_handle
            driver.get(other)
            report("frame while running", frame_shows(wizard))
            wizard.shot()
            wizard.begin("55-window-while-running")
            popup = open_popup(wizard)

            wizard.begin("56-stop")
            driver.switch_to.window(wizard_tab)
            before_stop = lines(wizard.script(CONSOLE_TEXT))
            watcher, said = release_once_logged(log, "Waiting for dpkg (pid ", release, INSTALL_WAIT)
            # The stop as the wizard's own page sends it: with the session's value the page holds
            # (its form's hidden field). The page goes on showing the output meanwhile.
            wizard.script("var e = document.querySelector('input[name=token]');"
                          " fetch('/cancel.html?token=' + encodeURIComponent(e ? e.value : ''),"
                          " {credentials: 'same-origin'}); return true;")
            watcher.join()
            report("stop waited for dpkg", "yes" if said else "no")
            wizard.begin("57-stopped")
            wizard.progress()
            wizard.shot()
            shown = lines(wizard.script(CONSOLE_TEXT))
            report("lines before the stop", len(before_stop))
            report("lines after the stop", len(shown) - len(before_stop))
            report("stopped note", wizard.display("stopped_note"))
            report("stopped log link", wizard.script(STOPPED_LOG_LINK))

            # Framed again once the installation has ended.
            wizard.begin("58-framed-after-the-stop")
            driver.switch_to.window(other_tab)
            driver.get(other)
            report("frame after the stop", frame_shows(wizard))
            wizard.shot()
            driver.close()
            close_window(wizard, popup, wizard_tab)

        # The page loaded anew shows the whole output at once.
        wizard.begin("59-progress-again")
        driver.get(base + "/install_progress.html")
        wizard.wait_for_path("/install_progress.html")
        wizard.progress()
        wizard.shot()
        whole = lines(wizard.script(CONSOLE_TEXT))
        report("whole output shown", "yes" if shown == whole else "no: %d of %d lines; missing: %s" % (
            len(shown), len(whole), " | ".join(repr(line) for line in whole if line not in shown)))
        on_to_the_summary(wizard, "60-summary-after-stop")
        # The browser says why it refused each frame; no other error.
        severe = wizard.close_severe()
        report("refusals the browser names", len([m for m in severe if "frame-ancestors 'none'" in m]))
        report("severe", [m for m in severe if "frame-ancestors 'none'" not in m])
    return 0


if __name__ == "__main__":
    web_wizard.run(main)
