#ifndef VN_CONFIGURATORS_DEBIANAPTCONFIGURATOR_H
#define VN_CONFIGURATORS_DEBIANAPTCONFIGURATOR_H

#include <string>
#include <vector>

#include "../packages/ConfiguratorBase.h"

class ComponentManager;
class SourceManager;
class error;

// APT on Debian and Ubuntu hosts. Makes the run's distribution sources known to APT as "deb"
// lines (appended to /etc/apt/sources.list after a backup of it, or, where that file does not
// exist, written into a list file of its own), updates APT's index, checks that APT also
// serves the host's own release, and asks "apt-cache policy" for packages. restore() (or the
// destructor) puts sources.list back from its backup and updates APT again, or deletes the
// list file.
//
// Process-wide and never reset: "http_proxy" (set by the configuration) and LC_ALL=LANG=C
// (set by the first package query), so every later child process sees them.
class DebianAPTConfigurator : public SystemSpecificConfigurator {
public:
    // `sourceLocation`: the update source as the user gave it (a URL or an absolute path,
    // possibly naming a file). The component manager is not kept; the source manager must
    // outlive the configurator. Nothing on the host is touched here.
    DebianAPTConfigurator(const std::string& sourceLocation, ComponentManager& components, SourceManager& sources);
    ~DebianAPTConfigurator() override;

    // sources.list back from its backup, the lines written anew, APT's index updated.
    void reconfigureSources() override;
    // Once: the log line, then the list file deleted (list-file mode), or sources.list
    // restored and APT updated without echo (append mode, when lines were appended).
    void restore() override;

    // The "deb" line of one source record; changes nothing.
    std::string getSourceLine(const std::string& aptRepository, const std::string& aptSource,
                              const std::string& baseDir) const;
    // Raises (0,0,0,0) when no release line of "apt-cache policy" is the host's release;
    // warns of sections the host's distribution normally has that APT lacks.
    void checkSourceForCurrentRelease();
    // "apt-get update"; a non-zero status is only warned of.
    void aptGetUpdate(bool echo);
    // What apt said of the sources when it last refreshed them for the run: its warnings and
    // errors ("W: ", "E: " lines) that name one of the product's sources or no source at all
    // (a full disk), in apt's order. Lines about the host's other sources are left out.
    const std::vector<std::string>& sourceProblems() const { return problems; }
    // Adds `aptSaid` (apt's own words of the failure of `e`, its "E: " lines), then
    // sourceProblems(), each under a line that says where they come from, after the text of `e`:
    // the failure is named in apt's words wherever the error is shown, and so is a cause of it
    // that the refresh of the sources reported.
    void explain(error& e, const std::vector<std::string>& aptSaid = std::vector<std::string>()) const;
    // The warning and error lines of `output` (what "apt-get update" wrote) that name one of
    // the sources of `sourceLines` ("deb" lines) or no source.
    static std::vector<std::string> problemsOfSources(const std::string& output,
                                                      const std::vector<std::string>& sourceLines);
    // "http_proxy" from the downloader's proxy, when it has a host.
    void setHttpProxyVariable();
    // The backup put back over sources.list, when there is one.
    void restoreSourcesList();
    // One line per distribution source of the run, appended or in the list file.
    void writeSourceLines();

    // A line of "apt-cache policy" named a CD or DVD source; stays set.
    bool cdrom_in_sources;

    static const char* const sourcesList;
    static const char* const sourcesListBackup;
    static const char* const sourcesListDir;
    static const char* const listFile;

protected:
    Package* doGetPackage(const std::string& name) override;
    void doConfigure() override;

private:
    SourceManager& sourceManager;
    std::string sourceLocation;
    // Lines were appended to sources.list and its backup exists.
    bool sources_list_changed;
    // The lines went into the list file.
    bool apt_conf_d_used;
    // restore() ran since the last change.
    bool restored;
    // The lines written by the last writeSourceLines().
    std::vector<std::string> written;
    std::vector<std::string> problems;

    // The refresh that makes the written lines known to APT, keeping what apt said of them.
    void refreshSources();
    void runUpdate(bool echo, std::string* output);
};

#endif
