// The web wizard of the real program while a product demands a newer installer, in a
// translated language: the summary page in headless Chromium says that the newer installer is
// being fetched, with the reload link where the language's sentence puts it, then that it was
// updated, and the program restarts as the fetched installer; a fetched file with the wrong
// sum is reported instead, by the engine in the language chosen at the login, and the program
// stays.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/TestUtil.h"
#include "support/UpdateSource.h"
#include "webui/WebWizardHarness.h"

namespace {

using webwizard::contains;
using webwizard::WizardProgram;

const std::string address = "https://127.0.0.1:8447";
const std::string record = "/tmp/fake-installer.record";

// A line "name: value" of the browser script's output.
std::string observed(const std::string& out, const std::string& name) {
    const std::string key = name + ": ";
    for (const std::string& line : testutil::splitLines(out))
        if (line.compare(0, key.size(), key) == 0) return line.substr(key.size());
    return "(no \"" + name + "\" line)";
}

// Without the locale the program quietly speaks English: that fails the test, not passes it.
void requireLocale(const std::string& name) {
    const testutil::RunResult r = testutil::run({"/usr/bin/locale", "-a"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> names = testutil::splitLines(r.out);
    ASSERT_TRUE(std::find(names.begin(), names.end(), name) != names.end())
        << "the locale " << name << " is missing: scripts/install-deps generates it";
}

struct Case {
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

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The engine reports a failed fetch: with the language chosen at the login, the engine speaks it
// too.
const Case cases[] = {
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

class WebWizardSelfUpgrade : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        requireLocale(std::string(GetParam().locale) + ".utf8");
        ASSERT_FALSE(HasFatalFailure());
        if (GetParam().wrongSum)
            testutil::mustRun("for f in " + source.path() +
                              "/Corvane_Installer/*.md5sum; do echo 00000000000000000000000000000000 >$f; done");
        ASSERT_FALSE(HasFatalFailure());
        host.prepare(source.path(), "tarnix/debian12/apt/key.gpg");
        ASSERT_FALSE(HasFatalFailure());
        testutil::mustRun("rm -f " + record);
        shots = webwizard::artifactsDirectory(std::string("web-wizard-self-upgrade-") + GetParam().name);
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

    // A copy of the update source (the wrong sums are written into it): its list
    // products-web-upgrade.inf3 holds nextfix, whose only build demands installer 3.9.1 and is
    // read as soon as the summary lists the releases.
    testutil::UpdateSourceCopy source;
    webwizard::WizardHost host;
    testutil::TempDir target;
    testutil::TempDir start;
    std::string shots;
};

TEST_P(WebWizardSelfUpgrade, SummarySaysItInTheLanguage) {
    const Case& c = GetParam();
    std::map<std::string, std::string> env = host.pamEnvironment();
    // The fetched installer is tests/updates/prog_fake_installer_a: it tells this version and,
    // started, records its arguments.
    env["FAKE_INSTALLER_VERSION"] = "3.9.1";
    env["FAKE_INSTALLER_RECORD"] = record;
    if (!c.fromList) env["LANG"] = std::string(c.locale) + ".UTF-8";
    WizardProgram program({"--web-interface", "--with-ssl", "--disable-browser", "--source",
                           host.server->url("products-web-upgrade.inf3"), "--target", target.path()},
                          env, start.path());
    const std::string shown = program.waitForAddress(60);
    ASSERT_TRUE(contains(shown, ":8447/")) << program.diagnostics();

    const testutil::RunResult r =
        webwizard::runBrowserScript("self_upgrade.py", {address, host.password, shots, c.locale,
                                                        c.fromList ? "list" : "start", c.wrongSum ? "failed" : "ready"});
    const std::string& out = r.out;
    ASSERT_EQ(r.status, 0) << out << r.err << program.diagnostics();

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
        EXPECT_EQ(program.interrupt(10), 1) << program.diagnostics();
        EXPECT_NE(::access(record.c_str(), F_OK), 0) << "the fetched installer ran";
        return;
    }
    EXPECT_EQ(observed(out, "ready heading"), c.end);
    EXPECT_EQ(observed(out, "ready note"), c.note);
    // The program gives way to the fetched installer, in web mode again.
    EXPECT_EQ(ending(program, 30), 0) << program.diagnostics();
    const std::string started = testutil::readFile(record);
    EXPECT_TRUE(contains(started, "--set-user-interaction-mode\nwebUI\n")) << started;
    EXPECT_TRUE(contains(started, "\nmark A\n")) << started;
}

INSTANTIATE_TEST_SUITE_P(Languages, WebWizardSelfUpgrade, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
