#pragma once
// Authoring: many pictures of models in one run (the command line's --render-list). The list is a
// JSON file:
//   {"size": 128, "view": {RenderModelView members},
//    "pictures": [{"name": "Weapon_Laser", "object": {an object node, as in a template},
//                  "hide": ["child/path", ...], "strike": [[x, y, z], [x, y, z], ...],
//                  RenderModelView members...}, ...]}
// Each picture's object is built as a template node (its "template" and children included), so a
// picture may gather several templates, placed and turned. Its members of RenderModelView replace
// those of the list's "view"; "hide" leaves children of the object out; "strike" is pairs of points between
// which its lightning strikes.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "game/objects/RenderModelTo2D.h"

namespace velmora {

class RenderModelList {
  public:
    // Takes every picture of the list and writes it as "<outDir>/<name>.png"; the files written,
    // or the first failure (a file error names the list's file and line). Nothing of the pictures'
    // objects stays in the world.
    static Result<std::vector<std::string>> RenderAll(World& world, const std::filesystem::path& list,
                                                      const std::filesystem::path& outDir);
};

}  // namespace velmora
