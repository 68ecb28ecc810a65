// The readers of the rc file, the environment and the component settings file, and the line
// parser they share with "--set-option".
#include <boost/format.hpp>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Opsys.h"
#include "../common/error.h"
#include "../common/fileops.h"
#include "Options.h"
#include "noClearScreen.h"

namespace {

// isspace of the C locale, whatever locale the process runs in.
bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The test uses plain character ranges and no locale, so a byte above 127, such as one of a UTF-8
// letter, can't start or continue a name.
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isNameChar(char c) {
    return isLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

// Returns 0 to 15, or -1 when the character is no hex digit; readValue tests for >= 0 before it
// uses the result.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Returns line.size() when nothing but white space is left, so a caller has to compare the result
// with the size before it indexes the line.
size_t skipSpace(const std::string& line, size_t i) {
    while (i < line.size() && isSpace(static_cast<unsigned char>(line[i]))) ++i;
    return i;
}

// Builds the error and returns it, so that the call site does the throwing. The message text has
// to have a place for the one argument: boost::format throws by default when it is fed more than
// it has places for.
error lineError(const char* key, const std::string& line) {
    error e(2, 1, 1, 2);
    e << boost::format(Messages::getMessage(key)) % line;
    return e;
}

// The pieces of a value from `i` on; see parseRcLine.
std::string readValue(const std::string& line, size_t i, bool hexEscapes) {
    // A value is a run of bare and quoted pieces. From `a  "b c" # x` the bare a comes first, the
    // two blanks wait in pending, the quoted piece brings them in, and the comment ends the loop:
    // the result is `a  b c`.
    std::string value;
    std::string pending;  // white space after the last piece, kept only when another follows
    while (i < line.size()) {
        const char c = line[i];
        if (isSpace(static_cast<unsigned char>(c))) {
            pending += c;
            ++i;
            continue;
        }
        // A # outside quotes ends the value even with no blank before it: `a#b` gives a. Inside
        // quotes it is an ordinary character, since the quoted loop doesn't test for it.
        if (c == '#') break;
        value += pending;
        pending.clear();
        if (c != '"') {
            // A quote in the middle of a bare piece is taken literally, so `ab"cd"` keeps its
            // quotes. The other way round, `"ab"cd` is a quoted piece followed by a bare one, and
            // they join as abcd.
            while (i < line.size() && !isSpace(static_cast<unsigned char>(line[i])) && line[i] != '#')
                value += line[i++];
            continue;
        }
        ++i;
        for (;;) {
            // Class and support are the caller's: the rc file makes this a user error.
            if (i >= line.size()) throw error(0, 1, 1, 0) << Messages::getMessage("err_noquote_closed");
            const char q = line[i];
            if (q == '"') {
                ++i;
                break;
            }
            if (q != '\\') {
                value += q;
                ++i;
                continue;
            }
            // A backslash at the end of the line has nothing to escape and no closing quote can
            // follow it, hence the same error as for an open quote.
            if (i + 1 >= line.size()) throw error(0, 1, 1, 0) << Messages::getMessage("err_noquote_closed");
            // The length test comes before the two digits are read and keeps i + 3 inside the
            // line. If any part fails, the backslash is dropped and the next character stands for
            // itself: `\"` gives a quote, `\n` the letter n, and `\xZZ` gives xZZ.
            if (hexEscapes && line[i + 1] == 'x' && i + 3 < line.size() && hexDigit(line[i + 2]) >= 0 &&
                hexDigit(line[i + 3]) >= 0) {
                // For `\x41` the digits are 4 and 1, so 4 * 16 + 1 = 65, the letter A; i then
                // moves over all four characters.
                value += static_cast<char>(hexDigit(line[i + 2]) * 16 + hexDigit(line[i + 3]));
                i += 4;
            } else {
                value += line[i + 1];
                i += 2;
            }
        }
    }
    // White space still in pending is dropped here. That also removes the carriage return of a
    // line that ends in CR LF.
    return value;
}

// The key is passed along with the value so that a handler shared by several keys can name the
// right one in an error or a warning.
typedef std::function<void(Options&, const std::string& key, const std::string& value)> RcHandler;

// The handler holds a pointer to member, not an object; the Options to write to arrives with each
// call. One table can therefore serve every Options object.
RcHandler text(std::string Options::*field) {
    return [field](Options& o, const std::string&, const std::string& v) { o.*field = v; };
}

RcHandler flag(bool Options::*field) {
    return [field](Options& o, const std::string& k, const std::string& v) { o.*field = Options::parseBool(k, v); };
}

// The target is a variable of the process, not a field of the Options passed in, so the setting
// holds for all code that reads that variable.
RcHandler global(std::string* variable) {
    return [variable](Options&, const std::string&, const std::string& v) { *variable = v; };
}

const std::map<std::string, RcHandler>& rcKeys() {
    // Built on the first call and shared by all later ones. Lookup is by exact spelling, so a key
    // in lower case counts as unknown.
    static const std::map<std::string, RcHandler> keys = {
        {"SOURCE_TYPE", [](Options&, const std::string&, const std::string&) {}},
        {"SOURCE", [](Options& o, const std::string&, const std::string& v) { o.source = SourceUrl(v); }},
        {"USE_TARNIX_UPDATES", flag(&Options::useProductOsUpdates)},
        {"ADDITIONAL_SOURCE", [](Options& o, const std::string&, const std::string& v) { o.parseAddSource(v, false); }},
        {"FREEBSD_PORTS_URL", text(&Options::freebsdPortsUrl)},
        {"FREEBSD_PORTS_INDEX_URL", text(&Options::freebsdPortsIndexUrl)},
        {"FREEBSD_MASTER_SITE", text(&Options::freebsdMasterSite)},
        {"FREEBSD_PKG_SITES", text(&Options::freebsdPkgSites)},
        {"PORTUPGRADE_ARGS", text(&Options::portupgradeArgs)},
        {"TARGET", text(&Options::target)},
        {"PROXY_HOST", [](Options& o, const std::string&, const std::string& v) { o.proxy.host = v; }},
        {"PROXY_PORT",
         [](Options& o, const std::string& k, const std::string& v) { o.proxy.port = Downloader::Proxy::parsePort(v, k); }},
        {"PROXY_USER", [](Options& o, const std::string&, const std::string& v) { o.proxy.user = v; }},
        {"PROXY_PASSWORD", [](Options& o, const std::string&, const std::string& v) { o.proxy.password = v; }},
        {"ALLOW_KERNEL_INSTALL", flag(&Options::allowKernelInstall)},
        {"UPGRADE_SYSTEM_PACKAGES", flag(&Options::upgradeSystemPackages)},
        {"DO_CVSUP", [](Options&, const std::string& k, const std::string&) { Options::warnDeprecatedOption(k); }},
        {"SUPFILE_OR_URL",
         [](Options&, const std::string& k, const std::string&) { Options::warnDeprecatedOption(k); }},
        {"CVSUP_HOST", text(&Options::cvsupHost)},
        {"NOTIFY_EMAIL", [](Options& o, const std::string&, const std::string& v) { o.setNotifyEmail(v); }},
        {"HOLD_PACKAGES",
         [](Options& o, const std::string&, const std::string& v) {
             try {
                 o.appendPackageList(o.holdPackages, v);
             } catch (error& e) {
                 // The error is caught by reference and sent on with a bare throw, so the same
                 // object continues with what is put into it here.
                 e.qualify(2, 1, 1, 2) << Messages::getMessage("err_holdpkgs_list");
                 throw;
             }
         }},
        {"CLEAR_SCREEN",
         [](Options&, const std::string& k, const std::string& v) { noClearScreen = !Options::parseBool(k, v); }},
        {"TRUNCATE_LOG", flag(&Options::truncateLog)},
        {"SEPARATE_LOGS", flag(&Options::separateLogs)},
        // Any value switches the report on, "no" as well: scripts in the field rely on it.
        {"SEND_EXECUTION_SUMMARY",
         [](Options& o, const std::string&, const std::string&) { o.sendExecutionSummary = true; }},
        {"ALLOW_TO_USE_UP2DATE", flag(&Options::allowUp2date)},
        {"ALLOW_TO_USE_BXAGENT", flag(&Options::allowContainerAgent)},
        {"USE_EXISTING_PORTS", flag(&Options::useExistingPorts)},
        {"DEBUG", flag(&Options::debug)},
        {"CHECK_DISK_SPACE", flag(&Options::checkDiskSpace)},
        {"OVERRIDE_OS_NAME", global(&Opsys::override_os_name)},
        {"OVERRIDE_OS_VENDOR", global(&Opsys::override_os_vendor)},
        {"OVERRIDE_OS_VERSION", global(&Opsys::override_os_version)},
        {"OVERRIDE_OS_ARCH", global(&Opsys::override_os_arch)},
        {"OVERRIDE_ENVIRONMENT", global(&Opsys::override_environment)},
    };
    return keys;
}

// The component settings file, which the answers of an installation are written back to.
std::string optionsIniPath() { return get_home_dir() + "/" + ".vantrell/options.ini"; }

}  // namespace

// Leaves hex escapes off: a quoted `\x41` read this way gives x41, not A.
bool Options::parseRcLine(std::istream& in, std::string& name, std::string& value) {
    return parseRcLine(in, name, value, false);
}

// Reads up to and including the next line that is neither blank nor a comment, so repeated calls
// walk through the stream. False means the input has ended, with name and value both empty; a
// malformed line throws instead. `  KEY = "a b" # note` gives KEY and `a b`.
bool Options::parseRcLine(std::istream& in, std::string& name, std::string& value, bool hexEscapes) {
    name.clear();
    value.clear();
    std::string line;
    size_t i = 0;
    for (;;) {
        // A last line without a newline still counts: getline delivers it and sets the end flag,
        // and the following call returns false.
        if (!in.good() || !std::getline(in, line)) return false;
        i = skipSpace(line, 0);
        if (i < line.size() && line[i] != '#') break;
    }

    // The loop above stops on an existing character, so line[i] is valid here. A name has to start
    // with a letter; digits and underscores may follow, but `_A` or `1A` throws.
    if (!isLetter(line[i])) throw error(2, 1, 1, 2) << Messages::getMessage("err_rc_param");
    const size_t start = i;
    while (i < line.size() && isNameChar(line[i])) ++i;
    name = line.substr(start, i - start);

    i = skipSpace(line, i);
    // The end of the line is tested before line[i] is read below. `KEY` alone fails here, while
    // `KEY-A=1` stops at the hyphen and fails the test for the equals sign.
    if (i == line.size() || line[i] == '#') throw lineError("err_rc_line", line);
    if (line[i] != '=') throw lineError("err_rc_eqsign", line);
    i = skipSpace(line, i + 1);
    // `KEY=` is an error, but `KEY=""` passes, because the quote is a character; that is how an
    // empty value is written.
    if (i == line.size() || line[i] == '#') throw lineError("err_rc_value", line);

    value = readValue(line, i, hexEscapes);
    return true;
}

// Accepts exactly these four spellings; "Yes", "true" or "1" throws, with the value and then the
// key in the message.
bool Options::parseBool(const std::string& key, const std::string& value) {
    if (value == "yes" || value == "YES") return true;
    if (value == "no" || value == "NO") return false;
    throw error(2, 1, 1, 2) << boost::format(Messages::getMessage("err_bool_val")) % value % key;
}

std::string Options::findRcFile() {
    const std::string home = get_home_dir();
    std::string directory;
    if (const char* xdg = ::getenv("XDG_CONFIG_HOME")) {
        const std::string configured = xdg;
        // An absolute value is used as it stands; a relative one is taken from the home directory,
        // so `conf` means conf below home.
        directory = (!configured.empty() && configured[0] == '/') ? configured : home + "/" + configured;
    } else {
        directory = home + "/.config";
    }
    // The order is the precedence: the first regular file found wins and the two are not merged.
    // An empty result tells readRcFile that there is none.
    for (const std::string& candidate : {directory + "/" + ".vantrellrc", home + "/" + ".vantrellrc"})
        if (fileops::exists(candidate) && fileops::is_file(candidate)) return candidate;
    return std::string();
}

void Options::readRcFile() {
    Log(1) << "Try to find rcfile..." << std::endl;
    const std::string path = findRcFile();
    if (path.empty()) {
        Log(1) << "Vantrell rcfile not found." << std::endl;
        return;
    }
    Log(1) << "Vantrell found rcfile at " << path << std::endl;

    std::ifstream in(path.c_str());
    // Having no rc file is fine, but one that exists and can't be opened stops the run of this
    // method with an error.
    if (!in) throw error(4, 1, 1, 2) << boost::format(Messages::getMessage("err_rcfile_open")) % path;

    std::string name, value;
    // Each setting is applied as soon as its line is read, so when a later line throws, the
    // earlier ones have already taken effect.
    while (parseRcLine(in, name, value)) {
        // The file holds passwords in clear; the log never does. The value of an unknown key
        // is not shown either: it may be a password under a misspelt key.
        std::string shown = value;
        if (name == "PROXY_PASSWORD" || rcKeys().count(name) == 0)
            shown = "***";
        else if (name == "ADDITIONAL_SOURCE")
            shown = maskAdditionalSourcePassword(value);
        // Logged before it is applied, so a setting whose handler throws still leaves its line in
        // the log.
        Log(2) << "Option from rc file:: '" << name << "' = '" << shown << "'" << std::endl;
        applyRcSetting(name, value);
    }
}

// An unknown key is reported and skipped, while a bad value for a known key throws out of the
// handler to the caller.
void Options::applyRcSetting(const std::string& name, const std::string& value) {
    const auto& keys = rcKeys();
    auto it = keys.find(name);
    if (it == keys.end()) {
        // A misspelt password key must not put the password in the log: the value is not shown.
        Log(0) << Messages::getMessage("err_rc_param") << "'" << name << "' = '***'" << std::endl;
        return;
    }
    it->second(*this, name, value);
}

void Options::readEnvironment() {
    // Set counts, even to an empty text.
    if (::getenv("TARNIX_INSTALLER_DEBUG")) debug = true;
    // An unset variable leaves the field as it was.
    if (const char* page = ::getenv("VN_WEB_UI_DEFAULT_PAGE_OVERRIDE")) webUiStartPage = page;
    if (const char* cookie = ::getenv("VANTRELL_STATUS_COOKIE")) statusCookie = cookie;
}

// A missing or unreadable file isn't fatal here: the method returns and componentOptions stays as
// it was. readSavedAnswers throws for an unreadable one.
void Options::readOptionsIni() {
    const std::string path = optionsIniPath();
    if (!fileops::exists(path)) return;
    Log(2) << "Read component settings from " << path << "\n";

    std::ifstream in(path.c_str());
    if (!in) {
        // errno is copied first because the logging and message calls that follow may change it.
        const int why = errno;
        Log(1) << "ERROR: " << boost::format(Messages::getMessage("err_fileread2")) % path % std::strerror(why)
               << std::endl;
        return;
    }
    parseOptionsIni(in, path, componentOptions, true);
}

// Reads the same file as readOptionsIni into a map of its own, by product id and then name,
// without touching componentOptions or logging the entries. A missing file gives an empty map.
std::map<std::string, std::map<std::string, std::string>> Options::readSavedAnswers() {
    std::map<std::string, std::map<std::string, std::string>> saved;
    const std::string path = optionsIniPath();
    if (!fileops::exists(path)) return saved;
    std::ifstream in(path.c_str());
    if (!in) {
        const int why = errno;
        throw error(4, 1, 1, 2) << boost::format(Messages::getMessage("err_fileread2")) % path % std::strerror(why);
    }
    parseOptionsIni(in, path, saved, false);
    return saved;
}

void Options::parseOptionsIni(std::istream& in, const std::string& path,
                              std::map<std::string, std::map<std::string, std::string>>& into, bool logEntries) {
    // The section that entries currently belong to. After `[ab]`, a line `x=1` is stored as
    // into["ab"]["x"] = "1". A section that appears twice is merged, a repeated name keeps its
    // last value, and a section without entries adds nothing to the map.
    std::string productId;
    while (in.good()) {
        // An int, not a char, so that EOF stays distinct from every byte value.
        int c = in.get();
        while (c != EOF && isSpace(c)) c = in.get();
        if (c == EOF) break;

        if (c == '[') {
            std::string id;
            bool closed = false;
            for (int ch = in.get(); ch != EOF; ch = in.get()) {
                if (ch == ']') {
                    closed = true;
                    break;
                }
                // White space inside the brackets is dropped, line breaks included: `[a b]` names
                // the section ab.
                if (!isSpace(ch)) id += static_cast<char>(ch);
            }
            if (!closed) {
                Log(1) << "Warning: the section '[" << id << "' of " << path
                       << " has no closing ']' before the end of the file; it is ignored." << std::endl;
                // Ends the reading without an error; the entries stored before this point stay.
                break;
            }
            // Whatever follows the closing bracket on the same line is read and thrown away.
            std::string rest;
            std::getline(in, rest);
            productId = id;
            if (logEntries) Log(2) << "read options.ini: prod_id=" << productId << "\n";
            continue;
        }

        // The character was taken just to tell a header from an entry; parseRcLine needs it back,
        // or the name would lose its first letter.
        in.putback(static_cast<char>(c));
        std::string name, value;
        // Hex escapes are on here, unlike in the rc file, so a quoted `\x41` is read as A.
        if (!parseRcLine(in, name, value, true)) break;
        // Component settings include passwords, and their types are not known yet: the
        // parameter loader logs the values that may be shown.
        if (logEntries) Log(2) << "read options.ini: '" << name << "' = '***'" << std::endl;
        // Also true after an empty header `[]`, which sets the id back to nothing.
        if (productId.empty())
            throw error(3, 1, 1, 2) << "broken component options.ini file: [prod_id] must precede any name=val lines";
        into[productId][name] = value;
    }
}
