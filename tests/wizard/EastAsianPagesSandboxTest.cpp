// Console pages under the Japanese, simplified and traditional Chinese catalogues with scripted
// input: each value stands where its sentence names it (Japanese) or runs straight into its text
// (Chinese), English pages keep their joins, and the answers stay the English letters and words.
// One table of languages serves every check. Sandbox: the components page reads the shared
// progress record of its loaded tree.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "wizard/DlgProxy.h"
#include "wizard/DlgStrongYesNo.h"
#include "wizard/DlgYesNo.h"
#include "wizard/ScriptedConsole.h"
#include "wizard/TextDlgComponents.h"
#include "wizard/TextDlgDiskSpace.h"
#include "wizard/TextDlgMaker.h"
#include "wizard/TextDlgPackages.h"
#include "wizard/WizardTree.h"

namespace {

using testutil::ScriptedConsole;

struct Language {
    const char* locale;  // as the web chooses it
    // The pages of ValuesInTheirPlaces: proxy lines, package counts, download directory.
    std::string proxy, counts, download;
    bool apostropheFree;  // the language quotes the directory otherwise
    // The strong question: the question as the caller asks it, the prompt, the refusal, and the
    // answers the language adds to the common ones.
    std::string question, ask, again;
    std::vector<testutil::PageRow> strongRows;
    // The components page of one product: its list header, counter and prompt.
    std::string componentsHeader, counter, prompt;
};

std::vector<Language> languages() {
    const std::string jaQuestion = "\n本当に続行しますか?\n";
    const std::string jaAsk = "Yes または No のいずれかを入力して下さい:\n [N]: ";
    const std::string jaAgain = "一覧にある文字のいずれかを入力して下さい。\n";
    const std::string cnQuestion = "\n您要继续吗？\n", cnAsk = "请键入 Yes 或 No：\n [N]: ", cnAgain = "请键入列出的字符之一。\n";
    const std::string twQuestion = "\n您要繼續嗎？\n", twAsk = "請輸入 Yes 或 No：\n [N]: ", twAgain = "請輸入所列的其中一個字元。\n";
    return {
        {"ja_JP",
         " ホストでプロキシを使用する: ポート proxy.example:8080\n プロキシで認証する（ユーザ bob）\n",
         "製品を正しく動作させるには、システムに見つからなかった 2 個の\nパッケージが必要です。\n\n"
         "製品をインストールするには、1 個のパッケージを\nアップグレードする必要があります。\n\n"
         "4 パッケージはインストールされていますが削除されます。\n\n",
         // Wider than the terminal (91 columns): broken at the blank before the directory.
         "\n製品と OS パッケージがダウンロードされてディレクトリに保存されます:\n「/var/cache/vantrell」\n\n",
         true,
         "本当に続行しますか?",
         jaAsk,
         jaAgain,
         {{"no", "no\n", PageResult::no, jaQuestion + jaAsk},
          {"N", "N\n", PageResult::no, jaQuestion + jaAsk},
          {"n", "n\n", PageResult::no, jaQuestion + jaAsk},
          {"the Japanese yes is refused", "はい\nYes\n", PageResult::yes, jaQuestion + jaAsk + jaAgain + jaAsk},
          {"the Japanese no is refused", "いいえ\nNo\n", PageResult::no, jaQuestion + jaAsk + jaAgain + jaAsk}},
         "\nBeta Mail のメインコンポーネント一覧\n",
         "2 個のコンポーネントを 3 個の中から選択しました",
         ""},
        {"zh_CN",
         " 在主机:端口处使用代理proxy.example:8080\n 在代理服务器上进行验证，用户为 bob\n",
         "有2个程序包为产品正常运行所必需\n但未在您的系统中找到。\n\n"
         "有1个程序包需要升级\n才能安装产品。\n\n"
         "有4个程序包已安装，但将被删除。\n\n",
         "\n产品和操作系统程序包将被下载并保存到目录 '/var/cache/vantrell'.\n\n",
         false,
         "您要继续吗？",
         cnAsk,
         cnAgain,
         {{"the Chinese yes is refused", "是\nYes\n", PageResult::yes, cnQuestion + cnAsk + cnAgain + cnAsk},
          {"the Chinese no is refused", "否\nNo\n", PageResult::no, cnQuestion + cnAsk + cnAgain + cnAsk}},
         "\n主组件列表Beta Mail\n",
         "2/3组件已选",
         "键入所需操作的编号或字符[N]: "},
        {"zh_TW",
         " 在主機:連接埠處使用代理proxy.example:8080\n 在代理伺服器上進行驗證，使用者為 bob\n",
         "包括在2您的系統中無法找到但為確保產品功能\n正常所需的套裝程式。\n\n"
         "包括1個程式包需要升級\n才能安裝產品。\n\n"
         "包括4個程式包已安裝，但將被刪除。\n\n",
         "\n產品和作業系統套裝程式將被下載並儲存到目錄 '/var/cache/vantrell'.\n\n",
         false,
         "您要繼續嗎？",
         twAsk,
         twAgain,
         {{"the Chinese yes is refused", "是\nYes\n", PageResult::yes, twQuestion + twAsk + twAgain + twAsk},
          {"the Chinese no is refused", "否\nNo\n", PageResult::no, twQuestion + twAsk + twAgain + twAsk}},
         "\n主組件清單Beta Mail\n",
         "2/3組件已選",
         "鍵入所需操作的編號或字元[N]: "},
    };
}

class EastAsianPages : public testutil::ConsoleTest {};

std::string shown(Dialog& page, const std::string& input) {
    const testutil::PageOutcome o = testutil::runPage(page, input);
    EXPECT_EQ(o.error, "");
    return o.out;
}

// Lines of real pages, under each language and under English. Each translated line names its
// value once, where its sentence puts it; each English line is byte for byte the join of the
// English texts.
TEST_F(EastAsianPages, ValuesInTheirPlaces) {
    struct Page {
        const char* label;
        std::function<std::string()> show;
        std::string Language::*wanted;
        std::string english;
    };
    std::unique_ptr<DlgMaker> maker = createTextDlgMaker();
    const std::vector<Page> pages = {
        {"proxy host and user",
         [&] {
             std::unique_ptr<DlgProxy> page = maker->createProxy({"proxy.example", 8080, "bob", "pw"});
             return shown(*page, "\n");
         },
         &Language::proxy, " Use proxy at host:port proxy.example:8080\n Authenticate at proxy as user bob\n"},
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
         &Language::counts,
         "There are 2 packages required for the product to function properly, which\n"
         "were not found in your system.\n\n"
         // One package has a sentence of its own.
         "There is 1 package that needs to be upgraded in order to install the product.\n\n"
         "There are 4 packages that are installed, but will be removed.\n\n"},
        {"download directory",
         [] {
             TextDlgDiskSpace page("/var/cache/vantrell", 1);
             ScriptedConsole console("");
             page.show();
             return console.output();
         },
         &Language::download,
         "\nProduct and operating system packages will be downloaded and saved to the \n"
         "directory '/var/cache/vantrell'.\n\n"},
    };
    for (const Language& l : languages()) {
        Messages::setLocale(l.locale);
        for (const Page& page : pages) {
            const std::string out = page.show();
            EXPECT_NE(out.find(l.*page.wanted), std::string::npos) << l.locale << " " << page.label << ":\n" << out;
            // Nothing of the English join leaks into the page, and no stray quote.
            if (l.apostropheFree) {
                EXPECT_EQ(out.find('\''), std::string::npos) << l.locale << " " << page.label << ":\n" << out;
            }
        }
    }
    Messages::setLocale("en_US");
    for (const Page& page : pages) {
        const std::string out = page.show();
        EXPECT_NE(out.find(page.english), std::string::npos) << "en_US " << page.label << ":\n" << out;
    }
}

