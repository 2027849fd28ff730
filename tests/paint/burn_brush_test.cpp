#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <random>

#include "engine/paint/burn_style.h"

namespace velmora {
namespace {

// The painters burn four texels at a time: each must come out exactly as burning it alone would,
// texels outside the lane mask or past the mark's edge untouched, and the changed bits right.
TEST(BurnBrush, FourAtOnceBurnEachTexelAsOneAlone) {
    BurnStyle soft;
    BurnStyle hardEdges;  // zero-width steps: the hard step of every smooth step
    hardEdges.hole = 0.0f;
    hardEdges.emberReach = 0.0f;
    BurnStyle open;
    open.hole = 0.99f;
    open.grain = 0.9f;
    const BurnStyle styles[] = {soft, hardEdges, open};
    const float hardnesses[] = {0.0f, 0.35f, 1.0f, 1.7f, -0.4f};
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int changedTexels = 0;
    for (const BurnStyle& style : styles) {
        for (float hardness : hardnesses) {
            const BurnBrush brush(hardness, style);
            for (int group = 0; group < 4000; ++group) {
                std::array<std::uint8_t, 16> four{};
                for (auto& b : four) b = static_cast<std::uint8_t>(rng());
                if (group % 4 == 0) four[3] = four[7] = four[11] = four[15] = 255;  // unburnt alpha
                std::array<float, 4> t{};
                std::array<float, 4> grain{};
                for (int k = 0; k < 4; ++k) {
                    // Mostly inside the mark, some at and past its edge.
                    t[static_cast<std::size_t>(k)] = unit(rng) * 1.1f;
                    grain[static_cast<std::size_t>(k)] = unit(rng) * 0.999f;
                }
                // Exactly on the edges of the steps: the mark's edge, its centre, the hole's edge.
                if (group % 7 == 0) t[1] = 1.0f;
                if (group % 5 == 0) t[2] = 0.0f;
                if (group % 6 == 0) t[3] = style.hole;
                const unsigned lanes = static_cast<unsigned>(group) % 16u;
                std::array<std::uint8_t, 16> alone = four;
                unsigned expected = 0;
                for (unsigned k = 0; k < 4; ++k) {
                    if ((lanes >> k & 1u) && brush.Burn(alone.data() + 4 * k, t[k], grain[k]))
                        expected |= 1u << k;
                }
                const unsigned changed = brush.BurnFour(four.data(), t.data(), grain.data(), lanes);
                ASSERT_EQ(changed, expected) << "group " << group << " hardness " << hardness;
                ASSERT_EQ(four, alone) << "group " << group << " hardness " << hardness;
                changedTexels += std::popcount(changed);
            }
        }
    }
    EXPECT_GT(changedTexels, 10000);  // the sweep really burns
}

}  // namespace
}  // namespace velmora
