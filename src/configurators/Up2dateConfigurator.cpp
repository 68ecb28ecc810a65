#include "Up2dateConfigurator.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <boost/format.hpp>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Opsys.h"
#include "../common/WrittenFile.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../common/fileops.h"
#include "../common/utils.h"
#include "../components/SourceManager.h"
#include "../components/SourceTarnix.h"
#include "../settings/Options.h"

const char* const Up2dateConfigurator::sourcesFile = "/etc/sysconfig/rhn/sources";
const char* const Up2dateConfigurator::backupFile = "/etc/sysconfig/rhn/sources.vnback";
const char* const Up2dateConfigurator::createdMarker = "/etc/sysconfig/rhn/sources.vnnew";
const char* const Up2dateConfigurator::scriptFile = "/tmp/vantrell_up2date_configure.py";

namespace {

const char* const up2dateCommentLines =
    "## This is temporary appended by Vantrell for \n"
    "## specify source of product's packages for up2date.\n";

// Runs under the python of old up2date hosts (2.x) as well as under 3.x: print() with one
// argument, no newer syntax. "dummy-selinux-*" keeps up2date from installing the placeholder
// selinux packages on a dedicated host; inside a container they are wanted.
const char* const scriptText =
    "#!/usr/bin/python -u\n"
    "import sys\n"
    "sys.path.insert(0, \"/usr/share/rhn/\")\n"
    "from up2date_client.config import NetworkConfig\n"
    "\n"
    "args = sys.argv[1:]\n"
    "cfg = NetworkConfig()\n"
    "cfg.load(\"/etc/sysconfig/rhn/up2date\")\n"
    "\n"
    "if cfg.has_key(\"noReplaceConfig\") and cfg[\"noReplaceConfig\"] == 1:\n"
    "    print(\"Notice: turn 'noReplaceConfig' option off\")\n"
    "    cfg[\"noReplaceConfig\"] = 0\n"
    "\n"
    "pattern = \"dummy-selinux-*\"\n"
    "skipList = None\n"
    "if cfg.has_key(\"pkgSkipList\"):\n"
    "    skipList = cfg[\"pkgSkipList\"]\n"
    "if \"skip-dummy-selinux\" in args:\n"
    "    if skipList is None:\n"
    "        skipList = []\n"
    "    elif not isinstance(skipList, list):\n"
    "        if skipList:\n"
    "            skipList = [skipList]\n"
    "        else:\n"
    "            skipList = []\n"
    "    if pattern not in skipList:\n"
    "        skipList.append(pattern)\n"
    "    cfg[\"pkgSkipList\"] = skipList\n"
    "elif skipList is not None:\n"
    "    if isinstance(skipList, list):\n"
    "        if pattern in skipList:\n"
    "            cfg[\"pkgSkipList\"] = [item for item in skipList if item != pattern]\n"
    "    elif skipList == pattern:\n"
    "        cfg[\"pkgSkipList\"] = []\n"
    "\n"
    "if \"debug\" in args:\n"
    "    cfg[\"debug\"] = 2\n"
    "\n"
    "cfg.save()\n";

error fileError(const char* key, const std::string& path, int errnum) {
    return error(4, 1, 1, 2) << WrittenFile::message(key, path, errnum);
}

// The script's fixed name lies in /tmp, where anybody may have put something under it: it is
// made afresh (whatever stood there removed, created exclusively, 0600) and written through a
// descriptor that is checked to be that new file.
void writeScript() {
    const fileops::FileIdentity made = fileops::create_private_file(Up2dateConfigurator::scriptFile);
    WrittenFile script(Up2dateConfigurator::scriptFile, WrittenFile::adopt,
                       fileops::open_private_file_to_write(Up2dateConfigurator::scriptFile, made));
    script.write(scriptText);
    script.close();
}

// Removes the script when the run of it ends, however it ends.
struct ScriptRemoval {
    ~ScriptRemoval() {
        if (::unlink(Up2dateConfigurator::scriptFile) != 0 && errno != ENOENT)
            Log(1) << "Unable to remove " << Up2dateConfigurator::scriptFile << ": " << std::strerror(errno) << "\n";
    }
};

bool present(const char* path) {
    struct stat st;
    return ::lstat(path, &st) == 0;
}

}  // namespace

