// portupgrade: a recent enough one on the host, and the pkgtools configuration that points it
// at the product's package directories.
#include "BSDPortsConfigurator.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <vector>

#include <boost/format.hpp>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/ShellQuote.h"
#include "../common/SpaceSeparatedValues.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../common/fileops.h"
#include "../components/SourceManager.h"
#include "../packages/PkgPackage.h"
#include "../packages/Repository.h"
#include "../packages/Version.h"
#include "../settings/Options.h"
#include "BSDPortsSteps.h"

namespace {

const char* const portupgradeNames[] = {"portupgrade", "portupgrade-devel"};
const char* const portupgradePorts[] = {"ports-mgmt/portupgrade", "sysutils/portupgrade"};
// The oldest portupgrade that installs the product's packages, and how the user reads it.
const char* const requiredPortupgrade = "2:2.2.2.0";
const char* const requiredPortupgradeShown = "2.2.2.0";

const char* const pkgDatabase = "/var/db/pkg/pkgdb.db";

const char* const pkgtoolsTemplate = "/local/etc/pkgtools.conf.templ";
const char* const pkgtoolsConf = "/usr/local/etc/pkgtools.conf.quellit";
const char* const pkgtoolsConfTemp = "/usr/local/etc/.pkgtools.conf.quellit.XXXXXX";
const char* const insertMarker = "TARNIX_VANTRELL_INSERT_POINT_FOR_PKG_SITES_ARRAY";
const char* const pkgtoolsConfVariable = "PKGTOOLS_CONF";

// Prints the package sites that the host's pkgtools configuration names, one a line.
const char* const pkgSitesCommand =
    "ruby -e 'require \"pkgtools\"; init_pkgtools_global; load_config(); "
    "$pkg_sites.map { |i| print i; print \"\\n\"}'";

// The host's own package sites, read once per process. The pkgtools library reads the file
// that PKGTOOLS_CONF names, and once this process has set it to its own file, asking again
// would give back the list written before as the host's.
struct HostPkgSites {
    bool read = false;
    std::vector<std::string> sites;
    // What PKGTOOLS_CONF was before this process first set it.
    bool confSet = false;
    bool hadConf = false;
    std::string oldConf;
};

HostPkgSites& hostPkgSitesState() {
    static HostPkgSites state;
    return state;
}

void setEnvironment(bool present, const std::string& value) {
    if (present)
        ::setenv(pkgtoolsConfVariable, value.c_str(), 1);
    else
        ::unsetenv(pkgtoolsConfVariable);
}

const std::vector<std::string>& hostPkgSites() {
    HostPkgSites& state = hostPkgSitesState();
    if (!state.read) {
        // The host's configuration is the one named before this process named its own.
        if (state.confSet) setEnvironment(state.hadConf, state.oldConf);
        state.sites = BSDPortsConfigurator::readPkgSites();
        if (state.confSet) setEnvironment(true, pkgtoolsConf);
        state.read = true;
    }
    return state.sites;
}

void namePkgtoolsConf() {
    HostPkgSites& state = hostPkgSitesState();
    if (!state.confSet) {
        const char* old = std::getenv(pkgtoolsConfVariable);
        state.hadConf = old != nullptr;
        state.oldConf = old ? old : "";
        state.confSet = true;
    }
    setEnvironment(true, pkgtoolsConf);
}

// The tag of a release such as "7.2-RELEASE": its digits before the first '-', each '.' as
// '_' ("7_2"); other characters are skipped.
std::string releaseTag(const std::string& release) {
    std::string tag;
    for (const char c : release) {
        if (c == '-') break;
        if (std::isdigit(static_cast<unsigned char>(c)))
            tag += c;
        else if (c == '.')
            tag += '_';
    }
    return tag;
}

// The text of a ruby single-quoted literal holding `value`: a quote or backslash in a site
// would end the literal early and break the file (or put code into it).
std::string rubyQuoted(const std::string& value) {
    std::string out;
    for (const char c : value) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The same for the format of sprintf, where a '%' of the URL (an escaped character) would be
// taken for a conversion.
std::string rubyFormatQuoted(const std::string& value) {
    std::string out;
    for (const char c : rubyQuoted(value)) {
        if (c == '%') out += '%';
        out += c;
    }
    return out;
}

error pkgtoolsWriteError() { return error(4, 1, 1, 2) << Messages::fill("err_pkgtools_wrt", pkgtoolsConf); }

// A temporary file beside the pkgtools configuration: removed unless it was renamed into place.
class TemporaryConf {
public:
    TemporaryConf() : path(pkgtoolsConfTemp), fd(-1) {
        fd = ::mkostemp(&path[0], O_CLOEXEC);
        if (fd < 0) throw pkgtoolsWriteError();
        // The configuration is no secret: portupgrade runs as any user.
        if (::fchmod(fd, 0644) != 0) {
            const error failure = pkgtoolsWriteError();
            discard();
            throw failure;
        }
    }
    ~TemporaryConf() { discard(); }
    TemporaryConf(const TemporaryConf&) = delete;
    TemporaryConf& operator=(const TemporaryConf&) = delete;

    // Writes `text`, forces it to disk and puts the file in place of the configuration.
    void install(const std::string& text) {
        const char* p = text.data();
        size_t left = text.size();
        while (left > 0) {
            const ssize_t n = ::write(fd, p, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw pkgtoolsWriteError();
            p += n;
            left -= static_cast<size_t>(n);
        }
        const bool synced = ::fsync(fd) == 0;
        const bool closed = ::close(fd) == 0;
        fd = -1;
        if (!synced || !closed || ::rename(path.c_str(), pkgtoolsConf) != 0) throw pkgtoolsWriteError();
        path.clear();
    }

private:
    void discard() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        if (!path.empty()) ::unlink(path.c_str());
        path.clear();
    }

    std::string path;
    int fd;
};

// The lines of the template file, each without its line end.
std::vector<std::string> readTemplate(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0) ::close(fd);
        throw error(4, 1, 1, 2) << Messages::fill("err_pktools_tmpl", path);
    }
    FILE* in = ::fdopen(fd, "r");
    if (!in) {
        ::close(fd);
        throw error(4, 1, 1, 2) << Messages::fill("err_pktools_tmpl", path);
    }
    std::vector<std::string> lines;
    char* line = nullptr;
    size_t capacity = 0;
    ssize_t n;
    while ((n = ::getline(&line, &capacity, in)) >= 0) {
        std::string text(line, static_cast<size_t>(n));
        if (!text.empty() && text.back() == '\n') text.pop_back();
        lines.push_back(text);
    }
    const bool failed = std::ferror(in) != 0;
    std::free(line);
    std::fclose(in);
    if (failed) throw error(4, 1, 1, 2) << Messages::fill("err_pktools_tmpl", path);
    return lines;
}

}  // namespace

