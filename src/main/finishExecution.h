#ifndef VN_MAIN_FINISHEXECUTION_H
#define VN_MAIN_FINISHEXECUTION_H

// The one way out of a run. Both exits mail the execution summary when the settings name an
// address, and leave through exit(), so the process-wide objects (the run summary among
// them) are destroyed; objects on the stack of main or of a driver are not.

// Mails the summary of the run (everything logged at levels 0 and 1) to the notification
// address; does nothing without one.
void finishExecution(bool success);

// A listing on the command line stops the status service it started and waits (at most 2 s)
// until it has gone; an installation's service stays for the scripts that ask it for
// "finished". Both exits do this; the command-line work mode does it before it marks a
// failed listing in the progress record, so the stopping service does not take that mark
// with the shared record it removes.
void stopListingStatusService() noexcept;

// A run that a signal asked to stop ends as stopped: also when the request came while the
// end-of-run work held it back, or when a step on the way took the stop for an ordinary
// failure. Raises "user_canceled" then (the checkpoint's log line first, when no checkpoint
// has taken the request yet); does nothing otherwise. A cancel from the web interface, which
// no signal asked for, ends only its job.
void endIfStopped();

// Exit status 1, or 0 with XML output: scripts read the outcome from the document.
[[noreturn]] void exitWithError();
[[noreturn]] void exitWithSuccess();

#endif
