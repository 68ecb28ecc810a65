// What the parameter manager leaves on disk: the answers file in the home directory, read
// back by the next run, and the parameters files of the products' scripts.
#include <dlfcn.h>
#include <limits.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/fileops.h"
#include "components/ParamManager.h"
#include "components/ParamTree.h"
#include "components/TreeCatalogue.h"
#include "settings/OptionsProbe.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

namespace {

// A call that this test program's own fstat or fchmod refuses, as a file system may refuse it
// (a mode it cannot keep, a lost connection to its server): only for a descriptor open on
// `path`. The C library's own calls inside it are not seen.
struct Refusal {
    // Compared by its text with the names the two wrappers below pass, "fstat" and "fchmod";
    // another spelling matches neither, and the call goes through.
    std::string call;
    // Has to be the path as /proc reports it for an open descriptor: absolute, with symbolic links
    // already followed. A relative path here would never match.
    std::string path;
    // The errno value the refused call leaves for its caller, such as EIO or EPERM.
    int why;
};
// Null lets every call through. A test points this at a Refusal of its own and has to set it back
// to null before that object goes out of scope, or the next fstat or fchmod would read a dead
// object.
const Refusal* refusal = nullptr;

// Tells whether the call on this descriptor is the one to fail, and if so sets errno, so that a
// wrapper only has to return -1. The call's name is compared first, so /proc is read only while a
// refusal of that very call is set.
bool refused(const char* call, int fd) {
    if (!refusal || refusal->call != call) return false;
    // Room enough: the 14 characters of "/proc/self/fd/", at most 11 for an int with its sign, and
    // the closing NUL make 26.
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link, target, sizeof target);
    // readlink writes no closing NUL, so the string is built from the returned length. A
    // descriptor whose link cannot be read counts as not refused.
    if (n < 0 || std::string(target, static_cast<size_t>(n)) != refusal->path) return false;
    errno = refusal->why;
    return true;
}

}  // namespace

// A definition in the program itself is found before the C library's when the dynamic linker
// resolves the name, so the code under test reaches this one without being changed.
extern "C" int fstat(int fd, struct stat* st) noexcept {
    using fstat_function = int (*)(int, struct stat*);
    // RTLD_NEXT looks for the symbol in the objects after this one, which yields the real
    // function; calling fstat by name here would call this wrapper again without end. Being
    // static, the lookup is made once.
    static const fstat_function next = reinterpret_cast<fstat_function>(::dlsym(RTLD_NEXT, "fstat"));
    return refused("fstat", fd) ? -1 : next(fd, st);
}

// Works as the fstat wrapper does. A refused call never reaches the real fchmod, so the file keeps
// the mode it had.
extern "C" int fchmod(int fd, mode_t mode) noexcept {
    using fchmod_function = int (*)(int, mode_t);
    static const fchmod_function next = reinterpret_cast<fchmod_function>(::dlsym(RTLD_NEXT, "fchmod"));
    return refused("fchmod", fd) ? -1 : next(fd, mode);
}

