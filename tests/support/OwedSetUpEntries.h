#ifndef VN_TESTS_SUPPORT_OWEDSETUPENTRIES_H
#define VN_TESTS_SUPPORT_OWEDSETUPENTRIES_H

#include <string>
#include <vector>

#include "installers/OwedSetUpRecord.h"

namespace testutil {

// Every field of the entries of a record of owed set-ups, one line each, for comparing what was
// written with what was read.
inline std::string owedSetUpEntries(const std::vector<OwedSetUpRecord::Entry>& entries) {
    std::string out;
    for (const OwedSetUpRecord::Entry& e : entries) {
        out += "release [" + e.product + "][" + e.id + "][" + e.name + "][" + e.version + "][" + e.build + "][" +
               e.run + "]" + (e.patchesOnly ? " patches" : "") + (e.waitsForInstallation ? " waits" : "") + "\n";
        for (const OwedSetUpRecord::Component& c : e.components) out += " component [" + c.name + "][" + c.operation + "]\n";
        for (const OwedSetUpRecord::PackageVersion& p : e.packages)
            out += " package [" + p.name + "][" + p.version + "]" + (p.put ? "" : " found") + "\n";
        for (const OwedSetUpRecord::Action& a : e.actions)
            out += " action [" + a.stage + "][" + std::to_string(a.order) + "][" + a.command + "]\n";
        if (e.executeFailed) out += " failed [" + e.failedCommand + "][" + std::to_string(e.failedStatus) + "]\n";
    }
    return out;
}

}  // namespace testutil

#endif
