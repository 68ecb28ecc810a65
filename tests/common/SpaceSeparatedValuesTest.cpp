/*
 * Checks how SpaceSeparatedValues splits a line into plain, single-quoted and double-quoted
 * values. The constructor does the work: it either yields values that compare with a vector of
 * strings, or throws an error that quotes the line. An unclosed quote is no error but is kept in
 * the flag unclosedQuote.
 */
#include "common/SpaceSeparatedValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Log.h"
#include "common/Messages.h"
#include "support/LogCapture.h"

namespace {

class SpaceSeparatedValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The error texts are compared word for word, so the messages must not depend on what an
        // earlier test set.
        Messages::resetForTest();
        Log::resetForTest();
    }
    void TearDown() override { Log::resetForTest(); }
};

TEST_F(SpaceSeparatedValuesTest, Splitting) {
    // Where fails is set, values is not looked at: the constructor throws before there is a
    // result.
    struct Case {
        std::string line;
        std::vector<std::string> values;
        bool fails;
        const char* why;
    } cases[] = {
        {"a 'b c' \"d\\\"e\" f\\g", {"a", "b c", "d\"e", "f\\g"}, false, "the three kinds of value"},
        {"'a'b", {}, true, "a closing quote needs white space after it"},
        {"a \"b\"c", {}, true, "also for double quotes, after a good value"},
        {"\"\"", {""}, false, "an empty quoted value"},
        {"'' x", {"", "x"}, false, ""},
        {"'a\\' b", {"a\\", "b"}, false, "no escapes in single quotes"},
        {"\"a\\\\b \\'\"", {"a\\b '"}, false, "a backslash takes any next character"},
        {"\"ab\\", {"ab\\"}, false, "a backslash that ends the line stays"},
        {"'open still", {"open still"}, false, "kept on purpose: an unclosed quote ends at the line end"},
        {"a\"b'c d", {"a\"b'c", "d"}, false, "quotes inside a plain value are text"},
        {"  a  ", {"a"}, false, ""},
        {"", {}, false, ""},
        {"%s %d", {"%s", "%d"}, false, "values are no format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + c.line + "] " + c.why);
        if (c.fails) {
            error e = testutil::raisedError([&] { SpaceSeparatedValues v(c.line); });
            EXPECT_EQ(e.text(), "There is a syntax error in the line '" + c.line +
                                    "':\nyou should separate the values with white spaces.\n");
            EXPECT_EQ(testutil::codesOf(e), "(0,1,1,2)");
        } else {
            EXPECT_EQ(SpaceSeparatedValues(c.line), c.values);
        }
    }

    // The line is a value of the message, never a format of its own.
    error e = testutil::raisedError([] { SpaceSeparatedValues v("'%s'%d"); });
    // The outer quotes belong to the message, the inner ones to the line. Were the line used as a
    // format, its %s and %d would not come out unchanged.
    EXPECT_EQ(e.text(),
              "There is a syntax error in the line ''%s'%d':\nyou should separate the values with white spaces.\n");
}

TEST_F(SpaceSeparatedValuesTest, AQuoteLeftOpenIsReported) {
    const struct {
        const char* line;
        bool unclosed;
    } cases[] = {
        {"a 'b", true}, {"\"ab\\", true}, {"'a' \"b\"", false}, {"a'b", false}, {"''", false}, {"'", true}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(SpaceSeparatedValues(c.line).unclosedQuote, c.unclosed);
    }
}

TEST_F(SpaceSeparatedValuesTest, WhiteSpaceIsThatOfTheCLocale) {
    // Made a std::string because a loop over the bare literal would also visit its closing NUL.
    for (char blank : std::string(" \t\n\v\f\r")) {
        SCOPED_TRACE(static_cast<int>(blank));
        // The blank follows a plain, a single-quoted and a double-quoted value in turn; the one at
        // the end must not add a fourth, empty value.
        std::string line = std::string("a") + blank + "'b'" + blank + "\"c\"" + blank;
        EXPECT_EQ(SpaceSeparatedValues(line), (std::vector<std::string>{"a", "b", "c"}));
    }
    // Bytes that some locales count as white space are text here, also after a quote.
    EXPECT_EQ(SpaceSeparatedValues("a\xa0" "b \x85"), (std::vector<std::string>{"a\xa0" "b", "\x85"}));
    // After a closing quote the byte 0xA0 counts as text, so this fails just as 'a'b does.
    EXPECT_THROW(SpaceSeparatedValues("'a'\xa0"), error);
}

}  // namespace
