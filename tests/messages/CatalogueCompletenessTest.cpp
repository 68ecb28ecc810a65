// Every text the program shows, in every language: a key whose translation is missing shows
// its English sentence amid the language's output, and a page falls back to English.
//
// The keys the program shows are taken from the English catalogue, which holds every key the
// program defines (KeyCoverage proves that every key a source looks up by name is there): keys
// also travel through tables, variables and templates, where no scan of the sources follows
// them. The scan serves the other way round, to prove that a key kept only in English because
// nothing shows it is indeed named by no source.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <set>
#include <sstream>

#include "common/Messages.h"
#include "support/TestUtil.h"

namespace catalogue_completeness {

namespace fs = boost::filesystem;
typedef std::map<std::string, std::string> TextMap;

const char* const allTranslations = "de es fr it ja nl ru zh_CN zh_TW";

// Keys that some language shows in English on purpose, the languages that do, and why.
struct KeptEnglish {
    const char* key;
    const char* languages;  // language codes, blank-separated
    const char* reason;
};

const char* const notInTheLanguagesLists =
    "left out of the language's key lists from the start: the line shows its English text in every language";
const char* const sameWord = "the language writes the same words as English here";

const KeptEnglish keptEnglish[] = {
    {"mirroring_mode_is_deprecated", allTranslations, notInTheLanguagesLists},
    {"process_configure_zypper_sources", allTranslations, notInTheLanguagesLists},
    {"process_restore_zypper_sources", allTranslations, notInTheLanguagesLists},
    {"process_failed", allTranslations, notInTheLanguagesLists},
    {"process_patches_installed", allTranslations, notInTheLanguagesLists},
    {"system_native_pkg_managers_disabled", allTranslations, notInTheLanguagesLists},
    {"download_completed", allTranslations, notInTheLanguagesLists},
    {"err_addrepo_zypper", allTranslations, notInTheLanguagesLists},
    {"err_incompatible_products", allTranslations, notInTheLanguagesLists},
    // Names, numbers and loan words that stand as they are.
    {"Vantrell", "nl ru", "the program keeps its English name in the language"},
    {"web_caption", "nl ru", "the program keeps its English name in the language"},
    {"web_intro2", "nl ru", "the program keeps its English name in the language"},
    {"web_copyright", "de es fr ja nl", "the maker's name and the years"},
    {"web_copyright_notice", "ja", "the rights notice stands in English on the Japanese pages"},
    {"web_prodversion_details", "de nl", sameWord},
    {"web_password", "it", sameWord},
    {"web_selfupgrade_autorefresh2", "it nl", sameWord},
    {"web_install_product_legend2", "nl", sameWord},
};

// Keys that nothing shows: the catalogue keeps them, and a language may leave them out.
// (err_rmdir and err_rename are shown: a removal or a rename that fails names them.)
const char* const shownByNothing[] = {
    // console
    "error_supp_contacts", "error_supp_contacts_form", "error_supp_contacts_email",
    "error_supp_contacts_phone", "wizard_next", "wizard_cancel", "message_enter_url", "options_page_body6",
    "options_select_all_IPs", "packages_page_body7", "packages_page_body8", "packages_page_body9",
    "packages_reqpackages", "install_ok_new", "err_stat_file", "err_no_librpm", "err_comp_version",
    // errors
    "err_relid_relready", "err_no_package", "err_component_not_resolved", "err_util_exec", "err_vendor_define",
    "err_rmfile1", "err_msi_info_brief", "err_mispkg", "err_rel_notsuit",
    "err_no_comps_selected", "err_srclist_restore", "param_password_policy_not_valid",
    "param_password_policy_too_short", "param_password_policy_too_long", "param_password_policy_too_simple",
    // web
    "web_ports_product_sn", "web_global_params", "web_err_pl_responce", "web_err_pl_responce_no_products",
    "web_err_pl_responce_no_prodid"};

std::set<std::string> words(const std::string& list) {
    std::istringstream in(list);
    std::set<std::string> out;
    for (std::string w; in >> w;) out.insert(w);
    return out;
}

// The translations as Messages lists them: (language code as above, locale name).
std::vector<std::pair<std::string, std::string>> translations() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& l : Messages::getLanguages()) {
        if (l.first == "en_US") continue;
        const std::string code = l.first.compare(0, 2, "zh") == 0 ? l.first : l.first.substr(0, 2);
        out.push_back({code, l.first + ".UTF-8"});
    }
    return out;
}

