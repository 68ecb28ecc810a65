/*
 * Collects what one transfer needs (target, base URLs, credentials, size limit, progress callback)
 * and leaves the transfer itself to a derived class's download. The constructor creates the target
 * directory, and the setters only store values. The proxy and the progress counter are static, so
 * all objects in the process share them. Exported proxy variables are recorded with their values,
 * which lets withdrawFromEnvironment tell them from variables set elsewhere.
 */
#include "Downloader.h"

#include <map>

#include <boost/format.hpp>
#include <cstdlib>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/error.h"
#include "../common/fileops.h"

Downloader::Proxy Downloader::proxy;
int Downloader::lastPrintedPercent = 0;

Downloader::Downloader(const std::string& t, const std::string& relative)
    : target(t), relativeName(relative), progress(nullptr), maxSize(unlistedSizeCeiling) {
    std::string dir = fileops::dirname(target);
    try {
        fileops::create_directory(dir);
    } catch (error& e) {
        e.qualify(4, 1, 1, 2) << boost::format(Messages::getMessage("err_download_mkdir")) % dir;
        throw;
    }
}

Downloader::~Downloader() = default;

void Downloader::addSourceUrl(const std::string& url) {
    sourceUrls.push_back(url);
    fileops::ensure_trailing(sourceUrls.back(), '/');
}

void Downloader::setCredentials(const std::string& u, const std::string& p) {
    user = u;
    password = p;
}

void Downloader::enableConsoleProgress() {
    // The counter is shared: left at 100 by an earlier transfer, it would silence this one, as no
    // tenth would count as new.
    lastPrintedPercent = 0;
    progress = &Downloader::printConsoleProgress;
}

void Downloader::setExpectedSize(uint64_t bytes) { maxSize = bytes ? bytes : unlistedSizeCeiling; }

void Downloader::setProxy(const std::string& host, int port) {
    proxy.host = host;
    proxy.port = port;
}

void Downloader::setProxyCredentials(const std::string& u, const std::string& p) {
    proxy.user = u;
    proxy.password = p;
}

int Downloader::printConsoleProgress(uint32_t total, uint32_t now) {
    int percent = 0;
    // Worked out in double, as now * 100 could overflow 32 bits. A total of 0 stays at 0 percent
    // and prints nothing.
    if (total != 0 && now != 0) percent = static_cast<int>(static_cast<double>(now) * 100.0 / total);
    // Integer division compares tenths: after 29, a 37 is printed (2 < 3), and a 39 after that is
    // not (3 >= 3).
    if (lastPrintedPercent / 10 >= percent / 10) return 0;
    if (percent == 100)
        Log(0) << "100% " + Messages::getMessage("download_done") << std::endl;
    else
        Log(0) << std::to_string(percent) + "%..";
    lastPrintedPercent = percent;
    return 0;
}

namespace {

// The proxy variables that this process put into its environment, with the value it gave
// each: only those may be taken back.
std::map<std::string, std::string>& exportedProxyVariables() {
    static std::map<std::string, std::string> variables;
    return variables;
}

// Sets the variable only where it is unset; true when it was set here.
bool exportUnset(const char* name, const std::string& value) {
    // A variable set to an empty text counts as set and is left alone.
    if (::getenv(name)) return false;
    ::setenv(name, value.c_str(), 0);
    exportedProxyVariables()[name] = value;
    return true;
}

}  // namespace

int Downloader::Proxy::parsePort(const std::string& text, const std::string& name) {
    long port = 0;
    // At most five digits: a longer text could only be out of range, and must not overflow.
    bool valid = !text.empty() && text.size() <= 5;
    for (char c : text) {
        if (c < '0' || c > '9') valid = false;
        // Digits stop counting after the first bad character. "65536" is read whole and then
        // refused by the range test, while "00080" gives 80.
        if (valid) port = port * 10 + (c - '0');
    }
    if (!valid || port < 1 || port > 65535)
        throw error(2, 1, 1, 2) << boost::format(Messages::getMessage("err_bad_value")) % text % name;
    return static_cast<int>(port);
}

void Downloader::Proxy::exportToEnvironment() const {
    if (host.empty()) return;
    setProxy(host, port);
    const std::string address = host + ":" + std::to_string(port);
    bool exported = false;
    for (const char* name : {"FTP_PROXY", "HTTP_PROXY"})
        if (exportUnset(name, address)) exported = true;
    if (user.empty()) return;
    setProxyCredentials(user, password);
    if (exported) exportUnset("HTTP_PROXY_AUTH", user + ":" + password);
}

void Downloader::Proxy::withdrawFromEnvironment() {
    setProxy("", 0);
    setProxyCredentials("", "");
    for (const auto& variable : exportedProxyVariables()) {
        const char* now = ::getenv(variable.first.c_str());
        if (now && variable.second == now) ::unsetenv(variable.first.c_str());
    }
    // With the record emptied, a second withdrawal cannot remove a variable that someone else has
    // since set to the same value.
    exportedProxyVariables().clear();
}
