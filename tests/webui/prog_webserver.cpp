// The web-server process as the launcher runs it: runWebServer with the port and the
// certificate file of the command line (prog_webserver PORT [CERTIFICATE]). SIGUSR1 sets the
// stop flag; the exit status is runWebServer's. VN_OVERRIDE_OS_NAME, _VENDOR, _VERSION and _ARCH
// stand for the program's override options of the detected system.
#include <csignal>
#include <cstdlib>
#include <string>

#include "common/Opsys.h"
#include "webui/runWebServer.h"

namespace {

volatile char stopFlag = 0;

void onUsr1(int) { stopFlag = 1; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    struct sigaction sa {};
    sa.sa_handler = onUsr1;
    ::sigaction(SIGUSR1, &sa, nullptr);
    const struct {
        const char* variable;
        std::string* value;
    } overrides[] = {{"VN_OVERRIDE_OS_NAME", &Opsys::override_os_name},
                     {"VN_OVERRIDE_OS_VENDOR", &Opsys::override_os_vendor},
                     {"VN_OVERRIDE_OS_VERSION", &Opsys::override_os_version},
                     {"VN_OVERRIDE_OS_ARCH", &Opsys::override_os_arch}};
    for (const auto& o : overrides)
        if (const char* v = std::getenv(o.variable)) *o.value = v;
    return runWebServer(std::atoi(argv[1]), argc > 2 ? argv[2] : "", &stopFlag);
}