// A text with no letter says nothing a language could say otherwise (".", "", "%s (%s)").
bool hasLetters(const std::string& text) {
    std::string rest = text;
    for (size_t p; (p = rest.find("%s")) != std::string::npos;) rest.erase(p, 2);
    return std::any_of(rest.begin(), rest.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

// For each word of the sources outside the catalogue (code, comments, templates), the files
// that name it.
std::map<std::string, std::set<std::string>> wordsOfSources(const std::string& sourceRoot = VN_SOURCE_DIR) {
    const fs::path src = fs::path(sourceRoot) / "src";
    std::map<std::string, std::set<std::string>> out;
    for (fs::recursive_directory_iterator it(src), end; it != end; ++it) {
        if (!fs::is_regular_file(it->path()) || it->path().parent_path() == src / "messages") continue;
        const std::string file = fs::relative(it->path(), src).string();
        std::string word;
        for (char c : testutil::readFile(it->path().string()) + " ") {
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
                word += c;
            } else if (!word.empty()) {
                out[word].insert(file);
                word.clear();
            }
        }
    }
    return out;
}

// (language, key) of every text that a translation shows in English, with letters in it.
std::set<std::pair<std::string, std::string>> shownInEnglish() {
    const TextMap english = Messages::messages_rep("C").map;
    std::set<std::pair<std::string, std::string>> out;
    for (const auto& t : translations()) {
        const TextMap shown = Messages::messages_rep(t.second).map;
        for (const auto& e : english) {
            const auto s = shown.find(e.first);
            if (s != shown.end() && s->second == e.second && hasLetters(e.second)) out.insert({t.first, e.first});
        }
    }
    return out;
}

TEST(CatalogueCompleteness, EveryKeyTheProgramShowsHasATextInEveryLanguage) {
    ASSERT_EQ(translations().size(), 9u);
    std::set<std::pair<std::string, std::string>> allowed;
    for (const KeptEnglish& k : keptEnglish)
        for (const std::string& language : words(k.languages)) allowed.insert({language, k.key});
    const std::set<std::string> nothingShows(std::begin(shownByNothing), std::end(shownByNothing));

    const auto english = shownInEnglish();
    std::string missing;
    for (const auto& e : english)
        if (!allowed.count(e) && !nothingShows.count(e.second)) missing += "\n  " + e.first + " " + e.second;
    EXPECT_TRUE(missing.empty()) << "texts the language shows in English:" << missing;

    // The table stays exact: each of its rows is still needed, in each language it names.
    for (const auto& a : allowed)
        EXPECT_TRUE(english.count(a)) << a.first << " " << a.second << " is no longer shown in English: drop it";
}

// Nothing names these keys, so no language needs them; the day something shows one, every
// language must carry it.
TEST(CatalogueCompleteness, KeysKeptBecauseNothingShowsThemAreNamedByNoSource) {
    const TextMap english = Messages::messages_rep("C").map;
    const auto shown = shownInEnglish();
    const auto sources = wordsOfSources();
    for (const char* key : shownByNothing) {
        EXPECT_TRUE(english.count(key)) << key << " is not in the English catalogue";
        std::string where;
        const auto named = sources.find(key);
        if (named != sources.end())
            for (const std::string& w : named->second) where += " src/" + w;
        EXPECT_TRUE(where.empty()) << key << " is named in" << where << ": every language needs its text";
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const auto& s) { return s.second == key; }))
            << key << " has a text in every language: drop it from the list";
    }
}

// The scan finds a key wherever a source names it, and only as a whole word.
TEST(CatalogueCompleteness, ScanFindsAKeyNamedInCodeOrTemplate) {
    const testutil::TempDir root;
    fs::create_directories(fs::path(root.path()) / "src" / "webui" / "resources");
    fs::create_directories(fs::path(root.path()) / "src" / "messages");
    testutil::writeFile(root / "src/webui/Page.cpp", "const char* k = cond ? \"wizard_next\" : \"x\";\n");
    testutil::writeFile(root / "src/webui/resources/page.xhtml", "<p>{web_global_params}</p>\n");
    testutil::writeFile(root / "src/messages/WebEn.cpp", "map[\"web_ports_product_sn\"] = \"x\";\n");
    const auto words = wordsOfSources(root.path());
    EXPECT_EQ(words.at("wizard_next"), std::set<std::string>{"webui/Page.cpp"});
    EXPECT_EQ(words.at("web_global_params"), std::set<std::string>{"webui/resources/page.xhtml"});
    EXPECT_FALSE(words.count("web_ports_product_sn"));
    EXPECT_FALSE(words.count("wizard"));
}

}  // namespace catalogue_completeness
