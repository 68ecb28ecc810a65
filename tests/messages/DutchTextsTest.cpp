// The Dutch catalogue as callers see it: the help laid out like the English one, the two long
// advice texts line by line, the program's names, and qualifying texts above a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/format.hpp>
#include <regex>

#include "common/Messages.h"
#include "common/error.h"
#include "support/CatalogueCheck.h"
#include "support/EnglishTest.h"
#include "support/TestUtil.h"

namespace {

typedef std::map<std::string, std::string> TextMap;

class DutchTexts : public testutil::EnglishTest {};

std::string fixture(const char* name) { return testutil::readFile(std::string(VN_FIXTURES_DIR) + "/messages/" + name); }

// Characters, not bytes: the letters with a diaeresis take two bytes each.
size_t columns(const std::string& line) {
    return std::count_if(line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

// The lines of a text that ends with a line feed; false when it does not.
bool linesOf(const std::string& text, std::vector<std::string>& out) {
    out.clear();
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return start == text.size();
}

// --- The help, tests/fixtures/messages/help-nl.txt, written by hand

const std::regex optionLine("( {2}| {4})(--[a-z0-9-]+,?(?: <[^>]*>?)?)(?: {2,}(\\S.*))?");
const std::regex descriptionLine(" {25}\\S.*");

struct Entry {
    std::string option;  // with its argument
    bool descriptionOnItsLine;
};

// The entries of a help text in order; example blocks and the order lines are skipped.
std::vector<Entry> entriesOf(const std::vector<std::string>& lines) {
    std::vector<Entry> out;
    bool inExamples = false;
    for (const std::string& line : lines) {
        if (line.empty()) inExamples = false;
        if (line == "  Examples:" || line == "  Example:" || line == "  Voorbeelden:" || line == "  Bijvoorbeeld:")
            inExamples = true;
        std::smatch m;
        if (!inExamples && std::regex_match(line, m, optionLine)) {
            std::string option = m[2];
            out.push_back({option.substr(0, option.find(' ')), m[3].matched});
        }
    }
    return out;
}

TEST_F(DutchTexts, HelpGoldenLayout) {
    std::vector<std::string> lines;
    ASSERT_TRUE(linesOf(fixture("help-nl.txt"), lines)) << "the help ends with a line feed";
    ASSERT_GT(lines.size(), 100u);
    EXPECT_EQ(lines[0], "Gebruik: corvane_installer [OPTIES]");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines.back(), "") << "the help ends with an empty line";
    for (const char* absent : {"--installation-type", "--show-installation-types", "--show-options", "\""})
        for (const std::string& line : lines) EXPECT_EQ(line.find(absent), std::string::npos) << absent << ": " << line;

    // Headings after one blank, example labels after two, each where the layout puts it.
    const std::vector<std::string> headings = {
        " Bron van product- en OS-updates:", " Opties voor proxyserver:", " Selecteer een productversie:",
        " Opties voor het selecteren van componenten:", " Installer-opties:",
        " en voor het instellen van mirrors:", " Opties voor interactie met andere software:",
        " Opties specifiek voor FreeBSD:", " Opties voor het negeren van de detectie van het besturingssysteem:",
        " Opties voor interactieve interface:", " Algemene opties:"};
    for (const std::string& h : headings)
        EXPECT_EQ(std::count(lines.begin(), lines.end(), h), 1) << h;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "  Voorbeelden:"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "  Bijvoorbeeld:"), 1);
    const auto mirrors = std::find(lines.begin(), lines.end(), " en voor het instellen van mirrors:");
    ASSERT_NE(mirrors, lines.end());
    EXPECT_EQ(*(mirrors - 1), " Gebruik de volgende opties voor het selecteren en installeren van pakketten");

    // The order lines, three blanks in, the first two ending in blank, backslash, blank.
    const std::vector<std::string> order = {"   [ --select-product-id <PROD_ID> ] \\ ",
                                            "   --select-release-(id|latest|current) \\ ",
                                            "   --install-component of --install-everything of --upgrade-installed-components"};
    EXPECT_NE(std::search(lines.begin(), lines.end(), order.begin(), order.end()), lines.end());
    // The note at the margin, and the empty line between it and the second piece's entry.
    const auto note = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Opmerking:") == 0; });
    ASSERT_NE(note, lines.end());
    ASSERT_LT(note + 3, lines.end());
    EXPECT_FALSE((note + 1)->empty());
    EXPECT_EQ(*(note + 2), "");
    EXPECT_EQ(*(note + 3), "    --install-system-only");

    // The --add-source argument wraps to the description column.
    const auto addSource = std::find(lines.begin(), lines.end(),
                                     "  --add-source <type,prioriteit,url[,gebruikersnaam,omgevingsvariabele met");
    ASSERT_NE(addSource, lines.end());
    EXPECT_EQ(*(addSource + 1), std::string(25, ' ') + "wachtwoord]>");

