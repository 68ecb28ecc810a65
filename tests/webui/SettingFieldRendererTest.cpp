// The settings of engine answers as the fields, hidden lists and scripts of the component
// settings page: exact lines per field type, the scripts of booleans and enums, and goldens of
// every page variable that pass node's syntax check.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>

#include "support/EnglishTest.h"
#include "webui/PageVariablesGolden.h"
#include "webui/SettingFieldRenderer.h"
#include "webui/componentParamsPage.h"

namespace {

// Parses small engine answers and compares the page variables that renderSettingsProducts fills
// from them. An answer passes through renderedProduct, which wraps settings in one product, or
// straight into rendered, which parses it and calls the renderer; at then picks out one variable
// as text. The field markup, the hidden parameter lists, the handler functions and the calls that
// start them land in separate variables, so tests that give a setting dependents check several of
// them together. Two tests also join the variables into a page script and have node parse it.
class SettingFieldRenderer : public testutil::EnglishTest {};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The text needs a root element, because the result of RootElement() is used at once. The checks
// are EXPECT and not ASSERT since gtest's ASSERT macros return without a value, which a function
// returning PageVariables can't do.
PageVariables rendered(const std::string& answerText) {
    TiXmlDocument answer;
    answer.Parse(answerText.c_str());
    EXPECT_FALSE(answer.Error()) << answer.ErrorDesc();
    PageVariables v;
    const TiXmlElement* products = answer.RootElement()->FirstChildElement("products");
    EXPECT_TRUE(renderSettingsProducts(products, v));
    return v;
}

// The product id p is where the prefix in names such as p_a and p_parameters comes from. The inner
// text is pasted in unescaped, so it must be well-formed XML with its entities already written
// out.
PageVariables renderedProduct(const std::string& inner) {
    return rendered("<vantrell status=\"ok\"><products><product id=\"p\" name=\"P\">" + inner +
                    "</product></products></vantrell>");
}

// An absent variable reads as an empty string, so a comparison with "" can't tell absent from
// empty.
std::string at(const PageVariables& v, const char* name) {
    const auto found = v.find(name);
    return found == v.end() ? std::string() : found->second;
}

TEST_F(SettingFieldRenderer, GoldenOfEveryFieldTypeIsValidScript) {
    const PageVariables v = rendered(testutil::readFile(goldens::fixture("settings/answer-fields.xml")));
    goldens::expectGolden(v, "settings/fields.txt");
    // Unlike the helper at(), v.at throws when the variable is absent, so the test fails here
    // instead of checking a page without fields.
    const std::string script = goldens::pageScript("templates/cp.xhtml", v, v.at("components_settings"));
    EXPECT_EQ(goldens::nodeCheck(script), "") << script;
}

TEST_F(SettingFieldRenderer, ExactLinesPerType) {
    // Markup and listing are decided separately. A static text is shown but not listed, while an
    // unknown type, or an enum with a choice lacking its id, is listed but not shown; a setting
    // without id or type gives neither. Without a name the id serves as the label, as in the
    // static-text case. Only the exact value "true" ticks a checkbox, so "TRUE" leaves it clear,
    // and the enum value z, which matches no choice, selects no option.
    const struct {
        const char* setting;
        const char* markup;
        // The ids expected in the hidden p_parameters field, unprefixed and each followed by a
        // blank.
        const char* listed;
    } cases[] = {
        {"<setting id=\"a\" type=\"string\" value=\"v\"><name>A</name></setting>",
         "        <div class=\"label\">\n          <span class=\"field-name\">A</span>\n"
         "          <span class=\"field-value\"><input class=\"input-text\" type=\"text\" name=\"p_a\" id=\"p_a\" value=\"v\" /></span>\n"
         "        </div>\n",
         "a "},
        {"<setting id=\"a\" type=\"password\" value=\"&lt;\"><name>A</name><error>Bad &amp; short</error></setting>",
         "        <div class=\"label form-error\">\n          <span class=\"field-name\">A</span>\n"
         "          <span class=\"field-value\"><input class=\"input-text\" type=\"password\" name=\"p_a\" id=\"p_a\" value=\"&lt;\" /></span>\n"
         "        </div>\n        <div class=\"form-error-description\">Bad &amp; short</div>\n",
         "a "},
        {"<setting id=\"a\" type=\"static-text\" value=\"x\"><error>E</error></setting>",
         "        <div class=\"label\">\n          <span class=\"field-name\">a</span>\n"
         "          <span class=\"field-value\"><span class=\"param\">x</span></span>\n        </div>\n",
         ""},
        {"<setting id=\"a\" type=\"hidden\" value=\"x\"><name>A</name><error>E</error></setting>",
         "        <input type=\"hidden\" name=\"p_a\" value=\"x\" />\n", "a "},
        {"<setting id=\"a\" type=\"boolean\" value=\"true\"><name>A</name></setting>",
         "        <div class=\"label\">\n          <span class=\"field-name\">A</span>\n"
         "          <span class=\"field-value\"><input class=\"chbox\" type=\"checkbox\" name=\"p_a\" id=\"p_a\"  value=\"true\" checked=\"\" /></span>\n"
         "        </div>\n",
         "a "},
        {"<setting id=\"a\" type=\"boolean\" value=\"TRUE\"><name>A</name></setting>",
         "        <div class=\"label\">\n          <span class=\"field-name\">A</span>\n"
         "          <span class=\"field-value\"><input class=\"chbox\" type=\"checkbox\" name=\"p_a\" id=\"p_a\"  value=\"true\" /></span>\n"
         "        </div>\n",
         "a "},
        {"<setting id=\"a\" type=\"enum\" value=\"z\"><name>A</name><choice id=\"x\"><name>X</name></choice>"
         "<choice id=\"y\"><name>Y</name></choice></setting>",
         "        <div class=\"label\">\n          <span class=\"field-name\">A</span>\n          <span class=\"field-value\">\n"
         "            <select  name=\"p_a\" id=\"p_a\" onclick=\"handleClick_p_a()\">\n"
         "              <option value=\"x\">X</option>\n              <option value=\"y\">Y</option>\n"
         "            </select>\n          </span>\n        </div>\n",
         "a "},
        {"<setting id=\"a\" type=\"enum\" value=\"x\"><choice id=\"x\"><name>X</name></choice><choice><name>Y</name></choice></setting>",
         "", "a "},
        {"<setting id=\"a\" type=\"radio\" value=\"x\" />", "", "a "},
        {"<setting type=\"string\" value=\"x\" />", "", ""},
        {"<setting id=\"a\" value=\"x\" />", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        const PageVariables v = renderedProduct(std::string("<settings>") + c.setting + "</settings>");
        // The heading and fieldset stand even around a setting that gives no markup, so an empty
        // markup case proves that nothing at all was written between them.
        EXPECT_EQ(at(v, "components_settings"),
                  std::string("      <h3>P</h3>\n      <fieldset class=\"no-legend\">\n") + c.markup + "      </fieldset>\n");
        EXPECT_EQ(at(v, "parameter_lists"),
                  std::string("        <input type=\"hidden\" name=\"p_parameters\" value=\"") + c.listed + "\" />\n");
    }
}

TEST_F(SettingFieldRenderer, AProductWithoutComponentsClosesItsList) {
    const PageVariables v = renderedProduct(
        "<settings><setting id=\"a\" type=\"string\"/><group><setting id=\"b\" type=\"url\"/></group></settings>");
    // The setting b sits inside a group, yet follows a in the same list; the group adds no entry
    // of its own.
    EXPECT_EQ(at(v, "parameter_lists"), "        <input type=\"hidden\" name=\"p_parameters\" value=\"a b \" />\n");
    EXPECT_EQ(at(v, "product_list"), "p ");
    // The group's contents stand as if in its place.
    const PageVariables flat = renderedProduct("<settings><setting id=\"a\" type=\"string\"/><setting id=\"b\" type=\"url\"/></settings>");
    EXPECT_EQ(at(v, "components_settings"), at(flat, "components_settings"));
}

TEST_F(SettingFieldRenderer, ABooleanDisablesItsDependentsThatHaveControls) {
    const PageVariables v = renderedProduct(
        "<settings><setting id=\"b\" type=\"boolean\" value=\"false\"><name>B</name><settings>"
        "<setting id=\"t\" type=\"string\"/><setting id=\"h\" type=\"hidden\"/><setting id=\"s\" type=\"static-text\"/>"
        "<setting id=\"u\" type=\"unknown\"/><group><setting id=\"e\" type=\"enum\"><choice id=\"x\"/></setting></group>"
        "<setting id=\"inner\" type=\"boolean\"><settings><setting id=\"deep\" type=\"string\"/></settings></setting>"
        "</settings></setting></settings>");
    // The handler of b disables t, e (found through the group) and inner. It skips h, s and u,
    // which have no control to disable, and deep, which belongs to the handler of inner. The
    // function for e is empty but must exist, because the select's onclick calls it.
    EXPECT_EQ(at(v, "checking_code"),
              "function handleClick_p_b(ctl)\n{\n\tif(ctl.checked) { dstatus = false; } else { dstatus = true }\n\n"
              "\tdocument.getElementById('p_t').disabled = dstatus;\n"
              "\tdocument.getElementById('p_e').disabled = dstatus;\n"
              "\tdocument.getElementById('p_inner').disabled = dstatus;\n}\n"
              "function handleClick_p_e()\n{\n}\n"
              "function handleClick_p_inner(ctl)\n{\n\tif(ctl.checked) { dstatus = false; } else { dstatus = true }\n\n"
              "\tdocument.getElementById('p_deep').disabled = dstatus;\n}\n");
    // Calls every handler once, the outer boolean before the inner one. A boolean's handler takes
    // its checkbox as argument, while an enum's looks its select up by id and takes none.
    EXPECT_EQ(at(v, "initial_recheck_code"),
              "\thandleClick_p_b(document.getElementById('p_b'));\n\thandleClick_p_e();\n"
              "\thandleClick_p_inner(document.getElementById('p_inner'));\n");
    // The onclick appears because b has dependents; a boolean without them gets neither the
    // attribute nor a function.
    EXPECT_TRUE(contains(at(v, "components_settings"), "id=\"p_b\"  value=\"true\" onclick=\"handleClick_p_b(this)\" />"));
    // A parent comes before its dependents. Here h and u are listed although the script leaves
    // them out, and only the static text s is absent.
    EXPECT_EQ(at(v, "parameter_lists"),
              "        <input type=\"hidden\" name=\"p_parameters\" value=\"b t h u e inner deep \" />\n");
}

TEST_F(SettingFieldRenderer, AnEnumShowsTheBlockOfItsChoice) {
    const PageVariables v = renderedProduct(
        "<settings><setting id=\"e\" type=\"enum\" value=\"y\"><choice id=\"x\"><settings><setting id=\"a\" type=\"boolean\">"
        "<settings><setting id=\"b\" type=\"string\"/></settings></setting></settings></choice>"
        "<choice id=\"y\"><name>Y</name></choice><choice id=\"z\"><settings><setting id=\"c\" type=\"string\"/></settings>"
        "</choice></setting></settings>");
    // Only choices with settings get a block, so x and z are hidden and y has none. With the value
    // y the lookup of p_e_y finds nothing, which is why the script tests b before showing it. The
    // function of the nested boolean a is written before that of the enum holding it.
    EXPECT_EQ(at(v, "checking_code"),
              "function handleClick_p_a(ctl)\n{\n\tif(ctl.checked) { dstatus = false; } else { dstatus = true }\n\n"
              "\tdocument.getElementById('p_b').disabled = dstatus;\n}\n"
              "function handleClick_p_e()\n{\n\tvar ctlval = document.getElementById('p_e').value;\n"
              "\tdocument.getElementById('p_e_x').style.display='none';\n"
              "\tdocument.getElementById('p_e_z').style.display='none';\n"
              "\tvar b = document.getElementById('p_e_' + ctlval); if (b) b.style.display='block';\n}\n");
    // The order is the reverse of the function definitions: the enum's handler is called first,
    // then that of the boolean inside its choice.
    EXPECT_EQ(at(v, "initial_recheck_code"),
              "\thandleClick_p_e();\n\thandleClick_p_a(document.getElementById('p_a'));\n");
    // Binding the returned string to a const reference keeps it alive to the end of the test.
    const std::string& markup = at(v, "components_settings");
    EXPECT_TRUE(contains(markup, "              <option value=\"y\" selected=\"true\">Y</option>\n"));
    EXPECT_TRUE(contains(markup, "        <div style=\"display: none\" id=\"p_e_x\">\n"));
    // The blocks must follow the closed select, since a select can't hold div elements, and they
    // keep the order of the choices.
    EXPECT_LT(markup.find("</select>"), markup.find("id=\"p_e_x\""));
    EXPECT_LT(markup.find("id=\"p_e_x\""), markup.find("id=\"p_e_z\""));
}

TEST_F(SettingFieldRenderer, ScriptNamesOfUnusualIds) {
    const PageVariables v = rendered(
        "<vantrell status=\"ok\"><products><product id=\"p-1\" name=\"P\"><settings>"
        "<setting id=\"use.ssl\" type=\"boolean\"><settings><setting id=\"x'y\" type=\"string\"/></settings></setting>"
        "<setting id=\"use-ssl\" type=\"enum\"><choice id=\"a\"><settings/></choice></setting>"
        "</settings></product></products></vantrell>");
    const std::string& code = at(v, "checking_code");
    // Dots and hyphens can't stand in a script function name, so both become underscores. That
    // makes use.ssl and use-ssl collide as p_1_use_ssl, and the second takes the suffix _2.
    EXPECT_TRUE(contains(code, "function handleClick_p_1_use_ssl(ctl)"));
    EXPECT_TRUE(contains(code, "function handleClick_p_1_use_ssl_2()"));
    // Element ids keep their characters and are only escaped for where they stand: the apostrophe
    // is \x27 inside the script string and &#39; in the attribute. Both read back as p-1_x'y, so
    // the lookup still finds the field.
    EXPECT_TRUE(contains(code, "document.getElementById('p-1_x\\x27y').disabled = dstatus;"));
    EXPECT_TRUE(contains(at(v, "components_settings"), "name=\"p-1_x&#39;y\" id=\"p-1_x&#39;y\""));
    EXPECT_EQ(goldens::nodeCheck(goldens::pageScript("templates/cp.xhtml", v, at(v, "components_settings"))), "");
}

TEST_F(SettingFieldRenderer, TwoProductsKeepTheirOwnFields) {
    const PageVariables v = rendered(
        "<vantrell status=\"ok\"><products><product id=\"a\" name=\"A\"><settings><setting id=\"host\" type=\"string\"/>"
        "</settings></product><product id=\"b\" name=\"B\"><settings><setting id=\"host\" type=\"string\"/></settings>"
        "</product></products></vantrell>");
    EXPECT_EQ(at(v, "product_list"), "a b ");
    EXPECT_TRUE(contains(at(v, "components_settings"), "name=\"a_host\" id=\"a_host\""));
    EXPECT_TRUE(contains(at(v, "components_settings"), "name=\"b_host\" id=\"b_host\""));
    // The lists hold the bare id host twice; the product prefix in the field names is what keeps
    // the two apart.
    EXPECT_EQ(at(v, "parameter_lists"),
              "        <input type=\"hidden\" name=\"a_parameters\" value=\"host \" />\n"
              "        <input type=\"hidden\" name=\"b_parameters\" value=\"host \" />\n");
}

TEST_F(SettingFieldRenderer, AProductWithoutNameStopsTheRendering) {
    TiXmlDocument answer;
    // Here products is itself the root and is passed directly. The helper rendered() can't serve,
    // as it expects the renderer to return true.
    answer.Parse("<products><product id=\"a\" name=\"A\"/><product id=\"b\"/><product id=\"c\" name=\"C\"/></products>");
    PageVariables v;
    EXPECT_FALSE(renderSettingsProducts(answer.RootElement(), v));
    // What was written before the failure stays: a is listed even without settings, b is not
    // added, and c is never reached.
    EXPECT_EQ(at(v, "product_list"), "a ");
}

}  // namespace
