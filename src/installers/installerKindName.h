#ifndef VN_INSTALLERS_INSTALLERKINDNAME_H
#define VN_INSTALLERS_INSTALLERKINDNAME_H

class Installer;

// The name under which the run summary records the installer's kind ("InstallDeb", ...);
// "Installer" for a kind it does not know.
const char* installerKindName(const Installer& installer);

#endif
