#ifndef VN_PACKAGES_PKGPACKAGE_H
#define VN_PACKAGES_PKGPACKAGE_H

#include <map>
#include <string>

#include "Package.h"

// A FreeBSD port package, with rpm version rules. The file name holds the port origin
// ("category/port", relative to the ports tree); the ports framework's make gives the name
// and version, and the port Makefile's revision tag the build time.
class PkgPackage : public Package {
public:
    PkgPackage(const std::string& name, const std::string& versionText);
    ~PkgPackage() override;

    // The root of the ports tree; a path that is not a directory raises (3,1,2,3) and leaves
    // the field as it was.
    void setPortDir(const std::string& dir);

    // Asks "make -V" in <portsDir>/<origin> for PORTNAME, PORTVERSION, PORTREVISION,
    // PORTEPOCH, OPTIONSFILE and PKGNAME (MAKE_CMD, when set even to "", names the make), then
    // reads the build time from the Makefile's "$FreeBSD: ... Exp $" tag (a missing tag is only
    // logged). An origin with a ".." component or a leading '/' is refused before any command
    // runs: it comes from a build description fetched from the network.
    void readInfo() override;

    // Writes the port's options file in the format of the ports framework's option dialog,
    // one "WITH_" or "WITHOUT_" line per option ("on"/"off") in name order. Every value is
    // checked before anything is written, and the file is replaced through a temporary file
    // in its directory, so a failure leaves the old file as it was. Without an options file
    // (readInfo did not run or the port has none) it only logs a warning.
    void writeOptionsFile(const std::map<std::string, std::string>& options);

    const std::string& getOptionsFile() const { return optionsFile; }
    const std::string& getPkgName() const { return pkgName; }
    const std::string& getPortsDir() const { return portsDir; }

private:
    void readVariables(const std::string& origin);
    void readBuildTime(const std::string& origin);

    std::string optionsFile;
    std::string pkgName;
    std::string portsDir;
};

#endif
