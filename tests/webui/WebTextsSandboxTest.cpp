// The pages of the web interface in German, French and Spanish: prog_webserver with the fake
// engine's canned answers, the language chosen the user's way (the login page's language list,
// sent with a login that pam_wrapper's modules accept), the pages read over HTTP and in
// headless Chromium (tests/webui/browser/web_texts.py).
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <cctype>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "support/FakeEngine.h"
#include "support/RawHttpClient.h"
#include "support/TestUtil.h"
#include "webui/WebPageHarness.h"
#include "webui/WebTextsCheck.h"

namespace {

using testutil::FakeEngine;
using webtexts::englishShown;

typedef std::map<std::string, std::string> TextMap;

const std::string pamModules = "/usr/lib/x86_64-linux-gnu/pam_wrapper/";

class WebTexts : public webpagetest::WebPageTest {
protected:
    void SetUp() override {
        // /etc/pam.d/common-auth makes "common-auth" the login's service; pam_matrix knows
        // root's password.
        testutil::mustRun("mkdir -p /etc/pam.d " + pam.path() +
                          "/pam && rm -f /etc/pam.d/system-auth && touch /etc/pam.d/common-auth");
        testutil::writeFile(pam / "passdb", "root:s3cret:common-auth\n");
        testutil::writeFile(pam / "pam/common-auth", "auth required " + pamModules + "pam_matrix.so passdb=" + pam / "passdb\n");
        // A system whose name holds markup: the summary must show it as text.
        testutil::writeFile("/etc/lsb-release", "DISTRIB_ID=<b>Deb</b>\nDISTRIB_RELEASE=12\n");
        serverEnvironment = {
            {"LD_PRELOAD", "libpam_wrapper.so"}, {"PAM_WRAPPER", "1"}, {"PAM_WRAPPER_SERVICE_DIR", pam / "pam"}};

        give("get_preferences", golden("preferences/get_preferences.xml"));
        give("get_components_list", golden("texts/components.xml"));
        give("get_components_for_update", golden("texts/components.xml"));
        give("get_components_settings", golden("settings/answer-fields.xml"));
        give("clear", FakeEngine::document("ok"));
        give("get_progress", progressAnswer);
        give("get_progress_delta", progressAnswer);
        WebPageTest::SetUp();
    }

    // Two products being installed, one waiting and one failed, and a line of the console.
    const std::string progressAnswer = FakeEngine::document(
        "ok", "",
        "<products><product id=\"a\" name=\"Tarnix\" action=\"install\" version=\"10.1\"><progress "
        "status=\"waiting\" percentage=\"0\"/></product><product id=\"b\" name=\"VEMDO\" action=\"upgrade\" "
        "version=\"3.0\"><progress status=\"failed\" percentage=\"100\"/></product></products>"
        "<console>Installing</console>");
    // The product selection: an installed and a new product, and the better-versions notice.
    const std::string productsAnswer = FakeEngine::document(
        "warning", "",
        testutil::readFile(std::string(VN_FIXTURES_DIR) + "/webui/iup/products.xml") +
            "<bestwith_info><product id=\"a\" description=\"Tarnix\" version=\"10.1\"><bestwith id=\"v\" "
            "description=\"VEMDO\" version=\"3.0\" instead_of=\"2.0\"/></product></bestwith_info>");

    // A canned answer, also kept as data that may hold English words of its own.
    void give(const std::string& command, const std::string& answer) {
        engine.answer(command, answer);
        data += answer;
    }

