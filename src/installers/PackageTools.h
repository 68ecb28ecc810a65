#ifndef VN_INSTALLERS_PACKAGETOOLS_H
#define VN_INSTALLERS_PACKAGETOOLS_H

#include "../common/ChildCommand.h"

// How a stop reaches the host's package tools, by the names of their programs. As the tools of
// this family do it (apt 2.6, dpkg 1.21, dnf 4.14, zypper 1.14, rpm 4.18):
//
// apt's front ends (apt-get, apt) take SIGINT as "stop once dpkg's current call is done": they
// still configure what dpkg has unpacked, start no further unpack and end with "W: Operation
// was interrupted before it could finish" (exit 0). SIGTERM would end them at once, and dpkg,
// whose terminal they hold, would die at its next write to it. dpkg and rpm write the package
// database: neither they nor what they run (maintainer scripts, scriptlets) is signalled or
// killed; a stop waits for them. Nor is the fork in which a front end prepares dpkg's start
// (apt-get until it runs dpkg): apt sets SIGINT back to its default there, and the fork would
// die instead of becoming dpkg, leaving the packages unpacked and not configured.
//
// The rpm family's front ends (yum and dnf, zypper, up2date) run their transaction inside their
// own process, and take SIGINT as an administrator's Ctrl-C. Before the transaction (metadata,
// dependencies, downloads) they end within a second and say why: dnf "Error downloading
// packages: Interrupted by a SIGINT signal" (exit 1), zypper "Error code: User abort" (exit 8);
// nothing is installed, and neither history records a transaction. Once it writes, librpm holds
// the signal back: the scriptlet under way is not signalled, and dnf ends when the whole
// transaction is done ("KeyboardInterrupt: Terminated.", exit 1), zypper when the package in
// progress and its scriptlets are (it calls that package "error" and installs no more; exit 8).
// The rpm database verifies either way, but neither history tells what was done: dnf records
// the transaction as failed ("#" in its list) with its packages not done, zypper records the
// command without the package. SIGTERM ends dnf at once and without a word before its
// transaction; inside it dnf waits for the whole transaction as with SIGINT, then dies of the
// signal (143) with the same history. zypper takes SIGTERM as it takes SIGINT. What the front
// ends run (their scriptlets, and their own forks until these run a program of their own) gets
// nothing, and they are never killed: the stop waits for them and says so.
namespace packagetools {

// For every command of the run that is not a package tool's own (prep and post actions, patch
// scripts, the refresh of the lists): the tools they may run are known, and the command is
// over only when nothing it started is left.
StopPolicy commandPolicy();

// For an installer's own run of its package tool: once the tool and the database writers
// have ended, the command is over and what its scripts left running (a service) is left.
StopPolicy toolPolicy();

// The name the child of an installer's own rpm transaction takes, so that the wait names rpm.
extern const char* const rpmTransactionName;

// For the installer's own rpm transaction (toolPolicy, its child by its name): the child takes
// SIGTERM, which ends it at once before the transaction runs and, held back by librpm, right
// after librpm is done with the database once it runs; its scriptlets get nothing.
StopPolicy rpmTransactionPolicy();

// For a run of a tool that changes nothing (zypper's dry run): every process is told to stop
// and what outlives the bound is killed.
StopPolicy dryRunPolicy();

}  // namespace packagetools

#endif
