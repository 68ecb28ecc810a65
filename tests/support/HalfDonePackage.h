#ifndef VN_TESTS_SUPPORT_HALFDONEPACKAGE_H
#define VN_TESTS_SUPPORT_HALFDONEPACKAGE_H

#include <string>

#include "support/TestUtil.h"

namespace testutil {

// The update source's key package of tarnix 10.1, vantrell-fixture-core 10.1-1, rebuilt in `dir`
// with the same name and version and a postinst that says "bad copy of the key package" and
// fails; the path of its archive. Unpacked with `dpkg --unpack` it leaves the package "iU", and
// whatever configures it leaves it "iF"; the source holds the good one.
inline std::string failingCopyOfTheKeyPackage(const std::string& root, const std::string& dir) {
    const std::string tree = dir + "/core-copy";
    mustRun("rm -rf " + tree + " && dpkg-deb -R " + root +
            "/tarnix/debian12/apt/pool/main/vantrell-fixture-core_10.1-1_all.deb " + tree +
            " && printf '#!/bin/sh\\necho bad copy of the key package\\nexit 1\\n' >" + tree +
            "/DEBIAN/postinst && chmod 755 " + tree + "/DEBIAN/postinst && chmod -R u=rwX,go=rX " + tree +
            " && dpkg-deb --root-owner-group --build " + tree + " " + dir + "/core-copy.deb >/dev/null");
    return dir + "/core-copy.deb";
}

// The same key package rebuilt in `dir` as version 10.2-1, which the source does not hold, its
// scripts as they are; the path of its archive.
inline std::string newerCopyOfTheKeyPackage(const std::string& root, const std::string& dir) {
    const std::string tree = dir + "/core-newer";
    mustRun("rm -rf " + tree + " && dpkg-deb -R " + root +
            "/tarnix/debian12/apt/pool/main/vantrell-fixture-core_10.1-1_all.deb " + tree +
            " && sed -i 's/^Version: .*/Version: 10.2-1/' " + tree + "/DEBIAN/control && chmod -R u=rwX,go=rX " +
            tree + " && dpkg-deb --root-owner-group --build " + tree + " " + dir + "/core-newer.deb >/dev/null");
    return dir + "/core-newer.deb";
}

// dpkg's abbreviated state of `name` ("ii ", "iU ", "iF "), empty when dpkg knows it not.
inline std::string dpkgState(const std::string& name) {
    return shell("dpkg-query -W -f '${db:Status-Abbrev}' " + name + " 2>/dev/null").out;
}

}  // namespace testutil

#endif