Up2dateConfigurator::Up2dateConfigurator(const std::string& sourceLocation, SourceManager* sources)
    : sourceLocation(sourceLocation), sourceManager(sources), restored(true) {
    restoreSources();
}

Up2dateConfigurator::~Up2dateConfigurator() {
    if (!restored) restoreQuietly();
}

void Up2dateConfigurator::reconfigureSources() {
    restore();
    doConfigure();
}

void Up2dateConfigurator::restore() {
    restoreSources();
    // Only now: a restore that failed (a failed configuration undoes itself at once) is tried
    // again when the object goes.
    restored = true;
}

Package* Up2dateConfigurator::doGetPackage(const std::string&) { return nullptr; }

std::vector<std::string> Up2dateConfigurator::sourceLines() const {
    const std::string keyword = !sourceLocation.empty() && sourceLocation[0] == '/' ? "dir" : "yum";
    std::vector<std::string> lines;
    for (const std::shared_ptr<Source>& source : sourceManager->sources) {
        const SourceTarnix* product = dynamic_cast<const SourceTarnix*>(source.get());
        if (!product || product->kind == 'u') continue;
        lines.push_back(keyword + " " + product->releaseId + "-" + sourceKindName(product->kind) + "-rpms " +
                        product->location());
        refuseControlCharacters(lines.back(), "the update source");
    }
    return lines;
}

std::string Up2dateConfigurator::scriptCommand() {
    std::string command = std::string("python ") + scriptFile;
    if (Opsys().environment() != "bx") command += " skip-dummy-selinux";
    if (Options::instance().debug) command += " debug";
    return command;
}

void Up2dateConfigurator::doConfigure() {
    try {
        // Refused before anything on the host changes.
        const std::vector<std::string> lines = sourceLines();
        // From here on the destructor undoes whatever got changed.
        restored = false;
        runScript();
        backUpSources();
        std::vector<std::string> missing;
        const bool exists = present(sourcesFile);
        for (const std::string& line : lines)
            if (!exists || !fileHasLine(sourcesFile, line.c_str())) missing.push_back(trim(line));
        appendLines(missing);
    } catch (error& e) {
        e.qualify(0, 0, 0, 0) << Messages::getMessage("err_up2date_configure_failed");
        throw;
    }
}

void Up2dateConfigurator::runScript() {
    ScriptRemoval removal;
    writeScript();
    executeCommand(scriptCommand().c_str(), true, true);
}

void Up2dateConfigurator::backUpSources() {
    if (!present(sourcesFile)) return;
    fileops::copy_file(sourcesFile, backupFile);
    // The restore renames the backup over the file: it must be the file's equal.
    struct stat st;
    if (::stat(sourcesFile, &st) != 0 || ::chown(backupFile, st.st_uid, st.st_gid) != 0 ||
        ::chmod(backupFile, st.st_mode & 07777) != 0)
        throw fileError("err_filewrite1", backupFile, errno);
}

void Up2dateConfigurator::appendLines(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    // Made before the file, so that the restore removes a file this run created even when
    // the run ends halfway.
    if (!present(sourcesFile)) fileops::create_private_file(createdMarker);
    WrittenFile file(sourcesFile, O_APPEND | O_CREAT);
    file.write(std::string("\n") + up2dateCommentLines);
    for (const std::string& line : lines) {
        Log(1) << "add line '" << line << "' to up2date's sources\n";
        file.write(line + "\n");
    }
    file.close();
}

void Up2dateConfigurator::restoreSources() {
    if (present(backupFile)) {
        // One rename: the sources file is never missing, whatever happens meanwhile.
        if (::rename(backupFile, sourcesFile) != 0)
            throw error(4, 1, 1, 2) << (boost::format(Messages::getMessage("err_rename")) % backupFile % sourcesFile %
                                        std::strerror(errno))
                                           .str();
        // A marker beside a backup is stale: the file existed before the run.
        if (present(createdMarker) && ::unlink(createdMarker) != 0) throw fileError("err_rmfile2", createdMarker, errno);
        return;
    }
    if (!present(createdMarker)) return;
    // The file first: a run ended between the two steps leaves the marker for the next one.
    if (::unlink(sourcesFile) != 0 && errno != ENOENT) throw fileError("err_rmfile2", sourcesFile, errno);
    if (::unlink(createdMarker) != 0 && errno != ENOENT) throw fileError("err_rmfile2", createdMarker, errno);
}
