// The generated update source is what the tests after it take it for: every package element of
// a build description names a real file with its real digest, size and version (a FreeBSD
// build's, a port of its archives); the APT repository updates through apt with its signature
// trusted; the rpm packages read back as rpm builds them. apt runs inside the namespace helper
// with a configuration of its own, so the host's apt state is never touched; these tests of its
// signature check keep Debian's apt-key wrapper, and the tests' stand-in for the wrapper answers
// apt as the wrapper does.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <tinyxml.h>

#include "support/FixtureApt.h"
#include "support/FixtureServers.h"
#include "support/TestUtil.h"
#include "support/UpdateSource.h"
#include "support/UsrBinOverlay.h"

namespace {

namespace fs = boost::filesystem;

struct PackageElement {
    std::string description;  // relative to the source root
    std::string path;         // the file, relative to the source root
    std::map<std::string, std::string> attributes;
};

std::string attribute(const TiXmlElement* e, const char* name) {
    const char* value = e->Attribute(name);
    return value ? value : "";
}

std::string parentDir(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The "package" elements with a "file" of every build description under `root`, with the file
// each names: below build_dir, or below the directory of its "updates"/"thirdparty" section.
std::vector<PackageElement> packageElements(const std::string& root) {
    std::vector<PackageElement> found;
    for (fs::recursive_directory_iterator it(root), end; it != end; ++it) {
        if (it->path().extension() != ".inf3") continue;
        const std::string rel = it->path().string().substr(root.size() + 1);
        TiXmlDocument doc(it->path().string().c_str());
        EXPECT_TRUE(doc.LoadFile()) << rel << ": " << doc.ErrorDesc();
        const TiXmlElement* build = doc.RootElement();
        if (!build || build->ValueStr() != "build") continue;
        // A FreeBSD build's packages name ports, not files (see the FreeBSD test below).
        if (attribute(build, "os_name") == "FreeBSD") continue;
        const std::string here = parentDir(rel);
        for (const TiXmlElement* section = build->FirstChildElement(); section;
             section = section->NextSiblingElement()) {
            std::string dir = attribute(build, "build_dir");
            if (section->ValueStr() == "updates") dir = attribute(section, "updates_dir");
            if (section->ValueStr() == "thirdparty") dir = attribute(section, "thirdparty_dir");
            // A component's bootstrapper packages lie in the build directory too.
            const TiXmlElement* bootstrapper = section->FirstChildElement("bootstrapper");
            for (const TiXmlElement* holder : {section, bootstrapper}) {
                if (!holder) continue;
                for (const TiXmlElement* p = holder->FirstChildElement("package"); p;
                     p = p->NextSiblingElement("package")) {
                    if (!p->Attribute("file")) continue;
                    PackageElement element{rel, here + "/" + dir + "/" + attribute(p, "file"), {}};
                    for (const TiXmlAttribute* a = p->FirstAttribute(); a; a = a->Next())
                        element.attributes[a->Name()] = a->Value();
                    found.push_back(element);
                }
            }
        }
    }
    return found;
}

std::string firstWord(const std::string& text) { return text.substr(0, text.find_first_of(" \n")); }

TEST(UpdateSourceFixture, EveryPackageElementDescribesItsFile) {
    const std::string root = testutil::updateSource();
    const std::vector<PackageElement> elements = packageElements(root);
    int debs = 0, rpms = 0;
    for (const PackageElement& e : elements) {
        SCOPED_TRACE(e.description + ": " + e.path);
        const std::string file = root + "/" + e.path;
        struct stat st;
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(e.attributes.at("size"), std::to_string(st.st_size));
        const testutil::RunResult md5 = testutil::run({"/usr/bin/md5sum", file});
        ASSERT_EQ(md5.status, 0) << md5.err;
        EXPECT_EQ(e.attributes.at("md5"), firstWord(md5.out));

        std::string fields;
        if (e.path.size() > 4 && e.path.compare(e.path.size() - 4, 4, ".deb") == 0) {
            ++debs;
            const testutil::RunResult r = testutil::run(
                {"/usr/bin/dpkg-deb", "--show", "--showformat=${Package} ${Version} ${Architecture}", file});
            ASSERT_EQ(r.status, 0) << r.err;
            fields = r.out;
            // Every file the package installs lies below /opt/vantrell-fixture.
            const testutil::RunResult contents = testutil::run({"/usr/bin/dpkg-deb", "--contents", file});
            for (const std::string& line : testutil::splitLines(contents.out)) {
                const std::string path = line.substr(line.rfind(' ') + 1);
                EXPECT_TRUE(path == "./" || path == "./opt/" || path.compare(0, 22, "./opt/vantrell-fixture") == 0)
                    << path;
            }
        } else {
            ++rpms;
            const testutil::RunResult r = testutil::run(
                {"/usr/bin/rpm", "-qp", "--nosignature", "--queryformat", "%{NAME} %{VERSION}-%{RELEASE} %{ARCH}", file});
            ASSERT_EQ(r.status, 0) << r.err;
            fields = r.out;
            const testutil::RunResult buildtime =
                testutil::run({"/usr/bin/rpm", "-qp", "--nosignature", "--queryformat", "%{BUILDTIME}", file});
            EXPECT_EQ(e.attributes.at("buildtime"), buildtime.out);
        }
        EXPECT_EQ(fields, e.attributes.at("name") + " " + e.attributes.at("version") + "-" +
                              e.attributes.at("release") + " " + e.attributes.at("arch"));
    }
    // Three tarnix releases of four packages (the 10.1 ones twice: its variant demanding a
    // newer installer lists them too), two vemdo releases, two add-ons; the CentOS build's
    // four packages, base's bootstrapper package, the extras component's two (one of them
    // base's core), the broken component's one and the update; the web engine's products:
    // webfix's three, slowfix's, nextfix's and slowdep's one each; the owed set-up products:
    // stepfix's one in each of its two builds, halffix's four in each of its two builds,
    // twinfix's one; bgfix's one.
    EXPECT_EQ(debs, 38);
    EXPECT_EQ(rpms, 9);
}

TEST(UpdateSourceFixture, PackageListsHoldARecordPerRpmFile) {
    const std::string root = testutil::updateSource();
    const struct {
        const char* dir;
        int packages;
    } lists[] = {{"tarnix/centos7/rpms", 7}, {"tarnix/centos7/updates", 1}};
    for (const auto& list : lists) {
        SCOPED_TRACE(list.dir);
        const std::string dir = root + "/" + list.dir;
        const testutil::RunResult text = testutil::run({"/bin/gzip", "-dc", dir + "/packages.gz"});
        ASSERT_EQ(text.status, 0) << text.err;
        int records = 0;
        for (const std::string& line : testutil::splitLines(text.out)) {
            if (line == "X:") ++records;
            if (line.compare(0, 2, "F:") == 0) {
                EXPECT_TRUE(fs::exists(dir + "/" + line.substr(2))) << line;
            }
        }
        EXPECT_EQ(records, list.packages);
        EXPECT_TRUE(fs::exists(dir + "/repodata/repomd.xml"));
    }
}

// The FreeBSD build: each package element names a port of the product ports archive or of the
// system snapshot with the element's name and version; the snapshot's ports index and the index
// source are what the stand-in make's "make index" writes from the snapshot's Makefiles; the
// binary packages are bzip2'd tar files whose packing list names the package.
TEST(UpdateSourceFixture, FreeBsdPortPackagesNameThePortsOfTheBuild) {
    const std::string build = testutil::updateSource() + "/tarnix/freebsd72";
    testutil::TempDir trees;
    testutil::mustRun("tar xzf " + build + "/ports/product.tgz -C " + trees.path() + " && tar xzf " + build +
                      "/updates/ports.tgz -C " + trees.path());
    TiXmlDocument doc((build + "/build.inf3").c_str());
    ASSERT_TRUE(doc.LoadFile()) << doc.ErrorDesc();
    std::vector<std::string> origins;
    for (const TiXmlElement* c = doc.RootElement()->FirstChildElement("component"); c;
         c = c->NextSiblingElement("component"))
        for (const TiXmlElement* p = c->FirstChildElement("package"); p; p = p->NextSiblingElement("package")) {
            const std::string origin = attribute(p, "file");
            SCOPED_TRACE(origin);
            origins.push_back(origin);
            const std::string makefile = testutil::readFile(trees / ("ports/" + origin + "/Makefile"));
            EXPECT_NE(makefile.find("PORTNAME=\t" + attribute(p, "name") + "\n"), std::string::npos) << makefile;
            EXPECT_NE(makefile.find("PORTVERSION=\t" + attribute(p, "version") + "\n"), std::string::npos) << makefile;
        }
    EXPECT_EQ(origins, (std::vector<std::string>{"quellit/nvo-base", "quellit/nvo-web", "www/apache22"}));

    const std::string ports = trees / "ports";
    const std::string shipped = testutil::readFile(ports + "/INDEX-7");
    EXPECT_EQ(testutil::readFile(build + "/updates/INDEX-7"), shipped);
    testutil::mustRun("rm " + ports + "/INDEX-7 && rm -r " + ports + "/quellit && cd " + ports + " && PORTSDIR=" + ports +
                      " " VN_SOURCE_DIR "/tests/support/freebsd/bin/make index");
    std::string made = testutil::readFile(ports + "/INDEX-7");
    for (size_t at = made.find(ports); at != std::string::npos; at = made.find(ports, at))
        made.replace(at, ports.size(), "/usr/ports");
    std::vector<std::string> shippedLines = testutil::splitLines(shipped), madeLines = testutil::splitLines(made);
    std::sort(shippedLines.begin(), shippedLines.end());
    std::sort(madeLines.begin(), madeLines.end());
    EXPECT_EQ(shippedLines, madeLines);

    for (const char* package : {"perl-5.8.9", "ruby-1.8.7,1", "portupgrade-2.4.6,2", "cvsup-without-gui-16.1h"}) {
        const testutil::RunResult list = testutil::run(
            {"/bin/tar", "xjOf", build + "/updates/packages/All/" + package + ".tbz", "+CONTENTS"});
        EXPECT_EQ(list.status, 0) << package << ": " << list.err;
        EXPECT_EQ(list.out.substr(0, list.out.find('\n')), std::string("@name ") + package);
    }
}

// apt with everything of its own below one directory: state, cache, configuration, sources.
class PrivateApt {
public:
    PrivateApt(const std::string& sourceLine, testutil::SignatureCheck check) {
        for (const char* d : {"state/lists/partial", "cache/archives/partial", "etc/apt.conf.d",
                              "etc/preferences.d", "etc/sources.list.d", "etc/trusted.gpg.d"})
            fs::create_directories(dir / d);
        testutil::writeFile(dir / "status", "");
        testutil::writeFile(dir / "sources.list", sourceLine + "\n");
        testutil::writeFile(dir / "apt.conf", "Dir::State \"" + (dir / "state") + "\";\n" +
                                                  "Dir::State::status \"" + (dir / "status") + "\";\n" +
                                                  "Dir::Cache \"" + (dir / "cache") + "\";\n" +
                                                  "Dir::Etc \"" + (dir / "etc") + "\";\n" +
                                                  "Dir::Etc::SourceList \"" + (dir / "sources.list") + "\";\n" +
                                                  testutil::aptTestSettings(check));
    }

    testutil::RunResult run(const std::vector<std::string>& argv) const {
        return testutil::run(argv, {{"APT_CONFIG", dir / "apt.conf"}, {"LC_ALL", "C"}});
    }

    // A file of its own, by its name below the directory.
    std::string operator/(const std::string& name) const { return dir / name; }
    const std::string& path() const { return dir.path(); }

private:
    testutil::TempDir dir;
};

TEST(UpdateSourceFixture, AptUpdatesFromTheServedRepositoryWithItsSignatureTrusted) {
    const std::string root = testutil::updateSource();
    testutil::HttpServer server(root);
    PrivateApt apt("deb [signed-by=" + root + "/tarnix/debian12/apt/key.gpg] " + server.url("tarnix/debian12/apt") +
                       " bookworm main",
                   testutil::SignatureCheck::aptKey);

    const testutil::RunResult update = apt.run({"/usr/bin/apt-get", "update"});
    EXPECT_EQ(update.status, 0) << update.out << update.err;
    const std::string said = update.out + update.err;
    EXPECT_EQ(said.find("not signed"), std::string::npos) << said;
    EXPECT_EQ(said.find("NO_PUBKEY"), std::string::npos) << said;
    EXPECT_EQ(said.find("W:"), std::string::npos) << said;
    EXPECT_EQ(said.find("Err:"), std::string::npos) << said;

    const testutil::RunResult policy = apt.run({"/usr/bin/apt-cache", "policy", "vantrell-fixture-core"});
    EXPECT_EQ(policy.status, 0) << policy.err;
    EXPECT_NE(policy.out.find("Candidate: 10.1-1"), std::string::npos) << policy.out;
    for (const char* older : {" 9.5-1 500", " 8.0-1 500"}) EXPECT_NE(policy.out.find(older), std::string::npos) << policy.out;

    const std::vector<std::string> requests = server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front(), "GET /tarnix/debian12/apt/dists/bookworm/InRelease HTTP/1.1");
}

// A public key that signed nothing the tests fetch, armoured (tests/fixtures/apt/other-key.asc),
// and as the binary keyring `gpg --dearmor` makes of it (no agent starts for that), written to
// `name` in `keys`.
const std::string otherKeyArmoured = VN_FIXTURES_DIR "/apt/other-key.asc";

void writeOtherKeyring(const testutil::TempDir& keys, const std::string& name) {
    const testutil::RunResult r =
        testutil::run({"/usr/bin/gpg", "--batch", "--dearmor", "--output", keys / name, otherKeyArmoured},
                      {{"GNUPGHOME", keys.path()}});
    ASSERT_EQ(r.status, 0) << r.err;
}

TEST(UpdateSourceFixture, AnotherKeyMakesAptRefuseTheRepository) {
    // The signature is checked for real: the same repository with a key that did not sign it.
    const std::string root = testutil::updateSource();
    testutil::TempDir keys;
    ASSERT_NO_FATAL_FAILURE(writeOtherKeyring(keys, "other.gpg"));

    testutil::HttpServer server(root);
    PrivateApt apt("deb [signed-by=" + (keys / "other.gpg") + "] " + server.url("tarnix/debian12/apt") + " bookworm main",
                   testutil::SignatureCheck::aptKey);
    const testutil::RunResult update = apt.run({"/usr/bin/apt-get", "update"});
    const std::string said = update.out + update.err;
    EXPECT_NE(said.find("not signed"), std::string::npos) << said;
    const testutil::RunResult policy = apt.run({"/usr/bin/apt-cache", "policy", "vantrell-fixture-core"});
    EXPECT_EQ(policy.out.find("Candidate: 10.1-1"), std::string::npos) << policy.out;
}

}  // namespace

