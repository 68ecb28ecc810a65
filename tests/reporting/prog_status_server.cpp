// A run's first step, alone: builds the settings (the cookie from VANTRELL_STATUS_COOKIE),
// logs into the file named by the first argument and starts the status service, whose
// connections last at most the seconds of the second argument when there is one. Prints
// "returned" when startStatusServer came back, or "raised: <text>"; then "no child left" when
// nothing it forked waits to be reaped. Single-threaded, as the driver is when it forks the
// service.
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>

#include "common/Log.h"
#include "common/error.h"
#include "reporting/StatusServer.h"
#include "settings/Options.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: prog_status_server LOGFILE [CONNECTION-SECONDS]\n";
        return 2;
    }
    if (argc == 3) setStatusConnectionSecondsForTest(std::atoi(argv[2]));
    Log::openFile(argv[1], false);
    commandLineArgs.argc = 1;
    commandLineArgs.argv = argv;
    try {
        startStatusServer();
    } catch (const error& e) {
        std::cout << "raised: " << e.text() << std::flush;
        return 1;
    }
    std::cout << "returned\n";
    // The service's intermediate process ends at once; the starter reaps it.
    if (::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD) std::cout << "no child left\n";
    std::cout << std::flush;
    return 0;
}
