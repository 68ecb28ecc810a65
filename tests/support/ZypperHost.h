#ifndef VN_TESTS_SUPPORT_ZYPPERHOST_H
#define VN_TESTS_SUPPORT_ZYPPERHOST_H

#include <string>
#include <vector>

#include "support/RpmFixtures.h"
#include "support/TestUtil.h"

namespace testutil {

// Sandbox tests only: the host as the real zypper sees it. zypper always uses /var/lib/rpm,
// so rpm and librpm are pointed there too (HOME with .rpmmacros) and it starts empty; a
// "zypper" first on PATH logs each argument vector and runs /usr/bin/zypper.
class ZypperHost {
public:
    ZypperHost();
    ZypperHost(const ZypperHost&) = delete;
    ZypperHost& operator=(const ZypperHost&) = delete;

    // The rpm-md repository of the fixture packages.
    static std::string repository() { return rpmFixture("zypper-repo"); }

    // Each zypper run so far, its arguments joined by blanks.
    std::vector<std::string> commands() const;

    PrivateRpmDatabase db{"/var/lib/rpm"};

private:
    TempDir dir;
    std::string log;
    CommandShims shims;
};

}  // namespace testutil

#endif
