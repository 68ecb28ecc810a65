#!/usr/bin/python3
"""The web wizard in one language, end to end in headless Chromium against the real program.

wizard_language.py BASE PASSWORD SHOTS LOCALE CHOICE
    CHOICE "start": the program already speaks LOCALE (from its environment); "list": the
    language is chosen in the login page's list. Logs in as root (a wrong password first),
    installs the first product of the summary with the product, component and settings pages
    (answering each page's cancel question no), follows the progress page to its end, then opens
    the add-components page of the installed product and answers its cancel question no, then
    yes.

wizard_language.py BASE PASSWORD SHOTS LOCALE CHOICE --summary NAME
    logs in with the language in the same way and reads the summary's warning box: its lines,
    its links and where each link leads; saves the page as SHOTS/page-NAME.html.

wizard_language.py --tours REQUESTS
    the first form's tour for each line "BASE PASSWORD SHOTS LOCALE CHOICE" (fields separated by
    tabs) read from the named pipe REQUESTS, in one browser: its start and its first pages cost
    a tour more than any page of it. Before each tour the browser forgets the cookies, cache and
    stored data of the one before; after it, the line "end of tour: STATUS" (0, or 1 when a step
    failed: then "failed: REASON" before it). Ends when the pipe does.

Prints one "name: value" line per observation (line feeds of a text written as "\\n"); saves
each page as the browser holds it (SHOTS/page-<name>.html) for the test's look for English
texts, and a screenshot per step (see web_wizard.py).
"""

import os
import sys
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support import expected_conditions  # noqa: E402
from selenium.webdriver.support.ui import Select  # noqa: E402

import vnbrowser  # noqa: E402
import web_wizard  # noqa: E402
from web_wizard import path_of, report  # noqa: E402


def one_line(text):
    return text.replace("\n", "\\n")


def save_page(wizard, name):
    with open(os.path.join(wizard.shots, "page-%s.html" % name), "w", encoding="utf-8") as out:
        out.write(wizard.driver.page_source)


def question(wizard, link, answer):
    """Clicks the cancel link (CSS selector) and answers its dialog; the dialog's text and the
    path shown afterwards."""
    path = path_of(wizard.driver)
    wizard.driver.find_element(By.CSS_SELECTOR, link).click()
    dialog = wizard.wait(expected_conditions.alert_is_present(), "confirmation dialog")
    text = dialog.text
    if answer:
        dialog.accept()
        # The cancel page sends the browser on at once: wait for where it ends.
        wizard.wait(lambda d: path_of(d) not in (path, "/clear.html"), "page after the accepted question")
        wizard.wait(lambda d: d.execute_script("return document.readyState") == "complete", "complete page")
    else:
        dialog.dismiss()
    return text, path_of(wizard.driver)


def counter_of_group(wizard):
    """The id and text of the first group counter of the component page."""
    counters = wizard.counters()
    first = sorted(counters)[0]
    return first, counters[first]


def unfolded_boxes(wizard, counter):
    """The enabled boxes of the counted group, unfolded first when folded."""
    driver = wizard.driver
    group = counter[len("numbering_"):]
    block = group + "_block"
    if not driver.find_element(By.ID, block).is_displayed():
        driver.find_element(By.CSS_SELECTOR, "#%s_marker .plus-minus" % group).click()
        wizard.wait(lambda d: d.find_element(By.ID, block).is_displayed(), "unfolded group")
    return driver.find_elements(By.CSS_SELECTOR, "ul#%s input[type='checkbox']:not([disabled])" % block)


# The summary's warning box at once (a notice may reload its page): its text and its links.
WARNING_BOX = """
var box = document.querySelector('div.msg-warning');
if (!box) return null;
return [box.innerText, Array.from(box.querySelectorAll('a'), function (a) {
    return [a.innerText, a.getAttribute('href')]; })];
"""


