// Notices of the web wizard that a translated language words around a value, in the real
// program over a copy of the update source, driven by headless Chromium
// (tests/webui/browser/notices.py):
// - a product demanding a newer installer: the summary says that the newer installer is being
//   fetched, with the reload link where the language's sentence puts it, then that it was
//   updated, and the program restarts as the fetched installer; a fetched file with the wrong
//   sum is reported instead, by the engine in the language chosen at the login, and the
//   program stays;
// - two products of which one works better with another version of the other: the product
//   selection page names both versions inside the language's sentence.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/Messages.h"
#include "support/TestUtil.h"
#include "support/UpdateSource.h"
#include "webui/WebWizardHarness.h"

namespace {

using webwizard::address;
using webwizard::allObserved;
using webwizard::contains;
using webwizard::observed;
using webwizard::WizardProgram;

const std::string record = "/tmp/fake-installer.record";

// One program start over a copy of the update source (changed first by the test), in the
// language `locale` from its start (LANG) unless the browser chooses it from the login list.
class NoticesInLanguage {
protected:
    // Fatal test failure when a step fails.
    void prepare(const std::string& locale, const std::string& shotsName) {
        testutil::requireLocales({locale + ".utf8"});
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        host.prepare(source.path(), "tarnix/debian12/apt/key.gpg");
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        shots = webwizard::artifactsDirectory("web-wizard-notices-" + shotsName);
    }

    std::unique_ptr<WizardProgram> start(const std::string& list, const std::string& locale, bool fromList,
                                         std::map<std::string, std::string> env) {
        if (!fromList) env["LANG"] = locale + ".UTF-8";
        std::unique_ptr<WizardProgram> program(new WizardProgram(
            {"--web-interface", "--with-ssl", "--disable-browser", "--source", host.server->url(list), "--target",
             target.path()},
            env, directory.path()));
        // The program announces its address in the language it starts with.
        const std::string shown = program->waitForAddress(
            60, webwizard::announcement(Messages::messages_rep(fromList ? "C" : locale + ".UTF-8").map));
        EXPECT_TRUE(contains(shown, ":8447/")) << program->diagnostics();
        return program;
    }

    // The browser script in `mode`: a test failure when it fails (callers stop on HasFailure()).
    testutil::RunResult browse(const std::string& mode, const std::string& locale, bool fromList,
                               const std::vector<std::string>& more, WizardProgram& program) {
        std::vector<std::string> args{mode, address, host.password, shots, locale, fromList ? "list" : "start"};
        args.insert(args.end(), more.begin(), more.end());
        const testutil::RunResult r = webwizard::runBrowserScript("notices.py", args);
        EXPECT_EQ(r.status, 0) << r.out << r.err << program.diagnostics();
        return r;
    }

