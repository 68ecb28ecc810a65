#include "support/FreeBsdHost.h"

#include <sys/vfs.h>
#include <linux/magic.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>


namespace fs = std::filesystem;

namespace testutil {

namespace {

std::string standInDir() { return std::string(VN_SOURCE_DIR) + "/tests/support/freebsd/bin"; }

// Only a private tmpfs may be filled and emptied at will.
void requirePrivateTmpfs(const std::string& dir) {
    struct statfs fs;
    // The file system type counts only once statfs has succeeded, so that test comes first. A
    // tmpfs alone is not enough, since a host may mount its own; VN_SANDBOXED must be set too.
    if (::statfs(dir.c_str(), &fs) != 0 || fs.f_type != TMPFS_MAGIC || !std::getenv("VN_SANDBOXED"))
        throw std::runtime_error("FreeBsdHost: " + dir +
                                 " is not a private tmpfs; run the test as *FreeBsdSandboxTest.cpp");
}

// `tar -czf archive *` in `stage`, then the stage is gone.
void packStage(const std::string& stage, const std::string& archive) {
    // With -C the names are taken relative to the stage, so the members carry no stage path.
    std::vector<std::string> tar = {"/bin/tar", "-C", stage, "-czf", archive};
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(stage)) names.push_back(entry.path().filename());
    // A directory_iterator has no fixed order; sorting gives tar the same top-level order each
    // time.
    std::sort(names.begin(), names.end());
    tar.insert(tar.end(), names.begin(), names.end());
    const RunResult r = run(tar);
    // ASSERT_EQ needs a function returning void and leaves it on failure: the stage then stays on
    // disk, and the caller still returns the archive's path.
    ASSERT_EQ(r.status, 0) << archive << "\n" << r.out << r.err;
    fs::remove_all(stage);
}

}  // namespace

