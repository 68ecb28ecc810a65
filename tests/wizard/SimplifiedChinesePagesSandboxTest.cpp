// Console pages under the simplified Chinese catalogue with scripted input: each value runs
// straight into its text, English pages keep their joins, and the answers stay the English
// letters and words. Sandbox: the components page reads the shared progress record of its
// loaded tree.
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

class SimplifiedChinesePages : public testutil::ConsoleTest {};

std::string shown(Dialog& page, const std::string& input) {
    const testutil::PageOutcome o = testutil::runPage(page, input);
    EXPECT_EQ(o.error, "");
    return o.out;
}

// Lines of real pages, under simplified Chinese and under English: the value follows its text
// with nothing between, and the English line is byte for byte the join of the English texts.
TEST_F(SimplifiedChinesePages, ValuesFollowTheirTexts) {
    struct Row {
        const char* label;
        std::function<std::string()> page;
        std::string chinese;
        std::string english;
    };
    std::unique_ptr<DlgMaker> maker = createTextDlgMaker();
    const std::vector<Row> rows = {
        {"proxy host and user",
         [&] {
             std::unique_ptr<DlgProxy> page = maker->createProxy({"proxy.example", 8080, "bob", "pw"});
             return shown(*page, "\n");
         },
         " 在主机:端口处使用代理proxy.example:8080\n 在代理服务器上进行验证，用户为 bob\n",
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
         "有2个程序包为产品正常运行所必需\n但未在您的系统中找到。\n\n"
         "有1个程序包需要升级\n才能安装产品。\n\n"
         "有4个程序包已安装，但将被删除。\n\n",
         "There are 2 packages required for the product to function properly, which\n"
         "were not found in your system.\n\n"
         "There are 1 packages that need to be upgraded\nin order to install the product.\n\n"
         "There are 4 packages that are installed, but will be removed.\n\n"},
        {"download directory on one line",
         [] {
             TextDlgDiskSpace page("/var/cache/vantrell", 1);
             ScriptedConsole console("");
             page.show();
             return console.output();
         },
         "\n产品和操作系统程序包将被下载并保存到目录 '/var/cache/vantrell'.\n\n",
         "\nProduct and operating system packages will be downloaded and saved to the \n"
         "directory '/var/cache/vantrell'.\n\n"},
    };
    for (const char* locale : {"zh_CN", "en_US"}) {
        Messages::setLocale(locale);
        const bool chinese = locale == std::string("zh_CN");
        for (const Row& row : rows) {
            const std::string out = row.page();
            const std::string& wanted = chinese ? row.chinese : row.english;
            EXPECT_NE(out.find(wanted), std::string::npos) << locale << " " << row.label << ":\n" << out;
        }
    }
}

const std::string listedOnly = "\n\n请键入列出的字符之一。\n（按下 Enter 继续） ";
const std::string invalidInput =
    "若要选择或取消选择项目，请键入相应编号。\n若要执行操作，请键入相应字母。\n请键入编号或字母： \n";
const std::string yesNo = "Y) 是；  N) 否\n键入 Y 表示“是”，或 N 表示“否”：";

// The question reads the letters Y and N; the Chinese words and an empty line are no answer.
TEST_F(SimplifiedChinesePages, QuestionTakesTheLetters) {
    Messages::setLocale("zh_CN");
    const std::string page = "\n您要继续吗？\n\n" + yesNo;
    const std::vector<testutil::PageRow> rows = {
        {"y", "y\n", PageResult::yes, page},
        {"N", "N\n", PageResult::no, page},
        {"a Latin word is invalid input, and the next line is read", "yes\nn\n", PageResult::no, page + invalidInput},
        {"the Chinese word is no answer: the question again", "是\n\ny\n", PageResult::yes, page + listedOnly + page},
        {"an empty line is no answer", "\n\nN\n", PageResult::no, page + listedOnly + page},
    };
    std::unique_ptr<DlgMaker> maker = createTextDlgMaker();
    testutil::checkPageRows([&] { return maker->createYesNo(Messages::getMessage("question_continue")); }, rows);
}

// The release page's upgrade question stands on one line, the product and version inside it.
TEST_F(SimplifiedChinesePages, UpgradeQuestionOnOneLine) {
    Messages::setLocale("zh_CN");
    std::unique_ptr<DlgMaker> maker = createTextDlgMaker();
    // As the release page asks it.
    std::unique_ptr<DlgYesNo> page =
        maker->createYesNo(Messages::lineAround("releases_upgrade_request1", "Alpha 1.2.3", "releases_upgrade_request2"));
    ScriptedConsole console("y\n");
    EXPECT_EQ(page->run(), PageResult::yes);
    EXPECT_EQ(console.output(), "\n您已安装此版Alpha 1.2.3产品。您想要升级此产品吗？\n\n" + yesNo);
}

// "Yes" is the only yes; the Chinese words are refused, and the question comes again.
TEST_F(SimplifiedChinesePages, StrongQuestionTakesTheEnglishWords) {
    Messages::setLocale("zh_CN");
    const std::string question = "\n您要继续吗？\n";
    const std::string ask = "请键入 Yes 或 No：\n [N]: ";
    const std::string again = "请键入列出的字符之一。\n";
    const std::vector<testutil::PageRow> rows = {
        {"Yes", "Yes\n", PageResult::yes, question + ask},
        {"No", "No\n", PageResult::no, question + ask},
        {"empty is N", "\n", PageResult::no, question + ask},
        {"the Chinese yes is refused", "是\nYes\n", PageResult::yes, question + ask + again + ask},
        {"the Chinese no is refused", "否\nNo\n", PageResult::no, question + ask + again + ask},
    };
    std::unique_ptr<DlgMaker> maker = createTextDlgMaker();
    testutil::checkPageRows([&] { return maker->createStrongYesNo("您要继续吗？"); }, rows);
}

class SimplifiedChineseComponentsPage : public wizardtest::WizardTreeTest {};

// The list of one product follows the header directly; the counter has no blank; the letters
// and the prompt's default stay.
TEST_F(SimplifiedChineseComponentsPage, ProductNameFollowsTheHeader) {
    load();
    Messages::setLocale("zh_CN");
    TextDlgComponents page(&tree(), catalogue.get());
    page.productIds = {"beta"};
    const testutil::PageOutcome o = testutil::runPage(page, "A\nN\n");
    EXPECT_EQ(o.result, PageResult::next) << o.error;
    EXPECT_NE(o.out.find("\n主组件列表Beta Mail\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("2/3组件已选"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("键入所需操作的编号或字符[N]: "), std::string::npos) << o.out;
}

}  // namespace
