/*
 * Walks the line once, each round skipping white space, then appending one value to the object
 * itself.
 */
#include "SpaceSeparatedValues.h"

#include <boost/format.hpp>

#include "Messages.h"
#include "error.h"
#include "listSpace.h"

SpaceSeparatedValues::SpaceSeparatedValues(const std::string& line) {
    const size_t n = line.size();
    size_t pos = 0;
    for (;;) {
        while (pos < n && isListSpace(line[pos])) ++pos;
        if (pos == n) break;

        char quote = 0;
        // A quote inside a plain value is ordinary text: a"b stays a"b, while '' gives an empty
        // value.
        if (line[pos] == '"' || line[pos] == '\'') quote = line[pos++];

        std::string value;
        while (pos < n) {
            char c = line[pos];
            if (quote == 0 ? isListSpace(c) : c == quote) break;
            if (quote == '"' && c == '\\' && pos + 1 < n) c = line[++pos];
            value += c;
            ++pos;
        }
        if (quote != 0 && pos == n) unclosedQuote = true;
        if (quote != 0 && pos < n) ++pos;
        // Only a closed quote can arrive here with text behind it, as in 'a'b.
        if (pos < n && !isListSpace(line[pos]))
            throw error(0, 1, 1, 2) << boost::format(Messages::getMessage("err_spsepval")) % line;
        push_back(value);
    }
}
