// The vantrell executable from the outside: standard output, standard error, exit status,
// the log file, the mail and what stays in /tmp. Runs inside the namespace helper (fresh /tmp,
// private System V IPC, throw-away /etc and /var); home is a fresh tmpfs for each test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "../settings/OptionsProbe.h"
#include "common/LockProbe.h"
#include "support/HiddenLibrary.h"
#include "support/WebModeRun.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace vantrellsandboxtest {

const std::string bin = VN_VANTRELL_BIN;
const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";
const std::string logPath = "/tmp/vantrell3.log";
const std::string lockedByAnother = "Update operation was locked by another update process.";

// C linkage makes this name the C library's own environ even though the declaration stands inside
// a namespace; without it the linker would look for a separate variable of this namespace.
extern "C" char** environ;

// Takes the status of the path itself, not of a link's target, so a dangling symbolic link counts
// as existing. Files, directories and sockets all count, which lets the same check serve for the
// log, the mail record and the web engine's socket.
bool exists(const std::string& path) { return boost::filesystem::exists(boost::filesystem::symlink_status(path)); }

// Top-level names only, nothing below a subdirectory. A set makes two snapshots comparable
// whatever order the directory yields its entries in.
std::set<std::string> tmpEntries() {
    std::set<std::string> names;
    for (boost::filesystem::directory_iterator it("/tmp"), end; it != end; ++it)
        names.insert(it->path().filename().string());
    return names;
}

