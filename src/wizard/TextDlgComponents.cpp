/*
 * Draws the component tree as a numbered text page and turns each answer into a changed selection,
 * an opened or closed sub-group, or the page's result. Every round of run() draws through show(),
 * reads one choice and hands a number to chooseNumber(), which walks the tree again because
 * nothing remembers which line got which number. Both walks depend on currentProduct, productIds
 * and openGroups. They must therefore skip and count the same nodes: change one without the other
 * and a typed number acts on a different line from the one shown.
 */
#include "TextDlgComponents.h"

#include <boost/format.hpp>
#include <iomanip>
#include <sstream>

#include "../catalogue/BuildManager.h"
#include "../common/Messages.h"
#include "../common/error.h"
#include "../components/VnComponent.h"
#include "../components/VnRadioGroup.h"
#include "../components/VnSubGroup.h"

namespace {

// The source name and the numbers below are what internalError() gets to tell the failures apart.
// They are plain constants, so they do not follow the throws when code moves. Some are shared:
// lineUnknownNode serves the null checks of both walks as well as a node of unknown kind.
const char* const textDlgComponentsSourceName = "TextDlgComponents";
const int lineNoProducts = 29;
const int lineNoOfferedProduct = 95;
const int lineNullMember = 294;
const int lineUnknownNode = 306;

// setw() holds for the next output alone, so only the number is padded: 7 becomes " 7", 12 stays
// "12", and a number of three digits widens its line.
std::ostream& number(std::ostream& page, int n) { return page << std::setw(2) << n; }

}  // namespace

// Needs the releases to be selected already, since the product list is taken from them once, here,
// and not refreshed by run().
TextDlgComponents::TextDlgComponents(ComponentManager* componentManager, BuildManager* buildManager_)
    : DlgComponents(componentManager), buildManager(buildManager_) {
    for (const auto& release : checked_pointer<BuildManager>(buildManager)->getReleases())
        if (release->selected) products.emplace_back(release->product->id, release->product->name);
    // This check has to come before front(), which is undefined on an empty vector.
    if (products.empty()) throw internalError(textDlgComponentsSourceName, lineNoProducts);
    currentProduct = products.front().first;
    ComponentManager::MarkComponentsForUpgrade upgrades;
    // The constructor's parameter has the same name as the member, hence the this->. The visit
    // happens once per page object, so running the page again does not repeat the marking.
    this->componentManager->visit(upgrades);
}

TextDlgComponents::~TextDlgComponents() = default;

int TextDlgComponents::run() {
    // A page run a second time starts on the main list, not in the sub-group where the last run
    // ended.
    openGroups.clear();
    // The first product in the order of productIds, which need not be the first of products. With
    // productIds empty the constructor's choice stays.
    if (!productIds.empty()) currentProduct = *productIds.begin();
    if (componentManager->isAllInstalled()) {
        print("\n" + Messages::getMessage("components_allready_installed") + "\n");
        return PageResult::quit;
    }
    for (;;) {
        show();
        const Choice choice = readChoice('N');
        // Numbers are dealt with before the letters, since they mean the same kind of thing on the
        // main list and inside a group: a line of the level shown.
        if (choice.isNumber) {
            try {
                chooseNumber(choice.number);
            } catch (const error& e) {
                // An error raised by the choice does not end the page: its text is shown, broken
                // line by line as a report, and the list is drawn again after Enter.
                waitForEnter(e.text(), Flow::lines);
            }
            continue;
        }
        // The letters depend on the level. N leaves the page from the main list but closes the
        // group inside one, and P is offered on the main list alone.
        if (openGroups.empty()) {
            const ComponentManager::NodeList& nodes = componentManager->nodes;
            switch (choice.letter) {
                case 'A':
                    ComponentManager::selectAll(nodes.begin(), nodes.end(), true, currentProduct);
                    break;
                case 'D': {
                    ComponentManager::selectAll(nodes.begin(), nodes.end(), false, currentProduct);
                    // Runs after everything was cleared, so that the visitor works on the cleared
                    // tree; the other way round, selectAll() could undo what it marked.
                    ComponentManager::MarkNeedForRequired needs(componentManager);
                    componentManager->visit(needs);
                    break;
                }
                case 'N':
                    // With nothing selected the break leads back to the loop, and the page is
                    // drawn again.
                    if (checkAnySelected()) return PageResult::next;
                    break;
                case 'P':
                    return PageResult::previous;
                case 'Q':
                    return PageResult::quit;
                default:
                    waitForEnter(Messages::getMessage("wizard_listed_only"));
            }
        } else {
            const ComponentManager::NodeList& children = openGroups.back()->children;
            switch (choice.letter) {
                case 'A':
                case 'D':
                    ComponentManager::selectAll(children.begin(), children.end(), choice.letter == 'A',
                                                currentProduct);
                    break;
                case 'L':
                case 'N':
                    // Closes one level. From a group opened inside another group this returns to
                    // the outer group, not to the main list.
                    openGroups.pop_back();
                    break;
                case 'Q':
                    return PageResult::quit;
                default:
                    waitForEnter(Messages::getMessage("wizard_listed_only"));
            }
        }
    }
}

