// Primitives are named in data; a name that is none is a load error naming file, line and field,
// where it used to leave the object drawing nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/assets.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/scene.h"

namespace velmora {
namespace {

// A refused name comes back as a null mesh and counts as 0 triangles, so good and bad names fit in
// one table.
std::size_t Triangles(const std::string& name) {
    auto m = PrimitiveMesh(name);
    return m ? m->data.indices.size() / 3 : 0;
}

TEST(PrimitiveMesh, SpheresTakeTheirRadiusAndSegmentsFromTheName) {
    // N segments round and N/2 from pole to pole; the rows at the poles are fans.
    auto sphere = [](int n) { return static_cast<std::size_t>(n * (n / 2) * 2 - 2 * n); };
    // For n = 32 the grid has 32 * 16 quads of two triangles, 1024 in all, less one triangle for
    // each of the 64 quads touching a pole: 960. A name without a segment count must match 64
    // segments, 3968 triangles.
    const struct {
        const char* name;
        std::size_t triangles;
    } cases[] = {
        {"SphereZ:1.5", sphere(64)},
        {"Sphere:6.8", sphere(64)},
        {"SphereZ:1.5:32", sphere(32)},
        {"Sphere:2:8", sphere(8)},
        {"Sphere:2:256", sphere(256)},
        {"SphereZ:1.5:31", 0},
        {"SphereZ:1.5:6", 0},
        {"SphereZ:1.5:258", 0},
        {"SphereZ:1.5:", 0},
        {"SphereZ:1.5:32x", 0},
        {"SphereZ:1.5x", 0},
        {"SphereZ:0", 0},
        {"Sphere:-1:32", 0},
        {"Spheres", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Triangles(c.name), c.triangles) << c.name;
    auto r = PrimitiveMesh("SphereZ:1.5:32");
    ASSERT_NE(r, nullptr);
    // The farthest vertex shows that the number in the name is a radius, not a diameter.
    float far = 0;
    for (const glm::vec3& p : r->data.positions) far = std::max(far, glm::length(p));
    EXPECT_NEAR(far, 1.5f, 1e-5f);
    EXPECT_EQ(PrimitiveMesh("SphereZ:1.5:32"), r) << "one mesh per name while it is in use";
}

TEST(PrimitiveMesh, AMeshThatIsNoneIsALoadErrorNamingTheLine) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder, and
    // remove_all clears what an earlier process with the same id left.
    const fs::path dir = fs::temp_directory_path() / ("velmora_primitive_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Things");
    World world;
    world.log().SetEcho(false);
    ComponentRegistry registry;
    RegisterSceneComponents(registry);
    Resources res(world, dir, registry);
    // The temporary stream closes at the end of the statement, so the file is complete before
    // LoadTemplate reads it.
    std::ofstream(dir / "Things/Good.json")
        << R"({"components": [{"type": "MeshRenderer", "mesh": "SphereZ:1.5:32"}]})";
    std::ofstream(dir / "Things/Bad.json")
        << "{\n  \"components\": [\n    {\"type\": \"MeshRenderer\",\n     \"mesh\": \"SphereZ:1.5:33\"}]}";
    EXPECT_NE(res.LoadTemplate("Things/Good"), nullptr);
    try {
        (void)res.LoadTemplate("Things/Bad");
        ADD_FAILURE() << "an odd segment count loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("Things/Bad.json:4: field \"mesh\""), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("is not a mesh"), std::string::npos) << e.what();
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace velmora
