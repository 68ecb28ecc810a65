/*
 * Keeps one package's facts and dependency lists, and turns dependency texts into objects that the
 * package owns. Provides are numbered through provideList first and then through the packed file
 * entries, which become DependencyFile objects when one is asked for. Adding an ordinary provide
 * unpacks those entries first, so that numbers given out earlier still hold. Conflicts, obsoletes
 * and removed requires sit in a separate block made at the first addition to one of them.
 */
#include "Package.h"

#include <atomic>
#include <cctype>
#include <cstring>
#include <sstream>
#include <typeinfo>
#include <unordered_map>

#include <boost/format.hpp>

#include "ObjectBlocks.h"
#include "../common/Messages.h"
#include "../common/error.h"
#include "../common/fileops.h"
#include "../common/hostinfo.h"
#include "../common/utils.h"
#include "DebPackage.h"
#include "DependencyLogical.h"
#include "PkgPackage.h"
#include "RPMPackage.h"
#include "StdPackage.h"
#include "internString.h"

namespace {

// Shared by the threads that make packages; the constructor increments before it reads, so the
// first package gets sequence 1.
std::atomic<uint64_t> packagesMade{0};

// A number past the end gives null, not an error, so a caller can count up from 0 until null.
Dependency* entry(const std::vector<Dependency*>& list, unsigned i) { return i < list.size() ? list[i] : nullptr; }

void destroyAll(std::vector<Dependency*>& list) {
    for (Dependency* d : list) delete d;
    list.clear();
}

// A FreeBSD build names its ports by origin, "category/port", in place of a package file. Only
// that exact shape is taken: the origin becomes a path below the ports tree.
bool isPortOrigin(const std::string& fileName) {
    const std::string::size_type slash = fileName.find('/');
    if (slash == std::string::npos || fileName.find('/', slash + 1) != std::string::npos) return false;
    const std::string category = fileName.substr(0, slash), port = fileName.substr(slash + 1);
    // "editors/vim" passes; "editors/" has an empty part, and "../vim" would lead out of the ports
    // tree.
    for (const std::string& part : {category, port})
        if (part.empty() || part == "." || part == "..") return false;
    for (char c : fileName)
        if (!std::isalnum(static_cast<unsigned char>(c)) && !std::strchr("/_.+@-", c)) return false;
    return true;
}

// The pooled "", looked up once: every package starts with it.
const char* emptyArch() {
    static const char* const empty = internString("");
    return empty;
}

}  // namespace

struct Package::FileBlock {
    std::vector<PackedFile> entries;
    // Entry -> its object, made when first asked for: few of a package's files are ever asked
    // for one (a require or conflict that names them), and each is then always the same one.
    std::unordered_map<unsigned, Dependency*> made;

    // Deletes the objects still in the map; unpackFiles takes out those it hands over to
    // provideList.
    ~FileBlock() {
        for (auto& m : made) delete m.second;
    }
};

Package::RareLists::~RareLists() {
    destroyAll(conflicts);
    destroyAll(obsoletes);
    destroyAll(removedRequires);
}

Package::Package(const std::string& name, Version* version)
    : name(internString(name.c_str())),
      version(version),
      arch(emptyArch()),
      type('n'),
      build_time(0),
      md5(),
      fileTime(0),
      size(0),
      source(nullptr),
      selfDependency(nullptr),
      sequence(++packagesMade) {}

Package::Package(const std::string& name, const std::string& versionText)
    : Package(name, new Version(versionText)) {}

void* Package::operator new(std::size_t size) { return ObjectBlocks::ofSize(size).take(); }

// The size must round to the same slot as at the allocation, or the object would join the free
// list of another size.
void Package::operator delete(void* object, std::size_t size) { ObjectBlocks::ofSize(size).give(object); }

// The packed files and the rare lists delete their own objects when those members are destroyed.
Package::~Package() {
    destroyAll(requireList);
    destroyAll(provideList);
    delete selfDependency;
}