    // Options at two or four blanks, descriptions in column 26 on the option's line or below it;
    // the only other indented lines are the listed continuation lines and the blank line that
    // closes the --check-updates paragraph.
    std::string option;
    std::map<std::string, std::vector<size_t>> oddIndents;  // option -> indents of odd lines
    size_t twoBlankOptions = 0, options = 0;
    bool inExamples = false;
    for (size_t i = 2; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string where = "line " + std::to_string(i + 1) + ": " + line;
        if (line == "  Voorbeelden:" || line == "  Bijvoorbeeld:") inExamples = true;
        if (line.empty()) inExamples = false;
        std::smatch m;
        if (!inExamples && std::regex_match(line, m, optionLine) && std::find(order.begin(), order.end(), line) == order.end()) {
            ++options;
            option = m[2].str().substr(0, m[2].str().find(' '));
            if (m[1].length() == 2) {
                EXPECT_EQ(++twoBlankOptions, options) << "only the first entries use two blanks; " << where;
            }
            if (m[3].matched) {
                EXPECT_EQ(m.position(3), 25) << "description not in column 26; " << where;
            } else if (option != "--usage,") {
                EXPECT_TRUE(std::regex_match(lines[i + 1], descriptionLine)) << where;
            }
            const std::string& before = lines[i - 1];
            const bool afterHeading = std::find(headings.begin(), headings.end(), before) != headings.end();
            if (option == "--reinstall-patch" || option == "--help")
                EXPECT_FALSE(before.empty()) << where;
            else
                EXPECT_TRUE(before.empty() || afterHeading) << where;
            continue;
        }
        const size_t indent = line.find_first_not_of(' ');
        if (line.size() > 4 && indent > 4 && !std::regex_match(line, descriptionLine) && !inExamples)
            oddIndents[option].push_back(indent == std::string::npos ? line.size() : indent);
    }
    EXPECT_EQ(twoBlankOptions, 3u);
    EXPECT_GE(options, 50u);
    const std::map<std::string, std::vector<size_t>> expectedOdd = {
        {"--proxy-host", {10}}, {"--no-clear", {10}}, {"--use-existing-ports", {7}}, {"--check-updates", {25}}};
    EXPECT_EQ(oddIndents, expectedOdd);
    const auto blankLine = std::find(lines.begin(), lines.end(), std::string(25, ' '));
    ASSERT_NE(blankLine, lines.end());
    EXPECT_EQ(*(blankLine + 1), "  Bijvoorbeeld:");

    // The same entries as the English help but the three left out, each with its description
    // where the English one has it.
    std::vector<std::string> englishLines;
    ASSERT_TRUE(linesOf(fixture("help-en.txt"), englishLines));
    std::vector<Entry> english = entriesOf(englishLines);
    english.erase(std::remove_if(english.begin(), english.end(),
                                 [](const Entry& e) {
                                     return e.option == "--installation-type" || e.option == "--show-installation-types" ||
                                            e.option == "--show-options";
                                 }),
                  english.end());
    const std::vector<Entry> dutch = entriesOf(lines);
    ASSERT_EQ(dutch.size(), english.size());
    for (size_t i = 0; i < english.size(); ++i) {
        EXPECT_EQ(dutch[i].option, english[i].option) << "entry " << i;
        EXPECT_EQ(dutch[i].descriptionOnItsLine, english[i].descriptionOnItsLine) << english[i].option;
    }
}

// The three pieces of the catalogue make the golden, cut where the printer joins them.
TEST_F(DutchTexts, HelpPiecesMakeTheGolden) {
    Messages::setLocale("nl_NL");
    const std::string& usage10 = Messages::getMessage("usage10");
    const std::string& usage20 = Messages::getMessage("usage20");
    const std::string& usage30 = Messages::getMessage("usage30");
    EXPECT_EQ(usage10 + usage20 + usage30, fixture("help-nl.txt"));
    for (const std::string* piece : {&usage10, &usage20, &usage30})
        EXPECT_EQ(piece->substr(piece->size() - 2), "\n\n");
    EXPECT_EQ(usage10.find("Gebruik: corvane_installer [OPTIES]\n\n"), 0u);
    EXPECT_EQ(usage20.find("    --install-system-only\n"), 0u);
    EXPECT_EQ(usage30.find("    --use-existing-ports\n"), 0u);
}

