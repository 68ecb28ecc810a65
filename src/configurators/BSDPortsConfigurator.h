#ifndef VN_CONFIGURATORS_BSDPORTSCONFIGURATOR_H
#define VN_CONFIGURATORS_BSDPORTSCONFIGURATOR_H

#include <map>
#include <string>
#include <vector>

#include "../common/checked_pointer"
#include "../packages/ConfiguratorBase.h"
#include "../sources/FileFetcher.h"
#include "PortsSettings.h"

class ComponentManager;
class Repository;
class SourceManager;

// The ports collection and packages of FreeBSD hosts. It decides which ports tree the run
// works with, steers every port build through /etc/make.conf (backed up first and put back
// at the end), keeps the ports indexes current and installs the product's make templates.
//
// Process-wide and never reset: the environment variables MASTER_SITES and
// MASTER_SITE_OVERRIDE (set by tuneMakeConf), the templates root and the index path. The time
// stamps "/tmp/vantrell_last_<name>" outlive the process: a stamped operation that completed
// less than an hour ago is skipped by the next run.
class BSDPortsConfigurator : public SystemSpecificConfigurator {
public:
    // Decides which ports tree the run works with: the ports directory of the host, the ports
    // archive to deploy (which may ask the console user whether an unknown tree may be
    // replaced) and the distfile sites. No /etc/localtime: (4,2,1,2)
    // "err_timezone_not_configured"; a null repository is an internal error.
    BSDPortsConfigurator(Repository* repository, ComponentManager* components, const PortsSettings& settings,
                         SourceManager* sources, const FileFetcher& fetcher);
    // restore() unless it ran; never raises.
    ~BSDPortsConfigurator() override;

    // make.conf and pkgtools.conf made again for the sources as they are now, and every product
    // ports archive extracted into the ports tree once more (each fetched once per process).
    void reconfigureSources() override;
    // Puts make.conf back and removes the run's temporary trees, the package databases and
    // temporary trees that an interrupted run left in the ports directory. Each failure is
    // logged (level 0) and the next item tried; raises nothing.
    void restore() override;

    // PORTSDIR of the environment when not empty, else make's PORTSDIR, else "/usr/ports";
    // without trailing '/'.
    static std::string defaultPortsDir();

    // What the drivers read and change between construction and configure().
    const std::string& getPortsTarball() const { return ports_tarball; }
    void setPortsTarball(const std::string& value) { ports_tarball = value; }
    const std::string& getDistfiles() const { return distfiles; }
    void setDistfiles(const std::string& value) { distfiles = value; }
    const std::string& getCvsupHost() const { return cvsup_host; }
    void setCvsupHost(const std::string& value) { cvsup_host = value; }
    const std::string& getPortsdir() const { return portsdir; }
    void setPortsdir(const std::string& value) { portsdir = value; }

    // The web preferences: a non-empty tarball replaces the held one; cvsup host and distfiles
    // are taken as they are; the ports directory only when the held one does not exist.
    void overrideConfiguration(const PortsSettings& settings);

    // The stamp of `name` is missing, untrustworthy (not a regular file of the effective user)
    // or more than `seconds` old. A failure to look at it raises error() (no text, codes 0).
    static bool lastDoneExpired(const std::string& name, int seconds);
    // The stamp of `name` carries the time now; an untrustworthy one is replaced by a new
    // empty file (mode 0600). Failures raise error() (no text, codes 0).
    static void touchLastDone(const std::string& name);

    // Puts back the backup of /etc/make.conf when there is one. Never raises.
    static void restore_make_conf();
    // Restores, cleans out stale blocks, makes /etc/make.conf include the product's make
    // settings, backs it up and appends the run's download sites; exports MASTER_SITES and
    // MASTER_SITE_OVERRIDE.
    void tuneMakeConf();
    // The product's make.conf template to /usr/local/etc/make.conf.
    void installMakeConfTemplate();
    // Every site of the blank-separated `value` gets "/${DIST_SUBDIR}/" unless it has it.
    static void addDistSubdir(std::string& value);

    // Fetches or rebuilds the system ports index, at most once an hour.
    void updateSystemPortsIndex();
    // indexProductPorts(), then updateBinaryIndexes().
    void updateIndexes();
    // Adds the product ports to the ports index.
    void indexProductPorts();
    // Refreshes the ports index database and the package database; failures are only logged
    // (a termination request passes on).
    static void updateBinaryIndexes();
    // The full path of the ports INDEX file; the last one found in the process, or "".
    const std::string& getIndexFileName();
    // The full path of an existing template file, named by its path below the root of the
    // product's ports archive ("/local/etc/make.conf").
    std::string getTemplatePath(const std::string& path);
    // The product's make include file to /usr/share/mk/tarnix.install.mk.
    void installTarnixInstallMk();

    // The value of the make variable `var` as the ports system gives it: the first output line
    // of "make -V <var> .MAIN" run in `dir` (in "/" when `dir` is empty or does not exist).
    // Any failure is logged (level 2) and gives "", except a termination request, which passes
    // on.
    static std::string getMakeVar(const std::string& dir, const std::string& var);

    // Option settings of ports: port path below the ports tree ("category/port") -> option
    // name -> "on" or "off".
    typedef std::map<std::string, std::map<std::string, std::string>> PortOptions;