def summary_warning(base, password, shots, locale, choice, name):
    with web_wizard.browser(base, shots) as wizard:
        driver = wizard.driver
        wizard.login_form("01-login")
        if choice == "list":
            wizard.choose_language(locale)
        report("language shown", wizard.language())
        wizard.begin("02-" + name)
        wizard.log_in(password)
        wizard.wait_for_path("/summary.html")
        box = wizard.script(WARNING_BOX)
        if not box:
            raise web_wizard.StepFailed("no warning box on the summary")
        # Its lines as the user reads them, empty ones left out.
        report("box", "|".join(line.strip() for line in box[0].split("\n") if line.strip()))
        report("links", " | ".join("%s -> %s" % (text, href) for text, href in box[1]))
        save_page(wizard, name)
        wizard.shot()
        for index, (text, _) in enumerate(box[1]):
            driver.get(base + "/summary.html")
            wizard.wait_for_path("/summary.html")
            driver.find_elements(By.CSS_SELECTOR, "div.msg-warning a")[index].click()
            wizard.wait(lambda d: d.execute_script("return document.readyState") == "complete", "complete page")
            wizard.collect_severe(path_of(driver))
            warned = driver.find_elements(By.CSS_SELECTOR, "div.msg-warning")
            report("followed " + text, path_of(driver) + (" (warning)" if warned else ""))
        report("severe", wizard.close_severe())


def tour(base, password, shots, locale, choice):
    with web_wizard.browser(base, shots) as wizard:
        tour_in(wizard, password, locale, choice)


def tour_in(wizard, password, locale, choice):
    driver = wizard.driver
    wizard.login_form("01-login")
    report("language at start", wizard.language())
    if choice == "list":
        wizard.choose_language(locale)
    report("language shown", wizard.language())
    report("language name", Select(driver.find_element(By.NAME, "login_locale")).first_selected_option.text)
    report("login heading", driver.find_element(By.TAG_NAME, "h1").text)
    report("login button", driver.find_element(By.ID, "submitter").text)
    save_page(wizard, "login")
    wizard.shot()

    report("wrong password box", wizard.wrong_login(password))
    report("language after the wrong password", wizard.language())
    save_page(wizard, "bad-login")
    wizard.shot()

    wizard.begin("03-summary")
    wizard.log_in(password)
    wizard.wait_for_path("/summary.html")
    report("summary heading", driver.find_element(By.TAG_NAME, "h1").text)
    row = wizard.summary_row()
    report("summary row", row[0])
    links = wizard.install_link()
    report("install link", links[0].text if links else "none")
    save_page(wizard, "summary")
    wizard.shot()
    links[0].click()

    wizard.begin("04-iup")
    wizard.wait_for_path("/iup.html")
    product = driver.find_element(By.CSS_SELECTOR, "input[id^='checker_']").get_attribute("value")
    driver.find_element(By.ID, "checker_" + product).click()
    Select(driver.find_element(By.ID, "itypes_" + product)).select_by_index(0)
    driver.find_element(By.ID, "preview_" + product).click()
    text, path = question(wizard, "a[onclick^='return confirm']", False)
    report("iup dialog", one_line(text))
    report("iup after no", path)
    save_page(wizard, "iup")
    wizard.shot()
    driver.find_element(By.ID, "submitProds").click()

    wizard.begin("05-select-components")
    wizard.wait_for_path("/select_components.html")
    counter, shown = counter_of_group(wizard)
    report("counter", shown)
    report("counters", " ".join("%s=%s" % item for item in sorted(wizard.counters().items())))
    text, path = question(wizard, "a[href='clear.html']", False)
    report("components dialog", one_line(text))
    report("components after no", path)
    chosen = [b for b in unfolded_boxes(wizard, counter) if b.is_selected()][0]
    chosen.click()
    report("counter unchecked", wizard.counters().get(counter))
    chosen.click()
    report("counter checked again", wizard.counters().get(counter))
    save_page(wizard, "select-components")
    wizard.shot()
    driver.find_element(By.ID, "continue_button").click()

    wizard.begin("06-cp-invalid")
    wizard.wait_for_path("/cp.html")
    port = driver.find_element(By.CSS_SELECTOR, "input[name$='greeter_port']")
    name = port.get_attribute("name")
    port.clear()
    port.send_keys("eighty")
    port.submit()
    wizard.wait(lambda d: d.find_elements(By.CSS_SELECTOR, ".label.form-error"), "field marked as wrong")
    wizard.collect_severe("/cp.html (refused)")
    report("warning box", "; ".join(e.text for e in driver.find_elements(By.CSS_SELECTOR, "div.msg-warning")))
    text, path = question(wizard, "a[href='clear.html']", False)
    report("settings dialog", one_line(text))
    report("settings after no", path)
    save_page(wizard, "cp")
    wizard.shot()
    wizard.begin("07-cp")
    port = driver.find_element(By.NAME, name)
    port.clear()
    port.send_keys("8081")
    port.submit()

    wizard.begin("08-install-progress")
    wizard.wait_for_path("/install_progress.html")
    wizard.progress()
    for element_id in ("msg_success", "error_note"):
        report(element_id, wizard.display(element_id))
    save_page(wizard, "install-progress")
    wizard.shot()
    driver.find_element(By.CSS_SELECTOR, "#successor button").click()

    wizard.begin("09-summary-installed")
    wizard.wait_for_path("/summary.html")
    row = wizard.summary_row()
    report("installed row", row[0])
    links = driver.find_elements(By.CSS_SELECTOR, "li.add_remove_components a")
    report("add link", links[0].text if links else "none")
    save_page(wizard, "summary-installed")
    wizard.shot()
    links[0].click()

    wizard.begin("10-add-components")
    wizard.wait_for_path("/add_components.html")
    report("add counter", counter_of_group(wizard)[1])
    save_page(wizard, "add-components")
    text, path = question(wizard, "a[href='clear.html']", False)
    report("add dialog", one_line(text))
    report("add after no", path)
    wizard.shot()
    text, path = question(wizard, "a[href='clear.html']", True)
    report("add after yes", path)
    wizard.collect_severe(path)
    report("add link after yes", "shown" if driver.find_elements(By.CSS_SELECTOR, "li.add_remove_components a")
           else "none")
    wizard.shot()
    report("severe", wizard.close_severe())