// Suffixes are tried before the port origin, so "x/y.sh" becomes a StdPackage although it also has
// the shape of an origin. A name that fits none of them throws before an object is made.
Package* Package::create(const std::string& name, const std::string& versionText, std::string fileName) {
    Package* p;
    if (endsWith(fileName, ".rpm"))
        p = new RPMPackage(name, versionText);
    else if (endsWith(fileName, ".deb"))
        p = new DebPackage(name, versionText);
    else if (endsWith(fileName, ".sh"))
        p = new StdPackage(name, versionText);
    else if (isPortOrigin(fileName))
        p = new PkgPackage(name, versionText);
    else
        throw error() << "Unable to create package object from file " << fileName;
    p->setFileName(std::move(fileName));
    return p;
}

Version* Package::getVersion() const { return version.checked(); }

bool Package::provides(const Dependency* dep) const {
    for (const Dependency* p : provideList)
        if (dep->matches(p)) return true;
    if (!files) return false;
    // A file matches exactly the files of its directory and base name, and nothing else does
    // match a file: only a file asks the packed entries, and without objects.
    if (typeid(*dep) != typeid(DependencyFile)) {
        if (typeid(*dep) == typeid(DependencyLogical)) return false;
        // Another kind of dependency brings its own matches(), so the packed files are shown to it
        // as objects. The typeid tests compare exact classes: a subclass of DependencyFile comes
        // here too.
        for (unsigned k = 0; k < files->entries.size(); ++k)
            if (dep->matches(madeFile(k))) return true;
        return false;
    }
    const DependencyFile* f = static_cast<const DependencyFile*>(dep);
    for (const PackedFile& entry : files->entries)
        if (entry.baseName() == f->getBaseName() && entry.directory() == f->getDirectory()) return true;
    return false;
}

void Package::readInfo() { throw error(0, 1, 1, 3) << Messages::getMessage("err_basepkg_noread"); }

// A leading slash makes a file dependency, as in "/bin/sh"; other text is parsed as a named
// capability, as in "libfoo >= 1.2". An empty text would make DependencyLogical throw, which is
// why addTo drops it beforehand.
Dependency* Package::createDependency(const std::string& text) {
    if (!text.empty() && text[0] == '/') return new DependencyFile(text, 0, "", this);
    return new DependencyLogical(text, this);
}

void Package::addTo(std::vector<Dependency*>& list, const char* text) {
    if (text) addTo(list, std::string(text));
}

void Package::addTo(std::vector<Dependency*>& list, const std::string& text) {
    if (text.empty()) return;
    Dependency* dep = createDependency(text);
    list.push_back(dep);
}

bool Package::isRpmlibNeed(const char* text) { return text && std::strncmp(text, "rpmlib(", 7) == 0; }

void Package::addRequire(const char* text) {
    // Such a require names a feature of rpm itself, which no package in a pool would provide, so
    // it is left out of the list.
    if (isRpmlibNeed(text)) return;
    addTo(requireList, text);
}

void Package::addProvide(const char* text) {
    if (!text || !*text) return;
    // Packed files are numbered after provideList, so appending to the list while they are still
    // packed would shift each file's number by one.
    unpackFiles();
    addTo(provideList, text);
}
void Package::addConflict(const char* text) {
    if (text && *text) addTo(rareLists().conflicts, text);
}
void Package::addObsolete(const char* text) {
    if (text && *text) addTo(rareLists().obsoletes, text);
}
// Takes over the object: it is deleted with the rest of provideList.
void Package::addProvideDependency(Dependency* dep) {
    unpackFiles();
    provideList.push_back(dep);
}

// New entries go behind the old ones, since the map of made objects is keyed by entry number.
// After an unpackFiles a fresh block starts, numbered behind the lengthened provideList.
void Package::addFileProvides(const std::vector<PackedFile>& more) {
    if (more.empty()) return;
    if (!files) files.reset(new FileBlock);
    std::vector<PackedFile>& entries = files->entries;
    if (entries.empty()) {
        entries = more;
        return;
    }
    entries.reserve(entries.size() + more.size());
    entries.insert(entries.end(), more.begin(), more.end());
}

