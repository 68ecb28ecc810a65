// The web wizard's cost per page request: the real vantrell in web mode, loaded with a product
// that was customised, given its settings and installed from the fixture update source, answers
// the commands a page sends on every load. None of them starts staged work. The peer is the bare
// transport: a minimal engine in a forked process that sends the very same answer text back
// without any work, so the ratio engine/transport is the engine's own share. The goal is well
// below 50 ms per command.
//
// Needs the namespace helper (root, private /etc, /var, /tmp and network) and the generated
// update source of the test suite (ctest -R catalogue.MakeUpdateSource):
//   tests/support/sandbox build/bench/bench_WebEngine --benchmark_repetitions=9
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// (one command line).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/FixtureHost.h"
#include "support/FixtureServers.h"
#include "support/TestUtil.h"
#include "support/UpdateSource.h"
#include "support/WebModeRun.h"
#include "webui/WebUiTransport.h"

namespace {

using testutil::webCommand;

const std::vector<std::string> pageCommands = {"get_current_page", "get_components_list", "get_components_settings",
                                               "get_progress"};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The engine under measure and the answers it gave to each page command after loading.
struct LoadedEngine {
    std::unique_ptr<testutil::HttpServer> server;
    testutil::TempDir target;
    std::unique_ptr<testutil::WebModeRun> run;
    std::map<std::string, std::string> answers;  // as sent
};

LoadedEngine* engine = nullptr;

// Customises "webfix" with all three components, sets its two settings and installs it;
// false with a reason on standard error when a step does not answer as expected.
bool load(LoadedEngine& e) {
    const std::string root = testutil::updateSource();
    testutil::prepareFixtureHost(root, "/root/nvo.record");
    e.server.reset(new testutil::HttpServer(root));
    std::map<std::string, std::string> env{{"LANG", "C"}, {"HOME", "/root"}, {"DISPLAY", testutil::unset},
                                           {"WEB_SECRET", testutil::unset}, {"HTTP_PROXY", testutil::unset}};
    e.run.reset(new testutil::WebModeRun({VN_VANTRELL_BIN, "--web-interface", "--without-ssl", "--disable-browser",
                                          "--source", e.server->url("products-web.inf3"), "--target", e.target.path()},
                                         env));
    const std::vector<std::pair<std::string, std::string>> steps = {
        {webCommand("product_selection", "",
                    "<products><product id=\"webfix\" release_id=\"webfix-1.0\" installation_type=\"\" "
                    "customize=\"true\"/></products>"),
         "status=\"ok\""},
        {webCommand("component_selection", "",
                    "<products><product id=\"webfix\"><components><component id=\"base\"/><component id=\"tool\"/>"
                    "<component id=\"helper\"/></components></product></products>"),
         "status=\"ok\""},
        {webCommand("set_component_params", "",
                    "<products><product id=\"webfix\"><settings><setting id=\"tool_name\" value=\"t\"/>"
                    "<setting id=\"tool_port\" value=\"8080\"/></settings></product></products>"),
         "status=\"ok\""},
    };
    for (const auto& step : steps) {
        const std::string answer = e.run->ask(step.first);
        if (!contains(answer, step.second)) {
            std::cerr << "loading the engine: " << step.first << "\n  answered " << answer << "\n";
            return false;
        }
    }
    std::string progress;
    for (int i = 0; i < 600 && !contains(progress, "completed") && !contains(progress, "failed"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        progress = e.run->ask(webCommand("get_progress"));
    }
    if (!contains(progress, "status=\"completed\"")) {
        std::cerr << "the installation did not complete: " << progress << "\n";
        return false;
    }
    for (const std::string& name : pageCommands) {
        WebUiTransport client(0);
        const std::string answer = client.request(webCommand(name));
        if (contains(answer, "status=\"error\"") || contains(answer, "status=\"bad_page\"")) {
            std::cerr << name << " answered " << answer << "\n";
            return false;
        }
        e.answers[name] = answer;
    }
    return true;
}

// One page request: a connection, the command, the whole answer.
void pageRequests(benchmark::State& state, const std::string& name) {
    const std::string request = webCommand(name);
    size_t bytes = 0;
    for (auto _ : state) {
        WebUiTransport client(0);
        bytes += client.request(request).size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_Engine(benchmark::State& state, const std::string& name) { pageRequests(state, name); }

// The peer: a forked process that answers every command with `answer` until "quit", over a
// socket in a private directory (the real engine keeps the fixed path).
void BM_Transport(benchmark::State& state, const std::string& name) {
    const std::string answer = engine->answers.at(name);
    char dir[] = "/tmp/vn-webengine-bench.XXXXXX";
    if (!::mkdtemp(dir)) ::abort();
    const std::string fixedPath = WebUiTransport::tcp::socketPath();
    const std::string path = std::string(dir) + "/socket";
    WebUiTransport::tcp::setSocketPathForBenchmark(path);
    const pid_t pid = ::fork();
    if (pid == 0) {
        WebUiTransport peer(1);
        for (;;) {
            peer.waitCommand();
            if (peer.getCommand() == "quit") break;
            WebUiTransport::sharedRep->sendAnswer(answer, [] { return std::string(); });
        }
        WebUiTransport::sharedRep->sendAnswer("<bye/>", [] { return std::string(); });
        ::_exit(0);
    }
    struct stat st;
    while (::stat(path.c_str(), &st) != 0) ::usleep(1000);
    pageRequests(state, name);
    {
        WebUiTransport client(0);
        client.request("quit");
    }
    ::waitpid(pid, nullptr, 0);
    ::rmdir(dir);
    WebUiTransport::tcp::setSocketPathForBenchmark(fixedPath);
}

}  // namespace

int main(int argc, char** argv) {
    if (!::getenv("VN_SANDBOXED")) {
        std::cerr << "run it through tests/support/sandbox: it installs packages and rewrites /etc/apt\n";
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    LoadedEngine loaded;
    if (!load(loaded)) return 1;
    engine = &loaded;
    for (const std::string& name : pageCommands) {
        benchmark::RegisterBenchmark(("BM_Engine/" + name).c_str(), BM_Engine, name)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Transport/" + name).c_str(), BM_Transport, name)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    loaded.run->exit();
    return 0;
}
