#ifndef VN_CONFIGURATORS_PORTSSETTINGS_H
#define VN_CONFIGURATORS_PORTSSETTINGS_H

#include <string>

// The FreeBSD ports preferences that the drivers keep and hand to the ports configurator:
// empty in command-line runs, filled by the wizard's ports page in console runs and by the
// preferences of web runs.
struct PortsSettings {
    enum { SNAPSHOT_PRODUCT = 0, SNAPSHOT_CUSTOM = 1, SNAPSHOT_SYSTEM = 2 };

    // The tarball is taken only with SNAPSHOT_CUSTOM; other modes keep the one held.
    void setSnapshot(int mode, const std::string& tarball);
    void setDistfiles(const std::string& value) { distfiles = value; }
    void setCvsupHost(const std::string& value) { cvsup_host = value; }
    // Taken only when the directory held does not name an existing path.
    void setPortsdir(const std::string& value);

    int snapshot = SNAPSHOT_PRODUCT;
    std::string ports_tarball;  // custom ports archive URL or path
    std::string distfiles;      // MASTER_SITE_OVERRIDE value
    std::string cvsup_host;
    std::string portsdir;
};

#endif
