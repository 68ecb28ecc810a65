// What the web pages add to a request over the engine's own work: the real web server
// (runWebServer on a thread of its own, pinned to one core, on a port of its own) renders each
// page of the wizard, while an engine-side transport on a socket of this benchmark answers
// every command at once with a canned answer of realistic size (10 products, 200 components in
// nested groups, 50 settings of every kind). A static file is the floor. Each benchmark
// reports the mean and the 95th percentile of one request in milliseconds.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "webui/WebUiTransport.h"
#include "webui/runWebServer.h"

namespace {

// The words are plain letters, so Setup can put them into a request line unescaped. The server
// sees the same words in WEB_SECRET.
const char* const secret = "benchmarksecretwords";

// The children are pasted in as they are, so callers pass well-formed XML whose text and attribute
// values are already escaped.
std::string document(const std::string& children) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n<vantrell status=\"ok\">" + children +
           "</vantrell>";
}

// All three types go into each release, so the 15 releases of releasesAnswer() carry 45 type
// elements in total.
std::string installationTypes() {
    return "<installation_types><type name=\"Typical\" description=\"The usual components\" />"
           "<type name=\"Full\" description=\"Install all components.\" />"
           "<type name=\"Custom\" description=\"Custom components selection.\" /></installation_types>";
}

// Ten products: installed ones with an upgrade and an up-to-date release, the others new.
std::string releasesAnswer() {
    std::string products;
    for (int p = 0; p < 10; ++p) {
        const std::string id = "product" + std::to_string(p);
        // Even numbers count as installed. product0 gets release 1.0 as up2date and 2.0 as an
        // upgrade, while product1 gets only 2.0, to install. That makes 15 releases for the ten
        // products.
        const bool installed = p % 2 == 0;
        products += "<product name=\"Product " + std::to_string(p) + "\" id=\"" + id + "\"" +
                    (installed ? " current_version=\"1.0\"" : "") + "><releases>";
        if (installed)
            products += "<release id=\"" + id + "-1.0\" version=\"1.0\" name=\"Release 1.0\" action=\"up2date\" "
                        "num_of_not_installed_components=\"3\">" + installationTypes() + "</release>";
        products += "<release id=\"" + id + "-2.0\" version=\"2.0\" name=\"Release 2.0\" action=\"" +
                    (installed ? "upgrade" : "install") + "\">" + installationTypes() + "</release>";
        products += "</releases></product>";
    }
    return document("<products>" + products + "</products>");
}

// One product, 200 components: ten groups of five, each with a subgroup of fifteen.
std::string componentsAnswer() {
    static const char* const actions[] = {"install", "upgrade", "up2date", "update"};
    // Numbers run on through groups and subgroups, so ids are unique in the whole document: 10 *
    // (5 + 15) gives c0 to c199. BM_SelectComponents looks for the last one, so a change of the
    // counts here must be followed there.
    int n = 0;
    // Takes the current number and moves the counter on, so the order of the calls decides both id
    // and action: c0 installs, c1 upgrades, c2 is up to date, c3 updates, c4 installs again.
    const auto component = [&](bool selected) {
        const std::string id = "c" + std::to_string(n);
        std::string text = "<component id=\"" + id + "\" action=\"" + actions[n % 4] + "\"" +
                           (selected ? " selected=\"true\"" : "") + "><description>Component " +
                           std::to_string(n) + " &amp; its files</description></component>";
        ++n;
        return text;
    };
    std::string groups;
    for (int g = 0; g < 10; ++g) {
        groups += "<group name=\"g" + std::to_string(g) + "\" description=\"Group " + std::to_string(g) + "\">";
        // Selects i = 0, 2 and 4, three of the five. The subgroup below selects every third, five
        // of fifteen, so 80 of the 200 components arrive selected.
        for (int i = 0; i < 5; ++i) groups += component(i % 2 == 0);
        groups += "<group name=\"g" + std::to_string(g) + "s\" description=\"Subgroup " + std::to_string(g) + "\">";
        for (int i = 0; i < 15; ++i) groups += component(i % 3 == 0);
        groups += "</group></group>";
    }
    return document("<products><product id=\"big\" name=\"Big Product\" action=\"install\"><components>" + groups +
                    "</components></product></products>");
}

