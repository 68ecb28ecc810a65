#include "support/ZypperHost.h"

#include "common/ShellQuote.h"

namespace testutil {

ZypperHost::ZypperHost() : log(dir / "zypper.log") {
    writeFile(log, "");
    shims.add("zypper", "printf '%s\\n' \"$*\" >>" + shellQuote(log) + "; exec /usr/bin/zypper \"$@\"");
}

std::vector<std::string> ZypperHost::commands() const { return splitLines(readFile(log)); }

}  // namespace testutil
