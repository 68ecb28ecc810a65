#ifndef VN_INSTALLERS_OWEDSETUPRECORD_H
#define VN_INSTALLERS_OWEDSETUPRECORD_H

#include <string>
#include <vector>

class Version;

// What runs owe: one entry per release a run installs, with the packages its package step was
// to put in place and the POST actions that set it up, until they have run (the rules of when
// that is: OwedSetUp.h). A value of entries, and the one file that keeps them for the next run.
//
// The file is one XML document, written whole (a temporary file of its directory renamed over
// it, on disk when the write returns), readable by its owner only, every value kept byte for
// byte whatever a description held (the declaration names the encoding that keeps them):
//
//   <owed-setup>
//     <release product= id= name= version= build= [run=] [owed="patches"] [waits="installation"]>
//       <component name= operation=/>...
//       <package name= version= [put="no"]/>...
//       <action stage= sequence-order= exec-cmd=/>...
//       [<failed exec-cmd= status=/>]
//     </release>...
//   </owed-setup>
//
// Records of the two earlier versions still read: entries without "run" (last version's), and
// the first version's one run kept flat at the top (its packages go to every release, its
// actions to the first).
//
// Root runs the commands the record holds, so the record is read only as the effective user's
// own file in a directory of that user's own that no one else can write (through a link, if
// the directory is one): anything else, like a file that cannot be parsed, is refused with the
// way on, and is never read, written or replaced. Nothing is read or written through a link.
class OwedSetUpRecord {
public:
    struct Component {
        std::string name;
        // "install" or "upgrade", as the component's status read when the run recorded it.
        std::string operation;
    };
    // A package of the release as its components name it, in the version the run put in place
    // (or found in place). `put`: the run's package step was to install it.
    struct PackageVersion {
        std::string name;
        std::string version;
        bool put;
    };
    // A POST action as the matching found it: its stage, its order and its command.
    struct Action {
        std::string stage;
        int order;
        std::string command;

        bool operator==(const Action& other) const {
            return stage == other.stage && order == other.order && command == other.command;
        }
    };
    struct Entry {
        std::string product;
        std::string id;
        std::string name;
        std::string version;
        // The build description's name in the release's catalogue.
        std::string build;
        // The run that recorded the entry (a token of its own; empty in records of earlier
        // versions): tells a run's own entry from an earlier run's entry of the same release.
        std::string run;
        std::vector<Component> components;
        std::vector<PackageVersion> packages;
        // Each stage's actions in the order they run.
        std::vector<Action> actions;
        // The POST actions have run as an owed set-up; the release's patches are still owed:
        // the next run that loads the release applies them again, also those recorded as
        // installed, since the packages the stopped run put in place replaced the patched files.
        bool patchesOnly = false;
        // A stop in a wizard (the web wizard's or the console wizard's) left it to the next
        // installation the administrator starts in one: the wizards offer that installation
        // instead of running it as they load, also when started again. Other runs do it as any
        // other.
        bool waitsForInstallation = false;
        // The execute pass failed on this command, ended so (a wait status), in a run that a stop
        // ended while the command worked: what is left is the rollback pass, and the failure is
        // told once that has run.
        bool executeFailed = false;
        std::string failedCommand;
        int failedStatus = 0;

        bool sameRelease(const Entry& other) const { return product == other.product && id == other.id; }
        bool sameEntry(const Entry& other) const { return sameRelease(other) && run == other.run; }
    };

    std::vector<Entry> entries;

    // "<home of the effective user>/.vantrell": the record's directory, where the lock and the
    // notes of the commands that later runs wait for are kept too (EarlierRunWait.h).
    static std::string directory();
    // "<directory>/owed-setup.xml"
    static std::string fileName();

    // The record earlier runs left; no entries when there is none. (4,1,1,2)
    // "err_owed_setup_damaged" naming the file, "err_owed_setup_record_untrusted",
    // "err_owed_setup_directory_untrusted" or "err_owed_setup_directory_unsafe" naming the
    // directory, each with a line saying why.
    static OwedSetUpRecord read();
    // Replaces the record whole, on disk when it returns; no entries: no file. (4,1,1,2), as
    // read(), and with the reason when it cannot be written.
    void write() const;
    // The same for the record at `path` instead of the user's: for checking what a write wrote.
    static OwedSetUpRecord readAt(const std::string& path);
    void writeAt(const std::string& path) const;

    // The edits: each one reads the record, changes it and writes it whole.
    //
    // Before anything of a run is changed: the entries of `owed` that have POST actions are
    // added; every other entry stays as it is. Raises as read() and write() do.
    static void add(const OwedSetUpRecord& owed);
    // The POST actions of `done`'s entries have run in their normal place (or the run withdraws
    // them: it ended before its package step): they go, and nothing else. A failure only logs.
    static void setUpDone(const OwedSetUpRecord& done);
    // `ran`'s POST actions have run as an owed set-up: its entry goes (matched as it was read),
    // and stays as owed patches when `patchesOwed`.
    static void takeOut(const Entry& ran, bool patchesOwed);
    // A stop ended the run while the actions of `left`'s entry ran: the entry (matched as it
    // was read) keeps only what is left of it (OwedSetUp::leftAfterStop).
    static void keepLeft(const Entry& left);
    // Every entry still owing its set-up waits for the next installation the administrator
    // starts in a wizard (waitsForInstallation); written only when that changes anything.
    // Raises as read() and write() do.
    static void leaveToInstallation();
    // Whether an entry waits so.
    bool waitsForInstallation() const;
    // The entries owe nothing: they go.
    static void dropOwingNothing(const std::vector<const Entry*>& gone);
    // Whether the patches of that product's release are owed (version compared by its rules).
    // A record that cannot be read owes nothing here (the install runs fail on it).
    static bool patchesOwed(const std::string& productId, const Version& version);
    // The patches of that release have been applied: its entry goes. A failure only logs.
    static void patchesApplied(const std::string& productId, const Version& version);

    // "Name 1.0, Other 2.0": the entries as a line names them.
    static std::string namesOf(const std::vector<const Entry*>& entries);
};

#endif
