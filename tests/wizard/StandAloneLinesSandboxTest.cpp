// The lines that the console wizard builds to stand alone keep their own rows on the smallest
// terminal, 80 columns by 24 lines, whatever the prose before them: a setting's value line and
// every question of the settings page after a description longer than a row, and the lines of a
// report on the message page. Only prose is reflowed. The real program on a real terminal
// (tmux), over a copy of the example's update source served on 127.0.0.1 whose settings have
// such descriptions, in English, German, French and Japanese. Sandbox: the program makes its caches under /var
// and the host-name check reads /etc/hosts.
#include <gtest/gtest.h>

#include <boost/format.hpp>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "common/Messages.h"
#include "support/FixtureHost.h"
#include "support/FixtureServers.h"
#include "support/TerminalText.h"
#include "support/TestUtil.h"
#include "support/TmuxSession.h"
#include "support/UpdateSource.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace standalonelinessandboxtest {

using testutil::TmuxSession;

const std::string example = VN_BINARY_DIR "/example-update-source";

// A language's texts of the greeting page's settings: their names (the port's is "Port" in
// all), each setting's description, longer than the terminal and written in one line, as
// catalogues write a description, and the colours' choices.
struct Language {
    const char* locale;
    const char* licence;
    const char* greeting;
    const char* password;
    const char* logVisits;
    const char* colours;
    const char* light;
    const char* dark;
    // licence, port, greeting, password, log visits, colours
    const char* described[6];
};

const Language languages[] = {
    {"en_US", "Licence key", "Greeting", "Password", "Log visits", "Colours", "Light", "Dark",
     {"The licence key that this server was registered with at the time of its first installation",
      "The port that the greeting page listens on, which no other service of this server may use",
      "The text that the greeting page shows to every visitor above the list of the sites it hosts",
      "The password that the administrator of the greeting page gives to change what the page shows",
      "Whether the greeting page writes a line to its own log file for every visitor that it greets",
      "The colours that the greeting page is drawn in, which every visitor sees before logging in"}},
    {"de_DE", "Lizenzschlüssel", "Begrüßung", "Kennwort", "Besuche protokollieren", "Farben", "Hell", "Dunkel",
     {"Der Lizenzschlüssel, mit dem dieser Server bei seiner ersten Installation registriert wurde",
      "Der Port, auf dem die Begrüßungsseite lauscht und den kein anderer Dienst dieses Servers nutzen darf",
      "Der Text, den die Begrüßungsseite jedem Besucher über der Liste der gehosteten Websites zeigt",
      "Das Kennwort, mit dem der Administrator der Begrüßungsseite ändert, was die Seite den Besuchern zeigt",
      "Ob die Begrüßungsseite für jeden Besucher, den sie begrüßt, eine Zeile in ihre eigene Protokolldatei schreibt",
      "Die Farben, in denen die Begrüßungsseite gezeichnet wird und die jeder Besucher vor der Anmeldung sieht"}},
    {"fr_FR", "Clé de licence", "Message d'accueil", "Mot de passe", "Journaliser les visites", "Couleurs", "Claires",
     "Sombres",
     {"La clé de licence avec laquelle ce serveur a été enregistré lors de sa toute première installation",
      "Le port sur lequel la page d'accueil écoute, et qu'aucun autre service de ce serveur ne peut utiliser",
      "Le texte que la page d'accueil montre à chaque visiteur au-dessus de la liste des sites qu'elle héberge",
      "Le mot de passe que l'administrateur de la page d'accueil donne pour changer ce que la page montre",
      "Si la page d'accueil écrit une ligne dans son propre journal pour chaque visiteur qu'elle accueille",
      "Les couleurs dans lesquelles la page d'accueil est dessinée, que chaque visiteur voit avant de se connecter"}},
    {"ja_JP", "ライセンスキー", "あいさつ", "パスワード", "訪問を記録", "色", "明るい", "暗い",
     {"このサーバーが最初にインストールされたときに登録されたライセンスキーで、問い合わせの際に必要になります",
      "あいさつページが待ち受けるポートで、このサーバーのほかのサービスが同じポートを使うことはできません",
      "あいさつページがホストしているサイトの一覧の上に、すべての訪問者に向けて表示するテキストです",
      "あいさつページの管理者が、ページに表示される内容を変更するときに入力するパスワードです",
      "あいさつページが訪問者をあいさつするたびに、自分のログファイルに一行を書き込むかどうかを指定します",
      "あいさつページを描画するときの色で、すべての訪問者がログインする前に必ず目にすることになります"}},
};

