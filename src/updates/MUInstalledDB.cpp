#include "MUInstalledDB.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <utility>

#include "MUPatch.h"
#include "common/Log.h"
#include "common/Messages.h"
#include "common/ScopedUnlink.h"
#include "common/error.h"
#include "common/fileops.h"
#include "common/tinybind.h"
#include "packages/Version.h"

namespace {

std::unique_ptr<MUInstalledDB> theDatabase;

error systemError(const std::string& text) { return error(4, 2, 2, 2) << text; }

// The text that reads back as the same version: the whole version, release included (without
// it, a patch with a release read back older than itself and was applied again on every run),
// and a '-' after a version part that holds one but comes without release, which the reader
// would otherwise split there. An empty version part stays empty, and "x:3" reads as epoch 0.
std::string storedText(const Version& version) {
    std::string text = version.hasEpoch() ? std::to_string(version.getEpoch()) + ":" : std::string();
    const std::string part = version.getVersion();
    const std::string release = version.getRelease();
    text += part;
    if (!release.empty())
        text += "-" + release;
    else if (part.find('-') != std::string::npos)
        text += '-';
    return text;
}

}  // namespace

MUInstalledDB& MUInstalledDB::instance() {
    // Assigned only after a successful read: a failure is seen again on the next call.
    if (!theDatabase) theDatabase.reset(new MUInstalledDB(dbFileName()));
    return *theDatabase;
}

std::string MUInstalledDB::dbFileName() { return get_home_dir() + "/.vantrell/microupdates.xml"; }

bool MUInstalledDB::releaseHasPatches(const std::string& id, const Version& version) {
    for (const Entry& e : instance().entries) {
        if (e.id != id || e.patches.empty()) continue;
        try {
            if (Version(e.version) == version) return true;
        } catch (const error&) {
            // A version no release carries.
        }
    }
    return false;
}

std::unique_ptr<MUInstalledDB> MUInstalledDB::open(const std::string& path) {
    return std::unique_ptr<MUInstalledDB>(new MUInstalledDB(path));
}

MUInstalledDB::MUInstalledDB(const std::string& path) {
    if (fileops::exists(path)) load(path);
}

void MUInstalledDB::load(const std::string& path) {
    std::unique_ptr<tinybind::Document> read;
    try {
        read.reset(new tinybind::Document(path, tinybind::byteExact));
    } catch (const tinybind::parse_err& e) {
        // Every later run would fail the same way: the message says what to do about it.
        throw tinybind::parse_err(e.code, Messages::fill("err_patches_db_unreadable", path) + "\n" +
                                              tinybind::withPlace(e), e.row, e.col);
    }
    tinybind::Document& document = *read;
    tinybind::Element root(document.rootElement("patches"));
    for (tinybind::Element product : root.children("product")) {
        Entry& entry = prod(product.attribute("id"), product.attribute("version"));
        for (tinybind::Element patch : product.children("patch")) {
            try {
                addPatch(entry, Version(patch.attribute("version")), patch.attribute("timestamp"));
            } catch (error& e) {
                e.qualify(0, 0, 0, 0) << "Can't read the installed patches database " << path;
                throw;
            }
        }
    }
}

MUInstalledDB::Entry& MUInstalledDB::prod(const std::string& id, const std::string& version) {
    for (Entry& e : entries)
        if (e.id == id && e.version == version) return e;
    Log(3) << "MUInstalledDB::prod new entry\n";
    entries.push_back(Entry{id, version, {}});
    return entries.back();
}

bool MUInstalledDB::isInstalled(const std::weak_ptr<MUPatch>& patch) const {
    std::shared_ptr<MUPatch> p = patch.lock();
    if (!p) throw internalError("MUInstalledDB", 1);
    return isInstalled(*p);
}

bool MUInstalledDB::isInstalled(const MUPatch& patch) const {
    for (const Entry& e : entries) {
        if (e.id != patch.productId || e.version != patch.productVersion) continue;
        for (const auto& recorded : e.patches)
            if (!(Version(recorded.first) < patch.version)) return true;
        return false;
    }
    return false;
}

void MUInstalledDB::setInstalled(const MUPatch& patch) {
    Log(3) << "MUInstalledDB::setInstalled: append " << patch.productId << "-" << patch.productVersion << "~patch"
           << patch.version.toString() << "\n";
    Entry& entry = prod(patch.productId, patch.productVersion);
    addPatch(entry, patch.version, patch.timestamp);
    keepLatestPatches();
    changed = true;
}