// 50 settings of every kind over five components, some refused with an error text.
std::string settingsAnswer() {
    std::string components;
    // Counts over all components and moves in step with i, so n is always 10 * c + i. The id s41
    // that BM_ComponentSettings looks for is therefore the integer setting (i = 1) of comp4.
    int n = 0;
    for (int c = 0; c < 5; ++c) {
        components += "<component id=\"comp" + std::to_string(c) + "\"><description>Component " + std::to_string(c) +
                      "</description><settings>";
        for (int i = 0; i < 10; ++i, ++n) {
            const std::string id = "s" + std::to_string(n);
            const std::string name = "<name>Setting " + std::to_string(n) + "</name>";
            // Only the string, integer and host-name cases put this text into the document. With
            // the numbers used here that makes two refused settings, s0 and s21.
            const std::string error = n % 7 == 0 ? "<error>Specify a proper value.</error>" : "";
            switch (i) {
            case 0: components += "<setting id=\"" + id + "\" type=\"string\" value=\"text &lt;" + id + "&gt;\">" + name + error + "</setting>"; break;
            case 1: components += "<setting id=\"" + id + "\" type=\"integer\" value=\"8080\">" + name + error + "</setting>"; break;
            case 2: components += "<setting id=\"" + id + "\" type=\"password\" value=\"p&amp;ss\">" + name + "</setting>"; break;
            case 3: components += "<setting id=\"" + id + "\" type=\"host-name\" value=\"mail.example.com\">" + name + error + "</setting>"; break;
            case 4: components += "<setting id=\"" + id + "\" type=\"path\" value=\"/var/lib/" + id + "\">" + name + "</setting>"; break;
            // The nested setting counts as one of the ten. Stepping both counters once more here
            // keeps n equal to 10 * c + i: after s5 with its s5_port the loop goes on with s7.
            case 5:
                components += "<setting id=\"" + id + "\" type=\"boolean\" value=\"true\">" + name +
                              "<settings><setting id=\"" + id + "_port\" type=\"integer\" value=\"443\"><name>Port</name></setting></settings></setting>";
                ++n;
                ++i;
                break;
            // The enum carries a nested setting inside its chosen choice "b", which again takes up
            // one number, so s9 follows s7. Eight outer and two nested settings make ten per
            // component.
            case 7:
                components += "<setting id=\"" + id + "\" type=\"enum\" value=\"b\">" + name +
                              "<choice id=\"a\"><name>First</name></choice><choice id=\"b\"><name>Second</name>"
                              "<settings><setting id=\"" + id + "_root\" type=\"string\" value=\"/srv\"><name>Root</name></setting></settings></choice>"
                              "<choice id=\"c\"><name>Third</name></choice></setting>";
                ++n;
                ++i;
                break;
            case 9: components += "<setting id=\"" + id + "\" type=\"static-text\" value=\"Read this first\">" + name + "</setting>"; break;
            default: components += "<setting id=\"" + id + "\" type=\"hidden\" value=\"h" + id + "\" />"; break;
            }
        }
        components += "</settings></component>";
    }
    return document("<products><product id=\"big\" name=\"Big Product\"><components>" + components +
                    "</components></product></products>");
}

// Builds the console text in two forms. The delta form keeps plain lines; the full form ends each
// line with an escaped break tag, which an XML parser hands on as the text of a tag instead of a
// child element.
std::string progressAnswer(bool delta) {
    std::string console;
    for (int i = 0; i < 40; ++i) console += "Unpacking package-" + std::to_string(i) + " (1.0-1) over (0.9-1) ...\n";
    if (!delta) {
        std::string lines;
        for (size_t at = 0; at < console.size();) {
            // Each generated line ends in a newline, so find() succeeds on every round and `at`
            // lands on the start of the next line, or on the end of the text after the fortieth.
            const size_t end = console.find('\n', at);
            lines += console.substr(at, end - at) + "&lt;br&gt;\n";
            at = end + 1;
        }
        console = lines;
    }
    std::string products;
    // The percentages are 0, 30 and 60. The last id, product2, is what the two progress benchmarks
    // look for in the page.
    for (int p = 0; p < 3; ++p)
        products += "<product id=\"product" + std::to_string(p) + "\" name=\"Product " + std::to_string(p) +
                    "\" action=\"install\" version=\"2.0\"><progress status=\"in_progress\" percentage=\"" +
                    std::to_string(30 * p) + "\" /></product>";
    return document("<products>" + products + "</products><console>" + console + "</console>");
}

