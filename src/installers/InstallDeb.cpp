#include "InstallDeb.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>

#include "OwedSetUpRecord.h"
#include "PackageGate.h"
#include "PackageTools.h"
#include "../catalogue/Build.h"
#include "../catalogue/ProductsProgress.h"
#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Progress.h"
#include "../common/Regexp.h"
#include "../common/ShellQuote.h"
#include "../common/SystemCmd.h"
#include "../common/TerminationState.h"
#include "../common/error.h"
#include "../common/exec_cmd.h"
#include "../common/fileops.h"
#include "../common/utils.h"
#include "../components/ComponentManager.h"
#include "../components/VnComponent.h"
#include "../configurators/DebianAPTConfigurator.h"
#include "../packages/Dependency.h"
#include "../packages/Package.h"
#include "../packages/Repository.h"
#include "../packages/Version.h"
#include "../settings/Options.h"

namespace {

// Names of this file and its lines in internal errors; they stay fixed from build to build.
const char* const installDebSourceName = "InstallDeb";
const int lineListNotEmpty = 80;

const char* const aptGetPath = "/usr/bin/apt-get";
const char* const answersFile = "/tmp/vantrell3_debconf_answ";

// Answers to dpkg's configuration file questions, and sources taken as they are configured.
#define VN_APT_OPTIONS \
    "-o Dpkg::options::=--force-confdef -o Dpkg::options::=--force-confold " \
    "-o APT::Get::AllowUnauthenticated=true "

// "--list-cleanup" is left out: it only ever applied to "apt-get update", and apt refuses it
// with "install".
const char* const aptGetBase =
    "DEBIAN_FRONTEND=noninteractive LANG=C apt-get --assume-yes --show-upgraded --purge --no-reinstall " VN_APT_OPTIONS;

// dpkg finishing what a stopped run left, in the install command's environment and with its
// answers to configuration file questions.
const char* const dpkgConfigurePending =
    "DEBIAN_FRONTEND=noninteractive LANG=C dpkg --force-confdef --force-confold --configure -a";

// Reinstalls what a stopped dpkg left marked for it, with the install command's answers to
// configuration file questions. "--reinstall" alone: the base's "--no-reinstall" would undo it.
// "--no-remove": the completion puts back what was being installed and takes nothing away.
const char* const aptReinstall =
    "DEBIAN_FRONTEND=noninteractive LANG=C apt-get --assume-yes --reinstall --no-remove " VN_APT_OPTIONS "install";

// Fetches archives of the package sources into a directory of its own under apt's archives
// (apt's own fetching user cannot write there: the fetch runs as root) and unpacks them with
// dpkg over what is left unpacked or half configured, answering configuration file questions as
// the install command does; the directory goes whatever the end. The package words go between
// the two parts.
const char* const fetchAndUnpack =
    "dir=$(mktemp -d /var/cache/apt/archives/vantrell.XXXXXX) || exit 1; cd \"$dir\" && "
    "DEBIAN_FRONTEND=noninteractive LANG=C apt-get --assume-yes -o APT::Sandbox::User=root " VN_APT_OPTIONS
    "download";
const char* const unpackFetched =
    " && DEBIAN_FRONTEND=noninteractive LANG=C dpkg --force-confdef --force-confold --unpack ./*.deb; "
    "status=$?; cd / && rm -rf \"$dir\"; exit $status";
#undef VN_APT_OPTIONS

// A plan line of the simulation: action, name, and the version that the line is about.
const char* const planLine = "(Inst|Conf|Remv|Purg) ([a-z0-9+.-]+) \\(([A-Za-z0-9.+:~-]+) .+\\)";
// apt writes a removal with the installed version in brackets, without a parenthesis.
const char* const removalLine = "(Remv|Purg) ([a-z0-9+.-]+) \\[([A-Za-z0-9.+:~-]+)\\]";

// The licence questions of these runtime packages would stop a non-interactive run: those of
// `list`, in its order.
std::vector<std::string> javaPackagesOf(const cpkgs_t& list) {
    std::vector<std::string> names;
    for (const Package* p : list) {
        const std::string name = p->getName();
        if (name == "j2re1.4" || name == "j2sdk1.4" || name == "sun-java6-jdk" || name == "sun-java6-jre")
            names.push_back(name);
    }
    return names;
}

error answersFileError(int reason) {
    error e(4, 1, 1, 3);
    e << answersFile << ": " << std::strerror(reason);
    e.qualify(0, 0, 0, 0) << Messages::getMessage("err_deb_options");
    return e;
}

// Writes the answers into the fixed name in /tmp, made afresh as a file of ours: nothing that
// stood there, nor a link planted meanwhile, is written through.
void writeAnswers() {
    static const char answers[] =
        "j2re1.4 j2re1.4/license boolean true\n"
        "j2sdk1.4 j2sdk1.4/license boolean true\n"
        "sun-java5-jre shared/accepted-sun-dlj-v1-1 boolean true\n"
        "\n";
    fileops::FileIdentity made;
    try {
        made = fileops::create_private_file(answersFile);
    } catch (error& e) {
        e.qualify(4, 1, 1, 3) << Messages::getMessage("err_deb_options");
        throw;
    }
    const int fd = fileops::open_private_file_to_write(answersFile, made);
    if (fd < 0) throw answersFileError(errno);
    size_t done = 0;
    const size_t size = sizeof answers - 1;
    while (done < size) {
        const ssize_t n = ::write(fd, answers + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int e = n < 0 ? errno : EIO;
            ::close(fd);
            throw answersFileError(e);
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) throw answersFileError(errno);
}

using Step = PackageGate::Step;

// The answers for the packages `answered` go into debconf's database, which a maintainer script
// at work holds: they wait as the package step's command does, through the gate (PackageGate.h),
// noted as a change of those packages; after a wait that found work, `completeLeftWork` first.
void setJavaDebconfSelections(const std::vector<std::string>& answered, const std::function<void()>& completeLeftWork) {
    const int status = PackageGate::run(PackageGate::Tool::dpkg, Step::packages, answered, [] {
        Log(1) << "Need to install java, set default selections for j2re1.4 and j2sdk1.4" << std::endl;
        // The file goes on every outcome: left behind it would be taken for ours by the next run.
        struct RemoveAnswers {
            ~RemoveAnswers() { ::unlink(answersFile); }
        } removeAnswers;
        writeAnswers();
        try {
            return executeCommand((std::string("debconf-set-selections ") + answersFile).c_str(), false, false);
        } catch (error& e) {
            if (isTerminated()) throw;
            e.qualify(4, 1, 1, 2) << Messages::getMessage("err_debconf_exec");
            throw;
        }
    }, completeLeftWork);
    if (status != 0) throw error(4, 1, 1, 3) << Messages::getMessage("err_deb_options");
}

// Runs an installing command over the packages `names` through the gate (PackageGate.h), with
// its output in the log as the user sees it (and in `output` where given); a command that cannot
// run or fails ends the installation, and so does what still works past the run's bound, the
// command not run. After a wait that found work, `completeLeftWork` (where given) comes first.
void runInstallCommand(const std::string& command, Step step, const std::set<std::string>& names,
                       std::string* output = nullptr, const std::function<void()>& completeLeftWork = nullptr) {
    const int status = PackageGate::run(
        PackageGate::Tool::dpkg, step, std::vector<std::string>(names.begin(), names.end()),
        [&] {
            try {
                return executeCommand(command.c_str(), true, false, packagetools::toolPolicy(), output);
            } catch (error& e) {
                e.qualify(4, 1, 2, 2) << Messages::getMessage("err_deb_inst_exec");
                throw;
            }
        },
        completeLeftWork);
    if (status != 0) throw error(6, 1, 3, 3) << Messages::getMessage("err_debinstall");
}

// A package that a stopped dpkg left marked to be reinstalled ("reinstreq") or half installed,
// with the version dpkg was putting in place.
struct LeftHalfDone {
    std::string name;
    std::string version;
    // The administrator's selection is "install" (not "deinstall" or "purge": a removal was cut
    // short, nor "hold"), or the run's package step is to install it (wantedBy).
    bool wanted;
    bool reinstallRequired;
    // Unpacked or half configured, of a package the run's package step installs: put back from
    // the package source before it is configured, its maintainer scripts those of the source's
    // archive and not those of whatever copy was unpacked.
    bool unconfigured = false;
};

// What dpkg's database holds for the completion.
struct LeftWork {
    // "dpkg --configure -a" has something to do: a package unpacked, half configured or
    // waiting for triggers that is selected to stay ("install" or "hold"; dpkg passes over the
    // others), or a journal of a dpkg that was ended before it wrote its database back.
    bool toConfigure = false;
    // Whether dpkg's journal holds changes, and the packages (selected to stay) unpacked, half
    // configured or waiting for triggers: what "dpkg --configure -a" works on.
    bool journal = false;
    std::set<std::string> toConfigureNames;
    std::vector<LeftHalfDone> halfDone;
};

// A package that dpkg's completion left half done, and dpkg's words about it.
struct LeftUndone {
    std::string name;
    std::string words;
};

// What the last completion that failed left half done, but for what it put back from the
// package source: for the run's package step to judge once it knows what it installs.
std::vector<LeftUndone> completionLeft;

// The packages this run's completion configured for the first time.
std::set<std::string> firstConfigured;

// The packages selected to stay that dpkg holds unpacked or half configured and has never
// configured in any version (no "Config-Version").
std::set<std::string> neverConfigured() {
    std::set<std::string> names;
    for (const std::string& line : getCommandOutput(
             "LANG=C dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package} ${Config-Version}\\n'", "")) {
        if (line.size() < 4 || (line[0] != 'i' && line[0] != 'h') || line[2] == 'R') continue;
        if (line[1] != 'U' && line[1] != 'F') continue;
        std::istringstream words(line.substr(4));
        std::string name, configured;
        words >> name >> configured;
        if (!name.empty() && configured.empty()) names.insert(name);
    }
    return names;
}

// Of `names`, those dpkg now holds installed (its triggers awaited or pending too) go into
// firstConfigured, but for those a release's set-up owed names: a run of ours put those in
// place, and the owed set-up runs once they are installed. Where the record cannot be read,
// whether a set-up is owed cannot be told, and none goes in.
void noteFirstConfigured(const std::set<std::string>& names) {
    if (names.empty()) return;
    std::set<std::string> owed;
    try {
        for (const OwedSetUpRecord::Entry& entry : OwedSetUpRecord::read().entries)
            for (const OwedSetUpRecord::PackageVersion& package : entry.packages) owed.insert(package.name);
    } catch (const error& e) {
        rethrowIfStopped();
        Log(1) << "Whether a set-up is owed for what the completion configured cannot be told: " << e.text();
        return;
    }
    for (const std::string& line : getCommandOutput(
             "LANG=C dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}\\n'", "")) {
        if (line.size() < 4 || line[2] == 'R' || std::string("iWt").find(line[1]) == std::string::npos) continue;
        const std::string name = trim(line.substr(4));
        if (names.count(name) && !owed.count(name.substr(0, name.find(':')))) {
            firstConfigured.insert(name.substr(0, name.find(':')));
            Log(1) << "The package " << name << " was configured for the first time by the completion" << std::endl;
        }
    }
}

// dpkg's journal: one file per change, named by a number.
bool dpkgJournalHoldsChanges() {
    DIR* dir = ::opendir("/var/lib/dpkg/updates");
    if (!dir) return false;
    bool found = false;
    while (const struct dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// The name without the architecture that dpkg adds to a package of a foreign one.
std::string bareName(const std::string& name) { return name.substr(0, name.find(':')); }

// What dpkg's database holds for the completion; `runs` names the packages the run's package
// step installs (none where it is not known yet), whose unpacked or half configured state is
// put back from the package source.
LeftWork readLeftWork(const std::set<std::string>& runs = std::set<std::string>()) {
    LeftWork left;
    left.journal = dpkgJournalHoldsChanges();
    left.toConfigure = left.journal;
    for (const std::string& line : getCommandOutput(
             "LANG=C dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package} ${Version}\\n'", "")) {
        // Selection, state and error flag, a blank, the name, a blank, the version.
        if (line.size() < 4) continue;
        const char selection = line[0];
        const char state = line[1];
        LeftHalfDone package;
        std::istringstream words(line.substr(4));
        words >> package.name >> package.version;
        if (package.name.empty() || package.version.empty()) continue;
        if ((selection == 'i' || selection == 'h') && std::string("UFWt").find(state) != std::string::npos) {
            left.toConfigure = true;
            left.toConfigureNames.insert(package.name);
        }
        package.unconfigured = line[2] != 'R' && (state == 'U' || state == 'F') && runs.count(bareName(package.name));
        if (line[2] != 'R' && state != 'H' && !package.unconfigured) continue;
        package.wanted = selection == 'i';
        package.reinstallRequired = line[2] == 'R';
        left.halfDone.push_back(package);
    }
    return left;
}

// A package that the run's package step is to install is wanted now, whatever the selection a
// cut install left and the administrator then gave it: a purge of a half-installed package
// fails ("you should reinstall it") and leaves it selected for purge, and apt then takes it for
// "already the newest version" and unpacks nothing. True when `names` names one that is left
// half done.
bool wantedBy(std::vector<LeftHalfDone>& left, const std::set<std::string>& names) {
    bool named = false;
    for (LeftHalfDone& package : left)
        if (names.count(bareName(package.name))) {
            if (!package.wanted)
                Log(2) << "The package " << package.name << " is left half installed and not selected to stay "
                       << "installed; this run installs it, so it is reinstalled" << std::endl;
            package.wanted = true;
            named = true;
        }
    return named;
}

// The names of the packages a package step over `list` installs, as its apt-get words name them.
std::set<std::string> namesInstalled(const cpkgs_t& list, bool systemOnly) {
    std::set<std::string> names;
    for (const Package* p : list) {
        const char kind = static_cast<char>(p->getType());
        if (kind == 'd') {
            if (const Dependency* required = p->getRequire(0)) names.insert(bareName(required->getName()));
        } else if (kind != 'b' || !systemOnly) {
            names.insert(bareName(p->getName()));
        }
    }
    return names;
}

// "name version" of every version of `packages` that a package source offers. apt-cache
// madison lists only what an index of a source holds, never what only dpkg's database knows.
std::set<std::string> offeredVersions(const std::vector<LeftHalfDone>& packages) {
    std::string names;
    for (const LeftHalfDone& package : packages) names += " " + shellQuote(bareName(package.name));
    std::set<std::string> offered;
    // " name | version | source", one line per version and source.
    for (const std::string& line : getCommandOutput("LANG=C apt-cache madison" + names, "")) {
        const size_t first = line.find('|');
        const size_t second = first == std::string::npos ? first : line.find('|', first + 1);
        if (second == std::string::npos) continue;
        offered.insert(trim(line.substr(0, first)) + " " + trim(line.substr(first + 1, second - first - 1)));
    }
    return offered;
}

// Packages whose unpack a stopped dpkg cut short: dpkg marks them to be reinstalled.
// "--configure -a" leaves them so, and apt's next plan fetches such a package but unpacks it
// only when it was asked for by name, so whatever depends on it would fail to configure. Only
// what the administrator wants installed is reinstalled, in the version dpkg was installing.
// apt refuses every installation while a package marked so has no archive, and for one whose
// archive is another version it would install that one, with any command: then nothing is
// reinstalled, the wanted ones are named, and the run goes on as it would have without the
// completion (one that installs meets apt's own refusal). The package words of the reinstall;
// empty when there is none.
// An unpacked or half configured package of the run's is put back too, apart: apt configures
// such a package and never fetches it again ("No file name"), so its archive is fetched and
// unpacked over it. One whose version no source offers is left to dpkg's configuration, and
// blocks nothing.
struct Reinstall {
    // apt-get's package words for those marked or half installed, and for those unpacked or
    // half configured; the names of each, and of both.
    std::string marked;
    std::string unconfigured;
    std::set<std::string> markedNames;
    std::set<std::string> unconfiguredNames;
    std::set<std::string> names;
    bool empty() const { return marked.empty() && unconfigured.empty(); }
};

Reinstall packagesToReinstall(const std::vector<LeftHalfDone>& left, bool lastChance, bool& blocked) {
    blocked = false;
    if (left.empty()) return Reinstall();
    const std::set<std::string> offered = offeredVersions(left);
    Reinstall reinstall;
    for (const LeftHalfDone& package : left) {
        const bool hasArchive = offered.count(bareName(package.name) + " " + package.version) != 0;
        if (package.wanted && hasArchive) {
            (package.unconfigured ? reinstall.unconfigured : reinstall.marked) +=
                " " + shellQuote(package.name + "=" + package.version);
            (package.unconfigured ? reinstall.unconfiguredNames : reinstall.markedNames).insert(package.name);
            reinstall.names.insert(package.name);
            continue;
        }
        if (package.unconfigured) {
            Log(1) << "The package " << package.name << " " << package.version << " is left unpacked or half "
                   << "configured and no package source offers that version: dpkg configures it" << std::endl;
            continue;
        }
        // apt keeps another one as it is only when it is marked and has its archive.
        if (package.wanted || !package.reinstallRequired || !hasArchive) blocked = true;
        if (package.wanted && lastChance)
            Log(0) << "Warning: the package " << package.name << " " << package.version
                   << " is left half installed and cannot be reinstalled: no package source offers that version."
                   << std::endl;
    }
    // What is marked blocks apt; the others are unpacked by dpkg alone.
    if (blocked) {
        reinstall.marked.clear();
        reinstall.markedNames.clear();
        reinstall.names = reinstall.unconfiguredNames;
    }
    return reinstall;
}

// Set once a run has completed what there was to complete (or had its last chance to),
// cleared when it starts an installation of its own, which a stop could leave half done again:
// a run completes once, and the drivers that complete before they read what is installed
// spare the installer a second look.
std::atomic<bool> completionLooked(false);

// dpkg's words about `name` in the output of its configuration: the indented lines below its
// "error processing package NAME" line, one line; empty where it wrote none.
std::string dpkgWordsAbout(const std::string& output, const std::string& name) {
    const std::string head = "error processing package " + name + " ";
    const size_t at = output.find(head);
    if (at == std::string::npos) return std::string();
    std::string words;
    size_t line = output.find('\n', at);
    while (line != std::string::npos && line + 1 < output.size() && output[line + 1] == ' ') {
        const size_t end = output.find('\n', line + 1);
        const std::string text = trim(output.substr(line + 1, end == std::string::npos ? std::string::npos : end - line - 1));
        if (!text.empty()) words += (words.empty() ? "" : "; ") + text;
        line = end;
    }
    return words;
}

// apt's own errors in what it wrote to its error output ("E: " lines), each once, in its order:
// why it refused.
std::vector<std::string> aptErrorLines(const std::string& errorOutput) {
    std::vector<std::string> lines;
    std::istringstream in(errorOutput);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, 3, "E: ") == 0 && std::find(lines.begin(), lines.end(), line) == lines.end())
            lines.push_back(line);
    }
    return lines;
}

// The packages dpkg leaves half done now that are selected to stay (unpacked, half configured,
// half installed, marked to be reinstalled), but for `reinstalled`, each with dpkg's words from
// the `output` of the configuration that failed, or its state where it wrote none.
std::vector<LeftUndone> undoneNow(const std::string& output, const std::set<std::string>& reinstalled) {
    std::vector<LeftUndone> undone;
    for (const std::string& line : getCommandOutput(
             "LANG=C dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package} ${db:Status-Status}\\n'", "")) {
        if (line.size() < 4 || (line[0] != 'i' && line[0] != 'h')) continue;
        if (line[2] != 'R' && std::string("UFH").find(line[1]) == std::string::npos) continue;
        std::istringstream words(line.substr(4));
        std::string name, state;
        words >> name >> state;
        if (name.empty() || reinstalled.count(name)) continue;
        const std::string said = dpkgWordsAbout(output, name);
        undone.push_back({name, said.empty() ? state : said});
    }
    return undone;
}

// "name (dpkg's words)" of each package, one after the other.
std::string undoneText(const std::vector<LeftUndone>& undone) {
    std::string text;
    for (const LeftUndone& package : undone)
        text += (text.empty() ? "" : ", ") + Messages::fill("completion_undone_package", {package.name, package.words});
    return text;
}

// The completion's first line, naming the packages it takes in as dpkg's database holds them when
// it begins: what "dpkg --configure -a" configures (a package that another dpkg left unconfigured
// since the run's start among them, whoever left it) and what is put back from the package
// source. A journal alone names none: the line then goes without names.
std::string completionLine(const LeftWork& left, const Reinstall& reinstall) {
    std::set<std::string> names = left.toConfigureNames;
    names.insert(reinstall.names.begin(), reinstall.names.end());
    if (names.empty()) return Messages::getMessage("completing_interrupted_install");
    std::string listed;
    for (const std::string& name : names) listed += (listed.empty() ? "" : ", ") + name;
    return Messages::fill("completing_interrupted_packages", listed);
}

// What is left half done, completed: dpkg's pending configuration, then the reinstall (none
// when empty). What the reinstall puts back is
// not configured first: its scripts are the source's archive's, not those of the copy left
// unpacked. A configuration that fails on nothing but what the reinstall puts back goes on to the
// reinstall; on anything else it fails, and what it left is kept for the package step to judge.
void completeLeftWork(const LeftWork& left, const Reinstall& reinstall) {
    const std::set<std::string>& reinstalled = reinstall.names;
    Log(0) << completionLine(left, reinstall) << std::endl;
    bool configure = left.journal;
    for (const std::string& name : left.toConfigureNames)
        if (!reinstalled.count(name)) configure = true;
    if (configure) {
        std::string output;
        const std::set<std::string> firstTime = neverConfigured();
        try {
            runInstallCommand(dpkgConfigurePending, Step::completion, left.toConfigureNames, &output);
            completionLeft.clear();
            noteFirstConfigured(firstTime);
        } catch (error& e) {
            rethrowIfStopped();
            try {
                noteFirstConfigured(firstTime);
            } catch (const error&) {
                rethrowIfStopped();
            }
            std::vector<LeftUndone> undone;
            try {
                undone = undoneNow(output, reinstalled);
            } catch (const error&) {
                rethrowIfStopped();
            }
            completionLeft = undone;
            if (!undone.empty() || reinstall.empty()) {
                if (!undone.empty()) {
                    e.qualifyFront(0, 0, 0, 0);
                    e.lines.front() = Messages::fill("completion_left_undone", undoneText(undone));
                }
                throw;
            }
            Log(1) << "dpkg could not configure only what the reinstall puts back" << std::endl;
        }
    }
    if (!reinstall.marked.empty())
        runInstallCommand(std::string(aptReinstall) + reinstall.marked, Step::completion, reinstall.markedNames);
    if (!reinstall.unconfigured.empty())
        runInstallCommand(std::string(fetchAndUnpack) + reinstall.unconfigured + unpackFetched, Step::completion,
                          reinstall.unconfiguredNames);
}

// The run's package step installs `names`: a package that the completion left half done and
// that the step does not put back ends the run before the step, with dpkg's words and the way
// on, nothing more changed. One completed since (the administrator's own dpkg) is no end.
void endIfLeftUndone(const std::set<std::string>& names) {
    if (completionLeft.empty()) return;
    std::set<std::string> still;
    for (const LeftUndone& package : undoneNow(std::string(), std::set<std::string>())) still.insert(package.name);
    std::vector<LeftUndone> notPut;
    for (const LeftUndone& package : completionLeft)
        if (still.count(package.name) && !names.count(bareName(package.name))) notPut.push_back(package);
    if (notPut.empty()) return;
    throw error(4, 2, 1, 2) << Messages::fill("err_completion_left_undone", undoneText(notPut));
}

// A run stopped inside apt-get leaves dpkg's work half done, and apt refuses every later
// installation until it is completed; the stopped run was ours, so this one completes it. A
// listing changes nothing: apt's simulation plans over the half-done work as it is. What dpkg
// and apt would pass over (a removal of the administrator's cut short, say) is no work: the
// run says nothing of it. Before the run's own package sources are configured
// (`lastChance` false) a package to reinstall that no source offers yet is left to the next
// call, once they are.
bool completeInterruptedWork(bool lastChance, const std::set<std::string>& toInstall = std::set<std::string>()) {
    if (Options::instance().command == Options::ShowPackages || completionLooked.load()) return false;
    // Never against a package tool at work: what it holds is its own to complete, and what it
    // leaves is read once it has ended (the run's one wait; a wizard meets it here only once the
    // user installs); nor beside a script that a killed tool left, which the completion would
    // run again. Past the bound the end names what the run changed before.
    PackageGate::waitBeforePlan(PackageGate::Tool::dpkg, Step::completion);
    LeftWork left = readLeftWork(toInstall);
    wantedBy(left.halfDone, toInstall);
    bool blocked = false;
    const Reinstall reinstall = packagesToReinstall(left.halfDone, lastChance, blocked);
    if (lastChance || !blocked) completionLooked = true;
    if (!left.toConfigure && reinstall.empty()) return false;
    completeLeftWork(left, reinstall);
    return true;
}

// What was left half done since the run's completion, before a package step over `names`, is
// completed as at the run's start, once more in the run. A dpkg killed meanwhile (while the run
// waited for its script, or refreshed its package lists) leaves the script's package half done,
// and apt refuses to install anything until that is completed ("dpkg was interrupted").
void completeWhatWasLeftSince(const std::set<std::string>& names) {
    completionLooked = false;
    completeInterruptedWork(true, names);
}

// Right before a package step: what is left half done of the packages it installs is
// reinstalled first, also where the completion ran before the run's list was known and passed
// over them. Nothing happens when none is.
void reinstallHalfDoneOf(const std::set<std::string>& names) {
    // What a package tool at work holds half done is its own to complete; what it left once it
    // has ended, the run completes whole.
    if (PackageGate::waitBeforePlan(PackageGate::Tool::dpkg, Step::packages)) {
        completeWhatWasLeftSince(names);
        return;
    }
    LeftWork left = readLeftWork(names);
    // A dpkg ended since the run's completion, whose script ended before any wait met it: its
    // journal is there, and apt would refuse.
    if (left.journal) {
        completeWhatWasLeftSince(names);
        return;
    }
    if (!wantedBy(left.halfDone, names)) return;
    bool blocked = false;
    const Reinstall reinstall = packagesToReinstall(left.halfDone, true, blocked);
    if (!reinstall.empty()) completeLeftWork(left, reinstall);
}

bool listsName(const cpkgs_t& list, const std::string& name) {
    for (const Package* p : list)
        if (name == p->getName()) return true;
    return false;
}

}  // namespace

