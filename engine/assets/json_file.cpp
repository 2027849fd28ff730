#include "engine/assets/json_file.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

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
        key_ = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    static std::string Escape(const std::string& k) {
        std::string r;
        for (char c : k) {
            if (c == '~')
                r += "~0";
            else if (c == '/')
                r += "~1";
            else
                r += c;
        }
        return r;
    }
    // Places a new value in the current container and returns it with its pointer.
    Json* Place(Json v, std::string& path) {
        if (stack_.empty()) {
            out_.root = std::move(v);
            path = "";
            return &out_.root;
        }
        auto& [parent, parentPath] = stack_.back();
        if (parent->is_array()) {
            path = parentPath + "/" + std::to_string(parent->size());
            parent->push_back(std::move(v));
            return &parent->back();
        }
        path = parentPath + "/" + Escape(key_);
        Json& slot = (*parent)[key_];
        slot = std::move(v);
        return &slot;
    }
    bool Value(Json v) {
        std::string path;
        Place(std::move(v), path);
        out_.lines.emplace(path, *line_);
        return true;
    }
    bool Open(Json v) {
        std::string path;
        Json* p = Place(std::move(v), path);
        out_.lines.emplace(path, *line_);
        stack_.emplace_back(p, path);
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    int* line_;
    JsonFile& out_;
    std::vector<std::pair<Json*, std::string>> stack_;
    std::string key_;
};

}  // namespace

int JsonFile::LineOf(const std::string& pointer) const {
    auto it = lines.find(pointer);
    return it == lines.end() ? 0 : it->second;
}

JsonFile ParseJson(const std::string& text, const std::string& name) {
    JsonFile out;
    out.name = name;
    // A syntax error is located by the regular parser, which reports the byte it stopped at.
    try {
        [[maybe_unused]] Json parsed = Json::parse(text);
    } catch (const Json::parse_error& e) {
        size_t upto = std::min<size_t>(e.byte, text.size());
        int line =
            1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(upto), '\n'));
        std::string what = e.what();
        auto pos = what.find("syntax error");
        throw LoadError(name + ":" + std::to_string(line) + ": " +
                        (pos == std::string::npos ? what : what.substr(pos)));
    }
    int line = 1;
    LineSax sax(&line, out);
    CountingIterator first{text.data(), &line}, last{text.data() + text.size(), &line};
    if (!Json::sax_parse(first, last, &sax)) throw LoadError(name + ": not valid JSON");
    return out;
}

JsonFile ReadJsonFile(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(name + ": cannot read " + file.string());
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseJson(ss.str(), name);
}

}  // namespace velmora
