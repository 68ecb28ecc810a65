#!/usr/bin/python3
"""The button of the page that asks before a typed address, in headless Chromium.

ask_once_button.py BASE_URL SESSION_ID SHOTS LOCALE... -- TARGET...: for each language in turn
(chosen as the wizard's pages choose it, on the preferences page) opens each address TARGET as
typed into the browser, which the page that asks once answers, and prints "LOCALE TARGET: STATE".
STATE is "on its button" when the whole label lies inside the button (nothing of it cut off or
outside the button's inner box), the button paints under every point of the label (none shows
the column's background as it is beside the button), and the button lies inside the page's
column; otherwise it names the first fault. Then the look of the buttons of
two other pages (the preferences and the progress page): "PAGE button: STYLE". SHOTS, when not
"-", is a directory that gets a PNG of the German and the Japanese pages.
"""

import base64
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import vnbrowser  # noqa: E402

# Seconds for a page: generous, the suite runs the browser under load.
WAIT = 30

# The label's boxes (one per line it takes), the button's inner box, the column's inner box, and
# what overflows the button, in CSS pixels of the page; the page is not scrolled.
GEOMETRY = """
var button = document.getElementById('go_on');
var label = button.querySelector('span');
var range = document.createRange();
range.selectNodeContents(label);
var boxes = Array.from(range.getClientRects(), function (r) {
    return [r.left, r.top, r.right, r.bottom]; }).filter(function (b) { return b[2] - b[0] > 0.5; });
function inner(e) {
    var r = e.getBoundingClientRect();
    var s = getComputedStyle(e);
    return [r.left + e.clientLeft + parseFloat(s.paddingLeft), r.top + e.clientTop + parseFloat(s.paddingTop),
            r.left + e.clientLeft + e.clientWidth - parseFloat(s.paddingRight),
            r.top + e.clientTop + e.clientHeight - parseFloat(s.paddingBottom)];
}
var b = button.getBoundingClientRect();
return {label: boxes, text: label.textContent,
        inside: [b.left + button.clientLeft, b.top + button.clientTop,
                 b.left + button.clientLeft + button.clientWidth, b.top + button.clientTop + button.clientHeight],
        button: [b.left, b.top, b.right, b.bottom],
        column: inner(document.querySelector('#page .wrapper')),
        overflow: [button.scrollWidth - button.clientWidth, button.scrollHeight - button.clientHeight]};
"""

# What another page's button looks like: the properties the page that asks once may not change.
STYLE = """
var button = document.querySelector(arguments[0]);
var s = getComputedStyle(button);
var span = button.querySelector('span');
return [s.height, s.paddingTop + ' ' + s.paddingRight + ' ' + s.paddingBottom + ' ' + s.paddingLeft,
        s.borderTopWidth + ' ' + s.borderTopStyle, s.backgroundImage.replace(/^.*\\//, '').replace(/["')]/g, ''),
        s.backgroundRepeat, s.fontSize, span ? getComputedStyle(span).whiteSpace : '-'].join(', ');
"""


def png_pixels(data):
    """The rows of an 8-bit, non-interlaced RGB or RGBA PNG, as lists of pixel tuples."""
    at = 8
    width = height = channels = 0
    packed = b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color not in (2, 6) or interlace:
                raise ValueError("a PNG of a kind this reader does not know")
            channels = 4 if color == 6 else 3
        elif kind == b"IDAT":
            packed += body
        at += 12 + length
    raw = zlib.decompress(packed)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xff
            elif kind == 2:
                line[i] = (line[i] + up) & 0xff
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xff
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xff
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return rows


def shot(driver, left, top, right, bottom):
    """The pixels of the page's area from (left, top) to (right, bottom), whole pixels inside it."""
    left, top = int(left) + 1, int(top) + 1
    width, height = max(int(right) - left, 1), max(int(bottom) - top, 1)
    taken = driver.execute_cdp_cmd("Page.captureScreenshot", {
        "format": "png", "clip": {"x": left, "y": top, "width": width, "height": height, "scale": 1}})
    return png_pixels(base64.b64decode(taken["data"]))


def state(driver):
    g = driver.execute_script(GEOMETRY)
    if not g["label"]:
        return "no label"
    if g["overflow"][0] > 0 or g["overflow"][1] > 0:
        return "its content overflows the button by %d x %d px" % tuple(g["overflow"])
    for box in g["label"]:
        out = max(g["inside"][0] - box[0], g["inside"][1] - box[1], box[2] - g["inside"][2], box[3] - g["inside"][3])
        if out > 0.5:
            return "the label runs out of the button by %d px" % round(out)
    column = g["column"]
    out = max(column[0] - g["button"][0], g["button"][2] - column[2])
    if out > 0.5:
        return "the button runs out of the column by %d px" % round(out)
    # Under the label, the button's own paint: no point of the label's boxes shows what the page
    # shows beside the button, just left of it in the same row (the column's plain background).
    start = g["button"][0] - 3
    for box in g["label"]:
        rows = shot(driver, start, box[1], box[2], box[3])
        for row in rows:
            beside = row[0]
            for x in range(int(box[0]) - int(start), len(row)):
                if row[x] == beside:
                    return "the label stands outside the painted button at %d px of its %d" % (
                        round(int(start) + 1 + x - g["button"][0]), round(g["button"][2] - g["button"][0]))
    return "on its button"


def main():
    base, session_id, shots = sys.argv[1:4]
    rest = sys.argv[4:]
    cut = rest.index("--")
    locales, targets = rest[:cut], rest[cut + 1:]
    styles = []
    with vnbrowser.session(base, session_id) as driver:
        for locale in locales:
            # As the wizard's own pages change the language: with the session's value.
            driver.get(base + "/preferences.html?locale=" + locale)
            if not styles:
                styles.append("preferences button: " + driver.execute_script(STYLE, "form button[type=submit]"))
            for target in targets:
                driver.typed_get(base + target)
                vnbrowser.until(driver, lambda d: d.execute_script(
                    "return document.readyState == 'complete' && document.getElementById('go_on')"),
                    "the page that asks once for " + target, WAIT)
                print("%s %s: %s" % (locale, target, state(driver)))
                if shots != "-" and locale in ("de_DE", "ja_JP"):
                    name = "%s-%s.png" % (locale, target.strip("/").replace("/", "_").replace("?", "_"))
                    driver.save_screenshot(os.path.join(shots, name))
        driver.get(base + "/install_progress.html")
        styles.append("progress button: " + driver.execute_script(STYLE, "#successor button"))
        for line in styles:
            print(line)
        errors = [m for m in vnbrowser.severe_messages(driver) if "/favicon.ico " not in m]
        print("severe: %s" % errors)
    return 0


if __name__ == "__main__":
    sys.exit(main())
