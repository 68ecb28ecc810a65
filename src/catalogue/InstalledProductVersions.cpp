/*
 * Reads the versions of two products from text files on the host and reduces them to the part
 * before the first '-'. productVersion picks the reader by product id, cuts the text it gets and
 * may then discard it for one operating system. An empty string passes through these steps as the
 * sign for "not installed". Nothing is cached, so each call reads the file again.
 */
#include "InstalledProductVersions.h"

#include <cstdio>

#include <boost/format.hpp>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/SpaceSeparatedValues.h"
#include "../common/error.h"
#include "../common/fileops.h"
#include "../common/listSpace.h"
#include "../common/readLine.h"
#include "../common/utils.h"
#include "../packages/Version.h"

namespace {

const char* const mardellVersionFile = "/opt/mardell/.version";
// A version line is short; a longer one is cut here, which keeps the memory bounded.
const size_t versionLineLimit = 64 * 1024;

// The first line of `path`; false when the file cannot be opened.
bool readFirstLine(const std::string& path, std::string& line) {
    // In glibc the "e" sets close-on-exec, so a program started meanwhile does not inherit the
    // descriptor.
    FILE* file = std::fopen(path.c_str(), "re");
    if (!file) return false;
    readLine(file, line, versionLineLimit);
    std::fclose(file);
    return true;
}

}  // namespace

std::string InstalledProductVersions::readTarnixVersion() {
    std::string root = getPanelConfValue("PRODUCT_ROOT_D");
    // An empty setting becomes "/", which makes the path "/version".
    if (root.empty() || root.back() != '/') root += '/';
    const std::string path = root + "version";

    std::string line;
    if (!readFirstLine(path, line)) {
        Log(3) << "Can't open Tarnix version file, assume Tarnix is not installed." << std::endl;
        return std::string();
    }
    const SpaceSeparatedValues values(line);
    // The fourth value is read below, so fewer cannot do: "8.1.0 x y z" gives "8.1.0-z".
    if (values.size() < 4)
        throw error(4, 1, 1, 3) << boost::format(Messages::getMessage("err_bad_prodverfile")) % path;
    return values[0] + "-" + values[3];
}

std::string InstalledProductVersions::readMardellVersion() {
    if (!fileops::exists(mardellVersionFile)) {
        Log(3) << "mardell version file " << mardellVersionFile << " not exists." << std::endl;
        return std::string();
    }
    // The first word, wherever white space (line ends too) puts it, within a bounded head of
    // the file.
    FILE* file = std::fopen(mardellVersionFile, "re");
    if (!file) return std::string();
    std::string head(versionLineLimit, '\0');
    // Shrinks the buffer to the bytes really read; an empty file leaves "", and both loops below
    // stop at once.
    head.resize(std::fread(&head[0], 1, head.size(), file));
    std::fclose(file);
    size_t start = 0;
    while (start < head.size() && isListSpace(head[start])) ++start;
    size_t end = start;
    while (end < head.size() && !isListSpace(head[end])) ++end;
    return head.substr(start, end - start);
}

std::string InstalledProductVersions::productVersion(const std::string& id, const std::string& osName) {
    std::string version;
    if (id == "tarnix" || id.compare(0, 6, "TARNIX") == 0)
        version = readTarnixVersion();
    else if (id == "mardell")
        version = readMardellVersion();
    else
        return std::string();

    // Without a '-', find gives npos and the whole text stays.
    version = version.substr(0, version.find('-'));
    // Applies to the exact id "tarnix", not to ids beginning "TARNIX". 8.2.0 itself is kept.
    if (id == "tarnix" && osName == "FreeBSD" && !version.empty() && Version(version) > Version("8.2.0"))
        return std::string();
    return version;
}
