#!/usr/bin/python3
"""The web pages in one language, as a user meets them in headless Chromium.

web_texts.py BASE_URL [--products] LOCALE[=PATH,...]...: for each language in turn, opens the
login page in a new session, chooses the language from its list, logs in as root with the
password "s3cret", and tours the summary, preferences, component and settings pages (with
--products: the product selection and the progress page); on the pages PATH
("/cp.html") it answers the cancel link's question no, then yes. Prints one "name: value" line
per observation; the test compares them.
"""

import os
import sys
from urllib.parse import urlparse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support import expected_conditions  # noqa: E402
from selenium.webdriver.support.ui import Select  # noqa: E402

import vnbrowser  # noqa: E402

# Seconds to wait for a page or a dialog: generous, as the suite runs the browser under load.
WAIT = 30


def report(name, value):
    print("%s: %s" % (name, value))


def path_of(driver):
    return urlparse(driver.current_url).path


def check_page(driver, name):
    """Script errors and untranslated keys of the page the browser shows."""
    # The browser asks for an icon the server does not have; that is no script error.
    errors = [m for m in vnbrowser.severe_messages(driver) if "favicon.ico" not in m]
    report(name + " script errors", "; ".join(errors) or "none")
    report(name + " untranslated keys", "yes" if "_(non_localized)" in driver.page_source else "none")


def log_in(driver, base, locale):
    driver.get(base + "/")
    languages = Select(driver.find_element(By.NAME, "login_locale"))
    if languages.first_selected_option.get_attribute("value") != locale:
        before = driver.find_element(By.NAME, "login")
        # The list sends the form when it changes: the page comes back in the language.
        languages.select_by_value(locale)
        vnbrowser.until(driver, expected_conditions.staleness_of(before), "login page in the language", WAIT)
    check_page(driver, "login")
    report("login button", driver.find_element(By.ID, "submitter").text)
    login = driver.find_element(By.NAME, "login")
    login.clear()
    login.send_keys("root")
    driver.find_element(By.NAME, "password").send_keys("s3cret")
    driver.find_element(By.ID, "submitter").click()
    vnbrowser.until(driver, lambda d: path_of(d) == "/summary.html", "summary", WAIT)


def summary(driver, base):
    driver.get(base + "/summary.html")
    check_page(driver, "summary")
    # Read in one step: the self-upgrade notice reloads its page after a few seconds.
    box = driver.execute_script(
        "var box = document.querySelector('div.msg-warning');"
        "if (!box) return null;"
        "return [box.innerText, Array.from(box.querySelectorAll('a'), function (a) {"
        "    return [a.innerText, new URL(a.href).pathname]; })];")
    if not box:
        return
    # Its lines as the user reads them, empty ones left out.
    report("summary box", "|".join(line.strip() for line in box[0].split("\n") if line.strip()))
    for text, path in box[1]:
        report("summary link", "%s -> %s" % (text, path))


def cancel_dialog(driver, path, link="a[href^='clear.html']"):
    """The question of the cancel link (CSS selector `link`), refused and then accepted."""
    driver.find_element(By.CSS_SELECTOR, link).click()
    dialog = vnbrowser.until(driver, expected_conditions.alert_is_present(), path + " dialog", WAIT)
    report(path + " dialog", dialog.text.replace("\n", "\\n"))
    dialog.dismiss()
    report(path + " after refusing", path_of(driver))
    driver.find_element(By.CSS_SELECTOR, link).click()
    vnbrowser.until(driver, expected_conditions.alert_is_present(), path + " dialog again", WAIT).accept()
    vnbrowser.until(driver, lambda d: path_of(d) != path, "page after " + path, WAIT)
    report(path + " after accepting", "left")


def components(driver, base, dialogs):
    for path in ("/select_components.html", "/update_components.html", "/add_components.html", "/cp.html"):
        driver.get(base + path)
        check_page(driver, path[1:-5])
        if path == "/select_components.html":
            counter = "numbering_tarnix_web-base"
            report("counter after load", driver.find_element(By.ID, counter).get_attribute("innerHTML"))
            driver.find_element(By.CSS_SELECTOR, "#tarnix_web-base_marker .plus-minus").click()
            driver.find_element(By.ID, "tarnix_c4").click()
            report("counter after a click", driver.find_element(By.ID, counter).get_attribute("innerHTML"))
        if path in dialogs:
            cancel_dialog(driver, path)


def products(driver, base, dialogs):
    driver.get(base + "/iup.html")
    check_page(driver, "iup")
    report("iup notice", driver.find_element(By.CSS_SELECTOR, "div.msg-warning").text.replace("\n", "|"))
    if "/iup.html" in dialogs:
        # The cancel link leads back to the summary once the question is accepted.
        cancel_dialog(driver, "/iup.html", "a[onclick^='return confirm']")
    driver.get(base + "/install_progress.html")
    check_page(driver, "install_progress")


def main():
    base = sys.argv[1]
    runs = sys.argv[2:]
    product_pages = runs[:1] == ["--products"]
    if product_pages:
        runs = runs[1:]
    with vnbrowser.session(base) as driver:
        for run in runs:
            locale, _, paths = run.partition("=")
            report("language", locale)
            # A new session, which starts at the login page.
            driver.delete_all_cookies()
            log_in(driver, base, locale)
            dialogs = paths.split(",") if paths else []
            if product_pages:
                products(driver, base, dialogs)
                continue
            summary(driver, base)
            driver.get(base + "/preferences.html")
            check_page(driver, "preferences")
            components(driver, base, dialogs)
    return 0


if __name__ == "__main__":
    sys.exit(main())
