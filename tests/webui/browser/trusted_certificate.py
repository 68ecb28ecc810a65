#!/usr/bin/python3
"""The web mode's own certificate as an administrator's browser meets it, in headless Chromium.

trusted_certificate.py URL PEM SHOTS
    opens URL twice, each time in a fresh browser that checks certificates: first with an empty
    NSS database, then with one that trusts the certificate of PEM (the program's file of key
    and certificate), imported with certutil as an administrator would. Chromium on Linux reads
    the database of $HOME/.pki/nssdb, so each browser gets a HOME of its own in a temporary
    directory. For each: the title of the page it shows, whether the page is a secure context
    and whether it holds the login form.

Prints one "name: value" line per observation ("untrusted title", "trusted title", ...); saves
a screenshot of each page into SHOTS.
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from selenium.webdriver.common.by import By  # noqa: E402

import vnbrowser  # noqa: E402


def report(name, value):
    print("%s: %s" % (name, value), flush=True)


def certificate_of(pem):
    """The certificate block of the program's file, without the key."""
    with open(pem) as f:
        text = f.read()
    begin = text.index("-----BEGIN CERTIFICATE-----")
    end_line = "-----END CERTIFICATE-----"
    return text[begin:text.index(end_line, begin) + len(end_line)] + "\n"


def nss_database(home, certificate=None):
    """An empty NSS database under home, trusting `certificate` (a file) for TLS servers."""
    database = "sql:" + os.path.join(home, ".pki", "nssdb")
    os.makedirs(os.path.join(home, ".pki", "nssdb"))
    subprocess.run(["certutil", "-N", "-d", database, "--empty-password"], check=True)
    if certificate:
        subprocess.run(["certutil", "-A", "-d", database, "-n", "vantrell", "-t", "C,,", "-a", "-i", certificate],
                       check=True)


def visit(label, url, home, shots):
    # The browser and its driver take HOME from the environment they are started in.
    os.environ["HOME"] = home
    driver = vnbrowser.start(accept_insecure_certs=False)
    try:
        driver.get(url)
        report(label + " title", driver.title)
        report(label + " secure", driver.execute_script("return window.isSecureContext"))
        forms = driver.find_elements(By.NAME, "login")
        report(label + " login form", "present" if forms else "absent")
        driver.save_screenshot(os.path.join(shots, label + ".png"))
    finally:
        driver.quit()


def main():
    url, pem, shots = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as work:
        certificate = os.path.join(work, "certificate.pem")
        with open(certificate, "w") as f:
            f.write(certificate_of(pem))
        untrusting = os.path.join(work, "untrusting")
        nss_database(untrusting)
        visit("untrusted", url, untrusting, shots)
        trusting = os.path.join(work, "trusting")
        nss_database(trusting, certificate)
        visit("trusted", url, trusting, shots)


if __name__ == "__main__":
    main()
