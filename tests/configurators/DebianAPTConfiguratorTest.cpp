// What the APT configurator computes and reads without touching APT's files: the source lines,
// the proxy variable, the policy of a canned "apt-cache" (a stand-in of ours first on PATH) and
// the package look-up. The host description and the environment are process-wide, so every
// case runs in a forked child.
#include "configurators/DebianAPTConfigurator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/Opsys.h"
#include "common/error.h"
#include "components/ComponentManager.h"
#include "components/SourceManager.h"
#include "packages/DebPackage.h"
#include "packages/Repository.h"
#include "packages/Version.h"
#include "settings/Downloader.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

namespace {

using testutil::codesOf;

// The lines of `log` that begin with one of `prefixes`.
std::string linesStarting(const std::string& log, const std::vector<std::string>& prefixes) {
    // Matches come out in the order of the log, not of `prefixes`, and each one is closed with a
    // line feed. A log without a match gives an empty string, which is what the tables below
    // expect where no warning is due.
    std::string out;
    for (const std::string& line : testutil::splitLines(log))
        for (const std::string& prefix : prefixes)
            if (line.rfind(prefix, 0) == 0) {
                out += line + "\n";
                // One matching prefix settles the line; without the break a line that begins with
                // two of the prefixes would be added twice.
                break;
            }
    return out;
}

// A configurator of a run without sources, over `location`, that answers package questions
// without a configuration of APT.
class Probe : public DebianAPTConfigurator {
public:
    // Takes the sources before the components, the reverse of the base constructor, so check the
    // order when adding a caller. The using-declaration below makes doGetPackage() callable from a
    // test, past getPackage(), which refuses to answer before configure() has succeeded.
    explicit Probe(const std::string& location, SourceManager& sources, ComponentManager& components)
        : DebianAPTConfigurator(location, components, sources) {}
    using DebianAPTConfigurator::doGetPackage;
};

// The objects a configurator works on, fresh for each child. `sources` is built from `repo`, so
// `repo` has to stay declared before it. The cases create a RunOf ahead of the configurator, which
// is therefore destroyed first, while the managers it was given still exist.
struct RunOf {
    Repository repo;
    ComponentManager components;
    SourceManager sources{repo};
};

// The host description of a child; detected before any log capture.
void describeHost(const std::string& vendor, const std::string& version) {
    // Both overrides have to be in place before the temporary Opsys on the last line is
    // constructed. That object is dropped at once; what counts is the process-wide description its
    // construction leaves behind.
    Opsys::override_os_vendor = vendor;
    Opsys::override_os_version = version;
    Opsys();
}

class DebianAPTConfiguratorTest : public testutil::EnglishTest {};

// The child hands back one string, the computed line followed by the picked log lines, so a single
// comparison in the parent covers the return value and the log together.
TEST_F(DebianAPTConfiguratorTest, SourceLines) {
    struct Row {
        const char* label;
        const char* vendor;
        const char* location;
        const char* aptRepository;
        const char* aptSource;
        const char* baseDir;
        const char* line;
        // Whether the warning about apt_repository is expected in the log, ahead of the calculated
        // line.
        bool deprecated;
    };
    const Row rows[] = {
        {"network location", "Debian", "http://u.example/src/", "", "debian/ lenny all", "",
         "deb http://u.example/src/debian/ lenny all", false},
        {"network location, base directory", "Debian", "http://u.example/src/", "", "debian/ lenny all", "T",
         "deb http://u.example/src/T/debian/ lenny all", false},
        {"local directory", "Debian", "/srv/mirror/", "", "debian/ lenny all", "",
         "deb file:///srv/mirror/debian/ lenny all", false},
        {"local file: cut before the directory after apt_source's first '/'", "Debian", "/srv/m/x/list.inf3", "",
         "R/x y", "", "deb file:///srv/m/R/x y", false},
        {"network file, apt_source without a blank", "Debian", "http://h/m/x/products.inf3", "", "R/x", "",
         "deb http://h/m/R/x", false},
        {"local file, stop_before not in the location: no cut", "Debian", "/srv/m/x/list.inf3", "", "R/zz y", "",
         "deb file:///srv/m/x/R/zz y", false},
        // Left open: nothing to cut back to.
        {"local file, apt_source without '/': no cut", "Debian", "/srv/m/x/list.inf3", "", "debian12 bookworm main",
         "", "deb file:///srv/m/x/debian12 bookworm main", false},
        {"local file, nothing between '/' and the blank: no cut", "Debian", "/srv/m/x/list.inf3", "", "R/ y", "",
         "deb file:///srv/m/x/R/ y", false},
        {"deprecated form, Ubuntu, network location without '/'", "Ubuntu", "http://h/u", "prod", "", "",
         "deb http://h/u/ubuntu prod/", true},
        {"deprecated form, Ubuntu, network location with '/'", "Ubuntu", "http://h/u/", "prod", "", "",
         "deb http://h/u/ubuntu prod/", true},
        {"deprecated form, Debian, local file", "Debian", "/srv/m/list.inf3", "prod", "", "",
         "deb file:///srv/m/debian prod/", true},
        {"deprecated form: only vendor Ubuntu is ubuntu", "ubuntu", "http://h/u", "prod", "", "",
         "deb http://h/u/debian prod/", true},
        {"apt_source wins over apt_repository", "Ubuntu", "http://h/u/", "prod", "d/ s", "",
         "deb http://h/u/d/ s", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        const std::string answer = testutil::inChild([&] {
            // Has to come before the configurator is used: the deprecated form takes its directory
            // from the vendor, and the comparison with "Ubuntu" is case-sensitive.
            describeHost(r.vendor, "8.04");
            RunOf run;
            testutil::LogCapture log(3);
            DebianAPTConfigurator apt(r.location, run.components, run.sources);
            const std::string line = apt.getSourceLine(r.aptRepository, r.aptSource, r.baseDir);
            return line + "\n" + linesStarting(log.text(), {"Warning:", "Calculated"});
        });
        // linesStarting() keeps the log's order, so this also pins that the warning comes before
        // the calculated line, and that a row without the deprecated attribute logs no warning at
        // all.
        EXPECT_EQ(answer, std::string(r.line) + "\n" +
                              (r.deprecated ? "Warning: deprecated attribute from config used: apt_repository\n" : "") +
                              "Calculated source line is '" + r.line + "'\n");
    }

    // Neither attribute: a broken description record.
    const std::string broken = testutil::inChild([&] {
        // The base directory "T" is no substitute for the two attributes: with both of them empty
        // there is nothing to build a line from, and getSourceLine() raises an internal error
        // instead of returning a partial line.
        RunOf run;
        DebianAPTConfigurator apt("http://h/u/", run.components, run.sources);
        const error e = testutil::raisedError([&] { apt.getSourceLine("", "", "T"); });
        return codesOf(e) + " " + e.text();
    });
    EXPECT_EQ(broken, "(3,1,1,3) An internal error occured in vantrell, rev.297274 DebianAPTConfigurator, line 140.\n");
}

// A line break in any part would add source lines of its own to APT's files.
TEST_F(DebianAPTConfiguratorTest, ControlCharactersInTheLinesPartsAreRefused) {
    struct Row {
        const char* location;
        const char* aptRepository;
        std::string aptSource;
        std::string baseDir;
        // The expected message. It quotes the offending part alone, with the control character
        // written as \x and two hex digits, so a line feed shows as \x0a and the message itself
        // stays on one line.
        const char* text;
    };
    // One row for each part that can end up in a line: apt_source, apt_repository, the location
    // and the base directory. The last two are both reported as "the update source". Not only line
    // breaks are refused: a tab (0x09) and DEL (0x7f) are as well.
    const Row rows[] = {
        {"http://h/u/", "", "d/ s\ndeb http://evil.example/ ./", "",
         "Invalid value for apt_source: 'd/ s\\x0adeb http://evil.example/ ./' holds a control character.\n"},
        {"http://h/u/", "prod\r", "", "", "Invalid value for apt_repository: 'prod\\x0d' holds a control character.\n"},
        {"http://h/u\t/", "", "d/ s", "", "Invalid value for the update source: 'http://h/u\\x09/' holds a control character.\n"},
        {"http://h/u/", "", "d/ s", "T\x7f", "Invalid value for the update source: 'T\\x7f' holds a control character.\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const std::string answer = testutil::inChild([&] {
            RunOf run;
            DebianAPTConfigurator apt(r.location, run.components, run.sources);
            // The refusal has to come from getSourceLine() itself, so that no caller ever receives
            // a line holding such a character.
            const error e = testutil::raisedError([&] { apt.getSourceLine(r.aptRepository, r.aptSource, r.baseDir); });
            return codesOf(e) + " " + e.text();
        });
        EXPECT_EQ(answer, std::string("(1,1,1,3) ") + r.text);
    }
}

// setHttpProxyVariable() turns the proxy settings held by Downloader into the environment variable
// http_proxy. Settings and environment both belong to the process, so without a child per row one
// row's values would leak into the next.
TEST_F(DebianAPTConfiguratorTest, ProxyVariable) {
    struct Row {
        const char* host;
        int port;
        const char* user;
        const char* password;
        const char* value;  // "unset" when not set
    };
    // An empty host means no proxy, even with a port and credentials set. An empty user leaves out
    // the whole "user:password@" part, while an empty password keeps its colon, as in "u:@h".
    // Other credentials are percent-encoded byte by byte: the two UTF-8 bytes C3 A9 become
    // "%C3%A9", a blank "%20" and '%' itself "%25", while letters and ". - _ ~" stay. An unencoded
    // '@' or '/' would shift where the host begins.
    const Row rows[] = {
        {"", 3128, "u", "p", "unset"},
        {"h", 3128, "", "", "http://h:3128"},
        {"h", 3128, "u", "p", "http://u:p@h:3128"},
        {"h", 3128, "u", "", "http://u:@h:3128"},
        // The credentials stay one field each.
        {"h", 3128, "a@b", "p:w/", "http://a%40b:p%3Aw%2F@h:3128"},
        {"h", 8080, "Jo.Do-e_~", "p\xc3\xa9 %", "http://Jo.Do-e_~:p%C3%A9%20%25@h:8080"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.host) + " " + r.user + " " + r.password);
        const std::string answer = testutil::inChild([&] {
            ::unsetenv("http_proxy");
            // http_proxy was removed just before, so a value inherited from the test's own
            // environment can't pass for one that setHttpProxyVariable() wrote, and "unset" proves
            // that it wrote none.
            Downloader::setProxy(r.host, r.port);
            Downloader::setProxyCredentials(r.user, r.password);
            RunOf run;
            testutil::LogCapture log(3);
            DebianAPTConfigurator apt("http://h/u/", run.components, run.sources);
            apt.setHttpProxyVariable();
            const char* value = std::getenv("http_proxy");
            // The password never reaches the log.
            if (log.text().find("p:w") != std::string::npos) return std::string("password logged");
            // getenv() answers null for an unset variable, and a std::string must not be built
            // from null. This return and the one above both name std::string because the lambda's
            // deduced return type has to agree.
            return std::string(value ? value : "unset");
        });
        EXPECT_EQ(answer, r.value);
    }
}

