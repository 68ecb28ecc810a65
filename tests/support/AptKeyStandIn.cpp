// What apt runs to check a signature in the tests' apt settings (Dir::Bin::apt-key, see
// testutil::aptTestSettings): gpgv with the keyrings Debian's apt-key wrapper would merge, called
// as the wrapper calls it. apt calls `apt-key --quiet --readonly [--keyring FILE]... verify
// GPGV-ARGUMENTS`; the wrapper spends nearly all of a test's signature check in its shell (an
// apt-config per setting, a dozen small tools, the agents it kills after each call) before it
// starts gpgv. Every call this was not written for, and every keyring the wrapper would warn
// about or stumble over, goes to the wrapper unchanged, so what apt is told stays the wrapper's.
#include <apt-pkg/configuration.h>
#include <apt-pkg/init.h>
#include <dirent.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

const char* const wrapper = "/usr/bin/apt-key";

[[noreturn]] void handOver(char** argv) {
    argv[0] = const_cast<char*>(wrapper);
    ::execv(wrapper, argv);
    std::fprintf(stderr, "%s: cannot run %s: %s\n", "apt-key stand-in", wrapper, std::strerror(errno));
    std::_Exit(127);
}

// Thrown where the wrapper would warn, fail or do something this does not copy.
struct NotPlain {};

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw NotPlain();
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw NotPlain();
    return bytes;
}

void appendTo(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << bytes;
    out.close();
    if (!out) throw NotPlain();
}

// The wrapper's `${1##*.}`: what follows the last dot of the whole path.
std::string extensionOf(const std::string& path) {
    const std::string::size_type dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

std::string baseNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The wrapper's dearmoring: the lines after the blank line that follows a "-----BEGIN" line, up
// to an "-----END" line, those that begin with neither "=" nor "-" (awk), decoded by
// `base64 -d`. Input that base64 would refuse in part makes the wrapper stop halfway.
std::string dearmored(const std::string& text) {
    std::string encoded;
    int state = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, 10, "-----BEGIN") == 0) state = 1;
        if (line.empty() && state == 1) state = 2;
        if (!line.empty() && line[0] != '=' && line[0] != '-' && state == 2) encoded += line;
        if (line.compare(0, 8, "-----END") == 0) state = 0;
    }
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    if (encoded.size() % 4 != 0) throw NotPlain();
    std::string bytes;
    for (std::string::size_type at = 0; at < encoded.size(); at += 4) {
        const char* q = encoded.data() + at;
        const int a = value(q[0]), b = value(q[1]);
        if (a < 0 || b < 0) throw NotPlain();
        bytes += static_cast<char>(a << 2 | b >> 4);
        if (q[2] == '=') {
            if (q[3] != '=') throw NotPlain();
            continue;
        }
        const int c = value(q[2]);
        if (c < 0) throw NotPlain();
        bytes += static_cast<char>((b & 15) << 4 | c >> 2);
        if (q[3] == '=') continue;
        const int d = value(q[3]);
        if (d < 0) throw NotPlain();
        bytes += static_cast<char>((c & 3) << 6 | d);
    }
    return bytes;
}

// Whether the wrapper reads `path` as a keyring without a word: a readable regular file that
// is not empty. What is missing or empty (`test -s`) it passes over in its own list of keyrings
// and stumbles over where it was named; anything else it warns about.
bool isKeyring(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || st.st_size == 0) return false;
    if (!S_ISREG(st.st_mode) || ::access(path.c_str(), R_OK) != 0) throw NotPlain();
    return true;
}

// The bytes the wrapper takes from a keyring of its own list (its catfile after
// is_supported_keyring), or nothing for a file it passes over.
std::string trustedBytes(const std::string& path) {
    if (!isKeyring(path)) return "";
    const std::string ext = extensionOf(path);
    if (ext == "asc") return dearmored(readWhole(path));
    if (ext != "gpg") throw NotPlain();
    const std::string bytes = readWhole(path);
    const unsigned char first = static_cast<unsigned char>(bytes[0]);
    if (first != 0x99 && first != 0x98 && first != 0xC6) throw NotPlain();
    return bytes;
}

// The wrapper's dearmor_filename for a keyring named by --keyring: the file itself, or its
// dearmored copy in the home directory.
std::string namedKeyring(const std::string& path, const std::string& home) {
    if (!isKeyring(path)) throw NotPlain();
    const std::string ext = extensionOf(path);
    if (ext == "gpg") return path;
    const std::string text = readWhole(path);
    if (ext != "asc" && text.substr(0, text.find('\n')) != "-----BEGIN PGP PUBLIC KEY BLOCK-----") return path;
    const std::string copy = home + "/" + baseNameOf(path) + ".gpg";
    std::filesystem::remove(copy);
    appendTo(copy, dearmored(text));
    return copy;
}

