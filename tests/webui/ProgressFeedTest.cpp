// The progress feed from engine answers: the exact text the progress page parses, and that
// every such text is JSON (the page's parser is the browser's JSON.parse).
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/utils.h"
#include "support/FixtureServers.h"
#include "support/TestUtil.h"
#include "webui/percentagePage.h"

namespace {

// The feed of an answer document's elements, written into a page's output space.
std::string feedOf(const std::string& answerXml) {
    TiXmlDocument answer;
    answer.Parse(answerXml.c_str());
    // An EXPECT, because the fatal ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_FALSE(answer.Error()) << answer.ErrorDesc();
    const TiXmlElement* root = answer.RootElement();
    // The request only points into this buffer, so it has to live until the text has been copied
    // out below.
    std::vector<char> out(65536);
    // The empty braces zero the remaining fields, so the count of used bytes starts at 0.
    vnhttpd::page_request req{};
    req.out_buf = out.data();
    req.out_len = static_cast<int>(out.size());
    // Gets the first child and goes on from there through its siblings; an answer without children
    // passes null, which must give "[]".
    writeFeed(root ? root->FirstChildElement() : nullptr, &req);
    // The text is taken by its counted length, so it needs no terminating zero.
    return std::string(out.data(), static_cast<size_t>(req.out_used));
}

std::string answer(const std::string& children) { return "<vantrell status=\"ok\">" + children + "</vantrell>"; }

// The console element as the engine writes it: its output as a quoted script literal.
std::string console(const std::string& output) {
    TiXmlElement element("console");
    // Two layers of escaping: the quoted literal first, then the XML escaping done on printing,
    // which the parser in feedOf() undoes again. InsertEndChild stores a copy, so the temporary
    // text node is fine here.
    element.InsertEndChild(TiXmlText(toQuotedHtmlString(output)));
    TiXmlPrinter printer;
    element.Accept(&printer);
    return printer.Str();
}

struct FeedCase {
    const char* what;
    std::string answer;
    std::string feed;
};

TEST(ProgressFeed, AnswersAsFeeds) {
    const std::string two = "<products><product id=\"a\"><progress status=\"in_progress\" percentage=\"40\"/></product>"
                            "<product id=\"b\"><progress status=\"waiting\"/></product></products>";
    const FeedCase cases[] = {
        {"two products and the console", answer(two + "<console>\"TEXT\"</console>"),
         "[[{ \"prodId\": \"a\", \"status\": \"in_progress\" , \"percentage\": \"40\"}, { \"prodId\": \"b\", "
         "\"status\": \"waiting\" }], [{ \"output\": \"TEXT\"}]]"},
        {"the second product has no status: no comma is left behind",
         answer("<products><product id=\"a\"><progress status=\"waiting\"/></product>"
                "<product id=\"b\"><progress percentage=\"5\"/></product></products>"),
         "[[{ \"prodId\": \"a\", \"status\": \"waiting\" }]]"},
        {"only the second product has a status",
         answer("<products><product id=\"a\"/><product id=\"b\"><progress status=\"completed\"/></product></products>"),
         "[[{ \"prodId\": \"b\", \"status\": \"completed\" }]]"},
        {"products without id, progress or status give no entry",
         answer("<products><product><progress status=\"waiting\"/></product><product id=\"x\"/>"
                "<product id=\"y\"><other/></product></products>"),
         "[[]]"},
        {"the last progress decides; its missing percentage is absent",
         answer("<products><product id=\"a\"><progress status=\"in_progress\" percentage=\"10\"/>"
                "<progress status=\"completed\"/></product></products>"),
         "[[{ \"prodId\": \"a\", \"status\": \"completed\" }]]"},
        {"an empty percentage is still written",
         answer("<products><product id=\"a\"><progress status=\"in_progress\" percentage=\"\"/></product></products>"),
         "[[{ \"prodId\": \"a\", \"status\": \"in_progress\" , \"percentage\": \"\"}]]"},
        {"no console element: only the product list", answer("<products/>"), "[[]]"},
        {"a console without text", answer("<products/><console></console>"), "[[], []]"},
        {"other elements give nothing", answer("<warning>w</warning><products/><other/>" + console("x")),
         "[[], [{ \"output\": \"x\"}]]"},
        {"no elements", answer(""), "[]"},
        {"ids, statuses and percentages are JSON string contents",
         answer("<products><product id=\"a&quot;b\\c&#x09;\"><progress status=\"in_progress\" "
                "percentage=\"4\\0\"/></product></products>"),
         "[[{ \"prodId\": \"a\\\"b\\\\c\\u0009\", \"status\": \"in_progress\" , \"percentage\": \"4\\\\0\"}]]"},
        {"console output with a tab, quotes, markup and line breaks",
         answer("<products/>" + console("col1\tcol2 \"q\"\n<b>bold</b>\\\r\n")),
         "[[], [{ \"output\": \"col1\\u0009col2&nbsp;\\\"q\\\"<br>\\n&lt;b&gt;bold&lt;/b&gt;\\\\<br>\\n\"}]]"},
    };
    std::string all;
    for (const FeedCase& c : cases) {
        // Names the case in any failure below, including one raised inside feedOf().
        SCOPED_TRACE(c.what);
        const std::string feed = feedOf(c.answer);
        EXPECT_EQ(feed, c.feed);
        // The separator goes before each feed except the first. A trailing one would give the
        // Python loop an empty last line, which is not valid JSON.
        all += (all.empty() ? "" : "\n") + feed;  // control bytes are escaped: one line each
    }
    // Every feed must parse as JSON.
    const testutil::RunResult r = testutil::run(
        {testutil::systemPython(), "-c",
         "import json,sys\n"
         "for line in sys.stdin.read().split('\\n'):\n"
         "    json.loads(line)\n"},
        {}, all);
    // json.loads raises on the first bad line, which ends Python with a nonzero status and leaves
    // the traceback in the error text shown here.
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(ProgressFeed, HeadIsExact) {
    EXPECT_EQ(std::strlen(feedHead), 169u);
    // The two header lines take 17 and 26 characters with their line ends, so 44 reaches the first
    // letter of the third; the total length above covers the rest.
    EXPECT_EQ(std::string(feedHead).substr(0, 44), "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nP");
    // One fixed head serves feeds of different lengths, so it cannot state a length.
    EXPECT_EQ(std::string(feedHead).find("Content-length"), std::string::npos);
}

}  // namespace
