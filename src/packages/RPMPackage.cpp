/*
 * Reads an rpm file through librpm and turns its header into the package's name, version, arch,
 * build time and dependency lists. The constructor makes sure that the rpm configuration is
 * loaded; readInfo then opens the file, lets librpm extract the header and passes it to
 * readHeader. That method fetches each tag through typed helpers, which copy the values out of an
 * Entry that releases librpm's data. A missing mandatory tag or an array that is too short raises
 * an error, and whatever was set on the package before that stays set.
 */
#include "RPMPackage.h"

#include <memory>

#include <boost/format.hpp>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/error.h"
#include "DependencyFile.h"
#include "DependencyLogical.h"
#include "RpmLibrary.h"

namespace {

// Names of this file and its lines in internal errors; they stay fixed from build to build.
const char* const rpmPackageSourceName = "RPMPackage";
// The first number marks an empty file name in readInfo, the second a digest count that differs
// from the directory index count in readHeader.
const int lineNoFileName = 415;
const int lineDigestCount = 648;

// Set by the first successful read only, so that a failed read is tried again.
bool rpmConfigRead = false;

// One header entry as librpm hands it out, released with the object.
class Entry {
public:
    // HEADERGET_MINMEM lets the data point into the header instead of being copied, so an Entry
    // must not outlive its header, and values have to be copied out before it ends.
    Entry(Header header, rpmTagVal tag) : rpm(RpmLibrary::get()), td(rpm.tdNew()) {
        found = rpm.headerGet(header, tag, td, HEADERGET_MINMEM) != 0;
    }
    ~Entry() {
        // The data goes first, since it is reached through the container that the next call frees.
        rpm.tdFreeData(td);
        rpm.tdFree(td);
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    // An absent tag and a tag of another type look the same to callers; the type check keeps a
    // value from being read in the wrong width.
    bool is(rpmTagType type) const { return found && rpm.tdType(td) == type; }

    const RpmLibrary& rpm;
    rpmtd td;
    bool found;
};

// Every value of a number entry of `type`; false for an absent entry or another type.
template <class T>
bool getNumbers(Header header, rpmTagVal tag, rpmTagType type, T* (*valueAt)(rpmtd), std::vector<T>& out) {
    out.clear();
    Entry e(header, tag);
    if (!e.is(type)) return false;
    // Sets the position before the first element, so that the first tdNext lands on element 0.
    e.rpm.tdInit(e.td);
    while (e.rpm.tdNext(e.td) >= 0) out.push_back(*valueAt(e.td));
    return true;
}

// These deleters let unique_ptr release librpm's handles on every way out, errors included.
struct TransactionSetFree {
    void operator()(rpmts ts) const { RpmLibrary::get().tsFree(ts); }
};
struct HeaderFree {
    void operator()(Header h) const { RpmLibrary::get().headerFree(h); }
};

// The texts of one dependency list of the header. False when the header has no names; a
// names entry without its versions and flags, or with fewer of them than flags, is `failure`.
bool dependencyTexts(Header header, rpmTagVal nameTag, rpmTagVal versionTag, rpmTagVal flagsTag, const error& failure,
                     std::vector<std::string>& texts) {
    texts.clear();
    std::vector<std::string> names;
    if (!rpmHeaderGetStringArray(header, nameTag, names)) return false;
    std::vector<std::string> versions;
    std::vector<uint32_t> flags;
    if (!rpmHeaderGetStringArray(header, versionTag, versions) || !rpmHeaderGetInt32Array(header, flagsTag, flags))
        throw failure;
    // The flags set the number of entries: 3 names and 3 versions with 2 flags give two texts,
    // while 1 name with 2 flags fails.
    if (names.size() < flags.size() || versions.size() < flags.size()) throw failure;
    for (size_t i = 0; i < flags.size(); ++i) texts.push_back(rpmDependencyText(names[i], versions[i], flags[i]));
    return true;
}

}  // namespace

void readRpmConfigOnce() {
    if (rpmConfigRead) return;
    if (RpmLibrary::get().readConfigFiles(nullptr, nullptr) != 0) {
        Log(1) << "rpmReadConfigFiles() failed." << std::endl;
        throw error(4, 1, 1, 2) << Messages::getMessage("err_rpm_read_config");
    }
    rpmConfigRead = true;
}

// False covers an absent tag, another type and a null text; out is empty in all these cases.
bool rpmHeaderGetString(headerToken_s* header, int32_t tag, std::string& out) {
    out.clear();
    Entry e(header, tag);
    if (!e.is(RPM_STRING_TYPE)) return false;
    const char* text = e.rpm.tdGetString(e.td);
    if (!text) return false;
    out = text;
    return true;
}

bool rpmHeaderGetInt32Array(headerToken_s* header, int32_t tag, std::vector<uint32_t>& out) {
    return getNumbers(header, tag, RPM_INT32_TYPE, RpmLibrary::get().tdGetUint32, out);
}

bool rpmHeaderGetStringArray(headerToken_s* header, int32_t tag, std::vector<std::string>& out) {
    out.clear();
    Entry e(header, tag);
    if (!e.is(RPM_STRING_ARRAY_TYPE)) return false;
    e.rpm.tdInit(e.td);
    while (const char* text = e.rpm.tdNextString(e.td)) out.push_back(text);
    return true;
}

std::string rpmDependencyText(const std::string& name, const std::string& version, uint32_t flags) {
    // Without a version there is nothing to compare with, so the flags are ignored.
    if (version.empty()) return name;
    // The signs are added in a fixed order: "foo", "1.2" and LESS with EQUAL give "foo <= 1.2".
    std::string relation;
    if (flags & RPMSENSE_LESS) relation += '<';
    if (flags & RPMSENSE_GREATER) relation += '>';
    if (flags & RPMSENSE_EQUAL) relation += '=';
    return name + " " + relation + " " + version;
}

RPMPackage::RPMPackage(const std::string& name, const std::string& versionText) : Package(name, versionText) {
    // Can throw, in which case the package is not constructed.
    readRpmConfigOnce();
}

RPMPackage::~RPMPackage() = default;

void RPMPackage::readInfo() {
    Log(3) << "RPMPackage::readInfo(): this=" << static_cast<const void*>(this) << std::endl;
    const std::string file = givenFileName();
    if (file.empty()) throw internalError(rpmPackageSourceName, lineNoFileName);

    const RpmLibrary& rpm = RpmLibrary::get();
    std::unique_ptr<rpmts_s, TransactionSetFree> ts(rpm.tsCreate());
    FD_t fd = rpm.fileOpen(file.c_str(), "r");
    // Built once up front, so that the failures to open and to read report the same text.
    const error failure = error(4, 1, 1, 2) << boost::format(Messages::getMessage("err_pkgread")) % file;
    if (!fd || rpm.fileError(fd)) {
        // librpm may return a handle that is in an error state, and that one needs closing too.
        if (fd) rpm.fileClose(fd);
        throw failure;
    }

    Header read = nullptr;
    const rpmRC rc = rpm.readPackageFile(ts.get(), fd, file.c_str(), &read);
    // Closed before the result is examined, so none of the exits below has to do it.
    rpm.fileClose(fd);
    // Takes ownership before rc is checked, as a header may have been handed out even with a
    // result that is refused.
    std::unique_ptr<headerToken_s, HeaderFree> header(read);
    // A package signed with a key this host does not hold is still a sound package.
    if (rc != RPMRC_OK && rc != RPMRC_NOKEY) {
        const char* last = rpm.logMessage();
        // Copied before the next log call, which may replace the message that the pointer refers
        // to.
        const std::string reason = last ? last : "";
        rpm.log(RPMLOG_ERR, "%s cannot be read (%d), %s\n", file.c_str(), static_cast<int>(rc), reason.c_str());
        throw failure;
    }
    if (!header) throw failure;

    readHeader(header.get(), file);
    // The header and the transaction set are no longer needed, so both are released before the
    // file facts are read.
    header.reset();
    ts.reset();
    readFileFacts();
}

void RPMPackage::readHeader(headerToken_s* h, const std::string& file) {
    const error failure = error(4, 1, 1, 2) << boost::format(Messages::getMessage("err_pkgread")) % file;

    std::string text;
    if (!rpmHeaderGetString(h, RPMTAG_NAME, text)) throw failure;
    setName(text);
    if (!rpmHeaderGetString(h, RPMTAG_VERSION, text)) throw failure;
    // Must precede the release and the epoch, which are both set on this Version object.
    setVersion(new Version(text));
    if (!rpmHeaderGetString(h, RPMTAG_RELEASE, text)) throw failure;
    getVersion()->setRelease(text.c_str());
    if (!rpmHeaderGetString(h, RPMTAG_ARCH, text)) throw failure;
    setArch(text);

    std::vector<uint32_t> numbers;
    // A build time of 0 is refused like a missing one.
    if (!rpmHeaderGetInt32Array(h, RPMTAG_BUILDTIME, numbers) || numbers.empty() || numbers[0] == 0) throw failure;
    setBuildTime(static_cast<int>(numbers[0]));
    // The epoch is optional: without the tag nothing is set and no error is raised.
    if (rpmHeaderGetInt32Array(h, RPMTAG_EPOCH, numbers) && !numbers.empty()) getVersion()->setEpoch(numbers[0]);
    // The summary only has to be present; its text is not stored.
    if (!rpmHeaderGetString(h, RPMTAG_SUMMARY, text)) throw failure;

    std::vector<std::string> texts;
    // Requires are optional, so the result is ignored: without them texts is empty and the loop
    // does nothing. Provides are mandatory.
    dependencyTexts(h, RPMTAG_REQUIRENAME, RPMTAG_REQUIREVERSION, RPMTAG_REQUIREFLAGS, failure, texts);
    for (const std::string& t : texts) addRequire(t.c_str());
    if (!dependencyTexts(h, RPMTAG_PROVIDENAME, RPMTAG_PROVIDEVERSION, RPMTAG_PROVIDEFLAGS, failure, texts))
        throw failure;
    for (const std::string& t : texts) addProvide(t.c_str());

    std::vector<std::string> baseNames;
    // A package without files has no base names and skips this block; with them, all the other
    // file arrays become mandatory.
    if (rpmHeaderGetStringArray(h, RPMTAG_BASENAMES, baseNames)) {
        std::vector<std::string> dirNames;
        std::vector<uint16_t> modes;
        std::vector<std::string> digests;
        std::vector<std::string> linkTargets;
        std::vector<uint32_t> dirIndexes;
        if (!rpmHeaderGetStringArray(h, RPMTAG_DIRNAMES, dirNames) || !getNumbers(h, RPMTAG_FILEMODES, RPM_INT16_TYPE, RpmLibrary::get().tdGetUint16, modes) ||
            !rpmHeaderGetStringArray(h, RPMTAG_FILEDIGESTS, digests) ||
            !rpmHeaderGetStringArray(h, RPMTAG_FILELINKTOS, linkTargets) ||
            !rpmHeaderGetInt32Array(h, RPMTAG_DIRINDEXES, dirIndexes))
            throw failure;
        if (digests.size() != dirIndexes.size()) throw internalError(rpmPackageSourceName, lineDigestCount);
        // The arrays are parallel in a sound header; a broken one must not lead past an end.
        const size_t count = dirIndexes.size();
        if (baseNames.size() < count || modes.size() < count || linkTargets.size() < count) throw failure;
        // Every index is checked before the first file is added, so a broken header leaves no
        // partial file list.
        for (uint32_t index : dirIndexes)
            if (index >= dirNames.size()) throw failure;

        for (size_t k = 0; k < count; ++k) {
            const rpm_mode_t mode = modes[k];
            // A symbolic link is represented by its target, every other file by its digest.
            const std::string& fileText = RpmLibrary::get().fiWhatis(mode) == LINK ? linkTargets[k] : digests[k];
            // With directory "/usr/bin/" at the file's index and base name "ls", the path is
            // "/usr/bin/ls"; the directory text brings its own slash.
            addProvideDependency(new DependencyFile(dirNames[dirIndexes[k]] + baseNames[k], mode, fileText, this));
        }
    }

    if (dependencyTexts(h, RPMTAG_CONFLICTNAME, RPMTAG_CONFLICTVERSION, RPMTAG_CONFLICTFLAGS, failure, texts))
        for (const std::string& t : texts) addConflict(t.c_str());
    // An obsolete names a package, never a file, whatever its first character.
    if (dependencyTexts(h, RPMTAG_OBSOLETENAME, RPMTAG_OBSOLETEVERSION, RPMTAG_OBSOLETEFLAGS, failure, texts))
        for (const std::string& t : texts)
            if (!t.empty()) addObsoleteDependency(new DependencyLogical(t, this));
}
