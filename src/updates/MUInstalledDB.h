#ifndef VN_UPDATES_MUINSTALLEDDB_H
#define VN_UPDATES_MUINSTALLEDDB_H

#include <list>
#include <map>
#include <memory>
#include <string>

class MUPatch;
class Version;

// Which patches are applied to which installed product version: one XML file in the home
// directory of the user running the program, read on first use and written back on flush.
class MUInstalledDB {
public:
    struct Entry {
        std::string id;
        std::string version;
        // Patch version to the patch's timestamp; versions equal by the rpm rules are one
        // entry. Kept by their stored text (one that reads back as the same version), not
        // ordered by the rpm rules: those are no strict order for every text ("ZZZZ<" and "<"
        // are each older than the other), and an ordered map must be given one.
        std::map<std::string, std::string> patches;
    };

    // The process-wide database, read on the first call. A read that fails leaves no object,
    // so the next call reads the file again.
    static MUInstalledDB& instance();

    // True when the patch's product entry records a version >= the patch's.
    bool isInstalled(const std::weak_ptr<MUPatch>& patch) const;
    bool isInstalled(const MUPatch& patch) const;
    void setInstalled(const MUPatch& patch);
    // Creates the entry when missing (and only then marks the database changed).
    void ensureProduct(const std::string& id, const std::string& version);
    // The entry of that product id and release version; a new empty one when none matches.
    Entry& prod(const std::string& id, const std::string& version);
    // Writes the file when something changed. The flag stays set when the write fails.
    void flush();
    void save_db_to_file(const std::string& path);

    static std::string dbFileName();
    // Whether the user's database records patches of that product's release (compared by the
    // rpm rules).
    static bool releaseHasPatches(const std::string& id, const Version& version);
    // A database over the file at `path` instead of the user's, read as the user's is (no file:
    // empty): for checking what a save wrote.
    static std::unique_ptr<MUInstalledDB> open(const std::string& path);

    bool isChanged() const { return changed; }
    const std::list<Entry>& getEntries() const { return entries; }

private:
    explicit MUInstalledDB(const std::string& path);
    MUInstalledDB(const MUInstalledDB&) = delete;
    MUInstalledDB& operator=(const MUInstalledDB&) = delete;

    void load(const std::string& path);
    // Adds the patch version to the entry unless an equal one is there.
    static void addPatch(Entry& entry, const Version& version, const std::string& timestamp);
    void keepLatestPatches();

    std::list<Entry> entries;
    bool changed = false;
};

#endif
