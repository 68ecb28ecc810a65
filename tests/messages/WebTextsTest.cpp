// The German, French and Spanish web texts as the pages get them: through the process-wide
// catalogue, after the language is chosen by name, and after switching between languages.
#include <gtest/gtest.h>

#include <boost/format.hpp>
#include <map>
#include <set>
#include <string>

#include "common/Messages.h"
#include "support/CatalogueCheck.h"
#include "support/EnglishTest.h"

namespace {

typedef std::map<std::string, std::string> TextMap;

class WebTexts : public testutil::EnglishTest {};

// The web keys with the texts the English filler stores.
TextMap englishWebTexts() {
    Messages::messages_rep rep("C");
    rep.map.clear();
    rep.loadWebEn();
    return rep.map;
}

// The keys whose text is the same in `lang` as in English ("=" lines of its fixture).
std::set<std::string> sameAsEnglish(const std::string& lang) {
    std::set<std::string> keys;
    for (const testutil::CatalogueEntry& e :
         testutil::readGroupFixture(std::string(VN_FIXTURES_DIR) + "/messages/catalogue-" + lang + "-web.txt").entries)
        if (e.kind == testutil::CatalogueEntry::SameAsEnglish) keys.insert(e.key);
    return keys;
}

// Keys added after the translations, which show their English text until they are translated:
// none, every web key a page uses has its text in each language.
const std::set<std::string> untranslated = {};

TEST_F(WebTexts, EveryWebKeyIsInTheChosenLanguage) {
    const TextMap english = englishWebTexts();
    ASSERT_EQ(english.size(), 137u);
    const std::pair<const char*, const char*> languages[] = {{"de", "de_DE"}, {"fr", "fr_FR"}, {"es", "es_ES"}};
    for (const auto& language : languages) {
        const std::string lang = language.first, locale = language.second;
        SCOPED_TRACE(locale);
        const std::set<std::string> same = sameAsEnglish(lang);
        Messages::setLocale(locale + ".UTF-8");
        for (const auto& e : english) {
            const std::string& text = Messages::getMessage(e.first.c_str());
            EXPECT_EQ(text.find("_(non_localized)"), std::string::npos) << e.first;
            if (same.count(e.first) || untranslated.count(e.first))
                EXPECT_EQ(text, e.second) << e.first;
            else
                EXPECT_NE(text, e.second) << e.first << " shows English";
        }
        EXPECT_EQ(Messages::getMessage("web_compcount1"), "");
        EXPECT_EQ(Messages::getMessage("web_components_deps_intro2"), "");
    }
    // The same in all four languages, and German keeps the English word.
    EXPECT_EQ(sameAsEnglish("fr"), (std::set<std::string>{"web_compcount1", "web_components_deps_intro2", "web_copyright",
                                                          "web_selfupgrade_autorefresh3", "web_warn_server_end"}));
    EXPECT_EQ(sameAsEnglish("de").count("web_prodversion_details"), 1u);
}

// What the pages build from the texts: the group counter, the summary's joined warning, the
// message without products and the self-upgrade notice.
TEST_F(WebTexts, TextsJoinedByThePages) {
    const struct {
        const char* locale;
        std::string counter;  // three of five selected
        std::string warning;  // the text between the two links
        std::string noProducts;
        std::string beforeLink;  // the self-upgrade notice up to its link
    } rows[] = {
        {"de_DE", "(3 von 5 ausgew\xc3\xa4hlt)", "oder",
         "F\xc3\xbcr Ihr Betriebssystem <br>( Debian 12 ) sind keine Produkte<br> von der ausgew\xc3\xa4hlten Quelle "
         "verf\xc3\xbc""gbar.<br><br>Sie k\xc3\xb6nnen <a href=\"preferences.html\">versuchen, eine andere Quelle zu "
         "verwenden</a>.<br>",
         "folgen Sie diesem Link."},
        {"fr_FR", "(3 sur 5 s\xc3\xa9lectionn\xc3\xa9)", ", ou",
         "Il n'y a aucun produit pour votre syst\xc3\xa8me d'exploitation<br>( Debian 12 ) disponible<br> \xc3\xa0 partir "
         "de la source s\xc3\xa9lectionn\xc3\xa9""e.<br><br>Vous pouvez essayer <a href=\"preferences.html\">\xc3\xa0 "
         "l'aide d'une autre source</a>.<br>",
         "suivez ce lien."},
        {"es_ES", "(3 de 5 seleccionado)", "o",
         "No existe ning\xc3\xban producto para su sistema operativo<br>( Debian 12 ) disponible<br> de la fuente "
         "seleccionada.<br><br>Intente <a href=\"preferences.html\">utilizar otra fuente</a>.<br>",
         "siga este enlace."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.locale);
        Messages::setLocale(r.locale);
        EXPECT_EQ("(" + Messages::getMessage("web_compcount1") + "3" + Messages::getMessage("web_compcount2") + "5" +
                      Messages::getMessage("web_compcount3") + ")",
                  r.counter);
        EXPECT_EQ(Messages::getMessage("web_warn_server_or"), r.warning);
        boost::format f(Messages::getMessage("web_releases_no_avail"));
        EXPECT_EQ((f % "Debian 12").str(), r.noProducts);
        const std::string notice = Messages::getMessage("web_selfupgrade_autorefresh1") +
                                   Messages::getMessage("web_selfupgrade_autorefresh2") +
                                   Messages::getMessage("web_selfupgrade_autorefresh3");
        EXPECT_EQ(notice.substr(notice.size() - r.beforeLink.size()), r.beforeLink);
    }
}

// Only the exact names build a translated catalogue; the web's choice of language is turned
// into such a name.
TEST_F(WebTexts, LocaleNamesThatSelectALanguage) {
    const TextMap english = Messages::messages_rep("C").map;
    const TextMap german = Messages::messages_rep("de_DE.UTF-8").map;
    ASSERT_NE(german.at("web_caption"), english.at("web_caption"));
    for (const char* name : {"de_DE", "de_DE.utf8", "de_DE.UTF8", "de-DE.UTF-8"}) {
        const TextMap built = Messages::messages_rep(name).map;
        for (const auto& e : englishWebTexts()) EXPECT_EQ(built.at(e.first), e.second) << name << " " << e.first;
    }
    for (const char* choice : {"de_DE", "de-DE"}) {
        Messages::setLocale(choice);
        for (const auto& e : englishWebTexts())
            EXPECT_EQ(Messages::getMessage(e.first.c_str()), german.at(e.first)) << choice << " " << e.first;
    }
}

// A change of language builds English first, then the language: French after Spanish shows
// the French texts only.
TEST_F(WebTexts, FrenchAfterSpanishShowsNoSpanish) {
    const TextMap french = Messages::messages_rep("fr_FR.UTF-8").map;
    const TextMap spanish = Messages::messages_rep("es_ES.UTF-8").map;
    Messages::setLocale("fr_FR");
    Messages::setLocale("es_ES");
    EXPECT_EQ(Messages::getMessage("web_compcount2"), " de ");
    Messages::setLocale("fr_FR");
    for (const auto& e : englishWebTexts()) {
        const std::string& shown = Messages::getMessage(e.first.c_str());
        EXPECT_EQ(shown, french.at(e.first)) << e.first;
        if (french.at(e.first) != spanish.at(e.first)) {
            EXPECT_NE(shown, spanish.at(e.first)) << e.first;
        }
    }
}

}  // namespace
