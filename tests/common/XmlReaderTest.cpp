// Every text handed to TinyXML is checked first: TinyXML steps over a multi-byte sequence by the
// length its lead byte announces and so reads past the end of a text that ends in a broken one,
// and it parses child elements by recursion, so a deep enough nesting overflows the stack. Files
// come through tinybind::Document, received texts through XmlReader::parse; both refuse such a
// text with a parse error naming the byte.
#include "common/XmlReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/tinybind.h"
#include "support/TestUtil.h"

namespace {

struct Sequence {
    const char* label;
    std::string bytes;
};

// Each is refused wherever it stands.
const std::vector<Sequence> brokenSequences = {
    {"2-byte sequence cut after its lead", "\xC3"},
    {"3-byte sequence cut after two bytes", "\xE2\x82"},
    {"4-byte sequence cut after three bytes", "\xF0\x9F\x98"},
    {"overlong 2-byte '/'", "\xC0\xAF"},
    {"overlong 3-byte '/'", "\xE0\x80\xAF"},
    {"overlong 4-byte '/'", "\xF0\x80\x80\xAF"},
    {"surrogate U+D800", "\xED\xA0\x80"},
    {"past U+10FFFF", "\xF4\x90\x80\x80"},
    {"stray continuation byte", "\x80"},
    {"byte never in UTF-8", "\xFF"},
};

struct Place {
    const char* label;
    std::string before;  // the broken sequence follows, then `after`
    std::string after;
};

// The sequence ends a name, an attribute value or a text; the last places end the whole text
// with it, where TinyXML's step went past the terminating NUL.
const std::vector<Place> places = {
    {"element name", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n  <name", "/>\n</root>\n"},
    {"attribute name", "<?xml version=\"1.0\"?>\n<root>\n\t<e attr", "=\"v\"/>\n</root>\n"},
    {"attribute value", "<root>\n  <e attr=\"value", "\"/>\n</root>\n"},
    {"text", "<root>\r\n  <e>text", "</e>\r\n</root>\r\n"},
    {"end of an unfinished attribute value", "<root><e attr=\"value", ""},
    {"end of an unfinished text", "<root><e>text", ""},
    {"end of an unfinished name", "<root><name", ""},
};

// Row and column of the byte at `offset` as TinyXML counts them (tab stops of 4).
void expectedPlace(const std::string& text, size_t offset, int& row, int& col) {
    row = 1;
    col = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\r' && text[i + 1] == '\n') continue;
        if (text[i] == '\n' || text[i] == '\r') {
            ++row;
            col = 1;
        } else if (text[i] == '\t') {
            col = ((col - 1) / 4 + 1) * 4 + 1;
        } else {
            ++col;
        }
    }
}

TEST(XmlReader, BrokenUtf8IsRefusedWithAParseErrorNamingTheByte) {
    testutil::TempDir tmp;
    const std::string path = tmp / "products.inf3";
    for (const Place& place : places) {
        for (const Sequence& sequence : brokenSequences) {
            SCOPED_TRACE(std::string(sequence.label) + " at the end of an " + place.label);
            const std::string text = place.before + sequence.bytes + place.after;
            const size_t offset = place.before.size();
            int row, col;
            expectedPlace(text, offset, row, col);

            testutil::writeFile(path, text);
            try {
                tinybind::Document document(path);
                ADD_FAILURE() << "the file was accepted";
            } catch (const tinybind::parse_err& e) {
                EXPECT_EQ(e.code, TiXmlBase::TIXML_ERROR);
                // The callers name the file: the message does not.
                EXPECT_EQ(e.message, "Malformed UTF-8 at byte offset " + std::to_string(offset));
                EXPECT_EQ(e.row, row);
                EXPECT_EQ(e.col, col);
            }

            TiXmlDocument received;
            XmlReader reader;
            EXPECT_FALSE(reader.parse(received, text));
            EXPECT_TRUE(received.Error());
            EXPECT_EQ(received.RootElement(), nullptr);
            EXPECT_EQ(reader.errorText(), "Malformed UTF-8 at byte offset " + std::to_string(offset));
            EXPECT_EQ(reader.errorRow(), row);
            EXPECT_EQ(reader.errorCol(), col);
        }
    }
}

TEST(XmlReader, WellFormedMultiByteTextIsRead) {
    // Two-, three- and four-byte characters in a name, an attribute value and a text, the
    // largest code point and a byte order mark.
    const std::string text = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                             "<r\xC3\xA9sum\xC3\xA9 price=\"10 \xE2\x82\xAC\">smile \xF0\x9F\x98\x80 "
                             "\xF4\x8F\xBF\xBF</r\xC3\xA9sum\xC3\xA9>\r\n";
    testutil::TempDir tmp;
    testutil::writeFile(tmp / "utf8.xml", text);
    tinybind::Document document(tmp / "utf8.xml");
    tinybind::Element root(document.rootElement("r\xC3\xA9sum\xC3\xA9"));
    EXPECT_EQ(root.requiredAttribute("price"), "10 \xE2\x82\xAC");
    EXPECT_EQ(root.text(), "smile \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF");
    EXPECT_EQ(root.element->Row(), 2);

    TiXmlDocument received;
    XmlReader reader;
    ASSERT_TRUE(reader.parse(received, text));
    EXPECT_EQ(*received.RootElement()->Attribute(std::string("price")), "10 \xE2\x82\xAC");
}

TEST(XmlReader, DeclaredEncodings) {
    // A text declared in any encoding but UTF-8 is read by TinyXML byte by byte, as it always
    // did: every byte stands for itself, trail bytes in the ASCII range ('{', '\\') included.
    // A text that is UTF-8 (so declared, with a byte order mark, or undeclared) is checked.
    struct Row {
        const char* label;
        std::string text;
        std::string value;    // of the attribute a of the root
        const char* refusal;  // "" when read
    } rows[] = {
        {"Shift_JIS", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r a=\"\x93\xFA\x96\x7B\x95\x5C\"/>",
         "\x93\xFA\x96\x7B\x95\x5C", ""},
        {"EUC-JP", "<?xml version=\"1.0\" encoding=\"EUC-JP\"?><r a=\"\xC6\xFC\xCB\xDC\"/>", "\xC6\xFC\xCB\xDC", ""},
        {"GB2312", "<?xml version='1.0' encoding='GB2312'?>\n<r a=\"\xD6\xD0\xCE\xC4\"/>", "\xD6\xD0\xCE\xC4", ""},
        {"Big5", "<?xml version=\"1.0\" encoding=\"Big5\"?><r a=\"\xA4\xA4\xB3\x5C\"/>", "\xA4\xA4\xB3\x5C", ""},
        {"windows-1252, lower case", "<?xml version='1.0' encoding='windows-1252'?><r a=\"\x80\"/>", "\x80", ""},
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"caf\xE9\">\xFF</r>", "caf\xE9", ""},
        {"us-ascii with a byte above 127", "<?xml version=\"1.0\" encoding=\"us-ascii\"?><r a=\"caf\xE9\"/>",
         "caf\xE9", ""},
        {"UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r a=\"caf\xC3\xA9\"/>", "caf\xC3\xA9", ""},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><r a=\"caf\xC3\xA9\"/>",
         "caf\xC3\xA9", ""},
        {"UTF-8 undeclared", "<r a=\"caf\xC3\xA9\"/>", "caf\xC3\xA9", ""},
        {"UTF-8 declared without encoding", "<?xml version=\"1.0\"?><r a=\"caf\xC3\xA9\"/>", "caf\xC3\xA9", ""},
        // Broken UTF-8.
        {"a Latin-1 byte declared UTF-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?><r a=\"caf\xE9\"/>", "",
         "Malformed UTF-8 at byte offset 47"},
        {"a Latin-1 byte undeclared", "<r a=\"caf\xE9\"/>", "", "Malformed UTF-8 at byte offset 9"},
        {"a Latin-1 byte declared without encoding", "<?xml version=\"1.0\"?><r a=\"caf\xE9\"/>", "",
         "Malformed UTF-8 at byte offset 30"},
        // A byte order mark makes TinyXML read UTF-8 whatever the declaration says.
        {"byte order mark before a Latin-1 declaration",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"caf\xE9\"/>", "",
         "Malformed UTF-8 at byte offset 55"},
        {"Shift_JIS bytes after a byte order mark",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r a=\"\x93\xFA\"/>", "",
         "Malformed UTF-8 at byte offset 51"},
        // Only what TinyXML sees of a C string counts.
        {"a broken sequence after a NUL byte", std::string("<r a=\"x\"/>\0\xC3", 12), "x", ""},
    };
    testutil::TempDir tmp;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TiXmlDocument document;
        XmlReader reader;
        EXPECT_EQ(reader.parse(document, row.text), !*row.refusal);
        EXPECT_EQ(reader.errorText(), row.refusal);
        const TiXmlElement* root = document.RootElement();
        EXPECT_EQ(root != nullptr, !*row.refusal);
        if (root) {
            EXPECT_EQ(*root->Attribute(std::string("a")), row.value);
        }

        testutil::writeFile(tmp / "declared.xml", row.text);
        try {
            tinybind::Document file(tmp / "declared.xml");
            EXPECT_EQ(tinybind::Element(file.rootElement("r")).attribute("a"), row.value);
            EXPECT_EQ("", row.refusal);
        } catch (const tinybind::parse_err& e) {
            EXPECT_EQ(e.message, row.refusal);
        }
    }
}

