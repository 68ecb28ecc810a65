#include "DebianAPTConfigurator.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <set>
#include <sstream>
#include <vector>

#include <boost/format.hpp>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Opsys.h"
#include "../common/PackageToolLock.h"
#include "../common/Regexp.h"
#include "../common/RunChanges.h"
#include "../common/ShellQuote.h"
#include "../common/SkippableRefresh.h"
#include "../common/SystemCmd.h"
#include "../common/WrittenFile.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../common/fileops.h"
#include "../common/readLine.h"
#include "../common/utils.h"
#include "../components/SourceManager.h"
#include "../packages/DebPackage.h"
#include "../settings/Downloader.h"
#include "../settings/SourceUrl.h"

const char* const DebianAPTConfigurator::sourcesList = "/etc/apt/sources.list";
const char* const DebianAPTConfigurator::sourcesListBackup = "/etc/apt/sources.list.vn_back";
const char* const DebianAPTConfigurator::sourcesListDir = "/etc/apt/sources.list.d";
const char* const DebianAPTConfigurator::listFile = "/etc/apt/sources.list.d/50ql_vantrell.list";

namespace {

const int lineNoAptData = 140;
// Set when the last refresh did not run: another process held the lists' lock past the run's
// bound.
bool listsHeldPastBound = false;

// The comment lines above the source lines; the first one ends with a blank.
const char* const commentLines =
    "## This is temporary appended by Vantrell for \n"
    "## specify source of product's packages for APT.\n";

std::string formatted(const char* key, const std::string& value) {
    return (boost::format(Messages::getMessage(key)) % value).str();
}

std::string fileMessage(const char* key, const std::string& path, int e) { return WrittenFile::message(key, path, e); }

// The digits at the start of `text`.
std::string leadingNumber(const std::string& text) {
    size_t n = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
    return text.substr(0, n);
}

// Whether a release of APT's sources ("v=" up to the last comma of a policy line) is the
// host's. Debian 7 and later: the point releases move on in the archive while the host keeps
// the version it was installed with, so only the major numbers count. Elsewhere the release
// begins with the host's major.minor.
bool isHostRelease(const std::string& listed, const Opsys& os, const std::string& release) {
    const std::string hostMajor = leadingNumber(os.version());
    if (os.os_vendor() == "Debian" && !hostMajor.empty() && std::stoul(hostMajor.substr(0, 9)) >= 7)
        return leadingNumber(listed) == hostMajor;
    return listed.compare(0, release.size(), release) == 0;
}

// The section ("c=" field) among the comma-separated fields of `fields`; "" without one.
std::string sectionOf(const std::string& fields) {
    size_t start = 0;
    while (start <= fields.size()) {
        size_t end = fields.find(',', start);
        if (end == std::string::npos) end = fields.size();
        if (fields.compare(start, 2, "c=") == 0) return fields.substr(start + 2, end - start - 2);
        start = end + 1;
    }
    return "";
}

}  // namespace

DebianAPTConfigurator::DebianAPTConfigurator(const std::string& sourceLocation, ComponentManager&,
                                             SourceManager& sources)
    : cdrom_in_sources(false),
      sourceManager(sources),
      sourceLocation(sourceLocation),
      sources_list_changed(false),
      apt_conf_d_used(false),
      restored(false) {}

DebianAPTConfigurator::~DebianAPTConfigurator() {
    if (!restored) restoreQuietly();
}

void DebianAPTConfigurator::doConfigure() {
    setHttpProxyVariable();
    writeSourceLines();
    refreshSources();
    checkSourceForCurrentRelease();
}

void DebianAPTConfigurator::reconfigureSources() {
    restoreSourcesList();
    writeSourceLines();
    refreshSources();
}

void DebianAPTConfigurator::refreshSources() {
    std::string output;
    problems.clear();
    runUpdate(true, &output);
    problems = problemsOfSources(output, written);
}

void DebianAPTConfigurator::explain(error& e, const std::vector<std::string>& aptSaid) const {
    // The oldest line is printed last: each one pushed to the front follows the one before.
    // What apt said of the failure itself comes first: the refresh's words only name what may
    // have led to it.
    if (!aptSaid.empty()) {
        e.lines.push_front(Messages::getMessage("err_apt_get_reported"));
        for (const std::string& line : aptSaid) e.lines.push_front(line);
    }
    if (problems.empty()) return;
    e.lines.push_front("apt-get update reported:");
    for (const std::string& line : problems) e.lines.push_front(line);
}

