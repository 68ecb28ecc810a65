// Reading the request documents of the web pages: one row per document, with the values read
// or the exact complaint.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <string>
#include <vector>

#include "common/error.h"
#include "common/tinybind.h"
#include "settings/Options.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"
#include "webui/BackendProtocol.h"

namespace {

// These 38 characters and the 9 of the opening request tag stand on one line before the inner
// text, which therefore starts at column 48. The columns in the expected complaints count on that,
// so a change to this string moves them.
const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Adds no blanks or line breaks around the inner text, which may hold several sibling elements,
// such as a command followed by a locale.
std::string request(const std::string& inner) { return decl + "<request>" + inner + "</request>"; }

// What reading `f` left: "" when it raised nothing, the codes and text of an `error`, or
// "xml: " and the access layer's text.
std::string raised(const std::function<void()>& f) {
    try {
        f();
    } catch (const error& e) {
        // The codes come first, as in "(3,1,1,3) ...". Some of these texts end with a newline,
        // which the rows that compare in full have to spell out.
        return testutil::codesOf(e) + " " + e.text();
    } catch (const tinybind::err& e) {
        // The prefix keeps the two kinds of failure apart in the rows: a complaint of the access
        // layer about a child or attribute carries no codes. An exception of another type is not
        // caught here and leaves the helper.
        return "xml: " + e.message;
    }
    return "";
}

std::string compact(const TiXmlNode& node) {
    TiXmlPrinter printer;
    // Stream printing drops the indentation and line breaks, so a tree can be compared as one
    // string. The printer still writes a blank before the slash of an empty element and turns an
    // apostrophe into its entity, and the expected answers follow both.
    printer.SetStreamPrinting();
    node.Accept(&printer);
    return printer.Str();
}

// Many rows spell out English message texts and hold only while the messages are in English. The
// test of the refused port's language switches the locale itself.
class BackendRequests : public testutil::EnglishTest {};

TEST_F(BackendRequests, RequestDocument) {
    struct Row {
        const char* text;
        const char* command;
        // Compared as a whole, so the newline at the end of the coded texts matters. An empty
        // string means the request must be accepted, and only then is the command column looked
        // at.
        const char* raised;
    };
    // Empty text, plain text, a lone declaration and broken UTF-8 must give the same complaint. In
    // the broken row the byte C3 opens a two-byte sequence, but the closing quote follows instead
    // of a second byte. Element names are matched by case, so both Request and Command are
    // refused. A command without a value is accepted and reads as an empty string.
    const Row rows[] = {
        {"<?xml version=\"1.0\"?><request><command value=\"get_progress\"/></request>", "get_progress", ""},
        {"<request><command/></request>", "", ""},
        {"", "", "(3,1,1,3) no XML root node in request package\n"},
        {"get_progress", "", "(3,1,1,3) no XML root node in request package\n"},
        {"<request><command value=\"get_progress\xC3\"/></request>", "",
         "(3,1,1,3) no XML root node in request package\n"},
        {"<?xml version=\"1.0\"?>", "", "(3,1,1,3) no XML root node in request package\n"},
        {"<Request><command value=\"x\"/></Request>", "",
         "(3,1,1,3) XML root node in request must have named 'request'.\n"},
        {"<answer/>", "", "(3,1,1,3) XML root node in request must have named 'request'.\n"},
        {"<request><Command value=\"x\"/></request>", "",
         "xml: There is no child element 'command' in tag 'request'"},
    };
    for (const Row& row : rows) {
        WebRequest read;
        EXPECT_EQ(raised([&] { read = BackendProtocol::readRequest(row.text); }), row.raised) << row.text;
        // A refused row leaves nothing worth checking in the result, so the root is looked at only
        // after success. The assertion on it comes before the dereference, and when it fails it
        // ends the whole test, not just this row.
        if (!*row.raised) {
            EXPECT_EQ(read.command, row.command) << row.text;
            ASSERT_TRUE(read.root);
            EXPECT_EQ(read.root->ValueStr(), "request");
        }
    }
}

TEST_F(BackendRequests, ProductSelection) {
    struct Row {
        const char* inner;
        // "product/release/type/customize" per entry, each followed by ";".
        const char* read;
        const char* raised;
    };
    // A missing release or type reads as empty and a missing customize as 0, hence "vemdo///0".
    // The value "1" is no boolean here, while "yes" is taken although the complaint names only
    // true and false. Column 58 is the 47 characters before the inner text, the 10 of the products
    // tag, and one.
    const Row rows[] = {
        {"<products><product id=\"tarnix\" release_id=\"tarnix-12\" installation_type=\"Typical\"/>"
         "<product id=\"mardell\" release_id=\"mardell-3\" installation_type=\"Custom\" customize=\"yes\"/>"
         "<product id=\"vemdo\" customize=\"false\"/><product id=\"x\" customize=\"true\"/></products>",
         "tarnix/tarnix-12/Typical/0;mardell/mardell-3/Custom/1;vemdo///0;x///1;", ""},
        {"<products/>", "", ""},
        {"<products><product id=\"tarnix\" customize=\"1\"/></products>", "",
         "xml: There is incorrect boolean attribute 'customize' in element product (row:1 col:58). Must be "
         "'true' or 'false'."},
        {"<product id=\"tarnix\"/>", "", "xml: There is no child element 'products' in tag 'request'"},
    };
    for (const Row& row : rows) {
        // The document owns the elements handed to the parser, so it has to live until the row's
        // checks are done. A new one for each row keeps anything of the previous request out.
        TiXmlDocument doc;
        doc.Parse(request(row.inner).c_str());
        std::string read;
        EXPECT_EQ(raised([&] {
                      // The parser returns its whole list before the first pass of the loop. If it
                      // raises on the second of two products, the text stays empty and does not
                      // hold the first one, which is why refused rows expect nothing read.
                      for (const ProductSelection& s : BackendProtocol::parseProductSelection(doc.RootElement()))
                          read += s.productId + "/" + s.releaseId + "/" + s.installationType + "/" +
                                  (s.customize ? "1" : "0") + ";";
                  }),
                  row.raised)
            << row.inner;
        EXPECT_EQ(read, row.read) << row.inner;
    }
}

TEST_F(BackendRequests, ComponentSelection) {
    struct Row {
        const char* inner;
        // Each product is written as its id, a colon, its component ids with a blank before each,
        // and a semicolon. A product with an empty list thus shows as "mardell:;".
        const char* read;
        const char* raised;
    };
    // A component named twice is kept twice and in the order sent, and the products also stay in
    // document order: tarnix comes before mardell. An empty components element is a valid empty
    // choice, whereas a missing one is a complaint.
    const Row rows[] = {
        {"<products><product id=\"tarnix\"><components><component id=\"base\"/><component id=\"webmail\"/>"
         "<component id=\"base\"/></components></product><product id=\"mardell\"><components/></product>"
         "</products>",
         "tarnix: base webmail base;mardell:;", ""},
        {"<products><product id=\"tarnix\"/></products>", "",
         "xml: There is no child element 'components' in tag 'product'"},
        {"<components/>", "", "xml: There is no child element 'products' in tag 'request'"},
    };
    for (const Row& row : rows) {
        TiXmlDocument doc;
        doc.Parse(request(row.inner).c_str());
        std::string read;
        EXPECT_EQ(raised([&] {
                      for (const auto& product : BackendProtocol::parseComponentSelection(doc.RootElement())) {
                          read += product.first + ":";
                          for (const std::string& id : product.second) read += " " + id;
                          read += ";";
                      }
                  }),
                  row.raised)
            << row.inner;
        EXPECT_EQ(read, row.read) << row.inner;
    }
}

TEST_F(BackendRequests, ComponentSettings) {
    struct Row {
        const char* inner;
        const char* read;
        // True when the row must fail with the internal error. Its text is compared only at the
        // start.
        bool internal;
    };
    // The values come out by id, name before port, although port was sent first. A setting without
    // a value reads as empty, and mardell, whose settings element is empty, does not appear at
    // all. A product without a settings element is an internal error, unlike a product without
    // components in the component selection, which the access layer complains about.
    const Row rows[] = {
        // The later value wins; two elements of one product share its values.
        {"<products><product id=\"tarnix\"><settings><setting id=\"port\" value=\"1\"/>"
         "<setting id=\"port\" value=\"2\"/><setting id=\"name\"/></settings></product>"
         "<product id=\"mardell\"><settings/></product>"
         "<product id=\"tarnix\"><settings><setting id=\"ssl\" value=\"yes\"/></settings></product></products>",
         "tarnix: name= port=2 ssl=yes;", false},
        {"<settings/>", "", true},
        {"<products><product id=\"tarnix\"/></products>", "", true},
    };
    for (const Row& row : rows) {
        TiXmlDocument doc;
        doc.Parse(request(row.inner).c_str());
        std::string read;
        const std::string failure = raised([&] {
            for (const auto& product : BackendProtocol::parseComponentParams(doc.RootElement())) {
                read += product.first + ":";
                for (const auto& value : product.second) read += " " + value.first + "=" + value.second;
                read += ";";
            }
        });
        EXPECT_EQ(read, row.read) << row.inner;
        // 48 is the length of the expected beginning, up to and including the comma after
        // vantrell. What follows it is not compared. Taking the start of a shorter or empty text
        // does not throw, so a row that wrongly succeeds shows up as a plain mismatch.
        if (row.internal)
            EXPECT_EQ(failure.substr(0, 48), "(3,1,1,3) An internal error occured in vantrell,") << row.inner;
        else
            EXPECT_EQ(failure, "") << row.inner;
    }
}

TEST_F(BackendRequests, LocaleLogSizeAndProductIcon) {
    const std::string internal = "(3,1,1,3) An internal error occured in vantrell,";
    struct Row {
        const char* inner;
        // Each row brings its own reader, which turns the result into text. One table and one loop
        // can so cover results as different as a string, a number, a pair and a flag.
        std::function<std::string(TiXmlElement*)> parse;
        const char* read;
        // Only the beginning of the expected text. A row may leave out the part that varies or
        // does not matter, such as the row and column after "in element command".
        std::string raised;
    };
    auto locale = [](TiXmlElement* r) { return BackendProtocol::parseLocale(r); };
    auto size = [](TiXmlElement* r) { return std::to_string(BackendProtocol::parseLogSize(r)); };
    auto icon = [](TiXmlElement* r) {
        const auto read = BackendProtocol::parseProductIconRequest(r);
        // The blank belongs to the suffix, so a request without a product id gives " on" with a
        // leading blank.
        return read.first + (read.second ? " on" : " off");
    };
    auto look = [](TiXmlElement* r) { return std::string(BackendProtocol::parseLookOnly(r) ? "look" : "act"); };
    auto place = [](TiXmlElement* r) {
        // No row expects 7. If the parser reported a place without storing it, the 7 would come
        // out and the row would fail. When it reports no place, the number is not looked at.
        size_t at = 7;
        return BackendProtocol::parsePlace(r, at) ? std::to_string(at) : std::string("none");
    };
    // The largest accepted place, 18446744073709551615, is 2 to the power 64 minus 1, so the row
    // presumes a 64-bit size_t, and one more is refused. Leading zeros are fine in 00012, but the
    // long run of zeros before a 1 is refused although its value would fit. A missing place is not
    // an error, while an empty one is. For the log size, "12x" and an empty value fail with
    // different complaints.
    const Row rows[] = {
        {"<command value=\"set_locale\"/><locale name=\"de_DE.UTF-8\"/>", locale, "de_DE.UTF-8", ""},
        {"<command value=\"set_locale\"/><locale/>", locale, "", ""},
        {"<command value=\"set_locale\"/><Locale name=\"de\"/>", locale, "",
         "(3,1,1,3) Invalid 'set_locale' request: not found child element locale in element request\n"},
        {"<command value=\"get_log\" size=\"4096\"/>", size, "4096", ""},
        {"<command value=\"get_log\" size=\"12x\"/>", size, "",
         "(0,0,0,0) Invalid number format.\n"},
        {"<command value=\"get_log\" size=\"\"/>", size, "", internal},
        {"<command value=\"get_log\"/>", size, "", internal},
        {"<command value=\"get_product_icon\" prod_id=\"tarnix\" enabled=\"no\"/>", icon, "tarnix off", ""},
        {"<command value=\"get_product_icon\" enabled=\"true\"/>", icon, " on", ""},
        {"<command value=\"get_product_icon\" prod_id=\"tarnix\"/>", icon, "",
         "xml: There is no attribute 'enabled' in element command (row:1 col:48)"},
        {"<command value=\"get_product_icon\" prod_id=\"tarnix\" enabled=\"on\"/>", icon, "",
         "xml: There is incorrect boolean attribute 'enabled' in element command (row:1 col:48). Must be "
         "'true' or 'false'."},
        // The page side asks only to look at the current page that another site loads.
        {"<command value=\"get_progress\"/>", look, "act", ""},
        {"<command value=\"get_progress\" look_only=\"true\"/>", look, "look", ""},
        {"<command value=\"get_releases_list\" session_id=\"s\" look_only=\"false\"/>", look, "act", ""},
        {"<command value=\"get_progress\" look_only=\"\"/>", look, "",
         "xml: There is incorrect boolean attribute 'look_only' in element command"},
        // Where the page has read the log up to: any size_t, in digits only.
        {"<command value=\"get_progress_delta\"/>", place, "none", ""},
        {"<command value=\"get_progress_delta\" place=\"0\"/>", place, "0", ""},
        {"<command value=\"get_progress_delta\" place=\"00012\"/>", place, "12", ""},
        {"<command value=\"get_progress_delta\" place=\"18446744073709551615\"/>", place, "18446744073709551615", ""},
        {"<command value=\"get_progress_delta\" place=\"18446744073709551616\"/>", place, "",
         "(3,1,1,3) Invalid place in the log: '18446744073709551616'"},
        {"<command value=\"get_progress_delta\" place=\"000000000000000000001\"/>", place, "",
         "(3,1,1,3) Invalid place in the log: '000000000000000000001'"},
        {"<command value=\"get_progress_delta\" place=\"\"/>", place, "", "(3,1,1,3) Invalid place in the log: ''"},
        {"<command value=\"get_progress_delta\" place=\" 1\"/>", place, "", "(3,1,1,3) Invalid place in the log: ' 1'"},
        {"<command value=\"get_progress_delta\" place=\"-1\"/>", place, "", "(3,1,1,3) Invalid place in the log: '-1'"},
        {"<command value=\"get_progress_delta\" place=\"1e3\"/>", place, "", "(3,1,1,3) Invalid place in the log: '1e3'"},
    };
    for (const Row& row : rows) {
        TiXmlDocument doc;
        doc.Parse(request(row.inner).c_str());
        std::string read;
        // If the reader raises, the assignment does not take place and the text stays empty, as
        // the refused rows expect.
        const std::string failure = raised([&] { read = row.parse(doc.RootElement()); });
        EXPECT_EQ(read, row.read) << row.inner;
        EXPECT_EQ(failure.substr(0, row.raised.size()), row.raised) << row.inner;
        // The comparison of beginnings above accepts any failure when the row expects none, since
        // zero characters always match. This check closes that gap and prints the unexpected text.
        EXPECT_EQ(failure.empty(), row.raised.empty()) << row.inner << ": " << failure;
    }
}

// The record the caller fills before parsing: every field differs from what the rows send.
WebPreferences current() {
    // The requests set only some of the fields, so an old value in the result proves that a field
    // was left alone. With "new" and 1 sent but authentication not used, the proxy part becomes
    // new|1|old-user|old-pw.
    WebPreferences p;
    p.source = "/srv/old";
    p.target = "/var/old";
    p.proxyHost = "old-proxy";
    p.proxyPort = 3128;
    p.proxyUser = "old-user";
    p.proxyPassword = "old-pw";
    p.portsUse = "system";
    p.portsTarball = "/old.tgz";
    p.portsCvsup = "old-cvsup";
    p.portsMasterSiteOverride = "old-override";
    p.portsTarget = "/usr/oldports";
    return p;
}

// Joins the eleven fields in the order in which the expected records are written. Two bars side by
// side mean an empty field, as in "system||old-cvsup", where the tarball was emptied.
std::string fields(const WebPreferences& p) {
    return p.source + "|" + p.target + "|" + p.proxyHost + "|" + std::to_string(p.proxyPort) + "|" + p.proxyUser +
           "|" + p.proxyPassword + "|" + p.portsUse + "|" + p.portsTarball + "|" + p.portsCvsup + "|" +
           p.portsMasterSiteOverride + "|" + p.portsTarget;
}

// Fields three to six of the record that current() fills. This and the next constant repeat its
// values, so they have to be changed together with it.
const std::string oldProxy = "old-proxy|3128|old-user|old-pw";
const std::string oldPorts = "system|/old.tgz|old-cvsup|old-override|/usr/oldports";
const std::string goodPorts =
    "<ports use=\"custom\"><tarball src=\"/tmp/ports.tgz\"/><cvsup use=\"true\" from=\"cvsup.example.org\"/>"
    "<master_site_override>ftp://m.example.org/</master_site_override><target path=\"/usr/ports\"/></ports>";
// The same as the answer prints it.
const std::string goodPortsEchoed =
    "<ports use=\"custom\"><tarball src=\"/tmp/ports.tgz\" /><cvsup use=\"true\" from=\"cvsup.example.org\" />"
    "<master_site_override>ftp://m.example.org/</master_site_override><target path=\"/usr/ports\" /></ports>";

TEST_F(BackendRequests, Preferences) {
    struct Row {
        const char* label;
        std::string preferences;
        // The whole record after parsing, also for refused rows: a refusal does not undo what was
        // already stored.
        std::string record;
        // The answer's root when the values are refused; "" when accepted.
        std::string answer;
    };
    const std::string server = defaultUpdateServerUrl;
    // How much of a refused block is stored depends on where it fails. With the unknown type "ftp"
    // the new target is taken and the source stays. With a mirror or local source that lacks its
    // address, the target stays old even though one was sent. A custom ports block without a
    // tarball has already changed the use to custom, and its other fields stay old. The refused
    // answer repeats the blocks in the order sent and puts each complaint inside the block it
    // concerns.
    const Row rows[] = {
        {"only a proxy block", "<proxy use=\"true\" host=\"p.example.org\" port=\"8080\"/>",
         "/srv/old|/var/old|p.example.org|8080|old-user|old-pw|" + oldPorts, ""},
        {"every block", "<source type=\"mirror\"><mirror src=\"http://m.example.org/\"/><target path=\"/var/dl\"/>"
                        "</source><proxy use=\"true\" host=\"p\" port=\"65535\"><auth use=\"true\" user=\"u\" password=\"pw\"/>"
                        "</proxy>" + goodPorts,
         "http://m.example.org/|/var/dl|p|65535|u|pw|custom|/tmp/ports.tgz|cvsup.example.org|ftp://m.example.org/|/usr/ports",
         ""},
        {"the default update server", "<source type=\"tarnix\"><target path=\"/var/dl\"/></source>",
         server + "|/var/dl|" + oldProxy + "|" + oldPorts, ""},
        {"a local source", "<source type=\"local\"><source path=\"/srv/updates\"/><target path=\"/var/dl\"/></source>",
         "/srv/updates|/var/dl|" + oldProxy + "|" + oldPorts, ""},
        {"proxy not used and auth not used",
         "<proxy use=\"false\" host=\"new\" port=\"1\"/>",
         "/srv/old|/var/old|" + oldProxy + "|" + oldPorts, ""},
        {"auth not used keeps the user", "<proxy use=\"true\" host=\"new\" port=\"1\"><auth use=\"yes\" user=\"n\"/></proxy>",
         "/srv/old|/var/old|new|1|old-user|old-pw|" + oldPorts, ""},
        {"ports not custom empty the tarball although one is given",
         "<ports use=\"system\"><tarball src=\"/tmp/ports.tgz\"/><cvsup use=\"false\" from=\"c\"/>"
         "<master_site_override/><target path=\"/usr/ports\"/></ports>",
         "/srv/old|/var/old|" + oldProxy + "|system||old-cvsup||/usr/ports", ""},
        {"an unknown source type takes the target",
         "<source type=\"ftp\"><target path=\"/var/dl\"/></source>",
         "/srv/old|/var/dl|" + oldProxy + "|" + oldPorts,
         "<vantrell status=\"bad_values\"><preferences><source type=\"ftp\"><target path=\"/var/dl\" />"
         "<error>Invalid source type: ftp</error></source></preferences></vantrell>"},
        {"an empty type and no target",
         "<source type=\"\"/>" + goodPorts,
         "/srv/old|/var/old|" + oldProxy +
             "|custom|/tmp/ports.tgz|cvsup.example.org|ftp://m.example.org/|/usr/ports",
         "<vantrell status=\"bad_values\"><preferences><source type=\"\"><error>Attribute &apos;type&apos; is empty</error>"
         "<error>XML error: There is no child element &apos;target&apos; in tag &apos;source&apos;</error></source>" +
             goodPortsEchoed +
             "</preferences></vantrell>"},
        {"a mirror without its address still reads the other blocks",
         "<source type=\"mirror\"><target path=\"/var/dl\"/></source><proxy use=\"true\" host=\"p\" port=\"81\"/>"
         + goodPorts,
         "/srv/old|/var/old|p|81|old-user|old-pw|custom|/tmp/ports.tgz|cvsup.example.org|ftp://m.example.org/|/usr/ports",
         "<vantrell status=\"bad_values\"><preferences><source type=\"mirror\"><target path=\"/var/dl\" />"
         "<error>XML error: There is no child element &apos;mirror&apos; in tag &apos;source&apos;</error></source>"
         "<proxy use=\"true\" host=\"p\" port=\"81\" />" + goodPortsEchoed + "</preferences></vantrell>"},
        {"two broken blocks count apart",
         "<source type=\"local\"><target path=\"/var/dl\"/></source><ports use=\"custom\"><cvsup/></ports>",
         "/srv/old|/var/old|" + oldProxy + "|custom|/old.tgz|old-cvsup|old-override|/usr/oldports",
         "<vantrell status=\"bad_values\"><preferences><source type=\"local\"><target path=\"/var/dl\" />"
         "<error>XML error: There is no child element &apos;source&apos; in tag &apos;source&apos;</error></source>"
         "<ports use=\"custom\"><cvsup /><error>XML error: There is no child element &apos;tarball&apos; in tag "
         "&apos;ports&apos;</error>"
         "</ports></preferences></vantrell>"},
    };
    for (const Row& row : rows) {
        TiXmlDocument doc;
        doc.Parse(request("<command value=\"set_preferences\"/><preferences>" + row.preferences + "</preferences>")
                      .c_str());
        TiXmlElement* preferences = doc.RootElement()->FirstChildElement("preferences");
        BackendProtocol protocol;
        // Has to come before the parsing, which puts its complaints into this answer. An accepted
        // request leaves it as the bare vantrell element with status ok.
        protocol.resetAnswer();
        WebPreferences record = current();
        bool accepted = false;
        // Refused values must not raise anything. The result is false, and even a complaint of the
        // access layer about a missing child ends up as an error element, with "XML error: "
        // before its text.
        EXPECT_EQ(raised([&] { accepted = protocol.parsePreferences(record, preferences); }), "") << row.label;
        EXPECT_EQ(fields(record), row.record) << row.label;
        EXPECT_EQ(accepted, row.answer.empty()) << row.label;
        // An accepted request echoes nothing back, so this comparison also shows that no
        // preferences element was left in the answer.
        EXPECT_EQ(compact(*protocol.answerRoot()), row.answer.empty() ? "<vantrell status=\"ok\" />" : row.answer)
            << row.label;
    }
}

// The proxy's port is held to 1..65535 as on the command line and the console page; a refused
// port is a bad value of the proxy block, said as the page's own, and the other blocks are
// still read. The page sends the port as typed: blanks around it are not part of it.
TEST_F(BackendRequests, AProxyPortOutsideOneTo65535IsABadValueOfTheProxyBlock) {
    // 4294967377 is 2 to the power 32 plus 81. A reader that cut the number to 32 bits would take
    // it for port 81, so the row demands that the range is checked on the full value. 65535 and
    // 65536 stand on the two sides of the upper limit.
    const struct {
        const char* port;
        int read;  // 0: refused
    } rows[] = {{"1", 1}, {"65535", 65535}, {" 81 ", 81}, {"", 0}, {"0", 0}, {"65536", 0},
                {"99999", 0}, {"-5", 0}, {"80a", 0}, {"4294967377", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("port '") + row.port + "'");
        TiXmlDocument doc;
        // The port goes in exactly as the row has it, blanks included. The good ports block
        // follows the proxy, so its values show whether reading went on after a refused port.
        doc.Parse(request(std::string("<preferences><proxy use=\"true\" host=\"p\" port=\"") + row.port + "\"/>" +
                          goodPorts + "</preferences>")
                      .c_str());
        BackendProtocol protocol;
        protocol.resetAnswer();
        WebPreferences record = current();
        bool accepted = false;
        EXPECT_EQ(raised([&] {
                      accepted = protocol.parsePreferences(record, doc.RootElement()->FirstChildElement("preferences"));
                  }),
                  "");
        EXPECT_EQ(record.portsTarget, "/usr/ports") << "the ports block is read all the same";
        // Zero can serve as the mark for a refusal because port 0 is itself refused, so no
        // accepted row needs it.
        if (row.read) {
            EXPECT_TRUE(accepted);
            EXPECT_EQ(record.proxyPort, row.read);
            EXPECT_EQ(compact(*protocol.answerRoot()), "<vantrell status=\"ok\" />");
            continue;
        }
        EXPECT_FALSE(accepted);
        // The host is not stored either, although "p" is a usable one: a refused port leaves the
        // host and the port as they were, not a new host with the old port.
        EXPECT_EQ(record.proxyHost + "|" + std::to_string(record.proxyPort), "old-proxy|3128");
        const std::string port = row.port;
        // The port is repeated as it was typed, "80a" for example, so the page can show it again
        // beside the complaint. The ports block is echoed as well, although nothing in it was
        // refused.
        EXPECT_EQ(compact(*protocol.answerRoot()),
                  "<vantrell status=\"bad_values\"><preferences><proxy use=\"true\" host=\"p\" port=\"" + port +
                      "\"><error>Please specify a port number from 1 to 65535.</error></proxy>" + goodPortsEchoed +
                      "</preferences></vantrell>");
    }
}

// The refusal of a port is the preferences page's text in the page's language (which the
// engine speaks), not the command line's, which names an option the page does not have.
TEST_F(BackendRequests, ARefusedProxyPortIsSaidInThePagesLanguage) {
    for (const char* locale : {"en_US", "de_DE", "fr_FR", "ja_JP"}) {
        SCOPED_TRACE(locale);
        // Set before the parsing, because the complaint is put into the answer while the request
        // is read. The lookup further down runs under the same locale and so has to give the same
        // text.
        Messages::setLocale(std::string(locale) + ".UTF-8");
        TiXmlDocument doc;
        doc.Parse(request("<preferences><proxy use=\"true\" host=\"p\" port=\"70000\"/></preferences>").c_str());
        BackendProtocol protocol;
        protocol.resetAnswer();
        WebPreferences record = current();
        EXPECT_FALSE(protocol.parsePreferences(record, doc.RootElement()->FirstChildElement("preferences")));
        const TiXmlElement* proxy = protocol.answerRoot()->FirstChildElement("preferences")->FirstChildElement("proxy");
        // Each link is checked before the next one is followed. GetText gives null for an element
        // without text, and building a string from null is undefined, so the text is checked too.
        ASSERT_TRUE(proxy && proxy->FirstChildElement("error") && proxy->FirstChildElement("error")->GetText());
        const std::string said = proxy->FirstChildElement("error")->GetText();
        EXPECT_EQ(said, Messages::getMessage("web_bad_proxy_port"));
        EXPECT_EQ(said.find("--proxy-port"), std::string::npos) << said;
        // Every language has its own text of it.
        EXPECT_EQ(said == "Please specify a port number from 1 to 65535.", std::string(locale) == "en_US") << said;
    }
}

TEST_F(BackendRequests, AnErrorWriterAppendsOnlyWhenAsked) {
    TiXmlElement source("source");
    {
        // The inner block ends this writer's life before the check, so a destructor that wrote the
        // collected text would be noticed.
        ElementErrorWriter writer{tinybind::Element(&source)};
        writer << "Invalid source type: " << 7;
    }
    EXPECT_EQ(compact(source), "<source />") << "going out of scope writes nothing";
    ElementErrorWriter writer{tinybind::Element(&source)};
    writer << "first";
    writer.append();
    // Holds only "first": the text collected by the earlier writer, which was never appended, did
    // not carry over to this one on the same element.
    EXPECT_EQ(compact(source), "<source><error>first</error></source>");
    // Making a writer over an empty element is allowed here, and only the append raises. The text
    // is searched for a part because what surrounds it is not of interest.
    ElementErrorWriter empty{tinybind::Element()};
    EXPECT_NE(raised([&] { empty.append(); }).find("An internal error occured"), std::string::npos);
}

}  // namespace
