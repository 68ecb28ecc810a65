// The web wizard in simplified Chinese end to end: the real program in web mode, "Chinese"
// chosen in the login page's language list, and the pages of the installing run as headless
// Chromium shows them (tests/webui/browser/chinese_tour.py).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestUtil.h"
#include "webui/WebWizardHarness.h"

namespace {

using webwizard::contains;
using webwizard::WizardProgram;

const std::string address = "https://127.0.0.1:8447";

// A line "name: value" of the browser script's output.
std::string observed(const std::string& out, const std::string& name) {
    const std::string key = name + ": ";
    for (const std::string& line : testutil::splitLines(out))
        if (line.compare(0, key.size(), key) == 0) return line.substr(key.size());
    return "(no \"" + name + "\" line)";
}

class WebWizardChinese : public ::testing::Test {
protected:
    void SetUp() override {
        // The example with its optional components in a group, so the page shows a counter.
        testutil::mustRun("cp -a " + webwizard::exampleSource + "/. " + source.path());
        ASSERT_FALSE(HasFatalFailure());
        const std::string build = source / "vexample/debian12/build.inf3";
        std::string text = testutil::readFile(build);
        const size_t at = text.find("  <diskspace>");
        ASSERT_NE(at, std::string::npos) << text;
        text.insert(at, "  <component_groups>\n    <group name=\"extras\" description=\"Extras\">\n"
                        "      <component name=\"greeter\"/>\n      <component name=\"tools\"/>\n"
                        "    </group>\n  </component_groups>\n");
        testutil::writeFile(build, text);
        host.prepare(source.path());
        ASSERT_FALSE(HasFatalFailure());
    }

    testutil::TempDir source;
    webwizard::WizardHost host;
    testutil::TempDir target;
    testutil::TempDir start;
};

TEST_F(WebWizardChinese, ChosenOnTheLoginPage) {
    WizardProgram program({"--web-interface", "--with-ssl", "--disable-browser", "--source", host.sourceUrl(),
                           "--target", target.path()},
                          host.pamEnvironment(), start.path());
    const std::string shown = program.waitForAddress(60);
    ASSERT_TRUE(contains(shown, ":8447/")) << program.diagnostics();

    const testutil::RunResult r = webwizard::runBrowserScript(
        "chinese_tour.py", {address, host.password, webwizard::artifactsDirectory("web-wizard-chinese")});
    const std::string& out = r.out;
    ASSERT_EQ(r.status, 0) << out << r.err << program.diagnostics();

    EXPECT_EQ(observed(out, "login heading"), "安装并更新Corvane产品 Corvane产品安装程序");
    EXPECT_EQ(observed(out, "language"), "Chinese");
    EXPECT_EQ(observed(out, "summary heading"), "安装并更新Corvane产品");
    EXPECT_EQ(observed(out, "install link"), "安装或升级产品");
    // The group of two components, one of them chosen by the installation type.
    EXPECT_EQ(observed(out, "counters"), "numbering_vexample_extras=(1/2已选)");
    EXPECT_EQ(observed(out, "cancel dialog"), "产品安装未完成。\\n仍要取消？");
    EXPECT_EQ(observed(out, "page kept after no"), "True");
    EXPECT_EQ(observed(out, "severe"), "[]");
}

}  // namespace
