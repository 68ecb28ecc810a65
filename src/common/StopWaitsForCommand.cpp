#include "StopWaitsForCommand.h"

#include <ostream>
#include <utility>

#include "Log.h"
#include "TerminationState.h"

// Named, not anonymous: the files of a folder may be compiled as one unit.
namespace stopwaitsforcommand {

thread_local StopWaitsForCommand* current = nullptr;

}  // namespace stopwaitsforcommand

StopWaitsForCommand::StopWaitsForCommand(std::function<std::string(const std::string&)> said)
    : line(std::move(said)), outer(stopwaitsforcommand::current) {
    stopwaitsforcommand::current = this;
}

StopWaitsForCommand::~StopWaitsForCommand() { stopwaitsforcommand::current = outer; }

bool StopWaitsForCommand::stopDue(const std::function<std::string()>& process) {
    StopWaitsForCommand* waiting = stopwaitsforcommand::current;
    if (!waiting) return acceptTerminationRequest();
    // A request that another thread's checkpoint has already taken still counts: the run is
    // stopped either way.
    if (!terminationRequested()) return false;
    const RepeatedStop::Seen seen = waiting->stops.look();
    // Two requests before the first look: the second one cuts the command at once, unsaid.
    if (seen.first && !seen.repeated) Log(0) << waiting->line(process()) << std::endl;
    if (!seen.repeated) return false;
    acceptTerminationRequest();
    return true;
}
