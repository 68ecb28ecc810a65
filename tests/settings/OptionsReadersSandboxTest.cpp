// The rc file, the environment and the component settings file, read from a home directory
// that the test fills; and the one process-wide settings object.
#include <sys/stat.h>

#include "OptionsProbe.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace optionsreaderssandboxtest {

using optionstest::Scenario;

// Adds nothing to HomeFixture but the name the tests are grouped under. Each test starts on the
// tmpfs that SetUp mounts over home, so it may write settings files and certificates at their real
// paths. The settings themselves are built in child processes, because the environment, getopt and
// the settings object are process-wide.
class OptionsReaders : public optionstest::HomeFixture {};

// One table entry: the child is prepared from setup, and each string in expected is checked on its
// own by expectOutcome. Outcome lines that no string names are not compared, so a row pins down
// only what it lists.
struct Row {
    const char* label;
    // Written in the table as {arguments, environment, home files}, in that order. {{}, {}, {{rc,
    // "..."}}} therefore means no arguments, no variables and one rc file.
    Scenario setup;
    std::vector<std::string> expected;
};

// Relative to home, as writeHomeFiles puts the home directory and a slash in front. The expected
// log lines spell out the full path themselves.
const char rc[] = ".vantrellrc";
const char ini[] = ".vantrell/options.ini";
// The doubled backslash is deliberate: describeError passes texts through escape(), which turns a
// line end into the two characters backslash and n. A real line end here would never match, since
// the outcome is split into lines before it is compared.
const std::string syntax = "Syntax error in Corvane Products Installer's configuration file:\\n";

