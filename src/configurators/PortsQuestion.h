#ifndef VN_CONFIGURATORS_PORTSQUESTION_H
#define VN_CONFIGURATORS_PORTSQUESTION_H

#include <string>

// Whether a ports tree of unknown date on the host stays as it is: the console wizard's
// question while the ports configurator decides which tree the run works with. The
// configurators know no wizard. The console wizard's driver hands in its page for the time of
// its run; until one is handed in, ask() puts the question on the console directly, in the
// same words.
class PortsQuestion {
public:
    virtual ~PortsQuestion();

    // True when the user keeps the host's tree; `question` is the text to show.
    virtual bool keepTree(const std::string& question) = 0;

    // The question handed in, else the console's.
    static bool ask(const std::string& question);

    // Hands `question` in while it lives (not owned), and hands back what was there before.
    class HandedIn {
    public:
        explicit HandedIn(PortsQuestion& question);
        ~HandedIn();
        HandedIn(const HandedIn&) = delete;
        HandedIn& operator=(const HandedIn&) = delete;

    private:
        PortsQuestion* previous;
    };
};

#endif
