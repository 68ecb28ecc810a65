// Build descriptions: a complete Debian description compared as a whole, a FreeBSD one with
// its ports, the product section as an optional part, and a table of broken files with their
// exact errors.
#include "catalogue/BuildInfFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <tinyxml.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/tinybind.h"
#include "packages/Package.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"
#include "updates/SelfUpgrade.h"

namespace {

using testutil::codesOf;
using testutil::raisedError;

// Loads build descriptions, from fixture files or from XML put together in the test, and checks
// the resulting BuildInfFile, its log lines or the error it raises. Successful loads are mostly
// held by Loaded, which deletes the packages that the description hands out as raw pointers. For
// the complete Debian case, dump turns the whole description into text that is compared with a
// stored file. The smaller cases compose their XML with build and aComponent, store it through
// Written and look at single fields. Loads expected to fail construct BuildInfFile directly, since
// a constructor that throws leaves no object to clean up.
typedef std::vector<std::string> Texts;

// File names are appended directly, so the slash at the end is needed.
const std::string fixtures = std::string(VN_FIXTURES_DIR) + "/catalogue/build/";

// The packages are handed on by the description; the tests are their last holders.
void releasePackages(const BuildInfFile& d) {
    // The deleted pointers stay in the lists. Code that calls this before the description goes
    // away must empty the lists, or a second call would delete the same packages again.
    for (Package* p : d.update_packages) delete p;
    for (Package* p : d.thirdparty_packages) delete p;
    // A component holds two separate package lists, its own packages and those of its
    // bootstrapper, and both have to be walked.
    for (const auto& c : d.components) {
        for (Package* p : c->packages) delete p;
        for (Package* p : c->bootstrapper_packages) delete p;
    }
}

// Ties the packages' lifetime to the scope of a test, also when an ASSERT returns early. The
// destructor body runs before d is destroyed, so the lists can still be read there. Do not copy a
// Loaded: both copies would delete the same packages.
struct Loaded {
    explicit Loaded(const std::string& path, const std::string& config = "dists/b.inf3") : d(path, config) {}
    ~Loaded() { releasePackages(d); }
    BuildInfFile d;
};

// Quotes every item, so that an empty string stays distinct from an empty list: a list of "a" and
// "" gives ["a", ""], while no items give [].
std::string quoted(const std::vector<std::string>& list) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) out += (i ? ", \"" : "\"") + list[i] + "\"";
    return out + "]";
}

// Keeps the nesting visible: no lists give [], and one empty list gives [[]].
std::string quoted(const std::vector<std::vector<std::string>>& lists) {
    std::string out = "[";
    for (size_t i = 0; i < lists.size(); ++i) out += (i ? ", " : "") + quoted(lists[i]);
    return out + "]";
}

// Writes port options as {"www/apache22": {"SSL"="on"}}, in the iteration order of the containers.
// The expected strings in the tests depend on that order.
std::string quoted(const BuildInfFile::options_t& options) {
    std::string out = "{";
    bool first = true;
    for (const auto& entry : options) {
        // The separator is wrapped in std::string because two character pointers cannot be joined
        // with +.
        out += std::string(first ? "" : ", ") + "\"" + entry.first + "\": {";
        first = false;
        bool firstOption = true;
        for (const auto& option : entry.second) {
            out += std::string(firstOption ? "" : ", ") + "\"" + option.first + "\"=\"" + option.second + "\"";
            firstOption = false;
        }
        out += "}";
    }
    return out + "}";
}

// Gives one indented line per package, each ending in a newline. An empty list therefore adds
// nothing, not even a blank line, and dump can continue directly with the next heading.
std::string packages(const std::vector<Package*>& list) {
    std::string out;
    for (Package* p : list) {
        // The type is cast to char and made a one-character string, so the dump shows a letter or
        // sign where a plain number would be harder to read.
        out += "    " + p->toString() + " type=" + std::string(1, static_cast<char>(p->getType())) + " file=" +
               p->getFileName() + " size=" + std::to_string(p->size) + "\n";
    }
    return out;
}

std::string element(const std::shared_ptr<TiXmlElement>& e) {
    // A missing element is legal for components without a bootstrapper or settings, and "none"
    // keeps it apart from an empty element.
    if (!e) return "none";
    TiXmlPrinter printer;
    // Stream printing leaves out indentation and line breaks between tags, so that an element fits
    // on one line of the dump.
    printer.SetStreamPrinting();
    e->Accept(&printer);
    return printer.Str();
}