// Each row runs a complete build. If the constructor raises, the outcome holds codes, text and
// report in place of the fields, but the log lines, the process settings and standard error still
// follow. That is why a row can expect an error and also demand with "!log:" that a password
// stayed out of the log.
TEST_F(OptionsReaders, RcFileEnvironmentAndSettingsFile) {
    // The table is local to the test because some rows contain home, which has its value only
    // after SetUp has run.
    const Row rows[] = {
        // rc file keys
        {"a yes/no key with another value",
         {{}, {}, {{rc, "DEBUG = Yes\n"}}},
         {"codes=(2,1,1,2)",
          "report=" + syntax +
              "You specified the wrong value 'Yes' for the parameter 'DEBUG'.\\nYou can use only 'yes' or 'no' values "
              "with this parameter.\\n"}},
        {"yes/no in both cases", {{}, {}, {{rc, "DEBUG = YES\nCHECK_DISK_SPACE = NO\nTRUNCATE_LOG=yes\n"}}},
         {"debug=1", "checkDiskSpace=0", "truncateLog=1"}},
        {"CLEAR_SCREEN is the opposite", {{}, {}, {{rc, "CLEAR_SCREEN = no\n"}}}, {"noClearScreen=1"}},
        {"CLEAR_SCREEN yes", {{}, {}, {{rc, "CLEAR_SCREEN = yes\n"}}}, {"noClearScreen=0"}},
        // Kept as scripts in the field rely on it: any value switches the summary on.
        {"SEND_EXECUTION_SUMMARY no still sends", {{}, {}, {{rc, "SEND_EXECUTION_SUMMARY = no\n"}}},
         {"sendExecutionSummary=1"}},
        {"HOLD_PACKAGES lines add up", {{}, {}, {{rc, "HOLD_PACKAGES = a,b\nHOLD_PACKAGES = c\n"}}},
         {"holdPackages=a|b|c"}},
        {"a broken HOLD_PACKAGES list",
         {{}, {}, {{rc, "HOLD_PACKAGES = a b,c\n"}}},
         {"codes=(2,1,1,2)", "~text=" + syntax + "Incorrect values were specified for the HOLD_PACKAGES parameter"}},
        {"an unknown key warns on the console, without its value, and reading goes on",
         {{}, {}, {{rc, "NO_SUCH_KEY = v\nTARGET = /t\n"}}},
         {"target=/t", "stderr=Unknown parameter in rc file: 'NO_SUCH_KEY' = '***'\\n"}},
        {"a misspelt password key keeps the password out of the log",
         {{}, {}, {{rc, "PROXY_PASWORD = s3cret\n"}}},
         {"stderr=Unknown parameter in rc file: 'PROXY_PASWORD' = '***'\\n", "!log:s3cret"}},
        {"a mail address that would be an option of the mail command",
         {{}, {}, {{rc, "NOTIFY_EMAIL = -oQ/tmp/x\n"}}},
         {"codes=(2,1,1,2)", "text=" + syntax + "Please specify an e-mail address in the user@example.com format\\n"}},
        {"an unknown key with an open quote still fails",
         {{}, {}, {{rc, "NO_SUCH_KEY = \"v\n"}}},
         {"codes=(2,1,1,2)", "text=" + syntax + "A closing quotation mark was not found.\\n"}},
        {"a line that starts with a digit", {{}, {}, {{rc, "1K = v\n"}}},
         {"codes=(2,1,1,2)", "text=" + syntax + "Unknown parameter in rc file: \\n"}},
        {"secrets never reach the log",
         {{},
          {},
          {{rc, "PROXY_PASSWORD = s3cret\nADDITIONAL_SOURCE = repomd,5,http://h/,bob,pw2\nPROXY_USER = bob\n"}}},
         {"logline=Option from rc file:: 'PROXY_PASSWORD' = '***'",
          "logline=Option from rc file:: 'ADDITIONAL_SOURCE' = 'repomd,5,http://h/,bob,***'",
          "logline=Option from rc file:: 'PROXY_USER' = 'bob'", "proxy=|0|bob|s3cret",
          "additional=repomd|5|http://h/|bob|pw2", "!log:s3cret", "!log:pw2"}},
        {"a wrong rc source names its password masked",
         {{}, {}, {{rc, "ADDITIONAL_SOURCE = repomd,0,http://h/,bob,pw2\n"}}},
         {"codes=(2,1,1,2)", "~text=" + syntax + "Incorrect specification of an additional source: 'repomd,0,http://h/,bob,***'",
          "!log:pw2"}},
        {"the last value wins, the command line over all",
         {{"--target", "/c"}, {}, {{rc, "TARGET = /a\nTARGET = /b\nSOURCE = http://mirror.example/\n"}}},
         {"target=/c", "source=http://mirror.example/"}},
        {"an rc source is a source location",
         {{}, {}, {{rc, "SOURCE = mirror.example\nSOURCE_TYPE = whatever\n"}}},
         {"source=http://mirror.example/"}},
        {"texts and overrides",
         {{},
          {},
          {{rc,
            "PROXY_HOST = p\nPROXY_PORT = 8080\nNOTIFY_EMAIL = a@b\nFREEBSD_PORTS_URL = u1\nFREEBSD_PORTS_INDEX_URL = u2\n"
            "FREEBSD_MASTER_SITE = u3\nFREEBSD_PKG_SITES = u4\nCVSUP_HOST = c\nPORTUPGRADE_ARGS = \"-a -b\"\n"
            "OVERRIDE_OS_NAME = N\nOVERRIDE_OS_VENDOR = V\nOVERRIDE_OS_VERSION = 1\nOVERRIDE_OS_ARCH = A\n"
            "OVERRIDE_ENVIRONMENT = E\nALLOW_TO_USE_UP2DATE = no\nALLOW_TO_USE_BXAGENT = no\n"
            "USE_EXISTING_PORTS = yes\nALLOW_KERNEL_INSTALL = yes\nUPGRADE_SYSTEM_PACKAGES = yes\n"
            "USE_TARNIX_UPDATES = no\nSEPARATE_LOGS = yes\n"}}},
         {"proxy=p|8080||", "notifyEmail=a@b", "freebsd=u1|u2|u3|u4|c|-a -b", "os=N|V|1|A|E", "allowUp2date=0",
          "allowContainerAgent=0", "useExistingPorts=1", "allowKernelInstall=1", "upgradeSystemPackages=1",
          "useProductOsUpdates=0", "separateLogs=1"}},
        {"an rc proxy port of no number", {{}, {}, {{rc, "PROXY_PORT = abc\n"}}},
         {"codes=(2,1,1,2)", "text=" + syntax + "You specified the wrong value 'abc' for the option 'PROXY_PORT'.\\n"}},
        {"an rc proxy port out of range", {{}, {}, {{rc, "PROXY_PORT = 65536\n"}}},
         {"codes=(2,1,1,2)", "text=" + syntax + "You specified the wrong value '65536' for the option 'PROXY_PORT'.\\n"}},
        {"deprecated rc keys warn", {{}, {}, {{rc, "DO_CVSUP = yes\nSUPFILE_OR_URL = x\n"}}},
         {"logline=Warning: the option DO_CVSUP is deprecated and has no effect.",
          "logline=Warning: the option SUPFILE_OR_URL is deprecated and has no effect."}},
        {"the rc file keeps the backslash rule", {{}, {}, {{rc, "TARGET = \"/t\\x41\"\n"}}}, {"target=/tx41"}},
        {"the lines around reading", {{}, {}, {{rc, "# nothing\n"}}},
         {"logline=Try to find rcfile...", "logline=Vantrell found rcfile at " + home + "/.vantrellrc"}},
        {"no rc file", {{}, {}, {}}, {"logline=Try to find rcfile...", "logline=Vantrell rcfile not found."}},

        // environment
        {"set but empty counts",
         {{}, {{"TARNIX_INSTALLER_DEBUG", ""}, {"VANTRELL_STATUS_COOKIE", "c1"}}, {{rc, "DEBUG = no\n"}}},
         {"debug=1", "statusCookie=c1"}},
        {"the start page from the environment", {{}, {{"VN_WEB_UI_DEFAULT_PAGE_OVERRIDE", "components"}}},
         {"webUiStartPage=components"}},

        // component settings file
        {"the writer's \\xNN form reads back byte for byte",
         {{}, {}, {{ini, "[tarnix]\npw=\"Gr\\xc3\\xbc\\xC3\\x9fe \\\"q\\\"\"\n\n\n\n"}}},
         {"option[tarnix][pw]=Gr\xc3\xbc\xc3\x9f" "e \"q\"",
          "logline=Read component settings from " + home + "/.vantrell/options.ini", "logline=read options.ini: prod_id=tarnix",
          "logline=read options.ini: 'pw' = '***'", "!log:\"q\""}},
        {"other escapes keep the backslash rule", {{}, {}, {{ini, "[p]\na=\"\\xZZ\\y\\x4\"\nb=\\x41\n"}}},
         {"option[p][a]=xZZyx4", "option[p][b]=\\x41"}},
        {"a setting before any section",
         {{}, {}, {{ini, "a = b\n[p]\n"}}},
         {"codes=(3,1,1,2)", "text=broken component options.ini file: [prod_id] must precede any name=val lines\\n"}},
        {"an unfinished section ends reading", {{}, {}, {{ini, "[p]\na=1\n[tar"}}},
         {"option[p][a]=1", "~logline=Warning: the section '[tar' of "}},
        {"two sections of one product merge", {{}, {}, {{ini, "[p]\na=1\nb=2\n[ p ] rest\na=3\n[q]\na=4\n"}}},
         {"option[p][a]=3", "option[p][b]=2", "option[q][a]=4"}},
        // Kept: the line parser reads the section line after a comment as a setting.
        {"a comment right before a section", {{}, {}, {{ini, "[p]\n# c\n[q]\na=1\n"}}},
         {"codes=(2,1,1,2)", "text=Unknown parameter in rc file: \\n"}},
        {"an open quote keeps its codes outside the rc file", {{}, {}, {{ini, "[p]\na=\"b\n"}}},
         {"codes=(0,1,1,0)", "text=A closing quotation mark was not found.\\n"}},
        {"the command line over the settings file",
         {{"--set-option", "a = 2"}, {}, {{ini, "[tarnix]\na=1\nb=1\n"}}},
         {"option[tarnix][a]=2", "option[tarnix][b]=1"}},
        {"a missing settings file logs nothing", {{}, {}, {}}, {"!log:component settings", "!log:ERROR", "!log:read options.ini"}},
    };
    // The expectations are EXPECT checks, so a failing row does not stop the loop; the label in
    // the message tells which row it was.
    for (const Row& row : rows) {
        // Variables set in a child end with it, but files it writes to the mounted home stay.
        // Without this the row "no rc file" would find the .vantrellrc that the row "the lines
        // around reading" left behind.
        clearHome();
        optionstest::expectOutcome(optionstest::build(row.setup), row.expected, row.label);
    }
}

