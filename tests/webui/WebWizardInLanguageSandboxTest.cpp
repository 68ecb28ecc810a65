// The web wizard in a translated language, end to end: the real program in web mode over HTTPS
// speaking the language from its start (LANG) or from the login page's list, an installation
// of the example through the pages in headless Chromium (tests/webui/browser/wizard_language.py),
// and the cancel questions of the pages shown as the browser's dialogs in the language. The
// languages of a group share one browser and one installation of the example for real, each
// page shown in each language in turn.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/InstTypes.h"
#include "common/Messages.h"
#include "support/TestUtil.h"
#include "webui/WebTextsCheck.h"
#include "webui/WebWizardHarness.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace webwizardinlanguagesandboxtest {

using webtexts::TextMap;
using webwizard::address;
using webwizard::contains;
using webwizard::observed;
using webwizard::WizardProgram;


struct Language {
    const char* name;
    const char* locale;
    // Chosen in the login page's list; otherwise the program starts under LANG=<locale>.UTF-8.
    bool fromList;
    // The two words of a group counter "(N<of>M<end>)".
    const char* counterOf;
    const char* counterEnd;
    // The add-components page's cancel question as the dialog shows it.
    const char* addQuestion;
    // The language's entry in the login page's list.
    const char* listed;
    // The finished progress page's state of the product it installed.
    const char* installed;
};

const Language languages[] = {
    {"Italian", "it_IT", false, " di ", " selezionati",
     "L'aggiunta dei componenti non è stata completata.\nAnnullare comunque?", "Italian", "Installato"},
    {"Dutch", "nl_NL", true, " van ", " geselecteerd",
     "Het toevoegen van componenten is niet voltooid. \nWilt u toch annuleren?", "Dutch", "Geïnstalleerd"},
    {"Russian", "ru_RU", false, " из ", " выбрано", "Добавление компонентов еще не завершено.\nОтменить операцию?",
     "Russian", "Установлен"},
    // The total stands inside the sentence.
    {"Japanese", "ja_JP", true, " 個（全 ", " 個中） 選択済み",
     "コンポーネントの追加が終了しませんでした。\nキャンセルしてよろしいですか?", "Japanese", "インストール済み"},
    // No blank between the numbers and the words.
    {"SimplifiedChinese", "zh_CN", true, "/", "已选", "添加组件未完成。\n仍要取消？", "Chinese", "已安装"},
    {"TraditionalChinese", "zh_TW", true, "/", "已選", "新增組件未完成。\n仍要取消？", "Chinese TW", "已安裝"},
};

// The languages whose pages one walk shows: the browser's start and the installation are the
// dearest part of it, but a walk of three languages took near ctest's bound on a busy machine:
// one language a walk.
struct LanguageGroup {
    const char* name;
    std::vector<std::string> locales;
};

const LanguageGroup groups[] = {
    {"Italian", {"it_IT"}},  {"Dutch", {"nl_NL"}},     {"Russian", {"ru_RU"}},
    {"Japanese", {"ja_JP"}}, {"SimplifiedChinese", {"zh_CN"}}, {"TraditionalChinese", {"zh_TW"}},
};

std::vector<Language> languagesOf(const LanguageGroup& group) {
    std::vector<Language> out;
    for (const std::string& locale : group.locales)
        for (const Language& l : languages)
            if (locale == l.locale) out.push_back(l);
    return out;
}

// The summary's warning for a system without products as read, a "|" between lines ("%s" for
// the system); its link reads `otherSource`.
struct Warnings {
    const char* locale;
    const char* noProducts;
    const char* otherSource;
};

const Warnings warnings[] = {
    {"it_IT", "Non ci sono prodotti disponibili per il tuo sistema operativo|( %s )|dalla sorgente selezionata.|"
     "Puoi provare ad usare un'altra sorgente.",
     "usare un'altra sorgente"},
    {"nl_NL", "Er zijn geen producten voor uw besturingssysteem|( %s ) beschikbaar|vanaf de geselecteerde bron.|"
     "U kunt proberen om een andere bron te gebruiken.",
     "andere bron"},
};

// The languages with a row of warnings.
std::vector<Language> warnedLanguages() {
    std::vector<Language> out;
    for (const Language& l : languages)
        for (const Warnings& w : warnings)
            if (std::string(w.locale) == l.locale) out.push_back(l);
    return out;
}