// Calls itself for the subgroups with two more spaces of indent, so a group's depth can be read
// from the text. Flags appear as 0 or 1, since the stream is not switched to boolalpha.
void dumpGroups(std::ostringstream& out, const std::vector<BuildInfFile::group_t>& groups, const std::string& indent) {
    for (const BuildInfFile::group_t& g : groups) {
        out << indent << "group \"" << g.name << "\" \"" << g.description << "\" radio=" << g.radio << " default=\""
            << g.default_component << "\" components=" << quoted(g.components) << " switch_rules=" << g.has_switch_rules
            << " allowed=[";
        for (size_t i = 0; i < g.allowed_switches.size(); ++i)
            out << (i ? ", " : "") << "(\"" << g.allowed_switches[i].first << "\", \"" << g.allowed_switches[i].second
                << "\")";
        out << "]\n";
        dumpGroups(out, g.subgroups, indent + "  ");
    }
}

// Every field, in declaration order.
std::string dump(const BuildInfFile& d) {
    // The text is compared as a whole with the stored debian-full.expected, so any change to the
    // wording, order or spacing here needs the same change in that file.
    std::ostringstream out;
    out << "groups:\n";
    dumpGroups(out, d.groups, "  ");
    out << "installation_types:\n";
    for (const auto& t : d.installation_types)
        out << "  \"" << t.name << "\" \"" << t.description << "\" " << quoted(t.components) << "\n";
    // Fields grouped through Texts are quoted, which makes an empty one visible as "" in its
    // place. Fields printed bare, such as config and ports_date, just end after the equals sign
    // when they are empty.
    out << "config=" << d.config << "\n"
        << "product_id=" << d.product_id << "\n"
        << "product_keypackages=" << quoted(d.product_keypackages) << "\n"
        << "upgrade_codes=" << quoted(d.upgrade_codes) << "\n"
        << "product_codes=" << quoted(d.product_codes) << "\n"
        << "release=" << quoted(Texts{d.release_id, d.release_name, d.release_version, d.upgrade_allowed_from,
                                 d.parameters_file})
        << "\n"
        << "os=" << quoted(Texts{d.os_name, d.os_vendor, d.os_version, d.os_release_name, d.os_arch, d.environment}) << "\n"
        << "kv_template=" << quoted(Texts{d.kv_template_prefix, d.kv_template_suffix}) << "\n"
        << "apt=" << quoted(Texts{d.apt_repository, d.apt_source}) << "\n"
        << "repodata=" << d.repodata << "\n"
        << "deprecated=" << d.deprecated << "\n"
        << "build=" << quoted(Texts{d.build_dir, d.headers_file}) << "\n"
        << "updates=" << quoted(Texts{d.updates_dir, d.updates_headers_file}) << "\n"
        << "thirdparty=" << quoted(Texts{d.thirdparty_dir, d.thirdparty_headers_file}) << "\n"
        << "update_packages:\n"
        << packages(d.update_packages) << "thirdparty_packages:\n"
        << packages(d.thirdparty_packages) << "ports_date=" << d.ports_date << "\n"
        << "ports_archives=" << quoted(d.ports_archives) << "\n"
        << "update_package_options=" << quoted(d.update_package_options) << "\n"
        << "components:\n";
    // Components are printed in list order, which makes the order in which the description stores
    // them part of the comparison.
    for (const auto& c : d.components) {
        out << "  \"" << c->name << "\" \"" << c->description << "\" environment=" << c->environment
            << " legacy=" << c->legacy << " component_1=" << c->component_1 << "\n"
            << "    requires=" << quoted(c->requires) << " hardwired_with=" << quoted(c->hardwired_with) << "\n"
            << "    keypackages=" << quoted(c->keypackages) << " expackages=" << quoted(c->expackages)
            << " rmpackages=" << quoted(c->rmpackages) << " kvtemplates=" << quoted(c->kvtemplates) << "\n"
            << "    ports_options=" << quoted(c->ports_options) << "\n"
            << "    bootstrapper=" << element(c->bootstrapper) << "\n"
            << packages(c->bootstrapper_packages) << "    settings=" << element(c->settings) << "\n"
            << packages(c->packages);
    }
    out << "preferred_packages=" << quoted(d.preferred_packages) << "\n"
        << "force_remove_packages=" << quoted(d.force_remove_packages) << "\n"
        << "removable_packages=" << quoted(d.removable_packages) << "\n"
        << "diskspace:\n";
    for (const auto& entry : d.diskspace) out << "  " << entry.first << "=" << entry.second << "\n";
    return out.str();
}

