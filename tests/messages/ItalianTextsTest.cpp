// The Italian catalogue as callers see it: the name's full stop, the exact
// locale names that select it, and an error report built from an Italian text.
#include <gtest/gtest.h>

#include <boost/format.hpp>
#include <algorithm>
#include <memory>
#include <regex>

#include "common/Messages.h"
#include "common/error.h"
#include "sources/CurlDownloader.h"
#include "support/EnglishTest.h"
#include "support/FixtureServers.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace italiantextstest {

typedef std::map<std::string, std::string> TextMap;

class ItalianTexts : public testutil::EnglishTest {};

// The signature and the version line put their words right after the name's full stop.
TEST_F(ItalianTexts, NameKeepsItsFullStop) {
    Messages::setLocale("it_IT");
    EXPECT_EQ(Messages::getMessage("Vantrell") + ".", "Installer dei Prodotti Corvane..");
}

// Only the exact name loads the Italian groups, from the environment as from the web's choice.
TEST_F(ItalianTexts, OnlyTheExactNameSelectsItalian) {
    const TextMap english = Messages::messages_rep("C").map;
    const TextMap italian = Messages::messages_rep("it_IT.UTF-8").map;
    ASSERT_NE(italian.at("hello_page_bottom"), english.at("hello_page_bottom"));
    for (const char* name : {"it_IT", "it_IT.utf8", "it_IT.UTF8", "it_IT.utf-8", "it", "it_CH.UTF-8"})
        EXPECT_EQ(Messages::messages_rep(name).map, english) << name;
    for (const char* environment : {"it_IT.utf8", "it_IT"}) {
        const std::string text = testutil::inChild([&] {
            ::setenv("LC_ALL", environment, 1);
            Messages::resetForTest();
            return Messages::getMessage("hello_page_bottom");
        });
        EXPECT_EQ(text, english.at("hello_page_bottom")) << "LC_ALL=" << environment;
    }
    const std::string fromEnvironment = testutil::inChild([] {
        ::setenv("LC_ALL", "it_IT.UTF-8", 1);
        Messages::resetForTest();
        return Messages::getMessage("hello_page_bottom");
    });
    EXPECT_EQ(fromEnvironment, italian.at("hello_page_bottom")) << "is the it_IT.UTF-8 locale generated?";
}

// A download whose target cannot take the body: the Italian text is a whole line, and the
// report's system-state sentence follows on the very next line.
TEST_F(ItalianTexts, NoSpaceReportHasNoEmptyLine) {
    testutil::TempDir root;
    testutil::HttpServer http(root.path());
    Messages::setLocale("it_IT");
    const error e = testutil::raisedError([&] {
        std::unique_ptr<Downloader> d(CurlDownloader::create("/dev/full", "_/bytes/1048576"));
        d->addSourceUrl(http.url());
        d->download();
    });
    EXPECT_EQ(e.report(),
              "Impossibile scaricare il file, probabilmente perch\xc3\xa9 lo spazio libero su disco \xc3\xa8 "
              "insufficiente.\n"
              "Non tutti i pacchetti sono stati installati.\n"
              "Risolvere il problema e riprovare a installare i pacchetti.\n"
              "Se non riesci a risolvere il problema da solo, rivolgiti al supporto tecnico del prodotto.");
}

// A qualifying text ends with its colon; the failure it qualifies stands on the lines below.
TEST_F(ItalianTexts, ColonTextStandsAboveTheFailure) {
    Messages::setLocale("it_IT");
    error e(1, 1, 1, 3);
    e << "gzip: stdin: not in gzip format";
    e.qualify(0, 0, 0, 0) << boost::str(boost::format(Messages::getMessage("err_ungzip_repodata_primary")) %
                                        "/tmp/repo/primary.xml.gz");
    EXPECT_EQ(e.text(),
              "Impossibile decomprimere il file /tmp/repo/primary.xml.gz:\n"
              "gzip: stdin: not in gzip format\n");
}

// --- The Italian help, written by hand as tests/fixtures/messages/help-it.txt

std::string fixture(const char* name) { return testutil::readFile(std::string(VN_FIXTURES_DIR) + "/messages/" + name); }

// An option at the margin (or after the one blank that opens usage20 and usage30), its argument
// in angle brackets, then perhaps its description after one blank.
const std::regex optionLine("( ?)(--[a-z0-9-]+,?)(?: (<[^>]*>))?(?: (\\S.*))?");

struct Entry {
    std::string option;
    bool descriptionOnItsLine;
};

// The entries of a help text in order; lines of example blocks and the order lines are skipped.
std::vector<Entry> entriesOf(const std::vector<std::string>& lines, bool english) {
    const std::regex englishOption("(?:  |    )(--[a-z0-9-]+,?)(?: <[^>]*>)?(?: {2,}(\\S.*))?");
    std::vector<Entry> out;
    bool inExamples = false;
    for (const std::string& line : lines) {
        if (line.empty()) inExamples = false;
        if (inExamples) continue;
        if (line.find("Examples:") != std::string::npos || line.find("Example:") != std::string::npos ||
            line == "Esempi:" || line == "Esempio:") {
            inExamples = true;
            continue;
        }
        if (!english && line.find(" o --") != std::string::npos) continue;  // the third order line
        std::smatch m;
        if (english ? std::regex_match(line, m, englishOption) : std::regex_match(line, m, optionLine))
            out.push_back({m[english ? 1 : 2], m[english ? 2 : 4].matched});
    }
    return out;
}

