// The Russian catalogue as callers see it: the texts the options page joins to a bare count, and
// the hand-written help golden against the English one, line for line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "support/EnglishTest.h"
#include "support/TestUtil.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace russiantextstest {

class RussianTexts : public testutil::EnglishTest {};

// The options page prints the count, then the text, with nothing between: the wording names
// the count, so it reads right after 1, 3, 5 and 21 alike, where a declined noun would not.
TEST_F(RussianTexts, OptionsPageCountReadsForAnyNumber) {
    Messages::setLocale("ru_RU");
    const std::string rest =
        " - число компонентов, выбранных для установки, для которых требуется указать определенные параметры.\n";
    const struct {
        int count;
        std::string line;
    } rows[] = {
        {1, "1" + rest},
        {3, "3" + rest},
        {5, "5" + rest},
        {21, "21" + rest},
    };
    for (const auto& row : rows)
        EXPECT_EQ(std::to_string(row.count) + Messages::getMessage("options_page_body1"), row.line) << row.count;
    // The packages page puts its counts between two texts the same way.
    EXPECT_EQ(Messages::getMessage("packages_page_body5") + "21" + Messages::getMessage("packages_page_body6"),
              "Будут удалены установленные пакеты в количестве 21 шт.\n");
}

// --- The Russian help, written by hand as tests/fixtures/messages/help-ru.txt

std::string fixture(const char* name) { return testutil::readFile(std::string(VN_FIXTURES_DIR) + "/messages/" + name); }

// Characters, not bytes: the columns of a line with Cyrillic letters.
size_t columns(const std::string& text) {
    return std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

// The English help without the paragraphs of the options the Russian help leaves out: each
// from its option line to the empty line after it, that line included.
std::vector<std::string> englishWithoutOmitted() {
    std::vector<std::string> lines = testutil::splitLines(fixture("help-en.txt"));
    for (const char* option : {"    --installation-type ", "    --show-installation-types", "    --show-options "}) {
        auto at = std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.compare(0, std::strlen(option), option) == 0; });
        EXPECT_NE(at, lines.end()) << option;
        if (at == lines.end()) continue;
        auto end = std::find(at, lines.end(), std::string());
        lines.erase(at, end + 1);
    }
    return lines;
}

// What a help line is by its indentation: empty, at the margin, a heading or free note (1
// blank), an entry (2 or 4 blanks; 3 for the order lines), or a description (25 blanks).
std::string classOf(const std::string& line) {
    if (line.empty()) return "empty";
    const size_t blanks = line.find_first_not_of(' ');
    return "indent " + std::to_string(blanks);
}

TEST_F(RussianTexts, HelpGoldenFollowsTheEnglishLayout) {
    const std::string help = fixture("help-ru.txt");
    ASSERT_EQ(help.back(), '\n');
    const std::vector<std::string> lines = testutil::splitLines(help);
    const std::vector<std::string> english = englishWithoutOmitted();
    // The English golden less the three paragraphs (6, 4 and 4 lines with their empty lines).
    ASSERT_EQ(lines.size(), testutil::splitLines(fixture("help-en.txt")).size() - 14);
    ASSERT_EQ(lines.size(), english.size());
    EXPECT_EQ(lines[0], "Использование: corvane_installer [ПАРАМЕТРЫ]");
    for (const char* absent : {"--installation-type", "--show-installation-types", "--show-options"})
        EXPECT_EQ(help.find(absent), std::string::npos) << absent;

    const std::regex optionLine("( {2}| {4})(--[a-z0-9-]+,?)(?: (<[^>]*>))?(?:( +)(\\S.*))?");
    bool inExamples = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string where = "line " + std::to_string(i + 1) + ": " + lines[i];
        // Same indentation, same empty lines, the same option on the same line.
        EXPECT_EQ(classOf(lines[i]), classOf(english[i])) << where << "\n  English: " << english[i];
        if (lines[i] == "  Примеры:" || lines[i] == "  Пример:") {
            EXPECT_EQ(english[i].compare(0, 9, "  Example"), 0) << where;
            inExamples = true;
            continue;
        }
        if (lines[i].empty()) inExamples = false;
        if (inExamples) {
            // The examples stay as they are; the remark after them is Russian.
            if (lines[i].compare(0, 4, "    ") == 0) {
                EXPECT_EQ(lines[i], english[i]) << where;
            }
            continue;
        }
        std::smatch ru, en;
        const bool ruOption = std::regex_match(lines[i], ru, optionLine);
        const bool enOption = std::regex_match(english[i], en, optionLine);
        if (lines[i].compare(0, 6, "    --") == 0 || lines[i].compare(0, 4, "  --") == 0) {
            ASSERT_TRUE(ruOption && enOption) << where << "\n  English: " << english[i];
        }
        if (!ruOption || !enOption) continue;
        EXPECT_EQ(ru[2], en[2]) << where;
        EXPECT_EQ(ru[5].matched, en[5].matched) << "a description on the option's line in one help only; " << where;
        if (!ru[5].matched) continue;
        // The description starts in column 26, but after the two placeholders that keep the
        // English text's blanks.
        const size_t column = columns(lines[i].substr(0, ru.position(5)));
        if (ru[2] == "--proxy-user" || ru[2] == "--target") {
            EXPECT_EQ(ru[4], en[4]) << where;
            EXPECT_EQ(column, ru[2] == "--proxy-user" ? 33u : 29u) << where;
        } else {
            EXPECT_EQ(column, 25u) << where;
        }
    }
    // Placeholders are Russian words, but the mirror's identifier.
    const std::regex placeholder("<([^>]*)>");
    for (const std::string& line : lines) {
        if (line.find("<id>") != std::string::npos) {
            EXPECT_EQ(line.find("--mirror-os <id>"), 4u) << line;
        }
        for (std::sregex_iterator m(line.begin(), line.end(), placeholder), end; m != end; ++m) {
            if ((*m)[1] == "id") continue;
            EXPECT_NE((*m)[1].str().find_first_of("\xd0\xd1"), std::string::npos) << "English placeholder: " << line;
        }
    }
    for (const char* present : {" Источник обновлений продукта и операционной системы:",
                                " Используйте следующие параметры для выбора и установки пакетов",
                                " и для настройки зеркал:", " Параметры для FreeBSD:",
                                "   [ --select-product-id <КОД_ПРОДУКТА> ] \\ ",
                                "   --install-component или --install-everything или --upgrade-installed-components"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), present), lines.end()) << present;
}

}  // namespace russiantextstest
