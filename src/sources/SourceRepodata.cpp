#include "SourceRepodata.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include <boost/format.hpp>

#include "../common/GzipFile.h"
#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Opsys.h"
#include "../common/XmlStream.h"
#include "../common/error.h"
#include "../common/fileops.h"
#include "../common/utils.h"
#include "../packages/PackedFile.h"
#include "../packages/Package.h"
#include "../packages/RPMPackage.h"
#include "../packages/Repository.h"
#include "../packages/internString.h"
#include "../settings/SourceUrl.h"

namespace {

// Packages whose epoch older CentOS releases leave out of their metadata although the
// installed package carries 0: without it, the installed one would look older or newer.
struct ZeroEpochRow {
    char version;
    std::vector<std::string> names;
};
const ZeroEpochRow zeroEpochRows[] = {
    {'3', {"samba", "samba-client", "samba-common", "samba-swat"}},
    {'4', {"firefox", "samba", "samba-client", "samba-common", "samba-swat", "thunderbird"}},
    {'5',
     {"samba", "samba-client", "samba-common", "samba-swat", "thunderbird", "tomcat5", "tomcat5-admin-webapps",
      "tomcat5-common-lib", "tomcat5-jasper", "tomcat5-jasper-javadoc", "tomcat5-jsp-2.0-api",
      "tomcat5-jsp-2.0-api-javadoc", "tomcat5-server-lib", "tomcat5-servlet-2.4-api",
      "tomcat5-servlet-2.4-api-javadoc", "tomcat5-webapps"}},
};

bool needsZeroEpoch(const std::string& osVendor, const std::string& osVersion, const std::string& name) {
    if (osVendor != "CentOS" || osVersion.empty()) return false;
    for (const ZeroEpochRow& row : zeroEpochRows)
        if (row.version == osVersion[0])
            for (const std::string& n : row.names)
                if (n == name) return true;
    return false;
}

std::string positionOf(const XmlStream::Element& element) {
    return " (line " + std::to_string(element.row()) + " column " + std::to_string(element.column()) + ")";
}

// The messages of the brief read's errors. The parsing thread raises them: they are looked up
// before, on the caller's thread, which alone reads the catalogue.
struct BriefMessages {
    std::string badNumber = Messages::getMessage("err_repodata_badnumber");
    std::string depName = Messages::getMessage("err_repodata_depname");
    std::string badCondition = Messages::getMessage("err_repodata_badcond");
};

// A decimal attribute; a bad one names the file and the place of `at`.
template <class Convert>
auto numberOf(Convert convert, const std::string& text, const std::string& path, const XmlStream::Element& at,
              const BriefMessages& messages) {
    try {
        return convert(text);
    } catch (error& e) {
        e.qualify(1, 1, 1, 2) << boost::format(messages.badNumber) % path % positionOf(at);
        throw;
    }
}

// The attributes of an "rpm:entry" its text is made of, taken in one pass over them (a pool
// holds hundreds of thousands of entries); "" for those it lacks.
struct EntryAttributes {
    const char* name = "";
    const char* flags = "";
    const char* epoch = "";
    const char* ver = "";
    const char* rel = "";