// The description in `xml` as a file of its own, for the small cases.
class Written {
public:
    // Writes the XML before the constructor returns, so path() can be loaded at once. The path is
    // returned by reference and must not be used after the object is gone.
    explicit Written(const std::string& xml) : file(dir / "b.inf3") { testutil::writeFile(file, xml); }
    const std::string& path() const { return file; }

private:
    // Must be declared before file: members are constructed in declaration order, and file is
    // built from dir.
    testutil::TempDir dir;
    std::string file;
};

// A build element with every required attribute, around `body`; `extra` adds attributes.
std::string build(const std::string& body, const std::string& extra = std::string(),
                  const std::string& vendor = "Debian") {
    // The opening tag fills the first row and ends in a line break, so the body starts on row 2.
    // Error texts that give a row and column rely on this.
    return "<build os_name=\"Linux\" os_vendor=\"" + vendor +
           "\" os_version=\"5.0\" os_arch=\"i386\" environment=\"dedicated\" build_dir=\"dists/b\" " + extra + ">\n" +
           body + "</build>\n";
}

// The smallest component that a load keeps. Its key package matters: a component without a build
// or key packages is dropped, and a description left without components raises an error. The line
// break at the end puts whatever follows it in a build body on row 3.
const std::string aComponent = "<component name=\"c\" description=\"C\"><keypackages><keypackage name=\"k\"/>"
                               "</keypackages></component>\n";

class BuildInfFileTest : public testutil::EnglishTest {};

TEST_F(BuildInfFileTest, ReadsACompleteDebianDescription) {
    testutil::LogCapture log(3);
    // The capture above has to exist before this load, because the log lines are written while the
    // constructor runs.
    Loaded loaded(fixtures + "debian-full.inf3", "dists/debian-5.0/tarnix_9.5.4.inf3");
    EXPECT_EQ(testutil::readFile(fixtures + "debian-full.expected"), dump(loaded.d));

    const std::string text = log.text();
    // Each text is searched for on its own, so other log lines may stand between them. The last
    // one shows that a component with just a bootstrapper package is reported and ignored, after
    // its bootstrapper has been parsed.
    const std::vector<std::string> lines = {
        "Load and parse component list from " + fixtures + "debian-full.inf3\n",
        "parse bootstrapper for component base\n add package tarnix-bootstrap_9.5.4-1_all.deb\n",
        "parse bootstrapper for component docs\n add package tarnix-docs-setup_1.0_all.deb\n"
        "Warning: component docs have no build or keypackages, ignore.\n",
    };
    for (const std::string& line : lines) EXPECT_NE(std::string::npos, text.find(line)) << line << "\nin\n" << text;
    // The fixture contains the optional sections, so none of the messages about a missing one may
    // appear.
    for (const char* absent : {"No updates section", "No thirdparty section", "No removers", "No force remove",
                               "No preferrers", "no 'diskspace'", "deprecated attribute", "optional config section"})
        EXPECT_EQ(std::string::npos, text.find(absent)) << absent;
}

// The element copies belong to the records: they outlive the description and its document.
TEST_F(BuildInfFileTest, ComponentsOutliveTheirDescription) {
    std::shared_ptr<BuildInfFile::component_t> web;
    std::shared_ptr<BuildInfFile::component_t> base;
    {
        // The inner scope ends the life of the description, while the two shared pointers taken
        // from it keep their component records alive.
        Loaded loaded(fixtures + "debian-full.inf3");
        base = loaded.d.components.at(0);
        web = loaded.d.components.at(4);
        // The packages are freed while the lists can still be walked, and only then are the lists
        // emptied. After that the destructor of Loaded finds nothing to delete. The two kept
        // components still hold the pointers to freed packages, so from here on only their
        // settings and bootstrapper may be used.
        releasePackages(loaded.d);
        loaded.d.components.clear();
        loaded.d.update_packages.clear();
        loaded.d.thirdparty_packages.clear();
    }
    ASSERT_TRUE(web->settings);
    // Reads a nested attribute through the kept element, which works only if the whole subtree was
    // copied and not just its top node.
    EXPECT_EQ("8443", tinybind::Element(web->settings.get()).requiredChild("param").attribute("default"));
    ASSERT_TRUE(base->bootstrapper);
    EXPECT_EQ("/usr/lib/tarnix/bootstrap.sh",
              tinybind::text(tinybind::Element(base->bootstrapper.get()).requiredChild("action")));
}

