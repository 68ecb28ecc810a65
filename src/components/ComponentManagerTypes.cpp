#include <algorithm>
#include <string>
#include <vector>

#include <boost/format.hpp>

#include "../common/Messages.h"
#include "../common/error.h"
#include "ComponentManager.h"
#include "VnComponent.h"

namespace {

// "A, B, C": the type names of the entries, each once, in the order the loader registered them.
std::string typeNames(const std::vector<const InstTypes::ProductTypes*>& entries) {
    std::vector<std::string> names;
    for (const InstTypes::ProductTypes* entry : entries)
        for (const InstTypes::Type& type : entry->types)
            if (std::find(names.begin(), names.end(), type.name) == names.end()) names.push_back(type.name);
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

void ComponentManager::selectInstallationType(std::string& typeName, const std::string& productId) {
    const std::string asked = typeName;
    for (char& c : typeName)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');

    if (typeName == "full") {
        selectAll(nodes.begin(), nodes.end(), true, "");
        return;
    }

    // The product named, or, without one, every product of the tree that has the type.
    std::vector<const InstTypes::ProductTypes*> entries;
    if (productId.empty())
        for (const InstTypes::ProductTypes& entry : instTypes.products()) entries.push_back(&entry);
    else
        entries.push_back(&instTypes.forProduct(productId));

    bool known = false;
    for (const InstTypes::ProductTypes* entry : entries) {
        const InstTypes::Type* type = InstTypes::lookupType(*entry, typeName);
        if (!type) continue;
        known = true;
        std::vector<std::string> names;
        if (typeName == "custom") {
            if (!entry->types.empty()) names = entry->types.front().components;
            // A build without types of its own: "Full" comes first and lists nothing.
            if (names.empty()) {
                VnComponent* base = getBaseComponent(entry->product_id);
                names = getComponentsForCheckWith(base);
                names.push_back(base->name);
            }
        } else {
            names = type->components;
        }
        MarkSpecifiedNamesComponents mark(this, entry->product_id, names, 0);
        visit(mark);
        mark.finish();
    }
    // A name the user gave: the error is theirs to correct, with the names that would do.
    if (!known)
        throw error(2, 1, 1, 2) << boost::format(Messages::getMessage("err_unkn_insttype")) % asked %
                                       typeNames(entries);
}
