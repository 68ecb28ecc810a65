// The package databases' answers as their queries write them (dpkg-query's abbreviated state,
// rpm's installed list), read by PackageDatabaseAnswers::read. The first byte picks the
// database (odd: rpm, even: dpkg), the rest is the query's output. What is read must be what
// each line of the query's shape says on its own, in the order of the lines, and nothing from a
// line of any other shape: a selection of "uihrp", a state of "ncHUFWti" and a flag of " R" for
// dpkg, "ii " for rpm, then a name, one blank and a version without blanks. A name comes without
// its ":arch", a version without a zero epoch, and a line left with no name or no version names
// no package, as a purged name without a version names none. A final line feed more or less
// changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "FuzzInput.h"
#include "installers/PackageDatabaseAnswers.h"

namespace {

using Database = PackageDatabaseAnswers::Database;
using Known = PackageDatabaseAnswers::Known;
using Packages = PackageDatabaseAnswers::Packages;

[[noreturn]] void fault(const std::string& what, const std::string& text) {
    // The text as a C string literal would hold it, cut where it would flood the log.
    std::string shown;
    for (size_t i = 0; i < text.size() && i < 400; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            shown += "\\n";
        } else if (c < 0x20 || c >= 0x7f || c == '\\' || c == '"') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            shown += escaped;
        } else {
            shown += static_cast<char>(c);
        }
    }
    std::fprintf(stderr, "%s: \"%s\"%s\n", what.c_str(), shown.c_str(), text.size() > 400 ? "..." : "");
    std::abort();
}

// What one line says, read here by other means than read() takes (no strchr, whose search
// finds a line's NUL byte in any set of letters), or nothing.
bool lineSays(const std::string& line, Database database, std::pair<std::string, Known>& said) {
    if (line.size() < 3) return false;
    const std::string selections = "uihrp", states = "ncHUFWti", flags = " R";
    Known known{std::string(), database, 'i', false};
    if (database == Database::dpkg) {
        if (selections.find(line[0]) == std::string::npos || states.find(line[1]) == std::string::npos ||
            flags.find(line[2]) == std::string::npos)
            return false;
        known.state = line[1];
        known.reinstall = line[2] == 'R';
    } else if (line.compare(0, 3, "ii ") != 0) {
        return false;
    }
    const size_t blank = line.find(' ', 3);
    if (blank == std::string::npos) return false;
    const std::string qualified = line.substr(3, blank - 3);
    const std::string name = qualified.substr(0, qualified.find(':'));
    const std::string version = line.substr(blank + 1);
    if (version.empty() || version.find(' ') != std::string::npos) return false;
    known.version = version.size() >= 2 && version[0] == '0' && version[1] == ':' ? version.substr(2) : version;
    if (name.empty() || known.version.empty()) return false;
    said = {name, known};
    return true;
}

bool same(const Packages& a, const Packages& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || i->second.version != j->second.version || i->second.database != j->second.database ||
            i->second.state != j->second.state || i->second.reinstall != j->second.reinstall)
            return false;
    return true;
}

}  // namespace

// A version may be as long as a description makes it: lines of tens of kilobytes.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return defaultMaxLen(argc, argv, 1 << 17); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Database database = data[0] & 1 ? Database::rpm : Database::dpkg;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Packages read = PackageDatabaseAnswers::read(text, database);

    // Each package as its line says it, one line at a time. A multimap keeps the packages of one
    // name in the order they were put in, as several versions of a name (dpkg's architectures,
    // rpm's installed versions) come in the order of their lines.
    Packages expected;
    size_t lines = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::pair<std::string, Known> said;
        if (lineSays(text.substr(at, end - at), database, said)) {
            expected.insert(said);
            ++lines;
        }
        at = end + 1;
    }

    for (const auto& p : read) {
        const Known& k = p.second;
        if (p.first.empty()) fault("a package without a name", text);
        if (p.first.find_first_of(": ") != std::string::npos) fault("a name with a blank or an architecture", text);
        if (k.version.empty()) fault("a package without a version", text);
        if (k.version.find(' ') != std::string::npos) fault("a version with a blank", text);
        if (k.database != database) fault("a package of the other database", text);
        if (database == Database::rpm ? k.state != 'i' || k.reinstall
                                      : std::string("ncHUFWti").find(k.state) == std::string::npos)
            fault("a state the database has not", text);
    }
    if (read.size() != lines) fault("not one package per line of the query's shape", text);
    if (!same(read, expected)) fault("a package not as its line says", text);

    const bool fed = !text.empty() && text.back() == '\n';
    if (!same(PackageDatabaseAnswers::read(fed ? text.substr(0, text.size() - 1) : text + "\n", database), read))
        fault(fed ? "the final line feed counts" : "a line feed after the last line counts", text);
    return 0;
}
