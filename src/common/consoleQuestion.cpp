#include "consoleQuestion.h"

#include <iostream>

#include "Messages.h"
#include "TerminationState.h"
#include "WordWrap.h"
#include "error.h"

void consoleInputLost() { throw error(4, 2, 1, 1) << Messages::getMessage("err_user_lost"); }

// A failed read is the end of input, unless a termination signal broke it off: the SIGINT
// handler has no SA_RESTART, so Ctrl-C at a question fails the read with EINTR, and the user
// must hear that the run was interrupted, not that they pressed Ctrl-D.
void checkConsoleRead() {
    if (std::cin) return;
    if (acceptTerminationRequest()) {
        std::cin.clear();
        checkTermination();
    }
    consoleInputLost();
}

std::string readConsoleAnswer() {
    std::string line;
    std::getline(std::cin, line);
    checkConsoleRead();
    return line;
}

void printConsolePrompt(const std::string& prompt, const std::string& shownDefault) {
    std::cout << consoleText(prompt + (shownDefault.empty() ? std::string() : " [" + shownDefault + "]") + ": ");
}

std::string askConsoleString(const std::string& prompt, const std::string& defaultValue) {
    printConsolePrompt(prompt, defaultValue);
    const std::string answer = readConsoleAnswer();
    return answer.empty() ? defaultValue : answer;
}

bool askConsoleStrongYesNo(const std::string& question) {
    std::cout << consoleText("\n" + question + "\n");
    for (;;) {
        const std::string answer = askConsoleString(Messages::getMessage("strong_yesno_bottom"), "N");
        // Only this spelling says yes: "yes" or "y" typed by habit is asked again.
        if (answer == "Yes") return true;
        if (answer == "No" || answer == "no" || answer == "N" || answer == "n") return false;
        std::cout << consoleText(Messages::getMessage("wizard_listed_only") + "\n");
    }
}
