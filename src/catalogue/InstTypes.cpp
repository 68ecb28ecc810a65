/*
 * Collects the installation types offered for each product and finds them again by name. Loading a
 * build sends its types one at a time through addBuildTypes, which climbs from the build through
 * its release to the product and files the type under that product's id. A search goes the other
 * way: forProduct yields the entry, then findType or lookupType scans its types. Builds of one
 * product share an entry, so a name can occur in it several times, and a search yields the one
 * added earliest.
 */
#include "InstTypes.h"

#include "../common/error.h"
#include "Build.h"
#include "BuildInfFile.h"
#include "Product.h"
#include "Release.h"

namespace {

const char* const instTypesSourceName = "InstTypes";
const int lineNoRelease = 31;
const int lineNoProduct = 33;

// Plain ASCII, whatever the locale: type names come from descriptions and the command line.
bool sameIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Turns 'F' into 'f', so "FULL" matches "Full". Bytes outside A to Z are compared as they
        // are.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

const char* const InstTypes::fullName = "Full";
const char* const InstTypes::fullDescription = "Install all components.";
const char* const InstTypes::customName = "Custom";
const char* const InstTypes::customDescription =
    "Custom components selection. Recommended only for experienced users.";

void InstTypes::addBuildTypes(const std::shared_ptr<Build>& build, const Type& type) {
    const std::shared_ptr<Release> release = build ? build->getParent() : nullptr;
    if (!release) throw internalError(instTypesSourceName, lineNoRelease);
    const Product* product = release->product.get();
    if (!product) throw internalError(instTypesSourceName, lineNoProduct);

    // The id alone picks the entry. Two builds of one product that each declare "Typical" leave
    // Typical, Full, Custom, Typical, Full, Custom in it.
    for (ProductTypes& entry : entries) {
        if (entry.product_id == product->id) {
            entry.types.push_back(type);
            return;
        }
    }
    entries.push_back(ProductTypes{product->id, product->name, {type}});
}

const InstTypes::ProductTypes& InstTypes::forProduct(const std::string& productId) const {
    // The reference returned points into the vector, so it must not be kept across addBuildTypes,
    // which may move the entries.
    for (const ProductTypes& entry : entries)
        if (entry.product_id == productId) return entry;
    throw error(3, 1, 1, 3) << "InstTypes data: can't get product by id='" << productId << "'";
}

const InstTypes::Type& InstTypes::findType(const ProductTypes& entry, const std::string& typeName) {
    if (typeName.empty()) throw error(3, 1, 1, 3) << "InstTypes data: tname is empty in request";
    if (const Type* type = lookupType(entry, typeName)) return *type;
    throw error(3, 1, 1, 3) << "InstTypes data: can't get install type from product: " << entry.product_id << "/"
                            << typeName;
}

const InstTypes::Type* InstTypes::lookupType(const ProductTypes& entry, const std::string& typeName) {
    for (const Type& type : entry.types)
        if (sameIgnoringAsciiCase(type.name, typeName)) return &type;
    return nullptr;
}

void InstTypes::addLoadedBuildTypes(const std::shared_ptr<Build>& build, const BuildInfFile& description) {
    for (const BuildInfFile::insttype_t& declared : description.installation_types) {
        Type type;
        type.name = declared.name;
        type.description = declared.description;
        type.kind = kind_declared;
        type.components = declared.components;
        addBuildTypes(build, type);
    }
    // Added after the declared types, so within one build a declared "full" is found before this
    // one.
    Type full;
    full.name = fullName;
    full.description = fullDescription;
    full.kind = kind_full;
    addBuildTypes(build, full);
    Type custom;
    custom.name = customName;
    custom.description = customDescription;
    custom.kind = kind_custom;
    addBuildTypes(build, custom);
}
