# The tests' stand-in of up2date's client configuration: the settings file read into a
# mapping and written back in the same "key=value" form. A value with ";" in it is a list,
# a value of digits a number; lists are written joined by ";". Comment lines and the
# "key[comment]=" lines stay as they were.
import re

_SETTING = re.compile(r"^([A-Za-z0-9_]+)=(.*)$")


def _parse(text):
    if ";" in text:
        return [item for item in text.split(";") if item]
    if re.match(r"^-?[0-9]+$", text):
        return int(text)
    return text


def _format(value):
    if isinstance(value, list):
        return ";".join([str(item) for item in value])
    return str(value)


class NetworkConfig(object):
    def __init__(self):
        self.path = None
        self.lines = []
        self.values = {}

    def load(self, path):
        # A missing file raises IOError, as up2date's own configuration does.
        handle = open(path)
        try:
            lines = handle.read().splitlines()
        finally:
            handle.close()
        self.path = path
        self.lines = lines
        self.values = {}
        for line in lines:
            match = _SETTING.match(line)
            if match:
                self.values[match.group(1)] = _parse(match.group(2))

    def __getitem__(self, key):
        return self.values.get(key)

    def __setitem__(self, key, value):
        self.values[key] = value

    def has_key(self, key):
        return key in self.values

    def __contains__(self, key):
        return key in self.values

    def save(self):
        written = set()
        out = []
        for line in self.lines:
            match = _SETTING.match(line)
            if match and match.group(1) in self.values:
                key = match.group(1)
                out.append(key + "=" + _format(self.values[key]))
                written.add(key)
            else:
                out.append(line)
        for key in sorted(self.values):
            if key not in written:
                out.append(key + "=" + _format(self.values[key]))
        handle = open(self.path, "w")
        try:
            handle.write("\n".join(out) + "\n")
        finally:
            handle.close()
