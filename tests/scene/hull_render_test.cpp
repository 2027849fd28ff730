/*
 * Checks two ways of drawing a planet's hull cheaply without changing what is seen: merging chunk
 * meshes into simplified groups, and skipping hull that an intact skin covers. The group tests
 * generate a voxel ball, rebuild its meshes and then call Sync repeatedly, one call standing for
 * one frame, comparing triangle counts, pending work and the edges shared between groups. The
 * cover tests need no voxels: they set up a textured skin, a camera and a three-point piece, alter
 * one of them and ask a newly begun HullCover whether the piece is hidden. A last test bounds the
 * inner radius of a sphere mesh.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>
#include <utility>

#include "engine/paint/paintable_texture.h"
#include "engine/paint/sphere_uv.h"
#include "engine/render/mesh_data.h"
#include "engine/scene/hull_cover.h"
#include "engine/scene/hull_render_meshes.h"
#include "engine/voxel/voxel.h"

using namespace velmora;

namespace {

// ---- the group meshes ----

struct HullGroups : ::testing::Test {
    VoxelVolume volume{VoxelVolumeDef{0.2f, 10.0f}};  // coarse: quick under the sanitizers
    void SetUp() override {
        WorldGeneratorDef g;
        g.radius = 7.8f;
        WorldGenerator(g).Generate(volume);
        (void)volume.RebuildNow();
    }
    static void Ignore(Mesh&) {}
    // Sums over the drawn groups whatever state each is in, so while work is pending the total
    // mixes simplified groups with full ones.
    std::size_t Triangles(const HullRenderMeshes& h) const {
        std::size_t n = 0;
        for (int g : h.Drawn()) n += h.At(g).data.TriangleCount();
        return n;
    }
};

using Point = std::tuple<float, float, float>;

// The groups' open edges, by the positions of their ends: each must be met by a neighbour's.
std::map<std::pair<Point, Point>, int> OpenEdgeUses(const HullRenderMeshes& h) {
    // Edges are first counted within one group, where a count of 1 marks an open edge, and then
    // across groups. A final value of 2 means two groups close up along that edge, and 1 means a
    // gap. Positions are compared exactly, so a border vertex shifted on one side only also shows
    // up as a gap.
    std::map<std::pair<Point, Point>, int> uses;
    for (int g : h.Drawn()) {
        const MeshData& m = h.At(g).data;
        std::map<std::pair<Point, Point>, int> own;
        for (std::size_t t = 0; t < m.indices.size(); t += 3)
            for (int e = 0; e < 3; ++e) {
                const glm::vec3 a = m.positions[m.indices[t + e]],
                                b = m.positions[m.indices[t + (e + 1) % 3]];
                Point pa{a.x, a.y, a.z}, pb{b.x, b.y, b.z};
                // Neighbouring triangles run along a shared edge in opposite directions. Putting
                // the smaller end first gives both the same key: (1,0,0) to (0,0,0) is stored as
                // (0,0,0) to (1,0,0).
                if (pb < pa) std::swap(pa, pb);
                ++own[{pa, pb}];
            }
        for (const auto& [edge, n] : own)
            if (n == 1) ++uses[edge];
    }
    return uses;
}

TEST_F(HullGroups, TheSimplifiedGroupsStayWatertightWithAFractionOfTheTriangles) {
    HullRenderMeshesDef def;
    // The largest size_t, so the budget can't run out and a single Sync has to finish every group.
    def.trianglesPerFrame = ~std::size_t{0};
    HullRenderMeshes hull(def);
    hull.Sync(volume, true, Ignore);
    EXPECT_EQ(hull.Pending(), 0u) << "everything within the budget";
    EXPECT_LT(Triangles(hull) * 2, volume.TriangleCount());
    std::size_t chunks = 0;
    volume.ForEachMesh([&](const ChunkMesh&) { ++chunks; });
    EXPECT_LT(hull.Drawn().size() * 3, chunks) << "a draw for several chunks";
    const auto uses = OpenEdgeUses(hull);
    EXPECT_FALSE(uses.empty()) << "groups meet along their faces";
    for (const auto& [edge, n] : uses) ASSERT_EQ(n, 2) << "every open edge of a group is its neighbour's too";

    // A carve: the groups it touched are rebuilt and still close up with their neighbours.
    ASSERT_TRUE(volume.ModifySphere({0, 0, -7.8f}, glm::quat(1, 0, 0, 0), 1.5f, 6, kVoxelFullValue,
                                    static_cast<int>(VoxelModifyMode::Set), 0));
    (void)volume.RebuildNow();
    hull.Sync(volume, true, Ignore);
    for (const auto& [edge, n] : OpenEdgeUses(hull)) ASSERT_EQ(n, 2);
}

TEST_F(HullGroups, ABudgetSpreadsTheWorkAndGroupsWithoutHullGoAway) {
    HullRenderMeshesDef def;
    // A group is simplified even when it is larger than the whole budget, otherwise nothing would
    // ever progress. The first Sync thus leaves groups - 1 pending, and the loop below makes
    // exactly that many further calls.
    def.trianglesPerFrame = 1;  // one group a frame
    HullRenderMeshes hull(def);
    hull.Sync(volume, true, Ignore);
    const std::size_t groups = hull.Drawn().size();
    EXPECT_EQ(hull.Pending(), groups - 1) << "drawn in full until their turn";
    const std::size_t full = Triangles(hull);
    for (std::size_t i = 1; i < groups; ++i) hull.Sync(volume, true, Ignore);
    EXPECT_EQ(hull.Pending(), 0u);
    EXPECT_LT(Triangles(hull), full);

    // A spot carved frame after frame is drawn in full until it is left alone.
    const auto carve = [&](float r) {
        ASSERT_TRUE(volume.ModifySphere({0, 0, -7.8f}, glm::quat(1, 0, 0, 0), r, 6, kVoxelFullValue,
                                        static_cast<int>(VoxelModifyMode::Set), 0));
        (void)volume.RebuildNow();
    };
    HullRenderMeshes laser;  // the game's budget and wait
    // Works off the initial build first, so that anything pending later can only come from the
    // carves.
    for (int i = 0; i < 40; ++i) laser.Sync(volume, true, Ignore);
    ASSERT_EQ(laser.Pending(), 0u);
    // The radii grow from 1.0 to 1.4 about the same point, so each carve still finds hull to
    // remove.
    carve(1.0f);
    laser.Sync(volume, true, Ignore);
    EXPECT_EQ(laser.Pending(), 0u) << "a single carve is simplified at once";
    carve(1.2f);
    laser.Sync(volume, true, Ignore);
    carve(1.4f);
    laser.Sync(volume, true, Ignore);
    EXPECT_GT(laser.Pending(), 0u) << "still being carved";
    // The wait is counted in Sync calls, and the count is read from a default def because laser
    // was built with one.
    for (int i = 0; i < HullRenderMeshesDef{}.settleFrames; ++i) laser.Sync(volume, true, Ignore);
    EXPECT_EQ(laser.Pending(), 0u) << "simplified once left alone";

    HullRenderMeshes unsimplified;
    unsimplified.Sync(volume, false, Ignore);
    EXPECT_EQ(Triangles(unsimplified), volume.TriangleCount()) << "nothing rasterises: kept whole";

    int released = 0;
    volume.ClearMeshes();
    (void)volume.SwapFinished();
    // With the chunk meshes gone, Sync must hand each group's mesh to the callback once, so that
    // its owner can release it.
    hull.Sync(volume, true, [&](Mesh&) { ++released; });
    EXPECT_EQ(released, static_cast<int>(groups));
    EXPECT_TRUE(hull.Drawn().empty());
}

// ---- the cover ----

// A skin of radius 8 round the origin seen from 30 units out on -z, and a small piece of hull just
// under the skin facing the camera.
struct CoverScene {
    PaintableTexture texture{512, 256, std::vector<std::uint8_t>(512 * 256 * 4, 255)};
    SkinCover skin;
    RenderCamera camera;
    std::vector<glm::vec3> piece;
    glm::vec3 lo{1e30f}, hi{-1e30f};
    CoverScene() {
        skin.radius = 8.0f;
        skin.innerRadius = 7.95f;
        skin.texture = &texture;
        skin.openBelow = 6;
        camera.position = {0, 0, -30};
        camera.viewport = {0, 0, 720, 1280};
        Piece({0, 0, -7.6f});
    }
    void Piece(glm::vec3 at) {
        piece = {at + glm::vec3(-0.3f, -0.3f, 0), at + glm::vec3(0.3f, -0.3f, 0),
                 at + glm::vec3(0, 0.3f, 0.1f)};
        // The bounds start inverted again on every call; without this a moved piece would keep the
        // box of its old place as well.
        lo = glm::vec3(1e30f);
        hi = glm::vec3(-1e30f);
        for (const glm::vec3& p : piece) lo = glm::min(lo, p), hi = glm::max(hi, p);
    }
    // Cuts the skin open around a direction from its centre.
    void Open(glm::vec3 dir) {
        // A uv of exactly 1 would give texel 512 or row 256, one past the end, hence the clamps.
        const glm::vec2 uv = SphereUV(dir);
        const int x = std::min(511, static_cast<int>(uv.x * 512)),
                  y = std::min(255, static_cast<int>(uv.y * 256));
        texture.MutableRow(y)[x * 4 + 3] = 0;
        texture.MarkChanged({x, y, 1, 1});
    }
    bool Hidden(const glm::mat4& toWorld = glm::mat4(1.0f)) {
        // A new cover for every question, so no answer can rest on an earlier state of the texture
        // or camera.
        HullCover cover;
        cover.Begin({skin}, camera);
        return cover.Hides(piece, lo, hi, toWorld);
    }
};
struct Cover : ::testing::Test, CoverScene {};

TEST_F(Cover, AnIntactSkinHidesTheHullUnderItButNotThroughAnOpeningInFront) {
    EXPECT_TRUE(Hidden());
    Open({0, 0, 1});  // the far side: seen from inside only
    EXPECT_TRUE(Hidden());
    Open({1, 0, 0});  // on the rim, well away from the piece on the screen
    EXPECT_TRUE(Hidden());
    // At radius 8 the sideways 0.03 puts the opening about 0.24 off the axis, within the piece's
    // half width of 0.3.
    Open({0.03f, 0.0f, -1.0f});  // in front of it, across the texture's seam
    EXPECT_FALSE(Hidden());
    texture.Clear();
    EXPECT_TRUE(Hidden()) << "painted back whole";
}

TEST_F(Cover, NothingIsHiddenThatCouldShowOtherwise) {
    struct Case {
        const char* what;
        std::function<void(CoverScene&)> change;
    };
    const Case cases[] = {
        {"a piece reaching past the skin's mesh",
         [](CoverScene& c) {
             // The piece now reaches radius 8, beyond the skin's innerRadius of 7.95.
             c.Piece({0, 0, -8.0f});
         }},
        {"a camera inside the skin",
         [](CoverScene& c) {
             c.camera.position = {0, 0, -7.0f};
         }},
        {"a piece behind the camera",
         [](CoverScene& c) {
             c.camera.position = {0, 0, -20};
             c.camera.rotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
         }},
        {"a skin cut away at its cutoff",
         [](CoverScene& c) {
             // Alpha 5 is not fully clear but lies under openBelow, which is 6, so the whole skin
             // counts as open.
             for (int y = 0; y < 256; ++y)
                 for (int x = 0; x < 512; ++x) c.texture.MutableRow(y)[x * 4 + 3] = 5;
             c.texture.MarkChanged({0, 0, 512, 256});
         }},
        {"no texture", [](CoverScene& c) { c.skin.texture = nullptr; }},
    };
    for (const Case& k : cases) {
        // Each case starts from its own scene and is first shown to be hidden, so the change alone
        // accounts for the different answer.
        CoverScene c;
        ASSERT_TRUE(c.Hidden());
        k.change(c);
        EXPECT_FALSE(c.Hidden()) << k.what;
    }
    // The piece is placed by its own matrix: moved out of the skin, it shows.
    EXPECT_FALSE(Hidden(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -1.0f))));
    // Moved inwards, the piece goes from z = -7.6 to -7.1 and stays under the skin; the shift
    // above took it to -8.6, outside radius 8.
    EXPECT_TRUE(Hidden(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 0.5f))));
}

// The vertices lie on the sphere but the flat faces between them dip inwards, so the result must
// fall between 1.47 and 1.5 and no vertex may be nearer the centre than it.
TEST(InscribedRadiusTest, ASphereMeshsFlatFacesLieJustInsideItsRadius) {
    const MeshData s = primitives::Sphere(1.5f, 48, 24);
    const float r = InscribedRadius(s.positions, s.indices);
    EXPECT_LT(r, 1.5f);
    EXPECT_GT(r, 1.5f * 0.98f);
    for (const glm::vec3& p : s.positions) EXPECT_GE(glm::length(p), r);
}

}  // namespace
