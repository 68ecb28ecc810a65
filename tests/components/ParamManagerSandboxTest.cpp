// The parameter manager in memory: its walk, the counts, references in defaults and the
// loading of given values. (A manager writes the answers file when it goes, hence the
// sandbox.)
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Messages.h"
#include "components/ComponentManager.h"
#include "components/ParamManager.h"
#include "components/ParamTree.h"
#include "components/TreeCatalogue.h"
#include "support/EnglishTest.h"
#include "support/LogCapture.h"

namespace {

using testutil::SettingsXml;
using testutil::TraceVisitor;

// Checks the parameter manager through settings parsed from XML strings and filed under components
// of a test catalogue. The fixture's helpers file settings, find them by id and turn a walk into
// one line of text, so the order of a walk can be compared as a string. The tests then set values
// through find() and walk, count, expand or load on the same manager. Settings point to their
// owning components, so the fixture keeps those alive longer than the manager. One test uses no
// fixture, because it needs a start without any manager.
class ParamManagerTest : public testutil::EnglishTest {
protected:
    // Files the settings of `xml` for `owner`.
    void add(VnComponent* owner, const std::string& xml) {
        SettingsXml settings(xml);
        // A fatal assertion leaves just this helper: when the XML gives no root nothing is filed,
        // the failure is recorded and the calling test goes on.
        ASSERT_NE(settings.root, nullptr) << xml;
        manager.createFromElements(owner, settings.root);
    }
    // The first setting of that id, top level or below, whatever the values chosen.
    std::shared_ptr<Param> find(const std::string& id) {
        std::shared_ptr<Param> found = findIn(manager.getParams(), id);
        // An id that is not found records a failure and still returns null, so pass ids that were
        // filed before if the result is dereferenced.
        EXPECT_TRUE(found) << id;
        return found;
    }
    // Searches depth first in filing order: a setting is compared before its branches, and the
    // branches are searched whether chosen or not. Of two settings with the same id the first one
    // met is returned.
    static std::shared_ptr<Param> findIn(const ParamManager::ParamList& list, const std::string& id) {
        for (const std::shared_ptr<Param>& p : list) {
            if (p->getId() == id) return p;
            // The cast gives null for a setting without branches, which then just passes on to the
            // next in the list.
            if (auto* sub = dynamic_cast<SubParams*>(p.get()))
                for (const std::string& b : sub->getBranchValues())
                    if (std::shared_ptr<Param> below = findIn(sub->getBranch(b), id)) return below;
        }
        return nullptr;
    }
    // A null start walks from the first setting. The result has the form "begin visit:last end",
    // with enter and branch marks around nested settings.
    std::string trace(const std::shared_ptr<Param>& start = nullptr, bool skipUnselected = false) {
        TraceVisitor t;
        manager.visit(t, start, skipUnselected);
        return t.trace;
    }

    // A further component, kept as long as the manager (which reads its settings' owners
    // to the end).
    std::shared_ptr<VnComponent> own(const std::string& name, int status, testutil::TreeCatalogue* catalogue = nullptr) {
        // Without a catalogue the component comes from the fixture's own. The vector holds a
        // reference because createFromElements() is handed a raw pointer, which does not keep the
        // component alive.
        owners.push_back((catalogue ? *catalogue : tarnix).component(name, status));
        return owners.back();
    }

