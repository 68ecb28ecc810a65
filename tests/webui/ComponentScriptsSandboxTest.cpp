// The generated scripts of the component selection and settings pages in a real browser:
// headless Chromium (tests/webui/browser) loads the pages from prog_webserver with the fake
// engine's answers, clicks, and reports what the page shows.
#include <gtest/gtest.h>

#include <string>

#include "support/TestUtil.h"
#include "webui/WebPageHarness.h"

namespace {

class ComponentScripts : public webpagetest::WebPageTest {
protected:
    // The observations of tests/webui/browser/component_scripts.py for one check.
    std::string browse(const std::string& check) {
        const testutil::RunResult r =
            testutil::run({"/usr/bin/python3", std::string(VN_SOURCE_DIR) + "/tests/webui/browser/component_scripts.py",
                           "http://127.0.0.1:" + std::to_string(webpagetest::port), cookie, check});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
};

TEST_F(ComponentScripts, SelectionCountsSelectsAndEnables) {
    engine.answer("get_components_list", golden("components/answer-browser.xml"));
    EXPECT_EQ(browse("selection"),
              "counter after load: (2 of 5 selected)\n"
              "members after load: c1=on c2=on c3=off c4=off c5=off\n"
              "continue after load: enabled\n"
              "radios after unchecking the alternative: disabled disabled\n"
              "radios after checking it again: enabled enabled\n"
              "members after none: c1=off c2=off c3=off c4=off c5=off solo=off old=off\n"
              "alternative after none: off\n"
              "counter after none: (0 of 5 selected)\n"
              "continue after none: disabled\n"
              "members after the group box: c1=on c2=on c3=on c4=on c5=on\n"
              "counter after the group box: (5 of 5 selected)\n"
              "continue after the group box: enabled\n"
              "group box after unchecking a member: off\n"
              "counter after unchecking a member: (4 of 5 selected)\n");
}

// U+2028 and U+2029 end a line inside a page script as a line feed does: an id holding them
// must not end the comment it is named in (nor a string), or the rest of the script is lost.
TEST_F(ComponentScripts, LineSeparatorsInAnIdLeaveTheScriptWhole) {
    for (const char* separator : {"&#x2028;", "&#x2029;"}) {
        SCOPED_TRACE(separator);
        std::string answer = golden("components/answer-browser.xml");
        const std::string installed = "<component id=\"old\"";
        ASSERT_NE(answer.find(installed), std::string::npos);
        answer.replace(answer.find(installed), installed.size(),
                       "<component id=\"old" + std::string(separator) + "x = 1; throw 'broken'\"");
        engine.answer("get_components_list", answer);
        EXPECT_EQ(browse("load"), "counter after load: (2 of 5 selected)\nscript: function\n");
    }
}

// The boolean's dependents include a hidden and a static-text setting, which have no control:
// their lines must not stop the page's first check before the enum's branch is shown.
TEST_F(ComponentScripts, SettingsDisableDependentsAndShowBranches) {
    engine.answer("get_components_settings", golden("settings/answer-fields.xml"));
    EXPECT_EQ(browse("settings"),
              "dependent after load: enabled\n"
              "branch blocks after load: maildir=block db=none\n"
              "dependents after unchecking: disabled disabled\n"
              "branch blocks after choosing db: maildir=none db=block\n"
              "branch blocks after choosing mbox: maildir=none db=none\n");
}

}  // namespace
