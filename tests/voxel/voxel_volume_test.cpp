// Modification semantics, placement and reset.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "planet_fixture.h"

namespace velmora::test {
namespace {

using VoxelVolumeTest = PlanetFixture;

TEST_F(VoxelVolumeTest, FreshPlanetIsASolidBallWithinItsRelief) {
    EXPECT_LT(volume_.SignedDistance({0, 0, 0}), 0.0f);
    EXPECT_GT(volume_.SignedDistance({0, 9.5f, 0}), 0.0f);
    EXPECT_GE(generator_.MinRadius(), 7.5f);
    EXPECT_LE(generator_.MaxRadius(), 8.5f);
    EXPECT_LT(generator_.MinRadius(), generator_.MaxRadius()) << "the planet has relief";
    // Solid voxels match the ball's volume to within a few percent.
    const double h = volume_.VoxelSize();
    const double r = 8.0;
    // The ball's volume divided by the volume of one voxel gives the expected voxel count.
    const double expected = 4.0 / 3.0 * 3.14159265 * r * r * r / (h * h * h);
    EXPECT_NEAR(static_cast<double>(volume_.SolidVoxelCount()) / expected, 1.0, 0.05);
    EXPECT_GT(volume_.TriangleCount(), 50000u);
}

TEST_F(VoxelVolumeTest, LaserCarveMakesARoundHoleOfItsRadius) {
    const std::size_t before = volume_.SolidVoxelCount();
    const glm::vec3 c = Top();
    ASSERT_TRUE(Carve(c, 1.1f));
    const double h = volume_.VoxelSize();
    const double removed = static_cast<double>(before - volume_.SolidVoxelCount());
    // With its centre on the surface, only about the lower half of the brush lies in rock. The
    // planet curves away from the brush, so a little less than half a ball is removed, which the
    // 15% tolerance absorbs.
    const double halfBall = 0.5 * 4.0 / 3.0 * 3.14159265 * 1.1 * 1.1 * 1.1 / (h * h * h);
    EXPECT_NEAR(removed / halfBall, 1.0, 0.15);
    // Every direction into the rock is open to exactly the hole's radius.
    for (const glm::vec3 dir : {glm::vec3(0, -1, 0), glm::normalize(glm::vec3(1, -1, 0)),
                                glm::normalize(glm::vec3(0, -1, -1)), glm::normalize(glm::vec3(-1, -2, 1))}) {
        // Probes at 1.0 and 1.2 bracket the radius of 1.1 along each direction, so a hole that is
        // too small or too large fails.
        EXPECT_GT(volume_.SignedDistance(c + dir * 1.0f), 0.0f);
        EXPECT_LT(volume_.SignedDistance(c + dir * 1.2f), 0.0f);
    }
}

TEST_F(VoxelVolumeTest, AdditiveGrowsRockButNeverPastTheBound) {
    // A ball of radius 1.0 placed 1.5 above the top ends 0.5 short of the surface, so the new rock
    // starts in empty space.
    const glm::vec3 above = Top() + glm::vec3(0, 1.5f, 0);
    ASSERT_GT(volume_.SignedDistance(above), 0.0f);
    const std::size_t before = volume_.SolidVoxelCount();
    ASSERT_TRUE(Carve(above, 1.0f, VoxelModifyMode::Additive));
    EXPECT_LT(volume_.SignedDistance(above), 0.0f);
    EXPECT_GT(volume_.SolidVoxelCount(), before);

    // The regrowth sphere of the revive reaches far outside; rock stops at the bound.
    ASSERT_TRUE(volume_.ModifySphere({0, 12, 0}, glm::quat(1, 0, 0, 0), 5.0f, 9, 15, 1, 0));
    // The sphere spans y from 7 to 17. Rock at 9.5 and none at 10.5 puts the bound between the two
    // on this axis, although both points, and 16, lie inside the sphere.
    EXPECT_LT(volume_.SignedDistance({0, 9.5f, 0}), 0.0f);
    EXPECT_GT(volume_.SignedDistance({0, 10.5f, 0}), 0.0f);
    EXPECT_GT(volume_.SignedDistance({0, 16.0f, 0}), 0.0f);
}

struct ModeCase {
    const char* name;
    VoxelModifyMode mode;
    int value;
    bool probeIsRock;  // one unit below the brush's centre, after the edit
    bool shapeChanges;
};

// Each parameter runs as a test of its own with a newly built fixture, so no mode sees the edits
// of another.
class VoxelModeTest : public PlanetFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(VoxelModeTest, EditAtTheSurface) {
    const ModeCase& m = GetParam();
    // The brush reaches from 0.5 above the surface to 2.5 below it, so it covers both air and
    // rock. The probe, 2 below the surface, is inside the brush: a full-strength carve empties it,
    // while the weak one with value 5 leaves it solid.
    const glm::vec3 c = Top() - glm::vec3(0, 1.0f, 0);
    const std::vector<float> before = volume_.Densities();
    // Painting must also report success, although the density comparison below expects no change
    // for it.
    EXPECT_TRUE(Carve(c, 1.5f, m.mode, m.value)) << m.name;
    EXPECT_EQ(volume_.SignedDistance(c - glm::vec3(0, 1.0f, 0)) < 0.0f, m.probeIsRock) << m.name;
    EXPECT_EQ(volume_.Densities() != before, m.shapeChanges) << m.name;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, VoxelModeTest,
    ::testing::Values(ModeCase{"set full empties", VoxelModifyMode::Set, 15, false, true},
                      ModeCase{"subtractive full empties", VoxelModifyMode::Subtractive, 15, false, true},
                      ModeCase{"subtractive weak digs a smaller hole", VoxelModifyMode::Subtractive, 5, true,
                               true},
                      ModeCase{"smooth keeps deep rock", VoxelModifyMode::Smooth, 15, true, true},
                      ModeCase{"rough keeps deep rock", VoxelModifyMode::Rough, 15, true, true},
                      ModeCase{"paint keeps the shape", VoxelModifyMode::SolidPaint, 7, true, false}),
    [](const auto& test) {
        std::string s = test.param.name;
        // Test names may hold only letters, digits and underscores, so spaces become underscores.
        // The cast is needed because std::isalnum is undefined for negative char values.
        for (char& ch : s) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return s;
    });

TEST_F(VoxelVolumeTest, SetWithValueZeroFillsAndPaintIsReadBack) {
    const glm::vec3 above = Top() + glm::vec3(0, 1.0f, 0);
    // In Set mode the value picks the result: 0 fills with rock here, while 15 empties in the mode
    // table above.
    ASSERT_TRUE(Carve(above, 0.8f, VoxelModifyMode::Set, 0));
    EXPECT_LT(volume_.SignedDistance(above), 0.0f);

    const glm::vec3 inside = Top() - glm::vec3(0, 0.5f, 0);
    EXPECT_EQ(volume_.PaintAt(inside), 0);
    ASSERT_TRUE(Carve(inside, 0.6f, VoxelModifyMode::SolidPaint, 9));
    EXPECT_EQ(volume_.PaintAt(inside), 9);
    (void)volume_.RebuildNow();
    bool painted = false;
    // The point is 0.5 below the top and the paint reaches 0.6, so the brush just breaks the
    // surface and some hull vertices must fall within it. The hull is read after the rebuild, with
    // paints and positions sharing one index.
    volume_.ForEachMesh([&](const ChunkMesh& m) {
        for (std::size_t i = 0; i < m.positions.size(); ++i) {
            painted |= m.paints[i] == 9 && glm::distance(m.positions[i], inside) < 0.6f;
        }
    });
    EXPECT_TRUE(painted) << "the hull carries the paint of the rock under it";
}

TEST_F(VoxelVolumeTest, EditsThatDoNothing) {
    // The calls below are each turned down for a different reason, and one comparison at the end
    // covers them all, since a single changed density would show there.
    const std::vector<float> before = volume_.Densities();
    const glm::quat id(1, 0, 0, 0);
    EXPECT_FALSE(volume_.ModifySphere(Top(), id, 1.1f, 6, 15, 0, 1)) << "no such data channel";
    EXPECT_FALSE(volume_.ModifySphere(Top(), id, 1.1f, 0, 15, 0, 0)) << "no detail level";
    EXPECT_FALSE(volume_.ModifySphere(Top(), id, 0.0f, 6, 15, 0, 0)) << "empty sphere";
    EXPECT_FALSE(volume_.ModifySphere(Top(), id, 1.1f, 6, 15, 6, 0)) << "unknown mode";
    EXPECT_FALSE(volume_.ModifySphere({0, 30, 0}, id, 1.1f, 6, 15, 0, 0)) << "carving empty space";
    // Mode 1 adds rock, and the core is solid already, so there is nothing to add.
    EXPECT_FALSE(volume_.ModifySphere({0, 0, 0}, id, 1.1f, 6, 15, 1, 0)) << "growing deep rock";
    EXPECT_EQ(volume_.Densities(), before);
    // A rejected edit must not queue a rebuild either; this relies on the fixture handing over a
    // planet with no chunks pending.
    EXPECT_FALSE(volume_.HasDirtyChunks());
}

// A hit that carves several times at one spot: the same hole again changes nothing and costs no
// rebuild, while the hole carved again after an edit that filled it (the last edit, each time) opens
// it again.
TEST_F(VoxelVolumeTest, TheSameHoleAgainChangesNothingUnlessTheSpotWasEditedSince) {
    const glm::vec3 c = Top();
    const glm::vec3 inside = c - glm::vec3(0, 0.5f, 0);
    ASSERT_TRUE(Carve(c, 1.1f));
    (void)volume_.RebuildNow();
    const std::vector<float> carved = volume_.Densities();
    EXPECT_FALSE(Carve(c, 1.1f));
    EXPECT_EQ(volume_.Densities(), carved);
    EXPECT_FALSE(volume_.HasDirtyChunks());
    // The centre is the same but a shell of 0.1 is still rock, so a repeat may be skipped only if
    // the radius matches too.
    EXPECT_TRUE(Carve(c, 1.2f)) << "a bigger hole is another hole";

    // std::function lets lambdas of different types share one array. They capture by reference and
    // so edit this test's own volume.
    struct Refill {
        const char* name;
        std::function<void()> edit;
    };
    // Both brushes of radius 1.5 cover the whole earlier hole, at most 1.2 wide from its centre.
    // Every round ends with the 1.1 hole open, so the next refill always follows that very carve.
    const Refill refills[] = {
        {"a ball of rock", [&] { ASSERT_TRUE(Carve(c, 1.5f, VoxelModifyMode::Additive)); }},
        {"set to rock", [&] { ASSERT_TRUE(Carve(c, 1.5f, VoxelModifyMode::Set, 0)); }},
        {"a new planet",
         [&] {
             // The reset has to come before the generation, and together they must also drop any
             // memory of the last hole, or the same carve would be taken for a repeat.
             volume_.Reset();
             generator_.Generate(volume_);
         }},
    };
    for (const Refill& refill : refills) {
        SCOPED_TRACE(refill.name);
        refill.edit();
        // A failed ASSERT inside a refill lambda leaves only the lambda, so this check is what
        // stops the test when the hole was not filled.
        ASSERT_LT(volume_.SignedDistance(inside), 0.0f) << "the hole is filled";
        EXPECT_TRUE(Carve(c, 1.1f));
        EXPECT_GT(volume_.SignedDistance(inside), 0.0f) << "and open again";
    }
}

TEST_F(VoxelVolumeTest, CarvesFollowTheTransform) {
    volume_.SetTransform(glm::translate(glm::mat4(1.0f), glm::vec3(500, 500, 500)));
    const std::vector<float> before = volume_.Densities();
    // Top() keeps giving the position in the volume's own space, so after the move this brush
    // meets empty space.
    EXPECT_FALSE(Carve(Top(), 3.0f)) << "the planet is no longer at the origin";
    EXPECT_EQ(volume_.Densities(), before);
    EXPECT_GT(volume_.SignedDistance({0, 0, 0}), 0.0f) << "nothing solid is left at the origin";

    const glm::vec3 movedTop = Top() + glm::vec3(500, 500, 500);
    EXPECT_TRUE(Carve(movedTop, 1.1f));
    EXPECT_GT(volume_.SignedDistance(movedTop - glm::vec3(0, 0.9f, 0)), 0.0f);
    // Seen from the volume itself, the hole is at the top.
    volume_.SetTransform(glm::mat4(1.0f));
    // The carve was made in world space but stored in the volume's own space, so the hole travels
    // back with the planet.
    EXPECT_GT(volume_.SignedDistance(Top() - glm::vec3(0, 0.9f, 0)), 0.0f);
}

TEST_F(VoxelVolumeTest, ScaledTransformCarvesInWorldUnits) {
    volume_.SetTransform(glm::scale(glm::mat4(1.0f), glm::vec3(2.0f)));
    const glm::vec3 worldTop = Top() * 2.0f;
    // A world radius of 2.2 is 1.1 in the volume's own units. The probes at 2.0 and 2.4 bracket
    // it; a radius taken as local would dig 4.4 deep and fail the second one.
    ASSERT_TRUE(Carve(worldTop, 2.2f));
    EXPECT_GT(volume_.SignedDistance(worldTop - glm::vec3(0, 2.0f, 0)), 0.0f);
    EXPECT_LT(volume_.SignedDistance(worldTop - glm::vec3(0, 2.4f, 0)), 0.0f);
}

TEST_F(VoxelVolumeTest, ResetRestoresExactlyTheSamePlanet) {
    const std::vector<float> fresh = volume_.Densities();
    const std::size_t freshTriangles = volume_.TriangleCount();
    // The box surrounds the core, far from the edits near the surface, so it blocks none of them
    // and only serves to show that the reset clears it.
    volume_.AddRestriction({-1, -1, -1}, {1, 1, 1});
    // The centres are 1 apart and the radius is 1.1, so the holes overlap, yet each still finds
    // new rock to remove.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Carve(Top() + glm::vec3(i - 2.0f, 0, 0), 1.1f));
    ASSERT_TRUE(Carve({0, -8, 0}, 3.0f, VoxelModifyMode::Additive));
    (void)volume_.RebuildNow();

    ResetAndGenerate(volume_, generator_);
    EXPECT_EQ(volume_.RestrictionCount(), 0u);
    EXPECT_EQ(volume_.TriangleCount(), 0u) << "the old hull is dropped at once";
    // Densities are back right after generation, while the hull stays empty until the rebuild
    // below. The comparison is exact, so generation has to be deterministic to the last bit.
    EXPECT_EQ(volume_.Densities(), fresh);
    (void)volume_.RebuildNow();
    EXPECT_EQ(volume_.TriangleCount(), freshTriangles);

    // Same seed, same planet; another seed, another planet.
    VoxelVolume again;
    WorldGenerator(generator_.Def()).Generate(again);
    EXPECT_EQ(again.Densities(), fresh);
    WorldGeneratorDef other = generator_.Def();
    other.seed += 1;
    VoxelVolume different;
    WorldGenerator(other).Generate(different);
    EXPECT_NE(different.Densities(), fresh);
}

TEST_F(VoxelVolumeTest, ResetFromTheKeptSnapshotIsTheColdPlanet) {
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Carve(Top() + glm::vec3(0.5f * i, 0, 0), 1.1f));
    (void)volume_.RebuildNow();
    // The highest version over all chunks before the reset is kept, a stricter mark than comparing
    // each chunk with its own old version.
    std::uint64_t newest = 0;
    volume_.ForEachMesh([&](const ChunkMesh& m) { newest = std::max(newest, m.version); });

