/*
 * Lists products with their releases as numbered lines and lets the user pick among them. The
 * constructor turns the build manager's releases into a flat list, a header followed by its
 * release lines, and makes the first selections. `run` then prints the list and passes a typed
 * number to `toggleItem`, which counts lines exactly as `show` does; the two must stay in step.
 * Selections go through the build manager, while the items remember which products are expanded.
 */
#include "TextDlgReleases.h"

#include <iostream>
#include <sstream>

#include <boost/format.hpp>

#include "../catalogue/BuildManager.h"
#include "../common/Messages.h"
#include "../common/Opsys.h"

namespace {

[[noreturn]] void throwBadItem() {
    error e(3, 1, 1, 3);
    e << "bad item object";
    throw e;
}

}  // namespace

TextDlgReleases::TextDlgReleases(BuildManager* buildManager, Repository* repository)
    : DlgReleases(buildManager, repository) {
    const Opsys os;
    std::string lastProductId;
    for (const std::shared_ptr<Release>& release : buildManager->getReleases()) {
        if (!release->hasUsableBuild(os)) continue;
        const std::string& productId = release->product->id;
        if (productId != lastProductId) {
            const bool installed = !buildManager->getInstalledReleaseId(productId).empty();
            Item header;
            header.expanded = installed;
            header.productId = productId;
            header.productName = release->product->name;
            items.push_back(header);
            // A first choice in case the installed release is not listed. With 2.0 and 1.0 listed
            // in that order and 1.0 installed, 2.0 is selected here and the call below then
            // selects 1.0.
            if (installed) buildManager->selectRelease(productId, release->id);
        }
        Item line;
        // Not owned: the release must stay alive for as long as the page uses its items.
        line.release = release.get();
        items.push_back(line);
        if (release->is_installed()) buildManager->selectRelease(productId, release->id);
        lastProductId = productId;
    }
}

TextDlgReleases::~TextDlgReleases() = default;

void TextDlgReleases::show() {
    showHeader(Messages::getMessage("releases_page_hdr"));
    std::ostringstream page;
    if (buildManager->getReleases().empty()) {
        std::ostringstream os;
        os << Opsys();
        page << boost::format(Messages::getMessage("releases_no_avail")) % os.str() << "\n\n\n";
    } else {
        page << Messages::getMessage("releases_page_body") << "\n";
        int number = 1;
        bool shown = false;
        for (const Item& item : items) {
            if (!item.productId.empty()) {
                page << "\n" << number++ << ". [" << (item.expanded ? "*" : " ") << "] " << item.productName << "\n";
                shown = item.expanded;
            } else if (item.release) {
                // A hidden line takes no number. With product A folded and B expanded, A is 1, B
                // is 2 and B's first release is 3.
                if (!shown) continue;
                page << "  " << number++ << ". " << (item.release->selected ? "(*) " : "( ) ") << item.release->name
                     << (item.release->is_installed() ? " (currently installed)" : "") << "\n";
            } else {
                throwBadItem();
            }
        }
        page << "\n";
    }
    page << Messages::getMessage("releases_page_bottom");
    print(page.str());
}

void TextDlgReleases::toggleItem(int n) {
    int number = 1;
    bool shown = false;
    for (Item& item : items) {
        if (!item.productId.empty()) {
            // The count moves on whether or not the line matches, as the printed numbers do.
            if (number++ == n) {
                if (item.expanded) {
                    buildManager->deselectProduct(item.productId);
                    item.expanded = false;
                } else {
                    item.expanded = true;
                    // The installed release wins, else the product's first in the catalogue.
                    std::string chosen;
                    for (const std::shared_ptr<Release>& release : buildManager->getReleases()) {
                        if (release->product->id != item.productId) continue;
                        // The first match fills `chosen`; after that only an installed release
                        // replaces it.
                        if (chosen.empty() || release->is_installed()) chosen = release->id;
                    }
                    if (!chosen.empty()) buildManager->selectRelease(item.productId, chosen);
                }
                return;
            }
            shown = item.expanded;
        } else if (item.release) {
            if (!shown) continue;
            if (number++ == n) {
                buildManager->selectRelease(item.release->product->id, item.release->id);
                return;
            }
        } else {
            throwBadItem();
        }
    }
    // Reached when no shown line carries the number, for example 0 or one past the last.
    waitForEnter(Messages::getMessage("wizard_no_item_num"));
}

int TextDlgReleases::run() {
    for (;;) {
        show();
        const Choice choice = readChoice('N');
        if (choice.isNumber) {
            toggleItem(choice.number);
            continue;
        }
        if (choice.letter == 'P') return PageResult::previous;
        if (choice.letter == 'Q') return PageResult::quit;
        if (choice.letter == 'N') {
            // On a no, the page is shown again.
            if (canContinue()) return PageResult::next;
            continue;
        }
        waitForEnter(Messages::getMessage("wizard_listed_only"));
    }
}