bool BSDPortsConfigurator::isPortupgradeInstalled() {
    for (const char* name : portupgradeNames)
        if (repository->getInstalledPackage(internString(name))) return true;
    return false;
}

std::string BSDPortsConfigurator::findPortupgradePort() {
    for (const char* port : portupgradePorts)
        if (fileops::exists(portsdir + "/" + port)) return port;
    throw error(4, 1, 1, 2) << Messages::getMessage("err_pupgr_no_port");
}

void BSDPortsConfigurator::checkPortupgradeVersion() {
    // Looked up first: the repository's own lines must not break the one of the check.
    Package* installed = nullptr;
    for (const char* name : portupgradeNames)
        if (!installed) installed = repository->getInstalledPackage(internString(name));
    Log(2) << "Checking portupgrade version...";
    if (!installed) {
        Log(2) << "not installed" << std::endl;
        return;
    }
    const Version required(requiredPortupgrade);
    if (!(*installed->getVersion() < required)) {
        Log(2) << "version is OK" << std::endl;
        return;
    }
    Log(2) << "need to update" << std::endl;

    const std::string port = findPortupgradePort();
    PkgPackage package("nameless", "0");
    package.setPortDir(portsdir);
    package.setFileName(port);
    package.readInfo();
    if (*package.getVersion() < required)
        throw error(4, 2, 1, 2) << boost::format(Messages::getMessage("err_pupgr_port_old")) %
                                       package.getVersion()->toString() % requiredPortupgradeShown;

    bsdports::noteChange(port);
    executeCommand(("portupgrade -P " + shellQuote(port)).c_str(), true, true);
    removePkgDatabases();
}

void BSDPortsConfigurator::removePkgDatabases() {
    if (fileops::exists(pkgDatabase)) fileops::remove(pkgDatabase);
    const std::string& index = getIndexFileName();
    if (!index.empty() && fileops::exists(index + ".db")) fileops::remove(index + ".db");
}

std::vector<std::string> BSDPortsConfigurator::readPkgSites() {
    try {
        return getCommandOutput(pkgSitesCommand, "");
    } catch (const error&) {
        Log(2) << "Can't read binary package sources from pkgtools.conf" << std::endl;
        return std::vector<std::string>();
    }
}

void BSDPortsConfigurator::preparePkgtoolsConf() {
    Log(3) << "Prepare pkgtools.conf file..." << std::endl;
    const std::string templatePath = getTemplatePath(pkgtoolsTemplate);
    fileops::create_directory(fileops::dirname(pkgtoolsConf));

    std::string release;
    try {
        release = getCommandOutputLine("uname -r", "");
    } catch (error& e) {
        e.qualify(4, 1, 1, 2) << Messages::getMessage("err_sysrelease");
        throw;
    }
    if (releaseTag(release).empty()) throw error(4, 1, 1, 2) << Messages::getMessage("err_sysrelease2");
    // The architecture is asked for as well: a host that cannot tell it is no host to build on.
    try {
        getCommandOutputLine("uname -m", "");
    } catch (error& e) {
        e.qualify(4, 1, 1, 2) << Messages::getMessage("err_sysarch");
        throw;
    }

    const std::vector<std::string> lines = readTemplate(templatePath);
    // The file in use stays whole until the new one is complete: a failure leaves it as it was.
    TemporaryConf target;
    std::string text;
    bool substituted = false;
    for (const std::string& line : lines) {
        if (line.find(insertMarker) == std::string::npos) {
            text += line + "\n";
            continue;
        }
        if (substituted) throw error(1, 1, 1, 3) << Messages::fill("err_pkg_tools_mlt", templatePath);
        substituted = true;
        text += "  PKG_SITES = [\n";
        for (const std::vector<std::string>& urls : {sources->getBuildSourceUrls(), sources->getUpdatesSourceUrls()})
            for (const std::string& url : urls)
                text += "    sprintf('" + rubyFormatQuoted(url) + "/packages/', OS_PLATFORM),\n";
        // A ports tree of the product's own date goes with the product's packages only.
        if (!system_ports_current)
            for (const std::string& site : hostPkgSites()) text += "    '" + rubyQuoted(site) + "',\n";
        const std::string& extra = Options::instance().freebsdPkgSites;
        if (!extra.empty())
            for (const std::string& site : SpaceSeparatedValues(extra)) text += "    '" + rubyQuoted(site) + "',\n";
        text += "  ]\n";
    }
    if (!substituted) throw error(1, 1, 1, 3) << Messages::fill("err_pktools_nosubst", templatePath);

    target.install(text);
    namePkgtoolsConf();
}
