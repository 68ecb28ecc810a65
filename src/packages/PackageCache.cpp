// The package cache text format (reader and writer) and the `package` element of build
// descriptions: the members of Package that turn text into packages and back.
#include "Package.h"

#include <tinyxml.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <utility>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/error.h"
#include "../common/readLine.h"
#include "../common/utils.h"
#include "DependencyFile.h"
#include "DependencyLogical.h"

namespace {

// Real records have file paths and requires of a few kilobytes; a line this long is no
// package data, and the bound keeps a broken or hostile list from taking all memory.
const size_t maxLineLength = 1 << 20;
// How much of an overlong line its error message shows.
const size_t shownOfLongLine = 256;

const char* const lineErrorPrefix = "Error in Package::createFromCache: input line  ";

// rpm prints "(none)" for a field it has no value for; it counts as nothing wherever it
// stands, also when deleting one brings the pieces of another together.
void deleteNone(std::string& line) {
    static const char none[] = "(none)";
    const size_t n = sizeof none - 1;
    // Most lines have none, and without one no deletion can make one.
    if (line.find(none) == std::string::npos) return;
    std::string out;
    out.reserve(line.size());
    for (char c : line) {
        out += c;
        if (out.size() >= n && out.compare(out.size() - n, n, none) == 0) out.resize(out.size() - n);
    }
    line.swap(out);
}

error formatError(const char* key) { return error(1, 1, 1, 3) << Messages::getMessage(key); }

// The checks every record line passes once "(none)" is gone.
void checkRecordLine(const std::string& line) {
    if (line.size() < 2) throw formatError("err_cache_shortline");
    if (line[1] != ':') throw formatError("err_cache_semicolon");
}

bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The value starts at the first character after the colon that is not white space.
void valueOf(const std::string& line, std::string& value) {
    size_t i = 2;
    while (i < line.size() && isWhiteSpace(line[i])) ++i;
    value.clear();
    value.append(line, i, std::string::npos);
}

// The text buffers of the record reader, kept by each thread from record to record: a pool
// reads tens of thousands of records, and buffers made anew for each would cost allocations
// by the hundred thousand. A line then costs no allocation once the buffers have grown to the
// longest one.
struct ReaderBuffers {
    std::string raw;
    std::string current;
    std::string value;
    // Emptied for each record.
    Package::CacheFields fields;
};

// One record's lines, numbered on the caller's counter, in the thread's reader buffers.
class RecordLines {
public:
    // The stream stays locked while the record is read: its lines are many and short.
    RecordLines(FILE* file, int* counter, ReaderBuffers& buffers)
        : current(buffers.current), file(file), locked(file), counter(counter), raw(buffers.raw) {}

    // The next line, counted and trimmed; false at the end of the file.
    bool next() {
        const LineRead r = readLineLocked(file, raw, maxLineLength);
        if (r == LineRead::end) return false;
        ++*counter;
        trimInto(raw, current);
        if (r == LineRead::tooLong) {
            current = current.substr(0, shownOfLongLine) + "...";
            throw formatError("err_cache_descend");
        }
        // The names a package keeps end at a NUL byte: a record holding one would be kept cut
        // short, and written again it would no longer read.
        if (current.find('\0') != std::string::npos) throw formatError("err_cache_descend");
        return true;
    }

    // The current line as a record line: "(none)" deleted, then checked.
    void clean() {
        deleteNone(current);
        checkRecordLine(current);
    }

    // The first raw character of the next line, left unread; EOF at the end of the file.
    int peek() {
        const int c = getc_unlocked(file);
        if (c != EOF) std::ungetc(c, file);
        return c;
    }

    int number() const { return *counter; }
    std::string& current;

private:
    FILE* file;
    const StreamLock locked;
    int* counter;
    std::string& raw;
};

// The "m:" and "5:" lines after a "P:" line, then the provide itself.
Dependency* readProvide(RecordLines& lines, const std::string& text, Package* package) {
    std::string modeText;
    std::string digestText;
    for (;;) {
        const int c = lines.peek();
        if (c == EOF) throw formatError("err_cache_descend");
        if (c != 'm' && c != '5') break;
        lines.next();
        lines.clean();
        valueOf(lines.current, lines.current[0] == 'm' ? modeText : digestText);
    }
    if (modeText.empty() && digestText.empty()) return new DependencyLogical(text, package);
    return new DependencyFile(text, modeText.empty() ? 0 : stringToInt(modeText), digestText, package);
}

}  // namespace

// A record's dependencies until its end, where the package takes each list at its size: grown
// by push_back in the package, they would keep their slack and cost an allocation per growth.
// The buffers are reused from record to record.
struct Package::GatheredLists {
    std::vector<Dependency*> required;
    std::vector<Dependency*> provides;
    std::vector<Dependency*> conflicts;
    std::vector<Dependency*> obsoletes;

