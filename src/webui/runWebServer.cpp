/*
 * Runs the web server's process from set-up to shutdown and puts a wrapper around the page
 * handlers it registers. runWebServer first installs the signal handling and takes the secret out
 * of the environment, then resolves the certificate path, moves into the vanished directory and
 * starts the server from the argument vector. Page requests then reach wrappedPage, which calls
 * the handler registered for the pattern and turns an escaped exception into a logged failure. The
 * poll loop goes on until the stop flag is set or the parent engine is gone, and then frees the
 * server context.
 */
#include "runWebServer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "../common/Log.h"
#include "../common/error.h"
#include "../common/utils.h"
#include "LogCancelClearPages.h"
#include "componentParamsPage.h"
#include "componentsPage.h"
#include "installProgressPage.h"
#include "percentagePage.h"
#include "productIcon.h"
#include "productSelectionPage.h"
#include "PageBase.h"
#include "SessionGate.h"
#include "StaticFiles.h"
#include "WebUiTransport.h"
#include "preferencesPage.h"
#include "summaryPage.h"

std::string readWebSecret() { return getEnvValue("WEB_SECRET"); }

void takeWebSecret() {
    const std::string secret = readWebSecret();
    if (secret.empty()) return;
    keptWebSecret() = secret;
    // Unsetting leaves the entry's bytes in memory (and in /proc/<pid>/environ): wipe them too.
    char* value = ::getenv("WEB_SECRET");
    // The pointer has to be fetched before this call, because getenv finds no entry once it is
    // unset.
    unsetEnv("WEB_SECRET");
    if (value) {
        // getenv points just behind the "=", so the entry starts 11 bytes earlier; for a value of
        // 20 characters, 31 bytes are zeroed.
        const size_t nameLength = std::strlen("WEB_SECRET=");
        std::memset(value - nameLength, 0, nameLength + std::strlen(value));
    }
}

void reapChildren(int signal) {
    if (signal != SIGCHLD) return;
    // The handler can interrupt code that has yet to read errno, and waitpid sets it to ECHILD
    // once no child is left.
    const int saved = errno;
    // Several exits can be merged into one SIGCHLD, hence the loop; WNOHANG makes it stop rather
    // than block while other children still run.
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    errno = saved;
}

std::vector<std::string> webServerArguments(int port, const std::string& certificateFile) {
    std::vector<std::string> args{"vantrell", "-ports", std::to_string(port)};
    if (!certificateFile.empty()) {
        // With a certificate, port 8080 becomes "8080s".
        args[2] += "s";
        args.push_back("-ssl_cert");
        args.push_back(certificateFile);
    }
    for (const char* word : {"-root", ".", "-dir_list", "no", "-cgi_ext", "", "-ssi_ext", ""}) args.push_back(word);
    return args;
}

bool enterVanishedDirectory() {
    char dir[] = "/tmp/vantrell-web.XXXXXX";
    if (!::mkdtemp(dir)) return false;  // mode 0700
    if (::chdir(dir) != 0) {
        // rmdir may overwrite errno, and the caller reports the reason chdir failed.
        const int saved = errno;
        ::rmdir(dir);
        errno = saved;
        return false;
    }
    if (::rmdir(dir) != 0) return false;
    return true;
}

namespace {

std::string requestUri(vnhttpd::page_request* req);

// The handler each wrapped registration stands for travels as the registration's user data.
void wrappedPage(vnhttpd::page_request* req) {
    const vnhttpd::page_handler handler = reinterpret_cast<vnhttpd::page_handler>(req->user_data);
    const int usedOnEntry = req->out_used;
    std::string failure;
    try {
        handler(req);
        return;
    } catch (const error& e) {
        failure = e.text();
        Log(1) << "Error in page " << Log::escapedName(requestUri(req)) << ": " << failure << std::endl;
    } catch (const std::exception& e) {
        failure = e.what();
        Log(1) << "Error in page " << Log::escapedName(requestUri(req)) << ": " << failure << std::endl;
    }
    // Going back to the fill level on entry drops just what this call added and keeps earlier
    // output still in the buffer.
    req->out_used = usedOnEntry;
    // Earlier output or a kept state means an answer may be under way, so an error page would land
    // in the middle of it.
    if (usedOnEntry == 0 && req->state == nullptr) {
        internalErrorPage(req, failure);
    }
    req->flags |= vnhttpd::PAGE_LAST;
}

std::string requestUri(vnhttpd::page_request* req) {
    const char* uri = vnhttpd::page_get_env(req, "REQUEST_URI");
    return uri ? uri : "";
}

}  // namespace

