/*
 * Gathers facts about the current run in one static object and, at its end, posts them as form
 * data with libcurl. The static setters and fill() write into that shared object, and finish()
 * decides from it whether sendStatistics() runs. The outcome and the products must therefore be
 * recorded before finish() is called, since whatever is set later is not sent. The host that
 * receives the report is also the one whose name look-up tells whether the machine is in the test
 * network.
 */
#include "ReportSummary.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <memory>
#include <sstream>

#include "../catalogue/BuildManager.h"
#include "../common/Opsys.h"
#include "../settings/Options.h"
#include "../sources/CurlLibrary.h"

ReportSummary ReportSummary::summary;

const char ReportSummary::testNetworkAddress[] = "10.77.0.5";

// A report sent before setOk() or setFailed() has run carries "undefined", which keeps an
// unrecorded outcome apart from both success and failure.
ReportSummary::ReportSummary() : result("undefined") {}

ReportSummary::~ReportSummary() = default;

void ReportSummary::setVersion(const std::string& version, const std::string& buildTime, int revision) {
    try {
        summary.version = version;
        summary.buildtime = buildTime;
        summary.svnrev = std::to_string(revision);
    } catch (...) {
    }
}

void ReportSummary::setBackend(const std::string& backend) {
    try {
        summary.backend = backend;
    } catch (...) {
    }
}

void ReportSummary::setOk() {
    try {
        summary.result = "OK";
    } catch (...) {
    }
}

void ReportSummary::setFailed(const std::string&) {
    try {
        summary.result = "FAIL";
    } catch (...) {
    }
}

const ReportSummary& ReportSummary::current() { return summary; }

// A second call appends the selected releases again, and each duplicate entry would get a post of
// its own.
void ReportSummary::fill(const BuildManager& catalogue) {
    // The catalogue drives this visitor; it holds references only, so entries land directly in the
    // summary's list.
    class process_builds : public BuildManager::Visitor {
    public:
        process_builds(std::vector<ProductEntry>& products, const BuildManager& catalogue)
            : products(products), catalogue(catalogue) {}
        void visitRelease(std::shared_ptr<Release> release) override {
            if (!release->selected) return;
            ProductEntry entry;
            entry.product = release->product->id;
            entry.new_ver = release->version.getVersion();
            entry.old_ver = catalogue.getInstalledReleaseVersion(entry.product);
            // Added only once complete: if the version look-up throws, no half-filled entry stays
            // behind.
            products.push_back(entry);
        }
        void visitAddon(Addon&) override {}
        void visitBuild(Build&) override {}

    private:
        std::vector<ProductEntry>& products;
        const BuildManager& catalogue;
    };
    try {
        process_builds walk(summary.products, catalogue);
        catalogue.visit(walk);
    } catch (...) {
    }
}

std::string ReportSummary::statisticsHost() {
    std::string host = defaultUpdateServerUrl;
    const std::string::size_type scheme = host.find("://");
    if (scheme != std::string::npos) host.erase(0, scheme + 3);
    const std::string::size_type path = host.find('/');
    if (path != std::string::npos) host.erase(path);
    return host;
}

bool isTestNetwork() {
    try {
        struct addrinfo hints;
        std::memset(&hints, 0, sizeof hints);
        hints.ai_family = AF_INET;
        struct addrinfo* found = nullptr;
        if (::getaddrinfo(ReportSummary::statisticsHost().c_str(), nullptr, &hints, &found) != 0) return false;
        // Frees the whole result list on every way out below.
        std::unique_ptr<struct addrinfo, void (*)(struct addrinfo*)> hold(found, ::freeaddrinfo);
        if (!found || found->ai_family != AF_INET || !found->ai_addr) return false;
        struct in_addr expected;
        if (::inet_pton(AF_INET, ReportSummary::testNetworkAddress, &expected) != 1) return false;
        const struct sockaddr_in* first = reinterpret_cast<const struct sockaddr_in*>(found->ai_addr);
        // Both sides are in network byte order, so they compare without conversion.
        return first->sin_addr.s_addr == expected.s_addr;
    } catch (...) {
        return false;
    }
}

void ReportSummary::finish() {
    try {
        if (summary.finished) return;
        // Set before any work, so a run that has no products or fails while sending is not tried
        // again.
        summary.finished = true;
        if (summary.products.empty()) return;
        // The flag first: a host that asks for the report never waits for a name look-up.
        bool send = Options::instance().sendExecutionSummary;
        if (!send) send = isTestNetwork();
        if (send) summary.sendStatistics();
    } catch (...) {
    }
}

namespace {

// The server's answer is of no interest: taking none of it ends the transfer.
size_t refuseBody(char*, size_t, size_t, void*) { return 0; }

}  // namespace

void ReportSummary::sendStatistics() const {
    try {
        const CurlLibrary& library = CurlLibrary::get();
        std::unique_ptr<CURL, void (*)(CURL*)> handle(library.easyInit(), library.easyCleanup);
        if (!handle) return;
        CURL* curl = handle.get();
        const std::string url = "http://" + statisticsHost() + "/vn_statistic.php";
        char errorBuffer[CURL_ERROR_SIZE];
        errorBuffer[0] = 0;
        library.easySetopt(curl, CURLOPT_URL, url.c_str());
        library.easySetopt(curl, CURLOPT_VERBOSE, 0L);
        library.easySetopt(curl, CURLOPT_FAILONERROR, 1L);
        library.easySetopt(curl, CURLOPT_NOPROGRESS, 1L);
        library.easySetopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
        library.easySetopt(curl, CURLOPT_WRITEFUNCTION, refuseBody);
        // The limit applies to each transfer: with five products and a silent server, the exit can
        // take about 15 seconds.
        library.easySetopt(curl, CURLOPT_TIMEOUT, 3L);
        library.easySetopt(curl, CURLOPT_POST, 1L);
        if (products.empty()) return;

        std::ostringstream os;
        os << Opsys();
        // Values go as they are, unescaped: the receiving page reads them that way.
        const std::string common = "version=" + version + "&buildtime=" + buildtime + "&svnrev=" + svnrev +
                                   "&os=" + os.str() + "&backend=" + backend;
        for (const ProductEntry& entry : products) {
            // Alive until the transfer below has ended: libcurl reads the body from it.
            const std::string body = common + "&product=" + entry.product + "&new_ver=" + entry.new_ver +
                                     "&old_ver=" + entry.old_ver + "&result=" + result;
            // With the size given, libcurl need not measure the body; the cast matters because the
            // variadic call expects a long.
            library.easySetopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
            library.easySetopt(curl, CURLOPT_POSTFIELDS, body.c_str());
            // The handle keeps its options between transfers, so only body and size change per
            // entry. An error here doesn't prove the post was lost, as refuseBody() makes libcurl
            // report a write error for any answer with content.
            library.easyPerform(curl);
        }
    } catch (...) {
    }
}
