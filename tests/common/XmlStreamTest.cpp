/*
 * Checks XmlStream against TinyXML: the elements it hands to a callback must print the same text
 * as those taken from the whole document loaded through tinybind::Document, row and column
 * included. A document goes in either pushed in pieces through feed(), or pulled by
 * XmlStream::read() from a reader callback while parsing runs on other threads. The handlers turn
 * an element into strings or counts at once, so the comparisons afterwards work on plain values.
 * The later tests raise errors in the parser, the handler, the reader and the preparation step,
 * and check which elements were handled before them.
 */
#include "common/XmlStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TestUtil.h"

namespace {

// An element as a reader sees it: name, place, attributes, and its children in order
// (elements, text "T", CDATA "C").
void print(const TiXmlElement* e, std::ostream& out, int indent) {
    // The row and column are part of the output, so two elements with equal content still differ
    // when the stream places one of them wrongly in the document.
    out << std::string(indent, ' ') << e->ValueStr() << " @" << e->Row() << ":" << e->Column();
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next()) out << " " << a->Name() << "=[" << a->ValueStr() << "]";
    out << "\n";
    for (const TiXmlNode* n = e->FirstChild(); n; n = n->NextSibling()) {
        // Nodes that are neither element nor text, such as comments, print nothing. They still
        // show indirectly: a text split by one prints as two "T[" lines.
        if (const TiXmlElement* child = n->ToElement())
            print(child, out, indent + 1);
        else if (const TiXmlText* text = n->ToText())
            out << std::string(indent + 1, ' ') << (text->CDATA() ? "C[" : "T[") << text->ValueStr() << "]\n";
    }
}

// Indentation starts at 0 for the handed element itself, whatever its depth in the document, so
// results from the stream and from the loaded document line up.
std::string printed(const TiXmlElement* e) {
    std::ostringstream out;
    print(e, out, 0);
    return out.str();
}

// The `child` elements of the root, as the stream hands them over, fed in pieces of `piece`
// bytes (0: all at once).
std::vector<std::string> streamed(const std::string& doc, const std::string& root, const std::string& child,
                                  size_t piece = 0, const std::vector<std::string>& skipped = {}) {
    std::vector<std::string> got;
    // The element is printed inside the callback and only the string is kept, so nothing here
    // depends on how long the stream keeps an element alive.
    XmlStream xml(
        root, child, [&](const tinybind::Element& e) { got.push_back(printed(e.element)); }, skipped);
    if (piece == 0) {
        xml.feed(doc.data(), doc.size(), true);
    } else {
        // The last piece is cut to what remains: 17 bytes in pieces of 7 go in as 7, 7 and 3. None
        // of these calls is marked as the last one, not even the one that carries the final byte.
        for (size_t at = 0; at < doc.size(); at += piece) xml.feed(doc.data() + at, std::min(piece, doc.size() - at), false);
        // The end is announced by a call without bytes, which finishes the parse. Without it a
        // document left open would go unnoticed.
        xml.feed("", 0, true);
    }
    return got;
}

// The same, read on threads by XmlStream::read from a reader that gives `piece` bytes a call.
std::vector<std::string> readOnThreads(const std::string& doc, const std::string& root, const std::string& child,
                                       size_t piece, const std::vector<std::string>& skipped = {}) {
    std::vector<std::string> got;
    // The reader advances this position through a reference, so it has to outlive the read; read()
    // returns only when the reading is over.
    size_t at = 0;
    XmlStream::read(
        root, child,
        [&](char* buffer, size_t size) {
            // Three limits apply: the piece size under test, the room in the buffer, and the bytes
            // left. Once the text is used up the last one is 0, and returning 0 tells read() that
            // the input has ended.
            const size_t n = std::min({piece, size, doc.size() - at});
            doc.copy(buffer, n, at);
            at += n;
            return n;
        },
        [&](const tinybind::Element& e) { got.push_back(printed(e.element)); }, skipped);
    return got;
}

