#ifndef VN_WEBUI_LAUNCHWEBINTERFACE_H
#define VN_WEBUI_LAUNCHWEBINTERFACE_H

#include <sys/types.h>

#include <string>

// The web-server process of web mode, seen from the engine.

// Port of the HTTP server and of the announced address.
const int webServerPort = 8447;

// The engine's handle of its web-server process. Only a child that was started and is not yet
// reaped is ever signalled: a failed fork leaves -1 in `pid`, a handle never started 0, and
// neither may reach kill().
struct WebServerProcess {
    pid_t pid = 0;
    bool running = false;
};

// Puts a fresh one-time login secret of 20 letters a-z into "WEB_SECRET", replacing any
// earlier one; a web process started afterwards inherits it. The letters come from the
// kernel's random source: whoever can guess the secret can log in as the installer's user.
// Raises (4,1,1,2) when the kernel gives no random bytes.
void makeWebSecret();

// Forks the web-server process (port 8447, the certificate of the settings; default SIGINT
// action) and stores its pid at once. The engine drops "WEB_SECRET" right after the fork,
// whatever its outcome: only the server knows the secret, so package scripts, the browser
// launcher and a restarted engine never see it. Fork failure: "can't fork" (0,0,0,0). A child
// that has ended two seconds later is reaped: "Can't start build-in web-server" (4,2,1,2). A
// certificate file whose key is under a pass phrase, which the server is never given, starts no
// child: the same error, with the line "err_ssl_key_pass_phrase" naming the file.
// Call it before the engine starts any thread: the child is a copy of a one-thread process.
void startWebServer(WebServerProcess& server);

// The address of the web interface: "https://" with a certificate, else "http://", the host
// name (a bare "localhost" or "localhost.localdomain" replaced by the primary IPv4 address
// when the host has one), ":8447/".
std::string webInterfaceAddress(const std::string& certificateFile);

// Opens a browser on the address (browser flag on and DISPLAY set, even empty), reports it
// (in XML mode the plain "ok" report on standard output instead), then silences the console
// for the rest of the run.
void announceWebInterface();

// startWebServer, then announceWebInterface.
void launchWebInterface(WebServerProcess& server);

// SIGTERM to a running server, then waits for it; afterwards the handle is not running. A
// handle that is not running is left alone, silently.
void stopWebServer(WebServerProcess& server);

#endif
