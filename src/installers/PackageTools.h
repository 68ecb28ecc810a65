#ifndef VN_INSTALLERS_PACKAGETOOLS_H
#define VN_INSTALLERS_PACKAGETOOLS_H

#include "../common/ChildCommand.h"

// How a stop reaches the host's package tools, by the names of their programs.
//
// apt's front ends (apt-get, apt) take SIGINT as "stop once dpkg's current call is done";
// SIGTERM would end them at once, and dpkg, whose terminal they hold, would die at its next
// write to it. dpkg and rpm write the package database, and so do yum/dnf, zypper and up2date
// inside their own process: none of them, nor what they run (maintainer scripts, scriptlets),
// is signalled or killed; a stop waits for them.
namespace packagetools {

// For every command of the run that is not a package tool's own (prep and post actions, patch
// scripts, the refresh of the lists): the tools they may run are known, and the command is
// over only when nothing it started is left.
StopPolicy commandPolicy();

// For an installer's own run of its package tool: once the tool and the database writers
// have ended, the command is over and what its scripts left running (a service) is left.
StopPolicy toolPolicy();

// The name the child of an installer's own rpm transaction takes: it is then rpm's writer, and
// its run under toolPolicy() is safe from the bound as rpm's is.
extern const char* const rpmTransactionName;

// For a run of a tool that changes nothing (zypper's dry run): every process is told to stop
// and what outlives the bound is killed.
StopPolicy dryRunPolicy();

}  // namespace packagetools

#endif