InstallDeb::InstallDeb(checked_pointer<Repository> r, checked_pointer<ComponentManager> components,
                       checked_pointer<SystemSpecificConfigurator> c)
    : Installer(r, components, c), aptConfigurator(dynamic_cast<DebianAPTConfigurator*>(c.get())) {
    if (!aptConfigurator) throw error(3, 1, 1, 3) << Messages::getMessage("err_deb_initobj");
    if (!fileops::exists(aptGetPath)) throw error(4, 1, 1, 2) << Messages::getMessage("err_no_apt");
}

void InstallDeb::completeInterruptedInstallation(const SystemSpecificConfigurator* configurator) {
    if (dynamic_cast<const DebianAPTConfigurator*>(configurator)) completeInterruptedWork(true);
}

bool InstallDeb::completeInterruptedInstallation() {
    return fileops::exists(aptGetPath) && completeInterruptedWork(false);
}

std::string InstallDeb::completionLeftUndone() { return undoneText(completionLeft); }

const std::set<std::string>& InstallDeb::completedNeverSetUp() { return firstConfigured; }

std::string InstallDeb::aptGetCommand() const {
    const std::string release = componentManager->getBaseComponent("")->getBuild()->os_release_name;
    return std::string(aptGetBase) + " -t " + shellQuote(release + "*") + " ";
}