std::string TextDlgComponents::selectedText(const std::string& productId) const {
    // The counter is created afresh for each call and collects its totals during the visit, so the
    // text reflects the selection at the time of drawing.
    ComponentManager::SelectedCounter counter(productId);
    componentManager->visit(counter);
    // The catalogue text must take exactly two values, selected first and total second:
    // boost::format throws by default when the number of arguments does not fit.
    return (boost::format(Messages::getMessage("components_page_num_selected")) % counter.getSelected() %
            counter.getTotal())
        .str();
}

// Returns a reference into the tree or the open group, without a copy. A caller that changes
// openGroups while going through the list should copy it first, as chooseNumber() does.
const ComponentManager::NodeList& TextDlgComponents::currentLevel() const {
    return openGroups.empty() ? componentManager->nodes : openGroups.back()->children;
}

void TextDlgComponents::show() {
    std::ostringstream page;
    // showPage() puts the heading on the console itself but only fills the stream with the rest.
    // Printing afterwards keeps the heading on top and gives print() the body as one text, so
    // paragraphs can be reflowed across the pieces.
    showPage(page);
    print(page.str());
}

void TextDlgComponents::showPage(std::ostream& page) {
    const char* toggleKey = nullptr;
    if (!openGroups.empty()) {
        const VnSubGroup& group = *openGroups.back();
        showHeader(Messages::getMessage("components_page_hdr") + " / " + group.name);
        page << Messages::getMessage("components_page_body3") << "\n\n";
        int n = 1;
        // Inside a group the products take no numbers, so the children start at 1.
        printNodes(group.children.begin(), group.children.end(), n, page);
        toggleKey = hasSubGroup(group.children.begin(), group.children.end())
                        ? "components_page_bottom_toggle_groups"
                        : "components_page_bottom_toggle_components";
        page << "\n"
             << Messages::getMessage("components_page_bottom_head_group") << Messages::getMessage(toggleKey)
             << Messages::getMessage("components_page_bottom_bottom_group");
        return;
    }

    int n = 1;
    std::string currentName;
    // With a single product offered there is nothing to switch between: it goes into the heading
    // and uses up no number. chooseNumber() makes the same distinction with its size() >= 2.
    if (productIds.size() < 2) {
        const std::pair<std::string, std::string>* offered = nullptr;
        for (const auto& product : products)
            if (productIds.count(product.first)) {
                offered = &product;
                break;
            }
        // Reached when productIds is empty or its one id is not among the selected releases'
        // products.
        if (!offered) throw internalError(textDlgComponentsSourceName, lineNoOfferedProduct);
        showHeader(Messages::placeValue("components_page_hdr1", offered->second));
        page << " " << selectedText(offered->first) << "\n";
        currentName = offered->second;
    } else {
        showHeader(Messages::getMessage("components_page_hdr"));
        page << Messages::getMessage("components_page_body1") << "\n\n";
        for (const auto& product : products) {
            // Goes through products and not productIds, so the lines follow catalogue order;
            // chooseNumber() counts in this same order.
            if (!productIds.count(product.first)) continue;
            number(page, n) << ". (" << (product.first == currentProduct ? '*' : ' ') << ") " << product.second
                      << "  ........ " << selectedText(product.first) << "\n";
            ++n;
            if (product.first == currentProduct) currentName = product.second;
        }
    }
    page << "\n" << (boost::format(Messages::getMessage("components_page_body2")) % currentName).str() << "\n\n";
    const ComponentManager::NodeList& nodes = componentManager->nodes;
    // n goes on from the product lines. With two products offered they are 1 and 2, and the first
    // node of the current product is 3.
    printNodes(nodes.begin(), nodes.end(), n, page);
    toggleKey = hasSubGroup(nodes.begin(), nodes.end()) ? "components_page_bottom_toggle_groups"
                                                        : "components_page_bottom_toggle_components";
    page << "\n"
         << Messages::getMessage("components_page_bottom_head_main") << Messages::getMessage(toggleKey)
         << Messages::getMessage("components_page_bottom_bottom_main");
}

