// The console's questions under the Russian catalogue with scripted input: the answers read
// stay the Latin letters and English words of every language, and Russian words are refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "wizard/DlgStrongYesNo.h"
#include "wizard/DlgYesNo.h"
#include "wizard/ScriptedConsole.h"
#include "wizard/TextDlgMaker.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace russianpagestest {

using testutil::ScriptedConsole;

const std::string listedOnly = "\n\nВведите один из перечисленных символов.\n(для продолжения нажмите Enter) ";
const std::string invalidInput =
    "Чтобы выбрать элемент или отменить его выбор, введите соответствующий номер.\n"
    "Чтобы выполнить действие, введите соответствующую букву.\n"
    "Введите номер или букву: \n";

using testutil::PageRow;

class RussianPages : public testutil::ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        Messages::setLocale("ru_RU");
    }

    std::unique_ptr<DlgMaker> maker = createTextDlgMaker();
};

TEST_F(RussianPages, YesNoReadsTheLatinLetters) {
    const std::string page =
        "\nПродолжить?\n\n"
        "Y) Да;  N) Нет\n"
        "Введите Y для ответа \"Да\" или N для ответа \"нет\": ";
    testutil::checkPageRows([&] { return maker->createYesNo(Messages::getMessage("question_continue")); },
              {
                  {"y", "y\n", PageResult::yes, page},
                  {"N", "N\n", PageResult::no, page},
                  {"a Latin word is invalid input, and the next line is read", "yes\nn\n", PageResult::no,
                   page + invalidInput},
                  {"the Russian word is no answer: the question again", "Да\n\ny\n", PageResult::yes,
                   page + listedOnly + page},
                  {"an empty line is no answer", "\n\nN\n", PageResult::no, page + listedOnly + page},
              });
}

TEST_F(RussianPages, StrongYesNoReadsTheEnglishWords) {
    const std::string question = "\nПродолжить?\n";
    const std::string ask = "Введите \"Yes\" (Да) или \"No\" (Нет): \n [N]: ";
    const std::string again = "Введите один из перечисленных символов.\n";
    testutil::checkPageRows([&] { return maker->createStrongYesNo(Messages::getMessage("question_continue")); },
              {
                  {"Yes", "Yes\n", PageResult::yes, question + ask},
                  {"empty is the default no", "\n", PageResult::no, question + ask},
                  {"yes is refused", "yes\nYes\n", PageResult::yes, question + ask + again + ask},
                  {"the Russian word is refused", "Да\nNo\n", PageResult::no, question + ask + again + ask},
              });
}

// The release page's upgrade question: product name, one blank, the installed version, and the
// Russian sentence's full stop right after the version.
TEST_F(RussianPages, UpgradeQuestionEndsAtTheVersion) {
    const struct {
        const char* locale;
        std::string page;
    } rows[] = {
        {"en_US",
         "\nYou have the product version Alpha 1.2.3 installed.\nDo you want to upgrade it?\n\n"
         "Y) Yes;  N) No\nType Y for yes, or N for No: "},
        {"ru_RU",
         "\nУ вас установлена версия продукта Alpha 1.2.3.\nОбновить эту версию?\n\n"
         "Y) Да;  N) Нет\nВведите Y для ответа \"Да\" или N для ответа \"нет\": "},
    };
    for (const auto& row : rows) {
        Messages::setLocale(row.locale);
        // As the release page asks it.
        const std::string question = Messages::getMessage("releases_upgrade_request1") + "Alpha" + " " + "1.2.3" +
                                     Messages::getMessage("releases_upgrade_request2");
        std::unique_ptr<DlgYesNo> page = maker->createYesNo(question);
        ScriptedConsole console("y\n");
        EXPECT_EQ(page->run(), PageResult::yes) << row.locale;
        EXPECT_EQ(console.output(), row.page) << row.locale;
    }
}

}  // namespace russianpagestest