// Removes the elements below `e` named one of `names`, with all they hold.
void removeNamed(TiXmlElement* e, const std::vector<std::string>& names) {
    // `e` itself is never compared with the names, only what lies below it. This matches the
    // stream, which hands over an element even when its own name is among the skipped ones.
    for (TiXmlNode* n = e->FirstChild(); n;) {
        // Fetched before the removal, because RemoveChild deletes the node and its sibling link
        // with it.
        TiXmlNode* next = n->NextSibling();
        if (TiXmlElement* child = n->ToElement()) {
            // A removed element takes its whole subtree along, so only kept elements are searched
            // further. Texts on both sides of a removed element are not joined: "one ", "x" in a
            // file, " two" leaves two text nodes.
            if (std::find(names.begin(), names.end(), child->ValueStr()) != names.end())
                e->RemoveChild(child);
            else
                removeNamed(child, names);
        }
        n = next;
    }
}

// The same elements from the whole document loaded by TinyXML, without the elements inside
// them named one of `skipped`.
std::vector<std::string> loaded(const std::string& doc, const std::string& root, const std::string& child,
                                const std::vector<std::string>& skipped = {}) {
    testutil::TempDir tmp;
    testutil::writeFile(tmp / "doc.xml", doc);
    // The document is read from a file since that is what tinybind::Document takes. It owns the
    // nodes the elements below point to, so it must stay alive until they are printed.
    tinybind::Document d(tmp / "doc.xml");
    std::vector<std::string> got;
    for (tinybind::Element e : tinybind::Element(d.rootElement(root)).children(child)) {
        // Changes the loaded tree in place, but only below `e`; the sibling links that the loop
        // follows between the children of the root stay as they are.
        removeNamed(e.element, skipped);
        got.push_back(printed(e.element));
    }
    return got;
}

TEST(XmlStream, ElementsReadAsTheWholeDocumentLoadedWouldGiveThem) {
    const struct {
        const char* what;
        std::string doc;
        size_t count;
    } cases[] = {
        {"attributes, nested elements, qualified names",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<metadata packages=\"2\">\n"
         "<package type=\"rpm\">\n  <name>a</name>\n  <version epoch=\"0\" ver=\"1.0\" rel=\"1\"/>\n"
         "  <format>\n    <rpm:provides><rpm:entry name=\"a\" flags=\"EQ\"/></rpm:provides>\n  </format>\n"
         "</package>\n<package><name>b</name></package>\n</metadata>\n",
         2},
        {"entities and character references",
         "<metadata><package><name>a&amp;b &lt;c&gt; &#65;&#x42; &quot;&apos;</name><f v=\"x&amp;y\"/></package></metadata>", 1},
        {"white space condensed, text of white space alone dropped",
         "<metadata><package>\n <name>  two   words \n here </name>\n<e>   </e><f/>  </package></metadata>", 1},
        {"CDATA kept as it is", "<metadata><package><file><![CDATA[  a <b> &c  ]]></file></package></metadata>", 1},
        {"mixed text and elements", "<metadata><package>one <b>two</b> three<c/></package></metadata>", 1},
        {"other children of the root skipped, also a same-named element deeper",
         "<metadata><other><package><name>no</name></package></other>\n<package><name>yes</name></package>"
         "<!-- a comment --><?pi x?></metadata>",
         1},
        {"UTF-8 text", "<metadata><package><name>gr\xc3\xbc\xc3\x9f</name></package></metadata>", 1},
        {"no children", "<metadata/>", 0},
    };
    // Each document is streamed whole, in single bytes, in pieces of 7 and on threads. Single
    // bytes cut every tag, entity, CDATA marker and multi-byte character at each possible point,
    // so state carried wrongly from one call to the next shows up as a difference.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> expected = loaded(c.doc, "metadata", "package");
        // Pins the expected list first. Otherwise a document from which both sides read nothing
        // would pass as equal.
        ASSERT_EQ(expected.size(), c.count);
        EXPECT_EQ(streamed(c.doc, "metadata", "package"), expected);
        EXPECT_EQ(streamed(c.doc, "metadata", "package", 1), expected) << "fed a byte at a time";
        EXPECT_EQ(streamed(c.doc, "metadata", "package", 7), expected);
        EXPECT_EQ(readOnThreads(c.doc, "metadata", "package", 5), expected) << "read on threads";
    }
}

