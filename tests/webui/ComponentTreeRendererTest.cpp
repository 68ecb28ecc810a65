// The component trees of engine answers as the markup and script of the component selection
// pages: statuses, what each mode shows, checked and disabled boxes, names and the generated
// functions, against goldens of every page variable and through node's syntax check.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>

#include "support/EnglishTest.h"
#include "webui/ComponentTreeRenderer.h"
#include "webui/PageVariablesGolden.h"
#include "webui/componentsPage.h"

// Named, not anonymous: the test files of a program may be compiled as one unit.
namespace componenttreerenderertest {

class ComponentTreeRenderer : public testutil::EnglishTest {};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The page variables of an answer text (its `products`) in a mode.
PageVariables rendered(const std::string& answerText, int mode) {
    TiXmlDocument answer;
    answer.Parse(answerText.c_str());
    EXPECT_FALSE(answer.Error()) << answer.ErrorDesc();
    PageVariables v;
    const TiXmlElement* root = answer.RootElement();
    const TiXmlElement* products = root ? root->FirstChildElement("products") : nullptr;
    if (products) renderProducts(products, v, mode);
    return v;
}

PageVariables renderedFile(const std::string& path, int mode) {
    return rendered(testutil::readFile(goldens::fixture(path)), mode);
}

std::string answerOf(const std::string& productsInner) {
    return "<vantrell status=\"ok\"><products>" + productsInner + "</products></vantrell>";
}

std::string product(const std::string& components, const std::string& attributes = "action=\"upgrade\"") {
    return "<product id=\"p\" name=\"P\" " + attributes + "><components>" + components + "</components></product>";
}

// The list item of the control with that id.
std::string item(const std::string& section, const std::string& id) {
    const size_t at = section.find("id=\"" + id + "\"");
    if (at == std::string::npos) return std::string();
    const size_t start = section.rfind("<li", at);
    return section.substr(start, section.find('\n', at) - start);
}

TEST_F(ComponentTreeRenderer, GoldensOfEveryModeAreValidScript) {
    for (int mode = 0; mode <= 2; ++mode) {
        SCOPED_TRACE(mode);
        const PageVariables v = renderedFile("components/answer-tree.xml", mode);
        goldens::expectGolden(v, "components/tree-mode" + std::to_string(mode) + ".txt");
        const std::string script =
            goldens::pageScript("templates/select_components.xhtml", v, v.at("products_section"));
        EXPECT_EQ(goldens::nodeCheck(script), "") << script;
    }
}

TEST_F(ComponentTreeRenderer, GroupStatusFollowsItsChildren) {
    const struct {
        const char* children;
        int mode;
        int status;
    } cases[] = {
        {"<component action=\"upgrade\"/><component action=\"up2date\"/>", 0, 3},
        {"<component action=\"up2date\"/><component action=\"upgrade\"/>", 0, 1},
        {"<component action=\"upgrade\"/><component action=\"upgrade\"/>", 0, 1},
        {"<component action=\"up2date\"/><component action=\"up2date\"/>", 0, 2},
        {"<component action=\"install\"/><component/>", 0, 0},
        {"<component action=\"up2date\"/><component action=\"install\"/><component action=\"up2date\"/>", 0, 3},
        // The alternative group holds the first place: the component after it is compared.
        {"<alternative_components/><component action=\"up2date\"/>", 0, 3},
        {"<group><component action=\"up2date\"/></group><component action=\"up2date\"/>", 0, 2},
        // Add mode: an update counts as installed.
        {"<component action=\"upgrade\"/><component action=\"up2date\"/>", 2, 2},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.children);
        TiXmlDocument d;
        d.Parse((std::string("<group>") + c.children + "</group>").c_str());
        EXPECT_EQ(groupStatus(d.RootElement(), c.mode), c.status);
    }
}