// ---- the tests' stand-in for apt-key (testutil::SignatureCheck)

// What an apt-get update through one signature check did: its end, its words (its private
// directory written "<apt>"), the indexes it kept.
struct AptUpdate {
    int status = -1;
    std::string said;
    std::vector<std::string> lists;
};

AptUpdate updateFrom(const std::string& repository, const std::string& signedBy,
                     const std::vector<std::pair<std::string, std::string>>& keyrings, testutil::SignatureCheck check) {
    const std::string options = signedBy.empty() ? "" : "[signed-by=" + signedBy + "] ";
    const PrivateApt apt("deb " + options + "file:" + repository + " bookworm main", check);
    for (const auto& keyring : keyrings)
        testutil::writeFile(apt / ("etc/" + keyring.first), testutil::readFile(keyring.second));
    const testutil::RunResult r = apt.run({"/usr/bin/apt-get", "update"});
    AptUpdate update;
    update.status = r.status;
    update.said = r.out + "\n--- standard error:\n" + r.err;
    for (size_t at = update.said.find(apt.path()); at != std::string::npos; at = update.said.find(apt.path(), at))
        update.said.replace(at, apt.path().size(), "<apt>");
    for (fs::directory_iterator it(apt / "state/lists"), end; it != end; ++it)
        if (it->path().filename().string() != "partial" && it->path().filename().string() != "lock")
            update.lists.push_back(it->path().filename().string());
    std::sort(update.lists.begin(), update.lists.end());
    return update;
}