const Language& languageOf(const std::string& locale) {
    for (const Language& language : languages)
        if (locale == language.locale) return language;
    return languages[0];
}

// The greeting page's settings, one of each kind the page asks, in every language of the table:
// English as the text without a language, the others each under its own.
std::string settings() {
    // The element in each language, `text` its text there.
    const auto each = [](const std::string& element, const std::function<std::string(const Language&)>& text) {
        std::string out;
        for (const Language& language : languages) {
            const std::string lang = std::string(language.locale) == "en_US" ? "" : std::string(" lang=\"") + language.locale + "\"";
            out += "<" + element + lang + ">" + text(language) + "</" + element + ">";
        }
        return out;
    };
    const auto name = [&each](const char* Language::*field) {
        return each("name", [field](const Language& l) { return std::string(l.*field); });
    };
    const auto described = [&each](int which) {
        return each("description", [which](const Language& l) { return std::string(l.described[which]); });
    };
    return "<settings>"
           "<setting id=\"licence\" type=\"static-text\" default-value=\"K-12345\">" +
           name(&Language::licence) + described(0) +
           "</setting>"
           "<setting id=\"greeter_port\" type=\"integer\" min=\"1\" max=\"65535\" default-value=\"8080\">"
           "<name>Port</name>" +
           described(1) +
           "</setting>"
           "<setting id=\"greeting\" type=\"string\" min-length=\"1\" max-length=\"40\" default-value=\"Hello\">" +
           name(&Language::greeting) + described(2) +
           "</setting>"
           "<setting id=\"greeter_password\" type=\"password\">" +
           name(&Language::password) + described(3) +
           "</setting>"
           "<setting id=\"greeter_log\" type=\"boolean\" default-value=\"true\">" +
           name(&Language::logVisits) + described(4) +
           "</setting>"
           "<setting id=\"greeter_theme\" type=\"enum\" default-value=\"light\">" +
           name(&Language::colours) + described(5) + "<choice id=\"light\">" + name(&Language::light) +
           "</choice><choice id=\"dark\">" + name(&Language::dark) +
           "</choice>"
           "</setting>"
           "</settings>";
}

// The terminal of the smallest size in `locale` (the catalogue's name; the terminal's is it with
// ".UTF-8").
TmuxSession::Settings smallestTerminal(const std::string& locale) {
    TmuxSession::Settings terminal;
    terminal.width = 80;
    terminal.height = 24;
    terminal.env["LC_ALL"] = locale + ".UTF-8";
    terminal.env["HOME"] = "/root";
    terminal.env["PATH"] = "/usr/sbin:/usr/bin:/sbin:/bin";
    for (const char* name : {"LANG", "LC_MESSAGES", "LANGUAGE", "HTTP_PROXY", "FTP_PROXY", "HTTP_PROXY_AUTH",
                             "TARNIX_DISABLE_HOSTNAME_CHECKING", "TARNIX_INSTALLER_DEBUG", "VANTRELL_STATUS_COOKIE"})
        terminal.env[name] = testutil::unset;
    return terminal;
}

// A page by its heading over its rule: a heading's words may stand in the page's text too.
std::string page(const char* key) { return Messages::getMessage(key) + "\n" + std::string(79, '='); }

// The row of `rows` that holds `text` first from `from` on, and where it stands in it; the end
// of the rows when none does.
std::pair<size_t, size_t> rowHolding(const std::vector<std::string>& rows, const std::string& text, size_t from = 0) {
    for (size_t i = from; i < rows.size(); ++i)
        if (rows[i].find(text) != std::string::npos) return {i, rows[i].find(text)};
    return {rows.size(), std::string::npos};
}

// The first characters of `text` (ten at most, none cut), by which a row is found.
std::string head(const std::string& text) {
    std::string out;
    const std::vector<testutil::TerminalCharacter> chars = testutil::terminalCharacters(text);
    for (size_t i = 0; i < chars.size() && i < 10; ++i) out += chars[i].bytes;
    return out;
}