    ResetAndGenerate(volume_, generator_);  // a copy of the planet kept by the first generation
    (void)volume_.RebuildNow();
    VoxelVolume cold;
    generator_.GenerateCold(cold);
    (void)cold.RebuildNow();

    EXPECT_EQ(volume_.Densities(), cold.Densities());
    EXPECT_EQ(volume_.TriangleCount(), cold.TriangleCount());
    const int chunks = cold.ChunksPerAxis() * cold.ChunksPerAxis() * cold.ChunksPerAxis();
    for (int i = 0; i < chunks; ++i) {
        const ChunkMesh* a = volume_.MeshOf(i);
        const ChunkMesh* b = cold.MeshOf(i);
        // A chunk may have no mesh, but both volumes must agree on which ones. Stopping on a
        // mismatch also keeps b from being null below once a is known not to be.
        ASSERT_EQ(a == nullptr, b == nullptr) << "chunk " << i;
        if (!a) continue;
        EXPECT_EQ(a->positions, b->positions) << "chunk " << i;
        EXPECT_EQ(a->normals, b->normals) << "chunk " << i;
        EXPECT_EQ(a->paints, b->paints) << "chunk " << i;
        EXPECT_EQ(a->indices, b->indices) << "chunk " << i;
        EXPECT_GT(a->version, newest) << "every restored hull is uploaded afresh";
    }
}

TEST_F(VoxelVolumeTest, RestrictedBoxesAreNotCarved) {
    const glm::vec3 c = Top();
    // The box reaches 0.5 from the centre. The first probe, 0.3 down, is inside it; the second,
    // 0.8 to the side, is outside it but about 0.85 from the centre and so within the brush.
    volume_.AddRestriction(c - glm::vec3(0.5f), c + glm::vec3(0.5f, 0.5f, 0.5f));
    ASSERT_TRUE(Carve(c, 1.1f));
    EXPECT_LT(volume_.SignedDistance(c - glm::vec3(0, 0.3f, 0)), 0.0f) << "inside the restriction";
    EXPECT_GT(volume_.SignedDistance(c + glm::vec3(0.8f, -0.3f, 0)), 0.0f) << "beside it";
    volume_.ClearRestrictions();
    // This is the same hole as before, yet it must not be skipped as a repeat: with the
    // restriction gone, the protected rock can now be removed.
    ASSERT_TRUE(Carve(c, 1.1f));
    EXPECT_GT(volume_.SignedDistance(c - glm::vec3(0, 0.3f, 0)), 0.0f);
}

}  // namespace
}  // namespace velmora::test
