#!/usr/bin/python3
"""The web wizard in simplified Chinese, chosen on the login page of the real program.

chinese_tour.py BASE PASSWORD SHOTS: chooses "Chinese" in the login page's language list, logs
in as root, takes the first product of the summary to its component page and answers the
cancel question there "no". Prints one "name: value" line per observation (the login heading,
the summary heading and install link, the group counters, the cancel question, and the
browser's severe console messages); a failing step saves its picture and page into SHOTS and
ends the script with status 1.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support import expected_conditions  # noqa: E402
from selenium.webdriver.support.ui import Select  # noqa: E402

import web_wizard  # noqa: E402
from web_wizard import report  # noqa: E402


def tour(base, password, shots):
    with web_wizard.browser(base, shots) as wizard:
        driver = wizard.driver
        wizard.login_form("21-login-chinese")
        before = driver.find_element(By.NAME, "login")
        Select(driver.find_element(By.NAME, "login_locale")).select_by_value("zh_CN")
        wizard.wait(expected_conditions.staleness_of(before), "login page in the chosen language")
        wizard.wait(expected_conditions.presence_of_element_located((By.NAME, "login")), "login form")
        report("login heading", driver.find_element(By.TAG_NAME, "h1").text)
        report("language", Select(driver.find_element(By.NAME, "login_locale")).first_selected_option.text)
        wizard.shot()

        wizard.begin("22-summary-chinese")
        wizard.log_in(password)
        wizard.wait_for_path("/summary.html")
        report("summary heading", driver.find_element(By.TAG_NAME, "h1").text)
        links = wizard.install_link()
        report("install link", links[0].text if links else "none")
        wizard.shot()
        links[0].click()

        wizard.begin("23-iup-chinese")
        wizard.wait_for_path("/iup.html")
        product = driver.find_element(By.CSS_SELECTOR, "input[id^='checker_']").get_attribute("value")
        driver.find_element(By.ID, "checker_" + product).click()
        Select(driver.find_element(By.ID, "itypes_" + product)).select_by_index(0)
        driver.find_element(By.ID, "preview_" + product).click()
        wizard.shot()
        driver.find_element(By.ID, "submitProds").click()

        wizard.begin("24-select-components-chinese")
        wizard.wait_for_path("/select_components.html")
        counters = wizard.counters()
        report("counters", " ".join("%s=%s" % item for item in sorted(counters.items())))
        wizard.shot()
        text, kept = wizard.cancel_dialog()
        report("cancel dialog", text.replace("\n", "\\n"))
        report("page kept after no", kept)
        report("severe", wizard.close_severe())


if __name__ == "__main__":
    try:
        tour(*sys.argv[1:4])
    except web_wizard.StepFailed as problem:
        print("step failed: %s" % problem, file=sys.stderr)
        sys.exit(1)
