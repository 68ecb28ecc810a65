#include "BSDPortsConfigurator.h"

#include <ostream>
#include <vector>

#include "../common/Log.h"
#include "../common/ShellQuote.h"
#include "../common/TerminationState.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../common/fileops.h"

std::string BSDPortsConfigurator::getMakeVar(const std::string& dir, const std::string& var) {
    try {
        const std::string where = !dir.empty() && fileops::exists(dir) ? dir : "/";
        const std::vector<std::string> lines =
            getCommandOutput("cd " + shellQuote(where) + " && make -V " + shellQuote(var) + " .MAIN", "");
        const std::string value = lines.empty() ? std::string() : lines.front();
        Log(2) << "getMakeVar: " << var << "='" << value << "'" << std::endl;
        return value;
    } catch (const error& e) {
        if (isTerminated()) throw;
        Log(2) << "getMakeVar: ERROR: " << e.text();
        return std::string();
    }
}
