/*
 * Maps an installer object to a fixed name by testing its runtime type against one class after
 * another; the first match wins. A cast also succeeds for derived classes, so a derived kind must
 * be tested before its base.
 */
#include "installerKindName.h"

#include "InstallBXAgent.h"
#include "InstallDeb.h"
#include "InstallPkg.h"
#include "InstallRPM.h"
#include "InstallStd.h"
#include "InstallUp2date.h"
#include "InstallYum.h"
#include "InstallZypper.h"

const char* installerKindName(const Installer& installer) {
    if (dynamic_cast<const InstallDeb*>(&installer)) return "InstallDeb";
    if (dynamic_cast<const InstallYum*>(&installer)) return "InstallYum";
    if (dynamic_cast<const InstallZypper*>(&installer)) return "InstallZypper";
    if (dynamic_cast<const InstallUp2date*>(&installer)) return "InstallUp2date";
    if (dynamic_cast<const InstallRPM*>(&installer)) return "InstallRPM";
    if (dynamic_cast<const InstallStd*>(&installer)) return "InstallStd";
    if (dynamic_cast<const InstallPkg*>(&installer)) return "InstallPkg";
    if (dynamic_cast<const InstallBXAgent*>(&installer)) return "InstallBXAgent";
    return "Installer";
}
