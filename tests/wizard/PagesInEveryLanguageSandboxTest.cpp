// Every console page in every language on the smallest terminal (80 columns), with scripted
// input that reaches its questions, refusals and notices: no line of what a page shows is wider
// than the terminal, and every word of the catalogue texts it shows stands whole on one line
// (Japanese and Chinese, which write no blanks between words, may end a line between two wide
// characters). Columns are counted as the terminal counts them. Sandbox: the pages over a
// component tree read the shared progress record of their loaded tree.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "common/error.h"
#include "settings/Downloader.h"
#include "settings/SourceUrl.h"
#include "support/TerminalText.h"
#include "wizard/DlgDiskSpace.h"
#include "wizard/DlgFreeBSDPorts.h"
#include "wizard/DlgHello.h"
#include "wizard/DlgInstTypes.h"
#include "wizard/DlgMessage.h"
#include "wizard/DlgOptions.h"
#include "wizard/DlgPrompt.h"
#include "wizard/DlgProxy.h"
#include "wizard/DlgReleases.h"
#include "wizard/DlgSource.h"
#include "wizard/DlgStrongYesNo.h"
#include "wizard/DlgYesNo.h"
#include "wizard/ScriptedConsole.h"
#include "wizard/TextDlgComponents.h"
#include "wizard/TextDlgInstTypes.h"
#include "wizard/TextDlgMaker.h"
#include "wizard/TextDlgOptions.h"
#include "wizard/TextDlgPackages.h"
#include "wizard/WizardTree.h"

