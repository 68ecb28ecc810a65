#include "PackageTools.h"

#include <signal.h>

namespace packagetools {

namespace {

// The kernel's names: a script's is its file's ("yum", "dnf" through its link, "dnf-3").
const char* const rpmFrontEnds[] = {"yum", "dnf", "dnf-3", "zypper", "up2date", "up2date-nox"};

StopPolicy knownTools() {
    StopPolicy policy;
    policy.signals = {{"apt-get", SIGINT}, {"apt", SIGINT}};
    policy.databaseWriters = {"dpkg", "rpm"};
    // dpkg runs a new package's scripts from its temporary directory, an installed one's from its
    // info directory.
    policy.scriptDirectories = {"/var/lib/dpkg/info/", "/var/lib/dpkg/tmp.ci/"};
    for (const char* frontEnd : rpmFrontEnds) {
        policy.signals[frontEnd] = SIGINT;
        policy.databaseWriters.insert(frontEnd);
    }
    return policy;
}

}  // namespace

const char* const rpmTransactionName = "rpm";

StopPolicy commandPolicy() { return knownTools(); }

StopPolicy toolPolicy() {
    StopPolicy policy = knownTools();
    policy.endsWithItsTools = true;
    return policy;
}

StopPolicy rpmTransactionPolicy() {
    StopPolicy policy = toolPolicy();
    policy.signals[rpmTransactionName] = SIGTERM;
    return policy;
}

StopPolicy dryRunPolicy() { return StopPolicy(); }

}  // namespace packagetools
