/*
 * Checks the XML answers of BackendProtocol as exact text, without an update source or a running
 * job. Each test of the fixture starts from the empty ok root that resetAnswer() makes, calls the
 * send methods and compares the printed result. The tables reset the answer before each case,
 * since a send method adds to whatever the current document holds. The last test stands apart from
 * the fixture: it runs maskedForLog() over a parsed document and checks which values are replaced.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "components/TreeCatalogue.h"
#include "settings/Options.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"
#include "webui/BackendProtocol.h"

namespace {

using testutil::codesOf;
using testutil::raisedError;

const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>";

std::string printed(const TiXmlNode& node) {
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    node.Accept(&printer);
    return printer.Str();
}

class BackendProtocolTest : public testutil::EnglishTest {
protected:
    void SetUp() override {
        EnglishTest::SetUp();
        // Must come before any send method: a protocol that was not reset has no document, and its
        // calls raise an internal error.
        protocol.resetAnswer();
    }
    std::string root() { return printed(*protocol.answerRoot()); }

    BackendProtocol protocol;
};

TEST_F(BackendProtocolTest, AFreshAnswerIsAnOkRoot) {
    EXPECT_EQ(printed(*protocol.answer()), declaration + "<vantrell status=\"ok\" />");
}

// Status stays the first attribute whatever sets it later; the last status set wins.
TEST_F(BackendProtocolTest, SimpleAnswers) {
    struct Case {
        std::function<void(BackendProtocol&)> fill;
        std::string root;
    };
    // The first case shows that an error keeps the warning already sent and takes over the status;
    // the second that a later error replaces message and class instead of adding to them. The four
    // bytes of the data case test the padding: foo gives Zm9v, and the single b left over gives Yg
    // with two equals signs.
    const std::vector<Case> cases = {
        {[](BackendProtocol& p) {
             p.sendWarning("w");
             p.sendError("m", "user");
         },
         "<vantrell status=\"error\" error_message=\"m\" error_class=\"user\"><warning>w</warning></vantrell>"},
        {[](BackendProtocol& p) {
             p.sendError("first", "system");
             p.sendError("second", "internal");
         },
         "<vantrell status=\"error\" error_message=\"second\" error_class=\"internal\" />"},
        {[](BackendProtocol& p) { p.sendBadPage("releases"); },
         "<vantrell status=\"bad_page\"><page id=\"releases\" /></vantrell>"},
        {[](BackendProtocol& p) { p.sendCurrentPage("params"); },
         "<vantrell status=\"ok\"><page id=\"params\" /></vantrell>"},
        {[](BackendProtocol& p) { p.sendStartSelfUpgrade(); }, "<vantrell status=\"start_self_upgrade\" />"},
        {[](BackendProtocol& p) { p.sendPrepareSelfUpgrade(); }, "<vantrell status=\"prepare_self_upgrade\" />"},
        {[](BackendProtocol& p) { p.sendLog("a < b & \"c\"\nnext"); },
         "<vantrell status=\"ok\"><log>a &lt; b &amp; &quot;c&quot;&#x0A;next</log></vantrell>"},
        {[](BackendProtocol& p) { p.sendBinaryData({'f', 'o', 'o', 'b'}); },
         "<vantrell status=\"ok\"><data encoding=\"base64\">Zm9vYg==</data></vantrell>"},
        {[](BackendProtocol& p) {
             // The last two fields of a partner become version and instead_of, as in 4.1 instead
             // of 4.0. A product with an empty partner list still gets its element, with no
             // children.
             p.sendBestwithWarning({{"tarnix", "Tarnix", "10.1", {{"vemdo", "VEMDO", "4.1", "4.0"},
                                                                   {"mardell", "Mardell", "2.0", "1.5"}}},
                                    {"vemdo", "VEMDO", "4.0", {}}});
         },
         "<vantrell status=\"warning\"><bestwith_info><product id=\"tarnix\" description=\"Tarnix\" version=\"10.1\">"
         "<bestwith id=\"vemdo\" description=\"VEMDO\" version=\"4.1\" instead_of=\"4.0\" />"
         "<bestwith id=\"mardell\" description=\"Mardell\" version=\"2.0\" instead_of=\"1.5\" /></product>"
         "<product id=\"vemdo\" description=\"VEMDO\" version=\"4.0\" /></bestwith_info></vantrell>"},
    };
    for (const Case& c : cases) {
        protocol.resetAnswer();
        c.fill(protocol);
        EXPECT_EQ(root(), c.root);
    }
}

TEST_F(BackendProtocolTest, AnErrorIsLoggedForTheDebugLog) {
    testutil::LogCapture log;
    protocol.sendError("no source", "repository");
    EXPECT_EQ(log.text(), "BackendProtocol::sendError: no source\n");
}

TEST_F(BackendProtocolTest, NoDocumentAndNoDataAreInternalErrors) {
    // Left without resetAnswer() on purpose, unlike the fixture's protocol.
    BackendProtocol fresh;
    EXPECT_EQ(codesOf(raisedError([&] { fresh.answer(); })), "(3,1,1,3)");
    EXPECT_EQ(codesOf(raisedError([&] { fresh.answerRoot(); })), "(3,1,1,3)");
    EXPECT_EQ(codesOf(raisedError([&] { fresh.sendWarning("w"); })), "(3,1,1,3)");
    // Empty data is refused with the same error, before a data element is added, as the unchanged
    // root shows below.
    const error e = raisedError([&] { protocol.sendBinaryData({}); });
    EXPECT_EQ(codesOf(e), "(3,1,1,3)");
    // rfind() with position 0 tests for a prefix; the revision that follows is left out, so a new
    // one does not break the test.
    EXPECT_EQ(e.text().rfind("An internal error occured in vantrell, rev.", 0), 0u) << e.text();
    EXPECT_EQ(root(), "<vantrell status=\"ok\" />");
}

// All requirements of one component stand under one element, in order of first appearance.
TEST_F(BackendProtocolTest, DependencyWarningsGroupByComponent) {
    testutil::TreeCatalogue tree("tarnix");
    auto a = tree.component("A");
    auto b = tree.component("B");
    auto c = tree.component("C");
    auto d = tree.component("D");
    // The two pairs for A are split by the one for D. They still end in one element, A with B and
    // C, placed where A first appeared; B is repeated under D, since grouping goes by the first of
    // each pair.
    protocol.sendDependenciesWarning({{a.get(), b.get()}, {d.get(), b.get()}, {a.get(), c.get()}});
    EXPECT_EQ(root(),
              "<vantrell status=\"warning\"><dependencies_info>"
              "<component id=\"A\" description=\"A description\"><requires id=\"B\" description=\"B description\" />"
              "<requires id=\"C\" description=\"C description\" /></component>"
              "<component id=\"D\" description=\"D description\"><requires id=\"B\" description=\"B description\" />"
              "</component></dependencies_info></vantrell>");
}

TEST_F(BackendProtocolTest, Preferences) {
    struct Case {
        std::string source;
        Downloader::Proxy proxy;
        std::string preferences;
    };
    // The kind of source follows from the address: the default address gives tarnix, a file path
    // local, another address mirror. The proxy is in use when it has a host: u and p with an empty
    // host give use false and no auth element, and a host without a user gives no auth either.
    const std::vector<Case> cases = {
        {defaultUpdateServerUrl, {"h", 3128, "", ""},
         "<preferences><source type=\"tarnix\"><target path=\"/t\" /></source>"
         "<proxy use=\"true\" host=\"h\" port=\"3128\" /></preferences>"},
        {"/srv/updates/products.inf3", {"", 0, "u", "p"},
         "<preferences><source type=\"local\"><source path=\"/srv/updates/products.inf3\" /><target path=\"/t\" />"
         "</source><proxy use=\"false\" /></preferences>"},
        {"http://mirror.example.invalid/vn/", {"proxy.local", 8080, "u", "p&q"},
         "<preferences><source type=\"mirror\"><mirror src=\"http://mirror.example.invalid/vn/\" />"
         "<target path=\"/t\" /></source><proxy use=\"true\" host=\"proxy.local\" port=\"8080\">"
         "<auth user=\"u\" password=\"p&amp;q\" /></proxy></preferences>"},
        // Only the exact default address is the maker's server.
        {std::string(defaultUpdateServerUrl) + "sub/", {"", 0, "", ""},
         "<preferences><source type=\"mirror\"><mirror src=\"" + std::string(defaultUpdateServerUrl) +
             "sub/\" /><target path=\"/t\" /></source><proxy use=\"false\" /></preferences>"},
    };
    for (const Case& c : cases) {
        protocol.resetAnswer();
        protocol.sendPreferences(c.source, "/t", c.proxy);
        EXPECT_EQ(root(), "<vantrell status=\"ok\">" + c.preferences + "</vantrell>") << c.source;
    }
}

TEST_F(BackendProtocolTest, TheSecretSettingIdsBelongToOneAnswer) {
    protocol.addSecretSettingId("db_password");
    EXPECT_EQ(protocol.secretSettingIds(), std::set<std::string>{"db_password"});
    // Ids left over from an earlier answer would mask settings of the same name in the next one,
    // so a reset must clear them.
    protocol.resetAnswer();
    EXPECT_TRUE(protocol.secretSettingIds().empty());
}

TEST(MaskedForLog, SecretsNeverReachTheText) {
    TiXmlDocument document;
    // Holds a secret for each way a value is recognised: a password attribute, a setting of type
    // password, and a setting known only by its id. The plain values show what must stay readable.
    document.Parse(
        "<vantrell status=\"ok\"><proxy use=\"true\"><auth user=\"u\" password=\"p1\" /></proxy>"
        "<setting id=\"admin\" type=\"password\" value=\"p2\" />"
        "<setting id=\"db\" type=\"string\" value=\"p3\" default=\"p4\" />"
        "<setting id=\"name\" type=\"string\" value=\"plain\" />"
        "<request password=\"p5\"><setting id=\"x\" value=\"v\">text</setting></request></vantrell>");
    const TiXmlElement& root = *document.RootElement();
    struct Case {
        std::set<std::string> ids;
        bool all;
        std::string text;
    };
    // The same in all cases, as password attributes and settings of type password are masked
    // without being asked for.
    const std::string head = "<vantrell status=\"ok\"><proxy use=\"true\"><auth user=\"u\" password=\"***\" /></proxy>"
                             "<setting id=\"admin\" type=\"password\" value=\"***\" />";
    // Naming db hides its default as well as its value. With all set, the value of each setting
    // goes, whatever its type or id, but the text inside a setting stays.
    const std::vector<Case> cases = {
        {{}, false,
         head + "<setting id=\"db\" type=\"string\" value=\"p3\" default=\"p4\" />"
                "<setting id=\"name\" type=\"string\" value=\"plain\" />"
                "<request password=\"***\"><setting id=\"x\" value=\"v\">text</setting></request></vantrell>"},
        {{"db"}, false,
         head + "<setting id=\"db\" type=\"string\" value=\"***\" default=\"***\" />"
                "<setting id=\"name\" type=\"string\" value=\"plain\" />"
                "<request password=\"***\"><setting id=\"x\" value=\"v\">text</setting></request></vantrell>"},
        {{}, true,
         head + "<setting id=\"db\" type=\"string\" value=\"***\" default=\"***\" />"
                "<setting id=\"name\" type=\"string\" value=\"***\" />"
                "<request password=\"***\"><setting id=\"x\" value=\"***\">text</setting></request></vantrell>"},
    };
    for (const Case& c : cases) EXPECT_EQ(maskedForLog(root, c.ids, c.all), c.text);
    // The answer itself keeps its values.
    EXPECT_NE(printed(root).find("password=\"p1\""), std::string::npos);
}

}  // namespace
