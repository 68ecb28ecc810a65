#ifndef VN_TESTS_WIZARD_SCRIPTEDWIZARDRUN_H
#define VN_TESTS_WIZARD_SCRIPTEDWIZARDRUN_H

// Running the console wizard in a forked child over scripted pages.

#include <algorithm>
#include <string>
#include <vector>

#include "common/Opsys.h"
#include "common/error.h"
#include "settings/Options.h"
#include "support/CommandLine.h"
#include "support/FixtureServers.h"
#include "wizard/ScriptedDlgMaker.h"
#include "wizard/run_text_wizard.h"

namespace testutil {

// In a child: Debian 12 declared (unless the real host must show) and the settings built
// from `args` (they are built once per process).
inline void startWith(const std::vector<std::string>& args, bool declareHost = true) {
    if (declareHost) {
        Opsys::override_os_name = "Linux";
        Opsys::override_os_vendor = "Debian";
        Opsys::override_os_version = "12";
        Opsys::override_os_arch = "x86_64";
    }
    setCommandLine(args);
    Options::instance();
}

// The wizard on `maker`; its trace, then "returned" or the text of the error that left it.
inline std::string runWizard(ScriptedDlgMaker& maker) {
    std::string end;
    try {
        run_text_wizard(maker);
        end = "returned\n";
    } catch (const error& e) {
        end = "error: " + e.text();
    }
    return maker.traceText() + end;
}

// How often the server was asked for the product list.
inline size_t productListGets(const HttpServer& server) {
    const std::vector<std::string> requests = server.requests();
    return std::count_if(requests.begin(), requests.end(),
                         [](const std::string& r) { return r.rfind("GET /products.inf3 ", 0) == 0; });
}

}  // namespace testutil

#endif
