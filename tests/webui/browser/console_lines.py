#!/usr/bin/python3
"""Where the progress page's console breaks its lines, in headless Chromium.

console_lines.py BASE_URL SESSION_ID COUNT [SHOT]: opens the installation progress page and
waits until its feed has ended (the stopped note shows) with at least COUNT lines in the console.
Then, for each line of the console, prints "line N: STATE" where STATE is "fits" when each of its
screen lines is full: it ends within the console's box, and the piece that opens the next screen
line (up to its first blank, or its first character where no blank can end it) would not have
fitted after it. Otherwise STATE names the first fault: "breaks short after 'TEXT' (gap G px,
'NEXT' needs W px)" or "runs out of its box by G px". With SHOT, a PNG of the page goes there.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import vnbrowser  # noqa: E402

# Seconds for the page and its feed: generous, the suite runs the browser under load.
WAIT = 60

# The console's lines as screen lines: for each line (between two <br>), its screen lines, each a
# list of [character, left, right] of the characters that take room on the screen. The console's
# box: the right end of its content.
SCREEN_LINES = """
var box = document.getElementById('console_content');
var right = box.getBoundingClientRect().left + box.clientLeft + box.clientWidth;
var lines = [[]];
var walker = document.createTreeWalker(box, NodeFilter.SHOW_TEXT | NodeFilter.SHOW_ELEMENT);
var range = document.createRange();
while (walker.nextNode()) {
    var node = walker.currentNode;
    if (node.nodeType == 1) {
        if (node.tagName == 'BR') lines.push([]);
        continue;
    }
    for (var i = 0; i < node.data.length; i++) {
        range.setStart(node, i);
        range.setEnd(node, i + 1);
        var rects = range.getClientRects();
        if (!rects.length || rects[0].width == 0) continue;
        var r = rects[0];
        var line = lines[lines.length - 1];
        var screen = line.length ? line[line.length - 1] : null;
        if (!screen || r.top >= screen.bottom - 1) {
            screen = {top: r.top, bottom: r.bottom, chars: []};
            line.push(screen);
        }
        screen.chars.push([node.data[i], r.left, r.right]);
    }
}
return [right, lines.filter(function (l) { return l.length; }).map(function (l) {
    return l.map(function (s) { return s.chars; }); })];
"""

BLANKS = " \u00a0"


def wide(char):
    """Whether a line may end before the character without a blank (East Asian scripts)."""
    return ord(char) >= 0x2e80


def state(right, screens):
    for n, chars in enumerate(screens):
        end = max(c[2] for c in chars if c[0] not in BLANKS)
        if end > right + 0.5:
            return "runs out of its box by %d px" % round(end - right)
        if n + 1 == len(screens):
            return "fits"
        following = screens[n + 1]
        piece = following[:1]
        if not wide(following[0][0]):
            piece = []
            for c in following:
                if c[0] in BLANKS:
                    break
                piece.append(c)
        needs = piece[-1][2] - piece[0][1]
        gap = right - end
        # Room for the blank before it, at most a blank's width at this size.
        if gap > needs + 8:
            text = "".join(c[0] for c in chars).replace("\u00a0", " ").strip()
            return "breaks short after '%s' (gap %d px, '%s' needs %d px)" % (
                text[-12:], round(gap), "".join(c[0] for c in piece), round(needs))
    return "fits"


def main():
    base, session_id, count = sys.argv[1:4]
    shot = sys.argv[4] if len(sys.argv) > 4 else None
    with vnbrowser.session(base, session_id) as driver:
        driver.get(base + "/install_progress.html")
        vnbrowser.until(driver, lambda d: d.execute_script(
            "return document.getElementById('stopped_note').style.display == 'block'"
            " && document.getElementById('console_content').getElementsByTagName('br').length >= arguments[0]",
            int(count)), "the stopped installation's console", WAIT)
        right, lines = driver.execute_script(SCREEN_LINES)
        for n, screens in enumerate(lines):
            print("line %d: %s" % (n + 1, state(right, screens)))
        if shot:
            driver.save_screenshot(shot)
        errors = [m for m in vnbrowser.severe_messages(driver) if "/favicon.ico " not in m]
        print("severe: %s" % errors)
    return 0


if __name__ == "__main__":
    sys.exit(main())
