/*
 * Picks the option entries out of the lines of a help text, so that the English help and its
 * translations can be compared entry by entry. One scanner does the work for both; the public
 * functions give it their line pattern, the pattern's group numbers and a test for the headings of
 * example blocks.
 */
#include "HelpText.h"

#include <algorithm>
#include <functional>

namespace testutil {

const std::regex& translatedOptionLine() {
    // Used with regex_match, so the whole line must fit. " --prefix <dir> Where to go" gives " ",
    // "--prefix", "<dir>" and "Where to go". A comma after the option belongs to group 2.
    static const std::regex line("( ?)(--[a-z0-9-]+,?)(?: (<[^>]*>))?(?: (\\S.*))?");
    return line;
}

namespace {

std::vector<HelpEntry> entries(const std::vector<std::string>& lines, const std::regex& option, int optionGroup,
                               int descriptionGroup, const std::function<bool(const std::string&)>& examplesStart,
                               const std::string& orderJoin) {
    std::vector<HelpEntry> out;
    bool inExamples = false;
    for (const std::string& line : lines) {
        // The empty line is looked at before the skip below, or an example block would never end.
        if (line.empty()) inExamples = false;
        if (inExamples) continue;
        if (examplesStart(line)) {
            inExamples = true;
            continue;
        }
        // With `orderJoin` "or", the line "--first or --second" would otherwise pass as the option
        // --first described by "or --second".
        if (!orderJoin.empty() && line.find(" " + orderJoin + " --") != std::string::npos) continue;
        std::smatch m;
        // A group that took no part in the match means the line has no description.
        if (std::regex_match(line, m, option)) out.push_back({m[optionGroup], m[descriptionGroup].matched});
    }
    return out;
}

}  // namespace

std::vector<HelpEntry> englishHelpEntries(const std::vector<std::string>& lines) {
    // The indent is two or four blanks, no other number. Text after a single blank is no
    // description, and such a line gives no entry.
    static const std::regex option("(?:  |    )(--[a-z0-9-]+,?)(?: <[^>]*>)?(?: {2,}(\\S.*))?");
    return entries(
        lines, option, 1, 2,
        [](const std::string& line) {
            // The heading may stand anywhere in the line, whereas a translation's heading must be
            // the whole line.
            return line.find("Examples:") != std::string::npos || line.find("Example:") != std::string::npos;
        },
        std::string());
}

std::vector<HelpEntry> translatedHelpEntries(const std::vector<std::string>& lines,
                                             const std::vector<std::string>& exampleHeadings,
                                             const std::string& orderJoin) {
    return entries(
        lines, translatedOptionLine(), 2, 4,
        [&](const std::string& line) {
            return std::find(exampleHeadings.begin(), exampleHeadings.end(), line) != exampleHeadings.end();
        },
        orderJoin);
}

std::vector<HelpEntry> englishEntriesTranslationsKeep(const std::vector<std::string>& englishLines) {
    std::vector<HelpEntry> english = englishHelpEntries(englishLines);
    english.erase(std::remove_if(english.begin(), english.end(),
                                 [](const HelpEntry& e) {
                                     // The names are compared whole: an entry that kept its comma,
                                     // as "--show-options,", would stay.
                                     return e.option == "--installation-type" ||
                                            e.option == "--show-installation-types" || e.option == "--show-options";
                                 }),
                  english.end());
    return english;
}

}  // namespace testutil