// "Yes" is the only yes; "No" and an empty line are no; the language's own words for yes and no
// are neither, and bring the refusal and the question again.
TEST_F(EastAsianPages, StrongQuestionTakesTheEnglishWords) {
    std::unique_ptr<DlgMaker> maker = createTextDlgMaker();
    for (const Language& l : languages()) {
        SCOPED_TRACE(l.locale);
        Messages::setLocale(l.locale);
        const std::string question = "\n" + l.question + "\n";
        std::vector<testutil::PageRow> rows = {
            {"Yes", "Yes\n", PageResult::yes, question + l.ask},
            {"No", "No\n", PageResult::no, question + l.ask},
            {"empty is N", "\n", PageResult::no, question + l.ask},
        };
        rows.insert(rows.end(), l.strongRows.begin(), l.strongRows.end());
        testutil::checkPageRows([&] { return maker->createStrongYesNo(l.question); }, rows);
    }
}

// --- The Chinese questions: the letters Y and N are the answers, the words only label them.

struct ChineseQuestion {
    const char* locale;
    std::string question, yesNo, listedOnly, invalidInput, upgrade;
};

const ChineseQuestion chineseQuestions[] = {
    {"zh_CN", "\n您要继续吗？\n\n", "Y) 是；  N) 否\n键入 Y 表示“是”，或 N 表示“否”：",
     "\n\n请键入列出的字符之一。\n（按下 Enter 继续） ",
     "若要选择或取消选择项目，请键入相应编号。\n若要执行操作，请键入相应字母。\n请键入编号或字母： \n",
     "\n您已安装此版Alpha 1.2.3产品。您想要升级此产品吗？\n\n"},
    {"zh_TW", "\n您要繼續嗎？\n\n", "Y) 是；  N) 否\n輸入 Y 表示“是”，或 N 表示“否”：",
     "\n\n請輸入所列的其中一個字元。\n（按下 Enter 繼續） ",
     "若要選擇或取消選擇項目，請輸入相應編號。\n若要執行操作，請輸入相應字母。\n請輸入編號或字母： \n",
     "\n您已安裝此版Alpha 1.2.3產品。您想要升級此產品嗎？\n\n"},
};

