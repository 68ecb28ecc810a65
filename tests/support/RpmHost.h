#ifndef VN_TESTS_SUPPORT_RPMHOST_H
#define VN_TESTS_SUPPORT_RPMHOST_H

#include "common/Opsys.h"

namespace testutil {

// The host as an rpm host (CentOS) for as long as the object lives, whatever this process
// detected before, and the host as it was once it goes: the package database the run asks and
// whose tools' evidence counts is rpm's, as the installer base chooses rpm's installers there.
// The rpm installers' tests run on a Debian host with rpm installed beside dpkg.
struct AnRpmHost {
    AnRpmHost() {
        Opsys::override_os_vendor = "CentOS";
        Opsys::detectAgainForTest();
    }
    ~AnRpmHost() {
        Opsys::override_os_vendor.clear();
        Opsys::detectAgainForTest();
    }
    AnRpmHost(const AnRpmHost&) = delete;
    AnRpmHost& operator=(const AnRpmHost&) = delete;
};

}  // namespace testutil

#endif