// The members are made in the order the header declares them: log needs dir, and logVar needs log.
// A PATH that is not set gets a default, as a null pointer can't be made a string.
FreeBsdHost::FreeBsdHost()
    : log(dir / "freebsd.log"),
      path("PATH", standInDir() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")),
      logVar("VN_FREEBSD_LOG", log),
      rubyLib("RUBYLIB", std::string(VN_SOURCE_DIR) + "/tests/support/freebsd/ruby") {
    // All three directories are checked before the first is emptied, so a refusal deletes nothing
    // and leaves TZ as it was.
    for (const std::string& d : {portsDir(), packageDbDir(), std::string("/usr/local")}) requirePrivateTmpfs(d);
    // The stand-ins start programs enough: the host's own set-up starts none.
    for (const std::string& d : {portsDir(), packageDbDir(), std::string("/usr/local")})
        for (const fs::directory_entry& entry : fs::directory_iterator(d))
            if (entry.path().filename().string()[0] != '.') fs::remove_all(entry.path());
    // A missing directory is no error for remove_all.
    fs::remove_all("/var/db/ports");
    writeFile(log, "");
    const char* tz = std::getenv("TZ");
    // An unset TZ and an empty one mean different things to the C library, so the flag is kept
    // beside the value. The value is copied before setenv, which may invalidate the pointer from
    // getenv.
    hadTz = tz != nullptr;
    if (tz) oldTz = tz;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
}

// The ports and packages stay behind; the next host's constructor clears them.
FreeBsdHost::~FreeBsdHost() {
    if (hadTz)
        ::setenv("TZ", oldTz.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

std::string FreeBsdHost::revisionTag(const std::string& origin) {
    return "# $FreeBSD: ports/" + origin + "/Makefile,v 1.5 2010/11/05 12:34:56 user Exp $";
}

std::string FreeBsdHost::addPort(const std::string& origin, const Vars& vars, const std::string& headLine,
                                 const std::string& extra) {
    // "lang/perl5.8" gives PORTNAME "perl5.8". Without a slash, npos + 1 wraps to 0 and the whole
    // origin is the name.
    Vars all = {{"PORTNAME", origin.substr(origin.find('/') + 1)}, {"PORTVERSION", "1.0"}};
    // A known name is replaced in its place, a new one goes to the end: PORTREVISION=2 and
    // PORTVERSION=3.1 in `vars` give PORTNAME, PORTVERSION=3.1, PORTREVISION=2. Of a name given
    // twice, the later value wins.
    for (const auto& v : vars) {
        bool replaced = false;
        for (auto& a : all)
            if (a.first == v.first) a.second = v.second, replaced = true;
        if (!replaced) all.push_back(v);
    }
    std::string text = headLine.empty() ? std::string() : headLine + "\n";
    for (const auto& v : all) text += v.first + "=\t" + v.second + "\n";
    text += extra;
    // The leading newline ends an `extra` that lacks its own, so that .include starts a line.
    text += "\n.include <vn.port.mk>\n";
    const std::string portDir = portsDir() + "/" + origin;
    fs::create_directories(portDir);
    writeFile(portDir + "/Makefile", text);
    return portDir;
}

std::string FreeBsdHost::addSubdirMakefile(const std::string& dir) {
    fs::create_directories(dir);
    writeFile(dir + "/Makefile", ".include <vn.subdir.mk>\n");
    return dir + "/Makefile";
}

std::string FreeBsdHost::templateText(const std::string& path) { return "# product template " + path + "\n"; }

std::string FreeBsdHost::productPortsArchive(ArchiveLayout layout) {
    // Indexed by ArchiveLayout, so the order must follow the enum: archiveTwoLevelsDown is 2 and
    // gives "a/b/". A new layout needs its prefix here.
    static const char* const prefixes[] = {"", "top/", "a/b/"};
    const std::string stage = dir / "archive-stage";
    const std::string root = stage + "/" + prefixes[layout];
    // A stage may be left from a call whose tar failed; its files would get into this archive.
    fs::remove_all(stage);
    fs::create_directories(root + "local/etc");
    fs::create_directories(root + "share/mk");
    for (const char* port : {"nvo-base", "nvo-web"}) {
        const std::string portDir = root + "ports/quellit/" + port;
        fs::create_directories(portDir);
        writeFile(portDir + "/Makefile", revisionTag(std::string("quellit/") + port) + "\nPORTNAME=\t" + port +
                                             "\nPORTVERSION=\t1.0\n.include <vn.port.mk>\n");
    }
    for (const char* t :
         {"/local/etc/make.conf", "/local/etc/pkgtools.conf.templ", "/local/etc/supfile.templ", "/share/mk/tarnix.install.mk"})
        writeFile(root + (t + 1), templateText(t));
    // The layout's number is in the name, so archives of different layouts can exist side by side.
    const std::string archive = dir / ("product-ports-" + std::to_string(layout) + ".tgz");
    packStage(stage, archive);
    return archive;
}

std::string FreeBsdHost::systemPortsArchive(const std::string& name, const std::string& updating) {
    struct Port {
        const char* origin;
        Vars vars;
    };
    // PORTNAME is spelled out because it can differ from the directory: lang/perl5.8 is the port
    // "perl".
    const Port ports[] = {
        {"lang/perl5.8", {{"PORTNAME", "perl"}, {"PORTVERSION", "5.8.9"}}},
        {"lang/ruby18", {{"PORTNAME", "ruby"}, {"PORTVERSION", "1.8.7"}, {"PORTEPOCH", "1"}}},
        {"databases/db41", {{"PORTNAME", "db41"}, {"PORTVERSION", "4.1.25"}}},
        {"databases/ruby-bdb", {{"PORTNAME", "ruby18-bdb"}, {"PORTVERSION", "0.6.5"}}},
        {"net/cvsup-without-gui", {{"PORTNAME", "cvsup-without-gui"}, {"PORTVERSION", "16.1h"}}},
        {"ports-mgmt/portupgrade", {{"PORTNAME", "portupgrade"}, {"PORTVERSION", "2.4.6"}, {"PORTEPOCH", "2"}}},
        {"www/apache22", {{"PORTNAME", "apache"}, {"PORTVERSION", "2.2.17"}}},
    };
    const std::string stage = dir / "snapshot-stage";
    const std::string root = stage + "/ports";
    fs::remove_all(stage);
    fs::create_directories(root);
    writeFile(root + "/Makefile", ".include <vn.subdir.mk>\n");
    writeFile(root + "/UPDATING", updating);
    for (const Port& p : ports) {
        const std::string origin = p.origin;
        const std::string portDir = root + "/" + origin;
        fs::create_directories(portDir);
        // The category directory exists by now as a parent of portDir. Categories with two ports,
        // lang and databases, get the same text twice.
        writeFile(root + "/" + origin.substr(0, origin.find('/')) + "/Makefile", ".include <vn.subdir.mk>\n");
        std::string text = revisionTag(origin) + "\n";
        for (const auto& v : p.vars) text += v.first + "=\t" + v.second + "\n";
        writeFile(portDir + "/Makefile", text + ".include <vn.port.mk>\n");
    }
    const std::string archive = dir / name;
    packStage(stage, archive);
    return archive;
}

std::string FreeBsdHost::plainFile(const std::string& name, const std::string& content) {
    const std::string path = dir / name;
    writeFile(path, content);
    return path;
}

void FreeBsdHost::installPackage(const std::string& nameVersion, const std::string& comment) {
    const std::string d = packageDbDir() + "/" + nameVersion;
    fs::create_directories(d);
    writeFile(d + "/+COMMENT", comment + "\n");
}

// Removing a package that is not there does nothing.
void FreeBsdHost::removePackage(const std::string& nameVersion) {
    fs::remove_all(packageDbDir() + "/" + nameVersion);
}

std::vector<std::string> FreeBsdHost::commands() const { return splitLines(readFile(log)); }

// The log is emptied rather than deleted, and its path stays the one in VN_FREEBSD_LOG.
void FreeBsdHost::clearCommands() { writeFile(log, ""); }

}  // namespace testutil
