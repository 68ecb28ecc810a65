#ifndef VN_TESTS_SUPPORT_HELPTEXT_H
#define VN_TESTS_SUPPORT_HELPTEXT_H

#include <regex>
#include <string>
#include <vector>

// The layout of the help texts (tests/fixtures/messages/help-*.txt), entry by entry.
namespace testutil {

struct HelpEntry {
    std::string option;
    bool descriptionOnItsLine;
};

// An option line of a translated help: at the margin (or after the one blank that opens usage20
// and usage30), its argument in angle brackets, then perhaps its description after one blank.
// Groups: 1 the blank, 2 the option, 3 the argument, 4 the description.
const std::regex& translatedOptionLine();

// The English help's entries in order (indented options, descriptions aligned after two or
// more blanks); lines of example blocks are skipped.
std::vector<HelpEntry> englishHelpEntries(const std::vector<std::string>& lines);

// A translation's entries in order. Lines of example blocks (after a line in `exampleHeadings`,
// up to an empty line) and the order line that joins options with `orderJoin` are skipped.
std::vector<HelpEntry> translatedHelpEntries(const std::vector<std::string>& lines,
                                             const std::vector<std::string>& exampleHeadings,
                                             const std::string& orderJoin);

// The English entries without the three that the translations leave out.
std::vector<HelpEntry> englishEntriesTranslationsKeep(const std::vector<std::string>& englishLines);

}  // namespace testutil

#endif