TEST(XmlReader, AnEmptyOrBlankTextIsTinyXmlsEmptyDocument) {
    // Found by fuzzing: looking for a declaration past the white space met the end of the text,
    // where TinyXML's own comparison asserts (the process aborted).
    for (const std::string& text : {std::string(), std::string("  "), std::string("\n   "), std::string("\t\r\n")}) {
        SCOPED_TRACE(testing::PrintToString(text));
        TiXmlDocument document;
        XmlReader reader;
        EXPECT_FALSE(reader.parse(document, text));
        EXPECT_EQ(reader.errorId(), TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY);
        EXPECT_EQ(reader.errorText(), "Error document empty.");
    }
}

// --- nesting ------------------------------------------------------------------------------------

// The depth of the deepest element under `node`, walked without recursion.
int depthOf(const TiXmlNode* node) {
    int deepest = 0;
    std::vector<std::pair<const TiXmlNode*, int>> todo{{node, 0}};
    while (!todo.empty()) {
        const auto at = todo.back();
        todo.pop_back();
        for (const TiXmlElement* child = at.first->FirstChildElement(); child; child = child->NextSiblingElement()) {
            deepest = std::max(deepest, at.second + 1);
            todo.push_back({child, at.second + 1});
        }
    }
    return deepest;
}