TEST(XmlStream, SkippedElementsAreLeftOutWithAllTheyHold) {
    const std::vector<std::string> skipped = {"description", "file"};
    const struct {
        const char* what;
        std::string doc;
    } cases[] = {
        {"between kept elements, with attributes and text",
         "<metadata><package><name>a</name>\n<description lang=\"en\">long <b>text</b></description>\n"
         "<format><file type=\"dir\">/etc</file><rpm:entry name=\"x\"/><file>/bin/a</file></format></package>"
         "<package><description/><name>b</name></package></metadata>"},
        {"text either side stays two texts", "<metadata><package>one <file>x</file> two</package></metadata>"},
        {"nested in one another and holding CDATA",
         "<metadata><package><description><file><![CDATA[<x>]]></file><description>in</description>"
         "</description><name>c</name></package></metadata>"},
        {"a handed element of a skipped name is handed all the same",
         "<metadata><file><name>f</name><file>inner</file></file></metadata>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The label decides which child is asked for: the case whose text contains "handed
        // element" streams "file", a name that is also skipped, and the others stream "package".
        // Rewording that label changes what the case tests.
        const bool rootChildIsFile = std::string(c.what).find("handed element") != std::string::npos;
        const std::string child = rootChildIsFile ? "file" : "package";
        const std::vector<std::string> expected = loaded(c.doc, "metadata", child, skipped);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(streamed(c.doc, "metadata", child, 0, skipped), expected);
        EXPECT_EQ(streamed(c.doc, "metadata", child, 1, skipped), expected) << "fed a byte at a time";
        EXPECT_EQ(readOnThreads(c.doc, "metadata", child, 3, skipped), expected) << "read on threads";
    }
    // What is left out is still read: a fault there fails the read, after the elements before it.
    size_t handled = 0;
    // Uses a counting handler in place of streamed(), since the number of elements handled before
    // the error has to survive the exception.
    XmlStream xml(
        "metadata", "package", [&](const tinybind::Element&) { ++handled; }, skipped);
    // The first package is complete on row 1. On row 2 "</q>" closes a "<p>" inside the skipped
    // description, so the parse error must name row 2 and the count must stay at 1.
    const std::string bad =
        "<metadata><package/>\n<package><description><p>text</q></description></package></metadata>";
    try {
        xml.feed(bad.data(), bad.size(), true);
        ADD_FAILURE() << "no error";
    } catch (const tinybind::parse_err& e) {
        EXPECT_EQ(e.row, 2);
    }
    EXPECT_EQ(handled, 1u);
}

// A realistic primary file of 5,000 packages: every element handed over equals what the
// document loaded whole gives, place included.
TEST(XmlStream, GeneratedPrimaryFileOfFiveThousandPackages) {
    testutil::TempDir tmp;
    // The generator script is found relative to the fixtures directory and writes its repodata
    // under the temporary directory. The test needs python3 at this path, and zcat for the next
    // step; a failure of either stops it here.
    testutil::RunResult made = testutil::run({"/usr/bin/python3", VN_FIXTURES_DIR "/../../bench/make_pool.py",
                                              "--packages", "5000", "--repodata", tmp.path()});
    ASSERT_EQ(made.status, 0) << made.err;
    // The "/" of the paths binds tighter than "+", so both file names are built before the command
    // is joined. It runs through a shell because of the redirection.
    ASSERT_EQ(testutil::shell("zcat " + tmp / "repodata/primary.xml.gz" + " > " + tmp / "primary.xml").status, 0);
    const std::string doc = testutil::readFile(tmp / "primary.xml");
    const std::vector<std::string> expected = loaded(doc, "metadata", "package");
    ASSERT_EQ(expected.size(), 5000u);
    for (bool threads : {false, true}) {
        SCOPED_TRACE(threads ? "read on threads" : "fed");
        const std::vector<std::string> got =
            threads ? readOnThreads(doc, "metadata", "package", 10000) : streamed(doc, "metadata", "package", 65536);
        // The sizes are compared before the loop indexes `expected` by positions of `got`. In the
        // loop, ASSERT stops at the first package that differs instead of reporting thousands of
        // them.
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], expected[i]) << "package " << i;
    }
}

