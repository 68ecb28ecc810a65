#ifndef VN_CONFIGURATORS_UP2DATECONFIGURATOR_H
#define VN_CONFIGURATORS_UP2DATECONFIGURATOR_H

#include <string>
#include <vector>

#include "../common/checked_pointer"
#include "../packages/ConfiguratorBase.h"

class SourceManager;

// up2date on Red Hat Enterprise hosts before release 5 that are registered with the Red Hat
// Network. Configuring runs a generated script that adjusts up2date's own settings, then
// appends one line per product package source to up2date's sources file. restore() (or the
// destructor) returns that file to what it was before the run: the backup renamed back over
// it, or, when the run created it, the file removed. up2date offers no package versions.
class Up2dateConfigurator : public SystemSpecificConfigurator {
public:
    // `sourceLocation`: the update source as the user gave it. Puts back what an interrupted
    // run left in up2date's sources (may raise (4,1,1,2)).
    Up2dateConfigurator(const std::string& sourceLocation, SourceManager* sources);
    // Restores unless restore() ran; a failure is only logged.
    ~Up2dateConfigurator() override;

    // The sources file restored, then configured again for the sources as they are now.
    void reconfigureSources() override;
    void restore() override;

    // The source line of every product package source but the updates, in source order:
    // "dir" for an update source that is an absolute path, else "yum", then
    // " <release>-<kind>-rpms <location>".
    std::vector<std::string> sourceLines() const;
    // The command that runs the configuration script, as it is logged.
    static std::string scriptCommand();

    static const char* const sourcesFile;
    static const char* const backupFile;
    // Stands while the sources file is one that the run created.
    static const char* const createdMarker;
    static const char* const scriptFile;

protected:
    // Always null.
    Package* doGetPackage(const std::string& name) override;
    // The script run, the backup made, the missing lines appended. A failure raises with
    // "err_up2date_configure_failed" as its first line, above the cause.
    void doConfigure() override;

private:
    void runScript();
    void backUpSources();
    void appendLines(const std::vector<std::string>& lines);
    void restoreSources();

    std::string sourceLocation;
    checked_pointer<SourceManager> sourceManager;
    bool restored;
};

#endif
