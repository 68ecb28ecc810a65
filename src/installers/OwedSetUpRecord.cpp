// The record of owed set-ups as bytes on disk (see the header): read and written whole, trusted
// only as the effective user's own file, every value kept whatever a description held.
#include "OwedSetUpRecord.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include <tinyxml.h>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/ScopedUnlink.h"
#include "../common/error.h"
#include "../common/fileops.h"
#include "../common/tinybind.h"
#include "../common/utils.h"
#include "../packages/Version.h"

// Named, not anonymous: the files of a folder may be compiled as one unit.
namespace owedsetupbytes {

using Entry = OwedSetUpRecord::Entry;

const char* const rootName = "owed-setup";

error damagedRecord(const std::string& path, const std::string& detail) {
    return error(4, 1, 1, 2) << Messages::fill("err_owed_setup_damaged", path) + "\n" + detail;
}

error cannotWrite(const std::string& text) { return error(4, 1, 1, 2) << text; }

// A record that someone else could have written: the way on keeps it, once its commands are
// checked (moving it aside would drop the set-up it owes).
error untrustedRecord(const std::string& path, const std::string& detail) {
    return error(4, 1, 1, 2) << Messages::fill("err_owed_setup_record_untrusted", path) + "\nCan't read " + path +
                                    ": " + detail;
}

std::string valueOf(const tinybind::Element& element, const char* name) {
    const std::string* value = element.element->Attribute(std::string(name));
    return value ? *value : std::string();
}

void readContents(const tinybind::Element& parent, Entry& into) {
    for (tinybind::Element e : parent.children("component"))
        into.components.push_back({valueOf(e, "name"), valueOf(e, "operation")});
    // Records of the first version name no package the run found in place: all were put.
    for (tinybind::Element e : parent.children("package"))
        into.packages.push_back({valueOf(e, "name"), valueOf(e, "version"), valueOf(e, "put") != "no"});
    for (tinybind::Element e : parent.children("action"))
        into.actions.push_back(
            {valueOf(e, "stage"), stringToInt(valueOf(e, "sequence-order")), e.requiredAttribute("exec-cmd")});
}

// The directory of the record, judged through a link: false when there is none (no record
// can be there yet). One that is not the effective user's own or that group or others may
// write is refused: whoever can write there could plant commands for root to run.
bool directoryThere(const std::string& path) {
    const std::string dir = fileops::dirname(path);
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return false;
        throw damagedRecord(path, "Can't read " + path + ": " + std::strerror(errno));
    }
    if (!S_ISDIR(st.st_mode)) return false;
    if (st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
    std::string where = dir;
    char resolved[PATH_MAX];
    if (::realpath(dir.c_str(), resolved) && dir != resolved) where += " (a link to " + std::string(resolved) + ")";
    const std::string fault = where + " is not the effective user's own, or group or others can write to it";
    // Without a record there, the directory alone is at fault: nothing is there to check.
    struct stat record;
    if (::lstat(path.c_str(), &record) != 0 && errno == ENOENT)
        throw error(4, 1, 1, 2) << Messages::fill("err_owed_setup_directory_unsafe", dir) + "\nThe directory " + fault;
    throw error(4, 1, 1, 2) << Messages::fill("err_owed_setup_directory_untrusted", dir) + "\nCan't read " + path +
                                   ": the directory " + fault;
}

// The bytes of the record, opened without following a link, from a regular file of this user
// that only this user can write.
std::string recordBytes(const std::string& path, bool& exists) {
    exists = false;
    if (!directoryThere(path)) return std::string();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::string();
        throw damagedRecord(path, "Can't read " + path + ": " + std::strerror(errno));
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw damagedRecord(path, "Can't read " + path + ": not a regular file of this user");
    }
    if (st.st_uid != ::geteuid()) {
        ::close(fd);
        throw untrustedRecord(path, "it is not the effective user's own");
    }
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        ::close(fd);
        throw untrustedRecord(path, "group or others can write to it");
    }
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            throw damagedRecord(path, "Can't read " + path + ": " + std::strerror(e));
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    exists = true;
    return bytes;
}

// Writes `text` into a new temporary file of `dir` and renames it over `path`; both the file
// and the directory entry are on disk when it returns.
void replaceWhole(const std::string& dir, const std::string& path, const std::string& text) {
    std::string temporary = dir + "/owedXXXXXX";
    const int fd = ::mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) throw cannotWrite("Can't create a temporary file in " + dir + ": " + std::strerror(errno));
    ScopedUnlink made(temporary);
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int e = n < 0 ? errno : ENOSPC;
            ::close(fd);
            throw cannotWrite("Can't write " + temporary + ": " + std::strerror(e));
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0)
        throw cannotWrite("Can't write " + temporary + ": " + std::strerror(errno));
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        throw cannotWrite("Can't overwrite " + path + ": " + std::strerror(errno));
    made.keep();
    const int directory = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}

void removeRecord(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR)
        throw cannotWrite("Can't remove " + path + ": " + std::strerror(errno));
    const int directory = ::open(fileops::dirname(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}

}  // namespace owedsetupbytes