// Turns the packed entries into ordinary provides without changing their numbers: with 2 provides
// and 3 packed files, the files had numbers 2 to 4 and land in those same places.
void Package::unpackFiles() {
    if (!files) return;
    std::unique_ptr<FileBlock> block(std::move(files));
    provideList.reserve(provideList.size() + block->entries.size());
    for (unsigned k = 0; k < block->entries.size(); ++k) {
        auto made = block->made.find(k);
        if (made != block->made.end()) {
            // An object made earlier is moved, not made again, so pointers from getProvide stay
            // valid. Erasing it from the map keeps the block's destructor from deleting what
            // provideList now owns.
            provideList.push_back(made->second);
            block->made.erase(made);
            continue;
        }
        const PackedFile& f = block->entries[k];
        provideList.push_back(new DependencyFile(f.path(), f.mode(), "", this));
    }
}

// Callers must have checked that files is set and k is in range. The map is written even though
// the method is const, and no lock is taken here.
Dependency* Package::madeFile(unsigned k) const {
    auto made = files->made.find(k);
    if (made != files->made.end()) return made->second;
    const PackedFile& f = files->entries[k];
    // The object of a const package: the cache is the package's own, and the master is the package.
    Dependency* object = new DependencyFile(f.path(), f.mode(), "", const_cast<Package*>(this));
    files->made.emplace(k, object);
    return object;
}

unsigned Package::provideCount() const {
    return static_cast<unsigned>(provideList.size() + (files ? files->entries.size() : 0));
}

// Numbers provides as getProvide does but makes no object: the last field of out is the object if
// one exists, else null. False means either a provide that is no file or a number past the end, so
// a loop has to stop at provideCount, not at the first false.
bool Package::fileProvide(unsigned i, FileProvide& out) const {
    if (i < provideList.size()) {
        const DependencyFile* f = asFile(provideList[i]);
        if (!f) return false;
        out = {f->getDirectory(), f->getBaseName(), f->getMode(), f->isDirectory(), f};
        return true;
    }
    const size_t k = i - provideList.size();
    if (!files || k >= files->entries.size()) return false;
    auto made = files->made.find(static_cast<unsigned>(k));
    if (made != files->made.end()) {
        // The cast holds because madeFile, which fills this map, puts nothing but DependencyFile
        // objects in it.
        const DependencyFile* f = static_cast<const DependencyFile*>(made->second);
        out = {f->getDirectory(), f->getBaseName(), f->getMode(), f->isDirectory(), f};
        return true;
    }
    const PackedFile& f = files->entries[k];
    out = {f.directory(), f.baseName(), f.mode(), f.isDirectory(), nullptr};
    return true;
}
void Package::addObsoleteDependency(Dependency* dep) { rareLists().obsoletes.push_back(dep); }

Package::RareLists& Package::rareLists() {
    if (!rare) rare.reset(new RareLists);
    return *rare;
}

// Takes the list as a pointer to member so that it can test for the block first; reading a package
// without rare lists does not create them.
Dependency* Package::rareEntry(std::vector<Dependency*> RareLists::*list, unsigned i) const {
    return rare ? entry((*rare).*list, i) : nullptr;
}

Dependency* Package::getRequire(unsigned i) const { return entry(requireList, i); }
Dependency* Package::getProvide(unsigned i) const {
    if (i < provideList.size()) return provideList[i];
    const size_t k = i - provideList.size();
    return files && k < files->entries.size() ? madeFile(static_cast<unsigned>(k)) : nullptr;
}
Dependency* Package::getConflict(unsigned i) const { return rareEntry(&RareLists::conflicts, i); }
Dependency* Package::getObsolete(unsigned i) const { return rareEntry(&RareLists::obsoletes, i); }

// Later requires move down by one, so a loop that removes number i must look at i again.
void Package::removeRequire(unsigned i) {
    if (i >= requireList.size()) return;
    // Kept, not deleted, so that pointers to the require stay valid as long as the package lives.
    rareLists().removedRequires.push_back(requireList[i]);
    requireList.erase(requireList.begin() + i);
}

