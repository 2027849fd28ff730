#pragma once
// A JSON data file read with the line of every value, so load errors can name file and line.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

#include "engine/core/fields.h"

namespace velmora {

struct JsonFile {
    std::string name;  // how errors name the file (its resource path)
    Json root;
    std::unordered_map<std::string, int> lines;  // JSON pointer ("/children/0/name") -> line
    [[nodiscard]] int LineOf(const std::string& pointer) const;
};

// Parses text; a syntax error throws LoadError naming the file and line.
[[nodiscard]] JsonFile ParseJson(const std::string& text, const std::string& name);
// Reads and parses a file; a missing or unreadable file throws LoadError.
[[nodiscard]] JsonFile ReadJsonFile(const std::filesystem::path& file, const std::string& name);

}  // namespace velmora
