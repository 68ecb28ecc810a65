// Every text handed to TinyXML is checked to be well-formed in its encoding first: TinyXML
// steps over a multi-byte sequence by the length its lead byte announces and so reads past the
// end of a text that ends in a broken one. Files come through tinybind::Document, received
// texts through XmlReader::parse; both refuse such a text with a parse error naming the byte.
#include "common/XmlReader.h"

#include <gtest/gtest.h>

#include <string>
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
                EXPECT_EQ(e.message, "Malformed UTF-8 at byte offset " + std::to_string(offset) + " in " + path);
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
    struct Row {
        const char* label;
        std::string text;
        const char* refusal;  // "" when read
    } rows[] = {
        // TinyXML reads a single-byte encoding byte by byte: every byte stands for itself.
        {"Latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"caf\xE9\">\xFF</r>", ""},
        {"Windows-1252, lower case", "<?xml version='1.0' encoding='windows-1252'?><r a=\"\x80\"/>", ""},
        {"ASCII", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><r a=\"plain\"/>", ""},
        {"ASCII with a high byte", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><r a=\"caf\xE9\"/>",
         "Malformed US-ASCII at byte offset 50"},
        // Encodings TinyXML cannot read are held to UTF-8, as is a text without a declaration.
        {"Shift_JIS", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r a=\"\x82\xA0\"/>",
         "Malformed UTF-8 at byte offset 48"},
        {"no declaration", "<r a=\"caf\xE9\"/>", "Malformed UTF-8 at byte offset 9"},
        // A byte order mark makes TinyXML read UTF-8 whatever the declaration says.
        {"byte order mark before a Latin-1 declaration",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"caf\xE9\"/>",
         "Malformed UTF-8 at byte offset 55"},
        // Only what TinyXML sees of a C string counts.
        {"a broken sequence after a NUL byte", std::string("<r/>\0\xC3", 6), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TiXmlDocument document;
        XmlReader reader;
        EXPECT_EQ(reader.parse(document, row.text), !*row.refusal);
        EXPECT_EQ(reader.errorText(), row.refusal);
        EXPECT_EQ(document.RootElement() != nullptr, !*row.refusal);
    }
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
