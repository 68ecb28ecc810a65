#ifndef VN_TESTS_SUPPORT_TMUXSESSION_H
#define VN_TESTS_SUPPORT_TMUXSESSION_H

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/TestUtil.h"

namespace testutil {

// A program on a real terminal: the only pane of a private tmux server, with its own socket
// and configuration (no user or system tmux.conf), a fixed size and a history long enough to
// keep everything the program printed. The program runs under /bin/sh, which writes its exit
// status into a file when it ends; the pane and its screen stay as they are afterwards. The server is killed
// when the object goes (run it inside the namespace helper, where it cannot outlive the test).
class TmuxSession {
public:
    struct Settings {
        int width = 100;
        int height = 30;
        // Added to (or, with the value testutil::unset, removed from) the program's environment.
        std::map<std::string, std::string> env;
        // The program's working directory; empty: the test's.
        std::string directory;
    };

    explicit TmuxSession(const std::vector<std::string>& argv);
    TmuxSession(const std::vector<std::string>& argv, const Settings& settings);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Types the text as it is (no key names are looked up).
    void sendKeys(const std::string& text);
    // Presses keys by their tmux names: "Enter", "C-c", "C-d", "Up", ...
    void pressKey(const std::string& key);

    // Everything the pane shows and has scrolled away, wrapped lines joined, trailing blanks
    // of a line dropped.
    std::string screen() const;
    // Only what the pane shows now.
    std::string visible() const;
    // The pane's terminal device (to inspect its modes from outside while the program runs).
    std::string tty() const;

    // Polls screen() until it contains `text`; false after `timeoutSeconds`.
    bool waitFor(const std::string& text, double timeoutSeconds = 10);
    // The same, but `text` must come after the place where the last text found by waitForNext
    // ended (the start of the screen at first), so a page shown again is told from its first
    // showing; found, the place moves past it.
    bool waitForNext(const std::string& text, double timeoutSeconds = 10);
    // What the program itself says, which the console wizard breaks at words as it does its
    // pages: screen() with each line end read as a blank, place for place.
    std::string said() const;
    // waitForNext on said(), for a text of one line.
    bool waitForNextSaid(const std::string& text, double timeoutSeconds = 10);
    // Waits until a process started in the pane is blocked reading its standard input, so a
    // key sent now (Ctrl-C above all) meets the read and not the code before it; false after
    // `timeoutSeconds`.
    bool waitForRead(double timeoutSeconds = 10);
    // One step of a conversation: waits for `text` after what earlier steps have seen
    // (waitForNext), then for the program to read its input, and types `keys` and Enter.
    // Empty when done; otherwise what was missing, with the screen.
    std::string answer(const std::string& text, const std::string& keys, double timeoutSeconds = 60);
    // The program's exit status once it has ended (128 + signal when killed); -1 when it is
    // still running after `timeoutSeconds`.
    int waitForExit(double timeoutSeconds = 10);

private:
    // waitForNext on what `shown` gives.
    bool waitForNextOn(const std::function<std::string()>& shown, const std::string& text, double timeoutSeconds);
    // Runs a tmux command: through the session's control client while it answers, otherwise
    // (and for a word the control line cannot carry) as a client process of its own.
    RunResult tmux(std::vector<std::string> args) const;
    RunResult tmuxProcess(std::vector<std::string> args) const;
    // The output of a command sent over the control client; false when the client did not
    // answer (it is then closed and not asked again).
    bool control(const std::vector<std::string>& args, RunResult& result) const;
    void startControl();
    void stopControl() const;
    // The next line from the control client within `timeoutSeconds`; false at its end.
    bool controlLine(std::string& line, double timeoutSeconds) const;

    TempDir dir;
    std::string socket;
    std::string statusFile;
    size_t mark = 0;  // where the last text found by waitForNext ended
    // One client in control mode ("tmux -C") for the whole session: every look at the pane is a
    // line written to it instead of a new client process, and tests look hundreds of times.
    mutable int controlPid = -1;
    mutable int controlFd = -1;
    mutable std::string controlBuffer;
    mutable bool controlEnded = false;  // the client closed its end
};

// The terminal of the console wizard in the tests of whole runs: 40 lines, English, home
// /root, and none of the variables that would change what the program does.
TmuxSession::Settings consoleWizardTerminal();

}  // namespace testutil

#endif
