#include "game/objects/UltilsFuntion.h"

#include "engine/assets/resources.h"

namespace velmora {

std::string UltilsFuntion::LoadTextFile(Resources& resources, const std::string& path) {
    return resources.LoadText(path).value_or("");
}

}  // namespace velmora
