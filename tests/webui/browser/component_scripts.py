#!/usr/bin/python3
"""The generated scripts of the component pages in headless Chromium.

component_scripts.py BASE_URL SESSION_ID CHECK, CHECK being "selection" (the component
selection page of tests/fixtures/webui/components/answer-browser.xml), "load" (the same page
loaded only, whatever the engine answers) or "settings" (the settings page of
tests/fixtures/webui/settings/answer-fields.xml). Prints one "name: value"
line per observation; the test compares them.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import Select  # noqa: E402

import vnbrowser  # noqa: E402


def report(name, value):
    print("%s: %s" % (name, value))


def checked(driver, element_id):
    return driver.find_element(By.ID, element_id).is_selected()


def enabled(driver, element_id):
    return driver.find_element(By.ID, element_id).is_enabled()


def shown(driver, element_id):
    return driver.execute_script("return document.getElementById(arguments[0]).style.display", element_id)


def members(driver, ids):
    return " ".join("%s=%s" % (i, "on" if checked(driver, "tarnix_" + i) else "off") for i in ids)


def selection(driver, base):
    driver.get(base + "/select_components.html")
    five = ["c1", "c2", "c3", "c4", "c5"]
    report("counter after load", driver.find_element(By.ID, "numbering_tarnix_web-base").get_attribute("innerHTML"))
    report("members after load", members(driver, five))
    report("continue after load", "enabled" if enabled(driver, "continue_button") else "disabled")

    driver.find_element(By.ID, "tarnix_mta_checker").click()
    report("radios after unchecking the alternative",
           " ".join("enabled" if enabled(driver, r) else "disabled" for r in ("tarnix_mta-light", "tarnix_mta-full")))
    driver.find_element(By.ID, "tarnix_mta_checker").click()
    report("radios after checking it again",
           " ".join("enabled" if enabled(driver, r) else "disabled" for r in ("tarnix_mta-light", "tarnix_mta-full")))

    driver.find_element(By.LINK_TEXT, "None").click()
    report("members after none", members(driver, five + ["solo", "old"]))
    report("alternative after none", "on" if checked(driver, "tarnix_mta_checker") else "off")
    report("counter after none", driver.find_element(By.ID, "numbering_tarnix_web-base").get_attribute("innerHTML"))
    report("continue after none", "enabled" if enabled(driver, "continue_button") else "disabled")

    driver.find_element(By.ID, "tarnix_web-base").click()
    report("members after the group box", members(driver, five))
    report("counter after the group box",
           driver.find_element(By.ID, "numbering_tarnix_web-base").get_attribute("innerHTML"))
    report("continue after the group box", "enabled" if enabled(driver, "continue_button") else "disabled")

    driver.find_element(By.CSS_SELECTOR, "#tarnix_web-base_marker .plus-minus").click()
    driver.find_element(By.ID, "tarnix_c3").click()
    report("group box after unchecking a member", "on" if checked(driver, "tarnix_web-base") else "off")
    report("counter after unchecking a member",
           driver.find_element(By.ID, "numbering_tarnix_web-base").get_attribute("innerHTML"))


def settings(driver, base):
    driver.get(base + "/cp.html")
    report("dependent after load", "enabled" if enabled(driver, "tarnix_cert") else "disabled")
    report("branch blocks after load",
           " ".join("%s=%s" % (b, shown(driver, "tarnix_storage_" + b)) for b in ("maildir", "db")))
    driver.find_element(By.ID, "tarnix_ssl").click()
    report("dependents after unchecking",
           " ".join("enabled" if enabled(driver, f) else "disabled" for f in ("tarnix_cert", "tarnix_ssl_port")))
    Select(driver.find_element(By.ID, "tarnix_storage")).select_by_value("db")
    report("branch blocks after choosing db",
           " ".join("%s=%s" % (b, shown(driver, "tarnix_storage_" + b)) for b in ("maildir", "db")))
    Select(driver.find_element(By.ID, "tarnix_storage")).select_by_value("mbox")
    report("branch blocks after choosing mbox",
           " ".join("%s=%s" % (b, shown(driver, "tarnix_storage_" + b)) for b in ("maildir", "db")))


def load(driver, base):
    driver.get(base + "/select_components.html")
    report("counter after load", driver.find_element(By.ID, "numbering_tarnix_web-base").get_attribute("innerHTML"))
    report("script", driver.execute_script("return typeof recheckContinue"))


def main():
    base, session_id, check = sys.argv[1:4]
    with vnbrowser.session(base, session_id) as driver:
        {"selection": selection, "settings": settings, "load": load}[check](driver, base)
        for message in vnbrowser.severe_messages(driver):
            # The browser asks for an icon the server does not have; that is no script error.
            if "favicon.ico" not in message:
                report("severe", message)
    return 0


if __name__ == "__main__":
    sys.exit(main())
