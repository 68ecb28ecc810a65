// The console in French, Spanish and German on a real terminal (tmux): the yes/no helpers read
// the English answers whatever the language shows, and the program's wizard shows its welcome
// and source pages in the language of the locale. Sandbox: the program makes its caches under
// /var and the host-name check reads /etc/hosts.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "support/FixtureHost.h"
#include "support/FixtureServers.h"
#include "support/TestUtil.h"
#include "support/TerminalText.h"
#include "support/TmuxSession.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace translatedwizardsandboxtest {

using testutil::TmuxSession;

const std::string example = VN_BINARY_DIR "/example-update-source";

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + part.size())) ++n;
    return n;
}

// One helper of prog_text_dialog under the web's choice of language, its lines typed one by
// one, each after the helper waits for input.
struct DialogRun {
    int status = -1;
    std::string screen;
};

DialogRun runDialog(const std::string& locale, const std::string& helper, const std::string& question,
                    const std::vector<std::string>& answers) {
    TmuxSession::Settings settings;
    settings.env["LANG"] = "C";
    settings.env["LC_ALL"] = "C";
    TmuxSession session({testutil::program("prog_text_dialog"), "--no-clear", "--locale", locale, helper, question},
                        settings);
    for (const std::string& answer : answers) {
        if (!session.waitForRead()) break;
        if (!answer.empty()) session.sendKeys(answer);
        session.pressKey("Enter");
    }
    DialogRun r;
    r.status = session.waitForExit();
    r.screen = session.screen();
    return r;
}

TEST(TranslatedDialogs, StrongYesNoReadsOnlyTheEnglishWords) {
    const struct {
        const char* locale;
        std::vector<std::string> answers;
        const char* result;
        size_t refusals;
    } rows[] = {
        {"fr_FR", {"Yes"}, "[yes]", 0},
        {"fr_FR", {"No"}, "[no]", 0},
        {"fr_FR", {"n"}, "[no]", 0},
        {"fr_FR", {"Oui", "oui", "Yes"}, "[yes]", 2},
        {"de_DE", {"Ja", "Nein", "No"}, "[no]", 2},
        {"de_DE", {"Yes"}, "[yes]", 0},
        {"es_ES", {"S\xc3\xad", "n"}, "[no]", 1},
    };
    const std::map<std::string, std::pair<std::string, std::string>> texts = {
        // The prompt's line and the refusal, both in the language.
        {"fr_FR", {"Tapez Yes ou No : ", "Veuillez saisir un des caract\xc3\xa8res figurant dans la liste."}},
        {"de_DE", {"Geben Sie entweder Yes (Ja) oder No (Nein) ein: ", "Bitte geben Sie eines der aufgef\xc3\xbchrten Zeichen ein."}},
        {"es_ES", {"Escriba Yes o No: ", "Introduzca uno de los caracteres listados."}},
    };
    for (const auto& row : rows) {
        const std::string label = std::string(row.locale) + " " + row.answers.front();
        const DialogRun r = runDialog(row.locale, "strongYesNo", "Vraiment ?", row.answers);
        ASSERT_EQ(r.status, 0) << label << "\n" << r.screen;
        EXPECT_NE(r.screen.find(std::string("\n") + row.result), std::string::npos) << label << "\n" << r.screen;
        const auto& t = texts.at(row.locale);
        // The question comes again after each refusal, in the language.
        EXPECT_EQ(occurrences(r.screen, t.first + "\n [N]: "), row.refusals + 1) << label << "\n" << r.screen;
        EXPECT_EQ(occurrences(r.screen, t.second), row.refusals) << label << "\n" << r.screen;
    }
}

TEST(TranslatedDialogs, YesNoTakesYAndN) {
    const struct {
        const char* locale;
        std::vector<std::string> answers;  // a refused letter is followed by Enter at its notice
        const char* result;
        const char* prompt;
    } rows[] = {
        {"fr_FR", {"Y"}, "[yes]", "Tapez Y pour oui ou N pour Non : "},
        {"fr_FR", {"O", "", "N"}, "[no]", "Tapez Y pour oui ou N pour Non : "},
        {"de_DE", {"J", "", "Y"}, "[yes]", "Geben Sie Y f\xc3\xbcr Ja und N f\xc3\xbcr Nein ein: "},
        {"de_DE", {"N"}, "[no]", "Geben Sie Y f\xc3\xbcr Ja und N f\xc3\xbcr Nein ein: "},
        {"es_ES", {"S", "", "Y"}, "[yes]", "Escriba Y para s\xc3\xad o N para No: "},
    };
    for (const auto& row : rows) {
        const std::string label = std::string(row.locale) + " " + row.answers.front();
        const DialogRun r = runDialog(row.locale, "yesNo", "Question ?", row.answers);
        ASSERT_EQ(r.status, 0) << label << "\n" << r.screen;
        EXPECT_NE(r.screen.find(std::string("\n") + row.result), std::string::npos) << label << "\n" << r.screen;
        // The page is shown again after a refused letter.
        EXPECT_EQ(occurrences(r.screen, row.prompt), row.answers.size() == 1 ? 1u : 2u) << label << "\n" << r.screen;
    }
}