// As the browser script writes a text: each line feed as backslash and "n".
std::string oneLine(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

// A text as the browser reads it from a page: each run of blanks and line feeds one blank, none
// at either end.
std::string asShown(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string counter(const Language& l, int selected, int all) {
    return "(" + std::to_string(selected) + l.counterOf + std::to_string(all) + l.counterEnd + ")";
}

void PrintTo(const Language& l, std::ostream* out) { *out << l.name; }
void PrintTo(const LanguageGroup& g, std::ostream* out) { *out << g.name; }

// The example with a group of components served to the program, and what a language's run of it
// needs and checks.
class LanguageRuns {
protected:
    // Fatal test failure when a step fails.
    void prepare() {
        webwizard::copyExampleWithGroup(source.path());
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        host.prepare(source.path());
    }

    // One directory per test and language: the tests of one language run side by side.
    static std::string shotsOf(const Language& l) {
        const std::string suite = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
        return webwizard::artifactsDirectory(suite.substr(suite.find('/') + 1) + "-" + l.locale);
    }

    // English that is no catalogue text: the example's descriptions (data of the update
    // source), the engine's descriptions of the two installation types it adds, and the fixed
    // label of the release list on the product selection page.
    std::string englishData() const {
        return testutil::readFile(source / "products.inf3") + testutil::readFile(source / "vexample/product.inf3") +
               testutil::readFile(source / "vexample/debian12/build.inf3") + InstTypes::fullDescription + "\n" +
               InstTypes::customDescription + "\nInstall version:\n";
    }

    // Starts the program in web mode over `sourceUrl` in the language of `l` (or English, when
    // the language is chosen at login) and waits for its address; null (a test failure) when
    // none comes.
    std::unique_ptr<WizardProgram> startProgram(const Language& l, const std::string& sourceUrl) {
        std::map<std::string, std::string> env;
        if (!l.fromList) env["LANG"] = std::string(l.locale) + ".UTF-8";
        std::unique_ptr<WizardProgram> program(new WizardProgram(
            {"--web-interface", "--with-ssl", "--disable-browser", "--source", sourceUrl, "--target", target->path()},
            env, start->path()));
        // The program announces its address in the language it starts with.
        const std::string startLocale = l.fromList ? "C" : std::string(l.locale) + ".UTF-8";
        const std::string shown =
            program->waitForAddress(60, webwizard::announcement(Messages::messages_rep(startLocale).map));
        if (contains(shown, "https://") && contains(shown, ":8447/")) return program;
        ADD_FAILURE() << "no address announced\n" << program->diagnostics();
        return nullptr;
    }

    // The page saved as SHOTS/page-NAME.html: titled in the language, no English catalogue
    // text where the language has its own, no key without a text.
    void expectLanguageOnly(const std::string& shots, const std::string& name, const TextMap& texts) {
        SCOPED_TRACE(name);
        TextMap english;
        for (const auto& t : Messages::messages_rep("C").map)
            if (t.first.compare(0, 4, "web_") == 0) english.insert(t);
        std::string page = testutil::readFile(shots + "/page-" + name + ".html");
        ASSERT_FALSE(page.empty());
        EXPECT_FALSE(contains(page, "_(non_localized)"));
        // The progress page's title is a fixed English one, not the catalogue's.
        const std::string title = name == "install-progress" ? "<title>Corvane Products Installer</title>"
                                                             : "<title>" + texts.at("web_caption") + "</title>";
        const size_t at = page.find(title);
        EXPECT_NE(at, std::string::npos) << page;
        if (at != std::string::npos) page.erase(at, title.size());
        // The progress page's console shows the engine's log lines: data, not page texts.
        const size_t console = page.find("<div id=\"console_content\">");
        if (console != std::string::npos) page.erase(console, page.find("</div>", console) - console);
        std::string leaked;
        for (const std::string& s : webtexts::englishShown(page, english, texts, englishData())) leaked += "\n  " + s;
        EXPECT_TRUE(leaked.empty()) << "English texts:" << leaked;
    }

    testutil::TempDir source;
    webwizard::WizardHost host;
    // The program's target and working directory, fresh for each program.
    std::unique_ptr<testutil::TempDir> target{new testutil::TempDir};
    std::unique_ptr<testutil::TempDir> start{new testutil::TempDir};
};

// One installation through the pages with each page shown in every language of the group, in
// one browser (see wizard_language.py --walks): its start and the installation itself cost more
// than showing a page again in another language. The program of the walk starts in the group's
// first language (or English, when that one is chosen at login); a language spoken from the
// start besides it is started so once more, for its announcement and its login page.
class WebWizardInLanguage : public ::testing::TestWithParam<LanguageGroup>, protected LanguageRuns {
protected:
    void SetUp() override {
        std::vector<std::string> locales;
        for (const std::string& locale : GetParam().locales) locales.push_back(locale + ".utf8");
        testutil::requireLocales(locales);
        ASSERT_FALSE(HasFatalFailure());
        prepare();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(::mkfifo(requests.c_str(), 0600), 0);
        browser.reset(new testutil::Background({"/usr/bin/timeout", "-k", "10", "600", testutil::systemPython(),
                                                webwizard::browserScripts + "/wizard_language.py", "--walks",
                                                requests}));
        // The pipe opens for writing once the script has opened it for reading.
        ASSERT_TRUE(testutil::waitUntil(
            [this] {
                toBrowser = ::open(requests.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                return toBrowser >= 0;
            },
            60))
            << "the browser script did not open " << requests;
        ASSERT_EQ(::fcntl(toBrowser, F_SETFL, 0), 0);
    }

    void TearDown() override {
        if (toBrowser >= 0) ::close(toBrowser);
    }

    // The browser's answer to one request (fields separated by tabs): its output, with `status`
    // set from its last line; false (a test failure) when the script ended or stalled before
    // that line.
    bool ask(const std::vector<std::string>& fields, std::string& out, int& status) {
        std::string request;
        for (const std::string& field : fields) request += (request.empty() ? "" : "\t") + field;
        request += "\n";
        if (::write(toBrowser, request.data(), request.size()) != static_cast<ssize_t>(request.size())) {
            ADD_FAILURE() << "the browser script took no request: " << std::strerror(errno);
            return false;
        }
        const std::string end = "end of tour: ";
        for (;;) {
            const std::string line = browser->readLine(300);
            if (line.empty()) {
                ADD_FAILURE() << "the browser script ended or stalled in the tour\n" << out;
                return false;
            }
            if (line.compare(0, end.size(), end) == 0) {
                status = std::atoi(line.c_str() + end.size());
                return true;
            }
            out += line + "\n";
        }
    }

    void shownAndAsked(const Language& l, const std::string& out, const std::string& shots);

    const testutil::TempDir pipes;
    const std::string requests = pipes / "requests";
    std::unique_ptr<testutil::Background> browser;
    int toBrowser = -1;
};

TEST_P(WebWizardInLanguage, InstallsAndAsksInEachLanguage) {
    const std::vector<Language> group = languagesOf(GetParam());
    ASSERT_FALSE(group.empty());
    const Language& first = group.front();
    std::map<std::string, std::string> shots;
    for (const Language& l : group) shots[l.locale] = shotsOf(l);

    // A language spoken from the start besides the walk's: its announcement (startProgram) and
    // its login page, the language shown at once.
    for (const Language& l : group) {
        if (l.fromList || &l == &first) continue;
        SCOPED_TRACE(l.name);
        const std::unique_ptr<WizardProgram> program = startProgram(l, host.sourceUrl());
        ASSERT_TRUE(program);
        std::string out;
        int status = -1;
        ASSERT_TRUE(ask({"login", address, shots[l.locale]}, out, status));
        ASSERT_EQ(status, 0) << out << program->diagnostics();
        EXPECT_EQ(observed(out, "language at start"), l.locale) << out;
        EXPECT_EQ(program->interrupt(10), 1) << program->diagnostics();
    }

    const std::unique_ptr<WizardProgram> program = startProgram(first, host.sourceUrl());
    ASSERT_TRUE(program);
    std::vector<std::string> walk{"walk", address, host.password};
    for (const Language& l : group)
        walk.push_back(std::string(l.locale) + ":" + (l.fromList || &l != &first ? "list" : "start") + ":" +
                       shots[l.locale]);
    std::string out;
    int status = -1;
    ASSERT_TRUE(ask(walk, out, status));
    ASSERT_EQ(status, 0) << out << program->diagnostics();

    // The language the program started in shows at its first login; a language chosen in the
    // list does not show before it is chosen.
    for (const Language& l : group) {
        SCOPED_TRACE(l.name);
        const std::string atStart = observed(out, std::string(l.locale) + " language at start");
        if (&l == &first && !l.fromList)
            EXPECT_EQ(atStart, l.locale) << out;
        else
            EXPECT_NE(atStart, l.locale) << out;
        shownAndAsked(l, out, shots[l.locale]);
    }

    // The engine speaks the language too (for the list, told so with the login; for the
    // others, with the page that was loaded in it): its own line on the progress page's
    // console, of the one installation. Lines that come after the page has loaded have their
    // blanks written as "&nbsp;", each followed by a "<wbr>" where the line may end.
    const std::string installedIn = observed(out, "installed in");
    const auto in = std::find_if(group.begin(), group.end(),
                                 [&](const Language& l) { return installedIn == l.locale; });
    ASSERT_NE(in, group.end()) << out;
    const std::string checking = Messages::messages_rep(std::string(in->locale) + ".UTF-8").map.at("checking_deps");
    std::string progress = testutil::readFile(shots[in->locale] + "/page-install-progress.html");
    for (const std::string& blank : std::vector<std::string>{"&nbsp;<wbr>", "&nbsp;"})
        for (size_t at = progress.find(blank); at != std::string::npos; at = progress.find(blank, at + 1))
            progress.replace(at, blank.size(), " ");
    EXPECT_TRUE(contains(progress, checking)) << checking;

    // The installation itself, and the end of the program at an interrupt.
    EXPECT_EQ(webwizard::installedExamplePackages(), "vantrell-example-core 1.0-1\nvantrell-example-greeter 1.0-1\n");
    EXPECT_EQ(program->interrupt(10), 1) << program->diagnostics();

    // The script ends with its requests.
    ::close(toBrowser);
    toBrowser = -1;
    EXPECT_EQ(browser->readLine(60), "");
    EXPECT_EQ(browser->stop(SIGTERM), 0);
}

// What the walk showed of one language: its lines ("LOCALE name: value") and its pages as the
// browser held them.
void WebWizardInLanguage::shownAndAsked(const Language& l, const std::string& out, const std::string& shots) {
    const TextMap texts = Messages::messages_rep(std::string(l.locale) + ".UTF-8").map;
    const auto text = [&texts](const char* key) { return texts.at(key); };
    const auto seen = [&](const std::string& name) { return observed(out, std::string(l.locale) + " " + name); };

    // Login: the list shows the language (from the start, or once chosen) and keeps it after a
    // wrong password, whose box is in the language.
    EXPECT_EQ(seen("language shown"), l.locale);
    EXPECT_EQ(seen("language name"), l.listed);
    EXPECT_EQ(seen("login heading"), text("web_intro1") + " " + text("web_intro2"));
    EXPECT_EQ(seen("login button"), text("web_submit_user"));
    EXPECT_EQ(seen("wrong password box"), text("web_bad_login"));
    EXPECT_EQ(seen("language after the wrong password"), l.locale);

    EXPECT_EQ(seen("summary heading"), text("web_short_intro"));
    EXPECT_EQ(seen("summary row"), "Vantrell Example " + text("web_product_not_installed"));
    EXPECT_EQ(seen("install link"), text("web_ins_upg_product"));

    // Each cancel question in the language, its lines as stored; answered no, the page stays.
    const struct {
        const char* dialog;
        const char* key;
        const char* after;
        const char* page;
    } questions[] = {
        {"iup dialog", "web_iup_cancel_confirm", "iup after no", "/iup.html"},
        {"components dialog", "web_iup_cancel_confirm", "components after no", "/select_components.html"},
        {"settings dialog", "web_install_cancel_confirm", "settings after no", "/cp.html"},
        {"add dialog", "web_ac_cancel_confirm", "add after no", "/add_components.html"},
    };
    for (const auto& q : questions) {
        SCOPED_TRACE(q.dialog);
        const std::string dialog = seen(q.dialog);
        EXPECT_EQ(dialog, oneLine(webtexts::dialogText(text(q.key))));
        EXPECT_EQ(std::count(dialog.begin(), dialog.end(), '\\'), 1) << "one line break, no backslash shown";
        EXPECT_EQ(seen(q.after), q.page);
    }
    EXPECT_EQ(seen("add dialog"), oneLine(l.addQuestion));

    // The group "extras" counts the greeting page of the typical installation out of two.
    EXPECT_EQ(seen("counter"), counter(l, 1, 2));
    EXPECT_EQ(seen("counters"), "numbering_vexample_extras=" + counter(l, 1, 2)) << "the one group";
    EXPECT_EQ(seen("counter unchecked"), counter(l, 0, 2));
    EXPECT_EQ(seen("counter checked again"), counter(l, 1, 2));
    // The add-components page lists only what is not installed yet: the tools, not chosen.
    EXPECT_EQ(seen("add counter"), counter(l, 0, 1));

    EXPECT_EQ(seen("warning box"), text("web_bad_param_values"));
    EXPECT_EQ(seen("msg_success"), "block");
    EXPECT_EQ(seen("error_note"), "none");
    // The finished progress page, shown in each language though the installation ran in one.
    EXPECT_EQ(seen("progress caption"), asShown(text("web_progress_caption")));
    EXPECT_EQ(seen("progress row"), "Vantrell Example " + text("web_progress_install") + " v. 1.0");
    EXPECT_EQ(seen("progress state"), text("web_progress_installed"));
    EXPECT_EQ(seen("progress state"), l.installed);
    EXPECT_EQ(seen("inactivity note"), asShown(text("web_progress_inactivity")));
    EXPECT_EQ(seen("installed row"), "Vantrell Example v. 1.0");
    EXPECT_EQ(seen("add link"), text("web_add_components"));
    // Accepted, the question leads back to the summary, the component still to add.
    EXPECT_EQ(seen("add after yes"), "/summary.html");
    EXPECT_EQ(seen("add link after yes"), "shown");
    EXPECT_EQ(seen("severe"), "[]");

    // Every page as the browser held it.
    for (const char* name : {"login", "bad-login", "summary", "iup", "select-components", "cp", "install-progress",
                             "summary-installed", "add-components"})
        expectLanguageOnly(shots, name, texts);
}

// The summary's warning for a system for which the source has no product: its name (with
// markup, shown as text) inside the language's sentence, the link to the preferences working.
// (The engine reports a source out of reach as an error of its own, so the summary's warning
// for an unreachable update server does not show in the real program.)
class WebWizardWarningsInLanguage : public ::testing::TestWithParam<Language>, protected LanguageRuns {
protected:
    void SetUp() override {
        testutil::requireLocales({std::string(GetParam().locale) + ".utf8"});
        ASSERT_FALSE(HasFatalFailure());
        prepare();
        ASSERT_FALSE(HasFatalFailure());
        shots = shotsOf(GetParam());
    }

    std::string shots;
};

TEST_P(WebWizardWarningsInLanguage, SummaryWarnsInTheLanguage) {
    const Language& l = GetParam();
    const TextMap texts = Messages::messages_rep(std::string(l.locale) + ".UTF-8").map;
    const Warnings* row = nullptr;
    for (const Warnings& w : warnings)
        if (std::string(w.locale) == l.locale) row = &w;
    ASSERT_TRUE(row);
    // A vendor the example has no build for.
    testutil::writeFile("/etc/lsb-release", "DISTRIB_ID=<b>Deb</b>\nDISTRIB_RELEASE=12\n");
    struct utsname system;
    ASSERT_EQ(::uname(&system), 0);
    std::string noProducts = row->noProducts;
    noProducts.replace(noProducts.find("%s"), 2, std::string("<b>Deb</b> Linux 12 ") + system.machine);

    struct Link {
        std::string text, href;
        // The page the browser shows once it is clicked (" (warning)" with the warning box).
        std::string leadsTo;
    };
    const struct {
        const char* name;
        std::string source;
        std::string box;
        std::vector<Link> links;
    } cases[] = {
        {"no-products", host.sourceUrl(), noProducts, {{row->otherSource, "preferences.html", "/preferences.html"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<WizardProgram> program = startProgram(l, c.source);
        ASSERT_TRUE(program);
        const testutil::RunResult r = webwizard::runBrowserScript(
            "wizard_language.py",
            {address, host.password, shots, l.locale, l.fromList ? "list" : "start", "--summary", c.name});
        const std::string& out = r.out;
        ASSERT_EQ(r.status, 0) << out << r.err << program->diagnostics();
        EXPECT_EQ(observed(out, "language shown"), l.locale);
        EXPECT_EQ(observed(out, "box"), c.box);
        std::string links;
        for (const Link& link : c.links) {
            links += (links.empty() ? "" : " | ") + link.text + " -> " + link.href;
            EXPECT_EQ(observed(out, "followed " + link.text), link.leadsTo);
        }
        EXPECT_EQ(observed(out, "links"), links);
        EXPECT_EQ(observed(out, "severe"), "[]");
        expectLanguageOnly(shots, c.name, texts);
        EXPECT_EQ(program->interrupt(10), 1) << program->diagnostics();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, WebWizardWarningsInLanguage, ::testing::ValuesIn(warnedLanguages()),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Languages, WebWizardInLanguage, ::testing::ValuesIn(groups),
                         [](const ::testing::TestParamInfo<LanguageGroup>& info) { return std::string(info.param.name); });

}  // namespace webwizardinlanguagesandboxtest
