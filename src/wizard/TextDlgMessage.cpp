/*
 * Shows a text, optionally under a title with work running beneath it, then waits for Enter.
 */
#include "TextDlgMessage.h"

#include <iostream>

#include "../common/WordWrap.h"

TextDlgMessage::~TextDlgMessage() = default;

int TextDlgMessage::run() {
    const Flow flow = report ? Flow::lines : Flow::prose;
    if (title.empty()) {
        waitForEnter(text, flow);
        return PageResult::done;
    }
    showHeader(title);
    // Buffered output could otherwise hold the heading back until `during` has finished.
    std::cout.flush();
    std::string shown = text;
    if (during) {
        std::string more;
        {
            // What the work says under the heading is wrapped as the page's text.
            const ConsoleWrap wrap(consolePageWidth, consoleWidth);
            more = during();
        }
        if (!more.empty()) shown += (shown.empty() ? "" : "\n\n") + more;
    }
    waitForEnter(shown, flow);
    return PageResult::done;
}