OwedSetUpRecord OwedSetUpRecord::readAt(const std::string& path) {
    using namespace owedsetupbytes;
    bool exists = false;
    const std::string bytes = recordBytes(path, exists);
    OwedSetUpRecord record;
    std::vector<Entry>& entries = record.entries;
    if (!exists) return record;
    std::unique_ptr<FILE, int (*)(FILE*)> file(::fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r"),
                                               &std::fclose);
    try {
        if (!file) throw cannotWrite(std::string("fmemopen: ") + std::strerror(errno));
        tinybind::Document document(file.get(), path, tinybind::byteExact);
        tinybind::Element root(document.rootElement(rootName));
        for (tinybind::Element e : root.children("release")) {
            Entry entry;
            entry.product = valueOf(e, "product");
            entry.id = valueOf(e, "id");
            entry.name = valueOf(e, "name");
            entry.version = valueOf(e, "version");
            entry.build = valueOf(e, "build");
            entry.run = valueOf(e, "run");
            entry.patchesOnly = valueOf(e, "owed") == "patches";
            entry.waitsForInstallation = valueOf(e, "waits") == "installation";
            readContents(e, entry);
            for (tinybind::Element failed : e.children("failed")) {
                entry.executeFailed = true;
                entry.failedCommand = failed.requiredAttribute("exec-cmd");
                entry.failedStatus = stringToInt(valueOf(failed, "status"));
            }
            entries.push_back(entry);
        }
        // The first version kept one run's releases, components, packages and actions side by
        // side at the top: each release gets the packages, the first one the actions.
        Entry flat;
        readContents(root, flat);
        if (!flat.components.empty() || !flat.packages.empty() || !flat.actions.empty()) {
            if (entries.empty()) entries.push_back(Entry());
            for (Entry& e : entries) {
                e.components.insert(e.components.end(), flat.components.begin(), flat.components.end());
                e.packages.insert(e.packages.end(), flat.packages.begin(), flat.packages.end());
            }
            entries.front().actions = flat.actions;
        }
    } catch (const error& e) {
        throw damagedRecord(path, "Can't read " + path + ": " + e.text());
    } catch (const tinybind::parse_err& e) {
        throw damagedRecord(path, "Can't read " + path + ": " + tinybind::withPlace(e));
    } catch (const tinybind::err& e) {
        throw damagedRecord(path, "Can't read " + path + ": " + e.message);
    }
    return record;
}

void OwedSetUpRecord::writeAt(const std::string& path) const {
    using namespace owedsetupbytes;
    const std::string dir = fileops::dirname(path);
    if (!directoryThere(path)) {
        if (fileops::exists(dir)) throw cannotWrite("path " + dir + " exists, but it is not directory");
        if (entries.empty()) return;
        fileops::create_directory(dir, 0700);
        if (!directoryThere(path)) throw cannotWrite("Can't create the directory " + dir);
    }
    if (entries.empty()) {
        removeRecord(path);
        return;
    }
    tinybind::ByteExactEncoding encoding;
    // A new element of `parent` with these attributes, each value counted for the declaration.
    auto add = [&](TiXmlNode* parent, const char* name,
                   std::initializer_list<std::pair<const char*, std::string>> attributes) {
        TiXmlElement* e = new TiXmlElement(name);
        for (const auto& a : attributes) {
            e->SetAttribute(a.first, a.second);
            encoding.add(a.second);
        }
        parent->LinkEndChild(e);
        return e;
    };
    TiXmlElement* root = new TiXmlElement(rootName);
    for (const Entry& r : entries) {
        TiXmlElement* release = add(root, "release",
                                    {{"product", r.product}, {"id", r.id}, {"name", r.name}, {"version", r.version},
                                     {"build", r.build}});
        if (!r.run.empty()) {
            release->SetAttribute("run", r.run);
            encoding.add(r.run);
        }
        if (r.patchesOnly) release->SetAttribute("owed", "patches");
        if (r.waitsForInstallation) release->SetAttribute("waits", "installation");
        for (const OwedSetUpRecord::Component& c : r.components)
            add(release, "component", {{"name", c.name}, {"operation", c.operation}});
        for (const OwedSetUpRecord::PackageVersion& p : r.packages) {
            TiXmlElement* e = add(release, "package", {{"name", p.name}, {"version", p.version}});
            if (!p.put) e->SetAttribute("put", "no");
        }
        for (const OwedSetUpRecord::Action& a : r.actions)
            add(release, "action",
                {{"stage", a.stage}, {"sequence-order", std::to_string(a.order)}, {"exec-cmd", a.command}});
        if (r.executeFailed)
            add(release, "failed", {{"exec-cmd", r.failedCommand}, {"status", std::to_string(r.failedStatus)}});
    }
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", encoding.name(), "yes"));
    document.LinkEndChild(root);
    TiXmlPrinter printer;
    document.Accept(&printer);
    replaceWhole(dir, path, printer.Str());
}

