#include "WordWrap.h"

void WordWrap::put(std::string& out) {
    if (word.empty()) return;
    if (column > 0 && column + spaces + word.size() > width) {
        out += '\n';
        column = 0;
    } else {
        out.append(spaces, ' ');
        column += spaces;
    }
    spaces = 0;
    out += word;
    column += word.size();
    word.clear();
}

std::string WordWrap::feed(const std::string& piece) {
    std::string out;
    for (const char c : piece) {
        if (c == '\n') {
            put(out);
            out += '\n';
            column = 0;
            spaces = 0;
        } else if (c == ' ') {
            put(out);
            ++spaces;
        } else {
            word += c;
        }
    }
    return out;
}

std::string WordWrap::flush() {
    std::string out;
    put(out);
    out.append(spaces, ' ');
    column += spaces;
    spaces = 0;
    return out;
}
