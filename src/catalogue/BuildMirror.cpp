#include "BuildMirror.h"

#include <algorithm>
#include <fstream>

#include <boost/format.hpp>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/SpaceSeparatedValues.h"
#include "../common/TerminationState.h"
#include "../common/error.h"
#include "../common/fileops.h"
#include "../common/tinybind.h"
#include "../common/utils.h"
#include "../packages/DebPackage.h"
#include "../packages/DependencyFile.h"
#include "../packages/Package.h"
#include "../packages/RPMPackage.h"
#include "BuildInfFile.h"

namespace {

// The internal error of a patch without a package names the mirror's own place, as every
// release of the program has named it.
const char* const buildMirrorSourceName = "Mirror.cpp";
const int linePatchWithoutPackage = 477;

// The digest a package file must have; "" where the description gives none (its bytes are
// then all zero), so that such a file is fetched and kept like one without a digest rather
// than refused for a digest nobody wrote.
std::string digestOf(const Package& package) {
    const DependencyFile::md5rep_t& md5 = package.getMd5();
    for (unsigned char byte : md5.digest)
        if (byte != 0) return md5Text(md5);
    return std::string();
}

// Directories named by a description lie below the description's own: one beginning with '/'
// is refused like a name with "..", before anything is asked for.
void descend(FileFetcher& fetcher, const std::string& directory) {
    if (!directory.empty() && directory[0] == '/')
        throw error(1, 1, 1, 3) << boost::format(Messages::getMessage("err_misfile")) % directory;
    fetcher.setSubdirsOffset(directory);
}

// Package files of one list; those of size 0 name no file.
void fetchPackages(FileFetcher& fetcher, const std::vector<Package*>& packages) {
    for (Package* package : packages)
        if (package->size != 0) fetcher.getFile(package->getFileName(), digestOf(*package), package->size);
}

// A directory whose "index" lists its files, words separated by white space.
void mirrorIndexedDirectory(const FileFetcher& base, const std::string& directory) {
    FileFetcher fetcher(base);
    descend(fetcher, directory);
    const std::string index = fetcher.getFile("index", "");
    std::ifstream in(index);
    if (!in) throw error(1, 1, 1, 3) << Messages::getMessage("err_mirror_distfiles");
    std::string word;
    while (in >> word) fetcher.getFile(word, "");
}

// The same file under every spelling the fetcher accepts: "a/./b" and "a//b" are "a/b". A ".."
// stays as it is; the fetcher refuses it.
std::string sameFileKey(const std::string& path) {
    std::string key;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(start, slash - start);
        if (!part.empty() && part != ".") key += (key.empty() ? "" : "/") + part;
        start = slash + 1;
    }
    return key;
}

void deleteAll(std::vector<Package*>& packages) {
    for (Package* package : packages) delete package;
    packages.clear();
}

}  // namespace

BuildMirror::BuildMirror(const FileFetcher& f, const std::string& name, Copied& run, const std::string& base)
    : fetcher(f), copied(run), baseDir(base), sourceName(f.subdirsOffset + name) {
    includePath.push_back(sameFileKey(sourceName));
    load(name);
}

BuildMirror::BuildMirror(const FileFetcher& f, const std::string& name, const BuildMirror& includer)
    : fetcher(f), copied(includer.copied), sourceName(f.subdirsOffset + name), includePath(includer.includePath) {
    includePath.push_back(sameFileKey(sourceName));
    load(name);
}

void BuildMirror::load(const std::string& name) {
    copied.names.insert(includePath.back());
    const std::string local = fetcher.getFile(name, "");
    description.reset(new BuildInfFile(local, name));
    directory = fileops::dirname(name);
    Log(0) << "Updating the mirror for " + name << std::endl;
}

BuildMirror::~BuildMirror() {
    if (!description) return;
    for (const std::shared_ptr<BuildInfFile::component_t>& component : description->components) {
        deleteAll(component->packages);
        deleteAll(component->bootstrapper_packages);
    }
    deleteAll(description->update_packages);
    deleteAll(description->thirdparty_packages);
}

void BuildMirror::mirror() {
    const BuildInfFile& d = *description;
    if (d.components.empty()) return;
    const std::vector<Package*>& first = d.components.front()->packages;
    const Package* p = first.empty() ? nullptr : first.front();

    if (dynamic_cast<const DebPackage*>(p)) mirrorDebianIndex();
    fetcher.setSubdirsOffset(directory);
    if (!d.ports_archives.empty()) {
        mirrorPorts();
        return;
    }
    mirrorPackages();
    if (dynamic_cast<const RPMPackage*>(p)) mirrorYumMetadata();
}

void BuildMirror::mirrorDebianIndex() {
    const BuildInfFile& d = *description;
    FileFetcher index(fetcher);
    // The APT line of the older apt_repository form names the source root alone; only an
    // apt_source line is joined with the listing description's directory.
    if (d.apt_source.empty()) {
        std::string vendor = d.os_vendor;
        toLower(vendor);
        index.getFile(vendor + "/" + d.apt_repository + "/Packages.gz", "");
        return;
    }
    index.setSubdirsOffset(baseDir);
    const SpaceSeparatedValues values(d.apt_source);
    if (values.size() != 3) {
        Log(0) << Messages::getMessage("err_apt_reference") << std::endl;
        return;
    }
    const std::string arch = d.os_arch == "x86_64" ? "binary-amd64" : "binary-i386";
    index.getFile(values[0] + "/dists/" + values[1] + "/" + values[2] + "/" + arch + "/Packages.gz", "");
}

