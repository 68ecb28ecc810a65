/*
 * Shows the required and the available space and repeats until the user goes back, quits, or asks
 * for the next page with enough space. run() redraws through show() before every choice.
 */
#include "TextDlgDiskSpace.h"

#include <iomanip>
#include <sstream>

#include "../common/Messages.h"

namespace {

// Takes KiB and divides by 1024: 1536 gives "1.50 Mb." followed by a blank line.
std::string megabytes(uint64_t kib) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << static_cast<double>(kib) / 1024.0 << " Mb.\n\n";
    return text.str();
}

}  // namespace

TextDlgDiskSpace::~TextDlgDiskSpace() = default;

void TextDlgDiskSpace::show() {
    showHeader(Messages::getMessage("diskspace_page_hdr"));
    print(Messages::lineAround("diskspace_page_body1", directory, nullptr, "'.") + "\n\n" +
          Messages::getMessage("diskspace_page_body2") + (required != 0 ? megabytes(required) : "unknown.\n\n") +
          Messages::getMessage("diskspace_page_body3") + megabytes(available) + "\n" +
          Messages::getMessage("diskspace_page_bottom"));
}

int TextDlgDiskSpace::run() {
    for (;;) {
        show();
        const Choice choice = readChoice('N');
        // A number becomes letter 0, which matches none of the letters below and ends at the
        // message.
        const char letter = choice.isNumber ? 0 : choice.letter;
        if (letter == 'P') return PageResult::previous;
        if (letter == 'Q') return PageResult::quit;
        if (letter == 'N') {
            if (hasEnoughSpace()) return PageResult::next;
            continue;
        }
        waitForEnter(Messages::getMessage("wizard_listed_only"));
    }
}
