#include "FixtureHost.h"

#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "FixtureApt.h"
#include "TestUtil.h"

namespace fs = std::filesystem;

namespace testutil {

namespace {

// What `rm -rf dir/*` removes: the entries whose names do not begin with a dot.
void removeVisibleEntries(const fs::path& dir) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec))
        if (entry.path().filename().string()[0] != '.') fs::remove_all(entry.path());
}

}  // namespace

void prepareFixtureHost(const std::string& root, const std::string& serviceRecord, const std::string& aptKey) {
    // Done in the test process, not by a shell and its tools: the dozen programs that would
    // start here come before every whole run that a test makes.
    //
    // The fixture host trusts the fixture's key alone: the host's own keys sign nothing the
    // tests fetch, and apt's signature check converts every armoured key it finds on each run.
    const fs::path apt = "/etc/apt";
    for (const char* gone : {"sources.list.d", "sources.list", "trusted.gpg", "trusted.gpg.d"})
        fs::remove_all(apt / gone);
    removeVisibleEntries(apt / "preferences.d");
    removeVisibleEntries(apt / "apt.conf.d");
    fs::create_directories(apt / "sources.list.d");
    fs::create_directories(apt / "trusted.gpg.d");
    writeFile("/etc/apt/sources.list", "");
    fs::copy_file(root + "/" + aptKey, apt / "trusted.gpg.d/vantrell-fixture.gpg");
    writeFile("/etc/apt/apt.conf.d/00vantrell-test", aptTestSettings());

    char name[256] = "";
    ASSERT_EQ(::gethostname(name, sizeof name - 1), 0);
    writeFile("/etc/hosts", "127.0.0.1 localhost\n127.0.0.1 " + std::string(name) + "\n");

    fs::create_directories("/etc/init.d");
    writeFile("/etc/init.d/nvo", "#!/bin/sh\necho \"$1\" >>" + serviceRecord + "\n");
    fs::permissions("/etc/init.d/nvo", fs::perms(0755));
    for (const char* gone : {"/root/.vantrell", "/var/cache/corvane_installer", "/opt/vantrell-fixture"})
        fs::remove_all(gone);
}

void addHostReleaseSource(const std::string& dir) {
    std::string version = readFile("/etc/debian_version");
    version = version.substr(0, version.find_first_of("\n"));
    ASSERT_FALSE(version.empty());
    // apt lists no source whose index is empty.
    writeFile(dir + "/Packages",
              "Package: vantrell-host-placeholder\nVersion: 1\nArchitecture: all\n"
              "Maintainer: Nobody <nobody@localhost>\nFilename: ./vantrell-host-placeholder_1_all.deb\nSize: 1\n"
              "Description: stands for the host's packages\n");
    std::string codename;
    for (const std::string& line : splitLines(readFile("/etc/os-release")))
        if (line.rfind("VERSION_CODENAME=", 0) == 0) codename = line.substr(17);
    ASSERT_FALSE(codename.empty());
    const RunResult release = run({"/usr/bin/apt-ftparchive", "-o", "APT::FTPArchive::Release::Origin=Debian",
                                   "-o", "APT::FTPArchive::Release::Codename=" + codename,
                                   "-o", "APT::FTPArchive::Release::Label=Debian", "-o",
                                   "APT::FTPArchive::Release::Suite=stable", "-o",
                                   "APT::FTPArchive::Release::Version=" + version, "release", dir});
    ASSERT_EQ(release.status, 0) << release.err;
    writeFile(dir + "/Release", release.out);
    writeFile("/etc/apt/sources.list", readFile("/etc/apt/sources.list") + "deb [trusted=yes] file:" + dir + " ./\n");
}

void resolveThisHost() {
    char buf[256] = "";
    ASSERT_EQ(::gethostname(buf, sizeof buf - 1), 0);
    writeFile("/etc/nsswitch.conf", "hosts: files\n");
    writeFile("/etc/hosts", "127.0.0.1 localhost " + std::string(buf) + "\n");
}

}  // namespace testutil