// The same apt-get update from the signed repository (a file: source) through the stand-in
// and through Debian's apt-key wrapper ends the same way, with the same words from apt and the
// same indexes kept, whatever keyrings the host holds or the source names; the stand-in checks
// by itself there (the wrapper never starts). A call it was not written for, or a keyring the
// wrapper would warn about, it hands to the wrapper as it came.
TEST(AptKeyStandIn, AptEndsAndSpeaksAsThroughTheWrapper) {
    const std::string repository = testutil::updateSource() + "/tarnix/debian12/apt";
    const std::string key = repository + "/key.gpg";
    testutil::TempDir keys;
    // The key that signed, armoured as an administrator gets it; the other key both ways.
    const testutil::RunResult armour =
        testutil::run({"/usr/bin/gpg", "--batch", "--enarmor", "--output", keys / "key.asc", key},
                      {{"GNUPGHOME", keys.path()}});
    ASSERT_EQ(armour.status, 0) << armour.err;
    std::string armoured = testutil::readFile(keys / "key.asc");
    for (const char* line : {"-----BEGIN ", "-----END "}) {
        const size_t at = armoured.find(std::string(line) + "PGP ARMORED FILE-----");
        ASSERT_NE(at, std::string::npos) << armoured;
        armoured.replace(at + std::strlen(line), 17, "PGP PUBLIC KEY BLOCK");
    }
    testutil::writeFile(keys / "key.asc", armoured);
    ASSERT_NO_FATAL_FAILURE(writeOtherKeyring(keys, "other.gpg"));
    // The same repository, its signed text changed by one letter after it was signed.
    const std::string tampered = keys / "tampered";
    testutil::mustRun("cp -a " + repository + " " + tampered +
                      " && sed -i 's/^Label: Vantrell-Fixture$/Label: Vantrell-Fixturf/' " + tampered +
                      "/dists/bookworm/InRelease && grep -q '^Label: Vantrell-Fixturf$' " + tampered +
                      "/dists/bookworm/InRelease");

    // Every start of the wrapper leaves a line: a recorder in its place runs a copy of it, or
    // records only where the test calls the stand-in itself.
    const std::string starts = keys / "wrapper-starts";
    testutil::writeFile(keys / "apt-key", testutil::readFile("/usr/bin/apt-key"));
    testutil::writeFile(keys / "recorder", "#!/bin/sh\necho \"$*\" >>" + starts +
                                               "\n[ -z \"$RECORD_ONLY\" ] || exit 0\nexec /bin/sh " + (keys / "apt-key") +
                                               " \"$@\"\n");
    ASSERT_EQ(::chmod((keys / "recorder").c_str(), 0755), 0);
    testutil::overlayUsrBin({{"apt-key", keys / "recorder"}});
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    auto wrapperStarts = [&] {
        return testutil::splitLines(fs::exists(starts) ? testutil::readFile(starts) : "").size();
    };
    auto has = [](const std::string& text, const char* part) { return text.find(part) != std::string::npos; };

    const struct {
        const char* name;
        std::string signedBy;                                       // the source's signed-by=, if any
        std::vector<std::pair<std::string, std::string>> keyrings;  // below Dir::Etc: a copy of a file
        int status;
        const char* word;  // in apt's words, or none at all from apt beside its progress
        bool tampered = false;  // from the repository whose signed text was changed
    } rows[] = {
        {"the key armoured among the host's keyrings, beside another", "",
         {{"trusted.gpg.d/fixture.asc", keys / "key.asc"}, {"trusted.gpg.d/other.gpg", keys / "other.gpg"}}, 0, ""},
        // apt then asks again naming the legacy keyring, which is not there.
        {"another key alone among the host's keyrings", "", {{"trusted.gpg.d/other.gpg", keys / "other.gpg"}}, 100,
         "NO_PUBKEY"},
        {"the key in the legacy keyring only: apt asks a second time naming it", "", {{"trusted.gpg", key}}, 0,
         "Key is stored in legacy trusted.gpg keyring"},
        {"another key named by the source, the key among the host's", keys / "other.gpg",
         {{"trusted.gpg.d/fixture.gpg", key}}, 100, "NO_PUBKEY"},
        {"two keyrings named by the source, both armoured, the key in one", otherKeyArmoured + "," + (keys / "key.asc"),
         {}, 0, ""},
        // The key is there, the signature is not of what was signed.
        {"a bad signature, the key among the host's keyrings", "", {{"trusted.gpg.d/fixture.gpg", key}}, 100, "BADSIG",
         true},
        {"a bad signature, the key named by the source", key, {}, 100, "BADSIG", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const size_t before = wrapperStarts();
        const std::string& from = row.tampered ? tampered : repository;
        const AptUpdate wrapper = updateFrom(from, row.signedBy, row.keyrings, testutil::SignatureCheck::aptKey);
        const size_t between = wrapperStarts();
        const AptUpdate standIn = updateFrom(from, row.signedBy, row.keyrings, testutil::SignatureCheck::standIn);

        EXPECT_EQ(wrapper.status, row.status) << wrapper.said;
        EXPECT_EQ(standIn.status, wrapper.status);
        EXPECT_EQ(standIn.said, wrapper.said);
        EXPECT_EQ(standIn.lists, wrapper.lists);
        if (*row.word) {
            EXPECT_TRUE(has(wrapper.said, row.word)) << wrapper.said;
        } else {
            EXPECT_FALSE(has(wrapper.said, "W:") || has(wrapper.said, "E:")) << wrapper.said;
        }
        if (row.status == 100) {
            EXPECT_TRUE(has(wrapper.said, "is not signed")) << wrapper.said;
        }
        EXPECT_GT(between, before) << "the wrapper's own check did not run it";
        EXPECT_EQ(wrapperStarts(), between) << testutil::readFile(starts);
    }

    // Called as apt calls it, on the host's keyrings: it checks by itself, but hands over a key
    // named by its id (this apt makes no such call: it checks the fingerprints a source names
    // itself), and a keyring that the wrapper passes over with a warning (armoured, named as a
    // binary one), as they came.
    const PrivateApt host("", testutil::SignatureCheck::standIn);
    testutil::writeFile(host / "etc/trusted.gpg.d/fixture.gpg", testutil::readFile(key));
    const std::string inRelease = repository + "/dists/bookworm/InRelease";
    const struct {
        const char* name;
        std::vector<std::string> words;
        bool warnedKeyring;  // the host's keyrings hold one the wrapper warns about from here on
        bool handedOver;
    } calls[] = {
        {"the host's keyring", {"--quiet", "--readonly", "verify", inRelease}, false, false},
        {"a key named by its id",
         {"--quiet", "--readonly", "--keyid", "0123456789ABCDEF0123456789ABCDEF01234567", "verify", inRelease}, false,
         true},
        {"beside a keyring the wrapper warns about", {"--quiet", "--readonly", "verify", inRelease}, true, true},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.name);
        if (c.warnedKeyring)
            testutil::writeFile(host / "etc/trusted.gpg.d/other.gpg", testutil::readFile(otherKeyArmoured));
        std::vector<std::string> call{VN_APT_KEY_STAND_IN};
        call.insert(call.end(), c.words.begin(), c.words.end());
        const size_t before = wrapperStarts();
        const testutil::RunResult r = testutil::run(
            call, {{"APT_CONFIG", host / "apt.conf"}, {"APT_KEY_NO_LEGACY_KEYRING", "1"}, {"RECORD_ONLY", "1"}});
        EXPECT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> started = testutil::splitLines(testutil::readFile(starts));
        if (c.handedOver) {
            std::string line;
            for (const std::string& word : c.words) line += (line.empty() ? "" : " ") + word;
            ASSERT_EQ(started.size(), before + 1);
            EXPECT_EQ(started.back(), line);
        } else {
            EXPECT_EQ(started.size(), before);
            EXPECT_TRUE(has(r.err, "Good signature")) << r.err;
        }
    }
}