TEST_F(ComponentTreeRenderer, ComponentStatusByMode) {
    const struct {
        const char* action;
        int statuses[3];
    } cases[] = {
        {"update", {1, 1, 2}}, {"upgrade", {1, 1, 2}}, {"up2date", {2, 2, 2}},
        {"install", {0, 0, 0}}, {nullptr, {0, 0, 0}}, {"Update", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        TiXmlElement component("component");
        if (c.action) component.SetAttribute("action", c.action);
        for (int mode = 0; mode <= 2; ++mode)
            EXPECT_EQ(componentStatus(&component, mode), c.statuses[mode]) << (c.action ? c.action : "none") << mode;
    }
}

TEST_F(ComponentTreeRenderer, ANewProductShowsNoStatusAndChecksOnlyInstalledComponents) {
    const PageVariables v = renderedFile("components/answer-tree.xml", 0);
    const std::string& section = v.at("products_section");
    const std::string core = item(section, "mardell_core");
    const std::string shared = item(section, "mardell_shared");
    EXPECT_FALSE(contains(core, "class=\"not-installed\"")) << core;
    EXPECT_FALSE(contains(core, "checked")) << core;
    EXPECT_TRUE(contains(shared, "checked=\"checked\" disabled=\"disabled\"")) << shared;
    EXPECT_FALSE(contains(shared, "class=\"installed\"")) << shared;
    // The upgraded product shows its statuses and pre-checks what has updates.
    EXPECT_TRUE(contains(item(section, "tarnix_webmail"), "checked=\"checked\" onclick")) << section;
    EXPECT_TRUE(contains(item(section, "tarnix_webmail"), "<span class=\"updates_available\">Web &lt;mail&gt;</span>"));
    EXPECT_FALSE(contains(item(section, "tarnix_legacy"), "checked")) << "selected=\"false\" wins";
    EXPECT_FALSE(contains(item(section, "tarnix_spam"), "checked"));
}

TEST_F(ComponentTreeRenderer, AddModeDisablesInstalledComponentsAndHidesThem) {
    const std::string answer = answerOf(product(
        "<component id=\"a\" action=\"up2date\"><description>A</description></component>"
        "<component id=\"b\" action=\"upgrade\" selected=\"false\"><description>B</description></component>"
        "<component id=\"c\"><description>C</description></component>"
        "<group name=\"g\" description=\"G\"><component id=\"d\" action=\"up2date\"><description>D</description></component>"
        "<component id=\"e\" action=\"update\"><description>E</description></component></group>"
        "<group name=\"h\" description=\"H\"><component id=\"f\" action=\"up2date\"><description>F</description></component>"
        "<alternative_components name=\"x\" description=\"X\"><component id=\"y\"><description>Y</description></component>"
        "</alternative_components></group>"));
    const PageVariables v = rendered(answer, 2);
    const std::string& section = v.at("products_section");
    EXPECT_TRUE(contains(item(section, "p_a"), "checked=\"checked\" disabled=\"disabled\"")) << section;
    EXPECT_TRUE(contains(item(section, "p_b"), " disabled=\"disabled\"")) << section;
    EXPECT_FALSE(contains(item(section, "p_b"), "checked")) << section;
    EXPECT_FALSE(contains(item(section, "p_c"), "disabled")) << section;
    const std::string& toggle = v.at("icv_toggling");
    EXPECT_TRUE(contains(toggle, "function p_toggleICV(ctl)\n{\n\tvar vsb = ctl.checked ? 'none' : 'block';\n"));
    for (const char* marker : {"p_a_marker", "p_b_marker", "p_g_marker", "p_d_marker", "p_e_marker", "p_f_marker"})
        EXPECT_TRUE(contains(toggle, std::string("document.getElementById('") + marker + "').style.display = vsb;"))
            << marker;
    // A group holding an alternative group is never hidden as installed; a not installed
    // component never.
    EXPECT_FALSE(contains(toggle, "p_h_marker"));
    EXPECT_FALSE(contains(toggle, "p_c_marker"));
    // The group of installed components only: its box checked and disabled.
    EXPECT_TRUE(contains(item(section, "p_g"), "checked=\"checked\" disabled=\"disabled\"")) << section;
    EXPECT_EQ(v.at("components_lists"), "<input type=\"hidden\" name=\"p_components\" value=\"c \" />\n");
}

TEST_F(ComponentTreeRenderer, UpdateModeShowsOnlyUpdates) {
    const PageVariables v = renderedFile("components/answer-tree.xml", 1);
    const std::string& section = v.at("products_section");
    for (const char* shown : {"tarnix_webmail", "tarnix_legacy", "tarnix_php", "tarnix_guide", "tarnix_mta-full_checker"})
        EXPECT_FALSE(item(section, shown).empty()) << shown;
    for (const char* hidden : {"tarnix_base", "tarnix_spam", "tarnix_httpd", "tarnix_backup", "tarnix_man", "tarnix_tools",
                               "mardell_core"})
        EXPECT_TRUE(item(section, hidden).empty()) << hidden;
    // Mardell has nothing to update: no box, but it is listed for the submit.
    EXPECT_FALSE(contains(section, "Mardell"));
    EXPECT_FALSE(contains(v.at("components_lists"), "mardell"));
    EXPECT_EQ(v.at("product_list"), "tarnix mardell");
    // No status classes in this mode; the chosen alternative is submitted as a component.
    EXPECT_FALSE(contains(section, "class=\"updates_available\""));
    EXPECT_TRUE(contains(item(section, "tarnix_mta-full_checker"), "name=\"tarnix_mta-full\""));
    EXPECT_TRUE(contains(section, "</label>: Full mail agent</li>"));
    EXPECT_EQ(v.at("components_lists"),
              "<input type=\"hidden\" name=\"tarnix_components\" value=\"webmail legacy php mta-full guide \" />\n");
}

TEST_F(ComponentTreeRenderer, OnlyTheFirstQualifyingRadioIsChecked) {
    const std::string answer = answerOf(product(
        "<alternative_components name=\"x\" description=\"X\" selected=\"true\">"
        "<component id=\"r1\"><description>R1</description></component>"
        "<component id=\"r2\" selected=\"true\"><description>R2</description></component>"
        "<component id=\"r3\" action=\"up2date\"><description>R3</description></component>"
        "<component id=\"r4\" selected=\"true\"><description>R4</description></component>"
        "</alternative_components>"));
    const PageVariables v = rendered(answer, 0);
    const std::string& section = v.at("products_section");
    EXPECT_FALSE(contains(item(section, "p_r1"), "checked"));
    EXPECT_TRUE(contains(item(section, "p_r2"), "checked=\"checked\""));
    EXPECT_FALSE(contains(item(section, "p_r3"), "checked"));
    EXPECT_TRUE(contains(item(section, "p_r3"), "> R3 *</label>")) << "installed alternatives keep their mark";
    EXPECT_FALSE(contains(item(section, "p_r4"), "checked"));
    EXPECT_EQ(v.at("alternative_components"), "<input type=\"hidden\" name=\"p_altcomponents\" value=\"x \" />\n");
}

TEST_F(ComponentTreeRenderer, AnAlternativeGroupStartsCheckedOnlyWhenItsInstalledMemberHasUpdates) {
    for (const char* action : {"up2date", "upgrade"}) {
        SCOPED_TRACE(action);
        const std::string answer = answerOf(product(
            "<alternative_components name=\"x\" description=\"X\" selected=\"false\">"
            "<component id=\"r1\"><description>R1</description></component>"
            "<component id=\"r2\" action=\"" + std::string(action) + "\"><description>R2</description></component>"
            "</alternative_components>"));
        const std::string section = rendered(answer, 0).at("products_section");
        const bool updates = std::string(action) == "upgrade";
        EXPECT_EQ(contains(item(section, "p_x_checker"), "checked"), updates) << section;
        EXPECT_EQ(contains(item(section, "p_r1"), "disabled"), !updates) << section;
        EXPECT_TRUE(contains(item(section, "p_r2"), "checked=\"checked\"")) << section;
    }
}

TEST_F(ComponentTreeRenderer, CatalogueNamesBecomeScriptIdentifiers) {
    const std::string answer = answerOf(
        "<product id=\"p.1\" name=\"P\" action=\"upgrade\"><components>"
        "<group name=\"web-base\" description=\"W\"><component id=\"a\"><description>A</description></component></group>"
        "<group name=\"web.base\" description=\"W2\"><component id=\"b\"><description>B</description></component></group>"
        "<group name=\"web_base\" description=\"W3\"><component id=\"c\"><description>C</description></component></group>"
        "</components></product>");
    const PageVariables v = rendered(answer, 0);
    const std::string& counting = v.at("components_counting");
    EXPECT_TRUE(contains(counting, "function renumberGroup_p_1_web_base(excCtl)"));
    EXPECT_TRUE(contains(counting, "function renumberGroup_p_1_web_base_2(excCtl)"));
    EXPECT_TRUE(contains(counting, "function renumberGroup_p_1_web_base_3(excCtl)"));
    EXPECT_TRUE(contains(v.at("mass_checking"), "function massCheck_p_1(action)"));
    EXPECT_TRUE(contains(v.at("products_section"), "<li id=\"p.1_web-base_marker\" class=\"collapsed\">"));
    EXPECT_TRUE(contains(v.at("products_section"), "onclick=\"selectGroup_p_1_web_base_2(this)\""));
    EXPECT_TRUE(contains(counting, "document.getElementById('numbering_p.1_web.base')"));
    EXPECT_EQ(goldens::nodeCheck(goldens::pageScript("templates/select_components.xhtml", v, v.at("products_section"))), "");

    const PageVariables plain = rendered(answerOf(product(
        "<group name=\"web-base\" description=\"W\"><component id=\"a\"><description>A</description></component></group>")), 0);
    EXPECT_TRUE(contains(plain.at("components_counting"), "function renumberGroup_p_web_base(excCtl)"));
    EXPECT_TRUE(contains(plain.at("products_section"), "<li id=\"p_web-base_marker\""));
}

TEST_F(ComponentTreeRenderer, ValuesAreEscapedInMarkupAndScript) {
    const std::string answer = answerOf(
        "<product id=\"p'q\" name=\"&lt;b&gt;P\" action=\"upgrade\"><components>"
        "<group name=\"g&quot;&lt;/script&gt;\" description=\"&lt;i&gt;G\">"
        "<component id=\"a'b\"><description>&lt;img src=x&gt;</description></component></group>"
        "</components></product>");
    const PageVariables v = rendered(answer, 0);
    const std::string all = goldens::serialize(v);
    EXPECT_FALSE(contains(all, "<img")) << all;
    EXPECT_FALSE(contains(all, "<b>P")) << all;
    EXPECT_FALSE(contains(all, "</script>")) << all;
    EXPECT_TRUE(contains(v.at("products_section"), "id=\"p&#39;q_a&#39;b\"")) << v.at("products_section");
    EXPECT_TRUE(contains(v.at("mass_checking"), "document.getElementById('p\\x27q_a\\x27b').checked = action;"));
    EXPECT_EQ(goldens::nodeCheck(goldens::pageScript("templates/select_components.xhtml", v, v.at("products_section"))), "");
}

TEST_F(ComponentTreeRenderer, IncompleteElementsAreLeftOut) {
    const std::string answer = answerOf(
        product("<component id=\"nodesc\"/>"
                "<component><description>No id</description></component>"
                "<component id=\"emptydesc\"><description></description></component>"
                "<group name=\"g\"><component id=\"under\"><description>U</description></component></group>"
                "<alternative_components description=\"no name\"><component id=\"r\"><description>R</description>"
                "</component></alternative_components>"
                "<component id=\"twice\"><description>First</description><description>Last</description></component>") +
        "<product name=\"No id\"><components><component id=\"z\"><description>Z</description></component></components></product>"
        "<product id=\"nocomp\" name=\"N\"/>");
    const PageVariables v = rendered(answer, 0);
    const std::string& section = v.at("products_section");
    for (const char* absent : {"p_nodesc", "p_emptydesc", "p_under", "p_g", "p_r", "_z"})
        EXPECT_TRUE(item(section, absent).empty()) << absent;
    EXPECT_TRUE(contains(item(section, "p_twice"), "<span class=\"not-installed\">Last</span>"));
    EXPECT_EQ(v.at("product_list"), "p nocomp");
    EXPECT_EQ(v.at("components_lists"), "<input type=\"hidden\" name=\"p_components\" value=\"twice \" />\n");
    EXPECT_EQ(v.count("components_counting"), 0u) << "the group without description left no function";
}

TEST_F(ComponentTreeRenderer, RequiredChildrenNeverChangeTheGroupBox) {
    const std::string answer = answerOf(product(
        "<group name=\"g\" description=\"G\"><component id=\"a\" required=\"true\"><description>A</description></component>"
        "<component id=\"b\" required=\"true\"><description>B</description></component></group>"));
    const PageVariables v = rendered(answer, 0);
    const std::string& counting = v.at("components_counting");
    EXPECT_FALSE(contains(counting, "possibleVal++"));
    EXPECT_EQ(std::string::npos, v.at("components_counting").find("newState;"));
    EXPECT_TRUE(contains(counting, "\tif (box != excCtl && possibleVal != 0) box.checked = (selectedVal == possibleVal);\n"));
    EXPECT_TRUE(contains(v.at("recheck_continue"), "\t// p_a is required\n\tcontDisabledState = false;\n"));
}

TEST_F(ComponentTreeRenderer, DependencyNotice) {
    TiXmlDocument d;
    d.Parse("<dependencies_info><component description=\"Web &amp; mail\"><requires description=\"Base\"/>"
            "<requires description=\"&lt;SSL&gt;\"/></component><component/>"
            "<component description=\"Stats\"><requires description=\"Base\"/></component></dependencies_info>");
    PageVariables v;
    renderDependenciesNotice(d.RootElement(), v);
    EXPECT_EQ(v.at("dependencies_notice"),
              "<div class=\"msg-warning\"><p>Installation of the selected components requires that the following "
              "components be also installed:<br /></p>\n<ul>\n<li>For Web &amp; mail: Base, &lt;SSL&gt;</li>\n"
              "<li>For Stats: Base</li>\n</ul>\nTo install all the required components, click Continue. To cancel "
              "installation of components, clear the corresponding check boxes.</div>\n");
}

}  // namespace componenttreerenderertest
