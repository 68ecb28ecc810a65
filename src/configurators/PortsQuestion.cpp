#include "PortsQuestion.h"

#include "../common/consoleQuestion.h"

namespace {

// Asked and handed in on the thread that runs the console wizard.
PortsQuestion* handedIn = nullptr;

}  // namespace

PortsQuestion::~PortsQuestion() = default;

bool PortsQuestion::ask(const std::string& question) {
    return handedIn ? handedIn->keepTree(question) : askConsoleStrongYesNo(question);
}

PortsQuestion::HandedIn::HandedIn(PortsQuestion& question) : previous(handedIn) { handedIn = &question; }

PortsQuestion::HandedIn::~HandedIn() { handedIn = previous; }