// The engine's side: one command at a time, each answered at once from the table.
class CannedEngine {
public:
    // The comma expression sets the socket path first and then yields 1, the engine-side argument
    // of the transport. The path has to be in place before the transport is constructed, and a
    // statement in the constructor body would come too late for that.
    explicit CannedEngine(const std::string& path) : transport((WebUiTransport::tcp::setSocketPathForBenchmark(path), 1)) {
        answers["get_current_page"] = document("<page id=\"releases\" />");
        answers["set_locale"] = document("");
        answers["get_releases_list"] = releasesAnswer();
        answers["get_components_list"] = componentsAnswer();
        answers["get_components_settings"] = settingsAnswer();
        answers["get_progress"] = progressAnswer(false);
        answers["get_progress_delta"] = progressAnswer(true);
        // Started last, when the table is complete. From here on the thread only looks answers up,
        // so the map needs no lock as long as nobody adds to it later.
        thread = std::thread([this] { serve(); });
    }
    ~CannedEngine() {
        WebUiTransport client(0);
        // An exception must not leave a destructor, so a failed request is swallowed here.
        try {
            client.request("<request><command value=\"bench_quit\" /></request>");
        } catch (...) {
        }
        // A std::thread that is still joinable when destroyed ends the program, and serve() uses
        // the transport and the table, so the join comes before the members go.
        thread.join();
    }

private:
    void serve() {
        // Compiled once, outside the loop, so that building the expression does not add to the
        // time of each page request.
        const std::regex name("<command value=\"([^\"]*)\"");
        for (;;) {
            transport.waitCommand();
            const std::string command = transport.getCommand();
            std::smatch m;
            const std::string found = std::regex_search(command, m, name) ? m[1].str() : std::string();
            const auto answer = answers.find(found);
            // A command without an entry still gets a document with the ok status, so the asking
            // page is not left waiting. The message further down then names the command that the
            // table lacks.
            transport.sendAnswer(answer == answers.end() ? document("") : answer->second, [] { return std::string(); });
            // Checked after the answer is sent, because the destructor's client waits for one, and
            // before the message, because the quit command has no entry in the table either.
            if (found == "bench_quit") return;
            if (answer == answers.end()) std::fprintf(stderr, "no canned answer for '%s'\n", found.c_str());
        }
    }

    WebUiTransport::tcp transport;
    std::map<std::string, std::string> answers;
    std::thread thread;
};

// The port field stays zero from the initialiser, which lets the kernel choose an unused port at
// bind(). getsockname() then reads the choice back, and ntohs() turns it into host byte order.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        std::abort();
    ::close(fd);
    return ntohs(address.sin_port);
}

// One request on a new connection; the whole answer (the server closes after it).
std::string roundTrip(int port, const std::string& text) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        // An empty answer stands for no connection. Setup relies on this while it waits for the
        // server to come up.
        return std::string();
    }
    for (size_t sent = 0; sent < text.size();) {
        // send() may take only part of the text, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the server into an error return, where SIGPIPE would end the whole benchmark.
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    std::string answer;
    char buffer[65536];
    // The end of the answer is the server closing the connection, not a length header. A read
    // error ends the loop in the same way, with what has arrived so far.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return answer;
}

// Returns an empty string when the answer sets no such cookie; page() then skips its benchmark
// with "no session" instead of timing the wrong page.
std::string cookieOf(const std::string& answer) {
    std::smatch m;
    return std::regex_search(answer, m, std::regex("Set-Cookie: sessionID=([a-z]+)")) ? m[1].str() : std::string();
}