    // The dependencies not handed over: those of a record that failed.
    void drop() {
        for (std::vector<Dependency*>* list : {&required, &provides, &conflicts, &obsoletes}) {
            for (Dependency* d : *list) delete d;
            list->clear();
        }
    }
};

void Package::takeLists(GatheredLists& gathered) {
    // Each list is emptied as soon as the package owns its entries, so that a failure on the
    // way leaves every dependency with exactly one owner.
    auto take = [](std::vector<Dependency*>& from, std::vector<Dependency*>& to) {
        to.insert(to.end(), from.begin(), from.end());
        from.clear();
    };
    take(gathered.required, requireList);
    if (!gathered.provides.empty()) unpackFiles();
    take(gathered.provides, provideList);
    if (!gathered.conflicts.empty()) take(gathered.conflicts, rareLists().conflicts);
    if (!gathered.obsoletes.empty()) take(gathered.obsoletes, rareLists().obsoletes);
}

Package* Package::createFromCache(FILE* file, int* lineCounter) {
    int ownCounter = 0;
    static thread_local ReaderBuffers buffers;
    RecordLines lines(file, lineCounter ? lineCounter : &ownCounter, buffers);
    CacheFields& fields = buffers.fields;
    for (int i = 0; i < CacheFields::count; ++i) {
        fields.values[i].clear();
        fields.present[i] = false;
    }
    std::string& value = buffers.value;
    std::unique_ptr<Package> package;
    static thread_local GatheredLists gathered;
    struct DropOnFailure {
        GatheredLists& lists;
        ~DropOnFailure() { lists.drop(); }
    } dropOnFailure{gathered};
    auto made = [&]() -> Package* {
        if (!package) package.reset(createFromFields(fields));
        return package.get();
    };

    // Handles the line just read; true at the end of the record.
    auto handle = [&]() -> bool {
        if (!lines.current.empty() && lines.current[0] == '#') return false;
        lines.clean();
        // Read only before a provide reads its "m:" and "5:" lines into the same buffer.
        const std::string& line = lines.current;
        const char tag = line[0];
        valueOf(line, value);

        const int at = CacheFields::slot(tag);
        if (at >= 0) {
            if (package) {
                Log(1) << "Invalid cache format: multi-occured fields mixed with single-occured fields" << std::endl;
                Log(2) << lineErrorPrefix << lines.number() << ":" << line << std::endl;
                throw formatError("err_cache_descend");
            }
            fields.present[at] = true;
            std::string& slot = fields.values[at];
            if (slot.empty()) {
                slot = value;
                return false;
            }
            Log(1) << std::string("Invalid cache format: tag '") + tag + "' occured twice," + " second in '" + line + "'";
            throw formatError("err_cache_multitag");
        }

        switch (tag) {
        // The texts go on as the strings they are: a pool has hundreds of thousands.
        case 'R': {
            Package* p = made();
            if (!isRpmlibNeed(value.c_str())) p->addTo(gathered.required, value);
            return false;
        }
        case 'C': {
            Package* p = made();
            p->addTo(gathered.conflicts, value);
            return false;
        }
        case 'O': {
            Package* p = made();
            p->addTo(gathered.obsoletes, value);
            return false;
        }
        case 'P': {
            Package* p = made();
            gathered.provides.push_back(readProvide(lines, value, p));
            return false;
        }
        case 'X':
            made()->takeLists(gathered);
            return true;
        default:
            Log(0) << "Warning: unknow tag in cache, whole line is: " + line + "'" << std::endl;
            return false;
        }
    };

    for (;;) {
        bool more = false;
        try {
            more = lines.next();
            if (more && handle()) return package.release();
        } catch (error& e) {
            e.qualify(1, 1, 1, 3) << lineErrorPrefix << lines.number() << ": " << lines.current;
            throw;
        }
        if (!more) {
            // Not the fault of one line, so no line is named.
            Log(1) << "createFromCache(): package must terminated with 'X' ";
            throw formatError("err_cache_unexpend");
        }
    }
}

int Package::CacheFields::slot(char tag) {
    // Indexed by the letter: every tag of a record is looked up here.
    static const struct Slots {
        Slots() {
            for (int& at : of) at = -1;
            for (int i = 0; i < count; ++i) of[static_cast<unsigned char>(tags[i])] = i;
        }
        int of[256];
    } slots;
    return slots.of[static_cast<unsigned char>(tag)];
}