// The answer follows the full-width colon: Y or y is yes, N or n no; a Latin word is invalid
// input; the Chinese words and an empty line are no answer, and the question comes again.
TEST_F(EastAsianPages, ChineseQuestionTakesTheLetters) {
    std::unique_ptr<DlgMaker> maker = createTextDlgMaker();
    for (const ChineseQuestion& q : chineseQuestions) {
        SCOPED_TRACE(q.locale);
        Messages::setLocale(q.locale);
        const std::string page = q.question + q.yesNo;
        const std::vector<testutil::PageRow> rows = {
            {"Y", "Y\n", PageResult::yes, page},
            {"y", "y\n", PageResult::yes, page},
            {"N", "N\n", PageResult::no, page},
            {"n", "n\n", PageResult::no, page},
            {"a Latin word is invalid input, and the next line is read", "yes\nn\n", PageResult::no, page + q.invalidInput},
            {"the Chinese yes is no answer: the question again", "是\n\ny\n", PageResult::yes, page + q.listedOnly + page},
            {"the Chinese no is no answer", "否\n\nn\n", PageResult::no, page + q.listedOnly + page},
            {"an empty line is no answer", "\n\nN\n", PageResult::no, page + q.listedOnly + page},
        };
        testutil::checkPageRows([&] { return maker->createYesNo(Messages::getMessage("question_continue")); }, rows);
    }
}

// The release page's upgrade question stands on one line, the product and version inside it.
TEST_F(EastAsianPages, ChineseUpgradeQuestionOnOneLine) {
    std::unique_ptr<DlgMaker> maker = createTextDlgMaker();
    for (const ChineseQuestion& q : chineseQuestions) {
        Messages::setLocale(q.locale);
        // As the release page asks it.
        std::unique_ptr<DlgYesNo> page = maker->createYesNo(
            Messages::lineAround("releases_upgrade_request1", "Alpha 1.2.3", "releases_upgrade_request2"));
        ScriptedConsole console("y\n");
        EXPECT_EQ(page->run(), PageResult::yes) << q.locale;
        EXPECT_EQ(console.output(), q.upgrade + q.yesNo) << q.locale;
    }
}

class EastAsianComponentsPage : public wizardtest::WizardTreeTest {};

// The list of one product: the product's name where the header's sentence puts it, the counter
// in the language's form; the letters and the prompt's default stay.
TEST_F(EastAsianComponentsPage, ProductNameAndCounter) {
    for (const Language& l : languages()) {
        load();  // each language from the same selection
        Messages::setLocale(l.locale);
        TextDlgComponents page(&tree(), catalogue.get());
        page.productIds = {"beta"};
        const testutil::PageOutcome o = testutil::runPage(page, "A\nN\n");
        EXPECT_EQ(o.result, PageResult::next) << l.locale << " " << o.error;
        EXPECT_NE(o.out.find(l.componentsHeader), std::string::npos) << l.locale << "\n" << o.out;
        EXPECT_NE(o.out.find(l.counter), std::string::npos) << l.locale << "\n" << o.out;
        EXPECT_NE(o.out.find(l.prompt), std::string::npos) << l.locale << "\n" << o.out;
    }
}

}  // namespace