TEST_F(BuildInfFileTest, ReadsTheFreeBsdPortsAndAFileWithoutProduct) {
    testutil::LogCapture log(3);
    Loaded loaded(fixtures + "freebsd.inf3");
    const BuildInfFile& d = loaded.d;
    // The date is kept as text, exactly as the attribute gives it.
    EXPECT_EQ("20110115", d.ports_date);
    // An archive without "filename" adds an empty name.
    EXPECT_EQ((std::vector<std::string>{"ports-20110115.tgz", "", "ports-local.tgz"}), d.ports_archives);
    ASSERT_EQ(2u, d.components.size());
    // A component with nothing but port options stays.
    EXPECT_EQ("ports-tuning", d.components[1]->name);
    EXPECT_EQ("{\"lang/php5\": {\"APACHE\"=\"off\", \"SUHOSIN\"=\"on\"}, \"www/apache22\": {\"SSL\"=\"on\"}}",
              quoted(d.components[1]->ports_options));
    // No product section: the load goes on with the product fields empty.
    EXPECT_EQ("", d.product_id + d.release_id + d.release_name + d.release_version + d.upgrade_allowed_from +
                      d.parameters_file);
    // The joined string above is empty only if all six fields are, so one comparison covers them.
    EXPECT_TRUE(d.product_keypackages.empty());
    // A missing product section is just a warning, and the message names both the section looked
    // for and the parent tag that lacks it.
    EXPECT_NE(std::string::npos,
              log.text().find("Warning: There is some error during read optional config section 'product': "
                              "There is no child element 'product' in tag 'build'\n"));
    EXPECT_NE(std::string::npos, log.text().find("Warning: no 'diskspace' section in config\n"));
}