TEST(XmlStream, Errors) {
    // The places point at the spot the parser objects to. In "<package><name>a</nam>" the end tag
    // starts at column 17 and its name at 19, hence 2:19. In the undefined entity case 10 + 9
    // characters come before the "&", hence 1:20. A text that ends too early is reported just past
    // its last byte, so a final line feed after row 2 gives 3:1.
    const struct {
        const char* what;
        std::string doc;
        const char* expected;  // "code message" or "parse <line>:<column> <message>"
        size_t handled;
    } cases[] = {
        {"another root", "<filelists><package/></filelists>", "err 1 Root element name not match", 0},
        {"an element left open", "<metadata><package><name>a</name></package>\n<package>\n", "parse 3:1 no element found", 1},
        {"mismatched tags", "<metadata>\n<package><name>a</nam></package></metadata>", "parse 2:19 mismatched tag", 0},
        {"empty document", "", "parse 1:1 no element found", 0},
        {"text after the root", "<metadata/>junk", "parse 1:12 junk after document element", 0},
        {"an entity declaration",
         "<!DOCTYPE metadata [ <!ENTITY a \"aaaaaaaaaa\"> ]>\n<metadata><package>&a;</package></metadata>",
         "parse 1:33 entity declarations are not accepted", 0},
        {"an undefined entity", "<metadata><package>&nope;</package></metadata>", "parse 1:20 undefined entity", 0},
    };
    for (const auto& c : cases) {
        for (bool threads : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (threads ? ", read on threads" : ", fed"));
            size_t handled = 0;
            std::string got = "no error";
            try {
                // One handler serves both ways of reading. It counts what was handed over before
                // the error, which must not depend on whether threads were used.
                const XmlStream::Handler count = [&](const tinybind::Element&) { ++handled; };
                if (threads) {
                    // The reader gives the document in a single call and then reports the end, so
                    // a case has to fit in the buffer it is offered.
                    bool given = false;
                    XmlStream::read(
                        "metadata", "package",
                        [&](char* buffer, size_t size) {
                            // The cast is needed because both returns of the lambda must deduce
                            // the same type, and copy() returns a size_t.
                            if (given) return size_t(0);
                            given = true;
                            return c.doc.copy(buffer, size);
                        },
                        count);
                } else {
                    XmlStream xml("metadata", "package", count);
                    xml.feed(c.doc.data(), c.doc.size(), true);
                }
            } catch (const tinybind::parse_err& e) {
                got = "parse " + std::to_string(e.row) + ":" + std::to_string(e.col) + " " + e.message;
            } catch (const tinybind::err& e) {
                // A wrong root element arrives here, as an err with a code and no place, while
                // faults in the XML itself arrive as parse_err above.
                got = "err " + std::to_string(e.code) + " " + e.message;
            }
            EXPECT_EQ(got, c.expected);
            EXPECT_EQ(handled, c.handled);
        }
    }
}

