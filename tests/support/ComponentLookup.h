#ifndef VN_TESTS_SUPPORT_COMPONENTLOOKUP_H
#define VN_TESTS_SUPPORT_COMPONENTLOOKUP_H

#include <string>

#include "common/error.h"
#include "components/ComponentManager.h"
#include "components/VnComponent.h"

namespace testutil {

// The first component of the tree named `name` (of product `productId`, when one is given);
// none raises, so that a test naming a wrong component fails with the name in its message.
inline VnComponent& componentNamed(ComponentManager& tree, const std::string& name,
                                   const std::string& productId = "") {
    struct Finder : ComponentManager::Visitor {
        void visit(VnComponent* c) override {
            if (!found && c->name == name && (productId.empty() || c->getProductId() == productId)) found = c;
        }
        std::string productId, name;
        VnComponent* found = nullptr;
    } finder;
    finder.productId = productId;
    finder.name = name;
    tree.visit(finder);
    if (!finder.found) throw error(3, 1, 1, 3) << "no component " << (productId.empty() ? "" : productId + "/") << name;
    return *finder.found;
}

}  // namespace testutil

#endif