// A radio group's heading takes no number, its members take one each. Starting at 3, a component,
// a group of three members and a sub-group become 3, 4 to 6, and 7, and n is left at 8.
void TextDlgComponents::printNodes(ComponentManager::NodeList::const_iterator first,
                                   ComponentManager::NodeList::const_iterator last, int& n, std::ostream& page) {
    for (; first != last; ++first) {
        VnCompNode* node = first->get();
        if (!node) throw internalError(textDlgComponentsSourceName, lineUnknownNode);
        if (node->getProductId() != currentProduct) continue;
        if (auto* component = dynamic_cast<VnComponent*>(node)) {
            if (component->legacy) continue;
            // A required component shows a fixed "*" in place of a mark, yet still takes a number,
            // so the lines after it count on from there.
            if (component->isRequired())
                number(page, n) << ".  *  " << component->getName() << "\n";
            else
                number(page, n) << ". [" << component->getMark() << "] " << component->getName() << "\n";
            ++n;
        } else if (auto* group = dynamic_cast<VnRadioGroup*>(node)) {
            page << "\n  " << group->getName() << "\n";
            for (VnComponent* member : group->members) {
                if (!member) throw internalError(textDlgComponentsSourceName, lineNullMember);
                number(page, n) << ". (" << member->getMark() << ") " << member->getName() << "\n";
                ++n;
            }
            page << "\n";
        } else {
            // Sub-groups are printed here, and so is any other kind of node; chooseNumber() counts
            // an unknown kind too, which keeps the numbers after it in step.
            number(page, n) << ". [" << node->getMark() << "] " << node->getName() << "\n";
            ++n;
        }
    }
}

// Counts n up along the lines as they were drawn until it meets k, then acts and returns. Zero,
// negative numbers and numbers past the last line never match and end at the message at the
// bottom.
void TextDlgComponents::chooseNumber(int k) {
    int n = 1;
    if (openGroups.empty() && productIds.size() >= 2) {
        for (const auto& product : products) {
            if (!productIds.count(product.first)) continue;
            if (k == n) {
                // Switching the product changes which nodes are numbered, so the walk must stop
                // here; the next drawing shows the new product's nodes.
                currentProduct = product.first;
                return;
            }
            ++n;
        }
    }
    // A copy: opening a group or toggling must not pull the list from under the loop.
    const ComponentManager::NodeList level = currentLevel();
    for (const auto& node : level) {
        if (!node) throw internalError(textDlgComponentsSourceName, lineUnknownNode);
        if (node->getProductId() != currentProduct) continue;
        if (auto* component = dynamic_cast<VnComponent*>(node.get())) {
            if (component->legacy) continue;
            if (k == n) {
                toggleComponent(component);
                return;
            }
            ++n;
        } else if (auto* group = dynamic_cast<VnRadioGroup*>(node.get())) {
            for (VnComponent* member : group->members) {
                if (!member) throw internalError(textDlgComponentsSourceName, lineNullMember);
                if (k == n) {
                    // Members are not tested for legacy, just as printNodes() prints them without
                    // that test.
                    toggleComponent(member);
                    return;
                }
                ++n;
            }
        } else if (auto* subGroup = dynamic_cast<VnSubGroup*>(node.get())) {
            if (k == n) {
                // Only records the group; its children appear when run() draws the page again.
                openGroups.push_back(subGroup);
                return;
            }
            ++n;
        } else {
            if (k == n) throw internalError(textDlgComponentsSourceName, lineUnknownNode);
            ++n;
        }
    }
    waitForEnter(Messages::getMessage("wizard_no_item_num"));
}

bool TextDlgComponents::hasSubGroup(ComponentManager::NodeList::const_iterator first,
                                    ComponentManager::NodeList::const_iterator last) {
    // Looks at the given level alone, not into groups. A null entry casts to null and so counts as
    // no sub-group instead of failing.
    for (; first != last; ++first)
        if (dynamic_cast<const VnSubGroup*>(first->get())) return true;
    return false;
}

bool TextDlgComponents::checkAnySelected() {
    // Asks the manager about the whole tree, so a selection in a product not currently shown is
    // enough to go on.
    if (componentManager->isAnySelected()) return true;
    waitForEnter(Messages::getMessage("components_atleast_one"));
    return false;
}