// Calls findRcFile directly, since only the chosen path matters. The cases fix the order: with
// XDG_CONFIG_HOME unset, .config in home and then home itself; with it set, the directory it names
// and then home, leaving .config out.
TEST_F(OptionsReaders, RcFilePlaces) {
    struct Case {
        const char* label;
        const char* xdg;  // nullptr: unset
        std::vector<std::string> files;
        // Directories that bear the rc file's own name. They show that a path which merely exists
        // is not enough and that the search goes on to the next place.
        std::vector<std::string> directories;
        std::string found;  // "~" stands for home
    } cases[] = {
        {"unset: .config first", nullptr, {".config/.vantrellrc", ".vantrellrc"}, {}, "~/.config/.vantrellrc"},
        {"unset: home second", nullptr, {".vantrellrc"}, {}, "~/.vantrellrc"},
        {"a directory is passed over", nullptr, {".vantrellrc"}, {".config/.vantrellrc"}, "~/.vantrellrc"},
        {"absolute", "/tmp/cfg", {".config/.vantrellrc", ".vantrellrc"}, {}, "/tmp/cfg/.vantrellrc"},
        {"relative to home", "rel/dir", {"rel/dir/.vantrellrc", ".config/.vantrellrc"}, {}, "~/rel/dir/.vantrellrc"},
        {"empty: home + \"/\"", "", {".config/.vantrellrc", ".vantrellrc"}, {}, "~//.vantrellrc"},
        {"set: .config is not looked at", "/tmp/none", {".config/.vantrellrc", ".vantrellrc"}, {}, "~/.vantrellrc"},
        {"nowhere", nullptr, {}, {}, ""},
    };
    for (const Case& c : cases) {
        clearHome();
        // This directory lies outside home, so clearHome does not reach it. Its rc file is present
        // in every case, also in those whose variable does not point there: "nowhere" still
        // expects an empty result, which shows that the place counts only when the variable names
        // it.
        boost::filesystem::remove_all("/tmp/cfg");
        boost::filesystem::create_directories("/tmp/cfg");
        testutil::writeFile("/tmp/cfg/.vantrellrc", "TARGET = /x\n");
        std::map<std::string, std::string> files;
        // The content is the same everywhere because the test compares paths, not settings.
        for (const std::string& f : c.files) files[f] = "TARGET = /x\n";
        for (const std::string& d : c.directories) boost::filesystem::create_directories(home + "/" + d);

        // The variable is changed in a child so that one case cannot influence the next. The
        // string the lambda returns is what inChild hands back to the parent.
        const std::string found = testutil::inChild([&] {
            optionstest::writeHomeFiles(files);
            // Tests the pointer, not the text: a variable that is set but empty still goes through
            // setenv and stays distinct from an unset one.
            if (c.xdg)
                ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
            else
                ::unsetenv("XDG_CONFIG_HOME");
            return Options::findRcFile();
        });
        // Only the leading "~" is replaced: "~//.vantrellrc" becomes home followed by
        // "//.vantrellrc", double slash kept. An empty expectation has no "~" and stays empty,
        // meaning that no file was found.
        const std::string expected = c.found.compare(0, 1, "~") == 0 ? home + c.found.substr(1) : c.found;
        EXPECT_EQ(found, expected) << c.label;
    }
}