    testutil::UpdateSourceCopy source;
    webwizard::WizardHost host;
    testutil::TempDir target;
    testutil::TempDir directory;
    std::string shots;
};

// --- a newer installer demanded

struct UpgradeCase {
    const char* name;
    const char* locale;
    // Chosen in the login page's list; otherwise the program starts under LANG=<locale>.UTF-8.
    bool fromList;
    // The source's sums of the newer installer are wrong.
    bool wrongSum;
    const char* fetching;
    // The note under the heading, as the browser holds its markup.
    const char* note;
    // The heading once updated; with a wrong sum, the beginning of the error box (its line feeds
    // as backslash and "n") and a part further on that names the fetched file.
    const char* end;
    const char* mismatch;
};

void PrintTo(const UpgradeCase& c, std::ostream* out) { *out << c.name; }

// With the language chosen at the login, the engine speaks it too: it words the failed fetch.
const UpgradeCase upgradeCases[] = {
    {"Japanese", "ja_JP", false, false, "新しいバージョンの Corvane 製品インストーラをダウンロードしています...",
     "このページはまもなく自動的に再表示されます。<br>再表示されない場合は、この<a href=\"/\">リンク</a>をクリックして下さい.",
     "Corvane 製品インストーラを更新しました", ""},
    {"RussianWrongSum", "ru_RU", true, true, "Загрузка новой версии Corvane Products Installer...",
     "Эта страница автоматически обновится через некоторое время. <br>Если у вас возникли какие-либо сложности, "
     "воспользуйтесь этой <a href=\"/\">ссылкой</a>.",
     "Невозможно получить последнюю версию Corvane Products Installer: Требуемая версия '3.9.1' не найдена на "
     "сервере.\\nВозможно, это вызвано ошибкой конфигурации на сайте загрузки.",
     "Контрольная сумма MD5 файла /var/cache/corvane_installer/corvane_installer_"},
};

class WebWizardSelfUpgrade : public NoticesInLanguage, public ::testing::TestWithParam<UpgradeCase> {
protected:
    void SetUp() override {
        if (GetParam().wrongSum)
            testutil::mustRun("for f in " + source.path() +
                              "/Corvane_Installer/*.md5sum; do echo 00000000000000000000000000000000 >$f; done");
        ASSERT_FALSE(HasFatalFailure());
        prepare(GetParam().locale, std::string("self-upgrade-") + GetParam().name);
        ASSERT_FALSE(HasFatalFailure());
        testutil::mustRun("rm -f " + record);
    }

