#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <regex>

#include "common/Messages.h"
#include "support/TestUtil.h"

namespace {

namespace fs = boost::filesystem;

struct Lookup {
    std::string key;
    std::string where;  // file:line
    std::string function;
};

// Functions that take a message key as their first argument. A helper that looks a key up
// for its caller belongs in this list, so that its callers' keys are checked too.
const char* const keyTakingFunctions[] = {"getMessage", "placeValue", "aroundValue", "lineAround"};

// Every literal key that code under src/ looks up: calls of the functions above, and the
// "{web_...}" placeholders that the page templates expand from the catalogue.
std::vector<Lookup> literalLookups(const std::string& sourceRoot = VN_SOURCE_DIR) {
    std::string names;
    for (const char* f : keyTakingFunctions) names += std::string(names.empty() ? "" : "|") + f;
    const std::regex call("\\b(" + names + ")\\s*\\(\\s*\"([^\"\\\\]*)\"");
    const std::regex templateKey("\\{(web_[A-Za-z0-9_]+)\\}");
    const fs::path src = fs::path(sourceRoot) / "src";
    std::vector<Lookup> out;
    for (fs::recursive_directory_iterator it(src), end; it != end; ++it) {
        if (!fs::is_regular_file(it->path())) continue;
        // The catalogue itself stores the texts and looks nothing up.
        if (it->path().parent_path() == src / "messages") continue;
        const std::string text = testutil::readFile(it->path().string());
        for (const std::regex* re : {&call, &templateKey}) {
            const bool isCall = re == &call;
            for (std::sregex_iterator m(text.begin(), text.end(), *re), mend; m != mend; ++m) {
                const auto line = 1 + std::count(text.begin(), text.begin() + m->position(0), '\n');
                out.push_back({(*m)[isCall ? 2 : 1].str(),
                               fs::relative(it->path(), src).string() + ":" + std::to_string(line),
                               isCall ? (*m)[1].str() : std::string("template")});
            }
        }
    }
    return out;
}

TEST(KeyCoverage, EveryKeyThatTheCodeLooksUpHasAnEnglishText) {
    const Messages::messages_rep english("C");
    const std::vector<Lookup> lookups = literalLookups();
    for (const Lookup& l : lookups)
        EXPECT_TRUE(english.map.count(l.key)) << "src/" << l.where << " looks up \"" << l.key
                                              << "\", which the English catalogue lacks";

    // The scan must see the lookups that exist since the first build, or it proves nothing.
    auto found = [&](const std::string& key, const std::string& file) {
        for (const Lookup& l : lookups)
            if (l.key == key && l.where.compare(0, file.size() + 1, file + ":") == 0) return true;
        return false;
    };
    EXPECT_TRUE(found("usage20", "main/main.cpp"));
    EXPECT_TRUE(found("error_supp_maybe", "common/error.cpp"));
    EXPECT_TRUE(found("install_install_package", "installers/Installer.cpp"));
}

// The keys whose value some language places inside its sentence, and the first keys of the
// lines some language arranges as one sentence, over every language's catalogue.
std::set<std::string> placedKeys() {
    std::set<std::string> keys;
    for (const auto& language : Messages::getLanguages()) {
        const Messages::messages_rep rep(language.first == "en_US" ? language.first : language.first + ".UTF-8");
        for (const auto& p : rep.places) keys.insert(p.first);
        for (const auto& f : rep.lineForms) keys.insert(f.first);
    }
    return keys;
}

// A caller that looks such a key up and writes the value next to it by hand shows the value
// twice, or at the wrong place, in that language: it must go through the placing helpers.
std::vector<std::string> handJoinedPlacedKeys(const std::string& sourceRoot) {
    const std::set<std::string> placed = placedKeys();
    std::vector<std::string> out;
    for (const Lookup& l : literalLookups(sourceRoot))
        if (l.function == "getMessage" && placed.count(l.key)) out.push_back("src/" + l.where + ": " + l.key);
    return out;
}

TEST(KeyCoverage, PlacedKeysGoThroughThePlacingHelpers) {
    ASSERT_FALSE(placedKeys().empty());
    std::string all;
    for (const std::string& w : handJoinedPlacedKeys(VN_SOURCE_DIR)) all += "\n  " + w;
    EXPECT_TRUE(all.empty()) << "looked up and joined by hand:" << all;
}

// The scan sees a hand join: a copy of a caller as it was written before the helpers.
TEST(KeyCoverage, PlacedKeyScanFindsAHandJoin) {
    const testutil::TempDir root;
    fs::create_directories(fs::path(root.path()) / "src" / "wizard");
    testutil::writeFile(root / "src/wizard/TextDlgProxy.cpp",
                        "void f() {\n    std::cout << Messages::getMessage(\"proxy_auth\") << user;\n"
                        "    std::cout << Messages::placeValue(\"proxy_auth\", user);\n}\n");
    EXPECT_EQ(handJoinedPlacedKeys(root.path()), std::vector<std::string>{"src/wizard/TextDlgProxy.cpp:2: proxy_auth"});
}

}  // namespace