// The first call of instance() fails on an unknown option. Later calls must neither raise again
// nor show half-read settings, but give one object that holds the defaults.
TEST_F(OptionsReaders, AfterAFailedBuildTheDefaultsStand) {
    // All calls share one child, because the failure has to be remembered between them, and the
    // settings object must not leak into other tests of this process.
    const std::string out = testutil::inChild([] {
        // Both values differ from the defaults expected below. If anything read before the failure
        // were kept, target would be /from-rc and debug would be 1.
        optionstest::writeHomeFiles({{rc, "TARGET = /from-rc\nDEBUG = yes\n"}});
        // Writable arrays, since argv is a char** and getopt may reorder its entries. They are
        // static so that the pointers stored in commandLineArgs stay valid beyond this block.
        static char program[] = "vantrell", bad[] = "--bogus";
        static char* argv[] = {program, bad, nullptr};
        commandLineArgs.argc = 2;
        commandLineArgs.argv = argv;
        std::string result;
        try {
            Options::instance();
            result += "first call raised nothing\n";
        } catch (const error& e) {
            result += "first=" + testutil::codesOf(e) + "\n";
        }
        try {
            const Options& o = Options::instance();
            const Options& again = Options::instance();
            result += optionstest::describe(o);
            result += std::string("same=") + (&o == &again ? "1" : "0") + "\n";
        } catch (...) {
            // An exception here becomes a line of the outcome. The expected lines are then
            // missing, and the failure message shows why.
            result += "a later call raised\n";
        }
        return result;
    });
    optionstest::expectOutcome(optionstest::splitLines(out),
                               {"first=(2,1,1,2)", "workMode=0", "target=" + home + "/corvane", "checkDiskSpace=1",
                                "debug=0", "same=1"},
                               "instance");
}