std::string InstallDeb::aptPackageArguments(const cpkgs_t& list, bool systemOnly) {
    std::string args;
    for (const Package* p : list) {
        const char kind = static_cast<char>(p->getType());
        if (kind == 'd') {
            if (const Dependency* required = p->getRequire(0)) args += shellQuote(required->getName()) + " ";
        } else if (kind == 'b') {
            if (systemOnly) continue;
            const Version* version = p->getVersion();
            if (!version->getVersion().empty())
                args += shellQuote(std::string(p->getName()) + "=" + version->toString()) + " ";
            else
                args += shellQuote(p->getName()) + " ";
        } else {
            args += shellQuote(p->getName()) + " ";
        }
    }
    return args;
}

cpkgs_t InstallDeb::resolveAll() {
    componentManager->getBootstrapperPackagesToInstall(bootstrapPackages, repository.get());
    if (!resolvedPackages.empty()) throw internalError(installDebSourceName, lineListNotEmpty);
    resolvedPackages.insert(resolvedPackages.end(), bootstrapPackages.begin(), bootstrapPackages.end());
    componentManager->getPackagesToInstall(resolvedPackages, repository.get(), configurator);
    if (resolvedPackages.empty()) return resolvedPackages;

    const std::set<std::string> installing = namesInstalled(resolvedPackages, false);
    try {
        completeInterruptedWork(true, installing);
    } catch (const error&) {
        // What the completion left of packages this run does not put in is said as such.
        rethrowIfStopped();
        endIfLeftUndone(installing);
        throw;
    }
    endIfLeftUndone(installing);
    reportProgressStep("checking_deps", Messages::getMessage("checking_deps"));
    const std::string command = aptGetCommand() + " --just-print install " + aptPackageArguments(resolvedPackages, false);
    std::string capture, errors;
    try {
        Regexp plan(planLine, true);
        Regexp removal(removalLine, true);
        // The command ends with this block, inside the try: its exit status is part of the
        // simulation's verdict. When the reading fails, the end of the command only logs.
        SystemCmd simulation(command, SystemCmd::read_mode, true, &errors);
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, simulation.fp)) {
            capture += buffer;
            trimSpaces(buffer);
            const std::string line = buffer;
            Log(3) << "DEBUG: output: " << line << std::endl;
            Regexp* matched = plan.matchSub(line) ? &plan : removal.matchSub(line) ? &removal : nullptr;
            if (!matched) continue;
            const std::string action = matched->getMatch(1);
            const std::string name = matched->getMatch(2);
            Log(3) << "DEBUG: resolve with apt: " << action << " " << name << std::endl;
            if (action == "Inst" || action == "Conf") {
                if (listsName(resolvedPackages, name)) continue;
                planned.emplace_back(new Package(name, matched->getMatch(3)));
                Package* added = planned.back().get();
                added->setType('u');
                resolvedPackages.push_back(added);
                Log(2) << "  add to install list " << added->toString() << std::endl;
            } else {
                Package* remover = repository->addRemoverFor(name);
                Log(2) << "  add to remove list " << remover->toString() << std::endl;
                resolvedPackages.push_back(remover);
            }
        }
    } catch (const error&) {
        Log(0) << "---X--- `apt-get` output ---------------------\n" << capture << "\n"
               << "---------------------- `apt-get` output ---X---\n";
        Log(0) << Messages::getMessage("process_collecting_error_details") << std::endl;
        Log(1) << "Sources list:\n";
        executeCommand("cat /etc/apt/sources.list", false, false);
        Log(1) << "Installed in system packages:\n";
        executeCommand("dpkg -l", false, false);
        // apt says why it refused; a product source that it could not use is the usual cause:
        // both go along.
        error stopped(5, 1, 1, 3);
        stopped << Messages::getMessage("err_installation_stopped");
        aptConfigurator->explain(stopped, aptErrorLines(errors));
        throw stopped;
    }
    return resolvedPackages;
}

