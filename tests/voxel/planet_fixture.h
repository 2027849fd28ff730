#pragma once
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/voxel/voxel.h"

namespace velmora::test {

// A fresh default planet with its hull built, as the game starts a level.
class PlanetFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        generator_.Generate(volume_);
        (void)volume_.RebuildNow();
    }

    // The surface point straight above the centre of an untransformed planet.
    [[nodiscard]] glm::vec3 Top() const { return {0.0f, generator_.SurfaceRadius({0, 1, 0}), 0.0f}; }

    bool Carve(glm::vec3 worldCentre, float radius, VoxelModifyMode mode = VoxelModifyMode::Set,
               int value = kVoxelFullValue) {
        return volume_.ModifySphere(worldCentre, glm::quat(1, 0, 0, 0), radius, 6, value,
                                    static_cast<int>(mode), 0);
    }

    WorldGenerator generator_;
    VoxelVolume volume_;
};

}  // namespace velmora::test
