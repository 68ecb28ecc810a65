// Console pages under the Japanese catalogue with scripted input: values that a Japanese
// sentence places inside itself show there once, English pages keep their joins, and the
// answers stay the English words. Sandbox: the components page reads the shared progress
// record of its loaded tree.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "wizard/DlgProxy.h"
#include "wizard/DlgStrongYesNo.h"
#include "wizard/ScriptedConsole.h"
#include "wizard/TextDlgComponents.h"
#include "wizard/TextDlgDiskSpace.h"
#include "wizard/TextDlgMaker.h"
#include "wizard/TextDlgPackages.h"
#include "wizard/WizardTree.h"

namespace {

using testutil::ScriptedConsole;

class JapanesePages : public testutil::ConsoleTest {};

std::string shown(Dialog& page, const std::string& input) {
    const testutil::PageOutcome o = testutil::runPage(page, input);
    EXPECT_EQ(o.error, "");
    return o.out;
}

// Lines of real pages, under Japanese and under English. Each Japanese line names its value
// once; each English line is byte for byte the join of the English texts.
TEST_F(JapanesePages, ValuesStandInsideTheSentences) {
    struct Row {
        const char* label;
        std::function<std::string()> page;
        std::string japanese;
        std::string english;
    };
    std::unique_ptr<DlgMaker> maker = createTextDlgMaker();
    const std::vector<Row> rows = {
        {"proxy user",
         [&] {
             std::unique_ptr<DlgProxy> page = maker->createProxy({"proxy.example", 8080, "bob", "pw"});
             return shown(*page, "\n");
         },
         " ホストでプロキシを使用する: ポート proxy.example:8080\n プロキシで認証する（ユーザ bob）\n",
         " Use proxy at host:port proxy.example:8080\n Authenticate at proxy as user bob\n"},
        {"three counts",
         [] {
             TextDlgPackages page({}, nullptr, false);
             page.newCount = 2;
             page.upgradeCount = 1;
             page.removeCount = 4;
             ScriptedConsole console("");
             page.show();
             return console.output();
         },
         "製品を正しく動作させるには、システムに見つからなかった 2 個の\nパッケージが必要です。\n\n"
         "製品をインストールするには、1 個のパッケージを\nアップグレードする必要があります。\n\n"
         "4 パッケージはインストールされていますが削除されます。\n\n",
         "There are 2 packages required for the product to function properly, which\n"
         "were not found in your system.\n\n"
         "There are 1 packages that need to be upgraded\nin order to install the product.\n\n"
         "There are 4 packages that are installed, but will be removed.\n\n"},
        {"download directory",
         [] {
             TextDlgDiskSpace page("/var/cache/vantrell", 1);
             ScriptedConsole console("");
             page.show();
             return console.output();
         },
         "\n製品と OS パッケージがダウンロードされてディレクトリに保存されます: 「/var/cache/vantrell」\n\n",
         "\nProduct and operating system packages will be downloaded and saved to the \n"
         "directory '/var/cache/vantrell'.\n\n"},
    };
    for (const char* locale : {"ja_JP", "en_US"}) {
        Messages::setLocale(locale);
        const bool japanese = locale == std::string("ja_JP");
        for (const Row& row : rows) {
            const std::string out = row.page();
            const std::string& wanted = japanese ? row.japanese : row.english;
            EXPECT_NE(out.find(wanted), std::string::npos) << locale << " " << row.label << ":\n" << out;
            // Nothing of the English join leaks into the Japanese page, and no stray quote.
            if (japanese) {
                EXPECT_EQ(out.find('\''), std::string::npos) << row.label << ":\n" << out;
            }
        }
    }
}

// "Yes" is the only yes; the listed no-words and an empty line are no; the Japanese words for
// yes and no are neither, and bring the refusal and the question again.
TEST_F(JapanesePages, StrongQuestionTakesTheEnglishWords) {
    Messages::setLocale("ja_JP");
    const std::string question = "\n本当に続行しますか?\n";
    const std::string ask = "Yes または No のいずれかを入力して下さい:\n [N]: ";
    const std::string again = "一覧にある文字のいずれかを入力して下さい。\n";
    const std::vector<testutil::PageRow> rows = {
        {"Yes", "Yes\n", PageResult::yes, question + ask},
        {"No", "No\n", PageResult::no, question + ask},
        {"no", "no\n", PageResult::no, question + ask},
        {"N", "N\n", PageResult::no, question + ask},
        {"n", "n\n", PageResult::no, question + ask},
        {"empty is N", "\n", PageResult::no, question + ask},
        {"the Japanese yes is refused", "はい\nYes\n", PageResult::yes, question + ask + again + ask},
        {"the Japanese no is refused", "いいえ\nNo\n", PageResult::no, question + ask + again + ask},
    };
    std::unique_ptr<DlgMaker> maker = createTextDlgMaker();
    testutil::checkPageRows([&] { return maker->createStrongYesNo("本当に続行しますか?"); }, rows);
}

class JapaneseComponentsPage : public wizardtest::WizardTreeTest {};

// The list of one product names it in front of the Japanese header; letters stay English.
TEST_F(JapaneseComponentsPage, ProductNameStandsBeforeTheHeader) {
    load();
    Messages::setLocale("ja_JP");
    TextDlgComponents page(&tree(), catalogue.get());
    page.productIds = {"beta"};
    const testutil::PageOutcome o = testutil::runPage(page, "A\nN\n");
    EXPECT_EQ(o.result, PageResult::next) << o.error;
    EXPECT_NE(o.out.find("\nBeta Mail のメインコンポーネント一覧\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("2 個のコンポーネントを 3 個の中から選択しました"), std::string::npos) << o.out;
}

}  // namespace
