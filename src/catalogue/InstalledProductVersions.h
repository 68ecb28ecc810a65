#ifndef VN_CATALOGUE_INSTALLEDPRODUCTVERSIONS_H
#define VN_CATALOGUE_INSTALLEDPRODUCTVERSIONS_H

#include <string>

// The installed control panel and site builder keep their versions in files of their own
// rather than in the package database. A release compares against them; the source of their
// installed packages (components, SourceSysStd) reads them through these names too.
class InstalledProductVersions {
public:
    // The control panel's "<first value>-<fourth value>" from the first line of the file
    // "version" in its root directory (PRODUCT_ROOT_D of its configuration file); "" when the
    // file cannot be opened. Fewer than four values: (4,1,1,3) "err_bad_prodverfile".
    static std::string readTarnixVersion();
    // The first word of "/opt/mardell/.version"; "" when there is none.
    static std::string readMardellVersion();
    // The installed version of product `id` on a host named `osName`, cut before its first
    // '-'; "" when none is installed. "tarnix" and any id beginning "TARNIX" read the control
    // panel's file, "mardell" the site builder's. A control panel newer than 8.2.0 on FreeBSD
    // counts as not installed here.
    static std::string productVersion(const std::string& id, const std::string& osName);
};

#endif