// What the handler throws leaves feed() unchanged, and nothing after it is handled.
TEST(XmlStream, HandlerErrorStopsTheRead) {
    const std::string doc = "<metadata><package n=\"1\"/><package n=\"2\"/><package n=\"3\"/></metadata>";
    std::vector<std::string> seen;
    XmlStream xml("metadata", "package", [&](const tinybind::Element& e) {
        seen.push_back(e.attribute("n"));
        // The second package has no "name" child, so this lookup throws from within the handler.
        // The number was stored before that, which is why "2" is still in the list while "3" must
        // be missing.
        if (seen.size() == 2) e.requiredChild("name");
    });
    try {
        xml.feed(doc.data(), doc.size(), true);
        ADD_FAILURE() << "no error";
    } catch (const tinybind::notfound& e) {
        EXPECT_EQ(e.message, "There is no child element 'name' in tag 'package'");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"}));
}

// Packages numbered from 1 to `count`, one a line, without the closing root tag.
std::string numberedPackages(size_t count) {
    std::string doc = "<metadata>\n";
    for (size_t i = 1; i <= count; ++i) doc += "<package n=\"" + std::to_string(i) + "\"/>\n";
    return doc;
}

// An error of the reader (the unpacking, in a real read) reaches the caller unchanged, after
// every element that came before it in the text, also those of a batch not yet handed over.
TEST(XmlStream, ReaderErrorReachesTheCallerAfterTheElementsBeforeIt) {
    // The counts range from no element at all to enough for many reader calls of 100 bytes, so the
    // error also falls where some elements are handed over and others are still waiting.
    for (size_t before : {0, 1, 150, 1000}) {
        SCOPED_TRACE(std::to_string(before) + " elements before the error");
        // The text breaks off inside an attribute value. This last package is never complete and
        // must not reach the handler, so exactly `before` elements are expected.
        const std::string doc = numberedPackages(before) + "<package n=\"cut";
        size_t at = 0;
        std::vector<std::string> seen;
        try {
            XmlStream::read(
                "metadata", "package",
                [&](char* buffer, size_t size) -> size_t {
                    // Thrown on the call after the last bytes were given, in place of the 0 that
                    // would mean a regular end. With no elements the text has 11 + 15 = 26 bytes:
                    // the first call gives them and the second throws.
                    if (at == doc.size()) throw std::runtime_error("the file is cut short");
                    const size_t n = doc.copy(buffer, std::min<size_t>(size, 100), at);
                    at += n;
                    return n;
                },
                [&](const tinybind::Element& e) { seen.push_back(e.attribute("n")); });
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "the file is cut short");
        }
        ASSERT_EQ(seen.size(), before);
        for (size_t i = 0; i < before; ++i) ASSERT_EQ(seen[i], std::to_string(i + 1));
    }
}

// A handler error ends the read at once, also of a document without end: the threads that read
// and parse stop, and the reader is never called once read() has returned.
TEST(XmlStream, HandlerErrorStopsTheThreadsOfAnEndlessRead) {
    // Atomic because the reader runs on another thread than the one that sets and checks them.
    std::atomic<bool> returned(false), calledAfter(false);
    std::atomic<size_t> made(0);
    std::vector<std::string> seen;
    try {
        XmlStream::read(
            "metadata", "package",
            [&](char* buffer, size_t size) {
                if (returned) calledAfter = true;
                // The first call opens the root. After that `made` has already been raised when
                // the number is formed, so the second call gives n="2" and the handler sees 2, 3
                // and 4. The reader never returns 0, so only the handler's error can end this
                // read.
                const std::string text = made++ == 0 ? std::string("<metadata>") : "<package n=\"" + std::to_string(made) + "\"/>";
                return text.copy(buffer, size);
            },
            [&](const tinybind::Element& e) {
                seen.push_back(e.attribute("n"));
                if (seen.size() == 3) e.requiredChild("name");
            });
        ADD_FAILURE() << "no error";
    } catch (const tinybind::notfound& e) {
        EXPECT_EQ(e.message, "There is no child element 'name' in tag 'package'");
    }
    // Set as soon as read() has thrown its error back. A thread still calling the reader after
    // this would raise calledAfter.
    returned = true;
    EXPECT_EQ(seen, (std::vector<std::string>{"2", "3", "4"}));
    EXPECT_FALSE(calledAfter);
}

}  // namespace