void registerWrappedPage(vnhttpd::server_context* ctx, const char* pattern, vnhttpd::page_handler handler) {
    vnhttpd::server_register_page(ctx, pattern, wrappedPage, reinterpret_cast<void*>(handler));
}

void rootPage(vnhttpd::page_request* req) {
    if (!sessionGate(req)) return;
    redirectToCurrentPage(req);
}

void addComponentsPage(vnhttpd::page_request* req) { componentsPage(req, 2); }

int runWebServer(int port, const std::string& certificateFile, const volatile char* stopFlag) {
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGCHLD, reapChildren);
    takeWebSecret();

    // A relative path must be made absolute before the working directory changes: "web.pem"
    // started from "/srv" becomes "/srv/web.pem".
    std::string certificate = certificateFile;
    if (!certificate.empty() && certificate[0] != '/') {
        char* cwd = ::getcwd(nullptr, 0);
        if (cwd) {
            certificate = std::string(cwd) + "/" + certificate;
            std::free(cwd);
        }
    }
    if (!enterVanishedDirectory()) {
        Log(0) << "Can't make a private working directory for the web server: " << std::strerror(errno) << std::endl;
        return 1;
    }
    const std::vector<std::string> words = webServerArguments(port, certificate);
    // The pointers refer to the strings in words, which must therefore stay unchanged while argv
    // is in use. The closing null is not counted in the size given to server_init.
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);
    setSecureSessionCookie(!certificate.empty());
    vnhttpd::server_set_log_sink([](const char* line) { Log(2) << line << std::endl; });
    vnhttpd::server_context* ctx = vnhttpd::server_init(static_cast<int>(words.size()), argv.data());
    if (!ctx) return 1;

    registerWrappedPage(ctx, "/", rootPage);
    registerWrappedPage(ctx, "/summary.html", summaryPage);
    registerWrappedPage(ctx, "/preferences.html", preferencesPage);
    registerWrappedPage(ctx, "/iup.html", productSelectionPage);
    registerWrappedPage(ctx, "/select_components.html", selectComponentsPage);
    registerWrappedPage(ctx, "/update_components.html", updateComponentsPage);
    registerWrappedPage(ctx, "/add_components.html", addComponentsPage);
    registerWrappedPage(ctx, "/cp.html", componentParamsPage);
    registerWrappedPage(ctx, "/install_progress.html", installProgressPage);
    registerWrappedPage(ctx, "/percentage.html", percentagePage);
    registerWrappedPage(ctx, "/clear.html", clearPage);
    registerWrappedPage(ctx, "/cancel.html", cancelPage);
    registerWrappedPage(ctx, "/log.html", logPage);
    registerWrappedPage(ctx, "/get_enabled_product_icon", enabledProductIconPage);
    registerWrappedPage(ctx, "/get_disabled_product_icon", disabledProductIconPage);
    registerResources(ctx);

    // Its signal may be lost in a race with the engine's end; the parent tells the truth. Asking
    // is a system call, and a busy server polls twice per request: a few times a second will do.
    const auto parentCheckEvery = std::chrono::milliseconds(250);
    // Starting at the present time makes the first round ask about the parent at once.
    auto nextParentCheck = std::chrono::steady_clock::now();
    while (stopFlag == nullptr || *stopFlag == 0) {
        vnhttpd::server_poll(ctx, 1000);
        const auto now = std::chrono::steady_clock::now();
        // Skipping the parent check still returns to the loop condition, so the stop flag is read
        // every round. After a check at 0 ms, rounds at 100 and 200 ms skip it, one at 260 ms asks
        // again, and the next is due at 510 ms.
        if (now < nextParentCheck) continue;
        if (WebUiTransport::tcp::engineParentGone()) break;
        nextParentCheck = now + parentCheckEvery;
    }
    vnhttpd::server_free(ctx);
    return 0;
}