    void take(const char* key, const char* value) {
        if (std::strcmp(key, "name") == 0)
            name = value;
        else if (std::strcmp(key, "flags") == 0)
            flags = value;
        else if (std::strcmp(key, "epoch") == 0)
            epoch = value;
        else if (std::strcmp(key, "ver") == 0)
            ver = value;
        else if (std::strcmp(key, "rel") == 0)
            rel = value;
    }
};

// " = ", " < ", " <= ", " >= ", " > " for the flags EQ, LT, LE, GE, GT; null for any other.
const char* relationOf(const char* flags) {
    if (!flags[0] || !flags[1] || flags[2]) return nullptr;
    switch (flags[0]) {
        case 'E':
            return flags[1] == 'Q' ? " = " : nullptr;
        case 'L':
            return flags[1] == 'T' ? " < " : flags[1] == 'E' ? " <= " : nullptr;
        case 'G':
            return flags[1] == 'E' ? " >= " : flags[1] == 'T' ? " > " : nullptr;
    }
    return nullptr;
}

// Appends the dependency text of an "rpm:entry" to `text` (see SourceRepodata::entryText).
void appendEntryText(std::string& text, const EntryAttributes& entry, const std::string& baseUrl,
                     const BriefMessages& messages) {
    if (!*entry.name) throw error(1, 1, 1, 2) << boost::format(messages.depName) % baseUrl;
    text += entry.name;
    if (!*entry.flags) return;
    const char* relation = relationOf(entry.flags);
    if (!relation) throw error(1, 1, 1, 2) << boost::format(messages.badCondition) % baseUrl % entry.flags;
    text += relation;
    if (*entry.epoch) text.append(entry.epoch).append(":");
    text.append(entry.ver).append("-").append(entry.rel);
}

// The dependency lists of a package's "format" element, in the order they are read, with the
// package's own list each fills.
struct Section {
    const char* name;
    void (Package::*add)(const char*);
};
const Section sections[] = {{"rpm:provides", &Package::addProvide},
                            {"rpm:conflicts", &Package::addConflict},
                            {"rpm:obsoletes", &Package::addObsolete},
                            {"rpm:requires", &Package::addRequire}};

// What the brief read takes of a primary "package" element, made on the parsing thread and
// read back on the caller's thread: name, version text, arch, pkgid and location as texts
// (NUL-ended), the size and the two times as their bytes, then each dependency as the index of
// its section (one byte) and its text.
void putText(std::string& record, const std::string& text) { record.append(text.c_str(), text.size() + 1); }

template <class T>
void putNumber(std::string& record, T value) {
    record.append(reinterpret_cast<const char*>(&value), sizeof value);
}

class RecordReader {
public:
    explicit RecordReader(std::string_view record) : at(record.data()), end(record.data() + record.size()) {}
    const char* text() {
        const char* t = at;
        at += std::strlen(at) + 1;
        return t;
    }
    template <class T>
    T number() {
        T value;
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
        return value;
    }
    unsigned char byte() { return static_cast<unsigned char>(*at++); }
    bool done() const { return at >= end; }

private:
    const char* at;
    const char* end;
};

// A small compressed file may unpack to any size: the unpacked text may take 64 times the
// compressed size, and never less than 64 MiB.
uint64_t unpackedSizeLimit(const std::string& compressed) {
    const uint64_t floor = 64ull << 20;
    uint64_t size = 0;
    try {
        size = fileops::file_size(compressed);
    } catch (...) {
        // The read names the file it cannot open.
    }
    return size > floor / 64 ? size * 64 : floor;
}

// What a package of the primary file holds and its brief read never looks at: left out of the
// element as it is read (texts, file lists and weak dependencies make up much of the file).
const std::vector<std::string>& primaryLeftOut() {
    static const std::vector<std::string> names = {
        "summary",          "description",  "packager",    "url",          "file",
        "rpm:license",      "rpm:vendor",   "rpm:group",   "rpm:buildhost", "rpm:sourcerpm",
        "rpm:header-range", "rpm:suggests", "rpm:enhances", "rpm:recommends", "rpm:supplements"};
    return names;
}

// The record of a primary "package" element (see RecordReader); the element's errors are
// raised here, in the order the brief read has always met them.
void recordOf(const XmlStream::Element& element, const std::string& parsedPath, const std::string& baseUrl,
              const Opsys& os, const BriefMessages& messages, std::string& record) {
    const std::string name = element.requiredChild("name").text();
    putText(record, name);
    const XmlStream::Element version = element.requiredChild("version");
    putText(record, SourceRepodata::versionText(version.attribute("epoch"), version.attribute("ver"),
                                                version.attribute("rel"), name, os));
    putText(record, element.requiredChild("arch").text());
    putText(record, element.requiredChild("checksum").text());
    // 64-bit: packages of 2 GiB and more exist.
    const int64_t size =
        numberOf(stringToInt64, element.requiredChild("size").attribute("package"), parsedPath, element, messages);
    const XmlStream::Element time = element.requiredChild("time");
    const int buildTime = numberOf(stringToInt, time.attribute("build"), parsedPath, time, messages);
    const int fileTime = numberOf(stringToInt, time.attribute("file"), parsedPath, time, messages);
    putText(record, element.requiredChild("location").attribute("href"));
    putNumber(record, size);
    putNumber(record, buildTime);
    putNumber(record, fileTime);

    const XmlStream::Element format = element.requiredChild("format");
    for (unsigned char s = 0; s < sizeof sections / sizeof sections[0]; ++s) {
        // Each list is optional.
        const XmlStream::Element list = format.child(sections[s].name);
        if (!list) continue;
        for (XmlStream::Element entry : list.children("rpm:entry")) {
            EntryAttributes parts;
            for (XmlStream::Element::Attribute a = entry.firstAttribute(); a.name; a.next())
                parts.take(a.name, a.value);
            record.push_back(static_cast<char>(s));
            appendEntryText(record, parts, baseUrl, messages);
            record.push_back('\0');
        }
    }
}

}  // namespace

