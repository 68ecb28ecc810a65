#include "TextDialog.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>

#include "../common/Log.h"
#include "../common/Messages.h"
#include "../common/Regexp.h"
#include "../common/consoleQuestion.h"
#include "../common/TerminationState.h"
#include "../common/WordWrap.h"
#include "../common/error.h"
#include "../common/fileops.h"
#include "../common/utils.h"
#include "../settings/noClearScreen.h"
#include "Dialog.h"

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Switches the terminal's echo off while it lives, when standard input is a terminal, and
// puts the saved mode back however the read ends. The line end the user typed was not
// echoed either, so the restore prints one.
class EchoOff {
public:
    EchoOff() {
        if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &saved) != 0) return;
        termios quiet = saved;
        // ECHONL too, or the terminal would echo the line end and the restore print a second.
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
        // TCSANOW: what the user typed ahead (the retyped password, a script) stays.
        terminal = ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
    }
    ~EchoOff() {
        if (!terminal) return;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::cout << "\n" << std::flush;
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    termios saved{};
    bool terminal = false;
};

}  // namespace

void TextDialog::showHeader(const std::string& title) {
    // The previous page's tail must reach the terminal before the screen is cleared.
    std::cout.flush();
    if (noClearScreen) {
        std::cout << "\n\n\n\n\n";
    } else {
        // Not through executeCommand: that copies the child's output into the log, and the
        // escape sequence would land there instead of on the screen.
        const int status = std::system("clear");
        (void)status;
    }
    print(title + "\n" + std::string(consolePageWidth, '=') + "\n\n");
}

void TextDialog::print(const std::string& text) { std::cout << consoleText(text); }

void TextDialog::printLines(const std::string& lines) { std::cout << consoleLines(lines); }

int TextDialog::waitForEnter(const std::string& text, Flow flow) {
    const std::string shown = "\n\n" + text + "\n";
    if (flow == Flow::lines)
        printLines(shown);
    else
        print(shown);
    // The notices the user acknowledged belong in the log and the summary too.
    Log(1) << text << std::endl;
    print(Messages::getMessage("message_press_enter") + " ");
    const int c = std::cin.get();
    checkConsoleRead();
    return c;
}

TextDialog::Choice TextDialog::readChoice(char defaultLetter) {
    for (;;) {
        std::string line;
        std::getline(std::cin, line);
        // Before the end-of-input test: a signal during the read fails it with EINTR.
        if (acceptTerminationRequest()) {
            std::cin.clear();
            checkTermination();
        }
        if (!std::cin) consoleInputLost();

        Choice choice;
        if (line.empty()) {
            choice.letter = defaultLetter;
            return choice;
        }
        if (isAsciiLetter(line[0])) {
            if (line.size() == 1) {
                choice.letter = asciiUpper(line[0]);
                return choice;
            }
        } else {
            errno = 0;
            const long value = std::strtol(line.c_str(), nullptr, 10);
            if (errno != ERANGE && value >= INT_MIN && value <= INT_MAX) {
                choice.isNumber = 1;
                choice.number = static_cast<int>(value);
                return choice;
            }
        }
        print(Messages::getMessage("wizard_invalid_input") + "\n");
    }
}

int TextDialog::runPageChoices(const std::function<void()>& show, const std::vector<PageAction>& actions) {
    for (;;) {
        show();
        const Choice choice = readChoice('N');
        const char letter = choice.isNumber ? 0 : choice.letter;
        if (letter == 'N') return PageResult::next;
        if (letter == 'P') return PageResult::previous;
        if (letter == 'Q') return PageResult::quit;
        const PageAction* chosen = nullptr;
        for (const PageAction& action : actions)
            if (letter != 0 && action.letter == letter) chosen = &action;
        if (chosen)
            chosen->act();
        else
            waitForEnter(Messages::getMessage("wizard_listed_only"));
    }
}

std::string TextDialog::askString(const std::string& prompt, const std::string& defaultValue) {
    return askConsoleString(prompt, defaultValue);
}

std::string TextDialog::askPath(const std::string& prompt, const std::string& defaultValue, bool mustExist) {
    for (;;) {
        printConsolePrompt(prompt, defaultValue);
        const std::string answer = readConsoleAnswer();
        if (answer.empty()) return defaultValue;
        if (!mustExist || fileops::exists(answer)) return answer;
        print(Messages::getMessage("wizard_no_such_file") + "\n");
    }
}

std::string TextDialog::askHost(const std::string& prompt, const std::string& defaultValue) {
    // Unanchored on purpose: any answer with a dot that has a character on each side passes.
    // In this expression language "\d" is a plain "d", not a digit; the first expression
    // covers every dotted address anyway.
    static const Regexp hostName(".+(\\..+)+");
    static const Regexp address("\\d+\\.\\d+\\.\\d+\\.\\d+");
    for (;;) {
        printConsolePrompt(prompt, defaultValue);
        const std::string answer = readConsoleAnswer();
        if (answer.empty()) return defaultValue;
        if (hostName.match(answer) || address.match(answer)) return answer;
        print(Messages::getMessage("err_not_hostname") + "\n");
    }
}

int TextDialog::askInt(const std::string& prompt, int defaultValue) {
    const bool hasDefault = defaultValue != noDefault;
    for (;;) {
        printConsolePrompt(prompt, hasDefault ? std::to_string(defaultValue) : std::string());
        const std::string answer = readConsoleAnswer();
        if (answer.empty() && hasDefault) return defaultValue;
        try {
            return stringToInt(answer);
        } catch (const error&) {
            print(Messages::getMessage("wizard_invalid_input") + "\n");
        }
    }
}

std::string TextDialog::askPassword(const std::string& prompt, const std::string& defaultValue) {
    for (;;) {
        printConsolePrompt(prompt, std::string(defaultValue.size(), '*'));
        const std::string first = readHidden();
        if (first.empty()) {
            if (!defaultValue.empty()) return defaultValue;
            continue;
        }
        print(Messages::getMessage("retype_password"));
        const std::string second = readHidden();
        if (first == second) return first;
        print(Messages::getMessage("err_passwds_missmatch") + "\n");
    }
}

std::string TextDialog::readHidden() {
    // The prompt must be on the screen before the user types blind.
    std::cout.flush();
    std::string line;
    {
        EchoOff hidden;
        std::getline(std::cin, line);
    }
    checkConsoleRead();
    return line;
}