TEST_F(ItalianTexts, HelpGoldenLayout) {
    const std::string help = fixture("help-it.txt");
    ASSERT_EQ(help.back(), '\n');
    const std::vector<std::string> lines = testutil::splitLines(help);
    ASSERT_GT(lines.size(), 100u);
    EXPECT_EQ(lines[0], "Utilizzo: corvane_installer [OPTIONS]");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(lines[lines.size() - 2], "--help Mostra questa pagina di aiuto");
    EXPECT_EQ(lines[lines.size() - 3], "--usage,");
    EXPECT_EQ(help.find('"'), std::string::npos);
    for (const char* absent : {"--installation-type", "--show-installation-types", "--show-options"})
        EXPECT_EQ(help.find(absent), std::string::npos) << absent;

    // No indentation but the blank that opens the second and third piece.
    std::vector<std::string> indented;
    for (const std::string& line : lines)
        if (!line.empty() && line[0] == ' ') indented.push_back(line);
    EXPECT_EQ(indented, (std::vector<std::string>{" --install-system-only", " --use-existing-ports"}));

    // The order lines: the first two end in a blank and a backslash.
    const std::vector<std::string> order = {"[ --select-product-id <PROD_ID> ] \\",
                                            "--select-release-(id|latest|current) \\",
                                            "--install-component o --install-everything o --upgrade-installed-components"};
    auto at = std::search(lines.begin(), lines.end(), order.begin(), order.end());
    ASSERT_NE(at, lines.end()) << "the three order lines";
    EXPECT_EQ(*(at - 1), "Devono essere usati nel seguente ordine:");

    // The same entries as the English help but the three left out, each with its description
    // where the English one has it: on the option's line or at the margin of the next.
    std::vector<Entry> english = entriesOf(testutil::splitLines(fixture("help-en.txt")), true);
    english.erase(std::remove_if(english.begin(), english.end(),
                                 [](const Entry& e) {
                                     return e.option == "--installation-type" || e.option == "--show-installation-types" ||
                                            e.option == "--show-options";
                                 }),
                  english.end());
    const std::vector<Entry> italian = entriesOf(lines, false);
    ASSERT_EQ(italian.size(), english.size());
    for (size_t i = 0; i < english.size(); ++i) {
        EXPECT_EQ(italian[i].option, english[i].option) << "entry " << i;
        EXPECT_EQ(italian[i].descriptionOnItsLine, english[i].descriptionOnItsLine) << english[i].option;
    }

    // Each entry follows an empty line or its section's heading, except the two pairs kept
    // together; an option without its description has it on the next line.
    const std::vector<std::string> headings = {
        "Sorgente di aggiornamenti del prodotto e del sistema operativo:", "Opzioni del server proxy:",
        "Seleziona la versione del prodotto:", "Opzioni per selezionare i componenti:", "Opzioni dell'installer:",
        "e configurare i mirror:", "Opzioni per l'interazione con altro software:", "Opzioni specifiche di FreeBSD:",
        "Sovrascrivere i risultati del rilevamento del sistema operativo:", "Opzioni d'interfaccia utente interattiva:",
        "Opzioni generali:"};
    size_t headingsSeen = 0;
    for (size_t i = 2; i + 1 < lines.size(); ++i) {
        std::smatch m;
        if (!std::regex_match(lines[i], m, optionLine) || std::find(order.begin(), order.end(), lines[i]) != order.end() ||
            lines[i - 1] == "Esempio:")
            continue;
        const std::string option = m[2];
        const std::string& before = lines[i - 1];
        const bool afterHeading = std::find(headings.begin(), headings.end(), before) != headings.end();
        headingsSeen += afterHeading;
        if (option == "--reinstall-patch" || option == "--help")
            EXPECT_FALSE(before.empty()) << option;
        else
            EXPECT_TRUE(before.empty() || afterHeading) << option << " after: " << before;
        if (!m[4].matched && option != "--usage,") {
            EXPECT_FALSE(lines[i + 1].empty()) << option;
            EXPECT_NE(lines[i + 1].compare(0, 2, "--"), 0) << option;
        }
    }
    EXPECT_EQ(headingsSeen, headings.size());
    EXPECT_NE(help.find("\nUsare le seguenti opzioni per selezionare e installare i pacchetti \ne configurare i mirror:\n"),
              std::string::npos);
}

// The three pieces of the catalogue make the golden, cut where the printer joins them.
TEST_F(ItalianTexts, HelpPiecesMakeTheGolden) {
    Messages::setLocale("it_IT");
    const std::string& usage10 = Messages::getMessage("usage10");
    const std::string& usage20 = Messages::getMessage("usage20");
    const std::string& usage30 = Messages::getMessage("usage30");
    EXPECT_EQ(usage10 + usage20 + usage30, fixture("help-it.txt"));
    for (const std::string* piece : {&usage10, &usage20, &usage30})
        EXPECT_EQ(piece->substr(piece->size() - 2), "\n\n");
    EXPECT_EQ(usage20.find(" --install-system-only\n"), 0u);
    EXPECT_EQ(usage30.find(" --use-existing-ports\n"), 0u);
}

}  // namespace italiantextstest