// The text of `key` in the language, without what ends its last line.
std::string lastLine(const char* key) {
    std::string text = Messages::getMessage(key);
    text = text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The parameter is the catalogue's name of the language.
class SettingsPageOnTheSmallestTerminal : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        testutil::replaceInFile(source / "vexample/debian12/build.inf3", currentSettings(), settings());
        testutil::prepareFixtureHost(source.path(), "/root/nvo.record", "vexample/debian12/apt/key.gpg");
        ASSERT_FALSE(HasFatalFailure());
        testutil::writeFile("/etc/nsswitch.conf", "hosts: files\n");
        server.reset(new testutil::HttpServer(source.path()));
        Messages::setLocale(GetParam());
    }
    void TearDown() override { Messages::setLocale("en_US"); }

    // The example's own settings block, as its build description has it.
    std::string currentSettings() const {
        const std::string build = testutil::readFile(source / "vexample/debian12/build.inf3");
        const size_t from = build.find("<settings>");
        const size_t to = build.find("</settings>");
        EXPECT_NE(from, std::string::npos) << build;
        EXPECT_NE(to, std::string::npos) << build;
        return build.substr(from, to + std::string("</settings>").size() - from);
    }

    testutil::UpdateSourceCopy source{example};
    std::unique_ptr<testutil::HttpServer> server;
};

