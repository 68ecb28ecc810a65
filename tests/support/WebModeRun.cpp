/*
 * Builds request texts, starts a command in the background and exchanges requests with it, using a
 * new client for each. The socket's path is the sign of readiness: it is removed before the start,
 * so that an old one cannot pass for the new, and then polled for. Ending goes through finish(),
 * which sets `ended` so that the destructor leaves a reaped process alone.
 */
#include "support/WebModeRun.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <thread>

#include "common/error.h"
#include "webui/WebUiTransport.h"

namespace testutil {

const std::string webEngineSocket = "/tmp/vantrell_webui_socket";

namespace {

const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";

// Looks twenty times a second: 30 gives 600 looks 50 ms apart, then a last one after the final
// sleep.
bool socketWithin(int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (boost::filesystem::exists(webEngineSocket)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return boost::filesystem::exists(webEngineSocket);
}

}  // namespace

std::string webCommand(const std::string& name, const std::string& attributes, const std::string& body) {
    return "<request><command value=\"" + name + "\"" + attributes + "/>" + body + "</request>";
}

bool sendWebExit(int seconds) {
    if (!socketWithin(seconds)) return false;
    WebUiTransport client(0);
    try {
        client.request(webCommand("exit"));
    } catch (const error&) {
        return true;
    }
    return false;
}

WebModeRun::WebModeRun(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env) {
    std::vector<std::string> command{"/usr/bin/env"};
    // env takes options only before the first NAME=VALUE, so the removals need a pass of their own
    // ahead of the settings.
    for (const auto& entry : env) {
        if (entry.second == unset) {
            command.push_back("-u");
            command.push_back(entry.first);
        }
    }
    for (const auto& entry : env)
        if (entry.second != unset) command.push_back(entry.first + "=" + entry.second);
    command.insert(command.end(), argv.begin(), argv.end());
    ::unlink(webEngineSocket.c_str());
    process.reset(new Background(command));
    socketWithin(30);
}

WebModeRun::~WebModeRun() {
    if (ended) return;
    // The children go first: once their parent is dead, its /proc entry no longer lists them.
    shell("kill $(cat /proc/" + std::to_string(process->pid()) + "/task/*/children) 2>/dev/null");
    process->stop(SIGKILL);
}

int WebModeRun::pid() const { return process->pid(); }

std::string WebModeRun::ask(const std::string& request) {
    WebUiTransport client(0);
    std::string answer = client.request(request);
    if (answer.compare(0, decl.size(), decl) == 0) answer.erase(0, decl.size());
    return answer;
}

int WebModeRun::exit() {
    WebUiTransport client(0);
    // EXPECT_THROW records a failure without returning, so finish() still waits and reaps.
    EXPECT_THROW(client.request(webCommand("exit")), error);
    return finish();
}

int WebModeRun::finish() {
    // A second call gets -1, as the process is already reaped.
    if (ended) return -1;
    waitUntil([&] { return !processAlive(process->pid()); }, 60);
    ended = true;
    return process->stop(SIGKILL);
}

std::string WebModeRun::readLine() { return process->readLine(); }

}  // namespace testutil