std::vector<std::string> DebianAPTConfigurator::problemsOfSources(const std::string& output,
                                                                   const std::vector<std::string>& sourceLines) {
    // Each source as apt names it in its messages: the URI without its scheme, the slashes
    // after it and a closing slash ("file:///srv/m/" is "file:/srv/m" there).
    std::vector<std::string> names;
    for (const std::string& line : sourceLines) {
        std::istringstream words(line);
        std::string word;
        words >> word;  // "deb"
        while (words >> word && word[0] == '[')
            while (word.back() != ']' && words >> word) {
            }
        const size_t colon = word.find(':');
        if (colon == std::string::npos) continue;
        size_t start = colon + 1;
        while (start < word.size() && word[start] == '/') ++start;
        std::string name = word.substr(start);
        while (!name.empty() && name.back() == '/') name.pop_back();
        if (!name.empty()) names.push_back(name);
    }
    Regexp namesASource("[a-z][a-z0-9+.-]*:/", false);
    std::vector<std::string> found;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, 3, "W: ") != 0 && line.compare(0, 3, "E: ") != 0) continue;
        bool ours = !namesASource.match(line);
        for (const std::string& name : names)
            if (line.find(name) != std::string::npos) ours = true;
        if (ours && std::find(found.begin(), found.end(), line) == found.end()) found.push_back(line);
    }
    return found;
}

void DebianAPTConfigurator::restore() {
    if (restored) return;
    restored = true;
    Log(3) << "~DebianAPTConfigurator: apt_conf_d_used=" << (apt_conf_d_used ? "true" : "false") << "\n";
    if (apt_conf_d_used) {
        // The list file is APT's only change; the next update of the index forgets its lines.
        if (fileops::exists(listFile)) fileops::remove(listFile);
        apt_conf_d_used = false;
    } else if (sources_list_changed) {
        restoreSourcesList();
        // The sources are whole again; the lists may wait for the next update when a stopped
        // run is asked again to end.
        const SkippableRefresh refresh;
        try {
            aptGetUpdate(false);
        } catch (const error&) {
            // The sources are whole again either way: a refresh that another process's update
            // held back past the bound is that update's, or the next one's.
            if (!refresh.skipped() && !listsHeldPastBound) throw;
            Log(0) << Messages::getMessage("package_lists_left_to_next_update") << "\n";
        }
    }
}

void DebianAPTConfigurator::setHttpProxyVariable() {
    const Downloader::Proxy& proxy = Downloader::proxy;
    if (proxy.host.empty()) return;
    std::string value = "http://";
    if (!proxy.user.empty()) value += percentEncoded(proxy.user) + ":" + percentEncoded(proxy.password) + "@";
    value += proxy.host + ":" + std::to_string(proxy.port);
    if (::setenv("http_proxy", value.c_str(), 1) != 0) Log(0) << Messages::getMessage("err_set_proxyvar") << "\n";
}

void DebianAPTConfigurator::restoreSourcesList() {
    if (!fileops::exists(sourcesListBackup)) return;
    // One rename: sources.list is never missing, whatever happens meanwhile.
    fileops::rename(sourcesListBackup, sourcesList);
    sources_list_changed = false;
}