    // Logs a new session in through the login form, the language chosen in its list; the
    // logged-in session's id.
    std::string logInWithLanguage(const std::string& locale) {
        const std::string page = withoutSession("GET / HTTP/1.0\r\n\r\n");
        std::smatch m;
        EXPECT_TRUE(std::regex_search(page, m, std::regex("Set-Cookie: sessionID=([a-z]+)"))) << page;
        const std::string id = m.size() > 1 ? m[1].str() : std::string();
        const std::string body = "login_locale=" + locale + "&login=root&password=s3cret";
        const std::string answer = withoutSession("POST / HTTP/1.0\r\nCookie: sessionID=" + id +
                                                  "\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                                  "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
        EXPECT_NE(answer.find("url=/summary.html"), std::string::npos) << answer;
        // The login issues the session id the browser goes on with, and its value.
        std::smatch t;
        token = std::regex_search(answer, t, std::regex("url=/summary\\.html\\?token=([a-z]+)")) ? t[1].str() : "";
        EXPECT_FALSE(token.empty()) << answer;
        webpagetest::shareToken(token);
        EXPECT_TRUE(std::regex_search(answer, m, std::regex("Set-Cookie: sessionID=([a-z]+)"))) << answer;
        return m.size() > 1 ? m[1].str() : std::string();
    }

    std::string withoutSession(const std::string& bytes) {
        rawhttp::RawHttpClient client("127.0.0.1", webpagetest::port);
        client.send(bytes);
        return client.readToClose();
    }

    size_t count(const std::string& command) const {
        size_t n = 0;
        for (const std::string& c : commands()) n += c == command;
        return n;
    }

    testutil::TempDir pam;
    std::string data;
};

std::string machine() {
    struct utsname u;
    ::uname(&u);
    return u.machine;
}

TEST_F(WebTexts, PagesShowTheLanguageOnly) {
    TextMap english;
    for (const auto& t : Messages::messages_rep("C").map)
        if (t.first.compare(0, 4, "web_") == 0) english.insert(t);
    ASSERT_EQ(english.size(), 137u);

    // How the summary joins its two links when the update server is out of reach.
    const struct {
        const char* locale;
        std::string join;
    } languages[] = {
        {"de_DE", "Erneut verbinden</a> oder <a href=\"preferences.html\">"},
        {"fr_FR", "Réessayer de se connecter</a>, ou <a href=\"preferences.html\">"},
        {"es_ES", "Intentar conectar de nuevo</a> o <a href=\"preferences.html\">"},
        {"nl_NL", "Probeer opnieuw verbinding te maken</a>, of <a href=\"preferences.html\">"},
    };
    const std::string summaryAnswers[] = {FakeEngine::document("no_connect"),
                                          FakeEngine::document("ok", "", "<other /><products />"),
                                          FakeEngine::document("prepare_self_upgrade"),
                                          golden("summary/get_releases_list.xml")};
    for (const std::string& a : summaryAnswers) data += a;
    data += productsAnswer;

    for (const auto& l : languages) {
        SCOPED_TRACE(l.locale);
        cookie = logInWithLanguage(l.locale);
        const TextMap language = Messages::messages_rep(std::string(l.locale) + ".UTF-8").map;

        std::map<std::string, std::string> pages;
        pages["login"] = withoutSession("GET / HTTP/1.0\r\n\r\n");
        for (size_t i = 0; i < sizeof summaryAnswers / sizeof summaryAnswers[0]; ++i) {
            engine.answer("get_releases_list", summaryAnswers[i]);
            pages["summary " + std::to_string(i)] = get("/summary.html");
        }
        for (const char* path : {"/preferences.html", "/select_components.html", "/update_components.html",
                                 "/add_components.html", "/cp.html", "/install_progress.html"})
            pages[path] = get(path);
        engine.answer("get_releases_list", productsAnswer);
        pages["/iup.html"] = get("/iup.html");
        // Typed without the session's value: the page that asks once.
        pages["/cancel.html asked once"] = request("GET", "/cancel.html", "", false);

        for (const auto& p : pages) {
            SCOPED_TRACE(p.first);
            std::string page = p.second;
            EXPECT_EQ(page.find("_(non_localized)"), std::string::npos);
            // The progress page's title is a fixed English one, not the catalogue's.
            const std::string title = p.first == "/install_progress.html"
                                          ? "<title>Corvane Products Installer</title>"
                                          : "<title>" + language.at("web_caption") + "</title>";
            const size_t at = page.find(title);
            EXPECT_NE(at, std::string::npos);
            if (at != std::string::npos) page.erase(at, title.size());
            std::string shown;
            for (const std::string& s : englishShown(page, english, language, data)) shown += "\n  " + s;
            EXPECT_TRUE(shown.empty()) << "English texts:" << shown;
        }
        EXPECT_NE(pages["/iup.html"].find(language.at("web_works_better")), std::string::npos) << pages["/iup.html"];
        EXPECT_NE(pages["/install_progress.html"].find(language.at("web_progress_caption")), std::string::npos)
            << pages["/install_progress.html"];
        EXPECT_NE(pages["summary 0"].find(l.join), std::string::npos) << pages["summary 0"];
        // The system's name is data: its markup is escaped.
        EXPECT_NE(pages["summary 1"].find("<br>( &lt;b&gt;Deb&lt;/b&gt; Linux 12 " + machine() + " )"), std::string::npos)
            << pages["summary 1"];
    }
    // The engine heard every choice of language with its login.
    std::vector<std::string> locales;
    for (const std::string& r : engine.requests()) {
        std::smatch m;
        if (std::regex_search(r, m, std::regex("<locale name=\"([^\"]*)\""))) locales.push_back(m[1].str());
    }
    EXPECT_EQ(locales, (std::vector<std::string>{"de_DE", "fr_FR", "es_ES", "nl_NL"}));
}

// The Dutch login heading, summary and progress page: the program's English name; without products for the
// system its description, markup escaped, between "( " and " )", then " beschikbaar" and the link
// to the preferences; during a self-upgrade the heading and the refresh note with its link.
TEST_F(WebTexts, DutchLoginSummaryAndProgress) {
    // The login page comes back in the language chosen from its list.
    const std::string first = withoutSession("GET / HTTP/1.0\r\n\r\n");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(first, m, std::regex("Set-Cookie: sessionID=([a-z]+)"))) << first;
    const std::string body = "login_locale=nl_NL";
    const std::string login = withoutSession("POST / HTTP/1.0\r\nCookie: sessionID=" + m[1].str() +
                                             "\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                             "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    EXPECT_NE(login.find("<h1><span>Producten van Corvane installeren en bijwerken met</span> Corvane Products "
                         "Installer</h1>"),
              std::string::npos)
        << login;
    cookie = logInWithLanguage("nl_NL");
    const std::string refresh =
        "Deze pagina zal over enige tijd automatisch worden vernieuwd.<br>Als u tegen problemen aanloopt, volg dan "
        "deze <a href=\"/\">link</a>.";
    const struct {
        std::string answer;
        std::vector<std::string> shown;
    } rows[] = {
        {FakeEngine::document("ok", "", "<other /><products />"),
         {"Er zijn geen producten voor uw besturingssysteem<br>( &lt;b&gt;Deb&lt;/b&gt; Linux 12 " + machine() +
          " ) beschikbaar<br> vanaf de geselecteerde bron.<br><br>U kunt proberen om een "
          "<a href=\"preferences.html\">andere bron</a> te gebruiken.<br>"}},
        {FakeEngine::document("prepare_self_upgrade"),
         {"Nieuwe versie van Corvane Products Installer wordt gedownload...", refresh}},
        {FakeEngine::document("start_self_upgrade"), {"Corvane Products Installer is bijgewerkt.", refresh}},
    };
    for (const auto& row : rows) {
        engine.answer("get_releases_list", row.answer);
        const std::string page = get("/summary.html");
        EXPECT_NE(page.find("<title>Corvane Products Installer</title>"), std::string::npos);
        for (const std::string& text : row.shown) EXPECT_NE(page.find(text), std::string::npos) << text << "\n" << page;
    }
    const std::string preferences = get("/preferences.html");
    EXPECT_NE(preferences.find("Bron van Corvane-producten en updates"), std::string::npos) << preferences;

    // The progress page states the same idle limit as the English one.
    engine.answer("get_progress", FakeEngine::document("ok", "",
                                                       "<products><product id=\"a\" name=\"Tarnix\" action=\"install\" "
                                                       "version=\"10.1\"><progress status=\"waiting\" percentage=\"0\"/>"
                                                       "</product></products><console></console>"));
    const std::string progress = get("/install_progress.html");
    for (const char* text : {"Verwerkte producten:", "Logboek van bewerkingen:",
                             "Opmerking: de installer wordt na 30 minuten inactiviteit automatisch afgesloten."})
        EXPECT_NE(progress.find(text), std::string::npos) << text << "\n" << progress;
}

// What the browser shows of languages toured one after the other in one browser: the lines of
// web_texts.py. The engine hears one "clear" per accepted cancel question and none for a
// refused one.
struct BrowserRun {
    const char* locale;
    std::map<std::string, std::string> dialogs;  // page -> the question its cancel link asks
    std::string expected;                        // the lines of the run after the language's
};

class WebTextsInTheBrowser : public WebTexts {
protected:
    // With productPages the tour after the summary is the product selection and the progress page.
    void check(const std::string& summaryAnswer, const std::vector<BrowserRun>& runs, bool productPages = false) {
        engine.answer("get_releases_list", summaryAnswer);
        std::vector<std::string> argv{"/usr/bin/python3", std::string(VN_SOURCE_DIR) + "/tests/webui/browser/web_texts.py",
                                      "http://127.0.0.1:" + std::to_string(webpagetest::port)};
        if (productPages) argv.push_back("--products");
        std::string expected;
        size_t questions = 0;
        for (const BrowserRun& run : runs) {
            std::string arg = run.locale;
            for (const auto& d : run.dialogs) arg += (arg == run.locale ? "=" : ",") + d.first;
            argv.push_back(arg);
            expected += "language: " + std::string(run.locale) + "\n" + run.expected;
            questions += run.dialogs.size();
        }
        const std::string place = "@MACHINE@";
        for (size_t p; (p = expected.find(place)) != std::string::npos;) expected.replace(p, place.size(), machine());
        const testutil::RunResult r = testutil::run(argv);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, expected);
        // The product selection's cancel link leads to the summary, which clears nothing.
        EXPECT_EQ(count("clear"), productPages ? 0 : questions);
    }
};

// No script error and no untranslated key on the page.
std::string clean(const std::string& page) {
    return page + " script errors: none\n" + page + " untranslated keys: none\n";
}

// The lines of the pages after the summary; `dialogs` maps a page to its question.
std::string tour(const std::string& counterWords, const std::map<std::string, std::string>& dialogs) {
    std::string out = clean("preferences");
    for (const char* page : {"select_components", "update_components", "add_components", "cp"}) {
        out += clean(page);
        if (std::string(page) == "select_components") {
            out += "counter after load: (3" + counterWords + ")\n";
            out += "counter after a click: (4" + counterWords + ")\n";
        }
        const std::string path = "/" + std::string(page) + ".html";
        const auto d = dialogs.find(path);
        if (d == dialogs.end()) continue;
        out += path + " dialog: " + d->second + "\n" + path + " after refusing: " + path + "\n" + path +
               " after accepting: left\n";
    }
    return out;
}

// The four cancel questions; the self-upgrade notice, whose link stands apart from the word
// before it.
TEST_F(WebTextsInTheBrowser, French) {
    const std::string question = "\\nVous voulez annuler quand même ?";
    const std::map<std::string, std::string> dialogs = {
        {"/select_components.html", "L'installation du produit n'a pas été terminée." + question},
        {"/update_components.html", "La mise à jour des composants n'a pas été terminé." + question},
        {"/add_components.html", "L'ajout des composants n'a pas été terminé." + question},
        {"/cp.html", "L'installation du produit n'a pas été terminée." + question}};
    check(FakeEngine::document("prepare_self_upgrade"),
          {{"fr_FR", dialogs,
            clean("login") + "login button: Se connecter\n" + clean("summary") +
                "summary box: Téléchargement de la nouvelle version du Programme d'installation des Produits "
                "Corvane...|Cette page sera actualisée automatiquement dans un moment.|Si vous rencontrez des "
                "difficultés, suivez ce lien.\n"
                "summary link: lien -> /\n" +
                tour(" sur 5 sélectionné", dialogs)}});
}

// German, Spanish, then English: no products for the system, whose name (with markup, shown as
// text) opens the message's second line, and an invitation linked to the preferences. Each
// language's questions show statement and question on two lines; the Spanish settings page
// asks its own.
TEST_F(WebTextsInTheBrowser, GermanSpanishEnglish) {
    const std::map<std::string, std::string> german = {
        {"/add_components.html",
         "Es wurden noch nicht alle Komponenten hinzugefügt.\\nWollen Sie den Vorgang dennoch abbrechen?"}};
    const std::map<std::string, std::string> spanish = {
        {"/select_components.html", "La instalación del producto no ha finalizado.\\n¿Desea cancelarla igualmente?"},
        {"/cp.html", "La instalación del producto aún no ha finalizado.\\n¿Desea cancelarla igualmente?"}};
    const std::map<std::string, std::string> english = {
        {"/update_components.html", "Updating of components was not finished.\\nCancel anyway?"}};
    check(FakeEngine::document("ok", "", "<other /><products />"),
          {{"de_DE", german,
            clean("login") + "login button: Login\n" + clean("summary") +
                "summary box: Für Ihr Betriebssystem|( <b>Deb</b> Linux 12 @MACHINE@ ) sind keine Produkte|von der "
                "ausgewählten Quelle verfügbar.|Sie können versuchen, eine andere Quelle zu verwenden.\n"
                "summary link: versuchen, eine andere Quelle zu verwenden -> /preferences.html\n" +
                tour(" von 5 ausgewählt", german)},
           {"es_ES", spanish,
            clean("login") + "login button: Iniciar Sesión\n" + clean("summary") +
                "summary box: No existe ningún producto para su sistema operativo|( <b>Deb</b> Linux 12 @MACHINE@ ) "
                "disponible|de la fuente seleccionada.|Intente utilizar otra fuente.\n"
                "summary link: utilizar otra fuente -> /preferences.html\n" +
                tour(" de 5 seleccionado", spanish)},
           {"en_US", english,
            clean("login") + "login button: Log In\n" + clean("summary") +
                "summary box: There are no products for your operating system|( <b>Deb</b> Linux 12 @MACHINE@ ) "
                "available|from the selected source.|You can try using another source.\n"
                "summary link: using another source -> /preferences.html\n" +
                tour(" of 5 selected", english)}});
}

// The product selection with its better-versions notice and the progress page, in four
// languages; the product selection's cancel question asked in French (an apostrophe), Spanish
// and Dutch.
TEST_F(WebTextsInTheBrowser, ProductSelectionAndProgress) {
    const std::map<std::string, std::string> french = {
        {"/iup.html", "L'installation du produit n'a pas été terminée.\\nVous voulez annuler quand même ?"}};
    const std::map<std::string, std::string> spanish = {
        {"/iup.html", "La instalación del producto no ha finalizado.\\n¿Desea cancelarla igualmente?"}};
    const std::map<std::string, std::string> dutch = {
        {"/iup.html", "Installatie van product is niet afgerond.\\nWilt u toch annuleren?"}};
    auto products = [](const std::string& notice, const std::map<std::string, std::string>& dialogs) {
        std::string out = clean("iup") + "iup notice: " + notice + "\n";
        for (const auto& d : dialogs)
            out += d.first + " dialog: " + d.second + "\n" + d.first + " after refusing: " + d.first + "\n" + d.first +
                   " after accepting: left\n";
        return out + clean("install_progress");
    };
    check(productsAnswer,
          {{"fr_FR", french,
            clean("login") + "login button: Se connecter\n" +
                products("Les versions de produits que vous avez sélectionnées ne fonctionnent pas bien ensemble. Nous "
                         "vous recommandons de sélectionner les versions de produits suivantes :|Tarnix v.10.1 "
                         "fonctionne mieux avec VEMDO v.3.0.|Vous avez sélectionné : VEMDO v.2.0|Sélectionnez "
                         "d'autres versions de produits, ou cliquez sur Continuer pour poursuivre avec les versions "
                         "sélectionnées.",
                         french)},
           {"de_DE", {},
            clean("login") + "login button: Login\n" +
                products("Die ausgewählten Produktversionen arbeiten nicht gut zusammen. Wir empfehlen, die "
                         "Produktversionen wie folgt auszuwählen:|Tarnix v.10.1 arbeitet besser mit VEMDO "
                         "v.3.0.|Ihre Auswahl: VEMDO v.2.0|Wählen Sie andere Produktversionen aus, oder klicken Sie "
                         "auf Weiter, um mit den ausgewählten Produktversionen fortzufahren.",
                         {})},
           {"es_ES", spanish,
            clean("login") + "login button: Iniciar Sesión\n" +
                products("Las versiones de los productos seleccionadas no funcionan bien juntas. Le recomendamos que "
                         "seleccione las versiones de los productos de la siguiente forma:|Tarnix v.10.1 funciona "
                         "mejor con VEMDO v.3.0.|Ha seleccionado: VEMDO v.2.0|Seleccione otras versiones de los "
                         "productos, o haga clic en Continuar para seguir con las versiones seleccionadas.",
                         spanish)},
           // Dutch names the continue button "Doorgaan" in the notice, though the button reads "Verder".
           {"nl_NL", dutch,
            clean("login") + "login button: Aanmelden\n" +
                products("De geselecteerde productversies werken niet goed samen. We raden u aan de productversies "
                         "als volgt te selecteren:|Tarnix v.10.1 werkt beter met VEMDO v.3.0.|U hebt geselecteerd: "
                         "VEMDO v.2.0|Selecteer andere productversies, of klik op Doorgaan om verder te gaan met de "
                         "geselecteerde productversies.",
                         dutch)}},
          true);
}

// Dutch with the update server out of reach: the warning's two links joined by ", of" and
// followed by the full stop, both leading to pages that load; a group of ten components counts
// in Dutch; the four cancel questions, the first line of the add-components one ending in a
// blank.
TEST_F(WebTextsInTheBrowser, Dutch) {
    give("get_components_list", golden("texts/components-ten.xml"));
    const std::string question = "\\nWilt u toch annuleren?";
    const std::map<std::string, std::string> dialogs = {
        {"/select_components.html", "Installatie van product is niet afgerond." + question},
        {"/update_components.html", "Het bijwerken van de componenten is niet voltooid." + question},
        {"/add_components.html", "Het toevoegen van componenten is niet voltooid. " + question},
        {"/cp.html", "Installatie van product is niet afgerond." + question}};
    check(FakeEngine::document("no_connect"),
          {{"nl_NL", dialogs,
            clean("login") + "login button: Aanmelden\n" + clean("summary") + "summary box: De updateserver is momenteel niet bereikbaar. Daarom kan er geen informatie over "
                "beschikbare en reeds ge\xc3\xafnstalleerde producten en updates worden getoond en kunnen er geen "
                "bewerkingen worden uitgevoerd.|Probeer opnieuw verbinding te maken, of controleer de instellingen van "
                "de updateserver.\n"
                "summary link: Probeer opnieuw verbinding te maken -> /summary.html\n"
                "summary link: controleer de instellingen van de updateserver -> /preferences.html\n" +
                tour(" van 10 geselecteerd", dialogs)}});
}

}  // namespace
