#ifndef VN_WIZARD_DLGMESSAGE_H
#define VN_WIZARD_DLGMESSAGE_H

#include <functional>
#include <string>

#include "Dialog.h"

// A notice the user acknowledges: run() gives PageResult::done.
class DlgMessage : public Dialog {
public:
    explicit DlgMessage(const std::string& text);
    ~DlgMessage() override;

    std::string text;
    // The text's lines are messages of their own (an error's report, with the output of a tool it
    // quotes): none runs on with the next where one does not fit the terminal.
    bool report = false;
    // A page of its own: the heading it has, empty for a notice under the page before.
    std::string title;
    // Runs under the heading before the text is shown; what it says at level 0 is the page's
    // own, and what it returns is shown after it.
    std::function<std::string()> during;
};

#endif