// The server with its engine, made once for all benchmarks and stopped at exit.
class Setup {
public:
    Setup() {
        char dir[] = "/tmp/vn-webwizard-bench.XXXXXX";
        if (!::mkdtemp(dir)) std::abort();
        directory = dir;
        ::setenv("LANG", "C", 1);
        ::setenv("WEB_SECRET", secret, 1);
        // Made before the server thread starts, so that the socket path is set and the answering
        // thread exists by the time a page sends its first command.
        engine.reset(new CannedEngine(directory + "/socket"));
        port = freePort();
        server = std::thread([this] {
            // The core this process may use last: the server alone competes for it.
            cpu_set_t allowed;
            CPU_ZERO(&allowed);
            sched_getaffinity(0, sizeof allowed, &allowed);
            int core = 0;
            // Each allowed core overwrites the one before, so the highest number wins: with cores
            // 0 to 7 allowed the server runs on core 7.
            for (int c = 0; c < CPU_SETSIZE; ++c)
                if (CPU_ISSET(c, &allowed)) core = c;
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(core, &one);
            // Set from inside the thread, so only the server is bound to the core. The benchmark's
            // own thread and the canned engine keep the full set.
            pthread_setaffinity_np(pthread_self(), sizeof one, &one);
            runWebServer(port, std::string(), &stop);
        });
        // Tries up to 500 times with 10 ms between tries, so about five seconds of waiting at
        // most. A static file is enough to show that the server accepts connections and replies.
        for (int i = 0; i < 500 && roundTrip(port, "GET /css/style.css HTTP/1.0\r\n\r\n").empty(); ++i) ::usleep(10000);
        // An inactive session shows the login form; the secret's session reaches the pages.
        loginCookie = cookieOf(roundTrip(port, "GET / HTTP/1.0\r\n\r\n"));
        sessionCookie = cookieOf(roundTrip(port, std::string("GET /?secret=") + secret + " HTTP/1.0\r\n\r\n"));
    }
    // The server is stopped and joined before the engine goes, because a page still being rendered
    // may be waiting for an answer from it.
    ~Setup() {
        stop = 1;
        server.join();
        engine.reset();
        ::rmdir(directory.c_str());
    }

    std::string directory;
    std::unique_ptr<CannedEngine> engine;
    int port = 0;
    volatile char stop = 0;
    std::thread server;
    std::string loginCookie;
    std::string sessionCookie;
};

// The library calls a benchmark function several times to find its iteration count. The static
// object is made on the first call and shared by all later ones, so starting the server is never
// part of a measured loop.
Setup& setup() {
    static Setup s;
    return s;
}

// GET `path` with the session (or the login form's inactive one) until the run ends.
void page(benchmark::State& state, const std::string& path, bool login, const char* expected) {
    Setup& s = setup();
    const std::string cookie = login ? s.loginCookie : s.sessionCookie;
    if (cookie.empty()) {
        state.SkipWithError("no session");
        return;
    }
    const std::string request = "GET " + path + " HTTP/1.0\r\nCookie: sessionID=" + cookie + "\r\n\r\n";
    std::vector<double> times;
    size_t bytes = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        const std::string answer = roundTrip(s.port, request);
        // Only the round trip goes into the list. The check of the answer below stays out of
        // mean_ms and p95_ms, although the library's own time for the loop includes it.
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        // The status alone would not show that the right page came back, so a text belonging to
        // that page has to be in the answer too.
        if (answer.compare(0, 15, "HTTP/1.1 200 OK") != 0 || answer.find(expected) == std::string::npos) {
            state.SkipWithError(("unexpected answer to " + path + ": " + answer.substr(0, 300)).c_str());
            // SkipWithError() does not leave the loop by itself.
            break;
        }
        bytes = answer.size();
    }
    // Without samples the mean would divide by zero and size() - 1 would wrap around.
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times) sum += t;
    state.counters["mean_ms"] = sum / static_cast<double>(times.size());
    // The list is sorted, so the position gives the percentile: with 50 samples 0.95 * 50 is 47.5,
    // cut to index 47, the third largest time.
    state.counters["p95_ms"] = times[std::min(times.size() - 1, static_cast<size_t>(times.size() * 0.95))];
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_StaticFile(benchmark::State& state) { page(state, "/css/style.css", false, "#login"); }
void BM_Login(benchmark::State& state) { page(state, "/", true, "name=\"password\""); }
// The expected texts of the pages come from the end of the canned lists, here the last of ten
// products, so a page that stops rendering halfway is noticed. Changing the canned data means
// changing these texts.
void BM_Summary(benchmark::State& state) { page(state, "/summary.html", false, "Product 9"); }
void BM_ProductSelection(benchmark::State& state) { page(state, "/iup.html", false, "checker_product9"); }
void BM_SelectComponents(benchmark::State& state) { page(state, "/select_components.html", false, "big_c199"); }
void BM_ComponentSettings(benchmark::State& state) { page(state, "/cp.html", false, "name=\"big_s41\""); }
void BM_InstallProgress(benchmark::State& state) { page(state, "/install_progress.html", false, "product2_progress"); }
void BM_Percentage(benchmark::State& state) { page(state, "/percentage.html", false, "product2"); }

// The unit sets only the library's own time columns; page() computes its counters in milliseconds
// itself.
BENCHMARK(BM_StaticFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Login)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Summary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductSelection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectComponents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComponentSettings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstallProgress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Percentage)->Unit(benchmark::kMillisecond);

}  // namespace
