/*
 * Lists the installation types of one product and records the one chosen for each. run() draws
 * with show() and passes numbers to choose(), which changes currentProduct or the product's entry
 * behind choiceFor(); the next drawing shows the result. Both methods number the products first
 * and the types after them, so their counting has to stay alike.
 */
#include "TextDlgInstTypes.h"

#include <boost/format.hpp>
#include <iomanip>
#include <sstream>

#include "../common/Messages.h"

TextDlgInstTypes::~TextDlgInstTypes() = default;

int TextDlgInstTypes::run() {
    // Cleared on every run, or an L answered in an earlier run would still count after the user
    // came back and chose N.
    viewComponents = false;
    // Must precede front(), which is undefined on an empty container.
    if (choices.empty()) return PageResult::next;
    currentProduct = choices.front().first;
    for (;;) {
        show();
        const Choice choice = readChoice('N');
        if (choice.isNumber) {
            choose(choice.number);
            continue;
        }
        switch (choice.letter) {
            case 'L':
                viewComponents = true;
                return PageResult::next;
            case 'N':
                return PageResult::next;
            case 'P':
                return PageResult::previous;
            case 'Q':
                return PageResult::quit;
            default:
                waitForEnter(Messages::getMessage("wizard_listed_only"));
        }
    }
}

void TextDlgInstTypes::show() {
    // Refers to the table's own entry, so a product switched by choose() is picked up at the next
    // call.
    const InstTypes::ProductTypes& current = instTypes->forProduct(currentProduct);
    const std::string productHeader =
        (boost::format(Messages::getMessage("insttypes_page_hdr1")) % current.product_name).str();
    int n = 1;
    std::ostringstream page;
    if (choices.size() == 1) {
        showHeader(productHeader);
        page << Messages::getMessage("insttypes_page_body") << "\n\n";
    } else {
        showHeader(Messages::getMessage("insttypes_page_hdr"));
        page << Messages::getMessage("insttypes_page_body") << "\n\n";
        for (const InstTypes::ProductTypes& entry : instTypes->products()) {
            // The product line names the type chosen for that product, so the choices for products
            // not currently open stay visible.
            const InstTypes::Type& chosen = InstTypes::findType(entry, choiceFor(entry.product_id));
            page << std::setw(2) << n << ". (" << (entry.product_id == currentProduct ? '*' : ' ') << ") "
                 << entry.product_name << " (" << chosen.name << " installation)\n";
            ++n;
        }
        page << "\n" << productHeader << ":\n\n";
    }
    const std::string& chosenName = choiceFor(currentProduct);
    for (const InstTypes::Type& type : current.types) {
        // n runs on from the product lines: with two products and three types, the types are 3, 4
        // and 5. With one product they start at 1.
        page << std::setw(2) << n << ". (" << (type.name == chosenName ? '*' : ' ') << ") " << type.name
             << "\n       " << type.description << "\n\n";
        ++n;
    }
    page << "\n" << Messages::getMessage("insttypes_page_bottom");
    print(page.str());
}

void TextDlgInstTypes::choose(int number) {
    int first = 1;
    if (choices.size() >= 2) {
        const auto& products = instTypes->products();
        const int count = static_cast<int>(products.size());
        // Product numbers start at 1 and the table at 0: with two products, 2 selects products[1]
        // and 3 already belongs to the types.
        if (number >= 1 && number <= count) {
            currentProduct = products[number - 1].product_id;
            return;
        }
        // With two products first is 3, so 4 gives index 1 below, the second type.
        first = count + 1;
    }
    const auto& types = instTypes->forProduct(currentProduct).types;
    // In 64 bits: a number near INT_MAX must not wrap into the range.
    const long long index = static_cast<long long>(number) - first;
    // Anything outside the list changes nothing, and run() simply draws the page again. With a
    // single product, 0 gives index -1 and is dropped here.
    if (index >= 0 && index < static_cast<long long>(types.size())) choiceFor(currentProduct) = types[index].name;
}