// The two long advice texts, line by line: where the blank-only lines and the trailing
// blanks stand, and the lengths of the two long lines.
TEST_F(DutchTexts, LongAdviceTextsKeepTheirLines) {
    Messages::setLocale("nl_NL");
    std::vector<std::string> lines;
    const std::string downgrade = testutil::filledMessage("err_downgrade", {"vim"});
    EXPECT_FALSE(linesOf(downgrade, lines)) << "the text ends without a line feed";
    lines = testutil::splitLines(downgrade);
    ASSERT_EQ(lines.size(), 14u) << downgrade;
    EXPECT_NE(lines[0].find(" vim "), std::string::npos);
    for (size_t blank : {2, 6, 8}) EXPECT_EQ(lines[blank], " ") << "line " << blank + 1;
    EXPECT_EQ(columns(lines[5]), 244u) << lines[5];
    EXPECT_NE(lines[5].find(".vantrellrc"), std::string::npos);
    EXPECT_NE(lines[5].find("/root/"), std::string::npos);
    EXPECT_EQ(lines[7], "ADDITIONAL_SOURCE=\"<type>, <prioriteit>, <url>, <gebruikersnaam>, <wachtwoord>\"");
    EXPECT_EQ(lines[9][0], ' ');
    EXPECT_NE(lines[9].find("\"repomd\""), std::string::npos);
    EXPECT_NE(lines[10].find("999"), std::string::npos);
    for (size_t i : {0, 1, 9, 10, 11, 12, 13}) EXPECT_NE(lines[i].back(), ' ') << "line " << i + 1;

    const std::string ssl = Messages::getMessage("err_ssl_strong_recomended");
    ASSERT_TRUE(linesOf(ssl, lines)) << "every line ends with a line feed";
    ASSERT_EQ(lines.size(), 8u) << ssl;
    EXPECT_EQ(lines[0].find("Waarschuwing: "), 0u);
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool blankEnd = i == 0 || i == 1 || i == 2 || i == 4 || i == 6;
        EXPECT_EQ(lines[i].back() == ' ', blankEnd) << "line " << i + 1 << ": " << lines[i];
    }
    EXPECT_EQ(lines[3], "bestandsnaam_van_installer --web-interface --ssl-cert");
    EXPECT_EQ(lines[4].find("/root/mijn_server_cert.pem"), 0u);
    EXPECT_EQ(columns(lines[4]), 272u) << lines[4];
    EXPECT_NE(lines[4].find("Corvane Panel"), std::string::npos);
    EXPECT_EQ(lines[7], "bestandsnaam_van_installer --web-interface --without-ssl.");
}

// The program keeps its English name in the texts that name it, fifteen error texts among
// them; one names the installer alone and one the control panel.
TEST_F(DutchTexts, ProgramNames) {
    const TextMap dutch = Messages::messages_rep("nl_NL.UTF-8").map;
    EXPECT_EQ(dutch.at("Vantrell"), "Corvane Products Installer");
    std::set<std::string> naming;
    Messages::messages_rep errors("C");
    errors.map.clear();
    errors.loadErrorsNl();
    for (const auto& t : errors.map)
        if (t.second.find("Corvane Products Installer") != std::string::npos) naming.insert(t.first);
    // Fifteen texts of the first Dutch list, and the later one on components not found.
    EXPECT_EQ(naming.size(), 16u);
    for (const char* key :
         {"err_holdpkgs_list", "err_kern_inst", "err_rcfile_open", "err_self_upgrade_failed", "err_comps_notfound"})
        EXPECT_TRUE(naming.count(key)) << key;
    EXPECT_NE(dutch.at("err_self_upgrade_no_md5sum").find("Corvane Installer"), std::string::npos);
    EXPECT_NE(dutch.at("err_ssl_strong_recomended").find("Corvane Panel"), std::string::npos);
    EXPECT_NE(dutch.at("web_vantrell_using").find("Corvane Product Installer"), std::string::npos);
    EXPECT_EQ(dutch.at("web_caption"), "Corvane Products Installer");
}

// A qualifying text that ends with a colon stands above the failure it qualifies; the
// architecture text, which ends with a full stop in Dutch, reads as a sentence of its own.
TEST_F(DutchTexts, QualifyingTextsAboveTheFailure) {
    Messages::setLocale("nl_NL");
    const struct {
        const char* key;
        std::vector<std::string> values;
        std::string expected;
    } rows[] = {
        {"err_ungzip_repodata_primary", {"/tmp/repo/primary.xml.gz"},
         "Kan het bestand /tmp/repo/primary.xml.gz niet uitpakken:\ngzip: stdin: not in gzip format\n"},
        {"err_define_osarch", {}, "Kan het type systeemarchitectuur niet vaststellen.\ngzip: stdin: not in gzip format\n"},
    };
    for (const auto& r : rows) {
        error e(1, 1, 1, 3);
        e << "gzip: stdin: not in gzip format";
        e.qualify(0, 0, 0, 0) << testutil::filledMessage(r.key, r.values);
        EXPECT_EQ(e.text(), r.expected) << r.key;
    }
}

}  // namespace
