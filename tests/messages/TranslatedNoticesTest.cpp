// The welcome notice and the unsupported-system notice as a translation gives them: the
// maker's pages they point to, and what the Dutch welcome notice holds.
#include <gtest/gtest.h>

#include <regex>

#include "common/Messages.h"
#include "support/TestUtil.h"

namespace translated_notices {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    out.push_back(text.substr(start));
    return out;
}

struct Address {
    std::string url;
    size_t lineFromEnd = 0;  // 0: the last line
    std::string line;
};

// Every web address of a text, with the line it stands on.
std::vector<Address> addressesOf(const std::string& text) {
    static const std::regex url("https?://[^ \n]+");
    const std::vector<std::string> lines = linesOf(text);
    std::vector<Address> out;
    for (size_t i = 0; i < lines.size(); ++i)
        for (std::sregex_iterator m(lines[i].begin(), lines[i].end(), url), end; m != end; ++m)
            out.push_back({m->str(), lines.size() - 1 - i, lines[i]});
    return out;
}

// The French and Spanish notices lead to the maker's page in the user's language: the page
// that the English text names, in the language's part of the maker's site.
TEST(TranslatedNotices, LinksLeadToTheMakersPageInTheUsersLanguage) {
    const struct {
        const char* locale;
        const char* key;
        const char* part;  // the language's part of the maker's site
    } rows[] = {
        {"fr_FR.UTF-8", "hello_page_body3", "fr"},
        {"fr_FR.UTF-8", "releases_no_avail", "fr"},
        {"es_ES.UTF-8", "hello_page_body3", "es"},
        {"es_ES.UTF-8", "releases_no_avail", "es"},
    };
    const Messages::messages_rep english("C");
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.locale) + " " + r.key);
        const std::vector<Address> ours = addressesOf(english.map.at(r.key));
        ASSERT_EQ(ours.size(), 1u);
        const std::regex site("(https?://[^/]+)(/.*)");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(ours[0].url, m, site)) << ours[0].url;
        const std::string wanted = m[1].str() + "/" + r.part + m[2].str();

        const Messages::messages_rep language(r.locale);
        const std::vector<Address> theirs = addressesOf(language.map.at(r.key));
        ASSERT_EQ(theirs.size(), 1u) << language.map.at(r.key);
        EXPECT_EQ(theirs[0].url, wanted);
        // Where the English text names the page, in a sentence of the language.
        EXPECT_EQ(theirs[0].lineFromEnd, ours[0].lineFromEnd) << language.map.at(r.key);
        EXPECT_NE(theirs[0].line, ours[0].line);
        std::string englishLine = ours[0].line;
        englishLine.replace(englishLine.find(ours[0].url), ours[0].url.size(), wanted);
        EXPECT_NE(theirs[0].line, englishLine);
    }
}

// The Dutch welcome notice keeps the first two notices of the English one and ends there:
// back up the data; install new products on clean servers that hold only the operating system
// with its networking option.
TEST(TranslatedNotices, DutchWelcomeNoticeHoldsItsTwoNoticesOnly) {
    const std::string english = Messages::messages_rep("C").map.at("hello_page_body3");
    const std::string dutch = Messages::messages_rep("nl_NL.UTF-8").map.at("hello_page_body3");
    const std::vector<std::string> ours = linesOf(english), theirs = linesOf(dutch);
    // The English notice up to the end of its second notice's first sentence.
    ASSERT_GT(ours.size(), 7u);
    ASSERT_EQ(ours[6], "  installed for new installations.");
    ASSERT_EQ(theirs.size(), 7u) << dutch;

    // Line by line the shape of the English lines: the heading, the two points, the second
    // point's continuation lines indented as in English.
    const struct {
        const char* shape;
        std::vector<const char*> words;  // what the line says
    } lines[] = {
        {"------ [^ ]+ ------", {"BELANGRIJK"}},
        {"", {}},
        {"\\* [^ ].*", {"back-up", "gegevens", "installeert", "bijwerkt"}},
        {"", {}},
        {"\\* [^ ].*", {"Nieuwe installaties", "alleen", "schone servers"}},
        {"  [^ ].*", {"alleen het besturingssysteem"}},
        {"  [^ ].*", {"netwerkoptie", "geïnstalleerd."}},
    };
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_TRUE(std::regex_match(ours[i], std::regex(lines[i].shape))) << "English line " << i << ": " << ours[i];
        EXPECT_TRUE(std::regex_match(theirs[i], std::regex(lines[i].shape))) << "line " << i << ": " << theirs[i];
        for (const char* w : lines[i].words)
            EXPECT_NE(theirs[i].find(w), std::string::npos) << "line " << i << " lacks \"" << w << "\": " << theirs[i];
    }
    EXPECT_EQ(dutch.find("http"), std::string::npos);
}

}  // namespace translated_notices
