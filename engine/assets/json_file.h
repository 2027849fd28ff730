#pragma once
// A JSON data file read with the line of every value, so load errors can name file and line.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/fields.h"

namespace velmora {

// Nesting past these depths is refused at parse time (file and line named): deeper data is never
// meant, and refusing it keeps every walk over a document shallow.
inline constexpr int kMaxJsonDepth = 192;        // objects and arrays open at once
inline constexpr int kMaxJsonArrayNesting = 32;  // arrays directly inside arrays

struct JsonFile {
    std::string name;  // how errors name the file (its resource path)
    Json root;
    // The line of the value at a JSON pointer ("/children/0/name"); 0 when there is none.
    [[nodiscard]] int LineOf(const std::string& pointer) const;

    // Lines are kept as a tree of path segments, one entry per value, so the memory taken stays in
    // proportion to the file however deep its values sit.
    std::vector<int> valueLines;                         // by value id; id 0 is the root
    std::unordered_map<std::string, int> valueChildren;  // parent id + '\0' + segment -> value id
};

// Parses text; a syntax error, a number out of range or nesting too deep throws LoadError naming
// the file and line.
[[nodiscard]] JsonFile ParseJson(const std::string& text, const std::string& name);
// Reads and parses a file; a missing or unreadable file throws LoadError.
[[nodiscard]] JsonFile ReadJsonFile(const std::filesystem::path& file, const std::string& name);

}  // namespace velmora