namespace {

// Lookups made the same way on a handed element and on the element of the whole document
// loaded by TinyXML: the values found, or the errors' codes and messages.
template <class E>
std::string lookedUp(const E& package) {
    std::string out;
    // Each lookup is caught on its own, so one that fails leaves its error on its line and the
    // following ones still run. The text of an error is compared like a value, with the row and
    // column it may contain.
    auto attempt = [&](const std::string& what, const auto& lookup) {
        out += what + ": ";
        try {
            out += lookup();
        } catch (const tinybind::err& e) {
            out += "! " + std::to_string(e.code) + " " + e.message;
        }
        out += "\n";
    };
    attempt("name", [&] { return package.requiredChild("name").text(); });
    attempt("summary or nothing", [&] { return package.requiredChild("summary").text(true); });
    attempt("version", [&] {
        const E v = package.requiredChild("version");
        return std::string(v.attribute("epoch")) + "|" + v.attribute("ver") + "|" + v.attribute("rel");
    });
    attempt("provides", [&] {
        std::string names;
        // The names are gathered in a local string, so an error on the way leaves only the error
        // on the line. For entries p1 with flags "EQ" and p2 without flags the result is "p1[EQ]
        // p2[] ": a missing attribute reads as empty.
        for (E entry : package.requiredChild("format").requiredChild("rpm:provides").children("rpm:entry"))
            names += std::string(entry.attribute("name")) + "[" + entry.attribute("flags") + "] ";
        return names;
    });
    attempt("files", [&] {
        std::string files;
        for (E file : package.children("file")) files += file.text() + "|" + file.attribute("type") + " ";
        return files;
    });
    return out;
}

// A reader of `doc` that gives at most `piece` bytes a call.
XmlStream::Reader readerOf(const std::string& doc, size_t piece) {
    // The position is shared, so copies of the returned reader continue from the same place
    // instead of starting over.
    auto at = std::make_shared<size_t>(0);
    // `doc` is captured by reference and must outlive the reader; a temporary string must not be
    // passed in.
    return [&doc, piece, at](char* buffer, size_t size) {
        // At the end of the text copy() accepts a position equal to the size and returns 0, which
        // reports the end of the input.
        const size_t n = doc.copy(buffer, std::min(size, piece), *at);
        *at += n;
        return n;
    };
}

}  // namespace