void DebianAPTConfigurator::writeSourceLines() {
    restoreSourcesList();

    std::vector<std::string> lines;
    for (const SourceManager::AptSource& record : sourceManager.getAptSources())
        lines.push_back(getSourceLine(record.aptRepository, record.aptSource, record.baseDir));
    written = lines;
    restored = false;

    if (fileops::exists(sourcesList)) {
        sources_list_changed = false;
        std::vector<std::string> missing;
        for (const std::string& line : lines)
            if (!fileHasLine(sourcesList, line.c_str())) missing.push_back(trim(line));
        if (missing.empty()) {
            Log(1) << "all source lines is already in source list, sources.list is not modified\n";
            return;
        }
        try {
            if (fileops::exists(sourcesListBackup)) fileops::remove(sourcesListBackup);
            fileops::copy_file(sourcesList, sourcesListBackup);
            // The restore renames the backup over the file: it must be the file's equal, owner
            // and group (before the mode, which a change of owner may clear bits of) included.
            struct stat st;
            if (::stat(sourcesList, &st) != 0 || ::chown(sourcesListBackup, st.st_uid, st.st_gid) != 0 ||
                ::chmod(sourcesListBackup, st.st_mode & 07777) != 0)
                throw error(4, 1, 1, 2) << fileMessage("err_filewrite1", sourcesListBackup, errno);
        } catch (error& e) {
            e.qualify(4, 1, 1, 2) << formatted("err_srclist_backup", sourcesList);
            throw;
        }
        // From here on a partial append is undone by the restore.
        sources_list_changed = true;

        WrittenFile file(sourcesList, O_APPEND);
        file.write(std::string("\n") + commentLines);
        for (const std::string& line : missing) {
            Log(1) << "add line '" << line << "' to source.list\n";
            file.write(line + "\n");
        }
        file.close();
        return;
    }

    if (!fileops::is_directory(sourcesListDir)) throw error(0, 0, 0, 0) << "Can't configure APT sources";
    // Set before the file is opened, so that whatever got written is removed again.
    apt_conf_d_used = true;
    WrittenFile file(listFile, O_CREAT | O_TRUNC);
    file.write(commentLines);
    for (const std::string& line : lines) {
        Log(1) << "add line '" << line << "' to source list\n";
        file.write(line + "\n");
    }
    file.close();
}

std::string DebianAPTConfigurator::getSourceLine(const std::string& aptRepository, const std::string& aptSource,
                                                 const std::string& baseDir) const {
    refuseControlCharacters(aptSource, "apt_source");
    refuseControlCharacters(aptRepository, "apt_repository");
    refuseControlCharacters(sourceLocation, "the update source");
    refuseControlCharacters(baseDir, "the update source");
    std::string line;
    if (!aptSource.empty()) {
        line = "deb ";
        if (isAbsolutePath(sourceLocation)) line += "file://";
        std::string dir = urlDirname(sourceLocation);
        Log(3) << "DEBUG: getSourceLine: src 1 = " << dir << "\n";
        if (!urlBasename(sourceLocation).empty()) {
            // The location names a file (a product list): the description's path below the
            // update source root starts with the directory after the first '/' of apt_source;
            // the location is cut back to where that directory begins. Without a '/' there is
            // nothing to cut back to.
            const size_t slash = aptSource.find('/');
            if (slash != std::string::npos) {
                const size_t blank = aptSource.find(' ');
                const size_t end = (blank == std::string::npos || blank < slash) ? aptSource.size() : blank;
                const std::string stopBefore = aptSource.substr(slash + 1, end - slash - 1);
                Log(3) << "DEBUG: getSourceLine: variable stop_before=" << stopBefore << "\n";
                const size_t at = stopBefore.empty() ? std::string::npos : dir.find(stopBefore);
                if (at != std::string::npos) dir.erase(at);
            }
        }
        line += dir;
        if (!baseDir.empty()) line += baseDir + "/";
        line += aptSource;
    } else {
        if (aptRepository.empty()) throw internalError("DebianAPTConfigurator", lineNoAptData);
        Log(2) << "Warning: deprecated attribute from config used: apt_repository\n";
        const std::string dist = Opsys().os_vendor() == "Ubuntu" ? "ubuntu" : "debian";
        if (isAbsolutePath(sourceLocation)) {
            line = "deb file://" + sourceLocation.substr(0, sourceLocation.rfind('/')) + "/" + dist + " " +
                   aptRepository + "/";
        } else {
            std::string location = sourceLocation;
            fileops::ensure_trailing(location, '/');
            line = "deb " + location + dist + " " + aptRepository + "/";
        }
    }
    Log(2) << "Calculated source line is '" << line << "'\n";
    return line;
}

void DebianAPTConfigurator::aptGetUpdate(bool echo) { runUpdate(echo, nullptr); }

