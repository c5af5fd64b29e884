/*
 * Converts dictionary records to XML text and back through a pugixml tree. Each Serialize
 * specialization creates a document with the root its type requires, lets WriteItem or WriteInfos
 * fill it, and saves it to a string. Each UnSerialize specialization parses the text into a
 * Reader, checks the root name and builds new objects from the elements. Reading is strict about
 * element names but not about their order, and errors in an element carry its position in the
 * text.
 */
#include "src/lua/XMLUtility.h"

#include <cstring>
#include <sstream>
#include <vector>

#include <pugixml.hpp>

namespace vornel::game {

namespace {

constexpr const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kXsdNamespace = "http://www.w3.org/2001/XMLSchema";
constexpr const char* kStringItem = "StringItem";
constexpr const char* kStringInfos = "StringInfos";
constexpr const char* kArrayOfStringInfos = "ArrayOfStringInfos";

// Writing

pugi::xml_node NewDocument(pugi::xml_document& doc, const char* rootName) {
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    auto root = doc.append_child(rootName);
    // Declares the prefix that MarkNil uses on this element or below it; without it the nil
    // attribute would have an unbound prefix.
    root.append_attribute("xmlns:xsi") = kXsiNamespace;
    root.append_attribute("xmlns:xsd") = kXsdNamespace;
    return root;
}

std::string Save(const pugi::xml_document& doc) {
    std::ostringstream out;
    // Indents by two spaces. An element holding only text is written on one line, so the
    // indentation does not leak into field values.
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

// An empty text is an empty element.
void WriteString(pugi::xml_node parent, const char* name, const std::string& value) {
    auto e = parent.append_child(name);
    // The length is passed along, so the text need not be measured again.
    if (!value.empty()) e.text().set(value.c_str(), value.size());
}

void MarkNil(pugi::xml_node e) { e.append_attribute("xsi:nil") = "true"; }

void WriteItem(pugi::xml_node e, const StringItem& item) {
    WriteString(e, "ID", item.ID);
    WriteString(e, "text", item.text);
}

void WriteInfos(pugi::xml_node e, const StringInfos& infos) {
    WriteString(e, "key", infos.key);
    auto value = e.append_child("value");
    for (const auto& item : infos.value) {
        // The child is added even for a null item, so the items after it keep their index when
        // read back.
        auto child = value.append_child(kStringItem);
        if (item) {
            WriteItem(child, *item);
        } else {
            MarkNil(child);
        }
    }
}

// Reading

std::string Position(const std::string& xml, std::ptrdiff_t offset) {
    // Turns a byte offset into a one-based line and column by walking the text. For "<a>\n<b>" and
    // offset 5 it passes the newline, which gives (2, 1), then one more byte, which gives (2, 2).
    // Columns count bytes, so a character of several UTF-8 bytes advances the column by more than
    // one. A negative offset gives (1, 1), and one past the end stops at the end of the text.
    int line = 1;
    int column = 1;
    for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(xml.size()); ++i) {
        if (xml[static_cast<std::size_t>(i)] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "(" + std::to_string(line) + ", " + std::to_string(column) + ")";
}

// Owns the parsed tree for one UnSerialize call. Root comes first, and its result goes to Item,
// Infos or InfosArray, which copy the data out, so the returned objects do not depend on the tree.
class Reader {
public:
    explicit Reader(const std::string& xml) : xml_(xml) {
        // Keeps whitespace that is an element's only content, so a text of two spaces survives.
        // Whitespace between child elements is still dropped.
        constexpr unsigned kOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;
        pugi::xml_parse_result r = doc_.load_buffer(xml.data(), xml.size(), kOptions, pugi::encoding_utf8);
        if (!r) throw XmlError("There is an error in XML document " + Position(xml, r.offset) + ": " + r.description());
    }

    pugi::xml_node Root(const char* expected) const {
        pugi::xml_node root = doc_.document_element();
        if (!root) throw XmlError("There is an error in XML document: the document has no root element.");
        // The comparison is exact and case-sensitive, so asking for a StringItem in a StringInfos
        // document fails here before any field is read.
        if (std::strcmp(root.name(), expected) != 0)
            throw Error(root, std::string("<") + root.name() + "> was not expected");
        return root;
    }

    std::shared_ptr<StringItem> Item(pugi::xml_node e) const {
        // A nil element gives null without its children being looked at.
        if (IsNil(e)) return nullptr;
        auto item = std::make_shared<StringItem>();
        // A field that is absent keeps its empty string, and one that occurs twice takes the last
        // value.
        for (pugi::xml_node c : Elements(e)) {
            if (Is(c, "ID")) {
                item->ID = Text(c);
            } else if (Is(c, "text")) {
                item->text = Text(c);
            } else {
                throw Unknown(c, e);
            }
        }
        return item;
    }

    std::shared_ptr<StringInfos> Infos(pugi::xml_node e) const {
        if (IsNil(e)) return nullptr;
        auto infos = std::make_shared<StringInfos>();
        for (pugi::xml_node c : Elements(e)) {
            if (Is(c, "key")) {
                infos->key = Text(c);
            } else if (Is(c, "value")) {
                // A repeated value element replaces the items of the earlier one rather than
                // adding to them.
                infos->value.clear();
                for (pugi::xml_node item : Elements(c)) {
                    if (!Is(item, kStringItem)) throw Unknown(item, c);
                    // Item may return null, and that is stored too, which keeps the positions that
                    // WriteInfos wrote.
                    infos->value.push_back(Item(item));
                }
            } else {
                throw Unknown(c, e);
            }
        }
        return infos;
    }

    XMLUtility::StringInfosArray InfosArray(pugi::xml_node e) const {
        XMLUtility::StringInfosArray out;
        // A root without child elements gives an empty array.
        for (pugi::xml_node c : Elements(e)) {
            if (!Is(c, kStringInfos)) throw Unknown(c, e);
            out.push_back(Infos(c));
        }
        return out;
    }

private:
    // Skips comments, processing instructions and loose text between the fields, so only elements
    // are checked against the expected names.
    static std::vector<pugi::xml_node> Elements(pugi::xml_node e) {
        std::vector<pugi::xml_node> out;
        for (pugi::xml_node c : e.children())
            if (c.type() == pugi::node_element) out.push_back(c);
        return out;
    }
    static bool Is(pugi::xml_node e, const char* name) { return std::strcmp(e.name(), name) == 0; }
    // A missing attribute reads as an empty string in pugixml, so the comparison is false and no
    // separate test is needed.
    static bool IsNil(pugi::xml_node e) { return std::strcmp(e.attribute("xsi:nil").value(), "true") == 0; }

    // The element's character data; a text field holds no elements.
    std::string Text(pugi::xml_node e) const {
        // The parser splits text at comments and CDATA sections, so the pieces are joined:
        // a<![CDATA[b]]>c gives "abc".
        std::string out;
        for (pugi::xml_node c : e.children()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                out += c.value();
            } else if (c.type() == pugi::node_element) {
                throw Unknown(c, e);
            }
        }
        return out;
    }

    // Builds the exception and leaves the throw to the caller, so the compiler sees where control
    // ends.
    XmlError Error(pugi::xml_node at, const std::string& what) const {
        return XmlError("There is an error in XML document " + Position(xml_, at.offset_debug()) + ": " + what + ".");
    }
    XmlError Unknown(pugi::xml_node e, pugi::xml_node parent) const {
        return Error(e, std::string("unknown element <") + e.name() + "> in <" + parent.name() + ">");
    }

    // Refers to the caller's string, needed later for error positions, so the string must outlive
    // the reader.
    const std::string& xml_;
    pugi::xml_document doc_;
};

}  // namespace

template <>
std::string XMLUtility::Serialize(const std::shared_ptr<StringItem>& entity) {
    pugi::xml_document doc;
    auto root = NewDocument(doc, kStringItem);
    if (entity) {
        WriteItem(root, *entity);
    } else {
        MarkNil(root);
    }
    return Save(doc);
}

template <>
std::string XMLUtility::Serialize(const std::shared_ptr<StringInfos>& entity) {
    pugi::xml_document doc;
    auto root = NewDocument(doc, kStringInfos);
    if (entity) {
        WriteInfos(root, *entity);
    } else {
        MarkNil(root);
    }
    return Save(doc);
}

template <>
std::string XMLUtility::Serialize(const StringInfosArray& entity) {
    pugi::xml_document doc;
    auto root = NewDocument(doc, kArrayOfStringInfos);
    for (const auto& infos : entity) {
        auto child = root.append_child(kStringInfos);
        if (infos) {
            WriteInfos(child, *infos);
        } else {
            MarkNil(child);
        }
    }
    return Save(doc);
}

template <>
std::shared_ptr<StringItem> XMLUtility::UnSerialize(const std::string& xmlString) {
    Reader reader(xmlString);
    return reader.Item(reader.Root(kStringItem));
}

template <>
std::shared_ptr<StringInfos> XMLUtility::UnSerialize(const std::string& xmlString) {
    Reader reader(xmlString);
    return reader.Infos(reader.Root(kStringInfos));
}

template <>
XMLUtility::StringInfosArray XMLUtility::UnSerialize(const std::string& xmlString) {
    Reader reader(xmlString);
    return reader.InfosArray(reader.Root(kArrayOfStringInfos));
}

}  // namespace vornel::game
