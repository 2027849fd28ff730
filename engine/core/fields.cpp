/*
 * Turns configured values into typed fields, from JSON or from text cells. Cells go through strict
 * parsers that throw ConversionError quoting the cell; JSON goes through the field traits, which
 * report through the context and throw LoadError with the place in the data. Object references are
 * found by walking down from the context's root, and templates are asked of its resolver.
 */
#include "engine/core/fields.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"

namespace velmora {

namespace fields_detail {

namespace {
// The casts matter: isspace is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

// Letter case and outer spaces are ignored, but "1" or "yes" is refused. The output is left
// untouched on failure.
bool ParseBool(std::string_view s, bool& out) {
    s = Trim(s);
    if (EqualsIgnoreCase(s, "true")) {
        out = true;
        return true;
    }
    if (EqualsIgnoreCase(s, "false")) {
        out = false;
        return true;
    }
    return false;
}

// Always throws, and the parsers rely on that: they go on to return their value without another
// test.
void BadCell(std::string_view cell, const char* kind) {
    throw ConversionError("\"" + std::string(cell) + "\" is not " + kind);
}

double ParseFloatCell(std::string_view cell) {
    std::string_view s = Trim(cell);
    // from_chars does not accept a leading plus sign.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole cell must be used up, so "12abc" is refused instead of read as 12.
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) BadCell(cell, "a number");
    return v;
}

bool InLongLongRange(double v) {
    // 2^63 is exact as a double; every double below it and at or above -2^63 converts.
    constexpr double kLimit = 9223372036854775808.0;
    // NaN fails both comparisons and so counts as out of range.
    return v >= -kLimit && v < kLimit;
}

// A cell with a dot goes through a 32-bit float and is rounded; one without is read exactly. So
// "16777217.0" gives 16777216, while "16777217" keeps its value. "1e3" has no dot and is refused,
// since the integer parser stops at the "e".
long long ParseIntegerCell(std::string_view cell) {
    if (cell.find('.') != std::string_view::npos) {
        double d = ParseFloatCell(cell);
        // The cell is read as a 32-bit float first; beyond that, or beyond a 64-bit integer once
        // rounded, there is no integer to give (converting would be undefined, not an error).
        if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
            BadCell(cell, "an integer in range");
        double r = RoundHalfEven(static_cast<double>(static_cast<float>(d)));
        if (!InLongLongRange(r)) BadCell(cell, "an integer in range");
        return static_cast<long long>(r);
    }
    std::string_view s = Trim(cell);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long v = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) BadCell(cell, "an integer");
    return v;
}

// Empty pieces are kept and nothing is trimmed: "a,,b" gives three strings, "a," gives two, and an
// empty cell gives one empty string.
std::vector<std::string> SplitArrayCell(std::string_view cell) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t comma = cell.find(',', start);
        out.emplace_back(
            cell.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

const char* JsonKind(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}

}  // namespace fields_detail

// Never returns, so callers need no branch after it. With a file, a line and a field the text
// reads: items.json:12: field "speed": and then the reason. A line of 0 is left out.
void FieldContext::Fail(const std::string& what) const {
    std::string where = file.empty() ? std::string("<data>") : file;
    if (line > 0) where += ":" + std::to_string(line);
    throw LoadError(where + ": " + (field.empty() ? "" : "field \"" + field + "\": ") + what);
}

// "@" alone means the root itself. "@a/b" looks up "a" from the root, then "b" from the object
// just found; a part that is not found throws with the full path.
GameObject* FieldContext::ResolvePath(const std::string& value) const {
    if (value.empty() || value[0] != '@')
        Fail("expected \"@path\" to an object of the tree, got \"" + value + "\"");
    if (!root) Fail("no object tree to resolve \"" + value + "\" in");
    GameObject* cur = root;
    std::string_view rest(value);
    rest.remove_prefix(1);
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        // Without a slash the length is npos, which takes all that remains. A trailing slash does
        // no harm, as the loop ends once nothing is left.
        std::string_view part = rest.substr(0, slash);
        Transform* next = cur->transform().Find(part);
        if (!next) Fail("no object \"" + value.substr(1) + "\" under \"" + root->name() + "\"");
        cur = next->gameObject();
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return cur;
}

namespace {
// The colour is written only when every digit pair has parsed, so a caller can try another form
// after a false.
bool ParseHexColor(std::string_view s, Color& o) {
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
    unsigned v[4] = {0, 0, 0, 255};
    // "#FF8000" makes three passes, giving 255, 128 and 0, and alpha keeps its 255; nine
    // characters make a fourth pass for alpha.
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        auto [p, ec] = std::from_chars(s.data() + 1 + i * 2, s.data() + 3 + i * 2, v[i], 16);
        // The end pointer must lie past both digits, or "1G" would pass as 1.
        if (ec != std::errc() || p != s.data() + 3 + i * 2) return false;
    }
    o = ToColor(Color32(v[0], v[1], v[2], v[3]));
    return true;
}
}  // namespace

void FieldTraits<Color>::FromJson(Color& o, const Json& v, const FieldContext& c) {
    if (v.is_string()) {
        if (!ParseHexColor(v.get<std::string>(), o)) c.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        c.Fail("expected a colour [r, g, b] or [r, g, b, a]");
    // Alpha stays 1 when only three numbers are given.
    float f[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) c.Fail("expected numbers in the colour");
        FieldTraits<float>::FromJson(f[i], v[i], c);
    }
    o = Color(f[0], f[1], f[2], f[3]);
}

void FieldTraits<Color>::FromText(Color& o, std::string_view s) {
    // Text that is not a valid hex colour falls through to the comma form, so a malformed "#12"
    // ends as a single part and is refused below.
    if (ParseHexColor(s, o)) return;
    auto parts = fields_detail::SplitArrayCell(s);
    if (parts.size() != 3 && parts.size() != 4) fields_detail::BadCell(s, "a colour");
    float f[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < parts.size(); ++i) FieldTraits<float>::FromText(f[i], parts[i]);
    o = Color(f[0], f[1], f[2], f[3]);
}

void FieldTraits<ObjectRef>::FromJson(ObjectRef& o, const Json& v, const FieldContext& c) {
    if (v.is_null()) {
        o = {};
        return;
    }
    if (!v.is_string()) c.Fail("expected \"@path\" to an object of the tree");
    o = ObjectRef(c.ResolvePath(v.get<std::string>()));
}

void FieldTraits<ObjectRef>::ToJson(const ObjectRef& v, Json& out) {
    GameObject* g = v.Get();
    out = g ? Json(g->name()) : Json(nullptr);
}

// An object with no counterpart in the mapping keeps its reference as it was.
void FieldTraits<ObjectRef>::Remap(ObjectRef& v, const RefRemapper& m) {
    if (GameObject* g = v.Get())
        if (GameObject* mapped = m.Map(g)) v = ObjectRef(mapped);
}

void FieldTraits<TemplateRef>::FromJson(TemplateRef& o, const Json& v, const FieldContext& c) {
    if (v.is_null()) {
        o = {};
        return;
    }
    if (!v.is_string()) c.Fail("expected a template path");
    o.path = v.get<std::string>();
    // Having no resolver counts as not finding the template, so a non-null value either yields a
    // pointer or throws.
    o.ptr = c.resolver ? c.resolver->LoadTemplate(o.path) : nullptr;
    if (!o.ptr) c.Fail("no template at \"" + o.path + "\"");
}

}  // namespace velmora
