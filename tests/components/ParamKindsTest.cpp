// The value kinds without explanations: what each accepts and how it stores it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/ParamBool.h"
#include "components/ParamCases.h"
#include "components/ParamDomain.h"
#include "components/ParamEmail.h"
#include "components/ParamEnum.h"
#include "components/ParamFloat.h"
#include "components/ParamHostname.h"
#include "components/ParamInteger.h"
#include "components/ParamUrl.h"
#include "components/TreeCatalogue.h"
#include "support/EnglishTest.h"

namespace {

using testutil::expectParamCases;
using testutil::ParamCase;
using testutil::TreeCatalogue;

// Supplies the component that every parameter here is made for. The tests make the parameters
// themselves, a new one for nearly every text, so no value carries over from one case to the next.
class ParamKindsTest : public testutil::EnglishTest {
protected:
    // Has to come before the owner, whose initializer already uses it.
    TreeCatalogue tarnix{"tarnix"};
    std::shared_ptr<VnComponent> owner = tarnix.component("base", 1);
};

// The spelling is not kept: "y", "YES" and "True" are all stored as "true", so later readers have
// two values to deal with. The empty text is refused and does not count as false.
TEST_F(ParamKindsTest, BooleansStoreTrueOrFalse) {
    expectParamCases([&] { return std::make_shared<ParamBool>(owner.get(), "ssl"); },
                     {
                         {"YES", true, "true", nullptr},
                         {"y", true, "true", nullptr},
                         {"True", true, "true", nullptr},
                         {"N", true, "false", nullptr},
                         {"no", true, "false", nullptr},
                         {"FALSE", true, "false", nullptr},
                         {"1", false, nullptr, nullptr},
                         {"on", false, nullptr, nullptr},
                         {"", false, nullptr, nullptr},
                         {" yes", false, nullptr, "blanks are not trimmed"},
                     });
}

TEST_F(ParamKindsTest, UrlsNeedASchemeAndAFurtherSlash) {
    expectParamCases([&] { return std::make_shared<ParamUrl>(owner.get(), "mirror"); },
                     {
                         {"http://example.com/", true, nullptr, nullptr},
                         {"ftp://example.com/pub/x", true, nullptr, nullptr},
                         {"http://example.com", false, nullptr, "no slash after the host"},
                         {"://example.com/", false, nullptr, "no scheme"},
                         {"see http://example.com/ now", true, nullptr, "a search: found inside other words"},
                         {"", false, nullptr, nullptr},
                     });
}

// Host names and domain names share the rule; only host names take a dotted quad found
// anywhere in the text.
TEST_F(ParamKindsTest, HostAndDomainNames) {
    // The longest label accepted; the row with 64 letters goes one over.
    const std::string label63(63, 'a');
    // Four labels of 63 and three dots: 252 + 3 = 255 bytes, the longest name accepted.
    const std::string name255 = label63 + "." + label63 + "." + label63 + "." + label63;
    // Three labels of 63 with their dots make 192, then 62 letters and ".a" bring it to 256. No
    // label is too long, so only the total length can be the reason for the refusal.
    const std::string name256 = label63 + "." + label63 + "." + label63 + "." + std::string(62, 'a') + ".a";
    struct Row {
        std::string text;
        bool host;
        bool domain;
        const char* why;
    };
    // Two rows depend on exact lengths. The one with a dotted quad puts 8 bytes in front of the
    // 248 left of the long name, 256 again. The one with a NUL gives its length of 14, 11 for the
    // name, one for the NUL and 2 after it, as the string would otherwise end at the NUL.
    const Row rows[] = {
        {"a.b", true, true, ""},
        {"Mail-1.Example.com", true, true, ""},
        {"1.2.3.4", true, true, "digits make labels too"},
        {"a; b 1.2.3.4", true, false, "kept: any text holding a dotted quad is a host name"},
        {"a", false, false, "one label"},
        {"-a.b", false, false, ""},
        {"a-.b", false, false, ""},
        {"a..b", false, false, ""},
        {"a.b.", false, false, ""},
        {"a\\b.c", true, true, "kept: a backslash may stand inside a label"},
        {"localhost.rev", false, false, ""},
        {"x.in-addr.arpa", false, false, ""},
        {"4.3.2.1.in-addr.arpa", false, false, "refused before the dotted quad is looked for"},
        {std::string(64, 'a') + ".b", false, false, "a label of 64"},
        {name255, true, true, "255 bytes"},
        {name256, false, false, "256 bytes"},
        {"1.2.3.4 " + name256.substr(8), false, false, "too long even with a dotted quad"},
        {"evil\nexample.com", false, false, "a second line does not stand for the whole name"},
        {std::string("example.com\0;x", 14), false, false, "nor does the part before a NUL byte"},
        {"x\n1.2.3.4", true, false, "kept: the dotted quad is a search"},
    };
    for (const Row& r : rows) {
        // Long names are cut to 40 bytes in the failure message; the size tells apart those that
        // begin alike.
        SCOPED_TRACE(r.text.substr(0, 40) + " (" + std::to_string(r.text.size()) + " bytes) " + r.why);
        // Both kinds judge the same text, each in a new parameter, so the rows show directly where
        // the two rules differ: a dotted quad amid other text.
        ParamHostname host(owner.get(), "hostname");
        ParamDomain domain(owner.get(), "domain");
        EXPECT_EQ(host.setValue(r.text), r.host);
        EXPECT_EQ(domain.setValue(r.text), r.domain);
    }
}

// The bounds are texts, as a description gives them, and an empty one means no limit on that side.
struct BoundedCase {
    const char* min;
    const char* max;
    const char* text;
    bool accepted;
    const char* why;
};

// A number kind made with each row's bounds is offered the row's text; an accepted text is
// stored as it was written.
template <class Kind>
void expectBoundedCases(VnComponent* owner, const std::vector<BoundedCase>& rows) {
    for (const BoundedCase& r : rows) {
        SCOPED_TRACE(std::string(r.min) + ".." + r.max + " " + r.text + " " + r.why);
        // Each kind tested here has to offer this constructor: owner, id, minimum, maximum.
        Kind p(owner, "number", r.min, r.max);
        EXPECT_EQ(p.setValue(r.text), r.accepted);
        // A refused text has to leave nothing stored, not even the number that could be read from
        // it.
        EXPECT_EQ(p.getStoredValue(), r.accepted ? r.text : "");
    }
}

// Without bounds the limits are those of a 32-bit int, and each is tested with its neighbour:
// 2147483647 passes, 2147483648 does not. The characters are checked before the number counts, so
// "4.2" is refused although it starts with 4, while "1-2" passes and is stored whole.
TEST_F(ParamKindsTest, IntegersAreDigitsAndSignsInTheRangeOfInt) {
    expectParamCases([&] { return std::make_shared<ParamInteger>(owner.get(), "port", "", ""); },
                     {
                         {"42", true, nullptr, nullptr},
                         {"-7", true, nullptr, nullptr},
                         {"", true, nullptr, "reads as 0"},
                         {"+5", true, nullptr, nullptr},
                         {"2147483647", true, nullptr, nullptr},
                         {"-2147483648", true, nullptr, nullptr},
                         {"1-2", true, nullptr, "kept: only the leading number is read"},
                         {"4.2", false, nullptr, nullptr},
                         {"4 2", false, nullptr, nullptr},
                         {"2147483648", false, nullptr, nullptr},
                         {"-2147483649", false, nullptr, nullptr},
                         {"0x10", false, nullptr, nullptr},
                     });
    ParamInteger p(owner.get(), "port", "1", "10");
    // The bounds are handed back as the texts they were given as.
    EXPECT_EQ(p.getMin(), "1");
    EXPECT_EQ(p.getMax(), "10");
}

// The description's bounds belong to the range, as for floats.
TEST_F(ParamKindsTest, IntegersStayWithinTheirBounds) {
    // Empty text reads as 0 here too, so a minimum of 1 refuses it although the unbounded kind
    // takes it. A bound that cannot be read is not ignored: with a maximum of "1.5" even 1 is
    // refused.
    expectBoundedCases<ParamInteger>(owner.get(), {
        {"1", "65535", "8080", true, ""},
        {"1", "65535", "1", true, "the bounds belong to the range"},
        {"1", "65535", "65535", true, ""},
        {"1", "65535", "65536", false, ""},
        {"1", "65535", "99999", false, ""},
        {"1", "65535", "0", false, ""},
        {"1", "65535", "-5", false, ""},
        {"1", "65535", "", false, "reads as 0, below the minimum"},
        {"1", "65535", "eighty", false, ""},
        {"", "10", "-5", true, "only the given bound counts"},
        {"", "10", "11", false, ""},
        {"-5", "", "-6", false, ""},
        {"-5", "", "2147483647", true, ""},
        {"abc", "", "5", false, "a bound that reads as no number"},
        {"", "1.5", "1", false, "a bound that reads as no integer"},
    });
}

TEST_F(ParamKindsTest, FloatsAreJudgedByTheirLeadingNumber) {
    // With a bound, the number at the start is compared: "0.5abc" counts as 0.5 and passes 0..1,
    // "x1" has none and fails. Without bounds a number anywhere is enough, so "x1" passes.
    // Comparisons with NaN are false, so a NaN as text or as bound never lies within a range.
    expectBoundedCases<ParamFloat>(owner.get(), {
        {"0", "1", "0.5", true, ""},
        {"0", "1", "5e-1", true, ""},
        {"0", "1", "0.5abc", true, "the leading number decides"},
        {"0", "1", ".5", true, ""},
        {"0", "1", "1", true, "the bounds belong to the range"},
        {"0", "1", "0", true, ""},
        {"0", "1", "1.5", false, ""},
        {"0", "1", "-0.1", false, ""},
        {"0", "1", "abc", false, "no number at all"},
        {"0", "1", "x1", false, "a number inside, none at the start: nothing to compare"},
        {"0", "1", "nan1", false, "not a number compares with nothing"},
        {"", "", "x1", true, "without bounds, a number anywhere will do"},
        {"", "", "1e5", true, ""},
        {"", "", "nan", false, ""},
        {"", "10", "11", false, ""},
        {"", "10", "-5", true, ""},
        {"-5", "", "-6", false, ""},
        {"abc", "", "0.5", false, "a bound that reads as no number"},
        {"", "nan", "0.5", false, ""},
    });
}

TEST_F(ParamKindsTest, EnumsTakeAChoiceIdExactly) {
    // Pairs of id and display name. Only the id is accepted, letter case and blanks included.
    const ParamEnum::Choices choices = {{"a", "First"}, {"b", "Second"}};
    expectParamCases(
        [&] {
            // The choices are set inside the factory because every case gets a new parameter,
            // which starts without them.
            auto p = std::make_shared<ParamEnum>(owner.get(), "mode");
            p->setChoices(choices);
            return p;
        },
        {
            {"a", true, nullptr, nullptr},
            {"b", true, nullptr, nullptr},
            {"A", false, nullptr, nullptr},
            {"c", false, nullptr, nullptr},
            {"a ", false, nullptr, nullptr},
            {"First", false, nullptr, "the display name is not a choice"},
            {"", false, nullptr, nullptr},
        });
    // An empty list of choices refuses everything and does not mean that any text will do.
    expectParamCases([&] { return std::make_shared<ParamEnum>(owner.get(), "mode"); },
                     {{"a", false, nullptr, "no choices"}, {"", false, nullptr, "no choices"}});

    ParamEnum p(owner.get(), "mode");
    p.setChoices(choices);
    p.setChoices({{"c", "Third"}});
    EXPECT_FALSE(p.setValue("a")) << "the new list replaces the old one";
    EXPECT_TRUE(p.setValue("c"));
}

TEST_F(ParamKindsTest, EmailsHoldOneAtBetweenTwoParts) {
    // Both sides of the one '@' need at least one character. The text is judged as a whole and not
    // line by line, so a line end cannot hide what follows it, and one at the very end is refused
    // as well.
    expectParamCases([&] { return std::make_shared<ParamEmail>(owner.get(), "admin_email"); },
                     {
                         {"a@b", true, nullptr, nullptr},
                         {"admin.name@example.com", true, nullptr, nullptr},
                         {"a b@c", true, nullptr, "kept: nothing but '@' and '\\' is refused"},
                         {"@b", false, nullptr, nullptr},
                         {"a@", false, nullptr, nullptr},
                         {"a@b@c", false, nullptr, nullptr},
                         {"a\\b@c", false, nullptr, nullptr},
                         {"a@b\\c", false, nullptr, nullptr},
                         {"a@b\nc@d", false, nullptr, "a second line does not hide a second '@'"},
                         {"a@b\n", false, nullptr, nullptr},
                         {"", false, nullptr, nullptr},
                     });
}

}  // namespace