TEST(XmlStream, LookupsOnHandedElementsGiveWhatTinyxmlLookupsGive) {
    const std::string big(400000, 'x');
    const struct {
        const char* what;
        std::string packages;
        const char* shows;  // a part of the first package's lookups that the case is about
    } cases[] = {
        {"values, entries among other children, files of each type",
         "<package><name> a  b </name><summary>s</summary><version epoch=\"1\" ver=\"2.0\" rel=\"&lt;3\"/>\n"
         "<format><rpm:provides>\n<rpm:entry name=\"p1\" flags=\"EQ\"/><other/><!-- c --><rpm:entry name=\"p2\"/>\n"
         "</rpm:provides></format><file>/bin/a</file><file type=\"dir\">/etc</file><file type=\"\"><![CDATA[ x ]]></file>"
         "</package>",
         "provides: p1[EQ] p2[] \n"},
        {"text around a child element", "<package>\n  <name>a<b/>c</name></package>",
         "name: ! 1 There is not only text node in element 'name' (row:3 col:3)"},
        {"CDATA next to text", "<package><name><![CDATA[x]]> y</name></package>",
         "name: ! 1 There is not only text node in element 'name'"},
        {"no text, white space alone, a comment alone",
         "<package><name/><summary> \n </summary><file><!-- c --></file></package>",
         "name: ! 1 Text node not found in element 'name' (row:2 col:10)"},
        {"missing children", "<package><format/></package>",
         "provides: ! 1 There is no child element 'rpm:provides' in tag 'format'"},
        {"elements larger than a hand-over",
         "<package><name>" + big + "</name></package><package><name>" + big + "b</name><version ver=\"" + big +
             "\"/></package><package><file>" + big + "</file><name>c</name></package>",
         "name: x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The line feed puts the first package on row 2, which the rows in the expected messages
        // rely on: "<name/>" after "<package>" is at row 2, column 10. The added last package
        // shows that the stream goes on after lookups on an earlier element have failed.
        const std::string doc = "<metadata>\n" + c.packages + "\n<package><name>last</name></package></metadata>";
        std::vector<std::string> expected;
        {
            testutil::TempDir tmp;
            testutil::writeFile(tmp / "doc.xml", doc);
            tinybind::Document d(tmp / "doc.xml");
            for (tinybind::Element e : tinybind::Element(d.rootElement("metadata")).children("package"))
                expected.push_back(lookedUp(e));
        }
        ASSERT_GE(expected.size(), 2u);
        // Checks the case against TinyXML's own result, so a case that no longer produces the
        // situation it is named for fails here, before any streaming.
        EXPECT_NE(expected.front().find(c.shows), std::string::npos) << expected.front();

        // Small pieces split names, attributes and texts; a token cut into many is read again
        // with each, so large ones are fed in larger pieces.
        const size_t piece = doc.size() < 10000 ? 3 : 65536;
        std::vector<std::string> fed;
        XmlStream xml("metadata", "package", [&](const XmlStream::Element& e) { fed.push_back(lookedUp(e)); });
        for (size_t at = 0; at < doc.size(); at += piece)
            xml.feed(doc.data() + at, std::min(piece, doc.size() - at), false);
        xml.feed("", 0, true);
        EXPECT_EQ(fed, expected);

        std::vector<std::string> threaded;
        // With at most 1,000 bytes a call, one of the large elements takes at least 400 calls to
        // arrive.
        XmlStream::read("metadata", "package", readerOf(doc, 1000),
                        [&](const XmlStream::Element& e) { threaded.push_back(lookedUp(e)); });
        EXPECT_EQ(threaded, expected) << "read on threads";
    }
}

// Each element's record, made on the parsing thread, reaches the handler with the element, in
// document order and across many hand-overs (records of any length, NUL bytes and empty ones
// included). An error of the preparation is raised after the elements before it were handled;
// its element is not handled.
TEST(XmlStream, PreparedRecordsTravelWithTheirElements) {
    const size_t count = 1000;
    const std::string doc = numberedPackages(count) + "</metadata>\n";
    // Makes the record from the number alone, so the preparation and the handler can each compute
    // it on their own thread. For 20 it gives 20 % 17 = 3 NUL bytes and then "r20", 6 bytes in
    // all; for 21, a multiple of 3, it is empty.
    auto recordFor = [](size_t n) {
        return n % 3 == 0 ? std::string() : std::string(n % 17, '\0') + "r" + std::to_string(n);
    };
    // The packages are numbered from 1, so 0 matches none of them and stands for a run without
    // failure. The others fail at the first, at one in the middle and at the last.
    for (size_t failAt : {0, 1, 150, 1000}) {
        SCOPED_TRACE(failAt ? "preparation fails at " + std::to_string(failAt) : "no failure");
        size_t handled = 0;
        std::string got = "no error";
        try {
            XmlStream::read(
                "metadata", "package", readerOf(doc, 4096),
                [&](const XmlStream::Element& e, std::string& record) {
                    const size_t n = std::stoul(e.attribute("n"));
                    if (n == failAt) throw std::runtime_error("cannot prepare " + std::to_string(n));
                    record = recordFor(n);
                },
                [&](const XmlStream::Element& e, std::string_view record) {
                    // Raised first, so that it equals the number the current element must carry; a
                    // lost, repeated or reordered element breaks the comparison below.
                    ++handled;
                    ASSERT_EQ(std::string(e.attribute("n")), std::to_string(handled));
                    // Compared as strings with their lengths, so leading NUL bytes count. The
                    // ASSERT leaves only this lambda, and the read goes on after a mismatch.
                    ASSERT_EQ(std::string(record), recordFor(handled));
                });
        } catch (const std::runtime_error& e) {
            got = e.what();
        }
        EXPECT_EQ(got, failAt ? "cannot prepare " + std::to_string(failAt) : "no error");
        // The failing element itself is not counted: a failure at 150 leaves 149 handled, and one
        // at 1 leaves none.
        EXPECT_EQ(handled, failAt ? failAt - 1 : count);
    }
}
