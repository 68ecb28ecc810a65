#ifndef VN_CATALOGUE_REQUIREDVERSION_H
#define VN_CATALOGUE_REQUIREDVERSION_H

#include <string>

class TiXmlElement;

// The installer version that the descriptions read so far demand. Every description is
// checked while it is read, before anything else is taken from it; replacing the running
// installer when it is too old is the self-upgrade's part (updates, SelfUpgrade), which
// inherits these names.
class RequiredVersion {
public:
    // A description read from the update source needs a newer installer than this one.
    // Carries nothing; the drivers that can restart catch it.
    class NeedSelfUpgrade {};

    // The executables directory on the update server when a description names none.
    static const char* const defaultBinaryDirectory;

    // Reads the "required_vantrell" child of a description's root element, before anything
    // else is taken from the description. Its "version" becomes the required version (also
    // when empty, which forgets an earlier demand); a non-empty one also sets the executables
    // directory. Raises NeedSelfUpgrade when this installer is older than that version. An
    // `error` on the way (an unreadable version) gets the "err_self_upgrade_failed" line.
    static void check_required_VN_version(const TiXmlElement& element);

    // What the descriptions read so far demand: empty until one names a version.
    static const std::string& requiredVersion();
    // Directory of the installer executables under the update source; set together with a
    // non-empty required version.
    static const std::string& binaryDirectory();
};

#endif
