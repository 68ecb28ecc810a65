#!/usr/bin/python3
"""The web wizard in its languages, end to end in headless Chromium against the real program.

wizard_language.py --walks REQUESTS
    the requests read from the named pipe REQUESTS, one a line, in one browser (its start costs
    more than a page):
    "walk BASE PASSWORD LOCALE:CHOICE:SHOTS..." (fields separated by tabs): one installation
        of the first product of the summary through the pages, each page shown in each of the
        languages. CHOICE "start": the program already speaks LOCALE (from its environment);
        "list": the language is chosen in the login page's list. Each language logs in as root
        in turn (a wrong password first) in the browser with the cookies, cache and stored data
        of the one before forgotten; then the product, component and settings pages (each
        page's cancel question answered no), the progress page followed to its end (its
        caption, product row and closing note read in each language), and the
        add-components page of the installed product (its cancel question answered no, then
        yes) are each shown in every language: as the walk reached it, then loaded anew with
        the "locale" parameter of each other language, which the program and its engine then
        speak. The installation runs in the language the browser shows when the settings are
        sent ("installed in: LOCALE"). A language's observations are its lines
        "LOCALE name: value".
    "login BASE SHOTS": the login page of the browser with the cookies, cache and stored data
        of the one before forgotten: the language it shows ("language at start").
    Each is followed by the line "end of tour: STATUS" (0, or 1 when a step failed: then
    "failed: REASON" before it). Ends when the pipe does.

wizard_language.py BASE PASSWORD SHOTS LOCALE CHOICE --summary NAME
    logs in with the language as a walk does and reads the summary's warning box: its lines,
    its links and where each link leads; saves the page as SHOTS/page-NAME.html.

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


# The language whose page the walk shows: a failing step leaves its picture there.
showing = []


class Language:
    """A language of a walk: its locale, how the login gets it ("start": the program speaks it
    from its start; "list": chosen in the login page's list), and the steps of its pages (a
    Wizard on the walk's browser, saving into the language's own SHOTS)."""

    def __init__(self, driver, base, field):
        self.locale, self.choice, shots = field.split(":", 2)
        self.wizard = web_wizard.Wizard(driver, base, shots)

    def report(self, name, value):
        report("%s %s" % (self.locale, name), value)


def shown_in(language, path, step):
    """Step STEP of LANGUAGE: PATH loaded anew in the language, which the program then speaks,
    its engine too."""
    wizard = language.wizard
    showing[:] = [language]
    wizard.begin(step)
    wizard.driver.get("%s%s?locale=%s" % (wizard.base, path, language.locale))
    wizard.wait_for_path(path)


def log_in_with(language, password):
    """The login of LANGUAGE in a browser that forgot the ones before: the login page (the
    language chosen in its list, or spoken from the start), a wrong password, then the right
    one, which leads to the summary."""
    wizard = language.wizard
    driver = wizard.driver
    showing[:] = [language]
    vnbrowser.forget(driver, wizard.base)
    wizard.login_form("01-login")
    language.report("language at start", wizard.language())
    if language.choice == "list":
        wizard.choose_language(language.locale)
    language.report("language shown", wizard.language())
    language.report("language name", Select(driver.find_element(By.NAME, "login_locale")).first_selected_option.text)
    language.report("login heading", driver.find_element(By.TAG_NAME, "h1").text)
    language.report("login button", driver.find_element(By.ID, "submitter").text)
    save_page(wizard, "login")
    wizard.shot()

    language.report("wrong password box", wizard.wrong_login(password))
    language.report("language after the wrong password", wizard.language())
    save_page(wizard, "bad-login")
    wizard.shot()

    wizard.begin("03-summary")
    wizard.log_in(password)
    wizard.wait_for_path("/summary.html")
    language.report("summary heading", driver.find_element(By.TAG_NAME, "h1").text)
    row = wizard.summary_row()
    language.report("summary row", row[0])
    links = wizard.install_link()
    language.report("install link", links[0].text if links else "none")
    save_page(wizard, "summary")
    wizard.shot()


def walk(driver, base, password, fields):
    """One installation through the pages, each page shown in every language of FIELDS
    ("LOCALE:CHOICE:SHOTS"): the logins one after the other, then each page of the wizard in
    each language in turn (loaded anew with the language's "locale" parameter), its cancel
    question answered no; the installation itself runs in the last language logged in."""
    languages = [Language(driver, base, field) for field in fields]
    for language in languages:
        log_in_with(language, password)
    current = languages[-1]
    current.wizard.install_link()[0].click()

    def in_turn(path, step, show):
        """show(language) for each language on the page at PATH: in the one the browser shows
        it in, then loaded anew in each other one; the walk goes on in the language shown
        last."""
        nonlocal current
        order = [current] + [language for language in languages if language is not current]
        for index, language in enumerate(order):
            if index:
                shown_in(language, path, step)
            else:
                showing[:] = [language]
                language.wizard.begin(step)
                language.wizard.wait_for_path(path)
            show(language)
        current = order[-1]

    def iup(language):
        wizard = language.wizard
        product = driver.find_element(By.CSS_SELECTOR, "input[id^='checker_']").get_attribute("value")
        driver.find_element(By.ID, "checker_" + product).click()
        Select(driver.find_element(By.ID, "itypes_" + product)).select_by_index(0)
        driver.find_element(By.ID, "preview_" + product).click()
        text, path = question(wizard, "a[onclick^='return confirm']", False)
        language.report("iup dialog", one_line(text))
        language.report("iup after no", path)
        save_page(wizard, "iup")
        wizard.shot()

    in_turn("/iup.html", "04-iup", iup)
    driver.find_element(By.ID, "submitProds").click()

    def components(language):
        wizard = language.wizard
        counter, shown = counter_of_group(wizard)
        language.report("counter", shown)
        language.report("counters", " ".join("%s=%s" % item for item in sorted(wizard.counters().items())))
        text, path = question(wizard, "a[href^='clear.html']", False)
        language.report("components dialog", one_line(text))
        language.report("components after no", path)
        chosen = [b for b in unfolded_boxes(wizard, counter) if b.is_selected()][0]
        chosen.click()
        language.report("counter unchecked", wizard.counters().get(counter))
        chosen.click()
        language.report("counter checked again", wizard.counters().get(counter))
        save_page(wizard, "select-components")
        wizard.shot()

    in_turn("/select_components.html", "05-select-components", components)
    driver.find_element(By.ID, "continue_button").click()

    def settings(language):
        wizard = language.wizard
        port = driver.find_element(By.CSS_SELECTOR, "input[name$='greeter_port']")
        port.clear()
        port.send_keys("eighty")
        port.submit()
        wizard.wait(lambda d: d.find_elements(By.CSS_SELECTOR, ".label.form-error"), "field marked as wrong")
        wizard.collect_severe("/cp.html (refused)")
        language.report("warning box",
                        "; ".join(e.text for e in driver.find_elements(By.CSS_SELECTOR, "div.msg-warning")))
        text, path = question(wizard, "a[href^='clear.html']", False)
        language.report("settings dialog", one_line(text))
        language.report("settings after no", path)
        save_page(wizard, "cp")
        wizard.shot()

    in_turn("/cp.html", "06-cp-invalid", settings)
    current.wizard.begin("07-cp")
    port = driver.find_element(By.CSS_SELECTOR, "input[name$='greeter_port']")
    port.clear()
    port.send_keys("8081")
    port.submit()

    # The installation runs in the language the browser was in when it was sent.
    report("installed in", current.locale)

    def progress(language):
        wizard = language.wizard
        wizard.progress()
        for element_id in ("msg_success", "error_note"):
            language.report(element_id, wizard.display(element_id))
        # The finished page's own texts, as the user reads them.
        language.report("progress caption",
                        driver.find_element(By.CSS_SELECTOR, "table.product_summary caption").text)
        row = driver.find_element(By.CSS_SELECTOR, "table.product_summary tbody tr")
        language.report("progress row", row.find_element(By.TAG_NAME, "th").text)
        language.report("progress state",
                        " | ".join(e.text for e in row.find_elements(By.CSS_SELECTOR, "td > span") if e.is_displayed()))
        language.report("inactivity note", driver.find_element(By.ID, "inactivity_note").text)
        save_page(wizard, "install-progress")
        wizard.shot()

    in_turn("/install_progress.html", "08-install-progress", progress)
    driver.find_element(By.CSS_SELECTOR, "#successor button").click()

    for index, language in enumerate([current] + [other for other in languages if other is not current]):
        wizard = language.wizard
        if index:
            shown_in(language, "/summary.html", "09-summary-installed")
        else:
            showing[:] = [language]
            wizard.begin("09-summary-installed")
            wizard.wait_for_path("/summary.html")
        row = wizard.summary_row()
        language.report("installed row", row[0])
        links = driver.find_elements(By.CSS_SELECTOR, "li.add_remove_components a")
        language.report("add link", links[0].text if links else "none")
        save_page(wizard, "summary-installed")
        wizard.shot()
        links[0].click()

        wizard.begin("10-add-components")
        wizard.wait_for_path("/add_components.html")
        language.report("add counter", counter_of_group(wizard)[1])
        save_page(wizard, "add-components")
        text, path = question(wizard, "a[href^='clear.html']", False)
        language.report("add dialog", one_line(text))
        language.report("add after no", path)
        wizard.shot()
        text, path = question(wizard, "a[href^='clear.html']", True)
        language.report("add after yes", path)
        wizard.collect_severe(path)
        language.report("add link after yes",
                        "shown" if driver.find_elements(By.CSS_SELECTOR, "li.add_remove_components a") else "none")
        wizard.shot()
    for language in languages:
        language.report("severe", language.wizard.close_severe())


def requests_in_one_browser(requests):
    """The requests of the named pipe, one a line (fields separated by tabs), in one browser:
        login BASE SHOTS         the login page of a fresh browser: the language it shows
        walk BASE PASSWORD FIELD...   the walk of FIELDS (see walk)
    each followed by "end of tour: STATUS" (0, or 1 when a step failed: then "failed: REASON"
    before it)."""
    # Opened first: the test starts its program while the browser comes up.
    lines = open(requests, encoding="utf-8")
    driver = vnbrowser.start()
    try:
        with lines:
            for line in lines:
                fields = line.rstrip("\n").split("\t")
                status = 0
                wizards = []
                showing[:] = []
                try:
                    if fields[0] == "login":
                        vnbrowser.forget(driver, fields[1])
                        wizards.append(web_wizard.Wizard(driver, fields[1], fields[2]))
                        wizards[0].login_form("01-login-at-start")
                        report("language at start", wizards[0].language())
                        wizards[0].shot()
                    else:
                        walk(driver, fields[1], fields[2], fields[3:])
                except Exception as problem:
                    if isinstance(problem, vnbrowser.BrowserFailed) or vnbrowser.browser_gone(problem):
                        raise
                    for wizard in wizards or [language.wizard for language in showing]:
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
    if sys.argv[1:2] == ["--walks"]:
        requests_in_one_browser(sys.argv[2])
    else:
        summary_warning(*sys.argv[1:6], sys.argv[7])
    return 0


if __name__ == "__main__":
    web_wizard.run(main)
