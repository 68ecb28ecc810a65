// What the one reader of process facts reads of real processes over /proc: a command line (to its
// room), who runs it, a variable of its environment, how it started, and where a word of its
// command line names a file as the kernel resolves it for that process: through a link, from its
// working directory, through a ".." past a link. Each fact read once a look, and counted.
#include "common/ProcessFacts.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/ReaderStorage.h"
#include "support/TestUtil.h"
#include "support/WaitingChildren.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace processfactstest {

namespace fs = std::filesystem;

// /proc as the product reads it; dpkg knows nothing, and the fork flag is this kernel's.
class Proc : public ProcessFacts::ProcSource {
public:
    virtual ~Proc() = default;
    ProcStat::ForkFlag forkFlag() override { return ProcStat::forkFlag(); }
    bool packageStates(std::string_view, States&) override { return true; }
};

// The reader over /proc with storage of its own, and the facts of a look of the given processes.
class Look {
public:
    explicit Look(size_t lineRoom = 65536) : room(256, lineRoom, 1 << 16) {
        reader = std::make_unique<ProcessFacts>(source, room.storage(), -1);
        reader->begin(facts);
    }

    // `pid` by its stat line now.
    HostFacts::Process process(pid_t pid) {
        ProcStat stat;
        char digits[24];
        *decimal(digits, static_cast<unsigned long long>(pid)) = '\0';
        EXPECT_TRUE(stat.read(digits));
        names.push_back(stat.name);
        HostFacts::Process p;
        p.pid = pid;
        p.parent = stat.parent;
        p.started = stat.started;
        p.name = names.back();
        return p;
    }

    HostFacts facts;
    std::unique_ptr<ProcessFacts> reader;

private:
    Proc source;
    testutil::ReaderStorage room;
    std::deque<std::string> names;
};

using Children = testutil::WaitingChildren;

std::string words(const std::vector<std::string>& list) {
    std::string text;
    for (const std::string& w : list) text += w + '\0';
    return text;
}

// Its command line, who runs it (from its status: the owner of its files under /proc may be
// root's for any process that cannot be dumped) and a variable of its environment, each read
// once however often the look asks.
TEST(ProcessFacts, ACommandLineOwnerAndEnvironmentAreReadOnceEach) {
    Children children;
    ::setenv("VN_TABLE_PROBE", "vn-table probe", 1);
    const pid_t script = children.shell({"/var/lib/dpkg/info/vn-table.postinst", "configure"});
    ::unsetenv("VN_TABLE_PROBE");
    ASSERT_TRUE(Children::runsTheShell(script));
    Look look;
    const HostFacts::Process p = look.process(script);
    for (int asked = 0; asked < 2; ++asked) {
        const HostFacts::CommandLine line = look.reader->commandLine(p);
        EXPECT_TRUE(line.read);
        EXPECT_TRUE(line.whole);
        EXPECT_EQ(line.words, words({"sh", "-c", "read x", "/var/lib/dpkg/info/vn-table.postinst", "configure"}));
        EXPECT_EQ(line.name, "sh");
        EXPECT_EQ(look.reader->owner(p), ::getuid() == 0 && ::geteuid() == 0 ? HostFacts::Owner::root
                                                                             : HostFacts::Owner::other);
        unsigned long uid = 99999;
        EXPECT_TRUE(look.reader->user(p, uid));
        EXPECT_EQ(uid, ::geteuid());
        EXPECT_EQ(look.reader->environmentValue(p, "VN_TABLE_PROBE"), "vn-table probe");
    }
    const ProcessFacts::Reads& reads = look.reader->reads();
    EXPECT_EQ(reads.commandLines, 1u);
    EXPECT_EQ(reads.owners, 1u);
    EXPECT_EQ(reads.environments, 1u);
}

