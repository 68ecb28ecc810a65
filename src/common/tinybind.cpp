/*
 * Turns TinyXML's null results and parse failures into exceptions with readable messages. A
 * Document constructor lets an XmlReader fill the tree and throws when that fails; rootElement
 * then gives the pointer from which an Element handle is made, and lookups go down the tree from
 * handle to handle. Handles hold bare pointers into that tree and copy no part of it. Most lookups
 * throw on a miss, while childByAttribute changes its own handle and keeps the reason there.
 */
#include "tinybind.h"

#include <boost/format.hpp>

#include "Messages.h"
#include "XmlReader.h"
#include "fileops.h"

namespace tinybind {

namespace {

const err noElement{0, "no element pointer"};

// " (row:R col:C)", an element's place in its file.
std::string place(int row, int column) {
    return " (row:" + std::to_string(row) + " col:" + std::to_string(column) + ")";
}

std::string place(const TiXmlElement* element) { return place(element->Row(), element->Column()); }

[[noreturn]] void throwParseError(const XmlReader& reader) {
    const std::string& text = reader.errorText();
    // The reader can fail without a text of its own; the message would then be empty, so a fixed
    // one takes its place.
    throw parse_err(reader.errorId(), text.empty() ? "no root element" : text, reader.errorRow(), reader.errorCol());
}

// An empty name has to pick the overload without a name: the other one would look for a tag whose
// name is empty and find nothing.
TiXmlElement* nextChild(TiXmlNode* parent, const std::string& name) {
    return name.empty() ? parent->FirstChildElement() : parent->FirstChildElement(name);
}

TiXmlElement* nextSibling(TiXmlElement* element, const std::string& name) {
    return name.empty() ? element->NextSiblingElement() : element->NextSiblingElement(name);
}

}  // namespace

notfound::notfound(const std::string& element, const std::string& child)
    : err{1, "There is no child element '" + child + "' in tag '" + element + "'"} {}

parse_err::parse_err(int code, const std::string& message, int row, int col)
    : err{code, message}, row(row), col(col) {}

std::string withPlace(const parse_err& e) { return e.message + place(e.row, e.col); }

// Code, row and column carry over, but the new message already ends with the place, so withPlace
// on the result would print it twice. The message text must take exactly two arguments, path and
// reason, or boost::format throws.
parse_err namingFile(const parse_err& e, const std::string& path) {
    return parse_err(e.code, (boost::format(Messages::getMessage("err_config_parse")) % path % withPlace(e)).str(),
                     e.row, e.col);
}

Element::Element(TiXmlElement* element, const std::string& error) : element(element), error(error) {}

Element Element::requiredChild(const std::string& name) const {
    if (!element) throw noElement;
    TiXmlElement* child = element->FirstChildElement(name);
    if (!child) throw notfound(element->ValueStr(), name);
    return Element(child);
}

std::string Element::attribute(const std::string& name) const {
    if (!element) throw noElement;
    const std::string* value = element->Attribute(name);
    // Absent and empty look the same to the caller here; requiredAttribute tells them apart.
    return value ? *value : std::string();
}

std::string Element::requiredAttribute(const std::string& name) const {
    if (!element) throw noElement;
    const std::string* value = element->Attribute(name);
    if (!value)
        throw err{1, "There is no attribute '" + name + "' in element " + element->ValueStr() + place(element)};
    return *value;
}

Element& Element::childByAttribute(const std::string& name, const std::string& attribute,
                                   const std::string& value) {
    // The earlier reason stays in `error`, so a chain of calls reports its first miss.
    if (!element) return *this;
    if (name.empty()) {
        error = "not specified child element name";
        element = nullptr;
        return *this;
    }
    for (TiXmlElement* child = element->FirstChildElement(name); child;
         child = child->NextSiblingElement(name)) {
        // Without an attribute the first child of that name wins and `value` is ignored.
        if (attribute.empty()) {
            element = child;
            return *this;
        }
        const std::string* found = child->Attribute(attribute);
        // A child that lacks the attribute gives null and is passed over, even when the wanted
        // value is empty.
        if (found && *found == value) {
            element = child;
            return *this;
        }
    }
    // The text is built before the handle is emptied, since it needs the parent's tag. Looking in
    // "list" for "item" with id "7" leaves: not found child element item in element list with
    // attribute id="7".
    error = "not found child element " + name + " in element " + element->ValueStr();
    if (!attribute.empty()) error += " with attribute " + attribute + "=\"" + value + "\"";
    element = nullptr;
    return *this;
}

// No matching child is no error: the walk starts at null and a range loop over it runs zero times.
ChildIterator Element::children(const std::string& name) const {
    if (!element) throw noElement;
    return ChildIterator(name, nextChild(element, name));
}

// The namespace is spelled out because plain `text` would find this member and hide the free
// function.
std::string Element::text(bool optional) const { return tinybind::text(*this, optional); }

std::string getName(const Element& element) {
    if (!element.element) throw noElement;
    return element.element->ValueStr();
}

std::string getAttribute(const Element& element, const std::string& name) { return element.requiredAttribute(name); }

bool getBoolAttribute(const Element& element, const std::string& name) {
    const std::string value = getAttribute(element, name);
    if (value == "true" || value == "yes") return true;
    if (value == "false" || value == "no") return false;
    // The handle cannot be empty here, as getAttribute would have thrown first. The comparison is
    // exact, so "True", "1" and an empty value all end in this error.
    throw err{1, "There is incorrect boolean attribute '" + name + "' in element " + element.element->ValueStr() +
                     place(element.element) + ". Must be 'true' or 'false'."};
}

std::string text(const Element& handle, bool optional) {
    const TiXmlElement* element = handle.element;
    if (!element) throw noElement;
    const TiXmlText* found = nullptr;
    for (const TiXmlNode* node = element->FirstChild(); node; node = node->NextSibling()) {
        const TiXmlText* t = node->ToText();
        if (!t) continue;
        // Child elements and comments are skipped but still split the text around them: "x<b/>"
        // gives "x", while "x<b/>y" has two text nodes and throws, even when the text is optional.
        if (found) throw notOnlyText(element->ValueStr(), element->Row(), element->Column());
        found = t;
    }
    if (found) return found->ValueStr();
    if (optional) return std::string();
    throw noText(element->ValueStr(), element->Row(), element->Column());
}

err notOnlyText(const std::string& element, int row, int column) {
    return err{1, "There is not only text node in element '" + element + "'" + place(row, column)};
}

err noText(const std::string& element, int row, int column) {
    return err{1, "Text node not found in element '" + element + "'" + place(row, column)};
}

ChildIterator::ChildIterator(const std::string& name, TiXmlElement* current) : name(name), current(current) {}

ChildIterator& ChildIterator::operator++() {
    // The next element is found from the current one, so a loop body must not delete the element
    // it stands on. A finished walk stays at null.
    if (current) current = nextSibling(current, name);
    return *this;
}

Document::Document(const std::string& path, TiXmlEncoding encoding) {
    // Both checks come before the parse so that a wrong path gives code -1 and not a parse_err.
    if (!fileops::exists(path)) throw err{-1, "File " + path + " not exists"};
    if (fileops::is_directory(path)) throw err{-1, path + " is directory, xml file expected."};
    XmlReader reader;
    if (!reader.loadFile(*this, path, encoding)) throwParseError(reader);
}

Document::Document(FILE* file, const std::string& name) : TiXmlDocument(name) {
    ::rewind(file);
    XmlReader reader;
    if (!reader.loadFile(*this, file)) throwParseError(reader);
}

Document::Document(const std::string& path, ByteExact) : TiXmlDocument(path) {
    if (!fileops::exists(path)) throw err{-1, "File " + path + " not exists"};
    if (fileops::is_directory(path)) throw err{-1, path + " is directory, xml file expected."};
    XmlReader reader;
    // The "e" closes the descriptor on exec, so a program started meanwhile does not inherit it.
    FILE* file = std::fopen(path.c_str(), "re");
    // Without a stream the reader's own open fails as well, and says why as for any file.
    const bool read = file ? reader.loadFile(*this, file, true) : reader.loadFile(*this, path);
    // Closed before the result is looked at, because the throw below would skip it.
    if (file) std::fclose(file);
    // A TinyXML document's value is its file name; it is set here whichever of the two loads ran.
    SetValue(path);
    if (!read) throwParseError(reader);
}

Document::Document(FILE* file, const std::string& name, ByteExact) : TiXmlDocument(name) {
    ::rewind(file);
    XmlReader reader;
    if (!reader.loadFile(*this, file, true)) throwParseError(reader);
}

// Once false, the flag stays false, whatever the order of the values: "abc", then a lone byte
// 0xE9, then "abc" gives ISO-8859-1. So name() is final only after the last value was added.
void ByteExactEncoding::add(const std::string& value) { utf8 = utf8 && wellFormedUtf8(value); }

TiXmlElement* Document::rootElement(const std::string& expected) {
    TiXmlElement* root = RootElement();
    // TinyXML accepts some documents without a root and without naming an error (an internal
    // DOCTYPE subset, only a declaration): the message must still say why.
    if (!root) {
        // Both a number and a text are needed for TinyXML's own error to be of use; with either
        // missing, the fixed message below is raised.
        if (ErrorId() != 0 && *ErrorDesc()) throw err{ErrorId(), ErrorDesc()};
        throw err{1, "no root element"};
    }
    // An empty `expected` accepts any root; otherwise the tag must match exactly, including case.
    if (!expected.empty() && root->ValueStr() != expected) throw err{1, "Root element name not match"};
    return root;
}

}  // namespace tinybind
