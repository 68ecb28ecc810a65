#ifndef VN_WEBUI_WEBUITRANSPORT_H
#define VN_WEBUI_WEBUITRANSPORT_H

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <set>
#include <string>

class TiXmlDocument;

// The channel between the web pages and the installing process, over one Unix stream socket.
// Every message in both directions is framed as its byte length in decimal, a line feed, and
// the XML text. One connection carries one request and its answer; the engine closes it after
// the answer, and the client reads until end of file.
//
// A handle is light: all handles of a process share one representation, made by the first
// handle with that handle's mode (1 the engine, which listens at once; 0 a page client, which
// connects per request) and deleted with the last handle. A forked child inherits both; the
// web-server process lets the engine's go at once (dropInherited).
class WebUiTransport {
public:
    // No command arrived for the idle time (1800 seconds). Thrown by value, carries nothing.
    class timeout {};

    // What a handle forwards to; one kind, tcp.
    class rep {
    public:
        virtual ~rep();
        // Engine: waits for the next whole command; raises `timeout` when the idle time
        // passes without any event. With `limitMs` (not negative) it waits at most that long
        // and returns false when no whole command came meanwhile; a command that came in part
        // is read on by the next call.
        virtual bool waitCommand(int limitMs = -1) = 0;
        // The body of what was received (the text after the length line).
        virtual std::string getCommand() = 0;
        // Engine: frames `xml` and writes it to the connection of the command, then closes
        // it. `shownInLog` makes the form of `xml` that a log line may show (secrets masked);
        // it is called only when a line needs it.
        virtual void sendAnswer(const std::string& xml, const std::function<std::string()>& shownInLog) = 0;
        // Engine: the connection of the command is the caller's from now on, for an answer that
        // comes later (sendAnswerTo); the next sendAnswer finds none. 0 when there is none.
        virtual int holdConnection() = 0;
        // Engine: frames `xml`, writes it to `connection` (from holdConnection) and closes it.
        virtual void sendAnswerTo(int connection, const std::string& xml) = 0;
        // Page client: one connection, one framed request, the answer's body. Only an engine
        // run by root or by this process's user is asked. Connecting and writing are bounded;
        // the answer is waited for as long as the engine lives.
        virtual std::string request(const std::string& xml) = 0;

        // Engine: runs when a signal interrupts the wait, before the wait's termination
        // checkpoint (which only a signal's request reaches); may raise. Empty: only the
        // checkpoint.
        std::function<void()> interrupted;
    };

    class tcp : public rep {
    public:
        // A command longer than this is dropped with its connection.
        static const size_t maxCommandBytes = 4u << 20;
        // The client refuses a longer answer.
        static const size_t maxAnswerBytes = 16u << 20;

        // Mode 1 listens at once (raises `error` when it cannot); mode 0 sets up nothing.
        explicit tcp(int mode);
        ~tcp() override;
        tcp(const tcp&) = delete;
        tcp& operator=(const tcp&) = delete;

        bool waitCommand(int limitMs = -1) override;
        std::string getCommand() override;
        void sendAnswer(const std::string& xml, const std::function<std::string()>& shownInLog) override;
        int holdConnection() override;
        void sendAnswerTo(int connection, const std::string& xml) override;
        std::string request(const std::string& xml) override;

        // Leading white space, a decimal length, any one character, then exactly that many
        // bytes. More bytes than announced never complete the command.
        static bool isCommandComplete(const std::string& received);

        // The idle time of the engine's wait; tests shorten it.
        static int idleTimeoutSeconds();
        static void setIdleTimeoutForTest(int seconds);
        // The socket's path, "/tmp/vantrell_webui_socket" unless a benchmark moved it.
        static const std::string& socketPath();
        static void setSocketPathForBenchmark(const std::string& path);

        // The limit of the client's connect and of its write (seconds).
        static const int clientSendSeconds = 5;
        // Tests shorten that limit; nothing else changes it.
        static void setClientSendSecondsForTest(int seconds);
        // The web-server process forked by the engine `engine`: the engine is gone as soon as
        // this process has another parent.
        static void setEngineParent(pid_t engine);
        // Whether the engine this process was forked by is gone; false when there is none.
        static bool engineParentGone();

        int listenSocket;
        // The connection of the current command; 0 when none is open.
        int clientSocket;
        std::string received;
        // Returns of the engine's wait during its last waitCommand call (tests only).
        unsigned wakeUps;
        // The last wait ended at its limit with the connection's command read in part.
        bool partial;

    private:
        void listen();
        void dropConnection();

        // The process that made the listening socket; only it removes the socket file.
        pid_t owner;
    };

    explicit WebUiTransport(int mode);
    ~WebUiTransport();
    WebUiTransport(const WebUiTransport&) = delete;
    WebUiTransport& operator=(const WebUiTransport&) = delete;

    bool waitCommand();
    // At most `limitMs`; false when no whole command came meanwhile (no idle time-out).
    bool waitCommandFor(int limitMs);
    // What runs when a signal interrupts the wait, before its termination checkpoint.
    void onInterruptedWait(const std::function<void()>& check);
    std::string getCommand();
    // Prints the answer compactly, logs it at level 3 with the settings named in
    // `secretSettingIds` (and every password attribute) masked, and sends it.
    void sendAnswer(const TiXmlDocument& answer,
                    const std::set<std::string>& secretSettingIds = std::set<std::string>());
    std::string request(const std::string& xml);
    // An answer that the engine gives after other commands: the command's connection taken
    // from the transport, then the answer sent to it (logged as sendAnswer logs).
    int holdConnection();
    void sendAnswerTo(int connection, const TiXmlDocument& answer);

    // In a forked child: lets go of the representation inherited from the parent, closing its
    // descriptors (the engine's listening socket with them) but leaving the socket file, so the
    // next handle made in the child has its own. Handles the child inherited must not be used
    // or destroyed afterwards.
    static void dropInherited();

    // The representation of this process and the number of live handles.
    static rep* sharedRep;
    static int handleCount;

private:
    static rep& shared();
};

#endif