Package* Package::createFromFields(const CacheFields& fields) {
    auto field = [&fields](char tag) -> const std::string& { return fields.values[CacheFields::slot(tag)]; };
    static const std::string nameless = "nameless";
    const std::string& name = field('N').empty() ? nameless : field('N');

    if (field('V').empty()) {
        // The whole record in one line, so the log shows what the producer wrote: the tags it
        // gave and the ones every record has, in the order of their letters.
        std::string listing;
        for (int i = 0; i < CacheFields::count; ++i) {
            const char tag = CacheFields::tags[i];
            if (fields.present[i] || std::strchr("FNEVLA", tag))
                listing += std::string(" '") + tag + "=" + fields.values[i] + "'";
        }
        Log(1) << listing << std::endl;
        throw formatError("err_cache_pkgvers");
    }

    // Put together in one buffer of its final size: a pool reads tens of thousands.
    const std::string& epoch = field('E');
    const std::string& release = field('L');
    std::string versionText;
    versionText.reserve(epoch.size() + 1 + field('V').size() + 1 + release.size());
    if (!epoch.empty()) versionText.append(epoch).append(1, ':');
    versionText.append(field('V'));
    if (!release.empty()) versionText.append(1, '-').append(release);

    const std::string& arch = field('A').empty() ? std::string("all") : field('A');
    std::string fileName = field('F');
    if (fileName.empty()) fileName = "dummy_filename_" + name + "-" + versionText + ".rpm";

    std::unique_ptr<Package> p(create(name, versionText, std::move(fileName)));
    p->setArch(arch);
    if (!field('f').empty()) p->fileTime = stringToInt(field('f'));
    if (!field('B').empty()) p->setBuildTime(field('B').c_str());
    if (!field('s').empty()) p->setSize(field('s').c_str());
    if (!field('M').empty()) p->setMd5(field('M').c_str());
    return p.release();
}

Package* Package::createFromXml(const TiXmlElement& element) {
    auto required = [&element](const char* attribute) -> std::string {
        const char* value = element.Attribute(attribute);
        if (!value) {
            Log(1) << std::string("No '") + attribute + "' attribute for tag 'package'" << std::endl;
            throw error(1, 1, 1, 3) << Messages::getMessage("err_bad_pkgtag");
        }
        return value;
    };

    const std::string name = required("name");
    const std::string file = required("file");
    std::string versionText = required("version");
    const std::string release = required("release");
    if (!release.empty()) versionText += "-" + release;

    std::unique_ptr<Package> p(create(name, versionText, file));
    p->setArch(required("arch"));
    if (!file.empty()) {
        p->setMd5(required("md5").c_str());
        p->setBuildTime(required("buildtime").c_str());
        p->setSize(required("size").c_str());
    }
    p->setType('n');
    return p.release();
}

void Package::writeToCache(FILE* file, const char* fileNameOverride) const {
    if (!*name || fileName.empty()) {
        Log(0) << "Cant dump package if name or filename is empty(name=" + std::string(name) + " filename=" + fileName
               << std::endl;
        return;
    }
    if (type == 'n') {
        Log(0) << "skip dump package of no type\n";
        return;
    }

    const Version* v = getVersion();
    std::ostringstream out;
    out << "F:" << (fileNameOverride ? fileNameOverride : fileName.c_str()) << "\n";
    out << "N:" << name << "\n";
    if (v->hasEpoch()) out << "E:" << v->getEpoch() << "\n";
    out << "V:" << v->getVersion() << "\n";
    out << "L:" << v->getRelease() << "\n";
    out << "A:" << arch << "\n";
    out << "f:" << fileTime << "\n";
    out << "s:" << size << "\n";
    out << "B:" << build_time << "\n";
    out << "M:" << md5Text(md5) << "\n";
    for (const Dependency* d : requireList) out << "R:" << *d << "\n";
    auto writeProvide = [&out](const Dependency* d) {
        out << "P:" << *d << "\n";
        const DependencyFile* f = asFile(d);
        if (!f) return;
        out << "m:" << f->getMode() << "\n";
        static const DependencyFile::md5rep_t zero = {};
        const bool noDigest = f->getDigest() && std::memcmp(f->getDigest()->digest, zero.digest, sizeof zero.digest) == 0;
        out << "5:" << (noDigest ? std::string() : f->getMd5String()) << "\n";
    };
    for (const Dependency* d : provideList) writeProvide(d);
    // Packed entries as their objects would be written: no digest, no kept text.
    FileProvide f;
    for (unsigned i = static_cast<unsigned>(provideList.size()); fileProvide(i, f); ++i) {
        if (f.object)
            writeProvide(f.object);
        else
            out << "P:" << f.directory << f.baseName << "\nm:" << f.mode << "\n5:\n";
    }
    for (unsigned i = 0; const Dependency* d = getConflict(i); ++i) out << "C:" << *d << "\n";
    for (unsigned i = 0; const Dependency* d = getObsolete(i); ++i) out << "O:" << *d << "\n";
    out << "X:\n";

    const std::string text = out.str();
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
}
