// The console in French, Spanish and German on a real terminal (tmux): the yes/no helpers read
// the English answers whatever the language shows, and the program's wizard shows its welcome
// and source pages in the language of the locale. Sandbox: the program makes its caches under
// /var and the host-name check reads /etc/hosts.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/FixtureHost.h"
#include "support/FixtureServers.h"
#include "support/TestUtil.h"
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

}  // namespace translatedwizardsandboxtest