// --- The program's wizard, its source served on 127.0.0.1 as the wizard issues run it.

class TranslatedWizard : public ::testing::Test {
protected:
    void SetUp() override {
        testutil::resolveThisHost();
        ASSERT_FALSE(HasFatalFailure());
        server.reset(new testutil::HttpServer(example));
    }

    void start(const std::string& locale, const std::string& source) {
        TmuxSession::Settings settings;
        settings.width = 120;
        settings.height = 50;
        settings.env["LC_ALL"] = locale;
        settings.env["HOME"] = "/root";
        for (const char* name : {"LANG", "LC_MESSAGES", "LANGUAGE", "HTTP_PROXY", "FTP_PROXY", "HTTP_PROXY_AUTH",
                                 "TARNIX_DISABLE_HOSTNAME_CHECKING"})
            settings.env[name] = testutil::unset;
        session.reset();
        session.reset(new TmuxSession({VN_VANTRELL_BIN, "--no-clear", "--source", source}, settings));
    }

    // Waits for `text`, then for the program to read, and types `keys` and Enter.
    void answer(const std::string& text, const std::string& keys) {
        ASSERT_TRUE(session->waitFor(text, 30)) << "no \"" << text << "\" on:\n" << session->screen();
        ASSERT_TRUE(session->waitForRead(30)) << session->screen();
        session->sendKeys(keys);
        session->pressKey("Enter");
    }

    std::unique_ptr<testutil::HttpServer> server;
    std::unique_ptr<TmuxSession> session;
};

TEST_F(TranslatedWizard, FrenchWelcomeAndSourcePages) {
    const std::string welcome = "Bienvenue dans l'assistant \xc3\xa0 l'installation de produits Quellit";
    const std::string bottom =
        "N) Page suivante; P) Pr\xc3\xa9""c\xc3\xa9""dent;  Q) Annuler l'installation\n"
        "S) Changer de source; T) Changer de r\xc3\xa9pertoire cible;\n"
        "Choisissez une action puis appuyez sur la touche ENTREE [N] : ";
    start("fr_FR.UTF-8", server->url());
    ASSERT_TRUE(session->waitFor("Faites votre choix [N]:", 30)) << session->screen();
    EXPECT_NE(session->screen().find(welcome), std::string::npos) << session->screen();
    EXPECT_NE(session->screen().find("Le logiciel Tarnix(tm) simplifie la configuration"), std::string::npos)
        << session->screen();
    answer("Faites votre choix [N]:", "N");
    ASSERT_TRUE(session->waitFor("Source des fichiers d'installation", 30)) << session->screen();
    ASSERT_TRUE(session->waitForRead(30)) << session->screen();
    // The page ends with the French menu, the prompt last, waiting on its line.
    std::string screen = session->screen();
    while (!screen.empty() && screen.back() == '\n') screen.pop_back();
    EXPECT_EQ(screen.substr(screen.size() - std::min(screen.size(), bottom.size())), bottom) << screen;
    EXPECT_NE(screen.find(" Installer les produits \xc3\xa0 partir de Autre site du r\xc3\xa9seau"), std::string::npos)
        << screen;

    // Back to the welcome page, whose header comes a second time.
    session->sendKeys("P");
    session->pressKey("Enter");
    for (int i = 0; i < 300 && occurrences(session->screen(), welcome) < 2; ++i) ::usleep(100000);
    EXPECT_EQ(occurrences(session->screen(), welcome), 2u) << session->screen();
    ASSERT_TRUE(session->waitForRead(30)) << session->screen();
    session->pressKey("C-c");
    EXPECT_NE(session->waitForExit(30), -1) << session->screen();
}