// Each setting's description is longer than a row and is broken at words, its words whole; the
// static text's value line, every question and every choice begin rows of their own after it.
// A refused port says the range it takes.
TEST_P(SettingsPageOnTheSmallestTerminal, EachValueAndQuestionBeginsARowAfterALongDescription) {
    const std::string locale = GetParam();
    const Language& language = languageOf(locale);
    TmuxSession session({VN_VANTRELL_BIN, "--no-clear", "--source", server->url()}, smallestTerminal(locale));
    const std::string choose = (boost::format(Messages::getMessage("options_page_body7")) % 1).str();
    const std::string password = language.password + std::string(": ");
    const std::vector<std::pair<std::string, std::string>> steps = {
        {page("hello_page_hdr"), ""},
        {page("source_page_hdr"), ""},
        {page("proxy_page_hdr"), ""},
        {page("releases_page_hdr"), "1"},
        {page("releases_page_hdr"), ""},
        {Messages::fill("insttypes_page_hdr1", "Vantrell Example") + "\n" + std::string(79, '='), ""},
        {page("diskspace_page_hdr"), ""},
        {page("options_page_hdr"), "N"},
        {"Port [8080]: ", "99999"},
        {"Port [8080]: ", ""},
        {language.greeting + std::string(" [Hello]: "), ""},
        {password, "secret1"},
        {Messages::getMessage("retype_password"), "secret1"},
        {language.logVisits + std::string(" [yes]: "), ""},
        {choose, ""},
        {lastLine("options_page_body5"), ""},
        {page("packages_page_hdr"), "Q"},
    };
    for (const auto& step : steps) {
        const std::string missing = session.answer(step.first, step.second);
        ASSERT_EQ(missing, "") << locale;
    }
    ASSERT_NE(session.waitForExit(60), -1) << session.screen();

    const std::string screen = session.screen();
    const std::vector<std::string> rows = testutil::splitLines(screen);
    const size_t settingsPage = rowHolding(rows, Messages::getMessage("options_page_hdr")).first;
    ASSERT_LT(settingsPage, rows.size()) << screen;
    std::string shown;
    for (size_t i = settingsPage; i < rows.size(); ++i) shown += rows[i] + "\n";
    EXPECT_EQ(testutil::linesWiderThan(shown, 80), "") << shown;

    // Each description as the build description gives it, longer than a row, stands whole in
    // what the page shows, and what stands alone after it begins the row after its last.
    const std::string refusal = Messages::fill("options_refused_integer_between", std::vector<std::string>{"1", "65535"});
    const struct {
        const char* description;
        std::vector<std::string> after;  // each at the start of a row, in this order
    } asked[] = {
        {language.described[0], {language.licence + std::string(": K-12345")}},
        {language.described[1], {"Port [8080]: 99999", refusal, "Port [8080]: "}},
        {language.described[2], {steps[10].first}},
        {language.described[3], {password}},
        {language.described[4], {steps[13].first}},
        {language.described[5], {"  1) " + std::string(language.light), "  2) " + std::string(language.dark), choose}},
    };
    size_t at = settingsPage;
    for (const auto& setting : asked) {
        SCOPED_TRACE(setting.description);
        ASSERT_GT(testutil::terminalColumns(setting.description), 80u);
        // Its first words begin a row.
        const std::pair<size_t, size_t> first = rowHolding(rows, head(setting.description), at);
        ASSERT_LT(first.first, rows.size()) << shown;
        EXPECT_EQ(first.second, 0u) << rows[first.first] << "\n" << shown;
        at = first.first + 1;
        for (size_t n = 0; n < setting.after.size(); ++n) {
            std::string line = setting.after[n];
            // A question waits after its blank, which the screen's rows do not keep.
            while (line.back() == ' ') line.pop_back();
            const std::pair<size_t, size_t> own = rowHolding(rows, head(line), at);
            ASSERT_LT(own.first, rows.size()) << "no [" << line << "]\n" << shown;
            EXPECT_EQ(own.second, 0u) << "[" << line << "] does not begin its row: [" << rows[own.first] << "]\n"
                                      << shown;
            // It stands whole in its row, and in the rows after it where it is longer than a row.
            std::string held = rows[own.first];
            size_t end = own.first + 1;
            while (end < rows.size() && testutil::joinedAcrossBreaks(held).size() < line.size())
                held += "\n" + rows[end++];
            std::string joined = testutil::joinedAcrossBreaks(held);
            while (!joined.empty() && joined.back() == ' ') joined.pop_back();
            EXPECT_EQ(joined, line) << shown;
            // The rows before the first of them hold the description whole, nothing else.
            if (n == 0) {
                std::string described = rows[first.first];
                for (size_t i = first.first + 1; i < own.first; ++i) described += "\n" + rows[i];
                EXPECT_EQ(testutil::joinedAcrossBreaks(described), setting.description) << shown;
            }
            at = end;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsPageOnTheSmallestTerminal,
                         ::testing::Values("en_US", "de_DE", "fr_FR", "ja_JP"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The message page of a catalogue whose download failed: each line of the report begins a row
// of its own, the first longer than the terminal and broken at words, the reason after it,
// which would fit on the first line's last row, on the next.
TEST(MessagePageOnTheSmallestTerminal, EachLineOfAFailedDownloadsReportBeginsARow) {
    testutil::resolveThisHost();
    ASSERT_FALSE(HasFatalFailure());
    testutil::HttpServer server(example);
    const std::string address = server.url("old/products.inf3");
    TmuxSession session({VN_VANTRELL_BIN, "--no-clear", "--source", address}, smallestTerminal("en_US"));
    for (const auto& step : std::vector<std::pair<std::string, std::string>>{
             {page("hello_page_hdr"), ""}, {page("source_page_hdr"), ""}, {page("proxy_page_hdr"), ""}}) {
        const std::string missing = session.answer(step.first, step.second);
        ASSERT_EQ(missing, "");
    }
    const std::string pressEnter = Messages::getMessage("message_press_enter");
    ASSERT_TRUE(session.waitForNext(pressEnter, 60)) << session.screen();
    const std::string screen = session.screen();
    const std::vector<std::string> rows = testutil::splitLines(screen);
    const std::vector<std::string> report = {
        "Failed to read the product information from the file: Can't process products.inf3: Failed to download the "
        "package " + address + ":",
        "The requested URL returned error: 404",
        "Not all packages were installed.",
        "Please resolve this issue and try installing the packages again.",
        "If you cannot resolve the issue on your own, contact product technical support for assistance.",
    };
    // The report's first line is wider than the terminal; the reason would fit on its last row.
    ASSERT_GT(report[0].size(), 80u);
    ASSERT_LE(report[0].size() - report[0].rfind(' ') + report[1].size(), 79u);
    EXPECT_EQ(testutil::linesWiderThan(screen, 80), "") << screen;
    size_t at = rowHolding(rows, Messages::getMessage("proxy_page_hdr")).first;
    std::pair<size_t, size_t> line = rowHolding(rows, report[0].substr(0, 20), at);
    ASSERT_LT(line.first, rows.size()) << screen;
    for (size_t n = 0; n < report.size(); ++n) {
        SCOPED_TRACE(report[n]);
        EXPECT_EQ(line.second, 0u) << "[" << report[n] << "] does not begin its row: [" << rows[line.first] << "]\n"
                                   << screen;
        // Its rows, up to the next line's (the page's request for Enter after the last) or a
        // blank one, hold it whole.
        const std::pair<size_t, size_t> next =
            rowHolding(rows, n + 1 < report.size() ? report[n + 1].substr(0, 20) : pressEnter, line.first + 1);
        std::string shown = rows[line.first];
        for (size_t i = line.first + 1; i < next.first && !rows[i].empty(); ++i) shown += "\n" + rows[i];
        EXPECT_EQ(testutil::joinedAcrossBreaks(shown), report[n]) << screen;
        ASSERT_LT(next.first, rows.size()) << "no line after [" << report[n] << "]\n" << screen;
        line = next;
    }
    session.pressKey("Enter");
    const std::string missing = session.answer(page("source_page_hdr"), "Q");
    EXPECT_EQ(missing, "");
    EXPECT_NE(session.waitForExit(60), -1) << session.screen();
}

}  // namespace standalonelinessandboxtest
