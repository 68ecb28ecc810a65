#!/usr/bin/python3
"""Another site's page against the logged-in wizard, and the administrator's own clicks, in
headless Chromium.

other_site.py BASE SESSION_ID
    BASE names the wizard by a host name ("http://wizard-host.test:8447"): over plain HTTP
    the browser then sends no fetch metadata, as for any host that is not the local one. The
    browser holds the session's cookie. A page on another port of the same host (the same site:
    the cookie goes along) holds pictures of wizard addresses that change something (the
    language, the stop, the clear, the progress feed) with referrerpolicy="no-referrer", a
    form sent by GET and one posted, each to a window of its own, and two links opened with
    rel="noreferrer" (the progress page and its feed). Then the administrator types the
    wizard's address, goes to the preferences by the page's tab, chooses German and saves, and
    types the stop's address, which asks once; its button stops.

Prints one "name: value" line per observation.
"""

import contextlib
import os
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import Select  # noqa: E402

import vnbrowser  # noqa: E402

# The script's one bound, in seconds from its start: every wait ends with what it waits for, or
# there (well within the test's bound).
BOUND = 480
DEADLINE = time.monotonic() + BOUND


def until(driver, condition, what):
    """vnbrowser.until with what is left of the script's bound."""
    return vnbrowser.until(driver, condition, what, max(0.0, DEADLINE - time.monotonic()))


# The other site's page. Every picture ends with an error (none is a picture); the title says
# when all have their answers. What counts them stands before the pictures: the parser of a busy
# browser may stop at any point of the page and let a picture's answer in before it goes on.
OTHER_PAGE = """<!DOCTYPE html>
<html><head><meta name="referrer" content="no-referrer" /><title>other</title>
<script>
var left = 4;
function seen() {{ if (--left == 0) document.title = "answered"; }}
</script></head><body>
<img src="{base}/summary.html?locale=fr_FR" referrerpolicy="no-referrer" onload="seen()" onerror="seen()" />
<img src="{base}/cancel.html" referrerpolicy="no-referrer" onload="seen()" onerror="seen()" />
<img src="{base}/clear.html" referrerpolicy="no-referrer" onload="seen()" onerror="seen()" />
<img src="{base}/percentage.html" referrerpolicy="no-referrer" onload="seen()" onerror="seen()" />
<form id="get_form" method="get" action="{base}/clear.html" target="get_window" rel="noreferrer">
<input type="hidden" name="locale" value="fr_FR" /></form>
<form id="post_form" method="post" action="{base}/preferences.html" target="post_window" rel="noreferrer">
<input type="hidden" name="login_locale" value="fr_FR" /></form>
<a id="progress" href="{base}/install_progress.html" target="_blank" rel="noreferrer">progress</a>
<a id="feed" href="{base}/percentage.html" target="_blank" rel="noreferrer">feed</a>
</body></html>
"""


@contextlib.contextmanager
def other_site(page):
    """A plain HTTP server on a free port of 127.0.0.1 that answers every GET with `page`;
    yields its port."""
    with vnbrowser.one_page_server(page) as port:
        yield port


def path_of(driver):
    return urllib.parse.urlsplit(driver.current_url).path


def loaded(driver):
    return driver.execute_script("return document.readyState") == "complete"


def shown(driver):
    """What a window of the wizard shows: the page that asks once, the login page, or the page
    itself with whether it asks the engine again by itself."""
    if driver.find_elements(By.ID, "go_on"):
        return "asks once"
    if driver.find_elements(By.NAME, "password"):
        return "login"
    feed = driver.execute_script("return typeof do_ajax == 'function' && /do_ajax/.test(document.body.getAttribute('onload') || '')")
    return "page" + (" with its feed" if feed else "")


def main():
    base, session_id = sys.argv[1:3]
    host = urllib.parse.urlsplit(base).hostname
    with vnbrowser.session(base, session_id) as driver:
        with other_site(OTHER_PAGE.format(base=base)) as port:
            driver.typed_get("http://%s:%d/" % (host, port))
            own = driver.current_window_handle
            until(driver, lambda d: d.title == "answered", "the answers to the pictures")
            print("pictures: answered")
            driver.execute_script("document.getElementById('get_form').submit();"
                                  " document.getElementById('post_form').submit();")
            driver.find_element(By.ID, "progress").click()
            driver.find_element(By.ID, "feed").click()
            until(driver, lambda d: len(d.window_handles) == 5, "the four windows")
            seen = []
            for handle in driver.window_handles:
                if handle == own:
                    continue
                driver.switch_to.window(handle)
                until(driver, lambda d: d.current_url.startswith(base) and loaded(d), "a window")
                # The opener is gone for rel=noreferrer: the other site keeps no hold on it.
                opener = driver.execute_script("return window.opener === null ? 'none' : 'other site'")
                seen.append("%s: %s (opener %s)" % (path_of(driver), shown(driver), opener))
                driver.close()
            for line in sorted(seen):
                print("window " + line)
            driver.switch_to.window(own)

        # The administrator types the address the program names.
        driver.typed_get(base + "/")
        until(driver, loaded, "the wizard")
        print("typed address: %s, %s" % (path_of(driver), shown(driver)))
        driver.find_element(By.CSS_SELECTOR, "a[href^='preferences.html']").click()
        until(driver, lambda d: path_of(d) == "/preferences.html" and loaded(d), "the preferences")
        Select(driver.find_element(By.NAME, "login_locale")).select_by_value("de_DE")
        driver.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
        until(driver, lambda d: path_of(d) == "/summary.html" and loaded(d), "the summary")
        print("after saving: %s, %s, heading %s" % (path_of(driver), shown(driver),
                                                   driver.find_element(By.TAG_NAME, "h1").text))

        # The stop typed: asked once, one click.
        driver.typed_get(base + "/cancel.html")
        until(driver, loaded, "the stop's address")
        print("typed stop: %s, %s" % (path_of(driver), shown(driver)))
        buttons = driver.find_elements(By.ID, "go_on")
        if buttons:
            buttons[0].click()
            until(driver, lambda d: path_of(d) == "/summary.html" and loaded(d), "the page after the stop")
            print("after the click: %s, %s" % (path_of(driver), shown(driver)))
        for message in vnbrowser.severe_messages(driver):
            if "favicon.ico" not in message and "/images/" not in message:
                print("severe|%s" % message)
    return 0


if __name__ == "__main__":
    sys.exit(main())