void InstallDeb::checkDiskSpace() { componentManager->checkDiskSpace(); }

void InstallDeb::installPackages(const cpkgs_t& list, bool systemOnly) {
    {
        Log log(3);
        log << "DEBUG:  installing packages: ";
        if (list.empty()) log << "(empty)";
        for (const Package* p : list) log << *p << " ";
        log << std::endl;
    }
    if (list.empty()) return;
    const std::string args = aptPackageArguments(list, systemOnly);
    if (args.empty()) return;
    const std::set<std::string> names = namesInstalled(list, systemOnly);
    const std::function<void()> completeLeftWork = [&names] { completeWhatWasLeftSince(names); };
    const std::vector<std::string> java = javaPackagesOf(list);
    if (!java.empty()) setJavaDebconfSelections(java, completeLeftWork);
    if (aptConfigurator->cdrom_in_sources)
        Log(0) << "\n\n" << Messages::getMessage("warn_apt_cdrom_in_source") << "\n\n";
    const std::string command = aptGetCommand() + " install " + args;
    if (ProductsProgress* progress = ProductsProgress::instance()) progress->set_started();
    completionLooked = false;
    reinstallHalfDoneOf(names);
    runInstallCommand(command, Step::packages, names, nullptr, completeLeftWork);
    checkPackageStep(list, systemOnly);
    Log(3) << "DEBUG:  installed packages: " << args << std::endl;
}

void InstallDeb::install(bool systemOnly) {
    Progress().stage(4, 1);
    reportProgressStep("installling_pkgs", Messages::getMessage("installling_pkgs"));
    if (!systemOnly) installPrep();
    if (resolvedPackages.empty()) {
        Log(0) << Messages::getMessage("err_no_packages") << std::endl;
        return;
    }
    installPackages(resolvedPackages, systemOnly);
    if (!systemOnly) installPost();
    Log(1) << "Install command execution success" << std::endl;
}