namespace owedsetupbytes {

bool sameReleaseVersion(const std::string& version, const Version& other) {
    try {
        return Version(version) == other;
    } catch (const error&) {
        return false;
    }
}

// The record without the entries that `gone` picks.
void removeWhere(const std::function<bool(const Entry&)>& gone) {
    OwedSetUpRecord all = OwedSetUpRecord::read();
    const size_t before = all.entries.size();
    all.entries.erase(std::remove_if(all.entries.begin(), all.entries.end(), gone), all.entries.end());
    if (all.entries.size() != before) all.write();
}

}  // namespace owedsetupbytes

std::string OwedSetUpRecord::directory() { return get_home_dir() + "/.vantrell"; }

std::string OwedSetUpRecord::fileName() { return directory() + "/owed-setup.xml"; }

OwedSetUpRecord OwedSetUpRecord::read() { return readAt(fileName()); }

void OwedSetUpRecord::write() const { writeAt(fileName()); }

void OwedSetUpRecord::add(const OwedSetUpRecord& owed) {
    std::vector<const Entry*> added;
    for (const Entry& e : owed.entries)
        if (!e.actions.empty()) added.push_back(&e);
    if (added.empty()) return;
    OwedSetUpRecord all = read();
    for (const Entry* e : added) {
        all.entries.erase(std::remove_if(all.entries.begin(), all.entries.end(),
                                         [&](const Entry& old) { return old.sameEntry(*e); }),
                          all.entries.end());
        all.entries.push_back(*e);
    }
    all.write();
    Log(2) << "The set-up of " << namesOf(added) << " is owed until its POST actions have run (" << fileName()
           << ")\n";
}

void OwedSetUpRecord::setUpDone(const OwedSetUpRecord& done) {
    try {
        owedsetupbytes::removeWhere([&](const Entry& e) {
            for (const Entry& mine : done.entries)
                if (!e.patchesOnly && mine.sameEntry(e)) return true;
            return false;
        });
    } catch (const error& e) {
        // The next run would only run the set-up once more.
        Log(1) << e.text() << "\n";
    }
}

void OwedSetUpRecord::takeOut(const Entry& ran, bool patchesOwed) {
    OwedSetUpRecord now = read();
    now.entries.erase(std::remove_if(now.entries.begin(), now.entries.end(),
                                     [&](const Entry& e) { return !e.patchesOnly && e.sameEntry(ran); }),
                      now.entries.end());
    if (patchesOwed) {
        Entry patches = ran;
        patches.patchesOnly = true;
        patches.waitsForInstallation = false;
        patches.actions.clear();
        now.entries.push_back(patches);
    }
    now.write();
}

void OwedSetUpRecord::keepLeft(const Entry& left) {
    OwedSetUpRecord now = read();
    bool changed = false;
    for (Entry& e : now.entries) {
        if (e.patchesOnly || !e.sameEntry(left)) continue;
        e.actions = left.actions;
        e.executeFailed = left.executeFailed;
        e.failedCommand = left.failedCommand;
        e.failedStatus = left.failedStatus;
        changed = true;
    }
    if (changed) now.write();
}

void OwedSetUpRecord::leaveToInstallation() {
    OwedSetUpRecord now = read();
    bool changed = false;
    for (Entry& e : now.entries) {
        if (e.patchesOnly || e.waitsForInstallation) continue;
        e.waitsForInstallation = true;
        changed = true;
    }
    if (changed) now.write();
}

bool OwedSetUpRecord::waitsForInstallation() const {
    for (const Entry& e : entries)
        if (e.waitsForInstallation) return true;
    return false;
}

void OwedSetUpRecord::dropOwingNothing(const std::vector<const Entry*>& gone) {
    if (gone.empty()) return;
    owedsetupbytes::removeWhere([&](const Entry& e) {
        for (const Entry* g : gone)
            if (!e.patchesOnly && e.sameEntry(*g)) return true;
        return false;
    });
}

bool OwedSetUpRecord::patchesOwed(const std::string& productId, const Version& version) {
    try {
        for (const Entry& e : read().entries)
            if (e.patchesOnly && e.product == productId && owedsetupbytes::sameReleaseVersion(e.version, version))
                return true;
    } catch (const error& e) {
        Log(2) << e.text() << "\n";
    }
    return false;
}

void OwedSetUpRecord::patchesApplied(const std::string& productId, const Version& version) {
    try {
        owedsetupbytes::removeWhere([&](const Entry& e) {
            return e.patchesOnly && e.product == productId && owedsetupbytes::sameReleaseVersion(e.version, version);
        });
    } catch (const error& e) {
        // The next run would only apply them once more.
        Log(1) << e.text() << "\n";
    }
}

std::string OwedSetUpRecord::namesOf(const std::vector<const Entry*>& entries) {
    std::string names;
    for (const Entry* e : entries) names += (names.empty() ? "" : ", ") + (e->name.empty() ? e->id : e->name);
    return names.empty() ? std::string("the product") : names;
}
