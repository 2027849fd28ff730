/*
 * Converts records to and from XML with JSON as the middle step, so the field readers and writers
 * made for JSON serve here too. Writing turns each field into JSON and AppendJson lays that out as
 * elements. Reading parses and checks the document, then turns each child of the root into JSON
 * through ElementToJson and passes it to the field of that name. XML carries no value types, so a
 * leaf's type is guessed first, and the field is read again as plain strings if it refuses the
 * guess. Failures come back as an Error, with byte offsets turned into lines by LineAt.
 */
#include "engine/assets/xml_record.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "engine/core/bounded_file.h"

namespace velmora {

namespace {

// Deeper documents are refused: the reader walks them recursively.
constexpr int kMaxDepth = 32;

// Thrown by ElementToJson, which has no access to the source text and so can give only a byte
// offset. ReadXmlRecord catches it and works out the line.
struct XmlFailure {
    std::size_t offset;
    std::string message;
};

// Fills an element that the caller has already appended. The list [1, 2] becomes two <item>
// elements, and an object gets one element per key. A null writes nothing, so its element stays
// empty, just as for an empty list or string.
void AppendJson(pugi::xml_node node, const Json& v) {
    switch (v.type()) {
        case Json::value_t::string:
            node.text().set(v.get_ref<const std::string&>().c_str());
            break;
        case Json::value_t::boolean:
            node.text().set(v.get<bool>() ? "true" : "false");
            break;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            // The dump keeps a whole float recognisable: 2.0 is written as "2.0", which
            // GuessScalar reads back as a float and not as an integer.
            node.text().set(v.dump().c_str());
            break;
        case Json::value_t::array:
            for (const auto& e : v) AppendJson(node.append_child("item"), e);
            break;
        case Json::value_t::object:
            for (auto it = v.begin(); it != v.end(); ++it)
                AppendJson(node.append_child(it.key().c_str()), *it);
            break;
        default:
            break;
    }
}

// A leaf's text as the JSON value it most likely stands for: a number, true/false, else a string.
Json GuessScalar(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    if (!text.empty()) {
        const char* b = text.data();
        const char* e = b + text.size();
        // "12" becomes an integer and "1.5" a float. Digits too many for a long long fail the
        // integer attempt and fall through to the float one. Both need the whole text to be used
        // up, so "12abc" stays a string, and so does "+5", because from_chars takes no leading
        // plus sign.
        bool isFloat = text.find_first_of(".eE") != std::string::npos;
        if (!isFloat) {
            long long i = 0;
            auto [p, ec] = std::from_chars(b, e, i);
            if (ec == std::errc() && p == e) return i;
        }
        double d = 0;
        auto [p, ec] = std::from_chars(b, e, d);
        if (ec == std::errc() && p == e) return d;
    }
    return text;
}

// The element as JSON. `guess` reads leaves as numbers and booleans where they look like them;
// without it every leaf is a string and an empty element is "" instead of an empty list.
Json ElementToJson(pugi::xml_node node, bool guess, int depth) {
    // The field's own element has depth 0, so elements down to depth 32 are accepted and the next
    // level is refused.
    if (depth > kMaxDepth)
        throw XmlFailure{static_cast<std::size_t>(node.offset_debug()), "nested too deeply"};
    bool hasElements = false, allItems = true;
    for (pugi::xml_node c : node.children())
        if (c.type() == pugi::node_element) {
            hasElements = true;
            // One child with a name other than "item" makes the whole element an object. The flag
            // starts out true and means something only when there is a child element.
            allItems = allItems && std::string_view(c.name()) == "item";
        }
    if (!hasElements) {
        std::string text = node.text().get();
        // An empty list and an empty string look the same in XML. The guess settles on the list,
        // and the second reading without guessing gives a string field its "".
        if (text.empty() && guess) return Json::array();
        return guess ? GuessScalar(text) : Json(text);
    }
    Json out = allItems ? Json::array() : Json::object();
    for (pugi::xml_node c : node.children()) {
        // Comments and stray text between elements are skipped. In an object a repeated name keeps
        // the last value, whereas each <item> adds one to the list.
        if (c.type() != pugi::node_element) continue;
        if (allItems)
            out.push_back(ElementToJson(c, guess, depth + 1));
        else
            out[c.name()] = ElementToJson(c, guess, depth + 1);
    }
    return out;
}

int LineAt(std::string_view text, std::ptrdiff_t offset) {
    if (offset < 0) return 0;
    auto end = text.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

}  // namespace

std::string XmlTypeName(const std::type_info& type) {
    int status = 0;
    // The demangled name is allocated with malloc, hence the release through std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments must go first, since they may contain "::" themselves:
    // "velmora::Box<ns::Item>" is cut to "velmora::Box" and then to "Box". In the other order the
    // search from the end would find the one inside the brackets.
    if (auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

std::string WriteXmlRecord(std::string_view rootName, const std::vector<FieldInfo>& fields,
                           const void* record) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    // A string_view need not end in a null character, which pugixml expects, so the name is copied
    // into a string.
    pugi::xml_node root = doc.append_child(std::string(rootName).c_str());
    for (const FieldInfo& f : fields) {
        Json value;
        f.toJson(record, value);
        AppendJson(root.append_child(f.name.c_str()), value);
    }
    // The output is appended, not assigned, because pugixml may deliver the document in several
    // pieces.
    struct Writer : pugi::xml_writer {
        std::string out;
        void write(const void* data, size_t size) override {
            out.append(static_cast<const char*>(data), size);
        }
    } writer;
    doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return writer.out;
}

// Fields are written in document order straight into the record, so an error half-way leaves the
// earlier ones changed; FromXml drops its record in that case. Fields that the document doesn't
// mention keep their values, and a repeated element is applied and counted again.
Result<std::size_t> ReadXmlRecord(std::string_view xml, std::string_view rootName,
                                  const std::vector<FieldInfo>& fields, void* record,
                                  std::string_view source) {
    const std::string file(source);
    if (xml.size() > kMaxXmlBytes)
        return Error{file, 0,
                     "the document is larger than " + ByteSizeText(kMaxXmlBytes) + ", the most it may hold"};
    pugi::xml_document doc;
    // Document type declarations are kept in the tree only so that they can be refused; pugixml
    // itself never fetches anything, and expands only the five predefined entities.
    pugi::xml_parse_result parsed = doc.load_buffer(
        xml.data(), xml.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_utf8);
    if (!parsed)
        return Error{file, LineAt(xml, parsed.offset), std::string("not XML: ") + parsed.description()};
    pugi::xml_node root;
    for (pugi::xml_node n : doc.children()) {
        if (n.type() == pugi::node_doctype)
            return Error{file, LineAt(xml, n.offset_debug()), "a document type declaration is not accepted"};
        if (n.type() == pugi::node_element) root = n;
    }
    if (!root || rootName != root.name())
        return Error{file, root ? LineAt(xml, root.offset_debug()) : 0,
                     "expected the element <" + std::string(rootName) + ">"};
    std::size_t read = 0;
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        FieldContext ctx;
        ctx.file = file;
        ctx.line = LineAt(xml, child.offset_debug());
        ctx.field = child.name();
        auto info = std::find_if(fields.begin(), fields.end(),
                                 [&](const FieldInfo& f) { return f.name == ctx.field; });
        if (info == fields.end()) return Error{file, ctx.line, "<" + ctx.field + "> is not a field"};
        try {
            // Only a LoadError leads to the second reading. Other exceptions, the depth failure
            // among them, pass to the outer handlers.
            try {
                info->fromJson(record, ElementToJson(child, true, 0), ctx);
            } catch (const LoadError& first) {
                // Text that looked like a number or a list may be a string field's value; when it
                // is not, the first reading's complaint is the telling one.
                try {
                    info->fromJson(record, ElementToJson(child, false, 0), ctx);
                } catch (const LoadError&) {
                    return Error{{}, 0, first.what()};
                }
            }
        } catch (const XmlFailure& f) {
            // An unknown offset of -1 was stored as an unsigned number; the cast back restores it,
            // and LineAt then gives 0.
            return Error{file, LineAt(xml, static_cast<std::ptrdiff_t>(f.offset)), f.message};
        } catch (const std::exception& e) {
            return Error{{}, 0, e.what()};
        }
        ++read;
    }
    return read;
}

}  // namespace velmora