// A command line longer than its room: its whole words there, said to be no more.
TEST(ProcessFacts, ALineLongerThanItsRoomKeepsItsWholeWordsThere) {
    Children children;
    const std::string longWord(200, 'w');
    const pid_t shell = children.shell({"/var/lib/dpkg/info/vn-room.postinst", longWord});
    ASSERT_TRUE(Children::runsTheShell(shell));
    Look look(64);
    const HostFacts::CommandLine line = look.reader->commandLine(look.process(shell));
    EXPECT_TRUE(line.read);
    EXPECT_FALSE(line.whole);
    EXPECT_EQ(line.words, words({"sh", "-c", "read x", "/var/lib/dpkg/info/vn-room.postinst"}));
}

// How each process started, read after its command line: a fork that never exec'd is marked by
// the kernel, a program exec'd is not; a fork that execs after the listing is read as the
// program it execs, name, command line and all.
TEST(ProcessFacts, AForkAndAnExecdProgramAreToldApartAfterTheirCommandLines) {
    ASSERT_TRUE(ProcStat::forkFlagShown()) << "this kernel does not show which processes are forks";
    Children children;
    int go[2];
    ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
    const pid_t forked = children.waiting();
    const pid_t execd = children.shell({"/var/lib/dpkg/info/vn-table.postinst", "configure"});
    const pid_t later = children.shell({"/var/lib/dpkg/info/vn-later.postinst", "configure"}, "", go[0]);
    ASSERT_TRUE(Children::runsTheShell(execd));
    Look look;
    const HostFacts::Process f = look.process(forked);
    const HostFacts::Process e = look.process(execd);
    // Listed as the fork it was; it execs before its command line is read.
    const HostFacts::Process l = look.process(later);
    EXPECT_NE(l.name, "sh");
    ASSERT_EQ(::write(go[1], "x", 1), 1);
    ASSERT_TRUE(Children::runsTheShell(later));
    const auto start = [&look](const HostFacts::Process& p) {
        const HostFacts::CommandLine line = look.reader->commandLine(p);
        return !line.settled ? ProcessStart::unknown : line.forkMark ? ProcessStart::forkOnly : ProcessStart::exec;
    };
    EXPECT_EQ(start(f), ProcessStart::forkOnly);
    EXPECT_EQ(start(e), ProcessStart::exec);
    EXPECT_EQ(look.reader->commandLine(e).words,
              words({"sh", "-c", "read x", "/var/lib/dpkg/info/vn-table.postinst", "configure"}));
    EXPECT_EQ(start(l), ProcessStart::exec);
    EXPECT_EQ(look.reader->commandLine(l).name, "sh");
    EXPECT_EQ(look.reader->commandLine(l).words,
              words({"sh", "-c", "read x", "/var/lib/dpkg/info/vn-later.postinst", "configure"}));
    ::close(go[0]);
    ::close(go[1]);
}