void MUInstalledDB::addPatch(Entry& entry, const Version& version, const std::string& timestamp) {
    for (const auto& recorded : entry.patches)
        if (Version(recorded.first) == version) return;
    entry.patches.emplace(storedText(version), timestamp);
}

void MUInstalledDB::ensureProduct(const std::string& id, const std::string& version) {
    for (const Entry& e : entries)
        if (e.id == id && e.version == version) return;
    prod(id, version);
    changed = true;
}

void MUInstalledDB::keepLatestPatches() {
    for (Entry& e : entries) {
        if (e.patches.size() < 2) continue;
        // A version is taken only when it is newer than the one held: where the rpm order is
        // not strict, the walk still ends with one of the entry's versions.
        auto latest = e.patches.begin();
        for (auto it = std::next(latest); it != e.patches.end(); ++it)
            if (Version(latest->first) < Version(it->first)) latest = it;
        const std::pair<std::string, std::string> kept = *latest;
        e.patches = {kept};
    }
}

void MUInstalledDB::flush() {
    Log(3) << "MUInstalledDB::flush entry\n";
    if (!changed) return;
    save_db_to_file(dbFileName());
    changed = false;
}

void MUInstalledDB::save_db_to_file(const std::string& path) {
    Log(3) << "MUInstalledDB::save_db_to_file entry\n";
    if (entries.empty()) return;

    const std::string dir = fileops::dirname(path);
    // Another process may make the directory meanwhile: what counts is that it is one now.
    if (!fileops::is_directory(dir) && !fileops::exists(dir)) fileops::create_directory(dir);
    if (!fileops::is_directory(dir)) {
        const std::string text = "path " + dir + " exists, but it is not directory";
        Log(0) << "ERROR: " << text << "\n";
        throw systemError(text);
    }

    // The newest release version of each product id; ties keep the entry met first.
    std::map<std::string, const Entry*> newest;
    for (const Entry& e : entries) {
        auto it = newest.find(e.id);
        if (it == newest.end())
            newest.emplace(e.id, &e);
        else if (Version(it->second->version) < Version(e.version))
            it->second = &e;
    }

    // A patch description in a legacy encoding delivers its bytes as they are: they are kept so.
    tinybind::ByteExactEncoding encoding;
    for (const Entry& e : entries) {
        if (e.patches.empty() || newest[e.id]->version != e.version) continue;
        encoding.add(e.id);
        encoding.add(e.version);
        for (const auto& p : e.patches) {
            encoding.add(p.first);
            encoding.add(p.second);
        }
    }
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", encoding.name(), "yes"));
    TiXmlElement* root = new TiXmlElement("patches");
    document.LinkEndChild(root);
    for (const Entry& e : entries) {
        if (e.patches.empty() || newest[e.id]->version != e.version) continue;
        TiXmlElement* product = new TiXmlElement("product");
        product->SetAttribute("id", e.id);
        product->SetAttribute("version", e.version);
        for (const auto& p : e.patches) {
            TiXmlElement* patch = new TiXmlElement("patch");
            patch->SetAttribute("version", p.first);
            patch->SetAttribute("timestamp", p.second);
            product->LinkEndChild(patch);
        }
        root->LinkEndChild(product);
    }

    std::string tmp = dir + "/mudbXXXXXX";
    int fd = ::mkstemp(&tmp[0]);
    if (fd < 0) {
        int e = errno;
        Log(3) << "DEBUG: mkstemp with template '" << dir + "/mudbXXXXXX" << "' failed.\n";
        throw systemError(std::string("Can't generate unique file name with mkstemp: ") + std::strerror(e));
    }
    // Everything goes through the descriptor and is on disk before the rename: a full disk
    // must never put a truncated file in place of a good one, nor leave the temporary behind.
    ScopedUnlink made(tmp);
    FILE* out = ::fdopen(fd, "w");
    if (!out) {
        ::close(fd);
        throw systemError("Can't store installed patches DB to XML file " + tmp);
    }
    bool written = document.SaveFile(out) && std::fflush(out) == 0 && ::fsync(fileno(out)) == 0;
    if (!written) {
        std::fclose(out);
        throw systemError("Can't store installed patches DB to XML file " + tmp);
    }
    if (std::fclose(out) != 0) {
        int e = errno;
        throw systemError(std::string("Can't close descriptor of tmp file: ") + std::strerror(e));
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int e = errno;
        throw systemError("Can't overwrite " + path + ": " + std::strerror(e));
    }
    made.keep();
}