TEST_F(BuildInfFileTest, PortsOnlyForExactlyFreeBsd) {
    const std::string ports = "<ports freebsd-ports-date=\"20110101\"><archive filename=\"p.tgz\"/></ports>\n";
    // The expected archives also settle the date: an empty list means that the ports were not read
    // at all, and deprecatedLine means that they came from the ports_file attribute, which brings
    // no date.
    struct Row {
        const char* label;
        std::string vendor;
        std::string extra;
        std::vector<std::string> archives;
        bool deprecatedLine;
    } rows[] = {
        {"ports element", "FreeBSD", "", {"p.tgz"}, false},
        {"ports_file wins over the ports element", "FreeBSD", "ports_file=\"old.tgz\"", {"old.tgz"}, true},
        {"an empty ports_file counts as none", "FreeBSD", "ports_file=\"\"", {"p.tgz"}, false},
        {"vendor in lower case", "freebsd", "ports_file=\"old.tgz\"", {}, false},
        {"another vendor", "Debian", "", {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        testutil::LogCapture log(3);
        // The ports element is present in every row, so the differences come from the vendor and
        // the ports_file attribute alone. With "freebsd" in lower case even ports_file is passed
        // over, and no warning about it is logged.
        Written file(build(aComponent + ports, row.extra, row.vendor));
        Loaded loaded(file.path());
        EXPECT_EQ(row.archives, loaded.d.ports_archives);
        // For example, old.tgz from ports_file leaves the date empty although the ports element
        // carries 20110101, while p.tgz from the element comes with that date.
        EXPECT_EQ(row.archives.empty() ? "" : row.deprecatedLine ? "" : "20110101", loaded.d.ports_date);
        EXPECT_EQ(row.deprecatedLine, log.text().find("Warning: deprecated attribute in build tag: 'ports_file'\n") !=
                                          std::string::npos);
    }
}

TEST_F(BuildInfFileTest, ProductSectionErrorsAreWarnings) {
    // A fault in the product section ends the reading of that section but not the load. What was
    // complete before the fault stays: in the first row the list holding "a" is kept, the list
    // that fails after "b" is lost as a whole, and the release behind it is not reached. In the
    // third row the XML comment splits the text into two nodes, and no list is kept.
    struct Row {
        const char* label;
        std::string product;
        std::string warning;
        std::vector<std::vector<std::string>> keypackages;
        std::string releaseId;
    } rows[] = {
        {"key package without text: the lists read before stay, the release is not read",
         "<product id=\"p\"><keypackages><keypackage>a</keypackage></keypackages>"
         "<keypackages><keypackage>b</keypackage><keypackage/></keypackages><release id=\"r\"/></product>",
         "Text node not found in element 'keypackage' (row:3 col:109)",
         {{"a"}},
         ""},
        {"no release", "<product id=\"p\"><keypackages/></product>",
         "There is no child element 'release' in tag 'product'",
         {{}},
         ""},
        {"two text nodes", "<product id=\"p\"><keypackages><keypackage>a<!-- -->b</keypackage></keypackages></product>",
         "There is not only text node in element 'keypackage' (row:3 col:30)",
         {},
         ""},
        {"release attributes optional", "<product><release id=\"r\"/></product>", "", {}, "r"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        testutil::LogCapture log(3);
        // The comment line moves the product section to row 3, which shows that the positions in
        // the messages count from the start of the file and not from the section.
        Written file(build("<!-- the product -->\n" + row.product + "\n" + aComponent));
        Loaded loaded(file.path());
        EXPECT_EQ(row.keypackages, loaded.d.product_keypackages);
        EXPECT_EQ(row.releaseId, loaded.d.release_id);
        const std::string prefix = "Warning: There is some error during read optional config section 'product': ";
        // An empty warning stands for a clean read, so the prefix itself must be absent, whatever
        // might follow it.
        if (row.warning.empty())
            EXPECT_EQ(std::string::npos, log.text().find(prefix));
        else
            EXPECT_NE(std::string::npos, log.text().find(prefix + row.warning + "\n")) << log.text();
    }
}

TEST_F(BuildInfFileTest, FlagsCountOnlyExactly) {
    // The two flags have different words: repodata is set by "yes" and legacy by "true". The third
    // row swaps them, and neither counts. Case matters as well, and an unknown word leaves the
    // flag off without failing the load.
    struct Row {
        const char* repodata;
        const char* legacy;
        bool set;
    } rows[] = {{"yes", "true", true}, {"Yes", "True", false}, {"true", "yes", false}, {"", "", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.repodata) + "/" + row.legacy);
        // A kvtemplate, even one with an empty name, is enough to keep the component, so at(0)
        // below finds it without any key package.
        Written file(build("<component name=\"a\" description=\"A\" legacy=\"" + std::string(row.legacy) +
                               "\"><kvtemplate name=\"\"/></component>",
                           "repodata=\"" + std::string(row.repodata) + "\""));
        Loaded loaded(file.path());
        EXPECT_EQ(row.set, loaded.d.repodata);
        EXPECT_EQ(row.set, loaded.d.components.at(0)->legacy);
        // A required attribute that is present but empty is accepted.
        EXPECT_EQ(std::vector<std::string>{""}, loaded.d.components[0]->kvtemplates);
    }
}

TEST_F(BuildInfFileTest, DiskSpaceIsReadIn64BitsAndBadValuesCountZero) {
    // Values are megabytes and are stored in KiB, so 300 becomes 300 * 1024 = 307200. Leading
    // white space, a sign and a trailing M are accepted. The largest value that fits is
    // 9007199254740991, which is 2^53 - 1; one more times 1024 would be 2^63, beyond int64_t.
    // "0x10" gives 0 without a warning, because the digit 0 is read and the rest ignored, whereas
    // "- 5M" has no digit right after its sign and is reported.
    struct Row {
        const char* value;
        int64_t kib;
        bool warning;
    } rows[] = {
        {"300", 307200, false},
        {"+7M", 7168, false},
        {"\t\n 2M", 2048, false},
        {"3000000M", 3072000000, false},  // past 32 bits
        {"9007199254740991M", 9007199254740991LL * 1024, false},
        {"-9007199254740991", -9007199254740991LL * 1024, false},
        {"9007199254740992M", 0, true},  // times 1024 leaves 64 bits
        {"99999999999999999999999", 0, true},
        {"M", 0, true},
        {"", 0, true},
        {"abc", 0, true},
        {"- 5M", 0, true},
        {"0x10", 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("value '") + row.value + "'");
        testutil::LogCapture log(3);
        Written file(build(aComponent + "<diskspace><directory_use path=\"/usr\" value=\"" + row.value +
                           "\"/></diskspace>\n"));
        Loaded loaded(file.path());
        // The entry exists even for an unusable value, with 0 as its size. at() would throw if the
        // directory had been left out.
        EXPECT_EQ(row.kib, loaded.d.diskspace.at("/usr"));
        EXPECT_EQ(row.warning, log.text().find("Warning: disk space value '") != std::string::npos) << log.text();
    }
    // The same warning with 1 passed to the capture instead of 3, so it does not depend on the
    // more detailed setting. The line break at the start of the searched text requires the warning
    // to begin a line of its own.
    testutil::LogCapture log(1);
    Written file(build(aComponent + "<diskspace><directory_use path=\"/var/www\" value=\"M\"/></diskspace>\n"));
    Loaded loaded(file.path());
    EXPECT_NE(std::string::npos, log.text().find("\nWarning: disk space value 'M' of directory '/var/www' is not a "
                                                 "usable number of megabytes, counted as 0\n"))
        << log.text();
}

// Builds a single chain of groups, named from the outside in: depth 2 gives g1 holding the
// component c and the group g2, which again holds c. The closing tags are collected separately and
// added at the end, so that the groups nest and do not stand side by side.
std::string nestedGroups(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<group name=\"g" + std::to_string(i + 1) + "\"><component name=\"c\"/>";
        close += "</group>";
    }
    return "<component_groups>" + open + close + "</component_groups>\n";
}

TEST_F(BuildInfFileTest, GroupNestingIsBounded) {
    Written deepest(build(aComponent + nestedGroups(BuildInfFile::maxGroupDepth)));
    Loaded loaded(deepest.path());
    const BuildInfFile::group_t* g = &loaded.d.groups.at(0);
    // The outermost group counts as 1, and the loop adds one for every step into a first subgroup,
    // so depth ends as the number of groups in the chain.
    int depth = 1;
    for (; !g->subgroups.empty(); g = &g->subgroups[0]) ++depth;
    EXPECT_EQ(BuildInfFile::maxGroupDepth, depth);
    // Groups are numbered by level, so this name also fixes the bound itself at 64.
    EXPECT_EQ("g64", g->name);

    // One level more fails the whole load; the groups are not cut off at the bound. The message of
    // this error has no full stop of its own, so the suffix ". Error while parse" shows a single
    // one here.
    Written tooDeep(build(aComponent + nestedGroups(BuildInfFile::maxGroupDepth + 1)));
    const error e = raisedError([&] { BuildInfFile(tooDeep.path(), "dists/b.inf3"); });
    EXPECT_EQ("Syntax error in file " + tooDeep.path() + ":\ncomponent groups nested too deeply. Error while parse " +
                  tooDeep.path() + "\n",
              e.text());
    EXPECT_EQ("(1,1,1,3)", codesOf(e));
}

// What a broken description raises: a catalogue error (its text and codes; "<path>" stands
// for the file) or an XML access error (its message).
struct Broken {
    const char* label;
    // The text "<dir>" is a marker and is not written to a file: it makes the path a directory.
    std::string xml;  // empty: no file at all
    std::string text;
    std::string codes;  // empty: an XML access error, not an `error`
};

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Replaces every "<path>", whose length is the 6 below. The search starts again from the front
// after each replacement, so the path put in must not contain that marker itself, or the loop
// would not end.
std::string withPath(std::string text, const std::string& path) {
    for (size_t at; (at = text.find("<path>")) != std::string::npos;) text.replace(at, 6, path);
    return text;
}

TEST_F(BuildInfFileTest, BrokenDescriptionsRaiseTheirErrors) {
    // A package element with its attributes filled in, so that the row using it fails because its
    // component has just a bootstrapper and is dropped, and not because of the package.
    const std::string pkg = "<package name=\"p\" file=\"p_1.0_all.deb\" version=\"1.0\" release=\"\" arch=\"all\" "
                            "md5=\"33333333333333333333333333333333\" buildtime=\"1\" size=\"1\"/>";
    // The rows follow the order of a load: opening and parsing the file, the root element, the
    // build attributes, the sections, then the ports. The offsets count bytes from 0: in the
    // truncated case, 16 characters and "Linux" come before the bad byte, hence 21, and in the
    // nested case "<build>" and 255 times "<c>" give 7 + 765 = 772. The internal errors are
    // compared in full, with revision and source position, so moving the code that raises them in
    // BuildInfFile changes the expected texts.
    const Broken rows[] = {
        {"missing file", "", "Syntax error in file <path>:\nFailed to open file\n", "(1,1,1,3)"},
        {"a directory", "<dir>", "Syntax error in file <path>:\nFailed to open file: it is a directory\n", "(1,1,1,3)"},
        {"not well-formed", "<build><component></build>",
         "Syntax error in file <path>:\nError reading end tag.\n", "(1,1,1,3)"},
        {"a truncated UTF-8 sequence ending an attribute value", "<build os_name=\"Linux\xC3\"/>",
         "Syntax error in file <path>:\nMalformed UTF-8 at byte offset 21\n", "(1,1,1,3)"},
        // The level past the reader's bound: the 256th "<c>" inside "<build>".
        {"elements nested 300 deep", "<build>" + repeated("<c>", 300),
         "Syntax error in file <path>:\nElements nested deeper than 256 levels at byte offset 772\n", "(1,1,1,3)"},
        {"comment only", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n",
         "An XML root element was not found in the file <path>\n", "(1,1,1,3)"},
        {"root element not build", "<product id=\"p\"/>",
         "The root element is named incorrectly in the file <path>\n", "(1,1,1,3)"},
        // os_arch is read before build_dir, and attribute errors get no suffix.
        {"build lacking os_arch and build_dir",
         "<build os_name=\"Linux\" os_vendor=\"Debian\" os_version=\"5.0\" environment=\"d\">" + aComponent + "</build>",
         "The attribute os_arch was not found.\n", "(1,1,1,3)"},
        {"build lacking build_dir",
         "<build os_name=\"Linux\" os_vendor=\"Debian\" os_version=\"5.0\" os_arch=\"i386\" environment=\"d\">" +
             aComponent + "</build>",
         "The attribute build_dir was not found.\n", "(1,1,1,3)"},
        // Inside the sections an error carries the suffix on its last line: hence the "..".
        {"removable package without name", build(aComponent + "<removable_packages><package/></removable_packages>"),
         "The attribute name was not found.. Error while parse <path>\n", "(1,1,1,3)"},
        {"preferred package without name", build(aComponent + "<preferred_packages><package/></preferred_packages>"),
         "The attribute name was not found.. Error while parse <path>\n", "(1,1,1,3)"},
        {"all components dropped", build("<component name=\"c\" description=\"C\"><bootstrapper>" + pkg +
                                         "</bootstrapper></component>"),
         "The list of product components was not found in the file dists/b.inf3. Error while parse <path>\n",
         "(1,1,1,3)"},
        {"components wrapped in another element", build("<components>" + aComponent + "</components>"),
         "The list of product components was not found in the file dists/b.inf3. Error while parse <path>\n",
         "(1,1,1,3)"},
        {"component without description", build("<component name=\"c\"><kvtemplate name=\"t\"/></component>"),
         "The attribute description was not found.. Error while parse <path>\n", "(1,1,1,3)"},
        {"include without config", build(aComponent + "<include/>"),
         "The attribute config was not found.. Error while parse <path>\n", "(1,1,1,3)"},
        {"empty keypackages", build("<component name=\"c\" description=\"C\"><keypackages/></component>"),
         "The list of key packages of the component c is empty.. Error while parse <path>\n", "(1,1,1,3)"},
        {"keypackage without name",
         build("<component name=\"c\" description=\"C\"><keypackages><keypackage/></keypackages></component>"),
         "The attribute name was not found.. Error while parse <path>\n", "(1,1,1,3)"},
        {"package element lacking arch",
         build("<component name=\"c\" description=\"C\"><package name=\"p\" file=\"p.deb\" version=\"1\" "
               "release=\"1\"/></component>"),
         "There is an error in Corvane Products Installer's configuration file.. Error while parse <path>\n", "(1,1,1,3)"},
        // An empty "file" still makes a package, and a package needs a file of a known kind.
        {"update package with an empty file",
         build(aComponent + "<updates updates_dir=\"u\"><package name=\"p\" file=\"\" version=\"1\" release=\"\" "
                            "arch=\"all\"/></updates>"),
         "Unable to create package object from file . Error while parse <path>\n", "(0,0,0,0)"},
        {"updates without updates_dir", build(aComponent + "<updates/>"),
         "The attribute updates_dir was not found.. Error while parse <path>\n", "(1,1,1,3)"},
        {"update option without value",
         build(aComponent + "<updates updates_dir=\"u\"><package name=\"p\"><option name=\"o\"/></package></updates>"),
         "The attribute value was not found.. Error while parse <path>\n", "(1,1,1,3)"},
        {"thirdparty without thirdparty_dir", build(aComponent + "<thirdparty/>"),
         "The attribute thirdparty_dir was not found.. Error while parse <path>\n", "(1,1,1,3)"},
        {"directory_use without value", build(aComponent + "<diskspace><directory_use path=\"/\"/></diskspace>"),
         "The attribute value was not found.. Error while parse <path>\n", "(1,1,1,3)"},
        {"installation type without components",
         build(aComponent + "<installation_types><type name=\"t\"/></installation_types>"),
         "An internal error occured in vantrell, rev.297274 BuildInfFile, line 378.. Error while parse <path>\n", "(3,1,1,3)"},
        {"installation type component with empty text",
         build(aComponent + "<installation_types><type name=\"t\"><component><![CDATA[]]></component></type>"
                            "</installation_types>"),
         "An internal error occured in vantrell, rev.297274 BuildInfFile, line 372.. Error while parse <path>\n", "(3,1,1,3)"},
        // The ports come after the sections: no suffix.
        {"FreeBSD ports without archives", build(aComponent + "<ports/>", "", "FreeBSD"),
         "The list of ports archives was not found in file dists/b.inf3\n", "(1,1,1,3)"},
        // XML access errors pass unchanged, without the suffix.
        {"group member without name",
         build(aComponent + "<component_groups>\n<group name=\"g\">\n  <component/></group></component_groups>"),
         "There is no attribute 'name' in element component (row:5 col:3)", ""},
        {"installation type component without text",
         build(aComponent + "<installation_types><type><component/></type></installation_types>"),
         "Text node not found in element 'component' (row:3 col:27)", ""},
    };
    for (const Broken& row : rows) {
        SCOPED_TRACE(row.label);
        // A new directory for each row keeps a file or directory made by one row out of the next.
        testutil::TempDir dir;
        // An empty xml gives a name at which nothing is created, and this is the missing file
        // case.
        const std::string path = dir / (row.xml.empty() ? "none.inf3" : "b.inf3");
        if (row.xml == "<dir>")
            ASSERT_EQ(0, ::mkdir(path.c_str(), 0700));
        else if (!row.xml.empty())
            testutil::writeFile(path, row.xml);
        const std::string expected = withPath(row.text, path);
        // XML access errors are of the type tinybind::err and carry a message but no codes, so
        // these rows need a handler of their own and leave the loop body before the check for a
        // catalogue error.
        if (row.codes.empty()) {
            try {
                BuildInfFile(path, "dists/b.inf3");
                // Reached when the load succeeds; without it, such a row would pass unnoticed.
                ADD_FAILURE() << "no XML access error";
            } catch (const tinybind::err& e) {
                EXPECT_EQ(expected, e.message);
            }
            continue;
        }
        const error e = raisedError([&] { BuildInfFile(path, "dists/b.inf3"); });
        EXPECT_EQ(expected, e.text());
        EXPECT_EQ(row.codes, codesOf(e));
    }
}

TEST_F(BuildInfFileTest, AnEmptyPathFailsBeforeAnyLogLine) {
    testutil::LogCapture log(3);
    const error e = raisedError([] { BuildInfFile("", "dists/b.inf3"); });
    EXPECT_EQ("The 'config' build attribute is empty.\n", e.text());
    EXPECT_EQ("(1,1,1,3)", codesOf(e));
    // The empty log shows that the path is tested first, since an ordinary load logs which file it
    // reads.
    EXPECT_EQ("", log.text());
}

// The required installer version is process-wide: each case runs in a child.
TEST_F(BuildInfFileTest, ANewerInstallerIsAskedForBeforeTheRootNameIsTested) {
    // The outcome is "need" when the load asks for a newer installer, otherwise the text of the
    // error. The first row has a wrong root name and still gives "need", so the version is
    // compared first; in the second the version suffices and the root name is then refused. The
    // last two rows place the running version at 3.9.0 or above, but below 3.9.1, and must be
    // adapted when it moves on.
    struct Row {
        const char* label;
        std::string xml;
        std::string outcome;
    } rows[] = {
        {"root product needing 99.0", "<product><required_vantrell version=\"99.0\"/></product>", "need"},
        {"root product needing 3.9.0",
         "<product><required_vantrell version=\"3.9.0\"/></product>",
         "The root element is named incorrectly in the file <path>\n"},
        {"a build needing 3.9.1", build(aComponent + "<required_vantrell version=\"3.9.1\"/>"), "need"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        Written file(row.xml);
        // The child hands its result back as a string, and the requirement it recorded ends with
        // it, so the next row starts afresh. The return type is spelled out because the branches
        // return both literals and a std::string, which could not be deduced as one type.
        const std::string outcome = testutil::inChild([&]() -> std::string {
            try {
                BuildInfFile(file.path(), "dists/b.inf3");
                // No row expects this word, so a load that succeeds fails the comparison and shows
                // up by name.
                return "loaded";
            } catch (const SelfUpgrade::NeedSelfUpgrade&) {
                return "need";
            } catch (const error& e) {
                return e.text();
            }
        });
        EXPECT_EQ(withPath(row.outcome, file.path()), outcome);
    }
}

}  // namespace
