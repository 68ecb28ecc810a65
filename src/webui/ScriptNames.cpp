/*
 * Hands out identifiers from two tables: one remembers each key's name, the other keeps names
 * unique.
 */
#include "ScriptNames.h"

#include "PageBase.h"

const std::string& ScriptNames::operator()(const std::string& key) {
    const auto found = byKey.find(key);
    if (found != byKey.end()) return found->second;
    const std::string base = scriptIdentifier(key);
    std::string name = base;
    // After "a-b" took "a_b", the key "a.b" gets "a_b_2".
    for (int n = 2; taken.count(name); ++n) name = base + "_" + std::to_string(n);
    taken.insert(name);
    return byKey.emplace(key, name).first->second;
}