    // Waits for the program's end (at most `seconds`): its exit status, or -1.
    static int ending(WizardProgram& program, int seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!program.ended()) {
            if (std::chrono::steady_clock::now() >= end) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return program.status;
    }
};

// The list products-web-upgrade.inf3 holds nextfix, whose only build demands installer 3.9.1
// and is read as soon as the summary lists the releases. The fetched installer is
// tests/updates/prog_fake_installer_a: it tells that version and, started, records its
// arguments.
TEST_P(WebWizardSelfUpgrade, SummarySaysItInTheLanguage) {
    const UpgradeCase& c = GetParam();
    std::unique_ptr<WizardProgram> program =
        start("products-web-upgrade.inf3", c.locale, c.fromList,
              {{"FAKE_INSTALLER_VERSION", "3.9.1"},
               {"FAKE_INSTALLER_RECORD", record},
               {"FAKE_INSTALLER_SHOW", "VN_WEB_UI_SESSION_ID"}});
    ASSERT_FALSE(HasFailure());
    const std::string out = browse("self-upgrade", c.locale, c.fromList, {c.wrongSum ? "failed" : "ready"}, *program).out;
    ASSERT_FALSE(HasFailure());

    EXPECT_EQ(observed(out, "language"), c.locale);
    EXPECT_EQ(observed(out, "first heading"), c.fetching);
    EXPECT_EQ(observed(out, "first note"), c.note);
    EXPECT_EQ(observed(out, "first refresh"), "5");
    EXPECT_EQ(observed(out, "severe"), "[]");

    if (c.wrongSum) {
        const std::string box = observed(out, "error box");
        EXPECT_EQ(box.rfind(c.end, 0), 0u) << box;
        EXPECT_TRUE(contains(box, c.mismatch)) << box;
        EXPECT_FALSE(contains(box, "_(non_localized)")) << box;
        EXPECT_EQ(observed(out, "failed note"), "None");
        // The program stays, on the failed fetch, until it is interrupted.
        EXPECT_EQ(program->interrupt(10), 1) << program->diagnostics();
        EXPECT_NE(::access(record.c_str(), F_OK), 0) << "the fetched installer ran";
        return;
    }
    EXPECT_EQ(observed(out, "ready heading"), c.end);
    EXPECT_EQ(observed(out, "ready note"), c.note);
    // The program gives way to the fetched installer, in web mode again.
    EXPECT_EQ(ending(*program, 30), 0) << program->diagnostics();
    const std::string started = testutil::readFile(record);
    EXPECT_TRUE(contains(started, "--set-user-interaction-mode\nwebUI\n")) << started;
    EXPECT_TRUE(contains(started, "\nmark A\n")) << started;
    // The login's session id, not the one the browser had before it, is handed on, so the
    // restarted web server takes the browser as logged in.
    EXPECT_TRUE(std::regex_match(observed(out, "session"), std::regex("[a-z]{24}"))) << out;
    EXPECT_TRUE(contains(started, "\nenv VN_WEB_UI_SESSION_ID=" + observed(out, "session") + "\n")) << started;
}

INSTANTIATE_TEST_SUITE_P(Languages, WebWizardSelfUpgrade, ::testing::ValuesIn(upgradeCases),
                         [](const ::testing::TestParamInfo<UpgradeCase>& info) { return std::string(info.param.name); });

// --- versions that would work better

struct BetterCase {
    const char* name;
    const char* locale;
    bool fromList;
    // The item of the notice, as the browser holds its markup.
    const char* item;
    // The whole notice as the browser shows its text.
    const char* notice;
};

void PrintTo(const BetterCase& c, std::ostream* out) { *out << c.name; }

const BetterCase betterCases[] = {
    // The better product and its version stand after "は", inside the sentence.
    {"Japanese", "ja_JP", true, "Tarnix v.10.1 は VEMDO v.4.1 があるとより良く動作します.<br>選択済み: VEMDO v.4.0",
     "選択した製品バージョンはうまく連携しません。以下のように製品バージョンを選択することをお勧めします:\\n"
     "Tarnix v.10.1 は VEMDO v.4.1 があるとより良く動作します.\\n選択済み: VEMDO v.4.0\\n"
     "他の製品バージョンを選択するか、［続行］をクリックして選択した製品バージョンで続行して下さい"},
    // "Продолжить" names the button in double quotes.
    {"Russian", "ru_RU", false, "Tarnix v.10.1 лучше работает с VEMDO v.4.1.<br>Вы выбрали: VEMDO v.4.0",
     "Выбранные версии продуктов плохо работают вместе. Рекомендуется выбрать следующие версии продуктов:\\n"
     "Tarnix v.10.1 лучше работает с VEMDO v.4.1.\\nВы выбрали: VEMDO v.4.0\\n"
     "Выберите другие версии продуктов или нажмите кнопку \"Продолжить\", чтобы перейти к установке выбранных версий."},
};

class WebWizardBetterVersions : public NoticesInLanguage, public ::testing::TestWithParam<BetterCase> {
protected:
    void SetUp() override {
        // The list with VEMDO no longer excluding Tarnix: Tarnix 10.1 works best with VEMDO 4.1.
        const std::string list = source / "products.inf3";
        std::string text = testutil::readFile(list);
        const std::string exclusion = "\n        <incompatible_with prod_id=\"tarnix\"/>";
        const size_t at = text.find(exclusion);
        ASSERT_NE(at, std::string::npos) << text;
        testutil::writeFile(list, text.erase(at, exclusion.size()));
        prepare(GetParam().locale, std::string("better-versions-") + GetParam().name);
    }
};

TEST_P(WebWizardBetterVersions, ProductSelectionNamesBothVersions) {
    const BetterCase& c = GetParam();
    std::unique_ptr<WizardProgram> program = start("products.inf3", c.locale, c.fromList, {});
    ASSERT_FALSE(HasFailure());
    const std::string out = browse("better-versions", c.locale, c.fromList,
                                   {"tarnix=tarnix-10.1", "vemdo=vemdo-4.0"}, *program)
                                .out;
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(observed(out, "language"), c.locale);
    EXPECT_EQ(allObserved(out, "item"), std::string(c.item) + "\n");
    EXPECT_EQ(observed(out, "notice"), c.notice);
    EXPECT_EQ(observed(out, "severe"), "[]");
    EXPECT_EQ(program->interrupt(10), 1) << program->diagnostics();
}

INSTANTIATE_TEST_SUITE_P(Languages, WebWizardBetterVersions, ::testing::ValuesIn(betterCases),
                         [](const ::testing::TestParamInfo<BetterCase>& info) { return std::string(info.param.name); });

}  // namespace