TEST_F(TranslatedWizard, GermanSourceNamesInTheDative) {
    const struct {
        std::string source;
        std::string line;
    } rows[] = {
        {server->url(), " Produkte installieren von Anderem Netzwerkort\n"},
        {example + "/products.inf3", " Produkte installieren von Lokalem Datentr\xc3\xa4ger\n"},
    };
    for (const auto& row : rows) {
        start("de_DE.UTF-8", row.source);
        answer("Aktion ausw\xc3\xa4hlen [N]:", "N");
        ASSERT_TRUE(session->waitFor("W\xc3\xa4hlen Sie eine Aktion aus und dr\xc3\xbc""cken Sie EINGABE [N]:", 30))
            << session->screen();
        const std::string screen = session->screen();
        EXPECT_NE(screen.find("Willkommen beim Quellit-Produktinstallations-Assistenten\n"), std::string::npos) << screen;
        EXPECT_NE(screen.find(row.line), std::string::npos) << row.source << "\n" << screen;
        // The list of sources on the same page names them in their plain forms.
        EXPECT_NE(screen.find(" * Lokaler Datentr\xc3\xa4ger\n"), std::string::npos) << screen;
        ASSERT_TRUE(session->waitForRead(30)) << session->screen();
        session->pressKey("C-c");
        EXPECT_NE(session->waitForExit(30), -1) << session->screen();
    }
}

// --- Every page of a whole conversation on the smallest terminal, 80 columns by 24 lines.

// A row of the screen: its text, its indentation and its words.
struct Row {
    std::string text;
    size_t indent;
    std::vector<std::string> words;
};

// Without its trailing blanks (where a question waits, the cursor after them).
Row rowOf(std::string line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    Row r{line, line.find_first_not_of(' ') == std::string::npos ? 0 : line.find_first_not_of(' '), {}};
    std::istringstream in(line);
    for (std::string word; in >> word;) r.words.push_back(word);
    return r;
}

// A legend's key: "N)", "(1)".
bool isKey(const std::string& word) {
    static const std::regex key("\\(?([A-Za-z]|[0-9]{1,3})\\)");
    return std::regex_match(word, key);
}

// The items of the legends in a catalogue text: on each line that begins with a key, what
// stands from one key to the next.
std::vector<std::string> legendItems(const std::string& text) {
    std::vector<std::string> items;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const Row row = rowOf(line);
        if (row.words.empty() || !isKey(row.words.front())) continue;
        std::string item;
        for (const std::string& word : row.words) {
            if (isKey(word) && !item.empty()) {
                items.push_back(item);
                item.clear();
            }
            item += (item.empty() ? "" : " ") + word;
        }
        items.push_back(item);
    }
    return items;
}

// Katakana and its long-sound mark.
bool katakana(const testutil::TerminalCharacter& c) {
    if (c.bytes.size() != 3) return false;
    const unsigned long code = ((c.bytes[0] & 0x0f) << 12) | ((c.bytes[1] & 0x3f) << 6) | (c.bytes[2] & 0x3f);
    return (code >= 0x30a1 && code <= 0x30fa) || code == 0x30fc;
}

// The parameter is the catalogue's name of the language; the terminal's is it with ".UTF-8".
class ReflowedPages : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        testutil::prepareFixtureHost(example, "/root/nvo.record", "vexample/debian12/apt/key.gpg");
        ASSERT_FALSE(HasFatalFailure());
        testutil::writeFile("/etc/nsswitch.conf", "hosts: files\n");
        server.reset(new testutil::HttpServer(example));
        Messages::setLocale(GetParam());
    }
    void TearDown() override { Messages::setLocale("en_US"); }

    // The text of `key` in the language, without what ends its last line.
    static std::string lastLine(const char* key) {
        std::string text = Messages::getMessage(key);
        text = text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }

    std::unique_ptr<testutil::HttpServer> server;
};

