#!/usr/bin/python3
"""The summary page of the real program while it replaces itself by a newer installer.

self_upgrade.py BASE PASSWORD SHOTS LOCALE CHOICE END
    CHOICE "start": the program already speaks LOCALE (from its environment); "list": LOCALE is
    chosen in the login page's list. Logs in as root and reads the summary page, which the
    program keeps reloading while it fetches the newer installer. END "ready": waits for the
    page that says the installer was updated; "failed": waits for the error box of a fetch
    that failed.

Prints one "name: value" line per observation (the note's markup as the browser holds it);
saves a screenshot per step (see web_wizard.py).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import web_wizard  # noqa: E402
from web_wizard import report  # noqa: E402

# The page's heading, the note below it, the reload it asks for and the error box, read in
# one step: the page reloads itself every few seconds.
NOTICE = """
function markup(selector) { var e = document.querySelector(selector); return e ? e.innerHTML : null; }
function text(selector) { var e = document.querySelector(selector); return e ? e.textContent : null; }
var refresh = document.querySelector('meta[http-equiv="refresh"]');
return {heading: text('h2[style]'), note: markup('p[style]'), refresh: refresh ? refresh.content : null,
        error: text('div.msg-error')};
"""


def notice(wizard):
    try:
        return wizard.script(NOTICE)
    except Exception:  # the page is being replaced
        return None


def shown(wizard, key, unlike=None):
    """A wait condition: the page's notice once its `key` is set and differs from `unlike`."""
    def condition(_):
        seen = notice(wizard)
        return seen if seen and seen[key] and seen[key] != unlike else None
    return condition


def show(prefix, seen):
    report(prefix + " heading", seen["heading"])
    report(prefix + " note", seen["note"])
    report(prefix + " refresh", seen["refresh"])


def run(base, password, shots, locale, choice, end):
    with web_wizard.browser(base, shots) as wizard:
        wizard.login_form("01-login")
        if choice == "list":
            wizard.choose_language(locale)
        report("language", wizard.language())
        wizard.shot()
        wizard.begin("02-summary-fetching")
        wizard.log_in(password)
        wizard.wait_for_path("/summary.html")
        first = notice(wizard)
        show("first", first)
        wizard.shot()
        if end == "ready":
            wizard.begin("03-summary-updated")
            ready = wizard.wait(shown(wizard, "heading", first["heading"]), "page of the updated installer")
            show("ready", ready)
        else:
            wizard.begin("03-summary-failed")
            failed = wizard.wait(shown(wizard, "error"), "error box")
            report("error box", failed["error"].strip().replace("\n", "\\n"))
            report("failed note", failed["note"])
        wizard.collect_severe("/summary.html")
        wizard.shot()
        report("severe", wizard.severe)


def main():
    run(*sys.argv[1:7])
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except web_wizard.StepFailed as problem:
        print("step failed: %s" % problem, file=sys.stderr)
        sys.exit(1)