    // Writes the options file of every listed port that the ports tree has (others are skipped
    // silently): the port's defaults, overridden by the settings. A port's failure is one
    // level-0 warning and the next port follows; a termination of the run passes on.
    void setPortsOptions(const PortOptions& opts);
    // Adds the default values of the port's OPTIONS (lower-cased) to `options`. A failure is
    // one level-0 warning; a termination of the run passes on.
    static void readDefaultPortOptions(const std::string& dir, std::map<std::string, std::string>& options);

    // An installed "portupgrade" or "portupgrade-devel".
    bool isPortupgradeInstalled();
    // The origin of the portupgrade port in the ports tree; (4,1,1,2) "err_pupgr_no_port".
    std::string findPortupgradePort();
    // Upgrades an installed portupgrade older than 2:2.2.2.0 from its port ("portupgrade -P"),
    // then removes the package databases. A port that is older as well raises (4,2,1,2).
    void checkPortupgradeVersion();
    // Removes the package database and the ports index database when present.
    void removePkgDatabases();
    // The package sites of the host's pkgtools configuration (ruby with the pkgtools library);
    // empty, with a level-2 line, when that fails.
    static std::vector<std::string> readPkgSites();
    // Writes "/usr/local/etc/pkgtools.conf.quellit" from the product's template, with the
    // product's package directories, the host's own sites (read once per process, unless the
    // ports tree is the product's snapshot) and FREEBSD_PKG_SITES, then names it in
    // PKGTOOLS_CONF. The file is replaced whole: a failure leaves the previous one in use.
    void preparePkgtoolsConf();

    // Replaces the ports tree with the archive at `location` (an absolute path or a URL);
    // nothing at all when it is empty. Failures come headed by "err_sysports_install".
    void deploySystemPorts(const std::string& location);
    // Fetches every product ports archive and merges it into the ports tree, unless the same
    // list was merged less than an hour ago; then each is only extracted for its templates.
    void deployProductPorts();
    // Extracts the archive into a new temporary directory below the ports directory (stored in
    // `tmpDir` as soon as it exists) and merges its "ports" directory into the ports tree:
    // categories entry by entry, ports and top-level files replaced whole.
    void extractPortsArchive(const std::string& archive, std::string& tmpDir);
    // The date last stamped into <portsdir>/UPDATING by a deployment of the build's archive;
    // "" when none.
    std::string readExtractedPortsDate();
    // <portsdir>/Makefile exists and is not a directory.
    bool hasPortsMakefile();
    // /usr/local/etc/supfile from the product's template, for cvsup_host.
    void createSupfile();
    // cvsup with that supfile.
    void runCvsup();

    // Removes each listed package that is installed ("pkg_delete"); failures are warnings.
    void removePackages(const std::vector<std::string>& names);
    // Installs the port ("category/name"), from the product's binary package when one is
    // newer than the installed one, else from source. A failed source build raises with the
    // line "Can't install  port '<port>'"; a termination of the run passes on at once.
    void installPort(const std::string& port);
    // "make <target>" in the port's directory when it exists; a failing make is a warning.
    void makePortTarget(const std::string& port, const std::string& target);
    // "make clean" over the product's port category. Never raises: a failure is logged.
    void cleanProductPorts();
    // Deinstalls and installs the product's common ports package again (when its port exists)
    // and from then on takes templates from its installed copies.
    void reinstallPortsCommon();
    // Makes the system use the perl installed from ports, when the ports' switch is there.
    void usePortPerl();

    static const char* const makeConf;
    static const char* const makeConfBackup;
    static const char* const makeConfNew;

protected:
    // Null for a name without '/'; else the port's package (type 'u') as its Makefile says.
    Package* doGetPackage(const std::string& name) override;
    void doConfigure() override;
    // Cleans the product ports, then removes the conflicting packages and runs the product's
    // preparation in the base component's port.
    void doBeforeInstall() override;
    // Each product ports archive (fetched once per process) extracted into a new temporary
    // directory of `extracted_product` and, with `merge`, merged into the ports tree. Without,
    // only the templates are read from there (the product ports are not deployed (yet)).
    // Failures come headed by "err_prodports_install".
    void extractProductArchives(bool merge);

    checked_pointer<Repository> repository;
    std::string ports_tarball;  // ports archive (URL or path) to deploy; "" leaves the tree alone
    std::string distfiles;      // MASTER_SITE_OVERRIDE: blank-separated distfile sites
    std::string cvsup_host;     // "" means no cvsup
    std::string portsdir;       // the ports tree, without a trailing '/'
    std::string ports_archive;  // the build's own ports archive as the sources recorded it
    std::string ports_extract_dir;  // temporary directory of the system ports extraction
    std::vector<std::string> extracted_product;  // where product ports archives were extracted
    std::map<std::string, std::string> fetched_distfiles;  // archive path -> local file
    bool ports_common_reinstalled;
    bool system_ports_replaced;  // this configurator put a whole new tree in place
    bool system_ports_current;  // the ports tree carries the build's ports date
    checked_pointer<ComponentManager> components;
    checked_pointer<SourceManager> sources;
    FileFetcher fetcher;
    bool restored;  // restore() ran
};

#endif