    testutil::TreeCatalogue tarnix{"tarnix"};
    std::shared_ptr<VnComponent> base = tarnix.component("base", 1);
    std::shared_ptr<VnComponent> extra = tarnix.component("extra", 1);
    std::vector<std::shared_ptr<VnComponent>> owners;
    // Declared last on purpose: members are destroyed in reverse order, so the manager goes while
    // the components above still exist.
    ParamManager manager;
};

// A setting placed directly under the boolean "flag" is filed in its branch "true". The enum has
// one setting under each of the choices 9 and 10, and none under x.
const char* const branching =
    "<settings>"
    "<setting id=\"flag\" type=\"boolean\"><setting id=\"sub\" type=\"url\"/></setting>"
    "<setting id=\"mode\" type=\"enum\"><choice id=\"9\"><setting id=\"nine\" type=\"url\"/></choice>"
    "<choice id=\"10\"><setting id=\"ten\" type=\"url\"/></choice><choice id=\"x\"/></setting>"
    "</settings>";

TEST_F(ParamManagerTest, WalksFollowTheChosenBranches) {
    add(base.get(), branching);
    add(extra.get(), "<settings><setting id=\"last\" type=\"url\"/></settings>");
    extra->setSelected(false);
    base->setSelected(true);

    const std::string flagAll = "visit:flag enter:flag branch:flag=true visit:sub /branch:flag=true /enter:flag ";
    // The choices are written 9, 10 but walked 10, 9: the values are compared as text, and '1'
    // sorts before '9'.
    const std::string modeAll =
        "visit:mode enter:mode branch:mode=10 visit:ten /branch:mode=10 branch:mode=9 visit:nine /branch:mode=9 "
        "/enter:mode ";
    EXPECT_EQ(trace(), "begin " + flagAll + modeAll + "visit:last end") << "unset: every branch, in byte order";
    EXPECT_EQ(trace(nullptr, true), "begin " + flagAll + modeAll + "end") << "the unselected owner's setting goes";

    // Once a value is set, the walk enters only the branch of that value. Neither "false" nor "x"
    // has settings below, so enter and leave follow each other directly.
    ASSERT_TRUE(find("flag")->setValue("false"));
    ASSERT_TRUE(find("mode")->setValue("x"));
    EXPECT_EQ(trace(), "begin visit:flag enter:flag /enter:flag visit:mode enter:mode /enter:mode visit:last end")
        << "false has no branch, nor has the choice x";
    // "yes" counts as true for a boolean: the walk below reports the branch as flag=true.
    ASSERT_TRUE(find("flag")->setValue("yes"));
    ASSERT_TRUE(find("mode")->setValue("9"));
    EXPECT_EQ(trace(nullptr, true),
              "begin " + flagAll + "visit:mode enter:mode branch:mode=9 visit:nine /branch:mode=9 /enter:mode end");
}

TEST_F(ParamManagerTest, AWalkFromAStartReportsWhatFollowsIt) {
    add(base.get(), branching);
    add(extra.get(), "<settings><setting id=\"last\" type=\"url\"/></settings>");
    extra->setSelected(false);
    // This setting lies inside the "true" branch of flag, so the walk from it starts below the top
    // level.
    const std::shared_ptr<Param> sub = find("sub");
    const std::shared_ptr<Param> last = find("last");

    base->setSelected(true);
    const std::string modeAll =
        "visit:mode enter:mode branch:mode=10 visit:ten /branch:mode=10 branch:mode=9 visit:nine /branch:mode=9 "
        "/enter:mode ";
    // The walk closes the branch and the setting around the start, then goes on with the top-level
    // settings after it. The closing marks therefore have no opening ones.
    EXPECT_EQ(trace(sub), "begin visit:sub /branch:flag=true /enter:flag " + modeAll + "visit:last end")
        << "the enclosing setting is left without having been entered";
    // The start is in branch 10 of the unset enum, so branch 9 still follows. The unselected
    // owner's setting at the end is left out.
    EXPECT_EQ(trace(find("ten"), true),
              "begin visit:ten /branch:mode=10 branch:mode=9 visit:nine /branch:mode=9 /enter:mode end");
    EXPECT_EQ(trace(find("mode"), true), "begin " + modeAll + "end");
    EXPECT_EQ(trace(last), "begin visit:last end");
    EXPECT_EQ(trace(last, true), "begin end") << "a skipped start starts nothing";

    // By identity: another setting of the same id is no start.
    add(base.get(), "<settings><setting id=\"sub\" type=\"url\"/></settings>");
    // Taken from the back of the list because find("sub") would return the nested setting filed
    // first. Nothing follows the new one, so the walk holds a single visit.
    EXPECT_EQ(trace(manager.getParams().back()), "begin visit:sub end");
}

TEST_F(ParamManagerTest, CountsScoreEditableTopLevelSettings) {
    // Builds `count` settings s0, s1 and so on, plus one named "unset", so a call files count + 1
    // top-level settings.
    const auto settings = [](int count) {
        std::string xml = "<settings>";
        for (int i = 0; i < count; ++i) xml += "<setting id=\"s" + std::to_string(i) + "\" type=\"url\"/>";
        return xml + "<setting id=\"unset\" type=\"url\"/></settings>";
    };
    // Gives a value to the settings from index `from` on, leaving those named "unset" alone. The
    // start index lets a later call skip the settings of components filed earlier.
    const auto fill = [](const ParamManager::ParamList& params, size_t from) {
        for (size_t i = from; i < params.size(); ++i)
            if (params[i]->getId() != "unset") {
                ASSERT_TRUE(params[i]->setValue("http://h/"));
            }
    };
    // Both components keep one setting unset. With 100 set ones the first falls just short of
    // ready, with 101 the second just reaches it, so the two lie on either side of the limit.
    add(base.get(), settings(100));
    fill(manager.getParams(), 0);
    EXPECT_EQ(manager.countConfiguredComponents(), 1);
    EXPECT_EQ(manager.countReadyComponents(), 0) << "100 set and 1 unset score 0";

    add(extra.get(), settings(101));
    // The first component filed 100 settings and one unset, indexes 0 to 100, so the second one's
    // begin at 101.
    fill(manager.getParams(), 101);
    EXPECT_EQ(manager.countConfiguredComponents(), 2);
    EXPECT_EQ(manager.countReadyComponents(), 1) << "101 set and 1 unset score 1";

    // Status 2 makes the component's settings read-only, so filing one more unset setting must
    // leave both counts as they were.
    const std::shared_ptr<VnComponent> installed = own("installed", 2);
    add(installed.get(), "<settings><setting id=\"fixed\" type=\"url\"/></settings>");
    EXPECT_EQ(manager.countConfiguredComponents(), 2) << "read-only settings are not counted";
    EXPECT_EQ(manager.countReadyComponents(), 1);

    // Only top-level settings count: an unset sub-setting weighs through its parent's isSet.
    const std::shared_ptr<VnComponent> third = own("third", 1);
    // None of these settings gets a value: the component raises the count of configured ones but
    // not that of ready ones.
    add(third.get(), branching);
    EXPECT_EQ(manager.countConfiguredComponents(), 3);
    EXPECT_EQ(manager.countReadyComponents(), 1);
}

TEST_F(ParamManagerTest, OnlyASelectedUndeterminedComponentStopsTheRun) {
    ComponentManager tree;
    const std::shared_ptr<VnComponent> unknown = own("unknown", 0);
    const std::shared_ptr<VnComponent> member = own("member", 0);
    // The second undetermined component sits inside a radio group and not directly among the
    // nodes, so it is found only if groups are searched too.
    tree.nodes = {base, unknown, tarnix.radioGroup("switch", {member})};
    base->setSelected(true);
    // Must return without an error: the two components of status 0 have not been selected, and the
    // selected one has a known status.
    manager.investigateComponentsStatus(tree);

    // Selection reads the status, so it is made while the status is known.
    const auto selectUndetermined = [](VnComponent& c, bool select) {
        // Status 1 while the selection is made and 0 afterwards leave the component both selected
        // and undetermined.
        c.setStatus(1);
        c.setSelected(select);
        c.setStatus(0);
    };
    selectUndetermined(*unknown, true);
    EXPECT_EQ(testutil::codesOf(testutil::raisedError([&] { manager.investigateComponentsStatus(tree); })),
              "(3,1,1,3)");
    // Deselected again so that the second error can come only from the member of the radio group.
    selectUndetermined(*unknown, false);
    selectUndetermined(*member, true);
    EXPECT_EQ(testutil::codesOf(testutil::raisedError([&] { manager.investigateComponentsStatus(tree); })),
              "(3,1,1,3)")
        << "radio group members are read too";
}

TEST_F(ParamManagerTest, DefaultsReferToTopLevelSettings) {
    // "a" never gets a value and stands for an empty reference. "c" has no value of its own
    // either, so a reference to it brings in its expanded default.
    add(base.get(),
        "<settings>"
        "<setting id=\"a\" type=\"url\"/>"
        "<setting id=\"b\" type=\"string\"/>"
        "<setting id=\"c\" type=\"string\" default-value=\"[a]/[b]\"/>"
        "<setting id=\"host\" type=\"host-name\" default-value=\"mail.[LOCALE].[b]\"/>"
        "<setting id=\"flag\" type=\"boolean\"><setting id=\"sub\" type=\"string\" default-value=\"s\"/></setting>"
        "<setting id=\"d\" type=\"string\" default-value=\"[sub]|[nope]|[c]|[b\"/>"
        "<setting id=\"e\" type=\"string\" default-value=\"[b]\"/>"
        "</settings>");
    ASSERT_TRUE(find("b")->setValue("x"));
    EXPECT_EQ(find("c")->getValue(), "/x") << "an empty value first, then a set one";
    EXPECT_EQ(find("host")->getValue(), "mail.en-US.x");
    // "[c]" is resolved through two steps: its default "[a]/[b]" becomes "/x", which is then put
    // into this one. The last bracket is never closed and stays as text.
    EXPECT_EQ(find("d")->getValue(), "[sub]|[nope]|/x|[b") << "sub-settings and unknown names stay";
    // Expanded afresh at every call.
    ASSERT_TRUE(find("b")->setValue("y"));
    EXPECT_EQ(find("e")->getValue(), "y");

    std::string text = "[LOCALE]:[b]:[a";
    // Works on the string in place and replaces the locale as well as settings. "[a" names a filed
    // setting but has no closing bracket, so it stays.
    manager.expandParamReferences(text);
    EXPECT_EQ(text, "en-US:y:[a");
}

TEST_F(ParamManagerTest, ADefaultThatReachesItselfStaysUnexpanded) {
    // The loops have different lengths: "self" and "many" name themselves, while "ping" comes back
    // to itself through "pong". "fine" shows that a plain reference beside them still expands.
    add(base.get(),
        "<settings>"
        "<setting id=\"self\" type=\"string\" default-value=\"[self]\"/>"
        "<setting id=\"many\" type=\"string\" default-value=\"[many][many][many][many][many][many]\"/>"
        "<setting id=\"ping\" type=\"string\" default-value=\"p[pong]\"/>"
        "<setting id=\"pong\" type=\"string\" default-value=\"q[ping]\"/>"
        "<setting id=\"fine\" type=\"string\" default-value=\"[LOCALE]\"/>"
        "</settings>");
    // `value` is the text getValue() returns; `warned` is the default named in the warning, or
    // null when nothing may be logged.
    struct Row {
        const char* id;
        const char* value;
        const char* warned;
    } rows[] = {
        {"self", "[self]", "[self]"},
        {"many", "[many][many][many][many][many][many]", "[many][many][many][many][many][many]"},
        {"ping", "p[pong]", "p[pong]"},
        {"fine", "en-US", nullptr},
    };
    for (const Row& r : rows) {
        // A new capture for each row keeps the warnings of earlier rows out of the comparison.
        testutil::LogCapture log(1);
        EXPECT_EQ(find(r.id)->getValue(), r.value) << r.id;
        const std::string warning = "Warning: recursive reference in default value, left unexpanded: ";
        if (r.warned) {
            // The whole log is compared, so exactly one warning is allowed. "many" refers to
            // itself six times and still gives one line, and "ping" gives none for "pong".
            EXPECT_EQ(log.text(), warning + r.warned + "\n") << r.id;
        } else {
            EXPECT_EQ(log.text(), "") << r.id;
        }
    }
}

TEST_F(ParamManagerTest, TheRunsComponentsLiveAsLongAsTheManager) {
    auto tree = std::make_unique<ComponentManager>();
    // A weak pointer, so that the test itself does not keep the component alive and expired()
    // shows whether somebody else does.
    std::weak_ptr<VnComponent> owner = tarnix.component(*tree->arena(), "web", 1);
    owner.lock()->setSelected(true);
    add(owner.lock().get(), "<settings><setting id=\"port\" type=\"integer\"/></settings>");
    // Has to come before the tree is dropped: from then on the manager's hold on the arena is what
    // keeps the component.
    manager.keepComponents(tree->arena());
    tree.reset();
    ASSERT_FALSE(owner.expired()) << "the tree went, the settings' owner stays";
    ASSERT_TRUE(manager.getParams().front()->setValue("80"));
    // Finishing comes after the tree has gone, with the setting's owner still alive through the
    // kept arena.
    manager.finish();
}

// A plain test without the fixture, whose own manager would already be current where a null
// pointer is expected first.
TEST(ParamManagerCurrent, TheNewestManagerIsCurrentUntilItGoes) {
    testutil::TreeCatalogue tarnix{"tarnix"};
    const std::shared_ptr<VnComponent> base = tarnix.component("base", 1);
    EXPECT_EQ(ParamManager::current, nullptr);
    EXPECT_EQ(expandDefaultValue("[LOCALE]"), "[LOCALE]") << "without a manager nothing is expanded";
    {
        ParamManager first;
        EXPECT_EQ(ParamManager::current, &first);
        auto second = std::make_unique<ParamManager>();
        EXPECT_EQ(ParamManager::current, second.get());
        SettingsXml settings("<settings><setting id=\"a\" type=\"url\" default-value=\"http://h/\"/></settings>");
        second->createFromElements(base.get(), settings.root);
        // The free function resolves names through the current manager, here the second, the only
        // one with a setting "a" filed.
        EXPECT_EQ(expandDefaultValue("[a]"), "http://h/");
        first.finish();
        EXPECT_EQ(ParamManager::current, second.get()) << "an older one does not release the newer";
        // When the newest goes the pointer becomes null; it does not fall back to `first`, which
        // still exists at this point.
        second.reset();
        EXPECT_EQ(ParamManager::current, nullptr);
    }
    EXPECT_EQ(ParamManager::current, nullptr);
}

// Adds nothing to the fixture; the separate name groups the tests that load given values.
class ParamLoaderTest : public ParamManagerTest {};

TEST_F(ParamLoaderTest, GivenValuesAreOfferedAlongTheWalk) {
    const std::shared_ptr<VnComponent> installed = own("installed", 2);
    const std::shared_ptr<VnComponent> other = own("other", 1);
    other->setSelected(false);
    // Covers the kinds a loader treats differently: values it refuses, secrets, kinds it passes
    // over, and parents whose value decides whether the settings below are reached.
    add(base.get(),
        "<settings>"
        "<setting id=\"port\" type=\"integer\"><error-message>Give a port.</error-message></setting>"
        "<setting id=\"pw\" type=\"password\" min-length=\"6\"><error-message>Bad password.</error-message></setting>"
        "<setting id=\"token\" type=\"string\" behaviour=\"secure\"/>"
        "<setting id=\"notice\" type=\"static-text\"/>"
        "<setting id=\"key\" type=\"hidden\"/>"
        "<setting id=\"flag\" type=\"boolean\"><setting id=\"sub\" type=\"url\"/></setting>"
        "<setting id=\"on\" type=\"boolean\"><setting id=\"onsub\" type=\"url\"/></setting>"
        "<setting id=\"missing\" type=\"url\"/>"
        "</settings>");
    add(installed.get(), "<settings><setting id=\"fixed\" type=\"integer\"/></settings>");
    add(other.get(), "<settings><setting id=\"elsewhere\" type=\"integer\"/></settings>");

    // Keyed by product and then by setting id. A value counts only under the product of the
    // setting's owner, so the one for "missing" is not used.
    const ParamManager::Values values = {
        {"tarnix",
         {{"port", "8o"},
          {"pw", "abc"},
          {"token", "t0ken-value"},
          {"notice", "n"},
          {"key", "k"},
          {"flag", "false"},
          {"sub", "http://sub/"},
          {"on", "true"},
          {"onsub", "http://onsub/"},
          {"fixed", "80"},
          {"elsewhere", "7"}}},
        {"other-product", {{"missing", "http://x/"}}},
    };
    testutil::LogCapture log(3);
    // Counts "8o", which is no integer, and "abc", which is shorter than 6. The read-only setting
    // is skipped and not counted as a refusal.
    int refused = 0;
    {
        ParamManager::ParamLoader loader(values, &refused);
        // A parent gets its value before the walk picks its branch: "on" becomes "true" first, and
        // so "onsub" is reached in the same walk.
        manager.visit(loader, nullptr, false);
    }
    EXPECT_EQ(refused, 2);

    struct Row {
        const char* id;
        bool set;
        const char* value;
    } rows[] = {
        {"port", false, ""},         {"pw", false, ""},
        {"token", true, "t0ken-value"}, {"notice", false, ""},
        {"key", false, ""},          {"flag", true, "false"},
        {"sub", false, ""},  // its parent was loaded "false" first: passed over in the same walk
        {"on", true, "true"},        {"onsub", true, "http://onsub/"},
        {"fixed", false, ""},        {"elsewhere", true, "7"},  // an unselected owner's settings load too
        {"missing", false, ""},      // values of another product
    };
    for (const Row& r : rows) {
        EXPECT_EQ(find(r.id)->hasOwnValue(), r.set) << r.id;
        EXPECT_EQ(find(r.id)->getStoredValue(), r.value) << r.id;
    }
    // A refused text is kept as input though it is not stored.
    EXPECT_EQ(find("port")->getInput(), "8o");

    const std::string text = log.text();
    // The password and the secure token appear as "***". Where a setting has its own error message
    // and the check gives an explanation, the log joins them with " - ".
    for (const char* line : {
             "ParamManager::ParamLoader::visit: entry\n",
             "DEBUG: ParamLoader: skip of set read-only option: [tarnix][fixed]=80\n",
             "DEBUG: ParamLoader: set component from option: [tarnix][port]=8o\n",
             "DEBUG: ParamLoader: Set param error: Give a port.\n",
             "DEBUG: ParamLoader: set component from option: [tarnix][pw]=***\n",
             "DEBUG: ParamLoader: Set param error: Bad password. - The specified password is too short. The "
             "password should be at least 6 characters long.\n",
             "DEBUG: ParamLoader: set component from option: [tarnix][token]=***\n",
             "DEBUG: ParamLoader: set component from option: [tarnix][elsewhere]=7\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line << "--- log ---\n" << text;
    // Secrets must not show up anywhere in the log, and settings that were passed over leave no
    // line.
    for (const char* absent : {"abc", "t0ken", "[tarnix][notice]", "[tarnix][key]", "[tarnix][sub]"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;

    // Without a counter refusals are only logged.
    ParamManager::ParamLoader loader(values);
    manager.visit(loader, nullptr, false);
}

// Values given on the command line or in the answers file are held to the wizard's rules: the
// first refused one ends the load with the settings error naming it (a secret one as "***").
TEST_F(ParamLoaderTest, OptionValuesAreRefusedWithTheSettingsError) {
    add(base.get(),
        "<settings>"
        "<setting id=\"port\" type=\"integer\" min=\"1\" max=\"65535\"><error-message>Give a port.</error-message>"
        "</setting>"
        "<setting id=\"pw\" type=\"password\" min-length=\"6\"/>"
        "</settings>");
    struct Row {
        const char* id;
        const char* value;
        const char* text;  // "" when accepted
    } rows[] = {
        {"port", "8080", ""},
        {"port", "99999", "You specified the wrong value '99999' for the setting 'port'.\nGive a port.\n"},
        {"port", "eighty", "You specified the wrong value 'eighty' for the setting 'port'.\nGive a port.\n"},
        {"port", "", "You specified the wrong value '' for the setting 'port'.\nGive a port.\n"},
        {"pw", "abc",
         "You specified the wrong value '***' for the setting 'pw'.\nThe specified password is too short. The password "
         "should be at least 6 characters long.\n"},
    };
    // All rows share one manager but give one value each, so an error belongs to the row's own
    // setting.
    for (const Row& r : rows) {
        const ParamManager::Values values = {{"tarnix", {{r.id, r.value}}}};
        if (!*r.text) {
            EXPECT_NO_THROW(manager.loadFromOptions(values)) << r.value;
            continue;
        }
        const error e = testutil::raisedError([&] { manager.loadFromOptions(values); });
        // The first line names value and setting. Then comes the description's error message for
        // "port", and for "pw", which has none, the password's explanation.
        EXPECT_EQ(e.text(), r.text) << r.value;
        EXPECT_EQ(testutil::codesOf(e), "(2,1,1,2)") << r.value;
    }
}

TEST_F(ParamLoaderTest, ASettingWithoutProductIsAnInternalError) {
    testutil::TreeCatalogue nameless{""};
    const std::shared_ptr<VnComponent> orphan = own("orphan", 1, &nameless);
    add(orphan.get(), "<settings><setting id=\"a\" type=\"url\"/></settings>");
    // The values hold an entry under the very name the catalogue has, and still the load ends with
    // the internal codes (3,1,1,3) instead of (2,1,1,2) for a refused value.
    const error e = testutil::raisedError([&] { manager.loadFromOptions({{"", {{"a", "http://h/"}}}}); });
    EXPECT_EQ(testutil::codesOf(e), "(3,1,1,3)");
    EXPECT_NE(e.text().find("ParamManager"), std::string::npos) << e.text();
}

}  // namespace