void DebianAPTConfigurator::runUpdate(bool echo, std::string* output) {
    Log(0) << Messages::getMessage("process_apt_get_update") << "\n";
    // Another apt-get update (apt's daily one, an administrator's on a hanging mirror, one a
    // killed run left) holds the lists' lock while it works: this one would fail on it at once,
    // and so would everything the run asks of the lists after it. Past the run's bound the run
    // ends here; its list file goes on the way out, so the end names only what the run changed
    // before (RunChanges).
    const std::string holder = waitForPackageToolLock({"/var/lib/apt/lists/lock"}, "package_lists_locked");
    listsHeldPastBound = !holder.empty();
    if (listsHeldPastBound) throw RunChanges::pastBound(HostWork::Kind::packageTool, holder, RunChanges::Form::run);
    int status = 0;
    // Under way, it may change the lists whatever it then gives: an end past the bound from
    // now on names the refresh.
    RunChanges::note(RunChanges::Change::packageLists, {"apt-get update"});
    try {
        status = executeCommand("apt-get update", echo, false, output);
    } catch (error& e) {
        e.qualify(4, 1, 1, 2) << Messages::getMessage("err_aptget_update_exec");
        throw;
    }
    if (status != 0) Log(0) << "Warning: there are errors in 'apt-get update'\n";
}

void DebianAPTConfigurator::checkSourceForCurrentRelease() {
    const Opsys os;
    const std::string release = majorMinor(os.version());
    Log(3) << "DEBUG: checkSourceForCurrentRelease: find source for OS release " << os.version()
           << " (search for match without patch level- " << release << ")\n";

    bool found = false;
    std::set<std::string> sections;
    {
        SystemCmd policy("apt-cache policy", SystemCmd::read_mode, false);
        Regexp releaseLine("release.+v=(.+),(.*)", true);
        std::string line;
        while (readLine(policy.fp, line, 4095) != LineRead::end) {
            if (!cdrom_in_sources && line.find("cdrom://") != std::string::npos) cdrom_in_sources = true;
            if (!releaseLine.matchSub(line)) continue;
            const std::string listed = releaseLine.getMatch(1);
            Log(3) << "DEBUG: checkSourceForCurrentRelease: " << listed << "\n";
            if (isHostRelease(listed, os, release)) found = true;
            // The section field stood last on older apt; current apt puts "b=<arch>" after it.
            std::string section = sectionOf(listed);
            if (section.empty()) section = sectionOf(releaseLine.getMatch(2));
            if (!section.empty()) {
                Log(3) << "DEBUG: checkSourceForCurrentRelease: add found section '" << section << "' \n";
                sections.insert(section);
            }
        }
    }

    if (!found) {
        error e(0, 0, 0, 0);
        e << "Not found source for system packages (release " << os.version()
          << ") in APT software sources configuration";
        explain(e);
        throw e;
    }
    std::vector<const char*> expected;
    if (os.os_vendor() == "Ubuntu") expected = {"universe", "multiverse"};
    if (os.os_vendor() == "Debian") expected = {"contrib", "non-free"};
    for (const char* section : expected)
        if (!sections.count(section)) Log(0) << "Warning: not connected '" << section << "' repository section\n";
}

Package* DebianAPTConfigurator::doGetPackage(const std::string& name) {
    ::setenv("LC_ALL", "C", 1);
    ::setenv("LANG", "C", 1);
    std::vector<std::string> lines;
    try {
        lines = getCommandOutput("apt-cache policy", shellQuote(name) + " 2>/dev/null");
    } catch (const error&) {
        throw error(4, 1, 1, 2) << formatted("err_deb_info_apt_cache", name);
    }
    Regexp candidateLine("Candidate: (.+)", true);
    std::string candidate;
    for (const std::string& line : lines) {
        if (!candidateLine.matchSub(line)) continue;
        candidate = candidateLine.getMatch(1);
        break;
    }
    if (candidate.empty() || candidate == "(none)") {
        Log(2) << "Package " << name << " not found in apt-cache\n";
        return nullptr;
    }
    DebPackage* pkg = new DebPackage(name, candidate);
    pkg->setFileName("package_from_apt_cache");
    pkg->setType('u');
    Log(2) << "Package " << name << " with version '" << candidate << "' is available from apt\n";
    return pkg;
}