def forget(driver, base):
    """Leaves the browser as a fresh one would meet the program at BASE: no cookie, cached answer
    or stored data of an earlier tour, and no console message of it."""
    driver.get("about:blank")
    driver.execute_cdp_cmd("Network.clearBrowserCookies", {})
    driver.execute_cdp_cmd("Network.clearBrowserCache", {})
    driver.execute_cdp_cmd("Storage.clearDataForOrigin", {"origin": base, "storageTypes": "all"})
    vnbrowser.severe_messages(driver)


def tours(requests):
    driver = vnbrowser.start()
    try:
        with open(requests, encoding="utf-8") as lines:
            for line in lines:
                base, password, shots, locale, choice = line.rstrip("\n").split("\t")
                forget(driver, base)
                wizard = web_wizard.Wizard(driver, base, shots)
                status = 0
                try:
                    tour_in(wizard, password, locale, choice)
                except Exception as problem:
                    if isinstance(problem, vnbrowser.BrowserFailed) or vnbrowser.browser_gone(problem):
                        raise
                    wizard.failed()
                    traceback.print_exc()
                    report("failed", vnbrowser.describe(problem))
                    status = 1
                report("end of tour", status)
    except BaseException:
        vnbrowser.quit_quietly(driver)
        raise
    driver.quit()


def main():
    if sys.argv[1:2] == ["--tours"]:
        tours(sys.argv[2])
    elif sys.argv[6:7] == ["--summary"]:
        summary_warning(*sys.argv[1:6], sys.argv[7])
    else:
        tour(*sys.argv[1:6])
    return 0


if __name__ == "__main__":
    web_wizard.run(main)
