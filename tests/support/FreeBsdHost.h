#ifndef VN_TESTS_SUPPORT_FREEBSDHOST_H
#define VN_TESTS_SUPPORT_FREEBSDHOST_H

#include <string>
#include <utility>
#include <vector>

#include "support/TestUtil.h"

namespace testutil {

// FreeBSD sandbox tests only (*FreeBsdSandboxTest.cpp, run with a throw-away /usr and empty
// tmpfs on /usr/ports, /var/db/pkg and /usr/local): the host as the installer sees it on
// FreeBSD. While it lives, the stand-ins of tests/support/freebsd/bin (make, gmake, pkg_info,
// pkg_add, pkg_delete, cvsup, portupgrade, uname) come first on PATH and record each run in a private log, ruby finds the
// stand-in pkgtools library of tests/support/freebsd/ruby, and TZ is UTC. It starts with an
// empty ports tree and package database; it refuses to run where those are not the sandbox's
// private tmpfs.
class FreeBsdHost {
public:
    typedef std::vector<std::pair<std::string, std::string>> Vars;

    FreeBsdHost();
    ~FreeBsdHost();
    FreeBsdHost(const FreeBsdHost&) = delete;
    FreeBsdHost& operator=(const FreeBsdHost&) = delete;

    static std::string portsDir() { return "/usr/ports"; }
    static std::string packageDbDir() { return "/var/db/pkg"; }
    // The revision tag a port Makefile starts with unless told otherwise; it stands for
    // 2010-11-05 12:34:56.
    static std::string revisionTag(const std::string& origin);

    // Writes /usr/ports/<origin>/Makefile: `headLine` (no line when empty), one "NAME=\tvalue"
    // line per variable (PORTNAME = the part after '/' and PORTVERSION = 1.0 unless `vars` sets
    // them; PORTREVISION, PORTEPOCH, OPTIONS and the rest as given, in order), `extra` text,
    // then ".include <vn.port.mk>". Returns the port directory.
    std::string addPort(const std::string& origin, const Vars& vars, const std::string& headLine,
                        const std::string& extra = std::string());
    std::string addPort(const std::string& origin, const Vars& vars = {}) {
        return addPort(origin, vars, revisionTag(origin));
    }

    // DIR/Makefile of the ports root or of a category: "make index" there lists the ports
    // below in <ports>/INDEX-7 (the root writes it anew, a category appends). Returns its path.
    std::string addSubdirMakefile(const std::string& dir);

    // Where "ports" lies in a product ports archive: at its top, inside one top directory
    // ("top/ports"), or two directories down ("a/b/ports").
    enum ArchiveLayout { archiveAtTop, archiveOneLevelDown, archiveTwoLevelsDown };
    // A .tgz as a product ships its ports: "ports/quellit/<port>/Makefile" for the ports
    // "nvo-base" and "nvo-web", and beside "ports" the templates "local/etc/make.conf",
    // "local/etc/pkgtools.conf.templ", "local/etc/supfile.templ" and
    // "share/mk/tarnix.install.mk" (each a text naming its own path). Written into the
    // host's private directory; returns the archive's path.
    std::string productPortsArchive(ArchiveLayout layout);
    // The text of a template in that archive, by its path below the archive's root.
    static std::string templateText(const std::string& path);

    // A .tgz of a system ports snapshot, written as `name` into the host's private directory
    // (returns its path): "ports/Makefile" (the ports root of the stand-in make),
    // "ports/UPDATING" holding `updating`, and the ports the configurator installs, each with
    // its category Makefile: lang/perl5.8, lang/ruby18 (ruby 1.8.7,1), databases/db41,
    // databases/ruby-bdb, net/cvsup-without-gui, ports-mgmt/portupgrade (2.4.6,2) and
    // www/apache22.
    std::string systemPortsArchive(const std::string& name = "ports.tgz",
                                   const std::string& updating = "The ports collection's news\n");
    // A file named `name` in the host's private directory holding `content` (an archive that
    // is no gzip data, or an empty one); returns its path.
    std::string plainFile(const std::string& name, const std::string& content);

    // An installed package as pkg_info lists it: /var/db/pkg/<nameVersion>/+COMMENT.
    void installPackage(const std::string& nameVersion, const std::string& comment = "a package");
    void removePackage(const std::string& nameVersion);

    // Where the stand-ins' archives and files are written.
    std::string privateDir() const { return dir.path(); }

    // "<cwd>: <tool> <args>" of each stand-in run so far, oldest first (make also logs its
    // port targets as "<target>: <PKGNAME>").
    std::vector<std::string> commands() const;
    void clearCommands();
    const std::string& logFile() const { return log; }

private:
    TempDir dir;
    std::string log;
    ScopedEnv path;
    ScopedEnv logVar;
    ScopedEnv rubyLib;
    bool hadTz;
    std::string oldTz;
};

}  // namespace testutil

#endif
