/*
 * Parses JSON text while noting the line the reader has reached at each value, so that a later
 * complaint about a value can name its place. ParseJson joins an iterator that counts newlines to
 * a SAX handler that builds the tree, through one shared line counter. Each value gets an id, its
 * index in the list of lines, and a map leads from a parent's id and a key or index to the child's
 * id. LineOf follows that map along a JSON pointer. Failures to read or parse leave as LoadError.
 */
#include "engine/assets/json_file.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/core/bounded_file.h"

namespace velmora {

namespace {

// Walks the text for the parser while counting lines, so each SAX event knows where it is.
struct CountingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;
    const char* p = nullptr;
    // Points outside the iterator because the parser takes iterators by value; a count kept inside
    // would be lost with the copy.
    int* line = nullptr;
    reference operator*() const { return *p; }
    CountingIterator& operator++() {
        if (*p == '\n') ++*line;
        ++p;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator t = *this;
        ++*this;
        return t;
    }
    bool operator==(const CountingIterator& o) const { return p == o.p; }
    bool operator!=(const CountingIterator& o) const { return p != o.p; }
};

// The zero byte ends the id, which holds only digits. Without it, parent 1 with key "23" and
// parent 12 with key "3" would both become "123".
std::string ChildKey(int parent, const std::string& segment) {
    std::string k = std::to_string(parent);
    k += '\0';
    k += segment;
    return k;
}

// The parser calls one method per token, and a false return stops the parse.
class LineSax : public nlohmann::json_sax<Json> {
  public:
    LineSax(int* line, JsonFile& out) : line_(line), out_(out) {}

    bool null() override { return Value(Json(nullptr)); }
    bool boolean(bool v) override { return Value(Json(v)); }
    bool number_integer(number_integer_t v) override { return Value(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Value(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Value(Json(v)); }
    bool string(string_t& v) override { return Value(Json(v)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        // Kept until the value arrives. Place uses it before a nested object can overwrite it.
        key_ = k;
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        errorByte_ = position;
        std::string what = e.what();
        // The library's text opens with its own exception tag and position. Those are cut off
        // because ParseJson puts the file name and line in front.
        if (auto pos = what.find("syntax error"); pos != std::string::npos) {
            error_ = what.substr(pos);
        } else if (auto close = what.find("] ");
                   what.starts_with("[json.exception") && close != std::string::npos) {
            error_ = what.substr(close + 2);
        } else {
            error_ = what;
        }
        return false;
    }

    // Set when the parse stopped: the message and the line it stopped on.
    std::string error_;
    std::size_t errorByte_ = 0;
    int errorLine_ = 0;

  private:
    struct Open_ {
        // Stays valid while the container is open: its parent receives no further values until it
        // closes, so the parent's storage does not move.
        Json* value;
        int id;
    };
    // Places a new value in the current container and records its line under its parent.
    Json* Place(Json v, int& id) {
        // The first value placed is the root, so it gets id 0, where LineOf begins.
        id = static_cast<int>(out_.valueLines.size());
        out_.valueLines.push_back(*line_);
        if (stack_.empty()) {
            out_.root = std::move(v);
            return &out_.root;
        }
        auto& [parent, parentId] = stack_.back();
        if (parent->is_array()) {
            // The size before the push is the new element's index, so the first one is stored
            // under "0".
            out_.valueChildren.emplace(ChildKey(parentId, std::to_string(parent->size())), id);
            parent->push_back(std::move(v));
            return &parent->back();
        }
        // A repeated key replaces the earlier entry, matching the tree: in {"a":1,"a":2} the
        // second value has id 2, and both the lookup and the tree give that one.
        out_.valueChildren.insert_or_assign(ChildKey(parentId, key_), id);
        Json& slot = (*parent)[key_];
        slot = std::move(v);
        return &slot;
    }
    bool Value(Json v) {
        int id = 0;
        Place(std::move(v), id);
        return true;
    }
    bool Open(Json v) {
        bool isArray = v.is_array();
        // Tested before the value is placed. The stack counts containers already open, so exactly
        // kMaxJsonDepth may be open at once.
        if (static_cast<int>(stack_.size()) >= kMaxJsonDepth)
            return Refuse("values nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        int run = isArray ? 1 : 0;
        // Counts this array and the unbroken run of arrays around it. An object ends the run, so
        // the inner array in [[{"a":[ counts as 1.
        for (auto it = stack_.rbegin(); isArray && it != stack_.rend() && it->value->is_array(); ++it) ++run;
        if (run > kMaxJsonArrayNesting)
            return Refuse("arrays nested deeper than " + std::to_string(kMaxJsonArrayNesting) + " levels");
        int id = 0;
        Json* p = Place(std::move(v), id);
        stack_.push_back({p, id});
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }
    bool Refuse(std::string what) {
        error_ = std::move(what);
        // Stopping this way brings no parse_error call, so the line is taken here; a value other
        // than 0 tells ParseJson to use it.
        errorLine_ = *line_;
        return false;
    }

    int* line_;
    JsonFile& out_;
    std::vector<Open_> stack_;
    std::string key_;
};

}  // namespace

// Gives 0 when the path leads nowhere or lacks its leading slash. An empty pointer means the root.
int JsonFile::LineOf(const std::string& pointer) const {
    if (valueLines.empty()) return 0;
    int id = 0;
    size_t pos = 0;
    while (pos < pointer.size()) {
        if (pointer[pos] != '/') return 0;
        size_t next = pointer.find('/', pos + 1);
        if (next == std::string::npos) next = pointer.size();
        std::string segment;
        for (size_t i = pos + 1; i < next; ++i) {
            if (pointer[i] == '~' && i + 1 < next) {
                // JSON pointers write "/" as "~1" and "~" as "~0", so "/a~1b/0" asks for key "a/b"
                // and then element 0.
                segment += pointer[i + 1] == '1' ? '/' : '~';
                ++i;
            } else {
                segment += pointer[i];
            }
        }
        // Array indices are matched as text, so "01" does not find element 1.
        auto it = valueChildren.find(ChildKey(id, segment));
        if (it == valueChildren.end()) return 0;
        id = it->second;
        pos = next;
    }
    return valueLines[static_cast<size_t>(id)];
}

JsonFile ParseJson(const std::string& text, const std::string& name) {
    JsonFile out;
    out.name = name;
    int line = 1;
    LineSax sax(&line, out);
    CountingIterator first{text.data(), &line}, last{text.data() + text.size(), &line};
    bool ok = false;
    try {
        ok = Json::sax_parse(first, last, &sax);
    } catch (const Json::exception& e) {
        // Catches library exceptions thrown out of the parse itself and reports the line the
        // reader had reached.
        throw LoadError(name + ":" + std::to_string(line) + ": " + e.what());
    }
    if (ok) return out;
    int at = sax.errorLine_;
    if (at == 0) {
        // The parser reports the byte it stopped at; the line is counted from the text.
        size_t upto = std::min<size_t>(sax.errorByte_, text.size());
        at = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(upto), '\n'));
    }
    out.root = Json();
    throw LoadError(name + ":" + std::to_string(at) + ": " +
                    (sax.error_.empty() ? std::string("not valid JSON") : sax.error_));
}

JsonFile ReadJsonFile(const std::filesystem::path& file, const std::string& name) {
    Result<std::string> text = ReadBoundedFile(file, kMaxJsonFileBytes, name);
    // A failed read has no line to name, so the reader's message is passed on as it is.
    if (!text.Ok()) throw LoadError(text.Error().What());
    return ParseJson(text.Value(), name);
}

}  // namespace velmora
