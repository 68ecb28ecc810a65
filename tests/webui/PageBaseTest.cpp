// The page base on a hand-made request whose output block is a buffer of the test: response
// writers, the template expander, the language drop-down, answer checks and escapes.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <vector>

#include "support/EnglishTest.h"
#include "support/TestUtil.h"
#include "webui/EmbeddedResources.h"
#include "webui/PageBase.h"

namespace {

using vnhttpd::page_request;

// A request with `room` bytes of output space and nothing else.
class Output {
public:
    // The buffer has one byte more than the request is told of, filled with 0x7f like the rest.
    // With room 10, out_len is 10 and buffer[10] is the guard that a writer going too far would
    // change. The request points into the buffer, so an Output has to be used where it was made
    // and not copied.
    explicit Output(int room = 65536) : buffer(static_cast<size_t>(room) + 1, '\x7f') {
        req.out_buf = buffer.data();
        req.out_len = room;
    }
    page_request* operator->() { return &req; }
    page_request* get() { return &req; }
    // Takes out_used bytes and looks for no closing zero, so a text that stops exactly at the end
    // of the space reads back whole.
    std::string text() const { return std::string(buffer.data(), static_cast<size_t>(req.out_used)); }
    bool ended() const { return (req.flags & vnhttpd::PAGE_LAST) != 0; }
    // The byte after the space is never written.
    bool guardIntact() const { return buffer.back() == '\x7f'; }

private:
    std::vector<char> buffer;
    // The braces zero the request: out_used starts at 0 and no flag is set, so text() is empty and
    // ended() false until a writer changes them.
    page_request req{};
};

class PageBaseTest : public testutil::EnglishTest {};

// Expands into a fresh request. As out_used starts at 0, the returned count has to equal it. Each
// call also checks that the guard byte survived and that the page was not marked as ended, since
// the caller may still have more to write, even when the space ran out.
std::string expand(const std::string& text, const PageVariables& variables = PageVariables(), int room = 65536) {
    Output out(room);
    const int n = expandTemplate(out.get(), text.data(), text.size(), variables);
    EXPECT_EQ(n, out->out_used);
    EXPECT_TRUE(out.guardIntact());
    EXPECT_FALSE(out.ended());
    return out.text();
}

TEST_F(PageBaseTest, TemplatePlaceholders) {
    // The longest variable name that is replaced has 48 characters. One of 49 leaves its
    // placeholder in the text even though a variable of that name is set, so the value "never"
    // must not turn up.
    const std::string name48(48, 'k'), name49(49, 'k');
    const PageVariables variables{{"who", "<b>root</b>"}, {name48, "forty-eight"}, {name49, "never"}};
    // A brace that starts no well-formed placeholder is copied as it stands: one followed by a
    // space or line break, one with a space or line break before its closing brace, or one never
    // closed. Script blocks in a template depend on this. An unset variable, and the empty name in
    // "{@}", give nothing.
    struct Case {
        std::string text;
        std::string expanded;
    } cases[] = {
        {"<title>{web_caption}</title>", "<title>Corvane Products Installer</title>"},
        {"[{@who}]", "[<b>root</b>]"},  // values go in as they are
        {"[{@unset}]", "[]"},
        {"{@" + name48 + "}", "forty-eight"},
        {"{@" + name49 + "}", "{@" + name49 + "}"},
        {"{ x}", "{ x}"},
        {"{@a b}", "{@a b}"},
        {"{web_caption\n}", "{web_caption\n}"},
        {"function f() {\n  return {a: 1};\n}", "function f() {\n  return {a: 1};\n}"},
        {"open {web_caption", "open {web_caption"},
        {"{", "{"},
        {"{@}", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(expand(c.text, variables), c.expanded);
    }
}

TEST_F(PageBaseTest, TemplateUnknownAndEmptyKeys) {
    testutil::AllowUnlocalizedKeys allow;
    // Without the "@" the name is a catalogue key. A key with no text comes back as itself plus a
    // marker, so the empty key leaves the marker alone, where the empty variable name "{@}" gives
    // nothing.
    EXPECT_EQ(expand("<{}>"), "<_(non_localized)>");
    EXPECT_EQ(expand("{no_such_key_at_all}"), "no_such_key_at_all_(non_localized)");
}

TEST_F(PageBaseTest, TemplateStopsAtTheEndOfTheOutput) {
    EXPECT_EQ(expand(std::string(100, 'x'), PageVariables(), 10), std::string(10, 'x'));
    // A value cut in its middle.
    EXPECT_EQ(expand("ab{web_caption}cd", PageVariables(), 9), "abCorvane");
    // With no space at all the buffer is only the guard byte, so a single byte written would show.
    EXPECT_EQ(expand("abc", PageVariables(), 0), "");
}

TEST_F(PageBaseTest, WriteResponseBytesAllOrNothing) {
    {
        // Ten bytes into ten: an exact fit is accepted and does not end the page.
        Output out(10);
        EXPECT_EQ(writeResponseBytes(out.get(), "0123456789", 10), 10);
        EXPECT_EQ(out.text(), "0123456789");
        EXPECT_FALSE(out.ended());
    }
    {
        Output out(10);
        // Three bytes used leave seven, so eight are refused as a whole: the result is 0, out_used
        // stays at 3 and the page is marked as ended. The template expander differs here, as it
        // writes what fits and leaves the page open.
        out->out_used = 3;
        EXPECT_EQ(writeResponseBytes(out.get(), "12345678", 8), 0);
        EXPECT_EQ(out->out_used, 3);
        EXPECT_TRUE(out.ended());
        EXPECT_TRUE(out.guardIntact());
    }
}

TEST_F(PageBaseTest, HeadWriters) {
    const std::string body = "var x = 1;\n";
    const int n = static_cast<int>(body.size());
    // These five writers take the body along with the head and end the page themselves, so nothing
    // may follow them. All but the text writer name the body's length, 11 bytes here.
    struct Case {
        const char* what;
        void (*write)(page_request*, const char*, int);
        std::string expected;
    } cases[] = {
        {"text", sendTextHead, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body},
        {"script", sendJavascriptHead,
         "HTTP/1.1 200 OK\r\nContent-Type: text/javascript\r\nContent-length: 11\r\n\r\n" + body},
        {"style", sendCssHead, "HTTP/1.1 200 OK\r\nContent-Type: text/css\r\nContent-length: 11\r\n\r\n" + body},
        {"png", sendPngHead, "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-length: 11\r\n\r\n" + body},
        {"gif", sendGifHead, "HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\nContent-length: 11\r\n\r\n" + body},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Output out;
        c.write(out.get(), body.data(), n);
        EXPECT_EQ(out.text(), c.expected);
        EXPECT_TRUE(out.ended());
    }
    {
        Output out;
        // Only the head is written and the page stays open, because the caller adds the body. The
        // same holds for the attachment head below.
        sendHtmlHead(out.get());
        EXPECT_EQ(out.text(), "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                              "Content-Security-Policy: frame-ancestors 'none'\r\nX-Frame-Options: DENY\r\n"
                              "Referrer-Policy: same-origin\r\n\r\n");
        EXPECT_FALSE(out.ended());
    }
    {
        Output out;
        sendAttachmentHead(out.get(), "vantrell3.log", "application/octet-stream");
        EXPECT_EQ(out.text(),
                  "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                  "Content-Disposition: attachment; filename=vantrell3.log\r\n\r\n");
        EXPECT_FALSE(out.ended());
    }
    {
        // A large script: the length line says so; a body that does not fit goes without body.
        const std::string big(141161, 'j');
        Output out(200000);
        sendJavascriptHead(out.get(), big.data(), static_cast<int>(big.size()));
        EXPECT_NE(out.text().find("\r\nContent-length: 141161\r\n\r\n"), std::string::npos);
        // The 74 bytes are the head: 17 for the status line, 31 for the content type, 24 for the
        // length line with its six digits, and 2 for the empty line.
        EXPECT_EQ(out.text().size(), 141161u + 74u);
        // The head fits into 1000 bytes and the script does not. As a body goes in whole or not at
        // all, no part of it is written; the length line still names the full size and the page
        // ends.
        Output small(1000);
        sendJavascriptHead(small.get(), big.data(), static_cast<int>(big.size()));
        EXPECT_EQ(small.text(), "HTTP/1.1 200 OK\r\nContent-Type: text/javascript\r\nContent-length: 141161\r\n\r\n");
        EXPECT_TRUE(small.ended());
    }
}

TEST_F(PageBaseTest, InternalErrorPageEscapesTheMessage) {
    Output out;
    // Writes a complete response, head included, and ends it. The message is escaped on the way,
    // so callers pass it as plain text; one escaped beforehand would show its entities.
    internalErrorPage(out.get(), "a<b");
    EXPECT_EQ(out.text(),
              "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
              "Content-Security-Policy: frame-ancestors 'none'\r\nX-Frame-Options: DENY\r\n"
              "Referrer-Policy: same-origin\r\n\r\n\r\n<html>\r\n"
              "<head><title>Corvane Products Installer</title></head>\r\n<body>\r\n"
              "Internal error occured:<br>\r\na&lt;b<br>\r\n<hr>\r\n</body></html>\r\n");
    EXPECT_TRUE(out.ended());
}

TEST_F(PageBaseTest, RefreshPageIsABodyOnly) {
    Output out;
    // Neither status line nor header lines are written, so a caller has to send a head before this
    // body. The page ends with it.
    refreshPage(out.get());
    EXPECT_EQ(out.text(),
              "<html>\r\n<head>\r\n<meta http-equiv=\"refresh\" content=\"0; url=/summary.html\">"
              "</head><body>\r\n</body></html>\r\n");
    EXPECT_TRUE(out.ended());
}

TEST_F(PageBaseTest, SessionCookieLine) {
    EXPECT_EQ(sessionCookieLine("abc"), "Set-Cookie: sessionID=abc; HttpOnly; SameSite=Strict\r\n");
    setSecureSessionCookie(true);
    EXPECT_EQ(sessionCookieLine("abc"), "Set-Cookie: sessionID=abc; HttpOnly; SameSite=Strict; Secure\r\n");
    // The setting belongs to no object and outlasts the test, so it is put back for the cookie
    // lines of later tests.
    setSecureSessionCookie(false);
}

TEST_F(PageBaseTest, LanguageSelector) {
    // The selector replaces what the string held, unlike autoRefreshNote, which appends to it.
    std::string out = "replaced";
    languageSelector(out, true);
    EXPECT_EQ(out,
              "<select name=\"login_locale\"onChange=\"submit()\">\n"
              "        <option value=\"en_US\" selected>English</option>\n"
              "        <option value=\"de_DE\">German</option>\n"
              "        <option value=\"es_ES\">Spanish</option>\n"
              "        <option value=\"fr_FR\">French</option>\n"
              "        <option value=\"it_IT\">Italian</option>\n"
              "        <option value=\"ja_JP\">Japanese</option>\n"
              "        <option value=\"nl_NL\">Dutch</option>\n"
              "        <option value=\"ru_RU\">Russian</option>\n"
              "        <option value=\"zh_CN\">Chinese</option>\n"
              "        <option value=\"zh_TW\">Chinese TW</option>\n"
              "    </select>");
    // The current locale is cut at its first ".".
    Messages::setLocale("de_DE.UTF-8");
    // With false the list has no onChange, so a choice waits for the form to be sent. The 29
    // characters compared below are the whole opening tag and its line feed.
    languageSelector(out, false);
    EXPECT_EQ(out.substr(0, 29), "<select name=\"login_locale\">\n");
    EXPECT_NE(out.find("<option value=\"de_DE\" selected>German</option>"), std::string::npos);
    EXPECT_EQ(out.find("<option value=\"en_US\" selected>"), std::string::npos);
}

// The language a locale shows: what the login and preferences forms compare their list's choice
// with.
TEST_F(PageBaseTest, LanguageEntry) {
    // The encoding is cut off first and the rest looked up in the list: "C.UTF-8" becomes "C",
    // which is not listed and so falls back to en_US. A real language without an entry, such as
    // pt_BR, ends there too.
    const struct {
        const char* locale;
        const char* entry;
    } rows[] = {
        {"de_DE.UTF-8", "de_DE"},
        {"de_DE", "de_DE"},
        {"zh_TW.UTF-8", "zh_TW"},
        {"en_US.UTF-8", "en_US"},
        // The catalogue's English stands for these: the list's first entry.
        {"C", "en_US"},
        {"POSIX", "en_US"},
        {"C.UTF-8", "en_US"},
        {"pt_BR.UTF-8", "en_US"},
        {"", "en_US"},
    };
    for (const auto& row : rows) EXPECT_EQ(languageEntry(row.locale), row.entry) << row.locale;
}

TEST_F(PageBaseTest, AutoRefreshNote) {
    std::string out = "before ";
    autoRefreshNote(out);
    EXPECT_EQ(out,
              "before <p style=\"text-align: center;\">This page will automatically refresh in a while.<br>If you "
              "experience any difficulties, follow this <a href=\"/\">link</a>.</p>\n");
}

TEST_F(PageBaseTest, ElementDescription) {
    // The first description with text directly inside it wins. An empty one is passed over, and
    // text within a nested element does not count: "<b>x</b>text after" gives "text after". An
    // element without any description, or a null one, gives an empty string.
    struct Case {
        const char* xml;
        const char* description;
    } cases[] = {
        {"<r><name>n</name><description>first</description><description>second</description></r>", "first"},
        {"<r><description/><description>after an empty one</description></r>", "after an empty one"},
        {"<r><description><b>x</b>text after</description></r>", "text after"},
        {"<r><other>x</other></r>", ""},
        {"<r/>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        TiXmlDocument d;
        d.Parse(c.xml);
        EXPECT_EQ(elementDescription(d.RootElement()), c.description);
    }
    EXPECT_EQ(elementDescription(nullptr), "");
}

TEST_F(PageBaseTest, CheckBackendAnswer) {
    // The checks run in order: a root element, its name with case respected, the status attribute,
    // then the status value. A UTF-8 sequence cut short makes the whole answer count as having no
    // root. The statuses warning, bad_values and bad_page are accepted, so callers must look at
    // the status and not only at the result.
    struct Case {
        const char* answer;
        bool accepted;
        const char* status;
        const char* errorText;
    } cases[] = {
        {"not xml at all", false, "", "Bad response from backend: no root element."},
        {"", false, "", "Bad response from backend: no root element."},
        {"<other status=\"ok\"/>", false, "", "Bad response from backend: wrong root element."},
        {"<Vantrell status=\"ok\"/>", false, "", "Bad response from backend: wrong root element."},
        {"<vantrell/>", false, "", "Bad response from backend: the status attribute is missing."},
        {"<vantrell status=\"ok\" note=\"\xE2\x82\"/>", false, "", "Bad response from backend: no root element."},
        {"<vantrell status=\"error\"/>", false, "error", "Unknown error occured in backend."},
        {"<vantrell status=\"error\" error_message=\"disk full\"/>", false, "error", "disk full"},
        {"<vantrell status=\"prepare_self_upgrade\"/>", false, "prepare_self_upgrade", "Unknown error occured in backend."},
        {"<?xml version=\"1.0\"?>\n<vantrell status=\"ok\"><page id=\"x\"/></vantrell>", true, "ok", ""},
        {"<vantrell status=\"warning\"/>", true, "warning", ""},
        {"<vantrell status=\"bad_values\"/>", true, "bad_values", ""},
        {"<vantrell status=\"bad_page\"/>", true, "bad_page", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Fresh strings for each case, so that an answer refused before its status was read is
        // seen to leave the status empty, not holding the value of the row before.
        std::string errorText, status;
        EXPECT_EQ(checkBackendAnswer(c.answer, errorText, status), c.accepted);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(errorText, c.errorText);
    }
}

TEST_F(PageBaseTest, FixedRequestText) {
    EXPECT_EQ(fixedRequestText("get_current_page"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
              "<request>  <command value=\"get_current_page\" /></request>");
}

TEST_F(PageBaseTest, Escapes) {
    // Identifiers are built byte by byte: whatever is no ASCII letter, digit or underscore becomes
    // "_", so the two umlaut-like letters of "Gr\xc3\xbc\xc3\x9fe" give four. Different texts can
    // thus share an identifier. Literals are split after a hex escape where the next letter would
    // otherwise be read as one more hex digit.
    struct Case {
        std::string in, html, script, identifier;
    } cases[] = {
        {"plain_Name-1.0 42", "plain_Name-1.0 42", "plain_Name-1.0 42", "plain_Name_1_0_42"},
        {"a&b<c>\"d'e", "a&amp;b&lt;c&gt;&quot;d&#39;e", "a\\x26b\\x3cc\\x3e\\x22d\\x27e", "a_b_c__d_e"},
        {"back\\slash", "back\\slash", "back\\x5cslash", "back_slash"},
        {"</script>", "&lt;/script&gt;", "\\x3c/script\\x3e", "__script_"},
        {std::string("line\nbreak\r\t\x01", 13), std::string("line\nbreak\r\t\x01", 13),
         "line\\x0abreak\\x0d\\x09\\x01", "line_break___"},
        {"Gr\xc3\xbc\xc3\x9f""e", "Gr\xc3\xbc\xc3\x9f""e", "Gr\xc3\xbc\xc3\x9f""e", "Gr____e"},
        // U+2028 and U+2029 end a script line (a // comment among them); their neighbours
        // U+2027 and U+202A, and a sequence cut short, are plain text.
        {"a\xe2\x80\xa8""b\xe2\x80\xa9", "a\xe2\x80\xa8""b\xe2\x80\xa9", "a\\u2028b\\u2029", "a___b___"},
        {"\xe2\x80\xa7\xe2\x80\xaa\xe2\x80", "\xe2\x80\xa7\xe2\x80\xaa\xe2\x80", "\xe2\x80\xa7\xe2\x80\xaa\xe2\x80",
         "________"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(htmlText(c.in), c.html);
        EXPECT_EQ(scriptText(c.in), c.script);
        EXPECT_EQ(scriptIdentifier(c.in), c.identifier);
    }
}

// Catalogue texts carry "\\n" for the line break of a dialog and may escape their quotes
// already; inside a script string both mean what the text's author meant, nothing doubled.
TEST_F(PageBaseTest, CatalogueTextsInScriptStrings) {
    // A backslash before n, r or t stays an escape, and a doubled one becomes a single \x5c, so in
    // "a\\nb" the n is a plain letter. Before other characters the backslash is dropped and the
    // character escaped as usual: \' gives \x27, while \x41 gives x41. A backslash at the very end
    // is kept as \x5c.
    const struct {
        std::string in, out;
    } cases[] = {
        {"Not finished.\\nCancel anyway?", "Not finished.\\nCancel anyway?"},
        {"l'installation", "l\\x27installation"},
        {"l\\'installation", "l\\x27installation"},
        {"say \"no\"", "say \\x22no\\x22"},
        {"tab\\there\\r", "tab\\there\\r"},
        {"a\\\\nb", "a\\x5cnb"},
        {"</script>&", "\\x3c/script\\x3e\\x26"},
        {"ends\\", "ends\\x5c"},
        {"\\x41", "x41"},
        {std::string("raw\nbreak", 9), "raw\\x0abreak"},
        {"line\xe2\x80\xa8sep\\\xe2\x80\xa9", "line\\u2028sep\\u2029"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(catalogueScriptText(c.in), c.out);
    }
}

TEST_F(PageBaseTest, LoginTemplatesAreCompiledIn) {
    for (const char* name : {"templates/login.xhtml", "templates/login_error.xhtml"}) {
        SCOPED_TRACE(name);
        const EmbeddedResource* r = findEmbeddedResource(name);
        ASSERT_NE(r, nullptr);
        const std::string onDisk = testutil::readFile(std::string(VN_SOURCE_DIR) + "/src/webui/resources/" + name);
        // Compares with the file in the source tree, so a template edited without its compiled-in
        // copy being renewed fails here.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->bytes), r->length), onDisk);
        // A zero byte follows the contents and is not counted in length, so the bytes can also be
        // read as a C string.
        EXPECT_EQ(r->bytes[r->length], 0);
    }
    EXPECT_EQ(findEmbeddedResource("templates/none.xhtml"), nullptr);
}

}  // namespace
