#ifndef VN_TESTS_SUPPORT_NOTEDCHANGES_H
#define VN_TESTS_SUPPORT_NOTEDCHANGES_H

#include <string>

#include "common/RunChanges.h"

namespace testutil {

// What the run has noted as changed so far (RunChanges), one "kind: name, name" a kind, in the
// record's order, joined by "; "; empty where nothing was noted.
inline std::string notedChanges() {
    std::string said;
    for (const RunChanges::Item& item : RunChanges::items()) {
        const char* kind = "";
        switch (item.change) {
            case RunChanges::Change::completed: kind = "completed"; break;
            case RunChanges::Change::packages: kind = "packages"; break;
            case RunChanges::Change::prepActions: kind = "prep actions"; break;
            case RunChanges::Change::owedSetUp: kind = "owed set-up"; break;
            case RunChanges::Change::packageLists: kind = "package lists"; break;
        }
        said += (said.empty() ? "" : "; ") + std::string(kind) + ":";
        for (size_t i = 0; i < item.names.size(); ++i) said += (i ? ", " : " ") + item.names[i];
    }
    return said;
}

}  // namespace testutil

#endif