// Polls until `done` holds; false after `seconds`.
bool within(int seconds, const std::function<bool()>& done) {
    // Twenty polls a second: 30 seconds give 600 polls with 50 ms of sleep after each. The time
    // spent in `done` comes on top, so the limit is a lower bound on the wait when `done` itself
    // reads files or probes the lock.
    for (int i = 0; i < seconds * 20; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // One more look after the last sleep, so a condition that came true during it still counts.
    // With zero seconds this is the only check.
    return done();
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Each test runs the real executable through vantrell() and then judges the result by what it left
// behind: output, log, lock, mail record. GoogleTest builds a new fixture object for each test, so
// a mail record never reaches the next test, but it does last across several runs inside one test.
class Vantrell : public optionstest::HomeFixture {
protected:
    // A fixed environment: English, no locale categories of the caller, the stand-ins (mail)
    // first on PATH, nothing that the settings read from the environment, no display for a
    // browser.
    std::map<std::string, std::string> environment() {
        // These entries are changes laid over the test process's own environment, not a full
        // replacement: that is why unwanted variables must be named and marked unset. A variable
        // not named here, such as VN_MAIL_EXIT in a later test, passes through to the program.
        std::map<std::string, std::string> env;
        for (char** e = environ; *e; ++e) {
            // An entry has the form NAME=value, so "LC_ALL=de_DE.UTF-8" gives the name "LC_ALL".
            // The LC_ names are gathered from the environment because any of them would override
            // LANG, set to C below.
            const std::string entry = *e;
            if (entry.compare(0, 3, "LC_") == 0) env[entry.substr(0, entry.find('='))] = testutil::unset;
        }
        for (const char* name : {"LANGUAGE", "WEB_SECRET", "TARNIX_INSTALLER_DEBUG", "XDG_CONFIG_HOME",
                                 "VANTRELL_STATUS_COOKIE", "VN_WEB_UI_DEFAULT_PAGE_OVERRIDE", "FTP_PROXY", "HTTP_PROXY",
                                 "HTTP_PROXY_AUTH", "POSIXLY_CORRECT", "DISPLAY"})
            env[name] = testutil::unset;
        env["LANG"] = "C";
        // getenv returns null when PATH is unset, and a std::string must not be built from null,
        // hence the fallback list below.
        const char* path = ::getenv("PATH");
        env["PATH"] = std::string(VN_FIXTURES_DIR "/common/bin:") + (path ? path : "/usr/bin:/bin");
        // A prefix rather than a file name: the mail command on the fixture PATH records under it,
        // and the accessors below read the results as mail.args and mail.body.
        env["VN_MAIL_RECORD"] = mail.path() + "/mail";
        return env;
    }

    testutil::RunResult vantrell(const std::vector<std::string>& args) {
        // The program is started by its full path, so argv[0] is `bin`. The tests rely on this
        // where a message or the logged command line begins with the program's name.
        std::vector<std::string> argv{bin};
        argv.insert(argv.end(), args.begin(), args.end());
        return testutil::run(argv, environment());
    }

    std::string mailArgs() const { return testutil::readFile(mail / "mail.args"); }
    std::string mailBody() const { return testutil::readFile(mail / "mail.body"); }
    // Says only that a record is present, not which run made it. A test that runs the program more
    // than once has to remove mail.args between runs, or an old record would pass for a new one.
    bool mailed() const { return exists(mail / "mail.args"); }

    // A detached run of the program has ended: the run lock is free and the log holds `last`.
    bool detachedRunEnded(const std::string& last) {
        // Both conditions are needed. The lock alone may be free because the detached run has not
        // taken it yet, and the log line alone may be written while the process is still at work.
        // The existence check comes first so that the log is not read before it is there.
        return within(30, [&] {
            return exists(logPath) && contains(testutil::readFile(logPath), last) &&
                   lockprobe::fromOutside(0) == "free";
        });
    }

    // The detached web process of service mode listens, takes "exit" and ends: its socket is
    // gone and the run lock free.
    bool detachedWebProcessExited() {
        // If "exit" could not be delivered there is nothing to wait for, so the answer is false at
        // once instead of after 30 seconds.
        if (!testutil::sendWebExit()) return false;
        return within(30, [] { return !exists(testutil::webEngineSocket) && lockprobe::fromOutside(0) == "free"; });
    }

    testutil::TempDir mail;
};

TEST_F(Vantrell, InformationalModes) {
    const std::string usage =
        Messages::getMessage("usage10") + Messages::getMessage("usage20") + Messages::getMessage("usage30");
    // The expected text comes from the same catalogue the program prints from, so an empty or
    // translated catalogue would match itself. Pinning the first 35 characters, the whole first
    // line with its newline, rules that out.
    ASSERT_EQ(usage.compare(0, 35, "Usage: corvane_installer [OPTIONS]\n"), 0);
    // The columns are padded to 16, 16 and 20 characters, the last one too, so the lines end in
    // blanks. The rows below keep the same widths: "repomd" is followed by 10 blanks, "possible"
    // by 12.
    const std::string typesHeader = "Typename        Type of URL     Authentification    \n";
    struct Row {
        std::vector<std::string> args;
        std::string out;
    };
    const Row rows[] = {
        {{"--print-version-of-this-binary"}, "3.9.0\n"},
        {{"--version"}, "Corvane Products Installer 3.9.0 (built on 2011-01-18 17:45)\n"},
        {{"-v"}, "Corvane Products Installer 3.9.0 (built on 2011-01-18 17:45)\n"},
        {{"--help"}, usage},
        {{"-h"}, usage},
        {{"--usage"}, usage},
        // This machine is a Debian host: no rpm sources.
        {{"--show-additional-source-types"}, typesHeader},
        {{"--show-additional-source-types", "--override-os-vendor", "CentOS"},
         typesHeader + "repomd          network         possible            \n"
                       "directory       local           impossible          \n"},
        {{"--show-additional-sources", "--add-source", "directory,10,/srv/pkgs", "--enable-xml-output"},
         decl + "<vantrell status=\"ok\"><sources><source type=\"directory\" priority=\"10\" url=\"/srv/pkgs\" />"
                "</sources></vantrell>\n"},
        {{"--query-status"}, "\nCorvane Products Installer is not running.\n\n"},
    };
    for (const Row& row : rows) {
        const std::set<std::string> before = tmpEntries();
        const testutil::RunResult r = vantrell(row.args);
        const std::string label = optionstest::joined(row.args, " ");
        EXPECT_EQ(r.status, 0) << label;
        EXPECT_EQ(r.out, row.out) << label;
        EXPECT_EQ(r.err, "") << label;
        // No log file, and only the status query touches the lock file.
        std::set<std::string> after = tmpEntries();
        // The name is taken out of `after` only. The status query therefore has to stay the last
        // row: in a row following it, `before` would already hold the lock file and the two sets
        // would differ.
        after.erase("nvo-installer.lock");
        EXPECT_EQ(after, before) << label;
    }
}

// A catalogue nesting 40,000 elements is a parse error of the product list, named once: TinyXML
// overflowed the stack parsing it (SIGSEGV after 12 s).
TEST_F(Vantrell, ADeeplyNestedCatalogueIsAParseError) {
    testutil::TempDir source;
    std::string list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<vendors>";
    // The elements are never closed, so the text is also incomplete at its end. The expected
    // message names the depth, which shows that parsing stopped there and did not run on to the
    // end of the input.
    for (int i = 0; i < 40000; ++i) list += "<vendor>";
    testutil::writeFile(source / "products.inf3", list);
    // The offset is that of the first element beyond the limit. The XML declaration with its
    // newline takes 39 bytes and <vendors> 9; <vendors> is level 1, and 255 <vendor> tags of 8
    // bytes each reach level 256. The next tag would be level 257 and starts at 39 + 9 + 2040 =
    // 2088.
    const std::string refusal = "Can't parse " + source / "products.inf3" +
                                ": Elements nested deeper than 256 levels at byte offset " +
                                std::to_string(39 + 9 + 255 * 8);
    for (const bool xml : {false, true}) {
        SCOPED_TRACE(xml ? "XML" : "text");
        std::vector<std::string> args{"--source", source / "products.inf3", "--show-releases"};
        if (xml) args.push_back("--enable-xml-output");
        const testutil::RunResult r = vantrell(args);
        // An XML report carries the outcome in its status; the text run ends with 1.
        EXPECT_EQ(r.status, xml ? 0 : 1) << r.err;
        // With XML output the readable message goes to standard error, which leaves standard
        // output to the XML document alone. In text mode it is on standard output.
        const std::string& report = xml ? r.err : r.out;
        EXPECT_TRUE(contains(report, refusal + "\n")) << report;
        if (xml) {
            EXPECT_TRUE(contains(r.out, "status=\"error\"")) << r.out;
        }
    }
}

// The libraries that only some work modes use (rpm's, the transfer and pattern libraries) are
// opened by those modes: the version and the usage come on a host that lacks them, and
// starting the program does not pay for loading them.
TEST_F(Vantrell, InformationalModesNeedNoLibraryOpenedOnFirstUse) {
    // The guards must live as long as the runs below, so they are kept in a vector declared at the
    // top of the test and are released only when it ends.
    std::vector<std::unique_ptr<testutil::HiddenLibrary>> hidden;
    std::istringstream names(VN_OPENED_LIBRARIES);
    for (std::string soname; names >> soname;) hidden.emplace_back(new testutil::HiddenLibrary(soname));
    // The list is a build-time string split at blanks. If it came out empty or short, the runs
    // would succeed without having proved anything, so the count is checked before any of them.
    ASSERT_EQ(hidden.size(), 4u) << VN_OPENED_LIBRARIES;
    const std::string usage =
        Messages::getMessage("usage10") + Messages::getMessage("usage20") + Messages::getMessage("usage30");
    const struct {
        const char* arg;
        std::string out;
    } rows[] = {
        {"--version", "Corvane Products Installer 3.9.0 (built on 2011-01-18 17:45)\n"},
        {"--help", usage},
        {"--print-version-of-this-binary", "3.9.0\n"},
    };
    for (const auto& row : rows) {
        const testutil::RunResult r = vantrell({row.arg});
        EXPECT_EQ(r.status, 0) << row.arg << ": " << r.err;
        EXPECT_EQ(r.out, row.out) << row.arg;
        EXPECT_EQ(r.err, "") << row.arg;
    }
}

TEST_F(Vantrell, NotImplementedWorkModeInTextAndXml) {
    testutil::RunResult r = vantrell({"--install-package", "foo"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nERROR: Not implement yet\n\n");
    EXPECT_EQ(r.err, "");
    const std::string log = testutil::readFile(logPath);
    // The match stops at the opening of the timezone because the start time that follows differs
    // from run to run.
    EXPECT_TRUE(contains(log, "\n\nCorvane Products Installer 3.9.0 (built on 2011-01-18 17:45 svn rev. 297274) started at "
                              "(timezone "))
        << log;
    EXPECT_TRUE(contains(log, "Command line arguments: " + bin + " --install-package foo \n\n")) << log;
    EXPECT_TRUE(contains(log, "\nError: Not implement yet\n\n")) << log;
    EXPECT_FALSE(contains(log, "Exit with error")) << "a level-3 line without --debug";

    // The same failure in XML: the exit status is 0 and the outcome moves into the status
    // attribute. The message carries a newline of its own, seen as &#x0A; in the attribute, and
    // standard error adds another, which explains the two newlines at its end.
    r = vantrell({"--install-package", "foo", "--enable-xml-output"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, decl + "<vantrell status=\"error\" error_message=\"Not implement yet&#x0A;\" "
                            "error_class=\"e_class broken\" />\n");
    EXPECT_EQ(r.err, "ERROR: Not implement yet\n\n");
}

TEST_F(Vantrell, DebugRunLogsItsExit) {
    const testutil::RunResult r = vantrell({"--install-package", "foo", "--debug"});
    EXPECT_EQ(r.status, 1);
    const std::string log = testutil::readFile(logPath);
    EXPECT_TRUE(contains(log, "Debug mode is switched on: All output will be written to the log file.\n")) << log;
    EXPECT_TRUE(contains(log, "DEBUG: SelfUpgrade: current version VN is 3.9.0\n")) << log;
    // One string across both lines, so the order is checked as well: the error first, then the
    // exit line directly after its blank line. Without --debug the exit line is absent, as the
    // previous test checks.
    EXPECT_TRUE(contains(log, "Error: Not implement yet\n\nExit with error\n")) << log;
}

// Console mode is the wizard: its first page, then the end of the input is the lost user,
// which the wizard records as the run's failure.
TEST_F(Vantrell, ConsoleModeRunsTheWizard) {
    const testutil::RunResult r = vantrell({});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.out, "Welcome to the Corvane Installation and Upgrade Wizard!\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "Ctrl + D")) << r.out;
    // The query is a new process, so it can only know of the failure from what the wizard run left
    // on disk.
    EXPECT_TRUE(contains(vantrell({"--query-status"}).out, "Vantrell failed: ")) << "the progress record";
}

TEST_F(Vantrell, WorkModesReachTheirDrivers) {
    // The mirror driver, with the default update source out of reach, fails on the catalogue.
    const std::string unreachable = "Failed to read the product information from the file: Can't process products.inf3";
    struct Row {
        std::vector<std::string> args;
        std::string err;
        std::string progress;  // the status query afterwards
        std::string out;       // the beginning of standard output
    };
    const Row rows[] = {
        {{"--select-release-id", "R", "--mirror-os", "centos5"},
         Messages::getMessage("mirroring_mode_is_deprecated") + "\n", "", "\nERROR: " + unreachable},
    };
    for (const Row& row : rows) {
        const std::string label = optionstest::joined(row.args, " ");
        const testutil::RunResult r = vantrell(row.args);
        EXPECT_EQ(r.status, 1) << label;
        // Only the beginning is compared, since the text after it is not fixed here. If the real
        // output is shorter, substr returns less than the expected text and the check fails. An
        // empty expected text would match any output.
        EXPECT_EQ(r.out.substr(0, row.out.size()), row.out) << label;
        EXPECT_EQ(r.err.substr(0, row.err.size()), row.err) << label;
        if (!row.progress.empty()) {
            EXPECT_EQ(vantrell({"--query-status"}).out, row.progress) << label;
        }
    }
    // The command-line driver, with the default update source out of reach, marks the progress
    // record failed for the status service.
    const testutil::RunResult r = vantrell({"--show-releases"});
    EXPECT_EQ(r.status, 1);
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with". The same form is used for the other outputs whose tail varies.
    EXPECT_EQ(r.out.rfind("\nERROR: " + unreachable, 0), 0u) << r.out;
    EXPECT_EQ(vantrell({"--query-status"}).out.rfind(
                  "\nCorvane Products Installer is not running.\n\nVantrell failed: " + unreachable, 0),
              0u);

    // Web mode: the engine announces its address and serves the page side, whose release list
    // meets the same unreachable catalogue; "exit" ends it cleanly, its web server with it.
    // The console messages (standard error) are read as its standard output.
    testutil::WebModeRun web({"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1", bin, "--web-interface", "--without-ssl"},
                             environment());
    const std::string releases = web.ask(testutil::webCommand("get_releases_list"));
    // The message stands in an XML attribute, where the apostrophe is escaped: "Can't process"
    // arrives as "Can&apos;t process". The expected text is converted in the same way before the
    // search.
    EXPECT_TRUE(contains(releases, "status=\"error\" error_message=\"" +
                                       std::regex_replace(unreachable, std::regex("'"), "&apos;") + ": ")) << releases;
    EXPECT_TRUE(contains(releases, "error_class=\"internal\"")) << releases;
    EXPECT_EQ(web.exit(), 0);
    std::string out;
    // The announcement is three lines, the first of them blank. readLine gives each without its
    // newline, so it is put back for the pattern below, which must match the whole text; only the
    // host name in the address is left open.
    for (int i = 0; i < 3; ++i) out += web.readLine() + "\n";
    EXPECT_TRUE(std::regex_match(
        out, std::regex("\nWeb interface is now started\\.\n  Please visit http://[^ ]+:8447/ in your browser\\.\n")))
        << out;
    EXPECT_FALSE(exists(testutil::webEngineSocket));
    EXPECT_EQ(lockprobe::fromOutside(0), "free");
}

TEST_F(Vantrell, UnknownOptionEndsBeforeAnyFile) {
    const testutil::RunResult r = vantrell({"--bogus"});
    EXPECT_EQ(r.status, 1);
    // The message begins with argv[0], which is the full path vantrell() passes.
    EXPECT_EQ(r.err, bin + ": unrecognized option '--bogus'\n");
    EXPECT_EQ(r.out, "\nERROR: You specified an unknown option.\n\n");
    EXPECT_FALSE(exists(logPath));
    EXPECT_FALSE(exists(lockprobe::lockFile));
}

TEST_F(Vantrell, AnotherRunHoldsTheRunLock) {
    // Holds the lock until the end of the test, so it must stay a named variable that outlives the
    // loop; the last check confirms that none of the refused runs released it.
    auto holder = lockprobe::holder(0);
    struct Row {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
    };
    const std::string busyXml = decl + "<vantrell status=\"busy\" error_message=\"" + lockedByAnother + "\" />\n";
    // Text runs that were refused work end with 1, while their XML forms end with 0 and say so in
    // the status attribute. A status query and service mode end with 0 even in text, because for
    // them a busy installer is an answer and not a failure.
    const Row rows[] = {
        {{"--show-releases"}, 1, "\nERROR: Installer is busy.\n", ""},
        {{"--show-releases", "--enable-xml-output"}, 0,
         decl + "<vantrell status=\"error\" error_message=\"Installer is busy.\" />\n", "ERROR: Installer is busy.\n"},
        {{"--show-components"}, 1, "\nBUSY: " + lockedByAnother + "\n", ""},
        {{"--show-components", "--enable-xml-output"}, 0, busyXml, ""},
        {{"--install-package", "foo"}, 1, "\nBUSY: " + lockedByAnother + "\n", ""},
        {{"--query-status"}, 0, "\nBUSY: " + lockedByAnother + "\n\n", ""},
        {{"--query-status", "--enable-xml-output"}, 0,
         decl + "<vantrell status=\"query_busy\" error_message=\"" + lockedByAnother +
             "\"><progress><stage stage=\"0\" stage_n=\"0\" id=\"\" title=\"\" />"
             "<step step=\"0\" step_n=\"0\" id=\"\" title=\"\" /></progress></vantrell>\n",
         ""},
        {{"--service-mode"}, 0, "\nBUSY: Another instance of Corvane Products Installer is already running.\n\n", ""},
        // Informational modes that do not need the lock answer as always.
        {{"--version"}, 0, "Corvane Products Installer 3.9.0 (built on 2011-01-18 17:45)\n", ""},
    };
    for (const Row& row : rows) {
        const std::string label = optionstest::joined(row.args, " ");
        const testutil::RunResult r = vantrell(row.args);
        EXPECT_EQ(r.status, row.status) << label;
        EXPECT_EQ(r.out, row.out) << label;
        EXPECT_EQ(r.err, row.err) << label;
    }
    EXPECT_FALSE(exists(logPath)) << "a refused run must not touch the running installation's log";
    EXPECT_EQ(lockprobe::fromOutside(0), "held");
}

TEST_F(Vantrell, XmlInstallDetaches) {
    const testutil::RunResult r = vantrell({"--enable-xml-output", "--install-everything"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, decl + "<vantrell status=\"install_ok\" error_message=\"Installation started\" />\n");
    EXPECT_EQ(r.err, "");
    // The reply above arrives before the work is done, so the test waits for the end of the
    // background run. Querying the status earlier could meet the held lock and get the busy answer
    // instead of the recorded failure.
    ASSERT_TRUE(detachedRunEnded("Error: Failed to read the product information")) << "the detached run did not end";
    const std::string log = testutil::readFile(logPath);
    EXPECT_TRUE(contains(log, "Installer was successfully started. The packages are being installed in the background "
                              "mode.\n"))
        << log;
    EXPECT_EQ(vantrell({"--query-status"}).out.rfind(
                  "\nCorvane Products Installer is not running.\n\nVantrell failed: Failed to read the product information",
                  0),
              0u);
}

TEST_F(Vantrell, NoDaemonInstallStaysInTheForeground) {
    const testutil::RunResult r = vantrell({"--enable-xml-output", "--install-everything", "--no-daemon"});
    EXPECT_EQ(r.status, 0);
    // Without detaching, the one reply carries the final outcome: install_error with the reason,
    // where the detached run answered install_ok before it had tried anything.
    EXPECT_EQ(r.out.rfind(decl + "<vantrell status=\"install_error\" error_message=\"Failed to read the product "
                                 "information from the file: ",
                          0),
              0u)
        << r.out;
    EXPECT_TRUE(contains(r.out, "error_class=\"repository\" />\n")) << r.out;
}

TEST_F(Vantrell, SummaryMailHidesTheProxyPassword) {
    struct Row {
        std::vector<std::string> args;
        std::string subject;
        int status;
        std::string shown;  // how the password argument appears in the body
    };
    // The rows cover the password as a separate argument and after "=", with the option name in
    // full and shortened, as getopt_long accepts an unambiguous abbreviation. The name stays as
    // typed and only the value becomes ***. The blank after the stars shows that no rest of the
    // value follows. The last row exits with 0 because of XML output, yet its subject reports the
    // failure: the subject follows the outcome, not the exit status.
    const Row rows[] = {
        {{"--version", "--notify-email", "ops@example.org", "--proxy-password", "s3$cr"},
         "The Panel was successfully updated.", 0, "--proxy-password *** "},
        {{"--version", "--notify-email", "ops@example.org", "--proxy-pa=s3$cr"}, "The Panel was successfully updated.", 0,
         "--proxy-pa=*** "},
        {{"--install-package", "foo", "--notify-email", "ops@example.org", "--proxy-password=s3$cr"},
         "Failed to update the Panel.", 1, "--proxy-password=*** "},
        {{"--install-package", "foo", "--enable-xml-output", "--notify-email", "ops@example.org", "--proxy-passw",
          "s3$cr"},
         "Failed to update the Panel.", 0, "--proxy-passw *** "},
    };
    for (const Row& row : rows) {
        const std::string label = optionstest::joined(row.args, " ");
        // Clears the log of the previous row, so that what is read below belongs to this run.
        // Removing a file that does not exist is no error, which covers the first row and the rows
        // after --version, a mode that writes no log.
        boost::filesystem::remove(logPath);
        const testutil::RunResult r = vantrell(row.args);
        EXPECT_EQ(r.status, row.status) << label;
        ASSERT_TRUE(mailed()) << label;
        EXPECT_EQ(mailArgs(), "-s\n" + row.subject + "\nops@example.org\n") << label;
        const std::string body = mailBody();
        const std::string end = "\n\n---\nCorvane Products Installer.";
        // The size is compared first because the subtraction is unsigned: for a body shorter than
        // `end` it would wrap round to a huge position and compare would throw.
        EXPECT_TRUE(body.size() > end.size() && body.compare(body.size() - end.size(), end.size(), end) == 0) << body;
        EXPECT_TRUE(contains(body, "Command line arguments: ")) << body;
        EXPECT_TRUE(contains(body, row.shown)) << body;
        EXPECT_FALSE(contains(body, "A message was sent to")) << "written after the body was taken";
        const std::string log = exists(logPath) ? testutil::readFile(logPath) : "";
        for (const std::string& text : {body, r.out, r.err, log}) EXPECT_FALSE(contains(text, "s3$cr")) << label;
        if (row.status == 1) {
            EXPECT_TRUE(contains(log, "A message was sent to ops@example.org\n")) << log;
        }
        // mailed() looks for this file, so without the removal the next row would pass on the
        // record of this one.
        boost::filesystem::remove(mail / "mail.args");
    }
}

// A misspelt password key in the rc file: its warning reaches the mailed summary with the value
// masked, in each language, and the password shows on no output, in no log and in no mail.
TEST_F(Vantrell, SummaryMailMasksTheValueOfAnUnknownRcKey) {
    testutil::requireLocales({"it_IT.utf8", "nl_NL.utf8", "ru_RU.utf8"});
    testutil::writeFile(home + "/.vantrellrc", "PROXY_PASWORD = secret\n");
    const struct {
        const char* locale;
        std::string warning;
    } rows[] = {
        {"C", "Unknown parameter in rc file: 'PROXY_PASWORD' = '***'\n"},
        {"it_IT.UTF-8", "Parametro sconosciuto nel file rc: 'PROXY_PASWORD' = '***'\n"},
        {"nl_NL.UTF-8", "Onbekende parameter in het rc-bestand: 'PROXY_PASWORD' = '***'\n"},
        {"ru_RU.UTF-8", "Неизвестный параметр в файле rc: 'PROXY_PASWORD' = '***'\n"},
    };
    for (const auto& row : rows) {
        boost::filesystem::remove(logPath);
        boost::filesystem::remove(mail / "mail.args");
        std::map<std::string, std::string> env = environment();
        // LC_ALL outranks LANG, so the LANG=C that environment() sets does not hold the run in
        // English.
        env["LC_ALL"] = row.locale;
        // A run that fails for want of a source: it writes the log and mails the summary.
        const testutil::RunResult r =
            testutil::run({bin, "--install-package", "foo", "--notify-email", "ops@example.org"}, env);
        EXPECT_EQ(r.status, 1) << row.locale << "\n" << r.err;
        EXPECT_TRUE(contains(r.err, row.warning)) << row.locale << ": " << r.err;
        ASSERT_TRUE(mailed()) << row.locale;
        const std::string body = mailBody();
        const std::string log = exists(logPath) ? testutil::readFile(logPath) : "";
        EXPECT_TRUE(contains(body, row.warning)) << row.locale << ": " << body;
        EXPECT_TRUE(contains(log, row.warning)) << row.locale << ": " << log;
        for (const std::string& text : {body, r.out, r.err, log}) EXPECT_FALSE(contains(text, "secret")) << row.locale;
    }
}

TEST_F(Vantrell, FailedMailDoesNotChangeTheOutcome) {
    // The variable is set in the test process and inherited by the program, since environment()
    // does not mention it. The lambda unsets it before any check runs, so it does not leak into
    // later tests.
    const testutil::RunResult r = [&] {
        ::setenv("VN_MAIL_EXIT", "1", 1);
        testutil::RunResult result = vantrell({"--version", "--notify-email", "ops@example.org"});
        ::unsetenv("VN_MAIL_EXIT");
        return result;
    }();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Corvane Products Installer 3.9.0 (built on 2011-01-18 17:45)\n");
    EXPECT_TRUE(mailed());
}

TEST_F(Vantrell, ServiceModeStartsTheWebProcessWithTheSameArguments) {
    // Each special character would be changed by a shell: the blank splits the word, $HOME is
    // expanded, the backquotes run a command and the quote opens a string. The last two bytes are
    // one UTF-8 letter. Finding the target unchanged in the log shows that it was passed as a
    // plain argument.
    const std::string target = "/tmp/a b$HOME`x`'q \xc3\xa9";
    const testutil::RunResult r = vantrell({"--service-mode", "--target", target});
    EXPECT_EQ(r.status, 0);
    // regex_match has to cover the whole output, so it must end directly after the 20 letters of
    // the secret, with no newline.
    EXPECT_TRUE(std::regex_match(r.out, std::regex("Corvane Products Installer daemon launched\\.\nSecret: [a-z]{20}")))
        << r.out;
    // The web process runs the web mode with the same arguments, and leaves on "exit".
    ASSERT_TRUE(detachedWebProcessExited()) << "the web process did not run or did not end";
    const std::string log = testutil::readFile(logPath);
    EXPECT_TRUE(contains(log, "Command line arguments: " + bin + " --service-mode --target " + target +
                                  " --web-interface --with-ssl --disable-browser \n"))
        << log;
    EXPECT_TRUE(exists(home + "/.vantrell/vantrell.pem")) << "the web process made its certificate";
    // HOME is an absolute path, so an expanded $HOME would turn the target into a path below
    // "/tmp/a b"; a directory of that name would be the trace of it.
    EXPECT_FALSE(exists("/tmp/a b")) << "nothing ran the target as shell text";
}

TEST_F(Vantrell, ServiceModeInXmlNamesTheSecretInAnElement) {
    const testutil::RunResult r = vantrell({"--service-mode", "--enable-xml-output", "--without-ssl"});
    EXPECT_EQ(r.status, 0);
    // The declaration is used as a pattern, so its "?" and "." are escaped first: "$&" stands for
    // the matched character, and "1.0" becomes "1\.0". Unescaped, the "?" in "<?xml" would make
    // the "<" optional instead of matching a question mark.
    EXPECT_TRUE(std::regex_match(r.out, std::regex(std::regex_replace(decl, std::regex("[?.]"), "\\$&") +
                                                   "<vantrell status=\"ok\" error_message=\"Corvane Products Installer "
                                                   "daemon launched\\.\"><data secret=\"[a-z]{20}\" /></vantrell>\n")))
        << r.out;
    // Besides checking the reply's promise, this ends the background process, which would
    // otherwise outlive the test with the run lock held.
    EXPECT_TRUE(detachedWebProcessExited());
}

TEST_F(Vantrell, LogLinkIsNotFollowed) {
    testutil::writeFile("/tmp/victim", "keep\n");
    // The link is in place before the program starts, so opening the log by its usual name would
    // write into the other file. The run is expected to go on with its normal output, leaving both
    // the target's text and the link as they were.
    ASSERT_EQ(::symlink("/tmp/victim", logPath.c_str()), 0);
    const testutil::RunResult r = vantrell({"--install-package", "foo"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\nERROR: Not implement yet\n\n");
    EXPECT_EQ(testutil::readFile("/tmp/victim"), "keep\n");
    EXPECT_TRUE(boost::filesystem::is_symlink(logPath));
}

TEST_F(Vantrell, SeparateLogsNameTheStartTime) {
    const testutil::RunResult r = vantrell({"--install-package", "foo", "--separate-logs"});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(exists(logPath));
    // Exactly one file may match, for example vantrell3_2011-01-18_1745.log. Other entries of
    // /tmp, such as the lock file, are passed over, and a count of zero fails as surely as two.
    int logs = 0;
    for (const std::string& name : tmpEntries()) {
        if (!std::regex_match(name, std::regex("vantrell3_[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{4}\\.log"))) continue;
        ++logs;
        EXPECT_TRUE(contains(testutil::readFile("/tmp/" + name), "Error: Not implement yet")) << name;
    }
    EXPECT_EQ(logs, 1);
}

}  // namespace vantrellsandboxtest
