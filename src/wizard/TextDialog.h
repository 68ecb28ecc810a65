#ifndef VN_WIZARD_TEXTDIALOG_H
#define VN_WIZARD_TEXTDIALOG_H

#include <climits>
#include <functional>
#include <string>
#include <vector>

// The console helpers of every text page: a console page derives from its abstract page first
// and from this class second, and calls these on itself. No data, no virtual functions.
//
// Output goes to std::cout, input comes line by line from std::cin (tests swap their buffers).
// Every text shown is a catalogue text, and goes out through print() or printLines(): on the
// smallest terminal (80 columns) no line of it is broken mid-word. Only prose is reflowed: a
// line the page builds to stand alone (a value's line, a list of choices, a question, a report's
// lines) goes out through a call of its own, which ends the paragraph before it. When the input
// has ended, every read raises (4,2,1,1) "err_user_lost"; a read broken off by a termination
// request (SIGINT and SIGHUP are installed without SA_RESTART) raises the termination error
// instead. A last line without a line end is an ordinary answer.
class TextDialog {
public:
    // What readChoice read: a number, or a letter upper-cased.
    struct Choice {
        int isNumber = 0;  // 1 for a number, 0 for a letter
        int number = 0;    // 0 for a letter
        char letter = 0;   // 0 for a number
    };

    // How the lines of a text go on when one does not fit the terminal: prose runs the rest of
    // its paragraph on after it; lines of their own (a report's, a value's) are each broken
    // alone, never run on with the next.
    enum class Flow { prose, lines };

    // askInt's default that means "no default".
    static constexpr int noDefault = INT_MIN;

    // A letter of a page and what answering it does.
    struct PageAction {
        char letter;
        std::function<void()> act;
    };

    // Clears the screen ("clear" through the shell; five empty lines with noClearScreen), then
    // the title and a rule of 79 "=".
    void showHeader(const std::string& title);

    // Writes `text`, which begins a line, as the console shows it (consoleText): its lines that
    // do not fit the smallest terminal broken at words, the rest of their paragraph run on.
    static void print(const std::string& text);
    // Writes `lines`, which begin a line and stand alone (consoleLines): each line that does not
    // fit broken at words on its own rows.
    static void printLines(const std::string& lines);

    // Shows the text (also written to the log at level 1) and waits for Enter. Reads exactly
    // one character and returns it: the rest of the line is left for the next read.
    int waitForEnter(const std::string& text, Flow flow = Flow::prose);

    // One page choice; the page's bottom text is the prompt. An empty line is the default
    // letter; a single letter is that letter; a line not starting with a letter is read as a
    // number (strtol). Anything else says "wizard_invalid_input" and reads the next line. A
    // termination request pending after the line was read ends the wizard.
    Choice readChoice(char defaultLetter);

    // The choice loop of a page that offers N (next page, the default), P (previous page) and
    // Q (cancel) besides its own `actions`: draws the page with `show`, reads one choice and
    // runs the action of its letter, then draws the page again. A number or a letter the page
    // does not offer says "wizard_listed_only" and waits for Enter first. Returns the
    // PageResult of N, P or Q.
    int runPageChoices(const std::function<void()>& show, const std::vector<PageAction>& actions);

    // Each asks "prompt [default]: " (no brackets for an empty default) and returns the answer
    // as typed, or the default, unchecked, for an empty line.
    std::string askString(const std::string& prompt, const std::string& defaultValue);
    // With mustExist, asks again until the answer names an existing file or directory.
    std::string askPath(const std::string& prompt, const std::string& defaultValue, bool mustExist);
    // Asks again until the answer looks like a host name or an IPv4 address.
    std::string askHost(const std::string& prompt, const std::string& defaultValue);
    // Digits and signs only, else asks again. Without a default an empty answer is 0.
    int askInt(const std::string& prompt, int defaultValue = noDefault);
    // Read without echo and typed twice; the default shows as one "*" per character. Without
    // a default an empty answer is not accepted.
    std::string askPassword(const std::string& prompt, const std::string& defaultValue);

    // One line read from std::cin with the terminal's echo off (when it is a terminal); the
    // echo comes back however the read ends.
    std::string readHidden();
};

#endif