SourceRepodata::SourceRepodata(Repository* repository, const std::string& url, const std::string& user,
                               const std::string& password, const std::string& targetDir)
    : Source(repository), fetcher(SourceUrl(url), targetDir) {
    fetcher.user = user;
    fetcher.password = password;
    Log(1) << "Use additional source: " << url << std::endl;
    Log(3) << "DEBUG: new SourceRepodata: " << static_cast<const void*>(this) << ", target_dir=" << targetDir
           << "\n";

    tinybind::Document index(fetcher.getFile("repodata/repomd.xml", ""));
    tinybind::Element root(index.rootElement("repomd"));
    for (tinybind::Element data : root.children("data")) {
        tinybind::Element location = data.requiredChild("location");
        const std::string type = data.attribute("type");
        if (type == "primary")
            primaryHref = location.requiredAttribute("href");
        else if (type == "filelists")
            filelistsHref = location.requiredAttribute("href");
    }
}

SourceRepodata::~SourceRepodata() = default;

bool SourceRepodata::isRemote() const { return true; }

void SourceRepodata::downloadPackage(Package* pkg) {
    Log(3) << "SourceRepodata: download " << pkg->getFileName() << std::endl;
    pkg->setFileName(fetcher.getFile(pkg->getFileName(), "", pkg->size));
}

void SourceRepodata::readMetadata(const std::string& href, bool primary, const MetadataRead& read) {
    // The fetcher would take the base itself for the file and fetch a directory listing.
    if (href.empty())
        throw error(4, 2, 1, 1) << boost::format(Messages::getMessage("err_misfile")) % fetcher.sourceUrls.front();

    const std::string local = fetcher.getFile(href, "");
    const bool compressed = local.rfind(".gz") != std::string::npos;
    // The unpacking runs on a thread of its own: its errors are qualified there, with the line
    // made here, where the catalogue is read.
    const std::string unpackLine =
        (boost::format(Messages::getMessage(primary ? "err_ungzip_repodata_primary" : "err_ungzip_repodata_filelist")) %
         local)
            .str();
    auto qualified = [&](error& e) -> error& {
        return primary ? e.qualify(4, 1, 1, 2) << unpackLine : e.qualify(1, 1, 1, 2) << unpackLine;
    };
    std::unique_ptr<GzipFile> file;
    try {
        file.reset(new GzipFile(local, compressed, compressed ? unpackedSizeLimit(local) : UINT64_MAX));
    } catch (error& e) {
        qualified(e);
        throw;
    }
    read(
        [&](char* buffer, size_t size) {
            try {
                return file->read(buffer, size);
            } catch (error& e) {
                qualified(e);
                throw;
            }
        },
        local);
}

void SourceRepodata::doGetBrief() {
    const Opsys os;
    const BriefMessages messages;
    const std::string& baseUrl = fetcher.sourceUrls.front();
    readMetadata(primaryHref, true, [&](const XmlStream::Reader& reader, const std::string& path) {
        // The element is read on the parsing thread; the caller's thread makes the package of
        // what was read.
        XmlStream::read(
            "metadata", "package", reader,
            [&](const XmlStream::Element& element, std::string& record) {
                recordOf(element, path, baseUrl, os, messages, record);
            },
            [&](const XmlStream::Element&, std::string_view record) { addPackageOf(record); }, primaryLeftOut());
    });
}

