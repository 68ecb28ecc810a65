#include "PackageTools.h"

#include <signal.h>

namespace packagetools {

namespace {

StopPolicy knownTools() {
    StopPolicy policy;
    policy.signals = {{"apt-get", SIGINT}, {"apt", SIGINT}};
    // The kernel's names: a script's is its file's ("yum", "dnf" through its link, "dnf-3").
    policy.databaseWriters = {"dpkg", "rpm", "yum", "dnf", "dnf-3", "zypper", "up2date", "up2date-nox"};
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

StopPolicy dryRunPolicy() { return StopPolicy(); }

}  // namespace packagetools
