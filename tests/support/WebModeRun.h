#ifndef VN_TESTS_SUPPORT_WEBMODERUN_H
#define VN_TESTS_SUPPORT_WEBMODERUN_H

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/TestUtil.h"

namespace testutil {

// The socket of the web engine, where the page side sends its requests.
extern const std::string webEngineSocket;

// A request of the page side with the one command `name`.
std::string webCommand(const std::string& name, const std::string& attributes = "", const std::string& body = "");

// Sends "exit" to the engine listening on the socket, once the socket is there (at most
// `seconds`). True when the engine took it as an exit: it closed the connection without an
// answer.
bool sendWebExit(int seconds = 30);

// The installer in web mode, started in the background by a test that plays the web server:
// `argv` run with `env` applied as run() applies it. The constructor waits (at most 30 s) for
// the engine's socket.
class WebModeRun {
public:
    WebModeRun(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env);
    // A run left going (a failed test): its children (the web server) first, then itself.
    ~WebModeRun();
    WebModeRun(const WebModeRun&) = delete;
    WebModeRun& operator=(const WebModeRun&) = delete;

    // The engine's process id.
    int pid() const;
    // The answer's text without the XML declaration.
    std::string ask(const std::string& request);
    // "exit", answered by closing the connection (a failure of the test otherwise); then the
    // exit status.
    int exit();
    // Waits (at most 60 s) for the process, or what replaced it, to end, and reaps it: its exit
    // status, 137 when it had to be killed.
    int finish();
    // Standard output, line by line (read it after finish(): a running engine keeps it open).
    std::string readLine();

private:
    std::unique_ptr<Background> process;
    bool ended = false;
};

}  // namespace testutil

#endif
