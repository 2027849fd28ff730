#pragma once
// Small helpers over the resource folder.
#include <string>

namespace velmora {

class Resources;

struct UltilsFuntion {
    // The text of the text resource at path, or "" when there is none.
    static std::string LoadTextFile(Resources& resources, const std::string& path);
};

}  // namespace velmora
