#include "TextDlgMessage.h"

#include <iostream>

#include "../common/WordWrap.h"

TextDlgMessage::~TextDlgMessage() = default;

int TextDlgMessage::run() {
    if (title.empty()) {
        waitForEnter(wrappedAtWords(text, consolePageWidth));
        return PageResult::done;
    }
    showHeader(title);
    std::cout.flush();
    std::string shown = text;
    if (during) {
        std::string more;
        {
            // What the work says under the heading is wrapped as the page's text.
            const ConsoleWrap wrap(consolePageWidth);
            more = during();
        }
        if (!more.empty()) shown += (shown.empty() ? "" : "\n\n") + more;
    }
    waitForEnter(wrappedAtWords(shown, consolePageWidth));
    return PageResult::done;
}
