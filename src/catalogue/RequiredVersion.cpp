/*
 * Holds the latest installer version demanded by a description and raises NeedSelfUpgrade when the
 * running build is older. The check writes two process-wide strings and the accessors return
 * references to them, so a later check changes what an earlier caller still refers to.
 */
#include "RequiredVersion.h"

#include <tinyxml.h>

#include "../common/BuildInfo.h"
#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/error.h"
#include "../packages/Version.h"

namespace {

// Process-wide: the descriptions of one run are read one after the other on the thread that
// drives it, and the download that uses them runs only after reading has stopped.
std::string& requiredVersionText() {
    static std::string text;
    return text;
}

std::string& binaryDirectoryText() {
    static std::string text;
    return text;
}

}  // namespace

const char* const RequiredVersion::defaultBinaryDirectory = "Corvane_Installer";

void RequiredVersion::check_required_VN_version(const TiXmlElement& element) {
    try {
        Log(3) << "DEBUG: SelfUpgrade::check_required_VN_version entry\n";
        const TiXmlElement* required = element.FirstChildElement("required_vantrell");
        if (!required) return;

        const char* version = required->Attribute("version");
        requiredVersionText() = version ? version : "";
        // Leaves the directory of an earlier description in place, so it means something only
        // while the required version is non-empty.
        if (requiredVersionText().empty()) return;

        const char* directory = required->Attribute("binary_directory");
        binaryDirectoryText() = directory && *directory ? directory : defaultBinaryDirectory;

        // Both strings are set by now, so whoever catches this can read them. An equal version,
        // 3.9.0 against 3.9.0, passes. NeedSelfUpgrade does not derive from error, so it skips the
        // handler below and gets no failure line.
        if (Version(buildinfo::version) < Version(requiredVersionText())) throw NeedSelfUpgrade();
        Log(3) << "DEBUG: SelfUpgrade::check_required_VN_version out\n";
    } catch (error& e) {
        e.qualify(0, 0, 0, 0) << Messages::getMessage("err_self_upgrade_failed");
        throw;
    }
}

const std::string& RequiredVersion::requiredVersion() { return requiredVersionText(); }

const std::string& RequiredVersion::binaryDirectory() { return binaryDirectoryText(); }
