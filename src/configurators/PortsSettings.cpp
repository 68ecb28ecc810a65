/*
 * Two guarded setters: a value that does not apply is dropped silently and the held one stays.
 */
#include "PortsSettings.h"

#include "../common/fileops.h"

void PortsSettings::setSnapshot(int mode, const std::string& tarball) {
    snapshot = mode;
    if (mode == SNAPSHOT_CUSTOM) ports_tarball = tarball;
}

void PortsSettings::setPortsdir(const std::string& value) {
    if (!fileops::exists(portsdir)) portsdir = value;
}
