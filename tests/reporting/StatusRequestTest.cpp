// Reading a status request from a connected stream socket (a socket pair here): to the end of
// the stream, at most the request limit, and what was read when the deadline passes (whether
// the peer stalls or keeps trickling) or the read fails; and the count of its attributes that
// decides whether it is parsed at all.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "common/XmlReader.h"
#include "reporting/StatusServer.h"
#include "support/TestUtil.h"

namespace {

using Clock = std::chrono::steady_clock;

// Far enough for any test that does not wait for it.
Clock::time_point later() { return Clock::now() + std::chrono::minutes(5); }

class SocketPair {
public:
    SocketPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0); }
    ~SocketPair() {
        closeClient();
        if (fds[0] >= 0) ::close(fds[0]);
    }
    int service() const { return fds[0]; }
    int clientEnd() const { return fds[1]; }
    void send(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(fds[1], bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += static_cast<size_t>(n);
        }
    }
    void closeClient() {
        if (fds[1] >= 0) ::close(fds[1]);
        fds[1] = -1;
    }

private:
    int fds[2];
};

TEST(StatusRequest, ReadsToTheEndOfTheStream) {
    const std::string requests[] = {"", "<r/>", std::string(31, 'a'), std::string(32, 'b'), std::string(33, 'c'),
                                    std::string("<r/>\0tail", 9), std::string(5000, 'd')};
    for (const std::string& request : requests) {
        SocketPair pair;
        std::thread client([&] {
            pair.send(request);
            pair.closeClient();
        });
        EXPECT_EQ(readStatusRequest(pair.service(), later()), request) << request.size() << " bytes";
        client.join();
    }
}

TEST(StatusRequest, StopsAtTheLimit) {
    SocketPair pair;
    std::string stream;
    for (int i = 0; stream.size() < 100 * 1024; ++i) stream += std::to_string(i) + ",";
    // The writer blocks once the pair's buffer is full; the reader's end closing frees it.
    std::thread client([&] { pair.send(stream); });
    const std::string request = readStatusRequest(pair.service(), later());
    ::shutdown(pair.service(), SHUT_RDWR);
    client.join();
    EXPECT_EQ(request, stream.substr(0, statusRequestLimit));
}

TEST(StatusRequest, AFailedReadKeepsWhatCame) {
    SocketPair pair;
    pair.send("<r cookie=");
    testutil::StderrCapture err;
    EXPECT_EQ(readStatusRequest(pair.service(), Clock::now() + std::chrono::milliseconds(200)), "<r cookie=")
        << "a client that stalls";
    EXPECT_EQ(err.text(), "ERROR reading from socket: Connection timed out\n");

    testutil::StderrCapture err2;
    EXPECT_EQ(readStatusRequest(-1, later()), "");
    EXPECT_EQ(err2.text(), "ERROR reading from socket: Bad file descriptor\n");
}