// Looks at direct resolvers of the current requires; removed requires and dependencies of
// dependencies do not count.
bool Package::dependsOn(const Package* p) const {
    for (const Dependency* r : requireList)
        for (unsigned i = 0; const Dependency* resolver = r->getResolver(i); ++i)
            if (resolver->getMaster() == p) return true;
    return false;
}

// Built from text on the first call, for example "foo = 1.2-3", and cached. The package owns it
// and deletes it in its destructor.
Dependency* Package::getSelfDependency() const {
    if (!selfDependency) {
        const std::string text = std::string(name) + " = " + version->toString();
        // The cache is filled on a const package; the dependency's master is this package.
        selfDependency = const_cast<Package*>(this)->createDependency(text);
    }
    return selfDependency;
}

bool Package::isKernel() const {
    // A bare name carries no version to compare. The object is made once and shared by later
    // calls.
    static const Dependency* const kernel = new DependencyLogical("kernel", nullptr);
    return kernel->isSatisfiedBy(this);
}

// Gives "foo-1.2-3.x86_64"; a missing version or an empty architecture is left out together with
// its separator.
std::ostream& Package::print(std::ostream& out) const {
    out << name;
    if (version.get()) out << "-" << version->toString();
    if (*arch) out << "." << arch;
    return out;
}

std::string Package::toString() const {
    std::ostringstream s;
    print(s);
    return s.str();
}

// Without a file name, the first call stores one made of name and version, such as "foo-1.2-3",
// and later calls return that stored text.
const std::string& Package::getFileName() {
    if (fileName.empty())
        fileName = std::string(name) + "-" + (version.get() ? version->getVersionString() : std::string("(no version)"));
    return fileName;
}

// An empty text becomes "noarch" here, while setArchAsGiven keeps it empty, and print then shows
// no architecture.
void Package::setArch(const std::string& text) { arch = internString(text.empty() ? "noarch" : text.c_str()); }

void Package::setArchAsGiven(const std::string& text) { arch = internString(text.c_str()); }

void Package::setName(const std::string& text) { name = internString(text.c_str()); }

void Package::setVersion(Version* v) { version.reset(v); }

void Package::setBuildTime(const char* text) { setBuildTime(stringToInt(text ? text : "")); }

void Package::setSize(const char* text) { size = stringToInt64(text ? text : ""); }

void Package::setMd5(const char* text) { parseMd5Text(md5, text ? text : ""); }

// The digest comes before the size: if it fails, the error leaves md5 and size as they were,
// though fileTime may already be new.
void Package::readFileFacts() {
    try {
        fileTime = static_cast<int32_t>(fileops::last_write_time(fileName));
    } catch (const error&) {
        // A file that cannot be asked is reported by the digest below, which fails for it too.
    }

    // Room for 32 hex digits and the terminator.
    char digestText[33];
    if (!md5File(fileName.c_str(), digestText))
        throw error(3, 1, 1, 3) << boost::format("Unable to get MD5 checksum of %s file.") % fileName;
    parseMd5Text(md5, digestText);

    int64_t bytes = 0;
    try {
        bytes = static_cast<int64_t>(fileops::file_size(fileName));
    } catch (const error&) {
        bytes = 0;
    }
    size = bytes;
    // Zero stands for a failed query as well as for an empty file, so both are logged, and neither
    // throws.
    if (size == 0) Log(0) << "ERROR: Can't get size for " << fileName << "\n";
}

// Reads the file anew on each call; false means a different digest or a file that could not be
// read.
bool Package::checkMd5() const {
    char digestText[33];
    if (!md5File(fileName.c_str(), digestText)) return false;
    return md5Text(md5) == digestText;
}

// The text is built after taken() agrees, so a refused line costs no formatting.
Log& operator<<(Log& log, const Package& p) { return log.taken() ? log << p.toString() : log; }