namespace {

using testutil::SettingsXml;
using testutil::TreeCatalogue;

// The permission bits with set-id and sticky bits, the file type masked off. It looks at a
// symbolic link itself, not at its target, and gives -1 when there is nothing to look at, which
// equals no mode a test expects.
int modeOf(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// Two hex digits a byte, so "a\n" gives "610a". The loop variable is unsigned on purpose: a signed
// 0xc3 would be widened to ffffffc3 and no longer fit the four-byte buffer.
std::string hexOf(const std::string& bytes) {
    std::string hex;
    char byte[4];
    for (unsigned char c : bytes) {
        std::snprintf(byte, sizeof byte, "%02x", c);
        hex += byte;
    }
    return hex;
}

// Gives each test a manager and the components whose settings it holds. A test fills it with
// component(), answers with set(), and then lets finish() or the manager's destructor write the
// file that ini() names.
class ParamFiles : public optionstest::HomeFixture {
protected:
    // The answers already saved are read back as the program's start arranges it.
    void SetUp() override {
        HomeFixture::SetUp();
        // The reader is a static member and outlives the test, so TearDown has to clear it again.
        ParamManager::savedAnswers = &Options::readSavedAnswers;
    }
    // The manager goes (writing the answers unless a test finished it) while the home is
    // still the test's own.
    void TearDown() override {
        manager.reset();
        // Only after the manager is gone: it was given plain pointers to these components.
        owners.clear();
        // Cleared after the manager's destructor has run, since that may still write the answers
        // and has to keep what was saved before.
        ParamManager::savedAnswers = nullptr;
        HomeFixture::TearDown();
    }

    // A component of the product with the given settings, kept as long as the manager.
    VnComponent* component(TreeCatalogue& product, const std::string& name, const std::string& xml, int status = 1) {
        owners.push_back(product.component(name, status));
        // Selected by default, as the values of unselected components are not written; a test that
        // wants one left out calls setSelected(false) on the returned pointer.
        owners.back()->setSelected(true);
        SettingsXml settings(xml);
        EXPECT_NE(settings.root, nullptr) << xml;
        // A fatal assertion cannot be used in a function that returns a value, so XML that does
        // not parse is reported above and its settings are skipped here.
        if (settings.root) manager->createFromElements(owners.back().get(), settings.root);
        // The pointer stays owned by the fixture and is valid until the owners are cleared.
        return owners.back().get();
    }
    // Sets the top-level setting `id` (the first of that id).
    void set(const std::string& id, const std::string& value) {
        for (const auto& p : manager->getParams())
            if (p->getId() == id) {
                // A refused value ends only this helper, not the calling test, which goes on with
                // the setting unset.
                ASSERT_TRUE(p->setValue(value)) << id << "=" << value;
                return;
            }
        ADD_FAILURE() << "no setting " << id;
    }
    std::string ini() const { return home + "/.vantrell/options.ini"; }

    // Declared before the manager, so that even without TearDown the manager would be destroyed
    // first.
    std::vector<std::shared_ptr<VnComponent>> owners;
    // Made together with the fixture, so before SetUp has installed the reader of the saved
    // answers.
    std::unique_ptr<ParamManager> manager{new ParamManager};
};

// Covers which values are saved and how. The password is, while the secure string, the static
// text, the hidden setting, the unset ones and those of an unselected component are not.
TEST_F(ParamFiles, AnswersAreSavedPerProductForTheNextRun) {
    // Product b is filled before a, yet the file has to list [a] first: the order of the sections
    // does not follow the order of creation.
    TreeCatalogue b{"b"}, a{"a"};
    component(b, "base",
              "<settings><setting id=\"port\" type=\"integer\"/><setting id=\"pw\" type=\"password\"/>"
              "<setting id=\"token\" type=\"string\" behaviour=\"secure\"/><setting id=\"unset\" type=\"url\"/>"
              "<setting id=\"notice\" type=\"static-text\"/><setting id=\"key\" type=\"hidden\"/>"
              "<setting id=\"tls\" type=\"boolean\"><setting id=\"cert\" type=\"path\" exists=\"no\"/></setting>"
              "</settings>");
    component(a, "base", "<settings><setting id=\"motd\" type=\"string\"/></settings>");
    VnComponent* off = component(a, "off", "<settings><setting id=\"off\" type=\"string\"/></settings>");
    off->setSelected(false);
    set("port", "8080");
    set("pw", "s3cret-pw");
    set("token", "t0ken");
    set("notice", "n");
    set("key", "k");
    set("tls", "yes");  // its sub-setting stays unset: the boolean's own value is saved all the same
    set("motd", "a\"b\\\n");
    set("off", "x");

    // A common mask that would leave a new file readable to others, so the modes 0700 and 0600
    // expected below have to come from the manager. Setting the old mask back also returns the one
    // finish() left, which is what gets compared.
    const mode_t before = ::umask(022);
    manager->finish();
    EXPECT_EQ(::umask(before), 022) << "the process mask is left alone";

    EXPECT_EQ(testutil::readFile(ini()),
              "[a]\nmotd=\"a\\\"b\\\\\\x0a\"\n\n\n\n"
              "[b]\nport=\"8080\"\npw=\"s3cret-pw\"\ntls=\"true\"\n\n\n\n");
    EXPECT_EQ(modeOf(home + "/.vantrell"), 0700);
    EXPECT_EQ(modeOf(ini()), 0600);
    EXPECT_EQ(boost::filesystem::directory_iterator(home + "/.vantrell")->path().filename(), "options.ini")
        << "no temporary file is left";

    // The next run reads back every byte, through the reader of the settings.
    manager.reset(new ParamManager);
    TreeCatalogue t{"tarnix"};
    component(t, "base", "<settings><setting id=\"v\" type=\"string\"/></settings>");
    // The literal is split after \x9f because a hex escape takes in every hex digit that follows,
    // and the next letter is an e.
    const std::string value = "Gr\xc3\xbc\xc3\x9f" "e \"q\"\n\t\\";
    set("v", value);
    manager->finish();
    // Compared as hex, so that the quote, tab and line end inside the value cannot be confused
    // with the layout of the outcome lines.
    const std::vector<std::string> outcome = optionstest::build(
        {}, [](const Options& o) { return "hex=" + hexOf(o.componentOptions.at("tarnix").at("v")) + "\n"; });
    optionstest::expectOutcome(outcome, {"hex=" + hexOf(value)}, "read back");
}

// Nothing set and nothing saved: the file is empty. What was saved before stays.
TEST_F(ParamFiles, NothingSetLeavesTheSavedAnswers) {
    ASSERT_EQ(::mkdir((home + "/.vantrell").c_str(), 0700), 0);
    TreeCatalogue t{"tarnix"};
    component(t, "base", "<settings><setting id=\"a\" type=\"string\"/></settings>");
    testutil::LogCapture log(3);
    manager->finish();
    EXPECT_EQ(testutil::readFile(ini()), "");
    EXPECT_NE(log.text().find("ParamManager::ParamFileSaver::~ParamFileSaver: nothing to dump\n"), std::string::npos);

    // Written without blank lines between the sections. The expected text has three after each,
    // which shows that the file was parsed and written anew and not merely left alone.
    testutil::writeFile(home + "/.vantrell/options.ini", "[old]\na=\"1\"\n[tarnix]\na=\"2\"\n");
    manager.reset(new ParamManager);
    component(t, "base", "<settings><setting id=\"a\" type=\"string\"/></settings>");
    manager.reset();
    EXPECT_EQ(testutil::readFile(ini()), "[old]\na=\"1\"\n\n\n\n[tarnix]\na=\"2\"\n\n\n\n")
        << "the destructor writes when nobody finished";
}

// A saved file that cannot be read back is not written over.
TEST_F(ParamFiles, AnUnreadableAnswersFileIsLeftAsItIs) {
    ASSERT_EQ(::mkdir((home + "/.vantrell").c_str(), 0700), 0);
    // A value before any [prod_id] line belongs to no product, and that makes the reader give up
    // on the file.
    const std::string broken = "a=\"no section\"\n";
    testutil::writeFile(ini(), broken);
    TreeCatalogue t{"tarnix"};
    component(t, "base", "<settings><setting id=\"a\" type=\"string\"/></settings>");
    set("a", "new");
    testutil::LogCapture log(0);
    manager->finish();
    // The new answer is given up here: writing it would destroy a file whose content could not be
    // merged.
    EXPECT_EQ(testutil::readFile(ini()), broken);
    EXPECT_NE(log.text().find("ERROR: broken component options.ini file: [prod_id] must precede any name=val lines"),
              std::string::npos)
        << log.text();
    EXPECT_EQ(boost::filesystem::directory_iterator(home + "/.vantrell")->path().filename(), "options.ini")
        << "no temporary file is left";
}

// A run that upgrades one component: the answers saved for the components it did not visit
// stay, and its own values win for those it did. The upgraded component's settings are
// read-only in the run, so the saved ones are all that is left of them.
TEST_F(ParamFiles, AnswersOfComponentsTheRunDidNotVisitAreKept) {
    ASSERT_EQ(::mkdir((home + "/.vantrell").c_str(), 0700), 0);
    // One file for every case: greeting gets a new value, mail_host and web_port have to survive,
    // token has to go because its setting is now secure, and vemdo is a product this run knows
    // nothing of. Its escaped value has to come out the same after being read and written.
    testutil::writeFile(ini(),
                        "[tarnix]\ngreeting=\"old\"\nmail_host=\"mx.example\"\ntoken=\"t0ken\"\nweb_port=\"81\"\n\n\n\n"
                        "[vemdo]\nx=\"a\\\"b\\x0a\"\n\n\n\n");
    TreeCatalogue t{"tarnix"};
    component(t, "web", "<settings><setting id=\"web_port\" type=\"integer\"/></settings>", 2);
    VnComponent* mail = component(t, "mail", "<settings><setting id=\"mail_host\" type=\"string\"/></settings>", 3);
    // Unselected, so its own value is not written; mail_host can reach the new file only from the
    // saved one.
    mail->setSelected(false);
    // Its secret is never saved, also not from an older file.
    component(t, "hello",
              "<settings><setting id=\"greeting\" type=\"string\"/>"
              "<setting id=\"token\" type=\"string\" behaviour=\"secure\"/></settings>");
    manager->loadFromOptions(
        {{"tarnix", {{"web_port", "81"}, {"mail_host", "mx.example"}, {"greeting", "Hi"}, {"token", "t0ken"}}}});
    manager->finish();
    EXPECT_EQ(testutil::readFile(ini()),
              "[tarnix]\ngreeting=\"Hi\"\nmail_host=\"mx.example\"\nweb_port=\"81\"\n\n\n\n"
              "[vemdo]\nx=\"a\\\"b\\x0a\"\n\n\n\n");
}

// The end of a driver's run: only a run whose last resolved install list was not empty
// writes the answers file; the exported files go in every case.
TEST_F(ParamFiles, ADriversRunWritesTheAnswersOnlyWithSomethingToInstall) {
    struct Row {
        const char* label;
        std::vector<bool> resolvedEmpty;  // each resolution of the run's install list, in order
        bool written;
    };
    const Row rows[] = {
        {"left before any resolution", {}, false},
        {"nothing to install", {true}, false},
        {"something to install", {false}, true},
        {"a later pass found nothing: the last one counts", {false, true}, false},
        {"a later pass found something", {true, false}, true},
    };
    ASSERT_EQ(::mkdir((home + "/.vantrell").c_str(), 0700), 0);
    // Shorter than what the manager writes, which ends a section with three blank lines. An
    // untouched file can so be told from a rewritten one by its layout as well as by the value.
    const std::string saved = "[tarnix]\na=\"old\"\n";
    TreeCatalogue t{"tarnix"};
    const std::string exported = home + "/tarnix.params";
    t.build->parameters_file = exported;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Replacing the manager destroys the previous one, which may write the answers if nobody
        // finished it. Its components are released only afterwards, and the file is set back last,
        // so nothing of the row before reaches this one.
        manager.reset(new ParamManager);
        owners.clear();
        testutil::writeFile(ini(), saved);
        component(t, "base", "<settings><setting id=\"a\" type=\"string\"/></settings>");
        set("a", "new");
        manager->exportToFiles();
        // The row without resolutions makes no call at all, which differs from reporting an empty
        // list. For {false, true} the last call says empty, so nothing is written.
        for (const bool empty : row.resolvedEmpty) manager->installListResolved(empty);
        manager->finishRun();
        EXPECT_EQ(testutil::readFile(ini()), row.written ? "[tarnix]\na=\"new\"\n\n\n\n" : saved);
        // The parameters file goes whether or not the answers were written.
        EXPECT_FALSE(fileops::exists(exported));
    }
}

TEST_F(ParamFiles, AFailedWriteKeepsTheOldAnswers) {
    const std::string dir = home + "/.vantrell";
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    // A file system of 8 KiB holds the old answers but not the 20000 bytes set below, so the write
    // runs out of space for real. Mounting needs the privileges of a sandbox; without them the
    // test stops here.
    ASSERT_EQ(::mount("vn-small", dir.c_str(), "tmpfs", 0, "size=8k,mode=0700"), 0) << std::strerror(errno);
    const std::string old = "[tarnix]\na=\"old\"\n\n\n\n";
    testutil::writeFile(ini(), old);
    TreeCatalogue t{"tarnix"};
    component(t, "base", "<settings><setting id=\"a\" type=\"string\"/></settings>");
    set("a", std::string(20000, 'x'));
    testutil::LogCapture log(0);
    manager->finish();
    // File, names and log are gathered while the small file system is still mounted, and judged
    // after it is gone, since unmounting takes its content away.
    const std::string after = testutil::readFile(ini());
    std::vector<std::string> names;
    // The iterator lives only as long as the loop: a directory still open would make the unmount
    // fail as busy.
    for (boost::filesystem::directory_iterator it(dir), end; it != end; ++it)
        names.push_back(it->path().filename().string());
    ::umount(dir.c_str());
    EXPECT_EQ(after, old);
    EXPECT_EQ(names, std::vector<std::string>{"options.ini"}) << "the temporary file is removed";
    EXPECT_NE(log.text().find("ERROR: Failed to write to the file " + ini() + ": No space left on device.\n"),
              std::string::npos)
        << log.text();
}

TEST_F(ParamFiles, AnAnswersDirectoryThatIsAFileIsReported) {
    // A plain file takes the place of the directory, so there is nowhere to put the answers.
    // finish() has to return normally, log the error and leave that file as it is.
    testutil::writeFile(home + "/.vantrell", "not a directory");
    testutil::LogCapture log(0);
    manager->finish();
    EXPECT_NE(log.text().find("ERROR: path " + home + "/.vantrell exists, but it is not directory\n"),
              std::string::npos)
        << log.text();
    EXPECT_EQ(testutil::readFile(home + "/.vantrell"), "not a directory");
}

// Adds a directory for the parameters files, apart from the home. exportToFiles() writes one for
// each product whose build names a path, and finish() removes them.
class ParamExport : public ParamFiles {
protected:
    testutil::TempDir dir;
};

// Unlike the answers file, an exported file also carries secure values and static texts, since the
// product's scripts read it; unset settings and unselected components are left out of both.
TEST_F(ParamExport, SetValuesOfSelectedComponentsGoToTheirProductsFile) {
    TreeCatalogue t{"tarnix"}, addon{"addon"};
    const std::string path = dir / "tarnix.params";
    t.build->parameters_file = path;
    // Longer than the new content, so a file opened without truncation would keep a tail of the
    // old text and fail the comparison.
    testutil::writeFile(path, "stale content that is much longer than what comes\n");
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    component(t, "base",
              "<settings><setting id=\"port\" type=\"integer\"/><setting id=\"pw\" type=\"password\"/>"
              "<setting id=\"unset\" type=\"url\"/><setting id=\"notice\" type=\"static-text\"/></settings>");
    component(t, "mail", "<settings><setting id=\"token\" type=\"string\" behaviour=\"secure\"/></settings>");
    VnComponent* off = component(t, "off", "<settings><setting id=\"off\" type=\"string\"/></settings>");
    off->setSelected(false);
    // This product names no parameters file. Its value is dropped with a notice in the log, and
    // the export of the other product goes on.
    component(addon, "base", "<settings><setting id=\"x\" type=\"string\"/></settings>");
    set("port", "80");
    set("pw", "s3cret-pw");
    set("notice", "read me");
    set("token", "t0ken");
    set("off", "no");
    set("x", "lost");

    testutil::LogCapture log(3);
    manager->exportToFiles();
    EXPECT_EQ(testutil::readFile(path), "port=\"80\"\npw=\"s3cret-pw\"\nnotice=\"read me\"\ntoken=\"t0ken\"\n");
    EXPECT_EQ(modeOf(path), 0600) << "an existing 0644 file is tightened";
    EXPECT_EQ(manager->getExportedFiles(), std::vector<std::string>{path});
    const std::string text = log.text();
    for (const char* line : {"DEBUG: export to file param port=\"80\"\n", "DEBUG: export to file param pw=***\n",
                             "DEBUG: export to file param token=***\n",
                             "Notice: no parameters file for product addon, its settings are not exported\n",
                             "DEBUG: ParamManager::ParamFileExport::file_t::file_t create "})
        EXPECT_NE(text.find(line), std::string::npos) << line << "--- log ---\n" << text;
    // Secrets belong in the file but not in the log, where *** stands for them even at the debug
    // level.
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    EXPECT_EQ(text.find("t0ken"), std::string::npos);

    manager->finish();
    EXPECT_FALSE(fileops::exists(path)) << "removed at the end of the run";
}

TEST_F(ParamExport, AFileThatCannotBeWrittenSafelyStopsTheExport) {
    // The first product can always be exported and only the second one fails, so each row also
    // shows what becomes of a file made before the failure.
    TreeCatalogue first{"first"}, second{"second"};
    const std::string made = dir / "first.params";
    first.build->parameters_file = made;
    component(first, "base", "<settings><setting id=\"a\" type=\"string\"/></settings>");
    component(second, "base", "<settings><setting id=\"b\" type=\"string\"/></settings>");
    set("a", "1");
    set("b", "2");
    const std::string target = dir / "target";
    testutil::writeFile(target, "untouched");
    ASSERT_EQ(::mkdir((dir / "subdir").c_str(), 0700), 0);
    // Opening a FIFO for writing normally waits for a reader, so a plain open would hang the test
    // at this row instead of failing.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink(target.c_str(), (dir / "link").c_str()), 0);

    struct Row {
        std::string path;
        // Whether the log has to name the file type as the reason. The last two rows fail because
        // of the path itself and must not log that line.
        bool nonRegular;
    } rows[] = {
        {dir / "link", true},
        {dir / "subdir", true},
        {dir / "fifo", true},
        {"relative/second.params", false},
        {dir / "missing-dir/second.params", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        second.build->parameters_file = r.path;
        testutil::LogCapture log(0);
        const error e = testutil::raisedError([&] { manager->exportToFiles(); });
        EXPECT_EQ(testutil::codesOf(e), "(4,1,1,2)");
        EXPECT_EQ(e.text(), "Unable to create the file " + r.path + "\n");
        EXPECT_EQ(log.text().find("ERROR: can't rewrite non-regular file " + r.path + "\n") != std::string::npos,
                  r.nonRegular)
            << log.text();
        // The same manager exports once for each row, so the first file is written again every
        // time and yet has to be listed only once.
        EXPECT_EQ(manager->getExportedFiles(), std::vector<std::string>{made}) << "made before the failure";
        EXPECT_EQ(testutil::readFile(made), "a=\"1\"\n");
    }
    // The symbolic link was refused and not followed: following it would have truncated this file.
    EXPECT_EQ(testutil::readFile(target), "untouched");

    manager->finish();
    EXPECT_FALSE(fileops::exists(made));
    // Removal at the end covers only files the manager made itself, not what a refused path led
    // to.
    EXPECT_TRUE(fileops::exists(target));
}

// The file is made, and then its descriptor cannot be looked at or its mode set: what was made
// goes with the failure, as every exported file goes at the end of the run. A file of an earlier
// run that was truncated goes too: its content is lost already.
TEST_F(ParamExport, AFileMadeAndThenRefusedIsRemoved) {
    struct Row {
        const char* call;
        int why;
        // Puts a file of an earlier run in place first. By the time fchmod fails it has been
        // truncated, so keeping it would leave an empty file behind.
        bool wasThere;
    };
    const Row rows[] = {
        {"fstat", EIO, false},
        {"fchmod", EPERM, false},
        {"fchmod", EPERM, true},
    };
    TreeCatalogue first{"first"}, second{"second"};
    const std::string made = dir / "first.params";
    // Used both as the product's path and as the path to refuse, so the first product's file
    // passes through the same calls untouched.
    const std::string refusedFile = dir / "second.params";
    first.build->parameters_file = made;
    second.build->parameters_file = refusedFile;
    component(first, "base", "<settings><setting id=\"a\" type=\"string\"/></settings>");
    component(second, "base", "<settings><setting id=\"b\" type=\"string\"/></settings>");
    set("a", "1");
    set("b", "2");
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.call) + (row.wasThere ? " of a file that was there" : " of a new file"));
        if (row.wasThere) testutil::writeFile(refusedFile, "b=\"from an earlier run\"\n");
        // Lives for one row only, hence the pointer to it is cleared before the row ends.
        const Refusal refuse{row.call, refusedFile, row.why};
        testutil::LogCapture log(2);
        // Set after the old file is written, so that only the calls made during the export can be
        // refused.
        refusal = &refuse;
        const error e = testutil::raisedError([&] { manager->exportToFiles(); });
        // raisedError() hands the error back instead of letting it pass, so this line is reached
        // also when the export fails. Cleared before the checks, which open files themselves.
        refusal = nullptr;
        EXPECT_EQ(testutil::codesOf(e), "(4,1,1,2)");
        EXPECT_EQ(e.text(), "Unable to create the file " + refusedFile + "\n");
        // The log has to give the reason of the refused call, so its errno must not be overwritten
        // by the cleanup before the message is made.
        const std::string reason = "ParamManager::ParamFileExport: " + refusedFile + ": " + std::strerror(row.why);
        EXPECT_NE(log.text().find(reason + "\n"), std::string::npos) << log.text();
        EXPECT_FALSE(fileops::exists(refusedFile)) << "left behind";
        EXPECT_EQ(manager->getExportedFiles(), std::vector<std::string>{made});
        EXPECT_EQ(testutil::readFile(made), "a=\"1\"\n");
    }
    manager->finish();
    EXPECT_FALSE(fileops::exists(made));
}

}  // namespace