void SourceRepodata::addPackageOf(std::string_view record) {
    RecordReader in(record);
    const std::string name = in.text();
    const std::string version = in.text();
    std::unique_ptr<Package> pkg(new RPMPackage(name, version));
    pkg->setType('u');
    pkg->setArch(in.text());
    const char* pkgid = in.text();
    pkg->setFileName(in.text());
    pkg->size = in.number<int64_t>();
    pkg->setBuildTime(in.number<int>());
    pkg->fileTime = in.number<int>();
    while (!in.done()) {
        const Section& section = sections[in.byte()];
        ((*pkg).*(section.add))(in.text());
    }

    Package* added = pkg.release();
    repository->addNewPackage(added, this);
    // A package the ignore patterns refused is the source's own: its pkgid stays known, so the
    // full read names it rather than taking it for a package of another source.
    if (added->getSource() != this) refused.emplace_back(added);
    Log debug(3);
    if (debug.taken())
        debug << "DEBUG: SourceRepodata (" << static_cast<const void*>(this) << "): add " << added->toString() << "\n";
    packagesByPkgid[pkgid] = added;
}

std::string SourceRepodata::versionText(const tinybind::Element& version, const std::string& name,
                                        const Opsys& os) {
    return versionText(version.attribute("epoch").c_str(), version.attribute("ver").c_str(),
                       version.attribute("rel").c_str(), name, os);
}

std::string SourceRepodata::versionText(const char* epoch, const char* ver, const char* rel, const std::string& name,
                                        const Opsys& os) {
    if (std::strcmp(epoch, "0") == 0) epoch = "";
    if (needsZeroEpoch(os.os_vendor(), os.version(), name)) epoch = "0";
    std::string text;
    if (*epoch) text.append(epoch).append(":");
    return text.append(ver).append("-").append(rel);
}

std::string SourceRepodata::entryText(const tinybind::Element& entry) const {
    EntryAttributes parts;
    for (const TiXmlAttribute* a = entry.element->FirstAttribute(); a; a = a->Next()) parts.take(a->Name(), a->Value());
    std::string text;
    appendEntryText(text, parts, fetcher.sourceUrls.front(), BriefMessages());
    return text;
}

void SourceRepodata::doGetFull() {
    // Provides are added to pooled packages: whatever the indexes learnt of them is stale,
    // also after a failure part way.
    // One package's entries at a time, packed into its block in one piece.
    std::vector<PackedFile> files;
    try {
        readMetadata(filelistsHref, false, [&](const XmlStream::Reader& reader, const std::string&) {
            XmlStream::read("filelists", "package", reader, [&](const XmlStream::Element& element) {
                const std::string pkgid = element.attribute("pkgid");
                auto found = packagesByPkgid.find(pkgid);
                if (found == packagesByPkgid.end())
                    throw error(1, 1, 1, 2) << boost::format(Messages::getMessage("err_repodata_sync")) % primaryHref %
                                                   filelistsHref;
                Package* pkg = found->second;
                if (pkg->getSource() != this)
                    throw error(3, 1, 1, 2) << "pkgid " << pkgid << " comes not from this source!"
                                            << " (this " << static_cast<const void*>(this) << " pkgfromsource "
                                            << static_cast<const void*>(pkg->getSource());
                if (internString(element.attribute("name")) != pkg->getName())
                    throw error(1, 1, 1, 2) << boost::format(Messages::getMessage("err_repodata_sync2")) % primaryHref %
                                                   filelistsHref;
                files.clear();
                for (XmlStream::Element file : element.children("file")) {
                    const char* type = file.attribute("type");
                    const int mode = std::strcmp(type, "dir") == 0 ? 0x4000 : std::strcmp(type, "ghost") == 0 ? 0xA000 : 0;
                    const std::string path = file.text();
                    files.emplace_back(path.data(), path.size(), mode);
                }
                pkg->addFileProvides(files);
            });
        });
    } catch (...) {
        repository->invalidateCaches();
        throw;
    }
    repository->invalidateCaches();
}