// The German, French and Japanese pages of a conversation over the example's served source, from
// the welcome page to the packages page, on a terminal of 80 columns by 24 lines: no row wider
// than the terminal; no word left alone on a row where its paragraph goes on after it; no legend
// broken inside an item, between a key and what it does; no word of katakana broken where
// another row end was in reach.
TEST_P(ReflowedPages, FitTheSmallestTerminalWithoutALoneWordOrASplitItem) {
    const char* locale = GetParam();
    TmuxSession::Settings settings;
    settings.width = 80;
    settings.height = 24;
    settings.env["LC_ALL"] = std::string(locale) + ".UTF-8";
    settings.env["HOME"] = "/root";
    settings.env["PATH"] = "/usr/sbin:/usr/bin:/sbin:/bin";
    for (const char* name : {"LANG", "LC_MESSAGES", "LANGUAGE", "HTTP_PROXY", "FTP_PROXY", "HTTP_PROXY_AUTH",
                             "TARNIX_DISABLE_HOSTNAME_CHECKING", "TARNIX_INSTALLER_DEBUG"})
        settings.env[name] = testutil::unset;
    TmuxSession session({VN_VANTRELL_BIN, "--no-clear", "--source", server->url()}, settings);
    const std::string insttypes = Messages::fill("insttypes_page_hdr1", "Vantrell Example");
    // A page by its heading over its rule: a heading's words may stand in the page's text too.
    auto page = [](const std::string& heading) { return heading + "\n" + std::string(79, '='); };
    const std::vector<std::pair<std::string, std::string>> steps = {
        {page(Messages::getMessage("hello_page_hdr")), ""},
        {page(Messages::getMessage("source_page_hdr")), ""},
        {page(Messages::getMessage("proxy_page_hdr")), ""},
        {page(Messages::getMessage("releases_page_hdr")), "1"},
        {page(Messages::getMessage("releases_page_hdr")), ""},
        {page(insttypes), ""},
        {page(Messages::getMessage("diskspace_page_hdr")), ""},
        {page(Messages::getMessage("options_page_hdr")), "N"},
        {"Greeting [Hello]:", ""},
        {"Port [8080]:", ""},
        {lastLine("options_page_body5"), ""},
        {page(Messages::getMessage("packages_page_hdr")), "Q"},
    };
    for (const auto& step : steps) {
        const std::string missing = session.answer(step.first, step.second);
        ASSERT_EQ(missing, "") << locale;
    }
    ASSERT_NE(session.waitForExit(60), -1) << session.screen();

    // The pages, not what apt-get says while the releases are prepared (a tool's own lines):
    // from the releases page's last answer up to the next page.
    std::vector<std::string> lines = testutil::splitLines(session.screen());
    const auto next = std::find(lines.begin(), lines.end(), insttypes);
    ASSERT_NE(next, lines.end()) << session.screen();
    auto answered = std::find_if(std::make_reverse_iterator(next), lines.rend(), [&](const std::string& line) {
                        return line.find(lastLine("releases_page_bottom")) != std::string::npos;
                    }).base();
    ASSERT_NE(answered, lines.begin()) << session.screen();
    lines.erase(answered, next);
    std::string pages;
    for (const std::string& line : lines) pages += line + "\n";
    EXPECT_EQ(testutil::linesWiderThan(pages, 80), "") << pages;

    // The lines of the catalogue as written: a row that is one of them was not made by a break.
    std::set<std::string> written;
    for (const auto& text : Messages::messages_rep(std::string(locale) + ".UTF-8").map) {
        std::istringstream in(text.second);
        for (std::string line; std::getline(in, line);) {
            const Row row = rowOf(line);
            written.insert(row.text.substr(row.indent));
        }
    }
    std::vector<Row> rows;
    for (const std::string& line : lines) rows.push_back(rowOf(line));
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        const Row& row = rows[i];
        const Row& after = rows[i + 1];
        if (row.words.empty() || row.words.size() > 2 || testutil::terminalColumns(row.text) - row.indent > 20) continue;
        // Not a line as written, a question nor a legend's.
        if (written.count(row.text.substr(row.indent)) || row.text.back() == ':' || isKey(row.words.front())) continue;
        // The paragraph goes on: the next row is neither blank nor an item of a list.
        const bool goesOn = !after.words.empty() && !isKey(after.words.front()) && after.words.front() != "*" &&
                            after.words.front() != "-";
        EXPECT_FALSE(goesOn) << locale << ": a word alone where its paragraph goes on: [" << row.text << "]\n" << pages;
    }

    // Every item of the legends shown stands whole on one row; no row ends with a key.
    std::string shownRows;
    for (const Row& row : rows) shownRows += row.text.substr(row.indent) + "\n";
    for (const char* key : {"hello_page_bottom", "source_page_bottom", "proxy_page_bottom", "releases_page_bottom",
                            "insttypes_page_bottom", "diskspace_page_bottom", "options_page_bottom", "options_page_body5",
                            "packages_page_bottom"})
        for (const std::string& item : legendItems(Messages::getMessage(key)))
            EXPECT_NE(shownRows.find(item), std::string::npos) << locale << " " << key << ": [" << item << "] split\n" << pages;
    for (const Row& row : rows)
        EXPECT_TRUE(row.words.empty() || !isKey(row.words.back())) << locale << ": [" << row.text << "]\n" << pages;

    // A word of katakana is never broken: on these pages none is wider than a row.
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        if (written.count(rows[i].text.substr(rows[i].indent))) continue;
        const std::vector<testutil::TerminalCharacter> end = testutil::terminalCharacters(rows[i].text);
        const std::vector<testutil::TerminalCharacter> start = testutil::terminalCharacters(rows[i + 1].text.substr(rows[i + 1].indent));
        if (end.empty() || start.empty()) continue;
        EXPECT_FALSE(katakana(end.back()) && katakana(start.front()))
            << locale << ": [" << rows[i].text << "] [" << rows[i + 1].text << "]\n" << pages;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ReflowedPages, ::testing::Values("de_DE", "fr_FR", "ja_JP"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace translatedwizardsandboxtest
