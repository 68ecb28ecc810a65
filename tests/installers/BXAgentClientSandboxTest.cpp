// The agent client against the fake agent (tests/support/bxagent.py) behind the stand-in link
// device. Every case runs in a child process: the client, the detected system and the log are
// process-wide, and each case needs them fresh.
#include "installers/BXAgentClient.h"

#include <signal.h>
#include <tinyxml.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/Opsys.h"
#include "common/error.h"
#include "packages/Package.h"
#include "support/BxLinkStandIn.h"
#include "support/LogCapture.h"
#include "support/TestUtil.h"

namespace {

using namespace std::chrono_literals;

// Runs BXAgentClient against scripted agents and checks the console text, the log, the raised
// error and the packets that the agent received. play() carries out one case: it prepares the
// surroundings in a child process, builds the client, runs the optional body and hands an Outcome
// back as text, written by encode and read by decode in the same field order. The client has to go
// before the agent is waited for. The tests move from connecting, through malformed answers, to
// package and template requests, and end with the shared instance and the packet ids.
const std::string rule(42, '-');
const std::string connecting = "Corvane Containers were detected. Trying to connect to BXAgent...";
const std::string greeting = "<packet id=\"0\" version=\"3.0.3\"><data><system><state>ready</state></system></data></packet>\n";
const std::string versionRequest = "<packet id=\"0\" version=\"3.0.3\"><data><system><get_version /></system></data></packet>\n";
const std::string versionAnswer =
    "<packet id=\"0\" version=\"3.0.3\"><data><system><version>4.0</version></system></data></packet>\n";

// What one case left behind, carried out of the child as text.
struct Outcome {
    std::string console;  // standard error: the console messages
    std::string log;      // every level
    std::string error;    // text of an `error` raised by construction or the body
    // The four codes in the form "(4,1,1,3)"; empty, like the error text, when nothing was raised.
    std::string codes;
    std::string result;  // what the body returned
    // Taken from the client after the body ran; stays false when the constructor threw, since
    // there is no client left to ask.
    bool connected = false;
    bool incompatibleOsTemplate = false;
    bool linked = false;  // the stand-in accepted a link request
    // Stays -1 when no agent was started or the case did not wait for it.
    int agentStatus = -1;
    std::vector<std::string> requests;
    std::vector<std::string> agentNotes;
};

// The length in front lets a text hold newlines, colons or nothing at all: "ab" is written as
// "2:ab" and an empty string as "0:".
void put(std::ostringstream& out, const std::string& s) { out << s.size() << ':' << s; }

// Reads back one field of put. The bytes after the colon are taken raw, so leading white space
// survives. When no number can be read the length is 0 and the result is an empty string.
std::string get(std::istringstream& in) {
    size_t n = 0;
    char colon = 0;
    in >> n >> colon;
    std::string s(n, '\0');
    in.read(&s[0], static_cast<std::streamsize>(n));
    return s;
}

// The order here is the contract with decode: five texts, the three flags as one word such as
// "101", the agent's status, then each list as its count followed by its elements. A field added
// to Outcome has to go into both functions at the same place.
std::string encode(const Outcome& o) {
    std::ostringstream out;
    for (const std::string* s : {&o.console, &o.log, &o.error, &o.codes, &o.result}) put(out, *s);
    put(out, std::to_string(o.connected) + std::to_string(o.incompatibleOsTemplate) + std::to_string(o.linked));
    put(out, std::to_string(o.agentStatus));
    for (const std::vector<std::string>* v : {&o.requests, &o.agentNotes}) {
        put(out, std::to_string(v->size()));
        for (const std::string& s : *v) put(out, s);
    }
    return out.str();
}

Outcome decode(const std::string& text) {
    Outcome o;
    std::istringstream in(text);
    for (std::string* s : {&o.console, &o.log, &o.error, &o.codes, &o.result}) *s = get(in);
    const std::string flags = get(in);
    // A child that ended before writing its record leaves this field empty; the size check keeps
    // the indexing in range and the flags stay false.
    if (flags.size() == 3) {
        o.connected = flags[0] == '1';
        o.incompatibleOsTemplate = flags[1] == '1';
        o.linked = flags[2] == '1';
    }
    o.agentStatus = std::atoi(get(in).c_str());
    for (std::vector<std::string>* v : {&o.requests, &o.agentNotes}) {
        // A missing count reads as 0, so a broken record adds no elements.
        const int n = std::atoi(get(in).c_str());
        for (int i = 0; i < n; ++i) v->push_back(get(in));
    }
    // Anything after the record is the child's abnormal end (a signal, an exception).
    std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterator takes what is left in the buffer whatever state the stream is in, so text on
    // which the reads above failed still turns up in this message.
    EXPECT_EQ("", rest) << "the case did not end normally";
    return o;
}

// The defaults describe the usual case, a container with the link device present; a test changes
// just the fields it is about.
struct Setting {
    std::string scenario;  // the fake agent's; "" for none
    std::string environment = "bx";
    bool device = true;
    std::chrono::milliseconds greetingTimeout = 20s;
    // Whether the agent is waited for after the client went; a hanging one is killed.
    bool waitForAgent = true;
    // The installer does not ignore the broken-pipe signal, as the test program does.
    bool brokenPipeKills = true;
};

using Body = std::function<std::string(BXAgentClient&)>;

// The static members of Opsys and BXAgentClient are set before the client is made, because the
// constructor itself already connects, reads the greeting and asks for the version. Without a body
// a case therefore tests construction alone.
Outcome play(const Setting& s, const Body& body = Body()) {
    return decode(testutil::inChild([&] {
        // With the default action, a write to a closed channel ends the child by a signal unless
        // the client prevents it, and decode then reports the abnormal end.
        if (s.brokenPipeKills) ::signal(SIGPIPE, SIG_DFL);
        Opsys::override_environment = s.environment;
        BXAgentClient::greetingTimeout = s.greetingTimeout;
        testutil::TempDir dir;
        BXAgentClient::veinfoPath = dir / "veinfo";
        // The file is removed explicitly and not assumed absent, since the other cases create the
        // same path.
        testutil::shell(s.device ? "mkdir -p /etc/bx/dev && : > /etc/bx/dev/bxlink" : "rm -f /etc/bx/dev/bxlink");
        std::unique_ptr<testutil::BxAgent> agent;
        // Started before the client, whose constructor waits for the greeting.
        if (!s.scenario.empty()) agent.reset(new testutil::BxAgent(s.scenario));

        Outcome o;
        {
            testutil::LogCapture log(3);
            std::unique_ptr<BXAgentClient> client;
            {
                testutil::StderrCapture console;
                try {
                    // If this throws, client stays null and the body is skipped. If the body
                    // throws, the client is kept and only the result stays empty.
                    client.reset(new BXAgentClient);
                    if (body) o.result = body(*client);
                } catch (const error& e) {
                    o.error = e.text();
                    o.codes = testutil::codesOf(e);
                }
                // Read after the handler, so the console text printed before an error is kept as
                // well.
                o.console = console.text();
            }
            // Also reached after the body threw, which lets a test see in what state a failed
            // request left the client.
            if (client) {
                o.connected = client->connected;
                o.incompatibleOsTemplate = client->incompatibleOsTemplate;
            }
            // The text is taken before the client is destroyed, so nothing that the destructor
            // might log is part of it.
            o.log = log.text();
            // The channel closes with the client, and the agent sees the end of the requests.
            client.reset();
        }
        o.linked = !testutil::bxLinkWords().empty();
        if (agent) {
            // The wait comes before the two lists are read, so that an agent still at work does
            // not leave them short.
            if (s.waitForAgent) o.agentStatus = agent->wait();
            o.requests = agent->requests();
            o.agentNotes = agent->notes();
        }
        return encode(o);
    }));
}

// The name may also be a whole script in JSON, as versionAnsweredWith builds one.
Setting scenario(const std::string& name) {
    Setting s;
    s.scenario = name;
    return s;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The predicate form prints both texts when the check fails, where a bare true-or-false check
// would show neither.
#define EXPECT_CONTAINS(text, part) EXPECT_PRED2(contains, text, part)

// The greeting and the version request, then `answer` to it.
std::string versionAnsweredWith(const std::string& answer) {
    // The expect step matches a pattern, so the answer goes out only after a request with
    // get_version in it has come, and each case reaches the reading of that answer.
    return "[{\"send\": " + testutil::bxJson(greeting) + "}, {\"expect\": \".*get_version.*\"}, {\"send\": " + testutil::bxJson(answer) + "}]";
}

TEST(BXAgentClientConnection, AGoodGreetingConnectsAndTheVersionIsAsked) {
    // Compared as one piece: the lines must follow each other in exactly this order, with nothing
    // in between.
    const std::string block = connecting + "done\n" + "Connected to BXAgent successfully.\n" +
                              "sending package: '''" + versionRequest + "'''\n" + "Sending request to BXAgent...done\n" +
                              "Waiting response from BXAgent with installation result...done\n" + "read packet: '''" +
                              versionAnswer + "'''\n" + "BXAgent version: 4.0\n" + "Use agent protocol version: 3.0.3\n";
    // Three scripts share one expected outcome: what the client prints, logs and requests must not
    // depend on which of them it meets.
    for (const char* name : {"greeting-good", "greeting-split", "greeting-and-answer-together"}) {
        SCOPED_TRACE(name);
        const Outcome o = play(scenario(name));
        EXPECT_EQ("", o.error);
        EXPECT_TRUE(o.connected);
        // The console gets only the start of the block; the packets and versions go to the log
        // alone.
        EXPECT_EQ(connecting + "done\nConnected to BXAgent successfully.\n", o.console);
        EXPECT_CONTAINS(o.log, block);
        ASSERT_EQ(1u, o.requests.size());
        EXPECT_EQ(versionRequest, o.requests[0]);
        EXPECT_EQ(0, o.agentStatus) << ::testing::PrintToString(o.agentNotes);
    }
}

TEST(BXAgentClientConnection, OutsideAContainerNothingIsTried) {
    Setting s;
    s.environment = "";
    const Outcome o = play(s, [](BXAgentClient& c) { return c.gate.get() ? "channel" : "no channel"; });
    EXPECT_EQ("", o.console);
    EXPECT_CONTAINS(o.log, "\nBXAgentClient(): You are not under Brindle.\n");
    EXPECT_FALSE(o.connected);
    // The device file is present by default, so the missing link request shows that the client
    // stopped at the environment and not at an absent device.
    EXPECT_FALSE(o.linked);
    EXPECT_EQ("no channel", o.result);
}

// A request needs a channel; asked of a client without one it fails instead of crashing.
TEST(BXAgentClientConnection, ARequestWithoutAChannelIsTheNullPointerError) {
    Setting s;
    s.environment = "";
    // The constructor ends normally here, so the recorded error comes from this direct call.
    const Outcome o = play(s, [](BXAgentClient& c) { return c.getVersion(); });
    EXPECT_EQ("(3,1,0,3)", o.codes);
    EXPECT_CONTAINS(o.error, "Try of use NULL pointer: ../common/checked_pointer:");
}

TEST(BXAgentClientConnection, WithoutTheDeviceTheReasonFollowsOnTheSameLine) {
    Setting s;
    s.device = false;
    const Outcome o = play(s);
    // A missing device is reported but not raised: the constructor returns, and a caller learns
    // the outcome from connected.
    EXPECT_EQ(connecting + "Warning! Failed to connect to BXAgent: open: No such file or directory\n", o.console);
    EXPECT_EQ("", o.error);
    EXPECT_FALSE(o.connected);
}

TEST(BXAgentClientConnection, AGreetingThatDoesNotComeLeavesTheClientUnconnected) {
    struct Case {
        const char* scenario;
        std::chrono::milliseconds limit;
        std::string reason;
    } cases[] = {
        {"closes-at-once", 20s, "read: Broken pipe"},
        {"silent", 1s, "read: Connection timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        Setting s = scenario(c.scenario);
        // The silent agent can end only by running out the limit, so that case cuts it to one
        // second; the other ends as soon as the agent closes and keeps the long one.
        s.greetingTimeout = c.limit;
        s.waitForAgent = false;
        const Outcome o = play(s);
        EXPECT_EQ("", o.error);
        // The console says just that it failed; the reason is checked in the log below.
        EXPECT_EQ(connecting + "failed\n", o.console);
        EXPECT_CONTAINS(o.log, "failed\nError during connect to BXAgent:: " + c.reason + "\n");
        EXPECT_FALSE(o.connected);
        EXPECT_TRUE(o.requests.empty());
    }
}

TEST(BXAgentClientConnection, AnUnusableGreetingIsRaised) {
    struct Case {
        const char* scenario;
        std::string error;
        // In the agent's error the closing rule of 42 dashes follows the message on the same line,
        // as the message gets no newline of its own.
        std::string logged;
    } cases[] = {
        {"greeting-empty-data", "Incorrect response from BXAgent.\n", "\nError: 'data' tag is emtpy in BXA answer\n"},
        {"greeting-error", "BXAgent failed to process a request.\n",
         "\nBXAgent error code: 3\nBXAgent error message:\n" + rule + "\nthe Container is being stopped" + rule + "\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        // Unlike a greeting that never comes, one that arrives but cannot be used makes the
        // constructor throw.
        const Outcome o = play(scenario(c.scenario));
        EXPECT_EQ(c.error, o.error);
        EXPECT_EQ("(4,1,1,3)", o.codes);
        EXPECT_CONTAINS(o.log, c.logged);
        // "done" belongs to the arrival of the greeting; its content is judged afterwards, and no
        // version request goes out once it was refused.
        EXPECT_EQ(connecting + "done\n", o.console);
        EXPECT_TRUE(o.requests.empty());
    }
}

TEST(BXAgentClientConnection, AnAgentErrorAboutTheVersionGivesAnEmptyVersion) {
    // The same kind of agent error that is fatal in the greeting is only printed when it answers
    // the version request: the version stays empty and the client counts as connected.
    const Outcome o = play(scenario("version-error"));
    EXPECT_EQ("", o.error);
    EXPECT_TRUE(o.connected);
    EXPECT_EQ(connecting + "done\nConnected to BXAgent successfully.\nERROR: BXAgent error code: 17\n" +
                  "BXAgent error message:\n" + rule + "\nno version here" + rule + "\n\n",
              o.console);
    EXPECT_CONTAINS(o.log, "\nBXAgent version: \nUse agent protocol version: 3.0.3\n");
}

// The rows go one layer deeper step by step: text that does not parse, no root, a wrong root, no
// data, no system section. All of them raise the same text and codes, so only the logged line
// tells which check refused the answer.
TEST(BXAgentClientAnswers, EnvelopeErrors) {
    struct Case {
        std::string answer;
        // The UTF-8 row counts its offset from 0: the packet tag takes bytes 0 to 7 and the data
        // tag, up to and including the opening quote, 8 to 16. Byte 17 is C3, which opens a
        // two-byte sequence that the following quote cannot continue.
        std::string logged;  // the level-1 line
    } cases[] = {
        {"", "Error: Parse error in XML from BXAgent: : Error document empty."},
        {"<packet><data>", "Error: Parse error in XML from BXAgent: : Error reading Element value."},
        {"<packet><data a=\"\xC3\"/></packet>", "Error: Parse error in XML from BXAgent: : Malformed UTF-8 at byte offset 17"},
        {"<!-- nothing but a comment -->", "Error: No root element in BXA answer (not an XML document?)"},
        {"<result/>", "Error: Root element is not 'packet'"},
        {"<packet/>", "Error: no 'data' element in BXA answer"},
        {"<packet id=\"0\"><data><pkgm/></data></packet>", "Error: BXAgent answer not contain 'system' section"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const Outcome o = play(scenario(versionAnsweredWith(c.answer)));
        EXPECT_EQ("Incorrect response from BXAgent.\n", o.error);
        EXPECT_EQ("(4,1,1,3)", o.codes);
        // The raw answer has to be logged before its error, so that a refused packet can be read
        // in the log.
        EXPECT_CONTAINS(o.log, "installation result...done\nread packet: '''" + c.answer + "'''\n" + c.logged + "\n");
        EXPECT_EQ(0, o.agentStatus);
    }
}

// Takes over the package and deletes it, so the pointer must not be used after the call. A null
// becomes the word "null", which keeps a failed lookup visible in the result.
std::string describe(const Package* p) {
    if (!p) return "null";
    std::ostringstream s;
    // Without the cast to char the type would not be sure to print as its letter, the "u" of the
    // expected text.
    s << p->getName() << " " << *p->getVersion() << " " << static_cast<char>(p->getType()) << " "
      << const_cast<Package*>(p)->getFileName();
    delete p;
    return s.str();
}

TEST(BXAgentClientRequests, PackageInformation) {
    const Outcome o = play(scenario("package-info"), [](BXAgentClient& c) {
        std::string out;
        // One client asks for all five names in turn, so the calls after a bad answer also show
        // that the client can still be used.
        for (const char* name : {"nvo", "nvo-empty", "nvo-failed", "nvo-nopkgm", "nvo-nopackage"})
            out += describe(c.getPackageInfo(name, "centos-5-x86")) + "\n";
        return out;
    });
    EXPECT_EQ("", o.error);
    EXPECT_EQ("nvo 2:1.0-3 u package_from_BXAgent_get_info\nnull\nnull\nnull\nnull\n", o.result);
    // The version request with id 0 plus one request for each name, which is why the first package
    // request has id 1.
    ASSERT_EQ(6u, o.requests.size());
    EXPECT_EQ("<packet id=\"1\" version=\"3.0.3\"><target>pkgm</target><data><pkgm><get_info><package><name>nvo</name>"
              "<type>rpm</type><distributive>centos-5-x86</distributive></package></get_info></pkgm></data></packet>\n",
              o.requests[1]);
    EXPECT_EQ(0, o.agentStatus) << ::testing::PrintToString(o.agentNotes);
    // Four lookups give null, but the console holds only three reports: one agent error and this
    // warning twice. One of the nulls therefore comes without a message.
    const std::string malformed = "Warning: a malformed response was received from BXAgent.\n";
    EXPECT_EQ(connecting + "done\nConnected to BXAgent successfully.\n" + "BXAgent error code: 2\nBXAgent error message:\n" +
                  rule + "\nno such package" + rule + "\n\n" + malformed + malformed,
              o.console);
    EXPECT_CONTAINS(o.log, "\nError: BXAgent answer not contain 'pkgm' section\n" + malformed);
    EXPECT_CONTAINS(o.log, "\nERROR: Not found 'package' tag in BXAgent answer\n" + malformed);
}

TEST(BXAgentClientRequests, TemplateLists) {
    const Outcome o = play(scenario("template-lists"), [](BXAgentClient& c) {
        std::string out;
        // Adds one line for each call: the returned value, a mark while incompatibleOsTemplate is
        // set, then the templates.
        auto list = [&](bool nodeWide) {
            std::vector<BXAgentClient::BXADataPackage> templates;
            const bool ok = c.readTemplateList(nodeWide, templates);
            out += std::string(ok ? "true" : "false") + (c.incompatibleOsTemplate ? " incompatible" : "");
            for (const auto& t : templates) {
                std::ostringstream s;
                s << t;
                out += " " + s.str();
            }
            out += "\n";
        };
        list(true);
        list(false);  // no veinfo file; refused for a standard OS template
        // Cleared by hand so that the next line shows whether the second refusal sets it again;
        // the expected "false" without the mark says that it must not.
        c.incompatibleOsTemplate = false;
        list(false);  // another refusal
        // The first word of the file is the container's id. It is written only now, so the two
        // calls before it had no id to send.
        testutil::writeFile(BXAgentClient::veinfoPath, "101 10.1.1.1\n");
        list(false);
        return out;
    });
    EXPECT_EQ("", o.error);
    // One line for each of the four calls. The last one succeeds with an empty list, which only
    // the returned true tells apart from a refusal.
    EXPECT_EQ("true t1:kvtemplate:x86:centos-5-x86 std:standard:x86:centos-5-x86\n"
              "false incompatible\n"
              "false\n"
              "true\n",
              o.result);
    ASSERT_EQ(5u, o.requests.size());
    EXPECT_EQ("<packet id=\"1\" version=\"3.0.3\"><target>pkgm</target><data><pkgm><list><options><type>apps</type>"
              "</options></list></pkgm></data></packet>\n",
              o.requests[1]);
    // Without the veinfo file the request is still sent, with an empty veid; the node-wide request
    // above has no veid element at all.
    EXPECT_EQ("<packet id=\"2\" version=\"3.0.3\"><target>pkgm</target><data><pkgm><list><veid></veid><options>"
              "<type>apps</type></options></list></pkgm></data></packet>\n",
              o.requests[2]);
    EXPECT_EQ(0, o.agentStatus) << ::testing::PrintToString(o.agentNotes);
    EXPECT_CONTAINS(o.log, "Error: no /proc/bx/veinfo file, can't get this VPS ID");
    // A list that succeeds prints "done" and a refused one prints the agent's error, so the first
    // "done" here belongs to the node-wide call.
    EXPECT_CONTAINS(o.console, "Connected to BXAgent successfully.\ndone\nBXAgent error code: 11\n");
    EXPECT_CONTAINS(o.console, "\nContainer 101 has incompatible OS template type (standard)" + rule + "\n\n");
    EXPECT_CONTAINS(o.console, "\nthe node is busy" + rule + "\n\ndone\n");
}

TEST(BXAgentClientRequests, ChannelFailuresAreRaisedAndTheClientStaysConnected) {
    struct Case {
        const char* scenario;
        std::string error;
        std::string logged;
    } cases[] = {
        {"closes-mid-answer", "Failed to receive a response from BXAgent: read: Broken pipe.\n",
         "\nWaiting response from BXAgent with installation result...An error: read: Broken pipe\n"},
        {"stops-reading", "Failed to submit a request to BXAgent: write: Broken pipe.\n",
         "\nSending request to BXAgent...An error: write: Broken pipe\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        Setting s = scenario(c.scenario);
        s.waitForAgent = false;
        // The client is connected by now, so the failure belongs to this request; when it throws,
        // describe is not entered.
        const Outcome o = play(s, [](BXAgentClient& c) { return describe(c.getPackageInfo("nvo", "centos-5-x86")); });
        // The failed write arrives as an error although the broken-pipe signal has its default
        // action, so the client must keep that signal from ending the process.
        EXPECT_EQ(c.error, o.error);
        EXPECT_EQ("(4,1,1,3)", o.codes);
        EXPECT_CONTAINS(o.log, c.logged);
        // connected records how the construction went. A channel that breaks later leaves it true,
        // so it does not promise that the next request gets through.
        EXPECT_TRUE(o.connected);
    }
}

TEST(BXAgentClientInstance, OneClientPerProcessAndAFailedOneLeavesNone) {
    // play() is not used because it constructs its client directly, while here obtain() has to
    // make and keep it.
    const std::string result = testutil::inChild([] {
        Opsys::override_environment = "bx";
        testutil::shell("mkdir -p /etc/bx/dev && : > /etc/bx/dev/bxlink");
        testutil::LogCapture log;
        testutil::StderrCapture console;
        // Asking for the instance must not create one; only obtain() does that.
        std::string out = BXAgentClient::instance() ? "made at start" : "none at start";
        {
            // The inner block ends the first agent before the second one is started.
            testutil::BxAgent agent("greeting-empty-data");
            try {
                BXAgentClient::obtain();
                out += ", no error";
            } catch (const error& e) {
                out += ", raised";
            }
            // A constructor that threw must leave nothing behind, or the next obtain() would hand
            // out a broken client instead of trying again.
            out += BXAgentClient::instance() ? ", kept" : ", none kept";
            out += ", agent " + std::to_string(agent.wait());
        }
        testutil::BxAgent agent("greeting-good");
        BXAgentClient& client = BXAgentClient::obtain();
        out += client.connected ? ", connected" : ", not connected";
        out += BXAgentClient::instance() == &client ? ", kept" : ", none kept";
        out += &BXAgentClient::obtain() == &client ? ", shared" : ", another";
        // Still one request after two calls of obtain(): the second returned the existing client
        // and did not ask for the version again.
        out += ", " + std::to_string(agent.requests().size()) + " request";
        return out;
    });
    EXPECT_EQ("none at start, raised, none kept, agent 0, connected, kept, shared, 1 request", result);
}

TEST(BXAgentClientPackets, IdsCountFromZeroAndEveryPacketTakesOne) {
    Setting s;
    // Outside a container the constructor sends nothing, so no id has been taken before the loop.
    s.environment = "";
    const Outcome o = play(s, [](BXAgentClient& c) {
        std::string ids;
        for (int i = 0; i < 3; ++i) {
            TiXmlElement packet("packet");
            c.setPacketHeader(&packet);
            TiXmlPrinter printer;
            // Stream printing leaves out indentation and line breaks, so the three packets join
            // into one line.
            printer.SetStreamPrinting();
            packet.Accept(&printer);
            ids += printer.Str();
        }
        // The counter holds the next id to give out: 3 after the ids 0, 1 and 2.
        return ids + " " + std::to_string(c.packetCounter);
    });
    EXPECT_EQ("<packet id=\"0\" version=\"3.0.3\" /><packet id=\"1\" version=\"3.0.3\" />"
              "<packet id=\"2\" version=\"3.0.3\" /> 3",
              o.result);
}

}  // namespace