// The order of the runs matters: first one that must create nothing, then one that makes the
// certificate, then one that must reuse it. The home directory is not cleared in between.
TEST_F(OptionsReaders, WebModeMakesTheDefaultCertificateOnce) {
    const std::string pem = home + "/.vantrell/vantrell.pem";
    auto webBuild = [&](const std::vector<std::string>& extra) {
        Scenario s{{"--web-interface"}, {}, {}};
        s.args.insert(s.args.end(), extra.begin(), extra.end());
        return optionstest::build(s, [](const Options&) {
            // umask() reports the mask only by replacing it, so it is set to 0 and put back at
            // once. to_string prints decimal: octal 022 is 2 * 8 + 2 = 18, the value expected
            // below. The child inherits 022 from the test, so 18 shows that making the certificate
            // left the mask as it was.
            const mode_t now = ::umask(0);
            ::umask(now);
            return "umask=" + std::to_string(now) + "\n";
        });
    };

    ::umask(022);
    optionstest::expectOutcome(webBuild({"--without-ssl"}), {"workMode=2", "sslCertificate="}, "without ssl");
    EXPECT_FALSE(boost::filesystem::exists(home + "/.vantrell"));

    optionstest::expectOutcome(webBuild({}),
                               {"sslCertificate=" + pem, "umask=18",
                                "logline=Generate self-signed certificate for access to web interface to " + pem},
                               "first web run");
    struct stat st;
    ASSERT_EQ(::stat(pem.c_str(), &st), 0);
    // The mask 07777 drops the file type bits. With umask 022 a file created with the usual 0666
    // would end up as 0644, so 0600 has to be asked for by the code that writes it.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    const testutil::RunResult names = testutil::run({"/usr/bin/openssl", "x509", "-noout", "-subject", "-issuer", "-in", pem});
    ASSERT_EQ(names.status, 0) << names.err;
    const std::vector<std::string> lines = optionstest::splitLines(names.out);
    ASSERT_EQ(lines.size(), 2u) << names.out;
    // The prefixes are asserted first because the comparison below cuts off fixed lengths, 8
    // characters for "subject=" and 7 for "issuer=". Equal remainders mean that the certificate
    // names itself as its issuer.
    ASSERT_EQ(lines[0].compare(0, 8, "subject="), 0) << lines[0];
    ASSERT_EQ(lines[1].compare(0, 7, "issuer="), 0) << lines[1];
    EXPECT_EQ(lines[0].substr(8), lines[1].substr(7));
    EXPECT_NE(lines[0].find("O = Corvane"), std::string::npos) << lines[0];

    // A later run uses the file as it is.
    const std::string first = testutil::readFile(pem);
    optionstest::expectOutcome(webBuild({}), {"sslCertificate=" + pem, "!log:Generate self-signed"}, "second web run");
    // A newly made certificate would have another key and so other bytes, which makes equal
    // content proof of reuse.
    EXPECT_EQ(testutil::readFile(pem), first);
}

