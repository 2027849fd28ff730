#pragma once
// The physics layers of the game and which of them touch. Weapons and bullets touch only the planet's
// core and the shields; weapons never hit each other; debris and effects touch nothing.
namespace velmora {

class PhysicsWorld;

struct GameLayers {
    static constexpr int Default = 0;
    static constexpr int Core = 8;     // the planet's hull
    static constexpr int Surface = 9;  // the painted surfaces (nothing collides with them)
    static constexpr int Shield = 10;
    static constexpr int Weapon = 11;
    static constexpr int Bullet = 12;
    static constexpr int Effect = 13;  // debris, explosions
};

void ConfigureGameLayers(PhysicsWorld& physics);

}  // namespace velmora
