// Putting a ports tree on the host: the system snapshot (downloaded when it is a URL), the
// product's own ports archives merged over it, the date stamp in UPDATING, and cvsup.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/format.hpp>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Regexp.h"
#include "../common/ShellQuote.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../common/fileops.h"
#include "../components/SourceManager.h"
#include "../settings/Downloader.h"
#include "../sources/CurlDownloader.h"
#include "BSDPortsConfigurator.h"
#include "BSDPortsSteps.h"
#include "ScopedDir.h"

using bsdports::progressStep;

namespace {

// deployProductPorts passes this name to lastDoneExpired and touchLastDone; both calls must use
// the same name, or the skip of a recent merge would look at a stamp that is not renewed.
const char* const productPortsStamp = "deployProductPorts";
// A relative name, so the list belongs to the working directory: a run started from elsewhere does
// not find it and merges the product archives again.
const char* const lastUrlsFile = "LAST_PRODUCT_PORTS_URLS_FILE";
// Written by deploySystemPorts and searched for by readExtractedPortsDate, which puts it into a
// regular expression unescaped, so it must stay free of pattern characters.
const char* const dateKey = "VN_EXTRACTED_PORTS_DATE";
const char* const supfile = "/usr/local/etc/supfile";
const char* const tmpPrefix = "tmp_extract_ports_";

// The message must hold exactly one placeholder, since boost::format by default throws when the
// number of arguments does not match.
std::string format1(const char* key, const std::string& a) {
    return (boost::format(Messages::getMessage(key)) % a).str();
}

// The file system library's failures as the program's own.
template <class F>
auto guarded(F f) -> decltype(f()) {
    // Callers such as moveEntries catch only error. Without this conversion a failed rename would
    // pass them by and nothing would be moved back.
    try {
        return f();
    } catch (const std::exception& e) {
        throw error(4, 1, 1, 2) << e.what();
    }
}

void removeTree(const std::string& path) {
    guarded([&] { return fileops::remove_all(path); });
}

void moveTo(const std::string& from, const std::string& to) {
    guarded([&] {
        fileops::rename(from, to);
        return 0;
    });
}

// lstat looks at the name itself, so a symbolic link whose target is gone still counts as present
// and is removed before something is moved to its place. A failing lstat gives false.
bool present(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// A new directory "<dir>/tmp_extract_ports_XXXXXX" (its path, at most 4095 bytes).
std::string makeTemporaryDir(const std::string& dir) {
    std::string pattern = dir + "/" + tmpPrefix + "XXXXXX";
    if (pattern.size() > 4095) pattern.resize(4095);
    // mkdtemp writes the final name over the X characters, so it needs a writable buffer ending in
    // a zero byte.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) {
        // Saved at once, because the message lookup and the logging may change errno.
        const int err = errno;
        Log(1) << Messages::getMessage("err_tmp_portsdir") + ": " + std::strerror(err) + "\n";
        throw error(4, 1, 1, 2) << Messages::getMessage("err_tmp_portsdir");
    }
    return buffer.data();
}

// The archive is there, no directory, and not empty.
void checkArchive(const std::string& archive) {
    if (!fileops::is_file(archive)) throw error(4, 2, 1, 2) << format1("err_no_portbal", archive);
    if (fileops::file_size(archive) == 0) throw error(4, 1, 1, 2) << format1("err_empty_portbal", archive);
}

void untar(const std::string& archive, const std::string& dir) {
    try {
        // The command goes through the shell, hence the quoting of both paths. On failure the same
        // error object travels on with the archive's name added.
        executeCommand(("tar xzf " + shellQuote(archive) + " -C " + shellQuote(dir)).c_str(), false, true);
    } catch (error& e) {
        e.qualify(4, 1, 1, 2) << format1("err_unpack_ports", archive);
        throw;
    }
}

// A symbolic link to a directory has `directory` false, so the merge moves the link as a single
// entry and does not descend into its target.
struct Entry {
    std::string name;
    bool directory;
};

// The entries of `dir` but "." and "..", typed as the listing reports them.
std::vector<Entry> listDir(const std::string& dir) {
    ScopedDir scan(::opendir(dir.c_str()), dir);
    if (!scan.get()) {
        const int err = errno;
        throw error(4, 1, 1, 2) << (boost::format(Messages::getMessage("err_opendir")) % dir % std::strerror(err)).str();
    }
    // The whole listing is collected before it is returned, so callers can move and remove entries
    // without disturbing a running readdir scan.
    std::vector<Entry> entries;
    while (const struct dirent* d = ::readdir(scan.get())) {
        const std::string name = d->d_name;
        if (name == "." || name == "..") continue;
        bool directory = d->d_type == DT_DIR;
        // Some file systems do not report a type in the listing. lstat then decides, and like
        // DT_DIR it does not follow links; if it fails, the entry counts as no directory.
        if (d->d_type == DT_UNKNOWN) {
            struct stat st;
            directory = ::lstat((dir + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back(Entry{name, directory});
    }
    scan.close();
    return entries;
}

// `from`/<name> to `to`/<name> for every name; a failure moves the ones already moved back.
void moveEntries(const std::string& from, const std::string& to, const std::vector<std::string>& names) {
    // Holds only names whose move finished. With a, b and c to move and a failure at b, the list
    // is just a, so a alone goes back.
    std::vector<std::string> moved;
    try {
        for (const std::string& name : names) {
            moveTo(from + "/" + name, to + "/" + name);
            moved.push_back(name);
        }
    } catch (const error&) {
        for (const std::string& name : moved) {
            try {
                moveTo(to + "/" + name, from + "/" + name);
            } catch (const error& e) {
                Log(0) << e.text();
            }
        }
        // The inner handlers have ended by now, so this raises the failure that stopped the
        // forward moves, not one met while moving back.
        throw;
    }
}

// The words of the file concatenated; "" when it is missing or cannot be read.
std::string readWordsOf(const char* path) {
    // With O_NOFOLLOW a symbolic link at this path cannot be opened and gives "", which leads the
    // caller to merge again unless its own list is empty too.
    const int fd = ::open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::string();
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    // Dropping all white space gives the form deployProductPorts compares with: its archive names
    // joined without separators. The lines "a" and "b" become "ab".
    std::istringstream words(text);
    std::string word, joined;
    while (words >> word) joined += word;
    return joined;
}

// All of `text` to the descriptor, which is closed; false on any failure.
bool writeAndClose(int fd, const std::string& text) {
    bool ok = true;
    size_t done = 0;
    // write may take only part of the text. Of 10 bytes with 4 accepted, `done` becomes 4 and the
    // next round offers the remaining 6. An interrupted call is repeated, not counted as a
    // failure.
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    // close can be the first call to report that data did not reach the disk, so its result counts
    // as well.
    if (::close(fd) != 0) ok = false;
    return ok;
}

// The file replaced whole by one holding `text`, through a new file beside it (the working
// directory may be one where others create names). A failure takes the old file away, so a
// list that no longer tells what was merged cannot match, and is only logged.
void replaceWordsFile(const char* path, const std::string& text) {
    std::string temporary = std::string(path) + ".XXXXXX";
    const int fd = ::mkstemp(&temporary[0]);
    // The order matters: the rename happens only after the text was written in full and the file
    // closed, so a reader sees either the old list or the complete new one.
    if (fd >= 0 && writeAndClose(fd, text) && ::rename(temporary.c_str(), path) == 0) return;
    const int err = errno;
    if (fd >= 0) ::unlink(temporary.c_str());
    ::unlink(path);
    Log(1) << std::string("Warning: can't write ") + path + ": " + std::strerror(err) + "\n";
}

// Puts a backslash before each character that sed's replacement text takes specially.
std::string escapeForSed(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // '&' would insert the matched text, '/' would end the replacement in the s/// commands of
        // createSupfile, and a backslash would escape what follows. "/usr" becomes "\/usr".
        if (c == '&' || c == '/' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The value for a sed expression inside the shell's single quotes.
std::string insideQuotes(const std::string& text) {
    std::string out;
    for (const char c : text) {
        // A quote cannot be escaped inside single quotes, so the quoting is closed, an escaped
        // quote added and the quoting opened again: a'b becomes a'\''b.
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out;
}

double since(time_t start, time_t end) { return static_cast<double>(end - start); }

}  // namespace

bool BSDPortsConfigurator::hasPortsMakefile() { return fileops::is_file(portsdir + "/Makefile"); }

std::string BSDPortsConfigurator::readExtractedPortsDate() {
    std::ifstream in(portsdir + "/UPDATING");
    if (!in) return std::string();
    Regexp pattern(std::string("^") + dateKey + ": (.+)$", true);
    // deploySystemPorts appends its stamp at the end of the file, so the loop reads on after a
    // match and the last one wins.
    std::string date, line;
    while (std::getline(in, line))
        if (pattern.matchSub(line)) date = pattern.getMatch(1);
    return date;
}

// A local path is used directly, anything else is downloaded first. A portsdir ending in "/ports"
// then has its contents replaced with the old ones held for a rollback; other trees get the
// archive merged by extractPortsArchive. Only the first way sets system_ports_replaced.
void BSDPortsConfigurator::deploySystemPorts(const std::string& location) {
    if (location.empty()) return;
    // A downloaded archive lives in a private directory that goes on every outcome.
    struct DownloadDir {
        std::string path;
        ~DownloadDir() {
            if (path.empty()) return;
            // The destructor may run while an error is already on its way up, and a second
            // exception leaving it would end the program.
            try {
                fileops::remove_all(path);
            } catch (...) {
                Log(0) << Messages::placeValue("err_rm_tmpdir", path) << "\n";
            }
        }
    } download;
    try {
        std::string local = location;
        if (location[0] != '/') {
            // Split at the last slash: "site/dir/ports.tgz" gives the source "site/dir" and the
            // name "ports.tgz".
            const std::string::size_type slash = location.rfind('/');
            const std::string dir = slash == std::string::npos ? std::string() : location.substr(0, slash);
            const std::string name = slash == std::string::npos ? std::string() : location.substr(slash + 1);
            // The name becomes a file in the private directory; an empty one, "." or ".." would
            // point at a directory instead.
            if (dir.empty() || name.empty() || name == "." || name == "..")
                throw error(2, 1, 1, 1) << Messages::getMessage("err_bad_ports_url");
            char pattern[] = "/tmp/vantrell_ports_XXXXXX";
            if (!::mkdtemp(pattern)) {
                const int err = errno;
                throw error(4, 1, 1, 2) << Messages::getMessage("err_tmp_portsdir") + ": " + std::strerror(err);
            }
            // Recorded before anything else can fail, so the destructor removes the directory even
            // when the download raises.
            download.path = pattern;
            local = download.path + "/" + name;
            std::unique_ptr<Downloader> downloader(CurlDownloader::create(local, name));
            downloader->addSourceUrl(dir);
            Log(0) << Messages::placeValue("download_file", location) << ": ";
            downloader->enableConsoleProgress();
            downloader->download();
        }
        Log(3) << "Extract system ports archive from file " + local + "\n";
        progressStep("deploying_sysports");

        const std::string suffix = "/ports";
        // "/usr/ports" matches and is replaced directly. "/usr/myports" ends in "yports", does not
        // match and takes the merge below.
        if (portsdir.size() >= suffix.size() &&
            portsdir.compare(portsdir.size() - suffix.size(), suffix.size(), suffix) == 0) {
            // The archive's "ports" replaces the tree, which stays as it is until the archive
            // is known to extract. All moves stay on the tree's own file system, which may be
            // a mount point.
            checkArchive(local);
            const time_t start = std::time(nullptr);
            Log(2) << "Ports dir is " + portsdir + ", exract ports archive to it directly\n";
            fileops::create_directory(portsdir);
            ports_extract_dir = makeTemporaryDir(portsdir);
            untar(local, ports_extract_dir);
            const time_t extracted = std::time(nullptr);
            const std::string fresh = ports_extract_dir + "/ports";
            // Checked before the first old entry is moved, so an archive without a ports Makefile
            // leaves the present tree as it was.
            if (!fileops::is_file(fresh + "/Makefile"))
                throw error(1, 1, 1, 3) << format1("err_ports_makefile", portsdir);

            Log(3) << "Remove old ports dir\n";
            const std::string old = ports_extract_dir + "/old";
            guarded([&] { return fileops::create_directory(old); });
            std::vector<std::string> oldNames, newNames;
            // The temporary directory lies inside portsdir and turns up in its listing. It must be
            // left out, as it cannot be moved into its own subdirectory "old".
            const std::string own = fileops::basename(ports_extract_dir);
            for (const Entry& e : listDir(portsdir))
                if (e.name != own) oldNames.push_back(e.name);
            for (const Entry& e : listDir(fresh)) newNames.push_back(e.name);
            // If this fails, moveEntries itself returns what it had moved, so no further undo is
            // needed here.
            moveEntries(portsdir, old, oldNames);
            try {
                // On failure moveEntries first takes the new entries out of portsdir again; only
                // then are the names free for the old entries to return.
                moveEntries(fresh, portsdir, newNames);
            } catch (const error&) {
                try {
                    moveEntries(old, portsdir, oldNames);
                } catch (const error& e) {
                    Log(0) << e.text();
                }
                throw;
            }
            // Set before the old tree is deleted: the new one is in place even if that deletion
            // raises. deployProductPorts relies on the flag to merge again despite a recent stamp.
            system_ports_replaced = true;
            const time_t removing = std::time(nullptr);
            const unsigned long count = guarded([&] { return fileops::remove_all(old); });
            const time_t end = std::time(nullptr);
            std::ostringstream timing;
            timing << "Removing of " << portsdir << " takes " << since(removing, end) << " sec. (" << count
                   << " files removed)\nExtracting of " << local << " takes " << since(start, extracted)
                   << " sec.\n"
                   << since(start, end) << " sec. total.\n";
            Log(3) << timing.str();
        } else {
            extractPortsArchive(local, ports_extract_dir);
        }

        // The date in `sources` describes the build's own archive only, so a tree from another
        // location gets no stamp.
        if (location == ports_archive) {
            const std::string updating = portsdir + "/UPDATING";
            const int fd = ::open(updating.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
            // The leading line break puts the key at the start of a line, where
            // readExtractedPortsDate expects it, even if the file did not end with one.
            // writeAndClose also closes the descriptor.
            if (fd < 0 || !writeAndClose(fd, std::string("\n") + dateKey + ": " + sources->portsDate + "\n"))
                throw error(4, 1, 1, 2) << "Can't write to " + updating;
        }
        Log(0) << Messages::getMessage("process_done") << std::endl;
    } catch (error& e) {
        e.qualify(4, 1, 1, 2) << Messages::getMessage("err_sysports_install");
        throw;
    }
}

void BSDPortsConfigurator::extractPortsArchive(const std::string& archive, std::string& tmpDir) {
    const time_t start = std::time(nullptr);
    checkArchive(archive);
    fileops::create_directory(portsdir);
    // `tmpDir` refers to the caller's variable, so the directory is known there even when
    // unpacking fails.
    tmpDir = makeTemporaryDir(portsdir);
    untar(archive, tmpDir);
    const time_t extracted = std::time(nullptr);

    std::string source;
    try {
        // Depth 2 accepts "ports" at the top of the archive or one directory below it, as in
        // "x/ports".
        source = getCommandOutputLine("find " + shellQuote(tmpDir) + " -maxdepth 2 -name ports -type d", "");
    } catch (const error& e) {
        // Comes first so that a requested termination is not reported as an archive without a
        // ports directory.
        bsdports::passOnTermination();
        Log(2) << "Can't find ports directory in extracted archive: " + e.text();
        throw error(1, 1, 1, 3) << format1("err_unpack_noports", archive);
    }

    // Categories merge entry by entry; each port and each top-level file is replaced whole.
    for (const Entry& entry : listDir(source)) {
        const std::string from = source + "/" + entry.name;
        const std::string to = portsdir + "/" + entry.name;
        if (entry.directory) {
            const std::vector<Entry> inside = listDir(from);
            // An existing category is kept. If the archive brings port x and the tree holds x and
            // y, x is replaced and y stays.
            guarded([&] { return fileops::create_directory(to); });
            for (const Entry& e : inside) {
                // A rename cannot replace a directory that has contents, so the old port has to go
                // first.
                if (present(to + "/" + e.name)) removeTree(to + "/" + e.name);
                moveTo(from + "/" + e.name, to + "/" + e.name);
            }
        } else {
            if (present(to)) removeTree(to);
            moveTo(from, to);
        }
    }

    const time_t end = std::time(nullptr);
    // Looks at the merged tree, not the archive, so a product archive without a top-level Makefile
    // passes when the tree already has one.
    if (!hasPortsMakefile()) throw error(1, 1, 1, 3) << format1("err_ports_makefile", portsdir);
    std::ostringstream timing;
    timing << "Extracting of " << archive << " takes " << since(start, extracted) << " sec.\nMoving extracted dirs to "
           << portsdir << " takes " << since(extracted, end) << " sec.\nTotal time of extracting and moving is "
           << since(start, end) << " sec.\n";
    Log(3) << timing.str();
}

void BSDPortsConfigurator::deployProductPorts() {
    const std::vector<std::string> archives = sources->getDistFiles();
    // No separators, to match what readWordsOf returns. The order of the names counts too: the
    // same archives in another order are merged again.
    std::string joined;
    for (const std::string& name : archives) joined += name;

    // The same archives merged less than an hour ago: each is only extracted for the
    // templates that the later steps read. A tree replaced since has lost them.
    if (!system_ports_replaced && !lastDoneExpired(productPortsStamp, 3600) && readWordsOf(lastUrlsFile) == joined) {
        Log(1) << "skip extract products ports- it was done less than 60 minutes ago\n";
        // The supfile's template may have needed them already.
        if (extracted_product.empty()) extractProductArchives(false);
        return;
    }
    progressStep("deploying_prodports");
    extractProductArchives(true);

    // Reached only after every archive was merged, since a failure raises before this. If the list
    // cannot be written it is removed, and the next run normally merges again in spite of the
    // fresh stamp.
    replaceWordsFile(lastUrlsFile, joined);
    touchLastDone(productPortsStamp);
    Log(0) << Messages::getMessage("process_done") << std::endl;
}

void BSDPortsConfigurator::extractProductArchives(bool merge) {
    for (const std::string& name : sources->getDistFiles()) {
        // A reference into the map, so the fetched path is remembered for later calls. An empty
        // value means not fetched yet; if getFile raises, it stays empty and a later call tries
        // again.
        std::string& local = fetched_distfiles[name];
        if (local.empty()) local = fetcher.getFile(name, "");
        // The slot is added before extraction so that the directory is recorded as soon as it
        // exists. With `merge`, a port found in several archives ends up as the last one has it.
        extracted_product.push_back(std::string());
        try {
            if (merge) {
                extractPortsArchive(local, extracted_product.back());
            } else {
                checkArchive(local);
                extracted_product.back() = makeTemporaryDir(portsdir);
                untar(local, extracted_product.back());
            }
        } catch (error& e) {
            e.qualify(4, 1, 1, 2) << Messages::getMessage("err_prodports_install");
            throw;
        }
    }
}

void BSDPortsConfigurator::createSupfile() {
    // Before the product ports are deployed only their archives hold the template.
    if (extracted_product.empty() && !ports_common_reinstalled) extractProductArchives(false);
    const std::string templ = getTemplatePath("/local/etc/supfile.templ");
    const std::string date = ports_tarball == ports_archive ? sources->portsDate : std::string(".");
    // In the order of the placeholders HOST, PREFIX and DATE in the command below. The prefix is
    // the parent of the tree: "/usr/ports" gives "/usr".
    const std::string values[] = {cvsup_host, fileops::dirname(portsdir), date};
    try {
        std::string expressions[3];
        for (int i = 0; i < 3; ++i) {
            // sed takes a line break as the end of its expression.
            if (values[i].find('\n') != std::string::npos)
                throw error(4, 1, 1, 2) << "A value for the supfile holds a line break";
            // sed's escaping must come first. Done the other way round, it would double the
            // backslash in '\'' and break the shell's quoting.
            expressions[i] = insideQuotes(escapeForSed(values[i]));
        }
        const std::string command = "sed -e 's/@@HOST@@/" + expressions[0] + "/' -e 's/@@PREFIX@@/" + expressions[1] +
                                    "/' -e 's/@@DATE@@/" + expressions[2] + "/' " + shellQuote(templ) + " > " + supfile;
        // The shell opens the output file before sed starts, so the directory must exist by then.
        fileops::create_directory(fileops::dirname(supfile));
        executeCommand(command.c_str(), false, true);
    } catch (error& e) {
        e.qualify(4, 1, 1, 2) << boost::format(Messages::getMessage("err_cvsup_create")) % supfile % templ;
        throw;
    }
}

void BSDPortsConfigurator::runCvsup() {
    progressStep("updating_ports");
    try {
        // Reads the file that createSupfile writes, so that has to run first for the current host
        // and date to apply.
        executeCommand((std::string("cvsup ") + supfile).c_str(), false, true);
    } catch (error& e) {
        e.qualify(4, 1, 1, 2) << Messages::getMessage("err_cvsuping");
        throw;
    }
    Log(0) << Messages::getMessage("process_done") << std::endl;
}
