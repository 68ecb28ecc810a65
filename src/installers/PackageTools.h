#ifndef VN_INSTALLERS_PACKAGETOOLS_H
#define VN_INSTALLERS_PACKAGETOOLS_H

#include "../common/ChildCommand.h"

// How a stop reaches the host's package tools, by the names of their programs.
//
// apt's front ends (apt-get, apt) take SIGINT as "stop once dpkg's current call is done";
// SIGTERM would end them at once, and dpkg, whose terminal they hold, would die at its next
// write to it. dpkg and rpm write the package database: neither they nor what they run
// (maintainer scripts, scriptlets) is signalled or killed; a stop waits for them.
//
// The rpm family's front ends (yum and dnf, zypper, up2date) run their transaction inside their
// own process. They take SIGINT as an administrator's Ctrl-C: before the transaction
// (metadata, dependencies, downloads) they end within moments and say why (dnf: "Interrupted
// by a SIGINT signal"); once it writes, librpm holds the signal back, and dnf ends when the
// whole transaction is done, zypper when the package in progress and its scriptlets are. The
// rpm database verifies either way; dnf's own history marks that transaction unfinished.
// SIGTERM would end dnf at once without a word; zypper takes it as it takes SIGINT. What they
// run (their scriptlets) gets nothing, and they are never killed: the stop waits for them and
// says so.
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