// `levels` times `open`, then as many `close`.
std::string nested(int levels, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

const char* const tooDeep = "Elements nested deeper than 256 levels at byte offset ";

TEST(XmlReader, NestingDeeperThan256IsRefusedWhereTinyXmlWouldGoDeeper) {
    // Each level opens with its element; what follows in it must not be taken for markup where
    // TinyXML takes it for text, a value, a comment, or an entity, nor the other way round.
    struct Level {
        const char* label;
        std::string open;
        std::string close;
    } levels[] = {
        {"plain elements", "<e>", "</e>"},
        {"white space in the tags", "<e\n>", "</e \t>"},
        {"empty elements beside", "<e>", "</e><x/><y a='1' />"},
        {"quoted values holding markup", "<e a=\"/></e>\" b='</e>'>", "</e>"},
        {"an unquoted value holding '<'", "<e a=<e>", "</e>"},
        {"comments, CDATA and other markup holding end tags", "<e><!-- </e> --><![CDATA[</e>]]><!DOCTYPE </e>", "</e>"},
        {"a declaration whose quoted value holds an end tag", "<e><?xml version=\"</e>\"?>", "</e>"},
        {"a text entity that swallows an end tag", "<e>&#x</e>x;", "</e>"},
        {"a decimal entity that swallows an end tag", "<e>t&#</e>#;", "</e>"},
        {"an entity in a value that swallows its quote", "<e a=\"&#x\"x;\">", "</e>"},
        {"a text holding '>' and entities", "<e>a > b &amp; &lt;c&gt;", "</e>"},
        {"names with dots, colons and UTF-8", "<n:e.\xC3\xA9-1>", "</n:e.\xC3\xA9-1>"},
        {"tabs, CR and LF around attributes", "<e\ta\r\n=\t'1'\n b = \"2\">", "</e\r>"},
        {"empty elements holding '>' and '/' in quotes", "<e>", "</e><x a='>' b=\"/>\"/><_y c=1/>"},
        {"processing instructions holding end tags", "<e><?pi </e>?><?xml-stylesheet href=\"</e>\"?>", "</e>"},
        {"CDATA and a comment holding brackets and dashes", "<e><![CDATA[ ]] <e> ]]]><!-- -- <e> - -->", "</e>"},
        {"unknown entities, a bare '&' and an empty reference", "<e a='&foo; &'>& &#; &#x;", "</e>"},
    };
    for (const Level& level : levels) {
        SCOPED_TRACE(level.label);
        // The premise: TinyXML itself nests these 257 deep (safe at that depth).
        TiXmlDocument plain;
        plain.Parse(nested(257, level.open, level.close).c_str());
        EXPECT_FALSE(plain.Error()) << plain.ErrorDesc();
        EXPECT_EQ(depthOf(&plain), 257);

        TiXmlDocument deepest;
        XmlReader reader;
        EXPECT_TRUE(reader.parse(deepest, nested(256, level.open, level.close))) << reader.errorText();
        EXPECT_EQ(depthOf(&deepest), 256);

        TiXmlDocument tooMuch;
        EXPECT_FALSE(reader.parse(tooMuch, nested(257, level.open, level.close)));
        EXPECT_EQ(reader.errorId(), TiXmlBase::TIXML_ERROR);
        EXPECT_EQ(reader.errorText(), tooDeep + std::to_string(256 * level.open.size()));
        EXPECT_EQ(tooMuch.RootElement(), nullptr);
    }
}

// TinyXML's own parse, to compare with: its error and how deep it nested (safe at the depths
// of these tests).
struct TinyXmlOwn {
    explicit TinyXmlOwn(const std::string& text) {
        document.Parse(text.c_str());
        depth = depthOf(&document);
    }
    TiXmlDocument document;
    int depth;
};

// The reader on `text`: refused at `offset` as too deep, or (npos) read exactly as TinyXML reads
// it, its error included.
void expectReadAsTinyXmlReadsIt(const std::string& text, size_t offset) {
    const TinyXmlOwn own(text);
    TiXmlDocument document;
    XmlReader reader;
    const bool read = reader.parse(document, text);
    if (offset != std::string::npos) {
        EXPECT_GT(own.depth, 256);
        EXPECT_FALSE(read);
        EXPECT_EQ(reader.errorText(), tooDeep + std::to_string(offset));
        return;
    }
    EXPECT_LE(own.depth, 256);
    EXPECT_EQ(read, !own.document.Error());
    EXPECT_EQ(depthOf(&document), own.depth);
    if (!read) {
        EXPECT_EQ(reader.errorId(), own.document.ErrorId());
        EXPECT_EQ(reader.errorText(), own.document.ErrorDesc());
    }
}

TEST(XmlReader, NestingPastWhereTinyXmlStopsIsTinyXmlsOwnError) {
    // TinyXML ends its parse at the first fault (or, outside the root, at anything that is no
    // markup) and never reaches the deep part: the text is TinyXML's to judge.
    const std::string deep = nested(300, "<e>", "</e>");
    struct Row {
        const char* label;
        std::string before;
    } rows[] = {
        {"an attribute given twice", "<r><x a='1' b='2' a='3'/>"},
        {"an attribute given twice in the open element", "<r a='1' a=\"1\">"},
        {"a character reference that is no number", "<r>&#x1g;"},
        {"a character reference with no end", "<r a='&#12'>"},
        {"a quote in an unquoted value", "<r a=b'c>"},
        {"an end tag of another element", "<r><a></b>"},
        {"an end tag cut short", "<r><a></a"},
        {"a declaration that is cut short", "<r><?xml version>"},
        {"a text after the root", "<r/> text "},
        {"a document type whose subset ends the document", "<!DOCTYPE r [<!ENTITY e \"x\">]>"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        expectReadAsTinyXmlReadsIt(row.before + deep, std::string::npos);
    }
    // The same fault after the deep part comes too late ("<r>" is the first level).
    expectReadAsTinyXmlReadsIt("<r>" + deep + "<x a='1' a='2'/>", 3 + 255 * 3);
}

TEST(XmlReader, TheEncodingTinyXmlChoosesDecidesWhatIsWhiteSpace) {
    // Reading UTF-8, TinyXML skips byte order marks (and U+FFFE, U+FFFF) as white space, so
    // "</e" BOM ">" ends an element; reading anything else it does not and gives up there.
    // The declaration's encoding counts as TinyXML decodes it, references and all, and only a
    // declaration ahead of the root turns an undeclared text (read neither way) to one.
    const std::string body = "<r><e></e\xEF\xBB\xBF><f></f\xEF\xBF\xBE><g></g\xEF\xBF\xBF>" + nested(300, "<e>", "</e>") + "</r>";
    const size_t past = 33 + 255 * 3;  // the 257th level: "<r>", the three elements, 255 deep
    struct Row {
        const char* label;
        std::string head;
        bool utf8;
    } rows[] = {
        {"declared without encoding", "<?xml version='1.0'?>", true},
        {"declared UTF-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n", true},
        {"declared UTF-8 through a reference", "<?xml version='1.0' encoding='UTF&#x2D;8'?>", true},
        {"declared 'UTF8'", "<?xml version='1.0' encoding='UTF8'?>", true},
        {"declared with an empty encoding", "<?xml version='1.0' encoding=''?>", true},
        {"declared ISO-8859-1", "<?xml version='1.0' encoding='ISO-8859-1'?>", false},
        {"declared 'UTF.8' through a reference", "<?xml version='1.0' encoding='UTF&#x2E;8'?>", false},
        {"byte order mark", "\xEF\xBB\xBF", true},
        {"undeclared", "", false},
        {"undeclared, a comment first", "<!-- c -->", false},
        {"declared ISO-8859-1 after a comment", "<!-- c --><?xml version='1.0' encoding='latin1'?>", false},
        {"declared UTF-8 after a comment", "<!-- c --> <?xml version='1.0' encoding='UTF-8'?>", true},
        {"declared twice, the first counts", "<?xml version='1.0' encoding='latin1'?><?xml encoding='UTF-8'?>", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        expectReadAsTinyXmlReadsIt(row.head + body, row.utf8 ? row.head.size() + past : std::string::npos);
    }
}

TEST(XmlReader, FortyThousandLevelsAreRefusedBeforeTinyXmlRecurses) {
    // 280 KB of a catalogue nesting 40,000 elements: TinyXML overflowed the stack.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<products>\n";
    for (int i = 0; i < 40000; ++i) text += "<vendor>";
    testutil::TempDir tmp;
    testutil::writeFile(tmp / "products.inf3", text);
    const size_t offset = 39 + 11 + 255 * 8;  // the declaration's row, "<products>\n", 255 vendors
    try {
        tinybind::Document document(tmp / "products.inf3");
        ADD_FAILURE() << "the file was accepted";
    } catch (const tinybind::parse_err& e) {
        EXPECT_EQ(e.code, TiXmlBase::TIXML_ERROR);
        EXPECT_EQ(e.message, tooDeep + std::to_string(offset));
        EXPECT_EQ(e.row, 3);
        EXPECT_EQ(e.col, 255 * 8 + 1);
    }
    TiXmlDocument received;
    XmlReader reader;
    EXPECT_FALSE(reader.parse(received, text));
    EXPECT_EQ(reader.errorText(), tooDeep + std::to_string(offset));

    // A legacy encoding is read byte by byte, and nested all the same.
    TiXmlDocument latin1;
    EXPECT_FALSE(reader.parse(latin1, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + nested(300, "<\xE9>", "</\xE9>")));
    EXPECT_EQ(reader.errorText(), tooDeep + std::to_string(43 + 256 * 3));
}

TEST(XmlReader, LoadsAFileAsTinyXmlsOwnLoaderDoes) {
    // CR LF and lone CR become LF (rows, texts); errors keep TinyXML's text and place.
    testutil::TempDir tmp;
    const std::string files[] = {"<r>\r\n<a>x\ry</a>\r<b>\r\n</c></r>",
                                 "<r>\r\n\t<a t=\"x\ry\">\r\n<![CDATA[1\r\n2\r3]]></a>\r</r>\r",
                                 "<r>\r\n<a>x\r\n<b/></a><c>y</c></r>", "", std::string("\0<r/>", 5)};
    for (const std::string& text : files) {
        SCOPED_TRACE(text);
        testutil::writeFile(tmp / "f.xml", text);
        TiXmlDocument own;
        const bool ownLoaded = own.LoadFile(tmp / "f.xml");
        TiXmlDocument document;
        XmlReader reader;
        EXPECT_EQ(reader.loadFile(document, tmp / "f.xml"), ownLoaded);
        EXPECT_EQ(document.ValueStr(), tmp / "f.xml");
        if (ownLoaded) {
            TiXmlPrinter ownText, text;
            own.Accept(&ownText);
            document.Accept(&text);
            EXPECT_EQ(text.Str(), ownText.Str());
            const TiXmlElement* last = document.RootElement()->LastChild()->ToElement();
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(last->Row(), own.RootElement()->LastChild()->Row());
        } else {
            EXPECT_EQ(reader.errorId(), own.ErrorId());
            EXPECT_EQ(reader.errorText(), own.ErrorDesc());
            EXPECT_EQ(reader.errorRow(), own.ErrorRow());
            EXPECT_EQ(reader.errorCol(), own.ErrorCol());
        }
    }

    TiXmlDocument document;
    XmlReader reader;
    EXPECT_FALSE(reader.loadFile(document, tmp / "none.xml"));
    EXPECT_EQ(reader.errorText(), "Failed to open file");
    EXPECT_EQ(document.RootElement(), nullptr);
}

}  // namespace
