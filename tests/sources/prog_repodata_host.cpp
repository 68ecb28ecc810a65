// The packages that the yum metadata of the repository directory argv[3] gives a host of the
// vendor argv[1] and version argv[2] (a Linux i686 one): "name-version" of each, in pool
// order, one line. A program of its own: the running system is detected once per process, so
// a process that detected its own host first could never be another one.
// argv[4] is the directory for the downloads.
#include <iostream>
#include <string>

#include "common/Opsys.h"
#include "packages/Package.h"
#include "packages/Repository.h"
#include "sources/SourceRepodata.h"
#include "support/FreePackages.h"

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    Opsys::override_os_name = "Linux";
    Opsys::override_os_vendor = argv[1];
    Opsys::override_os_version = argv[2];
    Opsys::override_os_arch = "i686";
    if (Opsys().os_vendor() != argv[1]) return 3;

    Repository pool;
    std::string out;
    {
        SourceRepodata source(&pool, argv[3], "", "", argv[4]);
        source.getBrief();
        for (Package* p : pool.pkgList)
            out += std::string(out.empty() ? "" : " ") + p->getName() + "-" + p->getVersion()->toString();
    }
    testutil::freePackages(pool);
    std::cout << out << "\n";
    return 0;
}