// The deadline is one for the whole request: bytes that keep coming do not extend it.
TEST(StatusRequest, ATricklingClientEndsAtTheDeadline) {
    SocketPair pair;
    std::atomic<bool> done(false);
    std::atomic<int> sent(0);
    std::thread client([&] {
        for (int i = 0; i < 100 && !done; ++i, ++sent) {
            pair.send("x");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    testutil::StderrCapture err;
    const std::string request = readStatusRequest(pair.service(), Clock::now() + std::chrono::milliseconds(500));
    const int sentMeanwhile = sent;
    done = true;
    client.join();
    EXPECT_LT(sentMeanwhile, 100) << "the read waited for the whole trickle";
    EXPECT_EQ(request, std::string(request.size(), 'x'));
    EXPECT_EQ(err.text(), "ERROR reading from socket: Connection timed out\n");
}

// The attributes of a request counted on its bytes as TinyXML reads them: an '=' in text, in a
// quoted value, a comment, a CDATA section or markup TinyXML steps over is none.
TEST(StatusRequest, AttributesAreCountedAsTinyXmlReadsThem) {
    const struct {
        std::string request;
        size_t attributes;
    } rows[] = {
        {"<r a='1' b=\"2\" c = 3/>", 3},
        {"<r v='a=b' w=\"c>d\">e=f<s x=''/></r>", 3},
        {"<!-- a=1 b=2 --><![CDATA[c=d]]><r/>", 0},
        // The declaration's version, encoding and standalone are texts of the declaration, no
        // attributes; what it steps over does not end it early.
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r a=''/>", 1},
        {"<?xml x=\"y\" version='>'?><r a=''/>", 1},
        {"<r a=''><?xml version='1.0' standalone='yes'?></r>", 1},
        // Markup TinyXML keeps unread ends at its first '>', quotes or not.
        {"<!x a=\"><r a1='' a2=''/>\"", 2},
        {"<?pi a=\"><r a1=''/>", 1},
        // Past the first NUL TinyXML sees nothing.
        {std::string("<r a=''/>\0<s b='' c=''/>", 24), 1},
        // Where TinyXML gives up (a quote in a value without quotes), it makes no more attributes.
        {"<r a=b\"c d='' e=''/>", 1},
        // A character reference runs to the next ';' wherever that is, and TinyXML reads its
        // digits back from there to the nearest 'x' (or '#'): past the quote of its value, ...
        {"<r v='&#x'x;' a='' b='' c=''/>", 4},
        {"<r v=\"&#\"#;\" a=\"\" b=\"\"/>", 3},
        // ... past markup in text, which TinyXML then does not read as markup, ...
        {"<r>&#x<!--x;<s a='' b=''/>--></r>", 2},
        {"<r>&#x<s x;<t a='' b=''/></r>", 2},
        {"<r>&#<![CDATA[#;<s a=''/>]]></r>", 1},
        // ... and past a value into the tag's next attributes, which it hides.
        {"<r v='&#x' a='' b='x41;'/>", 1},
        // Other than digits between it ends the parse; named ones are one character.
        {"<r v='&#xZ;' a=''/>", 1},
        {"<r v='&#x41;&#65;&quot;&apos;&amp;&lt;&gt;&nope' a=''/>", 2},
    };
    for (const auto& row : rows) EXPECT_EQ(attributesInRequest(row.request, 100), row.attributes) << row.request;
}

// A request behind an XML declaration is counted as TinyXML builds it: the declaration's
// version, encoding and standalone are kept as its texts, not as attributes, so an honest
// request of as many attributes as the service takes is parsed behind one; one more is not.
TEST(StatusRequest, TheXmlDeclarationIsNoAttributes) {
    const auto request = [](const std::string& declaration, size_t attributes) {
        std::string text = declaration + "<r cookie='c'";
        for (size_t i = 1; i < attributes; ++i) text += " a" + std::to_string(i) + "=''";
        return text + "/>";
    };
    for (const std::string declaration :
         {"<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"}) {
        SCOPED_TRACE(declaration);
        TiXmlDocument taken;
        EXPECT_TRUE(parseStatusRequest(request(declaration, statusRequestAttributes), taken));
        EXPECT_EQ(attributesInRequest(request(declaration, statusRequestAttributes), statusRequestAttributes),
                  statusRequestAttributes);
        TiXmlDocument refused;
        EXPECT_FALSE(parseStatusRequest(request(declaration, statusRequestAttributes + 1), refused));
    }
}

// The attributes of every element of a document, as TinyXML built them.
size_t attributesOf(const TiXmlNode* node) {
    size_t count = 0;
    if (const TiXmlElement* e = node->ToElement())
        for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) ++count;
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) count += attributesOf(child);
    return count;
}

// A character reference opened in a value or in text and closed past a quote or markup hides
// the attributes between from a count that takes the quote or the '<' for what it seems: an
// 8 KiB request made TinyXML build well over a thousand attributes, whose search for an earlier
// one of the same name is a look at every one before it. Such a request is refused unparsed,
// whether TinyXML would end its parse well or give up; the count is never below what TinyXML
// builds. An honest request with references is parsed.
TEST(StatusRequest, AttributesBehindACharacterReferenceAreCounted) {
    // `hidden` attributes in the element, behind a reference opened before them: in a value
    // (closed past the value's quote) or in text (closed past the '<' of a comment).
    const auto inValue = [](int hidden, bool closed) {
        std::string text = "<r v='&#x'x;'";
        for (int i = 0; i < hidden; ++i) text += " a" + std::to_string(i) + "=''";
        return text + (closed ? "/>" : " ");
    };
    const auto inText = [](int hidden, bool closed) {
        std::string text = "<r>&#x<!--x;<s";
        for (int i = 0; i < hidden; ++i) text += " a" + std::to_string(i) + "=''";
        return text + (closed ? "/>--></r>" : " ");
    };
    using Shape = std::function<std::string(int, bool)>;
    for (const Shape& shape : {Shape(inValue), Shape(inText)}) {
        for (const bool closed : {true, false}) {
            for (const int hidden : {17, 800}) {
                const std::string request = shape(hidden, closed);
                ASSERT_LE(request.size(), statusRequestLargest);
                TiXmlDocument whole;
                EXPECT_EQ(XmlReader().parse(whole, request), closed) << request.substr(0, 80);
                const size_t built = attributesOf(&whole);
                EXPECT_GE(built, static_cast<size_t>(hidden)) << request.substr(0, 80);
                EXPECT_GE(attributesInRequest(request, static_cast<size_t>(-1)), built) << request.substr(0, 80);
                TiXmlDocument document;
                EXPECT_FALSE(parseStatusRequest(request, document)) << request.substr(0, 80);
            }
        }
    }
    TiXmlDocument honest;
    EXPECT_TRUE(parseStatusRequest("<r cookie='&#x6b;&#107;k&amp;' a='&lt;&#x3b;;&#59;'/>", honest));
    EXPECT_STREQ(honest.FirstChildElement()->Attribute("cookie"), "kkk&");
}

}  // namespace