void BuildMirror::mirrorPorts() {
    const BuildInfFile& d = *description;
    FileFetcher archives(fetcher);
    descend(archives, d.build_dir);
    // An "archive" element without a file name names no file.
    for (const std::string& name : d.ports_archives)
        if (!name.empty()) archives.getFile(name, "");

    mirrorIndexedDirectory(fetcher, d.build_dir + "/distfiles");
    try {
        mirrorIndexedDirectory(fetcher, d.build_dir + "/packages");
        mirrorIndexedDirectory(fetcher, d.updates_dir + "/packages");
    } catch (const error& e) {
        if (isTerminated()) throw;
        Log(2) << "Warning (mirror for old build?): " + e.text() << std::endl;
    }
}

void BuildMirror::mirrorPackages() {
    const BuildInfFile& d = *description;
    FileFetcher build(fetcher);
    descend(build, d.build_dir);
    for (const std::shared_ptr<BuildInfFile::component_t>& component : d.components) {
        if (component->name == BuildInfFile::includeName) {
            mirrorInclude(component->description);
            continue;
        }
        fetchPackages(build, component->packages);
        fetchPackages(build, component->bootstrapper_packages);
    }
    if (!d.headers_file.empty()) build.getFile(d.headers_file, "");

    FileFetcher updates(fetcher);
    descend(updates, d.updates_dir);
    fetchPackages(updates, d.update_packages);
    if (!d.updates_headers_file.empty()) updates.getFile(d.updates_headers_file, "");

    if (d.thirdparty_dir.empty()) return;
    FileFetcher thirdparty(fetcher);
    descend(thirdparty, d.thirdparty_dir);
    fetchPackages(thirdparty, d.thirdparty_packages);
    if (!d.thirdparty_headers_file.empty()) thirdparty.getFile(d.thirdparty_headers_file, "");
}

void BuildMirror::mirrorInclude(const std::string& name) {
    const std::string included = fetcher.subdirsOffset + name;
    const std::string key = sameFileKey(included);
    std::string detail;
    if (includePath.size() > static_cast<size_t>(maxIncludeDepth)) {
        detail = "includes nested too deeply";
    } else if (std::find(includePath.begin(), includePath.end(), key) != includePath.end()) {
        detail = "include of " + included + " forms a cycle";
    } else if (copied.names.count(key)) {
        // Reached again by another path: walking it again would fetch its includes again, as
        // often as there are paths to it.
        return;
    } else if (copied.names.size() >= copied.limit) {
        detail = "more than " + std::to_string(copied.limit) + " build descriptions in one run";
    }
    if (!detail.empty())
        throw error(1, 1, 1, 3) << boost::format(Messages::getMessage("err_config_parse")) % sourceName % detail;
    BuildMirror copy(fetcher, name, *this);
    copy.mirror();
}

void BuildMirror::mirrorYumMetadata() {
    const BuildInfFile& d = *description;
    std::vector<std::string> directories{d.build_dir, d.updates_dir};
    if (!d.thirdparty_dir.empty()) directories.push_back(d.thirdparty_dir);
    try {
        for (const std::string& directory : directories) {
            FileFetcher repodata(fetcher);
            descend(repodata, directory);
            repodata.setSubdirsOffset("repodata");
            // Fixed names: the index is not read to find them.
            for (const char* name : {"repomd.xml", "primary.xml.gz", "other.xml.gz", "filelists.xml.gz"})
                repodata.getFile(name, "");
        }
    } catch (const error& e) {
        if (isTerminated()) throw;
        Log(1) << "Warning: repomd not mirrored: " + e.text() << std::endl;
    }
}

void mirrorPatch(const FileFetcher& fetcher, const std::string& name) {
    FileFetcher copy(fetcher);
    const std::string local = copy.getFile(name, "");
    copy.setSubdirsOffset(fileops::parent_path(name));
    tinybind::Document document(local);
    TiXmlElement* root = document.rootElement("patches");
    for (TiXmlElement* product = root->FirstChildElement("product"); product;
         product = product->NextSiblingElement("product")) {
        for (TiXmlElement* patch = product->FirstChildElement("patch"); patch;
             patch = patch->NextSiblingElement("patch")) {
            // Only the first package of a patch is read.
            TiXmlElement* package = patch->FirstChildElement("package");
            if (!package) throw internalError(buildMirrorSourceName, linePatchWithoutPackage);
            for (TiXmlElement* file = package->FirstChildElement(); file; file = file->NextSiblingElement()) {
                if (file->ValueStr() != "file") continue;
                const char* fileName = file->Attribute("name");
                copy.getFile(fileName ? fileName : "", "");
            }
        }
    }
}