// Named, not anonymous: the test files of a folder may be compiled as one unit.
namespace pagesineverylanguage {

const char* const locales[] = {"en_US", "de_DE", "fr_FR", "es_ES", "it_IT",
                               "nl_NL", "ru_RU", "ja_JP", "zh_CN", "zh_TW"};
const size_t terminalWidth = 80;

// The words of a catalogue text: what stands between blanks, line ends and the places of its
// values.
std::vector<std::string> words(const std::string& text) {
    const std::string plain = std::regex_replace(text, std::regex("%([0-9]+%|[sd])"), " ");
    std::vector<std::string> out;
    std::string word;
    for (const char c : plain + " ") {
        if (c == ' ' || c == '\n') {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return out;
}

// One page, its input, and the message keys whose texts it shows.
struct PageRow {
    const char* name;
    std::function<std::unique_ptr<Dialog>()> make;
    std::string input;
    std::vector<const char*> keys;
};

// Each row in each language: every line of the page within the terminal, every word of its
// texts whole.
void checkEveryLanguage(const std::vector<PageRow>& rows) {
    for (const char* locale : locales) {
        Messages::setLocale(locale);
        for (const PageRow& row : rows) {
            SCOPED_TRACE(std::string(locale) + " " + row.name);
            const std::unique_ptr<Dialog> page = row.make();
            testutil::PageOutcome o;
            {
                // Each answer's line end on the screen, as a terminal echoes it.
                testutil::ScriptedConsole console(row.input, true);
                try {
                    o.result = page->run();
                } catch (const error& e) {
                    o.error = e.text();
                }
                o.out = console.output();
            }
            EXPECT_EQ(o.error, "") << o.out;
            EXPECT_EQ(testutil::linesWiderThan(o.out, terminalWidth), "") << o.out;
            const std::string whole = testutil::joinedAcrossBreaks(o.out);
            for (const char* key : row.keys)
                for (const std::string& word : words(Messages::getMessage(key)))
                    EXPECT_NE(whole.find(word), std::string::npos) << key << ": \"" << word << "\" cut\n" << o.out;
        }
    }
    Messages::setLocale("en_US");
}

class PagesInEveryLanguage : public wizardtest::WizardTreeTest {
protected:
    std::unique_ptr<DlgMaker> maker = createTextDlgMaker();
};

// The pages that need nothing loaded: the first three pages of the wizard, its questions and
// notices, the disk space, packages and FreeBSD ports pages.
TEST_F(PagesInEveryLanguage, TheSimplePagesFitTheTerminalWithTheirWordsWhole) {
    const std::vector<PageRow> rows = {
        {"welcome", [&] { return std::unique_ptr<Dialog>(maker->createHello()); }, "x\n\nnext\nq\n",
         {"hello_page_hdr", "hello_page_body1", "hello_page_body2", "hello_page_body3", "hello_page_bottom",
          "wizard_listed_only", "message_press_enter", "wizard_invalid_input"}},
        {"source",
         [&] {
             return std::unique_ptr<Dialog>(
                 maker->createSource(SourceUrl("http://updates.example/products.inf3"), "/var/cache/vantrell"));
         },
         "S\n4\n1\n/nonexistent-source\n\nS\n3\n\nT\n/tmp/target\nN\n",
         {"source_page_hdr", "source_page_body", "wizard_current_settings", "source_from_network",
          "source_from_local", "source_from_tarnix", "source_target_dir", "source_page_bottom",
          "source_select_source", "wizard_listed_only", "source_enter_path", "wizard_no_such_file",
          "source_enter_url", "source_enter_target"}},
        {"proxy",
         [&] {
             Downloader::Proxy proxy;
             proxy.host = "proxy.example";
             proxy.port = 8080;
             return std::unique_ptr<Dialog>(maker->createProxy(proxy));
         },
         "S\nproxy.example\n99999\n8080\nA\nbob\na\nb\npw\npw\nS\n\nN\n",
         {"proxy_page_hdr", "proxy_page_body", "wizard_current_settings", "proxy_proxy_host", "proxy_no_auth",
          "proxy_auth", "proxy_page_bottom",
          "proxy_enter_host", "proxy_enter_port", "proxy_bad_port", "proxy_enter_username", "proxy_enter_password",
          "retype_password", "err_passwds_missmatch", "proxy_no_proxy"}},
        {"yes or no", [&] { return std::unique_ptr<Dialog>(maker->createYesNo(Messages::getMessage("install_again"))); },
         "x\n\ny\n", {"install_again", "yesno_bottom", "wizard_listed_only", "message_press_enter"}},
        {"strong yes or no",
         [&] { return std::unique_ptr<Dialog>(maker->createStrongYesNo(Messages::getMessage("hostname_check_failed"))); },
         "Ja\nNo\n", {"hostname_check_failed", "strong_yesno_bottom", "wizard_listed_only"}},
        {"notice",
         [&] { return std::unique_ptr<Dialog>(maker->createMessage(Messages::getMessage("releases_no_selected"))); },
         "\n", {"releases_no_selected", "message_press_enter"}},
        {"question",
         [&] {
             return std::unique_ptr<Dialog>(maker->createPrompt(Messages::getMessage("ports_enter_cvs_host"), "x"));
         },
         "\n", {"ports_enter_cvs_host"}},
        {"disk space", [&] { return std::unique_ptr<Dialog>(maker->createDiskSpace("/tmp", 1024)); }, "x\n\nQ\n",
         {"diskspace_page_hdr", "diskspace_page_body2", "diskspace_page_body3", "diskspace_page_bottom",
          "wizard_listed_only"}},
        {"packages, counts of several",
         [&] {
             std::unique_ptr<TextDlgPackages> page(new TextDlgPackages({}, nullptr, true));
             page->newCount = 2;
             page->upgradeCount = 3;
             page->removeCount = 4;
             return std::unique_ptr<Dialog>(std::move(page));
         },
         "Q\n",
         {"packages_page_hdr", "packages_page_body1", "packages_page_body2", "packages_page_body3",
          "packages_page_body4", "packages_page_body5", "packages_page_body6", "packages_install_kernel",
          "packages_page_bottom"}},
        {"packages, one of each",
         [&] {
             std::unique_ptr<TextDlgPackages> page(new TextDlgPackages({}, nullptr, false));
             page->newCount = page->upgradeCount = page->removeCount = 1;
             return std::unique_ptr<Dialog>(std::move(page));
         },
         "Q\n",
         {"packages_page_one_new", "packages_page_one_upgraded", "packages_page_one_removed", "packages_page_bottom"}},
        {"FreeBSD ports",
         [&] {
             return std::unique_ptr<Dialog>(
                 maker->createFreeBSDPorts("ftp://ports.example/ports.tar.gz", "/usr/ports", "", ""));
         },
         "M\n\"\n\nX\n\nQ\n",
         {"ports_page_hdr", "ports_page_body1", "ports_page_body15", "ports_page_body2", "ports_default_sites",
          "ports_page_body3", "ports_donot_update", "ports_page_bottom1", "ports_page_bottom2", "ports_page_bottom3",
          "ports_enter_urls_sep_by_spaces", "wizard_invalid_input", "wizard_listed_only"}},
    };
    checkEveryLanguage(rows);
}

// The pages over the catalogue and the component tree of tests/fixtures/wizard/components.
TEST_F(PagesInEveryLanguage, ThePagesOfTheTreeFitTheTerminalWithTheirWordsWhole) {
    load();
    const std::vector<PageRow> rows = {
        {"releases", [&] { return std::unique_ptr<Dialog>(maker->createReleases(catalogue.get(), &debs->repo)); },
         "99\n\nx\n\nQ\n",
         {"releases_page_hdr", "releases_page_body", "releases_page_bottom", "wizard_no_item_num",
          "wizard_listed_only"}},
        {"installation types", [&] { return std::unique_ptr<Dialog>(maker->createInstTypes(0, &tree())); },
         "x\n\nQ\n", {"insttypes_page_hdr", "insttypes_page_body", "insttypes_page_bottom", "wizard_listed_only"}},
        {"components",
         [&] {
             std::unique_ptr<TextDlgComponents> page(new TextDlgComponents(&tree(), catalogue.get()));
             page->productIds = {"alpha", "beta"};
             return std::unique_ptr<Dialog>(std::move(page));
         },
         "x\n\n12\nx\n\nL\nQ\n",
         {"components_page_hdr", "components_page_body1", "components_page_bottom_head_main",
          "components_page_bottom_toggle_groups", "components_page_bottom_bottom_main", "components_page_body3",
          "components_page_bottom_head_group", "components_page_bottom_bottom_group", "wizard_listed_only"}},
        {"component settings", [&] { return std::unique_ptr<Dialog>(maker->createOptions(&params(), nullptr)); },
         "x\n\nQ\n", {"options_page_hdr", "options_page_body1", "wizard_listed_only"}},
    };
    checkEveryLanguage(rows);
}

}  // namespace pagesineverylanguage
