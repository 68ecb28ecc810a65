#ifndef VN_COMMON_CONSOLEQUESTION_H
#define VN_COMMON_CONSOLEQUESTION_H

#include <string>

// Questions on the console: output to std::cout, its lines that do not fit the smallest
// terminal broken at words (consoleText), answers line by line from std::cin (tests swap their
// buffers). The text pages ask through these, and so does a floor below the
// wizards that must ask when no page was handed to it. When the input has ended, a read raises
// (4,2,1,1) "err_user_lost"; a read broken off by a termination request (SIGINT and SIGHUP
// are installed without SA_RESTART) raises the termination error instead. A last line without
// a line end is an ordinary answer.

// Raises "err_user_lost".
[[noreturn]] void consoleInputLost();
// After a read of std::cin: raises as described above when the read failed.
void checkConsoleRead();
// One line without its line end.
std::string readConsoleAnswer();
// "prompt [shownDefault]: ", without the brackets for an empty default.
void printConsolePrompt(const std::string& prompt, const std::string& shownDefault);
// The prompt; the answer as typed, or the default, unchecked, for an empty line.
std::string askConsoleString(const std::string& prompt, const std::string& defaultValue);
// The question once, then a line that must be exactly "Yes" (true), or one of "No", "no",
// "N", "n" (false; an empty line is "N"); anything else asks for a listed answer, without the
// question.
bool askConsoleStrongYesNo(const std::string& question);

#endif