// The apt-cache shim prints a fixture as the policy, and checkSourceForCurrentRelease() looks in
// it for the release given to describeHost(). A release that isn't found is an error; a section
// that isn't found is only a warning.
TEST_F(DebianAPTConfiguratorTest, PolicyOfTheHostsRelease) {
    struct Row {
        const char* label;
        const char* vendor;
        const char* version;
        const char* fixture;
        const char* outcome;  // "found" or the error's text
        const char* warnings;
        // The expected value of cdrom_in_sources after the check.
        bool cdrom;
    };
    const std::string notFound = "Not found source for system packages (release ";
    // In the older format the patch level is left out of the comparison: 5.0.4 and 5.0.1 both look
    // for 5.0 and are found in the same fixture, while 5.1 is not. In the current format an equal
    // major number is enough, so 12.11 matches an archive at 12.15. It has to be the whole number,
    // though: release 1.2 must not match 12 merely because "12" begins with "1". Rows that end in
    // the error expect no section warnings.
    const Row rows[] = {
        {"older format, Debian 5.0.4", "Debian", "5.0.4", "policy-lenny.txt", "found",
         "Warning: not connected 'contrib' repository section\nWarning: not connected 'non-free' repository section\n",
         false},
        {"older format, Debian 5.0.1: the same major.minor", "Debian", "5.0.1", "policy-lenny.txt", "found",
         "Warning: not connected 'contrib' repository section\nWarning: not connected 'non-free' repository section\n",
         false},
        {"older format, Debian 5.1", "Debian", "5.1", "policy-lenny.txt",
         "(0,0,0,0) Not found source for system packages (release 5.1) in APT software sources configuration\n", "",
         false},
        {"Ubuntu 8.04 without its release", "Ubuntu", "8.04", "policy-hardy.txt",
         "(0,0,0,0) Not found source for system packages (release 8.04) in APT software sources configuration\n", "",
         false},
        {"Ubuntu 8.04 with every section", "Ubuntu", "8.04", "policy-hardy-full.txt", "found", "", false},
        {"Ubuntu 8.04.4 with every section", "Ubuntu", "8.04.4", "policy-hardy-full.txt", "found", "", false},
        // The archive is at 12.15 while the host says 12.11; the section is no longer last.
        {"current format, Debian 12.11", "Debian", "12.11", "policy-bookworm.txt", "found",
         "Warning: not connected 'non-free' repository section\n", false},
        {"current format, Debian 13.1", "Debian", "13.1", "policy-bookworm.txt",
         "(0,0,0,0) Not found source for system packages (release 13.1) in APT software sources configuration\n", "",
         false},
        {"current format, Debian 1.2: a major number is no prefix", "Debian", "1.2", "policy-bookworm.txt",
         "(0,0,0,0) Not found source for system packages (release 1.2) in APT software sources configuration\n", "",
         false},
        {"a CD source without a release line", "Debian", "5.0.4", "policy-cdrom.txt",
         "(0,0,0,0) Not found source for system packages (release 5.0.4) in APT software sources configuration\n", "",
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        const std::string answer = testutil::inChild([&] {
            describeHost(r.vendor, r.version);
            testutil::CommandShims shims;
            // "exec cat" ignores the arguments, so whatever apt-cache is asked here, the answer is
            // the fixture. The shim has to be on PATH before the check runs.
            shims.add("apt-cache", std::string("exec cat ") + VN_FIXTURES_DIR + "/configurators/" + r.fixture);
            RunOf run;
            testutil::LogCapture log(3);
            DebianAPTConfigurator apt("http://h/u/", run.components, run.sources);
            // The check reports success only by not raising, so "found" stands unless the handler
            // below replaces it.
            std::string outcome = "found";
            try {
                apt.checkSourceForCurrentRelease();
            } catch (const error& e) {
                outcome = codesOf(e) + " " + e.text();
            }
            // The flag is read after the handler, since it has to be set even when the check
            // fails: the CD row expects both the error and "cdrom".
            return outcome + "|" + linesStarting(log.text(), {"Warning:"}) + "|" + (apt.cdrom_in_sources ? "cdrom" : "");
        });
        EXPECT_EQ(answer, std::string(r.outcome) + "|" + r.warnings + "|" + (r.cdrom ? "cdrom" : ""));
    }

    // The sections seen, whatever the release of their lines.
    const std::string sections = testutil::inChild([&] {
        describeHost("Debian", "12.11");
        testutil::CommandShims shims;
        shims.add("apt-cache", std::string("exec cat ") + VN_FIXTURES_DIR + "/configurators/policy-bookworm.txt");
        RunOf run;
        testutil::LogCapture log(3);
        DebianAPTConfigurator apt("http://h/u/", run.components, run.sources);
        apt.checkSourceForCurrentRelease();
        return linesStarting(log.text(), {"DEBUG: checkSourceForCurrentRelease"});
    });
    // 'main' is reported three times, once for each release line that carries it, and 'contrib'
    // once. 'non-free' doesn't appear, which agrees with the warning expected for 12.11 in the
    // table above. The security and updates lines add their section too, although their release is
    // not plainly 12.15.
    EXPECT_EQ(sections,
              "DEBUG: checkSourceForCurrentRelease: find source for OS release 12.11 (search for match without patch "
              "level- 12.11)\n"
              "DEBUG: checkSourceForCurrentRelease: 12,o=Debian,a=oldstable-security,n=bookworm-security,"
              "l=Debian-Security,c=main\n"
              "DEBUG: checkSourceForCurrentRelease: add found section 'main' \n"
              "DEBUG: checkSourceForCurrentRelease: 12-updates,o=Debian,a=oldstable-updates,n=bookworm-updates,"
              "l=Debian,c=main\n"
              "DEBUG: checkSourceForCurrentRelease: add found section 'main' \n"
              "DEBUG: checkSourceForCurrentRelease: 12.15,o=Debian,a=oldstable,n=bookworm,l=Debian,c=contrib\n"
              "DEBUG: checkSourceForCurrentRelease: add found section 'contrib' \n"
              "DEBUG: checkSourceForCurrentRelease: 12.15,o=Debian,a=oldstable,n=bookworm,l=Debian,c=main\n"
              "DEBUG: checkSourceForCurrentRelease: add found section 'main' \n");
}

// What apt said in its refresh, as the run keeps it for its errors: the warnings and errors
// about the product's sources and those about no source, never those about the host's others.
TEST_F(DebianAPTConfiguratorTest, RefreshProblemsOfTheProductsSources) {
    // The second source is written differently from how apt names it in its messages: it has an
    // option in brackets, three slashes after "file:" and a slash at the end, while apt says
    // "file:/srv/mirror/addon ./". The match has to bridge all three differences.
    const std::vector<std::string> sources{"deb http://127.0.0.1:8080/vexample/debian12/apt bookworm main",
                                           "deb [arch=amd64] file:///srv/mirror/addon/ ./"};
    // Mixes lines to keep with lines to drop. "Hit:", "Err:", the indented continuation and "N:"
    // are dropped, even where they concern a product source; only "W:" and "E:" lines are
    // candidates. One candidate ends in a carriage return, one names a foreign host, and the "is
    // not signed" line occurs twice.
    const std::string output =
        "Hit:1 http://deb.debian.org/debian bookworm InRelease\n"
        "Err:2 http://127.0.0.1:8080/vexample/debian12/apt bookworm InRelease\n"
        "  The following signatures couldn't be verified because the public key is not available: NO_PUBKEY 3575E84B\n"
        "W: GPG error: http://127.0.0.1:8080/vexample/debian12/apt bookworm InRelease: The following signatures "
        "couldn't be verified because the public key is not available: NO_PUBKEY 3575E84B\r\n"
        "E: The repository 'http://127.0.0.1:8080/vexample/debian12/apt bookworm InRelease' is not signed.\n"
        "W: GPG error: http://deb.example.org/other bookworm InRelease: NO_PUBKEY 0000\n"
        "E: The repository 'file:/srv/mirror/addon ./ Release' does not have a Release file.\n"
        "W: Failed to fetch http://127.0.0.1:8080/vexample/debian12/apt/dists/bookworm/main/binary-amd64/Packages  "
        "Could not connect to 127.0.0.1:8080 (127.0.0.1). - connect (111: Connection refused)\n"
        "E: The repository 'http://127.0.0.1:8080/vexample/debian12/apt bookworm InRelease' is not signed.\n"
        "W: Some index files failed to download. They have been ignored, or old ones used instead.\n"
        "E: Write error - write (28: No space left on device)\n"
        "N: Updating from such a repository can't be done securely, and is therefore disabled by default.\n";
    // Of the eight "W:" and "E:" lines six remain, in the order apt wrote them: the one about
    // deb.example.org is left out and the repeated "is not signed" line is kept once. The carriage
    // return is gone from the first. The last two name no source, so they might concern the
    // product and are kept. The function is static and works on its arguments alone, so this case
    // needs no child.
    EXPECT_EQ(DebianAPTConfigurator::problemsOfSources(output, sources),
              (std::vector<std::string>{
                  "W: GPG error: http://127.0.0.1:8080/vexample/debian12/apt bookworm InRelease: The following "
                  "signatures couldn't be verified because the public key is not available: NO_PUBKEY 3575E84B",
                  "E: The repository 'http://127.0.0.1:8080/vexample/debian12/apt bookworm InRelease' is not signed.",
                  "E: The repository 'file:/srv/mirror/addon ./ Release' does not have a Release file.",
                  "W: Failed to fetch http://127.0.0.1:8080/vexample/debian12/apt/dists/bookworm/main/binary-amd64/"
                  "Packages  Could not connect to 127.0.0.1:8080 (127.0.0.1). - connect (111: Connection refused)",
                  "W: Some index files failed to download. They have been ignored, or old ones used instead.",
                  "E: Write error - write (28: No space left on device)"}));
    // Progress lines without a warning or an error give an empty list, not an error.
    const std::string quiet = "Hit:1 http://h/u bookworm InRelease\nReading package lists...\n";
    EXPECT_EQ(DebianAPTConfigurator::problemsOfSources(quiet, sources), std::vector<std::string>());

}

// Runs doGetPackage() against a scripted apt-cache and compares the package or error, the log and
// the locale in one string. A second check reads the calls the shim recorded in `dir`, which the
// parent can open after the child has ended.
TEST_F(DebianAPTConfiguratorTest, PackageLookUp) {
    testutil::TempDir dir;
    struct Row {
        const char* label;
        std::string name;
        std::string script;
        std::string answer;
        std::string log;
    };
    // The beginning of a shell command whose single quote is still open: a row appends the
    // candidate, closes the quote and passes "$1" for the %s. The shim shifts "policy" away first,
    // so "$1" is the package name there. The doubled backslashes leave \n for the shell's printf
    // to turn into line feeds.
    const std::string policyOf = "printf '%s:\\n  Installed: (none)\\n  Candidate: ";
    // The version is kept whole, epoch included, as "1:2.3-4". "(none)" and no output at all both
    // mean an unknown package and give null, whereas a failing apt-cache raises an error, so that
    // a broken cache is not mistaken for a missing package.
    const Row rows[] = {
        {"a candidate", "vnfix-core", policyOf + "1:2.3-4\\n  Version table:\\n' \"$1\"",
         "vnfix-core 1:2.3-4 u package_from_apt_cache",
         "Package vnfix-core with version '1:2.3-4' is available from apt\n"},
        {"only the first candidate counts", "vnfix-core",
         policyOf + "2.0-1\\nCandidate: 3.0-1\\n' \"$1\"", "vnfix-core 2.0-1 u package_from_apt_cache",
         "Package vnfix-core with version '2.0-1' is available from apt\n"},
        {"no candidate", "foo", policyOf + "(none)\\n' \"$1\"", "null", "Package foo not found in apt-cache\n"},
        {"not known at all", "foo", "exit 0", "null", "Package foo not found in apt-cache\n"},
        {"apt-cache fails", "foo", "echo 'E: broken cache' >&2; exit 100",
         "(4,1,1,2) Failed to retrieve the information about the foo package from the apt repository.\n", ""},
        // The name is one argument, never shell text.
        {"a name with shell text", "a;touch " + (dir / "pwned"), policyOf + "(none)\\n' \"$1\"", "null",
         "Package a;touch " + (dir / "pwned") + " not found in apt-cache\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        const std::string answer = testutil::inChild([&] {
            ::setenv("LC_ALL", "de_DE.UTF-8", 1);
            ::unsetenv("LANG");
            // The child has just been given a German LC_ALL and no LANG, so the "C C" expected
            // below can't be what it started with. The look-up reads the word "Candidate:", which
            // apt translates in other locales.
            testutil::CommandShims shims;
            // Records its arguments and the locale it ran in.
            shims.add("apt-cache", "echo \"$# $*|$LC_ALL $LANG\" >>" + (dir / "calls") + "\nshift\n" + r.script);
            RunOf run;
            testutil::LogCapture log(3);
            Probe apt("http://h/u/", run.sources, run.components);
            std::string out;
            try {
                // Called directly, without configure(), so APT's files play no part in this case.
                Package* p = apt.doGetPackage(r.name);
                if (!p) {
                    out = "null";
                } else {
                    // Name, version, type and file name go into one string. A package of another
                    // class gets a suffix no row expects, so a wrong type fails the comparison as
                    // well.
                    std::ostringstream s;
                    s << p->getName() << " " << *p->getVersion() << " " << static_cast<char>(p->getType()) << " "
                      << p->getFileName() << (dynamic_cast<DebPackage*>(p) ? "" : " not a DebPackage");
                    out = s.str();
                    // The direct call bypassed getPackage(), so the test itself disposes of the
                    // answer.
                    delete p;
                }
            } catch (const error& e) {
                out = codesOf(e) + " " + e.text();
            }
            // Read after the look-up in this process, not in the shim: the C locale stays set in
            // the child's own environment, also when the look-up raised an error.
            const char* all = std::getenv("LC_ALL");
            const char* lang = std::getenv("LANG");
            return out + "|" + linesStarting(log.text(), {"Package "}) + "|" + (all ? all : "") + " " + (lang ? lang : "");
        });
        EXPECT_EQ(answer, r.answer + "|" + r.log + "|C C");
        const std::vector<std::string> calls = testutil::splitLines(testutil::readFile(dir / "calls"));
        // Stops the case here if the shim was never called, since back() on an empty vector is
        // undefined.
        ASSERT_FALSE(calls.empty());
        // The rows append to the same file, so the last line belongs to the current one. The
        // leading 2 is the shim's argument count: "a;touch ..." holds a blank and a semicolon and
        // must still arrive as a single argument after "policy".
        EXPECT_EQ(calls.back(), "2 policy " + r.name + "|C C");
    }
    // A status other than 0 means the file doesn't exist, so the "touch" inside the package name
    // was never run as a command.
    EXPECT_NE(testutil::shell("test -e " + (dir / "pwned")).status, 0);
}

}  // namespace