// The keyrings' files the wrapper lists in Dir::Etc::TrustedParts (find -name '*.gpg' -o
// -name '*.asc', sorted), named below the directory's real path.
std::vector<std::string> trustedParts(const std::string& dir) {
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    char* real = ::realpath(dir.c_str(), nullptr);
    if (!real) throw NotPlain();
    const std::string base = real;
    std::free(real);
    DIR* d = ::opendir(base.c_str());
    if (!d) throw NotPlain();
    std::vector<std::string> found;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const bool listed = name.size() >= 4 && (name.compare(name.size() - 4, 4, ".gpg") == 0 ||
                                                 name.compare(name.size() - 4, 4, ".asc") == 0);
        if (!listed) continue;
        // The wrapper splits the list at line ends and backspaces.
        if (name.find_first_of("\n\b") != std::string::npos) {
            ::closedir(d);
            throw NotPlain();
        }
        found.push_back((base == "/" ? "" : base) + "/" + name);
    }
    ::closedir(d);
    std::sort(found.begin(), found.end());
    return found;
}

// The wrapper's temporary home directory: in TMPDIR where the user may use it, else in /tmp.
std::string makeHome() {
    const char* tmpdir = std::getenv("TMPDIR");
    std::string where = "/tmp";
    if (tmpdir && *tmpdir) {
        struct stat st;
        if (::stat(tmpdir, &st) == 0 && S_ISDIR(st.st_mode) && ::access(tmpdir, R_OK | W_OK | X_OK) == 0)
            where = tmpdir;
        else
            ::unsetenv("TMPDIR");
    }
    std::string name = where + "/apt-key-gpghome.XXXXXXXXXX";
    if (!::mkdtemp(&name[0])) return "";
    return name;
}

// gpgv's exit status as a shell gives it, or nothing where it could not be started.
std::optional<int> runGpgv(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return std::nullopt;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return 127;
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> named;
    bool readonly = false;
    int at = 1;
    for (; at < argc; ++at) {
        const std::string word = argv[at];
        if (word == "--quiet") continue;
        if (word == "--readonly") {
            readonly = true;
            continue;
        }
        if (word == "--keyring" && at + 1 < argc && argv[at + 1][0] != '\0') {
            named.push_back(argv[++at]);
            continue;
        }
        break;
    }
    // A keyring that may change (no --readonly), --keyid, or any other command.
    if (!readonly || at >= argc || std::strcmp(argv[at], "verify") != 0) handOver(argv);

    if (!pkgInitConfig(*_config) || !_config->Find("Apt::Key::gpgvcommand").empty()) handOver(argv);

    const std::string home = makeHome();
    if (home.empty()) handOver(argv);
    std::string keyring;
    try {
        if (named.size() == 1) {
            // One it cannot read it takes for an empty keyring: apt names the legacy keyring so
            // when a check without it failed, whether the file is there or not.
            keyring = ::access(named[0].c_str(), R_OK) == 0 ? namedKeyring(named[0], home) : "/dev/null";
        } else if (!named.empty()) {
            keyring = home + "/mergedkeyrings.gpg";
            appendTo(keyring, "");
            for (const std::string& file : named) appendTo(keyring, readWhole(namedKeyring(file, home)));
        } else {
            std::string trusted = "/etc/apt/trusted.gpg";
            if (!_config->Find("Apt::GPGV::TrustedKeyring").empty())
                trusted = _config->Find("Apt::GPGV::TrustedKeyring");
            if (!_config->FindFile("Dir::Etc::Trusted").empty()) trusted = _config->FindFile("Dir::Etc::Trusted");
            // apt leaves the legacy keyring out unless it names it.
            const char* noLegacy = std::getenv("APT_KEY_NO_LEGACY_KEYRING");
            if (noLegacy && *noLegacy) trusted = "/dev/null";
            std::string parts = "/etc/apt/trusted.gpg.d";
            if (!_config->FindDir("Dir::Etc::TrustedParts").empty()) parts = _config->FindDir("Dir::Etc::TrustedParts");

            keyring = home + "/pubring.gpg";
            std::string merged = trustedBytes(trusted);
            for (const std::string& file : trustedParts(parts)) merged += trustedBytes(file);
            appendTo(keyring, merged);
        }
    } catch (const NotPlain&) {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
        handOver(argv);
    }

    std::vector<std::string> gpgv{"gpgv", "--homedir", home, "--keyring", keyring, "--ignore-time-conflict"};
    for (int i = at + 1; i < argc; ++i) gpgv.push_back(argv[i]);
    const std::optional<int> status = runGpgv(gpgv);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    if (!status) handOver(argv);
    return *status;
}
