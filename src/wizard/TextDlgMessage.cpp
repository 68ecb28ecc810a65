#include "TextDlgMessage.h"

#include <iostream>

#include "../common/WordWrap.h"

TextDlgMessage::~TextDlgMessage() = default;

int TextDlgMessage::run() {
    if (title.empty()) {
        waitForEnter(text);
        return PageResult::done;
    }
    showHeader(title);
    std::cout.flush();
    std::string shown = text;
    if (during) {
        // What the work says under the heading is wrapped as the page's text.
        wrapConsoleAt(79);
        std::string more;
        try {
            more = during();
        } catch (...) {
            wrapConsoleAt(0);
            throw;
        }
        wrapConsoleAt(0);
        if (!more.empty()) shown += (shown.empty() ? "" : "\n\n") + more;
    }
    waitForEnter(wrappedAtWords(shown, 79));
    return PageResult::done;
}
