/*
 * Makes the holder objects outlast scene changes by marking each one as it awakes, and forwards
 * Mylog messages to the world's log.
 */
#include "game/shell/ResourceHolders.h"

#include "engine/core/world.h"

namespace velmora {

void SpriteMgr::Awake() {
    world()->DontDestroyOnLoad(gameObject());
}
void MaterialMgr::Awake() {
    world()->DontDestroyOnLoad(gameObject());
}
void LayermaskMgr::Awake() {
    world()->DontDestroyOnLoad(gameObject());
}
void FontMgr::Awake() {
    world()->DontDestroyOnLoad(gameObject());
}
void DontDestroyObject::Awake() {
    world()->DontDestroyOnLoad(gameObject());
}

void Mylog::Log(World& world, const std::string& mess) {
    world.log().Write(mess);
}
void Mylog::Log(World& world, const std::string& mess, const GameObject* context) {
    // The object's name is added in brackets, so "hit" logged for Ship becomes "hit (Ship)"; a
    // null context is allowed.
    world.log().Write(context ? mess + " (" + context->name() + ")" : mess);
}

}  // namespace velmora
