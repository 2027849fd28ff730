/*
 * Finds an enum value's name by walking its EnumNames table, giving "?" for a value with no entry.
 */
#include "game/objects/Vocabulary.h"

namespace velmora {

const char* WeaponTypeName(WeaponType w) {
    for (auto& [v, n] : EnumNames<WeaponType>::values)
        if (v == w) return n;
    return "?";
}

const char* PlanetTypeName(PlanetType p) {
    for (auto& [v, n] : EnumNames<PlanetType>::values)
        if (v == p) return n;
    return "?";
}

}  // namespace velmora