// Where a word names a file, as the kernel resolves it for the process that shows it: the
// look's own directories ("admin/info/", "admin/tmp.ci/", rpm's "vartmp/", a link to "realtmp/")
// reached through a link, from the process's working directory, or not at all where a ".."
// leaves a link elsewhere; untold where the word's directory is gone.
TEST(ProcessFacts, AWordIsPlacedByTheDirectoryTheKernelResolvesItTo) {
    const testutil::TempDir dir;
    const std::string root = dir.path();
    for (const char* made : {"admin/info", "admin/tmp.ci", "realtmp", "elsewhere/sub", "elsewhere/info"})
        fs::create_directories(root + "/" + made);
    fs::create_directory_symlink(root + "/admin", root + "/dpkgdb");
    fs::create_directory_symlink(root + "/realtmp", root + "/vartmp");
    fs::create_directory_symlink(root + "/elsewhere/sub", root + "/admin/L");
    Children children;
    const pid_t inRoot = children.shell({"vn-place"}, root);
    const pid_t inAdmin = children.shell({"vn-place"}, root + "/admin");
    ASSERT_TRUE(Children::runsTheShell(inRoot));
    ASSERT_TRUE(Children::runsTheShell(inAdmin));
    Look look;
    const std::string directories = root + "/admin/info/," + root + "/admin/tmp.ci/";
    const std::string rpmScripts = root + "/vartmp/";
    look.facts.scriptDirectories = directories;
    look.facts.rpmScripts = rpmScripts;
    const HostFacts::Process a = look.process(inRoot);
    const HostFacts::Process b = look.process(inAdmin);
    using In = HostFacts::Place::In;
    struct Case {
        const char* title;
        const HostFacts::Process* process;
        std::string word;
        In in;
        size_t directory;
    };
    const std::vector<Case> cases = {
        {"as the look spells it", &a, root + "/admin/info/p.postinst", In::dpkg, 0},
        {"through a link to the admin directory", &a, root + "/dpkgdb/info/p.postinst", In::dpkg, 0},
        {"tmp.ci through the link", &a, root + "/dpkgdb/tmp.ci/preinst", In::dpkg, 1},
        {"relative to its working directory", &a, "admin/info/p.postinst", In::dpkg, 0},
        {"relative, from another working directory", &b, "info/p.postinst", In::dpkg, 0},
        {"relative, naming no directory from where it runs", &a, "info/p.postinst", In::untold, 0},
        {"past a link and back by ..: the link's directory's parent", &a, root + "/admin/L/../info/p.postinst", In::none,
         0},
        {"rpm's through its link", &a, root + "/vartmp/rpm-tmp.Ab12", In::rpm, 0},
        {"rpm's by the link's target", &a, root + "/realtmp/rpm-tmp.Ab12", In::rpm, 0},
        {"a directory that is gone", &a, root + "/gone/info/p.postinst", In::untold, 0},
        {"no file's name", &a, root + "/admin/info/..", In::none, 0},
    };
    for (const Case& c : cases) {
        const HostFacts::Place place = look.reader->placeOf(*c.process, c.word);
        EXPECT_EQ(place.in, c.in) << c.title;
        if (c.in == In::dpkg) {
            EXPECT_EQ(place.directory, c.directory) << c.title;
        }
    }
}

// The decision alone: where a word's directory, as the kernel has it, is among the look's.
TEST(ProcessFacts, WhereAWordIsPlacedByIdentities) {
    using In = HostFacts::Place::In;
    const FileIdentity info{1, 10}, tmpci{1, 11}, rpm{1, 12}, other{1, 99};
    const FileIdentity dpkg[] = {info, tmpci};
    const bool both[] = {true, true};
    const bool infoOnly[] = {true, false};
    const bool neither[] = {false, false};
    struct Case {
        const char* title;
        bool namesFile;
        const FileIdentity* word;
        const bool* known;
        const FileIdentity* rpm;
        In in;
        size_t directory;
    };
    const std::vector<Case> cases = {
        {"in info/", true, &info, both, &rpm, In::dpkg, 0},
        {"in tmp.ci/", true, &tmpci, both, &rpm, In::dpkg, 1},
        {"in rpm's", true, &rpm, both, &rpm, In::rpm, 0},
        {"elsewhere", true, &other, both, &rpm, In::none, 0},
        // tmp.ci/ is seldom there: a word resolved elsewhere is elsewhere all the same.
        {"elsewhere, tmp.ci/ not there", true, &other, infoOnly, nullptr, In::none, 0},
        {"in tmp.ci/ where the look found none", true, &tmpci, infoOnly, nullptr, In::none, 0},
        {"its directory not resolved", true, nullptr, both, &rpm, In::untold, 0},
        {"none of the look's directories resolved", true, &info, neither, nullptr, In::untold, 0},
        {"no file's name", false, &info, both, &rpm, In::none, 0},
    };
    for (const Case& c : cases) {
        const HostFacts::Place place = ProcessFacts::placeBy(c.namesFile, c.word, dpkg, c.known, 2, c.rpm);
        EXPECT_EQ(place.in, c.in) << c.title;
        if (c.in == In::dpkg) {
            EXPECT_EQ(place.directory, c.directory) << c.title;
        }
    }
}

}  // namespace processfactstest
