/*
 * Turns an exception into the log line, message and class of a failed run, then ends the process
 * with them. The from... functions only fill in a RunFailure; end() does the logging and reporting
 * and does not return.
 */
#include "RunFailure.h"

#include <cstdlib>
#include <exception>
#include <iostream>
#include <typeinfo>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/TerminationState.h"
#include "../common/error.h"
#include "../common/tinybind.h"
#include "../drivers/mainRoutines.h"
#include "../drivers/markDefaultServer404.h"
#include "../packages/PkgManager.h"
#include "../reporting/ReportSummary.h"
#include "../settings/Options.h"
#include "../updates/SelfUpgrade.h"
#include "../webui/WebUiTransport.h"
#include "finishExecution.h"

namespace {

// An error carrying mark 0 gives an empty line, so end() logs nothing for it, while its message
// still reaches the report.
std::string errorLine(const error& e) { return e.hasMark(0) ? std::string() : "Error: " + e.report(); }

}  // namespace

RunFailure RunFailure::fromCurrentException() {
    std::exception_ptr failure = std::current_exception();
    if (terminationSignal() != 0) {
        // A run that a signal asked to stop ends as stopped, whatever failure the stop caused
        // on its way out (a command's output cut short, a description read half).
        try {
            // When this raises, the new exception replaces the original one and is sorted by the
            // handlers below; when it returns, the original stays.
            endIfStopped();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    RunFailure f;
    try {
        std::rethrow_exception(failure);
    } catch (error& e) {
        // A user who stopped the run knows why it ended.
        f.selinuxHint = !isTerminated();
        // Comes first, so that the line, message and class below are read from the error after any
        // marking.
        markDefaultServer404(e);
        f.logLine = errorLine(e);
        f.message = e.report();
        f.errorClass = e.className();
    } catch (const tinybind::err& e) {
        f.logLine = "An error occurred while parsing XML data: " + e.message;
        f.message = e.message;
    } catch (const PkgManager::unhappy&) {
        // No log line is set here, so the text appears only in the report.
        f.message = "Unexpected 'unhappy' exception caught";
    } catch (const WebUiTransport::timeout&) {
        f.idleTimeout = true;
        f.logLine = Messages::getMessage("webinterface_exit_by_timeout");
    } catch (const SelfUpgrade::NeedSelfUpgrade&) {
        f.message = "Unexpected 'NeedSelfUpgrade' exception caught";
    } catch (const std::exception& e) {
        f.selinuxHint = true;
        f.logLine = f.message = std::string("Unexpected '") + typeid(e).name() + "' caught: " + e.what();
    } catch (...) {
        f.selinuxHint = true;
        f.logLine = f.message = "Unexpected exception caught";
    }
    return f;
}

RunFailure RunFailure::fromSettingsError(const error& e) {
    RunFailure f;
    f.logLine = errorLine(e);
    f.message = e.report();
    f.errorClass = e.className();
    return f;
}

RunFailure RunFailure::fromLockTestError(error& e) {
    // Qualifies the error before its texts are read, so both include the added line. The error
    // class stays empty, unlike for a settings error.
    e.qualify(4, 1, 1, 2) << Messages::getMessage("err_chk_exclusive");
    RunFailure f;
    f.logLine = errorLine(e);
    f.message = e.report();
    return f;
}

void RunFailure::end() const {
    if (selinuxHint) reportSelinuxState();
    if (idleTimeout) {
        // The web mode silenced the console; its last word must be seen.
        Log::consoleLevel = 0;
        Log(0) << logLine << std::endl;
        ReportSummary::finish();
        std::exit(0);
    }
    if (!logLine.empty()) Log(1) << logLine << std::endl;
    {
        // The block destroys the report before the exit, because std::exit does not unwind the
        // stack.
        Reporter report(status, message, errorClass);
        report.put(std::cout);
    }
    exitWithError();
}