// A weak certificate of an earlier version at the default path would keep web mode from
// starting: it is made anew. An administrator's file there, or one the user named, is never
// touched: an unusable one at the default path ends the run, naming why and the ways on.
TEST_F(OptionsReaders, AWeakDefaultCertificateIsReplacedButANamedOneIsNot) {
    const std::string pem = home + "/.vantrell/vantrell.pem";
    const std::string named = home + "/mine.pem";
    const std::string earlier = home + "/earlier.pem";
    boost::filesystem::create_directories(home + "/.vantrell");
    // Makes a key and a certificate, then joins both into one file, the form the web server option
    // is given here. The ASSERT needs a lambda that returns void, and it leaves only the lambda.
    const auto weakFile = [&](const std::string& file, const std::string& subject) {
        const testutil::RunResult weak = testutil::shell(
            "openssl req -x509 -newkey rsa:512 -md5 -nodes -days 30 -subj '" + subject + "' -keyout " + file +
            ".key -out " + file + ".crt 2>&1 && cat " + file + ".key " + file + ".crt > " + file);
        ASSERT_EQ(weak.status, 0) << weak.out;
    };
    weakFile(named, "/CN=weak");
    // Just as weak as the other file, but with the subject the installer gives its own
    // certificates. That name decides between replacing the file and refusing to start.
    weakFile(earlier,
             "/C=US/ST=Washington/L=Seattle/O=Corvane/CN=Corvane Products Installer");
    const std::string old = testutil::readFile(named);

    // A certificate named with --ssl-cert is taken over without the weakness check, so even this
    // one neither ends the run nor is replaced.
    optionstest::expectOutcome(optionstest::build({{"--web-interface", "--ssl-cert", named}, {}, {}}),
                               {"sslCertificate=" + named, "!log:cannot be used"}, "named file");
    EXPECT_EQ(testutil::readFile(named), old);

    // copy_file fails if the target exists. That holds here because the run above used the named
    // file and made none at the default path; before the next copy the file is removed.
    boost::filesystem::copy_file(named, pem);
    optionstest::expectOutcome(
        optionstest::build({{"--web-interface"}, {}, {}}),
        {"codes=(2,2,1,2)", "~text=Warning: We recommend that you connect to the Web-based",
         "~The certificate " + pem + " cannot be used by the web server (ee key too small). This installer did not "
         "make it, so it is left as it is: give a certificate with --ssl-cert, renew this one in its place, or move "
         "it away to have a new self-signed one made at the next start.\\n",
         "!log:cannot be used"},
        "an administrator's file at the default path");
    // Compared inside EXPECT_TRUE, a failure prints only the message; EXPECT_EQ would print both
    // files with their private keys.
    EXPECT_TRUE(testutil::readFile(pem) == old) << "the administrator's file changed";

    boost::filesystem::remove(pem);
    boost::filesystem::copy_file(earlier, pem);
    optionstest::expectOutcome(
        optionstest::build({{"--web-interface"}, {}, {}}),
        {"sslCertificate=" + pem,
         "logline=Warning: the certificate " + pem + " cannot be used (ee key too small), a new one is made",
         "logline=Generate self-signed certificate for access to web interface to " + pem},
        "an earlier version's file at the default path");
    // Checks the file itself, not just the log: the copied certificate had 512 bits, so 2048 shows
    // that it was really replaced.
    const testutil::RunResult text = testutil::run({"/usr/bin/openssl", "x509", "-noout", "-text", "-in", pem});
    EXPECT_NE(text.out.find("Public-Key: (2048 bit)"), std::string::npos) << text.out;
}

TEST_F(OptionsReaders, CertificateErrorsKeepTheirCodesAndGetTheWarning) {
    // A file where the directory should be: the certificate cannot be created.
    testutil::writeFile(home + "/.vantrell", "");
    const std::vector<std::string> lines = optionstest::build({{"--web-interface"}, {}, {}});
    // Line ends in the text are escaped, so it is a single outcome line. "~text=Warning" therefore
    // demands that the text begins with the warning, while the file error may stand anywhere after
    // it.
    optionstest::expectOutcome(lines,
                               {"codes=(4,2,1,2)", "~text=Warning: We recommend that you connect to the Web-based",
                                "~Unable to create the file " + home + "/.vantrell/vantrell.pem\\n"},
                               "blocked certificate");
}

}  // namespace optionsreaderssandboxtest
